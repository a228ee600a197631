// TDataSet: states, the filtered record sequence, the edit buffer,
// calculated and lookup fields, bookmarks, search, filters and events.
//
// Model. The descendant's cursor gives an ordered sequence of record ids.
// When a filter is in force, the data set keeps the accepted ids in cursor
// order (view); otherwise positions map straight to the cursor. A record
// being inserted is a pending slot at pendingPos (it has no id until Post).
// Field values are read from the cursor by record id on demand; the record
// being edited overlays its assigned values (the edit buffer). Calculated
// and lookup values are computed per record and cached until the next
// change. Data links keep their own windows as positions (see DataLinks.cpp).
#include "platform/db/DataSet.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <utility>

#include "platform/core/StringList.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLinks.h"
#include "platform/db/FilterExpr.h"

IMPLEMENT_ENUM_INFO(TDataSetState, u"dsInactive", u"dsBrowse", u"dsEdit", u"dsInsert", u"dsSetKey",
                    u"dsCalcFields", u"dsFilter", u"dsNewValue", u"dsOldValue", u"dsCurValue", u"dsBlockRead",
                    u"dsInternalCalc", u"dsOpening")
IMPLEMENT_ENUM_INFO(TDataEvent, u"deFieldChange", u"deRecordChange", u"deDataSetChange", u"deDataSetScroll",
                    u"deLayoutChange", u"deUpdateRecord", u"deUpdateState", u"deCheckBrowseMode",
                    u"dePropertyChange", u"deFieldListChange", u"deFocusControl", u"deParentScroll",
                    u"deConnectChange", u"deReconcileError", u"deDisabledStateChange")
IMPLEMENT_ENUM_INFO(TLocateOption, u"loCaseInsensitive", u"loPartialKey")
IMPLEMENT_ENUM_INFO(TFilterOption, u"foCaseInsensitive", u"foNoPartialCompare")
IMPLEMENT_ENUM_INFO(TResyncModeItem, u"rmExact", u"rmCenter")
IMPLEMENT_ENUM_INFO(TDataAction, u"daFail", u"daAbort", u"daRetry")
IMPLEMENT_ENUM_INFO(TBlobStreamMode, u"bmRead", u"bmWrite", u"bmReadWrite")

