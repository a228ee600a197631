// The menu bar of a top-level window: layout in the non-client area,
// painting, hit testing, and the loop that tracks it by mouse or keyboard
// (the submenus of its items open through the popup menu loop).
#include <map>

#include "platform/core/SysUtils.h"
#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/menus/MenuCore.h"
#include "platform/ui/menus/MenuTable.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui::menus {

namespace {

// Added on both sides of the caption width, so a caption 40 pixels wide takes 52 pixels of bar.
constexpr Integer kBarPad = 6;  // space left and right of a bar item's caption

// Bar state of one window; Items runs parallel to the menu's items, and separators keep their
// empty rect, so hit testing, painting and navigation skip them.
struct TBar {
  HMENU Menu = 0;
  TRect Rect{};               // window coordinates
  std::vector<TRect> Items;   // window coordinates; empty: not shown
  int Hot = -1;               // the selected item while the bar is tracked
};

// One entry per window that has a bar. SetMenu adds entries and a null SetMenu removes them; BarOf
// also drops the entry of a window that no longer exists.
std::map<HWND, TBar>& Bars() {
  static std::map<HWND, TBar> bars;
  return bars;
}

// Every lookup goes through here, so a destroyed window reads as having no bar and its stale entry
// is erased on the spot. The returned pointer stays valid until that window's entry is erased.
TBar* BarOf(HWND wnd) {
  auto it = Bars().find(wnd);
  if (it == Bars().end()) return nullptr;
  if (!IsWindow(wnd)) {
    Bars().erase(it);
    return nullptr;
  }
  return &it->second;
}

// Keeps the caption before the first tab: "&Open\tCtrl+O" gives "&Open", and text without a tab is
// returned whole.
String LabelOf(const String& text) {
  auto tab = text.find(u'\t');
  return tab == String::npos ? text : text.substr(0, tab);
}

bool Separator(const TItemRec& r) { return (r.Type & MFT_SEPARATOR) != 0; }
bool Disabled(const TItemRec& r) { return (r.State & (MF_GRAYED | MF_DISABLED)) != 0; }

// The test for "shown item" used by all bar navigation: the index must be in range of both the
// menu's items and the laid-out rects, and its rect must not be empty. Separators and any item
// before the first layout therefore give null.
const TItemRec* ItemOf(HWND wnd, int index) {
  TBar* b = BarOf(wnd);
  TMenuRec* m = b ? FindMenu(b->Menu) : nullptr;
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->Items.size() ||
      static_cast<std::size_t>(index) >= b->Items.size() || IsRectEmpty(&b->Items[static_cast<std::size_t>(index)]))
    return nullptr;
  return &m->Items[static_cast<std::size_t>(index)];
}

