// TMemDataSet: rows as compact blocks, an order vector and an id table.
//
// Block layout: [record id: 8][position hint: 4][null bitmap]
// [fixed-size values][end offsets of the variable values: 4 each][variable
// data]. The position hint is exact for rows before the first change of
// order since the last look-up, and refreshed lazily from there.
#include "platform/db/MemCursor.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/SysUtils.h"
#include "platform/db/ClientStore.h"
#include "platform/db/DBConsts.h"

IMPLEMENT_CLASS(TMemDataSet, TDataSet)

namespace {

using fw::cds::FixedSize;
using fw::cds::TKind;

// ftCurrency is held as a double, while ftBCD uses the scaled integer Curr kind. Any type not
// listed, including strings and memos, is stored as text.
TKind KindOf(TFieldType t) {
  using enum TFieldType;
  switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftShortint: case ftByte: return TKind::Int32;
    case ftLargeint: case ftLongWord: return TKind::Int64;
    case ftFloat: case ftCurrency: case ftFMTBcd: case ftExtended: case ftSingle: return TKind::Double;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return TKind::Date;
    case ftBCD: return TKind::Curr;
    case ftBoolean: return TKind::Bool;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftTypedBinary: case ftOraBlob:
    case ftParadoxOle: case ftDBaseOle:
      return TKind::Bytes;
    default: return TKind::Text;
  }
}

// A block starts with an 8-byte record id, then a 4-byte position hint, so the null bitmap begins
// at byte 12.
constexpr std::size_t kIdOff = 0, kPosOff = 8, kHeader = 12;

}  // namespace

// order owns every live block and is the only list Clear frees from. byId holds the same pointers
// indexed by record id. Ids are never reused: NewId is byId.size(), and deletion only nulls a
// slot.
struct TMemDataSet::TStore {
  struct TCol {
    TKind Kind;
    std::size_t Offset;  // fixed: byte offset in the fixed area; variable: index
  };
  std::vector<TCol> cols;
  std::size_t bitmapBytes = 0, fixedBytes = 0, varCount = 0;
  bool built = false;

  std::vector<Byte*> order;   // rows in sequence order
  std::vector<Byte*> byId;    // row of each id (nullptr once deleted)
  mutable std::size_t dirtyFrom = 0;  // position hints are exact below this

  ~TStore() { Clear(); }

  // Frees through order alone. byId points at the same blocks, and deleted ones were freed
  // already. The column layout and built are kept.
  void Clear() {
    for (Byte* r : order) std::free(r);
    order.clear();
    byId.clear();
    dirtyFrom = 0;
  }

  // Fixed-size kinds get consecutive byte offsets in field order, and variable kinds get a running
  // index. For Int32, Text, Double, Text, the Double follows the Int32 in the fixed area and the
  // two texts take indexes 0 and 1.
  void Build(TFieldDefs* defs) {
    Clear();
    cols.clear();
    fixedBytes = 0;
    varCount = 0;
    for (Integer i = 0; i < defs->Count(); ++i) {
      TKind k = KindOf(defs->Items(i)->DataType());
      std::size_t fs = FixedSize(k);
      if (fs) {
        cols.push_back({k, fixedBytes});
        fixedBytes += fs;
      } else {
        cols.push_back({k, varCount++});
      }
    }
    // One bit per column, rounded up; 9 columns need 2 bytes.
    bitmapBytes = (cols.size() + 7) / 8;
    built = true;
  }

  std::size_t FixedBase() const { return kHeader + bitmapBytes; }
  std::size_t EndsBase() const { return FixedBase() + fixedBytes; }
  std::size_t DataBase() const { return EndsBase() + 4 * varCount; }

  static TRecordId IdOf(const Byte* r) {
    TRecordId id;
    std::memcpy(&id, r + kIdOff, 8);
    return id;
  }
  static Integer PosOf(const Byte* r) {
    Integer p;
    std::memcpy(&p, r + kPosOff, 4);
    return p;
  }
  static void SetPos(Byte* r, Integer p) { std::memcpy(r + kPosOff, &p, 4); }

  // End offsets are cumulative, so the last one is the total length of the variable data.
  std::size_t BlockSize(const Byte* r) const {
    if (varCount == 0) return DataBase();
    std::uint32_t last;
    std::memcpy(&last, r + EndsBase() + 4 * (varCount - 1), 4);
    return DataBase() + last;
  }

