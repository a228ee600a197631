// TVynStringGrid: the mouse overrides around the platform grid's own
// handling (hover of fixed cells and their drop-down menu, the fixed-cell
// editor by click, the filter list, disjunct cells, the cell scroll bar,
// whole-row and whole-column drags, fixed sizing edges, select modes, link
// cursors and anchor events, sizing progress), the mouse leave and the
// cell hint.
//
// Geometry always uses displayed columns (what CellRect and MouseToCell
// know); cell data (texts, controls, filter lists) uses real columns, so
// hidden columns in front of a cell move neither its list nor its hint.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridCompanions.h"
#include "gridlib/core/VynHintWindow.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Windows.h"

namespace {

bool ValidCell(Integer ACol, Integer ARow) { return ACol >= 0 && ARow >= 0; }

bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

}  // namespace

String& VynGridHintFontName() {
  static String name;
  return name;
}

// ---- Press ------------------------------------------------------------------------------------

void TVynStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button != TMouseButton::mbMiddle) FPressSelection = Selection();
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (RangeSelectPress(Button, Shift, X, Y, ACol, ARow)) return;
  if (FixedDropDownPress(X, ACol, ARow)) return;
  RepaintPressedHeader(ACol, ARow);
  // While the platform's press runs, the editor's change notifications are
  // not written into the cell.
  FEditStart = true;
  try {
    TBaseGrid::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    FEditStart = false;
    throw;
  }
  FEditStart = false;
  FixedCellEditPress(Button, X, Y, ACol, ARow);
}

bool TVynStringGrid::RangeSelectPress(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, Integer ACol,
                                      Integer ARow) {
  if (!FMouseActions->RangeSelectAndEdit() || Button != TMouseButton::mbLeft || FMouseActions->EditOnDblClickOnly())
    return false;
  const bool editing = Options().Contains(goEditing);
  if (ACol == Col() && ARow == Row() && !editing && IsEditable(DisplayToRealCol(ACol), ARow)) {
    SetOptions(Options() + goEditing);
    TBaseGrid::MouseDown(Button, Shift, X, Y);
    ShowInplaceEdit();
    return true;
  }
  if ((ACol != Col() || ARow != Row()) && editing && Shift.Contains(ssShift)) {
    SetOptions(Options() - goEditing);
    TBaseGrid::MouseDown(Button, Shift, X, Y);
    return true;
  }
  return false;
}

bool TVynStringGrid::FixedDropDownPress(Integer X, Integer ACol, Integer ARow) {
  if (!ValidCell(ACol, ARow)) return false;
  const TRect r = CellRect(ACol, ARow);
  if (X <= r.Right - 16 || !IsHoverFixedCell(ACol, ARow) || !FControlLook->FixedDropDownButton()) return false;
  FDropDownDown = true;
  if (!FixedDropDownMenu() && !OnFixedDropDownClick) return false;
  bool keep = false;
  // The menu's own leave must not clear the hover cell.
  FNoMouseLeave = true;
  try {
    TPopupMenu* menu = FixedDropDownMenu();
    if (menu) menu->SetTag(ACol);
    if (OnFixedDropDownClick) OnFixedDropDownClick(this, ACol, ARow, menu, keep);
    if (menu) {
      FMouseDownMove = false;
      FHoverFixedX = ACol;
      FHoverFixedY = ARow;
      RepaintCell(ACol, ARow);
      const TPoint at = ClientToScreen(TPoint{r.Right - 16, r.Bottom});
      menu->Popup(at.X, at.Y);
      FHoverFixedX = -1;
      FHoverFixedY = -1;
      RepaintCell(ACol, ARow);
    }
  } catch (...) {
    FNoMouseLeave = keep;
    throw;
  }
  FNoMouseLeave = keep;
  return true;
}

void TVynStringGrid::RepaintPressedHeader(Integer ACol, Integer ARow) {
  if (ValidCell(ACol, ARow) && IsHoverFixedCell(ACol, ARow) && FControlLook->FixedGradientDownTo() != clNone &&
      ARow == FixedRows() - 1)
    RepaintCell(ACol, ARow);
}

