// The key combo: which sort orders it offers, and switching to the one picked.
#include "source/windows/dialogs/Qxkeycb.h"

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbigrd.h"

// Registers the data link class, which forwards activation and data changes to its combo.
IMPLEMENT_CLASS(TqxKeyDataLink, TDataLink)

static void PublishKeyCombo(TClassInfo& ci) {
  using K = TqxKeyCombo;
  using C = TqxDBCustomComboBox;
  using E = TqxDBCustomCombo;
  using M = TqxCustomMaskEdit;
  TClassBuilder<TqxKeyCombo> b(ci);
  b.Property(u"DataSource", &K::DataSource, &K::SetDataSource);
  b.Property(u"ShowAllIndexes", &K::ShowAllIndexes, &K::SetShowAllIndexes).Default(false);
  b.Property(u"PrimaryKeyName", &K::PrimaryKeyName, &K::SetPrimaryKeyName);
  b.Property(u"ButtonGlyph", &E::ButtonGlyph, &E::SetButtonGlyph).Stored(&E::ButtonGlyphIsStored);
  b.Property(u"ButtonStyle", &E::ButtonStyle, &E::SetButtonStyle).Default(TqxComboButtonStyle::cbsDownArrow);
  b.Property(u"ButtonWidth", &E::ButtonWidth, &E::SetButtonWidth).Default(0);
  b.Property(u"Controller", &M::Controller, &M::SetController);
  b.Property(u"DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
  b.Property(u"ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0);
  b.Property(u"Sorted", &C::Sorted, &C::SetSorted).Default(false);
  // This default matches the style set in the constructor.
  b.Property(u"Style", &C::Style, &C::SetStyle).Default(TComboBoxStyle::csDropDownList);
  b.Event(u"OnCloseUp", &K::OnCloseUp);
  b.Event(u"OnDrawItem", &C::OnDrawItem);
  b.Event(u"OnDropDown", &C::OnDropDown);
  b.Event(u"OnMeasureItem", &C::OnMeasureItem);
}
IMPLEMENT_CLASS_WITH(TqxKeyCombo, TqxDBCustomComboBox, PublishKeyCombo)

namespace {

// The suffix on entries for descending indexes. FillIndexes and MatchDefinition must build the
// same text, for example "Name - Desc".
constexpr const char16_t* kDesc = u" - Desc";

// Shows a modal warning with only OK, no help context and the default position.
void Warn(const String& Text) {
  MessageDlgPosHelp(Text, mtWarning, TMsgDlgButtons{mbOK}, 0, -1, -1, String());
}

const String kQueryTableWarning = u"TqxKeyCombo: DataSet cannot be a TqxTable using a Query.";

// A field's label as the list shows it.
String LabelOf(TField* Field) { return qxStrReplaceChar(Field->DisplayLabel(), u'~', u' '); }

// Fields up to the first ";".
String FirstName(const String& Fields) {
  // "Last;First" gives "Last"; text with no semicolon comes back whole.
  const auto semi = Fields.find(u';');
  return semi == String::npos ? Fields : Fields.substr(0, semi);
}

bool IsDescending(TIndexDef* Def) { return Def->Options().Contains(TIndexOption::ixDescending); }

}  // namespace

// ---- The data link -----------------------------------------------------------------------------

void TqxKeyDataLink::ActiveChanged() {
  // Forwarded only while a combo is attached; the destructor clears FqxKeyCombo first.
  if (FqxKeyCombo) FqxKeyCombo->LinkActive(Active());
}

void TqxKeyDataLink::DataSetChanged() {
  if (FqxKeyCombo) FqxKeyCombo->DataChanged();
}

// ---- Life --------------------------------------------------------------------------------------

TqxKeyCombo::TqxKeyCombo(TComponent* AOwner) : TqxDBCustomComboBox(AOwner) {
  // Patch element 0 is a flag that Change sets while it changes the order, so that DataChanged
  // ignores the notifications this causes.
  FShowAllFields = false;
  FDataLink = new TqxKeyDataLink(this);
  SetStyle(TComboBoxStyle::csDropDownList);
  FPrimaryKeyName = u"PrimaryKey";
  Patch = VarArrayOf({Variant(false)});
}

// The back pointer is cleared before detaching, so link notifications raised by
// SetDataSource(nullptr) do not reach a combo that is being destroyed.
TqxKeyCombo::~TqxKeyCombo() {
  FDataLink->FqxKeyCombo = nullptr;
  FDataLink->SetDataSource(nullptr);
  delete FDataLink;
  FDataLink = nullptr;
}

void TqxKeyCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TqxDBCustomComboBox::Notification(AComponent, Operation);
  // A freed data source is detached so the link keeps no dangling pointer.
  if (Operation == TOperation::opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

// ---- The mode ----------------------------------------------------------------------------------

TDataSet* TqxKeyCombo::KeyDataSet() const { return FDataLink->DataSource() ? FDataLink->DataSet() : nullptr; }

// An empty name falls back to "PrimaryKey", the text shown for an unnamed index.
String TqxKeyCombo::PrimaryKeyText() const { return FPrimaryKeyName.empty() ? String(u"PrimaryKey") : FPrimaryKeyName; }

bool TqxKeyCombo::UseAllFields(TDataSet* Value) {
  // Client data sets, ShowAllFields, and ADO tables or data sets whose cursor location reads 1
  // list fields instead of indexes.
  if (qxIsKindOfNamed(Value, u"TClientDataSet") || FShowAllFields) return true;
  return qxGetCursorLocation(Value) == 1 &&
         (qxIsKindOfNamed(Value, u"TADOTable") || qxIsKindOfNamed(Value, u"TADODataSet"));
}

TqxKeyCombo::TMode TqxKeyCombo::ModeOf(TDataSet* DataSet) {
  TIndexDefs* defs = nullptr;
  // TTable is tested first, so a TTable never reaches the fields mode; a TTable built on a query
  // is refused.
  if (qxIsKindOfNamed(DataSet, u"TTable")) return qxIsQueryTable(DataSet) ? TMode::QueryTable : TMode::Index;
  if (UseAllFields(DataSet)) return TMode::Fields;
  // None means that neither fields nor index definitions can be offered.
  if (qxGetIndexDefs(DataSet, defs)) return TMode::Index;
  return TMode::None;
}

// ---- Attaching ---------------------------------------------------------------------------------

void TqxKeyCombo::SetDataSource(TDataSource* Value) {
  TDataSet* dataSet = Value ? Value->DataSet() : nullptr;
  TIndexDefs* defs = nullptr;
  // The same test as ModeOf's None case: the warning is shown and the old data source stays
  // attached.
  if (dataSet && !qxIsKindOfNamed(dataSet, u"TTable") && !UseAllFields(dataSet) && !qxGetIndexDefs(dataSet, defs)) {
    Warn(u"DataSource must point to a dataset containing index information.");
    return;
  }
  FDataLink->SetDataSource(Value);
  // Registers this combo so Notification learns when the source is freed.
  if (Value) Value->FreeNotification(this);
  // Fills the list at once if the data set is already active.
  LinkActive(FDataLink->Active());
}

void TqxKeyCombo::SetShowAllIndexes(bool Value) {
  FShowAllIndexes = Value;
  if (DataSource()) InitCombo();
}

void TqxKeyCombo::SetShowAllFields(bool Value) {
  FShowAllFields = Value;
  if (DataSource()) InitCombo();
}

void TqxKeyCombo::LinkActive(bool Active) {
  if (Active) InitCombo();
}

// ---- Filling -----------------------------------------------------------------------------------

void TqxKeyCombo::InitComboWithGrid(TComponent* Grid) {
  // A grid of another class is the caller's mistake: EInvalidCast, never a blind cast.
  TqxCustomDBGrid* grid = As<TqxCustomDBGrid>(Grid);
  // Does nothing while no data source is attached.
  TDataSet* dataSet = KeyDataSet();
  if (!dataSet) return;
  // With no grid, Selected is null and IsShown falls back to each field's Visible.
  TStrings* selected = grid ? grid->Selected() : nullptr;
  TIndexDefs* defs = nullptr;
  switch (ModeOf(dataSet)) {
    case TMode::QueryTable: Warn(kQueryTableWarning); return;
    case TMode::Fields: FillFields(dataSet, selected); return;
    case TMode::Index:
      // The definitions are fetched again because ModeOf does not hand them back.
      qxGetIndexDefs(dataSet, defs);
      if (defs) FillIndexes(dataSet, defs, selected);
      return;
    case TMode::None: return;
  }
}

namespace {

// Shown: in the grid's Selected list when there is a grid, else Visible.
bool IsShown(TField* Field, TStrings* Selected) {
  Integer index = 0;
  // Only the result counts; the found index is discarded.
  if (Selected) return qxFindSelectedEntry(Selected, Field->FieldName(), index);
  return Field->Visible();
}

}  // namespace

void TqxKeyCombo::FillFields(TDataSet* DataSet, TStrings* Selected) {
  // During RefreshDisplay the items are kept and only the current entry is selected again.
  if (!skipReload) {
    Items()->Clear();
    for (Integer i = 0, n = DataSet->Fields()->Count(); i < n; ++i) {
      TField* field = DataSet->Fields()->Fields(i);
      // Calculated, lookup and binary fields are never listed; ShowAllIndexes also adds fields
      // that are not shown.
      if (qxIsCalcOrLookupField(field) || !qxIsNonBinaryFieldType(field->DataType())) continue;
      if (IsShown(field, Selected) || FShowAllIndexes) Items()->Add(LabelOf(field));
    }
  }
  // The current order is the first field of IndexFieldNames; "Last;First" selects Last's label. An
  // unknown name is searched as given, and no match gives -1.
  const String name = FirstName(qxGetIndexFieldNames(DataSet));
  TField* field = name.empty() ? nullptr : DataSet->FindField(name);
  const String current = field ? LabelOf(field) : name;
  SetItemIndex(qxIndexOfTextCI(Items(), current));
}

// Stale: an entry that is no field's label (a " - Desc" entry is one).
bool TqxKeyCombo::ListIsStale(TDataSet* DataSet) {
  // With ShowAllIndexes the list holds index names rather than labels, so this test does not
  // apply.
  if (FShowAllIndexes) return false;
  for (Integer i = 0, n = Items()->Count(); i < n; ++i)
    if (qxFieldNameByDisplayLabel(DataSet, Items()->Strings(i)).empty()) return true;
  return false;
}

void TqxKeyCombo::FillIndexes(TDataSet* DataSet, TIndexDefs* Defs, TStrings* Selected) {
  // Data sets with a master source are left untouched.
  if (qxGetMasterSource(DataSet)) return;
  String currentLabel;
  // A stale list is rebuilt even during a refresh, for example after ShowAllIndexes is switched
  // off.
  if (!skipReload || ListIsStale(DataSet)) {
    // Cleared so that the loop below adds its entries again.
    skipReload = false;
    Items()->Clear();
    Defs->Update();
    if (FShowAllIndexes)
      for (Integer i = 0, n = Defs->Count(); i < n; ++i)
        Items()->Add(Defs->Items(i)->Name().empty() ? PrimaryKeyText() : Defs->Items(i)->Name());
  }
  if (FShowAllIndexes) {
    const String indexName = qxGetIndexName(DataSet);
    // Selects the current index name, or the primary key entry when the name is empty.
    SetItemIndex(qxIndexOfTextCI(Items(), indexName.empty() ? PrimaryKeyText() : indexName));
    return;
  }
  const String indexFieldNames = qxGetIndexFieldNames(DataSet);
  const String indexName = qxGetIndexName(DataSet);
  bool descending = false;
  for (Integer i = 0, n = Defs->Count(); i < n; ++i) {
    TIndexDef* def = Defs->Items(i);
    TField* field = DataSet->FindField(FirstName(def->Fields()));
    if (!field || !IsShown(field, Selected)) continue;
    const String label = LabelOf(field);
    if (label.empty()) continue;
    // With IndexFieldNames set, the definition's whole field list is compared; otherwise its name
    // is compared with the index name. Both comparisons ignore letter case.
    const bool current = indexFieldNames.empty() ? qxStrSameText(def->Name(), indexName)
                                                 : qxStrSameText(def->Fields(), indexFieldNames);
    if (current) {
      currentLabel = label;
      if (IsDescending(def)) descending = true;
    }
    const String entry = IsDescending(def) ? label + kDesc : label;
    // An entry that is already listed is not added twice, so two definitions starting with the
    // same field and direction show as one.
    if (!skipReload && qxIndexOfTextCI(Items(), entry) < 0) Items()->Add(entry);
  }
  Integer candidate = -1;
  // When there is no current definition, nothing matches and the selection becomes -1.
  const String wanted = descending ? currentLabel + kDesc : currentLabel;
  for (Integer i = 0, n = Items()->Count(); i < n; ++i)
    if (qxStrSameText(Items()->Strings(i), wanted)) candidate = i;
  // The item index is written only when it differs.
  if (candidate != ItemIndex()) SetItemIndex(candidate);
}

void TqxKeyCombo::RefreshDisplay() {
  // The guard resets skipReload even if filling throws.
  skipReload = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{skipReload};
  InitComboWithGrid(nullptr);
}

void TqxKeyCombo::DataChanged() {
  // Skipped while Change is setting the order, before the window handle exists, or when detached.
  // The list is refreshed only in browse state.
  if (Patch.GetElement(0).AsBoolean() || !HandleAllocated() || !DataSource()) return;
  if (DataSource()->State() == TDataSetState::dsBrowse) RefreshDisplay();
}

// ---- Choosing ----------------------------------------------------------------------------------

// The definition whose entry text is the combo's text exactly: case-insensitive
// definitions first, then one-field ones, then any; only definitions whose
// first field exists.
TIndexDef* TqxKeyCombo::MatchDefinition(TDataSet* DataSet, TIndexDefs* Defs) {
  // If a case-insensitive "ByName" and a case-sensitive "ByName2" both index Name, both give the
  // entry "Name", and pass 0 picks "ByName".
  const String text = Text();
  auto matches = [&](TIndexDef* def, Integer pass) {
    const String first = FirstName(def->Fields());
    TField* field = DataSet->FindField(first);
    if (!field) return false;
    if (pass == 0 && !def->Options().Contains(TIndexOption::ixCaseInsensitive)) return false;
    // Pass 1 accepts only one-field definitions, whose field list equals its first name.
    if (pass == 1 && def->Fields() != first) return false;
    const String entry = IsDescending(def) ? LabelOf(field) + kDesc : LabelOf(field);
    return entry == text;
  };
  for (Integer pass = 0; pass < 3; ++pass)
    for (Integer i = 0, n = Defs->Count(); i < n; ++i)
      if (matches(Defs->Items(i), pass)) return Defs->Items(i);
  return nullptr;
}

void TqxKeyCombo::Change() {
  TDataSet* dataSet = KeyDataSet();
  if (!dataSet || !dataSet->Active()) return;
  TIndexDefs* defs = nullptr;
  switch (ModeOf(dataSet)) {
    case TMode::QueryTable: Warn(kQueryTableWarning); return;
    case TMode::None: Warn(u"TqxKeyCombo: Virtual DataSet does not have index information available."); return;
    case TMode::Fields:
      if (!Text().empty()) {
        // The guard below restores false even when setting the order throws.
        Patch.PutElement(0, Variant(true));
        struct TReset {
          Variant& P;
          ~TReset() { P.PutElement(0, Variant(false)); }
        } reset{Patch};
        // Maps the chosen label back to its field name and sorts by that field.
        qxSetIndexFieldNamesFor(dataSet, qxFieldNameByDisplayLabel(dataSet, Text()));
      }
      break;
    case TMode::Index:
      qxGetIndexDefs(dataSet, defs);
      if (!defs) break;
      if (FShowAllIndexes) {
        // The primary key entry maps to an empty index name.
        qxSetIndexName(dataSet, Text() == PrimaryKeyText() ? String() : Text());
        break;
      }
      // Definitions are refreshed before matching so that the current ones are used.
      defs->Update();
      if (TIndexDef* def = MatchDefinition(dataSet, defs)) {
        // BDE data sets apply the definition through qxApplyIndexRange; others switch the index
        // name.
        if (qxIsKindOfNamed(dataSet, u"TBDEDataSet")) qxApplyIndexRange(dataSet, def);
        else qxSetIndexName(dataSet, def->Name());
      }
      // Set from the text; it is -1 if no item matches.
      FItemIndex = qxIndexOfTextCI(Items(), Text());
      break;
  }
  // Reached in every mode except those that warn and return.
  TqxDBCustomComboBox::Change();
}

// ---- The list ----------------------------------------------------------------------------------

void TqxKeyCombo::DropDown() {
  // Match text is shown only while the list is open; CloseUp turns it off.
  SetShowMatchText(true);
  TqxDBCustomComboBox::DropDown();
}

// The combo box also closes (accepting) whenever the focus leaves, open or
// not; OnCloseUp tells of a list that was open, as the combo box's own does.
void TqxKeyCombo::CloseUp(bool Accept) {
  // Read before the inherited CloseUp closes the list.
  const bool wasOpen = FListVisible;
  TqxDBCustomComboBox::CloseUp(Accept);
  SetShowMatchText(false);
  // In list-only style the caret is hidden after closing.
  if (Style() == TComboBoxStyle::csDropDownList && HandleAllocated()) HideCaret(Handle());
  if (wasOpen && OnCloseUp) OnCloseUp(this, Accept);
}
