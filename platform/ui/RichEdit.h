// The rich edit control's messages, notifications and records with their
// Win32 values, as far as the rich edit window ("RICHEDIT20W",
// RICHEDIT_CLASSW, and the same control as "RICHEDIT", "RICHEDIT20A" and
// "RICHEDIT50W") answers them: EM_EXGETSEL, EM_EXSETSEL,
// EM_GETCHARFORMAT and EM_SETCHARFORMAT (SCF_DEFAULT, SCF_SELECTION,
// SCF_WORD, SCF_ALL; CHARFORMATW or CHARFORMAT2W, another size answers 0;
// the masks below), EM_GETPARAFORMAT and EM_SETPARAFORMAT (PARAFORMAT or
// PARAFORMAT2), EM_SETBKGNDCOLOR, EM_SET/GETTYPOGRAPHYOPTIONS (kept),
// EM_GETTEXTRANGE, EM_GETTEXTLENGTHEX, EM_GETLINECOUNT, EM_GETLINE (the
// buffer's size in its first word, nothing written beyond it),
// EM_LINEINDEX, EM_LINELENGTH, EM_LINEFROMCHAR, EM_EXLINEFROMCHAR (display
// lines with word wrap, else paragraphs), EM_CHARFROMPOS, EM_POSFROMCHAR,
// EM_EXLIMITTEXT, EM_HIDESELECTION, EM_SELECTIONTYPE, EM_SCROLLCARET,
// WM_VSCROLL, WM_HSCROLL, WM_MOUSEWHEEL, WM_SETREDRAW,
// EM_SETEVENTMASK and EM_GETEVENTMASK,
// EM_REQUESTRESIZE (EN_REQUESTRESIZE with REQRESIZE in WM_NOTIFY, when the
// event mask has ENM_REQUESTRESIZE), EM_FORMATRANGE, EM_STREAMIN and
// EM_STREAMOUT (SF_RTF, SF_TEXT, SF_TEXT | SF_UNICODE, SFF_SELECTION),
// EM_GETSELTEXT, EN_SELCHANGE (SELCHANGE in WM_NOTIFY, with ENM_SELCHANGE)
// and EN_CHANGE (WM_COMMAND, with ENM_CHANGE), besides the edit messages
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT, WM_PAINT,
// EM_GETSEL, EM_SETSEL, EM_REPLACESEL, EM_GETRECT, EM_SETRECT, EM_UNDO,
// WM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER, WM_COPY, WM_CUT, WM_PASTE,
// WM_CLEAR and the keyboard, mouse and focus messages.
// docs/platform-richedit.md describes what they do.
#pragma once

#include "platform/ui/OleDrag.h"  // POINTL
#include "platform/ui/Windows.h"

inline constexpr const Char* RICHEDIT_CLASSW = u"RICHEDIT20W";

// "RICHED20.DLL" and "MSFTEDIT.DLL" as built-in modules (DynLib.h):
// loading either gives a handle of 32 or more. The window classes register
// them with themselves (RegisterComCtrlClasses); registering again puts
// back one that was taken away (UnregisterBuiltinModule).
void RegisterRichEditLibraries();

inline constexpr const Char* RICHEDIT_CLASS10A = u"RICHEDIT";
inline constexpr const Char* RICHEDIT_CLASSA = u"RICHEDIT20A";
inline constexpr const Char* MSFTEDIT_CLASS = u"RICHEDIT50W";

