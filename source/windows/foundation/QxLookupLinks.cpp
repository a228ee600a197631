/*
 * Reads a library data set's LookupFields and LookupLinks lists, splitting each line on ";", and
 * positions lookup tables on the record that a field's links name. A line is found by field name
 * in LookupFields, and the same index then picks the LookupLinks line, so the two lists must stay
 * in step. A library table ("TqxTable") is positioned through its qxFindKey with the values of
 * every link pair. Other data sets use Locate or FindRecord on the first pair alone. The file-wide
 * resolving flag is the one shared state: it is raised only around positioning for a calculated
 * field and lowered again on both a normal and an exceptional exit.
 */
#include "source/windows/foundation/QxLookupLinks.h"

#include "platform/core/Lists.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"

namespace {

// Set while a calculated field's lookup table is being positioned, so that
// the calculations this sets off do not resolve again.
bool resolving = false;

std::vector<String> Items(const String& Line) { return qx::SplitItems(Line, u";"); }

String Upper(const String& S) { return UpperCase(S); }

String BeforeDot(const String& S) {
  const auto dot = S.find(u'.');
  return dot == String::npos ? S : S.substr(0, dot);
}

// The index of the first LookupFields line whose field is Name, compared
// exactly or without ASCII letter case; -1 when none.
Integer FindLine(TStrings* Fields, const String& Name, bool IgnoreCase, std::size_t MinItems = 0) {
  if (!Fields) return -1;
  for (Integer i = 0; i < Fields->Count(); ++i) {
    const std::vector<String> items = Items(Fields->Strings(i));
    const String first = qx::Item(items, 0);
    // A line whose field matches but has fewer than MinItems items is passed over, and the search
    // goes on to later lines.
    if ((IgnoreCase ? Upper(first) == Upper(Name) : first == Name) && items.size() >= MinItems) return i;
  }
  return -1;
}

String LineAt(TStrings* Lines, Integer Index) {
  // A -1 from FindLine lands here and gives an empty line, so callers need no separate "not found"
  // branch.
  return Lines && Index >= 0 && Index < Lines->Count() ? Lines->Strings(Index) : String();
}

bool ValidPairCount(const std::vector<String>& Pairs) {
  // Pairs come as 2, 4, ... 12 items; for example, 3 items (an unpaired field) or 14 items (seven
  // pairs) both fail.
  return !Pairs.empty() && Pairs.size() <= 12 && Pairs.size() % 2 == 0;
}

String CalcLookupLinks(TObject* Table) {
  Variant v;
  qxGetVariable(Table, u"CalcLookupLinks", v);
  // A table that does not answer the variable, or answers null, gives an empty text, which only
  // matches an empty links line.
  return VarIsNull(v) || VarIsEmpty(v) ? String() : VarToStr(v);
}

// The source values of the pairs (items 1, 3, 5 ...) as text; False when a
// field or parameter is missing or the pair list is not of 2 to 12 items.
bool KeyValues(TDataSet* Source, const std::vector<String>& Pairs, const TqxLookupValueSource& Params,
               std::vector<String>& Values) {
  // Values is appended to, not cleared; callers pass a fresh vector.
  if (!ValidPairCount(Pairs)) return false;
  for (std::size_t i = 0; i < Pairs.size(); i += 2) {
    // When a parameter source is given, it replaces the data set entirely; Source is not consulted
    // even for names the parameters lack.
    if (Params) {
      TParam* p = Params(Pairs[i]);
      if (!p) return false;
      Values.push_back(p->AsString());
    } else {
      TField* f = Source ? Source->FindField(Pairs[i]) : nullptr;
      if (!f) return false;
      Values.push_back(f->AsString());
    }
  }
  return true;
}

bool FindByKeys(TObject* Table, TDataSet* Source, const std::vector<String>& Pairs,
                const TqxLookupValueSource& Params) {
  std::vector<String> values;
  // For pairs {"CustID","ID","Region","Reg"}, the source's CustID and Region texts are passed, in
  // that order, as the keys of qxFindKey; the lookup-side names are not used here.
  return KeyValues(Source, Pairs, Params, values) && qxCallFindKey(Table, values);
}

}  // namespace

TList* qxGetLookupTables(TDataSet* DataSet) {
  if (!qxIsLibraryDataSet(DataSet)) return nullptr;
  // The dynamic_cast gives nil when the variable holds anything other than a TList.
  return dynamic_cast<TList*>(qxGetVariableObject(DataSet, u"LookupTables", Null()));
}

String qxGetLookupLinkTable(TDataSet* DataSet, const String& FieldName) {
  return LineAt(qxGetLookupLinksProp(DataSet), FindLine(qxGetLookupFieldsProp(DataSet), FieldName, false));
}

