// The time picker's embedded platform picker (time kind) under the clock:
// made the first time it is shown, following the clock and followed by it.
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"

// Zero until ShowEmbeddedPicker has made the picker; after that, only the time of day of its
// value, since TimeOf drops the date.
TDateTime TVynTimePickerDropDown::PickerTime() { return FTimePicker ? TimeOf(FTimePicker->Time()) : 0; }

// Does nothing until ShowEmbeddedPicker has made the picker, so a time set earlier is not kept
// here.
void TVynTimePickerDropDown::SetPickerTime(TDateTime Value) {
  if (FTimePicker) FTimePicker->SetTime(TimeOf(Value));
}

void TVynTimePickerDropDown::ShowEmbeddedPicker() {
  // Hiding keeps the picker object, so a later show reuses it instead of making another.
  if (!FShowTimePicker) {
    if (FTimePicker) FTimePicker->SetVisible(false);
    return;
  }
  if (!FPanel) return;
  if (!FTimePicker) {
    FTimePicker = new TDateTimePicker(this);
    FTimePicker->FreeNotification(this);
    FTimePicker->SetKind(TDateTimeKind::dtkTime);
    FTimePicker->SetParent(FPanel);
  }
  // OnChange is detached while the clock's time is copied in, so that SetTime cannot call
  // TimePickerChange back; it is attached again once the picker holds the new time.
  FTimePicker->OnChange = TNotifyEvent();
  FTimePicker->SetAlign(TAlign::alBottom);
  FTimePicker->SetVisible(true);
  FTimePicker->SetTime(TimeOf(FTime));
  FTimePicker->BringToFront();
  FTimePicker->OnChange = TNotifyEvent(this, &TVynTimePickerDropDown::TimePickerChange);
  FTimePicker->OnKeyDown = TKeyEvent(this, &TVynTimePickerDropDown::DropDownControlKeyDown);
  FTimePicker->OnKeyUp = TKeyEvent(this, &TVynTimePickerDropDown::DropDownControlKeyUp);
  FTimePicker->OnKeyPress = TKeyPressEvent(this, &TVynTimePickerDropDown::DropDownControlKeyPress);
  FTimePicker->SetFormat(FShowSeconds ? u"hh:mm:ss" : u"hh:mm");
  FPanel->SetHeight(FTimePicker->Height() + 170);
}
