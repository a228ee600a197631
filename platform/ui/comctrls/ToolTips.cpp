// The tool-tip window class ("tooltips_class32"): tools, delays, the text
// asked of the tool's window, the tip window and its balloon drawing; the
// common controls' registration.
#include <algorithm>
#include <map>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/comctrls/DateTimePickWindow.h"
#include "platform/ui/comctrls/MonthCalWindow.h"
#include "platform/ui/comctrls/TipDrawing.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace {

// Timer ids: kShowTimer waits out the initial or reshow delay, and kPopTimer the auto-pop delay.
constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2;

// One tool as given in a TOOLINFOW. The pair Wnd and Id identifies it.
struct TTool {
  UINT Flags = 0;
  HWND Wnd = 0;
  UINT_PTR Id = 0;
  RECT Rect{};
  HINSTANCE Inst = 0;
  String Text;
  bool Callback = false;
  LPARAM Param = 0;
  // The window whose mouse messages the tool stands for.
  HWND Area() const { return (Flags & TTF_IDISHWND) ? static_cast<HWND>(Id) : Wnd; }
};

// The state of one tip window, held in Tips() under the window's handle.
struct TTip {
  std::vector<TTool> Tools;
  String Title;
  int Icon = TTI_NONE;
  int Initial = -1, Reshow = -1, AutoPop = -1;  // -1: the default
  bool Active = true;
  // DelTool shifts this index when an earlier tool is removed.
  int Current = -1;  // index of the tool under the pointer
  bool Shown = false;
  bool Tracking = false;
  // Set by TTM_TRACKPOSITION and used while tracking.
  TPoint TrackPos{};
  int MaxWidth = -1;
  COLORREF Back = CLR_INVALID, Fore = CLR_INVALID;
  // The text measured in ShowTip. WMPaint draws it, so the callback is not asked again on every
  // paint.
  String ShownText;
};

std::map<HWND, TTip>& Tips() {
  // One map for the process, made on first use. A tip's state lives here, not in window memory.
  static std::map<HWND, TTip> m;
  return m;
}

// Subclassed tool windows: their previous procedure and the tips watching them.
struct TWatch {
  WNDPROC Previous = nullptr;
  std::vector<HWND> Tips;
};
std::map<HWND, TWatch>& Watches() {
  static std::map<HWND, TWatch> m;
  return m;
}

// Defaults in milliseconds; -1 in a TTip field selects them.
int InitialDelay(const TTip& t) { return t.Initial >= 0 ? t.Initial : 500; }
int ReshowDelay(const TTip& t) { return t.Reshow >= 0 ? t.Reshow : 100; }
int AutoPopDelay(const TTip& t) { return t.AutoPop >= 0 ? t.AutoPop : 5000; }

// The pointer remains valid until this tip's entry is erased. Callers fetch it again after any
// sent message, since the tip may have been destroyed meanwhile.
TTip* TipOf(HWND w) {
  auto it = Tips().find(w);
  return it == Tips().end() ? nullptr : &it->second;
}

int FindTool(const TTip& t, HWND wnd, UINT_PTR id) {
  for (std::size_t i = 0; i < t.Tools.size(); ++i)
    if (t.Tools[i].Wnd == wnd && t.Tools[i].Id == id) return static_cast<int>(i);
  return -1;
}

// Declared ahead because WatchProc needs them before they are defined.
void Pop(HWND tip);
LRESULT WatchProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Relay(HWND tip, const MSG& m);

// The previous procedure returns only when the last tip stops watching, and only if WatchProc is
// still installed, so that a procedure installed later is not replaced.
void Unwatch(HWND toolWnd, HWND tip) {
  auto it = Watches().find(toolWnd);
  if (it == Watches().end()) return;
  auto& v = it->second.Tips;
  v.erase(std::remove(v.begin(), v.end(), tip), v.end());
  if (!v.empty()) return;
  if (IsWindow(toolWnd) &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(toolWnd, GWL_WNDPROC)) == &WatchProc)
    SetWindowLongPtrW(toolWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.Previous));
  Watches().erase(it);
}

// A window is subclassed once, however many tips watch it; each tip is listed once.
void Watch(HWND toolWnd, HWND tip) {
  if (!IsWindow(toolWnd)) return;
  auto it = Watches().find(toolWnd);
  if (it == Watches().end()) {
    TWatch w;
    w.Previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(toolWnd, GWL_WNDPROC));
    SetWindowLongPtrW(toolWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc));
    it = Watches().emplace(toolWnd, w).first;
  }
  if (std::find(it->second.Tips.begin(), it->second.Tips.end(), tip) == it->second.Tips.end())
    it->second.Tips.push_back(tip);
}

