// The Win32 menu calls: menu handles and their items, TrackPopupMenu with
// its modal menu loop, the menu bar of a top-level window, and the hotkey
// marks of item texts.
//
// A menu that pops up is a top-level window of the layer that never takes
// the activation (the focus stays where it was); while it is open a menu
// loop runs that takes the mouse and the keyboard: a click on an item
// chooses it, Esc closes the innermost level, a click outside closes the
// whole menu (and is not passed on). Other messages (paint, timers, posted
// messages) go on being handled meanwhile.
//
// This header needs the window layer only (Windows.h): the window system
// and the menus' own units use it without the framework's classes, which
// Menus.h declares on top of it.
#pragma once

#include "platform/ui/Windows.h"

constexpr UINT MF_INSERT = 0x0, MF_CHANGE = 0x80, MF_APPEND = 0x100, MF_DELETE = 0x200, MF_REMOVE = 0x1000,
               MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800, MF_ENABLED = 0x0,
               MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_UNCHECKED = 0x0, MF_CHECKED = 0x8,
               MF_USECHECKBITMAPS = 0x200, MF_STRING = 0x0, MF_BITMAP = 0x4, MF_OWNERDRAW = 0x100,
               MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_UNHILITE = 0x0,
               MF_HILITE = 0x80, MF_DEFAULT = 0x1000, MF_SYSMENU = 0x2000, MF_HELP = 0x4000,
               MF_RIGHTJUSTIFY = 0x4000, MF_MOUSESELECT = 0x8000;
constexpr UINT MFT_STRING = MF_STRING, MFT_BITMAP = MF_BITMAP, MFT_MENUBARBREAK = MF_MENUBARBREAK,
               MFT_MENUBREAK = MF_MENUBREAK, MFT_OWNERDRAW = MF_OWNERDRAW, MFT_RADIOCHECK = 0x200,
               MFT_SEPARATOR = MF_SEPARATOR, MFT_RIGHTORDER = 0x2000, MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x3, MFS_DISABLED = MFS_GRAYED, MFS_CHECKED = MF_CHECKED, MFS_HILITE = MF_HILITE,
               MFS_ENABLED = MF_ENABLED, MFS_UNCHECKED = MF_UNCHECKED, MFS_UNHILITE = MF_UNHILITE,
               MFS_DEFAULT = MF_DEFAULT;
constexpr UINT MIIM_STATE = 0x1, MIIM_ID = 0x2, MIIM_SUBMENU = 0x4, MIIM_CHECKMARKS = 0x8, MIIM_TYPE = 0x10,
               MIIM_DATA = 0x20, MIIM_STRING = 0x40, MIIM_BITMAP = 0x80, MIIM_FTYPE = 0x100;
constexpr UINT TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4,
               TPM_RIGHTALIGN = 0x8, TPM_TOPALIGN = 0x0, TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20,
               TPM_HORIZONTAL = 0x0, TPM_VERTICAL = 0x40, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100,
               TPM_RECURSE = 0x1, TPM_NOANIMATION = 0x4000;
// WM_MENUCHAR results (high word).
constexpr Word MNC_IGNORE = 0, MNC_CLOSE = 1, MNC_EXECUTE = 2, MNC_SELECT = 3;

struct MENUITEMINFOW {
  UINT cbSize = sizeof(MENUITEMINFOW);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = 0;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPWSTR dwTypeData = nullptr;
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;
};
using MENUITEMINFO = MENUITEMINFOW;
using TMenuItemInfo = MENUITEMINFOW;

// Menu handles are integers never reused in a run; calls on a destroyed or
// unknown handle fail cleanly. Destroying a menu destroys its submenus.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// dwTypeData/cch as in Win32: the text is copied into the buffer (cch in
// characters, NUL included) and cch set to the text's length.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
// RemoveMenu keeps the submenu of a removed item alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 (as UINT) for submenus and bad positions
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);  // MF_ flags; -1 (as UINT) when not found
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);  // previous state or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // previous state or -1
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
// Shows a popup menu at screen point (x, y) (TPM_ alignment), owned by
// owner, and runs the menu loop until it closes. With TPM_RETURNCMD: the
// chosen item's id (0 when cancelled). Otherwise TRUE when an item was
// chosen, whose WM_COMMAND is then posted to owner. Notifications to owner
// (unless TPM_NONOTIFY): WM_ENTERMENULOOP, WM_INITMENUPOPUP for each level
// opened, WM_MENUSELECT, WM_MENUCHAR for keys no item answers,
// WM_UNINITMENUPOPUP, WM_EXITMENULOOP; owner-drawn items get
// WM_MEASUREITEM and WM_DRAWITEM. Only one menu loop runs at a time: a
// second call while one is open fails.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params);
// Closes the open menu (as if cancelled).
BOOL EndMenu();
// The screen rectangle of an item of an open popup menu.
BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT item, RECT* rect);
// Our additions: the window of an open popup menu (0 when not open), and
// whether a menu loop runs.
HWND MenuWindowOf(HMENU menu);
bool MenuLoopActive();

// The menu bar of a top-level window: it takes a row (or, when its items do
// not fit, several rows) of the non-client area above the client area.
// SetMenu(wnd, 0) takes the bar away; the menu itself stays alive. A click
// on a bar item opens its submenu (moving along the bar switches between
// them while one is open); a lone Alt or F10 selects the first bar item,
// Alt+letter opens the item with that hotkey. Choosing an item posts its
// WM_COMMAND to the window.
BOOL SetMenu(HWND wnd, HMENU menu);
HMENU GetMenu(HWND wnd);
// Lays the bar out again and redraws it (after its items changed).
BOOL DrawMenuBar(HWND wnd);
// The screen rectangle of a bar item (Win32's GetMenuItemRect for a bar).
BOOL GetMenuBarItemRect(HWND wnd, int item, RECT* rect);

inline BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) { return AppendMenuW(menu, flags, id, text); }
inline BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text) {
  return InsertMenuW(menu, pos, flags, id, text);
}
inline BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* info) {
  return InsertMenuItemW(menu, item, byPos, info);
}
inline BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* info) {
  return SetMenuItemInfoW(menu, item, byPos, info);
}
inline BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPos, MENUITEMINFOW* info) {
  return GetMenuItemInfoW(menu, item, byPos, info);
}

// Removes the "&" hotkey marks ("&&" stays one "&").
String StripHotkey(const String& Text);
// The hotkey character of a caption ("&F" gives "F"), empty when none.
String GetHotkey(const String& Text);
