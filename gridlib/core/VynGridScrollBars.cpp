// TVynStringGrid: scroll bars, proportional thumbs, scroll hints, the cell
// scroll bar, drag auto-scroll and column stretching.
#include <cmath>

#include "gridlib/core/VynGrid.h"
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
  if (!FIsFlat || !HasBar(ScrollBars(), Bar)) return;
  if (auto show = FlatFunction<BOOL (*)(HWND, int, BOOL)>(u"FlatSB_ShowScrollBar")) show(Handle(), Bar, Show);
}

void TVynStringGrid::UpdateFlatVertScrollBar() { UpdateFlatScrollBar(SB_VERT); }

void TVynStringGrid::UpdateFlatHorzScrollBar() { UpdateFlatScrollBar(SB_HORZ); }

// The standard bar's range, page, position and track position handed to
// the flat bar unchanged.
void TVynStringGrid::UpdateFlatScrollBar(Integer Bar) {
  if (!FIsFlat || !HasBar(ScrollBars(), Bar)) return;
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
  const LONG_PTR mode = kFlatModes[static_cast<int>(FScrollType)];
  SetFlatProp(h, FIsFlat, kPropVStyle, mode);
  SetFlatProp(h, FIsFlat, kPropHStyle, mode);
  if (FScrollColor != clNone) {
    // The library takes an RGB value: a system colour is looked up first.
    const auto rgb = static_cast<LONG_PTR>(ColorToRGB(FScrollColor));
    SetFlatProp(h, FIsFlat, kPropVBkgColor, rgb);
    SetFlatProp(h, FIsFlat, kPropHBkgColor, rgb);
  }
  SetFlatProp(h, FIsFlat, kPropCxVScroll, FScrollWidth);
  SetFlatProp(h, FIsFlat, kPropCyHScroll, FScrollWidth);
  const bool vert = VisibleRowCount() + FixedRows() < RowCount();
  ShowFlatScrollBar(SB_VERT, vert);
  if (vert) UpdateFlatVertScrollBar();
  const bool horz = VisibleColCount() + FixedCols() < ColCount();
  ShowFlatScrollBar(SB_HORZ, horz);
  if (horz) UpdateFlatHorzScrollBar();
}

// ---- Writers --------------------------------------------------------------------------------------

void TVynStringGrid::SetScrollType(TScrollType Value) {
  if (Value != FScrollType) {
    FScrollType = Value;
    if (HandleAllocated()) {
      if (Value == TScrollType::ssNormal) UninitFlat(Handle(), FIsFlat);
      else InitFlat(Handle(), FIsFlat);
    }
  }
  ApplyScrollBarLook();
}

void TVynStringGrid::InitFlatScrollBars() {
  if (FScrollType == TScrollType::ssNormal || !HandleAllocated()) return;
  InitFlat(Handle(), FIsFlat);
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollColor(TColor Value) {
  FScrollColor = Value;
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollWidth(Integer Value) {
  FScrollWidth = Value;
  ApplyScrollBarLook();
}

void TVynStringGrid::SetScrollProportional(bool Value) {
  FScrollProportional = Value;
  if (Value || !FIsFlat || FScrollType != TScrollType::ssNormal || !HandleAllocated()) return;
  UninitFlat(Handle(), FIsFlat);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
  SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TVynStringGrid::SetRowIndicator(TBitmap* V) {
  FRowIndicator->Assign(V);
  RepaintCell(0, Row());
}

void TVynStringGrid::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  FSearchFooter->SetAutoThemeAdapt(Value);
  // Loaded applies the theme once the layout is read.
  if (!Value || ComponentState().Contains(TComponentStateItem::csLoading)) return;
  ApplySystemTheme();
  Invalidate();
}

void TVynStringGrid::SetActiveCellShow(bool Value) {
  FActiveCellShow = Value;
  Invalidate();
}

void TVynStringGrid::SetActiveCellColor(TColor Value) {
  FActiveCellColor = Value;
  Invalidate();
}

void TVynStringGrid::SetActiveCellColorTo(TColor Value) {
  FActiveCellColorTo = Value;
  Invalidate();
}

void TVynStringGrid::SetXYOffset(TPoint Value) {
  FXYOffset = Value;
  Invalidate();
}

void TVynStringGrid::UpdateXYOffset(Integer X, Integer Y) { FXYOffset = TPoint{X, Y}; }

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
      !FScrollProportional || FScrollLock || !HandleAllocated())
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
  const bool always = FScrollBarAlways == TScrollBarAlways::saHorz || FScrollBarAlways == TScrollBarAlways::saBoth;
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
  TRect r = FScrollHintWnd->CalcHintRect(100, text, nullptr);
  r = TRect{pt.X + 10, pt.Y, pt.X + 10 + r.Width(), pt.Y + r.Height()};
  FScrollHintWnd->SetColor(HintColor());
  FScrollHintWnd->ActivateHint(r, text);
  FScrollHintShow = true;
}

