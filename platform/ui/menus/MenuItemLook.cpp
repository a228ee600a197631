// The standard look of an owner-drawn menu item: classic, mirrored for a
// right-to-left menu, or drawn with the theme's menu parts.
#include <algorithm>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Menus.h"
#include "platform/ui/menus/MenuCore.h"

namespace {

UINT OdsOf(TOwnerDrawState State) {
  // Translates the state set into ODS_ bits for DrawStandardItem. odHotLight has no entry, so
  // hot-light alone does not highlight the classic look.
  static constexpr std::pair<TOwnerDrawStateItem, UINT> kMap[] = {
      {TOwnerDrawStateItem::odSelected, ODS_SELECTED}, {TOwnerDrawStateItem::odGrayed, ODS_GRAYED},
      {TOwnerDrawStateItem::odDisabled, ODS_DISABLED}, {TOwnerDrawStateItem::odChecked, ODS_CHECKED},
      {TOwnerDrawStateItem::odDefault, ODS_DEFAULT},   {TOwnerDrawStateItem::odNoAccel, ODS_NOACCEL},
  };
  UINT ods = 0;
  for (auto [item, flag] : kMap)
    if (State.Contains(item)) ods |= flag;
  return ods;
}

// The menu theme, when the themed look applies (0 otherwise).
HTHEME MenuTheme() {
  // The themed look needs enabled themes and a passing CheckWin32Version(6); otherwise the classic
  // drawing is used.
  if (!ThemeServices()->ThemesEnabled() || !CheckWin32Version(6)) return 0;
  return ThemeServices()->Theme(TThemedElement::teMenu);
}

// Grayed counts as disabled, for colors and for the theme states.
bool Disabled(TOwnerDrawState State) {
  return State.Contains(TOwnerDrawStateItem::odDisabled) || State.Contains(TOwnerDrawStateItem::odGrayed);
}
bool Highlighted(TOwnerDrawState State) {
  // Hot-light counts as highlighted in the themed popup look; the top-level look tells pushed and
  // hot apart in DrawThemedTopLevelBackground.
  return State.Contains(TOwnerDrawStateItem::odSelected) || State.Contains(TOwnerDrawStateItem::odHotLight);
}

// Draws one vertically centered line and restores the DC's mode, color and font. With noAccel the
// '&' prefix is still taken as a prefix, but its underline is hidden.
void DrawLabel(HDC dc, const String& text, RECT r, UINT align, COLORREF color, bool bold, bool noAccel) {
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, color);
  HGDIOBJ oldFont = SelectObject(dc, ui::GuiFont(bold));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_SINGLELINE | DT_VCENTER | align | (noAccel ? DT_HIDEPREFIX : 0));
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

}  // namespace

