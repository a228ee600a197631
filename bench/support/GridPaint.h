// The grid the drawing benchmarks paint: 40 x 12 cells over a 1024 x 768 or
// 1920 x 1080 image, each cell filled light grey and closed by a darker line
// on its right and bottom, through GDI and, pixel for pixel the same,
// through Cairo.
#pragma once

#include <cairo.h>

#include "platform/graphics/Gdi.h"

namespace gridpaint {

struct Size {
  int w, h;
};
inline constexpr Size kSizes[] = {{1024, 768}, {1920, 1080}};
inline constexpr int kCols = 40, kRows = 12;

// Cell (r, c) of the grid over an image of size sz; its Right column and
// Bottom row are the cell's lines.
inline RECT Cell(const Size& sz, int r, int c) {
  const int cw = sz.w / kCols, ch = sz.h / kRows;
  return RECT{c * cw, r * ch, (c + 1) * cw - 1, (r + 1) * ch - 1};
}

// The GDI face brush, RGB(240, 240, 240), and line pen, RGB(192, 192, 192),
// the pen selected in Dc for the object's life; at its end the old pen is
// back and both are deleted.
class TGdiGridTools {
 public:
  explicit TGdiGridTools(HDC Dc)
      : Face(CreateSolidBrush(RGB(240, 240, 240))),
        dc_(Dc),
        pen_(CreatePen(PS_SOLID, 1, RGB(192, 192, 192))),
        oldPen_(SelectObject(Dc, pen_)) {}
  ~TGdiGridTools() {
    SelectObject(dc_, oldPen_);
    DeleteObject(pen_);
    DeleteObject(Face);
  }
  TGdiGridTools(const TGdiGridTools&) = delete;
  TGdiGridTools& operator=(const TGdiGridTools&) = delete;

  const HBRUSH Face;

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ oldPen_;
};

// Through GDI: the face with Face, the lines with the pen selected in dc.
inline void PaintCell(HDC dc, const RECT& cell, HBRUSH Face) {
  FillRect(dc, &cell, Face);
  MoveToEx(dc, cell.Right, cell.Top, nullptr);
  LineTo(dc, cell.Right, cell.Bottom + 1);
  MoveToEx(dc, cell.Left, cell.Bottom, nullptr);
  LineTo(dc, cell.Right, cell.Bottom);
}

// Through Cairo (antialiasing off): RGB(240, 240, 240) face, RGB(192, 192,
// 192) lines, as the GDI benchmarks choose them.
inline void PaintCell(cairo_t* cr, const RECT& cell) {
  const int l = cell.Left, t = cell.Top, r = cell.Right, b = cell.Bottom;
  cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
  cairo_rectangle(cr, l, t, r - l, b - t);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
  cairo_rectangle(cr, r, t, 1, b + 1 - t);  // the two one-pixel lines
  cairo_rectangle(cr, l, b, r - l, 1);
  cairo_fill(cr);
}

}  // namespace gridpaint
