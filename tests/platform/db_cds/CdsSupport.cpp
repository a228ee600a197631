/*
 * Creates a uniquely named temporary folder on construction and deletes it, with its contents, on
 * destruction.
 */
#include "CdsSupport.h"

#include <stdlib.h>

#include <filesystem>

namespace cdstest {

TTempDir::TTempDir() {
  // mkdtemp fills in the trailing XXXXXX in place, so it needs the string's writable buffer.
  std::string tmpl = (std::filesystem::temp_directory_path() / "cdstest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  dir_ = Utf8ToString(tmpl);
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(StringToUtf8(dir_), ec);
}

}  // namespace cdstest
