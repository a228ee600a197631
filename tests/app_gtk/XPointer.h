// The pointer and the cursor as the X server has them, for tests whose
// process also runs the window layer (whose global Screen and Xlib's type of
// that name cannot meet in one unit). XTest moves and clicks; XFixes tells
// which cursor is shown.
#pragma once

namespace apptest {

class XPointer {
 public:
  XPointer();
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool Open() const { return dpy_ != nullptr; }
  void MoveTo(int X, int Y);
  void Click();
  // Which cursor the server shows now (each cursor has its own serial; 0
  // when it cannot tell).
  unsigned long CursorShown();

 private:
  void* dpy_ = nullptr;
};

}  // namespace apptest
