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
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Windows.h"

namespace {

// MouseToCell leaves -1 outside any cell. Only the lower bounds are checked here.
bool ValidCell(Integer ACol, Integer ARow) { return ACol >= 0 && ARow >= 0; }

// The test is half open: the right and bottom edges lie outside.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

}  // namespace

// A single name shared by all grids in the process. GetCellHint writes the grid's font name here
// before each hint.
String& VynGridHintFontName() {
  static String name;
  return name;
}

// ---- Press ------------------------------------------------------------------------------------

void TVynStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The selection at press time is kept so that MouseUp can tell whether the press changed it. The
  // middle button does not update it.
  if (Button != TMouseButton::mbMiddle) St().FPressSelection = Selection();
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  // Each of these returns true when it has fully handled the press, and the base press is then
  // skipped.
  if (RangeSelectPress(Button, Shift, X, Y, ACol, ARow)) return;
  if (FixedDropDownPress(X, ACol, ARow)) return;
  RepaintPressedHeader(ACol, ARow);
  // While the platform's press runs, the editor's change notifications are
  // not written into the cell.
  St().FEditStart = true;
  try {
    TBaseGrid::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    // The flag is reset on exceptions too, so the editor's changes are not ignored afterwards.
    St().FEditStart = false;
    throw;
  }
  St().FEditStart = false;
  // Editing of a fixed cell starts only after the base press has run.
  FixedCellEditPress(Button, X, Y, ACol, ARow);
}

bool TVynStringGrid::RangeSelectPress(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, Integer ACol,
                                      Integer ARow) {
  // This applies only to a left press with range select-and-edit on and double-click-only editing
  // off.
  if (!St().FMouseActions->RangeSelectAndEdit() || Button != TMouseButton::mbLeft ||
      St().FMouseActions->EditOnDblClickOnly())
    return false;
  const bool editing = Options().Contains(goEditing);
  // Pressing the current editable cell again turns editing on and opens the editor.
  if (ACol == Col() && ARow == Row() && !editing && IsEditable(DisplayToRealCol(ACol), ARow)) {
    SetOptions(Options() + goEditing);
    TBaseGrid::MouseDown(Button, Shift, X, Y);
    ShowInplaceEdit();
    return true;
  }
  // A Shift press on another cell while editing turns editing off, so the base press extends the
  // range instead of moving the editor.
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
  // The button zone is the last 16 pixels of a hovered fixed cell. With the cell's right edge at
  // 200, X must exceed 184. FDropDownDown is set even when neither a menu nor a handler exists;
  // the press then continues normally and MouseUp clears the flag.
  if (X <= r.Right - 16 || !IsHoverFixedCell(ACol, ARow) || !St().FControlLook->FixedDropDownButton()) return false;
  St().FDropDownDown = true;
  if (!FixedDropDownMenu() && !OnFixedDropDownClick) return false;
  // keep is the handler's choice. It stays in FNoMouseLeave after the press.
  bool keep = false;
  // The menu's own leave must not clear the hover cell.
  St().FNoMouseLeave = true;
  try {
    TPopupMenu* menu = FixedDropDownMenu();
    // The menu's tag carries the displayed column to its item handlers.
    if (menu) menu->SetTag(ACol);
    if (OnFixedDropDownClick) OnFixedDropDownClick(this, ACol, ARow, menu, keep);
    if (menu) {
      St().FMouseDownMove = false;
      // The cell is drawn as hovered around the Popup call. The menu appears below the cell, 16
      // pixels in from its right edge.
      St().FHoverFixedX = ACol;
      St().FHoverFixedY = ARow;
      RepaintCell(ACol, ARow);
      const TPoint at = ClientToScreen(TPoint{r.Right - 16, r.Bottom});
      menu->Popup(at.X, at.Y);
      St().FHoverFixedX = -1;
      St().FHoverFixedY = -1;
      RepaintCell(ACol, ARow);
    }
  } catch (...) {
    St().FNoMouseLeave = keep;
    throw;
  }
  St().FNoMouseLeave = keep;
  // The base press is skipped.
  return true;
}

void TVynStringGrid::RepaintPressedHeader(Integer ACol, Integer ARow) {
  // Only the last fixed row is repainted, and only when it is hovered and has a pressed gradient
  // color.
  if (ValidCell(ACol, ARow) && IsHoverFixedCell(ACol, ARow) && St().FControlLook->FixedGradientDownTo() != clNone &&
      ARow == FixedRows() - 1)
    RepaintCell(ACol, ARow);
}

