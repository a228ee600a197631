// The page-setup dialog: a form of the layer with the paper, orientation,
// margins and a picture of the page, its hook, scripted answers and the
// dialog log.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/dialogs/DialogForm.h"

namespace {

const Char* PT(TPlatformText t) { return PlatformText(t); }

// What the dialog edits: lengths in the record's unit.
struct TPageChoice {
  short Paper = DMPAPER_A4;
  Integer PaperWidth = 2100, PaperHeight = 2970;  // 0.1 mm, portrait
  bool Landscape = false;
  RECT Margins{};
  bool Inches = false;  // thousandths of an inch, else hundredths of a millimetre
};

// A length of 0.1 mm in the choice's unit.
Integer InUnit(Integer tenthsMm, bool inches) {
  // Example: A4's 2100 tenths of a millimetre become lround(2100 * 1000 / 254.0) = 8268
  // thousandths of an inch, or 2100 * 10 = 21000 hundredths of a millimetre.
  return inches ? static_cast<Integer>(std::lround(tenthsMm * 1000 / 254.0)) : tenthsMm * 10;
}

// The paper as the page is turned, in the unit.
TPoint PaperInUnit(const TPageChoice& c) {
  const Integer w = InUnit(c.PaperWidth, c.Inches), h = InUnit(c.PaperHeight, c.Inches);
  // Landscape swaps the sides, so A4 in millimetres gives {29700, 21000} instead of {21000,
  // 29700}; this turned size is what the record's ptPaperSize receives on OK.
  return c.Landscape ? TPoint{h, w} : TPoint{w, h};
}

// Paper and orientation of a device mode block, when it names them.
void ReadChoice(HGLOBAL mode, TPageChoice& c) {
  // A block smaller than the record is ignored so that no field is read past its end, and c keeps
  // what it had.
  if (!mode || GlobalSize(mode) < sizeof(DEVMODEW)) return;
  const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(mode));
  if (!dm) return;
  // Only fields the block marks in dmFields are taken; a paper code FindPaperSize does not know
  // leaves the earlier paper in place.
  if (dm->dmFields & DM_PAPERSIZE) {
    if (const TPaperSize* p = FindPaperSize(dm->dmPaperSize)) {
      c.Paper = p->Code;
      c.PaperWidth = p->Width;
      c.PaperHeight = p->Height;
    }
  }
  if (dm->dmFields & DM_ORIENTATION) c.Landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
  GlobalUnlock(mode);
}

// Writes paper and orientation into a device mode block made at least
// record-sized; false when it cannot be.
bool WriteChoice(HGLOBAL& mode, const TPageChoice& c) {
  // GMEM_ZEROINIT makes the added bytes zero, so fields nobody wrote read as zero.
  if (GlobalSize(mode) < sizeof(DEVMODEW)) {
    HGLOBAL grown = GlobalReAlloc(mode, sizeof(DEVMODEW), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return false;
    mode = grown;
  }
  auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
  if (!dm) return false;
  // dmSize is set and the new fields are or-ed into dmFields, so flags the block already carried
  // stay set.
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PAPERWIDTH | DM_PAPERLENGTH;
  dm->dmPaperSize = c.Paper;
  // The block always gets the portrait size in 0.1 mm; orientation travels separately in
  // dmOrientation.
  dm->dmPaperWidth = static_cast<short>(c.PaperWidth);
  dm->dmPaperLength = static_cast<short>(c.PaperHeight);
  dm->dmOrientation = c.Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  GlobalUnlock(mode);
  return true;
}

// A copy of a block in new movable memory (0 when it cannot be made).
HGLOBAL CopyBlock(HGLOBAL from) {
  const std::size_t size = GlobalSize(from);
  // The copy is made at least record-sized with GHND (movable and zeroed), so WriteChoice can fill
  // it without growing it; bytes past the source's size stay zero.
  HGLOBAL to = GlobalAlloc(GHND, std::max(size, sizeof(DEVMODEW)));
  if (!to) return 0;
  // A source of size 0 is not locked and nothing is copied, leaving the zeroed block.
  const void* src = size ? GlobalLock(from) : nullptr;
  void* dst = GlobalLock(to);
  if (src && dst) std::memcpy(dst, src, size);
  if (src) GlobalUnlock(from);
  GlobalUnlock(to);
  return to;
}

}  // namespace

