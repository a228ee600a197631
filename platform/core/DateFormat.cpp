// FormatDateTime and the short forms built on it.
#include "platform/core/AsciiCase.h"
#include "platform/core/DateFormatTokens.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"

namespace {

// Whether fmt holds pat (ASCII, any case) at position i.
bool MatchAt(StringView fmt, std::size_t i, std::string_view pat) {
  // Checks the remaining length first so the loop never reads past fmt; pat must be upper-case,
  // since only fmt is upper-cased.
  if (fmt.size() - i < pat.size()) return false;
  for (std::size_t k = 0; k < pat.size(); ++k)
    if (fw::AsciiUpper(fmt[i + k]) != static_cast<Char>(pat[k])) return false;
  return true;
}

// Collects digits lowest first into buf, left-pads with zeros up to width, then writes the digits
// back in reverse; value 7 with width 2 gives "07", and a width below the digit count adds no
// padding.
void AppendNumber(String& out, unsigned value, unsigned width) {
  Char buf[8];
  unsigned n = 0;
  do {
    buf[n++] = static_cast<Char>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && n < 8);
  for (unsigned k = n; k < width; ++k) out.push_back(u'0');
  while (n > 0) out.push_back(buf[--n]);
}

// Renders what ReadDateFormat reads in a format (literals, fields,
// markers) for one value.
class TDateTimeFormatter {
 public:
  TDateTimeFormatter(TDateTime value, const TFormatSettings& fs) : value_(value), fs_(fs) {}

  void Append(StringView fmt) { ReadDateFormat(fmt, fs_, *this); }

  String Take() { return std::move(out_); }

  void Literal(StringView text) { out_.append(text); }

  // A count of 3 gives the short month or weekday name and 4 or more the long one; "yy" keeps the
  // year modulo 100, so 2024 becomes "24".
  void Field(Char letter, std::size_t count, bool twelveHour) {
    switch (letter) {
      case u'Y':
        Date();
        if (count == 2)
          AppendNumber(out_, year_ % 100, 2);
        else
          AppendNumber(out_, year_, 4);
        break;
      case u'M':
        Date();
        if (count <= 2)
          AppendNumber(out_, month_, count);
        else
          out_ += count == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
        break;
      case u'D':
        Date();
        if (count <= 2) AppendNumber(out_, day_, count);
        else out_ += count == 3 ? fs_.ShortDayNames[dow_ - 1] : fs_.LongDayNames[dow_ - 1];
        break;
      case u'H': {
        Time();
        unsigned h = hour_;
        // Maps hour 0 to 12 and hour 13 to 1.
        if (twelveHour) {
          h %= 12;
          if (h == 0) h = 12;
        }
        AppendNumber(out_, h, count >= 2 ? 2 : 1);
        break;
      }
      case u'N':
        Time();
        AppendNumber(out_, min_, count >= 2 ? 2 : 1);
        break;
      case u'S':
        Time();
        AppendNumber(out_, sec_, count >= 2 ? 2 : 1);
        break;
      case u'Z':
        Time();
        // Widths 1 and 2 only pad, so 45 ms under "z" still prints "45".
        AppendNumber(out_, msec_, count >= 3 ? 3 : static_cast<unsigned>(count));
        break;
      default:
        break;
    }
  }

  // A five-character token keeps its own first or last two letters as written, so "AM/PM" at 14:00
  // gives "PM"; "a/p" gives one letter; "ampm" uses the locale strings.
  void AmPm(StringView token) {
    Time();
    const bool am = hour_ < 12;
    if (token.size() == 5) out_.append(token.substr(am ? 0 : 3, 2));
    else if (token.size() == 3) out_.push_back(token[am ? 0 : 2]);
    else out_ += am ? fs_.TimeAMString : fs_.TimePMString;
  }

  // "c" leaves out the time at midnight.
  bool TimeAfterDate() {
    Time();
    return hour_ != 0 || min_ != 0 || sec_ != 0 || msec_ != 0;
  }

 private:
  // Decodes at most once per value and caches the parts, so later fields reuse them.
  void Date() {
    if (dateDone_) return;
    DecodeDateFully(value_, year_, month_, day_, dow_);
    dateDone_ = true;
  }
  void Time() {
    if (timeDone_) return;
    DecodeTime(value_, hour_, min_, sec_, msec_);
    timeDone_ = true;
  }

  TDateTime value_;
  const TFormatSettings& fs_;
  String out_;
  bool dateDone_ = false, timeDone_ = false;
  Word year_ = 0, month_ = 0, day_ = 0, dow_ = 0;
  Word hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
};

}  // namespace

std::size_t FormatAmPmLength(StringView fmt, std::size_t i) {
  if (MatchAt(fmt, i, "AM/PM")) return 5;
  if (MatchAt(fmt, i, "A/P")) return 3;
  if (MatchAt(fmt, i, "AMPM")) return 4;
  return 0;
}

// Skips quoted runs so "am" inside quotes does not make the hours 12-hour; an unclosed quote hides
// the rest of the format.
bool FormatHasAmPm(StringView fmt) {
  Char quote = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    Char c = fmt[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if ((c == u'a' || c == u'A') && FormatAmPmLength(fmt, i) > 0) {
      return true;
    }
  }
  return false;
}

String FormatDateTime(StringView format, TDateTime value) {
  TDateTimeFormatter f(value, FormatSettings());
  // An empty format reads as "c": the short date, then the long time unless the value falls at
  // midnight.
  f.Append(format.empty() ? StringView(u"c") : format);
  return f.Take();
}

String DateTimeToStr(TDateTime value) { return FormatDateTime(u"c", value); }

// "ddddd" expands to the locale's short date format, and "tt" below to its long time format.
String DateToStr(TDateTime value) { return FormatDateTime(u"ddddd", value); }

String TimeToStr(TDateTime value) { return FormatDateTime(u"tt", value); }
