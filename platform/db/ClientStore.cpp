// The client data set's row store: row blocks, blocked order lists and the
// record table.
#include "platform/db/ClientStore.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"

namespace fw::cds {

namespace {

constexpr std::size_t kBlockTarget = 512;  // rows per block after a bulk build
constexpr std::size_t kBlockMax = 1024;    // a block splits beyond this
constexpr std::size_t kBlockMin = 64;      // a smaller block merges with a neighbour
static_assert(kBlockMax < 65535, "offsets in a block are 16-bit");
static_assert(sizeof(TRec) == 32, "one record's bookkeeping");

template <class T>
T Load(const Byte* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void StoreAt(Byte* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

// Maps each field type to the storage kind its values are kept in; any type not listed leaves Kind
// unset and returns false, so callers must check the result before using Kind.
bool KindOf(TFieldType Type, TKind& Kind) {
  using enum TFieldType;
  switch (Type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftShortint: case ftByte:
      Kind = TKind::Int32;
      return true;
    case ftLargeint: case ftLongWord:
      Kind = TKind::Int64;
      return true;
    case ftFloat: case ftCurrency: case ftFMTBcd: case ftExtended: case ftSingle:
      Kind = TKind::Double;
      return true;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp:
      Kind = TKind::Date;
      return true;
    case ftBCD:
      Kind = TKind::Curr;
      return true;
    case ftBoolean:
      Kind = TKind::Bool;
      return true;
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftGuid: case ftMemo:
    case ftWideMemo: case ftFmtMemo: case ftOraClob:
      Kind = TKind::Text;
      return true;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftTypedBinary: case ftOraBlob:
    case ftParadoxOle: case ftDBaseOle:
      Kind = TKind::Bytes;
      return true;
    default:
      return false;
  }
}

// Throws the unknown-field-type error, naming the field, instead of returning false, so a schema
// with an unsupported type is rejected before any row is built.
TKind CheckedKindOf(TFieldType Type, const String& FieldName) {
  TKind k;
  if (!KindOf(Type, k)) throw EDBClient(Format(DBConsts::SUnknownFieldType, {FieldName}), 0);
  return k;
}

// Rejects a column list with an empty name, an unknown type, a size or precision outside
// 0..kMaxColumnSize, or a name that repeats an earlier one.
void CheckColumns(const std::vector<TColumn>& Columns) {
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    const TColumn& c = Columns[i];
    if (c.Name.empty()) throw EDBClient(DBConsts::SFieldNameMissing, 0);
    CheckedKindOf(c.DataType, c.Name);
    if (c.Size < 0 || c.Size > kMaxColumnSize || c.Precision < 0 || c.Precision > kMaxColumnSize)
      throw EDBClient(Format(u"Field '%s' has an invalid size", {c.Name}), 0);
    // The duplicate test compares each column with all earlier ones, ignoring case, so "ID" and
    // "id" clash; the cost grows with the square of the column count.
    for (std::size_t j = 0; j < i; ++j)
      if (AnsiSameText(Columns[j].Name, c.Name))
        throw EDBClient(Format(DBConsts::SDuplicateFieldName, {c.Name}), 0);
  }
}

// ---- TRowCodec ------------------------------------------------------------------------------

void TRowCodec::Build(std::vector<TColumn>& Columns) {
  // Row layout built here: byte 0 holds flags (bit 0 wide offsets, bit 1 arena-owned), then a null
  // bitmap of one bit per column, then the fixed-size values, then one cumulative end offset per
  // variable slot, then the variable bytes from an even address.
  std::size_t n = Columns.size();
  kinds_.assign(n, TKind::Text);
  fixedOff_.assign(n, 0);
  varSlot_.assign(n, 0);
  // One bitmap bit per column, rounded up to whole bytes, so 9 columns take 2 bytes.
  bitmapBytes_ = (n + 7) / 8;
  fixedBytes_ = 0;
  varCount_ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    kinds_[i] = CheckedKindOf(Columns[i].DataType, Columns[i].Name);
    Columns[i].Kind = kinds_[i];
    // Only kinds with a nonzero FixedSize get space in the fixed area; their offsets follow column
    // order with no padding, so values may sit unaligned.
    if (std::size_t fs = FixedSize(kinds_[i])) {
      fixedOff_[i] = static_cast<std::uint32_t>(fixedBytes_);
      fixedBytes_ += fs;
    }
  }
  // Texts first, so every text starts at an even offset.
  for (std::size_t i = 0; i < n; ++i)
    if (kinds_[i] == TKind::Text) varSlot_[i] = static_cast<std::uint32_t>(varCount_++);
  // Byte columns take the slots after all text slots, so a blob of odd length never shifts a later
  // text off an even offset.
  for (std::size_t i = 0; i < n; ++i)
    if (kinds_[i] == TKind::Bytes) varSlot_[i] = static_cast<std::uint32_t>(varCount_++);
  // slotColumn_ maps each variable slot back to its column, which lets Encode walk the slots in
  // storage order.
  slotColumn_.assign(varCount_, 0);
  for (std::size_t i = 0; i < n; ++i) {
    Columns[i].Fixed = fixedOff_[i];
    Columns[i].Var = varSlot_[i];
    if (kinds_[i] == TKind::Text || kinds_[i] == TKind::Bytes) slotColumn_[varSlot_[i]] = static_cast<std::uint32_t>(i);
  }
}

// Start of the variable data: skip the flag byte, bitmap, fixed area and offset table (2- or
// 4-byte entries by flag bit 0), then round up to even, e.g. 1+1+12+2*2 = 18 stays 18, while 19
// would become 20.
std::size_t TRowCodec::VarStart(const Byte* Row) const {
  std::size_t offs = 1 + bitmapBytes_ + fixedBytes_;
  std::size_t w = (Row[0] & 1) ? 4 : 2;
  std::size_t s = offs + varCount_ * w;
  return (s + 1) & ~std::size_t(1);
}

// Each table entry is the cumulative end of its slot, so a slot runs from the previous entry (or 0
// for slot 0) to its own. A null or empty value takes no bytes and gives Begin == End.
void TRowCodec::VarRange(const Byte* Row, std::size_t Slot, std::size_t& Begin, std::size_t& End) const {
  const Byte* offs = Row + 1 + bitmapBytes_ + fixedBytes_;
  if (Row[0] & 1) {
    End = Load<std::uint32_t>(offs + Slot * 4);
    Begin = Slot ? Load<std::uint32_t>(offs + (Slot - 1) * 4) : 0;
  } else {
    End = Load<std::uint16_t>(offs + Slot * 2);
    Begin = Slot ? Load<std::uint16_t>(offs + (Slot - 1) * 2) : 0;
  }
}

// Fills one raw value per column from the variants, then passes them to the raw overload. Null and
// empty variants leave the column null. The scratch buffers are per thread and reused, so the raw
// pointers stay valid only until the next call on the same thread.
Byte* TRowCodec::Encode(const Variant* Values, TArena* Arena) const {
  const std::size_t n = kinds_.size();
  // Texts straight from the variants that hold strings (no copy), other
  // variable values converted into scratch space; the variable values
  // first, then the fixed ones, each in column order.
  struct TScratch {
    std::vector<TRawValue> raw;
    std::vector<String> texts;
    std::vector<TBytes> bytes;
  };
  thread_local TScratch sc;
  sc.raw.assign(n, TRawValue());
  if (sc.texts.size() < n) sc.texts.resize(n);
  if (sc.bytes.size() < n) sc.bytes.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Variant& v = Values[i];
    // Text lengths are stored in bytes, two per UTF-16 character; a variant that does not already
    // hold a string is converted into the scratch copy first.
    if (v.IsNull() || v.IsEmpty()) continue;
    TRawValue& r = sc.raw[i];
    if (kinds_[i] == TKind::Text) {
      const String* s = VarStringPtr(v);
      if (!s) {
        sc.texts[i] = v.AsString();
        s = &sc.texts[i];
      }
      r.Data = s->data();
      r.Length = s->size() * 2;
    } else if (kinds_[i] == TKind::Bytes) {
      sc.bytes[i] = VariantToBytes(v);
      r.Data = sc.bytes[i].Data();
      r.Length = sc.bytes[i].Length();
    } else {
      continue;
    }
    r.Null = false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Variant& v = Values[i];
    if (v.IsNull() || v.IsEmpty()) continue;
    TRawValue& r = sc.raw[i];
    switch (kinds_[i]) {
      case TKind::Int32: r.Int = v.AsInteger(); break;
      case TKind::Int64: r.Int = v.AsInt64(); break;
      case TKind::Double: r.Real = v.AsDouble(); break;
      case TKind::Date: r.Real = v.AsDateTime(); break;
      case TKind::Curr: r.Int = v.AsCurrency().Value; break;
      case TKind::Bool: r.Int = v.AsBoolean() ? 1 : 0; break;
      case TKind::Text:
      case TKind::Bytes: continue;
    }
    r.Null = false;
  }
  // The raw overload copies every variable value into the row, so the scratch buffers may be
  // released or reused once it returns.
  Byte* row = Encode(sc.raw.data(), Arena);
  // Release what the scratch holds of this row's blobs.
  for (std::size_t i = 0; i < n; ++i)
    if (sc.bytes[i].Length()) sc.bytes[i] = TBytes();
  return row;
}

Byte* TRowCodec::Encode(const TRawValue* Values, TArena* Arena) const {
  const std::size_t n = kinds_.size();
  // The offset width is chosen per row: if the variable bytes total more than 0xFFFF, e.g. a
  // 70000-byte blob, every offset in that row uses 4 bytes.
  std::size_t varBytes = 0;
  for (std::size_t s = 0; s < varCount_; ++s) {
    const TRawValue& v = Values[slotColumn_[s]];
    if (!v.Null) varBytes += v.Length;
  }
  bool wide = varBytes > 0xFFFF;
  std::size_t w = wide ? 4 : 2;
  // Same even-rounded start as VarStart, computed before the row exists because the flag byte is
  // not yet written.
  std::size_t start = (1 + bitmapBytes_ + fixedBytes_ + varCount_ * w + 1) & ~std::size_t(1);
  std::size_t total = start + varBytes;
  // Rows come from the arena when one is given, otherwise from malloc; flag bit 1 records which,
  // for TRowCodec::Free and InArena to read later.
  Byte* row = Arena ? Arena->Allocate(total) : static_cast<Byte*>(std::malloc(total ? total : 1));
  if (!row) throw EOutOfMemory(u"Out of memory");
  // Only the header up to the variable data is zeroed, which clears the bitmap and leaves null
  // fixed values at zero; the data area is filled exactly by the copies below.
  std::memset(row, 0, start);
  row[0] = Byte((wide ? 1 : 0) | (Arena ? 2 : 0));
  Byte* bitmap = row + 1;
  Byte* fixed = bitmap + bitmapBytes_;
  Byte* offs = fixed + fixedBytes_;
  std::size_t acc = 0;
  for (std::size_t s = 0; s < varCount_; ++s) {
    const TRawValue& v = Values[slotColumn_[s]];
    if (!v.Null && v.Length) {
      std::memcpy(row + start + acc, v.Data, v.Length);
      acc += v.Length;
    }
    // The running total is written for every slot, null ones too, so a null slot repeats the
    // previous offset and has zero length.
    if (wide) StoreAt<std::uint32_t>(offs + s * 4, static_cast<std::uint32_t>(acc));
    else StoreAt<std::uint16_t>(offs + s * 2, static_cast<std::uint16_t>(acc));
  }
  for (std::size_t i = 0; i < n; ++i) {
    const TRawValue& v = Values[i];
    if (v.Null) {
      // A set bit marks the column as null; its fixed bytes stay zero.
      bitmap[i / 8] |= Byte(1u << (i % 8));
      continue;
    }
    Byte* f = fixed + fixedOff_[i];
    switch (kinds_[i]) {
      case TKind::Int32: StoreAt<Integer>(f, static_cast<Integer>(v.Int)); break;
      case TKind::Int64:
      // Curr and Int64 both store the raw 64-bit value in v.Int; only Int32 narrows it.
      case TKind::Curr: StoreAt<Int64>(f, v.Int); break;
      case TKind::Double:
      case TKind::Date: StoreAt<double>(f, v.Real); break;
      case TKind::Bool: *f = v.Int ? 1 : 0; break;
      case TKind::Text:
      case TKind::Bytes: break;
    }
  }
  return row;
}

// Total row size is the start of the variable data plus the last slot's cumulative end; a row with
// no variable slots ends at that start.
std::size_t TRowCodec::Size(const Byte* Row) const {
  std::size_t s = VarStart(Row);
  if (varCount_ == 0) return s;
  std::size_t b, e;
  VarRange(Row, varCount_ - 1, b, e);
  return s + e;
}

// Makes a malloc copy of a row and clears flag bit 1, so the copy is treated as heap-owned
// wherever it came from.
Byte* TRowCodec::Copy(const Byte* Row) const {
  std::size_t n = Size(Row);
  Byte* r = static_cast<Byte*>(std::malloc(n ? n : 1));
  if (!r) throw EOutOfMemory(u"Out of memory");
  std::memcpy(r, Row, n);
  r[0] &= Byte(~2);
  return r;
}

Variant TRowCodec::Get(const Byte* Row, std::size_t Col) const {
  // The null bit is checked first because a null column's fixed bytes are zero and would otherwise
  // read back as 0, false or an empty value.
  if (IsNull(Row, Col)) return Null();
  const Byte* f = Row + 1 + bitmapBytes_ + fixedOff_[Col];
  switch (kinds_[Col]) {
    case TKind::Int32: return Variant(static_cast<int>(Load<Integer>(f)));
    case TKind::Int64: return Variant(static_cast<long long>(Load<Int64>(f)));
    case TKind::Double: return Variant(Load<double>(f));
    case TKind::Date: return Variant::FromDateTime(Load<double>(f));
    case TKind::Curr: return Variant(Currency::FromRaw(Load<Int64>(f)));
    case TKind::Bool: return Variant(*f != 0);
    case TKind::Text: return Variant(String(GetText(Row, Col)));
    case TKind::Bytes: {
      const Byte* d;
      std::size_t n;
      GetBytes(Row, Col, d, n);
      return BytesToVariant(TBytes(d, n));
    }
  }
  return Null();
}

// Reads without checking the null bit, so a null column returns 0. Int32 and Bool read their own
// widths; every other kind reads 8 bytes, which fits Int64 and Curr.
Int64 TRowCodec::GetInt(const Byte* Row, std::size_t Col) const {
  const Byte* f = Row + 1 + bitmapBytes_ + fixedOff_[Col];
  switch (kinds_[Col]) {
    case TKind::Int32: return Load<Integer>(f);
    case TKind::Bool: return *f ? 1 : 0;
    default: return Load<Int64>(f);
  }
}

double TRowCodec::GetDouble(const Byte* Row, std::size_t Col) const {
  return Load<double>(Row + 1 + bitmapBytes_ + fixedOff_[Col]);
}

// The view points into the row itself, so it is valid only while the row stays allocated; the
// character count is the byte length halved.
StringView TRowCodec::GetText(const Byte* Row, std::size_t Col) const {
  std::size_t b, e;
  VarRange(Row, varSlot_[Col], b, e);
  const Byte* p = Row + VarStart(Row) + b;
  return StringView(reinterpret_cast<const Char*>(p), (e - b) / 2);
}

void TRowCodec::GetBytes(const Byte* Row, std::size_t Col, const Byte*& Data, std::size_t& Length) const {
  std::size_t b, e;
  VarRange(Row, varSlot_[Col], b, e);
  Data = Row + VarStart(Row) + b;
  Length = e - b;
}

// ---- TArena -----------------------------------------------------------------------------------

Byte* TArena::Allocate(std::size_t Size) {
  // Sizes round up to 8 bytes. When the current chunk lacks room, a new chunk of at least 64 KiB
  // (or the whole request, if bigger) starts and the old chunk's remaining bytes are never used.
  constexpr std::size_t kChunk = 64 << 10;
  Size = (Size + 7) & ~std::size_t(7);
  if (Size > left_) {
    std::size_t n = std::max(kChunk, Size);
    chunks_.push_back(std::unique_ptr<Byte[]>(new Byte[n]));
    next_ = chunks_.back().get();
    left_ = n;
    bytes_ += n;
  }
  Byte* r = next_;
  next_ += Size;
  left_ -= Size;
  return r;
}

// ---- TOrder -----------------------------------------------------------------------------------

TBlock*& TOrder::BlockOf(TRecordId Id) const {
  // Each record stores its block pointer and 16-bit offset twice, once for the physical order and
  // once for the index order; physical_ selects which pair this order uses.
  TRec* r = store_.Rec(Id);
  return physical_ ? r->PBlock : r->IBlock;
}

std::uint16_t& TOrder::OffsetOf(TRecordId Id) const {
  TRec* r = store_.Rec(Id);
  return physical_ ? r->POffset : r->IOffset;
}

// Positions outside 0..count_-1 give NoRecordId. upper_bound finds the first block starting after
// Position, so the block before it holds the position; blocks are never left empty, so that block
// has the id.
TRecordId TOrder::IdAt(Integer Position) const {
  if (Position < 0 || Position >= count_) return NoRecordId;
  auto it = std::upper_bound(blocks_.begin(), blocks_.end(), Position,
                             [](Integer p, const std::unique_ptr<TBlock>& b) { return p < b->Start; });
  const TBlock* b = (it - 1)->get();
  return b->Ids[static_cast<std::size_t>(Position - b->Start)];
}

// Gives -1 for an unknown record or one not in this order; otherwise the position is its block's
// start plus its offset, with no search.
Integer TOrder::PositionOf(TRecordId Id) const {
  const TRec* r = store_.Rec(Id);
  if (!r) return -1;
  const TBlock* b = physical_ ? r->PBlock : r->IBlock;
  if (!b) return -1;
  return b->Start + static_cast<Integer>(physical_ ? r->POffset : r->IOffset);
}

// Rewrites the back pointers of ids from From to the block's end, needed after an insert, erase or
// merge shifts their offsets.
void TOrder::Place(TBlock* Block, std::size_t From) {
  for (std::size_t i = From; i < Block->Ids.size(); ++i) {
    TRec* r = store_.Rec(Block->Ids[i]);
    if (physical_) {
      r->PBlock = Block;
      r->POffset = static_cast<std::uint16_t>(i);
    } else {
      r->IBlock = Block;
      r->IOffset = static_cast<std::uint16_t>(i);
    }
  }
}

// Recomputes Index and Start for blocks from From onward, continuing from the end of the block
// before From; it must run after any block is added or removed.
void TOrder::Renumber(std::size_t From) {
  Integer start = 0;
  if (From > 0) start = blocks_[From - 1]->Start + static_cast<Integer>(blocks_[From - 1]->Ids.size());
  for (std::size_t i = From; i < blocks_.size(); ++i) {
    blocks_[i]->Index = static_cast<Integer>(i);
    blocks_[i]->Start = start;
    start += static_cast<Integer>(blocks_[i]->Ids.size());
  }
}

// Out-of-range positions are clamped, so a negative position inserts at the front and a too-large
// one appends.
void TOrder::Insert(Integer Position, TRecordId Id) {
  if (Position < 0) Position = 0;
  if (Position > count_) Position = count_;
  if (blocks_.empty()) {
    blocks_.push_back(std::make_unique<TBlock>());
    blocks_.back()->Ids.reserve(kBlockTarget);
  }
  std::size_t bi;
  if (Position == count_) {
    bi = blocks_.size() - 1;
  } else {
    auto it = std::upper_bound(blocks_.begin(), blocks_.end(), Position,
                               [](Integer p, const std::unique_ptr<TBlock>& b) { return p < b->Start; });
    // A position equal to a block's Start goes to the front of that block, not the end of the one
    // before.
    bi = static_cast<std::size_t>(it - blocks_.begin()) - 1;
  }
  TBlock* b = blocks_[bi].get();
  std::size_t off = static_cast<std::size_t>(Position - b->Start);
  b->Ids.insert(b->Ids.begin() + static_cast<std::ptrdiff_t>(off), Id);
  ++count_;
  Place(b, off);
  for (std::size_t i = bi + 1; i < blocks_.size(); ++i) ++blocks_[i]->Start;
  // A block of 1025 ids splits into 512 and 513, keeping each offset well inside 16 bits.
  if (b->Ids.size() > kBlockMax) {
    auto nb = std::make_unique<TBlock>();
    std::size_t half = b->Ids.size() / 2;
    nb->Ids.assign(b->Ids.begin() + static_cast<std::ptrdiff_t>(half), b->Ids.end());
    b->Ids.resize(half);
    TBlock* raw = nb.get();
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(bi + 1), std::move(nb));
    Place(raw, 0);
    Renumber(bi + 1);
  }
}

