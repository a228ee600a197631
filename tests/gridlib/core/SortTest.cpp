// Sorting: the cell comparison by style under two locales, sorts by a column
// and by indexes with the rows' records and heights travelling along, the
// areas that never move, the way back to the unsorted order, handlers that
// raise in the middle, the counters, group sorts and the saved sort state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

class SortTest : public CoreFixture {
 protected:
  // One fixed row and column, then the rows given (columns 1..n).
  TProbeVynGrid* table(std::initializer_list<std::vector<const char16_t*>> rows) {
    // Rows must not be empty, and each row must hold as many texts as the first: the column count
    // comes from the first row only, and every row is indexed up to it. For example {{u"3", u"c"}}
    // gives three columns, 0 to 2.
    const Integer cols = static_cast<Integer>(rows.begin()->size()) + 1;
    // One extra column and one extra row hold the fixed column 0 and the fixed row 0, so the given
    // texts start at cell (1, 1).
    TProbeVynGrid* g = makeGrid(cols, static_cast<Integer>(rows.size()) + 1);
    Integer r = 1;
    for (const auto& row : rows) {
      // Column 0 holds each row's starting number, 1 to n. After a sort, Col(g, 0) shows where
      // each row came from, as long as column 0 travels with its row.
      g->SetCellsDirect(0, r, IntToStr(r));
      // Cell c takes the row's element c - 1. A row {u"3", u"c"} fills column 1 with "3" and
      // column 2 with "c".
      for (Integer c = 1; c < cols; ++c) g->SetCellsDirect(c, r, row[static_cast<std::size_t>(c - 1)]);
      ++r;
    }
    return g;
  }
  // Column c of rows 1.. (or From..To) joined by spaces.
  static std::string Col(TProbeVynGrid* g, Integer c, Integer From = 1, Integer To = -1) {
    // The default To of -1 means the last row, RowCount() - 1, read at call time. A grid of 5 rows
    // reads rows 1 to 4, and after SetRowCount or a collapsed group it reads only up to the new
    // last row.
    if (To < 0) To = g->RowCount() - 1;
    std::string s;
    // A space goes before every cell but the first, so "a" and "b" give "a b". An empty cell still
    // adds its space, so a blank shows as a doubled space.
    for (Integer r = From; r <= To; ++r) s += (r > From ? " " : "") + Text(g->GetCellsDirect(c, r));
    return s;
  }
  // Looks at three rows past RowCount in every column, hidden ones included through AllColCount. A
  // sort that leaves a text or an object beyond the last row fails the check.
  static bool SpareRowsEmpty(TProbeVynGrid* g) {
    for (Integer r = g->RowCount(); r < g->RowCount() + 3; ++r)
      for (Integer c = 0; c < g->AllColCount(); ++c)
        if (!g->GetCellsDirect(c, r).empty() || g->GetObjectsDirect(c, r)) return false;
    return true;
  }
};

// Writes into the process-wide FormatSettings that number and date parsing read. Every caller in
// this file holds a TLocaleGuard taken before the call. The time separator is ':' in both locales.
void SetSeparators(Char Decimal, Char Thousand, Char Date, const char16_t* ShortDate) {
  TFormatSettings& fs = FormatSettings();
  fs.DecimalSeparator = Decimal;
  fs.ThousandSeparator = Thousand;
  fs.DateSeparator = Date;
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = ShortDate;
}
// Month first with '/' dates and a '.' decimal point. Under this setting "12/05/2020" is the 5th
// of December.
void UsLocale() { SetSeparators(u'.', u',', u'/', u"M/d/yyyy"); }
// Day first with '.' dates and a ',' decimal. Here "12.05.2020" is a date and "10,5" is a number,
// so the detection has to tell the point and the comma apart by locale.
void GermanLocale() { SetSeparators(u',', u'.', u'.', u"d.M.yyyy"); }

// One comparison of T1 in row 1 against T2 in row 2 of a one-column table. By default blanks are
// not ignored and go first, the compare is ascending, and no prefix or suffix is stripped.
struct CompareCase {
  void (*Locale)();
  const char16_t* T1;
  const char16_t* T2;
  TSortStyle Style;  // ssAutomatic: detected
  // The sign CompareCells must return: -1, 0 or 1.
  int Expected;
  const char* Why;
  bool IgnoreBlanks = false;
  TSortBlankPosition BlankPos = TSortBlankPosition::blFirst;
  bool Descending = false;
  const char16_t* Prefix = u"";
  const char16_t* Suffix = u"";
};

