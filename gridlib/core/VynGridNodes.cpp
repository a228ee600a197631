// TVynStringGrid: tree nodes. A node is a ctNode record in column 0 of its
// row; the level of every row is the node level of its column-0 record.
// Contracting hides the node's rows (hidden-row items), expanding shows
// them again.
#include <algorithm>
#include <climits>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"

namespace {

// Passes G through only when it is a node graphic and returns null otherwise, so EnclosingNodes
// can treat any non-node column-0 graphic as if there were none.
TCellGraphic* NodeRecord(TCellGraphic* g) { return g && g->CellType() == TCellType::ctNode ? g : nullptr; }

}  // namespace

// ---- Queries ----------------------------------------------------------------------------------------

bool TVynStringGrid::IsNode(Integer ARow) { return ARow >= 0 && GetCellType(0, ARow) == TCellType::ctNode; }

// Negative rows read false; a summary row is marked only by the type of its column-0 record, with
// no span or level of its own.
bool TVynStringGrid::IsSummary(Integer ARow) { return ARow >= 0 && GetCellType(0, ARow) == TCellType::ctSummary; }

// True means contracted: ContractNode sets the node's boolean and ExpandOneNode clears it. Rows
// that are not nodes read false.
bool TVynStringGrid::GetNodeState(Integer ARow) {
  TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr;
  return g && g->CellBoolean();
}

// ARow is a displayed row, while ContractNode and ExpandNode take real rows, hence the conversion.
// Nothing happens when the row is not a node or already has the asked-for state.
void TVynStringGrid::SetNodeState(Integer ARow, bool Value) {
  if (!IsNode(ARow) || GetNodeState(ARow) == Value) return;
  if (Value) ContractNode(RealRowIndex(ARow));
  else ExpandNode(RealRowIndex(ARow));
}

// Only node rows report a level here. Normal rows also carry a level in their column-0 record, but
// they read -1, so callers that need the level of any row read CellRecord directly.
Integer TVynStringGrid::GetNodeLevel(Integer ARow) {
  if (!IsNode(ARow)) return -1;
  TCellProperties* p = CellRecord(0, ARow);
  return p ? p->NodeLevel() : -1;
}

// The span is kept in the node graphic's CellIndex and counts the node row itself. A node at row 3
// with span 4 covers rows 3 to 6. Rows that are not nodes read -1.
Integer TVynStringGrid::GetNodeSpan(Integer ARow) {
  TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr;
  return g ? g->CellIndex() : -1;
}

// Rows that are not nodes are ignored without notice; the same holds for UpdateNodeSpan and
// UpdateSubNodeCount.
void TVynStringGrid::SetNodeSpan(Integer ARow, Integer Span) {
  if (TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr) g->SetCellIndex(Span);
}

void TVynStringGrid::UpdateNodeSpan(Integer ARow, Integer Delta) {
  if (TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr) g->SetCellIndex(g->CellIndex() + Delta);
}

// The sub-node count is kept in the graphic's CellErrFrom field; rows that are not nodes read 0.
Integer TVynStringGrid::GetSubNodeCount(Integer ARow) {
  TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr;
  return g ? g->CellErrFrom() : 0;
}

void TVynStringGrid::UpdateSubNodeCount(Integer ARow, Integer Delta) {
  if (TCellGraphic* g = IsNode(ARow) ? SlotGraphic(0, ARow) : nullptr) g->SetCellErrFrom(g->CellErrFrom() + Delta);
}

// The indent is in pixels and works for any row with a column-0 record, not only for nodes. For
// example, level 2 with a NodeIndent of 12 gives 24.
Integer TVynStringGrid::GetNodeIndent(Integer ARow) {
  if (!HasNodes() || ARow < 0) return 0;
  TCellProperties* p = CellRecord(0, ARow);
  return p ? p->NodeLevel() * St().FCellNode->NodeIndent() : 0;
}

