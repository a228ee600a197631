// The program as ./run.sh starts it: tools/prepare-data.sh makes the
// database of a program folder, then the executable runs with its built-in
// connection settings (no dbconfig.txt) on the headless back end, where it
// must connect, bring the database up to date and end on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MorvekDatabase.h"
#include "ProgramFolder.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"

namespace {

namespace fs = std::filesystem;
using apptest::ProgramFolder;

struct TRun {
  int Code = -1;
  std::string Out, Err;
};

TRun Finish(testsupport::ChildProgram&& p) {
  TRun r;
  r.Code = p.Wait();
  r.Out = p.Out();
  r.Err = p.Err();
  return r;
}

TRun Prepare(const ProgramFolder& folder) { return Finish(folder.Prepare()); }
// The program on the headless back end, with more of its environment set.
TRun Headless(const ProgramFolder& folder, std::vector<testsupport::ChildProgram::EnvChange> env = {}) {
  env.push_back({"FERROWICK_UI", "headless"});
  return Finish(folder.Program(env));
}

using morvektest::Scalar;

TEST(Program, PreparedFolderRunsWithTheBuiltInSettingsAndEnds) {
  ProgramFolder folder;
  const TRun prepared = Prepare(folder);
  ASSERT_EQ(prepared.Code, 0) << prepared.Out << prepared.Err;
  ASSERT_TRUE(fs::exists(folder.Database()));
  const String database = u"localhost:" + Utf8ToString(folder.Database());
  const String customers = Scalar(database, u"SELECT COUNT(*) FROM CUSTOMER");
  EXPECT_NE(customers, u"0");  // the sample rows
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"0");

  const TRun run = Headless(folder);
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find(StringToUtf8(u"Connected to " + database + u"; " + customers + u" customers")),
            std::string::npos)
      << run.Out << run.Err;
  // The first connect brought the database up to date and seeded it.
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
  EXPECT_EQ(Scalar(database, u"SELECT PARAM_VALUE FROM PARAM_DEFINE WHERE PARAM_ID = 'Cost_of_sales'"), u"5103");

  // With visual styles on, and on a system without the theme library.
  const testsupport::ChildProgram::EnvChange environments[] = {{"FERROWICK_THEME", "NormalColor"},
                                                              {"FERROWICK_THEME_LIBRARY", "absent"}};
  for (const auto& environment : environments) {
    const TRun themed = Headless(folder, {environment});
    EXPECT_EQ(themed.Code, 0) << environment.Name << "\n" << themed.Out << themed.Err;
    EXPECT_NE(themed.Out.find(" customers"), std::string::npos) << environment.Name << "\n" << themed.Out << themed.Err;
  }

  // Preparing again leaves the database as it is.
  const TRun again = Prepare(folder);
  EXPECT_EQ(again.Code, 0) << again.Out << again.Err;
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
}

// Without a database the driver's error is shown (on standard error, the
// headless error box's echo) and the program ends with a failure.
TEST(Program, MissingDatabaseIsReportedAndTheProgramEnds) {
  ProgramFolder folder;
  const TRun run = Headless(folder);
  EXPECT_EQ(run.Code, 1) << run.Out << run.Err;
  EXPECT_NE(run.Err.find(folder.Database()), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out.find("customers"), std::string::npos) << run.Out;
}

}  // namespace
