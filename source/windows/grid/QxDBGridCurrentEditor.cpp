// TqxDBGrid: the editor of the current cell. Whenever the column changes or
// the grid is painted the grid chooses the in-place editor, the column's
// embedded control or, for date and time fields, the date-time picker it
// makes on first need through the factory seam (QxGridFactory.h), places
// it on the cell and shows it.
#include "platform/db/DB.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;
using ECO = TqxEditControlOption;

// ---- The date-time picker ----------------------------------------------------------------------------

TqxDBCustomDateTimePicker* TqxDBGrid::CreateDateTimePicker() {
  FPicker = qxgrid::CreateDateTimePicker(this);
  return FPicker ? FPicker->Picker() : nullptr;
}

void TqxDBGrid::DoCreateDateTimePicker(TqxDBCustomDateTimePicker* ADateTimePicker) {
  if (OnCreateDateTimePicker) OnCreateDateTimePicker(this, ADateTimePicker);
}

TqxDBCustomDateTimePicker* TqxDBGrid::DateTimePicker() {
  DateTimePickerControl();
  return FDateTimePicker;
}

TWinControl* TqxDBGrid::DateTimePickerControl() {
  if (FDateTimePickerControl) return FDateTimePickerControl;
  FPicker = nullptr;
  TqxDBCustomDateTimePicker* typed = CreateDateTimePicker();
  // The grid knows the picker's window only through the entry that made
  // it; a picker a descendant makes some other way is not one it can place.
  if (!FPicker || FPicker->Picker() != typed) return nullptr;
  FDateTimePicker = typed;
  FDateTimePickerControl = FPicker->Control();
  if (FDateTimePickerControl) {
    FDateTimePickerControl->FreeNotification(this);
    DoCreateDateTimePicker(FDateTimePicker);
  }
  return FDateTimePickerControl;
}

// ---- Choosing and placing the editor -------------------------------------------------------------------

void TqxDBGrid::PlaceCellControl(TWinControl* Control) {
  if (Control->Parent() != this) Control->SetParent(this);
  if (qxGetDataSourceProp(Control) != DataSource()) qxSetDataSourceProp(Control, DataSource());
  TField* f = GetActiveField();
  const String name = f ? f->FieldName() : String();
  if (!qxStrSameText(qxGetDataFieldProp(Control), name)) qxSetDataFieldProp(Control, name);
  qxSetOrdPropByName(Control, u"Ctl3D", 0);
  qxSetBorderStyleProp(Control, 0);
  UpdateCustomEdit();
}

void TqxDBGrid::UpdateCellControl() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || FOptions.Contains(QO::dgRowSelect)) return;
  TWinControl* control = nullptr;
  if (IsCustomEditCell(Col(), Row(), control) && control && control != FDateTimePickerControl &&
      ShouldShowCustomControls()) {
    PlaceCellControl(control);
    return;
  }
  TField* f = GetActiveField();
  if (!f || FEditControlOptions.Contains(ECO::ecoDisableDateTimePicker)) return;
  if (!qxgrid::IsDateTimeField(f)) return;
  TWinControl* picker = DateTimePickerControl();
  if (!picker) return;
  const bool readOnly = f->ReadOnly() || ColumnByName(f->FieldName())->ReadOnly();
  if (FPicker) FPicker->SetReadOnly(readOnly);
  else qxSetReadOnlyProp(picker, readOnly);
  picker->SetVisible(false);
  PlaceCellControl(picker);
  picker->HandleNeeded();
  SendMessage(picker->Handle(), WM_SIZE, 0, 0);
}

void TqxDBGrid::ShowCurrentCellEditor() {
  TInplaceEdit* editor = InplaceEditor();
  const bool editorFocused = editor && editor->Focused();
  if (FFocused && !SuppressShowEditor && FOptions.Contains(QO::dgAlwaysShowEditor) && !IsMemoField(Col(), Row()) &&
      !HasCellControl(Col(), Row())) {
    CurrentCustomEdit = nullptr;
    if (editorFocused) editor->Invalidate();
    else ShowEditorUnlessReadOnly();
    return;
  }
  if (!CurrentCustomEdit && editorFocused) {
    editor->Invalidate();
    return;
  }
  if (!CurrentCustomEdit || !FFocused) return;
  TWinControl* c = CurrentCustomEdit;
  if (!c->Visible()) {
    if (!MakeCustomControlVisible) c->SetLeft(Width() + 10);
    c->SetVisible(true);
    if (auto* edit = DynCast<TCustomEdit>(c)) edit->SetModified(false);
  }
  if (MakeCustomControlVisible) {
    TCustomForm* form = GetParentForm(this);
    if (FOptions.Contains(QO::dgAlwaysShowEditor) && form && Screen && form == Screen->ActiveForm() &&
        GridIsActiveControl())
      c->SetFocus();
    c->Refresh();
  }
  HideEditor();
}

void TqxDBGrid::WMPaint(TWMPaint& Message) {
  InheritedMessage(Message);
  ShowCurrentCellEditor();
}

void TqxDBGrid::ColEnter() {
  UpdateCellControl();
  TqxCustomDBGrid::ColEnter();
}

// A data-aware control writes its pending value when it is told the focus
// left it.
void TqxDBGrid::FlushChanges() {
  TqxCustomDBGrid::FlushChanges();
  TWinControl* control = nullptr;
  if (IsCustomEditCell(Col(), Row(), control) && control && control->Visible()) control->Perform(CM_EXIT);
}

void TqxDBGrid::GetControlInfo(const String& AFieldName, String& AControlType, String& AParameters) {
  TqxCustomDBGrid::GetControlInfo(AFieldName, AControlType, AParameters);
  if (FEditControlOptions.Contains(ECO::ecoDisableCustomControls) && qxIsEditControlType(AControlType))
    AControlType.clear();
}
