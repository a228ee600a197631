// The lookup links of the library's own table data sets: which lookup
// table and record stand behind a field, and positioning lookup tables.
//
// A library data set publishes two parallel string lists, LookupFields and
// LookupLinks (line i of one belongs to line i of the other; items are
// ";"-separated), and answers the variables "LookupTables" (a TList of the
// lookup data sets it has opened) and, per lookup table, "CalcLookupLinks".
// - LookupFields line: lookup field; database name; table name (perhaps
//   with an extension); result field; index name; from item 6 on the fields
//   of an index to select, the last item a flag ("N": table names compared
//   whole; anything else: before their first "."; only with six items or
//   more, fewer compare whole).
// - LookupLinks line: pairs of (field of this data set, field of the lookup
//   table); at most six pairs are used.
// Every routine finds nothing (nil, empty, False) for any other data set,
// for lists that are absent or too short, and for a pair list that is not
// of 2 to 12 items in pairs; a link field missing from the source answers
// False without positioning anything.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/System.h"

class TDataSet;
class TField;
class TList;
class TObject;
class TParam;

// A query parameter for a name (nil when there is none): key values are
// then read from parameters instead of the data set's fields.
using TqxLookupValueSource = std::function<TParam*(const String& Name)>;

// The "LookupTables" list of a library data set; nil for any other.
TList* qxGetLookupTables(TDataSet* DataSet);
// The LookupLinks line of the field's LookupFields line (item 1 equal to
// FieldName exactly); empty when none.
String qxGetLookupLinkTable(TDataSet* DataSet, const String& FieldName);
// Item 4 (the result field) of that LookupFields line; empty when none.
String qxGetLookupFieldTable(TDataSet* DataSet, const String& FieldName);
// From the first LookupFields line of the field (more than four items):
// its database, table, result field and LookupLinks line. Without one, the
// data set's DatabaseName and empty texts; nothing for a field without
// data set.
void qxGetLookupFieldInfo(TField* Field, String& Database, String& Table, String& ResultField, String& Links);
// The table's DatabaseName and TableName match items 2 and 3 of a
// LookupFields line (exact; TableName before its first "." by the flag).
bool qxIsLookupTableFor(TObject* Table, const std::vector<String>& Items);
// The library table's "qxFindKey" with these key values, in order.
bool qxCallFindKey(TObject* Table, const std::vector<String>& Values);
// Positions the lookup table behind Field and gives its value's field
// through LookupField (the field itself when there is none), Value the
// text of the first link field.
bool qxGetLookupLinkValue(TField* Field, String& Value, TField*& LookupField);
// The lookup table's field that supplies Field's value, with that table on
// the matching record; nil when there is none or it does not match.
TField* qxResolveLookupField(TDataSet* DataSet, TField* Field, const TqxLookupValueSource& Values = {});
bool qxLocateLookupRecord(TDataSet* DataSet, TDataSet* LookupDataSet, const std::vector<String>& Pairs,
                          const TqxLookupValueSource& Values = {});
bool qxFindLookupRecord(TDataSet* LookupTable, TDataSet* Source, const std::vector<String>& Pairs);
// Prepares the lookup table of FieldName (its index) and positions it on
// the record the links name; a link field missing from the data set hides
// the lookup field and answers False. FirstLinkField gets the first link
// field of this data set.
bool qxDoLinkedLookup(TDataSet* DataSet, TDataSet* LookupTable, const String& FieldName, String& FirstLinkField);
