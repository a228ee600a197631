// TDataSource, TDataLink and TFieldDataLink.
#include "platform/db/DataLinks.h"

#include <algorithm>

#include "platform/core/BasicAction.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBConsts.h"

// The defaults given here match the initial values of autoEdit_ and enabled_ in the header. The
// event type name is registered under TDataChangeEvent's signature.
static void PublishDataSource(TClassInfo& ci) {
  TClassBuilder<TDataSource> b(ci);
  b.Property(u"AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
  b.Property(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  b.Property(u"Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
  b.Event(u"OnDataChange", &TDataSource::OnDataChange);
  b.Event(u"OnStateChange", &TDataSource::OnStateChange);
  b.Event(u"OnUpdateData", &TDataSource::OnUpdateData);
  RegisterEventTypeName(TDataChangeEvent::StaticSignature(), u"TDataChangeEvent");
}
IMPLEMENT_CLASS_WITH(TDataSource, TComponent, PublishDataSource)
IMPLEMENT_CLASS(TDataLink, TPersistent)
IMPLEMENT_CLASS(TFieldDataLink, TDataLink)

// ---- TDataSource ---------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Each SetDataSource(nullptr) calls back into RemoveDataLink, which erases that link, so the loop
// ends once every link has detached.
TDataSource::~TDataSource() {
  while (!links_.empty()) links_.back()->SetDataSource(nullptr);
  if (dataSet_) dataSet_->RemoveDataSource(this);
}

void TDataSource::BeforeDestruction() {
  TComponent::BeforeDestruction();
  while (!links_.empty()) {
    TDataLink* l = links_.back();
    // A link whose data source is fixed throws from SetDataSource. The catch removes it directly,
    // so links_ still shrinks and the loop ends.
    try {
      l->SetDataSource(nullptr);
    } catch (...) {
      RemoveDataLink(l);
    }
  }
  if (dataSet_) {
    dataSet_->RemoveDataSource(this);
    dataSet_ = nullptr;
  }
}

// Remove and UpdateState come before attaching the new set, so links always see dsInactive in
// between. Switching from one browsing set to another would otherwise leave state_ at dsBrowse,
// SetState would return early, and no link would hear deUpdateState or look up its fields again.
void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == dataSet_) return;
  if (dataSet_) {
    dataSet_->RemoveDataSource(this);
    dataSet_ = nullptr;
    UpdateState();
  }
  if (Value) {
    dataSet_ = Value;
    Value->AddDataSource(this);
    // Notification then clears dataSet_ when the set is freed.
    Value->FreeNotification(this);
    UpdateState();
  }
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  UpdateState();
}

void TDataSource::UpdateState() {
  SetState(enabled_ && dataSet_ ? dataSet_->State() : TDataSetState::dsInactive);
}

// Links are told before this source's own handlers run. Handlers are silent while destroying, but
// links still hear the change. Leaving dsInactive also fires OnDataChange(nullptr), so handlers
// load data on activation.
void TDataSource::SetState(TDataSetState Value) {
  if (state_ == Value) return;
  TDataSetState prior = state_;
  state_ = Value;
  NotifyLinks(TDataEvent::deUpdateState, 0);
  if (!ComponentState().Contains(TComponentStateItem::csDestroying)) {
    if (OnStateChange) OnStateChange(this);
    if (prior == TDataSetState::dsInactive && OnDataChange) OnDataChange(this, nullptr);
  }
}

void TDataSource::Edit() {
  if (autoEdit_ && state_ == TDataSetState::dsBrowse && dataSet_) dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* DataSet) const {
  (void)DataSet;
  return false;
}

void TDataSource::NotifyLinks(TDataEvent Event, NativeInt Info) {
  // A link may detach itself while being told; walk a copy.
  std::vector<TDataLink*> copy(links_);
  // The find skips a link that an earlier link's handler already detached during this walk.
  for (TDataLink* l : copy)
    if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->DataEvent(Event, Info);
}

// deUpdateState is handled even when disabled, because UpdateState itself reports dsInactive then.
// Every other event is dropped while disabled. For deFieldChange, Info carries the TField pointer.
void TDataSource::DataEvent(TDataEvent Event, NativeInt Info) {
  if (Event == TDataEvent::deUpdateState) {
    UpdateState();
    return;
  }
  if (!enabled_) return;
  NotifyLinks(Event, Info);
  switch (Event) {
    case TDataEvent::deFieldChange:
      if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
      break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case TDataEvent::deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default: break;
  }
}

// There is no duplicate check. Adding or removing a link makes the data set recompute its buffer
// count.
void TDataSource::AddDataLink(TDataLink* Link) {
  links_.push_back(Link);
  if (dataSet_) dataSet_->UpdateBufferCount();
}

void TDataSource::RemoveDataLink(TDataLink* Link) {
  links_.erase(std::remove(links_.begin(), links_.end(), Link), links_.end());
  if (dataSet_) dataSet_->UpdateBufferCount();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == dataSet_) SetDataSet(nullptr);
}

