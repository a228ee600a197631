// The editor window's ruler: its scale, the markers' places from the
// paragraph indents, and the indents written back when a marker is dropped.
//
// Ruler pixels and twips convert at the measured rich edit's
// ScreenPixelsPerInch, truncating; a unit is an inch or 1/2.537 of one.
// The markers may not exist yet (UpdateSize runs before they are made), and
// without a measured rich edit the panel paints only its white scale.
#include <algorithm>

#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Printers.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxrichedPrintInternal.h"

using namespace qxrichtext;

namespace {

constexpr double kCmPerInch = 2.537;
// The least distance, in ruler pixels, between the right marker and the
// other two.
constexpr Integer kMarkerGap = 48;

// A zero or negative measured value falls back to 96 pixels per inch.
Integer ScreenPpi(TqxCustomRichEdit* Edit) {
  const Integer ppi = qxrichtext::TRichEditCompanions::ScreenPixelsPerInch(*Edit);
  return ppi > 0 ? ppi : 96;
}

bool InCentimetres(TqxCustomRichEdit* Edit) { return Edit->MeasurementUnits() == TqxMeasurementUnits::muCentimeters; }

double PixelsPerUnit(TqxCustomRichEdit* Edit) {
  const double ppi = ScreenPpi(Edit);
  // Example: at 96 ppi in centimetres, one unit is 96 / 2.537 ≈ 37.84 pixels.
  return InCentimetres(Edit) ? ppi / kCmPerInch : ppi;
}

// Inches are split into eighths and centimetres into quarters.
Integer TicksPerUnit(TqxCustomRichEdit* Edit) { return InCentimetres(Edit) ? 4 : 8; }

Integer RulerToTwips(TqxCustomRichEdit* Edit, Integer Pixels) {
  // The product is widened to 64 bits before dividing, so large values do not overflow. Example:
  // 96 pixels at 96 ppi give 1440 twips.
  return static_cast<Integer>(static_cast<Int64>(Pixels) * 1440 / ScreenPpi(Edit));
}

Integer TwipsToRuler(TqxCustomRichEdit* Edit, Integer Twips) {
  // Example: 720 twips at 120 ppi give 60 ruler pixels.
  return static_cast<Integer>(static_cast<Int64>(Twips) * ScreenPpi(Edit) / 1440);
}

Integer HalfWidth(const TqxTrackIcon* Marker) { return Marker->Width() / 2; }

// The left and right print margins together, in inches.
double MarginsInInches(TqxCustomRichEdit* Edit) {
  const double margins = Edit->PrintMargins()->Left() + Edit->PrintMargins()->Right();
  // Example: margins of 2.537 cm plus 2.537 cm come to 2 inches.
  return InCentimetres(Edit) ? margins / kCmPerInch : margins;
}

// The printer's physical page width in inches, through twips as printer
// pixels convert.
double PaperWidthInInches() {
  // The page is read from the current printer, so a printer must be available.
  const TPrinterPage page = ReadPrinterPage(Printer()->Handle());
  return PixelsToTwips(page.Width, page.DpiX) / 1440.0;
}

}  // namespace

IMPLEMENT_CLASS(TqxRulerPanel, TPanel)

TqxRulerPanel::TqxRulerPanel(TComponent* AOwner) : TPanel(AOwner) {}

TqxCustomRichEdit* TqxRulerPanel::MeasuredRichEdit() {
  // Inside the rich edit form the ruler measures that form's RichEdit1; anywhere else it uses its
  // own RichEdit field.
  if (Parent() && qxIsKindOfNamed(Parent(), u"TqxRichEditForm"))
    return static_cast<TqxRichEditForm*>(Parent())->RichEdit1;
  return RichEdit;
}

void TqxRulerPanel::Paint() {
  TPanel::Paint();
  TCanvas* c = Canvas();
  const Integer L = RulerRect.Left, T = RulerRect.Top, R = RulerRect.Right, B = RulerRect.Bottom;
  c->Brush()->SetColor(clWhite);
  c->FillRect(RulerRect);
  auto polyline = [c](TColor Color, std::initializer_list<TPoint> Points) {
    c->Pen()->SetColor(Color);
    const TPoint* p = Points.begin();
    c->MoveTo(p->X, p->Y);
    for (++p; p != Points.end(); ++p) c->LineTo(p->X, p->Y);
  };
  // These four lines draw a sunken bevel just outside RulerRect.
  polyline(clBtnShadow, {{L - 1, B}, {L - 1, T}, {R + 1, T}});
  polyline(clBlack, {{L, B}, {L, T + 1}, {R + 1, T + 1}});
  polyline(clBtnFace, {{L - 1, B}, {R + 1, B}, {R + 1, T}});
  polyline(clBtnHighlight, {{L - 1, B + 1}, {R + 2, B + 1}, {R + 2, T}});

  TqxCustomRichEdit* edit = MeasuredRichEdit();
  if (!edit) return;
  const double ppu = PixelsPerUnit(edit);
  double length;
  if (edit->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize) {
    // In printer-size mode the length is the paper width less both margins, converted to the
    // edit's units.
    length = PaperWidthInInches() - MarginsInInches(edit);
    if (InCentimetres(edit)) length *= kCmPerInch;
  } else {
    // The 12 matches the 6-pixel inset on each side that FitRulerRect leaves.
    length = (edit->Width() - 12) / ppu;
  }
  // Also rejects a NaN length.
  if (!(length > 0)) return;

  const Integer ticks = TicksPerUnit(edit);
  c->Pen()->SetColor(clBlack);
  // Example: a length of 6.5 units runs q from 0 to 6, with numbers 1 to 6 centred on their unit
  // marks.
  const Int64 passes = Trunc(length) + 2;
  for (Int64 q = 0; q < passes && q < length; ++q) {
    if (q > 0) {
      const String number = IntToStr(static_cast<Integer>(q));
      const Integer x = static_cast<Integer>(Round(q * ppu + L - c->TextWidth(number) / 2));
      c->TextOut(x, T + 3, number);
    }
    for (Integer i = 1; i < ticks; ++i) {
      const double at = q + static_cast<double>(i) / ticks;
      if (at >= length) break;
      const Integer x = L + static_cast<Integer>(Round(at * ppu));
      // The half-unit tick (the fourth eighth or the second quarter) is drawn longer than the
      // others.
      if (i == ticks / 2) {
        c->MoveTo(x, T + 7);
        c->LineTo(x, B - 5);
      } else {
        c->MoveTo(x, T + 8);
        c->LineTo(x, B - 7);
      }
    }
  }
}

