// The month calendar's painting: the titles and their buttons, the day
// names, the week numbers, the days (trailing, greyed, bold, selected,
// today circled, the cursor day framed while focused) and the today line.
#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/comctrls/MonthCalWindow.h"
#include "platform/ui/common/ControlText.h"

namespace ui::monthcal {

namespace {

// The system colour of each area by default.
constexpr Integer kAreaDefaults[6] = {COLOR_WINDOW,      COLOR_WINDOWTEXT, COLOR_ACTIVECAPTION,
                                      COLOR_CAPTIONTEXT, COLOR_WINDOW,     COLOR_GRAYTEXT};

// "1" ... "53", made once.
const String& Number(Integer N) {
  // The table is built on the first call. Index 0 stays empty, and the clamp keeps any N inside
  // the array.
  static const std::array<String, 54> numbers = [] {
    std::array<String, 54> a;
    for (Integer n = 1; n <= 53; ++n) a[static_cast<std::size_t>(n)] = IntToStr(n);
    return a;
  }();
  return numbers[static_cast<std::size_t>(std::clamp<Integer>(N, 0, 53))];
}

void Fill(HDC Dc, const TRect& Rect, COLORREF Color) {
  // Each fill makes and deletes its own brush, so nothing is left selected in the DC.
  HBRUSH b = CreateSolidBrush(Color);
  RECT r = Rect;
  FillRect(Dc, &r, b);
  DeleteObject(b);
}

void Text(HDC Dc, Integer X, Integer Y, const String& S) { TextOutW(Dc, X, Y, S.data(), static_cast<int>(S.size())); }

// A text centred across a cell, at the cell's text line.
void Centred(HDC Dc, const TRect& Cell, Integer TextHeight, const String& S) {
  SIZE size{};
  GetTextExtentPoint32W(Dc, S.data(), static_cast<int>(S.size()), &size);
  // The vertical position uses the shared text height instead of the measured one, so every cell
  // puts its text on the same line.
  Text(Dc, Cell.Left + (Cell.Width() - size.cx) / 2, Cell.Top + (Cell.Height() - TextHeight) / 2, S);
}

// Bit k of a month's state word marks the day k + 1, so day 5 is bit 4. The words are held from
// StateFirst onwards, and days outside those months are never bold.
bool IsBold(const TMonthCal& R, TDay Day) {
  if (!R.StateValid) return false;
  const TMonth m = MonthOf(Day);
  if (m < R.StateFirst || m >= R.StateFirst + R.StateCount) return false;
  const Integer bit = static_cast<Integer>(Day - FirstDayOf(m));
  return (R.States[static_cast<std::size_t>(m - R.StateFirst)] >> bit) & 1;
}

void PaintTitle(const TMonthCal& R, HDC Dc, const TMonthPlace& P) {
  Fill(Dc, P.Title, AreaColor(R, MCSC_TITLEBK));
  SetTextColor(Dc, AreaColor(R, MCSC_TITLETEXT));
  Text(Dc, P.YearText.Left, P.YearText.Top, P.YearPart);
  Text(Dc, P.MonthText.Left, P.MonthText.Top, P.MonthPart);
  // A button is drawn pushed only while a press that began on it is still being tracked.
  const bool pressing = R.Tracking && (R.PressHit == MCHT_TITLEBTNPREV || R.PressHit == MCHT_TITLEBTNNEXT);
  if (P.HasPrev) {
    RECT b = P.Prev;
    const UINT state = DFCS_SCROLLLEFT | (pressing && R.PressHit == MCHT_TITLEBTNPREV ? DFCS_PUSHED : 0) |
                       (R.First <= kFirstMonth ? DFCS_INACTIVE : 0);
    DrawFrameControl(Dc, &b, DFC_SCROLL, state);
  }
  if (P.HasNext) {
    RECT b = P.Next;
    const UINT state = DFCS_SCROLLRIGHT | (pressing && R.PressHit == MCHT_TITLEBTNNEXT ? DFCS_PUSHED : 0) |
                       (R.First + R.L.Count() - 1 >= kLastMonth ? DFCS_INACTIVE : 0);
    DrawFrameControl(Dc, &b, DFC_SCROLL, state);
  }
}

// The day names with the line below them, and the week numbers with the
// line beside them, in the title's background colour.
void PaintHeadings(const TMonthCal& R, HDC Dc, const TMonthPlace& P, const std::array<String, 7>& Names) {
  const TLayout& L = R.L;
  // Headings and their lines use the title background colour as ink.
  const COLORREF ink = AreaColor(R, MCSC_TITLEBK);
  SetTextColor(Dc, ink);
  for (Integer j = 0; j < 7; ++j) {
    const TRect cell{P.GridLeft + j * L.CellW, P.NamesTop, P.GridLeft + (j + 1) * L.CellW, P.NamesTop + L.CellH};
    Centred(Dc, cell, L.TextHeight, Names[static_cast<std::size_t>(j)]);
  }
  Fill(Dc, {P.GridLeft, P.NamesTop + L.CellH, P.GridLeft + 7 * L.CellW, P.NamesTop + L.CellH + 1}, ink);
  if (!L.WeekNumbers) return;
  // The vertical line takes the pixel column just left of the day grid.
  Fill(Dc, {P.GridLeft - 1, P.WeeksTop, P.GridLeft, P.WeeksTop + 6 * L.CellH}, ink);
  for (Integer row = 0; row < 6; ++row) {
    // Only rows that show a day carry a number.
    bool shown = false;
    for (Integer cell = row * 7; cell < row * 7 + 7 && !shown; ++cell) {
      TDay day;
      shown = CellDay(R, P, cell, day);
    }
    if (!shown) continue;
    const TDay start = P.FirstCell + 7 * row;
    const TRect cell{P.WeekNumLeft, P.WeeksTop + row * L.CellH, P.GridLeft - 1, P.WeeksTop + (row + 1) * L.CellH};
    Centred(Dc, cell, L.TextHeight, Number(WeekNumber(R, start)));
  }
}

// The font changes only when a day's boldness differs from the last one, and Font is selected
// again at the end.
void PaintDays(const TMonthCal& R, HDC Dc, const TMonthPlace& P, TDay Today, HFONT Font, HFONT Bold) {
  const TLayout& L = R.L;
  const DWORD style = R.Style();
  const TDay first = FirstDayOf(P.Month), next = FirstDayOf(P.Month + 1);
  const TDay prevFirst = P.Month > kFirstMonth ? FirstDayOf(P.Month - 1) : kFirstDay;
  HFONT current = Font;
  for (Integer cell = 0; cell < 42; ++cell) {
    TDay day;
    if (!CellDay(R, P, cell, day)) continue;
    const TRect box = CellRect(R, P, cell);
    const bool selected = day >= R.SelStart && day <= R.SelEnd;
    const bool bold = IsBold(R, day);
    // A leading day counts from the previous month's first day and a following day from the next
    // month's, so next + 2 is shown as 3. At kFirstMonth the previous month falls back to
    // kFirstDay.
    const Integer number = day - (day < first ? prevFirst : day >= next ? next : first) + 1;
    COLORREF ink;
    // Selection wins over the out-of-range grey, which wins over the trailing and normal colours.
    if (selected) {
      Fill(Dc, box, GetSysColor(COLOR_HIGHLIGHT));
      ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (day < R.Lowest() || day > R.Highest()) {
      ink = GetSysColor(COLOR_GRAYTEXT);
    } else {
      ink = AreaColor(R, day < first || day >= next ? MCSC_TRAILINGTEXT : MCSC_TEXT);
    }
    HFONT want = bold ? Bold : Font;
    if (want != current) {
      SelectObject(Dc, want);
      current = want;
    }
    SetTextColor(Dc, ink);
    // Uses the widths stored by the layout instead of measuring each number again.
    const Integer width = (bold ? L.BoldWidths : L.NumberWidths)[static_cast<std::size_t>(number)];
    Text(Dc, box.Left + (L.CellW - width) / 2, box.Top + (L.CellH - L.TextHeight) / 2, Number(number));
    if (day == Today && !(style & MCS_NOTODAYCIRCLE)) {
      // Today's circle uses the highlight text colour on a selected day so that it shows on the
      // highlight.
      HPEN pen = CreatePen(PS_SOLID, 1, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : AreaColor(R, MCSC_TITLEBK));
      HGDIOBJ oldPen = SelectObject(Dc, pen);
      HGDIOBJ oldBrush = SelectObject(Dc, GetStockObject(NULL_BRUSH));
      Ellipse(Dc, box.Left, box.Top, box.Right, box.Bottom);
      SelectObject(Dc, oldBrush);
      SelectObject(Dc, oldPen);
      DeleteObject(pen);
    }
    if (R.Focused && day == R.Cursor) {
      RECT focus{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
      DrawFocusRect(Dc, &focus);
    }
  }
  if (current != Font) SelectObject(Dc, Font);
}

}  // namespace

// CLR_INVALID in a slot means the system default. Area must be 0..5, which the message handlers
// check.
COLORREF AreaColor(const TMonthCal& R, int Area) {
  const COLORREF c = R.Colors[static_cast<std::size_t>(Area)];
  return c != CLR_INVALID ? c : GetSysColor(kAreaDefaults[Area]);
}

// SaveDC and RestoreDC give the caller's DC back with its font, background mode and text colour as
// they were. The background is filled first; each month then paints its title, body, headings and
// days; the today line comes last.
void Paint(TMonthCal& R, HDC Dc) {
  const TLayout& L = R.L;
  RECT client{};
  GetClientRect(R.Wnd, &client);
  HFONT font = R.Font ? R.Font : DefaultControlFont();
  HFONT bold = R.Bold ? R.Bold : font;
  const int saved = SaveDC(Dc);
  SelectObject(Dc, font);
  SetBkMode(Dc, TRANSPARENT);
  Fill(Dc, client, AreaColor(R, MCSC_BACKGROUND));
  // Today is read once, so every month compares against the same day.
  const TDay today = static_cast<TDay>(Date());
  const std::array<String, 7> names = DayNames(R);
  for (Integer k = 0; k < L.Count(); ++k) {
    TMonthPlace p = PlaceOf(R, k);
    PlaceTitle(R, p);
    PaintTitle(R, Dc, p);
    Fill(Dc, {p.Box.Left + 1, p.Title.Bottom, p.Box.Right - 1, p.Box.Bottom}, AreaColor(R, MCSC_MONTHBK));
    PaintHeadings(R, Dc, p, names);
    PaintDays(R, Dc, p, today, font, bold);
  }
  if (L.Today) {
    const TRect link = TodayRect(R);
    SelectObject(Dc, bold);
    SetTextColor(Dc, AreaColor(R, MCSC_TEXT));
    Text(Dc, link.Left, link.Top + (L.TodayH - L.TextHeight) / 2, TodayText());
  }
  RestoreDC(Dc, saved);
}

}  // namespace ui::monthcal
