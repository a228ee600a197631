/*
 * Drives input through the XTest extension on a connection of its own, and reads the cursor and
 * the root window's pixels on it. Each fake event carries CurrentTime and is flushed at once, so
 * the server stamps it on arrival and nothing waits in Xlib's buffer. Every read first calls
 * XSync, so the events sent before it have been handled.
 */
#include "tests/support_gtk/XPointer.h"

#include "tests/support_gtk/XPlacement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace gtktest {
namespace {
Display* D(void* p) { return static_cast<Display*>(p); }
}  // namespace

XPointer::XPointer() : dpy_(XOpenDisplay(nullptr)) {}

XPointer::~XPointer() {
  if (dpy_) XCloseDisplay(D(dpy_));
}

void XPointer::MoveTo(int X, int Y) {
  // Screen -1: the screen the pointer is on.
  XTestFakeMotionEvent(D(dpy_), -1, X, Y, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Button(unsigned Number, bool Press) {
  XTestFakeButtonEvent(D(dpy_), Number, Press ? True : False, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Click(bool Ctrl, unsigned Number) {
  // Control_L is held around press and release, so the click carries the Ctrl state.
  if (Ctrl) KeyDown(XK_Control_L);
  Button(Number, true);
  Button(Number, false);
  if (Ctrl) KeyUp(XK_Control_L);
}

// Both clicks go out together: the server stamps them within a few
// milliseconds of each other.
void XPointer::DoubleClick() {
  Click();
  Click();
}

void XPointer::KeyDown(unsigned long Keysym) {
  // The keysym is mapped to a keycode through the server's current keyboard map.
  XTestFakeKeyEvent(D(dpy_), XKeysymToKeycode(D(dpy_), Keysym), True, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::KeyUp(unsigned long Keysym) {
  XTestFakeKeyEvent(D(dpy_), XKeysymToKeycode(D(dpy_), Keysym), False, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Key(unsigned long Keysym, bool Ctrl) {
  if (Ctrl) KeyDown(XK_Control_L);
  KeyDown(Keysym);
  KeyUp(Keysym);
  if (Ctrl) KeyUp(XK_Control_L);
}

// Only the serial, which tells cursors apart without reading their pixels.
unsigned long XPointer::CursorShown() {
  XSync(D(dpy_), False);
  XFixesCursorImage* image = XFixesGetCursorImage(D(dpy_));
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

TServerCursor XPointer::CursorImage() {
  if (!dpy_) return {};
  XSync(D(dpy_), False);
  return ReadCursor(dpy_);
}

std::vector<unsigned> XPointer::Pixels(int X, int Y, int Width, int Height) {
  std::vector<unsigned> pixels;
  if (!dpy_) return pixels;
  const int screen = DefaultScreen(D(dpy_));
  // For example, 100 pixels wide at X = 1900 on a 1920-pixel-wide screen returns empty, without a
  // request.
  if (Width <= 0 || Height <= 0 || X < 0 || Y < 0 || X + Width > DisplayWidth(D(dpy_), screen) ||
      Y + Height > DisplayHeight(D(dpy_), screen))
    return pixels;
  XSync(D(dpy_), False);
  XImage* image = XGetImage(D(dpy_), DefaultRootWindow(D(dpy_)), X, Y, Width, Height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

// The free function opens its own connection, not this one.
bool XPointer::WindowManagerRunning() { return gtktest::WindowManagerRunning(); }

}  // namespace gtktest
