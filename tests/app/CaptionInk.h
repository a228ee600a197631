// How tall a caption's ink is where a control drew it, and how tall it is
// drawn with room to spare: the search dialog's tests see by these that no
// glyph of a radio caption was clipped (headless and on the X server).
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"

namespace morvektest {

// The first and last rows that hold ink (-1 when none).
struct TInkRows {
  Integer First = -1, Last = -1;
  Integer Height() const { return First < 0 ? 0 : Last - First + 1; }
};

// The rows of a Width x Height picture, from column Left on, that hold a
// pixel other than the background (the top-right pixel). At(x, y) gives a
// pixel as 0x00RRGGBB or COLORREF, either way alike.
template <class F>
TInkRows InkRows(Integer Left, Integer Width, Integer Height, F&& At) {
  TInkRows ink;
  const auto background = At(Width - 1, 0);
  for (Integer y = 0; y < Height; ++y)
    for (Integer x = Left; x < Width; ++x)
      if (At(x, y) != background) {
        if (ink.First < 0) ink.First = y;
        ink.Last = y;
        break;
      }
  return ink;
}

// The ink of Caption drawn in Font on a picture with room to spare.
inline TInkRows ReferenceInk(TFont* Font, const String& Caption) {
  std::unique_ptr<TBitmap> b(new TBitmap);
  b->SetWidth(200);
  b->SetHeight(80);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect(0, 0, 200, 80));
  b->Canvas()->Font()->Assign(Font);
  b->Canvas()->TextOut(4, 20, Caption);
  return InkRows(0, 200, 80, [&](Integer x, Integer y) { return b->Canvas()->Pixels(x, y); });
}

}  // namespace morvektest
