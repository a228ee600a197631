// TVynStringGrid: the start of an OLE drag of cells or columns and the
// feedback of the grid's own row and column moves.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "platform/ui/OleDrag.h"

namespace {

// Every drag started here offers both copy and move. The target's choice comes back in the effect
// that DragColumn and DragText read.
constexpr DWORD kBothEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
// The platform grid's move scroll timer.
constexpr UINT_PTR kMoveScrollTimer = 1;

}  // namespace

// ---- The moving button and the arrows ------------------------------------------------------------

void TVynStringGrid::CreateMoveButton() {
  // The button starts disabled and hidden. DragColumn and ShowMoveFeedback size, caption and show
  // it, and RemoveMoveFeedback disables and hides it again.
  St().MoveButton = new TPopupButton(this);
  St().MoveButton->SetParent(this);
  St().MoveButton->SetEnabled(false);
  St().MoveButton->SetVisible(false);
}

void TVynStringGrid::ApplyMoveButtonLook() {
  // Every colour starts as clNone, so any look other than ZUV, XP or Vista clears the button's
  // gradient. Only Vista sets the mirror pair.
  TColor from = clNone, to = clNone, mirrorFrom = clNone, mirrorTo = clNone;
  switch (Look()) {
    case TGridLook::glZUV:
    case TGridLook::glXP:
      from = ZUVGradientFrom();
      to = ZUVGradientTo();
      break;
    case TGridLook::glVista:
      from = ZUVGradientFrom();
      to = ZUVGradientTo();
      mirrorFrom = ZUVGradientMirrorFrom();
      mirrorTo = ZUVGradientMirrorTo();
      break;
    default: break;
  }
  St().MoveButton->SetGradFrom(from);
  St().MoveButton->SetGradTo(to);
  St().MoveButton->SetGradMirrorFrom(mirrorFrom);
  St().MoveButton->SetGradMirrorTo(mirrorTo);
}

TColor TVynStringGrid::ArrowColor() const { return St().FArrowColor; }

void TVynStringGrid::SetArrowColor(TColor Value) {
  // The colour is kept even when no arrow window exists yet, and each arrow that does exist is
  // recoloured at once.
  St().FArrowColor = Value;
  for (TArrowWindow* a : {St().ArwU, St().ArwD, St().ArwL, St().ArwR})
    if (a) a->SetColor(Value);
}

void TVynStringGrid::HideMoveArrows() {
  for (TArrowWindow* a : {St().ArwU, St().ArwD, St().ArwL, St().ArwR})
    if (a) a->SetVisible(false);
}

// The picture, the button and the arrows of a move or a drag go; the
// cursor is the default again.
void TVynStringGrid::RemoveMoveFeedback() {
  if (St().MoveButton) {
    St().MoveButton->SetEnabled(false);
    St().MoveButton->SetVisible(false);
  }
  if (St().MoveForm) {
    // The field is cleared before the form is freed, so a second call finds no form and frees
    // nothing twice.
    TForm* f = St().MoveForm;
    St().MoveForm = nullptr;
    f->Free();
  }
  HideMoveArrows();
}

bool TVynStringGrid::RowColMoveShown() {
  const TCursor c = Screen->Cursor();
  const TGridState s = GridState();
  // All three must hold: a drag or no-drop cursor, a column or row move in progress, and
  // EnhRowColMove. Otherwise CancelRowColMove does nothing and EndRowColMove returns false.
  return (c == crDrag || c == crNoDrop) && (s == gsColMoving || s == gsRowMoving) && EnhRowColMove();
}

void TVynStringGrid::CancelRowColMove() {
  if (Destroying() || !RowColMoveShown()) return;
  Screen->SetCursor(crDefault);
  RemoveMoveFeedback();
  if (HandleAllocated()) KillTimer(Handle(), kMoveScrollTimer);
  // The platform's own cancel follows in the same message: it erases its
  // marker, which it can only do while the state still says moving, and
  // then puts the state back to normal.
}

