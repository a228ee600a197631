// The height one line of text takes with every face it is drawn from.
//
// A font draws the characters it lacks from fallback faces (a CJK face under
// a Latin one), whose ascent and descent may reach beyond the font's own
// tmHeight. Controls that size a one-line caption (labels, group boxes, the
// buttons of a radio group) measure it with this, so that no glyph is
// clipped.
#pragma once

#include "platform/graphics/Gdi.h"

// The line's height in the DC's selected font: the largest ascent plus the
// largest descent of the font and of every fallback face the text's
// characters come from, each at the font's size; tmHeight for an empty text
// or one the font draws alone. 0 for a bad DC.
int GetTextLineHeightW(HDC dc, const WCHAR* text, int count);
