// TClientDataSet: storage, orders, keys and ranges, packets, the provider
// link and the change log (see DBClient.h).
#include <algorithm>
#include <unordered_set>

#include "platform/core/FileUtils.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/ClientStore.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Provider.h"

using namespace fw::cds;

IMPLEMENT_ENUM_INFO(TDataPacketFormat, u"dfBinary", u"dfXML", u"dfXMLUTF8")
IMPLEMENT_ENUM_INFO(TUpdateStatus, u"usUnmodified", u"usModified", u"usInserted", u"usDeleted")

namespace {

constexpr const char16_t* SNoDataProvider = u"Missing data provider or data packet";
constexpr const char16_t* SProviderNotExported = u"Provider not exported: %s";
constexpr const char16_t* SNoIndexActive = u"No index currently active";
constexpr const char16_t* SNotIndexField = u"Field '%s' is not indexed and cannot be modified";
constexpr const char16_t* SKeyViolation = u"Key violation.";
constexpr const char16_t* SCannotIndexField = u"Field '%s' cannot be used in an index";
constexpr const char16_t* SExpressionIndex = u"Index '%s' is an expression index, which a client data set cannot use";
constexpr const char16_t* SApplyBeforeRefresh = u"Must apply updates before refreshing data";
constexpr const char16_t* STooManyKeyValues = u"Too many key values";
constexpr const char16_t* SMissingFileName = u"Missing file name";
constexpr const char16_t* SBadPacketRecords = u"PacketRecords must be -1 or more";
// Compared with SameText, an IndexName equal to this selects the physical order: ApplyOrder then
// builds a key with no fields, just as it does for an empty IndexName.
constexpr const char16_t* SDefaultOrder = u"DEFAULT_ORDER";

// Indexes into TImpl::keys: the lookup buffer serves SetKey, EditKey, FindKey and GotoKey; the
// other two hold the ends of a range until ApplyRange copies them.
enum { kbLookup = 0, kbRangeStart = 1, kbRangeEnd = 2 };

// The values entered for one key, one slot per field of the active index. Assigned marks the slots
// that SetFieldValue or SetKeyValues wrote, and FieldCount takes effect only when CountSet is
// true.
struct TKeyBuffer {
  std::vector<Variant> Values;
  std::vector<bool> Assigned;
  Integer FieldCount = 0;
  bool CountSet = false;
  bool Exclusive = false;

  // n is the active key's field count. Every slot goes back to null and unassigned, the count goes
  // back to being derived, and exclusivity is off.
  void Reset(std::size_t n) {
    Values.assign(n, Null());
    Assigned.assign(n, false);
    FieldCount = 0;
    CountSet = false;
    Exclusive = false;
  }
  // Leading index fields that count: as set, or up to the last one assigned.
  Integer Count() const {
    // With three slots assigned as {true, false, true}, this returns 3, and the unassigned middle
    // slot takes part as null. With CountSet and a FieldCount of 5 over three slots, the min gives
    // 3.
    if (CountSet) return std::min<Integer>(FieldCount, static_cast<Integer>(Values.size()));
    Integer c = 0;
    for (std::size_t i = 0; i < Assigned.size(); ++i)
      if (Assigned[i]) c = static_cast<Integer>(i) + 1;
    return c;
  }
};

bool InList(const std::vector<String>& list, const String& name) {
  for (const String& s : list)
    if (SameText(s, name)) return true;
  return false;
}

// Takes rows from a provider's GetRecords and appends each one to the store. When it is given an
// active index key, it also files each row into the index order. Rows counts the rows added;
// CursorFetchMore and GetNextPacket return that count, or test it.
class TStoreSink : public TRowSink {
 public:
  TStoreSink(TStore& Store, const TIndexKey* IndexKey) : store_(Store), indexKey_(IndexKey) {}
  void AddRow(const std::vector<Variant>& Values) override;
  Integer Rows = 0;