namespace {

// Each TImpl takes the next serial, so every data set instance gets its own. Bookmarks carry this
// serial, which lets BookmarkToRecordId reject a bookmark made by another instance.
std::atomic<Int64> g_nextSerial{0x5EED0001};
// A bookmark holds 8 bytes of owner serial followed by 8 bytes of record id. RecordIdToBookmark
// and BookmarkToRecordId both rely on this layout.
constexpr std::size_t kBookmarkSize = 16;
// When CalcValues finds this many cached records, it clears the whole cache and does not evict
// single entries.
constexpr std::size_t kCalcCacheLimit = 4096;

// Searches and lookups treat a Null and an Empty variant the same way, as no value.
bool IsNullish(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// FindRecord and FindFolded compare fields that pass this test as text, optionally upper-cased and
// prefix-matched. Every other field is compared through Normalize and VarSameValue.
bool IsTextField(const TField* f) {
  TFieldType t = f->DataType();
  return IsStringType(t) || t == TFieldType::ftMemo || t == TFieldType::ftWideMemo ||
         t == TFieldType::ftFmtMemo || t == TFieldType::ftOraClob;
}

// A memory stream over one blob value; writes the content back to the field
// when freed (write modes).
class TBlobStream : public TMemoryStream {
 public:
  // Read and read-write modes copy the field's current bytes and rewind to the start. Write mode
  // starts empty but is already marked modified, so freeing an untouched write stream still stores
  // an empty value into the field.
  TBlobStream(TBlobField* field, TBlobStreamMode mode) : field_(field), mode_(mode) {
    if (mode != TBlobStreamMode::bmWrite) {
      TBytes b = field->AsBytes();
      if (!b.Empty()) TMemoryStream::Write(b.Data(), static_cast<Integer>(b.Length()));
      Seek(0, TSeekOrigin::soBeginning);
    }
    modified_ = mode == TBlobStreamMode::bmWrite;
  }
  Integer Write(const void* Buffer, Integer Count) override {
    // A read-mode stream refuses writes, so it can never store anything back.
    if (mode_ == TBlobStreamMode::bmRead) throw EStreamError(u"Stream write error");
    modified_ = true;
    return TMemoryStream::Write(Buffer, Count);
  }
  void SetSize(Int64 NewSize) override {
    // Any size change counts as a modification in write modes. Truncating to zero therefore clears
    // the field on store.
    if (mode_ != TBlobStreamMode::bmRead) modified_ = true;
    TMemoryStream::SetSize(NewSize);
  }
  // Freed with Free: a failure to store raises to the caller.
  void BeforeDestruction() override {
    // Storing here, before the base teardown, lets a failing SetAsBytes raise to whoever called
    // Free.
    Store();
    TMemoryStream::BeforeDestruction();
  }
  // Freed with plain delete: stored here; a failure cannot be reported.
  ~TBlobStream() override {
    try {
      // Store clears modified_ first, so a stream already stored in BeforeDestruction does not
      // store a second time here.
      Store();
    } catch (...) {
    }
  }

 private:
  void Store() {
    // modified_ is cleared before SetAsBytes. If the assignment raises, the destructor does not
    // try it again.
    if (modified_ && mode_ != TBlobStreamMode::bmRead && field_) {
      modified_ = false;
      TBytes b(static_cast<const Byte*>(Memory()), static_cast<std::size_t>(Size()));
      field_->SetAsBytes(b);
    }
  }
  // The field is not owned; it must outlive the stream.
  TBlobField* field_;
  TBlobStreamMode mode_;
  bool modified_ = false;
};

}  // namespace

// ---- Internal state ----------------------------------------------------------------

struct TDataSet::TImpl {
  // Bookmarks compare this serial to tell their own records from another instance's records.
  Int64 serial = g_nextSerial.fetch_add(1);
  // Filtered sequence.
  bool viewActive = false;
  // Accepted record ids, kept in ascending cursor position. BasePosition and ViewInsert
  // binary-search on that order.
  std::vector<TRecordId> view;
  // The parsed filter text. It is null when the set is not filtered or the text is empty.
  std::unique_ptr<fw::TFilterExpr> expr;
  // Pending insert.
  bool pending = false;
  // The pending slot's position among all positions, the slot included.
  Integer pendingPos = -1;
  // The record the pending slot sits before; NoRecordId means the end. CursorChanged re-places the
  // slot from this id after the cursor changes.
  TRecordId pendingBefore = NoRecordId;
  // Edit buffer of the current record (edit and insert states).
  std::vector<Variant> editValues;
  std::vector<bool> editAssigned;
  // Calculated and lookup values of the edited record, indexed by each field's calcIndex_.
  std::vector<Variant> editCalc;
  // Calculated and lookup values.
  Integer calcCount = 0;
  // Calculated values per record id. Announce, Post, Delete and the filter setters clear it.
  std::unordered_map<TRecordId, std::vector<Variant>> calcCache;
  // The record a temporary state (calculating, filtering) reads and writes.
  TRecordId curId = NoRecordId;  // the current record as last announced
  // tempId, tempUseEdit and tempCalc are only read in dsCalcFields, dsInternalCalc and dsFilter.
  // TTempRecord sets and restores them.
  TRecordId tempId = NoRecordId;
  bool tempUseEdit = false;
  std::vector<Variant>* tempCalc = nullptr;
  // Stops RecalcEditRecord from starting again while its own ComputeCalc is still running.
  bool editRecordCalcBusy = false;
  // The upper-cased texts of one data field by position, with the record
  // each was taken from (NoRecordId: not taken yet); a position whose
  // record differs (a new order or filter) is taken again.
  struct TFolded {
    TField* field = nullptr;
    std::vector<TRecordId> ids;
    std::vector<String> texts;
    std::vector<bool> nulls;
  } folded;
};

// Switches to a temporary state (dsCalcFields, dsFilter) for one record and
// back, without notifications.
struct TDataSet::TTempRecord {
  TDataSet* ds;
  TDataSetState savedState;
  TRecordId savedId;
  bool savedUseEdit;
  std::vector<Variant>* savedCalc;
  // The constructor saves the state and temp record it replaces, and the destructor restores them,
  // so temporary states can nest. For example, a filter handler in dsFilter that reads a
  // calculated field runs CalcValues, which enters dsCalcFields and then returns to dsFilter.
  TTempRecord(TDataSet* d, TDataSetState st, TRecordId id, bool useEdit, std::vector<Variant>* calc)
      : ds(d), savedState(d->state_), savedId(d->impl_->tempId), savedUseEdit(d->impl_->tempUseEdit),
        savedCalc(d->impl_->tempCalc) {
    d->state_ = st;
    d->impl_->tempId = id;
    d->impl_->tempUseEdit = useEdit;
    d->impl_->tempCalc = calc;
  }
  ~TTempRecord() {
    ds->state_ = savedState;
    ds->impl_->tempId = savedId;
    ds->impl_->tempUseEdit = savedUseEdit;
    ds->impl_->tempCalc = savedCalc;
  }
};

// ---- Publishing ----------------------------------------------------------------------

static void PublishDataSet(TClassInfo& ci) {
  // Publishes the streamable properties with their defaults, and the events. OnFilterRecord goes
  // through SetOnFilterRecord, so assigning it while filtered rebuilds the view.
  TClassBuilder<TDataSet> b(ci);
  b.Property(u"Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
  b.Property(u"AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields).Default(true);
  b.Property(u"Filter", &TDataSet::Filter, &TDataSet::SetFilter);
  b.Property(u"Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
  b.Property(u"FilterOptions", &TDataSet::FilterOptions, &TDataSet::SetFilterOptions).Default(TFilterOptions{});
  b.Event(u"BeforeOpen", &TDataSet::BeforeOpen);
  b.Event(u"AfterOpen", &TDataSet::AfterOpen);
  b.Event(u"BeforeClose", &TDataSet::BeforeClose);
  b.Event(u"AfterClose", &TDataSet::AfterClose);
  b.Event(u"BeforeInsert", &TDataSet::BeforeInsert);
  b.Event(u"AfterInsert", &TDataSet::AfterInsert);
  b.Event(u"BeforeEdit", &TDataSet::BeforeEdit);
  b.Event(u"AfterEdit", &TDataSet::AfterEdit);
  b.Event(u"BeforePost", &TDataSet::BeforePost);
  b.Event(u"AfterPost", &TDataSet::AfterPost);
  b.Event(u"BeforeCancel", &TDataSet::BeforeCancel);
  b.Event(u"AfterCancel", &TDataSet::AfterCancel);
  b.Event(u"BeforeDelete", &TDataSet::BeforeDelete);
  b.Event(u"AfterDelete", &TDataSet::AfterDelete);
  b.Event(u"BeforeScroll", &TDataSet::BeforeScroll);
  b.Event(u"AfterScroll", &TDataSet::AfterScroll);
  b.Event(u"BeforeRefresh", &TDataSet::BeforeRefresh);
  b.Event(u"AfterRefresh", &TDataSet::AfterRefresh);
  b.Event(u"OnCalcFields", &TDataSet::OnCalcFields);
  b.Event(u"OnDeleteError", &TDataSet::OnDeleteError);
  b.Event(u"OnEditError", &TDataSet::OnEditError);
  b.Event(u"OnFilterRecord", &TDataSet::OnFilterRecord, &TDataSet::SetOnFilterRecord);
  b.Event(u"OnNewRecord", &TDataSet::OnNewRecord);
  b.Event(u"OnPostError", &TDataSet::OnPostError);
  RegisterEventTypeName(TDataSetNotifyEvent::StaticSignature(), u"TDataSetNotifyEvent");
  RegisterEventTypeName(TDataSetErrorEvent::StaticSignature(), u"TDataSetErrorEvent");
  RegisterEventTypeName(TFilterRecordEvent::StaticSignature(), u"TFilterRecordEvent");
}
IMPLEMENT_CLASS_WITH(TDataSet, TComponent, PublishDataSet)

// ---- Life cycle ---------------------------------------------------------------------------

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner), fields_(std::make_unique<TFields>(this)), impl_(std::make_unique<TImpl>()) {
  // Owned raw pointer; the destructor deletes it after the fields are cleared.
  fieldDefs_ = new TFieldDefs(this);
}

TDataSet::~TDataSet() {
  // Freed with plain delete: the descendant closed its cursor already; tell
  // the data sources before this part goes.
  if (state_ != TDataSetState::dsInactive) {
    FreeEditBuffer();
    state_ = TDataSetState::dsInactive;
  }
  // The loop runs over a copy, so a source that removes itself while updating does not disturb the
  // iteration.
  for (TDataSource* src : std::vector<TDataSource*>(dataSources_)) {
    src->dataSet_ = nullptr;
    src->UpdateState();
  }
  dataSources_.clear();
  fields_->Clear();
  delete fieldDefs_;
}

// Closes without BeforeClose or AfterClose, and swallows errors from the state change and
// InternalClose, so destruction always goes on.
void TDataSet::CloseOnDestroy() {
  if (!Active()) return;
  FreeEditBuffer();
  try {
    SetState(TDataSetState::dsInactive);
  } catch (...) {
    state_ = TDataSetState::dsInactive;
  }
  try {
    InternalClose();
  } catch (...) {
  }
}

void TDataSet::BeforeDestruction() {
  CloseOnDestroy();
  TComponent::BeforeDestruction();
  // Data sources were told through their free notifications; drop any left.
  for (TDataSource* src : std::vector<TDataSource*>(dataSources_)) {
    src->dataSet_ = nullptr;
    src->UpdateState();
  }
  dataSources_.clear();
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  // An Active value read from a stream is only applied once loading has finished, when fields and
  // links are in place.
  if (streamedActive_) {
    streamedActive_ = false;
    SetActive(true);
  }
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    // A data source being freed is unlisted, and the buffer count is recomputed without its links.
    if (auto* src = DynCast<TDataSource>(AComponent)) RemoveDataSource(src);
  }
}

void TDataSet::GetChildren(TGetChildProc Proc, TComponent* Root) {
  // Only fields owned by Root are reported as children.
  for (TField* f : *fields_)
    if (f->Owner() == Root) Proc(f);
}

void TDataSet::SetChildOrder(TComponent* Child, Integer Order) {
  // Reordering only applies to fields that belong to this set.
  if (auto* f = DynCast<TField>(Child); f && f->DataSet() == this) f->SetIndex(Order);
}

// ---- Checks ---------------------------------------------------------------------------------

void TDataSet::CheckActive() const {
  if (state_ == TDataSetState::dsInactive) DatabaseError(DBConsts::SDataSetClosed, const_cast<TDataSet*>(this));
}

void TDataSet::CheckInactive() const {
  // dsOpening is allowed so that work done inside InternalOpen may call this check. A set being
  // destroyed is allowed too.
  if (state_ != TDataSetState::dsInactive && state_ != TDataSetState::dsOpening &&
      !ComponentState().Contains(TComponentStateItem::csDestroying))
    DatabaseError(DBConsts::SDataSetOpen, const_cast<TDataSet*>(this));
}

void TDataSet::RaiseUnidirectional() const {
  DatabaseError(DBConsts::SDataSetUnidirectional, const_cast<TDataSet*>(this));
}

void TDataSet::CheckBiDirectional() const {
  if (uniDirectional_) RaiseUnidirectional();
}

// True only when the set is open and CursorCanModify agrees.
bool TDataSet::CanModify() const { return Active() && CursorCanModify(); }

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(DBConsts::SDataSetReadOnly, const_cast<TDataSet*>(this));
}

// The base cursor cannot change data: insert, update and delete all raise the read-only error
// unless a descendant overrides them.
TRecordId TDataSet::CursorInsert(TRecordId, const TRecordValues&) {
  DatabaseError(DBConsts::SDataSetReadOnly, this);
}
void TDataSet::CursorUpdate(TRecordId, const TRecordValues&) { DatabaseError(DBConsts::SDataSetReadOnly, this); }
void TDataSet::CursorDelete(TRecordId) { DatabaseError(DBConsts::SDataSetReadOnly, this); }

// ---- State and notifications -------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value) {
  // Every real state change clears modified_ and sends deUpdateState. Setting the same state again
  // does neither.
  if (state_ == Value) return;
  state_ = Value;
  modified_ = false;
  DataEvent(TDataEvent::deUpdateState, 0);
}

void TDataSet::DataEvent(TDataEvent Event, NativeInt Info) {
  // While controls are disabled, events are dropped. A layout change, or a move to inactive, is
  // remembered so EnableControls can send deLayoutChange in place of the default deDataSetChange.
  if (ControlsDisabled() || state_ == TDataSetState::dsBlockRead) {
    if ((Event == TDataEvent::deUpdateState && state_ == TDataSetState::dsInactive) ||
        Event == TDataEvent::deLayoutChange)
      enableEvent_ = TDataEvent::deLayoutChange;
    return;
  }
  for (TDataSource* src : std::vector<TDataSource*>(dataSources_)) src->DataEvent(Event, Info);
}

void TDataSet::Announce(TDataEvent Event, NativeInt Policy, Integer OldCur) {
  // The current record is recorded by id before notifying. CursorChanged uses this id to find the
  // record again after the cursor reorders.
  impl_->curId = RecordIdAt(curPos_);
  // Calculated and lookup values are computed afresh for the records shown
  // after each move or change (a lookup table may have changed meanwhile).
  ClearCalcCache();
  eventOldCur_ = OldCur;
  DataEvent(Event, Policy);
}

void TDataSet::DisableControls() {
  // Only the outermost call records the state and resets the pending event; nested calls just
  // count.
  if (disableCount_ == 0) {
    disableState_ = state_;
    enableEvent_ = TDataEvent::deDataSetChange;
  }
  ++disableCount_;
}