bool TVynStringGrid::EndRowColMove(Integer ACol, Integer ARow) {
  if (!RowColMoveShown()) return false;
  // The cursor and the move kind are read before RemoveMoveFeedback and SetGridState change them.
  // A crNoDrop cursor, set by ShowMoveFeedback, means the last target was refused.
  const bool refused = Screen->Cursor() == crNoDrop;
  const bool colMove = GridState() == gsColMoving;
  RemoveMoveFeedback();
  Screen->SetCursor(crDefault);
  // The move is over before anything moves, so that the platform's release
  // that follows moves nothing a second time.
  if (HandleAllocated()) KillTimer(Handle(), kMoveScrollTimer);
  SetGridState(gsNormal);
  if (refused) {
    if (St().Movecell >= 0) {
      // A refused move changes no data. It only repaints the fixed header row (column move) or the
      // fixed column (row move) where the moved cell's header sits.
      if (colMove) RepaintRow(0);
      else RepaintCol(0);
    }
  } else if (colMove) {
    // Movecell is the display index of the moved column or row. Nothing moves onto a fixed target
    // or onto itself; for example, Movecell 2 dropped on column 2 moves nothing.
    if (St().Movecell >= 0 && ACol >= FixedCols() && ACol != St().Movecell) MoveColumn(St().Movecell, ACol);
  } else if (St().Movecell >= 0 && ARow >= FixedRows() && ARow != St().Movecell) {
    MoveRow(St().Movecell, ARow);
  }
  // True tells the caller that the grid took the release, whether or not anything moved.
  return true;
}

// ---- The drag start ----------------------------------------------------------------------------------

bool TVynStringGrid::StartDragAtMove(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle) {
  if (!St().FSelectionClick || ACol < 0 || ARow < 0) return false;
  // The pointer must be more than 3 pixels from the press on at least one axis. A press at
  // (100,50) that is now at (103,52) still waits; at (104,50) the drag starts.
  if (std::abs(St().Clickposx - X) <= 3 && std::abs(St().Clickposy - Y) <= 3) return false;
  // A drag starts only when the grid is an OLE drop source, no column is being sized, and the
  // pointer is not over a handle.
  if (!St().FDragDropSettings->OleDropSource() || GridState() == gsColSizing || OverHandle) return false;
  // The flag is cleared before any event runs, so later mouse moves of the same press cannot start
  // a second drag.
  St().FSelectionClick = false;
  const Integer realCol = DisplayToRealCol(ACol);
  bool allow = true;
  // The handler gets the real column and the cell's text, and may clear allow to refuse the OLE
  // drag.
  if (OnOleDrag) OnOleDrag(this, ARow, realCol, TBaseGrid::GetCell(realCol, ARow), allow);
  if (!allow) {
    // The gesture goes on as a selection drag.
    if (GridState() == gsNormal) SetGridState(gsSelecting);
    // True even on refusal: the mouse move was consumed by this gesture.
    return true;
  }
  // Whatever way the drag ends, nothing of its picture stays behind.
  struct TFeedbackScope {
    TVynStringGrid* Grid;
    // The destructor runs on every return below and when a drag call throws.
    ~TFeedbackScope() { Grid->RemoveMoveFeedback(); }
  } feedback{this};
  // The source stays referenced for the whole of the drag loop that DragColumn or DragText runs.
  TComPtr<TQYRDropSource> source(NewDropSource());
  if (OnOleDragStart) OnOleDragStart(this, ARow, realCol);
  const TPoint p = ClientToScreen(TPoint{X, Y});
  if (St().FDragDropSettings->ShowCells()) ShowDragPicture(p);
  // A press in a fixed header row on a real column starts a column drag when column drag is
  // enabled. Every other press drags the selection as text.
  if (ARow < FixedRows() && realCol >= 0 && St().FDragDropSettings->OleColumnDragDrop())
    DragColumn(source.get(), p, ACol, ARow);
  else DragText(source.get(), realCol, ARow);
  return true;
}

