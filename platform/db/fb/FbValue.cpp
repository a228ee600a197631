// The typed value and the date/time conversions of the Firebird client layer.
#include <cmath>

#include "platform/db/fb/FbClient.h"
#include "platform/db/fb/FbDates.h"

namespace fb {

namespace detail {

// Converts a date to days since 1970-01-01 by counting from a March-based year in 400-year eras of
// 146097 days; 719468 is the day count from 0000-03-01 to 1970-01-01. Tracing 1970-01-01 gives y
// 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
Int64 DaysFromCivil(Integer year, Integer month, Integer day) {
  // Counting years from March makes the leap day the last day of the year.
  Int64 y = static_cast<Int64>(year) - (month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so a negative year is shifted by 399 first to get
  // floor division. Without the shift, a year such as -1 would land in era 0 instead of era -1.
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const Int64 yoe = y - era * 400;
  // Maps March to 0 through February to 11, so a leap day never shifts the start of any later
  // month in the same counted year.
  const Int64 mp = (month + 9) % 12;
  // (153*mp+2)/5 is the number of days before month mp in the March-based year: 0 for March, 31
  // for April, 306 for January.
  const Int64 doy = (153 * mp + 2) / 5 + day - 1;
  // Within the era, each year adds 365 days, each fourth year adds a leap day and each hundredth
  // year takes one away; the 400th-year day is already in the era length.
  const Int64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. Tracing day 0 gives doe 135080, yoe 369, doy 306, mp 10, and so
// 1970-01-01.
void CivilFromDays(Int64 days, Integer& year, Integer& month, Integer& day) {
  days += 719468;
  // Floor division by era length for negative day counts, as in DaysFromCivil.
  const Int64 era = (days >= 0 ? days : days - 146096) / 146097;
  const Int64 doe = days - era * 146097;
  // Subtracting the leap days at their 4, 100 and 400-year boundaries turns the day-of-era into a
  // year-of-era from 0 to 399. The last day of a 400-year era is also handled.
  const Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const Int64 mp = (5 * doy + 2) / 153;
  day = static_cast<Integer>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<Integer>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the following civil year in the March-based count.
  year = static_cast<Integer>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Only years 1 to 9999 are accepted, with the Gregorian leap rule. The year 1900 is not a leap
// year; the year 2000 is.
bool ValidDate(Integer year, Integer month, Integer day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const Integer kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ValidTime(Integer hour, Integer minute, Integer second, Integer fraction) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         fraction >= 0 && fraction < 10000;
}

}  // namespace detail

// A TIME, with all date parts 0, yields only the day fraction. For days before the epoch the
// fraction is subtracted: 1899-12-29 06:00 gives -1 - 0.25 = -1.25.
TDateTime DateTimeParts::ToDateTime() const {
  double days = 0;
  if (Year != 0 || Month != 0 || Day != 0)
    days = static_cast<double>(detail::DaysFromCivil(Year, Month, Day) - detail::kDateTimeEpochFromUnix);
  const Int64 ticks = ((static_cast<Int64>(Hour) * 60 + Minute) * 60 + Second) * 10000 + Fraction;
  const double frac = static_cast<double>(ticks) / static_cast<double>(detail::kTicksPerDay);
  return days < 0 ? days - frac : days + frac;
}

// trunc and fabs split the value so that the fractional part counts away from zero, mirroring
// ToDateTime. For example, -1.25 gives day -1 and 2160000000/10000 s, which is 06:00.
DateTimeParts DateTimeParts::FromDateTime(TDateTime dt) {
  double whole = std::trunc(dt);
  Int64 days = static_cast<Int64>(whole);
  Int64 ticks = std::llround(std::fabs(dt - whole) * static_cast<double>(detail::kTicksPerDay));
  // A fraction such as 0.99999999999 rounds to a full day's ticks. That case is carried into the
  // day count so the hour never reaches 24.
  if (ticks >= detail::kTicksPerDay) {  // rounded up to the next midnight
    ticks -= detail::kTicksPerDay;
    days += dt < 0 ? -1 : 1;
  }
  DateTimeParts p;
  detail::CivilFromDays(days + detail::kDateTimeEpochFromUnix, p.Year, p.Month, p.Day);
  p.Fraction = static_cast<Integer>(ticks % 10000);
  ticks /= 10000;
  p.Second = static_cast<Integer>(ticks % 60);
  ticks /= 60;
  p.Minute = static_cast<Integer>(ticks % 60);
  p.Hour = static_cast<Integer>(ticks / 60);
  return p;
}

Value Value::Int(Int64 raw, Integer scale) {
  Value v;
  v.kind_ = Kind::Int;
  v.data_ = Numeric{raw, scale};
  return v;
}

Value Value::Float(double d) {
  Value v;
  v.kind_ = Kind::Float;
  v.data_ = d;
  return v;
}

Value Value::Text(String s) {
  Value v;
  v.kind_ = Kind::Text;
  v.data_ = std::move(s);
  return v;
}

Value Value::Bytes(TBytes b) {
  Value v;
  v.kind_ = Kind::Bytes;
  v.data_ = std::move(b);
  return v;
}

Value Value::Bool(bool b) {
  Value v;
  v.kind_ = Kind::Boolean;
  v.data_ = b;
  return v;
}

Value Value::Date(Integer year, Integer month, Integer day) {
  if (!detail::ValidDate(year, month, day)) throw Error(u"Invalid date value");
  Value v;
  v.kind_ = Kind::Date;
  DateTimeParts p;
  p.Year = year;
  p.Month = month;
  p.Day = day;
  v.data_ = p;
  return v;
}

Value Value::Time(Integer hour, Integer minute, Integer second, Integer fraction) {
  if (!detail::ValidTime(hour, minute, second, fraction)) throw Error(u"Invalid time value");
  Value v;
  v.kind_ = Kind::Time;
  DateTimeParts p;
  p.Hour = hour;
  p.Minute = minute;
  p.Second = second;
  p.Fraction = fraction;
  v.data_ = p;
  return v;
}

Value Value::TimeStamp(const DateTimeParts& parts) {
  if (!detail::ValidDate(parts.Year, parts.Month, parts.Day) ||
      !detail::ValidTime(parts.Hour, parts.Minute, parts.Second, parts.Fraction))
    throw Error(u"Invalid timestamp value");
  Value v;
  v.kind_ = Kind::TimeStamp;
  v.data_ = parts;
  return v;
}

// The result passes through TimeStamp, so a TDateTime outside years 1 to 9999 raises fb::Error.
Value Value::FromDateTime(TDateTime dt) { return TimeStamp(DateTimeParts::FromDateTime(dt)); }

Int64 Value::AsInt64() const {
  if (kind_ != Kind::Int) RaiseInvalidCast();
  return std::get<Numeric>(data_).Raw;
}

Integer Value::Scale() const {
  if (kind_ != Kind::Int) RaiseInvalidCast();
  return std::get<Numeric>(data_).Scale;
}

// The scale is applied as a power of ten. Raw 12345 with scale -2 gives 123.45, subject to double
// rounding.
double Value::AsDouble() const {
  if (kind_ == Kind::Float) return std::get<double>(data_);
  if (kind_ != Kind::Int) RaiseInvalidCast();
  const Numeric& n = std::get<Numeric>(data_);
  return static_cast<double>(n.Raw) * std::pow(10.0, n.Scale);
}

const String& Value::AsText() const {
  if (kind_ != Kind::Text) RaiseInvalidCast();
  return std::get<String>(data_);
}

const TBytes& Value::AsBytes() const {
  if (kind_ != Kind::Bytes) RaiseInvalidCast();
  return std::get<TBytes>(data_);
}

bool Value::AsBool() const {
  if (kind_ != Kind::Boolean) RaiseInvalidCast();
  return std::get<bool>(data_);
}

const DateTimeParts& Value::AsDateTimeParts() const {
  if (kind_ != Kind::Date && kind_ != Kind::Time && kind_ != Kind::TimeStamp) RaiseInvalidCast();
  return std::get<DateTimeParts>(data_);
}

TDateTime Value::AsDateTime() const { return AsDateTimeParts().ToDateTime(); }

// Values of different kinds are never equal, even an Int and a Float of the same number. The
// default branch covers Date, Time and TimeStamp, all of which hold DateTimeParts.
bool operator==(const Value& a, const Value& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::Null: return true;
    case Value::Kind::Int: return std::get<Value::Numeric>(a.data_) == std::get<Value::Numeric>(b.data_);
    case Value::Kind::Float: return std::get<double>(a.data_) == std::get<double>(b.data_);
    case Value::Kind::Text: return std::get<String>(a.data_) == std::get<String>(b.data_);
    case Value::Kind::Bytes:  // by content, not by shared storage
      return std::get<TBytes>(a.data_).ToVector() == std::get<TBytes>(b.data_).ToVector();
    case Value::Kind::Boolean: return std::get<bool>(a.data_) == std::get<bool>(b.data_);
    default: return std::get<DateTimeParts>(a.data_) == std::get<DateTimeParts>(b.data_);
  }
}

// Only the low byte of the id selects the set, so a value with higher bits set, such as 260, maps
// like 4 (UTF8) to 4 bytes.
Integer BytesPerCharacter(Integer charSetId) {
  switch (charSetId & 0xFF) {
    case 3: return 3;                       // UNICODE_FSS
    case 4: case 69: return 4;              // UTF8, GB18030
    case 5: case 6: case 44: case 56: case 57: case 67: case 68:
      return 2;                             // SJIS, EUCJ, KSC_5601, BIG_5, GB_2312, GBK, CP943C
    default: return 1;
  }
}

}  // namespace fb
