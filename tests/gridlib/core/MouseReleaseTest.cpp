// What a release of the mouse does besides the platform's: the column
// filter list, disjunct cells and the selection reports.
#include "CoreFixture.h"
#include "gridlib/core/VynGridCompanions.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

class MouseReleaseTest : public CoreFixture {
 protected:
  // A grid whose header row opens filter lists: each column offers a
  // named condition and a plain value.
  TProbeVynGrid* filterGrid(Integer width = 400) {
    TProbeVynGrid* g = makeGrid(5, 6, width, 200);
    g->SetScrollBars(TScrollStyle::ssNone);
    filters = Handle(g->OnGetColumnFilter, [this](TObject*, Integer col, TStrings* list) {
      asked.push_back(col);
      list->Add(u"Large values=> 1000");
      list->Add(u"Small");
    });
    show(form);
    return g;
  }
  std::vector<Integer> asked;
  std::unique_ptr<THandler<TGetColumnFilterEvent>> filters;
  static TDropList* list(TProbeVynGrid* g) { return GridStateOf(*g).FDropList; }
};

TEST_F(MouseReleaseTest, FilterZoneOpensTheListBelowTheButtonWithNamesOnly) {
  TProbeVynGrid* g = filterGrid();
  const TRect R = g->CellRect(2, 0);
  clickAt(g, {R.Right - 10, R.Top + 5});
  TDropList* l = list(g);
  ASSERT_TRUE(l->Visible());
  EXPECT_EQ(GridStateOf(*g).FFilterCol, 2);
  EXPECT_EQ(l->Parent(), g);
  EXPECT_EQ(l->Top(), R.Top + 16);
  EXPECT_EQ(l->Left(), R.Right - 16);
  EXPECT_EQ(l->Width(), 150);
  EXPECT_EQ(l->Height(), 150);
  ASSERT_EQ(l->Items()->Count(), 2);
  EXPECT_EQ(Text(l->Items()->Strings(0)), "Large values");
  EXPECT_EQ(Text(l->Items()->Strings(1)), "Small");
  EXPECT_EQ(l->ItemIndex(), 0);
  // A release anywhere else closes it.
  const TRect other = g->CellRect(1, 3);
  clickAt(g, {other.Left + 5, other.Top + 5});
  EXPECT_FALSE(l->Visible());
  EXPECT_EQ(GridStateOf(*g).FFilterCol, -1);
}

TEST_F(MouseReleaseTest, ReleasesOutsideTheFilterZoneOpenNothing) {
  struct TCase {
    const char* name;
    Integer dx;  // from the cell's right edge
    Integer dy;  // from its top
    Integer row;
  };
  const TCase cases[] = {
      {"three pixels from the right edge", -3, 5, 0},
      {"left of the button", -17, 5, 0},
      {"below the button", -10, 19, 0},
      {"another row", -10, 5, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = filterGrid();
    const TRect R = g->CellRect(2, c.row);
    if (c.dy >= R.Bottom - R.Top) g->SetRowHeights(c.row, c.dy + 5);
    clickAt(g, {R.Right + c.dx, g->CellRect(2, c.row).Top + c.dy});
    EXPECT_FALSE(list(g)->Visible());
    EXPECT_EQ(GridStateOf(*g).FFilterCol, -1);
    DropAllWindows();
  }
}

TEST_F(MouseReleaseTest, FilterListAutoSizesToItsItemsAndCanTakeTheColumnsWidth) {
  TProbeVynGrid* g = filterGrid();
  g->FilterDropDown()->SetAutoSize(true);
  const TRect R = g->CellRect(1, 0);
  clickAt(g, {R.Right - 10, R.Top + 5});
  TDropList* l = list(g);
  ASSERT_TRUE(l->Visible());
  EXPECT_EQ(l->Height(), 2 * l->ItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE));
  const Integer widest = std::max(l->Canvas()->TextWidth(u"Large values"), l->Canvas()->TextWidth(u"Small"));
  EXPECT_EQ(l->Width(), widest + 8 + 2 * GetSystemMetrics(SM_CXEDGE));
  clickAt(g, {10, 60});
  g->FilterDropDown()->SetColumnWidth(true);
  clickAt(g, {R.Right - 10, R.Top + 5});
  EXPECT_EQ(l->Left(), R.Left);
  EXPECT_EQ(l->Width(), R.Right - R.Left);
}

