// The grid's page engine on the printer's recording, PDF and PNG outputs
// and on preview bitmaps: page breaks, numbering, strips, fitting, the
// events and the printed cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/ScopedEnv.h"

using testsupport::CommandOutput;

namespace {

// Wraps a path in single quotes for the shell command lines given to CommandOutput.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Every text a recorded page draws, in order.
std::vector<std::string> TextsOf(const std::vector<TGdiRecord>& page) {
  std::vector<std::string> out;
  for (const TGdiRecord& r : page)
    if (!r.Text.empty()) out.push_back(StringToUtf8(r.Text));
  return out;
}

// Matches by substring, so a part of a drawn text is enough.
bool PageShows(const std::vector<TGdiRecord>& page, const std::string& text) {
  for (const std::string& t : TextsOf(page))
    if (t.find(text) != std::string::npos) return true;
  return false;
}

// An event of the grid from a lambda: a handler object calls it.
template <class Sig>
class THandler;
// The partial specialisation for void(TObject*, A...) handlers; it derives from TObject so an
// event can be bound to its Call member, which forwards every argument to the stored lambda.
template <class... A>
class THandler<void(TObject*, A...)> : public TObject {
 public:
  explicit THandler(std::function<void(TObject*, A...)> F) : f_(std::move(F)) {}
  void Call(TObject* Sender, A... Args) { f_(Sender, std::forward<A>(Args)...); }

 private:
  std::function<void(TObject*, A...)> f_;
};

// The grid's printer is one of the test's own at 100 dpi, recording unless
// the test says otherwise; the clock is the headless layer's virtual one.
class PrintTest : public ServicesFixture {
 protected:
  // SetPrinter returns the printer it replaces; that one is kept in previous so TearDown can put
  // it back.
  void SetUp() override {
    ServicesFixture::SetUp();
    printer = new TPrinter();
    printer->SetResolution(100, 100);
    previous.reset(SetPrinter(printer));
    SetPrinterOutput(u"recording");
  }
  // Output and landscape angle are set back here because tests change them and the printer
  // settings outlive one test.
  void TearDown() override {
    SetPrinterOutput(String());
    SetPrinterLandscapeAngle(90);
    // Putting the previous printer back returns the fixture's own printer, which is deleted here.
    delete SetPrinter(previous.release());
    ServicesFixture::TearDown();
  }
  // cols x rows of "r<row>c<col>" with no fixed cells.
  TFileProbeGrid* numberedGrid(Integer cols, Integer rows) {
    TFileProbeGrid* g = makeGrid(cols, rows);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c)
        g->SetCells(c, r, Utf8ToString("r" + std::to_string(r) + "c" + std::to_string(c)));
    return g;
  }
  // The recording keeps only the latest run's pages, as the size checks after each Print assume.
  const std::vector<std::vector<TGdiRecord>>& pages() { return printer->RecordedPages(); }
  // Builds an event of type E bound to a new THandler running f. The handler stays in handlers for
  // the fixture's lifetime, because the event keeps only a raw pointer to it and fires during
  // Print.
  template <class E, class F>
  E on(F f) {
    using H = THandler<typename E::Signature>;
    auto h = std::make_unique<H>(std::move(f));
    E e(h.get(), &H::Call);
    handlers.push_back(std::move(h));
    return e;
  }

  TPrinter* printer = nullptr;
  std::unique_ptr<TPrinter> previous;
  std::vector<std::unique_ptr<TObject>> handlers;
  // Sets the UI variable for the fixture's whole lifetime; as a member it is set at construction,
  // before SetUp runs.
  testsupport::ScopedEnv ui{"FERROWICK_UI", "headless"};
};

TEST_F(PrintTest, FontHeightsMapBetweenPointsAndTenthsOfAMillimetre) {
  TFileProbeGrid* g = makeGrid();
  struct Case {
    Integer points, height;
  };
  // Points go to tenths of a millimetre as points * 254 / 72, negated: 10 gives 35.3, so -35, and
  // 72 gives exactly -254.
  for (Case c : {Case{10, -35}, Case{8, -28}, Case{12, -42}, Case{0, 0}, Case{72, -254}})
    EXPECT_EQ(g->MapFontHeight(c.points), c.height) << c.points;
  struct Back {
    Integer height, points;
  };
  // Back from tenths of a millimetre the result is truncated, not rounded: 35 * 72 / 254 is 9.92,
  // expected as 9, and 3 gives 0.85, so 0.
  for (Back b : {Back{35, 9}, Back{254, 72}, Back{0, 0}, Back{3, 0}})
    EXPECT_EQ(TVynStringGrid::MapFontSize(b.height), b.points);
}

TEST_F(PrintTest, OneStripNumbersItsPagesWithTheTotalAndCountingAgreesWithDrawing) {
  TFileProbeGrid* g = numberedGrid(3, 300);
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomRight);
  g->PrintSettings()->SetTitle(TPrintPosition::ppTopCenter);
  g->PrintSettings()->SetTitleText(u"Customers");
  // With 300 rows the single strip runs over more than two pages, each showing "page/total" at the
  // bottom right and the title on top.
  g->Print();
  const size_t n = pages().size();
  ASSERT_GT(n, 2u);
  // The page count the grid reports must equal the pages actually drawn.
  EXPECT_EQ(g->PrintNrOfPages(), static_cast<Integer>(n));
  for (size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(PageShows(pages()[i], std::to_string(i + 1) + "/" + std::to_string(n))) << i;
    EXPECT_TRUE(PageShows(pages()[i], "Customers")) << i;
  }
  // Every row printed once, in order over the pages.
  std::vector<std::string> rows;
  for (const auto& p : pages())
    for (const std::string& t : TextsOf(p))
      if (t.size() > 2 && t[0] == 'r' && t.ends_with("c0")) rows.push_back(t);
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows.front(), "r0c0");
  EXPECT_EQ(rows.back(), "r299c0");
  // The progress log opens and closes the run, whatever happens between.
  EXPECT_EQ(g->Log.front(), "export start -1");
  EXPECT_EQ(g->Log.back(), "export done -1");
}

TEST_F(PrintTest, PageNumbersTakeTheOffsetsAndLeaveOutAMissingSeparator) {
  struct Case {
    std::u16string sep;
    Integer pageOffset, maxOffset;
    std::string second;
  };
  // The second page's number: "/" gives 2/4; offsets 10 and 20 add to page and total, 2 + 10 and 4
  // + 20, giving 12 of 24; an empty separator leaves out the total, leaving " 2 ".
  for (const Case& c : {Case{u"/", 0, 0, "2/4"}, Case{u" of ", 10, 20, "12 of 24"}, Case{u"", 0, 0, " 2 "}}) {
    TFileProbeGrid* g = numberedGrid(2, 3);
    g->PrintSettings()->SetPageNr(TPrintPosition::ppTopLeft);
    g->PrintSettings()->SetPageNumSep(c.sep);
    g->PrintSettings()->SetPageNumberOffset(c.pageOffset);
    g->PrintSettings()->SetMaxPagesOffset(c.maxOffset);
    // A break is asked for before every row, so each of the three rows gets its own page.
    g->OnPrintNewPage = on<decltype(g->OnPrintNewPage)>([](TObject*, Integer, bool& NewPage) { NewPage = true; });
    g->Print();
    // A page per row, and an empty last one after the last row's break.
    ASSERT_EQ(pages().size(), 4u);
    EXPECT_TRUE(PageShows(pages()[1], c.second)) << c.second;
  }
}

