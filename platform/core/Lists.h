// TList: the framework's list of untyped pointers. Indexes are 0-based; a
// bad index raises EListError "List index out of bounds (%d)". The list
// never owns what its items point to; descendants that do override Notify.
#pragma once

#include <vector>

#include "platform/core/Object.h"

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };
// Negative when a sorts before b, 0 when equal, positive after.
using TListSortCompare = Integer (*)(void* a, void* b);

class TList : public TObject {
  DECLARE_CLASS(TList, TObject)
 public:
  TList() = default;
  ~TList() override;

  Integer Add(void* Item);
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Removes the first occurrence; returns its former index or -1.
  Integer Remove(void* Item);
  // Removes the first occurrence without deleting notification; returns
  // the item, or nullptr when it is not in the list.
  void* Extract(void* Item);
  Integer IndexOf(void* Item) const;
  void Exchange(Integer Index1, Integer Index2);
  // Takes the item out of CurIndex and puts it at NewIndex; the items in
  // between shift by one towards CurIndex.
  void Move(Integer CurIndex, Integer NewIndex);
  // Not stable. A comparison that is not a consistent order gives some
  // permutation of the items, never a crash.
  void Sort(TListSortCompare Compare);
  virtual void Clear();
  // Drops every nullptr item.
  void Pack();
  // Grows the capacity when the list is full; returns this list.
  TList* Expand();
  void Assign(TList* Source);

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Growing fills with nullptr; shrinking deletes from the end.
  void SetCount(Integer NewCount);
  Integer Capacity() const { return static_cast<Integer>(items_.capacity()); }
  // Raises EListError "List capacity out of bounds (%d)" below Count.
  void SetCapacity(Integer NewCapacity);
  void* Items(Integer Index) const;
  void SetItems(Integer Index, void* Item);
  void* operator[](Integer Index) const { return Items(Index); }
  // Raise EListError "List index out of bounds (%d)" on an empty list.
  void* First() const;
  void* Last() const;
  // The backing array (valid until the next change of the list).
  void** List() { return items_.data(); }

 protected:
  virtual void Notify(void* Ptr, TListNotification Action) { (void)Ptr; (void)Action; }
  [[noreturn]] static void Error(const char* format, Integer Data);

 private:
  void CheckIndex(Integer Index) const;
  std::vector<void*> items_;
};

namespace fw {
// Quick sort over positions L..R of some sequence, through a three-way
// comparison of two positions and an exchange of two positions (the pivot
// is tracked as it moves). Stays within L..R whatever the comparison
// answers, and recurses on the smaller part only.
template <class Compare, class Exchange>
void QuickSortIndexed(Integer L, Integer R, Compare compare, Exchange exchange) {
  while (L < R) {
    Integer I = L, J = R, P = L + (R - L) / 2;
    do {
      while (I < R && compare(I, P) < 0) ++I;
      while (J > L && compare(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) exchange(I, J);
        if (P == I) P = J;
        else if (P == J) P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (J - L < R - I) {
      if (L < J) QuickSortIndexed(L, J, compare, exchange);
      L = I;
    } else {
      if (I < R) QuickSortIndexed(I, R, compare, exchange);
      R = J;
    }
  }
}
}  // namespace fw