TQYRDropSource* TVynStringGrid::NewDropSource() {
  const auto& make = GridServices().CreateDropSource;
  // The services' factory is tried first. When it is unset or returns null, a plain TQYRDropSource
  // is made.
  TQYRDropSource* s = make ? make(this) : nullptr;
  return s ? s : new TQYRDropSource;
}

void TVynStringGrid::RevokeOleDropTarget(bool Release) {
  // Revoking needs both the registration flag and a window. The flag is cleared in any case.
  if (St().FOleDropTargetAssigned && HandleAllocated()) RevokeDragDrop(Handle());
  St().FOleDropTargetAssigned = false;
  // With Release, the pointer is cleared before the grid gives up its reference.
  if (Release && St().FGridDropTarget) {
    TQYRDropTarget* t = St().FGridDropTarget;
    St().FGridDropTarget = nullptr;
    t->Release();
  }
}

void TVynStringGrid::CopyOleAcceptFlags() {
  // Nothing is copied before a drop target exists; the flags come from the drag-drop settings.
  if (!St().FGridDropTarget) return;
  St().FGridDropTarget->SetAcceptText(St().FDragDropSettings->OleAcceptText());
  St().FGridDropTarget->SetAcceptFiles(St().FDragDropSettings->OleAcceptFiles());
  St().FGridDropTarget->SetAcceptURLs(St().FDragDropSettings->OleAcceptURLs());
}

void TVynStringGrid::PlaceMoveForm(TPoint P) {
  if (!St().MoveForm) return;
  // Right to left, the picture's left edge is P.X plus the first column's width, minus the
  // picture's width. For example, ColWidths(0) 64, P.X 500 and width 200 give 364.
  if (BiDiMode() == TBiDiMode::bdRightToLeft) St().MoveForm->SetLeft(ColWidths(0) + P.X - St().MoveForm->Width());
  else St().MoveForm->SetLeft(P.X);
  St().MoveForm->SetTop(P.Y);
}

void TVynStringGrid::ShowDragPicture(TPoint P) {
  // An existing picture is reused and only moved.
  if (!St().MoveForm) {
    // Only the visible part of the selection: the picture is taken from
    // the grid's window.
    const TGridRect s = Selection();
    // The selection is clipped to the cells in view. For example, columns 2..20 with LeftCol 5 and
    // 10 visible give 5..14.
    const TGridRect v{std::max(LeftCol(), s.Left), std::max(TopRow(), s.Top),
                      std::min(s.Right, LeftCol() + VisibleColCount() - 1),
                      std::min(s.Bottom, TopRow() + VisibleRowCount() - 1)};
    // The selection is hidden while the picture is taken. The try restores it if SelectionToForm
    // throws.
    SetShowSelection(false);
    try {
      St().MoveForm = SelectionToForm(v);
    } catch (...) {
      SetShowSelection(true);
      throw;
    }
    SetShowSelection(true);
    // SelectionToForm may return null. Then there is nothing to show, and PlaceMoveForm does
    // nothing.
    if (St().MoveForm) St().MoveForm->Show();
  }
  PlaceMoveForm(P);
}