class TPageSetupForm : public TScriptedDialogForm {
  DECLARE_CLASS(TPageSetupForm, TScriptedDialogForm)
 public:
  explicit TPageSetupForm(TComponent* AOwner) : TScriptedDialogForm(AOwner) {}

  void Fill(const TPageChoice& c, DWORD flags);
  void ApplyScript(const String& script);
  String Summary();
  // The choice as the window holds it (after OK's check).
  TPageChoice Choice() const { return choice_; }

  TGroupBox* PaperGroup = nullptr;
  TLabel* SizeLabel = nullptr;
  TComboBox* PaperCombo = nullptr;
  TGroupBox* OrientationGroup = nullptr;
  TRadioButton* PortraitRadio = nullptr;
  TRadioButton* LandscapeRadio = nullptr;
  TGroupBox* MarginsGroup = nullptr;
  TLabel* LeftLabel = nullptr;
  TEdit* LeftEdit = nullptr;
  TLabel* RightLabel = nullptr;
  TEdit* RightEdit = nullptr;
  TLabel* TopLabel = nullptr;
  TEdit* TopEdit = nullptr;
  TLabel* BottomLabel = nullptr;
  TEdit* BottomEdit = nullptr;
  TImage* PagePicture = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

 protected:
 private:
  // Reads the controls into choice_; refuses margins that are not numbers
  // or leave no room on the paper.
  bool CheckValues() override;
  // The handler for every control's change: it rereads paper, orientation and margins into choice_
  // and redraws the picture.
  void ChoiceChanged(TObject* Sender);
  // The edits' margins in the unit; false for one that is not a number.
  bool ReadMargins(RECT& m, TEdit*& wrong) const;
  void DrawPage();
  String MarginText(Integer v) const;
  // The state shared by Fill, ChoiceChanged, CheckValues, DrawPage and Summary; it starts as the
  // caller's choice and then follows the controls.
  TPageChoice choice_;
};

namespace {

// Publishes each control field under its own name in the class information that
// IMPLEMENT_CLASS_WITH below ties to the form.
void PublishPageSetupForm(TClassInfo& ci) {
  using F = TPageSetupForm;
  TClassBuilder<F> b(ci);
  b.Field(u"PaperGroup", &F::PaperGroup);
  b.Field(u"SizeLabel", &F::SizeLabel);
  b.Field(u"PaperCombo", &F::PaperCombo);
  b.Field(u"OrientationGroup", &F::OrientationGroup);
  b.Field(u"PortraitRadio", &F::PortraitRadio);
  b.Field(u"LandscapeRadio", &F::LandscapeRadio);
  b.Field(u"MarginsGroup", &F::MarginsGroup);
  b.Field(u"LeftLabel", &F::LeftLabel);
  b.Field(u"LeftEdit", &F::LeftEdit);
  b.Field(u"RightLabel", &F::RightLabel);
  b.Field(u"RightEdit", &F::RightEdit);
  b.Field(u"TopLabel", &F::TopLabel);
  b.Field(u"TopEdit", &F::TopEdit);
  b.Field(u"BottomLabel", &F::BottomLabel);
  b.Field(u"BottomEdit", &F::BottomEdit);
  b.Field(u"PagePicture", &F::PagePicture);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"CancelButton", &F::CancelButton);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TPageSetupForm, TScriptedDialogForm, PublishPageSetupForm)

// ---- The form ----

String TPageSetupForm::MarginText(Integer v) const {
  // Inches with three decimals at most, millimetres with two.
  return FloatToStr(choice_.Inches ? v / 1000.0 : v / 100.0);
}

