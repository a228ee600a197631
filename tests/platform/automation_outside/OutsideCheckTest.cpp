// What our server writes, read by LibreOffice: converted to CSV (comma,
// double quote, UTF-8, English number format, every text cell quoted,
// contents as shown, no formulas, every sheet), every cell equal, text
// cells quoted and numbers not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "OutsideFixture.h"
#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/LibreOffice.h"
#include "tests/support_automation/FakeAutomation.h"
#include "tests/support_ui/UiFixture.h"

namespace {

using lotest::ParseCsv;
using lotest::TCsv;

class OutsideCheck : public OutsideFixture {
 protected:
  // Converts the files to CSV in one LibreOffice run; the CSV files by name.
  std::map<std::string, std::string> ToCsv(const std::vector<String>& files, const std::string& infilter = "") {
    std::vector<std::string> names;
    for (const String& f : files) names.push_back(StringToUtf8(f));
    auto csv = lotest::ToCsv(dir.Path(), names, infilter);
    // An empty map is still returned, so the test's own checks report what is missing.
    EXPECT_FALSE(csv.empty()) << "LibreOffice converted nothing";
    return csv;
  }
};

TEST_F(OutsideCheck, LibreOfficeReadsEveryCellOfANewWorkbookSavedAsXlsAndXlsx) {
  // The literal is split after "\x7f" because a hex escape would otherwise swallow the digits
  // "00123".
  std::vector<std::vector<String>> rows = {
      {u"客戶編號", u"公司全名", u"郵遞區號", u"取價方式", u"說明"},
      {u"\x7f" u"00123", u"大同股份有限公司", u"02345", u"1", u"say \"hi\", then go"},
      {u"A-001", u"O'Brien", u"", u"-2.5", u"=1+1"},
      {u"0", u"line\nbreak", u"1E5", u"12", u"+886 2 1234"},
  };
  String text;
  for (const auto& r : rows) {
    // Cells are tab-separated and rows end in CRLF, the plain-text form Excel pastes into separate
    // cells.
    for (std::size_t i = 0; i < r.size(); ++i) text += (i ? u"\t" : u"") + r[i];
    text += u"\r\n";
  }
  Clipboard()->SetAsText(text);
  String xls = dir.File(u"as-xls.xls"), xlsx = dir.File(u"as-xlsx.xlsx");
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add", {-4167});
  book.OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
  // The same workbook is saved twice, first as .xls and then as .xlsx.
  book.OleProcedure(u"SaveAs", {xls});
  book.OleProcedure(u"SaveAs", {xlsx});
  xl.OleProcedure(u"Quit");
  // LibreOffice finds the format by content: a ".xls" name holding OOXML needs no input filter.
  auto csv = ToCsv({xls, xlsx});
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_TRUE(csv.count("as-xls-Sheet1.csv") && csv.count("as-xlsx-Sheet1.csv"));
  for (const auto& [name, content] : csv) {
    TCsv got = ParseCsv(content);
    ASSERT_EQ(got.size(), rows.size()) << name;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(got[r].size(), rows[r].size()) << name << " row " << r;
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const String& want = rows[r][c];
        // Only text of digits, '-' and '.' counts as a number. "02345" is excluded because it
        // keeps its leading zero as text. So "-2.5" is expected unquoted, while "1E5" and "+886 2
        // 1234" are expected quoted.
        bool number = !want.empty() && want.find_first_not_of(u"-0123456789.") == String::npos && want != u"02345";
        EXPECT_EQ(got[r][c].Text, StringToUtf8(want)) << name << " " << r << "," << c;
        // Whether empty cells are quoted is not checked.
        if (!want.empty()) {
          EXPECT_EQ(got[r][c].Quoted, !number) << name << " " << r << "," << c;
        }
      }
    }
  }
}

TEST_F(OutsideCheck, OurEditOfALibreOfficeWorkbookKeepsItsOtherSheets) {
  String original = Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/fixtures/edit.xlsx";
  String edited = dir.File(u"edited.xlsx");
  std::filesystem::copy_file(StringToUtf8(original), StringToUtf8(edited));
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {edited});
  Variant sheet = book.OlePropertyGet(u"WorkSheets").OleFunction(u"Add");
  sheet.OlePropertySet(u"Name", u"Export");
  // One value is set across A1:B1, so both cells of the new sheet hold "新".
  sheet.OlePropertyGet(u"Range", {u"A1:B1"}).OlePropertySet(u"Value", u"新");
  book.OleProcedure(u"Save");
  xl.OleProcedure(u"Quit");
  // The unedited workbook is converted too, so each kept sheet is compared with LibreOffice's own
  // reading of it.
  String copy = dir.File(u"original.xlsx");
  std::filesystem::copy_file(StringToUtf8(original), StringToUtf8(copy));
  auto csv = ToCsv({copy, edited});
  for (const char* sheetName : {"客戶", "Merged", "Empty"}) {
    std::string a = std::string("original-") + sheetName + ".csv", b = std::string("edited-") + sheetName + ".csv";
    ASSERT_TRUE(csv.count(a) && csv.count(b)) << sheetName;
    EXPECT_EQ(csv[b], csv[a]) << sheetName;
  }
  // Both cells are text, so each is quoted on the sheet's single line.
  EXPECT_EQ(csv["edited-Export.csv"], "\"新\",\"新\"\n");
}

}  // namespace
