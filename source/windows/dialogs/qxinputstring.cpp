/*
 * Implements the one-value filter prompt. The constructor makes OK and Cancel, and
 * AfterConstruction orders them once the layout is read. qxInputFilterValue fills the form, swaps
 * in the date picker for date fields, lays it out and reads the answer through PromptText, the
 * same helper FormCloseQuery validates with.
 */
#include "source/windows/dialogs/qxinputstring.h"

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxinputstringShared.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"

namespace qxdialogs {
namespace {

// Registers the names the layout binds to the form's members and handlers; "filtervalue" keeps the
// member's lower case.
void PublishInputString(TClassInfo& ci) {
  using F = TqxInputStringForm;
  TClassBuilder<F> b(ci);
  b.Field(u"FilterLabel", &F::FilterLabel);
  b.Field(u"filtervalue", &F::filtervalue);
  b.Field(u"FilterDateEdit", &F::FilterDateEdit);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"FormResize", &F::FormResize);
}

}  // namespace

void RegisterInputStringClasses() {
  RegisterUiClasses();
  RegisterClass(TqxInputStringForm::StaticClass());
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxInputStringForm, TForm, qxdialogs::PublishInputString)

TqxInputStringForm::TqxInputStringForm(TComponent* AOwner) : TForm(AOwner) {
  qxdialogs::MakePromptButtons(this, OKBtn, CancelBtn);
  OKBtn->OnClick = TNotifyEvent(this, &TqxInputStringForm::OKBtnClick);
}

void TqxInputStringForm::AfterConstruction() {
  TForm::AfterConstruction();
  qxdialogs::OrderPromptButtons(OKBtn, CancelBtn, 1);
}

// Only records the press; the modal result and the validation come from the button and
// FormCloseQuery.
void TqxInputStringForm::OKBtnClick(TObject*) { OKBtnpressed = true; }

// CanClose is not set here, so keeping the form open rests on CheckPromptText.
void TqxInputStringForm::FormCloseQuery(TObject*, bool&) {
  if (ModalResult() == mrOk)
    qxdialogs::CheckPromptText(Field, qxdialogs::PromptText(filtervalue, FilterDateEdit, Field));
}

void TqxInputStringForm::FormResize(TObject*) {
  if (!filtervalue) return;
  // Lays out whichever control is in use, the picker or the edit, with a left offset of 0 for the
  // single row.
  TWinControl* value = qxdialogs::PromptUsesPicker(Field) ? static_cast<TWinControl*>(FilterDateEdit) : filtervalue;
  qxdialogs::LayoutPrompt(this, FilterLabel, {value}, OKBtn, CancelBtn, 0);
}

bool qxInputFilterValue(TComponent* Owner, TField* Field, const String& Caption, String& Value) {
  TFreePtr<TqxInputStringForm> form(Create<TqxInputStringForm>(Owner));
  form->Field = Field;
  form->filtervalue->SetText(Value);
  form->FilterLabel->SetCaption(Caption);
  if (qxdialogs::PromptUsesPicker(Field))
    qxdialogs::UsePickerForEdit(form->filtervalue, form->FilterDateEdit, Field, Value);
  // Called directly so that the layout is done before ShowModal.
  form->FormResize(form.get());
  if (form->ShowModal() != mrOk) return false;
  Value = qxdialogs::PromptText(form->filtervalue, form->FilterDateEdit, Field);
  return true;
}