void TDataSet::EnableControls() {
  // Calls without a matching DisableControls are ignored. Only the last matching call sends the
  // remembered notifications.
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  if (disableState_ != state_) DataEvent(TDataEvent::deUpdateState, 0);
  // The remembered event is only sent when the set was open both at DisableControls and now. A set
  // closed meanwhile has already been reported by the state event.
  if (disableState_ != TDataSetState::dsInactive && state_ != TDataSetState::dsInactive)
    Announce(enableEvent_, wpMinimal, curPos_);
}

// The count of exceptions already in flight is recorded, so the destructor can tell whether it
// runs during stack unwinding.
TControlsOff::TControlsOff(TDataSet* DataSet) : watch_(DataSet), unwinding_(std::uncaught_exceptions()) {
  if (DataSet) DataSet->DisableControls();
}

// The destructor is noexcept(false), so an EnableControls error on normal exit propagates. The
// watched set may have been freed, in which case Watched gives null and nothing is done.
TControlsOff::~TControlsOff() noexcept(false) {
  TDataSet* ds = watch_.Watched();
  if (!ds) return;
  if (std::uncaught_exceptions() == unwinding_) {
    ds->EnableControls();
    return;
  }
  try {
    ds->EnableControls();
  } catch (...) {
    // The error already on its way out is the one the caller needs.
  }
}

bool TDataSet::IsLinkedTo(TDataSource* DataSource) const {
  (void)DataSource;
  // The base set is linked to no data source.
  return false;
}

void TDataSet::AddDataSource(TDataSource* DataSource) {
  // A source is listed at most once, but the buffer count is recomputed on every call.
  if (std::find(dataSources_.begin(), dataSources_.end(), DataSource) == dataSources_.end())
    dataSources_.push_back(DataSource);
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* DataSource) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), DataSource), dataSources_.end());
  UpdateBufferCount();
}

void TDataSet::UpdateBufferCount() {
  // The buffer count is the largest BufferCount of any link of any source, with a minimum of 1.
  Integer n = 1;
  for (TDataSource* src : dataSources_)
    for (TDataLink* l : src->links_) n = std::max(n, l->BufferCount());
  bufferCount_ = n;
}

// ---- Fields ---------------------------------------------------------------------------------------

void TDataSet::AddField(TField* Field) {
  fields_->Add(Field);
  FieldListChanged();
}

void TDataSet::RemoveField(TField* Field) {
  // The folded-text cache holds a field pointer, so it is dropped before that field leaves the
  // list.
  if (impl_ && impl_->folded.field == Field) DropFoldedTexts();
  fields_->Remove(Field);
  FieldListChanged();
}

void TDataSet::FieldListChanged() {
  // A layout change is only announced for an open set that is not being destroyed.
  if (Active() && !ComponentState().Contains(TComponentStateItem::csDestroying))
    DataEvent(TDataEvent::deLayoutChange, wpMinimal);
}

std::vector<TField*> TDataSet::GetFieldList(const String& FieldNames) const {
  std::vector<TField*> r;
  // Fields come back in the order the names are given. Each name is resolved through FieldByName.
  for (const String& n : SplitNameList(FieldNames)) r.push_back(FieldByName(n));
  return r;
}

void TDataSet::GetFieldNames(TStrings* List) const {
  List->BeginUpdate();
  // EndUpdate runs on both the failing and the normal path, so the list never stays locked.
  try {
    List->Clear();
    for (TField* f : *fields_) List->Add(f->FieldName());
  } catch (...) {
    List->EndUpdate();
    throw;
  }
  List->EndUpdate();
}

std::vector<String> TDataSet::FieldNames() const {
  std::vector<String> r;
  for (TField* f : *fields_) r.push_back(f->FieldName());
  return r;
}

void TDataSet::CreateFields() {
  // Default fields are made from the field defs only when no persistent fields exist.
  // defaultFields_ records this, so close and a failed open free only the fields created here.
  if (fields_->Count() == 0) {
    defaultFields_ = true;
    for (Integer i = 0; i < fieldDefs_->Count(); ++i) {
      TFieldDef* d = fieldDefs_->Items(i);
      if (d->FieldClass()) d->CreateField(this);
    }
  } else {
    defaultFields_ = false;
  }
}

void TDataSet::BindFields(bool Binding) {
  // Calc indexes follow field order among non-data fields. For example, fields Name (data), Total
  // (calc) and City (lookup) give Total 0, City 1 and calcCount 2. With Binding false, every index
  // is reset and calcCount becomes 0.
  impl_->calcCount = 0;
  for (TField* f : *fields_) {
    f->calcIndex_ = -1;
    if (!Binding) continue;
    if (f->FieldKind() == TFieldKind::fkData) {
      TFieldDef* d = fieldDefs_->FindDef(f->FieldName());
      // A data field needs a def of the same name; its FieldNo is taken from that def.
      if (!d) DatabaseErrorFmt(DBConsts::SFieldNotFound, {f->FieldName()}, this);
      f->fieldNo_ = d->FieldNo();
      if (f->DataType() == TFieldType::ftUnknown) f->SetDataType(d->DataType());
    } else {
      f->fieldNo_ = 0;
      f->calcIndex_ = impl_->calcCount++;
      // A lookup field must name its lookup set, its key fields, the lookup key fields and the
      // result field before the set can open.
      if (f->FieldKind() == TFieldKind::fkLookup &&
          (!f->LookupDataSet() || f->KeyFields().empty() || f->LookupKeyFields().empty() ||
           f->LookupResultField().empty()))
        DatabaseErrorFmt(DBConsts::SLookupInfoError, {f->DisplayName()}, this);
    }
  }
}

// ---- Opening and closing ------------------------------------------------------------------------------

void TDataSet::SetActive(bool Value) {
  if (ComponentState().Contains(TComponentStateItem::csLoading) ||
      ComponentState().Contains(TComponentStateItem::csReading)) {
    streamedActive_ = Value;
    return;
  }
  if (Value == Active()) return;
  if (Value) DoOpen();
  else DoClose();
}

void TDataSet::Open() { SetActive(true); }
void TDataSet::Close() { SetActive(false); }

void TDataSet::DoOpen() {
  Fire(BeforeOpen);
  // The state is dsOpening while the cursor opens, so CheckInactive allows the work done inside
  // InternalOpen.
  state_ = TDataSetState::dsOpening;
  bool cursorOpened = false;
  try {
    InternalOpen();
    cursorOpened = true;
    fieldDefs_->SetUpdated(true);
    CreateFields();
    BindFields(true);
    impl_->expr.reset();
    impl_->viewActive = false;
    // The filter text is parsed only when Filtered is on. A parse error takes the failure path
    // below and closes the cursor again.
    if (filtered_ && !filterText_.empty())
      impl_->expr = fw::TFilterExpr::Parse(filterText_, this, filterOptions_);
    ClearCalcCache();
    DropFoldedTexts();
    RebuildView();
  } catch (...) {
    state_ = TDataSetState::dsInactive;
    impl_->expr.reset();
    impl_->viewActive = false;
    impl_->view.clear();
    // InternalClose is only called when InternalOpen succeeded. Its own errors are swallowed so
    // the original error is the one that propagates.
    if (cursorOpened) {
      try {
        InternalClose();
      } catch (...) {
      }
    }
    if (defaultFields_) fields_->Clear();
    BindFields(false);
    throw;
  }
  Integer n = ViewCount();
  // An empty set opens at position -1 with both BOF and EOF set.
  curPos_ = activePos_ = n > 0 ? 0 : -1;
  bof_ = true;
  eof_ = n == 0;
  // state_ is set to inactive directly first, so SetState sees a change and sends deUpdateState.
  state_ = TDataSetState::dsInactive;
  SetState(TDataSetState::dsBrowse);
  impl_->curId = RecordIdAt(curPos_);
  Fire(AfterOpen);
  // AfterScroll only fires when there is a record to stand on.
  if (!IsEmpty()) Fire(AfterScroll);
}

void TDataSet::DoClose() {
  Fire(BeforeClose);
  // Any edit or pending insert is discarded without Post or Cancel events.
  FreeEditBuffer();
  SetState(TDataSetState::dsInactive);
  try {
    InternalClose();
  } catch (...) {
    // The set is closed for its users whatever the source said.
  }
  impl_->expr.reset();
  impl_->viewActive = false;
  impl_->view.clear();
  ClearCalcCache();
  DropFoldedTexts();
  // Only default fields are freed; persistent fields stay, unbound.
  if (defaultFields_) {
    fields_->Clear();
    defaultFields_ = false;
  }
  BindFields(false);
  curPos_ = activePos_ = -1;
  bof_ = eof_ = true;
  Fire(AfterClose);
}

namespace {
// Where the current record goes when it is gone: the same position, within
// the Count records there are now; an empty set that gained records starts
// at its first (-1 only while there are none).
Integer FallbackPosition(Integer Old, Integer Count) { return Count > 0 ? std::clamp(Old, 0, Count - 1) : -1; }
}  // namespace

