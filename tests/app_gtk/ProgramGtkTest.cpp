// The program with a display, as a user starts it: on the test's X server
// (xvfb-run under ctest; FERROWICK_UI unset) on a folder prepared by
// tools/prepare-data.sh, it opens the main window "客戶資料匯出匯入輔助工具",
// which lists the customers; the window as the server shows it is the
// picture the program draws headless of the same state; a mouse button
// released on "列印標籤信封" opens the print menu at the pointer; the window
// manager's close button ends the program with status 0.
// Without a database the error box waits over the window; once it is
// answered the window stays open with its empty list, and closing it ends
// the program with status 1.
//
// The test process talks to the X server itself (Xlib, and the XTest
// extension for real input) and leaves what the server showed as PNG files
// in its build folder.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Surface.h"
#include "tests/app/ProgramFolder.h"

// Last: Xlib's macros (None, Bool, Status...) must not meet our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#ifndef FERROWICK_SHOT_DIR
#error "FERROWICK_SHOT_DIR must name the folder for the pictures of the windows"
#endif

namespace {

using apptest::ProgramFolder;
using testsupport::ChildProgram;

const std::string kCaption = "客戶資料匯出匯入輔助工具";

// A picture as 0x00RRGGBB pixels.
TSurface ReadPng(const std::string& File) {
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
long Differences(const TSurface& a, const TSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  long n = 0;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x) n += a.PixelRGB(x, y) != b.PixelRGB(x, y) ? 1 : 0;
  return n;
}

// The test's connection to the X server the program shows its windows on.
class XServer {
 public:
  XServer() : dpy_(XOpenDisplay(nullptr)) {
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
  Window WaitForMapped(const std::function<bool(Window)>& Wanted, ChildProgram& program,
                       std::chrono::seconds limit) {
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
        if ((e.type == UnmapNotify && e.xunmap.window == w) || (e.type == DestroyNotify && e.xdestroywindow.window == w))
          return true;
      }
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
        if ((e.type == UnmapNotify && e.xunmap.window == box) || (e.type == DestroyNotify && e.xdestroywindow.window == box))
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
  bool CloseUntilEnded(Window w, ChildProgram& program, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (program.Running() && std::chrono::steady_clock::now() < deadline) {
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

 private:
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

class ProgramGtkTest : public ::testing::Test {
 protected:
  // One prepared folder for every case: making the database takes a while.
  static void SetUpTestSuite() {
    prepared_ = new ProgramFolder;
    ChildProgram prepare = prepared_->Prepare();
    prepareStatus_ = prepare.Wait();
    prepareOutput_ = prepare.Out() + prepare.Err();
  }
  static void TearDownTestSuite() {
    delete prepared_;
    prepared_ = nullptr;
  }
  void SetUp() override {
    if (!x_.Open()) GTEST_SKIP() << "no X display (the GTK program tests run under xvfb-run from ctest)";
  }

  static std::string Shot(const char* Name) { return std::string(FERROWICK_SHOT_DIR) + "/" + Name; }

  // The program's window named Name as the server shows it, centred; 0
  // (with the failure said) when it does not come.
  Window SeeWindow(ChildProgram& program, const std::string& Name) {
    const Window w = x_.WaitForMapped(Name, program, std::chrono::seconds(100));
    if (!w) {
      ADD_FAILURE() << "no window named " << Name << " was shown\n" << program.Out() << program.Err();
      return 0;
    }
    x_.ExpectCentred(w);
    return w;
  }

  // The error box named "Ferrowick", drawn while the program waits under
  // it; its pixels kept as Picture in the build folder.
  Window SeeBox(ChildProgram& program, const char* picture) {
    const Window box = SeeWindow(program, "Ferrowick");
    if (!box) return 0;
    TSurface shot;
    const std::string drawn = x_.WaitUntilDrawn(box, program, std::chrono::seconds(60), shot);
    if (!drawn.empty()) {
      ADD_FAILURE() << drawn << "\n" << program.Out() << program.Err();
      return 0;
    }
    shot.SaveToPng(Utf8ToString(Shot(picture)));
    return box;
  }

  // The menu a mouse button opens on "列印標籤信封" (client point 378, 20):
  // a window of its own with its corner at the pointer; Escape closes it.
  void ExpectPrintMenuAtThePointer(Window main, ChildProgram& program, unsigned button) {
    int left = 0, top = 0, width = 0, height = 0;
    x_.Geometry(main, left, top, width, height);
    const int px = left + 378, py = top + 20;
    x_.Click(px, py, button);
    const Window menu = x_.WaitForMapped([&](Window w) { return w != main; }, program, std::chrono::seconds(30));
    ASSERT_NE(menu, 0u) << "no menu came\n" << program.Out() << program.Err();
    int mx = 0, my = 0, mw = 0, mh = 0;
    x_.Geometry(menu, mx, my, mw, mh);
    EXPECT_NEAR(mx, px, 2);
    EXPECT_NEAR(my, py, 2);
    EXPECT_GT(mh, 5 * 16) << "five entries";
    x_.Key(main, XK_Escape);
    EXPECT_TRUE(x_.WaitForGone(menu, std::chrono::seconds(30))) << "Escape left the menu open";
  }

  static ProgramFolder* prepared_;
  static int prepareStatus_;
  static std::string prepareOutput_;
  XServer x_;
};

ProgramFolder* ProgramGtkTest::prepared_ = nullptr;
int ProgramGtkTest::prepareStatus_ = -1;
std::string ProgramGtkTest::prepareOutput_;

TEST_F(ProgramGtkTest, TheMainWindowListsShowsWhatTheHeadlessPictureShowsAndClosingItEndsTheProgram) {
  ASSERT_EQ(prepareStatus_, 0) << prepareOutput_;
  // The same state drawn headless.
  const std::string headless = Shot("main-window-headless.png");
  {
    ChildProgram program = prepared_->Program({{"FERROWICK_UI", "headless"}, {"FERROWICK_SCREENSHOT", headless}});
    ASSERT_EQ(program.Wait(), 0) << program.Out() << program.Err();
  }
  const TSurface want = ReadPng(headless);

  ChildProgram program = prepared_->Program({{"FERROWICK_UI", std::nullopt}});
  const Window main = SeeWindow(program, kCaption);
  ASSERT_NE(main, 0u);
  TSurface shot;
  const long differ = x_.WaitUntilShown(main, want, program, std::chrono::seconds(60), shot);
  shot.SaveToPng(Utf8ToString(Shot("main-window-x.png")));
  EXPECT_EQ(differ, 0) << "pixels the X server shows otherwise than the headless picture (-1: another size); "
                       << "see main-window-x.png beside main-window-headless.png";

  for (unsigned button : {1u, 3u}) {
    SCOPED_TRACE(button == 1 ? "left button" : "right button");
    ExpectPrintMenuAtThePointer(main, program, button);
  }

  x_.AskToClose(main);
  EXPECT_EQ(program.Wait(), 0) << "0: no error box was shown\n" << program.Out() << program.Err();
}

TEST_F(ProgramGtkTest, WithoutADatabaseTheErrorBoxWaitsAndTheWindowStaysOpenUntilClosed) {
  ProgramFolder empty;  // no database
  ChildProgram program = empty.Program({{"FERROWICK_UI", "gtk"}});
  const Window box = SeeBox(program, "ferrowick-error-box.png");
  ASSERT_NE(box, 0u);
  x_.Key(box, XK_Return);
  ASSERT_TRUE(x_.WaitForGone(box, std::chrono::seconds(30)));
  ASSERT_TRUE(program.Running()) << "the window stays open after the error\n" << program.Out() << program.Err();
  const Window main = x_.WaitForViewable(kCaption, program, std::chrono::seconds(30));
  ASSERT_NE(main, 0u) << "the main window is not on the screen";
  // The window takes the close once the box has let go of it (enabled it
  // again); until then the request is ignored, as on a disabled window.
  EXPECT_TRUE(x_.CloseUntilEnded(main, program, std::chrono::seconds(60)));
  EXPECT_EQ(program.Wait(), 1) << program.Out() << program.Err();
}

}  // namespace
