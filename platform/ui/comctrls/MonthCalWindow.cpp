// The month calendar window ("SysMonthCal32"): its record, the messages
// that read and set its values, the day-state requests and selection
// notifications, its message table and procedure.
#include <algorithm>
#include <map>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/comctrls/MonthCalWindow.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui::monthcal {

namespace {

// One record per window handle. A std::map keeps a reference to a record valid while other
// windows' records are added or erased.
std::map<HWND, TMonthCal>& Records() {
  static std::map<HWND, TMonthCal> m;
  return m;
}

// A new window shows today's month with today selected, the first day of
// the week read from the settings now.
TMonthCal& Make(HWND Wnd) {
  // operator[] builds a default record the first time a handle is seen.
  TMonthCal& r = Records()[Wnd];
  r.Wnd = Wnd;
  const TDay today = static_cast<TDay>(Date());
  r.SelStart = r.SelEnd = r.Cursor = r.Anchor = today;
  r.First = MonthOf(today);
  r.Colors.fill(CLR_INVALID);
  r.FirstDayOfWeek = std::clamp<Integer>(FormatSettings().FirstDayOfWeek, 0, 6);
  return r;
}

// Redraws without erasing; WM_ERASEBKGND is answered with 1 and Paint fills the whole client
// itself.
void Redraw(HWND Wnd) { InvalidateRect(Wnd, nullptr, FALSE); }

SYSTEMTIME* Times(const TWindowMessage& M) { return reinterpret_cast<SYSTEMTIME*>(M.LParam); }

int ControlId(HWND Wnd) { return GetDlgCtrlID(Wnd); }

}  // namespace

TMonthCal* Find(HWND Wnd) {
  auto it = Records().find(Wnd);
  return it == Records().end() ? nullptr : &it->second;
}

