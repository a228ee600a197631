// The editor window's commands: the command states, the formatting,
// editing and file commands, the colour menu's command, closing and keys.
// Everything works on RichEdit1; OrigRichEdit is read for its menu events,
// its print job name and reoNoConfirmation only.
#include <algorithm>
#include <cstring>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/PrintDialogs.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxrichFormInternal.h"

const TqxDBRichEditIntl* qxrichtext::RichEditTexts() {
  static TqxDBRichEditIntl defaults;
  return qxGlobalIntl && qxGlobalIntl->RichEdit() ? qxGlobalIntl->RichEdit() : &defaults;
}

namespace {

using qxrichtext::RichEditTexts;
using Option = TqxRichEditOption;
using Numbering = TqxRichEditNumberingLetter;

// The red that marks a font name the list lacks.
constexpr TColor kMissingFontColor = static_cast<TColor>(0x0000FF);
// The face-name field of a character format holds 31 characters and its end.
constexpr std::size_t kFaceChars = LF_FACESIZE - 1;

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

void Enable(TControl* Button, bool Value) {
  if (Button) Button->SetEnabled(Value);
}
void Enable(TMenuItem* Item, bool Value) {
  if (Item) Item->SetEnabled(Value);
}

// Selects Text in a combo when it is one of the items, else shows it as the
// combo's text; true when it is an item.
bool ShowInCombo(TqxDBComboBox* Combo, const String& Text) {
  const Integer at = Combo->Items()->IndexOf(Text);
  if (at >= 0) {
    if (Combo->ItemIndex() != at || Combo->Text() != Text) Combo->SetItemIndex(at);
  } else if (Combo->Text() != Text) {
    Combo->SetText(Text);
  }
  return at >= 0;
}

// Focus back to the text, only while the window can take it: a combo's list
// also closes when the window goes, and focusing then would fail.
void FocusText(TqxRichEditForm* Form) {
  if (Form->Visible() && Form->Enabled() && Form->RichEdit1->CanFocus()) Form->RichEdit1->SetFocus();
}

}  // namespace

BEGIN_MESSAGE_MAP(TqxRichEditForm)
  MESSAGE_HANDLER(WM_COMMAND, WMCommand)
  MESSAGE_HANDLER(WM_MEASUREITEM, WMMeasureItem)
  MESSAGE_HANDLER(WM_DRAWITEM, WMDrawItem)
END_MESSAGE_MAP

// ---- Command states ----

void TqxRichEditForm::UpdateCommandStates() {
  if (!RichEdit1) return;
  TTextAttributes* attributes = RichEdit1->SelAttributes();
  // The style buttons.
  const TFontStyles style = attributes->Style();
  BoldButton->SetDown(style.Contains(TFontStyle::fsBold));
  UnderlineButton->SetDown(style.Contains(TFontStyle::fsUnderline));
  ItalicButton->SetDown(style.Contains(TFontStyle::fsItalic));
  // The font name, red when the list lacks it.
  const bool listed = ShowInCombo(FontNameCombo, attributes->Name());
  FontNameCombo->Font()->SetColor(listed ? clWindowText : kMissingFontColor);
  // The size as a whole number.
  ShowInCombo(FontSizeCombo, IntToStr(attributes->Size()));
  // Bullets, numbering, highlight.
  const Numbering numbering = RichEdit1->Numbering();
  BulletButton->SetDown(numbering == Numbering::renBullet);
  NumberingButton->SetDown(numbering > Numbering::renBullet);
  HighlightButton->SetDown(ColorToRGB(RichEdit1->GetTextBackgroundColor()) == ColorToRGB(RichEdit1->HighlightColor()));
  if (BulletStyle1) BulletStyle1->SetChecked(BulletButton->Down());
  // The paragraph's alignment.
  TqxParaFormat2 paragraph;
  RichEdit1->GetParaFormat(paragraph);
  switch (paragraph.wAlignment) {
    case PFA_RIGHT: RightButton->SetDown(true); break;
    case PFA_CENTER: CenterButton->SetDown(true); break;
    case PFA_JUSTIFY: JustifyButton->SetDown(true); break;
    default: LeftButton->SetDown(true); break;
  }
  // Paste, undo and redo.
  const bool readOnly = RichEdit1->GetReadOnly();
  const bool canPaste = RichEdit1->CanPaste() && !readOnly;
  Enable(Paste1, canPaste);
  Enable(PasteButton, canPaste);
  const bool canUndo = RichEdit1->CanUndo();
  Enable(Undo1, canUndo);
  Enable(UndoButton, canUndo);
  const bool canRedo = RichEdit1->CanRedo();
  Enable(Redo1, canRedo);
  Enable(RedoButton, canRedo);
  // Text counts as present beyond one empty line.
  TStrings* lines = RichEdit1->Lines();
  const Integer lineCount = lines->Count();
  const bool present = lineCount > 1 || (lineCount == 1 && !lines->Strings(0).empty());
  // The selection and the text.
  const bool canCut = RichEdit1->CanCut();
  Enable(Cut1, canCut && !readOnly);
  Enable(CutButton, canCut && !readOnly);
  Enable(Clear1, canCut && !readOnly);
  Enable(Copy1, canCut);
  Enable(CopyButton, canCut);
  Enable(SelectAll1, present);
  Enable(Find1, present);
  Enable(FindButton, present);
  Enable(FindNext1, RichEdit1->CanFindNext());
  Enable(Replace1, present && !readOnly);
  // The ruler's markers.
  if (RulerPanel) RulerPanel->UpdateDragIcons();
}

