/*
 * Implements path-string helpers, file and directory operations over POSIX calls, a per-thread
 * error code, directory search, and command-line and folder lookup. Paths may use backslashes;
 * these are turned into '/' before any system call. Each failure maps errno to a Windows-style
 * code kept in lastError, which GetLastError returns and SysErrorMessage turns into text.
 * FindFirst reads and sorts the whole directory into heap state that FindNext walks and FindClose
 * frees. The program and config folders check an override first, then environment variables, then
 * system defaults.
 */
#include "platform/core/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

namespace {
// Kept per thread, so a failure on one thread never overwrites the code another thread is about to
// read.
thread_local Integer lastError = 0;

bool IsDelim(Char c) { return c == u'/' || c == u'\\'; }

std::string Native(const String& path) { return StringToUtf8(NormalizePath(path)); }

// This returns the 1-based position of the last '/' or '\\' (or '.' when withDot is set), which is
// also the 0-based start of what follows. It returns 0 when there is none. For example, "a/b.txt"
// with withDot gives 4, the index just past the dot.
Integer LastDelimiter(const String& s, bool withDot) {
  for (Integer i = static_cast<Integer>(s.size()) - 1; i >= 0; --i) {
    Char c = s[i];
    if (IsDelim(c) || (withDot && c == u'.')) return i + 1;
  }
  return 0;
}

String Dec(Int64 v) { return Utf8ToString(std::to_string(v)); }

bool StatPath(const String& name, struct stat& st) {
  // An empty name is reported as missing instead of being passed to stat.
  if (name.empty()) return false;
  return ::stat(Native(name).c_str(), &st) == 0;
}
}  // namespace

String NormalizePath(const String& Path) {
  String s = Path;
  std::replace(s.begin(), s.end(), u'\\', u'/');
  return s;
}

bool IsPathDelimiter(const String& S, Integer Index) {
  // Index is 1-based. Index 0 or any index past the end gives false, so an empty string never has
  // a trailing delimiter.
  return Index >= 1 && Index <= static_cast<Integer>(S.size()) && IsDelim(S[Index - 1]);
}

String ExtractFilePath(const String& FileName) { return FileName.substr(0, LastDelimiter(FileName, false)); }

String ExtractFileDir(const String& FileName) {
  Integer i = LastDelimiter(FileName, false);
  // This drops the final delimiter unless it is the root or follows another delimiter. For
  // example, "/a/b" gives i=3, so the result is "/a", while "/b" gives i=1 and the result is "/".
  if (i > 1 && !IsDelim(FileName[i - 2])) --i;
  return FileName.substr(0, i);
}

String ExtractFileName(const String& FileName) { return FileName.substr(LastDelimiter(FileName, false)); }

String ExtractFileExt(const String& FileName) {
  Integer i = LastDelimiter(FileName, true);
  // For "a/b.txt", i is 4 and the result is ".txt". For "a.b/c", the last match is the '/', so the
  // result is empty.
  if (i > 0 && FileName[i - 1] == u'.') return FileName.substr(i - 1);
  return String();
}

String ExtractFileDrive(const String& FileName) {
  (void)FileName;
  // This always returns an empty string, whatever the input.
  return String();
}

String ChangeFileExt(const String& FileName, const String& Extension) {
  Integer i = LastDelimiter(FileName, true);
  // For "a.txt" with ".bak", the result is "a.bak". A name whose last delimiter-or-dot is a path
  // delimiter, such as "d.x/f", gets the extension appended.
  if (i == 0 || FileName[i - 1] != u'.') return FileName + Extension;
  return FileName.substr(0, i - 1) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
  // An empty S gets "/".
  if (IsPathDelimiter(S, static_cast<Integer>(S.size()))) return S;
  return S + u'/';
}

String ExcludeTrailingPathDelimiter(const String& S) {
  if (IsPathDelimiter(S, static_cast<Integer>(S.size()))) return S.substr(0, S.size() - 1);
  return S;
}

