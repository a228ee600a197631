// The theme library's calls, its handle table and platform setting, and its
// registration as the built-in module "uxtheme.dll".
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/DynLib.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Themes.h"
#include "platform/graphics/gdi/GdiCairo.h"
#include "platform/graphics/gdi/GdiDevice.h"
#include "platform/graphics/themes/ThemeLook.h"

using themes::ThemeClass;

namespace {

// One open theme: the class that was resolved from its class list, and the window it was opened
// for, which may be null.
struct ThemeObj {
  ThemeClass cls;
  HWND wnd;
};

// Every open handle, guarded by m. byWindow holds, for each window, the handle most recently
// opened for it. next is advanced under the lock on each open.
struct ThemeTable {
  std::mutex m;
  std::map<HTHEME, ThemeObj> themes;
  std::map<HWND, HTHEME> byWindow;
  HTHEME next = 0x7E000001;  // never reused
};

// Kept for the life of the process: theme services close their themes
// during static destruction.
ThemeTable& Table() {
  // The table is created on first use and never deleted. Calls that come late in process shutdown
  // still find it valid.
  static ThemeTable* t = new ThemeTable;
  return *t;
}

// Holds a TThemeScheme value, cast to int, once SetThemeScheme has fixed the scheme.
std::atomic<int> gOverride{-1};  // -1: follow the environment
// Only stored and returned by the app-properties calls. Nothing in this file reads it to decide
// how to draw.
std::atomic<DWORD> gAppProperties{STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT};
// The host installs these three hooks, and a null hook switches its feature off. Without the
// image-list drawer, DrawThemeIcon fails with E_FAIL. Without the parent painter,
// DrawThemeParentBackground succeeds without painting. Without the changed hook, scheme changes
// are not announced.
std::atomic<TThemeImageListDraw> gImageListDraw{nullptr};
std::atomic<TThemeParentBackgroundPaint> gParentPaint{nullptr};
std::atomic<TThemeChangedHook> gThemeChanged{nullptr};
// Set by SetThemeLibraryPresent, first during static initialisation by gRegistration.
std::atomic<bool> gLibraryPresent{false};

// Copies the class out under the lock so that callers can draw without holding the mutex. Returns
// false for unknown or already closed handles, and leaves cls untouched in that case.
bool Lookup(HTHEME theme, ThemeClass& cls) {
  ThemeTable& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.themes.find(theme);
  if (it == t.themes.end()) return false;
  cls = it->second.cls;
  return true;
}

// The scheme a drawing uses: themes switched off after a theme was opened
// keep the default colours.
TThemeScheme DrawingScheme() {
  TThemeScheme s = CurrentThemeScheme();
  return s == TThemeScheme::Off ? TThemeScheme::NormalColor : s;
}

// Only ordinary and memory DCs pass this check. Callers answer any other object type, including a
// null or stale handle, with E_HANDLE.
bool ValidDc(HDC dc) {
  DWORD type = GetObjectType(dc);
  return type == OBJ_DC || type == OBJ_MEMDC;
}

// Maps both corners through the DC's logical-to-device transform and then re-sorts them, because a
// flipped mapping can swap corners. For example, if the left 0 and right 10 come back as 10 and 0,
// min and max restore the range 0..10.
TRect ToDevice(HDC dc, const RECT& r) {
  POINT pts[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  LPtoDP(dc, pts, 2);
  return TRect{std::min(pts[0].X, pts[1].X), std::min(pts[0].Y, pts[1].Y), std::max(pts[0].X, pts[1].X),
               std::max(pts[0].Y, pts[1].Y)};
}

// Builds the argument list for a recording DC: part, state and the four edges of rect, then the
// four clip edges only when a clip is given, so 6 or 10 values. rect must not be null.
std::vector<Integer> RectArgs(int part, int state, const RECT* rect, const RECT* clip) {
  std::vector<Integer> args{part, state, rect->Left, rect->Top, rect->Right, rect->Bottom};
  if (clip) args.insert(args.end(), {clip->Left, clip->Top, clip->Right, clip->Bottom});
  return args;
}

// Writes at most size-1 characters plus a terminator, truncating silently. For example,
// "NormalSize" into a buffer of 5 becomes "Norm". A null buffer or a size of zero or less writes
// nothing.
void CopyOut(const char16_t* text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  std::size_t n = std::min<std::size_t>(std::char_traits<char16_t>::length(text), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text, n * sizeof(WCHAR));
  buffer[n] = 0;
}

// Everything a module user may look up, under the names the library exports.
void RegisterModule() {
// Pairs each function's address with its own identifier as a string, so the looked-up name is
// exactly the C++ name.
#define FW_SYM(f) TBuiltinSymbol{#f, reinterpret_cast<void*>(&f)}
  RegisterBuiltinModule(
      u"uxtheme.dll",
      {FW_SYM(OpenThemeData), FW_SYM(CloseThemeData), FW_SYM(DrawThemeBackground), FW_SYM(DrawThemeText),
       FW_SYM(GetThemeBackgroundContentRect), FW_SYM(GetThemeBackgroundExtent), FW_SYM(GetThemeTextExtent),
       FW_SYM(GetThemeTextMetrics), FW_SYM(GetThemeBackgroundRegion), FW_SYM(HitTestThemeBackground),
       FW_SYM(DrawThemeEdge), FW_SYM(DrawThemeIcon), FW_SYM(IsThemePartDefined),
       FW_SYM(IsThemeBackgroundPartiallyTransparent), FW_SYM(GetThemeColor), FW_SYM(GetThemeMetric),
       FW_SYM(GetThemeString), FW_SYM(GetThemeBool), FW_SYM(GetThemeInt), FW_SYM(GetThemeEnumValue),
       FW_SYM(GetThemePosition), FW_SYM(GetThemeFont), FW_SYM(GetThemeRect), FW_SYM(GetThemeMargins),
       FW_SYM(GetThemeIntList), FW_SYM(SetWindowTheme), FW_SYM(GetThemeFilename), FW_SYM(GetThemeSysColor),
       FW_SYM(GetThemeSysColorBrush), FW_SYM(GetThemeSysBool), FW_SYM(GetThemeSysSize),
       FW_SYM(GetThemeSysFont), FW_SYM(GetThemeSysString), FW_SYM(GetThemeSysInt), FW_SYM(IsThemeActive),
       FW_SYM(IsAppThemed), FW_SYM(GetWindowTheme), FW_SYM(EnableThemeDialogTexture),
       FW_SYM(IsThemeDialogTextureEnabled), FW_SYM(GetThemeAppProperties), FW_SYM(SetThemeAppProperties),
       FW_SYM(GetCurrentThemeName), FW_SYM(GetThemeDocumentationProperty), FW_SYM(DrawThemeParentBackground),
       FW_SYM(EnableTheming), FW_SYM(GetThemePartSize)});
#undef FW_SYM
}

// Runs during static initialisation. The library counts as present unless the environment variable
// equals "absent", ignoring case, and the module is registered or unregistered to match.
struct ModuleRegistration {
  ModuleRegistration() {
    const char* v = std::getenv("FERROWICK_THEME_LIBRARY");
    SetThemeLibraryPresent(!(v && SameText(Utf8ToString(v), u"absent")));
  }
} gRegistration;

}  // namespace

// Referenced from the link line so that every program carries the module.
extern "C" const int FerrowickThemeLibraryAnchor = 1;

// ---- Settings ----

TThemeScheme CurrentThemeScheme() {
  // A value set through SetThemeScheme wins. Otherwise the environment is read on every call, so a
  // changed variable takes effect on the next query. The name is trimmed and compared without
  // case. An unset or unknown name means Off.
  int o = gOverride.load();
  if (o >= 0) return static_cast<TThemeScheme>(o);
  const char* v = std::getenv("FERROWICK_THEME");
  if (!v) return TThemeScheme::Off;
  String s = Trim(Utf8ToString(v));
  if (SameText(s, u"NormalColor")) return TThemeScheme::NormalColor;
  if (SameText(s, u"HomeStead")) return TThemeScheme::HomeStead;
  if (SameText(s, u"Metallic")) return TThemeScheme::Metallic;
  return TThemeScheme::Off;
}

// Passing nullopt returns control to the environment. Theme services and the hook are told only
// when the effective scheme actually changes. For example, an override of NormalColor while the
// environment already says NormalColor does nothing. UpdateThemes runs before the hook, so the
// hook sees refreshed services.
void SetThemeScheme(std::optional<TThemeScheme> scheme) {
  const TThemeScheme before = CurrentThemeScheme();
  gOverride = scheme ? static_cast<int>(*scheme) : -1;
  if (CurrentThemeScheme() == before) return;
  ThemeServices()->UpdateThemes();
  if (TThemeChangedHook hook = gThemeChanged.load()) hook();
}

void SetThemeChangedHook(TThemeChangedHook hook) { gThemeChanged = hook; }

bool ThemeLibraryPresent() { return gLibraryPresent; }

// Keeps the module's registration in step with the flag, both at startup and on any later call.
void SetThemeLibraryPresent(bool present) {
  gLibraryPresent = present;
  if (present)
    RegisterModule();
  else
    UnregisterBuiltinModule(u"uxtheme.dll");
}

void SetThemeImageListDrawer(TThemeImageListDraw draw) { gImageListDraw = draw; }
void SetThemeParentBackgroundPainter(TThemeParentBackgroundPaint paint) { gParentPaint = paint; }

// ---- Themes ----

HTHEME OpenThemeData(HWND wnd, LPCWSTR classList) {
  // Returns 0, meaning no theme, when themes are off or no class list is given.
  if (!classList || CurrentThemeScheme() == TThemeScheme::Off) return 0;
  String list(classList);
  ThemeClass cls{};
  bool found = false;
  std::size_t start = 0;
  // Takes the semicolon-separated entries in order, each trimmed, and the first known class wins.
  // For example, "Foo; Button" fails on "Foo" and then matches "Button". Because of the <= test,
  // an empty list or a trailing ';' still yields one empty entry to check.
  while (!found && start <= list.size()) {
    std::size_t end = list.find(u';', start);
    if (end == String::npos) end = list.size();
    found = themes::ClassFromName(Trim(StringView(list).substr(start, end - start)), cls);
    start = end + 1;
  }
  if (!found) return 0;
  ThemeTable& t = Table();
  std::lock_guard lock(t.m);
  // Each successful open gets a fresh handle, even for a window and class already open.
  // Overwriting byWindow makes GetWindowTheme return the newest handle.
  HTHEME h = t.next++;
  t.themes[h] = ThemeObj{cls, wnd};
  if (wnd) t.byWindow[wnd] = h;
  return h;
}

// Unknown or already closed handles give E_HANDLE.
HRESULT CloseThemeData(HTHEME theme) {
  ThemeTable& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.themes.find(theme);
  if (it == t.themes.end()) return E_HANDLE;
  auto w = t.byWindow.find(it->second.wnd);
  // The window mapping is dropped only if it still names this handle, so closing an older handle
  // does not hide a newer one for the same window.
  if (w != t.byWindow.end() && w->second == theme) t.byWindow.erase(w);
  t.themes.erase(it);
  return S_OK;
}

// Returns 0 for a window with no open theme, including after its latest handle was closed.
HTHEME GetWindowTheme(HWND wnd) {
  ThemeTable& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.byWindow.find(wnd);
  return it == t.byWindow.end() ? 0 : it->second;
}

// The checks run in a fixed order. A bad handle or DC gives E_HANDLE, then a null rect gives
// E_POINTER, then an unknown part or state gives E_INVALIDARG. Only after these does a recording
// DC see the call.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
  ThemeClass cls;
  if (!Lookup(theme, cls) || !ValidDc(dc)) return E_HANDLE;
  if (!rect) return E_POINTER;
  if (!themes::PartStateKnown(cls, part, state)) return E_INVALIDARG;
  // A recording DC takes the call along with its arguments and lowercase class name, and nothing
  // is painted.
  if (gdi::RecordDcCall(dc, "DrawThemeBackground", RectArgs(part, state, rect, clip),
                        Utf8ToString(themes::ClassName(cls))))
    return S_OK;
  TRect dev = ToDevice(dc, *rect);
  // An empty or inverted device rectangle succeeds without drawing.
  if (dev.Left >= dev.Right || dev.Top >= dev.Bottom) return S_OK;
  TRect bounds = dev;
  // The clip is intersected with the part in device space and only limits the canvas. The part is
  // still laid out over the whole rect, so the clipped pieces line up with an unclipped drawing.
  if (clip) {
    TRect c = ToDevice(dc, *clip);
    bounds = TRect{std::max(bounds.Left, c.Left), std::max(bounds.Top, c.Top), std::min(bounds.Right, c.Right),
                   std::min(bounds.Bottom, c.Bottom)};
    if (bounds.Left >= bounds.Right || bounds.Top >= bounds.Bottom) return S_OK;
  }
  gdi::DeviceCanvas canvas(dc, bounds);
  cairo_t* cr = gdi::CreateCairoContext(canvas);
  if (!cr) return S_OK;  // nothing visible
  // Paints in the scheme from DrawingScheme, so a handle opened before themes were switched off
  // still draws.
  themes::PaintPart(cr, cls, part, state, dev.Left, dev.Top, dev.Width(), dev.Height(), DrawingScheme());
  cairo_destroy(cr);
  return S_OK;
}