void TqxRichEditForm::UpdateLockIndicators() {
  if (!StatusBar || StatusBar->Panels()->Count() < 3) return;
  const TqxDBRichEditIntl& texts = *RichEditTexts();
  StatusBar->Panels()->Items(1)->SetText(GetKeyState(VK_CAPITAL) != 0 ? texts.CAPLockCaption() : String());
  StatusBar->Panels()->Items(2)->SetText(GetKeyState(VK_NUMLOCK) != 0 ? texts.NUMLockCaption() : String());
}

void TqxRichEditForm::RichEdit1SelectionChange(TObject*) {
  if (RichEdit1 && RichEdit1->Visible()) UpdateCommandStates();
}

// ---- Formatting commands ----

// The bold, italic, underline, bullet and numbering buttons: the state
// before the button toggles.
void TqxRichEditForm::BoldButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, Integer, Integer) {
  if (auto* button = DynCast<TSpeedButton>(Sender)) tempDown = button->Down();
}

void TqxRichEditForm::BoldButtonClick(TObject*) {
  RichEdit1->SetStyleAttribute(TFontStyle::fsBold, !tempDown);
  UpdateCommandStates();
}

void TqxRichEditForm::ItalicButtonClick(TObject*) {
  RichEdit1->SetStyleAttribute(TFontStyle::fsItalic, !tempDown);
  UpdateCommandStates();
}

void TqxRichEditForm::UnderlineButtonClick(TObject*) {
  RichEdit1->SetStyleAttribute(TFontStyle::fsUnderline, !tempDown);
  UpdateCommandStates();
}

void TqxRichEditForm::LeftButtonClick(TObject*) {
  RichEdit1->Paragraph()->SetAlignment(TAlignment::taLeftJustify);
  UpdateCommandStates();
}

void TqxRichEditForm::CenterButtonClick(TObject*) {
  RichEdit1->Paragraph()->SetAlignment(TAlignment::taCenter);
  UpdateCommandStates();
}

void TqxRichEditForm::RightButtonClick(TObject*) {
  RichEdit1->Paragraph()->SetAlignment(TAlignment::taRightJustify);
  UpdateCommandStates();
}

// SetParaFormat takes the alignment by the paragraph dialog's display text.
void TqxRichEditForm::JustifyButtonClick(TObject*) {
  RichEdit1->SetParaFormat({TqxRichEditParaOption::rpoAlignment}, RichEditTexts()->ParagraphDialog()->AlignJustify(),
                           false, 0);
  UpdateCommandStates();
}

void TqxRichEditForm::BulletButtonClick(TObject*) {
  RichEdit1->SetBullet(!tempDown);
  UpdateCommandStates();
}

