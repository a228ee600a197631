// The data module's tests: a program folder of its own per test, the
// module made as the program makes it (owned by the application, headless
// dialogs logged), and reading a database back on a connection of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MorvekDatabase.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/TempFolder.h"
#include "tests/support_ui/UiFixture.h"

namespace morvektest {

namespace fs = std::filesystem;

// A program folder of its own for each test; the data module reads its
// files from there.
class ProgramFolderGuard {
 public:
  ProgramFolderGuard() { SetProgramFolder(folder_.Folder()); }
  ~ProgramFolderGuard() { SetProgramFolder(String()); }
  fs::path Path() const { return folder_.Path(); }
  String Folder() const { return folder_.Folder(); }
  void Write(const std::string& name, const std::string& bytes) const { folder_.Write(name, bytes); }
  void MakeFolder(const std::string& name) const { fs::create_directories(folder_.File(name)); }

 private:
  testsupport::TempFolder folder_{"ferrowick-prog"};
};

inline std::string Utf8(const String& s) { return StringToUtf8(s); }

// The connection settings of a test database as dbconfig.txt lines.
inline std::string ConfigFor(const String& database) {
  return "Database=" + Utf8(database) + "\r\nuser_name=" + Utf8(fbtest::User()) +
         "\r\npassword=" + Utf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n";
}

inline std::vector<String> Lines(TStrings* s) {
  std::vector<String> v;
  for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
  return v;
}

// Rows of a statement on its own connection, each as its values joined by
// "|" (NULL as "<null>").
inline std::vector<String> Rows(const fbtest::TempDatabase& db, const String& sql) {
  std::unique_ptr<TComponent> owner(new TComponent(nullptr));
  auto* conn = new TSQLConnection(owner.get());
  conn->SetLoginPrompt(false);
  conn->Params()->SetValues(u"Database", db.Database());
  conn->Params()->SetValues(u"user_name", fbtest::User());
  conn->Params()->SetValues(u"password", fbtest::Password());
  conn->Params()->SetValues(u"servercharset", u"UTF8");
  auto* q = new TSQLQuery(owner.get());
  q->SetSQLConnection(conn);
  q->SQL()->SetText(sql);
  q->Open();
  std::vector<String> rows;
  while (!q->Eof()) {
    String row;
    for (Integer i = 0; i < q->Fields()->Count(); ++i) {
      TField* f = q->Fields()->Fields(i);
      row += (i ? u"|" : u"") + (f->IsNull() ? String(u"<null>") : f->AsString());
    }
    rows.push_back(row);
    q->Next();
  }
  return rows;
}

inline String Scalar(const fbtest::TempDatabase& db, const String& sql) {
  auto rows = Rows(db, sql);
  return rows.empty() ? String() : rows.front();
}

class DataModuleFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Application->Initialize();
    RegisterSimpleDataModUnit();
    folder_ = std::make_unique<ProgramFolderGuard>();
  }
  void TearDown() override {
    UiFixture::TearDown();  // frees the module with the application
    folder_.reset();
  }

  // The module as the program makes it (owned by the application).
  TSimpleDataMod* MakeModule() {
    TSimpleDataMod* m = nullptr;
    Application->CreateForm(m);
    return m;
  }
  // A module connected to db through dbconfig.txt, not yet connected.
  TSimpleDataMod* ModuleFor(const fbtest::TempDatabase& db) {
    folder_->Write("dbconfig.txt", ConfigFor(db.Database()));
    return MakeModule();
  }
  // The texts of the error boxes shown so far.
  std::vector<String> ErrorBoxes() {
    std::vector<String> v;
    for (const auto& d : dialogLog()) v.push_back(d.Text);
    return v;
  }

  std::unique_ptr<ProgramFolderGuard> folder_;
};

}  // namespace morvektest
