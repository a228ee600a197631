// The lookup combo's drop-down: the lookup list on the data-aware grid, the
// popup grid, the combo's button and the hand-over of a dragged press.
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/edits/qxdblookbinding.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLookupLinks.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/QxRecordScope.h"

IMPLEMENT_CLASS(TqxDBLookupList, TqxCustomDBGrid)
IMPLEMENT_CLASS(TqxLookupComboButton, qxedits::TqxEditComboButton)

static void PublishPopupGrid(TClassInfo& ci) {
  TClassBuilder<TqxPopupGrid> b(ci);
  b.Property(u"ControlType", &TqxCustomDBGrid::ControlType, &TqxCustomDBGrid::SetControlType);
}
IMPLEMENT_CLASS_WITH(TqxPopupGrid, TqxDBLookupList, PublishPopupGrid)

BEGIN_MESSAGE_MAP(TqxDBLookupList)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP

BEGIN_MESSAGE_MAP(TqxPopupGrid)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
END_MESSAGE_MAP

namespace {

using LO = TqxDBLookupListOption;
using QO = TqxDBGridOption;

// Message raised by RaiseDuplicate whenever the edited field's source or dataset would be the same
// as the lookup list's source or dataset.
constexpr const char16_t* kDuplicateSources = u"Unable to use duplicate DataSource and LookupSource";

[[noreturn]] void RaiseDuplicate() { throw EInvalidOperation(kDuplicateSources); }

// Matches by class name through qxIsKindOfNamed; DoLookup and DataChanged use it to choose the
// table-specific search paths.
bool IsTable(TDataSet* DataSet) { return qxIsKindOfNamed(DataSet, u"TqxTable"); }

// A missing, null or empty variable reads as 0. For example, a lookup table without an
// IndexFieldCount variable makes SetDisplayValue fall through to LookupFindRecord.
Integer VariableInteger(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return v.IsNull() || v.IsEmpty() ? 0 : v.AsInteger();
}

// A null or empty variable reads as an empty string, so DataChanged treats a table without
// MASTERFIELDS as having no master.
String VariableText(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return v.IsNull() || v.IsEmpty() ? String() : v.AsString();
}

// Empty text gives no tokens at all, not one empty token. Non-empty text gives at least one token,
// because the loop body runs once before pos is tested again. The loop ends once qxStrNextToken
// leaves pos at zero or below.
std::vector<String> Tokens(const String& Text, const char16_t* Separator) {
  std::vector<String> out;
  if (Text.empty()) return out;
  Integer pos = 1;
  while (pos > 0) {
    String token;
    qxStrNextToken(Text, Separator, pos, token);
    out.push_back(token);
  }
  return out;
}

bool CaseOption(TqxDBCustomLookupCombo* Combo) {
  return Combo->SeqSearchOptions().Contains(TqxSeqSearchOption::ssoCaseSensitive);
}

}  // namespace

// ---- The lookup list: construction and properties --------------------------------------

TqxDBLookupList::TqxDBLookupList(TComponent* AOwner) : TqxCustomDBGrid(AOwner) {
  // The field link ties the list to the edited record's field. Its data, editing, update and
  // active events route into FieldChange, FieldEditingChange, FieldUpdateData and
  // FieldActiveChange.
  FFieldLink = new TFieldDataLink();
  FFieldLink->SetControl(this);
  FFieldLink->OnDataChange = TNotifyEvent(this, &TqxDBLookupList::FieldChange);
  FFieldLink->OnEditingChange = TNotifyEvent(this, &TqxDBLookupList::FieldEditingChange);
  FFieldLink->OnUpdateData = TNotifyEvent(this, &TqxDBLookupList::FieldUpdateData);
  FFieldLink->OnActiveChange = TNotifyEvent(this, &TqxDBLookupList::FieldActiveChange);
  FTitleOffset = 0;
  FInCellSelect = false;
  FUpdateFields = false;
  FHiliteRow = -1;
  // Row-select and disabled fixed row lines are the base options; SetOptions always rebuilds from
  // these two.
  TqxCustomDBGrid::SetOptions(TqxDBGridOptions{QO::dgRowSelect, QO::dgRowLinesDisableFixed});
  TCustomGrid::SetFixedCols(0);
  TCustomGrid::SetFixedRows(0);
  // Keeps the current position and gives a default size of 121 by 97.
  SetBounds(Left(), Top(), 121, 97);
  // The list owns this source. Installing it through SetLookupSource makes it the grid's data
  // source, which LookupTable reads through.
  FLookupSource = new TDataSource(this);
  SetLookupSource(FLookupSource);
  // Set after SetLookupSource, because ResolveLookupFields returns before counting when the data
  // link is not yet active.
  lookupFieldCount = 0;
}

TqxDBLookupList::~TqxDBLookupList() {
  // Handlers are detached before the link is deleted, so no data event can call back into a list
  // being torn down.
  FFieldLink->OnDataChange = TNotifyEvent();
  FFieldLink->OnUpdateData = TNotifyEvent();
  FFieldLink->OnActiveChange = TNotifyEvent();
  delete FFieldLink;
  FFieldLink = nullptr;
  if (FNavigatorLink) {
    FNavigatorLink->OnDataChange = TNotifyEvent();
    delete FNavigatorLink;
    FNavigatorLink = nullptr;
  }
}

// Null once Notification has cleared a removed lookup source.
TDataSet* TqxDBLookupList::LookupTable() const { return FLookupSource ? FLookupSource->DataSet() : nullptr; }

