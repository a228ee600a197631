// The framework's menu classes: items with their command ids, menus that
// build their menu handles before being shown, popup menus, the window that
// owns shown menus, hotkeys, line reduction and shortcut texts.
#include <algorithm>
#include <map>

#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/common/ImageListLink.h"
#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/menus/MenuCore.h"
#include "platform/ui/winsys/ClassRegistration.h"

// Defined at the end of this file. TMenu's constructor calls it, so the control hooks are set as
// soon as any menu exists.
void InstallMenuHooks();

namespace {

// Maps each command id to the item holding it. Every TMenuItem adds itself at construction and
// removes the entry at destruction only if the entry still points to it. WM_COMMAND dispatch,
// FindMenuItemByCommand and LiveItem all read this map.
std::map<Word, TMenuItem*>& Commands() {
  static std::map<Word, TMenuItem*> m;
  return m;
}

// A command id no live item uses (1..0xFFFF, going round).
Word UniqueCommand(TMenuItem* item) {
  // next survives between calls, so ids keep rising and wrap from 0xFFFF back to 1, skipping 0. At
  // most 0x10000 candidates are tried. That covers all 65535 ids, so 0 is returned, with nothing
  // stored, only when every id is taken.
  static Word next = 0;
  auto& c = Commands();
  for (int tries = 0; tries < 0x10000; ++tries) {
    ++next;
    if (next == 0) next = 1;
    if (!c.count(next)) {
      c[next] = item;
      return next;
    }
  }
  return 0;
}

// Owner-draw messages carry an item pointer in itemData. Scanning the live items' pointers means a
// pointer left by a freed item matches nothing and is never dereferenced.
TMenuItem* LiveItem(ULONG_PTR data) {
  for (auto& [cmd, item] : Commands())
    if (reinterpret_cast<ULONG_PTR>(item) == data) return item;
  return nullptr;
}

// Every live TMenu: the constructor adds it and the destructor removes it. Command dispatch and
// submenu handle lookups walk this list.
std::vector<TMenu*>& Menus() {
  static std::vector<TMenu*> v;
  return v;
}

// Only ASCII digits and letters can become automatic hotkeys.
bool IsHotkeyChar(Char c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

// ---- Hotkeys and shortcut texts -------------------------------------------------

String StripHotkey(const String& text) {
  // A doubled "&&" becomes a literal "&" and a single "&" is dropped, so "Save && &Exit" becomes
  // "Save & Exit". A lone trailing "&" is dropped too.
  String r;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        r += u'&';
        ++i;
      }
      continue;
    }
    r += text[i];
  }
  return r;
}

// Returns the character after the first single "&", skipping "&&" pairs. "A&&B&c" skips the pair
// at positions 1 and 2, then returns "c". A trailing "&" yields an empty string, because the loop
// stops one character before the end.
String GetHotkey(const String& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return String(1, text[i + 1]);
  }
  return String();
}

namespace {
struct TKeyName {
  Word Key;
  const Char* Name;
};
// These names are checked before the letter, digit, function-key and numpad rules in KeyName.
const TKeyName kKeyNames[] = {
    {VK_BACK, u"BkSp"}, {VK_TAB, u"Tab"},    {VK_ESCAPE, u"Esc"},  {VK_RETURN, u"Enter"}, {VK_SPACE, u"Space"},
    {VK_PRIOR, u"PgUp"}, {VK_NEXT, u"PgDn"}, {VK_END, u"End"},     {VK_HOME, u"Home"},    {VK_LEFT, u"Left"},
    {VK_UP, u"Up"},      {VK_RIGHT, u"Right"}, {VK_DOWN, u"Down"}, {VK_INSERT, u"Ins"},   {VK_DELETE, u"Del"},
};

// Letters and digits use their character, because those virtual key codes equal the uppercase
// ASCII codes. A key with no name gives an empty string, which both shortcut conversions treat as
// no key.
String KeyName(Word key) {
  for (auto& k : kKeyNames)
    if (k.Key == key) return k.Name;
  if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) return String(1, static_cast<Char>(key));
  if (key >= VK_F1 && key <= VK_F24) return u"F" + IntToStr(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return u"Num " + IntToStr(key - VK_NUMPAD0);
  switch (key) {
    case VK_MULTIPLY: return u"Num *";
    case VK_ADD: return u"Num +";
    case VK_SUBTRACT: return u"Num -";
    case VK_DIVIDE: return u"Num /";
    case VK_DECIMAL: return u"Num Del";
    default: return String();
  }
}
}  // namespace