// The displayed row after the last row of the node at ARow: its span,
// cut at the last row, or up to the next node row for a span of 0 or less.
Integer TVynStringGrid::NodeEnd(Integer ARow, Integer Span) {
  // Example: ARow 5, span 3 and RowCount 7 give min(8, 7) = 7, so the result is 7.
  if (Span > 0) return std::min(ARow + Span, RowCount());
  Integer e = ARow + 1;
  while (e < RowCount() && !IsNode(e)) ++e;
  return e;
}

// Shifts the level of the column-0 records in rows FromRow to FromRow+Count-1, cut to the grid. A
// level never goes below 0.
void TVynStringGrid::ChangeNodeLevels(Integer FromRow, Integer Count, Integer Delta) {
  const Integer last = std::min(FromRow + Count, RowCount());
  for (Integer r = std::max(FromRow, 0); r < last; ++r) {
    // Raising goes through GetCellProperties. Lowering reads only CellRecord, so a row without a
    // record is skipped.
    TCellProperties* p = Delta > 0 ? GetCellProperties(0, r) : CellRecord(0, r);
    if (p) p->SetNodeLevel(std::max(p->NodeLevel() + Delta, 0));
  }
}

// Chooses the tree-line shape that PaintTreeLines draws. 0 is a node row. 1 ends the vertical line
// at the middle of the row. 2 carries the line on to the next row when that row's level is at
// least this row's level.
Integer TVynStringGrid::GetNodeSpanType(Integer ARow) {
  if (IsNode(ARow)) return 0;
  // The last data row above the fixed footers always ends the line. For example, with RowCount 10
  // and one footer, rows 8 and up give 1.
  if (ARow >= RowCount() - St().FFixedFooters - 1) return 1;
  TCellProperties* next = CellRecord(0, ARow + 1);
  TCellProperties* here = CellRecord(0, ARow);
  const Integer level = here ? here->NodeLevel() : 0;
  return next && next->NodeLevel() >= level ? 2 : 1;
}

// Tests whether client X falls on the expand button of ARow. When precise node clicks are off, any
// X counts. Otherwise the button band runs from c+(l-1)*n to b+l*n.
bool TVynStringGrid::IsInNodeButton(Integer ARow, Integer X) {
  if (!St().FMouseActions->PreciseNodeClick()) return true;
  const Integer l = GetNodeLevel(ARow), n = St().FCellNode->NodeIndent();
  Integer b = 4, c = 4;
  // b widens the band on the right and c moves its left edge, for each node look. A glyph uses
  // half its width, or 0 when there is no glyph.
  switch (St().FCellNode->NodeType()) {
    case TNodeType::cn3D:
      b = 6;
      c = 0;
      break;
    case TNodeType::cnGlyph: {
      TBitmap* glyph = St().FCellNode->ExpandGlyph();
      const bool empty = !glyph || glyph->Empty();
      b = empty ? 0 : glyph->Width() / 2;
      c = empty ? 0 : 2;
      break;
    }
    case TNodeType::cnLeaf:
      b = 8;
      c = 2;
      break;
    default:  // cnFlat, cnXP
      break;
  }
  // Example: the flat look at level 1 with an indent of 12 gives 4 < X < 16.
  if (BiDiMode() != TBiDiMode::bdRightToLeft) return c + (l - 1) * n < X && X < b + l * n;
  // In right-to-left mode the band is measured from the control's right edge. The vertical scroll
  // bar's width is added when not all non-fixed rows fit.
  const Integer v = RowCount() - FixedRows() > VisibleRowCount() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const Integer w = Width();
  return w - 2 - l * n - b <= X + v && X + v < w - (l - 1) * n;
}

