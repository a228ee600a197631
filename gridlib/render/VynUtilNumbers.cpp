// Number and date recognition: digit classes, number text kinds and their
// program form, and the date parsers the sort and the clipboard use.
#include <algorithm>
#include <array>

#include "gridlib/render/VynUtil.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Character.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

// Every unit's value as a decimal digit (category Nd), -1 for the rest,
// made once: sorting and alignment ask about every character of every
// cell. Digits of category Nd come in runs of ten from zero to nine, so a
// digit's value is the count of digits before it in its run (counted up to
// 64; runs that follow each other directly still count in tens).
std::array<signed char, 65536> MakeDigitValues() {
  std::array<signed char, 65536> v{};
  Integer run = 0;
  for (std::size_t c = 0; c < v.size(); ++c) {
    const bool digit = c < 0x80 ? c >= u'0' && c <= u'9'
                                : GetUnicodeCategory(static_cast<Char>(c)) == TUnicodeCategory::ucDecimalNumber;
    v[c] = static_cast<signed char>(digit ? std::min<Integer>(run, 64) % 10 : -1);
    run = digit ? run + 1 : 0;
  }
  return v;
}
inline const std::array<signed char, 65536>& DigitValues() {
  static const std::array<signed char, 65536> values = MakeDigitValues();
  return values;
}

Integer DigitValue(Char C) { return DigitValues()[C]; }
// IsDigitChar, inline for the routines of this file.
inline bool IsDigit(Char C) { return C < 0x80 ? static_cast<Char>(C - u'0') < 10 : DigitValues()[C] >= 0; }

[[noreturn]] void DateEncodeError() { throw EConvertError(u"Invalid argument to date encode"); }

// EncodeDate after checking that the fields fit a calendar, so that no
// field wraps around when it becomes a 16-bit part.
TDateTime EncodeCheckedDate(Integer Year, Integer Month, Integer Day) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31) DateEncodeError();
  return EncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day));
}

bool TryEncodeCheckedDate(Integer Year, Integer Month, Integer Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31) return false;
  return TryEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day), Date);
}

bool InRange(StringView S, Integer Low, Integer High, Integer& Value) {
  return TryStrToInt(S, Value) && Value >= Low && Value <= High;
}

// "h:m" or "h:m:s" (hours 0..23, minutes and seconds 0..59); empty is
// midnight.
bool ParseTimeText(StringView S, TDateTime& Time) {
  Time = 0;
  if (S.empty()) return true;
  const Char ts = FormatSettings().TimeSeparator;
  const std::size_t p = S.find(ts);
  if (p == StringView::npos) return false;
  Integer h = 0, m = 0, s = 0;
  if (!InRange(S.substr(0, p), 0, 23, h)) return false;
  const StringView after = S.substr(p + 1);
  const std::size_t q = after.find(ts);
  if (q == StringView::npos) {
    if (!InRange(after, 0, 59, m)) return false;
  } else if (!InRange(after.substr(0, q), 0, 59, m) || !InRange(after.substr(q + 1), 0, 59, s)) {
    return false;
  }
  return TryEncodeTime(static_cast<Word>(h), static_cast<Word>(m), static_cast<Word>(s), 0, Time);
}

enum class TDateOrder { MDY, DMY };

TDateTime ParseDateFields(StringView S, TDateOrder Order) {
  const Char sep = S.find(u'/') != StringView::npos ? u'/' : S.find(u'.') != StringView::npos ? u'.' : u'-';
  const std::size_t p1 = S.find(sep);
  if (p1 == StringView::npos) return 0;
  const std::size_t p2 = S.find(sep, p1 + 1);
  if (p2 == StringView::npos) return 0;
  Integer a = 0, b = 0, year = 0;
  if (!TryStrToInt(S.substr(0, p1), a) || !TryStrToInt(S.substr(p1 + 1, p2 - p1 - 1), b) ||
      !TryStrToInt(S.substr(p2 + 1), year))
    return 0;
  // Two-digit years get their century; longer ones count as written, so
  // that they keep their order.
  if (year >= 0 && year <= 25)
    year += 2000;
  else if (year >= 26 && year <= 99)
    year += 1900;
  return Order == TDateOrder::MDY ? EncodeCheckedDate(year, a, b) : EncodeCheckedDate(year, b, a);
}

}  // namespace

