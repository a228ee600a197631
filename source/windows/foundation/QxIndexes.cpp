/*
 * Reads and drives a data set's active index through properties and variables looked up by name,
 * so any data set class can be handled. The getters feed qxFindActiveIndex, and the field-count,
 * field-by-position and case-sensitivity queries build on its answer. qxSortByField and
 * qxUseIndexForFields pick or create definitions and select them through IndexName or
 * IndexFieldNames. qxFindIndexedValue checks the text against the key field's type, narrows with
 * the library table's range variables when they apply or otherwise uses First or Locate, and then
 * judges the record reached. qxFindValue answers from the current record, or else passes the
 * search to the hook held in one file-level pointer.
 */
#include "source/windows/foundation/QxIndexes.h"

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/QxText.h"

namespace {

// Nil when the object publishes no IndexDefs, and every caller stops there.
TIndexDefs* DefsOf(TObject* DataSet) {
  TIndexDefs* defs = nullptr;
  qxGetIndexDefs(DataSet, defs);
  return defs;
}

// Letter case is ignored, and a Text shorter than Prefix never matches.
bool StartsWithText(StringView Text, StringView Prefix) {
  return Text.size() >= Prefix.size() && qxStrSameText(Text.substr(0, Prefix.size()), Prefix);
}

// Whether a definition is the active index (IndexFieldNames prefix, or the
// IndexName) - descending ones included.
bool MatchesActive(TObject* DataSet, TIndexDef* Def, const String& FieldNames) {
  // A prefix test: with IndexFieldNames "Name", a definition on "NAME;City" matches, but one on
  // "Nam" does not.
  if (!FieldNames.empty()) return UpperCase(Def->Fields()).starts_with(UpperCase(FieldNames));
  // Without IndexFieldNames the names compare upper-cased, so an empty IndexName matches only a
  // definition whose name is empty.
  return UpperCase(Def->Name()) == UpperCase(qxGetIndexName(DataSet));
}

// Null and unassigned variants count as false, so they never reach AsBoolean.
bool Truthy(const Variant& V) { return !V.IsNull() && !V.IsEmpty() && V.AsBoolean(); }

Variant TableVariable(TObject* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return v;
}

// Decides before any search moves the cursor. ftLargeint counts as an integer here, and types
// outside these groups accept any text.
bool TextSuitsField(TField* Field, const String& Text) {
  switch (Field->DataType()) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return qxIsIntegerText(Text);
    case TFieldType::ftFloat: case TFieldType::ftCurrency: case TFieldType::ftBCD: case TFieldType::ftFMTBcd:
      return qxIsFloatText(Text);
    case TFieldType::ftDate: return qxIsDateText(Text);
    case TFieldType::ftTime: return qxIsTimeText(Text);
    case TFieldType::ftDateTime: case TFieldType::ftTimeStamp: return qxIsDateTimeText(Text) || qxIsDateText(Text);
    default: return true;
  }
}

// Whether the record reached holds the searched text.
bool RecordMatches(TField* Field, const String& Text) {
  // Integers compare their whole text, so "12" does not match 123 even after a partial Locate
  // landed there.
  switch (Field->DataType()) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return Field->AsString() == Text;
    case TFieldType::ftFloat: case TFieldType::ftCurrency:
      // An empty text cannot go through StrToFloat, so it matches only a field whose text is
      // empty.
      if (Text.empty()) return Field->AsString().empty();
      // Numeric equality: "1.50" matches a stored 1.5, and a null field never matches a non-empty
      // text.
      return !Field->IsNull() && Field->AsFloat() == StrToFloat(Text);
    default:
      // All other types use a case-ignoring prefix: "smi" matches "Smith".
      return UpperCase(Field->AsString()).starts_with(UpperCase(Text));
  }
}

