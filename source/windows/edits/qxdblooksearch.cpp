// The lookup combo's search over its lookup table: the choice between a
// sequential and an indexed search, the search of one field with its
// partial and case options, the custom search that may replace it, the
// positioning of indexed tables, and the incremental search run by the
// search timer, which completes the typed text with the matching record.
//
// Indexed tables are the library's own table family, recognised by class
// name only ("TqxTable", "TqxQuery", "TTable"): every request to them goes
// by name through the foundation's routines, and a data set that lacks a
// method or variable answers unassigned, which every test here reads as
// no (0, false, empty). Plain data sets take the sequential road: Locate
// under the hourglass, or the library's locate routine.
#include <algorithm>

#include "platform/core/FlagScope.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/DataLinks.h"
#include "platform/db/FieldDefs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

// An unassigned answer (a data set without the request) reads as no.
bool Unassigned(const Variant& V) { return V.IsNull() || V.IsEmpty(); }
// Reads a named variable of the data set and counts it as true only when the answer is assigned
// and reads true, so a data set without that variable gives false.
bool VarFlag(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return !Unassigned(v) && v.AsBoolean();
}
// Gives 0 for an unassigned answer. A plain data set without IndexFieldCount therefore reports 0,
// which UseSeqSearch reads as a reason to search sequentially.
Integer VarCount(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return Unassigned(v) ? 0 : v.AsInteger();
}

// A partial search matches at the start of the field's text; any other search must match exactly.
TqxLocateMatchType MatchOf(bool PartialMatch) {
  return PartialMatch ? TqxLocateMatchType::mtPartialMatchStart : TqxLocateMatchType::mtExactMatch;
}

// A query's published MethodIsValidIndexField(FieldName, CaseSensitive):
// whether an index supports a search on the field; false when absent.
bool QueryHasIndexFor(TDataSet* Query, const String& FieldName, bool CaseSensitive) {
  Variant args[] = {Variant(FieldName), Variant(CaseSensitive)};
  Variant result;
  // False when the method cannot be invoked or its answer is unassigned; otherwise the boolean it
  // returned.
  return TryInvokeMethod(Query, u"MethodIsValidIndexField", args, &result) && !Unassigned(result) && result.AsBoolean();
}

// The first tab-separated item of a column line: its field name.
String ColumnField(const String& Line) { return Line.substr(0, Line.find(u'\t')); }

// The last ";"-separated name of a lookup field list.
String LastSpecName(const String& Spec) {
  // Takes the text after the last semicolon, or the whole spec when it has none. For example,
  // "Country;City" gives "City".
  const std::size_t p = Spec.rfind(u';');
  return p == String::npos ? Spec : Spec.substr(p + 1);
}

// Detaches the navigator link's data-change handler while a search moves
// the lookup table, and puts it back on every exit.
class TNavigatorLinkPause {
 public:
  // Saves the link's handler and clears it. A null link does nothing here and nothing on
  // destruction.
  explicit TNavigatorLinkPause(TFieldDataLink* Link) : link_(Link) {
    if (link_) {
      saved_ = link_->OnDataChange;
      link_->OnDataChange = nullptr;
    }
  }
  // Restores the saved handler when the scope ends, including when a search throws.
  ~TNavigatorLinkPause() {
    if (link_) link_->OnDataChange = saved_;
  }
  // Copying is deleted so that the handler is restored exactly once.
  TNavigatorLinkPause(const TNavigatorLinkPause&) = delete;
  TNavigatorLinkPause& operator=(const TNavigatorLinkPause&) = delete;

 private:
  TFieldDataLink* link_;
  TNotifyEvent saved_;
};

}  // namespace

// ---- The indexed-table requests ----------------------------------------------------------

TDataSet* TqxDBCustomLookupCombo::IndexedLookupTable() {
  // Returns the lookup table only when it is of the TqxTable kind, and nullptr otherwise. Callers
  // such as PaintedText and PrepareLookupIndex use the result as that test.
  TDataSet* table = LookupTable();
  return qxIsKindOfNamed(table, u"TqxTable") ? table : nullptr;
}

// True only for a TqxTable-kind table whose master source is set.
bool TqxDBCustomLookupCombo::LookupTableHasMasterSource() {
  TDataSet* table = LookupTable();
  return table && qxIsKindOfNamed(table, u"TqxTable") && qxGetMasterSource(table);
}

