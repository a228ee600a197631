/*
 * Maps the themed-element enumerations to numeric part and state pairs, and draws those pairs
 * through the platform theme API, using one lazily opened theme handle per element.
 * GetElementDetails turns a detail value into a TThemedElementDetails. DrawElement, DrawIcon,
 * ContentRect and HasTransparentParts then pass its part and state on through Theme, which opens
 * or reuses the handle. Every call that needs a handle does nothing, or falls back, when themes
 * are not enabled. UpdateThemes closes all cached handles so that the next call reopens them, and
 * the destructor does the same. ThemeServices hands out one shared instance.
 */
#include "platform/graphics/Themes.h"

namespace {

// Element details for an enumeration laid out as DontCare, Root, then runs
// of states per part: ordinal 2 + k is part parts[k / states], state 1 +
// k % states.
template <typename E>
TThemedElementDetails FromRuns(TThemedElement element, E detail, std::initializer_list<int> parts, int states) {
  TThemedElementDetails d;
  d.Element = element;
  // Ordinals 0 and 1 give a negative k. For example, a combo box detail with ordinal 7 gives k =
  // 5, run 5 / 4 = 1 (CP_DROPDOWNBUTTONRIGHT) and state 1 + 5 % 4 = 2.
  int k = static_cast<int>(detail) - 2;
  if (k < 0) return d;  // DontCare and Root: part 0, state 0
  int run = k / states;
  // An ordinal past the last run leaves Part and State as constructed, like DontCare.
  if (run >= static_cast<int>(parts.size())) return d;
  d.Part = parts.begin()[run];
  d.State = 1 + k % states;
  return d;
}

// Indexed by the TThemedElement ordinal in Theme, so the order of this list must follow the
// enumeration.
const char16_t* const kClassNames[] = {u"button", u"combobox", u"header", u"menu", u"progress", u"spin", u"toolbar"};

}  // namespace

TThemeServices::~TThemeServices() { UpdateThemes(); }

bool TThemeServices::ThemesAvailable() const { return ThemeLibraryPresent(); }

bool TThemeServices::ThemesEnabled() const { return ThemesAvailable() && IsThemeActive() && IsAppThemed(); }

TThemedElementDetails TThemeServices::GetElementDetails(TThemedButton detail) const {
  int k = static_cast<int>(detail);
  TThemedElementDetails d;
  d.Element = TThemedElement::teButton;
  // Ordinals 2–6 are push-button states 1–5, 7–14 are radio states 1–8, and 15 on are check-box
  // states. For example, ordinal 9 gives BP_RADIOBUTTON state 3. The check-box branch has no upper
  // bound.
  if (k < 2) return d;
  if (k < 7) {
    d.Part = BP_PUSHBUTTON;
    d.State = k - 1;
  } else if (k < 15) {
    d.Part = BP_RADIOBUTTON;
    d.State = k - 6;
  } else {
    d.Part = BP_CHECKBOX;
    d.State = k - 14;
  }
  return d;
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedComboBox detail) const {
  return FromRuns(TThemedElement::teComboBox, detail, {CP_DROPDOWNBUTTON, CP_DROPDOWNBUTTONRIGHT}, 4);
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedHeader detail) const {
  return FromRuns(TThemedElement::teHeader, detail, {HP_HEADERITEM, HP_HEADERITEMLEFT, HP_HEADERITEMRIGHT}, 3);
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedProgress detail) const {
  TThemedElementDetails d;
  d.Element = TThemedElement::teProgress;
  // Only the part is set; the state keeps its constructed value. Any other detail leaves the part
  // unset too.
  if (detail == TThemedProgress::tpBar) d.Part = PP_BAR;
  if (detail == TThemedProgress::tpChunk) d.Part = PP_CHUNK;
  return d;
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedSpin detail) const {
  return FromRuns(TThemedElement::teSpin, detail, {SPNP_UP, SPNP_DOWN, SPNP_UPHORZ, SPNP_DOWNHORZ}, 4);
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedMenu detail) const {
  using M = TThemedMenu;
  struct Entry {
    M detail;
    int part, state;
  };
  static const Entry kEntries[] = {
      {M::tmMenuBarBackgroundActive, MENU_BARBACKGROUND, MB_ACTIVE},
      {M::tmMenuBarBackgroundInactive, MENU_BARBACKGROUND, MB_INACTIVE},
      {M::tmMenuBarItemNormal, MENU_BARITEM, MBI_NORMAL},
      {M::tmMenuBarItemHot, MENU_BARITEM, MBI_HOT},
      {M::tmMenuBarItemPushed, MENU_BARITEM, MBI_PUSHED},
      {M::tmMenuBarItemDisabled, MENU_BARITEM, MBI_DISABLED},
      {M::tmMenuBarItemDisabledHot, MENU_BARITEM, MBI_DISABLEDHOT},
      {M::tmMenuBarItemDisabledPushed, MENU_BARITEM, MBI_DISABLEDPUSHED},
      {M::tmPopupBackground, MENU_POPUPBACKGROUND, 0},
      {M::tmPopupBorders, MENU_POPUPBORDERS, 0},
      {M::tmPopupCheckMarkNormal, MENU_POPUPCHECK, MC_CHECKMARKNORMAL},
      {M::tmPopupCheckMarkDisabled, MENU_POPUPCHECK, MC_CHECKMARKDISABLED},
      {M::tmPopupBulletNormal, MENU_POPUPCHECK, MC_BULLETNORMAL},
      {M::tmPopupBulletDisabled, MENU_POPUPCHECK, MC_BULLETDISABLED},
      {M::tmPopupCheckBackgroundDisabled, MENU_POPUPCHECKBACKGROUND, MCB_DISABLED},
      {M::tmPopupCheckBackgroundNormal, MENU_POPUPCHECKBACKGROUND, MCB_NORMAL},
      {M::tmPopupCheckBackgroundBitmap, MENU_POPUPCHECKBACKGROUND, MCB_BITMAP},
      {M::tmPopupGutter, MENU_POPUPGUTTER, 0},
      {M::tmPopupItemNormal, MENU_POPUPITEM, MPI_NORMAL},
      {M::tmPopupItemHot, MENU_POPUPITEM, MPI_HOT},
      {M::tmPopupItemDisabled, MENU_POPUPITEM, MPI_DISABLED},
      {M::tmPopupItemDisabledHot, MENU_POPUPITEM, MPI_DISABLEDHOT},
      {M::tmPopupSeparator, MENU_POPUPSEPARATOR, 0},
      {M::tmPopupSubMenuNormal, MENU_POPUPSUBMENU, MSM_NORMAL},
      {M::tmPopupSubMenuDisabled, MENU_POPUPSUBMENU, MSM_DISABLED},
  };
  TThemedElementDetails d;
  d.Element = TThemedElement::teMenu;
  // Linear scan. A detail not in the table keeps the constructed part and state.
  for (const Entry& e : kEntries)
    if (e.detail == detail) {
      d.Part = e.part;
      d.State = e.state;
    }
  return d;
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedToolBar detail) const {
  return FromRuns(TThemedElement::teToolBar, detail, {TP_BUTTON}, 4);
}

