// The record view's choice of a control per field: a check box from a
// control-type line, a control borrowed from the dialog's owner form, or a
// control made for the field's type; then binding and decoration.
#include <memory>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

namespace qxdialogs {

using RVO = TqxRecordViewOption;

// Answers true only under rvoUseCustomControls and for the first control-type line of at least
// four ";"-separated items whose first item is the field's name and whose second is "CheckBox";
// for "Active;CheckBox;Y;N" Checked becomes "Y" and Unchecked "N". A line with three items or
// fewer is skipped.
bool TqxRecordViewLayout::CheckBoxEntry(TField* Field, String& Checked, String& Unchecked) const {
  if (!D->Options.Contains(RVO::rvoUseCustomControls)) return false;
  TStrings* list = qxGetControlTypeProp(qxControlInfoSource(D, DataSet));
  if (!list) return false;
  for (Integer i = 0; i < list->Count(); ++i) {
    const auto items = qx::SplitItems(list->Strings(i), u";");
    if (items.size() <= 3 || items[0] != Field->FieldName() || items[1] != u"CheckBox") continue;
    Checked = items[2];
    Unchecked = items[3];
    return true;
  }
  return false;
}

// Looks for the field's control in the owner form or frame of the dialog, or in the dialog's Owner
// when there is none; the result is only a candidate, and Borrow is what takes it over.
TWinControl* TqxRecordViewLayout::CustomControlFor(TField* Field) const {
  if (!D->Options.Contains(RVO::rvoUseCustomControls)) return nullptr;
  TComponent* owner = qxOwnerFormOrFrame(D);
  if (!owner) owner = D->Owner();
  TWinControl* control = nullptr;
  if (!owner || !qxFindFieldControl(qxControlInfoSource(D, DataSet), owner, Field, control)) return nullptr;
  // A control of the record view's own form is never borrowed.
  if (control == F || (control && control->Owner() == F)) return nullptr;
  return control;
}

// Runs DoBeforeCreateControl first, so a refused row gets neither a label nor a control. A
// check-box row gets a TqxLabel so that it can draw the focus rectangle; every "~" in the caption
// becomes a space.
TLabel* TqxRecordViewLayout::AcceptedRowLabel(const TqxRecordViewRow& Row, bool& CheckBox) {
  bool accept = true;
  D->DoBeforeCreateControl(F, Row.Field, accept);
  if (!accept) return nullptr;
  String checked, unchecked;
  CheckBox = CheckBoxEntry(Row.Field, checked, unchecked);
  TLabel* label = CheckBox ? Create<TqxLabel>(F) : Create<TLabel>(F);
  label->SetParent(Box);
  label->SetFont(D->LabelFont());
  label->SetCaption(qxStrReplaceChar(Row.Label, u'~', u' '));
  label->SetAutoSize(false);
  label->SetTransparent(D->ControlOptions.Contains(TqxRecordViewControlOption::rvcTransparentLabels));
  return label;
}

// Records the place, size, parent, visibility and button effects before reparenting, because the
// control later goes back to exactly these values.
void TqxRecordViewLayout::Borrow(TWinControl* Control) {
  TqxCustomControlItem item;
  item.Control = Control;
  item.Left = Control->Left();
  item.Top = Control->Top();
  item.Width = Control->Width();
  item.Height = Control->Height();
  item.OldParent = Control->Parent();
  item.OldVisible = Control->Visible();
  if (TqxButtonEffects* effects = TqxButtonEffects::Get(Control)) {
    item.Flat = effects->Flat();
    item.Transparent = effects->Transparent();
  }
  // Free notifications on the control and its old parent let the dialog learn when either is freed
  // while the control is still borrowed.
  Control->FreeNotification(D);
  if (item.OldParent) item.OldParent->FreeNotification(D);
  D->FCustomControls.push_back(item);
  Control->SetParent(Box);
  Control->Show();
}

// The && stops at a failed data-source set, so the data field is set only on a control that took
// the data source.
bool TqxRecordViewLayout::Bind(TControl* Control, TField* Field) const {
  return qxSetDataSourceProp(Control, D->DataSource()) && qxSetDataFieldProp(Control, Field->FieldName());
}

namespace {

// The class registered as the data-aware rich edit, when one is.
TControl* MakeRichEdit(TComponent* Owner) {
  // No class of that name, no factory, or a class that is not a control gives nullptr, and
  // MakeControl then returns nullptr.
  TClass richEdit = GetClass(u"TqxDBRichEdit");
  if (!richEdit || !richEdit->Factory || !richEdit->InheritsFrom(TControl::StaticClass())) return nullptr;
  return static_cast<TControl*>(richEdit->Factory(Owner));
}

}  // namespace

// Kind reports which of the three paths was taken: check box, borrowed or created. On a nullptr
// result the row keeps its label only.
TControl* TqxRecordViewLayout::MakeControl(const TqxRecordViewRow& Row, TControl* Label, TqxRowKind& Kind) {
  TField* field = Row.Field;
  String checked, unchecked;
  if (CheckBoxEntry(field, checked, unchecked)) {
    Kind = TqxRowKind::CheckBox;
    auto* box = Create<TqxDBCheckBox>(F);
    box->SetParent(Box);
    box->SetValueChecked(checked);
    box->SetValueUnchecked(unchecked);
    box->SetCaption(String());
    box->SetWidth(17);
    box->SetLabelControl(DynCast<TqxLabel>(Label));
    if (Row.ReadOnly || field->ReadOnly() || field->Calculated()) box->SetTabStop(false);
    // The check box is ours, so a failed bind frees it.
    if (!Bind(box, field)) {
      box->Free();
      return nullptr;
    }
    return box;
  }
  if (TWinControl* custom = CustomControlFor(field)) {
    Kind = TqxRowKind::Borrowed;
    Borrow(custom);
    // A borrowed control is not ours, so a failed bind hides it instead of freeing it; it is
    // already in the list and goes back later.
    if (!Bind(custom, field)) {
      // Not placed: it waits hidden until it goes back.
      custom->Hide();
      return nullptr;
    }
    // A lookup combo on a data field refreshes its display once it is bound to the new data
    // source.
    if (auto* combo = DynCast<TqxDBCustomLookupCombo>(custom); combo && field->FieldKind() == TFieldKind::fkData)
      combo->RefreshDisplay();
    TqxEditFrame* frame = TqxEditFrame::Get(custom);
    // Without an enabled edit frame the control gets a 3D look and border style 1.
    if (!frame || !frame->Enabled()) {
      custom->SetCtl3D(true);
      qxSetBorderStyleProp(custom, 1);
    }
    return custom;
  }
  Kind = TqxRowKind::Created;
  TControl* control = nullptr;
  // Time fields also get a picker here. The order of the tests matters: a rich-text memo gets the
  // rich edit, not a TqxDBEditMemo.
  if (D->Options.Contains(RVO::rvoUseDateTimePicker) &&
      (field->DataType() == TFieldType::ftDate || field->DataType() == TFieldType::ftTime ||
       field->DataType() == TFieldType::ftDateTime || field->DataType() == TFieldType::ftTimeStamp))
    control = Create<TqxDBDateTimePicker>(F);
  else if (qxIsRichTextField(field, true)) control = MakeRichEdit(F);
  else if (field->DataType() == TFieldType::ftMemo || field->DataType() == TFieldType::ftWideMemo ||
           field->DataType() == TFieldType::ftFmtMemo)
    control = Create<TqxDBEditMemo>(F);
  else if (field->DataType() == TFieldType::ftGraphic) control = Create<TDBImage>(F);
  else control = D->CreateEditControl(F);
  // The control is parented before binding; a failed bind frees it.
  if (!control) return nullptr;
  control->SetParent(Box);
  if (!Bind(control, field)) {
    control->Free();
    return nullptr;
  }
  Decorate(control, Row);
  return control;
}

void TqxRecordViewLayout::Decorate(TControl* Control, const TqxRecordViewRow& Row) const {
  TField* field = Row.Field;
  if (Row.ReadOnly || field->ReadOnly() || field->Calculated()) {
    Control->SetColor(D->ReadOnlyColor);
    if (auto* w = DynCast<TWinControl>(Control)) w->SetTabStop(false);
    // A row the Selected line marks read-only is not edited either.
    if (Row.ReadOnly) qxSetReadOnlyProp(Control, true);
  }
  // MaxLength follows the field's length only for string fields without an edit mask, so the
  // mask's own limits stay in force.
  const bool text = field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftWideString;
  if (auto* edit = DynCast<TqxDBEdit>(Control); edit && text && field->EditMask().empty())
    edit->SetMaxLength(field->CharLength());
  if (auto* memo = DynCast<TqxDBEditMemo>(Control); memo && D->Options.Contains(RVO::rvoEnterToTab))
    memo->SetWantReturns(false);
  if (auto* edit = DynCast<TqxDBCustomEdit>(Control)) {
    String mask;
    bool autoFill = true, use = true;
    qxGetPictureMask(qxPictureMaskSource(D, DataSet), field->FieldName(), true, mask, autoFill, use);
    // An empty mask leaves the edit's own picture settings untouched.
    if (!mask.empty()) {
      TqxDBPicture* picture = edit->Picture();
      picture->SetPictureMaskFromDataSet(false);
      picture->SetPictureMask(mask);
      picture->SetAutoFill(autoFill);
      picture->SetAllowInvalidExit(false);
    }
  }
}

}  // namespace qxdialogs

