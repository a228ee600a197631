#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string ToNative(const String& s) { return StringToUtf8(s); }

std::string DecimalText(unsigned long long v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v);
  return s;
}

// Creates the folder and its parents; false with Reason when that fails.
bool MakeFolders(const fs::path& dir, String& reason) {
  if (dir.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec) {
    reason = u"cannot create folder \"" + Utf8ToString(dir.string()) + u"\": " + SystemErrorText(ec.value());
    return false;
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder entry of a rename; some file systems cannot, which costs
// nothing but durability, so failures here are not reported.
void SyncFolder(const fs::path& dir) {
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

std::atomic<unsigned> tempCounter{0};

}  // namespace

String SystemErrorText(int code) {
  const char* d = ::strerrordesc_np(code);
  if (d) return Utf8ToString(d);
  return u"System error " + Utf8ToString(DecimalText(static_cast<unsigned long long>(code < 0 ? -code : code)));
}

bool TryAtomicWriteFile(const String& fileName, std::string_view bytes, String& reason) {
  if (fileName.empty()) {
    reason = SystemErrorText(ENOENT);
    return false;
  }
  fs::path target(ToNative(fileName));
  std::error_code ec;
  // Replace what a symbolic link points to, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  fs::path dir = target.parent_path();
  if (!MakeFolders(dir, reason)) return false;

  struct stat old {};
  bool hadOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // The temporary file lives beside the target so that the rename stays
  // within one file system.
  std::string base = target.filename().string();
  int fd = -1;
  fs::path temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = "." + base + "." + DecimalText(static_cast<unsigned long long>(::getpid())) + "-" +
                       DecimalText(tempCounter.fetch_add(1)) + ".tmp";
    temp = dir / name;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    reason = SystemErrorText(errno);
    return false;
  }

  int err = 0;
  bool ok = WriteAll(fd, bytes, err);
  if (ok && hadOld && ::fchmod(fd, old.st_mode & 07777) != 0) { err = errno; ok = false; }
  if (ok && ::fsync(fd) != 0) { err = errno; ok = false; }
  if (::close(fd) != 0 && ok) { err = errno; ok = false; }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) { err = errno; ok = false; }
  if (!ok) {
    ::unlink(temp.c_str());
    reason = SystemErrorText(err);
    return false;
  }
  SyncFolder(dir);
  return true;
}

void AtomicWriteFile(const String& fileName, std::string_view bytes) {
  String reason;
  if (!TryAtomicWriteFile(fileName, bytes, reason))
    throw EFCreateError(u"Cannot write file \"" + fileName + u"\": " + reason);
}

TReadFileResult ReadWholeFile(const String& fileName, std::string& bytes, String& reason) {
  bytes.clear();
  int fd = ::open(ToNative(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT || e == ENOTDIR) return TReadFileResult::Missing;
    reason = SystemErrorText(e);
    return TReadFileResult::Failed;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = SystemErrorText(errno);
      ::close(fd);
      bytes.clear();
      return TReadFileResult::Failed;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return TReadFileResult::Ok;
}