void TVynStringGrid::FixedCellEditPress(TMouseButton Button, Integer X, Integer Y, Integer ACol, Integer ARow) {
  if (!ValidCell(ACol, ARow) || (ACol >= FixedCols() && ARow >= FixedRows())) return;
  TRect inner = CellRect(ACol, ARow);
  InflateRect(&inner, -4, -4);
  const bool inInner = Inside(inner, X, Y);
  using E = TGridFixedCellEdit;
  const E rows = FMouseActions->FixedRowsEdit(), cols = FMouseActions->FixedColsEdit();
  // The first rule whose button, mode and area match decides.
  const struct {
    TMouseButton Button;
    bool Matches;
    bool Allowed;
  } rules[] = {
      {TMouseButton::mbLeft, rows == E::fceLeftClick && ARow < FixedRows(),
       !Options().Contains(goColSizing) || inInner},
      {TMouseButton::mbLeft, cols == E::fceLeftClick && ACol < FixedCols(),
       !Options().Contains(goRowSizing) || inInner},
      {TMouseButton::mbRight, rows == E::fceRightClick && ARow < FixedRows(), true},
      {TMouseButton::mbRight, cols == E::fceRightClick && ACol < FixedCols(), true},
  };
  for (const auto& rule : rules) {
    if (rule.Button != Button || !rule.Matches) continue;
    if (rule.Allowed) EditFixedCell(ACol, ARow);
    return;
  }
}

// ---- Release ----------------------------------------------------------------------------------

void TVynStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    DesignHelperClick(X, Y);
    return;
  }
  const TGridRect entry = Selection();
  const bool reports = Button == TMouseButton::mbLeft ||
                       (Button == TMouseButton::mbRight && FMouseActions->SelectOnRightClick());
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  FilterListRelease(X, Y, ACol, ARow);
  FDropDownDown = false;
  // A sizing that ends beyond the grid's edge is cancelled: the size stays.
  if ((X > Width() && GridState() == gsColSizing) || (Y > Height() && GridState() == gsRowSizing)) {
    SetGridState(gsNormal);
    return;
  }
  if (FMouseActions->DisjunctCellSelect() && Button == TMouseButton::mbLeft && ValidCell(ACol, ARow) &&
      !DisjunctCellRelease(Shift, ACol, ARow))
    return;
  if (reports && entry != FPressSelection) ReportSelection(entry);
  if (GridState() == gsColMoving && Button == TMouseButton::mbRight) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  RepaintPressedHeader(ACol, ARow);
  if (Selection() != entry) ReportSelection(Selection());
}

void TVynStringGrid::FilterListRelease(Integer X, Integer Y, Integer ACol, Integer ARow) {
  const Integer realCol = DisplayToRealCol(ACol);
  const TRect r = ValidCell(ACol, ARow) ? CellRect(ACol, ARow) : TRect{};
  const bool zone = ValidCell(ACol, ARow) && ARow == FilterDropDownRow() && realCol != FFilterCol &&
                    X > r.Right - 16 && Y < r.Top + 19 && X < r.Right - 3;
  if (!zone || !FDropList || !GetColumnFilterList(realCol)) {
    if (FDropList && FDropList->Visible()) FDropList->SetVisible(false);
    FFilterCol = -1;
    return;
  }
  TDropList* list = FDropList;
  FFilterCol = realCol;
  list->SetColor(FFilterDropDown->Color());
  list->Font()->Assign(FFilterDropDown->Font());
  list->Canvas()->Font()->Assign(FFilterDropDown->Font());
  list->Items()->Clear();
  Integer widest = 0;
  for (Integer i = 0; i < FFilterList->Count(); ++i) {
    const String entry = FFilterList->Strings(i);
    const auto eq = entry.find(u'=');
    const String item = eq == String::npos ? entry : entry.substr(0, eq);
    list->Items()->Add(item);
    widest = std::max(widest, list->Canvas()->TextWidth(item));
  }
  const Integer maxWidth = widest + 8;
  list->SetItemIndex(0);
  Integer w = FFilterDropDown->Width(), h = FFilterDropDown->Height();
  if (FFilterDropDown->AutoSize()) {
    h = list->Items()->Count() * list->ItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE);
    w = 2 * GetSystemMetrics(SM_CXEDGE) + maxWidth;
  }
  Integer left = r.Right - 16;
  const Integer top = r.Top + 16;
  if (FFilterDropDown->ColumnWidth()) {
    w = r.Right - r.Left;
    left = r.Left;
  }
  // Past the grid's right edge the list ends at the cell's own right edge
  // (the displayed cell's: a hidden column in front must not shift it).
  if (left + w > Width()) left = std::max<Integer>(0, r.Right - w);
  list->SetParent(this);
  list->SetBounds(left, top, w, h);
  list->SetVisible(true);
  if (list->CanFocus()) list->SetFocus();
}