void TqxDBLookupList::SetLookupTable(TDataSet* Value) {
  if (!FLookupSource) {
    MessageDlg(u"Lookup Source is not created", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // A null value is allowed and simply detaches the lookup table.
  if (Value && Value == FFieldLink->DataSet()) RaiseDuplicate();
  FLookupSource->SetDataSet(Value);
  LookupLayoutChanged();
}

void TqxDBLookupList::SetLookupSource(TDataSource* Value) {
  // Rejects the edited source itself, and any other source whose dataset is the edited dataset.
  // Null detaches.
  if (Value && (Value == FFieldLink->DataSource() || (Value->DataSet() && Value->DataSet() == FFieldLink->DataSet())))
    RaiseDuplicate();
  TqxCustomDBGrid::SetDataSource(Value);
  LookupLayoutChanged();
}

TDataSource* TqxDBLookupList::DataSource() const { return FFieldLink->DataSource(); }

void TqxDBLookupList::SetDataSource(TDataSource* Value) {
  // Mirrors the check in SetLookupSource from the edited side.
  if (Value && (Value == FLookupSource || (Value->DataSet() && Value->DataSet() == LookupTable()))) RaiseDuplicate();
  FFieldLink->SetDataSource(Value);
  // Lets Notification drop the link when this source is destroyed.
  if (Value) Value->FreeNotification(this);
}

String TqxDBLookupList::DataField() const { return FFieldLink->FieldName(); }
void TqxDBLookupList::SetDataField(const String& Value) { FFieldLink->SetFieldName(Value); }
bool TqxDBLookupList::ReadOnly() const { return FFieldLink->ReadOnly(); }
void TqxDBLookupList::SetReadOnly(bool Value) { FFieldLink->SetReadOnly(Value); }

void TqxDBLookupList::SetLookupField(const String& Value) {
  // Unchanged names return early, so cached values are not cleared and nothing is searched again.
  if (Value == FLookupField) return;
  FLookupField = Value;
  LookupLayoutChanged();
}

void TqxDBLookupList::SetOptions(TqxDBLookupListOptions Value) {
  FOptions = Value;
  // Maps list options onto grid options. Row-select is always kept, so a whole record highlights
  // as one row.
  TqxDBGridOptions grid{QO::dgRowSelect, QO::dgRowLinesDisableFixed};
  if (Value.Contains(LO::loColLines)) grid.Include(QO::dgColLines);
  if (Value.Contains(LO::loRowLines)) grid.Include(QO::dgRowLines);
  if (Value.Contains(LO::loTitles)) grid.Include(QO::dgTitles);
  // With titles, data row 0 sits on grid row 1. Every conversion between grid rows and data rows
  // adds or subtracts this offset.
  FTitleOffset = Value.Contains(LO::loTitles) ? 1 : 0;
  TqxCustomDBGrid::SetOptions(grid);
}

void TqxDBLookupList::LookupLayoutChanged() {
  // Raises if the first lookup field is missing. Clearing the three cached values before
  // FieldChange stops SetValue from skipping the new layout as an unchanged value.
  ResolveLookupFields(true);
  LayoutModified();
  FValue.clear();
  FValue2.clear();
  FValue3.clear();
  FieldChange(this);
}

// ---- Resolving the lookup fields -------------------------------------------------------

void TqxDBLookupList::ResolveLookupFields(bool RaiseIfMissing) {
  // Every field pointer is cleared first, so an early return leaves none pointing into an old
  // lookup table.
  FDisplayFld = FValueFld = FValueFld2 = FValueFld3 = nullptr;
  TDataSet* table = LookupTable();
  if (!DataLink()->Active() || FLookupField.empty() || !table) return;
  // A lookup field such as "A;B;C" names up to three value fields. Only the first one is required.
  const std::vector<String> names = Tokens(FLookupField, u";");
  FValueFld = table->FindField(names.empty() ? String() : names[0]);
  if (!FValueFld && RaiseIfMissing) throw EInvalidOperation(Format(DBConsts::SFieldNotFound, {FLookupField}));
  if (names.size() > 1) FValueFld2 = table->FindField(names[1]);
  if (names.size() > 2) FValueFld3 = table->FindField(names[2]);
  // Reflects FLookupField only, since the link-table pass below runs after it. For example, with
  // "A;B;C" and only C missing, it is 2.
  lookupFieldCount = FValueFld3 ? 3 : FValueFld2 ? 2 : FValueFld ? 1 : 0;
  // For a calculated data field, the display field comes from the field's lookup definition unless
  // Selected lists columns. The link table's pairs replace the value fields: "K1;L1;K2;L2" sets
  // FValueFld to L1 and FValueFld2 to L2.
  if (FCombo && FCombo->IsDataFieldCalculated()) {
    TDataSet* edited = FCombo->DataSource() ? FCombo->DataSource()->DataSet() : nullptr;
    if (Selected()->Count() == 0) {
      const String display = qxGetLookupFieldTable(edited, FCombo->DataField());
      if (!display.empty()) FDisplayFld = table->FindField(display);
    }
    const std::vector<String> links = Tokens(qxGetLookupLinkTable(edited, FCombo->DataField()), u";");
    TField** targets[] = {&FValueFld, &FValueFld2, &FValueFld3};
    // Stops at the first pair with an empty name, or after three pairs.
    for (std::size_t pair = 0, slot = 0; pair + 1 < links.size() && slot < 3; pair += 2, ++slot) {
      if (links[pair].empty() || links[pair + 1].empty()) break;
      *targets[slot] = table->FindField(links[pair + 1]);
    }
  }
  if (FValueFld) {
    // The text before the first tab of Selected's first line names the display field. A line
    // without a tab gives none, so the value field is shown.
    if (Selected()->Count() > 0) {
      const String line = Selected()->Strings(0);
      const auto tab = line.find(u'\t');
      FDisplayFld = tab == String::npos ? nullptr : table->FindField(line.substr(0, tab));
    }
    if (!FDisplayFld) FDisplayFld = FValueFld;
  }
  // The navigator link follows the display field on this list's lookup source.
  if (FCombo && FCombo->Navigator() && FDisplayFld && FNavigatorLink) {
    FNavigatorLink->SetFieldName(FDisplayFld->FieldName());
    FNavigatorLink->SetDataSource(FLookupSource);
  }
}

void TqxDBLookupList::BuildFieldMap() {
  // Does not raise here, because BuildFieldMap runs during layout. Without a value field, the base
  // map is not built.
  ResolveLookupFields(false);
  if (!FValueFld) return;
  TqxCustomDBGrid::BuildFieldMap();
}

// The last column fills what the others leave of the client width.
void TqxDBLookupList::SetColumnAttributes() {
  TqxCustomDBGrid::SetColumnAttributes();
  if (DataLink()->FieldCount() == 0) return;
  const Integer first = IndicatorOffset(), last = ColCount() - 1;
  if (last < first) return;
  const Integer lines = FOptions.Contains(LO::loColLines) ? 1 : 0;
  // S is the width taken by every column before the last, plus one pixel per column line.
  Int64 S = 0;  // widths from column lines of any size add up without overflow
  for (Integer c = first; c < last; ++c) S += ColWidths(c) + lines;
  // With widths 100 and 80 plus column lines, S is 182; a client width of 300 passes the 285 test
  // and the last column gets 118. A single column always fills the width.
  if (last == first || S < ClientWidth() - 15) SetColWidths(last, ClientWidth() - static_cast<Integer>(S));
}

// ---- Values ----------------------------------------------------------------------------

bool TqxDBLookupList::CanPosition() {
  // False without a window. A hidden combo placed inside a data grid also gets false, so no search
  // moves that grid's lookup table.
  if (!HandleAllocated()) return false;
  if (!FCombo || FCombo->Visible()) return true;
  return !qxIsKindOfNamed(FCombo->Parent(), u"TqxCustomDBGrid");
}

void TqxDBLookupList::SetValue(const String& Value) {
  // Creates the window when on a form, so CanPosition can allow the search below.
  if (GetParentForm(this)) HandleNeeded();
  if (DataLink()->Active() && FFieldLink->Active() &&
      (FFieldLink->DataSource() == FLookupSource || FFieldLink->DataSet() == LookupTable()))
    RaiseDuplicate();
  // An unchanged value still proceeds while the cursor is on the first data row. For example,
  // FValue "7" with Row() equal to FTitleOffset searches again.
  if (!DataLink()->Active() || !FValueFld || (Value == FValue && Row() != FTitleOffset)) return;
  FValue = Value;
  FHiliteRow = -1;
  // Inside DataChanged, a calculated field's own text is the display value, and no search is made.
  if (inDataChanged > 0 && FCombo && FCombo->IsDataFieldCalculated()) {
    if (TField* field = FCombo->Field()) FDisplayValue = field->Text();
  } else if (FDisplayFld == FValueFld) {
    FDisplayValue = Value;
  } else if (!FCombo || FCombo->Visible() || !qxIsKindOfNamed(FCombo->Parent(), u"TqxCustomDBGrid")) {
    DoLookup(false);
    // Stays empty when the search fails or when no separate display field exists.
    FDisplayValue = FFoundValue && FDisplayFld && FDisplayFld != FValueFld ? FDisplayFld->Text() : String();
  }
}

void TqxDBLookupList::SetDisplayValue(const String& Value) {
  // Returns when the text is unchanged, except on the first data row, as in SetValue.
  if (Value == FDisplayValue && Row() != FTitleOffset) return;
  if (!DataLink()->Active() || !FDisplayFld || !FCombo) return;
  FHiliteRow = -1;
  FFoundValue = false;
  TqxDBCustomLookupCombo* c = FCombo;
  const bool cs = CaseOption(c);
  // Searches with the current FValue, not with the new text. The order is: sequential search, a
  // key on three fields, a key on two fields, a master-source find, an indexed key, and finally a
  // record scan.
  if (c->UseSeqSearch()) FFoundValue = c->LookupSearch(FValue, FLookupField, false, cs, false);
  else if (FValueFld2 && FValueFld3)
    FFoundValue = c->LookupFindKey({FValue, c->RefreshValue2(), c->RefreshValue3()}, 2);
  else if (FValueFld2) FFoundValue = c->LookupFindKey({FValue, c->RefreshValue2()}, 1);
  else if (c->LookupTableHasMasterSource()) FFoundValue = c->FindLookupValue(FValue, FLookupField, false);
  else if (VariableInteger(LookupTable(), u"IndexFieldCount") != 0) FFoundValue = c->LookupFindKey({FValue}, 0);
  else FFoundValue = c->LookupFindRecord(FValue, FLookupField, false, cs);
  // An empty combo value always counts as in the list.
  c->InList = FFoundValue;
  c->TypedInText = c->Text();
  if (c->Value().empty()) c->InList = true;
  FDisplayValue = Value;
  // After a failed search with separate fields, both the value and the display are cleared, so the
  // combo never shows text without a value.
  if (FDisplayFld == FValueFld) {
    FValue = Value;
  } else if (FFoundValue && FValueFld) {
    FValue = FValueFld->Text();
  } else {
    FValue.clear();
    FDisplayValue.clear();
  }
}

void TqxDBLookupList::DoLookup(bool SetToDisplayIndex) {
  if (!CanPosition() || !FCombo) return;
  TDataSet* table = LookupTable();
  if (!table) return;
  // This scoped object is bound to the table for the whole lookup and is released on every return
  // below.
  qxedits::TFindRecordCount bracket(table);
  TqxDBCustomLookupCombo* c = FCombo;
  // A calculated data field is matched through its key pairs. Any other field goes through
  // LocateCurrentValue.
  if (c->IsDataFieldCalculated()) {
    TDataSet* edited = c->DataSource() ? c->DataSource()->DataSet() : nullptr;
    std::vector<String> keys, lookupKeys;
    if (c->IsLookupDataField()) {
      keys = Tokens(c->Field()->KeyFields(), u";");
      lookupKeys = Tokens(c->Field()->LookupKeyFields(), u";");
    } else if (IsTable(table) && !c->LookupTableHasMasterSource()) {
      Variant on(true);
      qxSetVariable(table, u"inLookupLink", on);
      try {
        FFoundValue = qxDoLinkedLookup(edited, table, c->DataField(), DummyString);
      } catch (...) {
        qxSetVariable(table, u"inLookupLink", Variant(false));
        throw;
      }
      qxSetVariable(table, u"inLookupLink", Variant(false));
    } else {
      // "K1;L1;K2;L2" gives keys K1 and K2 with lookup keys L1 and L2. An odd trailing name is
      // dropped.
      const std::vector<String> links = Tokens(qxGetLookupLinkTable(edited, c->DataField()), u";");
      for (std::size_t i = 0; i + 1 < links.size(); i += 2) {
        keys.push_back(links[i]);
        lookupKeys.push_back(links[i + 1]);
      }
    }
    // Only complete pairs count. The last pair alone drives single-key and sequential searches.
    const std::size_t pairs = std::min(keys.size(), lookupKeys.size());
    if (pairs > 0) {
      TField* lastKey = edited ? edited->FindField(keys[pairs - 1]) : nullptr;
      const String lastText = lastKey ? lastKey->Text() : String();
      const String& lastLookup = lookupKeys[pairs - 1];
      if (IsTable(table) && c->LookupTableHasMasterSource()) {
        FFoundValue = c->FindLookupValue(lastText, lastLookup, false);
      } else if (IsTable(table)) {
        c->PrepareLookupIndex(false);
        if (pairs == 1) {
          FFoundValue = c->FindLookupValue(lastText, lastLookup, false);
        } else {
          String fields;
          std::vector<Variant> values;
          for (std::size_t i = 0; i < pairs; ++i) {
            if (i) fields += u";";
            fields += lookupKeys[i];
            TField* key = edited ? edited->FindField(keys[i]) : nullptr;
            values.push_back(Variant(key ? key->Text() : String()));
          }
          FFoundValue = table->Locate(fields, VarArrayOf(values), TLocateOptions{});
        }
      } else {
        FFoundValue = c->LookupSearch(lastText, lastLookup, false, false, false);
      }
    }
    // Switches back to the display index after the search, for browsing.
    if (SetToDisplayIndex) c->PrepareLookupIndex(true);
    if (FFoundValue) {
      if (FValueFld) FValue = FValueFld->Text();
      if (FValueFld2) FValue2 = FValueFld2->Text();
      if (FValueFld3) FValue3 = FValueFld3->Text();
    } else {
      // On failure the table rewinds to its first record and the cached values clear, so no row
      // stays highlighted.
      table->First();
      FValue.clear();
      if (FValueFld2) FValue2.clear();
      if (FValueFld3) FValue3.clear();
      Repaint();
    }
    return;
  }
  if (!FLookupField.empty()) c->PrepareLookupIndex(false);
  // A table in key-entry state is left alone, and FFoundValue keeps its previous result.
  if (table->State() == TDataSetState::dsSetKey) return;
  // An unbound combo that shows its own value takes that value from its text.
  if (!c->DataSource() && FDisplayFld == FValueFld) {
    FValue = c->Text();
    FDisplayValue = FValue;
  }
  LocateCurrentValue();
  // With SetToDisplayIndex, InList and TypedInText are set as in SetDisplayValue, and a miss
  // rewinds to the first record.
  if (SetToDisplayIndex) {
    c->InList = FFoundValue;
    c->TypedInText = c->Text();
    if (c->Value().empty()) c->InList = true;
    c->PrepareLookupIndex(true);
    if (!FFoundValue) table->First();
  }
}

void TqxDBLookupList::LocateCurrentValue(bool ForPaintCopy) {
  // Cleared first, so any early return reports not found.
  FFoundValue = false;
  // A hidden combo in a grid skips the search, except for the copy painted
  // into another row: that row's record is the one to show.
  if (!(ForPaintCopy ? HandleAllocated() : CanPosition()) || !FCombo || FLookupField.empty()) return;
  TqxDBCustomLookupCombo* c = FCombo;
  // A bound combo searches for its field's text; an unbound one searches for its LookupValue.
  const String V = c->Field() ? c->Field()->Text() : c->LookupValue();
  // Uses the same search order as SetDisplayValue, without the indexed test: the last case always
  // uses a single-field key.
  if (c->UseSeqSearch()) FFoundValue = c->LookupSearch(V, FLookupField, false, CaseOption(c), true);
  else if (FValueFld2 && FValueFld3) FFoundValue = c->LookupFindKey({V, c->RefreshValue2(), c->RefreshValue3()}, 2);
  else if (FValueFld2) FFoundValue = c->LookupFindKey({V, c->RefreshValue2()}, 1);
  else if (c->LookupTableHasMasterSource()) FFoundValue = c->FindLookupValue(V, FLookupField, false);
  else FFoundValue = c->LookupFindKey({V}, 0);
}

// ---- Painting and scrolling ------------------------------------------------------------

// Highlight decisions move the data link's active record for the
// comparison instead of searching the lookup table again.
bool TqxDBLookupList::IsCellHighlighted(Integer, Integer DataRow, const String&, TGridDrawState) {
  if (!DataLink()->Active() || !FValueFld) return false;
  bool highlighted;
  // While a row is being chosen by mouse or keys, the highlight follows the cursor row. Otherwise,
  // stored values are compared against the record painted in that row.
  if (CanChangeValue() && (GridState() == TGridState::gsSelecting || FInCellSelect)) {
    highlighted = DataRow + FTitleOffset == Row();
  } else {
    qxgrid::TRecordScope keep(DataLink(), DataRow + FRowOffset);
    highlighted = FValueFld->Text() == FValue && (!FValueFld2 || FValueFld2->Text() == FValue2) &&
                  (!FValueFld3 || FValueFld3->Text() == FValue3);
  }
  // Remembers the painted row so Paint, ScrollRecords and key handling can find the highlight.
  if (highlighted) FHiliteRow = DataRow;
  return highlighted;
}

TqxDBLookupList::TRowsShown TqxDBLookupList::RowsShown() {
  // The snapshot stays invalid unless the list is visible, browsing, unfocused and not selecting.
  // Any of those cases makes RepaintChangedRows fall back to a full repaint.
  TRowsShown shown;
  TDataLink* link = DataLink();
  TDataSet* table = LookupTable();
  if (!HandleAllocated() || !Visible() || !link->Active() || !table || !FValueFld || Focused() ||
      table->State() != TDataSetState::dsBrowse || GridState() == TGridState::gsSelecting || FInCellSelect)
    return shown;
  shown.Valid = true;
  // Records whether part of the window was already waiting to be painted.
  shown.Waiting = GetUpdateRect(Handle(), nullptr, FALSE);
  shown.First = link->FirstRecordPosition();
  shown.Count = link->RecordCount();
  shown.Records = table->RecordCount();
  shown.Current = link->ActiveRecord();
  shown.Highlighted.resize(static_cast<std::size_t>(shown.Count));
  for (Integer r = 0; r < shown.Count; ++r) {
    // (The test IsCellHighlighted makes for a row it paints.)
    qxgrid::TRecordScope keep(link, r + FRowOffset);
    shown.Highlighted[static_cast<std::size_t>(r)] = FValueFld->Text() == FValue &&
                                                     (!FValueFld2 || FValueFld2->Text() == FValue2) &&
                                                     (!FValueFld3 || FValueFld3->Text() == FValue3);
  }
  return shown;
}

// Expects Before to come from RowsShown, taken before a search.
void TqxDBLookupList::RepaintChangedRows(const TRowsShown& Before) {
  // (Whatever waited to be painted before the search is still painted whole.)
  if (!Before.Valid || Before.Waiting) return;
  const TRowsShown after = RowsShown();
  // A change in the window of records or in the record count leaves the whole list to be
  // repainted.
  if (!after.Valid || after.First != Before.First || after.Count != Before.Count || after.Records != Before.Records)
    return;
  // Validates the whole client area, then invalidates only the rows that changed. For example, a
  // value moving from row 2 to row 5 repaints just those two rows.
  ValidateRect(Handle(), nullptr);
  for (Integer r = 0; r < after.Count; ++r) {
    const auto i = static_cast<std::size_t>(r);
    if ((r == Before.Current) != (r == after.Current) || after.Highlighted[i] != Before.Highlighted[i])
      InvalidateDataRow(r - FRowOffset);
  }
}

void TqxDBLookupList::ScrollRecords(Integer Distance) {
  // Keeps the highlight on its record. Scrolling by 3 moves row 5 to row 2. Past the bottom, or
  // below zero, the highlight counts as none, since every test checks for a row of 0 or more.
  if (FHiliteRow >= 0) {
    FHiliteRow -= Distance;
    if (FHiliteRow >= VisibleRowCount()) FHiliteRow = -1;
  }
  TqxCustomDBGrid::ScrollRecords(Distance);
}

void TqxDBLookupList::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  const TRect copy = ARect;
  TqxCustomDBGrid::DrawCell(ACol, ARow, copy, AState);
}

void TqxDBLookupList::Paint() {
  TqxCustomDBGrid::Paint();
  // The focus rectangle spans the highlighted row from the first data column to the last column.
  if (!Focused() || FHiliteRow < 0) return;
  const Integer row = FHiliteRow + FTitleOffset;
  if (row >= RowCount()) return;
  const TRect first = TCustomGrid::CellRect(IndicatorOffset(), row);
  const TRect last = TCustomGrid::CellRect(ColCount() - 1, row);
  Canvas()->DrawFocusRect(TRect{first.Left, first.Top, last.Right, last.Bottom});
}

void TqxDBLookupList::InvalidateDataRow(Integer DataRow) {
  // Negative rows are ignored, so passing an absent highlight of -1 is harmless.
  if (!HandleAllocated() || DataRow < 0) return;
  const TRect cell = TCustomGrid::CellRect(0, DataRow + FTitleOffset);
  // Covers the full client width of the row. Passing FALSE means the background is not erased.
  const RECT r{0, cell.Top, ClientWidth(), cell.Bottom};
  ::InvalidateRect(Handle(), &r, FALSE);
}

void TqxDBLookupList::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  InvalidateDataRow(FHiliteRow);
}

