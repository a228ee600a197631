// Internal to platform/ui: the look of tool tips and balloon hints,
// measuring and drawing a tip with an optional title and icon.
#pragma once

#include "platform/ui/Windows.h"

namespace ui::tips {

struct TTipLook {
  String Title;
  int Icon = 0;  // TTI_NONE .. TTI_ERROR (the large ones drawn alike)
  String Text;
  bool Balloon = false;
  int MaxWidth = -1;  // -1: one line per text line
  COLORREF Back = CLR_INVALID;  // CLR_INVALID: the info colours
  COLORREF Fore = CLR_INVALID;
};

// The window size the tip needs.
TSize Measure(const TTipLook& Look);
// Draws the tip over the whole of Rect.
void Draw(HDC DC, const RECT& Rect, const TTipLook& Look);
// The colour of an icon's mark.
COLORREF IconColor(int Icon);

}  // namespace ui::tips
