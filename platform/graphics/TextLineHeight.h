// The height one line of text takes with every face it is drawn from.
//
// A font draws the characters it lacks from fallback faces (a CJK face under
// a Latin one), whose ascent and descent may reach beyond the font's own
// tmHeight. Controls that size a one-line caption (labels, group boxes, the
// buttons of a radio group) measure it with this, so that no glyph is
// clipped; lists, whose rows all take one height whatever they hold, take
// the font's line height for the text this program shows.
#pragma once

#include "platform/graphics/Gdi.h"

// The line's height in the DC's selected font: the largest ascent plus the
// largest descent of the font and of every fallback face the text's
// characters come from, each at the font's size; tmHeight for an empty text
// or one the font draws alone. 0 for a bad DC.
int GetTextLineHeightW(HDC dc, const WCHAR* text, int count);

// The height of a line of Latin letters and Chinese characters, the text
// this program's lists hold, in the DC's selected font: GetTextLineHeightW
// of such a line, so at least tmHeight and more where the face the Chinese
// characters fall back to reaches further. 0 for a bad DC.
int GetFontLineHeight(HDC dc);