// The DC and state are unused. The content rect is bound shrunk by the part's margins. For
// example, a push button with 3 on every side turns (0,0,75,23) into (3,3,72,20).
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int part, int, const RECT* bound, RECT* content) {
  ThemeClass cls;
  if (!Lookup(theme, cls)) return E_HANDLE;
  if (!bound || !content) return E_POINTER;
  if (!themes::PartKnown(cls, part)) return E_INVALIDARG;
  MARGINS m = themes::ContentMargins(cls, part);
  *content = TRect{bound->Left + m.cxLeftWidth, bound->Top + m.cyTopHeight, bound->Right - m.cxRightWidth,
                   bound->Bottom - m.cyBottomHeight};
  return S_OK;
}

// Unlike the background call, part and state are not validated; they are only recorded. Drawing
// goes to the platform DrawEdge.
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                      RECT* content) {
  ThemeClass cls;
  if (!Lookup(theme, cls) || !ValidDc(dc)) return E_HANDLE;
  if (!rect) return E_POINTER;
  std::vector<Integer> args = RectArgs(part, state, rect, nullptr);
  args.insert(args.end(), {static_cast<Integer>(edge), static_cast<Integer>(flags)});
  // Works on a copy because DrawEdge can shrink the rectangle it is given when BF_ADJUST is set.
  RECT r = *rect;
  // A recording DC that does not draw leaves the rectangle as it was.
  if (!gdi::RecordDcCall(dc, "DrawThemeEdge", std::move(args), Utf8ToString(themes::ClassName(cls))) &&
      !DrawEdge(dc, &r, edge, flags))
    return E_FAIL;
  // content is written only with BF_ADJUST, and only after a successful draw or record.
  if (content && (flags & BF_ADJUST)) *content = r;
  return S_OK;
}

HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index) {
  ThemeClass cls;
  if (!Lookup(theme, cls) || !ValidDc(dc)) return E_HANDLE;
  if (!rect) return E_POINTER;
  if (!themes::PartStateKnown(cls, part, state)) return E_INVALIDARG;
  TThemeImageListDraw draw = gImageListDraw;
  // Fails when the host installed no drawer or no image list was given, even for a recording DC.
  if (!draw || !images) return E_FAIL;
  std::vector<Integer> args = RectArgs(part, state, rect, nullptr);
  args.push_back(index);
  if (gdi::RecordDcCall(dc, "DrawThemeIcon", std::move(args), Utf8ToString(themes::ClassName(cls)))) return S_OK;
  int w = rect->Width(), h = rect->Height();
  // An empty rectangle succeeds after recording, without drawing.
  if (w <= 0 || h <= 0) return S_OK;
  // The image goes through a copy of the destination, so that a disabled
  // state can fade exactly the pixels the image changed.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, w, h);
  // If either object could not be created, whichever one was made is released.
  if (!mem || !bm) {
    DeleteObject(bm);
    DeleteDC(mem);
    return E_OUTOFMEMORY;
  }
  HGDIOBJ old = SelectObject(mem, bm);
  // Copying the destination first lets the transparent image composite over what is really there.
  BitBlt(mem, 0, 0, w, h, dc, rect->Left, rect->Top, SRCCOPY);
  TSurface surface = GetBitmapSurface(bm);
  std::vector<DWORD> before;
  // The snapshot is taken only for disabled states. Comparing against it afterwards finds exactly
  // the pixels the image covered.
  bool fade = themes::DisabledState(cls, part, state);
  if (fade) {
    before.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) before.push_back(surface.PixelRGB(x, y));
  }
  constexpr UINT kTransparent = 0x0001;  // ILD_TRANSPARENT
  BOOL ok = draw(images, index, mem, 0, 0, kTransparent);
  if (ok && fade) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        DWORD was = before[static_cast<std::size_t>(y) * w + x], now = surface.PixelRGB(x, y);
        if (was == now) continue;
        // Grey of the image pixel, half way towards what was underneath.
        int grey = (((now >> 16) & 0xFF) * 30 + ((now >> 8) & 0xFF) * 59 + (now & 0xFF) * 11) / 100;
        auto mix = [&](int shift) { return static_cast<DWORD>((grey + 2 * static_cast<int>((was >> shift) & 0xFF)) / 3) << shift; };
        surface.SetPixelRGB(x, y, mix(16) | mix(8) | mix(0));
      }
  }
  // If drawing fails, the destination is left untouched.
  if (ok) BitBlt(dc, rect->Left, rect->Top, w, h, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  return ok ? S_OK : E_FAIL;
}

