// Dates and times in the framework's representation.
//
// A TDateTime is a count of days since 1899-12-30; the fraction is the time
// of day. Before that day the whole-day part counts toward zero and the time
// of day is the absolute value of the fraction: -1.25 is 1899-12-29 06:00.
// Valid dates run from 0001-01-01 to 9999-12-31.
//
// Text conversions read FormatSettings() at every call (date order and
// separators, time separator, AM/PM strings, month and day names, the
// two-digit-year window). The current date and time come from the clock of
// Clock.h, so a test's fake clock also fixes "today" and the current year.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerHour = 60;
constexpr Integer SecsPerMin = 60;
constexpr Integer MSecsPerSec = 1000;
constexpr Integer MinsPerDay = HoursPerDay * MinsPerHour;
constexpr Integer SecsPerDay = MinsPerDay * SecsPerMin;
constexpr Integer MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 0001-01-01 (time stamp day 1) to 1899-12-30, and from
// 1899-12-30 to 1970-01-01.
constexpr Integer DateDelta = 693594;
constexpr Integer UnixDateDelta = 25569;
constexpr TDateTime MinDateTime = -693593.0;               // 0001-01-01 00:00
constexpr TDateTime MaxDateTime = 2958465.99999999;         // 9999-12-31 23:59:59.999

// Time stamp: milliseconds of the day and days since 0001-01-01 plus one.
struct TTimeStamp {
  Integer Time = 0;
  Integer Date = 0;
  friend constexpr bool operator==(const TTimeStamp&, const TTimeStamp&) = default;
};

// Calendar (proleptic Gregorian).
bool IsLeapYear(Word year);
// Days of the month (0 for a month outside 1..12).
Word DaysInAMonth(Word year, Word month);
bool IsValidDate(Word year, Word month, Word day);

// Encoding. The Try forms answer false for invalid arguments; the others raise
// EConvertError "Invalid argument to date encode" / "... time encode".
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec, TDateTime& value);
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
// Date plus time (minus the time before 1899-12-30).
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);

// Decoding rounds to the nearest millisecond first, so 23:59:59.9999 is the
// next day. A NaN or infinite value, or one too large for a millisecond count,
// raises EInvalidOp; a date outside 0001-01-01..9999-12-31 raises
// EConvertError (DecodeTime only needs a finite value).
TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
// Also answers the day of the week (1 = Sunday) and whether the year is leap.
bool DecodeDateFully(TDateTime value, Word& year, Word& month, Word& day, Word& dow);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);
// 1 = Sunday ... 7 = Saturday.
Word DayOfWeek(TDateTime value);

// Whole-day part (toward zero) and time of day (always 0 <= t < 1), both
// taken after rounding to the millisecond as DecodeDate/DecodeTime do.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// The day of dateTime with the time of day of newTime, and the reverse.
void ReplaceTime(TDateTime& dateTime, TDateTime newTime);
void ReplaceDate(TDateTime& dateTime, TDateTime newDate);
// Moves by whole months; a day beyond the target month's end becomes its last
// day (31 January + 1 month = 28 or 29 February). The time of day is kept.
TDateTime IncMonth(TDateTime value, Integer numberOfMonths = 1);

// The current moment from the clock (local time).
TDateTime Now();
TDateTime Date();
TDateTime Time();
Word CurrentYear();

// Formatting with the framework's tokens (case does not matter):
//   d dd            day number (dd: two digits)       ddd dddd  short / long day name
//   ddddd           ShortDateFormat                   dddddd    LongDateFormat
//   m mm            month number; a minute when it follows an hour token
//                   directly or with one literal character between ("hh:mm")
//   mmm mmmm        short / long month name
//   yy              two-digit year                    y, yyy, yyyy...  full year
//   h hh            hour; 1..12 when this format has an am/pm token
//   n nn  s ss      minutes, seconds                  z zzz     milliseconds
//   t tt            ShortTimeFormat / LongTimeFormat
//   c               ShortDateFormat, then a blank and LongTimeFormat unless the
//                   time is midnight
//   am/pm a/p       the letters as written (before noon the first, else the last)
//   ampm            TimeAMString / TimePMString
//   /  :            DateSeparator / TimeSeparator
//   '...' "..."     literal text
// An empty format means "c". Other characters are copied.
String FormatDateTime(StringView format, TDateTime value);
String DateTimeToStr(TDateTime value);  // "c"
String DateToStr(TDateTime value);      // ShortDateFormat
String TimeToStr(TDateTime value);      // LongTimeFormat

// Parsing. A date is numbers in the order of ShortDateFormat (the first of
// d, m, y decides) separated by DateSeparator; two numbers mean the current
// year; a year of one or two digits falls in the hundred years that end
// TwoDigitYearCenturyWindow years after the current year. A time is hours,
// then optional minutes, seconds and a fraction of a second after
// DecimalSeparator, with TimeAMString/TimePMString (or AM/PM) before or after
// it. Blanks around the parts are allowed; nothing else may follow.
// Failures raise EConvertError "'<text>' is not a valid date" (time, date and
// time).
bool TryStrToDate(StringView s, TDateTime& value);
bool TryStrToTime(StringView s, TDateTime& value);
bool TryStrToDateTime(StringView s, TDateTime& value);
TDateTime StrToDate(StringView s);
TDateTime StrToTime(StringView s);
TDateTime StrToDateTime(StringView s);
TDateTime StrToDateDef(StringView s, TDateTime def);
TDateTime StrToTimeDef(StringView s, TDateTime def);
TDateTime StrToDateTimeDef(StringView s, TDateTime def);
