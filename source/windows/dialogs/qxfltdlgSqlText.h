// Internal to source/windows/dialogs: the text work of the filter dialog's
// query method and filter expression, kept apart from any data set so that
// it can be checked on any statement and any typed value.
//
// Operator text only ever reaches a statement or an expression inside a
// literal: LiteralText doubles its apostrophes, and SqlNumber lets through
// nothing but a plain number.
#pragma once

#include <vector>

#include "platform/core/System.h"
#include "platform/db/FieldDefs.h"

class TStrings;

namespace qxdialogs {

// Every apostrophe doubled, for the inside of a '...' literal.
String LiteralText(StringView S);

// A number typed by the operator, as SQL and filter expressions read it:
// a text that already reads as one (an optional minus, digits, an optional
// point and digits) as typed; any other that converts with the user's
// number format, written with "." and no group separators; a text that does
// not convert raises EConvertError.
String SqlNumber(const String& Text);
// A Boolean value: "true" or "false" in any letter case, as typed; anything
// else goes through SqlNumber.
String SqlBoolean(const String& Text);

// The first Size characters of a '...' literal's inside, never splitting a
// doubled apostrophe or a surrogate pair; Size 0 or below keeps it all.
String CutLiteral(StringView S, Integer Size);

// One word of SQL text from the 1-based Position on: blanks, TABs and line
// breaks skipped, then a string in single or double quotes (quotes kept), a
// run of A-Z, a-z, 0-9, "$", "." and "_" (upper-cased in Word), or any
// other single character. Start is where the word begins; Position ends
// just after it. An unclosed quote, or the end of the text, gives an empty
// word: nothing after an unclosed quote is read as SQL.
void NextSqlWord(StringView S, Integer& Position, String& Word, Integer& Start);

// Whether the SQL condition holds the word OR outside every parenthesis.
bool HasTopLevelOr(StringView Condition);

// Splices the condition lines into the statement line by line: into its
// WHERE clause (in parentheses when that holds a top-level OR), or in a
// new WHERE clause before its first GROUP, HAVING, UNION, PLAN, ORDER or
// FOR, or at its end.
void SpliceByLines(TStrings* Sql, TStrings* Conditions);
// Splices the condition text into every SELECT block of the statement
// (blocks joined by UNION, INTERSECT or EXCEPT) and answers the statement.
String SpliceByTokens(StringView Sql, StringView Conditions);

// A field's Origin ("TABLE.COLUMN", tokens optionally in double quotes):
// the last token is the column, the one before it the table (cut at its
// first "."); a single token leaves Table empty.
void SplitOrigin(StringView Origin, String& Table, String& Column);

// The tables after the first FROM of the statement's lines: names and the
// parallel aliases. A quoted entry loses its quotes (Quoted is true for it).
// An entry takes the identifier after it (or after AS) as its alias, else
// it is its own alias (a quoted one in quotes). The list goes on while a
// "," follows an entry.
struct TFromTable {
  String Name;
  String Alias;
  bool Quoted = false;
};
std::vector<TFromTable> ScanFromTables(TStrings* Sql);

}  // namespace qxdialogs

// ---- What the query method and the filter expression share ----------------

class TqxFilterDialog;
class TqxFieldInfo;
class TField;
class TFieldDef;

namespace qxdialogs {

// The literal of a date, time or date-time value typed as Text (read with
// StrToDateTime, or StrToTime for ftTime), in the dialog's
// QueryFormatDateMode, given to its OnEncodeDateTime; an empty text gives
// an empty literal. A text that does not convert raises EConvertError.
String DateLiteral(TqxFilterDialog* Dialog, const String& Text, TFieldType Type, const String& LogicalName);
// Text types whose upper range bound is padded, and the pad itself: Max
// padded on the right with Pad up to Size characters.
bool IsPaddedRangeType(TFieldType Type);
String PadUpperBound(const String& Max, Integer Size, Word Pad);
bool IsDateType(TFieldType Type);
// Types whose values and bounds are written as plain numbers.
bool IsNumericRangeType(TFieldType Type);
// Number (or Boolean) text checked for its field type.
String CheckedNumber(TFieldType Type, const String& Text);
// The lines of a range criterion on a field of Type: Before + Ref + " >= " +
// the minimum + After, " and", Before + Ref + " <= " + the maximum + After,
// each for a bound that is not empty; none for a type without ranges. Text
// bounds are quoted (the maximum padded to Size characters), dates become
// literals, numbers are checked; OnEncodeValue gets EncodeName.
std::vector<String> RangeLines(TqxFilterDialog* Dialog, const TqxFieldInfo* Criterion, TFieldType Type, Integer Size,
                               const String& LogicalName, const String& EncodeName, const String& Ref,
                               const String& Before, const String& After);
// The criterion's alternatives, by the value syntax.
std::vector<String> Alternatives(TqxFilterDialog* Dialog, const String& Value, bool& IsOr);
// A field's size in characters (a UTF8 text column reports three units a
// character in Size).
Integer CharSize(TFieldDef* Def);
Integer CharSize(TField* Field);
// A warning box with one OK button.
void Warn(const String& Text);

// The statement of the data set's SQL property (named by the dialog), as a
// list the caller owns; nil when the data set has no such property.
TStrings* ReadStatement(TqxFilterDialog* Dialog);
// Writes the lines back, keeping the parameters' values.
void WriteStatement(TqxFilterDialog* Dialog, TStrings* Lines);

}  // namespace qxdialogs
