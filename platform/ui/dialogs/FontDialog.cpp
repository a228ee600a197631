// The font dialog: a modal form of the layer (FontDialog.layout) over the
// face list of the dialog's device, reading the font in and writing the
// choice back on OK.
#include <algorithm>
#include <optional>

#include "platform/core/ColorIdents.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/dialogs/CommonDialogForms.h"
#include "platform/ui/dialogs/DialogForm.h"

// Names the device and option values for the type information behind the published properties.
IMPLEMENT_ENUM_INFO(TFontDialogDevice, u"fdScreen", u"fdPrinter", u"fdBoth")
IMPLEMENT_ENUM_INFO(TFontDialogOption, u"fdAnsiOnly", u"fdTrueTypeOnly", u"fdEffects", u"fdFixedPitchOnly",
                    u"fdForceFontExist", u"fdNoFaceSel", u"fdNoOEMFonts", u"fdNoSimulations", u"fdNoSizeSel",
                    u"fdNoStyleSel", u"fdNoVectorFonts", u"fdShowHelp", u"fdWysiwyg", u"fdLimitSize",
                    u"fdScalableOnly", u"fdApplyButton")

namespace {

// Shortcut for the platform's translated text of an id.
const Char* PT(TPlatformText t) { return PlatformText(t); }

struct TNamedColor {
  TColor Color;
  TPlatformText Name;
};
// The 16 colours the combo lists, in row order; a row index picks the colour for drawing, for the
// sample and for the font.
const TNamedColor kColors[] = {
    {clBlack, TPlatformText::FontColorBlack},   {clMaroon, TPlatformText::FontColorMaroon},
    {clGreen, TPlatformText::FontColorGreen},   {clOlive, TPlatformText::FontColorOlive},
    {clNavy, TPlatformText::FontColorNavy},     {clPurple, TPlatformText::FontColorPurple},
    {clTeal, TPlatformText::FontColorTeal},     {clGray, TPlatformText::FontColorGray},
    {clSilver, TPlatformText::FontColorSilver}, {clRed, TPlatformText::FontColorRed},
    {clLime, TPlatformText::FontColorLime},     {clYellow, TPlatformText::FontColorYellow},
    {clBlue, TPlatformText::FontColorBlue},     {clFuchsia, TPlatformText::FontColorFuchsia},
    {clAqua, TPlatformText::FontColorAqua},     {clWhite, TPlatformText::FontColorWhite}};

// The style list's rows: index = italic + 2 * bold.
const TPlatformText kStyles[] = {TPlatformText::FontStyleRegular, TPlatformText::FontStyleItalic,
                                 TPlatformText::FontStyleBold, TPlatformText::FontStyleBoldItalic};

// The sizes the list offers; fdLimitSize drops those outside the dialog's bounds, and a typed size
// need not be listed.
const Integer kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The largest size the system's dialog takes.
constexpr Integer kMaxSize = 1638;

// The families the printer prints; none when there is no printer.
std::vector<String> PrinterFaces() {
  // An Exception while asking the printer ends the loop, so the list is empty or holds only the
  // faces read before it.
  std::vector<String> out;
  try {
    TStrings* fonts = Printer()->Fonts();
    for (Integer i = 0; i < fonts->Count(); ++i) out.push_back(fonts->Strings(i));
  } catch (const Exception&) {
  }
  return out;
}

std::vector<String> ScreenFaces() {
  std::vector<String> out;
  TStrings* fonts = Screen->Fonts();
  for (Integer i = 0; i < fonts->Count(); ++i) out.push_back(fonts->Strings(i));
  return out;
}

// Compares ignoring case, so "arial" counts as "Arial".
bool HasFace(const std::vector<String>& faces, const String& face) {
  return std::any_of(faces.begin(), faces.end(), [&](const String& f) { return SameText(f, face); });
}

// A face counts as Chinese when the family it resolves to has "CJK" in its name.
bool IsChineseFace(const String& face) { return ResolveFontFamily(face).find(u"CJK") != String::npos; }

}  // namespace

