// Addresses, Range values (reads of every cell kind, writes of every value
// kind, shapes), the typed-text rule and Paste.
#include <cmath>

#include "AutomationTestSupport.h"
#include "platform/core/DateUtils.h"

namespace {

// The fixture's book, sheet and xl come from NewWorkbookTest. Used returns the address of the
// current sheet's used range.
class Values : public NewWorkbookTest {
 protected:
  String Used() { return sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString(); }
  // Opens a workbook package made from snippets; its first sheet becomes `sheet`.
  void OpenParts(const TParts& parts) {
    // files_ gives each snippet its own file name, because opening a path that is already open
    // returns the workbook already open.
    String file = dir.File(u"snippet" + IntToStr(++files_) + u".xlsx");
    WriteBytes(file, ZipParts(parts));
    book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    sheet = book.OlePropertyGet(u"Sheets", {1});
  }
  int files_ = 0;
};

// Each case pairs an accepted text with its absolute upper-case address and top row. The corners
// are ordered on each axis separately, so "F3:B20" becomes $B$3:$F$20.
TEST_F(Values, AddressesAreReadInEverySpreadsheetFormAndWrittenAbsolute) {
  struct Case {
    const char16_t* Text;
    const char16_t* Address;
    Integer Row;
  } cases[] = {
      {u"A1", u"$A$1", 1},
      {u"$b$3", u"$B$3", 3},
      {u"B3:F20", u"$B$3:$F$20", 3},
      {u"f20:B3", u"$B$3:$F$20", 3},
      {u"F3:B20", u"$B$3:$F$20", 3},
      {u"$AA$1:ab2", u"$AA$1:$AB$2", 1},
      {u"ZZ10", u"$ZZ$10", 10},
      {u"aaa5", u"$AAA$5", 5},
      {u"XFD1048576", u"$XFD$1048576", 1048576},
      {u"$1:$10", u"$1:$10", 1},
      {u"10:1", u"$1:$10", 1},
      {u"A:C", u"$A:$C", 1},
      {u"$c:$a", u"$A:$C", 1},
      {u"A1:XFD1048576", u"$A$1:$XFD$1048576", 1},
      {u"1:1048576", u"$A$1:$XFD$1048576", 1},
      {u"A:XFD", u"$A$1:$XFD$1048576", 1},
  };
  for (const auto& c : cases) {
    Variant r = Range(c.Text);
    EXPECT_EQ(r.OlePropertyGet(u"Address").AsString(), c.Address) << StringToUtf8(c.Text);
    EXPECT_EQ(r.OlePropertyGet(u"Row").AsInteger(), c.Row) << StringToUtf8(c.Text);
  }
  // Rejected inputs include row 0 and row 1048577, a column past XFD, a four-letter column, a half
  // range, a trailing blank, doubled dollars, R1C1 form, a sheet name and three parts.
  for (const char16_t* bad : {u"A0", u"XFE1", u"1A", u"", u"A", u"1", u"A1:", u":A1", u"A1:B", u"A1048577",
                              u"A1 ", u"$$A1", u"A$$1", u"R1C1", u"Sheet1!A1", u"A1:B2:C3", u"AAAA1"}) {
    TRaised r = Raised([&] { Range(bad); });
    EXPECT_EQ(r.ClassName, u"EOleException") << StringToUtf8(bad);
    EXPECT_EQ(r.Message, u"Range \"" + String(bad) + u"\" is not a cell or range address");
  }
}

TEST_F(Values, UsedRangeIsTheSmallestRectangleOfCellsWithValues) {
  // An empty sheet reports $A$1.
  EXPECT_EQ(Used(), u"$A$1");
  Put(u"C5", u"");  // an empty text counts
  EXPECT_EQ(Used(), u"$C$5");
  Put(u"B7", 1);
  // C5 and B7 span the rectangle B5:C7.
  EXPECT_EQ(Used(), u"$B$5:$C$7");
  // Writing Empty or Null clears the cell. Once both are cleared, the sheet is empty again and the
  // range returns to $A$1.
  Put(u"B7", Variant());
  Put(u"C5", Null());
  EXPECT_EQ(Used(), u"$A$1");
}

TEST_F(Values, OneCellReadsAsAScalarAndARangeAsAnArrayFromOne) {
  Put(u"A1", u"one");
  Variant scalar = Get(u"A1");
  EXPECT_FALSE(VarIsArray(scalar));
  EXPECT_EQ(VarToStr(scalar), u"one");
  // Two rows by three columns: dimension 1 covers the rows (1 to 2) and dimension 2 the columns (1
  // to 3).
  Variant a = Get(u"A1:C2");
  ASSERT_EQ(VarArrayDimCount(a), 2);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 2);
  EXPECT_EQ(VarArrayLowBound(a, 2), 1);
  EXPECT_EQ(VarArrayHighBound(a, 2), 3);
  EXPECT_EQ(VarToStr(a.GetElement(1, 1)), u"one");
  // A cell holding nothing reads as Empty.
  EXPECT_TRUE(VarIsEmpty(a.GetElement(2, 3)));
}

