// TVynStringGrid: the press of the left button. What a press hits is
// decided in a fixed order, each group of rules in its own routine: the
// selection's resize handle and border, the application's refusal, fixed
// sizing edges, fixed cells drawn as buttons, cell controls and nodes, a
// selection that may be dragged, ratings, cell buttons, markup anchors and
// form controls, the selectors in the fixed cells, check boxes and radio
// buttons, and last the ordinary click.
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/Clock.h"
#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

// What the press keeps while its rules run.
struct TPress {
  Integer X = 0, Y = 0;
  Integer ACol = -1, ARow = -1;
  Integer ClickCol = -1, ClickRow = -1;  // before merged areas are resolved
  // The real column index of the displayed ACol; every query about cell data or cell kind uses it,
  // while geometry uses ACol.
  Integer RealCol = -1;
  // Rectangle of the base cell, used for the edge margins and for offsets inside the cell.
  TRect CR{};
  // The selection before the press; a Shift press under disjunct row selection builds its range
  // from its Left and Top.
  TGridRect OldSel{};
  // Scroll position at the press, used to put back the left column and the top row after the
  // default handling.
  Integer LeftCol0 = 0, TopRow0 = 0;
  TShiftState Mod;   // one modifier: Alt, else Shift, else Ctrl
  TShiftState Keys;  // every modifier held
  // InnerFixed marks a cell that IsFixed reports as fixed although it lies outside the fixed rows
  // and columns. NodeRow is cleared when a fixed cell is drawn pushed.
  bool FixedClick = false, InnerFixed = false, NodeRow = false;
  // Allow is computed in PressOnCheckOrRadio and read again by PressOrdinary. LeaveSelecting asks
  // that gsSelecting be set once the ordinary click has run.
  bool Allow = false, LeaveSelecting = false;
  // The markup hit of the press: the anchor, or the form control.
  String Text, CtrlID, CtrlType, CtrlVal;
  // Bounds of the form control that was hit, passed on to StartControlEdit.
  TRect CtrlRect{};
};

namespace {

bool Has(const TGridOptions& O, TGridOption V) { return O.Contains(V); }

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Reads the keyboard at this moment rather than the message's flags; GetKeyState returns a
// negative value while the key is down.
TShiftState KeysHeld() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s += ssAlt;
  return s;
}

// Priority is Alt, then Shift, then Ctrl; Shift with Ctrl gives {ssShift}, so a caller testing for
// {ssCtrl} sees only a press where Ctrl is the sole modifier.
TShiftState OneModifier(TShiftState Keys) {
  if (Keys.Contains(ssAlt)) return {ssAlt};
  if (Keys.Contains(ssShift)) return {ssShift};
  if (Keys.Contains(ssCtrl)) return {ssCtrl};
  return {};
}

// Half-open test: a point on the Right or Bottom edge is outside.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

TGridRect OneCell(Integer ACol, Integer ARow) { return TGridRect{ACol, ARow, ACol, ARow}; }

}  // namespace

// Empty body: the select-all press hands its rectangle here before setting it, and nothing is
// changed.
void TVynStringGrid::SelectionChangingByMouse(TGridRect&) {}

// Empty body: in cell-selector mode the press ends after this call, so such a press does nothing
// further.
void TVynStringGrid::CellSelectorClick(Integer, Integer) {}

void TVynStringGrid::FireOneModMouseDown(Integer X, Integer Y) {
  // Reports a single modifier, unlike the check-box path, which passes every key held.
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, OneModifier(KeysHeld()), X, Y);
}

void TVynStringGrid::SelectOneCell(Integer ACol, Integer ARow) { SetSelection(OneCell(ACol, ARow)); }

// ---- The press ------------------------------------------------------------------------------

void TVynStringGrid::HandleLeftButtonDown(TWMMouse& Message) {
  TPress p;
  // Per-press flags are reset first; the spin flags are set again only by PressOnCellControls.
  St().FMouseDownMove = true;
  St().FMouseKeepDown = true;
  St().FSpinUpClick = false;
  St().FSpinDnClick = false;
  p.X = GET_X_LPARAM(Message.LParam);
  p.Y = GET_Y_LPARAM(Message.LParam);
  p.Keys = KeysHeld();
  p.Mod = OneModifier(p.Keys);
  // MouseToCell leaves ACol and ARow at -1 when the press hits no cell, and later rules check for
  // that.
  MouseToCell(p.X, p.Y, p.ACol, p.ARow);
  p.OldSel = Selection();
  // The resize handle is tested before OnCanClickCell, so the application cannot refuse a press on
  // it.
  if (PressOnResizeHandle(Message, p)) return;
  // Under range-select-and-edit, a press outside the current selection turns editing off, so the
  // press selects instead of opening the editor.
  if (Has(Options(), goEditing) && St().FMouseActions->RangeSelectAndEdit() && p.ACol >= 0 && p.ARow >= 0 &&
      !CellInGridRect(p.OldSel, p.ACol, p.ARow))
    SetOptions(Options() - goEditing);
  bool allow = true;
  // The event receives the row before the column.
  if (OnCanClickCell) OnCanClickCell(this, p.ARow, p.ACol, allow);
  if (!allow) return;
  // The pressed cell is kept before the merged-area lookup replaces ACol and ARow; anchor events
  // and direct editing read it.
  p.ClickCol = p.ACol;
  p.ClickRow = p.ARow;
  if (St().FCellSelectorMode) {
    CellSelectorClick(p.ACol, p.ARow);
    return;
  }
  // Border resizing is tested only after the application's consent and the selector mode.
  if (PressOnResizeBorder(Message, p)) return;
  // Runs before the outside-cell test, so the press position and sizing probe are recorded even
  // when no cell was hit.
  PressBookkeeping(p);
  if (p.ACol < 0 || p.ARow < 0) {
    HideInplaceEdit();
    // Outside any cell the editor is closed; the default handling runs only when FixedRowAlways is
    // off.
    if (!FixedRowAlways()) InheritedMessage(Message);
    return;
  }
  const TPoint base = BaseCell(p.ACol, p.ARow);
  p.ACol = base.X;
  p.ARow = base.Y;
  p.CR = CellRect(p.ACol, p.ARow);
  if (St().FMouseActions->CaretPositioning()) St().LButFlg = true;
  if (PressOnFixedSizing(p)) return;
  // Never ends the press; it only records and paints a pushed fixed cell.
  PressOnFixedButton(p);
  p.RealCol = DisplayToRealCol(p.ACol);
  // Cell controls are ignored at design time.
  if (!Designing(this) && PressOnCellControls(p)) return;
  if (p.ACol >= ColCount() || p.ARow >= RowCount()) {
    InheritedMessage(Message);
    return;
  }
  // Offsets of the press from the bottom-right corner of the cell whose border it may be sizing.
  // With no such cell the rectangle is zero, so the offsets equal the press coordinates. For
  // example, Clickposx 105 with ref.Right 100 gives Clickposdx 5.
  const TRect ref = St().Colclicked >= 0 && St().Rowclicked >= 0 ? CellRect(St().Colclicked, St().Rowclicked) : TRect{};
  St().Clickposdx = St().Clickposx - ref.Right;
  St().Clickposdy = St().Clickposy - ref.Bottom;
  // Returns true only for a Shift press under disjunct row selection; otherwise it just records
  // state and the press goes on.
  if (PressDisjunct(Message, p)) return;
  if (PressOnAnchor(p)) return;
  // Never ends the press; it may change the selection and it sets the move bookkeeping.
  PressOnSelectors(p);
  if (PressOnCheckOrRadio(p)) return;
  PressOrdinary(Message, p);
}

