// System information and small services: metrics and parameters,
// monitors, beeps, cursors, the caret and the default message box.
#include <algorithm>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/common/ControlText.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

// CurrentCursor holds the handle last passed to SetCursor. SetCursor compares the new handle with
// it, so the back end hears only of real changes. GetCursor returns it unchanged.
HCURSOR CurrentCursor = 32512;

namespace {

// Process-wide state behind the system calls below, reached only through S(). The defaults (three
// wheel lines, caret hidden once, 530 ms blink) are what the getters report until a setter changes
// them.
struct TSystemState {
  UINT WheelLines = 3;
  // The ShowCursor display counter: it starts at 0, each call moves it by exactly one, and it has
  // no bound either way.
  int CursorShow = 0;
  bool Swapped = false;
  // Caret.
  HWND CaretWnd = 0;
  TPoint CaretPos{};
  TSize CaretSize{};
  // Caret hide count: CreateCaret sets it to 1, HideCaret adds one, and ShowCaret takes one off
  // but never goes below zero. So it reaches zero only after one more ShowCaret than HideCaret.
  int CaretHide = 1;
  UINT CaretBlink = 530;
  // Replacement procedure installed by SetMessageBoxProc; while it is null, MessageBoxW falls back
  // to LayerMessageBox.
  TMessageBoxProc MessageBoxProc = nullptr;
  // Set once LayerMessageBox has registered its window class, so later boxes skip RegisterClassW,
  // which refuses a name that is already registered.
  bool MessageBoxClassMade = false;
};
// A function-local static is built on first use, so code that runs before other statics are
// initialised still finds the defaults.
TSystemState& S() {
  static TSystemState s;
  return s;
}

struct TStdCursor {
  int Id;
  const char* Name;
};
// Resource ids paired with their names, used by CursorName to name a cursor from the "USER32"
// module instead of giving a "#id" form.
const TStdCursor kCursors[] = {{32512, "IDC_ARROW"},   {32513, "IDC_IBEAM"},     {32514, "IDC_WAIT"},
                               {32515, "IDC_CROSS"},   {32516, "IDC_UPARROW"},   {32640, "IDC_SIZE"},
                               {32641, "IDC_ICON"},    {32642, "IDC_SIZENWSE"},  {32643, "IDC_SIZENESW"},
                               {32644, "IDC_SIZEWE"},  {32645, "IDC_SIZENS"},    {32646, "IDC_SIZEALL"},
                               {32648, "IDC_NO"},      {32649, "IDC_HAND"},      {32650, "IDC_APPSTARTING"},
                               {32651, "IDC_HELP"}};

// Tells the back end where the caret lies on screen, for input-method placement. The caret's
// client position is added to the window's client origin, and the size is widened to at least one
// pixel each way. For example, origin (100,50), caret (10,4) and size 0x16 give (110,54)-(111,70).
// Nothing is done without a live caret window or a back end, and the hide count is not consulted.
void UpdateImeCaret() {
  TSystemState& s = S();
  TWindow* w = GetAlive(s.CaretWnd);
  if (!w || !BackendCreated()) return;
  TPoint c = ClientScreenPos(w);
  Backend().SetImeCaret(RootOf(s.CaretWnd), {c.X + s.CaretPos.X, c.Y + s.CaretPos.Y, c.X + s.CaretPos.X + std::max(1, s.CaretSize.cx),
                                              c.Y + s.CaretPos.Y + std::max(1, s.CaretSize.cy)});
}

}  // namespace

// The id is narrowed to 16 bits and passed through MAKEINTRESOURCE with no module handle.
HCURSOR StandardCursor(int idc) { return LoadCursorW(0, MAKEINTRESOURCE(static_cast<Word>(idc))); }

// Answers GetSystemMetrics. Screen and work-area sizes come from the back end when one exists, and
// otherwise from fixed sizes (1920x1080 screen, 1040-high work area). All other metrics are fixed
// values, and an index not listed gives 0.
int Metric(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
      return BackendCreated() ? Backend().ScreenRect().Width() : 1920;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return BackendCreated() ? Backend().ScreenRect().Height() : 1080;
    case SM_CXFULLSCREEN:
      return BackendCreated() ? Backend().WorkArea().Width() : 1920;
    case SM_CYFULLSCREEN:
      // The full-screen height is the work-area height less one caption of 22: with no back end,
      // 1040 - 22 = 1018.
      return (BackendCreated() ? Backend().WorkArea().Height() : 1040) - 22;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 22;
    case SM_CYSMCAPTION:
      return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
    case SM_CYMENUSIZE:
    case SM_CXMENUSIZE:
      return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
      return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED:
      // A maximised window is 12 pixels larger than the screen, e.g. 1932 for a 1920-wide screen.
      // The recursion ends at the screen cases above.
      return Metric(SM_CXSCREEN) + 12;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
      return Metric(SM_CYSCREEN) + 12;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    // One monitor is reported, matching the single monitor handle returned by MonitorFromPoint and
    // its siblings.
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_DBCSENABLED:
    case SM_IMMENABLED:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_SWAPBUTTON:
      // Reflects the last SwapMouseButton call.
      return S().Swapped ? 1 : 0;
  }
  return 0;
}

}  // namespace ui

