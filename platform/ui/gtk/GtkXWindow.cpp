// What the X server says of a window of ours now, asked of it directly:
// the toolkit's own notion follows the events it has handled, which lag
// behind while a window manager works on the window.
//
// Alone in its unit: Xlib's names (Screen, None, Bool...) must not meet the
// framework's. Declared in GtkPrivate.h.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace ui {

bool ViewableOnServer(GdkWindow* Window) {
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return true;
  XWindowAttributes a{};
  GdkDisplay* display = gdk_window_get_display(Window);
  gdk_x11_display_error_trap_push(display);
  const Status got = XGetWindowAttributes(GDK_WINDOW_XDISPLAY(Window), GDK_WINDOW_XID(Window), &a);
  gdk_x11_display_error_trap_pop_ignored(display);
  return got && a.map_state == IsViewable;
}

}  // namespace ui
