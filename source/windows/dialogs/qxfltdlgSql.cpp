// The query method's names and the pieces the query method and the filter
// expression share: the statement read and written by name, date literals
// and checked numbers.
#include "platform/core/DateUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "source/windows/foundation/QxByName.h"

// Client data sets and their kin keep their statement in CommandText; every
// other data set in SQL, unless the program names the property.
void TqxFilterDialog::GetSQLPropertyName(String& Name) {
  // A property name set on the dialog takes precedence over the class-based choice.
  if (!SQLPropertyName.empty()) {
    Name = SQLPropertyName;
    return;
  }
  TDataSet* dataSet = GetPrimaryDataSet();
  // The class is matched by name, and any class not listed gets "SQL".
  const TClass cls = dataSet ? dataSet->ClassType() : nullptr;
  if (qxClassIsNamed(cls, u"TClientDataSet") || qxClassIsNamed(cls, u"TADODataSet") ||
      qxClassIsNamed(cls, u"TSimpleDataSet"))
    Name = u"CommandText";
  else Name = u"SQL";
}

// An empty SQLUpperString falls back to the "Upper" function name.
String TqxFilterDialog::GetSQLUpperFunction() { return SQLUpperString.empty() ? String(u"Upper") : SQLUpperString; }

String TqxSQLTablesCollectionItem::GetDisplayName() {
  const String& shown = !TableAliasName.empty() ? TableAliasName : TableName;
  // For example, index 2 with alias "c" shows "2 - c". Without an alias the table name is used,
  // and with neither it shows "2 - <Unassigned>".
  return IntToStr(Index()) + u" - " + (shown.empty() ? String(u"<Unassigned>") : shown);
}