constexpr UINT EM_EXGETSEL = WM_USER + 52, EM_EXSETSEL = WM_USER + 55, EM_FORMATRANGE = WM_USER + 57,
               EM_GETCHARFORMAT = WM_USER + 58, EM_REQUESTRESIZE = WM_USER + 65, EM_SETCHARFORMAT = WM_USER + 68,
               EM_SETEVENTMASK = WM_USER + 69, EM_GETEVENTMASK = WM_USER + 59, EM_GETSELTEXT = WM_USER + 62,
               EM_STREAMIN = WM_USER + 73, EM_STREAMOUT = WM_USER + 74;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53, EM_EXLINEFROMCHAR = WM_USER + 54, EM_GETPARAFORMAT = WM_USER + 61,
               EM_HIDESELECTION = WM_USER + 63, EM_SELECTIONTYPE = WM_USER + 66, EM_SETBKGNDCOLOR = WM_USER + 67,
               EM_SETPARAFORMAT = WM_USER + 71, EM_GETTEXTRANGE = WM_USER + 75, EM_GETTEXTLENGTHEX = WM_USER + 95,
               EM_SETTYPOGRAPHYOPTIONS = WM_USER + 202, EM_GETTYPOGRAPHYOPTIONS = WM_USER + 203;

constexpr int EN_REQUESTRESIZE = 0x0701, EN_SELCHANGE = 0x0702;
constexpr DWORD ENM_CHANGE = 0x00000001, ENM_REQUESTRESIZE = 0x00040000, ENM_SELCHANGE = 0x00080000;

// EM_STREAMIN and EM_STREAMOUT: the format in wParam.
constexpr WPARAM SF_TEXT = 0x0001, SF_RTF = 0x0002, SF_UNICODE = 0x0010, SFF_SELECTION = 0x8000;

// SELCHANGE's seltyp and EM_SELECTIONTYPE's answer.
constexpr WORD SEL_EMPTY = 0x0000, SEL_TEXT = 0x0001, SEL_OBJECT = 0x0002, SEL_MULTICHAR = 0x0004,
               SEL_MULTIOBJECT = 0x0008;

// EM_GETCHARFORMAT and EM_SETCHARFORMAT: which format. SCF_DEFAULT (0) is
// the default format; SCF_WORD with SCF_SELECTION takes the word at an
// empty selection; SCF_ALL all the text.
constexpr WPARAM SCF_DEFAULT = 0x0000, SCF_SELECTION = 0x0001, SCF_WORD = 0x0002, SCF_ALL = 0x0004;

constexpr DWORD CFM_BOLD = 0x00000001, CFM_ITALIC = 0x00000002, CFM_UNDERLINE = 0x00000004, CFM_STRIKEOUT = 0x00000008,
                CFM_PROTECTED = 0x00000010, CFM_BACKCOLOR = 0x04000000, CFM_CHARSET = 0x08000000,
                CFM_OFFSET = 0x10000000, CFM_FACE = 0x20000000, CFM_COLOR = 0x40000000, CFM_SIZE = 0x80000000;
constexpr DWORD CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED;
constexpr DWORD CFM_ALL = CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
constexpr DWORD CFE_BOLD = 0x00000001, CFE_ITALIC = 0x00000002, CFE_UNDERLINE = 0x00000004, CFE_STRIKEOUT = 0x00000008,
                CFE_PROTECTED = 0x00000010, CFE_AUTOBACKCOLOR = CFM_BACKCOLOR, CFE_AUTOCOLOR = 0x40000000;

// EM_GETPARAFORMAT and EM_SETPARAFORMAT.
constexpr DWORD PFM_STARTINDENT = 0x00000001, PFM_RIGHTINDENT = 0x00000002, PFM_OFFSET = 0x00000004,
                PFM_ALIGNMENT = 0x00000008, PFM_TABSTOPS = 0x00000010, PFM_NUMBERING = 0x00000020,
                PFM_SPACEBEFORE = 0x00000040, PFM_SPACEAFTER = 0x00000080, PFM_LINESPACING = 0x00000100,
                PFM_NUMBERINGSTYLE = 0x00002000, PFM_NUMBERINGTAB = 0x00004000, PFM_NUMBERINGSTART = 0x00008000,
                PFM_OFFSETINDENT = 0x80000000;
constexpr DWORD PFM_ALL = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                          PFM_NUMBERING | PFM_OFFSETINDENT;
constexpr DWORD PFM_ALL2 = PFM_ALL | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_NUMBERINGSTYLE |
                           PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;
