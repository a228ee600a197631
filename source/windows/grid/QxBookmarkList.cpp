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
  // Records selected walking forward come after the last one: one
  // comparison instead of a search.
  if (FCount > 0 && Compare(Scratch(Bytes(FCount - 1), 0), Item) < 0) lo = FCount;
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

namespace qxgrid {
namespace {

// The data set's order of two stored bookmarks, through the list's two
// scratch arrays.
struct BookmarkLess {
  TDataSet* DataSet;
  TBookmark* A;
  TBookmark* B;
  std::size_t Size;
  bool operator()(const Byte* X, const Byte* Y) const {
    std::memcpy(A->Data(), X, Size);
    std::memcpy(B->Data(), Y, Size);
    return DataSet->CompareBookmarks(*A, *B) < 0;
  }
};

// Sorts the N entries of S bytes at Data in place: the entries move
// themselves, so each comparison reads neighbouring memory.
template <std::size_t S>
void SortInPlace(Byte* Data, std::size_t N, const BookmarkLess& Less) {
  struct Entry {
    Byte b[S];
  };
  auto* first = reinterpret_cast<Entry*>(Data);
  std::sort(first, first + N, [&](const Entry& x, const Entry& y) { return Less(x.b, y.b); });
}

using SortFn = void (*)(Byte*, std::size_t, const BookmarkLess&);
struct SizedSort {
  std::size_t Size;
  SortFn Sort;
};
// The bookmark sizes sorted in place; the data sets of the platform use 16.
constexpr SizedSort kSizedSorts[] = {{4, &SortInPlace<4>},   {8, &SortInPlace<8>},   {12, &SortInPlace<12>},
                                     {16, &SortInPlace<16>}, {24, &SortInPlace<24>}, {32, &SortInPlace<32>}};

// Other sizes: one sort of indexes, then the entries are put in that order
// in place (following the permutation's cycles), for one index each.
void SortByIndex(Byte* Data, std::size_t N, std::size_t S, const BookmarkLess& Less) {
  std::vector<std::uint32_t> order(N);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) { return Less(Data + x * S, Data + y * S); });
  std::vector<Byte> hold(S);
  for (std::size_t i = 0; i < N; ++i) {
    if (order[i] == i) continue;
    std::memcpy(hold.data(), Data + i * S, S);
    std::size_t j = i;
    while (order[j] != i) {
      const std::size_t from = order[j];
      std::memcpy(Data + j * S, Data + from * S, S);
      order[j] = static_cast<std::uint32_t>(j);
      j = from;
    }
    std::memcpy(Data + j * S, hold.data(), S);
    order[j] = static_cast<std::uint32_t>(j);
  }
}

}  // namespace
}  // namespace qxgrid

// One sort by the data set's comparison, in place (none when they came in
// order), then equal neighbours dropped: the work holds the bookmarks and,
// for unusual sizes, one index each.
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
  TBookmark& a = FScratch[0];
  TBookmark& b = FScratch[1];
  a = TBookmark(s);
  b = TBookmark(s);
  const qxgrid::BookmarkLess less{ds, &a, &b, s};
  Byte* base = Unsorted.data();
  // A walk in record order mostly hands them over sorted already.
  bool inOrder = true;
  for (std::size_t i = 1; i < n && inOrder; ++i) inOrder = !less(base + i * s, base + (i - 1) * s);
  auto sized = std::find_if(std::begin(qxgrid::kSizedSorts), std::end(qxgrid::kSizedSorts),
                            [&](const qxgrid::SizedSort& e) { return e.Size == s; });
  if (!inOrder && sized != std::end(qxgrid::kSizedSorts)) sized->Sort(base, n, less);
  else if (!inOrder) qxgrid::SortByIndex(base, n, s, less);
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
  TControlsOff off(ds);
  for (Integer i = FCount - 1; i >= 0; --i) {
    ds->GotoBookmark(Scratch(Bytes(i), 0));
    ds->Delete();
    RemoveAt(i);
  }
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
