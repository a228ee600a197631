// A folder of its own for a test (or a benchmark, or a fuzz target): made
// under Parent, else the system's temporary folder (TMPDIR, else /tmp), with
// a unique name starting with Prefix, removed with everything in it when the
// object goes. The
// constructor raises std::runtime_error when the folder cannot be made; the
// removal never raises.
//
//   testsupport::TempFolder dir("ferrowick-ini");
//   dir.Write("a.ini", "[S]\r\nK=V\r\n");
//   TIniFile ini(Utf8ToString(dir.File("a.ini")));
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/System.h"

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(std::string_view Prefix = "ferrowick-test", const std::filesystem::path& Parent = {}) {
    const std::filesystem::path parent = Parent.empty() ? std::filesystem::temp_directory_path() : Parent;
    std::string tmpl = (parent / (std::string(Prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = std::move(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have taken the write right away to see a save fail.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing '/'.
  const std::string& Path() const { return path_; }
  // The folder as the framework names folders: ending in '/'.
  String Folder() const { return Utf8ToString(path_) + u"/"; }
  // Name (which may hold sub-folders) inside the folder, in the name's kind
  // of string: File("a.ini") is a std::string, File(u"a.ini") a String.
  std::string File(std::string_view Name) const { return path_ + "/" + std::string(Name); }
  String File(std::u16string_view Name) const { return Folder() + String(Name); }
  // Writes Bytes as the file Name, making its sub-folders; returns its path.
  std::string Write(std::string_view Name, std::string_view Bytes) const {
    const std::string file = File(Name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return file;
  }
  // The bytes of the file Name ("" when there is none).
  std::string Read(std::string_view Name) const {
    std::ifstream f(File(Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  std::string path_;
};

}  // namespace testsupport