void qxrichtext::FitRulerRect(TqxRulerPanel* Ruler) {
  Ruler->RulerRect = TRect{6, 4, Ruler->Width() - 6, Ruler->Height() - 4};
}

// Example: 8.5-inch paper with 2 inches of margins at 96 ppi gives 624 + 12 = 636 pixels. Each
// existing marker may move until its centre reaches the ruler's right edge.
void TqxRulerPanel::UpdateSize(TqxCustomRichEdit* DialogRichEdit) {
  const double inches = PaperWidthInInches() - MarginsInInches(DialogRichEdit);
  SetWidth(static_cast<Integer>(Round(ScreenPpi(DialogRichEdit) * inches)) + 12);
  qxrichtext::FitRulerRect(this);
  for (TqxTrackIcon* marker : {LeftDragButton, RightDragButton, FirstLineDragButton})
    if (marker) marker->SetMaxValue(RulerRect.Right - HalfWidth(marker));
}

void TqxRulerPanel::UpdateDragIcons() {
  TqxCustomRichEdit* edit = MeasuredRichEdit();
  if (!edit || !LeftDragButton || !RightDragButton || !FirstLineDragButton) return;
  Integer left = 0, right = 0, first = 0;
  edit->GetParaIndent(left, right, first);
  // The left marker sits at left plus first-line indent, because UpdateRulerProp writes left as
  // the difference between the two. The right marker is measured in from the panel's right side.
  LeftDragButton->SetLeft(RulerRect.Left + TwipsToRuler(edit, left) + TwipsToRuler(edit, first) -
                          HalfWidth(LeftDragButton));
  RightDragButton->SetLeft(Width() - TwipsToRuler(edit, right) - RightDragButton->Width());
  FirstLineDragButton->SetLeft(RulerRect.Left + TwipsToRuler(edit, first) - HalfWidth(FirstLineDragButton));
}

void TqxRulerPanel::UpdateRulerProp(TObject* Sender) {
  TqxCustomRichEdit* edit = MeasuredRichEdit();
  if (!edit || !LeftDragButton || !RightDragButton || !FirstLineDragButton) return;
  const double ppu = PixelsPerUnit(edit);
  // Tick steps in thousandths of a unit: 125 for inches, 250 for centimetres.
  const Int64 step = 1000 / TicksPerUnit(edit);
  // A marker's centre, down to the tick at or before it, as its new left.
  auto snapped = [&](TqxTrackIcon* Marker) {
    // Example: a centre at 100 pixels with 96 pixels per inch gives 1042 thousandths, which snaps
    // to 1000 and becomes a left of 97, limited to the marker's MaxValue.
    const double v = (Marker->Left() + HalfWidth(Marker)) / ppu;
    Int64 thousandths = Round(v * 1000);
    thousandths -= thousandths % step;
    const auto place = static_cast<Integer>(Round(ppu * (thousandths / 1000.0) + 1));
    return std::min(place, Marker->MaxValue());
  };
  Integer d = snapped(LeftDragButton), e = snapped(RightDragButton);
  const Integer f = snapped(FirstLineDragButton);

  if (Sender == LeftDragButton) {
    // A dragged marker is pushed back so the right marker stays at least kMarkerGap pixels beyond
    // the left and first-line markers. Any other sender writes nothing.
    if (e - kMarkerGap < d) d = e - kMarkerGap;
    LeftDragButton->SetLeft(d);
  } else if (Sender == RightDragButton) {
    if (e - kMarkerGap < std::max(d, f)) e = std::max(d, f) + kMarkerGap;
    RightDragButton->SetLeft(e);
  } else if (Sender == FirstLineDragButton) {
    FirstLineDragButton->SetLeft(std::min(e - kMarkerGap, f));
  } else {
    return;
  }

  using O = TqxRichEditParaOption;
  if (Sender == RightDragButton) {
    // The text's right edge in ruler pixels depends on whether the edit is sized to the printer or
    // the window.
    const Integer edge = edit->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize
                             ? RightDragButton->MaxValue() + 2 * HalfWidth(RightDragButton) - 10
                             : edit->Width() + HalfWidth(RightDragButton) - edit->GutterWidth() - 4;
    const Integer right = RulerToTwips(edit, edge - RightDragButton->Left());
    edit->SetParaFormat(TqxRichEditParaOptions{O::rpoRightIndent}, String(), false, 0, right);
    return;
  }
  const Integer left = RulerToTwips(edit, LeftDragButton->Left() - LeftDragButton->MinValue());
  const Integer first = RulerToTwips(edit, FirstLineDragButton->Left() - FirstLineDragButton->MinValue());
  // Example: a first-line indent of 720 twips and a left marker at 1440 twips write a left indent
  // of 720.
  edit->SetParaFormat(TqxRichEditParaOptions{O::rpoLeftIndent, O::rpoFirstLineIndent}, String(), false, left - first, 0,
                      first);
}