void TOrder::Remove(TRecordId Id) {
  TBlock*& bref = BlockOf(Id);
  TBlock* b = bref;
  if (!b) return;
  std::size_t off = OffsetOf(Id);
  // The back pointer is cleared before the erase so PositionOf reports -1 for this record
  // afterwards; Place then shifts the later ids down by one.
  bref = nullptr;
  b->Ids.erase(b->Ids.begin() + static_cast<std::ptrdiff_t>(off));
  --count_;
  Place(b, off);
  // Uses the block's stored Index, which is current only because every change to blocks_ ends with
  // Renumber.
  std::size_t bi = static_cast<std::size_t>(b->Index);
  for (std::size_t i = bi + 1; i < blocks_.size(); ++i) --blocks_[i]->Start;
  if (b->Ids.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(bi));
    Renumber(bi);
    return;
  }
  if (b->Ids.size() < kBlockMin && blocks_.size() > 1) {
    // Merge with the smaller neighbour when the result stays small enough.
    std::size_t other = bi + 1 < blocks_.size() ? bi + 1 : bi - 1;
    if (bi > 0 && bi + 1 < blocks_.size() && blocks_[bi - 1]->Ids.size() < blocks_[bi + 1]->Ids.size())
      other = bi - 1;
    std::size_t first = std::min(bi, other), second = std::max(bi, other);
    TBlock* a = blocks_[first].get();
    TBlock* c = blocks_[second].get();
    // If the two blocks together exceed kBlockMax they stay apart, so a small block can remain.
    if (a->Ids.size() + c->Ids.size() <= kBlockMax) {
      std::size_t from = a->Ids.size();
      a->Ids.insert(a->Ids.end(), c->Ids.begin(), c->Ids.end());
      Place(a, from);
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(second));
      Renumber(first);
    }
  }
}

