// The time records: SYSTEMTIME to TDateTime and back over the calendar's
// edges, impossible records refused by both forms, values outside the
// calendar refused without touching the record, the local time from the
// installed clock; and the picker's date format type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"

namespace {

// Only the seven date and time fields are set; wDayOfWeek is left unset. A record that is later
// compared whole with memcmp therefore gets its weekday assigned afterwards, as want does below.
SYSTEMTIME Record(Word y, Word mo, Word d, Word h = 0, Word mi = 0, Word s = 0, Word ms = 0) {
  SYSTEMTIME st;
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// Each case goes from record to TDateTime through both the raising form and the Try form, then
// back into a record. The result must match the input byte for byte, with the weekday filled in by
// the conversion.
TEST(SystemTimeTest, RecordsRoundTripOverTheCalendarsEdges) {
  const struct {
    const char* What;
    SYSTEMTIME St;
    // This is the weekday DateTimeToSystemTime must write. The weekday in the input record plays
    // no part in the forward conversion.
    Word DayOfWeek;  // 0 = Sunday
  } cases[] = {
      {"the first day", Record(1, 1, 1), 1},
      {"the last millisecond", Record(9999, 12, 31, 23, 59, 59, 999), 5},
      {"29 February of a leap year", Record(2024, 2, 29, 12, 34, 56, 789), 4},
      {"29 February of a century leap year", Record(2000, 2, 29, 23, 59, 59, 999), 2},
      {"day zero", Record(1899, 12, 30), 6},
      {"before day zero, with a time", Record(1899, 12, 29, 6, 0, 0, 0), 5},
      {"the last millisecond of a day", Record(2023, 12, 31, 23, 59, 59, 999), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TDateTime value = SystemTimeToDateTime(c.St);
    TDateTime tried = -1;
    // Both forms must agree on every valid record, so a value from the Try form can replace one
    // from the raising form.
    ASSERT_TRUE(TrySystemTimeToDateTime(c.St, tried));
    EXPECT_EQ(tried, value);
    SYSTEMTIME back;
    // Every byte is filled with 0xAB first. The memcmp can then pass only if DateTimeToSystemTime
    // writes every field, wDayOfWeek included.
    std::memset(static_cast<void*>(&back), 0xAB, sizeof back);
    DateTimeToSystemTime(value, back);
    SYSTEMTIME want = c.St;
    want.wDayOfWeek = c.DayOfWeek;
    // memcmp compares the eight WORD fields at once. The streamed fields show what actually came
    // back when it fails.
    EXPECT_EQ(std::memcmp(&back, &want, sizeof want), 0)
        << back.wYear << "-" << back.wMonth << "-" << back.wDay << " " << back.wHour << ":" << back.wMinute << ":"
        << back.wSecond << "." << back.wMilliseconds << " dow " << back.wDayOfWeek;
  }
  // The weekday a caller writes into the record is not read.
  SYSTEMTIME odd = Record(2024, 3, 15);
  // A weekday of 42 still converts to the plain date, so the conversion neither checks nor uses
  // the field.
  odd.wDayOfWeek = 42;
  EXPECT_EQ(SystemTimeToDateTime(odd), EncodeDate(2024, 3, 15));
}

// A value is rounded to the nearest millisecond when it is split into a record, and the rounding
// carries into the larger fields.
TEST(SystemTimeTest, MillisecondsRoundAsDecodingRoundsThem) {
  SYSTEMTIME st;
  // (MSecsPerDay - 0.4) / MSecsPerDay is 0.4 ms short of midnight, i.e. 23:59:59.9996. Rounding
  // gives 24:00:00.000, which must carry over into 16 March at 00:00:00.000.
  DateTimeToSystemTime(EncodeDate(2024, 3, 15) + (MSecsPerDay - 0.4) / MSecsPerDay, st);
  EXPECT_EQ(Record(2024, 3, 16).wDay, st.wDay) << "23:59:59.9996 is the next day";
  EXPECT_EQ(st.wHour + st.wMinute + st.wSecond + st.wMilliseconds, 0);
  // 1234.4 ms past midnight rounds down to 1234 ms, which is 1 second and 234 milliseconds.
  DateTimeToSystemTime(EncodeDate(2024, 3, 15) + 1234.4 / MSecsPerDay, st);
  EXPECT_EQ(st.wSecond, 1);
  EXPECT_EQ(st.wMilliseconds, 234);
}

// Each impossible record must raise EConvertError from the plain form. The Try form must return
// false and leave its output untouched.
TEST(SystemTimeTest, ImpossibleRecordsRaiseAndTheTryFormLeavesTheValue) {
  const struct {
    const char* What;
    SYSTEMTIME St;
  } cases[] = {
      {"month 13", Record(2024, 13, 1)},
      {"month 0", Record(2024, 0, 1)},
      {"31 April", Record(2024, 4, 31)},
      {"29 February of a common year", Record(2023, 2, 29)},
      {"day 0", Record(2024, 1, 0)},
      {"hour 24", Record(2024, 1, 1, 24)},
      {"minute 60", Record(2024, 1, 1, 0, 60)},
      {"second 60", Record(2024, 1, 1, 0, 0, 60)},
      {"1000 ms", Record(2024, 1, 1, 0, 0, 0, 1000)},
      {"year 0", Record(0, 1, 1)},
      {"year 10000", Record(10000, 1, 1)},
      {"every field at its top", Record(65535, 65535, 65535, 65535, 65535, 65535, 65535)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_THROW(SystemTimeToDateTime(c.St), EConvertError);
    // 12345.5 is a sentinel. Finding it unchanged after a false return shows the Try form wrote
    // nothing on failure.
    TDateTime value = 12345.5;
    EXPECT_FALSE(TrySystemTimeToDateTime(c.St, value));
    EXPECT_EQ(value, 12345.5);
  }
}

TEST(SystemTimeTest, AValueOutsideTheCalendarRaisesAndLeavesTheRecord) {
  // The values are one day below the lowest date, one day above the highest, and 1e9 days, far
  // past both.
  const TDateTime outside[] = {MinDateTime - 1, MaxDateTime + 1, 1e9};
  for (TDateTime v : outside) {
    SYSTEMTIME st = Record(2024, 3, 15, 1, 2, 3, 4);
    const SYSTEMTIME before = st;
    EXPECT_THROW(DateTimeToSystemTime(v, st), EConvertError) << v;
    // The whole record is compared with the copy taken before the call. A single written field
    // would fail the check.
    EXPECT_EQ(std::memcmp(&st, &before, sizeof st), 0) << v;
  }
  // No number of milliseconds at all.
  for (TDateTime v : {std::nan(""), 1e12}) {
    // These values fail with EInvalidOp rather than EConvertError, and the record's day is still
    // 15 afterwards.
    SYSTEMTIME st = Record(2024, 3, 15);
    EXPECT_THROW(DateTimeToSystemTime(v, st), EInvalidOp) << v;
    EXPECT_EQ(st.wDay, 15);
  }
}

TEST(SystemTimeTest, LocalTimeIsTheInstalledClocks) {
  // The fake clock is fixed at 29 February 2024, 13:45:30.250. The guard installs it for this
  // scope, so GetLocalTime reads it instead of the real time.
  TFakeClock clock(EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250), 1000);
  TClockGuard guard(clock);
  SYSTEMTIME st;
  GetLocalTime(&st);
  SYSTEMTIME want = Record(2024, 2, 29, 13, 45, 30, 250);
  // 29 February 2024 is a Thursday, which is 4 when Sunday is 0.
  want.wDayOfWeek = 4;
  EXPECT_EQ(std::memcmp(&st, &want, sizeof st), 0);
  // A null record pointer must be accepted without writing or crashing.
  GetLocalTime(nullptr);  // no record, nothing written
}

// The enum's type info must map names to values in both directions, since layouts stream the
// picker's format by its name.
TEST(SystemTimeTest, ThePickersDateFormatStreamsByItsNames) {
  EXPECT_EQ(GetEnumName(TypeInfo<TDTDateFormat>(), static_cast<int>(TDTDateFormat::dfLong)), u"dfLong");
  EXPECT_EQ(GetEnumValue(TypeInfo<TDTDateFormat>(), u"dfShort"), static_cast<int>(TDTDateFormat::dfShort));
}

}  // namespace