String qxGetLookupFieldTable(TDataSet* DataSet, const String& FieldName) {
  // Item index 3 is the fourth item, the result field.
  return qx::Item(
      Items(LineAt(qxGetLookupFieldsProp(DataSet), FindLine(qxGetLookupFieldsProp(DataSet), FieldName, false))), 3);
}

void qxGetLookupFieldInfo(TField* Field, String& Database, String& Table, String& ResultField, String& Links) {
  // Without a field or its data set, all four outputs keep whatever the caller had in them.
  if (!Field || !Field->DataSet()) return;
  TDataSet* ds = Field->DataSet();
  TStrings* fields = qxGetLookupFieldsProp(ds);
  // Requiring five items makes items[1] to items[3] below safe to index.
  const Integer line = FindLine(fields, Field->FieldName(), false, 5);
  if (line < 0) {
    Database = qxGetDatabaseName(ds);
    Table.clear();
    ResultField.clear();
    Links.clear();
    return;
  }
  const std::vector<String> items = Items(fields->Strings(line));
  Database = items[1];
  Table = items[2];
  ResultField = items[3];
  Links = LineAt(qxGetLookupLinksProp(ds), line);
}

bool qxIsLookupTableFor(TObject* Table, const std::vector<String>& Items) {
  if (!Table || Items.size() < 3 || qxGetDatabaseName(Table) != Items[1]) return false;
  // With fewer than six items there is no flag, so names compare whole; for example, "Cust.db" and
  // "Cust" then differ, but with a last item "Y" they match.
  const bool whole = Items.size() < 6 || Items.back() == u"N";
  const String name = qxGetTableName(Table);
  return whole ? name == Items[2] : BeforeDot(name) == BeforeDot(Items[2]);
}

bool qxCallFindKey(TObject* Table, const std::vector<String>& Values) {
  if (!Table) return false;
  std::vector<Variant> keys(Values.begin(), Values.end());
  Variant result;
  qxGetVariableWithParams2(Table, u"qxFindKey", keys, {}, result);
  // A table without qxFindKey, or one that answers null, counts as not found.
  return !VarIsNull(result) && !VarIsEmpty(result) && result.AsBoolean();
}

bool qxGetLookupLinkValue(TField* Field, String& Value, TField*& LookupField) {
  // Set first so that every False exit leaves LookupField as the field itself.
  LookupField = Field;
  TDataSet* ds = Field ? Field->DataSet() : nullptr;
  TList* tables = qxGetLookupTables(ds);
  if (!tables) return false;
  String database, table, result, links;
  qxGetLookupFieldInfo(Field, database, table, result, links);
  for (Integer i = 0; i < tables->Count(); ++i) {
    auto* t = static_cast<TDataSet*>(tables->Items(i));
    // The database and table name compare exactly, and the links compare in any letter case; the
    // first table passing all three ends the search, found or not.
    if (!t || qxGetDatabaseName(t) != database || qxGetTableName(t) != table || !SameText(CalcLookupLinks(t), links))
      continue;
    if (TField* f = t->FindField(result)) LookupField = f;
    // Only the first link field's value is used, as a single key.
    TField* source = ds->FindField(qx::Item(Items(links), 0));
    Value = source ? source->AsString() : String();
    return qxCallFindKey(t, {Value});
  }
  return false;
}

bool qxLocateLookupRecord(TDataSet* DataSet, TDataSet* LookupDataSet, const std::vector<String>& Pairs,
                          const TqxLookupValueSource& Values) {
  if (!LookupDataSet || !ValidPairCount(Pairs)) return false;
  // Library tables are searched with every pair's key; other data sets use only the first pair,
  // through Locate on its lookup-side field.
  if (qxIsKindOfNamed(LookupDataSet, u"TqxTable")) return FindByKeys(LookupDataSet, DataSet, Pairs, Values);
  TField* source = DataSet ? DataSet->FindField(Pairs[0]) : nullptr;
  if (!source) return false;
  // A null source field is located as Null rather than as an empty text.
  const Variant key = source->IsNull() ? Null() : Variant(source->AsString());
  return LookupDataSet->Locate(Pairs[1], key, {});
}

bool qxFindLookupRecord(TDataSet* LookupTable, TDataSet* Source, const std::vector<String>& Pairs) {
  if (!LookupTable || !ValidPairCount(Pairs)) return false;
  Variant count;
  qxGetVariable(LookupTable, u"IndexFieldCount", count);
  // Only an IndexFieldCount of exactly 0 takes the FindRecord path; when the variable is absent,
  // qxFindKey is used.
  if (!VarIsNull(count) && !VarIsEmpty(count) && count.AsInteger() == 0) {
    TField* source = Source ? Source->FindField(Pairs[0]) : nullptr;
    if (!source) return false;
    return qxCallFindRecord(LookupTable, source->AsString(), Pairs[1], false, false);
  }
  return FindByKeys(LookupTable, Source, Pairs, {});
}

