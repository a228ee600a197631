// The rich edit control's messages, notifications and records with their
// Win32 values, as far as the rich edit window ("RICHEDIT20W",
// RICHEDIT_CLASSW) answers them: EM_EXGETSEL, EM_EXSETSEL,
// EM_GETCHARFORMAT and EM_SETCHARFORMAT (SCF_SELECTION, CHARFORMATW or
// CHARFORMAT2W, the masks below), EM_SETEVENTMASK, EM_REQUESTRESIZE
// (EN_REQUESTRESIZE with REQRESIZE in WM_NOTIFY, when the event mask has
// ENM_REQUESTRESIZE) and EM_FORMATRANGE, besides WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH, WM_SETFONT and WM_PAINT. docs/platform-richedit.md
// describes what they do.
#pragma once

#include "platform/ui/Windows.h"

inline constexpr const Char* RICHEDIT_CLASSW = u"RICHEDIT20W";

constexpr UINT EM_EXGETSEL = WM_USER + 52, EM_EXSETSEL = WM_USER + 55, EM_FORMATRANGE = WM_USER + 57,
               EM_GETCHARFORMAT = WM_USER + 58, EM_REQUESTRESIZE = WM_USER + 65, EM_SETCHARFORMAT = WM_USER + 68,
               EM_SETEVENTMASK = WM_USER + 69;

constexpr int EN_REQUESTRESIZE = 0x0701;
constexpr DWORD ENM_REQUESTRESIZE = 0x00040000;

// EM_GETCHARFORMAT and EM_SETCHARFORMAT: the selection's format.
constexpr WPARAM SCF_SELECTION = 0x0001;

constexpr DWORD CFM_BOLD = 0x00000001, CFM_ITALIC = 0x00000002, CFM_UNDERLINE = 0x00000004, CFM_STRIKEOUT = 0x00000008,
                CFM_OFFSET = 0x10000000, CFM_FACE = 0x20000000, CFM_COLOR = 0x40000000, CFM_SIZE = 0x80000000;
constexpr DWORD CFE_BOLD = 0x00000001, CFE_ITALIC = 0x00000002, CFE_UNDERLINE = 0x00000004, CFE_STRIKEOUT = 0x00000008,
                CFE_AUTOCOLOR = 0x40000000;

using LCID = DWORD;

struct CHARRANGE {
  LONG cpMin = 0;
  LONG cpMax = 0;
};

struct CHARFORMATW {
  UINT cbSize = sizeof(CHARFORMATW);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;  // twips
  LONG yOffset = 0;  // twips, positive: raised
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  WCHAR szFaceName[LF_FACESIZE] = {};
};

struct CHARFORMAT2W {
  UINT cbSize = sizeof(CHARFORMAT2W);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  WCHAR szFaceName[LF_FACESIZE] = {};
  WORD wWeight = 0;
  SHORT sSpacing = 0;
  COLORREF crBackColor = 0;
  LCID lcid = 0;
  DWORD dwReserved = 0;
  SHORT sStyle = 0;
  WORD wKerning = 0;
  BYTE bUnderlineType = 0;
  BYTE bAnimation = 0;
  BYTE bRevAuthor = 0;
  BYTE bReserved1 = 0;
};
static_assert(sizeof(CHARFORMATW) == 92 && sizeof(CHARFORMAT2W) == 116, "the records keep their Win32 sizes");

// rc and rcPage in twips; chrg.cpMax -1 is the end of the text.
struct FORMATRANGE {
  HDC hdc = nullptr;
  HDC hdcTarget = nullptr;
  RECT rc{};
  RECT rcPage{};
  CHARRANGE chrg{};
};

struct REQRESIZE {
  NMHDR nmhdr;
  RECT rc{};
};
