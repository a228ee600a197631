// The choice of the editor of the current cell, the gate every move of the
// current cell passes, the write-back and cancel paths, and the combo
// editor's item list.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"

IMPLEMENT_ENUM_INFO(TSpinType, u"sptNormal", u"sptFloat", u"sptDate", u"sptTime")

namespace {

bool Has(const TGridOptions& O, TGridOption V) { return O.Contains(V); }

// The kinds the platform's plain editor edits, each with its character rule.
bool IsPlainEditorKind(TEditorType K) {
  using E = TEditorType;
  switch (K) {
    case E::edNormal:
    case E::edNumeric:
    case E::edPositiveNumeric:
    case E::edFloat:
    case E::edCapital:
    case E::edMixedCase:
    case E::edPassword:
    case E::edLowerCase:
    case E::edUpperCase:
    case E::edValidChars: return true;
    default: return false;
  }
}

}  // namespace

// ---- Which editor opens -----------------------------------------------------------------------

bool TVynStringGrid::CanShowEditor() {
  if (St().FValidating) return false;
  // A special editor holds the cell: neither a second special editor nor
  // the platform's plain one opens over it.
  if (St().FSpecialEditor) return false;
  bool result = TBaseGrid::CanShowEditor();
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return result;
  const Integer realCol = RealColIndex(Col());
  const TPoint b = BaseCell(realCol, Row());
  if (result && !St().EditMode && HasCellControl(b.X, b.Y)) return false;
  if (result && !St().EditMode) {
    // An edit begins on the cell it edits: a current cell moved without
    // being entered (FocusCell, a move by code) is entered now, so that
    // validation never writes into the cell entered before.
    if (!St().FEditing && (St().FOldCol != Col() || St().FOldRow != Row())) CellEntered(Col(), Row());
    St().FNoEditChange = true;
    St().FCellCache = GetCurrentDisplText();
    // The stored text beside the shown one: a cancel puts this back, so
    // that a display handler's text never replaces the stored value.
    St().FCellCacheRaw = GetCellsDirect(b.X, b.Y);
    St().EditControl = DefaultEditor();
    GetCellEditor(b.X, b.Y, St().EditControl);
    if (St().EditControl == TEditorType::edNone) return false;
    St().EditMode = true;
    if (IsPlainEditorKind(St().EditControl)) {
      St().FShowEditProcess = true;
    } else {
      ShowEditControl(RealToDisplayCol(b.X), b.Y);
      St().FEntered = true;
      result = false;
    }
  }
  if (result) {
    St().FEntered = true;
    St().FEditing = true;
  }
  return result;
}

bool TVynStringGrid::IsEditable(Integer ACol, Integer ARow) {
  if (!Has(Options(), goEditing) && !St().FMouseActions->RangeSelectAndEdit() && !St().FEditDisable) return false;
  const Integer realCol = RealColIndex(ACol);
  const TPoint b = BaseCell(realCol, ARow);
  bool allow = true;
  CanClickCell(b.X, b.Y, allow);
  bool fixed = false;
  IsFixedCellEvent(b.X, b.Y, fixed);
  return allow && !fixed;
}

// ---- Writing back and cancelling --------------------------------------------------------------

void TVynStringGrid::StoreEditorText(Integer ACol, Integer ARow, const String& Value) {
  SetEditText(RealToDisplayCol(ACol), ARow, Value);
  TBaseGrid::SetCell(ACol, ARow, Value);
}

void TVynStringGrid::RestoreCellText() {
  const Integer realCol = RealColIndex(Col());
  TBaseGrid::SetCell(realCol, Row(), St().FCellCacheRaw);
  RepaintCell(Col(), Row());
}

void TVynStringGrid::GetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink) {
  if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
}

bool TVynStringGrid::EditorHandlesTab() {
  return Options().Contains(goTabs) || static_cast<bool>(OnCellValidate) || static_cast<bool>(OnCellValidateWide);
}

void TVynStringGrid::HideCellEdit() { HideEditControl(Col(), Row()); }

void TVynStringGrid::ShowCellEdit() {
  if (HandleAllocated()) SendMessageW(Handle(), WM_KEYDOWN, VK_F2, 0);
}

// ---- The gate of every move of the current cell ---------------------------------------------------

