// TqxDBGrid: the published grid's input on top of the custom grid's.
// - Keys: Alt+Down opens a visible embedded control; Space toggles the
//   current record's selection with dgRowSelect and dgMultiSelect, else a
//   check-box cell; F2 and typing keys reach a visible embedded control
//   (the key state shows the key pressed while it is sent, then is put
//   back); F2 on a rich-edit cell goes to its rich edit; Delete opens the
//   in-place editor and sends it the key; F2 on a memo field calls
//   ShowMemoPopup.
// - Characters: on a memo field or a cell with a control of an editable
//   grid, typed characters (and Backspace) go to the cell's visible
//   embedded control, else nowhere; a double click on a memo field calls
//   ShowMemoPopup after the platform's handling.
// - Clicks: with dgFixedEditable a click on the current data cell with
//   dgAlwaysShowEditor opens the editor, then Click runs. Patch[10] is True while the custom grid handles a press and
//   False again on every exit; a double click (or a single one with
//   ecoCheckboxSingleClick) toggles a check box; Shift+click with a Shift
//   anchor selects the range between the anchor and the clicked record.
// - A check box on a calculated field named "selected" (any case) picks
//   the record; any other toggles the field's text between its checked
//   and unchecked texts (compared ignoring case).
#include <array>

#include "platform/db/DB.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

using QO = TqxDBGridOption;

// Sets Patch[10] for the duration of the custom grid's handling.
class TPatchFlag {
 public:
  explicit TPatchFlag(Variant& Patch) : FPatch(Patch) { FPatch.PutElement(10, Variant(true)); }
  ~TPatchFlag() { FPatch.PutElement(10, Variant(false)); }
  TPatchFlag(const TPatchFlag&) = delete;
  TPatchFlag& operator=(const TPatchFlag&) = delete;

 private:
  Variant& FPatch;
};

// Sends a key to a control with the key state showing it pressed.
void SendPressedKey(TWinControl* Control, Word Key) {
  std::array<BYTE, 256> saved{}, pressed{};
  GetKeyboardState(saved.data());
  pressed = saved;
  pressed[Key & 0xFF] |= 0x80;
  SetKeyboardState(pressed.data());
  try {
    SendMessage(Control->Handle(), WM_KEYDOWN, Key, 0);
  } catch (...) {
    SetKeyboardState(saved.data());
    throw;
  }
  SetKeyboardState(saved.data());
}

}  // namespace

void TqxDBGrid::ToggleSelection() {
  if (IsSelected()) UnselectRecord();
  else SelectRecord();
}

void TqxDBGrid::ToggleCheckBox(Integer ACol, Integer ARow) {
  String on, off;
  if (!IsCheckBox(ACol, ARow, on, off)) return;
  TField* field = FDataLink->GetField(GridToDataColumn(ACol));
  if (!field || field->ReadOnly() || Columns(GridToDataColumn(ACol))->ReadOnly()) return;
  if (field->FieldKind() == TFieldKind::fkCalculated && LowerCase(field->FieldName()) == u"selected") {
    ToggleSelection();
    return;
  }
  TDataSource* source = DataSource();
  TDataSet* ds = FDataLink->DataSet();
  const TDataSetState state = ds->State();
  if (!source->AutoEdit() && state != TDataSetState::dsEdit && state != TDataSetState::dsInsert) return;
  if (!ds->CanModify()) return;
  if (!FKeyOptions.Contains(TqxDBGridKeyOption::dgAllowInsert) && ds->IsEmpty() &&
      source->State() == TDataSetState::dsBrowse)
    return;
  FDataLink->Edit();
  field->SetText(SameText(GetFieldValueWide(GridToDataColumn(ACol)), on) ? off : on);
  if (!UseRightToLeftAlignment()) InvalidateCell(ACol, ARow);
}

void TqxDBGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_DOWN && Shift.Contains(ssAlt) && CurrentCustomEdit && CurrentCustomEdit->Visible()) {
    CurrentCustomEdit->SetFocus();
    qxPostKeyWithShift(CurrentCustomEdit->Handle(), VK_DOWN, VK_MENU);
    Key = 0;
    return;
  }
  TqxCustomDBGrid::KeyDown(Key, Shift);
  if (!FDataLink->Active() || !GridAcceptsKey(Key, Shift)) return;
  if (FOptions.Contains(QO::dgRowSelect) && FOptions.Contains(QO::dgMultiSelect)) {
    if (Key == VK_SPACE) ToggleSelection();
    return;
  }
  const Integer col = Col(), row = Row();
  const bool memo = IsMemoField(col, row);
  if (!memo && !CanEditGrid() && !IsSelectionCheckBoxColumn(col)) return;
  String on, off;
  TWinControl* control = nullptr;
  if (IsCheckBox(col, row, on, off)) {
    if (Key == VK_SPACE) ToggleCheckBox(col, row);
  } else if (IsRichEditCell(col, row, control)) {
    if (Key != VK_F2) return;
    if (control) SendMessage(control->Handle(), WM_KEYDOWN, VK_F2, 0);
    InvalidateCell(col, row);
  } else if (IsCustomEditCell(col, row, control) && control) {
    if (!control->Visible()) return;
    if (Key == VK_F2) {
      control->SetFocus();
    } else if (qxIsTypingKey(Key)) {
      control->SetFocus();
      SendPressedKey(control, Key);
    }
  } else if (!memo) {
    if (Key != VK_DELETE || !CanEditGrid() || HasCellControl(col, row)) return;
    ShowEditorUnlessReadOnly();
    if (InplaceEditor() && InplaceEditor()->Visible()) SendMessage(InplaceEditor()->Handle(), WM_KEYDOWN, VK_DELETE, 0);
  } else if (Key == VK_F2) {
    ShowMemoPopup();
    InvalidateCell(col, row);
  }
}

void TqxDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridCoord c = MouseCoord(X, Y);
  const TGridCoord before{Col(), Row()};
  const bool fixedResizable = FOptions.Contains(QO::dgFixedResizable);
  if (fixedResizable || FOptions.Contains(QO::dgFixedEditable)) ComputeFixedSizing(X, Y);
  const bool shiftMode = ShiftSelectMode;
  const TBookmark anchor = ShiftSelectBookmark;
  {
    TPatchFlag busy(Patch);
    TqxCustomDBGrid::MouseDown(Button, Shift, X, Y);
  }
  if (FOptions.Contains(QO::dgFixedEditable) && GridState() == gsNormal && IsDataCell(c.X, c.Y) &&
      c.Y >= FTitleOffset && FOptions.Contains(QO::dgEditing)) {
    if (c == before && FOptions.Contains(QO::dgAlwaysShowEditor) && !HasCellControl(c.X, c.Y) &&
        !IsMemoField(c.X, c.Y))
      ShowEditorUnlessReadOnly();
    Click();
  }
  if (fixedResizable && GridState() == gsColSizing) ComputeFixedSizing(X, Y);
  if (Button != TMouseButton::mbLeft || !FDataLink->Active()) return;
  if (HandleAllocated()) UpdateWindow(Handle());
  const bool checkColumn = IsSelectionCheckBoxColumn(c.X);
  const bool multi = FOptions.Contains(QO::dgMultiSelect);
  if (!CanEditGrid() && !checkColumn && !multi) return;
  const bool dataCell = IsDataCell(c.X, c.Y);
  const bool singleClick = FEditControlOptions.Contains(TqxEditControlOption::ecoCheckboxSingleClick);
  if (dataCell && (CanEditGrid() || checkColumn) && Shift.Contains(ssDouble) != singleClick) {
    ToggleCheckBox(c.X, c.Y);
    if (HandleAllocated()) UpdateWindow(Handle());
  }
  const bool inIndicator = c.X == 0 && FIndicatorOffset == 1 && c.Y >= FTitleOffset;
  TDataSet* ds = FDataLink->DataSet();
  if (Shift.Contains(ssShift) && multi && shiftMode && (dataCell || inIndicator) && !anchor.Empty() &&
      ds->BookmarkValid(anchor))
    SelectRange(ds->GetBookmark(), anchor);
}

void TqxDBGrid::WMChar(TWMKey& Message) {
  const Char ch = static_cast<Char>(Message.CharCode());
  const Integer col = Col(), row = Row();
  if ((IsMemoField(col, row) || HasCellControl(col, row)) && CanEditGrid() && (ch == 8 || ch >= 32)) {
    TWinControl* control = nullptr;
    if (IsCustomEditCell(col, row, control) && control && control->Visible()) {
      control->SetFocus();
      PostMessage(control->Handle(), WM_CHAR, Message.WParam, Message.LParam);
    }
    return;
  }
  InheritedMessage(Message);
}

void TqxDBGrid::WMLButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  TWinControl* richEdit = nullptr;
  if (IsRichEditCell(Col(), Row(), richEdit)) {
    if (richEdit) SendMessage(richEdit->Handle(), WM_KEYDOWN, VK_F2, 0);
  } else if (FDataLink->Active() && IsMemoField(Col(), Row())) {
    ShowMemoPopup();
  }
}
