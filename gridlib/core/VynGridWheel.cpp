// TVynStringGrid: the mouse wheel, Ctrl+wheel zoom, panning with the wheel
// button, and what follows a scroll (TopLeftMoved).
//
// One notch moves once: the window procedure's wheel step handles the
// message and marks it, so the framework's wheel dispatch that the
// inherited handling reaches for the same message (DoMouseWheelDown/Up)
// answers handled without moving again.
#include <cmath>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/FlagScope.h"
#include "platform/ui/Windows.h"

namespace {

constexpr UINT_PTR kPanTimer = 999;
constexpr UINT kPanInterval = 10;
// Pointer distance from the pan origin that still counts as the origin.
constexpr Integer kPanDeadZone = 5;
constexpr Word kPanNeutral = 8000;

// The pan cursor by the vertical and horizontal direction (-1, 0, 1).
Word PanCursorId(Integer V, Integer H) {
  static constexpr Word ids[3][3] = {
      {8006, 8004, 8005},  // up: left, straight, right
      {8002, kPanNeutral, 8003},
      {8008, 8001, 8007},  // down
  };
  return ids[V + 1][H + 1];
}

HCURSOR GridCursor(Word Id) {
  RegisterResources_gridlib();
  return LoadCursor(HInstance, MAKEINTRESOURCE(Id));
}

Integer Direction(Integer Offset) { return Offset > kPanDeadZone ? 1 : Offset < -kPanDeadZone ? -1 : 0; }

}  // namespace

// ---- Zoom ---------------------------------------------------------------------------------------

void TVynStringGrid::Zoom(Integer x) {
  const Integer factor = St().FZoomFactor + x;
  if (factor > 10 || factor < -10) return;
  {
    TFlagScope lock(St().FScrollLock);
    St().FZoomFactor = factor;
    for (Integer c = 0; c < ColCount(); ++c) {
      const Integer w = ColWidths(c);
      if (w > 0 && w + x > 0) SetColWidths(c, w + x);
    }
    for (Integer r = 0; r < RowCount(); ++r) {
      const Integer h = RowHeights(r);
      if (h > 0 && h + x > 0) SetRowHeights(r, h + x);
    }
  }
  // The reactions held back while the sizes changed one by one.
  CellControlsUpdate();
  if (ScrollProportional()) {
    UpdateVertScrollProportional();
    UpdateHorzScrollProportional();
  }
}

// ---- The window procedure's branches -------------------------------------------------------------

bool TVynStringGrid::WheelAndPanMessage(TMessage& Message) {
  const UINT msg = Message.Msg;
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  if (!designing && (msg == WM_SIZE || msg == WM_LBUTTONUP || msg == CM_UIACTIVATE)) UpdateScrollProportional();
  if (St().wheelmsg != 0 && msg == St().wheelmsg && !St().wheelpan) return WheelMessage(Message);
  return PanMessage(Message);
}

bool TVynStringGrid::WheelMessage(TMessage& Message) {
  const Integer delta = static_cast<SHORT>(HIWORD(static_cast<DWORD>(Message.WParam)));
  // Whether the steps below took the notch: then the framework's dispatch
  // reached through the inherited handling does not move again.
  bool took = false;
  auto inherited = [&] {
    if (!took) {
      TBaseGrid::WndProc(Message);
      return true;
    }
    TFlagScope once(St().FWheelStepDone);
    TBaseGrid::WndProc(Message);
    return true;
  };
  // The parent may take the wheel first (the framework's shift state in
  // the low word, as its own wheel notification carries it).
  if (Parent()) {
    const Word shift = static_cast<Word>(KeysToShiftState(LOWORD(static_cast<DWORD>(Message.WParam))).ToInt());
    took = Parent()->Perform(CM_MOUSEWHEEL, MAKEWPARAM(shift, HIWORD(static_cast<DWORD>(Message.WParam))),
                             Message.LParam) != 0;
    if (took) return inherited();
  }
  // Ctrl zooms.
  if (GetKeyState(VK_CONTROL) < 0 && IntelliZoom()) {
    Zoom(delta < 0 ? St().wheelscrl : -St().wheelscrl);
    AutoSizeCells(true, 4, 4);
    took = true;
    return inherited();
  }
  if (EnableWheel()) {
    // A grid of its header row alone swallows the wheel.
    if (FixedRowAlways() && RowCount() == 1) return true;
    if (delta != 0) WheelStep(delta, Message);
    took = true;
  }
  return inherited();
}