// The owner is asked only when the months needing states change, or when Force is set. The counter
// lets a later sync, started while the owner handles this request, win over it. The record is
// looked up again after SendMessageW because the owner may destroy the window meanwhile.
void SyncDayState(HWND Wnd, bool Force) {
  TMonthCal* r = Find(Wnd);
  if (!r) return;
  if (!(r->Style() & MCS_DAYSTATE)) {
    r->StateValid = false;
    return;
  }
  TMonth first;
  Integer count;
  DayStateMonths(*r, first, count);
  if (!Force && r->StateValid && first == r->StateFirst && count == r->StateCount) return;
  // The months are plain until the owner answers, and stay so when it
  // answers nothing or raises.
  r->StateValid = true;
  r->StateFirst = first;
  r->StateCount = count;
  r->States.fill(0);
  const Integer request = ++r->StateRequest;
  Redraw(Wnd);
  NMDAYSTATE nm;
  nm.nmhdr.hwndFrom = Wnd;
  nm.nmhdr.idFrom = static_cast<UINT_PTR>(ControlId(Wnd));
  nm.nmhdr.code = MCN_GETDAYSTATE;
  nm.stStart = RecordOf(FirstDayOf(first));
  nm.cDayState = count;
  if (HWND target = NotifyTarget(Wnd)) SendMessageW(target, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  r = Find(Wnd);
  if (!r || r->StateRequest != request || !nm.prgDayState) return;
  // Copies count entries from the owner's array, and count is never above kMaxDayStates.
  std::copy_n(nm.prgDayState, count, r->States.begin());
  Redraw(Wnd);
}

void NotifySelection(HWND Wnd, int Code) {
  TMonthCal* r = Find(Wnd);
  if (!r) return;
  NMSELCHANGE nm;
  nm.nmhdr.hwndFrom = Wnd;
  nm.nmhdr.idFrom = static_cast<UINT_PTR>(ControlId(Wnd));
  nm.nmhdr.code = Code;
  nm.stSelStart = RecordOf(r->SelStart);
  nm.stSelEnd = RecordOf(r->SelEnd);
  if (HWND target = NotifyTarget(Wnd)) SendMessageW(target, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Start and End are ordered first. It redraws when the range or the cursor changes, but returns
// true only when the range changed.
bool Select(TMonthCal& R, TDay Start, TDay End, TDay Cursor) {
  if (End < Start) std::swap(Start, End);
  const bool changed = Start != R.SelStart || End != R.SelEnd;
  if (changed || Cursor != R.Cursor) Redraw(R.Wnd);
  R.SelStart = Start;
  R.SelEnd = End;
  R.Cursor = Cursor;
  return changed;
}

namespace {

// ---- The window ----------------------------------------------------------------------

LRESULT WMCreate(TMonthCal& r, const TWindowMessage& m) {
  Relayout(r);
  // Forced, so the first request is sent even though no state has been kept yet.
  SyncDayState(m.Wnd, true);
  return 0;
}

LRESULT WMSize(TMonthCal& r, const TWindowMessage& m) {
  Relayout(r);
  Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return 0;
}

LRESULT WMSetFont(TMonthCal& r, const TWindowMessage& m) {
  // The old bold font is deleted so Relayout builds a new one from this font. The low word of
  // lParam decides whether to redraw now.
  r.Font = reinterpret_cast<HFONT>(m.WParam);
  if (r.Bold) DeleteObject(r.Bold);
  r.Bold = nullptr;
  Relayout(r);
  if (m.LParamLo()) Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return 0;
}

LRESULT WMGetFont(TMonthCal& r, const TWindowMessage&) { return reinterpret_cast<LRESULT>(r.Font); }

// A style set with SetWindowLong takes effect at once; switching
// MCS_DAYSTATE on asks for the bold days.
LRESULT WMStyleChanged(TMonthCal& r, const TWindowMessage& m) {
  if (static_cast<int>(m.WParam) != GWL_STYLE || !m.LParam) return 0;
  // lParam points to STYLESTRUCT, read here as two DWORDs: the old style, then the new.
  const auto* change = reinterpret_cast<const DWORD*>(m.LParam);  // the old style, then the new
  const DWORD before = change[0], after = change[1];
  // Leaving multi-select collapses the selection to its first day.
  if ((before & MCS_MULTISELECT) && !(after & MCS_MULTISELECT)) Select(r, r.SelStart, r.SelStart, r.SelStart);
  Relayout(r);
  Redraw(m.Wnd);
  SyncDayState(m.Wnd, (after & MCS_DAYSTATE) && !(before & MCS_DAYSTATE));
  return 0;
}

LRESULT WMSetFocus(TMonthCal& r, const TWindowMessage& m) {
  r.Focused = true;
  Redraw(m.Wnd);
  return 0;
}

LRESULT WMKillFocus(TMonthCal& r, const TWindowMessage& m) {
  r.Focused = false;
  Redraw(m.Wnd);
  return 0;
}

// With a DC in wParam the whole client look goes into it and nothing is
// validated.
LRESULT WMPaint(TMonthCal& r, const TWindowMessage& m) {
  // A DC given in wParam is painted into directly. BeginPaint is skipped, so nothing is validated.
  if (HDC given = m.DC()) {
    Paint(r, given);
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.Wnd, &ps);
  if (dc) Paint(r, dc);
  EndPaint(m.Wnd, &ps);
  return 0;
}

// ---- The selection ------------------------------------------------------------------

LRESULT MCMGetCurSel(TMonthCal& r, const TWindowMessage& m) {
  // Fails for multi-select controls and for a null buffer.
  if (r.Multi() || !Times(m)) return FALSE;
  *Times(m) = RecordOf(r.Cursor);
  return TRUE;
}

LRESULT MCMSetCurSel(TMonthCal& r, const TWindowMessage& m) {
  TDay day;
  // Only a single day inside the min and max range is accepted.
  if (r.Multi() || !DayFromRecord(Times(m), day) || day < r.Lowest() || day > r.Highest()) return FALSE;
  Select(r, day, day, day);
  r.Anchor = day;
  ShowDay(r, day);
  Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return TRUE;
}

LRESULT MCMGetSelRange(TMonthCal& r, const TWindowMessage& m) {
  if (!r.Multi() || !Times(m)) return FALSE;
  Times(m)[0] = RecordOf(r.SelStart);
  Times(m)[1] = RecordOf(r.SelEnd);
  return TRUE;
}

LRESULT MCMSetSelRange(TMonthCal& r, const TWindowMessage& m) {
  TDay start, end;
  if (!r.Multi() || !Times(m) || !DayFromRecord(&Times(m)[0], start) || !DayFromRecord(&Times(m)[1], end)) return FALSE;
  if (end < start) std::swap(start, end);
  // The length counts both ends: with MaxSel 7, days 1..7 pass and days 1..8 fail.
  if (end - start + 1 > r.MaxSel || start < r.Lowest() || end > r.Highest()) return FALSE;
  Select(r, start, end, start);
  r.Anchor = start;
  // End is shown first and then start, so when both cannot fit the start wins.
  ShowDay(r, end);
  ShowDay(r, start);
  Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return TRUE;
}

LRESULT MCMGetMaxSelCount(TMonthCal& r, const TWindowMessage&) { return r.Multi() ? r.MaxSel : 0; }

// A selection longer than the new count keeps its first days.
LRESULT MCMSetMaxSelCount(TMonthCal& r, const TWindowMessage& m) {
  const Integer count = m.WParamInt();
  if (!r.Multi() || count < 1) return FALSE;
  r.MaxSel = count;
  // With ten days selected and a count of 7, the end becomes SelStart + 6 and the cursor is
  // clamped into the shorter range.
  if (r.SelEnd - r.SelStart + 1 > count) {
    const TDay end = r.SelStart + count - 1;
    Select(r, r.SelStart, end, std::clamp(r.Cursor, r.SelStart, end));
  }
  return TRUE;
}

// ---- The range ----------------------------------------------------------------------

LRESULT MCMGetRange(TMonthCal& r, const TWindowMessage& m) {
  if (SYSTEMTIME* st = Times(m)) {
    // A missing limit is written as an all-zero record.
    st[0] = r.HasMin ? RecordOf(r.Min) : SYSTEMTIME{};
    st[1] = r.HasMax ? RecordOf(r.Max) : SYSTEMTIME{};
  }
  return (r.HasMin ? GDTR_MIN : 0) | (r.HasMax ? GDTR_MAX : 0);
}

// A limit whose flag is missing is removed. A selection outside the new
// range moves to the nearer bound and shows.
LRESULT MCMSetRange(TMonthCal& r, const TWindowMessage& m) {
  const DWORD flags = static_cast<DWORD>(m.WParam);
  TDay low = kFirstDay, high = kLastDay;
  // The buffer is needed only when a flag is set. No flags removes both limits and resets the
  // range to kFirstDay..kLastDay.
  if ((flags & (GDTR_MIN | GDTR_MAX)) && !Times(m)) return FALSE;
  if ((flags & GDTR_MIN) && !DayFromRecord(&Times(m)[0], low)) return FALSE;
  if ((flags & GDTR_MAX) && !DayFromRecord(&Times(m)[1], high)) return FALSE;
  if (low > high) return FALSE;
  r.HasMin = (flags & GDTR_MIN) != 0;
  r.HasMax = (flags & GDTR_MAX) != 0;
  r.Min = low;
  r.Max = high;
  r.Anchor = std::clamp(r.Anchor, low, high);
  // The view scrolls to the selection only when clamping moved the range.
  if (Select(r, std::clamp(r.SelStart, low, high), std::clamp(r.SelEnd, low, high), std::clamp(r.Cursor, low, high)))
    ShowDay(r, r.SelStart);
  Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return TRUE;
}

// ---- Looks ----------------------------------------------------------------------------

LRESULT MCMGetColor(TMonthCal& r, const TWindowMessage& m) {
  const Integer area = m.WParamInt();
  return area >= MCSC_BACKGROUND && area <= MCSC_TRAILINGTEXT ? static_cast<LRESULT>(AreaColor(r, area)) : -1;
}

LRESULT MCMSetColor(TMonthCal& r, const TWindowMessage& m) {
  const Integer area = m.WParamInt();
  if (area < MCSC_BACKGROUND || area > MCSC_TRAILINGTEXT) return -1;
  const COLORREF previous = AreaColor(r, area);
  // Storing CLR_INVALID puts the area back to its system colour. The return value is the colour in
  // effect before the change.
  r.Colors[static_cast<std::size_t>(area)] = static_cast<COLORREF>(m.LParam);
  Redraw(m.Wnd);
  return static_cast<LRESULT>(previous);
}

LRESULT FirstDayAnswer(const TMonthCal& r) {
  // The low word is the first day of the week; the high word says whether a message has set it.
  return MAKELRESULT(static_cast<Word>(r.FirstDayOfWeek), static_cast<Word>(r.FirstDaySet ? 1 : 0));
}

LRESULT MCMGetFirstDayOfWeek(TMonthCal& r, const TWindowMessage&) { return FirstDayAnswer(r); }

// 0 = Monday ... 6 = Sunday; another value changes nothing.
LRESULT MCMSetFirstDayOfWeek(TMonthCal& r, const TWindowMessage& m) {
  const LRESULT previous = FirstDayAnswer(r);
  const Integer day = m.LParamInt();
  if (day < 0 || day > 6) return previous;
  r.FirstDayOfWeek = day;
  r.FirstDaySet = true;
  Redraw(m.Wnd);
  SyncDayState(m.Wnd);
  return previous;
}

// The required size is one month plus the today line.
LRESULT MCMGetMinReqRect(TMonthCal& r, const TWindowMessage& m) {
  auto* rect = reinterpret_cast<RECT*>(m.LParam);
  if (!rect) return FALSE;
  const TSize size = MinimumSize(r);
  *rect = {0, 0, size.cx, size.cy};
  return TRUE;
}

LRESULT MCMGetMonthRange(TMonthCal& r, const TWindowMessage& m) {
  TMonth first = r.First;
  Integer count = r.L.Count();
  // GMR_DAYSTATE adds the partly shown months before and after; any value other than the two flags
  // answers 0.
  if (m.WParam == GMR_DAYSTATE) DayStateMonths(r, first, count);
  else if (m.WParam != GMR_VISIBLE) return 0;
  if (SYSTEMTIME* st = Times(m)) {
    st[0] = RecordOf(FirstDayOf(first));
    // The last day is the day before the first day of the month after the range.
    st[1] = RecordOf(FirstDayOf(first + count) - 1);
  }
  return count;
}

LRESULT MCMHitTest(TMonthCal& r, const TWindowMessage& m) {
  auto* info = reinterpret_cast<MCHITTESTINFO*>(m.LParam);
  // A buffer smaller than MCHITTESTINFO is refused and answered with 0.
  if (!info || info->cbSize < sizeof(MCHITTESTINFO)) return 0;
  const THit hit = HitTest(r, info->pt);
  info->uHit = hit.Code;
  info->st = hit.HasDay ? RecordOf(hit.Day) : SYSTEMTIME{};
  return static_cast<LRESULT>(hit.Code);
}

// A double click goes to the same handler as a press; CS_DBLCLKS at registration makes the system
// send it.
constexpr auto kMessages = WindowMessageTable<TMonthCal>({
    {WM_CREATE, WMCreate},
    {WM_SIZE, WMSize},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, Answer<TMonthCal, 1>},
    {WM_CANCELMODE, WMCancelMode},
    {WM_GETDLGCODE, Answer<TMonthCal, DLGC_WANTARROWS>},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_STYLECHANGED, WMStyleChanged},
    {WM_KEYDOWN, WMKeyDown},
    {WM_MOUSEMOVE, WMMouseMove},
    {WM_LBUTTONDOWN, WMButtonDown},
    {WM_LBUTTONDBLCLK, WMButtonDown},
    {WM_LBUTTONUP, WMLButtonUp},
    {WM_RBUTTONDOWN, WMOtherButtonDown},
    {WM_MBUTTONDOWN, WMOtherButtonDown},
    {WM_CAPTURECHANGED, WMCaptureChanged},
    {MCM_GETCURSEL, MCMGetCurSel},
    {MCM_SETCURSEL, MCMSetCurSel},
    {MCM_GETMAXSELCOUNT, MCMGetMaxSelCount},
    {MCM_SETMAXSELCOUNT, MCMSetMaxSelCount},
    {MCM_GETSELRANGE, MCMGetSelRange},
    {MCM_SETSELRANGE, MCMSetSelRange},
    {MCM_GETMONTHRANGE, MCMGetMonthRange},
    {MCM_GETMINREQRECT, MCMGetMinReqRect},
    {MCM_SETCOLOR, MCMSetColor},
    {MCM_GETCOLOR, MCMGetColor},
    {MCM_HITTEST, MCMHitTest},
    {MCM_SETFIRSTDAYOFWEEK, MCMSetFirstDayOfWeek},
    {MCM_GETFIRSTDAYOFWEEK, MCMGetFirstDayOfWeek},
    {MCM_GETRANGE, MCMGetRange},
    {MCM_SETRANGE, MCMSetRange},
    {MCM_GETCURRENTVIEW, Answer<TMonthCal, MCMV_MONTH>},
});

// The record lives from the window's first message to WM_NCDESTROY.
LRESULT MonthCalProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCDESTROY frees the bold font and the record before default handling.
  if (msg == WM_NCDESTROY) {
    if (TMonthCal* r = Find(wnd); r && r->Bold) DeleteObject(r->Bold);
    Records().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TMonthCal* r = Find(wnd);
  if (!r) {
    // A handle that is no longer a window gets no new record.
    if (!IsWindow(wnd)) return 0;
    r = &Make(wnd);
  }
  return kMessages.Dispatch(*r, TWindowMessage(wnd, msg, wParam, lParam));
}

}  // namespace

}  // namespace ui::monthcal

namespace ui {

void RegisterMonthCalClass() {
  // CS_GLOBALCLASS lets any module in the process create the class, and CS_DBLCLKS turns on
  // double-click messages.
  RegisterClassOnce({.style = CS_DBLCLKS | CS_GLOBALCLASS,
                     .lpfnWndProc = monthcal::MonthCalProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = MONTHCAL_CLASS});
}

}  // namespace ui
