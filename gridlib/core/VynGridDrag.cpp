// TVynStringGrid: the start of an OLE drag of cells or columns and the
// feedback of the grid's own row and column moves.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "platform/ui/OleDrag.h"

namespace {

constexpr DWORD kBothEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
// The platform grid's move scroll timer.
constexpr UINT_PTR kMoveScrollTimer = 1;


}  // namespace

// ---- The moving button and the arrows ------------------------------------------------------------

void TVynStringGrid::CreateMoveButton() {
  MoveButton = new TPopupButton(this);
  MoveButton->SetParent(this);
  MoveButton->SetEnabled(false);
  MoveButton->SetVisible(false);
}

void TVynStringGrid::ApplyMoveButtonLook() {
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
    default:
      break;
  }
  MoveButton->SetGradFrom(from);
  MoveButton->SetGradTo(to);
  MoveButton->SetGradMirrorFrom(mirrorFrom);
  MoveButton->SetGradMirrorTo(mirrorTo);
}

TColor TVynStringGrid::ArrowColor() const { return FArrowColor; }

void TVynStringGrid::SetArrowColor(TColor Value) {
  FArrowColor = Value;
  for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
    if (a) a->SetColor(Value);
}

void TVynStringGrid::HideMoveArrows() {
  for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
    if (a) a->SetVisible(false);
}

// The picture, the button and the arrows of a move or a drag go; the
// cursor is the default again.
void TVynStringGrid::RemoveMoveFeedback() {
  if (MoveButton) {
    MoveButton->SetEnabled(false);
    MoveButton->SetVisible(false);
  }
  if (MoveForm) {
    TForm* f = MoveForm;
    MoveForm = nullptr;
    f->Free();
  }
  HideMoveArrows();
}

bool TVynStringGrid::RowColMoveShown() {
  const TCursor c = Screen->Cursor();
  const TGridState s = GridState();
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
  const bool refused = Screen->Cursor() == crNoDrop;
  const bool colMove = GridState() == gsColMoving;
  RemoveMoveFeedback();
  Screen->SetCursor(crDefault);
  // The move is over before anything moves, so that the platform's release
  // that follows moves nothing a second time.
  if (HandleAllocated()) KillTimer(Handle(), kMoveScrollTimer);
  SetGridState(gsNormal);
  if (refused) {
    if (Movecell >= 0) {
      if (colMove) RepaintRow(0);
      else RepaintCol(0);
    }
  } else if (colMove) {
    if (Movecell >= 0 && ACol >= FixedCols() && ACol != Movecell) MoveColumn(Movecell, ACol);
  } else if (Movecell >= 0 && ARow >= FixedRows() && ARow != Movecell) {
    MoveRow(Movecell, ARow);
  }
  return true;
}

// ---- The drag start ----------------------------------------------------------------------------------

bool TVynStringGrid::StartDragAtMove(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle) {
  if (!FSelectionClick || ACol < 0 || ARow < 0) return false;
  if (std::abs(Clickposx - X) <= 3 && std::abs(Clickposy - Y) <= 3) return false;
  if (!FDragDropSettings->OleDropSource() || GridState() == gsColSizing || OverHandle) return false;
  FSelectionClick = false;
  const Integer realCol = DisplayToRealCol(ACol);
  bool allow = true;
  if (OnOleDrag) OnOleDrag(this, ARow, realCol, TBaseGrid::GetCell(realCol, ARow), allow);
  if (!allow) {
    // The gesture goes on as a selection drag.
    if (GridState() == gsNormal) SetGridState(gsSelecting);
    return true;
  }
  // Whatever way the drag ends, nothing of its picture stays behind.
  struct TFeedbackScope {
    TVynStringGrid* Grid;
    ~TFeedbackScope() { Grid->RemoveMoveFeedback(); }
  } feedback{this};
  TComPtr<TQYRDropSource> source(NewDropSource());
  if (OnOleDragStart) OnOleDragStart(this, ARow, realCol);
  const TPoint p = ClientToScreen(TPoint{X, Y});
  if (FDragDropSettings->ShowCells()) ShowDragPicture(p);
  if (ARow < FixedRows() && realCol >= 0 && FDragDropSettings->OleColumnDragDrop())
    DragColumn(source.get(), p, ACol, ARow);
  else
    DragText(source.get(), realCol, ARow);
  return true;
}

TQYRDropSource* TVynStringGrid::NewDropSource() {
  const auto& make = GridServices().CreateDropSource;
  TQYRDropSource* s = make ? make(this) : nullptr;
  return s ? s : new TQYRDropSource;
}

void TVynStringGrid::RevokeOleDropTarget(bool Release) {
  if (FOleDropTargetAssigned && HandleAllocated()) RevokeDragDrop(Handle());
  FOleDropTargetAssigned = false;
  if (Release && FGridDropTarget) {
    TQYRDropTarget* t = FGridDropTarget;
    FGridDropTarget = nullptr;
    t->Release();
  }
}