// The key is in the low byte and the modifiers are in the scShift, scCtrl and scAlt bits, always
// written in Shift, Ctrl, Alt order. For example, scCtrl together with 'S' gives "Ctrl+S". An
// unnamed key yields an empty text even when modifiers are set.
String ShortCutToText(TShortCut sc) {
  String name = KeyName(static_cast<Word>(sc & 0xFF));
  if (name.empty()) return String();
  String r;
  if (sc & scShift) r += u"Shift+";
  if (sc & scCtrl) r += u"Ctrl+";
  if (sc & scAlt) r += u"Alt+";
  return r + name;
}

// Modifier prefixes are stripped case-insensitively, in any order and repeatedly. For
// "alt+ctrl+f5", the first pass strips Alt+ and the second pass strips Ctrl+. Then "f5" matches
// KeyName(VK_F5), giving VK_F5 with scCtrl and scAlt set. A prefix is stripped only when text
// follows it. An unknown key name returns 0.
TShortCut TextToShortCut(const String& text) {
  String s = text;
  TShortCut mods = 0;
  for (bool more = true; more;) {
    more = false;
    struct TMod {
      const Char* Prefix;
      TShortCut Bit;
    };
    for (TMod m : {TMod{u"Shift+", scShift}, TMod{u"Ctrl+", scCtrl}, TMod{u"Alt+", scAlt}}) {
      String p = m.Prefix;
      if (s.size() > p.size() && SameText(s.substr(0, p.size()), p)) {
        mods |= m.Bit;
        s = s.substr(p.size());
        more = true;
      }
    }
  }
  // Codes 8 to 254 cover every key KeyName can name, and the lowest matching code wins.
  for (Word k = 8; k < 255; ++k) {
    String n = KeyName(k);
    if (!n.empty() && SameText(n, s)) return static_cast<TShortCut>(k | mods);
  }
  return 0;
}

// ---- TMenuItem -----------------------------------------------------------------


TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { command_ = UniqueCommand(this); }

// Each child's parent_ is cleared before it is freed, so the child's destructor does not call
// Remove on this item while items_ is being emptied. Only then does this item detach from its own
// parent, free its handle and give up its command id.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    c->parent_ = nullptr;
    items_.pop_back();
    c->Free();
  }
  if (parent_) parent_->Remove(this);
  FreeHandle();
  auto& c = Commands();
  auto it = c.find(command_);
  if (it != c.end() && it->second == this) c.erase(it);
}

// An out-of-range index throws before anything is read, which Delete relies on.
TMenuItem* TMenuItem::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError(u"Menu index out of range");
  return items_[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Add(const std::vector<TMenuItem*>& AItems) {
  for (TMenuItem* i : AItems) Add(i);
}

// A null item is ignored, and an item that already has a parent throws. The walk up from this item
// rejects inserting an item into itself or into one of its own descendants, which would form a
// cycle. The index is clamped, so Insert(99, x) on three items appends at position 3.
void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->parent_) throw EMenuError(u"Menu inserted twice");
  for (TMenuItem* p = this; p; p = p->parent_)
    if (p == Item) throw EMenuError(u"Sub-menu is not in menu");
  Index = std::clamp<Integer>(Index, 0, Count());
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  MenuChanged(true);
}

void TMenuItem::Delete(Integer Index) {
  TMenuItem* i = Items(Index);
  Remove(i);
  i->Free();
}

// An item that is not a child is ignored. The removed item is detached but not freed.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
  MenuChanged(true);
}

// Deleting from the end keeps every remaining index valid.
void TMenuItem::Clear() {
  while (!items_.empty()) Delete(Count() - 1);
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

// Captions are compared without hotkey markers and case-insensitively, so Find("open") matches
// "&Open". The first match wins.
TMenuItem* TMenuItem::Find(const String& ACaption) {
  String want = StripHotkey(ACaption);
  for (TMenuItem* i : items_)
    if (SameText(StripHotkey(i->caption_), want)) return i;
  return nullptr;
}

Integer TMenuItem::MenuIndex() { return parent_ ? parent_->IndexOf(this) : -1; }

// The index is clamped to the existing positions. Because Remove shortens the list, the index
// means the position after removal. A move fires MenuChanged twice, once for Remove and once for
// Insert.
void TMenuItem::SetMenuIndex(Integer Value) {
  if (!parent_) return;
  TMenuItem* p = parent_;
  Value = std::clamp<Integer>(Value, 0, p->Count() - 1);
  if (Value == MenuIndex()) return;
  p->Remove(this);
  p->Insert(Value, this);
}

// Only a TMenu's root item has menu_ set, so the root of a free-standing item tree yields nullptr.
TMenu* TMenuItem::GetParentMenu() {
  TMenuItem* r = this;
  while (r->parent_) r = r->parent_;
  return r->menu_;
}

// The item's own SubMenuImages is skipped: the nearest ancestor that has one decides, and the
// menu's Images is the fallback.
TCustomImageList* TMenuItem::GetImageList() {
  for (TMenuItem* p = parent_; p; p = p->parent_) {
    if (p->subMenuImages_) return p->subMenuImages_;
  }
  TMenu* m = GetParentMenu();
  return m ? m->Images() : nullptr;
}

void TMenuItem::SetCaption(const String& V) {
  if (V == caption_) return;
  caption_ = V;
  MenuChanged(true);
}

// Group 0 means the item is in no radio group. Checked radio siblings in the same group are
// unchecked directly rather than through SetChecked, so this does not recurse.
void TMenuItem::TurnSiblingsOff() {
  if (!parent_ || groupIndex_ == 0) return;
  for (TMenuItem* s : parent_->items_)
    if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_ && s->checked_) {
      s->checked_ = false;
      s->MenuChanged(true);
    }
}

