// The menu handles and their items (the Win32 menu calls).
#include <map>

#include "platform/core/SysUtils.h"
#include "platform/ui/menus/MenuCore.h"
#include "platform/ui/menus/MenuTable.h"

namespace ui::menus {

// A function-local static, so the table exists on first use whatever the order of static
// initialization. Records stay until DestroyMenu erases them.
std::map<HMENU, TMenuRec>& MenuTable() {
  static std::map<HMENU, TMenuRec> t;
  return t;
}

// std::map nodes do not move, so the pointer survives other menus being added or erased, but not
// its own menu being erased.
TMenuRec* FindMenu(HMENU h) {
  auto& t = MenuTable();
  auto it = t.find(h);
  return it == t.end() ? nullptr : &it->second;
}

namespace {

// Handles come from a counter and are never reused within the process. Operator[] creates the
// record.
HMENU NewMenu(bool popup) {
  static HMENU next = 0x00010000;
  HMENU h = next++;
  MenuTable()[h].Popup = popup;
  return h;
}

// The item at a position, or the item with that command in the menu or its
// submenus (depth first).
bool Locate(HMENU menu, UINT item, bool byPosition, HMENU& owner, std::size_t& index, int depth = 0) {
  // The depth limit ends the search with false when a menu contains itself through its submenus.
  TMenuRec* m = FindMenu(menu);
  if (!m || depth > 32) return false;
  // By position only this menu's own items count; submenus are not entered.
  if (byPosition) {
    if (item >= m->Items.size()) return false;
    owner = menu;
    index = item;
    return true;
  }
  // This menu's own items are searched before any submenu, and separators and submenu items never
  // match an Id. With command 5 both here and in a submenu, the item here is found.
  for (std::size_t i = 0; i < m->Items.size(); ++i) {
    const TItemRec& it = m->Items[i];
    if (!it.Sub && !(it.Type & MFT_SEPARATOR) && it.Id == item) {
      owner = menu;
      index = i;
      return true;
    }
  }
  // Each submenu's contents are searched before its own handle is compared with the command.
  for (std::size_t i = 0; i < m->Items.size(); ++i) {
    HMENU sub = m->Items[i].Sub;
    if (sub && Locate(sub, item, false, owner, index, depth + 1)) return true;
    // A submenu is found by its handle as command too.
    if (sub && sub == item) {
      owner = menu;
      index = i;
      return true;
    }
  }
  return false;
}

// Points into the owner's item vector, so any insertion or removal in that menu invalidates it.
TItemRec* LocateItem(HMENU menu, UINT item, bool byPosition, HMENU* ownerOut = nullptr) {
  HMENU owner = 0;
  std::size_t index = 0;
  if (!Locate(menu, item, byPosition, owner, index)) return nullptr;
  if (ownerOut) *ownerOut = owner;
  return &FindMenu(owner)->Items[index];
}

// Only the listed type and state bits are kept, so MF_POPUP and MF_BYPOSITION drop out. For a
// popup, id carries the submenu handle. For owner-drawn items the text pointer is stored as item
// data. Null text leaves Text empty.
TItemRec ItemFromFlags(UINT flags, UINT_PTR id, LPCWSTR text) {
  TItemRec r;
  r.Type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR | MFT_RIGHTJUSTIFY);
  r.State = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  if (flags & MF_POPUP) {
    r.Sub = static_cast<HMENU>(id);
  } else {
    r.Id = static_cast<UINT>(id);
  }
  if (r.Type & MFT_OWNERDRAW) r.Data = reinterpret_cast<ULONG_PTR>(text);
  else if (!(r.Type & (MFT_SEPARATOR | MFT_BITMAP)) && text) r.Text = text;
  return r;
}

// Submenus are collected before the erase, which destroys the record. MenuClosing runs first so an
// open menu hears of it. A submenu reached twice is skipped the second time because the lookup
// fails.
void DestroyTree(HMENU h, int depth = 0) {
  auto& t = MenuTable();
  auto it = t.find(h);
  if (it == t.end() || depth > 32) return;
  std::vector<HMENU> subs;
  for (auto& i : it->second.Items)
    if (i.Sub) subs.push_back(i.Sub);
  MenuClosing(h);
  t.erase(it);
  for (HMENU s : subs) DestroyTree(s, depth + 1);
}

// Fields outside fMask are left as they are. MIIM_STRING is applied after MIIM_TYPE, so its text
// wins when both are set.
void ApplyInfo(TItemRec& r, const MENUITEMINFOW* info) {
  UINT mask = info->fMask;
  if (mask & MIIM_TYPE) {
    r.Type = info->fType;
    if (!(r.Type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
      r.Text = info->dwTypeData ? String(info->dwTypeData) : String();
  }
  if (mask & MIIM_FTYPE) r.Type = info->fType;
  if (mask & MIIM_STRING) r.Text = info->dwTypeData ? String(info->dwTypeData) : String();
  if (mask & MIIM_STATE) r.State = info->fState;
  if (mask & MIIM_ID) r.Id = info->wID;
  if (mask & MIIM_SUBMENU) r.Sub = info->hSubMenu;
  if (mask & MIIM_DATA) r.Data = info->dwItemData;
}

}  // namespace
}  // namespace ui::menus

using namespace ui::menus;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  // References from other menus are cleared first so no item keeps a handle that is about to go.
  // DestroyTree then erases every nested submenu too.
  if (!FindMenu(menu)) return FALSE;
  // Items of other menus that pointed at it lose their submenu.
  for (auto& [h, m] : MenuTable())
    for (auto& i : m.Items)
      if (i.Sub == menu) i.Sub = 0;
  DestroyTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

// A popup item is refused unless its submenu already exists. MenuChangedWhileOpen lets an open
// menu pick up the change.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  TMenuRec* m = FindMenu(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id))) return FALSE;
  m->Items.push_back(ItemFromFlags(flags, id, text));
  MenuChangedWhileOpen(menu);
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  TMenuRec* m = FindMenu(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id))) return FALSE;
  TItemRec r = ItemFromFlags(flags, id, text);
  // With -1 or a position past the end the item is appended: position 10 in a three-item menu
  // inserts at 3.
  if (flags & MF_BYPOSITION) {
    std::size_t at = position == static_cast<UINT>(-1) ? m->Items.size() : std::min<std::size_t>(position, m->Items.size());
    m->Items.insert(m->Items.begin() + static_cast<std::ptrdiff_t>(at), r);
    MenuChangedWhileOpen(menu);
    return TRUE;
  }
  // By command, the item goes before the found one in whichever menu holds it, possibly a submenu.
  // An unknown command appends to this menu.
  HMENU owner = 0;
  std::size_t index = 0;
  if (!Locate(menu, position, false, owner, index)) {
    m->Items.push_back(r);
    MenuChangedWhileOpen(menu);
    return TRUE;
  }
  auto& items = FindMenu(owner)->Items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), r);
  MenuChangedWhileOpen(owner);
  return TRUE;
}