// The library table's own narrowing of the search; true when it applied.
bool NarrowLibraryTable(TDataSet* DataSet, TField* Field, const String& Text, Integer KeyIndex) {
  if (!qxIsKindOfNamed(DataSet, u"TqxTable")) return false;
  // The range is written to the data set behind the table's DataSource when it has one, else to
  // the table itself.
  if (Truthy(TableVariable(DataSet, u"NarrowSearch"))) {
    TDataSource* source = qxGetDataSourceProp(DataSet);
    TDataSet* target = source && source->DataSet() ? source->DataSet() : DataSet;
    TBusyCursor busy;
    TControlsOff off(DataSet);
    if (IsStringType(Field->DataType())) {
      if (Text.empty()) {
        // An empty text cancels the range so that every record shows again.
        qxSetVariable(target, u"FastCancelRange", Variant(true));
      } else {
        const String upper = VarToStr(TableVariable(DataSet, u"NarrowSearchUpperChar"));
        String high = Text;
        // Pads the high bound to the field size with the table's upper character. With size 5,
        // text "ab" and upper char 'z', the range is "ab".."abzzz", covering every value that
        // starts with "ab".
        if (!upper.empty() && static_cast<Integer>(high.size()) < Field->Size())
          high.append(static_cast<std::size_t>(Field->Size()) - high.size(), upper[0]);
        // On a descending index the bounds are swapped, so the high one goes first.
        const bool descending = qxIsDescendingIndex(DataSet);
        qxSetVariable(target, u"SetRange",
                      VarArrayOf({Variant(descending ? high : Text), Variant(descending ? Text : high)}));
      }
    } else {
      // A non-string key only sets the start of the range at the text.
      qxSetVariable(target, u"qxSetRangeStart", VarArrayOf({Variant(Text)}));
    }
    return true;
  }
  // SQL-based tables that sync by range, and have no master source, narrow from a range start
  // built from the key fields before KeyIndex.
  if (Truthy(TableVariable(DataSet, u"SyncSQLByRange")) && Truthy(TableVariable(DataSet, u"IsSQLBased")) &&
      !qxGetMasterSource(DataSet)) {
    TBusyCursor busy;
    TControlsOff off(DataSet);
    if (Text.empty()) {
      qxSetVariable(DataSet, u"FastCancelRange", Variant(true));
    } else {
      std::vector<Variant> start;
      // At most three earlier keys come from the current record, with null for a missing field.
      // With KeyIndex 5 the start is keys 0, 1 and 2 followed by the text.
      for (Integer i = 0; i < KeyIndex && i < 3; ++i) {
        TField* earlier = qxActiveIndexField(DataSet, i);
        start.push_back(earlier ? earlier->AsVariant() : Null());
      }
      start.push_back(Variant(Text));
      qxSetVariable(DataSet, u"qxSetRangeStart", VarArrayOf(start));
    }
    return true;
  }
  // False leaves the caller to move by First or Locate.
  return false;
}

}  // namespace

String qxGetIndexName(TObject* DataSet) {
  // Empty for nil or when no IndexName property exists. The value is read through RTTI as a
  // variant and turned into text.
  PPropInfo p = DataSet ? GetPropInfo(DataSet, u"IndexName") : nullptr;
  return p ? VarToStr(GetPropValue(DataSet, p)) : String();
}

void qxSetIndexName(TObject* DataSet, const String& Name) { qxSetStrPropByName(DataSet, u"IndexName", Name); }

String qxGetIndexFieldNames(TObject* DataSet) {
  PPropInfo p = DataSet ? GetPropInfo(DataSet, u"IndexFieldNames") : nullptr;
  if (!p) return String();
  // "[Last Name];City" reads back as "Last Name;City", the form this file compares.
  return qxStrRemoveChar(qxStrRemoveChar(VarToStr(GetPropValue(DataSet, p)), u'['), u']');
}