void TVynStringGrid::FixedCellEditPress(TMouseButton Button, Integer X, Integer Y, Integer ACol, Integer ARow) {
  // Only fixed cells qualify, whether in a fixed row or a fixed column.
  if (!ValidCell(ACol, ARow) || (ACol >= FixedCols() && ARow >= FixedRows())) return;
  TRect inner = CellRect(ACol, ARow);
  // Shrinking by 4 pixels keeps a sizing press near a cell edge from starting an edit.
  InflateRect(&inner, -4, -4);
  const bool inInner = Inside(inner, X, Y);
  using E = TGridFixedCellEdit;
  // The first rule with a matching button and area decides. If its Allowed is false, nothing
  // happens and no later rule is tried. For example, a left press 2 pixels from a fixed-row cell's
  // edge with column sizing on matches rule one but is not allowed.
  const E rows = St().FMouseActions->FixedRowsEdit(), cols = St().FMouseActions->FixedColsEdit();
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
  // At design time there is only the base release and the designer helper.
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    DesignHelperClick(X, Y);
    return;
  }
  // The selection before the base release runs.
  const TGridRect entry = Selection();
  const bool reports =
      Button == TMouseButton::mbLeft || (Button == TMouseButton::mbRight && St().FMouseActions->SelectOnRightClick());
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  // The filter list is opened or closed on every release, whatever the button.
  FilterListRelease(X, Y, ACol, ARow);
  St().FDropDownDown = false;
  // A sizing that ends beyond the grid's edge is cancelled: the size stays.
  if ((X > Width() && GridState() == gsColSizing) || (Y > Height() && GridState() == gsRowSizing)) {
    // The base release never runs here.
    SetGridState(gsNormal);
    return;
  }
  // A vetoed disjunct cell stops the release before the base handler.
  if (St().FMouseActions->DisjunctCellSelect() && Button == TMouseButton::mbLeft && ValidCell(ACol, ARow) &&
      !DisjunctCellRelease(Shift, ACol, ARow))
    return;
  // A selection the press changed is reported before the base release. A change made by the
  // release is reported afterwards.
  if (reports && entry != St().FPressSelection) ReportSelection(entry);
  // A right release during a column move gets no base handling.
  if (GridState() == gsColMoving && Button == TMouseButton::mbRight) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  RepaintPressedHeader(ACol, ARow);
  if (Selection() != entry) ReportSelection(Selection());
}

