// TClientDataSet: an in-memory data set that keeps its rows itself, sorts
// them by index definitions or field lists, finds and limits them by index
// keys, saves and loads them as data packets, and takes its rows from a
// provider (TDataSetProvider, Provider.h) and sends changes back through it.
//
// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------
// The rows are one compact block each (a null bitmap, fixed-size numbers,
// UTF-16 text and the bytes of blobs). CreateDataSet makes an empty store from
// FieldDefs (or from the persistent fields when there are no definitions).
// Loading a packet, or a provider's rows, brings its own field definitions;
// persistent fields bind to them by name at open: extra columns are ignored,
// a persistent data field without a column raises "Field 'X' not found".
// Close keeps the rows of a set that nothing could reload (no provider, no
// FileName), so Open shows them again; with a provider or a FileName, Close
// drops them (saving first to FileName when they changed) and Open reloads.
//
// ---------------------------------------------------------------------------
// Order, keys and ranges
// ---------------------------------------------------------------------------
// IndexFieldNames ("A;B") or IndexName (an entry of IndexDefs) re-sorts; the
// current record and every bookmark stay valid (bookmarks hold record ids,
// which never change). Text compares by code point, as the server's UTF8
// collation does (ixCaseInsensitive and CaseInsFields fold letter case first);
// NULL sorts before every value; ties keep the order the rows were added in.
// New and edited rows take their place in the active order at once. An
// active unique or primary index refuses a second row with the same key
// ("Key violation."). Changing the order cancels a range.
// Key searches: SetKey / EditKey put the set into dsSetKey, where assigning
// an index field (FieldByName(...)->SetAsString...) fills the key buffer;
// GotoKey / GotoNearest search with it. FindKey / FindNearest do both in one
// call. KeyFieldCount (the leading index fields that count; by default as
// many as were assigned) and KeyExclusive belong to each key buffer.
// Ranges: SetRangeStart / SetRangeEnd (or EditRange...) fill the range
// buffers, ApplyRange limits the set to the keys between them (inclusive
// unless KeyExclusive), SetRange does all of it from value lists, CancelRange
// lifts it.
// RecNo, RecordCount, GotoBookmark and BookmarkValid cost O(1) or O(log N):
// both orders (the order the rows were added in and the active index) are
// kept as blocked lists with per-record positions.
//
// ---------------------------------------------------------------------------
// Data packets
// ---------------------------------------------------------------------------
// Data and XMLData copy the rows as they stand (unsaved edits and appended
// rows included, deleted rows left out) without the change log; assigning
// either replaces the rows and opens the set. Data is a Variant holding the
// binary packet as a shared byte block (BytesToVariant); a variant array of
// bytes or an XML string is accepted when assigning.
// SaveToFile / SaveToStream write the binary packet unless told otherwise or
// unless the file name ends in ".xml"; LoadFromFile / LoadFromStream tell the
// format from the content. A damaged packet raises EDBClient and leaves the
// set as it was.
//
// Binary packet ("FWCD", version 1), all numbers little-endian:
//   "FWCD"  u16 version = 1  u16 flags = 0
//   u32 field count, then per field: u16 name length, name (UTF-16 units),
//     u16 TFieldType ordinal, i32 Size, i32 Precision, u8 attributes
//     (1 required, 2 read-only)
//   u32 parameter count, then pairs of strings (u32 length, UTF-16 units)
//   u64 row count, then per row: the null bitmap (bit i of byte i/8 set: field
//     i is NULL), then each non-NULL value in field order: i32 (smallint,
//     integer, word, auto-increment, shortint, byte), i64 (largeint,
//     longword), f64 (float, currency, FMT BCD, single, extended; dates and
//     times as TDateTime), i64 (BCD: Currency, value x 10000), u8 (boolean),
//     u32 unit count + UTF-16 (text and memo types), u32 byte count + bytes
//     (binary types)
//   u32 CRC-32 (IEEE) of every byte before it.
// XML packet: <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=..
// fieldtype=.. WIDTH=../>..</FIELDS><PARAMS/></METADATA><ROWDATA><ROW
// attr="value" ../>..</ROWDATA></DATAPACKET>, UTF-8. Field types: string
// (WIDTH = characters), string.uni (WIDTH = bytes, 2 per character), i1 i2 i4
// i8 ui1 ui2 ui4, r4 r8 (SUBTYPE Money for currency), fixed / fixedFMT
// (WIDTH digits, DECIMALS), boolean, date (yyyymmdd), time (hh:nn:sszzz),
// dateTime and SQLdateTime (yyyymmddThh:nn:sszzz), bin.hex (base64; SUBTYPE
// Binary, Text, WideText, Graphics, Formatted, Bytes, VarBytes). Rows carrying
// a RowState (packets saved with a change log) are read as they stand: deleted
// rows are dropped and a modification overlays the original row before it.
// The reader refuses documents with a DTD and never reaches the network.
//
// ---------------------------------------------------------------------------
// Provider link and change log
// ---------------------------------------------------------------------------
// ProviderName names a TDataSetProvider owned by the same owner. Open asks it
// for rows: CommandText (when not empty, which the provider must allow with
// poAllowCommandText) replaces the source's statement, and Params go to the
// source's parameters by name. PacketRecords rows come at a time (-1: all;
// 0: only the field definitions); with FetchOnDemand the set fetches the next
// packets when a move, Last, Locate or Lookup needs them; GetNextPacket
// fetches one by hand. Refresh fetches anew (after the changes are applied).
// Every insert, edit and delete is logged (unless LogChanges is off):
// ChangeCount counts the log entries, UpdateStatus tells the current row's
// state, RevertRecord undoes the current row's changes, CancelUpdates undoes
// all of them, MergeChangeLog accepts them. ApplyUpdates(MaxErrors) sends the
// net change of each row to the provider, which writes it in one transaction;
// rows written are merged, rows that failed stay in the log; the answer is the
// number of rows that failed. When more than MaxErrors rows fail (-1: no
// limit) the provider rolls everything back and nothing is merged.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/db/DB.h"