// With hidden columns in front, the list is for the real column and stands
// at the displayed cell; past the grid's right edge it ends at that cell's
// right edge.
TEST_F(MouseReleaseTest, FilterListOfAColumnBehindHiddenOnesUsesTheDisplayedCellForItsPlace) {
  TProbeVynGrid* g = makeGrid(6, 6, 300, 200);
  g->SetScrollBars(TScrollStyle::ssNone);
  filters = Handle(g->OnGetColumnFilter, [this](TObject*, Integer col, TStrings* list) {
    asked.push_back(col);
    list->Add(u"Only");
  });
  g->HideColumns(1, 2);
  show(form);
  // Displayed column 3 is real column 5, the last one shown.
  ASSERT_EQ(g->DisplayToRealCol(3), 5);
  g->SetColWidths(3, 100);
  const TRect R = g->CellRect(3, 0);
  ASSERT_GT(R.Right - 16 + 150, g->Width());
  clickAt(g, {R.Right - 10, R.Top + 5});
  TDropList* l = list(g);
  ASSERT_TRUE(l->Visible());
  EXPECT_EQ(GridStateOf(*g).FFilterCol, 5);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), 5);
  EXPECT_EQ(l->Left(), std::max<Integer>(0, R.Right - 150));
}

TEST_F(MouseReleaseTest, CtrlClicksListAndUnlistCellsAndAPlainClickLeavesOnlyItsCell) {
  TProbeVynGrid* g = shown(5, 6);
  g->MouseActions()->SetDisjunctCellSelect(true);
  const auto at = [g](Integer c, Integer r) {
    const TRect R = g->CellRect(c, r);
    return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  };
  clickAt(g, at(2, 2), {ssCtrl});
  clickAt(g, at(3, 4), {ssCtrl});
  EXPECT_TRUE(g->IsDisjunctCellSelected(2, 2));
  EXPECT_TRUE(g->IsDisjunctCellSelected(3, 4));
  clickAt(g, at(2, 2), {ssCtrl});
  EXPECT_FALSE(g->IsDisjunctCellSelected(2, 2));
  EXPECT_TRUE(g->IsDisjunctCellSelected(3, 4));
  clickAt(g, at(1, 3));
  EXPECT_EQ(g->SelectedCells()->Count(), 1);
  EXPECT_TRUE(g->IsDisjunctCellSelected(1, 3));
  // A click on a fixed cell without Ctrl empties the list.
  clickAt(g, at(0, 3));
  EXPECT_EQ(g->SelectedCells()->Count(), 0);
}

TEST_F(MouseReleaseTest, RefusedCellEndsTheReleaseWithoutListingOrReporting) {
  TProbeVynGrid* g = shown(5, 6);
  g->MouseActions()->SetDisjunctCellSelect(true);
  Integer reports = 0;
  auto sel = Handle(g->OnSelectionChanged, [&](TObject*, Integer, Integer, Integer, Integer) { ++reports; });
  bool refuse = false;
  auto gate = Handle(g->OnSelectCell, [&](TObject*, Integer, Integer, bool& can) { can = !refuse; });
  const TRect R = g->CellRect(3, 3);
  refuse = true;
  // The release alone, as after a press the gate let through.
  mouseUp(g, {R.Left + 5, R.Top + 5});
  EXPECT_EQ(g->SelectedCells()->Count(), 0);
  EXPECT_EQ(reports, 0);
}

// Rows from 65,536 on are cells of their own (a 16-bit packing made row
// 65,537 the same cell as row 1).
TEST_F(MouseReleaseTest, CtrlClickedCellsBeyondRow65536StayApartFromTheFirstRows) {
  TProbeVynGrid* g = shown(4, 70000, 400, 200);
  g->MouseActions()->SetDisjunctCellSelect(true);
  const TRect first = g->CellRect(1, 1);
  clickAt(g, {first.Left + 5, first.Top + 5}, {ssCtrl});
  g->SetTopRow(65537);
  pump();
  const TRect far = g->CellRect(1, 65537);
  clickAt(g, {far.Left + 5, far.Top + 5}, {ssCtrl});
  EXPECT_EQ(g->SelectedCells()->Count(), 2);
  EXPECT_TRUE(g->IsDisjunctCellSelected(1, 1));
  EXPECT_TRUE(g->IsDisjunctCellSelected(1, 65537));
  clickAt(g, {far.Left + 5, far.Top + 5}, {ssCtrl});
  EXPECT_TRUE(g->IsDisjunctCellSelected(1, 1));
  EXPECT_FALSE(g->IsDisjunctCellSelected(1, 65537));
}

TEST_F(MouseReleaseTest, ReleaseReportsTheNewSelectionOnceItChanged) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetOptions(g->Options() + goRangeSelect);
  std::vector<TGridRect> reports;
  auto sel = Handle(g->OnSelectionChanged, [&](TObject*, Integer l, Integer t, Integer r, Integer b) {
    reports.push_back({l, t, r, b});
  });
  const auto at = [g](Integer c, Integer r) {
    const TRect R = g->CellRect(c, r);
    return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  };
  drag(g, at(1, 1), at(3, 3));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (TGridRect{1, 1, 3, 3}));
  reports.clear();
  // A click on the cell that is already the whole selection reports nothing new.
  clickAt(g, at(2, 2));
  clickAt(g, at(2, 2));
  const auto last = reports;
  clickAt(g, at(2, 2));
  EXPECT_EQ(reports.size(), last.size());
}

}  // namespace