TEST_F(Values, EveryCellKindOfAFileReadsAsTheSpreadsheetGivesIt) {
  // Style index s selects a cellXfs entry. Entries 1 to 3 are expected to read as dates, entry 4
  // is the [h]:mm duration, and entries 5 and 6 have a quoted text or colour sections that must
  // not make them dates.
  std::string styles =
      "<styleSheet xmlns=\"" + std::string(kMainNs) +
      "\"><numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"166\" formatCode=\"&quot;day&quot;0.00\"/>"
      "<numFmt numFmtId=\"167\" formatCode=\"[Red]0.00;[Blue]-0.00\"/></numFmts>"
      "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/></cellXfs></styleSheet>";
  // The second shared string joins its rich runs into "rich", without the phonetic text.
  std::string sst = "<sst xmlns=\"" + std::string(kMainNs) + "\"><si><t>shared</t></si>"
                    "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>ふ</t></rPh></si></sst>";
  auto row = [](int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; };
  std::string data;
  data += row(1, "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>");
  data += row(2, "<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> in line </t></is></c>"
                 "<c r=\"B2\" t=\"str\"><f>\"x\"&amp;\"y\"</f><v>xy</v></c>");
  data += row(3, "<c r=\"A3\"><v>1.5</v></c><c r=\"B3\" t=\"n\"><f>1+1</f><v>2</v></c>");
  data += row(4, "<c r=\"A4\" t=\"b\"><v>1</v></c><c r=\"B4\" t=\"b\"><v>0</v></c>");
  data += row(5, "<c r=\"A5\" t=\"e\"><v>#NULL!</v></c><c r=\"B5\" t=\"e\"><v>#DIV/0!</v></c><c r=\"C5\" t=\"e\"><v>#VALUE!</v></c>"
                 "<c r=\"D5\" t=\"e\"><v>#REF!</v></c><c r=\"E5\" t=\"e\"><v>#NAME?</v></c><c r=\"F5\" t=\"e\"><v>#NUM!</v></c>"
                 "<c r=\"G5\" t=\"e\"><f>NA()</f><v>#N/A</v></c>");
  // Per the expected table, serial 45296 with a date style reads as 5 January 2024, and 45296.5
  // reads as noon on that day.
  data += row(6, "<c r=\"A6\" s=\"1\"><v>45296</v></c><c r=\"B6\" s=\"2\"><v>45296.5</v></c><c r=\"C6\" s=\"3\"><v>45296</v></c>"
                 "<c r=\"D6\" s=\"4\"><v>1.25</v></c><c r=\"E6\" s=\"5\"><v>3</v></c><c r=\"F6\" s=\"6\"><v>4</v></c>");
  // A7's t="d" holds ISO text. Serials 59, 60 and 61 sit around the nonexistent 29 February 1900:
  // 59 reads as 28 February, and both 60 and 61 read as 1 March. E7 has a style but no value.
  data += row(7, "<c r=\"A7\" t=\"d\"><v>2024-01-05T12:00:00</v></c><c r=\"B7\" s=\"1\"><v>59</v></c>"
                 "<c r=\"C7\" s=\"1\"><v>60</v></c><c r=\"D7\" s=\"1\"><v>61</v></c><c r=\"E7\" s=\"1\"/>"
                 "<c r=\"F7\" t=\"inlineStr\"><is><t>a_x000D_b_x005F_x0041_</t></is></c>");
  OpenParts(WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) + "\"><dimension ref=\"A1:XFD1048576\"/><sheetData>" +
                              data + "</sheetData></worksheet>",
                          sst, styles));
  EXPECT_EQ(Used(), u"$A$1:$G$7");  // the file's dimension is not trusted
  Variant v = Get(u"A1:G7");
  // Builds the expected date serials through EncodeDate, so the table states calendar dates.
  auto date = [](int y, int m, int d) { return double(EncodeDate(Word(y), Word(m), Word(d))); };
  struct Case {
    Integer Row, Col;
    TVarType Type;
    Variant Expected;
  } cases[] = {
      {1, 1, varUString, u"shared"},
      {1, 2, varUString, u"rich"},
      {2, 1, varUString, u" in line "},
      {2, 2, varUString, u"xy"},
      {3, 1, varDouble, 1.5},
      {3, 2, varDouble, 2.0},
      {4, 1, varBoolean, true},
      {4, 2, varBoolean, false},
      {5, 1, varError, Variant::FromError(Integer(0x800A07D0))},
      {5, 2, varError, Variant::FromError(Integer(0x800A07D7))},
      {5, 3, varError, Variant::FromError(Integer(0x800A07DF))},
      {5, 4, varError, Variant::FromError(Integer(0x800A07E7))},
      {5, 5, varError, Variant::FromError(Integer(0x800A07ED))},
      {5, 6, varError, Variant::FromError(Integer(0x800A07F4))},
      {5, 7, varError, Variant::FromError(Integer(0x800A07FA))},
      {6, 1, varDate, Variant::FromDateTime(date(2024, 1, 5))},
      {6, 2, varDate, Variant::FromDateTime(date(2024, 1, 5) + 0.5)},
      {6, 3, varDate, Variant::FromDateTime(date(2024, 1, 5))},
      {6, 4, varDate, Variant::FromDateTime(2.25)},  // 30 hours: serial 1.25 is 1 January 1900, 06:00
      {6, 5, varDouble, 3.0},  // "day" in quotes is no date
      {6, 6, varDouble, 4.0},  // colours in brackets are no date
      {7, 1, varDate, Variant::FromDateTime(date(2024, 1, 5) + 0.5)},
      {7, 2, varDate, Variant::FromDateTime(date(1900, 2, 28))},
      {7, 3, varDate, Variant::FromDateTime(date(1900, 3, 1))},  // the 29 February that never was
      {7, 4, varDate, Variant::FromDateTime(date(1900, 3, 1))},
      {7, 5, varEmpty, Variant()},  // formatting alone
      {7, 6, varUString, u"a\rb_x0041_"},
  };
  for (const auto& c : cases) {
    Variant got = v.GetElement(c.Row, c.Col);
    EXPECT_EQ(VarType(got), c.Type) << c.Row << "," << c.Col;
    // Errors are compared by code and other values with VarSameValue. An Empty cell is checked by
    // its type alone.
    if (c.Type == varError) {
      EXPECT_EQ(got.AsError(), c.Expected.AsError()) << c.Row << "," << c.Col;
    } else if (c.Type != varEmpty) {
      EXPECT_TRUE(VarSameValue(got, c.Expected)) << c.Row << "," << c.Col << " " << StringToUtf8(VarToStr(got));
    }
  }
}

