// Filtering: the conditions of one row, filter levels stacking and coming
// back, narrowing as the user types, and the column filter list's choice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FilterSpy.h"
#include "ServicesFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

namespace {

// Tests the grid's row filtering: how MatchFilter judges one row against an ordered list of
// conditions, how ApplyFilter hides failing rows as a level that RemoveLastFilter and
// RemoveAllFilters take back, and how NarrowDown, FilterActive, the column filter drop list and
// incremental Search build on this. TCond holds one condition with defaults (normal cell data,
// foSHORT, case sensitive, no prefix or suffix), so each table row only names what differs.
// SetConditions turns a TCond list into the grid's filter list. The tests call it before
// MatchFilter or ApplyFilter. Shown reads back what stays visible below the header.
struct TCond {
  Integer Column;
  const char16_t* Condition;
  TFilterCells Data = TFilterCells::fcNormal;
  TFilterOperation Operation = TFilterOperation::foSHORT;
  bool CaseSensitive = true;
  const char16_t* Prefix = u"";
  const char16_t* Suffix = u"";
};

class FilterLevelsTest : public ServicesFixture {
 protected:
  // A header row and the texts under it in columns 0 and 1.
  TFileProbeGrid* names() {
    TFileProbeGrid* g = makeGrid(2, 1);
    Fill(g, {{u"Name", u"City"},
             {u"Alice", u"台北"},
             {u"bob", u"台中"},
             {u"Carol", u"高雄"},
             {u"abby", u"台北市"},
             {u"Dave", u"台南"}});
    // The header row is made fixed only after filling, so rows 1 to 5 hold Alice, bob, Carol, abby
    // and Dave, and row 0 stays out of every filter.
    g->SetFixedRows(1);
    return g;
  }
  static void SetConditions(TVynStringGrid* g, const std::vector<TCond>& conds) {
    // Clearing first matters because the table tests reuse one grid, and conditions left from the
    // previous case would otherwise be combined into the next one.
    g->Filter()->Clear();
    for (const TCond& c : conds) {
      TFilterData* f = g->Filter()->Add();
      // Column -1 is used by the fcRow conditions, which read the whole row rather than one cell.
      f->SetColumn(static_cast<SmallInt>(c.Column));
      f->SetCondition(c.Condition);
      f->SetData(c.Data);
      f->SetOperation(c.Operation);
      f->SetCaseSensitive(c.CaseSensitive);
      f->SetPrefix(c.Prefix);
      f->SetSuffix(c.Suffix);
    }
  }
  // The texts of column 0 shown under the header.
  static std::vector<String> Shown(TVynStringGrid* g) {
    std::vector<String> out;
    // Hidden rows drop out of RowCount, so walking the displayed indices from FixedRows lists
    // exactly the rows still shown, in order.
    for (Integer r = g->FixedRows(); r < g->RowCount(); ++r) out.push_back(g->Cells(0, r));
    return out;
  }
};

TEST_F(FilterLevelsTest, MatchFilterTestsEachKindOfTextAndCombinesTheConditionsInOrder) {
  using O = TFilterOperation;
  using D = TFilterCells;
  // Worked cases: in "short circuit stops at a failure", the first foSHORT condition ("x" against
  // "a") fails, so the result is false even though the following foOR condition would match "b".
  // In "none takes the last", both conditions are foNONE and the result is the last one's: "b"
  // matches, so true despite the first failing. In "row: no syntax", "a*" is taken literally as a
  // substring, so "abc" fails.
  const struct {
    const char* name;
    std::vector<String> row;
    std::vector<TCond> conds;
    bool expected;
  } cases[] = {
      {"wildcard", {u"abc", u""}, {{0, u"a*"}}, true},
      {"wildcard fails", {u"xbc", u""}, {{0, u"a*"}}, false},
      {"case sensitive", {u"abc", u""}, {{0, u"A*"}}, false},
      {"case ignored", {u"abc", u""}, {{0, u"A*", D::fcNormal, O::foSHORT, false}}, true},
      {"empty condition passes", {u"abc", u""}, {{0, u""}}, true},
      {"comparison", {u"12", u""}, {{0, u">5"}}, true},
      {"prefix taken off", {u"$12", u""}, {{0, u">5", D::fcNormal, O::foSHORT, true, u"$"}}, true},
      {"suffix taken off at the end", {u"12 kg", u""}, {{0, u">5", D::fcNormal, O::foSHORT, true, u"", u" kg"}}, true},
      {"suffix inside stays", {u"12 kg!", u""}, {{0, u"12", D::fcNormal, O::foSHORT, true, u"", u" kg"}}, false},
      {"markup stripped", {u"<b>bold</b>", u""}, {{0, u"bold", D::fcStripHTML}}, true},
      {"markup kept in the raw text", {u"<b>bold</b>", u""}, {{0, u"bold"}}, false},
      {"row: a substring in any case", {u"x", u"abc"}, {{-1, u"BC", D::fcRow}}, true},
      {"row: no syntax", {u"x", u"abc"}, {{-1, u"a*", D::fcRow}}, false},
      {"wide text decoded", {EncodeUnicodeText(u"中文"), u""}, {{0, u"中*"}}, true},
      {"wide text decoded in a virtual cell", {EncodeUnicodeText(u"中文"), u""}, {{0, u"中*", D::fcVirtual}}, true},
      {"the mark inside a text stays", {u"a|\\b", u""}, {{0, u"a*b", D::fcVirtual}}, true},
      {"virtual cell", {u"abc", u""}, {{0, u"a*", D::fcVirtual}}, true},
      {"virtual cell fails", {u"xbc", u""}, {{0, u"a*", D::fcVirtual}}, false},
      {"row: the condition folded too", {u"x", u"台北Abc"}, {{-1, u"北aBC", D::fcRow}}, true},
      {"short circuit stops at a failure", {u"a", u"b"}, {{0, u"x"}, {1, u"b", D::fcNormal, O::foOR}}, false},
      {"short circuit goes on after a match", {u"a", u"b"}, {{0, u"a"}, {1, u"x", D::fcNormal, O::foOR}}, true},
      {"none takes the last",
       {u"a", u"b"},
       {{0, u"x", D::fcNormal, O::foNONE}, {1, u"b", D::fcNormal, O::foNONE}},
       true},
      {"and", {u"a", u"b"}, {{0, u"a"}, {1, u"x", D::fcNormal, O::foAND}}, false},
      {"or", {u"a", u"b"}, {{0, u"x", D::fcNormal, O::foNONE}, {1, u"b", D::fcNormal, O::foOR}}, true},
      {"xor of two matches", {u"a", u"b"}, {{0, u"a"}, {1, u"b", D::fcNormal, O::foXOR}}, false},
      {"xor of one match", {u"a", u"b"}, {{0, u"a"}, {1, u"x", D::fcNormal, O::foXOR}}, true},
  };
  // One grid serves every case; only row 0's two cells and the conditions change between cases.
  TFileProbeGrid* g = makeGrid(2, 1);
  for (const auto& c : cases) {
    g->SetCells(0, 0, c.row[0]);
    g->SetCells(1, 0, c.row[1]);
    SetConditions(g, c.conds);
    EXPECT_EQ(g->MatchFilter(0), c.expected) << c.name;
  }
  // ApplyFilter must hide exactly the rows MatchFilter fails, on the plain
  // grid class (which reads the conditions once per pass) as on a derived
  // one: a header, the row, a row that fails every case, the row again.
  auto plain = std::make_unique<TVynStringGrid>(nullptr);
  for (TVynStringGrid* grid : {static_cast<TVynStringGrid*>(g), plain.get()}) {
    grid->SetColCount(2);
    grid->SetRowCount(4);
    grid->SetFixedRows(1);
    for (const auto& c : cases) {
      // Rows 1 and 3 carry the case's row and row 2 holds "zz", so the expected list shows whether
      // ApplyFilter keeps order and judges each row on its own.
      for (Integer r : {1, 3}) {
        grid->SetCells(0, r, c.row[0]);
        grid->SetCells(1, r, c.row[1]);
      }
      grid->SetCells(0, 2, u"zz");
      grid->SetCells(1, 2, u"zz");
      SetConditions(grid, c.conds);
      const bool plainClass = grid == plain.get();
      // Read before ApplyFilter, while index 2 still names the "zz" row; after hiding, displayed
      // indices shift.
      const bool other = grid->MatchFilter(2);
      grid->ApplyFilter();
      std::vector<String> shown;
      for (Integer r = 1; r < grid->RowCount(); ++r) shown.push_back(grid->Cells(0, r));
      // Expected order is row 1, then "zz", then row 3. For example, the "and" case fails and "zz"
      // fails too, so nothing is shown.
      std::vector<String> expected;
      if (c.expected) expected.push_back(c.row[0]);
      if (other) expected.push_back(u"zz");
      if (c.expected) expected.push_back(c.row[0]);
      EXPECT_EQ(shown, expected) << c.name << (plainClass ? " (plain grid)" : " (derived grid)");
      // Removing every level must bring all four rows back, so the next case starts from the full
      // grid.
      grid->RemoveAllFilters();
      EXPECT_EQ(grid->RowCount(), 4) << c.name;
    }
  }
}

// A derived grid's own MatchFilter decides which rows a level hides.
TEST_F(FilterLevelsTest, ApplyFilterAsksADerivedGridsOwnMatchFilter) {
  struct TOddRowsGrid : TVynStringGrid {
    using TVynStringGrid::TVynStringGrid;
    // Keeps odd rows whatever the conditions say. The condition "r2" would keep only r2, so seeing
    // r1, r3 and r5 shows ApplyFilter called this override.
    bool MatchFilter(Integer ARow) override { return ARow % 2 == 1; }
  };
  TOddRowsGrid grid(nullptr);
  grid.SetColCount(1);
  grid.SetRowCount(6);
  grid.SetFixedRows(1);
  for (Integer r = 0; r < 6; ++r) grid.SetCells(0, r, u"r" + IntToStr(r));
  SetConditions(&grid, {{0, u"r2"}});
  grid.ApplyFilter();
  EXPECT_EQ(Shown(&grid), (std::vector<String>{u"r1", u"r3", u"r5"}));
}

// A virtual condition reads a cell covered by a merged area as the area's
// base cell shows it; a plain one reads the covered cell's own text. On the
// plain grid class and on a derived one alike.
TEST_F(FilterLevelsTest, AVirtualConditionReadsAMergedAreaAsItsBaseCellShowsIt) {
  const struct {
    const char* name;
    TFilterCells data;
    std::vector<String> shown;
  } cases[] = {
      {"virtual", TFilterCells::fcVirtual, {u"top", u"hidden under top"}},
      {"plain", TFilterCells::fcNormal, {u"top"}},
  };
  auto plain = std::make_unique<TVynStringGrid>(nullptr);
  for (TVynStringGrid* g : {static_cast<TVynStringGrid*>(makeGrid(1, 1)), plain.get()}) {
    for (const auto& c : cases) {
      // Size, fixed row and texts are set again on every pass, so each case starts from the same
      // unmerged grid whatever the previous case left.
      g->SetColCount(1);
      g->SetRowCount(4);
      g->SetFixedRows(1);
      Fill(g, {{u"Name"}, {u"top"}, {u"hidden under top"}, {u"other"}});
      // Per the expectations below, row 2 ends up covered by the merged area based at row 1. A
      // virtual "top" condition then matches it, and a plain one reads its own text and fails.
      g->MergeCells(0, 1, 1, 2);
      SetConditions(g, {{0, u"top", c.data}});
      g->ApplyFilter();
      std::vector<String> shown;
      for (Integer r = 1; r < g->RowCount(); ++r) shown.push_back(g->CellsRef(0, r));
      EXPECT_EQ(shown, c.shown) << c.name << (g == plain.get() ? " (plain grid)" : " (derived grid)");
      // The filter is removed and the cells split so the next case, or the next grid's run, does
      // not inherit the merge.
      g->RemoveAllFilters();
      g->SplitCells(0, 1);
    }
  }
}

TEST_F(FilterLevelsTest, TheCustomFilterEventHasTheLastWordEvenAfterAShortCircuit) {
  TFileProbeGrid* g = makeGrid(2, 1);
  g->SetCells(0, 0, u"a");
  // Col 0 "x" fails against "a" under foSHORT, so the conditions alone give false before the foOR
  // condition is reached.
  SetConditions(g, {{0, u"x"}, {0, u"a", TFilterCells::fcNormal, TFilterOperation::foOR}});
  std::vector<std::pair<Integer, bool>> seen;
  TFilterSpy spy;
  spy.CustomFilter = [&](Integer ARow, bool& Accept) {
    seen.push_back({ARow, Accept});
    Accept = true;
  };
  spy.Attach(g);
  EXPECT_TRUE(g->MatchFilter(0));
  // One call for row 0, arriving with Accept false. The handler's true is what MatchFilter
  // returns.
  EXPECT_EQ(seen, (std::vector<std::pair<Integer, bool>>{{0, false}}));
}

TEST_F(FilterLevelsTest, LevelsStackAndComeBackNewestFirstWithTheirProgress) {
  TFileProbeGrid* g = names();
  TFilterSpy spy;
  spy.Attach(g);
  // Cities starting with 台 keep every row but Carol's 高雄.
  SetConditions(g, {{1, u"台*"}});
  g->ApplyFilter();
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"bob", u"abby", u"Dave"}));
  // Five rows: 20, 40, 60, 80, 100, then the final figure once more.
  EXPECT_EQ(spy.Progress, (std::vector<Integer>{20, 40, 60, 80, 100, 100}));
  // The second level filters only what the first left, ignoring case, so of Alice, bob, abby and
  // Dave only Alice and abby start with a.
  SetConditions(g, {{0, u"a*", TFilterCells::fcNormal, TFilterOperation::foSHORT, false}});
  g->ApplyFilter();
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"abby"}));
  EXPECT_EQ(g->FilterLevel(), 2);
  // RemoveLastFilter returns false both here, with one level left, and below, with none.
  EXPECT_FALSE(g->RemoveLastFilter()) << "one level remains";
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"bob", u"abby", u"Dave"}));
  // Reapplying the still-set "a*" conditions stacks a second level again, so RemoveAllFilters has
  // two levels to undo.
  g->ApplyFilter();
  g->RemoveAllFilters();
  EXPECT_EQ(g->FilterLevel(), 0);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"bob", u"Carol", u"abby", u"Dave"}));
  // Row 3 is Carol's row again, with her city beside her, so hidden rows are put back at their
  // original places.
  EXPECT_EQ(g->Cells(1, 3), u"高雄") << "the rows come back in their places";
  EXPECT_FALSE(g->RemoveLastFilter()) << "nothing left";
}