void TVynStringGrid::FilterListRelease(Integer X, Integer Y, Integer ACol, Integer ARow) {
  // The zone is the filter row's button area, excluding the column whose list is already open. For
  // a cell spanning 100 to 200 with top 20, X must be 185 to 196 and Y below 39.
  const Integer realCol = DisplayToRealCol(ACol);
  const TRect r = ValidCell(ACol, ARow) ? CellRect(ACol, ARow) : TRect{};
  const bool zone = ValidCell(ACol, ARow) && ARow == FilterDropDownRow() && realCol != St().FFilterCol &&
                    X > r.Right - 16 && Y < r.Top + 19 && X < r.Right - 3;
  // Any release outside the zone closes the list. A second click on the same column's button also
  // falls here, because realCol equals FFilterCol.
  if (!zone || !St().FDropList || !GetColumnFilterList(realCol)) {
    if (St().FDropList && St().FDropList->Visible()) St().FDropList->SetVisible(false);
    St().FFilterCol = -1;
    return;
  }
  TDropList* list = St().FDropList;
  St().FFilterCol = realCol;
  list->SetColor(St().FFilterDropDown->Color());
  list->Font()->Assign(St().FFilterDropDown->Font());
  list->Canvas()->Font()->Assign(St().FFilterDropDown->Font());
  list->Items()->Clear();
  Integer widest = 0;
  // Items come from FFilterList. Only the text before the first '=' is shown, so "Open=1" shows as
  // "Open", and an entry with no '=' shows whole.
  for (Integer i = 0; i < St().FFilterList->Count(); ++i) {
    const String entry = St().FFilterList->Strings(i);
    const auto eq = entry.find(u'=');
    const String item = eq == String::npos ? entry : entry.substr(0, eq);
    list->Items()->Add(item);
    widest = std::max(widest, list->Canvas()->TextWidth(item));
  }
  // The list is the widest item plus 8 pixels.
  const Integer maxWidth = widest + 8;
  list->SetItemIndex(0);
  Integer w = St().FFilterDropDown->Width(), h = St().FFilterDropDown->Height();
  // With AutoSize, the list is sized to fit all its items plus the system edge sizes.
  if (St().FFilterDropDown->AutoSize()) {
    h = list->Items()->Count() * list->ItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE);
    w = 2 * GetSystemMetrics(SM_CXEDGE) + maxWidth;
  }
  // By default the list opens at the button: 16 pixels from the cell's right edge and 16 below its
  // top.
  Integer left = r.Right - 16;
  const Integer top = r.Top + 16;
  if (St().FFilterDropDown->ColumnWidth()) {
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
  // Merged cells are keyed by their base cell. A key holds the column in its low 32 bits and the
  // row in the high 32 bits.
  const TPoint b = BaseCell(ACol, ARow);
  const bool ctrl = Shift.Contains(ssCtrl);
  // Whole cells: the key keeps the row and the column apart at any count.
  const auto repaintListed = [this] {
    for (Integer i = 0; i < St().FSelectedCells->Count(); ++i) {
      const auto k = St().FSelectedCells->Items(i);
      RepaintCell(static_cast<Integer>(static_cast<std::uint32_t>(k)), static_cast<Integer>(k >> 32));
    }
  };
  if (!IsFixed(b.X, b.Y)) {
    bool canSelect = true;
    // OnSelectCell may veto. The release then stops before the base handler.
    if (OnSelectCell) OnSelectCell(this, b.X, b.Y, canSelect);
    if (!canSelect) return false;
    // With Shift, the list is not changed here; the range is added below. Ctrl toggles the cell. A
    // plain click repaints the old cells, then lists only this one.
    if (!Shift.Contains(ssShift)) {
      const auto key = DisjunctCellKey(b.X, b.Y);
      if (ctrl) {
        if (St().FSelectedCells->Contains(key)) St().FSelectedCells->Remove(key);
        else St().FSelectedCells->Add(key);
      } else {
        repaintListed();
        St().FSelectedCells->Clear();
        St().FSelectedCells->Add(key);
      }
    }
  } else if (!ctrl) {
    // A plain click on a fixed cell empties the list and repaints the whole grid.
    St().FSelectedCells->Clear();
    Invalidate();
  }
  const TGridRect sel = Selection();
  // A single-cell selection adds nothing more.
  if (sel.Left == sel.Right && sel.Top == sel.Bottom) {
    RepaintCell(ACol, ARow);
    return true;
  }
  // The range joins the list (a cell listed already is not listed twice).
  for (Integer c = sel.Left; c <= sel.Right; ++c)
    for (Integer r = sel.Top; r <= sel.Bottom; ++r)
      if (c != b.X || r != b.Y) St().FSelectedCells->Add(DisjunctCellKey(c, r));
  repaintListed();
  RepaintCell(ACol, ARow);
  return true;
}

void TVynStringGrid::ReportSelection(const TGridRect& R) { SelectionChanged(R.Left, R.Top, R.Right, R.Bottom); }

// ---- Leave and hints --------------------------------------------------------------------------

void TVynStringGrid::HandleMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // Only a leave message with LParam 0 resets the mouse state.
  if (Message.LParam != 0) return;
  St().FMouseSelectMode = TMouseSelectMode::msNormal;
  St().FSizeFixed = false;
  St().FSizeFixedR = false;
  // FNoMouseLeave keeps the hover while a fixed drop-down menu is open.
  if (!St().FNoMouseLeave && HoverFixedCells() != THoverFixedCells::hfNone &&
      (St().FHoverFixedX != -1 || St().FHoverFixedY != -1)) {
    const Integer c = St().FHoverFixedX, r = St().FHoverFixedY;
    St().FHoverFixedX = -1;
    St().FHoverFixedY = -1;
    RepaintCell(c, r);
  }
  // In the list-view look, the hot fixed cell is repainted, but FHotFixedCell itself is kept.
  if (Look() == TGridLook::glListView && ValidCell(St().FHotFixedCell.X, St().FHotFixedCell.Y) &&
      (St().FHotFixedCell.X < FixedCols() || St().FHotFixedCell.Y < FixedRows()))
    RepaintCell(St().FHotFixedCell.X, St().FHotFixedCell.Y);
}

