// How FormatDateTime reads a format, for code that splits one into fields
// as the formatter would (the date-time picker): the am/pm tokens, and the
// walk over a format that both the formatter and the picker follow.
#pragma once

#include "platform/core/AsciiCase.h"
#include "platform/core/Locale.h"
#include "platform/core/System.h"

// The length of the am/pm token at position i of a format: 5 for "am/pm",
// 3 for "a/p", 4 for "ampm" (any case), 0 for none.
std::size_t FormatAmPmLength(StringView format, std::size_t i);
// Whether a format holds an am/pm token outside quotes: its hours are then
// 12-hour, whether the token stands before or after them.
bool FormatHasAmPm(StringView format);

// The letters that start a field run, upper-cased: year, month, day,
// hour, minute ('N'), second, millisecond ('Z'), and the locale formats
// named by 't' and 'c'. The walk below and the date-time edits' own reader
// both ask this one table.
constexpr bool IsDateFormatLetter(Char Upper) {
  switch (Upper) {
    case u'Y':
    case u'M':
    case u'D':
    case u'H':
    case u'N':
    case u'S':
    case u'Z':
    case u'T':
    case u'C': return true;
    default: return false;
  }
}

// Reads a format as FormatDateTime does and hands what it finds to Sink:
//  - Sink.Literal(StringView): text shown as it is (a quoted run without
//    its quotes, which an unbalanced quote runs to the end; the locale's
//    separator for "/" and ":"; any other character);
//  - Sink.Field(Char Letter, std::size_t Count, bool TwelveHour): a run of
//    one letter, upper-cased: 'Y', 'M', 'D' (1 to 4), 'H', 'N', 'S', 'Z';
//    "m" or "mm" right after an hour comes as 'N'. TwelveHour when the
//    format holds an am/pm token;
//  - Sink.AmPm(StringView): an am/pm token as written;
//  - Sink.TimeAfterDate(): for "c", whether a space and the long time
//    follow its short date.
// "ddddd", "dddddd", "t", "tt" and "c" expand the locale's formats one
// level deep only, so a locale format that names itself cannot recurse.
template <class Sink>
void ReadDateFormat(StringView fmt, const TFormatSettings& fs, Sink& sink, int level = 0) {
  if (level >= 2) return;
  const bool twelveHour = FormatHasAmPm(fmt);
  // Characters since the end of the last hour token (-1: no hour token is
  // close enough for a following m to be a minute).
  int sinceHour = -1;
  auto literal = [&](StringView text, std::size_t consumed) {
    if (!text.empty()) sink.Literal(text);
    if (sinceHour >= 0) sinceHour += static_cast<int>(consumed);
  };
  std::size_t i = 0;
  while (i < fmt.size()) {
    const Char c = fmt[i];
    const Char u = fw::AsciiUpper(c);
    if (IsDateFormatLetter(u)) {
      std::size_t count = 1;
      while (i + count < fmt.size() && fw::AsciiUpper(fmt[i + count]) == u) ++count;
      i += count;
      if (u == u'M' && count <= 2 && sinceHour >= 0 && sinceHour <= 1) {
        sink.Field(u'N', count, twelveHour);
        sinceHour = -1;
        continue;
      }
      if (u == u'D' && count >= 5) {
        ReadDateFormat(count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, fs, sink, level + 1);
      } else if (u == u'T') {
        ReadDateFormat(count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, fs, sink, level + 1);
      } else if (u == u'C') {
        ReadDateFormat(fs.ShortDateFormat, fs, sink, level + 1);
        if (sink.TimeAfterDate()) {
          sink.Literal(u" ");
          ReadDateFormat(fs.LongTimeFormat, fs, sink, level + 1);
        }
      } else {
        sink.Field(u, count, twelveHour);
      }
      sinceHour = u == u'H' ? 0 : -1;
      continue;
    }
    switch (u) {
      case u'A': {
        const std::size_t len = FormatAmPmLength(fmt, i);
        if (len == 0) {
          literal(fmt.substr(i, 1), 1);
          ++i;
          break;
        }
        sink.AmPm(fmt.substr(i, len));
        i += len;
        sinceHour = -1;
        break;
      }
      case u'\'':
      case u'"': {
        std::size_t end = fmt.find(c, i + 1);
        if (end == StringView::npos) end = fmt.size();
        literal(fmt.substr(i + 1, end - i - 1), end - i + 1);
        i = end + 1;
        break;
      }
      case u'/':
        literal(StringView(&fs.DateSeparator, 1), 1);
        ++i;
        break;
      case u':':
        literal(StringView(&fs.TimeSeparator, 1), 1);
        ++i;
        break;
      default:
        literal(fmt.substr(i, 1), 1);
        ++i;
        break;
    }
  }
}