bool TVynStringGrid::DisjunctCellRelease(TShiftState Shift, Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  const bool ctrl = Shift.Contains(ssCtrl);
  // Whole cells: the key keeps the row and the column apart at any count.
  const auto repaintListed = [this] {
    for (Integer i = 0; i < FSelectedCells->Count(); ++i) {
      const auto k = FSelectedCells->Items(i);
      RepaintCell(static_cast<Integer>(static_cast<std::uint32_t>(k)), static_cast<Integer>(k >> 32));
    }
  };
  if (!IsFixed(b.X, b.Y)) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, b.X, b.Y, canSelect);
    if (!canSelect) return false;
    if (!Shift.Contains(ssShift)) {
      const auto key = DisjunctCellKey(b.X, b.Y);
      if (ctrl) {
        if (FSelectedCells->Contains(key))
          FSelectedCells->Remove(key);
        else
          FSelectedCells->Add(key);
      } else {
        repaintListed();
        FSelectedCells->Clear();
        FSelectedCells->Add(key);
      }
    }
  } else if (!ctrl) {
    FSelectedCells->Clear();
    Invalidate();
  }
  const TGridRect sel = Selection();
  if (sel.Left == sel.Right && sel.Top == sel.Bottom) {
    RepaintCell(ACol, ARow);
    return true;
  }
  // The range joins the list (a cell listed already is not listed twice).
  for (Integer c = sel.Left; c <= sel.Right; ++c)
    for (Integer r = sel.Top; r <= sel.Bottom; ++r)
      if (c != b.X || r != b.Y) FSelectedCells->Add(DisjunctCellKey(c, r));
  repaintListed();
  RepaintCell(ACol, ARow);
  return true;
}

void TVynStringGrid::ReportSelection(const TGridRect& R) { SelectionChanged(R.Left, R.Top, R.Right, R.Bottom); }

// ---- Leave and hints --------------------------------------------------------------------------

void TVynStringGrid::HandleMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.LParam != 0) return;
  FMouseSelectMode = TMouseSelectMode::msNormal;
  FSizeFixed = false;
  FSizeFixedR = false;
  if (!FNoMouseLeave && HoverFixedCells() != THoverFixedCells::hfNone &&
      (FHoverFixedX != -1 || FHoverFixedY != -1)) {
    const Integer c = FHoverFixedX, r = FHoverFixedY;
    FHoverFixedX = -1;
    FHoverFixedY = -1;
    RepaintCell(c, r);
  }
  if (Look() == TGridLook::glListView && ValidCell(FHotFixedCell.X, FHotFixedCell.Y) &&
      (FHotFixedCell.X < FixedCols() || FHotFixedCell.Y < FixedRows()))
    RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
}

void TVynStringGrid::HandleHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info) GetCellHint(info->HintStr, *info);
  Message.Result = 0;
}

String TVynStringGrid::AnchorAt(Integer ACol, Integer ARow, TRect R, TPoint At, String* Title) {
  const String text = GetCell(DisplayToRealCol(ACol), ARow);
  TDrawMarkupParams p;
  p.Text = text;
  p.R = R;
  p.Images = GridImages();
  p.XPos = At.X;
  p.YPos = At.Y;
  p.FocusLink = -1;
  p.ShadowOffset = 1;
  p.CheckHotSpot = true;
  p.WordWrap = !EnhTextSize();
  p.URLColor = URLColor();
  p.HoverColor = clNone;
  p.HoverFontColor = clNone;
  p.ShadowColor = clGray;
  p.PicCache = FImageCache;
  p.PicContainer = FContainer;
  p.Handle = HandleAllocated() ? Handle() : 0;
  Canvas()->Font()->Assign(Font());
  DrawMarkup(Canvas(), p);
  if (Title) *Title = p.AnchorHint;
  return p.AnchorVal;
}