// The wheel message's move: the rows moved by one notch, the hook and the
// selection's event.
void TVynStringGrid::WheelStep(Integer Delta, TMessage& Message) {
  const bool scroll = St().FMouseActions->WheelAction() == TWheelAction::waScroll;
  Integer step = St().FMouseActions->WheelIncrement();
  if (step < 1) step = St().wheelscrl;
  Integer target = Row();
  if (scroll) {
    const Integer top = TopRow(), fixed = FixedRows();
    if (Delta < 0) {
      if (top < RowCount() - VisibleRowCount() && top + step >= fixed) SetTopRow(top + step);
    } else {
      if (top - step < fixed) step = top - fixed;
      if (top > fixed && top - step >= fixed) SetTopRow(top - step);
    }
  } else {
    target = Delta < 0 ? Row() + step : Row() - step;
  }
  target = std::min(std::max(target, FixedRows()), RowCount() - St().FFixedFooters - 1);
  if (Col() > ColCount() - 1) SetCol(ColCount() - 1);
  if (Col() < FixedCols() && FixedCols() < ColCount()) SetCol(FixedCols());
  const TGridRect before = Selection();
  Integer moved = 0;
  if (target >= 0 && target < RowCount()) {
    StartUpdate();
    try {
      const Integer keptLeft = LeftCol();
      if (St().FMouseActions->DisjunctRowSelect() && !scroll) ClearRowSelect();
      moved = target - Row();
      if (!scroll) {
        SetRow(target);
        // A hidden row or a refusal left the row short of the target: half
        // the way again, halves to the even neighbour.
        if (Row() != target) {
          SetRow(Row() + static_cast<Integer>(std::nearbyint((target - Row()) / 2.0)));
          if (Delta > 0 && TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
        }
        // Inside a merged area the wheel lands on its base cell, as the
        // base grid's own step does.
        MoveToBaseCell();
      }
      if (Options().Contains(goRowSelect) && St().FNavigation->KeepHorizScroll()) SetLeftCol(keptLeft);
    } catch (...) {
      ResetUpdate();
      throw;
    }
    ResetUpdate();
  }
  bool handled = true;
  AfterMouseWheel(moved, handled);
  if ((St().FMouseActions->WheelIncrement() != 0 || St().FMouseActions->DisjunctRowSelect()) && handled)
    Message.Result = 1;
  const TGridRect after = Selection();
  if (!(after == before)) SelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

// ---- The framework's wheel steps ------------------------------------------------------------------

bool TVynStringGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  return FrameworkWheelStep(true, Shift, MousePos);
}

bool TVynStringGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!St().FWheelStepDone && (Row() >= RowCount() || Col() >= ColCount())) return true;
  return FrameworkWheelStep(false, Shift, MousePos);
}

// The base grid's row per notch, unless the window procedure took the
// notch or the wheel scrolls; with KeepHorizScroll in row selection the
// view keeps its left column, and an open editor gets the focus back.
bool TVynStringGrid::FrameworkWheelStep(bool Down, TShiftState Shift, TPoint MousePos) {
  if (St().FWheelStepDone) return true;
  if (St().FMouseActions->WheelAction() == TWheelAction::waScroll) return false;
  auto base = [&] {
    return Down ? TBaseGrid::DoMouseWheelDown(Shift, MousePos) : TBaseGrid::DoMouseWheelUp(Shift, MousePos);
  };
  if (Options().Contains(goRowSelect) && St().FNavigation->KeepHorizScroll()) {
    StartUpdate();
    const Integer left = LeftCol();
    bool result = false;
    try {
      result = base();
      SetLeftCol(left);
    } catch (...) {
      ResetUpdate();
      throw;
    }
    ResetUpdate();
    return result;
  }
  const bool editing = EditorMode() || St().EditMode;
  const bool result = base();
  if (editing && CanFocus()) SetFocus();
  return result;
}

