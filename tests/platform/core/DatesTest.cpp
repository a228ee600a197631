/*
 * Checks the serial date arithmetic, formatting, parsing and clock functions against fixed
 * expectations. Whole days count from 1899-12-30, and the time of day is the fraction of the
 * value. Tests that depend on the current year or change FormatSettings all use the DatesTest
 * fixture, which holds a TLocaleGuard and installs a fake clock for its lifetime. The plain TEST
 * cases call only pure calendar functions or build their own TFakeClock and TClockGuard. The
 * expected Chinese strings are the month names, day names and AM/PM strings of the locale in
 * effect under the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"

namespace {

// Year, month and day used by the case tables; in StrToDateFollowsTheShortDateOrder a year of 0
// marks a row that must fail to parse.
struct TYmd {
  Word y, m, d;
};

// Converts to UTF-8 so gtest prints failing UTF-16 text readably, and so comparisons are made on
// the UTF-8 bytes.
std::string Show(StringView s) { return StringToUtf8(s); }

// Fixed "now" for everything that depends on the current year.
class DatesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so locale_ comes first, then clock_, then guard_,
  // which takes clock_ and must follow it. The clock starts at 2024-06-15 10:00 with a tick count
  // of 5000, so every missing-year and two-digit-year case below has a fixed answer.
  DatesTest() : clock_(EncodeDateTime(2024, 6, 15, 10, 0, 0, 0), 5000), guard_(clock_) {}
  TLocaleGuard locale_;
  TFakeClock clock_;
  TClockGuard guard_;
};

// Decodes only the date part and checks each field on its own, tagging any failure with what; the
// time of day is ignored.
void ExpectDate(TDateTime v, Word y, Word m, Word d, const std::string& what) {
  Word yy, mm, dd;
  DecodeDate(v, yy, mm, dd);
  EXPECT_EQ(yy, y) << what;
  EXPECT_EQ(mm, m) << what;
  EXPECT_EQ(dd, d) << what;
}

}  // namespace

// Gregorian rule: divisible by 4 except centuries not divisible by 400, so 1900 and 2100 are
// common years and 1600 and 2000 are leap years. Year 1 is common and year 4 is leap.
TEST(DateCalendar, LeapYearsAndMonthLengths) {
  struct Case {
    Word year;
    bool leap;
  } leaps[] = {{1600, true}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {4, true}, {1, false}};
  for (auto c : leaps) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;

  struct Month {
    Word year, month, days;
  } months[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2024, 4, 30},
                {2024, 12, 31}, {2024, 1, 31}, {2024, 13, 0}, {2024, 0, 0}};
  // DaysInAMonth returns 0 for month 0 or 13 rather than raising.
  for (auto c : months) EXPECT_EQ(DaysInAMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// Serial 0 is 1899-12-30 and whole days count both ways from it. For example, 1900-01-01 is two
// days later, giving 2, and 1900-03-01 is 61 because 1900 has no February 29. DayOfWeek numbers
// Sunday as 1, so 7 for the zero date makes it a Saturday.
TEST(DateCalendar, EncodeDecodeBothSidesOfTheZeroDate) {
  struct Case {
    TYmd date;
    double serial;
    Word dow;  // 1 = Sunday
  } cases[] = {
      {{1899, 12, 30}, 0, 7},       {{1899, 12, 29}, -1, 6},       {{1899, 12, 31}, 1, 1},
      {{1900, 1, 1}, 2, 2},         {{1900, 3, 1}, 61, 5},         {{2024, 2, 29}, 45351, 5},
      {{1, 1, 1}, -693593, 2},      {{9999, 12, 31}, 2958465, 6},  {{1800, 1, 1}, -36522, 4},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.date.y) + "-" + std::to_string(c.date.m) + "-" + std::to_string(c.date.d);
    // Each row checks both directions: encoding must hit the exact double, and that serial must
    // decode back to the same date.
    EXPECT_EQ(EncodeDate(c.date.y, c.date.m, c.date.d), c.serial) << what;
    ExpectDate(c.serial, c.date.y, c.date.m, c.date.d, what);
    EXPECT_EQ(DayOfWeek(c.serial), c.dow) << what;
  }
}

TEST(DateCalendar, TimeOfDayBeforeTheZeroDateCountsForward) {
  // -1.25: the day before the zero date at 06:00 (day toward zero, the
  // fraction's absolute value is the time).
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  // Negative values keep the date in the integer part and the time in the absolute fraction. So
  // -0.5 is day 0 at 12:00, and -2.75 is 1899-12-28 at 18:00, not six hours after -3.
  struct Case {
    double value;
    TYmd date;
    Word h, n, s, ms;
  } cases[] = {
      {-1.25, {1899, 12, 29}, 6, 0, 0, 0},
      {-0.5, {1899, 12, 30}, 12, 0, 0, 0},
      {-2.75, {1899, 12, 28}, 18, 0, 0, 0},
      {1.25, {1899, 12, 31}, 6, 0, 0, 0},
      // Rounded to the millisecond first: this is the next midnight.
      {45351.9999999999, {2024, 3, 1}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Word y, m, d, h, n, s, ms;
    DecodeDateTime(c.value, y, m, d, h, n, s, ms);
    // Packs the date into one number so a row fails with a single message; 2024-03-01 packs to
    // 20240301.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.date.y * 10000 + c.date.m * 100 + c.date.d) << c.value;
    // Packs the time with the hour scaled by 10^7; 06:00:00.000 packs to 60000000.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, c.h * 10000000 + c.n * 100000 + c.s * 1000 + c.ms) << c.value;
  }
  // DateOf truncates toward zero and TimeOf returns the absolute fraction, so -1.25 splits into
  // -1.0 and 0.25.
  EXPECT_EQ(DateOf(-1.25), -1.0);
  EXPECT_EQ(TimeOf(-1.25), 0.25);

  // A time stamp holds milliseconds of the day and a day count that puts serial 0 at DateDelta.
  // For -1.25 that is 21600000 ms on day DateDelta-1, and 0001-01-01 is day 1.
  TTimeStamp ts = DateTimeToTimeStamp(-1.25);
  EXPECT_EQ(ts, (TTimeStamp{6 * 3600000, DateDelta - 1}));
  EXPECT_EQ(TimeStampToDateTime(ts), -1.25);
  EXPECT_EQ(DateTimeToTimeStamp(0), (TTimeStamp{0, DateDelta}));
  EXPECT_EQ(DateTimeToTimeStamp(EncodeDate(1, 1, 1)).Date, 1);

  // Replacing the time of -3.5 with 0.75 keeps day -3 and gives -3.75 (18:00). ReplaceDate with
  // 2.0 then keeps the 0.75 fraction, giving 2.75.
  TDateTime v = -3.5;
  ReplaceTime(v, 0.75);
  EXPECT_EQ(v, -3.75);
  ReplaceDate(v, 2.0);
  EXPECT_EQ(v, 2.75);
}

// Years outside 1..9999, months 0 or 13, day 0 and days past the month end all fail. On failure
// the Try form must leave its output at 123, and the throwing form raises EConvertError with a
// fixed message.
TEST(DateCalendar, InvalidEncodeArgumentsRaise) {
  struct DateCase {
    Word y, m, d;
  } dates[] = {{0, 1, 1}, {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 1, 0}, {2024, 4, 31}};
  for (auto c : dates) {
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, v));
    EXPECT_EQ(v, 123);
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, u"Invalid argument to date encode");
    }
  }
  struct TimeCase {
    Word h, n, s, ms;
  } times[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {99, 99, 99, 9999}};
  for (auto c : times) {
    TDateTime v;
    EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.ms, v));
    try {
      EncodeTime(c.h, c.n, c.s, c.ms);
      ADD_FAILURE() << c.h << ":" << c.n << ":" << c.s << "." << c.ms;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, u"Invalid argument to time encode");
    }
  }
  // The last valid time is one millisecond short of a full day, so it stays below 1.0 and never
  // rolls into the next date.
  EXPECT_EQ(EncodeTime(23, 59, 59, 999), (86400000.0 - 1) / 86400000.0);
  EXPECT_THROW(EncodeDateTime(2024, 1, 1, 24, 0, 0, 0), EConvertError);
}

// NaN, infinity and values too large for a day count raise EInvalidOp. Finite values one day past
// 9999-12-31 or one day before 0001-01-01 raise EConvertError.
TEST(DateCalendar, DecodingValuesThatAreNoDate) {
  Word y, m, d;
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
    EXPECT_THROW(DecodeDate(bad, y, m, d), EInvalidOp) << bad;
  for (double bad : {2958466.0, -693594.0, 1e9}) EXPECT_THROW(DecodeDate(bad, y, m, d), EConvertError) << bad;
  // yyyy needs the date, so a NaN value raises when it is formatted.
  EXPECT_THROW(FormatDateTime(u"yyyy", std::nan("")), EInvalidOp);
  // A time-only format does not need the date.
  EXPECT_EQ(FormatDateTime(u"hh:nn", 1e9 + 0.5), u"12:00");
}

// IncMonth keeps the day unless the target month is shorter, in which case it uses that month's
// last day. For example, 2024-02-29 plus 12 months gives 2025-02-28, but plus 48 lands on the leap
// day of 2028. Minus 13 months from 2024-01 reaches 2022-12.
TEST(DateCalendar, IncMonthClampsToTheMonthEnd) {
  struct Case {
    TYmd from;
    Integer months;
    TYmd to;
  } cases[] = {
      {{2024, 1, 31}, 1, {2024, 2, 29}},  {{2023, 1, 31}, 1, {2023, 2, 28}},   {{2024, 3, 31}, -1, {2024, 2, 29}},
      {{2024, 5, 31}, 1, {2024, 6, 30}},  {{2024, 12, 15}, 1, {2025, 1, 15}},  {{2024, 1, 15}, -13, {2022, 12, 15}},
      {{2024, 2, 29}, 12, {2025, 2, 28}}, {{2024, 2, 29}, 48, {2028, 2, 29}},  {{2024, 8, 31}, 0, {2024, 8, 31}},
      {{1899, 12, 15}, 1, {1900, 1, 15}}, {{1900, 1, 31}, -1, {1899, 12, 31}},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.from.y) + "-" + std::to_string(c.from.m) + "-" +
                             std::to_string(c.from.d) + " + " + std::to_string(c.months);
    // Every start carries 06:30 so the time part can be checked after the move, including rows
    // that cross between negative and positive serials.
    TDateTime r = IncMonth(EncodeDateTime(c.from.y, c.from.m, c.from.d, 6, 30, 0, 0), c.months);
    ExpectDate(r, c.to.y, c.to.m, c.to.d, what);
    Word h, n, s, ms;
    DecodeTime(r, h, n, s, ms);
    EXPECT_EQ(h * 100 + n, 630) << what;  // the time of day survives, also across the zero date
  }
  // Stepping past December 9999 or before January of year 1 raises rather than clamping.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_THROW(IncMonth(EncodeDate(1, 1, 1), -1), EConvertError);
}

TEST_F(DatesTest, FormatTokens) {
  const TDateTime v = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday afternoon
  // The rows after the minute note mark its limits. Two characters between the hour and m (": ")
  // or a quoted literal leave m as a month. mmm stays a month name. m after nn is a month, because
  // only an hour token turns it into minutes. An empty format prints the same as c.
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  } cases[] = {
      {u"d", u"5"},
      {u"dd", u"05"},
      {u"ddd", u"週二"},
      {u"dddd", u"星期二"},
      {u"ddddd", u"2024/3/5"},
      {u"dddddd", u"2024年3月5日"},
      {u"m", u"3"},
      {u"mm", u"03"},
      {u"mmm", u"三月"},
      {u"mmmm", u"三月"},
      {u"yy", u"24"},
      {u"y", u"2024"},
      {u"yyy", u"2024"},
      {u"yyyy", u"2024"},
      {u"YYYY-MM-DD", u"2024-03-05"},
      {u"h", u"14"},
      {u"hh", u"14"},
      {u"n", u"7"},
      {u"nn", u"07"},
      {u"s", u"9"},
      {u"ss", u"09"},
      {u"z", u"45"},
      {u"zzz", u"045"},
      // m after an hour token, directly or with one literal between, is a minute.
      {u"hh:mm", u"14:07"},
      {u"h mm", u"14 07"},
      {u"hhmm", u"1407"},
      {u"h:m:ss", u"14:7:09"},
      {u"hh: mm", u"14: 03"},
      {u"hh'h'mm", u"14h03"},
      {u"hh:mmm", u"14:三月"},
      {u"mm/dd hh", u"03/05 14"},
      {u"nn:mm", u"07:03"},
      // am/pm tokens switch the hours to twelve, before or after them.
      {u"h am/pm", u"2 pm"},
      {u"hh AM/PM", u"02 PM"},
      {u"Am/Pm h", u"Pm 2"},
      {u"h a/p", u"2 p"},
      {u"A/P hh", u"P 02"},
      {u"ampm h:nn", u"下午 2:07"},
      {u"AMPM hh:nn:ss", u"下午 02:07:09"},
      {u"a", u"a"},
      {u"t", u"下午 02:07"},
      {u"tt", u"下午 02:07:09"},
      {u"c", u"2024/3/5 下午 02:07:09"},
      {u"", u"2024/3/5 下午 02:07:09"},
      // Quoted literals and plain characters.
      {u"'yyyy' yyyy", u"yyyy 2024"},
      {u"\"dd\"dd", u"dd05"},
      {u"'it''s'", u"its"},
      {u"yyyy 'open", u"2024 open"},
      {u"x#e!", u"x#e!"},
  };
  // Compares UTF-8 text so a mismatch prints readable characters.
  for (const auto& c : cases) EXPECT_EQ(Show(FormatDateTime(c.format, v)), Show(c.expected)) << Show(c.format);
}

// Hour 0 prints as 12 am and hour 12 as 12 pm, while 13..23 drop twelve. am/pm and ampm in the
// same format share the twelve-hour switch but print different strings.
TEST_F(DatesTest, TwelveHourClockAroundMidnightAndNoon) {
  struct Case {
    Word hour;
    const char16_t* expected;
  } cases[] = {{0, u"12 am 上午 0"}, {1, u"1 am 上午 1"}, {11, u"11 am 上午 11"},
               {12, u"12 pm 下午 12"}, {13, u"1 pm 下午 13"}, {23, u"11 pm 下午 23"}};
  for (auto c : cases) {
    TDateTime v = EncodeTime(c.hour, 30, 0, 0);
    // Without an am/pm token in the same format the hour stays 0..23.
    EXPECT_EQ(Show(FormatDateTime(u"h am/pm ampm", v) + u" " + FormatDateTime(u"h", v)), Show(c.expected));
  }
}

// DateTimeToStr adds the long time only when the time is not exactly zero. One millisecond past
// midnight brings in 12:00:00, because the long time shows seconds and not milliseconds. A
// negative serial formats with the date toward zero and the absolute fraction as the time.
TEST_F(DatesTest, ShortDateLongTimeLeavesOutMidnight) {
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), u"2024/3/5");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 5, 0, 0, 0, 1)), u"2024/3/5 上午 12:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 5, 0, 0, 1, 0)), u"2024/3/5 上午 12:00:01");
  EXPECT_EQ(DateToStr(EncodeDateTime(2024, 3, 5, 9, 0, 0, 0)), u"2024/3/5");
  EXPECT_EQ(TimeToStr(EncodeDateTime(2024, 3, 5, 9, 5, 0, 0)), u"上午 09:05:00");
  EXPECT_EQ(FormatDateTime(u"yyyy/mm/dd hh:nn", -1.25), u"1899/12/29 06:00");
}

// A slash or colon in a format prints the current DateSeparator or TimeSeparator, but a quoted one
// prints as written: '/': gives "/.". Each call reads the changed settings, including the AM/PM
// strings.
TEST_F(DatesTest, FormatFollowsTheLocaleAtEveryCall) {
  const TDateTime v = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = u'-';
  fs.TimeSeparator = u'.';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  EXPECT_EQ(FormatDateTime(u"yyyy/mm/dd hh:nn", v), u"2024-03-05 14.07");
  EXPECT_EQ(FormatDateTime(u"'/':", v), u"/.");
  EXPECT_EQ(DateTimeToStr(v), u"05-03-2024 14.07.09");
  EXPECT_EQ(FormatDateTime(u"ampm", v), u"PM");
  // A locale format that names itself is expanded one level only.
  fs.LongTimeFormat = u"tt hh";
  // TimeToStr expands tt into LongTimeFormat, and the tt inside that expansion yields nothing,
  // leaving the space and the hour.
  EXPECT_EQ(TimeToStr(v), u" 14");
}

// The order of y, M and d in ShortDateFormat decides which number is which, and only the current
// DateSeparator separates them. Spaces around numbers are allowed. Two numbers take the year from
// the fixture clock, and a four-digit year such as 0033 is used as written. Trailing text, a time
// part, a single number, empty text, an empty field or an impossible day all fail.
TEST_F(DatesTest, StrToDateFollowsTheShortDateOrder) {
  struct Case {
    const char16_t* format;
    Char sep;
    const char16_t* text;
    TYmd expected;  // year 0: not a date
  } cases[] = {
      {u"yyyy/M/d", u'/', u"2024/3/5", {2024, 3, 5}},
      {u"yyyy/M/d", u'/', u" 2024 / 03 / 5 ", {2024, 3, 5}},
      {u"yyyy/M/d", u'/', u"3/5", {2024, 3, 5}},  // the current year
      {u"d/M/yyyy", u'/', u"5/3/2024", {2024, 3, 5}},
      {u"d/M/yyyy", u'/', u"5/3", {2024, 3, 5}},
      {u"M/d/yyyy", u'/', u"3/5/2024", {2024, 3, 5}},
      {u"M/d/yyyy", u'/', u"3/5", {2024, 3, 5}},
      {u"dd.MM.yyyy", u'.', u"05.03.2024", {2024, 3, 5}},
      {u"yyyy-MM-dd", u'-', u"0033-1-2", {33, 1, 2}},  // four digits: no window
      {u"dd.MM.yyyy", u'.', u"05/03/2024", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2024/2/30", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2023/2/29", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2024/3/5x", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2024/3/5 10:00", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2024", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"", {0, 0, 0}},
      {u"yyyy/M/d", u'/', u"2024//5", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    FormatSettings().ShortDateFormat = c.format;
    FormatSettings().DateSeparator = c.sep;
    // -1 is the sentinel: a failed TryStrToDate must leave it unchanged, and StrToDateDef must
    // return its default of 7.
    TDateTime v = -1;
    const std::string what = Show(c.format) + " " + Show(c.text);
    if (c.expected.y == 0) {
      EXPECT_FALSE(TryStrToDate(c.text, v)) << what;
      EXPECT_EQ(v, -1) << what;
      EXPECT_EQ(StrToDateDef(c.text, 7), 7) << what;
    } else {
      ASSERT_TRUE(TryStrToDate(c.text, v)) << what;
      ExpectDate(v, c.expected.y, c.expected.m, c.expected.d, what);
      EXPECT_EQ(StrToDate(c.text), v) << what;
    }
  }
}

TEST_F(DatesTest, StrToDateReadsTheLocaleAtEachCall) {
  FormatSettings().ShortDateFormat = u"d/M/yyyy";
  ExpectDate(StrToDate(u"1/2/2024"), 2024, 2, 1, "day first");
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  ExpectDate(StrToDate(u"1/2/2024"), 2024, 1, 2, "month first");
  FormatSettings().DateSeparator = u'-';
  TDateTime v;
  // With the separator set to '-', the slash form no longer parses.
  EXPECT_FALSE(TryStrToDate(u"1/2/2024", v));
  ExpectDate(StrToDate(u"1-2-2024"), 2024, 1, 2, "dash");
}

// A two-digit year maps into the hundred years that start at the current year minus the window.
// With now at 2024 and a window of 10 that span is 2014..2113, so 13 becomes 2113. A window of 0
// keeps the current century, so 99 gives 2099, and a four-digit year skips the window.
TEST_F(DatesTest, TwoDigitYearsFallInTheCenturyWindow) {
  FormatSettings().ShortDateFormat = u"d/M/yy";
  struct Case {
    Word window;
    const char16_t* text;
    Word year;
  } cases[] = {
      // Now is 2024: a window of 50 covers 1974..2073.
      {50, u"1/1/74", 1974}, {50, u"1/1/73", 2073}, {50, u"1/1/99", 1999}, {50, u"1/1/00", 2000},
      {50, u"1/1/0", 2000},  {50, u"1/1/24", 2024}, {50, u"1/1/1999", 1999},
      {10, u"1/1/14", 2014}, {10, u"1/1/13", 2113}, {0, u"1/1/99", 2099}, {0, u"1/1/05", 2005},
  };
  for (auto c : cases) {
    FormatSettings().TwoDigitYearCenturyWindow = c.window;
    ExpectDate(StrToDate(c.text), c.year, 1, 1, Show(c.text) + " window " + std::to_string(c.window));
  }
  // The window moves with the clock.
  FormatSettings().TwoDigitYearCenturyWindow = 50;
  // At 2050 with a window of 50 the span is 2000..2099, so 0 gives 2000 and 99 gives 2099.
  clock_.SetDateTime(EncodeDate(2050, 1, 1));
  ExpectDate(StrToDate(u"1/1/0"), 2000, 1, 1, "2050 sees 00 as 2000");
  ExpectDate(StrToDate(u"1/1/99"), 2099, 1, 1, "2050 sees 99 as 2099");
  ExpectDate(StrToDate(u"1/1"), 2050, 1, 1, "two numbers: this year");
}

// A time is one to three numbers joined by colons, with an optional fraction after a dot read as
// decimal seconds (.5 is 500 ms, .045 is 45 ms). An AM/PM marker may come before or after, as
// either AM/PM in any case or the locale's strings. With a marker the hour must be 1..12, and 12
// AM is midnight. Out-of-range fields, a trailing colon, extra text or a date all fail.
TEST_F(DatesTest, StrToTimeForms) {
  struct Case {
    const char16_t* text;
    int ms;  // milliseconds of the day; -1: not a time
  } cases[] = {
      {u"14:07", (14 * 60 + 7) * 60000},
      {u"14:07:09", ((14 * 60 + 7) * 60 + 9) * 1000},
      {u" 14 : 07 ", (14 * 60 + 7) * 60000},
      {u"14", 14 * 3600000},
      {u"14:07:09.5", ((14 * 60 + 7) * 60 + 9) * 1000 + 500},
      {u"14:07:09.045", ((14 * 60 + 7) * 60 + 9) * 1000 + 45},
      {u"2:07 PM", (14 * 60 + 7) * 60000},
      {u"2:07 pm", (14 * 60 + 7) * 60000},
      {u"PM 2:07", (14 * 60 + 7) * 60000},
      {u"12:05 AM", 5 * 60000},
      {u"12:05 PM", (12 * 60 + 5) * 60000},
      {u"下午 02:07:09", ((14 * 60 + 7) * 60 + 9) * 1000},
      {u"上午 12:00:00", 0},
      {u"02:07 下午", (14 * 60 + 7) * 60000},
      {u"13:00 PM", -1},
      {u"0:30 AM", -1},
      {u"24:00", -1},
      {u"10:60", -1},
      {u"10:20:61", -1},
      {u"10:", -1},
      {u"14:07 x", -1},
      {u"", -1},
      {u"2024/3/5", -1},
  };
  for (auto c : cases) {
    TDateTime v = -1;
    if (c.ms < 0) {
      EXPECT_FALSE(TryStrToTime(c.text, v)) << Show(c.text);
      EXPECT_EQ(v, -1) << Show(c.text);
    } else {
      ASSERT_TRUE(TryStrToTime(c.text, v)) << Show(c.text);
      // The time stamp's millisecond field gives an exact integer check, and the value must be a
      // pure time below 1.0.
      EXPECT_EQ(DateTimeToTimeStamp(v).Time, c.ms) << Show(c.text);
      EXPECT_LT(v, 1.0);
    }
  }
}

TEST_F(DatesTest, ConversionErrorsNameTheText) {
  struct Case {
    // A function pointer with the shared StringView signature lets one loop cover all three
    // throwing converters.
    TDateTime (*convert)(StringView);
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {StrToDate, u"2024/2/30", u"'2024/2/30' is not a valid date"},
      {StrToTime, u"24:00", u"'24:00' is not a valid time"},
      {StrToDateTime, u"2024/3/5 25:00", u"'2024/3/5 25:00' is not a valid date and time"},
      {StrToDateTime, u"", u"'' is not a valid date and time"},
  };
  for (auto c : cases) {
    try {
      c.convert(c.text);
      ADD_FAILURE() << Show(c.text);
    } catch (const EConvertError& e) {
      // Each message quotes the text, even when it is empty, and names a date, a time, or a date
      // and time after the converter.
      EXPECT_EQ(Show(e.Message), Show(c.message));
    }
  }
}

// A date alone gives midnight, a time alone gives the same value as EncodeTime on serial day 0,
// and a date with a time builds negative serials the way EncodeDateTime does.
TEST_F(DatesTest, StrToDateTimeTakesADateATimeOrBoth) {
  ExpectDate(StrToDateTime(u"2024/3/5"), 2024, 3, 5, "date only");
  EXPECT_EQ(StrToDateTime(u"2024/3/5"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDateTime(u"14:30"), EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(StrToDateTime(u"2024/3/5 下午 02:30"), EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
  EXPECT_EQ(StrToDateTime(u"1899/12/29 06:00"), -1.25);
  TDateTime v = 9;
  EXPECT_FALSE(TryStrToDateTime(u"2024/3/5 14:30 x", v));
  EXPECT_FALSE(TryStrToDateTime(u"2024/3/5 x", v));
  // Both failed calls must leave v at 9.
  EXPECT_EQ(v, 9);
  EXPECT_EQ(StrToDateTimeDef(u"later", 3), 3);
  EXPECT_EQ(StrToTimeDef(u"later", 4), 4);

  // What the formatter writes, the parser reads back.
  for (TDateTime t : {EncodeDateTime(2024, 3, 5, 0, 0, 1, 0), EncodeDateTime(2024, 3, 5, 12, 30, 0, 0),
                      EncodeDateTime(1999, 12, 31, 23, 59, 59, 0), EncodeDate(2024, 3, 5),
                      EncodeDateTime(1850, 7, 1, 8, 15, 0, 0)})
    EXPECT_EQ(StrToDateTime(DateTimeToStr(t)), t) << Show(DateTimeToStr(t));
}

// The fake clock keeps wall time and ticks apart. Advance and Sleep move both, and Sleep returns
// at once and adds to SleptMs. SetDateTime moves only the wall time and SetTickCount only the
// ticks. Once the guard's scope ends, CurrentClock is the system clock again.
TEST(Clock, FakeClockDrivesNowTicksAndSleep) {
  TFakeClock clock(EncodeDateTime(2024, 3, 5, 23, 0, 0, 0), 1000);
  {
    TClockGuard guard(clock);
    EXPECT_EQ(&CurrentClock(), &clock);
    EXPECT_EQ(Now(), EncodeDateTime(2024, 3, 5, 23, 0, 0, 0));
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(Time(), EncodeTime(23, 0, 0, 0));
    EXPECT_EQ(CurrentYear(), 2024);
    // The starting tick count is the constructor's second argument.
    EXPECT_EQ(GetTickCount64(), 1000u);

    clock.Advance(90 * 60 * 1000);  // past midnight
    EXPECT_EQ(Now(), EncodeDateTime(2024, 3, 6, 0, 30, 0, 0));
    EXPECT_EQ(GetTickCount64(), 1000u + 90 * 60 * 1000);

    Sleep(250);  // returns at once, the clock moves
    EXPECT_EQ(GetTickCount(), 1000u + 90 * 60 * 1000 + 250);
    EXPECT_EQ(clock.SleptMs(), 250u);
    EXPECT_EQ(Now(), EncodeDateTime(2024, 3, 6, 0, 30, 0, 250));

    // Changing the wall time leaves the ticks alone.
    clock.SetDateTime(EncodeDate(2030, 1, 1));
    EXPECT_EQ(GetTickCount64(), 1000u + 90 * 60 * 1000 + 250);
    EXPECT_EQ(CurrentYear(), 2030);

    // The 32-bit tick count wraps; the 64-bit one does not.
    clock.SetTickCount(0xFFFFFFF0ull);
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    // GetTickCount reads the low 32 bits of the 64-bit count, so 0xFFFFFFF0 plus 0x20 reads 0x10
    // there and 0x100000010 in the 64-bit count.
    EXPECT_EQ(GetTickCount64(), 0x100000010ull);
  }
  EXPECT_EQ(&CurrentClock(), &SystemClock());
}

// Advancing across the zero date follows the sign convention rather than plain addition. For
// example, 12 hours after -1.25 (1899-12-29 06:00) is 18:00 the same day, written -1.75; adding
// 0.5 would give -0.75, which means 1899-12-30 18:00.
TEST(Clock, FakeTimeRunsStraightAcrossTheZeroDate) {
  TFakeClock clock(-1.25, 0);  // 1899-12-29 06:00
  struct Step {
    UInt64 advanceMs;
    TDateTime expected;
  } steps[] = {{12 * 3600000ull, -1.75}, {6 * 3600000ull, 0.0}, {6 * 3600000ull, 0.25}};
  for (auto s : steps) {
    clock.Advance(s.advanceMs);
    EXPECT_EQ(clock.NowDateTime(), s.expected);
  }
}

// Nested guards make each inner clock current only for its scope, and the outer one returns when
// the inner scope ends.
TEST(Clock, GuardsNestAndTheSystemClockIsTheDefault) {
  TFakeClock a, b;
  {
    TClockGuard ga(a);
    {
      TClockGuard gb(b);
      EXPECT_EQ(&CurrentClock(), &b);
    }
    EXPECT_EQ(&CurrentClock(), &a);
  }
  EXPECT_EQ(&CurrentClock(), &SystemClock());
  EXPECT_EQ(SetClock(nullptr), nullptr);
  // The system clock tells the local date and moving ticks.
  EXPECT_GE(CurrentYear(), 2024);
  UInt64 t1 = GetTickCount64(), t2 = GetTickCount64();
  EXPECT_LE(t1, t2);
}
