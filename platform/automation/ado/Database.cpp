#include "platform/automation/ado/Database.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/MdbChild.h"
#include "platform/automation/workbook/BoundedChild.h"
#include "platform/automation/workbook/Model.h"
#include "platform/core/SysUtils.h"

namespace fw::ado {
namespace {

[[noreturn]] void Fail(const String& reason) { throw TDatabaseError{reason}; }

// What can be told without mdbtools: the file is there, readable, and
// starts as a desktop database does (JET 3 and 4 "Standard Jet DB", the
// later formats "Standard ACE DB").
void CheckFile(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) Fail(errno == ENOENT ? u"the file does not exist" : Utf8ToString(std::strerror(errno)));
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

std::string Read(const String& fileName, const String& sql) {
  const std::string path = StringToUtf8(fileName);
  CheckFile(path);
  const std::string query = StringToUtf8(sql);
  const TDatabaseLimits limits = DatabaseLimits();
  xl::TChildRun run;
  try {
    run = xl::RunInChild(
        [&] {
          try {
            return ReadDatabase(path, query, limits.Values, limits.ResultBytes);
          } catch (const std::bad_alloc&) {
            return TResultWriter::Failure("mdbtools' reader ran out of memory");
          }
        },
        limits.Seconds, limits.ResultBytes, {"libmdb", "libmdbsql", "libglib-2.0"});
  } catch (const xl::TWorkbookError& e) {
    Fail(Utf8ToString(e.Reason));
  }
  const String refused = u"mdbtools cannot read the file, which may be damaged ";
  if (run.Overran) Fail(u"the limit of " + IntToStr(limits.ResultBytes) + u" bytes per query result is exceeded");
  if (!run.LibraryFault.empty())
    Fail(refused + u"(a fault of the library stopped its reader: " + Utf8ToString(run.LibraryFault) + u")");
  if (run.Signal == SIGALRM) Fail(u"the reader did not finish within " + IntToStr(Integer(limits.Seconds)) + u" seconds");
  if (run.Signal) Fail(refused + u"(its reader stopped with signal " + IntToStr(run.Signal) + u")");
  if (run.ExitStatus != 0 || run.Output.empty())
    Fail(refused + u"(its reader ended with status " + IntToStr(run.ExitStatus) + u")");
  return std::move(run.Output);
}

}  // namespace

void CheckDatabase(const String& fileName) {
  const std::string answer = Read(fileName, String());
  if (answer != "K") ReadQueryResult(answer);  // a failure raises; anything else is damaged
  if (answer != "K") Fail(u"the database reader handed over damaged data");
}

TQueryResult RunQuery(const String& fileName, const String& sql) {
  if (!IsSelect(sql)) Fail(u"only SELECT statements can be run");
  if (sql.find(u'\0') != String::npos) Fail(u"the statement holds a NUL character");
  return ReadQueryResult(Read(fileName, sql));
}

bool IsSelect(StringView sql) {
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == u' ' || sql[i] == u'\t' || sql[i] == u'\r' || sql[i] == u'\n')) ++i;
  if (sql.size() - i < 6 || !SameText(sql.substr(i, 6), u"SELECT")) return false;
  if (i + 6 == sql.size()) return true;
  const Char next = sql[i + 6];
  return !(next == u'_' || (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'));
}

}  // namespace fw::ado
