// 10,000 customer rows of 33 columns, put on the clipboard as the tool's
// export builds them, pasted, saved, reopened in a new instance and read
// through the grid's calls: every cell's text is the pasted one.
#include "AutomationTestSupport.h"

namespace {

class RoundTrip : public AutomationTest {};

// Builds n rows of 33 columns. Column c follows pattern c % 11, so each of the 11 patterns appears
// three times in a row.
std::vector<std::vector<String>> CustomerRows(int n) {
  const String names[] = {u"大同股份有限公司", u"O'Brien & Sons", u"\"Quoted\" Ltd", u"", u"鴻海精密工業"};
  std::vector<std::vector<String>> rows;
  for (int i = 0; i < n; ++i) {
    std::vector<String> r;
    for (int c = 0; c < 33; ++c) {
      switch (c % 11) {
        // IntToStr(100000 + i).substr(1) gives five digits with leading zeros, after a \x7f
        // prefix. For example, i = 42 gives "100042", then "00042".
        case 0: r.push_back(u"\x7f" + IntToStr(100000 + i).substr(1)); break;  // code with leading zeros
        case 1: r.push_back(names[i % 5]); break;
        case 2: r.push_back(u"0" + IntToStr(2000000 + i)); break;             // phone
        case 3: r.push_back(IntToStr(i % 31)); break;                          // integer
        // 300 copies of a single character, cycling over seven code points that start at 路.
        case 4: r.push_back(String(300, Char(u'路' + (i % 7)))); break;        // long address
        case 5: r.push_back(u""); break;
        case 6: r.push_back(u"'" + IntToStr(i)); break;
        case 7: r.push_back(IntToStr(i) + u".5"); break;
        // Texts that look like a formula, a negative number, a decimal or an apostrophe-quoted
        // value must still come back as the same text.
        case 8: r.push_back(u"=A" + IntToStr(i)); break;
        case 9: r.push_back(u"-" + IntToStr(i)); break;
        default: r.push_back(u"中文 " + IntToStr(i) + u" text"); break;
      }
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

TEST_F(RoundTrip, TenThousandCustomerRowsComeBackExactlyAsPasted) {
  auto rows = CustomerRows(10000);
  SetClipboardText(ClipboardText(rows));
  String file = dir.File(u"customers.xls");
  {
    // The writing instance quits inside this block, so the reading instance below sees only the
    // saved file.
    Variant xl = CreateOleObject(u"Excel.Application");
    xl.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
    xl.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
    xl.OlePropertyGet(u"ActiveWorkBook").OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
  }
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
  // 10,000 rows of 33 columns, and the 33rd column is AG.
  EXPECT_EQ(address, u"$A$1:$AG$10000");
  Variant values = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
  int mismatches = 0;
  // Every mismatch is counted, but only the first four are reported: the fifth call to
  // ++mismatches yields 5, which fails the < 5 test.
  for (int r = 0; r < 10000; ++r)
    for (int c = 0; c < 33; ++c)
      if (VarToStr(values.GetElement(r + 1, c + 1)) != rows[r][c] && ++mismatches < 5)
        ADD_FAILURE() << r << "," << c << ": " << StringToUtf8(VarToStr(values.GetElement(r + 1, c + 1)));
  EXPECT_EQ(mismatches, 0);
  // Closing without saving leaves the file as it was read.
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  xl.OleProcedure(u"Quit");
}

}  // namespace