// ---- The filtered sequence ---------------------------------------------------------------------------

// The new view replaces the old one only once every record has been tested.
// A filter that raises (OnFilterRecord is user code) leaves the old view,
// less the records the cursor no longer has and in the cursor's present
// order, so that positions stay valid and the set stays browsable.
void TDataSet::RebuildView() {
  auto& im = *impl_;
  // The view is used only when Filtered is on and there is an expression or a handler. Otherwise
  // the view is emptied and positions map straight onto the cursor.
  const bool active = filtered_ && (im.expr || onFilterRecord_);
  std::vector<TRecordId> view;
  if (active) {
    Integer n = CursorRecordCount();
    view.reserve(static_cast<std::size_t>(n));
    try {
      // Each cursor record is tested in cursor order, so the new view comes out already sorted by
      // cursor position.
      for (Integer i = 0; i < n; ++i) {
        TRecordId id = CursorRecordId(i);
        if (RecordAccepted(id)) view.push_back(id);
      }
    } catch (...) {
      // Ids the cursor no longer has are dropped, and the rest are re-sorted by present cursor
      // position. This restores the order BasePosition's binary search needs.
      std::erase_if(im.view, [this](TRecordId id) { return CursorPosition(id) < 0; });
      std::sort(im.view.begin(), im.view.end(),
                [this](TRecordId a, TRecordId b) { return CursorPosition(a) < CursorPosition(b); });
      throw;
    }
  }
  im.view = std::move(view);
  im.viewActive = active;
}


Integer TDataSet::ViewCount() const {
  // The count includes the pending slot, so while inserting it is one more than RecordCount.
  if (state_ == TDataSetState::dsInactive) return 0;
  Integer n = impl_->viewActive ? static_cast<Integer>(impl_->view.size()) : CursorRecordCount();
  return n + (impl_->pending ? 1 : 0);
}

TRecordId TDataSet::RecordIdAt(Integer Position) const {
  if (Position < 0 || state_ == TDataSetState::dsInactive) return NoRecordId;
  const auto& im = *impl_;
  // Positions after the pending slot shift down by one. For example, with pendingPos 2, position 3
  // reads base record 2, and position 2 itself has no id.
  if (im.pending) {
    if (Position == im.pendingPos) return NoRecordId;
    if (Position > im.pendingPos) --Position;
  }
  if (im.viewActive) {
    if (Position >= static_cast<Integer>(im.view.size())) return NoRecordId;
    return im.view[static_cast<std::size_t>(Position)];
  }
  if (Position >= CursorRecordCount()) return NoRecordId;
  return CursorRecordId(Position);
}

// Position of a record among the base sequence (view or cursor), -1 if absent.
Integer TDataSet::BasePosition(TRecordId Id) const {
  if (Id == NoRecordId) return -1;
  Integer cp = CursorPosition(Id);
  if (cp < 0) return -1;
  const auto& im = *impl_;
  if (!im.viewActive) return cp;
  // The binary search by cursor position relies on the view being sorted that way. An id with the
  // same position that differs from Id means Id is not in the view.
  auto it = std::lower_bound(im.view.begin(), im.view.end(), cp,
                             [this](TRecordId a, Integer pos) { return CursorPosition(a) < pos; });
  if (it == im.view.end() || *it != Id) return -1;
  return static_cast<Integer>(it - im.view.begin());
}

Integer TDataSet::PositionOfRecord(TRecordId Id) const {
  if (state_ == TDataSetState::dsInactive) return -1;
  Integer p = BasePosition(Id);
  if (p < 0) return -1;
  // Base positions at or after the pending slot move up by one to leave room for it.
  if (impl_->pending && p >= impl_->pendingPos) ++p;
  return p;
}

void TDataSet::ViewInsert(TRecordId Id) {
  auto& im = *impl_;
  if (!im.viewActive) return;
  // A record the filter rejects is not added. The cursor position keeps the view's order.
  if (!RecordAccepted(Id)) return;
  Integer cp = CursorPosition(Id);
  auto it = std::lower_bound(im.view.begin(), im.view.end(), cp,
                             [this](TRecordId a, Integer pos) { return CursorPosition(a) < pos; });
  im.view.insert(it, Id);
}

void TDataSet::ViewRemove(TRecordId Id) {
  auto& im = *impl_;
  if (!im.viewActive) return;
  auto it = std::find(im.view.begin(), im.view.end(), Id);
  if (it != im.view.end()) im.view.erase(it);
}

void TDataSet::SetActivePosition(Integer Position) {
  // Positions outside 0 to ViewCount - 1 are ignored and leave activePos_ as it was.
  if (Position >= 0 && Position < ViewCount()) activePos_ = Position;
}

void TDataSet::CursorChanged() {
  // The current record is found again by the id last announced. If it is gone, the old position is
  // kept within the new count.
  if (!Active()) return;
  TRecordId keep = impl_->curId;
  Integer old = curPos_;
  ClearCalcCache();
  DropFoldedTexts();
  // A raising filter still gets the position and the links' windows set
  // from the view left standing; the error follows.
  std::exception_ptr failed;
  try {
    RebuildView();
  } catch (...) {
    failed = std::current_exception();
  }
  if (impl_->pending) {
    // The pending slot goes back before the record it preceded. If that record is gone, or the
    // slot was appended, it goes to the end of the base sequence.
    Integer bp = BasePosition(impl_->pendingBefore);
    Integer base = impl_->viewActive ? static_cast<Integer>(impl_->view.size()) : CursorRecordCount();
    impl_->pendingPos = bp >= 0 ? bp : base;
    curPos_ = impl_->pendingPos;
  } else {
    Integer p = PositionOfRecord(keep);
    Integer n = ViewCount();
    curPos_ = p >= 0 ? p : FallbackPosition(old, n);
    if (n == 0) curPos_ = -1;
    if (n == 0) bof_ = eof_ = true;
    // A new order can move the record off the edge it was found at; a flag
    // left standing would keep it from moving that way.
    if (curPos_ > 0) bof_ = false;
    if (curPos_ >= 0 && curPos_ < n - 1) eof_ = false;
  }
  activePos_ = curPos_;
  // Old is passed along, so data links can keep their window offset relative to the previous
  // position.
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  if (failed) std::rethrow_exception(failed);
}

// ---- Status ------------------------------------------------------------------------------------------

bool TDataSet::IsEmpty() const { return ViewCount() == 0; }

// The pending slot is not counted as a record.
Integer TDataSet::RecordCount() const {
  if (!Active()) return 0;
  return ViewCount() - (impl_->pending ? 1 : 0);
}

Integer TDataSet::RecNo() const {
  // The number is 1-based and skips the pending slot, which itself gives -1. For example, with
  // pendingPos 1 and curPos_ 3, the result is 3.
  if (!Active() || curPos_ < 0) return -1;
  if (impl_->pending && curPos_ == impl_->pendingPos) return -1;
  Integer p = curPos_;
  if (impl_->pending && p > impl_->pendingPos) --p;
  return p + 1;
}

void TDataSet::SetRecNo(Integer Value) {
  CheckBrowseMode();
  Integer n = ViewCount();
  while (Value > n && FetchMore(Value - n)) n = ViewCount();
  // Values out of range, and the current record, are ignored without any scroll events.
  if (Value < 1 || Value > n || Value - 1 == curPos_) return;
  if (uniDirectional_ && Value - 1 < curPos_) RaiseUnidirectional();
  Fire(BeforeScroll);
  Integer old = curPos_;
  curPos_ = activePos_ = Value - 1;
  bof_ = eof_ = false;
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  Fire(AfterScroll);
}

// ---- Moves ----------------------------------------------------------------------------------------------

void TDataSet::First() {
  CheckBrowseMode();
  // A one-way set may only go to the first record when it is not already past it.
  if (uniDirectional_ && curPos_ > 0) RaiseUnidirectional();
  Fire(BeforeScroll);
  Integer old = curPos_;
  Integer n = ViewCount();
  curPos_ = activePos_ = n > 0 ? 0 : -1;
  bof_ = true;
  eof_ = n == 0;
  Announce(TDataEvent::deDataSetChange, wpMinimal, old);
  Fire(AfterScroll);
}

bool TDataSet::FetchMore(Integer Count) {
  // CursorChanged only runs when the cursor reports new records, which keeps the position and the
  // links' windows in step.
  if (!CursorFetchMore(Count)) return false;
  CursorChanged();
  return true;
}

void TDataSet::Last() {
  CheckBrowseMode();
  // Every remaining record is fetched first, so the last position is the true end.
  while (FetchMore(-1)) {
  }
  Fire(BeforeScroll);
  Integer old = curPos_;
  Integer n = ViewCount();
  curPos_ = activePos_ = n - 1;
  eof_ = true;
  bof_ = n == 0;
  Announce(TDataEvent::deDataSetChange, wpMinimal, old);
  Fire(AfterScroll);
}