// The 6 by 6 square at the bottom-right corner of the selection: the
// selection is copied so that the release can fill the resized one.
bool TVynStringGrid::PressOnResizeHandle(TWMMouse& Message, TPress& P) {
  if (!SelectionResizer() || !SelectionRectangle()) return false;
  const TGridRect sel = Selection();
  const TRect r = CellRect(sel.Right, sel.Bottom);
  // The square lies inside the last cell. With Right 100 and Bottom 40, X runs from 94 to 99 and Y
  // from 34 to 39.
  if (!Inside(TRect{r.Right - 6, r.Bottom - 6, r.Right, r.Bottom}, P.X, P.Y)) return false;
  SetGridState(gsSelecting);
  // The release fills the resized selection from the rectangle kept here.
  St().FDropSelection = sel;
  // The copy runs only when the services supply it.
  if (const auto& copy = RequiredGridServices(u"the selection's resize").CopySelectionToClipboard) copy(this);
  St().FMouseResize = true;
  // The current cell is saved before the default handling, which may move it; RestoreSelection
  // then rebuilds the selection around it.
  const Integer col = Col(), row = Row();
  if (!Has(Options(), goEditing) && !St().FMouseActions->RangeSelectAndEdit()) InheritedMessage(Message);
  RestoreSelection(sel, col, row);
  // An immediate move with no keys updates the resize feedback at the press point.
  MouseMove({}, P.X, P.Y);
  // A result of 1 marks the message as handled.
  Message.Result = 1;
  return true;
}

bool TVynStringGrid::PressOnResizeBorder(TWMMouse& Message, TPress& P) {
  // Runs when the mouse select mode is msResize. It works like the handle but leaves the grid
  // state alone, sets no result, and lets only goEditing stop the default handling.
  if (St().FMouseSelectMode != TMouseSelectMode::msResize) return false;
  const TGridRect sel = Selection();
  St().FDropSelection = sel;
  if (const auto& copy = RequiredGridServices(u"the selection's resize").CopySelectionToClipboard) copy(this);
  St().FMouseResize = true;
  const Integer col = Col(), row = Row();
  if (!Has(Options(), goEditing)) InheritedMessage(Message);
  RestoreSelection(sel, col, row);
  MouseMove({}, P.X, P.Y);
  return true;
}

// Puts back a selection with its current cell: the anchor goes to the
// corner opposite the current cell.
void TVynStringGrid::RestoreSelection(const TGridRect& Sel, Integer ACol, Integer ARow) {
  TGridRect v;
  // Left and Top hold the anchor, and Right and Bottom the current cell, so the result need not be
  // normalised. Sel {2,3,5,7} with current (5,7) gives {2,3,5,7}; with current (2,3) it gives
  // {5,7,2,3}.
  v.Left = ACol == Sel.Left ? Sel.Right : Sel.Left;
  v.Top = ARow == Sel.Top ? Sel.Bottom : Sel.Top;
  v.Right = ACol;
  v.Bottom = ARow;
  SetSelection(v);
}