// Only this order's back pointers are cleared, so a record stays placed in the other order; ids
// whose record no longer resolves are skipped.
void TOrder::Clear() {
  for (auto& b : blocks_)
    for (TRecordId id : b->Ids)
      if (TRec* r = store_.Rec(id)) (physical_ ? r->PBlock : r->IBlock) = nullptr;
  blocks_.clear();
  count_ = 0;
}

void TOrder::Assign(const std::vector<TRecordId>& Ids) {
  Clear();
  // Builds blocks of kBlockTarget ids each, with a shorter last one, e.g. 1100 ids give blocks of
  // 512, 512 and 76; an empty list leaves no blocks.
  for (std::size_t i = 0; i < Ids.size(); i += kBlockTarget) {
    auto b = std::make_unique<TBlock>();
    std::size_t e = std::min(Ids.size(), i + kBlockTarget);
    b->Ids.reserve(kBlockTarget);
    b->Ids.assign(Ids.begin() + static_cast<std::ptrdiff_t>(i), Ids.begin() + static_cast<std::ptrdiff_t>(e));
    Place(b.get(), 0);
    blocks_.push_back(std::move(b));
  }
  count_ = static_cast<Integer>(Ids.size());
  Renumber(0);
}

std::vector<TRecordId> TOrder::Ids() const {
  std::vector<TRecordId> r;
  r.reserve(static_cast<std::size_t>(count_));
  for (auto& b : blocks_) r.insert(r.end(), b->Ids.begin(), b->Ids.end());
  return r;
}