// The state is ignored. An unknown handle or part gives FALSE.
BOOL IsThemePartDefined(HTHEME theme, int part, int) {
  ThemeClass cls;
  return Lookup(theme, cls) && themes::PartKnown(cls, part) ? TRUE : FALSE;
}

BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) {
  ThemeClass cls;
  if (!Lookup(theme, cls) || !themes::PartKnown(cls, part)) return FALSE;
  return themes::PartiallyTransparent(cls, part, state) ? TRUE : FALSE;
}

// Only border, fill and text colours are answered; other properties give E_PROP_ID_UNSUPPORTED.
// Colours follow DrawingScheme, so they stay defined after themes are switched off.
HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color) {
  ThemeClass cls;
  if (!Lookup(theme, cls)) return E_HANDLE;
  if (!color) return E_POINTER;
  if (!themes::PartKnown(cls, part)) return E_INVALIDARG;
  themes::PartColors c = themes::ColorsOf(cls, part, state, DrawingScheme());
  switch (property) {
    case TMT_BORDERCOLOR: *color = c.border; return S_OK;
    case TMT_FILLCOLOR: *color = c.fill; return S_OK;
    case TMT_TEXTCOLOR: *color = c.text; return S_OK;
    default: return E_PROP_ID_UNSUPPORTED;
  }
}