TEST_F(SortTest, CellsCompareByTheirDetectedOrGivenStyleUnderEachLocale) {
  using S = TSortStyle;
  using B = TSortBlankPosition;
  // Several cases show that the detected style changes the answer. "12/05/2020" against "3/4/2020"
  // would give -1 as text, because '1' comes before '3'. Read as US dates, it is December against
  // March, so the result is 1. Likewise "10:30" against "9:15" as times gives 1, where text would
  // give -1.
  const CompareCase cases[] = {
      {UsLocale, u"10", u"9", S::ssAutomatic, 1, "integers as numbers"},
      {UsLocale, u"10.5", u"9.25", S::ssAutomatic, 1, "decimals as numbers"},
      {UsLocale, u"1e3", u"200", S::ssAutomatic, 1, "scientific as numbers"},
      {UsLocale, u"abc", u"abd", S::ssAutomatic, -1, "text"},
      {UsLocale, u"12/05/2020", u"3/4/2020", S::ssAutomatic, 1, "dates (text would say -1)"},
      {UsLocale, u"2020/05/12", u"999/1/1", S::ssAutomatic, -1, "separator at 5: text"},
      {UsLocale, u"12/05/2020 10:00", u"12/05/2020 9:00", S::ssAutomatic, 1, "date-times"},
      {UsLocale, u"10:30", u"9:15", S::ssAutomatic, 1, "times (text would say -1)"},
      {UsLocale, u"10:30", u"abc", S::ssAutomatic, -1, "no time separator in the other: text"},
      {UsLocale, u"\u0661\u0662/05/2020", u"3/4/2020", S::ssAutomatic, -1,
       "Arabic-Indic digits around the separator: a date (their date fails, 0)"},
      {UsLocale, u"1,234.50", u"999", S::ssFinancial, 1, "thousand separators removed"},
      {UsLocale, u"x", u"y", S::ssNumeric, 0, "two non-numbers are equal"},
      {UsLocale, u"", u"5", S::ssNumeric, -1, "an empty cell counts 0"},
      {UsLocale, u"abc", u"-1", S::ssNumeric, 1, "a non-number counts 0 against a number"},
      {UsLocale, u"$10 kg", u"$9 kg", S::ssNumeric, 1, "prefix and suffix removed", false, B::blFirst, false, u"$",
       u" kg"},
      {UsLocale, u"ABC", u"abc", S::ssAlphaNoCase, -1, "case tie broken by code units"},
      {UsLocale, u"abc", u"ABD", S::ssAlphaNoCase, -1, "case ignored first"},
      {UsLocale, u"B", u"a", S::ssAlphabetic, -1, "code units"},
      {UsLocale, u"a", u"B", S::ssAnsiAlphaCase, -1, "locale-aware"},
      {UsLocale, u"b", u"A", S::ssAnsiAlphaNoCase, 1, "locale-aware without case"},
      {UsLocale, u"<b>b</b>", u"a", S::ssHTML, 1, "markup removed"},
      {UsLocale, u"10", u"9", S::ssAlphaNumeric, 1, "both numbers"},
      {UsLocale, u"10", u"9x", S::ssAlphaNumeric, -1, "not both numbers: text"},
      {UsLocale, u"B", u"a", S::ssAlphaNumericNoCase, 1, "text without case"},
      {UsLocale, u"", u"-5", S::ssNumeric, -1, "blank first ascending", true},
      {UsLocale, u"", u"5", S::ssNumeric, 1, "blank last ascending", true, B::blLast},
      {UsLocale, u"", u"5", S::ssNumeric, -1, "blank last descending", true, B::blLast, true},
      {UsLocale, u"5", u"", S::ssNumeric, -1, "blank last, second cell", true, B::blLast},
      {UsLocale, u"12/05/2020", u"3/4/2020", S::ssShortDateEU, 1, "day first"},
      {UsLocale, u"12/05/2020", u"3/4/2020", S::ssShortDateUS, 1, "month first"},
      {UsLocale, u"5/12/2020", u"4/3/2020", S::ssShortDateEU, 1, "day first: December after March"},
      {UsLocale, u"not a date", u"1/1/1900", S::ssDate, -1, "a failed date counts 0"},
      {GermanLocale, u"10,5", u"9,25", S::ssAutomatic, 1, "decimal comma"},
      {GermanLocale, u"12.05.2020", u"3.4.2020", S::ssAutomatic, 1, "dates day first"},
      {GermanLocale, u"1.234,50", u"999", S::ssFinancial, 1, "thousand points"},
      {GermanLocale, u"10:30", u"9:15", S::ssAutomatic, 1, "times"},
  };
  // Each case builds a fresh grid, so no setting or handler carries over from the previous case.
  for (const CompareCase& c : cases) {
    // A failing EXPECT then reports the case's Why text, since the table holds no names.
    SCOPED_TRACE(c.Why);
    // The guard is made before c.Locale() runs, so it is in place before FormatSettings changes
    // for a German case.
    TLocaleGuard locale;
    c.Locale();
    // A single column of two rows: T1 at (1, 1) and T2 at (1, 2).
    TProbeVynGrid* g = table({{c.T1}, {c.T2}});
    g->SortSettings()->SetIgnoreBlanks(c.IgnoreBlanks);
    g->SortSettings()->SetBlankPos(c.BlankPos);
    // Under ssAutomatic the handler leaves the style the grid chose, otherwise it forces the
    // case's style. Prefix and suffix are set on every call and are empty unless the case gives
    // them.
    auto h = Handle(g->OnGetFormat, [&](TObject*, Integer, TSortStyle& s, String& p, String& x) {
      if (c.Style != TSortStyle::ssAutomatic) s = c.Style;
      p = c.Prefix;
      x = c.Suffix;
    });
    // The last argument is the direction. In the cases it only changes where blanks land: ""
    // against "5" with blanks last gives 1 ascending and -1 descending.
    EXPECT_EQ(g->CompareCells(1, 1, 2, c.Descending), c.Expected);
  }
}

TEST_F(SortTest, ChineseNamesImagesAndCheckBoxesCompareByTheirOwnRules) {
  // Row 3 is empty, and rows 1 and 2 later receive the check boxes.
  TProbeVynGrid* g = table({{u"\u674e"}, {u"\u5f35"}, {u""}});
  // Cleared before binding, so the locale-aware style below is the only format handler.
  g->OnGetFormat = {};
  auto h = Handle(g->OnGetFormat,
                  [](TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssAnsiAlphaCase; });
  // The expected sign comes from AnsiCompareStr itself, so the test holds under whatever collation
  // the platform applies to these two characters.
  EXPECT_EQ(g->CompareCells(1, 1, 2, false), AnsiCompareStr(u"\u674e", u"\u5f35") > 0 ? 1 : -1);
  // Check boxes are found whatever the style says automatically.
  g->OnGetFormat = {};
  g->AddCheckBox(1, 1, true, false);
  g->AddCheckBox(1, 2, false, false);
  // A checked box (row 1) compares above an unchecked one (row 2). Swapping the rows flips the
  // sign.
  EXPECT_EQ(g->CompareCells(1, 1, 2, false), 1);
  EXPECT_EQ(g->CompareCells(1, 2, 1, false), -1);
}

TEST_F(SortTest, AWholeSortOfCheckBoxesPutsTheUncheckedFirst) {
  // Through a whole sort, where the comparisons read what the sort keeps of
  // each cell rather than the grid.
  TProbeVynGrid* g = table({{u""}, {u""}, {u""}, {u""}});
  // Checked and unchecked boxes alternate, so a correct sort must move rows in both directions.
  const bool states[] = {true, false, true, false};
  for (Integer r = 1; r <= 4; ++r) g->AddCheckBox(1, r, states[r - 1], false);
  // Every cell's text is empty, so only the check box state can order the rows.
  g->Sort(1, TSortDirection::sdAscending);
  std::vector<bool> sorted;
  for (Integer r = 1; r <= 4; ++r) {
    bool c = false;
    g->GetCheckBoxState(1, r, c);
    sorted.push_back(c);
  }
  // Both unchecked boxes must come before both checked ones. Rows that tie keep no particular
  // order, but their states are equal, so the vector is fixed.
  EXPECT_EQ(sorted, (std::vector<bool>{false, false, true, true}));
}

TEST_F(SortTest, CustomAndRawHandlersDecideWithDisplayOrStoredTexts) {
  TProbeVynGrid* g = table({{u"a"}, {u"b"}});
  // Display texts wrap the stored one, so a compare that saw "<a>" can be told apart from one that
  // saw "a".
  auto d = Handle(g->OnGetDisplText, [](TObject*, Integer, Integer, String& v) { v = u"<" + v + u">"; });
  std::vector<std::string> seen;
  // ssCustom sends every comparison of this column to OnCustomCompare.
  auto f = Handle(g->OnGetFormat, [](TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssCustom; });
  // Records the two texts each call receives and always answers 1, so the return value shows the
  // handler's answer came through.
  auto c = Handle(g->OnCustomCompare, [&](TObject*, const String& a, const String& b, Integer& res) {
    seen.push_back(Text(a) + Text(b));
    res = 1;
  });
  // By default the handler receives the display texts, hence "<a><b>".
  EXPECT_EQ(g->CompareCells(1, 1, 2, false), 1);
  // With SortOnVirtualCells off the stored texts are compared, so the second call records "ab".
  g->SortSettings()->SetSortOnVirtualCells(false);
  EXPECT_EQ(g->CompareCells(1, 1, 2, false), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"<a><b>", "ab"}));
  g->OnCustomCompare = {};
  // Under ssCustom with no compare handler, the comparison answers 0, equal.
  EXPECT_EQ(g->CompareCells(1, 1, 2, false), 0);

  // Rebinding the format handler switches the column to ssRaw, which hands the column and row
  // numbers to OnRawCompare instead of texts.
  auto r = Handle(g->OnGetFormat, [](TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssRaw; });
  auto raw = Handle(g->OnRawCompare, [](TObject*, Integer col, Integer r1, Integer r2, Integer& res) {
    // Only the exact arguments (1, 2, 1) give -1. Any other order of rows or column gives 5, so a
    // -1 proves the arguments are passed unchanged.
    res = col == 1 && r1 == 2 && r2 == 1 ? -1 : 5;
  });
  EXPECT_EQ(g->CompareCells(1, 2, 1, false), -1);
}

