// Plain bodies of the lookup combo's operations whose own source file is
// not written yet. Each moves to its file (named in qxdblook.h) when that
// file is written; a body here does the least the drop-down needs.
#include "platform/core/FlagScope.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/qxdbedit.h"

// ---- Search (qxdblooksearch.cpp) -------------------------------------------------------

void TqxDBCustomLookupCombo::IncrementalSearch(TObject*) { FTimer->SetEnabled(false); }
bool TqxDBCustomLookupCombo::FindLookupValue(const String&, const String&, bool) { return false; }
bool TqxDBCustomLookupCombo::LookupSearch(const String& SearchValue, const String& SearchField, bool PartialMatch,
                                          bool CaseSensitive, bool) {
  TDataSet* table = LookupTable();
  if (!table || !table->Active() || SearchValue.empty() || !table->FindField(SearchField)) return false;
  TLocateOptions options;
  if (!CaseSensitive) options.Include(TLocateOption::loCaseInsensitive);
  if (PartialMatch) options.Include(TLocateOption::loPartialKey);
  return table->Locate(SearchField, Variant(SearchValue), options);
}
void TqxDBCustomLookupCombo::DoPerformCustomSearch(const String& SearchField, const String& SearchValue,
                                                   bool PerformLookup, bool& Found) {
  if (OnPerformCustomSearch) OnPerformCustomSearch(this, LookupTable(), SearchField, SearchValue, PerformLookup, Found);
}
bool TqxDBCustomLookupCombo::UseSeqSearch() { return true; }
bool TqxDBCustomLookupCombo::UsesDBaseExpressionIndex() { return false; }
void TqxDBCustomLookupCombo::PerformSearch() {
  FLastSearchKey.clear();
  IncrementalSearch(this);
}
void TqxDBCustomLookupCombo::PrepareLookupIndex(bool) {}
Integer TqxDBCustomLookupCombo::SearchFieldIndexPos() { return -1; }
TDataSet* TqxDBCustomLookupCombo::IndexedLookupTable() { return nullptr; }
bool TqxDBCustomLookupCombo::LookupTableHasMasterSource() { return false; }
bool TqxDBCustomLookupCombo::LookupFindKey(const std::vector<Variant>&, Integer) { return false; }
bool TqxDBCustomLookupCombo::LookupFindNearest(const String&, Integer) { return false; }
bool TqxDBCustomLookupCombo::LookupFindRecord(const String&, const String&, bool, bool) { return false; }
TField* TqxDBCustomLookupCombo::GetIndexField(Integer) { return nullptr; }
void TqxDBCustomLookupCombo::SetLookupIndexForField(const String&) {}
void TqxDBCustomLookupCombo::SetLookupIndexForFields(TStrings*) {}

// ---- Values and binding (qxdblookvalues.cpp) -------------------------------------------

