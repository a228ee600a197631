/*
 * Reaches published properties, published methods and class names of objects by name through
 * run-time type information, so callers never need the concrete classes. Each property routine
 * resolves the name with GetPropInfo and checks the property's type kind against what it reads or
 * writes before touching the object; a nil object or a kind it does not handle yields the
 * routine's default. Method routines pack their arguments into a Variant array, invoke the method
 * by name and read results back from the out slots. Class tests walk the parent chain comparing
 * names with qxStrSameText. Small per-thread caches hold the property look-ups and class answers
 * that are asked for on every paint.
 */
#include "source/windows/foundation/QxByName.h"

#include <array>

#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Controls.h"
#include "source/windows/foundation/QxText.h"

namespace {

// A nil object gives nil without calling GetPropInfo, which lets every reader and writer below
// fall through to its default.
PPropInfo Prop(TObject* Obj, StringView Name) { return Obj ? GetPropInfo(Obj, Name) : nullptr; }

// One property name's look-up for the class last asked about, for the
// properties read for every cell a grid shows or exports: a class's
// published properties do not change once its type information is built.
struct TPropCache {
  // Class whose look-up Info holds; nil until the first non-nil object is asked about, so the
  // first call always looks up.
  TClass Class = nullptr;
  // May itself be nil: an absent property is remembered too, so a class without it is not searched
  // again.
  PPropInfo Info = nullptr;
};

// Only the class is compared, not the name, so each caller keeps its own thread_local cache with
// one fixed Name; passing another name through the same cache would return the first name's
// answer. A nil object answers nil and leaves the cache as it was.
PPropInfo CachedProp(TObject* Obj, StringView Name, TPropCache& Cache) {
  if (!Obj) return nullptr;
  const TClass c = Obj->ClassType();
  if (c != Cache.Class) {
    Cache.Info = GetPropInfo(c, Name);
    Cache.Class = c;
  }
  return Cache.Info;
}

// p must be non-nil; every use below checks p first.
TTypeKind KindOf(PPropInfo p) { return p->PropType->Kind; }

bool IsOrdinalKind(TTypeKind k) {
  switch (k) {
    case TTypeKind::tkInteger: case TTypeKind::tkChar: case TTypeKind::tkEnumeration: case TTypeKind::tkSet:
    case TTypeKind::tkWChar: case TTypeKind::tkInt64:
      return true;
    default:
      return false;
  }
}

bool IsStringKind(TTypeKind k) {
  return k == TTypeKind::tkString || k == TTypeKind::tkLString || k == TTypeKind::tkWString ||
         k == TTypeKind::tkUString;
}

// A property of a non-ordinal kind, such as a string, class or float, gives Default rather than a
// converted value.
Int64 ReadOrd(TObject* Obj, PPropInfo p, Int64 Default) {
  return p && IsOrdinalKind(KindOf(p)) ? GetOrdProp(Obj, p) : Default;
}

Int64 ReadOrd(TObject* Obj, StringView Name, Int64 Default) { return ReadOrd(Obj, Prop(Obj, Name), Default); }

// Default goes in as 1 or 0, so an absent property with Default true reads as 1 and comes back
// true.
bool ReadBool(TObject* Obj, StringView Name, bool Default) { return ReadOrd(Obj, Name, Default ? 1 : 0) != 0; }

String ReadStr(TObject* Obj, StringView Name) {
  PPropInfo p = Prop(Obj, Name);
  return p && IsStringKind(KindOf(p)) ? GetStrProp(Obj, p) : String();
}

TObject* ReadObj(TObject* Obj, PPropInfo p) {
  return p && KindOf(p) == TTypeKind::tkClass ? GetObjectProp(Obj, p) : nullptr;
}

TObject* ReadObj(TObject* Obj, StringView Name) { return ReadObj(Obj, Prop(Obj, Name)); }

template <class T>
T* ReadObjOf(TObject* Obj, StringView Name) {
  // Nil when the property is absent, not of a class kind, unset, or holding an object that is not
  // a T.
  return DynCast<T>(ReadObj(Obj, Name));
}

// A present property takes the value (converted as the property needs; a
// value that does not convert raises EPropertyConvertError).
bool WriteValue(TObject* Obj, StringView Name, const Variant& Value) {
  // Unlike the other writers there is no kind check: SetPropValue itself converts the Variant to
  // the property's type.
  PPropInfo p = Prop(Obj, Name);
  if (!p) return false;
  SetPropValue(Obj, p, Value);
  return true;
}

bool WriteObj(TObject* Obj, StringView Name, TObject* Value) {
  PPropInfo p = Prop(Obj, Name);
  if (!p || KindOf(p) != TTypeKind::tkClass) return false;
  SetObjectProp(Obj, p, Value, false);
  return true;
}

TMethod ReadEvent(TObject* Obj, StringView Name) {
  PPropInfo p = Prop(Obj, Name);
  return p && KindOf(p) == TTypeKind::tkMethod ? GetMethodProp(Obj, p) : TMethod();
}

// Used to restrict the DataSource and DataField writers to windowed controls.
bool IsWinControl(TObject* Obj) { return Obj && Obj->InheritsFrom(TWinControl::StaticClass()); }

// Calls a published method when the object has it; false when it has not.
bool CallByName(TObject* Obj, StringView Method, std::span<Variant> Args, Variant* Result = nullptr) {
  // A nil object gives false before any invocation. Args is a span over the caller's array, and
  // the callers below read the method's out parameters back from that array.
  return Obj && TryInvokeMethod(Obj, Method, Args, Result);
}

bool ParentIsNamed(TControl* Control, StringView Name) {
  // Only the immediate parent is tested, but qxIsKindOfNamed also matches classes descending from
  // Name.
  return Control && Control->Parent() && qxIsKindOfNamed(Control->Parent(), Name);
}

bool InPaintCopy(TControl* Control) {
  // Control must be non-nil; the paint-copy callers reach this only after ParentIsNamed has
  // checked it.
  return Control->ControlState().Contains(TControlStateItem::csPaintCopy);
}

}  // namespace