void TVynStringGrid::HandleHintShow(TMessage& Message) {
  // LParam points to the hint info. Result 0 lets the hint show.
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info) GetCellHint(info->HintStr, *info);
  Message.Result = 0;
}

// Runs the markup drawer with CheckHotSpot at At. It returns the anchor under that point from
// AnchorVal and, when Title is given, the anchor's hint from AnchorHint. The canvas font is reset
// to the grid font first.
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
  p.PicCache = St().FImageCache;
  p.PicContainer = St().FContainer;
  p.Handle = HandleAllocated() ? Handle() : 0;
  Canvas()->Font()->Assign(Font());
  DrawMarkup(Canvas(), p);
  if (Title) *Title = p.AnchorHint;
  return p.AnchorVal;
}

void TVynStringGrid::GetCellHint(String& HintStr, THintInfo& HintInfo) {
  Integer ACol = -1, ARow = -1;
  // The hint font name and color are set even when the cursor is over no cell.
  MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, ACol, ARow);
  VynGridHintFontName() = Font()->Name();
  HintInfo.HintColor = HintColor();
  if (!ValidCell(ACol, ARow)) return;
  const Integer realCol = DisplayToRealCol(ACol);
  // FLastHintPos lets DropStaleHints cancel the hint once the mouse reaches another cell.
  St().FLastHintPos = TPoint{ACol, ARow};
  const TRect r = CellRect(ACol, ARow);
  // By default the hint sits 6 pixels below the cell. A comment cell moves it to the cell's
  // top-right corner.
  TPoint pos{r.Left, r.Bottom + 6};
  if (IsComment(realCol, ARow, HintStr)) pos = TPoint{r.Right, r.Top};
  const String text = GetCell(realCol, ARow);
  const Integer kind = CellTextKind(text, EnableHTML());
  if (kind == ctkMarkup && AnchorHint()) {
    String title;
    const String anchor = AnchorAt(ACol, ARow, r, HintInfo.CursorPos, &title);
    // The title falls back to the anchor value, and OnAnchorHint may change it. The hint then sits
    // 8 pixels right of and 16 pixels above the cursor.
    if (!anchor.empty()) {
      if (title.empty()) title = anchor;
      if (OnAnchorHint) OnAnchorHint(this, ARow, realCol, title);
      HintStr = title;
      pos = TPoint{HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16};
    }
  }
  const auto storedOrPlain = [&](bool stored) { return stored ? text : GetCellPlainText(realCol, ARow); };
  // For normal data cells, excluding right fixed columns and footers, the hint shows the cell
  // content and replaces any anchor hint. Wide text uses GetWideCell; otherwise the stored text is
  // used with HTMLHint, else plain text.
  if (HintShowCells() && ACol >= FixedCols() && ACol <= ColCount() - FixedRightCols() - 1 && ARow >= FixedRows() &&
      ARow <= RowCount() - FixedFooters() - 1) {
    pos.Y = r.Top;
    HintStr = kind == ctkWideText ? String(GetWideCell(realCol, ARow)) : storedOrPlain(HTMLHint());
  }
  if (HintShowLargeText()) {
    const TSize need = GetCellTextSize(realCol, ARow, false, false);
    // This applies only when the text does not fit, for example a cell 80 wide that needs 120.
    // Markup without HTMLHint is shown as plain text; everything else as stored.
    if (r.Right - r.Left < need.cx || r.Bottom - r.Top < need.cy) {
      pos.Y = r.Top;
      HintStr = storedOrPlain(kind == ctkWideText || HTMLHint() || kind != ctkMarkup);
    }
  }
  // GridHint is not called for the last row while the floating footer is shown.
  if (!(St().FFloatingFooter->Visible() && ARow == RowCount() - 1)) {
    WideString wide;
    GridHint(ACol, ARow, HintStr, wide);
  }
  const Integer hintKind = CellTextKind(HintStr, true);
  // Markup or wide text needs the HTML hint window.
  if (hintKind == ctkMarkup || hintKind == ctkWideText) HintInfo.HintWindowClass = THTMLHintWindow::StaticClass();
  HintInfo.HintPos = ClientToScreen(pos);
}

// ---- Move -------------------------------------------------------------------------------------

void TVynStringGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // A drag with the button held turns editing off in range select-and-edit mode, unless the editor
  // is already open.
  if (St().FMouseDownMove && St().FMouseActions->RangeSelectAndEdit() && Options().Contains(goEditing) &&
      !St().EditMode)
    SetOptions(Options() - goEditing);
  const TGridRect entry = Selection();
  if (SelectionRectangle() && GridState() == gsSelecting && St().FSizeSelection != entry) St().FSizeSelection = entry;
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  // Every move re-evaluates the cell scroll bar, except at design time or outside cells.
  if (ValidCell(ACol, ARow) && !designing) ShowCellScrollBar(ACol, ARow);
  FollowFixedHover(ACol, ARow);
  // scrolledUp lets SetSelectMode keep row mode after the drag scrolled up into the fixed rows.
  const bool scrolledUp = DragWholeRowsOrColumns(Y, ACol, ARow);
  FindFixedSizingEdges(X, Y, ACol, ARow);
  // The resize handle is a square covering the last 6 pixels of the selection's last cell, edges
  // included. With right 300 and bottom 120, X must be 294 to 300 and Y 114 to 120.
  const TRect handle = CellRect(Selection().Right, Selection().Bottom);
  const bool overHandle = SelectionResizer() && SelectionRectangle() && X >= handle.Right - 6 && X <= handle.Right &&
                          Y >= handle.Bottom - 6 && Y <= handle.Bottom;
  // A started drag ends move handling here.
  if (StartDragAtMove(X, Y, ACol, ARow, overHandle)) return;
  bool ownCursor = false;
  if (!designing) {
    if (GridState() == gsColSizing) St().ColSized = true;
    if (GridState() == gsRowSizing) St().Rowsized = true;
    if (GridState() == gsColMoving || GridState() == gsRowMoving) MoveFeedback(X, Y, ACol, ARow);
    ownCursor = SetSelectMode(X, Y, ACol, ARow, overHandle, scrolledUp);
  }
  // FollowLinks runs even at design time. If neither it nor a select mode claims the cursor,
  // FOldCursor is restored, with Invokedchange set so that HandleCursorChanged keeps the select
  // mode.
  ownCursor = FollowLinks(X, Y) || ownCursor;
  if (!ownCursor && Cursor() != St().FOldCursor) {
    St().Invokedchange = true;
    TControl::SetCursor(St().FOldCursor);
  }
  DropStaleHints(ACol, ARow);
  // FMoveSelection is the last repainted rectangle, so the range is invalidated only when the
  // selection changes.
  if (GridState() == gsSelecting && SelectionRectangle() && Selection() != St().FMoveSelection) {
    const TGridRect s = Selection();
    InvalidateCellRange(s.Left, s.Top, s.Right, s.Bottom);
    St().FMoveSelection = s;
  }
  TBaseGrid::MouseMove(Shift, X, Y);
  // KeepHorizScroll undoes any horizontal scroll the base move made, under an update that is reset
  // even on exceptions.
  if (St().FNavigation->KeepHorizScroll() && St().FMouseKeepDown && GridState() != gsColMoving) {
    StartUpdate();
    try {
      SetLeftCol(St().FOldKeepLeftCol);
    } catch (...) {
      ResetUpdate();
      throw;
    }
    ResetUpdate();
  }
  ReportSizing(X, Y);
  // Update paints at once, so the enhanced move feedback keeps up with the mouse.
  if (EnhRowColMove()) Update();
  if (Selection() != entry) ReportSelection(Selection());
}

void TVynStringGrid::ShowCellScrollBar(Integer ACol, Integer ARow) {
  if (!St().FScrollBar) return;
  // The bar is hidden on every move and shown again only for cells with a scroll bar whose content
  // exceeds one page.
  St().FScrollBar->SetVisible(false);
  const Integer realCol = DisplayToRealCol(ACol);
  if (!HasScrollBar(realCol, ARow)) return;
  St().FScrollCol = ACol;
  St().FScrollRow = ARow;
  const TRect r = CellRect(ACol, ARow);
  St().FScrollBar->SetPosition(GetScrollPosition(realCol, ARow));
  const TScrollProp prop = GetScrollProp(realCol, ARow);
  // When PageSize is at least Range, nothing scrolls, so the bar stays hidden.
  if (prop.PageSize >= prop.Range) return;
  const Integer g = GridLineWidth();
  St().FScrollBar->SetPageSize(prop.PageSize);
  St().FScrollBar->SetMin(0);
  St().FScrollBar->SetMax(prop.Range);
  // A 17-pixel bar runs down the cell's right side inside the grid lines. For a cell from 100 to
  // 200 and 40 to 60 with lines of 1, the bounds are 182, 41, 17, 18.
  St().FScrollBar->SetBounds(r.Right - 17 - g, r.Top + g, 17, r.Bottom - r.Top - 2 * g);
  // The position is set again once the new range is in place.
  St().FScrollBar->SetPosition(GetScrollPosition(realCol, ARow));
  St().FScrollBar->SetVisible(true);
}