void TVynStringGrid::CopyOleAcceptFlags() {
  if (!FGridDropTarget) return;
  FGridDropTarget->SetAcceptText(FDragDropSettings->OleAcceptText());
  FGridDropTarget->SetAcceptFiles(FDragDropSettings->OleAcceptFiles());
  FGridDropTarget->SetAcceptURLs(FDragDropSettings->OleAcceptURLs());
}

void TVynStringGrid::PlaceMoveForm(TPoint P) {
  if (!MoveForm) return;
  if (BiDiMode() == TBiDiMode::bdRightToLeft) MoveForm->SetLeft(ColWidths(0) + P.X - MoveForm->Width());
  else MoveForm->SetLeft(P.X);
  MoveForm->SetTop(P.Y);
}

void TVynStringGrid::ShowDragPicture(TPoint P) {
  if (!MoveForm) {
    // Only the visible part of the selection: the picture is taken from
    // the grid's window.
    const TGridRect s = Selection();
    const TGridRect v{std::max(LeftCol(), s.Left), std::max(TopRow(), s.Top),
                      std::min(s.Right, LeftCol() + VisibleColCount() - 1),
                      std::min(s.Bottom, TopRow() + VisibleRowCount() - 1)};
    SetShowSelection(false);
    try {
      MoveForm = SelectionToForm(v);
    } catch (...) {
      SetShowSelection(true);
      throw;
    }
    SetShowSelection(true);
    if (MoveForm) MoveForm->Show();
  }
  PlaceMoveForm(P);
}

void TVynStringGrid::DragColumn(TQYRDropSource* Source, TPoint P, Integer ACol, Integer ARow) {
  const Integer realCol = DisplayToRealCol(ACol);
  if (MoveButton) {
    // As wide as the column shown where the drag began, whatever is hidden
    // before it.
    MoveButton->SetBounds(P.X, P.Y, ColWidths(ACol), RowHeights(0));
    MoveButton->SetCaption(TBaseGrid::GetCell(realCol, ARow));
    ApplyMoveButtonLook();
    MoveButton->SetVisible(true);
    MoveButton->SetImages(GridImages());
    if (MoveButton->HandleAllocated())
      SetWindowPos(MoveButton->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT r = StartColumnDrag(Source, realCol, kBothEffects, effect);
  if (DragCompleted(r) && OnOleDragStop) OnOleDragStop(this, static_cast<Integer>(effect));
}

void TVynStringGrid::DragText(TQYRDropSource* Source, Integer RealCol, Integer ARow) {
  FDropSelection = Selection();
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT r = StartTextDrag(Source, SelectedText(), TBaseGrid::GetCell(RealCol, ARow), kBothEffects, effect);
  if (!DragCompleted(r)) return;
  if (effect == DROPEFFECT_MOVE) GiveUpDraggedCells();
  if (OnOleDragStop) OnOleDragStop(this, static_cast<Integer>(effect));
}

// A cancelled drag, one the target refused, and one the drag loop could
// not run changed nothing and end without the stop event.
bool TVynStringGrid::DragCompleted(HRESULT Result) { return Result != DRAGDROP_S_CANCEL && SUCCEEDED(Result); }

void TVynStringGrid::GiveUpDraggedCells() {
  const TGridRect d = FDropSelection;
  const bool disjunct = FMouseActions->DisjunctRowSelect();
  if (FDragDropSettings->OleRemoveRows() && Options().Contains(goRowSelect)) {
    if (disjunct) RemoveSelectedRows();
    else RemoveRowBlock(d.Top, d.Bottom - d.Top + 1);
  } else if (!FDragDropSettings->OleCopyAlways()) {
    if (disjunct) ClearSelection();
    else ClearRect(d.Left, d.Top, d.Right, d.Bottom);
  }
}

// ---- The move feedback -------------------------------------------------------------------------------

void TVynStringGrid::MoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow) {
  try {
    ShowMoveFeedback(X, Y, ACol, ARow);
  } catch (...) {
    // A handler that raised ends the move as a veto would.
    AbandonRowColMove();
    throw;
  }
}

void TVynStringGrid::AbandonRowColMove() {
  const TGridState state = GridState();
  if (state == gsColMoving || state == gsRowMoving) SetGridState(gsNormal);
  RemoveMoveFeedback();
  if (Screen->Cursor() == crDrag || Screen->Cursor() == crNoDrop) Screen->SetCursor(crDefault);
}

void TVynStringGrid::ShowMoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !MoveVetoed()) return;
  const TGridState state = GridState();
  if ((state != gsColMoving && state != gsRowMoving) || (X == Clickposx && Y == Clickposy) || !EnhRowColMove() ||
      FSizingFixed || FSizingFixedR || !MoveButton)
    return;
  const bool colMove = state == gsColMoving;
  bool canDrop = true;
  if (colMove && Movecell >= FixedCols() && ARow >= 0) {
    if (!MoveForm && FDragDropSettings->ShowCells())
      ShowMovePicture(TGridRect{Movecell, 0, Movecell, TopRow() + VisibleRowCount() - FixedRows()});
    MoveButton->SetCaption(TBaseGrid::GetCell(DisplayToRealCol(Movecell), 0));
    MoveButton->SetWidth(ColWidths(Movecell));
    MoveButton->SetHeight(RowHeights(ARow));
    MoveButton->Invalidate();
  } else if (!colMove && Movecell >= FixedRows() && ACol >= 0) {
    if (!MoveForm && FDragDropSettings->ShowCells())
      ShowMovePicture(TGridRect{0, Movecell, VisibleColCount() + LeftCol() - FixedCols(), Movecell});
    MoveButton->SetCaption(TBaseGrid::GetCell(0, Movecell));
    MoveButton->SetHeight(RowHeights(Movecell));
    MoveButton->SetWidth(ColWidths(ACol));
    MoveButton->Invalidate();
  }
  const TPoint p = ClientToScreen(TPoint{X - MoveOfsX, Y - MoveOfsY});
  if (FDragDropSettings->ShowCells()) {
    PlaceMoveForm(p);
  } else {
    MoveButton->SetLeft(p.X);
    MoveButton->SetTop(p.Y);
  }
  if (colMove) PlaceColumnArrows(ACol, canDrop);
  else PlaceRowArrows(ARow, canDrop);
  ScrollAtMoveEdge(X, Y, colMove);
  if (!MoveButton->Visible()) {
    ApplyMoveButtonLook();
    MoveButton->SetVisible(!FDragDropSettings->ShowCells());
    MoveButton->SetImages(GridImages());
    if (Parent() && Parent()->HandleAllocated()) ::SetFocus(Parent()->Handle());
  }
  if (!MoveButton->Enabled()) MoveButton->SetEnabled(true);
  Screen->SetCursor(canDrop ? crDrag : crNoDrop);
}