// ---- Properties ----------------------------------------------------------------------

TMethod qxGetOnInvalidValue(TObject* Obj) { return ReadEvent(Obj, u"OnInvalidValue"); }
TMethod qxGetOnPerformCustomSearch(TObject* Obj) { return ReadEvent(Obj, u"OnPerformCustomSearch"); }
// Event is written only on success, so the caller's prior value survives an absent or non-method
// property.
void qxGetOnCalcCellColors(TObject* Obj, TMethod& Event) {
  PPropInfo p = Prop(Obj, u"OnCalcCellColors");
  if (p && KindOf(p) == TTypeKind::tkMethod) Event = GetMethodProp(Obj, p);
}

TStrings* qxGetPictureMasksProp(TObject* Obj) { return ReadObjOf<TStrings>(Obj, u"PictureMasks"); }
TStrings* qxGetRegexMasksProp(TObject* Obj) { return ReadObjOf<TStrings>(Obj, u"RegexMasks"); }
TStrings* qxGetControlTypeProp(TObject* Obj) {
  // A per-thread cache because ControlType is read for every cell a grid shows.
  thread_local TPropCache cache;
  return DynCast<TStrings>(ReadObj(Obj, CachedProp(Obj, u"ControlType", cache)));
}
TStrings* qxGetLookupFieldsProp(TObject* Obj) { return ReadObjOf<TStrings>(Obj, u"LookupFields"); }
TStrings* qxGetLookupLinksProp(TObject* Obj) { return ReadObjOf<TStrings>(Obj, u"LookupLinks"); }
bool qxGetControlInfoInDataSet(TObject* Obj) {
  thread_local TPropCache cache;
  // Default 1 makes an absent property, or a nil object, read as true.
  return ReadOrd(Obj, CachedProp(Obj, u"ControlInfoInDataSet", cache), 1) != 0;
}
bool qxGetPictureMaskFromDataSet(TObject* Obj) { return ReadBool(Obj, u"PictureMaskFromDataSet", true); }

// Narrowed to Integer by the cast.
Integer qxGetCursorLocation(TObject* Obj) { return static_cast<Integer>(ReadOrd(Obj, u"CursorLocation", 0)); }
bool qxSetCursorLocation(TObject* Obj, Integer Value) { return WriteValue(Obj, u"CursorLocation", Value); }
bool qxSetMaxRecords(TObject* Obj, Integer Value) { return WriteValue(Obj, u"MaxRecords", Value); }
String qxGetDatabaseName(TObject* Obj) { return ReadStr(Obj, u"DatabaseName"); }
bool qxSetDatabaseName(TObject* Obj, const String& Value) { return WriteValue(Obj, u"DatabaseName", Value); }
TObject* qxGetConnection(TObject* Obj) { return ReadObj(Obj, u"Connection"); }
bool qxSetConnection(TObject* Obj, TObject* Value) { return WriteObj(Obj, u"Connection", Value); }
bool qxHasDatabaseProp(TObject* Obj) { return Prop(Obj, u"Database") != nullptr; }
TObject* qxGetDatabaseObject(TObject* Obj) { return ReadObj(Obj, u"DataBase"); }
bool qxSetDatabaseObject(TObject* Obj, TObject* Value) { return WriteObj(Obj, u"Database", Value); }
String qxGetConnectionString(TObject* Obj) { return ReadStr(Obj, u"ConnectionString"); }
bool qxSetConnectionString(TObject* Obj, const String& Value) { return WriteValue(Obj, u"ConnectionString", Value); }