void TVynStringGrid::FollowFixedHover(Integer ACol, Integer ARow) {
  const auto fixedArea = [this](Integer c, Integer r) {
    return ValidCell(c, r) && (c < FixedCols() || r < FixedRows());
  };
  // The hover follows any cell, but only fixed cells are repainted. FNoMouseLeave freezes it while
  // a drop-down menu is open.
  if (HoverFixedCells() != THoverFixedCells::hfNone && !St().FNoMouseLeave) {
    const TPoint old{St().FHoverFixedX, St().FHoverFixedY};
    St().FHoverFixedX = ACol;
    St().FHoverFixedY = ARow;
    if (old.X != ACol || old.Y != ARow) {
      if (fixedArea(old.X, old.Y)) RepaintCell(old.X, old.Y);
      if (fixedArea(ACol, ARow)) RepaintCell(ACol, ARow);
    }
  }
  if (Look() == TGridLook::glListView && (St().FHotFixedCell.X != ACol || St().FHotFixedCell.Y != ARow)) {
    if (fixedArea(St().FHotFixedCell.X, St().FHotFixedCell.Y)) RepaintCell(St().FHotFixedCell.X, St().FHotFixedCell.Y);
    St().FHotFixedCell = TPoint{ACol, ARow};
    if (fixedArea(ACol, ARow)) RepaintCell(ACol, ARow);
  }
}

bool TVynStringGrid::DragWholeRowsOrColumns(Integer Y, Integer ACol, Integer ARow) {
  // FMouseSelectStart is the row or column where the drag began, and -1 when there is no drag.
  const Integer s = St().FMouseSelectStart;
  bool scrolledUp = false;
  if (s != -1 && St().FMouseActions->RowSelect() && St().FMouseSelectMode == TMouseSelectMode::msRow) {
    // The first footer row may be reached, as a whole-row drag always could.
    if (ARow >= FixedRows() && ARow <= RowCount() - FixedFooters()) {
      const Integer m = std::max(FixedRows(), ARow);
      // The whole width of the grid is selected from the start row to the current row. For
      // example, start 5 and row 9 give rows 5 to 9; row 2 gives rows 2 to 5.
      SetSelection(s < ARow ? TGridRect{FixedCols(), s, ColCount() - 1, m}
                            : TGridRect{FixedCols(), m, ColCount() - 1, s});
      if (SelectionRectangle() && Selection() != St().FSizeSelection) {
        const TGridRect sel = Selection();
        RepaintRect(TRect{LeftCol(), sel.Top, LeftCol() + VisibleColCount(), sel.Bottom});
        St().FSizeSelection = sel;
      }
    }
    // Within 4 pixels of the bottom, each move scrolls down one row. Over the first fixed row's
    // height, it scrolls up until the first scrollable row is reached.
    if (Y > Height() - 4) SetTopRow(TopRow() + 1);
    if (FixedRows() > 0 && RowCount() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) {
      SetTopRow(TopRow() - 1);
      scrolledUp = true;
    }
  }
  if (s != -1 && St().FMouseActions->ColSelect() && St().FMouseSelectMode == TMouseSelectMode::msColumn) {
    // max clamps a column outside the grid (-1) to the first non-fixed column.
    const Integer m = std::max(FixedCols(), ACol);
    SetSelection(s < ACol ? TGridRect{s, FixedRows(), m, RowCount() - 1}
                          : TGridRect{m, FixedRows(), s, RowCount() - 1});
    if (SelectionRectangle() && Selection() != St().FSizeSelection) {
      const TGridRect sel = Selection();
      RepaintRect(TRect{sel.Left, TopRow(), sel.Right, TopRow() + VisibleRowCount()});
      St().FSizeSelection = sel;
    }
  }
  return scrolledUp;
}