void RedrawBar(HWND wnd) { RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

// Redraws only when the selection really changes, because RunBarMode calls this once per message.
void SetHot(HWND wnd, int index) {
  TBar* b = BarOf(wnd);
  if (!b || b->Hot == index) return;
  b->Hot = index;
  RedrawBar(wnd);
}

// The next shown item from index in that direction (wrapping), -1 when none.
int NextItem(HWND wnd, int index, int step) {
  // At most n steps, so a bar with no shown item ends at -1, and a count of 0 skips the loop and
  // its modulo. The double modulo keeps stepping left in range: from 0 with n = 5, ((0 - 1) % 5 +
  // 5) % 5 = 4. Starting from -1 with step 1 gives 0, which MenuBarKey uses to find the first
  // shown item.
  int n = MenuBarItemCount(wnd);
  for (int k = 0; k < n; ++k) {
    index = ((index + step) % n + n) % n;
    if (ItemOf(wnd, index)) return index;
  }
  return -1;
}

// Uppercases one character through AnsiUpperCase and keeps the character itself if the result
// comes back empty, so hotkeys match regardless of case.
Char UpperChar(Char c) {
  String s = AnsiUpperCase(String(1, c));
  return s.empty() ? c : s[0];
}

// The first shown item whose hotkey matches wins; unlike the popup loop, several items sharing a
// hotkey are not cycled.
int HotkeyItem(HWND wnd, Char ch) {
  Char want = UpperChar(ch);
  for (int i = 0, n = MenuBarItemCount(wnd); i < n; ++i) {
    const TItemRec* it = ItemOf(wnd, i);
    if (!it) continue;
    String hk = GetHotkey(LabelOf(it->Text));
    if (!hk.empty() && UpperChar(hk[0]) == want) return i;
  }
  return -1;
}

// Openable means a shown, enabled item with a submenu; Choosable below means a shown, enabled
// leaf. An item is never both.
bool Openable(HWND wnd, int index) {
  const TItemRec* it = ItemOf(wnd, index);
  return it && it->Sub && !Disabled(*it);
}
bool Choosable(HWND wnd, int index) {
  const TItemRec* it = ItemOf(wnd, index);
  return it && !it->Sub && !Disabled(*it);
}

// What the bar loop (no submenu open) ended with.
struct TBarAction {
  // Leave ends tracking, Open asks TrackBar to open the selected item's submenu, and Choose asks
  // it to post the item's id. SelectFirst marks an open made from the keyboard, whose submenu then
  // starts with its first item selected.
  enum { Leave, Open, Choose } Kind = Leave;
  bool SelectFirst = false;
};

bool IsMouse(UINT m) {
  // Client and non-client mouse messages both count, since the bar lies in the non-client area.
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN || m == WM_NCLBUTTONDBLCLK;
}

// The bar selected with no submenu open: arrows move along it, Down/Enter
// or the item's hotkey opens, Esc/Alt/F10 or a click elsewhere leaves.
// Open: a submenu was open before, so moving onto an item opens it.
// Pressed: the button went down on a bar item and is still down.
TBarAction RunBarMode(HWND wnd, int& sel, bool open, bool pressed) {
  // With the capture, every mouse message reaches this loop carrying a screen point in msg.pt;
  // TrackBar's cleanup releases it.
  SetCapture(wnd);
  while (true) {
    // Shows the selection left by the previous message before waiting for the next one.
    SetHot(wnd, sel);
    MSG msg;
    // On WM_QUIT the quit is posted again so the application's own loop still sees it, and the bar
    // is left.
    if (!GetMessageW(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return {};
    }
    // Handling a message may have removed the bar or destroyed the window.
    if (!BarOf(wnd)) return {};
    if (IsMouse(msg.message)) {
      if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) continue;
      int bi = MenuBarItemAt(wnd, msg.pt);
      // Hovering another item moves the selection. If a submenu was open before, hovering an item
      // that has one returns Open, so the open submenu follows the mouse.
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (bi >= 0 && bi != sel) {
          sel = bi;
          if (open && Openable(wnd, sel)) return {TBarAction::Open, false};
        }
      } else if (IsDown(msg.message)) {
        if (bi < 0) return {};  // a click elsewhere leaves and goes no further
        // A press on an item with a submenu opens it at once. On a leaf it only records the press,
        // so the release can choose it.
        sel = bi;
        if (Openable(wnd, sel)) return {TBarAction::Open, false};
        pressed = true;
      } else if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
        // A release chooses only when it lands on the pressed item and that item is a leaf;
        // released anywhere else it leaves. A release with no press before it is ignored.
        if (pressed && bi == sel && Choosable(wnd, sel)) return {TBarAction::Choose, false};
        if (pressed) return {};
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      switch (msg.wParam) {
        case VK_LEFT:
        case VK_RIGHT: {
          int n = NextItem(wnd, sel, msg.wParam == VK_LEFT ? -1 : 1);
          // With no other shown item the selection stays where it is.
          if (n >= 0) sel = n;
          break;
        }
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN:
          // Down, Up and Enter open a submenu with its first item selected. Enter also chooses a
          // leaf, while Up and Down on a leaf do nothing.
          if (Openable(wnd, sel)) return {TBarAction::Open, true};
          if (msg.wParam == VK_RETURN && Choosable(wnd, sel)) return {TBarAction::Choose, false};
          break;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10:
          return {};
        default:
          // Translated so letters come back as WM_CHAR or WM_SYSCHAR and reach the hotkey branch
          // below.
          TranslateMessage(&msg);
          break;
      }
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      int i = HotkeyItem(wnd, static_cast<Char>(msg.wParam));
      // No item has that hotkey: beep and stay. A matching disabled item is selected but neither
      // opened nor chosen.
      if (i < 0) {
        MessageBeep(0);
        continue;
      }
      sel = i;
      if (Openable(wnd, sel)) return {TBarAction::Open, true};
      if (Choosable(wnd, sel)) return {TBarAction::Choose, false};
      continue;
    }
    // Key-up and other keyboard messages are swallowed so they never reach the application's
    // windows while the bar is tracked.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    DispatchMessageW(&msg);
    // A dispatched message that moved the capture elsewhere ends bar mode.
    if (GetCapture() != wnd) return {};  // something else took the mouse
  }
}

