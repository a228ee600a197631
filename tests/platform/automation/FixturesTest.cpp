// Workbooks made by LibreOffice (tools/make-automation-fixtures.sh makes the
// .xlsx and .xls beside their .fods sources): what the server reads from
// each format, and an edit that keeps everything it does not touch.
#include "AutomationTestSupport.h"
#include "platform/core/DateUtils.h"

namespace {

class Fixtures : public AutomationTest {
 protected:
  // Joins the data directory (given at build time in UTF-8) with "/fixtures/" and the file name.
  static String Fixture(const char16_t* name) {
    return Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/fixtures/" + name;
  }
};

// One cell of the Kinds sheet. Row and Col are the 1-based indices into the Value array, and each
// format has its own expected type.
struct TExpected {
  Integer Row, Col;
  TVarType XlsxType, XlsType;  // varEmpty where the format gives nothing
  String Text;                 // VarToStr when there is a value
};

TEST_F(Fixtures, LibreOfficeWorkbooksReadInBothFormats) {
  // Each date's text is built through VarToStr from the same kind of Variant, so the comparison
  // holds whatever date format VarToStr uses. Rows whose text is never compared carry an empty
  // string.
  TExpected cells[] = {
      {1, 1, varUString, varUString, u"Kind"},
      {2, 2, varUString, varUString, u"大同股份有限公司"},
      {2, 3, varUString, varUString, u"00123"},
      {3, 2, varDouble, varDouble, u"1.5"},
      {3, 3, varDouble, varDouble, u"2"},
      {4, 2, varDate, varDate, VarToStr(Variant::FromDateTime(EncodeDate(2024, 1, 5)))},
      {4, 3, varDate, varDate, VarToStr(Variant::FromDateTime(EncodeDate(2024, 1, 5) + EncodeTime(12, 30, 0, 0)))},
      {5, 2, varDate, varDate, VarToStr(Variant::FromDateTime(EncodeTime(8, 15, 0, 0)))},
      // libfreexl gives Booleans as the integers 1 and 0, and no value for
      // errors or formulas (it does not read their cached results).
      {6, 2, varBoolean, varDouble, u""},
      {6, 3, varBoolean, varDouble, u""},
      {7, 2, varError, varEmpty, u""},
      {7, 3, varError, varEmpty, u""},
      {8, 2, varDouble, varEmpty, u"3"},
      {8, 3, varUString, varEmpty, u"ab"},
  };
  Variant xl = CreateOleObject(u"Excel.Application");
  // The same checks run on the .xlsx first and then on the .xls.
  for (bool xls : {false, true}) {
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {Fixture(xls ? u"kinds.xls" : u"kinds.xlsx")});
    Variant sheets = book.OlePropertyGet(u"Sheets");
    ASSERT_EQ(sheets.OlePropertyGet(u"Count").AsInteger(), 3);
    EXPECT_EQ(sheets.OlePropertyGet(u"Item", {2}).OlePropertyGet(u"Name").AsString(), u"Merged");
    Variant sheet = sheets.OlePropertyGet(u"Item", {1});
    EXPECT_EQ(sheet.OlePropertyGet(u"Name").AsString(), u"Kinds");
    // UsedRange must be A1:C8 so that Value over A1:C8 is the 8-by-3 array that the table indexes.
    EXPECT_EQ(sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString(), u"$A$1:$C$8");
    Variant v = sheet.OlePropertyGet(u"Range", {u"A1:C8"}).OlePropertyGet(u"Value");
    for (const auto& c : cells) {
      Variant got = v.GetElement(c.Row, c.Col);
      TVarType want = xls ? c.XlsType : c.XlsxType;
      EXPECT_EQ(VarType(got), want) << (xls ? "xls " : "xlsx ") << c.Row << "," << c.Col;
      // Text is compared only where the table fixes it. Booleans, errors and empties are skipped,
      // and so is xls row 6, whose Booleans arrive as the doubles 1 and 0 and are checked
      // numerically below.
      if (want == varBoolean || want == varError || want == varEmpty || (xls && c.Row == 6)) continue;
      EXPECT_EQ(VarToStr(got), c.Text) << (xls ? "xls " : "xlsx ") << c.Row << "," << c.Col;
    }
    if (xls) {
      EXPECT_EQ(v.GetElement(6, 2).AsDouble(), 1);
      EXPECT_EQ(v.GetElement(6, 3).AsDouble(), 0);
    } else {
      EXPECT_TRUE(v.GetElement(6, 2).AsBoolean());
      EXPECT_EQ(v.GetElement(7, 2).AsError(), Integer(0x800A07D7));  // #DIV/0!
      EXPECT_EQ(v.GetElement(7, 3).AsError(), Integer(0x800A07FA));  // #N/A
    }
    // A1 of the Merged sheet holds the merged cell's text.
    EXPECT_EQ(VarToStr(sheets.OlePropertyGet(u"Item", {2}).OlePropertyGet(u"Range", {u"A1"}).OlePropertyGet(u"Value")),
              u"across two");
  }
}

