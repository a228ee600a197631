// Where things are (cells, title bands, groups, footer, client area), hit
// tests, the column operations, and the options with their setters.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "source/windows/foundation/QxIndexes.h"

namespace {

using QO = TqxDBGridOption;

// A TqxDBGrid that exposes the protected ComputeSizingState to the tests and reads AlternatingEven
// through Alternating().
class TOpenGeometry : public TqxDBGrid {
 public:
  using TqxDBGrid::TqxDBGrid;
  using TqxCustomDBGrid::ComputeSizingState;
  bool Alternating() const { return AlternatingEven; }
};

class QxGeometry : public QxGridFixture {
 protected:
  // Each tab-separated line is field name, width and title; an optional two more parts put the
  // column into a named group. With no lines the branch is skipped, so UseTFields keeps its
  // default and the columns come from the data set's fields.
  TOpenGeometry* grid(std::initializer_list<String> Lines, Integer Width = 600, Integer Height = 300) {
    auto* g = new TOpenGeometry(form);
    g->SetBounds(0, 0, Width, Height);
    g->SetParent(form);
    g->SetDataSource(source);
    if (Lines.size()) {
      g->SetUseTFields(false);
      auto l = qxtest::List(Lines);
      g->SetSelected(l.get());
    }
    // The grid is shown and then told its layout changed, so CellRect and ColWidths are read from
    // the laid-out grid.
    show(form);
    g->LayoutModified();
    return g;
  }
};

// Column 0 is the indicator, so ColCount() - 1 is the last data column. With widths 10, 40, 40 and
// 40 in 600 pixels it may run past the client width.
TEST_F(QxGeometry, CellRectsReachTheColumnsWidthAndOffScreenCellsAreEmpty) {
  customers(100);
  auto* g = grid({u"CORP_ID\t10\ta", u"CORP_NAME\t40\tb", u"CITY\t40\tc", u"AMOUNT\t40\td"});
  const Integer last = g->ColCount() - 1;
  const TRect r = g->CellRect(last, 1);
  // A column lying wholly off screen gets an empty rect, so the width check applies only when part
  // of it shows.
  if (r.Right > r.Left) {
    EXPECT_EQ(r.Right - r.Left, g->ColWidths(last)) << "the last partly visible column is not clipped";
    EXPECT_GT(r.Right, g->ClientWidth());
  }
  // A row past RowCount() has no rect at all.
  EXPECT_EQ(g->CellRect(1, g->RowCount() + 5), (TRect{0, 0, 0, 0}));
  g->SetLeftCol(3);
  // With the left column at 3, column 2 has scrolled out of view and gets an empty rect.
  EXPECT_EQ(g->CellRect(2, 1), (TRect{0, 0, 0, 0}));
  const TRect data = g->CellRect(3, 2);
  EXPECT_EQ(data.Bottom - data.Top, g->DefaultRowHeight());
}

// CORP_NAME and CITY (columns 2 and 3) share the group 基本. With two title lines the title cell of
// height h splits at h / 2: for h = 40 the group band is 0..20 and the column band starts at 20.
// GroupNameCellRect reports the group's first and last columns in s and e and spans from the left
// of column 2 to the right of column 3.
TEST_F(QxGeometry, GroupedTitlesSplitIntoABandForTheGroupAndOneForTheColumn) {
  customers(3);
  auto* g = grid({u"CORP_ID\t8\ta", u"CORP_NAME\t8\tb\tF\t基本", u"CITY\t8\tc\tF\t基本", u"AMOUNT\t8\td"});
  g->SetTitleLines(2);
  const TRect title = g->CellRect(2, 0);
  const Integer h = title.Bottom - title.Top;
  EXPECT_EQ(g->TitleCellRect(2, 0).Top, h / 2) << "the column band is the lower half";
  EXPECT_EQ(g->TitleCellRect(1, 0).Top, 0) << "an ungrouped column keeps its whole title";
  Integer s = 0, e = 0;
  const TRect group = g->GroupNameCellRect(3, 0, s, e, false);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 3);
  EXPECT_EQ(group.Top, 0);
  EXPECT_EQ(group.Bottom, h / 2);
  EXPECT_EQ(group.Left, g->CellRect(2, 0).Left);
  EXPECT_EQ(group.Right, g->CellRect(3, 0).Right);
  // The search row takes one title line's height at the bottom of the title cell.
  g->SetShowSearchRow(true);
  const Integer line = g->GetTitleLineHeight();
  const TRect search = g->SearchCellRect(2, 0);
  EXPECT_EQ(search.Bottom, g->CellRect(2, 0).Bottom);
  EXPECT_EQ(search.Bottom - search.Top, line);
}