// Resolves "." and ".." purely on the text, without following links. A ".." at the root is
// dropped. A relative name is based on the current directory. For example, "/a/./b/../c/" gives
// "/a/c/".
String ExpandFileName(const String& FileName) {
  String s = NormalizePath(FileName);
  if (s.empty()) return s;
  if (s[0] != u'/') s = IncludeTrailingPathDelimiter(GetCurrentDir()) + s;
  bool trailing = s.back() == u'/';
  std::vector<String> parts;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find(u'/', i);
    if (j == String::npos) j = s.size();
    String part = s.substr(i, j - i);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    // Moving past the end when j is the string size ends the loop.
    i = j + 1;
  }
  String out;
  for (const String& p : parts) out += u'/' + p;
  // When every part collapses, the result is the root "/", and a trailing slash in the input is
  // kept.
  if (out.empty() || trailing) out += u'/';
  return out;
}

bool FileExists(const String& FileName) {
  struct stat st;
  return StatPath(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat st;
  return StatPath(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const String& Dir) {
  if (Dir.empty()) return false;
  if (::mkdir(Native(Dir).c_str(), 0777) == 0) return true;
  fw::SetLastErrorFromErrno(errno, Dir);
  return false;
}

bool ForceDirectories(const String& Dir) {
  // Empty input raises instead of returning false. Trailing slashes are stripped, but a lone "/"
  // is kept.
  if (Dir.empty()) throw EInOutError(u"Unable to create directory");
  String d = NormalizePath(Dir);
  while (d.size() > 1 && d.back() == u'/') d.pop_back();
  if (DirectoryExists(d)) return true;
  String parent = ExtractFileDir(d);
  // The parent != d test stops the recursion at the root, whose ExtractFileDir is itself.
  if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
  // Creation also counts as success if mkdir failed but the directory exists afterwards. In that
  // case lastError still holds the mkdir error.
  return CreateDir(d) || DirectoryExists(d);
}

bool RemoveDir(const String& Dir) {
  if (::rmdir(Native(Dir).c_str()) == 0) return true;
  fw::SetLastErrorFromErrno(errno, Dir);
  return false;
}

bool DeleteFile(const String& FileName) {
  // A directory is rejected before unlink and reported as EISDIR, which maps to
  // ERROR_ACCESS_DENIED.
  if (DirectoryExists(FileName)) {
    fw::SetLastErrorFromErrno(EISDIR, FileName);
    return false;
  }
  if (::unlink(Native(FileName).c_str()) == 0) return true;
  fw::SetLastErrorFromErrno(errno, FileName);
  return false;
}

bool RenameFile(const String& OldName, const String& NewName) {
  std::string from = Native(OldName), to = Native(NewName);
  // RENAME_NOREPLACE makes an existing target fail with EEXIST instead of being overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // File systems without no-replace renames: check, then rename.
    struct stat st;
    // lstat is used so that a dangling symbolic link at the target also counts as existing.
    if (::lstat(to.c_str(), &st) == 0) {
      fw::SetLastErrorFromErrno(EEXIST, NewName);
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
  }
  // The error is mapped against OldName, so ENOENT is judged from the old name's directory.
  fw::SetLastErrorFromErrno(errno, OldName);
  return false;
}

String GetCurrentDir() {
  std::string buf(4096, '\0');
  // The buffer doubles while getcwd reports ERANGE. Any other failure gives an empty string.
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return String();
    buf.resize(buf.size() * 2);
  }
  return Utf8ToString(buf.c_str());
}

bool SetCurrentDir(const String& Dir) {
  if (::chdir(Native(Dir).c_str()) == 0) return true;
  fw::SetLastErrorFromErrno(errno, Dir);
  return false;
}

void ChDir(const String& Dir) {
  if (!SetCurrentDir(Dir)) throw EInOutError(SysErrorMessage(GetLastError()));
}

// ---- handles ----

THandle FileOpen(const String& FileName, Cardinal Mode) {
  // Access in the low two bits: 0 read, 1 write, 2 both; share bits ignored.
  int access = (Mode & 3) == 1 ? O_WRONLY : ((Mode & 3) == 2 ? O_RDWR : O_RDONLY);
  // O_CLOEXEC keeps the descriptor out of programs started by exec. Mode 2 opens read-write; mode
  // 3 falls through to read-only.
  int fd = ::open(Native(FileName).c_str(), access | O_CLOEXEC);
  if (fd < 0) {
    fw::SetLastErrorFromErrno(errno, FileName);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // open succeeds on a directory in read-only mode, so this rejects it explicitly.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fw::SetLastErrorFromErrno(EISDIR, FileName);
    return INVALID_HANDLE_VALUE;
  }
  return static_cast<THandle>(fd);
}

THandle FileCreate(const String& FileName) {
  // This creates the file or empties an existing one. The final permission bits are 0666 less the
  // process umask.
  int fd = ::open(Native(FileName).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    fw::SetLastErrorFromErrno(errno, FileName);
    return INVALID_HANDLE_VALUE;
  }
  return static_cast<THandle>(fd);
}

Integer FileRead(THandle Handle, void* Buffer, Cardinal Count) {
  for (;;) {
    // A read interrupted by a signal is retried. A result of 0 means end of file.
    ssize_t n = ::read(static_cast<int>(Handle), Buffer, Count);
    if (n >= 0) return static_cast<Integer>(n);
    if (errno != EINTR) {
      fw::SetLastErrorFromErrno(errno);
      return -1;
    }
  }
}

Integer FileWrite(THandle Handle, const void* Buffer, Cardinal Count) {
  const char* p = static_cast<const char*>(Buffer);
  Cardinal done = 0;
  while (done < Count) {
    ssize_t n = ::write(static_cast<int>(Handle), p + done, Count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fw::SetLastErrorFromErrno(errno);
      // After a partial write, this returns the number of bytes written so far; -1 means nothing
      // was written.
      return done ? static_cast<Integer>(done) : -1;
    }
    done += static_cast<Cardinal>(n);
  }
  return static_cast<Integer>(done);
}

Int64 FileSeek(THandle Handle, Int64 Offset, Integer Origin) {
  // Origin 1 is the current position and 2 is the end; any other value counts from the start.
  int whence = Origin == 1 ? SEEK_CUR : (Origin == 2 ? SEEK_END : SEEK_SET);
  off_t r = ::lseek(static_cast<int>(Handle), static_cast<off_t>(Offset), whence);
  if (r < 0) {
    fw::SetLastErrorFromErrno(errno);
    return -1;
  }
  return r;
}

bool fw::TruncateFile(THandle Handle, Int64 Size) {
  if (::ftruncate(static_cast<int>(Handle), static_cast<off_t>(Size)) == 0) return true;
  SetLastErrorFromErrno(errno);
  return false;
}

void FileClose(THandle Handle) {
  // INVALID_HANDLE_VALUE is skipped, so closing a failed open does nothing.
  if (Handle != INVALID_HANDLE_VALUE) ::close(static_cast<int>(Handle));
}

// ---- errors ----

Integer GetLastError() { return lastError; }
void SetLastError(Integer ErrorCode) { lastError = ErrorCode; }

Integer fw::SetLastErrorFromErrno(int Errno, const String& Path) {
  Integer code;
  switch (Errno) {
    // An Errno of 0 clears the stored code.
    case 0: code = 0; break;
    case ENOENT:
      code = ERROR_FILE_NOT_FOUND;
      if (!Path.empty()) {
        String dir = ExtractFileDir(NormalizePath(Path));
        // ENOENT is split by checking the folder. For example, "/nope/x" with no /nope gives
        // ERROR_PATH_NOT_FOUND, and a missing x in an existing folder gives ERROR_FILE_NOT_FOUND.
        if (!dir.empty() && !DirectoryExists(dir)) code = ERROR_PATH_NOT_FOUND;
      }
      break;
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EMFILE: case ENFILE: code = 4; break;
    case EACCES: case EPERM: case EISDIR: case EROFS: code = ERROR_ACCESS_DENIED; break;
    case ENOMEM: code = 8; break;
    case EBADF: code = 6; break;
    case EBUSY: case ETXTBSY: code = 32; break;
    case EEXIST: code = 183; break;
    case ENOTEMPTY: code = 145; break;
    case ENOSPC: case EDQUOT: code = 112; break;
    case ENAMETOOLONG: code = 206; break;
    case EINVAL: code = 87; break;
    case EXDEV: code = 17; break;
    // An unmapped errno is offset by 0x20000000 so that SysErrorMessage can recover it and
    // describe it.
    default: code = 0x20000000 + Errno; break;
  }
  lastError = code;
  return code;
}

String SysErrorMessage(Integer ErrorCode) {
  switch (ErrorCode) {
    case 0: return u"The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return u"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return u"The system cannot find the path specified.";
    case 4: return u"The system cannot open the file.";
    case ERROR_ACCESS_DENIED: return u"Access is denied.";
    case 6: return u"The handle is invalid.";
    case 8: return u"Not enough storage is available to process this command.";
    case 17: return u"The system cannot move the file to a different disk drive.";
    case ERROR_NO_MORE_FILES: return u"There are no more files.";
    case 32: return u"The process cannot access the file because it is being used by another process.";
    case 87: return u"The parameter is incorrect.";
    case 112: return u"There is not enough space on the disk.";
    case 145: return u"The directory is not empty.";
    case 183: return u"Cannot create a file when that file already exists.";
    case 206: return u"The filename or extension is too long.";
    default: break;
  }
  // Only codes above the offset are treated as errno values. strerrordesc_np returns null for
  // unknown numbers, and those fall through to the generic text.
  if (ErrorCode > 0x20000000) {
    const char* d = ::strerrordesc_np(ErrorCode - 0x20000000);
    if (d) return Utf8ToString(d) + u'.';
  }
  return u"System error " + Dec(ErrorCode) + u'.';
}

// ---- search ----

bool MatchesMask(const String& FileName, const String& Mask) {
  // These two masks match every name, so "*.*" also matches names without a dot.
  if (Mask == u"*.*" || Mask == u"*") return true;
  // Simple case mapping keeps lengths, so positions still line up.
  String name = AnsiUpperCase(FileName), mask = AnsiUpperCase(Mask);
  // This is a wildcard match with one backtrack point. starM is the last '*' and starN is where it
  // began matching. On a mismatch, the star takes one more character. For example, "*.TXT" against
  // "A.B.TXT" first fails at ".B" and then succeeds at the second dot.
  std::size_t n = 0, m = 0, starN = String::npos, starM = String::npos;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (starM != String::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  // Any trailing '*' characters were skipped above, so the mask matches only if every mask
  // character has been used.
  return m == mask.size();
}

namespace {
// This holds every matching record, read up front, and the index of the one FindNext returns next.
struct FindState {
  std::vector<TSearchRec> found;
  std::size_t next = 0;
};

Integer DosDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  Integer year = tm.tm_year + 1900;
  Integer dos = 0;
  // DOS packing holds only the years 1980 to 2107; other years give 0. Seconds are stored halved,
  // so 59 seconds is stored as 29.
  if (year >= 1980 && year <= 2107)
    dos = ((year - 1980) << 25) | ((tm.tm_mon + 1) << 21) | (tm.tm_mday << 16) | (tm.tm_hour << 11) |
          (tm.tm_min << 5) | (tm.tm_sec / 2);
  return dos;
}

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
Int64 DaysFromEpoch(Int64 y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at the end of the year. This lets the era and
  // day-of-era sums skip a leap test. For example, 1970-01-01 gives 25569.
  y -= m <= 2;
  Int64 era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  Int64 unixDays = era * 146097 + static_cast<Int64>(doe) - 719468;
  return unixDays + 25569;  // 1970-01-01 is day 25569
}

TDateTime LocalStamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // The time of day becomes a fraction of a day, so 12:00:00 adds 0.5.
  return static_cast<double>(DaysFromEpoch(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) +
         (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

bool FillRec(const std::string& dir, const std::string& name, TSearchRec& r) {
  std::string full = dir + name;
  struct stat st;
  // stat follows links. lstat is tried next, so a dangling link is still listed.
  if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return false;
  r.Name = Utf8ToString(name);
  r.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<Int64>(st.st_size);
  Integer attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  else attr |= faArchive;
  // Names starting with a dot are hidden, except "." and "..". Read-only comes from the owner
  // write bit.
  if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
  if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
  r.Attr = attr;
  r.Time = DosDateTime(st.st_mtime);
  r.TimeStamp = LocalStamp(st.st_mtime);
  return true;
}
}  // namespace

Integer FindFirst(const String& Path, Integer Attr, TSearchRec& F) {
  F = TSearchRec();
  String p = NormalizePath(Path);
  String dir = ExtractFilePath(p), mask = ExtractFileName(p);
  // A path with no folder part searches the current directory.
  std::string nativeDir = StringToUtf8(dir.empty() ? String(u"./") : dir);
  DIR* d = ::opendir(nativeDir.c_str());
  if (!d) {
    Integer code = fw::SetLastErrorFromErrno(errno, dir);
    // Any ENOENT here means the searched folder itself is missing, so it is reported as a missing
    // path.
    if (code == ERROR_FILE_NOT_FOUND) code = ERROR_PATH_NOT_FOUND;  // the folder itself is missing
    SetLastError(code);
    return code;
  }
  // Hidden, system, volume and directory entries pass only when Attr asks for them. Other
  // attributes never filter. For example, Attr 0 drops ".", ".." and every subfolder.
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  // The state is owned through F.FindHandle until FindClose. FindFirst frees it itself when
  // nothing matched.
  auto* state = new FindState;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (!MatchesMask(Utf8ToString(name), mask)) continue;
    TSearchRec r;
    if (!FillRec(nativeDir.back() == '/' ? nativeDir : nativeDir + "/", name, r)) continue;
    if (r.Attr & F.ExcludeAttr) continue;
    state->found.push_back(std::move(r));
  }
  ::closedir(d);
  // A stable order whatever the file system gives: by name ignoring case.
  std::sort(state->found.begin(), state->found.end(), [](const TSearchRec& a, const TSearchRec& b) {
    // Names are compared with ASCII-only uppercasing. When one name is a prefix of the other, the
    // shorter sorts first. An exact comparison breaks any remaining tie.
    std::size_t n = std::min(a.Name.size(), b.Name.size());
    for (std::size_t i = 0; i < n; ++i) {
      Char x = fw::AsciiUpper(a.Name[i]), y = fw::AsciiUpper(b.Name[i]);
      if (x != y) return x < y;
    }
    if (a.Name.size() != b.Name.size()) return a.Name.size() < b.Name.size();
    return a.Name < b.Name;
  });
  F.FindHandle = state;
  // The first match is loaded into F through FindNext, the same path every later match takes.
  Integer r = FindNext(F);
  if (r != 0) {
    FindClose(F);
    // An empty result frees the state and reports ERROR_FILE_NOT_FOUND rather than
    // ERROR_NO_MORE_FILES.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  return 0;
}

Integer FindNext(TSearchRec& F) {
  auto* state = static_cast<FindState*>(F.FindHandle);
  if (!state || state->next >= state->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return ERROR_NO_MORE_FILES;
  }
  Integer exclude = F.ExcludeAttr;
  void* handle = F.FindHandle;
  // The stored records carry no ExcludeAttr or FindHandle, so those two fields are saved before
  // the copy and restored after it.
  F = state->found[state->next++];
  F.ExcludeAttr = exclude;
  F.FindHandle = handle;
  return 0;
}

void FindClose(TSearchRec& F) {
  delete static_cast<FindState*>(F.FindHandle);
  // The handle is cleared, so a second FindClose deletes nothing.
  F.FindHandle = nullptr;
}

Integer FileAge(const String& FileName) {
  struct stat st;
  // A missing file or a directory gives -1.
  if (!StatPath(FileName, st) || S_ISDIR(st.st_mode)) return -1;
  return DosDateTime(st.st_mtime);
}

TDateTime FileDateToDateTime(Integer FileDate) {
  unsigned d = static_cast<unsigned>(FileDate);
  unsigned year = (d >> 25) + 1980, month = (d >> 21) & 15, day = (d >> 16) & 31;
  unsigned hour = (d >> 11) & 31, minute = (d >> 5) & 63, second = (d & 31) * 2;
  // A zero month or day is raised to 1, so a FileDate of 0 becomes 1980-01-01 00:00.
  if (month < 1) month = 1;
  if (day < 1) day = 1;
  return static_cast<double>(DaysFromEpoch(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// ---- command line and folders ----

namespace {
std::vector<String>& Args() {
  // The command line is read once, on first use. The arguments are separated by NUL bytes, and the
  // final NUL adds no empty argument because the loop ends at the string size.
  static std::vector<String> args = [] {
    std::vector<String> a;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t i = 0;
    while (i < all.size()) {
      std::size_t j = all.find('\0', i);
      if (j == std::string::npos) j = all.size();
      a.push_back(Utf8ToString(std::string_view(all).substr(i, j - i)));
      i = j + 1;
    }
    return a;
  }();
  return args;
}

String ExePath() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink does not add a terminator, so the buffer is cut to n bytes. If the link cannot be
  // read, the first argument expanded to an absolute path is used instead.
  if (n <= 0) return Args().empty() ? String() : ExpandFileName(Args()[0]);
  buf.resize(static_cast<std::size_t>(n));
  return Utf8ToString(buf);
}

// The mutex guards only the two override strings. Environment lookups happen outside the lock.
std::mutex folderMutex;
String programDirOverride, configDirOverride;

String EnvDir(const char* name) {
  const char* v = std::getenv(name);
  // An unset or empty variable gives an empty string. Otherwise the result ends with '/'.
  if (!v || !*v) return String();
  return IncludeTrailingPathDelimiter(NormalizePath(Utf8ToString(v)));
}
}  // namespace

// The program's own name is not counted.
Integer ParamCount() { return Args().empty() ? 0 : static_cast<Integer>(Args().size()) - 1; }

String ParamStr(Integer Index) {
  // Index 0 comes from the executable link, not from the first command-line argument.
  if (Index == 0) return ExePath();
  if (Index < 0 || Index >= static_cast<Integer>(Args().size())) return String();
  return Args()[Index];
}

String ProgramFolder() {
  {
    std::lock_guard lock(folderMutex);
    // The lock is released before the environment and executable lookups below.
    if (!programDirOverride.empty()) return programDirOverride;
  }
  String env = EnvDir("FERROWICK_PROGRAM_DIR");
  if (!env.empty()) return env;
  return ExtractFilePath(ExePath());
}

void SetProgramFolder(const String& Dir) {
  std::lock_guard lock(folderMutex);
  // An empty Dir removes the override. Otherwise the stored path is normalized and ends with '/'.
  programDirOverride = Dir.empty() ? String() : IncludeTrailingPathDelimiter(NormalizePath(Dir));
}

String UserConfigFolder() {
  {
    std::lock_guard lock(folderMutex);
    if (!configDirOverride.empty()) return configDirOverride;
  }
  String env = EnvDir("FERROWICK_CONFIG_DIR");
  if (!env.empty()) return env;
  String xdg = EnvDir("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when it holds an absolute path.
  if (!xdg.empty() && xdg[0] == u'/') return xdg + u"ferrowick/";
  String home = EnvDir("HOME");
  if (home.empty()) {
    // The passwd entry is used when HOME is unset or empty.
    if (struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
      home = IncludeTrailingPathDelimiter(Utf8ToString(pw->pw_dir));
  }
  // If no home folder is found, the result is the relative path ".config/ferrowick/".
  return home + u".config/ferrowick/";
}

void SetUserConfigFolder(const String& Dir) {
  std::lock_guard lock(folderMutex);
  // An empty Dir removes the override, which brings back the environment and home-folder lookup.
  configDirOverride = Dir.empty() ? String() : IncludeTrailingPathDelimiter(NormalizePath(Dir));
}