bool qxIsTransparent(TObject* Obj) {
  // Presence, not value, picks the property: an object publishing AlwaysTransparent as false reads
  // as not transparent even when Transparent is true.
  if (Prop(Obj, u"AlwaysTransparent")) return ReadBool(Obj, u"AlwaysTransparent", false);
  return ReadBool(Obj, u"Transparent", false);
}

String qxGetTableName(TObject* Obj) { return ReadStr(Obj, u"TableName"); }
bool qxSetTableName(TObject* Obj, const String& Value) { return WriteValue(Obj, u"TableName", Value); }
String qxGetSessionName(TObject* Obj) { return ReadStr(Obj, u"SessionName"); }
bool qxSetSessionName(TObject* Obj, const String& Value) { return WriteValue(Obj, u"SessionName", Value); }
TDataSource* qxGetDataSourceProp(TObject* Obj) { return ReadObjOf<TDataSource>(Obj, u"DataSource"); }
TDataSource* qxGetComponentDataSource(TObject* Obj) { return qxGetDataSourceProp(Obj); }
bool qxSetDataSourceProp(TObject* Obj, TDataSource* Value) {
  // The control test runs first, so a non-windowed object is never written even when it publishes
  // DataSource.
  return IsWinControl(Obj) && WriteObj(Obj, u"DataSource", Value);
}
String qxGetDataFieldProp(TObject* Obj) { return ReadStr(Obj, u"DataField"); }
bool qxSetDataFieldProp(TObject* Obj, const String& Value) {
  return IsWinControl(Obj) && WriteValue(Obj, u"DataField", Value);
}
TDataSource* qxGetMasterSource(TObject* Obj) { return ReadObjOf<TDataSource>(Obj, u"MasterSource"); }
TDataSet* qxGetDataSetProp(TObject* Obj) { return ReadObjOf<TDataSet>(Obj, u"DataSet"); }
bool qxGetReadOnlyProp(TObject* Obj) { return ReadBool(Obj, u"ReadOnly", false); }
bool qxSetReadOnlyProp(TObject* Obj, bool Value) { return WriteValue(Obj, u"ReadOnly", Value); }
bool qxGetBorderStyleProp(TObject* Obj) { return ReadOrd(Obj, u"BorderStyle", 0) != 0; }
bool qxSetBorderStyleProp(TObject* Obj, Integer Value) {
  // Any non-zero Value, e.g. 2 or -1, is stored as 1.
  return WriteValue(Obj, u"BorderStyle", Value != 0 ? 1 : 0);
}
bool qxGetWantReturnsProp(TObject* Obj) { return ReadBool(Obj, u"WantReturns", false); }
bool qxGetEditCalculated(TObject* Obj) { return ReadBool(Obj, u"EditCalculated", false); }

bool qxGetIndexDefs(TObject* DataSet, TIndexDefs*& IndexDefs) {
  IndexDefs = ReadObjOf<TIndexDefs>(DataSet, u"IndexDefs");
  return IndexDefs != nullptr;
}

TParams* qxGetParamsProp(TObject* Obj) { return ReadObjOf<TParams>(Obj, u"Params"); }

bool qxAssignParams(TObject* DataSet, TParams* Params) {
  TParams* own = qxGetParamsProp(DataSet);
  if (!own) return false;
  own->Assign(Params);
  return true;
}

Integer qxGetOnFilterOptions(TDataSet* DataSet) {
  if (!DataSet) return 0;
  PPropInfo p = Prop(DataSet, u"OnFilterOptions");
  // Only the low byte is kept: a stored 0x105 reads as 5. A nil data set has already given 0.
  if (p && IsOrdinalKind(KindOf(p))) return static_cast<Integer>(GetOrdProp(DataSet, p) & 0xFF);
  // Without the property, bit 0 mirrors Filtered.
  return DataSet->Filtered() ? 1 : 0;
}

void qxSetOnFilterActive(TDataSet* DataSet, bool On) {
  Integer options = qxGetOnFilterOptions(DataSet);
  // Only bit 0 changes: options 6 with On gives 7, and 7 with Off gives 6.
  options = On ? (options | 1) : (options & ~1);
  PPropInfo p = Prop(DataSet, u"OnFilterOptions");
  // When the property is absent nothing is written, so Filtered is not changed here.
  if (p && IsOrdinalKind(KindOf(p))) SetOrdProp(DataSet, p, options);
}

