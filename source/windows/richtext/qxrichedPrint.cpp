// The rich edit's printing: the paper size handed to the printer, the edit
// rectangle at the printer's line width, the print area from the margins,
// and Print with a header and a footer around every page and an optional
// page range.
//
// Print, page by page:
// - the pages are counted first (TotalPages: the counting rounds that
//   moved on, so a text without paragraph breaks that ends exactly on a
//   page's end is not one short);
// - a page outside Patch[8]..Patch[9] (0: open on that side), or one whose
//   header event raises, is formatted without drawing: its text is passed
//   over and its number counted;
// - a new printer page starts only before a page that is drawn, so a range
//   leaves no blank sheet after its last page;
// - a failing footer event or printer drops the job (Abort) and passes the
//   failure on after the end steps; the end steps (range slots back to 0,
//   the control's cached formatting released, the mapping mode restored)
//   run on every path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Printers.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxrichedPrintInternal.h"
#include "source/windows/richtext/qxrtfprintpreview.h"

namespace qxrichtext {

TPrinterPage ReadPrinterPage(HDC Dc) {
  TPrinterPage p;
  p.DpiX = std::max(1, GetDeviceCaps(Dc, LOGPIXELSX));
  p.DpiY = std::max(1, GetDeviceCaps(Dc, LOGPIXELSY));
  p.Width = GetDeviceCaps(Dc, PHYSICALWIDTH);
  p.Height = GetDeviceCaps(Dc, PHYSICALHEIGHT);
  p.OffsetX = GetDeviceCaps(Dc, PHYSICALOFFSETX);
  p.OffsetY = GetDeviceCaps(Dc, PHYSICALOFFSETY);
  return p;
}

void DrawHeaderFooterTexts(TCanvas* Canvas, const TRect& Box, bool Header, const String& LeftText,
                           const String& CenterText, const String& RightText, bool Separator, Integer DpiX,
                           Integer DpiY) {
  const Integer h = Canvas->TextHeight(u"H");
  const Integer top = Header ? Box.Top : Box.Bottom - h;
  Canvas->TextOut(Box.Left, top, LeftText);
  Canvas->TextOut(Box.Right - Canvas->TextWidth(RightText), top, RightText);
  Canvas->TextOut(Box.Left + (Box.Right - Box.Left - Canvas->TextWidth(CenterText)) / 2, top, CenterText);
  if (!Separator) return;
  const Integer y = Header ? top + h + TwipsToPixels(28, DpiY) : top - TwipsToPixels(28, DpiY);
  Canvas->Pen()->SetWidth(TwipsToPixels(6, DpiX));
  Canvas->MoveTo(Box.Left, y);
  Canvas->LineTo(Box.Right, y);
}

Integer TextLength(TqxCustomRichEdit* Edit) {
  GETTEXTLENGTHEX length{GTL_DEFAULT, 1200};
  return static_cast<Integer>(Edit->Perform(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

namespace {

// The position after the first paragraph break at or after At, before
// Bound (-1: the end); Bound when there is none.
Integer ParagraphEndAfter(TqxCustomRichEdit* Edit, Integer At, Integer Bound) {
  constexpr Integer kChunk = 4096;
  std::vector<Char> buffer(kChunk + 1);
  for (Integer from = At; Bound < 0 || from < Bound; from += kChunk) {
    TEXTRANGEW range{{from, Bound < 0 ? from + kChunk : std::min(Bound, from + kChunk)}, buffer.data()};
    const auto read = static_cast<Integer>(Edit->Perform(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    for (Integer i = 0; i < read; ++i)
      if (buffer[static_cast<std::size_t>(i)] == u'\r') return from + i + 1;
    if (read < kChunk) break;
  }
  return Bound;
}

}  // namespace

Integer FormatPageAhead(TqxCustomRichEdit* Edit, FORMATRANGE& Range, bool Draw, Integer& Window) {
  const Integer from = Range.chrg.cpMin, bound = Range.chrg.cpMax;
  Window = std::max(Window, 2048);
  for (;;) {
    const Integer limit = ParagraphEndAfter(Edit, from + Window, bound);
    Range.chrg.cpMax = limit;
    Integer next = static_cast<Integer>(Edit->Perform(EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&Range)));
    if (limit == bound || next < limit) {
      // The same range again draws from the control's cached layout.
      if (Draw) next = static_cast<Integer>(Edit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&Range)));
      Range.chrg.cpMax = bound;
      Window = std::max(Window, 2 * (next - from));
      return next;
    }
    Window *= 4;
  }
}

TRect PrintArea(TqxCustomRichEdit* Edit, const TPrinterPage& P) {
  const TRect r = Edit->PageRect();
  if (r.Width() <= 0 || r.Height() <= 0) return Edit->GetPrinterRect();
  return TRect{PixelsToTwips(r.Left, P.DpiX), PixelsToTwips(r.Top, P.DpiY), PixelsToTwips(r.Right, P.DpiX),
               PixelsToTwips(r.Bottom, P.DpiY)};
}

}  // namespace qxrichtext

using namespace qxrichtext;

namespace {

// A page-range slot of Patch as a number (0 when unset or unreadable).
Integer PatchNumber(const TqxCustomRichEdit* Edit, Integer Index) {
  const Variant& patch = Edit->Patch;
  if (!patch.IsArray()) return 0;
  try {
    const Variant v = patch.GetElement(Index);
    return v.IsEmpty() || v.IsNull() ? 0 : v.AsInteger();
  } catch (const Exception&) {
    return 0;
  }
}

void SetPatchNumber(TqxCustomRichEdit* Edit, Integer Index, Integer Value) {
  if (Edit->Patch.IsArray()) Edit->Patch.PutElement(Index, Value);
}

}  // namespace

// The paper goes into the device mode the printer keeps; setting the index
// to itself before reads the printer's data again, after makes it take the
// changed mode.
void TqxCustomRichEdit::UpdatePrinter() {
  TPrinter* printer = Printer();
  printer->SetPrinterIndex(printer->PrinterIndex());
  String device, driver, port;
  THandle mode = 0;
  printer->GetPrinter(device, driver, port, mode);
  if (mode != 0) {
    if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(reinterpret_cast<HGLOBAL>(mode)))) {
      dm->dmFields |= DM_PAPERSIZE;
      dm->dmPaperSize = static_cast<short>(FPrintPageSize);
      GlobalUnlock(reinterpret_cast<HGLOBAL>(mode));
    }
  }
  printer->SetPrinterIndex(printer->PrinterIndex());
}

