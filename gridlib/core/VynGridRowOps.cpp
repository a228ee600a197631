// TVynStringGrid: clearing the normal cells, the selection or the grid,
// adding rows and columns, and removing or hiding rows and columns by
// selection, check box or duplicate text. The removals go through the row
// and column operations of VynGridRows.cpp, which keep every list of the
// grid in step with the rows.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

// ---- Clearing --------------------------------------------------------------------------------------------

void TVynStringGrid::ClearNormalRows(Integer RowIndex, Integer RCount) {
  if (RowCount() == 0 || ColCount() == 0 || RCount <= 0) return;
  ClearRect(FixedCols(), RowIndex, AllColCount() - St().FFixedRightCols - 1, RowIndex + RCount - 1);
}

void TVynStringGrid::ClearNormalCols(Integer ColIndex, Integer CCount) {
  if (RowCount() == 0 || ColCount() == 0 || CCount <= 0) return;
  ClearRect(ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - St().FFixedFooters - 1);
}

void TVynStringGrid::ClearNormalCells() {
  // Column 0 carries the nodes; without fixed columns it is cleared too.
  if (FixedCols() == 0 && HasNodes()) RemoveAllNodes();
  if (RowCount() == 0 || ColCount() == 0) return;
  ClearRect(FixedCols(), FixedRows(), AllColCount() - St().FFixedRightCols - 1, RowCount() - St().FFixedFooters - 1);
}

void TVynStringGrid::Clear() {
  if (!Destroying() && HasNodes()) RemoveAllNodes();
  if (RowCount() > 0 && ColCount() > 0) ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
  St().SearchInc.clear();
  if (St().FNumHidden > 0) Invalidate();
}

void TVynStringGrid::ClearSelection() {
  TUpdateScope lock(this);
  if (St().FMouseActions->DisjunctRowSelect()) {
    const bool persistent = St().FMouseActions->RowSelectPersistent();
    for (Integer r = FixedRows(); r < RowCount(); ++r) {
      const Integer flag = persistent ? RealRowIndex(r) : r;
      if (flag < St().FRowSelect->Count() && St().FRowSelect->Items(flag)) ClearRows(r, 1);
    }
  } else if (St().FMouseActions->DisjunctColSelect()) {
    for (Integer c = FixedCols(); c < ColCount() && c < St().FColSelect->Count(); ++c)
      if (St().FColSelect->Items(c)) ClearCols(c, 1);
  } else {
    const TGridRect s = Selection();
    ClearRect(s.Left, s.Top, s.Right, s.Bottom);
  }
}

// ---- Adding -------------------------------------------------------------------------------------------------

void TVynStringGrid::AddRow() {
  if (St().FFloatingFooter->Visible() && RowCount() > 0) {
    // The new row comes in before the footer's row.
    InsertRows(RowCount() - 1, 1, true);
    if (St().FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow) ClearRows(RowCount() - 2, 1);
    return;
  }
  InsertRows(RowCount(), 1, true);
  ClearRows(RowCount() - 1, 1);
}

void TVynStringGrid::AddColumn() { InsertCols(ColCount(), 1); }

// ---- Removing and hiding by selection ----------------------------------------------------------------------

namespace {

// Whether row R is in the selection the row operations go by: its
// disjunct flag (by real row with RowSelectPersistent) or the rectangle.
bool RowInSelection(TVynStringGrid* G, TList* RowSelect, Integer R) {
  if (G->MouseActions()->DisjunctRowSelect()) {
    const Integer flag = G->MouseActions()->RowSelectPersistent() ? G->RealRowIndex(R) : R;
    return flag >= 0 && flag < RowSelect->Count() && RowSelect->Items(flag);
  }
  const TGridRect s = G->Selection();
  return R >= std::min(s.Top, s.Bottom) && R <= std::max(s.Top, s.Bottom);
}

}  // namespace

void TVynStringGrid::RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked) {
  TUpdateScope lock(this);
  for (Integer r = RowCount() - 1; r >= FixedRows(); --r)
    if (IsChecked(CheckBoxColumn, RealRowIndex(r)) == RemoveChecked) RemoveRows(r, 1);
}

