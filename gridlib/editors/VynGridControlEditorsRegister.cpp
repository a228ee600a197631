// Type information of the grid's check box, push button and date editors
// and of the form controls' combo, and the registration of their classes.
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/TypInfo.h"

namespace {

// The type information reads and writes the published Text property through this getter and setter
// pair.
String GetButtonText(TGridButton* b) { return b->Text(); }
void SetButtonText(TGridButton* b, String v) { b->SetText(v); }

void PublishGridButton(TClassInfo& ci) {
  TClassBuilder<TGridButton> b(ci);
  b.Property(u"Text", &GetButtonText, &SetButtonText);
}

// Text is read from PickerText and written through SetText, so the property shows what the picker
// displays.
String GetPickerText(TGridDatePicker* p) { return p->PickerText(); }
void SetPickerText(TGridDatePicker* p, String v) { p->SetText(v); }

void PublishGridDatePicker(TClassInfo& ci) {
  using C = TGridDatePicker;
  TClassBuilder<C> b(ci);
  // Marked not stored, so Text is reachable by name but not kept with the component; the three
  // calendar options below declare defaults instead.
  b.Property(u"Text", &GetPickerText, &SetPickerText).Stored(false);
  b.Property(u"Weeknumbers", &C::Weeknumbers, &C::SetWeeknumbers).Default(false);
  b.Property(u"ShowToday", &C::ShowToday, &C::SetShowToday).Default(true);
  b.Property(u"ShowTodayCircle", &C::ShowTodayCircle, &C::SetShowTodayCircle).Default(true);
}

}  // namespace

IMPLEMENT_CLASS(TGridCheckBox, TCheckBox)
IMPLEMENT_CLASS_WITH(TGridButton, TButton, PublishGridButton)
IMPLEMENT_CLASS_WITH(TGridDatePicker, TDateTimePicker, PublishGridDatePicker)
IMPLEMENT_CLASS(TGridDateTimePicker, TVynDateTimePicker)
IMPLEMENT_CLASS(TControlCombo, TQYRComboBox)

namespace grideditors {

void RegisterGridControlEditorClasses() {
  // One call registers all five classes, so each can then be found by its class.
  RegisterClasses({TGridCheckBox::StaticClass(), TGridButton::StaticClass(), TGridDatePicker::StaticClass(),
                   TGridDateTimePicker::StaticClass(), TControlCombo::StaticClass()});
}

}  // namespace grideditors
