// Finding over the parameter set, stepping on with FindNext, hidden rows
// and columns, and replacing in both case modes.
#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace {

using F = TFindParameters;

// Tests FindFirst, FindNext, Replace and FindWide on the sample grid. Fixed column 0 and fixed row
// 0 there hold "ab", so a result of (0,0) proves the fixed cells were searched. At turns a TPoint
// into a pair that EXPECT_EQ can compare and print, with (-1,-1) meaning nothing was found. Each
// case builds a fresh sample, so settings from a setup lambda do not leak.
class FindReplaceTest : public ServicesFixture {
 protected:
  // Fixed column 0 and fixed row 0 hold "ab" everywhere; the normal cells:
  //        col 1    col 2  col 3
  // row 1  xabc     AB     q
  // row 2  abz      ""     <b>ab</b>
  // row 3  ab       Ab     aB
  TFileProbeGrid* sample() {
    TFileProbeGrid* g = makeGrid(4, 4);
    Fill(g, {{u"ab", u"ab", u"ab", u"ab"},
             {u"ab", u"xabc", u"AB", u"q"},
             {u"ab", u"abz", u"", u"<b>ab</b>"},
             {u"ab", u"ab", u"Ab", u"aB"}});
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    return g;
  }
  static std::pair<Integer, Integer> At(TPoint p) { return {p.X, p.Y}; }
};

TEST_F(FindReplaceTest, FindFirstFollowsEveryParameter) {
  // Traces: down the columns, a substring in any case finds xabc at (1,1) first. A full, any-case
  // match finds ab at (1,3). Along rows, row 1's AB at (2,1) matches first. Backward along rows
  // with exact case walks row 3 from the right: aB and Ab fail, so (1,3). Hiding column 1 shifts
  // AB to displayed (1,1); including hidden columns finds ab at real (1,3).
  const struct {
    const char* name;
    const char16_t* text;
    TFindParams params;
    std::pair<Integer, Integer> expected;
    std::function<void(TVynStringGrid*)> setup = nullptr;
  } cases[] = {
      {"down the columns, any case", u"ab", {}, {1, 1}},
      {"match start", u"ab", {F::fnMatchStart}, {1, 2}},
      {"match full", u"ab", {F::fnMatchFull}, {1, 3}},
      {"match case", u"AB", {F::fnMatchCase}, {2, 1}},
      {"along the rows", u"ab", {F::fnDirectionLeftRight, F::fnMatchFull}, {2, 1}},
      {"backward starts at the bottom right", u"ab", {F::fnBackward, F::fnMatchFull}, {3, 3}},
      {"backward along the rows, exact case",
       u"ab",
       {F::fnBackward, F::fnDirectionLeftRight, F::fnMatchCase, F::fnMatchFull},
       {1, 3}},
      {"fixed cells included", u"ab", {F::fnIncludeFixed}, {0, 0}},
      {"two quotes find an empty cell", u"\"\"", {}, {2, 2}},
      {"a regular condition", u"a?", {F::fnMatchRegular}, {1, 3}},
      {"markup counts without the flag",
       u"ab",
       {F::fnMatchFull, F::fnFindInPresetCol},
       {3, 3},
       [](TVynStringGrid* g) { g->SetFindCol(3); }},
      {"markup dropped with the flag",
       u"ab",
       {F::fnMatchFull, F::fnFindInPresetCol, F::fnIgnoreHTMLTags},
       {3, 2},
       [](TVynStringGrid* g) { g->SetFindCol(3); }},
      {"the selection only",
       u"ab",
       {F::fnSelectedCells, F::fnMatchFull},
       {2, 3},
       [](TVynStringGrid* g) { g->SetSelection(TGridRect{2, 2, 3, 3}); }},
      {"the current row", u"ab", {F::fnFindInCurrentRow}, {1, 2}, [](TVynStringGrid* g) { g->SetRow(2); }},
      {"the preset row", u"ab", {F::fnFindInPresetRow, F::fnMatchCase}, {1, 3}, [](TVynStringGrid* g) {
         // Row 3 with exact case: only column 1's "ab" matches, while "Ab" and "aB" do not.
         g->SetFindRow(3);
       }},
      {"ignored columns skipped along rows",
       u"ab",
       {F::fnDirectionLeftRight, F::fnMatchFull},
       {1, 3},
       [](TVynStringGrid* g) { g->IgnoreColumns()->Add(2); }},
      {"ignored columns scanned down columns",
       u"ab",
       {F::fnFindInPresetCol, F::fnMatchFull},
       {2, 1},
       [](TVynStringGrid* g) {
         // Column 2 is ignored, yet scanning down the preset column 2 still finds AB at (2,1).
         // Along rows, the same ignore skips it and ab at (1,3) is found.
         g->IgnoreColumns()->Add(2);
         g->SetFindCol(2);
       }},
      {"a hidden column is skipped", u"ab", {F::fnMatchFull}, {1, 1}, [](TVynStringGrid* g) { g->HideColumn(1); }},
      {"hidden columns by their real index",
       u"ab",
       {F::fnMatchFull, F::fnIncludeHiddenColumns},
       {1, 3},
       [](TVynStringGrid* g) { g->HideColumn(1); }},
      {"nothing", u"zz", {}, {-1, -1}},
      {"an empty text finds nothing", u"", {}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFileProbeGrid* g = sample();
    if (c.setup) c.setup(g);
    EXPECT_EQ(At(g->FindFirst(c.text, c.params)), c.expected);
    // The search must have finished before FindFirst returns.
    EXPECT_FALSE(g->FindBusy());
  }
}

TEST_F(FindReplaceTest, FindReportsItsStartAndWhetherItFound) {
  TFileProbeGrid* g = sample();
  g->Log.clear();
  // Log lines come from the probe grid's recording of each search, checked here by their exact
  // text and order.
  g->FindFirst(u"q", {F::fnFindInPresetRow});  // FindRow 0 is the fixed row: nothing
  EXPECT_EQ(g->Log.front(), "export start -1");
  EXPECT_EQ(g->Log.back(), "export done -1");
  g->Log.clear();
  g->FindFirst(u"xabc", {});
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 1", "export fail -1"}));
}

TEST_F(FindReplaceTest, FindNextRunsOutThenStartsOver) {
  TFileProbeGrid* g = sample();
  const TFindParams exact{F::fnMatchFull, F::fnMatchCase};
  // With full and exact matching, only (1,3) qualifies. The next call runs out, and the one after
  // starts over from the top.
  EXPECT_EQ(At(g->FindFirst(u"ab", exact)), std::make_pair(1, 3));
  EXPECT_EQ(At(g->FindNext()), std::make_pair(-1, -1));
  EXPECT_EQ(At(g->FindNext()), std::make_pair(1, 3));
  // Every cell holding the text, in order, along the rows.
  std::vector<std::pair<Integer, Integer>> all{At(g->FindFirst(u"ab", {F::fnDirectionLeftRight}))};
  while (all.back().first != -1) all.push_back(At(g->FindNext()));
  EXPECT_EQ(all, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {-1, -1}}));
}

