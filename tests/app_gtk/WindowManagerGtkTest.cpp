// The program under a window manager (openbox, started by the test on its
// X server), as an operator meets it, without a reachable database:
//   - the boxes are modal (_NET_WM_STATE_MODAL); the import's question
//     belongs to the main window (WM_TRANSIENT_FOR), is a dialog
//     (_NET_WM_WINDOW_TYPE_DIALOG) the window manager does not maximize
//     while the main window can be minimized and maximized; a click on the
//     main window leaves it on top with the window manager's activation;
//     minimized all the same (openbox offers it, and takes the main window
//     along), it comes back with the main window and keeps the keyboard;
//   - the question and the GTK file chooser come in Traditional Chinese; a
//     path typed into the chooser's location field and confirmed at once is
//     taken;
//   - without a session bus nothing of GTK, GLib or dconf reaches standard
//     error on the whole way.
// Pictures of the screen go to the build folder (openbox-error-box.png,
// openbox-question.png, openbox-file-chooser.png).
// Without openbox the test is skipped (failed under CI=true).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/ProgramFolder.h"
#include "tests/support/ChildProgram.h"
// Last: Xlib's macros.
#include "XServer.h"

namespace {

using apptest::ProgramFolder;
using apptest::XServer;
using std::chrono::seconds;
using testsupport::ChildProgram;

class WindowManagerGtkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.Open()) GTEST_SKIP() << "no X display (the GTK program tests run under xvfb-run from ctest)";
    if (!testsupport::OnPath("openbox")) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << "openbox is missing (tools/install-deps.sh installs it)";
      GTEST_SKIP() << "openbox is missing (tools/install-deps.sh installs it)";
    }
    if (x_.WindowManagerRunning()) GTEST_SKIP() << "another window manager runs on this display";
    wm_ = std::make_unique<ChildProgram>(std::vector<std::string>{"openbox", "--sm-disable"},
                                         std::vector<ChildProgram::EnvChange>{}, folder_.Path());
    ASSERT_TRUE(x_.WaitUntil([&] { return x_.WindowManagerRunning() || !wm_->Running(); }, seconds(30)) &&
                x_.WindowManagerRunning())
        << wm_->Out() << wm_->Err();
  }

  // The program on a folder whose database server does not answer (a port
  // nothing listens on: the first listing fails at once), with no session
  // bus and the settings store left to the program.
  ChildProgram Program() {
    std::ofstream(folder_.Path() + "/dbconfig.txt") << "Database=127.0.0.1/1:/nowhere/morvek.fdb\r\n";
    return folder_.Program({{"FERROWICK_UI", std::nullopt},
                            {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                            {"XDG_RUNTIME_DIR", std::nullopt},
                            {"GSETTINGS_BACKEND", std::nullopt}});
  }

  // Waits until the client shows text on a light face, then keeps a
  // picture of the whole screen.
  void Picture(Window w, ChildProgram& program, const char* Name) {
    TSurface shot;
    const std::string drawn = x_.WaitUntilDrawn(w, program, seconds(60), shot);
    EXPECT_EQ(drawn, "") << Name;
    EXPECT_TRUE(x_.ScreenPixels().SaveToPng(Utf8ToString(apptest::ShotFile(Name))));
  }

  // Waits until a window of the toolkit's own drawing shows itself: until
  // then the server shows what lay under it (the main window, or black).
  // Its pixels hold next to no black and stay the same for a moment.
  bool WaitUntilPainted(Window w) {
    TSurface before;
    return x_.WaitUntil(
        [&] {
          TSurface now = x_.Pixels(w);
          long black = 0;
          for (Integer y = 0; y < now.Height(); ++y)
            for (Integer x = 0; x < now.Width(); ++x) black += now.PixelRGB(x, y) == 0 ? 1 : 0;
          const bool done =
              black * 100 < static_cast<long>(now.Width()) * now.Height() && apptest::Differences(now, before) == 0;
          before = now;
          return done;
        },
        seconds(60));
  }

  // Stacked from bottom to top: the position of W, or -1.
  int Level(Window w) {
    const std::vector<Window> all = x_.ClientsByStacking();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == w) return static_cast<int>(i);
    return -1;
  }

  XServer x_;
  ProgramFolder folder_;
  std::unique_ptr<ChildProgram> wm_;
};