void TMenuItem::SetChecked(bool V) {
  if (V == checked_) return;
  checked_ = V;
  if (V && radioItem_) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetEnabled(bool V) {
  if (V == enabled_) return;
  enabled_ = V;
  MenuChanged(true);
}

// Clearing every sibling, this item included, keeps at most one default per level.
void TMenuItem::SetDefault(bool V) {
  if (V == default_) return;
  // One default item per menu level.
  if (V && parent_)
    for (TMenuItem* s : parent_->items_) s->default_ = false;
  default_ = V;
  MenuChanged(true);
}

void TMenuItem::SetVisible(bool V) {
  if (V == visible_) return;
  visible_ = V;
  MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak V) {
  if (V == break_) return;
  break_ = V;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut V) {
  if (V == shortCut_) return;
  shortCut_ = V;
  MenuChanged(true);
}

void TMenuItem::SetImageIndex(TImageIndex V) {
  if (V == imageIndex_) return;
  imageIndex_ = V;
  MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool V) {
  if (V == radioItem_) return;
  radioItem_ = V;
  if (checked_ && V) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetGroupIndex(Byte V) {
  if (V == groupIndex_) return;
  groupIndex_ = V;
  if (checked_ && radioItem_) TurnSiblingsOff();
  MenuChanged(true);
}

// The free notification lets Notification clear this pointer when the image list is destroyed.
void TMenuItem::SetSubMenuImages(TCustomImageList* V) {
  if (subMenuImages_ == V) return;
  if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
  subMenuImages_ = V;
  if (V) V->FreeNotification(this);
  MenuChanged(true);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == subMenuImages_) {
    subMenuImages_ = nullptr;
    MenuChanged(true);
  }
}

// Inside a menu, a rebuild marks the menu dirty so its next Handle() call rebuilds it. OnChange is
// skipped while the menu is loading, and ItemsChanged lets a TMainMenu refresh its bar. Outside
// any menu, the tree root's handle is freed, so TMenuItem::Handle rebuilds it on the next call.
void TMenuItem::MenuChanged(bool Rebuild) {
  TMenu* m = GetParentMenu();
  if (m) {
    if (Rebuild) m->dirty_ = true;
    if (m->OnChange && !m->ComponentState().Contains(TComponentStateItem::csLoading)) m->OnChange(m, this, Rebuild);
    m->ItemsChanged();
  } else if (Rebuild) {
    TMenuItem* r = this;
    while (r->parent_) r = r->parent_;
    r->FreeHandle();
  }
}

// Walking up from this item, the first maAutomatic or maManual setting decides and maParent
// defers. If every item defers, the menu's setting decides, and an item with no menu defaults to
// automatic.
bool TMenuItem::IsAutoHotkeys() {
  for (TMenuItem* i = this; i; i = i->parent_) {
    if (i->autoHotkeys_ == TMenuItemAutoFlag::maAutomatic) return true;
    if (i->autoHotkeys_ == TMenuItemAutoFlag::maManual) return false;
  }
  TMenu* m = GetParentMenu();
  return !m || m->AutoHotkeys() == TMenuAutoFlag::maAutomatic;
}

bool TMenuItem::IsAutoLineReduction() {
  for (TMenuItem* i = this; i; i = i->parent_) {
    if (i->autoLineReduction_ == TMenuItemAutoFlag::maAutomatic) return true;
    if (i->autoLineReduction_ == TMenuItemAutoFlag::maManual) return false;
  }
  TMenu* m = GetParentMenu();
  return !m || m->AutoLineReduction() == TMenuAutoFlag::maAutomatic;
}

// The setting of this item governs the captions of its children. The hotkeys that children already
// have are collected, uppercased. Each visible, non-line child without a hotkey then gets "&"
// before its first free ASCII letter or digit. With siblings "&File" and "Find", F is taken, so
// "Find" becomes "F&ind". Captions are written directly, and each level that changed, its own or a
// descendant's, fires MenuChanged.
bool TMenuItem::RethinkHotkeys() {
  bool changed = false;
  if (IsAutoHotkeys()) {
    // Letters already taken by the siblings' own hotkeys.
    std::vector<Char> used;
    for (TMenuItem* i : items_) {
      String hk = GetHotkey(i->caption_);
      if (!hk.empty()) used.push_back(fw::AsciiUpper(hk[0]));
    }
    for (TMenuItem* i : items_) {
      if (!i->visible_ || i->IsLine() || i->caption_.empty() || !GetHotkey(i->caption_).empty()) continue;
      for (std::size_t k = 0; k < i->caption_.size(); ++k) {
        Char c = i->caption_[k];
        if (!IsHotkeyChar(c) || std::find(used.begin(), used.end(), fw::AsciiUpper(c)) != used.end()) continue;
        used.push_back(fw::AsciiUpper(c));
        String nc = i->caption_;
        nc.insert(k, 1, u'&');
        i->caption_ = nc;
        changed = true;
        break;
      }
    }
  }
  for (TMenuItem* i : items_)
    if (i->RethinkHotkeys()) changed = true;
  if (changed) MenuChanged(true);
  return changed;
}

// With reduction on, each separator's hidden flag is recomputed from scratch, so turning reduction
// off shows every separator again. Take visible items Line, A, Line, Line, B, Line: the first Line
// is hidden because nothing precedes it, and the fourth because it follows a shown line. The last
// Line is hidden after the loop, leaving A, Line, B. Invisible items leave lastShownLine
// unchanged.
bool TMenuItem::RethinkLines() {
  bool changed = false;
  bool reduce = IsAutoLineReduction();
  // Walk the visible items: a separator is hidden when nothing visible
  // precedes it, when it follows another shown separator, or when nothing
  // visible follows it.
  TMenuItem* lastShownLine = nullptr;
  bool anyBefore = false;
  for (TMenuItem* i : items_) {
    bool wasHidden = i->lineHidden_;
    i->lineHidden_ = false;
    if (!i->visible_) {
      if (wasHidden) changed = true;
      continue;
    }
    if (i->IsLine()) {
      if (reduce && (!anyBefore || lastShownLine)) i->lineHidden_ = true;
      else lastShownLine = i;
    } else {
      anyBefore = true;
      lastShownLine = nullptr;
    }
    if (wasHidden != i->lineHidden_) changed = true;
  }
  // A non-null lastShownLine here means no visible non-line item follows it.
  if (reduce && lastShownLine && !lastShownLine->lineHidden_) {
    lastShownLine->lineHidden_ = true;
    changed = true;
  }
  for (TMenuItem* i : items_)
    if (i->RethinkLines()) changed = true;
  if (changed) MenuChanged(true);
  return changed;
}

// The children run first, while this item's handle_ is still set, so they see a parent handle and
// skip DestroyMenu. Only the topmost handle is destroyed.
void TMenuItem::FreeHandle() {
  for (TMenuItem* i : items_) i->FreeHandle();
  if (handle_) {
    // Only the top handle is destroyed: that takes the submenus with it.
    if (!parent_ || !parent_->handle_) DestroyMenu(handle_);
    handle_ = 0;
  }
}

// One entry is appended, by position -1, for each visible child whose separator is not hidden.
// dwItemData holds the item pointer that LiveItem checks in owner-draw messages. A shortcut is
// added after a tab, for example "&Save\tCtrl+S". Each submenu is fully built before its entry is
// inserted, which sets the children's handle_.
void TMenuItem::BuildInto(HMENU Menu) {
  TMenu* m = GetParentMenu();
  bool ownerDraw = m && m->IsOwnerDraw();
  for (TMenuItem* i : items_) {
    if (!i->visible_ || i->lineHidden_) continue;
    MENUITEMINFOW mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
    bool line = i->IsLine();
    mi.fType = line ? MFT_SEPARATOR : MFT_STRING;
    if (ownerDraw) mi.fType |= MFT_OWNERDRAW;
    if (i->break_ == TMenuBreak::mbBreak) mi.fType |= MFT_MENUBREAK;
    if (i->break_ == TMenuBreak::mbBarBreak) mi.fType |= MFT_MENUBARBREAK;
    if (i->radioItem_) mi.fType |= MFT_RADIOCHECK;
    if (i->checked_) mi.fState |= MFS_CHECKED;
    if (!i->enabled_) mi.fState |= MFS_GRAYED;
    if (i->default_) mi.fState |= MFS_DEFAULT;
    mi.wID = i->command_;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(i);
    String text = i->caption_;
    if (i->shortCut_ && !line) text += u"\t" + ShortCutToText(i->shortCut_);
    mi.dwTypeData = text.data();
    if (!i->items_.empty()) {
      i->handle_ = CreatePopupMenu();
      i->BuildInto(i->handle_);
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = i->handle_;
    }
    InsertMenuItemW(Menu, static_cast<UINT>(-1), TRUE, &mi);
  }
}

// An item inside a menu gets its handle through TMenu::Handle, which rebuilds the whole tree when
// it is dirty. An item without children keeps handle_ 0. A free-standing tree builds its root as a
// popup once, until MenuChanged frees it.
HMENU TMenuItem::Handle() {
  if (TMenu* m = GetParentMenu()) {
    m->Handle();
    return handle_;
  }
  TMenuItem* r = this;
  while (r->parent_) r = r->parent_;
  if (!r->handle_) {
    r->handle_ = CreatePopupMenu();
    r->BuildInto(r->handle_);
  }
  return handle_;
}

// Disabled items ignore clicks. AutoCheck toggles before OnClick, so the handler sees the new
// state.
void TMenuItem::Click() {
  if (!enabled_) return;
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

// An image widens the item only by the amount it exceeds the check mark space: its width plus 4,
// minus kCheckWidth. The height becomes at least the image height plus 4. Separators ignore
// images. OnMeasureItem can still change both values.
void TMenuItem::MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height) {
  String text = caption_;
  if (shortCut_ && !IsLine()) text += u"\t" + ShortCutToText(shortCut_);
  TSize s = ui::menus::MeasureStandardItem(ACanvas->Handle(), text, IsLine(), default_);
  TCustomImageList* images = GetImageList();
  if (images && !IsLine()) {
    s.cx += std::max<Integer>(0, images->Width() + 4 - ui::menus::kCheckWidth);
    s.cy = std::max<Integer>(s.cy, images->Height() + 4);
  }
  Width = s.cx;
  Height = s.cy;
  if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

// The state set reaches only DrawStandard. OnDrawItem gets just the Selected flag.
void TMenuItem::DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected) {
  TOwnerDrawState s;
  if (Selected) s += TOwnerDrawStateItem::odSelected;
  if (!enabled_) s += TOwnerDrawStateItem::odDisabled;
  if (checked_) s += TOwnerDrawStateItem::odChecked;
  if (default_) s += TOwnerDrawStateItem::odDefault;
  if (OnDrawItem) OnDrawItem(this, ACanvas, ARect, Selected);
  else DrawStandard(ACanvas, ARect, s);
}

// OnAdvancedDrawItem is used first, then OnDrawItem, then standard drawing.
void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) {
  if (OnAdvancedDrawItem) OnAdvancedDrawItem(this, ACanvas, ARect, State);
  else if (OnDrawItem) OnDrawItem(this, ACanvas, ARect, State.Contains(TOwnerDrawStateItem::odSelected));
  else DrawStandard(ACanvas, ARect, State, TopLevel);
}