// ---- Characters and numbers ----

bool IsDigitChar(Char C) { return IsDigit(C); }
bool IsSignedDigitChar(Char C) { return C == u'-' || IsDigitChar(C); }

bool IsNumberChar(Char C) {
  const TFormatSettings& fs = FormatSettings();
  return IsDigitChar(C) || C == fs.ThousandSeparator || C == fs.DecimalSeparator || C == u'e' || C == u'E';
}

bool IsNumberTextChar(Char C) {
  return IsDigitChar(C) || C == u'-' || C == u'.' || C == u'e' || C == u'E' || C == u'+';
}

bool IsSignedNumberChar(Char C) { return C == u'+' || C == u'-' || IsNumberChar(C); }

Integer NumberTextKind(StringView S) {
  if (S.empty()) return ntkNotANumber;
  // The separators are read at the first character that is not a digit:
  // texts of digits alone need no locale.
  Char thousand = 0, decimalSep = 0;
  bool separatorsRead = false;
  bool integer = true, decimal = true, scientific = true, eSeen = false;
  Integer minus = 0, decimals = 0;
  std::size_t lastThousand = 0;  // 1-based position, 0 for none yet
  const std::size_t n = S.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const Char c = S[i - 1];
    // A digit changes none of the flags below.
    if (IsDigit(c)) continue;
    if (!separatorsRead) {
      const TFormatSettings& fs = FormatSettings();
      thousand = fs.ThousandSeparator;
      decimalSep = fs.DecimalSeparator;
      separatorsRead = true;
    }
    const bool isE = c == u'e' || c == u'E';
    if (c != u'-') integer = false;
    if (isE) {
      if (eSeen) scientific = false;
      eSeen = true;
      if (i == 1) scientific = false;
    }
    if (c == u'-') {
      ++minus;
      if (i > 1) integer = decimal = false;
    }
    if (i == n && (isE || c == u'+' || c == u'-')) scientific = false;
    if (c != u'-' && c != thousand && c != decimalSep) decimal = false;
    if (c == thousand) {
      scientific = false;
      if (lastThousand > 0 && i - lastThousand < 4) decimal = false;
      lastThousand = i;
    } else if (!(c == decimalSep || isE || c == u'+' || c == u'-')) {
      scientific = false;
    }
    if (c == decimalSep) ++decimals;
    // The flags are only ever cleared, and with all three clear the text
    // is no number whatever follows; so is one with a second separator.
    if (!(integer || decimal || scientific) || decimals > 1) return ntkNotANumber;
  }
  Integer kind = ntkNotANumber;
  if (integer) {
    kind = ntkInteger;
  } else if (decimal && !eSeen) {
    kind = ntkDecimal;
  } else if (scientific && eSeen) {
    kind = ntkScientific;
    if (minus == 2) minus = 1;  // the mantissa's sign and the exponent's
  }
  if (minus > 1) kind = ntkNotANumber;
  return kind;
}

String NormalizeNumberText(StringView S) {
  StringView v = S;
  while (!v.empty() && v.front() <= u' ') v.remove_prefix(1);  // trimmed as Trim does
  while (!v.empty() && v.back() <= u' ') v.remove_suffix(1);
  bool negative = v.size() >= 2 && v.front() == u'(' && v.back() == u')';
  const TFormatSettings& fs = FormatSettings();
  const Char thousand = fs.ThousandSeparator, decimal = fs.DecimalSeparator;
  // Words, currency symbols and an opening parenthesis before the number
  // (IsNumberChar, with the separators read once).
  auto numberChar = [&](Char c) { return IsDigit(c) || c == thousand || c == decimal || c == u'e' || c == u'E'; };
  while (v.size() >= 2 && !numberChar(v.front())) {
    if (v.front() == u'-') negative = true;
    v.remove_prefix(1);
  }
  // The result has at most one unit more than V: short ones are made on
  // the stack and copied once into the string (into its own inline room
  // when they fit it, as most do).
  Char local[32];
  String long_;
  Char* const out = v.size() < std::size(local) ? local : (long_.resize(v.size() + 1), long_.data());
  Char* w = out;
  if (negative) *w++ = u'-';
  for (Char c : v) {
    if (static_cast<Char>(c - u'0') < 10)
      *w++ = c;
    else if (c == thousand)
      continue;
    else if (c == decimal)
      *w++ = u'.';
    else if (const Integer d = DigitValue(c); d >= 0)
      *w++ = Char(u'0' + d);
    else if (c == u'-' || c == u'.' || c == u'e' || c == u'E' || c == u'+')  // IsNumberTextChar, digits taken
      *w++ = c;
    else
      break;
  }
  const std::size_t length = static_cast<std::size_t>(w - out);
  if (out == local) return String(local, length);
  long_.resize(length);
  return long_;
}

