// The X server's test extension driver shared by the GTK test suites: the
// pointer, the buttons (left 1, middle 2, right 3, the wheel's 4 up and 5
// down), keys pressed and released by key symbol, the cursor shown and the
// screen's pixels, on a connection of its own to the test's display (the
// input is the server's: every client sees it as a user's hand). Usable in
// units that also include the window layer, whose global Screen and
// Xlib's type of that name cannot meet in one unit.
#pragma once

#include <vector>

#include "tests/support_gtk/ServerCursor.h"

namespace gtktest {

class XPointer {
 public:
  XPointer();
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool Open() const { return dpy_ != nullptr; }
  void MoveTo(int X, int Y);
  // A button pressed or released where the pointer is.
  void Button(unsigned Number, bool Press);
  // A click of a button (a wheel button's click is one notch), with Ctrl
  // held when asked.
  void Click(bool Ctrl = false, unsigned Number = 1);
  // Two left clicks at once, well within the platform's double-click time.
  void DoubleClick();
  // A key by its key symbol (XK_...) pressed or released.
  void KeyDown(unsigned long Keysym);
  void KeyUp(unsigned long Keysym);
  // A key (an X keysym) pressed and released, with Ctrl held when asked.
  void Key(unsigned long Keysym, bool Ctrl = false);
  // Which cursor the server shows now (each cursor has its own serial; 0
  // when it cannot tell).
  unsigned long CursorShown();
  // The same with its picture, read on this connection: what the server
  // shows whatever the program under test has sent or kept back.
  TServerCursor CursorImage();
  // The screen's pixels in a rectangle, row by row, as 0x00RRGGBB (the
  // root window's, so every window shows as the server stacks it). Empty
  // when the server cannot give them, a rectangle not wholly on the screen
  // or of no size included (the server refuses those with an error that
  // would end the program).
  std::vector<unsigned> Pixels(int X, int Y, int Width, int Height);
  // Whether a window manager runs on the display (the check window it
  // names on the root window is there).
  bool WindowManagerRunning();

 private:
  void* dpy_ = nullptr;
};

}  // namespace gtktest
