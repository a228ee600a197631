// A throw-away base-schema database (fixture settings: forced writes off)
// and the tool's data module pointed at it, made in an empty program folder
// of its own (so that no dbconfig.txt or brenmoor folder is found); not yet
// connected. For the benchmarks of the data module.
#pragma once

#include <memory>

#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/TempFolder.h"

namespace benchsupport {

class DataModuleTarget {
 public:
  DataModuleTarget() : db_(morvektest::CreateBaseDatabase()) {
    SetProgramFolder(folder_.Folder());
    RegisterSimpleDataModUnit();
    module_ = Create<TSimpleDataMod>(nullptr);
    TStrings* p = module_->SQLConnection1->Params();
    p->SetValues(u"Database", db_->Database());
    p->SetValues(u"user_name", fbtest::User());
    p->SetValues(u"password", fbtest::Password());
  }
  ~DataModuleTarget() {
    module_->Free();
    SetProgramFolder(String());
  }
  DataModuleTarget(const DataModuleTarget&) = delete;
  DataModuleTarget& operator=(const DataModuleTarget&) = delete;

  TSimpleDataMod& Module() { return *module_; }
  const fbtest::TempDatabase& Db() const { return *db_; }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  testsupport::TempFolder folder_{"ferrowick-bench"};
  TSimpleDataMod* module_ = nullptr;
};

}  // namespace benchsupport
