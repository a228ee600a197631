// TVynStringGrid: the key-down handler and its steps, the key release,
// typing over a range selection, and the footer panel's canvas.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/ui/Windows.h"

// What the handler fixes at entry; the steps read the grid afresh for the
// rest, since events fired on the way may change rows, selection or focus.
struct TKeyDownEntry {
  // Values taken before any step runs. LeftCol0 restores the horizontal scroll. Row0 anchors a
  // Shift+Home/End selection. Col0 is the column whose editability Enter and F2 test. RealCol0 is
  // the data column that KeyCellControl looks at.
  Integer LeftCol0 = 0, Row0 = 0, Col0 = 0, RealCol0 = 0;
  // WasDown drives the auto-append at the last row. KeepHoriz is set only for PageUp, PageDown, Up
  // and Down in row-select mode with KeepHorizScroll on, so these keys leave LeftCol where it was.
  bool WasDown = false, Ctrl = false, Shift = false, Alt = false, KeepHoriz = false;
  TShiftState ShiftState;
};

// An update lock taken by the handler, released once: by the step that
// owns it, or when the handler is left by any other way (an exception
// included).
class TKeyLock {
 public:
  explicit TKeyLock(TVynStringGrid* Grid) : FGrid(Grid) {}
  TKeyLock(const TKeyLock&) = delete;
  TKeyLock& operator=(const TKeyLock&) = delete;
  // A destructor may run while an exception unwinds, and a second exception escaping here would
  // terminate the program, so EndUpdate's own exception is swallowed.
  ~TKeyLock() {
    if (!FHeld) return;
    try {
      FGrid->EndUpdate();
    } catch (...) {
    }
  }
  void Take() {
    FGrid->BeginUpdate();
    FHeld = true;
  }
  // The flag is cleared before EndUpdate, so if EndUpdate raises, the destructor does not end the
  // update a second time.
  void Release() {
    if (!FHeld) return;
    FHeld = false;
    FGrid->EndUpdate();
  }
  bool Held() const { return FHeld; }

 private:
  TVynStringGrid* FGrid;
  bool FHeld = false;
};

namespace {

// GetKeyState sets the high bit of its SHORT result while the key is down, so a negative value
// means pressed as of the message being handled.
bool KeyDownNow(Integer VirtualKey) { return GetKeyState(VirtualKey) < 0; }

bool IsEnterOrF2(Word Key) { return Key == VK_RETURN || Key == VK_F2; }

// The navigation codes VK_PRIOR .. VK_DOWN.
bool IsNavigationKey(Word Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }

// Keys after which the search footer's view is not put back: the
// modifiers and navigation.
bool KeepsSearchView(Word Key) { return Key == VK_SHIFT || Key == VK_MENU || IsNavigationKey(Key); }

// These are the keys that, on the last row with the search footer shown, take
// KeyStandardProcessing's update lock and afterwards scroll the current cell clear of the search
// panel.
bool MovesTowardLastRow(Word Key) {
  return Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN;
}

// MouseActions.RangeSelectAndEdit switched for a while, put back on every
// path.
class TRangeEditOverride {
 public:
  // The current value is saved before the new one is set, and the destructor writes it back, also
  // when an exception leaves the scope.
  TRangeEditOverride(TMouseActions* Actions, bool Value) : FActions(Actions), FSaved(Actions->RangeSelectAndEdit()) {
    FActions->SetRangeSelectAndEdit(Value);
  }
  TRangeEditOverride(const TRangeEditOverride&) = delete;
  TRangeEditOverride& operator=(const TRangeEditOverride&) = delete;
  ~TRangeEditOverride() { FActions->SetRangeSelectAndEdit(FSaved); }