class TFontForm : public TScriptedDialogForm {
  DECLARE_CLASS(TFontForm, TScriptedDialogForm)
 public:
  explicit TFontForm(TComponent* AOwner) : TScriptedDialogForm(AOwner) {}

  // Bound by name through PublishFontForm when the layout is loaded.
  TLabel* FaceLabel = nullptr;
  TEdit* FaceEdit = nullptr;
  TListBox* FaceList = nullptr;
  TLabel* StyleLabel = nullptr;
  TEdit* StyleEdit = nullptr;
  TListBox* StyleList = nullptr;
  TLabel* SizeLabel = nullptr;
  TEdit* SizeEdit = nullptr;
  TListBox* SizeList = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* HelpButton = nullptr;
  // Shown only with fdEffects.
  TGroupBox* EffectsGroup = nullptr;
  TCheckBox* StrikeOutCheck = nullptr;
  TCheckBox* UnderlineCheck = nullptr;
  TLabel* ColorLabel = nullptr;
  TComboBox* ColorCombo = nullptr;
  TGroupBox* SampleGroup = nullptr;
  TPanel* SamplePanel = nullptr;

  void Setup(TFontDialog* dialog);
  // The font chosen, from the controls, at that size.
  void WriteBack(TFont* font, Integer size);
  // The size OK's check took.
  Integer CheckedSize() const { return size_; }
  // A scripted answer's values (Name, Size, Style from "BIUS", Color);
  // those left out keep what the dialog shows.
  void ApplyScript(const String& script);
  // What the window shows, in the same keys, for the log.
  String Summary();

 protected:
  // Stores the accepted size in size_, which CheckedSize then returns.
  bool CheckValues() override;

 private:
  void FaceEditChange(TObject*);
  void FaceListClick(TObject*);
  void StyleListClick(TObject*);
  void SizeListClick(TObject*);
  void ChoiceChanged(TObject*) { UpdateSample(); }
  void ColorDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State);
  void UpdateSample();
  TFontStyles Styles();
  // Setup's three parts: the texts in the program's language, the lists
  // and edits from the font, the controls' events.
  void SetTexts();
  void FillLists();
  void WireEvents();
  TFontDialog* dialog_ = nullptr;
  // The sorted face list; the list box rows are filled from it in order, so an index in one is
  // valid in the other.
  std::vector<String> faces_;
  // The colour row the font came with: the font keeps its own colour (a
  // system colour such as clWindowText included) unless another is chosen.
  Integer colorAtStart_ = -1;
  // Set while the code itself changes controls, so FaceEditChange and FaceListClick don't echo
  // into each other and the sample isn't redrawn halfway through.
  bool updating_ = false;
  // Starts as the font's size; CheckValues overwrites it with the size it accepted.
  Integer size_ = 0;
};

namespace {

// Publishes the control fields by name for the layout.
void PublishFontForm(TClassInfo& ci) {
  using F = TFontForm;
  TClassBuilder<F> b(ci);
  b.Field(u"FaceLabel", &F::FaceLabel);
  b.Field(u"FaceEdit", &F::FaceEdit);
  b.Field(u"FaceList", &F::FaceList);
  b.Field(u"StyleLabel", &F::StyleLabel);
  b.Field(u"StyleEdit", &F::StyleEdit);
  b.Field(u"StyleList", &F::StyleList);
  b.Field(u"SizeLabel", &F::SizeLabel);
  b.Field(u"SizeEdit", &F::SizeEdit);
  b.Field(u"SizeList", &F::SizeList);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"CancelButton", &F::CancelButton);
  b.Field(u"HelpButton", &F::HelpButton);
  b.Field(u"EffectsGroup", &F::EffectsGroup);
  b.Field(u"StrikeOutCheck", &F::StrikeOutCheck);
  b.Field(u"UnderlineCheck", &F::UnderlineCheck);
  b.Field(u"ColorLabel", &F::ColorLabel);
  b.Field(u"ColorCombo", &F::ColorCombo);
  b.Field(u"SampleGroup", &F::SampleGroup);
  b.Field(u"SamplePanel", &F::SamplePanel);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TFontForm, TScriptedDialogForm, PublishFontForm)