class TStream;
class TStrings;
class TDataSetProvider;
namespace fw::cds {
class TStore;
struct TClientState;
}  // namespace fw::cds

// ---- Index definitions -------------------------------------------------------------

enum class TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
DECLARE_ENUM_INFO(TIndexOption)
using TIndexOptions = TSet<TIndexOption>;

class TIndexDefs;

class TIndexDef : public TCollectionItem {
  DECLARE_CLASS(TIndexDef, TCollectionItem)
 public:
  explicit TIndexDef(TCollection* Collection);

  const String& Name() const { return name_; }
  void SetName(const String& Value);
  // The index fields, "A;B".
  const String& Fields() const { return fields_; }
  void SetFields(const String& Value);
  TIndexOptions Options() const { return options_; }
  void SetOptions(TIndexOptions Value);
  // Fields (of Fields) sorted descending, or compared without letter case,
  // when not the whole index is (ixDescending / ixCaseInsensitive).
  const String& DescFields() const { return descFields_; }
  void SetDescFields(const String& Value);
  const String& CaseInsFields() const { return caseInsFields_; }
  void SetCaseInsFields(const String& Value);
  // Kept for expression indexes, which a client data set cannot sort by.
  const String& Expression() const { return expression_; }
  void SetExpression(const String& Value);
  TIndexDefs* IndexDefs() const;

  void Assign(TPersistent* Source) override;

 protected:
  String GetDisplayName() override { return name_; }

 private:
  String name_, fields_, descFields_, caseInsFields_, expression_;
  TIndexOptions options_;
};

class TIndexDefs : public TOwnedCollection {
  DECLARE_CLASS(TIndexDefs, TOwnedCollection)
 public:
  explicit TIndexDefs(TDataSet* ADataSet);

