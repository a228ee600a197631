// Properties, methods and classes reached by name. The data-aware library
// never casts to a foreign class: it reads and writes published properties by
// name, calls published methods of data sets by name and tests classes by
// name up the parent chain (letter case ignored, locale upper-casing).
//
// What every routine here promises:
// - An absent property, method or class gives the neutral default the
//   routine names (nil, empty, 0, False, Null, or True where said); a nil
//   object gives the same default and is never touched.
// - A writer answers True when it wrote and False when the property is
//   absent or of a kind it does not write. A present property given a value
//   that does not convert raises EPropertyConvertError.
// - Classes this system does not have never match: the library's own table
//   and query classes ("TqxTable", "TqxQuery", "TqxQBE", "TqxStoreProc"),
//   "TTable" and the older engine's data set "TBDEDataSet", "TADOTable",
//   "TADODataSet", "TSimpleDataSet" and "TqxDataInspector". Nothing here
//   registers a class under those names; the branches behind them run only
//   for a class that a program (or a test) names so.
#pragma once

#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Variant.h"

class TObject;
class TComponent;
class TControl;
class TStrings;
class TDataSet;
class TDataSource;
class TField;
class TIndexDefs;
class TParams;
struct TClassInfo;
using TClass = const TClassInfo*;

// ---- Published properties by name -------------------------------------------

// Event properties: the assigned method, unassigned when absent.
TMethod qxGetOnInvalidValue(TObject* Obj);
TMethod qxGetOnPerformCustomSearch(TObject* Obj);
// Leaves Event as it was when the object has no such event.
void qxGetOnCalcCellColors(TObject* Obj, TMethod& Event);

// String-list properties ("PictureMasks", "RegexMasks", "ControlType",
// "LookupFields", "LookupLinks"): the list, or nil.
TStrings* qxGetPictureMasksProp(TObject* Obj);
TStrings* qxGetRegexMasksProp(TObject* Obj);
TStrings* qxGetControlTypeProp(TObject* Obj);
TStrings* qxGetLookupFieldsProp(TObject* Obj);
TStrings* qxGetLookupLinksProp(TObject* Obj);
// "ControlInfoInDataSet", "PictureMaskFromDataSet": True when absent.
bool qxGetControlInfoInDataSet(TObject* Obj);
bool qxGetPictureMaskFromDataSet(TObject* Obj);

Integer qxGetCursorLocation(TObject* Obj);
bool qxSetCursorLocation(TObject* Obj, Integer Value);
bool qxSetMaxRecords(TObject* Obj, Integer Value);
String qxGetDatabaseName(TObject* Obj);
bool qxSetDatabaseName(TObject* Obj, const String& Value);
// "Connection" and "Database": objects; the writers answer False unless the
// property is of a class kind.
TObject* qxGetConnection(TObject* Obj);
bool qxSetConnection(TObject* Obj, TObject* Value);
bool qxHasDatabaseProp(TObject* Obj);
TObject* qxGetDatabaseObject(TObject* Obj);
bool qxSetDatabaseObject(TObject* Obj, TObject* Value);
String qxGetConnectionString(TObject* Obj);
bool qxSetConnectionString(TObject* Obj, const String& Value);
// "AlwaysTransparent" when published, else "Transparent"; False for neither.
bool qxIsTransparent(TObject* Obj);
String qxGetTableName(TObject* Obj);
bool qxSetTableName(TObject* Obj, const String& Value);
String qxGetSessionName(TObject* Obj);
bool qxSetSessionName(TObject* Obj, const String& Value);
// "DataSource" (both readers are the same routine under two names).
TDataSource* qxGetDataSourceProp(TObject* Obj);
TDataSource* qxGetComponentDataSource(TObject* Obj);
// False unless Obj is a TWinControl and "DataSource" is of a class kind.
bool qxSetDataSourceProp(TObject* Obj, TDataSource* Value);
String qxGetDataFieldProp(TObject* Obj);
// False unless Obj is a TWinControl publishing "DataField".
bool qxSetDataFieldProp(TObject* Obj, const String& Value);
TDataSource* qxGetMasterSource(TObject* Obj);
TDataSet* qxGetDataSetProp(TObject* Obj);
bool qxGetReadOnlyProp(TObject* Obj);
bool qxSetReadOnlyProp(TObject* Obj, bool Value);
// True when "BorderStyle" is present and not 0; the writer stores 1 for any
// non-zero value.
bool qxGetBorderStyleProp(TObject* Obj);
bool qxSetBorderStyleProp(TObject* Obj, Integer Value);
bool qxGetWantReturnsProp(TObject* Obj);
bool qxGetEditCalculated(TObject* Obj);
// "IndexDefs": False and nil for a nil data set or an absent property.
bool qxGetIndexDefs(TObject* DataSet, TIndexDefs*& IndexDefs);
// "Params" of a class kind, or nil.
TParams* qxGetParamsProp(TObject* Obj);
// Copies Params into the data set's own "Params"; True when it did.
bool qxAssignParams(TObject* DataSet, TParams* Params);
// "OnFilterOptions" (a set; its low byte), else the data set's Filtered as
// 0 or 1. qxSetOnFilterActive sets or clears bit 0 and writes it back when
// the property exists.
Integer qxGetOnFilterOptions(TDataSet* DataSet);
void qxSetOnFilterActive(TDataSet* DataSet, bool On);
// Any property: an ordinal (a set as its stored value) as an integer, an
// object as an object variant; 0 when absent or of another kind.
Variant qxGetObjectPropByName(TObject* Obj, StringView Name);
bool qxSetOrdPropByName(TObject* Obj, StringView Name, Int64 Value);
// Writes only ANSI, wide and UTF-16 string properties; a short string or any
// other kind gives False and changes nothing.
bool qxSetStrPropByName(TObject* Obj, StringView Name, const String& Text);
// Writes Lines into the property PropName of DataSet (of the data set in
// "DataSet" for a "TSimpleDataSet" kind). A string property receives the
// lines joined by CR LF (no trailing break) and the answer is False; a
// string-list property receives a copy and the answer is True; an absent
// property changes nothing and answers False.
bool qxAssignStringsProp(TObject* DataSet, TStrings* Lines, StringView PropName);