void TqxDBLookupList::CMExit(TMessage& Message) {
  try {
    // Writes the pending value before leaving. If that fails, focus returns to the list and the
    // error propagates before the exit is processed.
    FFieldLink->UpdateRecord();
  } catch (...) {
    SetFocus();
    throw;
  }
  InheritedMessage(Message);
  InvalidateDataRow(FHiliteRow);
}

// The arrows of the bar step past the visible rows' ends.
void TqxDBLookupList::WMVScroll(TMessage& Message) {
  TDataSet* table = LookupTable();
  if (!Visible() || !DataLink()->Active() || !table) {
    InheritedMessage(Message);
    return;
  }
  switch (LOWORD(Message.WParam)) {
    // Moves to the record just above the top visible row. For example, with the active record at
    // 3, MoveBy(-4) is used.
    case SB_LINEUP: table->MoveBy(-(DataLink()->ActiveRecord() + 1)); break;
    // Moves to the record just below the last visible row. For example, 10 records with the active
    // record at 3 give MoveBy(7).
    case SB_LINEDOWN: table->MoveBy(DataLink()->RecordCount() - DataLink()->ActiveRecord()); break;
    case SB_THUMBPOSITION:
      // Dragging the thumb drops the highlight, since its row no longer matches a shown record.
      FHiliteRow = -1;
      InheritedMessage(Message);
      break;
    default: InheritedMessage(Message);
  }
}

