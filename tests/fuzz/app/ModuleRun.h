// The data module made as the program makes it (Application->CreateForm),
// with its program folder in the fuzz run's temporary folder. What reaches
// the application's error handling is collected: the module reports a file
// it cannot use in one plain Exception naming the file, and nothing else may
// arrive there.
#pragma once

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "../FuzzTarget.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"

namespace fuzzapp {

class TErrorLog : public TObject {
 public:
  void Record(TObject*, Exception* E) {
    if (typeid(*E) != typeid(Exception)) Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
    Messages.push_back(E->Message);
  }
  std::vector<String> Messages;
  std::string Unexpected;
};

// A program folder of its own per target, emptied before each run.
inline String ProgramFolder(const char16_t* Name) {
  const String folder = FuzzFolder() + Name + u"/";
  std::error_code ec;
  std::filesystem::remove_all(StringToUtf8(folder), ec);
  std::filesystem::create_directories(StringToUtf8(folder));
  return folder;
}

// Makes the module from Folder, calls Check with it and the error log, frees it.
template <class F>
void WithModule(const String& Folder, F Check) {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    Application->Initialize();
    RegisterSimpleDataModUnit();
    return true;
  }();
  (void)ready;
  SetProgramFolder(Folder);
  TErrorLog log;
  Application->OnException = TExceptionEvent(&log, &TErrorLog::Record);
  TSimpleDataMod* module = nullptr;
  Application->CreateForm(module);
  Application->OnException = nullptr;
  if (!module) FuzzFail("the data module was not made");
  if (!log.Unexpected.empty()) FuzzFail("making the data module raised " + log.Unexpected);
  if (log.Messages.size() > 1) FuzzFail("the data module reported more than one error");
  Check(*module, log.Messages);
  module->Free();
  SetProgramFolder(String());
}

}  // namespace fuzzapp