// The whole item is replaced, so state and data not carried by flags are lost.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  HMENU owner = 0;
  TItemRec* r = LocateItem(menu, position, (flags & MF_BYPOSITION) != 0, &owner);
  if (!r) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id))) return FALSE;
  *r = ItemFromFlags(flags, id, text);
  MenuChangedWhileOpen(owner);
  return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
  TMenuRec* m = FindMenu(menu);
  if (!m || !info) return FALSE;
  // The check applies only to a nonzero handle, so hSubMenu 0 is accepted. The new item starts
  // from defaults and takes only the masked fields.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !FindMenu(info->hSubMenu)) return FALSE;
  TItemRec r;
  ApplyInfo(r, info);
  HMENU owner = menu;
  std::size_t at = m->Items.size();
  if (byPosition) {
    if (item != static_cast<UINT>(-1)) at = std::min<std::size_t>(item, m->Items.size());
  } else {
    std::size_t index = 0;
    if (Locate(menu, item, false, owner, index)) at = index;
    else owner = menu;
  }
  auto& items = FindMenu(owner)->Items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), r);
  MenuChangedWhileOpen(owner);
  return TRUE;
}

// Only the masked fields of the existing item change.
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
  HMENU owner = 0;
  TItemRec* r = LocateItem(menu, item, byPosition, &owner);
  if (!r || !info) return FALSE;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !FindMenu(info->hSubMenu)) return FALSE;
  ApplyInfo(*r, info);
  MenuChangedWhileOpen(owner);
  return TRUE;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  TItemRec* r = LocateItem(menu, item, byPosition);
  if (!r || !info) return FALSE;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = r->Type;
  if (mask & MIIM_STATE) info->fState = r->State;
  if (mask & MIIM_ID) info->wID = r->Id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = r->Sub;
  if (mask & MIIM_DATA) info->dwItemData = r->Data;
  // At most cch - 1 characters are copied, plus a terminator. cch is then set to the full text
  // length, so a null buffer or a cch of 0 learns the size. For "Open" with cch 3, "Op" is copied
  // and cch becomes 4.
  if (mask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch > 0) {
      std::size_t n = std::min<std::size_t>(r->Text.size(), info->cch - 1);
      std::copy(r->Text.begin(), r->Text.begin() + static_cast<std::ptrdiff_t>(n), info->dwTypeData);
      info->dwTypeData[n] = 0;
    }
    info->cch = static_cast<UINT>(r->Text.size());
  }
  return TRUE;
}

