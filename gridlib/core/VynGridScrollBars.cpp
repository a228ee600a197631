// TVynStringGrid: scroll bars, proportional thumbs, scroll hints, the cell
// scroll bar, drag auto-scroll and column stretching.
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/DynLib.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

// ---- Flat scroll bars ---------------------------------------------------------------------------

namespace {

// The flat scroll bar properties of the common-controls library.
constexpr UINT kPropCyHScroll = 0x0004, kPropCxVScroll = 0x0008, kPropVBkgColor = 0x0040, kPropHBkgColor = 0x0080,
               kPropVStyle = 0x0100, kPropHStyle = 0x0200;
constexpr LONG_PTR kFlatModes[] = {0 /* ssNormal: regular */, 2 /* ssFlat */, 1 /* ssEncarta */};

// A function of the common-controls library when the library is already
// loaded; nothing is loaded for it.
template <class F>
F FlatFunction(const char16_t* Name) {
  HMODULE m = GetModuleHandle(u"comctl32.dll");
  return m ? reinterpret_cast<F>(GetProcAddress(m, Name)) : nullptr;
}

bool HasBar(TScrollStyle Bars, Integer Bar) {
  return Bars == TScrollStyle::ssBoth ||
         (Bar == SB_HORZ ? Bars == TScrollStyle::ssHorizontal : Bars == TScrollStyle::ssVertical);
}

void InitFlat(HWND Wnd, bool& IsFlat) {
  auto init = FlatFunction<BOOL (*)(HWND)>(u"InitializeFlatSB");
  IsFlat = init != nullptr;
  if (init) init(Wnd);
}

void UninitFlat(HWND Wnd, bool& IsFlat) {
  IsFlat = false;
  if (auto uninit = FlatFunction<HRESULT (*)(HWND)>(u"UninitializeFlatSB")) uninit(Wnd);
}

void SetFlatProp(HWND Wnd, bool IsFlat, UINT Prop, LONG_PTR Value) {
  if (!IsFlat) return;
  if (auto set = FlatFunction<BOOL (*)(HWND, UINT, LONG_PTR, BOOL)>(u"FlatSB_SetScrollProp"))
    set(Wnd, Prop, Value, TRUE);
}

// Rounds halves to the even neighbour, as every rounding of scroll values.
Integer RoundEven(double V) { return static_cast<Integer>(std::nearbyint(V)); }

}  // namespace

void TVynStringGrid::ShowFlatScrollBar(Integer Bar, bool Show) {
  if (!St().FIsFlat || !HasBar(ScrollBars(), Bar)) return;
  if (auto show = FlatFunction<BOOL (*)(HWND, int, BOOL)>(u"FlatSB_ShowScrollBar")) show(Handle(), Bar, Show);
}

void TVynStringGrid::UpdateFlatVertScrollBar() { UpdateFlatScrollBar(SB_VERT); }

void TVynStringGrid::UpdateFlatHorzScrollBar() { UpdateFlatScrollBar(SB_HORZ); }

// The standard bar's range, page, position and track position handed to
// the flat bar unchanged.
void TVynStringGrid::UpdateFlatScrollBar(Integer Bar) {
  if (!St().FIsFlat || !HasBar(ScrollBars(), Bar)) return;
  auto set = FlatFunction<int (*)(HWND, int, SCROLLINFO*, BOOL)>(u"FlatSB_SetScrollInfo");
  if (!set) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(Handle(), Bar, &si);
  set(Handle(), Bar, &si, TRUE);
}

