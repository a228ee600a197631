// Internal to platform/ui: the parts of the menus shared by the menu calls,
// the menu loop and the framework classes.
#pragma once

#include "platform/ui/MenuApi.h"
#include "platform/ui/common/ControlText.h"

namespace ui::menus {

// Geometry of the standard item look.
constexpr Integer kCheckWidth = 20;   // the check-mark / image column
constexpr Integer kArrowWidth = 16;   // the submenu arrow column
constexpr Integer kShortCutGap = 16;  // between the caption and its shortcut
constexpr Integer kSeparatorHeight = 9;
constexpr Integer kFrame = 3;         // the popup's frame

// The size of a standard item with that text ("caption\tshortcut").
TSize MeasureStandardItem(HDC DC, const String& Text, bool Separator, bool Bold);
// Draws a standard item: background, check mark (or radio dot), text with
// its hotkey underlined, shortcut, submenu arrow. Flags: ODS_ states.
// ImageDrawn: an image stands in the check column already. RightToLeft
// mirrors the item: check column on the right, text read right to left
// from there, shortcut and submenu arrow on the left.
void DrawStandardItem(HDC DC, const TRect& Rect, const String& Text, bool Separator, UINT OdsState, bool Radio,
                      bool SubMenu, bool ImageDrawn, bool RightToLeft = false);

// The framework's window that owns shown menus (made on first use).
LRESULT PopupListProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

}  // namespace ui::menus