// Runs once, before ApplyScript and the form's run: it copies c into choice_, sets every caption,
// selects paper and orientation, writes the margins and only then attaches the change handlers, so
// its own SetText calls do not run ChoiceChanged.
void TPageSetupForm::Fill(const TPageChoice& c, DWORD flags) {
  choice_ = c;
  SetCaption(PT(TPlatformText::PageSetupCaption));
  PaperGroup->SetCaption(PT(TPlatformText::PageSetupPaper));
  SizeLabel->SetCaption(PT(TPlatformText::PageSetupSize));
  OrientationGroup->SetCaption(PT(TPlatformText::PageSetupOrientation));
  PortraitRadio->SetCaption(PT(TPlatformText::PageSetupPortrait));
  LandscapeRadio->SetCaption(PT(TPlatformText::PageSetupLandscape));
  // The margin group's caption names the unit, matching the numbers MarginText writes.
  MarginsGroup->SetCaption(
      PT(c.Inches ? TPlatformText::PageSetupMarginsInches : TPlatformText::PageSetupMarginsMillimeters));
  LeftLabel->SetCaption(PT(TPlatformText::PageSetupLeft));
  RightLabel->SetCaption(PT(TPlatformText::PageSetupRight));
  TopLabel->SetCaption(PT(TPlatformText::PageSetupTop));
  BottomLabel->SetCaption(PT(TPlatformText::PageSetupBottom));
  OKButton->SetCaption(PT(TPlatformText::MsgDlgOK));
  CancelButton->SetCaption(PT(TPlatformText::MsgDlgCancel));

  // index stays -1 when c.Paper is not in PaperSizes(), leaving the combo with no selection;
  // ChoiceChanged then keeps choice_'s paper.
  Integer index = -1;
  // Items are added in PaperSizes() order, so combo item i is PaperSizes()[i], which ChoiceChanged
  // and ApplyScript rely on.
  for (const TPaperSize& p : PaperSizes()) {
    PaperCombo->Items()->Add(p.Name);
    if (p.Code == c.Paper) index = PaperCombo->Items()->Count() - 1;
  }
  PaperCombo->SetItemIndex(index);
  (c.Landscape ? LandscapeRadio : PortraitRadio)->SetCheckedProp(true);
  LeftEdit->SetText(MarginText(c.Margins.Left));
  TopEdit->SetText(MarginText(c.Margins.Top));
  RightEdit->SetText(MarginText(c.Margins.Right));
  BottomEdit->SetText(MarginText(c.Margins.Bottom));

  // Each PSD_DISABLE flag greys its controls, but their values are still read and returned.
  PaperCombo->SetEnabled(!(flags & PSD_DISABLEPAPER));
  SizeLabel->SetEnabled(!(flags & PSD_DISABLEPAPER));
  PortraitRadio->SetEnabled(!(flags & PSD_DISABLEORIENTATION));
  LandscapeRadio->SetEnabled(!(flags & PSD_DISABLEORIENTATION));
  for (TEdit* e : {LeftEdit, TopEdit, RightEdit, BottomEdit}) {
    e->SetEnabled(!(flags & PSD_DISABLEMARGINS));
    e->OnChange = TNotifyEvent(this, &TPageSetupForm::ChoiceChanged);
  }
  PaperCombo->OnChange = TNotifyEvent(this, &TPageSetupForm::ChoiceChanged);
  PortraitRadio->OnClick = TNotifyEvent(this, &TPageSetupForm::ChoiceChanged);
  LandscapeRadio->OnClick = TNotifyEvent(this, &TPageSetupForm::ChoiceChanged);
  OKButton->OnClick = TNotifyEvent(this, &TPageSetupForm::OKClick);
  // The first picture is drawn here because no handler has fired yet.
  DrawPage();
}

bool TPageSetupForm::ReadMargins(RECT& m, TEdit*& wrong) const {
  // Edits hold the unit's own decimals: in millimetres "25.4" becomes lround(25.4 * 100) = 2540,
  // in inches "1" becomes 1000.
  const double scale = choice_.Inches ? 1000.0 : 100.0;
  struct TSide {
    TEdit* Edit;
    LONG* Value;
  } sides[] = {{LeftEdit, &m.Left}, {TopEdit, &m.Top}, {RightEdit, &m.Right}, {BottomEdit, &m.Bottom}};
  for (const TSide& s : sides) {
    double v = 0;
    // Blank text, a negative number or one above 1e7 in the unit stops at that edit, in the order
    // left, top, right, bottom; m then holds only the sides read before it.
    if (!TryStrToFloat(Trim(s.Edit->Text()), v) || v < 0 || v * scale > 1e7) {
      wrong = s.Edit;
      return false;
    }
    *s.Value = static_cast<LONG>(std::lround(v * scale));
  }
  return true;
}

