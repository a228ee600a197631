// TqxInplaceEdit: the data-aware grid's cell editor. It loads the current
// field's picture and regular-expression masks each time it takes the
// focus, checks every typed character against them, and shows the result
// in the error colours of qxGlobalIntl's ValidationFeedback and through
// the grid's OnCheckValue.
// - A picture that rejects a character at the end of the text drops it
//   with a beep; inside the text the character goes in and the text shows
//   invalid. An incomplete picture value shows invalid too.
// - A failing regular expression never blocks typing; it only turns the
//   display to the error colours.
// - The text after a key takes the whole rest of the text after the
//   selection, however long, so a completed picture never cuts the tail.
// - The validator of a key press is freed on every exit, also when an
//   OnCheckValue handler raises.
// The grid's mask setters and the write-back's mask check are here too.
#include <memory>

#include "platform/db/DB.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

using QO = TqxDBGridOption;

// The text the edit would show if Key went through unchanged.
String TextAfterKey(const String& Text, Integer SelStart, Integer SelLength, Char Key) {
  if (Key == 8) {
    if (SelStart <= 0 || Text.empty()) return Text;
    String t = Text;
    t.erase(static_cast<std::size_t>(SelStart - 1), 1);
    return t;
  }
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(SelStart, 0)), Text.size());
  const std::size_t rest = std::min(Text.size(), start + static_cast<std::size_t>(std::max(SelLength, 0)));
  return Text.substr(0, start) + String(1, Key) + Text.substr(rest);
}

}  // namespace

BEGIN_MESSAGE_MAP(TqxInplaceEdit)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

IMPLEMENT_CLASS(TqxInplaceEdit, TInplaceEdit)

TqxInplaceEdit::TqxInplaceEdit(TComponent* AOwner, Integer) : TInplaceEdit(AOwner) {
  FqxPicture = new TqxDBPicture(this);
  FRegexMask = new TqxRegexMask(this);
  ParentGrid = DynCast<TqxCustomDBGrid>(AOwner);
  if (ParentGrid) {
    FWordWrap = ParentGrid->Options().Contains(QO::dgWordWrap);
    SetImeMode(ParentGrid->ImeMode());
    SetImeName(ParentGrid->ImeName());
  }
}

TqxInplaceEdit::~TqxInplaceEdit() {
  delete FqxPicture;
  delete FRegexMask;
}

void TqxInplaceEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  RecreateWnd();
}

void TqxInplaceEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(ES_WANTRETURN | ES_AUTOVSCROLL);
  if (BorderStyle() == TBorderStyle::bsNone || FWordWrap) Params.Style |= ES_MULTILINE;
  if (FWordWrap) {
    Params.Style |= ES_AUTOVSCROLL;
    Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  }
}

void TqxInplaceEdit::LoadCellContents() {
  TInplaceEdit::LoadCellContents();
  if (!ParentGrid) return;
  TqxCacheColInfoItem* item = ParentGrid->CacheItem(ParentGrid->Col());
  SetWordWrap(item && item->ControlType == u"URL-Link" ? false : ParentGrid->Options().Contains(QO::dgWordWrap));
}

void TqxInplaceEdit::PlaceEditWindow() {
  if (!ParentGrid || !HandleAllocated()) return;
  const TqxDBGridOptions o = ParentGrid->Options();
  Integer left = Left(), width = Width();
  if (ParentGrid->Col() < ParentGrid->LeftCol() && !o.Contains(QO::dgColLinesDisableFixed)) {
    left += 1;
    width -= o.Contains(QO::dgColLines) ? 1 : 2;
  }
  SetWindowPos(Handle(), 0, left, Top(), width, Height(), SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER);
  const RECT r{1, o.Contains(QO::dgRowLinesDisableFixed) ? 1 : 2, width - 2, Height()};
  SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

// ---- The masks of the current field ------------------------------------------------------------------

void TqxInplaceEdit::WMSetFocus(TMessage& Message) {
  ResetValidationColors(clNone, clNone);
  InheritedMessage(Message);
  if (!ParentGrid) return;
  TDataSet* ds = ParentGrid->DataSource() ? ParentGrid->DataSource()->DataSet() : nullptr;
  TField* field = ds ? ParentGrid->SelectedField() : nullptr;
  if (!field) return;
  String mask;
  bool autoFill = true, use = true;
  qxGetPictureMask(qxPictureMaskSource(ParentGrid, ds), field->FieldName(), true, mask, autoFill, use);
  FqxPicture->SetPictureMask(mask);
  FqxPicture->SetAutoFill(autoFill);
  FqxPicture->SetAllowInvalidExit(false);
  FUsePictureMask = use;
  IsValidPictureValue(field->Text());
  String expression, message;
  bool caseSensitive = true;
  qxGetRegexMask(ParentGrid, field->FieldName(), expression, caseSensitive, message);
  FRegexMask->SetMask(expression);
  FRegexMask->SetCaseSensitive(caseSensitive);
  FRegexMask->SetErrorMessage(message);
  FRegexMask->SetAllowInvalidExit(false);
}

bool TqxInplaceEdit::HavePictureMask() const { return FUsePictureMask && !FqxPicture->PictureMask().empty(); }

bool TqxInplaceEdit::IsValidPictureValue(const String& S) {
  bool result = true;
  if (!S.empty() && HavePictureMask()) {
    TqxPictureValidator validator(FqxPicture->PictureMask(), FqxPicture->AutoFill());
    String text = S;
    result = validator.Picture(text, false) == prComplete;
  }
  if (ParentGrid && ParentGrid->OnCheckValue) ParentGrid->OnCheckValue(this, result);
  return result;
}

void TqxInplaceEdit::DoRefreshValidationDisplay(const String& Input) {
  const String text = Input.empty() ? Text() : Input;
  bool valid = true;
  if (!text.empty()) {
    valid = IsValidPictureValue(text);
    if (valid && !FRegexMask->Mask().empty())
      valid = qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), text);
  }
  DoRefreshValidationDisplay(valid);
}

