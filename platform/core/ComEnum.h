// An enumerator over a copy of a list, for the platform's own IEnumXXX
// objects (Next, Skip, Reset, Clone in that order, as every enumerator
// interface declares them):
//
//   using TStatEnum = TListEnumerator<IEnumSTATDATA, &IID_IEnumSTATDATA, STATDATA>;
//   *out = MakeListEnumerator<TStatEnum>(std::move(items));   // one reference
//
// Next hands out up to count items from the position and answers S_FALSE
// when fewer remained (E_POINTER for a nil array); Skip moves on, S_FALSE
// past the end; Reset goes back to the start; Clone copies the list and the
// position. Items that own memory override HandOut to give the caller its
// own copy (a name made with CoTaskMemAlloc...) and CloneAt to clone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Interfaced.h"

template <class IEnum, const IID* Id, class Item>
class TListEnumerator : public TInterfacedImpl<IEnum, Id> {
 public:
  explicit TListEnumerator(std::vector<Item> items, std::size_t position = 0)
      : items_(std::move(items)), position_(position) {}

  HRESULT Next(Cardinal count, Item* out, Cardinal* fetched) override {
    if (fetched) *fetched = 0;
    if (!out) return E_POINTER;
    Cardinal n = 0;
    while (n < count && position_ < items_.size()) out[n++] = HandOut(items_[position_++]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(Cardinal count) override {
    const std::size_t left = items_.size() - position_;
    position_ += std::min<std::size_t>(left, count);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnum** out) override {
    if (!out) return E_POINTER;
    TListEnumerator* copy = CloneAt(position_);
    copy->AddRef();
    *out = copy;
    return S_OK;
  }

 protected:
  virtual Item HandOut(const Item& item) const { return item; }
  virtual TListEnumerator* CloneAt(std::size_t position) const { return new TListEnumerator(items_, position); }
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
  std::size_t position_;
};

// A new enumerator with one reference, which the caller owns.
template <class E, class... Args>
E* MakeListEnumerator(Args&&... args) {
  E* e = new E(std::forward<Args>(args)...);
  e->AddRef();
  return e;
}