void TVynStringGrid::RemoveSelectedRows() {
  TUpdateScope lock(this);
  std::vector<Integer> rows;
  if (St().FMouseActions->DisjunctRowSelect()) {
    for (Integer r = FixedRows(); r < RowCount() - St().FFixedFooters; ++r)
      if (RowInSelection(this, St().FRowSelect, r)) rows.push_back(r);
    // The selection is cleared anyway: emptying it first spares every
    // removal shifting the flags of the rows below.
    ClearRowSelect();
    St().FRowSelect->Clear();
  } else {
    const TGridRect s = Selection();
    for (Integer r = std::max(std::min(s.Top, s.Bottom), FixedRows()); r <= std::max(s.Top, s.Bottom); ++r)
      rows.push_back(r);
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) RemoveRowBlock(*it, 1);
}

void TVynStringGrid::RemoveUnSelectedRows() {
  TUpdateScope lock(this);
  std::vector<Integer> rows;
  for (Integer r = FixedRows(); r < RowCount() - St().FFixedFooters; ++r)
    if (!RowInSelection(this, St().FRowSelect, r)) rows.push_back(r);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) RemoveRowBlock(*it, 1);
}

namespace {

// Hides the rows whose selection state is Selected, footers included,
// bottom-up so that the rows still to hide keep their places.
void HideRowsBySelection(TVynStringGrid* G, TList* RowSelect, bool Selected) {
  std::vector<Integer> rows;
  for (Integer r = G->FixedRows(); r < G->RowCount(); ++r)
    if (RowInSelection(G, RowSelect, r) == Selected) rows.push_back(r);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const Integer real = G->RealRowIndex(*it);
    G->HideRows(real, real);
  }
}

}  // namespace

void TVynStringGrid::HideSelectedRows() {
  TUpdateScope lock(this);
  HideRowsBySelection(this, St().FRowSelect, true);
}

void TVynStringGrid::HideUnSelectedRows() {
  TUpdateScope lock(this);
  HideRowsBySelection(this, St().FRowSelect, false);
}

void TVynStringGrid::RemoveSelectedCols() {
  TUpdateScope lock(this);
  if (St().FMouseActions->DisjunctColSelect()) {
    for (Integer c = std::min(ColCount(), St().FColSelect->Count()) - 1; c >= FixedCols(); --c)
      if (St().FColSelect->Items(c)) {
        RemoveCols(DisplayToRealCol(c), 1);
        St().FColSelect->Delete(c);
      }
    return;
  }
  const TGridRect s = Selection();
  for (Integer c = std::max(s.Left, s.Right); c >= std::min(s.Left, s.Right); --c) RemoveCols(DisplayToRealCol(c), 1);
}

void TVynStringGrid::RemoveUnSelectedCols() {
  TUpdateScope lock(this);
  const bool disjunct = St().FMouseActions->DisjunctColSelect();
  const TGridRect s = Selection();
  for (Integer c = ColCount() - 1; c >= FixedCols(); --c) {
    const bool selected =
        disjunct ? c < St().FColSelect->Count() && St().FColSelect->Items(c) : c >= s.Left && c <= s.Right;
    if (selected) continue;
    RemoveCols(DisplayToRealCol(c), 1);
    if (disjunct && c < St().FColSelect->Count()) St().FColSelect->Delete(c);
  }
  ClearColSelect();
}

void TVynStringGrid::RemoveDuplicates(Integer ACol, bool DoCase) {
  // A column outside the grid reads empty in every row: every row but the
  // first would go.
  if (ACol < 0 || ACol >= ColCount()) return;
  TUpdateScope lock(this);
  const Integer col = DisplayToRealCol(ACol);
  // Texts are looked up where they lie; only the first of each is kept.
  struct THash {
    using is_transparent = void;
    std::size_t operator()(StringView S) const { return std::hash<StringView>{}(S); }
  };
  std::unordered_set<String, THash, std::equal_to<>> seen;
  TCellTextReader reader(*this);
  String upper;
  Integer r = FixedRows();
  while (r < RowCount() - St().FFixedFooters) {
    const String& text = reader.Cell(col, r);
    if (!DoCase) upper = AnsiUpperCase(text);
    const String& key = DoCase ? text : upper;
    if (seen.contains(StringView(key))) {
      RemoveRowBlock(r, 1);
    } else {
      seen.emplace(key);
      ++r;
    }
  }
}
