// The move after an edit (AdvanceEdit), the grid's key press with its
// incremental search, and the small cell and selection operations.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"

namespace {

// The plain kinds: the platform's editor edits them, nothing is left open
// beside it when the advance clicks a cell control.
bool IsPlainEditorKind(TEditorType Kind) {
  using enum TEditorType;
  return Kind == edNormal || (Kind >= edNumeric && Kind <= edPassword) || Kind == edLowerCase || Kind == edUpperCase;
}

}  // namespace

// ---- AdvanceEdit -----------------------------------------------------------------------------------

// The limits of the walk, read once per advance and again when a step
// appends a row or a column.
struct TAdvanceBounds {
  Integer First = 0, LastNormalRow = 0, LastCol = 0, LastNavCol = 0;
  bool LeftRight = true;
  void Read(TVynStringGrid* G) {
    First = G->GetFirstCol();
    LastNormalRow = G->RowCount() - 1 - G->FixedFooters();
    LastCol = G->ColCount() - 1 - G->FixedRightCols();
    LastNavCol = G->ColCount() - 1 - G->VisibleFixedRightCols();
    LeftRight = G->Navigation()->AdvanceDirection() == TAdvanceDirection::adLeftRight;
  }
};

// One step of the walk from (ACol, ARow) in the advance's order. False when
// the advance must stop altogether (an appended row holds no editable cell).
bool TVynStringGrid::AdvanceStep(Integer& ACol, Integer& ARow, bool Forward, TAdvanceBounds& B) {
  const Integer first = B.First;
  const Integer lastNormalRow = B.LastNormalRow;
  const Integer lastCol = B.LastCol;
  const bool leftRight = B.LeftRight;
  const TPoint span = CellSpan(ACol, ARow);
  if (Forward && leftRight) {
    if (ACol + span.X < B.LastNavCol) {
      ACol += span.X + 1;
    } else if (ARow == lastNormalRow) {
      if (St().FNavigation->AdvanceInsert()) {
        bool allow = true;
        CanAddRow(allow);
        ACol = first;
        if (allow) {
          AddRow();
          ++ARow;
          if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - 1 - St().FFixedFooters);
          B.Read(this);
          bool editable = false;
          for (Integer c = 0; c < ColCount() && !editable; ++c) editable = IsEditable(DisplayToRealCol(c), ARow);
          if (!editable) return false;
        }
      } else {
        ACol = first;
        ARow = FixedRows();
      }
    } else {
      ++ARow;
      ACol = first;
    }
  } else if (Forward) {
    if (ARow == lastNormalRow) {
      if (ACol != lastCol) {
        ARow = FixedRows();
        ++ACol;
        if (ACol >= ColCount()) ACol = first;
      } else if (St().FNavigation->AdvanceInsert()) {
        SetColCount(ColCount() + 1);
        ACol += span.X + 1;
        ARow = FixedRows();
        if (OnAutoInsertCol) OnAutoInsertCol(this, ColCount() - 1 - St().FFixedRightCols);
        B.Read(this);
      } else {
        ACol = first;
        ARow = FixedRows();
      }
      Invalidate();
    } else {
      ++ARow;
    }
  } else if (leftRight) {
    if (ACol > first) {
      --ACol;
    } else if (ARow > FixedRows()) {
      --ARow;
      ACol = lastCol;
    } else {
      ACol = lastCol;
      ARow = lastNormalRow;
    }
  } else {
    if (ARow > FixedRows()) {
      --ARow;
    } else if (ACol > first) {
      --ACol;
      ARow = lastNormalRow;
    } else {
      ACol = lastCol;
      ARow = lastNormalRow;
    }
  }
  return true;
}

