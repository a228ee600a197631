// The pointer, the cursor and the screen's pixels as the X server has them,
// for tests whose process also runs the window layer (whose global Screen
// and Xlib's type of that name cannot meet in one unit). XTest moves and
// clicks and presses keys; XFixes tells which cursor is shown.
#pragma once

#include <vector>

namespace apptest {

class XPointer {
 public:
  XPointer();
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool Open() const { return dpy_ != nullptr; }
  void MoveTo(int X, int Y);
  // A left click, with Ctrl held when asked.
  void Click(bool Ctrl = false);
  // A key (an X keysym) pressed and released, with Ctrl held when asked.
  void Key(unsigned long Keysym, bool Ctrl = false);
  // Which cursor the server shows now (each cursor has its own serial; 0
  // when it cannot tell).
  unsigned long CursorShown();
  // The screen's pixels in a rectangle, row by row, as 0x00RRGGBB (empty
  // when the server cannot give them).
  std::vector<unsigned> Pixels(int X, int Y, int Width, int Height);

 private:
  void* dpy_ = nullptr;
};

}  // namespace apptest