void TVynStringGrid::FindFixedSizingEdges(Integer X, Integer Y, Integer ACol, Integer ARow) {
  const bool usable = ValidCell(ACol, ARow) && !ComponentState().Contains(TComponentStateItem::csDesigning);
  // The last fixed column (row) whose end edge lies within 2 pixels of Pos;
  // each edge counts the lines between the cells before it.
  const auto edgeNear = [usable](Integer Count, Integer Pos, auto Size) {
    // For example, fixed widths 64 and 40 put the edges at 64 and 64+40+1=105, so an X from 103 to
    // 107 finds column 1. If the cell is not usable, the result is always -1.
    Integer found = -1;
    for (Integer i = 0, edge = 0; i < Count; ++i) {
      edge += Size(i) + (i > 0 ? 1 : 0);
      if (usable && std::abs(edge - Pos) < 3) found = i;
    }
    return found;
  };
  const Integer col = edgeNear(FixedCols(), X, [this](Integer i) { return ColWidths(i); });
  St().FSizeFixed = col >= 0 && St().FMouseActions->SizeFixedCol();
  // The last found column is kept when no edge is near.
  if (col >= 0) St().FSizeFixedCol = col;
  // During fixed sizing, the line is drawn at the old position, the stored X moves on, and the
  // line is drawn at the new position.
  if (St().FSizingFixed) {
    DrawColSizingLine(St().FSizeFixedX);
    St().FSizeFixedX = X;
    DrawColSizingLine(X);
  }
  const Integer row = edgeNear(FixedRows(), Y, [this](Integer i) { return RowHeights(i); });
  St().FSizeFixedR = row >= 0 && St().FMouseActions->SizeFixedRow();
  if (row >= 0) St().FSizeFixedRow = row;
  if (St().FSizingFixedR) {
    DrawRowSizingLine(St().FSizeFixedY);
    St().FSizeFixedY = Y;
    DrawRowSizingLine(Y);
  }
}

bool TVynStringGrid::SetSelectMode(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle, bool ScrolledUp) {
  // The mode is reset on every move. Over the handle it stays msResize even when false is
  // returned.
  St().FMouseSelectMode = OverHandle ? TMouseSelectMode::msResize : TMouseSelectMode::msNormal;
  if (!ValidCell(ACol, ARow)) return false;
  TMouseSelectMode mode = TMouseSelectMode::msNormal;
  // The fixed corner selects all. Other fixed-row cells select a column, except on a sizing
  // border.
  if (ARow < FixedRows()) {
    if (ACol < FixedCols() && St().FMouseActions->AllSelect()) mode = TMouseSelectMode::msAll;
    else if (ACol >= FixedCols() && St().FMouseActions->ColSelect() && !IsOnFixedSizingBorder(X, Y))
      mode = TMouseSelectMode::msColumn;
  }
  // Fixed-column cells select a row, and so do the fixed rows after scrolledUp. This does not
  // apply on a sizing border or over a node button.
  if (mode == TMouseSelectMode::msNormal && ACol < FixedCols() && (ARow >= FixedRows() || ScrolledUp) &&
      St().FMouseActions->RowSelect() && !IsOnFixedSizingBorder(X, Y) && !IsInNodeButton(ARow, X))
    mode = TMouseSelectMode::msRow;
  if (mode == TMouseSelectMode::msNormal) return false;
  St().FMouseSelectMode = mode;
  // The cursor for the mode comes with WM_SETCURSOR.
  St().Invokedchange = true;
  return true;
}

bool TVynStringGrid::FollowLinks(Integer X, Integer Y) {
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (!ValidCell(ACol, ARow)) return false;
  const Integer realCol = DisplayToRealCol(ACol);
  const String text = GetCell(realCol, ARow);
  const bool markup = CellTextKind(text, EnableHTML()) == ctkMarkup;
  // Plain URL text shows the hand when URLShow is set. Markup shows it only over an anchor.
  bool hand = URLShow() && !markup && IsURL(text);
  if (markup) {
    TRect r = CellRect(ACol, ARow);
    // The probe rectangle is moved by the cell's text offset and, with a checkbox, by the checkbox
    // width.
    r.Left += St().FXYOffset.X + 1;
    r.Top += St().FXYOffset.Y + 1;
    if (HasCheckBox(realCol, ARow)) r.Left += St().FControlLook->CheckSize();
    const String anchor = AnchorAt(ACol, ARow, r, TPoint{X, Y}, nullptr);
    if (!anchor.empty()) {
      hand = true;
      // OnAnchorEnter fires once per new anchor, not on every move.
      if (anchor != St().FAnchor) {
        if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, anchor);
        St().FAnchor = anchor;
      }
    } else if (!St().FAnchor.empty()) {
      // The exit carries no anchor (handlers have always been given none).
      if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, String());
      St().FAnchor.clear();
    }
  }
  if (hand) {
    // Invokedchange keeps HandleCursorChanged from resetting the select mode.
    St().Invokedchange = true;
    if (Cursor() != crHandPoint) TControl::SetCursor(crHandPoint);
  }
  return hand;
}

