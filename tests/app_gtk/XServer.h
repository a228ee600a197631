// The test's own connection to the X server a program shows its windows on
// (Xlib, and the XTest extension for real input): windows found by name as
// they are mapped, their pixels, keys and clicks, the window manager's close
// button. With a window manager the program's windows are its clients
// (found through _NET_CLIENT_LIST) inside frames of its own.
//
// Include it last: Xlib's macros (None, Bool, Status...) must not meet the
// framework's names.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Surface.h"
#include "tests/support/ChildProgram.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#ifndef FERROWICK_SHOT_DIR
#error "FERROWICK_SHOT_DIR must name the folder for the pictures of the windows"
#endif

namespace apptest {

using testsupport::ChildProgram;

// The main window's caption, by which the tests find it on the screen.
inline const std::string kMainCaption = "客戶資料匯出匯入輔助工具";

// A picture's file in the test's build folder.
inline std::string ShotFile(const char* Name) { return std::string(FERROWICK_SHOT_DIR) + "/" + Name; }

// A picture as 0x00RRGGBB pixels.
inline TSurface ReadPng(const std::string& File) {
  std::unique_ptr<TPngImage> png(new TPngImage);
  png->LoadFromFile(Utf8ToString(File));
  std::unique_ptr<TBitmap> b(new TBitmap);
  b->Assign(png.get());
  TSurface s = TSurface::Create(b->Width(), b->Height());
  for (Integer y = 0; y < b->Height(); ++y)
    for (Integer x = 0; x < b->Width(); ++x) {
      const TColor c = b->Canvas()->Pixels(x, y);
      s.SetPixelRGB(x, y, (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  return s;
}

// How many pixels of two pictures differ; -1 when their sizes do.
inline long Differences(const TSurface& a, const TSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  long n = 0;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x) n += a.PixelRGB(x, y) != b.PixelRGB(x, y) ? 1 : 0;
  return n;
}

// The test's connection to the X server the program shows its windows on.
class XServer {
 public:
  // The test's display, or the one named.
  explicit XServer(const char* Name = nullptr) : dpy_(XOpenDisplay(Name)) {
    if (!dpy_) return;
    // The program's windows go when it pleases: a request about one that
    // has just gone fails harmlessly instead of ending the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    root_ = DefaultRootWindow(dpy_);
    // Top-level windows are children of the root (no window manager).
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~XServer() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool Open() const { return dpy_ != nullptr; }

  // The first window the server maps from now on that Wanted accepts, or 0
  // when the program ended first or nothing came within the time.
  Window WaitForMapped(const std::function<bool(Window)>& Wanted, ChildProgram& program, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == MapNotify && Wanted(e.xmap.window)) return e.xmap.window;
      }
      if (!program.Running()) return 0;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 100);
    }
    return 0;
  }
  Window WaitForMapped(const std::string& name, ChildProgram& program, std::chrono::seconds limit) {
    return WaitForMapped([&](Window w) { return NameOf(w) == name; }, program, limit);
  }

