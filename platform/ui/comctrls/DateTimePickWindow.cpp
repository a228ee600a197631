// The date-time picker window ("SysDateTimePick32"): its record, the
// fields on screen, keys and mouse, the check box, the up-down arrows, the
// drop-down calendar, painting, and its message table and procedure.
#include <algorithm>
#include <map>

#include "platform/core/DateUtils.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/buttons/ButtonWindow.h"
#include "platform/ui/comctrls/DateTimePickWindow.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui::dtp {

namespace {

constexpr Integer kCheckBox = -2;  // the check box is selected
constexpr Integer kCheckSize = 13;
constexpr Integer kPad = 2;

struct TPicker {
  HWND Wnd = 0;
  HFONT Font = nullptr;  // WM_SETFONT's; nullptr: the default
  TValue Value;
  bool Checked = true;
  String Format;  // as set; empty: the locale's for the style
  std::vector<TSegment> Segments;
  Integer Sel = -1;  // an editable segment, kCheckBox, or -1 for none
  TTyping Typing;
  bool Focused = false;
  // The drop-down: the calendar while open; one hidden from outside
  // waits here to be destroyed.
  HWND Calendar = 0;
  HWND Stale = 0;
  bool Forwarding = false;  // a mouse message is being handed to the calendar
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(Wnd, GWL_STYLE)); }
  bool TimeKind() const { return (Style() & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
  bool UpDown() const { return (Style() & DTS_UPDOWN) != 0; }
  bool ShowNone() const { return (Style() & DTS_SHOWNONE) != 0; }
};

std::map<HWND, TPicker>& Records() {
  static std::map<HWND, TPicker> m;
  return m;
}

TPicker* Find(HWND Wnd) {
  auto it = Records().find(Wnd);
  return it == Records().end() ? nullptr : &it->second;
}

// The calendars open, each with its picker and its own procedure.
struct TDropped {
  HWND Picker = 0;
  WNDPROC Base = nullptr;
};
std::map<HWND, TDropped>& Dropped() {
  static std::map<HWND, TDropped> m;
  return m;
}

void Redraw(HWND Wnd) { InvalidateRect(Wnd, nullptr, FALSE); }

bool IsField(const TPicker& p, Integer i) {
  return i >= 0 && i < static_cast<Integer>(p.Segments.size()) &&
         Editable(p.Segments[static_cast<std::size_t>(i)].Kind);
}

Integer FirstField(const TPicker& p) {
  for (Integer i = 0; i < static_cast<Integer>(p.Segments.size()); ++i)
    if (IsField(p, i)) return i;
  return -1;
}

// The format read again (a new format, style or locale); the selection
// stays on a field.
void Reparse(TPicker& p) {
  p.Segments = ParseFormat(EffectiveFormat(p.Format, p.Style()));
  p.Typing.Reset();
  if (p.Sel == kCheckBox && !p.ShowNone()) p.Sel = -1;
  if (p.Sel != kCheckBox && !IsField(p, p.Sel)) p.Sel = FirstField(p);
}

String Text(const TPicker& p) { return TextOf(p.Segments, p.Value); }

// ---- Where things are ----------------------------------------------------------------

RECT Client(const TPicker& p) {
  RECT r{};
  GetClientRect(p.Wnd, &r);
  return r;
}

// The drop button or the up-down arrows at the right; none for a date
// picker... every picker has one or the other.
RECT ButtonRect(const TPicker& p) {
  RECT c = Client(p);
  const Integer w = std::min<Integer>(GetSystemMetrics(SM_CXVSCROLL), c.Right);
  return {c.Right - w, 0, c.Right, c.Bottom};
}

RECT CheckRect(const TPicker& p) {
  RECT c = Client(p);
  const Integer top = std::max<Integer>(0, (c.Bottom - kCheckSize) / 2);
  return {kPad, top, kPad + kCheckSize, top + kCheckSize};
}

HFONT FontOf(const TPicker& p) { return p.Font ? p.Font : DefaultControlFont(); }

// Each segment's left and right edge, in order.
std::vector<std::pair<Integer, Integer>> Places(const TPicker& p) {
  std::vector<std::pair<Integer, Integer>> out;
  TMeasureDC m(FontOf(p));
  Integer x = kPad + (p.ShowNone() ? kCheckSize + kPad : 0);
  for (const TSegment& s : p.Segments) {
    const String t = SegmentText(s, p.Value);
    SIZE size{};
    if (!t.empty()) GetTextExtentPoint32W(m.DC(), t.c_str(), static_cast<int>(t.size()), &size);
    out.emplace_back(x, x + size.cx);
    x += size.cx;
  }
  return out;
}

// ---- Notifications ------------------------------------------------------------------

void SendNotify(HWND Wnd, NMHDR& Header) {
  Header.hwndFrom = Wnd;
  Header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(Wnd));
  if (HWND target = NotifyTarget(Wnd))
    SendMessageW(target, WM_NOTIFY, Header.idFrom, reinterpret_cast<LPARAM>(&Header));
}