void TVynStringGrid::AdvanceEdit(Integer ACol, Integer ARow, bool Always, bool AutoEdit, bool Forward, bool Repeated,
                                 bool Edit) {
  // Only when advancing is on (or asked for); range-select-and-edit turns
  // editing on; the first call remembers where the walk started.
  if (!St().FNavigation->AdvanceOnEnter() && !Always) return;
  if (St().FMouseActions->RangeSelectAndEdit() && !Options().Contains(goEditing)) SetOptions(Options() + goEditing);
  if (!Repeated) {
    St().FAECol = ACol;
    St().FAERow = ARow;
  }
  const TPoint start{ACol, ARow};
  St().FStartEditChar = 0;
  // Cells that may not be clicked are skipped. The walk visits every
  // cell at most once before it would come round to its start (cells
  // appended on the way included), so it ends on a grid where no cell may
  // be clicked too.
  const std::int64_t limit = static_cast<std::int64_t>(ColCount() + 1) * static_cast<std::int64_t>(RowCount() + 1) + 1;
  TAdvanceBounds bounds;
  bounds.Read(this);
  for (std::int64_t steps = 0;; ++steps) {
    // Along a row of a grid without cell records (so without merged
    // areas) a step is the next column.
    if (Forward && bounds.LeftRight && !FHasCellProps && ACol < bounds.LastNavCol) ++ACol;
    else if (!AdvanceStep(ACol, ARow, Forward, bounds)) return;
    if (ACol == start.X && ARow == start.Y) return;
    if (steps >= limit) return;
    bool allow = true;
    CanClickCell(DisplayToRealCol(ACol), ARow, allow);
    if (allow) break;
  }
  // A handler that raises leaves the selection gate as it was.
  try {
    bool allow = true;
    if (OnAutoAdvance) OnAutoAdvance(this, St().FAERow, St().FAECol, ARow, ACol, allow);
    if (allow) {
      if (OnCellChanging) OnCellChanging(this, St().FAERow, St().FAECol, ARow, ACol, allow);
      St().FDisableChange = true;
      if (allow) {
        SetCol(ACol);
        SetRow(ARow);
      } else {
        AllowSelectCell(start.X, start.Y);
      }
    } else {
      AllowSelectCell(start.X, start.Y);
    }
    St().FDisableChange = false;
    // Open the editor at the new cell
    if (Edit) AdvanceOpenEditor(start, AutoEdit);
  } catch (...) {
    St().FDisableChange = false;
    throw;
  }
  // Clear the row selection
  if (St().FMouseActions->DisjunctRowSelect()) {
    ClearRowSelect();
    SetRowSelect(Row(), true);
  }
}

