/*
 * Implements TList over a vector of raw pointers. Each change that adds or drops a non-null item
 * calls Notify, so descendants that own their items can react; Extract reports lnExtracted where
 * Delete reports lnDeleted. All index checks go through CheckIndex and Error, which raise
 * EListError with the bad index written in. Clear, SetCount and Assign send their notifications
 * one item at a time through Delete and Add.
 */
#include "platform/core/Lists.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

IMPLEMENT_CLASS(TList, TObject)

TList::~TList() {
  // Descendants that own their items free them in their own destructor;
  // here only the storage goes.
}

// Only the first %d is replaced; a format without one is raised as it stands.
void TList::Error(const char* format, Integer Data) {
  std::string text(format);
  auto at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(Data));
  throw EListError(Utf8ToString(text));
}

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

Integer TList::Add(void* Item) {
  Integer at = Count();
  items_.push_back(Item);
  // Null items are stored but never notified, here as in Insert, Delete and SetItems.
  if (Item) Notify(Item, TListNotification::lnAdded);
  return at;
}

void TList::Insert(Integer Index, void* Item) {
  // Index may equal Count, which appends; only past that is it an error.
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  items_.insert(items_.begin() + Index, Item);
  if (Item) Notify(Item, TListNotification::lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  // The item is read before the erase, so Notify gets it after it has left the list.
  void* item = items_[Index];
  items_.erase(items_.begin() + Index);
  if (item) Notify(item, TListNotification::lnDeleted);
}

Integer TList::Remove(void* Item) {
  Integer at = IndexOf(Item);
  if (at >= 0) Delete(at);
  return at;
}

void* TList::Extract(void* Item) {
  Integer at = IndexOf(Item);
  if (at < 0) return nullptr;
  void* item = items_[at];
  items_.erase(items_.begin() + at);
  // Unlike Delete, this notifies even when the extracted item is nullptr.
  Notify(item, TListNotification::lnExtracted);
  return item;
}

Integer TList::IndexOf(void* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[Index1], items_[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  // In [a,b,c,d], moving 0 to 2 rotates positions 0..2 left, giving [b,c,a,d]; moving 2 to 0
  // rotates them right, giving [c,a,b,d].
  if (CurIndex < NewIndex)
    std::rotate(items_.begin() + CurIndex, items_.begin() + CurIndex + 1, items_.begin() + NewIndex + 1);
  else
    std::rotate(items_.begin() + NewIndex, items_.begin() + CurIndex, items_.begin() + CurIndex + 1);
}

void TList::Sort(TListSortCompare Compare) {
  if (Count() < 2 || !Compare) return;
  void** a = items_.data();
  // Positions are compared and swapped through the raw array a, which stays valid because the sort
  // never resizes items_.
  fw::QuickSortIndexed(
      0, Count() - 1, [&](Integer i, Integer j) { return Compare(a[i], a[j]); },
      [&](Integer i, Integer j) { std::swap(a[i], a[j]); });
}

void TList::Clear() {
  // Deleting notifications for each item, last first, as when the count drops.
  SetCount(0);
  // Also asks the vector to give back its storage, so Capacity may fall after Clear.
  items_.shrink_to_fit();
}

void TList::Pack() {
  // Walks from the end so an erase never shifts a position still to be checked; nothing is
  // notified, since only nullptr items go.
  for (Integer i = Count() - 1; i >= 0; --i)
    if (!items_[i]) items_.erase(items_.begin() + i);
}

TList* TList::Expand() {
  if (items_.size() == items_.capacity()) {
    std::size_t cap = items_.capacity();
    // Capacity 0 grows to 4, 8 to 12, 64 to 80, 100 to 125.
    items_.reserve(cap > 64 ? cap + cap / 4 : (cap > 8 ? cap + 16 : cap + 4));
  }
  return this;
}

void TList::Assign(TList* Source) {
  if (Source == this) return;
  Clear();
  if (!Source) return;
  // Each item goes through Add, so its non-null items are notified as added, after Clear has
  // notified the old ones as deleted.
  for (Integer i = 0; i < Source->Count(); ++i) Add(Source->items_[i]);
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0) Error("List count out of bounds (%d)", NewCount);
  if (NewCount > Count()) {
    // Growing pads with nullptr and notifies nothing.
    items_.resize(NewCount, nullptr);
    return;
  }
  // Shrinking deletes one item at a time from the end, so each dropped non-null item is notified.
  for (Integer i = Count() - 1; i >= NewCount; --i) Delete(i);
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < Count()) Error("List capacity out of bounds (%d)", NewCapacity);
  if (static_cast<std::size_t>(NewCapacity) > items_.capacity()) {
    items_.reserve(NewCapacity);
  } else {
    // reserve never shrinks a vector, so a smaller capacity is reached by copying into one
    // reserved to NewCapacity and swapping.
    std::vector<void*> copy;
    copy.reserve(NewCapacity);
    copy.assign(items_.begin(), items_.end());
    items_.swap(copy);
  }
}

void* TList::Items(Integer Index) const {
  CheckIndex(Index);
  return items_[Index];
}

void TList::SetItems(Integer Index, void* Item) {
  CheckIndex(Index);
  void* old = items_[Index];
  // Storing the same pointer again notifies nothing; otherwise the old item is notified as deleted
  // before the new one as added.
  if (old == Item) return;
  items_[Index] = Item;
  if (old) Notify(old, TListNotification::lnDeleted);
  if (Item) Notify(Item, TListNotification::lnAdded);
}

void* TList::First() const { return Items(0); }
void* TList::Last() const { return Items(Count() - 1); }