  // Waits until W is unmapped or destroyed; false when it was not within
  // the time.
  bool WaitForGone(Window w, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == w) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == w))
          return true;
      }
      // Under a window manager the news go to the frame: the state tells.
      XWindowAttributes a{};
      if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable) return true;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 100);
    }
    return false;
  }

  // Waits until the box is drawn: text on a light face in its lower half
  // (where its button is). "" when it is; else why not: the box went away
  // by itself, the program ended, or nothing came within the time. The
  // pixels are kept in Shot.
  std::string WaitUntilDrawn(Window box, ChildProgram& program, std::chrono::seconds limit, TSurface& shot) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == box) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == box))
          return "the box went away without the user";
      }
      if (!program.Running()) return "the program ended under its box";
      shot = Pixels(box);
      if (TextOnLightFace(shot)) return "";
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 50);
    }
    return "the box was never drawn";
  }

  // Waits until the window shows Want; the pixels last seen are kept in
  // Shot. The number of pixels that still differ (-1: another size).
  long WaitUntilShown(Window w, const TSurface& Want, ChildProgram& program, std::chrono::seconds limit,
                      TSurface& shot) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    long differ = -1;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
      shot = Pixels(w);
      differ = Differences(shot, Want);
      if (differ == 0) break;
      Idle(100);
    }
    return differ;
  }

  // The first window named Name seen on the screen within the time, or 0.
  Window WaitForViewable(const std::string& Name, ChildProgram& program, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Window w = FindViewable(Name);
    while (!w && program.Running() && std::chrono::steady_clock::now() < deadline) {
      Idle(100);
      w = FindViewable(Name);
    }
    return w;
  }

  // A window on the screen now named Name, or 0.
  Window FindViewable(const std::string& Name) {
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned n = 0;
    XQueryTree(dpy_, root_, &root, &parent, &children, &n);
    for (unsigned i = 0; i < n && !found; ++i) {
      XWindowAttributes a{};
      XGetWindowAttributes(dpy_, children[i], &a);
      if (a.map_state == IsViewable && NameOf(children[i]) == Name) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  // The window's title as the toolkit sets it (UTF-8), else its WM_NAME.
  std::string NameOf(Window w) {
    std::string s;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(dpy_, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
      s.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    if (!s.empty()) return s;
    char* name = nullptr;
    if (XFetchName(dpy_, w, &name) && name) s = name;
    if (name) XFree(name);
    return s;
  }

  // What the server shows in a window, as 0x00RRGGBB pixels.
  TSurface Pixels(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    TSurface s = TSurface::Create(a.width, a.height);
    XImage* image = XGetImage(dpy_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return s;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) s.SetPixelRGB(x, y, XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return s;
  }

  // A row of the lower half with both dark pixels (text) and light ones
  // (the face it is drawn on): neither a window not drawn yet (black) nor
  // an empty face.
  static bool TextOnLightFace(const TSurface& s) {
    auto level = [](DWORD rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
    for (Integer y = s.Height() / 2; y < s.Height(); ++y) {
      bool dark = false, light = false;
      for (Integer x = 0; x < s.Width(); ++x) {
        const int l = level(s.PixelRGB(x, y));
        dark = dark || l < 3 * 80;
        light = light || l > 3 * 200;
      }
      if (dark && light) return true;
    }
    return false;
  }

  // The window stands in the middle of the screen (give or take the frame
  // a window manager would add).
  void ExpectCentred(Window w) {
    int x = 0, y = 0, width = 0, height = 0;
    Geometry(w, x, y, width, height);
    XWindowAttributes screen{};
    XGetWindowAttributes(dpy_, root_, &screen);
    EXPECT_NEAR(x + width / 2, screen.width / 2, 16) << "not centred across the screen";
    EXPECT_NEAR(y + height / 2, screen.height / 2, 32) << "not centred down the screen";
  }

  // The window's rectangle on the screen.
  void Geometry(Window w, int& x, int& y, int& width, int& height) {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    Window child = 0;
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
  }

  // A key pressed and released in the window, given the keyboard focus
  // first as a window manager would.
  void Key(Window w, KeySym key) {
    XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(dpy_, key);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XFlush(dpy_);
  }

  // A click of a mouse button (1 left, 3 right) at a point of the screen.
  void Click(int x, int y, unsigned button = 1) {
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
    XFlush(dpy_);
  }

  // Asks W to close every second until the program ends; false when it did
  // not within the time.
  // Meanwhile runs before each request (answering a box that is in the way).
  bool CloseUntilEnded(Window w, ChildProgram& program, std::chrono::seconds limit,
                       const std::function<void()>& Meanwhile = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (program.Running() && std::chrono::steady_clock::now() < deadline) {
      if (Meanwhile) Meanwhile();
      AskToClose(w);
      for (int i = 0; i < 10 && program.Running(); ++i) {
        Idle(100);
      }
    }
    return !program.Running();
  }

  // The window manager's close button: WM_DELETE_WINDOW.
  void AskToClose(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
  }

  // Types text of printable ASCII into the window that has the keyboard,
  // Shift held for the characters that need it.
  void Type(const std::string& Text) {
    const KeyCode shift = XKeysymToKeycode(dpy_, XK_Shift_L);
    for (char c : Text) {
      const KeySym sym = static_cast<unsigned char>(c);
      const KeyCode code = XKeysymToKeycode(dpy_, sym);
      if (!code) continue;
      int per = 0;
      KeySym* map = XGetKeyboardMapping(dpy_, code, 1, &per);
      const bool shifted = map && per > 0 && map[0] != sym;
      if (map) XFree(map);
      if (shifted) XTestFakeKeyEvent(dpy_, shift, True, CurrentTime);
      XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
      XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
      if (shifted) XTestFakeKeyEvent(dpy_, shift, False, CurrentTime);
    }
    XFlush(dpy_);
  }
  // A key pressed and released where the keyboard is, Control held when
  // asked.
  void Press(KeySym key, bool Control = false) {
    const KeyCode control = XKeysymToKeycode(dpy_, XK_Control_L), code = XKeysymToKeycode(dpy_, key);
    if (Control) XTestFakeKeyEvent(dpy_, control, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    if (Control) XTestFakeKeyEvent(dpy_, control, False, CurrentTime);
    XFlush(dpy_);
  }

  // The whole screen as the server shows it.
  TSurface ScreenPixels() { return Pixels(root_); }

  // ---- Under a window manager ----

  // Waits until Done holds, looking every 100 ms; false when it did not
  // within the time.
  bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Idle(100);
    }
    return true;
  }

  // A window manager announced itself on the root window.
  bool WindowManagerRunning() { return !WindowList(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); }
  // The window manager's clients, bottom to top.
  std::vector<Window> ClientsByStacking() { return WindowList(root_, "_NET_CLIENT_LIST_STACKING", XA_WINDOW); }
  // The first viewable client that Wanted accepts, within the time; 0 when
  // none came or the program ended first.
  Window WaitForClient(const std::function<bool(Window)>& Wanted, ChildProgram& program, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
      if (Window w = FindClient(Wanted)) return w;
      Idle(100);
    }
    return 0;
  }
  // A viewable client that Wanted accepts now, or 0.
  Window FindClient(const std::function<bool(Window)>& Wanted) {
    for (Window w : ClientsByStacking()) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable && Wanted(w)) return w;
    }
    return 0;
  }
  Window WaitForClient(const std::string& Name, ChildProgram& program, std::chrono::seconds limit) {
    return WaitForClient([&](Window w) { return NameOf(w) == Name; }, program, limit);
  }
  // The window W is transient for (WM_TRANSIENT_FOR), or 0.
  Window TransientFor(Window w) {
    Window owner = 0;
    return XGetTransientForHint(dpy_, w, &owner) ? owner : 0;
  }
  // The names of the atoms a property of W holds: "_NET_WM_WINDOW_TYPE"
  // (the types the program gave it), "_NET_WM_ALLOWED_ACTIONS" (what the
  // window manager lets the user do with it).
  std::vector<std::string> AtomNames(Window w, const char* Property) {
    std::vector<std::string> names;
    for (unsigned long a : WindowList(w, Property, XA_ATOM)) {
      char* name = XGetAtomName(dpy_, a);
      names.push_back(name ? name : "");
      if (name) XFree(name);
    }
    return names;
  }
  // _NET_WM_STATE of W holds the state named ("_NET_WM_STATE_MODAL").
  bool HasState(Window w, const char* State) {
    const Atom want = XInternAtom(dpy_, State, False);
    for (unsigned long a : WindowList(w, "_NET_WM_STATE", XA_ATOM))
      if (a == want) return true;
    return false;
  }
  // Asks the window manager to minimize W, as a task bar or a pager does
  // (WM_CHANGE_STATE to the root).
  void AskToMinimize(Window w) {
    XIconifyWindow(dpy_, w, DefaultScreen(dpy_));
    XFlush(dpy_);
  }
  // The window that has the window manager's activation, or 0.
  Window ActiveWindow() {
    const std::vector<Window> a = WindowList(root_, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return a.empty() ? 0 : a.front();
  }
  // Waits until the window manager has handled everything the server sent
  // it before: it answers a frame-extents request for a window of ours
  // after those. False when it did not answer within the time.
  bool WindowManagerCaughtUp(std::chrono::seconds limit) {
    const Window probe = XCreateSimpleWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy_, probe, PropertyChangeMask);
    const Atom extents = XInternAtom(dpy_, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(dpy_, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(dpy_);
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.atom == extents) answered = true;
      }
      if (!answered) {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        ::poll(&p, 1, 50);
      }
    }
    XDestroyWindow(dpy_, probe);
    XFlush(dpy_);
    return answered;
  }

 private:
  // A property of 32-bit items (windows, atoms) of a window.
  std::vector<unsigned long> WindowList(Window w, const char* Name, Atom Type) {
    std::vector<unsigned long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, Name, False), 0, 4096, False, Type, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32)
      items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return items;
  }
  // Waits up to Ms for the server, dropping the events it sends.
  void Idle(int Ms) {
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    ::poll(&p, 1, Ms);
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
    }
  }

  Display* dpy_ = nullptr;
  Window root_ = 0;
};

}  // namespace apptest