void TqxDBCustomLookupCombo::CloseUp(bool modified) {
  if (InCloseUpEvent || !GetDroppedDown()) return;
  {
    TFlagScope closing(InCloseUpEvent);
    FGrid->SetVisible(false);
    Invalidate();
    SetModified(modified);
    if (OnCloseUp) OnCloseUp(this, LookupTable(), FFieldLink->DataSource() ? FFieldLink->DataSet() : nullptr, modified);
  }
  qxdblook::RemoveLookupMouseHook();
  Application->SetShowHint(OldShowHint);
}
void TqxDBCustomLookupCombo::RefreshDisplay() {}
String TqxDBCustomLookupCombo::RefreshValue2() { return FGrid->Value2(); }
String TqxDBCustomLookupCombo::RefreshValue3() { return FGrid->Value3(); }
bool TqxDBCustomLookupCombo::LookupRecordDiffers() { return false; }
bool TqxDBCustomLookupCombo::IsDataFieldCalculated() { return false; }
bool TqxDBCustomLookupCombo::IsLookupDataField() { return Field() && Field()->FieldKind() == TFieldKind::fkLookup; }
bool TqxDBCustomLookupCombo::CanEdit() { return !ReadOnly(); }
void TqxDBCustomLookupCombo::EditField() {}
void TqxDBCustomLookupCombo::SelectAllText() {
  if (IsTextEditable()) SelectAll();
}
void TqxDBCustomLookupCombo::FetchLookupValues() {}
void TqxDBCustomLookupCombo::GridClick(TObject*) {
  InList = true;
  SetText(FGrid->DisplayValue());
}
void TqxDBCustomLookupCombo::UpdateDataSetFields(TDataSet*, bool& Modified) { Modified = false; }
void TqxDBCustomLookupCombo::SetLookupFieldFromDataField() {}
bool TqxDBCustomLookupCombo::IsTextEditable() {
  return GetDroppedDown() || FStyle == TqxDBLookupComboStyle::csDropDown || FAutoDropDown;
}
void TqxDBCustomLookupCombo::DataChange(TObject*) {}
void TqxDBCustomLookupCombo::EditingChange(TObject*) {}
void TqxDBCustomLookupCombo::UpdateData(TObject*) {}
void TqxDBCustomLookupCombo::ActiveChange(TObject*) {}
void TqxDBCustomLookupCombo::NavigatorDataChange(TObject*) {}
bool TqxDBCustomLookupCombo::ExecuteAction(TBasicAction* Action) { return TCustomEdit::ExecuteAction(Action); }
bool TqxDBCustomLookupCombo::UpdateAction(TBasicAction* Action) { return TCustomEdit::UpdateAction(Action); }
TDataSource* TqxDBCustomLookupCombo::DataSource() const { return FFieldLink->DataSource(); }
void TqxDBCustomLookupCombo::SetDataSource(TDataSource* Value) { FFieldLink->SetDataSource(Value); }
String TqxDBCustomLookupCombo::DataField() const { return FFieldLink->FieldName(); }
void TqxDBCustomLookupCombo::SetDataField(const String& Value) { FFieldLink->SetFieldName(Value); }
TField* TqxDBCustomLookupCombo::Field() const { return FFieldLink->Field(); }
TDataSet* TqxDBCustomLookupCombo::LookupTable() const { return FGrid->LookupTable(); }
void TqxDBCustomLookupCombo::SetLookupTable(TDataSet* Value) { FGrid->SetLookupTable(Value); }
String TqxDBCustomLookupCombo::LookupField() const { return FGrid->LookupField(); }
void TqxDBCustomLookupCombo::SetLookupField(const String& Value) { FGrid->SetLookupField(Value); }
String TqxDBCustomLookupCombo::Value() { return IsTextEditable() ? Text() : FGrid->Value(); }
void TqxDBCustomLookupCombo::SetValue(const String& Value) { FGrid->SetValue(Value); }
String TqxDBCustomLookupCombo::LookupValue() const { return FGrid->Value(); }
String TqxDBCustomLookupCombo::Value2() const { return FGrid->Value2(); }
String TqxDBCustomLookupCombo::Value3() const { return FGrid->Value3(); }
void TqxDBCustomLookupCombo::SetDisplayValue(const String& Value) { SetText(Value); }
bool TqxDBCustomLookupCombo::ReadOnly() const { return FFieldLink->ReadOnly(); }
void TqxDBCustomLookupCombo::SetReadOnly(bool Value) { FFieldLink->SetReadOnly(Value); }
TStrings* TqxDBCustomLookupCombo::Selected() const { return FGrid->Selected(); }
void TqxDBCustomLookupCombo::SetSelected(TStrings* Value) { FGrid->SetSelected(Value); }
TqxDBLookupListOptions TqxDBCustomLookupCombo::Options() const { return FGrid->Options(); }
void TqxDBCustomLookupCombo::SetOptions(TqxDBLookupListOptions Value) { FGrid->SetOptions(Value); }
TStrings* TqxDBCustomLookupCombo::ControlType() const { return FGrid->ControlType(); }
void TqxDBCustomLookupCombo::SetControlType(TStrings* Value) { FGrid->SetControlType(Value); }
void TqxDBCustomLookupCombo::SetUseTFields(bool Value) {
  FUseTFields = Value;
  FGrid->SetUseTFields(Value);
}
void TqxDBCustomLookupCombo::SetNavigator(bool Value) { FNavigator = Value; }
void TqxDBCustomLookupCombo::SetController(TqxController* Value) { FController = Value; }
void TqxDBCustomLookupCombo::Change() { TCustomEdit::Change(); }
void TqxDBCustomLookupCombo::CMGetDataLink(TMessage& Message) {
  Message.Result = reinterpret_cast<LRESULT>(FFieldLink);
}
void TqxDBCustomLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
}
void TqxDBCustomLookupCombo::Loaded() { TCustomEdit::Loaded(); }

// ---- Keys, clipboard, focus and mouse (qxdblookkeys.cpp) -------------------------------