bool qxSetIndexFieldNamesFor(TObject* DataSet, const String& FieldNames) {
  String names = FieldNames;
  // Brackets are stripped and then rebuilt per item, so "Last Name;City" and "[Last Name];City"
  // both become "[Last Name];City".
  if (qxIsKindOfNamed(DataSet, u"TADOTable") || qxIsKindOfNamed(DataSet, u"TADODataSet")) {
    std::vector<String> items = qx::SplitItems(qxStrRemoveChar(qxStrRemoveChar(FieldNames, u'['), u']'), u";");
    names.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) names += u';';
      names += items[i].find(u' ') != String::npos ? u"[" + items[i] + u"]" : items[i];
    }
  }
  return qxSetStrPropByName(DataSet, u"IndexFieldNames", names);
}

String qxGetFirstIndexField(TDataSet* DataSet) {
  // IndexFieldNames wins. The active definition is asked only when it gives no first item.
  const String first = qx::Item(qx::SplitItems(qxGetIndexFieldNames(DataSet), u";"), 0);
  if (!first.empty()) return first;
  TIndexDef* def = nullptr;
  if (qxFindActiveIndex(DataSet, def)) return qx::Item(qx::SplitItems(def->Fields(), u";"), 0);
  return String();
}

// The first match in IndexDefs order wins. Definition is left untouched when the answer is false.
bool qxFindActiveIndex(TObject* DataSet, TIndexDef*& Definition) {
  TIndexDefs* defs = DefsOf(DataSet);
  if (!defs) return false;
  const String names = qxGetIndexFieldNames(DataSet);
  for (Integer i = 0; i < defs->Count(); ++i) {
    TIndexDef* def = defs->Items(i);
    if (!MatchesActive(DataSet, def, names)) continue;
    // Under IndexFieldNames a descending definition sharing the prefix is passed over, so that an
    // ascending one after it can be found. Under IndexName the named definition is taken whatever
    // its direction.
    if (!names.empty() && def->Options().Contains(TIndexOption::ixDescending)) continue;
    Definition = def;
    return true;
  }
  return false;
}

Integer qxActiveIndexFieldCount(TDataSet* DataSet) {
  TIndexDef* def = nullptr;
  if (!qxFindActiveIndex(DataSet, def)) return 0;
  // Counts the definition's items, which can exceed IndexFieldNames: "Name" matching a definition
  // on "Name;City" counts 2.
  return static_cast<Integer>(qx::SplitItems(def->Fields(), u";").size());
}

TField* qxActiveIndexField(TDataSet* DataSet, Integer N) {
  TIndexDef* def = nullptr;
  if (!qxFindActiveIndex(DataSet, def)) return nullptr;
  // Strings(N) raises when N is out of range, and the catch frees the list before rethrowing.
  TStringList* items = Create<TStringList>();
  try {
    qxStrSplit(def->Fields(), u";", items);
    TField* field = DataSet->FindField(items->Strings(N));
    items->Free();
    return field;
  } catch (...) {
    items->Free();
    throw;
  }
}

// Unlike qxFindActiveIndex, this includes descending matches and answers true as soon as any
// matching definition lacks ixCaseInsensitive.
bool qxActiveIndexCaseSensitive(TDataSet* DataSet) {
  TIndexDefs* defs = DefsOf(DataSet);
  if (!defs) return false;
  const String names = qxGetIndexFieldNames(DataSet);
  for (Integer i = 0; i < defs->Count(); ++i) {
    TIndexDef* def = defs->Items(i);
    if (MatchesActive(DataSet, def, names) && !def->Options().Contains(TIndexOption::ixCaseInsensitive)) return true;
  }
  return false;
}

bool qxIsDescendingIndex(TDataSet* DataSet) {
  // An order set by IndexFieldNames is treated as ascending.
  if (!qxGetIndexFieldNames(DataSet).empty()) return false;
  TIndexDefs* defs = DefsOf(DataSet);
  TIndexDef* def = defs ? defs->FindDef(qxGetIndexName(DataSet)) : nullptr;
  return def && def->Options().Contains(TIndexOption::ixDescending);
}