TEST_F(SortTest, ASortMovesWholeRowsBetweenTheFixedAreasWithRecordsAndHeights) {
  // Five rows; the last one, "F f", becomes a footer on the next line and must stay at row 5
  // through every sort.
  TProbeVynGrid* g = table({{u"3", u"c"}, {u"1", u"a"}, {u"2", u"b"}, {u"1", u"z"}, {u"F", u"f"}});
  g->SetFixedFooters(1);
  // Row 2 holds "1 a", so the height of 40 and the red record both belong to that row.
  g->SetRowHeights(2, 40);
  g->SetCellBrushColor(2, 2, clRed);  // a record on the row "1 a"
  g->Sort(1, TSortDirection::sdAscending);
  // The footer "F" stays last even though it would sort among the others.
  EXPECT_EQ(Col(g, 1), "1 1 2 3 F");
  // Rows 2 and 4 both hold "1". Because their next column holds "a" and "z", "a" comes first.
  EXPECT_EQ(Col(g, 2), "a z b c f");  // ties broken by the next column
  // Column 0 now lists the starting rows in their new order: row 2 ("1 a") first, then row 4, row
  // 3 and row 1, with footer row 5 unmoved.
  EXPECT_EQ(Col(g, 0), "2 4 3 1 5");  // column 0 travels without NormalCellsOnly
  // The height moved to row 1 with "1 a", and row 2 fell back to the default height.
  EXPECT_EQ(g->RowHeights(1), 40);
  EXPECT_EQ(g->RowHeights(2), g->DefaultRowHeight());
  EXPECT_EQ(g->GetCellBrushColor(2, 1), clRed);
  EXPECT_EQ(g->GetCellBrushColor(2, 2), clNone);
  // The fixed header row 0 is never written by the sort.
  EXPECT_EQ(g->GetCellsDirect(1, 0), u"");
  EXPECT_TRUE(SpareRowsEmpty(g));

  g->Sort(1, TSortDirection::sdDescending);
  // Ties are broken in the same direction as the sort, so "z" now comes before "a" among the "1"
  // rows.
  EXPECT_EQ(Col(g, 1), "3 2 1 1 F");
  EXPECT_EQ(Col(g, 2), "c b z a f");

  // QUnSort restores the order recorded before the sorts, heights and records included, so row 2
  // is "1 a" again with its 40 and its red brush.
  g->QUnSort();
  EXPECT_EQ(Col(g, 1), "3 1 2 1 F");
  EXPECT_EQ(Col(g, 0), "1 2 3 4 5");
  EXPECT_EQ(g->RowHeights(2), 40);
  EXPECT_EQ(g->GetCellBrushColor(2, 2), clRed);
  // An update count back at 0 shows that every begin-update inside the sorts was matched by an
  // end.
  EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(SortTest, NormalCellsOnlyKeepsColumnZeroAndHiddenColumnsTravel) {
  TProbeVynGrid* g = table({{u"b", u"2"}, {u"c", u"3"}, {u"a", u"1"}});
  // Column 0 becomes a fixed column, which NormalCellsOnly keeps in place.
  g->SetFixedCols(1);
  g->SortSettings()->SetNormalCellsOnly(true);
  // Column 2 is hidden, but its cells still travel with their rows: "1", "2", "3" stay beside "a",
  // "b", "c".
  g->HideColumn(2);
  g->Sort(1, TSortDirection::sdAscending);
  // Column 0 stays "1 2 3" because NormalCellsOnly leaves the fixed column in place, not because
  // the rows kept their places.
  EXPECT_EQ(Col(g, 0), "1 2 3");
  EXPECT_EQ(Col(g, 1), "a b c");
  EXPECT_EQ(Col(g, 2), "1 2 3");
  // ColCount counts only the visible columns, while NumHiddenColumns still reports the one hidden.
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->NumHiddenColumns(), 1);
}

TEST_F(SortTest, IndexedSortsMixDirectionsAndFullDecidesWhetherLaterIndexesCount) {
  // Each letter in column 1 appears with both 1 and 2 in column 2, so the second index decides
  // between them.
  TProbeVynGrid* g = table({{u"b", u"1", u"x"}, {u"a", u"1", u"y"}, {u"b", u"2", u"z"}, {u"a", u"2", u"w"}});
  // Column 1 ascending, then column 2 descending. Among the "a" rows, "a 2 w" comes before "a 1
  // y", which gives "w y z x" in column 3.
  g->SortIndexes()->AddIndex(1, true);
  g->SortIndexes()->AddIndex(2, false);
  g->QSortIndexed();
  EXPECT_EQ(Col(g, 1), "a a b b");
  EXPECT_EQ(Col(g, 2), "2 1 2 1");
  EXPECT_EQ(Col(g, 3), "w y z x");

  // An ignored column compares equal, so the next index decides alone.
  g->IgnoreColumns()->Add(1);
  // With column 1 ignored, only column 2 descending counts: every "2" row comes before every "1"
  // row, whatever its letter.
  g->QSortIndexed();
  EXPECT_EQ(Col(g, 2), "2 2 1 1");
  g->IgnoreColumns()->Clear();

  // Without Full only the first index counts: the second may come out in
  // any order.
  g->SortSettings()->SetFull(false);
  // Unsorting first makes the next sort start from the mixed order rather than one already sorted.
  g->QUnSort();
  g->QSortIndexed();
  // Only column 1 is checked, since without Full the order of column 2 within each letter is not
  // fixed.
  EXPECT_EQ(Col(g, 1), "a a b b");

  g->SortIndexes()->Clear();
  // Column 3 of rows 1 to 4 is saved to show that the raising call moves nothing.
  const std::string before = Col(g, 3);
  g->SetRowCount(g->RowCount() + 1);  // a stale cross-reference is rebuilt first
  // With no indexes, QSortIndexed raises EVynGridError.
  EXPECT_THROW(g->QSortIndexed(), EVynGridError);
  EXPECT_EQ(Col(g, 3, 1, 4), before);
  // Even after the raise, the update count is balanced.
  EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(SortTest, ComparesAndSwapsCountTheLoopsSteps) {
  // Rows 3 1 2: pivot 1; 1 vs 3, 2 vs 1, 1 vs 1, 3 vs 1 and a swap; then
  // rows 3 2 with pivot 3: 3 vs 3, 2 vs 3, 3 vs 2 and a swap.
  TProbeVynGrid* g = table({{u"3"}, {u"1"}, {u"2"}});
  // Both counters are zeroed so the numbers below count only this one sort.
  GridStateOf(*g).Compares = 0;
  GridStateOf(*g).Swaps = 0;
  g->Sort(1, TSortDirection::sdAscending);
  EXPECT_EQ(Col(g, 1), "1 2 3");
  // 4 compares in the first pass plus 3 in the second, as traced above.
  EXPECT_EQ(GridStateOf(*g).Compares, 7);
  // One swap per pass.
  EXPECT_EQ(GridStateOf(*g).Swaps, 2);
}

TEST_F(SortTest, AHandlerRaisingInTheMiddleLeavesTheGridWhole) {
  // Each letter in column 1 has its number in hidden column 2, so a row split in the middle of an
  // exchange would show up as a mismatched pair.
  TProbeVynGrid* g = table({{u"d", u"4"}, {u"b", u"2"}, {u"c", u"3"}, {u"a", u"1"}});
  g->HideColumn(2);
  // The red record sits on the row holding "b".
  g->SetCellBrushColor(1, 2, clRed);
  Integer calls = 0;
  auto f = Handle(g->OnGetFormat, [](TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssCustom; });
  auto c = Handle(g->OnCustomCompare, [&](TObject*, const String& a, const String& b, Integer& res) {
    // The fourth comparison raises, part of the way through the sort. The earlier three answer
    // normally.
    if (++calls == 4) throw Exception(u"stop");
    // Orders by String's own comparison: -1, 0 or 1.
    res = a < b ? -1 : (a == b ? 0 : 1);
  });
  // Remembered to check that the scroll position comes back after the raise.
  const Integer top = g->TopRow();
  EXPECT_THROW(g->Sort(1, TSortDirection::sdAscending), Exception);
  // RowCount still counts the four rows plus the fixed row.
  EXPECT_EQ(g->RowCount(), 5);
  // ColCount is 2 because hidden column 2 is not counted, which shows the hide survived.
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->UpdateCount(), 0);
  EXPECT_EQ(g->TopRow(), top);
  EXPECT_TRUE(SpareRowsEmpty(g));
  // Every row is still there with its hidden cell and its record.
  std::vector<std::string> rows;
  // Each row is paired as column 1's text plus hidden column 2's, for example "b2".
  for (Integer r = 1; r < 5; ++r) {
    rows.push_back(Text(g->GetCellsDirect(1, r)) + Text(g->GetCellsDirect(2, r)));
    if (g->GetCellsDirect(1, r) == u"b") {
      // The record must have travelled with "b", wherever the interrupted sort left that row.
      EXPECT_EQ(g->GetCellBrushColor(1, r), clRed);
    }
  }
  // The order after the raise is not fixed, so only the set of pairs is compared.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"a1", "b2", "c3", "d4"}));
  g->OnCustomCompare = {};
  // Even after an interrupted sort, QUnSort returns to the order first built by table().
  g->QUnSort();
  EXPECT_EQ(Col(g, 1), "d b c a");
}