// Walks up from ARow to the first non-fixed row. For a node row, only nodes of a lower level
// count, and the row itself is the fallback. For a normal row, any node counts, and the fallback
// is -1. hidden keeps adding span-1 for each contracted node it meets, so the test compares
// displayed extents. Example: an expanded node at 3 with span 4 holds ARow 5, because 5 < 7.
Integer TVynStringGrid::GetParentRow(Integer ARow) {
  if (!HasNodes()) return -1;
  const bool node = IsNode(ARow);
  const Integer limit = node ? GetNodeLevel(ARow) : INT_MAX;
  const Integer fallback = node ? ARow : -1;
  Integer hidden = 0;
  for (Integer r = ARow; r >= FixedRows(); --r) {
    if (!IsNode(r) || GetNodeLevel(r) >= limit) continue;
    const Integer s = GetNodeSpan(r);
    if (GetNodeState(r)) hidden += s - 1;
    if (ARow < r + s - hidden) return r;
  }
  return fallback;
}

// ---- Making and removing nodes ------------------------------------------------------------------------

void TVynStringGrid::AddNode(Integer ARow, Integer Span) {
  // ARow is a real row. The node starts expanded (boolean false), with its span in CellIndex and
  // no sub-nodes.
  const Integer d = RealToDisplayRow(ARow);
  TCellGraphic* g = CreateCellGraphic(0, d);
  g->SetCellType(TCellType::ctNode);
  g->SetCellBoolean(false);
  g->SetCellIndex(Span);
  g->SetCellErrFrom(0);
  g->CellVar = Variant(-1);
  g->SetCellHAlign(haBeforeText);
  g->SetCellVAlign(vaCenter);
  // A span past the last row ends at the last row.
  if (Span > 0) ChangeNodeLevels(d, Span, 1);
  // The first node repaints column 0 so the indents show. Afterwards the current cell moves off
  // column 0 whenever there is another column.
  if (St().FNumNodes == 0) RepaintCol(0);
  ++St().FNumNodes;
  if (Col() == 0 && ColCount() > 1) TCustomGrid::SetCol(1);
}

// Only marks the row type. Levels and node counts stay as they are.
void TVynStringGrid::SetSummaryRow(Integer ARow) {
  CreateCellGraphic(0, RealToDisplayRow(ARow))->SetCellType(TCellType::ctSummary);
}

// Expands the node first so its rows show again, then lowers the levels over the same span that
// AddNode raised. The node count never drops below 0.
void TVynStringGrid::RemoveNode(Integer ARow) {
  ExpandOneNode(ARow);
  const Integer d = DisplRowIndex(ARow);
  if (!IsNode(d)) return;
  const Integer span = GetNodeSpan(d);
  if (span > 0) ChangeNodeLevels(d, span, -1);
  RemoveCellGraphicOfType(0, d, TCellType::ctNode);
  if (St().FNumNodes > 0) --St().FNumNodes;
}

// RowCount is read again on each pass, because expanding a node adds displayed rows that the walk
// must still reach.
void TVynStringGrid::RemoveAllNodes() {
  for (Integer r = 0; r < RowCount(); ++r) {
    if (!IsNode(r)) continue;
    ExpandOneNode(RealRowIndex(r));
    const Integer span = GetNodeSpan(r);
    if (span > 0) ChangeNodeLevels(r, span, -1);
    RemoveCellGraphicOfType(0, r, TCellType::ctNode);
    if (St().FNumNodes > 0) --St().FNumNodes;
  }
  // One Invalidate for the whole grid, after all nodes are gone.
  Invalidate();
}

// ---- Expanding and contracting ------------------------------------------------------------------------

