// Internal to platform/ui: the menu bar in a top-level window's non-client
// area, what the window's default procedure asks of it.
#pragma once

#include "platform/ui/MenuApi.h"

namespace ui::menus {

// Lays the bar of wnd out across Width, at Origin (window coordinates);
// gives its height (0: the window has no bar).
Integer LayoutMenuBar(HWND Wnd, TPoint Origin, Integer Width);
// Draws the bar with a DC in window coordinates.
void PaintMenuBar(HWND Wnd, HDC WindowDc);
// Whether the window point lies on the bar.
bool MenuBarContains(HWND Wnd, TPoint WindowPt);
// A button press on the bar (screen point): tracks the bar.
void MenuBarClick(HWND Wnd, TPoint Screen);
// WM_SYSCOMMAND SC_KEYMENU: Key 0 selects the first bar item, a character
// opens the item with that hotkey.
void MenuBarKey(HWND Wnd, Char Key);
// The default procedure's system keys (lone Alt, F10, Alt+letter); true
// when the bar took the key.
bool MenuBarSysKey(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// Bar tracking, by the menu loop.
struct TBarLink {
  HWND Wnd = 0;
  int Sel = -1;
  int SwitchTo = -1;     // another bar item was chosen (mouse or arrows)
  bool SwitchByKey = false;
  bool ToBar = false;    // Esc at the top level: back to the bar
};
// Item of the bar at a screen point, -1 when none.
int MenuBarItemAt(HWND Wnd, TPoint Screen);
int MenuBarItemCount(HWND Wnd);
// Runs the menu loop for a bar item's submenu, opened below the item.
// With TPM_RETURNCMD semantics: the chosen id or 0; Link tells how it ended.
UINT TrackBarPopup(HMENU Menu, TPoint At, HWND Owner, bool SelectFirst, TBarLink& Link);
// Whether the bar's menu belongs to a framework menu: its messages then go
// to the framework's menu window.
HWND MenuNotifyWindow(HMENU Bar, HWND Wnd);
// Called when a menu loop ends (deferred bar updates run).
void MenuLoopEnded();
// Set while a bar is tracked (between its submenus too).
bool& BarTracking();

}  // namespace ui::menus
