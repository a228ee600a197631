// Pages of rich text: whole lines to a page, at least one line a page
// (clipped when taller), EM_FORMATRANGE's one page, and a document printed
// page after page on the printer's outputs: the recording one for
// geometry, PDF read back with pdftotext for what a reader sees, and
// failures that drop the document.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/SysUtils.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/text/TextTestUtil.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using namespace gdi::rich;

namespace {

namespace fs = std::filesystem;

TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  f.Size = 195;
  return f;
}

TDocument Plain(StringView Text) {
  TDocument d(Tahoma());
  d.SetPlainText(Text);
  return d;
}

// "line 1" to "line N" as paragraphs.
String Numbered(int N) {
  String s;
  for (int i = 1; i <= N; ++i) s += (i > 1 ? u"\r\n" : u"") + Utf8ToString("line " + std::to_string(i));
  return s;
}

TEST(RichPages, APageTakesTheWholeLinesThatFitAndAtLeastOne) {
  const TDocument d = Plain(Numbered(5));
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 5u);
  const Integer h = l.Lines[0].Height;
  struct Case {
    std::size_t first;
    Integer height;
    std::size_t end;
  };
  const Case cases[] = {
      {0, 2 * h, 2}, {0, 2 * h + h / 2, 2}, {0, 2 * h - 1, 1}, {0, h / 2, 1},  // too low: one line, clipped
      {0, 0, 1},     {3, 100 * h, 5},       {4, h, 5},         {5, h, 5},      // past the lines
  };
  for (const Case& c : cases) EXPECT_EQ(PageEnd(l, c.first, c.height), c.end) << c.first << " " << c.height;
}

class RichFormatRangeTest : public TextTest {};

TEST_F(RichFormatRangeTest, APageLowerThanItsFirstLineDrawsThatLineClippedAndMovesOn) {
  const TDocument d = Plain(u"Tall\r\nnext");
  const TLayout l = TLayout::Make(d, 0, 0);
  const Integer h = l.Lines[0].Height;
  const TRect room{0, 0, 2000, h / 2};
  TextCanvas c(200, 60);
  EXPECT_EQ(FormatRange(c.dc, d, l, room, false), l.Lines[1].Start) << "counting advances";
  EXPECT_EQ(c.Ink(), RECT{}) << "measuring draws nothing";
  EXPECT_EQ(FormatRange(c.dc, d, l, room, true), l.Lines[1].Start);
  const RECT ink = c.Ink();
  EXPECT_GT(ink.Bottom, 0) << "the line's upper half is drawn";
  EXPECT_LE(ink.Bottom, (h / 2) * 96 / kTwipsPerInch + 1) << "clipped to the page";
}

// A printer of the test's own on the recording output, at 100 dpi.
class RichPrintTest : public ::testing::Test {
 protected:
  RichPrintTest() {}
  ~RichPrintTest() override { SetPrinterOutput(String()); }
  std::unique_ptr<TPrinter> Make(const std::string& Output) {
    SetPrinterOutput(Utf8ToString(Output));
    auto p = std::make_unique<TPrinter>();
    p->SetResolution(100, 100);
    return p;
  }
  // The texts drawn on each page, with their baselines (printer pixels).
  static std::vector<std::vector<std::pair<String, Integer>>> Texts(const TPrinter& P) {
    std::vector<std::vector<std::pair<String, Integer>>> out;
    for (const auto& page : P.RecordedPages()) {
      out.emplace_back();
      for (const TGdiRecord& r : page)
        if (r.Call == "ExtTextOutW") out.back().emplace_back(r.Text, r.Args.at(1));
    }
    return out;
  }
  testsupport::TempFolder dir{"ferrowick-richprint"};
  testsupport::ScopedEnv ui{"FERROWICK_UI", "headless"};
};