void TqxDBLookupList::WMSize(TMessage& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDestroying) || FDestroying) return;
  // A hidden list ignores resizing unless BeAccurate is set. Otherwise the last column is refilled
  // to the new width.
  if (!Visible() && !BeAccurate) return;
  InheritedMessage(Message);
  SetColumnAttributes();
}

void TqxDBLookupList::LinkActive(bool Value) {
  TqxCustomDBGrid::LinkActive(Value);
  // Clearing the value first makes FieldChange apply the field's value even when it equals the old
  // one. For example, with FValue "7" and field "7", SetValue("") sets FValue to "", then
  // FieldChange sets it back to "7" and searches.
  if (DataLink()->Active() && FCombo && !FCombo->InCustomSearch && !FCombo->Navigator()) {
    SetValue(String());
    FieldChange(this);
  }
}

// A library table following its master record looks the value up again.
void TqxDBLookupList::DataChanged() {
  TqxCustomDBGrid::DataChanged();
  TDataSet* table = LookupTable();
  if (!FCombo || !IsTable(table) || !FCombo->LookupTableHasMasterSource()) return;
  if (VariableText(table, u"MASTERFIELDS").empty() || table->State() != TDataSetState::dsBrowse) return;
  if (!FCombo->Field() || ComponentState().Contains(TComponentStateItem::csLoading)) return;
  // inDataChanged guards against re-entry. It is also restored when DataChange throws, and
  // SetValue reads it to take the field's own text.
  if (VariableInteger(table, u"inFindRecordCount") > 0 || inDataChanged > 0) return;
  ++inDataChanged;
  try {
    FValue.clear();
    FCombo->DataChange(FCombo);
  } catch (...) {
    --inDataChanged;
    throw;
  }
  --inDataChanged;
}

