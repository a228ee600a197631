// Rich text cut into pages: the lines of a page, one page drawn for
// EM_FORMATRANGE, and a whole document printed page after page.
#include <algorithm>

#include "platform/graphics/Printers.h"
#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

// Draws lines [First, Last) of a layout in Rect (twips of the DC's device
// space), the first line's top at Rect's top, clipped to Rect.
void DrawPage(HDC Dc, const TDocument& Doc, const TLayout& Layout, std::size_t First, std::size_t Last,
              const TRect& Rect) {
  if (First >= Last) return;
  const TPoint dpi = DeviceResolution(Dc);
  const int saved = SaveDC(Dc);
  IntersectClipRect(Dc, ToDevice(Rect.Left, dpi.X), ToDevice(Rect.Top, dpi.Y), ToDevice(Rect.Right, dpi.X),
                    ToDevice(Rect.Bottom, dpi.Y));
  DrawLines(Dc, Doc, Layout, First, Last, {Rect.Left, Rect.Top - Layout.Lines[First].Top});
  RestoreDC(Dc, saved);
}

}  // namespace

std::size_t PageEnd(const TLayout& Layout, std::size_t First, Integer Height) {
  const std::size_t n = Layout.Lines.size();
  if (First >= n) return First;
  const Integer top = Layout.Lines[First].Top;
  std::size_t end = First + 1;
  while (end < n && !Layout.Lines[end].PageBreak &&
         Layout.Lines[end].Top + Layout.Lines[end].Height - top <= Height)
    ++end;
  return end;
}

Integer FormatRange(HDC Dc, const TDocument& Doc, const TLayout& Layout, const TRect& Rect, bool Draw) {
  const std::size_t end = PageEnd(Layout, 0, Rect.Height());
  if (Draw) DrawPage(Dc, Doc, Layout, 0, end, Rect);
  return end < Layout.Lines.size() ? Layout.Lines[end].Start : Layout.To;
}

Integer PrintDocument(TPrinter& Printer, const TDocument& Doc, const String& Title, const TRect& Rect) {
  Printer.SetTitle(Title);
  Printer.BeginDoc();
  Integer pages = 0;
  HDC dc = Printer.Handle();
  const int mode = SetMapMode(dc, MM_TEXT);
  try {
    const TPoint dpi = DeviceResolution(dc);
    TRect area = Rect;
    if (area.Width() <= 0 || area.Height() <= 0)
      area = TRect{0, 0, Printer.PageWidth() * kTwipsPerInch / dpi.X, Printer.PageHeight() * kTwipsPerInch / dpi.Y};
    const TLayout layout = TLayout::Make(Doc, std::max(1, area.Width()), area.Width());
    for (std::size_t first = 0; first < layout.Lines.size();) {
      const std::size_t end = PageEnd(layout, first, area.Height());
      if (pages > 0) Printer.NewPage();
      DrawPage(dc, Doc, layout, first, end, area);
      ++pages;
      first = end;
    }
    SetMapMode(dc, mode);
    Printer.EndDoc();
  } catch (...) {
    SetMapMode(dc, mode);
    if (Printer.Printing()) Printer.Abort();
    throw;
  }
  return pages;
}

}  // namespace gdi::rich