// At most Count + 1 values are sent, and a negative Count sends one. For example, three values
// with Count 2 send all three; the same values with Count 0 send only the first.
bool TqxDBCustomLookupCombo::LookupFindKey(const std::vector<Variant>& Values, Integer Count) {
  // Count is the highest index of the key values sent.
  const std::size_t n = std::min<std::size_t>(Values.size(), static_cast<std::size_t>(std::max(Count, 0)) + 1);
  Variant found;
  qxGetVariableWithParams2(LookupTable(), u"qxFindKey", std::vector<Variant>(Values.begin(), Values.begin() + n), {},
                           found);
  return !Unassigned(found) && found.AsBoolean();
}

// FieldPos goes to qxFindNearest as its second parameter. Callers pass either the number of master
// fields or the search field's index position.
bool TqxDBCustomLookupCombo::LookupFindNearest(const String& Value, Integer FieldPos) {
  Variant found;
  qxGetVariableWithParams(LookupTable(), u"qxFindNearest", VarArrayOf({Variant(Value), Variant(FieldPos)}), found);
  return !Unassigned(found) && found.AsBoolean();
}

bool TqxDBCustomLookupCombo::LookupFindRecord(const String& Value, const String& FieldName, bool PartialMatch,
                                              bool CaseSensitive) {
  return qxCallFindRecord(LookupTable(), Variant(Value), FieldName, PartialMatch, CaseSensitive);
}

// The object the table reports at IndexFields[Index], cast to a field. Callers treat a null result
// as absent.
TField* TqxDBCustomLookupCombo::GetIndexField(Integer Index) {
  return DynCast<TField>(qxGetVariableObject(LookupTable(), u"IndexFields", Variant(Index)));
}

void TqxDBCustomLookupCombo::SetLookupIndexForField(const String& FieldName) {
  qxSetIndexContainingField(LookupTable(), FieldName);
}

// Acts only on TqxTable kinds. The list is passed as an object argument, and whether the invoke
// succeeded is not checked.
void TqxDBCustomLookupCombo::SetLookupIndexForFields(TStrings* Fields) {
  TDataSet* table = LookupTable();
  if (!qxIsKindOfNamed(table, u"TqxTable")) return;
  Variant args[] = {Variant::FromObject(Fields)};
  TryInvokeMethod(table, u"setToIndexContainingFields", args);
}

// ---- The choice of road ------------------------------------------------------------------

bool TqxDBCustomLookupCombo::UsesDBaseExpressionIndex() {
  // True only when the index definitions can be read, the table is a TqxTable reporting
  // isDBaseTable, a search field is set, and the current IndexName names a definition with the
  // ixExpression option.
  TDataSet* table = LookupTable();
  TIndexDefs* defs = nullptr;
  if (!qxGetIndexDefs(table, defs) || !defs || !qxIsKindOfNamed(table, u"TqxTable")) return false;
  if (!VarFlag(table, u"isDBaseTable") || FSearchField.empty()) return false;
  Variant name;
  qxGetVariable(table, u"IndexName", name);
  TIndexDef* def = Unassigned(name) ? nullptr : defs->FindDef(VarToStr(name));
  return def && def->Options().Contains(TIndexOption::ixExpression);
}

// A table is searched sequentially when it has no usable index definitions, is not an indexed
// kind, reports zero index fields, or has a custom search handler. A dBase expression index still
// takes the indexed road, even when a custom handler is assigned.
bool TqxDBCustomLookupCombo::UseSeqSearch() {
  TDataSet* table = LookupTable();
  TIndexDefs* defs = nullptr;
  const bool indexedKind = qxIsKindOfNamed(table, u"TqxTable");
  bool sequential = !qxGetIndexDefs(table, defs) || !defs || !indexedKind || defs->Count() == 0 ||
                    VarCount(table, u"IndexFieldCount") == 0 || OnPerformCustomSearch.Assigned();
  if (sequential && indexedKind && UsesDBaseExpressionIndex()) sequential = false;
  return sequential;
}