void TVynStringGrid::ApplyScrollBarLook() {
  if (!HandleAllocated()) return;
  const HWND h = Handle();
  const LONG_PTR mode = kFlatModes[static_cast<int>(St().FScrollType)];
  SetFlatProp(h, St().FIsFlat, kPropVStyle, mode);
  SetFlatProp(h, St().FIsFlat, kPropHStyle, mode);
  if (St().FScrollColor != clNone) {
    // The library takes an RGB value: a system colour is looked up first.
    const auto rgb = static_cast<LONG_PTR>(ColorToRGB(St().FScrollColor));
    SetFlatProp(h, St().FIsFlat, kPropVBkgColor, rgb);
    SetFlatProp(h, St().FIsFlat, kPropHBkgColor, rgb);
  }
  SetFlatProp(h, St().FIsFlat, kPropCxVScroll, St().FScrollWidth);
  SetFlatProp(h, St().FIsFlat, kPropCyHScroll, St().FScrollWidth);
  const bool vert = VisibleRowCount() + FixedRows() < RowCount();
  ShowFlatScrollBar(SB_VERT, vert);
  if (vert) UpdateFlatVertScrollBar();
  const bool horz = VisibleColCount() + FixedCols() < ColCount();
  ShowFlatScrollBar(SB_HORZ, horz);
  if (horz) UpdateFlatHorzScrollBar();
}

// ---- Writers --------------------------------------------------------------------------------------

void TVynStringGrid::SetScrollType(TScrollType Value) {
  if (Value != St().FScrollType) {
    St().FScrollType = Value;
    if (HandleAllocated()) {
      if (Value == TScrollType::ssNormal) UninitFlat(Handle(), St().FIsFlat);
      else InitFlat(Handle(), St().FIsFlat);
    }
  }
  ApplyScrollBarLook();
}