HTHEME TThemeServices::Theme(TThemedElement element) {
  int i = static_cast<int>(element);
  // Returns 0 without opening or caching anything while themes are off, so callers skip drawing.
  if (!ThemesEnabled()) return 0;
  // Opened with no window on first use and kept until UpdateThemes closes it.
  if (!themes_[i]) themes_[i] = OpenThemeData(0, kClassNames[i]);
  return themes_[i];
}

void TThemeServices::DrawElement(HDC dc, const TThemedElementDetails& details, const TRect& rect, const TRect* clip) {
  if (HTHEME t = Theme(details.Element)) DrawThemeBackground(t, dc, details.Part, details.State, &rect, clip);
}

void TThemeServices::DrawIcon(HDC dc, const TThemedElementDetails& details, const TRect& rect, HIMAGELIST images,
                              int index) {
  if (HTHEME t = Theme(details.Element)) DrawThemeIcon(t, dc, details.Part, details.State, &rect, images, index);
}

TRect TThemeServices::ContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bound) {
  TRect r = bound;
  if (HTHEME t = Theme(details.Element))
    if (FAILED(GetThemeBackgroundContentRect(t, dc, details.Part, details.State, &bound, &r))) r = bound;
  return r;
}

bool TThemeServices::HasTransparentParts(const TThemedElementDetails& details) {
  HTHEME t = Theme(details.Element);
  return t && IsThemeBackgroundPartiallyTransparent(t, details.Part, details.State);
}

void TThemeServices::DrawParentBackground(HWND wnd, HDC dc, const TThemedElementDetails* details,
                                          bool onlyIfTransparent, const TRect* rect) {
  // Skips the parent paint only when the caller asked for it and the part is known to be opaque.
  // Null details always paint.
  if (onlyIfTransparent && details && !HasTransparentParts(*details)) return;
  DrawThemeParentBackground(wnd, dc, rect);
}

void TThemeServices::UpdateThemes() {
  for (HTHEME& t : themes_) {
    // Zeroing each slot lets Theme reopen it lazily, for example after the active theme changes.
    if (t) CloseThemeData(t);
    t = 0;
  }
}

TThemeServices* ThemeServices() {
  // A function-local static, built on first call and shared by all callers.
  static TThemeServices services;
  return &services;
}