TEST_F(FilterLevelsTest, FixedRowsAndFooterRowsAreNeverFiltered) {
  TFileProbeGrid* g = names();
  g->SetFixedFooters(1);  // Dave's row
  // Only Carol's city is 高雄. Dave's row survives as a footer and the header stays in row 0.
  SetConditions(g, {{1, u"高雄"}});
  g->ApplyFilter();
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Carol", u"Dave"}));
  EXPECT_EQ(g->Cells(0, 0), u"Name");
}

TEST_F(FilterLevelsTest, FilterRowHidesOneFailingRowWithoutALevel) {
  TFileProbeGrid* g = names();
  SetConditions(g, {{1, u"台*"}});
  // FilterRow hides a row only if it fails the conditions: Carol's row 3 fails 台*, while Alice's
  // row 1 passes and stays.
  g->FilterRow(3);
  g->FilterRow(1);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"bob", u"abby", u"Dave"}));
  EXPECT_EQ(g->FilterLevel(), 0);
}

TEST_F(FilterLevelsTest, FilterActiveAppliesAndPutsBackTheNewestLevelLoweringTheCount) {
  TFileProbeGrid* g = names();
  SetConditions(g, {{1, u"台北*"}});
  g->SetFilterActive(true);
  EXPECT_TRUE(g->FilterActive());
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"abby"}));
  // Setting the value it already has adds no level, so the count stays 1.
  g->SetFilterActive(true);  // no change, no second level
  EXPECT_EQ(g->FilterLevel(), 1);
  g->SetFilterActive(false);
  EXPECT_EQ(g->FilterLevel(), 0);
  EXPECT_EQ(Shown(g).size(), 5u);
  EXPECT_EQ(g->FixedRows(), 1);
}