LRESULT WatchProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Watches().find(wnd);
  if (it == Watches().end()) return DefWindowProcW(wnd, msg, wParam, lParam);
  WNDPROC previous = it->second.Previous;
  // Mouse messages are copied into an MSG with the cursor position and passed to every watching
  // tip before the window's own procedure sees them. The list is copied because Relay sends
  // notifications that can change it.
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE || msg == WM_NCMOUSEMOVE) {
    MSG m;
    m.hwnd = wnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    GetCursorPos(&m.pt);
    for (HWND tip : std::vector<HWND>(it->second.Tips)) Relay(tip, m);
  }
  // On WM_NCDESTROY, each watching tip hides and drops this window's tools, and the old procedure
  // is restored before the message is passed on.
  if (msg == WM_NCDESTROY) {
    for (HWND tip : std::vector<HWND>(it->second.Tips)) {
      if (TTip* t = TipOf(tip)) {
        Pop(tip);
        t->Tools.erase(std::remove_if(t->Tools.begin(), t->Tools.end(),
                                      [wnd](const TTool& x) { return x.Area() == wnd || x.Wnd == wnd; }),
                       t->Tools.end());
        t->Current = -1;
      }
    }
    Watches().erase(wnd);
    SetWindowLongPtrW(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
  return CallWindowProcW(previous, wnd, msg, wParam, lParam);
}

// The text of a tool: its own, or the one its window gives on request.
String TextOf(HWND tip, const TTool& tool) {
  if (!tool.Callback) return tool.Text;
  NMTTDISPINFOW di;
  di.hdr.hwndFrom = tip;
  di.hdr.idFrom = tool.Id;
  di.hdr.code = TTN_GETDISPINFOW;
  di.uFlags = tool.Flags;
  di.lParam = tool.Param;
  // The message is sent, not posted, so the owner fills di before the call returns. A pointer
  // other than the callback marker is used; otherwise the text comes from the inline buffer.
  SendMessageW(tool.Wnd, WM_NOTIFY, static_cast<WPARAM>(tool.Id), reinterpret_cast<LPARAM>(&di));
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKW) return String(di.lpszText);
  return String(di.szText);
}

void Notify(HWND tip, const TTool& tool, int code) {
  NMHDR h;
  h.hwndFrom = tip;
  h.idFrom = tool.Id;
  h.code = code;
  SendMessageW(tool.Wnd, WM_NOTIFY, static_cast<WPARAM>(tool.Id), reinterpret_cast<LPARAM>(&h));
}