// border lies between columns 2 and 3, inside the group 基本; outer is the group's right edge.
// Inside a group only the column band may be sized, so the upper point at border is refused, while
// the group's outer edge can be sized at either height.
TEST_F(QxGeometry, SizingIsRefusedInsideAGroupsHeaderAndAtTheLastProportionalBorder) {
  customers(3);
  auto* g = grid({u"CORP_ID\t8\ta", u"CORP_NAME\t8\tb\tF\t基本", u"CITY\t8\tc\tF\t基本", u"AMOUNT\t8\td"});
  g->SetTitleLines(2);
  TGridDrawInfo info;
  // ComputeSizingState reads the draw info, so it is computed first.
  g->CalcDrawInfo(info);
  const Integer border = g->CellRect(2, 0).Right + 1;
  // Two pixels inside the top of the upper band and the bottom of the lower band.
  const Integer top = 2, bottom = g->CellRect(2, 0).Bottom - 2;
  struct Case {
    Integer X, Y;
    TGridState Expected;
  };
  const Integer outer = g->CellRect(3, 0).Right + 1;
  const Case cases[] = {{border, top, gsNormal}, {border, bottom, gsColSizing}, {outer, top, gsColSizing},
                        {outer, bottom, gsColSizing}};
  for (const Case& c : cases) {
    TGridState state = gsNormal;
    Integer index = 0, pos = 0, ofs = 0;
    g->ComputeSizingState(c.X, c.Y, state, index, pos, ofs, info);
    EXPECT_EQ(state, c.Expected) << c.X << "," << c.Y;
  }
}

// Showing the footer takes its height from the cells' client area, and the footer starts at the
// client bottom. A height of 30 shrinks the client by exactly 30, spans Top..Top + 29 and counts
// 31 as the effective height. A negative height is stored as 0.
TEST_F(QxGeometry, TheFooterTakesItsRoomFromTheCells) {
  customers(50);
  auto* g = grid({});
  const Integer full = g->ClientHeight();
  const Integer visible = g->VisibleRowCount();
  g->SetOptions(g->Options() + QO::dgShowFooter);
  EXPECT_LT(g->ClientHeight(), full);
  EXPECT_LE(g->VisibleRowCount(), visible);
  const TRect footer = g->GetFooterRect();
  EXPECT_EQ(footer.Top, g->ClientRect().Bottom);
  g->SetFooterHeight(30);
  EXPECT_EQ(g->ClientHeight(), full - 30);
  EXPECT_EQ(g->GetFooterRect().Bottom, g->GetFooterRect().Top + 29);
  EXPECT_EQ(g->GetEffectiveFooterHeight(), 31);
  g->SetFooterHeight(-5);
  EXPECT_EQ(g->FooterHeight(), 0);
  g->SetOptions(g->Options() - QO::dgShowFooter);
  EXPECT_EQ(g->ClientHeight(), full);
  EXPECT_EQ(g->GetEffectiveFooterHeight(), 0);
}

// The centre of cell (2, 3) maps back to that cell, and a point 500 pixels past the client width
// maps to (-1, -1). In right-to-left mode the test mirrors x as ClientWidth() - q.X and still
// expects (2, 3).
TEST_F(QxGeometry, MouseCoordFindsTheCellBothWays) {
  customers(20);
  auto* g = grid({});
  const TPoint p = centre(g, 2, 3);
  EXPECT_EQ(g->MouseCoord(p.X, p.Y), (TGridCoord{2, 3}));
  EXPECT_EQ(g->MouseCoord(g->ClientWidth() + 500, p.Y), (TGridCoord{-1, -1}));
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  const TPoint q = centre(g, 2, 3);
  EXPECT_EQ(g->MouseCoord(g->ClientWidth() - q.X, q.Y), (TGridCoord{2, 3}));
}

// Row 0 alternates when the offset is odd and row 1 when it is even; for example, offset 5 gives
// true for row 0 and false for row 1. The offset is put back to 0 at the end.
TEST_F(QxGeometry, AlternatingRowsFollowTheRowOffsetsParity) {
  customers(3);
  auto* g = grid({});
  const struct {
    Integer Offset;
    bool Row0, Row1;
  } cases[] = {{0, false, true}, {1, true, false}, {2, false, true}, {5, true, false}};
  for (const auto& c : cases) {
    g->SetRowOffset(c.Offset);
    EXPECT_EQ(g->IsAlternatingRow(0), c.Row0) << c.Offset;
    EXPECT_EQ(g->IsAlternatingRow(1), c.Row1) << c.Offset;
  }
  g->SetRowOffset(0);
}

