// X errors the program lives through. GDK ends the program on an X error
// nothing asked to ignore. Another program's window can go at any moment,
// and GDK keeps the windows of other programs it met (the window a drag
// out is over) and moves the cursor onto the window under the pointer as
// its events come, so a cursor change can reach a window whose program
// has just gone: that error (BadWindow) says only that the change had
// nowhere to land, and is dropped; every other error goes on to GDK as
// before (which ends the program or hands it to an error trap).
//
// The error is dropped where Xlib turns it from the wire, before any error
// handler: GDK puts its own handler in place while any of its error traps
// is pushed, so a handler chained in front of GDK's would miss an error
// that arrives then (a trap around such a cursor change hears nothing of
// it either).
//
// Declared in GtkPrivate.h, which this unit cannot include: the window
// layer's names (Screen, Cursor, ...) meet Xlib's.
#include <X11/Xlibint.h>
#include <X11/extensions/XI2proto.h>
#include <gdk/gdkx.h>

namespace ui {

namespace {

using TWireToError = Bool (*)(Display*, XErrorEvent*, xError*);

TWireToError before = nullptr;  // what Xlib did with BadWindow
int inputOpcode = -1;           // the X input extension's request code
bool coreCursorCalls = false;   // GDK sets cursors by the core request

bool CursorChange(const XErrorEvent& E) {
  if (E.request_code == inputOpcode && E.minor_code == X_XIChangeCursor) return true;
  // Without the input extension's second version GDK's core pointer sets
  // cursors with the core request (which also changes other attributes).
  return coreCursorCalls && E.request_code == X_ChangeWindowAttributes;
}

// False drops the error; True passes it on to the error handler.
Bool OnBadWindow(Display* Dpy, XErrorEvent* E, xError* Wire) {
  if (CursorChange(*E)) return False;
  return before ? before(Dpy, E, Wire) : True;
}

}  // namespace

void IgnoreCursorErrorsOfGoneWindows(GdkDisplay* Display);

void IgnoreCursorErrorsOfGoneWindows(GdkDisplay* Display) {
  static bool installed = false;
  if (!GDK_IS_X11_DISPLAY(Display) || installed) return;
  installed = true;
  ::Display* dpy = gdk_x11_display_get_xdisplay(Display);
  int event = 0, error = 0;
  if (!XQueryExtension(dpy, "XInputExtension", &inputOpcode, &event, &error)) inputOpcode = -1;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(Display));
  coreCursorCalls = pointer && GDK_IS_X11_DEVICE_CORE(pointer);
  before = XESetWireToError(dpy, BadWindow, OnBadWindow);
}

}  // namespace ui