// Sixty W characters make each of the four columns wide, so the range needs more than one strip
// across and more than one page down.
TEST_F(PrintTest, ARangeWiderThanThePageSplitsIntoStripsNumberedPageDashStrip) {
  TFileProbeGrid* g = makeGrid(4, 150);
  for (Integer r = 0; r < 150; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, String(60, u'W'));
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomCenter);
  g->Print();
  std::vector<std::string> numbers;
  for (const auto& p : pages())
    for (const char* n : {"1-1", "2-1", "1-2", "2-2", "1-3", "1-4"})
      if (PageShows(p, std::string(" ") + n + " ")) numbers.push_back(n);
  ASSERT_GE(numbers.size(), 4u);
  // The second page found is page 2 of strip 1, so the pages of the first strip come first.
  EXPECT_EQ(numbers[0], "1-1");
  EXPECT_EQ(numbers[1], "2-1");
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), "1-2"), numbers.end());
  EXPECT_EQ(g->PrintNrOfPages(), static_cast<Integer>(pages().size()));
}

TEST_F(PrintTest, StripsStartAtTheLeftMarginOrAreCentredAndEndBeforeTheRightOne) {
  struct Case {
    bool centered;
    Integer left, right;
  };
  // Three cases: a 200 left margin, the same margin with centring, and a 1900 right margin that
  // leaves 200 of the 2100-wide page.
  for (const Case& c : {Case{false, 200, 0}, Case{true, 200, 0}, Case{false, 0, 1900}}) {
    TFileProbeGrid* g = numberedGrid(4, 1);
    g->PrintSettings()->SetCentered(c.centered);
    g->PrintSettings()->SetLeftSize(c.left);
    g->PrintSettings()->SetRightSize(c.right);
    std::vector<std::pair<Integer, Integer>> strips;
    // Each finished page records the first and last column of its strip.
    g->OnPrintPageDone = on<decltype(g->OnPrintPageDone)>(
        [&](TObject*, TCanvas*, Integer, Integer, Integer, Integer, Integer) {
          strips.emplace_back(g->PrintColStart(), g->PrintColEnd());
        });
    g->Print();
    TRect first{}, last{};
    for (const TGdiRecord& r : pages()[0])
      if (r.Call == "Rectangle") (first.Right == 0 ? first : last) = TRect{r.Args[0], r.Args[1], r.Args[2], r.Args[3]};
    const Integer pageWidth = g->PrintPageRect().Right;
    if (c.right > 0) {
      // 200 units left of the right margin for four columns of about 90
      // each: two strips of two columns.
      EXPECT_LE(g->PrintPageWidth(), pageWidth - c.right);
      EXPECT_EQ(strips, (std::vector<std::pair<Integer, Integer>>{{0, 1}, {2, 3}}));
      // The left margin is 0 in this case, so the first cell starts at the page edge.
      EXPECT_EQ(first.Left, 0);
    } else if (c.centered) {
      // Centring ignores the left margin.
      EXPECT_NEAR(first.Left, pageWidth - last.Right, 2);
    } else {
      EXPECT_EQ(first.Left, c.left);
    }
    // In every case the first strip begins at column 0.
    EXPECT_EQ(strips.front().first, 0);
  }
}

