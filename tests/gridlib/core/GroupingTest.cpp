// Grouping: headers, summaries and merged headers from the values of a
// column, the column taken out and put back, sub-groups, the group
// calculations, and grouping that would lose column 0.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Fixture with two helpers. table builds a four-column grid whose column 0 is fixed and holds no
// data, so the key, name and amount sit in columns 1 to 3. Layout flattens every row below row 0
// into one string, so a whole grouped layout can be compared in one assertion.
class GroupingTest : public CoreFixture {
 protected:
  // One fixed row ("Key", "Name", "Amount"), then the rows given.
  TProbeVynGrid* table(std::initializer_list<std::tuple<const char16_t*, const char16_t*, const char16_t*>> rows) {
    // One row more than given, for the fixed header row 0: four data rows make a five-row grid.
    TProbeVynGrid* g = makeGrid(4, static_cast<Integer>(rows.size()) + 1);
    // Column 0 stays fixed, so Group(1) takes out the key column and not a fixed one.
    g->SetFixedCols(1);
    g->SetCells(1, 0, u"Key");
    g->SetCells(2, 0, u"Name");
    g->SetCells(3, 0, u"Amount");
    // Data starts at row 1, under the header texts written into row 0.
    Integer r = 1;
    for (const auto& [key, name, amount] : rows) {
      g->SetCells(1, r, key);
      g->SetCells(2, r, name);
      g->SetCells(3, r, amount);
      ++r;
    }
    return g;
  }
  // Each row as "kind:texts" (H header, S summary, - data).
  static std::vector<std::string> Layout(TProbeVynGrid* g) {
    std::vector<std::string> out;
    // Starts at row 1 and column 1, so the header row and the fixed column are left out. Each cell
    // is joined with "|", so an empty cell still leaves its separator: "H|A|" is a header with A
    // in column 1 and nothing in column 2.
    for (Integer r = 1; r < g->RowCount(); ++r) {
      // IsNode is asked first, so a row that is both a node and a summary reads as H.
      std::string line = g->IsNode(r) ? "H" : g->IsSummary(r) ? "S" : "-";
      for (Integer c = 1; c < g->ColCount(); ++c) line += "|" + Text(g->GetCellsDirect(c, r));
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(GroupingTest, GroupsGetAHeaderNodeAndASummaryAndTheColumnGoes) {
  TProbeVynGrid* g = table({{u"A", u"a1", u"1"}, {u"A", u"a2", u"2"}, {u"B", u"b1", u"3"}, {u"C", u"c1", u"4"}});
  g->SetColWidths(1, 77);
  // Summaries are switched on before grouping, so each group ends with a summary row.
  g->Grouping()->SetSummary(true);
  // Key is taken out, so four columns become three. Its values move into the header rows in column
  // 1.
  g->Group(1);
  EXPECT_EQ(g->GroupColumn(), 1);
  EXPECT_EQ(g->ColCount(), 3);
  // A: header 1, data 2 and 3, summary 4. B: header 5, data 6, summary 7. C: header 8, data 9,
  // summary 10.
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"H|A|", "-|a1|1", "-|a2|2", "S||", "H|B|", "-|b1|3", "S||",
                                                 "H|C|", "-|c1|4", "S||"}));
  // A node's span counts the rows under it, summary included: two data rows plus one summary give
  // 3, and one data row gives 2.
  EXPECT_EQ(g->GetNodeSpan(1), 3);
  EXPECT_EQ(g->GetNodeSpan(5), 2);
  EXPECT_EQ(g->GetNodeSpan(8), 2);
  g->Grouping()->SetShowGroupCount(true);
  // Cells returns the shown text with the count, where GetCellsDirect, as used by Layout, does
  // not. The count is 2 for A, so the summary row is not counted.
  EXPECT_EQ(g->Cells(1, 1), u"A (2)");
  g->UnGroup();
  EXPECT_EQ(g->GroupColumn(), -1);
  EXPECT_EQ(g->ColCount(), 4);
  // The width set before grouping comes back with the column.
  EXPECT_EQ(g->ColWidths(1), 77);
  EXPECT_EQ(g->GetCellsDirect(1, 0), u"Key");
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"-|A|a1|1", "-|A|a2|2", "-|B|b1|3", "-|C|c1|4"}));
  EXPECT_FALSE(g->HasNodes());
}

