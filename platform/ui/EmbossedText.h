// The embossed caption of a disabled control: the text drawn twice on a
// clear background, first one pixel right and down in a highlight colour,
// then in place in a shadow colour, so that it looks pressed into the face.
// The standard controls draw theirs in the system's button highlight and
// shadow; a control with colours of its own passes them here.
//
// The DC's font, format flags (DT_*) and clipping apply as DrawTextW's;
// the background mode and text colour are put back afterwards. An empty
// text draws nothing.
#pragma once

#include "platform/graphics/Gdi.h"

void DrawEmbossedText(HDC DC, const String& Text, TRect R, UINT Format, COLORREF Highlight, COLORREF Shadow);
