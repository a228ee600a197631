/*
 * Scans dates, times and numbers out of typed text with small steps that share a 1-based position
 * passed by reference. Number, character and string steps skip blanks first. The date and time
 * scanners chain those steps by the locale's separators and date order. Whole accepts a text only
 * when every step succeeds and the position ends past the last character. The caret routines
 * rescan the date to find where the time starts, then count separator-cut pieces to name the part,
 * and selection walks the same pieces. Path splitting changes directories under a keeper that
 * restores the starting one.
 */
#include "source/windows/foundation/QxScanners.h"

#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxText.h"

namespace {

// With this pivot, two-digit year 49 becomes 1949, which is below 1950, so it ends as 2049; year
// 50 stays 1950.
constexpr Integer kDefaultPivot = 1950;

Integer Len(StringView S) { return static_cast<Integer>(S.size()); }
// Converts a 1-based position to the view's 0-based index; every caller bound-checks Pos first.
Char At(StringView S, Integer Pos) { return S[static_cast<std::size_t>(Pos - 1)]; }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

Word DaysInMonth(Word Year, Word Month) {
  static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 gives length 0. qxTryEncodeDate then rejects every day, qxNextDayOfMonth
  // answers 1 and qxPrevDayOfMonth answers 0.
  if (Month < 1 || Month > 12) return 0;
  return Month == 2 && qxIsLeapYear(Year) ? 29 : kDays[Month - 1];
}

// Scans S from position 1 with each step in turn; True when all succeed and
// the whole text was taken.
template <class... Steps>
bool Whole(StringView S, Steps... steps) {
  Integer pos = 1;
  // The fold stops at the first failing step, so later steps never run from a failed position. The
  // date and time steps eat trailing blanks, so only other leftover text makes pos fall short.
  return (steps(pos) && ...) && pos > Len(S);
}

// The whole text as a date followed by a time.
bool ScanDateTime(StringView S, TDateTime& Date, TDateTime& Time) {
  return Whole(S, [&](Integer& p) { return qxScanDateDefaultPivot(S, p, Date); },
               [&](Integer& p) { return qxScanTime(S, p, Time); });
}

// The date element that the (Index + 1)-th date piece holds in the locale's order.
Byte DateElement(Integer Index) {
  static constexpr Byte kOrder[3][3] = {{qxdpMonth, qxdpDay, qxdpYear},
                                        {qxdpDay, qxdpMonth, qxdpYear},
                                        {qxdpYear, qxdpMonth, qxdpDay}};
  // PiecesBeforeCaret can count three or more pieces when the text has extra separators; those all
  // map to the day.
  if (Index > 2) return qxdpDay;
  return kOrder[qxGetDateOrder(FormatSettings().ShortDateFormat)][Index];
}

// Counts the pieces of S from Pos, cut at Separator, that end before the
// caret: a piece counts while it is not empty, a separator follows it and
// the caret is not before that separator. LastSeparator is the 1-based
// index of the last counted separator.
Integer PiecesBeforeCaret(StringView S, Integer Pos, Char Separator, Integer CaretPos, Integer& LastSeparator) {
  // A one-character, zero-terminated separator set for qxStrNextToken.
  const Char sep[] = {Separator, 0};
  Integer n = 0;
  String piece;
  for (;;) {
    qxStrNextToken(S, sep, Pos, piece);
    // The last piece has no separator after it and is never counted, so counting stops at it. The
    // count is therefore the index of the piece holding the caret.
    if (piece.empty() || Pos == -1) return n;
    const Integer separatorAt = Pos - 1;
    if (CaretPos < separatorAt) return n;
    LastSeparator = separatorAt;
    ++n;
  }
}

Byte TimePartFrom(StringView S, Integer Pos, Integer CaretPos) {
  Integer lastSeparator = 0;
  const Integer n = PiecesBeforeCaret(S, Pos, FormatSettings().TimeSeparator, CaretPos, lastSeparator);
  if (n == 0) return qxdpHour;
  if (n == 1) return qxdpMinute;
  // After two separators, a caret more than two characters past the second one is beyond the
  // seconds and is taken as AM/PM. In "10:30:45 PM", with the second ':' at 6, caret 9 gives AmPm
  // and caret 8 gives Second.
  if (n == 2 && CaretPos - lastSeparator > 2) return qxdpAmPm;
  return qxdpSecond;
}

// The 1-based start and the text of the Count-th piece (from 1) of S from
// Pos, cut at Separator; false when S has fewer pieces.
bool NthPiece(StringView S, Integer Pos, Char Separator, Integer Count, Integer& Start, String& Piece) {
  const Char sep[] = {Separator, 0};
  for (Integer i = 1; i <= Count; ++i) {
    // Checked before each step, so running off the text answers false. Start keeps the start of
    // the last piece read.
    if (Pos <= 0 || Pos > Len(S)) return false;
    Start = Pos;
    qxStrNextToken(S, sep, Pos, Piece);
  }
  return true;
}

// Restores the current directory (when it still exists) on every exit.
class TCurrentDirKeeper {
 public:
  TCurrentDirKeeper() : saved_(GetCurrentDir()) {}
  ~TCurrentDirKeeper() {
    // The restore is skipped when the saved directory no longer exists.
    if (DirectoryExists(saved_)) SetCurrentDir(saved_);
  }
  TCurrentDirKeeper(const TCurrentDirKeeper&) = delete;
  TCurrentDirKeeper& operator=(const TCurrentDirKeeper&) = delete;