Integer TDataSet::MoveBy(Integer Distance) {
  CheckBrowseMode();
  // A backward move on a one-way set raises before BeforeScroll fires. A move that cannot happen
  // still fires BeforeScroll and returns 0.
  if (Distance < 0 && uniDirectional_) RaiseUnidirectional();
  Integer result = 0;
  Fire(BeforeScroll);
  if ((Distance > 0 && !eof_) || (Distance < 0 && !bof_)) {
    bof_ = eof_ = false;
    Integer n = ViewCount();
    // Int64 arithmetic avoids overflow, and the fetch request is capped at INT32_MAX. For example,
    // with curPos_ 8, n 10 and Distance 5, the code asks for 4 more records; if none arrive, the
    // target becomes 9, EOF is set and the result is 1.
    while (Distance > 0 && Int64(curPos_) + Distance >= n &&
           FetchMore(static_cast<Integer>(std::min<Int64>(Int64(curPos_) + Distance - n + 1, INT32_MAX))))
      n = ViewCount();
    Int64 target = Int64(curPos_) + Distance;
    if (target >= n) {
      target = n - 1;
      eof_ = true;
    }
    if (target < 0) {
      target = 0;
      bof_ = true;
    }
    Integer old = curPos_;
    result = static_cast<Integer>(target) - curPos_;
    curPos_ = activePos_ = static_cast<Integer>(target);
    Announce(TDataEvent::deDataSetScroll, wpMinimal, old);
    Fire(AfterScroll);
  }
  return result;
}

// ---- Editing ----------------------------------------------------------------------------------------------

void TDataSet::InitEditBuffer() {
  auto& im = *impl_;
  // The buffer is sized by the field defs, with nothing assigned, so every data field reads
  // through to the cursor until it is set.
  std::size_t n = static_cast<std::size_t>(fieldDefs_->Count());
  im.editValues.assign(n, Variant());
  im.editAssigned.assign(n, false);
  im.editCalc.assign(static_cast<std::size_t>(im.calcCount), Null());
}

void TDataSet::FreeEditBuffer() {
  auto& im = *impl_;
  im.editValues.clear();
  im.editAssigned.clear();
  im.editCalc.clear();
  // Freeing the buffer also ends any pending insert.
  im.pending = false;
  im.pendingPos = -1;
  im.pendingBefore = NoRecordId;
}

void TDataSet::RecalcEditRecord() {
  auto& im = *impl_;
  if (im.calcCount == 0 || im.editRecordCalcBusy) return;
  im.editRecordCalcBusy = true;
  try {
    // Values are computed into a fresh vector and replace editCalc only on success, so a raising
    // OnCalcFields leaves the previous values.
    std::vector<Variant> vals(static_cast<std::size_t>(im.calcCount), Null());
    ComputeCalc(RecordIdAt(curPos_), true, vals);
    im.editCalc = std::move(vals);
  } catch (...) {
    im.editRecordCalcBusy = false;
    throw;
  }
  im.editRecordCalcBusy = false;
}

void TDataSet::CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent) {
  // Only EDatabaseError reaches ErrorEvent. daFail re-raises, daAbort calls Abort, and daRetry
  // runs the operation again with no limit on attempts.
  for (;;) {
    try {
      (this->*Operation)();
      return;
    } catch (EDatabaseError& e) {
      TDataAction action = TDataAction::daFail;
      if (ErrorEvent) ErrorEvent(this, &e, action);
      if (action == TDataAction::daFail) throw;
      if (action == TDataAction::daAbort) Abort();
    }
  }
}

// The step Edit runs under CheckOperation; here it has no work to do.
void TDataSet::InternalEditOp() {}

void TDataSet::Edit() {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  CheckActive();
  // Editing an empty set starts an insert instead.
  if (ViewCount() == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeEdit);
  CheckOperation(&TDataSet::InternalEditOp, OnEditError);
  activePos_ = curPos_;
  InitEditBuffer();
  // The current record's calculated values are copied into the buffer, so calc fields read the
  // same values during the edit.
  if (impl_->calcCount > 0) impl_->editCalc = CalcValues(RecordIdAt(curPos_));
  SetState(TDataSetState::dsEdit);
  DataEvent(TDataEvent::deRecordChange, 0);
  Fire(AfterEdit);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeInsert);
  // BeforeScroll fires as well, because an insert moves the current position onto the new slot.
  Fire(BeforeScroll);
}

void TDataSet::StartInsert(bool Append) {
  auto& im = *impl_;
  Integer n = ViewCount();
  // For example, with 5 records and curPos_ 2, Insert puts the slot at 2 before the record that
  // was there, which now reads at 3. Append, or any insert into an empty set, puts the slot at 5.
  if (Append || n == 0) {
    im.pendingPos = n;
    im.pendingBefore = NoRecordId;
  } else {
    Integer p = std::max(curPos_, 0);
    im.pendingPos = p;
    im.pendingBefore = RecordIdAt(p);
  }
  im.pending = true;
  InitEditBuffer();
  curPos_ = activePos_ = im.pendingPos;
  bof_ = eof_ = false;
}

void TDataSet::EndInsertAppend() {
  Integer old = curPos_;
  // State becomes dsInsert before OnNewRecord, so the handler can assign field values.
  SetState(TDataSetState::dsInsert);
  try {
    RecalcEditRecord();
    Fire(OnNewRecord);
  } catch (...) {
    // A failing OnNewRecord undoes the insert. The position returns to the slot's place, kept
    // within the remaining records (-1 when there are none), and the change is announced before
    // the error propagates.
    Integer p = impl_->pendingPos;
    FreeEditBuffer();
    Integer n = ViewCount();
    curPos_ = activePos_ = std::min(p, n - 1);
    if (n == 0) bof_ = eof_ = true;
    SetState(TDataSetState::dsBrowse);
    Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
    throw;
  }
  // modified_ is cleared after OnNewRecord, so defaults it assigned do not by themselves make
  // CheckBrowseMode post the record.
  modified_ = false;
  Announce(TDataEvent::deDataSetChange, wpMinimal, old);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void TDataSet::Insert() {
  BeginInsertAppend();
  StartInsert(false);
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  StartInsert(true);
  EndInsertAppend();
}

void TDataSet::CheckRequiredFields() {
  // Only the first missing required data field is reported; it gets focus before the error is
  // raised.
  for (TField* f : *fields_)
    if (f->Required() && !f->ReadOnly() && f->FieldKind() == TFieldKind::fkData && f->IsNull()) {
      f->FocusControl();
      DatabaseErrorFmt(DBConsts::SFieldRequired, {f->DisplayName()}, this);
    }
}

void TDataSet::InternalPostOp() {
  CheckRequiredFields();
  // (Before the cursor changes: a filter raising afterwards still leaves
  // no folded text of the old values.)
  DropFoldedTexts();
  auto& im = *impl_;
  TRecordValues rv;
  std::size_t n = static_cast<std::size_t>(fieldDefs_->Count());
  rv.Values.resize(n);
  // Flags are padded to the def count, so fields never assigned in the buffer count as unassigned.
  rv.Assigned = im.editAssigned;
  rv.Assigned.resize(n, false);
  if (state_ == TDataSetState::dsInsert) {
    // An inserted record gets Null for every field that was not assigned.
    for (std::size_t i = 0; i < n; ++i) rv.Values[i] = rv.Assigned[i] ? im.editValues[i] : Null();
    TRecordId before = im.pendingBefore;
    TRecordId id = CursorInsert(before, rv);
    // Re-place the record: it is no longer pending.
    Integer pos = im.pendingPos;
    im.pending = false;
    ViewInsert(id);
    Integer p = PositionOfRecord(id);
    Integer count = ViewCount();
    // If the filter rejects the new record, it has no position. The current position then stays
    // near the slot, within the new count.
    curPos_ = p >= 0 ? p : std::min(pos, count - 1);
  } else {
    TRecordId id = RecordIdAt(curPos_);
    for (std::size_t i = 0; i < n; ++i)
      rv.Values[i] = rv.Assigned[i] ? im.editValues[i] : CursorGetValue(id, static_cast<Integer>(i) + 1);
    Integer pos = curPos_;
    CursorUpdate(id, rv);
    if (im.viewActive) {
      // The record is removed and added again, so it is filtered and ordered by its new values.
      ViewRemove(id);
      ViewInsert(id);
    }
    Integer p = PositionOfRecord(id);
    Integer count = ViewCount();
    curPos_ = p >= 0 ? p : std::min(pos, count - 1);
  }
}

void TDataSet::Post() {
  // UpdateRecord raises when the set is not editing, so the state test below only matters if that
  // event changed the state.
  UpdateRecord();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  DataEvent(TDataEvent::deCheckBrowseMode, 0);
  Fire(BeforePost);
  Integer old = curPos_;
  // On failure, the edit buffer and state stay as they were, so the user can correct the record
  // and post again.
  CheckOperation(&TDataSet::InternalPostOp, OnPostError);
  FreeEditBuffer();
  ClearCalcCache();
  activePos_ = curPos_;
  // For example, posting into an empty set gives 1 record at position 0. BOF and EOF are both
  // cleared, then reset only when nothing is left.
  bof_ = eof_ = false;
  if (ViewCount() == 0) bof_ = eof_ = true;
  SetState(TDataSetState::dsBrowse);
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  DataEvent(TDataEvent::deCheckBrowseMode, 0);
  Fire(BeforeCancel);
  Integer old = curPos_;
  bool inserting = state_ == TDataSetState::dsInsert;
  Integer p = impl_->pendingPos;
  FreeEditBuffer();
  Integer n = ViewCount();
  // A cancelled insert returns to the slot's position, within the remaining records. A cancelled
  // edit keeps the current position.
  if (inserting) curPos_ = std::min(p, n - 1);
  activePos_ = curPos_;
  bof_ = eof_ = n == 0;
  SetState(TDataSetState::dsBrowse);
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  Fire(AfterCancel);
}

void TDataSet::InternalDeleteOp() {
  DropFoldedTexts();
  // The record is removed from the view after the cursor deletes it. A failing CursorDelete leaves
  // the view untouched.
  TRecordId id = RecordIdAt(curPos_);
  CursorDelete(id);
  ViewRemove(id);
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting during an insert only cancels the pending record.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (ViewCount() == 0) DatabaseError(DBConsts::SDataSetEmpty, this);
  if (state_ == TDataSetState::dsBrowse) CheckCanModify();
  DataEvent(TDataEvent::deCheckBrowseMode, 0);
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  Integer old = curPos_;
  CheckOperation(&TDataSet::InternalDeleteOp, OnDeleteError);
  FreeEditBuffer();
  ClearCalcCache();
  Integer n = ViewCount();
  // For example, deleting the last of 4 records at position 3 moves the position to 2. Deleting
  // the only record gives -1.
  curPos_ = activePos_ = std::min(curPos_, n - 1);
  bof_ = eof_ = n == 0;
  if (state_ != TDataSetState::dsBrowse) SetState(TDataSetState::dsBrowse);
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  Fire(BeforeRefresh);
  TRecordId keep = RecordIdAt(curPos_);
  Integer old = curPos_;
  CursorRefresh();
  ClearCalcCache();
  DropFoldedTexts();
  std::exception_ptr failed;  // a raising filter: see CursorChanged
  try {
    // If the filter raises, the position is still settled from the view left standing, and
    // AfterRefresh is skipped.
    RebuildView();
  } catch (...) {
    failed = std::current_exception();
  }
  Integer p = PositionOfRecord(keep);
  Integer n = ViewCount();
  curPos_ = activePos_ = p >= 0 ? p : FallbackPosition(old, n);
  if (n == 0) bof_ = eof_ = true;
  else bof_ = eof_ = false;
  Announce(TDataEvent::deDataSetChange, wpKeepOffset, old);
  if (failed) std::rethrow_exception(failed);
  Fire(AfterRefresh);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(TDataEvent::deCheckBrowseMode, 0);
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
    // UpdateRecord runs first so controls can push their pending text. modified_ then decides
    // between Post and Cancel.
    UpdateRecord();
    if (modified_) Post();
    else Cancel();
  }
}