// The real rows of the nodes whose spans cover ARealRow, outermost first.
std::vector<Integer> TVynStringGrid::EnclosingNodes(Integer ARealRow) {
  // Walks up from the row above ARealRow by real index. It keeps each node whose positive span
  // reaches past ARealRow and whose level is below the last one kept, and it stops once a level-1
  // node is kept. Example: a level-1 node at 2 with span 10 and a level-2 node at 5 with span 3,
  // for row 6, give [2, 5].
  std::vector<Integer> nodes;
  Integer level = INT_MAX;
  for (Integer r = ARealRow - 1; r >= 0 && level > 1; --r) {
    auto* p = DynCast<TCellProperties>(GetAllObject(0, r));
    if (!p || !IsGridRecord(p)) continue;
    TCellGraphic* g = NodeRecord(DynCast<TCellGraphic>(p->GraphicObject()));
    if (!g || p->NodeLevel() >= level) continue;
    if (g->CellIndex() > 0 && r + g->CellIndex() > ARealRow) {
      nodes.push_back(r);
      level = p->NodeLevel();
    }
  }
  std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

// ARow is a real row. When ExpandOne is set, opening one node closes the others first.
void TVynStringGrid::ExpandNode(Integer ARow) {
  if (St().FCellNode->ExpandOne()) {
    // One node open at a time: every other expanded node closes, except
    // those that enclose this one, which open so that its rows show.
    const std::vector<Integer> keep = EnclosingNodes(ARow);
    const Integer count = RowCount();
    // count is fixed at the start, but RowCount is checked again because contracting removes
    // displayed rows. Contracted nodes are skipped. Nodes are compared by real row, since their
    // displayed indices shift as rows hide.
    for (Integer r = FixedRows(); r < count && r < RowCount(); ++r) {
      if (!IsNode(r) || GetNodeState(r)) continue;
      const Integer real = RealRowIndex(r);
      if (real != ARow && std::find(keep.begin(), keep.end(), real) == keep.end()) ContractNode(real);
    }
    // Expands the enclosing nodes outermost first, then the node itself.
    for (Integer n : keep) ExpandOneNode(n);
  }
  ExpandOneNode(ARow);
}

// ARow is a real row. Nothing happens unless it is a contracted node. For a positive span, e is
// the displayed row right after the node, which is the first row shown below its hidden rows. For
// any other span, e walks to the next node row.
void TVynStringGrid::ExpandOneNode(Integer ARow) {
  const Integer d = RealToDisplayRow(ARow);
  TCellGraphic* g = IsNode(d) ? SlotGraphic(0, d) : nullptr;
  if (!g || !g->CellBoolean()) return;
  g->SetCellBoolean(false);
  Integer e = d + 1;
  if (g->CellIndex() <= 0)
    while (e < RowCount() && !IsNode(e)) ++e;
  const Integer top = TopRow(), row = Row();
  const bool disjunct = St().FMouseActions->DisjunctRowSelect();
  const bool rowSelect = Options().Contains(goRowSelect);
  // Row select and disjunct row select are switched off while rows unhide. They are switched back
  // on afterwards, also when unhiding throws.
  St().FMouseActions->SetDisjunctRowSelect(false);
  if (rowSelect) SetOptions(Options() - goRowSelect);
  // With controls in cells the rows show one by one, so that the controls
  // are placed as they appear.
  const bool suspend = St().FNumCellControls == 0;
  if (suspend) BeginUpdate();
  try {
    // Example: a node at real row 4 with span 3 hides real rows 5 and 6. Displayed row 5 is then
    // real row 7, so real rows 5 to 6 are unhidden.
    const Integer from = DisplayToRealRow(d) + 1;
    const Integer to = std::min(DisplayToRealRow(e) - 1, TotalRowCount() - 1);
    if (from <= to) UnHideRows(from, to);
  } catch (...) {
    if (suspend) EndUpdate();
    St().FMouseActions->SetDisjunctRowSelect(disjunct);
    if (rowSelect) SetOptions(Options() + goRowSelect);
    throw;
  }
  // After row select is back, the earlier current row and top row are applied again. The top row
  // is never above the first non-fixed row.
  if (rowSelect) {
    SetOptions(Options() + goRowSelect);
    if (row < RowCount() && Row() != row) TCustomGrid::SetRow(row);
    SetTopRow(std::max(top, FixedRows()));
  }
  St().FMouseActions->SetDisjunctRowSelect(disjunct);
  if (suspend) EndUpdate();
  CalcFooter(-1);
}

// ARow is a real row. The inplace editor closes first. Nothing happens unless the row is an
// expanded node. FForceSel stays set only while rows are hidden, and it is cleared also on an
// exception.
void TVynStringGrid::ContractNode(Integer ARow) {
  HideInplaceEdit();
  const Integer d = RealToDisplayRow(ARow);
  TCellGraphic* g = IsNode(d) ? SlotGraphic(0, d) : nullptr;
  if (!g || g->CellBoolean()) return;
  g->SetCellBoolean(true);
  St().FForceSel = true;
  try {
    // end is the displayed row after the node's extent. It shrinks as rows hide, and the scan
    // starts over after each contracted sub-node.
    Integer end = NodeEnd(d, g->CellIndex());
    const Integer start = d + 1;
    Integer i = start;
    while (i < end) {
      TCellGraphic* sub = IsNode(i) ? SlotGraphic(0, i) : nullptr;
      if (sub && sub->CellBoolean()) {
        // A contracted node inside is flattened: its rows are hidden
        // already, the rows down to it go now, and it reads expanded.
        sub->SetCellBoolean(false);
        if (TControl* c = GetCellControl(1, i + 1)) c->SetVisible(false);
        const Integer span = sub->CellIndex();
        HideRows(DisplayToRealRow(start), DisplayToRealRow(i));
        // The contracted sub-node's own hidden rows (span-1) were never displayed, and i-start+1
        // more rows have just gone. Example: start 5, end 12, and a sub-node at 8 with span 3 give
        // 12-2-4 = 6.
        end -= std::max(span - 1, 0) + (i - start + 1);
        end = std::min(end, RowCount());
        i = start;
      } else {
        ++i;
      }
    }
    // The rows left down to end are hidden in one call, using real indices.
    if (start < end) HideRows(DisplayToRealRow(start), DisplayToRealRow(end - 1));
  } catch (...) {
    St().FForceSel = false;
    throw;
  }
  St().FForceSel = false;
  CalcFooter(-1);
}

// Each node is expanded and then forced to read expanded. A single BeginUpdate/EndUpdate pair
// wraps the whole walk, and EndUpdate also runs on an exception.
void TVynStringGrid::ExpandAll() {
  BeginUpdate();
  try {
    const Integer total = AllRowCount();
    // From the top every row above is shown, so the displayed index is the
    // real one.
    for (Integer r = FixedRows(); r < total && r < RowCount(); ++r)
      if (IsNode(r)) {
        ExpandOneNode(r);
        if (TCellGraphic* g = SlotGraphic(0, r)) g->SetCellBoolean(false);
      }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  CalcFooter(-1);
}

// Expands everything first, so that displayed rows equal real rows. It then marks each outermost
// node contracted and collects its rows.
void TVynStringGrid::ContractAll() {
  BeginUpdate();
  try {
    ExpandAll();
    auto* rows = new TIntList(0, 0);
    try {
      for (Integer r = FixedRows(); r < RowCount();) {
        TCellGraphic* g = IsNode(r) ? SlotGraphic(0, r) : nullptr;
        if (!g) {
          ++r;
          continue;
        }
        g->SetCellBoolean(true);
        const Integer end = NodeEnd(r, g->CellIndex());
        for (Integer k = r + 1; k < end; ++k) rows->Add(k);
        // The walk jumps past the collected rows, so nested nodes are not visited and keep the
        // expanded state that ExpandAll left.
        r = std::max(end, r + 1);
      }
      // One new hidden level for all of them.
      HideRowList(rows);
    } catch (...) {
      rows->Free();
      throw;
    }
    rows->Free();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Cell controls are updated only after the update block ends.
  CellControlsUpdate();
  CalcFooter(-1);
}

// ---- Rows inside nodes --------------------------------------------------------------------------------

void TVynStringGrid::InsertNormalRow(Integer ARow) {
  // ARow is a real row. The row goes in at its displayed index, and then the hidden-row numbers
  // from ARow on shift by one.
  InsertRows(DisplRowIndex(ARow), 1, true);
  RenumberHiddenRows(ARow, 1);
}

// Removes only the row. Node spans and levels are left unchanged.
void TVynStringGrid::RemoveNormalRow(Integer ARow) { RemoveRows(DisplRowIndex(ARow), 1); }

// ARow is a real row. The parent and each node that encloses it gain one row of span and one
// sub-node, and each is expanded so the new row shows.
void TVynStringGrid::InsertChildRow(Integer ARow, Integer InsertAt) {
  const Integer d = DisplRowIndex(ARow);
  Integer p = GetParentRow(d);
  const Integer pr = p == -1 ? -1 : RealRowIndex(p);
  Integer level = 1;
  if (p != -1) {
    UpdateNodeSpan(p, 1);
    UpdateSubNodeCount(p, 1);
    ExpandNode(RealRowIndex(p));
    level = GetNodeLevel(p);
    // The nodes that enclose the parent grow too.
    Integer reached = level, cur = p;
    // GetParentRow returns a node itself when no shallower node holds it, which ends the walk.
    // Only nodes shallower than the last one grown are counted.
    while (reached > 1 && cur >= FixedRows()) {
      const Integer q = GetParentRow(cur);
      if (q == -1 || q == cur) break;
      if (GetNodeLevel(q) < reached) {
        UpdateNodeSpan(q, 1);
        UpdateSubNodeCount(q, 1);
        ExpandNode(RealRowIndex(q));
        reached = GetNodeLevel(q);
      }
      cur = q;
    }
  }
  // The displayed index is read again, because expanding may have moved it.
  const Integer row = DisplRowIndex(ARow);
  // Inserting at offset 0 on a node row would put the new row above the node. Instead it goes
  // below, and the node row's text moves down into it. Column-0 objects stay, since that column
  // holds the node record. Other columns' objects move, and their old pointers are cleared.
  const bool moved = IsNode(row) && InsertAt == 0;
  if (moved) InsertAt = 1;
  InsertRows(row + InsertAt, 1, true);
  if (moved) {
    // The node row's contents move into the new row below it.
    for (Integer i = 0; i < ColCount(); ++i) {
      SetCell(i, row + 1, GetCellsDirect(i, row));
      SetCell(i, row, String());
      if (i >= 1) {
        SetCellObject(i, row + 1, GetCellObject(i, row));
        if (HasCellProperties(i, row)) GetCellProperties(i, row)->SetCellObject(nullptr);
      }
    }
  }
  // The new row takes the parent's level. pr was taken before inserting and is -1 when there is no
  // parent.
  if (p != -1) GetCellProperties(0, row + InsertAt)->SetNodeLevel(level);
  RenumberHiddenRows(pr, 1);
}

// ARow is a real row. Cell controls below it shift up one row. The parent, and each shallower node
// above it, loses a row of span and a sub-node only while its span is above 1, and each is
// expanded.
void TVynStringGrid::RemoveChildRow(Integer ARow) {
  const Integer d = DisplRowIndex(ARow);
  MoveControlRows(RealRowIndex(d), -1);
  Integer p = GetParentRow(d);
  if (p != -1) {
    const Integer first = GetNodeLevel(p);
    auto shrink = [&](Integer node) {
      if (GetNodeSpan(node) > 1) {
        UpdateNodeSpan(node, -1);
        UpdateSubNodeCount(node, -1);
      }
      ExpandNode(RealRowIndex(node));
    };
    shrink(p);
    while (GetNodeLevel(p) > 1) {
      const Integer q = GetParentRow(p);
      // The walk stops at the top, at a node that is its own parent, or at a node no shallower
      // than the first parent.
      if (q == -1 || q == p || GetNodeLevel(q) >= first) break;
      p = q;
      shrink(p);
    }
  }
  // The displayed index is read again after the expanding, and the row limit drops by one.
  RemoveRowBlock(DisplRowIndex(ARow), 1);
  --St().FMaxRowCount;
}