  // Encodes values (one per column; missing ones NULL) into a new block.
  Byte* Encode(TRecordId id, const std::vector<Variant>& values) const {
    std::vector<String> texts(varCount);
    std::vector<TBytes> bins(varCount);
    std::vector<bool> isNull(cols.size());
    std::size_t varBytes = 0;
    for (std::size_t c = 0; c < cols.size(); ++c) {
      const Variant* v = c < values.size() ? &values[c] : nullptr;
      isNull[c] = !v || v->IsNull() || v->IsEmpty();
      if (isNull[c] || FixedSize(cols[c].Kind)) continue;
      if (cols[c].Kind == TKind::Text) {
        texts[cols[c].Offset] = v->AsString();
        varBytes += texts[cols[c].Offset].size() * 2;
      } else {
        bins[cols[c].Offset] = VariantToBytes(*v);
        varBytes += bins[cols[c].Offset].Length();
      }
    }
    std::size_t size = DataBase() + varBytes;
    auto* r = static_cast<Byte*>(std::malloc(std::max<std::size_t>(size, 1)));
    // Clearing everything up to the data area leaves all null bits unset and every fixed slot of a
    // null value zero. The data area itself is fully overwritten below.
    std::memset(r, 0, DataBase());
    std::memcpy(r + kIdOff, &id, 8);
    std::uint32_t end = 0;
    for (std::size_t c = 0; c < cols.size(); ++c) {
      const TCol& col = cols[c];
      // Column c's null flag is bit c % 8 of bitmap byte c / 8.
      if (isNull[c]) r[kHeader + c / 8] |= static_cast<Byte>(1u << (c % 8));
      std::size_t fs = FixedSize(col.Kind);
      if (fs) {
        if (isNull[c]) continue;
        Byte* p = r + FixedBase() + col.Offset;
        const Variant& v = values[c];
        switch (col.Kind) {
          case TKind::Int32: {
            Integer x = v.AsInteger();
            std::memcpy(p, &x, 4);
            break;
          }
          case TKind::Int64: {
            Int64 x = v.AsInt64();
            std::memcpy(p, &x, 8);
            break;
          }
          case TKind::Double:
          case TKind::Date: {
            double x = col.Kind == TKind::Date ? v.AsDateTime() : v.AsDouble();
            std::memcpy(p, &x, 8);
            break;
          }
          case TKind::Curr: {
            Int64 x = v.AsCurrency().Value;
            std::memcpy(p, &x, 8);
            break;
          }
          case TKind::Bool: *p = v.AsBoolean() ? 1 : 0; break;
          default: break;
        }
      }
    }
    // Variable values in column order.
    for (std::size_t c = 0; c < cols.size(); ++c) {
      const TCol& col = cols[c];
      if (FixedSize(col.Kind)) continue;
      if (!isNull[c]) {
        if (col.Kind == TKind::Text) {
          const String& s = texts[col.Offset];
          std::memcpy(r + DataBase() + end, s.data(), s.size() * 2);
          end += static_cast<std::uint32_t>(s.size() * 2);
        } else {
          const TBytes& b = bins[col.Offset];
          if (b.Length()) std::memcpy(r + DataBase() + end, b.Data(), b.Length());
          end += static_cast<std::uint32_t>(b.Length());
        }
      }
      // Every variable column, even a null one, stores the running end, so a null column has zero
      // length. The values 'ab', NULL and 3 bytes store ends 4, 4 and 7.
      std::memcpy(r + EndsBase() + 4 * col.Offset, &end, 4);
    }
    return r;
  }

