// Internal to platform/graphics (it names Cairo's types): drawing text into
// a DC, with logical/device lengths, a Cairo context over the DC's pixels,
// and one line of text painted in a text cell.
#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/graphics/gdi/GdiCairo.h"
#include "platform/graphics/gdi/GdiPrivate.h"
#include "platform/graphics/text/TextEngine.h"

namespace gdi::text {

// Lengths between logical and device units, signed by the mapping's axes
// (a y-up mapping gives negative logical heights); mirroring is not a
// length matter and is ignored.
Integer DevToLogX(const DcState& st, Integer v);
Integer DevToLogY(const DcState& st, Integer v);
Integer LogToDevX(const DcState& st, Integer v);

// A Cairo context over the part of a DC's surface inside device bounds,
// clipped by the DC; cr() is null when nothing there can be drawn. On a
// printer's vector page (a printer writing PDF) the context draws on the
// page instead, text as text, in the order of the calls.
class Painter {
 public:
  Painter(HDC dc, const TRect& deviceBounds);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_t* glyphs() const { return cr_; }
  template <class F>
  void Each(F&& f) const {
    f(cr_);
  }

 private:
  std::optional<DeviceCanvas> canvas_;  // none on a vector page
  cairo_t* cr_ = nullptr;
};

// A shaped piece of a line (text between tabs) and where it starts.
struct Segment {
  PangoLayout* layout = nullptr;  // not owned
  Integer x = 0;
};

// Paints a line of text whose cell's top-left corner is (x, y) in the
// current user space: the cell filled with bk when opaque (on cr), the
// segments in the text colour, the font's underline and strike-out over the
// width, and extra underlines (prefix characters) given as (x offset,
// width) pairs (all on glyphs, which may be cr).
struct LineInk {
  std::uint32_t text = 0;
  std::uint32_t bk = 0;
  bool opaque = false;
  bool drawText = true;
};
void PaintLine(cairo_t* cr, cairo_t* glyphs, const FontEntry& font, double x, double y, Integer width,
               const std::vector<Segment>& segments, const LineInk& ink,
               const std::vector<std::pair<Integer, Integer>>& underlines = {});

// Bounds of a rectangle turned by angle (radians, counter-clockwise on the
// screen) about the origin, then moved by (ox, oy).
TRect TurnedBounds(double ox, double oy, double angle, double left, double top, double right, double bottom);

}  // namespace gdi::text
