// Internal to gridlib/core: the painting context one cell's steps share
// (the text, graphic and look steps live in their own files).
#pragma once

#include <functional>
#include <utility>

#include "gridlib/core/CellGraphic.h"
#include "gridlib/core/VynGridTypes.h"

struct TCellPaint {
  TCanvas* Canvas = nullptr;
  Integer DisplCol = 0;  // ACol as displayed
  Integer RealCol = 0;
  Integer Row = 0;
  // ARow, or its real row with a persistent disjunct row selection.
  Integer SelRow = 0;
  // The working rectangle; steps move its edges and put them back.
  TRect R{};
  TGridDrawState State;
  // Visual properties.
  TColor ColorTo = clNone, MirrorColor = clNone, MirrorColorTo = clNone;
  TAlignment HAlign = TAlignment::taLeftJustify;
  TVAlignment VAlign = vtaTop;
  bool WordWrap = true;
  TCellGradientDirection Gradient = TCellGradientDirection::GradientVertical;
  // Graphic metrics.
  TCellGraphic* Graphic = nullptr;
  Integer GraphicWidth = 0, GraphicHeight = 0;
  bool TextDrawn = true;
  TCellHAlign GraphicHAlign = haLeft;
  TCellVAlign GraphicVAlign = vaTop;
  // Set by the text step: the drawn text's width + 2 (0 before).
  Integer TextWidth = 0;
  // Colours right after the visual properties, restored after the text.
  TColor SavedBrush = clNone, SavedFont = clNone;
  // The cell scroll bar's position (0 without one).
  Integer ScrollOffset = 0;
  // Whether the cell is fixed for the looks (IsFixed or a fixed row or
  // column).
  bool Fixed = false;
};

namespace gridcore {
// Whether the cell-drawing interface of a ctInterface graphic is there;
// the interface (not owned) or nil.
IVynCellDrawer* CellDrawer(TCellGraphic* G);
// Whether the canvas maps right to left (the grid's mirrored painting).
bool CanvasMirrored(TCanvas* C);

// While alive and Active, the grid's mirrored mapping is switched off
// (SetOrientation(false)); it is switched back on leaving, also when the
// drawing raises. Things placed at their mirrored x by hand are drawn so,
// which the mapping would otherwise turn back.
class TMappingOff {
 public:
  TMappingOff(bool Active, std::function<void(bool)> SetOrientation)
      : active_(Active), set_(std::move(SetOrientation)) {
    if (active_) set_(false);
  }
  ~TMappingOff() {
    if (active_) set_(true);
  }
  TMappingOff(const TMappingOff&) = delete;
  TMappingOff& operator=(const TMappingOff&) = delete;

 private:
  bool active_;
  std::function<void(bool)> set_;
};
}  // namespace gridcore