void TVynStringGrid::PressBookkeeping(TPress& P) {
  // The disjunct cell set survives only when Ctrl is the sole modifier; Ctrl with Alt or Shift
  // counts as another modifier and clears it.
  if (St().FMouseActions->DisjunctCellSelect() && P.Mod != TShiftState{ssCtrl}) {
    St().FSelectedCells->Clear();
    Invalidate();
  }
  St().SearchInc.clear();
  St().FMoveColInd = -1;
  St().FMoveRowInd = -1;
  St().FSelectionClick = false;
  // {-1,-1} means no cell button is pushed.
  St().FPushedCellButton = {-1, -1};
  P.LeftCol0 = LeftCol();
  P.TopRow0 = TopRow();
  St().FOldKeepLeftCol = LeftCol();
  St().FOldTopRow = TopRow();
  // In the list-view look the hot fixed cell is repainted when the press starts.
  if (Look() == TGridLook::glListView && St().FHotFixedCell.X != -1 &&
      (St().FHotFixedCell.X < FixedCols() || St().FHotFixedCell.Y < FixedRows()))
    RepaintCell(St().FHotFixedCell.X, St().FHotFixedCell.Y);
  // The cell whose right or bottom border the press may be sizing.
  Integer c = -1, r = -1;
  // The probe steps 5 pixels left and 4 up, so a press just past a border finds the cell whose
  // right or bottom border it is. Row 0 probes only left, column 0 only up. For a column border at
  // x 100, a press at 102 probes x 97.
  if (P.ARow == 0) MouseToCell(P.X - 5, P.Y, c, r);
  else if (P.ACol != 0) MouseToCell(P.X - 5, P.Y - 4, c, r);
  else MouseToCell(P.X, P.Y - 4, c, r);
  St().Colclicked = c;
  St().Rowclicked = r;
  if (c >= 0 && r >= 0) {
    // Sizes at the press are kept for comparison while sizing.
    St().Colclickedsize = ColWidths(c);
    St().Rowclickedsize = RowHeights(r);
  }
  St().Clickposx = P.X;
  St().Clickposy = P.Y;
  // FixedClick requires a real cell in the fixed rows or fixed columns.
  P.FixedClick = P.ACol >= 0 && P.ARow >= 0 && (P.ACol < FixedCols() || P.ARow < FixedRows());
}

bool TVynStringGrid::PressOnFixedSizing(TPress& P) {
  // When a fixed sizing edge is flagged, the press starts sizing, draws the sizing line and ends.
  if (St().FSizeFixed) {
    St().FSizingFixed = true;
    St().FSizeFixedX = P.X;
    DrawColSizingLine(P.X);
    return true;
  }
  if (St().FSizeFixedR) {
    St().FSizingFixedR = true;
    St().FSizeFixedY = P.Y;
    DrawRowSizingLine(P.Y);
    return true;
  }
  return false;
}