// Children of a menu's root item report the TMenu itself as their parent, so streaming sees them
// as children of the menu.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

// The item is detached first. A null value leaves it without a parent, and an item added to a
// TMenu goes under the menu's root item.
void TMenuItem::SetParentComponent(TComponent* Value) {
  if (parent_) parent_->Remove(this);
  if (!Value) return;
  if (auto* m = DynCast<TMenu>(Value)) m->Items()->Add(this);
  else if (auto* i = DynCast<TMenuItem>(Value)) i->Add(this);
  else throw EMenuError(u"Menu items can only be children of menus and menu items");
}

// Only children owned by Root are reported, so items owned by other components are not streamed
// with this one.
void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TMenuItem* i : items_)
    if (i->Owner() == Root) Proc(i);
}

void TMenuItem::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* i = DynCast<TMenuItem>(Child)) i->SetMenuIndex(Order);
}

// Siblings streamed after this item may have been checked, so radio exclusivity is applied again
// once loading ends.
void TMenuItem::Loaded() {
  TComponent::Loaded();
  if (checked_ && radioItem_) TurnSiblingsOff();
}

// ---- TMenu ----------------------------------------------------------------------


TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  // The root item is owned by the menu, and its menu_ marks it as the root that GetParentMenu
  // stops at. The change link routes image list changes into Changed.
  items_ = new TMenuItem(this);
  items_->menu_ = this;
  imageChangeLink_ = new TChangeLink();
  imageChangeLink_->OnChange = TNotifyEvent(this, &TMenu::ImageListChange);
  Menus().push_back(this);
  InstallMenuHooks();
}

