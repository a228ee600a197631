// Internal to app: what the main window's import, check and saves share
// (the probes by key and the codes' rules; the hourglass held for a handler
// is platform/ui's TBusyCursor).
//
// A probe binds its key; a key longer than its column cannot be on file, so
// it answers "not found" without asking the server (which refuses text
// longer than a parameter).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/System.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Forms.h"


namespace ferrowick_window {

// The statements a walk runs once per record, each on a query of its own
// that stays prepared for the walk: the server parses each text once, not
// once per record (a prepared statement outlives the commits between). The
// queries go with the set.
class TPreparedStatements {
 public:
  explicit TPreparedStatements(TSQLConnection* Db);
  ~TPreparedStatements();
  TPreparedStatements(const TPreparedStatements&) = delete;
  TPreparedStatements& operator=(const TPreparedStatements&) = delete;

  // The query holding Sql, prepared on first use.
  TSQLQuery* For(const Char* Sql);

 private:
  TSQLConnection* db_;
  std::vector<std::pair<const Char*, std::unique_ptr<TSQLQuery>>> queries_;
};

// Runs Work inside one transaction of Db: committed when it returns, rolled
// back when it raises (a rollback that fails too, the connection gone, does
// not hide the first error).
template <class F>
void InTransaction(TSQLConnection* Db, F&& Work) {
  Db->StartTransaction();
  try {
    Work();
  } catch (...) {
    try {
      if (Db->InTransaction()) Db->Rollback();
    } catch (...) {
    }
    throw;
  }
  Db->Commit();
}

// The declared lengths of the keys the probes compare with.
inline constexpr Integer kCorpIdLength = 20;
inline constexpr Integer kClassIdLength = 10;

// Runs Sql (one ":KEY" parameter named Param) on Query with Key bound and
// opens it: true when it returns a row. A key of more than MaxLength
// characters answers false at once. A query already holding Sql keeps it,
// prepared or not.
bool ProbeFinds(TSQLQuery* Query, const String& Sql, const String& Param, const String& Key, Integer MaxLength);

// Text without one leading apostrophe or U+007F, the export's text prefix.
String WithoutTextPrefix(const String& Text);

// The import's look-up key of a worksheet code: trimmed, the prefix
// removed, trimmed again.
String SheetKey(const String& Cell);

// The ANSI "yyyy/mm/dd hh:nn:ss" of now, with the locale's separators.
String AuditTime();

}  // namespace ferrowick_window
