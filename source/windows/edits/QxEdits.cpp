#include "source/windows/edits/QxEdits.h"

#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxmonthcalendar.h"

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
  qxdbdatetimepicker::InitializeUnit();
}

void FinalizeQxEdits() {
  using namespace qxedits;
  if (!started) return;
  started = false;
  qxdbdatetimepicker::FinalizeUnit();
}