void TVynStringGrid::EndScrollHint() {
  if (FScrollHintWnd) FScrollHintWnd->ReleaseHandle();
  FScrollHintShow = false;
}

TGridRect TVynStringGrid::BackgroundCells() {
  TBitmap* b = FBackGround->Bitmap();
  if (FBackGround->Display() != TBackGroundDisplay::bdFixed || !b || b->Empty()) return TGridRect{-1, -1, -1, -1};
  const TGridCoord a = MouseCoord(FBackGround->Left(), FBackGround->Top());
  const TGridCoord z = MouseCoord(FBackGround->Left() + b->Width(), FBackGround->Top() + b->Height());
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
  if (code == SB_THUMBPOSITION && FIsFlat && ColCount() > 0) {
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
  const Integer old = FScrollBar->Position();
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
  const Integer lo = FScrollBar->Min(), hi = std::max(lo, FScrollBar->Max() - FScrollBar->PageSize());
  pos = std::clamp(pos, lo, hi);
  FScrollBar->SetPosition(pos);
  SetScrollPosition(FScrollCol, FScrollRow, pos);
  Message.Result = 1;
  if (pos != old) RepaintCell(FScrollCol, FScrollRow);
  if (OnScrollCell) OnScrollCell(this, FScrollCol, FScrollRow, pos, FScrollBar->Min(), FScrollBar->Max());
}

void TVynStringGrid::HandleVertScroll(TWMScroll& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
    InheritedMessage(Message);
    return;
  }
  if (FScrollBar && FScrollBar->HandleAllocated() && Message.ScrollBar() == FScrollBar->Handle()) {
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
  const bool footer = FSearchFooter->Visible();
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
  if (FNavigation->AutoGotoWhenSorted() || !Options().Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// ---- Drag auto-scroll ----------------------------------------------------------------------------

void TVynStringGrid::StopDragTimer() { FDragTmr.reset(); }

void TVynStringGrid::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // A timer stopped from its own tick waits here to be freed.
  if (FDragTmr && !FDragTmr->Enabled()) StopDragTimer();
  if (!FDragScrollOptions->Active()) {
    StopDragTimer();
  } else {
    const TDragScrollDirection old = FDragScrollDirection;
    FDragScrollDirection.Clear();
    if (State != TDragState::dsDragLeave) {
      const TDragScrollMargins* m = FDragScrollOptions->Margins();
      if (Y < m->TopMargin()) FDragScrollDirection.Include(TDragScrollDirectionItem::dsdUp);
      else if (Y > Height() - m->BottomMargin()) FDragScrollDirection.Include(TDragScrollDirectionItem::dsdDown);
      if (X < m->LeftMargin()) FDragScrollDirection.Include(TDragScrollDirectionItem::dsdLeft);
      else if (X > Width() - m->RightMargin()) FDragScrollDirection.Include(TDragScrollDirectionItem::dsdRight);
    }
    const Cardinal initial = static_cast<Cardinal>(FDragScrollOptions->Delays()->InitialDelay());
    if (FDragScrollDirection.Empty()) {
      StopDragTimer();
    } else if (!FDragTmr) {
      FDragTmr = std::make_unique<TTimer>(nullptr);
      FDragTmr->SetInterval(initial);
      FDragTmr->SetOnTimer(TNotifyEvent(this, &TVynStringGrid::DragScrollTick));
      FDragTmr->SetEnabled(true);
    } else if (old.Empty()) {
      FDragTmr->SetInterval(initial);
    }
  }
  TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

void TVynStringGrid::DragScrollTick(TObject* Sender) {
  (void)Sender;
  if (!FDragScrollOptions->Active()) {
    FDragTmr->SetEnabled(false);
    return;
  }
  FDragTmr->SetInterval(static_cast<Cardinal>(FDragScrollOptions->Delays()->RepeatDelay()));
  TDragScrollDirection dir = FDragScrollDirection;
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
  if (FColumnSize->Stretch()) StretchColumn(FColumnSize->StretchColumn());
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
  if (ColCount() == 0 || !FColumnSize->Stretch() || FIsColChanging) return;
  FIsColChanging = true;
  ColchgFlg = false;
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
    FIsColChanging = false;
    throw;
  }
  ColchgFlg = true;
  FIsColChanging = false;
  if (FFloatingFooter->Visible() && FFooterPanel) FFooterPanel->SetAlign(TAlign::alBottom);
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
  if (ColchgFlg && FColumnSize->Stretch()) StretchColumn(FColumnSize->StretchColumn());
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && FScrollHintShow) EndScrollHint();
  TBaseGrid::ColumnWidthsUpdated();
  if (ColSized && FMouseActions->AllColumnSize() && Colclickedsize > 0) {
    ColSized = false;
    ScaleOtherExtents(true, Colclicked, Colclickedsize);
    ColSized = true;
  }
  if (ColSized) {
    if (OnEndColumnSize) OnEndColumnSize(this, Colclicked);
    if (Colclicked >= 0 && Colclicked < ColCount()) {
      Integer w = ColWidths(Colclicked);
      UpdateColumnSize(Colclicked, w);
      if (w != ColWidths(Colclicked)) {
        ColSized = false;
        SetColWidths(Colclicked, w);
      }
    }
    Colclicked = -1;
    Rowclicked = -1;
  }
  if (EditMode && EditCtrl) {
    const TRect r = CellRect(Col(), Row());
    EditCtrl->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }
  ColSized = false;
  // A zoom resizes cell by cell; it places the controls once at its end.
  if (FScrollLock) return;
  if (HasCheckBox(RealCol(), Row())) HideEditor();
  CellControlsUpdate();
  if (FColumnSize->Stretch()) UpdateVertScrollProportional();
  UpdateHorzScrollProportional();
}

void TVynStringGrid::RowHeightsUpdated() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && FScrollHintShow) EndScrollHint();
  TBaseGrid::RowHeightsUpdated();
  // A row of no height at the press scales nothing.
  if (Rowsized && FMouseActions->AllRowSize() && Rowclickedsize > 0) {
    Rowsized = false;
    ScaleOtherExtents(false, Rowclicked, Rowclickedsize);
    Rowsized = true;
  }
  if (Rowsized) {
    if (OnEndRowSize) OnEndRowSize(this, Rowclicked);
    Colclicked = -1;
    Rowclicked = -1;
  }
  Rowsized = false;
  if (FScrollLock) return;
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
  const TScrollBarAlways always = FScrollBarAlways;
  if (!FColumnSize->Stretch() || (always != TScrollBarAlways::saNone && always != TScrollBarAlways::saVert) ||
      ColCount() == 0)
    return false;
  Integer sc = FColumnSize->StretchColumn();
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
  if (FDisableSize || !HandleAllocated()) return;
  FDisableSize = true;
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
    FDisableSize = false;
    throw;
  }
  FDisableSize = false;
}

// ---- Components the grid refers to -----------------------------------------------------------

void TVynStringGrid::SetFixedDropDownMenu(TPopupMenu* Value) {
  if (FFixedDropDownMenu == Value) return;
  if (FFixedDropDownMenu) RemoveFreeNotification(FFixedDropDownMenu);
  FFixedDropDownMenu = Value;
  if (FFixedDropDownMenu) FreeNotification(FFixedDropDownMenu);
}