void TVynStringGrid::DragColumn(TQYRDropSource* Source, TPoint P, Integer ACol, Integer ARow) {
  const Integer realCol = DisplayToRealCol(ACol);
  if (St().MoveButton) {
    // As wide as the column shown where the drag began, whatever is hidden
    // before it.
    St().MoveButton->SetBounds(P.X, P.Y, ColWidths(ACol), RowHeights(0));
    St().MoveButton->SetCaption(TBaseGrid::GetCell(realCol, ARow));
    ApplyMoveButtonLook();
    St().MoveButton->SetVisible(true);
    St().MoveButton->SetImages(GridImages());
    // Topmost keeps the button above other windows while the drag loop runs.
    if (St().MoveButton->HandleAllocated())
      SetWindowPos(St().MoveButton->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  DWORD effect = DROPEFFECT_NONE;
  // The drag carries the real column. The loop fills effect with what the target chose.
  const HRESULT r = StartColumnDrag(Source, realCol, kBothEffects, effect);
  // The stop event fires only for a drag that DragCompleted accepts.
  if (DragCompleted(r) && OnOleDragStop) OnOleDragStop(this, static_cast<Integer>(effect));
}

void TVynStringGrid::DragText(TQYRDropSource* Source, Integer RealCol, Integer ARow) {
  // The selection is kept before the loop, so GiveUpDraggedCells removes the cells that were
  // dragged, whatever the selection is afterwards.
  St().FDropSelection = Selection();
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT r = StartTextDrag(Source, SelectedText(), TBaseGrid::GetCell(RealCol, ARow), kBothEffects, effect);
  if (!DragCompleted(r)) return;
  // Only a move takes the cells away from the source; a copy leaves them.
  if (effect == DROPEFFECT_MOVE) GiveUpDraggedCells();
  if (OnOleDragStop) OnOleDragStop(this, static_cast<Integer>(effect));
}

// A cancelled drag, one the target refused, and one the drag loop could
// not run changed nothing and end without the stop event.
bool TVynStringGrid::DragCompleted(HRESULT Result) { return Result != DRAGDROP_S_CANCEL && SUCCEEDED(Result); }

void TVynStringGrid::GiveUpDraggedCells() {
  const TGridRect d = St().FDropSelection;
  const bool disjunct = St().FMouseActions->DisjunctRowSelect();
  // With row removal and goRowSelect, whole rows go: the disjunct rows, or the block Top..Bottom
  // (Top 3, Bottom 5 removes 3 rows from row 3). Otherwise cells are cleared, unless OleCopyAlways
  // keeps them.
  if (St().FDragDropSettings->OleRemoveRows() && Options().Contains(goRowSelect)) {
    if (disjunct) RemoveSelectedRows();
    else RemoveRowBlock(d.Top, d.Bottom - d.Top + 1);
  } else if (!St().FDragDropSettings->OleCopyAlways()) {
    if (disjunct) ClearSelection();
    else ClearRect(d.Left, d.Top, d.Right, d.Bottom);
  }
}

// ---- The move feedback -------------------------------------------------------------------------------

void TVynStringGrid::MoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow) {
  try {
    // The feedback calls user handlers (column, row and moving events).
    ShowMoveFeedback(X, Y, ACol, ARow);
  } catch (...) {
    // A handler that raised ends the move as a veto would.
    AbandonRowColMove();
    // The move is already ended; the exception still reaches the caller.
    throw;
  }
}

void TVynStringGrid::AbandonRowColMove() {
  const TGridState state = GridState();
  // The state is reset only when it is a move, while the feedback and any drag cursor go in every
  // case.
  if (state == gsColMoving || state == gsRowMoving) SetGridState(gsNormal);
  RemoveMoveFeedback();
  if (Screen->Cursor() == crDrag || Screen->Cursor() == crNoDrop) Screen->SetCursor(crDefault);
}

void TVynStringGrid::ShowMoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow) {
  // MoveVetoed returns false only after a move handler refused, and by then it has already ended
  // the move. It asks the handler on each mouse move.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !MoveVetoed()) return;
  const TGridState state = GridState();
  // Nothing is shown while the pointer is still at the press point, without enhanced moving, while
  // a fixed part is being sized, or without a button.
  if ((state != gsColMoving && state != gsRowMoving) || (X == St().Clickposx && Y == St().Clickposy) ||
      !EnhRowColMove() || St().FSizingFixed || St().FSizingFixedR || !St().MoveButton)
    return;
  const bool colMove = state == gsColMoving;
  // The moving handlers may clear canDrop. The resulting crNoDrop cursor is what EndRowColMove
  // reads as a refusal.
  bool canDrop = true;
  if (colMove && St().Movecell >= FixedCols() && ARow >= 0) {
    if (!St().MoveForm && St().FDragDropSettings->ShowCells())
      ShowMovePicture(TGridRect{St().Movecell, 0, St().Movecell, TopRow() + VisibleRowCount() - FixedRows()});
    St().MoveButton->SetCaption(TBaseGrid::GetCell(DisplayToRealCol(St().Movecell), 0));
    St().MoveButton->SetWidth(ColWidths(St().Movecell));
    St().MoveButton->SetHeight(RowHeights(ARow));
    St().MoveButton->Invalidate();
  } else if (!colMove && St().Movecell >= FixedRows() && ACol >= 0) {
    if (!St().MoveForm && St().FDragDropSettings->ShowCells())
      ShowMovePicture(TGridRect{0, St().Movecell, VisibleColCount() + LeftCol() - FixedCols(), St().Movecell});
    St().MoveButton->SetCaption(TBaseGrid::GetCell(0, St().Movecell));
    St().MoveButton->SetHeight(RowHeights(St().Movecell));
    St().MoveButton->SetWidth(ColWidths(ACol));
    St().MoveButton->Invalidate();
  }
  // The stored offsets are taken from the pointer before it becomes a screen point, so the picture
  // or button keeps its distance from the pointer.
  const TPoint p = ClientToScreen(TPoint{X - St().MoveOfsX, Y - St().MoveOfsY});
  // With ShowCells the picture follows the pointer and the button stays hidden (see below).
  // Otherwise the button itself follows.
  if (St().FDragDropSettings->ShowCells()) {
    PlaceMoveForm(p);
  } else {
    St().MoveButton->SetLeft(p.X);
    St().MoveButton->SetTop(p.Y);
  }
  // The arrows mark the target of the previous mouse move; the new index is stored afterwards (see
  // PlaceColumnArrows).
  if (colMove) PlaceColumnArrows(ACol, canDrop);
  else PlaceRowArrows(ARow, canDrop);
  ScrollAtMoveEdge(X, Y, colMove);
  // This runs only the first time the hidden button reaches this point. Focus then goes to the
  // parent's window.
  if (!St().MoveButton->Visible()) {
    ApplyMoveButtonLook();
    St().MoveButton->SetVisible(!St().FDragDropSettings->ShowCells());
    St().MoveButton->SetImages(GridImages());
    if (Parent() && Parent()->HandleAllocated()) ::SetFocus(Parent()->Handle());
  }
  if (!St().MoveButton->Enabled()) St().MoveButton->SetEnabled(true);
  Screen->SetCursor(canDrop ? crDrag : crNoDrop);
}

