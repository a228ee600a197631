// The left double click (auto-size by a header border, cell buttons,
// editing started by a double click, the fixed-cell editor) and the right
// button (select on right click, disjunct rows kept for a popup menu, link
// cells edited, a move left alone), through the real input path.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridCompanions.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Menus.h"

namespace {

class DoubleRightClickTest : public CoreFixture {
 protected:
  // Builds a shown 460 by 200 grid and makes every column 70 wide, so the later checks can spot a
  // sized column as any width that is no longer 70.
  TProbeVynGrid* grid(Integer cols = 5, Integer rows = 6) {
    TProbeVynGrid* g = shown(cols, rows, 460, 200);
    for (Integer c = 0; c < cols; ++c) g->SetColWidths(c, 70);
    return g;
  }
  // Integer midpoint of the cell's rectangle: a point well inside the cell and away from its
  // borders, where a border hit or a cell button could change what a click does.
  static TPoint Centre(TProbeVynGrid* g, Integer c, Integer r) {
    const TRect x = g->CellRect(c, r);
    return {(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2};
  }
};

// Records the grid's double-click flag as each left release arrives.
class TReleaseWatch : public TObject {
 public:
  // Swaps in Hooked as the grid's WindowProc and keeps the previous handler; the destructor puts
  // it back, so a watch must be destroyed before its grid.
  explicit TReleaseWatch(TProbeVynGrid* g) : grid_(g), saved_(g->WindowProc) {
    g->WindowProc = TWndMethod(this, &TReleaseWatch::Hooked);
  }
  ~TReleaseWatch() override { grid_->WindowProc = saved_; }
  // One entry per left-button release, in arrival order.
  std::vector<bool> Seen;