Variant qxGetObjectPropByName(TObject* Obj, StringView Name) {
  PPropInfo p = Prop(Obj, Name);
  // An absent property and an unsupported kind both give Variant(0), so a caller cannot tell them
  // from a stored 0.
  if (!p) return Variant(0);
  if (IsOrdinalKind(KindOf(p))) return Variant(GetOrdProp(Obj, p));
  if (KindOf(p) == TTypeKind::tkClass) return Variant::FromObject(GetObjectProp(Obj, p));
  return Variant(0);
}

bool qxSetOrdPropByName(TObject* Obj, StringView Name, Int64 Value) {
  PPropInfo p = Prop(Obj, Name);
  if (!p || !IsOrdinalKind(KindOf(p))) return false;
  SetOrdProp(Obj, p, Value);
  return true;
}

bool qxSetStrPropByName(TObject* Obj, StringView Name, const String& Text) {
  PPropInfo p = Prop(Obj, Name);
  if (!p) return false;
  const TTypeKind k = KindOf(p);
  // tkString, the short string kind, is left out here although IsStringKind accepts it.
  if (k != TTypeKind::tkLString && k != TTypeKind::tkWString && k != TTypeKind::tkUString) return false;
  SetStrProp(Obj, p, Text);
  return true;
}

bool qxAssignStringsProp(TObject* DataSet, TStrings* Lines, StringView PropName) {
  TObject* target = DataSet;
  // For a TSimpleDataSet kind the inner data set is written instead; if its DataSet property is
  // nil, Prop gives nil and the routine answers false.
  if (qxIsKindOfNamed(DataSet, u"TSimpleDataSet")) target = ReadObj(DataSet, u"DataSet");
  PPropInfo p = Prop(target, PropName);
  if (!p) return false;
  if (IsStringKind(KindOf(p))) {
    String joined;
    // Nil Lines gives an empty string; lines are joined with CR LF between them and none after the
    // last, so lines a and b become a, CR LF, b.
    for (Integer i = 0; Lines && i < Lines->Count(); ++i) {
      if (i > 0) joined += u"\r\n";
      joined += Lines->Strings(i);
    }
    SetStrProp(target, p, joined);
    // A string write still answers false; only the string-list branch answers true.
    return false;
  }
  if (KindOf(p) != TTypeKind::tkClass) return false;
  // The temporary copy is freed on both the normal and the error path, so this relies on the
  // property's setter copying the lines rather than keeping the object.
  TStringList* copy = Create<TStringList>();
  try {
    if (Lines) copy->Assign(Lines);
    SetObjectProp(target, p, copy, false);
  } catch (...) {
    copy->Free();
    throw;
  }
  copy->Free();
  return true;
}

// ---- Methods ---------------------------------------------------------------------------

void qxGetVariable(TObject* DataSet, const String& Name, Variant& Result) {
  // The last slot is the out parameter; after the call it holds what GetVariable wrote.
  Variant args[] = {Variant(Name), Variant()};
  // Null when the data set is nil or has no GetVariable.
  Result = CallByName(DataSet, u"GetVariable", args) ? args[1] : Null();
}

void qxGetVariableWithParams(TObject* DataSet, const String& Name, const Variant& Param, Variant& Result) {
  Variant args[] = {Variant(Name), Param, Variant()};
  Result = CallByName(DataSet, u"GetVariableWithParams", args) ? args[2] : Null();
}

void qxGetVariableWithParams2(TObject* DataSet, const String& Name, const std::vector<Variant>& Values,
                              const std::vector<Variant>& MoreValues, Variant& Result) {
  Variant args[] = {Variant(Name), VarArrayOf(Values), VarArrayOf(MoreValues), Variant()};
  Result = CallByName(DataSet, u"GetVariableWithParams2", args) ? args[3] : Null();
}

TObject* qxGetVariableObject(TObject* DataSet, const String& Name, const Variant& Param) {
  Variant args[] = {Variant(Name), Param};
  Variant result;
  // This method returns its value, so it is read from result rather than from an out slot; a
  // missing method gives nil.
  return CallByName(DataSet, u"GetVariableObject", args, &result) ? result.AsObject() : nullptr;
}

void qxSetVariable(TObject* DataSet, const String& Name, const Variant& Value) {
  Variant args[] = {Variant(Name), Value};
  CallByName(DataSet, u"SetVariable", args);
}

void qxSetVariableObject(TObject* DataSet, const String& Name, TObject* Object) {
  Variant args[] = {Variant(Name), Variant::FromObject(Object)};
  CallByName(DataSet, u"SetVariableObject", args);
}

