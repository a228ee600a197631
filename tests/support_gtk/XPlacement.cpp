/*
 * Reads the X server's view of the toolkit's windows. Each free function opens a fresh connection
 * (TConnection) for that call only, while TSlowWindowManager keeps one for the object's life.
 * PlacementOf and ManagedOf read a GDK window's geometry, frame and properties.
 * WindowManagerRunning checks that the root's _NET_SUPPORTING_WM_CHECK window still exists.
 * TSlowWindowManager needs Take, then Frame, then Place; each ends with XSync, so the server has
 * acted before the test looks.
 */
#include "tests/support_gtk/XPlacement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <vector>

namespace gtktest {
namespace {

// Dpy is null when the display named by DISPLAY cannot be opened, and every user checks it before
// use.
struct TConnection {
  Display* Dpy = XOpenDisplay(nullptr);
  ~TConnection() {
    if (Dpy) XCloseDisplay(Dpy);
  }
};

// A property of 32-bit items (windows, atoms) of a window.
std::vector<unsigned long> Items(Display* Dpy, ::Window W, const char* Name, Atom Type) {
  std::vector<unsigned long> items;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // At most 1024 items, and the property is not deleted. Only a format-32 reply is copied; Xlib
  // returns 32-bit items as longs, hence unsigned long. A missing property or one of another type
  // gives no items.
  if (XGetWindowProperty(Dpy, W, XInternAtom(Dpy, Name, False), 0, 1024, False, Type, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32)
    items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  return items;
}

// Empty when the server has no name for the atom.
std::string AtomName(Display* Dpy, Atom A) {
  char* name = XGetAtomName(Dpy, A);
  std::string s = name ? name : "";
  if (name) XFree(name);
  return s;
}

}  // namespace

// A null window or one without an X window gives the default value: not viewable, unframed, all
// positions 0.
TXPlacement PlacementOf(GdkWindow* Window) {
  TXPlacement p;
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return p;
  const ::Window Xid = GDK_WINDOW_XID(Window);
  TConnection c;
  if (!c.Dpy || !Xid) return p;
  const ::Window root = DefaultRootWindow(c.Dpy);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(c.Dpy, Xid, &a)) return p;
  p.Viewable = a.map_state == IsViewable;
  ::Window child = 0;
  // ClientX and ClientY are the window's origin in root coordinates.
  XTranslateCoordinates(c.Dpy, Xid, root, 0, 0, &p.ClientX, &p.ClientY, &child);
  // The frame: the ancestor that is a child of the root.
  ::Window top = Xid;
  // Climbs parents until the one whose parent is the root, or until a query fails. An unframed
  // top-level stops at itself, so Framed is false.
  for (;;) {
    ::Window r = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(c.Dpy, top, &r, &parent, &children, &n)) break;
    if (children) XFree(children);
    if (!parent || parent == root) break;
    top = parent;
  }
  p.Framed = top != Xid;
  XWindowAttributes f{};
  // The top ancestor's position is relative to its parent, the root; for an unframed window it is
  // the window's own.
  if (XGetWindowAttributes(c.Dpy, top, &f)) {
    p.FrameX = f.x;
    p.FrameY = f.y;
  }
  return p;
}

namespace {
// Set by the handler while WindowManagerRunning waits on its request. The handler returns 0, so
// Xlib's default handler, which ends the program, does not run.
int badWindow = 0;
int NoteBadWindow(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) badWindow = 1;
  return 0;
}
}  // namespace

