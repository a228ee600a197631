// The HTML file opened by LibreOffice Calc: the table's cells come back as
// the grid holds them, Chinese text included, in both modes.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"
#include "tests/support/LibreOffice.h"

namespace {

// Each test is skipped or failed by the LibreOffice helper when soffice cannot be run.
class HtmlOutside : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    lotest::SkipOrFailWithoutSoffice();
  }
};

TEST_F(HtmlOutside, CalcReadsTheGridsCellsFromTheHtmlFile) {
  const std::vector<std::vector<String>> cells = {
      {u"客戶", u"地址", u"Code"}, {u"王小明", u"台北市信義路", u"A-17"}, {u"Smith", u"高雄市", u"x y"}};
  // The same cells are written and read back once as HTML and once as XHTML.
  for (bool xhtml : {false, true}) {
    SCOPED_TRACE(xhtml ? "XHTML" : "HTML");
    TFileProbeGrid* g = makeGrid();
    Fill(g, cells);
    // With one fixed row, the header row is written as part of the table, so Calc reads all three
    // rows.
    g->SetFixedRows(1);
    g->HTMLSettings()->SetXHTML(xhtml);
    const std::string name = xhtml ? "grid-x" : "grid";
    g->SaveToHTML(Utf8ToString(dir.File(name + ".html")));
    // LibreOffice converts the HTML file to CSV files named after the file and its sheet. Exactly
    // one "<name>-Sheet1.csv" must appear.
    auto csv = lotest::ToCsv(dir.Path(), {dir.File(name + ".html")}, "HTML (StarCalc)");
    ASSERT_EQ(csv.count(name + "-Sheet1.csv"), 1u) << "LibreOffice converted nothing";
    const lotest::TCsv rows = lotest::ParseCsv(csv[name + "-Sheet1.csv"]);
    ASSERT_EQ(rows.size(), cells.size());
    for (std::size_t r = 0; r < cells.size(); ++r) {
      ASSERT_EQ(rows[r].size(), cells[r].size()) << "row " << r;
      for (std::size_t c = 0; c < cells[r].size(); ++c)
        EXPECT_EQ(rows[r][c].Text, StringToUtf8(cells[r][c])) << "row " << r << ", column " << c;
    }
    // Clears the converted output before the next mode converts its own file.
    std::filesystem::remove_all(dir.File("csv"));
    g->Free();
  }
}

}  // namespace
