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
// The test process talks to the X server itself (XServer.h) and leaves what
// the server showed as PNG files in its build folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/app/ProgramFolder.h"
// Last: Xlib's macros.
#include "XServer.h"

namespace {

using apptest::ProgramFolder;
using apptest::XServer;
using testsupport::ChildProgram;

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
    shot.SaveToPng(Utf8ToString(apptest::ShotFile(picture)));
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
  const std::string headless = apptest::ShotFile("main-window-headless.png");
  {
    ChildProgram program = prepared_->Program({{"FERROWICK_UI", "headless"}, {"FERROWICK_SCREENSHOT", headless}});
    ASSERT_EQ(program.Wait(), 0) << program.Out() << program.Err();
  }
  const TSurface want = apptest::ReadPng(headless);

  ChildProgram program = prepared_->Program({{"FERROWICK_UI", std::nullopt}});
  const Window main = SeeWindow(program, apptest::kMainCaption);
  ASSERT_NE(main, 0u);
  TSurface shot;
  const long differ = x_.WaitUntilShown(main, want, program, std::chrono::seconds(60), shot);
  shot.SaveToPng(Utf8ToString(apptest::ShotFile("main-window-x.png")));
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
  const Window main = x_.WaitForViewable(apptest::kMainCaption, program, std::chrono::seconds(30));
  ASSERT_NE(main, 0u) << "the main window is not on the screen";
  // The window takes the close once the box has let go of it (enabled it
  // again); until then the request is ignored, as on a disabled window.
  EXPECT_TRUE(x_.CloseUntilEnded(main, program, std::chrono::seconds(60)));
  EXPECT_EQ(program.Wait(), 1) << program.Out() << program.Err();
}

// A program that meets its X server refusing connections comes up on it
// once it takes them, whether the server has claimed its display (its lock
// file is there) and does not listen yet or resets, or has not even started
// when the program looks. The database's server is a port nothing listens
// on, so the error box shows at once.
TEST_F(ProgramGtkTest, AProgramStartedBeforeItsXServerListensComesUpOnIt) {
  const struct {
    const char* Name;
    bool Claimed;                     // the server's lock is there before the program starts
    std::chrono::milliseconds Alone;  // how long the program runs without a server
  } cases[] = {
      {"the server has claimed its display but takes no connections (starting, resetting)", true,
       std::chrono::seconds(1)},
      {"the server starts after the program", false, std::chrono::milliseconds(500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int number = 200;
    while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
      ++number;
    const std::string display = ":" + std::to_string(number), lock = "/tmp/.X" + std::to_string(number) + "-lock";
    ProgramFolder folder;
    // The server is killed at the end: what it would have cleared.
    struct TLeftovers {
      std::string Lock, Socket;
      ~TLeftovers() {
        std::remove(Lock.c_str());
        std::remove(Socket.c_str());
      }
    } leftovers{lock, "/tmp/.X11-unix/X" + std::to_string(number)};
    if (c.Claimed) {
      // The lock as a server that is starting holds it; its process has
      // gone already, so the real server takes the lock over when it starts.
      const pid_t gone = ::fork();
      if (gone == 0) ::_exit(0);
      ASSERT_GT(gone, 0);
      ::waitpid(gone, nullptr, 0);
      char content[16];
      std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(gone));
      std::ofstream(lock) << content;
    }
    std::ofstream(folder.Path() + "/dbconfig.txt") << "Database=127.0.0.1/1:/nowhere/morvek.fdb\r\n";
    ChildProgram program = folder.Program({{"DISPLAY", display}, {"FERROWICK_UI", std::nullopt}});
    EXPECT_FALSE(x_.WaitUntil([&] { return !program.Running(); }, c.Alone))
        << "the program did not wait for its server\n"
        << program.Err();

    ChildProgram server({"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, folder.Path());
    std::unique_ptr<XServer> late;
    const bool listens = x_.WaitUntil(
        [&] {
          late = std::make_unique<XServer>(display.c_str());
          return late->Open() || !server.Running();
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(listens && late->Open()) << server.Err();
    const Window box = late->WaitForViewable("Ferrowick", program, std::chrono::seconds(60));
    EXPECT_NE(box, 0u) << "the program did not come up on its server\n" << program.Out() << program.Err();
  }
}

}  // namespace
