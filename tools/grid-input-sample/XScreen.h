// The X server's screen as the display shows it (pop-ups, balloons and the
// pointer's windows included), read through Xlib in a unit of its own:
// Xlib's names and the window layer's cannot meet.
#pragma once

#include <vector>

namespace gridinputsample {
// The pixels of a rectangle of the default screen of $DISPLAY, row by row,
// as 0x00RRGGBB; empty when the server cannot give them.
std::vector<unsigned> ScreenPixels(int X, int Y, int Width, int Height);
}  // namespace gridinputsample