 private:
  TMouseActions* FActions;
  bool FSaved;
};

// The clipboard shortcuts in the order they are tested.
enum class TClipboardOp { Cut, Paste, Copy };
struct TClipboardKey {
  Word Key;
  bool Ctrl;  // else Shift
  TClipboardOp Op;
};
// The first matching entry wins, and a Ctrl entry does not look at Shift. So Ctrl+Shift+Insert
// matches the Ctrl+Insert row first and copies, while Shift+Insert alone pastes and Shift+Delete
// cuts.
constexpr TClipboardKey kClipboardKeys[] = {
    {'X', true, TClipboardOp::Cut},  {'V', true, TClipboardOp::Paste},        {VK_INSERT, true, TClipboardOp::Copy},
    {'C', true, TClipboardOp::Copy}, {VK_INSERT, false, TClipboardOp::Paste}, {VK_DELETE, false, TClipboardOp::Cut},
};

}  // namespace

// ---- The key-down handler ---------------------------------------------------------------------

void TVynStringGrid::HandleKeyDownMessage(TWMKey& Message) {
  TKeyDownEntry K;
  K.LeftCol0 = LeftCol();
  // This is the baseline for SelectionMovedByKey; it is moved forward at the range-invalidation
  // step below.
  St().FMoveSelection = Selection();
  K.Row0 = Row();
  K.Col0 = Col();
  K.RealCol0 = DisplayToRealCol(K.Col0);
  const Word key0 = Message.CharCode();
  K.WasDown = key0 == VK_DOWN;
  K.Ctrl = KeyDownNow(VK_CONTROL);
  K.Shift = KeyDownNow(VK_SHIFT);
  K.Alt = KeyDownNow(VK_MENU);
  if (K.Ctrl) K.ShiftState.Include(ssCtrl);
  if (K.Shift) K.ShiftState.Include(ssShift);
  if (K.Alt) K.ShiftState.Include(ssAlt);
  // KeepHoriz is decided from the key as it arrived, before any step can zero the char code.
  K.KeepHoriz = (key0 == VK_PRIOR || key0 == VK_NEXT || key0 == VK_UP || key0 == VK_DOWN) &&
                Options().Contains(goRowSelect) && St().FNavigation->KeepHorizScroll();

  // Scroll-only navigation ends the handler before a lock is taken, so it never sees the KeepHoriz
  // update lock.
  if (KeyScrollOnly(Message, K)) return;
  // The lock is declared before every later early return, so its destructor ends the update on
  // each of them.
  TKeyLock keepHoriz(this);
  if (K.KeepHoriz) keepHoriz.Take();
  if (KeyEnterOrF2(Message, K)) return;
  KeyCellControl(Message.CharCode(), K);
  if (KeyHomeEnd(Message, K)) return;
  // On a merged node cell, Right expands the node and Left collapses it, and handling continues.
  if (IsNode(Row()) && IsMergedCell(DisplayToRealCol(Col()), Row())) {
    if (Message.CharCode() == VK_RIGHT) ExpandNode(RealRowIndex(Row()));
    if (Message.CharCode() == VK_LEFT) ContractNode(RealRowIndex(Row()));
  }
  if (KeyRowSelectScroll(Message, K)) return;
  if (Message.CharCode() == VK_TAB && Options().Contains(goTabs)) {
    AdvanceOnTab(KeyDownNow(VK_SHIFT));
    SelectionMovedByKey();
    return;
  }
  KeySkipFixedCells(Message, K);
  // The row is appended before the standard processing runs, so Down can then move into it.
  if (K.WasDown && IsLastNormalRow() && St().FNavigation->AppendOnArrowDown()) AutoAppendRow();
  // The new range is repainted, and the baseline moves to it, so the final notice reports only a
  // move made by the later steps.
  if (SelectionRectangle() && !(Selection() == St().FMoveSelection)) {
    const TGridRect s = Selection();
    InvalidateCellRange(s.Left, s.Top, s.Right, s.Bottom);
    St().FMoveSelection = s;
  }
  if (KeyStandardProcessing(Message, K, keepHoriz)) return;
  // The standard processing may have scrolled sideways. LeftCol is put back while updates are
  // still locked, so only one repaint follows.
  if (K.KeepHoriz) {
    SetLeftCol(K.LeftCol0);
    keepHoriz.Release();
  }
  // With persistent disjunct row selection, the row flags are kept per real row, so the display
  // row is mapped first.
  const Integer rowSel = St().FMouseActions->DisjunctRowSelect() && St().FMouseActions->RowSelectPersistent()
                             ? DisplayToRealRow(Row())
                             : Row();
  const Word key = Message.CharCode();
  // KeyInsertRow returns true only when the insert was refused; after inserting, the later steps
  // still run.
  if (KeyClipboard(key, K) || KeyInsertRow(key, K)) return;
  if (key == 'A' && K.Ctrl) {
    KeySelectAll();
    return;
  }
  KeyDisjunctSelect(key, K, rowSel);
  if (KeyDeleteRow(key)) return;
  if (IsEnterOrF2(key)) {
    CellEntered(Col(), Row());
    if (HasMarkupControl(GetCell(DisplayToRealCol(Col()), Row()))) FocusNextCellControl(Col(), Row(), String());
  }
  SelectionMovedByKey();
}

