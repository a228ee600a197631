/*
 * Starts and stops the edits library, guarded by a file-level flag: a repeated start or a stop
 * without a start returns at once. The stop undoes only two steps of the start, the grid's
 * date/time picker entry and the picker unit, in the reverse of their start order; the class
 * registrations stay.
 */
#include "source/windows/edits/QxEdits.h"

#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/Qxdotdot.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/edits/qxgridpicker.h"
#include "source/windows/edits/qxmonthcalendar.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "source/windows/grid/QxGridFactory.h"

namespace qxedits {
namespace {

bool started = false;

}  // namespace
}  // namespace qxedits

void InitializeQxEdits() {
  using namespace qxedits;
  if (started) return;
  started = true;
  RegisterMonthCalendarClasses();
  RegisterDotDotClasses();
  RegisterComboBoxClasses();
  RegisterClass(TqxPopupCalendar::StaticClass());
  qxedits::RegisterLookupComboClasses();
  qxedits::InitializeDateTimePickerUnit();
  SetQxGridDateTimePickerCreator(&MakeGridDateTimePicker);
}

void FinalizeQxEdits() {
  using namespace qxedits;
  if (!started) return;
  started = false;
  // The entry is cleared before the picker unit is finalized, so the grid holds no creator once
  // the unit stops.
  SetQxGridDateTimePickerCreator(nullptr);
  qxedits::FinalizeDateTimePickerUnit();
}
