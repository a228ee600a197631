// Internal to platform/db: the client data set's and the provider's row
// store, the blocked order lists, index keys, the change log, data packet
// readers and writers, and what a provider tells a client about its rows;
// the memory data set (MemCursor.cpp) shares the kinds of values and their
// sizes.
#pragma once

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/Provider.h"

namespace fw::cds {

// ---- Columns and rows ---------------------------------------------------------------

enum class TKind : Byte { Int32, Int64, Double, Date, Curr, Bool, Text, Bytes };

// The bytes a value of the kind takes in a row's fixed area; 0 for the
// kinds kept as variable values (text, bytes).
constexpr std::size_t FixedSize(TKind k) {
  switch (k) {
    case TKind::Int32: return 4;
    case TKind::Bool: return 1;
    case TKind::Int64:
    case TKind::Double:
    case TKind::Date:
    case TKind::Curr: return 8;
    default: return 0;
  }
}

// The kind a field type is kept as; false for types a client data set
// cannot keep.
bool KindOf(TFieldType Type, TKind& Kind);
// Raises EDBClient for a type that cannot be kept.
TKind CheckedKindOf(TFieldType Type, const String& FieldName);

struct TColumn {
  String Name;
  TFieldType DataType = TFieldType::ftUnknown;
  Integer Size = 0;
  // The declared characters of a text column whose Size counts bytes (a
  // provider's UTF8 column); 0 when they equal Size. Not in data packets.
  Integer CharLength = 0;
  Integer Precision = 0;
  bool Required = false;
  bool ReadOnly = false;
  // Layout, filled by TRowCodec::Build.
  TKind Kind = TKind::Text;
  std::uint32_t Fixed = 0;  // byte offset in the fixed area (fixed kinds)
  std::uint32_t Var = 0;    // slot among the variable values (text first, then bytes)
};

// The most fields a data packet may have. Opening a set matches every field
// name against the others (by the locale's rules), so the time grows with
// the square of their number: 1024 fields open in a fraction of a second,
// 65535 took many minutes.
constexpr std::size_t kMaxPacketFields = 1024;

// The largest Size and Precision of a column: the XML packet writes the
// size of wide text in bytes, which must still be an Integer.
constexpr Integer kMaxColumnSize = 0x3FFFFFFF;

// Raises for empty names, names the field definitions would take for the
// same (AnsiSameText), types that cannot be kept and sizes or precisions
// below 0 or beyond kMaxColumnSize.
void CheckColumns(const std::vector<TColumn>& Columns);

// Rows loaded in bulk come from large chunks (no per-row allocation, freed
// with the store); rows made by edits come from malloc.
class TArena {
 public:
  Byte* Allocate(std::size_t Size);
  std::size_t MemoryBytes() const { return bytes_; }

 private:
  std::vector<std::unique_ptr<Byte[]>> chunks_;
  Byte* next_ = nullptr;
  std::size_t left_ = 0, bytes_ = 0;
};

// Row block: [flags: 1][null bitmap][fixed values][end offsets of the variable
// values: 2 or 4 bytes each][pad to even][texts (UTF-16)][bytes]. Offsets are
// relative to the start of the variable data; flag bit 0 marks 4-byte
// offsets, bit 1 a block of an arena (not freed by itself).
// A value of a row as a column's kind keeps it: NULL, a number (Int for
// Int32, Int64, Curr as its raw 1/10000 units and Bool; Real for Double and
// Date) or bytes (UTF-16 text or blob bytes, Length in bytes).
struct TRawValue {
  bool Null = true;
  Int64 Int = 0;
  double Real = 0;
  const void* Data = nullptr;
  std::size_t Length = 0;
};

class TRowCodec {
 public:
  void Build(std::vector<TColumn>& Columns);
  // A new block (from Arena, else malloc) holding the values (Null / Empty:
  // NULL). Values are converted to the column kinds (raises EVariantError
  // when they do not convert).
  Byte* Encode(const Variant* Values, TArena* Arena = nullptr) const;
  // The same from values already in the columns' kinds, one per column.
  Byte* Encode(const TRawValue* Values, TArena* Arena = nullptr) const;
  Byte* Copy(const Byte* Row) const;
  static void Free(Byte* Row) {
    if (Row && !(Row[0] & 2)) std::free(Row);
  }
  static bool InArena(const Byte* Row) { return Row[0] & 2; }
  std::size_t Size(const Byte* Row) const;