void TVynStringGrid::HandleKeyUpMessage(TWMKey& Message) { InheritedMessage(Message); }

// ---- Reporting and the selection notice -------------------------------------------------------

void TVynStringGrid::ReportKey(Word Key, const TKeyDownEntry& K) {
  // The handler gets a copy, so a key it changes or clears does not affect the rest of the
  // processing; the modifiers are the ones recorded at entry.
  if (!OnKeyDown) return;
  // A copy: what the handler does to it is not looked at.
  Word copy = Key;
  OnKeyDown(this, copy, K.ShiftState);
}

// SelectionChanged when the key moved the selection; the answer says
// whether it did.
bool TVynStringGrid::SelectionMovedByKey() {
  const TGridRect s = Selection();
  if (s == St().FMoveSelection) return false;
  SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
  return true;
}

// ---- Scroll-only navigation -------------------------------------------------------------------

bool TVynStringGrid::KeyScrollOnly(TWMKey& Message, const TKeyDownEntry&) {
  // Only TopRow moves here, never the current cell, and Result 1 keeps the standard processing
  // from running. Example: with TopRow 30, 10 visible rows and 1 fixed row, PageUp gives 20; from
  // TopRow 8, 1+10 is not below 8, so PageUp goes to row 1.
  const Word key = Message.CharCode();
  const bool scrollKey =
      key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN;
  if (!St().FNavigation->MoveScrollOnly() || !scrollKey) return false;
  const Integer T = TopRow(), V = VisibleRowCount();
  switch (key) {
    case VK_PRIOR: SetTopRow(V + FixedRows() < T ? T - V : FixedRows()); break;
    case VK_NEXT:
      if (T + V < RowCount()) SetTopRow(T + V);
      break;
    // With RowCount 100 and 10 visible rows, End makes row 90 the top one.
    case VK_END: SetTopRow(RowCount() - V); break;
    case VK_HOME: SetTopRow(FixedRows()); break;
    case VK_UP:
      if (T > FixedRows()) SetTopRow(T - 1);
      break;
    case VK_DOWN:
      if (T + V < RowCount()) SetTopRow(T + 1);
      break;
    default: break;
  }
  Message.Result = 1;
  return true;
}

// ---- Enter and F2 before the standard processing, Ctrl+F -------------------------------------

