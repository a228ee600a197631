// Internal to platform/ui: the menu handle table.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/MenuApi.h"

namespace ui::menus {

struct TItemRec {
  UINT Type = 0;   // MFT_
  UINT State = 0;  // MFS_
  UINT Id = 0;
  HMENU Sub = 0;
  String Text;     // kept for owner-drawn items too when given (hotkeys)
  ULONG_PTR Data = 0;
};

struct TMenuRec {
  bool Popup = false;
  std::vector<TItemRec> Items;
};

std::map<HMENU, TMenuRec>& MenuTable();
TMenuRec* FindMenu(HMENU Menu);

// The menu loop is told when a menu it shows changes or goes away.
void MenuChangedWhileOpen(HMENU Menu);
void MenuClosing(HMENU Menu);

}  // namespace ui::menus