// ---- The dialog's per-control effects -------------------------------------------------------------

void TqxRecordViewDialog::SetControlEffects(TForm* Form, TField* Field, TControl* Control) {
  // A label is only remembered, and the next control is paired with it. This keeps FControls and
  // FLabels parallel; a control with no label before it gets nullptr, or the previous label.
  if (DynCast<TCustomLabel>(Control)) {
    FCurrentLabel = Control;
  } else {
    FControls.push_back(Control);
    FLabels.push_back(FCurrentLabel);
    TqxButtonEffects* effects = TqxButtonEffects::Get(Control);
    if (effects) {
      effects->SetTransparent(ControlOptions.Contains(TqxRecordViewControlOption::rvcTransparentButtons));
      effects->SetFlat(ControlOptions.Contains(TqxRecordViewControlOption::rvcFlatButtons));
    }
    // The frame takes the dialog's EditFrame. DoSetControlEffects may get a null frame or null
    // effects.
    TqxEditFrame* frame = TqxEditFrame::Get(Control);
    if (frame) frame->Assign(FEditFrame);
    DoSetControlEffects(Form, Field, Control, frame, effects);
  }
  // This event fires for labels as well as for controls.
  if (OnAfterCreateControl) OnAfterCreateControl(Form, Field, Control);
}