// NarrowDown matches the typed text anywhere in the column, ignoring case: "a" drops only bob.
// When the new text extends the old one, a level is added; when it shortens by one character, a
// level is removed; any other change clears the levels and starts over.
TEST_F(FilterLevelsTest, NarrowDownAddsALevelPerCharacterAndStartsOverOnOtherChanges) {
  TFileProbeGrid* g = names();
  g->NarrowDown(u"a", 0);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"Carol", u"abby", u"Dave"}));
  g->NarrowDown(u"ab", 0);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"abby"}));
  g->NarrowDown(u"abb", 0);
  g->NarrowDown(u"ab", 0);
  EXPECT_EQ(g->FilterLevel(), 2) << "Backspace takes one level back";
  g->NarrowDown(u"a", 0);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"Carol", u"abby", u"Dave"}));
  EXPECT_EQ(g->FilterLevel(), 1) << "three levels added, two taken back";
  g->NarrowDown(u"", 0);
  EXPECT_EQ(Shown(g).size(), 5u);
  EXPECT_EQ(g->FilterLevel(), 0);
  // Anywhere in the row, Chinese included; a paste starts over.
  g->NarrowDown(u"台", -1);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"bob", u"abby", u"Dave"}));
  g->NarrowDown(u"台北", -1);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Alice", u"abby"}));
  // "BOB" does not extend "台北", so both earlier levels go and a single new level matches bob in
  // any case.
  g->NarrowDown(u"BOB", -1);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"bob"}));
  EXPECT_EQ(g->FilterLevel(), 1);
}

