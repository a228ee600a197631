// A window's cursor set on the X server at once. The toolkit applies a
// window's cursor only for a pointer it has seen enter the window: one
// that entered while the program was busy (or came there because a window
// over it closed or a window was mapped under it) would keep the old
// cursor until the program handles events again, which is just when a
// busy cursor is needed.
//
// The window's own cursor is not enough: the toolkit sets the cursor of
// the input extension's pointer device on the window as well, and that one
// wins over the window's for that pointer. Both are set.
//
// Alone in its unit: Xlib's names (Screen, None, Bool...) must not meet the
// framework's. Declared in GtkPrivate.h.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <X11/extensions/XInput2.h>

namespace ui {

void DefineCursorNow(GdkWindow* Window, GdkCursor* Cursor) {
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return;
  Display* dpy = GDK_WINDOW_XDISPLAY(Window);
  const ::Window xid = GDK_WINDOW_XID(Window);
  const ::Cursor xcursor = Cursor ? gdk_x11_cursor_get_xcursor(Cursor) : 0;
  XDefineCursor(dpy, xid, xcursor);
  GdkDisplay* display = gdk_window_get_display(Window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  if (pointer && GDK_IS_X11_DEVICE_XI2(pointer)) {
    const int id = gdk_x11_device_get_id(pointer);
    if (xcursor) XIDefineCursor(dpy, id, xid, xcursor);
    else XIUndefineCursor(dpy, id, xid);
  }
}

}  // namespace ui
