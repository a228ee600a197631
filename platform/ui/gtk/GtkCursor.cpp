// A window's cursor set on the X server at once. The toolkit applies a
// window's cursor only for a pointer it has seen enter the window: one
// that entered while the program was busy (or a window mapped under it)
// would keep the old cursor until the program handles events again, which
// is just when a busy cursor is needed.
//
// Alone in its unit: Xlib's names (Screen, None, Bool...) must not meet the
// framework's. Declared in GtkPrivate.h.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace ui {

void DefineCursorNow(GdkWindow* Window, GdkCursor* Cursor) {
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return;
  XDefineCursor(GDK_WINDOW_XDISPLAY(Window), GDK_WINDOW_XID(Window), Cursor ? gdk_x11_cursor_get_xcursor(Cursor) : 0);
}

}  // namespace ui
