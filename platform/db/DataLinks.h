// TDataSource (the component that connects data-aware controls to a data
// set), TDataLink (a control's connection, with its buffer window) and
// TFieldDataLink (a connection to one field).
//
// Notification order: the data set sends each event to its data sources,
// which pass it to their links (in the order the links were attached), then
// fire their own OnDataChange / OnUpdateData. Links override the virtual
// notifications below; each default does what the framework's does
// (DataSetScrolled and LayoutChanged call DataSetChanged, which calls
// RecordChanged(nullptr)).
#pragma once

#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Events.h"
#include "platform/db/DataSet.h"

class TBasicAction;
class TDataLink;

using TDataChangeEvent = TEvent<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
  DECLARE_CLASS(TDataSource, TComponent)
 public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;
  void BeforeDestruction() override;

  TDataSet* DataSet() const { return dataSet_; }
  // Takes a free notification from the data set (freeing it clears this).
  void SetDataSet(TDataSet* Value);
  // Data-aware controls put the set into edit state by themselves (default true).
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool Value) { autoEdit_ = Value; }
  // A disabled source passes nothing on and reports dsInactive.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  TDataSetState State() const { return state_; }
  // Edit when AutoEdit and the set is in browse state.
  void Edit();
  // There are no master/detail links between data sets here: always false.
  bool IsLinkedTo(TDataSet* DataSet) const;
  Integer DataLinkCount() const { return static_cast<Integer>(links_.size()); }
  TDataLink* DataLinks(Integer Index) const { return links_[static_cast<std::size_t>(Index)]; }

  TDataChangeEvent OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, NativeInt Info);
  void SetState(TDataSetState Value);
  void UpdateState();
  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);
  void NotifyLinks(TDataEvent Event, NativeInt Info);

  TDataSet* dataSet_ = nullptr;
  bool autoEdit_ = true;
  bool enabled_ = true;
  TDataSetState state_ = TDataSetState::dsInactive;
  std::vector<TDataLink*> links_;
};

class TDataLink : public TPersistent {
  DECLARE_CLASS(TDataLink, TPersistent)
 public:
  TDataLink();
  ~TDataLink() override;

  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const;
  // An action that HandlesTarget the link's data source runs on it (the
  // controls pass their data-set actions on this way); True when it did.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // The data source is set and not inactive.
  bool Active() const { return active_; }
  // The data set is in edit or insert state (through this link's source).
  bool Editing() const { return editing_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  // Puts the set into edit state (AutoEdit sources only) and answers Editing.
  bool Edit();
  // Writes pending changes of the control (UpdateData) unless already doing so.
  void UpdateRecord();
  Integer MoveBy(Integer Distance);
  bool Bof() const;
  bool Eof() const;

  // The window: BufferCount consecutive records containing the current one.
  // ActiveRecord is the row (0-based) of the active buffer in this window;
  // setting it switches the data set's active buffer to that row.
  Integer ActiveRecord() const;
  void SetActiveRecord(Integer Value);
  Integer BufferCount() const { return bufferCount_; }
  void SetBufferCount(Integer Value);
  // Records in this link's window (at most BufferCount).
  Integer RecordCount() const;
  // Position (0-based, in the data set's filtered sequence) of the first
  // record of the window.
  Integer FirstRecordPosition() const { return top_; }

  bool DataSourceFixed() const { return dataSourceFixed_; }
  void SetDataSourceFixed(bool Value) { dataSourceFixed_ = Value; }
  bool VisualControl() const { return visualControl_; }
  void SetVisualControl(bool Value) { visualControl_ = Value; }

 protected:
  friend class TDataSource;
  friend class TDataSet;
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(Integer Distance) { (void)Distance; DataSetChanged(); }
  // Field: the field whose data control should take the focus; a handler
  // that takes it sets *Field to nullptr.
  virtual void FocusControl(TField** Field) { (void)Field; }
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) { (void)Field; }
  virtual void UpdateData() {}
  virtual void DataEvent(TDataEvent Event, NativeInt Info);

 private:
  void SetActive(bool Value);
  void SetEditing(bool Value);
  void UpdateState();
  // Moves the window so that it holds the current record (Policy: see DataSet.cpp).
  Integer UpdateWindow(NativeInt Info);

  TDataSource* dataSource_ = nullptr;
  Integer bufferCount_ = 1;
  Integer top_ = 0;
  bool active_ = false;
  bool editing_ = false;
  bool readOnly_ = false;
  bool updating_ = false;
  bool dataSourceFixed_ = false;
  bool visualControl_ = false;
};

class TFieldDataLink : public TDataLink {
  DECLARE_CLASS(TFieldDataLink, TDataLink)
 public:
  TFieldDataLink() = default;

  // The control served (its name prefixes "Field not found" messages).
  TComponent* Control() const { return control_; }
  void SetControl(TComponent* Value) { control_ = Value; }
  const String& FieldName() const { return fieldName_; }
  // Finds the field when active; an unknown name raises "Field '%s' not found".
  void SetFieldName(const String& Value);
  TField* Field() const { return field_; }
  // Not ReadOnly, and the field can be modified.
  bool CanModify() const;
  // The control changed its text: UpdateData will fire OnUpdateData.
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  // Drops the control's change: RecordChanged(nullptr).
  void Reset() { RecordChanged(nullptr); }
  // Edit only when CanModify.
  bool Edit();
  bool Editing() const { return fieldEditing_; }

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* Value);
  void SetFieldEditing(bool Value);

  TComponent* control_ = nullptr;
  String fieldName_;
  TField* field_ = nullptr;
  bool modified_ = false;
  bool fieldEditing_ = false;
};
