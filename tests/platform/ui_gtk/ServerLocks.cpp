/*
 * Sets Num Lock on GDK's default X display through XKB's core keyboard, then syncs so the server
 * has applied it before returning.
 */
#include "ServerLocks.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace gtktest {

void SetServerNumLock(bool On) {
  Display* d = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const unsigned mask = XkbKeysymToModifiers(d, XK_Num_Lock);
  XkbLockModifiers(d, XkbUseCoreKbd, mask, On ? mask : 0);
  XSync(d, False);
}

}  // namespace gtktest