void TPageSetupForm::ChoiceChanged(TObject*) {
  // A combo with no selection keeps the paper choice_ already has.
  const Integer index = PaperCombo->ItemIndex();
  if (index >= 0 && index < static_cast<Integer>(PaperSizes().size())) {
    const TPaperSize& p = PaperSizes()[static_cast<std::size_t>(index)];
    choice_.Paper = p.Code;
    choice_.PaperWidth = p.Width;
    choice_.PaperHeight = p.Height;
  }
  choice_.Landscape = LandscapeRadio->Checked();
  RECT m{};
  TEdit* wrong = nullptr;
  // Margins are taken only when all four edits read, so while one is half typed the picture keeps
  // the last good margins.
  if (ReadMargins(m, wrong)) choice_.Margins = m;
  DrawPage();
}

bool TPageSetupForm::CheckValues() {
  // Refreshes choice_ first so the paper size and orientation checked are the ones on screen.
  ChoiceChanged(this);
  RECT m{};
  TEdit* wrong = nullptr;
  // Margins are read again to learn which edit is wrong; when all read, a pair that meets or
  // exceeds the turned paper is blamed on the left or top edit. Example: A4 portrait in
  // millimetres is 21000 wide, so left 11000 with right 10000 is refused.
  if (ReadMargins(m, wrong)) {
    const TPoint paper = PaperInUnit(choice_);
    if (m.Left + m.Right >= paper.X) wrong = LeftEdit;
    else if (m.Top + m.Bottom >= paper.Y) wrong = TopEdit;
  }
  // wrong still null means every check passed.
  return wrong ? Refuse(PT(TPlatformText::PageSetupMarginError), wrong) : true;
}

void TPageSetupForm::ApplyScript(const String& script) {
  // Keys match without case and unknown ones are ignored; they are the keys Summary writes, so a
  // logged value can be given back as a script.
  for (const auto& [key, value] : ui::ParseDialogScript(script)) {
    if (SameText(key, u"Paper")) {
      // Paper is a paper code; an unknown or non-numeric code clears the combo selection,
      // otherwise the item index is the found entry's position in PaperSizes().
      const TPaperSize* p = FindPaperSize(static_cast<short>(StrToIntDef(value, 0)));
      PaperCombo->SetItemIndex(p ? static_cast<Integer>(p - PaperSizes().data()) : -1);
    } else if (SameText(key, u"Orientation")) {
      (value == u"2" ? LandscapeRadio : PortraitRadio)->SetCheckedProp(true);
    } else if (SameText(key, u"Left")) LeftEdit->SetText(value);
    else if (SameText(key, u"Top")) TopEdit->SetText(value);
    else if (SameText(key, u"Right")) RightEdit->SetText(value);
    else if (SameText(key, u"Bottom")) BottomEdit->SetText(value);
  }
  // Runs once after all keys so choice_ and the picture reflect the scripted values together.
  ChoiceChanged(this);
}

String TPageSetupForm::Summary() {
  // Paper and orientation come from choice_; margins are the edits' trimmed text in the unit, not
  // converted.
  return u"Paper=" + IntToStr(choice_.Paper) + u";Orientation=" + (choice_.Landscape ? u"2" : u"1") + u";Left=" +
         Trim(LeftEdit->Text()) + u";Top=" + Trim(TopEdit->Text()) + u";Right=" + Trim(RightEdit->Text()) +
         u";Bottom=" + Trim(BottomEdit->Text());
}

