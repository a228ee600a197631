// The title menu's one-value prompt TqxInputStringForm (its layout in
// qxinputstring.layout, caption "Custom Filter", client 278 x 86) and
// qxInputFilterValue, which runs it.
//
// qxInputFilterValue(Owner, Field, Caption, Value) makes the form (owned by
// Owner), puts Caption on FilterLabel and Value in the edit, shows it
// modally and answers whether it closed with OK, Value then holding the
// typed text; the form is freed on every exit. For a date, date-time or
// time-stamp field a date picker takes the edit's place (date and time for
// the latter two, the date alone for a date); a Value reading as a date and
// time, or as a date, is shown in it, any other leaves it empty, and the
// answer is the picker's text.
//
// OK is refused while the value does not convert to the field's type: the
// conversion error is shown (through the application's error display) and
// the form stays open. The layout puts the value control 8 pixels right of
// the label, fits the width to it and sets OK and Cancel 12 pixels below.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"

class TButton;
class TField;
class TqxDBEdit;
class TqxDBDateTimePicker;

class TqxInputStringForm : public TForm {
  DECLARE_CLASS(TqxInputStringForm, TForm)
 public:
  explicit TqxInputStringForm(TComponent* AOwner);

  // Reads the layout, then gives OK and Cancel their places in the tab order.
  void AfterConstruction() override;

  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void OKBtnClick(TObject* Sender);

  // ---- Published components (made by the layout) ----
  TLabel* FilterLabel = nullptr;
  TqxDBEdit* filtervalue = nullptr;
  TqxDBDateTimePicker* FilterDateEdit = nullptr;

  // ---- Fields ----
  bool OKBtnpressed = false;
  TField* Field = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
};

bool qxInputFilterValue(TComponent* Owner, TField* Field, const String& Caption, String& Value);

namespace qxdialogs {
void RegisterInputStringClasses();
}