// Returns -1 without index fields or for a non-TqxTable, and 0 when no search field is set.
// Otherwise it returns the case-insensitive position among the index fields. For example, index
// fields Country and City with search field "city" give 1.
Integer TqxDBCustomLookupCombo::SearchFieldIndexPos() {
  TDataSet* table = LookupTable();
  if (!qxTableHasIndexFields(table) || !qxIsKindOfNamed(table, u"TqxTable")) return -1;
  if (FSearchField.empty()) return 0;
  const String wanted = LowerCase(FSearchField);
  const Integer count = VarCount(table, u"IndexFieldCount");
  for (Integer i = 0; i < count; ++i) {
    TField* f = GetIndexField(i);
    if (f && LowerCase(f->FieldName()) == wanted) return i;
  }
  return -1;
}

// ---- Searching one field ---------------------------------------------------------------------

void TqxDBCustomLookupCombo::DoPerformCustomSearch(const String& SearchField, const String& SearchValue,
                                                   bool PerformLookup, bool& Found) {
  // Without a handler, Found keeps the value the caller passed in.
  if (OnPerformCustomSearch.Assigned())
    OnPerformCustomSearch(this, LookupTable(), SearchField, SearchValue, PerformLookup, Found);
}

bool TqxDBCustomLookupCombo::LookupSearch(const String& SearchValue, const String& SearchField, bool PartialMatch,
                                          bool CaseSensitive, bool PerformLookup) {
  if (InCustomSearch) return false;  // no re-entry from a custom handler
  TDataSet* table = LookupTable();
  const bool custom = OnPerformCustomSearch.Assigned();
  String value = SearchValue;
  bool found = false;
  // An indexed table without a custom handler searches through FindRecord with the caller's
  // partial and case options.
  if (!custom && qxIsKindOfNamed(table, u"TqxTable")) {
    found = LookupFindRecord(value, SearchField, PartialMatch, CaseSensitive);
  } else {
    TField* f = table ? table->FindField(SearchField) : nullptr;
    // When the search covers a single field and the current record already holds the value, the
    // table is not moved; the grid is only repainted and the search reports a match.
    if (SearchField.find(u';') == String::npos && f && f->AsString() == value) {
      FGrid->Invalidate();
      return true;
    }
    // The typed text is cut to what a string field can hold, never between
    // the halves of a surrogate pair.
    if (auto* s = DynCast<TStringField>(f); s && s->Size() > 0 && Text().size() > static_cast<std::size_t>(s->Size()))
      value = String(LeftUnits(value, static_cast<std::size_t>(s->Size())));
    // An empty value never reaches the custom handler and counts as not found.
    if (custom) {
      if (value.empty()) {
        FGrid->Invalidate();
        return false;
      }
      // Both flags are scoped around the handler. The InCustomSearch flag is what makes the check
      // at the top refuse a nested search.
      TFlagScope skip(SkipDataChange), searching(InCustomSearch);
      DoPerformCustomSearch(SearchField, value, PerformLookup, found);
      // The handler's answer is returned as it stands, without the containment check at the end.
      return found;
    }
    if (value.empty() || !qxIsValidFieldValue(f, value)) {
      FGrid->Invalidate();
      return false;
    }
    // When the locate method is not chosen for searching, the library's locate routine runs with
    // the caller's case option.
    if (!qxGlobalIntl->UseLocateMethodForSearch()) {
      found = qxFindValue(table, value, SearchField, MatchOf(PartialMatch), CaseSensitive);
    } else if (f->Calculated() || f->Lookup()) {
      found = qxFindValue(table, value, SearchField, MatchOf(PartialMatch), false);
    } else if (qxIsKindOfNamed(table, u"TqxQuery") && VarFlag(table, u"IsLiveQuery")) {
      TBusyCursor busy;
      const auto byLocator = [&] {
        return qxFindValue(table, value, SearchField, MatchOf(PartialMatch), CaseSensitive);
      };
      // A live query that has a data source goes straight to the locate routine.
      if (qxGetDataSourceProp(table)) {
        found = byLocator();
      } else {
        try {
          using LO = TLocateOption;
          // An index that ignores case is tried first, and then sets loCaseInsensitive whatever
          // CaseSensitive says. A case-sensitive index is tried next, and with neither the locate
          // routine is used.
          if (QueryHasIndexFor(table, SearchField, false))
            found = table->Locate(SearchField, Variant(value),
                                  PartialMatch ? TLocateOptions{LO::loCaseInsensitive, LO::loPartialKey}
                                               : TLocateOptions{LO::loCaseInsensitive});
          else if (QueryHasIndexFor(table, SearchField, true))
            found = table->Locate(SearchField, Variant(value),
                                  PartialMatch ? TLocateOptions{LO::loPartialKey} : TLocateOptions{});
          else found = byLocator();
        } catch (const Exception&) {
          // A live query that cannot search by its index falls back on the
          // library's locate routine.
          found = byLocator();
        }
      }
    } else if (qxIsKindOfNamed(table, u"TqxQuery")) {
      TBusyCursor busy;
      using LO = TLocateOption;
      // For other queries, a partial search ignores case, while an exact search uses no options at
      // all, whatever CaseSensitive is.
      found = table->Locate(SearchField, Variant(value),
                            PartialMatch ? TLocateOptions{LO::loCaseInsensitive, LO::loPartialKey} : TLocateOptions{});
    } else {
      TBusyCursor busy;
      // Plain data sets build their Locate options directly from the two flags.
      TLocateOptions options;
      if (!CaseSensitive) options += TLocateOption::loCaseInsensitive;
      if (PartialMatch) options += TLocateOption::loPartialKey;
      found = table->Locate(SearchField, Variant(value), options);
    }
  }
  // Whatever road found it, the record must contain what was searched for.
  if (found && AnsiUpperCase(table->FieldByName(SearchField)->AsString()).find(AnsiUpperCase(value)) == String::npos)
    found = false;
  return found;
}