void TqxDBLookupList::Loaded() {
  TqxCustomDBGrid::Loaded();
  // FieldChange is skipped while loading, so it runs once loading ends.
  FieldChange(this);
}

void TqxDBLookupList::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomDBGrid::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Drops references to removed components. A cleared lookup source makes LookupTable return null.
  if (FFieldLink && AComponent == FFieldLink->DataSource()) FFieldLink->SetDataSource(nullptr);
  if (AComponent == FLookupSource) FLookupSource = nullptr;
}

void TqxDBLookupList::CreateWnd() {
  TqxCustomDBGrid::CreateWnd();
  FieldChange(this);
}

// ---- Keys ------------------------------------------------------------------------------

void TqxDBLookupList::KeyDown(Word& Key, TShiftState Shift) {
  // The key is saved because the base handler may change or clear it.
  const Word key = Key;
  {
    // FInCellSelect is set only during the base key handling, so IsCellHighlighted follows the
    // cursor row while it moves.
    TFlagScope inSelect(FInCellSelect);
    TqxCustomDBGrid::KeyDown(Key, Shift);
  }
  // Page, End, Home, Up and Down select the new row through ListClick. Left and Right do not.
  if (key >= VK_PRIOR && key <= VK_DOWN && key != VK_LEFT && key != VK_RIGHT && CanChangeValue()) {
    Invalidate();
    ListClick();
  }
}