void TqxInplaceEdit::DoRefreshValidationDisplay(bool Valid) {
  ApplyValidationColors(Valid);
  if (ParentGrid && ParentGrid->OnCheckValue) ParentGrid->OnCheckValue(this, Valid);
}

void TqxInplaceEdit::ApplyValidationColors(bool Valid) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !qxGlobalIntl) return;
  TqxValidationFeedback* e = qxGlobalIntl->ValidationFeedback();
  if (e->ErrorForeColor() != clNone) {
    if (Valid && OrigForeColor != clNone) {
      Font()->SetColor(OrigForeColor);
      OrigForeColor = clNone;
    } else if (!Valid && OrigForeColor == clNone) {
      OrigForeColor = Font()->Color();
      Font()->SetColor(e->ErrorForeColor());
    }
  }
  if (e->ErrorBackColor() != clNone) {
    if (Valid && OrigBackColor != clNone) {
      SetColor(OrigBackColor);
      OrigBackColor = clNone;
    } else if (!Valid && OrigBackColor == clNone) {
      OrigBackColor = Color();
      SetColor(e->ErrorBackColor());
    }
  }
}

void TqxInplaceEdit::ResetValidationColors(TColor ForeColor, TColor BackColor) {
  qxResetValidationColors(ForeColor, BackColor, OrigForeColor, OrigBackColor,
                          [this](TColor c) { Font()->SetColor(c); }, [this](TColor c) { SetColor(c); });
}

// ---- Keys and the clipboard -------------------------------------------------------------------------

// Right to left with dgAlwaysShowEditor, the arrows hand over at the
// mirrored ends; Enter with dgEnterToTab and Ctrl+Delete go to the grid
// after it takes the focus. The rest is the platform editor's.
void TqxInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!ParentGrid) {
    TInplaceEdit::KeyDown(Key, Shift);
    return;
  }
  auto toGrid = [&] {
    ParentGrid->KeyDown(Key, Shift);
    Key = 0;
  };
  const bool ctrl = Shift.Contains(ssCtrl);
  if (UseRightToLeftReading() && ParentGrid->Options().Contains(QO::dgAlwaysShowEditor) &&
      (Key == VK_LEFT || Key == VK_RIGHT)) {
    const Integer start = SelStart(), stop = start + SelLength(), length = GetTextLen();
    const bool leftSide = start == 0 && (stop == 0 || stop == length);
    const bool rightSide = (start == 0 || start == stop) && stop == length;
    if (ctrl || (Key == VK_LEFT ? leftSide : rightSide)) {
      toGrid();
      return;
    }
  }
  const bool enterToTab = Key == VK_RETURN && ParentGrid->KeyOptions().Contains(TqxDBGridKeyOption::dgEnterToTab);
  if (enterToTab || (Key == VK_DELETE && ctrl)) {
    ParentGrid->SetFocus();
    toGrid();
    Update();
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TqxInplaceEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!HandleAllocated()) return;
  const bool noBorder = BorderStyle() == TBorderStyle::bsNone;
  const RECT r{noBorder ? 2 : 0, noBorder ? 2 : 0, ClientWidth() - 1, ClientHeight()};
  SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && ParentGrid && ParentGrid->KeyOptions().Contains(TqxDBGridKeyOption::dgEnterToTab))
    Key = VK_TAB;
  TInplaceEdit::KeyUp(Key, Shift);
  if (Key == VK_DELETE) DoRefreshValidationDisplay(String());
}

void TqxInplaceEdit::WMPaste(TMessage& Message) {
  InheritedMessage(Message);
  if (ParentGrid && ParentGrid->CanModifyCell()) DoRefreshValidationDisplay(String());
}

void TqxInplaceEdit::WMCut(TMessage& Message) {
  InheritedMessage(Message);
  if (ParentGrid && ParentGrid->CanModifyCell()) DoRefreshValidationDisplay(String());
}