void TVynStringGrid::DropStaleHints(Integer ACol, Integer ARow) {
  // The hint is cancelled once the mouse is over another cell.
  if (St().FLastHintPos.X >= 0 && St().FLastHintPos.Y >= 0 &&
      (St().FLastHintPos.X != ACol || St().FLastHintPos.Y != ARow)) {
    Application->CancelHint();
    St().FLastHintPos = TPoint{-1, -1};
  }
  // A balloon tooltip is popped whenever the mouse is not over its cell.
  if (St().FBalloonSettings->Enable() && (St().FLastBalloonPos.X != ACol || St().FLastBalloonPos.Y != ARow)) {
    if (St().FHToolTip) SendMessage(St().FHToolTip, TTM_POP, 0, 0);
    St().FLastBalloonPos = TPoint{-1, -1};
  }
}

void TVynStringGrid::ReportSizing(Integer X, Integer Y) {
  const bool colSizing = GridState() == gsColSizing, rowSizing = GridState() == gsRowSizing;
  // Nothing is reported unless some sizing is in progress.
  if (!colSizing && !rowSizing && !St().FSizingFixed && !St().FSizingFixedR) return;
  // The reference cell of the press; W and H are its size plus the travel.
  TPoint ref{St().Colclicked, St().Rowclicked};
  // A press with no clicked column or row falls back to the last column or row.
  if (colSizing && St().Colclicked == -1) ref = TPoint{ColCount() - 1, 0};
  if (rowSizing && St().Rowclicked == -1) ref = TPoint{0, RowCount() - 1};
  const TRect refRect = CellRect(ref.X, ref.Y);
  // The width is the travel from the reference cell's left edge, less the press offset. With Left
  // 200, X 290 and Clickposdx 5, it is 85.
  const Integer w = X - refRect.Left - St().Clickposdx;
  const Integer h = Y - refRect.Top - St().Clickposdy;
  // Fixed sizing reports index 0 and the raw pointer position, not a width.
  if ((colSizing || St().FSizingFixed) && OnColumnSizing)
    OnColumnSizing(this, St().FSizingFixed ? 0 : St().Colclicked, St().FSizingFixed ? St().FSizeFixedX : w);
  if ((rowSizing || St().FSizingFixedR) && OnRowSizing)
    OnRowSizing(this, St().FSizingFixedR ? 0 : St().Rowclicked, St().FSizingFixedR ? St().FSizeFixedY : h);
  // The sizing hint shows only when HintShowSizing is on, or at design time.
  if (!HintShowSizing() && !ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  String text;
  TPoint anchor{};
  if (St().FSizingFixed || St().FSizingFixedR) {
    // The fixed sizing hint is anchored at cell (0,0).
    const TRect origin = CellRect(0, 0);
    anchor = TPoint{origin.Left, origin.Top};
    text = St().FSizingFixed ? u"cw=<b>" + IntToStr(St().FSizeFixedX) + u"</b>"
                             : u"rh=<b>" + IntToStr(St().FSizeFixedY) + u"</b>";
  } else {
    anchor = TPoint{refRect.Left, refRect.Top};
    text = colSizing ? u"cw=<b>" + IntToStr(w) + u"</b>" : u"rh=<b>" + IntToStr(h) + u"</b>";
  }
  // The scroll hints' window shows the sizing hint too.
  TRect r = St().FScrollHintWnd->CalcHintRect(200, text, nullptr);
  const TPoint at = ClientToScreen(anchor);
  OffsetRect(&r, at.X, at.Y);
  St().FScrollHintWnd->SetCaption(text);
  St().FScrollHintWnd->SetColor(HintColor());
  St().FScrollHintWnd->ActivateHint(r, text);
  St().FScrollHintShow = true;
}
