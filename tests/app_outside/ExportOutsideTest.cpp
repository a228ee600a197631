// The workbook "匯出至Excel" saves, opened by LibreOffice (converted to CSV,
// every text cell quoted, contents as shown): the same cells as the list,
// U+007F prefixes, Chinese text, leading zeros and line breaks intact, the
// integers as numbers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/automation/Automation.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "tests/app/ExportFixture.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace exportfixture;

class ExportOutsideTest : public morvektest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    lotest::SkipOrFailWithoutSoffice();
  }
  void TearDown() override {
    DropRunningOleServers();
    MainWindowFixture::TearDown();
  }
  testsupport::TempFolder out_{"ferrowick-export-outside"};
};

TEST_F(ExportOutsideTest, LibreOfficeOpensTheExportedWorkbookWithTheSameCells) {
  auto db = morvektest::CreateBaseDatabase(false);
  db->RunScript(kFixture);
  TFormFerrowick* f = ShowWindow(*db);
  answerNext(mrOk, u"SaveDialog", Utf8ToString(out_.File("customers")));
  click(f->SpeedButton3);
  ASSERT_EQ(dialogLog().size(), 1u) << StringToUtf8(dialogLog().back().Text);

  auto csv = lotest::ToCsv(out_.Path(), {out_.File("customers.xls")});
  ASSERT_EQ(csv.size(), 1u) << "one sheet";
  ASSERT_TRUE(csv.count("customers-Sheet1.csv"));
  const lotest::TCsv rows = lotest::ParseCsv(csv["customers-Sheet1.csv"]);
  ASSERT_EQ(rows.size(), 1 + kFixtureValues.size());
  ASSERT_EQ(rows[0].size(), kLabels.size());
  for (std::size_t c = 0; c < kLabels.size(); ++c) EXPECT_EQ(rows[0][c].Text, StringToUtf8(kLabels[c])) << c;
  for (std::size_t r = 0; r < kFixtureValues.size(); ++r) {
    const auto& want = kFixtureValues[r];
    ASSERT_GE(rows[r + 1].size(), want.size()) << r;
    for (std::size_t c = 0; c < want.size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + std::to_string(c));
      const lotest::TCsvField& got = rows[r + 1][c];
      EXPECT_EQ(got.Text, StringToUtf8(want[c]));
      // The integer columns come as numbers, every other value as text.
      const bool number = c == 23 || c == 25;
      if (!want[c].empty()) {
        EXPECT_EQ(got.Quoted, !number);
      }
    }
    for (std::size_t c = want.size(); c < rows[r + 1].size(); ++c) EXPECT_EQ(rows[r + 1][c].Text, "") << c;
  }
}

}  // namespace
