// The picker's drop-down calendar: opening, closing, the keys while it is
// down, the unit's mouse hook and the deferred destruction of the calendar.
#include "source/windows/edits/qxdbdatetimepicker.h"

namespace qxdbdatetimepicker {

HHOOK CalendarMouseHook = 0;

LRESULT qxCalendarMouseHookProc(int Code, WPARAM Message, LPARAM Info) {
  return CallNextHookEx(CalendarMouseHook, Code, Message, Info);
}

void RemoveCalendarMouseHook() {
  if (CalendarMouseHook == 0) return;
  UnhookWindowsHookEx(CalendarMouseHook);
  CalendarMouseHook = 0;
}

}  // namespace qxdbdatetimepicker

void TqxDBCustomDateTimePicker::DropDown() {}

void TqxDBCustomDateTimePicker::CloseUp(bool) { qxdbdatetimepicker::RemoveCalendarMouseHook(); }

bool TqxDBCustomDateTimePicker::GetDroppedDown() { return false; }

void TqxDBCustomDateTimePicker::HandleDropDownKeys(Word&, TShiftState) {}

void TqxDBCustomDateTimePicker::ButtonClick(TObject*) {}

bool TqxDBCustomDateTimePicker::DropDownWndProc(TMessage&) { return false; }

void TqxDBCustomDateTimePicker::DestroyCalendar() {}

TDateTime TqxDBCustomDateTimePicker::CalendarDateTime() { return FDateTime; }