TEST_F(PrintTest, AColumnWiderThanThePageGetsAStripOfItsOwn) {
  TFileProbeGrid* g = makeGrid(3, 2);
  g->SetCells(0, 0, u"a");
  // Four hundred M characters make column 1 wider than the page, so neither neighbour can share
  // its strip.
  g->SetCells(1, 0, String(400, u'M'));
  g->SetCells(2, 0, u"c");
  std::vector<std::pair<Integer, Integer>> strips;
  g->OnPrintPageDone =
      on<decltype(g->OnPrintPageDone)>([&](TObject*, TCanvas*, Integer, Integer, Integer, Integer, Integer) {
        strips.emplace_back(g->PrintColStart(), g->PrintColEnd());
      });
  g->Print();
  EXPECT_EQ(strips, (std::vector<std::pair<Integer, Integer>>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(PrintTest, ARefusedJobPrintsNothingAndStillClosesItsProgress) {
  TFileProbeGrid* g = numberedGrid(2, 5);
  Integer offered = 0;
  // Setting From and To to 0 refuses the job; the grid offers a total of one page for its five
  // short rows.
  g->OnPrintStart = on<decltype(g->OnPrintStart)>([&](TObject*, Integer Pages, Integer& From, Integer& To) {
    offered = Pages;
    From = 0;
    To = 0;
  });
  g->Print();
  EXPECT_EQ(offered, 1);
  EXPECT_TRUE(pages().empty());
  // The refused job must leave the printer with no document open.
  EXPECT_FALSE(printer->Printing());
  ASSERT_GE(g->Log.size(), 2u);
  EXPECT_EQ(g->Log.front(), "export start -1");
  EXPECT_EQ(g->Log.back(), "export done -1");
}

TEST_F(PrintTest, TheOrientationTurnsThePageUnlessTheDefaultIsKept) {
  struct Case {
    TPrinterOrientation orientation;
    bool useDefault;
    TRect page;
  };
  // Landscape gives a page 2970 wide and 2100 deep in tenths of a millimetre, y growing negative
  // downward; keeping the printer's default leaves the portrait page.
  for (const Case& c : {Case{TPrinterOrientation::poLandscape, false, TRect{0, 0, 2970, -2100}},
                        Case{TPrinterOrientation::poLandscape, true, TRect{0, 0, 2100, -2970}},
                        Case{TPrinterOrientation::poPortrait, false, TRect{0, 0, 2100, -2970}}}) {
    // The printer is set back to portrait each round, so only the grid's settings decide the
    // orientation.
    printer->SetOrientation(TPrinterOrientation::poPortrait);
    TFileProbeGrid* g = numberedGrid(1, 1);
    g->PrintSettings()->SetOrientation(c.orientation);
    g->PrintSettings()->SetUseDefaultOrientation(c.useDefault);
    g->Print();
    // Whole pixels at 100 dpi: within a unit of the paper.
    const TRect r = g->PrintPageRect();
    EXPECT_NEAR(r.Right, c.page.Right, 1) << static_cast<int>(c.orientation) << c.useDefault;
    EXPECT_NEAR(r.Bottom, c.page.Bottom, 1) << static_cast<int>(c.orientation) << c.useDefault;
    ASSERT_EQ(pages().size(), 1u);
    // The first recorded call of the page is clipped to that same page rectangle.
    EXPECT_EQ(pages()[0][0].ClipBox, r);
  }
}

TEST_F(PrintTest, ARefusedJobLeavesNoFile) {
  TFileProbeGrid* g = numberedGrid(2, 5);
  // Only From is set to 0, yet that alone is enough to refuse the job.
  g->OnPrintStart = on<decltype(g->OnPrintStart)>([](TObject*, Integer, Integer& From, Integer&) { From = 0; });
  const std::filesystem::path pdf = std::filesystem::path(dir.Path()) / "refused.pdf";
  SetPrinterOutput(Utf8ToString("pdf:" + pdf.string()));
  g->Print();
  // The test folder stays empty: no PDF is created for a refused job.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(PrintTest, APageRangeFromOnPrintStartPrintsOnlyThosePages) {
  TFileProbeGrid* g = numberedGrid(2, 400);
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
  Integer total = 0;
  g->OnPrintStart = on<decltype(g->OnPrintStart)>([&](TObject*, Integer Pages, Integer& From, Integer& To) {
    total = Pages;
    // Pages 2 to 3 of the counted total are printed; their numbers still show that full total.
    From = 2;
    To = 3;
  });
  g->Print();
  ASSERT_GT(total, 3);
  ASSERT_EQ(pages().size(), 2u);
  EXPECT_TRUE(PageShows(pages()[0], "2/" + std::to_string(total)));
  EXPECT_TRUE(PageShows(pages()[1], "3/" + std::to_string(total)));
}

TEST_F(PrintTest, FastPrintNeverShowsAnUnknownTotal) {
  TFileProbeGrid* g = numberedGrid(2, 400);
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomRight);
  // Fast printing skips the counting pass, so the total offered to OnPrintStart is unknown.
  g->SetFastPrint(true);
  Integer offered = 0;
  g->OnPrintStart =
      on<decltype(g->OnPrintStart)>([&](TObject*, Integer Pages, Integer&, Integer&) { offered = Pages; });
  g->Print();
  // The unknown total is offered as 2147483647, the largest 32-bit int.
  EXPECT_EQ(offered, 2147483647);
  // The strip stops early, after the third page (and the outline of a
  // fourth), instead of printing every page of the grid.
  ASSERT_GE(pages().size(), 1u);
  EXPECT_LE(pages().size(), 4u);
  // Without a known total the page number prints alone between blanks, and the placeholder total
  // never appears.
  EXPECT_TRUE(PageShows(pages()[0], " 1 "));
  for (const auto& p : pages()) EXPECT_FALSE(PageShows(p, "2147483647"));
}

TEST_F(PrintTest, RangesBeyondColumn512Print) {
  // Six hundred columns, so the range runs past column 512, and its last cell still prints on the
  // last page.
  TFileProbeGrid* g = makeGrid(600, 2);
  g->SetCells(599, 1, u"last");
  g->PrintRect(TGridRect{0, 0, 599, 1});
  ASSERT_FALSE(pages().empty());
  EXPECT_TRUE(PageShows(pages().back(), "last"));
  EXPECT_EQ(g->PrintNrOfPages(), static_cast<Integer>(pages().size()));
}

TEST_F(PrintTest, FitToPageScalesThePrintedColumnsToThePage) {
  struct Case {
    TFitToPage fit;
    Integer left, right;
    bool scaled;
  };
  // Cases by fit mode and margins; scaled means the two printed columns plus their spacing must
  // fill the 2100-wide page less the margins.
  for (const Case& c : {Case{TFitToPage::fpAlways, 100, 100, true}, Case{TFitToPage::fpGrow, 0, 0, true},
                        Case{TFitToPage::fpShrink, 0, 0, false}, Case{TFitToPage::fpNever, 0, 0, false},
                        // Margins wider than the page: no factor fits, widths stay.
                        Case{TFitToPage::fpAlways, 2000, 2000, false}}) {
    TFileProbeGrid* g = numberedGrid(6, 4);
    // The selection covers columns 1 and 2, so printing the selected columns leaves columns 0 and
    // 3 to 5 out.
    g->SetSelection(TGridRect{1, 0, 2, 3});
    g->PrintSettings()->SetFitToPage(c.fit);
    g->PrintSettings()->SetLeftSize(c.left);
    g->PrintSettings()->SetRightSize(c.right);
    g->PrintSettings()->SetCentered(false);
    std::vector<Integer> widths;
    g->OnPrintSetColumnWidth =
        on<decltype(g->OnPrintSetColumnWidth)>([&](TObject*, Integer, Integer& W) { widths.push_back(W); });
    g->PrintSelectedCols();
    // The counting pass and the drawing pass each report six columns.
    ASSERT_EQ(widths.size(), 12u);
    // Spacing is 20 per printed column, the default ColumnSpacing, so used is both columns' widths
    // plus 40.
    const Integer gap = 20, used = widths[1] + widths[2] + 2 * gap;
    // Column 0 is outside the selection and reported with width 0.
    EXPECT_EQ(widths[0], 0);
    if (c.scaled) {
      EXPECT_NEAR(used, 2100 - c.left - c.right, 2) << static_cast<int>(c.fit);
    } else {
      // Unscaled, the two short columns stay far narrower than the page.
      EXPECT_LT(used, 1000) << static_cast<int>(c.fit);
    }
  }
}

TEST_F(PrintTest, FitToPageCustomLetsTheEventChangeOrRefuseTheFactor) {
  for (bool allow : {true, false}) {
    TFileProbeGrid* g = numberedGrid(2, 2);
    g->PrintSettings()->SetFitToPage(TFitToPage::fpCustom);
    double offered = 0;
    // Sets the factor offered for fpCustom to 2.0 and lets the case decide whether the grid may
    // use it.
    g->OnFitToPage = on<decltype(g->OnFitToPage)>([&](TObject*, double& Scale, bool& Allow) {
      offered = Scale;
      Scale = 2.0;
      Allow = allow;
    });
    std::vector<Integer> plain, fitted;
    // The first run uses fpNever to collect the plain widths; the second run, with fpCustom, fires
    // OnFitToPage.
    g->PrintSettings()->SetFitToPage(TFitToPage::fpNever);
    g->OnPrintSetColumnWidth =
        on<decltype(g->OnPrintSetColumnWidth)>([&](TObject*, Integer, Integer& W) { plain.push_back(W); });
    g->Print();
    g->PrintSettings()->SetFitToPage(TFitToPage::fpCustom);
    g->OnPrintSetColumnWidth =
        on<decltype(g->OnPrintSetColumnWidth)>([&](TObject*, Integer, Integer& W) { fitted.push_back(W); });
    g->Print();
    // Two narrow columns on a page, so the factor the grid offers grows them.
    EXPECT_GT(offered, 1.0);
    ASSERT_EQ(plain.size(), fitted.size());
    // Allowed, the first width is exactly double the plain one; refused, it stays as it was.
    EXPECT_EQ(fitted[0], allow ? plain[0] * 2 : plain[0]) << allow;
  }
}

TEST_F(PrintTest, FixedHeightRowsFireNoHeightEventAndBreakWhereTheyFill) {
  TFileProbeGrid* g = numberedGrid(2, 100);
  g->PrintSettings()->SetUseFixedHeight(true);
  // Every row gets the fixed 200 height, so the row-height event is skipped.
  g->PrintSettings()->SetFixedHeight(200);
  Integer heightEvents = 0;
  g->OnPrintSetRowHeight = on<decltype(g->OnPrintSetRowHeight)>([&](TObject*, Integer, Integer&) { ++heightEvents; });
  std::vector<Integer> lastRows;
  g->OnPrintPageDone = on<decltype(g->OnPrintPageDone)>(
      [&](TObject*, TCanvas*, Integer LastRow, Integer, Integer, Integer, Integer) { lastRows.push_back(LastRow); });
  g->Print();
  EXPECT_EQ(heightEvents, 0);
  ASSERT_GE(lastRows.size(), 2u);
  // Equal rows: every full page holds the same number of rows.
  EXPECT_EQ(lastRows[1] - lastRows[0], lastRows[0]);
}

TEST_F(PrintTest, OnPrintNewPageForcesABreakAndOnPrintCancelEndsTheRun) {
  TFileProbeGrid* g = numberedGrid(2, 10);
  g->OnPrintNewPage =
      on<decltype(g->OnPrintNewPage)>([](TObject*, Integer ARow, bool& NewPage) { NewPage = ARow == 4; });
  g->Print();
  ASSERT_GE(pages().size(), 2u);
  EXPECT_TRUE(PageShows(pages()[0], "r3c0"));
  EXPECT_FALSE(PageShows(pages()[0], "r4c0"));
  EXPECT_TRUE(PageShows(pages()[1], "r4c0"));

  // A cancelled run starts no further sheet.
  g->OnPrintCancel =
      on<decltype(g->OnPrintCancel)>([](TObject*, Integer PageNr, bool& Cancel) { Cancel = PageNr == 1; });
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_FALSE(PageShows(pages()[0], "r4c0"));
  g->OnPrintNewPage = nullptr;
  // With the forced break gone and 300 rows, the still-set cancel handler keeps the run to one
  // page.
  g->SetRowCount(300);
  g->Print();
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(PrintTest, RepeatedFixedRowsHeadEveryPageAndFixedColumnsEveryStrip) {
  TFileProbeGrid* g = makeGrid(4, 200);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  for (Integer r = 1; r < 200; ++r) {
    g->SetCells(0, r, Utf8ToString("key" + std::to_string(r)));
    // Seventy x characters make the three data columns wide, splitting the range into strips,
    // while the page break splits the rows.
    for (Integer c = 1; c < 4; ++c) g->SetCells(c, r, String(70, u'x'));
  }
  g->SetCells(1, 0, u"Head");
  g->PrintSettings()->SetRepeatFixedRows(true);
  g->PrintSettings()->SetRepeatFixedCols(true);
  g->Print();
  ASSERT_GE(pages().size(), 4u);
  // The fixed column's "key" cells repeat in each strip, so every page shows one.
  for (size_t i = 0; i < pages().size(); ++i) EXPECT_TRUE(PageShows(pages()[i], "key")) << "page " << i;
  // The fixed row's "Head" is repeated on the second page.
  EXPECT_TRUE(PageShows(pages()[1], "Head"));
}

TEST_F(PrintTest, RepeatedFixedColumnsOutsideTheRangeTakeTheirMeasuredWidth) {
  TFileProbeGrid* g = numberedGrid(4, 3);
  g->SetFixedCols(1);
  g->PrintSettings()->SetRepeatFixedCols(true);
  // The range holds only columns 2 and 3, so the repeated fixed column 0 is not inside it.
  g->PrintRect(TGridRect{2, 0, 3, 2});
  ASSERT_EQ(pages().size(), 1u);
  // The fixed column's cells print beside the range, as wide as their text.
  std::vector<TRect> fills;
  std::vector<std::string> texts;
  for (const TGdiRecord& r : pages()[0]) {
    if (r.Call == "Rectangle") fills.push_back(TRect{r.Args[0], r.Args[1], r.Args[2], r.Args[3]});
    if (r.Call == "DrawTextW") texts.push_back(StringToUtf8(r.Text));
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "r0c0");
  EXPECT_EQ(texts[1], "r0c2");
  EXPECT_GT(fills[0].Right - fills[0].Left, 40);
  // Filling 0 is the fixed cell's background and sits flush against the range's first cell, with
  // no gap.
  EXPECT_EQ(fills[0].Right, fills[1].Left);
}

TEST_F(PrintTest, SelectedOnlyPrintingKeepsTheSelectionAndFixedCellsWhenAsked) {
  for (bool always : {false, true}) {
    TFileProbeGrid* g = numberedGrid(4, 6);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetSelection(TGridRect{2, 2, 3, 3});
    g->PrintSettings()->SetFixedCellsAlways(always);
    g->PrintSelectedRows();
    ASSERT_EQ(pages().size(), 1u);
    const std::vector<std::string> texts = TextsOf(pages()[0]);
    std::vector<std::string> expected;
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 4; ++c) {
        // A cell prints when both its row and its column are printed; the fixed row 0 and column 0
        // only when FixedCellsAlways is set.
        const bool rowPrinted = (r >= 2 && r <= 3) || (always && r == 0);
        const bool colPrinted = (c >= 2 && c <= 3) || (always && c == 0);
        if (rowPrinted && colPrinted) expected.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
      }
    // The texts arrive row by row, left to right, in the same order expected is built.
    EXPECT_EQ(texts, expected) << always;
  }
}

TEST_F(PrintTest, HeaderItemsGoToTheirPositionsWithTheirBlanks) {
  TFileProbeGrid* g = numberedGrid(1, 1);
  // The virtual clock fixes the time the date and time items print.
  headless().VirtualClock().SetDateTime(EncodeDateTime(2026, 3, 4, 5, 6, 7, 0));
  TPrintSettings* ps = g->PrintSettings();
  // Time and date share the top-left position, so they are drawn as one text, date then time.
  ps->SetTime(TPrintPosition::ppTopLeft);
  ps->SetDate(TPrintPosition::ppTopLeft);
  ps->SetDateFormat(u"yyyy-mm-dd");
  ps->SetTitle(TPrintPosition::ppTopRight);
  ps->SetTitleText(u"T");
  ps->SetPageNr(TPrintPosition::ppBottomCenter);
  ps->SetPagePrefix(u"Page");
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  const std::vector<std::string> texts = TextsOf(pages()[0]);
  // Items at a left position go in front, the others behind a blank.
  EXPECT_EQ(texts[0], "2026-03-04 05:06 ");
  // The right-hand title is drawn behind a blank; the centred page number, with its prefix, gets a
  // blank on both sides.
  EXPECT_EQ(texts[1], " T");
  EXPECT_NE(std::find(texts.begin(), texts.end(), " Page 1 "), texts.end());
}

TEST_F(PrintTest, TitleLinesFollowTheTitleBelowIt) {
  TFileProbeGrid* g = numberedGrid(1, 1);
  TPrintSettings* ps = g->PrintSettings();
  ps->SetTitle(TPrintPosition::ppTopLeft);
  ps->TitleLines()->SetText(u"First\rSecond\rThird");
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  std::vector<const TGdiRecord*> lines;
  for (const TGdiRecord& r : pages()[0])
    if (r.Text == u"First" || r.Text == u"Second" || r.Text == u"Third") lines.push_back(&r);
  ASSERT_EQ(lines.size(), 3u);
  // All three lines share the title's x; y grows negative downward, so each following line has a
  // smaller y.
  EXPECT_EQ(lines[0]->Args[0], lines[1]->Args[0]);
  EXPECT_GT(lines[0]->Args[1], lines[1]->Args[1]);
  EXPECT_GT(lines[1]->Args[1], lines[2]->Args[1]);
}

TEST_F(PrintTest, AMergedCellPrintsOnceAsWideAsItsColumns) {
  TFileProbeGrid* g = numberedGrid(3, 2);
  g->SetCells(0, 0, u"merged");
  g->MergeCells(0, 0, 2, 1);
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  const std::vector<std::string> texts = TextsOf(pages()[0]);
  // The merged text is drawn once, the covered cell's text is not drawn, and the third column
  // prints as usual.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "merged"), 1);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "r0c1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "r0c2"), texts.end());
}

TEST_F(PrintTest, RowHeightsFollowTheMeasuredText) {
  // Row 0 holds one short line, row 1 the case's text.
  struct Case {
    const char16_t* text;
    bool multiline, wrap;
    double lines;  // row 1's height in row 0's
  };
  // Cases: empty text is one line high; three lines with multiline cells are three; multiline off
  // keeps one line; word wrap in a 40-wide column takes at least four lines.
  for (const Case& c :
       {Case{u"", false, false, 1}, Case{u"a\r\nb\r\nc", true, false, 3}, Case{u"a\r\nb\r\nc", false, false, 1},
        Case{u"one two three four five six seven eight nine ten", false, true, 4}}) {
    TFileProbeGrid* g = makeGrid(1, 2);
    g->SetMultilineCells(c.multiline);
    g->SetWordWrap(c.wrap);
    // NoAutoSize is set for the word-wrap case only.
    g->PrintSettings()->SetNoAutoSize(c.wrap);
    g->SetColWidths(0, 40);
    g->SetCells(0, 0, u"gh");
    g->SetCells(0, 1, c.text);
    std::map<Integer, Integer> heights;
    g->OnPrintSetRowHeight =
        on<decltype(g->OnPrintSetRowHeight)>([&](TObject*, Integer ARow, Integer& H) { heights[ARow] = H; });
    g->Print();
    ASSERT_EQ(heights.size(), 2u);
    const double ratio = static_cast<double>(heights[1]) / heights[0];
    // Wrapping is checked as a lower bound, the other cases within 0.15 of the expected ratio.
    if (c.wrap) EXPECT_GE(ratio, c.lines) << StringToUtf8(c.text);
    else EXPECT_NEAR(ratio, c.lines, 0.15) << StringToUtf8(c.text);
  }
}

TEST_F(PrintTest, SingleLineTextKeepsItsMarginOnTheAlignedSide) {
  TFileProbeGrid* g = makeGrid(3, 1);
  for (Integer c = 0; c < 3; ++c) g->SetCells(c, 0, u"text");
  // Column 0 aligns left, column 1 right and column 2 centred.
  g->OnGetAlignment = on<decltype(g->OnGetAlignment)>([](TObject*, Integer, Integer ACol, TAlignment& H, TVAlignment&) {
    H = ACol == 0 ? TAlignment::taLeftJustify : ACol == 1 ? TAlignment::taRightJustify : TAlignment::taCenter;
  });
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  // Each cell's background, then its text.
  std::vector<std::pair<TRect, const TGdiRecord*>> cells;
  TRect cell{};
  for (const TGdiRecord& r : pages()[0]) {
    // The last rectangle before a text is that text's cell background.
    if (r.Call == "Rectangle") cell = TRect{r.Args[0], r.Args[1], r.Args[2], r.Args[3]};
    if (r.Call == "DrawTextW") cells.emplace_back(cell, &r);
  }
  ASSERT_EQ(cells.size(), 3u);
  struct Want {
    Integer leftInset, rightInset, flags;
  };
  // The text keeps a 4-unit inset on each aligned side: left for left, right for right, both for
  // centred; flags are the expected low 16 bits of the text call's flags argument.
  const Want want[] = {{4, 0, 0x2820}, {0, 4, 0x2822}, {4, 4, 0x2821}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& [rc, text] = cells[i];
    EXPECT_EQ(text->Args[0] - rc.Left, want[i].leftInset) << i;
    EXPECT_EQ(rc.Right - text->Args[2], want[i].rightInset) << i;
    EXPECT_EQ(text->Args[4] & 0xFFFF, want[i].flags) << i;
  }
}

TEST_F(PrintTest, BordersFollowTheBorderKindAndTheCellBorderEvent) {
  struct Case {
    TPrintBorders kind;
    bool eventTopOnly;
    int lines, outlines;
  };
  // One cell: its own lines, then the page's outline.
  for (const Case& c : {Case{TPrintBorders::pbSingle, false, 4, 0}, Case{TPrintBorders::pbHorizontal, false, 3, 0},
                        Case{TPrintBorders::pbVertical, false, 2, 0}, Case{TPrintBorders::pbNoborder, false, 0, 0},
                        Case{TPrintBorders::pbAround, false, 0, 1}, Case{TPrintBorders::pbNoborder, true, 1, 0}}) {
    TFileProbeGrid* g = numberedGrid(1, 1);
    g->PrintSettings()->SetBorders(c.kind);
    if (c.eventTopOnly)
      g->OnGetCellPrintBorder =
          on<decltype(g->OnGetCellPrintBorder)>([](TObject*, Integer, Integer, TPen* Pen, TCellBorders& Borders) {
            Borders = {TCellBorder::cbTop};
            Pen->SetWidth(2);
          });
    g->Print();
    ASSERT_EQ(pages().size(), 1u);
    int lines = 0, outlines = 0;
    for (const TGdiRecord& r : pages()[0]) {
      if (r.Call == "LineTo") {
        ++lines;
        // Print widths are in screen pixels times 254 / 96.
        EXPECT_EQ(r.PenWidth, c.eventTopOnly ? 5 : c.kind == TPrintBorders::pbHorizontal && lines == 3 ? 2 : 3);
      }
      outlines += r.Call == "Polyline";
    }
    EXPECT_EQ(lines, c.lines) << static_cast<int>(c.kind);
    EXPECT_EQ(outlines, c.outlines) << static_cast<int>(c.kind);
  }
}

TEST_F(PrintTest, ABitmapCellPrintsItsPictureInItsPlaceAtThePrintScale) {
  TFileProbeGrid* g = makeGrid(2, 1);
  g->SetCells(0, 0, u"picture");
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(16, 8);
  bmp->Canvas()->Brush()->SetColor(clBlue);
  bmp->Canvas()->FillRect(TRect{0, 0, 16, 8});
  // The picture is right-aligned and at the top of its cell.
  g->AddBitmap(0, 0, bmp.get(), false, TCellHAlign::haRight, TCellVAlign::vaTop);
  g->PrintSettings()->SetPrintGraphics(true);
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  TRect cell{};
  const TGdiRecord* picture = nullptr;
  for (const TGdiRecord& r : pages()[0]) {
    // Only rectangles before the picture is found count, so cell stays the picture's own cell.
    if (r.Call == "Rectangle" && !picture) cell = TRect{r.Args[0], r.Args[1], r.Args[2], r.Args[3]};
    if (r.Call == "StretchDIBits") picture = &r;
  }
  ASSERT_NE(picture, nullptr);
  // At the cell's right edge and top, 16 x 8 screen pixels large.
  EXPECT_EQ(picture->Args[0] + picture->Args[2], cell.Right);
  EXPECT_EQ(picture->Args[1], cell.Top);
  // 16 screen pixels are 16 * 254 / 96 = 42.3, so 42; the 8-pixel height is 21.2, so 21, negative
  // because y grows downward.
  EXPECT_EQ(picture->Args[2], 42);
  EXPECT_EQ(picture->Args[3], -21);
}

TEST_F(PrintTest, AProgressCellPrintsTheShareTheScreenShows) {
  struct Case {
    const char16_t* cell;
    std::string label;
  };
  // A fractional value once printed an empty bar ("0%") while the screen
  // showed its share.
  for (const Case& c : {Case{u"40", "40%"}, Case{u"45.7", "46%"}, Case{u"no number", "0%"}}) {
    TFileProbeGrid* g = makeGrid(2, 1);
    g->SetColWidths(0, 120);
    g->SetCells(0, 0, c.cell);
    g->AddProgress(0, 0, clBlue, clWhite);
    g->PrintSettings()->SetPrintGraphics(true);
    g->Print();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_TRUE(PageShows(pages()[0], c.label)) << c.label;
  }
}

TEST_F(PrintTest, RotatedTextTurnsWithThePrintersLandscapeAngleUnderTheDriverFix) {
  // The inked rows of page 1 (PNG output): where the turned text runs.
  auto inkedRows = [&](bool fix, int angle, int run) {
    TFileProbeGrid* g = makeGrid(1, 1);
    g->PrintSettings()->SetBorders(TPrintBorders::pbNoborder);
    g->AddRotated(0, 0, 90, u"WWWWWWWWWWWW");
    g->SetPrinterDriverFix(fix);
    SetPrinterLandscapeAngle(angle);
    const std::filesystem::path folder = std::filesystem::path(dir.Path()) / ("rot" + std::to_string(run));
    SetPrinterOutput(Utf8ToString("png:" + folder.string()));
    g->Print();
    auto pic = std::make_unique<TPicture>();
    pic->LoadFromFile(Utf8ToString((folder / "page-001.png").string()));
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(pic->Width(), pic->Height());
    bmp->Canvas()->Draw(0, 0, pic->Graphic());
    Integer top = -1, bottom = -1;
    for (Integer y = 0; y < bmp->Height() / 2; ++y)
      for (Integer x = 0; x < bmp->Width(); x += 1)
        if ((bmp->Canvas()->Pixels(x, y) & 0xFF) < 0x80) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    return std::make_pair(top, bottom);
  };
  const auto plain = inkedRows(false, 90, 1);
  const auto fixed90 = inkedRows(true, 90, 2);
  const auto fixed270 = inkedRows(true, 270, 3);
  ASSERT_GE(plain.first, 0) << "the turned text is printed";
  // The text reads upward inside its cell, as on the screen; a landscape
  // angle of 270 under the driver fix turns it the other way.
  EXPECT_EQ(plain, fixed90);
  EXPECT_NE(plain, fixed270);
  // The turned text runs down the page over more than 50 pixel rows, not across it.
  EXPECT_GT(plain.second - plain.first, 50);
}

TEST_F(PrintTest, EveryKindOfCellTextPrintsItsWords) {
  struct Case {
    const char16_t* cell;
    std::string shown, hidden;
  };
  // Each case: markup or RTF prints its words without its tags or control words, and a link prints
  // as plain text.
  for (const Case& c : {Case{u"plain 客戶", "plain 客戶", "<"}, Case{u"<b>bold</b> 客戶", "bold", "<b>"},
                        Case{u"{\\rtf1\\ansi {\\b rich} text}", "rich", "rtf1"},
                        Case{u"https://example.com", "https://example.com", "<"}}) {
    TFileProbeGrid* g = makeGrid(1, 1);
    g->SetCells(0, 0, c.cell);
    g->Print();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_TRUE(PageShows(pages()[0], c.shown)) << c.shown;
    EXPECT_FALSE(PageShows(pages()[0], c.hidden)) << c.shown;
  }
}

TEST_F(PrintTest, AMarkupTitleIsDrawnInTheHeader) {
  TFileProbeGrid* g = numberedGrid(1, 1);
  g->PrintSettings()->SetTitle(TPrintPosition::ppTopLeft);
  g->PrintSettings()->SetHeaderSize(50);
  g->PrintSettings()->TitleLines()->SetText(u"<b>Report</b> of customers");
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  const TGdiRecord* title = nullptr;
  for (const TGdiRecord& r : pages()[0])
    if (r.Text == u"Report") title = &r;
  ASSERT_NE(title, nullptr);
  // Drawn in device pixels (100 dpi) below the header margin of 5 mm.
  EXPECT_GE(title->Args[1], 19);
  EXPECT_LT(title->Args[1], 60);
  EXPECT_TRUE(PageShows(pages()[0], "r0c0"));
}

// Markup is set in device pixels at the printer's resolution: a markup
// title prints at the header font's point size and a markup cell at the
// print font's, as the plain texts beside them do, on any printer.
TEST_F(PrintTest, MarkupTitlesAndCellsPrintAtTheirFontsPointSizes) {
  // Two resolutions, so a size that held only at one of them would fail at the other.
  for (Integer dpi : {300, 600}) {
    printer->SetResolution(dpi, dpi);
    TFileProbeGrid* g = numberedGrid(2, 2);
    g->SetCells(1, 1, u"<b>bold</b> 客戶");
    TPrintSettings* ps = g->PrintSettings();
    ps->SetTitle(TPrintPosition::ppTopLeft);
    ps->SetHeaderSize(50);
    ps->TitleLines()->SetText(u"<b>Report</b> of customers");
    ps->HeaderFont()->SetSize(12);
    ps->Font()->SetSize(10);
    ps->SetUseDisplayFont(false);
    const std::string pdf = (std::filesystem::path(dir.Path()) / ("markup" + std::to_string(dpi) + ".pdf")).string();
    SetPrinterOutput(Utf8ToString("pdf:" + pdf));
    printer->SetPrinterIndex(-1);
    g->Print();
    std::map<std::string, int> sizes;
    // A text missing from the PDF reads as size 0 from the map and fails the comparison.
    for (const testsupport::TPrintedText& t : testsupport::PrintedTexts(pdf)) sizes[t.Text] = t.Size;
    // pdftohtml makes a run of each font's text.
    for (const auto& [text, size] :
         std::map<std::string, int>{{"<b>Report</b>", 12}, {"of customers", 12}, {"<b>bold</b>", 10}, {"r1c0", 10}})
      EXPECT_EQ(sizes[text], size) << text << " at " << dpi << " dpi";
  }
}

// The canvas font the engine keeps across a header, a cell or the whole
// run comes back as it was, on a printer whose resolution makes its height
// no whole number of points (10 points in 0.1 mm read 8.4 at 300 dpi).
TEST_F(PrintTest, ThePrintersCanvasFontComesBackExactlyAfterEachPageAndTheRun) {
  printer->SetResolution(300, 300);
  TFileProbeGrid* g = numberedGrid(2, 150);
  g->SetCells(1, 3, u"<b>bold</b> 客戶");
  TPrintSettings* ps = g->PrintSettings();
  ps->SetTitle(TPrintPosition::ppTopLeft);
  ps->SetTitleText(u"客户名单");
  ps->SetPageNr(TPrintPosition::ppBottomRight);
  ps->Font()->SetSize(10);
  std::vector<Integer> started, done;
  g->OnPrintPage = on<decltype(g->OnPrintPage)>(
      [&](TObject*, TCanvas* C, Integer, Integer, Integer) { started.push_back(C->Font()->Height()); });
  g->OnPrintPageDone = on<decltype(g->OnPrintPageDone)>(
      [&](TObject*, TCanvas* C, Integer, Integer, Integer, Integer, Integer) { done.push_back(C->Font()->Height()); });
  // The canvas font is set to a height of its own before the run, to check the run gives it back.
  printer->Canvas()->Font()->SetHeight(-40);
  g->Print();
  ASSERT_GE(done.size(), 2u);
  // Every page starts and ends with the print font at MapFontHeight(10), whatever a header or
  // markup cell set meanwhile.
  EXPECT_EQ(started.front(), g->MapFontHeight(10));
  EXPECT_EQ(done, std::vector<Integer>(done.size(), g->MapFontHeight(10)));
  // After the run the canvas has its own -40 height again.
  EXPECT_EQ(printer->Canvas()->Font()->Height(), -40);
}

TEST_F(PrintTest, PreviewDrawsTheChosenPageAndNothingBeyondTheLast) {
  TFileProbeGrid* g = numberedGrid(2, 300);
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomRight);
  auto bmp = std::make_unique<TBitmap>();
  // 210 x 297 pixels at 25 dpi is about an A4 sheet of 210 x 297 mm.
  bmp->SetSize(210, 297);  // a whole A4 page at about 25 dpi
  SetDCResolution(bmp->Canvas()->Handle(), 25, 25);
  auto white = [&] {
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->FillRect(TRect{0, 0, 210, 297});
  };
  auto inked = [&] {
    Integer dark = 0;
    for (Integer y = 0; y < 297; y += 2)
      for (Integer x = 0; x < 210; x += 2)
        if (bmp->Canvas()->Pixels(x, y) != clWhite) ++dark;
    return dark;
  };
  std::vector<Integer> drawn;
  g->OnPrintPageDone = on<decltype(g->OnPrintPageDone)>(
      [&](TObject*, TCanvas*, Integer, Integer, Integer Page, Integer, Integer) { drawn.push_back(Page); });
  white();
  g->SetPreviewPage(2);
  g->PrintPreview(bmp->Canvas(), TRect{0, 0, 210, 297});
  const Integer pagesCounted = g->PrintNrOfPages();
  ASSERT_GT(pagesCounted, 2);
  EXPECT_GT(inked(), 100);
  // The preview leaves the chosen page, ends its preview state and gives the canvas back in
  // MM_TEXT mapping.
  EXPECT_EQ(g->PreviewPage(), 2);
  EXPECT_FALSE(g->IsPrintPreview());
  EXPECT_EQ(GetMapMode(bmp->Canvas()->Handle()), MM_TEXT);

  white();
  g->Log.clear();
  // A page past the last draws nothing, yet the progress still opens and closes.
  g->SetPreviewPage(pagesCounted + 1);
  g->PrintPreview(bmp->Canvas(), TRect{0, 0, 210, 297});
  EXPECT_EQ(inked(), 0);
  EXPECT_EQ(g->Log.front(), "export start -1");
  EXPECT_EQ(g->Log.back(), "export done -1");
}

TEST_F(PrintTest, AFastPreviewOffersOnePageAndStillDrawsTheChosenOne) {
  TFileProbeGrid* g = numberedGrid(2, 300);
  g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomRight);
  g->SetFastPrint(true);
  g->SetPreviewPage(2);
  Integer offered = 0;
  std::vector<Integer> drawnPages;
  g->OnPrintStart = on<decltype(g->OnPrintStart)>([&](TObject*, Integer Pages, Integer&, Integer&) { offered = Pages; });
  g->OnPrintPage = on<decltype(g->OnPrintPage)>(
      [&](TObject*, TCanvas*, Integer Page, Integer, Integer) { drawnPages.push_back(Page); });
  // The screen's resolution: a whole A4 page in 794 x 1123 pixels.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(794, 1123);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(TRect{0, 0, 794, 1123});
  g->PrintPreview(bmp->Canvas(), TRect{0, 0, 794, 1123});
  // Fast mode skips counting, so the preview is offered one page, yet page 2 is still drawn.
  EXPECT_EQ(offered, 1);
  ASSERT_FALSE(drawnPages.empty());
  EXPECT_NE(std::find(drawnPages.begin(), drawnPages.end(), 2), drawnPages.end());
  // The top of the page carries the cells of page 2.
  Integer dark = 0;
  for (Integer y = 0; y < 200; ++y)
    for (Integer x = 0; x < 400; ++x) dark += (bmp->Canvas()->Pixels(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 200);
}

TEST_F(PrintTest, PrintDrawLaysPageOneOutInsideTheDrawingRectangle) {
  TFileProbeGrid* g = numberedGrid(2, 300);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(400, 400);
  SetDCResolution(bmp->Canvas()->Handle(), 50, 50);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(TRect{0, 0, 400, 400});
  // Draws page 1 into a 200 x 200 rectangle of a 400 x 400 bitmap at 50 dpi; nothing may spill
  // outside it.
  g->PrintDraw(bmp->Canvas(), TRect{100, 100, 300, 300});
  Integer inside = 0, outside = 0;
  for (Integer y = 0; y < 400; ++y)
    for (Integer x = 0; x < 400; ++x)
      if (bmp->Canvas()->Pixels(x, y) != clWhite) (x >= 100 && x < 300 && y >= 100 && y < 300 ? inside : outside)++;
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(GetMapMode(bmp->Canvas()->Handle()), MM_TEXT);
}

TEST_F(PrintTest, EventExceptionsReachTheCallerWithTheDocumentEndedAndProgressClosed) {
  TFileProbeGrid* g = numberedGrid(2, 50);
  // The first page's event throws, so Print must clean up before the exception reaches the test.
  g->OnPrintPage =
      on<decltype(g->OnPrintPage)>([](TObject*, TCanvas*, Integer, Integer, Integer) { throw EVynGridError(u"stop"); });
  EXPECT_THROW(g->Print(), EVynGridError);
  EXPECT_FALSE(printer->Printing());
  // The document is ended, the mapping mode is MM_TEXT again and the progress log is closed.
  EXPECT_EQ(GetMapMode(printer->Handle()), MM_TEXT);
  EXPECT_EQ(g->Log.back(), "export done -1");
}

TEST_F(PrintTest, ChineseRowsPrintToAPdfThatReadsBack) {
  TFileProbeGrid* g = makeGrid(3, 120);
  g->SetFixedRows(1);
  g->SetCells(0, 0, u"客户");
  g->SetCells(1, 0, u"城市");
  g->SetCells(2, 0, u"电话");
  for (Integer r = 1; r < 120; ++r) {
    g->SetCells(0, r, Utf8ToString("客户" + std::to_string(r)));
    g->SetCells(1, r, u"台北市");
    g->SetCells(2, r, Utf8ToString("02-" + std::to_string(1000 + r)));
  }
  TPrintSettings* ps = g->PrintSettings();
  ps->SetTitle(TPrintPosition::ppTopCenter);
  ps->SetTitleText(u"客户名单");
  ps->SetPageNr(TPrintPosition::ppBottomRight);
  ps->SetRepeatFixedRows(true);
  const std::string pdf = (std::filesystem::path(dir.Path()) / "customers.pdf").string();
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  g->Print();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const Integer n = g->PrintNrOfPages();
  ASSERT_GE(n, 2);
  // pdfinfo lists the page count after "Pages:"; stoi skips the blanks after those six characters.
  const std::string info = CommandOutput("pdfinfo " + Quoted(pdf));
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(at + 6)), n) << info;
  const std::string text = CommandOutput("pdftotext -enc UTF-8 " + Quoted(pdf) + " -");
  // Title, first and last data rows, the city and the second page's number must all read back as
  // text.
  for (const std::string& want : {std::string("客户名单"), std::string("客户1"), std::string("客户119"),
                                  std::string("台北市"), "2/" + std::to_string(n)})
    EXPECT_NE(text.find(want), std::string::npos) << want;
}

