// Text on device contexts: metrics, measuring, ExtTextOut/TextOut and
// DrawText/DrawTextEx with their Win32 flags, drawn through Pango with the
// project's own font configuration (fonts/fonts.conf beside the program, or
// the file FERROWICK_FONTS_CONF names). Windows face names map to installed
// families (Tahoma -> DejaVu Sans, Arial -> Liberation Sans, 新細明體 ->
// Noto Serif CJK TC, ...); a face name is always one literal family.
// All sizes and positions are logical units of the DC.
#pragma once

#include "platform/graphics/Gdi.h"

using LPARAM = std::intptr_t;
using INT = int;

struct TEXTMETRICW {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 0;
  LONG tmDigitizedAspectY = 0;
  WCHAR tmFirstChar = 0;
  WCHAR tmLastChar = 0;
  WCHAR tmDefaultChar = 0;
  WCHAR tmBreakChar = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICW;

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0;    // in average character widths (0: 8)
  int iLeftMargin = 0;   // logical units
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;  // out: characters processed
};

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[64] = {};
  WCHAR elfStyle[32] = {};
  WCHAR elfScript[32] = {};
};

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable pitch, as in
// Win32).
constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08;
constexpr BYTE GB2312_CHARSET = 134, SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004, ETO_GLYPH_INDEX = 0x0010,
               ETO_RTLREADING = 0x0080, ETO_NUMERICSLOCAL = 0x0400, ETO_NUMERICSLATIN = 0x0800,
               ETO_IGNORELANGUAGE = 0x1000, ETO_PDY = 0x2000;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000000, DT_LEFT = 0x00000000, DT_CENTER = 0x00000001, DT_RIGHT = 0x00000002,
               DT_VCENTER = 0x00000004, DT_BOTTOM = 0x00000008, DT_WORDBREAK = 0x00000010,
               DT_SINGLELINE = 0x00000020, DT_EXPANDTABS = 0x00000040, DT_TABSTOP = 0x00000080,
               DT_NOCLIP = 0x00000100, DT_EXTERNALLEADING = 0x00000200, DT_CALCRECT = 0x00000400,
               DT_NOPREFIX = 0x00000800, DT_INTERNAL = 0x00001000, DT_EDITCONTROL = 0x00002000,
               DT_PATH_ELLIPSIS = 0x00004000, DT_END_ELLIPSIS = 0x00008000, DT_MODIFYSTRING = 0x00010000,
               DT_RTLREADING = 0x00020000, DT_WORD_ELLIPSIS = 0x00040000,
               DT_NOFULLWIDTHCHARBREAK = 0x00080000, DT_HIDEPREFIX = 0x00100000,
               DT_PREFIXONLY = 0x00200000;

// Font types for enumeration.
constexpr DWORD RASTER_FONTTYPE = 0x0001, DEVICE_FONTTYPE = 0x0002, TRUETYPE_FONTTYPE = 0x0004;
// The callback receives an ENUMLOGFONTEXW and a TEXTMETRICW; a zero result
// stops the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICW* tm) { return GetTextMetricsW(dc, tm); }
// cx: the advance width of the text (no kerning); cy: tmHeight.
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC dc, const WCHAR* text, int count, SIZE* size) {
  return GetTextExtentPoint32W(dc, text, count, size);
}
// The face name of the selected font as requested (see GetFontResolvedFamily
// for the family drawn). Returns the characters copied with the terminator,
// or the size needed when name is null.
int GetTextFaceW(HDC dc, int count, WCHAR* name);
inline int GetTextFace(HDC dc, int count, WCHAR* name) { return GetTextFaceW(dc, count, name); }

// Draws text at a reference point placed by the DC's text alignment (TA_LEFT,
// TA_RIGHT, TA_CENTER; TA_TOP, TA_BOTTOM, TA_BASELINE; TA_UPDATECP uses and
// moves the current position). The font's escapement turns the text
// counter-clockwise about the reference point. OPAQUE background mode fills
// the text cell with the background colour. ETO_OPAQUE fills rect, and
// ETO_CLIPPED clips to it. dx, when given, holds each character's advance.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                 const INT* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                       const INT* dx) {
  return ExtTextOutW(dc, x, y, options, rect, text, count, dx);
}
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count);
inline BOOL TextOut(HDC dc, int x, int y, const WCHAR* text, int count) { return TextOutW(dc, x, y, text, count); }

// Formats text in a rectangle. count -1: up to the terminating zero. Lines
// break at CR, LF and CRLF and, with DT_WORDBREAK, after spaces, between
// CJK characters, and inside a word that is wider than the line. Returns
// the text height in logical units (the offset from the top to the text's
// bottom with DT_VCENTER or DT_BOTTOM), 0 on failure. The string is never
// written to: DT_MODIFYSTRING is ignored.
int DrawTextW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format);
inline int DrawText(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format) {
  return DrawTextW(dc, text, count, rect, format);
}
int DrawTextExW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
inline int DrawTextEx(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  return DrawTextExW(dc, text, count, rect, format, params);
}

// Fonts of a face (lfFaceName; empty: every installed family) in the
// requested character set (DEFAULT_CHARSET: all). Returns the callback's last
// result, 1 when nothing was enumerated.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, LPARAM lParam, DWORD flags);
inline int EnumFontFamiliesEx(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, LPARAM lParam, DWORD flags) {
  return EnumFontFamiliesExW(dc, lf, proc, lParam, flags);
}
// Fonts come only from the project's configuration: adding one does nothing
// and reports that no font was added.
int AddFontResourceW(const WCHAR* fileName);
BOOL RemoveFontResourceW(const WCHAR* fileName);

// ---- Our own additions ----
// DrawText's rule for a line break between two characters that are not
// spaces (code points; a surrogate pair is one character): allowed when
// either is a CJK character (Han, kana, Hangul, bopomofo, fullwidth forms,
// CJK punctuation, planes 2 and 3), unless the punctuation tables forbid it
// (a line never starts with "，", "。", "）" and the like, nor ends with "（",
// "「" and the like). A space on either side answers false: breaking at
// spaces is the caller's own rule.
bool TextBreakAllowed(char32_t before, char32_t after);
// The same rule between S[I - 1] and S[I] (UTF-16 positions from 0): false
// at either end of S and inside a surrogate pair.
bool TextBreakAllowedAt(StringView S, std::size_t I);
// The installed family a face name resolves to ("Tahoma" -> "DejaVu Sans").
// The name is one literal family: commas and colons are part of it.
String ResolveFontFamily(const String& faceName);
// The resolved family of a font handle; empty for a bad handle.
String GetFontResolvedFamily(HFONT font);
// True when the configuration maps the name or it is an installed family.
bool IsFontFamilyKnown(const String& faceName);
// The family names a user chooses from: the Windows face names the font
// configuration maps (its aliases; the program's own fallback marker left
// out) and the installed families, each once, in code-unit order.
std::vector<String> FontFamilyNames();
// Antialiasing of text (on by default; NONANTIALIASED_QUALITY fonts and
// monochrome surfaces never get it). Tests turn it off for exact pixels.
void SetTextAntialiasing(bool on);
bool GetTextAntialiasing();
// The font configuration file in use (empty when none was found).
String GetFontsConfFileName();