// Two passes so that an exact field list wins over a longer one: for "Name", a definition on
// "Name" beats an earlier one on "Name;City".
TIndexDef* qxFindIndexDef(TDataSet* DataSet, const String& FieldNames, bool RequireCaseInsensitive, bool Ascending) {
  TIndexDefs* defs = DefsOf(DataSet);
  if (!defs) return nullptr;
  auto qualifies = [&](TIndexDef* def) {
    const TIndexOptions o = def->Options();
    return !o.Contains(TIndexOption::ixExpression) && o.Contains(TIndexOption::ixDescending) == !Ascending &&
           (!RequireCaseInsensitive || o.Contains(TIndexOption::ixCaseInsensitive));
  };
  for (Integer i = 0; i < defs->Count(); ++i)
    if (qualifies(defs->Items(i)) && qxStrSameText(defs->Items(i)->Fields(), FieldNames)) return defs->Items(i);
  for (Integer i = 0; i < defs->Count(); ++i) {
    TIndexDef* def = defs->Items(i);
    const String& fields = def->Fields();
    // The next character must be ';', so "Name" does not pick a definition on "NameX;City".
    if (qualifies(def) && StartsWithText(fields, FieldNames) &&
        (fields.size() == FieldNames.size() || fields[FieldNames.size()] == u';'))
      return def;
  }
  return nullptr;
}

void qxUseIndexForFields(TDataSet* DataSet, const String& FieldNames) {
  TIndexDefs* defs = DefsOf(DataSet);
  if (!defs) return;
  // IndexDefs is refreshed before the lookup. With no match, IndexName keeps its old value.
  defs->Update();
  TIndexDef* def = defs->GetIndexForFields(FieldNames, false);
  if (!def) def = defs->GetIndexForFields(FieldNames, true);
  if (def) qxSetIndexName(DataSet, def->Name());
}

void qxSortByField(TDataSet* DataSet, const String& FieldName, bool Descending, bool CreateIfMissing) {
  TField* field = DataSet ? DataSet->FindField(FieldName) : nullptr;
  if (!field || IsBlobType(field->DataType())) return;
  if (Descending) {
    // Case-insensitive descending definitions are tried before any other descending one.
    TIndexDef* def = qxFindIndexDef(DataSet, FieldName, true, false);
    if (!def) def = qxFindIndexDef(DataSet, FieldName, false, false);
    if (def) {
      qxSetIndexName(DataSet, def->Name());
      return;
    }
    TIndexDefs* defs = DefsOf(DataSet);
    if (!CreateIfMissing || !defs) return;
    defs->Update();
    // For field "City" the created definition is named "k7kCity".
    const String name = u"k7k" + FieldName;
    defs->Add(name, FieldName, TIndexOptions{TIndexOption::ixDescending, TIndexOption::ixCaseInsensitive});
    qxSetIndexName(DataSet, name);
    return;
  }
  // An exact, case-kept compare, so "CITY" while IndexFieldNames is "City" still goes on to look
  // for a definition.
  if (qxGetIndexFieldNames(DataSet) == FieldName) return;
  TIndexDef* def = qxFindIndexDef(DataSet, FieldName, true, true);
  if (!def) def = qxFindIndexDef(DataSet, FieldName, false, true);
  if (def) qxSetIndexName(DataSet, def->Name());
  else qxSetIndexFieldNamesFor(DataSet, FieldName);
}

Integer qxCompareBookmarks(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
  return DataSet->CompareBookmarks(Bookmark1, Bookmark2);
}

