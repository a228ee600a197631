/*
 * Implements the two-value range prompt, the one-value prompt doubled. FieldLabel carries the
 * caption and the two value rows sit to its right. qxInputFilterRange fills both rows, and for
 * date fields relabels them Oldest and Newest and swaps in two pickers. On OK both values are read
 * back through PromptText, the helper FormCloseQuery validated each one with.
 */
#include "source/windows/dialogs/qxinputstring2.h"

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxinputstringShared.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"

namespace qxdialogs {
namespace {

void PublishInputTwoString(TClassInfo& ci) {
  using F = TqxInputTwoStringForm;
  TClassBuilder<F> b(ci);
  b.Field(u"FieldLabel", &F::FieldLabel);
  b.Field(u"FilterLabel", &F::FilterLabel);
  b.Field(u"filtervalue", &F::filtervalue);
  b.Field(u"FilterLabel2", &F::FilterLabel2);
  b.Field(u"filterValue2", &F::filterValue2);
  b.Field(u"FilterDateEdit", &F::FilterDateEdit);
  b.Field(u"FilterDateEdit2", &F::FilterDateEdit2);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"FormResize", &F::FormResize);
}

}  // namespace

void RegisterInputTwoStringClasses() {
  RegisterUiClasses();
  RegisterClass(TqxInputTwoStringForm::StaticClass());
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxInputTwoStringForm, TForm, qxdialogs::PublishInputTwoString)

TqxInputTwoStringForm::TqxInputTwoStringForm(TComponent* AOwner) : TForm(AOwner) {
  qxdialogs::MakePromptButtons(this, OKBtn, CancelBtn);
  OKBtn->OnClick = TNotifyEvent(this, &TqxInputTwoStringForm::OKBtnClick);
}

void TqxInputTwoStringForm::AfterConstruction() {
  TForm::AfterConstruction();
  qxdialogs::OrderPromptButtons(OKBtn, CancelBtn, 2);
}

void TqxInputTwoStringForm::OKBtnClick(TObject*) { OKBtnpressed = true; }

void TqxInputTwoStringForm::FormCloseQuery(TObject*, bool&) {
  if (ModalResult() != mrOk) return;
  // Both bounds are checked against the same Field, the lower one first, then the upper one.
  qxdialogs::CheckPromptText(Field, qxdialogs::PromptText(filtervalue, FilterDateEdit, Field));
  qxdialogs::CheckPromptText(Field, qxdialogs::PromptText(filterValue2, FilterDateEdit2, Field));
}

void TqxInputTwoStringForm::FormResize(TObject*) {
  // Both edits must exist before anything is placed.
  if (!filtervalue || !filterValue2) return;
  const bool pickers = qxdialogs::PromptUsesPicker(Field);
  TWinControl* first = pickers ? static_cast<TWinControl*>(FilterDateEdit) : filtervalue;
  TWinControl* second = pickers ? static_cast<TWinControl*>(FilterDateEdit2) : filterValue2;
  // The value rows start 8 pixels right of FieldLabel's right edge, where the one-value form
  // passes 0.
  qxdialogs::LayoutPrompt(this, FilterLabel, {first, second}, OKBtn, CancelBtn,
                          FieldLabel->Left() + FieldLabel->Width() + 8);
}

bool qxInputFilterRange(TComponent* Owner, TField* Field, const String& Caption, const String& Label1,
                        const String& Label2, String& Value1, String& Value2) {
  TFreePtr<TqxInputTwoStringForm> form(Create<TqxInputTwoStringForm>(Owner));
  form->Field = Field;
  form->filtervalue->SetText(Value1);
  form->filterValue2->SetText(Value2);
  form->FieldLabel->SetCaption(Caption);
  form->FilterLabel->SetCaption(Label1);
  form->FilterLabel2->SetCaption(Label2);
  if (qxdialogs::PromptUsesPicker(Field)) {
    // For date pickers the caller's labels are replaced, so the Smallest and Largest labels from
    // FilterMenuItemClick show only for other field types.
    form->FilterLabel->SetCaption(u"Oldest");
    form->FilterLabel2->SetCaption(u"Newest");
    qxdialogs::UsePickerForEdit(form->filtervalue, form->FilterDateEdit, Field, Value1);
    qxdialogs::UsePickerForEdit(form->filterValue2, form->FilterDateEdit2, Field, Value2);
  }
  // Called directly so that both rows are laid out before ShowModal.
  form->FormResize(form.get());
  if (form->ShowModal() != mrOk) return false;
  Value1 = qxdialogs::PromptText(form->filtervalue, form->FilterDateEdit, Field);
  Value2 = qxdialogs::PromptText(form->filterValue2, form->FilterDateEdit2, Field);
  return true;
}