TField* qxResolveLookupField(TDataSet* DataSet, TField* Field, const TqxLookupValueSource& Values) {
  if (!DataSet || !Field) return nullptr;
  if (!Field->Calculated()) {
    const std::vector<String> keys = Items(Field->KeyFields()), lookupKeys = Items(Field->LookupKeyFields());
    std::vector<String> pairs;
    // Extra names of the longer list are dropped; KeyFields "A;B" with LookupKeyFields "X" gives
    // the pairs {A, X}.
    for (std::size_t i = 0; i < keys.size() && i < lookupKeys.size(); ++i) {
      pairs.push_back(keys[i]);
      pairs.push_back(lookupKeys[i]);
    }
    TDataSet* lookup = Field->LookupDataSet();
    if (!lookup || !qxLocateLookupRecord(DataSet, lookup, pairs, Values)) return nullptr;
    return lookup->FindField(Field->LookupResultField());
  }
  // A calculation set off while a lookup table is positioned gets nil instead of positioning
  // again.
  if (resolving) return nullptr;
  TList* tables = qxGetLookupTables(DataSet);
  if (!tables) return nullptr;
  const String links = qxGetLookupLinkTable(DataSet, Field->FieldName());
  TStrings* fields = qxGetLookupFieldsProp(DataSet);
  // This finds the field in any ASCII case, while the links above came from the line matching
  // exactly.
  const Integer line = FindLine(fields, Field->FieldName(), true);
  if (line < 0) return nullptr;
  const std::vector<String> items = Items(fields->Strings(line));
  for (Integer i = 0; i < tables->Count(); ++i) {
    auto* t = static_cast<TDataSet*>(tables->Items(i));
    if (!t || !qxIsLookupTableFor(t, items) || !SameText(CalcLookupLinks(t), links)) continue;
    bool found = false;
    resolving = true;
    try {
      found = qxLocateLookupRecord(DataSet, t, Items(links), Values);
    } catch (...) {
      resolving = false;
      throw;
    }
    resolving = false;
    return found ? t->FindField(qxGetLookupFieldTable(DataSet, Field->FieldName())) : nullptr;
  }
  return nullptr;
}

bool qxDoLinkedLookup(TDataSet* DataSet, TDataSet* LookupTable, const String& FieldName, String& FirstLinkField) {
  if (!DataSet || !LookupTable) return false;
  TStrings* fields = qxGetLookupFieldsProp(DataSet);
  TStrings* links = qxGetLookupLinksProp(DataSet);
  if (!fields) return false;
  // Stale lines are removed from both lists at once before the search, so the index found below
  // still picks the matching LookupLinks line.
  qxRemoveStaleFieldEntries(DataSet, fields, links, qxGetControlTypeProp(DataSet));
  const Integer line = FindLine(fields, FieldName, true);
  if (line < 0) return false;
  const std::vector<String> items = Items(fields->Strings(line));
  // The index is prepared only when the table's name before its first "." matches the line's,
  // ignoring case.
  if (Upper(BeforeDot(qxGetTableName(LookupTable))) == Upper(BeforeDot(qx::Item(items, 2)))) {
    if (items.size() < 6) {
      Variant index;
      qxGetVariable(LookupTable, u"indexName", index);
      // Written only when different, so an already selected index is not set again.
      if (VarToStr(index) != qx::Item(items, 4)) qxSetVariable(LookupTable, u"indexName", qx::Item(items, 4));
    } else {
      String indexFields;
      // Items 5 up to the one before last, skipping the flag:
      // "F;DB;Cust.db;Name;Idx;Code;Region;N" gives "Code;Region".
      for (std::size_t i = 5; i + 1 < items.size(); ++i) indexFields += (indexFields.empty() ? u"" : u";") + items[i];
      // IgnoreMasterLink is held True while the index changes and set back to False even when the
      // change throws.
      qxSetVariable(LookupTable, u"IgnoreMasterLink", true);
      try {
        qxSetIndexContainingField(LookupTable, indexFields);
      } catch (...) {
        qxSetVariable(LookupTable, u"IgnoreMasterLink", false);
        throw;
      }
      qxSetVariable(LookupTable, u"IgnoreMasterLink", false);
    }
  }
  const std::vector<String> pairs = Items(LineAt(links, line));
  // Every even item must be a field of this data set; this check runs before the pair count is
  // checked, so an odd-length list can still hide the field.
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    if (DataSet->FindField(pairs[i])) continue;
    if (TField* lookupField = DataSet->FindField(items[0])) lookupField->SetVisible(false);
    return false;
  }
  if (!ValidPairCount(pairs)) return false;
  FirstLinkField = pairs[0];
  // FirstLinkField is written only once the pairs are valid, before the record is searched.
  return qxFindLookupRecord(LookupTable, DataSet, pairs);
}
