// The month calendar's days and months, its layout (how many months, where
// each title, day name, week number and day goes) and its hit test.
#include <algorithm>

#include "platform/core/AsciiCase.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/ui/comctrls/MonthCalWindow.h"
#include "platform/ui/edits/TextMeasure.h"

namespace ui::monthcal {

namespace {

// Days in the year before each month: row 0 for common years, row 1 for leap years. March in a
// leap year, for example, starts after 31 + 29 = 60 days.
constexpr Word kDaysBefore[2][12] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                     {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

// The day of a date of year 1 or later; years past 9999 count on.
TDay DayNumber(Integer Year, Integer Month, Integer Day) {
  // The count runs from 1 January of year 1. y * 365 + y / 4 - y / 100 + y / 400 gives the days in
  // all whole Gregorian years before Year; Year 5 gives y = 4, so 1460 + 1 = 1461. kDaysBefore
  // then adds the earlier months, which needs Month in 1..12. Subtracting DateDelta moves the
  // count to the TDay origin.
  const Integer y = Year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBefore[IsLeapYear(static_cast<Word>(Year)) ? 1 : 0][Month - 1] +
         Day - DateDelta;
}

TSize Extent(HDC Dc, StringView Text) {
  SIZE s{};
  // An empty text skips the call and measures 0 by 0.
  if (!Text.empty()) GetTextExtentPoint32W(Dc, Text.data(), static_cast<int>(Text.size()), &s);
  return {s.cx, s.cy};
}

// The first code point of a text (a surrogate pair kept whole), or its last.
String FirstCharacter(const String& S) {
  if (S.empty()) return S;
  // A text of one code unit, or one that begins with a lone surrogate, yields its first unit
  // alone.
  return S.substr(0, S.size() > 1 && IsHighSurrogate(S[0]) && IsLowSurrogate(S[1]) ? 2 : 1);
}
String LastCharacter(const String& S) {
  if (S.empty()) return S;
  const std::size_t n = S.size();
  // substr from a start position keeps everything to the end, so this yields the last unit or the
  // last surrogate pair.
  return S.substr(n > 1 && IsLowSurrogate(S[n - 1]) && IsHighSurrogate(S[n - 2]) ? n - 2 : n - 1);
}

// How the long date format orders the title: whether the year comes
// before the month, and the literal written right after the year token
// (quoted, or an unquoted run of characters beyond ASCII such as 年).
struct TTitleOrder {
  bool YearFirst = false;
  String YearSuffix;
};

// Walks LongDateFormat one token at a time. A quoted literal is skipped whole, and an unclosed
// quote runs to the end. A run of one character, ignoring ASCII case, is one token. Only the first
// y run and the first m run are recorded. For "d MMMM yyyy" the month comes at 2 and the year at
// 7, so YearFirst is false and YearSuffix is empty.
TTitleOrder TitleOrder() {
  const String& f = FormatSettings().LongDateFormat;
  TTitleOrder order;
  std::size_t yearAt = String::npos, monthAt = String::npos;
  for (std::size_t i = 0; i < f.size();) {
    const Char c = f[i];
    if (c == u'\'' || c == u'"') {
      const std::size_t close = f.find(c, i + 1);
      i = close == String::npos ? f.size() : close + 1;
      continue;
    }
    const Char lower = fw::AsciiLower(c);
    std::size_t end = i + 1;
    while (end < f.size() && fw::AsciiLower(f[end]) == lower) ++end;
    if (lower == u'y' && yearAt == String::npos) {
      yearAt = i;
      // The suffix is either the quoted literal right after the year or the run of non-ASCII units
      // right after it; any other character leaves it empty.
      if (end < f.size() && (f[end] == u'\'' || f[end] == u'"')) {
        const std::size_t close = f.find(f[end], end + 1);
        order.YearSuffix = f.substr(end + 1, (close == String::npos ? f.size() : close) - end - 1);
      } else {
        std::size_t run = end;
        while (run < f.size() && f[run] > 0x7F) ++run;
        order.YearSuffix = f.substr(end, run - end);
      }
    } else if (lower == u'm' && monthAt == String::npos) {
      monthAt = i;
    }
    i = end;
  }
  // With no year token the year never comes first. A year with no month token does.
  order.YearFirst = yearAt != String::npos && (monthAt == String::npos || yearAt < monthAt);
  return order;
}

// The title's year and month texts.
void TitleTexts(TMonth Month, const TTitleOrder& Order, String& Year, String& MonthName) {
  // A TMonth is year * 12 plus a zero-based month. 24301 gives year 2025 and index 1, which is the
  // second long month name.
  Year = IntToStr(Month / 12) + Order.YearSuffix;
  MonthName = FormatSettings().LongMonthNames[static_cast<std::size_t>(Month % 12)];
}

}  // namespace

TDay FirstDayOf(TMonth Month) { return DayNumber(Month / 12, Month % 12 + 1, 1); }

// The day is clamped into range before decoding, so any TDay maps to a shown month.
TMonth MonthOf(TDay Day) {
  Word y, m, d;
  DecodeDate(std::clamp(Day, kFirstDay, kLastDay), y, m, d);
  return y * 12 + m - 1;
}

// Gives 0..6 in the numbering FirstDayOfWeek uses. The added 7 lifts a negative remainder: Day % 7
// == -3 gives (-3 + 12) % 7 = 2.
Integer WeekdayOf(TDay Day) { return ((Day % 7) + 7 + 5) % 7; }

// Fails on a null record or an invalid date; wDayOfWeek and the time fields are not read.
bool DayFromRecord(const SYSTEMTIME* Time, TDay& Day) {
  if (!Time || !IsValidDate(Time->wYear, Time->wMonth, Time->wDay)) return false;
  Day = DayNumber(Time->wYear, Time->wMonth, Time->wDay);
  return true;
}

SYSTEMTIME RecordOf(TDay Day) {
  SYSTEMTIME st;
  Word y, m, d, dow;
  DecodeDateFully(std::clamp(Day, kFirstDay, kLastDay), y, m, d, dow);
  st.wYear = y;
  st.wMonth = m;
  st.wDay = d;
  // The decoded day of week is lowered by one to suit SYSTEMTIME's zero-based wDayOfWeek.
  st.wDayOfWeek = static_cast<WORD>(dow - 1);
  return st;
}

// The target month is clamped to the shown range and the day to that month's length, so 31 January
// plus one month gives the last day of February.
TDay MoveByMonths(TDay Day, Integer Months) {
  Word y, m, d;
  DecodeDate(std::clamp(Day, kFirstDay, kLastDay), y, m, d);
  const TMonth target = std::clamp<TMonth>(y * 12 + m - 1 + Months, kFirstMonth, kLastMonth);
  const Word ty = static_cast<Word>(target / 12), tm = static_cast<Word>(target % 12 + 1);
  return DayNumber(ty, tm, std::min(d, DaysInAMonth(ty, tm)));
}

std::array<String, 7> DayNames(const TMonthCal& R) {
  const auto& names = FormatSettings().ShortDayNames;  // Sunday first
  std::array<String, 7> shown;
  for (Integer j = 0; j < 7; ++j)
    shown[static_cast<std::size_t>(j)] = names[static_cast<std::size_t>((R.FirstDayOfWeek + 1 + j) % 7)];
  if (!(R.Style() & MCS_SHORTDAYSOFWEEK)) return shown;
  // One character each: the first, or the last when all seven begin alike
  // (週日 ... 週六 give 日 ... 六).
  bool alike = true;
  // A name only one unit long stops the last-character choice, because its first and last
  // characters are the same.
  for (const String& n : shown) alike = alike && n.size() > 1 && FirstCharacter(n) == FirstCharacter(shown[0]);
  for (String& n : shown) n = alike ? LastCharacter(n) : FirstCharacter(n);
  return shown;
}

String TodayText() { return String(PlatformText(TPlatformText::MonthCalToday)) + u" " + DateToStr(Date()); }

// Measures the texts, derives the cell and month sizes, picks how many months fit and centres
// them. Last, it re-clamps First, because the month count may have changed.
void Relayout(TMonthCal& R) {
  TLayout& L = R.L;
  const DWORD style = R.Style();
  L.WeekNumbers = (style & MCS_WEEKNUMBERS) != 0;
  L.Today = (style & MCS_NOTODAY) == 0;
  HFONT font = R.Font ? R.Font : DefaultControlFont();
  // The bold font is built once from the current font. WMSetFont deletes it so that the next
  // layout rebuilds it.
  if (!R.Bold) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    R.Bold = CreateFontIndirectW(&lf);
  }
  Integer widest = 0, widestName = 0, widestTitle = 0, todayWidth = 0;
  {
    TMeasureDC m(font);
    TEXTMETRICW tm{};
    // Falls back to 13 pixels when the metrics call fails or gives no height.
    L.TextHeight = GetTextMetricsW(m.DC(), &tm) && tm.tmHeight > 0 ? tm.tmHeight : 13;
    // Numbers up to 53 are measured because week numbers go that high. Only 1..31 are stored,
    // since only day numbers use the table.
    for (Integer n = 1; n <= 53; ++n) {
      const Integer w = Extent(m.DC(), IntToStr(n)).cx;
      if (n <= 31) L.NumberWidths[static_cast<std::size_t>(n)] = w;
      widest = std::max(widest, w);
    }
    for (const String& n : DayNames(R)) widestName = std::max(widestName, Extent(m.DC(), n).cx);
    const TTitleOrder order = TitleOrder();
    Integer widestMonth = 0;
    for (const String& n : FormatSettings().LongMonthNames) widestMonth = std::max(widestMonth, Extent(m.DC(), n).cx);
    // The title needs room for a four-digit year with its suffix, a space and the widest month
    // name.
    widestTitle = Extent(m.DC(), u"8888" + order.YearSuffix).cx + Extent(m.DC(), u" ").cx + widestMonth;
  }
  {
    TMeasureDC m(R.Bold ? R.Bold : font);
    for (Integer n = 1; n <= 31; ++n) L.BoldWidths[static_cast<std::size_t>(n)] = Extent(m.DC(), IntToStr(n)).cx;
    if (L.Today) todayWidth = Extent(m.DC(), TodayText()).cx;
  }
  const Integer h = L.TextHeight;
  // The side padding is at least 4 pixels; a text height of 16 gives 5.
  const Integer padX = std::max<Integer>(4, h / 3);
  L.CellW = std::max(widest, widestName) + 2 * padX;
  L.CellH = h + 4;
  L.TitleH = h + 8;
  L.ButtonSize = L.TitleH - 4;
  L.MarginX = 6;
  // With digits 14 wide and padding 5, CellW is 24, so MonthW is 12 + 7 * 24 = 180, or 204 with a
  // week-number column.
  L.MonthW = 2 * L.MarginX + (7 + (L.WeekNumbers ? 1 : 0)) * L.CellW;
  L.MonthW = std::max(L.MonthW, widestTitle + 2 * (L.ButtonSize + 8));
  // Title, a 4-pixel gap, the day-name row, 2 pixels for its line, six week rows and a 6-pixel
  // bottom margin.
  L.MonthH = L.TitleH + 4 + L.CellH + 2 + 6 * L.CellH + 6;
  L.TodayH = L.Today ? L.CellH + 4 : 0;
  if (L.Today) L.MonthW = std::max(L.MonthW, todayWidth + 2 * L.MarginX + padX);