 private:
  TStore& store_;
  const TIndexKey* indexKey_;
};

// The position in the index order where Id belongs: by key, then by the
// physical order, so the order is total and the same as a fresh sort.
Integer IndexInsertPos(TStore& s, const TIndexKey& indexKey, TRecordId Id) {
  const TRowCodec& c = s.Codec();
  const Byte* row = s.Rec(Id)->Row;
  // The physical position breaks ties between equal keys, so this function needs Id to be in the
  // physical order already, and callers take Id out of the index before calling.
  Integer pp = s.Physical.PositionOf(Id);
  Integer lo = 0, hi = s.Index.Count();
  while (lo < hi) {
    Integer mid = lo + (hi - lo) / 2;
    TRecordId m = s.Index.IdAt(mid);
    int r = CompareRows(c, s.Rec(m)->Row, row, indexKey);
    // If record m has the same key and lies earlier in physical order, r becomes -1 and the search
    // moves past m. Keys 5 at physical positions 0 and 2, with Id at position 1, therefore put Id
    // between them.
    if (r == 0) r = s.Physical.PositionOf(m) < pp ? -1 : 1;
    if (r < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

void TStoreSink::AddRow(const std::vector<Variant>& Values) {
  TRecordId id = store_.Append(Values.data());
  // Rows from later packets go into the index as they arrive, so the index order stays sorted
  // without a fresh sort.
  if (indexKey_ && indexKey_->Active()) store_.Index.Insert(IndexInsertPos(store_, *indexKey_, id), id);
  ++Rows;
}

// Decodes every column of an encoded row. ApplyUpdates uses it for the old and new values of the
// delta.
std::vector<Variant> RowValues(const TStore& s, const Byte* row) {
  std::vector<Variant> v(s.Columns().size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = s.Codec().Get(row, i);
  return v;
}

}  // namespace

struct TClientDataSet::TImpl {
  std::unique_ptr<TStore> store;
  // Where a new store starts numbering while no store exists. DropStore saves the old store's
  // NextId here, so ids keep counting up across replaced stores.
  TRecordId nextId = 1;
  bool givenStore = false;  // the next open uses store as it is
  // The key of the active order. When it is not active, Order() is the physical order.
  TIndexKey indexKey;
  TKeyBuffer keys[3];
  // -1 outside dsSetKey. GetFieldValue and SetFieldValue reach the key buffers only while this is
  // 0 to 2.
  Integer keyBuffer = -1;      // the buffer being edited in dsSetKey
  // The buffer that KeyFieldCount and KeyExclusive read or set when no key is being edited.
  Integer lastKeyBuffer = kbLookup;
  bool rangeActive = false;
  // A copy of the range buffers, converted when ApplyRange runs. Editing the buffers afterwards
  // leaves the range alone until ApplyRange runs again.
  std::vector<TKeyValue> rangeStart, rangeEnd;
  Integer rangeStartCount = 0, rangeEndCount = 0;
  bool rangeStartExclusive = false, rangeEndExclusive = false;
  // lo and hi cache the range's bounds within Order(). EnsureRange recomputes them lazily, even
  // from const cursor methods, so every change to rows, order or range sets rangeDirty.
  mutable bool rangeDirty = true;
  mutable Integer lo = 0, hi = 0;
  TProviderMeta meta;
  // Set when meta holds the description from the provider's last Reset. It is cleared whenever the
  // store or the provider changes, and ApplyUpdates then calls Reset again.
  bool hasMeta = false;
  bool allFetched = true;
  // Set while GetRecords runs, so that a nested CursorFetchMore returns false instead of fetching
  // again.
  bool fetching = false;
  bool dirty = false;  // rows changed since loaded or saved

  TRecordId FreshId() const { return store ? store->NextId() : nextId; }
  void DropStore() {
    if (store) nextId = store->NextId();
    store.reset();
  }
  TOrder& Order() const { return indexKey.Active() ? store->Index : store->Physical; }
  // Searches for the lower bound of each end. With keys 1,2,2,3 and a start of 2, lo is 1, or 3
  // when the start is exclusive. An inclusive end of 2 gives hi 3. An exclusive end of 2 gives hi
  // 1, which the last step raises to lo.
  void EnsureRange() const {
    if (!rangeDirty) return;
    rangeDirty = false;
    Integer n = store ? Order().Count() : 0;
    lo = 0;
    hi = n;
    // With no range, or no store, the whole order counts.
    if (!rangeActive || !store) return;
    const TRowCodec& c = store->Codec();
    TOrder& o = Order();
    auto row = [&](Integer p) { return store->Rec(o.IdAt(p))->Row; };
    // A count of 0 leaves that side of the range open. Otherwise CompareRowKey compares only that
    // many leading key fields, so a partial key bounds every row that shares its prefix.
    if (rangeStartCount > 0) {
      Integer a = 0, b = n;
      while (a < b) {
        Integer m = a + (b - a) / 2;
        int r = CompareRowKey(c, row(m), rangeStart, static_cast<std::size_t>(rangeStartCount), indexKey);
        if (rangeStartExclusive ? r <= 0 : r < 0) a = m + 1;
        else b = m;
      }
      lo = a;
    }
    if (rangeEndCount > 0) {
      Integer a = lo, b = n;
      while (a < b) {
        Integer m = a + (b - a) / 2;
        int r = CompareRowKey(c, row(m), rangeEnd, static_cast<std::size_t>(rangeEndCount), indexKey);
        if (rangeEndExclusive ? r < 0 : r <= 0) a = m + 1;
        else b = m;
      }
      hi = a;
    }
    if (hi < lo) hi = lo;
  }
  // Converts the first count values of a buffer to key values of their columns' kinds, carrying
  // each field's case-insensitivity. count comes from TKeyBuffer::Count, which never exceeds the
  // slots. A store must exist.
  std::vector<TKeyValue> KeyValues(const TKeyBuffer& b, Integer count) const {
    std::vector<TKeyValue> r;
    for (Integer i = 0; i < count; ++i) {
      std::size_t col = indexKey.Cols[static_cast<std::size_t>(i)];
      r.push_back(MakeKeyValue(store->Codec().Kind(col), b.Values[static_cast<std::size_t>(i)],
                               indexKey.CaseIns[static_cast<std::size_t>(i)]));
    }
    return r;
  }
  // True when another record has Row's key in the active unique index.
  bool KeyTaken(const Byte* Row, TRecordId Self) const {
    if (!indexKey.Unique || !indexKey.Active()) return false;
    const TRowCodec& c = store->Codec();
    TOrder& o = store->Index;
    // Finds the first row whose key is not below Row's key, then walks every row with an equal
    // key, because Self may be among them. An update of record 7 that keeps its key finds only 7
    // and returns false. An insert passes NoRecordId, so any equal key counts.
    Integer a = 0, b = o.Count();
    while (a < b) {
      Integer m = a + (b - a) / 2;
      if (CompareRows(c, store->Rec(o.IdAt(m))->Row, Row, indexKey) < 0) a = m + 1;
      else b = m;
    }
    for (Integer p = a; p < o.Count(); ++p) {
      TRecordId id = o.IdAt(p);
      if (CompareRows(c, store->Rec(id)->Row, Row, indexKey) != 0) break;
      if (id != Self) return true;
    }
    return false;
  }
  // Removes every log entry of these records. Entries of other records keep their order.
  void DropLogEntries(const std::unordered_set<TRecordId>& ids) {
    auto& log = store->Log;
    log.erase(std::remove_if(log.begin(), log.end(), [&](const TLogEntry& e) { return ids.count(e.Id) > 0; }),
              log.end());
  }
  // Accepts the changes of these records: deleted ones go, the rest become
  // unmodified.
  void Merge(const std::unordered_set<TRecordId>& ids) {
    for (TRecordId id : ids) {
      TRec* r = store->Rec(id);
      if (!r) continue;
      if (r->Flags & recDeleted) {
        // A deleted record is no longer in either order, because CursorDelete took it out, so the
        // record is freed.
        store->Free(id);
        continue;
      }
      // The saved original row is freed too: once the change is accepted, nothing can revert to
      // it.
      r->Flags = recLive;
      auto it = store->Orig.find(id);
      if (it != store->Orig.end()) {
        TRowCodec::Free(it->second);
        store->Orig.erase(it);
      }
    }
    // Entries of records outside ids stay in the log. ApplyUpdates depends on this for rows the
    // provider failed to apply.
    DropLogEntries(ids);
  }
};

// ---- Publishing and registration --------------------------------------------------------------

static void PublishClientDataSet(TClassInfo& ci) {
  TClassBuilder<TClientDataSet> b(ci);
  b.Property(u"CommandText", &TClientDataSet::CommandText, &TClientDataSet::SetCommandText);
  b.Property(u"FetchOnDemand", &TClientDataSet::FetchOnDemand, &TClientDataSet::SetFetchOnDemand).Default(true);
  b.Property(u"FieldDefs", &TDataSet::FieldDefs, &TClientDataSet::SetFieldDefs);
  b.Property(u"FileName", &TClientDataSet::FileName, &TClientDataSet::SetFileName);
  b.Property(u"IndexDefs", &TClientDataSet::IndexDefs, &TClientDataSet::SetIndexDefs);
  b.Property(u"IndexFieldNames", &TClientDataSet::IndexFieldNames, &TClientDataSet::SetIndexFieldNames);
  b.Property(u"IndexName", &TClientDataSet::IndexName, &TClientDataSet::SetIndexName);
  b.Property(u"PacketRecords", &TClientDataSet::PacketRecords, &TClientDataSet::SetPacketRecords).Default(-1);
  b.Property(u"Params", &TClientDataSet::Params, &TClientDataSet::SetParams);
  b.Property(u"ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName);
  b.Property(u"ReadOnly", &TClientDataSet::ReadOnly, &TClientDataSet::SetReadOnly).Default(false);
  b.Property(u"StoreDefs", &TClientDataSet::StoreDefs, &TClientDataSet::SetStoreDefs).Default(false);
}
IMPLEMENT_CLASS_WITH(TClientDataSet, TDataSet, PublishClientDataSet)

void RegisterClientDataSetClasses() {
  // The registration runs once, however often it is called, and the DB classes are registered
  // before these.
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterDBClasses();
  RegisterClasses({TClientDataSet::StaticClass(), TIndexDefs::StaticClass(), TIndexDef::StaticClass(),
                   TDataSetProvider::StaticClass()});
}

// ---- Life cycle ----------------------------------------------------------------------------------

TClientDataSet::TClientDataSet(TComponent* AOwner) : TDataSet(AOwner), impl_(std::make_unique<TImpl>()) {
  // The data set owns both collections. The destructor deletes them.
  indexDefs_ = new TIndexDefs(this);
  params_ = new TParams(this);
}

TClientDataSet::~TClientDataSet() {
  // Closing runs first, while the index definitions and the params still exist.
  CloseOnDestroy();
  delete indexDefs_;
  indexDefs_ = nullptr;
  delete params_;
  params_ = nullptr;
}

void TClientDataSet::BeforeDestruction() { inherited::BeforeDestruction(); }

void TClientDataSet::SetFieldDefs(TFieldDefs* Value) { FieldDefs()->Assign(Value); }

void TClientDataSet::SetIndexDefs(TIndexDefs* Value) { indexDefs_->Assign(Value); }

void TClientDataSet::SetParams(TParams* Value) { params_->Assign(Value); }

// An open set is brought to browse mode before the flag changes.
void TClientDataSet::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  if (Active()) CheckBrowseMode();
  readOnly_ = Value;
}

bool TClientDataSet::CanModify() const { return !readOnly_ && TDataSet::CanModify(); }

Integer TClientDataSet::StoredRowCount() const { return impl_->store ? impl_->store->LiveCount() : 0; }

std::size_t TClientDataSet::RowMemoryBytes() const { return impl_->store ? impl_->store->MemoryBytes() : 0; }

// ---- Opening and closing -------------------------------------------------------------------------

namespace {
// The stored columns of a set made from its field definitions alone
// (CreateDataSet, or a FileName whose file is not there yet). A read-only
// definition makes a read-only column, so that the set's data packets carry
// the attribute and a set loaded from them has it too.
std::vector<TColumn> ColumnsOfDefs(TFieldDefs& defs) {
  std::vector<TColumn> cols;
  for (Integer i = 0; i < defs.Count(); ++i) {
    TFieldDef* d = defs.Items(i);
    TColumn c;
    c.Name = d->Name();
    c.DataType = d->DataType();
    c.Size = d->Size();
    c.Precision = d->Precision();
    c.Required = d->Required();
    c.ReadOnly = d->Attributes().Contains(TFieldAttribute::faReadonly);
    cols.push_back(c);
  }
  return cols;
}
}  // namespace

// Rebuilds FieldDefs from the store's columns, but only when they differ in name, type, size,
// precision or required flag. The character length counts only when the column declares one.
// Definitions that already match are left as they are.
void TClientDataSet::InternalInitFieldDefs() {
  if (!impl_->store) return;
  TFieldDefs* defs = FieldDefs();
  const auto& cols = impl_->store->Columns();
  bool same = defs->Count() == static_cast<Integer>(cols.size());
  for (std::size_t i = 0; same && i < cols.size(); ++i) {
    TFieldDef* d = defs->Items(static_cast<Integer>(i));
    same = d->Name() == cols[i].Name && d->DataType() == cols[i].DataType && d->Size() == cols[i].Size &&
           d->Precision() == cols[i].Precision && d->Required() == cols[i].Required &&
           (cols[i].CharLength == 0 || d->CharLength() == cols[i].CharLength);
  }
  if (same) return;
  // EndUpdate runs on both paths, so a failing Add does not leave the definitions in update mode.
  defs->BeginUpdate();
  try {
    defs->Clear();
    for (const TColumn& c : cols) {
      TFieldDef* d = defs->Add(c.Name, c.DataType, c.Size, c.Required);
      d->SetPrecision(c.Precision);
      // A provider's UTF8 column keeps its declared characters, so that an
      // edit on the field refuses what the column cannot hold.
      if (c.CharLength > 0) d->SetCharLength(c.CharLength);
      if (c.ReadOnly) d->SetAttributes(d->Attributes() + TFieldAttribute::faReadonly);
    }
  } catch (...) {
    defs->EndUpdate();
    throw;
  }
  defs->EndUpdate();
}

// Sources, in order of priority: a store handed in by OpenStore, used as it is; the first packet
// of a named provider; a store kept by the last close; the file named by FileName; or, for a
// FileName whose file does not exist, an empty store built from FieldDefs.
void TClientDataSet::InternalOpen() {
  auto& im = *impl_;
  im.keyBuffer = -1;
  bool given = im.givenStore;
  // Cleared before anything can raise, so the store that was handed in serves this open only.
  im.givenStore = false;
  if (!given) {
    if (!providerName_.empty()) {
      FetchFromProvider();
    } else if (!im.store) {
      if (!fileName_.empty() && FileExists(fileName_)) {
        TFileStream fs(fileName_, fmOpenRead | fmShareDenyWrite);
        std::vector<Byte> bytes(static_cast<std::size_t>(fs.Size()));
        if (!bytes.empty()) fs.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        // The packet format is judged from the bytes, not from the extension. Record ids continue
        // from FreshId.
        im.store = LooksBinary(bytes.data(), bytes.size())
                       ? ReadBinaryPacket(bytes.data(), bytes.size(), im.FreshId())
                       : ReadXmlPacket(bytes.data(), bytes.size(), im.FreshId(), false);
        im.dirty = false;
      } else if (!fileName_.empty() && FieldDefs()->Count() > 0) {
        im.store = std::make_unique<TStore>(ColumnsOfDefs(*FieldDefs()), im.FreshId());
        // Marked dirty, so that closing writes the file even when no rows were added.
        im.dirty = true;
      } else {
        DatabaseError(SNoDataProvider, this);
      }
    }
  }
  InternalInitFieldDefs();
  // Opening drops any range. ApplyOrder builds the order from IndexName or IndexFieldNames, and it
  // raises for bad names or duplicate unique keys before open_ is set.
  im.rangeActive = false;
  ApplyOrder(false);
  open_ = true;
}

void TClientDataSet::InternalClose() {
  auto& im = *impl_;
  open_ = false;
  im.keyBuffer = -1;
  im.rangeActive = false;
  im.rangeDirty = true;
  // A provider can supply the rows again, so the store goes, and any change log not yet applied
  // goes with it. The metadata is cleared as well.
  if (!providerName_.empty()) {
    im.DropStore();
    im.hasMeta = false;
    return;
  }
  if (!fileName_.empty()) {
    // The file can give the rows back; write changed rows there first, and
    // keep them when that fails, so nothing is lost.
    if (im.dirty && im.store) {
      try {
        std::string text;
        std::vector<Byte> bytes;
        // An .xml extension writes XML; any other extension writes a binary packet.
        bool xml = SameText(ExtractFileExt(fileName_), u".xml");
        if (xml) text = WriteXmlPacket(*im.store);
        else bytes = WriteBinaryPacket(*im.store);
        TFileStream fs(fileName_, fmCreate);
        if (xml) fs.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
        else fs.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
      } catch (...) {
        // The error is not passed on. The set still closes, and the rows stay in memory, still
        // dirty, for the next Open or save.
        return;
      }
    }
    // Reached after a successful write or when nothing changed. The next Open reads the file
    // again.
    im.DropStore();
    im.dirty = false;
  }
  // Otherwise nothing could reload the rows: they stay for the next Open.
}

// Takes the columns from FieldDefs, or, when there are none, from the persistent data fields,
// where only BCD fields supply a precision. It then opens an empty store marked dirty.
void TClientDataSet::CreateDataSet() {
  CheckInactive();
  std::vector<TColumn> cols;
  if (FieldDefs()->Count() > 0) {
    cols = ColumnsOfDefs(*FieldDefs());
  } else {
    for (TField* f : *Fields()) {
      if (f->FieldKind() != TFieldKind::fkData) continue;
      TColumn c;
      c.Name = f->FieldName();
      c.DataType = f->DataType();
      c.Size = f->Size();
      if (auto* b = DynCast<TBCDField>(f)) c.Precision = b->Precision();
      if (auto* b = DynCast<TFMTBCDField>(f)) c.Precision = b->Precision();
      c.Required = f->Required();
      cols.push_back(c);
    }
  }
  OpenStore(std::make_unique<TStore>(cols, impl_->FreshId()), true);
}

void TClientDataSet::EmptyDataSet() {
  auto& im = *impl_;
  if (!im.store) return;
  if (Active()) CheckBrowseMode();
  // A new empty store with the same columns replaces the old one, and the old store's change log
  // goes with it. Numbering continues from FreshId.
  auto fresh = std::make_unique<TStore>(im.store->Columns(), im.FreshId());
  im.nextId = fresh->NextId();
  im.store = std::move(fresh);
  im.rangeDirty = true;
  im.dirty = true;
  if (Active()) {
    // KeepRange is true, so an active range stays in force and its bounds are recomputed over the
    // empty store.
    ApplyOrder(true);
    CursorChanged();
  }
}

void TClientDataSet::ReplaceStore(std::unique_ptr<TStore> Store) {
  // Check the persistent fields against the new columns first, so that a
  // packet that does not suit them leaves the set as it was.
  for (TField* f : *Fields()) {
    // Only data fields are checked, and only when the fields are persistent. Default fields are
    // rebuilt from the new columns.
    if (f->FieldKind() != TFieldKind::fkData || DefaultFields()) continue;
    bool found = false;
    for (const TColumn& c : Store->Columns()) found = found || SameText(c.Name, f->FieldName());
    if (!found) DatabaseErrorFmt(DBConsts::SFieldNotFound, {f->FieldName()}, this);
  }
  // A file-backed set may write its file while it closes here, before the new store takes over.
  if (Active()) Close();
  OpenStore(std::move(Store), false);
}

// Drops the old store, saving its id counter, installs Store, and opens with givenStore set, so
// InternalOpen uses Store and skips the provider and the file.
void TClientDataSet::OpenStore(std::unique_ptr<TStore> Store, bool Dirty) {
  impl_->DropStore();
  impl_->store = std::move(Store);
  impl_->hasMeta = false;
  impl_->allFetched = true;
  impl_->dirty = Dirty;
  impl_->givenStore = true;
  try {
    Open();
  } catch (...) {
    // Reset on failure, so a later Open does not take this path.
    impl_->givenStore = false;
    throw;
  }
}

// ---- Cursor ------------------------------------------------------------------------------------------

Integer TClientDataSet::CursorRecordCount() const {
  if (!impl_->store) return 0;
  impl_->EnsureRange();
  // Counts records within the range bounds only.
  return impl_->hi - impl_->lo;
}

TRecordId TClientDataSet::CursorRecordId(Integer Position) const {
  if (!impl_->store) return NoRecordId;
  impl_->EnsureRange();
  // Position is relative to the start of the range. Positions outside it give NoRecordId.
  if (Position < 0 || Position >= impl_->hi - impl_->lo) return NoRecordId;
  return impl_->Order().IdAt(Position + impl_->lo);
}

Integer TClientDataSet::CursorPosition(TRecordId Id) const {
  if (!impl_->store) return -1;
  impl_->EnsureRange();
  Integer p = impl_->Order().PositionOf(Id);
  // A record outside the range, or one whose PositionOf is below lo, gives -1.
  if (p < impl_->lo || p >= impl_->hi) return -1;
  return p - impl_->lo;
}

Variant TClientDataSet::CursorGetValue(TRecordId Id, Integer FieldNo) const {
  if (!impl_->store) return Null();
  const TRec* r = impl_->store->Rec(Id);
  // FieldNo is 1-based, so column 0 is FieldNo 1. A closed set, an unknown record or an
  // out-of-range number gives null.
  if (!r || FieldNo < 1 || FieldNo > static_cast<Integer>(impl_->store->Columns().size())) return Null();
  return impl_->store->Codec().Get(r->Row, static_cast<std::size_t>(FieldNo - 1));
}

namespace {
// Pads or cuts the values to n. With three columns, two values leave the third null, and four
// values drop the fourth.
std::vector<Variant> FullValues(const TRecordValues& Values, std::size_t n) {
  std::vector<Variant> v(n, Null());
  for (std::size_t i = 0; i < n && i < Values.Values.size(); ++i) v[i] = Values.Values[i];
  return v;
}
}  // namespace

TRecordId TClientDataSet::CursorInsert(TRecordId Before, const TRecordValues& Values) {
  auto& im = *impl_;
  if (!im.store) DatabaseError(DBConsts::SDataSetClosed, this);
  TStore& s = *im.store;
  std::vector<Variant> v = FullValues(Values, s.Columns().size());
  Byte* row = s.Codec().Encode(v.data());
  // The encoded row is checked against the unique key before the record is adopted. A violation
  // frees the row and leaves the store unchanged.
  if (im.KeyTaken(row, NoRecordId)) {
    TRowCodec::Free(row);
    throw EDBClient(SKeyViolation, 0);
  }
  TRecordId id = s.Adopt(row);
  // Inserts before Before in physical order. NoRecordId, or a record PositionOf cannot find,
  // appends at the end. The physical insert comes first because IndexInsertPos reads the new
  // record's physical position.
  Integer pp = Before != NoRecordId ? s.Physical.PositionOf(Before) : -1;
  s.Physical.Insert(pp < 0 ? s.Physical.Count() : pp, id);
  if (im.indexKey.Active()) s.Index.Insert(IndexInsertPos(s, im.indexKey, id), id);
  // Without logChanges_, the new record carries no flags and no log entry, so it looks as if it
  // had been loaded.
  if (logChanges_) {
    s.Rec(id)->Flags |= recInserted;
    s.Log.push_back({TLogEntry::Insert, id});
  }
  im.rangeDirty = true;
  im.dirty = true;
  return id;
}

void TClientDataSet::CursorUpdate(TRecordId Id, const TRecordValues& Values) {
  auto& im = *impl_;
  TStore& s = *im.store;
  TRec* r = s.Rec(Id);
  if (!r) DatabaseError(DBConsts::SRecordNotFound, this);
  std::vector<Variant> v = FullValues(Values, s.Columns().size());
  Byte* row = s.Codec().Encode(v.data());
  if (im.KeyTaken(row, Id)) {
    TRowCodec::Free(row);
    throw EDBClient(SKeyViolation, 0);
  }
  // Computed against the old row before it is replaced, so that the index is re-filed only when
  // the key really moved.
  bool keyChanged = im.indexKey.Active() && CompareRows(s.Codec(), r->Row, row, im.indexKey) != 0;
  Byte* old = r->Row;
  // A record already inserted or modified stays logged, even after logChanges_ is turned off.
  bool logged = logChanges_ || (r->Flags & (recInserted | recModified));
  // Only the first logged change to an unchanged record keeps the old row in Orig. Later changes
  // free the row they replace, so Orig keeps the row as it was loaded or last merged. An inserted
  // record never gets an Orig entry.
  if (logged && !(r->Flags & (recInserted | recModified))) {
    s.Orig[Id] = old;
    r->Flags |= recModified;
  } else {
    TRowCodec::Free(old);
  }
  r->Row = row;
  // Each update adds one entry, so a record edited twice counts twice in ChangeCount.
  if (logged) s.Log.push_back({TLogEntry::Modify, Id});
  if (keyChanged) {
    // The record leaves the index before IndexInsertPos runs, so it is not compared with itself.
    s.Index.Remove(Id);
    s.Index.Insert(IndexInsertPos(s, im.indexKey, Id), Id);
  }
  im.rangeDirty = true;
  im.dirty = true;
}

void TClientDataSet::CursorDelete(TRecordId Id) {
  auto& im = *impl_;
  TStore& s = *im.store;
  TRec* r = s.Rec(Id);
  if (!r) DatabaseError(DBConsts::SRecordNotFound, this);
  if (logChanges_ || (r->Flags & (recInserted | recModified))) {
    Integer pp = s.Physical.PositionOf(Id);
    // The physical successor is noted so that CancelUpdates can put the record back in the same
    // place. CancelUpdates appends the record when the successor is NoRecordId or is no longer in
    // the physical order.
    TRecordId succ = s.Physical.IdAt(pp + 1);
    s.Physical.Remove(Id);
    s.Index.Remove(Id);
    // The record stays in the store, flagged as deleted, so that its rows remain for the delta and
    // for CancelUpdates.
    r->Flags |= recDeleted;
    s.Log.push_back({TLogEntry::Delete, Id, succ});
  } else {
    s.Free(Id);
  }
  im.rangeDirty = true;
  im.dirty = true;
}

void TClientDataSet::CursorRefresh() {
  if (providerName_.empty()) return;
  // Only provider sets refresh. Pending changes must be applied first, because the fetch replaces
  // the store and its log.
  if (ChangeCount() > 0) DatabaseError(SApplyBeforeRefresh, this);
  FetchFromProvider();
  // KeepRange is true: the range survives, and the index is rebuilt over the new rows.
  ApplyOrder(true);
}

bool TClientDataSet::CursorFetchMore(Integer Count) {
  auto& im = *impl_;
  if (im.allFetched || im.fetching || !fetchOnDemand_ || providerName_.empty() || !im.store) return false;
  TDataSetProvider* p = Provider();
  if (!p) return false;
  // Count < 0 fetches everything. Otherwise the fetch takes the larger of PacketRecords and Count.
  // PacketRecords 20 and Count 5 give 20. PacketRecords -1 and Count 5 give 5. A result of 0 means
  // everything.
  Integer n = Count < 0 ? -1 : std::max(packetRecords_ > 0 ? packetRecords_ : 0, Count);
  if (n == 0) n = -1;
  im.fetching = true;
  TStoreSink sink(*im.store, &im.indexKey);
  try {
    im.allFetched = !p->GetRecords(n, sink);
  } catch (...) {
    im.fetching = false;
    im.rangeDirty = true;
    throw;
  }
  im.fetching = false;
  im.rangeDirty = true;
  // GetRecords returns true while more rows remain. The result here is whether any row arrived.
  return sink.Rows > 0;
}

// ---- Provider --------------------------------------------------------------------------------------

TDataSetProvider* TClientDataSet::Provider() const {
  if (providerName_.empty() || !Owner()) return nullptr;
  // The provider is found by name among the owner's components. A component of another class, or a
  // missing owner, gives null.
  return DynCast<TDataSetProvider>(Owner()->FindComponent(providerName_));
}

void TClientDataSet::SetProviderName(const String& Value) {
  if (Value == providerName_) return;
  // The provider can change only while the set is closed. The old metadata no longer applies.
  CheckInactive();
  providerName_ = Value;
  impl_->hasMeta = false;
}

void TClientDataSet::SetPacketRecords(Integer Value) {
  // -1 fetches all rows. 0 fetches none at open, which leaves allFetched false for a later fetch.
  // A positive n is the size of each packet.
  if (Value < -1) DatabaseError(SBadPacketRecords, this);
  packetRecords_ = Value;
}

void TClientDataSet::FetchFromProvider() {
  auto& im = *impl_;
  TDataSetProvider* p = Provider();
  if (!p) DatabaseErrorFmt(SProviderNotExported, {providerName_}, this);
  TProviderMeta meta;
  p->Reset(commandText_, params_, meta);
  // The new store is built and filled before the old one is dropped, so a failing Reset or
  // GetRecords leaves the current rows. No index key is passed, because the callers rebuild the
  // index with ApplyOrder.
  auto store = std::make_unique<TStore>(meta.Columns, im.FreshId());
  bool more = true;
  if (packetRecords_ != 0) {
    TStoreSink sink(*store, nullptr);
    more = p->GetRecords(packetRecords_, sink);
  }
  im.DropStore();
  im.store = std::move(store);
  im.meta = std::move(meta);
  im.hasMeta = true;
  im.allFetched = !more;
  im.dirty = false;
  im.rangeDirty = true;
}

Integer TClientDataSet::GetNextPacket() {
  CheckActive();
  auto& im = *impl_;
  // Returns 0 when every row is already here or no provider is named.
  if (im.allFetched || providerName_.empty()) return 0;
  TDataSetProvider* p = Provider();
  if (!p) DatabaseErrorFmt(SProviderNotExported, {providerName_}, this);
  CheckBrowseMode();
  TStoreSink sink(*im.store, &im.indexKey);
  im.fetching = true;
  try {
    // A positive PacketRecords fetches that many rows, and anything else fetches the rest.
    im.allFetched = !p->GetRecords(packetRecords_ > 0 ? packetRecords_ : -1, sink);
  } catch (...) {
    im.fetching = false;
    im.rangeDirty = true;
    // CursorChanged runs on both paths, so views see rows that arrived before a failure.
    CursorChanged();
    throw;
  }
  im.fetching = false;
  im.rangeDirty = true;
  CursorChanged();
  return sink.Rows;
}

// ---- Change log ----------------------------------------------------------------------------------------

Integer TClientDataSet::ChangeCount() const {
  // This counts log entries, not records.
  return impl_->store ? static_cast<Integer>(impl_->store->Log.size()) : 0;
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
  if (!Active() || !impl_->store) return TUpdateStatus::usUnmodified;
  const TRec* r = impl_->store->Rec(RecordIdAt(ActivePosition()));
  if (!r) return TUpdateStatus::usUnmodified;
  // Deleted takes precedence over inserted, which takes precedence over modified.
  if (r->Flags & recDeleted) return TUpdateStatus::usDeleted;
  if (r->Flags & recInserted) return TUpdateStatus::usInserted;
  if (r->Flags & recModified) return TUpdateStatus::usModified;
  return TUpdateStatus::usUnmodified;
}

void TClientDataSet::RevertRecord() {
  CheckActive();
  // A pending edit or insert is cancelled first, so that the revert applies to the stored row.
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Cancel();
  auto& im = *impl_;
  TStore& s = *im.store;
  TRecordId id = RecordIdAt(CurrentPosition());
  TRec* r = s.Rec(id);
  // Only inserted or modified records are reverted. Any other record is left as it is, with its
  // log entries.
  if (!r || !(r->Flags & (recInserted | recModified))) return;
  if (r->Flags & recInserted) {
    s.Free(id);
  } else {
    auto it = s.Orig.find(id);
    TRowCodec::Free(r->Row);
    // A modified record always has an Orig entry, because CursorUpdate sets recModified and the
    // entry together. The original row comes back, and the index is re-filed because its key may
    // differ.
    r->Row = it->second;
    s.Orig.erase(it);
    r->Flags = recLive;
    if (im.indexKey.Active()) {
      s.Index.Remove(id);
      s.Index.Insert(IndexInsertPos(s, im.indexKey, id), id);
    }
  }
  im.DropLogEntries({id});
  im.rangeDirty = true;
  im.dirty = true;
  CursorChanged();
}

void TClientDataSet::CancelUpdates() {
  auto& im = *impl_;
  if (!im.store) return;
  if (Active() && (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert)) Cancel();
  TStore& s = *im.store;
  if (s.Log.empty()) return;
  // Walks the log newest first, so each change is undone in reverse. If A was deleted with
  // successor B, and then B with successor C, B goes back before C first, and then A goes back
  // before B.
  for (auto e = s.Log.rbegin(); e != s.Log.rend(); ++e) {
    TRec* r = s.Rec(e->Id);
    if (!r) continue;
    switch (e->Kind) {
      case TLogEntry::Insert:
        s.Free(e->Id);
        break;
      case TLogEntry::Delete: {
        // Only an entry whose record is still flagged as deleted is restored, so a second Delete
        // entry does nothing.
        if (!(r->Flags & recDeleted)) break;
        r->Flags &= Byte(~recDeleted);
        Integer pos = e->Successor != NoRecordId ? s.Physical.PositionOf(e->Successor) : -1;
        // The physical insert comes first because IndexInsertPos needs the record's physical
        // position.
        s.Physical.Insert(pos < 0 ? s.Physical.Count() : pos, e->Id);
        if (im.indexKey.Active()) s.Index.Insert(IndexInsertPos(s, im.indexKey, e->Id), e->Id);
        break;
      }
      case TLogEntry::Modify: {
        // The newest Modify entry finds Orig and restores the row as loaded. Older entries for the
        // same record then find nothing.
        auto it = s.Orig.find(e->Id);
        if (it == s.Orig.end()) break;
        TRowCodec::Free(r->Row);
        r->Row = it->second;
        s.Orig.erase(it);
        // A record outside the physical order is not re-filed, since IndexInsertPos could not
        // place it.
        if (im.indexKey.Active() && s.Physical.PositionOf(e->Id) >= 0) {
          s.Index.Remove(e->Id);
          s.Index.Insert(IndexInsertPos(s, im.indexKey, e->Id), e->Id);
        }
        break;
      }
    }
  }
  // Every record that survives the walk becomes unmodified. Freed records give null and are
  // skipped.
  for (const TLogEntry& e : s.Log)
    if (TRec* r = s.Rec(e.Id)) r->Flags = recLive;
  s.Log.clear();
  im.rangeDirty = true;
  im.dirty = true;
  if (Active()) CursorChanged();
}

// Accepts every logged change locally, with no provider involved: deleted records are freed, the
// others become unmodified with their originals discarded, and the log empties.
void TClientDataSet::MergeChangeLog() {
  auto& im = *impl_;
  if (!im.store || im.store->Log.empty()) return;
  if (Active()) CheckBrowseMode();
  std::unordered_set<TRecordId> ids;
  for (const TLogEntry& e : im.store->Log) ids.insert(e.Id);
  im.Merge(ids);
  im.store->Log.clear();
}

Integer TClientDataSet::ApplyUpdates(Integer MaxErrors) {
  CheckActive();
  CheckBrowseMode();
  auto& im = *impl_;
  TDataSetProvider* p = Provider();
  if (!p) {
    // The message depends on the case: no provider named, or a name that matches no provider.
    if (providerName_.empty()) DatabaseError(SNoDataProvider, this);
    DatabaseErrorFmt(SProviderNotExported, {providerName_}, this);
  }
  TStore& s = *im.store;
  if (s.Log.empty()) return 0;
  // The metadata is fetched again when it was lost, for example after a store was loaded from a
  // packet.
  if (!im.hasMeta) {
    TProviderMeta meta;
    p->Reset(commandText_, params_, meta);
    im.meta = std::move(meta);
    im.hasMeta = true;
  }
  TDelta delta;
  delta.Meta = &im.meta;
  std::unordered_set<TRecordId> seen, noops;
  for (const TLogEntry& e : s.Log) {
    // One delta row per record, however many entries it has. Inserting record 10, editing it twice
    // and deleting record 11 gives four entries but two rows.
    if (!seen.insert(e.Id).second) continue;
    TRec* r = s.Rec(e.Id);
    if (!r) continue;
    TDeltaRow d;
    d.Id = e.Id;
    auto orig = s.Orig.find(e.Id);
    // A record never modified has no Orig entry, so its current row serves as the old values.
    const Byte* old = orig != s.Orig.end() ? orig->second : r->Row;
    if (r->Flags & recInserted) {
      // A record inserted and then deleted never reached the provider, so it is only merged.
      if (r->Flags & recDeleted) {
        noops.insert(e.Id);
        continue;
      }
      d.Kind = TUpdateKind::ukInsert;
      d.NewValues = RowValues(s, r->Row);
    } else if (r->Flags & recDeleted) {
      d.Kind = TUpdateKind::ukDelete;
      d.OldValues = RowValues(s, old);
    } else if (r->Flags & recModified) {
      d.Kind = TUpdateKind::ukModify;
      d.OldValues = RowValues(s, old);
      d.NewValues = RowValues(s, r->Row);
    } else {
      // A logged record with no change flags is merged without being sent.
      noops.insert(e.Id);
      continue;
    }
    delta.Rows.push_back(std::move(d));
  }
  // The provider sets Applied on each row it applied. Rows it did not apply stay in the log with
  // their flags, so they can be applied again or reverted.
  Integer errors = delta.Rows.empty() ? 0 : p->ApplyUpdates(delta, MaxErrors);
  std::unordered_set<TRecordId> done = noops;
  for (const TDeltaRow& d : delta.Rows)
    if (d.Applied) done.insert(d.Id);
  im.Merge(done);
  im.dirty = true;
  return errors;
}

// ---- Files and packets ------------------------------------------------------------------------------------

namespace {
std::vector<Byte> ReadAll(TStream* Stream) {
  Int64 n = Stream->Size() - Stream->Position();
  if (n < 0) n = 0;
  // ReadBuffer takes an Integer count, so larger packets are refused.
  if (n > INT32_MAX) throw EDBClient(u"Invalid data packet: too large", 0);
  std::vector<Byte> bytes(static_cast<std::size_t>(n));
  // Reads from the stream's current position to its end, not from its start.
  if (n) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(n));
  return bytes;
}
}  // namespace

void TClientDataSet::LoadFromStream(TStream* Stream) {
  std::vector<Byte> bytes = ReadAll(Stream);
  TRecordId first = impl_->FreshId();
  std::unique_ptr<TStore> s = LooksBinary(bytes.data(), bytes.size())
                                  ? ReadBinaryPacket(bytes.data(), bytes.size(), first)
                                  : ReadXmlPacket(bytes.data(), bytes.size(), first, false);
  // ReplaceStore checks the fields, then closes and reopens the set, so the set is active
  // afterwards.
  ReplaceStore(std::move(s));
}

void TClientDataSet::LoadFromFile(const String& AFileName) {
  // An empty name falls back to the FileName property.
  String name = AFileName.empty() ? fileName_ : AFileName;
  if (name.empty()) throw EDBClient(SMissingFileName, 0);
  // The stream closes even when loading raises.
  std::unique_ptr<TFileStream> fs(new TFileStream(name, fmOpenRead | fmShareDenyWrite));
  LoadFromStream(fs.get());
}

void TClientDataSet::SaveToStream(TStream* Stream, TDataPacketFormat Format) {
  if (!impl_->store) DatabaseError(DBConsts::SDataSetClosed, this);
  if (Active()) CheckBrowseMode();
  // Any format other than dfBinary is written by WriteXmlPacket.
  if (Format == TDataPacketFormat::dfBinary) {
    std::vector<Byte> b = WriteBinaryPacket(*impl_->store);
    Stream->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
  } else {
    std::string x = WriteXmlPacket(*impl_->store);
    Stream->WriteBuffer(x.data(), static_cast<Integer>(x.size()));
  }
}

void TClientDataSet::SaveToFile(const String& AFileName, TDataPacketFormat Format) {
  String name = AFileName.empty() ? fileName_ : AFileName;
  if (name.empty()) throw EDBClient(SMissingFileName, 0);
  if (!impl_->store) DatabaseError(DBConsts::SDataSetClosed, this);
  // An .xml name turns the default binary format into XML. A format that is given explicitly as
  // XML stays as it is.
  if (Format == TDataPacketFormat::dfBinary && SameText(ExtractFileExt(name), u".xml"))
    Format = TDataPacketFormat::dfXML;
  // The packet is made before the file is touched, so a failure leaves the
  // file as it was.
  if (Active()) CheckBrowseMode();
  std::vector<Byte> b;
  std::string x;
  if (Format == TDataPacketFormat::dfBinary) b = WriteBinaryPacket(*impl_->store);
  else x = WriteXmlPacket(*impl_->store);
  std::unique_ptr<TFileStream> fs(new TFileStream(name, fmCreate));
  if (Format == TDataPacketFormat::dfBinary) fs->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
  else fs->WriteBuffer(x.data(), static_cast<Integer>(x.size()));
  // Saving to the set's own FileName, compared as expanded paths with SameText, clears dirty, so
  // Close does not write the file again.
  if (SameText(ExpandFileName(name), ExpandFileName(fileName_))) impl_->dirty = false;
}

Variant TClientDataSet::Data() {
  if (!impl_->store) return Null();
  if (Active()) CheckBrowseMode();
  return BytesToVariant(TBytes(WriteBinaryPacket(*impl_->store)));
}

void TClientDataSet::SetData(const Variant& Value) {
  // A null or empty value closes the set and drops its rows and metadata. A file-backed set may
  // write its file during that Close.
  if (Value.IsNull() || Value.IsEmpty()) {
    Close();
    impl_->DropStore();
    impl_->hasMeta = false;
    return;
  }
  // String values are taken as XML packets. Any other value is read as bytes, and the format is
  // judged from those bytes.
  if (VarIsStr(Value)) {
    SetXMLData(Value.AsString());
    return;
  }
  TBytes b = VariantToBytes(Value);
  TRecordId first = impl_->FreshId();
  std::unique_ptr<TStore> s = LooksBinary(b.Data(), b.Length()) ? ReadBinaryPacket(b.Data(), b.Length(), first)
                                                                 : ReadXmlPacket(b.Data(), b.Length(), first, false);
  ReplaceStore(std::move(s));
}

String TClientDataSet::XMLData() {
  if (!impl_->store) return String();
  if (Active()) CheckBrowseMode();
  return Utf8ToString(WriteXmlPacket(*impl_->store));
}

void TClientDataSet::SetXMLData(const String& Value) {
  // The string is converted to UTF-8 before it is parsed.
  std::string u = StringToUtf8(Value);
  std::unique_ptr<TStore> s =
      ReadXmlPacket(reinterpret_cast<const Byte*>(u.data()), u.size(), impl_->FreshId(), true);
  ReplaceStore(std::move(s));
}

// ---- Order ------------------------------------------------------------------------------------------------------

void TClientDataSet::SetIndexFieldNames(const String& Value) {
  // Setting either order property clears the other one. Setting the same value again does nothing
  // only while the other property is empty.
  if (Value == indexFieldNames_ && indexName_.empty()) return;
  ChangeOrder(Value, String());
}

void TClientDataSet::SetIndexName(const String& Value) {
  if (Value == indexName_ && indexFieldNames_.empty()) return;
  ChangeOrder(String(), Value);
}

// The properties change first because ApplyOrder reads them. If it raises, the old names come
// back, and since ApplyOrder changes nothing when it raises, the previous order stays. On a closed
// set the names wait for Open.
void TClientDataSet::ChangeOrder(const String& FieldNames, const String& IndexName) {
  String oldNames = indexFieldNames_, oldName = indexName_;
  indexFieldNames_ = FieldNames;
  indexName_ = IndexName;
  if (!Active()) return;
  try {
    CheckBrowseMode();
    ApplyOrder(false);
  } catch (...) {
    indexFieldNames_ = oldNames;
    indexName_ = oldName;
    throw;
  }
}

namespace {

// The key that FieldNames (";"-separated), or else the definition Def
// (nullptr: none), orders Columns by. Raises, naming Set, for an expression
// index, an unknown field or a field that cannot be indexed.
TIndexKey OrderKey(const std::vector<TColumn>& Columns, const String& FieldNames, const TIndexDef* Def,
                   TComponent* Set) {
  std::vector<String> names;
  TIndexKey key;
  std::vector<String> desc, caseIns;
  bool allDesc = false, allCaseIns = false;
  // Field names take precedence over a definition. An order given by field names is ascending,
  // case-sensitive and not unique.
  if (!FieldNames.empty()) {
    names = SplitNameList(FieldNames);
  } else if (Def) {
    if (Def->Options().Contains(TIndexOption::ixExpression)) DatabaseErrorFmt(SExpressionIndex, {Def->Name()}, Set);
    names = SplitNameList(Def->Fields());
    desc = SplitNameList(Def->DescFields());
    caseIns = SplitNameList(Def->CaseInsFields());
    allDesc = Def->Options().Contains(TIndexOption::ixDescending);
    allCaseIns = Def->Options().Contains(TIndexOption::ixCaseInsensitive);
    key.Unique = Def->Options().Contains(TIndexOption::ixUnique) || Def->Options().Contains(TIndexOption::ixPrimary);
  }
  for (const String& n : names) {
    std::size_t col = Columns.size();
    for (std::size_t i = 0; i < Columns.size(); ++i)
      if (SameText(Columns[i].Name, n)) col = i;
    if (col == Columns.size()) DatabaseErrorFmt(DBConsts::SFieldNotFound, {n}, Set);
    // Byte and blob columns cannot be key fields.
    if (Columns[col].Kind == TKind::Bytes || IsBlobType(Columns[col].DataType))
      DatabaseErrorFmt(SCannotIndexField, {Columns[col].Name}, Set);
    key.Cols.push_back(col);
    key.Desc.push_back(allDesc || InList(desc, n));
    // Case-insensitivity applies only to text columns, even when the definition covers all fields.
    key.CaseIns.push_back(Columns[col].Kind == TKind::Text && (allCaseIns || InList(caseIns, n)));
  }
  // An inactive key is never unique, so KeyTaken and the duplicate check never apply to the
  // physical order.
  if (!key.Active()) key.Unique = false;
  return key;
}

}  // namespace

// Makes the order of IndexName / IndexFieldNames the active one. Raises
// (changing nothing) when they name unknown fields or indexes, or when a
// unique index meets duplicate keys.
void TClientDataSet::ApplyOrder(bool KeepRange) {
  auto& im = *impl_;
  if (!im.store) return;
  // A named definition is used only when no field names are set.
  const bool byName = indexFieldNames_.empty() && !indexName_.empty() && !SameText(indexName_, SDefaultOrder);
  TIndexKey indexKey =
      OrderKey(im.store->Columns(), indexFieldNames_, byName ? indexDefs_->Find(indexName_) : nullptr, this);
  std::vector<TRecordId> ids;
  if (indexKey.Active()) {
    // Sorting and the duplicate check happen before any state changes, so a key violation leaves
    // the old order in place.
    ids = SortedIds(*im.store, indexKey);
    // In sorted order, a duplicate shows up as two adjacent equal keys.
    if (indexKey.Unique)
      for (std::size_t i = 1; i < ids.size(); ++i)
        if (CompareRows(im.store->Codec(), im.store->Rec(ids[i - 1])->Row, im.store->Rec(ids[i])->Row, indexKey) == 0)
          throw EDBClient(SKeyViolation, 0);
  }
  // From here nothing fails.
  im.indexKey = std::move(indexKey);
  if (im.indexKey.Active()) im.store->Index.Assign(ids);
  else im.store->Index.Clear();
  // The key buffers are resized and cleared because their slots now stand for other fields.
  for (TKeyBuffer& k : im.keys) k.Reset(im.indexKey.Cols.size());
  im.keyBuffer = -1;
  im.lastKeyBuffer = kbLookup;
  // A refresh or EmptyDataSet keeps the range, and its bounds are recomputed against the new
  // order. Opening and order changes drop it.
  if (!KeepRange) im.rangeActive = false;
  im.rangeDirty = true;
  // During opening, InternalOpen finishes the work, so no change notice is sent.
  if (Active() && State() != TDataSetState::dsOpening) CursorChanged();
}

void TClientDataSet::IndexDefsChanged() {
  auto& im = *impl_;
  // Only an open set that follows a named definition is affected.
  if (!Active() || indexName_.empty() || SameText(indexName_, SDefaultOrder) || !im.store) return;
  // The active definition went: back to the order the rows were added in.
  const TIndexDef* def = indexDefs_->FindDef(indexName_);
  if (!def) {
    indexName_.clear();
    ApplyOrder(false);
    return;
  }
  // It changed: follow it, or fall back when it can no longer be followed. A
  // definition that orders as before (put back as it was) leaves the order,
  // the range and the links alone.
  try {
    // An unchanged key means nothing happens, so the range, the cursor and the key buffers stay.
    if (OrderKey(im.store->Columns(), String(), def, this) == im.indexKey) return;
    ApplyOrder(false);
  } catch (const Exception&) {
    indexName_.clear();
    ApplyOrder(false);
  }
}

Integer TClientDataSet::IndexFieldCount() const { return static_cast<Integer>(impl_->indexKey.Cols.size()); }

TField* TClientDataSet::IndexFields(Integer Index) const {
  if (Index < 0 || Index >= IndexFieldCount()) throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  const String& name = impl_->store->Columns()[impl_->indexKey.Cols[static_cast<std::size_t>(Index)]].Name;
  // Returns null when no field has the column's name.
  return FindField(name);
}

// ---- Keys and ranges ------------------------------------------------------------------------------------------

void TClientDataSet::EnterKeyState(Integer Buffer, bool Clear) {
  CheckBrowseMode();
  CheckActive();
  auto& im = *impl_;
  if (!im.indexKey.Active()) DatabaseError(SNoIndexActive, this);
  // The Set variants clear the buffer, and the Edit variants keep its earlier values. The buffer
  // also becomes the last one used.
  if (Clear) im.keys[Buffer].Reset(im.indexKey.Cols.size());
  im.keyBuffer = Buffer;
  im.lastKeyBuffer = Buffer;
  SetState(TDataSetState::dsSetKey);
  DataEvent(TDataEvent::deDataSetChange, 0);
}

void TClientDataSet::LeaveKeyState() {
  if (State() != TDataSetState::dsSetKey) return;
  // The buffer keeps what was entered, for GotoKey or ApplyRange.
  impl_->keyBuffer = -1;
  SetState(TDataSetState::dsBrowse);
  DataEvent(TDataEvent::deDataSetChange, 0);
}

void TClientDataSet::DataEvent(TDataEvent Event, NativeInt Info) {
  // Any move or post while the key is being edited ends the key edit,
  // keeping what was assigned.
  if (Event == TDataEvent::deCheckBrowseMode && State() == TDataSetState::dsSetKey) LeaveKeyState();
  TDataSet::DataEvent(Event, Info);
}

namespace {
// Maps a field to its place in the active key through FieldNo, which is the column number plus 1.
// Non-data fields, and fields that are not key fields, give -1.
Integer IndexSlot(const TIndexKey& indexKey, const TField* Field) {
  if (Field->FieldKind() != TFieldKind::fkData || Field->FieldNo() <= 0) return -1;
  std::size_t col = static_cast<std::size_t>(Field->FieldNo() - 1);
  for (std::size_t i = 0; i < indexKey.Cols.size(); ++i)
    if (indexKey.Cols[i] == col) return static_cast<Integer>(i);
  return -1;
}
}  // namespace

Variant TClientDataSet::GetFieldValue(const TField* Field) {
  if (State() != TDataSetState::dsSetKey || impl_->keyBuffer < 0) return TDataSet::GetFieldValue(Field);
  Integer k = IndexSlot(impl_->indexKey, Field);
  // In dsSetKey, fields show the buffer. A field that is not part of the key reads as null.
  return k < 0 ? Null() : impl_->keys[impl_->keyBuffer].Values[static_cast<std::size_t>(k)];
}

void TClientDataSet::SetFieldValue(TField* Field, const Variant& Value) {
  if (State() != TDataSetState::dsSetKey || impl_->keyBuffer < 0) {
    TDataSet::SetFieldValue(Field, Value);
    return;
  }
  Integer k = IndexSlot(impl_->indexKey, Field);
  if (k < 0) DatabaseErrorFmt(SNotIndexField, {Field->DisplayName()}, this);
  TKeyBuffer& b = impl_->keys[impl_->keyBuffer];
  // Stored as given. Conversion to the column's kind happens later, in KeyValues, when a search or
  // ApplyRange runs.
  b.Values[static_cast<std::size_t>(k)] = Value;
  b.Assigned[static_cast<std::size_t>(k)] = true;
  DataEvent(TDataEvent::deFieldChange, reinterpret_cast<NativeInt>(Field));
}

void TClientDataSet::SetKey() { EnterKeyState(kbLookup, true); }
void TClientDataSet::EditKey() { EnterKeyState(kbLookup, false); }
void TClientDataSet::SetRangeStart() { EnterKeyState(kbRangeStart, true); }
void TClientDataSet::SetRangeEnd() { EnterKeyState(kbRangeEnd, true); }
void TClientDataSet::EditRangeStart() { EnterKeyState(kbRangeStart, false); }
void TClientDataSet::EditRangeEnd() { EnterKeyState(kbRangeEnd, false); }

Integer TClientDataSet::KeyFieldCount() const {
  // The buffer being edited, or else the one used last.
  Integer b = impl_->keyBuffer >= 0 ? impl_->keyBuffer : impl_->lastKeyBuffer;
  return impl_->keys[b].Count();
}

void TClientDataSet::SetKeyFieldCount(Integer Value) {
  Integer b = impl_->keyBuffer >= 0 ? impl_->keyBuffer : impl_->lastKeyBuffer;
  // A negative count becomes 0. A count above the key's field count is cut down by
  // TKeyBuffer::Count.
  impl_->keys[b].FieldCount = std::max<Integer>(0, Value);
  impl_->keys[b].CountSet = true;
}

bool TClientDataSet::KeyExclusive() const {
  Integer b = impl_->keyBuffer >= 0 ? impl_->keyBuffer : impl_->lastKeyBuffer;
  return impl_->keys[b].Exclusive;
}

void TClientDataSet::SetKeyExclusive(bool Value) {
  Integer b = impl_->keyBuffer >= 0 ? impl_->keyBuffer : impl_->lastKeyBuffer;
  impl_->keys[b].Exclusive = Value;
}

void TClientDataSet::SetKeyValues(Integer Buffer, const std::vector<Variant>& Values) {
  CheckActive();
  auto& im = *impl_;
  if (!im.indexKey.Active()) DatabaseError(SNoIndexActive, this);
  // Fewer values than key fields are allowed; they fill the leading fields.
  if (Values.size() > im.indexKey.Cols.size()) DatabaseError(STooManyKeyValues, this);
  // Convert now, so a value that does not suit its field raises here.
  for (std::size_t i = 0; i < Values.size(); ++i)
    MakeKeyValue(im.store->Codec().Kind(im.indexKey.Cols[i]), Values[i], false);
  TKeyBuffer& b = im.keys[Buffer];
  // Conversion already succeeded, so the buffer is reset only now. Reset also turns exclusivity
  // off.
  b.Reset(im.indexKey.Cols.size());
  for (std::size_t i = 0; i < Values.size(); ++i) {
    b.Values[i] = Values[i];
    b.Assigned[i] = true;
  }
  // The count is the number of values given, so later slots are ignored.
  b.FieldCount = static_cast<Integer>(Values.size());
  b.CountSet = true;
  im.lastKeyBuffer = Buffer;
}

bool TClientDataSet::SearchKey(Integer Buffer, bool Nearest) {
  CheckActive();
  auto& im = *impl_;
  if (!im.indexKey.Active()) DatabaseError(SNoIndexActive, this);
  const TKeyBuffer& b = im.keys[Buffer];
  Integer count = b.Count();
  std::vector<TKeyValue> key = im.KeyValues(b, count);
  im.EnsureRange();
  TStore& s = *im.store;
  TOrder& o = im.Order();
  auto cmp = [&](Integer p) {
    return CompareRowKey(s.Codec(), s.Rec(o.IdAt(p))->Row, key, static_cast<std::size_t>(count), im.indexKey);
  };
  // Exclusivity applies only to the nearest search. An exact search always looks for an equal key.
  bool exclusive = Nearest && b.Exclusive;
  Integer a = im.lo, z = im.hi;
  // This is the lower bound within the range. With keys 1,2,2,3 and key 2, a is 1, or 3 when the
  // search is exclusive.
  while (a < z) {
    Integer m = a + (z - a) / 2;
    int r = cmp(m);
    if (exclusive ? r <= 0 : r < 0) a = m + 1;
    else z = m;
  }
  // The first record at or after the key that the data set shows (a filter
  // may hide some).
  for (Integer p = a; p < im.hi; ++p) {
    // An exact search stops at the first key that differs, and a nearest search takes any later
    // visible record.
    if (!Nearest && cmp(p) != 0) break;
    TRecordId id = o.IdAt(p);
    if (PositionOfRecord(id) >= 0) {
      GotoBookmark(RecordIdToBookmark(id));
      return true;
    }
  }
  // When no visible record lies at or after the key, a nearest search moves to the last record.
  if (Nearest && !IsEmpty()) Last();
  return false;
}

bool TClientDataSet::GotoKey() {
  // Leaving key state keeps the buffer, so the search uses what the fields were given.
  LeaveKeyState();
  CheckBrowseMode();
  return SearchKey(kbLookup, false);
}

void TClientDataSet::GotoNearest() {
  LeaveKeyState();
  CheckBrowseMode();
  SearchKey(kbLookup, true);
}

bool TClientDataSet::FindKey(const std::vector<Variant>& KeyValues) {
  CheckBrowseMode();
  SetKeyValues(kbLookup, KeyValues);
  return SearchKey(kbLookup, false);
}

void TClientDataSet::FindNearest(const std::vector<Variant>& KeyValues) {
  CheckBrowseMode();
  SetKeyValues(kbLookup, KeyValues);
  SearchKey(kbLookup, true);
}

void TClientDataSet::ApplyRange() {
  LeaveKeyState();
  CheckBrowseMode();
  CheckActive();
  auto& im = *impl_;
  if (!im.indexKey.Active()) DatabaseError(SNoIndexActive, this);
  const TKeyBuffer& s = im.keys[kbRangeStart];
  const TKeyBuffer& e = im.keys[kbRangeEnd];
  // Converted now, so a value that does not suit its field raises before the range changes. A
  // buffer with no assigned values leaves that side open.
  std::vector<TKeyValue> start = im.KeyValues(s, s.Count());
  std::vector<TKeyValue> end = im.KeyValues(e, e.Count());
  im.rangeStart = std::move(start);
  im.rangeEnd = std::move(end);
  im.rangeStartCount = s.Count();
  im.rangeEndCount = e.Count();
  im.rangeStartExclusive = s.Exclusive;
  im.rangeEndExclusive = e.Exclusive;
  im.rangeActive = true;
  im.rangeDirty = true;
  CursorChanged();
  // The cursor moves to the first record in the range.
  First();
}

void TClientDataSet::SetRange(const std::vector<Variant>& StartValues, const std::vector<Variant>& EndValues) {
  CheckBrowseMode();
  // Empty vectors leave that side of the range open, since their count is 0.
  SetKeyValues(kbRangeStart, StartValues);
  SetKeyValues(kbRangeEnd, EndValues);
  ApplyRange();
}

void TClientDataSet::CancelRange() {
  CheckActive();
  CheckBrowseMode();
  // Without an active range, nothing changes and no notice is sent.
  if (!impl_->rangeActive) return;
  impl_->rangeActive = false;
  impl_->rangeDirty = true;
  CursorChanged();
}

bool TClientDataSet::RangeActive() const { return impl_->rangeActive; }
