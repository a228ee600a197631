// The editor window's shell: its class and published parts, making and
// freeing it, showing it (options, gaps, bars, user buttons, scaling,
// texts), its layout and the owner-drawn colour menu. The commands and the
// command states are in qxrichCommands.cpp.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PrintDialogs.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxrichFormInternal.h"
#include "source/windows/richtext/qxrichedInternal.h"

namespace {

using qxrichtext::RichEditTexts;

using O = TqxRichEditOption;

// Publishes every component field and event handler under a name through the class builder, so
// that name-based lookup can reach them. A field or handler whose name here differs from the name
// it is looked up by stays unbound, so renaming a member means changing its string as well.
void PublishEditorForm(TClassInfo& ci) {
  using F = TqxRichEditForm;
  TClassBuilder<F> b(ci);
  b.Field(u"ToolBarBevel", &F::ToolBarBevel);
  b.Field(u"Toolbar", &F::Toolbar);
  b.Field(u"NewButton", &F::NewButton);
  b.Field(u"Bevel5", &F::Bevel5);
  b.Field(u"LoadButton1", &F::LoadButton1);
  b.Field(u"SaveAsButton", &F::SaveAsButton);
  b.Field(u"PrintButton", &F::PrintButton);
  b.Field(u"PrintPreviewButton", &F::PrintPreviewButton);
  b.Field(u"Bevel1", &F::Bevel1);
  b.Field(u"FindButton", &F::FindButton);
  b.Field(u"SpellButton", &F::SpellButton);
  b.Field(u"ToolbarBevel1", &F::ToolbarBevel1);
  b.Field(u"CutButton", &F::CutButton);
  b.Field(u"CopyButton", &F::CopyButton);
  b.Field(u"PasteButton", &F::PasteButton);
  b.Field(u"Bevel2", &F::Bevel2);
  b.Field(u"UndoButton", &F::UndoButton);
  b.Field(u"RedoButton", &F::RedoButton);
  b.Field(u"UserButtonBevel", &F::UserButtonBevel);
  b.Field(u"FormatBarBevel", &F::FormatBarBevel);
  b.Field(u"FormatBar", &F::FormatBar);
  b.Field(u"FontNameCombo", &F::FontNameCombo);
  b.Field(u"FontSizeCombo", &F::FontSizeCombo);
  b.Field(u"BoldButton", &F::BoldButton);
  b.Field(u"ItalicButton", &F::ItalicButton);
  b.Field(u"UnderlineButton", &F::UnderlineButton);
  b.Field(u"ColorButton", &F::ColorButton);
  b.Field(u"Bevel3", &F::Bevel3);
  b.Field(u"LeftButton", &F::LeftButton);
  b.Field(u"CenterButton", &F::CenterButton);
  b.Field(u"RightButton", &F::RightButton);
  b.Field(u"JustifyButton", &F::JustifyButton);
  b.Field(u"Bevel4", &F::Bevel4);
  b.Field(u"BulletButton", &F::BulletButton);
  b.Field(u"NumberingButton", &F::NumberingButton);
  b.Field(u"HighlightButton", &F::HighlightButton);
  b.Field(u"RulerBevel", &F::RulerBevel);
  b.Field(u"StatusBar", &F::StatusBar);
  b.Field(u"MainMenu1", &F::MainMenu1);
  b.Field(u"File1", &F::File1);
  b.Field(u"Load1", &F::Load1);
  b.Field(u"SaveAs1", &F::SaveAs1);
  b.Field(u"SaveExit1", &F::SaveExit1);
  b.Field(u"FileSep1", &F::FileSep1);
  b.Field(u"PrintPreview1", &F::PrintPreview1);
  b.Field(u"Print1", &F::Print1);
  b.Field(u"PageSetup1", &F::PageSetup1);
  b.Field(u"FileSep2", &F::FileSep2);
  b.Field(u"Exit1", &F::Exit1);
  b.Field(u"Edit1", &F::Edit1);
  b.Field(u"Undo1", &F::Undo1);
  b.Field(u"Redo1", &F::Redo1);
  b.Field(u"Cut1", &F::Cut1);
  b.Field(u"Copy1", &F::Copy1);
  b.Field(u"Paste1", &F::Paste1);
  b.Field(u"Clear1", &F::Clear1);
  b.Field(u"SelectAll1", &F::SelectAll1);
  b.Field(u"Find1", &F::Find1);
  b.Field(u"FindNext1", &F::FindNext1);
  b.Field(u"Replace1", &F::Replace1);
  b.Field(u"View1", &F::View1);
  b.Field(u"Toolbar1", &F::Toolbar1);
  b.Field(u"FormatBar1", &F::FormatBar1);
  b.Field(u"StatusBar1", &F::StatusBar1);
  b.Field(u"Ruler1", &F::Ruler1);
  b.Field(u"OptionsSep", &F::OptionsSep);
  b.Field(u"Options1", &F::Options1);
  b.Field(u"Insert1", &F::Insert1);
  b.Field(u"DateandTime1", &F::DateandTime1);
  b.Field(u"InsertObject1", &F::InsertObject1);
  b.Field(u"Format1", &F::Format1);
  b.Field(u"Font1", &F::Font1);
  b.Field(u"BulletStyle1", &F::BulletStyle1);
  b.Field(u"Paragraph1", &F::Paragraph1);
  b.Field(u"Tabs1", &F::Tabs1);
  b.Field(u"Help1", &F::Help1);
  b.Field(u"Tools1", &F::Tools1);
  b.Field(u"Spelling1", &F::Spelling1);
  b.Field(u"PopupMenu1", &F::PopupMenu1);
  b.Field(u"ImageList1", &F::ImageList1);
  b.Field(u"PrintDialog1", &F::PrintDialog1);
  b.Field(u"OpenDialog1", &F::OpenDialog1);
  b.Field(u"SaveDialog1", &F::SaveDialog1);
  b.Method(u"FormCreate", &F::FormCreate);
  b.Method(u"FormDestroy", &F::FormDestroy);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormClose", &F::FormClose);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"FormResize", &F::FormResize);
  b.Method(u"FormKeyPress", &F::FormKeyPress);
  b.Method(u"FormKeyUp", &F::FormKeyUp);
  b.Method(u"RichEdit1SelectionChange", &F::RichEdit1SelectionChange);
  b.Method(u"Load1Click", &F::Load1Click);
  b.Method(u"SaveAs1Click", &F::SaveAs1Click);
  b.Method(u"SaveExit1Click", &F::SaveExit1Click);
  b.Method(u"PrintPreview1Click", &F::PrintPreview1Click);
  b.Method(u"Print1Click", &F::Print1Click);
  b.Method(u"PageSetup1Click", &F::PageSetup1Click);
  b.Method(u"Exit1Click", &F::Exit1Click);
  b.Method(u"NewButtonClick", &F::NewButtonClick);
  b.Method(u"Edit1Click", &F::Edit1Click);
  b.Method(u"Undo1Click", &F::Undo1Click);
  b.Method(u"Redo1Click", &F::Redo1Click);
  b.Method(u"Cut1Click", &F::Cut1Click);
  b.Method(u"Copy1Click", &F::Copy1Click);
  b.Method(u"Paste1Click", &F::Paste1Click);
  b.Method(u"Clear1Click", &F::Clear1Click);
  b.Method(u"SelectAll1Click", &F::SelectAll1Click);
  b.Method(u"Find1Click", &F::Find1Click);
  b.Method(u"FindNext1Click", &F::FindNext1Click);
  b.Method(u"Replace1Click", &F::Replace1Click);
  b.Method(u"Toolbar1Click", &F::Toolbar1Click);
  b.Method(u"FormatBar1Click", &F::FormatBar1Click);
  b.Method(u"StatusBar1Click", &F::StatusBar1Click);
  b.Method(u"Ruler1Click", &F::Ruler1Click);
  b.Method(u"InsertObject1Click", &F::InsertObject1Click);
  b.Method(u"Font1Click", &F::Font1Click);
  b.Method(u"BulletStyle1Click", &F::BulletStyle1Click);
  b.Method(u"Paragraph1Click", &F::Paragraph1Click);
  b.Method(u"Tabs1Click", &F::Tabs1Click);
  b.Method(u"Spelling1Click", &F::Spelling1Click);
  b.Method(u"BoldButtonMouseDown", &F::BoldButtonMouseDown);
  b.Method(u"BoldButtonClick", &F::BoldButtonClick);
  b.Method(u"ItalicButtonClick", &F::ItalicButtonClick);
  b.Method(u"UnderlineButtonClick", &F::UnderlineButtonClick);
  b.Method(u"ColorButtonClick", &F::ColorButtonClick);
  b.Method(u"LeftButtonClick", &F::LeftButtonClick);
  b.Method(u"CenterButtonClick", &F::CenterButtonClick);
  b.Method(u"RightButtonClick", &F::RightButtonClick);
  b.Method(u"JustifyButtonClick", &F::JustifyButtonClick);
  b.Method(u"BulletButtonClick", &F::BulletButtonClick);
  b.Method(u"NumberingButtonClick", &F::NumberingButtonClick);
  b.Method(u"HighlightButtonClick", &F::HighlightButtonClick);
  b.Method(u"FontNameComboDropDown", &F::FontNameComboDropDown);
  // The combos' close-up event carries the combo and whether an item was chosen.
  using CloseUp = void (F::*)(TqxDBComboBox*, bool);
  // The cast fixes the member-pointer type to the close-up signature (the combo and whether an
  // item was chosen), which selects that form of the handler if the name has more than one.
  b.Method(u"FontNameComboCloseUp", static_cast<CloseUp>(&F::FontNameComboCloseUp));
  b.Method(u"FontSizeComboCloseUp", static_cast<CloseUp>(&F::FontSizeComboCloseUp));
  b.Method(u"ColorItemClick", &F::ColorItemClick);
}

// The speed buttons' glyphs, by the names the library's pictures carry.
struct GlyphEntry {
  // A pointer to member rather than to a button, so one constant table serves any form instance;
  // FormCreate reaches the actual button with this->*Button.
  TSpeedButton* TqxRichEditForm::*Button;
  const Char* Name;
};
// FormCreate walks this table once and loads each glyph by its resource name; an entry whose
// button is null is skipped.
constexpr GlyphEntry kGlyphs[] = {
    {&TqxRichEditForm::NewButton, u"qxRichEditNew"},
    {&TqxRichEditForm::LoadButton1, u"qxRichEditLoad"},
    {&TqxRichEditForm::SaveAsButton, u"qxRichEditSaveAs"},
    {&TqxRichEditForm::PrintButton, u"qxRichEditPrint"},
    {&TqxRichEditForm::PrintPreviewButton, u"qxRichEditPrintPreview"},
    {&TqxRichEditForm::FindButton, u"qxRichEditFind"},
    {&TqxRichEditForm::SpellButton, u"qxRichEditSpell"},
    {&TqxRichEditForm::CutButton, u"qxRichEditCut"},
    {&TqxRichEditForm::CopyButton, u"qxRichEditCopy"},
    {&TqxRichEditForm::PasteButton, u"qxRichEditPaste"},
    {&TqxRichEditForm::UndoButton, u"qxRichEditUndo"},
    {&TqxRichEditForm::RedoButton, u"qxRichEditRedo"},
    {&TqxRichEditForm::BoldButton, u"qxRichEditBold"},
    {&TqxRichEditForm::ItalicButton, u"qxRichEditItalic"},
    {&TqxRichEditForm::UnderlineButton, u"qxRichEditUnderline"},
    {&TqxRichEditForm::ColorButton, u"qxRichEditColor"},
    {&TqxRichEditForm::LeftButton, u"qxRichEditLeft"},
    {&TqxRichEditForm::CenterButton, u"qxRichEditCenter"},
    {&TqxRichEditForm::RightButton, u"qxRichEditRight"},
    {&TqxRichEditForm::JustifyButton, u"qxRichEditJustify"},
    {&TqxRichEditForm::BulletButton, u"qxRichEditBullet"},
    {&TqxRichEditForm::NumberingButton, u"qxRichEditNumbering"},
    {&TqxRichEditForm::HighlightButton, u"qxRichEditHighlight"},
};

// True only when Item is one of Menu's top-level items; submenus are not searched. The owner-draw
// handlers call this before dereferencing the item data as a menu item, so a pointer that is not
// one of PopupMenu1's own items is never used.
bool IsColorItem(TPopupMenu* Menu, TMenuItem* Item) {
  if (!Menu || !Item) return false;
  TMenuItem* items = Menu->Items();
  for (Integer i = 0; i < items->Count(); ++i)
    if (items->Items(i) == Item) return true;
  return false;
}

// The font that the colour menu measures and draws with: the menu font of
// the non-client metrics, the system font when they cannot be had. The
// caller owns the handle.
HFONT MenuFont() {
  // cbSize must be filled in before the call or SystemParametersInfoW rejects the structure.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
    return CreateFontIndirectW(&metrics.lfMenuFont);
  // Fallback path: the stock system font's LOGFONT is copied out and a new font is made from it.
  LOGFONTW lf{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  return CreateFontIndirectW(&lf);
}

}  // namespace

// Registers the shared UI and combo classes first, then the form class and the component classes
// its published fields use, so each can be found by class.
void qxrichtext::RegisterEditorFormClasses() {
  RegisterUiClasses();
  RegisterComboBoxClasses();
  RegisterClasses({TqxRichEditForm::StaticClass(), TSpeedButton::StaticClass(), TBevel::StaticClass(),
                   TPanel::StaticClass(), TStatusBar::StaticClass(), TImageList::StaticClass(),
                   TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass(),
                   TPrintDialog::StaticClass(), TOpenDialog::StaticClass(), TSaveDialog::StaticClass()});
}

// Ties PublishEditorForm to the class's static information, with TForm as the parent class.
IMPLEMENT_CLASS_WITH(TqxRichEditForm, TForm, PublishEditorForm)

TqxRichEditForm::TqxRichEditForm(TComponent* AOwner) : TForm(AOwner) {}

// FormDestroy also deletes FCanvas and sets it to null, so when it has already run this delete
// sees nullptr and does nothing.
TqxRichEditForm::~TqxRichEditForm() {
  delete FCanvas;
  FCanvas = nullptr;
}

// ---- Making and freeing ----------------------------------------------------------------------

void TqxRichEditForm::FormCreate(TObject*) {
  // The window is made for the screen it shows on.
  if (Screen) SetPixelsPerInch(Screen->PixelsPerInch());
  // One canvas is made and kept; both colour-menu handlers attach it to a DC only for the length
  // of one message.
  if (!FCanvas) FCanvas = new TCanvas;
  for (const GlyphEntry& g : kGlyphs) {
    TSpeedButton* button = this->*g.Button;
    if (button) button->Glyph()->LoadFromResourceName(0, g.Name);
  }
  // The strip is added only to an empty list, so images already in the list are not doubled.
  // AddMasked treats fuchsia pixels as transparent.
  if (ImageList1 && ImageList1->Count() == 0) {
    TFreePtr<TBitmap> strip(new TBitmap);
    strip->LoadFromResourceName(0, u"qxRichEditMenuImages");
    ImageList1->AddMasked(strip.get(), clFuchsia);
  }
}

// GiveBack runs here as well as in FormClose, so the hint handler and the lent buttons are handed
// back even when the window is freed without closing. A second call finds HintTaken false and no
// buttons on the tool bar, and changes nothing.
void TqxRichEditForm::FormDestroy(TObject*) {
  GiveBack();
  delete FCanvas;
  FCanvas = nullptr;
}

// ---- Showing -----------------------------------------------------------------------------

void TqxRichEditForm::FormShow(TObject*) {
  // Read once here and used for every scaled position and size below.
  const Integer ppi = PixelsPerInch();
  // The colour menu: owner-drawn items carrying themselves as item data.
  TMenuItem* colors = PopupMenu1->Items();
  // MF_OWNERDRAW with the item pointer as the item data makes Windows send WM_MEASUREITEM and
  // WM_DRAWITEM carrying that pointer as itemData. WMMeasureItem and WMDrawItem cast it back, and
  // each item keeps its own command id.
  HMENU colorMenu = PopupMenu1->Handle();
  for (Integer i = 0; i < colors->Count(); ++i) {
    TMenuItem* item = colors->Items(i);
    item->OnClick = TNotifyEvent(this, &TqxRichEditForm::ColorItemClick);
    // The swatch drawn for each item comes from its Tag, so this gives the "Automatic" entry the
    // rich edit's current font colour. The match is on the exact caption text.
    if (item->Caption() == u"Automatic") item->SetTag(static_cast<NativeInt>(RichEdit1->Font()->Color()));
    ModifyMenuW(colorMenu, item->Command(), MF_BYCOMMAND | MF_OWNERDRAW, item->Command(),
                reinterpret_cast<LPCWSTR>(item));
  }
  // The application's hints go to status panel 0 while the window is open.
  if (Application) {
    // The previous handler is kept so that GiveBack can put it back; HintTaken records that there
    // is one to restore.
    OrigOnHint = Application->OnHint;
    Application->OnHint = TNotifyEvent(this, &TqxRichEditForm::ShowHint);
    HintTaken = true;
  }
  // The caller's text; its Modified flag stays as it was.
  const bool origModified = OrigRichEdit->Modified();
  OrigRichEdit->CopyRichEditTo(RichEdit1);
  OrigRichEdit->SetModified(origModified);
  if (Screen) Screen->SetCursor(crDefault);
  // Sets the rich edit's gutter width to 6.
  RichEdit1->SetGutterWidth(6);
  // The font names; in printer-width layout only those the printer has.
  {
    TStrings* names = FontNameCombo->Items();
    names->BeginUpdate();
    names->Clear();
    // A null printerFonts means every screen font is kept. With screen fonts A, B, C and a printer
    // that has only B, the list holds just B.
    TStrings* printerFonts =
        RichEdit1->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize ? Printer()->Fonts() : nullptr;
    TStrings* screenFonts = Screen ? Screen->Fonts() : nullptr;
    // The loop condition also covers a missing Screen, which leaves the list empty.
    for (Integer i = 0; screenFonts && i < screenFonts->Count(); ++i) {
      const String& name = screenFonts->Strings(i);
      if (!printerFonts || printerFonts->IndexOf(name) >= 0) names->Add(name);
    }
    names->EndUpdate();
  }
  // The lock indicators and command states; the copy starts unmodified.
  UpdateLockIndicators();
  UpdateCommandStates();
  // Cleared after the copy and the state updates, so Modified afterwards reflects only the user's
  // edits in this window.
  RichEdit1->SetModified(false);
  // What read-only text and the spell checker leave of the options.
  const bool readOnly = RichEdit1->ReadOnly();
  TqxRichEditOptions options = RichEdit1->EditorOptions();
  // Read-only text drops every option that loads, saves, edits formatting or shows the bars.
  if (readOnly)
    options -= TqxRichEditOptions{O::reoShowLoad,    O::reoShowSaveAs,    O::reoShowSaveExit, O::reoShowFormatBar,
                                  O::reoShowToolBar, O::reoShowStatusBar, O::reoShowRuler,    O::reoShowSpellCheck};
  // Spell checking survives only for a rich edit whose class is named TqxDBRichEditMSWord or one
  // with an OnSpellCheck handler.
  if (!qxClassIsNamed(RichEdit1->ClassType(), u"TqxDBRichEditMSWord") && !RichEdit1->OnSpellCheck)
    options -= O::reoShowSpellCheck;
  // The reduced set is written back, so later reads of RichEdit1's options, as in ApplyIntlTexts,
  // see it.
  RichEdit1->SetEditorOptions(options);
  auto has = [&](O Option) { return options.Contains(Option); };
  // Hide what the options leave out.
  auto hideUnless = [](bool Shown, std::initializer_list<TComponent*> Parts) {
    if (Shown) return;
    for (TComponent* part : Parts) {
      if (auto* item = DynCast<TMenuItem>(part)) item->SetVisible(false);
      else if (auto* control = DynCast<TControl>(part)) control->SetVisible(false);
    }
  };
  hideUnless(has(O::reoShowLoad), {Load1, LoadButton1});
  hideUnless(has(O::reoShowSaveAs), {SaveAs1, SaveAsButton});
  hideUnless(has(O::reoShowPrint), {Print1, PrintButton});
  hideUnless(has(O::reoShowPrintPreview), {PrintPreview1, PrintPreviewButton});
  hideUnless(has(O::reoShowSpellCheck) && !readOnly, {Tools1, Spelling1, SpellButton});
  hideUnless(has(O::reoShowJustifyButton) && !readOnly, {JustifyButton});
  // Insert object also needs OLE to be enabled on the rich edit.
  hideUnless(has(O::reoShowInsertObject) && !RichEdit1->OleOptions().Contains(TqxRichEditOleOption::reoDisableOLE) &&
                 !readOnly,
             {InsertObject1, Insert1});
  // The separator goes only when none of print, preview and page setup remain.
  hideUnless(has(O::reoShowPrint) || has(O::reoShowPrintPreview) || has(O::reoShowPageSetup), {FileSep2});
  hideUnless(has(O::reoShowPageSetup), {PageSetup1});
  hideUnless(has(O::reoShowSaveExit), {SaveExit1});
  // Likewise FileSep1 stays while either load or save-and-exit is shown.
  hideUnless(has(O::reoShowLoad) || has(O::reoShowSaveExit), {FileSep1});
  // Close the gaps the hidden buttons leave.
  auto right = [](TControl* C) { return C->Left() + C->Width(); };
  // Each hidden button shifts what follows it left by its width. With Bevel1 at 100 and both
  // buttons 23 wide and hidden, Bevel1 moves to 100 - 23 - 29 = 48 and is hidden, and FindButton
  // then goes to 53.
  if (!PrintButton->Visible()) {
    Bevel1->SetLeft(Bevel1->Left() - PrintButton->Width());
    PrintPreviewButton->SetLeft(PrintPreviewButton->Left() - PrintButton->Width());
  }
  if (!PrintPreviewButton->Visible()) {
    Bevel1->SetLeft(Bevel1->Left() - (PrintPreviewButton->Width() + 6));
    Bevel1->SetVisible(false);
  }
  // From here on each control is placed from the one before it, so the order of these lines
  // matters.
  FindButton->SetLeft(Bevel1->Left() + 5);
  SpellButton->SetLeft(right(FindButton));
  ToolbarBevel1->SetLeft((SpellButton->Visible() ? right(SpellButton) : right(FindButton)) + 3);
  // Without the justify button, Bevel4 takes a fixed scaled position instead of its designed one.
  if (!JustifyButton->Visible()) Bevel4->SetLeft(qxScaleByPPI(485, ppi));
  BulletButton->SetLeft(Bevel4->Left() + 5);
  // Numbering and highlight follow bullet at steps of 24 scaled pixels.
  NumberingButton->SetLeft(BulletButton->Left() + qxScaleByPPI(24, ppi));
  HighlightButton->SetLeft(NumberingButton->Left() + qxScaleByPPI(24, ppi));
  CutButton->SetLeft(ToolbarBevel1->Left() + 5);
  CopyButton->SetLeft(right(CutButton));
  PasteButton->SetLeft(right(CopyButton));
  Bevel2->SetLeft(right(PasteButton) + 3);
  UndoButton->SetLeft(Bevel2->Left() + 5);
  RedoButton->SetLeft(right(UndoButton));
  // The user-button bevel goes after Redo, or after Undo when Redo is hidden.
  UserButtonBevel->SetLeft((RedoButton->Visible() ? right(RedoButton) : right(UndoButton)) + 3);
  // The bars.
  StatusBar->SetVisible(has(O::reoShowStatusBar));
  FormatBar->SetVisible(has(O::reoShowFormatBar));
  FormatBarBevel->SetVisible(has(O::reoShowFormatBar));
  Toolbar->SetVisible(has(O::reoShowToolBar));
  ToolBarBevel->SetVisible(has(O::reoShowToolBar));
  RulerPanel->SetVisible(has(O::reoShowRuler));
  if (readOnly) {
    Format1->SetVisible(false);
    View1->SetVisible(false);
    NewButton->SetVisible(false);
  }
  // The View menu's check marks mirror the bars' actual visibility after the options have been
  // applied.
  Toolbar1->SetChecked(Toolbar->Visible());
  FormatBar1->SetChecked(FormatBar->Visible());
  StatusBar1->SetChecked(StatusBar->Visible());
  Ruler1->SetChecked(RulerPanel->Visible());
  // The caller's user buttons, lent to the tool bar until the window closes.
  const bool flat = OrigRichEdit->EditorOptions().Contains(O::reoFlatButtons);
  TSpeedButton* user1 = OrigRichEdit->UserSpeedButton1();
  TSpeedButton* user2 = OrigRichEdit->UserSpeedButton2();
  // Records the button's old parent in OldParent1 or OldParent2 for GiveBack, moves the button
  // onto the tool bar, and gives it Undo's top and height.
  auto lend = [&](TSpeedButton* Button, TWinControl*& OldParent, Integer Left) {
    UserButtonBevel->SetVisible(true);
    OldParent = Button->Parent();
    Button->SetParent(Toolbar);
    Button->SetVisible(true);
    if (flat) Button->SetFlat(true);
    Button->SetBounds(Left, UndoButton->Top(), Button->Width(), UndoButton->Height());
  };
  // The first user button goes 32 pixels after Undo's right edge; with Undo at 150 and 23 wide
  // that is 205. The second follows the first, or takes that spot when there is no first.
  if (user1) lend(user1, OldParent1, right(UndoButton) + 32);
  if (user2) lend(user2, OldParent2, user1 ? right(user1) : right(UndoButton) + 32);
  // Raised buttons: taller bars, buttons lower, no bevels.
  if (!flat) {
    Toolbar->SetHeight(Toolbar->Height() + 4);
    FormatBar->SetHeight(FormatBar->Height() + 2);
    // Only the bar's direct child controls are visited.
    auto raise = [](TWinControl* Bar, Integer Down) {
      for (Integer i = 0; i < Bar->ControlCount(); ++i) {
        TControl* c = Bar->Controls(i);
        if (auto* button = DynCast<TSpeedButton>(c)) {
          button->SetTop(button->Top() + Down);
          button->SetMargin(button->Margin() - 1);
          button->SetFlat(false);
        } else if (DynCast<TBevel>(c)) {
          c->SetVisible(false);
        }
      }
    };
    raise(Toolbar, 2);
    raise(FormatBar, 1);
  }
  // Scaling.
  SetWidth(qxScaleByPPI(Width(), ppi));
  SetHeight(qxScaleByPPI(Height(), ppi));
  for (Integer i = 1; i <= 3 && i < StatusBar->Panels()->Count(); ++i) {
    TStatusPanel* panel = StatusBar->Panels()->Items(i);
    panel->SetWidth(qxScaleByPPI(panel->Width(), ppi));
  }
  // The texts, then the caller's last word before the window is laid out.
  ApplyIntlTexts();
  RichEdit1->DoInitDialog(this);
  LayoutWindow();
  // The images come from the strip that FormCreate loaded into ImageList1.
  if (has(O::reoShowMainMenuIcons)) MainMenu1->SetImages(ImageList1);
}

// Sets hints only when hints are on. Otherwise it clears the application hint handler that
// FormShow installed just before, so status panel 0 gets no hints; HintTaken stays set, so
// GiveBack still restores the old handler. Captions are set in both cases.
void TqxRichEditForm::ApplyIntlTexts() {
  const TqxDBRichEditIntl* t = RichEditTexts();
  if (RichEdit1->EditorOptions().Contains(O::reoShowHints)) {
    // An empty localized Redo hint falls back to the built-in English text.
    const String redoHint =
        t->RedoButtonHint().empty() ? String(u"Redo | Reverses the last undo action") : t->RedoButtonHint();
    const std::pair<TControl*, String> controls[] = {
        {FontNameCombo, t->FontNameComboHint()},
        {FontSizeCombo, t->FontSizeComboHint()},
        {NewButton, t->NewButtonHint()},
        {LoadButton1, t->LoadButtonHint()},
        {SaveAsButton, t->SaveAsButtonHint()},
        {PrintButton, t->PrintButtonHint()},
        {PrintPreviewButton, t->PrintPreviewButtonHint()},
        {FindButton, t->FindButtonHint()},
        {SpellButton, t->SpellCheckHint()},
        {CutButton, t->CutButtonHint()},
        {CopyButton, t->CopyButtonHint()},
        {PasteButton, t->PasteButtonHint()},
        {UndoButton, t->UndoButtonHint()},
        {RedoButton, redoHint},
        {BoldButton, t->BoldButtonHint()},
        {ItalicButton, t->ItalicButtonHint()},
        {UnderlineButton, t->UnderlineButtonHint()},
        {ColorButton, t->ColorButtonHint()},
        {LeftButton, t->LeftButtonHint()},
        {CenterButton, t->CenterButtonHint()},
        {RightButton, t->RightButtonHint()},
        {JustifyButton, t->JustifyButtonHint()},
        {BulletButton, t->BulletButtonHint()},
        {NumberingButton, t->NumberingButtonHint()},
        {HighlightButton, t->HighlightButtonHint()},
    };
    for (const auto& [control, hint] : controls) {
      control->SetHint(hint);
      control->SetShowHint(true);
    }
    // The first ten menu items reuse the hints just given to the matching buttons, so this must
    // come after the loop above.
    const std::pair<TMenuItem*, String> items[] = {
        {Load1, LoadButton1->Hint()},     {SaveAs1, SaveAsButton->Hint()},
        {Print1, PrintButton->Hint()},    {PrintPreview1, PrintPreviewButton->Hint()},
        {Undo1, UndoButton->Hint()},      {Cut1, CutButton->Hint()},
        {Copy1, CopyButton->Hint()},      {Paste1, PasteButton->Hint()},
        {Find1, FindButton->Hint()},      {BulletStyle1, BulletButton->Hint()},
        {SaveExit1, t->SaveExitHint()},   {PageSetup1, t->PageSetupHint()},
        {Exit1, t->ExitHint()},           {Clear1, t->ClearHint()},
        {SelectAll1, t->SelectAllHint()}, {FindNext1, t->FindNextHint()},
        {Replace1, t->ReplaceHint()},     {InsertObject1, t->InsertObjectHint()},
        {Spelling1, t->SpellCheckHint()}, {Toolbar1, t->ToolbarHint()},
        {FormatBar1, t->FormatBarHint()}, {StatusBar1, t->ViewStatusBarHint()},
        {Options1, t->OptionsHint()},     {Font1, t->FontHint()},
        {Paragraph1, t->ParagraphHint()}, {Tabs1, t->TabsHint()},
    };
    for (const auto& [item, hint] : items) item->SetHint(hint);
  } else if (Application) {
    Application->OnHint = nullptr;
  }
  // Captions are set as given, even when empty, except Redo, Ruler and Insert, which fall back to
  // defaults when their text is empty.
  const TqxRichEditMenuLabels* m = t->MenuLabels();
  auto orDefault = [](const String& Text, const Char* Default) { return Text.empty() ? String(Default) : Text; };
  const std::pair<TMenuItem*, String> captions[] = {
      {File1, m->FileCaption()},
      {Load1, m->LoadCaption()},
      {SaveAs1, m->SaveAsCaption()},
      {SaveExit1, m->SaveExitCaption()},
      {PrintPreview1, m->PrintPreviewCaption()},
      {Print1, m->PrintCaption()},
      {PageSetup1, m->PageSetupCaption()},
      {Exit1, m->ExitCaption()},
      {Edit1, m->EditCaption()},
      {Undo1, m->UndoCaption()},
      {Redo1, orDefault(m->RedoCaption(), u"&Redo")},
      {Cut1, m->CutCaption()},
      {Copy1, m->CopyCaption()},
      {Paste1, m->PasteCaption()},
      {Clear1, m->ClearCaption()},
      {SelectAll1, m->SelectallCaption()},
      {Find1, m->FindCaption()},
      {FindNext1, m->FindNextCaption()},
      {Replace1, m->ReplaceCaption()},
      {View1, m->ViewCaption()},
      {Toolbar1, m->ToolbarCaption()},
      {FormatBar1, m->FormatBarCaption()},
      {StatusBar1, m->ViewStatusBarCaption()},
      {Ruler1, orDefault(m->RulerCaption(), u"&Ruler")},
      {Options1, m->OptionsCaption()},
      {Insert1, orDefault(m->InsertCaption(), u"&Insert")},
      {InsertObject1, m->InsertObjectCaption()},
      {Format1, m->FormatCaption()},
      {Font1, m->FontCaption()},
      {BulletStyle1, m->BulletStyleCaption()},
      {Paragraph1, m->ParagraphCaption()},
      {Tabs1, m->TabsCaption()},
      {Help1, m->HelpCaption()},
      {Tools1, m->ToolCaption()},
      {Spelling1, m->SpellCheckCaption()},
  };
  for (const auto& [item, caption] : captions) item->SetCaption(caption);
}

void TqxRichEditForm::ShowHint(TObject*) {
  // Writes the application's current hint into panel 0; a status bar with no panels is left alone.
  if (StatusBar && StatusBar->Panels()->Count() > 0 && Application)
    StatusBar->Panels()->Items(0)->SetText(Application->Hint());
}

// ---- Layout ------------------------------------------------------------------------------

void TqxRichEditForm::FormResize(TObject*) { LayoutWindow(); }

// Stops painting while sizes change, runs the two blocks so that a failure in the first still lets
// the edit rectangle be set, always turns painting back on, and reports any failure with one
// message.
void TqxRichEditForm::LayoutWindow() {
  // Before the opener has placed the rich edit and the ruler there is
  // nothing to lay out.
  if (!RichEdit1 || !RulerPanel) return;
  qxrichtext::TRichEditCompanions::SetSkipPaint(*RichEdit1, true);
  bool failed = false;
  const bool printerWidth = RichEdit1->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize;
  try {
    // f is the width of both sizing frames. With a frame of 4 and a window 600 wide, the ruler
    // becomes 592 wide.
    const Integer f = 2 * GetSystemMetrics(SM_CXSIZEFRAME);
    // In printer-width layout the ruler keeps its own width and is not stretched to the window.
    if (!printerWidth) {
      RulerPanel->SetWidth(Width() - f);
      qxrichtext::FitRulerRect(RulerPanel);
    }
    // Panel 0 takes what is left after a scaled 90 pixels and the frames.
    StatusBar->Panels()->Items(0)->SetWidth(Width() - qxScaleByPPI(90, PixelsPerInch()) - f);
    // Each visible bar adds its height plus 2. A 26-pixel format bar, a 30-pixel tool bar and a
    // 30-pixel ruler put the bevel at 60, the ruler at 62 and the text at 92.
    Integer top =
        (FormatBar->Visible() ? FormatBar->Height() + 2 : 0) + (Toolbar->Visible() ? Toolbar->Height() + 2 : 0);
    if (RulerPanel->Visible()) {
      RulerBevel->SetTop(top);
      RulerPanel->SetTop(top + 2);
      top += RulerPanel->Height() + 2;
    }
    // The text gets the client height left below top and above the status bar.
    const Integer height = ClientHeight() - (StatusBar->Visible() ? StatusBar->Height() : 0) - top;
    SetWindowPos(RichEdit1->Handle(), 0, RichEdit1->Left(), top, Width() - f, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The right marker's maximum keeps its centre inside the ruler rectangle.
    if (TqxTrackIcon* marker = RulerPanel->RightDragButton)
      marker->SetMaxValue(RulerPanel->RulerRect.Right - marker->Width() / 2);
    RulerPanel->UpdateDragIcons();
    // The status bar goes directly under the text, at the same width.
    if (StatusBar->Visible())
      StatusBar->SetBounds(StatusBar->Left(), RichEdit1->Top() + height, RichEdit1->Width(), StatusBar->Height());
  } catch (...) {
    failed = true;
  }
  try {
    // Runs after the rich edit has its final size.
    RichEdit1->SetEditRect();
    if (printerWidth) {
      // The text wraps again only when the width really changes.
      RichEdit1->SetWidth(RichEdit1->Width() + 1);
      RichEdit1->SetWidth(RichEdit1->Width() - 1);
    }
  } catch (...) {
    failed = true;
  }
  qxrichtext::TRichEditCompanions::SetSkipPaint(*RichEdit1, false);
  RichEdit1->Invalidate();
  // Both failure paths lead to this single message.
  if (failed) ShowMessage(u"Error in resize");
}

// ---- View menu -----------------------------------------------------------------------------

void TqxRichEditForm::Toolbar1Click(TObject*) {
  // The bar and its bevel toggle together, the check mark follows, and the layout is redone to use
  // or give back the space.
  const bool shown = !Toolbar->Visible();
  Toolbar->SetVisible(shown);
  ToolBarBevel->SetVisible(shown);
  Toolbar1->SetChecked(shown);
  LayoutWindow();
}

void TqxRichEditForm::FormatBar1Click(TObject*) {
  const bool shown = !FormatBar->Visible();
  FormatBar->SetVisible(shown);
  FormatBarBevel->SetVisible(shown);
  FormatBar1->SetChecked(shown);
  LayoutWindow();
}

void TqxRichEditForm::StatusBar1Click(TObject*) {
  // No bevel goes with the status bar; toggling it and relaying moves the text's bottom edge.
  StatusBar->SetVisible(!StatusBar->Visible());
  StatusBar1->SetChecked(StatusBar->Visible());
  LayoutWindow();
}

void TqxRichEditForm::Ruler1Click(TObject*) {
  // Toggling the ruler changes where the text starts, which LayoutWindow works out again.
  RulerPanel->SetVisible(!RulerPanel->Visible());
  Ruler1->SetChecked(RulerPanel->Visible());
  LayoutWindow();
}

// ---- Closing -------------------------------------------------------------------------------

void TqxRichEditForm::FormClose(TObject*, TCloseAction&) { GiveBack(); }

// Restores the hint handler only if FormShow took it, then clears the flag so that a later call
// does not overwrite a newer handler. The hint is restored even when there is no caller rich edit.
void TqxRichEditForm::GiveBack() {
  if (HintTaken && Application) Application->OnHint = OrigOnHint;
  HintTaken = false;
  if (!OrigRichEdit) return;
  // A button is moved back only while it still sits on this tool bar; it is hidden, returned to
  // its old parent, and the stored parent is cleared.
  auto giveBack = [this](TSpeedButton* Button, TWinControl*& OldParent) {
    if (!Button || Button->Parent() != Toolbar) return;
    Button->SetVisible(false);
    Button->SetParent(OldParent);
    OldParent = nullptr;
  };
  giveBack(OrigRichEdit->UserSpeedButton1(), OldParent1);
  giveBack(OrigRichEdit->UserSpeedButton2(), OldParent2);
}

// ---- The colour menu's owner drawing ------------------------------------------------------------

void TqxRichEditForm::WMMeasureItem(TMessage& Message) {
  auto* m = Message.LParamAs<MEASUREITEMSTRUCT>();
  auto* item = m && m->CtlType == ODT_MENU ? reinterpret_cast<TMenuItem*>(m->itemData) : nullptr;
  if (!IsColorItem(PopupMenu1, item) || !FCanvas) {
    InheritedMessage(Message);
    return;
  }
  // Measures on the screen DC with the menu font, as WMDrawItem draws with it.
  HDC dc = GetDC(0);
  FCanvas->SetHandle(dc);
  FCanvas->Font()->SetHandle(MenuFont());
  // Height is text plus 2; width is text plus 45, room for the swatch that WMDrawItem draws 40
  // pixels wide, 3 pixels in.
  m->itemHeight = static_cast<UINT>(FCanvas->TextHeight(item->Caption()) + 2);
  m->itemWidth = static_cast<UINT>(FCanvas->TextWidth(item->Caption()) + 45);
  // The canvas lets go of the DC before it is released, so it never keeps a released handle.
  FCanvas->SetHandle(nullptr);
  ReleaseDC(0, dc);
  // A nonzero result tells Windows the item was measured here.
  Message.Result = TRUE;
}

// Paints one colour item: a background in highlight or button colour, a swatch in the item's Tag
// colour outlined with the pen, and the caption to its right.
void TqxRichEditForm::WMDrawItem(TMessage& Message) {
  auto* d = Message.LParamAs<DRAWITEMSTRUCT>();
  auto* item = d && d->CtlType == ODT_MENU ? reinterpret_cast<TMenuItem*>(d->itemData) : nullptr;
  if (!IsColorItem(PopupMenu1, item) || !FCanvas) {
    InheritedMessage(Message);
    return;
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  FCanvas->SetHandle(d->hDC);
  FCanvas->Font()->SetHandle(MenuFont());
  // Transparent background mode lets the caption sit on the filled background without its own box.
  SetBkMode(d->hDC, TRANSPARENT);
  FCanvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
  FCanvas->Pen()->SetColor(selected ? clBlack : clWindowText);
  FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  FCanvas->Brush()->SetColor(selected ? clHighlight : clBtnFace);
  const TRect r = d->rcItem;
  FCanvas->FillRect(r);
  // For an item rectangle of (0,0,120,20) the swatch is (3,2,43,18) and the text area is
  // (46,0,120,20).
  const TRect swatch{r.Left + 3, r.Top + 2, r.Left + 43, r.Bottom - 2};
  FCanvas->Brush()->SetColor(static_cast<TColor>(item->Tag()));
  FCanvas->Rectangle(swatch);
  // A clear brush keeps the later text drawing from filling behind the caption.
  FCanvas->Brush()->SetStyle(TBrushStyle::bsClear);
  RECT text{swatch.Right + 3, r.Top, r.Right, r.Bottom};
  const String caption = item->Caption();
  DrawTextW(FCanvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // The DC belongs to the draw message, so it is only detached here and not released.
  FCanvas->SetHandle(nullptr);
  Message.Result = TRUE;
}
