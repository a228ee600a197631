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
  // An animated cursor (the busy one of most themes) shows as its frames,
  // and until its first frame as the server's stand-in: 1 x 1, serial 0.
  bool AnimationStandIn() const { return Serial == 0 && Width == 1 && Height == 1; }
  // Shows Busy (a frame of it, read once a frame showed: any frame of the
  // same size and hot spot, or the stand-in of its animation), not Normal.
  bool ShowsBusy(const TServerCursor& Busy, const TServerCursor& Normal) const {
    if (SameImage(Normal) || Width == 0) return false;
    return AnimationStandIn() ||
           (Width == Busy.Width && Height == Busy.Height && HotX == Busy.HotX && HotY == Busy.HotY);
  }
};
TServerCursor ServerCursor();
// The cursor as the X connection Display (a Display*) reads it.
TServerCursor ReadCursor(void* Display);

}  // namespace gtktest
