// The program as ./run.sh starts it: tools/prepare-data.sh makes the
// database of a program folder, then the executable runs with its built-in
// connection settings (no dbconfig.txt) on the headless back end, where it
// shows its main window (which lists, the first query, connecting and
// bringing the database up to date), writes the window's picture when
// asked to, closes it and ends on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvekDatabase.h"
#include "ProgramFolder.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngImage.h"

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

// Whether the headless error box's echo is in the program's standard error
// (which may hold other tools' reports, such as the leak checker's).
bool ErrorBoxEchoed(const std::string& Err) { return Err.find("[Ferrowick] ") != std::string::npos; }

// The picture the program wrote of its window: its size, and how many dark
// (text) pixels the list's rows below the titles hold.
struct TWindowPicture {
  Integer Width = 0, Height = 0;
  Integer InkInRows = 0;
};

TWindowPicture ReadPicture(const std::string& File) {
  TWindowPicture p;
  std::unique_ptr<TPngImage> png(new TPngImage);
  png->LoadFromFile(Utf8ToString(File));
  std::unique_ptr<TBitmap> b(new TBitmap);
  b->Assign(png.get());
  p.Width = b->Width();
  p.Height = b->Height();
  // Below the button row (41) and the titles, right of the first column
  // (where an empty list still draws its one blank cell), left of the
  // scroll bar.
  for (Integer y = 41 + 26; y < 41 + 26 + 4 * 24; ++y)
    for (Integer x = 80; x < p.Width - 20; ++x) {
      const TColor c = b->Canvas()->Pixels(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ++p.InkInRows;
    }
  return p;
}

TEST(Program, PreparedFolderRunsWithTheBuiltInSettingsAndEnds) {
  ProgramFolder folder;
  const TRun prepared = Prepare(folder);
  ASSERT_EQ(prepared.Code, 0) << prepared.Out << prepared.Err;
  ASSERT_TRUE(fs::exists(folder.Database()));
  const String database = u"localhost:" + Utf8ToString(folder.Database());
  const String customers = Scalar(database, u"SELECT COUNT(*) FROM CUSTOMER");
  EXPECT_NE(customers, u"0");  // the sample rows
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"0");

  const std::string shot = folder.Path() + "/window.png";
  const TRun run = Headless(folder, {{"FERROWICK_SCREENSHOT", shot}});
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_FALSE(ErrorBoxEchoed(run.Err)) << run.Err;
  const TWindowPicture picture = ReadPicture(shot);
  EXPECT_GE(picture.Width, 714);
  EXPECT_GE(picture.Height, 416);
  EXPECT_GT(picture.InkInRows, 500) << "the customers are listed";
  // The first connect brought the database up to date and seeded it.
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
  EXPECT_EQ(Scalar(database, u"SELECT PARAM_VALUE FROM PARAM_DEFINE WHERE PARAM_ID = 'Cost_of_sales'"), u"5103");

  // With visual styles on, and on a system without the theme library.
  const testsupport::ChildProgram::EnvChange environments[] = {{"FERROWICK_THEME", "NormalColor"},
                                                              {"FERROWICK_THEME_LIBRARY", "absent"}};
  for (const auto& environment : environments) {
    const TRun themed = Headless(folder, {environment});
    EXPECT_EQ(themed.Code, 0) << environment.Name << "\n" << themed.Out << themed.Err;
    EXPECT_FALSE(ErrorBoxEchoed(themed.Err)) << environment.Name << "\n" << themed.Err;
  }

  // A picture that cannot be written fails the run like any other error.
  const TRun unwritable = Headless(folder, {{"FERROWICK_SCREENSHOT", folder.Path() + "/no/such/folder/window.png"}});
  EXPECT_EQ(unwritable.Code, 1) << unwritable.Out << unwritable.Err;
  EXPECT_NE(unwritable.Err.find("no/such/folder/window.png"), std::string::npos) << unwritable.Err;

  // Preparing again leaves the database as it is.
  const TRun again = Prepare(folder);
  EXPECT_EQ(again.Code, 0) << again.Out << again.Err;
  EXPECT_EQ(Scalar(database, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"), u"1");
}

// Without a database the driver's error is shown (on standard error, the
// headless error box's echo), the window is shown all the same with an
// empty list, and the program ends with a failure.
TEST(Program, MissingDatabaseIsReportedTheWindowStillShowsAndTheProgramFails) {
  ProgramFolder folder;
  const std::string shot = folder.Path() + "/window.png";
  const TRun run = Headless(folder, {{"FERROWICK_SCREENSHOT", shot}});
  EXPECT_EQ(run.Code, 1) << run.Out << run.Err;
  EXPECT_TRUE(ErrorBoxEchoed(run.Err)) << run.Err;
  EXPECT_NE(run.Err.find(folder.Database()), std::string::npos) << run.Err;
  const TWindowPicture picture = ReadPicture(shot);
  EXPECT_GE(picture.Width, 714);
  EXPECT_EQ(picture.InkInRows, 0) << "the list is empty";
}

// A display asked for that cannot be opened ends the program at once with
// one line on standard error; headless asked for, DISPLAY does not count.
// (The database's server is a port nothing listens on: a run that goes on
// fails its first listing at once.)
TEST(Program, ADisplayThatCannotBeOpenedIsAnError) {
  ProgramFolder folder;
  std::ofstream(folder.Path() + "/dbconfig.txt") << "Database=127.0.0.1/1:/nowhere/morvek.fdb\r\n";
  const std::string gone = ":65000";  // no server has that display
  const struct {
    const char* Name;
    std::optional<std::string> Display, Ui;
    const char* Said;  // on standard error; nullptr: the program ran headless
  } cases[] = {
      {"DISPLAY names no server", gone, std::nullopt, "cannot open the display \":65000\""},
      {"gtk asked for on it", gone, "gtk", "cannot open the display \":65000\""},
      {"gtk asked for without DISPLAY", std::nullopt, "gtk", "cannot open the display (DISPLAY is not set)"},
      {"headless asked for", gone, "headless", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Finish(folder.Program({{"DISPLAY", c.Display}, {"FERROWICK_UI", c.Ui}}));
    EXPECT_EQ(run.Code, 1) << run.Out << run.Err;
    if (c.Said) {
      EXPECT_NE(run.Err.find(std::string("Ferrowick: ") + c.Said + "\n"), std::string::npos) << run.Err;
      EXPECT_FALSE(ErrorBoxEchoed(run.Err)) << "nothing ran: " << run.Err;
    } else {
      EXPECT_TRUE(ErrorBoxEchoed(run.Err)) << "the first listing's error box, headless: " << run.Err;
      EXPECT_EQ(run.Err.find("cannot open the display"), std::string::npos) << run.Err;
    }
  }
}

}  // namespace