// The order of tries is: work out the master-detail case, the exact-match shortcut, FindRecord,
// the nearest search past the master fields, and finally the index position or a sequential
// LookupSearch.
bool TqxDBCustomLookupCombo::FindLookupValue(const String& Value, const String& FieldName, bool PartialMatch) {
  TDataSet* table = LookupTable();
  const bool caseSensitive = FSeqSearchOptions.Contains(TqxSeqSearchOption::ssoCaseSensitive);
  const bool master = LookupTableHasMasterSource();
  bool useFindRecord = false;
  Integer masterCount = 0;
  if (master) {
    Variant masterFields;
    qxGetVariable(table, u"masterFields", masterFields);
    // With no master field list readable, only FindRecord can be used.
    if (Unassigned(masterFields)) {
      useFindRecord = true;
    } else {
      const String names = VarToStr(masterFields);
      // The number of master fields is the semicolon count plus one; "CustNo;OrderNo" gives 2. The
      // index field at that position must be FieldName for a nearest search to follow the master
      // key.
      masterCount = static_cast<Integer>(std::count(names.begin(), names.end(), u';')) + 1;
      // When the master fields fill the whole index, no index field is left to search on.
      if (masterCount >= VarCount(table, u"IndexFieldCount")) {
        useFindRecord = true;
      } else {
        TField* f = GetIndexField(masterCount);
        useFindRecord = !f || !SameText(f->FieldName(), FieldName);
      }
    }
  }
  if (!PartialMatch) {
    TField* f = table ? table->FindField(FieldName) : nullptr;
    // In an exact search, a current record whose field text already matches under qxStrSameText
    // ends the search without moving the table.
    if (f && qxStrSameText(f->AsString(), Value)) return true;
  }
  if (useFindRecord) return LookupFindRecord(Value, FieldName, PartialMatch, caseSensitive);
  if (master) return LookupFindNearest(Value, masterCount);
  const Integer p = SearchFieldIndexPos();
  // A search field outside the index falls back to LookupSearch with PerformLookup false.
  return p < 0 ? LookupSearch(Value, FieldName, PartialMatch, caseSensitive, false) : LookupFindNearest(Value, p);
}

// ---- Index preparation ------------------------------------------------------------------------