bool TVynStringGrid::KeyEnterOrF2(TWMKey& Message, const TKeyDownEntry& K) {
  const Word key = Message.CharCode();
  // Zeroing the char code leaves nothing for the later steps to act on; Report decides whether
  // OnKeyDown hears of the key.
  const auto swallow = [&](bool Report) {
    if (Report) ReportKey(key, K);
    Message.SetCharCode(0);
    Message.Result = 1;
    return true;
  };
  // RangeSelectAndEdit is forced on only for this block. Editing is switched on and the editor
  // shown when the cell is editable, and the next test then sees goEditing already set.
  if (IsEnterOrF2(key) && St().FMouseActions->EditOnDblClickOnly()) {
    TRangeEditOverride rangeEdit(St().FMouseActions, true);
    if (IsEditable(K.Col0, Row())) {
      SetOptions(Options() + goEditing);
      ShowInplaceEdit();
    }
  }
  if (IsEnterOrF2(key) && St().FMouseActions->RangeSelectAndEdit() && !Options().Contains(goEditing)) {
    if (!IsEditable(K.Col0, Row())) return swallow(true);
    SetOptions(Options() + goEditing);
    ShowInplaceEdit();
  }
  // Ctrl+F only moves focus to the search field. It is not Enter or F2, so the function returns
  // false just after and the key goes on.
  if (key == 'F' && K.Ctrl && St().FSearchFooter->Visible() && St().FSearchPanel && St().FSearchPanel->EditControl &&
      St().FSearchPanel->EditControl->CanFocus())
    St().FSearchPanel->EditControl->SetFocus();
  if (!IsEnterOrF2(key)) return false;
  if (Options().Contains(goEditing) && !IsEditable(K.Col0, Row())) return swallow(true);
  // Keys of a cell holding form controls belong to those controls.
  const String cell = GetCell(DisplayToRealCol(Col()), Row());
  // The key is marked handled but its char code is kept.
  if (CellTextKind(cell, EnableHTML()) == ctkMarkup && HasMarkupControl(cell)) {
    Message.Result = 1;
    return true;
  }
  // F2, and Enter on an editable cell, return here and go on to the later steps; only Enter on a
  // read-only cell is dealt with below.
  if (key != VK_RETURN || IsEditable(K.Col0, Row())) return false;
  TCustomForm* form = GetParentCustomForm(this);
  // With KeyPreview on the parent form, the inherited processing gets the Enter key; otherwise it
  // is swallowed.
  if (!form || !form->KeyPreview()) return swallow(true);
  InheritedMessage(Message);
  return true;
}

// ---- Space and Enter on cell controls ---------------------------------------------------------

void TVynStringGrid::KeyCellControl(Word Key, const TKeyDownEntry& K) {
  if ((Key != VK_RETURN && Key != VK_SPACE) || !HasCellControl(K.RealCol0, Row())) return;
  const Integer c = K.RealCol0, r = Row();
  bool allow = Options().Contains(goEditing) || St().FMouseActions->RangeSelectAndEdit();
  // CanClickCell may clear allow; every control action below depends on its answer.
  CanClickCell(c, r, allow);
  const bool space = Key == VK_SPACE;
  // CheckAlwaysActive lets Space toggle a check box even when the grid is not editing.
  if (space && (allow || St().FControlLook->CheckAlwaysActive()) && HasCheckBox(c, r)) {
    ToggleCheckBoxCell(c, r, true);
    if (St().FShowModified->Enabled()) {
      SetRowModified(r, true);
      RepaintCell(0, r);
    }
    bool state = false;
    // The state is read after the toggle, so OnCheckBoxClick gets the new value.
    GetCheckBoxState(c, RealRowIndex(r), state);
    if (OnCheckBoxClick) OnCheckBoxClick(this, c, r, state);
  }
  if (space && (allow || St().FControlLook->RadioAlwaysActive()) && IsRadio(c, r)) {
    AdvanceRadioCell(c, r, true);
    Integer idx = -1;
    GetRadioIdx(c, r, idx);
    if (OnRadioClick) OnRadioClick(this, c, r, idx);
  }
  if (space && (allow || St().FControlLook->RadioAlwaysActive()) && HasRadioButton(c, r)) {
    SetRadioButtonColumnIndex(c, r);
    if (OnRadioButtonClick) OnRadioButtonClick(this, c, r);
  }
  // Unlike the other controls, a button answers Enter as well as Space.
  if (allow && HasButton(c, r) && OnButtonClick) OnButtonClick(this, c, r);
  RepaintCell(Col(), Row());
}