void TVynStringGrid::PressOnFixedButton(TPress& P) {
  const bool fixed = IsFixed(P.ACol, P.ARow);
  if (P.FixedClick || fixed) HideInplaceEdit();
  // A cell that IsFixed reports as fixed but that lies in the normal area becomes InnerFixed.
  P.InnerFixed = fixed && !P.FixedClick;
  P.NodeRow = IsNode(P.ARow);
  const bool inFixedArea = P.ACol < FixedCols() || P.ARow < FixedRows() || P.InnerFixed;
  // The pushed look needs fixed cells drawn as buttons, both fixed grid lines and 3D; a press on a
  // node's glyph is excluded.
  if (!inFixedArea || !FixedAsButtons() || !Has(Options(), goFixedVertLine) || !Has(Options(), goFixedHorzLine) ||
      !Ctl3D() || (P.NodeRow && IsInNodeButton(P.ARow, P.X)))
    return;
  St().FPushedFixedCell = P.CR;
  St().FPushedCellButton = {P.ACol, P.ARow};
  St().FFixedCellPushed = true;
  RECT r = P.CR;
  // Sunken inner edges on all four sides paint the cell as pressed.
  DrawEdge(Canvas()->Handle(), &r, BDR_SUNKENINNER, BF_RIGHT | BF_BOTTOM);
  DrawEdge(Canvas()->Handle(), &r, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
  // Cleared so PressOnNodeGlyph ignores this cell.
  P.NodeRow = false;
}

// Spin halves, node glyphs, radio groups, the node column, a selection to
// drag from, ratings and cell buttons; True when the press is done.
bool TVynStringGrid::PressOnCellControls(TPress& P) {
  // The right 18 pixels of a spin-edit cell are its buttons; the lower half means down. With Top
  // 20 and Bottom 40, Y 31 is down and Y 30 is up.
  if (St().FControlLook->SpinButtonsAlwaysVisible() && HasSpinEdit(P.ACol, P.ARow) && P.X > P.CR.Right - 18) {
    if (P.Y > P.CR.Top + (P.CR.Bottom - P.CR.Top) / 2) St().FSpinDnClick = true;
    else St().FSpinUpClick = true;
  }
  if (PressOnNodeGlyph(P)) return true;
  if (IsRadio(P.RealCol, P.ARow) && (IsEditable(P.RealCol, P.ARow) || St().FControlLook->RadioAlwaysActive())) {
    HideInplaceEdit();
    ClickRadioCell(P.RealCol, P.ARow, P.X - P.CR.Left, P.Y - P.CR.Top);
    return true;
  }
  // In a node grid without row selection or row sizing, a press on column 0 is reported and ends
  // without selecting.
  if (P.ACol == 0 && P.ARow >= FixedRows() && HasNodes() && !St().FMouseActions->RowSelect() &&
      !Has(Options(), goRowSizing)) {
    FireOneModMouseDown(P.X, P.Y);
    if (OnClickCell) OnClickCell(this, P.ARow, P.ACol);
    return true;
  }
  // Order matters: drag, then rating, then cell button; the first to return true ends the press.
  if (PressForSelectionDrag(P)) return true;
  if (PressOnRating(P)) return true;
  return PressOnCellButton(P);
}

bool TVynStringGrid::PressOnNodeGlyph(TPress& P) {
  // Only column 0 of a node row, inside the glyph.
  if (P.ACol != 0 || !P.NodeRow || !IsInNodeButton(P.ARow, P.X)) return false;
  if (P.ARow < FixedRows()) {
    // The header's glyph opens or closes every node; its mark says which.
    if (St().FMouseActions->NodeAllExpandContract()) {
      TCellGraphic* g = GetCellGraphic(0, P.ARow);
      // With no graphic the state counts as expanded, so every node is contracted and no mark is
      // stored.
      const bool contracted = g && g->CellBoolean();
      if (contracted) ExpandAll();
      else ContractAll();
      if (g) g->SetCellBoolean(!contracted);
    }
    // The press goes on after the header glyph.
    return false;
  }
  FireOneModMouseDown(P.X, P.Y);
  if (OnClickCell) OnClickCell(this, P.ARow, P.ACol);
  const Integer realRow = DisplayToRealRow(P.ARow);
  bool allow = true;
  // A true node state leads to expanding and a false one to contracting. The events get the
  // displayed and the real row, and the node is changed by its real row; either Before event can
  // veto.
  if (GetNodeState(P.ARow)) {
    if (OnBeforeExpandNode) OnBeforeExpandNode(this, P.ARow, realRow, allow);
    if (allow) {
      ExpandNode(realRow);
      if (OnExpandNode) OnExpandNode(this, P.ARow, realRow);
    }
  } else {
    if (OnBeforeContractNode) OnBeforeContractNode(this, P.ARow, realRow, allow);
    if (allow) {
      ContractNode(realRow);
      if (OnContractNode) OnContractNode(this, P.ARow, realRow);
    }
  }
  // The current row follows the press only with MoveRowOnNodeClick.
  if (St().FMouseActions->MoveRowOnNodeClick()) SetRow(P.ARow);
  return true;
}

// A press on a selected cell keeps the selection: a drag may start from
// it, and the release selects the cell when none did.
bool TVynStringGrid::PressForSelectionDrag(TPress& P) {
  // A candidate is a selected cell, or a fixed-row cell when enhanced row and column move is off.
  // It must not be editing, carry a button or check box, and the grid must be an OLE drag source.
  const bool candidate = (IsSelected(P.ACol, P.ARow) || (P.ARow < FixedRows() && !EnhRowColMove())) &&
                         !Has(Options(), goEditing) && !HasButton(P.RealCol, P.ARow) &&
                         !HasCheckBox(P.RealCol, P.ARow) && St().FDragDropSettings->OleDropSource();
  if (!candidate) return false;
  // Column and all selection keep the header presses.
  if ((St().FMouseActions->ColSelect() || St().FMouseActions->AllSelect()) && P.ARow < FixedRows()) return false;
  const bool inside = P.X > P.CR.Left + 3 && P.X < P.CR.Right - 3;
  // Fixed columns never start a drag. While column sizing is on, the 3 pixels at either edge are
  // left to sizing. With Left 100 and Right 180, only X 104 to 176 qualifies.
  if (P.ACol < FixedCols() || !(inside || !Has(Options(), goColSizing))) return false;
  if (CanFocus()) SetFocus();
  FireOneModMouseDown(P.X, P.Y);
  St().FSelectionClick = true;
  if (OnClickCell) OnClickCell(this, P.ARow, P.ACol);
  return true;
}

// Each half star is 9 pixels. The geometry comes from the displayed
// column; the value is the real column's.
bool TVynStringGrid::PressOnRating(TPress& P) {
  // Only editable rating cells react.
  if (!HasRating(P.RealCol, P.ARow) || !IsEditable(P.RealCol, P.ARow)) return false;
  HideInplaceEdit();
  const Integer left = CellRect(P.ACol, P.ARow).Left;
  // With left 100 and X 130, 30 / 9 = 3.33, which truncates to 3 and halves to 1.5; the first 9
  // pixels give 0. RatingChange may refuse the value.
  double v = std::trunc((P.X - left) / 9.0) / 2.0;
  if (RatingChange(P.RealCol, P.ARow, v)) SetCellFloat(P.RealCol, P.ARow, v);
  return true;
}

bool TVynStringGrid::PressOnCellButton(TPress& P) {
  if (!HasButton(P.RealCol, P.ARow)) return false;
  HideInplaceEdit();
  if (!IsFixed(P.RealCol, P.ARow)) {
    // The forced selection flag is set only around AllowSelectCell and is cleared even when it
    // throws. Fixed cells are not selected.
    St().FForceSel = true;
    try {
      AllowSelectCell(P.ACol, P.ARow);
    } catch (...) {
      St().FForceSel = false;
      throw;
    }
    St().FForceSel = false;
  }
  // A press in the cell but outside its button returns false, so later rules still run.
  if (!Inside(GetCellControlRect(P.ACol, P.ARow), P.X, P.Y)) return false;
  PushButton(P.ACol, P.ARow, true);
  St().FPushedCellButton = {P.ACol, P.ARow};
  ::SetCapture(Handle());
  if (OnClickCell) OnClickCell(this, P.ARow, P.ACol);
  return true;
}

bool TVynStringGrid::PressDisjunct(TWMMouse& Message, TPress& P) {
  // Applies to non-fixed rows, except column 0 under hotmail row selection.
  if (St().FMouseActions->DisjunctRowSelect() && P.ARow >= FixedRows() &&
      (P.ACol != 0 || !St().FMouseActions->HotmailRowSelect())) {
    // Shift ends the press: after the default handling, the selection spans from the pressed cell
    // to the old selection's Left and Top.
    if (P.Keys.Contains(ssShift)) {
      InheritedMessage(Message);
      SetSelection(TGridRect{P.ACol, P.ARow, P.OldSel.Left, P.OldSel.Top});
      return true;
    }
    if (P.Keys.Contains(ssCtrl) || St().FMouseActions->DisjunctRowSelectNoCtrl()) {
      // A persistent row selection is indexed by real row; pressing an already selected row flags
      // deselection.
      const Integer row = St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(P.ARow) : P.ARow;
      if (GetRowSelect(row)) St().FDeselectState = true;
    } else {
      St().FMouseDown = true;
      // A plain press clears the row marks unless Alt is held.
      if (!P.Keys.Contains(ssAlt)) ClearRowSelect();
    }
  }
  // Columns follow the same rules without the Shift and Alt cases.
  if (St().FMouseActions->DisjunctColSelect() && P.ACol >= FixedCols()) {
    if (P.Keys.Contains(ssCtrl)) {
      if (GetColSelect(P.ACol)) St().FDeselectState = true;
    } else {
      St().FMouseDown = true;
      ClearColSelect();
    }
  }
  return false;
}

// ---- Anchors and form controls in the cell ---------------------------------------------------

bool TVynStringGrid::PressOnAnchor(TPress& P) {
  // The raw text of the real column is read through the base class.
  const String text = TBaseGrid::GetCell(P.RealCol, P.ARow);
  const bool markup = CellTextKind(text, EnableHTML()) == ctkMarkup;
  // Without URL display or markup, there is nothing to hit.
  if (!URLShow() && !markup) return false;
  TDrawMarkupParams hit;
  if (!markup) {
    // Plain text is an anchor only when the whole text is a URL.
    if (IsURL(text)) hit.AnchorVal = text;
  } else {
    TRect r = P.CR;
    // The hit rectangle is shifted as the text is drawn, past the offset and any check box, so the
    // hit test matches the picture.
    r.Left += St().FXYOffset.X + 1;
    r.Top += St().FXYOffset.Y + 1;
    if (HasCheckBox(P.RealCol, P.ARow)) r.Left += St().FControlLook->CheckSize();
    hit.Text = text;
    hit.R = r;
    hit.XPos = P.X;
    hit.YPos = P.Y;
    // DrawMarkup runs as a hit test here, and the anchor and control fields are read from it
    // afterwards.
    hit.CheckHotSpot = true;
    hit.Images = GridImages();
    hit.URLColor = URLColor();
    hit.WordWrap = !EnhTextSize();
    hit.PicCache = St().FImageCache;
    hit.PicContainer = St().FContainer;
    hit.Handle = HandleAllocated() ? Handle() : 0;
    // The grid font is assigned so that measuring matches drawing.
    Canvas()->Font()->Assign(Font());
    DrawMarkup(Canvas(), hit);
  }
  if (!hit.AnchorVal.empty()) {
    P.Text = text;
    P.CtrlID = hit.CID;
    P.CtrlType = hit.CT;
    P.CtrlVal = hit.CV;
    P.CtrlRect = hit.CtrlRect;
    DispatchAnchor(P, hit.AnchorVal);
    return true;
  }
  // Markup holding a control that was missed selects the cell and reports the press on the cell
  // before the merged-area lookup.
  if (markup && HasMarkupControl(text)) {
    if (OnClickCell) OnClickCell(this, P.ClickRow, P.ClickCol);
    HideInplaceEdit();
    SelectOneCell(P.ACol, P.ARow);
    return true;
  }
  return false;
}

// A form control is switched and handed to its editor; an anchor goes to
// the application, then, unless it declined, a "CELL://" reference moves
// the current cell and any other anchor goes to the desktop opener. A
// reference that does not parse, or names a cell outside the grid, moves
// nothing: anchors come from cell text, so from imported sheets.
void TVynStringGrid::DispatchAnchor(TPress& P, const String& Anchor) {
  bool autoHandle = true;
  bool canEdit = Has(Options(), goEditing);
  const bool control = !P.CtrlID.empty();
  // The control's editability starts from goEditing and the application may change it.
  if (control) CanEditCell(P.ClickCol, P.ClickRow, canEdit);
  if (control && canEdit) {
    String text = P.Text;
    // A control edit in progress is finished first, and the text is read again because the exit
    // may have written the cell.
    if (St().FCtrlEditing) {
      ControlEditExit(this);
      text = TBaseGrid::GetCell(P.RealCol, P.ARow);
    }
    const String type = UpperCase(P.CtrlType);
    if (type == u"BUTTON") {
      St().FCtrlXY = {P.RealCol, P.ARow};
      // The button is marked down at its real column and repainted pressed.
      St().FCtrlDown = true;
      RepaintCell(P.ACol, P.ARow);
    } else if (type == u"CHECK") {
      // A value of TRUE in any case becomes FALSE; any other value becomes TRUE.
      SetMarkupControlValue(text, P.CtrlID, UpperCase(P.CtrlVal) == u"TRUE" ? u"FALSE" : u"TRUE");
      SetCell(P.RealCol, P.ARow, text);
    } else if (type == u"RADIO") {
      // Every radio in the markup is cleared before the chosen one is set.
      text = ClearMarkupRadios(text);
      SetMarkupControlValue(text, P.CtrlID, u"TRUE");
      SetCell(P.RealCol, P.ARow, text);
    }
    if (OnControlClick) OnControlClick(this, P.ARow, P.ACol, P.CtrlID, P.CtrlType, P.CtrlVal);
    StartControlEdit(text, P.CtrlType, P.CtrlID, P.CtrlVal, P.CtrlRect, P.ACol, P.RealCol, P.ARow);
    autoHandle = false;
  } else if (!control) {
    // Only plain anchors ask the application, which can clear autoHandle.
    if (OnAnchorClick) OnAnchorClick(this, P.ARow, P.ACol, Anchor, autoHandle);
  }
  // A form control that may not be edited is no link: its hit must not
  // reach the opener.
  if (!autoHandle || control) return;
  if (UpperCase(Anchor).find(u"CELL://") != String::npos) {
    TPoint cell{-1, -1};
    const String ref = Anchor.size() > 7 ? Anchor.substr(7) : String();
    if (!ParseRowColRef(ref, cell)) return;
    if (cell.X < 0 || cell.Y < 0 || cell.X >= ColCount() || cell.Y >= RowCount()) return;
    // Row before column, then the cell is scrolled into view.
    SetRow(cell.Y);
    SetCol(cell.X);
    ScrollInView(cell.X, cell.Y);
    return;
  }
  HWND owner = Application && Application->Handle() ? Application->Handle() : 0;
  // The owner is the application window, or 0 when there is none.
  ShellExecute(owner, u"open", Anchor, String(), String(), SW_SHOWNORMAL);
}

// ---- The selectors in the fixed cells ----------------------------------------------------------

void TVynStringGrid::PressOnSelectors(TPress& P) {
  // Movecell stays -1 unless the press is in a header row (column index) or in a fixed column (row
  // index).
  St().Movecell = -1;
  const bool range = Has(Options(), goRangeSelect);
  // The top-left corner selects every non-fixed cell, but only with AllSelect, range selection and
  // the msAll mode.
  if (P.ACol < FixedCols() && P.ARow < FixedRows() && St().FMouseActions->AllSelect() && range &&
      St().FMouseSelectMode == TMouseSelectMode::msAll) {
    const TGridRect kept = Selection();
    if (CanFocus()) SetFocus();
    ExportNotification(TGridExportState::esExportStart, -1);
    // The notifications are sent in this order, the second carrying the last row.
    ExportNotification(TGridExportState::esExportNewRow, RowCount() - 1);
    ExportNotification(TGridExportState::esExportFail, -1);
    HideSelection();
    TGridRect all{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1};
    SelectionChangingByMouse(all);
    SetSelection(all);
    St().FSelHidden = false;
    DoExit();
    // With the active cell shown, the old and new current cells are repainted.
    if (ActiveCellShow()) RepaintCellPair(kept.Left, kept.Top, P.ACol, P.ARow);
  }
  if (P.ACol < FixedCols() && P.ARow >= FixedRows() && St().FMouseActions->RowSelect() && range &&
      St().FMouseSelectMode == TMouseSelectMode::msRow) {
    const TGridRect kept = Selection();
    if (St().EditMode && CanFocus()) SetFocus();
    HideSelection();
    if (St().FMouseActions->DisjunctCellSelect()) St().FSelectedCells->Clear();
    // Shift spans from the pressed row to the old Top, in either direction, without normalising.
    SetSelection(P.Keys.Contains(ssShift) ? TGridRect{FixedCols(), P.ARow, ColCount() - 1, kept.Top}
                                          : TGridRect{FixedCols(), P.ARow, ColCount() - 1, P.ARow});
    St().FSelHidden = false;
    DoExit();
    // The row where a row drag selection starts.
    St().FMouseSelectStart = P.ARow;
    if (ActiveCellShow()) RepaintCellPair(kept.Left, kept.Top, P.ACol, P.ARow);
  }
  if (P.ACol >= FixedCols() && P.ARow < FixedRows() && St().FMouseActions->ColSelect() && range &&
      St().FMouseSelectMode == TMouseSelectMode::msColumn) {
    const TGridRect kept = Selection();
    if (CanFocus()) SetFocus();
    HideSelection();
    if (St().FMouseActions->DisjunctCellSelect()) St().FSelectedCells->Clear();
    TGridRect r{P.ACol, FixedRows(), P.ACol, RowCount() - 1};
    // Shift extends from the kept columns. With kept columns 4 to 6, a press on 2 gives 2 to 6,
    // and a press on 8 gives 4 to 8.
    if (P.Keys.Contains(ssShift))
      r = P.ACol < kept.Left ? TGridRect{P.ACol, FixedRows(), kept.Right, RowCount() - 1}
                             : TGridRect{kept.Left, FixedRows(), P.ACol, RowCount() - 1};
    SetSelection(r);
    St().FSelHidden = false;
    DoExit();
    St().FMouseSelectStart = P.ACol;
    if (ActiveCellShow()) RepaintCellPair(kept.Left, kept.Top, P.ACol, P.ARow);
  }
  if (P.ACol >= FixedCols() && P.ARow < FixedRows()) St().Movecell = P.ACol;
  if (P.ACol < FixedCols() && P.ARow >= FixedRows()) St().Movecell = P.ARow;
  // Offsets inside the cell, used while moving a row or column.
  St().MoveOfsX = P.X - P.CR.Left;
  St().MoveOfsY = P.Y - P.CR.Top;
}

// ---- Check boxes and radio buttons --------------------------------------------------------------

bool TVynStringGrid::PressOnCheckOrRadio(TPress& P) {
  // Stored for PressOrdinary too; CanClickCell may change it.
  P.Allow = Has(Options(), goEditing) || St().FMouseActions->RangeSelectAndEdit();
  CanClickCell(P.RealCol, P.ARow, P.Allow);
  const bool radio = HasRadioButton(P.RealCol, P.ARow);
  // Under hotmail selection, a check box in column 0 also toggles the row's selection.
  const bool hotmail = P.ACol == 0 && St().FMouseActions->HotmailRowSelect();
  if (P.ACol >= ColCount() || P.ARow >= RowCount()) return false;
  // The control reacts when allowed, when always active, or under hotmail selection.
  if (!(P.Allow || St().FControlLook->CheckAlwaysActive() || hotmail)) return false;
  if (!radio && !HasCheckBox(P.RealCol, P.ARow)) return false;
  if (!IsInCheckBox(P.RealCol, P.ARow, P.X, P.Y)) return false;
  HideInplaceEdit();
  if (CanFocus()) SetFocus();
  if (radio) {
    SelectRadioButtonCell(P.RealCol, P.ARow, true);
    if (OnRadioButtonClick) OnRadioButtonClick(this, P.RealCol, P.ARow);
  } else {
    ToggleCheckBoxCell(P.RealCol, P.ARow, true);
  }
  // With modified marking on, the row is marked and column 0 repainted.
  if (St().FShowModified->Enabled()) {
    SetRowModified(P.ARow, true);
    RepaintCell(0, P.ARow);
  }
  if (hotmail) {
    SetSelection(TGridRect{FixedCols(), P.ARow, ColCount() - 1, P.ARow});
    SetRowSelect(P.ARow, !GetRowSelect(P.ARow));
    // When the current row ends up deselected, its selection highlight is hidden.
    if (Row() == P.ARow && !GetRowSelect(P.ARow)) {
      HideSelection();
      St().FSelHidden = false;
    }
  }
  bool state = false;
  // The state is read after the toggle, by real row; it feeds the event and check-all.
  GetCheckBoxState(P.RealCol, RealRowIndex(P.ARow), state);
  // The current cell moves unless AlwaysEdit is on.
  if (!St().FNavigation->AlwaysEdit()) MoveColRow(P.ACol, P.ARow, true, true);
  if (OnCheckBoxClick) OnCheckBoxClick(this, P.ACol, P.ARow, state);
  if (HideFocusRect()) RepaintCell(P.ACol, P.ARow);
  // A header check box with CheckAllCheck sets the whole real column to its new state.
  if (P.ARow < FixedRows() && St().FMouseActions->CheckAllCheck()) {
    if (state) CheckAll(P.RealCol);
    else UnCheckAll(P.RealCol);
  }
  // Unlike FireOneModMouseDown, this passes every key held.
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, KeysHeld(), P.X, P.Y);
  Click();
  return true;
}

