/*
 * Lets lookup-combo tests drive indexed-table code paths on top of a client data set. The combo's
 * code reaches these objects by name: the variable getters and setters, the search methods and the
 * index requests. SetVariable turns certain names into key operations on the data set and keeps
 * every other name in Variables. GetVariable looks in Variables first, ignoring letter case, and
 * only then falls back to the built-in names. Each request except a read is appended to Calls as
 * one text line, so a test can check which requests came and in what order. The publish functions
 * at the end register these members with the class info so they can be found by name.
 */
#include "tests/source/windows/edits/QxIndexedTableSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"

namespace {

// Joins the values' text with "|" and puts no separator before the first value. For example {1001,
// "A"} gives "1001|A", and an empty vector gives an empty string.
String Joined(const std::vector<Variant>& Values) {
  String s;
  for (std::size_t i = 0; i < Values.size(); ++i) s += (i ? u"|" : u"") + VarToStr(Values[i]);
  return s;
}

// Builds the suffix for a Locate record. The parts always come in this order, so a
// case-insensitive partial search gives " ci pk" and no options give an empty string.
String OptionsText(TLocateOptions Options) {
  String s;
  if (Options.Contains(TLocateOption::loCaseInsensitive)) s += u" ci";
  if (Options.Contains(TLocateOption::loPartialKey)) s += u" pk";
  return s;
}

}  // namespace

std::vector<String> TIndexedStandIn::CallsWith(StringView Part) const {
  std::vector<String> found;
  for (const String& c : Calls)
    if (c.find(Part) != String::npos) found.push_back(c);
  return found;
}

// A name stored through SetVariable wins even over the built-in names below, so setting
// "IndexFieldCount" hides the real count. The built-in names are compared with exact case, unlike
// the loop over Variables.
void TIndexedStandIn::GetVariable(const String& Name, Variant& Result) {
  // "masterFields" is also read as "MASTERFIELDS".
  for (const auto& [name, value] : Variables)
    if (SameText(name, Name)) {
      Result = value;
      return;
    }
  if (Name == u"IndexFieldCount") {
    // An inactive data set answers 0 without asking it for its index fields.
    Result = Active() ? IndexFieldCount() : 0;
  } else if (Name == u"IndexName") {
    Result = IndexName();
  } else if (Name == u"inFindRecordCount") {
    Result = InFindRecordCount;
  } else {
    Result = Variant();
  }
}

// Param must be an array of at least two elements, the search text and the index field position;
// with fewer, p.at throws std::out_of_range. The key is built from the current record's values for
// the fields before pos, followed by the text. For example, pos 1 with a first index field of 1001
// searches {"1001", text}.
void TIndexedStandIn::GetVariableWithParams(const String& Name, const Variant& Param, Variant& Result) {
  if (Name != u"qxFindNearest") return;
  const std::vector<Variant> p = VarArrayToVector(Param);
  const String text = VarToStr(p.at(0));
  const Integer pos = p.at(1).AsInteger();
  Calls.push_back(u"qxFindNearest " + text + u"@" + IntToStr(pos));
  // The earlier index fields keep the current record's values.
  std::vector<Variant> key;
  // The prefix is read before FindNearest moves the cursor, so it comes from the record that was
  // current before the search.
  for (Integer i = 0; i < pos; ++i) key.push_back(IndexFields(i)->AsString());
  key.push_back(text);
  FindNearest(key);
  // A search that lands past the last record leaves Eof set and counts as no match. Otherwise the
  // match is a case-blind prefix test, done by upper-casing both sides.
  Result = !Eof() && AnsiUpperCase(IndexFields(pos)->AsString()).starts_with(AnsiUpperCase(text));
}

void TIndexedStandIn::GetVariableWithParams2(const String& Name, const Variant& Values, const Variant&,
                                             Variant& Result) {
  if (Name != u"qxFindKey") return;
  const std::vector<Variant> key = VarArrayToVector(Values);
  Calls.push_back(u"qxFindKey " + Joined(key));
  Result = FindKey(key);
}

// Returns nullptr for any other name and for a position outside 0 to IndexFieldCount()-1. For
// example, with two index fields both 2 and -1 give nullptr.
TObject* TIndexedStandIn::GetVariableObject(const String& Name, const Variant& Param) {
  if (Name != u"IndexFields") return nullptr;
  const Integer i = Param.AsInteger();
  return i >= 0 && i < IndexFieldCount() ? IndexFields(i) : nullptr;
}

void TIndexedStandIn::SetVariable(const String& Name, const Variant& Value) {
  // Request names are recorded too. An empty or null value records only "set <name>", while any
  // other value adds its text, as in "set IndexFieldNames=NAME".
  Calls.push_back(u"set " + Name + (Value.IsEmpty() || Value.IsNull() ? String() : u"=" + VarToStr(Value)));
  if (Name == u"EditKey") {
    EditKey();
  } else if (Name == u"GoToNearest") {
    GotoNearest();
  } else if (Name == u"FastCancelRange") {
    CancelRange();
  } else if (Name == u"INFINDRECORDCOUNT_INC") {
    ++InFindRecordCount;
  } else if (Name == u"INFINDRECORDCOUNT_DEC") {
    --InFindRecordCount;
  } else if (Name == u"IndexFieldNames") {
    SetIndexFieldNames(VarToStr(Value));
  } else {
    // Only names that match no request above reach Variables, so a request name is never read back
    // by GetVariable.
    Variables[Name] = Value;
  }
}

