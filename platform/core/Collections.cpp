/*
 * Keeps an ordered list of items owned by a collection, and the two steps by which an item joins
 * and leaves it. An item's constructor pushes it onto the collection's items_ and takes the next
 * ID; AfterConstruction then calls Announce, which checks the item class, sends cnAdded and calls
 * Changed. Leaving goes through RemoveItem, which sends cnExtracting only for announced items and
 * takes the item out even when Notify throws. Update is held back while updateCount_ is above
 * zero, so Clear, Assign and destruction each run inside one update. The destructors of both
 * classes finish what BeforeDestruction left undone when an object is deleted directly.
 */
#include "platform/core/Collections.h"

#include <algorithm>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"

IMPLEMENT_ENUM_INFO(TCollectionNotification, u"cnAdded", u"cnExtracting", u"cnDeleting")

namespace {

// Converts through std::string: decimal digits and the minus sign widen one by one to the same
// UTF-16 code units, so -3 gives u"-3".
String IntText(Int64 v) {
  std::string s = std::to_string(v);
  return String(s.begin(), s.end());
}

// Shared by GetItem, SetIndex and Insert; index 5 gives the message "List index out of bounds
// (5)".
[[noreturn]] void ListIndexError(Integer index) {
  throw EListError(u"List index out of bounds (" + IntText(index) + u")");
}

// The base item class's factory. The argument is the collection that Add passes in, and Create
// (rather than new) lets AfterConstruction run so the item gets announced.
TObject* MakeItem(TObject* arg) { return Create<TCollectionItem>(As<TCollection>(arg)); }

}  // namespace

IMPLEMENT_CLASS_FACTORY(TCollectionItem, TPersistent, &MakeItem, nullptr)
IMPLEMENT_CLASS(TCollection, TPersistent)
IMPLEMENT_CLASS(TOwnedCollection, TCollection)

// ---- TCollectionItem --------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // Joins the list now (so Index and ID are known during construction); the
  // collection hears of it from AfterConstruction.
  if (Collection) {
    Collection->items_.push_back(this);
    collection_ = Collection;
    // IDs come from a counter that only ClearAndResetID sets back, so removing an item never frees
    // its ID to be handed out again.
    id_ = Collection->nextID_++;
  }
}

// collection_ is still set here only when BeforeDestruction never reached RemoveItem, as with a
// plain delete. A destructor may not let an exception out, so it is swallowed; RemoveItem has
// already unlinked the item before it rethrows.
TCollectionItem::~TCollectionItem() {
  if (!collection_) return;
  try {
    collection_->RemoveItem(this);
  } catch (...) {
  }
}

void TCollectionItem::AfterConstruction() {
  TPersistent::AfterConstruction();
  // announced_ stops a second cnAdded when the item was already announced during construction, for
  // example through SetCollection, whose InsertItem announces at once.
  if (collection_ && !announced_) collection_->Announce(this);
}

// Leaves while the item is still whole, so a Notify override sees cnExtracting on a complete
// object; RemoveItem clears collection_, which turns the destructor's removal into a no-op.
void TCollectionItem::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  if (collection_) collection_->RemoveItem(this);
}

// CheckItemClass runs before the item leaves its old collection, so a rejected item stays put;
// passing nullptr only removes the item.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (Value) Value->CheckItemClass(this);
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

// A linear search of the collection's list, so each call costs time in proportion to Count.
Integer TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& items = collection_->items_;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
}

