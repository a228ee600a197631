// Internal to platform/ui/comctrls: the date-time picker window
// ("SysDateTimePick32"): its format split into fields, the value the
// fields edit, and the edits the keys make. The window's record, table and
// procedure are in DateTimePickWindow.cpp.
#pragma once

#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/WindowMessageTable.h"

namespace ui::dtp {

// What a piece of the format shows. Only the numeric fields, the month
// name and the marker are edited; the day name and the milliseconds are
// shown only.
enum class TField : Byte { Literal, Day, Month, MonthName, Year, Hour, Minute, Second, AmPm, DayName, Millis };

struct TSegment {
  TField Kind = TField::Literal;
  // Digits shown (2 for "yy", 4 for "yyyy"), or 3 for a short name and 4
  // for a long one.
  Integer Width = 0;
  // A literal's text; a marker's form: "AMPM", or the format's "am/pm" or
  // "a/p" as written.
  String Text;
  bool TwelveHour = false;  // an hour of a format with a marker
};

// The value as the fields see it: always a valid date in years 1 to 9999
// and a valid time of day.
struct TValue {
  Integer Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Msec = 0;
};

TValue ValueOf(const SYSTEMTIME& Time);
SYSTEMTIME RecordOf(const TValue& Value);
// False for a record out of range (or a null one).
bool ValueFrom(const SYSTEMTIME* Time, TValue& Value);

// The format in force for a style: Format, or when it is empty the
// locale's short or long date (DTS_LONGDATEFORMAT) or long time
// (DTS_TIMEFORMAT) format.
String EffectiveFormat(StringView Format, DWORD Style);
// Splits a format into literals and fields as FormatDateTime reads it;
// neighbouring literals are joined.
std::vector<TSegment> ParseFormat(StringView Format);

bool Editable(TField Kind);
String SegmentText(const TSegment& S, const TValue& V);
String TextOf(const std::vector<TSegment>& Segments, const TValue& V);

// Up and Down: the field stepped within its range, wrapping; the marker
// toggles. Home and End: the field's least or greatest value.
void Step(TValue& V, const TSegment& S, Integer Delta);
void SetExtreme(TValue& V, const TSegment& S, bool Greatest);

// Typed characters accumulate in a field until it is complete or another
// field is selected.
struct TTyping {
  Integer Field = -1;  // the segment typed into
  Integer Number = 0;
  Integer Digits = 0;
  String Letters;  // a month name's first letters
  void Reset() { *this = TTyping(); }
};
// A character typed into segment Index: digits into numeric fields,
// letters into a month name, a marker's first letter into the marker.
// Answers whether the character was taken (the value may be unchanged).
bool TypeChar(TValue& V, const TSegment& S, Integer Index, TTyping& Typing, Char C);

}  // namespace ui::dtp

namespace ui {
void RegisterDateTimePickClass();
}