// wNumbering: none, a bullet, then numbers 1, a, A, i, I and a sequence of
// characters from wNumberingStart on.
constexpr WORD PFN_BULLET = 1, PFN_ARABIC = 2, PFN_LCLETTER = 3, PFN_UCLETTER = 4, PFN_LCROMAN = 5, PFN_UCROMAN = 6,
               PFN_CHARSEQUENCE = 7;
// wNumberingStyle: "1)", "(1)", "1.", "1", no number.
constexpr WORD PFNS_PAREN = 0x0000, PFNS_PARENS = 0x0100, PFNS_PERIOD = 0x0200, PFNS_PLAIN = 0x0300,
               PFNS_NONUMBER = 0x0400;
constexpr WORD PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3, PFA_JUSTIFY = 4;
constexpr SHORT MAX_TAB_STOPS = 32;

// EM_SETTYPOGRAPHYOPTIONS: wParam the options, lParam the mask.
constexpr DWORD TO_ADVANCEDTYPOGRAPHY = 0x0001, TO_SIMPLELINEBREAK = 0x0002;

// EM_GETTEXTLENGTHEX's flags.
constexpr DWORD GTL_DEFAULT = 0, GTL_USECRLF = 1, GTL_PRECISE = 2, GTL_CLOSE = 4, GTL_NUMCHARS = 8, GTL_NUMBYTES = 16;

// Window styles of the rich edit besides the edit's: ES_DISABLENOSCROLL
// shows the scroll bars disabled when there is nothing to scroll, rather
// than hiding them.
constexpr DWORD ES_DISABLENOSCROLL = 0x00002000, ES_SUNKEN = 0x00004000, ES_SAVESEL = 0x00008000,
                ES_SELECTIONBAR = 0x01000000;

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

// Indents, spacing and tab stops in twips. dxStartIndent is the first
// line's indent, dxOffset the other lines' from it (negative: a hanging
// first line); PFM_OFFSETINDENT moves the start indent by the value.
struct PARAFORMAT {
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wNumbering = 0;
  WORD wEffects = 0;
  LONG dxStartIndent = 0;
  LONG dxRightIndent = 0;
  LONG dxOffset = 0;
  WORD wAlignment = 0;
  SHORT cTabCount = 0;
  LONG rgxTabs[MAX_TAB_STOPS] = {};
};

// PARAFORMAT and then: bLineSpacingRule 0 single, 1 one and a half,
// 2 double, 3 at least dyLineSpacing, 4 exactly dyLineSpacing,
// 5 dyLineSpacing / 20 lines.
struct PARAFORMAT2 : PARAFORMAT {
  PARAFORMAT2() { cbSize = sizeof(PARAFORMAT2); }
  LONG dySpaceBefore = 0;
  LONG dySpaceAfter = 0;
  LONG dyLineSpacing = 0;
  SHORT sStyle = 0;
  BYTE bLineSpacingRule = 0;
  BYTE bOutlineLevel = 0;
  WORD wShadingWeight = 0;
  WORD wShadingStyle = 0;
  WORD wNumberingStart = 0;
  WORD wNumberingStyle = 0;
  WORD wNumberingTab = 0;
  WORD wBorderSpace = 0;
  WORD wBorderWidth = 0;
  WORD wBorders = 0;
};
static_assert(sizeof(PARAFORMAT) == 156 && sizeof(PARAFORMAT2) == 188, "the records keep their Win32 sizes");

// EM_GETTEXTRANGE: chrg's text (cpMax -1: to the end) into lpstrText,
// which has room for it and a NUL.
struct TEXTRANGEW {
  CHARRANGE chrg{};
  Char* lpstrText = nullptr;
};

struct GETTEXTLENGTHEX {
  DWORD flags = GTL_DEFAULT;
  UINT codepage = 1200;
};