// The manager names a window of its own on the root; one that ended left
// the name of a window gone.
bool WindowManagerRunning() {
  TConnection c;
  if (!c.Dpy) return false;
  const std::vector<unsigned long> checks =
      Items(c.Dpy, DefaultRootWindow(c.Dpy), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // Exactly one window is needed; an empty or longer property counts as no manager.
  const ::Window check = checks.size() == 1 ? checks.front() : 0;
  if (!check) return false;
  badWindow = 0;
  // The handler is swapped in only around this request. XSync makes the server's BadWindow, for a
  // check window that is gone, arrive before the old handler is restored.
  XErrorHandler before = XSetErrorHandler(NoteBadWindow);
  XWindowAttributes a{};
  XGetWindowAttributes(c.Dpy, check, &a);
  XSync(c.Dpy, False);
  XSetErrorHandler(before);
  return !badWindow;
}

TXManaged ManagedOf(GdkWindow* Window) {
  TXManaged m;
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return m;
  m.Xid = GDK_WINDOW_XID(Window);
  TConnection c;
  if (!c.Dpy || !m.Xid) return m;
  for (unsigned long type : Items(c.Dpy, m.Xid, "_NET_WM_WINDOW_TYPE", XA_ATOM))
    m.Types.push_back(AtomName(c.Dpy, type));
  for (unsigned long action : Items(c.Dpy, m.Xid, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    m.Actions.push_back(AtomName(c.Dpy, action));
  ::Window owner = 0;
  // TransientFor stays 0 when the window has no WM_TRANSIENT_FOR.
  if (XGetTransientForHint(c.Dpy, m.Xid, &owner)) m.TransientFor = owner;
  return m;
}

void AskToMinimize(GdkWindow* Window) {
  if (!Window || !GDK_IS_X11_WINDOW(Window)) return;
  TConnection c;
  if (!c.Dpy) return;
  // XSync so the message has reached the server before the test waits on the manager.
  XIconifyWindow(c.Dpy, GDK_WINDOW_XID(Window), DefaultScreen(c.Dpy));
  XSync(c.Dpy, False);
}

// A 1 × 1 input-only top-level exists only to obtain a server timestamp, which needs a window that
// gets property-change events; it is destroyed once its time has been set as the user's.
void UserActedNow() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindowAttr attr{};
  attr.window_type = GDK_WINDOW_TOPLEVEL;
  attr.wclass = GDK_INPUT_ONLY;
  attr.width = attr.height = 1;
  attr.event_mask = GDK_PROPERTY_CHANGE_MASK;
  GdkWindow* w = gdk_window_new(nullptr, &attr, 0);
  gdk_x11_window_set_user_time(w, gdk_x11_get_server_time(w));
  gdk_window_destroy(w);
}

namespace {
// Frame border and title height in pixels: a 200 × 100 client gets a 202 × 121 frame, with the
// client at (1, 20) inside it.
constexpr int kBorder = 1, kTitle = 20;
int anotherManager = 0;
// BadAccess on selecting substructure redirect means another client already holds it.
int NoteAnotherManager(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) anotherManager = 1;
  return 0;
}
}  // namespace

// A window noted from a MapRequest, in a singly linked list with the newest first. Frame stays 0
// until Frame gives it one, and Placed turns true in Place.
struct TSlowWindowManager::TFramed {
  ::Window Client = 0, Frame = 0;
  int X = 0, Y = 0;  // where the program asked the window to be
  int Width = 0, Height = 0;
  TFramed* Next = nullptr;
  bool Placed = false;
};

// running_ is false with no display or when another manager holds the redirect; Take then returns
// 0 without reading events.
TSlowWindowManager::TSlowWindowManager() {
  Display* d = XOpenDisplay(nullptr);
  dpy_ = d;
  if (!d) return;
  anotherManager = 0;
  XErrorHandler before = XSetErrorHandler(NoteAnotherManager);
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);
  XSetErrorHandler(before);
  running_ = !anotherManager;
}

// The list owns its nodes; the frames themselves go with the connection.
TSlowWindowManager::~TSlowWindowManager() {
  while (framed_) {
    TFramed* f = framed_;
    framed_ = f->Next;
    delete f;
  }
  // The framed windows are in the save set: they go back to the root.
  if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

int TSlowWindowManager::Take() {
  auto* d = static_cast<Display*>(dpy_);
  if (!running_) return 0;
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    // Granted as asked. The request's value mask makes only the fields the client set take effect.
    if (e.type == ConfigureRequest) {
      XWindowChanges c{};
      c.x = e.xconfigurerequest.x;
      c.y = e.xconfigurerequest.y;
      c.width = e.xconfigurerequest.width;
      c.height = e.xconfigurerequest.height;
      c.border_width = e.xconfigurerequest.border_width;
      c.sibling = e.xconfigurerequest.above;
      c.stack_mode = e.xconfigurerequest.detail;
      XConfigureWindow(d, e.xconfigurerequest.window, static_cast<unsigned>(e.xconfigurerequest.value_mask), &c);
    } else if (e.type == MapRequest) {
      const ::Window client = e.xmaprequest.window;
      bool known = false;
      for (TFramed* f = framed_; f; f = f->Next) known = known || f->Client == client;
      // A window asked to be shown again is noted once; count_ counts only new windows since the
      // last Place.
      if (known) continue;
      framed_ = new TFramed{client, 0, 0, 0, 0, 0, framed_};
      ++count_;
    }
  }
  XSync(d, False);
  return count_;
}

// For each window without a frame: its asked position is kept, a gray frame is made at the root's
// top-left corner to hold it, and the window goes into the save set (so it returns to the root
// when this connection closes) and is reparented. Nothing is mapped here.
void TSlowWindowManager::Frame() {
  auto* d = static_cast<Display*>(dpy_);
  for (TFramed* f = framed_; f; f = f->Next) {
    if (f->Frame) continue;
    XWindowAttributes a{};
    // A client already gone gets no frame, and Place skips it.
    if (!XGetWindowAttributes(d, f->Client, &a)) continue;
    f->X = a.x;
    f->Y = a.y;
    f->Frame = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, a.width + 2 * kBorder, a.height + kTitle + kBorder, 0,
                                   0, 0x808080);
    XAddToSaveSet(d, f->Client);
    XReparentWindow(d, f->Client, f->Frame, 0, 0);
    // Fitted into the frame: the window hears of its new place.
    XMoveResizeWindow(d, f->Client, kBorder, kTitle, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
  }
  XSync(d, False);
}

// Each frame is moved so the client, at (kBorder, kTitle) inside it, lands where it asked: asked
// (100, 50) puts the frame at (99, 30). Client and frame are then mapped.
void TSlowWindowManager::Place() {
  auto* d = static_cast<Display*>(dpy_);
  for (TFramed* f = framed_; f; f = f->Next) {
    if (f->Placed || !f->Frame) continue;
    f->Placed = true;
    XMoveWindow(d, f->Frame, f->X - kBorder, f->Y - kTitle);
    XMapWindow(d, f->Client);
    XMapWindow(d, f->Frame);
  }
  // Every noted window is placed now, so Take's count starts over.
  count_ = 0;
  XSync(d, False);
}

}  // namespace gtktest