bool TVynStringGrid::AllowSelectCell(Integer ACol, Integer ARow) {
  auto repaint2 = [this](Integer C1, Integer R1, Integer C2, Integer R2) {
    RepaintCell(C1, R1);
    RepaintCell(C2, R2);
  };
  const bool indicator = St().FRowIndicator && !St().FRowIndicator->Empty() && FixedCols() > 0;
  if (St().FForceSel) {
    if (indicator) repaint2(0, Row(), 0, ARow);
    return true;
  }
  if (!Parent()) return true;
  bool allow = true;
  if (!AllowSelectCellScrolls(ACol, ARow)) return false;
  if (ACol < 0 || ARow < 0) return false;
  if (RedirectCoveredCell(ACol, ARow)) return false;
  FireChangingEvents(ACol, ARow, allow);
  if (ACol == 0 && HasNodes() && !Has(Options(), goRowSelect)) return false;
  if (!allow) return false;

  // An edit that showed nothing ends when the current cell moves.
  if (St().FEditWithoutEditor && St().EditMode && (ACol != Col() || ARow != Row())) {
    St().FEditWithoutEditor = false;
    St().EditMode = St().FSpecialEditor = St().FEditActive = St().FEditing = false;
  }

  const TGridRect oldSel = Selection();
  const Integer oldCol = Col(), oldRow = Row();
  const Integer realCol = RealColIndex(ACol);
  String newText = TBaseGrid::GetCell(realCol, ARow);
  TInplaceEdit* plain = InplaceEditor();
  const bool plainFocused = plain && plain->HandleAllocated() && GetFocus() == plain->Handle();
  if (SwitchEditingOption(ACol, ARow)) newText = TBaseGrid::GetCell(realCol, ARow);

  bool result;
  if (St().FEditing && !plainFocused) {
    const bool valid = IsWideCell(RealColIndex(Col()), Row())
                           ? ValidateCellWide(GetWideCell(RealColIndex(Col()), Row()))
                           : ValidateCell(GetCurrentCell());
    result = valid && TBaseGrid::AllowSelectCell(ACol, ARow);
  } else if (St().FEditing && plainFocused && GridState() == gsSelecting && (ACol != oldCol || ARow != oldRow)) {
    // A press on another cell leaves the focus in the plain editor, which
    // would then write its text back unchecked: the press validates it as
    // Enter does. A refusal also ends the mouse's selecting, whose release
    // would try the same move again.
    TVynInplaceEdit* edit = NormalEdit();
    const bool valid = !edit || edit->ValidateBeforeMove();
    if (!valid && HandleAllocated()) SendMessageW(Handle(), WM_CANCELMODE, 0, 0);
    result = valid && !IsFixed(ACol, ARow) && TBaseGrid::AllowSelectCell(ACol, ARow);
  } else {
    result = !IsFixed(ACol, ARow) && TBaseGrid::AllowSelectCell(ACol, ARow);
  }

  // The current-cell marks, whatever the answer.
  if (indicator) repaint2(0, oldRow, 0, ARow);
  if (ActiveCellShow()) {
    repaint2(oldCol, oldRow, ACol, ARow);
    if (oldSel.Left != oldCol && oldSel.Top != oldRow) repaint2(oldSel.Left, oldSel.Top, ACol, ARow);
  }
  if (ActiveRowShow()) {
    RepaintRow(ARow);
    RepaintRow(oldSel.Top);
  }
  if (St().FSelectionRectangle) RepaintRect(TRect{oldSel.Left, oldSel.Top, oldSel.Right, oldSel.Bottom});

  // A refused move is no change of row: the row event waits for the move.
  if (result && !ComponentState().Contains(TComponentStateItem::csLoading) && ARow != St().FOldRowSel && OnRowUpdate) {
    OnRowUpdate(this, St().FOldRowSel, ARow);
    St().FOldRowSel = ARow;
  }
  // The cache is the current cell's text at edit start: a refused move
  // keeps the cell (and an editor reopened on it has cached it already), so
  // the target's text must not become what Escape puts back.
  if (result || (ACol == oldCol && ARow == oldRow)) {
    St().FCellCache = newText;
    const TPoint b = BaseCell(realCol, ARow);
    St().FCellCacheRaw = GetCellsDirect(b.X, b.Y);
  }
  return result;
}

// The floating and search footers keep the target row in view; the
// footer's own row never becomes current.
bool TVynStringGrid::AllowSelectCellScrolls(Integer ACol, Integer ARow) {
  auto cellBottom = [&] { return CellRect(ACol, ARow).Bottom; };
  if (St().FFloatingFooter->Visible() && St().FFooterPanel) {
    const Integer footerTop = ClientHeight() - St().FFooterPanel->Height() + 2;
    if (St().FFloatingFooter->FooterStyle() != TFooterStyle::fsFixedLastRow) {
      St().FFloatingFooter->Invalidate();
      if (footerTop < cellBottom() && ARow < RowCount()) SetTopRow(TopRow() + 1);
    } else {
      if (ARow >= TopRow() + VisibleRowCount())
        SetTopRow(std::max(FixedRows(), ARow - VisibleRowCount() + FixedRows()));
      if (footerTop < cellBottom() && ARow < RowCount() - 1) SetTopRow(TopRow() + 1);
      if (ARow == RowCount() - 1) return false;
    }
  }
  if (St().FSearchFooter->Visible() && St().FSearchPanel) {
    while (ClientHeight() - St().FSearchPanel->Height() + 2 < cellBottom() && ARow <= RowCount() - 1 &&
           TopRow() < RowCount()) {
      const Integer top = TopRow();
      SetTopRow(top + 1);
      if (TopRow() == top) break;  // the platform keeps the view full
    }
  }
  return true;
}