TEST_F(SortTest, TheCurrentRowFollowsItsContentOnlyWithMoveRowOnSort) {
  // Runs once with MoveRowOnSort off and once with it on.
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow);
    TProbeVynGrid* g = table({{u"c"}, {u"a"}, {u"b"}});
    g->Navigation()->SetMoveRowOnSort(follow);
    // The current row starts on "c", which the sort moves to row 3.
    g->SetRow(1);
    std::vector<std::pair<Integer, Integer>> changes;
    // Records every old and new current row the grid reports during the sort.
    auto h = Handle(g->OnRowUpdate, [&](TObject*, Integer o, Integer n) { changes.emplace_back(o, n); });
    g->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Col(g, 1), "a b c");
    // With follow on, the current row goes with "c" to row 3. With follow off it stays on row 1,
    // which now holds "a".
    EXPECT_EQ(g->Row(), follow ? 3 : 1);
    if (!follow) {
      // Without follow, exactly one report is expected, from row 1 to row 1.
      EXPECT_EQ(changes, (std::vector<std::pair<Integer, Integer>>{{1, 1}}));
    }
  }
}

TEST_F(SortTest, ModifiedAndSelectedRowFlagsTravelWhenAsked) {
  TProbeVynGrid* g = table({{u"b"}, {u"a"}});
  // Modified flags are kept only while ShowModified is enabled.
  g->ShowModified()->SetEnabled(true);
  // Disjunct row selection gives each row its own selection flag, which can then travel.
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->Navigation()->SetMoveRowOnSort(true);
  // Row 1 holds "b", which the sort moves to row 2, and both of its flags must move with it.
  g->SetRowModified(1, true);
  g->SetRowSelect(1, true);
  g->Sort(1, TSortDirection::sdAscending);
  EXPECT_TRUE(g->GetRowModified(2));
  EXPECT_FALSE(g->GetRowModified(1));
  EXPECT_TRUE(g->GetRowSelect(2));
  EXPECT_FALSE(g->GetRowSelect(1));
}

TEST_F(SortTest, SingleColumnSwapsTheStoredTextsNotTheDisplayedOnes) {
  TProbeVynGrid* g = table({{u"b", u"1"}, {u"a", u"2"}});
  // SingleColumn exchanges only the sort column's texts and leaves the other columns where they
  // stand.
  g->SortSettings()->SetSingleColumn(true);
  // Adds brackets around column 1's display text. The order is the same with or without them, so
  // the test checks only that the stored texts are the ones moved.
  auto d = Handle(g->OnGetDisplText, [](TObject*, Integer c, Integer, String& v) {
    if (c == 1) v = u"[" + v + u"]";
  });
  g->Sort(1, TSortDirection::sdAscending);
  // The stored texts are swapped, not "[a]" and "[b]".
  EXPECT_EQ(Col(g, 1), "a b");
  // Column 2 keeps its original "1 2", showing that only column 1 moved.
  EXPECT_EQ(Col(g, 2), "1 2");
}

TEST_F(SortTest, QUnSortAfterRowsCameOrWentMovesNothing) {
  TProbeVynGrid* g = table({{u"b"}, {u"a"}, {u"c"}});
  // The sort records the starting order "b a c" and leaves "c b a".
  g->Sort(1, TSortDirection::sdDescending);
  // A row added after the sort no longer fits the record, so QUnSort changes nothing.
  g->SetRowCount(5);
  g->SetCellsDirect(1, 4, u"d");
  g->QUnSort();
  EXPECT_EQ(Col(g, 1), "c b a d");
  // The record is the current order now.
  g->Sort(1, TSortDirection::sdAscending);
  // After an ascending sort gives "a b c d", QUnSort brings back "c b a d", the order at the time
  // that sort began.
  g->QUnSort();
  EXPECT_EQ(Col(g, 1), "c b a d");
}

TEST_F(SortTest, NothingHappensWithoutAColumnOrRows) {
  TProbeVynGrid* g = table({{u"b"}, {u"a"}});
  // Zeroed so that a single comparison in any of the calls below would show up.
  GridStateOf(*g).Compares = 0;
  // No sort column has been set yet, so QSort does nothing.
  g->QSort();
  // A column of -1 is ignored and the rows stay "b a".
  g->SortByColumn(-1);
  EXPECT_EQ(Col(g, 1), "b a");
  // Only the fixed row remains, so there are no rows to sort.
  g->SetRowCount(1);
  g->SortByColumn(1);
  // Sorting with no rows does not record column 1 as the sort column.
  EXPECT_EQ(g->SortSettings()->Column(), -1);
  EXPECT_EQ(GridStateOf(*g).Compares, 0);
}

TEST_F(SortTest, AnAdversarialColumnSortsWithoutDeepRecursion) {
  // Organ-pipe and equal-key columns drive a middle-pivot quicksort to its
  // worst partitions.
  const Integer n = 20000;
  TProbeVynGrid* g = makeGrid(2, n + 1);
  // Rows 1 to 10000 hold their own numbers and rows 10001 to 20000 hold 9999 down to 0. The column
  // rises and then falls, and every value below 10000 appears twice.
  for (Integer r = 1; r <= n; ++r) g->SetCellsDirect(1, r, IntToStr(r <= n / 2 ? r : n - r));
  g->Sort(1, TSortDirection::sdAscending);
  // ASSERT stops at the first out-of-order pair, rather than reporting up to 19999 failures. The
  // values are compared as integers through StrToInt.
  for (Integer r = 2; r <= n; ++r) ASSERT_LE(StrToInt(g->GetCellsDirect(1, r - 1)), StrToInt(g->GetCellsDirect(1, r)));
}