bool TqxDBLookupList::GridAcceptsKey(Word Key, TShiftState Shift) {
  // Insert is refused. Keys at or below space, and keys past Down, pass through unchanged.
  if (Key == VK_INSERT) return false;
  if (Key <= VK_SPACE || Key > VK_DOWN) return true;
  // Navigation keys start editing the field and mark the combo modified.
  FFieldLink->Edit();
  if (FCombo) FCombo->SetModified(true);
  // Arrow keys are refused when the value cannot change; Page, Home and End continue.
  if (Key >= VK_LEFT && !CanChangeValue()) return false;
  if (!FFieldLink->DataSource() || !FFieldLink->Active()) return true;
  // If a highlighted row differs from the cursor, the cursor moves there first.
  if (FHiliteRow >= 0 && FHiliteRow != DataLink()->ActiveRecord()) {
    MoveColRow(Col(), FHiliteRow + FTitleOffset, true, false);
    DataLink()->SetActiveRecord(FHiliteRow);
    return true;
  }
  if (FHiliteRow >= 0) return true;
  // With no highlight but a found value, DoLookup positions the table on that value.
  if (FFoundValue) {
    DoLookup(true);
    return true;
  }
  // With nothing found, the first record is selected. OnKeyDown is told with key 0, and the key
  // itself is refused.
  if (TDataSet* table = LookupTable()) table->First();
  MoveColRow(Col(), FTitleOffset, true, false);
  Word none = 0;
  if (OnKeyDown) OnKeyDown(this, none, Shift);
  InvalidateDataRow(0);
  ListClick();
  return false;
}

