// The date-time picker's format and fields: the format read as the
// formatter reads it, the text of each field, and the edits keys make.
#include <algorithm>

#include "platform/core/DateFormatTokens.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/comctrls/DateTimePickWindow.h"

namespace ui::dtp {

namespace {

// The segments of a format, read as the formatter reads it.
class TParser {
 public:
  // Moves the segments out; ParseFormat calls it once, after ReadDateFormat has fed the parser.
  std::vector<TSegment> Take() { return std::move(out_); }

  void Literal(StringView text) {
    // Literal text runs on into the last segment while that segment is a literal, so adjacent
    // pieces become one segment.
    if (out_.empty() || out_.back().Kind != TField::Literal) out_.push_back(TSegment());
    out_.back().Text.append(text);
  }

  void Field(Char letter, std::size_t count, bool twelve) {
    // A count above 8 is treated as 8. A year is two-digit only for exactly two letters, otherwise
    // four. One or two M or D give a number. Three M give a short month name and more give a long
    // one. Three or more D give a day name whose width is the count, so only exactly three gives
    // the short name.
    const auto n = static_cast<Integer>(std::min<std::size_t>(count, 8));
    switch (letter) {
      case u'Y': Add(TField::Year, n == 2 ? 2 : 4); break;
      case u'M':
        if (n <= 2) Add(TField::Month, n);
        else Add(TField::MonthName, n == 3 ? 3 : 4);
        break;
      case u'D':
        if (n <= 2) Add(TField::Day, n);
        else Add(TField::DayName, n);
        break;
      case u'H': Add(TField::Hour, n >= 2 ? 2 : 1, twelve); break;
      case u'N': Add(TField::Minute, n >= 2 ? 2 : 1); break;
      case u'S': Add(TField::Second, n >= 2 ? 2 : 1); break;
      case u'Z': Add(TField::Millis, n >= 3 ? 3 : n); break;
      default: break;
    }
  }

  void AmPm(StringView token) {
    TSegment s;
    s.Kind = TField::AmPm;
    // A four-character token is stored as "AMPM", which MarkerText answers with the locale's
    // strings. Other tokens stay as written, so "am/pm" splits into "am" and "pm", and "a/p" into
    // "a" and "p".
    s.Text = token.size() == 4 ? String(u"AMPM") : String(token);
    out_.push_back(std::move(s));
  }

  // The picker always shows the time the format asks for, midnight
  // included.
  bool TimeAfterDate() { return true; }

 private:
  void Add(TField kind, Integer width, bool twelve = false) {
    TSegment s;
    s.Kind = kind;
    s.Width = width;
    s.TwelveHour = twelve;
    out_.push_back(std::move(s));
  }