void NotifyCode(HWND Wnd, int Code) {
  NMHDR h;
  h.code = Code;
  SendNotify(Wnd, h);
}

// A change the user made: repainted, then told. May destroy the window.
void UserChanged(TPicker& p) {
  const HWND wnd = p.Wnd;
  Redraw(wnd);
  NMDATETIMECHANGE nm;
  nm.nmhdr.code = DTN_DATETIMECHANGE;
  nm.dwFlags = p.Checked ? GDT_VALID : GDT_NONE;
  nm.st = RecordOf(p.Value);
  SendNotify(wnd, nm.nmhdr);
}

// An edit of a field: the box checked again, and told when anything
// changed.
void Edited(TPicker& p, const TValue& Before, bool WasChecked) {
  p.Checked = true;
  const TValue& v = p.Value;
  const bool same = v.Year == Before.Year && v.Month == Before.Month && v.Day == Before.Day && v.Hour == Before.Hour &&
                    v.Minute == Before.Minute && v.Second == Before.Second;
  if (same && WasChecked) {
    Redraw(p.Wnd);
    return;
  }
  UserChanged(p);
}

void ToggleCheck(TPicker& p) {
  p.Checked = !p.Checked;
  UserChanged(p);
}

// ---- The drop-down calendar ---------------------------------------------------------

LRESULT CalendarProc(HWND cal, UINT msg, WPARAM wParam, LPARAM lParam);

void DestroyStale(TPicker& p) {
  if (!p.Stale) return;
  const HWND stale = p.Stale;
  p.Stale = 0;
  if (IsWindow(stale)) DestroyWindow(stale);
}

// Ends the drop-down: the capture given back, the calendar destroyed
// (or, hidden from outside, left for later), the day taken with the time
// kept when Take, then DTN_CLOSEUP.
void CloseCalendar(HWND Wnd, bool Take, const SYSTEMTIME* Day = nullptr, bool Destroy = true) {
  TPicker* p = Find(Wnd);
  if (!p || !p->Calendar) return;
  const HWND cal = p->Calendar;
  p->Calendar = 0;
  p->Forwarding = false;
  Dropped().erase(cal);
  if (GetCapture() == cal) ReleaseCapture();
  if (Destroy) {
    if (IsWindow(cal)) DestroyWindow(cal);
  } else {
    p->Stale = cal;
  }
  if (!(p = Find(Wnd))) return;
  Redraw(Wnd);
  if (Take && Day) {
    const TValue before = p->Value;
    const bool wasChecked = p->Checked;
    p->Value.Year = Day->wYear;
    p->Value.Month = Day->wMonth;
    p->Value.Day = Day->wDay;
    Edited(*p, before, wasChecked);
  }
  if (Find(Wnd)) NotifyCode(Wnd, DTN_CLOSEUP);
}

