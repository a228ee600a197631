// TqxMenuItem: the item class of the grid's title pop-up menus. It draws
// itself like the platform's standard menu item, with two differences on
// the themed look:
// - a selected or hot top-level (menu-bar) item is filled with the system
//   menu-highlight colour, any other top-level item with the menu-bar
//   colour, instead of the theme's bar-item background;
// - a checked item that shows an image of its image list stands on a
//   $69D6FF square (the theme's check background otherwise).
// On an owner-drawn menu or one with images, an item with an OnDrawItem or
// OnAdvancedDrawItem handler runs its DrawItem (OnDrawItem, else the
// standard look) and then OnAdvancedDrawItem, so an advanced handler draws
// over what DrawItem drew.
#pragma once

#include "platform/ui/Menus.h"

class TqxMenuItem : public TMenuItem {
  DECLARE_CLASS(TqxMenuItem, TMenuItem)
 public:
  explicit TqxMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}

  void AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) override;

 protected:
  void DrawThemedTopLevelBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) override;
  void DrawThemedCheckBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State,
                                 bool ImageShown) override;
};