// Whether the app is themed is answered the same way as whether a theme is active; gAppProperties
// is not consulted.
BOOL IsThemeActive() { return CurrentThemeScheme() != TThemeScheme::Off ? TRUE : FALSE; }
BOOL IsAppThemed() { return IsThemeActive(); }

// When themes are off, every buffer receives an empty string and the result is E_FAIL. Otherwise a
// fixed file name and size are reported, with the scheme name as the colour. Any scheme other than
// HomeStead and Metallic is named NormalColor.
HRESULT GetCurrentThemeName(LPWSTR fileName, int fileNameSize, LPWSTR color, int colorSize, LPWSTR size,
                            int sizeSize) {
  TThemeScheme s = CurrentThemeScheme();
  const char16_t* scheme = s == TThemeScheme::HomeStead ? u"HomeStead"
                           : s == TThemeScheme::Metallic ? u"Metallic"
                                                          : u"NormalColor";
  if (s == TThemeScheme::Off) {
    CopyOut(u"", fileName, fileNameSize);
    CopyOut(u"", color, colorSize);
    CopyOut(u"", size, sizeSize);
    return E_FAIL;
  }
  CopyOut(u"Luna.msstyles", fileName, fileNameSize);
  CopyOut(scheme, color, colorSize);
  CopyOut(u"NormalSize", size, sizeSize);
  return S_OK;
}

