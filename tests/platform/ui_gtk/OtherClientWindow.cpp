/*
 * Opens a second Xlib connection to the display GDK uses, creates and maps a small window there,
 * and wraps its id as a GDK foreign window. The remaining methods send requests for that id on
 * GDK's own connection, inside or outside GDK's error trap.
 */
#include "tests/platform/ui_gtk/OtherClientWindow.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace gtktest {

namespace {
Display* D(void* p) { return static_cast<Display*>(p); }
}  // namespace

OtherClientWindow::OtherClientWindow(GdkDisplay* Display) : display_(Display) {
  // On a non-X11 display every member stays empty, so Go and the destructor do nothing.
  if (!GDK_IS_X11_DISPLAY(Display)) return;
  other_ = XOpenDisplay(DisplayString(gdk_x11_display_get_xdisplay(Display)));
  if (!other_) return;
  id_ = XCreateSimpleWindow(D(other_), DefaultRootWindow(D(other_)), 700, 100, 120, 80, 0, 0, 0);
  XMapWindow(D(other_), id_);
  // The window must exist on the server before GDK looks up its id.
  XSync(D(other_), False);
  foreign_ = gdk_x11_window_foreign_new_for_display(Display, id_);
}

OtherClientWindow::~OtherClientWindow() {
  if (foreign_) g_object_unref(foreign_);
  if (other_) XCloseDisplay(D(other_));
}

void OtherClientWindow::Go() {
  if (!other_ || !id_) return;
  XDestroyWindow(D(other_), id_);
  XSync(D(other_), False);
}

int OtherClientWindow::TrappedMapError() const {
  gdk_x11_display_error_trap_push(display_);
  XMapWindow(gdk_x11_display_get_xdisplay(display_), id_);
  // Popping waits for the server and returns the error caught since the push, or 0.
  return gdk_x11_display_error_trap_pop(display_);
}

void OtherClientWindow::MapUntrapped() const {
  XMapWindow(gdk_x11_display_get_xdisplay(display_), id_);
  XSync(gdk_x11_display_get_xdisplay(display_), False);
}

void OtherClientWindow::SyncInsideAnotherTrap() const {
  gdk_x11_display_error_trap_push(display_);
  XSync(gdk_x11_display_get_xdisplay(display_), False);
  gdk_x11_display_error_trap_pop_ignored(display_);
}

}  // namespace gtktest