TEST_F(FindReplaceTest, ARestrictionNeverGivesTheSameCellTwice) {
  // Along the rows within the current column: the step moves along the row,
  // the restriction puts it back on the column; the next match is below.
  TFileProbeGrid* g = sample();
  g->SetCol(1);
  const TFindParams p{F::fnDirectionLeftRight, F::fnFindInCurrentCol};
  EXPECT_EQ(At(g->FindFirst(u"ab", p)), std::make_pair(1, 1));
  EXPECT_EQ(At(g->FindNext()), std::make_pair(1, 2));
  EXPECT_EQ(At(g->FindNext()), std::make_pair(1, 3));
  EXPECT_EQ(At(g->FindNext()), std::make_pair(-1, -1));
  // A replacement that keeps the text ends too.
  EXPECT_EQ(g->Replace(u"ab", u"abab", p), 3);
  EXPECT_EQ(g->Cells(1, 3), u"abab");
}

TEST_F(FindReplaceTest, AutoGotoMovesTheCurrentCellToTheMatch) {
  TFileProbeGrid* g = sample();
  g->FindFirst(u"q", {F::fnAutoGoto});
  EXPECT_EQ(std::make_pair(g->Col(), g->Row()), std::make_pair(3, 1));
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->FindFirst(u"Ab", {F::fnAutoGoto, F::fnMatchCase});
  EXPECT_EQ(g->Row(), 3);
  // With disjunct row select, going to the match selects its row, and the earlier row 1 is not
  // selected.
  EXPECT_TRUE(g->GetRowSelect(3));
  EXPECT_FALSE(g->GetRowSelect(1));
}

