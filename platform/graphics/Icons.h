// Icons, cursors and resource bitmaps, Win32-shaped: icon and cursor
// handles, their creation, drawing and destruction, and the loaders of the
// standard and the program's bitmaps, icons and cursors.
//
// Handles are integers that are never reused; a destroyed or unknown handle
// makes a call fail (FALSE / 0). Standard icons and cursors (instance 0),
// OBM_ bitmaps and anything loaded with LR_SHARED are shared: destroying them
// succeeds and does nothing.
//
// Resources come from the named-resource registry (platform/core/Streams.h):
// a bitmap is a packed DIB under RT_BITMAP, an icon or cursor a whole
// .ico/.cur file under RT_GROUP_ICON / RT_GROUP_CURSOR (RT_ICON / RT_CURSOR
// are accepted too). The instance handle is not used to tell modules apart:
// instance 0 asks for the standard objects, which are registered under their
// numbers (IDC_ARROW = 32512 ...).
#pragma once

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Gdi.h"

using HICON = NativeUInt;
using HCURSOR = NativeUInt;
using LPCWSTR = const Char*;

// Resource identifiers travel as pointers whose value is below 0x10000.
inline LPCWSTR MAKEINTRESOURCE(Word id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCWSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// Standard cursors and icons (LoadCursor(0, IDC_...), LoadIcon(0, IDI_...)).
#define FERROWICK_RES(n) reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(n))
inline LPCWSTR const IDC_ARROW = FERROWICK_RES(32512), IDC_IBEAM = FERROWICK_RES(32513),
                     IDC_WAIT = FERROWICK_RES(32514), IDC_CROSS = FERROWICK_RES(32515),
                     IDC_UPARROW = FERROWICK_RES(32516), IDC_SIZE = FERROWICK_RES(32640),
                     IDC_ICON = FERROWICK_RES(32641), IDC_SIZENWSE = FERROWICK_RES(32642),
                     IDC_SIZENESW = FERROWICK_RES(32643), IDC_SIZEWE = FERROWICK_RES(32644),
                     IDC_SIZENS = FERROWICK_RES(32645), IDC_SIZEALL = FERROWICK_RES(32646),
                     IDC_NO = FERROWICK_RES(32648), IDC_HAND = FERROWICK_RES(32649),
                     IDC_APPSTARTING = FERROWICK_RES(32650), IDC_HELP = FERROWICK_RES(32651);
inline LPCWSTR const IDI_APPLICATION = FERROWICK_RES(32512), IDI_HAND = FERROWICK_RES(32513),
                     IDI_QUESTION = FERROWICK_RES(32514), IDI_EXCLAMATION = FERROWICK_RES(32515),
                     IDI_ASTERISK = FERROWICK_RES(32516), IDI_WARNING = FERROWICK_RES(32515),
                     IDI_ERROR = FERROWICK_RES(32513), IDI_INFORMATION = FERROWICK_RES(32516);
#undef FERROWICK_RES
// Standard bitmaps (LoadBitmap(0, MAKEINTRESOURCE(OBM_...))).
constexpr Word OBM_COMBO = 32738;

struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;  // icons: the centre
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;   // 1 bit per pixel; twice the height for monochrome icons
  HBITMAP hbmColor = nullptr;  // nullptr for monochrome icons
};
constexpr int MAX_PATH = 260;
struct ICONINFOEXW {
  DWORD cbSize = sizeof(ICONINFOEXW);
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
  WORD wResID = 0;                 // the resource number it was loaded from, else 0
  WCHAR szModName[MAX_PATH] = {};  // "USER32" for the standard objects, else empty
  WCHAR szResName[MAX_PATH] = {};  // the resource name it was loaded from, else empty
};

// DrawIconEx flags.
constexpr UINT DI_MASK = 0x0001, DI_IMAGE = 0x0002, DI_NORMAL = 0x0003, DI_COMPAT = 0x0004,
               DI_DEFAULTSIZE = 0x0008, DI_NOMIRROR = 0x0010;
// LoadImage types and flags.
constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000, LR_MONOCHROME = 0x0001, LR_LOADFROMFILE = 0x0010,
               LR_LOADTRANSPARENT = 0x0020, LR_DEFAULTSIZE = 0x0040, LR_CREATEDIBSECTION = 0x2000,
               LR_SHARED = 0x8000;

// Copies the bitmaps (the caller keeps and deletes its own). Without a
// colour bitmap the mask is twice the height: the AND mask above the XOR
// bits.
HICON CreateIconIndirect(const ICONINFO* info);
// New bitmaps the caller deletes: a 1-bit mask (1 = transparent) and a
// 32-bit colour bitmap whose fourth byte holds the alpha.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL GetIconInfoExW(HICON icon, ICONINFOEXW* info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
inline HCURSOR CopyCursor(HCURSOR cursor) { return CopyIcon(cursor); }
// Width and height of an icon (our addition); false for a bad handle.
bool GetIconSize(HICON icon, Integer& width, Integer& height);

// Draws at (x, y) with cx x cy pixels (0: the icon's own size, or the
// system's 32 x 32 with DI_DEFAULTSIZE). DI_MASK draws the AND mask, DI_IMAGE
// the colours without the mask, DI_NORMAL both: transparent pixels keep the
// destination, inverting ones invert it, and partly transparent pixels of
// icons with alpha are blended. step and flickerFree are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Loaders. Missing resources give 0 (GetLastError is not kept).
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
inline HICON LoadIcon(HINSTANCE instance, LPCWSTR name) { return LoadIconW(instance, name); }
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return LoadCursorW(instance, name); }
// A device bitmap (monochrome for 1-bit resources).
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
inline HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) { return LoadBitmapW(instance, name); }
// IMAGE_BITMAP gives an HBITMAP (a DIB section with LR_CREATEDIBSECTION;
// LR_LOADTRANSPARENT gives the pixels of the top-left pixel's colour the
// window colour; cx x cy other than 0 stretches), the others an HICON /
// HCURSOR of the entry nearest cx x cy, stretched to that size (0 x 0: the
// first entry's size; LR_DEFAULTSIZE: 32 x 32). LR_LOADFROMFILE reads name
// as a file.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return LoadImageW(instance, name, type, cx, cy, flags);
}

// The bitmaps, icons and cursors embedded in this layer (the standard ones
// and the data navigator's glyphs, resources/graphics/), registered with the
// named-resource registry. The libraries above embed and register their own
// sets. The loaders above call it themselves; programs and
// tests may call it at start-up so that TResourceStream finds them too.
// Calling it again does nothing.
void RegisterGraphicsResources();
