// TqxBookmarkList: the selected records' bookmarks, sorted by the data
// set's comparison and stored one after another (Stride bytes each), so a
// million of them take a million times the bookmark's size. Comparisons copy
// a stored bookmark into one of two scratch arrays instead of allocating.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/db/DBConsts.h"
#include "source/windows/grid/Qxdbigrd.h"

IMPLEMENT_CLASS(TqxBookmarkList, TObject)

TqxBookmarkList::TqxBookmarkList(TqxCustomDBGrid* AGrid) : FGrid(AGrid) {}

TqxBookmarkList::~TqxBookmarkList() {
  FData.clear();
  FCount = 0;
}

TDataSet* TqxBookmarkList::DataSet() const { return FGrid->DataLink() ? FGrid->DataLink()->DataSet() : nullptr; }

void TqxBookmarkList::CheckIndex(Integer Index, Integer Limit) const {
  if (Index < 0 || Index > Limit) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
}

const TBookmark& TqxBookmarkList::Scratch(const Byte* Bytes, Integer Which) {
  TBookmark& s = FScratch[Which & 1];
  if (static_cast<Integer>(s.Length()) != FStride) s = TBookmark(static_cast<std::size_t>(FStride));
  std::memcpy(s.Data(), Bytes, static_cast<std::size_t>(FStride));
  return s;
}

TBookmark TqxBookmarkList::Items(Integer Index) const {
  CheckIndex(Index, FCount - 1);
  return TBookmark(Bytes(Index), static_cast<std::size_t>(FStride));
}

void TqxBookmarkList::Clear() {
  if (FCount == 0) return;
  FData.clear();
  FData.shrink_to_fit();
  FCount = 0;
  InvalidateCache();
  FGrid->Invalidate();
}

Integer TqxBookmarkList::Compare(const TBookmark& A, const TBookmark& B) {
  TDataSet* ds = DataSet();
  if (!ds) throw EInvalidGridOperation(DBConsts::SDataSetClosed);
  return ds->CompareBookmarks(A, B);
}

bool TqxBookmarkList::Find(const TBookmark& Item, Integer& Index) {
  if (Item.SameAs(FCache) && FCacheIndex >= 0) {
    Index = FCacheIndex;
    return FCacheFind;
  }
  Integer lo = 0, hi = FCount - 1;
  bool found = false;
  while (lo <= hi) {
    const Integer i = (lo + hi) / 2;
    const Integer c = Compare(Scratch(Bytes(i), 0), Item);
    if (c < 0) {
      lo = i + 1;
    } else {
      hi = i - 1;
      if (c == 0) {
        found = true;
        lo = i;
      }
    }
  }
  Index = lo;
  FCache = Item;
  FCacheIndex = lo;
  FCacheFind = found;
  return found;
}

Integer TqxBookmarkList::IndexOf(const TBookmark& Item) {
  Integer index = -1;
  return Find(Item, index) ? index : -1;
}

void TqxBookmarkList::LinkActive(bool Value) {
  Clear();
  FLinkActive = Value;
}

TBookmark TqxBookmarkList::CurrentBookmark() {
  if (!FLinkActive || !DataSet()) throw EInvalidGridOperation(DBConsts::SDataSetClosed);
  return DataSet()->GetBookmark();
}

bool TqxBookmarkList::CurrentRowSelected() {
  Integer index = 0;
  return Find(CurrentBookmark(), index);
}

void TqxBookmarkList::SetCurrentRowSelected(bool Value) {
  const TBookmark b = CurrentBookmark();
  Integer index = 0;
  if (b.Empty() || Value == Find(b, index)) return;
  if (Value) InsertAt(index, b);
  else RemoveAt(index);
  FGrid->InvalidateCurrentRow();
}

void TqxBookmarkList::InsertAt(Integer Index, const TBookmark& Item) {
  CheckIndex(Index, FCount);
  if (FCount == 0) FStride = static_cast<Integer>(Item.Length());
  if (static_cast<Integer>(Item.Length()) != FStride) throw EInvalidGridOperation(DBConsts::SInvalidBookmark);
  const std::size_t s = static_cast<std::size_t>(FStride);
  FData.insert(FData.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Index) * s), Item.Data(),
               Item.Data() + s);
  ++FCount;
  InvalidateCache();
}

void TqxBookmarkList::RemoveAt(Integer Index) {
  CheckIndex(Index, FCount - 1);
  const std::size_t s = static_cast<std::size_t>(FStride);
  auto at = FData.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Index) * s);
  FData.erase(at, at + static_cast<std::ptrdiff_t>(s));
  --FCount;
  InvalidateCache();
}

void TqxBookmarkList::DeleteSelection(Integer Index) { RemoveAt(Index); }

// One sort of indexes by the data set's comparison, then the bookmarks are
// put in that order in place (following the permutation's cycles), so the
// work takes the bookmarks and one index each.
void TqxBookmarkList::AssignSorted(std::vector<Byte>&& Unsorted, Integer Stride) {
  const std::size_t s = static_cast<std::size_t>(std::max<Integer>(Stride, 0));
  const std::size_t n = s ? Unsorted.size() / s : 0;
  FData.clear();
  FCount = 0;
  InvalidateCache();
  FStride = Stride;
  if (n == 0) {
    FGrid->Invalidate();
    return;
  }
  TDataSet* ds = DataSet();
  if (!ds) throw EInvalidGridOperation(DBConsts::SDataSetClosed);
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  TBookmark& a = FScratch[0];
  TBookmark& b = FScratch[1];
  a = TBookmark(s);
  b = TBookmark(s);
  const Byte* base = Unsorted.data();
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    std::memcpy(a.Data(), base + x * s, s);
    std::memcpy(b.Data(), base + y * s, s);
    return ds->CompareBookmarks(a, b) < 0;
  });
  std::vector<Byte> hold(s);
  for (std::size_t i = 0; i < n; ++i) {
    if (order[i] == i) continue;
    std::memcpy(hold.data(), base + i * s, s);
    std::size_t j = i;
    while (order[j] != i) {
      const std::size_t from = order[j];
      std::memcpy(Unsorted.data() + j * s, base + from * s, s);
      order[j] = static_cast<std::uint32_t>(j);
      j = from;
    }
    std::memcpy(Unsorted.data() + j * s, hold.data(), s);
    order[j] = static_cast<std::uint32_t>(j);
  }
  order.clear();
  order.shrink_to_fit();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (kept > 0) {
      std::memcpy(a.Data(), base + (kept - 1) * s, s);
      std::memcpy(b.Data(), base + i * s, s);
      if (ds->CompareBookmarks(a, b) == 0) continue;
    }
    if (kept != i) std::memcpy(Unsorted.data() + kept * s, base + i * s, s);
    ++kept;
  }
  Unsorted.resize(kept * s);
  FData = std::move(Unsorted);
  FCount = static_cast<Integer>(kept);
  FGrid->Invalidate();
}

void TqxBookmarkList::Delete() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  ds->DisableControls();
  try {
    for (Integer i = FCount - 1; i >= 0; --i) {
      ds->GotoBookmark(Scratch(Bytes(i), 0));
      ds->Delete();
      RemoveAt(i);
    }
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}

bool TqxBookmarkList::Refresh() {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  Integer removed = 0;
  try {
    ds->CheckBrowseMode();
    removed = Compact([&](const Byte* p) { return ds->BookmarkValid(Scratch(p, 0)); });
  } catch (...) {
    ds->UpdateCursorPos();
    if (removed) FGrid->Invalidate();
    throw;
  }
  ds->UpdateCursorPos();
  if (removed) FGrid->Invalidate();
  return removed > 0;
}
