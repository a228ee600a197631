// Internal to platform/ui: the standard button window ("BUTTON") and the
// helpers the controls of this folder share (buttons, panels, bevels, speed
// buttons, glyphs).
#pragma once

#include "platform/graphics/Themes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/common/ControlText.h"

namespace ui {

// Registers "BUTTON": push buttons, check boxes, radio buttons, group
// boxes (once; calling again does nothing).
void RegisterButtonClass();

// True when the theme library draws controls (themes on and the class known).
bool ThemedFor(HWND Wnd, const Char* ClassName);

// The parent's background brush for a child window (WM_CTLCOLOR*).
HBRUSH ParentBrush(HWND Wnd, HDC DC, UINT CtlColorMsg);

}  // namespace ui
