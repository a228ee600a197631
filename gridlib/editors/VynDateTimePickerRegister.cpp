// Type information of the flat date-time pickers: the kind, the published
// properties, the registration of the classes for layouts, and the
// auto-tab message registered at start-up.
#include "gridlib/editors/VynDateTimePicker.h"
#include "platform/core/TypInfo.h"

// The names follow the order of the enumerators, so each name stands for the kind at the same
// position when layouts read or write Kind.
IMPLEMENT_ENUM_INFO(TVynDateTimeKind, u"dkDate", u"dkTime", u"dkDateTime")

namespace {

void PublishCustomDateTimePicker(TClassInfo& ci) {
  using C = TCustomDateTimePicker;
  TClassBuilder<C> b(ci);
  // The default matches the initial value of FAutoTab in the constructor-free initialiser.
  b.Property(u"AutoTab", &C::AutoTab, &C::SetAutoTab).Default(false);
}

// The builder is handed free functions because DateTime is not const (it first copies the embedded
// time picker's time in), and because Checked must be written through
// TVynDateTimePicker::SetChecked, which remembers an unchecked box read from a layout.
TDateTime GetDateTimeProp(TVynDateTimePicker* p) { return p->DateTime(); }
void SetDateTimeProp(TVynDateTimePicker* p, TDateTime v) { p->SetDateTime(v); }
TDateTime GetTimeProp(TVynDateTimePicker* p) { return p->Time(); }
void SetTimeProp(TVynDateTimePicker* p, TDateTime v) { p->SetTime(v); }
bool GetCheckedProp(TVynDateTimePicker* p) { return p->Checked(); }
void SetCheckedProp(TVynDateTimePicker* p, bool v) { p->SetChecked(v); }

void PublishVynDateTimePicker(TClassInfo& ci) {
  using C = TVynDateTimePicker;
  TClassBuilder<C> b(ci);
  b.Property(u"BorderStyle", &C::BorderStyle, &C::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"Kind", &C::Kind, &C::SetKind).Default(TVynDateTimeKind::dkDateTime);
  b.Property(u"DateTime", &GetDateTimeProp, &SetDateTimeProp).Type(TypeInfoDateTime());
  b.Property(u"Time", &GetTimeProp, &SetTimeProp).Type(TypeInfoDateTime());
  b.Property(u"Checked", &GetCheckedProp, &SetCheckedProp).Default(true);
  b.Property(u"TimeFormat", &C::TimeFormat, &C::SetTimeFormat);
  b.Property(u"Version", &C::Version, &C::SetVersion);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TCustomDateTimePicker, TDateTimePicker, PublishCustomDateTimePicker)
IMPLEMENT_CLASS_WITH(TVynDateTimePicker, TCustomDateTimePicker, PublishVynDateTimePicker)

namespace grideditors {

void RegisterDateTimePickerClasses() {
  // Registering the auto-tab message here makes it exist before any picker posts it.
  DTPShiftFocusMessage();
  RegisterClasses({TCustomDateTimePicker::StaticClass(), TVynDateTimePicker::StaticClass()});
}

}  // namespace grideditors