  // As many whole months as the client holds, at most twelve; of the
  // shapes that hold the most, the widest.
  RECT client{};
  GetClientRect(R.Wnd, &client);
  const Integer w = client.Right - client.Left, hgt = client.Bottom - client.Top;
  // Both counts are at least 1, so a client smaller than one month still lays out one month, cut
  // off.
  const Integer cols = std::clamp<Integer>(w / L.MonthW, 1, 12);
  const Integer rows = std::clamp<Integer>((hgt - L.TodayH) / L.MonthH, 1, 12);
  L.Rows = L.Cols = 1;
  // r * c <= 12 caps the number of months at twelve, whatever the client holds.
  for (Integer c = 1; c <= cols; ++c)
    for (Integer r = 1; r <= rows && r * c <= 12; ++r)
      if (r * c > L.Count() || (r * c == L.Count() && c > L.Cols)) {
        L.Rows = r;
        L.Cols = c;
      }
  // Left over space is split on both sides. The max keeps the origin at 0 when the months overflow
  // the client.
  L.Origin = {std::max<Integer>(0, (w - L.Cols * L.MonthW) / 2),
              std::max<Integer>(0, (hgt - L.Rows * L.MonthH - L.TodayH) / 2)};
  SetFirstMonth(R, R.First);
}

TSize MinimumSize(const TMonthCal& R) { return {R.L.MonthW, R.L.MonthH + R.L.TodayH}; }

void SetFirstMonth(TMonthCal& R, TMonth First) {
  // The upper bound keeps the last shown month at or before kLastMonth.
  R.First = std::clamp<TMonth>(First, kFirstMonth, kLastMonth - R.L.Count() + 1);
}

// Scrolls as little as it can: an earlier month becomes the first one shown, a later month becomes
// the last one shown.
void ShowDay(TMonthCal& R, TDay Day) {
  const TMonth m = MonthOf(Day);
  if (m < R.First) SetFirstMonth(R, m);
  else if (m > R.First + R.L.Count() - 1) SetFirstMonth(R, m - R.L.Count() + 1);
}

// Adds the month before when the first shown month has leading days from it on screen, unless it
// is the earliest month. It always adds the month after, unless the last shown month is
// kLastMonth. With two months shown and the first starting mid-week, First moves back one and
// Count becomes 4, capped at kMaxDayStates.
void DayStateMonths(const TMonthCal& R, TMonth& First, Integer& Count) {
  First = R.First;
  Count = R.L.Count();
  if (R.Style() & MCS_NOTRAILINGDATES) return;
  const TDay first = FirstDayOf(R.First);
  if (R.First > kFirstMonth && WeekdayOf(first) != R.FirstDayOfWeek) {
    --First;
    ++Count;
  }
  // Six weeks always run into the next month.
  if (R.First + R.L.Count() - 1 < kLastMonth) ++Count;
  Count = std::min(Count, kMaxDayStates);
}

TMonthPlace PlaceOf(const TMonthCal& R, Integer Index) {
  const TLayout& L = R.L;
  TMonthPlace p;
  p.Month = R.First + Index;
  // Months are numbered row by row.
  const Integer row = Index / L.Cols, col = Index % L.Cols;
  const Integer left = L.Origin.X + col * L.MonthW, top = L.Origin.Y + row * L.MonthH;
  p.Box = {left, top, left + L.MonthW, top + L.MonthH};
  p.Title = {left + 1, top, left + L.MonthW - 1, top + L.TitleH};
  const Integer bs = L.ButtonSize, by = top + (L.TitleH - bs) / 2;
  // Only index 0 (top left) gets the back button, and only index Cols - 1 (top right) gets the
  // forward one.
  p.HasPrev = Index == 0;
  p.HasNext = Index == L.Cols - 1;
  if (p.HasPrev) p.Prev = {left + 4, by, left + 4 + bs, by + bs};
  if (p.HasNext) p.Next = {left + L.MonthW - 4 - bs, by, left + L.MonthW - 4, by + bs};
  p.NamesTop = top + L.TitleH + 4;
  p.WeeksTop = p.NamesTop + L.CellH + 2;
  p.WeekNumLeft = left + L.MarginX;
  p.GridLeft = p.WeekNumLeft + (L.WeekNumbers ? L.CellW : 0);
  const TDay first = FirstDayOf(p.Month);
  // Moves back to the start of the week. The 1st on weekday 2 with FirstDayOfWeek 0 moves back 2
  // days; the 1st on weekday 0 with FirstDayOfWeek 1 moves back (0 - 1 + 7) % 7 = 6 days.
  p.FirstCell = first - (WeekdayOf(first) - R.FirstDayOfWeek + 7) % 7;
  return p;
}

// The year and month texts are measured in the regular font and centred as one line, with a space
// between them, in the order TitleOrder gives.
void PlaceTitle(const TMonthCal& R, TMonthPlace& P) {
  const TLayout& L = R.L;
  const TTitleOrder order = TitleOrder();
  TitleTexts(P.Month, order, P.YearPart, P.MonthPart);
  TMeasureDC m(R.Font ? R.Font : DefaultControlFont());
  const Integer wy = Extent(m.DC(), P.YearPart).cx, wm = Extent(m.DC(), P.MonthPart).cx;
  const Integer gap = Extent(m.DC(), u" ").cx;
  const Integer x0 = P.Box.Left + (L.MonthW - (wy + gap + wm)) / 2, ty = P.Box.Top + (L.TitleH - L.TextHeight) / 2;
  const Integer yx = order.YearFirst ? x0 : x0 + wm + gap, mx = order.YearFirst ? x0 + wy + gap : x0;
  P.YearText = {yx, ty, yx + wy, ty + L.TextHeight};
  P.MonthText = {mx, ty, mx + wm, ty + L.TextHeight};
}

// A cell inside its month always counts. Leading days count only in the first shown month and
// following days only in the last, so neighbouring months never show a day twice.
// MCS_NOTRAILINGDATES drops them all.
bool CellDay(const TMonthCal& R, const TMonthPlace& P, Integer Cell, TDay& Day) {
  Day = P.FirstCell + Cell;
  if (Day < kFirstDay || Day > kLastDay) return false;
  if (Day >= FirstDayOf(P.Month) && Day < FirstDayOf(P.Month + 1)) return true;
  if (R.Style() & MCS_NOTRAILINGDATES) return false;
  return Day < FirstDayOf(P.Month) ? P.Month == R.First : P.Month == R.First + R.L.Count() - 1;
}

TRect CellRect(const TMonthCal& R, const TMonthPlace& P, Integer Cell) {
  // Cells 0..41 run seven to a row; cell 9 is row 1, column 2.
  const Integer x = P.GridLeft + (Cell % 7) * R.L.CellW, y = P.WeeksTop + (Cell / 7) * R.L.CellH;
  return {x, y, x + R.L.CellW, y + R.L.CellH};
}

TRect TodayRect(const TMonthCal& R) {
  const TLayout& L = R.L;
  if (!L.Today) return {};
  const Integer top = L.Origin.Y + L.Rows * L.MonthH, left = L.Origin.X + L.MarginX;
  TMeasureDC m(R.Bold ? R.Bold : (R.Font ? R.Font : DefaultControlFont()));
  // The rectangle spans the bold today text below all month rows and is empty when there is no
  // today line.
  return {left, top, left + Extent(m.DC(), TodayText()).cx, top + L.TodayH};
}

Integer WeekNumber(const TMonthCal& R, TDay RowStart) {
  // Week 1 holds 1 January; weeks start on the first day of the week.
  const TDay last = RowStart + 6;
  // The row's last day decides the year, so a row from late December into January belongs to the
  // new year and gets week 1.
  const Integer year = last > kLastDay ? 9999 : MonthOf(last) / 12;
  const TDay jan1 = DayNumber(year, 1, 1);
  if (jan1 >= RowStart && jan1 <= last) return 1;
  // week1 is the start of the row holding 1 January. When 1 January is weekday 3 and
  // FirstDayOfWeek is 0, week1 starts 3 days earlier, and a row starting 14 days after week1 is
  // week 3.
  const TDay week1 = jan1 - (WeekdayOf(jan1) - R.FirstDayOfWeek + 7) % 7;
  return (RowStart - week1) / 7 + 1;
}

THit HitTest(const TMonthCal& R, TPoint At) {
  const TLayout& L = R.L;
  THit hit;
  // The today line is tested first because it lies below the month grid.
  if (L.Today && At.Y >= L.Origin.Y + L.Rows * L.MonthH) {
    const TRect today = TodayRect(R);
    if (PtInRect(&today, At)) {
      hit.Code = MCHT_TODAYLINK;
      return hit;
    }
  }
  // Without this, a point just left of or above the origin would divide toward zero and land in
  // column or row 0.
  if (At.X < L.Origin.X || At.Y < L.Origin.Y) return hit;
  const Integer col = (At.X - L.Origin.X) / L.MonthW, row = (At.Y - L.Origin.Y) / L.MonthH;
  if (col >= L.Cols || row >= L.Rows) return hit;
  TMonthPlace p = PlaceOf(R, row * L.Cols + col);
  if (At.Y < p.Title.Bottom) {
    PlaceTitle(R, p);
    hit.Code = MCHT_TITLEBK;
    if (p.HasPrev && PtInRect(&p.Prev, At)) hit.Code = MCHT_TITLEBTNPREV;
    else if (p.HasNext && PtInRect(&p.Next, At)) hit.Code = MCHT_TITLEBTNNEXT;
    else if (PtInRect(&p.YearText, At)) hit.Code = MCHT_TITLEYEAR;
    else if (PtInRect(&p.MonthText, At)) hit.Code = MCHT_TITLEMONTH;
    // Every hit in the title, buttons included, reports the first day of that month.
    hit.Day = FirstDayOf(p.Month);
    hit.HasDay = true;
    return hit;
  }
  hit.Code = MCHT_CALENDARBK;
  const Integer gridRight = p.GridLeft + 7 * L.CellW;
  if (At.Y >= p.NamesTop && At.Y < p.NamesTop + L.CellH && At.X >= p.GridLeft && At.X < gridRight) {
    hit.Code = MCHT_CALENDARDAY;
  } else if (At.Y >= p.WeeksTop && At.Y < p.WeeksTop + 6 * L.CellH) {
    if (At.X >= p.GridLeft && At.X < gridRight) {
      // The row times seven plus the column: the second row's third cell is 1 * 7 + 2 = 9.
      const Integer cell = (At.Y - p.WeeksTop) / L.CellH * 7 + (At.X - p.GridLeft) / L.CellW;
      TDay day;
      // A cell with no shown day keeps MCHT_CALENDARBK and no day.
      if (CellDay(R, p, cell, day)) {
        const TDay first = FirstDayOf(p.Month);
        hit.Code = day < first                      ? MCHT_CALENDARDATEPREV
                   : day >= FirstDayOf(p.Month + 1) ? MCHT_CALENDARDATENEXT
                                                    : MCHT_CALENDARDATE;
        hit.Day = day;
        hit.HasDay = true;
        hit.Cell = CellRect(R, p, cell);
      }
    } else if (L.WeekNumbers && At.X >= p.WeekNumLeft && At.X < p.GridLeft) {
      hit.Code = MCHT_CALENDARWEEKNUM;
    }
  }
  return hit;
}

}  // namespace ui::monthcal