void TqxDBCustomLookupCombo::PrepareLookupIndex(bool ForSearch) {
  TDataSet* table = LookupTable();
  // Acts only on tables of the TTable kind that are not queries.
  if (!qxIsKindOfNamed(table, u"TTable") || qxIsQueryTable(table)) return;
  const bool master = LookupTableHasMasterSource();
  if (!ForSearch) {
    if (master) {
      // The last name of the lookup field list becomes the search field. Its current value is
      // found again after the index is set, so the table returns to the record it stood on.
      FSearchField = LastSpecName(LookupField());
      TField* f = table->FindField(FSearchField);
      const String v = f ? f->AsString() : String();
      if (IndexedLookupTable()) SetLookupIndexForField(LookupField());
      FindLookupValue(v, FSearchField, false);
    } else if (IndexedLookupTable()) {
      SetLookupIndexForField(LookupField());
    } else {
      // A table of the TTable kind that is not indexed gets the whole lookup field list as its
      // IndexFieldNames.
      qxSetVariable(table, u"IndexFieldNames", Variant(LookupField()));
    }
    return;
  }
  // A preparation for search acts only when FOrderByDisplay is set.
  if (!FOrderByDisplay) return;
  TStrings* selected = Selected();
  String displayName, v;
  // With no columns chosen, one column is added as name, width and label separated by tabs. It
  // names the display field for a calculated data field, and otherwise the first name in
  // LookupField.
  if (selected->Count() == 0) {
    if (IsDataFieldCalculated()) {
      displayName = FGrid->FDisplayFld ? FGrid->FDisplayFld->FieldName() : String();
    } else {
      Integer pos = 1;
      qxStrNextToken(LookupField(), u";", pos, displayName);
    }
    if (TField* f = table->FindField(displayName))
      selected->Add(f->FieldName() + u"\t" + IntToStr(f->DisplayWidth()) + u"\t" + f->DisplayLabel());
  } else {
    // Otherwise the first column's field is used, along with its current value, so that a
    // master-detail table can find that value again.
    displayName = ColumnField(selected->Strings(0));
    if (TField* f = table->FindField(displayName)) v = f->AsString();
  }
  if (IndexedLookupTable()) SetLookupIndexForFields(selected);
  else if (!master) qxUseIndexForFields(table, displayName);
  // When the column list was empty, v is still empty, so the value searched for afterwards is the
  // empty string.
  if (master && selected->Count() > 0) {
    FSearchField = ColumnField(selected->Strings(0));
    FindLookupValue(v, FSearchField, false);
  }
}

// ---- The incremental search ---------------------------------------------------------------------

