// The printer's files: temporaries beside their targets renamed into place,
// names that take nothing existing, the documents folder, and page pixels.
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/printer/PrintOutput.h"

namespace gdi::print {

namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> tempCounter{0};

String EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  return v && *v == '/' ? Utf8ToString(v) : String();
}

String HomeFolder() {
  String home = EnvFolder("HOME");
  if (home.empty())
    if (struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = Utf8ToString(pw->pw_dir);
  return IncludeTrailingPathDelimiter(home.empty() ? String(u"/") : home);
}

// XDG_DOCUMENTS_DIR of the user-dirs file: "$HOME/..." or an absolute path
// in double quotes.
String UserDirsDocuments(const String& home) {
  String config = EnvFolder("XDG_CONFIG_HOME");
  if (config.empty()) config = home + u".config";
  std::ifstream in(StringToUtf8(IncludeTrailingPathDelimiter(config) + u"user-dirs.dirs"));
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.rfind(key, 0) != 0) continue;
    std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return String();
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0) return home + Utf8ToString(value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5));
    return value.rfind('/', 0) == 0 ? Utf8ToString(value) : String();
  }
  return String();
}

// Renames without replacing; false with EEXIST when the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without it: a hard link fails alike on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

void RaiseCannotWrite(const String& name, const String& reason) {
  throw EPrinter(u"The printer cannot write \"" + name + u"\": " + reason);
}

String DocumentsFolder() {
  const String home = HomeFolder();
  String docs = EnvFolder("XDG_DOCUMENTS_DIR");
  if (docs.empty()) docs = UserDirsDocuments(home);
  if (!docs.empty() && DirectoryExists(docs)) return IncludeTrailingPathDelimiter(docs);
  return home;
}

String TitleFileName(const String& title) {
  String name;
  for (Char c : Trim(title)) name.push_back(c < 0x20 || c == u'/' || c == u'\\' || c == 0x7F ? u'_' : c);
  if (name.empty()) name = u"Untitled";
  if (name[0] == u'.') name[0] = u'_';  // not a hidden file
  // File names hold 255 bytes; room is left for a number and an extension.
  while (StringToUtf8(name).size() > 200) {
    name.pop_back();
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  return name;
}

TSurface NewPage(const TPageSpec& page) {
  TSurface s = TSurface::Create(page.Width, page.Height);
  if (s.IsNull() || s.Empty())
    throw EPrinter(u"A page of " + IntToStr(page.Width) + u" x " + IntToStr(page.Height) +
                   u" pixels is too large to print");
  ClearPage(s);
  return s;
}

void ClearPage(const TSurface& page) {
  for (Integer y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(page.ScanLine(y));
    std::fill(row, row + page.Width(), 0xFFFFFFu);
  }
}

TOutputFile::TOutputFile(const String& target) : target_(target) {
  fs::path path(StringToUtf8(target));
  fs::path dir = path.parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) RaiseCannotWrite(target, SystemErrorText(ec.value()));
  }
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = (dir / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(tempCounter.fetch_add(1)) + ".tmp"))
                .string();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    temp_.clear();
    RaiseCannotWrite(target, SystemErrorText(e));
  }
}

TOutputFile::~TOutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool TOutputFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || error_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void TOutputFile::Fail(const String& reason) const {
  RaiseCannotWrite(target_, error_ ? SystemErrorText(error_) : reason);
}

const std::string& TOutputFile::WriteByName() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return temp_;
}

void TOutputFile::Close() {
  if (closed_) return;
  if (error_) Fail(String());
  int fd = fd_;
  fd_ = -1;
  // A file written through its name is opened again to reach the disk.
  if (fd < 0) fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) error_ = errno;
  if (fd >= 0 && ::close(fd) != 0 && !error_) error_ = errno;
  if (error_) Fail(String());
  closed_ = true;
}

String TOutputFile::Commit(bool replace) {
  Close();
  const std::string target = StringToUtf8(target_);
  if (replace) {
    if (::rename(temp_.c_str(), target.c_str()) != 0) RaiseCannotWrite(target_, SystemErrorText(errno));
    committed_ = true;
    return target_;
  }
  const String ext = ExtractFileExt(target_);
  const String stem = target_.substr(0, target_.size() - ext.size());
  for (int n = 0; n < 10000; ++n) {
    const String name = n == 0 ? target_ : stem + u" (" + IntToStr(n) + u")" + ext;
    if (RenameNoReplace(temp_, StringToUtf8(name))) {
      committed_ = true;
      return name;
    }
    if (errno != EEXIST) RaiseCannotWrite(name, SystemErrorText(errno));
  }
  RaiseCannotWrite(target_, SystemErrorText(EEXIST));
}

}  // namespace gdi::print