// Opens the calendar: made as a popup owned by the picker, set to the
// day, offered to the parent (DTN_DROPDOWN, which may restyle and resize
// it), placed under the picker (above it when the screen ends too near),
// shown without activation and holding the mouse.
void OpenCalendar(HWND Wnd) {
  TPicker* p = Find(Wnd);
  if (!p || p->Calendar || p->TimeKind() || p->UpDown() || !IsWindowEnabled(Wnd)) return;
  DestroyStale(*p);
  p->Typing.Reset();
  const HWND cal = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, MONTHCAL_CLASS, u"",
                                   WS_POPUP | WS_BORDER, 0, 0, 0, 0, Wnd, 0, 0, nullptr);
  if (!cal || !(p = Find(Wnd))) return;
  SendMessageW(cal, WM_SETFONT, reinterpret_cast<WPARAM>(p->Font), FALSE);
  SYSTEMTIME day = RecordOf(p->Value);
  SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
  RECT min{};
  SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  RECT outer{}, inner{};
  GetWindowRect(cal, &outer);
  GetClientRect(cal, &inner);
  SetWindowPos(cal, 0, 0, 0, min.Right + outer.Width() - inner.Right, min.Bottom + outer.Height() - inner.Bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TDropped d;
  d.Picker = Wnd;
  d.Base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(cal, GWLP_WNDPROC));
  Dropped()[cal] = d;
  SetWindowLongPtrW(cal, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CalendarProc));
  p->Calendar = cal;
  Redraw(Wnd);
  NotifyCode(Wnd, DTN_DROPDOWN);
  // The handler may have closed it, or the picker.
  if (!(p = Find(Wnd)) || p->Calendar != cal || !IsWindow(cal)) return;
  RECT pr{}, cr{};
  GetWindowRect(Wnd, &pr);
  GetWindowRect(cal, &cr);
  const Integer w = cr.Width(), h = cr.Height();
  MONITORINFO mi;
  GetMonitorInfoW(MonitorFromRect(&pr, MONITOR_DEFAULTTONEAREST), &mi);
  Integer x = pr.Left, y = pr.Bottom;
  if (y + h > mi.rcWork.Bottom && pr.Top - h >= mi.rcWork.Top) y = pr.Top - h;
  if (x + w > mi.rcWork.Right) x = std::max<Integer>(mi.rcWork.Left, mi.rcWork.Right - w);
  SetWindowPos(cal, HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!(p = Find(Wnd)) || p->Calendar != cal) return;
  SendMessageW(cal, WM_SETFOCUS, reinterpret_cast<WPARAM>(Wnd), 0);  // the focused look; the focus stays here
  if (!(p = Find(Wnd)) || p->Calendar != cal) return;
  SetCapture(cal);
}

bool IsPress(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK ||
         msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK;
}

bool IsMouse(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

// The open calendar's own procedure in front of the calendar's: a press
// outside it cancels, the capture comes back after each mouse message the
// calendar handled, and the calendar hidden, destroyed or robbed of the
// mouse from outside ends the drop-down as a cancel.
LRESULT CalendarProc(HWND cal, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Dropped().find(cal);
  if (it == Dropped().end()) return DefWindowProcW(cal, msg, wParam, lParam);
  const TDropped d = it->second;
  TPicker* p = Find(d.Picker);
  if (!p || p->Calendar != cal) return CallWindowProcW(d.Base, cal, msg, wParam, lParam);
  const HWND picker = d.Picker;
  if (IsPress(msg)) {
    RECT c{};
    GetClientRect(cal, &c);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!PtInRect(&c, at)) {
      CloseCalendar(picker, false);
      return 0;
    }
  }
  if (IsMouse(msg)) {
    p->Forwarding = true;
    const LRESULT r = CallWindowProcW(d.Base, cal, msg, wParam, lParam);
    if ((p = Find(picker)) && p->Calendar == cal) {
      p->Forwarding = false;
      if (GetCapture() != cal) SetCapture(cal);
    }
    return r;
  }
  switch (msg) {
    case WM_CAPTURECHANGED: {
      const LRESULT r = CallWindowProcW(d.Base, cal, msg, wParam, lParam);
      if ((p = Find(picker)) && p->Calendar == cal && !p->Forwarding && static_cast<HWND>(lParam) != cal)
        CloseCalendar(picker, false);
      return r;
    }
    case WM_CANCELMODE: {
      const LRESULT r = CallWindowProcW(d.Base, cal, msg, wParam, lParam);
      CloseCalendar(picker, false);
      return r;
    }
    case WM_SHOWWINDOW:
      if (!wParam) CloseCalendar(picker, false, nullptr, false);
      return CallWindowProcW(d.Base, cal, msg, wParam, lParam);
    case WM_DESTROY:
      CloseCalendar(picker, false, nullptr, false);
      if ((p = Find(picker)) && p->Stale == cal) p->Stale = 0;
      return CallWindowProcW(d.Base, cal, msg, wParam, lParam);
    default: return CallWindowProcW(d.Base, cal, msg, wParam, lParam);
  }
}

// ---- Keys ----------------------------------------------------------------------------