TEST_F(SortTest, GroupSortsLeaveNodesOtherLevelsAndCollapsedGroupsInPlace) {
  // Going by the data, the groups are N1 with three rows, N2 with two, and N3 with two.
  TProbeVynGrid* g = table({{u"N1"}, {u"c"}, {u"a"}, {u"b"}, {u"N2"}, {u"z"}, {u"y"}, {u"N3"}, {u"q"}, {u"p"}});
  // Going by the expected result, the arguments are the node's row and the number of rows the
  // group spans, node included: 4 covers rows 1 to 4.
  g->AddNode(1, 4);
  g->AddNode(5, 3);
  g->AddNode(8, 3);
  // Collapsing N3 hides q and p, so QSortGroup leaves them as they are.
  g->ContractNode(8);
  // QSortGroup reads the sort column from the settings, so it is set first.
  g->SortSettings()->SetColumn(1);
  g->QSortGroup();
  // Each group's rows are sorted below their node, which stays in place. Col stops at N3 because
  // the collapsed rows no longer count in RowCount.
  EXPECT_EQ(Col(g, 1), "N1 a b c N2 y z N3");
  g->ExpandNode(8);
  // Once expanded, q and p come back in their original order, since they were not sorted.
  EXPECT_EQ(Col(g, 1), "N1 a b c N2 y z N3 q p");
}

TEST_F(SortTest, TheSavedSortStateSortsWhenLoaded) {
  TProbeVynGrid* g = table({{u"b", u"1"}, {u"a", u"2"}, {u"c", u"0"}});
  // Loading the string sorts at once; the test expects column 1 in descending order.
  g->SortSettings()->LoadFromString(u"d1");
  EXPECT_EQ(Col(g, 1), "c b a");
  // The test expects this string to sort by indexes, with column 2 ascending.
  g->SortSettings()->LoadFromString(u"i;u2");
  EXPECT_EQ(Col(g, 2), "0 1 2");
  g->SortIndexes()->Clear();
  // A string with the index marker but no index must not raise after the indexes are cleared.
  EXPECT_NO_THROW(g->SortSettings()->LoadFromString(u"i;"));
  // It also leaves the previous order as it was.
  EXPECT_EQ(Col(g, 2), "0 1 2");
}

// Grids derived to show other texts than they store: the sort must compare
// what they show, so it cannot keep references to the stored texts.
class TReversedDisplayGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;

 protected:
  void GetDisplText(Integer ACol, Integer ARow, String& Value) override {
    // The base class fills Value first, so the reversal applies to whatever the grid would
    // otherwise show.
    TVynStringGrid::GetDisplText(ACol, ARow, Value);
    std::reverse(Value.begin(), Value.end());
  }
};
class TMarkupFormatGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;

 protected:
  // Every column is compared as markup, whatever its text.
  void GetFormat(Integer, TSortStyle& AStyle, String&, String&) override { AStyle = TSortStyle::ssHTML; }
};
class TPlainDerivedGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
};

TEST_F(SortTest, ADerivedGridSortsByTheTextsItsDisplayVirtualsShow) {
  // Stored "xa yc zb" shows "ax cy bz" reversed; the markup rows read "a"
  // to "h" without their tags.
  const std::vector<const char16_t*> plain = {u"zb", u"xa", u"yc"};
  // Rows whose tags sort differently from their letters. Only with the tags removed does the order
  // run "a" to "h".
  const std::vector<const char16_t*> markup = {u"<b>h</b>", u"<i>c</i>", u"<u>f</u>", u"a",
                                               u"<b>g</b>", u"<i>b</i>", u"e",        u"<u>d</u>"};
  const struct {
    const char* name;
    std::function<TVynStringGrid*(TComponent*)> make;
    // A reference to plain or markup. Both live until the end of the test, beyond the array.
    const std::vector<const char16_t*>& stored;
    const char* sorted;
  } cases[] = {
      {"display_text_overridden", [](TComponent* o) { return new TReversedDisplayGrid(o); }, plain, "xa zb yc"},
      {"format_overridden_to_markup", [](TComponent* o) { return new TMarkupFormatGrid(o); }, markup,
       "a <i>b</i> <i>c</i> <u>d</u> e <u>f</u> <b>g</b> <b>h</b>"},
      {"nothing_overridden", [](TComponent* o) { return new TPlainDerivedGrid(o); }, plain, "xa yc zb"},
      {"the_grid_itself", [](TComponent* o) { return new TVynStringGrid(o); }, plain, "xa yc zb"},
  };
  for (const auto& c : cases) {
    // Each case gets its own form as owner and parent of its grid.
    TForm* f = newForm(200, 200);
    TVynStringGrid* made = c.make(f);
    made->SetParent(f);
    // Cells are written and read through the base TStringGrid, while the sort runs on the derived
    // class.
    TStringGrid* g = made;
    const auto rows = static_cast<Integer>(c.stored.size());
    g->SetColCount(2);
    g->SetRowCount(rows + 1);
    // The column holds only the stored texts. Any change in order comes from the overridden
    // virtuals.
    for (Integer r = 1; r <= rows; ++r) g->SetCells(1, r, c.stored[static_cast<std::size_t>(r - 1)]);
    made->Sort(1, TSortDirection::sdAscending);
    std::string col;
    for (Integer r = 1; r <= rows; ++r) col += (r > 1 ? " " : "") + Text(g->Cells(1, r));
    EXPECT_EQ(col, c.sorted) << c.name;
  }
}

// Derived grids that override other virtuals than the sort's, or one of
// the sort's, each telling from inside the sort whether it compares the
// keys parsed once.
template <class Base>
class TKeysWatch : public Base {
 public:
  using Base::Base;
  using TVynStringGrid::SortKeepsKeys;
};
class TOwnColourGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  // Painting is overridden but nothing the sort reads, and the test expects the keys to be kept.
  void GetCellColor(Integer, Integer, TGridDrawState, TBrush* ABrush, TFont*) override { ABrush->SetColor(clRed); }
};
class TOwnSwapGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  Integer Moves = 0;
  // Counts and forwards each swap. Overriding it is expected to stop the sort from keeping its
  // keys.
  void SortSwapRows(Integer ARow1, Integer ARow2) override {
    ++Moves;
    TVynStringGrid::SortSwapRows(ARow1, ARow2);
  }
};
class TOwnRowMovesGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  Integer Moves = 0;

 protected:
  // Forwarded unchanged, but as an override it is expected to make the sort read texts afresh.
  void RowsWereExchanged(Integer Index1, Integer Index2) override {
    ++Moves;
    TVynStringGrid::RowsWereExchanged(Index1, Index2);
  }
};
class TOwnCellTypeGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  // Returns exactly what the base returns. Having an override at all is what the test expects to
  // turn keeping off.
  TCellType GetCellType(Integer ACol, Integer ARow) override { return TVynStringGrid::GetCellType(ACol, ARow); }
};

