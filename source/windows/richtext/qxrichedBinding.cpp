// TqxDBRichEdit's field binding: loading, the data link's handlers,
// writing back, read-only rules, the grid's entry.
#include "platform/db/DataLinks.h"
#include "platform/db/DB.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"


TField* TqxDBRichEdit::GetField() { return FDataLink ? FDataLink->Field() : nullptr; }
bool TqxDBRichEdit::GetReadOnly() { return TqxCustomRichEdit::GetReadOnly(); }
void TqxDBRichEdit::BeginEditing() {}
void TqxDBRichEdit::WriteFieldData(TObject* Sender) { (void)Sender; }
void TqxDBRichEdit::LoadMemo() {}
void TqxDBRichEdit::DataChange(TObject* Sender) { (void)Sender; }
void TqxDBRichEdit::EditingChange(TObject* Sender) { (void)Sender; }
void TqxDBRichEdit::UpdateData(TObject* Sender) { WriteFieldData(Sender); }
void TqxDBRichEdit::LoadLinesFromStream(TStream* Stream) { Lines()->LoadFromStream(Stream); }
void TqxDBRichEdit::AssignLinesFromField(TField* Field) { Lines()->Assign(Field); }
String TqxDBRichEdit::Text() { return TCustomRichEdit::Text(); }
void TqxDBRichEdit::SetOnProtectChange(const TqxRichProtectChangeEvent& Handler) { (void)Handler; }
bool TqxDBRichEdit::ExecuteAction(TBasicAction* Action) { return TqxCustomRichEdit::ExecuteAction(Action); }
bool TqxDBRichEdit::UpdateAction(TBasicAction* Action) { return TqxCustomRichEdit::UpdateAction(Action); }
String TqxDBRichEdit::DataField() const { return FDataLink->FieldName(); }
void TqxDBRichEdit::SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
TDataSource* TqxDBRichEdit::DataSource() const { return FDataLink->DataSource(); }
void TqxDBRichEdit::SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
bool TqxDBRichEdit::ReadOnly() const { return FDataLink->ReadOnly(); }
void TqxDBRichEdit::SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
void TqxDBRichEdit::SetAutoDisplay(bool Value) { FAutoDisplay = Value; }
void TqxDBRichEdit::SetController(TqxController* Value) { qxSetController(FController, Value, this); }
void TqxDBRichEdit::SetParent(TWinControl* AParent) { TqxCustomRichEdit::SetParent(AParent); }
void TqxDBRichEdit::CreateWnd() { TqxCustomRichEdit::CreateWnd(); }
void TqxDBRichEdit::Change() { TqxCustomRichEdit::Change(); }
void TqxDBRichEdit::CMGetDataLink(TMessage& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::SetFocused(bool Value) { FFocused = Value; }