void TVynStringGrid::GetCellHint(String& HintStr, THintInfo& HintInfo) {
  Integer ACol = -1, ARow = -1;
  MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, ACol, ARow);
  VynGridHintFontName() = Font()->Name();
  HintInfo.HintColor = HintColor();
  if (!ValidCell(ACol, ARow)) return;
  const Integer realCol = DisplayToRealCol(ACol);
  FLastHintPos = TPoint{ACol, ARow};
  const TRect r = CellRect(ACol, ARow);
  TPoint pos{r.Left, r.Bottom + 6};
  if (IsComment(realCol, ARow, HintStr)) pos = TPoint{r.Right, r.Top};
  const String text = GetCell(realCol, ARow);
  const Integer kind = CellTextKind(text, EnableHTML());
  if (kind == ctkMarkup && AnchorHint()) {
    String title;
    const String anchor = AnchorAt(ACol, ARow, r, HintInfo.CursorPos, &title);
    if (!anchor.empty()) {
      if (title.empty()) title = anchor;
      if (OnAnchorHint) OnAnchorHint(this, ARow, realCol, title);
      HintStr = title;
      pos = TPoint{HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16};
    }
  }
  const auto storedOrPlain = [&](bool stored) { return stored ? text : GetCellPlainText(realCol, ARow); };
  if (HintShowCells() && ACol >= FixedCols() && ACol <= ColCount() - FixedRightCols() - 1 && ARow >= FixedRows() &&
      ARow <= RowCount() - FixedFooters() - 1) {
    pos.Y = r.Top;
    HintStr = kind == ctkWideText ? String(GetWideCell(realCol, ARow)) : storedOrPlain(HTMLHint());
  }
  if (HintShowLargeText()) {
    const TSize need = GetCellTextSize(realCol, ARow, false, false);
    if (r.Right - r.Left < need.cx || r.Bottom - r.Top < need.cy) {
      pos.Y = r.Top;
      HintStr = storedOrPlain(kind == ctkWideText || HTMLHint() || kind != ctkMarkup);
    }
  }
  if (!(FFloatingFooter->Visible() && ARow == RowCount() - 1)) {
    WideString wide;
    GridHint(ACol, ARow, HintStr, wide);
  }
  const Integer hintKind = CellTextKind(HintStr, true);
  if (hintKind == ctkMarkup || hintKind == ctkWideText) HintInfo.HintWindowClass = THTMLHintWindow::StaticClass();
  HintInfo.HintPos = ClientToScreen(pos);
}

// ---- Move -------------------------------------------------------------------------------------

void TVynStringGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  if (FMouseDownMove && FMouseActions->RangeSelectAndEdit() && Options().Contains(goEditing) && !EditMode)
    SetOptions(Options() - goEditing);
  const TGridRect entry = Selection();
  if (SelectionRectangle() && GridState() == gsSelecting && FSizeSelection != entry) FSizeSelection = entry;
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (ValidCell(ACol, ARow) && !designing) ShowCellScrollBar(ACol, ARow);
  FollowFixedHover(ACol, ARow);
  const bool scrolledUp = DragWholeRowsOrColumns(Y, ACol, ARow);
  FindFixedSizingEdges(X, Y, ACol, ARow);
  const TRect handle = CellRect(Selection().Right, Selection().Bottom);
  const bool overHandle = SelectionResizer() && SelectionRectangle() && X >= handle.Right - 6 &&
                          X <= handle.Right && Y >= handle.Bottom - 6 && Y <= handle.Bottom;
  if (StartDragAtMove(X, Y, ACol, ARow, overHandle)) return;
  bool ownCursor = false;
  if (!designing) {
    if (GridState() == gsColSizing) ColSized = true;
    if (GridState() == gsRowSizing) Rowsized = true;
    if (GridState() == gsColMoving || GridState() == gsRowMoving) MoveFeedback(X, Y, ACol, ARow);
    ownCursor = SetSelectMode(X, Y, ACol, ARow, overHandle, scrolledUp);
  }
  ownCursor = FollowLinks(X, Y) || ownCursor;
  if (!ownCursor && Cursor() != FOldCursor) {
    Invokedchange = true;
    TControl::SetCursor(FOldCursor);
  }
  DropStaleHints(ACol, ARow);
  if (GridState() == gsSelecting && SelectionRectangle() && Selection() != FMoveSelection) {
    const TGridRect s = Selection();
    InvalidateCellRange(s.Left, s.Top, s.Right, s.Bottom);
    FMoveSelection = s;
  }
  TBaseGrid::MouseMove(Shift, X, Y);
  if (FNavigation->KeepHorizScroll() && FMouseKeepDown && GridState() != gsColMoving) {
    StartUpdate();
    try {
      SetLeftCol(FOldKeepLeftCol);
    } catch (...) {
      ResetUpdate();
      throw;
    }
    ResetUpdate();
  }
  ReportSizing(X, Y);
  if (EnhRowColMove()) Update();
  if (Selection() != entry) ReportSelection(Selection());
}

void TVynStringGrid::ShowCellScrollBar(Integer ACol, Integer ARow) {
  if (!FScrollBar) return;
  FScrollBar->SetVisible(false);
  const Integer realCol = DisplayToRealCol(ACol);
  if (!HasScrollBar(realCol, ARow)) return;
  FScrollCol = ACol;
  FScrollRow = ARow;
  const TRect r = CellRect(ACol, ARow);
  FScrollBar->SetPosition(GetScrollPosition(realCol, ARow));
  const TScrollProp prop = GetScrollProp(realCol, ARow);
  if (prop.PageSize >= prop.Range) return;
  const Integer g = GridLineWidth();
  FScrollBar->SetPageSize(prop.PageSize);
  FScrollBar->SetMin(0);
  FScrollBar->SetMax(prop.Range);
  FScrollBar->SetBounds(r.Right - 17 - g, r.Top + g, 17, r.Bottom - r.Top - 2 * g);
  FScrollBar->SetPosition(GetScrollPosition(realCol, ARow));
  FScrollBar->SetVisible(true);
}

void TVynStringGrid::FollowFixedHover(Integer ACol, Integer ARow) {
  const auto fixedArea = [this](Integer c, Integer r) { return ValidCell(c, r) && (c < FixedCols() || r < FixedRows()); };
  if (HoverFixedCells() != THoverFixedCells::hfNone && !FNoMouseLeave) {
    const TPoint old{FHoverFixedX, FHoverFixedY};
    FHoverFixedX = ACol;
    FHoverFixedY = ARow;
    if (old.X != ACol || old.Y != ARow) {
      if (fixedArea(old.X, old.Y)) RepaintCell(old.X, old.Y);
      if (fixedArea(ACol, ARow)) RepaintCell(ACol, ARow);
    }
  }
  if (Look() == TGridLook::glListView && (FHotFixedCell.X != ACol || FHotFixedCell.Y != ARow)) {
    if (fixedArea(FHotFixedCell.X, FHotFixedCell.Y)) RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
    FHotFixedCell = TPoint{ACol, ARow};
    if (fixedArea(ACol, ARow)) RepaintCell(ACol, ARow);
  }
}