// Mouse: open the clicked item with the button held down. KeySelect: select without opening.
// KeyOpen: open with the submenu's first item selected.
enum class TStart { Mouse, KeySelect, KeyOpen };

void TrackBar(HWND wnd, int sel, TStart how) {
  TBar* b = BarOf(wnd);
  // No tracking is started inside a running popup loop or another bar loop.
  if (!b || MenuLoopActive()) return;
  // Worked out once, before tracking; the chosen command is posted to this window.
  HWND notify = MenuNotifyWindow(b->Menu, wnd);
  // While set, RunTracker does not call MenuLoopEnded for each submenu, so the call is made just
  // once, by TEnd below.
  BarTracking() = true;
  UINT chosen = 0;
  // Its destructor runs on every way out of TrackBar, including an exception rethrown by
  // RunTracker: it clears the flag, releases the capture, removes the highlight and calls
  // MenuLoopEnded.
  struct TEnd {
    HWND Wnd;
    ~TEnd() {
      BarTracking() = false;
      if (GetCapture() == Wnd) ReleaseCapture();
      SetHot(Wnd, -1);
      MenuLoopEnded();
    }
  } end{wnd};
  bool open = how != TStart::KeySelect;
  bool selectFirst = how == TStart::KeyOpen;
  bool pressed = how == TStart::Mouse;
  // Alternates between a submenu (TrackBarPopup) and bar mode until something is chosen or left,
  // stopping if the bar disappears or sel is no longer a shown item.
  while (BarOf(wnd) && ItemOf(wnd, sel)) {
    SetHot(wnd, sel);
    if (open && Openable(wnd, sel)) {
      RECT ir;
      // The item's rect is in screen coordinates, so the submenu opens at the item's bottom-left
      // corner.
      GetMenuBarItemRect(wnd, sel, &ir);
      TBarLink link;
      link.Wnd = wnd;
      link.Sel = sel;
      UINT id = TrackBarPopup(ItemOf(wnd, sel)->Sub, {ir.Left, ir.Bottom}, notify, selectFirst, link);
      if (id) {
        chosen = id;
        break;
      }
      // Another bar item was picked inside the submenu. Arrows set SwitchByKey, so its submenu
      // starts with the first item selected, as a keyboard open does.
      if (link.SwitchTo >= 0) {
        sel = link.SwitchTo;
        selectFirst = link.SwitchByKey;
        pressed = false;
        continue;
      }
      // Esc at the submenu's top level closes only the submenu; the item stays selected in bar
      // mode.
      if (link.ToBar) {
        open = false;
        pressed = false;
        continue;
      }
      // Any other end of the submenu, such as a click outside, Alt or EndMenu, ends tracking.
      break;
    }
    TBarAction a = RunBarMode(wnd, sel, open, pressed);
    // The held button only matters to the first bar mode after a click.
    pressed = false;
    if (a.Kind == TBarAction::Choose) {
      chosen = ItemOf(wnd, sel)->Id;
      break;
    }
    if (a.Kind != TBarAction::Open) break;
    open = true;
    selectFirst = a.SelectFirst;
  }
  // Only the low word of the id is sent, with a high word of 0. Nothing is posted if the notify
  // window was destroyed meanwhile.
  if (chosen && IsWindow(notify)) PostMessageW(notify, WM_COMMAND, MAKEWPARAM(static_cast<Word>(chosen), 0), 0);
}