// Field names are matched without regard to case, both when AddField skips a field already listed
// and when RemoveField removes one. Index -1 appends and 1 inserts. With the last argument true
// the line takes the field's DisplayWidth and display label (金額); an unknown field falls back to
// width 10 and its own name as title.
TEST_F(QxGeometry, ColumnOperationsOnSelected) {
  customers(10);
  auto* g = grid({u"CORP_ID\t10\t編號", u"CITY\t4\t城市"});
  g->AddField(u"corp_id", -1, true);
  EXPECT_EQ(g->Selected()->Count(), 2) << "a field already listed is not added again";
  g->AddField(u"AMOUNT", 1, true);
  EXPECT_EQ(g->Selected()->Strings(1), u"AMOUNT\t" + IntToStr(cds->FieldByName(u"AMOUNT")->DisplayWidth()) + u"\t金額");
  g->AddField(u"NOPE", -1, false);
  EXPECT_EQ(g->Selected()->Strings(3), u"NOPE\t10\tNOPE");
  g->RemoveField(u"nope", false);
  g->RemoveField(u"AMOUNT", true);
  EXPECT_EQ(qxtest::Lines(g->Selected()), (std::vector<String>{u"CORP_ID\t10\t編號", u"CITY\t4\t城市"}));
  // Grid column 2 is the second listed field, because column 0 is the indicator; an index past the
  // columns gives "".
  EXPECT_EQ(g->FieldName(2), u"CITY");
  EXPECT_EQ(g->FieldName(7), u"");
  // The last column grows to the grid's width, never shrinks.
  g->SizeLastColumn();
  const Integer grown = g->ColWidths(2);
  // 4 × 8 pixels is the floor this check uses for the width the list gave CITY.
  EXPECT_GT(grown, 4 * 8);
  g->SizeLastColumn();
  EXPECT_EQ(g->ColWidths(2), grown);
  // A column fits its visible values.
  g->AutoSizeColumn(2);
  EXPECT_LT(g->Columns(1)->DisplayWidth(), 10);
}

// OnBeforeSort decides through DoDefault. Left false, the sort and OnAfterSort are skipped and the
// data set gets no index field; set true, both run. With no handler at all the grid sorts by
// itself.
TEST_F(QxGeometry, SortAsksOnBeforeSortWhichMustAgree) {
  customers(10);
  auto* g = grid({});
  struct Hook : TObject {
    bool Agree = false;
    Integer Before = 0, After = 0;
    void BeforeSort(TObject*, String, bool, bool& DoDefault) {
      ++Before;
      DoDefault = Agree;
    }
    void AfterSort(TObject*, String, bool) { ++After; }
  } hook;
  g->OnBeforeSort = TqxBeforeSortEvent(&hook, &Hook::BeforeSort);
  g->OnAfterSort = TqxSortEvent(&hook, &Hook::AfterSort);
  g->Sort(u"CITY", false);
  EXPECT_EQ(hook.Before, 1);
  EXPECT_EQ(hook.After, 0);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"") << "a handler that does nothing stops the sort";
  hook.Agree = true;
  g->Sort(u"CITY", false);
  EXPECT_EQ(hook.After, 1);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"CITY");
  g->OnBeforeSort = nullptr;
  g->Sort(u"CORP_NAME", false);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"CORP_NAME") << "without a handler the grid sorts";
}

// A value of the form display#link is split at '#'. Without '#' the whole value is both display
// and link, and with an empty part after '#' the link falls back to the display text.
TEST_F(QxGeometry, URLLinksAndNeighbourRecords) {
  customers(10);
  auto* g = grid({});
  const struct {
    const char16_t* Value;
    const char16_t* Display;
    const char16_t* Link;
  } cases[] = {{u"首頁#https://a.tw/", u"首頁", u"https://a.tw/"}, {u"https://b.tw/", u"https://b.tw/", u"https://b.tw/"},
               {u"名#", u"名", u"名"}};
  for (const auto& c : cases) {
    String display, link;
    g->GetURLLink(c.Value, display, link);
    EXPECT_EQ(display, c.Display);
    EXPECT_EQ(link, c.Link);
  }
  String text = u"x";
  // From record 0 there is no prior record: the call answers false and clears text. The next
  // record's CORP_ID is C0002, the number 2 padded to four digits by customers(). The data link's
  // active record is restored afterwards.
  g->DataLink()->SetActiveRecord(0);
  EXPECT_FALSE(g->GetPriorRecordText(u"CORP_ID", text));
  EXPECT_EQ(text, u"");
  EXPECT_TRUE(g->GetNextRecordText(u"CORP_ID", text));
  EXPECT_EQ(text, u"C0002");
  EXPECT_EQ(g->DataLink()->ActiveRecord(), 0) << "the active record is put back";
  g->DataLink()->SetActiveRecord(2);
  EXPECT_TRUE(g->GetPriorRecordText(u"CORP_ID", text));
  EXPECT_EQ(text, u"C0002");
  EXPECT_FALSE(g->GetNextRecordText(u"NOPE", text));
  g->DataLink()->SetActiveRecord(0);
}