bool TVynStringGrid::DragWholeRowsOrColumns(Integer Y, Integer ACol, Integer ARow) {
  const Integer s = FMouseSelectStart;
  bool scrolledUp = false;
  if (s != -1 && FMouseActions->RowSelect() && FMouseSelectMode == TMouseSelectMode::msRow) {
    // The first footer row may be reached, as a whole-row drag always could.
    if (ARow >= FixedRows() && ARow <= RowCount() - FixedFooters()) {
      const Integer m = std::max(FixedRows(), ARow);
      SetSelection(s < ARow ? TGridRect{FixedCols(), s, ColCount() - 1, m} : TGridRect{FixedCols(), m, ColCount() - 1, s});
      if (SelectionRectangle() && Selection() != FSizeSelection) {
        const TGridRect sel = Selection();
        RepaintRect(TRect{LeftCol(), sel.Top, LeftCol() + VisibleColCount(), sel.Bottom});
        FSizeSelection = sel;
      }
    }
    if (Y > Height() - 4) SetTopRow(TopRow() + 1);
    if (FixedRows() > 0 && RowCount() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) {
      SetTopRow(TopRow() - 1);
      scrolledUp = true;
    }
  }
  if (s != -1 && FMouseActions->ColSelect() && FMouseSelectMode == TMouseSelectMode::msColumn) {
    const Integer m = std::max(FixedCols(), ACol);
    SetSelection(s < ACol ? TGridRect{s, FixedRows(), m, RowCount() - 1} : TGridRect{m, FixedRows(), s, RowCount() - 1});
    if (SelectionRectangle() && Selection() != FSizeSelection) {
      const TGridRect sel = Selection();
      RepaintRect(TRect{sel.Left, TopRow(), sel.Right, TopRow() + VisibleRowCount()});
      FSizeSelection = sel;
    }
  }
  return scrolledUp;
}

void TVynStringGrid::FindFixedSizingEdges(Integer X, Integer Y, Integer ACol, Integer ARow) {
  const bool usable = ValidCell(ACol, ARow) && !ComponentState().Contains(TComponentStateItem::csDesigning);
  // The last fixed column (row) whose end edge lies within 2 pixels of Pos;
  // each edge counts the lines between the cells before it.
  const auto edgeNear = [usable](Integer Count, Integer Pos, auto Size) {
    Integer found = -1;
    for (Integer i = 0, edge = 0; i < Count; ++i) {
      edge += Size(i) + (i > 0 ? 1 : 0);
      if (usable && std::abs(edge - Pos) < 3) found = i;
    }
    return found;
  };
  const Integer col = edgeNear(FixedCols(), X, [this](Integer i) { return ColWidths(i); });
  FSizeFixed = col >= 0 && FMouseActions->SizeFixedCol();
  if (col >= 0) FSizeFixedCol = col;
  if (FSizingFixed) {
    DrawColSizingLine(FSizeFixedX);
    FSizeFixedX = X;
    DrawColSizingLine(X);
  }
  const Integer row = edgeNear(FixedRows(), Y, [this](Integer i) { return RowHeights(i); });
  FSizeFixedR = row >= 0 && FMouseActions->SizeFixedRow();
  if (row >= 0) FSizeFixedRow = row;
  if (FSizingFixedR) {
    DrawRowSizingLine(FSizeFixedY);
    FSizeFixedY = Y;
    DrawRowSizingLine(Y);
  }
}

bool TVynStringGrid::SetSelectMode(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle,
                                   bool ScrolledUp) {
  FMouseSelectMode = OverHandle ? TMouseSelectMode::msResize : TMouseSelectMode::msNormal;
  if (!ValidCell(ACol, ARow)) return false;
  TMouseSelectMode mode = TMouseSelectMode::msNormal;
  if (ARow < FixedRows()) {
    if (ACol < FixedCols() && FMouseActions->AllSelect())
      mode = TMouseSelectMode::msAll;
    else if (ACol >= FixedCols() && FMouseActions->ColSelect() && !IsOnFixedSizingBorder(X, Y))
      mode = TMouseSelectMode::msColumn;
  }
  if (mode == TMouseSelectMode::msNormal && ACol < FixedCols() && (ARow >= FixedRows() || ScrolledUp) &&
      FMouseActions->RowSelect() && !IsOnFixedSizingBorder(X, Y) && !IsInNodeButton(ARow, X))
    mode = TMouseSelectMode::msRow;
  if (mode == TMouseSelectMode::msNormal) return false;
  FMouseSelectMode = mode;
  // The cursor for the mode comes with WM_SETCURSOR.
  Invokedchange = true;
  return true;
}