TEST_F(SortTest, ADerivedGridKeepsItsKeysUnlessItOverridesWhatTheSortReads) {
  // Numbers, texts and dates mixed, with ties broken by the second column:
  // every class must give the plain grid's order, and only those that
  // override a virtual a comparison or swap goes through read afresh.
  const std::vector<std::vector<const char16_t*>> rows = {
      {u"10", u"b"}, {u"9", u"a"},        {u"abc", u"c"}, {u"Abc", u"a"},    {u"", u"z"},     {u"12/05/2020", u"x"},
      {u"10", u"a"}, {u"3/4/2021", u"y"}, {u"1e3", u"q"}, {u"\u674e", u"r"}, {u"-2.5", u"s"}, {u"", u"a"}};
  // "kept" is the value that every call to SortKeepsKeys made during the sort must return for that
  // class.
  const struct {
    const char* name;
    std::function<TVynStringGrid*(TComponent*)> make;
    std::function<bool(TVynStringGrid*)> keeps;
    bool kept;
  } cases[] = {
      {"only_the_watch", [](TComponent* o) { return new TKeysWatch<TVynStringGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TVynStringGrid>*>(g)->SortKeepsKeys(); }, true},
      {"nothing_overridden", [](TComponent* o) { return new TKeysWatch<TPlainDerivedGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TPlainDerivedGrid>*>(g)->SortKeepsKeys(); }, true},
      {"colour_overridden", [](TComponent* o) { return new TKeysWatch<TOwnColourGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TOwnColourGrid>*>(g)->SortKeepsKeys(); }, true},
      {"the_tests_probe", [](TComponent* o) { return new TKeysWatch<TProbeVynGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TProbeVynGrid>*>(g)->SortKeepsKeys(); }, true},
      {"swap_overridden", [](TComponent* o) { return new TKeysWatch<TOwnSwapGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TOwnSwapGrid>*>(g)->SortKeepsKeys(); }, false},
      {"cell_type_overridden", [](TComponent* o) { return new TKeysWatch<TOwnCellTypeGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TOwnCellTypeGrid>*>(g)->SortKeepsKeys(); }, false},
      {"row_moves_overridden", [](TComponent* o) { return new TKeysWatch<TOwnRowMovesGrid>(o); },
       [](TVynStringGrid* g) { return static_cast<TKeysWatch<TOwnRowMovesGrid>*>(g)->SortKeepsKeys(); }, false},
  };
  // Held for the whole loop, so "12/05/2020" is read as a US date in every case.
  TLocaleGuard guard;
  UsLocale();
  std::string plainOrder;
  for (const auto& c : cases) {
    TForm* f = newForm(200, 200);
    TVynStringGrid* made = c.make(f);
    made->SetParent(f);
    TStringGrid* g = made;
    const auto n = static_cast<Integer>(rows.size());
    // Column 3 holds each row's starting number. It is not sorted on, and it reports the order.
    g->SetColCount(4);
    g->SetRowCount(n + 1);
    for (Integer r = 1; r <= n; ++r) {
      g->SetCells(1, r, rows[static_cast<std::size_t>(r - 1)][0]);
      g->SetCells(2, r, rows[static_cast<std::size_t>(r - 1)][1]);
      g->SetCells(3, r, IntToStr(r));
    }
    // With Full on, column 2 breaks the ties of column 1, so the order is fully fixed and can be
    // compared across classes.
    made->SortSettings()->SetFull(true);
    std::vector<bool> kept;
    auto h = Handle(made->OnGetFormat,
                    [&](TObject*, Integer, TSortStyle&, String&, String&) { kept.push_back(c.keeps(made)); });
    made->Sort(1, TSortDirection::sdDescending);
    ASSERT_FALSE(kept.empty()) << c.name;
    // Every recorded answer must equal c.kept, not just some of them.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), c.kept), static_cast<std::ptrdiff_t>(kept.size())) << c.name;
    std::string order;
    for (Integer r = 1; r <= n; ++r) order += (r > 1 ? " " : "") + Text(g->Cells(3, r));
    // The first case sets the order that every other class must match.
    if (plainOrder.empty()) plainOrder = order;
    EXPECT_EQ(order, plainOrder) << c.name;
  }
}

TEST_F(SortTest, AFormatHandlerRaisingWhileTextsAreKeptLeavesTheGridWholeForTheNextSort) {
  // No display or compare handler: the sort keeps references to the stored
  // texts and exchanges rows in the store's order. A raise in the middle
  // must leave every row whole with its height and record, and the next
  // sort must start from the texts as they are, not from what was kept.
  const Integer n = 40;
  TProbeVynGrid* g = makeGrid(3, n + 1);
  for (Integer r = 1; r <= n; ++r) {
    // 17 and 40 have no common factor, so the keys 0 to 39 each appear once: row 1 gets 17, row 2
    // gets 34 and row 40 gets 0.
    const Integer key = (r * 17) % n;
    g->SetCellsDirect(1, r, IntToStr(key));
    // A "row" label gives each row's origin, from which its key, height and record can all be
    // worked out again.
    g->SetCellsDirect(2, r, u"row" + IntToStr(r));
    g->SetRowHeights(r, 20 + r);
    if (r % 7 == 0) g->SetCellBrushColor(2, r, clRed);
  }
  const auto rowsWhole = [&](const char* step) {
    std::vector<Integer> seen;
    for (Integer r = 1; r <= n; ++r) {
      // Drops the three characters of "row" to read the origin number.
      const Integer origin = StrToInt(g->GetCellsDirect(2, r).substr(3));
      seen.push_back(origin);
      // The key must still be the one computed from the origin. For "row3" that is 51 % 40, which
      // is 11.
      EXPECT_EQ(g->GetCellsDirect(1, r), IntToStr((origin * 17) % n)) << step << ", row " << r;
      EXPECT_EQ(g->RowHeights(r), 20 + origin) << step << ", row " << r;
      EXPECT_EQ(g->GetCellBrushColor(2, r), origin % 7 == 0 ? clRed : clNone) << step << ", row " << r;
    }
    std::sort(seen.begin(), seen.end());
    // After sorting, the origins must be exactly 1 to 40: no row lost and none duplicated.
    for (Integer i = 0; i < n; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i + 1) << step;
  };
  Integer calls = 0;
  auto f = Handle(g->OnGetFormat, [&](TObject*, Integer, TSortStyle&, String&, String&) {
    // The sixtieth call raises, part of the way through the sort.
    if (++calls == 60) throw Exception(u"stop");
  });
  EXPECT_THROW(g->Sort(1, TSortDirection::sdAscending), Exception);
  // Only meaningful if rows were already exchanged when the raise came, so this guards the test's
  // own premise.
  EXPECT_GT(GridStateOf(*g).Swaps, 0) << "rows were exchanged before the raise";
  rowsWhole("after the raise");
  EXPECT_TRUE(SpareRowsEmpty(g));
  EXPECT_EQ(g->UpdateCount(), 0);

  g->OnGetFormat = {};
  // Texts written between sorts are what the next sort compares.
  for (Integer r = 1; r <= n; ++r)
    if (g->GetCellsDirect(2, r) == u"row5") g->SetCellsDirect(1, r, u"-1");
  // "row5" now holds -1, below every other key. If the sort reused texts kept from the raised
  // sort, "row5" would not come first.
  g->Sort(1, TSortDirection::sdAscending);
  EXPECT_EQ(g->GetCellsDirect(2, 1), u"row5");
  for (Integer r = 2; r <= n; ++r)
    EXPECT_LE(StrToInt(g->GetCellsDirect(1, r - 1)), StrToInt(g->GetCellsDirect(1, r))) << r;
  // Puts back row5's key, 85 % 40, which is 5, so that rowsWhole can check every row again.
  g->SetCellsDirect(1, 1, IntToStr((5 * 17) % n));
  rowsWhole("after the sort");
  // The record comes from the start of the last sort, so QUnSort must bring back the order row1 to
  // row40.
  g->QUnSort();
  for (Integer r = 1; r <= n; ++r) EXPECT_EQ(g->GetCellsDirect(2, r), u"row" + IntToStr(r)) << "unsorted, row " << r;
  rowsWhole("after QUnSort");
}