// One flag shared by all windows: the first non-repeat Alt key-down sets it, and any other key,
// character or SC_KEYMENU clears it.
bool LoneAlt = false;  // Alt went down and nothing else since

}  // namespace

Integer LayoutMenuBar(HWND wnd, TPoint origin, Integer width) {
  TBar* b = BarOf(wnd);
  if (!b) return 0;
  TMenuRec* m = FindMenu(b->Menu);
  // Every row has the system menu height.
  Integer rowH = GetSystemMetrics(SM_CYMENU);
  // Resized to the menu's item count with empty rects, so separators, which the loop skips, stay
  // empty.
  b->Items.assign(m ? m->Items.size() : 0, TRect{});
  Integer x = 0, y = 0;
  if (m) {
    // Captions are measured with the same font PaintMenuBar draws them in.
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, GuiFont());
    for (std::size_t i = 0; i < m->Items.size(); ++i) {
      const TItemRec& it = m->Items[i];
      if (Separator(it)) continue;
      String label = LabelOf(it.Text);
      RECT r{0, 0, 0, 0};
      // An empty label measures 0, leaving an item just 2 * kBarPad wide.
      if (!label.empty()) DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
      Integer w = r.Right - r.Left + 2 * kBarPad;
      // A row that is full, or a break, starts the next row.
      if (x > 0 && (x + w > width || (it.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK)))) {
        x = 0;
        y += rowH;
      }
      b->Items[i] = {origin.X + x, origin.Y + y, origin.X + x + w, origin.Y + y + rowH};
      x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  // The bar spans the full width and all rows. If the menu record is not found it still reserves
  // one row, with no items.
  b->Rect = {origin.X, origin.Y, origin.X + width, origin.Y + y + rowH};
  return y + rowH;
}