// ---- Home and End -----------------------------------------------------------------------------

bool TVynStringGrid::KeyHomeEnd(TWMKey& Message, const TKeyDownEntry& K) {
  const Word key = Message.CharCode();
  if (key != VK_HOME && key != VK_END) return false;
  // heFirstLastRow moves to the first or last row. In row-select mode without it, Home and End
  // move to the first or last column.
  const bool byRow = St().FNavigation->HomeEndKey() == THomeEndAction::heFirstLastRow;
  const bool rowSelect = Options().Contains(goRowSelect);
  if (!byRow && !rowSelect) return false;
  if (FixedRowAlways() && RowCount() == 1) {
    InheritedMessage(Message);
    return true;
  }
  if (!byRow) {
    if (key == VK_HOME) {
      SetCol(GetFirstCol());
      MoveToBaseCell();
      SetLeftCol(GetFirstCol());
    } else {
      SetCol(ColCount() - 1);
      MoveToBaseCell();
      // The left column is set so that the last column ends the view.
      SetLeftCol(ColCount() - VisibleColCount());
    }
    ReportKey(key, K);
    Message.Result = 0;
    return true;
  }
  Integer target = FixedRows();
  if (key == VK_END) {
    const bool floating = St().FFloatingFooter->Visible();
    // Example with RowCount 50: a floating footer gives target 48; without one and with 2 fixed
    // footers, it gives 47.
    target = floating && RowCount() > 2 ? RowCount() - 2 : RowCount() - 1 - St().FFixedFooters;
    SetRow(target);
    // Fixed footers stay on screen because the view is scrolled to the bottom.
    if (St().FFixedFooters > 0 && !floating) SetTopRow(RowCount() - VisibleRowCount());
  } else {
    SetRow(target);
  }
  MoveToBaseCell();
  KeyHomeEndSelection(K, target);
  if (key == VK_END && St().FFloatingFooter->Visible()) SetTopRow(RowCount() - VisibleRowCount());
  ReportKey(key, K);
  Message.Result = 0;
  if (rowSelect && St().FNavigation->KeepHorizScroll()) {
    StartUpdate();
    SetLeftCol(K.LeftCol0);
    ResetUpdate();
  }
  return true;
}

// Shift extends the selection from the row the key started on; the
// disjunct row flags follow the selection.
void TVynStringGrid::KeyHomeEndSelection(const TKeyDownEntry& K, Integer NewRow) {
  // Example: starting on row 10, Shift+End to row 47 selects every column of rows 10 to 47.
  // Without Shift, the disjunct flags are cleared and then rebuilt from the selection.
  const bool disjunct = St().FMouseActions->DisjunctRowSelect();
  if (disjunct && !K.Shift) ClearRowSelect();
  if (K.Shift) SetSelection({0, K.Row0, ColCount() - 1, NewRow});
  if (disjunct) SelectionToRowSelect(false);
}

// ---- Left and Right in row-select mode --------------------------------------------------------