// A covered cell of a merged area: its base cell becomes current instead
// (and, with DirectEdit or always-visible drop-downs, opens its editor).
bool TVynStringGrid::RedirectCoveredCell(Integer ACol, Integer ARow) {
  if (Has(Options(), goRangeSelect)) return false;
  const Integer realCol = RealColIndex(ACol);
  if (!IsMergedNonBaseCell(realCol, ARow)) return false;
  const TPoint b = BaseCell(realCol, ARow);
  const Integer baseCol = RealToDisplayCol(b.X);
  MoveColRow(baseCol, b.Y, true, true);
  RepaintCell(baseCol, b.Y);
  if (St().FMouseActions->DirectEdit() || (St().FControlLook->DropDownAlwaysVisible() && HasComboBox(ACol, ARow)))
    ShowInplaceEdit();
  return true;
}

// Each changing event sees Allow as the one before left it.
void TVynStringGrid::FireChangingEvents(Integer ACol, Integer ARow, bool& Allow) {
  if (ARow != Row() && OnRowChanging) OnRowChanging(this, Row(), ARow, Allow);
  if (ACol != Col() && OnColChanging) OnColChanging(this, Col(), ACol, Allow);
  if ((ARow != Row() || ACol != Col()) && !St().FDisableChange && OnCellChanging)
    OnCellChanging(this, Row(), Col(), ARow, ACol, Allow);
}

// goEditing follows the target cell; True when an open editor was closed
// (its cell text may have changed).
bool TVynStringGrid::SwitchEditingOption(Integer ACol, Integer ARow) {
  const Integer realCol = RealColIndex(ACol);
  const bool editing = Has(Options(), goEditing);
  const bool rangeEdit = St().FMouseActions->RangeSelectAndEdit();
  if (HasCellControl(realCol, ARow)) {
    bool a = true;
    CanClickCell(realCol, ARow, a);
    St().FEditDisable = !a && (editing || rangeEdit);
    if (!editing && !Has(Options(), goRowSelect) && a) {
      St().FEditChange = true;
      SetOptions(Options() + goEditing);
    }
    return false;
  }
  bool a = editing || St().FEditDisable;
  CanClickCell(realCol, ARow, a);
  if (St().FMouseActions->EditOnDblClickOnly()) a = false;
  bool closed = false;
  if (a) {
    St().FEditDisable = false;
    if (!editing) {
      if (St().FEditing) {
        HideInplaceEdit();
        closed = true;
      }
      St().FEditChange = true;
      if (!St().FEditing) CellEntered(ACol, ARow);
      TGridOptions opts = Options();
      if (Has(opts, goRowSelect) && rangeEdit) opts -= goRowSelect;
      SetOptions(opts + goEditing);
    }
  } else if (editing) {
    if (St().FEditing) {
      HideInplaceEdit();
      closed = true;
    }
    St().FEditDisable = true;
    St().FEditChange = true;
    SetOptions(Options() - goEditing);
  }
  return closed;
}

// ---- The combo editor's items -----------------------------------------------------------------

TCustomComboBox* TVynStringGrid::ComboItems() {
  auto* seam = dynamic_cast<IGridComboEditor*>(St().EditCombo);
  return seam ? seam->ComboBox() : nullptr;
}

void TVynStringGrid::ClearComboString() {
  if (TCustomComboBox* c = ComboItems()) c->Items()->Clear();
}

void TVynStringGrid::AddComboString(const String& S) {
  if (TCustomComboBox* c = ComboItems()) c->Items()->Add(S);
}

void TVynStringGrid::AddComboStringObject(const String& S, TObject* AObject) {
  if (TCustomComboBox* c = ComboItems()) c->Items()->AddObject(S, AObject);
}

bool TVynStringGrid::RemoveComboString(const String& S) {
  TCustomComboBox* c = ComboItems();
  const Integer i = c ? c->Items()->IndexOf(S) : -1;
  if (i < 0) return false;
  c->Items()->Delete(i);
  return true;
}

bool TVynStringGrid::SetComboSelectionString(const String& S) {
  TCustomComboBox* c = ComboItems();
  const Integer i = c ? c->Items()->IndexOf(S) : -1;
  if (i < 0) return false;
  St().FComboIdx = i;
  return true;
}

Integer TVynStringGrid::GetComboCount() {
  TCustomComboBox* c = ComboItems();
  return c ? c->Items()->Count() : 0;
}

// ---- The date editor's handlers ---------------------------------------------------------------

// Bound to the date-time editor's time change: its value is the one to report.
void TVynStringGrid::DatePickerTimeChange(TObject*) {
  auto* seam = dynamic_cast<IGridDateTimeEditor*>(St().EditDateTime);
  if (seam && OnDateTimeChange) OnDateTimeChange(this, Col(), Row(), seam->DateTime());
}

void TVynStringGrid::DatePickerCloseUp(TObject*) {
  if (OnDatePickerCloseUp) OnDatePickerCloseUp(this, Row(), Col());
  if (St().FMouseActions->DirectDateClose()) HideInplaceEdit();
}

void TVynStringGrid::DatePickerDropDown(TObject*) {
  if (auto* seam = dynamic_cast<IGridDateEditor*>(St().EditDate)) seam->PrepareCalendar();
  if (OnDatePickerDropDown) OnDatePickerDropDown(this, Row(), Col());
}