bool TVynStringGrid::MoveVetoed() {
  const TGridState state = GridState();
  if (state != gsColMoving && state != gsRowMoving) return true;
  bool allow = true;
  if (state == gsColMoving) {
    if (OnColumnMove) OnColumnMove(this, Movecell, allow);
  } else if (OnRowMove) {
    OnRowMove(this, Movecell, allow);
  }
  if (allow) return true;
  AbandonRowColMove();
  return false;
}

void TVynStringGrid::ShowMovePicture(const TGridRect& R) {
  MoveForm = SelectionToForm(R);
  if (MoveForm) MoveForm->Show();
}

void TVynStringGrid::PlaceColumnArrows(Integer ACol, bool& CanDrop) {
  if (FMoveColInd >= FixedCols() && FMoveColInd >= 0 && ACol >= 0 && ArwU && ArwD) {
    const TRect c = CellRect(FMoveColInd, 0);
    const TPoint tl = ClientToScreen(TPoint{c.Left, c.Top}), br = ClientToScreen(TPoint{c.Right, c.Bottom});
    const Integer xa = FMoveColInd < Movecell ? tl.X : tl.X + ColWidths(FMoveColInd);
    ArwU->SetTop(br.Y);
    ArwU->SetLeft(xa - 5);
    ArwD->SetTop(tl.Y - 8);
    ArwD->SetLeft(xa - 5);
    const bool shown = FMoveColInd - LeftCol() < VisibleColCount();
    ArwD->SetVisible(shown);
    ArwU->SetVisible(shown);
  }
  FMoveColInd = ACol;
  FMoveRowInd = 0;
  if (OnColumnMoving) OnColumnMoving(this, ACol, CanDrop);
}

void TVynStringGrid::PlaceRowArrows(Integer ARow, bool& CanDrop) {
  if (ArwL && ArwR) {
    const bool onFooter = FFloatingFooter->Visible() &&
                          FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow &&
                          FMoveRowInd == RowCount() - 1;
    if (onFooter) {
      // Nothing lands on the footer row: no arrows there.
      ArwL->SetVisible(false);
      ArwR->SetVisible(false);
    } else if (FMoveRowInd >= FixedRows() && FMoveRowInd - TopRow() < VisibleRowCount() && ARow >= 0) {
      const TRect c = CellRect(0, FMoveRowInd);
      const TPoint tl = ClientToScreen(TPoint{c.Left, c.Top}), br = ClientToScreen(TPoint{c.Right, c.Bottom});
      const Integer ya = FMoveRowInd < Movecell ? tl.Y : tl.Y + RowHeights(FMoveRowInd);
      ArwL->SetTop(ya - 5);
      ArwL->SetLeft(tl.X - 10);
      ArwR->SetTop(ya - 5);
      ArwR->SetLeft(br.X);
      ArwR->SetVisible(true);
      ArwL->SetVisible(true);
    }
  }
  FMoveColInd = 0;
  FMoveRowInd = ARow;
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
  if (visible >= count) return;
  Integer fixedSize = 0;
  for (Integer i = 0; i < fixed; ++i) fixedSize += ColMove ? ColWidths(i) : RowHeights(i);
  Integer to = first;
  if (at < fixedSize && first > fixed) to = first - 1;
  else if (at > extent && first + visible < count) to = first + 1;
  if (to == first) return;
  if (ColMove) SetLeftCol(to);
  else SetTopRow(to);
  Repaint();
}