  std::vector<TSegment> out_;
};

String Number(Integer value, Integer width) {
  String s = IntToStr(value);
  // Pads with zeros but never cuts: 7 at width 2 is "07", and 2024 at width 2 stays "2024".
  if (static_cast<Integer>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), u'0');
  return s;
}

Integer DaysIn(const TValue& V) { return DaysInAMonth(static_cast<Word>(V.Year), static_cast<Word>(V.Month)); }

// Applied after a month or year change: Jan 31 moved to February 2023 becomes Feb 28.
void ClampDay(TValue& V) { V.Day = std::min(V.Day, DaysIn(V)); }

bool Pm(const TValue& V) { return V.Hour >= 12; }

// The marker's two texts for a segment.
String MarkerText(const TSegment& S, bool pm) {
  // Five characters give characters 0..1 or 3..4, and three give character 0 or 2; any other
  // length falls to the locale's strings.
  if (S.Text.size() == 5) return S.Text.substr(pm ? 3 : 0, 2);
  if (S.Text.size() == 3) return S.Text.substr(pm ? 2 : 0, 1);
  return pm ? FormatSettings().TimePMString : FormatSettings().TimeAMString;
}

// A numeric field's range and value as shown (the 12-hour hour 1..12).
struct TRange {
  Integer Low = 0, High = 0;
};

TRange RangeOf(const TValue& V, const TSegment& S) {
  switch (S.Kind) {
    // The day's top depends on month and year, so February 2024 gives 1..29.
    case TField::Day: return {1, DaysIn(V)};
    case TField::Month:
    case TField::MonthName: return {1, 12};
    case TField::Year: return S.Width == 2 ? TRange{0, 99} : TRange{1, 9999};
    case TField::Hour: return S.TwelveHour ? TRange{1, 12} : TRange{0, 23};
    case TField::Minute:
    case TField::Second: return {0, 59};
    case TField::AmPm: return {0, 1};
    default: return {0, 0};
  }
}

Integer Shown(const TValue& V, const TSegment& S) {
  switch (S.Kind) {
    case TField::Day: return V.Day;
    case TField::Month:
    case TField::MonthName: return V.Month;
    case TField::Year: return S.Width == 2 ? V.Year % 100 : V.Year;
    // Hour 0 shows as 12, hour 13 as 1, and hour 12 as 12.
    case TField::Hour: return S.TwelveHour ? (V.Hour % 12 == 0 ? 12 : V.Hour % 12) : V.Hour;
    case TField::Minute: return V.Minute;
    case TField::Second: return V.Second;
    case TField::AmPm: return Pm(V) ? 1 : 0;
    default: return 0;
  }
}

// Sets a field to a shown value inside its range; the day follows a
// shorter month. A two-digit year stays in its century (the year 0 of the
// first century becoming 1).
void SetShown(TValue& V, const TSegment& S, Integer N) {
  switch (S.Kind) {
    case TField::Day: V.Day = N; break;
    case TField::Month:
    case TField::MonthName: V.Month = N; break;
    // With the year 2024 and N = 7, the year becomes 2007; in the year 57, N = 0 would give 0,
    // which becomes 1.
    case TField::Year: V.Year = std::max(1, S.Width == 2 ? V.Year / 100 * 100 + N : N); break;
    // Keeps the half of the day: N = 12 gives hour 12 after noon and 0 before, and N = 3 gives 15
    // or 3.
    case TField::Hour: V.Hour = S.TwelveHour ? N % 12 + (Pm(V) ? 12 : 0) : N; break;
    case TField::Minute: V.Minute = N; break;
    case TField::Second: V.Second = N; break;
    // Only the half changes: hour 15 with N = 0 becomes 3.
    case TField::AmPm: V.Hour = V.Hour % 12 + (N ? 12 : 0); break;
    default: return;
  }
  ClampDay(V);
}

bool SameLetters(StringView name, StringView prefix) {
  if (prefix.size() > name.size()) return false;
  // Compares the prefix without regard to case; an empty prefix matches any name.
  return UpperCase(String(name.substr(0, prefix.size()))) == UpperCase(String(prefix));
}

// The month whose name starts with Prefix, from the month after Current
// round (so that repeating a first letter walks the months that share it),
// or 0.
Integer MonthByLetters(const TSegment& S, StringView prefix, Integer current, bool fromNext) {
  const TFormatSettings& fs = FormatSettings();
  for (Integer k = 0; k < 12; ++k) {
    // Starts at the current month, or at the next one when fromNext: with current 3 and fromNext,
    // the search goes 4, 5 and on round to 3.
    const Integer m = (current - 1 + k + (fromNext ? 1 : 0)) % 12 + 1;
    const String& name = S.Width == 3 ? fs.ShortMonthNames[m - 1] : fs.LongMonthNames[m - 1];
    if (SameLetters(name, prefix)) return m;
  }
  return 0;
}

}  // namespace

TValue ValueOf(const SYSTEMTIME& T) {
  return {T.wYear, T.wMonth, T.wDay, T.wHour, T.wMinute, T.wSecond, T.wMilliseconds};
}

SYSTEMTIME RecordOf(const TValue& V) {
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(V.Year);
  t.wMonth = static_cast<WORD>(V.Month);
  t.wDay = static_cast<WORD>(V.Day);
  t.wHour = static_cast<WORD>(V.Hour);
  t.wMinute = static_cast<WORD>(V.Minute);
  t.wSecond = static_cast<WORD>(V.Second);
  t.wMilliseconds = static_cast<WORD>(V.Msec);
  // DayOfWeek counts from 1, while wDayOfWeek counts from 0.
  t.wDayOfWeek = static_cast<WORD>(DayOfWeek(EncodeDate(t.wYear, t.wMonth, t.wDay)) - 1);
  return t;
}

bool ValueFrom(const SYSTEMTIME* T, TValue& V) {
  TDateTime checked;
  // The conversion only validates; V stays untouched when T is null or refused.
  if (!T || !TrySystemTimeToDateTime(*T, checked)) return false;
  V = ValueOf(*T);
  return true;
}