// Each case sets the grid's options and reads the platform grid's own option set. goFixedHorzLine
// comes with every case that lacks dgRowLinesDisableFixed, dgRowSelect drops goEditing, and
// dgColumnResize brings both column sizing and column moving.
TEST_F(QxGeometry, OptionsMapOntoThePlatformGrid) {
  customers(3);
  auto* g = grid({});
  const struct {
    TqxDBGridOptions Options;
    TGridOptions Expected;
  } cases[] = {
      {{QO::dgEditing, QO::dgColLines}, {goEditing, goFixedVertLine, goVertLine, goFixedHorzLine}},
      {{QO::dgEditing, QO::dgRowSelect}, {goRowSelect, goFixedHorzLine}},
      {{QO::dgRowLines, QO::dgRowLinesDisableFixed}, {goHorzLine}},
      {{QO::dgColumnResize, QO::dgRowResize, QO::dgTabs, QO::dgAlwaysShowEditor},
       {goColSizing, goColMoving, goRowSizing, goTabs, goAlwaysShowEditor, goFixedHorzLine}},
  };
  for (const auto& c : cases) {
    g->SetOptions(c.Options);
    EXPECT_EQ(g->TCustomGrid::Options(), c.Expected) << c.Options.ToInt();
  }
}

// Pending messages are pumped first, so the spy sees only what the setters cause. Setting the
// current options and giving 0 title lines or a 0 percent changes nothing, and nothing repaints.
TEST_F(QxGeometry, TheCurrentOptionsChangeNothingAndSettersRebuildOnlyWhenTheyMust) {
  customers(3);
  auto* g = grid({});
  pump();
  UiFixture::MessageSpy spy(g);
  g->SetOptions(g->Options());
  g->SetTitleLines(0);
  g->SetRowHeightPercent(0);
  pump();
  EXPECT_TRUE(spy.Only({WM_PAINT}).empty()) << "nothing repaints";
  EXPECT_EQ(g->RowHeightPercent(), 100);
  EXPECT_EQ(g->TitleLines(), 1);
  const Integer height = g->DefaultRowHeight();
  g->SetRowHeightPercent(200);
  EXPECT_GT(g->DefaultRowHeight(), height * 3 / 2);
  // A negative percent makes the property read 100 but leaves the 200% row height in place;
  // RestoreRowHeights lays out again with the last percent set.
  g->SetRowHeightPercent(-3);
  EXPECT_EQ(g->RowHeightPercent(), 100);
  EXPECT_GT(g->DefaultRowHeight(), height * 3 / 2) << "a bad percent sets 100 without a layout";
  g->RestoreRowHeights();
  EXPECT_GT(g->DefaultRowHeight(), height * 3 / 2) << "back to the last percent set";
  const Integer title = g->RowHeights(0);
  g->SetTitleLines(2);
  EXPECT_GT(g->RowHeights(0), title * 3 / 2);
}

// FixedCols counts data columns, so 1 becomes 2 in the platform grid once the indicator is added;
// the fixed column takes the title colour. A value of 40 is stored but not passed on, because it
// exceeds the grid's columns.
TEST_F(QxGeometry, FixedColsCountsDataColumnsAndIgnoresValuesThatDoNotFit) {
  customers(3);
  auto* g = grid({});
  g->SetFixedCols(1);
  EXPECT_EQ(g->TCustomGrid::FixedCols(), 2);
  EXPECT_EQ(g->GetColumnColor(1), g->TitleColor());
  EXPECT_EQ(g->GetColumnColor(2), g->Color());
  g->SetFixedCols(40);
  EXPECT_EQ(g->FixedCols(), 40) << "stored";
  EXPECT_EQ(g->TCustomGrid::FixedCols(), 2) << "and ignored";
}

}  // namespace
