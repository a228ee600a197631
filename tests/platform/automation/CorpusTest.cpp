// The workbook fuzz target's seeds (and the crashes it found, once mended)
// replayed through the server: each opens, or raises EOleException.
#include <filesystem>

#include "AutomationTestSupport.h"

namespace {

class Corpus : public AutomationTest {};

TEST_F(Corpus, EverySeedOpensOrRaisesAWorkbookError) {
  Variant xl = CreateOleObject(u"Excel.Application");
  int files = 0;
  // Every entry of the corpus folder is one seed file, and the same instance opens each in turn.
  for (auto& e : std::filesystem::directory_iterator(FERROWICK_FUZZ_CORPUS)) {
    ++files;
    String file = Utf8ToString(e.path().string());
    TRaised r = Raised([&] {
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
      Variant sheets = book.OlePropertyGet(u"WorkSheets");
      // Count is read again on each pass; sheets are numbered from 1.
      for (Integer i = 1; i <= sheets.OlePropertyGet(u"Count").AsInteger(); ++i) {
        Variant s = sheets.OlePropertyGet(u"Item", {i});
        // Reading the used range's address and then its values makes every stored cell be read.
        String a = s.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
        s.OlePropertyGet(u"Range", {a}).OlePropertyGet(u"Value");
      }
      book.OleProcedure(u"SaveAs", {dir.File(u"resaved.xlsx")});
      book.OleProcedure(u"Close");
    });
    EXPECT_TRUE(r.ClassName.empty() || r.ClassName == u"EOleException") << e.path() << ": " << StringToUtf8(r.Message);
  }
  // Keeps an empty or missing corpus from passing with no file tried.
  EXPECT_GT(files, 0);
}

}  // namespace