// The answer comes from judging the record finally reached, not from whether Locate succeeded.
bool qxFindIndexedValue(TDataSet* DataSet, const String& Text, Integer KeyIndex) {
  if (!qxIsKindOfNamed(DataSet, u"TTable")) return false;
  if (qxActiveIndexFieldCount(DataSet) == 0) {
    MessageDlg(u"Table " + DataSet->Name() + u": Table index not found", TMsgDlgType::mtWarning,
               TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
    return false;
  }
  TField* field = qxActiveIndexField(DataSet, KeyIndex);
  if (!field || !TextSuitsField(field, Text)) return false;
  if (!NarrowLibraryTable(DataSet, field, Text, KeyIndex)) {
    if (Text.empty()) {
      DataSet->First();
    } else {
      // A partial-key locate. Case is folded only when the active index is case-insensitive.
      TLocateOptions options{TLocateOption::loPartialKey};
      if (!qxActiveIndexCaseSensitive(DataSet)) options += TLocateOption::loCaseInsensitive;
      String names;
      std::vector<Variant> values;
      // Earlier key fields are matched on their current values, so a search on key 1 stays inside
      // the current key-0 group.
      for (Integer i = 0; i < KeyIndex; ++i) {
        TField* earlier = qxActiveIndexField(DataSet, i);
        // A missing or null earlier key stops here without moving, and the current record is
        // judged as it stands.
        if (!earlier || earlier->IsNull()) return RecordMatches(field, Text);
        names += earlier->FieldName() + u';';
        values.push_back(Variant(earlier->AsString()));
      }
      names += field->FieldName();
      values.push_back(Variant(Text));
      // One key is passed as a plain value, several as a variant array.
      DataSet->Locate(names, KeyIndex == 0 ? values[0] : VarArrayOf(values), options);
    }
  }
  return RecordMatches(field, Text);
}

// Plain tables just switch IndexName. SQL-based library tables synced by range are reopened under
// the new index, and the range starts at the values the current record had.
void qxApplyIndexRange(TDataSet* DataSet, TIndexDef* Definition) {
  if (!qxIsKindOfNamed(DataSet, u"TTable") || !Definition) return;
  const bool synced = qxIsKindOfNamed(DataSet, u"TqxTable") && Truthy(TableVariable(DataSet, u"IsSQLBased")) &&
                      Truthy(TableVariable(DataSet, u"SyncSQLByRange"));
  if (!synced) {
    qxSetIndexName(DataSet, Definition->Name());
    return;
  }
  // Already on that index, so there is no reopen.
  if (UpperCase(VarToStr(TableVariable(DataSet, u"IndexName"))) == UpperCase(Definition->Name())) return;
  TBusyCursor busy;
  TControlsOff off(DataSet);
  const std::vector<String> names = qx::SplitItems(Definition->Fields(), u";");
  // The current values of the definition's fields are saved before Close loses the record.
  std::vector<Variant> kept;
  for (const String& name : names) {
    TField* f = DataSet->FindField(name);
    kept.push_back(f ? f->AsVariant() : Null());
  }
  DataSet->Close();
  qxSetVariable(DataSet, u"indexName", Variant(Definition->Name()));
  DataSet->Open();
  qxSetVariable(DataSet, u"SetRangeStart", Null());
  // Each saved value goes into the index field at the same position, between SetRangeStart and
  // ApplyRange.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (auto* f = DynCast<TField>(qxGetVariableObject(DataSet, u"indexFields", Variant(static_cast<Integer>(i)))))
      f->SetAsVariant(kept[i]);
  }
  qxSetVariable(DataSet, u"ApplyRange", Null());
}

bool qxLowMemory() { return false; }

// ---- Finding a value -----------------------------------------------------------------------

IMPLEMENT_CLASS(EqxLocateMissing, Exception)

namespace {
// Nil until qxSetLocateValueHook installs a routine. Every qxFindValue call shares it.
TqxLocateValueHook locateHook = nullptr;
}  // namespace

void qxSetLocateValueHook(TqxLocateValueHook Hook) { locateHook = Hook; }

bool qxFindValue(TDataSet* DataSet, const String& Value, const String& FieldName, TqxLocateMatchType MatchType,
                 bool CaseSensitive) {
  const String current = DataSet->FieldByName(FieldName)->AsString();
  if (CaseSensitive ? current == Value : LowerCase(current) == LowerCase(Value)) return true;
  if (!locateHook)
    throw EqxLocateMissing(u"qxFindValue cannot search " + FieldName +
                           u": the locate routine is missing; call InitializeQxDialogs() at program start");
  // The only path on which the cursor can move. MatchType and CaseSensitive pass through
  // unchanged.
  return locateHook(true, DataSet, FieldName, Value, MatchType, CaseSensitive, false);
}
