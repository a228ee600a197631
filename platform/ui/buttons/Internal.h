// Shared pieces of the standard buttons, panels, bars, tool tips, menus and
// dialogs: the window classes they register and small drawing helpers.
// Internal to platform/ui.
#pragma once

#include "platform/graphics/GdiText.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Controls.h"

namespace ui {

// Window classes (registered once; calling again does nothing).
void RegisterButtonClass();   // "BUTTON": push buttons, check boxes, radio buttons, group boxes
void RegisterToolTipClass();  // "tooltips_class32"
void RegisterMenuClass();     // "#32768": the pop-up menu window

// The font a control draws its text with.
HFONT ControlFont(TControl* Control);
// The font a window of ours was given with WM_SETFONT, or the default one.
HFONT FontOr(HFONT Font);

// Text height of a font (tmHeight).
Integer FontHeight(HFONT Font);
TSize TextSize(HFONT Font, const String& Text, UINT Format = DT_SINGLELINE);

// Draws text; a disabled text is drawn embossed (highlight one pixel right
// and down, then shadow in place).
void DrawStateText(HDC DC, const String& Text, TRect R, UINT Format, bool Enabled,
                   COLORREF Color);

// True when the theme library draws controls (themes on and the class known).
bool ThemedFor(HWND Wnd, const Char* ClassName);

// The parent's background brush for a child window (WM_CTLCOLOR*).
HBRUSH ParentBrush(HWND Wnd, HDC DC, UINT CtlColorMsg);

}  // namespace ui
