// Visual styles: the theme library's calls (uxtheme) and the framework's
// theme services over them. We draw our own look for the parts the program
// uses; the calls it never makes answer E_NOTIMPL (listed apart below).
//
// The platform setting decides whether themes are on: FERROWICK_THEME is
// "off" (the default) or a colour scheme, "NormalColor", "HomeStead" or
// "Metallic"; SetThemeScheme overrides it for tests. Every call reads it
// anew. The library is also reachable by name as "uxtheme.dll" through
// LoadLibrary/GetProcAddress; FERROWICK_THEME_LIBRARY=absent (or
// SetThemeLibraryPresent(false)) makes that load fail, as on a system
// without visual styles.
#pragma once

#include <optional>

#include "platform/core/OleStream.h"
#include "platform/graphics/Gdi.h"

using HTHEME = THandle;           // 0: no theme
using HIMAGELIST = NativeUInt;    // an image list handle, as the common controls give it
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
struct TEXTMETRICW;

struct MARGINS {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
};
constexpr int MAX_INTLIST_COUNT = 402;
struct INTLIST {
  int iValueCount = 0;
  int iValues[MAX_INTLIST_COUNT] = {};
};
enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

// A property the theme does not hold.
constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490);

// ---- Classes, parts and states we draw ----
// "button"
constexpr int BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3;
constexpr int PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
constexpr int RBS_UNCHECKEDNORMAL = 1, RBS_UNCHECKEDHOT = 2, RBS_UNCHECKEDPRESSED = 3,
              RBS_UNCHECKEDDISABLED = 4, RBS_CHECKEDNORMAL = 5, RBS_CHECKEDHOT = 6,
              RBS_CHECKEDPRESSED = 7, RBS_CHECKEDDISABLED = 8;
constexpr int CBS_UNCHECKEDNORMAL = 1, CBS_UNCHECKEDHOT = 2, CBS_UNCHECKEDPRESSED = 3,
              CBS_UNCHECKEDDISABLED = 4, CBS_CHECKEDNORMAL = 5, CBS_CHECKEDHOT = 6,
              CBS_CHECKEDPRESSED = 7, CBS_CHECKEDDISABLED = 8;
// "combobox"
constexpr int CP_DROPDOWNBUTTON = 1, CP_DROPDOWNBUTTONRIGHT = 6;
constexpr int CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
// "spin"
constexpr int SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4;
constexpr int UPS_NORMAL = 1, UPS_HOT = 2, UPS_PRESSED = 3, UPS_DISABLED = 4;
constexpr int DNS_NORMAL = 1, DNS_HOT = 2, DNS_PRESSED = 3, DNS_DISABLED = 4;
constexpr int UPHZS_NORMAL = 1, UPHZS_HOT = 2, UPHZS_PRESSED = 3, UPHZS_DISABLED = 4;
constexpr int DNHZS_NORMAL = 1, DNHZS_HOT = 2, DNHZS_PRESSED = 3, DNHZS_DISABLED = 4;
// "header"
constexpr int HP_HEADERITEM = 1, HP_HEADERITEMLEFT = 2, HP_HEADERITEMRIGHT = 3;
constexpr int HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3;
// "progress" (parts without states take state 0 or 1)
constexpr int PP_BAR = 1, PP_CHUNK = 3;
// "tab": a tab of a tab strip and the pane below the strip (stateless)
constexpr int TABP_TABITEM = 1, TABP_PANE = 9;
constexpr int TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4, TIS_FOCUSED = 5;
// "toolbar": a flat tool button, which shows a face only while hot or
// pressed (normal and disabled draw nothing: the bar shows through)
constexpr int TP_BUTTON = 1;
constexpr int TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4;
// "menu"
constexpr int MENU_BARBACKGROUND = 7, MENU_BARITEM = 8, MENU_POPUPBACKGROUND = 9,
              MENU_POPUPBORDERS = 10, MENU_POPUPCHECK = 11, MENU_POPUPCHECKBACKGROUND = 12,
              MENU_POPUPGUTTER = 13, MENU_POPUPITEM = 14, MENU_POPUPSEPARATOR = 15,
              MENU_POPUPSUBMENU = 16;