bool TVynStringGrid::MoveVetoed() {
  const TGridState state = GridState();
  // Outside a move there is nothing to ask, and the answer is true.
  if (state != gsColMoving && state != gsRowMoving) return true;
  bool allow = true;
  if (state == gsColMoving) {
    if (OnColumnMove) OnColumnMove(this, St().Movecell, allow);
  } else if (OnRowMove) {
    OnRowMove(this, St().Movecell, allow);
  }
  if (allow) return true;
  AbandonRowColMove();
  return false;
}

void TVynStringGrid::ShowMovePicture(const TGridRect& R) {
  // Callers call this only while no picture exists, so no earlier form is dropped.
  St().MoveForm = SelectionToForm(R);
  if (St().MoveForm) St().MoveForm->Show();
}

void TVynStringGrid::PlaceColumnArrows(Integer ACol, bool& CanDrop) {
  // FMoveColInd is the previous target. The arrows sit on its left edge when it lies before the
  // moved column and on its right edge when it lies after; dragging column 5 onto 3 marks 3's left
  // edge, onto 7 its right edge.
  if (St().FMoveColInd >= FixedCols() && St().FMoveColInd >= 0 && ACol >= 0 && St().ArwU && St().ArwD) {
    const TRect c = CellRect(St().FMoveColInd, 0);
    const TPoint tl = ClientToScreen(TPoint{c.Left, c.Top}), br = ClientToScreen(TPoint{c.Right, c.Bottom});
    const Integer xa = St().FMoveColInd < St().Movecell ? tl.X : tl.X + ColWidths(St().FMoveColInd);
    St().ArwU->SetTop(br.Y);
    St().ArwU->SetLeft(xa - 5);
    St().ArwD->SetTop(tl.Y - 8);
    St().ArwD->SetLeft(xa - 5);
    // The arrows are hidden when the target lies past the last visible column.
    const bool shown = St().FMoveColInd - LeftCol() < VisibleColCount();
    St().ArwD->SetVisible(shown);
    St().ArwU->SetVisible(shown);
  }
  St().FMoveColInd = ACol;
  // During a column move the row index is reset to 0, and PlaceRowArrows resets the column index
  // likewise.
  St().FMoveRowInd = 0;
  if (OnColumnMoving) OnColumnMoving(this, ACol, CanDrop);
}