namespace qxdialogs {

// Text is parsed with StrToTime or StrToDateTime, which raise on unreadable text. Parts are
// written without zero padding, so 9:05:00 becomes "9:5:0". OnEncodeDateTime may replace the
// literal, and it gets the logical field name from the field's DB info when found.
String DateLiteral(TqxFilterDialog* Dialog, const String& Text, TFieldType Type, const String& LogicalName) {
  if (Text.empty()) return String();
  const TDateTime value = Type == TFieldType::ftTime ? StrToTime(Text) : StrToDateTime(Text);
  Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(value, hour, minute, second, msec);
  const String time = IntToStr(hour) + u":" + IntToStr(minute) + u":" + IntToStr(second);
  String literal;
  if (Type == TFieldType::ftTime) {
    literal = time;
  } else {
    DecodeDate(value, year, month, day);
    const String y = IntToStr(year), m = IntToStr(month), d = IntToStr(day);
    switch (Dialog->QueryFormatDateMode) {
      case TqxQueryFormatDateMode::qfdMonthDayYear: literal = m + u"/" + d + u"/" + y; break;
      case TqxQueryFormatDateMode::qfdDayMonthYear: literal = d + u"/" + m + u"/" + y; break;
      case TqxQueryFormatDateMode::qfdYearMonthDay: literal = y + u"/" + m + u"/" + d; break;
    }
    // Date-time and timestamp types get the time appended after a space, while ftDate keeps only
    // the date.
    if (Type != TFieldType::ftDate) literal += u" " + time;
  }
  if (Dialog->OnEncodeDateTime) {
    TqxDBFieldInfo* info = Dialog->GetDBInfoForField(LogicalName);
    Dialog->OnEncodeDateTime(value, Type, info ? info->LogicalFieldName : LogicalName, literal);
  }
  return literal;
}

bool IsPaddedRangeType(TFieldType Type) {
  return Type == TFieldType::ftString || Type == TFieldType::ftFixedChar || Type == TFieldType::ftWideString;
}

// An empty bound stays empty: padded, it would become a bound.
String PadUpperBound(const String& Max, Integer Size, Word Pad) {
  // Pad code 0 turns padding off. A bound of length 2 with Size 5 gets 3 pad characters, so it
  // sorts after longer values that share its start.
  String padded = Max;
  if (!padded.empty() && Pad != 0 && static_cast<Integer>(padded.size()) < Size)
    padded.append(Size - padded.size(), Char(Pad));
  return padded;
}

bool IsDateType(TFieldType Type) {
  return Type == TFieldType::ftDate || Type == TFieldType::ftTime || Type == TFieldType::ftDateTime ||
         Type == TFieldType::ftTimeStamp;
}

// The ftSmallint..ftBCD test relies on the enumeration's order.
bool IsNumericRangeType(TFieldType Type) {
  return (Type >= TFieldType::ftSmallint && Type <= TFieldType::ftBCD) || Type == TFieldType::ftAutoInc ||
         Type == TFieldType::ftLargeint || Type == TFieldType::ftFMTBcd;
}

// Booleans go through SqlBoolean and all other values through SqlNumber.
String CheckedNumber(TFieldType Type, const String& Text) {
  return Type == TFieldType::ftBoolean ? SqlBoolean(Text) : SqlNumber(Text);
}

std::vector<String> RangeLines(TqxFilterDialog* Dialog, const TqxFieldInfo* Criterion, TFieldType Type, Integer Size,
                               const String& LogicalName, const String& EncodeName, const String& Ref,
                               const String& Before, const String& After) {
  // Up to three lines are built: ">= min", " and", "<= max". For example, numeric min "1" and max
  // "9" with Ref "x" give "x >= 1", " and", "x <= 9", each wrapped in Before/After. Types outside
  // the padded, date and numeric groups give no lines.
  String min = Criterion->MinValue, max = Criterion->MaxValue;
  String quote = u"'";
  if (IsPaddedRangeType(Type)) {
    max = PadUpperBound(max, Size, Dialog->UpperRangePadChar);
  } else if (IsDateType(Type)) {
    min = DateLiteral(Dialog, min, Type, LogicalName);
    max = DateLiteral(Dialog, max, Type, LogicalName);
  } else if (IsNumericRangeType(Type)) {
    quote.clear();
  } else {
    return {};
  }
  // Quoting comes before OnEncodeValue, and numeric checks come after it, so the event sees quoted
  // text and its numeric output is still checked. Empty bounds stay empty and produce no line.
  if (!quote.empty()) {
    min = LiteralText(min);
    max = LiteralText(max);
  }
  if (Dialog->OnEncodeValue) {
    Dialog->OnEncodeValue(Type, EncodeName, min);
    Dialog->OnEncodeValue(Type, EncodeName, max);
  }
  if (quote.empty()) {
    if (!min.empty()) min = CheckedNumber(Type, min);
    if (!max.empty()) max = CheckedNumber(Type, max);
  }
  std::vector<String> lines;
  if (!min.empty()) lines.push_back(Before + Ref + u" >= " + quote + min + quote + After);
  if (!max.empty()) {
    if (!min.empty()) lines.push_back(u" and");
    lines.push_back(Before + Ref + u" <= " + quote + max + quote + After);
  }
  return lines;
}

// IsOr is set from the operator found in Value, and the AND flag is discarded. Scanning starts at
// position 1 and continues until qxNextFilterAlternative sets -1. At least one alternative is
// returned even when no operator word is present.
std::vector<String> Alternatives(TqxFilterDialog* Dialog, const String& Value, bool& IsOr) {
  bool isAnd = false;
  String word;
  qxGetFilterOperator(Value, Dialog->FieldOperators(), IsOr, isAnd, word);
  std::vector<String> alternatives;
  Integer position = 1;
  do {
    String alternative;
    qxNextFilterAlternative(Value, word, position, alternative);
    alternatives.push_back(alternative);
  } while (position != -1);
  return alternatives;
}

// Padded text types use their character length, and all other types use Size. A field uses
// CharLength when positive and Size otherwise.
Integer CharSize(TFieldDef* Def) { return IsPaddedRangeType(Def->DataType()) ? Def->CharLength() : Def->Size(); }

Integer CharSize(TField* Field) { return Field->CharLength() > 0 ? Field->CharLength() : Field->Size(); }

void Warn(const String& Text) { MessageDlg(Text, mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0); }

// The caller owns the returned list. Nullptr comes back when there is no data set, no property of
// that name, or a property that is neither a string nor a TStrings object. A string property
// becomes a single line.
TStrings* ReadStatement(TqxFilterDialog* Dialog) {
  TDataSet* dataSet = Dialog->GetEffectiveDataSet(nullptr);
  String name;
  Dialog->GetSQLPropertyName(name);
  PPropInfo prop = dataSet ? GetPropInfo(dataSet, name) : nullptr;
  if (!prop) return nullptr;
  const TTypeKind kind = prop->PropType->Kind;
  if (tkStrings.Contains(kind)) {
    auto* lines = Create<TStringList>();
    lines->Add(GetStrProp(dataSet, prop));
    return lines;
  }
  if (kind != TTypeKind::tkClass) return nullptr;
  // A copy of the lines, so that nothing reaches the data set until the
  // whole statement is written back.
  if (auto* held = DynCast<TStrings>(GetObjectProp(dataSet, prop))) {
    auto* lines = Create<TStringList>();
    lines->Assign(held);
    return lines;
  }
  return nullptr;
}

// Parameters are copied before the statement is assigned and restored after it. If the assignment
// throws, the copy is deleted and the exception passes on.
void WriteStatement(TqxFilterDialog* Dialog, TStrings* Lines) {
  TDataSet* dataSet = Dialog->GetEffectiveDataSet(nullptr);
  String name;
  Dialog->GetSQLPropertyName(name);
  // A new statement may drop the parameters' values: they are kept over it.
  TParams* kept = nullptr;
  if (TParams* params = qxGetParamsProp(dataSet)) {
    kept = new TParams;
    kept->Assign(params);
  }
  try {
    qxAssignStringsProp(dataSet, Lines, name);
  } catch (...) {
    delete kept;
    throw;
  }
  if (kept) {
    qxAssignParams(dataSet, kept);
    delete kept;
  }
}

}  // namespace qxdialogs
