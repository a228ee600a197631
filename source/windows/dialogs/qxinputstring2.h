// The title menu's two-value prompt TqxInputTwoStringForm (its layout in
// qxinputstring2.layout, caption "Custom Filter", client 278 x 119) and
// qxInputFilterRange, which runs it for a range.
//
// qxInputFilterRange(Owner, Field, Caption, Label1, Label2, Value1, Value2)
// makes the form (owned by Owner), puts Caption on FieldLabel, Label1 and
// Label2 beside the two edits and the values in them, shows it modally and
// answers whether it closed with OK, the values then holding the typed
// texts; the form is freed on every exit. A date, date-time or time-stamp
// field gets the labels "Oldest" and "Newest" and two date pickers in the
// edits' places, as qxInputFilterValue has one (qxinputstring.h).
//
// OK is refused while either value does not convert to the field's type:
// the conversion error is shown and the form stays open. The layout is the
// one-value prompt's, with the second value under the first, wide enough
// for the field's label.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"

class TButton;
class TField;
class TqxDBEdit;
class TqxDBDateTimePicker;

class TqxInputTwoStringForm : public TForm {
  DECLARE_CLASS(TqxInputTwoStringForm, TForm)
 public:
  explicit TqxInputTwoStringForm(TComponent* AOwner);

  // Reads the layout, then gives OK and Cancel their places in the tab order.
  void AfterConstruction() override;

  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void OKBtnClick(TObject* Sender);

  // ---- Published components (made by the layout) ----
  TLabel* FieldLabel = nullptr;
  TLabel* FilterLabel = nullptr;
  TqxDBEdit* filtervalue = nullptr;
  TLabel* FilterLabel2 = nullptr;
  TqxDBEdit* filterValue2 = nullptr;
  TqxDBDateTimePicker* FilterDateEdit = nullptr;
  TqxDBDateTimePicker* FilterDateEdit2 = nullptr;

  // ---- Fields ----
  bool OKBtnpressed = false;
  TField* Field = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
};

bool qxInputFilterRange(TComponent* Owner, TField* Field, const String& Caption, const String& Label1,
                        const String& Label2, String& Value1, String& Value2);

namespace qxdialogs {
void RegisterInputTwoStringClasses();
}