// With date1904, serial 0 is 1 January 1904. The four years 1904 to 1907 hold 366 + 365 + 365 +
// 365 = 1461 days, so 1461 is 1 January 1908 and 1462 is 2 January 1908.
TEST_F(Values, The1904DateSystemStartsIn1904) {
  OpenParts(WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) +
                              "\"><sheetData><row><c s=\"1\"><v>0</v></c><c s=\"1\"><v>1462</v></c></row></sheetData></worksheet>",
                          "", "<styleSheet xmlns=\"" + std::string(kMainNs) + "\"><cellXfs><xf/><xf numFmtId=\"14\"/></cellXfs></styleSheet>",
                          "<workbook xmlns=\"" + std::string(kMainNs) +
                              "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<workbookPr date1904=\"1\"/><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
  Variant v = Get(u"A1:B1");
  EXPECT_EQ(v.GetElement(1, 1).AsDateTime(), EncodeDate(1904, 1, 1));
  EXPECT_EQ(v.GetElement(1, 2).AsDateTime(), EncodeDate(1908, 1, 2));
  // A date written goes back in the same system.
  Put(u"C1", Variant::FromDateTime(EncodeDate(2000, 6, 30)));
  EXPECT_EQ(Get(u"C1").AsDateTime(), EncodeDate(2000, 6, 30));
}