TEST_F(FindReplaceTest, HiddenRowsAreSearchedByTheirRealIndexWhateverHidThem) {
  TFileProbeGrid* g = makeGrid(2, 1);
  Fill(g, {{u"", u"head"}, {u"", u"a"}, {u"", u"b"}, {u"", u"c"}, {u"", u"d"}, {u"", u"target"}});
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  TIntList hide(0, 0);
  hide.Add(2);
  hide.Add(3);
  // Hiding rows 2 and 3 drops RowCount from 6 to 4. Searches with fnIncludeHiddenRows report real
  // row indices.
  g->HideRowList(&hide);  // a filter level, no nodes
  ASSERT_EQ(g->RowCount(), 4);
  const TFindParams hidden{F::fnIncludeHiddenRows};
  EXPECT_EQ(At(g->FindFirst(u"target", hidden)), std::make_pair(1, 5)) << "the last real row is reached";
  EXPECT_EQ(At(g->FindFirst(u"c", hidden)), std::make_pair(1, 3));
  EXPECT_EQ(At(g->FindFirst(u"c", {})), std::make_pair(-1, -1)) << "hidden rows are skipped by default";

  // The match in a row the filter keeps hidden is reported; the current
  // cell stays rather than landing on a row that does not match.
  g->SetRow(1);
  EXPECT_EQ(At(g->FindFirst(u"b", hidden + F::fnAutoGoto)), std::make_pair(1, 2));
  EXPECT_EQ(g->Row(), 1);
  g->FindFirst(u"target", hidden + F::fnAutoGoto);
  // Shown rows are 0, 1, 4 and 5, so real row 5 is displayed row 3.
  EXPECT_EQ(g->Row(), 3) << "a shown row by its displayed index";
  EXPECT_EQ(g->Replace(u"b", u"x", hidden), 0) << "a hidden row keeps its text";
  // GetAllCell reads by real index, so it can see the hidden row's untouched text.
  EXPECT_EQ(g->GetAllCell(1, 2), u"b");
}

TEST_F(FindReplaceTest, AMatchUnderAClosedNodeOpensItsNode) {
  TFileProbeGrid* g = makeGrid(2, 1);
  Fill(g, {{u"", u"head"}, {u"", u"n1"}, {u"", u"a"}, {u"", u"b"}, {u"", u"n2"}, {u"", u"c"}});
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  // The first node spans rows 1 to 3 and the second rows 4 and 5. Closing both leaves rows 0, 1
  // and 4 shown, hence 3.
  g->AddNode(1, 3);
  g->AddNode(4, 2);
  g->ContractNode(4);
  g->ContractNode(1);
  ASSERT_EQ(g->RowCount(), 3);
  EXPECT_EQ(At(g->FindFirst(u"c", {F::fnIncludeHiddenRows, F::fnAutoGoto})), std::make_pair(1, 5));
  EXPECT_FALSE(g->IsHiddenRow(5)) << "the node above it opened";
  // Row() is a displayed index, so reading that row's cell must give the found text.
  EXPECT_EQ(g->Cells(1, g->Row()), u"c");
}

TEST_F(FindReplaceTest, ReplaceHonoursMatchCaseAndCountsCells) {
  const struct {
    const char* name;
    std::vector<String> cells;
    TFindParams params;
    Integer count;
    std::vector<String> after;
  } cases[] = {
      {"any case", {u"Aa", u"x"}, {}, 1, {u"bb", u"x"}},
      {"exact case only", {u"Aa", u"A"}, {F::fnMatchCase}, 1, {u"Ab", u"A"}},
      {"full cells only", {u"a", u"aa"}, {F::fnMatchFull}, 1, {u"b", u"aa"}},
      {"a replacement holding the text", {u"a", u"a"}, {}, 2, {u"bab", u"bab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFileProbeGrid* g = makeGrid(1, 2);
    Fill(g, {{c.cells[0]}, {c.cells[1]}});
    // Only this case replaces with "bab", a text containing the searched "a". Each cell is still
    // replaced once, giving a count of 2.
    const bool holding = std::string(c.name) == "a replacement holding the text";
    EXPECT_EQ(g->Replace(u"a", holding ? u"bab" : u"b", c.params), c.count);
    EXPECT_EQ((std::vector<String>{g->Cells(0, 0), g->Cells(0, 1)}), c.after);
  }
}

TEST_F(FindReplaceTest, FindWideComparesTheWideText) {
  TFileProbeGrid* g = makeGrid(2, 2);
  g->SetWideCell(1, 1, u"中文ab");
  EXPECT_EQ(At(g->FindWide(TPoint{-1, -1}, u"文A", {})), std::make_pair(1, 1));
  // "文A" matches "文a" only when case is ignored.
  EXPECT_EQ(At(g->FindWide(TPoint{-1, -1}, u"文A", {F::fnMatchCase})), std::make_pair(-1, -1));
}

}  // namespace