void TqxDBLookupList::KeyPress(Char& Key) {
  TqxCustomDBGrid::KeyPress(Key);
  if (Key == VK_ESCAPE) {
    // Escape restores the field's stored value and is swallowed.
    FFieldLink->Reset();
    Key = 0;
  } else if (Key >= u' ') {
    FFieldLink->Edit();
  }
}

// ---- Mouse -----------------------------------------------------------------------------

void TqxDBLookupList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && CanFocus() && TabStop()) {
    SetFocus();
    TCustomForm* form = GetParentForm(this);
    // If focus went elsewhere, for example when another control kept it, the mouse capture is
    // released and the click is dropped.
    if (form && form->ActiveControl() != this) {
      ReleaseCapture();
      return;
    }
  }
  if (Shift.Contains(TShiftStateItem::ssDouble)) {
    DblClick();
    return;
  }
  if (Button == TMouseButton::mbLeft && DataLink()->Active() && FDisplayFld) {
    const TGridCoord cell = MouseCoord(X, Y);
    // With titles, a click on grid row 3 becomes data row 2. Title clicks and clicks below the
    // last record are ignored.
    const Integer dataRow = cell.Y - FTitleOffset;
    if (cell.Y >= FTitleOffset && dataRow < DataLink()->RecordCount()) {
      FFieldLink->Edit();
      SetGridState(TGridState::gsSelecting);
      SetTimer(Handle(), 1, 60, nullptr);
      InvalidateDataRow(FHiliteRow);
      InvalidateDataRow(dataRow);
      MoveColRow(Col(), cell.Y, true, false);
      DataLink()->SetActiveRecord(dataRow);
    }
  }
  // OnMouseDown is raised here directly instead of through the base MouseDown.
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TqxDBLookupList::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqxCustomDBGrid::MouseMove(Shift, X, Y);
  if (GridState() == TGridState::gsSelecting && DataLink()->Active()) DataLink()->SetActiveRecord(Row() - FTitleOffset);
}

void TqxDBLookupList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Read before the base call, which may end the selecting state.
  const bool selecting = GridState() == TGridState::gsSelecting;
  TqxCustomDBGrid::MouseUp(Button, Shift, X, Y);
  if (!selecting) return;
  if (DataLink()->Active()) DataLink()->SetActiveRecord(Row() - FTitleOffset);
  ListClick();
}

// An unbound list can always change its value; a bound list can only while its field link is
// editing.
bool TqxDBLookupList::CanChangeValue() { return !FFieldLink->DataSource() || FFieldLink->Editing(); }

void TqxDBLookupList::ListClick() {
  // A read-only combo, or a list without a display field, keeps its values but still raises
  // OnListClick.
  if (CanChangeValue() && !(FCombo && FCombo->ReadOnly()) && FDisplayFld) {
    // Marks the link modified, so FieldUpdateData writes FValue back to the field.
    if (FFieldLink->Editing()) FFieldLink->Modified();
    FDisplayValue = FDisplayFld->Text();
    // The value equals the display text when both use one field or when no value field exists.
    FValue = FDisplayFld == FValueFld || !FValueFld ? FDisplayValue : FValueFld->Text();
    if (FValueFld2) FValue2 = FValueFld2->Text();
    if (FValueFld3) FValue3 = FValueFld3->Text();
  }
  if (OnListClick) OnListClick(this);
}

// ---- The field link's handlers ---------------------------------------------------------

void TqxDBLookupList::FieldChange(TObject*) {
  // Skipped while loading; Loaded repeats the call.
  if (FFieldLink->Field() && !ComponentState().Contains(TComponentStateItem::csLoading))
    SetValue(FFieldLink->Field()->AsString());
}

void TqxDBLookupList::FieldUpdateData(TObject*) {
  if (TField* field = FFieldLink->Field()) field->SetAsString(FValue);
}

void TqxDBLookupList::FieldActiveChange(TObject*) {
  if (FFieldLink->Active() && DataLink()->Active()) FieldChange(this);
}

// ---- The popup grid --------------------------------------------------------------------

TqxPopupGrid::TqxPopupGrid(TComponent* AOwner) : TqxDBLookupList(AOwner) {
  // The owner must be a lookup combo; any other owner raises EInvalidCast.
  FCombo = dynamic_cast<TqxDBCustomLookupCombo*>(AOwner);
  if (!FCombo) throw EInvalidCast(u"Invalid class typecast");
  SetControlStyle(ControlStyle() + TControlStyleItem::csNoDesignVisible + TControlStyleItem::csReplicatable);
  FAcquireFocus = false;
  SetTabStop(false);
}