using namespace ui;

int GetSystemMetrics(int index) { return Metric(index); }

// Every query fails with FALSE when pvParam is null, and an action not listed also returns FALSE.
// The only setter is SPI_SETWHEELSCROLLLINES, which takes its value from param and changes what
// SPI_GETWHEELSCROLLLINES reports. The last argument is ignored.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID pvParam, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pvParam) return FALSE;
      *static_cast<RECT*>(pvParam) = Backend().WorkArea();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(pvParam);
      // A cbSize smaller than the full structure is refused before anything is written.
      if (!m || m->cbSize < sizeof(NONCLIENTMETRICSW)) return FALSE;
      LOGFONTW lf{};
      // Every font in the structure becomes a copy of the GUI font's LOGFONT, which starts
      // zero-filled.
      GetObjectW(ui::GuiFont(), sizeof(lf), &lf);
      m->iBorderWidth = GetSystemMetrics(SM_CXFRAME);
      m->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      m->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      // Caption and menu button sizes are reported square: the width is set equal to the height.
      m->iCaptionWidth = m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
      m->iSmCaptionWidth = m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
      m->iMenuWidth = m->iMenuHeight = GetSystemMetrics(SM_CYMENU);
      m->lfCaptionFont = m->lfSmCaptionFont = m->lfMenuFont = m->lfStatusFont = m->lfMessageFont = lf;
      m->iPaddedBorderWidth = 0;
      return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = S().WheelLines;
      return TRUE;
    case SPI_SETWHEELSCROLLLINES:
      S().WheelLines = param;
      return TRUE;
    case SPI_GETWHEELSCROLLCHARS:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = 3;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!pvParam) return FALSE;
      *static_cast<int*>(pvParam) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!pvParam) return FALSE;
      *static_cast<DWORD*>(pvParam) = 31;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
    case SPI_GETMENUSHOWDELAY:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = 400;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = 4;
      return TRUE;
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = 1;
      return TRUE;
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETHOTTRACKING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETSHOWIMEUI:
      if (!pvParam) return FALSE;
      *static_cast<BOOL*>(pvParam) = TRUE;
      return TRUE;
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETHIGHCONTRAST:
      if (!pvParam) return FALSE;
      // High contrast shares the null check above but then returns FALSE without writing a value.
      if (action == SPI_GETHIGHCONTRAST) return FALSE;
      *static_cast<BOOL*>(pvParam) = FALSE;
      return TRUE;
  }
  return FALSE;
}

// A single monitor, handle 1, covers the back end's screen rectangle. A point on it gives 1. A
// point off it also gives 1, except with MONITOR_DEFAULTTONULL, which gives 0.
HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  TRect s = Backend().ScreenRect();
  if (PtInRect(&s, point) || flags != MONITOR_DEFAULTTONULL) return 1;
  return 0;
}