// The menu leaves Menus() first, so command dispatch no longer reaches it. Clearing the root's
// menu_ before freeing it makes any MenuChanged during the tree's destruction see no menu, instead
// of this half-destroyed one.
TMenu::~TMenu() {
  auto& v = Menus();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (images_) images_->UnRegisterChanges(imageChangeLink_);
  delete imageChangeLink_;
  imageChangeLink_ = nullptr;
  if (items_) {
    items_->FreeHandle();
    TMenuItem* i = items_;
    items_ = nullptr;
    i->menu_ = nullptr;
    i->Free();
  }
}

// When the menu is dirty or has no handle, the old tree is destroyed and the whole tree is
// rebuilt. IsPopup chooses between a popup and a menu bar.
HMENU TMenu::Handle() {
  if (dirty_ || !items_->handle_) {
    items_->FreeHandle();
    items_->handle_ = IsPopup() ? CreatePopupMenu() : CreateMenu();
    items_->BuildInto(items_->handle_);
    dirty_ = false;
  }
  return items_->handle_;
}

void TMenu::SetImages(TCustomImageList* V) {
  if (ui::ReplaceImageList(this, imageChangeLink_, images_, V)) Changed();
}

void TMenu::ImageListChange(TObject*) { Changed(); }

void TMenu::SetOwnerDraw(bool V) {
  if (V == ownerDraw_) return;
  ownerDraw_ = V;
  Changed();
}