  TDataSet* DataSet() const { return dataSet_; }
  TIndexDef* Items(Integer Index) const { return static_cast<TIndexDef*>(GetItem(Index)); }
  TIndexDef* operator[](Integer Index) const { return Items(Index); }
  TIndexDef* AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }
  // A duplicate name raises "Duplicate index name 'X'".
  TIndexDef* Add(const String& Name, const String& Fields, TIndexOptions Options);
  // -1 / nullptr when absent (names compared without letter case).
  Integer IndexOf(StringView Name) const;
  TIndexDef* FindDef(StringView Name) const;
  // Raises "Index 'X' not found".
  TIndexDef* Find(StringView Name) const;
  // The first definition on exactly these fields (letter case of the names
  // ignored); CaseInsensitive asks for one with ixCaseInsensitive. nullptr
  // when none.
  TIndexDef* GetIndexForFields(const String& Fields, bool CaseInsensitive) const;
  // As GetIndexForFields, also accepting a definition that starts with the
  // fields; raises "No index for fields 'X'" when none.
  TIndexDef* FindIndexForFields(const String& Fields) const;
  // The definitions of a client data set are the ones given to it: Update
  // only marks them read.
  void Update();
  bool Updated() const { return updated_; }
  void SetUpdated(bool Value) { updated_ = Value; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TDataSet* dataSet_;
  bool updated_ = false;
};

// ---- Client data set -------------------------------------------------------------------

enum class TDataPacketFormat { dfBinary, dfXML, dfXMLUTF8 };
DECLARE_ENUM_INFO(TDataPacketFormat)

enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
DECLARE_ENUM_INFO(TUpdateStatus)

class TClientDataSet : public TDataSet {
  DECLARE_CLASS(TClientDataSet, TDataSet)
 public:
  explicit TClientDataSet(TComponent* AOwner);
  ~TClientDataSet() override;
  void BeforeDestruction() override;

  // ---- Storage -------------------------------------------------------------------
  // Makes an empty store from FieldDefs (or, without definitions, from the
  // persistent data fields) and opens the set.
  void CreateDataSet();
  // Deletes every row (no change log entries), open or closed.
  void EmptyDataSet();
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  bool CanModify() const override;
  void SetFieldDefs(TFieldDefs* Value);
  // Kept for layouts (field definitions are always stored with the layout).
  bool StoreDefs() const { return storeDefs_; }
  void SetStoreDefs(bool Value) { storeDefs_ = Value; }
  // Rows in the store, whatever the range and filter (a closed set that
  // keeps its rows counts them too).
  Integer StoredRowCount() const;
  // Bytes held by the rows and the structures over them, for benchmarks.
  std::size_t RowMemoryBytes() const;

  // ---- Files and packets -------------------------------------------------------
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // An empty name uses FileName. Loading replaces the rows and opens the set.
  void LoadFromFile(const String& AFileName = String());
  void LoadFromStream(TStream* Stream);
  // dfBinary with a name ending in ".xml" writes XML.
  void SaveToFile(const String& AFileName = String(), TDataPacketFormat Format = TDataPacketFormat::dfBinary);
  void SaveToStream(TStream* Stream, TDataPacketFormat Format = TDataPacketFormat::dfBinary);
  Variant Data();
  void SetData(const Variant& Value);
  String XMLData();
  void SetXMLData(const String& Value);

  // ---- Order -------------------------------------------------------------------
  TIndexDefs* IndexDefs() const { return indexDefs_; }
  void SetIndexDefs(TIndexDefs* Value);
  const String& IndexName() const { return indexName_; }
  // An entry of IndexDefs ("" or "DEFAULT_ORDER": the order the rows were
  // added in). Clears IndexFieldNames. An unknown name raises "Index 'X' not
  // found" and changes nothing.
  void SetIndexName(const String& Value);
  const String& IndexFieldNames() const { return indexFieldNames_; }
  // "A;B", ascending and case-sensitive. Clears IndexName. An unknown field
  // raises "Field 'X' not found" and changes nothing.
  void SetIndexFieldNames(const String& Value);
  // The fields of the active index (0 / raises EListError without one).
  Integer IndexFieldCount() const;
  TField* IndexFields(Integer Index) const;

  // ---- Keys ----------------------------------------------------------------------
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();
  bool FindKey(const std::vector<Variant>& KeyValues);
  void FindNearest(const std::vector<Variant>& KeyValues);
  // Of the key buffer being edited (dsSetKey), else of the search key.
  Integer KeyFieldCount() const;
  void SetKeyFieldCount(Integer Value);
  bool KeyExclusive() const;
  void SetKeyExclusive(bool Value);