 private:
  // Reads FDblClk before passing the message on, so each entry is the flag as the double click
  // left it, not as the release handling leaves it.
  void Hooked(TMessage& m) {
    if (m.Msg == WM_LBUTTONUP) Seen.push_back(GridStateOf(*grid_).FDblClk);
    saved_(m);
  }
  TProbeVynGrid* grid_;
  TWndMethod saved_;
};

TEST_F(DoubleRightClickTest, AHeaderBorderDoubleClickAutoSizesTheColumnItBounds) {
  struct Case {
    const char* name;
    // The point: column C's left (-1) or right (+1) edge, at dx from it.
    Integer col, side, dx;
    Integer sized;  // the column whose width changes, -1 none
    // A border was hit: the release that follows only ends the double
    // click (also at the first scrolling column's left edge, which sizes
    // nothing).
    bool onBorder;
  };
  // With dx 2 the point is 2 pixels inside column 2 from its left border, which counts as that
  // border and sizes column 1. With dx 4 it is inside the cell, so nothing is sized and the
  // release still sees no border.
  const Case cases[] = {
      {"left border of column 2 sizes column 1", 2, -1, 2, 1, true},
      {"right border of column 2 sizes column 2", 2, +1, -2, 2, true},
      {"left border of the first scrolling column sizes nothing", 1, -1, 2, -1, true},
      {"beyond the last column sizes the last one", 4, +1, 2, 4, true},
      {"four pixels away is inside the cell", 2, -1, 4, -1, false},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = grid();
    g->SetOptions(g->Options() + goColSizing);
    // Row 3 holds text wider than 70 in every column, so an auto-size always changes the width it
    // touches.
    for (Integer col = 0; col < 5; ++col) g->SetCells(col, 3, u"a rather long text that does not fit the cell");
    std::vector<Integer> ended;
    auto end = Handle(g->OnEndColumnSize, [&](TObject*, Integer col) { ended.push_back(col); });
    bool cellDbl = false;
    auto dbl = Handle(g->OnDblClickCell, [&](TObject*, Integer, Integer) { cellDbl = true; });
    const TRect r = g->CellRect(c.col, 0);
    // What the double click left for the release that follows it.
    TReleaseWatch watch(g);
    // The point is 5 pixels below the header's top, on the chosen edge shifted by dx.
    doubleClick(g, TPoint{(c.side < 0 ? r.Left : r.Right) + c.dx, r.Top + 5});
    // A double click sends two releases; the second entry is the one that follows the double
    // click.
    ASSERT_EQ(watch.Seen.size(), 2u) << c.name;
    EXPECT_EQ(watch.Seen[1], c.onBorder) << c.name;
    EXPECT_FALSE(GridStateOf(*g).FDblClk) << c.name << ": the release ends the double click";
    for (Integer col = 0; col < 5; ++col)
      EXPECT_EQ(g->ColWidths(col) != 70, col == c.sized) << c.name << " column " << col;
    EXPECT_EQ(ended, c.sized < 0 ? std::vector<Integer>{} : std::vector<Integer>{c.sized}) << c.name;
    // A sizing double click ends there; the release that follows sorts
    // nothing.
    EXPECT_EQ(cellDbl, c.sized < 0) << c.name;
    EXPECT_FALSE(GridStateOf(*g).FForceSel) << c.name;
  }
}

TEST_F(DoubleRightClickTest, ARefusedSizeLeavesTheWidthButEndsTheDoubleClick) {
  TProbeVynGrid* g = grid();
  g->SetOptions(g->Options() + goColSizing);
  g->SetCells(1, 2, u"a rather long text that does not fit the cell");
  auto refuse = Handle(g->OnColumnSize, [](TObject*, Integer, bool& Allow) { Allow = false; });
  bool cellDbl = false;
  auto dbl = Handle(g->OnDblClickCell, [&](TObject*, Integer, Integer) { cellDbl = true; });
  // One pixel right of column 2's left border, in the header row: the border of column 1.
  doubleClick(g, TPoint{g->CellRect(2, 0).Left + 1, 5});
  EXPECT_EQ(g->ColWidths(1), 70);
  EXPECT_FALSE(cellDbl);
}

TEST_F(DoubleRightClickTest, ACellButtonTakesNoDoubleClickAndOtherCellsReportTheirs) {
  TProbeVynGrid* g = grid();
  g->AddButton(2, 2, 40, 18, u"Go", TCellHAlign::haLeft, TCellVAlign::vaTop);
  std::vector<std::string> cells;
  // The handler's parameters arrive as (ARow, ACol); the entry is written column first, so "3,4"
  // means column 3, row 4.
  auto dbl = Handle(g->OnDblClickCell, [&](TObject*, Integer ARow, Integer ACol) {
    cells.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
  });
  Integer plain = 0;
  auto any = Handle(g->OnDblClick, [&](TObject*) { ++plain; });
  const TRect b = g->GetCellControlRect(2, 2);
  // The button must have a real area, or the first double click would land on the cell itself.
  ASSERT_FALSE(IsRectEmpty(&b));
  doubleClick(g, TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(plain, 0);
  // Away from the button, both the cell event and the plain double-click event fire once.
  doubleClick(g, Centre(g, 3, 4));
  EXPECT_EQ(cells, (std::vector<std::string>{"3,4"}));
  EXPECT_EQ(plain, 1);
}

TEST_F(DoubleRightClickTest, EditOnDoubleClickOnlyOpensTheEditorOnAnEditableCell) {
  TProbeVynGrid* g = grid();
  g->SetCells(2, 3, u"abc");
  // goEditing is off, so only the edit-on-double-click setting can open the editor; the double
  // click turns goEditing on and moves the current cell to (2, 3).
  g->MouseActions()->SetEditOnDblClickOnly(true);
  ASSERT_FALSE(g->Options().Contains(goEditing));
  doubleClick(g, Centre(g, 2, 3));
  EXPECT_TRUE(g->Options().Contains(goEditing));
  EXPECT_TRUE(g->EditorMode());
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_TRUE(g->InplaceEditor()->Visible());
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Row(), 3);
  EXPECT_FALSE(g->MouseActions()->RangeSelectAndEdit());
}

TEST_F(DoubleRightClickTest, TheFixedCellEditorOpensOnAHeaderUnlessTheApplicationAllowsTheClick) {
  for (bool allowed : {false, true}) {
    TProbeVynGrid* g = grid();
    g->SetCells(2, 0, u"Name");
    g->MouseActions()->SetFixedRowsEdit(TGridFixedCellEdit::fceDblClick);
    // The handler only ever sets CanEdit to true; with allowed false it leaves the value the grid
    // passes in untouched.
    auto can = Handle(g->OnCanEditCell, [&](TObject*, Integer, Integer, bool& CanEdit) {
      if (allowed) CanEdit = true;
    });
    doubleClick(g, Centre(g, 2, 0));
    TGridTransEdit* e = g->TransEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Visible(), !allowed);
    if (allowed) continue;
    // The fixed-cell editor sits 1 pixel inside the header cell on each side and starts with the
    // header's text.
    TRect want = g->CellRect(2, 0);
    InflateRect(&want, -1, -1);
    EXPECT_EQ(e->BoundsRect(), want);
    EXPECT_EQ(Text(e->Text()), "Name");
    EXPECT_EQ(e->Col(), 2);
    EXPECT_EQ(e->Row(), 0);
  }
}

TEST_F(DoubleRightClickTest, SelectOnRightClickMovesTheCurrentCellBeforeTheEventButNotOntoAFixedCell) {
  struct Case {
    const char* name;
    bool select;
    Integer col, row;
    Integer wantCol, wantRow;
  };
  // (1, 1) is the current cell before any click, so a case expecting it shows that the right click
  // left the current cell where it was.
  const Case cases[] = {{"normal cell", true, 3, 4, 3, 4},
                        {"fixed column", true, 0, 4, 1, 1},
                        {"header", true, 3, 0, 1, 1},
                        {"setting off", false, 3, 4, 1, 1}};
  for (const Case& c : cases) {
    TProbeVynGrid* g = grid();
    g->MouseActions()->SetSelectOnRightClick(c.select);
    std::vector<std::string> seen;
    // Records the current cell at the moment the event fires, which shows whether the move
    // happened before the handler ran.
    auto right = Handle(g->OnRightClickCell, [&](TObject*, Integer ARow, Integer ACol) {
      seen.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " at " + std::to_string(g->Col()) + "," +
                     std::to_string(g->Row()));
    });
    clickAt(g, Centre(g, c.col, c.row), {}, TMouseButton::mbRight);
    const std::string want = std::to_string(c.col) + "," + std::to_string(c.row) + " at " + std::to_string(c.wantCol) +
                             "," + std::to_string(c.wantRow);
    EXPECT_EQ(seen, std::vector<std::string>{want}) << c.name;
  }
}