bool qxCallFindRecord(TObject* DataSet, const Variant& KeyValue, const String& FieldNames, bool PartialMatch,
                      bool CaseSensitive) {
  Variant args[] = {KeyValue, Variant(FieldNames), Variant(PartialMatch), Variant(CaseSensitive)};
  Variant result;
  // A Null or empty result counts as not found, so a method that returns nothing never reports a
  // match.
  return CallByName(DataSet, u"qxFindRecord", args, &result) && !result.IsNull() && !result.IsEmpty() &&
         result.AsBoolean();
}

void qxSetIndexContainingField(TObject* DataSet, const String& FieldName) {
  // Other classes are skipped without probing for the method.
  if (!qxIsKindOfNamed(DataSet, u"TqxTable")) return;
  Variant args[] = {Variant(FieldName)};
  CallByName(DataSet, u"setToIndexContainingField", args);
}

bool qxTableHasIndexFields(TObject* DataSet) {
  if (!qxIsKindOfNamed(DataSet, u"TqxTable")) return false;
  Variant count;
  qxGetVariable(DataSet, u"IndexFieldCount", count);
  // Null or empty from a missing GetVariable reads as no index fields, and so does a count of 0 or
  // below.
  return !count.IsNull() && !count.IsEmpty() && count.AsInteger() > 0;
}

bool qxIsQueryTable(TObject* DataSet) {
  if (!qxIsKindOfNamed(DataSet, u"TqxTable")) return false;
  Variant isQuery;
  qxGetVariable(DataSet, u"IsQueryTable", isQuery);
  return !isQuery.IsNull() && !isQuery.IsEmpty() && isQuery.AsBoolean();
}

// ---- Classes ----------------------------------------------------------------------------

// Class infos live as long as the process and never change their chain, so
// an answer holds for good: the last few are kept (a control asks about its
// parent at every key and paint).
bool qxClassIsNamed(TClass Class, StringView Name) {
  struct Answer {
    TClass cls = nullptr;
    String name;
    bool is = false;
  };
  // Eight answers per thread, overwritten round-robin: the ninth distinct question replaces the
  // first.
  thread_local std::array<Answer, 8> answers;
  thread_local std::size_t next = 0;
  // Name is compared exactly, so the same name in another letter case is a separate entry; a nil
  // Class never matches because nil is never stored.
  for (const Answer& a : answers)
    if (a.cls == Class && a.cls && a.name == Name) return a.is;
  bool is = false;
  // Walks from the class toward the root, stopping at the first name that matches.
  for (TClass c = Class; c && !is; c = c->Parent) is = qxStrSameText(c->Name, Name);
  // Nil is not cached; next only grows and is taken modulo the array size.
  if (Class) answers[next++ % answers.size()] = Answer{Class, String(Name), is};
  return is;
}

bool qxIsKindOfNamed(const TObject* Obj, StringView Name) { return Obj && qxClassIsNamed(Obj->ClassType(), Name); }

bool qxIsLibraryDataSet(const TObject* DataSet) {
  // Each name is a separate chain walk, and qxClassIsNamed caches each answer on its own.
  for (StringView name : {u"TqxTable", u"TqxQuery", u"TqxQBE", u"TqxStoreProc"})
    if (qxIsKindOfNamed(DataSet, name)) return true;
  return false;
}

bool qxParentIsGrid(TControl* Control) { return ParentIsNamed(Control, u"TCustomGrid"); }
bool qxParentIsInspector(TControl* Control) { return ParentIsNamed(Control, u"TqxDataInspector"); }
bool qxIsInGridPaintCopy(TControl* Control) { return qxParentIsGrid(Control) && InPaintCopy(Control); }
bool qxIsInInspectorPaintCopy(TControl* Control) { return qxParentIsInspector(Control) && InPaintCopy(Control); }
bool qxIsDataSetAssigned(const TDataSet* DataSet) { return DataSet != nullptr; }

bool qxIsCalcOrLookupField(TField* Field) {
  return Field && (Field->FieldKind() == TFieldKind::fkCalculated || Field->FieldKind() == TFieldKind::fkLookup);
}

bool qxScanNeedsDisableControls(TField* Field) {
  if (!Field) return false;
  // Calculated and lookup fields answer true even without a data set.
  if (qxIsCalcOrLookupField(Field)) return true;
  if (!Field->DataSet()) return false;
  // Any data set not of a TBDEDataSet kind answers true.
  return !qxIsKindOfNamed(Field->DataSet(), u"TBDEDataSet");
}
