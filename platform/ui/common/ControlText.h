// Internal to platform/ui: fonts and text of the standard controls, shared
// by the control families (buttons and panels, edits and lists, tool tips,
// menus, dialogs).
#pragma once

#include "platform/graphics/GdiText.h"
#include "platform/ui/Windows.h"

class TControl;

namespace ui {

// The font a standard control uses when none was set (WM_SETFONT 0): the
// stock DEFAULT_GUI_FONT.
HFONT DefaultControlFont();
// Font, or the default one when it is null.
HFONT FontOr(HFONT Font);
// The font a framework control draws with and gives its window (WM_SETFONT).
HFONT ControlFont(TControl* Control);
// The default GUI font as a font of its own, normal or bold, made once and
// kept for the life of the program: menus draw their items with it (bold:
// the default item), tool tips their text (bold: the title).
HFONT GuiFont(bool Bold = false);

// Text height of a font (tmHeight).
Integer FontHeight(HFONT Font);
// The height a one-line caption takes in Font with every face it is drawn
// from (GetTextLineHeightW): at least tmHeight, more where a fallback face
// (a CJK face under a Latin one) reaches further. An empty caption: tmHeight.
Integer CaptionHeight(HFONT Font, const String& Caption);
// The size Text takes in Font drawn with Format (DT_ flags): with
// DT_WORDBREAK its lines break at MaxWidth (0: at 10000 pixels). An empty
// text is one line high and 0 wide.
TSize TextSize(HFONT Font, const String& Text, UINT Format = DT_SINGLELINE, Integer MaxWidth = 0);

// Draws text; a disabled text is drawn embossed (DrawEmbossedText) in the
// system's button highlight and shadow colours.
void DrawStateText(HDC DC, const String& Text, TRect R, UINT Format, bool Enabled, COLORREF Color);

}  // namespace ui
