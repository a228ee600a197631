// The cursor the X server shows now, read through XFixes on GDK's display.
// Kept apart from the framework's headers, whose names the X headers'
// macros would clash with.
#pragma once

#include <vector>

namespace gtktest {

struct TServerCursor {
  int Width = 0, Height = 0;
  int HotX = 0, HotY = 0;
  unsigned long Serial = 0;           // 0: the server could not tell
  std::vector<unsigned long> Pixels;  // ARGB, row by row
  bool SameImage(const TServerCursor& O) const {
    return Width == O.Width && Height == O.Height && HotX == O.HotX && HotY == O.HotY && Pixels == O.Pixels;
  }
};
TServerCursor ServerCursor();
// The cursor as the X connection Display (a Display*) reads it.
TServerCursor ReadCursor(void* Display);

}  // namespace gtktest
