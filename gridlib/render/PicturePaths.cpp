/*
 * Resolves a path component by component, ignoring case where needed, and reads regular files
 * through that resolution. ResolvePathIgnoringCase normalizes the path and returns it unchanged
 * when lstat finds it. Otherwise it rebuilds the path, keeping components that exist and replacing
 * each missing one with a case-insensitive match from its folder's listing. ReadRegularFile
 * resolves first, then checks the opened descriptor before reading.
 */
#include "gridlib/render/PicturePaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace render {

namespace {

// lstat does not follow links, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of Dir whose name equals Name ignoring case, first in name
// order; empty when none.
std::string MatchInFolder(const std::string& Dir, const String& Name) {
  // An empty Dir means a relative path's first component, looked up in the current folder.
  DIR* d = ::opendir(Dir.empty() ? "." : Dir.c_str());
  if (!d) return {};
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (AnsiSameText(Utf8ToString(n), Name)) hits.push_back(n);
  }
  ::closedir(d);
  if (hits.empty()) return {};
  // The smallest name by byte order makes the choice independent of readdir order, e.g. "A.png"
  // wins over "a.png".
  return *std::min_element(hits.begin(), hits.end());
}

}  // namespace

String ResolvePathIgnoringCase(const String& Path) {
  const String norm = NormalizePath(Path);
  if (norm.empty()) return String();
  const std::string whole = StringToUtf8(norm);
  if (Exists(whole)) return norm;
  std::string base = norm[0] == u'/' ? "/" : "";
  std::size_t i = norm[0] == u'/' ? 1 : 0;
  // The "<=" lets the last component, which ends at size(), be handled; afterwards i is size()+1
  // and the loop stops.
  while (i <= norm.size()) {
    std::size_t j = norm.find(u'/', i);
    if (j == String::npos) j = norm.size();
    const String comp = norm.substr(i, j - i);
    i = j + 1;
    // Empty components from doubled or trailing slashes are skipped.
    if (comp.empty()) continue;
    std::string next = base.empty() || base.back() == '/' ? base + StringToUtf8(comp) : base + "/" + StringToUtf8(comp);
    // "." and ".." are kept as written, never matched against a listing.
    if (comp == u"." || comp == u".." || Exists(next)) {
      base = next;
      continue;
    }
    const std::string hit = MatchInFolder(base, comp);
    if (hit.empty()) return String();
    base = base.empty() || base.back() == '/' ? base + hit : base + "/" + hit;
  }
  return Utf8ToString(base);
}

bool ReadRegularFile(const String& Path, std::vector<Byte>& Bytes) {
  Bytes.clear();
  const String found = ResolvePathIgnoringCase(Path);
  if (found.empty()) return false;
  // O_NONBLOCK stops the open from waiting on a FIFO, and fstat then checks the descriptor
  // actually read, not the name.
  const int fd = ::open(StringToUtf8(found).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxPictureFileBytes;
  if (ok) {
    Bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < Bytes.size()) {
      const ssize_t n = ::read(fd, Bytes.data() + got, Bytes.size() - got);
      // On end of file or an error the loop stops, and Bytes is cut to what arrived while ok stays
      // true.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    Bytes.resize(got);
  }
  ::close(fd);
  if (!ok) Bytes.clear();
  return ok;
}

}  // namespace render