namespace {
// Shared by RemoveMenu and DeleteMenu, and only DeleteMenu destroys the item's submenu. The handle
// is read before the erase invalidates the item.
BOOL RemoveOrDelete(HMENU menu, UINT position, UINT flags, bool destroy) {
  HMENU owner = 0;
  std::size_t index = 0;
  if (!Locate(menu, position, (flags & MF_BYPOSITION) != 0, owner, index)) return FALSE;
  auto& items = FindMenu(owner)->Items;
  HMENU sub = items[index].Sub;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  MenuChangedWhileOpen(owner);
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}
}  // namespace

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveOrDelete(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveOrDelete(menu, position, flags, true); }

// Returns -1 for an unknown menu.
int GetMenuItemCount(HMENU menu) {
  TMenuRec* m = FindMenu(menu);
  return m ? static_cast<int>(m->Items.size()) : -1;
}

// Returns -1 for submenu items, positions out of range and unknown menus.
UINT GetMenuItemID(HMENU menu, int position) {
  TMenuRec* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->Items.size()) return static_cast<UINT>(-1);
  const TItemRec& r = m->Items[static_cast<std::size_t>(position)];
  return r.Sub ? static_cast<UINT>(-1) : r.Id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  TMenuRec* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->Items.size()) return 0;
  return m->Items[static_cast<std::size_t>(position)].Sub;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  TItemRec* r = LocateItem(menu, id, (flags & MF_BYPOSITION) != 0);
  if (!r) return static_cast<UINT>(-1);
  // Combines state, the listed type bits and, for popups, MF_POPUP plus the submenu's item count
  // shifted left 8. A three-item submenu adds 0x300. An unknown submenu adds no count.
  UINT s = r->State | (r->Type & (MFT_SEPARATOR | MFT_MENUBREAK | MFT_MENUBARBREAK | MFT_OWNERDRAW | MFT_BITMAP));
  if (r->Sub) {
    TMenuRec* sub = FindMenu(r->Sub);
    s |= MF_POPUP | (sub ? static_cast<UINT>(sub->Items.size()) << 8 : 0);
  }
  return s;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
  TItemRec* r = LocateItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!r) return 0;
  int n = static_cast<int>(r->Text.size());
  // Returns the text length when there is no buffer. Otherwise it returns the count copied, at
  // most maxCount - 1: "Save" with maxCount 3 gives "Sa" and returns 2.
  if (!buffer || maxCount <= 0) return n;
  n = std::min(n, maxCount - 1);
  std::copy(r->Text.begin(), r->Text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  HMENU owner = 0;
  TItemRec* r = LocateItem(menu, item, (check & MF_BYPOSITION) != 0, &owner);
  if (!r) return static_cast<DWORD>(-1);
  // Only the MF_CHECKED bit of check is applied. The result is the previous checked bit, or -1
  // when the item is not found.
  DWORD old = r->State & MF_CHECKED;
  r->State = (r->State & ~MF_CHECKED) | (check & MF_CHECKED);
  MenuChangedWhileOpen(owner);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HMENU owner = 0;
  TItemRec* r = LocateItem(menu, item, (enable & MF_BYPOSITION) != 0, &owner);
  if (!r) return -1;
  // Returns the previous grayed and disabled bits, or -1 when the item is not found.
  BOOL old = static_cast<BOOL>(r->State & (MF_GRAYED | MF_DISABLED));
  r->State = (r->State & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  MenuChangedWhileOpen(owner);
  return old;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  TMenuRec* m = FindMenu(menu);
  if (!m) return FALSE;
  // Looks only in this menu, not its submenus, and clears the default from every item that does
  // not match. Item -1 clears them all and returns TRUE. A command that matches nothing still
  // clears them all but returns FALSE.
  bool found = item == static_cast<UINT>(-1);
  for (std::size_t i = 0; i < m->Items.size(); ++i) {
    TItemRec& r = m->Items[i];
    bool hit = item != static_cast<UINT>(-1) && (byPosition ? i == item : (!r.Sub && r.Id == item));
    if (hit) found = true;
    r.State = hit ? (r.State | MFS_DEFAULT) : (r.State & ~MFS_DEFAULT);
  }
  MenuChangedWhileOpen(menu);
  return found ? TRUE : FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
  (void)flags;
  TMenuRec* m = FindMenu(menu);
  if (!m) return static_cast<UINT>(-1);
  for (std::size_t i = 0; i < m->Items.size(); ++i)
    if (m->Items[i].State & MFS_DEFAULT) return byPosition ? static_cast<UINT>(i) : m->Items[i].Id;
  return static_cast<UINT>(-1);
}