  bool IsNull(const Byte* Row, std::size_t Col) const { return (Row[1 + Col / 8] >> (Col % 8)) & 1; }
  Variant Get(const Byte* Row, std::size_t Col) const;
  Int64 GetInt(const Byte* Row, std::size_t Col) const;      // Int32, Int64, Curr (raw), Bool
  double GetDouble(const Byte* Row, std::size_t Col) const;  // Double, Date
  StringView GetText(const Byte* Row, std::size_t Col) const;
  void GetBytes(const Byte* Row, std::size_t Col, const Byte*& Data, std::size_t& Length) const;
  TKind Kind(std::size_t Col) const { return kinds_[Col]; }

 private:
  void VarRange(const Byte* Row, std::size_t Slot, std::size_t& Begin, std::size_t& End) const;
  std::size_t VarStart(const Byte* Row) const;
  std::vector<TKind> kinds_;
  std::vector<std::uint32_t> fixedOff_, varSlot_, slotColumn_;
  std::size_t bitmapBytes_ = 0, fixedBytes_ = 0, varCount_ = 0;
};

// ---- Orders ----------------------------------------------------------------------------

struct TBlock {
  std::vector<TRecordId> Ids;
  Integer Start = 0;  // position of Ids[0] in the order
  Integer Index = 0;  // position of the block in the order's block list
};

class TStore;

// A sequence of record ids in blocks; each record knows its block and its
// offset in it (in TRec), so position look-ups cost O(1) and id look-ups
// O(log blocks). Inserts and removals cost O(block size + blocks).
class TOrder {
 public:
  TOrder(TStore& Store, bool Physical) : store_(Store), physical_(Physical) {}
  ~TOrder() = default;
  TOrder(const TOrder&) = delete;
  TOrder& operator=(const TOrder&) = delete;

  Integer Count() const { return count_; }
  TRecordId IdAt(Integer Position) const;  // NoRecordId outside
  Integer PositionOf(TRecordId Id) const;   // -1 when not in this order
  void Insert(Integer Position, TRecordId Id);
  void Remove(TRecordId Id);
  void Assign(const std::vector<TRecordId>& Ids);
  void Clear();
  // Every id in order.
  std::vector<TRecordId> Ids() const;
  std::size_t MemoryBytes() const;

 private:
  TBlock*& BlockOf(TRecordId Id) const;
  std::uint16_t& OffsetOf(TRecordId Id) const;
  void Place(TBlock* Block, std::size_t From);
  void Renumber(std::size_t From);
  TStore& store_;
  bool physical_;
  std::vector<std::unique_ptr<TBlock>> blocks_;
  Integer count_ = 0;
};

// ---- The store -------------------------------------------------------------------------

enum : Byte { recLive = 1, recInserted = 2, recModified = 4, recDeleted = 8 };

struct TRec {
  Byte* Row = nullptr;
  TBlock* PBlock = nullptr;  // in the physical order
  TBlock* IBlock = nullptr;  // in the index order
  std::uint16_t POffset = 0;  // blocks hold at most kBlockMax + 1 ids
  std::uint16_t IOffset = 0;
  Byte Flags = 0;
};

struct TLogEntry {
  enum TKindOfChange : Byte { Insert, Modify, Delete };
  TKindOfChange Kind;
  TRecordId Id;
  TRecordId Successor = NoRecordId;  // Delete: the next record in the physical order then
};

class TStore {
 public:
  TStore(std::vector<TColumn> Columns, TRecordId FirstId);
  ~TStore();
  TStore(const TStore&) = delete;
  TStore& operator=(const TStore&) = delete;

  const std::vector<TColumn>& Columns() const { return columns_; }
  const TRowCodec& Codec() const { return codec_; }
  TRecordId NextId() const { return base_ + static_cast<TRecordId>(recs_.size()); }
  TRec* Rec(TRecordId Id) {
    UInt64 i = static_cast<UInt64>(Id - base_);
    if (Id < base_ || i >= recs_.size() || !(recs_[i].Flags & recLive)) return nullptr;
    return &recs_[i];
  }
  const TRec* Rec(TRecordId Id) const { return const_cast<TStore*>(this)->Rec(Id); }
  // Takes Row (a block of this store's codec) as a new record, in no order yet.
  TRecordId Adopt(Byte* Row);
  // Adopts an encoded row at the end of the physical order (loading; the
  // row comes from the store's arena).
  TRecordId Append(const Variant* Values);
  TRecordId Append(const TRawValue* Values);
  // Frees the record's rows; it leaves every order.
  void Free(TRecordId Id);
  void Reserve(std::size_t Rows) { recs_.reserve(Rows); }

