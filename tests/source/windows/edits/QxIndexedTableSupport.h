// Stand-ins for the library's indexed table and query, which this system
// does not have: client data sets under the class names "TqxTable" (on one
// named "TTable") and "TqxQuery" that publish the variable interface, the search methods, the
// index requests, IndexDefs and MasterSource, so that the lookup combo's
// indexed paths can run in a test. They answer with the client data set's
// own keys (FindKey, FindNearest, EditKey/GotoNearest) over the active index
// (IndexFieldNames), and note every request they receive in Calls:
//   "set <name>[=<value>]"                     a variable set
//   "qxFindKey <v1>|<v2>..."                   an exact key search
//   "qxFindNearest <value>@<field position>"   a nearest search
//   "qxFindRecord <value> in <fields>[ partial][ case]"
//   "index for <field>", "index for lines <first field>"
//   "MethodIsValidIndexField <field>[ case]"   (queries only)
//   "Locate <fields>=<value>[ ci][ pk]"        the data set's own Locate
// Reads (GetVariable) are not noted. Variables answers the ones a test sets
// (letter case ignored); unset, "IndexFieldCount", "IndexName" and
// "inFindRecordCount" follow the set itself and anything else is
// unassigned. A variable set that is not a request is kept in Variables.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/DBClient.h"

class TStrings;

class TIndexedStandIn : public TClientDataSet {
  DECLARE_CLASS(TIndexedStandIn, TClientDataSet)
 public:
  explicit TIndexedStandIn(TComponent* AOwner) : TClientDataSet(AOwner) {}

  // The published interface.
  void GetVariable(const String& Name, Variant& Result);
  void GetVariableWithParams(const String& Name, const Variant& Param, Variant& Result);
  void GetVariableWithParams2(const String& Name, const Variant& Values, const Variant& More, Variant& Result);
  TObject* GetVariableObject(const String& Name, const Variant& Param);
  void SetVariable(const String& Name, const Variant& Value);
  bool qxFindRecord(const Variant& Value, const String& FieldNames, bool Partial, bool CaseSensitive);
  void setToIndexContainingField(const String& FieldName);
  void setToIndexContainingFields(TStrings* Lines);
  TDataSource* MasterSource() const { return masterSource_; }
  void SetMasterSource(TDataSource* Value) { masterSource_ = Value; }

  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;

  std::vector<String> Calls;
  std::map<String, Variant> Variables;
  // The bracket "INFINDRECORDCOUNT_INC"/"_DEC" keeps.
  Integer InFindRecordCount = 0;
  // Calls that mention Part (a substring), in order.
  std::vector<String> CallsWith(StringView Part) const;

 private:
  TDataSource* masterSource_ = nullptr;
};

// The platform's older table class, which the library's tables descend
// from: the index preparation acts only on its kind.
class TTable : public TIndexedStandIn {
  DECLARE_CLASS(TTable, TIndexedStandIn)
 public:
  explicit TTable(TComponent* AOwner) : TIndexedStandIn(AOwner) {}
};

class TqxTable : public TTable {
  DECLARE_CLASS(TqxTable, TTable)
 public:
  explicit TqxTable(TComponent* AOwner) : TTable(AOwner) {}
};

// A query of the family: its "IsLiveQuery" variable, a published
// DataSource and MethodIsValidIndexField, which answers from ValidIndexFields
// (field names; with "+case" appended for a case-sensitive index).
class TqxQuery : public TIndexedStandIn {
  DECLARE_CLASS(TqxQuery, TIndexedStandIn)
 public:
  explicit TqxQuery(TComponent* AOwner) : TIndexedStandIn(AOwner) {}
  bool MethodIsValidIndexField(const String& FieldName, bool CaseSensitive);
  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value) { dataSource_ = Value; }
  std::set<String> ValidIndexFields;
  // Makes the query's Locate raise, for the live-query fallback.
  bool LocateRaises = false;

  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;

 private:
  TDataSource* dataSource_ = nullptr;
};
