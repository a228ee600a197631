// Throw-away Firebird databases for tests.
//
// Each TempDatabase is a new UTF8, dialect 3 database in a temporary folder
// of its own, created at construction and dropped (folder and all) at
// destruction. Remote databases live in a folder the server's user can write
// and are reached as "localhost:<path>" through the server that
// tools/start-firebird.sh runs; embedded ones are opened in this process by
// the embedded engine (plain path; needs root or the firebird group for the
// engine's lock files). A database is always opened the same way, never
// remote and embedded at once.
//
// In a test file:
//   class CustomerTest : public fbtest::DatabaseTest<> {};   // one database per suite
//   TEST_F(CustomerTest, Saves) {
//     Db().RunScript(u"create table T (A integer); insert into T values (1);");
//     auto att = Db().Attach();
//     ...
//   }
// or directly: fbtest::TempDatabase db(fbtest::Access::Embedded);
// For the data framework: Db().Database() is the "Database" parameter and
// fbtest::LoginParams() the user name and password.
//
// A missing or unreachable server makes the tests fail, never skip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/fb/FbClient.h"
#include "tests/support/TempFolder.h"

class TStrings;

namespace fbtest {

enum class Access { Remote, Embedded };

String User();      // u"SYSDBA"
String Password();  // u"tallowfen", as tools/install-firebird.sh sets it
// user_name, password, sqldialect 3, servercharset UTF8.
fb::Params LoginParams();
// Replaces a connection's parameters by "Database=<Database>" and the login
// above, one "name=value" line each.
void SetLoginParams(TStrings* Params, const String& Database);

class TempDatabase {
 public:
  // fileName may name sub-folders ("data/x.fdb"); they are made too.
  explicit TempDatabase(Access access = Access::Remote, const std::string& fileName = "test.fdb");
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  const String& Database() const { return database_; }  // what Attach takes
  const std::string& Path() const { return path_; }     // the file
  const std::string& Folder() const { return folder_.Path(); }
  fb::Params Params() const { return LoginParams(); }

  // A new attachment to this database.
  std::unique_ptr<fb::Attachment> Attach() const;
  // Runs each statement of the script in a transaction of its own, committed
  // at once. Statements end with ";", or with the terminator chosen by
  // "SET TERM <t> ;" (for procedures and triggers). Comments and COMMIT
  // statements are skipped.
  void RunScript(const String& script) const;
  // Drops the database now (done by the destructor otherwise).
  void Drop();

 private:
  testsupport::TempFolder folder_;
  std::string path_;
  String database_;
  bool dropped_ = false;
};

// Runs a script as TempDatabase::RunScript does on any database (Database
// as Attach takes it, the test login).
void RunScript(const String& Database, const String& Script);

// Splits a script into statements as RunScript does.
std::vector<String> SplitScript(const String& script);

// GoogleTest base giving each test suite (group) one throw-away database.
template <Access A = Access::Remote>
class DatabaseTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    error_.clear();
    try {
      db_ = new TempDatabase(A);
    } catch (const std::exception& e) {
      error_ = std::string("no test database: ") + e.what();
    }
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

 protected:
  void SetUp() override { ASSERT_TRUE(db_ != nullptr && error_.empty()) << error_; }
  // Raises when the suite's database could not be made, so that set-up code
  // of derived fixtures fails with the reason instead of crashing.
  static TempDatabase& Db() {
    if (!db_) throw std::runtime_error(error_);
    return *db_;
  }
  // Runs a suite's set-up script (from SetUpTestSuite). A failure is kept
  // and fails every test of the suite in SetUp: an exception leaving
  // SetUpTestSuite would make GoogleTest skip the tests, and a skipped
  // server test must never pass for a run.
  static void PrepareSuite(const String& script) {
    if (!db_) return;
    try {
      db_->RunScript(script);
    } catch (const std::exception& e) {
      error_ = std::string("the suite's set-up script failed: ") + e.what();
    }
  }

 private:
  static inline TempDatabase* db_ = nullptr;
  static inline std::string error_;
};

}  // namespace fbtest