 private:
  String saved_;
};

}  // namespace

Byte qxGetDateOrder(StringView Format) {
  // "dd/MM/yyyy" meets 'd' first and gives DMY, and "yyyy-MM-dd" gives YMD.
  for (Char c : Format) {
    switch (c) {
      case u'D': case u'd': return qxdoDMY;
      case u'Y': case u'y': return qxdoYMD;
      case u'M': case u'm': return qxdoMDY;
      default: break;
    }
  }
  return qxdoMDY;
}

bool qxScanBlanks(StringView S, Integer& Pos) {
  while (Pos >= 1 && Pos <= Len(S) && At(S, Pos) == u' ') ++Pos;
  // Leaves a Pos outside 1..Len where it is and answers False; callers treat that as the end of
  // the text.
  return Pos >= 1 && Pos <= Len(S);
}

bool qxScanNumber(StringView S, Integer& Pos, Word& N) {
  qxScanBlanks(S, Pos);
  if (Pos < 1 || Pos > Len(S)) return false;
  if (IsDigit(At(S, Pos))) {
    Integer value = 0;
    bool first = true;
    // The value < 1000 test stops after four significant digits. "12345" reads 1234 and leaves Pos
    // on the '5'; leading zeros do not count toward the four.
    while (Pos <= Len(S) && IsDigit(At(S, Pos)) && (first || value < 1000)) {
      value = value * 10 + (At(S, Pos) - u'0');
      first = false;
      ++Pos;
    }
    N = static_cast<Word>(value);
    return true;
  }
  // Three characters must remain for a month name; Pos + 2 is the last of them.
  if (Pos + 2 > Len(S)) return false;
  const String three = AnsiUpperCase(S.substr(static_cast<std::size_t>(Pos - 1), 3));
  const auto& months = FormatSettings().ShortMonthNames;
  for (std::size_t m = 0; m < months.size(); ++m) {
    // Only three-letter short names can match, compared upper-cased. The first match gives month m
    // + 1 and moves Pos past it.
    if (months[m].size() == 3 && AnsiUpperCase(months[m]) == three) {
      N = static_cast<Word>(m + 1);
      Pos += 3;
      return true;
    }
  }
  return false;
}

bool qxScanChar(StringView S, Integer& Pos, Char Ch) {
  qxScanBlanks(S, Pos);
  if (Pos < 1 || Pos > Len(S) || At(S, Pos) != Ch) return false;
  ++Pos;
  return true;
}

bool qxScanString(StringView S, Integer& Pos, StringView Symbol) {
  if (Symbol.empty()) return false;
  qxScanBlanks(S, Pos);
  // Rejects a symbol that would run past the end of S.
  if (Pos < 1 || Pos - 1 + Len(Symbol) > Len(S)) return false;
  if (!qxStrSameText(S.substr(static_cast<std::size_t>(Pos - 1), Symbol.size()), Symbol)) return false;
  Pos += Len(Symbol);
  return true;
}