void TqxCustomRichEdit::SetPrintPageSize(Integer Value) {
  FPrintPageSize = Value;
  if (Parent() && GetParentForm(this) && EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize) {
    UpdatePrinter();
    SetEditRect();
  }
}

// The formatting rectangle: at the printer's printable width (the paper
// less the margins, at screen resolution, after the gutter), or at the
// window's width inset by the gutter and the frame.
void TqxCustomRichEdit::SetEditRect() {
  if (!HandleAllocated()) return;
  TKeepValue<bool> skip(SkipChange, true);
  TRect r;
  if (EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize) {
    const TPrinterPage page = ReadPrinterPage(Printer()->Handle());
    const Integer screen = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    const double margins = UnitsToTwips(FPrintMargins->Left() + FPrintMargins->Right()) / 1440.0;
    r.Left = FGutterWidth;
    r.Top = 0;
    r.Right = static_cast<Integer>(std::lround((static_cast<double>(page.Width) / page.DpiX - margins) * screen)) +
              FGutterWidth + 4;
    r.Bottom = static_cast<Integer>(static_cast<Int64>(Printer()->PageHeight()) * screen / page.DpiY);
  } else {
    r = TRect{0, 0, ClientWidth() - 2, Height()};
    const bool borderless = BorderStyle() == TBorderStyle::bsNone;
    if (borderless && Parent() && qxIsKindOfNamed(Parent(), u"TqxDataInspector")) {
      r.Top = 0;
      r.Left = FGutterWidth - 2;
    } else if (borderless && qxParentIsGrid(this)) {
      r.Top = 1;
      r.Left = FGutterWidth - 1;
    } else if (FFrame && FFrame->Enabled()) {
      FFrame->GetEditRectForFrame(r);
      r.Left += FGutterWidth - 2;
      if (GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) r.Top -= 1;
      r.Bottom -= 2;
    } else {
      r = TRect{FGutterWidth - 2, 2, ClientWidth() - 2, Height() - 2};
    }
  }
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rc));
}

TRect TqxCustomRichEdit::GetPrinterRect() {
  const TPrinterPage p = ReadPrinterPage(Printer()->Handle());
  const Integer offX = PixelsToTwips(p.OffsetX, p.DpiX), offY = PixelsToTwips(p.OffsetY, p.DpiY);
  const Integer maxX = PixelsToTwips(p.Width - 2 * p.OffsetX, p.DpiX);
  TRect r;
  r.Left = std::min(std::max(0, UnitsToTwips(FPrintMargins->Left()) - offX), maxX);
  r.Right = PixelsToTwips(p.Width, p.DpiX) - UnitsToTwips(FPrintMargins->Right()) - offX;
  r.Right = std::min(std::max(r.Left, r.Right), maxX);
  r.Top = std::min(std::max(0, UnitsToTwips(FPrintMargins->Top()) - offY),
                   PixelsToTwips(p.Height - p.OffsetY, p.DpiY));
  r.Bottom = PixelsToTwips(p.Height, p.DpiY) - UnitsToTwips(FPrintMargins->Bottom()) - offY;
  r.Bottom = std::min(std::max(r.Top, r.Bottom), PixelsToTwips(p.Height - 2 * p.OffsetY, p.DpiY));
  // A top margin beyond the paper would otherwise end below the bottom.
  r.Top = std::min(r.Top, r.Bottom);
  return r;
}

