/*
 * Binds an edit to one field through a field data link it owns, and uses the link both ways.
 * Typing in the focused edit passes its text and search options to the linked data set's Locate.
 * The link's OnDataChange writes the current record's field value back into the edit when the edit
 * is not focused. SetDataSource and Notification keep a free notice on the source, so a freed
 * source is dropped from the link.
 */
#include "dbbuttons/DBSearch.h"

#include "platform/core/TypInfo.h"
#include "platform/ui/Forms.h"

namespace {
using CS = TComponentStateItem;
}

TCustomSearchEdit::TCustomSearchEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  dataLink_ = new TFieldDataLink;
  dataLink_->SetControl(this);
  dataLink_->OnDataChange = TNotifyEvent(this, &TCustomSearchEdit::DataChange);
}

TCustomSearchEdit::~TCustomSearchEdit() {
  dataLink_->OnDataChange = nullptr;
  delete dataLink_;
  dataLink_ = nullptr;
}

void TCustomSearchEdit::SetDataSource(TDataSource* Value) {
  if (TDataSource* old = dataLink_->DataSource(); old && old != Value) old->RemoveFreeNotification(this);
  dataLink_->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

void TCustomSearchEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && dataLink_ && AComponent && AComponent == dataLink_->DataSource())
    dataLink_->SetDataSource(nullptr);
}

void TCustomSearchEdit::Change() {
  const TComponentState state = ComponentState();
  // The search is skipped only when designing and loading hold together; either one alone still
  // searches.
  if (!(state.Contains(CS::csDesigning) && state.Contains(CS::csLoading))) {
    // Only the operator's typing searches: text set while he works
    // elsewhere (the current record's value shown here) does not.
    TDataSet* ds = dataLink_->DataSet();
    if (ds && Screen && Screen->ActiveControl() == this) {
      // No match leaves the data set where it is.
      ds->Locate(dataLink_->FieldName(), Variant(Text()), searchOptions_);
    }
  }
  TCustomEdit::Change();
}

void TCustomSearchEdit::DataChange(TObject*) {
  if (TField* field = dataLink_->Field()) {
    // While the operator types here, the record move caused by his own search must not overwrite
    // his text.
    if (Screen && Screen->ActiveControl() == this) return;
    // A field that can be modified shows its edit text; otherwise it shows its display text.
    SetTextProp(dataLink_->CanModify() ? field->Text() : field->DisplayText());
    SelectAll();
  } else {
    // Without a field, the designer sees the component's name and a running program sees an empty
    // edit.
    SetTextProp(ComponentState().Contains(CS::csDesigning) ? Name() : String());
  }
}

// ---- Class registration --------------------------------------------------------------

namespace {

TDataSource* GetSearchSource(TCustomSearchEdit* e) { return e->DataSource(); }
void SetSearchSource(TCustomSearchEdit* e, TDataSource* v) { e->SetDataSource(v); }
String GetSearchField(TCustomSearchEdit* e) { return e->DataField(); }
void SetSearchField(TCustomSearchEdit* e, String v) { e->SetDataField(v); }

void PublishSearchEdit(TClassInfo& ci) {
  using E = TCustomSearchEdit;
  TClassBuilder<E> b(ci);
  b.Property(u"DataSource", &GetSearchSource, &SetSearchSource);
  b.Property(u"DataField", &GetSearchField, &SetSearchField);
  // This default matches the member initializer in the header.
  b.Property(u"SearchOptions", &E::SearchOptions, &E::SetSearchOptions)
      .Default(TLocateOptions{TLocateOption::loCaseInsensitive, TLocateOption::loPartialKey});
}

}  // namespace

IMPLEMENT_CLASS(TCustomSearchEdit, TCustomEdit)
IMPLEMENT_CLASS_WITH(TSearchEdit, TCustomSearchEdit, PublishSearchEdit)