// rc and rcPage in twips; chrg.cpMax -1 is the end of the text.
struct FORMATRANGE {
  HDC hdc = nullptr;
  HDC hdcTarget = nullptr;
  RECT rc{};
  RECT rcPage{};
  CHARRANGE chrg{};
};

// The callback moves up to cb bytes into or out of pbBuff and says how many
// in *pcb; a result other than 0 (kept in dwError) ends the transfer, and so
// does a read of 0 bytes.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, BYTE* pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg{};
  WORD seltyp = SEL_EMPTY;
};

struct REQRESIZE {
  NMHDR nmhdr;
  RECT rc{};
};

// ---- Undo, the clipboard, find, notifications, links and OLE ----

// (EM_GETOLEINTERFACE and EM_SETOLECALLBACK: RichOle.h.)
constexpr UINT EM_CANPASTE = WM_USER + 50, EM_FINDTEXT = WM_USER + 56, EM_PASTESPECIAL = WM_USER + 64,
               EM_FINDTEXTEX = WM_USER + 79,
               EM_SETUNDOLIMIT = WM_USER + 82, EM_REDO = WM_USER + 84, EM_CANREDO = WM_USER + 85,
               EM_GETUNDONAME = WM_USER + 86, EM_GETREDONAME = WM_USER + 87, EM_STOPGROUPTYPING = WM_USER + 88,
               EM_AUTOURLDETECT = WM_USER + 91, EM_GETAUTOURLDETECT = WM_USER + 92, EM_FINDTEXTW = WM_USER + 123,
               EM_FINDTEXTEXW = WM_USER + 124;

// EN_PROTECTED (ENPROTECTED) asks before a change of protected text; a
// non-zero answer refuses it. EN_SAVECLIPBOARD (ENSAVECLIPBOARD) when the
// window that filled the clipboard goes. EN_LINK (ENLINK) for mouse
// messages over a detected link.
constexpr int EN_PROTECTED = 0x0704, EN_SAVECLIPBOARD = 0x0708, EN_LINK = 0x070B;
constexpr DWORD ENM_PROTECTED = 0x00200000, ENM_LINK = 0x04000000;

// EM_GETUNDONAME and EM_GETREDONAME: what the next step was.
constexpr int UID_UNKNOWN = 0, UID_TYPING = 1, UID_DELETE = 2, UID_DRAGDROP = 3, UID_CUT = 4, UID_PASTE = 5;

// The find messages' flags: forward (else backward), whole words, case.
constexpr WPARAM FR_DOWN = 0x00000001, FR_WHOLEWORD = 0x00000002, FR_MATCHCASE = 0x00000004;

// The text a find message looks for. The layer is UTF-16 throughout:
// EM_FINDTEXT and EM_FINDTEXTEX take these records as the W messages do.
// chrg: forward from cpMin to cpMax (-1: the end); backward from cpMin
// (-1: the end) down to cpMax. chrgText: the match, or -1 and -1.
struct FINDTEXTW {
  CHARRANGE chrg{};
  const Char* lpstrText = nullptr;
};
struct FINDTEXTEXW {
  CHARRANGE chrg{};
  const Char* lpstrText = nullptr;
  CHARRANGE chrgText{};
};
using FINDTEXT = FINDTEXTW;
using FINDTEXTEX = FINDTEXTEXW;

// The message that would change protected text, with its parameters and
// the range it touches.
struct ENPROTECTED {
  NMHDR nmhdr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  CHARRANGE chrg{};
};

// A mouse message over a link, and the link's range.
struct ENLINK {
  NMHDR nmhdr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  CHARRANGE chrg{};
};

// A non-zero answer leaves the clipboard's data to go with the window.
struct ENSAVECLIPBOARD {
  NMHDR nmhdr;
  LONG cObjectCount = 0;
  LONG cch = 0;
};

// The RTF clipboard format's name ("text/rtf" on the X clipboard).
inline constexpr const Char* CF_RTF = u"Rich Text Format";
