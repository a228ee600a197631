// StrToDate, StrToTime, StrToDateTime and their Try/Def forms.
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"

namespace {

enum class TDateOrder { MDY, DMY, YMD };

// The first of d, m or y in the format, in either case, decides the order: "dd/mm/yyyy" gives DMY
// and "yyyy-mm-dd" gives YMD. A format with none of the three letters reads as MDY.
TDateOrder DateOrderOf(StringView format) {
  for (Char c : format) {
    switch (c) {
      case u'd': case u'D': return TDateOrder::DMY;
      case u'y': case u'Y': return TDateOrder::YMD;
      case u'm': case u'M': return TDateOrder::MDY;
      default: break;
    }
  }
  return TDateOrder::MDY;
}

// Case folding for the AM/PM markers: ASCII and Latin-1 letters; other
// scripts (the Chinese markers) compare as they are.
Char Fold(Char c) {
  if (c >= u'a' && c <= u'z') return static_cast<Char>(c - 32);
  // Lower-case ASCII and Latin-1 letters sit 32 above their upper-case forms. 0xF7 is the division
  // sign, which has no case, so it is skipped.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<Char>(c - 32);
  return c;
}

// The scanner keeps one forward cursor over the text. Date and Time each move it past what they
// read and past any trailing blanks. That lets a caller run Date and then Time on the same scanner
// and finish with AtEnd. Only the space character counts as a blank.
class TScanner {
 public:
  TScanner(StringView s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

  bool AtEnd() const { return pos_ >= s_.size(); }
  std::size_t Pos() const { return pos_; }
  void Reset() { pos_ = 0; }

  void Blanks() {
    while (pos_ < s_.size() && s_[pos_] == u' ') ++pos_;
  }

  // Up to four significant digits (a fifth digit stays in the text).
  bool Number(Word& n, int& digits) {
    Blanks();
    std::size_t i = pos_;
    unsigned v = 0;
    // Leading zeros keep v below 1000, so "00012" is read whole as 12 with 5 digits. "12345" stops
    // at 1234 with 4 digits and leaves "5" for whatever reads next.
    while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9' && v < 1000) {
      v = v * 10 + (s_[i] - u'0');
      ++i;
    }
    if (i == pos_) return false;
    // The digit count includes leading zeros, so "05" counts as a two-digit year.
    digits = static_cast<int>(i - pos_);
    pos_ = i;
    n = static_cast<Word>(v);
    return true;
  }

  bool Char_(Char ch) {
    Blanks();
    if (pos_ < s_.size() && s_[pos_] == ch) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Symbol(StringView sym) {
    // Without this check an empty marker string would match at every position without consuming
    // anything.
    if (sym.empty()) return false;
    Blanks();
    if (s_.size() - pos_ < sym.size()) return false;
    for (std::size_t k = 0; k < sym.size(); ++k)
      if (Fold(s_[pos_ + k]) != Fold(sym[k])) return false;
    pos_ += sym.size();
    return true;
  }

  bool Date(TDateTime& value) {
    const TDateOrder order = DateOrderOf(fs_.ShortDateFormat);
    Word n1, n2, n3, y, m, d;
    int l1, l2, l3, yearLen;
    // A date needs at least two numbers with a separator between them; a lone number is rejected.
    if (!(Number(n1, l1) && Char_(fs_.DateSeparator) && Number(n2, l2))) return false;
    if (Char_(fs_.DateSeparator)) {
      if (!Number(n3, l3)) return false;
      switch (order) {
        case TDateOrder::MDY: y = n3; yearLen = l3; m = n1; d = n2; break;
        case TDateOrder::DMY: y = n3; yearLen = l3; m = n2; d = n1; break;
        default: y = n1; yearLen = l1; m = n2; d = n3; break;
      }
      // With window 50 and current year 2024, base is 1974. A year of 30 gives 1930, which is
      // below base, so it becomes 2030; 80 stays 1980. With window 0 there is no adjustment, so
      // every two-digit year lands in 2000..2099.
      if (yearLen <= 2) {
        // The hundred years that end Window years after the current year.
        const Integer window = fs_.TwoDigitYearCenturyWindow;
        const Integer base = static_cast<Integer>(CurrentYear()) - window;
        Integer full = y + base / 100 * 100;
        if (window > 0 && full < base) full += 100;
        if (full < 1 || full > 9999) return false;
        y = static_cast<Word>(full);
      }
      // One separator after the third number is optional, so "1/2/2024/" is accepted.
      Char_(fs_.DateSeparator);
    } else {
      // In the two-number form a YMD format reads month then day, like MDY.
      y = CurrentYear();
      if (order == TDateOrder::DMY) {
        d = n1;
        m = n2;
      } else {
        m = n1;
        d = n2;
      }
    }
    Blanks();
    return TryEncodeDate(y, m, d, value);
  }

  bool Time(TDateTime& value) {
    // -1 means no marker, 0 means AM and 12 means PM. A marker is accepted before the hour ("PM
    // 3") or after the time ("3 PM"). The trailing marker is only looked for when there was no
    // leading one.
    int baseHour = -1;
    if (Symbol(fs_.TimeAMString) || Symbol(u"AM"))
      baseHour = 0;
    else if (Symbol(fs_.TimePMString) || Symbol(u"PM"))
      baseHour = 12;
    Word hour, min = 0, sec = 0, msec = 0;
    int digits;
    if (!Number(hour, digits)) return false;
    if (Char_(fs_.TimeSeparator)) {
      if (!Number(min, digits)) return false;
      if (Char_(fs_.TimeSeparator)) {
        if (!Number(sec, digits)) return false;
        // A fraction is read only after seconds: "3:04:05.5" gives 500 ms.
        if (Char_(fs_.DecimalSeparator) && !Fraction(msec)) return false;
      }
    }
    if (baseHour < 0) {
      if (Symbol(fs_.TimeAMString) || Symbol(u"AM"))
        baseHour = 0;
      else if (Symbol(fs_.TimePMString) || Symbol(u"PM"))
        baseHour = 12;
    }
    if (baseHour >= 0) {
      // With a marker the hour must be 1..12. 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes
      // 15.
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour = static_cast<Word>(hour + baseHour);
    }
    Blanks();
    // Without a marker, TryEncodeTime still rejects hour 24 and above and minutes or seconds of 60
    // and above.
    return TryEncodeTime(hour, min, sec, msec, value);
  }

 private:
  // Digits after the decimal separator are a fraction of a second: ".5" is
  // 500 ms; digits past the third are dropped.
  bool Fraction(Word& msec) {
    std::size_t i = pos_;
    unsigned v = 0, n = 0;
    while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9') {
      if (n < 3) {
        v = v * 10 + (s_[i] - u'0');
        ++n;
      }
      ++i;
    }
    // At least one digit must follow the separator, so "3:04:05." fails. Short fractions are
    // scaled up: ".05" gives v=5 with n=2, then 50 ms. Digits past the third are dropped, not
    // rounded: ".9996" gives 999.
    if (i == pos_) return false;
    while (n < 3) {
      v *= 10;
      ++n;
    }
    msec = static_cast<Word>(v);
    pos_ = i;
    return true;
  }

