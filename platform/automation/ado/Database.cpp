#include "platform/automation/ado/Database.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/MdbChild.h"
#include "platform/core/BoundedChild.h"
#include "platform/automation/workbook/Model.h"
#include "platform/core/SysUtils.h"

namespace fw::ado {
namespace {

[[noreturn]] void Fail(const String& reason) { throw TDatabaseError{reason}; }

// The most the child answers through its pipe: a status or a failure's
// reason (the result itself goes to a file).
constexpr std::int64_t kAnswerBytes = 1 << 20;

// What can be told without mdbtools: the file is there, readable, and
// starts as a desktop database does (JET 3 and 4 "Standard Jet DB", the
// later formats "Standard ACE DB").
void CheckFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    Fail(errno == ENOENT ? u"the file does not exist" : Utf8ToString(std::strerror(errno)));
  if (S_ISDIR(st.st_mode)) Fail(u"it is a folder");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(Utf8ToString(std::strerror(errno)));
  char head[20] = {};
  const ssize_t n = pread(fd, head, sizeof head, 0);
  close(fd);
  if (n != ssize_t(sizeof head) || std::memcmp(head, "\0\1\0\0", 4) != 0 ||
      (std::memcmp(head + 4, "Standard Jet DB", 15) != 0 && std::memcmp(head + 4, "Standard ACE DB", 15) != 0))
    Fail(u"the file is not a desktop database (.mdb or .accdb)");
}

// The child's answer: "K" (the file reads), or the result in the file
// Result, or a failure's bytes.
std::string Read(const String& fileName, const String& sql, int result) {
  const std::string path = StringToUtf8(fileName);
  CheckFile(path);
  const std::string query = StringToUtf8(sql);
  const TDatabaseLimits limits = DatabaseLimits();
  TChildRun run;
  try {
    run = RunInChild(
        [&] {
          try {
            return ReadDatabase(path, query, limits.Values, limits.ResultBytes, result);
          } catch (const std::bad_alloc&) {
            return TResultWriter::Failure("mdbtools' reader ran out of memory");
          }
        },
        limits.Seconds, kAnswerBytes, {"libmdb", "libmdbsql", "libglib-2.0"});
  } catch (const EChildProcess& e) {
    Fail(e.Message);
  }
  const String refused = u"mdbtools cannot read the file, which may be damaged ";
  if (run.Overran) Fail(u"the database reader handed over damaged data (an answer over 1 MB)");
  if (!run.LibraryFault.empty())
    Fail(refused + u"(a fault of the library stopped its reader: " + Utf8ToString(run.LibraryFault) + u")");
  if (run.Signal == SIGALRM)
    Fail(u"the reader did not finish within " + IntToStr(Integer(limits.Seconds)) + u" seconds");
  if (run.Signal) Fail(refused + u"(its reader stopped with signal " + IntToStr(run.Signal) + u")");
  if (run.ExitStatus != 0 || run.Output.empty())
    Fail(refused + u"(its reader ended with status " + IntToStr(run.ExitStatus) + u")");
  return std::move(run.Output);
}

// An anonymous file the child writes the result to, closed with the object.
struct TResultFile {
  int Fd = memfd_create("ferrowick-mdb-result", MFD_CLOEXEC);
  ~TResultFile() {
    if (Fd >= 0) close(Fd);
  }
};

}  // namespace

void CheckDatabase(const String& fileName) {
  const std::string answer = Read(fileName, String(), -1);
  if (answer == "K") return;
  ReadQueryResult(answer);  // a failure raises its reason
  Fail(u"the database reader handed over damaged data");
}

TQueryResult RunQuery(const String& fileName, const String& sql) {
  if (!IsSelect(sql)) Fail(u"only SELECT statements can be run");
  if (sql.find(u'\0') != String::npos) Fail(u"the statement holds a NUL character");
  TResultFile file;
  if (file.Fd < 0) Fail(u"cannot make a memory file: " + Utf8ToString(std::strerror(errno)));
  const std::string answer = Read(fileName, sql, file.Fd);
  if (answer != "W") return ReadQueryResult(answer);  // a failure raises its reason
  // The result is mapped, not copied: its bytes stay where the child wrote
  // them for as long as the result lives.
  struct stat st {};
  if (fstat(file.Fd, &st) != 0 || st.st_size <= 0) Fail(u"the database reader handed over no result");
  if (st.st_size > DatabaseLimits().ResultBytes)
    Fail(u"the limit of " + IntToStr(DatabaseLimits().ResultBytes) + u" bytes per query result is exceeded");
  const auto size = std::size_t(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Fd, 0);
  if (map == MAP_FAILED) Fail(u"cannot map the result: " + Utf8ToString(std::strerror(errno)));
  std::shared_ptr<const void> owner(map, [size](const void* p) { munmap(const_cast<void*>(p), size); });
  return ReadQueryResult(std::string_view(static_cast<const char*>(map), size), std::move(owner));
}

bool IsSelect(StringView sql) {
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == u' ' || sql[i] == u'\t' || sql[i] == u'\r' || sql[i] == u'\n')) ++i;
  if (sql.size() - i < 6 || !SameText(sql.substr(i, 6), u"SELECT")) return false;
  if (i + 6 == sql.size()) return true;
  const Char next = sql[i + 6];
  return !(next == u'_' || (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') ||
           (next >= u'A' && next <= u'Z'));
}

}  // namespace fw::ado
