// The program with a display, as a user starts it: on the test's X server
// (xvfb-run under ctest; FERROWICK_UI unset) on a folder prepared by
// tools/prepare-data.sh, it prints its status line, shows it in a message
// box in the middle of the screen and waits; the box is closed as a user
// closes it (a key, a click on OK, the window manager's close) and the
// program ends with status 0.
// Without a database the error box waits alike and the program ends with
// status 1.
//
// The test process talks to the X server itself (Xlib, and the XTest
// extension for real input): it sees the box mapped with its caption and
// drawn (text on a light face) while the program still runs under it, and
// leaves what the server showed as PNG files in its build folder.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Surface.h"
#include "tests/app/ProgramFolder.h"

// Last: Xlib's macros (None, Bool, Status...) must not meet our names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#ifndef FERROWICK_SHOT_DIR
#error "FERROWICK_SHOT_DIR must name the folder for the pictures of the boxes"
#endif

namespace {

using apptest::ProgramFolder;
using testsupport::ChildProgram;

// The test's connection to the X server the program shows its windows on.
class XServer {
 public:
  XServer() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    root_ = DefaultRootWindow(dpy_);
    // Top-level windows are children of the root (no window manager).
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~XServer() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool Open() const { return dpy_ != nullptr; }

  // The first window named Name the server maps from now on, or 0 when the
  // program ended first or nothing came within the time.
  Window WaitForMapped(const std::string& name, ChildProgram& program, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == MapNotify && NameOf(e.xmap.window) == name) return e.xmap.window;
      }
      if (!program.Running()) return 0;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 100);
    }
    return 0;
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

  std::string NameOf(Window w) {
    char* name = nullptr;
    std::string s;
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

  // The box stands in the middle of the screen (give or take the frame a
  // window manager would add).
  void ExpectCentred(Window w) {
    int x = 0, y = 0, width = 0, height = 0;
    Geometry(w, x, y, width, height);
    XWindowAttributes screen{};
    XGetWindowAttributes(dpy_, root_, &screen);
    EXPECT_NEAR(x + width / 2, screen.width / 2, 16) << "the box is not centred across the screen";
    EXPECT_NEAR(y + height / 2, screen.height / 2, 32) << "the box is not centred down the screen";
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

  // A left click at a point of the screen.
  void Click(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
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

  // The program's box named "Ferrowick" as the server shows it: mapped,
  // centred, drawn while the program waits under it; its pixels kept as
  // Picture in the build folder for a person to look at. 0 (with the
  // failure said) when it is not so.
  Window SeeBox(ChildProgram& program, const char* picture) {
    const Window box = x_.WaitForMapped("Ferrowick", program, std::chrono::seconds(100));
    if (!box) {
      ADD_FAILURE() << "no box named Ferrowick was shown\n" << program.Out() << program.Err();
      return 0;
    }
    x_.ExpectCentred(box);
    TSurface shot;
    const std::string drawn = x_.WaitUntilDrawn(box, program, std::chrono::seconds(60), shot);
    if (!drawn.empty()) {
      ADD_FAILURE() << drawn << "\n" << program.Out() << program.Err();
      return 0;
    }
    shot.SaveToPng(Utf8ToString(std::string(FERROWICK_SHOT_DIR) + "/" + picture));
    return box;
  }

  static ProgramFolder* prepared_;
  static int prepareStatus_;
  static std::string prepareOutput_;
  XServer x_;
};

ProgramFolder* ProgramGtkTest::prepared_ = nullptr;
int ProgramGtkTest::prepareStatus_ = -1;
std::string ProgramGtkTest::prepareOutput_;

TEST_F(ProgramGtkTest, BoxWaitsUntilTheUserClosesItThenTheProgramEnds) {
  ASSERT_EQ(prepareStatus_, 0) << prepareOutput_;
  const std::string status = "Ferrowick: Connected to localhost:" + prepared_->Database() + "; ";
  const struct {
    const char* how;
    std::function<void(XServer&, Window)> close;
  } cases[] = {
      {"Enter presses OK", [](XServer& x, Window box) { x.Key(box, XK_Return); }},
      {"Escape closes the box", [](XServer& x, Window box) { x.Key(box, XK_Escape); }},
      {"a click on OK",
       [](XServer& x, Window box) {
         int left = 0, top = 0, width = 0, height = 0;
         x.Geometry(box, left, top, width, height);
         // The box's only button: centred, its 25 pixels ending 10 above
         // the bottom edge.
         x.Click(left + width / 2, top + height - 10 - 12);
       }},
      {"the window manager's close", [](XServer& x, Window box) { x.AskToClose(box); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ChildProgram program = prepared_->Program({{"FERROWICK_UI", std::nullopt}});
    const Window box = SeeBox(program, "ferrowick-box.png");
    ASSERT_NE(box, 0u);
    c.close(x_, box);
    EXPECT_EQ(program.Wait(), 0) << program.Out() << program.Err();
    EXPECT_NE(program.Out().find(status), std::string::npos) << program.Out();
  }
}

TEST_F(ProgramGtkTest, ErrorBoxWaitsTooAndTheProgramEndsWithAFailure) {
  ProgramFolder empty;  // no database
  ChildProgram program = empty.Program({{"FERROWICK_UI", "gtk"}});
  const Window box = SeeBox(program, "ferrowick-error-box.png");
  ASSERT_NE(box, 0u);
  x_.Key(box, XK_Return);
  EXPECT_EQ(program.Wait(), 1) << program.Out() << program.Err();
  EXPECT_EQ(program.Out().find("customers"), std::string::npos) << program.Out();
}

}  // namespace
