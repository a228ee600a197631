// The time records: the local time of the installed clock and the
// conversions between SYSTEMTIME and TDateTime.
#include "platform/core/DateUtils.h"
#include "platform/ui/Windows.h"

void GetLocalTime(SYSTEMTIME* Time) {
  if (Time) DateTimeToSystemTime(Now(), *Time);
}

void DateTimeToSystemTime(TDateTime Value, SYSTEMTIME& Time) {
  // Decoded whole before the record is touched, so a value that raises
  // leaves it as it was.
  Word year, month, day, dow, hour, minute, second, ms;
  DecodeDateFully(Value, year, month, day, dow);
  DecodeTime(Value, hour, minute, second, ms);
  Time.wYear = year;
  Time.wMonth = month;
  Time.wDayOfWeek = static_cast<WORD>(dow - 1);
  Time.wDay = day;
  Time.wHour = hour;
  Time.wMinute = minute;
  Time.wSecond = second;
  Time.wMilliseconds = ms;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& Time) {
  return EncodeDateTime(Time.wYear, Time.wMonth, Time.wDay, Time.wHour, Time.wMinute, Time.wSecond, Time.wMilliseconds);
}

bool TrySystemTimeToDateTime(const SYSTEMTIME& Time, TDateTime& Value) {
  return TryEncodeDateTime(Time.wYear, Time.wMonth, Time.wDay, Time.wHour, Time.wMinute, Time.wSecond,
                           Time.wMilliseconds, Value);
}
