// The lookup combo's values and data binding: the value properties (the
// values themselves live in the drop-down grid), the field link's handlers,
// the writing of the chosen record into the data set (the data field, or
// up to three key fields behind a lookup field), read-only handling, the
// navigator mode and the component plumbing. The close-up, with its accept,
// cancel and not-in-list rules, is in qxdblookcloseup.cpp.
#include "platform/core/FlagScope.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/edits/qxdblookbinding.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxLookupLinks.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/qxcombobutton.h"

namespace qxedits {

// Thrown when the combo's data source and its lookup table share one data set; SetDataSource,
// SetLookupTable and SetValue all check for it.
const char16_t* const SDuplicateLookupSource = u"Unable to use duplicate DataSource and LookupSource";

// Splits a ';' list, relying on qxStrNextToken to move pos past each token and drop it to zero or
// below at the end; empty tokens are skipped, so "A;;B;" gives A and B, and an empty string gives
// an empty list.
std::vector<String> SplitNames(const String& Names) {
  std::vector<String> names;
  Integer pos = 1;
  while (pos > 0) {
    String name;
    qxStrNextToken(Names, u";", pos, name);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// The link table is a ';' list read in pairs: Second false takes positions 0, 2, 4…, true takes 1,
// 3, 5…. For "CustNo;ID;Region;Area" false gives CustNo and Region (this data set's key fields)
// and true gives ID and Area (the lookup fields).
std::vector<String> LinkNames(TDataSet* DataSet, const String& FieldName, bool Second) {
  const String links = qxGetLookupLinkTable(DataSet, FieldName);
  std::vector<String> names;
  const std::vector<String> all = SplitNames(links);
  for (std::size_t i = Second ? 1 : 0; i < all.size(); i += 2) names.push_back(all[i]);
  return names;
}

// A null data set counts as not editing.
bool DataSetInEdit(TDataSet* DataSet) {
  return DataSet && (DataSet->State() == TDataSetState::dsEdit || DataSet->State() == TDataSetState::dsInsert);
}

// Scope object: a TqxTable gets an INC variable set on construction and a DEC on destruction, so
// the pair stays matched over the object's lifetime; any other kind, or null, gets nothing.
TFindRecordCount::TFindRecordCount(TDataSet* Table) : table_(qxIsKindOfNamed(Table, u"TqxTable") ? Table : nullptr) {
  if (table_) qxSetVariable(table_, u"INFINDRECORDCOUNT_INC", Variant());
}

TFindRecordCount::~TFindRecordCount() {
  if (table_) qxSetVariable(table_, u"INFINDRECORDCOUNT_DEC", Variant());
}

}  // namespace qxedits

using namespace qxedits;

namespace {

TDataSet* DataSetOf(TDataSource* Source) { return Source ? Source->DataSet() : nullptr; }

// A table of the older kind whose ReadOnly property is set refuses writes.
bool ReadOnlyTable(TDataSet* DataSet) { return qxIsKindOfNamed(DataSet, u"TTable") && qxGetReadOnlyProp(DataSet); }

}  // namespace

// A data change with a field: the value and text follow the field. False
// when the change stops before the text is selected.
bool TqxDBCustomLookupCombo::FollowField(TField* Field) {
  TDataSet* table = LookupTable();
  const bool master = LookupTableHasMasterSource();
  // With a master source on the lookup table, outside a nested data change, a calculated or lookup
  // field just shows its own text; false stops DataChange before it selects the text.
  if (master && FGrid->inDataChanged == 0 && IsDataFieldCalculated()) {
    SetText(Field->AsString());
    return false;
  }
  // A lookup table that follows this data set as its master has not caught
  // up yet: its own data change calls back once it has.
  if (FGrid->inDataChanged == 0 && table && table->Active() && master && DataSource() == qxGetMasterSource(table)) {
    // The first name of MASTERFIELDS is compared: for "CustNo;Region" this data set's CustNo is
    // checked against the lookup table's first index field, and a mismatch on a non-null field
    // waits for the callback. A null or empty MASTERFIELDS gives an empty name.
    Variant masterFields;
    qxGetVariable(table, u"MASTERFIELDS", masterFields);
    String first;
    Integer pos = 1;
    qxStrNextToken(masterFields.IsNull() || masterFields.IsEmpty() ? String() : VarToStr(masterFields), u";", pos,
                   first);
    TField* own = Field->DataSet()->FindField(first);
    TField* index0 = GetIndexField(0);
    if ((own ? own->AsString() : String()) != (index0 ? index0->AsString() : String()) && !Field->IsNull())
      return false;
  }
  // Raises inDataChanged until return, including on an exception, so data changes nested inside
  // DoLookup or SetValue skip the two master checks above.
  struct TCount {
    Integer& N;
    explicit TCount(Integer& Counter) : N(Counter) { ++N; }
    ~TCount() { --N; }
  } counting(FGrid->inDataChanged);
  // With second or third value fields, the lookup first locates the record by all its keys; the
  // text then comes from the grid's display field and becomes the cached display value.
  if (FGrid->FValueFld2 || FGrid->FValueFld3) {
    FGrid->DoLookup(false);
    if (FGrid->FDisplayFld) SetText(FGrid->FDisplayFld->AsString());
    FGrid->FDisplayValue = Text();
  }
  // SetValue locates by the first value; the second and third then follow this data set's
  // like-named fields.
  SetValue(Field->AsString());
  if (FGrid->FValueFld2) RefreshValue2();
  if (FGrid->FValueFld3) RefreshValue3();
  // Only in browse state are the shown text and lookup value remembered as the old ones, so values
  // set while editing are not taken as the record's stored state.
  if (DataSource() && DataSource()->State() == TDataSetState::dsBrowse) {
    OldDisplayValue = Text();
    OldLookupValue = LookupValue();
  }
  // For a calculated field under a master source, the field's own text replaces whatever SetValue
  // displayed.
  if (master && IsDataFieldCalculated()) SetText(Field->AsString());
  return true;
}

// ---- Properties --------------------------------------------------------------------------

TDataSource* TqxDBCustomLookupCombo::DataSource() const { return FFieldLink->DataSource(); }

void TqxDBCustomLookupCombo::SetDataSource(TDataSource* Value) {
  // Checked before anything changes; FreeNotification makes Notification clear the source when
  // that component is removed.
  if (Value && Value->DataSet() && Value->DataSet() == LookupTable()) throw EInvalidOperation(SDuplicateLookupSource);
  FFieldLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

String TqxDBCustomLookupCombo::DataField() const { return FFieldLink->FieldName(); }

void TqxDBCustomLookupCombo::SetDataField(const String& Value) {
  // Setting the field also derives the lookup fields from it when it is a lookup field or has a
  // link table.
  FFieldLink->SetFieldName(Value);
  SetLookupFieldFromDataField();
}

TField* TqxDBCustomLookupCombo::Field() const { return FFieldLink->Field(); }

TDataSet* TqxDBCustomLookupCombo::LookupTable() const { return FGrid->LookupTable(); }
// The drop-down's own check cannot see the combo's data set (its field link
// stays unconnected), so the combo refuses it before anything changes.
void TqxDBCustomLookupCombo::SetLookupTable(TDataSet* Value) {
  if (Value && Value == DataSetOf(DataSource())) throw EInvalidOperation(SDuplicateLookupSource);
  FGrid->SetLookupTable(Value);
}

String TqxDBCustomLookupCombo::LookupField() const { return FGrid->LookupField(); }

void TqxDBCustomLookupCombo::SetLookupField(const String& Value) {
  // Once the names are set, the grid resolves its field objects and the combo redisplays the
  // current record.
  FGrid->SetLookupField(Value);
  FGrid->ResolveLookupFields(true);
  DataChange(this);
}

bool TqxDBCustomLookupCombo::IsTextEditable() {
  // Typing is possible while the grid shows, in csDropDown style, or with auto drop-down on.
  return FGrid->Visible() || FStyle == TqxDBLookupComboStyle::csDropDown || FAutoDropDown;
}

// Typed text when editable, otherwise the grid's value; LookupValue always gives the grid's value.
String TqxDBCustomLookupCombo::Value() { return IsTextEditable() ? Text() : FGrid->Value(); }
String TqxDBCustomLookupCombo::LookupValue() const { return FGrid->Value(); }
String TqxDBCustomLookupCombo::Value2() const { return FGrid->Value2(); }
String TqxDBCustomLookupCombo::Value3() const { return FGrid->Value3(); }

void TqxDBCustomLookupCombo::SetDisplayValue(const String& Value) {
  // Only a changed value on an active grid link is applied; the text then shows what the grid
  // holds after the set, not Value itself.
  if (FGrid->DisplayValue() != Value && FGrid->DataLink()->Active()) {
    FGrid->SetDisplayValue(Value);
    SetText(FGrid->DisplayValue());
  }
}

bool TqxDBCustomLookupCombo::ReadOnly() const { return FFieldLink->ReadOnly(); }

void TqxDBCustomLookupCombo::SetReadOnly(bool Value) {
  FFieldLink->SetReadOnly(Value);
  // The edit's own read-only state comes from CanEdit, which reads the link's flag, so the link is
  // set first.
  TCustomEdit::SetReadOnly(!CanEdit());
}

TStrings* TqxDBCustomLookupCombo::Selected() const { return FGrid->Selected(); }
void TqxDBCustomLookupCombo::SetSelected(TStrings* Value) { FGrid->SetSelected(Value); }
TqxDBLookupListOptions TqxDBCustomLookupCombo::Options() const { return FGrid->Options(); }
void TqxDBCustomLookupCombo::SetOptions(TqxDBLookupListOptions Value) { FGrid->SetOptions(Value); }
TStrings* TqxDBCustomLookupCombo::ControlType() const { return FGrid->ControlType(); }
// The grid's list copies the strings; the caller keeps Value.
void TqxDBCustomLookupCombo::SetControlType(TStrings* Value) { FGrid->ControlType()->Assign(Value); }

void TqxDBCustomLookupCombo::SetUseTFields(bool Value) {
  FUseTFields = Value;
  FGrid->SetUseTFields(Value);
}

void TqxDBCustomLookupCombo::SetController(TqxController* Value) {
  // A null controller only unlinks; otherwise its frame is copied and an existing window is
  // recreated so the frame takes effect.
  qxSetController(FController, Value, this);
  if (!Value) return;
  FFrame->Assign(Value->Frame());
  if (HandleAllocated()) RecreateWnd();
}

// Navigator mode: a second field link on the grid follows the lookup
// table's current record and shows it in the combo.
void TqxDBCustomLookupCombo::SetNavigator(bool Value) {
  FNavigator = Value;
  if (Value) {
    // The navigator link is made once and reused; turning navigator mode off only detaches its
    // handler.
    if (!FGrid->FNavigatorLink) {
      FGrid->FNavigatorLink = new TFieldDataLink();
      FGrid->FNavigatorLink->SetControl(this);
    }
    if (FGrid->FDisplayFld) FGrid->FNavigatorLink->SetFieldName(FGrid->FDisplayFld->FieldName());
    // The link follows the grid's lookup source, showing its display field.
    FGrid->FNavigatorLink->SetDataSource(FGrid->LookupSource());
    FGrid->FNavigatorLink->OnDataChange = TNotifyEvent(this, &TqxDBCustomLookupCombo::NavigatorDataChange);
  } else if (FGrid->FNavigatorLink) {
    FGrid->FNavigatorLink->OnDataChange = nullptr;
  }
}

void TqxDBCustomLookupCombo::NavigatorDataChange(TObject*) {
  TField* display = FGrid->FDisplayFld;
  // Nothing happens while the grid is loading or when its display field is missing or unbound.
  if (FGrid->ComponentState().Contains(TComponentStateItem::csLoading) || !display || !display->DataSet()) return;
  SetText(display->DisplayText());
  // The grid value comes from the value field of the lookup table's current record, empty when
  // there is none.
  FGrid->SetValue(FGrid->FValueFld ? FGrid->FValueFld->AsString() : String());
  SelectAll();
}

// ---- Classification and permission ------------------------------------------------------------

bool TqxDBCustomLookupCombo::IsLookupDataField() { return Field() && Field()->FieldKind() == TFieldKind::fkLookup; }

bool TqxDBCustomLookupCombo::IsDataFieldCalculated() {
  TDataSet* dataSet = DataSetOf(DataSource());
  // False without a data set, a field name, or a field of that name; true for calculated fields
  // and for lookup fields.
  if (!dataSet || DataField().empty() || !qxHasFieldNamed(dataSet, DataField())) return false;
  TField* f = dataSet->FindField(DataField());
  return (f && f->FieldKind() == TFieldKind::fkCalculated) || IsLookupDataField();
}

// No source or no field: editable. Link editing with editable text: editable. Calculated or lookup
// field: editable when the data set is in edit or insert or AutoEdit is on. A plain field not yet
// editing: not editable. In csDropDownList with the grid hidden, auto drop-down is also needed, so
// with it off the answer is false even with no source; ReadOnly always wins.
bool TqxDBCustomLookupCombo::CanEdit() {
  bool result;
  TDataSource* source = DataSource();
  if (!source || DataField().empty()) result = true;
  else if (FFieldLink->Editing() && IsTextEditable()) result = true;
  else if (IsDataFieldCalculated()) result = DataSetInEdit(source->DataSet()) || source->AutoEdit();
  else result = false;
  if (!FGrid->Visible() && FStyle == TqxDBLookupComboStyle::csDropDownList) result = result && FAutoDropDown;
  return result && !ReadOnly();
}

void TqxDBCustomLookupCombo::EditField() {
  // SkipDataChange is held over the Edit call, so the data change raised by entering edit state
  // does not reload the text.
  TFlagScope skip(SkipDataChange);
  // Inside a data-aware grid the data change of the edit state leaves the
  // grid's embedded controls (this combo among them) in place.
  TqxCustomDBGrid::TSkipHideControlsScope keep(
      qxIsKindOfNamed(Parent(), u"TqxDBGrid") ? DynCast<TqxCustomDBGrid>(Parent()) : nullptr);
  FFieldLink->Edit();
}

void TqxDBCustomLookupCombo::SelectAllText() {
  if (IsTextEditable()) SelectAll();
}

// ---- Values from the lookup table ---------------------------------------------------------------

void TqxDBCustomLookupCombo::RefreshDisplay() {
  // The grid value is cleared only for the lookup and then restored, so only the text and the
  // cached display value change; a lookup that finds nothing leaves the text empty.
  const String kept = LookupValue();
  FGrid->FValue.clear();
  FGrid->DoLookup(false);
  TField* display = FGrid->FDisplayFld;
  FGrid->FDisplayValue = FGrid->FFoundValue && display ? display->AsString() : String();
  SetText(FGrid->FDisplayValue);
  FGrid->FValue = kept;
}

String TqxDBCustomLookupCombo::RefreshValue2() {
  TDataSet* dataSet = DataSetOf(DataSource());
  // Reads this data set's field named like the grid's second value field; when its value changed,
  // the text is taken again from the grid's display field. With no such field the cached value is
  // returned unchanged.
  TField* f = dataSet && FGrid->FValueFld2 ? dataSet->FindField(FGrid->FValueFld2->FieldName()) : nullptr;
  if (f) {
    if (f->AsString() != FGrid->FValue2) {
      if (FGrid->FDisplayFld) SetText(FGrid->FDisplayFld->AsString());
      FGrid->FDisplayValue = Text();
    }
    FGrid->FValue2 = f->AsString();
  }
  return FGrid->FValue2;
}

String TqxDBCustomLookupCombo::RefreshValue3() {
  TDataSet* dataSet = DataSetOf(DataSource());
  // As RefreshValue2, without touching the text.
  TField* f = dataSet && FGrid->FValueFld3 ? dataSet->FindField(FGrid->FValueFld3->FieldName()) : nullptr;
  if (f) FGrid->FValue3 = f->AsString();
  return FGrid->FValue3;
}

bool TqxDBCustomLookupCombo::LookupRecordDiffers() {
  // True when any value field present holds a value other than the combo's; absent fields never
  // count.
  return (FGrid->FValueFld && FGrid->FValueFld->AsString() != LookupValue()) ||
         (FGrid->FValueFld2 && FGrid->FValueFld2->AsString() != Value2()) ||
         (FGrid->FValueFld3 && FGrid->FValueFld3->AsString() != Value3());
}

void TqxDBCustomLookupCombo::FetchLookupValues() {
  // A pending incremental search is run at once instead of reading the record.
  if (FTimer->Enabled()) {
    FTimer->SetEnabled(false);
    IncrementalSearch();
    return;
  }
  // An open grid with no highlighted row leaves the values as they are.
  if (FGrid->Visible() && FGrid->FHiliteRow < 0) return;
  // The highlighted row becomes the grid link's active record so the fields below are read from
  // it; the dialog kind skips this step.
  if (FGrid->FHiliteRow >= 0 && !qxIsKindOfNamed(this, u"TqxDBLookupComboDlg"))
    FGrid->DataLink()->SetActiveRecord(FGrid->FHiliteRow);
  TField* display = FGrid->FDisplayFld;
  if (display) FGrid->FDisplayValue = display->AsString();
  // When one field is both display and value, the value is the display text just read.
  if (display == FGrid->FValueFld) FGrid->FValue = FGrid->FDisplayValue;
  else if (FGrid->FValueFld) FGrid->FValue = FGrid->FValueFld->AsString();
  if (FGrid->FValueFld2) FGrid->FValue2 = FGrid->FValueFld2->AsString();
  if (FGrid->FValueFld3) FGrid->FValue3 = FGrid->FValueFld3->AsString();
}

void TqxDBCustomLookupCombo::GridClick(TObject*) {
  InList = true;
  TDataSource* source = DataSource();
  // With a source bound, a click while neither editing nor modified only marks the choice as in
  // the list.
  if (source && !FFieldLink->Editing() && !Modified()) return;
  FFieldLink->Edit();
  const bool calculated = IsDataFieldCalculated();
  // Writing needs no source, an editing link, or a calculated field; a calculated field also needs
  // a writable older-kind table and a combo that is not read-only.
  const bool mayWrite = !source || FFieldLink->Editing() || calculated;
  const bool writable = !calculated || (!ReadOnlyTable(DataSetOf(source)) && !ReadOnly());
  if (!mayWrite || !writable) return;
  FFieldLink->Modified();
  {
    // The flag makes Change mark the edit modified for this text change only.
    TFlagScope inChange(SetModifiedInChangeEvent);
    SetText(FGrid->DisplayValue());
  }
  SelectAllText();
  if (HandleAllocated()) ShowCaret(Handle());
  // The chosen text becomes the last search key, so the next incremental search starts from it.
  FLastSearchKey = Text();
}

// ---- Writing the data set ------------------------------------------------------------------------

void TqxDBCustomLookupCombo::UpdateDataSetFields(TDataSet* ALookupTable, bool& Modified) {
  (void)ALookupTable;
  // Reentry guard; TExit clears both flags and repaints on each exit after this point, the early
  // returns and exceptions included.
  if (ChangingFromLink) return;
  struct TExit {
    TqxDBCustomLookupCombo* Combo;
    ~TExit() {
      Combo->SkipDataChange = false;
      Combo->Invalidate();
      Combo->ChangingFromLink = false;
    }
  } onExit{this};
  ChangingFromLink = true;

  TDataSet* dataSet = DataSetOf(DataSource());
  // Keys are the lookup field's KeyFields, or the even names of the link table.
  const std::vector<String> keys =
      IsLookupDataField() ? SplitNames(Field()->KeyFields()) : LinkNames(dataSet, DataField(), false);
  // The chosen record's values, in key order: the first key takes the
  // value field's text, the second and third those of Value2 and Value3.
  const String values[] = {LookupValue(), Value2(), Value3()};
  const bool present[] = {true, FGrid->FValueFld2 != nullptr, FGrid->FValueFld3 != nullptr};
  // At most three keys are compared and written; later keys are ignored.
  const std::size_t count = std::min<std::size_t>(keys.size(), 3);
  // The first key is always compared, the second and third only when the grid has that value
  // field; FieldByName raises for a key name the data set lacks.
  const auto differs = [&](std::size_t i) { return present[i] && dataSet->FieldByName(keys[i])->Text() != values[i]; };

  // No keys counts as modified; otherwise the first differing key does. For keys CustNo and Region
  // with no second value field, only CustNo is compared.
  Modified = keys.empty();
  for (std::size_t i = 0; i < count && !Modified; ++i) Modified = differs(i);
  if (!Modified) return;
  SkipDataChange = true;
  // A read-only older-kind table is left unwritten, with Modified and SkipDataChange already set.
  if (ReadOnlyTable(dataSet)) return;
  // Edit is called only on a modifiable data set and a writable combo; otherwise the set must
  // already be editing.
  if ((!dataSet || dataSet->CanModify()) && !ReadOnly() && DataSource()) DataSource()->Edit();
  if (!DataSetInEdit(dataSet)) return;
  // With a master source on the lookup table, writing starts at the last key: for CustNo and
  // OrderNo only OrderNo is set.
  const std::size_t start = LookupTableHasMasterSource() && !keys.empty() ? keys.size() - 1 : 0;
  for (std::size_t i = start; i < count; ++i)
    if (differs(i)) dataSet->FieldByName(keys[i])->SetText(values[i]);
}

void TqxDBCustomLookupCombo::SetLookupFieldFromDataField() {
  // A lookup field gives its LookupKeyFields; otherwise the odd link-table names are joined, so
  // "CustNo;ID;Region;Area" gives "ID;Area". No link table or an empty list leaves the lookup
  // field unchanged.
  if (DataField().empty() || !Field()) return;
  String fieldList;
  if (IsLookupDataField()) {
    fieldList = Field()->LookupKeyFields();
  } else {
    if (qxGetLookupLinkTable(DataSetOf(DataSource()), DataField()).empty()) return;
    for (const String& name : LinkNames(DataSetOf(DataSource()), DataField(), true))
      fieldList += (fieldList.empty() ? u"" : u";") + name;
  }
  if (fieldList.empty()) return;
  SetLookupField(fieldList);
  FGrid->ResolveLookupFields(true);
}

void TqxDBCustomLookupCombo::SetValue(const String& V) {
  TDataSource* source = DataSource();
  if (FGrid->DataLink()->Active() && FFieldLink->Active() && source && source->DataSet() == LookupTable())
    throw EInvalidOperation(SDuplicateLookupSource);
  const bool displayIsValue = FGrid->FDisplayFld == FGrid->FValueFld;
  // A value equal to the grid's still refreshes when the text is empty for a non-empty value, or
  // when the display field is the value field and the text differs.
  if (FGrid->Value() == V && !(Text().empty() && !V.empty()) && !(displayIsValue && Text() != V)) return;
  if (FGrid->DataLink()->Active()) {
    // During a link-driven write the grid value is kept and only the display follows.
    if (!ChangingFromLink) FGrid->SetValue(V);
    if (displayIsValue) {
      SetText(V);
      if (FNavigator) FGrid->SetDisplayValue(V);
      else FGrid->FDisplayValue = V;
    } else {
      SetText(FGrid->DisplayValue());
    }
    return;
  }
  // Without a lookup table, the text shows V only when no lookup field is named.
  if (!LookupTable()) {
    if (LookupField().empty()) SetText(V);
    return;
  }
  if (!OnPerformCustomSearch.Assigned()) {
    SetText(V);
    return;
  }
  // The custom search runs with data changes skipped and InCustomSearch set, which ActiveChange
  // checks; a hit updates the cached display value from the display field.
  TFlagScope skip(SkipDataChange), searching(InCustomSearch);
  bool found = false;
  DoPerformCustomSearch(LookupField(), V, true, found);
  if (found && FGrid->FDisplayFld) FGrid->FDisplayValue = FGrid->FDisplayFld->AsString();
}

// ---- The field link's handlers -------------------------------------------------------------------

void TqxDBCustomLookupCombo::DataChange(TObject*) {
  if (SkipDataChange) return;
  const bool loading = ComponentState().Contains(TComponentStateItem::csLoading);
  TField* field = Field();
  if (!field || loading) {
    // With no field, or while loading, the text is cleared unless a custom search handler is
    // assigned; when not loading and no source is set it is kept.
    if (!OnPerformCustomSearch.Assigned() && (loading || DataSource())) SetText(String());
  } else if (!FollowField(field)) {
    return;
  }
  if (Focused()) SelectAllText();
}

void TqxDBCustomLookupCombo::EditingChange(TObject*) { TCustomEdit::SetReadOnly(!CanEdit()); }

void TqxDBCustomLookupCombo::ActiveChange(TObject*) {
  if (!DataSource()) return;
  TDataSet* dataSet = DataSource()->DataSet();
  // At design time a field name the active data set does not have is dropped.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && FFieldLink->Active() && dataSet &&
      !dataSet->FindField(DataField()))
    FFieldLink->SetFieldName(String());
  if (FFieldLink->Active()) SetLookupFieldFromDataField();
  // The grid value is reset and DataChange reloads from the current record, except during a custom
  // search.
  if (FFieldLink->Active() && FGrid->DataLink()->Active() && !InCustomSearch) {
    FGrid->SetValue(String());
    DataChange(this);
  }
}

void TqxDBCustomLookupCombo::UpdateData(TObject*) {
  TField* field = Field();
  if (!field) return;
  // Text typed with the grid closed is first settled by CloseUp, unless a not-in-list pass is
  // running.
  if (!ProcessingNotInList && !Text().empty() && !FGrid->Visible()) CloseUp(true);
  // Calculated and lookup fields are never set directly; their key fields are written, and only
  // when a grid row is highlighted.
  if (IsDataFieldCalculated()) {
    if (FGrid->FHiliteRow >= 0) {
      bool modified = false;
      UpdateDataSetFields(LookupTable(), modified);
    }
    return;
  }
  // When display and value are one field, the field takes the text and the grid follows it, except
  // during auto drop-down; otherwise the field takes the grid's value.
  if (FGrid->FDisplayFld == FGrid->FValueFld) {
    if (field->AsString() != Text()) field->SetText(Text());
    if (FGrid->Value() != Text() && !InAutoDropDown) FGrid->SetValue(Text());
  } else if (field->AsString() != FGrid->Value()) {
    field->SetAsString(FGrid->Value());
  }
  // Fields named like the second and third value fields take theirs, value
  // and type as they are.
  if (FGrid->FHiliteRow >= 0 || UsesLookupDialog()) {
    // Assign copies the lookup field's value and type into the like-named field of this data set.
    for (TField* lookup : {FGrid->FValueFld2, FGrid->FValueFld3})
      if (TField* own = lookup ? field->DataSet()->FindField(lookup->FieldName()) : nullptr) own->Assign(lookup);
  }
}

void TqxDBCustomLookupCombo::Change() {
  // Typing while the link edits marks the link modified; SetModified is set only inside
  // GridClick's scope.
  if (FFieldLink->Editing()) {
    FFieldLink->Modified();
    if (SetModifiedInChangeEvent) SetModified(true);
  }
  TCustomEdit::Change();
}

// ---- Component plumbing -----------------------------------------------------------------------------

bool TqxDBCustomLookupCombo::ExecuteAction(TBasicAction* Action) {
  // The edit gets the action first, the field link only when the edit declines it.
  return TCustomEdit::ExecuteAction(Action) || FFieldLink->ExecuteAction(Action);
}

bool TqxDBCustomLookupCombo::UpdateAction(TBasicAction* Action) {
  return TCustomEdit::UpdateAction(Action) || FFieldLink->UpdateAction(Action);
}

void TqxDBCustomLookupCombo::CMGetDataLink(TMessage& Message) {
  // Returns the field link itself as the message result.
  Message.Result = reinterpret_cast<LRESULT>(static_cast<TDataLink*>(FFieldLink));
}

void TqxDBCustomLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // A removed data source is detached through SetDataSource; removed image list and controller
  // references are dropped.
  if (FFieldLink && AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent == FImageList) FImageList = nullptr;
  if (AComponent == FController) FController = nullptr;
}

void TqxDBCustomLookupCombo::Loaded() {
  // With no button width set, the button takes the system scroll bar width, at least 15 pixels;
  // layout needs a parent or owner.
  if (FButtonWidth == 0) FButton->SetWidth(std::max(GetSystemMetrics(SM_CXVSCROLL), 15));
  if (Parent() || Owner()) LayoutButton();
  TCustomEdit::Loaded();
  // DataChange runs after Loaded so the text follows the field once loading has ended.
  DataChange(this);
}