// ---- Panning ------------------------------------------------------------------------------------------

bool TVynStringGrid::PanMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MBUTTONDOWN:
      if (St().wheelpan) StopPanning();
      else if (St().wheelmsg != 0 && IntelliPan() != TIntelliPan::ipNone && RowCount() > FixedRows())
        StartPanning(Message);
      return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      if (St().wheelpan) StopPanning();
      return false;
    case WM_TIMER:
      if (!St().wheelpan || Message.WParam != kPanTimer) return false;
      if (IntelliPan() != TIntelliPan::ipNone) PanStep();
      return true;
    default: return false;
  }
}

void TVynStringGrid::StartPanning(TMessage& Message) {
  St().FICursor = GridCursor(kPanNeutral);
  St().prevcurs = ::SetCursor(St().FICursor);
  St().wheelpan = true;
  St().wheeltimer = SetTimer(Handle(), kPanTimer, kPanInterval, nullptr);
  St().wheelpanpos = TPoint{static_cast<SHORT>(LOWORD(static_cast<DWORD>(Message.LParam))),
                            static_cast<SHORT>(HIWORD(static_cast<DWORD>(Message.LParam)))};
  SetCapture(Handle());
  SetShowHint(false);
  DrawPanMark();
}

void TVynStringGrid::StopPanning() {
  ReleaseCapture();
  KillTimer(Handle(), kPanTimer);
  St().wheeltimer = 0;
  ::SetCursor(St().prevcurs);
  SetShowHint(true);
  St().wheelpan = false;
  InvalidatePanMark();
}

