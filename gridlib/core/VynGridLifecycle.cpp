// TVynStringGrid: the editing lifecycle. Validation of the entered cell
// (plain and wide), the end of an edit after a key, the editing-done report
// and its posted message, the click and key-release rules that touch
// editing, and the invalid-entry balloon.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"

namespace {

// Puts a navigation flag back when a scope ends, also when an event
// handler raises, so that one failing validation never leaves Enter
// without its advance or the grid without AlwaysEdit.
class TFlagRestore {
 public:
  TFlagRestore(TNavigation* Nav, bool (TNavigation::*Get)() const, void (TNavigation::*Set)(bool))
      : FNav(Nav), FSet(Set), FSaved((Nav->*Get)()) {
    (FNav->*FSet)(false);
  }
  ~TFlagRestore() { (FNav->*FSet)(FSaved); }
  TFlagRestore(const TFlagRestore&) = delete;
  TFlagRestore& operator=(const TFlagRestore&) = delete;

 private:
  TNavigation* FNav;
  void (TNavigation::*FSet)(bool);
  bool FSaved;
};

}  // namespace

// Runs one validation of the entered cell: nothing (valid) while no edit
// is open or another validation runs; otherwise Body(Valid) with the guard
// set, and on every path, an exception from a handler included, the
// current cell entered afresh and the guard dropped.
template <class F>
bool TVynStringGrid::RunValidation(F Body) {
  if (!St().FEditing || St().FValidating) return true;
  St().FEditing = false;
  St().FValidating = true;
  auto finish = [this] {
    CellEntered(Col(), Row());
    St().FValidating = false;
  };
  bool valid = true;
  try {
    Body(valid);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return valid;
}

// ---- Validation -------------------------------------------------------------------------------

bool TVynStringGrid::ValidateCell(const String& NewValue) {
  return RunValidation([&](bool& valid) {
    const Integer ACol = DisplayToRealCol(St().FOldCol), ARow = St().FOldRow;
    St().FNewCellText = NewValue;
    if (NewValue == St().FOldCellText && !AlwaysValidate()) return;
    const bool changed = NewValue != St().FOldCellText;
    String value = NewValue;
    {
      TFlagRestore advance(St().FNavigation, &TNavigation::AdvanceOnEnter, &TNavigation::SetAdvanceOnEnter);
      if (St().FCellChecker && St().FCellChecker->AutoCorrect()) value = St().FCellChecker->Correct(ACol, ARow, value);
      if (OnCellValidate) OnCellValidate(this, ACol, ARow, value, valid);
      if (value != St().FOldCellText) {
        St().FGridModified = true;
        if (FixedCols() > 0) {
          SetRowModified(Row(), true);
          if (St().FShowModified->Enabled()) RepaintCell(0, Row());
        }
      }
      if (valid) CellValidated(ACol, ARow);
      if (St().FCellChecker && St().FCellChecker->AutoMarkError())
        value = St().FCellChecker->MarkError(ACol, ARow, value);
      if (valid && UndoRedo()) UndoRedo()->RegisterChange(ACol, ARow, St().FOldCellText, value);
      if (valid && changed) CellsChanged(TGridRect{ACol, ARow, ACol, ARow});
    }
    St().FNewCellText = value;
    if (valid) {
      SetCell(ACol, ARow, value);
      const TPoint base = BaseCell(ACol, ARow);
      if (base.X != ACol || base.Y != ARow) SetCell(base.X, base.Y, value);
    } else {
      St().FLastValidation = false;
      const bool reopened =
          ReopenAfterRefusal(ACol, ARow, value == NewValue ? St().FOldCellText : value, value == NewValue);
      St().FModified = St().FOldModifiedValue;
      if (reopened) ShowInvalidEntryBalloon();
    }
    St().FOldCellText = GetCellsDirect(ACol, ARow);
  });
}

bool TVynStringGrid::ReopenAfterRefusal(Integer ACol, Integer ARow, const String& Restore, bool Unchanged) {
  if (Unchanged && St().EditMode) St().FValidating = false;
  HideEditor();
  SetCell(ACol, ARow, Restore);
  if (!CanReopenEditor()) return false;
  MoveColRow(St().FOldCol, ARow, true, true);
  St().FValidating = false;
  St().FEditing = true;
  ShowInplaceEdit();
  if (Unchanged && St().FOldCol != Col()) InvalidateEditor();
  return true;
}

bool TVynStringGrid::CanReopenEditor() {
  // A grid whose form is closing or going away cannot take the editor back
  // (focusing it would raise): the refused value is dropped, the stored one
  // stays, and the edit ends.
  const TCustomForm* form = GetParentForm(this);
  if (!Destroying() && form && form->Visible() && form->Enabled() && CanFocus()) return true;
  St().FValidating = false;
  St().FEditing = false;
  return false;
}

bool TVynStringGrid::ValidateCellWide(const WideString& NewValue) {
  return RunValidation([&](bool& valid) {
    const Integer ACol = DisplayToRealCol(St().FOldCol), ARow = St().FOldRow;
    const bool changed = St().FOldCellTextWide != NewValue;
    if (!changed && !AlwaysValidate()) return;
    CellValidated(ACol, ARow);
    WideString value = NewValue;
    if (OnCellValidateWide) OnCellValidateWide(this, ACol, ARow, value, valid);
    if (valid) {
      SetWideCell(ACol, ARow, value);
    } else {
      const bool unchanged = value == NewValue;
      HideEditor();
      // Unchanged, the cell gets back its stored text as it was (the
      // recorded wide text is the decoded one).
      if (unchanged) SetCell(ACol, ARow, St().FOldCellText);
      else SetWideCell(ACol, ARow, value);
      if (CanReopenEditor()) {
        MoveColRow(St().FOldCol, St().FOldRow, true, true);
        St().FEditing = true;
        St().FValidating = false;
        ShowInplaceEdit();
        if (unchanged && St().FOldCol != Col()) InvalidateEditor();
      }
      St().FModified = St().FOldModifiedValue;
    }
    if (changed) {
      St().FGridModified = true;
      if (St().FShowModified->Enabled() && FixedCols() > 0) {
        SetRowModified(St().FOldRow, true);
        RepaintCell(0, St().FOldRow);
      }
      if (valid) CellsChanged(TGridRect{ACol, ARow, ACol, ARow});
    }
    St().FOldCellTextWide = GetWideCell(ACol, ARow);
  });
}

// ---- The invalid-entry balloon ----------------------------------------------------------------

void TVynStringGrid::ShowInvalidEntryBalloon() {
  const String title = InvalidEntryTitle(), text = InvalidEntryText();
  if (title.empty() && text.empty()) return;
  HWND target = 0;
  if (!St().FSpecialEditor && St().EditMode) {
    if (InplaceEditor() && InplaceEditor()->HandleAllocated()) target = InplaceEditor()->Handle();
  } else if (St().EditCtrl && St().EditCtrl->HandleAllocated()) {
    target = St().EditCtrl->Handle();
    // A combo box shows the balloon on its edit field.
    if (dynamic_cast<TCustomComboBox*>(St().EditCtrl)) {
      COMBOBOXINFO info;
      target = GetComboBoxInfo(target, &info) ? info.hwndItem : 0;
    }
  }
  if (!target) return;
  EDITBALLOONTIP tip;
  tip.pszTitle = title.c_str();
  tip.pszText = text.c_str();
  tip.ttiIcon = static_cast<int>(InvalidEntryIcon());
  SendMessage(target, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

// ---- Closing and ending an edit ---------------------------------------------------------------

void TVynStringGrid::DoneInplaceEdit(Word Key, TShiftState) {
  St().FBlockFocus = true;
  St().FEditing = false;
  try {
    HideInplaceEdit();
    if (Key == VK_DOWN && St().FNavigation->AppendOnArrowDown() && IsLastNormalRow()) AutoAppendRow();
    // The grid's own key handling, with the modifiers of the key-state
    // table, moves on for Tab and the arrows.
    if ((Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) && HandleAllocated()) SendKeyToGrid(Key);
    TFlagRestore alwaysEdit(St().FNavigation, &TNavigation::AlwaysEdit, &TNavigation::SetAlwaysEdit);
    if (CanFocus()) SetFocus();
    if (Key == VK_RETURN) AdvanceEdit(Col(), Row(), false, true, true, false, false);
  } catch (...) {
    St().FBlockFocus = false;
    throw;
  }
  St().FBlockFocus = false;
}

void TVynStringGrid::PostEditingDone(Integer ACol, Integer ARow) {
  if (OnEditingDone) OnEditingDone(this);
  St().EditMode = false;
  const UINT done = VynGridEditDoneMessage();
  if (done != 0 && HandleAllocated()) PostMessage(Handle(), done, static_cast<WPARAM>(ACol), static_cast<LPARAM>(ARow));
}

void TVynStringGrid::EditDoneReceived(const TMessage& Message) {
  if (OnEditCellDone) OnEditCellDone(this, static_cast<Integer>(Message.WParam), static_cast<Integer>(Message.LParam));
  if (!St().FMouseActions->EditOnDblClickOnly()) return;
  HideInplaceEdit();
  St().EditMode = false;
  SetOptions(Options() - goEditing);
}

// ---- Selection, ellipsis and drop-down buttons ------------------------------------------------

void TVynStringGrid::Select() { AllowSelectCell(Col(), Row()); }

void TVynStringGrid::EllipsClick(const String& S, String& Result) {
  Result = S;
  if (!OnEllipsClick) return;
  String value = S;
  OnEllipsClick(this, DisplayToRealCol(Col()), Row(), value);
  Result = value;
}

void TVynStringGrid::DropDownHeaderButtonClick(TObject*, Integer ButtonIndex) {
  if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
}

void TVynStringGrid::DropDownFooterButtonClick(TObject*, Integer ButtonIndex) {
  if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
}

// ---- Click and key release --------------------------------------------------------------------

void TVynStringGrid::Click() {
  TBaseGrid::Click();
  St().FEntered = false;
  CellEntered(Col(), Row());
}

void TVynStringGrid::KeyUp(Word& Key, TShiftState Shift) {
  const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  if (arrow || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_INSERT || Key == VK_DELETE)
    St().SearchInc.clear();
  TBaseGrid::KeyUp(Key, Shift);
  if (St().FNavigation->AlwaysEdit() && (arrow || (Key == VK_TAB && Options().Contains(goTabs))) &&
      !HasCellControl(RealCol(), Row()))
    ShowInplaceEdit();
  if (St().FMouseActions->DisjunctCellSelect() && Key == VK_SPACE && !Options().Contains(goEditing))
    AddDisjunctCell(Shift.Contains(ssCtrl));
}

void TVynStringGrid::AddDisjunctCell(bool Toggle) {
  const TPoint real = BaseCell(RealCol(), Row());
  const Integer C = RealToDisplayCol(real.X), R = real.Y;
  if (IsFixed(C, R)) return;
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, C, R, canSelect);
  if (!canSelect) return;
  auto repaintListed = [this] {
    for (Integer i = 0; i < St().FSelectedCells->Count(); ++i) {
      const std::int64_t key = St().FSelectedCells->Items(i);
      RepaintCell(static_cast<Integer>(static_cast<std::int32_t>(key & 0xFFFFFFFF)), static_cast<Integer>(key >> 32));
    }
  };
  const std::int64_t key = DisjunctCellKey(C, R);
  if (Toggle) {
    if (St().FSelectedCells->Contains(key)) St().FSelectedCells->Remove(key);
    else St().FSelectedCells->Add(key);
  } else {
    repaintListed();
    St().FSelectedCells->Clear();
    St().FSelectedCells->Add(key);
  }
  const TGridRect s = Selection();
  if (s.Left != s.Right || s.Top != s.Bottom) {
    for (Integer r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r)
      for (Integer c = std::min(s.Left, s.Right); c <= std::max(s.Left, s.Right); ++c)
        if (c != C || r != R) St().FSelectedCells->Add(DisjunctCellKey(c, r));
    repaintListed();
  }
  RepaintCell(Col(), Row());
}