  // The null bit is checked first. A variable value spans from the previous column's end, or 0 for
  // index 0, up to its own end.
  Variant Decode(const Byte* r, std::size_t c) const {
    if (r[kHeader + c / 8] & (1u << (c % 8))) return Null();
    const TCol& col = cols[c];
    const Byte* p = r + FixedBase() + col.Offset;
    switch (col.Kind) {
      case TKind::Int32: {
        Integer x;
        std::memcpy(&x, p, 4);
        return Variant(x);
      }
      case TKind::Int64: {
        Int64 x;
        std::memcpy(&x, p, 8);
        return Variant(static_cast<long long>(x));
      }
      case TKind::Double: {
        double x;
        std::memcpy(&x, p, 8);
        return Variant(x);
      }
      case TKind::Date: {
        double x;
        std::memcpy(&x, p, 8);
        return Variant::FromDateTime(x);
      }
      case TKind::Curr: {
        Int64 x;
        std::memcpy(&x, p, 8);
        return Variant(Currency::FromRaw(x));
      }
      case TKind::Bool: return Variant(*p != 0);
      default: break;
    }
    std::uint32_t start = 0, end;
    if (col.Offset > 0) std::memcpy(&start, r + EndsBase() + 4 * (col.Offset - 1), 4);
    std::memcpy(&end, r + EndsBase() + 4 * col.Offset, 4);
    const Byte* d = r + DataBase() + start;
    if (col.Kind == TKind::Text) {
      String s((end - start) / 2, u'\0');
      std::memcpy(s.data(), d, end - start);
      return Variant(std::move(s));
    }
    return BytesToVariant(TBytes(d, end - start));
  }

  // Returns null for an id outside byId or for a deleted row.
  Byte* RowOf(TRecordId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= byId.size()) return nullptr;
    return byId[static_cast<std::size_t>(id)];
  }

  // The stored hint is used when it still points back at this row. Otherwise hints are rewritten
  // for every row from dirtyFrom to the end, which makes all of them exact. A deleted or unknown
  // id gives -1.
  Integer Position(TRecordId id) const {
    Byte* r = RowOf(id);
    if (!r) return -1;
    Integer p = PosOf(r);
    if (p >= 0 && static_cast<std::size_t>(p) < order.size() && order[static_cast<std::size_t>(p)] == r) return p;
    for (std::size_t i = dirtyFrom; i < order.size(); ++i) SetPos(order[i], static_cast<Integer>(i));
    dirtyFrom = order.size();
    return PosOf(r);
  }

  // Only ever lowers the mark. Hints below it stay exact.
  void Touch(std::size_t from) { dirtyFrom = std::min(dirtyFrom, from); }

  TRecordId NewId() const { return static_cast<TRecordId>(byId.size()); }

  // A middle insert shifts every later row, so hints from pos onward go stale. An append onto
  // all-exact hints keeps them exact: size 3 with dirtyFrom 3, appended at 3, gives dirtyFrom 4.
  TRecordId Insert(std::size_t pos, const std::vector<Variant>& values) {
    TRecordId id = NewId();
    Byte* r = Encode(id, values);
    SetPos(r, static_cast<Integer>(pos));
    byId.push_back(r);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(pos), r);
    if (pos + 1 < order.size()) Touch(pos);
    else if (dirtyFrom == pos) dirtyFrom = order.size();
    return id;
  }
};

TMemDataSet::TMemDataSet(TComponent* AOwner) : TDataSet(AOwner), store_(std::make_unique<TStore>()) {}
TMemDataSet::~TMemDataSet() { CloseOnDestroy(); }

// Rebuilds the layout from the current FieldDefs, which also drops every stored row.
void TMemDataSet::CreateDataSet() {
  CheckInactive();
  store_->Build(FieldDefs());
  Open();
}

// The column layout is kept. The cursor is only checked and refreshed while the data set is open.
void TMemDataSet::EmptyDataSet() {
  if (Active()) CheckBrowseMode();
  store_->Clear();
  if (Active()) CursorChanged();
}

// Builds the layout on first use, so rows can be added while the data set is closed.
void TMemDataSet::AppendRow(const std::vector<Variant>& Values) {
  if (!store_->built) store_->Build(FieldDefs());
  store_->Insert(store_->order.size(), Values);
  if (Active()) CursorChanged();
}

Integer TMemDataSet::StoredRowCount() const { return static_cast<Integer>(store_->order.size()); }

// Counts both pointer vectors by capacity, plus each block's usable allocation and one pointer's
// worth per block.
std::size_t TMemDataSet::RowMemoryBytes() const {
  std::size_t total = store_->order.capacity() * sizeof(Byte*) + store_->byId.capacity() * sizeof(Byte*);
  for (Byte* r : store_->order) total += malloc_usable_size(r) + sizeof(void*);
  return total;
}

