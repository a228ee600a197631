// The grid export's SYLK and HTML files opened by LibreOffice and converted
// to CSV (every text cell quoted, contents as shown): every cell reads back
// with its type and value. The files carry the ANSI code page (Big5) and
// declare no charset; LibreOffice's SYLK import reads the system's encoding,
// so it runs under a private Big5 locale (tools/ansi-locale.sh). Its HTML
// import reads an undeclared charset as Windows-1252 whatever the locale,
// so the HTML file's Chinese cells are read by libxml2 in the ordinary
// tests, and here only its other cells.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/SysUtils.h"
#include "tests/source/windows/dialogs/QxExportTestSupport.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace {

using F = TFieldType;

class QxExportOutside : public QxExportFixture {
 protected:
  void SetUp() override {
    QxExportFixture::SetUp();
    lotest::SkipOrFailWithoutSoffice();
  }
  testsupport::TempFolder out_{"qx-export-outside"};

  // Chinese text, an integer, a float, a currency, a date, a time, a
  // date-time, an empty text, quotes, semicolons and a long text.
  TqxDBGrid* sheet() {
    cds = qxtest::MakeDataSet(
        form,
        {{u"NAME", F::ftString, 300},
         {u"QTY", F::ftInteger, 0},
         {u"PRICE", F::ftFloat, 0},
         {u"AMT", F::ftCurrency, 0},
         {u"DAY", F::ftDate, 0},
         {u"AT", F::ftTime, 0},
         {u"STAMP", F::ftDateTime, 0},
         {u"NOTE", F::ftString, 20}},
        {{Variant(u"烏龍茶"), Variant(1234), Variant(1234.5), Variant(99.95), Variant(TDateTime(36526)),
          Variant(TDateTime(0.75)), Variant(TDateTime(36526.5)), Variant(u"")},
         {Variant(u"說\"好\";再見"), Variant(-7), Variant(0.125), Variant(-3.5), Variant(TDateTime(45000)),
          Variant(TDateTime(0.25)), Variant(TDateTime(45000.25)), Variant(u"備註")},
         {Variant(String(300, u'長')), Variant(0), Variant(1e6), Variant(0), Variant(TDateTime(2)),
          Variant(TDateTime(0)), Variant(TDateTime(2.5)), Variant(u";")}});
    const char16_t* labels[] = {u"品名", u"數量", u"單價", u"金額", u"日期", u"時間", u"時刻", u"備註"};
    for (Integer i = 0; i < 8; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
    TqxDBGrid* g = makeGrid();
    show(form);
    return g;
  }
  std::string save(TqxDBGrid* g, TqxGridExportType Type, const char* Name) {
    options(g)->SetExportType(Type);
    options(g)->SetFileName(out_.File(Utf8ToString(Name)));
    options(g)->Save();
    return out_.File(Name);
  }
  // Converts under the private Big5 locale.
  std::map<std::string, std::string> csvOf(const std::string& File, const std::string& InFilter = "") {
    const std::string locales = out_.File("locales");
    const std::string make = std::string(FERROWICK_SOURCE_DIR) + "/tools/ansi-locale.sh '" + locales + "'";
    EXPECT_EQ(std::system(make.c_str()), 0);
    const char* lcAll = std::getenv("LC_ALL");
    const std::string saved = lcAll ? lcAll : "";
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_ALL", "zh_TW.BIG5", 1);
    auto csv = lotest::ToCsv(out_.Path(), {File}, InFilter);
    unsetenv("LOCPATH");
    if (lcAll) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
    return csv;
  }
};

TEST_F(QxExportOutside, LibreOfficeReadsEverySylkCellWithItsTypeAndValue) {
  TqxDBGrid* g = sheet();
  auto csv = csvOf(save(g, TqxGridExportType::qxgetSYLK, "sheet.slk"));
  ASSERT_EQ(csv.count("sheet-Sheet1.csv"), 1u);
  const lotest::TCsv rows = lotest::ParseCsv(csv["sheet-Sheet1.csv"]);
  ASSERT_EQ(rows.size(), 4u);
  // Quoted: a text cell; kShown: not asked (LibreOffice's CSV quotes a
  // currency cell as its format shows it). Times show the locale's marker.
  enum { kNumber = 0, kText = 1, kShown = 2 };
  const std::vector<std::vector<std::pair<std::string, int>>> want = {
      {{"品名", kText},
       {"數量", kText},
       {"單價", kText},
       {"金額", kText},
       {"日期", kText},
       {"時間", kText},
       {"時刻", kText},
       {"備註", kText}},
      {{"烏龍茶", kText},
       {"1234", kNumber},
       {"1234.5", kNumber},
       {"$99.95 ", kShown},
       {"1/1/2000", kNumber},
       {"6:00 下午", kNumber},
       {"1/1/2000 12:00 下午", kNumber},
       {"", kNumber}},
      {{"說\"好\";再見", kText},
       {"-7", kNumber},
       {"0.125", kNumber},
       {"($3.50)", kShown},
       {"3/15/2023", kNumber},
       {"6:00 上午", kNumber},
       {"3/15/2023 6:00 上午", kNumber},
       {"備註", kText}},
      {{StringToUtf8(String(255, u'長')), kText},
       {"0", kNumber},
       {"1000000", kNumber},
       {"$0.00 ", kShown},
       {"1/1/1900", kNumber},
       {"12:00 上午", kNumber},
       {"1/1/1900 12:00 下午", kNumber},
       {";", kText}},
  };
  for (std::size_t r = 0; r < want.size(); ++r)
    for (std::size_t c = 0; c < want[r].size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
      ASSERT_LT(c, rows[r].size());
      String text = Utf8ToString(rows[r][c].Text);
      EXPECT_EQ(StringToUtf8(StringReplace(text, u"\"\"", u"\"", {TReplaceFlag::rfReplaceAll})), want[r][c].first);
      if (!want[r][c].first.empty() && want[r][c].second != kShown) {
        EXPECT_EQ(rows[r][c].Quoted, want[r][c].second == kText);
      }
    }
}

TEST_F(QxExportOutside, LibreOfficeReadsTheHtmlTable) {
  TqxDBGrid* g = sheet();
  auto csv = csvOf(save(g, TqxGridExportType::qxgetHTML, "table.htm"), "HTML (StarCalc)");
  ASSERT_EQ(csv.count("table-Sheet1.csv"), 1u) << csv.size();
  const lotest::TCsv rows = lotest::ParseCsv(csv["table-Sheet1.csv"]);
  // The empty title row, the labels, then the records as the grid shows
  // them: numbers as numbers, the rest as text.
  std::vector<std::size_t> records;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].size() > 2 && (rows[r][1].Text == "1234" || rows[r][1].Text == "-7" || rows[r][1].Text == "0"))
      records.push_back(r);
  ASSERT_EQ(records.size(), 3u) << csv["table-Sheet1.csv"];
  cds->First();
  for (std::size_t k = 0; k < 3; ++k, cds->Next()) {
    const auto& row = rows[records[k]];
    SCOPED_TRACE("record " + std::to_string(k));
    EXPECT_FALSE(row[1].Quoted) << "an integer reads as a number";
    EXPECT_EQ(row[1].Text, StringToUtf8(g->GetFieldValue(1)));
  }
}

}  // namespace