bool TVynStringGrid::FollowLinks(Integer X, Integer Y) {
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (!ValidCell(ACol, ARow)) return false;
  const Integer realCol = DisplayToRealCol(ACol);
  const String text = GetCell(realCol, ARow);
  const bool markup = CellTextKind(text, EnableHTML()) == ctkMarkup;
  bool hand = URLShow() && !markup && IsURL(text);
  if (markup) {
    TRect r = CellRect(ACol, ARow);
    r.Left += FXYOffset.X + 1;
    r.Top += FXYOffset.Y + 1;
    if (HasCheckBox(realCol, ARow)) r.Left += FControlLook->CheckSize();
    const String anchor = AnchorAt(ACol, ARow, r, TPoint{X, Y}, nullptr);
    if (!anchor.empty()) {
      hand = true;
      if (anchor != FAnchor) {
        if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, anchor);
        FAnchor = anchor;
      }
    } else if (!FAnchor.empty()) {
      // The exit carries no anchor (handlers have always been given none).
      if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, String());
      FAnchor.clear();
    }
  }
  if (hand) {
    Invokedchange = true;
    if (Cursor() != crHandPoint) TControl::SetCursor(crHandPoint);
  }
  return hand;
}

void TVynStringGrid::DropStaleHints(Integer ACol, Integer ARow) {
  if (FLastHintPos.X >= 0 && FLastHintPos.Y >= 0 && (FLastHintPos.X != ACol || FLastHintPos.Y != ARow)) {
    Application->CancelHint();
    FLastHintPos = TPoint{-1, -1};
  }
  if (FBalloonSettings->Enable() && (FLastBalloonPos.X != ACol || FLastBalloonPos.Y != ARow)) {
    if (FHToolTip) SendMessage(FHToolTip, TTM_POP, 0, 0);
    FLastBalloonPos = TPoint{-1, -1};
  }
}

void TVynStringGrid::ReportSizing(Integer X, Integer Y) {
  const bool colSizing = GridState() == gsColSizing, rowSizing = GridState() == gsRowSizing;
  if (!colSizing && !rowSizing && !FSizingFixed && !FSizingFixedR) return;
  // The reference cell of the press; W and H are its size plus the travel.
  TPoint ref{Colclicked, Rowclicked};
  if (colSizing && Colclicked == -1) ref = TPoint{ColCount() - 1, 0};
  if (rowSizing && Rowclicked == -1) ref = TPoint{0, RowCount() - 1};
  const TRect refRect = CellRect(ref.X, ref.Y);
  const Integer w = X - refRect.Left - Clickposdx;
  const Integer h = Y - refRect.Top - Clickposdy;
  if ((colSizing || FSizingFixed) && OnColumnSizing)
    OnColumnSizing(this, FSizingFixed ? 0 : Colclicked, FSizingFixed ? FSizeFixedX : w);
  if ((rowSizing || FSizingFixedR) && OnRowSizing)
    OnRowSizing(this, FSizingFixedR ? 0 : Rowclicked, FSizingFixedR ? FSizeFixedY : h);
  if (!HintShowSizing() && !ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  String text;
  TPoint anchor{};
  if (FSizingFixed || FSizingFixedR) {
    const TRect origin = CellRect(0, 0);
    anchor = TPoint{origin.Left, origin.Top};
    text = FSizingFixed ? u"cw=<b>" + IntToStr(FSizeFixedX) + u"</b>" : u"rh=<b>" + IntToStr(FSizeFixedY) + u"</b>";
  } else {
    anchor = TPoint{refRect.Left, refRect.Top};
    text = colSizing ? u"cw=<b>" + IntToStr(w) + u"</b>" : u"rh=<b>" + IntToStr(h) + u"</b>";
  }
  // The scroll hints' window shows the sizing hint too.
  TRect r = FScrollHintWnd->CalcHintRect(200, text, nullptr);
  const TPoint at = ClientToScreen(anchor);
  OffsetRect(&r, at.X, at.Y);
  FScrollHintWnd->SetCaption(text);
  FScrollHintWnd->SetColor(HintColor());
  FScrollHintWnd->ActivateHint(r, text);
  FScrollHintShow = true;
}