TEST_F(GroupingTest, UnsortedRowsAreSortedByTheGroupColumnFirst) {
  TProbeVynGrid* g = table({{u"B", u"b1", u"1"}, {u"A", u"a1", u"2"}, {u"B", u"b2", u"3"}, {u"A", u"a2", u"4"}});
  g->Group(1);
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"H|A|", "-|a1|2", "-|a2|4", "H|B|", "-|b1|1", "-|b2|3"}));
  // The setting changes only on g, after it is grouped, and UnGroup still restores its rows.
  g->SortSettings()->SetAutoSortForGrouping(false);
  g->UnGroup();
  TProbeVynGrid* h = table({{u"B", u"b1", u"1"}, {u"A", u"a1", u"2"}, {u"B", u"b2", u"3"}});
  // Without the sort, grouping walks the rows as they stand and starts a new header at each change
  // of key. B, A, B therefore gives three groups, with B twice.
  h->SortSettings()->SetAutoSortForGrouping(false);
  h->Group(1);
  EXPECT_EQ(Layout(h), (std::vector<std::string>{"H|B|", "-|b1|1", "H|A|", "-|a1|2", "H|B|", "-|b2|3"}));
}

TEST_F(GroupingTest, GroupingAnotherColumnStillPutsTheValuesInColumnOne) {
  TProbeVynGrid* g = table({{u"k1", u"X", u"1"}, {u"k2", u"X", u"2"}, {u"k3", u"Y", u"3"}});
  // The Name column is taken out this time. Its values still show in column 1 of the headers,
  // while the data rows keep Key in column 1.
  g->Group(2);
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"H|X|", "-|k1|1", "-|k2|2", "H|Y|", "-|k3|3"}));
  g->UnGroup();
  // Name goes back to its own place, column 2, between Key and Amount.
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"-|k1|X|1", "-|k2|X|2", "-|k3|Y|3"}));
}

TEST_F(GroupingTest, GroupingKeepsTheFooterAndColoursOnlyWhatIsSet) {
  TProbeVynGrid* g = table({{u"A", u"a", u"1"}, {u"B", u"b", u"2"}, {u"", u"", u"total"}});
  // The last row, "total", becomes a fixed footer. Row 3 is that footer, so its key cell is
  // overwritten with "foot".
  g->SetFixedFooters(1);
  g->SetCells(1, 3, u"foot");
  g->Grouping()->SetHeaderColor(clYellow);
  g->Grouping()->SetSummary(true);
  g->Group(1);
  // Removing column 1 moves the footer's amount cell, "total", from column 3 to column 2.
  EXPECT_EQ(g->GetCellsDirect(2, g->RowCount() - 1), u"total") << "the footer row stays outside the groups";
  EXPECT_EQ(g->GetCellBrushColor(2, 1), clYellow);
  EXPECT_EQ(g->GetCellProperties(2, 1)->BrushColorTo(), clNone) << "no colour-to was set";
  // Row 3 is group A's summary (header 1, data 2, summary 3).
  EXPECT_EQ(g->GetCellBrushColor(2, 3), clNone) << "no summary colour was set: none written";
  g->UnGroup();
  EXPECT_EQ(g->GetCellsDirect(1, g->RowCount() - 1), u"foot");
  EXPECT_EQ(g->GetCellBrushColor(2, 1), clNone) << "the header's colour went with it";
  // Two data rows, the footer and row 0: the header and summary rows are all gone.
  EXPECT_EQ(g->RowCount(), 4);
}