void TDataSet::UpdateRecord() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert &&
      state_ != TDataSetState::dsSetKey)
    DatabaseError(DBConsts::SNotEditing, this);
  // Links answer deUpdateRecord by writing their pending control values into the fields.
  DataEvent(TDataEvent::deUpdateRecord, 0);
}

void TDataSet::UpdateCursorPos() { activePos_ = curPos_; }

void TDataSet::Resync(TResyncMode Mode) {
  CheckActive();
  // rmExact checks that the current position still names a record. The pending slot is exempt.
  if (Mode.Contains(TResyncModeItem::rmExact) && curPos_ >= 0 &&
      !(impl_->pending && curPos_ == impl_->pendingPos)) {
    if (RecordIdAt(curPos_) == NoRecordId) DatabaseError(DBConsts::SRecordNotFound, this);
  }
  ClearCalcCache();
  DropFoldedTexts();
  Integer n = ViewCount();
  // Only a position past the end is pulled back. A record that moved is not followed.
  if (curPos_ >= n) curPos_ = n - 1;
  activePos_ = curPos_;
  Announce(TDataEvent::deDataSetChange, Mode.Contains(TResyncModeItem::rmCenter) ? wpCenter : wpKeepOffset,
           curPos_);
}

void TDataSet::ClearFields() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    DatabaseError(DBConsts::SNotEditing, this);
  for (TField* f : *fields_)
    if (f->FieldKind() == TFieldKind::fkData && !f->ReadOnly()) f->Clear();
}

void TDataSet::SetFields(const std::vector<Variant>& Values) {
  // Values map to fields by index, and any extra values are ignored. An Empty value leaves its
  // field alone; a Null value clears it.
  Integer n = std::min<Integer>(static_cast<Integer>(Values.size()), FieldCount());
  for (Integer i = 0; i < n; ++i) {
    const Variant& v = Values[static_cast<std::size_t>(i)];
    if (v.IsEmpty()) continue;
    TField* f = fields_->Fields(i);
    if (v.IsNull()) f->Clear();
    else f->SetAsVariant(v);
  }
}

void TDataSet::InsertRecord(const std::vector<Variant>& Values) {
  Insert();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    // Cancel is only called if the set is still inserting. A Post that failed inside its own state
    // handling is not cancelled twice.
    if (state_ == TDataSetState::dsInsert) Cancel();
    throw;
  }
}

void TDataSet::AppendRecord(const std::vector<Variant>& Values) {
  Append();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    if (state_ == TDataSetState::dsInsert) Cancel();
    throw;
  }
}

Variant TDataSet::FieldValues(const String& FieldNames) const {
  auto list = GetFieldList(FieldNames);
  // One field gives its plain value; several give a variant array in the order named.
  if (list.size() == 1) return list[0]->AsVariant();
  std::vector<Variant> vals;
  for (TField* f : list) vals.push_back(f->AsVariant());
  return VarArrayOf(vals);
}

void TDataSet::SetFieldValues(const String& FieldNames, const Variant& Value) {
  auto list = GetFieldList(FieldNames);
  // Several fields, or an array value, are assigned element by element. Surplus names or elements
  // are ignored.
  if (list.size() == 1 && !Value.IsArray()) {
    list[0]->SetAsVariant(Value);
    return;
  }
  std::vector<Variant> vals = VarArrayToVector(Value);
  for (std::size_t i = 0; i < list.size() && i < vals.size(); ++i) list[i]->SetAsVariant(vals[i]);
}

// ---- Field values -------------------------------------------------------------------------------------------

void TDataSet::ClearCalcCache() { impl_->calcCache.clear(); }

void TDataSet::ComputeCalc(TRecordId Id, bool UseEdit, std::vector<Variant>& Values) {
  // Lookup values are filled first, so OnCalcFields can read them. The calc state makes
  // SetFieldValue write into Values.
  TTempRecord temp(this, TDataSetState::dsCalcFields, Id, UseEdit, &Values);
  for (TField* f : *fields_)
    if (f->FieldKind() == TFieldKind::fkLookup && f->calcIndex_ >= 0)
      Values[static_cast<std::size_t>(f->calcIndex_)] = LookupValue(f, Id);
  CalculateFields(Id);
}

void TDataSet::CalculateFields(TRecordId Id) {
  (void)Id;
  if (OnCalcFields) OnCalcFields(this);
}

const std::vector<Variant>& TDataSet::CalcValues(TRecordId Id) {
  auto& im = *impl_;
  auto it = im.calcCache.find(Id);
  // The returned reference points into the cache. It stays valid until the cache is cleared, which
  // the limit check here or any announced change can do.
  if (it != im.calcCache.end()) return it->second;
  if (im.calcCache.size() >= kCalcCacheLimit) im.calcCache.clear();
  std::vector<Variant> vals(static_cast<std::size_t>(im.calcCount), Null());
  ComputeCalc(Id, false, vals);
  return im.calcCache.emplace(Id, std::move(vals)).first->second;
}

Variant TDataSet::LookupValue(TField* Field, TRecordId Id) {
  TDataSet* lds = Field->LookupDataSet();
  // Without an open lookup set, the value is Null.
  if (!lds || !lds->Active()) return Null();
  auto keys = GetFieldList(Field->KeyFields());
  Variant keyValues;
  if (keys.size() == 1) {
    keyValues = RecordValue(Id, keys[0]);
  } else {
    std::vector<Variant> vals;
    for (TField* k : keys) vals.push_back(RecordValue(Id, k));
    keyValues = VarArrayOf(vals);
  }
  // A single empty key gives Null without searching. Multi-field keys are always passed on as an
  // array.
  if (keys.size() == 1 && IsNullish(keyValues)) return Null();
  return lds->Lookup(Field->LookupKeyFields(), keyValues, Field->LookupResultField());
}

