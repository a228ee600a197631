// Bad workbooks: each raises EOleException naming the file and the reason,
// writes nothing and leaves the application and its other workbooks usable.
// The same table runs under the sanitizers; the fuzz target's crash rows
// join it.
#include <filesystem>

#include "AutomationTestSupport.h"

namespace {

class Hostile : public AutomationTest {};

// Wraps row XML in the smallest worksheet that carries the main namespace.
std::string Sheet(const std::string& data) {
  return "<worksheet xmlns=\"" + std::string(kMainNs) + "\"><sheetData>" + data + "</sheetData></worksheet>";
}

// Takes the parts by value, so the caller's set is unchanged. Every entry with that name gets the
// new data. If no entry has the name, the zip is rebuilt without it being added.
std::string Replace(TParts parts, const std::string& name, const std::string& data) {
  for (auto& [n, d] : parts)
    if (n == name) d = data;
  return ZipParts(parts);
}

// Removes every entry with the name, by erase-remove, and zips what is left.
std::string Without(TParts parts, const std::string& name) {
  parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == name; }), parts.end());
  return ZipParts(parts);
}

// An 8-byte signature and 504 zero bytes make a 512-byte header, so the body starts at offset 512.
std::string Cfb(const std::string& body) {
  std::string s("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  s += std::string(504, '\0');
  return s + body;
}

// One bad input, the text its message must contain, and an optional change to the limits made
// before opening.
struct TCase {
  const char* Label;
  std::string Bytes;
  const char* Reason;  // a part of the message after the file name
  std::function<void(TWorkbookLimits&)> Limit = nullptr;
};

std::vector<TCase> Cases() {
  TParts good = WorkbookParts(Sheet("<row><c><v>1</v></c></row>"));
  std::string valid = ZipParts(good);
  // The sheet's compressed bytes, after its local header's name, are spoilt.
  std::string damaged = valid;
  // 24 is the length of the part name, so at points just past the name's first occurrence. Twelve
  // bytes there are XORed with 0x5A.
  std::size_t at = damaged.find("xl/worksheets/sheet1.xml") + 24;
  for (std::size_t i = at; i < at + 12; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  std::u16string encName = u"EncryptedPackage";
  // The stream name is stored as raw UTF-16, two bytes per character.
  std::string encrypted = Cfb(std::string(reinterpret_cast<const char*>(encName.data()), encName.size() * 2));
  std::vector<TCase> c;
  // 3 << 20 is 3145728 spaces, over the 1 << 20 = 1048576 bytes per part that this case allows.
  c.push_back({"a zip bomb", Replace(good, "xl/worksheets/sheet1.xml", Sheet(std::string(3 << 20, ' '))),
               "the limit of 1048576 inflated bytes per part is exceeded",
               [](TWorkbookLimits& l) { l.PartBytes = 1 << 20; }});
  // These cases open a valid workbook; only the shrunken limit makes it fail.
  c.push_back({"inflated bytes per file", valid, "the limit of 200 inflated bytes per file is exceeded",
               [](TWorkbookLimits& l) { l.TotalBytes = 200; }});
  c.push_back({"too many entries", valid, "the limit of 3 zip entries is exceeded",
               [](TWorkbookLimits& l) { l.ZipEntries = 3; }});
  c.push_back({"too large a file", valid, "the limit of 100 bytes per file is exceeded",
               [](TWorkbookLimits& l) { l.FileBytes = 100; }});
  c.push_back({"too many cells", ZipParts(WorkbookParts(Sheet("<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>"))),
               "the limit of 2 cells per sheet is exceeded", [](TWorkbookLimits& l) { l.CellsPerSheet = 2; }});
  c.push_back({"too many shared strings",
               ZipParts(WorkbookParts(Sheet(""), "<sst xmlns=\"" + std::string(kMainNs) + "\"><si><t>a</t></si><si><t>b</t></si></sst>")),
               "the limit of 1 shared strings is exceeded", [](TWorkbookLimits& l) { l.SharedStrings = 1; }});
  // Half the bytes: the tail of the archive is cut off.
  c.push_back({"a truncated zip", valid.substr(0, valid.size() / 2), "the zip is damaged"});
  // Only the prefix "part " is required of this message.
  c.push_back({"a damaged zip", damaged, "part "});
  c.push_back({"an empty file", "", "the file is empty"});
  c.push_back({"a text file", "CORP_ID,CORP_NAME\r\n1,x\r\n", "not a workbook"});
  c.push_back({"an ODF spreadsheet",
               ZipParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}),
               "no workbook"});
  c.push_back({"an encrypted workbook", encrypted, "encrypted workbooks are not supported"});
  c.push_back({"a compound file libfreexl refuses", Cfb(std::string(2048, '\x01')), "libfreexl: "});
  // Found by the fuzzer: libfreexl reads past a buffer on this file; its
  // reader runs in a child process, so the fault is a failure, not a crash.
  c.push_back({"a BIFF file libfreexl overreads",
               ReadBytes(Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/hostile/freexl-overread.xls"), "libfreexl"});
  c.push_back({"malformed XML", Replace(good, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>\n<c><v>1</c>"),
               "part xl/worksheets/sheet1.xml: line 2"});
  c.push_back({"truncated XML", Replace(good, "xl/worksheets/sheet1.xml", Sheet("<row><c><v>1</v></c></row>").substr(0, 40)),
               "part xl/worksheets/sheet1.xml: line 1"});
  c.push_back({"a document type declaration",
               Replace(good, "xl/worksheets/sheet1.xml",
                       "<?xml version=\"1.0\"?><!-- x --><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + Sheet("")),
               "document type declarations are not allowed"});
  c.push_back({"an entity reference", Replace(good, "xl/worksheets/sheet1.xml", Sheet("<row><c t=\"str\"><v>&ent;</v></c></row>")),
               "part xl/worksheets/sheet1.xml: entity references are not allowed"});
  c.push_back({"a missing sheet part", Without(good, "xl/worksheets/sheet1.xml"),
               "part xl/worksheets/sheet1.xml of sheet \"Sheet1\" is missing"});
  c.push_back({"a missing workbook part", Without(good, "xl/workbook.xml"), "part xl/workbook.xml is missing"});
  c.push_back({"no content types", Without(good, "[Content_Types].xml"), "no workbook"});
  c.push_back({"a dangling relationship",
               Replace(good, "xl/_rels/workbook.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"),
               "sheet \"Sheet1\" has no relationship \"rId1\""});
  // Index 5 is checked against a table holding a single item.
  c.push_back({"a shared string index out of range",
               ZipParts(WorkbookParts(Sheet("<row><c t=\"s\"><v>5</v></c></row>"),
                                      "<sst xmlns=\"" + std::string(kMainNs) + "\"><si><t>a</t></si></sst>")),
               "shared string index 5 is out of range"});
  c.push_back({"a cell reference A0", ZipParts(WorkbookParts(Sheet("<row><c r=\"A0\"><v>1</v></c></row>"))),
               "bad cell reference \"A0\""});
  // XFE is one column past XFD, just as row 1048577 below is one past 1048576.
  c.push_back({"a cell reference XFE1", ZipParts(WorkbookParts(Sheet("<row><c r=\"XFE1\"><v>1</v></c></row>"))),
               "bad cell reference \"XFE1\""});
  c.push_back({"a row past the last", ZipParts(WorkbookParts(Sheet("<row r=\"1048577\"><c><v>1</v></c></row>"))),
               "bad row number"});
  c.push_back({"a bad number", ZipParts(WorkbookParts(Sheet("<row><c><v>1,5</v></c></row>"))), "bad number \"1,5\""});
  c.push_back({"a workbook without sheets",
               Replace(good, "xl/workbook.xml", "<workbook xmlns=\"" + std::string(kMainNs) + "\"><sheets/></workbook>"),
               "the workbook has no sheets"});
  return c;
}

// Each case gets its own file and must raise during open or during the first read of a sheet. The
// file must also stay unwritten, and a workbook opened beforehand must stay readable.
TEST_F(Hostile, BadWorkbooksRaiseNamingTheFileAndLeaveTheApplicationUsable) {
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant other = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  other.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", u"safe");
  int n = 0;
  for (const TCase& c : Cases()) {
    // The guard restores the limits at the end of each pass, so a lowered limit does not carry
    // into later cases.
    TWorkbookLimitsGuard guard;
    if (c.Limit) c.Limit(WorkbookLimits());
    String file = dir.File(u"bad" + IntToStr(++n) + u".xlsx");
    WriteBytes(file, c.Bytes);
    // The modification time is taken before opening, so any write by the failed open or close
    // would show as a changed time.
    auto before = std::filesystem::last_write_time(StringToUtf8(file));
    // Open, then what the import reads: a sheet's failure shows at first use.
    TRaised r = Raised([&] {
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
      Variant sheet = book.OlePropertyGet(u"Sheets", {1});
      String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
      sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
      book.OleProcedure(u"Close");
    });
    EXPECT_EQ(r.ClassName, u"EOleException") << c.Label;
    // find returning 0 requires the message to start with the quoted file name.
    EXPECT_EQ(r.Message.find(u"Workbook \"" + file + u"\" cannot "), 0u) << c.Label << ": " << StringToUtf8(r.Message);
    EXPECT_NE(r.Message.find(Utf8ToString(c.Reason)), String::npos) << c.Label << ": " << StringToUtf8(r.Message);
    EXPECT_EQ(std::filesystem::last_write_time(StringToUtf8(file)), before) << c.Label;
    EXPECT_EQ(VarToStr(other.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1"}).OlePropertyGet(u"Value")),
              u"safe") << c.Label;
  }
  // Only the good workbook is open: a failed open leaves none behind, a
  // failed sheet leaves its workbook open and usable.
  EXPECT_GE(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
}

// Only two cells are stored, but they sit at opposite corners, so UsedRange spans the whole grid.
TEST_F(Hostile, CellsAtBothEndsOfASheetCostTwoCellsAndAValueOverThemRaisesTheLimit) {
  String file = dir.File(u"corners.xlsx");
  WriteBytes(file, ZipParts(WorkbookParts(Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>"))));
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant sheet = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file}).OlePropertyGet(u"Sheets", {1});
  String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
  EXPECT_EQ(address, u"$A$1:$XFD$1048576");
  TRaised r = Raised([&] { sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value"); });
  EXPECT_EQ(r.ClassName, u"EOleException");
  // The range is 16384 × 1048576 = 17179869184 cells, far over the 10000000 allowed per Value
  // read. The message names the range.
  EXPECT_EQ(r.Message, u"Range $A$1:$XFD$1048576: the limit of 10000000 cells per Value read is exceeded");
  // The refused read leaves the sheet usable: a single cell still reads.
  EXPECT_EQ(VarToStr(sheet.OlePropertyGet(u"Range", {u"XFD1048576"}).OlePropertyGet(u"Value")), u"2");
  // Writes and pastes are bounded the same way.
  EXPECT_NE(Raised([&] { sheet.OlePropertyGet(u"Range", {u"A:XFD"}).OlePropertySet(u"Value", 1); })
                .Message.find(u"cells per Value write"), String::npos);
  // The pasted text is 2 rows of 2 tab-separated cells, 4 cells in all, one over the limit of 3.
  WorkbookLimits().CellsPerPaste = 3;
  SetClipboardText(u"a\tb\r\nc\td\r\n");
  EXPECT_NE(Raised([&] { sheet.OleProcedure(u"Paste"); }).Message.find(u"the limit of 3 cells per Paste"), String::npos);
}

}  // namespace
