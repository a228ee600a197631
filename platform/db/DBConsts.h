// Texts of the data framework's messages, worded as the framework words them.
// Those with %s / %d / %g take Format arguments. A data set that has a name
// prefixes its messages with "Name: " (see DatabaseError in DataSet.h).
#pragma once

namespace DBConsts {
// TFieldDataLink::UpdateField raises this with the link's field name as the only argument, passing
// its control as the component whose name prefixes the message.
inline constexpr const char16_t* SFieldNotFound = u"Field '%s' not found";
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetOpen = u"Cannot perform this operation on an open dataset";
inline constexpr const char16_t* SNotEditing = u"Dataset not in edit or insert mode";
inline constexpr const char16_t* SDataSetReadOnly = u"Cannot modify a read-only dataset";
inline constexpr const char16_t* SDataSetEmpty = u"Cannot perform this operation on an empty dataset";
inline constexpr const char16_t* SDataSetUnidirectional = u"Operation not allowed on a unidirectional dataset";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* SFieldRequired = u"Field '%s' must have a value";
// Takes four arguments in this order: the rejected value, the field name, then the lower and upper
// bound, each already formatted as text because every slot is %s.
inline constexpr const char16_t* SFieldRangeError = u"%s is not a valid value for field '%s'. The allowed range is %s to %s";
// The first argument is the field name and the second the name of the requested type.
inline constexpr const char16_t* SFieldAccessError = u"Cannot access field '%s' as type %s";
inline constexpr const char16_t* SDuplicateFieldName = u"Duplicate field name '%s'";
inline constexpr const char16_t* SFieldNameMissing = u"Field name missing";
// The single argument is the field's name, since there is no data set name to prefix it.
inline constexpr const char16_t* SDataSetMissing = u"Field '%s' has no dataset";
inline constexpr const char16_t* SCircularDataLink = u"Circular datalinks are not allowed";
inline constexpr const char16_t* SUnknownFieldType = u"Field '%s' is of an unknown type";
inline constexpr const char16_t* SFieldIndexError = u"Field index out of range";
inline constexpr const char16_t* SRecordNotFound = u"Record not found";
inline constexpr const char16_t* SInvalidBookmark = u"Invalid bookmark";
inline constexpr const char16_t* SLookupInfoError = u"Lookup information for field '%s' is incomplete";
inline constexpr const char16_t* SCalcFieldsNotEditing = u"Calculated fields can only be set in OnCalcFields";
inline constexpr const char16_t* SNotABlobField = u"Field '%s' is not a blob field";
inline constexpr const char16_t* SParameterNotFound = u"Parameter '%s' not found";
// TDataLink::SetDataSource raises this without arguments when its source is fixed and a different
// source is assigned.
inline constexpr const char16_t* SDataSourceChange = u"DataSource cannot be changed";
inline constexpr const char16_t* SFieldKindNotAllowed = u"Field '%s' cannot be set in this state";

// Filter expressions.
inline constexpr const char16_t* SExprTermination = u"Filter expression incorrectly terminated";
inline constexpr const char16_t* SExprNameError = u"Unterminated field name";
inline constexpr const char16_t* SExprStringError = u"Unterminated string constant";
// The single argument is the offending character as text.
inline constexpr const char16_t* SExprInvalidChar = u"Invalid filter expression character: '%s'";
// The argument names what was found where the closing parenthesis belongs.
inline constexpr const char16_t* SExprNoRParen = u"')' expected but %s found";
inline constexpr const char16_t* SExprExpected = u"Expression expected but %s found";
// The argument is the name of the type the constant was expected to have.
inline constexpr const char16_t* SExprBadConst = u"Constant is not correct type %s";
inline constexpr const char16_t* SExprNoLParen = u"'(' expected but %s found";
inline constexpr const char16_t* SExprNotBoolean = u"Field '%s' is not of type Boolean";
inline constexpr const char16_t* SExprIncorrect = u"Incorrectly formed filter expression";
inline constexpr const char16_t* SExprEOF = u"end of expression";

// Blob display texts: "(" + name + ")", upper-cased when the field has data.
inline constexpr const char16_t* SMemoName = u"Memo";
inline constexpr const char16_t* SWideMemoName = u"WideMemo";
inline constexpr const char16_t* SBlobName = u"Blob";
inline constexpr const char16_t* SGraphicName = u"Graphic";
inline constexpr const char16_t* SFmtMemoName = u"FmtMemo";
inline constexpr const char16_t* SBytesName = u"Bytes";
inline constexpr const char16_t* SVarBytesName = u"VarBytes";

// Capitalised words with no placeholder, so they take no Format arguments.
inline constexpr const char16_t* STextTrue = u"True";
inline constexpr const char16_t* STextFalse = u"False";
}  // namespace DBConsts