constexpr int MB_ACTIVE = 1, MB_INACTIVE = 2;
constexpr int MBI_NORMAL = 1, MBI_HOT = 2, MBI_PUSHED = 3, MBI_DISABLED = 4, MBI_DISABLEDHOT = 5,
              MBI_DISABLEDPUSHED = 6;
constexpr int MC_CHECKMARKNORMAL = 1, MC_CHECKMARKDISABLED = 2, MC_BULLETNORMAL = 3,
              MC_BULLETDISABLED = 4;
constexpr int MCB_DISABLED = 1, MCB_NORMAL = 2, MCB_BITMAP = 3;
constexpr int MPI_NORMAL = 1, MPI_HOT = 2, MPI_DISABLED = 3, MPI_DISABLEDHOT = 4;
constexpr int MSM_NORMAL = 1, MSM_DISABLED = 2;

// Colour properties GetThemeColor answers.
constexpr int TMT_BORDERCOLOR = 3801, TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803;
// Application properties.
constexpr DWORD STAP_ALLOW_NONCLIENT = 1, STAP_ALLOW_CONTROLS = 2, STAP_ALLOW_WEBCONTENT = 4;
// Dialog texture flags.
constexpr DWORD ETDT_DISABLE = 1, ETDT_ENABLE = 2, ETDT_USETABTEXTURE = 4,
                ETDT_ENABLETAB = ETDT_ENABLE | ETDT_USETABTEXTURE;

// ---- The theme library ----
// A theme for the first class of a ";"-separated list (any case) that we
// draw; 0 when themes are off or no class is ours.
HTHEME OpenThemeData(HWND wnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// Draws a part in rect (logical units), clipped to clip when given.
// E_INVALIDARG, with nothing drawn, for a part or state we do not draw;
// E_HANDLE for a bad theme.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
// The part's content area inside bound (its own margins taken off).
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bound,
                                      RECT* content);
// DrawEdge's edges with the theme's colours; content gets the inner rect.
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                      RECT* content);
// Draws an image of an image list at rect's top left, faded for disabled
// states. Needs the image-list layer's drawer (SetThemeImageListDrawer).
HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images,
                      int index);
BOOL IsThemePartDefined(HTHEME theme, int part, int state);
// TRUE for parts whose corners or edges let the parent show through.
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
// TMT_BORDERCOLOR, TMT_FILLCOLOR and TMT_TEXTCOLOR of the parts we draw.
HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color);
// Accepted and ignored: every window takes the one look.
HRESULT SetWindowTheme(HWND wnd, LPCWSTR subAppName, LPCWSTR subIdList);
COLORREF GetThemeSysColor(HTHEME theme, int colorId);   // the system colour
HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
BOOL IsThemeActive();
BOOL IsAppThemed();
// The theme last opened for a window (0 when none is open).
HTHEME GetWindowTheme(HWND wnd);
DWORD GetThemeAppProperties();
void SetThemeAppProperties(DWORD flags);
// Theme file "Luna.msstyles", the colour scheme, size "NormalSize";
// E_FAIL (buffers emptied) when themes are off.
HRESULT GetCurrentThemeName(LPWSTR fileName, int fileNameSize, LPWSTR color, int colorSize, LPWSTR size,
                            int sizeSize);
// Has the window layer paint the parent of wnd behind rect (see
// SetThemeParentBackgroundPainter); S_OK with nothing drawn without one.
HRESULT DrawThemeParentBackground(HWND wnd, HDC dc, const RECT* rect);

// ---- Calls the program never makes ----
// They exist so that every entry point of the library resolves, and answer
// that they have nothing to say: E_NOTIMPL, with nothing drawn or written
// (GetThemeSysBool and IsThemeDialogTextureEnabled: FALSE; GetThemeSysSize:
// 0).
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                      DWORD flags2, const RECT* rect);
HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content,
                                 RECT* extent);
HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count,
                           DWORD flags, const RECT* bound, RECT* extent);
HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* metrics);
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect,
                               HRGN region, POINT test, WORD* hitCode);
HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int property, int* value);
HRESULT GetThemeString(HTHEME theme, int part, int state, int property, LPWSTR buffer, int size);
HRESULT GetThemeBool(HTHEME theme, int part, int state, int property, BOOL* value);
HRESULT GetThemeInt(HTHEME theme, int part, int state, int property, int* value);
HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int property, int* value);
HRESULT GetThemePosition(HTHEME theme, int part, int state, int property, POINT* point);
HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int property, LOGFONTW* font);
HRESULT GetThemeRect(HTHEME theme, int part, int state, int property, RECT* rect);
HRESULT GetThemeMargins(HTHEME theme, HDC dc, int part, int state, int property, const RECT* rect,
                        MARGINS* margins);
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int property, INTLIST* list);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE size,
                         SIZE* result);
HRESULT GetThemeFilename(HTHEME theme, int part, int state, int property, LPWSTR buffer, int size);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW* font);
HRESULT GetThemeSysString(HTHEME theme, int stringId, LPWSTR buffer, int size);
HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
HRESULT EnableThemeDialogTexture(HWND wnd, DWORD flags);
HRESULT GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propertyName, LPWSTR buffer, int size);
HRESULT EnableTheming(BOOL enable);
BOOL GetThemeSysBool(HTHEME theme, int boolId);
int GetThemeSysSize(HTHEME theme, int sizeId);
BOOL IsThemeDialogTextureEnabled(HWND wnd);

// ---- Platform settings and hooks ----
enum class TThemeScheme { Off, NormalColor, HomeStead, Metallic };
// The scheme in force: the override when set, else FERROWICK_THEME.
TThemeScheme CurrentThemeScheme();
// nullopt goes back to the environment variable. When the scheme in force
// changes, the theme services forget their open themes and the window
// layer's hook runs.
void SetThemeScheme(std::optional<TThemeScheme> scheme);
// Whether LoadLibrary finds "uxtheme.dll".
bool ThemeLibraryPresent();
void SetThemeLibraryPresent(bool present);
// How an image of an image list is drawn (installed by the image-list
// layer): draws image index at (x, y) with ILD_ style flags, FALSE on failure.
using TThemeImageListDraw = BOOL (*)(HIMAGELIST images, int index, HDC dc, int x, int y, UINT style);
void SetThemeImageListDrawer(TThemeImageListDraw draw);
// Called after SetThemeScheme changed the scheme in force (installed by the
// window layer, which then sends WM_THEMECHANGED to every window).
using TThemeChangedHook = void (*)();
void SetThemeChangedHook(TThemeChangedHook hook);
// How a window's parent paints behind a child (installed by the window layer).
using TThemeParentBackgroundPaint = HRESULT (*)(HWND wnd, HDC dc, const RECT* rect);
void SetThemeParentBackgroundPainter(TThemeParentBackgroundPaint paint);

// ---- Theme services ----
enum class TThemedElement { teButton, teComboBox, teHeader, teMenu, teProgress, teSpin, teToolBar };