String EffectiveFormat(StringView Format, DWORD Style) {
  if (!Format.empty()) return String(Format);
  const TFormatSettings& fs = FormatSettings();
  // Compares against the whole mask, so a style carrying only some of the time-format bits still
  // gets a date format.
  if ((Style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return fs.LongTimeFormat;
  return (Style & DTS_LONGDATEFORMAT) ? fs.LongDateFormat : fs.ShortDateFormat;
}

std::vector<TSegment> ParseFormat(StringView Format) {
  TParser p;
  ReadDateFormat(Format, FormatSettings(), p);
  return p.Take();
}

// Literals, day names and milliseconds are shown but never edited; Step, SetExtreme and TypeChar
// leave them alone.
bool Editable(TField Kind) { return Kind != TField::Literal && Kind != TField::DayName && Kind != TField::Millis; }

String SegmentText(const TSegment& S, const TValue& V) {
  const TFormatSettings& fs = FormatSettings();
  switch (S.Kind) {
    case TField::Literal: return S.Text;
    case TField::MonthName: return S.Width == 3 ? fs.ShortMonthNames[V.Month - 1] : fs.LongMonthNames[V.Month - 1];
    case TField::DayName: {
      const Word dow =
          DayOfWeek(EncodeDate(static_cast<Word>(V.Year), static_cast<Word>(V.Month), static_cast<Word>(V.Day)));
      return S.Width == 3 ? fs.ShortDayNames[dow - 1] : fs.LongDayNames[dow - 1];
    }
    case TField::AmPm: return MarkerText(S, Pm(V));
    case TField::Millis: return Number(V.Msec, S.Width);
    // Numeric fields show their shown value padded to width: hour 15 in a two-digit 12-hour field
    // reads "03".
    default: return Number(Shown(V, S), S.Width);
  }
}

String TextOf(const std::vector<TSegment>& Segments, const TValue& V) {
  String s;
  for (const TSegment& seg : Segments) s += SegmentText(seg, V);
  return s;
}

void Step(TValue& V, const TSegment& S, Integer Delta) {
  if (!Editable(S.Kind)) return;
  const TRange r = RangeOf(V, S);
  // Wraps round the range, and the double modulo brings a negative sum back into range. Minute 59
  // plus 1 gives (60 % 60 + 60) % 60 = 0. Day 1 minus 1 in April gives (-1 % 30 + 30) % 30 = 29,
  // so day 30.
  const Integer span = r.High - r.Low + 1;
  const Integer at = Shown(V, S) - r.Low;
  SetShown(V, S, r.Low + ((at + Delta) % span + span) % span);
}

void SetExtreme(TValue& V, const TSegment& S, bool Greatest) {
  if (!Editable(S.Kind)) return;
  const TRange r = RangeOf(V, S);
  SetShown(V, S, Greatest ? r.High : r.Low);
}

bool TypeChar(TValue& V, const TSegment& S, Integer Index, TTyping& T, Char C) {
  if (!Editable(S.Kind)) return false;
  // Typing state belongs to one field; moving to another starts afresh.
  if (T.Field != Index) {
    T.Reset();
    T.Field = Index;
  }
  if (C >= u'0' && C <= u'9') {
    if (S.Kind == TField::AmPm) return false;
    const Integer digit = C - u'0';
    const TRange r = RangeOf(V, S);
    // A four-digit year takes four digits; every other field takes two.
    const Integer most = S.Kind == TField::Year && S.Width == 4 ? 4 : 2;
    Integer number = T.Digits > 0 ? T.Number * 10 + digit : digit;
    // Example: in a month field, typing 1 then 3 makes 13, which is over 12, so the number
    // restarts as 3 (March).
    if (T.Digits > 0 && number > r.High) {
      number = digit;  // past the range: the field starts afresh
      T.Digits = 0;
    }
    T.Number = number;
    ++T.Digits;
    // A number outside the range, such as 0 for a month, stays pending and is not applied, yet the
    // key still counts as handled.
    if (number >= r.Low && number <= r.High) SetShown(V, S, number);
    // Once the field has its digits, the next digit begins a new number: 1 then 2 in a month gives
    // January, then December, then a reset.
    if (T.Digits >= most) {
      T.Reset();
      T.Field = Index;
    }
    return true;
  }
  if (S.Kind == TField::AmPm) {
    const String am = MarkerText(S, false), pm = MarkerText(S, true);
    const String typed = UpperCase(String(1, C));
    // The AM marker is tried first, so it wins when both markers begin with the same letter.
    if (!am.empty() && UpperCase(am.substr(0, 1)) == typed) SetShown(V, S, 0);
    else if (!pm.empty() && UpperCase(pm.substr(0, 1)) == typed) SetShown(V, S, 1);
    else return false;
    return true;
  }
  // Only month-name fields take letters; control characters are refused.
  if (S.Kind != TField::MonthName || C < u' ') return false;
  // A first letter repeated walks the months that share it; a longer
  // prefix keeps the month while it still matches.
  const bool repeat = T.Letters.size() == 1 && T.Letters[0] == C;
  // A first letter searches from the current month itself, so a month that already matches stays.
  // The same single letter typed again searches from the next month instead.
  Integer m = repeat ? 0 : MonthByLetters(S, T.Letters + C, V.Month, false);
  if (m) {
    T.Letters.push_back(C);
  } else {
    T.Letters.assign(1, C);
    m = MonthByLetters(S, T.Letters, V.Month, true);
  }
  if (!m) {
    // When nothing matches, the letters clear and the key is refused, leaving the value as it was.
    T.Letters.clear();
    return false;
  }
  SetShown(V, S, m);
  return true;
}

}  // namespace ui::dtp