TEST_F(WindowManagerGtkTest, TheBoxesStayAboveTheMainWindowAndTheChooserSpeaksChineseWithoutNoise) {
  ChildProgram program = Program();
  // The error box of the first listing comes over the window, which shows
  // before its first listing starts.
  const Window box = x_.WaitForClient("Ferrowick", program, seconds(100));
  ASSERT_NE(box, 0u) << program.Out() << program.Err();
  Picture(box, program, "openbox-error-box.png");
  x_.Press(XK_Return);
  ASSERT_TRUE(x_.WaitForGone(box, seconds(30)));
  const Window main = x_.WaitForClient(apptest::kMainCaption, program, seconds(100));
  ASSERT_NE(main, 0u) << program.Out() << program.Err();

  // "匯入從Excel" asks first: the question is the main window's, modal for
  // it, in Chinese. The button is clicked once the window manager has
  // placed the window and the program has drawn it (under load either may
  // come late).
  ASSERT_TRUE(x_.WindowManagerCaughtUp(seconds(30)));
  ASSERT_TRUE(WaitUntilPainted(main)) << "the main window never drew itself";
  int left = 0, top = 0, width = 0, height = 0;
  x_.Geometry(main, left, top, width, height);
  x_.Click(left + 60, top + 366);
  const Window question = x_.WaitForClient("確認", program, seconds(60));
  ASSERT_NE(question, 0u) << program.Out() << program.Err();
  EXPECT_EQ(x_.TransientFor(question), main);
  EXPECT_TRUE(x_.HasState(question, "_NET_WM_STATE_MODAL"));
  EXPECT_EQ(x_.AtomNames(question, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
  const auto allows = [&](Window w, const std::string& Action) {
    const std::vector<std::string> actions = x_.AtomNames(w, "_NET_WM_ALLOWED_ACTIONS");
    return std::find(actions.begin(), actions.end(), Action) != actions.end();
  };
  EXPECT_FALSE(allows(question, "_NET_WM_ACTION_MAXIMIZE_HORZ") || allows(question, "_NET_WM_ACTION_MAXIMIZE_VERT"));
  EXPECT_TRUE(allows(main, "_NET_WM_ACTION_MINIMIZE") && allows(main, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
  ASSERT_TRUE(x_.WindowManagerCaughtUp(seconds(30)));
  EXPECT_GT(Level(question), Level(main));

  // A click on the main window, away from the question: the question stays
  // on top and keeps the activation, while the program and the window
  // manager answer the click.
  x_.Click(left + 20, top + height / 2);
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(x_.WindowManagerCaughtUp(seconds(30)));
    ASSERT_GT(Level(question), Level(main)) << "the main window came over its box (round " << round << ")";
  }
  EXPECT_EQ(x_.ActiveWindow(), question);
  Picture(question, program, "openbox-question.png");
  x_.AskToMinimize(question);
  ASSERT_TRUE(x_.WindowManagerCaughtUp(seconds(30)));
  EXPECT_TRUE(x_.WaitUntil(
      [&] {
        return !x_.HasState(question, "_NET_WM_STATE_HIDDEN") && !x_.HasState(main, "_NET_WM_STATE_HIDDEN") &&
               x_.ActiveWindow() == question;
      },
      seconds(30)))
      << "the question and the main window stayed minimized, or the question lost the keyboard";

  // Yes (the default button); the chooser takes a path typed at once into
  // its location field.
  testsupport::TempFolder books("ferrowick-wm-books");
  const std::string book = books.Path() + "/book.xlsx";
  std::filesystem::copy_file(std::string(FERROWICK_SOURCE_DIR) + "/tests/gridlib/services/data/sheets.xlsx", book);
  x_.Press(XK_Return);
  ASSERT_TRUE(x_.WaitForGone(question, seconds(30)));
  const Window chooser = x_.WaitForClient([&](Window w) { return w != main && w != question; }, program, seconds(60));
  ASSERT_NE(chooser, 0u) << program.Out() << program.Err();
  EXPECT_EQ(x_.NameOf(chooser), "開啟舊檔");
  EXPECT_EQ(x_.TransientFor(chooser), main);
  ASSERT_TRUE(x_.WaitUntil([&] { return x_.ActiveWindow() == chooser; }, seconds(60)));
  ASSERT_TRUE(WaitUntilPainted(chooser)) << "the chooser never drew itself";
  EXPECT_TRUE(x_.ScreenPixels().SaveToPng(Utf8ToString(apptest::ShotFile("openbox-file-chooser.png"))));
  // Ctrl+L and the path at once: the keys reach the location field that
  // Ctrl+L opens, none lost; Return once the chooser shows them (once more
  // while the field's completion list still takes it).
  x_.Press(XK_l, true);
  x_.Type(book);
  ASSERT_TRUE(WaitUntilPainted(chooser));
  bool taken = false;
  for (int i = 0; i < 10 && !taken; ++i) {
    x_.Press(XK_Return);
    taken = x_.WaitForGone(chooser, seconds(3));
  }
  ASSERT_TRUE(taken) << "the typed path was not taken";

  // Whatever the import says (the list is closed without a database) is
  // answered; then the window is closed.
  EXPECT_TRUE(x_.CloseUntilEnded(main, program, seconds(120), [&] {
    if (x_.FindClient([&](Window w) { return w != main && x_.TransientFor(w) == main; })) x_.Press(XK_Return);
  }));
  const std::string err = program.Err();
  for (const char* noise : {"Gtk-", "GLib", "dconf", "GdkPixbuf", "Pango-"})
    EXPECT_EQ(err.find(noise), std::string::npos) << noise << " on standard error:\n" << err;
}

}  // namespace
