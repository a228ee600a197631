// The display-format model: value kinds, the format in use and the walk
// that places every token of it in the rendered text.
#include "source/windows/edits/qxdtsegments.h"

#include <cmath>
#include <vector>

#include "platform/core/AsciiCase.h"
#include "platform/core/DateFormatTokens.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "source/windows/edits/qxdtsegwalk.h"

IMPLEMENT_ENUM_INFO(TqxDTEditDataType, u"qxDTEdtDateTime", u"qxDTEdtDate", u"qxDTEdtTime")
IMPLEMENT_ENUM_INFO(TqxDTOption, u"qxDTOAutoAdvance")

Integer qxCompleteTwoDigitYear(Integer Year, Integer Epoch) {
  // Any year outside 0..99, negative ones included, is treated as already complete and comes back
  // untouched.
  if (Year < 0 || Year > 99) return Year;
  // The pivot is Epoch's last two digits and the base is its century. With Epoch 2030 the century
  // is 20 and the pivot is 30, so 30 gives 2030 and 29 gives 2129.
  const Integer century = Epoch / 100;
  return Year >= Epoch % 100 ? century * 100 + Year : (century + 1) * 100 + Year;
}

namespace qxedits {
namespace {

// True only when every character lies in a..z, and also true for an empty run. The lower-case
// spelling is what tells an expanding "c", "t" or "ddddd" apart from the upper-case form left as
// shown.
bool AllLower(StringView run) {
  for (Char c : run)
    if (c < u'a' || c > u'z') return false;
  return true;
}

}  // namespace

// One lexeme of a format at i. sinceHour counts the format characters since
// the last hour token (-1: none close enough for "m" to be a minute).
TLexeme Lex(StringView fmt, std::size_t i, int sinceHour) {
  TLexeme lx;
  const Char c = fmt[i];
  const Char u = fw::AsciiUpper(c);
  // An unterminated quote runs to the end of fmt. length then stops at the end of fmt, while
  // counted still adds one for the missing closing quote. For "'ab" at 0, end is 3, length is 3,
  // counted is 4 and text is "ab".
  if (c == u'\'' || c == u'"') {
    std::size_t end = fmt.find(c, i + 1);
    if (end == StringView::npos) end = fmt.size();
    lx.kind = TLexeme::Quoted;
    lx.length = std::min(end + 1, fmt.size()) - i;
    lx.counted = static_cast<int>(end - i + 1);
    lx.text = String(fmt.substr(i + 1, end - i - 1));
    return lx;
  }
  if (u == u'A') {
    // When no am/pm form starts here (n is 0), the A is lexed below as a run or a literal.
    const std::size_t n = FormatAmPmLength(fmt, i);
    if (n > 0) {
      lx.kind = TLexeme::AmPm;
      lx.length = n;
      lx.text = String(fmt.substr(i, n));
      return lx;
    }
  }
  // A run takes following letters equal to the first one in either case, so "Mm" is one run of 2.
  if (IsDateFormatLetter(u)) {
    std::size_t count = 1;
    while (i + count < fmt.size() && fw::AsciiUpper(fmt[i + count]) == u) ++count;
    lx.kind = TLexeme::Run;
    lx.letter = u;
    lx.length = count;
    lx.text = String(fmt.substr(i, count));
    // An "m"/"mm" at most one counted character after an hour becomes the minute letter N. In
    // "hh:mm" the ":" brings sinceHour to 1, so "mm" is N. A quoted "'.'" counts 3 and keeps it a
    // month.
    if (u == u'M' && count <= 2 && sinceHour >= 0 && sinceHour <= 1) lx.letter = u'N';
    return lx;
  }
  lx.kind = TLexeme::Literal;
  lx.length = 1;
  lx.counted = 1;
  lx.text = String(1, c);
  return lx;
}

namespace {

// Maps a run to its lower-case token: "y" or "yyy" widen to "yyyy", and month and day runs are
// capped at four letters. Letters not listed leave the token empty, which ClassOf turns into None,
// so such items are never segments.
TDTItem TokenItem(Char letter, std::size_t count, bool twelveHour) {
  TDTItem item;
  item.kind = TDTItem::Token;
  item.twelveHour = twelveHour;
  switch (letter) {
    case u'Y': item.token = count == 2 ? u"yy" : u"yyyy"; break;
    case u'M': item.token = String(std::min<std::size_t>(count, 4), u'm'); break;
    case u'D': item.token = String(std::min<std::size_t>(count, 4), u'd'); break;
    case u'H': item.token = count >= 2 ? u"hh" : u"h"; break;
    case u'N': item.token = count >= 2 ? u"nn" : u"n"; break;
    case u'S': item.token = count >= 2 ? u"ss" : u"s"; break;
    default: break;
  }
  return item;
}

// Adjacent literal pieces are merged into one item, so "/" followed by a quoted text is one
// literal. Empty text adds nothing.
void AddLiteral(std::vector<TDTItem>& out, String text) {
  if (text.empty()) return;
  if (!out.empty() && out.back().kind == TDTItem::Literal) {
    out.back().text += text;
    return;
  }
  TDTItem item;
  item.kind = TDTItem::Literal;
  item.text = std::move(text);
  out.push_back(std::move(item));
}

// The walk mirrors the formatter: the locale formats named by "c", "t",
// "tt", "ddddd" and "dddddd" are walked one level deep, each with its own
// twelve-hour rule, and nothing deeper.
void Walk(StringView fmt, int level, const TFormatSettings& fs, std::vector<TDTItem>& out) {
  // Level 0 is the caller's format and level 1 a locale format named inside it. A name met at
  // level 1 is dropped, because the walk stops here.
  if (level >= 2) return;
  // Taken per level, so a locale time format inside "c" shows its hour in 1..12 only if that
  // locale format itself has an am/pm.
  const bool twelveHour = ::FormatHasAmPm(fmt);
  int sinceHour = -1;
  for (std::size_t i = 0; i < fmt.size();) {
    TLexeme lx = Lex(fmt, i, sinceHour);
    i += lx.length;
    switch (lx.kind) {
      case TLexeme::Quoted:
      case TLexeme::Literal: {
        // Quoted and literal characters count towards the minute distance only while an hour is
        // pending.
        if (sinceHour >= 0) sinceHour += lx.counted;
        String text = lx.text;
        // Only unquoted "/" and ":" become the locale separators. A quoted "/" is shown as
        // written.
        if (lx.kind == TLexeme::Literal && text[0] == u'/') text = String(1, fs.DateSeparator);
        if (lx.kind == TLexeme::Literal && text[0] == u':') text = String(1, fs.TimeSeparator);
        AddLiteral(out, std::move(text));
        break;
      }
      case TLexeme::AmPm: {
        TDTItem item;
        item.kind = TDTItem::Token;
        item.token = lx.text;
        item.twelveHour = twelveHour;
        out.push_back(std::move(item));
        // An am/pm between hour and "m" keeps that "m" a month.
        sinceHour = -1;
        break;
      }
      case TLexeme::Run: {
        const Char u = lx.letter;
        const std::size_t count = lx.length;
        const bool lower = AllLower(lx.text);
        sinceHour = u == u'H' ? 0 : -1;
        if (u == u'C' || u == u'T' || (u == u'D' && count >= 5)) {
          if (lower) {
            // Expanded in place: the locale's formats become tokens.
            if (u == u'C') {
              Walk(fs.ShortDateFormat, level + 1, fs, out);
              // At level 1 both nested walks return at once, so the joining space is added only
              // when they really expand.
              if (level + 1 < 2) AddLiteral(out, u" ");
              Walk(fs.LongTimeFormat, level + 1, fs, out);
            } else if (u == u'T') {
              Walk(count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, level + 1, fs, out);
            } else {
              Walk(count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, level + 1, fs, out);
            }
          } else if (level + 1 < 2) {
            // Left by the case-sensitive expansion: shown, never a segment.
            TDTItem item;
            // Rendered items are drawn by the formatter at their real length but never count as
            // segments.
            item.kind = TDTItem::Rendered;
            item.token = lx.text;
            out.push_back(std::move(item));
          }
          break;
        }
        if (u == u'Z') {
          TDTItem item;
          item.kind = TDTItem::Rendered;
          item.token = lx.text;
          out.push_back(std::move(item));
          break;
        }
        out.push_back(TokenItem(u, count, twelveHour));
        break;
      }
    }
  }
}

// Digits are built in reverse in buf, then zero-padded on the left to width and never cut. Value 7
// with width 2 gives "07", and 2024 with width 2 gives "2024". Twelve slots hold any 32-bit
// unsigned value.
void AppendNumber(String& out, unsigned value, unsigned width) {
  Char buf[12];
  unsigned n = 0;
  do {
    buf[n++] = static_cast<Char>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && n < 12);
  for (unsigned k = n; k < width; ++k) out.push_back(u'0');
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace

namespace {

// A walk depends on the format and on every locale string and separator it may read, so each of
// those is part of the key.
struct TWalkCacheEntry {
  String format, shortDate, longDate, shortTime, longTime;
  Char dateSeparator = 0, timeSeparator = 0;
  TDTItems items;

  bool Matches(StringView f, const TFormatSettings& fs) const {
    // An empty slot has null items and never matches, even against an empty format.
    return items && format == f && dateSeparator == fs.DateSeparator && timeSeparator == fs.TimeSeparator &&
           shortDate == fs.ShortDateFormat && longDate == fs.LongDateFormat && shortTime == fs.ShortTimeFormat &&
           longTime == fs.LongTimeFormat;
  }
};

}  // namespace

TDTItems WalkFormat(StringView format) {
  // Four slots shared by every caller are filled round-robin, so the fifth new key overwrites the
  // slot written first.
  static TWalkCacheEntry cache[4];
  static unsigned next = 0;
  const TFormatSettings& fs = FormatSettings();
  for (const TWalkCacheEntry& e : cache)
    if (e.Matches(format, fs)) return e.items;
  auto items = std::make_shared<std::vector<TDTItem>>();
  Walk(format, 0, fs, *items);
  // Classes are set once here, and every reader of the items relies on cls being filled.
  for (TDTItem& item : *items) item.cls = ClassOf(item.token);
  TWalkCacheEntry& e = cache[next++ % 4];
  e.format = String(format);
  e.shortDate = fs.ShortDateFormat;
  e.longDate = fs.LongDateFormat;
  e.shortTime = fs.ShortTimeFormat;
  e.longTime = fs.LongTimeFormat;
  e.dateSeparator = fs.DateSeparator;
  e.timeSeparator = fs.TimeSeparator;
  e.items = items;
  return items;
}

bool TDTValueParts::Decode(TDateTime value) {
  // The upper bound is MaxDateTime + 1, which admits any time of day on the last date. NaN and
  // infinities are rejected before decoding.
  if (!std::isfinite(value) || value < MinDateTime || value >= MaxDateTime + 1) return false;
  try {
    DecodeDateFully(value, year, month, day, dow);
    DecodeTime(value, hour, minute, second, msec);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// Appends one item's text for the decoded value v. Rendered items go through FormatDateTime with
// the whole value, so their text is exactly the formatter's.
void RenderItem(const TDTItem& item, const TDTValueParts& v, String& out) {
  const TFormatSettings& fs = FormatSettings();
  switch (item.kind) {
    case TDTItem::Literal: out += item.text; return;
    case TDTItem::Rendered: out += FormatDateTime(item.token, v.value); return;
    case TDTItem::Token: break;
  }
  const String& t = item.token;
  const Char first = t[0];
  if (first == u'a' || first == u'A') {
    const bool am = v.hour < 12;
    // "am/pm" keeps the case as written by copying two characters at 0 or 3, so "AM/PM" gives "PM"
    // at 13:00. "a/p" copies character 0 or 2. Other forms use the locale strings. Hours 0..11
    // count as am.
    if (t.size() == 5) out.append(t, am ? 0 : 3, 2);
    else if (t.size() == 3) out.push_back(t[am ? 0 : 2]);
    else out += am ? fs.TimeAMString : fs.TimePMString;
    return;
  }
  switch (first) {
    case u'y':
      // "yy" keeps the last two digits, so 2007 gives "07".
      if (t.size() == 2) AppendNumber(out, v.year % 100, 2);
      else AppendNumber(out, v.year, 4);
      break;
    case u'm':
      // The width is the token length, so March is "3" for "m" and "03" for "mm". Names use month
      // - 1 and dow - 1, which relies on both being 1-based.
      if (t.size() <= 2) AppendNumber(out, v.month, static_cast<unsigned>(t.size()));
      else out += t.size() == 3 ? fs.ShortMonthNames[v.month - 1] : fs.LongMonthNames[v.month - 1];
      break;
    case u'd':
      if (t.size() <= 2) AppendNumber(out, v.day, static_cast<unsigned>(t.size()));
      else out += t.size() == 3 ? fs.ShortDayNames[v.dow - 1] : fs.LongDayNames[v.dow - 1];
      break;
    case u'h': {
      unsigned h = v.hour;
      if (item.twelveHour) {
        // Hour 0 becomes 12 and 13 becomes 1.
        h %= 12;
        if (h == 0) h = 12;
      }
      AppendNumber(out, h, static_cast<unsigned>(t.size()));
      break;
    }
    case u'n': AppendNumber(out, v.minute, static_cast<unsigned>(t.size())); break;
    case u's': AppendNumber(out, v.second, static_cast<unsigned>(t.size())); break;
    default: break;
  }
}

TokenClass ClassOf(StringView token) {
  if (token.empty()) return TokenClass::None;
  switch (token[0]) {
    case u'a':
    case u'A': return TokenClass::AmPm;
    // "d" and "dd" are days, and "ddd" or longer are day names. "m" is always a month here because
    // minutes were already renamed "n".
    case u'd': return token.size() >= 3 ? TokenClass::DayName : TokenClass::Day;
    case u'm': return TokenClass::Month;
    case u'y': return TokenClass::Year;
    case u'h': return TokenClass::Hour;
    case u'n': return TokenClass::Minute;
    case u's': return TokenClass::Second;
    default: return TokenClass::None;
  }
}

bool IsTimeClass(TokenClass c) {
  return c == TokenClass::Hour || c == TokenClass::Minute || c == TokenClass::Second || c == TokenClass::AmPm;
}

}  // namespace qxedits

using namespace qxedits;

// ---- value kinds ----

bool TqxDTFormatModel::IsDateTimeField() const {
  // Only a bound field can be a date-and-time field, whatever FieldType holds.
  return Bound && (FieldType == TFieldType::ftDateTime || FieldType == TFieldType::ftTimeStamp);
}

// The format in use as a view of the model's or the locale's strings;
// Scratch holds the one that is made of two.
StringView TqxDTFormatModel::EffectiveFormatView(bool UseDefault, TqxDTEditDataType Kind, String& Scratch) const {
  // Precedence is the explicit format, then the bound field's, then the locale default. Without
  // UseDefault the answer is an empty view.
  if (!DisplayFormat.empty()) return DisplayFormat;
  if (Bound && !FieldDisplayFormat.empty()) return FieldDisplayFormat;
  if (!UseDefault) return StringView();
  const TFormatSettings& fs = FormatSettings();
  const bool longForm = DateFormat == TDTDateFormat::dfLong;
  switch (Kind) {
    case TqxDTEditDataType::qxDTEdtTime: return longForm ? fs.LongTimeFormat : fs.ShortTimeFormat;
    case TqxDTEditDataType::qxDTEdtDate: return longForm ? fs.LongDateFormat : fs.ShortDateFormat;
    default:
      // The short date-time default stays the single token "c", so the walk expands it.
      if (!longForm) return u"c";
      // The view points into Scratch, so the caller's Scratch must outlive every use of the
      // returned view.
      Scratch = fs.LongDateFormat + u" " + fs.LongTimeFormat;
      return Scratch;
  }
}

String TqxDTFormatModel::EffectiveFormatFor(bool UseDefault, TqxDTEditDataType Kind) const {
  String scratch;
  // Copied while scratch is still alive.
  return String(EffectiveFormatView(UseDefault, Kind, scratch));
}

TqxDTEditDataType TqxDTFormatModel::Kind() const {
  if (!Bound) return UnboundDataType;
  if (FieldType == TFieldType::ftDate) return TqxDTEditDataType::qxDTEdtDate;
  if (FieldType == TFieldType::ftTime) return TqxDTEditDataType::qxDTEdtTime;
  // A date-and-time field whose format shows no date is edited as a time. Field types other than
  // date and time fall through to date-time.
  if (IsDateTimeField() && !FormatHasDatePart(EffectiveFormatFor(true, TqxDTEditDataType::qxDTEdtDateTime)))
    return TqxDTEditDataType::qxDTEdtTime;
  return TqxDTEditDataType::qxDTEdtDateTime;
}

bool TqxDTFormatModel::IsTimeKind() const { return Kind() == TqxDTEditDataType::qxDTEdtTime; }
bool TqxDTFormatModel::IsDateKind() const { return Kind() == TqxDTEditDataType::qxDTEdtDate; }
bool TqxDTFormatModel::IsDateTimeKind() const { return Kind() == TqxDTEditDataType::qxDTEdtDateTime; }

bool TqxDTFormatModel::IsDateOnlyDisplay() const {
  if (!Bound) return UnboundDataType == TqxDTEditDataType::qxDTEdtDate;
  if (FieldType == TFieldType::ftDate) return true;
  // A date-and-time field whose format shows no time is displayed as a date only.
  return IsDateTimeField() && !FormatHasTimePart(EffectiveFormatFor(true, TqxDTEditDataType::qxDTEdtDateTime));
}

// ---- the format ----

String TqxDTFormatModel::GetEffectiveDisplayFormat(bool UseDefault) const {
  return EffectiveFormatFor(UseDefault, Kind());
}

String TqxDTFormatModel::GetExpandedDisplayFormat() const {
  const String fmt = GetEffectiveDisplayFormat(true);
  const TFormatSettings& fs = FormatSettings();
  String out;
  int sinceHour = -1;
  for (std::size_t i = 0; i < fmt.size();) {
    TLexeme lx = Lex(fmt, i, sinceHour);
    // piece keeps its quotes and its case, so quoted text and upper-case "C" or "T" pass through
    // as written.
    const String piece(fmt.substr(i, lx.length));
    i += lx.length;
    if (lx.kind == TLexeme::Run && AllLower(piece)) {
      // Only one level is expanded, and the locale text added is not lexed again.
      if (lx.letter == u'C') {
        out += fs.ShortDateFormat + u" " + fs.LongTimeFormat;
        continue;
      }
      if (lx.letter == u'T') {
        out += lx.length == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat;
        continue;
      }
      if (lx.letter == u'D' && lx.length >= 5) {
        out += lx.length == 5 ? fs.ShortDateFormat : fs.LongDateFormat;
        continue;
      }
    }
    // sinceHour is tracked here as in Walk, so "hh:mm" is lexed the same way.
    if (lx.kind == TLexeme::Run) sinceHour = lx.letter == u'H' ? 0 : -1;
    else if (lx.kind == TLexeme::AmPm) sinceHour = -1;
    else if (sinceHour >= 0) sinceHour += lx.counted;
    out += piece;
  }
  return out;
}

String TqxDTFormatModel::ReadFormatToken(StringView Format, Integer& Pos) {
  // Pos is 1-based and must lie within Format; otherwise Pos is left unchanged and the answer is
  // ''.
  if (Pos < 1 || static_cast<std::size_t>(Pos) > Format.size()) return String();
  int sinceHour = -1;
  std::size_t i = 0;
  for (;;) {
    TLexeme lx = Lex(Format, i, sinceHour);
    // The first lexeme that ends at or after Pos contains it. In "dd/mm/yyyy", Pos 4 or 5 lands on
    // "mm" (i 3, length 2), and Pos becomes 5.
    if (i + lx.length >= static_cast<std::size_t>(Pos)) {
      Pos = static_cast<Integer>(i + lx.length);
      if (lx.kind == TLexeme::AmPm) return lx.text;
      if (lx.kind != TLexeme::Run) return String();
      if (lx.letter == u'Z' || lx.letter == u'T' || lx.letter == u'C') return String();
      // A minute written "MM" after an hour is answered as "nn".
      if (lx.letter == u'N' && fw::AsciiUpper(lx.text[0]) == u'M') return String(lx.length, u'n');
      String token;
      // Other runs come back lower-cased as written, so "YYYY" gives "yyyy".
      for (Char c : lx.text) token.push_back(fw::AsciiLower(c));
      return token;
    }
    if (lx.kind == TLexeme::Run) sinceHour = lx.letter == u'H' ? 0 : -1;
    else if (lx.kind == TLexeme::AmPm) sinceHour = -1;
    else if (sinceHour >= 0) sinceHour += lx.counted;
    i += lx.length;
  }
}

namespace {

bool SegmentOfKind(TokenClass c, TqxDTEditDataType kind) {
  // Empty-token items never count. A date kind excludes am/pm along with the other time classes.
  if (c == TokenClass::None) return false;
  switch (kind) {
    case TqxDTEditDataType::qxDTEdtDate: return !IsTimeClass(c);
    case TqxDTEditDataType::qxDTEdtTime: return IsTimeClass(c);
    default: return true;
  }
}

}  // namespace

Integer TqxDTFormatModel::GetSegmentCount(StringView Format) const {
  const TqxDTEditDataType kind = Kind();
  Integer n = 0;
  // The kind comes from the model, not from Format, so the same format can count differently for a
  // time kind.
  for (const TDTItem& item : *WalkFormat(Format))
    if (item.kind == TDTItem::Token && SegmentOfKind(item.cls, kind)) ++n;
  return n;
}

Integer TqxDTFormatModel::GetSegmentCount() const { return GetSegmentCount(GetEffectiveDisplayFormat(true)); }

bool TqxDTFormatModel::FormatHasDatePart(StringView Format) {
  // An empty format counts as having a date part, and likewise a time part below.
  if (Format.empty()) return true;
  // The walk expands "c" and "ddddd", so their locale dates are seen. Upper-case items are
  // rendered, never tokens, and show no date part here.
  for (const TDTItem& item : *WalkFormat(Format)) {
    if (item.kind != TDTItem::Token) continue;
    const TokenClass c = item.cls;
    if (c == TokenClass::Day || c == TokenClass::DayName || c == TokenClass::Month || c == TokenClass::Year)
      return true;
  }
  return false;
}

// Quoted text is shown, not read: its letters name no part of the value.
bool TqxDTFormatModel::FormatHasTimePart(StringView Format) {
  if (Format.empty()) return true;
  for (std::size_t i = 0; i < Format.size();) {
    // Lexed without the hour rule, so "mm" stays a month. An unquoted H, N, S, T or C in any case
    // marks a time.
    TLexeme lx = Lex(Format, i, -1);
    i += lx.length;
    if (lx.kind == TLexeme::Quoted) continue;
    for (Char c : lx.text) {
      const Char u = fw::AsciiUpper(c);
      if (u == u'H' || u == u'N' || u == u'S' || u == u'T' || u == u'C') return true;
    }
  }
  return false;
}

bool TqxDTFormatModel::FormatHasAmPm(StringView Format) {
  for (std::size_t i = 0; i < Format.size();) {
    TLexeme lx = Lex(Format, i, -1);
    i += lx.length;
    if (lx.kind == TLexeme::Quoted) continue;
    // Any unquoted "a" or "A" counts, whatever lexeme it sits in.
    for (Char c : lx.text)
      if (c == u'a' || c == u'A') return true;
  }
  return false;
}

// ---- segments ----

bool TqxDTFormatModel::LocateIn(const std::vector<TDTItem>& Items, TqxDTEditDataType kind, Integer Index,
                                TDateTime Value, TqxDTSegment& Segment) const {
  // Reset first, so every false return leaves an empty Text.
  Segment = TqxDTSegment();
  TDTValueParts parts;
  parts.value = Value;
  if (Index < 1 || !parts.Decode(Value)) return false;
  String text;
  Integer n = 0;
  for (const TDTItem& item : Items) {
    const std::size_t before = text.size();
    RenderItem(item, parts, text);
    // Start is the rendered length before the item. For "dd/mm/yyyy" on 5 March 2024, Index 2
    // gives "05/03" with Start 3 and Length 2.
    if (item.kind == TDTItem::Token && SegmentOfKind(item.cls, kind) && ++n == Index) {
      Segment.Start = static_cast<Integer>(before);
      Segment.Length = static_cast<Integer>(text.size() - before);
      Segment.Token = item.token;
      Segment.Text = std::move(text);
      Segment.TwelveHour = item.twelveHour;
      return true;
    }
  }
  return false;
}

bool TqxDTFormatModel::LocateSegment(Integer Index, TDateTime Value, TqxDTSegment& Segment) const {
  const TqxDTEditDataType kind = Kind();
  String scratch;
  // scratch lives until WalkFormat has copied the format into its cache.
  return LocateIn(*WalkFormat(EffectiveFormatView(true, kind, scratch)), kind, Index, Value, Segment);
}

bool TqxDTFormatModel::IsDefaultDateTimeForm() const {
  if (!IsDateTimeKind()) return false;
  // A bound picker qualifies when neither the picker nor the field sets a format, or when the
  // field's format is "c".
  if (Bound) return GetEffectiveDisplayFormat(false).empty() || FieldDisplayFormat == u"c";
  return DisplayFormat == u"c" || (DisplayFormat.empty() && DateFormat == TDTDateFormat::dfShort);
}

bool TqxDTFormatModel::AllSegmentsShown(StringView Text, TDateTime Value) const {
  if (!IsDefaultDateTimeForm()) return true;
  TqxDTSegment all;
  // Locating the last segment renders the full text, and a shorter Text means the formatter left
  // the time out. A failed locate leaves an empty Text, so the answer is true.
  LocateSegment(GetSegmentCount(), Value, all);
  return Text.size() >= all.Text.size();
}

// One rendering of the format: the first segment whose text reaches Text's
// length is the last one shown.
Integer TqxDTFormatModel::GetVisibleSegmentCount(StringView Text, TDateTime Value) const {
  return GetVisibleSegmentCount(static_cast<Integer>(Text.size()), Value);
}

Integer TqxDTFormatModel::GetVisibleSegmentCount(Integer TextLength, TDateTime Value) const {
  const Integer count = GetSegmentCount();
  if (!IsDefaultDateTimeForm()) return count;
  // An empty text still shows one segment.
  if (TextLength <= 0) return 1;
  TDTValueParts parts;
  parts.value = Value;
  if (!parts.Decode(Value)) return count;
  const TqxDTEditDataType kind = Kind();
  String scratch;
  String text;
  Integer n = 0;
  for (const TDTItem& item : *WalkFormat(EffectiveFormatView(true, kind, scratch))) {
    RenderItem(item, parts, text);
    if (item.kind != TDTItem::Token || !SegmentOfKind(item.cls, kind)) continue;
    ++n;
    // With "c", short date "d/m/yyyy" and midnight of 5 March 2024, the formatter gives "5/3/2024"
    // (8 characters). The rendering reaches 8 characters at "/2024", so the count is 3.
    if (static_cast<Integer>(text.size()) >= TextLength) return n;
  }
  return count;
}

String TqxDTFormatModel::FormatValue(TDateTime Value) const {
  if (BindingUnresolved) return String();
  const TqxDTEditDataType kind = Kind();
  // Day 0 is the empty date, shown as '' except for a time kind, whose times lie on day 0.
  if (std::trunc(Value) == 0 && kind != TqxDTEditDataType::qxDTEdtTime) return String();
  String scratch, noDefault;
  StringView fmt = EffectiveFormatView(true, kind, scratch);
  // Without any set format, the long form shows only LongDateFormat when the time of day is
  // exactly zero.
  if (EffectiveFormatView(false, kind, noDefault).empty() && DateFormat == TDTDateFormat::dfLong && TimeOf(Value) == 0)
    fmt = FormatSettings().LongDateFormat;
  try {
    return FormatDateTime(fmt, Value);
  } catch (const Exception&) {
    return String();
  }
}