// ---- The ordinary click ------------------------------------------------------------------------

void TVynStringGrid::PressOrdinary(TWMMouse& Message, TPress& P) {
  const bool normalCell = P.ACol >= FixedCols() && P.ARow >= FixedRows();
  const bool dropVisible = normalCell && St().FControlLook->DropDownAlwaysVisible() && HasComboBox(P.RealCol, P.ARow);
  const bool onlyDbl = St().FMouseActions->EditOnDblClickOnly();
  // When direct editing applies, the editor is closed and focus taken before the default handling.
  // For a double-click-only combo with its drop-down showing, editing is also marked inactive.
  if (normalCell && (P.Allow || (onlyDbl && dropVisible)) &&
      (St().FMouseActions->DirectEdit() || (St().FControlLook->DropDownAlwaysVisible() && dropVisible))) {
    if (onlyDbl && dropVisible) St().FEditActive = false;
    HideEditor();
    if (CanFocus()) SetFocus();
  }
  const TPoint base = BaseCell(P.ACol, P.ARow);
  // The press is on the current cell only when it lies in the cell and the selection is exactly
  // that base cell.
  const bool onCurrent = Inside(CellRect(P.ACol, P.ARow), P.X, P.Y) && Selection() == OneCell(base.X, base.Y);
  // Pressing another non-fixed cell without permission under range-select-and-edit turns editing
  // off. LeaveSelecting restores gsSelecting at the end.
  if (!onCurrent && St().FMouseActions->RangeSelectAndEdit() && !IsFixed(P.ACol, P.ARow) && !P.Allow) {
    P.LeaveSelecting = true;
    SetOptions(Options() - goEditing);
  }
  if (onCurrent && !P.Allow && !HasCellControl(P.RealCol, P.ARow)) SetOptions(Options() - goEditing);
  // An inner fixed cell is only reported, except in a last row shown as a fixed floating footer,
  // and the press ends.
  if (P.InnerFixed) {
    const bool floatingFooterRow = P.ARow == RowCount() - 1 && St().FFloatingFooter->Visible() &&
                                   St().FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow;
    if (!floatingFooterRow && OnClickCell) OnClickCell(this, P.ARow, P.ACol);
    return;
  }
  const Integer visRows = VisibleRowCount(), visCols = VisibleColCount();
  // The row and column just past the visible ones, or the left column of a scrolled view, are
  // where the default handling may scroll.
  const bool atEdge =
      P.ARow == TopRow() + visRows || P.ACol == LeftCol() + visCols || (P.ACol == LeftCol() && LeftCol() > FixedCols());
  KeepHorizScrollWhile(P.LeftCol0, [&] {
    if (!St().FSelHidden) {
      // AlwaysEdit is off during the default handling and restored even when it throws.
      const bool alwaysEdit = St().FNavigation->AlwaysEdit();
      St().FNavigation->SetAlwaysEdit(false);
      try {
        InheritedMessage(Message);
      } catch (...) {
        St().FNavigation->SetAlwaysEdit(alwaysEdit);
        throw;
      }
      St().FNavigation->SetAlwaysEdit(alwaysEdit);
    }
    if (GridState() == gsSelecting && atEdge && St().FMouseActions->NoAutoRangeScroll()) SetGridState(gsNormal);
    // If the default handling scrolled a partial row into view, the top row is put back and a
    // button-up ends the press.
    if (TopRow() != P.TopRow0 && St().FMouseActions->NoScrollOnPartialRow()) {
      SetTopRow(P.TopRow0);
      SendMessage(Handle(), WM_LBUTTONUP, 0, 0);
    }
  });
  // Within 4 pixels of a header cell's edge while column sizing is on, no click is reported. With
  // Left 100, X 97 to 103 counts.
  const bool onBorder = P.ARow < FixedRows() && Has(Options(), goColSizing) &&
                        (std::abs(P.X - P.CR.Left) < 4 || std::abs(P.X - P.CR.Right) < 4);
  if (!onBorder && OnClickCell) OnClickCell(this, P.ARow, P.ACol);
  if (OnCellValidate) {
    St().FEntered = false;
    CellEntered(Col(), Row());
  }
  // A merged non-fixed cell selects its base cell; OnCellChanging can veto, OnSelectCell can
  // refuse, and both run only when the base cell is not already current.
  if (IsMergedCell(P.ACol, P.ARow) && !IsFixed(P.ACol, P.ARow)) {
    bool allow2 = true;
    const bool current = Col() == base.X && Row() == base.Y;
    if (!current && OnCellChanging) OnCellChanging(this, Row(), Col(), base.Y, base.X, allow2);
    if (!allow2) return;
    bool canSelect = true;
    if (!current && OnSelectCell) OnSelectCell(this, base.X, base.Y, canSelect);
    // Under row selection, the base cell is not selected.
    if (!Has(Options(), goRowSelect) && canSelect) SelectOneCell(base.X, base.Y);
    if (onCurrent && P.Allow) ShowInplaceEdit();
  }
  // The 3-pixel margins at the edges keep border presses from opening the editor.
  if (P.X > P.CR.Left + 3 && P.X < P.CR.Right - 3 && normalCell && (P.Allow || (onlyDbl && dropVisible)) &&
      (St().FMouseActions->DirectEdit() || (St().FControlLook->DropDownAlwaysVisible() && dropVisible)) &&
      !HasCellControl(P.RealCol, P.ARow))
    PressDirectEdit(P, dropVisible);
  if (P.LeaveSelecting) SetGridState(gsSelecting);
}