// OnChange gets a null item here, because the change belongs to the menu rather than to one item.
void TMenu::Changed() {
  dirty_ = true;
  if (OnChange && !ComponentState().Contains(TComponentStateItem::csLoading)) OnChange(this, nullptr, true);
  ItemsChanged();
}

namespace {
// A visible, enabled item holding the shortcut takes it before its
// children: a parent item may hold a key that a child only shows, and the
// key then fires once, on the parent.
TMenuItem* FindShortCut(TMenuItem* parent, TShortCut sc) {
  // Items are searched depth-first in order. A hidden or disabled item also hides its whole
  // subtree from the search.
  for (Integer i = 0; i < parent->Count(); ++i) {
    TMenuItem* it = parent->Items(i);
    if (!it->Visible() || !it->Enabled()) continue;
    if (it->ShortCut() == sc) return it;
    if (TMenuItem* r = FindShortCut(it, sc)) return r;
  }
  return nullptr;
}
}  // namespace

// The key comes from the low byte of the char code, and the modifiers from the key data. Ctrl held
// with 'S' gives 'S' with scCtrl set. A zero char code is never a shortcut. The first matching
// item is clicked.
bool TMenu::IsShortCut(TWMKey& Message) {
  TShortCut sc = static_cast<TShortCut>(Message.CharCode() & 0xFF);
  if (!sc) return false;
  TShiftState shift = KeyDataToShiftState(Message.KeyData());
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  TMenuItem* item = FindShortCut(items_, sc);
  if (!item) return false;
  item->Click();
  return true;
}

// The search is iterative and depth-first and never matches the root itself. A handle match
// requires a non-zero handle, so items without submenus never match by handle.
TMenuItem* TMenu::FindItem(UINT Value, bool ByCommand) {
  std::vector<TMenuItem*> stack{items_};
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (i != items_ && (ByCommand ? i->command_ == Value : (i->handle_ && i->handle_ == Value))) return i;
    for (TMenuItem* c : i->items_) stack.push_back(c);
  }
  return nullptr;
}

bool TMenu::DispatchCommand(Word ACommand) {
  TMenuItem* i = FindItem(ACommand, true);
  if (!i) return false;
  i->Click();
  return true;
}

// Clicks the item whose submenu handle matches, as the WM_INITMENUPOPUP path also does.
bool TMenu::DispatchPopup(HMENU AHandle) {
  TMenuItem* i = FindItem(static_cast<UINT>(AHandle), false);
  if (!i) return false;
  i->Click();
  return true;
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }

void TMenu::SetChildOrder(TComponent* Child, Integer Order) { items_->SetChildOrder(Child, Order); }

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == images_) {
    images_ = nullptr;
    Changed();
  }
}

// Marking the menu dirty makes the first Handle() after streaming rebuild the tree from the loaded
// items.
void TMenu::Loaded() {
  TComponent::Loaded();
  dirty_ = true;
}

// ---- TMainMenu ------------------------------------------------------------------

namespace {
// Main menus whose bar changed while a menu loop ran.
std::vector<TMainMenu*>& PendingBars() {
  static std::vector<TMainMenu*> v;
  return v;
}
}  // namespace

// Leaving PendingBars prevents MenuLoopEnded from updating a freed menu. The window's bar is
// detached if the window still exists.
TMainMenu::~TMainMenu() {
  auto& p = PendingBars();
  p.erase(std::remove(p.begin(), p.end(), this), p.end());
  if (windowHandle_ && IsWindow(windowHandle_)) SetMenu(windowHandle_, 0);
}

