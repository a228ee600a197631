// The temporary folder and unique file names in it.
#include "platform/core/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/core/FileUtils.h"

namespace {

// CopyOut and the length check before the search both refuse names this long or longer, so a
// buffer of this many characters always has room for the name and its zero.
constexpr std::size_t kNameChars = 260;  // the system's longest path, its zero included

// TMPDIR is used only when it is set, non-empty and stat reports a directory; otherwise the
// fallback is /tmp/.
String TempFolder() {
  const char* env = std::getenv("TMPDIR");
  struct stat st{};
  if (env && *env && ::stat(env, &st) == 0 && S_ISDIR(st.st_mode))
    return IncludeTrailingPathDelimiter(Utf8ToString(env));
  return u"/tmp/";
}

// Fills from the right with leading zeros, using only the low 16 bits; e.g. 0x1A3 gives 01A3.
String HexWord(UINT n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String s(4, u'0');
  for (int i = 3; i >= 0; --i, n >>= 4) s[static_cast<std::size_t>(i)] = kDigits[n & 0xF];
  return s;
}

String NameFor(const String& folder, const String& prefix, UINT number) {
  return folder + prefix + HexWord(number) + u".tmp";
}

bool CopyOut(const String& name, Char* buffer) {
  if (name.size() >= kNameChars) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return false;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  return true;
}

}  // namespace

DWORD GetTempPathW(DWORD BufferLength, Char* Buffer) {
  const String path = TempFolder();
  // With no Buffer, or one too small, returns the size needed including the zero: for /tmp/ (5
  // characters), a length of 5 returns 6, and a length of 6 copies and returns 5.
  if (!Buffer || path.size() + 1 > BufferLength) return static_cast<DWORD>(path.size() + 1);
  std::copy(path.begin(), path.end(), Buffer);
  Buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameW(const Char* PathName, const Char* Prefix, UINT Unique, Char* Buffer) {
  if (!PathName || !Buffer) return 0;
  const String folder = IncludeTrailingPathDelimiter(String(PathName));
  const String prefix = Prefix ? String(Prefix).substr(0, 3) : String();
  if (Unique != 0) {
    const UINT number = Unique & 0xFFFF;
    return CopyOut(NameFor(folder, prefix, number), Buffer) ? number : 0;
  }
  // Every number gives four hex digits, so one check with 0 covers every candidate's length.
  if (NameFor(folder, prefix, 0).size() >= kNameChars) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  // Start somewhere different for each process and moment, then walk the
  // numbers 1..0xFFFF once.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const UINT start = static_cast<UINT>((static_cast<unsigned long long>(now) ^ static_cast<UINT>(::getpid())) % 0xFFFF);
  for (UINT i = 0; i < 0xFFFF; ++i) {
    // Visits 1..0xFFFF once each and never 0: start 0xFFFE gives 0xFFFF, then 1, 2 and so on.
    const UINT number = (start + i) % 0xFFFF + 1;
    const String name = NameFor(folder, prefix, number);
    // O_EXCL makes open fail with EEXIST when the name exists, so creating the file is what claims
    // the number.
    const int fd = ::open(StringToUtf8(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      CopyOut(name, Buffer);
      return number;
    }
    // Any error other than an existing file ends the search at once.
    if (errno != EEXIST) {
      fw::SetLastErrorFromErrno(errno, name);
      return 0;
    }
  }
  fw::SetLastErrorFromErrno(EEXIST, folder);
  return 0;
}
