// Calendar arithmetic, encoding and decoding of TDateTime values.
#include "platform/core/DateUtils.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace {

// This is the stamp day of 9999-12-31. DecodeDateFully rejects stamp days beyond it.
constexpr Integer kMaxStampDate = 3652059;  // 9999-12-31

// Days before the first of each month, for common and leap years.
constexpr Word kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

[[noreturn]] void DateEncodeError() { throw EConvertError(u"Invalid argument to date encode"); }
[[noreturn]] void TimeEncodeError() { throw EConvertError(u"Invalid argument to time encode"); }

// Day number of a date with 0001-01-01 as day 1 (the time stamp's day).
Integer StampDay(Word year, Word month, Word day) {
  // The result is the days in the whole years before, plus the Gregorian leap days y/4 - y/100 +
  // y/400, plus the days before the month and the day itself. For 1900-01-01, y=1899 gives 693135
  // + 474 - 18 + 4 + 0 + 1 = 693596; minus DateDelta that is TDateTime 2.
  Integer y = year - 1;
  // month must be 1..12 because it indexes the table. TryEncodeDate validates first, and IncMonth
  // computes a month in range.
  return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBefore[IsLeapYear(year) ? 1 : 0][month - 1] + day;
}

// Year, month and day of a time stamp day (1..kMaxStampDate).
void StampDayToDate(Integer stampDay, Word& year, Word& month, Word& day) {
  // The day count is split into 400-year, 100-year, 4-year and single-year cycles. A quotient of 4
  // at the century or year step occurs only on the last day of a longer cycle, which belongs to
  // the previous year. Stamp day 1 gives d=0, which is year 1, month 1, day 1.
  Integer d = stampDay - 1;  // days since 0001-01-01
  constexpr Integer D400 = 146097, D100 = 36524, D4 = 1461;
  Integer y = 1 + 400 * (d / D400);
  d %= D400;
  Integer c = d / D100;
  if (c == 4) c = 3;  // last day of a 400-year cycle
  y += 100 * c;
  d -= c * D100;
  y += 4 * (d / D4);
  d %= D4;
  Integer n = d / 365;
  if (n == 4) n = 3;  // last day of a 4-year cycle
  y += n;
  d -= n * 365;
  year = static_cast<Word>(y);
  const Word* before = kDaysBefore[IsLeapYear(year) ? 1 : 0];
  Word m = 1;
  while (d >= before[m]) ++m;
  month = m;
  day = static_cast<Word>(d - before[m - 1] + 1);
}

// Milliseconds of a TDateTime counted the framework's way: the whole-day part
// toward zero, the time of day as the absolute fraction.
Int64 RoundedMs(TDateTime value) {
  if (!std::isfinite(value)) throw EInvalidOp(u"Invalid floating point operation");
  double ms = std::nearbyint(value * MSecsPerDay);  // halves to even
  // The bound keeps the conversion to Int64 defined. The negated comparison also turns away a NaN.
  if (!(std::fabs(ms) < 9.2e18)) throw EInvalidOp(u"Invalid floating point operation");
  return static_cast<Int64>(ms);
}

}  // namespace

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  if (month < 1 || month > 12) return 0;
  const Word* before = kDaysBefore[IsLeapYear(year) ? 1 : 0];
  return static_cast<Word>(before[month] - before[month - 1]);
}

bool IsValidDate(Word year, Word month, Word day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  if (!IsValidDate(year, month, day)) return false;
  date = static_cast<TDateTime>(StampDay(year, month, day) - DateDelta);
  return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
  if (hour >= HoursPerDay || min >= MinsPerHour || sec >= SecsPerMin || msec >= MSecsPerSec) return false;
  // 12:30:00.000 is 750 minutes, or 45,000,000 ms, which divided by 86,400,000 gives 0.5208333.
  Integer ms = ((hour * MinsPerHour + min) * SecsPerMin + sec) * MSecsPerSec + msec;
  time = static_cast<TDateTime>(ms) / MSecsPerDay;
  return true;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value) {
  TDateTime d, t;
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
  // Before 1899-12-30 the time is subtracted, following the header's sign rule.
  value = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) DateEncodeError();
  return d;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) TimeEncodeError();
  return t;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, min, sec, msec);
  return d >= 0 ? d + t : d - t;
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  Int64 ms = RoundedMs(value);
  // For -1.25, ms is -108,000,000, so days is -1 and time is 21,600,000 (06:00). The stamp date is
  // then 693593.
  Int64 days = ms / MSecsPerDay;  // toward zero
  Int64 time = (ms < 0 ? -ms : ms) % MSecsPerDay;
  Int64 date = DateDelta + days;
  // The range is checked before narrowing to Integer.
  if (date < -2147483647 || date > 2147483647) throw EInvalidOp(u"Invalid floating point operation");
  return TTimeStamp{static_cast<Integer>(time), static_cast<Integer>(date)};
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
  TDateTime days = static_cast<TDateTime>(static_cast<Int64>(stamp.Date) - DateDelta);
  TDateTime time = static_cast<TDateTime>(stamp.Time) / MSecsPerDay;
  // Negative day counts subtract the time, undoing DateTimeToTimeStamp: stamp day 693593 with
  // 06:00 gives -1.25.
  return days < 0 ? days - time : days + time;
}