bool TVynStringGrid::KeyRowSelectScroll(TWMKey& Message, const TKeyDownEntry& K) {
  // This applies only when the columns do not all fit in view, and never on node rows.
  const Word key = Message.CharCode();
  if ((key != VK_LEFT && key != VK_RIGHT) || !Options().Contains(goRowSelect) || IsNode(Row()) ||
      ColCount() <= VisibleColCount())
    return false;
  // With LeftRightRowSelect off, the plain arrows scroll by one column and the key is consumed.
  // With it on, only Ctrl+arrow scrolls, and the handler continues.
  const bool plainKeys = !St().FNavigation->LeftRightRowSelect();
  if (!plainKeys && !K.Ctrl) return false;
  if (key == VK_LEFT && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
  if (key == VK_RIGHT && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
  if (!plainKeys) return false;
  ReportKey(key, K);
  Message.Result = 0;
  return true;
}

// ---- Skipping fixed cells ---------------------------------------------------------------------

void TVynStringGrid::KeySkipFixedCells(TWMKey& Message, const TKeyDownEntry& K) {
  // In right-to-left layout, Left is the key that moves toward higher column indexes.
  if (!St().FNavigation->SkipFixedCells()) return;
  const Word key = Message.CharCode();
  const bool rtl = UseRightToLeftAlignment();
  const Word higher = rtl ? VK_LEFT : VK_RIGHT, lower = rtl ? VK_RIGHT : VK_LEFT;
  const Integer c = Col(), r = Row();
  const Integer colEnd = ColCount() - St().FFixedRightCols, rowEnd = RowCount() - St().FFixedFooters;
  bool handled = false;
  // Example: on column 2, with columns 3 and 4 fixed and colEnd 10, Right lands on column 5. If
  // fixed cells run all the way to colEnd, the cell stays put, but the key is still consumed.
  if (key == higher && c < colEnd && c + 1 < ColCount() && IsFixed(c + 1, r)) {
    Integer n = c + 1;
    while (n < colEnd && IsFixed(n, r)) ++n;
    if (n < colEnd) SetCol(n);
    handled = true;
  } else if (key == lower && c > FixedCols() && IsFixed(c - 1, r)) {
    Integer n = c - 1;
    while (n >= FixedCols() && IsFixed(n, r)) --n;
    if (n >= FixedCols()) SetCol(n);
    handled = true;
  } else if (key == VK_UP && r > FixedRows() && IsFixed(c, r - 1)) {
    Integer n = r - 1;
    while (n >= FixedRows() && IsFixed(c, n)) --n;
    if (n >= FixedRows()) SetRow(n);
    handled = true;
  } else if (key == VK_DOWN && r < rowEnd && r + 1 < RowCount() && IsFixed(c, r + 1)) {
    Integer n = r + 1;
    while (n < rowEnd && IsFixed(c, n)) ++n;
    if (n < rowEnd) SetRow(n);
    handled = true;
  }
  if (!handled) return;
  ReportKey(key, K);
  // Zeroing the char code keeps the standard processing from stepping onto the fixed cell.
  Message.SetCharCode(0);
}

// ---- The search footer's last row and the standard processing --------------------------------

bool TVynStringGrid::KeyStandardProcessing(TWMKey& Message, const TKeyDownEntry& K, TKeyLock& KeepHoriz) {
  const Word key = Message.CharCode();
  const Integer T0 = TopRow();
  const bool footer = St().FSearchFooter->Visible();
  TKeyLock own(this);
  // This applies only when the search footer is shown and the view already reaches the bottom
  // rows.
  if (footer && TopRow() >= RowCount() - VisibleRowCount()) {
    const bool lastRow = Row() >= RowCount() - 1;
    // On the last row, Down, Right on the last column, and Left on the first non-fixed column
    // never reach the standard processing.
    const bool stop = lastRow && ((key == VK_DOWN) || (key == VK_RIGHT && Col() == ColCount() - 1) ||
                                  (key == VK_LEFT && Col() == FixedCols()));
    if (stop) {
      if (key == VK_DOWN) {
        ScrollLastRowAboveSearchPanel();
        if (K.KeepHoriz) {
          SetLeftCol(K.LeftCol0);
          KeepHoriz.Release();
        }
      }
      Message.Result = 1;
      ReportKey(key, K);
      return true;
    }
    // The lock keeps the inherited move and the TopRow restore below to a single repaint.
    if ((lastRow && MovesTowardLastRow(key)) || !KeepsSearchView(key)) own.Take();
  }
  InheritedMessage(Message);
  if (footer) {
    // A key that is neither navigation nor a modifier must not leave the view scrolled to the
    // bottom, so the top row from before is restored.
    if (TopRow() >= RowCount() - VisibleRowCount() && !KeepsSearchView(key)) SetTopRow(T0);
    own.Release();
  }
  if (MovesTowardLastRow(key) && St().FSearchFooter->Visible() && Row() == RowCount() - 1 && St().FSearchPanel) {
    // Example: a client height of 400 and a panel 30 high give a limit of 372. The loop scrolls
    // until the cell's bottom is at or above that, or until SetTopRow no longer moves the view.
    const Integer limit = ClientHeight() - St().FSearchPanel->Height() + 2;
    // Stops when the view cannot go further down.
    for (Integer top = TopRow(); CellRect(Col(), Row()).Bottom > limit; top = TopRow()) {
      SetTopRow(top + 1);
      if (TopRow() == top) break;
    }
  }
  return false;
}

// ---- Clipboard shortcuts ----------------------------------------------------------------------

bool TVynStringGrid::KeyClipboard(Word Key, const TKeyDownEntry& K) {
  if (!St().FNavigation->AllowClipboardShortCuts()) return false;
  for (const TClipboardKey& s : kClipboardKeys) {
    if (s.Key != Key || !(s.Ctrl ? K.Ctrl : K.Shift)) continue;
    bool allow = true;
    // The services are looked up only after a shortcut matched.
    const TGridServices& services = RequiredGridServices(u"the clipboard keys");
    switch (s.Op) {
      case TClipboardOp::Cut:
        if (OnClipboardCut) OnClipboardCut(this, allow);
        if (allow && services.CutSelectionToClipboard) services.CutSelectionToClipboard(this);
        break;
      case TClipboardOp::Paste:
        if (OnClipboardPaste) OnClipboardPaste(this, allow);
        if (allow && services.PasteSelectionFromClipboard) services.PasteSelectionFromClipboard(this);
        break;
      case TClipboardOp::Copy:
        if (OnClipboardCopy) OnClipboardCopy(this, allow);
        if (allow && services.CopySelectionToClipboard) services.CopySelectionToClipboard(this);
        break;
    }
    // A matched shortcut returns true whether or not a handler refused it.
    return true;
  }
  return false;
}

// ---- Insert, Ctrl+A, disjunct selection, Delete -----------------------------------------------

bool TVynStringGrid::KeyInsertRow(Word Key, const TKeyDownEntry& K) {
  // Only a plain Insert inserts a row; Ctrl, Shift or Alt leave the key to the clipboard test or
  // to nothing.
  if (Key != VK_INSERT || !St().FNavigation->AllowInsertRow() || K.Ctrl || K.Shift || KeyDownNow(VK_MENU)) return false;
  bool allow = true;
  CanInsertRow(Row(), allow);
  if (!allow) return true;
  if (St().FNavigation->InsertPosition() == TInsertPosition::pInsertAfter) {
    // When only fixed rows exist, the row is inserted at the current index and row 1 is made
    // current.
    if (FixedRowAlways() && FixedRows() == RowCount()) {
      AutoInsertRow(RealRowIndex(Row()));
      SetRow(1);
    } else {
      AutoInsertRow(RealRowIndex(Row() + 1));
      // The new row becomes current only when that index exists.
      if (Row() + 1 < RowCount()) SetRow(Row() + 1);
    }
  } else {
    AutoInsertRow(RealRowIndex(Row()));
  }
  CalcFooter(-1);
  return false;
}

// Example: with RowCount 20, 1 fixed row and 1 fixed footer, rows 1 to 18 are selected, up to the
// last column before the fixed right columns.
void TVynStringGrid::KeySelectAll() {
  if (!Options().Contains(goRowSelect) && !Options().Contains(goRangeSelect)) return;
  const Integer lastRow = RowCount() - St().FFixedFooters - 1;
  TGridRect R{GetFirstCol(), FixedRows(), ColCount() - St().FFixedRightCols - 1, lastRow};
  if (St().FMouseActions->DisjunctRowSelect())
    for (Integer r = FixedRows(); r <= lastRow; ++r) SetRowSelect(r, true);
  SelectionChangingByKey(R);
  SetSelection(R);
  FocusCell(R.Right, R.Bottom);
  // A plain click on the last cell, so that the mouse handling's state
  // agrees with the new selection.
  const TRect rc = CellRect(R.Right, R.Bottom);
  MouseDown(TMouseButton::mbLeft, {}, rc.Left + 2, rc.Top + 2);
  MouseUp(TMouseButton::mbLeft, {}, rc.Left + 2, rc.Top + 2);
  // Focus and selection are set again after the simulated click, so the result is R whatever the
  // click changed.
  FocusCell(R.Right, R.Bottom);
  SetSelection(R);
}

// Navigation without modifiers clears the flags. Shift takes them from the selection, and Ctrl
// adds the current row or column. Space flips the flag of the current row or column.
void TVynStringGrid::KeyDisjunctSelect(Word Key, const TKeyDownEntry& K, Integer RowSel) {
  const bool rows = St().FMouseActions->DisjunctRowSelect(), cols = St().FMouseActions->DisjunctColSelect();
  if (IsNavigationKey(Key)) {
    if (rows) {
      if (!K.Shift && !K.Ctrl) ClearRowSelect();
      if (K.Shift) SelectionToRowSelect(true);
      else SetRowSelect(RowSel, true);
    }
    if (cols) {
      if (!K.Shift && !K.Ctrl) ClearColSelect();
      if (K.Shift) SelectionToColSelect(true);
      else SetColSelect(Col(), true);
    }
  }
  if (Key == VK_SPACE) {
    if (rows) SetRowSelect(RowSel, !GetRowSelect(RowSel));
    if (cols) SetColSelect(Col(), !GetColSelect(Col()));
  }
}

bool TVynStringGrid::KeyDeleteRow(Word Key) {
  // At least one row must exist outside the fixed rows and fixed footers, and Alt blocks the
  // delete.
  if (Key != VK_DELETE || !St().FNavigation->AllowDeleteRow() || KeyDownNow(VK_MENU) ||
      RowCount() - St().FFixedFooters - FixedRows() < 1)
    return false;
  bool allow = true;
  if (OnCanDeleteRow) OnCanDeleteRow(this, Row(), allow);
  if (!allow) return true;
  AutoDeleteRow(Row());
  // With a floating footer, the current row is moved off the last row after the delete.
  if (St().FFloatingFooter->Visible() && Row() == RowCount() - 1) SetRow(RowCount() - 2);
  CellEntered(Col(), Row());
  CalcFooter(-1);
  return false;
}

// ---- Typing over a range selection ------------------------------------------------------------

bool TVynStringGrid::RangeSelectTyping(TWMKey& Message, Char Ch) {
  const Integer realCol = DisplayToRealCol(Col());
  // Tab (9), Escape (27) and Ctrl combinations never start an edit here.
  if (!St().FMouseActions->RangeSelectAndEdit() || HasCellControl(realCol, Row()) || !IsEditable(Col(), Row()) ||
      Ch == 9 || Ch == 27 || KeyDownNow(VK_CONTROL))
    return false;
  if (OnKeyPress) OnKeyPress(this, Ch);
  // When OnKeyPress leaves Ch at zero, the key is consumed and no edit starts.
  if (Ch == 0) return true;
  // FStartEditChar is set before editing is switched on.
  St().FStartEditChar = Ch;
  SetOptions(Options() + goEditing);
  const bool inView = LeftCol() <= Col() && Col() <= LeftCol() + VisibleColCount() && TopRow() <= Row() &&
                      Row() <= TopRow() + VisibleRowCount();
  if (!inView) ScrollInView(Col(), Row());
  // The press opens the cell as a click would; the character then lands
  // in its editor.
  const TRect rc = CellRect(Col(), Row());
  MouseDown(TMouseButton::mbLeft, {}, rc.Left + 2, rc.Top + 2);
  OpenEditorWithChar(Ch, Message.LParam);
  return true;
}

// ---- The footer panel's canvas ----------------------------------------------------------------

TCanvas* TVynStringGrid::FooterCanvas() const { return St().FFooterPanel ? St().FFooterPanel->Canvas() : nullptr; }