// Numeric text, integers, Int64 and Currency all read back as doubles that print the same as what
// was written. Null reads back as Empty.
TEST_F(Values, EachKindOfValueWrittenReadsBack) {
  double when = double(EncodeDate(2023, 12, 31)) + 0.25;
  struct Case {
    const char* Label;
    Variant Written;
    TVarType Type;
    String Text;
  } cases[] = {
      {"text", u"abc", varUString, u"abc"},
      {"numeric text", u"123", varDouble, u"123"},
      {"double", 1.5, varDouble, u"1.5"},
      {"integer", 7, varDouble, u"7"},
      {"int64", Int64(1) << 40, varDouble, u"1099511627776"},
      {"currency", Currency::FromDouble(2.5), varDouble, u"2.5"},
      {"boolean", true, varBoolean, u"True"},
      {"date", Variant::FromDateTime(when), varDate, VarToStr(Variant::FromDateTime(when))},
      {"error", Variant::FromError(Integer(0x800A07FA)), varError, u""},
      {"empty", Variant(), varEmpty, u""},
      {"null", Null(), varEmpty, u""},
  };
  for (const auto& c : cases) {
    // Writing "old" first makes the Empty and Null cases show that a held value is cleared.
    Put(u"B2", u"old");
    Put(u"B2", c.Written);
    Variant got = Get(u"B2");
    EXPECT_EQ(VarType(got), c.Type) << c.Label;
    if (c.Type != varError) {
      EXPECT_EQ(VarToStr(got), c.Text) << c.Label;
    }
  }
  // A scalar fills the range.
  Put(u"A1:C3", 5);
  EXPECT_EQ(Used(), u"$A$1:$C$3");
  EXPECT_EQ(Get(u"C3").AsDouble(), 5);
  // Each bad element sits in a 1 x 1 array of variants: a dispatch, a nested array and an error
  // value with this code. Each write is refused with DISP_E_TYPEMISMATCH, and A1 keeps the 5.
  for (const Variant& bad : {Variant(IDispatchPtr(book.AsDispatch())), VarArrayOf({VarArrayOf({1})}),
                             Variant::FromError(Integer(0x80004005))}) {
    Variant a = VarArrayCreate({1, 1, 1, 1}, varVariant);
    a.PutElement(1, 1, bad);
    EXPECT_EQ(Raised([&] { Put(u"A1", a); }).Code, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Get(u"A1").AsDouble(), 5);
  }
  // Numbers that are none: a workbook holding one would save as a file that
  // does not open. Refused alone, in an array of variants and in a typed
  // array past its first item; nothing changes.
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  int n = 0;
  // The cases are NaN, negative infinity, a float infinity and a date whose value is NaN.
  for (const Variant& none : {Variant(nan), Variant(-inf), Variant(float(inf)), Variant::FromDateTime(TDateTime(nan))}) {
    SCOPED_TRACE(++n);
    EXPECT_EQ(Raised([&] { Put(u"A1:B1", none); }).Code, DISP_E_TYPEMISMATCH);
    for (TVarType type : {varVariant, varDouble}) {
      // The bad value is placed in the second element of both a variant array and a typed double
      // array. A1 and B1 still reading 5 shows that even the good first element was not written.
      Variant a = VarArrayCreate({1, 1, 1, 2}, type);
      a.PutElement(1, 1, 1.0);
      a.PutElement(1, 2, none);
      EXPECT_EQ(Raised([&] { Put(u"A1:B1", a); }).Code, DISP_E_TYPEMISMATCH) << type;
    }
    EXPECT_EQ(Get(u"A1").AsDouble(), 5);
    EXPECT_EQ(Get(u"B1").AsDouble(), 5);
  }
}