// There is no theme handle here. A recording DC gets the window and, only if given, the rect
// edges. Otherwise the host painter draws, receiving rect as passed, even null. With no painter
// the call succeeds having drawn nothing.
HRESULT DrawThemeParentBackground(HWND wnd, HDC dc, const RECT* rect) {
  if (!ValidDc(dc)) return E_HANDLE;
  std::vector<Integer> args{static_cast<Integer>(wnd)};
  if (rect) args.insert(args.end(), {rect->Left, rect->Top, rect->Right, rect->Bottom});
  if (gdi::RecordDcCall(dc, "DrawThemeParentBackground", std::move(args))) return S_OK;
  TThemeParentBackgroundPaint paint = gParentPaint;
  return paint ? paint(wnd, dc, rect) : S_OK;
}

// System colours and brushes come from the platform regardless of the theme handle. SetWindowTheme
// is accepted and has no effect.
COLORREF GetThemeSysColor(HTHEME, int colorId) { return GetSysColor(colorId); }
HBRUSH GetThemeSysColorBrush(HTHEME, int colorId) { return GetSysColorBrush(colorId); }
HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return S_OK; }
DWORD GetThemeAppProperties() { return gAppProperties; }
void SetThemeAppProperties(DWORD flags) { gAppProperties = flags; }

// ---- What the program never asks of the library ----

HRESULT DrawThemeText(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) { return E_NOTIMPL; }
// The remaining entries exist so that the module exports the full symbol list. They return
// E_NOTIMPL, FALSE or 0 and never use their arguments.
HRESULT GetThemeBackgroundExtent(HTHEME, HDC, int, int, const RECT*, RECT*) { return E_NOTIMPL; }
HRESULT GetThemeTextExtent(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*) { return E_NOTIMPL; }
HRESULT GetThemeTextMetrics(HTHEME, HDC, int, int, TEXTMETRICW*) { return E_NOTIMPL; }
HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT*, HRGN*) { return E_NOTIMPL; }
HRESULT HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*) { return E_NOTIMPL; }
HRESULT GetThemeMetric(HTHEME, HDC, int, int, int, int*) { return E_NOTIMPL; }
HRESULT GetThemeString(HTHEME, int, int, int, LPWSTR, int) { return E_NOTIMPL; }
HRESULT GetThemeBool(HTHEME, int, int, int, BOOL*) { return E_NOTIMPL; }
HRESULT GetThemeInt(HTHEME, int, int, int, int*) { return E_NOTIMPL; }
HRESULT GetThemeEnumValue(HTHEME, int, int, int, int*) { return E_NOTIMPL; }
HRESULT GetThemePosition(HTHEME, int, int, int, POINT*) { return E_NOTIMPL; }
HRESULT GetThemeFont(HTHEME, HDC, int, int, int, LOGFONTW*) { return E_NOTIMPL; }
HRESULT GetThemeRect(HTHEME, int, int, int, RECT*) { return E_NOTIMPL; }
HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS*) { return E_NOTIMPL; }
HRESULT GetThemeIntList(HTHEME, int, int, int, INTLIST*) { return E_NOTIMPL; }
HRESULT GetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*) { return E_NOTIMPL; }
HRESULT GetThemeFilename(HTHEME, int, int, int, LPWSTR, int) { return E_NOTIMPL; }
BOOL GetThemeSysBool(HTHEME, int) { return FALSE; }
int GetThemeSysSize(HTHEME, int) { return 0; }
HRESULT GetThemeSysFont(HTHEME, int, LOGFONTW*) { return E_NOTIMPL; }
HRESULT GetThemeSysString(HTHEME, int, LPWSTR, int) { return E_NOTIMPL; }
HRESULT GetThemeSysInt(HTHEME, int, int*) { return E_NOTIMPL; }
HRESULT EnableThemeDialogTexture(HWND, DWORD) { return E_NOTIMPL; }
BOOL IsThemeDialogTextureEnabled(HWND) { return FALSE; }
HRESULT GetThemeDocumentationProperty(LPCWSTR, LPCWSTR, LPWSTR, int) { return E_NOTIMPL; }
HRESULT EnableTheming(BOOL) { return E_NOTIMPL; }
