// The program as ./run.sh starts it: tools/prepare-data.sh makes the
// database of a program folder, then the executable runs with its built-in
// connection settings (no dbconfig.txt) on the headless back end, where it
// must connect, bring the database up to date and end on its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MorvekDatabase.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/TempFolder.h"

#ifndef FERROWICK_PROGRAM
#error "FERROWICK_PROGRAM must name the built program"
#endif

namespace {

namespace fs = std::filesystem;

struct TRun {
  int Code = -1;
  std::string Out, Err;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A program folder the Firebird server can reach (its user must be able to
// pass through every folder above the database).
class ProgramFolder {
 public:
  ProgramFolder() { ::chmod(folder_.Path().c_str(), 0755); }
  std::string Database() const { return (path_ / "data" / "morvek.fdb").string(); }

  // Runs a command line with its output kept; bounded in time, so that a
  // program that waits for ever fails the test instead of hanging it.
  TRun Run(const std::string& command) const {
    const fs::path out = path_ / "out.txt", err = path_ / "err.txt";
    const std::string line = "timeout 300 " + command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(line.c_str());
    TRun r;
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = ReadFile(out);
    r.Err = ReadFile(err);
    return r;
  }
  TRun Prepare() const {
    return Run("'" + std::string(FERROWICK_SOURCE_DIR) + "/tools/prepare-data.sh' '" + path_.string() + "'");
  }
  // Environment is extra "NAME=value" words for the program.
  TRun Program(const std::string& Environment = std::string()) const {
    return Run("env FERROWICK_UI=headless " + Environment + " FERROWICK_PROGRAM_DIR='" + path_.string() +
               "' '" FERROWICK_PROGRAM "'");
  }

 private:
  testsupport::TempFolder folder_{"ferrowick-run"};
  const fs::path path_ = folder_.Path();
};

using morvektest::Scalar;

TEST(Program, PreparedFolderRunsWithTheBuiltInSettingsAndEnds) {
  ProgramFolder folder;
  const TRun prepared = folder.Prepare();
  ASSERT_EQ(prepared.Code, 0) << prepared.Out << prepared.Err;
  ASSERT_TRUE(fs::exists(folder.Database()));
  const String database = u"localhost:" + Utf8ToString(folder.Database());
  const String customers = Scalar(database, u"SELECT COUNT(*) FROM CUSTOMER");
  EXPECT_NE(customers, u"0");  // the sample rows
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"0");

  const TRun run = folder.Program();
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find(StringToUtf8(u"Connected to " + database + u"; " + customers + u" customers")),
            std::string::npos)
      << run.Out << run.Err;
  // The first connect brought the database up to date and seeded it.
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
  EXPECT_EQ(Scalar(database, u"SELECT PARAM_VALUE FROM PARAM_DEFINE WHERE PARAM_ID = 'Cost_of_sales'"), u"5103");

  // With visual styles on, and on a system without the theme library.
  for (const char* environment : {"FERROWICK_THEME=NormalColor", "FERROWICK_THEME_LIBRARY=absent"}) {
    const TRun themed = folder.Program(environment);
    EXPECT_EQ(themed.Code, 0) << environment << "\n" << themed.Out << themed.Err;
    EXPECT_NE(themed.Out.find(" customers"), std::string::npos) << environment << "\n" << themed.Out << themed.Err;
  }

  // Preparing again leaves the database as it is.
  const TRun again = folder.Prepare();
  EXPECT_EQ(again.Code, 0) << again.Out << again.Err;
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
}

// Without a database the driver's error is shown (on standard error, the
// headless error box's echo) and the program ends with a failure.
TEST(Program, MissingDatabaseIsReportedAndTheProgramEnds) {
  ProgramFolder folder;
  const TRun run = folder.Program();
  EXPECT_EQ(run.Code, 1) << run.Out << run.Err;
  EXPECT_NE(run.Err.find(folder.Database()), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out.find("customers"), std::string::npos) << run.Out;
}

}  // namespace
