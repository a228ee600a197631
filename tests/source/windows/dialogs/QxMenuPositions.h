// Where a menu item stands in its shown menu: hidden items take no line of
// the menu window, so an item's line is its position among the shown ones.
// And the screen rectangle that holds a form and the menus open over it.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/ui/Menus.h"

inline UINT ShownPosition(TMenuItem* Item) {
  UINT pos = 0;
  TMenuItem* level = Item->Parent();
  for (Integer i = 0; i < level->Count() && level->Items(i) != Item; ++i)
    if (level->Items(i)->Visible()) ++pos;
  return pos;
}

inline TRect Bounding(const std::vector<TRect>& Parts) {
  TRect all = Parts.front();
  for (const TRect& r : Parts) {
    all.Left = std::min(all.Left, r.Left);
    all.Top = std::min(all.Top, r.Top);
    all.Right = std::max(all.Right, r.Right);
    all.Bottom = std::max(all.Bottom, r.Bottom);
  }
  return all;
}