TEST_F(Fixtures, AnEditOfALibreOfficeWorkbookKeepsEveryPartItDoesNotTouch) {
  // The fixture is copied into the test directory, so the edit never changes it and its bytes
  // remain the "before" state.
  String file = dir.File(u"edit.xlsx");
  std::string original = ReadBytes(Fixture(u"edit.xlsx"));
  WriteBytes(file, original);
  {
    // The grid's export into an existing workbook: a new sheet by name.
    Variant xl = CreateOleObject(u"excel.application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    Variant sheet = book.OlePropertyGet(u"WorkSheets").OleFunction(u"Add");
    sheet.OlePropertySet(u"Name", u"Export");
    Variant values = VarArrayCreate({0, 1, 0, 1}, varVariant);
    values.PutElement(0, 0, u"客戶編號");
    values.PutElement(0, 1, u"日期");
    values.PutElement(1, 0, u"00123");
    values.PutElement(1, 1, Variant::FromDateTime(EncodeDate(2024, 2, 29)));
    sheet.OlePropertyGet(u"Range", {u"A1:B2"}).OlePropertySet(u"Value", values);
    // Save writes over the opened copy. Quit ends the session before the file is read back below.
    book.OleProcedure(u"Save");
    xl.OleProcedure(u"Quit");
  }
  auto before = UnzipParts(original), after = UnzipParts(ReadBytes(file));
  // The parts are copied into maps so they compare by name whatever their order in the zip.
  // operator[] yields an empty string for an absent part.
  std::map<std::string, std::string> was(before.begin(), before.end()), is(after.begin(), after.end());
  for (const char* same : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml",
                           "docProps/core.xml", "_rels/.rels"})
    EXPECT_EQ(is[same], was[same]) << same;
  // The new texts are appended after the old ones, which keep their indices.
  const std::string& sst = was["xl/sharedStrings.xml"];
  // oldItems spans from the first <si> up to </sst>, that is, every old item. Finding it at the
  // new file's first <si> shows the old items come first and unchanged.
  std::string oldItems = sst.substr(sst.find("<si>"), sst.find("</sst>") - sst.find("<si>"));
  EXPECT_EQ(is["xl/sharedStrings.xml"].find(oldItems), is["xl/sharedStrings.xml"].find("<si>"));
  EXPECT_NE(is["xl/sharedStrings.xml"].find("uniqueCount=\"17\""), std::string::npos);
  // Changed: the workbook (one sheet more, made active), its relationships,
  // the content types and the styles (a date format was added).
  EXPECT_NE(is["xl/workbook.xml"], was["xl/workbook.xml"]);
  EXPECT_NE(is["xl/styles.xml"], was["xl/styles.xml"]);
  // Exactly one part is added: the new sheet's XML.
  EXPECT_EQ(is.size(), was.size() + 1);

  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  std::vector<String> names;
  for (Integer i = 1; i <= 4; ++i) names.push_back(book.OlePropertyGet(u"Sheets", {i}).OlePropertyGet(u"Name").AsString());
  // The new sheet was placed first, ahead of the three sheets the file already had.
  EXPECT_EQ(names, (std::vector<String>{u"Export", u"客戶", u"Merged", u"Empty"}));
  EXPECT_EQ(book.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Name").AsString(), u"Export");
  Variant v = book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1:B2"}).OlePropertyGet(u"Value");
  EXPECT_EQ(VarToStr(v.GetElement(2, 1)), u"00123");
  // The written date has no time part, so it must read back exactly.
  EXPECT_EQ(v.GetElement(2, 2).AsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(VarToStr(book.OlePropertyGet(u"Sheets", {2}).OlePropertyGet(u"Range", {u"B2"}).OlePropertyGet(u"Value")),
            u"大同股份有限公司");
}

// Close with {true} saves as it closes. The test also checks that the rename, which belongs to
// workbook.xml, leaves sheet2's part alone.
TEST_F(Fixtures, ChangingASheetRewritesOnlyItsCellsAndKeepsItsFormatting) {
  String file = dir.File(u"cells.xlsx");
  WriteBytes(file, ReadBytes(Fixture(u"kinds.xlsx")));
  {
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    // Sheets takes a sheet name as well as an index.
    Variant sheet = book.OlePropertyGet(u"Sheets", {u"Kinds"});
    sheet.OlePropertyGet(u"Range", {u"C2"}).OlePropertySet(u"Value", u"changed");
    book.OlePropertyGet(u"Sheets", {2}).OlePropertySet(u"Name", u"Renamed");
    book.OleProcedure(u"Close", {true});
  }
  auto before = UnzipParts(ReadBytes(Fixture(u"kinds.xlsx"))), after = UnzipParts(ReadBytes(file));
  std::map<std::string, std::string> was(before.begin(), before.end()), is(after.begin(), after.end());
  // Both the after and before copies of sheet1.xml are compared piecewise: the parts outside
  // <sheetData> must be equal, and the cells are searched for in their serialised form.
  const std::string& sheet = is["xl/worksheets/sheet1.xml"];
  const std::string& old = was["xl/worksheets/sheet1.xml"];
  // Everything around <sheetData> is as it was: views, column widths, page set-up.
  EXPECT_EQ(sheet.substr(0, sheet.find("<sheetData>")).substr(sheet.find("<sheetViews>")),
            old.substr(0, old.find("<sheetData>")).substr(old.find("<sheetViews>")));
  EXPECT_EQ(sheet.substr(sheet.find("</sheetData>")), old.substr(old.find("</sheetData>")));
  // Cell styles, row attributes and formulas stay.
  EXPECT_NE(sheet.find("<c r=\"C3\" s=\"3\"><v>2</v></c>"), std::string::npos);
  EXPECT_NE(sheet.find("<f aca=\"false\">1/0</f>"), std::string::npos);
  EXPECT_NE(sheet.find("customHeight=\"false\""), std::string::npos);
  EXPECT_EQ(is["xl/worksheets/sheet2.xml"], was["xl/worksheets/sheet2.xml"]);
  EXPECT_NE(is["xl/workbook.xml"].find("name=\"Renamed\""), std::string::npos);
  // Only a text value was written, so no number format had to be added, unlike the date in the
  // previous test.
  EXPECT_EQ(is["xl/styles.xml"], was["xl/styles.xml"]);

  Variant xl = CreateOleObject(u"Excel.Application");
  Variant v = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file}).OlePropertyGet(u"Sheets", {1})
                  .OlePropertyGet(u"Range", {u"A1:C8"}).OlePropertyGet(u"Value");
  EXPECT_EQ(VarToStr(v.GetElement(2, 3)), u"changed");
  EXPECT_EQ(VarToStr(v.GetElement(2, 2)), u"大同股份有限公司");
  // The formula cell's cached error survives the rewrite of sheetData.
  EXPECT_EQ(v.GetElement(7, 2).AsError(), Integer(0x800A07D7));
  EXPECT_EQ(VarType(v.GetElement(4, 2)), varDate);
}

}  // namespace