void TqxDBCustomLookupCombo::IncrementalSearch(TObject*) {
  // The timer fires once per start; it is switched off before any exit.
  FTimer->SetEnabled(false);
  TDataSet* table = LookupTable();
  const String text = Text();
  // Nothing happens when the text is unchanged since the last search, when there is no table, or
  // when the table is inactive and there is no custom handler.
  if (text == FLastSearchKey || !table || !(table->Active() || OnPerformCustomSearch.Assigned())) return;
  TNavigatorLinkPause pause(FGrid->FNavigatorLink);
  // The open drop-down's rows as painted before the search.
  const TqxDBLookupList::TRowsShown shown = FGrid->RowsShown();

  bool dropPending = false;
  // Drops the list only if the search set dropPending and InAutoDropDown is still on, then clears
  // InAutoDropDown. The early return on invalid text in the dBase branch skips it.
  const auto dropIfPending = [&] {
    if (dropPending && InAutoDropDown) {
      DropDown();
      InAutoDropDown = false;
    }
  };
  if (!FGrid->Visible() && !text.empty()) {
    if (!FAutoDropDown && FShowMatchText && FStyle == TqxDBLookupComboStyle::csDropDown) {
      PrepareLookupIndex(true);
    } else if (FAutoDropDown) {
      PrepareLookupIndex(true);
      dropPending = true;
    }
  }
  // A search is partial while the list shows, during an automatic drop-down, or when editable text
  // shows its match; otherwise it is exact.
  const bool partial = FGrid->Visible() || InAutoDropDown || (CanEdit() && FShowMatchText);
  const bool caseSensitive = FSeqSearchOptions.Contains(TqxSeqSearchOption::ssoCaseSensitive);
  // byKey is passed to FindLookupValue as its PartialMatch, so a search with the list shown or
  // dropping matches at the start of the field.
  const bool byKey = FGrid->Visible() || InAutoDropDown;
  TField* display = FGrid->FDisplayFld;
  const String displayName = display ? display->FieldName() : String();

  if (UseSeqSearch()) {
    if (!(FSeqSearchOptions.Contains(TqxSeqSearchOption::ssoEnabled) || OnPerformCustomSearch.Assigned()) ||
        displayName.empty()) {
      dropIfPending();
      return;
    }
    // The sequential search looks for Value() in the display field and does not pass
    // PerformLookup.
    InList = LookupSearch(Value(), displayName, partial, caseSensitive, false);
    // A partial miss on a display field that is also the value field clears the value and skips
    // completion.
    if (partial && !InList && display == FGrid->FValueFld) {
      FGrid->FValue.clear();
      dropIfPending();
      return;
    }
    TypedInText = text;
    FGrid->FDisplayValue = display->AsString();
    // For example, typing "Paris1" while the record shows "Paris" leaves the text out of the list,
    // because the matched display text is shorter than what was typed.
    if (InList && FGrid->FDisplayValue.size() < text.size()) InList = false;
  } else {
    PrepareLookupIndex(true);
    // A dBase expression index is searched by placing the typed text in the key buffer and moving
    // to the nearest record. The text counts as found when the field starts with it, ignoring
    // case.
    if (UsesDBaseExpressionIndex()) {
      TField* f = table->FindField(FSearchField);
      if (!qxIsValidFieldText(f, text)) return;
      qxSetVariable(table, u"EditKey", Variant());
      f->SetAsString(text);
      qxSetVariable(table, u"GoToNearest", Variant());
      FGrid->FDisplayValue = f->AsString();
      InList = AnsiUpperCase(f->AsString()).starts_with(AnsiUpperCase(text));
    } else {
      const Integer p = SearchFieldIndexPos();
      // When the first index field is not the display field, the display field is searched only if
      // sequential search is enabled.
      if (p == 0 && GetIndexField(0) != display) {
        if (FSeqSearchOptions.Contains(TqxSeqSearchOption::ssoEnabled))
          InList = FindLookupValue(text, displayName, byKey);
      } else if (p < 0) {
        InList = FindLookupValue(text, FSearchField, byKey);
      } else {
        if (byKey) {
          InList = LookupFindNearest(text, p);
        } else {
          std::vector<Variant> key;
          // For an exact key at position 1 or 2, the current record's earlier index fields come
          // first. At p = 2 the key is [field 0, field 1, text] and Count is 2; any other p sends
          // the text alone with Count 0.
          if (p == 1 || p == 2)
            for (Integer i = 0; i < p; ++i) key.push_back(Variant(GetIndexField(i)->AsString()));
          key.push_back(Variant(text));
          InList = LookupFindKey(key, p == 1 || p == 2 ? p : 0);
        }
        TypedInText = text;
        if (TField* f = GetIndexField(p)) FGrid->FDisplayValue = f->AsString();
      }
    }
  }

  // The values of the record the search reached.
  if (FGrid->FValueFld) FGrid->FValue = FGrid->FValueFld->AsString();
  if (FGrid->FValueFld2) FGrid->FValue2 = FGrid->FValueFld2->AsString();
  if (FGrid->FValueFld3) FGrid->FValue3 = FGrid->FValueFld3->AsString();
  // With the list hidden, no row is highlighted.
  if (!FGrid->Visible()) FGrid->FHiliteRow = -1;
  // Only the rows that differ from the snapshot taken before the search are repainted.
  FGrid->RepaintChangedRows(shown);

  // Completion: the record's display text, the part not typed selected.
  if (InList && FShowMatchText && FLastSearchKey != u"~~~~" && display) {
    const Integer caret = SelStart();
    // The kept part is the text up to the caret, or the whole text when the caret is at 0. For
    // example, "Lon" with the caret at 3 and a record "London" selects "don", starting at 3 with
    // length 3.
    const String keep = caret == 0 ? text : text.substr(0, std::min<std::size_t>(caret, text.size()));
    const String completed = display->AsString();
    SetText(completed);
    SetModified(true);
    SetSelStart(static_cast<Integer>(keep.size()));
    SetSelLength(static_cast<Integer>(completed.size()) - static_cast<Integer>(keep.size()));
    if (!FGrid->Visible()) FGrid->FHiliteRow = 0;
  }
  // The completed text is remembered, so a timer tick with the same text does nothing.
  FLastSearchKey = Text();
  dropIfPending();
}

void TqxDBCustomLookupCombo::StartSearchTimer() {
  // The interval changes only for a positive delay; otherwise the timer keeps its current
  // interval.
  if (FSearchDelay > 0) FTimer->SetInterval(static_cast<Cardinal>(FSearchDelay));
  FTimer->SetEnabled(true);
}

void TqxDBCustomLookupCombo::PerformSearch() {
  // Clearing the last key makes the search run even when the text has not changed.
  FLastSearchKey.clear();
  IncrementalSearch();
}
