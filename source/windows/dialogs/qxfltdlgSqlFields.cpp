// Which table and column stand behind each field, for the query method: from
// the fields' Origin, or from the tables of the statement's FROM clause read
// through a temporary data set of the same kind.
#include <memory>
#include <set>

#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxText.h"

namespace {

// Element 2 of Patch, read as a Boolean; when it is on, the fmUseTFields route of FetchDBFieldInfo
// ignores each field's Origin.
bool PatchOn(const Variant& Patch, Integer Element) { return Patch.GetElement(Element).AsBoolean(); }

// A field definition of that name wins over Field; with neither, Info keeps the type and size it
// already held.
void TypeAndSize(TDataSet* DataSet, const String& Name, TField* Field, TqxDBFieldInfo* Info) {
  if (TFieldDef* def = DataSet->FieldDefs()->Find(Name)) {
    Info->FieldType = def->DataType();
    Info->Size = qxdialogs::CharSize(def);
  } else if (Field) {
    Info->FieldType = Field->DataType();
    Info->Size = qxdialogs::CharSize(Field);
  }
}

bool IsClientKind(TDataSet* DataSet) { return qxIsKindOfNamed(DataSet, u"TClientDataSet"); }

// The statement that lists one table's columns without fetching a row.
void SetTempStatement(TDataSet* Temp, const String& PropName, const String& Statement) {
  // A string property takes the statement whole, and a TStrings object property is cleared and
  // given it as text; with neither kind, or no such property, nothing is set.
  PPropInfo prop = GetPropInfo(Temp, PropName);
  if (!prop) return;
  if (tkStrings.Contains(prop->PropType->Kind)) {
    SetStrProp(Temp, prop, Statement);
  } else if (auto* lines = DynCast<TStrings>(GetObjectProp(Temp, prop))) {
    lines->Clear();
    lines->SetText(Statement);
  }
}

// The connection settings a temporary data set needs, all by name.
void CopyConnection(TDataSet* From, TDataSet* To) {
  // Settings that only some kinds have go only to those kinds; ADO and TIBCustomDataSet kinds are
  // also held to one record with cursor location 0.
  qxSetDatabaseName(To, qxGetDatabaseName(From));
  qxSetSessionName(To, qxGetSessionName(From));
  const bool ado = qxIsKindOfNamed(From, u"TCustomADODataSet");
  const bool ib = qxIsKindOfNamed(From, u"TIBCustomDataSet");
  if (ado) qxSetConnectionString(To, qxGetConnectionString(From));
  if (ib) qxSetDatabaseObject(To, qxGetDatabaseObject(From));
  if (ado || qxIsKindOfNamed(From, u"TSimpleDataSet")) qxSetConnection(To, qxGetConnection(From));
  if (ado || ib) {
    qxSetCursorLocation(To, 0);
    qxSetMaxRecords(To, 1);
  }
  // This system's own SQL data sets reach their server through it.
  if (PPropInfo prop = GetPropInfo(From, u"SQLConnection"); prop && prop->PropType->Kind == TTypeKind::tkClass)
    if (GetPropInfo(To, u"SQLConnection")) SetObjectProp(To, u"SQLConnection", GetObjectProp(From, prop));
}

}  // namespace