// The page as a white sheet with a shadow, in proportion, the margins as a
// dotted frame and grey lines standing for the text between them.
void TPageSetupForm::DrawPage() {
  // The bitmap is resized to the control and its background cleared first, so a paper with no size
  // leaves just the blank face.
  const Integer w = PagePicture->Width(), h = PagePicture->Height();
  TBitmap* bmp = PagePicture->Picture()->Bitmap();
  bmp->SetSize(w, h);
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetColor(clBtnFace);
  cv->FillRect(TRect{0, 0, w, h});
  const TPoint paper = PaperInUnit(choice_);
  if (paper.X <= 0 || paper.Y <= 0) return;
  // The scale fits the turned paper into the picture less 8 pixels on each side. Example: a 200 by
  // 200 picture and A4 portrait in millimetres (21000 by 29700) give min(184/21000, 184/29700),
  // about 0.0062, a page of about 130 by 184 pixels at left 35, top 8.
  const double scale = std::min((w - 16) / static_cast<double>(paper.X), (h - 16) / static_cast<double>(paper.Y));
  // Each side is at least 4 pixels so a tiny scale still shows a page.
  const Integer pw = std::max<Integer>(static_cast<Integer>(paper.X * scale), 4);
  const Integer ph = std::max<Integer>(static_cast<Integer>(paper.Y * scale), 4);
  const TRect page{(w - pw) / 2, (h - ph) / 2, (w - pw) / 2 + pw, (h - ph) / 2 + ph};
  cv->Brush()->SetColor(clGray);
  // The grey shadow is drawn first, 3 pixels down and right, so the white page drawn next covers
  // all but its offset edge.
  cv->FillRect(TRect{page.Left + 3, page.Top + 3, page.Right + 3, page.Bottom + 3});
  cv->Brush()->SetColor(clWhite);
  cv->Pen()->SetColor(clBlack);
  cv->Pen()->SetStyle(TPenStyle::psSolid);
  cv->Rectangle(page);
  // Margins use the paper's scale, since both are in the choice's unit.
  auto at = [scale](LONG v) { return static_cast<Integer>(v * scale); };
  const RECT& m = choice_.Margins;
  const TRect text{page.Left + at(m.Left), page.Top + at(m.Top), page.Right - at(m.Right), page.Bottom - at(m.Bottom)};
  // Margins that meet or cross leave no text area, and then only the page is drawn.
  if (text.Right > text.Left && text.Bottom > text.Top) {
    cv->Pen()->SetColor(clSilver);
    // Grey lines every 4 pixels, kept 1 pixel inside the frame on each side.
    for (Integer y = text.Top + 2; y + 1 < text.Bottom; y += 4) {
      cv->MoveTo(text.Left + 1, y);
      cv->LineTo(text.Right - 1, y);
    }
    cv->Pen()->SetColor(clGray);
    cv->Pen()->SetStyle(TPenStyle::psDot);
    cv->Brush()->SetStyle(TBrushStyle::bsClear);
    cv->Rectangle(text);
    // Brush and pen styles are put back so the next drawing starts with solid fills and lines.
    cv->Brush()->SetStyle(TBrushStyle::bsSolid);
    cv->Pen()->SetStyle(TPenStyle::psSolid);
  }
  // Makes the picture repaint the changed bitmap.
  PagePicture->Invalidate();
}

// ---- The call ----

