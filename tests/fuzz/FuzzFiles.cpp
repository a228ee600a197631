#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "FuzzTarget.h"

namespace {

class TFuzzFolder {
 public:
  TFuzzFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ferrowick-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
  }
  ~TFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
  static const TFuzzFolder folder;
  return folder.Path();
}

}  // namespace

String FuzzFolder() { return Utf8ToString(Folder().string() + "/"); }

String FuzzFile(StringView Name, std::string_view Bytes) {
  const std::filesystem::path file = Folder() / StringToUtf8(Name);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return Utf8ToString(file.string());
}
