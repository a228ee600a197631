// The object model as the tool and the string grid call it: the tool's
// export sequence, the grid's import, sheet list and export paths.
#include "AutomationTestSupport.h"

namespace {

// Adds nothing to AutomationTest.
class ObjectModel : public AutomationTest {};

// The grid's worksheet import, reduced to its calls: the sheet by name, the
// used range's address, its values; then Close(SaveChanges := false) and Quit.
struct TImported {
  // The used range's address as the server reports it; it stays empty when no sheet had the
  // requested name.
  String Address;
  // The used range's values: a two-dimensional array indexed from 1 for several cells, or a single
  // value for one cell.
  Variant Values;
  // Every sheet's name, in the order of the Sheets collection.
  std::vector<String> SheetNames;
};
// Opens the file in a new instance and collects every sheet's name. The sheet whose name equals
// sheetName exactly, case included, is the one read.
TImported ImportSheet(const String& file, const String& sheetName) {
  TImported out;
  Variant xl = CreateOleObject(u"excel.application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  Variant sheet;
  Integer n = book.OlePropertyGet(u"Sheets").OlePropertyGet(u"Count").AsInteger();
  for (Integer i = 1; i <= n; ++i) {
    Variant s = book.OlePropertyGet(u"Sheets", {i});
    out.SheetNames.push_back(s.OlePropertyGet(u"Name").AsString());
    if (out.SheetNames.back() == sheetName) sheet = s;
  }
  // When no name matched, Address and Values stay empty; the byte-identical test relies on this
  // for "sheet1".
  if (!VarIsClear(sheet)) {
    out.Address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
    out.Values = sheet.OlePropertyGet(u"Range", {out.Address}).OlePropertyGet(u"Value");
  }
  // Closing without saving and quitting leaves the file untouched, which the byte-identical test
  // checks.
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  xl.OleProcedure(u"Quit");
  return out;
}

// A single cell's value is returned whatever r and c are, so one-cell ranges need no special case.
String Cell(const Variant& values, Integer r, Integer c) {
  return VarIsArray(values) ? VarToStr(values.GetElement(r, c)) : VarToStr(values);
}

TEST_F(ObjectModel, TheToolsExportSequenceWritesTheClipboardTextAndTheImportReadsItBack) {
  // The \x7f-prefixed ids, the formula-looking text, the leading zeros and "+886" must all come
  // back exactly as written.
  std::vector<std::vector<String>> rows = {
      {u"客戶編號", u"公司全名", u"郵遞區號", u"統一編號", u"取價方式"},
      {u"\x7f" u"00123", u"大同股份有限公司", u"02345", u"04595257", u"1"},
      {u"\x7f" u"A001", u"=SUM(A1)", u"", u"+886", u"2"},
  };
  // ClipboardText builds the text that Paste puts on the sheet; per the note below, each line ends
  // in a TAB.
  SetClipboardText(ClipboardText(rows));
  String file = dir.File(u"export.xls");
  {
    Variant excel = CreateOleObject(u"Excel.Application");
    excel.OlePropertySet(u"Visible", true);
    excel.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
    // "WorkBooks" here and "Workbooks" on the next line must reach the same collection.
    excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OlePropertySet(u"Name", u"Sheet1");
    excel.OlePropertyGet(u"Workbooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
    // The lower-case saveas goes through the active workbook. The block ends while the instance is
    // visible, so its release hands the file to the opener.
    excel.OlePropertyGet(u"activeworkbook").OleProcedure(u"saveas", {file});
  }
  // Left running and visible, with the workbook open; the opener got it.
  EXPECT_EQ(headless().OpenedDocuments(), std::vector<String>{file});
  // The released instance still runs with its workbook, because it was visible when released.
  EXPECT_EQ(GetActiveOleObject(u"Excel.Application").OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
  // Saved as OOXML whatever the extension.
  EXPECT_EQ(ReadBytes(file).substr(0, 4), std::string("PK\3\4"));

  TImported got = ImportSheet(file, u"Sheet1");
  EXPECT_EQ(got.Address, u"$A$1:$E$3");  // the trailing TAB of each line gives an empty sixth field
  // Rows and columns are counted from 0 here, but Cell takes 1-based indices, hence r + 1 and c +
  // 1.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(Cell(got.Values, Integer(r + 1), Integer(c + 1)), rows[r][c]) << r << "," << c;
  // Element (2, 5) is the "1" under the fifth header in the first data row.
  EXPECT_EQ(VarType(got.Values.GetElement(2, 5)), varDouble);  // "1" became a number
  // Element (2, 3) is "02345", whose leading zero survives because it stays text.
  EXPECT_TRUE(VarIsStr(got.Values.GetElement(2, 3)));  // "02345" stayed text
}

// With only the header row, the sheet must still be renamed and saved, and its used range must
// cover one row of two columns.
TEST_F(ObjectModel, AnExportOfAnEmptyListStillNamesTheSheetAndSaves) {
  SetClipboardText(ClipboardText({{u"客戶編號", u"公司全名"}}));
  String file = dir.File(u"empty.xls");
  Variant excel = CreateOleObject(u"Excel.Application");
  excel.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
  excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OlePropertySet(u"Name", u"Sheet1");
  excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
  excel.OlePropertyGet(u"ActiveWorkBook").OleProcedure(u"SaveAs", {file});
  // Quit comes before the import, which creates its own instance.
  excel.OleProcedure(u"Quit");
  TImported got = ImportSheet(file, u"Sheet1");
  EXPECT_EQ(got.SheetNames, std::vector<String>{u"Sheet1"});
  EXPECT_EQ(got.Address, u"$A$1:$B$1");
}

TEST_F(ObjectModel, TheImportSequenceLeavesTheFileByteIdentical) {
  String file = dir.File(u"book.xlsx");
  {
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    Variant s = book.OlePropertyGet(u"ActiveSheet");
    // Assigning a single string to a multi-cell range fills every cell, so the used range starts
    // at B2, not A1.
    s.OlePropertyGet(u"Range", {u"B2:C3"}).OlePropertySet(u"Value", u"x");
    book.OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
  }
  std::string before = ReadBytes(file);
  TImported got = ImportSheet(file, u"Sheet1");
  EXPECT_EQ(got.Address, u"$B$2:$C$3");
  // The import's Close without saving must not rewrite the file.
  EXPECT_EQ(ReadBytes(file), before);
  // A sheet the workbook lacks is simply not found; names differing in case do not match.
  EXPECT_TRUE(ImportSheet(file, u"sheet1").Address.empty());
}

TEST_F(ObjectModel, TheSheetListNamesWorksheetsOnlyAndSavedCanBeSet) {
  String file = dir.File(u"sheets.xlsx");
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  // A new workbook counts as saved; adding a sheet and renaming it makes it unsaved.
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
  book.OlePropertyGet(u"WorkSheets").OleProcedure(u"Add");  // before the active one, made active
  book.OlePropertyGet(u"ActiveSheet").OlePropertySet(u"Name", u"Second");
  EXPECT_FALSE(book.OlePropertyGet(u"Saved").AsBoolean());
  Variant sheets = book.OlePropertyGet(u"WorkSheets");
  std::vector<String> names;
  for (Integer i = 1; i <= sheets.OlePropertyGet(u"Count").AsInteger(); ++i)
    names.push_back(sheets.OlePropertyGet(u"item", {i}).OlePropertyGet(u"Name").AsString());
  EXPECT_EQ(names, (std::vector<String>{u"Second", u"Sheet1"}));
  // Saved can be set back to true without saving.
  book.OlePropertySet(u"Saved", true);
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
  xl.OleProcedure(u"Quit");
}

TEST_F(ObjectModel, TheGridExportWritesIntoARunningInstancesActiveSheetFromTheActiveRow) {
  String file = dir.File(u"running.xlsx");
  {
    // A visible instance with "kept" in A1 is released at the brace and stays running for the
    // attach below.
    Variant user = CreateOleObject(u"Excel.Application");
    user.OlePropertySet(u"Visible", true);
    Variant book = user.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    book.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", u"kept");
  }
  Variant xl = GetActiveOleObject(u"Excel.Application");
  // ASSERT guards the ActiveWorkBook and ActiveSheet calls that follow.
  ASSERT_GT(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 0);
  Variant book = xl.OlePropertyGet(u"ActiveWorkBook");
  Variant sheet = book.OlePropertyGet(u"ActiveSheet");
  // The active cell of the new sheet is in row 1, so the values go into rows 2 and 3 as "A2:B3".
  Integer row = xl.OlePropertyGet(u"ActiveCell").OlePropertyGet(u"Row").AsInteger();
  EXPECT_EQ(row, 1);
  // Bounds {0, 1, 0, 1} give a 2 by 2 array indexed from 0, filled as (row, column); element (1,
  // 1), "d", lands in B3.
  Variant values = VarArrayCreate({0, 1, 0, 1}, varVariant);
  values.PutElement(0, 0, u"a");
  values.PutElement(0, 1, u"b");
  values.PutElement(1, 0, u"c");
  values.PutElement(1, 1, u"d");
  sheet.OlePropertyGet(u"Range", {u"A" + IntToStr(row + 1) + u":B" + IntToStr(row + 2)}).OlePropertySet(u"Value", values);
  book.OleProcedure(u"SaveAs", {file});
  // Every reference to the attached instance is dropped before ImportSheet creates its own.
  xl = Variant();
  book = sheet = Variant();
  TImported got = ImportSheet(file, u"Sheet1");
  // The used range joins the kept A1 with the written block, giving A1:B3.
  EXPECT_EQ(got.Address, u"$A$1:$B$3");
  EXPECT_EQ(Cell(got.Values, 1, 1), u"kept");
  EXPECT_EQ(Cell(got.Values, 3, 2), u"d");
}

TEST_F(ObjectModel, SheetNamesFollowTheSpreadsheetsRules) {
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  book.OlePropertyGet(u"WorkSheets").OleProcedure(u"Add");  // "Sheet2", before Sheet1
  Variant sheet = book.OlePropertyGet(u"WorkSheets", {2});
  ASSERT_EQ(sheet.OlePropertyGet(u"Name").AsString(), u"Sheet1");
  // Accepted says whether the rename must succeed. A 31-character name passes and 32 fails, and so
  // does an empty name, a forbidden character, a bracket, a leading or trailing quote, or another
  // sheet's name in any case.
  struct Case {
    String Name;
    bool Accepted;
  } cases[] = {
      {u"Sheet1", true},  // its own name again
      {u"SHEET1", true},  // its own name in another case
      {u"客戶資料", true},
      {String(31, u'x'), true},
      {String(32, u'x'), false},
      {u"", false},
      {u"a:b", false}, {u"a\\b", false}, {u"a/b", false}, {u"a?b", false}, {u"a*b", false}, {u"[a", false},
      {u"a]", false},
      {u"'a", false}, {u"a'", false}, {u"a'b", true},
      {u"sheet2", false},  // another sheet's name, ignoring case
  };
  // Each case first resets the name to Sheet1 and Saved to true, so a refused rename can be shown
  // to leave both untouched.
  for (const auto& c : cases) {
    sheet.OlePropertySet(u"Name", u"Sheet1");
    book.OlePropertySet(u"Saved", true);
    TRaised r = Raised([&] { sheet.OlePropertySet(u"Name", c.Name); });
    if (c.Accepted) {
      // An accepted name is taken exactly as given, so "SHEET1" is stored with its own case.
      EXPECT_TRUE(r.ClassName.empty()) << StringToUtf8(c.Name);
      EXPECT_EQ(sheet.OlePropertyGet(u"Name").AsString(), c.Name);
    } else {
      // A refused name raises EOleException, and the message must quote the rejected name.
      EXPECT_EQ(r.ClassName, u"EOleException") << StringToUtf8(c.Name);
      EXPECT_NE(r.Message.find(c.Name), String::npos) << StringToUtf8(r.Message);
      EXPECT_EQ(sheet.OlePropertyGet(u"Name").AsString(), u"Sheet1");
      EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
    }
  }
}

}  // namespace