void TFontForm::Setup(TFontDialog* dialog) {
  dialog_ = dialog;
  // Held true through all three parts; the sample is drawn once afterwards.
  updating_ = true;
  SetTexts();
  FillLists();
  WireEvents();
  updating_ = false;
  UpdateSample();
  SetActiveControl(FaceEdit);
}

void TFontForm::SetTexts() {
  const TFontDialogOptions o = dialog_->Options();
  SetCaption(PT(TPlatformText::FontDialogCaption));
  FaceLabel->SetCaption(PT(TPlatformText::FontFaceLabel));
  StyleLabel->SetCaption(PT(TPlatformText::FontStyleLabel));
  SizeLabel->SetCaption(PT(TPlatformText::FontSizeLabel));
  OKButton->SetCaption(PT(TPlatformText::MsgDlgOK));
  CancelButton->SetCaption(PT(TPlatformText::MsgDlgCancel));
  HelpButton->SetCaption(PT(TPlatformText::MsgDlgHelp));
  HelpButton->SetVisible(o.Contains(fdShowHelp));
  EffectsGroup->SetCaption(PT(TPlatformText::FontEffectsGroup));
  StrikeOutCheck->SetCaption(PT(TPlatformText::FontStrikeOut));
  UnderlineCheck->SetCaption(PT(TPlatformText::FontUnderline));
  ColorLabel->SetCaption(PT(TPlatformText::FontColorLabel));
  SampleGroup->SetCaption(PT(TPlatformText::FontSampleGroup));
  // fdEffects alone decides whether the effects group shows.
  EffectsGroup->SetVisible(o.Contains(fdEffects));
}

// The lists and edits, from the dialog's font and options.
void TFontForm::FillLists() {
  const TFontDialogOptions o = dialog_->Options();
  TFontDialog* dialog = dialog_;
  TFont* font = dialog->Font();
  // Already sorted and free of duplicates by FaceNames.
  faces_ = dialog->FaceNames();
  FaceList->Items()->BeginUpdate();
  for (const String& f : faces_) FaceList->Items()->Add(f);
  FaceList->Items()->EndUpdate();
  FaceEdit->SetText(font->Name());
  // Selects the row matching the font's name, ignoring case; with no match the selection is left
  // as it is while the edit still shows the name.
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (SameText(faces_[i], font->Name())) FaceList->SetItemIndex(static_cast<Integer>(i));

  for (TPlatformText s : kStyles) StyleList->Items()->Add(PT(s));
  const TFontStyles fs = font->Style();
  // For example, a bold italic font gives 1 + 2 = 3, the bold italic row.
  const Integer style = (fs.Contains(TFontStyle::fsItalic) ? 1 : 0) + (fs.Contains(TFontStyle::fsBold) ? 2 : 0);
  StyleList->SetItemIndex(style);
  StyleEdit->SetText(PT(kStyles[style]));

  // With fdLimitSize, sizes outside MinFontSize..MaxFontSize are left out, and a bound of 0 or
  // less is no bound; min 10 and max 24 keep 10 through 24.
  const bool limit = o.Contains(fdLimitSize);
  for (Integer s : kSizes) {
    if (limit && dialog->MinFontSize() > 0 && s < dialog->MinFontSize()) continue;
    if (limit && dialog->MaxFontSize() > 0 && s > dialog->MaxFontSize()) continue;
    SizeList->Items()->Add(IntToStr(s));
  }
  // The font's size goes into the edit even when the list lacks it; IndexOf then returns -1 and no
  // row is selected.
  size_ = font->Size();
  SizeEdit->SetText(IntToStr(size_));
  SizeList->SetItemIndex(SizeList->Items()->IndexOf(IntToStr(size_)));

  StrikeOutCheck->SetCheckedProp(fs.Contains(TFontStyle::fsStrikeOut));
  UnderlineCheck->SetCheckedProp(fs.Contains(TFontStyle::fsUnderline));
  for (const TNamedColor& c : kColors) ColorCombo->Items()->Add(PT(c.Name));
  // Compared by RGB, so a system colour matches the row of its current value; if rows share an
  // RGB, the last one wins.
  for (std::size_t i = 0; i < std::size(kColors); ++i)
    if (ColorToRGB(kColors[i].Color) == ColorToRGB(font->Color())) ColorCombo->SetItemIndex(static_cast<Integer>(i));
  // Kept so UpdateSample and WriteBack can tell a row the user picked from the row the font
  // matched at the start.
  colorAtStart_ = ColorCombo->ItemIndex();
}

