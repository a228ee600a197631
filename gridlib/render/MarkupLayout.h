// Internal to gridlib/render: the markup renderer's layout core. DrawMarkup
// lays markup out line by line over a small device that measures and draws
// text runs and simple shapes, so the layout is tested on fixed metrics and
// drawn on a canvas by the binding in QyrHTMLEDraw.cpp.
#pragma once

#include <vector>

#include "gridlib/render/QyrHTMLE.h"
#include "platform/graphics/Graphics.h"

namespace render {

struct TMarkupFont {
  String Name;
  Integer Size = 8;    // points
  Integer Height = 0;  // the entry font's exact height while its size is kept (0: from Size)
  TFontStyles Style;
  TColor Color = clBlack;
  Integer Angle = 0;  // degrees, counter-clockwise
};

class TMarkupDevice {
 public:
  virtual ~TMarkupDevice() = default;
  virtual Integer DpiX() = 0;
  virtual Integer DpiY() = 0;
  virtual void SetFont(const TMarkupFont& Font) = 0;
  // TextHeight of the current font ("gh" and the like).
  virtual Integer TextHeight(StringView Text) = 0;
  // DrawText with DT_CALCRECT added: the calculated rectangle's size.
  virtual TSize MeasureRun(StringView Text, const TRect& R, UINT Flags) = 0;
  // DrawText in the current font with Color, opaque in Background unless
  // it is clNone.
  virtual void DrawRun(StringView Text, const TRect& R, UINT Flags, TColor Color, TColor Background) = 0;
  virtual void FillRect(const TRect& R, TColor Color) = 0;
  virtual void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TColor Color, Integer Width) = 0;
  virtual void Polyline(const std::vector<TPoint>& Points, TColor Color) = 0;
  virtual void FocusRect(const TRect& R) = 0;
  // The entry pen width (horizontal rules use it).
  virtual Integer PenWidth() = 0;
  // Pictures, icons and controls draw on the canvas; nullptr: sizes only.
  virtual TCanvas* Canvas() = 0;
  // Themes active for controls: evaluated once per call.
  virtual bool ThemesActive() = 0;
};

// The whole call: Params in, its outputs back; the entry font and colours
// come from the caller of the core.
struct TMarkupEntry {
  TMarkupFont Font;
  TColor EntryBackground = clNone;  // the canvas brush colour at entry
};
bool LayoutMarkup(TMarkupDevice& Device, const TMarkupEntry& Entry, TDrawMarkupParams& Params);

// The pre-processing (entities by repeated replacement, hash tags, line
// breaks), in one linear pass.
String PreprocessMarkup(StringView Text);

}  // namespace render
