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

#include "platform/core/Exceptions.h"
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

}  // namespace morvektest