void TqxCustomRichEdit::PrintPreview() { TqxRtfPreviewForm::Preview(this); }

void TqxCustomRichEdit::Print(const String& Caption) {
  TPrinter* printer = Printer();
  HDC dc = nullptr;
  int oldMode = 0;
  // The end steps, on every path.
  auto finish = [&] {
    SetPatchNumber(this, 8, 0);
    SetPatchNumber(this, 9, 0);
    if (HandleAllocated()) Perform(EM_FORMATRANGE, 0, 0);
    if (dc) SetMapMode(dc, oldMode);
  };
  try {
    if (EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize) UpdatePrinter();
    FORMATRANGE range{};
    printer->SetTitle(Caption);
    printer->BeginDoc();
    range.hdc = range.hdcTarget = printer->Handle();
    const TPrinterPage res = ReadPrinterPage(range.hdc);
    const TRect area = PrintArea(this, res);
    const RECT saved{area.Left, area.Top, area.Right, area.Bottom};
    range.rc = range.rcPage = saved;
    Integer position = 0;
    Integer end = TextLength(this);
    range.chrg.cpMax = -1;
    oldMode = SetMapMode(range.hdc, MM_TEXT);
    dc = range.hdc;
    Perform(EM_FORMATRANGE, 0, 0);
    Integer window = 0;
    auto format = [&](bool Draw) {
      range.rc = saved;
      range.chrg.cpMin = position;
      return FormatPageAhead(this, range, Draw, window);
    };

    // The count: every round that moved on is a page.
    TotalPages = 0;
    for (;;) {
      const Integer next = format(false);
      if (next <= position || next == -1) break;
      ++TotalPages;
      position = next;
      if (position >= end) break;
    }
    end = position;
    position = 0;
    range.chrg.cpMax = -1;
    Perform(EM_FORMATRANGE, 0, 0);

    TCanvas* canvas = printer->Canvas();
    const Integer first = PatchNumber(this, 8), last = PatchNumber(this, 9);
    Integer pageNumber = printer->PageNumber();
    bool sheetUsed = false;  // the current printer page holds a drawn page
    while (position < end && position != -1) {
      const TPrinterPage p = ReadPrinterPage(dc);
      TRect h{TwipsToPixels(saved.Left, p.DpiX), static_cast<Integer>(std::lround(p.DpiY * FPrintHeader->VertMargin())) -
                                                     p.OffsetY,
              TwipsToPixels(saved.Right, p.DpiX), TwipsToPixels(saved.Top, p.DpiY)};
      canvas->SetFont(FPrintHeader->Font());
      bool doDefault = true;
      String left = FPrintHeader->LeftText(), center = FPrintHeader->CenterText(), right = FPrintHeader->RightText();
      bool skip = (first > 0 && pageNumber < first) || (last > 0 && last < pageNumber);
      if (!skip) {
        if (sheetUsed) printer->NewPage();
        sheetUsed = false;
        try {
          DoPrintHeader(h, pageNumber, left, center, right, doDefault);
        } catch (...) {
          skip = true;  // a failing header passes its page over
        }
      }
      if (skip) {
        const Integer next = format(false);
        if (next <= position) break;
        position = next;
        if (position < end && position != -1) ++pageNumber;
        continue;
      }
      if (doDefault)
        DrawHeaderFooterTexts(canvas, h, true, left, center, right, FPrintHeader->LineSeparator(), p.DpiX, p.DpiY);
      const double footerBase = p.Height - p.DpiY * FPrintFooter->VertMargin();
      const TRect f{h.Left, static_cast<Integer>(std::lround(footerBase - TwipsToPixels(720, p.DpiY))), h.Right,
                    static_cast<Integer>(std::lround(footerBase - p.OffsetY))};
      canvas->SetFont(FPrintFooter->Font());
      doDefault = true;
      left = FPrintFooter->LeftText(), center = FPrintFooter->CenterText(), right = FPrintFooter->RightText();
      DoPrintFooter(f, pageNumber, left, center, right, doDefault);
      if (doDefault)
        DrawHeaderFooterTexts(canvas, f, false, left, center, right, FPrintFooter->LineSeparator(), p.DpiX, p.DpiY);
      const Integer next = format(true);
      sheetUsed = true;
      if (next <= position) break;
      position = next;
      ++pageNumber;
    }
    printer->EndDoc();
  } catch (...) {
    if (printer->Printing()) printer->Abort();
    finish();
    throw;
  }
  finish();
}