void TVynStringGrid::PressDirectEdit(TPress& P, bool DropVisible) {
  // Editing is switched on for a double-click-only combo whose drop-down is showing; it is not
  // switched off again here.
  if (St().FMouseActions->EditOnDblClickOnly() && DropVisible && !Has(Options(), goEditing)) {
    SetOptions(Options() + goEditing);
    if (CanFocus()) SetFocus();
  }
  // The three events share one flag, so each later event sees an earlier veto, and any veto stops
  // the edit.
  bool allow3 = true;
  if (Row() != P.ARow && OnRowChanging) OnRowChanging(this, Row(), P.ARow, allow3);
  if (Col() != P.ACol && OnColChanging) OnColChanging(this, Col(), P.ACol, allow3);
  if ((Col() != P.ACol || Row() != P.ARow) && OnCellChanging)
    OnCellChanging(this, Row(), Col(), P.ARow, P.ACol, allow3);
  if (!allow3) return;
  const TPoint clicked = BaseCell(P.ClickCol, P.ClickRow);
  const bool clickIsBase = clicked.X == P.ClickCol && clicked.Y == P.ClickRow;
  // The clicked cell is used when it is its own base cell; otherwise the base cell is used.
  const Integer tc = clickIsBase ? P.ClickCol : P.ACol, tr = clickIsBase ? P.ClickRow : P.ARow;
  SelectOneCell(tc, tr);
  CellEntered(tc, tr);
  ShowEditor();
}

