#include "XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace apptest {
namespace {
Display* D(void* p) { return static_cast<Display*>(p); }
}  // namespace

XPointer::XPointer() : dpy_(XOpenDisplay(nullptr)) {}

XPointer::~XPointer() {
  if (dpy_) XCloseDisplay(D(dpy_));
}

void XPointer::MoveTo(int X, int Y) {
  XTestFakeMotionEvent(D(dpy_), -1, X, Y, CurrentTime);
  XFlush(D(dpy_));
}

void XPointer::Click() {
  XTestFakeButtonEvent(D(dpy_), 1, True, CurrentTime);
  XTestFakeButtonEvent(D(dpy_), 1, False, CurrentTime);
  XFlush(D(dpy_));
}

unsigned long XPointer::CursorShown() {
  XSync(D(dpy_), False);
  XFixesCursorImage* image = XFixesGetCursorImage(D(dpy_));
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

}  // namespace apptest