void TVynStringGrid::InitFlatScrollBars() {
  if (St().FScrollType == TScrollType::ssNormal || !HandleAllocated()) return;
  InitFlat(Handle(), St().FIsFlat);
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollColor(TColor Value) {
  St().FScrollColor = Value;
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollWidth(Integer Value) {
  St().FScrollWidth = Value;
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollProportional(bool Value) {
  St().FScrollProportional = Value;
  if (Value || !St().FIsFlat || St().FScrollType != TScrollType::ssNormal || !HandleAllocated()) return;
  UninitFlat(Handle(), St().FIsFlat);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
  SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TVynStringGrid::SetRowIndicator(TBitmap* V) {
  St().FRowIndicator->Assign(V);
  RepaintCell(0, Row());
}

void TVynStringGrid::SetAutoThemeAdapt(bool Value) {
  St().FAutoThemeAdapt = Value;
  St().FSearchFooter->SetAutoThemeAdapt(Value);
  // Loaded applies the theme once the layout is read.
  if (!Value || ComponentState().Contains(TComponentStateItem::csLoading)) return;
  ApplySystemTheme();
  Invalidate();
}

void TVynStringGrid::SetActiveCellShow(bool Value) {
  St().FActiveCellShow = Value;
  Invalidate();
}

void TVynStringGrid::SetActiveCellColor(TColor Value) {
  St().FActiveCellColor = Value;
  Invalidate();
}

void TVynStringGrid::SetActiveCellColorTo(TColor Value) {
  St().FActiveCellColorTo = Value;
  Invalidate();
}

void TVynStringGrid::SetXYOffset(TPoint Value) {
  St().FXYOffset = Value;
  Invalidate();
}

void TVynStringGrid::UpdateXYOffset(Integer X, Integer Y) { St().FXYOffset = TPoint{X, Y}; }

// ---- Proportional thumbs ------------------------------------------------------------------------

namespace {

// One axis of the pixel sums: the fixed cells, the scrolling cells and the
// scrolling cells before the view, each cell with its line, plus one line.
struct TAxisSums {
  Int64 Fixed, Cells, BeforeView;
};

}  // namespace

void TVynStringGrid::UpdateHorzScrollProportional() { ProportionalThumb(SB_HORZ); }

void TVynStringGrid::UpdateVertScrollProportional() { ProportionalThumb(SB_VERT); }

void TVynStringGrid::ProportionalThumb(Integer Bar) {
  const auto& cs = ComponentState();
  if (cs.Contains(TComponentStateItem::csLoading) || cs.Contains(TComponentStateItem::csDesigning) ||
      !St().FScrollProportional || St().FScrollLock || !HandleAllocated())
    return;
  const bool vert = Bar == SB_VERT;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), Bar, &si);
  auto sum = [&](Integer From, Integer To) { return vert ? RowHeightsSum(From, To) : ColWidthsSum(From, To); };
  const Int64 L = GridLineWidth();
  const Integer fixed = vert ? FixedRows() : FixedCols(), count = vert ? RowCount() : ColCount();
  const Integer first = std::max(vert ? TopRow() : LeftCol(), fixed);
  // One pass over the cells: those before the view, then the rest.
  const Int64 before = sum(fixed, first), rest = sum(first, count);
  const TAxisSums s{L + sum(0, fixed) + fixed * L, L + before + rest + (count - fixed) * L,
                    L + before + (first - fixed) * L};
  const Integer extent = vert ? Height() : Width();
  // No scrolling pixels, or fixed cells as large as the control: no thumb.
  if (s.Cells <= 0) return;
  const float E = static_cast<float>(extent - s.Fixed) / static_cast<float>(s.Cells);
  if (E >= 0.9999f || E <= 0.0f) return;
  const Integer nMax = static_cast<Integer>((127 + E) / (1 - E));
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = nMax;
  si.nPage = static_cast<UINT>(nMax - 126);
  if (extent < s.Cells) si.nPos = static_cast<int>(double(s.BeforeView) / double(s.Cells - extent) * 128);
  else if (vert) si.nPos = 127;
  SetScrollInfo(Handle(), Bar, &si, TRUE);
  if (vert) {
    UpdateFlatVertScrollBar();
    return;
  }
  UpdateFlatHorzScrollBar();
  const bool always =
      St().FScrollBarAlways == TScrollBarAlways::saHorz || St().FScrollBarAlways == TScrollBarAlways::saBoth;
  if (!always && (ColWidthsSum(0, count) < extent || !HasBar(ScrollBars(), SB_HORZ)))
    ShowScrollBar(Handle(), SB_HORZ, false);
}

void TVynStringGrid::UpdateScrollProportional() {
  UpdateVertScrollProportional();
  UpdateHorzScrollProportional();
}

// ---- Scroll messages ----------------------------------------------------------------------------------

void TVynStringGrid::ShowScrollHint(const String& Prefix, Integer Index) {
  String text = Prefix + IntToStr(Index);
  if (OnScrollHint) OnScrollHint(this, Index, text);
  POINT pt{};
  GetCursorPos(&pt);
  TRect r = St().FScrollHintWnd->CalcHintRect(100, text, nullptr);
  r = TRect{pt.X + 10, pt.Y, pt.X + 10 + r.Width(), pt.Y + r.Height()};
  St().FScrollHintWnd->SetColor(HintColor());
  St().FScrollHintWnd->ActivateHint(r, text);
  St().FScrollHintShow = true;
}

void TVynStringGrid::EndScrollHint() {
  if (St().FScrollHintWnd) St().FScrollHintWnd->ReleaseHandle();
  St().FScrollHintShow = false;
}

TGridRect TVynStringGrid::BackgroundCells() {
  TBitmap* b = St().FBackGround->Bitmap();
  if (St().FBackGround->Display() != TBackGroundDisplay::bdFixed || !b || b->Empty()) return TGridRect{-1, -1, -1, -1};
  const TGridCoord a = MouseCoord(St().FBackGround->Left(), St().FBackGround->Top());
  const TGridCoord z = MouseCoord(St().FBackGround->Left() + b->Width(), St().FBackGround->Top() + b->Height());
  return TGridRect{a.X, a.Y, z.X, z.Y};
}

void TVynStringGrid::RepaintBackgroundCells(const TGridRect& Before, Integer Code) {
  const TGridRect after = BackgroundCells();
  if (Before == after || Code == SB_THUMBTRACK) return;
  RepaintRect(TRect{Before.Left, Before.Top, Before.Right, Before.Bottom});
  RepaintRect(TRect{after.Left, after.Top, after.Right, after.Bottom});
}

void TVynStringGrid::HandleHorzScroll(TWMScroll& Message) {
  const Integer code = Message.ScrollCode();
  Integer P = static_cast<Word>(Message.ScrollPos());
  const bool hints = ScrollHints() == TScrollHintType::shHorizontal || ScrollHints() == TScrollHintType::shBoth;
  const Integer span = ColCount() - VisibleColCount() - FixedCols();
  if (hints && code == SB_ENDSCROLL) EndScrollHint();
  if (hints && code == SB_THUMBTRACK) ShowScrollHint(u"Col : ", MulDiv(P, span, 127) + FixedCols());
  // The flat thumb leaves K positions at the end; a grid of no columns or
  // of columns all visible has none to scale.
  if (code == SB_THUMBPOSITION && St().FIsFlat && ColCount() > 0) {
    const Integer K = RoundEven(double(VisibleColCount()) * 128 / ColCount());
    if (K != 128) P = RoundEven(double(P) * 127 / (128 - K));
    Message.WParam = MAKEWPARAM(static_cast<Word>(code), static_cast<Word>(P));
  }
  if (code == SB_THUMBTRACK && ScrollSynch()) SetLeftCol(MulDiv(P, span, 127) + FixedCols());
  const TGridRect before = BackgroundCells();
  InheritedMessage(Message);
  if (UseRightToLeftAlignment() && code == SB_ENDSCROLL && FHasCellProps) Invalidate();
  RepaintBackgroundCells(before, code);
  UpdateFlatVertScrollBar();
  UpdateFlatHorzScrollBar();
  if (HasCheckBox(RealCol(), Row())) HideEditor();
  InvalidateFooterPanel();
}

// A message of the scroll bar shown in a cell: the cell's position follows
// it within the bar's range, and nothing else scrolls.
void TVynStringGrid::ScrollCellBar(TWMScroll& Message) {
  const Integer code = Message.ScrollCode();
  const Integer old = St().FScrollBar->Position();
  InheritedMessage(Message);
  Integer pos = old;
  switch (code) {
    case SB_LINEUP: pos = old - 1; break;
    case SB_LINEDOWN: pos = old + 1; break;
    case SB_PAGEUP: pos = old - 10; break;
    case SB_PAGEDOWN: pos = old + 10; break;
    case SB_THUMBTRACK: pos = static_cast<Word>(Message.ScrollPos()); break;
    default: break;
  }
  const Integer lo = St().FScrollBar->Min(), hi = std::max(lo, St().FScrollBar->Max() - St().FScrollBar->PageSize());
  pos = std::clamp(pos, lo, hi);
  St().FScrollBar->SetPosition(pos);
  SetScrollPosition(St().FScrollCol, St().FScrollRow, pos);
  Message.Result = 1;
  if (pos != old) RepaintCell(St().FScrollCol, St().FScrollRow);
  if (OnScrollCell)
    OnScrollCell(this, St().FScrollCol, St().FScrollRow, pos, St().FScrollBar->Min(), St().FScrollBar->Max());
}

void TVynStringGrid::HandleVertScroll(TWMScroll& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
    InheritedMessage(Message);
    return;
  }
  if (St().FScrollBar && St().FScrollBar->HandleAllocated() && Message.ScrollBar() == St().FScrollBar->Handle()) {
    ScrollCellBar(Message);
    return;
  }
  const Integer code = Message.ScrollCode();
  const Integer P = static_cast<Word>(Message.ScrollPos());
  const bool hints = ScrollHints() == TScrollHintType::shVertical || ScrollHints() == TScrollHintType::shBoth;
  const Integer N = MulDiv(P, RowCount() - VisibleRowCount() - FixedRows(), 127) + FixedRows();
  if (hints && code == SB_ENDSCROLL) EndScrollHint();
  if (hints && code == SB_THUMBTRACK) ShowScrollHint(u"Row : ", N);
  if (code == SB_THUMBTRACK && ScrollSynch()) SetTopRow(N);
  const TGridRect before = BackgroundCells();
  const bool footer = St().FSearchFooter->Visible();
  if (footer && (code == SB_ENDSCROLL || code == SB_LINEDOWN) && LastRowAboveSearchPanel()) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
  if (footer && TopRow() == RowCount() - VisibleRowCount()) {
    if (code == SB_LINEUP) SetTopRow(TopRow() - 1);
    if (code == SB_ENDSCROLL || code == SB_LINEDOWN) ScrollLastRowAboveSearchPanel();
  }
  RepaintBackgroundCells(before, code);
  UpdateFlatVertScrollBar();
  UpdateFlatHorzScrollBar();
  if (HasCheckBox(RealCol(), Row())) HideEditor();
}

void TVynStringGrid::HandleGetDialogCode(TWMGetDlgCode& Message) {
  InheritedMessage(Message);
  if (St().FNavigation->AutoGotoWhenSorted() || !Options().Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// ---- Drag auto-scroll ----------------------------------------------------------------------------

void TVynStringGrid::StopDragTimer() { St().FDragTmr.reset(); }

void TVynStringGrid::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // A timer stopped from its own tick waits here to be freed.
  if (St().FDragTmr && !St().FDragTmr->Enabled()) StopDragTimer();
  if (!St().FDragScrollOptions->Active()) {
    StopDragTimer();
  } else {
    const TDragScrollDirection old = St().FDragScrollDirection;
    St().FDragScrollDirection.Clear();
    if (State != TDragState::dsDragLeave) {
      const TDragScrollMargins* m = St().FDragScrollOptions->Margins();
      if (Y < m->TopMargin()) St().FDragScrollDirection.Include(TDragScrollDirectionItem::dsdUp);
      else if (Y > Height() - m->BottomMargin()) St().FDragScrollDirection.Include(TDragScrollDirectionItem::dsdDown);
      if (X < m->LeftMargin()) St().FDragScrollDirection.Include(TDragScrollDirectionItem::dsdLeft);
      else if (X > Width() - m->RightMargin()) St().FDragScrollDirection.Include(TDragScrollDirectionItem::dsdRight);
    }
    const Cardinal initial = static_cast<Cardinal>(St().FDragScrollOptions->Delays()->InitialDelay());
    if (St().FDragScrollDirection.Empty()) {
      StopDragTimer();
    } else if (!St().FDragTmr) {
      St().FDragTmr = std::make_unique<TTimer>(nullptr);
      St().FDragTmr->SetInterval(initial);
      St().FDragTmr->SetOnTimer(TNotifyEvent(this, &TVynStringGrid::DragScrollTick));
      St().FDragTmr->SetEnabled(true);
    } else if (old.Empty()) {
      St().FDragTmr->SetInterval(initial);
    }
  }
  TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

void TVynStringGrid::DragScrollTick(TObject* Sender) {
  (void)Sender;
  if (!St().FDragScrollOptions->Active()) {
    St().FDragTmr->SetEnabled(false);
    return;
  }
  St().FDragTmr->SetInterval(static_cast<Cardinal>(St().FDragScrollOptions->Delays()->RepeatDelay()));
  TDragScrollDirection dir = St().FDragScrollDirection;
  bool canScroll = true;
  if (OnDragScroll) OnDragScroll(this, TopRow(), LeftCol(), dir, canScroll);
  if (!canScroll) return;
  using D = TDragScrollDirectionItem;
  if (dir.Contains(D::dsdUp) && TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
  if (dir.Contains(D::dsdDown) && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
  if (dir.Contains(D::dsdLeft) && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
  if (dir.Contains(D::dsdRight) && VisibleColCount() + LeftCol() < ColCount()) SetLeftCol(LeftCol() + 1);
}

// ---- Sizes ---------------------------------------------------------------------------------------------

void TVynStringGrid::GridSizeUpdated(Integer OldColCount, Integer OldRowCount) {
  if (!Parent() || ComponentState().Contains(TComponentStateItem::csLoading) ||
      ComponentState().Contains(TComponentStateItem::csReading) || (Application && Application->Terminated())) {
    TBaseGrid::GridSizeUpdated(OldColCount, OldRowCount);
    return;
  }
  if (St().FColumnSize->Stretch()) StretchColumn(St().FColumnSize->StretchColumn());
  TBaseGrid::GridSizeUpdated(OldColCount, OldRowCount);
  if (!HandleAllocated()) return;
  ShowFlatScrollBar(SB_VERT, VisibleRowCount() + FixedRows() < RowCount());
  UpdateFlatVertScrollBar();
  ShowFlatScrollBar(SB_HORZ, VisibleColCount() + FixedCols() < ColCount());
  UpdateFlatHorzScrollBar();
  // The platform gave the bars its own range for the new counts.
  UpdateScrollProportional();
}

void TVynStringGrid::StretchColumn(Integer ACol) {
  if (ComponentState().Contains(TComponentStateItem::csLoading) || Destroying() ||
      (Application && Application->Terminated()))
    return;
  if (ACol == -1) ACol = ColCount() - 1;
  // Below -1 would index columns before the first.
  if (ACol >= ColCount() || ACol < 0) throw Exception(u"Stretch column index out of range");
  if (ColCount() == 0 || !St().FColumnSize->Stretch() || St().FIsColChanging) return;
  St().FIsColChanging = true;
  St().ColchgFlg = false;
  try {
    const Integer client = ClientWidth();
    if (ColCount() == 1) {
      SetColWidths(ACol, client);
    } else {
      const Int64 others = ColWidthsSum(0, ColCount()) - ColWidths(ACol);
      if (others < client) SetColWidths(ACol, client - static_cast<Integer>(others) - 1);
      else if (LeftCol() == FixedCols()) SetColWidths(ACol, DefaultColWidth());
    }
  } catch (...) {
    St().FIsColChanging = false;
    throw;
  }
  St().ColchgFlg = true;
  St().FIsColChanging = false;
  if (St().FFloatingFooter->Visible() && St().FFooterPanel) St().FFooterPanel->SetAlign(TAlign::alBottom);
}

void TVynStringGrid::StretchRightColumn() { StretchColumn(ColCount() - 1); }

// Every other scrolling column (row) scaled by the clicked one's new size
// over its size at the press.
void TVynStringGrid::ScaleOtherExtents(bool Columns, Integer Clicked, Integer ClickedSize) {
  const Integer count = Columns ? ColCount() : RowCount(), fixed = Columns ? FixedCols() : FixedRows();
  if (ClickedSize <= 0 || Clicked < 0 || Clicked >= count) return;
  const double factor = double(Columns ? ColWidths(Clicked) : RowHeights(Clicked)) / ClickedSize;
  for (Integer i = fixed; i < count; ++i) {
    if (i == Clicked) continue;
    if (Columns) SetColWidths(i, RoundEven(ColWidths(i) * factor));
    else SetRowHeights(i, RoundEven(RowHeights(i) * factor));
  }
}

void TVynStringGrid::ColumnWidthsUpdated() {
  if (St().ColchgFlg && St().FColumnSize->Stretch()) StretchColumn(St().FColumnSize->StretchColumn());
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && St().FScrollHintShow) EndScrollHint();
  TBaseGrid::ColumnWidthsUpdated();
  if (St().ColSized && St().FMouseActions->AllColumnSize() && St().Colclickedsize > 0) {
    St().ColSized = false;
    ScaleOtherExtents(true, St().Colclicked, St().Colclickedsize);
    St().ColSized = true;
  }
  if (St().ColSized) {
    if (OnEndColumnSize) OnEndColumnSize(this, St().Colclicked);
    if (St().Colclicked >= 0 && St().Colclicked < ColCount()) {
      Integer w = ColWidths(St().Colclicked);
      UpdateColumnSize(St().Colclicked, w);
      if (w != ColWidths(St().Colclicked)) {
        St().ColSized = false;
        SetColWidths(St().Colclicked, w);
      }
    }
    St().Colclicked = -1;
    St().Rowclicked = -1;
  }
  if (St().EditMode && St().EditCtrl) {
    const TRect r = CellRect(Col(), Row());
    St().EditCtrl->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }
  St().ColSized = false;
  // A zoom resizes cell by cell; it places the controls once at its end.
  if (St().FScrollLock) return;
  if (HasCheckBox(RealCol(), Row())) HideEditor();
  CellControlsUpdate();
  if (St().FColumnSize->Stretch()) UpdateVertScrollProportional();
  UpdateHorzScrollProportional();
}

void TVynStringGrid::RowHeightsUpdated() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && St().FScrollHintShow) EndScrollHint();
  TBaseGrid::RowHeightsUpdated();
  // A row of no height at the press scales nothing.
  if (St().Rowsized && St().FMouseActions->AllRowSize() && St().Rowclickedsize > 0) {
    St().Rowsized = false;
    ScaleOtherExtents(false, St().Rowclicked, St().Rowclickedsize);
    St().Rowsized = true;
  }
  if (St().Rowsized) {
    if (OnEndRowSize) OnEndRowSize(this, St().Rowclicked);
    St().Colclicked = -1;
    St().Rowclicked = -1;
  }
  St().Rowsized = false;
  if (St().FScrollLock) return;
  if (HasCheckBox(RealCol(), Row())) HideEditor();
  CellControlsUpdate();
  UpdateVertScrollProportional();
}

void TVynStringGrid::UpdateColumnSize(Integer ACol, Integer& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

// ---- Size and paint steps ---------------------------------------------------------------------------

// Widens the stretch column when the others leave room, and shows the bars
// the stretched widths need.
bool TVynStringGrid::StretchOnSize(Integer NewWidth) {
  (void)NewWidth;
  const TScrollBarAlways always = St().FScrollBarAlways;
  if (!St().FColumnSize->Stretch() || (always != TScrollBarAlways::saNone && always != TScrollBarAlways::saVert) ||
      ColCount() == 0)
    return false;
  Integer sc = St().FColumnSize->StretchColumn();
  if (sc == -1 || sc >= ColCount()) sc = ColCount() - 1;
  if (sc < 0) return false;
  const Int64 others = ColWidthsSum(0, ColCount()) - ColWidths(sc);
  bool stretched = false;
  if (others < Width()) {
    StretchColumn(sc);
    stretched = true;
  }
  if (always == TScrollBarAlways::saNone && HandleAllocated()) {
    if (HasBar(ScrollBars(), SB_HORZ)) ShowScrollBar(Handle(), SB_HORZ, ColWidths(sc) + others > ClientWidth());
    if (HasBar(ScrollBars(), SB_VERT)) ShowScrollBar(Handle(), SB_VERT, RowCount() - FixedRows() > VisibleRowCount());
  }
  return stretched && always == TScrollBarAlways::saNone;
}

void TVynStringGrid::BarsAfterSize() {
  if (St().FDisableSize || !HandleAllocated()) return;
  St().FDisableSize = true;
  try {
    UpdateFlatVertScrollBar();
    UpdateFlatHorzScrollBar();
    ShowFlatScrollBar(SB_HORZ, VisibleColCount() + FixedCols() < ColCount());
    ShowFlatScrollBar(SB_VERT, VisibleRowCount() + FixedRows() < RowCount());
    if (!HasBar(ScrollBars(), SB_HORZ)) ShowScrollBar(Handle(), SB_HORZ, false);
    if (!HasBar(ScrollBars(), SB_VERT)) ShowScrollBar(Handle(), SB_VERT, false);
    // The platform gave the bars its own range for the new client size.
    UpdateScrollProportional();
  } catch (...) {
    St().FDisableSize = false;
    throw;
  }
  St().FDisableSize = false;
}

// ---- Components the grid refers to -----------------------------------------------------------

void TVynStringGrid::SetFixedDropDownMenu(TPopupMenu* Value) {
  if (St().FFixedDropDownMenu == Value) return;
  if (St().FFixedDropDownMenu) RemoveFreeNotification(St().FFixedDropDownMenu);
  St().FFixedDropDownMenu = Value;
  if (St().FFixedDropDownMenu) FreeNotification(St().FFixedDropDownMenu);
}
