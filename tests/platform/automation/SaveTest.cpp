// Saving: a failing save (a full disk included) keeps the old file
// byte-identical, leaves no temporary file, keeps the workbook open and
// unsaved and names the reason; a save through a symbolic link replaces the
// file it points to. Texts, numbers and the BIFF read-only rule.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "AutomationTestSupport.h"

namespace {

// While it lives, files this process writes may not grow beyond Bytes: the
// kernel refuses the write that would, as it does when the disk is full.
class TFileSizeLimit {
 public:
  // Only the soft limit rlim_cur is lowered, and the hard limit is kept. Ignoring SIGXFSZ makes an
  // oversized write fail with EFBIG ("File too large") instead of ending the process.
  explicit TFileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    small.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // Restores the old limit first and then the previous SIGXFSZ handler.
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, handler_);
  }

 private:
  struct rlimit old_ {};
  sighandler_t handler_;
};

class Saving : public NewWorkbookTest {
 protected:
  using NewWorkbookTest::Get;
  // Reads a Range's Value from a given sheet instead of the fixture's. The using declaration keeps
  // the inherited Get overloads visible.
  Variant Get(const Variant& s, const String& a) { return s.OlePropertyGet(u"Range", {a}).OlePropertyGet(u"Value"); }
  // Lists the file names in folder, sorted, so the comparisons do not depend on directory order.
  std::vector<std::string> Entries(const String& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(StringToUtf8(folder))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Saving, AFailingSaveKeepsTheOldFileAndTheWorkbookUnsaved) {
  String target = dir.File(u"kept.xlsx");
  book.OleProcedure(u"SaveAs", {target});
  std::string before = ReadBytes(target);
  Put(u"A1", u"unsaved change");
  // Permission bits do not restrict root, so under euid 0 the test uses /sys instead of a folder
  // it has made read-only.
  String readOnly = geteuid() == 0 ? String(u"/sys") : dir.File(u"ro");
  if (geteuid() != 0) {
    std::filesystem::create_directory(StringToUtf8(readOnly));
    // With owner read and execute only, the folder can be listed, but no file can be created in
    // it.
    std::filesystem::permissions(StringToUtf8(readOnly), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  struct Case {
    const char* Label;
    std::function<void()> Save;
    const char16_t* Reason;
  } cases[] = {
      {"a missing folder", [&] { book.OleProcedure(u"SaveAs", {dir.File(u"no/such/folder.xlsx")}); },
       u"No such file or directory"},
      {"a read-only folder", [&] { book.OleProcedure(u"SaveAs", {readOnly + u"/x.xlsx"}); }, u"Permission denied"},
      {"a failure after the temporary file is written",
       [&] {
         // The hook receives the temporary file's path once that file is written. Throwing at that
         // point checks that the temporary file is removed and the old file is left untouched.
         SetWorkbookSaveHook([](const String& temp) {
           EXPECT_TRUE(FileExists(temp));
           throw EOleException(u"disk full", E_FAIL, u"test");
         });
         book.OleProcedure(u"Save");
       },
       u"disk full"},
      {"a full disk",
       [&] {
         // The limit lives only inside this lambda, so it is lifted when Save returns or throws.
         TFileSizeLimit full(1024);
         book.OleProcedure(u"Save");
       },
       u"File too large"},
  };
  for (const auto& c : cases) {
    TRaised r = Raised(c.Save);
    // The hook is cleared after every case, so it cannot fire in a later save.
    SetWorkbookSaveHook({});
    EXPECT_EQ(r.ClassName, u"EOleException") << c.Label;
    EXPECT_NE(r.Message.find(c.Reason), String::npos) << c.Label << ": " << StringToUtf8(r.Message);
    // The old file is byte-identical, and the listing shows no temporary file left beside it.
    EXPECT_EQ(ReadBytes(target), before) << c.Label;
    EXPECT_EQ(Entries(Utf8ToString(dir.Path())), (geteuid() == 0 ? std::vector<std::string>{"kept.xlsx"}
                                                   : std::vector<std::string>{"kept.xlsx", "ro"}))
        << c.Label;
    // The change from Put is still unsaved, and the workbook is still open, since its sheet can be
    // read.
    EXPECT_FALSE(book.OlePropertyGet(u"Saved").AsBoolean()) << c.Label;
    EXPECT_EQ(book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Name").AsString(), u"Sheet1");
  }
  // The workbook's file is still the old name; a good save goes through.
  book.OleProcedure(u"Save");
  // The failed SaveAs calls did not rename the workbook, so this Save writes to kept.xlsx.
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
  EXPECT_NE(ReadBytes(target), before);
}

TEST_F(Saving, ASaveThroughALinkReplacesTheFileItPointsTo) {
  String target = dir.File(u"real.xlsx");
  WriteBytes(target, "old");
  // The relative target "real.xlsx" resolves inside the link's own folder.
  std::filesystem::create_symlink("real.xlsx", dir.File("link.xlsx"));
  Put(u"A1", u"through the link");
  book.OleProcedure(u"SaveAs", {dir.File(u"link.xlsx")});
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xlsx")));
  // "PK" begins a zip file. The real file now holds the package, while link.xlsx is still a link,
  // and the listing shows that nothing else was created.
  EXPECT_EQ(ReadBytes(target).substr(0, 2), "PK");
  EXPECT_EQ(Entries(Utf8ToString(dir.Path())), (std::vector<std::string>{"link.xlsx", "real.xlsx"}));
}

TEST_F(Saving, SaveNeedsAFileAndReplacesOneWithoutAsking) {
  TRaised r = Raised([&] { book.OleProcedure(u"Save"); });
  EXPECT_EQ(r.ClassName, u"EOleException");
  EXPECT_EQ(r.Message, u"Save: the workbook has never been saved; use SaveAs");
  String file = dir.File(u"exists.xls");
  // A file that is no workbook already sits at the path, and SaveAs replaces it without asking.
  WriteBytes(file, "not a workbook at all");
  Put(u"A1", 1);
  book.OleProcedure(u"SaveAs", {file});
  EXPECT_EQ(ReadBytes(file).substr(0, 2), "PK");
  EXPECT_TRUE(book.OlePropertyGet(u"Saved").AsBoolean());
}

TEST_F(Saving, TextsAreKeptExactlyAndTooLongOnesAreRefusedBeforeWriting) {
  // The text mixes control characters, an escape-like _x0041_, CR LF, XML specials, two
  // noncharacters, a lone high surrogate, a character beyond the BMP and CJK text.
  String nasty = String(u"\x7f" u"007 ") + u"\x01\x1f" + u"_x0041_" + u"\r\n" + u"&<>\"'" + u"\xFFFE\xFFFF" + u"\xD800" +
                 u"\U0001F600" + u"新細明體";
  Put(u"A1", nasty);
  Put(u"A2", u"  blanks  ");
  // 0.1 + 0.2 is not exactly 0.3, so the exact == comparison below requires the double to survive
  // the save bit for bit.
  Put(u"A3", 0.1 + 0.2);
  Put(u"A4", -1e-300);
  Put(u"A5", 123456789012345.0);
  String file = dir.File(u"texts.xlsx");
  book.OleProcedure(u"SaveAs", {file});
  Variant again = CreateOleObject(u"Excel.Application").OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  Variant s = again.OlePropertyGet(u"Sheets", {1});
  EXPECT_EQ(VarToStr(Get(s, u"A1")), nasty);
  EXPECT_EQ(VarToStr(Get(s, u"A2")), u"  blanks  ");
  EXPECT_EQ(Get(s, u"A3").AsDouble(), 0.1 + 0.2);
  EXPECT_EQ(Get(s, u"A4").AsDouble(), -1e-300);
  EXPECT_EQ(Get(s, u"A5").AsDouble(), 123456789012345.0);

  // 32,767 characters save without error. 32,768 are refused before anything is written: the
  // message names the cell and the sheet, and the file keeps its earlier bytes.
  Put(u"B1", String(32767, u'x'));
  book.OleProcedure(u"Save");
  Put(u"B2", String(32768, u'x'));
  std::string before = ReadBytes(file);
  TRaised r = Raised([&] { book.OleProcedure(u"Save"); });
  EXPECT_EQ(r.ClassName, u"EOleException");
  EXPECT_NE(r.Message.find(u"a text of 32768 characters in cell B2 of sheet \"Sheet1\" is longer than a cell holds"),
            String::npos) << StringToUtf8(r.Message);
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(Saving, LegacyWorkbooksAreReadOnlyButCanBeSavedElsewhere) {
  // The fixture comes from the data folder, and the test is skipped when it is absent.
  String xls = Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/fixtures/kinds.xls";
  if (!FileExists(xls)) GTEST_SKIP() << "fixture missing";
  String copy = dir.File(u"copy.xls");
  WriteBytes(copy, ReadBytes(xls));
  Variant b = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {copy});
  b.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", u"changed");
  // Both a plain Save and a SaveAs onto the same .xls path are refused, and the copy stays
  // identical to the fixture.
  for (auto save : std::vector<std::function<void()>>{[&] { b.OleProcedure(u"Save"); },
                                                       [&] { b.OleProcedure(u"SaveAs", {copy}); }}) {
    TRaised r = Raised(save);
    EXPECT_EQ(r.ClassName, u"EOleException");
    EXPECT_NE(r.Message.find(u"legacy .xls file, which is read only"), String::npos) << StringToUtf8(r.Message);
  }
  EXPECT_EQ(ReadBytes(copy), ReadBytes(xls));
  String other = dir.File(u"values.xlsx");
  // A SaveAs to a .xlsx path is allowed and carries the changed value.
  b.OleProcedure(u"SaveAs", {other});
  Variant again = CreateOleObject(u"Excel.Application").OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {other});
  EXPECT_EQ(VarToStr(Get(again.OlePropertyGet(u"Sheets", {1}), u"A1")), u"changed");
  // The copy is now the workbook's file, in OOXML: saving it again is allowed.
  b.OleProcedure(u"Save");
}

}  // namespace
