// Throw-away morvek databases for the tool's tests and benchmarks: a fresh
// UTF8 dialect-3 database holding the base schema of app/BaseSchema.sql
// (the same script tools/create-morvek-db.sh runs), optionally with the
// sample rows of app/BaseSamples.sql.
//
// The including target defines FERROWICK_SOURCE_DIR (the repository root).
//
//   auto db = morvektest::CreateBaseDatabase();
//   ... db->Database() is the "Database" parameter ...
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

#ifndef FERROWICK_SOURCE_DIR
#error "FERROWICK_SOURCE_DIR must name the repository root"
#endif

namespace morvektest {

// A file of the source tree (path relative to the root), as text.
inline String ReadSourceFile(const std::string& relative) {
  const std::string path = std::string(FERROWICK_SOURCE_DIR) + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(u"Cannot read " + Utf8ToString(path));
  std::ostringstream s;
  s << in.rdbuf();
  return Utf8ToString(s.str());
}

inline String BaseSchemaScript() { return ReadSourceFile("app/BaseSchema.sql"); }
inline String BaseSamplesScript() { return ReadSourceFile("app/BaseSamples.sql"); }

// Turns the forced writes of a throw-away database off: metadata work
// commits often, and waiting for the disk at every commit would make the
// upkeep tests slow without making them any truer. Best effort.
inline void WriteWithoutWaiting(const fbtest::TempDatabase& db) {
  const std::string cmd = "fbsvcmgr localhost:service_mgr -user " + StringToUtf8(fbtest::User()) + " -password " +
                          StringToUtf8(fbtest::Password()) + " -action_properties -dbname '" + db.Path() +
                          "' -prp_write_mode prp_wm_async >/dev/null 2>&1";
  [[maybe_unused]] const int rc = std::system(cmd.c_str());
}

// A new database with the base schema (and the sample rows), reached through
// the local server; dropped when the object goes.
inline std::unique_ptr<fbtest::TempDatabase> CreateBaseDatabase(bool samples = true) {
  auto db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote, "morvek.fdb");
  WriteWithoutWaiting(*db);
  db->RunScript(BaseSchemaScript());
  if (samples) db->RunScript(BaseSamplesScript());
  return db;
}

// A connection, owned by Owner, to Database as the data module sets its own
// up: the test login, UTF8, the blanks of CHAR values kept.
inline TSQLConnection* ModuleConnection(TComponent* Owner, const String& Database) {
  auto* conn = new TSQLConnection(Owner);
  conn->SetLoginPrompt(false);
  fbtest::SetLoginParams(conn->Params(), Database);
  conn->Params()->SetValues(u"trim char", u"False");
  return conn;
}

// The rows of a statement, read on a connection of its own, each as its
// values joined by "|" (NULL as "<null>").
inline std::vector<String> Rows(const String& Database, const String& Sql) {
  std::unique_ptr<TComponent> owner(new TComponent(nullptr));
  auto* conn = new TSQLConnection(owner.get());
  conn->SetLoginPrompt(false);
  fbtest::SetLoginParams(conn->Params(), Database);
  auto* q = new TSQLQuery(owner.get());
  q->SetSQLConnection(conn);
  q->SQL()->SetText(Sql);
  q->Open();
  std::vector<String> rows;
  for (; !q->Eof(); q->Next()) {
    String row;
    for (Integer i = 0; i < q->Fields()->Count(); ++i) {
      TField* f = q->Fields()->Fields(i);
      row += (i ? u"|" : u"") + (f->IsNull() ? String(u"<null>") : f->AsString());
    }
    rows.push_back(row);
  }
  return rows;
}

// The first row of Rows ("" when there is none).
inline String Scalar(const String& Database, const String& Sql) {
  const std::vector<String> rows = Rows(Database, Sql);
  return rows.empty() ? String() : rows.front();
}

}  // namespace morvektest