// An estimate from reserved capacities, not from the ids in use.
std::size_t TOrder::MemoryBytes() const {
  std::size_t n = blocks_.capacity() * sizeof(void*);
  for (auto& b : blocks_) n += sizeof(TBlock) + b->Ids.capacity() * sizeof(TRecordId);
  return n;
}

// ---- TStore -----------------------------------------------------------------------------------

TStore::TStore(std::vector<TColumn> Columns, TRecordId FirstId) : columns_(std::move(Columns)), base_(FirstId) {
  // Columns are checked before the codec is built, and Build writes each column's kind, fixed
  // offset and variable slot back into columns_.
  CheckColumns(columns_);
  codec_.Build(columns_);
}

TStore::~TStore() {
  // Only records still marked live own a row; Free clears the flags, so freed slots are skipped
  // here.
  for (TRec& r : recs_)
    if (r.Flags & recLive) TRowCodec::Free(r.Row);
  for (auto& o : Orig) TRowCodec::Free(o.second);
}

TRecordId TStore::Adopt(Byte* Row) {
  TRec r;
  r.Row = Row;
  r.Flags = recLive;
  recs_.push_back(r);
  // The new record's id is taken from NextId after the push, so it names the slot just added.
  return NextId() - 1;
}

TRecordId TStore::Append(const Variant* Values) { return AppendRow(codec_.Encode(Values, &arena_)); }