  StringView s_;
  // This is a reference, so the settings object must outlive the scanner.
  const TFormatSettings& fs_;
  std::size_t pos_ = 0;
};

// The message is "'<text>' is not a valid <what>". The function never returns, so callers need no
// value after calling it.
[[noreturn]] void ConvertError(StringView s, const char16_t* what) {
  String msg = u"'";
  msg.append(s);
  msg += u"' is not a valid ";
  msg += what;
  throw EConvertError(msg);
}

}  // namespace

bool TryStrToDate(StringView s, TDateTime& value) {
  TScanner sc(s, FormatSettings());
  TDateTime d;
  // The whole text must be consumed. value is written only on success, so on failure the caller's
  // variable is left as it was.
  if (!sc.Date(d) || !sc.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToTime(StringView s, TDateTime& value) {
  TScanner sc(s, FormatSettings());
  TDateTime t;
  if (!sc.Time(t) || !sc.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToDateTime(StringView s, TDateTime& value) {
  TScanner sc(s, FormatSettings());
  TDateTime d, t = 0;
  // The text is read as a date, optionally followed by a time. If that fails, the whole text is
  // retried as a time alone on a fresh scanner, because the failed attempt has moved the cursor. A
  // negative date has the time subtracted: day -1 with 06:00 gives -1.25.
  if (sc.Date(d) && (sc.AtEnd() || (sc.Time(t) && sc.AtEnd()))) {
    value = d >= 0 ? d + t : d - t;
    return true;
  }
  return TryStrToTime(s, value);
}

TDateTime StrToDate(StringView s) {
  TDateTime v;
  if (!TryStrToDate(s, v)) ConvertError(s, u"date");
  return v;
}

TDateTime StrToTime(StringView s) {
  TDateTime v;
  if (!TryStrToTime(s, v)) ConvertError(s, u"time");
  return v;
}

TDateTime StrToDateTime(StringView s) {
  TDateTime v;
  if (!TryStrToDateTime(s, v)) ConvertError(s, u"date and time");
  return v;
}

// On failure def is returned and nothing is raised.
TDateTime StrToDateDef(StringView s, TDateTime def) {
  TDateTime v;
  return TryStrToDate(s, v) ? v : def;
}

TDateTime StrToTimeDef(StringView s, TDateTime def) {
  TDateTime v;
  return TryStrToTime(s, v) ? v : def;
}

TDateTime StrToDateTimeDef(StringView s, TDateTime def) {
  TDateTime v;
  return TryStrToDateTime(s, v) ? v : def;
}
