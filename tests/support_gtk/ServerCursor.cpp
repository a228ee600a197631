/*
 * Reads the cursor the X server shows through XFixes. ServerCursor first syncs GDK's own
 * connection, so the program's cursor changes have reached the server, then ReadCursor copies the
 * image's size, hot spot, serial and width × height pixels, and frees the image.
 */
#include "tests/support_gtk/ServerCursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

namespace gtktest {

TServerCursor ServerCursor() {
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  XSync(dpy, False);
  return ReadCursor(dpy);
}

TServerCursor ReadCursor(void* Dpy) {
  TServerCursor c;
  XFixesCursorImage* image = XFixesGetCursorImage(static_cast<Display*>(Dpy));
  // No image gives the default value, width 0, which ShowsBusy never counts as busy.
  if (!image) return c;
  c.Width = image->width;
  c.Height = image->height;
  c.HotX = image->xhot;
  c.HotY = image->yhot;
  c.Serial = image->cursor_serial;
  c.Pixels.assign(image->pixels, image->pixels + static_cast<std::size_t>(image->width) * image->height);
  XFree(image);
  return c;
}

}  // namespace gtktest