TEST_F(Values, AnArrayMustHaveTheRangesShapeAndAMismatchChangesNothing) {
  // Bounds 5..6 by -1..0 map their low ends to the range's top-left cell, so (5, 0) goes to C2 and
  // reads "b".
  Variant ok = VarArrayCreate({5, 6, -1, 0}, varVariant);  // any bounds
  ok.PutElement(5, -1, u"a");
  ok.PutElement(5, 0, u"b");
  ok.PutElement(6, -1, u"c");
  ok.PutElement(6, 0, u"d");
  Put(u"B2:C3", ok);
  EXPECT_EQ(VarToStr(Get(u"C3")), u"d");
  EXPECT_EQ(VarToStr(Get(u"C2")), u"b");
  // Marking the workbook saved lets the test show that each refused write leaves even the Saved
  // flag unchanged.
  book.OlePropertySet(u"Saved", true);
  struct Case {
    Variant Value;
    const char16_t* Shape;
  } cases[] = {
      {VarArrayCreate({1, 3, 1, 2}, varVariant), u"an array of 3 x 2"},
      {VarArrayCreate({1, 2, 1, 3}, varVariant), u"an array of 2 x 3"},
      {VarArrayOf({1, 2, 3, 4}), u"an array of 1 dimension"},
      {VarArrayCreate({1, 2, 1, 2, 1, 1}, varVariant), u"an array of 3 dimensions"},
  };
  for (const auto& c : cases) {
    TRaised r = Raised([&] { Put(u"B2:C3", c.Value); });
    EXPECT_EQ(r.ClassName, u"EOleException");
    // The message gives the range as rows x columns and the array by its extents, or by its
    // dimension count when that is not 2.
    EXPECT_EQ(r.Message, u"Range $B$2:$C$3 is 2 x 2 cells; the value written is " + String(c.Shape));
  }
  EXPECT_EQ(VarToStr(Get(u"B2")), u"a");
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
}

// Each text is both pasted into column A and written through Put into column B, and both cells
// must follow the same rule.
TEST_F(Values, TypedTextBecomesANumberOnlyWhenNothingIsLost) {
  struct Case {
    const char16_t* Text;
    bool NumberWithPoint;  // decimal separator "."
    bool NumberWithComma;  // decimal separator ","
  } cases[] = {
      {u"123", true, true},
      {u"-45", true, true},
      {u"1.5", true, false},
      {u"1,5", false, true},
      {u"0.1", true, false},
      {u"123456789012345", true, true},
      {u"1234567890123456", false, false},  // more than 15 significant digits
      {u"00123", false, false},
      {u"02345678", false, false},
      {u"1.50", false, false},
      {u"-0", false, false},
      {u"1E5", false, false},
      {u"1,000", false, false},
      {u".5", false, false},
      {u"5.", false, false},
      {u"2024/01/05", false, false},
      {u"12:30", false, false},
      {u"50%", false, false},
      {u"NT$100", false, false},
      {u"=1+1", false, false},
      {u"+1", false, false},
      {u"@x", false, false},
      {u"-", false, false},
      {u" 1", false, false},
      {u"１２３", false, false},
      {u"\x7f" u"001", false, false},
  };
  // Both decimal separators are tried, each with the other character as the thousands separator.
  for (Char sep : {u'.', u','}) {
    FormatSettings().DecimalSeparator = sep;
    FormatSettings().ThousandSeparator = sep == u'.' ? u',' : u'.';
    String clip;
    // One text per line, so case i lands in row i + 1 of column A.
    for (const auto& c : cases) clip += String(c.Text) + u"\r\n";
    SetClipboardText(clip);
    sheet.OleProcedure(u"Paste");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      bool number = sep == u'.' ? c.NumberWithPoint : c.NumberWithComma;
      String a = u"A" + IntToStr(Integer(i + 1));
      Put(u"B" + IntToStr(Integer(i + 1)), String(c.Text));
      for (const String& cell : {a, u"B" + IntToStr(Integer(i + 1))}) {
        Variant got = Get(cell);
        // The read-back text must equal the typed text, so only texts that print back unchanged
        // become numbers: "1.50" would print as "1.5" and "00123" as "123".
        EXPECT_EQ(VarType(got) == varDouble, number) << StringToUtf8(c.Text) << " with " << char(sep);
        EXPECT_EQ(VarToStr(got), c.Text) << StringToUtf8(c.Text) << " with " << char(sep);
      }
    }
  }
}

