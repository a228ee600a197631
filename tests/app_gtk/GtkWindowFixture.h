// The main window in the test process on the GTK back end (a private Xvfb
// under ctest), made as the program makes it, in a program folder of its
// own whose dbconfig.txt names the test's database. File dialogs are
// answered through the back end's file chooser hook with the file the test
// chose (ChooseFile); the desktop's opener is a stand-in that opens
// everything. Every wait pumps the window layer until a condition
// holds, a bounded number of times. Without a display the tests skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"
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
  }

  // The file the next open or save dialog answers with.
  static void ChooseFile(const String& File) { ChosenFile() = File; }

  // The data module and the window on Db, made as the program makes them,
  // not shown yet.
  TFormFerrowick* MakeWindow(const fbtest::TempDatabase& Db) {
    program_.Write("dbconfig.txt", "Database=" + StringToUtf8(Db.Database()) +
                                       "\r\nuser_name=" + StringToUtf8(fbtest::User()) + "\r\npassword=" +
                                       StringToUtf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n");
    RegisterFormFerrowickUnit();
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    return FormFerrowick;
  }

  // The data module and the window on Db, shown and listing.
  TFormFerrowick* ShowWindow(const fbtest::TempDatabase& Db) {
    TFormFerrowick* f = MakeWindow(Db);
    f->Show();
    EXPECT_TRUE(PumpUntil([&] { return f->CDS_DataMaster->Active() && IsWindowVisible(f->Handle()); }));
    return f;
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
  std::string path_;
  gtktest::XPointer x_;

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
