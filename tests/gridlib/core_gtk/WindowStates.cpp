/*
 * Reads a window's _NET_WM_STATE atoms from the X server as names, and tells whether one top-level
 * window is stacked above another. Stacking climbs each window's parents to its child of the root,
 * then compares the two children's places in the root's child list.
 */
#include "WindowStates.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace gtktest {

std::vector<std::string> WindowStates(GdkWindow* Window) {
  std::vector<std::string> names;
  if (!Window) return names;
  Display* d = GDK_WINDOW_XDISPLAY(Window);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 longs of the property, typed as atoms; a failed call or a missing property
  // leaves the names empty.
  if (XGetWindowProperty(d, GDK_WINDOW_XID(Window), XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &rest, &data) != Success ||
      !data)
    return names;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    char* n = XGetAtomName(d, atoms[i]);
    // An atom without a name still gives an entry, as an empty string.
    names.emplace_back(n ? n : "");
    if (n) XFree(n);
  }
  XFree(data);
  return names;
}

namespace {
// The child of the root window that holds W (its frame, where a window
// manager runs).
Window TopOf(Display* d, Window w) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // A failed query gives 0, which matches no root child.
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}
}  // namespace

bool StackedAbove(GdkWindow* Upper, GdkWindow* Lower) {
  if (!Upper || !Lower) return false;
  Display* d = GDK_WINDOW_XDISPLAY(Upper);
  const Window up = TopOf(d, GDK_WINDOW_XID(Upper)), low = TopOf(d, GDK_WINDOW_XID(Lower));
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  // XQueryTree lists the root's children bottom to top, so a larger index is stacked higher.
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return false;
  // Bottom to top.
  int upAt = -1, lowAt = -1;
  for (unsigned int i = 0; i < n; ++i) {
    if (children[i] == up) upAt = static_cast<int>(i);
    if (children[i] == low) lowAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  // False when either window's frame is not among the root's children.
  return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

}  // namespace gtktest