  // ---- Ranges --------------------------------------------------------------------
  void SetRangeStart();
  void SetRangeEnd();
  void EditRangeStart();
  void EditRangeEnd();
  void ApplyRange();
  void SetRange(const std::vector<Variant>& StartValues, const std::vector<Variant>& EndValues);
  void CancelRange();
  bool RangeActive() const;

  // ---- Provider ------------------------------------------------------------------
  const String& ProviderName() const { return providerName_; }
  void SetProviderName(const String& Value);
  const String& CommandText() const { return commandText_; }
  void SetCommandText(const String& Value) { commandText_ = Value; }
  TParams* Params() const { return params_; }
  void SetParams(TParams* Value);
  // Rows per packet: -1 all (the default), 0 only the field definitions.
  Integer PacketRecords() const { return packetRecords_; }
  void SetPacketRecords(Integer Value);
  bool FetchOnDemand() const { return fetchOnDemand_; }
  void SetFetchOnDemand(bool Value) { fetchOnDemand_ = Value; }
  // Fetches the next packet; answers the rows that came.
  Integer GetNextPacket();
  // The provider named by ProviderName (nullptr when none is found).
  TDataSetProvider* Provider() const;

  // ---- Change log -------------------------------------------------------------------
  Integer ChangeCount() const;
  TUpdateStatus UpdateStatus() const;
  void RevertRecord();
  void CancelUpdates();
  void MergeChangeLog();
  bool LogChanges() const { return logChanges_; }
  void SetLogChanges(bool Value) { logChanges_ = Value; }
  Integer ApplyUpdates(Integer MaxErrors);

  // ---- Data set hooks ------------------------------------------------------------------
  // In dsSetKey fields read and write the key buffer being edited.
  Variant GetFieldValue(const TField* Field) override;
  void SetFieldValue(TField* Field, const Variant& Value) override;
  void DataEvent(TDataEvent Event, NativeInt Info) override;

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return open_; }
  void InternalInitFieldDefs() override;
  Integer CursorRecordCount() const override;
  TRecordId CursorRecordId(Integer Position) const override;
  Integer CursorPosition(TRecordId Id) const override;
  Variant CursorGetValue(TRecordId Id, Integer FieldNo) const override;
  bool CursorCanModify() const override { return !readOnly_; }
  TRecordId CursorInsert(TRecordId Before, const TRecordValues& Values) override;
  void CursorUpdate(TRecordId Id, const TRecordValues& Values) override;
  void CursorDelete(TRecordId Id) override;
  void CursorRefresh() override;
  bool CursorFetchMore(Integer Count) override;

 private:
  friend class TIndexDefs;
  friend class TDataSetProvider;
  struct TImpl;
  friend struct TImpl;

  void IndexDefsChanged();
  void ApplyOrder(bool KeepRange);
  // Orders by FieldNames or by the index IndexName (the other one empty);
  // when open and that fails, the old order stays.
  void ChangeOrder(const String& FieldNames, const String& IndexName);
  void ReplaceStore(std::unique_ptr<fw::cds::TStore> Store);
  // Opens on Store, which holds all the rows; Dirty: they count as changed
  // since loaded or saved.
  void OpenStore(std::unique_ptr<fw::cds::TStore> Store, bool Dirty);
  void FetchFromProvider();
  void EnterKeyState(Integer Buffer, bool Clear);
  void LeaveKeyState();
  bool SearchKey(Integer Buffer, bool Nearest);
  void SetKeyValues(Integer Buffer, const std::vector<Variant>& Values);

  std::unique_ptr<TImpl> impl_;
  TIndexDefs* indexDefs_ = nullptr;
  TParams* params_ = nullptr;
  String fileName_, indexName_, indexFieldNames_, providerName_, commandText_;
  Integer packetRecords_ = -1;
  bool fetchOnDemand_ = true;
  bool readOnly_ = false;
  bool storeDefs_ = false;
  bool logChanges_ = true;
  bool open_ = false;
};

// Registers TClientDataSet, TIndexDefs, TIndexDef and TDataSetProvider (and
// the data framework's classes) with the class registry, so layouts can
// create them. Calling it again does nothing.
void RegisterClientDataSetClasses();