// Wired after FillLists, so filling the controls fires none of these handlers.
void TFontForm::WireEvents() {
  ColorCombo->OnDrawItem = TDrawItemEvent(this, &TFontForm::ColorDrawItem);
  OKButton->OnClick = TNotifyEvent(this, &TFontForm::OKClick);
  FaceEdit->OnChange = TNotifyEvent(this, &TFontForm::FaceEditChange);
  FaceList->OnClick = TNotifyEvent(this, &TFontForm::FaceListClick);
  StyleList->OnClick = TNotifyEvent(this, &TFontForm::StyleListClick);
  SizeList->OnClick = TNotifyEvent(this, &TFontForm::SizeListClick);
  SizeEdit->OnChange = TNotifyEvent(this, &TFontForm::ChoiceChanged);
  StrikeOutCheck->OnClick = TNotifyEvent(this, &TFontForm::ChoiceChanged);
  UnderlineCheck->OnClick = TNotifyEvent(this, &TFontForm::ChoiceChanged);
  ColorCombo->OnChange = TNotifyEvent(this, &TFontForm::ChoiceChanged);
}

void TFontForm::FaceEditChange(TObject*) {
  if (updating_) return;
  // The first face starting with what was typed follows in the list.
  const String typed = FaceEdit->Text();
  Integer at = -1;
  // Picks the first face in faces_ order whose start matches, ignoring case. With faces Arial,
  // Arial Black, Courier, typing "ar" gives row 0. Empty text or no match clears the selection.
  for (std::size_t i = 0; i < faces_.size() && !typed.empty(); ++i)
    if (SameText(faces_[i].substr(0, typed.size()), typed)) {
      at = static_cast<Integer>(i);
      break;
    }
  // Guarded so that, if moving the selection runs FaceListClick, the typed prefix isn't replaced
  // with the full name.
  updating_ = true;
  FaceList->SetItemIndex(at);
  updating_ = false;
  UpdateSample();
}

void TFontForm::FaceListClick(TObject*) {
  // A click copies the row's name into the edit; updating_ stops FaceEditChange from searching
  // again.
  if (updating_ || FaceList->ItemIndex() < 0) return;
  updating_ = true;
  FaceEdit->SetText(FaceList->Items()->Strings(FaceList->ItemIndex()));
  updating_ = false;
  UpdateSample();
}

void TFontForm::StyleListClick(TObject*) {
  if (StyleList->ItemIndex() >= 0) StyleEdit->SetText(StyleList->Items()->Strings(StyleList->ItemIndex()));
  UpdateSample();
}

void TFontForm::SizeListClick(TObject*) {
  if (SizeList->ItemIndex() >= 0) SizeEdit->SetText(SizeList->Items()->Strings(SizeList->ItemIndex()));
  UpdateSample();
}

TFontStyles TFontForm::Styles() {
  TFontStyles s;
  // No selected row counts as Regular. Bit 1 of the row is italic and bit 2 is bold, so row 2
  // gives bold only.
  const Integer i = std::max<Integer>(StyleList->ItemIndex(), 0);
  if (i & 1) s += TFontStyle::fsItalic;
  if (i & 2) s += TFontStyle::fsBold;
  if (StrikeOutCheck->Checked()) s += TFontStyle::fsStrikeOut;
  if (UnderlineCheck->Checked()) s += TFontStyle::fsUnderline;
  return s;
}

