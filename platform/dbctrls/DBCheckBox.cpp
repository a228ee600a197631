// TDBCheckBox: a check box over one field.
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/FieldControlLink.h"

// Shows one field's value as a three-state check box and writes the box's state back to that
// field. The data link calls DataChange whenever the field's value may have changed, and it was
// given UpdateData to call when the record is written. FieldState turns the value into a state: a
// Boolean field by its value, another field by looking its text up in the two lists, and grey for
// anything else. Toggle is the only path from a click to the field: edit, flip, mark modified,
// then write the record. The CM_GETDATALINK handler hands out the link itself.
BEGIN_MESSAGE_MAP(TDBCheckBox)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
END_MESSAGE_MAP

namespace {
// The position of Text among the ";"-separated items of List (letter case
// ignored), or -1.
Integer FindValue(const String& List, const String& Text) {
  // index counts items and start marks where the current item begins. For example, List "Yes; Y"
  // and Text "y": "Yes" fails, start moves to 4 and index to 1, and "Y" matches, giving 1.
  Integer index = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = List.find(u';', start);
    // With no ";" left, the item runs to the end of the list.
    String item = Trim(List.substr(start, end == String::npos ? String::npos : end - start));
    if (SameText(item, Trim(Text))) return index;
    if (end == String::npos) return -1;
    start = end + 1;
    ++index;
  }
}

// With no ";", substr takes the whole list, so "Yes;Y" gives "Yes" and "On" gives "On".
String FirstValue(const String& List) {
  std::size_t end = List.find(u';');
  return Trim(List.substr(0, end));
}
}  // namespace

// The link owns no callbacks beyond these two, and the box owns the link; the destructor frees it.
TDBCheckBox::TDBCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      dataLink_(new dbctrls::TControlFieldLink(this, TNotifyEvent(this, &TDBCheckBox::DataChange),
                                               TNotifyEvent(this, &TDBCheckBox::UpdateData))) {}

TDBCheckBox::~TDBCheckBox() {
  delete dataLink_;
  // Notification tests dataLink_ before use, so a notification after this point skips the freed
  // link.
  dataLink_ = nullptr;
}

TDataSource* TDBCheckBox::DataSource() const { return dataLink_->DataSource(); }

void TDBCheckBox::SetDataSource(TDataSource* Value) { dataLink_->Attach(Value); }

const String& TDBCheckBox::DataField() const { return dataLink_->FieldName(); }
void TDBCheckBox::SetDataField(const String& Value) { dataLink_->SetFieldName(Value); }
TField* TDBCheckBox::Field() const { return dataLink_->Field(); }
bool TDBCheckBox::ReadOnly() const { return dataLink_->ReadOnly(); }
void TDBCheckBox::SetReadOnly(bool Value) { dataLink_->SetReadOnly(Value); }

// The box is read again, since the lists decide the shown state.
void TDBCheckBox::SetValueChecked(const String& Value) {
  valueChecked_ = Value;
  DataChange(this);
}

void TDBCheckBox::SetValueUnchecked(const String& Value) {
  valueUnchecked_ = Value;
  DataChange(this);
}

void TDBCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomCheckBox::Notification(AComponent, Operation);
  if (dataLink_) dataLink_->Removed(AComponent, Operation);
}

TCheckBoxState TDBCheckBox::FieldState() const {
  TField* field = dataLink_->Field();
  // An unbound field, or one whose value is null, shows grey.
  if (!field || field->IsNull()) return TCheckBoxState::cbGrayed;
  if (field->DataType() == TFieldType::ftBoolean)
    return field->AsBoolean() ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
  const String text = field->Text();
  // A text found in both lists shows checked, because the checked list is searched first.
  if (FindValue(valueChecked_, text) >= 0) return TCheckBoxState::cbChecked;
  if (FindValue(valueUnchecked_, text) >= 0) return TCheckBoxState::cbUnchecked;
  return TCheckBoxState::cbGrayed;
}

void TDBCheckBox::DataChange(TObject*) {
  // The earlier ClicksDisabled setting is put back rather than cleared, so an outer caller that
  // disabled clicks keeps it.
  const bool saved = ClicksDisabled();
  SetClicksDisabled(true);
  SetState(FieldState());
  SetClicksDisabled(saved);
}

void TDBCheckBox::Toggle() {
  // When the link refuses edit mode, the box keeps its state.
  if (!dataLink_->Edit()) return;
  TCustomCheckBox::Toggle();
  dataLink_->Modified();
  // The field follows the box at once; a value the field refuses raises
  // and the box shows the field's value again.
  try {
    dataLink_->UpdateRecord();
  } catch (...) {
    DataChange(this);
    throw;
  }
}

void TDBCheckBox::UpdateData(TObject*) {
  TField* field = dataLink_->Field();
  if (!field) return;
  // Grey clears the field.
  if (State() == TCheckBoxState::cbGrayed) {
    field->Clear();
  } else if (field->DataType() == TFieldType::ftBoolean) {
    field->SetAsBoolean(State() == TCheckBoxState::cbChecked);
  } else {
    // For example, checked with ValueChecked "Yes;Y" writes "Yes".
    field->SetAsString(FirstValue(State() == TCheckBoxState::cbChecked ? valueChecked_ : valueUnchecked_));
  }
}

void TDBCheckBox::KeyPress(Char& Key) {
  // The base handler runs first and may change or clear Key.
  TCustomCheckBox::KeyPress(Key);
  if (Key == Char(VK_ESCAPE)) {
    dataLink_->Reset();
  } else if (Key != 0 && Key >= u' ' && !dataLink_->CanModify()) {
    MessageBeep(0);
    Key = 0;
  }
}

void TDBCheckBox::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_); }
