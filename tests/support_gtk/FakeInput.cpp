#include "tests/support_gtk/FakeInput.h"

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace gtktest {

namespace {
Display* X11() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
}  // namespace

void FakePointerMove(int X, int Y) {
  XTestFakeMotionEvent(X11(), -1, X, Y, CurrentTime);
  XFlush(X11());
}

void FakeLeftButton(bool Press) {
  XTestFakeButtonEvent(X11(), 1, Press ? True : False, CurrentTime);
  XFlush(X11());
}

}  // namespace gtktest
