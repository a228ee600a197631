// The main window's tests: the data module and the window made as the
// program makes them (Application->CreateForm into the globals, the window
// becoming the main form), in a program folder of their own whose
// dbconfig.txt names the test's database, driven headless.
//
// Sample databases are shared within a test suite (SampleDatabase()): the
// first connect brings one up to date, and the listing tests only read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DataModuleFixture.h"
#include "app/FrmFerrowick.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Clipbrd.h"

namespace morvektest {

class MainWindowFixture : public DataModuleFixture {
 public:
  static void TearDownTestSuite() { sample_.reset(); }

 protected:
  void SetUp() override {
    DataModuleFixture::SetUp();
    RegisterFormFerrowickUnit();
  }
  // The export leaves its text on the clipboard, as it should; the test
  // takes it off again so that nothing outlives it.
  void TearDown() override {
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
    DataModuleFixture::TearDown();
  }

  // A database with the sample rows shared by the suite's tests; tests
  // that change it make their own.
  static const fbtest::TempDatabase& SampleDatabase() {
    if (!sample_) sample_ = CreateBaseDatabase();
    return *sample_;
  }

  // The data module and the window, configured for Database, not shown.
  TFormFerrowick* MakeWindow(const String& Database) {
    folder_->Write("dbconfig.txt", ConfigFor(Database));
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    return FormFerrowick;
  }
  TFormFerrowick* MakeWindow(const fbtest::TempDatabase& Db) { return MakeWindow(Db.Database()); }
  // The same, shown (the show handler lists and reads the company row).
  TFormFerrowick* ShowWindow(const fbtest::TempDatabase& Db) {
    TFormFerrowick* f = MakeWindow(Db);
    show(f);
    return f;
  }

  // Types into the first record's PRICE_NO, through the grid's editor, a
  // number too large for it: the edit cannot be posted.
  void TypeUnpostableNumber(TFormFerrowick* F) {
    F->CDS_DataMaster->First();
    F->DBGrid1->SetSelectedIndex(F->CDS_DataMaster->FieldByName(u"PRICE_NO")->Index());
    key(VK_F2);
    key('A', {ssCtrl});
    type(u"99999999999");
  }

  // The list's values of one field, from the first record to the last.
  static std::vector<String> Column(TDataSet* Set, const String& Field) {
    std::vector<String> v;
    for (Set->First(); !Set->Eof(); Set->Next()) v.push_back(Set->FieldByName(Field)->AsString());
    return v;
  }

  // The dialogs shown so far, as "Kind: Text".
  std::vector<String> Dialogs() {
    std::vector<String> v;
    for (const auto& d : dialogLog()) v.push_back(d.Kind + u": " + d.Text);
    return v;
  }

 private:
  static inline std::unique_ptr<fbtest::TempDatabase> sample_;
};

}  // namespace morvektest