// Each comparison decodes both values. Nulls come first ascending and last descending, strings use
// case-sensitive CompareStr, and other values use the Variant operators.
void TMemDataSet::SortByField(const String& FieldName, bool Descending) {
  CheckBrowseMode();
  TFieldDef* def = FieldDefs()->Find(FieldName);
  std::size_t c = static_cast<std::size_t>(def->Index());
  auto& st = *store_;
  std::stable_sort(st.order.begin(), st.order.end(), [&](Byte* a, Byte* b) {
    Variant va = st.Decode(a, c), vb = st.Decode(b, c);
    bool na = va.IsNull(), nb = vb.IsNull();
    bool less;
    if (na || nb) less = na && !nb;
    else if (VarIsStr(va)) less = CompareStr(va.AsString(), vb.AsString()) < 0;
    else less = va < vb;
    if (Descending) {
      bool greater;
      if (na || nb) greater = nb && !na;
      else if (VarIsStr(va)) greater = CompareStr(va.AsString(), vb.AsString()) > 0;
      else greater = va > vb;
      return greater;
    }
    return less;
  });
  // Any row may have moved, so no hint can be trusted.
  st.dirtyFrom = 0;
  CursorChanged();
}

// Builds only when nothing is built yet, so rows appended before opening survive.
void TMemDataSet::InternalOpen() {
  if (!store_->built) store_->Build(FieldDefs());
  open_ = true;
}

void TMemDataSet::InternalClose() { open_ = false; }

void TMemDataSet::InternalInitFieldDefs() {}

Integer TMemDataSet::CursorRecordCount() const { return static_cast<Integer>(store_->order.size()); }

// Positions outside the order give NoRecordId.
TRecordId TMemDataSet::CursorRecordId(Integer Position) const {
  if (Position < 0 || static_cast<std::size_t>(Position) >= store_->order.size()) return NoRecordId;
  return TStore::IdOf(store_->order[static_cast<std::size_t>(Position)]);
}

Integer TMemDataSet::CursorPosition(TRecordId Id) const { return store_->Position(Id); }

// FieldNo counts from 1. An out-of-range number or a missing row reads as Null.
Variant TMemDataSet::CursorGetValue(TRecordId Id, Integer FieldNo) const {
  Byte* r = store_->RowOf(Id);
  if (!r || FieldNo < 1 || static_cast<std::size_t>(FieldNo) > store_->cols.size()) return Null();
  return store_->Decode(r, static_cast<std::size_t>(FieldNo - 1));
}

// With NoRecordId or an id that is not found, the row is appended at the end.
TRecordId TMemDataSet::CursorInsert(TRecordId Before, const TRecordValues& Values) {
  if (readOnly_) DatabaseError(DBConsts::SDataSetReadOnly, this);
  Integer p = Before == NoRecordId ? -1 : store_->Position(Before);
  std::size_t pos = p < 0 ? store_->order.size() : static_cast<std::size_t>(p);
  return store_->Insert(pos, Values.Values);
}

// The new block replaces the old one in both order and byId. It carries the same hint at the same
// position, so no Touch is needed. The old block is freed only after both lists point away from
// it.
void TMemDataSet::CursorUpdate(TRecordId Id, const TRecordValues& Values) {
  if (readOnly_) DatabaseError(DBConsts::SDataSetReadOnly, this);
  Integer p = store_->Position(Id);
  if (p < 0) DatabaseError(DBConsts::SRecordNotFound, this);
  Byte* old = store_->order[static_cast<std::size_t>(p)];
  Byte* r = store_->Encode(Id, Values.Values);
  TStore::SetPos(r, p);
  store_->order[static_cast<std::size_t>(p)] = r;
  store_->byId[static_cast<std::size_t>(Id)] = r;
  std::free(old);
}

// The byId slot is nulled rather than removed, so later ids keep their indexes. Touch(p) is needed
// because every row after p shifts down by one.
void TMemDataSet::CursorDelete(TRecordId Id) {
  if (readOnly_) DatabaseError(DBConsts::SDataSetReadOnly, this);
  Integer p = store_->Position(Id);
  if (p < 0) DatabaseError(DBConsts::SRecordNotFound, this);
  Byte* r = store_->order[static_cast<std::size_t>(p)];
  store_->order.erase(store_->order.begin() + p);
  store_->byId[static_cast<std::size_t>(Id)] = nullptr;
  store_->Touch(static_cast<std::size_t>(p));
  std::free(r);
}