// An item outside any collection ignores the call without a range check. The range includes this
// item; with items A,B,C, moving index 0 to 2 erases A and reinserts it at the end, giving B,C,A.
// Changed(true) is used because every index between the two places shifted.
void TCollectionItem::SetIndex(Integer Value) {
  Integer cur = Index();
  if (cur < 0 || cur == Value) return;
  auto& items = collection_->items_;
  if (Value < 0 || Value >= static_cast<Integer>(items.size())) ListIndexError(Value);
  items.erase(items.begin() + cur);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

// The base class stores no name: Value is dropped and only a change is reported.
void TCollectionItem::SetDisplayName(const String& Value) {
  (void)Value;
  Changed(false);
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() { return collection_; }

String TCollectionItem::GetNamePath() {
  if (!collection_) return ClassName();
  return collection_->GetNamePath() + u"[" + IntText(Index()) + u"]";
}

// Calls Update directly with the item, unlike TCollection::Changed, which always passes nullptr;
// this lets an override refresh just the one item.
void TCollectionItem::Changed(bool AllItems) {
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

// ---- TCollection -------------------------------------------------------------------

TCollection::TCollection(TClass ItemClass) : itemClass_(ItemClass) {}

// updateCount_ is forced to 1 so removals here never reach Update. Each item is unlinked before
// delete, so its destructor finds no collection.
TCollection::~TCollection() {
  updateCount_ = 1;
  // Freed with plain delete, or Clear failed part-way in BeforeDestruction.
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    try {
      RemoveItem(item);
    } catch (...) {
    }
    delete item;
  }
}

void TCollection::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  // The items go while the collection is whole, so overrides of Notify see
  // them leave; no Update while it is going.
  updateCount_ = 1;
  // Clear's own BeginUpdate/EndUpdate pair takes the count from 1 to 2 and back to 1, so its final
  // Changed does nothing.
  Clear();
}

// Reached from AfterConstruction for items that joined in their constructor, and from InsertItem.
// The constructor path skips CheckItemClass, which is why the class is checked here again.
void TCollection::Announce(TCollectionItem* Item) {
  if (itemClass_ && !Item->InheritsFrom(itemClass_)) {
    // Not of this collection's item class: it never joined.
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it != items_.end()) items_.erase(it);
    Item->collection_ = nullptr;
    throw EListError(u"Invalid property value");
  }
  Item->announced_ = true;
  Notify(Item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::CheckItemClass(TCollectionItem* Item) const {
  if (itemClass_ && !Item->InheritsFrom(itemClass_)) throw EListError(u"Invalid property value");
}

void TCollection::InsertItem(TCollectionItem* Item) {
  CheckItemClass(Item);
  items_.push_back(Item);
  Item->collection_ = this;
  Item->id_ = nextID_++;
  Announce(Item);
}

// Only announced items get cnExtracting and Changed, so an item that Announce rejected leaves
// silently. The exception from Notify is kept and rethrown only after the item is fully unlinked.
void TCollection::RemoveItem(TCollectionItem* Item) {
  const bool announced = Item->announced_;
  std::exception_ptr failure;
  if (announced) {
    try {
      Notify(Item, TCollectionNotification::cnExtracting);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // The item leaves even when Notify failed, so the list never keeps an item
  // that is being freed.
  // From the end: items made last are most often freed first.
  auto it = std::find(items_.rbegin(), items_.rend(), Item);
  // std::next(it).base() turns the reverse iterator into the forward iterator of the same element.
  if (it != items_.rend()) items_.erase(std::next(it).base());
  Item->collection_ = nullptr;
  Item->announced_ = false;
  if (failure) std::rethrow_exception(failure);
  if (announced) Changed();
}

// The factory's item joins through its constructor, so Add never touches items_ itself. With no
// item class or no factory it raises EInvalidOperation naming the class, or "nil".
TCollectionItem* TCollection::Add() {
  if (!itemClass_ || !itemClass_->Factory)
    throw EInvalidOperation(u"Cannot create an item of class " +
                            (itemClass_ ? itemClass_->Name : String(u"nil")));
  return static_cast<TCollectionItem*>(itemClass_->Factory(this));
}

// Index may equal Count, which appends. It is checked before Add so a bad index makes no item;
// with 2 items, Insert(0) adds at position 2 and SetIndex then moves the item to 0.
TCollectionItem* TCollection::Insert(Integer Index) {
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

// cnDeleting goes out before Free, and Free's BeforeDestruction then sends cnExtracting, so
// overrides see both in that order.
void TCollection::Delete(Integer Index) {
  TCollectionItem* item = GetItem(Index);
  Notify(item, TCollectionNotification::cnDeleting);
  item->Free();
}

// Frees from the back, and each Free removes its item. If Free throws, delete lets the item's
// destructor unlink it so the loop moves on; only the first exception is rethrown, after
// EndUpdate.
void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  std::exception_ptr failure;
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    try {
      item->Free();
    } catch (...) {
      if (!failure) failure = std::current_exception();
      delete item;  // the destructor finishes what Free began
    }
  }
  EndUpdate();
  if (failure) std::rethrow_exception(failure);
}

// IDs restart at 0, so new items can repeat the IDs of items already freed.
void TCollection::ClearAndResetID() {
  Clear();
  nextID_ = 0;
}

// A linear scan; nullptr when no item has the ID.
TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == ID) return item;
  return nullptr;
}

TCollectionItem* TCollection::GetItem(Integer Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return items_[static_cast<std::size_t>(Index)];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // An unpaired EndUpdate must not leave the count below zero (which would
  // silence Update for good).
  if (updateCount_ > 0) --updateCount_;
  // Runs on every EndUpdate but reaches Update only once the count is back to 0: Begin, Begin,
  // End, End calls Update once.
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem* Item) { (void)Item; }

void TCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  (void)Item;
  (void)Action;
}

// Copies are made with this collection's Add, so they have this collection's item class, not
// Source's. EndUpdate runs on failure too, and items already copied stay.
void TCollection::Assign(TPersistent* Source) {
  auto* src = DynCast<TCollection>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  if (src == this) return;  // clearing first would lose the items
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : src->items_) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Cached once found; a failed search caches nothing and is retried on the next call. It looks
// among the owner's readable class-typed published properties for the one whose value is this
// collection.
String TCollection::PropName() {
  if (!propName_.empty()) return propName_;
  TPersistent* owner = GetOwner();
  if (!owner) return propName_;
  for (PPropInfo p : GetPropList(owner, TTypeKinds{TTypeKind::tkClass}))
    if (p->IsReadable() && GetObjectProp(owner, p) == this) {
      propName_ = p->Name;
      break;
    }
  return propName_;
}

// Falls back to the class name when there is no owner, the owner's path is empty, or no property
// holds this collection.
String TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  String s = owner->GetNamePath();
  if (s.empty()) return ClassName();
  String p = PropName();
  if (p.empty()) return ClassName();
  return s + u"." + p;
}