// Either route, chosen by FieldsFetchMethod, refills FAllFields from empty, and an early return
// keeps whatever was added so far; with no primary data set the old entries stay.
void TqxFilterDialog::FetchDBFieldInfo() {
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return;
  auto clearAll = [this] {
    // The entries are owned TqxDBFieldInfo objects, freed before their pointers are dropped.
    for (Integer i = 0; i < FAllFields->Count(); ++i) static_cast<TqxDBFieldInfo*>(FAllFields->Items(i))->Free();
    FAllFields->Clear();
  };
  if (FieldsFetchMethod == TqxFilterFieldsFetchType::fmUseTFields) {
    clearAll();
    dataSet->FieldDefs()->Update();
    String table;
    if (FSQLTables->Count() > 0) {
      auto* first = static_cast<TqxSQLTablesCollectionItem*>(FSQLTables->Items(0));
      table = first->TableAliasName.empty() ? first->TableName : first->TableAliasName;
    }
    for (Integer i = 0; i < dataSet->Fields()->Count(); ++i) {
      TField* field = dataSet->Fields()->Fields(i);
      auto* info = new TqxDBFieldInfo;
      info->LogicalFieldName = info->PhysicalFieldName = field->FieldName();
      info->TableName = table;
      // SplitOrigin clears both outputs first, so a one-token Origin leaves TableName empty rather
      // than the first table; CUSTOMER.NAME sets table CUSTOMER and physical name NAME.
      if (!PatchOn(Patch, 2) && !field->Origin().empty())
        qxdialogs::SplitOrigin(field->Origin(), info->TableName, info->PhysicalFieldName);
      TypeAndSize(dataSet, field->FieldName(), field, info);
      info->DisplayLabel = field->DisplayLabel();
      FAllFields->Add(info);
    }
    return;
  }

  std::unique_ptr<TStrings, void (*)(TStrings*)> sql(qxdialogs::ReadStatement(this), [](TStrings* s) { s->Free(); });
  clearAll();
  // Without an SQL property the list stays empty.
  if (!sql) return;
  std::vector<qxdialogs::TFromTable> tables;
  // Collection tables win over the FROM clause; items without a table name are skipped, and Quoted
  // stays false for these tables.
  if (FSQLTables->Count() > 0) {
    for (Integer i = 0; i < FSQLTables->Count(); ++i) {
      auto* item = static_cast<TqxSQLTablesCollectionItem*>(FSQLTables->Items(i));
      if (!item->TableName.empty())
        tables.push_back({item->TableName, item->TableAliasName.empty() ? item->TableName : item->TableAliasName});
    }
  } else {
    tables = qxdialogs::ScanFromTables(sql.get());
  }

  const bool client = IsClientKind(dataSet);
  const bool olderTable =
      qxIsKindOfNamed(dataSet, u"TBDEDataSet") && FieldsFetchMethod == TqxFilterFieldsFetchType::fmUseTTable;
  std::unique_ptr<TDataSet, void (*)(TDataSet*)> temp(nullptr, [](TDataSet* t) { t->Free(); });
  if (!client) {
    // A BDE data set with fmUseTTable reads each table through a TTable found by class name, and
    // any other through a new instance of its own class; a missing class or factory leaves the
    // list empty.
    const TClass cls = olderTable ? GetClass(u"TTable") : dataSet->ClassType();
    if (!cls || !cls->Factory) return;
    temp.reset(DynCast<TDataSet>(cls->Factory(this)));
    if (!temp) return;
  }
  String propName;
  GetSQLPropertyName(propName);
  // Names are compared upper-cased across all tables, so a column met again in a later table, in
  // any letter case, is dropped and the first table wins.
  std::set<String> seen;
  for (const qxdialogs::TFromTable& table : tables) {
    if (client) {
      // A client data set describes its fields in a FieldInfo string list, one line each, read as
      // physical;logical;table;label;type name;size.
      PPropInfo prop = GetPropInfo(dataSet, u"FieldInfo");
      auto* lines = prop && prop->PropType->Kind == TTypeKind::tkClass ? DynCast<TStrings>(GetObjectProp(dataSet, prop))
                                                                       : nullptr;
      if (!lines) return;
      for (Integer i = 0; i < lines->Count(); ++i) {
        const std::vector<String> items = qx::SplitItems(lines->Strings(i), u";");
        auto* info = new TqxDBFieldInfo;
        info->PhysicalFieldName = qx::Item(items, 0);
        info->LogicalFieldName = qx::Item(items, 1);
        info->TableName = qx::Item(items, 2);
        info->DisplayLabel = qx::Item(items, 3);
        // An unknown type name gives a negative value and leaves FieldType as it was; a missing or
        // non-numeric size becomes 0.
        const Integer type = GetEnumValue(TypeInfo<TFieldType>(), qx::Item(items, 4));
        if (type >= 0) info->FieldType = static_cast<TFieldType>(type);
        info->Size = StrToIntDef(qx::Item(items, 5), 0);
        FAllFields->Add(info);
      }
      continue;
    }
    if (olderTable) {
      qxSetDatabaseName(temp.get(), qxGetDatabaseName(dataSet));
      qxSetSessionName(temp.get(), qxGetSessionName(dataSet));
      qxSetTableName(temp.get(), table.Name);
      qxSetReadOnlyProp(temp.get(), true);
    } else {
      CopyConnection(dataSet, temp.get());
      // Without that property no statement can be set, so the scan ends with the tables read so
      // far.
      if (!GetPropInfo(temp.get(), propName)) return;
      // Inner double quotes are doubled, so my"tab becomes "my""tab".
      const String name = table.Quoted
                              ? u"\"" + StringReplace(table.Name, u"\"", u"\"\"", {TReplaceFlag::rfReplaceAll}) + u"\""
                              : table.Name;
      SetTempStatement(temp.get(), propName, u"Select * from " + name);
    }
    // The hook runs after the connection and statement are set and before the field definitions
    // are read.
    DoInitTempDataSet(dataSet, temp.get());
    temp->FieldDefs()->Update();
    for (Integer i = 0; i < temp->FieldDefs()->Count(); ++i) {
      const String name = temp->FieldDefs()->Items(i)->Name();
      if (!seen.insert(AnsiUpperCase(name)).second) continue;
      auto* info = new TqxDBFieldInfo;
      // "_1" is appended while GetDBInfoForField answers for the name, e.g. ID, then ID_1, then
      // ID_1_1.
      String logical = name;
      while (GetDBInfoForField(logical)) logical += u"_1";
      info->LogicalFieldName = logical;
      info->PhysicalFieldName = name;
      info->TableName = table.Alias;
      TypeAndSize(temp.get(), name, nullptr, info);
      if (TField* f = temp->FindField(name)) info->DisplayLabel = f->DisplayLabel();
      else if (TField* g = dataSet->FindField(name)) info->DisplayLabel = g->DisplayLabel();
      else info->DisplayLabel = name;
      FAllFields->Add(info);
    }
  }
}