BOOL PageSetupDlgW(LPPAGESETUPDLGW Record) {
  // A record of another size is refused before any field is read.
  if (!Record || Record->lStructSize != sizeof(PAGESETUPDLGW)) return FALSE;
  PAGESETUPDLGW& r = *Record;
  TPrinter* printer = Printer();
  // With no printer there is no device mode to start from, so the call fails after a message.
  if (printer->Printers()->Count() == 0) {
    MessageDlg(u"There is no default printer currently selected", mtError, {mbOK}, 0);
    return FALSE;
  }
  // The device: the names given when they name an output, else the
  // printer's.
  String device, driver, port;
  THandle printerMode = 0;
  // printerMode is the current printer's device mode block; it seeds the choice and, when the
  // record has none, is copied for the result.
  printer->GetPrinter(device, driver, port, printerMode);
  String givenDriver, givenDevice, givenPort;
  // Given names are used only when their device is in the printer list; the driver stays the
  // current printer's.
  if (ReadDevNames(r.hDevNames, givenDriver, givenDevice, givenPort) &&
      printer->Printers()->IndexOf(givenDevice) >= 0) {
    device = givenDevice;
    port = givenPort;
  }

  TPageChoice choice;
  // The unit follows PSD_INTHOUSANDTHSOFINCHES alone; without it lengths are hundredths of a
  // millimetre.
  choice.Inches = (r.Flags & PSD_INTHOUSANDTHSOFINCHES) != 0;
  // The printer's mode first, then the record's, so what the record names wins and what it leaves
  // out comes from the printer.
  ReadChoice(printerMode, choice);
  ReadChoice(r.hDevMode, choice);
  if (r.Flags & PSD_MARGINS) {
    choice.Margins = r.rtMargin;
  } else {
    // Without PSD_MARGINS each margin is one inch: 1000 thousandths or 2540 hundredths of a
    // millimetre.
    const LONG inch = choice.Inches ? 1000 : 2540;
    choice.Margins = RECT{inch, inch, inch, inch};
  }

  ui::RegisterDialogLayouts();
  RegisterClass(TPageSetupForm::StaticClass());
  ui::TDialogRecord rec(u"PageSetupDlg", PT(TPlatformText::PageSetupCaption), String());
  Integer result = 0;
  String script;
  // A waiting scripted answer supplies the result and the control values in place of a person.
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, script);
  TFreePtr<TPageSetupForm> form(Create<TPageSetupForm>(Application));
  // Fill comes before ApplyScript so scripted values override the caller's.
  form->Fill(choice, r.Flags);
  if (rec.Scripted) form->ApplyScript(script);
  // Centred on the owner (else the screen) before the hook may move it.
  form->HandleNeeded();
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (r.hwndOwner && IsWindow(r.hwndOwner)) {
    GetWindowRect(r.hwndOwner, &area);
    // GWLP_HWNDPARENT makes the caller's window the form's owner.
    SetWindowLongPtrW(form->Handle(), GWLP_HWNDPARENT, static_cast<LONG_PTR>(r.hwndOwner));
  }
  // Centred in area, which is the owner's rectangle or else the whole screen.
  form->SetBounds(area.Left + (area.Width() - form->Width()) / 2, area.Top + (area.Height() - form->Height()) / 2,
                  form->Width(), form->Height());
  // The hook gets WM_INITDIALOG with the record itself as lParam, after centring, so it can read
  // the record or move the window.
  if ((r.Flags & PSD_ENABLEPAGESETUPHOOK) && r.lpfnPageSetupHook)
    r.lpfnPageSetupHook(form->Handle(), WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(Record));
  const TModalResult answer = form->Run(ui::DialogAnswer(rec.Scripted, result));
  rec.Result = answer;
  rec.Value = form->Summary();
  // Every run is logged with Summary's values, whatever the answer.
  ui::LogDialog(rec);
  if (answer != mrOk) return FALSE;

  // OK: the blocks first (nothing of the record changes when one cannot be
  // made), then the record.
  const TPageChoice chosen = form->Choice();
  // The record's own block is written (grown if needed); otherwise a copy of the printer's block
  // is made, owned by this call until it is stored in the record.
  HGLOBAL mode = r.hDevMode ? r.hDevMode : CopyBlock(printerMode);
  if (!mode || !WriteChoice(mode, chosen)) {
    // Only a block this call made is freed; the record's own stays with it.
    if (mode && mode != r.hDevMode) GlobalFree(mode);
    return FALSE;
  }
  HGLOBAL names = MakeDevNames(driver, device, port);
  if (!names) {
    if (mode != r.hDevMode) GlobalFree(mode);
    return FALSE;
  }
  // The old names block is freed only once the new one exists.
  if (r.hDevNames) GlobalFree(r.hDevNames);
  r.hDevNames = names;
  r.hDevMode = mode;
  r.rtMargin = chosen.Margins;
  // ptPaperSize is the turned paper in the same unit as the margins.
  r.ptPaperSize = PaperInUnit(chosen);
  // Without the inches flag the unit is named by setting PSD_INHUNDREDTHSOFMILLIMETERS.
  if (!(r.Flags & PSD_INTHOUSANDTHSOFINCHES)) r.Flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
  return TRUE;
}