// ---- TDataLink --------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  dataSourceFixed_ = false;
  if (dataSource_) {
    dataSource_->RemoveDataLink(this);
    dataSource_ = nullptr;
  }
}

TDataSet* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

// The same source returns before the fixed check, so reassigning it never raises. UpdateState
// makes Active and Editing follow the new source's state.
void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == dataSource_) return;
  if (dataSourceFixed_) DatabaseError(DBConsts::SDataSourceChange);
  if (dataSource_) dataSource_->RemoveDataLink(this);
  dataSource_ = Value;
  if (Value) Value->AddDataLink(this);
  UpdateState();
}

void TDataLink::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  readOnly_ = Value;
  UpdateState();
}

// SetActive runs before SetEditing, so ActiveChanged, where TFieldDataLink finds its field, comes
// before EditingChanged checks CanModify.
void TDataLink::UpdateState() {
  bool act = dataSource_ && dataSource_->State() != TDataSetState::dsInactive;
  SetActive(act);
  TDataSetState st = dataSource_ ? dataSource_->State() : TDataSetState::dsInactive;
  SetEditing(act && (st == TDataSetState::dsEdit || st == TDataSetState::dsInsert || st == TDataSetState::dsSetKey));
}

void TDataLink::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  // The window restarts at position 0 on every activation or deactivation.
  top_ = 0;
  if (Value) UpdateWindow(TDataSet::wpMinimal);
  ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
  if (Value == editing_) return;
  editing_ = Value;
  EditingChanged();
}

bool TDataLink::Edit() {
  if (!readOnly_ && dataSource_) dataSource_->Edit();
  return editing_;
}