Variant TDataSet::RecordValue(TRecordId Id, TField* Field) {
  if (Field->FieldKind() == TFieldKind::fkData) {
    auto& im = *impl_;
    // While calculating the edited record, data fields come through GetFieldValue, so the unposted
    // values are seen.
    if ((state_ == TDataSetState::dsCalcFields || state_ == TDataSetState::dsInternalCalc) && im.tempUseEdit &&
        Id == im.tempId)
      return GetFieldValue(Field);
    // The pending slot, and fields without a field number, read as Null.
    if (Id == NoRecordId || Field->FieldNo() <= 0) return Null();
    return CursorGetValue(Id, Field->FieldNo());
  }
  if (Field->calcIndex_ < 0 || Id == NoRecordId) return Null();
  // Calculated fields of other records are computed, or taken from the cache, for that record.
  return CalcValues(Id)[static_cast<std::size_t>(Field->calcIndex_)];
}

Variant TDataSet::GetFieldValue(const TField* Field) {
  auto& im = *impl_;
  TRecordId id;
  bool useEdit;
  std::vector<Variant>* calc = nullptr;
  // dsCalcFields, dsInternalCalc and dsFilter read the temporary record. Every other open state
  // reads the record at activePos_.
  switch (state_) {
    case TDataSetState::dsInactive:
    case TDataSetState::dsOpening:
      return Null();
    case TDataSetState::dsCalcFields:
    case TDataSetState::dsInternalCalc:
    case TDataSetState::dsFilter:
      id = im.tempId;
      useEdit = im.tempUseEdit;
      calc = im.tempCalc;
      break;
    default: {
      if (activePos_ < 0) return Null();
      // The edit buffer only applies when links read the current row. Other rows shown by a link
      // (activePos_ set elsewhere) read the cursor.
      useEdit = (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) && activePos_ == curPos_;
      id = RecordIdAt(activePos_);
      if (useEdit) calc = &im.editCalc;
      break;
    }
  }
  if (Field->FieldKind() == TFieldKind::fkData) {
    Integer no = Field->FieldNo();
    if (no <= 0) return Null();
    std::size_t i = static_cast<std::size_t>(no - 1);
    if (useEdit && i < im.editAssigned.size() && im.editAssigned[i]) return im.editValues[i];
    if (id == NoRecordId) return Null();
    return CursorGetValue(id, no);
  }
  if (Field->calcIndex_ < 0) return Null();
  std::size_t slot = static_cast<std::size_t>(Field->calcIndex_);
  // The edited or temporary record takes its calculated values from its own vector. A slot beyond
  // that vector reads Null.
  if (calc) return slot < calc->size() ? (*calc)[slot] : Null();
  if (id == NoRecordId) return Null();
  return CalcValues(id)[slot];
}

void TDataSet::SetFieldValue(TField* Field, const Variant& Value) {
  auto& im = *impl_;
  bool calcState = state_ == TDataSetState::dsCalcFields || state_ == TDataSetState::dsInternalCalc;
  bool dataField = Field->FieldKind() == TFieldKind::fkData;
  // During calculation, only calculated and lookup fields may be set, and the values go into the
  // vector being computed.
  if (calcState) {
    if (dataField || Field->calcIndex_ < 0 || !im.tempCalc)
      DatabaseError(DBConsts::SNotEditing, this);
    (*im.tempCalc)[static_cast<std::size_t>(Field->calcIndex_)] = Value;
    return;
  }
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    DatabaseError(DBConsts::SNotEditing, this);
  if (Field->ReadOnly()) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()}, this);
  // Writes always target the current record, whatever row a link was last reading.
  activePos_ = curPos_;
  // OnValidate sees the new value through the field.
  if (Field->OnValidate) {
    // validating_ points at the new value only while OnValidate runs, and is cleared on both
    // paths. If OnValidate raises, nothing is stored.
    Field->validating_ = &Value;
    try {
      Field->OnValidate(Field);
    } catch (...) {
      Field->validating_ = nullptr;
      throw;
    }
    Field->validating_ = nullptr;
  }
  if (dataField) {
    Integer no = Field->FieldNo();
    if (no <= 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {Field->FieldName()}, this);
    std::size_t i = static_cast<std::size_t>(no - 1);
    if (i >= im.editValues.size()) {
      // The buffer grows when a field number lies beyond the defs it was sized for.
      im.editValues.resize(i + 1);
      im.editAssigned.resize(i + 1, false);
    }
    im.editValues[i] = Value;
    im.editAssigned[i] = true;
    modified_ = true;
    // Data changes recompute calculated values at once when AutoCalcFields is on.
    if (autoCalcFields_) RecalcEditRecord();
  } else if (Field->calcIndex_ >= 0) {
    std::size_t slot = static_cast<std::size_t>(Field->calcIndex_);
    if (slot >= im.editCalc.size()) im.editCalc.resize(slot + 1, Null());
    im.editCalc[slot] = Value;
    // Only internal calculated fields mark the record modified. Plain calculated and lookup values
    // are not stored by Post.
    if (Field->FieldKind() == TFieldKind::fkInternalCalc) modified_ = true;
  }
  if (Field->OnChange) Field->OnChange(Field);
  // The changed field is passed as the event info, so links can update only the controls bound to
  // it.
  DataEvent(TDataEvent::deFieldChange, reinterpret_cast<NativeInt>(Field));
}

// ---- Filters ---------------------------------------------------------------------------------------------------

bool TDataSet::RecordAccepted(TRecordId Id) {
  // When Filtered is off, every record is accepted; otherwise both the expression and the handler
  // must accept.
  if (!filtered_) return true;
  auto& im = *impl_;
  if (im.expr) {
    bool ok = im.expr->Evaluate([this, Id](TField* f) { return RecordValue(Id, f); });
    if (!ok) return false;
  }
  if (onFilterRecord_) {
    // The handler sees the record in dsFilter, with no edit overlay and no calc vector of its own.
    TTempRecord temp(this, TDataSetState::dsFilter, Id, false, nullptr);
    bool accept = true;
    onFilterRecord_(this, accept);
    return accept;
  }
  return true;
}

void TDataSet::ApplyFilterText(const String& Text, TFilterOptions Options) {
  // Parse first: a bad text raises and leaves everything as it was.
  std::unique_ptr<fw::TFilterExpr> expr;
  // The expression is only parsed when it will be used. The text and options are stored in any
  // case and parsed when the filter next applies.
  if (Active() && filtered_ && !Text.empty()) expr = fw::TFilterExpr::Parse(Text, this, Options);
  if (Active()) CheckBrowseMode();
  String oldText = std::exchange(filterText_, Text);
  TFilterOptions oldOptions = std::exchange(filterOptions_, Options);
  if (!Active()) return;
  // The swap keeps the old expression in the local variable, so it can be put back if the rebuild
  // raises.
  std::swap(impl_->expr, expr);
  if (filtered_) {
    ClearCalcCache();
    try {
      RebuildView();
    } catch (...) {
      // The view is as it was: so are the filter's settings.
      filterText_ = std::move(oldText);
      filterOptions_ = oldOptions;
      impl_->expr = std::move(expr);
      throw;
    }
    // A new filter moves to the first accepted record.
    First();
  }
}

void TDataSet::SetFilter(const String& Value) {
  // Setting the same text does nothing, so no rebuild and no move happen.
  if (Value == filterText_) return;
  ApplyFilterText(Value, filterOptions_);
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  if (Value == filterOptions_) return;
  ApplyFilterText(filterText_, Value);
}

void TDataSet::SetFiltered(bool Value) {
  if (Value == filtered_) return;
  if (!Active()) {
    filtered_ = Value;
    return;
  }
  CheckBrowseMode();
  std::unique_ptr<fw::TFilterExpr> expr;
  // Parsing happens before any change, so a bad text raises with Filtered and the view untouched.
  if (Value && !filterText_.empty()) expr = fw::TFilterExpr::Parse(filterText_, this, filterOptions_);
  filtered_ = Value;
  std::swap(impl_->expr, expr);
  ClearCalcCache();
  try {
    RebuildView();
  } catch (...) {
    // The view is as it was: so is Filtered.
    filtered_ = !Value;
    impl_->expr = std::move(expr);
    throw;
  }
  First();
}

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& Value) {
  // A pending edit is settled before the handler changes, since the new handler could reject the
  // edited record.
  if (Active() && filtered_) CheckBrowseMode();
  TFilterRecordEvent previous = std::exchange(onFilterRecord_, Value);
  if (Active() && filtered_) {
    ClearCalcCache();
    try {
      RebuildView();
    } catch (...) {
      // The old handler is restored, so it matches the view still in place.
      onFilterRecord_ = std::move(previous);  // the view is as it was
      throw;
    }
    First();
  }
}

// ---- Bookmarks ---------------------------------------------------------------------------------------------------

TBookmark TDataSet::RecordIdToBookmark(TRecordId Id) const {
  // For example, serial 7 and id 42 give 16 bytes: the serial in bytes 0 to 7 and the id in bytes
  // 8 to 15, both in host byte order.
  TBookmark b(kBookmarkSize);
  Int64 serial = impl_->serial;
  std::memcpy(b.Data(), &serial, 8);
  std::memcpy(b.Data() + 8, &Id, 8);
  return b;
}

