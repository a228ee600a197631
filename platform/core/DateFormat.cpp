// FormatDateTime and the short forms built on it.
#include "platform/core/DateFormatTokens.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"

namespace {

Char AsciiUpper(Char c) { return (c >= u'a' && c <= u'z') ? static_cast<Char>(c - 32) : c; }

// Whether fmt holds pat (ASCII, any case) at position i.
bool MatchAt(StringView fmt, std::size_t i, std::string_view pat) {
  if (fmt.size() - i < pat.size()) return false;
  for (std::size_t k = 0; k < pat.size(); ++k)
    if (AsciiUpper(fmt[i + k]) != static_cast<Char>(pat[k])) return false;
  return true;
}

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

class TDateTimeFormatter {
 public:
  TDateTimeFormatter(TDateTime value, const TFormatSettings& fs) : value_(value), fs_(fs) {}

  // Nested formats (c, t, ddddd...) are expanded one level deep only, so a
  // locale format that names itself cannot recurse.
  void Append(StringView fmt, int level) {
    if (level >= 2) return;
    const bool twelveHour = FormatHasAmPm(fmt);
    // Characters since the end of the last hour token (-1: no hour token is
    // close enough for a following m to be a minute).
    int sinceHour = -1;
    auto literal = [&](std::size_t n) {
      if (sinceHour >= 0) sinceHour += static_cast<int>(n);
    };
    std::size_t i = 0;
    while (i < fmt.size()) {
      const Char c = fmt[i];
      const Char u = AsciiUpper(c);
      switch (u) {
        case u'Y': case u'M': case u'D': case u'H': case u'N': case u'S': case u'Z': case u'T': case u'C': {
          std::size_t count = 1;
          while (i + count < fmt.size() && AsciiUpper(fmt[i + count]) == u) ++count;
          i += count;
          if (u == u'M' && count <= 2 && sinceHour >= 0 && sinceHour <= 1) {
            Time();
            AppendNumber(out_, min_, count);
            sinceHour = -1;
            break;
          }
          Token(u, count, level, twelveHour);
          sinceHour = u == u'H' ? 0 : -1;
          break;
        }
        case u'A': {
          std::size_t len = FormatAmPmLength(fmt, i);
          if (len == 0) {
            out_.push_back(c);
            literal(1);
            ++i;
            break;
          }
          Time();
          const bool am = hour_ < 12;
          if (len == 5)
            out_.append(fmt.substr(am ? i : i + 3, 2));
          else if (len == 3)
            out_.push_back(fmt[am ? i : i + 2]);
          else
            out_ += am ? fs_.TimeAMString : fs_.TimePMString;
          i += len;
          sinceHour = -1;
          break;
        }
        case u'\'':
        case u'"': {
          std::size_t end = fmt.find(c, i + 1);
          if (end == StringView::npos) end = fmt.size();
          out_.append(fmt.substr(i + 1, end - i - 1));
          literal(end - i + 1);
          i = end + 1;
          break;
        }
        case u'/':
          out_.push_back(fs_.DateSeparator);
          literal(1);
          ++i;
          break;
        case u':':
          out_.push_back(fs_.TimeSeparator);
          literal(1);
          ++i;
          break;
        default:
          out_.push_back(c);
          literal(1);
          ++i;
          break;
      }
    }
  }

  String Take() { return std::move(out_); }

 private:
  void Token(Char u, std::size_t count, int level, bool twelveHour) {
    switch (u) {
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
        if (count <= 2) {
          Date();
          AppendNumber(out_, day_, count);
        } else if (count <= 4) {
          Date();
          out_ += count == 3 ? fs_.ShortDayNames[dow_ - 1] : fs_.LongDayNames[dow_ - 1];
        } else {
          Append(count == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
        }
        break;
      case u'H': {
        Time();
        unsigned h = hour_;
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
        AppendNumber(out_, msec_, count >= 3 ? 3 : static_cast<unsigned>(count));
        break;
      case u'T':
        Append(count == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
        break;
      case u'C':
        Append(fs_.ShortDateFormat, level + 1);
        Time();
        if (hour_ != 0 || min_ != 0 || sec_ != 0 || msec_ != 0) {
          out_.push_back(u' ');
          Append(fs_.LongTimeFormat, level + 1);
        }
        break;
      default:
        break;
    }
  }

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
  f.Append(format.empty() ? StringView(u"c") : format, 0);
  return f.Take();
}

String DateTimeToStr(TDateTime value) { return FormatDateTime(u"c", value); }

String DateToStr(TDateTime value) { return FormatDateTime(u"ddddd", value); }

String TimeToStr(TDateTime value) { return FormatDateTime(u"tt", value); }