void PaintMenuBar(HWND wnd, HDC dc) {
  TBar* b = BarOf(wnd);
  // Nothing is drawn before the first layout, since the bar rect is still empty then.
  if (!b || IsRectEmpty(&b->Rect)) return;
  FillRect(dc, &b->Rect, GetSysColorBrush(COLOR_MENU));
  TMenuRec* m = FindMenu(b->Menu);
  if (!m) return;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GuiFont());
  COLORREF oldColor = GetTextColor(dc);
  // Bounded by both vectors, because the menu may have gained items since the last layout.
  for (std::size_t i = 0; i < m->Items.size() && i < b->Items.size(); ++i) {
    RECT r = b->Items[i];
    if (IsRectEmpty(&r)) continue;
    // Items the bar has no room for are clipped away by the window.
    const TItemRec& it = m->Items[i];
    bool hot = static_cast<int>(i) == b->Hot;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    // A disabled item keeps its gray text even while highlighted.
    SetTextColor(dc, GetSysColor(Disabled(it) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    String label = LabelOf(it.Text);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  // Restores the DC state changed above.
  SetTextColor(dc, oldColor);
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
}

bool MenuBarContains(HWND wnd, TPoint p) {
  TBar* b = BarOf(wnd);
  return b && PtInRect(&b->Rect, p);
}

int MenuBarItemCount(HWND wnd) {
  TBar* b = BarOf(wnd);
  return b ? static_cast<int>(b->Items.size()) : 0;
}

int MenuBarItemAt(HWND wnd, TPoint screen) {
  TBar* b = BarOf(wnd);
  RECT wr;
  // The screen point becomes a window point: a window at (100, 50) turns screen (130, 70) into
  // (30, 20), which matches the window coordinates of the rects.
  if (!b || !GetWindowRect(wnd, &wr)) return -1;
  TPoint p{screen.X - wr.Left, screen.Y - wr.Top};
  if (!PtInRect(&b->Rect, p)) return -1;
  for (std::size_t i = 0; i < b->Items.size(); ++i)
    if (PtInRect(&b->Items[i], p) && ItemOf(wnd, static_cast<int>(i))) return static_cast<int>(i);
  return -1;
}

void MenuBarClick(HWND wnd, TPoint screen) {
  int i = MenuBarItemAt(wnd, screen);
  if (i >= 0) TrackBar(wnd, i, TStart::Mouse);
}

void MenuBarKey(HWND wnd, Char key) {
  // Any SC_KEYMENU cancels a pending lone Alt.
  LoneAlt = false;
  if (!BarOf(wnd) || key == u' ') return;
  // Key 0 (lone Alt or F10) selects the first shown item without opening it.
  if (key == 0) {
    int first = NextItem(wnd, -1, 1);
    if (first >= 0) TrackBar(wnd, first, TStart::KeySelect);
    return;
  }
  int i = HotkeyItem(wnd, key);
  if (i < 0) {
    MessageBeep(0);
    return;
  }
  // A leaf on the bar posts its command directly, without tracking the bar.
  if (Choosable(wnd, i)) {
    // A leaf on the bar runs at once.
    HWND notify = MenuNotifyWindow(BarOf(wnd)->Menu, wnd);
    PostMessageW(notify, WM_COMMAND, MAKEWPARAM(static_cast<Word>(ItemOf(wnd, i)->Id), 0), 0);
    return;
  }
  // An item with a submenu opens, with its first item selected.
  TrackBar(wnd, i, TStart::KeyOpen);
}

bool MenuBarSysKey(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The command goes to the top-level window, which is where the bar lives.
  HWND root = GetAncestor(wnd, GA_ROOT);
  if (!root) return false;
  // Bit 30 of lParam holds the previous key state, so it is set for auto-repeat.
  bool repeat = (lParam & (1 << 30)) != 0;
  switch (msg) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU) {
        // Alt only arms the lone-Alt flag and returns false, so default handling of the key goes
        // on.
        if (!repeat) LoneAlt = true;
        return false;
      }
      LoneAlt = false;
      // F10 with neither Shift nor Ctrl down (GetKeyState is negative while a key is held) sends
      // SC_KEYMENU with key 0, which MenuBarKey turns into selecting the first item.
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && !repeat) {
        SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if (wParam == VK_MENU && LoneAlt) {
        LoneAlt = false;
        SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSCHAR:
      LoneAlt = false;
      // With Alt held, the character goes along as SC_KEYMENU's lParam, where MenuBarKey looks it
      // up as a hotkey.
      if (!(lParam & AltMask)) return false;  // no Alt held
      SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return true;
    case WM_KEYDOWN:
      LoneAlt = false;
      return false;
    default:
      return false;
  }
}

}  // namespace ui::menus

using namespace ui::menus;

BOOL SetMenu(HWND wnd, HMENU menu) {
  ui::TWindow* w = ui::GetAlive(wnd);
  // Only top-level windows that are not children can get a bar.
  if (!w || w->Parent || (w->Style & WS_CHILD)) return FALSE;
  if (menu && !IsMenu(menu)) return FALSE;
  if (menu) {
    // Creates the entry or reuses it for a new menu, and clears any highlight left over from the
    // old one.
    TBar& b = Bars()[wnd];
    b.Menu = menu;
    b.Hot = -1;
  } else {
    Bars().erase(wnd);
  }
  // Makes the frame be recalculated, so the bar's height takes effect.
  SetWindowPos(wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

HMENU GetMenu(HWND wnd) {
  TBar* b = BarOf(wnd);
  // A menu handle that has since been destroyed gives 0.
  return b && IsMenu(b->Menu) ? b->Menu : 0;
}

BOOL DrawMenuBar(HWND wnd) {
  if (!BarOf(wnd)) return FALSE;
  // Changes the frame and redraws the bar, as SetMenu does, after the menu's items change.
  SetWindowPos(wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawBar(wnd);
  return TRUE;
}

BOOL GetMenuBarItemRect(HWND wnd, int item, RECT* rect) {
  TBar* b = BarOf(wnd);
  RECT wr;
  // Fails for separators and for items that are not laid out; on success the rect is in screen
  // coordinates.
  if (!rect || !b || !ItemOf(wnd, item) || !GetWindowRect(wnd, &wr)) return FALSE;
  *rect = b->Items[static_cast<std::size_t>(item)];
  OffsetRect(rect, wr.Left, wr.Top);
  return TRUE;
}
