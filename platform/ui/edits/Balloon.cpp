// Balloon tips of edits (EM_SHOWBALLOONTIP): a small top-level window that
// is never activated, shows an optional title, an icon mark and the text,
// and goes away when clicked, after ten seconds, or when its edit hides it
// (typing, losing the focus, being hidden or destroyed).
#include <algorithm>
#include <map>

#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {
namespace {

// The close timer's id. The first WM_TIMER destroys the balloon, so the timer ends the balloon
// kCloseAfterMs after it is shown unless a click or HideBalloonTip ends it sooner.
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseAfterMs = 10000;
// kPad is the margin on every side, kIcon the side of the square icon mark, and kMaxTextWidth the
// width at which the text wraps and against which the title is measured.
constexpr Integer kPad = 8, kIcon = 16, kMaxTextWidth = 300;

// Only the title and icon are kept here; the text is the window's own text, read back with
// GetWindowTextOf when painting.
struct TBalloon {
  String Title;
  int Icon = 0;
};

// Entries are added by ShowBalloonTip after the window exists and erased at WM_NCDESTROY.
// HideBalloonTip and the two getters treat a handle with no entry as no balloon.
std::map<HWND, TBalloon>& Balloons() {
  static std::map<HWND, TBalloon> m;
  return m;
}

// The bold title font is made once, on the first call, from the default control font's LOGFONT,
// and is then kept and reused.
HFONT TitleFont() {
  static HFONT f = [] {
    LOGFONTW lf{};
    GetObjectW(DefaultControlFont(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&lf);
  }();
  return f;
}

// Any icon value other than the three TTI_ values gives 0, which is black.
COLORREF IconColor(int icon) {
  switch (icon) {
    case TTI_INFO: return RGB(0, 102, 204);
    case TTI_WARNING: return RGB(230, 180, 0);
    case TTI_ERROR: return RGB(200, 0, 0);
    default: return 0;
  }
}

// The text's rectangle and the title's height for a balloon.
void Measure(const String& title, const String& text, int icon, TSize& textSize, Integer& titleHeight,
             TSize& total) {
  // Measures on the screen's DC with the default control font. DT_CALCRECT with DT_WORDBREAK keeps
  // r's width limit and grows its height to fit the wrapped text.
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, DefaultControlFont());
  RECT r{0, 0, kMaxTextWidth, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  textSize = {r.Width(), r.Height()};
  titleHeight = 0;
  Integer titleWidth = 0;
  // A title row exists when there is a title or an icon. Its width adds the icon plus a 4-pixel
  // gap, and its height is the taller of the two plus 4. Example: a 13-pixel-high title with an
  // icon gives max(13, 16) + 4 = 20.
  if (!title.empty() || icon) {
    SelectObject(dc, TitleFont());
    RECT t{0, 0, kMaxTextWidth, 0};
    if (!title.empty())
      DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &t, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    titleWidth = t.Width() + (icon ? kIcon + 4 : 0);
    titleHeight = std::max<Integer>(t.Height(), icon ? kIcon : 0) + 4;
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // Example: text 200x26, title row 120 wide and 20 high give a window of max(200, 120) + 16 = 216
  // by 26 + 20 + 16 = 62.
  total = {std::max(textSize.cx, titleWidth) + 2 * kPad, textSize.cy + titleHeight + 2 * kPad};
}

void PaintBalloon(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  if (!dc) return;
  const TBalloon& b = Balloons()[wnd];
  String text = GetWindowTextOf(wnd);
  RECT client{};
  GetClientRect(wnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  TSize textSize;
  Integer titleHeight = 0;
  TSize total;
  // Measures again at paint time, so the layout matches the size ShowBalloonTip gave the window
  // from the same inputs.
  Measure(b.Title, text, b.Icon, textSize, titleHeight, total);
  Integer x = kPad, y = kPad;
  if (b.Icon) {
    HBRUSH br = CreateSolidBrush(IconColor(b.Icon));
    RECT ir{x, y, x + kIcon, y + kIcon};
    FillRect(dc, &ir, br);
    DeleteObject(br);
  }
  if (!b.Title.empty()) {
    HGDIOBJ old = SelectObject(dc, TitleFont());
    RECT tr{x + (b.Icon ? kIcon + 4 : 0), y, client.Right - kPad, y + titleHeight};
    DrawTextW(dc, b.Title.c_str(), static_cast<int>(b.Title.size()), &tr, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  HGDIOBJ old = SelectObject(dc, DefaultControlFont());
  RECT r{x, y + titleHeight, x + textSize.cx, y + titleHeight + textSize.cy};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(wnd, &ps);
}

LRESULT BalloonProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintBalloon(wnd);
      return 0;
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // Clicking does not activate the balloon, so the edit keeps the focus, but the click still
      // arrives as WM_LBUTTONDOWN and closes the balloon.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_TIMER:
      DestroyWindow(wnd);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY comes on every way of destruction (click, timer, HideBalloonTip, the owner
      // going away), so the entry is dropped in all of them.
      Balloons().erase(wnd);
      return DefWindowProcW(wnd, msg, wParam, lParam);
    default:
      return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

void RegisterBalloonClass() {
  RegisterClassOnce({.style = CS_DROPSHADOW | CS_SAVEBITS,
                     .lpfnWndProc = BalloonProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = EDIT_BALLOON_CLASS});
}

}  // namespace

HWND ShowBalloonTip(HWND owner, TPoint screenTip, const String& title, const String& text, int icon) {
  RegisterBalloonClass();
  TSize textSize;
  Integer titleHeight = 0;
  TSize total;
  Measure(title, text, icon, textSize, titleHeight, total);
  MONITORINFO mi;
  GetMonitorInfoW(MonitorFromPoint(screenTip, MONITOR_DEFAULTTONEAREST), &mi);
  // The left edge sits kPad + 8 left of the tip, clamped into the work area. The max keeps the
  // upper bound at least the lower one when the balloon is wider than the work area. Example: tip
  // x = 10 on a work area starting at 0 gives max(0, 10 - 16) = 0.
  Integer x = std::clamp<Integer>(screenTip.X - kPad - 8, mi.rcWork.Left,
                                  std::max(mi.rcWork.Left, mi.rcWork.Right - total.cx));
  Integer y = screenTip.Y;
  // The balloon hangs below the point. If it would run past the work area's bottom, it sits above
  // the point instead, but never above the work area's top.
  if (y + total.cy > mi.rcWork.Bottom) y = std::max<Integer>(mi.rcWork.Top, screenTip.Y - total.cy);
  HWND b = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, EDIT_BALLOON_CLASS, text.c_str(),
                           WS_POPUP, x, y, total.cx, total.cy, owner, 0, 0, nullptr);
  if (!b) return 0;
  // The entry is stored before the window is shown on the next line, so the first paint already
  // has the title and icon.
  Balloons()[b] = TBalloon{title, icon};
  // SWP_NOACTIVATE together with WS_EX_NOACTIVATE keeps the focus in the edit that asked for the
  // balloon.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetTimer(b, kCloseTimer, kCloseAfterMs, nullptr);
  return b;
}

void HideBalloonTip(HWND balloon) {
  // Only handles still in the map are destroyed, so a handle whose balloon has already closed is
  // ignored.
  if (balloon && Balloons().count(balloon)) DestroyWindow(balloon);
}

// A handle with no entry gives an empty title, and for EditBalloonIcon, icon 0.
String EditBalloonTitle(HWND balloon) {
  auto it = Balloons().find(balloon);
  return it == Balloons().end() ? String() : it->second.Title;
}

int EditBalloonIcon(HWND balloon) {
  auto it = Balloons().find(balloon);
  return it == Balloons().end() ? 0 : it->second.Icon;
}

}  // namespace ui
