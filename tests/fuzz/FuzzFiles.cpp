/*
 * Keeps one temporary folder per process, made on first use, and writes named fuzz input files
 * into it.
 */
#include "FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace {

const testsupport::TempFolder& Folder() {
  static const testsupport::TempFolder folder("ferrowick-fuzz");
  return folder;
}

}  // namespace

String FuzzFolder() { return Folder().Folder(); }

String FuzzFile(StringView Name, std::string_view Bytes) {
  return Utf8ToString(Folder().Write(StringToUtf8(Name), Bytes));
}