// Left and Right between the check box and the fields, without wrapping.
void MoveSelection(TPicker& p, Integer Dir) {
  Integer i = p.Sel == kCheckBox ? -1 : p.Sel;
  for (Integer k = i + Dir; k >= 0 && k < static_cast<Integer>(p.Segments.size()); k += Dir) {
    if (IsField(p, k)) {
      p.Sel = k;
      p.Typing.Reset();
      Redraw(p.Wnd);
      return;
    }
  }
  if (Dir < 0 && p.ShowNone() && p.Sel != kCheckBox) {
    p.Sel = kCheckBox;
    p.Typing.Reset();
    Redraw(p.Wnd);
  }
}

// A field edit by key: Up and Down, Home and End.
void EditField(TPicker& p, WPARAM Key) {
  if (!IsField(p, p.Sel)) return;
  const TSegment& s = p.Segments[static_cast<std::size_t>(p.Sel)];
  const TValue before = p.Value;
  const bool wasChecked = p.Checked;
  switch (Key) {
    case VK_UP: Step(p.Value, s, 1); break;
    case VK_DOWN: Step(p.Value, s, -1); break;
    case VK_HOME: SetExtreme(p.Value, s, false); break;
    case VK_END: SetExtreme(p.Value, s, true); break;
    default: return;
  }
  p.Typing.Reset();
  Edited(p, before, wasChecked);
}

// The keys while the calendar is open: Escape, F4 and Alt with an arrow
// close it without a change; the others are the calendar's.
void DroppedKey(TPicker& p, WPARAM Key, bool Alt) {
  if (Key == VK_ESCAPE || Key == VK_F4 || (Alt && (Key == VK_UP || Key == VK_DOWN))) {
    CloseCalendar(p.Wnd, false);
    return;
  }
  SendMessageW(p.Calendar, WM_KEYDOWN, Key, 0);
}

LRESULT WMKeyDown(TPicker& p, const TWindowMessage& m) {
  const bool alt = m.Msg == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
  const WPARAM key = m.WParam;
  if (p.Calendar) {
    DroppedKey(p, key, alt);
    return 0;
  }
  if (key == VK_F4 || (alt && key == VK_DOWN)) {
    OpenCalendar(m.Wnd);
    return 0;
  }
  if (m.Msg == WM_SYSKEYDOWN) return m.Default();
  switch (key) {
    case VK_LEFT: MoveSelection(p, -1); return 0;
    case VK_RIGHT: MoveSelection(p, 1); return 0;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: EditField(p, key); return 0;
    default: return m.Default();
  }
}

// Digits, letters and input-method commits into the selected field; Space
// on the check box toggles it.
LRESULT WMChar(TPicker& p, const TWindowMessage& m) {
  const auto c = static_cast<Char>(m.WParam);
  if (p.Calendar) return 0;
  if (p.Sel == kCheckBox) {
    if (c == u' ') ToggleCheck(p);
    return 0;
  }
  if (!IsField(p, p.Sel)) return 0;
  const TValue before = p.Value;
  const bool wasChecked = p.Checked;
  if (TypeChar(p.Value, p.Segments[static_cast<std::size_t>(p.Sel)], p.Sel, p.Typing, c)) Edited(p, before, wasChecked);
  return 0;
}

// ---- Mouse ---------------------------------------------------------------------------

LRESULT WMLButtonDown(TPicker& p, const TWindowMessage& m) {
  const HWND wnd = m.Wnd;
  if (GetFocus() != wnd) {
    SetFocus(wnd);
    if (!(Find(wnd))) return 0;
  }
  TPicker& q = *Find(wnd);
  const POINT at = m.Point();
  const RECT button = ButtonRect(q);
  if (PtInRect(&button, at)) {
    if (q.UpDown()) {
      const bool up = at.Y < (button.Top + button.Bottom) / 2;
      EditField(q, up ? VK_UP : VK_DOWN);
    } else {
      OpenCalendar(wnd);
    }
    return 0;
  }
  const RECT check = CheckRect(q);
  if (q.ShowNone() && PtInRect(&check, at)) {
    q.Sel = kCheckBox;
    ToggleCheck(q);
    return 0;
  }
  const auto places = Places(q);
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (at.X >= places[i].first && at.X < places[i].second && IsField(q, static_cast<Integer>(i))) {
      q.Sel = static_cast<Integer>(i);
      q.Typing.Reset();
      Redraw(wnd);
      break;
    }
  }
  (void)p;
  return 0;
}

// ---- Painting ------------------------------------------------------------------------

