/*
 * Drives the pointer and keyboard through XTest and reads the cursor and screen over a connection
 * of its own to the default display. The connection is opened in the constructor and closed in the
 * destructor, and every other method sends its requests on it; Open tells whether the display was
 * reached.
 */
#include "XPointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace apptest {
namespace {
// Turns the untyped handle kept in the header back into Xlib's Display.
Display* D(void* p) { return static_cast<Display*>(p); }
}  // namespace

XPointer::XPointer() : dpy_(XOpenDisplay(nullptr)) {}

XPointer::~XPointer() {
  if (dpy_) XCloseDisplay(D(dpy_));
}

void XPointer::MoveTo(int X, int Y) {
  // A screen of -1 moves the pointer on the screen it is already on.
  XTestFakeMotionEvent(D(dpy_), -1, X, Y, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Click(bool Ctrl) {
  const KeyCode ctrl = XKeysymToKeycode(D(dpy_), XK_Control_L);
  // Ctrl goes down before the button and up after it, so the click carries the modifier.
  if (Ctrl) XTestFakeKeyEvent(D(dpy_), ctrl, True, CurrentTime);
  XTestFakeButtonEvent(D(dpy_), 1, True, CurrentTime);
  XTestFakeButtonEvent(D(dpy_), 1, False, CurrentTime);
  if (Ctrl) XTestFakeKeyEvent(D(dpy_), ctrl, False, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Key(unsigned long Keysym, bool Ctrl) {
  const KeyCode ctrl = XKeysymToKeycode(D(dpy_), XK_Control_L);
  const KeyCode key = XKeysymToKeycode(D(dpy_), Keysym);
  if (Ctrl) XTestFakeKeyEvent(D(dpy_), ctrl, True, CurrentTime);
  XTestFakeKeyEvent(D(dpy_), key, True, CurrentTime);
  XTestFakeKeyEvent(D(dpy_), key, False, CurrentTime);
  if (Ctrl) XTestFakeKeyEvent(D(dpy_), ctrl, False, CurrentTime);
  XFlush(D(dpy_));
}

unsigned long XPointer::CursorShown() {
  // Syncing first lets earlier moves and clicks take effect before the cursor is read.
  XSync(D(dpy_), False);
  XFixesCursorImage* image = XFixesGetCursorImage(D(dpy_));
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

std::vector<unsigned> XPointer::Pixels(int X, int Y, int Width, int Height) {
  std::vector<unsigned> pixels;
  XSync(D(dpy_), False);
  XImage* image = XGetImage(D(dpy_), DefaultRootWindow(D(dpy_)), X, Y, Width, Height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

}  // namespace apptest
