/*
 * Paints menu items through the standard item drawing, replacing two themed backgrounds and
 * handing owner-drawn menus with handlers to DrawItem.
 */
#include "source/windows/foundation/qxmenuitem.h"

IMPLEMENT_CLASS(TqxMenuItem, TMenuItem)

namespace {
// The square behind a checked item's image on the themed look.
constexpr TColor kCheckedImageBack = static_cast<TColor>(0x69D6FF);
}  // namespace

void TqxMenuItem::AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) {
  TMenu* menu = GetParentMenu();
  bool ownerDrawn = menu && menu->IsOwnerDraw();
  // Without an owner-drawn menu and a handler, the standard drawing runs; DrawItem gets only the
  // selected flag, then OnAdvancedDrawItem paints over it with the full state.
  if (ownerDrawn && (OnAdvancedDrawItem || OnDrawItem)) {
    DrawItem(ACanvas, ARect, State.Contains(TOwnerDrawStateItem::odSelected));
    if (OnAdvancedDrawItem) OnAdvancedDrawItem(this, ACanvas, ARect, State);
    return;
  }
  DrawStandard(ACanvas, ARect, State, TopLevel);
}

void TqxMenuItem::DrawThemedTopLevelBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  bool highlighted =
      State.Contains(TOwnerDrawStateItem::odSelected) || State.Contains(TOwnerDrawStateItem::odHotLight);
  ACanvas->Brush()->SetColor(highlighted ? clMenuHighlight : clMenuBar);
  ACanvas->FillRect(ARect);
}

void TqxMenuItem::DrawThemedCheckBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State,
                                            bool ImageShown) {
  // An item without an image keeps the inherited theme check background.
  if (!ImageShown) {
    TMenuItem::DrawThemedCheckBackground(ACanvas, ARect, State, ImageShown);
    return;
  }
  ACanvas->Brush()->SetColor(kCheckedImageBack);
  ACanvas->FillRect(ARect);
}