  TOrder Physical{*this, true};
  TOrder Index{*this, false};
  // The original rows of modified records, and the change log.
  std::unordered_map<TRecordId, Byte*> Orig;
  std::vector<TLogEntry> Log;

  // Live records in the physical order (deleted ones excluded).
  Integer LiveCount() const { return Physical.Count(); }
  std::size_t MemoryBytes() const;

 private:
  friend class TOrder;
  TRecordId AppendRow(Byte* Row);
  std::vector<TColumn> columns_;
  TRowCodec codec_;
  TArena arena_;
  TRecordId base_;
  std::vector<TRec> recs_;
};

// ---- Index keys -------------------------------------------------------------------------

// An index's key: its columns, each ascending or descending and compared
// with or without letter case; no columns: no index.
struct TIndexKey {
  std::vector<std::size_t> Cols;  // column numbers (0-based)
  std::vector<bool> Desc, CaseIns;
  bool Unique = false;
  bool Active() const { return !Cols.empty(); }
  bool operator==(const TIndexKey&) const = default;
};

// A key value converted to the column's kind.
struct TKeyValue {
  bool Null = true;
  Int64 I = 0;
  double D = 0;
  String S;
};
// Raises EDBClient / EConvertError when the value does not convert.
TKeyValue MakeKeyValue(TKind Kind, const Variant& Value, bool Fold);

// Text in the platform's collation, as AnsiCompareStr orders it, or
// without letter case as AnsiCompareText does: the order of the platform's
// string compare, for Latin, Chinese and digits alike.
int CompareText(StringView A, StringView B, bool Fold);
String FoldText(StringView S);

// Rows by the index's key columns (direction applied); 0 when the keys are equal.
int CompareRows(const TRowCodec& Codec, const Byte* A, const Byte* B, const TIndexKey& IndexKey);
// A row against the first Count key values (direction applied).
int CompareRowKey(const TRowCodec& Codec, const Byte* Row, const std::vector<TKeyValue>& Key, std::size_t Count,
                  const TIndexKey& IndexKey);
// The ids of the physical order sorted by IndexKey (ties keep physical order).
std::vector<TRecordId> SortedIds(const TStore& Store, const TIndexKey& IndexKey);

// ---- Data packets ---------------------------------------------------------------------------

bool LooksBinary(const Byte* Data, std::size_t Size);
// The live rows of Store in physical order as a packet.
std::vector<Byte> WriteBinaryPacket(const TStore& Store);
std::string WriteXmlPacket(const TStore& Store);
// A new store with the packet's rows (ids from FirstId). Raise EDBClient on
// damaged data. ForceUtf8: the bytes are UTF-8 whatever the document says.
std::unique_ptr<TStore> ReadBinaryPacket(const Byte* Data, std::size_t Size, TRecordId FirstId);
std::unique_ptr<TStore> ReadXmlPacket(const Byte* Data, std::size_t Size, TRecordId FirstId, bool ForceUtf8);
[[noreturn]] void PacketError(const String& Detail);

// ---- Provider exchange -------------------------------------------------------------------------

// Where a client field came from in the provider's source.
struct TFieldMeta {
  String Origin;  // column of the source's table; empty: not updatable
  bool InKey = false, InWhere = true, InUpdate = true, ReadOnly = false;
};

struct TProviderMeta {
  std::vector<TColumn> Columns;
  std::vector<TFieldMeta> Fields;  // parallel to Columns
  String TableName;
};

struct TDeltaRow {
  TUpdateKind Kind;
  TRecordId Id = NoRecordId;
  std::vector<Variant> OldValues, NewValues;  // per column; Modify: both, Insert: New, Delete: Old
  bool Applied = false;
};

struct TDelta {
  const TProviderMeta* Meta = nullptr;
  std::vector<TDeltaRow> Rows;
};

}  // namespace fw::cds