void TVynStringGrid::AdvanceOpenEditor(TPoint Start, bool AutoEdit) {
  const bool control = HasCellControl(RealCol(), Row());
  if (!(AutoEdit && St().FNavigation->AdvanceAutoEdit()) && !control) return;
  if (!IsEditable(RealCol(), Row())) return;
  ShowInplaceEdit();
  if (!control) return;
  // The control of the new cell reacts as if it was clicked: the cell is
  // entered afresh (from the start and back) and pressed inside.
  const TPoint now{Col(), Row()};
  St().FDisableChange = true;
  SetCol(Start.X);
  SetRow(Start.Y);
  SetCol(now.X);
  SetRow(now.Y);
  if (!HasCellControl(DisplayToRealCol(Start.X), Start.Y)) {
    const TRect r = CellRect(Col(), Row());
    MouseDown(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
    MouseUp(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
    if (St().FNavigation->AdvanceDirection() == TAdvanceDirection::adTopBottom) HideInplaceEdit();
  }
  St().FDisableChange = false;
  bool allow = true;
  if (OnCellChanging) OnCellChanging(this, Start.Y, Start.X, Row(), Col(), allow);
  TEditorType kind = DefaultEditor();
  GetCellEditor(DisplayToRealCol(Start.X), Start.Y, kind);
  if (!IsPlainEditorKind(kind)) HideInplaceEdit();
}

// ---- The key press ---------------------------------------------------------------------------------

void TVynStringGrid::KeyPress(Char& Key) {
  auto fire = [&] {
    if (OnKeyPress) OnKeyPress(this, Key);
  };
  // Escape cancels the edit; the platform never sees it.
  if (Key == VK_ESCAPE) {
    if (Options().Contains(goEditing) && St().FEditing) RestoreCellText();
    fire();
    return;
  }
  const Integer realCol = RealCol();
  if (Key == VK_RETURN) {
    // A read-only cell fires without advancing
    if (!St().FNavigation->AdvanceOnEnter() && !IsEditable(realCol, Row())) {
      fire();
      Key = 0;
      return;
    }
    // An editor has the focus, or the cell's control takes Enter.
    if (!Focused() || HasCellControl(realCol, Row())) {
      AdvanceEdit(Col(), Row(), false, false, true, false, St().EditMode);
      if (!St().FNavigation->AdvanceAutoEdit()) {
        fire();
        Key = 0;
        return;
      }
      if (HasCellControl(realCol, Row())) {
        fire();
        if (St().FNavigation->AdvanceOnEnter()) ShowInplaceEdit();
        return;
      }
    }
  }
  // Incremental search
  if (!Options().Contains(goEditing) && St().FNavigation->AutoGotoWhenSorted()) IncrementalSearch(Key);
  // The base grid's key press
  TBaseGrid::KeyPress(Key);
}

void TVynStringGrid::IncrementalSearch(Char Key) {
  if (St().FNavigation->AutoGotoIncremental()) {
    if (Key == VK_BACK) {
      if (!St().SearchInc.empty()) St().SearchInc.pop_back();
    } else {
      St().SearchInc += Key;
    }
    St().SearchTics = 0;
  } else {
    St().SearchInc = String(1, Key);
  }
  const auto& search = GridServices().Search;
  const Integer found = search && !St().SearchInc.empty() ? search(this, AnsiUpperCase(St().SearchInc)) : -1;
  if (found == -1) St().SearchInc.clear();
  else SetRow(found);
}

// ---- Cells and selection ---------------------------------------------------------------------------

void TVynStringGrid::SetCellDate(Integer ACol, Integer ARow, TDateTime Date) {
  TBaseGrid::SetCell(ACol, ARow, Date > 0 || St().FShowNullDates ? DateToStr(Date) : String());
}

void TVynStringGrid::SwapCells(TPoint FromCell, TPoint ToCell) {
  const String text = GetCellsDirect(FromCell.X, FromCell.Y);
  TObject* object = GetObjectsDirect(FromCell.X, FromCell.Y);
  SetCellsDirect(FromCell.X, FromCell.Y, GetCellsDirect(ToCell.X, ToCell.Y));
  SetObjectsDirect(FromCell.X, FromCell.Y, GetObjectsDirect(ToCell.X, ToCell.Y));
  SetCellsDirect(ToCell.X, ToCell.Y, text);
  SetObjectsDirect(ToCell.X, ToCell.Y, object);
}

void TVynStringGrid::GotoCell(Integer ACol, Integer ARow) { MoveColRow(ACol, ARow, true, true); }

void TVynStringGrid::SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow) {
  SetRow(ToRow);
  SetCol(ToCol);
  SetSelection({FromCol, FromRow, ToCol, ToRow});
}

// ---- Form controls of a markup cell ---------------------------------------------------------------

void TVynStringGrid::FocusNextCellControl(Integer ACol, Integer ARow, const String& ControlID) {
  const Integer realCol = DisplayToRealCol(ACol);
  const String text = GetCellsDirect(realCol, ARow);
  const String next = NextMarkupControlID(text, ControlID);
  if (next.empty()) {
    if (CanFocus()) SetFocus();
    return;
  }
  // The renderer finds the control by its id and reports its rectangle.
  TRect r = CellRect(ACol, ARow);
  r.Left += St().FXYOffset.X + 1;
  r.Top += St().FXYOffset.Y + 1;
  if (HasCheckBox(realCol, ARow)) r.Left += St().FControlLook->CheckSize();
  TDrawMarkupParams p;
  p.Text = text;
  p.R = r;
  p.XPos = -1;
  p.YPos = -1;
  p.CheckHotSpot = true;
  p.CID = next;
  p.Images = GridImages();
  p.URLColor = URLColor();
  p.PicCache = St().FImageCache;
  p.PicContainer = St().FContainer;
  p.Handle = HandleAllocated() ? Handle() : 0;
  DrawMarkup(Canvas(), p);
  if (p.CT.empty()) return;
  StartControlEdit(text, p.CT, p.CID, p.CV, p.CtrlRect, ACol, realCol, ARow);
}