String NormalizeDecimalSeparator(StringView S) {
  const TFormatSettings& fs = FormatSettings();
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    if (c == 0) break;
    if (c == fs.DecimalSeparator)
      out += u'.';
    else if (c != fs.ThousandSeparator)
      out += c;
  }
  return out;
}

// ---- Dates ----

bool ParseDateTimeText(StringView S, TDateTime& Value) {
  const TFormatSettings& fs = FormatSettings();
  const Char ds = fs.DateSeparator;
  const std::size_t p1 = S.find(ds);
  if (p1 == StringView::npos) return false;
  const StringView first = S.substr(0, p1);
  const StringView afterFirst = S.substr(p1 + 1);
  const std::size_t p2 = afterFirst.find(ds);
  const StringView second = afterFirst.substr(0, p2);
  StringView rest = p2 == StringView::npos ? StringView() : afterFirst.substr(p2 + 1);
  while (!rest.empty() && rest.front() <= u' ') rest.remove_prefix(1);  // trimmed as Trim does
  while (!rest.empty() && rest.back() <= u' ') rest.remove_suffix(1);
  const std::size_t blank = rest.find(u' ');
  const StringView third = rest.substr(0, blank);
  const StringView timeText = blank == StringView::npos ? StringView() : rest.substr(blank);

  Integer fields[3] = {0, 0, 0};
  if (!TryStrToInt(first, fields[0]) || !TryStrToInt(second, fields[1]) || !TryStrToInt(third, fields[2]))
    return false;
  // The fields come in the order D, M and Y first appear in the format.
  struct Part {
    std::size_t At;
    Integer* Target;
  };
  Integer day = 0, month = 0, year = 0;
  Part parts[3] = {{StringView::npos, &day}, {StringView::npos, &month}, {StringView::npos, &year}};
  const String& format = fs.ShortDateFormat;
  for (std::size_t i = format.size(); i-- > 0;) {
    const Char c = fw::AsciiUpper(format[i]);
    if (c == u'D') parts[0].At = i;
    else if (c == u'M') parts[1].At = i;
    else if (c == u'Y') parts[2].At = i;
  }
  std::stable_sort(std::begin(parts), std::end(parts), [](const Part& a, const Part& b) { return a.At < b.At; });
  for (int i = 0; i < 3; ++i) *parts[i].Target = fields[i];

  TDateTime date = 0, time = 0;
  if (!TryEncodeCheckedDate(year, month, day, date) || !ParseTimeText(timeText, time)) return false;
  Value = date + time;
  return true;
}

TDateTime ParseDateMDY(StringView S) { return ParseDateFields(S, TDateOrder::MDY); }
TDateTime ParseDateDMY(StringView S) { return ParseDateFields(S, TDateOrder::DMY); }

bool LooksLikeDate(StringView S) {
  const Char ds = FormatSettings().DateSeparator;
  const std::size_t first = S.find(ds);
  return first != StringView::npos && first >= 1 && S.find(ds, first + 2) != StringView::npos;
}

TDateTime IncDateParts(SmallInt Years, SmallInt Months, SmallInt Days, TDateTime Date, double Increment) {
  if (Days != 0 && Years == 0 && Months == 0) return Date + Days;
  const bool yearsOnly = Years != 0 && Months == 0 && Days == 0;
  const bool monthsOnly = Months != 0 && Years == 0 && Days == 0;
  if (!yearsOnly && !monthsOnly) return Date + Increment;
  Word y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  if (yearsOnly) return EncodeCheckedDate(y + Years, m, d);
  Integer month = m + Months, year = y;
  if (month == 0) {
    month = 12;
    --year;
  } else if (month > 12) {
    month -= 12;
    ++year;
  }
  return EncodeCheckedDate(year, month, d);
}