HMONITOR MonitorFromWindow(HWND wnd, DWORD flags) {
  RECT r;
  // A handle that GetWindowRect refuses is treated like an off-screen rectangle: 0 only for
  // MONITOR_DEFAULTTONULL, 1 otherwise.
  if (!GetWindowRect(wnd, &r)) return flags == MONITOR_DEFAULTTONULL ? 0 : 1;
  return MonitorFromRect(&r, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return 0;
  TRect s = Backend().ScreenRect();
  RECT i;
  // Same rule as MonitorFromPoint: any overlap between the rectangle and the screen counts.
  if (IntersectRect(&i, rect, &s) || flags != MONITOR_DEFAULTTONULL) return 1;
  return 0;
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  // Only handle 1 exists, so any other handle fails. The monitor is always flagged primary, with
  // both rectangles taken from the back end.
  if (monitor != 1 || !info) return FALSE;
  info->rcMonitor = Backend().ScreenRect();
  info->rcWork = Backend().WorkArea();
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

BOOL MessageBeep(UINT type) {
  Backend().Beep(type);
  return TRUE;
}

BOOL Beep(DWORD, DWORD) {
  // Frequency and duration are discarded; every Beep reaches the back end as the same fixed beep
  // type.
  Backend().Beep(0xFFFFFFFF);
  return TRUE;
}

// ---- Cursors ---------------------------------------------------------------------

BOOL GetCursorPos(POINT* point) {
  // Returns the position kept in CursorPos, which SetCursorPos updates; the back end is not asked.
  if (!point) return FALSE;
  *point = CursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  CursorPos = {x, y};
  // The position is stored even without a back end, so GetCursorPos still reports it.
  if (BackendCreated()) Backend().SetCursorPos(CursorPos);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = CurrentCursor;
  CurrentCursor = cursor;
  // Setting the same cursor again sends nothing to the back end but still returns it.
  if (old != cursor && BackendCreated()) Backend().SetCursor(cursor);
  return old;
}

HCURSOR GetCursor() { return CurrentCursor; }

// LoadCursorW and DestroyCursor belong to the graphics layer (Icons.h).

int ShowCursor(BOOL show) { return show ? ++S().CursorShow : --S().CursorShow; }

// Any nonzero argument counts as swapped. The previous setting is returned, and
// Metric(SM_SWAPBUTTON) reports the new one.
BOOL SwapMouseButton(BOOL swap) {
  BOOL old = S().Swapped;
  S().Swapped = swap != 0;
  return old;
}

// Cursor resources live in the named-resource registry: a .cur image under
// RT_GROUP_CURSOR (an empty image registers nothing).
void RegisterCursorResource(const String& name, const TBytes& curImage) {
  if (!curImage.Empty()) RegisterResource(TResourceName(RT_GROUP_CURSOR), TResourceName(name), curImage);
}

// Names a cursor handle, trying in order: the kCursors name for a "USER32" cursor whose id is
// listed, then its resource name, then "#" plus the numeric id (e.g. "#105"), and finally an empty
// string. The bitmaps returned by GetIconInfoExW are deleted first, since only the names are used.
String CursorName(HCURSOR cursor) {
  ICONINFOEXW info;
  if (!GetIconInfoExW(cursor, &info)) return String();
  // The mask bitmap is always deleted; the colour bitmap only when one was returned.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (String(info.szModName) == u"USER32")
    for (auto& c : kCursors)
      if (c.Id == info.wResID) return Utf8ToString(c.Name);
  if (info.szResName[0]) return String(info.szResName);
  return info.wResID ? u"#" + IntToStr(info.wResID) : String();
}

// ---- Caret ---------------------------------------------------------------------------

BOOL CreateCaret(HWND wnd, HBITMAP, int width, int height) {
  // Fails for a handle that is not a live window. The bitmap argument is ignored, a zero width
  // becomes 1, and the position resets to the client origin. The caret starts hidden once, so a
  // ShowCaret is needed. Input-method handling is switched on for the window's root.
  if (!GetAlive(wnd)) return FALSE;
  TSystemState& s = S();
  s.CaretWnd = wnd;
  s.CaretSize = {width ? width : 1, height};
  s.CaretPos = {};
  s.CaretHide = 1;
  if (BackendCreated()) Backend().SetImeEnabled(RootOf(wnd), true);
  return TRUE;
}

// Only the owner is forgotten; position, size and hide count stay until the next CreateCaret.
// Every caret call below fails meanwhile.
BOOL DestroyCaret() {
  S().CaretWnd = 0;
  return TRUE;
}

BOOL ShowCaret(HWND wnd) {
  TSystemState& s = S();
  // A null window matches whichever window holds the caret; any other window is refused.
  if (!s.CaretWnd || (wnd && wnd != s.CaretWnd)) return FALSE;
  // The count stops at zero, so surplus ShowCaret calls do not offset later HideCaret calls.
  if (s.CaretHide > 0) --s.CaretHide;
  UpdateImeCaret();
  return TRUE;
}

BOOL HideCaret(HWND wnd) {
  TSystemState& s = S();
  if (!s.CaretWnd || (wnd && wnd != s.CaretWnd)) return FALSE;
  ++s.CaretHide;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  TSystemState& s = S();
  if (!s.CaretWnd) return FALSE;
  // Client coordinates of the caret window. The input-method rectangle moves even while the caret
  // is hidden.
  s.CaretPos = {x, y};
  UpdateImeCaret();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !S().CaretWnd) return FALSE;
  *point = S().CaretPos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return S().CaretBlink; }
BOOL SetCaretBlinkTime(UINT ms) {
  // Any value is accepted, zero included; GetCaretBlinkTime returns it unchanged.
  S().CaretBlink = ms;
  return TRUE;
}

// ---- Message boxes ---------------------------------------------------------------------

namespace ui {

// Picks the button a box of this type returns by default. The type bits choose the button set,
// with unknown kinds falling back to the OK set. The default-button bits shifted down by 8 choose
// a position, clamped to the set's last entry. MB_YESNO with MB_DEFBUTTON2 gives IDNO; MB_OK with
// MB_DEFBUTTON3 clamps to IDOK.
int DefaultMessageBoxButton(UINT type) {
  static const std::vector<int> buttons[] = {
      {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
      {IDYES, IDNO}, {IDRETRY, IDCANCEL}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  UINT kind = type & MB_TYPEMASK;
  const std::vector<int>& b = kind < 7 ? buttons[kind] : buttons[0];
  std::size_t def = (type & MB_DEFMASK) >> 8;
  return b[std::min(def, b.size() - 1)];
}

namespace {
// Builds no dialog content. The answer comes from the back end's dialog script when it has one for
// this record, and otherwise from DefaultMessageBoxButton. A box window is shown only while
// already-queued messages are pumped. Afterwards windows, activation and focus are restored, and
// the record with its result is logged to the script.
int LayerMessageBox(HWND owner, const String& text, const String& caption, UINT type) {
  TDialogRecord rec(u"MessageBox", caption, text, type);
  Integer result = 0;
  String value;
  IDialogScript* script = Backend().Dialogs();
  // Scripted records whether the script supplied the answer; TakeAnswer may also fill value, which
  // is logged with the record.
  rec.Scripted = script && script->TakeAnswer(rec, result, value);
  if (!rec.Scripted) result = DefaultMessageBoxButton(type);
  // A small modal window takes the activation while the box is up, so the
  // window under it is deactivated and activated again afterwards.
  if (!S().MessageBoxClassMade) {
    WNDCLASSW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.hCursor = StandardCursor(32512);
    wc.lpszClassName = u"#32770";
    RegisterClassW(&wc);
    S().MessageBoxClassMade = true;
  }
  // The box is owned by the owner's top-level window, or by the active window when no owner is
  // given.
  HWND ownerRoot = owner ? RootOf(owner) : GetActiveWindow();
  HWND prevActive = GetActiveWindow();
  HWND prevFocus = GetFocus();
  TRect wa = Backend().WorkArea();
  // A fixed 320x140 box centred in the work area: a 0,0-1920,1040 work area puts it at (800,450).
  int w = 320, h = 140;
  HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME, u"#32770", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             wa.Left + (wa.Width() - w) / 2, wa.Top + (wa.Height() - h) / 2, w, h, ownerRoot, 0, 0, nullptr);
  std::vector<HWND> disabled;
  // The list is copied because EnableWindow sends messages whose handlers may add or remove
  // top-level windows. Only visible, enabled windows other than the box are disabled and
  // remembered, so exactly those are enabled again.
  for (HWND t : std::vector<HWND>(TopLevels())) {
    if (t == box) continue;
    TWindow* tw = GetAlive(t);
    if (tw && tw->Visible() && tw->Enabled()) {
      EnableWindow(t, FALSE);
      disabled.push_back(t);
    }
  }
  if (box) {
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    ShowWindow(box, SW_SHOW);
    TModalScope scope(box);
    MSG msg;
    // Only messages already queued are dispatched; the loop ends once the queue is empty, so no
    // user input is awaited. WM_QUIT is posted again so the caller's own loop still sees it.
    while (PeekMessageW(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Windows are enabled again before the box is destroyed, and activation is restored only after
  // that.
  for (HWND t : disabled) EnableWindow(t, TRUE);
  if (box) DestroyWindow(box);
  if (prevActive && GetAlive(prevActive) && GetActiveWindow() != prevActive) SetActiveWindow(prevActive);
  // Focus is restored only if it was inside the previously active window and has since moved.
  if (prevFocus && GetAlive(prevFocus) && GetFocus() != prevFocus && IsDescendant(prevActive, prevFocus)) SetFocus(prevFocus);
  rec.Result = result;
  rec.Value = value;
  if (script) script->Log(rec);
  return result;
}
}  // namespace

// Returns the procedure in force before the call, which is LayerMessageBox when none was set, so
// the caller can chain to it or put it back. Passing null restores the default.
TMessageBoxProc SetMessageBoxProc(TMessageBoxProc proc) {
  TMessageBoxProc old = S().MessageBoxProc ? S().MessageBoxProc : &LayerMessageBox;
  S().MessageBoxProc = proc;
  return old;
}

}  // namespace ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  TMessageBoxProc p = S().MessageBoxProc ? S().MessageBoxProc : &LayerMessageBox;
  // A null text becomes empty, and a null caption becomes "Error".
  return p(owner, text ? String(text) : String(), caption ? String(caption) : String(u"Error"), type);
}