void TFontForm::UpdateSample() {
  // The preview is built only from the controls: an empty face keeps the panel's face, and a size
  // that is not a whole number in 1..kMaxSize keeps the last size.
  if (updating_ || !dialog_) return;
  TFont* f = SamplePanel->Font();
  const String face = FaceEdit->Text();
  if (!face.empty()) f->SetName(face);
  Integer size = 0;
  if (TryStrToInt(Trim(SizeEdit->Text()), size) && size > 0 && size <= kMaxSize) f->SetSize(size);
  f->SetStyle(Styles());
  const Integer c = ColorCombo->ItemIndex();
  // Only a row changed from the starting one gives its colour; otherwise the dialog font's own
  // colour is used, so a system colour survives.
  f->SetColor(c >= 0 && c != colorAtStart_ ? kColors[c].Color : dialog_->Font()->Color());
  // Chinese shows beside the Latin letters when the face draws it, or the
  // program speaks Chinese.
  const bool chinese =
      PlatformLanguage() == TPlatformLanguage::TraditionalChinese || IsChineseFace(face.empty() ? f->Name() : face);
  // The sample text's %s gets the extra characters, or nothing.
  SamplePanel->SetCaption(StringReplace(PT(TPlatformText::FontSampleText), u"%s", chinese ? u" 中文" : u""));
}

void TFontForm::ColorDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* c = ColorCombo->Canvas();
  const bool selected = State.Contains(TOwnerDrawStateItem::odSelected);
  c->Brush()->SetColor(selected ? clHighlight : clWindow);
  c->FillRect(Rect);
  // Outside the colour rows only the background is drawn.
  if (Index < 0 || Index >= static_cast<Integer>(std::size(kColors))) return;
  // The swatch is 22 pixels wide with a 2-pixel margin; a row starting at x 0 gets the swatch at
  // 2..24 and its name at 28.
  const TRect swatch{Rect.Left + 2, Rect.Top + 2, Rect.Left + 24, Rect.Bottom - 2};
  c->Brush()->SetColor(kColors[Index].Color);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(swatch);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->SetColor(selected ? clHighlightText : clWindowText);
  // Centred vertically using the height of "Ag".
  c->TextOut(swatch.Right + 4, Rect.Top + (Rect.Height() - c->TextHeight(u"Ag")) / 2, PT(kColors[Index].Name));
}

// The face (with fdForceFontExist) and the size; a refused one keeps the
// dialog up with the focus on it.
bool TFontForm::CheckValues() {
  const TFontDialogOptions o = dialog_->Options();
  const String face = Trim(FaceEdit->Text());
  // Checked only with fdForceFontExist, against faces_ and ignoring case; Refuse shows the text
  // and sends the focus to the control.
  if (o.Contains(fdForceFontExist) && !HasFace(faces_, face)) return Refuse(PT(TPlatformText::FontNotInList), FaceEdit);
  Integer size = 0;
  try {
    // Text that is not a whole number, such as "12.5" or an empty edit, raises EConvertError.
    size = StrToInt(Trim(SizeEdit->Text()));
  } catch (EConvertError& e) {
    // The conversion's own message, in the standard error box.
    Application->ShowException(&e);
    if (SizeEdit->CanFocus()) SizeEdit->SetFocus();
    SizeEdit->SelectAll();
    return false;
  }
  // The bounds are 1..kMaxSize unless fdLimitSize supplies positive bounds; min 8 with max 0 gives
  // 8..1638.
  Integer low = 1, high = kMaxSize;
  if (o.Contains(fdLimitSize)) {
    if (dialog_->MinFontSize() > 0) low = dialog_->MinFontSize();
    if (dialog_->MaxFontSize() > 0) high = dialog_->MaxFontSize();
  }
  // Without the replace-all flag, each StringReplace fills only the first remaining %d: first with
  // low, then with high.
  if (size < low || size > high)
    return Refuse(StringReplace(StringReplace(PT(TPlatformText::FontSizeRange), u"%d", IntToStr(low), {}), u"%d",
                                IntToStr(high), {}),
                  SizeEdit);
  size_ = size;
  return true;
}

