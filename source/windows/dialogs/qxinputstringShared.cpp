#include "source/windows/dialogs/qxinputstringShared.h"

#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"

namespace qxdialogs {

bool PromptUsesPicker(TField* Field) {
  if (!Field) return false;
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftDate || t == TFieldType::ftDateTime || t == TFieldType::ftTimeStamp;
}

void UsePickerForEdit(TqxDBEdit* Edit, TqxDBDateTimePicker* Picker, TField* Field, const String& Text) {
  Picker->SetBounds(Edit->Left(), Edit->Top(), Edit->Width(), Edit->Height());
  // The picker takes the edit's place in the tab order, and the hidden
  // edit the picker's, so that the buttons keep theirs.
  const Integer order = Edit->TabOrder();
  Edit->SetTabOrder(Picker->TabOrder());
  Picker->SetTabOrder(order);
  const bool dateOnly = Field->DataType() == TFieldType::ftDate;
  Picker->SetUnboundDataType(dateOnly ? TqxDTEditDataType::qxDTEdtDate : TqxDTEditDataType::qxDTEdtDateTime);
  // A time of day with its AM/PM marker before it, as some locales write
  // it, is not read back by the library's scanner that fills the picker
  // from a prefilled text: the picker writes the hours 0 to 23 instead.
  if (!dateOnly) Picker->SetDisplayFormat(FormatSettings().ShortDateFormat + u" hh:nn:ss");
  if (qxIsDateTimeText(Text)) Picker->SetDateTime(StrToDateTime(Text));
  else if (qxIsDateText(Text)) Picker->SetDateTime(StrToDate(Text));
  Edit->Hide();
  Picker->Show();
}

String PromptText(TqxDBEdit* Edit, TqxDBDateTimePicker* Picker, TField* Field) {
  return PromptUsesPicker(Field) ? Picker->Text() : Edit->Text();
}

void CheckPromptText(TField* Field, const String& Text) {
  if (Field) qxCheckTextForType(Field->DataType(), Text);
}

void MakePromptButtons(TForm* Form, TButton*& OKBtn, TButton*& CancelBtn) {
  OKBtn = qxCreateDialogButton(Form, TBitBtnKind::bkOK);
  CancelBtn = qxCreateDialogButton(Form, TBitBtnKind::bkCancel);
}

void OrderPromptButtons(TButton* OKBtn, TButton* CancelBtn, Integer OKTabOrder) {
  OKBtn->SetTabOrder(OKTabOrder);
  CancelBtn->SetTabOrder(OKTabOrder + 1);
}

void LayoutPrompt(TForm* Form, TLabel* FilterLabel, std::initializer_list<TWinControl*> Values, TButton* OKBtn,
                  TButton* CancelBtn, Integer MinClientWidth) {
  // The layout resizes the form before the buttons exist.
  if (!OKBtn || !CancelBtn || !FilterLabel) return;
  const Integer left = FilterLabel->Left() + FilterLabel->Width() + 8;
  TWinControl* last = nullptr;
  for (TWinControl* v : Values) {
    v->SetLeft(left);
    last = v;
  }
  Form->SetClientWidth(std::max(left + last->Width() + 6, MinClientWidth));
  const Integer top = last->Top() + last->Height() + 12;
  CancelBtn->SetBounds(Form->ClientWidth() - 8 - CancelBtn->Width(), top, CancelBtn->Width(), CancelBtn->Height());
  OKBtn->SetBounds(CancelBtn->Left() - 8 - OKBtn->Width(), top, OKBtn->Width(), OKBtn->Height());
  OKBtn->Show();
  CancelBtn->Show();
}

}  // namespace qxdialogs