bool qxScanDate(StringView S, Integer& Pos, TDateTime& Date, Integer Pivot) {
  const Char sep = FormatSettings().DateSeparator;
  Word n1 = 0, n2 = 0, n3 = 0;
  // Two numbers joined by the separator are required; a third is optional.
  if (!qxScanNumber(S, Pos, n1) || !qxScanChar(S, Pos, sep) || !qxScanNumber(S, Pos, n2)) return false;
  const Byte order = qxGetDateOrder(FormatSettings().ShortDateFormat);
  Integer year, month, day;
  if (qxScanChar(S, Pos, sep)) {
    if (!qxScanNumber(S, Pos, n3)) return false;
    switch (order) {
      case qxdoDMY: day = n1, month = n2, year = n3; break;
      case qxdoYMD: year = n1, month = n2, day = n3; break;
      default: month = n1, day = n2, year = n3; break;
    }
    // Only years below 100 are windowed. With pivot 1950, 49 + 1900 = 1949 is below the pivot and
    // becomes 2049, while 50 stays 1950. Three- and four-digit years are taken as typed.
    if (year < 100) {
      year += (Pivot / 100) * 100;
      if (year < Pivot) year += 100;
    }
  } else {
    // Without a third number the current year is used. YMD then falls back to month before day,
    // just like MDY.
    year = qxCurrentYear();
    if (order == qxdoDMY) day = n1, month = n2;
    else month = n1, day = n2;
  }
  // Trailing blanks are eaten here, so Whole can tell whether anything follows the date, and a
  // following time scan starts at its first number.
  qxScanBlanks(S, Pos);
  if (year < 0 || year > 0xFFFF) return false;
  return qxTryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), Date);
}

bool qxScanDateDefaultPivot(StringView S, Integer& Pos, TDateTime& Date) {
  return qxScanDate(S, Pos, Date, kDefaultPivot);
}

bool qxScanTime(StringView S, Integer& Pos, TDateTime& Time) {
  const TFormatSettings& fs = FormatSettings();
  Word hour = 0, minute = 0, second = 0;
  if (!qxScanNumber(S, Pos, hour) || !qxScanChar(S, Pos, fs.TimeSeparator) || !qxScanNumber(S, Pos, minute))
    return false;
  // Seconds are optional, but a second separator must be followed by a number.
  if (qxScanChar(S, Pos, fs.TimeSeparator) && !qxScanNumber(S, Pos, second)) return false;
  // The locale's marker is tried before the English one, and PM only when AM did not match, so at
  // most one of the two is set.
  const bool am = qxScanString(S, Pos, fs.TimeAMString) || qxScanString(S, Pos, u"AM");
  const bool pm = !am && (qxScanString(S, Pos, fs.TimePMString) || qxScanString(S, Pos, u"PM"));
  if (am || pm) {
    // With a marker the hour must be 1..12. 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
  }
  qxScanBlanks(S, Pos);
  return qxTryEncodeTime(hour, minute, second, 0, Time);
}

bool qxTryScanDate(StringView S, TDateTime& Date) { return qxTryScanDateWithPivot(S, Date, kDefaultPivot); }

bool qxTryScanDateWithPivot(StringView S, TDateTime& Date, Integer Pivot) {
  Integer pos = 1;
  return qxScanDate(S, pos, Date, Pivot);
}

bool qxIsDateText(StringView S) {
  TDateTime d = 0;
  return Whole(S, [&](Integer& p) { return qxScanDateDefaultPivot(S, p, d); });
}

bool qxIsTimeText(StringView S) {
  TDateTime t = 0;
  return Whole(S, [&](Integer& p) { return qxScanTime(S, p, t); });
}

bool qxIsDateTimeText(StringView S) {
  TDateTime d = 0, t = 0;
  return ScanDateTime(S, d, t);
}

TDateTime qxTextToDate(StringView S) {
  TDateTime d = 0;
  return qxTryScanDate(S, d) ? d : 0;
}

TDateTime qxTextToTime(StringView S) {
  TDateTime t = 0;
  return Whole(S, [&](Integer& p) { return qxScanTime(S, p, t); }) ? t : 0;
}

TDateTime qxTextToDateTime(StringView S) {
  TDateTime d = 0, t = 0;
  // The date's whole day number plus the time's fraction of a day gives one combined value.
  return ScanDateTime(S, d, t) ? d + t : 0;
}

bool qxIsIntegerText(StringView S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (IsDigit(S[i])) continue;
    // A '-' is accepted only at index 0 and only with more text after it, so "-" alone is False
    // while "-5" is True.
    if (i == 0 && S[i] == u'-' && S.size() > 1) continue;
    return false;
  }
  return true;
}

bool qxIsFloatText(StringView S) {
  double v = 0;
  return S.empty() || TryStrToFloat(S, v);
}