TRecordId TStore::Append(const TRawValue* Values) { return AppendRow(codec_.Encode(Values, &arena_)); }

// If recording the row throws, the row is released before rethrowing; on success the new record is
// appended at the end of the physical order.
TRecordId TStore::AppendRow(Byte* Row) {
  TRecordId id;
  try {
    id = Adopt(Row);
  } catch (...) {
    TRowCodec::Free(Row);
    throw;
  }
  Physical.Insert(Physical.Count(), id);
  return id;
}

// The record slot stays in recs_ with its flags cleared; only its row, its places in both orders
// and any Orig row are released.
void TStore::Free(TRecordId Id) {
  TRec* r = Rec(Id);
  if (!r) return;
  Physical.Remove(Id);
  Index.Remove(Id);
  TRowCodec::Free(r->Row);
  r->Row = nullptr;
  r->Flags = 0;
  auto it = Orig.find(Id);
  if (it != Orig.end()) {
    TRowCodec::Free(it->second);
    Orig.erase(it);
  }
}

std::size_t TStore::MemoryBytes() const {
  std::size_t n = recs_.capacity() * sizeof(TRec) + Physical.MemoryBytes() + Index.MemoryBytes();
  // Row blocks as the allocator holds them (with its slack).
  n += arena_.MemoryBytes();
  // Arena rows are already counted by the arena's chunk total, so only malloc rows are added, with
  // the allocator's usable size.
  for (const TRec& r : recs_)
    if ((r.Flags & recLive) && !TRowCodec::InArena(r.Row)) n += malloc_usable_size(r.Row);
  for (auto& o : Orig)
    if (!TRowCodec::InArena(o.second)) n += malloc_usable_size(o.second);
  return n;
}

}  // namespace fw::cds