void ShowTip(HWND tip, TPoint at) {
  TTip* t = TipOf(tip);
  if (!t || t->Current < 0 || static_cast<std::size_t>(t->Current) >= t->Tools.size()) return;
  // A copy, because the messages that follow can change Tools.
  TTool tool = t->Tools[static_cast<std::size_t>(t->Current)];
  String text = TextOf(tip, tool);
  t = TipOf(tip);  // the request may have changed the tip
  // Empty text shows nothing and sends no TTN_SHOW.
  if (!t || text.empty()) return;
  Notify(tip, tool, TTN_SHOW);
  t = TipOf(tip);
  if (!t) return;
  t->ShownText = text;
  bool balloon = (GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) != 0;
  ui::tips::TTipLook look;
  look.Title = t->Title;
  look.Icon = t->Icon;
  look.Text = text;
  look.Balloon = balloon;
  look.MaxWidth = t->MaxWidth;
  look.Back = t->Back;
  look.Fore = t->Fore;
  TSize size = ui::tips::Measure(look);
  // Below the pointer's hot spot, kept on the screen.
  TRect r = Bounds(at.X - (balloon ? 16 : 0), at.Y + (balloon ? 4 : 20), size.cx, size.cy);
  RECT wa{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  if (r.Right > wa.Right) OffsetRect(&r, wa.Right - r.Right, 0);
  // Past the bottom, the tip flips to sit 4 pixels above the pointer. With pointer y 760, height
  // 20 and bottom 768, the top becomes 736.
  if (r.Bottom > wa.Bottom) OffsetRect(&r, 0, at.Y - size.cy - r.Top - 4);
  // The left check comes last, so a tip wider than the work area keeps its left edge on screen.
  if (r.Left < wa.Left) OffsetRect(&r, wa.Left - r.Left, 0);
  SetWindowPos(tip, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  t->Shown = true;
  // A tracking tip stays until tracking ends; any other tip gets the auto-pop timer, at least 10
  // ms.
  if (!t->Tracking) SetTimer(tip, kPopTimer, static_cast<UINT>(std::max(AutoPopDelay(*t), 10)), nullptr);
}

void Pop(HWND tip) {
  TTip* t = TipOf(tip);
  if (!t) return;
  // The timers are stopped even when nothing is shown, which cancels a pending show as well.
  // TTN_POP goes out only for a tip that was shown.
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  if (!t->Shown) return;
  t->Shown = false;
  ShowWindow(tip, SW_HIDE);
  if (t->Current >= 0 && static_cast<std::size_t>(t->Current) < t->Tools.size())
    Notify(tip, t->Tools[static_cast<std::size_t>(t->Current)], TTN_POP);
}

// Tracking tools never match the pointer. TTF_IDISHWND tools cover their whole window, and the
// others cover their rectangle in that window's client coordinates. The first match in list order
// wins.
int ToolAt(const TTip& t, HWND wnd, TPoint client) {
  for (std::size_t i = 0; i < t.Tools.size(); ++i) {
    const TTool& tool = t.Tools[i];
    if (tool.Flags & TTF_TRACK) continue;
    if (tool.Flags & TTF_IDISHWND) {
      if (tool.Area() == wnd) return static_cast<int>(i);
    } else if (tool.Wnd == wnd && PtInRect(&tool.Rect, client)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Relay(HWND tip, const MSG& m) {
  TTip* t = TipOf(tip);
  if (!t || !t->Active || t->Tracking) return;
  switch (m.message) {
    case WM_MOUSEMOVE: {
      int tool = ToolAt(*t, m.hwnd, LParamToPoint(m.lParam));
      // Moving to another tool, or off every tool, hides the tip. If a tip was on screen, the next
      // one waits only the reshow delay: 100 ms rather than 500 by default.
      if (tool != t->Current) {
        bool wasShown = t->Shown;
        Pop(tip);
        t = TipOf(tip);
        if (!t) return;
        t->Current = tool;
        if (tool >= 0)
          SetTimer(tip, kShowTimer, static_cast<UINT>(std::max(wasShown ? ReshowDelay(*t) : InitialDelay(*t), 10)),
                   nullptr);
      } else if (tool >= 0 && !t->Shown) {
        // SetTimer with the same id restarts the countdown, so the tip opens only after the
        // pointer rests for the initial delay.
        SetTimer(tip, kShowTimer, static_cast<UINT>(std::max(InitialDelay(*t), 10)), nullptr);
      }
      return;
    }
    // A click, the pointer leaving or the wheel hides the tip and forgets the tool, so the pointer
    // must move again before a tip shows.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
      Pop(tip);
      if ((t = TipOf(tip))) t->Current = -1;
      return;
    default:
      return;
  }
}

void CopyToolInfo(TTool& tool, const TOOLINFOW* ti) {
  tool.Flags = ti->uFlags;
  tool.Wnd = ti->hwnd;
  tool.Id = ti->uId;
  tool.Rect = ti->rect;
  tool.Inst = ti->hinst;
  tool.Param = ti->lParam;
  // The callback marker is remembered rather than copied as text.
  tool.Callback = ti->lpszText == LPSTR_TEXTCALLBACKW;
  tool.Text = (!tool.Callback && ti->lpszText) ? String(ti->lpszText) : String();
}

// ---- Message handlers ------------------------------------------------------------------------

using ui::TWindowMessage;

// The window.

// Always a pop-up of its own, above the others, never activated.
LRESULT WMNcCreate(TTip&, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  SetWindowLongW(wnd, GWL_STYLE,
                 static_cast<LONG>((GetWindowLongW(wnd, GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME | WS_CHILD)) |
                                   WS_POPUP));
  SetWindowLongW(wnd, GWL_EXSTYLE,
                 static_cast<LONG>(GetWindowLongW(wnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST |
                                   WS_EX_NOACTIVATE));
  return TRUE;
}

LRESULT WMCreate(TTip& t, const TWindowMessage&) {
  // TipProc made the record on an earlier message; creation starts it afresh.
  t = TTip();
  return 0;
}

// The timers stop and the watched tool windows get their procedures back.
LRESULT WMDestroy(TTip& t, const TWindowMessage& m) {
  KillTimer(m.Wnd, kShowTimer);
  KillTimer(m.Wnd, kPopTimer);
  std::vector<HWND> watched;
  // Only subclassed tools were watched, so only their windows are released.
  for (auto& tool : t.Tools)
    if (tool.Flags & TTF_SUBCLASS) watched.push_back(tool.Area());
  for (HWND w : watched) Unwatch(w, m.Wnd);
  return 0;
}

// WM_LBUTTONDOWN and WM_RBUTTONDOWN: a click on the tip hides it.
LRESULT WMButtonDown(TTip&, const TWindowMessage& m) {
  Pop(m.Wnd);
  return 0;
}

LRESULT WMTimer(TTip& t, const TWindowMessage& m) {
  // The show timer fires once. The tip is placed at the current cursor position, and nothing shows
  // while the tip is inactive.
  if (m.TimerID() == kShowTimer) {
    KillTimer(m.Wnd, kShowTimer);
    POINT p{};
    GetCursorPos(&p);
    if (t.Active) ShowTip(m.Wnd, p);
  } else if (m.TimerID() == kPopTimer) {
    Pop(m.Wnd);
  }
  return 0;
}

LRESULT WMPaint(TTip& t, const TWindowMessage& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.Wnd, &ps);
  ui::tips::TTipLook look;
  look.Title = t.Title;
  look.Icon = t.Icon;
  // The text is the one shown, not requested again.
  look.Text = t.ShownText;
  look.Balloon = (GetWindowLongW(m.Wnd, GWL_STYLE) & TTS_BALLOON) != 0;
  look.MaxWidth = t.MaxWidth;
  look.Back = t.Back;
  look.Fore = t.Fore;
  RECT r;
  GetClientRect(m.Wnd, &r);
  ui::tips::Draw(dc, r, look);
  EndPaint(m.Wnd, &ps);
  return 0;
}

// Tools.

const TOOLINFOW* ToolInfo(const TWindowMessage& m) { return reinterpret_cast<const TOOLINFOW*>(m.LParam); }

LRESULT TTMAddTool(TTip& t, const TWindowMessage& m) {
  const TOOLINFOW* ti = ToolInfo(m);
  if (!ti) return FALSE;
  TTool tool;
  CopyToolInfo(tool, ti);
  // Adding a tool with an existing (hwnd, id) pair replaces that tool.
  int at = FindTool(t, tool.Wnd, tool.Id);
  if (at >= 0) t.Tools[static_cast<std::size_t>(at)] = tool;
  else t.Tools.push_back(tool);
  if (tool.Flags & TTF_SUBCLASS) Watch(tool.Area(), m.Wnd);
  return TRUE;
}

LRESULT TTMDelTool(TTip& t, const TWindowMessage& m) {
  const TOOLINFOW* ti = ToolInfo(m);
  if (!ti) return 0;
  int at = FindTool(t, ti->hwnd, ti->uId);
  if (at < 0) return 0;
  // A tool that is on screen is hidden before it is removed, so TTN_POP still reaches its window.
  if (at == t.Current) Pop(m.Wnd);
  TTool gone = t.Tools[static_cast<std::size_t>(at)];
  t.Tools.erase(t.Tools.begin() + at);
  if (t.Current == at) t.Current = -1;
  else if (t.Current > at) --t.Current;
  // The window is released only if no other subclassed tool of this tip uses it.
  if (gone.Flags & TTF_SUBCLASS) {
    bool still = false;
    for (auto& x : t.Tools)
      if ((x.Flags & TTF_SUBCLASS) && x.Area() == gone.Area()) still = true;
    if (!still) Unwatch(gone.Area(), m.Wnd);
  }
  return 0;
}

LRESULT TTMNewToolRect(TTip& t, const TWindowMessage& m) {
  const TOOLINFOW* ti = ToolInfo(m);
  if (!ti) return 0;
  int at = FindTool(t, ti->hwnd, ti->uId);
  if (at >= 0) t.Tools[static_cast<std::size_t>(at)].Rect = ti->rect;
  return 0;
}

LRESULT TTMUpdateTipText(TTip& t, const TWindowMessage& m) {
  const TOOLINFOW* ti = ToolInfo(m);
  if (!ti) return 0;
  int at = FindTool(t, ti->hwnd, ti->uId);
  if (at < 0) return 0;
  TTool& tool = t.Tools[static_cast<std::size_t>(at)];
  // Only the text changes; a tip already on screen keeps ShownText until the next ShowTip.
  tool.Callback = ti->lpszText == LPSTR_TEXTCALLBACKW;
  tool.Text = (!tool.Callback && ti->lpszText) ? String(ti->lpszText) : String();
  return 0;
}

LRESULT TTMGetToolCount(TTip& t, const TWindowMessage&) { return static_cast<LRESULT>(t.Tools.size()); }

LRESULT TTMRelayEvent(TTip&, const TWindowMessage& m) {
  // For tools that are not subclassed, the owner forwards its mouse messages here.
  if (m.LParam) Relay(m.Wnd, *reinterpret_cast<const MSG*>(m.LParam));
  return 0;
}

// Showing and hiding.

LRESULT TTMActivate(TTip& t, const TWindowMessage& m) {
  // While inactive, Relay and the show timer do nothing.
  t.Active = m.WParam != 0;
  if (!t.Active) Pop(m.Wnd);
  return 0;
}

// Only a tip on the screen is removed: a tool window that pops on every
// move of its own must not cancel a tip still waiting for its delay, or
// the tip could never open.
LRESULT TTMPop(TTip& t, const TWindowMessage& m) {
  if (t.Shown) Pop(m.Wnd);
  return 0;
}

LRESULT TTMPopup(TTip& t, const TWindowMessage& m) {
  POINT p{};
  GetCursorPos(&p);
  // With no tool under the pointer, the first tool is shown.
  if (t.Current < 0 && !t.Tools.empty()) t.Current = 0;
  ShowTip(m.Wnd, p);
  return 0;
}

LRESULT TTMUpdate(TTip&, const TWindowMessage& m) {
  InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT TTMTrackActivate(TTip& t, const TWindowMessage& m) {
  // Zero ends tracking and hides the tip. Otherwise the tool is shown at TrackPos, so
  // TTM_TRACKPOSITION should come first. Tracking stops Relay and the auto-pop timer.
  if (!m.WParam) {
    t.Tracking = false;
    Pop(m.Wnd);
    return 0;
  }
  const TOOLINFOW* ti = ToolInfo(m);
  if (!ti) return 0;
  int at = FindTool(t, ti->hwnd, ti->uId);
  if (at < 0) return 0;
  t.Tracking = true;
  t.Current = at;
  ShowTip(m.Wnd, t.TrackPos);
  return 0;
}

LRESULT TTMTrackPosition(TTip& t, const TWindowMessage& m) {
  t.TrackPos = m.Point();
  if (t.Tracking && t.Shown) {
    RECT r;
    GetWindowRect(m.Wnd, &r);
    // The tip moves without resizing.
    SetWindowPos(m.Wnd, HWND_TOPMOST, t.TrackPos.X, t.TrackPos.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 0;
}

// The look and the delays.

LRESULT TTMSetTitle(TTip& t, const TWindowMessage& m) {
  int icon = static_cast<int>(m.WParam);
  // Icons outside TTI_NONE .. TTI_ERROR_LARGE become TTI_NONE.
  t.Icon = icon >= 0 && icon <= TTI_ERROR_LARGE ? icon : TTI_NONE;
  t.Title = m.LParam ? String(reinterpret_cast<const Char*>(m.LParam)) : String();
  return TRUE;
}

LRESULT TTMSetDelayTime(TTip& t, const TWindowMessage& m) {
  // The low word is read as signed; any negative value restores the default. TTDT_AUTOMATIC with
  // 500 sets 500, 100 and 5000, the same as the defaults.
  int ms = static_cast<SHORT>(m.LParamLo());
  if (ms < 0) ms = -1;
  switch (static_cast<int>(m.WParam)) {
    case TTDT_AUTOMATIC:
      t.Initial = ms;
      t.Reshow = ms < 0 ? -1 : ms / 5;
      t.AutoPop = ms < 0 ? -1 : ms * 10;
      break;
    case TTDT_INITIAL: t.Initial = ms; break;
    case TTDT_RESHOW: t.Reshow = ms; break;
    case TTDT_AUTOPOP: t.AutoPop = ms; break;
    default: break;
  }
  return 0;
}

LRESULT TTMGetDelayTime(TTip& t, const TWindowMessage& m) {
  switch (static_cast<int>(m.WParam)) {
    case TTDT_RESHOW: return ReshowDelay(t);
    case TTDT_AUTOPOP: return AutoPopDelay(t);
    // Unknown kinds answer with the initial delay.
    default: return InitialDelay(t);
  }
}

LRESULT TTMSetMaxTipWidth(TTip& t, const TWindowMessage& m) {
  int old = t.MaxWidth;
  t.MaxWidth = static_cast<int>(m.LParam);
  // The previous width is returned.
  return old;
}

LRESULT TTMGetMaxTipWidth(TTip& t, const TWindowMessage&) { return t.MaxWidth; }

LRESULT TTMSetTipBkColor(TTip& t, const TWindowMessage& m) {
  // CLR_INVALID returns the tip to the info colours.
  t.Back = static_cast<COLORREF>(m.WParam);
  return 0;
}

LRESULT TTMSetTipTextColor(TTip& t, const TWindowMessage& m) {
  t.Fore = static_cast<COLORREF>(m.WParam);
  return 0;
}

LRESULT TTMGetTipBkColor(TTip& t, const TWindowMessage&) {
  // An unset colour reports the system info colour that drawing uses.
  return t.Back == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : t.Back;
}

LRESULT TTMGetTipTextColor(TTip& t, const TWindowMessage&) {
  return t.Fore == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : t.Fore;
}

// Unlisted messages go to DefWindowProcW.
constexpr auto kTipMessages = ui::WindowMessageTable<TTip>({
    {WM_NCCREATE, WMNcCreate},
    {WM_CREATE, WMCreate},
    {WM_DESTROY, WMDestroy},
    {WM_MOUSEACTIVATE, ui::Answer<TTip, MA_NOACTIVATE>},
    {WM_LBUTTONDOWN, WMButtonDown},
    {WM_RBUTTONDOWN, WMButtonDown},
    {WM_TIMER, WMTimer},
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, ui::Answer<TTip, 1>},
    {TTM_ACTIVATE, TTMActivate},
    {TTM_ADDTOOLW, TTMAddTool},
    {TTM_DELTOOLW, TTMDelTool},
    {TTM_NEWTOOLRECTW, TTMNewToolRect},
    {TTM_UPDATETIPTEXTW, TTMUpdateTipText},
    {TTM_GETTOOLCOUNT, TTMGetToolCount},
    {TTM_SETTITLEW, TTMSetTitle},
    {TTM_SETDELAYTIME, TTMSetDelayTime},
    {TTM_GETDELAYTIME, TTMGetDelayTime},
    {TTM_POP, TTMPop},
    {TTM_POPUP, TTMPopup},
    {TTM_UPDATE, TTMUpdate},
    {TTM_SETMAXTIPWIDTH, TTMSetMaxTipWidth},
    {TTM_GETMAXTIPWIDTH, TTMGetMaxTipWidth},
    {TTM_SETTIPBKCOLOR, TTMSetTipBkColor},
    {TTM_SETTIPTEXTCOLOR, TTMSetTipTextColor},
    {TTM_GETTIPBKCOLOR, TTMGetTipBkColor},
    {TTM_GETTIPTEXTCOLOR, TTMGetTipTextColor},
    {TTM_TRACKACTIVATE, TTMTrackActivate},
    {TTM_TRACKPOSITION, TTMTrackPosition},
    {TTM_RELAYEVENT, TTMRelayEvent},
});

// The record lives from the window's first message to WM_NCDESTROY.
LRESULT TipProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The record is dropped on the window's last message, and the default procedure still runs.
  if (msg == WM_NCDESTROY) {
    Tips().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TTip* t = TipOf(wnd);
  // The record is made lazily on the first message, WM_NCCREATE included. The IsWindow check keeps
  // stray handles out of the map.
  if (!t) {
    if (!IsWindow(wnd)) return 0;
    t = &Tips()[wnd];
  }
  return kTipMessages.Dispatch(*t, TWindowMessage(wnd, msg, wParam, lParam));
}

}  // namespace

void InitCommonControls() {
  // CS_GLOBALCLASS makes the class usable from any module of the process; CS_SAVEBITS lets the
  // system restore what the tip covered.
  ui::RegisterClassOnce({.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS,
                         .lpfnWndProc = TipProc,
                         .hCursor = LoadCursorW(0, IDC_ARROW),
                         .lpszClassName = TOOLTIPS_CLASS});
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* Init) {
  // A null argument fails. The tip class is always registered, the date classes only with
  // ICC_DATE_CLASSES, and other flags are ignored.
  if (!Init) return FALSE;
  InitCommonControls();
  if (Init->dwICC & ICC_DATE_CLASSES) {
    ui::RegisterMonthCalClass();
    ui::RegisterDateTimePickClass();
  }
  return TRUE;
}
