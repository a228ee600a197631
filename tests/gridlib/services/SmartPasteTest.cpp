// The paste into a selection with the smart clipboard: a single value over
// the selection, series of integers, decimals and dates (ending at a day the
// month lacks), repeated texts, the exact fill, and the block pasted again
// down the rows or across the columns.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"

namespace {

using TRows = std::vector<std::vector<String>>;

class SmartPaste : public ClipboardFixture {
 protected:
  // Pastes Text (as another program's) into the selection of a fresh grid
  // whose cells all hold "-"; answers the grid.
  TClipProbeGrid* Paste(const std::string& Text, Integer cols, Integer rows, TGridRect S, bool smart = true) {
    // Every cell starts as "-", so any cell the paste leaves alone is visible in the expected
    // results.
    TRows cells(static_cast<std::size_t>(rows), std::vector<String>(static_cast<std::size_t>(cols), u"-"));
    TClipProbeGrid* g = makeClipGrid(cols, rows, cells);
    g->Navigation()->SetAllowSmartClipboard(smart);
    // With row and column growth off, the paste cannot enlarge the grid, so the selection alone
    // bounds where values go.
    g->Navigation()->SetAllowClipboardRowGrow(false);
    g->Navigation()->SetAllowClipboardColGrow(false);
    PutExternal(Text);
    g->SetSelection(S);
    g->PasteSelectionFromClipboard();
    return g;
  }
  static std::vector<String> Column(TVynStringGrid* g, Integer c, Integer rows) {
    std::vector<String> out;
    for (Integer r = 0; r < rows; ++r) out.push_back(g->Cells(c, r));
    return out;
  }
};

TEST_F(SmartPaste, TwoValuesInAColumnContinueTheirSeries) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<String> Column;
  };
  // Two values set the step: 1 and 3 give +2, so 5, 7, 9; 10 and 7 give -3, down to -2. Dates step
  // by day, month or year; 1/31 to 3/31 steps two months, and the fifth value would be 9/31, which
  // September lacks, so that cell stays "-".
  const TCase cases[] = {
      {"integers", "1\n3\n", {u"1", u"3", u"5", u"7", u"9"}},
      {"falling integers", "10\n7\n", {u"10", u"7", u"4", u"1", u"-2"}},
      {"decimals in FloatFormat", "1.5\n2\n", {u"1.50", u"2.00", u"2.50", u"3.00", u"3.50"}},
      {"days", "2024/2/27\n2024/2/28\n", {u"2024/2/27", u"2024/2/28", u"2024/2/29", u"2024/3/1", u"2024/3/2"}},
      {"months", "2024/1/15\n2024/2/15\n", {u"2024/1/15", u"2024/2/15", u"2024/3/15", u"2024/4/15", u"2024/5/15"}},
      {"years", "2023/5/1\n2024/5/1\n", {u"2023/5/1", u"2024/5/1", u"2025/5/1", u"2026/5/1", u"2027/5/1"}},
      {"the 31st into a short month ends the series",
       "2024/1/31\n2024/3/31\n",
       {u"2024/1/31", u"2024/3/31", u"2024/5/31", u"2024/7/31", u"-"}},
      {"texts repeat", "a\nb\n", {u"a", u"b", u"a", u"b", u"a"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The selection is column 0, rows 0 to 4, so column 1 must stay "-" in every case.
    TClipProbeGrid* g = Paste(c.Text, 2, 5, {0, 0, 0, 4});
    EXPECT_EQ(Column(g, 0, 5), c.Column);
    EXPECT_EQ(Column(g, 1, 5), std::vector<String>(5, u"-"));
    delete g;
  }
}

TEST_F(SmartPaste, ASeriesAlongARowRunsAcrossTheColumns) {
  // One row of two values sets the step +2 along row 1: 6, 8, 10 fill columns 2 to 4.
  TClipProbeGrid* g = Paste("2\t4", 5, 2, {0, 1, 4, 1});
  EXPECT_EQ(CellsOf(g, 5, 2), (TRows{{u"-", u"-", u"-", u"-", u"-"}, {u"2", u"4", u"6", u"8", u"10"}}));
}

TEST_F(SmartPaste, ASingleValueFillsTheSelectionAndCheckBoxesTakeTheCheckText) {
  // A single value fills the whole 3 by 3 selection; column 3 and row 3 stay "-".
  TClipProbeGrid* g = Paste("7", 4, 4, {0, 0, 2, 2});
  EXPECT_EQ(
      CellsOf(g, 4, 4),
      (TRows{{u"7", u"7", u"7", u"-"}, {u"7", u"7", u"7", u"-"}, {u"7", u"7", u"7", u"-"}, {u"-", u"-", u"-", u"-"}}));
  delete g;

  TClipProbeGrid* c = makeClipGrid(1, 3);
  // The check box in the top-left cell takes the pasted "Y" as its state, while the plain cells
  // below get the grid's CheckTrue text.
  c->AddCheckBox(0, 0, false, false);
  c->Navigation()->SetAllowSmartClipboard(true);
  PutExternal("Y");
  c->SetSelection({0, 0, 0, 2});
  c->PasteSelectionFromClipboard();
  bool state = false;
  ASSERT_TRUE(c->GetCheckBoxState(0, 0, state));
  EXPECT_TRUE(state);
  EXPECT_EQ(c->Cells(0, 1), c->CheckTrue());
  EXPECT_EQ(c->Cells(0, 2), c->CheckTrue());
}

TEST_F(SmartPaste, TheEventsSkipTheTopLeftCellAndARefusalKeepsTheCell) {
  TRows cells(4, std::vector<String>{u"-"});
  TClipProbeGrid* g = makeClipGrid(1, 4, cells);
  g->Navigation()->SetAllowSmartClipboard(true);
  std::vector<std::string> log;
  auto before = OnEvent(g->OnClipboardBeforePasteCell, [&](TObject*, Integer, Integer r, String& v, bool& allow) {
    log.push_back("before " + std::to_string(r) + " " + AsUtf8(v));
    // Refusing row 2 leaves that cell as it was, while the rows after it are still pasted.
    if (r == 2) allow = false;
  });
  auto after = OnEvent(g->OnClipboardAfterPasteCell, [&](TObject*, Integer, Integer r, const String& v) {
    log.push_back("after " + std::to_string(r) + " " + AsUtf8(v));
  });
  PutExternal("1\n2\n");
  g->SetSelection({0, 0, 0, 3});
  // Only the paste's own events are compared.
  log.clear();
  g->PasteSelectionFromClipboard();
  // The text paste's own events first (rows 0 and 1; the smart step
  // repeats them over rows 1 to 3).
  const std::vector<std::string> expected = {"before 0 1", "after 0 1",  "before 1 2", "after 1 2", "before 1 2",
                                             "after 1 2",  "before 2 3", "before 3 4", "after 3 4"};
  EXPECT_EQ(log, expected);
  // The series 1, 2, 3, 4 lands everywhere except row 2, whose refusal keeps the "-".
  EXPECT_EQ(Column(g, 0, 4), (std::vector<String>{u"1", u"2", u"-", u"4"}));
}

TEST_F(SmartPaste, AnExactFillOrNoSmartClipboardTakesTheBlockAsItIs) {
  // A 2 by 2 block into a 2 by 2 selection is pasted unchanged; nothing repeats into the third row
  // or column.
  TClipProbeGrid* exact = Paste("a\tb\nc\td\n", 3, 3, {0, 0, 1, 1});
  EXPECT_EQ(CellsOf(exact, 3, 3), (TRows{{u"a", u"b", u"-"}, {u"c", u"d", u"-"}, {u"-", u"-", u"-"}}));
  // With the smart clipboard off, only the two clipboard rows are written and the rest of the
  // selection stays "-".
  TClipProbeGrid* off = Paste("1\n3\n", 1, 5, {0, 0, 0, 4}, false);
  EXPECT_EQ(Column(off, 0, 5), (std::vector<String>{u"1", u"3", u"-", u"-", u"-"}));
}

TEST_F(SmartPaste, ABlockIsPastedAgainDownTheRowsOrAcrossTheColumns) {
  // A one-row block is pasted again on each of the selection's three rows; the trailing tab adds
  // nothing to column 2.
  TClipProbeGrid* rows = Paste("a\tb\t", 3, 4, {0, 0, 1, 2});
  EXPECT_EQ(CellsOf(rows, 3, 4),
            (TRows{{u"a", u"b", u"-"}, {u"a", u"b", u"-"}, {u"a", u"b", u"-"}, {u"-", u"-", u"-"}}));
  TClipProbeGrid* cols = Paste("a\nb\n", 4, 3, {0, 0, 2, 1});
  EXPECT_EQ(CellsOf(cols, 4, 3), (TRows{{u"a", u"a", u"a", u"-"}, {u"b", u"b", u"b", u"-"}, {u"-", u"-", u"-", u"-"}}));
}

}  // namespace