bool qxTryDisplayTextToFloat(StringView S, Extended& Value, StringView DisplayFormat) {
  Value = 0;
  if (S.empty()) return true;
  const TFormatSettings& fs = FormatSettings();
  // A number may start with a digit, '(' or the decimal separator; the leading skip stops there or
  // at a '-'.
  auto isStart = [&](Char c) { return IsDigit(c) || c == u'(' || c == fs.DecimalSeparator; };
  std::size_t i = 0;
  while (i < S.size() && !isStart(S[i]) && S[i] != u'-') ++i;
  bool negative = false;
  // A minus before the number is remembered, the text between it and the number is skipped, and
  // the minus is put back at the front once the digits are collected.
  if (i < S.size() && S[i] == u'-') {
    negative = true;
    ++i;
    while (i < S.size() && !isStart(S[i])) ++i;
  }
  const Char currency = fs.CurrencyString.empty() ? Char(0) : fs.CurrencyString[0];
  // An E or e counts as an exponent only when a digit, sign or blank follows, so the letter inside
  // other words is dropped.
  auto isExponent = [&](std::size_t k) {
    if (k + 1 >= S.size() || (S[k] != u'E' && S[k] != u'e')) return false;
    const Char next = S[k + 1];
    return IsDigit(next) || next == u'-' || next == u'+' || next == u' ';
  };
  String t;
  bool afterExponent = false;
  for (std::size_t k = i; k < S.size(); ++k) {
    const Char c = S[k];
    const bool first = k == i;
    const bool exponent = isExponent(k);
    // A sign is kept only directly after an exponent letter; every other sign is dropped.
    const bool signAfterExponent = afterExponent && (c == u'+' || c == u'-');
    const bool numberChar = IsDigit(c) || c == u'(' || c == u')' || signAfterExponent ||
                            (currency && c == currency) || c == fs.DecimalSeparator || c == fs.ThousandSeparator;
    afterExponent = false;
    // The first character is always examined, and any later character that is not part of a number
    // is skipped. Currency, thousands separators and ')' pass this test but append nothing.
    if (!first && !numberChar && !exponent) continue;
    // '(' becomes a minus. With '.' decimal and ',' thousands, "(1,234.50)" collects "-1234.50".
    if (c == u'(') t += u'-';
    else if (IsDigit(c) || c == fs.DecimalSeparator || signAfterExponent) t += c;
    else if (exponent) {
      t += c;
      afterExponent = true;
    }
  }
  if (negative) t.insert(t.begin(), u'-');
  double v = 0;
  if (!TryStrToFloat(t, v)) return false;
  Value = v;
  // A positive value is negated when DisplayFormat gives S only for the negative. With
  // "0.00;0.00CR", "5.00CR" collects "5.00". Formatting 5 gives "5.00" but -5 gives "5.00CR",
  // which equals S, so the value becomes -5.
  if (Value > 0 && !DisplayFormat.empty() && FormatFloat(DisplayFormat, Value) != S &&
      FormatFloat(DisplayFormat, -Value) == S)
    Value = -Value;
  return true;
}

Word qxCurrentYear() {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  return y;
}

bool qxIsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

bool qxTryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  // A day above the month's length fails before the library call, including every day of an
  // invalid month, whose length is 0.
  if (Year == 0 || Year > 9999 || Day == 0 || Day > DaysInMonth(Year, Month)) return false;
  return TryEncodeDate(Year, Month, Day, Date);
}

bool qxTryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (Hour > 23 || Min > 59 || Sec > 59 || MSec > 999) return false;
  // Milliseconds since midnight are divided by the 86,400,000 in a day. 6:00:00 gives 21,600,000 /
  // 86,400,000 = 0.25.
  Time = ((Hour * 60.0 + Min) * 60000.0 + Sec * 1000.0 + MSec) / 86400000.0;
  return true;
}

Word qxNextDayOfMonth(Word Year, Word Month, Word Day) {
  return Day >= DaysInMonth(Year, Month) ? 1 : static_cast<Word>(Day + 1);
}

Word qxPrevDayOfMonth(Word Year, Word Month, Word Day) {
  return Day <= 1 ? DaysInMonth(Year, Month) : static_cast<Word>(Day - 1);
}

Byte qxGetDateTimePartAtPos(Integer CaretPos, StringView S, bool TimeOnly) {
  Integer p = 1;
  if (!TimeOnly) {
    TDateTime d = 0;
    const bool hasDate = qxScanDateDefaultPivot(S, p, d);
    // A caret right after the blank that ends the date counts as time.
    const bool afterDateBlank = CaretPos + 1 == p && CaretPos >= 1 && At(S, CaretPos) == u' ';
    // The caret is in the date when no date scans, or when it lies before the end of the date
    // scan, trailing blanks included. The date piece index then comes from counting
    // DateSeparator-cut pieces from the start.
    if (!hasDate || (CaretPos < p && !afterDateBlank)) {
      Integer lastSeparator = 0;
      return DateElement(PiecesBeforeCaret(S, 1, FormatSettings().DateSeparator, CaretPos, lastSeparator));
    }
  }
  // Time pieces are counted from where the date scan stopped, or from position 1 with TimeOnly.
  return TimePartFrom(S, p, CaretPos);
}

