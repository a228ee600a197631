// The month calendar's mouse and keys: choosing days, the buttons, the
// today link, the capture a press holds, and the moves of the cursor day.
#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/ui/comctrls/MonthCalWindow.h"

namespace ui::monthcal {

namespace {

bool IsDateHit(UINT Code) {
  return Code == MCHT_CALENDARDATE || Code == MCHT_CALENDARDATEPREV || Code == MCHT_CALENDARDATENEXT;
}

void Redraw(HWND Wnd) { InvalidateRect(Wnd, nullptr, FALSE); }

// Ends a press: the capture goes back.
void StopTracking(TMonthCal& R) {
  if (!R.Tracking) return;
  R.Tracking = false;
  Redraw(R.Wnd);
  if (GetCapture() == R.Wnd) ReleaseCapture();
}

// Moves the view by Months; the selection follows on the same day
// (clamped to the month and the range) unless MCS_NOSELCHANGEONNAV.
// Answers whether the selection changed.
bool Scroll(TMonthCal& R, Integer Months) {
  const TMonth before = R.First;
  SetFirstMonth(R, R.First + Months);
  const Integer moved = R.First - before;
  if (!moved) return false;
  Redraw(R.Wnd);
  if (R.Style() & MCS_NOSELCHANGEONNAV) return false;
  const TDay start = std::clamp(MoveByMonths(R.SelStart, moved), R.Lowest(), R.Highest());
  const TDay end = std::clamp(start + (R.SelEnd - R.SelStart), R.Lowest(), R.Highest());
  R.Anchor = start;
  return Select(R, start, end, start);
}

// A range from the anchor to Day, cut to the maximum count on Day's side.
bool Extend(TMonthCal& R, TDay Day) {
  TDay start = std::min(R.Anchor, Day), end = std::max(R.Anchor, Day);
  if (end - start + 1 > R.MaxSel) {
    if (Day > R.Anchor) end = R.Anchor + R.MaxSel - 1;
    else start = R.Anchor - R.MaxSel + 1;
  }
  return Select(R, start, end, std::clamp(Day, start, end));
}

// One day selected, anchored there.
bool SelectDay(TMonthCal& R, TDay Day) {
  R.Anchor = Day;
  return Select(R, Day, Day, Day);
}

// After a user's change: the day states follow the months shown, then
// the owner hears of the selection.
void AfterUserChange(HWND Wnd, bool Changed, bool Chosen) {
  SyncDayState(Wnd);
  if (Changed) NotifySelection(Wnd, MCN_SELCHANGE);
  if (Chosen) NotifySelection(Wnd, MCN_SELECT);
}

}  // namespace

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK. The window does not take the focus:
// a drop-down calendar leaves it with its edit.
LRESULT WMButtonDown(TMonthCal& R, const TWindowMessage& M) {
  HWND wnd = M.Wnd;
  StopTracking(R);  // a release kept from the window left the capture taken
  const THit hit = HitTest(R, M.Point());
  bool changed = false, chosen = false;
  if (hit.Code == MCHT_TITLEBTNPREV || hit.Code == MCHT_TITLEBTNNEXT) {
    changed = Scroll(R, hit.Code == MCHT_TITLEBTNPREV ? -1 : 1);
  } else if (IsDateHit(hit.Code)) {
    if (hit.Day < R.Lowest() || hit.Day > R.Highest()) return 0;
    changed = R.Multi() && (M.Keys() & MK_SHIFT) ? Extend(R, hit.Day) : SelectDay(R, hit.Day);
    if (hit.Code != MCHT_CALENDARDATE) ShowDay(R, hit.Day);  // a trailing day shows its month
    R.PressDay = hit.Day;
    R.PressCell = hit.Cell;
  } else if (hit.Code == MCHT_TODAYLINK) {
    const TDay today = static_cast<TDay>(Date());
    if (today < R.Lowest() || today > R.Highest()) return 0;
    changed = SelectDay(R, today);
    ShowDay(R, today);
    chosen = true;
  } else {
    return 0;  // the titles' month and year are the subclassing control's
  }
  Redraw(wnd);
  if (hit.Code != MCHT_TODAYLINK) {
    R.Tracking = true;
    R.PressHit = hit.Code;
    SetCapture(wnd);
  }
  AfterUserChange(wnd, changed, chosen);
  return 0;
}

// Another button's press also ends a press of the left one.
LRESULT WMOtherButtonDown(TMonthCal& R, const TWindowMessage& M) {
  StopTracking(R);
  return M.Default();
}

// A drag with MCS_MULTISELECT extends the range from the anchor; a move
// without the left button ends a press whose release never came.
LRESULT WMMouseMove(TMonthCal& R, const TWindowMessage& M) {
  if (!R.Tracking) return 0;
  if (!(M.Keys() & MK_LBUTTON)) {
    StopTracking(R);
    return 0;
  }
  if (!IsDateHit(R.PressHit) || !R.Multi()) return 0;
  const THit hit = HitTest(R, M.Point());
  if (!IsDateHit(hit.Code) || hit.Day < R.Lowest() || hit.Day > R.Highest()) return 0;
  if (Extend(R, hit.Day)) NotifySelection(M.Wnd, MCN_SELCHANGE);
  return 0;
}

// A release over the day pressed (or in the cell pressed, when the press
// scrolled a trailing day's month into view) chooses it.
LRESULT WMLButtonUp(TMonthCal& R, const TWindowMessage& M) {
  if (!R.Tracking) return 0;
  const UINT pressed = R.PressHit;
  const TDay day = R.PressDay;
  const TRect cell = R.PressCell;
  StopTracking(R);
  TMonthCal* r = Find(M.Wnd);
  if (!r || !IsDateHit(pressed)) return 0;
  const TPoint at = M.Point();
  const THit hit = HitTest(*r, at);
  if ((IsDateHit(hit.Code) && hit.Day == day) || PtInRect(&cell, at)) NotifySelection(M.Wnd, MCN_SELECT);
  return 0;
}

LRESULT WMCancelMode(TMonthCal& R, const TWindowMessage& M) {
  StopTracking(R);
  return M.Default();
}

LRESULT WMCaptureChanged(TMonthCal& R, const TWindowMessage& M) {
  if (R.Tracking && static_cast<HWND>(M.LParam) != M.Wnd) {
    R.Tracking = false;
    Redraw(M.Wnd);
  }
  return 0;
}

// Left and Right move a day, Up and Down a week, Page Up and Page Down a
// month (a year with Ctrl), Home and End to the month's first and last
// day; moves stop at the range. Enter chooses.
LRESULT WMKeyDown(TMonthCal& R, const TWindowMessage& M) {
  const TDay from = R.Cursor;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  TDay to;
  switch (M.WParam) {
    case VK_RETURN: NotifySelection(M.Wnd, MCN_SELECT); return 0;
    case VK_LEFT: to = from - 1; break;
    case VK_RIGHT: to = from + 1; break;
    case VK_UP: to = from - 7; break;
    case VK_DOWN: to = from + 7; break;
    case VK_PRIOR: to = MoveByMonths(from, ctrl ? -12 : -1); break;
    case VK_NEXT: to = MoveByMonths(from, ctrl ? 12 : 1); break;
    case VK_HOME: to = FirstDayOf(MonthOf(from)); break;
    case VK_END: to = FirstDayOf(MonthOf(from) + 1) - 1; break;
    default: return M.Default();
  }
  to = std::clamp(to, R.Lowest(), R.Highest());
  const bool changed = SelectDay(R, to);
  ShowDay(R, to);
  Redraw(M.Wnd);
  AfterUserChange(M.Wnd, changed, false);
  return 0;
}

}  // namespace ui::monthcal