void TFontForm::WriteBack(TFont* font, Integer size) {
  // The face takes its spelling from faces_ when it matches ignoring case, so "arial" becomes
  // "Arial".
  String face = Trim(FaceEdit->Text());
  for (const String& f : faces_)
    if (SameText(f, face)) face = f;
  // An empty face, or the font's own name, leaves the face, charset and pitch unchanged.
  const bool newFace = !face.empty() && !SameText(face, font->Name());
  TFontStyles style = Styles();
  if (!dialog_->Options().Contains(fdEffects)) {
    // Without the effects the font keeps its own underline and strike-out.
    style -= TFontStyles{TFontStyle::fsUnderline, TFontStyle::fsStrikeOut};
    for (TFontStyle s : {TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
      if (font->Style().Contains(s)) style += s;
  }
  // A new face also gets its charset from IsChineseFace and a default pitch.
  if (newFace) {
    font->SetName(face);
    font->SetCharset(IsChineseFace(face) ? CHINESEBIG5_CHARSET : ANSI_CHARSET);
    font->SetPitch(TFontPitch::fpDefault);
  }
  // The size is always written, whether or not it changed.
  font->SetSize(size);
  font->SetStyle(style);
  const Integer color = ColorCombo->ItemIndex();
  // The colour changes only with fdEffects and a row other than the starting one; otherwise the
  // font keeps its colour.
  if (dialog_->Options().Contains(fdEffects) && color >= 0 && color != colorAtStart_)
    font->SetColor(kColors[color].Color);
}

void TFontForm::ApplyScript(const String& script) {
  // Keys are compared ignoring case. Style letters may come in any order: Style=BU gives row 2,
  // underline on and strike-out off.
  for (const auto& [key, value] : ui::ParseDialogScript(script)) {
    if (SameText(key, u"Name")) {
      FaceEdit->SetText(value);
    } else if (SameText(key, u"Size")) {
      SizeEdit->SetText(value);
    } else if (SameText(key, u"Style")) {
      auto has = [&style = value](Char c) { return style.find(c) != String::npos; };
      StyleList->SetItemIndex((has(u'I') ? 1 : 0) + (has(u'B') ? 2 : 0));
      UnderlineCheck->SetCheckedProp(has(u'U'));
      StrikeOutCheck->SetCheckedProp(has(u'S'));
    } else if (SameText(key, u"Color")) {
      // A colour that is not among the 16 clears the combo (-1), so the sample and WriteBack keep
      // the font's own colour.
      const TColor c = StringToColor(value);
      Integer at = -1;
      for (std::size_t i = 0; i < std::size(kColors); ++i)
        if (ColorToRGB(kColors[i].Color) == ColorToRGB(c)) at = static_cast<Integer>(i);
      ColorCombo->SetItemIndex(at);
    }
  }
  UpdateSample();
}

String TFontForm::Summary() {
  // WriteBack runs on a copy of the dialog's font, so the summary shows what OK would give without
  // changing the font.
  TFreePtr<TFont> shown(new TFont);
  shown->Assign(dialog_->Font());
  // The size as typed, whole number or not; the rest as OK would take it.
  const String size = Trim(SizeEdit->Text());
  Integer points = 0;
  // A size that isn't a positive whole number falls back to the font's size for the copy, while
  // the log keeps the text as typed.
  WriteBack(shown.get(), TryStrToInt(size, points) && points > 0 ? points : shown->Size());
  String styles;
  const TFontStyles s = shown->Style();
  for (const auto& [style, letter] : {std::pair{TFontStyle::fsBold, u'B'}, std::pair{TFontStyle::fsItalic, u'I'},
                                      std::pair{TFontStyle::fsUnderline, u'U'},
                                      std::pair{TFontStyle::fsStrikeOut, u'S'}})
    if (s.Contains(style)) styles += letter;
  // For example: Name=Arial;Size=12;Style=BI;Color=clRed, with the style letters always in the
  // order B, I, U, S.
  return u"Name=" + Trim(FaceEdit->Text()) + u";Size=" + size + u";Style=" + styles + u";Color=" +
         ColorToString(shown->Color());
}

// ---- The component ---------------------------------------------------------------

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner) { font_ = new TFont; }

// font_ belongs to the dialog; SetFont copies into it rather than taking the caller's font.
TFontDialog::~TFontDialog() { delete font_; }

void TFontDialog::SetFont(TFont* V) { font_->Assign(V); }

// With fdWysiwyg, only the screen faces the printer also has. Otherwise fdScreen gives screen
// faces, fdPrinter gives printer faces, and fdBoth gives both without doubles.
std::vector<String> TFontDialog::FaceNames() const {
  std::vector<String> screen = ScreenFaces();
  std::vector<String> printer = PrinterFaces();
  std::vector<String> faces;
  if (options_.Contains(fdWysiwyg)) {
    for (const String& f : screen)
      if (HasFace(printer, f)) faces.push_back(f);
  } else {
    if (device_ != fdPrinter) faces = screen;
    if (device_ != fdScreen)
      for (const String& f : printer)
        if (!HasFace(faces, f)) faces.push_back(f);
  }
  // Sorted with dupIgnore, so the list comes back ordered with repeated names dropped.
  TStringList sorted;
  sorted.SetDuplicates(TDuplicates::dupIgnore);
  sorted.SetSorted(true);
  for (const String& f : faces) sorted.Add(f);
  std::vector<String> out;
  for (Integer i = 0; i < sorted.Count(); ++i) out.push_back(sorted.Strings(i));
  return out;
}

// Modal: the form is created, run and freed within the call. Returns true only when the result is
// mrOk.
bool TFontDialog::Execute() {
  RegisterCommonDialogClasses();
  ui::TDialogRecord rec(u"FontDialog", PT(TPlatformText::FontDialogCaption), font_->Name());
  Integer result = 0;
  String script;
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, script);
  // Owned by Application and freed by TFreePtr when Execute returns.
  TFreePtr<TFontForm> form(Create<TFontForm>(Application));
  form->Setup(this);
  // The script is applied after Setup, so keys it omits keep the values read from the font.
  if (rec.Scripted) form->ApplyScript(script);
  if (OnShow) OnShow(this);
  const TModalResult r = form->Run(ui::DialogAnswer(rec.Scripted, result));
  const bool ok = r == mrOk;
  rec.Result = ok ? mrOk : mrCancel;
  // The summary is taken from the controls whether or not OK was pressed, and before the font is
  // changed.
  rec.Value = form->Summary();
  // Uses the size CheckValues accepted, not the edit's text again.
  if (ok) form->WriteBack(font_, form->CheckedSize());
  ui::LogDialog(rec);
  if (OnClose) OnClose(this);
  return ok;
}

namespace {

// Publishes the device, options, size bounds and events by name.
void PublishFontDialog(TClassInfo& ci) {
  TClassBuilder<TFontDialog> b(ci);
  b.Property(u"Device", &TFontDialog::Device, &TFontDialog::SetDevice);
  b.Property(u"Options", &TFontDialog::Options, &TFontDialog::SetOptions);
  b.Property(u"MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize);
  b.Property(u"MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize);
  b.Event(u"OnShow", &TFontDialog::OnShow);
  b.Event(u"OnClose", &TFontDialog::OnClose);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TFontDialog, TCommonDialog, PublishFontDialog)

void RegisterFontDialogForm() { RegisterClass(TFontForm::StaticClass()); }

// The body runs only on the first call; both dialogs' Execute call it before creating a form.
void RegisterCommonDialogClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  // The layouts are registered before the form classes that load them.
  ui::RegisterDialogLayouts();
  RegisterClasses({TFindDialog::StaticClass(), TReplaceDialog::StaticClass(), TFontDialog::StaticClass()});
  RegisterFindDialogForms();
  RegisterFontDialogForm();
}