Byte qxGetTimePartAtPos(Integer CaretPos, StringView S) {
  // A caret before the first character is always in the hour.
  if (CaretPos < 1) return qxdpHour;
  return TimePartFrom(S, 1, CaretPos);
}

void qxSelectDateTimePart(Byte Part, TCustomEdit* Edit, bool TimeOnly) {
  const String text = Edit->Text();
  const TFormatSettings& fs = FormatSettings();
  Integer start = 0;
  String piece;
  if (Part >= qxdpHour) {
    Integer p = 1;
    TDateTime d = 0;
    // A date-time text whose date does not scan has no place for a time part, so the selection is
    // cleared.
    if (!TimeOnly && !qxScanDateDefaultPivot(text, p, d)) {
      Edit->SetSelStart(0);
      Edit->SetSelLength(0);
      return;
    }
    // TimeOnly ignores any date and counts time pieces from position 1.
    if (TimeOnly) p = 1;
    // The hour is the first time piece and the minute the second; seconds and AM/PM share the
    // third.
    const Integer count = Part == qxdpHour ? 1 : Part == qxdpMinute ? 2 : 3;
    if (!NthPiece(text, p, fs.TimeSeparator, count, start, piece)) {
      // A missing piece gives an empty selection just past the end of the text.
      start = Len(text) + 1;
      piece.clear();
    } else if (Part >= qxdpSecond) {
      // The third piece may hold "45 PM". Seconds keep the text before the blank and AM/PM the
      // text after it; without a blank, AM/PM selects nothing just past the piece.
      const std::size_t blank = piece.find(u' ');
      if (Part == qxdpSecond) {
        if (blank != String::npos) piece.erase(blank);
      } else if (blank == String::npos) {
        start += Len(piece);
        piece.clear();
      } else {
        start += static_cast<Integer>(blank) + 1;
        piece.erase(0, blank + 1);
      }
    }
  } else {
    Integer place = 1;
    while (place <= 3 && DateElement(place - 1) != Part) ++place;
    if (!NthPiece(text, 1, fs.DateSeparator, place, start, piece)) {
      start = Len(text) + 1;
      piece.clear();
    }
    const std::size_t blank = piece.find(u' ');
    // A date piece may run on into the time, as in "31/12/99 10:30", so only the text before the
    // blank is selected.
    if (blank != String::npos) piece.erase(blank);
  }
  // Piece positions are 1-based, while SelStart is 0-based.
  Edit->SetSelStart(start - 1);
  Edit->SetSelLength(Len(piece));
}

bool qxDirectoryExists(const String& Path) { return !Path.empty() && DirectoryExists(Path); }

void qxProcessPath(const String& EditText, Char& Drive, String& DirPart, String& FilePart) {
  TCurrentDirKeeper keeper;
  DirPart = qxStrReplaceChar(EditText, u'\\', u'/');
  // A path wrapped in square brackets is unwrapped: "[docs]" becomes "docs".
  if (DirPart.size() >= 2 && DirPart.front() == u'[' && DirPart.back() == u']')
    DirPart = DirPart.substr(1, DirPart.size() - 2);
  // Paths have no drive part here: nothing is cut off, entered or put back.
  Drive = 0;
  FilePart = ExtractFileName(DirPart);
  const String typed = DirPart;
  // DirPart becomes the text before the file name.
  DirPart.resize(DirPart.size() - FilePart.size());
  // A file in the root keeps "/" as its folder, and a bare name uses the current directory. Other
  // folders lose a trailing '/', so "/a/b/c.txt" gives "/a/b" and "c.txt".
  if (typed == u"/" + FilePart) {
    DirPart = u"/";
  } else if (DirPart.empty()) {
    DirPart = GetCurrentDir();
    if (DirPart.empty()) DirPart = u"/";
  } else if (DirPart.size() > 1 && DirPart.back() == u'/') {
    DirPart.pop_back();
  }
  // Entering DirPart makes FileExists below test FilePart relative to it; the keeper restores the
  // old directory afterwards.
  if (!DirPart.empty()) ChDir(DirPart);
  // A plain name that is not an existing file is taken as a folder. "/a/b" with no file b enters
  // "/a", then b, and ends with DirPart "/a/b" and an empty FilePart.
  if (!FilePart.empty() && FilePart.find_first_of(u"*?") == String::npos && !FileExists(FilePart)) {
    ChDir(FilePart);
    DirPart = DirPart == u"/" ? u"/" + FilePart : DirPart + u"/" + FilePart;
    FilePart.clear();
  }
}
