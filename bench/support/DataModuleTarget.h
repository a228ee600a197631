// A throw-away base-schema database (fixture settings: forced writes off)
// and the tool's data module pointed at it, made in an empty program folder
// of its own (so that no dbconfig.txt or brenmoor folder is found); not yet
// connected. For the benchmarks of the data module.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "tests/app/MorvekDatabase.h"

namespace benchsupport {

class DataModuleTarget {
 public:
  DataModuleTarget() : db_(morvektest::CreateBaseDatabase()) {
    char tmpl[] = "/tmp/ferrowick-bench-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a program folder");
    folder_ = tmpl;
    SetProgramFolder(Utf8ToString(folder_));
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
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  DataModuleTarget(const DataModuleTarget&) = delete;
  DataModuleTarget& operator=(const DataModuleTarget&) = delete;

  TSimpleDataMod& Module() { return *module_; }
  const fbtest::TempDatabase& Db() const { return *db_; }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::string folder_;
  TSimpleDataMod* module_ = nullptr;
};

}  // namespace benchsupport
