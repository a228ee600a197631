// The .xlsx reader on packages zipped from XML snippets, one row per
// feature of the package and cell markup.
#include <algorithm>

#include "AutomationTestSupport.h"

namespace {

// The fixture adds nothing to AutomationTest; the tests use its dir for the .xlsx files they
// write.
class Reader : public AutomationTest {};

// The relationship namespace that the hand-built packages extend. Appending "/officeDocument",
// "/worksheet", "/chartsheet" or "/hyperlink" gives each relationship's Type.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// A content-types part with only a Default for the xml extension. The packages built here by hand
// store it as [Content_Types].xml.
const std::string kTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
    "ContentType=\"application/xml\"/></Types>";

// Wraps row markup in a worksheet and its sheetData element. The namespace defaults to kMainNs.
std::string Sheet(const std::string& data, const std::string& ns = kMainNs) {
  return "<worksheet xmlns=\"" + ns + "\"><sheetData>" + data + "</sheetData></worksheet>";
}

// One expected outcome. Parts is zipped into a file and opened, then every sheet name, the first
// sheet's used-range address and that range's values are compared.
struct TCase {
  const char* Label;
  TParts Parts;
  std::vector<String> Names;   // of every sheet, in order
  String Address;              // of the first sheet's used range
  // Cells[i][k] is compared with element (i+1, k+1) of the Value array, or with the scalar when
  // the used range is a single cell.
  std::vector<std::vector<String>> Cells;  // VarToStr of the used range
};

// The order of the cases matters: the chart-sheet test takes element 5, the hand-built package
// that holds a chart sheet.
std::vector<TCase> Cases() {
  std::vector<TCase> c;
  // A cell without r goes to the column after the previous cell, and a row without r to the row
  // after the previous one. After B2, the bare cell lands in C2, so the used range is A1:C2 and A2
  // and C1 read empty.
  c.push_back({"missing r: next column and next row",
               WorkbookParts(Sheet("<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>2</v></c></row>"
                                   "<row><c r=\"B2\"><v>3</v></c><c><v>4</v></c></row>")),
               {u"Sheet1"}, u"$A$1:$C$2", {{u"a", u"2", u""}, {u"", u"3", u"4"}}});
  // Both cells name A1, and the expected "2" shows that the later one overwrites the earlier.
  c.push_back({"duplicate cells: the last wins",
               WorkbookParts(Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>")),
               {u"Sheet1"}, u"$A$1", {{u"2"}}});
  // Row 3 precedes row 1 and B3 precedes A3. Placement follows the r attributes, not document
  // order.
  c.push_back({"rows and cells out of order",
               WorkbookParts(Sheet("<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"A3\"><v>2</v></c></row>"
                                   "<row r=\"1\"><c r=\"C1\"><v>3</v></c></row>")),
               {u"Sheet1"}, u"$A$1:$C$3", {{u"", u"", u"3"}, {u"", u"", u""}, {u"2", u"1", u""}}});
  // _x0009_ becomes a tab, while _x005F_ escapes the underscore, so "_x0041_" stays literal.
  // xml:space="preserve" keeps the two blanks, and the entities in the str value give <&> followed
  // by CR LF.
  c.push_back({"escapes and blanks",
               WorkbookParts(Sheet("<row><c t=\"inlineStr\"><is><t>_x0009_tab _x005F_x0041_</t></is></c>"
                                   "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">  </t></is></c>"
                                   "<c t=\"str\"><v>&lt;&amp;&gt;&#13;&#10;</v></c></row>")),
               {u"Sheet1"}, u"$A$1:$C$1", {{u"\ttab _x0041_", u"  ", u"<&>\r\n"}}});
  // Shared string 0 joins its runs into "a b" and the inline string joins its runs into "東京". The
  // text inside rPh phonetic runs is left out of both.
  c.push_back({"rich and phonetic runs",
               WorkbookParts(Sheet("<row><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><r><t>東</t></r><r><t>京</t></r>"
                                   "<rPh sb=\"0\" eb=\"1\"><t>トウ</t></rPh><phoneticPr fontId=\"1\"/></is></c></row>"),
                             "<sst xmlns=\"" + std::string(kMainNs) + "\"><si><r><t>a</t></r><r><t xml:space=\"preserve\"> b</t></r>"
                             "<rPh><t>x</t></rPh></si></sst>"),
               {u"Sheet1"}, u"$A$1:$B$1", {{u"a b", u"東京"}}});
  // A workbook part in a folder of its own, with relative and absolute targets
  // and part names in another case.
  {
    // The root relationship targets /Book/Main.xml by an absolute path, while the workbook's own
    // relationships are stored under the lower-case name book/_rels/main.xml.rels.
    TParts p;
    p.emplace_back("[Content_Types].xml", kTypes);
    p.emplace_back("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"r1\" Type=\"" + kRel + "/officeDocument\" Target=\"/Book/Main.xml\"/></Relationships>");
    // activeTab is counted from zero: the chart-sheet test expects "Abs", the second sheet, to be
    // active. Abs is hidden but is still listed among the sheets.
    p.emplace_back("Book/Main.xml", "<workbook xmlns=\"" + std::string(kMainNs) + "\" xmlns:r=\"" + kRel +
                                        "\"><bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
                                        "<sheet name=\"Rel\" sheetId=\"1\" r:id=\"a\"/><sheet name=\"Abs\" sheetId=\"2\" state=\"hidden\" r:id=\"b\"/>"
                                        "<sheet name=\"Chart\" sheetId=\"3\" r:id=\"c\"/></sheets></workbook>");
    // Target a is relative to Book/, so ../Sheets/one.xml resolves to Sheets/one.xml, which is
    // stored as sheets/one.xml. Target b is absolute, and TWO.xml matches two.xml. The external
    // hyperlink has no part, and the open is still expected to succeed.
    p.emplace_back("book/_rels/main.xml.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"a\" Type=\"" + kRel + "/worksheet\" Target=\"../Sheets/one.xml\"/>"
                   "<Relationship Id=\"b\" Type=\"" + kRel + "/worksheet\" Target=\"/sheets/TWO.xml\"/>"
                   "<Relationship Id=\"c\" Type=\"" + kRel + "/chartsheet\" Target=\"chart.xml\"/>"
                   "<Relationship Id=\"x\" Type=\"" + kRel + "/hyperlink\" Target=\"http://example.invalid/\" TargetMode=\"External\"/>"
                   "</Relationships>");
    p.emplace_back("sheets/one.xml", Sheet("<row><c><v>1</v></c></row>"));
    p.emplace_back("sheets/two.xml", Sheet("<row><c><v>2</v></c></row>"));
    p.emplace_back("book/chart.xml", "<chartsheet xmlns=\"" + std::string(kMainNs) + "\"/>");
    // Only the first sheet's range is checked, so Address and Cells come from sheets/one.xml.
    c.push_back({"relative and absolute targets, names in any case", p, {u"Rel", u"Abs", u"Chart"}, u"$A$1", {{u"1"}}});
  }
  // Strict conformance: other namespaces, the same local names and types.
  {
    // Both transitional namespaces are replaced, and the elements use the prefixes x and rr
    // instead of defaults. The reader therefore has to match on namespace and local name.
    const std::string strictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
    const std::string strictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
    TParts p;
    p.emplace_back("[Content_Types].xml", kTypes);
    p.emplace_back("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"" + strictRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    p.emplace_back("xl/workbook.xml", "<x:workbook xmlns:x=\"" + strictMain + "\" xmlns:rr=\"" + strictRel +
                                          "\"><x:sheets><x:sheet name=\"Strict\" sheetId=\"1\" rr:id=\"rId1\"/></x:sheets></x:workbook>");
    // The shared strings part is reached only through this rId2 relationship.
    p.emplace_back("xl/_rels/workbook.xml.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" + strictRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId2\" Type=\"" + strictRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
    // B2 refers to shared string 0, and C2's "1e3" reads as the number 1000. A1 holds nothing, so
    // the used range starts at B2.
    p.emplace_back("xl/worksheets/sheet1.xml", "<x:worksheet xmlns:x=\"" + strictMain + "\"><x:sheetData><x:row r=\"2\">"
                                                   "<x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"C2\"><x:v>1e3</x:v></x:c>"
                                                   "</x:row></x:sheetData></x:worksheet>");
    p.emplace_back("xl/sharedStrings.xml", "<x:sst xmlns:x=\"" + strictMain + "\"><x:si><x:t>strict</x:t></x:si></x:sst>");
    c.push_back({"strict namespaces", p, {u"Strict"}, u"$B$2:$C$2", {{u"strict", u"1000"}}});
  }
  // The dimension claims A1:XFD1048576, yet only B2 holds a value. The expected $B$2 shows that
  // the used range is computed from the cells.
  c.push_back({"a dimension of the whole sheet is ignored",
               WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) + "\"><dimension ref=\"A1:XFD1048576\"/><sheetData>"
                             "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row></sheetData></worksheet>"),
               {u"Sheet1"}, u"$B$2", {{u"1"}}});
  // A sheet without cells still reports $A$1, holding one empty value.
  c.push_back({"an empty sheet", WorkbookParts(Sheet("")), {u"Sheet1"}, u"$A$1", {{u""}}});
  return c;
}

// Each case gets its own name (case1.xlsx, case2.xlsx and so on), because opening a path that is
// already open returns that workbook, as the next test checks.
TEST_F(Reader, PackagesAndCellMarkupReadAsASpreadsheetReadsThem) {
  Variant xl = CreateOleObject(u"Excel.Application");
  int n = 0;
  for (const TCase& c : Cases()) {
    String file = dir.File(u"case" + IntToStr(++n) + u".xlsx");
    WriteBytes(file, ZipParts(c.Parts));
    Variant book;
    // Raised catches the exception from Open. ASSERT_TRUE then ends the whole test at the first
    // case that fails to open, since every later step needs book.
    TRaised r = Raised([&] { book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file}); });
    ASSERT_TRUE(r.ClassName.empty()) << c.Label << ": " << StringToUtf8(r.Message);
    Variant sheets = book.OlePropertyGet(u"Sheets");
    std::vector<String> names;
    // Sheets is indexed from 1 through Count, and the chart sheet is included.
    for (Integer i = 1; i <= sheets.OlePropertyGet(u"Count").AsInteger(); ++i)
      names.push_back(sheets.OlePropertyGet(u"Item", {i}).OlePropertyGet(u"Name").AsString());
    EXPECT_EQ(names, c.Names) << c.Label;
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
    EXPECT_EQ(address, c.Address) << c.Label;
    // The values are read through the address the sheet itself reported, so they cover exactly the
    // rectangle checked above.
    Variant v = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
    for (std::size_t i = 0; i < c.Cells.size(); ++i)
      for (std::size_t k = 0; k < c.Cells[i].size(); ++k) {
        // A one-cell range reads as a scalar rather than an array, which is why VarIsArray picks
        // the access path.
        String got = VarIsArray(v) ? VarToStr(v.GetElement(Integer(i + 1), Integer(k + 1))) : VarToStr(v);
        EXPECT_EQ(got, c.Cells[i][k]) << c.Label << " " << i << "," << k;
      }
    // Closing removes each case's workbook from WorkBooks before the next case opens.
    book.OleProcedure(u"Close");
  }
}