// The old window loses the bar before the new window gets it.
void TMainMenu::SetWindowHandle(HWND V) {
  HWND old = windowHandle_;
  windowHandle_ = V;
  if (old && old != V && IsWindow(old)) SetMenu(old, 0);
  UpdateBar();
}

// updating_ blocks re-entry: RethinkHotkeys and RethinkLines call MenuChanged, which reaches
// ItemsChanged and this method, and that inner call returns at once. A destroyed window is
// forgotten. updating_ is reset before any exception propagates.
void TMainMenu::UpdateBar() {
  if (!windowHandle_ || updating_) return;
  if (!IsWindow(windowHandle_)) {
    windowHandle_ = 0;
    return;
  }
  if (MenuLoopActive()) {
    // Rebuilding now would pull the handles from under the open menu.
    auto& p = PendingBars();
    if (std::find(p.begin(), p.end(), this) == p.end()) p.push_back(this);
    return;
  }
  updating_ = true;
  try {
    Items()->RethinkHotkeys();
    Items()->RethinkLines();
    SetMenu(windowHandle_, Handle());
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

// Updates are skipped while loading. Loaded calls UpdateBar once streaming ends.
void TMainMenu::ItemsChanged() {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  UpdateBar();
}

void TMainMenu::Loaded() {
  TMenu::Loaded();
  UpdateBar();
}

namespace ui::menus {

// Notifications for a bar that a TMainMenu currently shows in its window go to the popup list
// window, where the menu procedure dispatches them. Any other bar's notifications stay with the
// window.
HWND MenuNotifyWindow(HMENU bar, HWND wnd) {
  for (TMenu* m : Menus())
    if (auto* mm = DynCast<TMainMenu>(m); mm && mm->WindowHandle() == wnd && GetMenu(wnd) == bar)
      return PopupListWindow();
  return wnd;
}

// The list is swapped out before updating, so a bar that finds a loop active again is queued
// afresh rather than in the list being walked.
void MenuLoopEnded() {
  std::vector<TMainMenu*> p;
  p.swap(PendingBars());
  for (TMainMenu* m : p) m->UpdateBar();
}

}  // namespace ui::menus

// ---- TPopupMenu -----------------------------------------------------------------


TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;

// The free notification lets Notification clear popupComponent_ when that component is destroyed.
void TPopupMenu::SetPopupComponent(TComponent* V) {
  if (popupComponent_ == V) return;
  if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = V;
  if (V) V->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::DoClose() {
  if (OnClose) OnClose(this);
}

// OnPopup runs before hotkeys, separators and the handle are recomputed, so items changed in the
// handler are shown. Commands arrive as WM_COMMAND at the popup list window while TrackPopupMenu
// runs, and OnClose fires after it returns.
void TPopupMenu::Popup(Integer X, Integer Y) {
  popupPoint_ = {X, Y};
  DoPopup(this);
  Items()->RethinkHotkeys();
  Items()->RethinkLines();
  UINT flags = TPM_TOPALIGN;
  switch (alignment_) {
    case TPopupAlignment::paLeft: flags |= TPM_LEFTALIGN; break;
    case TPopupAlignment::paRight: flags |= TPM_RIGHTALIGN; break;
    case TPopupAlignment::paCenter: flags |= TPM_CENTERALIGN; break;
  }
  flags |= trackButton_ == TTrackButton::tbLeftButton ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON;
  TrackPopupMenu(Handle(), flags, X, Y, 0, PopupListWindow(), nullptr);
  DoClose();
}

TMenuItem* FindMenuItemByCommand(Word Command) {
  auto& c = Commands();
  auto it = c.find(Command);
  return it == c.end() ? nullptr : it->second;
}

// The item has no owner. Each value goes through its setter, so the change logic runs as usual.
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled, TNotifyEvent AOnClick,
                   THelpContext HelpContext, const String& AName) {
  auto* i = new TMenuItem(nullptr);
  i->SetName(AName);
  i->SetCaption(ACaption);
  i->SetShortCut(AShortCut);
  i->SetChecked(AChecked);
  i->SetEnabled(AEnabled);
  i->OnClick = AOnClick;
  i->SetHelpContext(HelpContext);
  return i;
}

TMenuItem* NewLine() {
  auto* i = new TMenuItem(nullptr);
  i->SetCaption(cLineCaption);
  return i;
}

// ---- The window that owns shown menus ----------------------------------------------

namespace ui::menus {

namespace {
// Searches every live menu by submenu handle. Items of free-standing trees, which belong to no
// menu, are not found.
TMenuItem* ItemOfHandle(HMENU h) {
  for (TMenu* m : Menus())
    if (TMenuItem* i = m->FindItem(static_cast<UINT>(h), false)) return i;
  return nullptr;
}

}  // namespace

// Message procedure of the popup list window. It dispatches menu commands to the menus' items and
// handles their owner-drawn measuring and drawing.
LRESULT PopupListProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      Word cmd = LOWORD(wParam);
      // Menus() is copied because OnClick can create or free menus while the loop runs. The
      // message counts as handled whether or not an item took it.
      for (TMenu* m : std::vector<TMenu*>(Menus()))
        if (m->DispatchCommand(cmd)) return 0;
      return 0;
    }
    case WM_INITMENUPOPUP: {
      // Opening a submenu runs its item's OnClick (menus fill submenus there).
      if (TMenuItem* i = ItemOfHandle(static_cast<HMENU>(wParam))) i->Click();
      return 0;
    }
    // With MF_POPUP set, LOWORD is the submenu's index in the menu given in lParam; otherwise
    // LOWORD is a command id. A null lParam means the menu closed, which clears the hint.
    case WM_MENUSELECT: {
      TMenuItem* i = nullptr;
      if (HIWORD(wParam) & MF_POPUP) {
        HMENU sub = GetSubMenu(static_cast<HMENU>(lParam), LOWORD(wParam));
        i = ItemOfHandle(sub);
      } else if (lParam) {
        i = FindMenuItemByCommand(LOWORD(wParam));
      }
      if (Application) Application->SetHint(i ? GetLongHint(i->Hint()) : String());
      return 0;
    }
    // Messages that are not for menus fall through to DefWindowProc. Measuring uses a screen DC
    // and a font taken from GuiFont for the item's default state. The results are clamped at zero,
    // and the canvas is detached before the DC is released.
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (!mi || mi->CtlType != ODT_MENU) break;
      TMenuItem* i = LiveItem(mi->itemData);
      if (!i) return 0;
      HDC dc = GetDC(0);
      TCanvas canvas;
      canvas.SetHandle(dc);
      LOGFONTW lf{};
      GetObjectW(GuiFont(i->Default()), sizeof(lf), &lf);
      canvas.Font()->SetHandle(CreateFontIndirectW(&lf));
      Integer w = static_cast<Integer>(mi->itemWidth), h = static_cast<Integer>(mi->itemHeight);
      i->MeasureItem(&canvas, w, h);
      mi->itemWidth = static_cast<UINT>(std::max(0, w));
      mi->itemHeight = static_cast<UINT>(std::max(0, h));
      canvas.SetHandle(nullptr);
      ReleaseDC(0, dc);
      return TRUE;
    }
    // Top-level is always passed as false here. The canvas is locked while drawing and detached
    // from the system DC afterwards.
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (!di || di->CtlType != ODT_MENU) break;
      TMenuItem* i = LiveItem(di->itemData);
      if (!i) return 0;
      TCanvas canvas;
      canvas.SetHandle(di->hDC);
      LOGFONTW lf{};
      GetObjectW(GuiFont(i->Default()), sizeof(lf), &lf);
      canvas.Font()->SetHandle(CreateFontIndirectW(&lf));
      canvas.Lock();
      i->AdvancedDrawItem(&canvas, di->rcItem, OwnerDrawStateOf(di->itemState), false);
      canvas.Unlock();
      canvas.SetHandle(nullptr);
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace ui::menus

// Creates a message-only window on first use and creates it again if it has been destroyed.
HWND PopupListWindow() {
  static HWND wnd = 0;
  if (wnd && IsWindow(wnd)) return wnd;
  ui::RegisterClassOnce({.lpfnWndProc = ui::menus::PopupListProc, .lpszClassName = u"TPopupList"});
  wnd = CreateWindowExW(0, u"TPopupList", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, nullptr);
  return wnd;
}

// ---- Context menus of controls and shortcuts ------------------------------------------

namespace {

// With AutoPopup off, or with no menu, false tells the caller that nothing was shown.
bool ShowControlPopup(TPopupMenu* menu, TControl* control, TPoint pos) {
  if (!menu || !menu->AutoPopup()) return false;
  menu->SetPopupComponent(control);
  menu->Popup(pos.X, pos.Y);
  return true;
}

bool PopupShortCut(TPopupMenu* menu, TWMKey& message) { return menu && menu->IsShortCut(message); }

bool MainMenuShortCut(TObject* menu, TWMKey& message) {
  auto* m = DynCast<TMenu>(menu);
  return m && m->IsShortCut(message);
}

}  // namespace

// Only assigns the three hook pointers, so repeated calls from TMenu's constructor and
// RegisterMenuClasses have no further effect.
void InstallMenuHooks() {
  PopupMenuProc = &ShowControlPopup;
  PopupShortCutProc = &PopupShortCut;
  MenuShortCutProc = &MainMenuShortCut;
}