TEST_F(SortTest, KeptTextsSortExactlyAsTextsReadAfresh) {
  // The same mixed rows sorted twice: once with the texts kept for the
  // sort (no handler), once with a display handler that changes nothing
  // but makes every comparison read the texts afresh. Order, Compares and
  // Swaps must agree, for plain and indexed sorts, both directions, blanks
  // placed, under both locales; the tie columns are reached rarely, so
  // they are read afresh until kept.
  const char16_t* pool[] = {u"",           u"10",       u"9",          u"1e3",   u"-2.5",         u"2,5",
                            u"12/05/2020", u"3/4/2020", u"12.05.2020", u"10:30", u"9:15",         u"1/2/2020 10:30",
                            u"abc",        u"abd",      u"ab",         u"Abc",   u"\u674e\u56db", u"\u5f35\u4e09",
                            u"\u674e",     u"x\u00e9y", u"x"};
  // Three hundred rows; poolSize is the pool's 21 texts.
  const Integer n = 300, poolSize = static_cast<Integer>(std::size(pool));
  for (void (*locale)() : {UsLocale, GermanLocale}) {
    // Variant 0 is ascending, 1 ascending with blanks ignored, 2 descending, and 3 indexed with
    // blanks ignored.
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(variant);
      TLocaleGuard guard;
      locale();
      std::vector<std::string> orders;
      std::vector<Integer> compares, swaps;
      for (bool afresh : {false, true}) {
        TProbeVynGrid* g = makeGrid(4, n + 1);
        // The same seed in both passes of a variant gives both grids the same texts.
        unsigned seed = 7 + static_cast<unsigned>(variant);
        for (Integer r = 1; r <= n; ++r) {
          g->SetCellsDirect(0, r, IntToStr(r));
          for (Integer c = 1; c < 4; ++c) {
            seed = seed * 1103515245u + 12345u;
            // Few values in the first column: many ties reach the others.
            const Integer span = c == 1 ? 6 : poolSize;
            // The pool index comes from higher bits of the seed. Column 1 draws only from the
            // first six texts, "" to "2,5", so it has many ties.
            g->SetCellsDirect(c, r, pool[(seed >> 8) % static_cast<unsigned>(span)]);
          }
        }
        g->SortSettings()->SetFull(true);
        g->SortSettings()->SetIgnoreBlanks(variant % 2 == 1);
        auto h = Handle(g->OnGetDisplText, [](TObject*, Integer, Integer, String&) {});
        // The handler is bound in both passes but cleared in the kept pass, so only the afresh
        // pass has a display handler.
        if (!afresh) g->OnGetDisplText = {};
        GridStateOf(*g).Compares = 0;
        GridStateOf(*g).Swaps = 0;
        const auto direction = variant < 2 ? TSortDirection::sdAscending : TSortDirection::sdDescending;
        if (variant == 3) {
          g->SortIndexes()->Clear();
          // Column 2 ascending, column 1 descending, then column 3 ascending, so directions are
          // mixed within one sort.
          g->SortIndexes()->AddIndex(2, true);
          g->SortIndexes()->AddIndex(1, false);
          g->SortIndexes()->AddIndex(3, true);
          g->QSortIndexed();
        } else {
          g->Sort(1, direction);
        }
        // Column 0 holds the starting row numbers, so it gives the full order as one string.
        orders.push_back(Col(g, 0));
        compares.push_back(GridStateOf(*g).Compares);
        swaps.push_back(GridStateOf(*g).Swaps);
        EXPECT_TRUE(SpareRowsEmpty(g));
      }
      // Kept and afresh must give the same order and the same number of compares and swaps: the
      // kept keys must not change a single comparison.
      EXPECT_EQ(orders[0], orders[1]);
      EXPECT_EQ(compares[0], compares[1]);
      EXPECT_EQ(swaps[0], swaps[1]);
    }
  }
}