void TVynStringGrid::PanStep() {
  POINT pt{};
  GetCursorPos(&pt);
  const TPoint p = ScreenToClient(pt);
  Integer V = Direction(p.Y - St().wheelpanpos.Y), H = Direction(p.X - St().wheelpanpos.X);
  if (IntelliPan() == TIntelliPan::ipHorizontal) V = 0;
  if (IntelliPan() == TIntelliPan::ipVertical) H = 0;
  const TGridRect before = Selection();
  // The current cell back inside the scrolling cells when it left them.
  const Integer lastRow = RowCount() - St().FFixedFooters - 1, lastCol = ColCount() - FixedRightCols() - 1;
  if (Row() > lastRow && lastRow >= FixedRows()) SetRow(lastRow);
  if (Row() < FixedRows()) SetRow(FixedRows());
  if (Col() > lastCol && lastCol >= FixedCols()) SetCol(lastCol);
  if (Col() < FixedCols() && FixedCols() < ColCount()) SetCol(FixedCols());
  if (St().FMouseActions->WheelAction() == TWheelAction::waScroll) PanScroll(H, V);
  else PanMoveSelection(H, V);
  ::SetCursor(V == 0 && H == 0 ? St().FICursor : GridCursor(PanCursorId(V, H)));
  DrawPanMark();
  const TGridRect after = Selection();
  if (!(after == before)) SelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

void TVynStringGrid::PanScroll(Integer H, Integer V) {
  const Integer maxLeft = ColCount() - VisibleColCount(), maxTop = RowCount() - VisibleRowCount();
  if (LeftCol() > FixedCols() && H == -1) {
    InvalidatePanMark();
    if (LeftCol() - 1 >= FixedCols()) SetLeftCol(LeftCol() - 1);
  }
  if (LeftCol() < maxLeft && H == 1) {
    InvalidatePanMark();
    if (LeftCol() + 1 <= maxLeft) SetLeftCol(LeftCol() + 1);
  }
  if (TopRow() > FixedRows() && V == -1) {
    InvalidatePanMark();
    if (TopRow() - 1 >= FixedRows()) SetTopRow(TopRow() - 1);
  }
  if (TopRow() < maxTop && V == 1) {
    InvalidatePanMark();
    if (TopRow() + 1 <= maxTop) SetTopRow(TopRow() + 1);
  }
}

void TVynStringGrid::PanMoveSelection(Integer H, Integer V) {
  auto outsideCols = [&](Integer c) { return c < LeftCol() || c >= LeftCol() + VisibleColCount(); };
  auto outsideRows = [&](Integer r) { return r < TopRow() || r >= TopRow() + VisibleRowCount(); };
  if (Col() > FixedCols() && H == -1) {
    if (outsideCols(Col() - 1)) InvalidatePanMark();
    if (Col() - 1 >= FixedCols()) SetCol(Col() - 1);
  }
  if (Col() < ColCount() - FixedRightCols() - 1 && H == 1) {
    if (outsideCols(Col() + 1)) InvalidatePanMark();
    if (Col() + 1 <= ColCount() - 1) SetCol(Col() + 1);
  }
  if (Row() > FixedRows() && V == -1) {
    if (outsideRows(Row() - 1)) InvalidatePanMark();
    if (Row() - 1 >= 0) SetRow(Row() - 1);
  }
  if (Row() < RowCount() - St().FFixedFooters - 1 && V == 1) {
    if (outsideRows(Row() + 1)) InvalidatePanMark();
    if (Row() + 1 <= RowCount() - 1) SetRow(Row() + 1);
  }
}

void TVynStringGrid::DrawPanMark() {
  static constexpr const Char* names[] = {u"INTLI3", u"INTLI2", u"INTLI1"};  // by IntelliPan
  const auto kind = static_cast<std::size_t>(IntelliPan());
  if (kind >= std::size(names) || !HandleAllocated()) return;
  RegisterResources_gridlib();
  TBitmap mark;
  mark.LoadFromResourceName(HInstance, names[kind]);
  // The mark's top-left pixel is its see-through colour.
  TBitmap shown;
  shown.SetWidth(mark.Width());
  shown.SetHeight(mark.Height());
  shown.Canvas()->Brush()->SetColor(clWhite);
  shown.Canvas()->FillRect(TRect{0, 0, mark.Width(), mark.Height()});
  mark.SetTransparentColor(mark.Canvas()->Pixels(0, 0));
  mark.SetTransparent(true);
  shown.Canvas()->Draw(0, 0, &mark);
  shown.SetTransparentColor(mark.Canvas()->Pixels(0, 0));
  shown.SetTransparent(true);
  Canvas()->Draw(St().wheelpanpos.X, St().wheelpanpos.Y, &shown);
}

void TVynStringGrid::InvalidatePanMark() {
  if (!HandleAllocated()) return;
  RECT r{St().wheelpanpos.X, St().wheelpanpos.Y, St().wheelpanpos.X + 32, St().wheelpanpos.Y + 32};
  ::InvalidateRect(Handle(), &r, FALSE);
}

// ---- After a scroll ------------------------------------------------------------------------------------

void TVynStringGrid::TopLeftMoved() {
  // The cells under the fixed picture before the view moved.
  TGridRect oldBackground = BackgroundCells();
  const bool fixedPicture = oldBackground.Left != -1 || oldBackground.Top != -1;
  if (fixedPicture) {
    const Integer dx = St().FOldLeftCol - LeftCol(), dy = St().FOldTopRow - TopRow();
    oldBackground =
        TGridRect{oldBackground.Left + dx, oldBackground.Top + dy, oldBackground.Right + dx, oldBackground.Bottom + dy};
  }
  TBaseGrid::TopLeftMoved();
  const TGridRect sel = Selection();
  if (SelectionRectangle() && sel.Bottom > sel.Top) Invalidate();
  if (fixedPicture) {
    const TGridRect now = BackgroundCells();
    RepaintRect(TRect{oldBackground.Left, oldBackground.Top, oldBackground.Right, oldBackground.Bottom});
    RepaintRect(TRect{now.Left, now.Top, now.Right, now.Bottom});
  }
  const TBackGroundDisplay d = St().FBackGround->Display();
  if ((d == TBackGroundDisplay::bdGradientHorz || d == TBackGroundDisplay::bdGradientVert) &&
      St().FBackGround->ColorTo() != clNone)
    Invalidate();
  // A special editor does not follow the cells.
  if (St().EditMode && St().EditControl != TEditorType::edNormal) HideInplaceEdit();
  UpdateFlatVertScrollBar();
  UpdateFlatHorzScrollBar();
  InvalidateFooterPanel();
  CellControlsUpdate();
  St().FOldLeftCol = LeftCol();
  St().FOldTopRow = TopRow();
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) Invalidate();
}