TEST_F(Values, PasteSplitsLinesAtCrLfAndFieldsAtTabs) {
  struct Case {
    const char* Label;
    String Text;
    std::vector<std::vector<String>> Cells;  // from A1
  } cases[] = {
      {"two lines", u"a\tb\r\nc\td\r\n", {{u"a", u"b"}, {u"c", u"d"}}},
      {"last line without CR LF", u"a\tb\r\nc\td", {{u"a", u"b"}, {u"c", u"d"}}},
      {"lone LF and CR stay in the cell", u"a\nb\tc\rd\r\n", {{u"a\nb", u"c\rd"}}},
      {"trailing tabs", u"a\t\t\r\n", {{u"a", u"", u""}}},
      {"empty fields empty their cells", u"\tb\r\n\t\r\nx", {{u"", u"b"}, {u"", u""}, {u"x", u"old"}}},
      {"quotes and blanks are verbatim", u"\"a\t b \r\n", {{u"\"a", u" b "}}},
  };
  for (const auto& c : cases) {
    // Filling A1:C3 with "old" tells an emptied cell apart from an untouched one. In the last
    // "empty fields" line, only "x" is pasted, so B3 keeps "old".
    Put(u"A1:C3", u"old");
    SetClipboardText(c.Text);
    sheet.OleProcedure(u"Paste");
    // Column C is cleared after each paste, so any C cell listed in Cells is expected to read
    // empty.
    Put(u"C1:C3", Variant());
    for (std::size_t r = 0; r < c.Cells.size(); ++r)
      for (std::size_t k = 0; k < c.Cells[r].size(); ++k) {
        String a = String(1, Char(u'A' + k)) + IntToStr(Integer(r + 1));
        EXPECT_EQ(VarToStr(Get(a)), c.Cells[r][k]) << c.Label << " " << StringToUtf8(a);
      }
    // Clears the block so the next case starts from an empty sheet.
    Put(u"A1:C3", Variant());
  }
}

TEST_F(Values, PasteWithoutTextOnTheClipboardChangesNothing) {
  Put(u"A1", u"kept");
  book.OlePropertySet(u"Saved", true);
  // Emptying the clipboard leaves it with no text in any format.
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
  TRaised r = Raised([&] { sheet.OleProcedure(u"Paste"); });
  EXPECT_EQ(r.ClassName, u"EOleException");
  EXPECT_EQ(r.Message, u"Paste: the clipboard holds no text");
  EXPECT_EQ(VarToStr(Get(u"A1")), u"kept");
  // Nothing was written, so the workbook is still marked saved.
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
}

// The file records a frozen pane with two selections. Paste starts at C3, the active cell of the
// pane named by activePane, not at the top-left pane's A1, so "x" and "y" fill C3:D3.
TEST_F(Values, PasteStartsAtTheActiveCellTheFileRecorded) {
  OpenParts(WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) +
                          "\"><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                          "<selection pane=\"topLeft\" activeCell=\"A1\"/><selection pane=\"bottomLeft\" activeCell=\"C3\" sqref=\"C3\"/>"
                          "</sheetView></sheetViews><sheetData/></worksheet>"));
  SetClipboardText(u"x\ty\r\n");
  sheet.OleProcedure(u"Paste");
  EXPECT_EQ(Used(), u"$C$3:$D$3");
  EXPECT_EQ(xl.OlePropertyGet(u"ActiveCell").OlePropertyGet(u"Address").AsString(), u"$C$3");
}

}  // namespace