void TVynStringGrid::PlaceRowArrows(Integer ARow, bool& CanDrop) {
  if (St().ArwL && St().ArwR) {
    // The footer case applies only to a floating footer styled as the fixed last row, when the
    // previous target is that last row.
    const bool onFooter = St().FFloatingFooter->Visible() &&
                          St().FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow &&
                          St().FMoveRowInd == RowCount() - 1;
    if (onFooter) {
      // Nothing lands on the footer row: no arrows there.
      St().ArwL->SetVisible(false);
      St().ArwR->SetVisible(false);
    } else if (St().FMoveRowInd >= FixedRows() && St().FMoveRowInd - TopRow() < VisibleRowCount() && ARow >= 0) {
      const TRect c = CellRect(0, St().FMoveRowInd);
      const TPoint tl = ClientToScreen(TPoint{c.Left, c.Top}), br = ClientToScreen(TPoint{c.Right, c.Bottom});
      // Above the row's top edge when the target lies before the moved row, below its bottom edge
      // when it lies after.
      const Integer ya = St().FMoveRowInd < St().Movecell ? tl.Y : tl.Y + RowHeights(St().FMoveRowInd);
      St().ArwL->SetTop(ya - 5);
      St().ArwL->SetLeft(tl.X - 10);
      St().ArwR->SetTop(ya - 5);
      St().ArwR->SetLeft(br.X);
      St().ArwR->SetVisible(true);
      St().ArwL->SetVisible(true);
    }
  }
  St().FMoveColInd = 0;
  St().FMoveRowInd = ARow;
  // The moving handler gets the new target and may clear CanDrop.
  if (OnRowMoving) OnRowMoving(this, ARow, CanDrop);
}

void TVynStringGrid::ScrollAtMoveEdge(Integer X, Integer Y, bool ColMove) {
  // One step per mouse move: back while the pointer is over the fixed part
  // and scrolled columns (rows) lie before, on while it is beyond the edge
  // and more lie after.
  const Integer fixed = ColMove ? FixedCols() : FixedRows();
  const Integer count = ColMove ? ColCount() : RowCount();
  const Integer visible = ColMove ? VisibleColCount() : VisibleRowCount();
  const Integer first = ColMove ? LeftCol() : TopRow();
  const Integer at = ColMove ? X : Y, extent = ColMove ? Width() : Height();
  // When every column (row) fits, nothing scrolls.
  if (visible >= count) return;
  Integer fixedSize = 0;
  for (Integer i = 0; i < fixed; ++i) fixedSize += ColMove ? ColWidths(i) : RowHeights(i);
  Integer to = first;
  // For example, one fixed column of width 64 with LeftCol 4 and X 30 gives LeftCol 3. X beyond
  // Width with LeftCol 4, 8 visible and ColCount 20 gives 5. Back scrolling stops when LeftCol
  // equals the fixed count.
  if (at < fixedSize && first > fixed) to = first - 1;
  else if (at > extent && first + visible < count) to = first + 1;
  if (to == first) return;
  if (ColMove) SetLeftCol(to);
  else SetTopRow(to);
  Repaint();
}
