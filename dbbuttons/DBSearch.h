// TSearchEdit: a one-line edit bound to one field of a data set. While the
// operator types in it, each change of its text moves the data set to the
// first record whose field starts with the text (without regard to case, by
// default); while the operator works elsewhere it shows the field's value of
// the current record, selected.
#pragma once

#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"

class TCustomSearchEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomSearchEdit, TCustomEdit)
 public:
  explicit TCustomSearchEdit(TComponent* AOwner);
  ~TCustomSearchEdit() override;

  TDataSource* DataSource() const { return dataLink_->DataSource(); }
  // Asks the data source for a removal notice.
  void SetDataSource(TDataSource* Value);
  const String& DataField() const { return dataLink_->FieldName(); }
  void SetDataField(const String& Value) { dataLink_->SetFieldName(Value); }
  TLocateOptions SearchOptions() const { return searchOptions_; }
  void SetSearchOptions(TLocateOptions Value) { searchOptions_ = Value; }
  TField* Field() const { return dataLink_->Field(); }

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Searches while this edit is the active control, then OnChange.
  void Change() override;
  // The data link's notice of a new record or a changed value.
  virtual void DataChange(TObject* Sender);
  TFieldDataLink* DataLink() const { return dataLink_; }

 private:
  TFieldDataLink* dataLink_;
  TLocateOptions searchOptions_{TLocateOption::loCaseInsensitive, TLocateOption::loPartialKey};
};

class TSearchEdit : public TCustomSearchEdit {
  DECLARE_CLASS(TSearchEdit, TCustomSearchEdit)
 public:
  explicit TSearchEdit(TComponent* AOwner) : TCustomSearchEdit(AOwner) {}
};
