// Where a menu item stands in its shown menu: hidden items take no line of
// the menu window, so an item's line is its position among the shown ones.
#pragma once

#include "platform/ui/Menus.h"

inline UINT ShownPosition(TMenuItem* Item) {
  UINT pos = 0;
  TMenuItem* level = Item->Parent();
  for (Integer i = 0; i < level->Count() && level->Items(i) != Item; ++i)
    if (level->Items(i)->Visible()) ++pos;
  return pos;
}
