#include "tests/support_gtk/FakeInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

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

void FakeRightButton(bool Press) {
  XTestFakeButtonEvent(X11(), 3, Press ? True : False, CurrentTime);
  XFlush(X11());
}

namespace {
// One key down and up, Shift or Control held around it when asked.
void Stroke(KeySym Sym, bool Shift, bool Control) {
  Display* d = X11();
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L), control = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(d, Sym);
  if (!code) return;
  if (Control) XTestFakeKeyEvent(d, control, True, CurrentTime);
  if (Shift) XTestFakeKeyEvent(d, shift, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (Shift) XTestFakeKeyEvent(d, shift, False, CurrentTime);
  if (Control) XTestFakeKeyEvent(d, control, False, CurrentTime);
}
}  // namespace

void FakeType(const char* Text) {
  Display* d = X11();
  for (const char* c = Text; *c; ++c) {
    // Latin-1 characters are their own key symbols; the key's second
    // level needs Shift.
    const KeySym sym = static_cast<unsigned char>(*c);
    const KeyCode code = XKeysymToKeycode(d, sym);
    Stroke(sym, code && XkbKeycodeToKeysym(d, code, 0, 0) != sym, false);
  }
  XFlush(d);
}

void FakeKeyStroke(const char* KeySymName, bool Control) {
  Stroke(XStringToKeysym(KeySymName), false, Control);
  XFlush(X11());
}

}  // namespace gtktest
