// A data set's active index, chosen and inspected by name: its published
// "IndexName", "IndexFieldNames" (read with "[" and "]" removed) and
// "IndexDefs". A data set without them simply has no active index. The
// active index is IndexFieldNames when that is not empty (";"-separated
// fields), else the IndexDefs entry named by IndexName. Indexes this library
// creates itself are named "k7k" + the field name.
//
// Branches for classes this system lacks ("TTable", "TqxTable", "TADOTable",
// "TADODataSet") are kept behind their name tests; on every other data set
// qxFindIndexedValue answers False at once and qxApplyIndexRange does
// nothing. Where they run, the hourglass cursor and EnableControls are
// restored on every exit.
//
// Finding a value (qxFindValue) is answered here when the current record
// already holds it; otherwise it goes to the locate routine of the dialogs
// library, above this one, through a hook that InitializeQxDialogs()
// installs (qxSetLocateValueHook).
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/FieldDefs.h"

class TObject;
class TDataSet;
class TField;
class TIndexDef;

String qxGetIndexName(TObject* DataSet);
void qxSetIndexName(TObject* DataSet, const String& Name);
String qxGetIndexFieldNames(TObject* DataSet);
// Writes "IndexFieldNames"; for "TADOTable"/"TADODataSet" kinds every name
// holding a blank is put in brackets first (never twice). True when written.
bool qxSetIndexFieldNamesFor(TObject* DataSet, const String& FieldNames);
// The first index field name: of IndexFieldNames, else of the active index.
String qxGetFirstIndexField(TDataSet* DataSet);
// With IndexFieldNames: the first definition whose fields begin with them
// (letter case ignored) and which is not descending; without: the one
// named IndexName. False for nil or a data set without IndexDefs.
bool qxFindActiveIndex(TObject* DataSet, TIndexDef*& Definition);
Integer qxActiveIndexFieldCount(TDataSet* DataSet);
// The field named by item N (from 0) of the active definition's fields (nil
// for an unknown name or no active definition). N beyond the list raises
// EStringListError.
TField* qxActiveIndexField(TDataSet* DataSet, Integer N);
// True when a definition matching the active index (descending ones too)
// is not case-insensitive.
bool qxActiveIndexCaseSensitive(TDataSet* DataSet);
// False whenever IndexFieldNames is set; else whether the definition named
// by IndexName is descending.
bool qxIsDescendingIndex(TDataSet* DataSet);
// A non-expression definition, descending exactly when not Ascending (and
// case-insensitive when required), on exactly FieldNames, else one that
// starts with them followed by ";". Nil when none. IndexDefs is not refreshed.
TIndexDef* qxFindIndexDef(TDataSet* DataSet, const String& FieldNames, bool RequireCaseInsensitive, bool Ascending);
// Refreshes IndexDefs and selects (IndexName) an index on exactly those
// fields: case-sensitive first, then case-insensitive.
void qxUseIndexForFields(TDataSet* DataSet, const String& FieldNames);
// Sorts by one field (nothing for nil, an unknown field or a BLOB field).
// Descending: a qualifying descending definition (case-insensitive first),
// else with CreateIfMissing a new "k7k" + field definition (descending,
// case-insensitive), chosen through IndexName. Ascending: nothing when
// IndexFieldNames already is the field; else a qualifying ascending
// definition, else IndexFieldNames := the field.
void qxSortByField(TDataSet* DataSet, const String& FieldName, bool Descending, bool CreateIfMissing);
Integer qxCompareBookmarks(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2);
// Incremental search through a "TTable" kind's active index; False at once
// for other data sets. Without an active index field it warns "Table <name>:
// Table index not found". A text that does not suit the field's type answers
// False and nothing moves.
bool qxFindIndexedValue(TDataSet* DataSet, const String& Text, Integer KeyIndex);
// Switches a "TTable" kind to the definition; other data sets are left alone.
void qxApplyIndexRange(TDataSet* DataSet, TIndexDef* Definition);
// Always False.
bool qxLowMemory();

// ---- Finding a value -----------------------------------------------------------------------

// The match kinds of the locate routine; any other value matches nothing.
enum class TqxLocateMatchType : Byte { mtExactMatch, mtPartialMatchStart, mtPartialMatchAny };

// The locate routine as the dialogs library installs it (arguments as
// qxLocateValue takes them); nil removes it.
using TqxLocateValueHook = bool (*)(bool FromBeginning, TDataSet* DataSet, const String& FieldName,
                                    const String& SearchValue, TqxLocateMatchType MatchType, bool CaseSensitive,
                                    bool UseLocateMethod);
void qxSetLocateValueHook(TqxLocateValueHook Hook);

// True at once, nothing moving, when the current record's text of the field
// (FieldByName: a missing field raises) equals Value: exactly when
// CaseSensitive, else after ASCII lower-casing both, whatever MatchType.
// Otherwise the locate routine from the first record without the data
// set's own Locate, and its answer. Without the hook installed it raises
// EqxLocateMissing naming InitializeQxDialogs().
DECLARE_EXCEPTION(EqxLocateMissing, Exception)
bool qxFindValue(TDataSet* DataSet, const String& Value, const String& FieldName, TqxLocateMatchType MatchType,
                 bool CaseSensitive);
