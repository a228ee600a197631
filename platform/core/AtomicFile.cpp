#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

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

// Flushes the folder entry of a rename; some file systems cannot, which costs
// nothing but durability, so failures here are not reported.
void SyncFolder(const fs::path& dir) {
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

std::atomic<unsigned> tempCounter{0};

// Renames without replacing; false with errno EEXIST when the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without it: a hard link fails alike on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

String SystemErrorText(int code) {
  const char* d = ::strerrordesc_np(code);
  if (d) return Utf8ToString(d);
  return u"System error " + Utf8ToString(std::to_string(code < 0 ? -static_cast<long long>(code) : code));
}

// ---- TAtomicFile ------------------------------------------------------------------

TAtomicFile::TAtomicFile(const String& fileName, bool makeFolders) : fileName_(fileName) {
  if (fileName.empty()) {
    Failed(ENOENT);
    return;
  }
  // Replace what a symbolic link points to, not the link: followed link by
  // link, so that a link to a file not made yet keeps being a link too.
  fs::path target(StringToUtf8(fileName));
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    const fs::path to = fs::read_symlink(target, ec);
    if (ec) break;
    target = to.is_absolute() ? to : target.parent_path() / to;
  }
  target_ = target.string();
  const fs::path dir = target.parent_path();
  if (makeFolders && !MakeFolders(dir, reason_)) return;
  // The temporary file lives beside the target so that the rename stays
  // within one file system.
  const std::string base = target.filename().string();
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = (dir /
             ("." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1)) + ".tmp"))
                .string();
    fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    Failed(err);
  }
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Failed(int code) {
  if (reason_.empty()) reason_ = SystemErrorText(code);
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (!Ok() || fd_ < 0) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Failed(errno);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Up to the rename: the temporary file flushed and closed (given the old
// file's permission bits when it replaces one). False on any failure since
// construction.
bool TAtomicFile::Flush(bool keepMode) {
  if (Ok() && fd_ < 0 && !closed_) Failed(EBADF);  // committed already
  if (Ok() && keepMode) {
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        (fd_ >= 0 ? ::fchmod(fd_, old.st_mode & 07777) : ::chmod(temp_.c_str(), old.st_mode & 07777)) != 0)
      Failed(errno);
  }
  if (Ok() && fd_ >= 0 && ::fsync(fd_) != 0) Failed(errno);
  if (fd_ >= 0) {
    if (::close(fd_) != 0) Failed(errno);
    fd_ = -1;
  }
  return Ok();
}

// After the rename (or a failure on the way).
bool TAtomicFile::Committed(String& reason) {
  closed_ = false;
  if (!Ok()) {
    Discard();
    reason = reason_;
    return false;
  }
  temp_.clear();
  SyncFolder(fs::path(target_).parent_path());
  return true;
}

bool TAtomicFile::TryCommit(String& reason) {
  if (Flush(true) && ::rename(temp_.c_str(), target_.c_str()) != 0) Failed(errno);
  return Committed(reason);
}

bool TAtomicFile::TryCommitNew(String& taken, String& reason) {
  if (Flush(false)) {
    const fs::path target(target_);
    const std::string ext = target.has_stem() ? target.extension().string() : std::string();
    const std::string stem = target_.substr(0, target_.size() - ext.size());
    bool renamed = false;
    for (int n = 0; n < 10000 && Ok() && !renamed; ++n) {
      const std::string name = n == 0 ? target_ : stem + " (" + std::to_string(n) + ")" + ext;
      if (RenameNoReplace(temp_, name)) {
        renamed = true;
        taken = Utf8ToString(name);
      } else if (errno != EEXIST) {
        Failed(errno);
      }
    }
    if (!renamed) Failed(EEXIST);
  }
  return Committed(reason);
}

bool TAtomicFile::Close() {
  if (closed_) return Ok();
  if (Ok() && fd_ >= 0 && ::fsync(fd_) != 0) Failed(errno);
  if (fd_ >= 0 && ::close(fd_) != 0) Failed(errno);
  fd_ = -1;
  closed_ = Ok();
  return Ok();
}

void TAtomicFile::Commit() {
  String reason;
  if (!TryCommit(reason)) throw EFCreateError(u"Cannot write file \"" + fileName_ + u"\": " + reason);
}

// ---- Whole files ----------------------------------------------------------------------

bool TryAtomicWriteFile(const String& fileName, std::string_view bytes, String& reason) {
  TAtomicFile file(fileName);
  file.Write(bytes);
  return file.TryCommit(reason);
}

void AtomicWriteFile(const String& fileName, std::string_view bytes) {
  TAtomicFile file(fileName);
  file.Write(bytes);
  file.Commit();
}

TReadFileResult ReadWholeFile(const String& fileName, std::string& bytes, String& reason) {
  bytes.clear();
  int fd = ::open(StringToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC);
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