TEST_F(SortTest, ColumnsOfOneKindSortExactlyAsTextsReadAfresh) {
  // Columns whose texts are all numbers, all dates, all times or all plain
  // texts compare their parsed keys without the detection; each must give
  // the order, Compares and Swaps of the texts read afresh (a display
  // handler that changes nothing), under each setting that changes how
  // texts compare, with a column ignored, and with a column of several
  // kinds after one of a single kind. The texts share long heads, differ
  // only in case or past their fourth code unit, and hold surrogate pairs;
  // the numbers hold digits alone up to and past what a double holds
  // exactly.
  const std::vector<const char16_t*> numbers = {u"10",
                                                u"9",
                                                u"1e3",
                                                u"-2.5",
                                                u"0",
                                                u"10.0",
                                                u"007",
                                                u"-0",
                                                u"123456789012345",
                                                u"123456789012346",
                                                u"-99999999999999999",
                                                u"99999999999999998",
                                                u"-12",
                                                u"3"};
  const std::vector<const char16_t*> texts = {
      u"abcd",   u"abcde",       u"abcdf",      u"ABCDE", u"abc", u"Abcd", u"",    u"abcd\u0000", u"\u674e\u56db",
      u"\u674e", u"\U00020000x", u"\U00020000", u"zz",    u"zZ",  u"Z",    u"a b", u"abcdefgh",   u"abcdefgH"};
  const std::vector<const char16_t*> dates = {u"12/05/2020", u"3/4/2021",   u"1/1/2000",     u"12/31/1999 10:30",
                                              u"2/29/2020",  u"13/13/2020", u"3/4/2021 9:15"};
  const std::vector<const char16_t*> times = {u"10:30", u"9:15", u"23:59:59", u"0:00", u"12:00", u"25:99"};
  const std::vector<const char16_t*> kinds = {u"10", u"abc", u"3/4/2021", u"9:15", u"", u"ABC", u"-1"};
  const struct {
    const char* name;
    const std::vector<const char16_t*>& pool;
    bool autoFormat, ignoreCase, ignoreBlanks;
    TSortBlankPosition blankPos;
    // For example, 2 leaves column 2 to compare equal.
    Integer ignored = -1;                                  // a column no comparison reads
    const std::vector<const char16_t*>* second = nullptr;  // column 2's texts, when not the pool's
  } cases[] = {
      {"numbers", numbers, true, false, false, TSortBlankPosition::blFirst},
      {"texts", texts, true, false, false, TSortBlankPosition::blFirst},
      {"texts_ignoring_case", texts, true, true, false, TSortBlankPosition::blFirst},
      {"texts_blanks_last", texts, true, false, true, TSortBlankPosition::blLast},
      {"texts_as_they_stand", texts, false, false, false, TSortBlankPosition::blFirst},
      {"texts_as_they_stand_ignoring_case", texts, false, true, true, TSortBlankPosition::blFirst},
      {"numbers_as_texts", numbers, false, false, false, TSortBlankPosition::blFirst},
      {"dates", dates, true, false, false, TSortBlankPosition::blFirst},
      {"times", times, true, false, false, TSortBlankPosition::blFirst},
      {"texts_second_column_ignored", texts, true, false, true, TSortBlankPosition::blLast, 2},
      {"numbers_third_column_ignored", numbers, true, false, false, TSortBlankPosition::blFirst, 3},
      {"texts_then_several_kinds", texts, true, false, false, TSortBlankPosition::blFirst, -1, &kinds},
      {"several_kinds_blanks_first", kinds, true, true, true, TSortBlankPosition::blFirst},
  };
  // Dates in these pools are month first, and "13/13/2020" and "25:99" do not parse under that
  // order.
  TLocaleGuard guard;
  UsLocale();
  const Integer n = 200;
  for (const auto& c : cases) {
    // Variant 0 is ascending, 1 descending, and 2 indexed over columns 2, 3 and 1.
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(std::string(c.name) + " variant " + std::to_string(variant));
      std::vector<std::string> orders;
      std::vector<Integer> compares, swaps;
      for (bool afresh : {false, true}) {
        TProbeVynGrid* g = makeGrid(4, n + 1);
        // The seed depends only on the variant, so the kept and afresh grids hold the same texts.
        unsigned seed = 11 + static_cast<unsigned>(variant);
        for (Integer r = 1; r <= n; ++r) {
          g->SetCellsDirect(0, r, IntToStr(r));
          for (Integer c2 = 1; c2 < 4; ++c2) {
            seed = seed * 1103515245u + 12345u;
            // Column 3 always holds numbers. Column 2 takes the case's second pool when one is
            // given, otherwise the case's own pool, as column 1 does.
            const auto& pool = c2 == 3 ? numbers : (c2 == 2 && c.second ? *c.second : c.pool);
            // The index is taken modulo the size of the pool actually chosen, so each column draws
            // only from its own texts.
            g->SetCellsDirect(c2, r, pool[(seed >> 8) % pool.size()]);
          }
        }
        g->SortSettings()->SetFull(true);
        g->SortSettings()->SetAutoFormat(c.autoFormat);
        g->SortSettings()->SetIgnoreCase(c.ignoreCase);
        g->SortSettings()->SetIgnoreBlanks(c.ignoreBlanks);
        g->SortSettings()->SetBlankPos(c.blankPos);
        // An ignored column compares equal, so only the other columns decide.
        if (c.ignored >= 0) g->IgnoreColumns()->Add(c.ignored);
        auto h = Handle(g->OnGetDisplText, [](TObject*, Integer, Integer, String&) {});
        // Only the afresh pass keeps the empty display handler that forces texts to be read again.
        if (!afresh) g->OnGetDisplText = {};
        GridStateOf(*g).Compares = 0;
        GridStateOf(*g).Swaps = 0;
        if (variant == 2) {
          g->SortIndexes()->Clear();
          g->SortIndexes()->AddIndex(2, true);
          g->SortIndexes()->AddIndex(3, false);
          g->SortIndexes()->AddIndex(1, true);
          g->QSortIndexed();
        } else {
          g->Sort(1, variant == 0 ? TSortDirection::sdAscending : TSortDirection::sdDescending);
        }
        orders.push_back(Col(g, 0));
        compares.push_back(GridStateOf(*g).Compares);
        swaps.push_back(GridStateOf(*g).Swaps);
      }
      EXPECT_EQ(orders[0], orders[1]);
      EXPECT_EQ(compares[0], compares[1]);
      EXPECT_EQ(swaps[0], swaps[1]);
    }
  }
}

TEST_F(SortTest, CheckBoxesSortWithTheirRowsWhereverTheSortHasMovedThem) {
  // Check boxes read by row while many rows have been exchanged: as the
  // sort column, and in every other row of the column that breaks the ties
  // of a column with few values (parsed only once the sort is well under
  // way). Each row's label must stay with its box, and order, Compares and
  // Swaps must be those of the texts read afresh.
  const Integer n = 300;
  for (const bool boxesFirst : {true, false}) {
    SCOPED_TRACE(boxesFirst ? "boxes first" : "boxes break ties");
    // In one pass the boxes are the sort column and column 2 breaks ties. In the other, column 1
    // holds only 0 to 2 and the boxes break its ties.
    const Integer boxCol = boxesFirst ? 1 : 2, tieCol = boxesFirst ? 2 : 1;
    std::vector<std::string> orders;
    std::vector<Integer> compares, swaps;
    for (bool afresh : {false, true}) {
      TProbeVynGrid* g = makeGrid(4, n + 1);
      unsigned seed = 5;
      for (Integer r = 1; r <= n; ++r) {
        seed = seed * 1103515245u + 12345u;
        // About one row in three is checked. When the boxes only break ties, about half the rows
        // have a box and the rest hold a number.
        const bool checked = (seed >> 9) % 3 == 0, boxed = boxesFirst || (seed >> 14) % 2 == 0;
        g->SetCellsDirect(0, r, IntToStr(r));
        // Values 0 to 2 only, so many rows tie in this column.
        g->SetCellsDirect(tieCol, r, IntToStr(static_cast<Integer>((seed >> 12) % 3)));
        // Column 3 is labelled with "on", "off" or "no" followed by the row number, so each row's
        // box state can be checked after the sort.
        g->SetCellsDirect(3, r, (boxed ? (checked ? u"on" : u"off") : u"no") + IntToStr(r));
        if (boxed) g->AddCheckBox(boxCol, r, checked, false);
        else g->SetCellsDirect(boxCol, r, IntToStr(r % 7));
      }
      g->SortSettings()->SetFull(true);
      auto h = Handle(g->OnGetDisplText, [](TObject*, Integer, Integer, String&) {});
      if (!afresh) g->OnGetDisplText = {};
      GridStateOf(*g).Compares = 0;
      GridStateOf(*g).Swaps = 0;
      g->Sort(1, TSortDirection::sdAscending);
      for (Integer r = 1; r <= n; ++r) {
        bool checked = false;
        // The return value tells whether the cell has a box at all. A row without one must carry a
        // "no" label.
        const bool boxed = g->GetCheckBoxState(boxCol, r, checked);
        const String label = boxed ? (checked ? u"on" : u"off") : u"no";
        // The label must start with the word for the box now found in its row, which shows the box
        // travelled with the row.
        EXPECT_EQ(g->GetCellsDirect(3, r).substr(0, label.size()), label) << "row " << r;
        if (boxesFirst && r > 1) {
          bool before = false;
          g->GetCheckBoxState(boxCol, r - 1, before);
          // With the boxes as the sort column, an unchecked box (false) must never follow a
          // checked one.
          EXPECT_LE(before, checked) << "row " << r;
        }
      }
      orders.push_back(Col(g, 0));
      compares.push_back(GridStateOf(*g).Compares);
      swaps.push_back(GridStateOf(*g).Swaps);
    }
    // Kept and afresh must agree on the order, the compares and the swaps, as in the two tests
    // above.
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_EQ(compares[0], compares[1]);
    EXPECT_EQ(swaps[0], swaps[1]);
  }
}

}  // namespace