TEST_F(DoubleRightClickTest, ARightClickInsideSeveralDisjunctRowsKeepsThemForThePopupMenu) {
  struct Case {
    const char* name;
    bool menu;
    Integer row;
    std::vector<Integer> selected;
  };
  const Case cases[] = {{"inside, with a menu", true, 3, {2, 3, 4}},
                        {"outside, with a menu", true, 1, {1}},
                        {"inside, no menu", false, 3, {3}}};
  for (const Case& c : cases) {
    // Seven rows give data rows 1 to 6; rows 2 to 4 are selected before the click.
    TProbeVynGrid* g = grid(5, 7);
    g->MouseActions()->SetSelectOnRightClick(true);
    g->MouseActions()->SetDisjunctRowSelect(true);
    auto* menu = new TPopupMenu(form);
    menu->Items()->Add(new TMenuItem(menu));
    if (c.menu) g->SetPopupMenu(menu);
    for (Integer r : {2, 3, 4}) g->SetRowSelect(r, true);
    // The menu opens at the release: close it.
    if (c.menu) whenIdle({[&] { key(VK_ESCAPE); }});
    clickAt(g, Centre(g, 2, c.row), {}, TMouseButton::mbRight);
    std::vector<Integer> selected;
    // Starts at row 1 to skip the fixed header row.
    for (Integer r = 1; r < g->RowCount(); ++r)
      if (g->GetRowSelect(r)) selected.push_back(r);
    EXPECT_EQ(selected, c.selected) << c.name;
  }
}

TEST_F(DoubleRightClickTest, ARightClickOnALinkOpensTheEditorOnIt) {
  TProbeVynGrid* g = grid();
  g->SetOptions(g->Options() + goEditing);
  g->SetURLShow(true);
  g->SetURLEdit(true);
  g->SetCells(3, 2, u"http://example.org/a");
  g->SetCells(3, 4, u"plain text");
  // A right click on plain text opens no editor; only the link cell at (3, 2) does, and it moves
  // the current cell there.
  clickAt(g, Centre(g, 3, 4), {}, TMouseButton::mbRight);
  EXPECT_FALSE(g->EditorMode());
  clickAt(g, Centre(g, 3, 2), {}, TMouseButton::mbRight);
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_TRUE(g->EditorMode());
}

}  // namespace