TEST_F(RichPrintTest, EveryPageHoldsWholeLinesInsideTheRectangleAndNoPageIsEmpty) {
  auto printer = Make("recording");
  const TDocument d = Plain(Numbered(7));
  const Integer h = TLayout::Make(d, 0, 0).Lines[0].Height;
  struct Case {
    Integer linesAPage;
    std::vector<std::size_t> pages;  // lines on each page
  };
  // An inch from the left, half an inch from the top, room for N lines.
  for (const Case& c : {Case{3, {3, 3, 1}}, Case{7, {7}}, Case{1, {1, 1, 1, 1, 1, 1, 1}}, Case{4, {4, 3}}}) {
    const TRect rect{1440, 720, 1440 * 5, 720 + c.linesAPage * h + h / 3};
    EXPECT_EQ(PrintDocument(*printer, d, u"Lines", rect), static_cast<Integer>(c.pages.size()));
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(printer->Title(), u"Lines");
    const auto texts = Texts(*printer);
    ASSERT_EQ(texts.size(), c.pages.size()) << c.linesAPage;
    int n = 0;
    for (std::size_t p = 0; p < texts.size(); ++p) {
      ASSERT_EQ(texts[p].size(), c.pages[p]) << "page " << p;
      for (std::size_t i = 0; i < texts[p].size(); ++i) {
        EXPECT_EQ(texts[p][i].first, Utf8ToString("line " + std::to_string(++n)));
        const Integer baseline = texts[p][i].second;
        EXPECT_GT(baseline, 720 * 100 / kTwipsPerInch + static_cast<Integer>(i) * h * 100 / kTwipsPerInch);
        EXPECT_LE(baseline, rect.Bottom * 100 / kTwipsPerInch) << "inside the rectangle";
      }
    }
    EXPECT_EQ(n, 7);
  }
}

TEST_F(RichPrintTest, AnEmptyRectangleIsTheWholePageAndTheMappingModeIsPutBack) {
  auto printer = Make("recording");
  const TDocument d = Plain(Numbered(3));
  SetMapMode(printer->Handle(), MM_LOMETRIC);
  EXPECT_EQ(PrintDocument(*printer, d, u"Whole", TRect{}), 1);
  EXPECT_EQ(GetMapMode(printer->Handle()), MM_LOMETRIC);
  SetMapMode(printer->Handle(), MM_TEXT);
  const auto& page = printer->RecordedPages().at(0);
  ASSERT_FALSE(page.empty());
  for (const TGdiRecord& r : page) {
    if (r.Call == "ExtTextOutW") {
      EXPECT_EQ(r.Args.at(0), 0) << "drawn from the page's left edge in MM_TEXT";
    }
  }
}

TEST_F(RichPrintTest, AFailingPageDropsTheDocumentAndPassesTheFailureOn) {
  // A file where the folder of pages should be: the first page fails when
  // the second begins; a one-page document fails at its end.
  dir.Write("plain", "a file, not a folder");
  for (int lines : {40, 1}) {
    auto printer = Make("png:" + dir.File("plain"));
    const TDocument d = Plain(Numbered(lines));
    const Integer h = TLayout::Make(d, 0, 0).Lines[0].Height;
    EXPECT_THROW(PrintDocument(*printer, d, u"Fails", TRect{0, 0, 1440 * 4, 10 * h}), EPrinter) << lines;
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(fs::file_size(dir.File("plain")), 20u);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.path().filename() == "plain" ? 0 : 1;
    EXPECT_EQ(entries, 0u) << "no temporaries left";
  }
}

TEST_F(RichPrintTest, APdfReadsAsTheTextPageByPage) {
  const std::string pdf = dir.File("chinese.pdf");
  auto printer = Make("pdf:" + pdf);
  const String first = u"第一頁的文字，客戶資料。";
  const String second = u"第二頁 second page";
  const TDocument d = Plain(first + u"\r\n" + second);
  const Integer h = TLayout::Make(d, 0, 0).Lines[0].Height;
  EXPECT_EQ(PrintDocument(*printer, d, u"Chinese", TRect{1440, 1440, 1440 * 7, 1440 + h + h / 2}), 2);
  const std::string text = testsupport::CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
  EXPECT_EQ(text, StringToUtf8(first) + "\n\n\f" + StringToUtf8(second) + "\n\n\f");
}

}  // namespace