enum class TThemedButton {
  tbButtonDontCare, tbButtonRoot,
  tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled, tbPushButtonDefaulted,
  tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
  tbRadioButtonUncheckedDisabled, tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot,
  tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
  tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed,
  tbCheckBoxUncheckedDisabled, tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot,
  tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled
};
enum class TThemedComboBox {
  tcComboBoxDontCare, tcComboBoxRoot,
  tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed, tcDropDownButtonDisabled,
  tcDropDownButtonRightNormal, tcDropDownButtonRightHot, tcDropDownButtonRightPressed,
  tcDropDownButtonRightDisabled
};
enum class TThemedHeader {
  thHeaderDontCare, thHeaderRoot,
  thHeaderItemNormal, thHeaderItemHot, thHeaderItemPressed,
  thHeaderItemLeftNormal, thHeaderItemLeftHot, thHeaderItemLeftPressed,
  thHeaderItemRightNormal, thHeaderItemRightHot, thHeaderItemRightPressed
};
enum class TThemedToolBar {
  ttbToolBarDontCare, ttbToolBarRoot,
  ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled
};
enum class TThemedProgress { tpProgressDontCare, tpProgressRoot, tpBar, tpChunk };
enum class TThemedSpin {
  tsSpinDontCare, tsSpinRoot,
  tsUpNormal, tsUpHot, tsUpPressed, tsUpDisabled,
  tsDownNormal, tsDownHot, tsDownPressed, tsDownDisabled,
  tsUpHorzNormal, tsUpHorzHot, tsUpHorzPressed, tsUpHorzDisabled,
  tsDownHorzNormal, tsDownHorzHot, tsDownHorzPressed, tsDownHorzDisabled
};
enum class TThemedMenu {
  tmMenuDontCare, tmMenuRoot,
  tmMenuBarBackgroundActive, tmMenuBarBackgroundInactive,
  tmMenuBarItemNormal, tmMenuBarItemHot, tmMenuBarItemPushed, tmMenuBarItemDisabled,
  tmMenuBarItemDisabledHot, tmMenuBarItemDisabledPushed,
  tmPopupBackground, tmPopupBorders,
  tmPopupCheckMarkNormal, tmPopupCheckMarkDisabled, tmPopupBulletNormal, tmPopupBulletDisabled,
  tmPopupCheckBackgroundDisabled, tmPopupCheckBackgroundNormal, tmPopupCheckBackgroundBitmap,
  tmPopupGutter,
  tmPopupItemNormal, tmPopupItemHot, tmPopupItemDisabled, tmPopupItemDisabledHot,
  tmPopupSeparator,
  tmPopupSubMenuNormal, tmPopupSubMenuDisabled
};

struct TThemedElementDetails {
  TThemedElement Element = TThemedElement::teButton;
  int Part = 0;
  int State = 0;
};

class TThemeServices {
 public:
  TThemeServices() = default;
  ~TThemeServices();
  TThemeServices(const TThemeServices&) = delete;
  TThemeServices& operator=(const TThemeServices&) = delete;

  // The theme library is there.
  bool ThemesAvailable() const;
  // Available, and themes are on now.
  bool ThemesEnabled() const;

  TThemedElementDetails GetElementDetails(TThemedButton detail) const;
  TThemedElementDetails GetElementDetails(TThemedComboBox detail) const;
  TThemedElementDetails GetElementDetails(TThemedHeader detail) const;
  TThemedElementDetails GetElementDetails(TThemedProgress detail) const;
  TThemedElementDetails GetElementDetails(TThemedSpin detail) const;
  TThemedElementDetails GetElementDetails(TThemedMenu detail) const;
  TThemedElementDetails GetElementDetails(TThemedToolBar detail) const;

  // The element's theme (opened on first use, 0 while themes are off).
  HTHEME Theme(TThemedElement element);
  // Nothing happens while themes are off.
  void DrawElement(HDC dc, const TThemedElementDetails& details, const TRect& rect,
                   const TRect* clip = nullptr);
  void DrawIcon(HDC dc, const TThemedElementDetails& details, const TRect& rect, HIMAGELIST images,
                int index);
  // rect itself while themes are off.
  TRect ContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bound);
  bool HasTransparentParts(const TThemedElementDetails& details);
  // Paints the parent of wnd behind rect (the whole client area when none);
  // with onlyIfTransparent, only for elements with transparent parts.
  void DrawParentBackground(HWND wnd, HDC dc, const TThemedElementDetails* details, bool onlyIfTransparent,
                            const TRect* rect = nullptr);
  // Closes the themes opened so far (after a theme change).
  void UpdateThemes();

 private:
  HTHEME themes_[7] = {0, 0, 0, 0, 0, 0, 0};
};

// The process's theme services.
TThemeServices* ThemeServices();