TEST_F(GroupingTest, MergedHeadersAndSummariesSpanTheRow) {
  TProbeVynGrid* g = table({{u"A", u"a", u"1"}, {u"B", u"b", u"2"}});
  g->Grouping()->SetSummary(true);
  g->Grouping()->SetMergeHeader(true);
  g->Grouping()->SetMergeSummary(true);
  g->Grouping()->SetSummaryColor(clAqua);
  g->Group(1);
  // A span of {1, 0} covers one extra column and no extra row, so columns 1 and 2 are joined, all
  // of the three left after grouping.
  EXPECT_EQ(g->CellSpan(1, 1), (TPoint{1, 0})) << "header merged from column 1";
  // Row 3 is group A's summary.
  EXPECT_EQ(g->CellSpan(1, 3), (TPoint{1, 0})) << "summary merged";
  EXPECT_EQ(g->GetCellBrushColor(1, 3), clAqua);
  g->UnGroup();
  // Ungrouping also removes the merges it made.
  EXPECT_EQ(g->MergeCount(), 0);
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"-|A|a|1", "-|B|b|2"}));
}

TEST_F(GroupingTest, ColumnZeroIsNeverGrouped) {
  TProbeVynGrid* g = table({{u"A", u"a", u"1"}});
  // Column 0 is made an ordinary column. Even so, grouping on it is refused.
  g->SetFixedCols(0);
  g->SetCells(0, 1, u"zero");
  g->Group(0);
  EXPECT_EQ(g->GroupColumn(), -1);
  EXPECT_EQ(g->GetCellsDirect(0, 1), u"zero");
  g->SetGroupColumn(0);
  EXPECT_EQ(g->GroupColumn(), -1);
  // Only 0 is refused: column 2 is taken, and -1 clears the setting.
  g->SetGroupColumn(2);
  EXPECT_EQ(g->GroupColumn(), 2);
  g->SetGroupColumn(-1);
  EXPECT_EQ(g->GroupColumn(), -1);
}

TEST_F(GroupingTest, SubGroupsSplitAGroupAndKeepItsCount) {
  TProbeVynGrid* g = table({{u"A", u"X", u"1"}, {u"A", u"X", u"2"}, {u"A", u"Y", u"3"}});
  g->Grouping()->SetSummary(true);
  g->Group(1);
  // A single group A: three data rows plus a summary give a span of 4.
  const Integer span = g->GetNodeSpan(1);
  // Splits group A by the name values in column 1, X and Y. This adds two sub-headers, so the span
  // grows by 2.
  g->SubGroup(1);
  EXPECT_EQ(g->GetNodeSpan(1), span + 2);
  EXPECT_EQ(g->GetSubNodeCount(1), 2);
  g->Grouping()->SetShowGroupCount(true);
  // The count still covers the three data rows, not the sub-headers.
  EXPECT_EQ(g->Cells(1, 1), u"A (3)");
  EXPECT_TRUE(g->IsNode(2));
  // The sub-header's value sits one column right of the top header's, in column 2.
  EXPECT_EQ(g->GetCellsDirect(2, 2), u"X");
  EXPECT_EQ(g->GetNodeSpan(2), 3);
  EXPECT_EQ(g->GetCellGraphic(0, 2)->CellVar.AsInteger(), 1);
  g->SubUnGroup(1);
  g->Grouping()->SetShowGroupCount(false);
  // Data and summary rows get the sub-group's value back.
  EXPECT_EQ(Layout(g), (std::vector<std::string>{"H|A|", "-|X|1", "-|X|2", "-|Y|3", "S|Y|"}));
  // Removing the sub-groups gives the top node back its span from before the split.
  EXPECT_EQ(g->GetNodeSpan(1), span);
}