// A printed page of the grid is text, lines and fills in the PDF: it reads
// back, holds no picture, and rendered at the printer's resolution it is
// the PNG output's page within the glyphs' antialiasing.
TEST_F(PrintTest, AGridPageIsTextLinesAndFillsInThePdfAndRendersAsItsPngPage) {
  TFileProbeGrid* g = numberedGrid(4, 30);
  g->SetFixedRows(1);
  g->SetCells(1, 0, u"客户名称");
  g->OnGetCellPrintColor = on<decltype(g->OnGetCellPrintColor)>(
      [](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        if (ARow % 3 == 1 && ACol == 2) ABrush->SetColor(clYellow);
      });
  TPrintSettings* ps = g->PrintSettings();
  ps->SetTitle(TPrintPosition::ppTopCenter);
  ps->SetTitleText(u"客户名单");
  ps->SetPageNr(TPrintPosition::ppBottomRight);
  const std::filesystem::path folder(dir.Path());
  // The same grid prints first to PNG pages and then to a PDF, so the two outputs can be compared.
  SetPrinterOutput(Utf8ToString("png:" + (folder / "pages").string()));
  g->Print();
  const std::string pdf = (folder / "grid.pdf").string();
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  g->Print();
  const std::string text = CommandOutput("pdftotext -enc UTF-8 " + Quoted(pdf) + " -");
  for (const char* want : {"客户名单", "客户名称", "r1c0", "r29c3"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // The PDF holds no image, so the page was drawn as text, lines and fills.
  EXPECT_TRUE(testsupport::ListedImages(pdf).empty());
  testsupport::KeepToLookAt(pdf, "grid-page.pdf");
  // Page 1 of the PDF is rendered at the printer's 100 dpi, the same scale as the PNG page.
  const auto rendered = testsupport::TPagePicture::Rendered(pdf, 1, 100, (folder / "rendered").string());
  const auto png = testsupport::TPagePicture::FromPng((folder / "pages" / "page-001.png").string());
  ASSERT_GT(png.Width, 0);
  // Lines and fills on their pixels; glyphs, antialiased by the renderer
  // and not on the PNG page, within a few of their edges' pixels.
  const int ink = testsupport::DarkPixels(png);
  ASSERT_GT(ink, 1000);
  // Differing pixels stay below a twentieth of the PNG's dark pixels, room for the antialiased
  // glyph edges.
  EXPECT_LT(testsupport::UnmatchedPixels(rendered, png), ink / 20);
}

TEST_F(PrintTest, PngPagesShowGridLinesAndCellFillsWhereTheRecordingPutsThem) {
  TFileProbeGrid* g = numberedGrid(2, 3);
  g->OnGetCellPrintColor = on<decltype(g->OnGetCellPrintColor)>(
      [](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        if (ARow == 1 && ACol == 1) ABrush->SetColor(clRed);
      });
  g->Print();
  ASSERT_EQ(pages().size(), 1u);
  // Where the recording put the red cell, in 0.1 mm.
  TRect red{};
  for (const TGdiRecord& r : pages()[0])
    if (r.Call == "Rectangle" && r.BrushColor == 0x0000FF) red = TRect{r.Args[0], r.Args[1], r.Args[2], r.Args[3]};
  ASSERT_NE(red.Right, 0);

  const std::filesystem::path folder = std::filesystem::path(dir.Path()) / "png";
  SetPrinterOutput(Utf8ToString("png:" + folder.string()));
  g->Print();
  auto pic = std::make_unique<TPicture>();
  pic->LoadFromFile(Utf8ToString((folder / "page-001.png").string()));
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(pic->Width(), pic->Height());
  bmp->Canvas()->Draw(0, 0, pic->Graphic());
  // 100 dpi: one pixel is 0.254 mm. The probe stays clear of the text.
  const Integer x = (red.Right - 10) * 100 / 254, y = -(red.Bottom + 8) * 100 / 254;
  EXPECT_EQ(bmp->Canvas()->Pixels(x, y), clRed);
  // The cell's top border is a black line.
  const Integer top = -red.Top * 100 / 254;
  bool line = false;
  for (Integer dy = -2; dy <= 2; ++dy) {
    const TColor p = bmp->Canvas()->Pixels(x, top + dy);
    // A pixel counts as black when its red, green and blue bytes are all under 0x80, looked for
    // within two rows of the cell's top.
    line = line || ((p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80);
  }
  EXPECT_TRUE(line);
}

}  // namespace