void TMenuItem::DrawStandard(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) {
  if (MenuTheme()) {
    DrawThemed(ACanvas, ARect, State, TopLevel);
    return;
  }
  TMenu* menu = GetParentMenu();
  // Mirrored when the parent menu's BiDiMode is not left-to-right; an item with no parent menu is
  // drawn left to right.
  bool rtl = menu && menu->BiDiMode() != TBiDiMode::bdLeftToRight;
  UINT ods = OdsOf(State);
  String text = caption_;
  // The shortcut goes after a tab, which DrawStandardItem splits back off; separators never get
  // one.
  if (shortCut_ && !IsLine()) text += u"\t" + ShortCutToText(shortCut_);
  HDC dc = ACanvas->Handle();
  TCustomImageList* images = GetImageList();
  // An image is drawn only for an index inside the list.
  bool image = images && imageIndex_ >= 0 && imageIndex_ < images->Count() && !IsLine();
  // The extra width of the image column beyond kCheckWidth: 24-pixel images give 24 + 4 - 20 = 8,
  // while 16-pixel ones give 0. It depends only on the list, so every item of the menu shifts its
  // text the same way, with or without an image of its own.
  Integer shift = images && !IsLine() ? std::max<Integer>(0, images->Width() + 4 - ui::menus::kCheckWidth) : 0;
  TRect textRect = ARect;
  if (shift) {
    // The wider image column is part of the item: drawn in the item's
    // background, the text moves away from it.
    RECT col = rtl ? RECT{ARect.Right - shift, ARect.Top, ARect.Right, ARect.Bottom}
                   : RECT{ARect.Left, ARect.Top, ARect.Left + shift, ARect.Bottom};
    FillRect(dc, &col, GetSysColorBrush((ods & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (rtl) textRect.Right -= shift;
    else textRect.Left += shift;
  }
  ui::menus::DrawStandardItem(dc, textRect, text, IsLine(), ods, radioItem_, !items_.empty(), image, rtl);
  if (image) {
    // The image sits 2 pixels from the item's leading edge, centered vertically: an item 22 high
    // and an image 16 high give y = Top + 3.
    Integer x = rtl ? ARect.Right - 2 - images->Width() : ARect.Left + 2;
    Integer y = ARect.Top + (ARect.Height() - images->Height()) / 2;
    if (checked_) {
      // A checked item's image sits on a sunken square.
      RECT sq{x - 1, y - 1, x + images->Width() + 1, y + images->Height() + 1};
      DrawEdge(dc, &sq, BDR_SUNKENOUTER, BF_RECT);
    }
    images->Draw(ACanvas, x, y, imageIndex_, enabled_);
  }
}

void TMenuItem::DrawThemed(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
  HTHEME theme = MenuTheme();
  HDC dc = ACanvas->Handle();
  RECT r = ARect;
  bool disabled = Disabled(State);
  COLORREF textColor = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
  bool noAccel = State.Contains(TOwnerDrawStateItem::odNoAccel);
  // A bar item gets the bar background and a centered caption, bold for the default item, with no
  // check, image or shortcut.
  if (TopLevel) {
    DrawThemedTopLevelBackground(ACanvas, ARect, State);
    DrawLabel(dc, caption_, r, DT_CENTER, textColor, default_, noAccel);
    return;
  }
  DrawThemeBackground(theme, dc, MENU_POPUPBACKGROUND, 0, &r, nullptr);
  TCustomImageList* images = GetImageList();
  // The gutter column is as wide as the widest of the check column and the images plus 4.
  Integer column = ui::menus::kCheckWidth;
  if (images) column = std::max<Integer>(column, images->Width() + 4);
  // The gutter is the last 2 pixels of that column; separators are drawn only to its right.
  RECT gutter{r.Left + column - 2, r.Top, r.Left + column, r.Bottom};
  DrawThemeBackground(theme, dc, MENU_POPUPGUTTER, 0, &gutter, nullptr);
  if (IsLine()) {
    RECT sep{r.Left + column, r.Top, r.Right, r.Bottom};
    DrawThemeBackground(theme, dc, MENU_POPUPSEPARATOR, 0, &sep, nullptr);
    return;
  }
  bool hot = Highlighted(State);
  // Disabled items keep a hot state of their own, so a highlighted disabled item still shows the
  // selection.
  int itemState = disabled ? (hot ? MPI_DISABLEDHOT : MPI_DISABLED) : (hot ? MPI_HOT : MPI_NORMAL);
  DrawThemeBackground(theme, dc, MENU_POPUPITEM, itemState, &r, nullptr);
  bool image = images && imageIndex_ >= 0 && imageIndex_ < images->Count();
  // The check square fills the column less a margin; with an image it becomes a box 1 pixel larger
  // on each side of the image, which the image is then drawn inside.
  TRect square{r.Left + 1, r.Top + 1, r.Left + column - 3, r.Bottom - 1};
  if (image) {
    Integer x = r.Left + 2, y = r.Top + (ARect.Height() - images->Height()) / 2;
    square = TRect{x - 1, y - 1, x + images->Width() + 1, y + images->Height() + 1};
  }
  if (checked_) DrawThemedCheckBackground(ACanvas, square, State, image);
  if (image) {
    images->Draw(ACanvas, square.Left + 1, square.Top + 1, imageIndex_, enabled_);
  } else if (checked_) {
    RECT mark = square;
    int part = radioItem_ ? (disabled ? MC_BULLETDISABLED : MC_BULLETNORMAL)
                          : (disabled ? MC_CHECKMARKDISABLED : MC_CHECKMARKNORMAL);
    DrawThemeBackground(theme, dc, MENU_POPUPCHECK, part, &mark, nullptr);
  }
  // Caption and shortcut share one rect between the gutter and the arrow column, left and right
  // aligned. The shortcut is drawn with DT_NOPREFIX, so an '&' in it shows as is.
  RECT tr{r.Left + column + 4, r.Top, r.Right - ui::menus::kArrowWidth, r.Bottom};
  DrawLabel(dc, caption_, tr, DT_LEFT, textColor, default_, noAccel);
  if (shortCut_) DrawLabel(dc, ShortCutToText(shortCut_), tr, DT_RIGHT | DT_NOPREFIX, textColor, false, true);
  if (!items_.empty()) {
    RECT arrow{r.Right - ui::menus::kArrowWidth, r.Top, r.Right, r.Bottom};
    DrawThemeBackground(theme, dc, MENU_POPUPSUBMENU, disabled ? MSM_DISABLED : MSM_NORMAL, &arrow, nullptr);
  }
}

void TMenuItem::DrawThemedTopLevelBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  bool disabled = Disabled(State);
  bool pushed = State.Contains(TOwnerDrawStateItem::odSelected);
  bool hot = State.Contains(TOwnerDrawStateItem::odHotLight);
  // Pushed wins over hot, for enabled and disabled items alike.
  int state = disabled ? (pushed ? MBI_DISABLEDPUSHED : hot ? MBI_DISABLEDHOT : MBI_DISABLED)
                       : (pushed ? MBI_PUSHED : hot ? MBI_HOT : MBI_NORMAL);
  RECT r = ARect;
  DrawThemeBackground(MenuTheme(), ACanvas->Handle(), MENU_BARITEM, state, &r, nullptr);
}

void TMenuItem::DrawThemedCheckBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State,
                                          bool ImageShown) {
  // Disabled wins over the bitmap state.
  int state = Disabled(State) ? MCB_DISABLED : ImageShown ? MCB_BITMAP : MCB_NORMAL;
  RECT r = ARect;
  DrawThemeBackground(MenuTheme(), ACanvas->Handle(), MENU_POPUPCHECKBACKGROUND, state, &r, nullptr);
}