// Runs Body; under goRowSelect with KeepHorizScroll the view's left column
// is put back and the update lock released afterwards, whatever happens.
void TVynStringGrid::KeepHorizScrollWhile(Integer LeftCol0, const std::function<void()>& Body) {
  if (!Has(Options(), goRowSelect) || !St().FNavigation->KeepHorizScroll()) {
    Body();
    return;
  }
  // The update lock and the restored left column are released even when Body throws.
  BeginUpdate();
  try {
    Body();
  } catch (...) {
    SetLeftCol(LeftCol0);
    EndUpdate();
    throw;
  }
  SetLeftCol(LeftCol0);
  EndUpdate();
}

// ---- Radio groups ------------------------------------------------------------------------------

void TVynStringGrid::ClickRadioCell(Integer ACol, Integer ARow, Integer XOffset, Integer YOffset) {
  const TPoint b = BaseCell(ACol, ARow);
  TCellGraphic* g = GraphicOfType(b.X, b.Y, TCellType::ctRadio);
  if (!g) return;
  // The radio events and the current cell use the displayed column; the data uses the real one.
  const Integer dc = RealToDisplayCol(b.X);
  {
    // Measure as the cell is drawn.
    TGridDrawState state;
    Canvas()->Font()->Assign(Font());
    GetCellColor(b.X, b.Y, state, Canvas()->Brush(), Canvas()->Font());
  }
  if (!IsFixed(dc, b.Y)) {
    SetCol(dc);
    SetRow(b.Y);
  }
  // Styles above flat use a 16-pixel glyph; flat uses RadioSize.
  const Integer s = St().FControlLook->ControlStyle() > TGridControlStyle::csFlat ? 16 : St().FControlLook->RadioSize();
  auto* options = DynCast<TStrings>(g->CellBitmap());
  if (!options) return;
  Integer chosen = -1;
  // A true CellBoolean lays the options side by side, each text width plus s wide. With s 16 and
  // widths 30 and 40, option 0 covers 0 to 46 and option 1 covers 46 to 102. The tests are strict,
  // so a boundary point chooses none.
  if (g->CellBoolean()) {
    Integer x = 0;
    for (Integer i = 0; i < options->Count() && chosen < 0; ++i) {
      const Integer w = Canvas()->TextWidth(options->Strings(i)) + s;
      if (XOffset > x && XOffset < x + w) chosen = i;
      x += w;
    }
  } else {
    // Stacked options each take the larger of s and the text height.
    const Integer h = std::max(s, Canvas()->TextHeight(u"gh"));
    for (Integer i = 0; i < options->Count() && chosen < 0; ++i)
      if (YOffset > i * h && YOffset < (i + 1) * h) chosen = i;
  }
  // A press between options changes nothing.
  if (chosen < 0) return;
  // The cell's data is the real column's. A group whose index is -1 keeps
  // its choice as the cell text, so it keeps that index: recording the
  // index there too would stop later clicks from writing the text.
  const bool byText = g->CellIndex() == -1;
  if (byText) SetCell(b.X, b.Y, options->Strings(chosen));
  else g->SetCellIndex(chosen);
  SetCell(b.X, b.Y, TBaseGrid::GetCell(b.X, b.Y));
  if (!byText) SetRadioIdx(b.X, b.Y, chosen);
  // The event receives the displayed column.
  if (OnRadioClick) OnRadioClick(this, dc, b.Y, chosen);
}
