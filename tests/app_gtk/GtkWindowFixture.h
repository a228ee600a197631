// The main window in the test process on the GTK back end (a private Xvfb
// under ctest), made as the program makes it, in a program folder of its
// own whose dbconfig.txt names the test's database. File dialogs are
// answered through the back end's file chooser hook with the file the test
// chose (ChooseFile); the desktop's opener is a stand-in that opens
// everything. Every wait pumps the window layer until a condition
// holds, a bounded number of times. Without a display the tests skip. A
// test that wants its windows managed as on an operator's desktop starts
// openbox on the display (StartOpenbox); without openbox it is skipped
// (failed under CI=true).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/XPointer.h"

namespace apptest {

class GtkWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.Open() || !Screen->HasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run from ctest)";
    SetProgramFolder(program_.Folder());
    previousChooser_ = ui::SetFileDialogProc(&AnswerWithChosenFile);
    // The desktop's opener shows what the window hands it (the exported
    // workbook): a stand-in that says it did, whatever the machine has.
    std::ofstream(opener_.File("xdg-open")) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener_.File("xdg-open"), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
    setenv("PATH", (opener_.Path() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    if (!x_.Open() || !Screen->HasDisplay()) return;
    setenv("PATH", path_.c_str(), 1);
    ui::SetFileDialogProc(previousChooser_);
    DropRunningOleServers();
    ResetApplication();
    SetProgramFolder(String());
    wm_.reset();
  }

  // Starts openbox on the display, from SetUp; the test is skipped (failed
  // under CI=true) without openbox or with another window manager there.
  void StartOpenbox() {
    if (!testsupport::OnPath("openbox")) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << "openbox is missing (tools/install-deps.sh installs it)";
      GTEST_SKIP() << "openbox is missing (tools/install-deps.sh installs it)";
    }
    if (x_.WindowManagerRunning()) GTEST_SKIP() << "another window manager runs on this display";
    wm_ = std::make_unique<testsupport::ChildProgram>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                      std::vector<testsupport::ChildProgram::EnvChange>{},
                                                      wmFolder_.Path());
    for (int i = 0; i < 300 && wm_->Running() && !x_.WindowManagerRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(x_.WindowManagerRunning()) << "openbox did not start\n" << wm_->Err();
  }

  // The file the next open or save dialog answers with.
  static void ChooseFile(const String& File) { ChosenFile() = File; }

  // The data module and the window on Database (an attach string), made
  // as the program makes them, not shown yet.
  TFormFerrowick* MakeWindow(const String& Database) {
    program_.Write("dbconfig.txt", "Database=" + StringToUtf8(Database) +
                                       "\r\nuser_name=" + StringToUtf8(fbtest::User()) + "\r\npassword=" +
                                       StringToUtf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n");
    RegisterFormFerrowickUnit();
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    return FormFerrowick;
  }
  TFormFerrowick* MakeWindow(const fbtest::TempDatabase& Db) { return MakeWindow(Db.Database()); }

  // The data module and the window on Database, shown and listing.
  TFormFerrowick* ShowWindow(const String& Database) {
    TFormFerrowick* f = MakeWindow(Database);
    f->Show();
    EXPECT_TRUE(PumpUntil([&] { return f->CDS_DataMaster->Active() && IsWindowVisible(f->Handle()); }));
    return f;
  }
  TFormFerrowick* ShowWindow(const fbtest::TempDatabase& Db) { return ShowWindow(Db.Database()); }

  // Clicks a control of the window with real input and waits until Done.
  bool ClickAndWait(TControl* Control, const std::function<bool()>& Done) {
    const TPoint at = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    x_.MoveTo(at.X, at.Y);
    if (!PumpUntil([&] { return Mouse->CursorPos() == at; })) return false;
    x_.Click();
    return PumpUntil(Done, 3000);
  }

  // Handles what is waiting until Done holds; false when it did not within
  // the bound. A timer wakes the wait when nothing else comes.
  static bool PumpUntil(const std::function<bool()>& Done, int Rounds = 500) {
    const UINT_PTR timer = SetTimer(0, 0, 20, nullptr);
    bool done = Done();
    for (int i = 0; i < Rounds && !done; ++i) {
      Application->ProcessMessages();
      done = Done();
      if (!done) WaitMessage();
    }
    KillTimer(0, timer);
    return done;
  }

  // The busy cursor's picture as the server shows it with the pointer where
  // it is now, learnt by switching it on and off; Normal gets the picture
  // shown before. False when the server never showed a change.
  bool LearnBusyCursor(gtktest::TServerCursor& Normal, gtktest::TServerCursor& Busy) {
    Normal = x_.CursorImage();
    Screen->SetCursor(crHourGlass);
    const bool shown = PumpUntil([&] {
      Busy = x_.CursorImage();
      return !Busy.SameImage(Normal) && !Busy.AnimationStandIn();
    });
    Screen->SetCursor(crDefault);
    return shown && PumpUntil([&] { return x_.CursorImage().SameImage(Normal); });
  }

  testsupport::TempFolder program_{"ferrowick-gtk-prog"};
  testsupport::TempFolder opener_{"ferrowick-gtk-opener"};
  testsupport::TempFolder wmFolder_{"ferrowick-gtk-wm"};
  std::string path_;
  gtktest::XPointer x_;
  std::unique_ptr<testsupport::ChildProgram> wm_;

 private:
  static String& ChosenFile() {
    static String file;
    return file;
  }
  static bool AnswerWithChosenFile(const ui::TFileDialogRequest&, ui::TFileDialogAnswer& Answer) {
    Answer.Files = {ChosenFile()};
    return true;
  }
  ui::TFileDialogProc previousChooser_ = nullptr;
};

}  // namespace apptest