TEST_F(FilterLevelsTest, TypingOnPastEveryMatchKeepsTheHeaderRowFixed) {
  // A level that hides every normal row leaves the grid nothing but its
  // header, which the platform grid cannot keep fixed; typing on and back
  // must neither filter the header nor leave it a normal row.
  TFileProbeGrid* g = names();
  // Levels go 1, 2, 3, 4, then back to 3 and 2. "abx" and "abxy" hide every normal row, and the
  // header must stay fixed through them.
  for (const char16_t* typed : {u"a", u"ab", u"abx", u"abxy", u"abx", u"ab"}) g->NarrowDown(typed, 0);
  EXPECT_EQ(Shown(g), (std::vector<String>{u"abby"}));
  EXPECT_EQ(g->FixedRows(), 1);
  g->NarrowDown(u"", 0);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->Cells(0, 0), u"Name");
  EXPECT_EQ(Shown(g).size(), 5u);
}

TEST_F(FilterLevelsTest, TheFilterListChoiceSetsTheColumnsConditionAndFilters) {
  TFileProbeGrid* g = names();
  g->SetFilterDropDownAuto(true);
  TFilterSpy spy;
  spy.Attach(g);
  std::vector<std::string>& log = spy.Log;
  // FFilterCol marks the column whose list is open. The helper builds column 1's list, copies it
  // into the drop list and selects the entry's index, as a user's pick would.
  const auto choose = [&](const String& entry) {
    GridStateOf(*g).FFilterCol = 1;
    g->GetColumnFilterList(1);
    g->DropList()->Items()->Assign(g->FilterList());
    g->FilterDropDownSelect(g->DropList(), g->FilterList()->IndexOf(entry));
  };
  // The current row is put on Carol's row 4 to see it move once the filter hides rows.
  g->SetRow(4);
  choose(u"台中");
  EXPECT_EQ(Shown(g), (std::vector<String>{u"bob"}));
  EXPECT_EQ(g->Row(), 1) << "the first normal row";
  EXPECT_TRUE(g->FilterActive());
  // Selecting closes the list, which resets the open column to -1.
  EXPECT_EQ(GridStateOf(*g).FFilterCol, -1);
  choose(u"(All)");
  EXPECT_EQ(Shown(g).size(), 5u) << "the clear entry empties the condition";
  EXPECT_EQ(g->Filter()->ColumnFilter(1)->Condition(), u"");
  g->GetColumnFilterList(1);
  // The index of 台中 is looked up from the list rather than fixed, since its position depends on
  // how the list is built.
  const std::string taichung = std::to_string(g->FilterList()->IndexOf(u"台中"));
  EXPECT_EQ(log, (std::vector<std::string>{"1 " + taichung + " 台中 [台中]", "done", "1 0 (All) []", "done"}));

  // An index outside the list, or no open column, only closes the list.
  log.clear();
  GridStateOf(*g).FFilterCol = 1;
  // 99 is outside the list. The call also resets the open column, so the next call, with index 1,
  // finds no open column and fires nothing either.
  g->FilterDropDownSelect(g->DropList(), 99);
  g->FilterDropDownSelect(g->DropList(), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GridStateOf(*g).FFilterCol, -1);
}