TEST_F(Reader, ChartSheetsAreSheetsButNotWorksheetsAndTheActiveTabIsKept) {
  // Element 5 is the package with targets in several forms: two worksheets and one chart sheet.
  TCase c = Cases()[5];
  String file = dir.File(u"charts.xlsx");
  WriteBytes(file, ZipParts(c.Parts));
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  // Sheets counts all three sheets, while WorkSheets leaves out the chart sheet.
  EXPECT_EQ(book.OlePropertyGet(u"Sheets").OlePropertyGet(u"Count").AsInteger(), 3);
  EXPECT_EQ(book.OlePropertyGet(u"WorkSheets").OlePropertyGet(u"Count").AsInteger(), 2);
  // activeTab="1" selects the second sheet.
  EXPECT_EQ(book.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Name").AsString(), u"Abs");
  Variant chart = book.OlePropertyGet(u"Sheets", {3});
  EXPECT_EQ(chart.OlePropertyGet(u"Name").AsString(), u"Chart");
  // A chart sheet has no UsedRange, so the call raises with this message.
  EXPECT_EQ(Raised([&] { chart.OlePropertyGet(u"UsedRange"); }).Message,
            u"Method 'UsedRange' not supported by automation object");
  // Opening the same file again gives the open workbook; backslashes are paths too.
  String back = file;
  // The same path written with backslashes.
  std::replace(back.begin(), back.end(), u'/', u'\\');
  Variant again = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {back});
  // The count stays 1, and again is the same workbook as book, so a rename made through it is seen
  // through book.
  EXPECT_EQ(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
  again.OlePropertyGet(u"Sheets", {1}).OlePropertySet(u"Name", u"Renamed");
  EXPECT_EQ(book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Name").AsString(), u"Renamed");
}

TEST_F(Reader, TheBytesAreReadOnceAtOpen) {
  String file = dir.File(u"once.xlsx");
  WriteBytes(file, ZipParts(WorkbookParts(Sheet("<row><c><v>1</v></c></row>"))));
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  // The file is overwritten with bytes that are no zip, after Open and before the sheet is first
  // used.
  WriteBytes(file, "changed since");
  // The sheet is parsed on first use, from the bytes read at Open.
  EXPECT_EQ(VarToStr(book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1"}).OlePropertyGet(u"Value")), u"1");
}

}  // namespace
