// Internal to source/windows/dialogs: what the title menu's two prompts
// (qxinputstring.h, qxinputstring2.h) share: the date pickers that stand in
// for their edits, the value check on OK and the placing of the controls.
#pragma once

#include <initializer_list>

#include "platform/core/System.h"

class TButton;
class TField;
class TForm;
class TLabel;
class TWinControl;
class TqxDBEdit;
class TqxDBDateTimePicker;

namespace qxdialogs {

// Date, date-time and time-stamp fields are typed with a date picker.
bool PromptUsesPicker(TField* Field);
// The picker takes the edit's place, bounds and tab order and the edit is
// hidden; it edits date and time, or the date alone for a date field, and
// shows Text when that reads as a date and time or as a date.
void UsePickerForEdit(TqxDBEdit* Edit, TqxDBDateTimePicker* Picker, TField* Field, const String& Text);
// The text of the control in use: the picker's for the picker types.
String PromptText(TqxDBEdit* Edit, TqxDBDateTimePicker* Picker, TField* Field);
// Raises the conversion error when Text does not suit the field's type.
void CheckPromptText(TField* Field, const String& Text);
// OK and Cancel, hidden until LayoutPrompt places them.
void MakePromptButtons(TForm* Form, TButton*& OKBtn, TButton*& CancelBtn);
// Once the layout's controls exist: OK at tab order OKTabOrder, Cancel next.
void OrderPromptButtons(TButton* OKBtn, TButton* CancelBtn, Integer OKTabOrder);
// The value controls in use start 8 pixels right of FilterLabel, the
// client is that edge + their width + 6 wide (at least MinClientWidth), OK
// and Cancel sit 12 pixels below the last one, right-aligned.
void LayoutPrompt(TForm* Form, TLabel* FilterLabel, std::initializer_list<TWinControl*> Values, TButton* OKBtn,
                  TButton* CancelBtn, Integer MinClientWidth);

}  // namespace qxdialogs