void TqxRichEditForm::BulletStyle1Click(TObject*) {
  tempDown = RichEdit1->Numbering() == Numbering::renBullet;
  BulletButtonClick(BulletButton);
}

void TqxRichEditForm::NumberingButtonClick(TObject*) {
  RichEdit1->SetNumbering(RichEdit1->Numbering() > Numbering::renBullet ? Numbering::renNone : Numbering::renArabic);
  UpdateCommandStates();
}

void TqxRichEditForm::HighlightButtonClick(TObject*) {
  RichEdit1->SetTextBackgroundColor(HighlightButton->Down() ? RichEdit1->HighlightColor() : static_cast<TColor>(-1));
  UpdateCommandStates();
}

// The colour menu under the button, one pixel to the left of its corner,
// owned by the window: the window gets its command (WMCommand) and its
// owner-drawing messages.
void TqxRichEditForm::ColorButtonClick(TObject*) {
  const TPoint corner = ColorButton->ClientToScreen(TPoint{-1, ColorButton->Height()});
  TrackPopupMenu(PopupMenu1->Handle(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, corner.X, corner.Y, 0, Handle(),
                 nullptr);
}

void TqxRichEditForm::ColorItemClick(TObject* Sender) {
  auto* item = DynCast<TMenuItem>(Sender);
  if (!item) return;
  RichEdit1->SelAttributes()->SetColor(static_cast<TColor>(item->Tag()));
  UpdateCommandStates();
}

// A child control's notification (its window in LParam) is no menu
// command, even with code 0 (BN_CLICKED).
void TqxRichEditForm::WMCommand(TMessage& Message) {
  InheritedMessage(Message);
  if (HIWORD(Message.WParam) != 0 || Message.LParam != 0 || !PopupMenu1) return;
  if (TMenuItem* item = PopupMenu1->FindItem(LOWORD(Message.WParam), true)) item->Click();
}

void TqxRichEditForm::FontNameComboDropDown(TObject*) { FontNameCombo->Font()->SetColor(clBlack); }

void TqxRichEditForm::FontNameComboCloseUp(TqxDBComboBox* Sender, bool Select) {
  if (Select) FontNameComboCloseUp(Sender);
}

// The face and its character set only, so that the selection keeps its
// sizes, styles and colours.
void TqxRichEditForm::FontNameComboCloseUp(TObject*) {
  const String name = FontNameCombo->Text();
  if (name != RichEdit1->SelAttributes()->Name()) {
    CHARFORMATW format;
    format.dwMask = CFM_FACE | CFM_CHARSET;
    const std::size_t length = std::min(name.size(), kFaceChars);
    std::memcpy(format.szFaceName, name.data(), length * sizeof(WCHAR));
    format.szFaceName[length] = 0;
    format.bCharSet = static_cast<BYTE>(RichEdit1->GetCharSetOfFontName(name));
    RichEdit1->BeginEditing();
    RichEdit1->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
  FocusText(this);
  UpdateCommandStates();
}

void TqxRichEditForm::FontSizeComboCloseUp(TqxDBComboBox* Sender, bool Select) {
  if (Select) FontSizeComboCloseUp(Sender);
}

// A text that is no whole number raises the conversion error before
// anything changed.
void TqxRichEditForm::FontSizeComboCloseUp(TObject*) {
  const String text = FontSizeCombo->Text();
  if (text.empty()) return;
  RichEdit1->SelAttributes()->SetSize(StrToInt(text));
  FocusText(this);
  UpdateCommandStates();
}

// ---- Editing commands ----

void TqxRichEditForm::Edit1Click(TObject*) { UpdateCommandStates(); }

void TqxRichEditForm::Undo1Click(TObject*) {
  RichEdit1->Perform(EM_UNDO, 0, 0);
  UpdateCommandStates();
}

void TqxRichEditForm::Redo1Click(TObject*) {
  RichEdit1->Perform(EM_REDO, 0, 0);
  UpdateCommandStates();
}

void TqxRichEditForm::Cut1Click(TObject*) {
  RichEdit1->CutToClipboard();
  UpdateCommandStates();
}

void TqxRichEditForm::Copy1Click(TObject*) {
  RichEdit1->CopyToClipboard();
  UpdateCommandStates();
}

void TqxRichEditForm::Paste1Click(TObject*) {
  RichEdit1->PasteFromClipboard();
  UpdateCommandStates();
}

void TqxRichEditForm::Clear1Click(TObject*) {
  RichEdit1->ClearSelection();
  UpdateCommandStates();
}

void TqxRichEditForm::SelectAll1Click(TObject*) {
  RichEdit1->SelectAll();
  UpdateCommandStates();
}

void TqxRichEditForm::NewButtonClick(TObject*) {
  const String question =
      qxGlobalIntl ? qxGlobalIntl->UserMessages()->RichEditClearWarning() : String(u"Clear entire text?");
  if (MessageDlg(question, mtConfirmation, mbOKCancel, 0) != mrOk) return;
  RichEdit1->Clear();
  RichEdit1->SetModified(true);
  UpdateCommandStates();
}

void TqxRichEditForm::Find1Click(TObject*) { RichEdit1->ExecuteFindDialog(); }

void TqxRichEditForm::FindNext1Click(TObject*) {
  RichEdit1->FindNextMatch();
  UpdateCommandStates();
}

void TqxRichEditForm::Replace1Click(TObject*) { RichEdit1->ExecuteReplaceDialog(); }

// ---- Other menu commands ----

void TqxRichEditForm::Font1Click(TObject*) {
  RichEdit1->ExecuteFontDialog();
  UpdateCommandStates();
}

void TqxRichEditForm::Paragraph1Click(TObject*) {
  if (RichEdit1->ExecuteParagraphDialog() && RulerPanel) RulerPanel->UpdateDragIcons();
  UpdateCommandStates();
}

void TqxRichEditForm::Tabs1Click(TObject*) { RichEdit1->ExecuteTabDialog(); }

void TqxRichEditForm::InsertObject1Click(TObject*) {
  RichEdit1->InsertObjectDialog();
  UpdateCommandStates();
}

void TqxRichEditForm::Spelling1Click(TObject*) {
  RichEdit1->MSWordSpellChecker();
  UpdateCommandStates();
}

// ---- File commands ----

bool TqxRichEditForm::RunMenuEvent(const TqxRTFNotifyEvent& Event) {
  bool doDefault = true;
  if (Event) Event(this, RichEdit1, doDefault);
  return doDefault;
}

void TqxRichEditForm::Load1Click(TObject*) {
  if (!RunMenuEvent(OrigRichEdit ? OrigRichEdit->OnMenuLoadClick : TqxRTFNotifyEvent())) return;
  if (!OpenDialog1->Execute()) return;
  RichEdit1->Lines()->LoadFromFile(OpenDialog1->FileName());
  // Loading clears the control's modified flag; the loaded text is a change
  // to the caller's, to be copied back and asked about like any other.
  RichEdit1->SetModified(true);
  FocusText(this);
  UpdateCommandStates();
}

// The second filter (text files) writes plain text; PlainText is off again
// afterwards whatever happened, so the window goes on showing rich text.
void TqxRichEditForm::SaveAs1Click(TObject*) {
  if (!RunMenuEvent(OrigRichEdit ? OrigRichEdit->OnMenuSaveAsClick : TqxRTFNotifyEvent())) return;
  if (!SaveDialog1->Execute()) return;
  const String file = SaveDialog1->FileName();
  if (FileExists(file) && MessageDlg(Format(u"OK to overwrite %s", {file}), mtConfirmation, mbYesNoCancel, 0) != mrYes)
    return;
  if (SaveDialog1->FilterIndex() != 2) {
    RichEdit1->Lines()->SaveToFile(file);
    return;
  }
  RichEdit1->SetPlainText(true);
  try {
    RichEdit1->Lines()->SaveToFile(file);
  } catch (...) {
    RichEdit1->SetPlainText(false);
    throw;
  }
  RichEdit1->SetPlainText(false);
}

void TqxRichEditForm::Print1Click(TObject*) {
  if (!RunMenuEvent(OrigRichEdit ? OrigRichEdit->OnMenuPrintClick : TqxRTFNotifyEvent())) return;
  PrintDialog1->SetCollate(true);
  if (!PrintDialog1->Execute()) return;
  RichEdit1->Print(OrigRichEdit ? OrigRichEdit->PrintJobName() : RichEdit1->PrintJobName());
}

void TqxRichEditForm::PageSetup1Click(TObject*) {
  TFreePtr<TqxPageSetupDialog> dialog(new TqxPageSetupDialog(nullptr));
  dialog->RichEdit1 = RichEdit1;
  if (!dialog->Execute()) return;
  if (RichEdit1->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize && RulerPanel) {
    RulerPanel->UpdateSize(RichEdit1);
    RulerPanel->UpdateDragIcons();
    RulerPanel->UpdateRulerProp(RulerPanel->RightDragButton);
  } else {
    RichEdit1->SetEditRect();
  }
}

void TqxRichEditForm::PrintPreview1Click(TObject*) { RichEdit1->PrintPreview(); }

void TqxRichEditForm::SaveExit1Click(TObject*) {
  if (!RunMenuEvent(OrigRichEdit ? OrigRichEdit->OnMenuSaveAndExitClick : TqxRTFNotifyEvent())) return;
  SetModalResult(mrOk);
}

void TqxRichEditForm::Exit1Click(TObject*) { SetModalResult(mrCancel); }

// ---- Closing ----

void TqxRichEditForm::FormCloseQuery(TObject*, bool& CanClose) {
  // Closing with OK already.
  if (ModalResult() == mrOk) return;
  // The caller keeps every change without a question.
  if (OrigRichEdit && OrigRichEdit->EditorOptions().Contains(Option::reoNoConfirmation)) {
    SetModalResult(mrOk);
    return;
  }
  // Changes are asked about.
  if (RichEdit1 && RichEdit1->Modified() && !RichEdit1->GetReadOnly()) {
    const String question = qxGlobalIntl ? qxGlobalIntl->UserMessages()->RichEditExitWarning()
                                         : String(u"Changes have been made!  Do you wish to save your changes?");
    switch (MessageDlg(question, mtConfirmation, mbYesNoCancel, 0)) {
      case mrYes: SetModalResult(mrOk); break;
      case mrNo: SetModalResult(mrCancel); break;
      default: CanClose = false; break;
    }
    return;
  }
  // Nothing to keep.
  SetModalResult(mrCancel);
}

// ---- Keys ----

void TqxRichEditForm::FormKeyPress(TObject*, Char& Key) {
  if (!RichEdit1) return;
  const bool readOnly = RichEdit1->GetReadOnly();
  if (Key == 27) {
    if (readOnly || RichEdit1->EditorOptions().Contains(Option::reoCloseOnEscape)) Close();
    else RichEdit1->Undo();
    Key = 0;
    return;
  }
  if (readOnly || !ControlDown()) return;
  // Ctrl+B, Ctrl+U and Ctrl+I arrive as the characters 2, 21 and 9.
  struct TStyleKey {
    Char Key;
    TFontStyle Style;
    void (TqxRichEditForm::*Click)(TObject*);
    TSpeedButton* TqxRichEditForm::*Button;
  };
  static constexpr TStyleKey kStyleKeys[] = {
      {2, TFontStyle::fsBold, &TqxRichEditForm::BoldButtonClick, &TqxRichEditForm::BoldButton},
      {21, TFontStyle::fsUnderline, &TqxRichEditForm::UnderlineButtonClick, &TqxRichEditForm::UnderlineButton},
      {9, TFontStyle::fsItalic, &TqxRichEditForm::ItalicButtonClick, &TqxRichEditForm::ItalicButton},
  };
  for (const TStyleKey& k : kStyleKeys) {
    if (Key != k.Key) continue;
    tempDown = RichEdit1->SelAttributes()->Style().Contains(k.Style);
    (this->*k.Click)(this->*k.Button);
    Key = 0;
    return;
  }
}

// The Edit item takes Ctrl+Z's press (and only refreshes), so the release
// undoes: one undo per Ctrl+Z.
void TqxRichEditForm::FormKeyUp(TObject*, Word& Key, TShiftState Shift) {
  if (Key == 'Z' && Shift.Contains(ssCtrl) && RichEdit1) Undo1Click(this);
  UpdateLockIndicators();
}