void TqxInplaceEdit::KeyPress(Char& Key) {
  bool invalid = false, beeped = false;
  const bool enterToTab = ParentGrid && ParentGrid->KeyOptions().Contains(TqxDBGridKeyOption::dgEnterToTab);
  if (enterToTab && Key == 13) Key = 9;
  TInplaceEdit::KeyPress(Key);
  if (Key == 10 && ParentGrid && DynCast<TFloatField>(ParentGrid->SelectedField())) Key = 0;
  if (Key == 0) return;
  const String current = Text();
  // A text longer than MaxLength that the key would make is left to the
  // edit, which refuses it.
  auto overLimit = [&](const String& T) {
    return MaxLength() > 0 && static_cast<Integer>(T.size()) > MaxLength() && current.size() < T.size();
  };
  bool passed = true;
  if (!FRegexMask->Mask().empty()) {
    const String t = TextAfterKey(current, SelStart(), SelLength(), Key);
    if (overLimit(t)) return;
    passed = qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), t);
    invalid = !passed;
  }
  if (passed && HavePictureMask()) {
    String t = TextAfterKey(current, SelStart(), SelLength(), Key);
    if (Key == 8) {
      if (t.empty()) DoRefreshValidationDisplay(true);
      else DoRefreshValidationDisplay(t);
      return;
    }
    if (Key < 32 || overLimit(t)) return;
    const bool autoFill = FqxPicture->AutoFill();
    auto validator = std::make_unique<TqxPictureValidator>(FqxPicture->PictureMask(), autoFill);
    TqxPicResult r = validator->Picture(t, autoFill);
    const Integer s = SelStart(), l = static_cast<Integer>(current.size()), n = SelLength();
    auto* published = DynCast<TqxDBGrid>(ParentGrid);
    if (autoFill && published && !published->Patch.GetElement(3).AsBoolean() && r == prError) {
      t = TextAfterKey(current, s, n, u' ');
      r = validator->Picture(t, autoFill);
      if (r != prError) {
        t += Key;
        r = validator->Picture(t, autoFill);
      }
    }
    const Integer tl = static_cast<Integer>(t.size());
    switch (r) {
      case prComplete:
        SetText(t);
        ParentGrid->FEditText = t;
        SetSelStart(n == l ? tl : tl > l ? s + (tl - l) : s + 1);
        SetSelLength(0);
        Key = 0;
        break;
      case prIncomplete:
        SetText(t);
        ParentGrid->FEditText = Text();
        SetSelStart(n == l ? tl : s + (tl - l));
        Key = 0;
        invalid = true;
        break;
      case prError:
        if (l > s + n) {
          invalid = true;
        } else {
          Key = 0;
          MessageBeep(0);
          beeped = true;
        }
        break;
      default: break;
    }
  }
  if ((HavePictureMask() || !FRegexMask->Mask().empty()) && !beeped) DoRefreshValidationDisplay(!invalid);
}

// ---- The grid's side ---------------------------------------------------------------------------------

TInplaceEdit* TqxCustomDBGrid::CreateEditor() { return new TqxInplaceEdit(this, 0); }

void TqxCustomDBGrid::SetPictureMask(const String& AFieldName, const String& Mask) {
  if (!DataSource()) return;
  TObject* source = qxPictureMaskSource(this, DataSource()->DataSet());
  qxSetPictureMask(source, AFieldName, Mask, true, true, true, false, false);
}

void TqxCustomDBGrid::SetPictureAutoFill(const String& AFieldName, bool AutoFill) {
  if (!DataSource()) return;
  TObject* source = qxPictureMaskSource(this, DataSource()->DataSet());
  String mask;
  bool fill = true, use = true;
  qxGetPictureMask(source, AFieldName, false, mask, fill, use);
  if (mask.empty()) return;
  qxSetPictureMask(source, AFieldName, mask, AutoFill, use, false, true, false);
}

void TqxCustomDBGrid::SetRegex(const String& AFieldName, const String& Mask, bool CaseSensitive,
                               const String& ErrorMsg) {
  qxSetRegexMask(this, AFieldName, Mask, CaseSensitive, ErrorMsg);
}

// The editor's masks checked before its text is written: a failing
// regular expression reports (and raises by default); a failing picture
// stops the write unless the picture allows an invalid exit.
bool TqxCustomDBGrid::CheckEditorMasks(TField* Field) {
  auto* editor = DynCast<TqxInplaceEdit>(InplaceEditor());
  if (!editor || !FDataLink->isFieldModified()) return true;
  TqxRegexMask* regex = editor->RegexMask();
  if (!regex->Mask().empty() && !qxRegexMatch(regex->Mask(), !regex->CaseSensitive(), FEditText)) {
    // Raises by default; a handler that lets it return lets the text in.
    DoValidationError(Field, regex->ErrorMessage());
    return true;
  }
  if (!editor->HavePictureMask()) return true;
  if (!editor->IsValidPictureValue(FEditText)) {
    if (editor->Picture()->AllowInvalidExit()) return true;
    editor->DoRefreshValidationDisplay(false);
    TDataSet* ds = FDataLink->DataSet();
    const TMethod invalidValue = ds ? qxGetOnInvalidValue(ds) : TMethod();
    if (invalidValue.Assigned()) TqxInvalidValueEvent::FromMethod(invalidValue)(ds, Field);
    else DoValidationError(Field, String());
    return false;
  }
  editor->DoRefreshValidationDisplay(true);
  return true;
}