TEST_F(GroupingTest, GroupCalculationsFillSummariesOrHeadersAndSkipContractedGroups) {
  TProbeVynGrid* g = table({{u"A", u"a", u"1"}, {u"A", u"b", u"2.5"}, {u"B", u"c", u"4"}, {u"B", u"d", u"x"}});
  g->Grouping()->SetSummary(true);
  g->Group(1);
  // Columns after grouping: 1 name, 2 amount. Group A is rows 1..3 with its
  // summary at 4, group B rows 5..7 with its summary at 8.
  const struct {
    Integer method;
    const char16_t* a;
    const char16_t* b;
  } cases[] = {{1, u"3.50", u"4.00"}, {2, u"1.75", u"2.00"}, {3, u"1.00", u"4.00"}, {4, u"2.50", u"4.00"}, {5, u"2", u"2"}};
  for (const auto& c : cases) {
    g->GroupCalc(2, c.method);
    EXPECT_EQ(g->GetCellsDirect(2, 4), c.a) << c.method;
    EXPECT_EQ(g->GetCellsDirect(2, 8), c.b) << c.method;
  }
  struct Handler : TObject {
    // Writes the range it is given into the result, so the result shows which rows were passed in.
    void Calc(TObject*, Integer, Integer FromRow, Integer ToRow, double& Res) { Res = FromRow * 100 + ToRow; }
  } h;
  g->OnGroupCalc = TGroupCalcEvent(&h, &Handler::Calc);
  g->GroupCustomCalc(2);
  // 203 means FromRow 2 and ToRow 3: only the data rows between A's header at 1 and its summary at
  // 4.
  EXPECT_EQ(g->GetCellsDirect(2, 4), u"203.00");
  // Collapses group B. Its summary, real row 8, is then reached through RealToDisplayRow.
  g->ContractNode(5);
  g->SetCells(2, g->RealToDisplayRow(8), u"old");
  g->GroupSum(2);
  EXPECT_EQ(g->GetCellsDirect(2, g->RealToDisplayRow(8)), u"old") << "a contracted group keeps its value";
  g->GroupCalc(2, 7);
  g->ExpandNode(5);
  g->Grouping()->SetSummary(false);  // into the headers now
  g->GroupCount(2);
  // The summary row still counts in the span, so A's span of 3 less one gives its 2 data rows.
  EXPECT_EQ(g->GetCellsDirect(2, 1), u"2") << "without summaries the header gets it (its span less one)";
}

TEST_F(GroupingTest, AggregatesSkipHeadersAndSummariesAndSeedFromTheFirstCountedRow) {
  TProbeVynGrid* g = table({{u"A", u"a", u"5"}, {u"A", u"b", u"7"}, {u"B", u"c", u"6"}});
  g->Grouping()->SetSummary(true);
  g->Group(1);
  // Rows: A header 1, data 2 and 3, summary 4; B header 5, data 6, summary 7. Row 4 is A's
  // summary.
  g->SetCells(2, 4, u"99");  // a summary value
  // Over every row: the header of A is the first row, and its empty
  // amount must not seed the minimum; the summary's 99 is left out.
  EXPECT_EQ(g->ColumnMax(2, 1, g->RowCount() - 1), 7.0);
  EXPECT_EQ(g->ColumnMin(2, 1, g->RowCount() - 1), 5.0);
  // 5 + 7 + 6: the headers and the summary's 99 add nothing.
  EXPECT_EQ(g->ColumnSum(2, 1, g->RowCount() - 1), 18.0);
  g->UnGroup();
  // After ungrouping, Amount is column 3 again, over rows 1 to 3.
  EXPECT_EQ(g->ColumnSum(3, 1, 3), 18.0);
  g->SetCells(3, 1, u"n/a");
  EXPECT_THROW(g->ColumnMin(3, 1, 3), EVynGridError) << "the first counted cell must be a number";
  EXPECT_EQ(g->ColumnMax(3, 2, 3), 7.0) << "a later one that is not is skipped";
  // A range given from 3 back to 2 gives 0 instead of averaging rows 2 and 3.
  EXPECT_EQ(g->ColumnAvg(3, 3, 2), 0.0);
}

}  // namespace