bool TqxDBCustomLookupCombo::AllowsTextEdit() {
  return GetDroppedDown() || FStyle == TqxDBLookupComboStyle::csDropDown;
}
bool TqxDBCustomLookupCombo::IsSearchKey(Word Code) {
  return Code == 8 || Code == 32 || Code == 46 || (Code >= 48 && Code <= 111) || Code > 145;
}
String TqxDBCustomLookupCombo::TextAfterKey(Char) { return Text(); }
void TqxDBCustomLookupCombo::HandleTextClick(TMessage&) {}
void TqxDBCustomLookupCombo::ForwardKeyToGrid(Word&, TShiftState) {}
// The drop-down keys only: the open grid's selection keys, F4 and Alt with
// the arrows opening it.
void TqxDBCustomLookupCombo::KeyDown(Word& Key, TShiftState Shift) {
  if (GetKeyState(VK_MENU) < 0) Shift.Include(TShiftStateItem::ssAlt);
  TCustomEdit::KeyDown(Key, Shift);
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  if (Key != VK_PRIOR && Key != VK_NEXT && Key != VK_UP && Key != VK_DOWN && Key != VK_F4) return;
  if (GetDroppedDown()) {
    EditField();
    if (!ReadOnly()) FGrid->KeyDown(Key, Shift);
  } else if ((alt && Key != VK_F4) || (!alt && Key == VK_F4)) {
    DropDown();
  }
  Key = 0;
}
void TqxDBCustomLookupCombo::KeyUp(Word& Key, TShiftState Shift) { TCustomEdit::KeyUp(Key, Shift); }
void TqxDBCustomLookupCombo::KeyPress(Char& Key) { TCustomEdit::KeyPress(Key); }
void TqxDBCustomLookupCombo::DoEnter() { TCustomEdit::DoEnter(); }
void TqxDBCustomLookupCombo::DoExit() { TCustomEdit::DoExit(); }
void TqxDBCustomLookupCombo::MouseMove(TShiftState Shift, Integer X, Integer Y) { TCustomEdit::MouseMove(Shift, X, Y); }
bool TqxDBCustomLookupCombo::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TqxDBCustomLookupCombo::DoMouseWheelUp(TShiftState, TPoint) { return false; }
void TqxDBCustomLookupCombo::CNKeyDown(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMChar(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMPaste(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMCut(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  CloseUp(true);
}
void TqxDBCustomLookupCombo::WMSetFocus(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonDown(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonUp(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonDblClk(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMCancelMode(TMessage& Message) {
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  if (sender == this || sender == FBtnControl || sender == FButton || sender == FGrid) return;
  CloseUp(true);
}
void TqxDBCustomLookupCombo::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  FFocused = true;
}
void TqxDBCustomLookupCombo::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  FFocused = false;
}

// ---- Painting, layout and frame (qxdblookpaint.cpp) ------------------------------------

void TqxDBCustomLookupCombo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}
void TqxDBCustomLookupCombo::CreateWnd() {
  TCustomEdit::CreateWnd();
  SetEditRect();
  FGrid->HandleNeeded();
  DataChange(this);
}
void TqxDBCustomLookupCombo::SetPreciseEditRegion(bool Value) { FPreciseEditRegion = Value; }
void TqxDBCustomLookupCombo::LayoutButton() {
  qxbuttonhost::qxLayoutButton(this, FBtnControl, FButton, FFrame);
  SetEditRect();
}
void TqxDBCustomLookupCombo::SetEditRect() {}
void TqxDBCustomLookupCombo::RefreshButtonArea() {
  qxbuttonhost::qxRefreshButtonArea(this, FBtnControl, FButton, FButtonEffects);
}
void TqxDBCustomLookupCombo::DrawFrame(TCanvas*) {}
void TqxDBCustomLookupCombo::DoMouseEnter() {}
void TqxDBCustomLookupCombo::DoMouseLeave() {}
bool TqxDBCustomLookupCombo::UseThemedButtonHotTrack() { return false; }
bool TqxDBCustomLookupCombo::isTransparentEffective() { return false; }
TAlignment TqxDBCustomLookupCombo::DisplayAlignment() {
  return FGrid->DisplayFld() ? FGrid->DisplayFld()->Alignment() : TAlignment::taLeftJustify;
}
void TqxDBCustomLookupCombo::WMPaint(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMNCPaint(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  LayoutButton();
}
void TqxDBCustomLookupCombo::WMSetFont(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMEraseBkgnd(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMFontChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMEnabledChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMTextChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMMouseEnter(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMMouseLeave(TMessage& Message) { InheritedMessage(Message); }