void PaintButton(const TPicker& p, HDC dc) {
  RECT b = ButtonRect(p);
  const bool enabled = IsWindowEnabled(p.Wnd);
  if (p.UpDown()) {
    RECT up = b, down = b;
    up.Bottom = down.Top = (b.Top + b.Bottom) / 2;
    if (ThemedFor(p.Wnd, u"spin")) {
      HTHEME t = OpenThemeData(p.Wnd, u"spin");
      DrawThemeBackground(t, dc, SPNP_UP, enabled ? UPS_NORMAL : UPS_DISABLED, &up, nullptr);
      DrawThemeBackground(t, dc, SPNP_DOWN, enabled ? DNS_NORMAL : DNS_DISABLED, &down, nullptr);
      CloseThemeData(t);
      return;
    }
    const UINT state = enabled ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | state);
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | state);
    return;
  }
  if (ThemedFor(p.Wnd, u"combobox")) {
    HTHEME t = OpenThemeData(p.Wnd, u"combobox");
    const int state = !enabled ? CBXS_DISABLED : p.Calendar ? CBXS_PRESSED : CBXS_NORMAL;
    DrawThemeBackground(t, dc, CP_DROPDOWNBUTTON, state, &b, nullptr);
    CloseThemeData(t);
    return;
  }
  DrawFrameControl(dc, &b, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (p.Calendar ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
}

void Paint(TPicker& p, HDC dc) {
  const bool enabled = IsWindowEnabled(p.Wnd);
  RECT client = Client(p);
  HBRUSH bg = ControlColors(p.Wnd, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  const COLORREF text = enabled && p.Checked ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &client, bg);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(p));
  SetBkMode(dc, TRANSPARENT);
  const auto places = Places(p);
  SIZE one{};
  GetTextExtentPoint32W(dc, u"0", 1, &one);
  const Integer top = std::max<Integer>(0, (client.Bottom - one.cy) / 2);
  const bool showSel = p.Focused && p.Checked && enabled && !p.Calendar;
  for (std::size_t i = 0; i < p.Segments.size(); ++i) {
    const String t = SegmentText(p.Segments[i], p.Value);
    const bool sel = showSel && static_cast<Integer>(i) == p.Sel;
    if (sel) {
      RECT r{places[i].first, top, places[i].second, top + one.cy};
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    TextOutW(dc, places[i].first, top, t.c_str(), static_cast<int>(t.size()));
  }
  SelectObject(dc, oldFont);
  if (p.ShowNone()) {
    RECT check = CheckRect(p);
    DrawFrameControl(dc, &check, DFC_BUTTON,
                     DFCS_BUTTONCHECK | (p.Checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    if (p.Focused && p.Sel == kCheckBox) {
      RECT f = check;
      InflateRect(&f, 1, 1);
      DrawFocusRect(dc, &f);
    }
  }
  PaintButton(p, dc);
}

// ---- The window ----------------------------------------------------------------------

TPicker& Make(HWND Wnd) {
  TPicker& p = Records()[Wnd];
  p.Wnd = Wnd;
  SYSTEMTIME now;
  GetLocalTime(&now);
  p.Value = ValueOf(now);
  Reparse(p);
  return p;
}

LRESULT WMPaint(TPicker& p, const TWindowMessage& m) {
  if (HDC given = m.DC()) {
    Paint(p, given);
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.Wnd, &ps);
  if (dc) Paint(p, dc);
  EndPaint(m.Wnd, &ps);
  return 0;
}

LRESULT WMSetFont(TPicker& p, const TWindowMessage& m) {
  p.Font = reinterpret_cast<HFONT>(m.WParam);
  if (m.LParamLo()) Redraw(m.Wnd);
  return 0;
}

LRESULT WMGetFont(TPicker& p, const TWindowMessage&) { return reinterpret_cast<LRESULT>(p.Font); }

LRESULT WMRedraw(TPicker&, const TWindowMessage& m) {
  Redraw(m.Wnd);
  return m.Default();
}

LRESULT WMStyleChanged(TPicker& p, const TWindowMessage& m) {
  Reparse(p);
  Redraw(m.Wnd);
  return 0;
}

LRESULT WMSetFocus(TPicker& p, const TWindowMessage& m) {
  p.Focused = true;
  Redraw(m.Wnd);
  return 0;
}

// Losing the focus ends typing and a drop-down.
LRESULT WMKillFocus(TPicker& p, const TWindowMessage& m) {
  p.Focused = false;
  p.Typing.Reset();
  Redraw(m.Wnd);
  CloseCalendar(m.Wnd, false);
  return 0;
}

LRESULT WMGetText(TPicker& p, const TWindowMessage& m) {
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  const auto size = static_cast<Integer>(m.WParam);
  if (!buf || size <= 0) return 0;
  const String t = Text(p);
  const Integer n = std::min<Integer>(static_cast<Integer>(t.size()), size - 1);
  std::copy_n(t.data(), n, buf);
  buf[n] = 0;
  return n;
}

LRESULT WMGetTextLength(TPicker& p, const TWindowMessage&) { return static_cast<LRESULT>(Text(p).size()); }

// The calendar's choice (a click on a day, or Enter) takes the day.
LRESULT WMNotify(TPicker& p, const TWindowMessage& m) {
  const auto* h = reinterpret_cast<const NMHDR*>(m.LParam);
  if (h && p.Calendar && h->hwndFrom == p.Calendar && h->code == MCN_SELECT) {
    const SYSTEMTIME day = reinterpret_cast<const NMSELCHANGE*>(h)->stSelStart;
    CloseCalendar(m.Wnd, true, &day);
  }
  return 0;
}

LRESULT WMDestroy(TPicker& p, const TWindowMessage& m) {
  CloseCalendar(m.Wnd, false);
  if (TPicker* q = Find(m.Wnd)) DestroyStale(*q);
  (void)p;
  return m.Default();
}

LRESULT DTMGetSystemTime(TPicker& p, const TWindowMessage& m) {
  auto* st = reinterpret_cast<SYSTEMTIME*>(m.LParam);
  if (!st) return GDT_ERROR;
  *st = RecordOf(p.Value);
  return p.Checked ? GDT_VALID : GDT_NONE;
}

LRESULT DTMSetSystemTime(TPicker& p, const TWindowMessage& m) {
  if (m.WParam == GDT_NONE) {
    if (!p.ShowNone()) return FALSE;
    p.Checked = false;
  } else if (m.WParam == GDT_VALID) {
    if (!ValueFrom(reinterpret_cast<const SYSTEMTIME*>(m.LParam), p.Value)) return FALSE;
    p.Checked = true;
  } else {
    return FALSE;
  }
  p.Typing.Reset();
  Redraw(m.Wnd);
  return TRUE;
}

LRESULT DTMSetFormat(TPicker& p, const TWindowMessage& m) {
  const auto* f = reinterpret_cast<const Char*>(m.LParam);
  p.Format = f ? String(f) : String();
  Reparse(p);
  Redraw(m.Wnd);
  return TRUE;
}

LRESULT DTMGetMonthCal(TPicker& p, const TWindowMessage&) { return static_cast<LRESULT>(p.Calendar); }

constexpr auto kMessages = WindowMessageTable<TPicker>({
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, Answer<TPicker, 1>},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_SIZE, WMRedraw},
    {WM_ENABLE, WMRedraw},
    {WM_STYLECHANGED, WMStyleChanged},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_GETDLGCODE, Answer<TPicker, DLGC_WANTARROWS | DLGC_WANTCHARS>},
    {WM_KEYDOWN, WMKeyDown},
    {WM_SYSKEYDOWN, WMKeyDown},
    {WM_CHAR, WMChar},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_LBUTTONDBLCLK, WMLButtonDown},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetTextLength},
    {WM_NOTIFY, WMNotify},
    {WM_DESTROY, WMDestroy},
    {DTM_GETSYSTEMTIME, DTMGetSystemTime},
    {DTM_SETSYSTEMTIME, DTMSetSystemTime},
    {DTM_SETFORMATW, DTMSetFormat},
    {DTM_GETMONTHCAL, DTMGetMonthCal},
});

// The record lives from the window's first message to WM_NCDESTROY.
LRESULT DateTimePickProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    Records().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TPicker* p = Find(wnd);
  if (!p) {
    if (!IsWindow(wnd)) return 0;
    p = &Make(wnd);
  }
  return kMessages.Dispatch(*p, TWindowMessage(wnd, msg, wParam, lParam));
}

}  // namespace

}  // namespace ui::dtp

namespace ui {

void RegisterDateTimePickClass() {
  RegisterClassOnce({.style = CS_DBLCLKS | CS_GLOBALCLASS,
                     .lpfnWndProc = dtp::DateTimePickProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = DATETIMEPICK_CLASS});
}

}  // namespace ui
