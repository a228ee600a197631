// The main window of the tool on a given database, for the window
// benchmarks: a program folder of its own with dbconfig.txt, a report
// previewer that does nothing, the data module and the window created and
// shown. Drawn offscreen (the caller sets FERROWICK_UI=headless before any
// window is made). Destroying it destroys the forms and forgets the folder.
#pragma once

#include <string>

#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "tests/support/FbTestDatabase.h"
#include "tests/support/TempFolder.h"

namespace benchsupport {

class MainWindowTarget {
 public:
  MainWindowTarget(const fbtest::TempDatabase& Db, const char* FolderName) : folder_(FolderName) {
    SetProgramFolder(folder_.Folder());
    folder_.Write("dbconfig.txt", "Database=" + StringToUtf8(Db.Database()) + "\r\nuser_name=" +
                                      StringToUtf8(fbtest::User()) + "\r\npassword=" +
                                      StringToUtf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n");
    RegisterBuiltinModule(u"RptPreview", {{"ShowPreview", reinterpret_cast<void*>(&DoNothing)}});
    Application->Initialize();
    RegisterFormFerrowickUnit();
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    FormFerrowick->Show();
    Application->ProcessMessages();
  }
  ~MainWindowTarget() {
    Application->DestroyComponents();
    UnregisterBuiltinModule(u"RptPreview");
    SetProgramFolder(String());
  }
  MainWindowTarget(const MainWindowTarget&) = delete;
  MainWindowTarget& operator=(const MainWindowTarget&) = delete;

  TFormFerrowick* Window() const { return FormFerrowick; }
  String Folder() const { return folder_.Folder(); }
  std::string File(const char* Name) const { return folder_.File(Name); }

 private:
  static void DoNothing() {}
  testsupport::TempFolder folder_;
};

}  // namespace benchsupport