void TqxPopupGrid::CreateParams(TCreateParams& Params) {
  TqxDBLookupList::CreateParams(Params);
  Params.Style |= WS_BORDER;
  // The popup is a bordered tool window that keeps only the reading-order and scroll-bar side bits
  // of its extended style.
  Params.ExStyle = WS_EX_TOOLWINDOW | (Params.ExStyle & (WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR));
  Params.WindowClass.style = CS_SAVEBITS;
}

// The window floats on the desktop while the control stays the combo's
// child; its window procedure is told it has the focus, so it draws its
// focused look while the combo keeps the keyboard.
void TqxPopupGrid::CreateWnd() {
  TqxDBLookupList::CreateWnd();
  // Not done while designing.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) ::SetParent(Handle(), 0);
  CallWindowProc(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
  // With the window now existing, the combo refreshes its value through DataChange.
  FCombo->DataChange(FCombo);
}

void TqxPopupGrid::WMLButtonUp(TMessage& Message) {
  InheritedMessage(Message);
  // Releasing the button anywhere in the popup closes it through the combo after the base
  // handling.
  FCombo->CloseUp(true);
}

void TqxPopupGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Starts editing before the base MouseDown, so CanChangeValue sees an editing field.
  FCombo->EditField();
  TqxDBLookupList::MouseDown(Button, Shift, X, Y);
}

bool TqxPopupGrid::CanChangeValue() {
  TDataSource* source = FCombo->DataSource();
  if (!source || FCombo->FieldLink()->Editing()) return true;
  // A non-calculated field of a bound combo can change only while editing. A calculated one also
  // can when its dataset is in edit or insert, or when the source's AutoEdit is set.
  if (!FCombo->IsDataFieldCalculated()) return false;
  const TDataSetState state = source->State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || source->AutoEdit();
}

void TqxPopupGrid::LinkActive(bool Value) {
  // Ignored until the popup has a parent.
  if (!Parent()) return;
  TqxDBLookupList::LinkActive(Value);
  if (!DataLink()->Active()) return;
  // Resolves the fields, raising if the first lookup field is missing.
  if (!FValueFld) ResolveLookupFields(true);
  if (FCombo->InCustomSearch || FCombo->Navigator()) return;
  SetValue(String());
  FCombo->DataChange(FCombo);
}

// ---- The button ------------------------------------------------------------------------

TqxDBCustomLookupCombo* TqxLookupComboButton::Combo() const { return dynamic_cast<TqxDBCustomLookupCombo*>(Edit()); }

void TqxLookupComboButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqxDBCustomLookupCombo* combo = Combo();
  if (!combo) {
    qxedits::TqxEditComboButton::MouseDown(Button, Shift, X, Y);
    return;
  }
  const bool wasOpen = combo->GetDroppedDown();
  // A closed combo takes focus first. If focus is refused, the button does nothing.
  if (!wasOpen && !combo->Focused() && combo->CanFocus()) {
    combo->SetFocus();
    TCustomForm* form = GetParentForm(combo);
    // In an MDI child, the form's active control being the combo also counts as focused.
    if (!form || form->FormStyle() != TFormStyle::fsMDIChild) {
      if (!combo->Focused()) return;
    } else if (!combo->Focused() && form->ActiveControl() != combo) {
      return;
    }
  }
  qxedits::TqxEditComboButton::MouseDown(Button, Shift, X, Y);
  if (!qxIsParentTransparent(combo)) Update();
  combo->RefreshButtonArea();
  // If the base handling already opened the drop-down, nothing more is done.
  if (!wasOpen && combo->GetDroppedDown()) return;
  if (wasOpen) {
    // Closing by the button accepts the current grid row, but only when the typed text was found
    // in the list.
    if (combo->InList) combo->GridClick(combo);
    combo->CloseUp(true);
  } else {
    combo->DropDown();
  }
}

void TqxLookupComboButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  qxedits::TqxEditComboButton::MouseUp(Button, Shift, X, Y);
  if (TqxDBCustomLookupCombo* combo = Combo()) combo->RefreshButtonArea();
}

void TqxLookupComboButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  qxedits::TqxEditComboButton::MouseMove(Shift, X, Y);
  TqxDBCustomLookupCombo* combo = Combo();
  if (!combo || !Shift.Contains(TShiftStateItem::ssLeft) || !Parent() || !Parent()->HandleAllocated()) return;
  // Only a drag with the left button while the combo's window holds the capture hands the press
  // over to the list.
  if (GetCapture() == Parent()->Handle()) qxedits::ForwardMouseToList(this, combo->Grid(), X, Y);
}

namespace qxedits {

void ForwardMouseToList(TControl* Source, TqxDBLookupList* List, Integer X, Integer Y) {
  if (!List || !List->Visible() || !List->HandleAllocated()) return;
  const TPoint screen = Source->ClientToScreen(TPoint{X, Y});
  const TPoint origin = List->ClientToScreen(TPoint{0, 0});
  // Positions outside the list's client rectangle are ignored; the edges themselves count as
  // inside.
  if (screen.X < origin.X || screen.Y < origin.Y || screen.X > origin.X + List->ClientWidth() ||
      screen.Y > origin.Y + List->ClientHeight())
    return;
  // Ends the press on the source, then sends a left-button press to the list in its own
  // coordinates, so the list starts selecting from there.
  Source->Perform(WM_LBUTTONUP, 0, MAKELPARAM(screen.X, screen.Y));
  const TPoint local = List->ScreenToClient(screen);
  SendMessageW(List->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.X, local.Y));
}

}  // namespace qxedits