bool DecodeDateFully(TDateTime value, Word& year, Word& month, Word& day, Word& dow) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  if (ts.Date < 1 || ts.Date > kMaxStampDate) throw EConvertError(u"Invalid date and time value");
  StampDayToDate(ts.Date, year, month, day);
  // 1899-12-30 is stamp day 693594. 693594 % 7 = 6, so dow is 7, a Saturday.
  dow = static_cast<Word>(ts.Date % 7 + 1);  // day 1 was a Monday
  return IsLeapYear(year);
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
  Word dow;
  DecodeDateFully(value, year, month, day, dow);
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec) {
  // Only the time field is used, so no date range check applies here.
  Integer t = DateTimeToTimeStamp(value).Time;
  msec = static_cast<Word>(t % MSecsPerSec);
  t /= MSecsPerSec;
  sec = static_cast<Word>(t % SecsPerMin);
  t /= SecsPerMin;
  min = static_cast<Word>(t % MinsPerHour);
  hour = static_cast<Word>(t / MinsPerHour);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

Word DayOfWeek(TDateTime value) {
  Word y, m, d, dow;
  DecodeDateFully(value, y, m, d, dow);
  return dow;
}

// Both go through the millisecond time stamp, so they agree with what
// DecodeDate and DecodeTime see, and TimeOf equals EncodeTime of the parts.
TDateTime DateOf(TDateTime value) {
  return static_cast<TDateTime>(static_cast<Int64>(DateTimeToTimeStamp(value).Date) - DateDelta);
}

TDateTime TimeOf(TDateTime value) {
  return static_cast<TDateTime>(DateTimeToTimeStamp(value).Time) / MSecsPerDay;
}

void ReplaceTime(TDateTime& dateTime, TDateTime newTime) {
  TDateTime day = DateOf(dateTime);
  TDateTime time = TimeOf(newTime);
  // The sign rule is applied to the new day, so moving a time onto a date before 1899-12-30
  // subtracts it.
  dateTime = day >= 0 ? day + time : day - time;
}

void ReplaceDate(TDateTime& dateTime, TDateTime newDate) {
  TDateTime time = TimeOf(dateTime);
  TDateTime day = DateOf(newDate);
  dateTime = day >= 0 ? day + time : day - time;
}

TDateTime IncMonth(TDateTime value, Integer numberOfMonths) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  Word y, m, d;
  DecodeDate(value, y, m, d);
  // The target is counted in months from year 0. Limits of 12 and 120000 keep the year in 1..9999.
  // For 2024-01-31 + 1, months = 24289, giving 2024, month 2, and day min(31, 29) = 29.
  Int64 months = static_cast<Int64>(y) * 12 + (m - 1) + numberOfMonths;
  if (months < 12 || months >= 10000 * 12) DateEncodeError();
  Word ny = static_cast<Word>(months / 12), nm = static_cast<Word>(months % 12 + 1);
  Word nd = d < DaysInAMonth(ny, nm) ? d : DaysInAMonth(ny, nm);
  // The time of day comes from the original stamp. TimeStampToDateTime applies the sign rule for
  // the new day.
  return TimeStampToDateTime(TTimeStamp{ts.Time, StampDay(ny, nm, nd)});
}

TDateTime Now() { return CurrentClock().NowDateTime(); }

TDateTime Date() { return DateOf(Now()); }

TDateTime Time() { return TimeOf(Now()); }

// Date parsing uses this for two-number dates and for the two-digit-year window.
Word CurrentYear() {
  Word y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}