TRecordId TDataSet::BookmarkToRecordId(const TBookmark& Bookmark) const {
  if (Bookmark.Length() != kBookmarkSize) DatabaseError(DBConsts::SInvalidBookmark, const_cast<TDataSet*>(this));
  Int64 serial;
  TRecordId id;
  std::memcpy(&serial, Bookmark.Data(), 8);
  std::memcpy(&id, Bookmark.Data() + 8, 8);
  // A bookmark from another instance, or one holding a negative id, raises the invalid-bookmark
  // error.
  if (serial != impl_->serial || id < 0) DatabaseError(DBConsts::SInvalidBookmark, const_cast<TDataSet*>(this));
  return id;
}

TBookmark TDataSet::GetBookmark() {
  // One-way sets, and positions without a record such as the pending slot, give an empty bookmark.
  if (!Active() || uniDirectional_) return TBookmark();
  TRecordId id = RecordIdAt(activePos_);
  if (id == NoRecordId) return TBookmark();
  return RecordIdToBookmark(id);
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  CheckBrowseMode();
  CheckBiDirectional();
  TRecordId id = BookmarkToRecordId(Bookmark);
  Integer p = PositionOfRecord(id);
  // A record the cursor deleted, or that the filter now hides, raises a not-found error before any
  // scroll event.
  if (p < 0) DatabaseError(DBConsts::SRecordNotFound, this);
  Fire(BeforeScroll);
  Integer old = curPos_;
  curPos_ = activePos_ = p;
  bof_ = eof_ = false;
  Announce(TDataEvent::deDataSetChange, wpCenter, old);
  Fire(AfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) {
  // Any bad bookmark gives false rather than raising.
  if (!Active() || Bookmark.Length() != kBookmarkSize) return false;
  Int64 serial;
  TRecordId id;
  std::memcpy(&serial, Bookmark.Data(), 8);
  std::memcpy(&id, Bookmark.Data() + 8, 8);
  if (serial != impl_->serial) return false;
  return PositionOfRecord(id) >= 0;
}

Integer TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) {
  // Empty bookmarks sort before all others. Non-empty ones compare by record id, not by position
  // in the view.
  if (A.Empty() && B.Empty()) return 0;
  if (A.Empty()) return -1;
  if (B.Empty()) return 1;
  TRecordId a = BookmarkToRecordId(A), b = BookmarkToRecordId(B);
  return a < b ? -1 : a > b ? 1 : 0;
}

// ---- Search -------------------------------------------------------------------------------------------------------

Integer TDataSet::FindRecord(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                             Integer From) {
  std::vector<Variant> keys;
  // One field accepts a one-dimensional array and uses its first element. Several fields need an
  // array with at least as many elements; otherwise nothing matches and the result is -1.
  if (Fields.size() == 1) {
    if (KeyValues.IsArray() && VarArrayDimCount(KeyValues) == 1) {
      auto v = VarArrayToVector(KeyValues);
      keys.push_back(v.empty() ? Null() : v[0]);
    } else {
      keys.push_back(KeyValues);
    }
  } else {
    if (!KeyValues.IsArray()) return -1;
    keys = VarArrayToVector(KeyValues);
    if (keys.size() < Fields.size()) return -1;
  }
  bool ci = Options.Contains(TLocateOption::loCaseInsensitive);
  bool partial = Options.Contains(TLocateOption::loPartialKey);
  // Prepare each key: text keys of text fields are folded; others converted
  // to the field's kind (a key that does not convert matches nothing).
  struct TKey {
    TField* f;
    bool null;
    bool text;
    String s;
    Variant v;
  };
  std::vector<TKey> prepared;
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    TKey k{Fields[i], IsNullish(keys[i]), IsTextField(Fields[i]), {}, {}};
    if (!k.null) {
      if (k.text) {
        k.s = keys[i].AsString();
        if (ci) k.s = AnsiUpperCase(k.s);
      } else {
        try {
          k.v = Fields[i]->Normalize(keys[i]);
        } catch (const Exception&) {
          return -1;
        }
      }
    }
    prepared.push_back(std::move(k));
  }
  // A single case-insensitive text key on a data field in browse state uses the folded-text cache,
  // so repeated searches upper-case each record's text only once.
  if (ci && prepared.size() == 1 && prepared[0].text && !prepared[0].null &&
      prepared[0].f->FieldKind() == TFieldKind::fkData && state_ == TDataSetState::dsBrowse)
    return FindFolded(prepared[0].f, prepared[0].s, partial, From);
  Integer n = ViewCount();
  for (Integer pos = From; pos < n; ++pos) {
    TRecordId id = RecordIdAt(pos);
    // The pending slot is skipped.
    if (id == NoRecordId) continue;
    bool match = true;
    for (const TKey& k : prepared) {
      Variant fv = RecordValue(id, k.f);
      if (k.null) {
        match = IsNullish(fv);
      } else if (IsNullish(fv)) {
        match = false;
      } else if (k.text) {
        String s = fv.AsString();
        if (ci) s = AnsiUpperCase(s);
        // A partial key matches as a prefix. For example, "SM" matches "SMITH", but "SMITH" does
        // not match "SM".
        match = partial ? s.compare(0, k.s.size(), k.s) == 0 : s == k.s;
      } else {
        match = VarSameValue(fv, k.v);
      }
      if (!match) break;
    }
    if (match) return pos;
  }
  return -1;
}

Integer TDataSet::FindFolded(TField* Field, const String& Key, bool Partial, Integer From) {
  auto& f = impl_->folded;
  // The cache serves one field at a time; switching fields drops it.
  if (f.field != Field) {
    DropFoldedTexts();
    f.field = Field;
  }
  const Integer n = ViewCount();
  const auto size = static_cast<std::size_t>(std::max(n, 0));
  // The cache only grows, and a position past its end starts with NoRecordId, which marks it as
  // not taken yet.
  if (f.ids.size() < size) {
    f.ids.resize(size, NoRecordId);
    f.texts.resize(size);
    f.nulls.resize(size);
  }
  for (Integer pos = From; pos < n; ++pos) {
    const TRecordId id = RecordIdAt(pos);
    if (id == NoRecordId) continue;
    const auto i = static_cast<std::size_t>(pos);
    // Stale entries are found by comparing the stored id with the record now at that position.
    if (f.ids[i] != id) {
      const Variant v = RecordValue(id, Field);
      f.nulls[i] = IsNullish(v);
      f.texts[i] = f.nulls[i] ? String() : AnsiUpperCase(v.AsString());
      f.ids[i] = id;
    }
    if (f.nulls[i]) continue;
    const String& s = f.texts[i];
    if (Partial ? s.compare(0, Key.size(), Key) == 0 : s == Key) return pos;
  }
  return -1;
}

void TDataSet::DropFoldedTexts() { impl_->folded = {}; }

bool TDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  // Every remaining record is fetched before searching, so the first match over the whole set is
  // found.
  CheckBrowseMode();
  while (FetchMore(-1)) {
  }
  CheckBiDirectional();
  auto fields = GetFieldList(KeyFields);
  // BeforeScroll fires even when no record matches and the position stays.
  Fire(BeforeScroll);
  Integer p = FindRecord(fields, KeyValues, Options, 0);
  if (p < 0) return false;
  Integer old = curPos_;
  curPos_ = activePos_ = p;
  bof_ = eof_ = false;
  Announce(TDataEvent::deDataSetChange, wpCenter, old);
  Fire(AfterScroll);
  return true;
}

Variant TDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
  CheckActive();
  while (FetchMore(-1)) {
  }
  auto fields = GetFieldList(KeyFields);
  auto results = GetFieldList(ResultFields);
  // Lookup searches with no options, so matching is exact and case-sensitive. The current position
  // does not move.
  Integer p = FindRecord(fields, KeyValues, {}, 0);
  if (p < 0) return Null();
  TRecordId id = RecordIdAt(p);
  // One result field gives its value; several give an array in the order named.
  if (results.size() == 1) return RecordValue(id, results[0]);
  std::vector<Variant> vals;
  for (TField* f : results) vals.push_back(RecordValue(id, f));
  return VarArrayOf(vals);
}

// ---- Blobs -----------------------------------------------------------------------------------------------------------

TStream* TDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  auto* blob = DynCast<TBlobField>(Field);
  if (!blob) DatabaseErrorFmt(DBConsts::SNotABlobField, {Field ? Field->DisplayName() : String()}, this);
  // Writing needs an editable field and a set in edit or insert state. Read streams are allowed in
  // any state.
  if (Mode != TBlobStreamMode::bmRead) {
    if (Field->ReadOnly()) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()}, this);
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
      DatabaseError(DBConsts::SNotEditing, this);
  }
  // The caller owns the returned stream. Data written to it reaches the field only when the stream
  // is freed.
  return Create<TBlobStream>(blob, Mode);
}