// Calls TClientDataSet::Locate directly, skipping this class's Locate override. As a result no
// "Locate ..." line is recorded, and TqxQuery's LocateRaises has no effect here.
bool TIndexedStandIn::qxFindRecord(const Variant& Value, const String& FieldNames, bool Partial, bool CaseSensitive) {
  Calls.push_back(u"qxFindRecord " + VarToStr(Value) + u" in " + FieldNames + (Partial ? u" partial" : u"") +
                  (CaseSensitive ? u" case" : u""));
  TLocateOptions options;
  if (Partial) options += TLocateOption::loPartialKey;
  if (!CaseSensitive) options += TLocateOption::loCaseInsensitive;
  return TClientDataSet::Locate(FieldNames, Value, options);
}

void TIndexedStandIn::setToIndexContainingField(const String& FieldName) {
  Calls.push_back(u"index for " + FieldName);
  SetIndexFieldNames(FieldName);
}

// The field is the first line's text up to its first tab, or the whole line when it has no tab.
// Null or empty Lines give an empty field, which is still recorded but leaves the index unchanged.
void TIndexedStandIn::setToIndexContainingFields(TStrings* Lines) {
  const String line = Lines && Lines->Count() > 0 ? Lines->Strings(0) : String();
  const String field = line.substr(0, line.find(u'\t'));
  Calls.push_back(u"index for lines " + field);
  if (!field.empty()) SetIndexFieldNames(field);
}

bool TIndexedStandIn::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  // Array values are recorded as "<array>" instead of their elements.
  Calls.push_back(u"Locate " + KeyFields + u"=" + (KeyValues.IsArray() ? String(u"<array>") : VarToStr(KeyValues)) +
                  OptionsText(Options));
  return TClientDataSet::Locate(KeyFields, KeyValues, Options);
}

bool TqxQuery::MethodIsValidIndexField(const String& FieldName, bool CaseSensitive) {
  Calls.push_back(u"MethodIsValidIndexField " + FieldName + (CaseSensitive ? u" case" : u""));
  // A case-sensitive query looks for FieldName with "+case" appended. So "NAME" asked
  // case-sensitively matches only a stored "NAME+case".
  return ValidIndexFields.count(CaseSensitive ? FieldName + u"+case" : FieldName) > 0;
}

bool TqxQuery::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  // The query records "Locate raises" instead of the usual Locate line and throws before any
  // search is made.
  if (LocateRaises) {
    Calls.push_back(u"Locate raises");
    throw EDatabaseError(u"查詢無法定位");
  }
  return TIndexedStandIn::Locate(KeyFields, KeyValues, Options);
}

namespace {

void PublishStandIn(TClassInfo& ci) {
  TClassBuilder<TIndexedStandIn> b(ci);
  b.Method(u"GetVariable", &TIndexedStandIn::GetVariable);
  b.Method(u"GetVariableWithParams", &TIndexedStandIn::GetVariableWithParams);
  b.Method(u"GetVariableWithParams2", &TIndexedStandIn::GetVariableWithParams2);
  b.Method(u"GetVariableObject", &TIndexedStandIn::GetVariableObject);
  b.Method(u"SetVariable", &TIndexedStandIn::SetVariable);
  b.Method(u"qxFindRecord", &TIndexedStandIn::qxFindRecord);
  b.Method(u"setToIndexContainingField", &TIndexedStandIn::setToIndexContainingField);
  b.Method(u"setToIndexContainingFields", &TIndexedStandIn::setToIndexContainingFields);
  b.Property(u"MasterSource", &TIndexedStandIn::MasterSource, &TIndexedStandIn::SetMasterSource);
}

void PublishQuery(TClassInfo& ci) {
  TClassBuilder<TqxQuery> b(ci);
  b.Method(u"MethodIsValidIndexField", &TqxQuery::MethodIsValidIndexField);
  b.Property(u"DataSource", &TqxQuery::DataSource, &TqxQuery::SetDataSource);
}

}  // namespace

// TTable and TqxTable are registered under their parents with no publish function of their own.
// TqxQuery adds its own method and DataSource property through PublishQuery.
IMPLEMENT_CLASS_WITH(TIndexedStandIn, TClientDataSet, PublishStandIn)
IMPLEMENT_CLASS(TTable, TIndexedStandIn)
IMPLEMENT_CLASS(TqxTable, TTable)
IMPLEMENT_CLASS_WITH(TqxQuery, TIndexedStandIn, PublishQuery)
