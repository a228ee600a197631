// The library's start-up and shut-down pair: repeatable, and undone by the
// stop so that a start after a stop installs everything again.
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "source/windows/grid/QxGridFactory.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

class QxEditsStart : public QxEditsFixture {};

void ExpectClassesRegistered() {
  for (const char16_t* name : {u"TqxMonthCalendar", u"TqxDateTimeColors", u"TqxPopupYearOptions", u"TqxPopupCalendar",
                               u"TqxDBDateTimePicker", u"TqxCalendarOptions"})
    EXPECT_NE(GetClass(name), nullptr) << StringToUtf8(name);
}

TEST_F(QxEditsStart, ASecondStartDoesNothingMoreAndAStopThenAStartInstallsAgain) {
  // Started by the fixture.
  EXPECT_TRUE(qxgrid::HasDateTimePickerCreator());
  ExpectClassesRegistered();
  InitializeQxEdits();
  // One stop undoes the start, however often it was made.
  FinalizeQxEdits();
  EXPECT_FALSE(qxgrid::HasDateTimePickerCreator());
  FinalizeQxEdits();
  EXPECT_FALSE(qxgrid::HasDateTimePickerCreator());
  InitializeQxEdits();
  EXPECT_TRUE(qxgrid::HasDateTimePickerCreator());
  ExpectClassesRegistered();
}

}  // namespace