TEST_F(FilterLevelsTest, AFriendlyNameCarriesItsOwnCondition) {
  TFileProbeGrid* g = names();
  TFilterSpy spy;
  // Each entry is "friendly name=condition"; the select event gets the name and the condition
  // separately.
  spy.ColumnFilter = {u"South=台南|高雄", u"Starts with a=a*"};
  spy.Attach(g);
  GridStateOf(*g).FFilterCol = 1;
  g->GetColumnFilterList(1);
  g->DropList()->Items()->Assign(g->FilterList());
  g->FilterDropDownSelect(g->DropList(), 0);
  EXPECT_EQ(spy.Log, (std::vector<std::string>{"1 0 South [台南|高雄]", "done"}));
  // The condition 台南|高雄 keeps either city, leaving Carol and Dave.
  EXPECT_EQ(Shown(g), (std::vector<String>{u"Carol", u"Dave"}));
}

TEST_F(FilterLevelsTest, TheFilterDropDownRowIsAlwaysAFixedRow) {
  TFileProbeGrid* g = names();
  g->SetFilterDropDownRow(1);
  // Row 1 is not fixed, so the drop-down row stays at 0. Only after a second fixed row does 1
  // take.
  EXPECT_EQ(g->FilterDropDownRow(), 0) << "row 1 is a normal row";
  g->SetFixedRows(2);
  g->SetFilterDropDownRow(1);
  EXPECT_EQ(g->FilterDropDownRow(), 1);
}

TEST_F(FilterLevelsTest, TheIncrementalSearchFindsTheFirstRowStartingWithTheText) {
  TFileProbeGrid* g = names();
  // The match ignores case and looks at the start of the text: "AB" finds abby on row 4, and "B"
  // finds bob on row 2.
  EXPECT_EQ(g->Search(u"AB"), 4);
  EXPECT_EQ(g->Search(u"B"), 2);
  EXPECT_EQ(g->Search(u"ZZ"), -1);
  g->SortSettings()->SetShow(true);
  g->SortSettings()->SetColumn(1);
  // With a shown sort on column 1, the search reads the city column, so 台北 finds row 1 rather than
  // row 4's 台北市.
  EXPECT_EQ(g->Search(u"台北"), 1);
  g->SortSettings()->SetColumn(-1);
  EXPECT_EQ(g->Search(u"A"), -1) << "no sort column";
  TFileProbeGrid* empty = makeGrid(2, 1);
  EXPECT_EQ(empty->Search(u"A"), -1);
}

}  // namespace