// updating_ stops reentry. It is also what makes DataEvent skip RecordChanged while UpdateData
// writes, so the write does not echo back into the control. It is cleared before rethrowing, so
// later calls still work.
void TDataLink::UpdateRecord() {
  if (updating_) return;
  updating_ = true;
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

Integer TDataLink::MoveBy(Integer Distance) { return DataSet()->MoveBy(Distance); }
bool TDataLink::Bof() const { return DataSet() ? DataSet()->Bof() : true; }
bool TDataLink::Eof() const { return DataSet() ? DataSet()->Eof() : true; }

// This computes the new window top and returns its shift for DataSetScrolled. Minimal: with bc 5,
// top_ 10 and cur 16 (at or past 15), top becomes 12 and the result is 2. Center: bc 5 and cur 3
// give top 1. KeepOffset keeps the old current row: eventOldCur_ 12 minus top_ 10 gives offset 2,
// so cur 30 gives top 28. The top is then clamped to 0..n-bc so the window never runs past the
// end.
Integer TDataLink::UpdateWindow(NativeInt Info) {
  TDataSet* ds = DataSet();
  if (!ds || !active_) return 0;
  Integer n = ds->ViewCount();
  Integer bc = ds->IsUniDirectional() ? 1 : bufferCount_;
  Integer cur = ds->CurrentPosition();
  Integer top = top_;
  if (cur >= 0) {
    switch (Info) {
      case TDataSet::wpKeepOffset: {
        Integer offset = ds->eventOldCur_ >= 0 ? ds->eventOldCur_ - top_ : 0;
        offset = std::clamp(offset, 0, bc - 1);
        top = cur - offset;
        break;
      }
      case TDataSet::wpCenter: top = cur - (bc - 1) / 2; break;
      default:
        if (cur < top) top = cur;
        else if (cur >= top + bc) top = cur - bc + 1;
        break;
    }
  }
  top = std::min(top, std::max(0, n - bc));
  top = std::max(top, 0);
  Integer d = top - top_;
  top_ = top;
  return d;
}

Integer TDataLink::ActiveRecord() const {
  TDataSet* ds = DataSet();
  // With no active position the answer is row 0.
  if (!ds || !active_ || ds->ActivePosition() < 0) return 0;
  return ds->ActivePosition() - top_;
}

void TDataLink::SetActiveRecord(Integer Value) {
  TDataSet* ds = DataSet();
  if (!ds || !active_) return;
  // Rows outside the current window are ignored.
  if (Value < 0 || Value >= RecordCount()) return;
  ds->SetActivePosition(top_ + Value);
}

// Values below 1 become 1.
void TDataLink::SetBufferCount(Integer Value) {
  if (Value < 1) Value = 1;
  if (Value == bufferCount_) return;
  bufferCount_ = Value;
  if (TDataSet* ds = DataSet()) {
    ds->UpdateBufferCount();
    if (active_) UpdateWindow(TDataSet::wpMinimal);
  }
}

// For example, ViewCount 12, top_ 10 and bc 5 give 2 rows.
Integer TDataLink::RecordCount() const {
  TDataSet* ds = DataSet();
  if (!ds || !active_) return 0;
  Integer bc = ds->IsUniDirectional() ? 1 : bufferCount_;
  return std::clamp(ds->ViewCount() - top_, 0, bc);
}

// deUpdateState is handled even when inactive. All other events need an active link. A scroll
// passes the window's shift, and deFocusControl's Info is a pointer to a TField pointer.
void TDataLink::DataEvent(TDataEvent Event, NativeInt Info) {
  if (Event == TDataEvent::deUpdateState) {
    UpdateState();
    return;
  }
  if (!active_) return;
  switch (Event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
      if (!updating_) RecordChanged(Event == TDataEvent::deFieldChange ? reinterpret_cast<TField*>(Info) : nullptr);
      break;
    case TDataEvent::deDataSetChange:
      UpdateWindow(Info);
      DataSetChanged();
      break;
    case TDataEvent::deDataSetScroll:
      DataSetScrolled(UpdateWindow(Info));
      break;
    case TDataEvent::deLayoutChange:
      UpdateWindow(Info);
      LayoutChanged();
      break;
    case TDataEvent::deUpdateRecord: UpdateRecord(); break;
    case TDataEvent::deCheckBrowseMode: CheckBrowseMode(); break;
    case TDataEvent::deFocusControl: FocusControl(reinterpret_cast<TField**>(Info)); break;
    default: break;
  }
}

// ---- TFieldDataLink -----------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  UpdateField();
}

// Clearing field_ first makes SetField treat even the same field as new. EditingChanged and
// RecordChanged therefore run again after each activation or layout change. An unknown name raises
// with field_ left null.
void TFieldDataLink::UpdateField() {
  if (Active() && !fieldName_.empty()) {
    field_ = nullptr;
    TField* f = DataSet()->FindField(fieldName_);
    if (!f) DatabaseErrorFmt(DBConsts::SFieldNotFound, {fieldName_}, control_);
    SetField(f);
  } else {
    SetField(nullptr);
  }
}

void TFieldDataLink::SetField(TField* Value) {
  if (Value == field_) return;
  field_ = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && field_ && field_->CanModify(); }

// This answers the field-level editing flag, not the base class's.
bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return fieldEditing_;
}

// Any change of editing state drops a pending modification.
void TFieldDataLink::SetFieldEditing(bool Value) {
  if (Value == fieldEditing_) return;
  fieldEditing_ = Value;
  modified_ = false;
  if (OnEditingChange) OnEditingChange(this);
}

// The field is looked up before OnActiveChange, so the handler sees it.
void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() { SetFieldEditing(TDataLink::Editing() && CanModify()); }

void TFieldDataLink::LayoutChanged() { UpdateField(); }

// A null Field means the whole record changed, and changes to other fields are ignored. modified_
// is cleared after the handler, so a Modified() triggered by the control reloading its text is
// discarded.
void TFieldDataLink::RecordChanged(TField* Field) {
  if (!Field || Field == field_) {
    if (OnDataChange) OnDataChange(this);
    modified_ = false;
  }
}

// The flag is cleared even when there is no field or handler, so the change is not retried.
void TFieldDataLink::UpdateData() {
  if (modified_) {
    if (field_ && OnUpdateData) OnUpdateData(this);
    modified_ = false;
  }
}

bool TDataLink::ExecuteAction(TBasicAction* Action) {
  if (!Action || !dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
  Action->ExecuteTarget(dataSource_);
  return true;
}

bool TDataLink::UpdateAction(TBasicAction* Action) {
  if (!Action || !dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
  Action->UpdateTarget(dataSource_);
  return true;
}