// ---- Published methods of a data set by name ---------------------------------
// Readers give Null (nil) and writers do nothing when the data set is nil or
// lacks the method. The methods are the library's own data sets' interface:
//   void GetVariable(String Name, Variant& Result)
//   void GetVariableWithParams(String Name, Variant Param, Variant& Result)
//   void GetVariableWithParams2(String Name, Variant Values, Variant MoreValues, Variant& Result)
//     (both value lists as variant arrays; the second empty for key look-ups)
//   TObject* GetVariableObject(String Name, Variant Param)
//   void SetVariable(String Name, Variant Value)
//   void SetVariableObject(String Name, TObject* Object)
//   bool qxFindRecord(Variant Value, String FieldNames, bool Partial, bool CaseSensitive)
//   void setToIndexContainingField(String FieldName)

void qxGetVariable(TObject* DataSet, const String& Name, Variant& Result);
void qxGetVariableWithParams(TObject* DataSet, const String& Name, const Variant& Param, Variant& Result);
void qxGetVariableWithParams2(TObject* DataSet, const String& Name, const std::vector<Variant>& Values,
                              const std::vector<Variant>& MoreValues, Variant& Result);
TObject* qxGetVariableObject(TObject* DataSet, const String& Name, const Variant& Param);
void qxSetVariable(TObject* DataSet, const String& Name, const Variant& Value);
void qxSetVariableObject(TObject* DataSet, const String& Name, TObject* Object);
bool qxCallFindRecord(TObject* DataSet, const Variant& KeyValue, const String& FieldNames, bool PartialMatch,
                      bool CaseSensitive);
// Only for "TqxTable" kinds.
void qxSetIndexContainingField(TObject* DataSet, const String& FieldName);
// A "TqxTable" kind whose variable "IndexFieldCount" is above 0.
bool qxTableHasIndexFields(TObject* DataSet);
// A "TqxTable" kind whose variable "IsQueryTable" is true.
bool qxIsQueryTable(TObject* DataSet);

// ---- Classes by name --------------------------------------------------------------

// True when the class or an ancestor has that name (case ignored); nil gives False.
bool qxClassIsNamed(TClass Class, StringView Name);
bool qxIsKindOfNamed(const TObject* Obj, StringView Name);
// "TqxTable", "TqxQuery", "TqxQBE" or "TqxStoreProc".
bool qxIsLibraryDataSet(const TObject* DataSet);
// The control's parent is (or descends from) "TCustomGrid" / "TqxDataInspector".
bool qxParentIsGrid(TControl* Control);
bool qxParentIsInspector(TControl* Control);
// As above, while the control paints itself as a copy into a cell (csPaintCopy).
bool qxIsInGridPaintCopy(TControl* Control);
bool qxIsInInspectorPaintCopy(TControl* Control);
bool qxIsDataSetAssigned(const TDataSet* DataSet);
// True for calculated and lookup fields; False for a field without a data
// set; otherwise True unless the data set is of the older engine's class
// (which never exists here).
bool qxScanNeedsDisableControls(TField* Field);
bool qxIsCalcOrLookupField(TField* Field);
