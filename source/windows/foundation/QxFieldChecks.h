// Whether a typed text suits a field's type, a field's value handed to a
// query parameter, and rich-text memo fields recognised.
//
// Type groups: integers ftSmallint, ftInteger, ftWord (and ftAutoInc where
// said); floats ftFloat, ftCurrency, ftBCD, ftFMTBcd; ftDate; ftTime;
// date-times ftDateTime, ftTimeStamp; binary ftBytes, ftVarBytes, ftBlob,
// ftGraphic. The checks never raise for bad text; qxCheckTextForType raises
// the framework's EConvertError on purpose.
#pragma once

#include "platform/db/FieldDefs.h"

class TComponent;
class TCustomEdit;
class TCustomRichEdit;
class TField;
class TParam;
class TStringStream;

// Integers and ftAutoInc: qxIsIntegerText; floats: qxIsFloatText; ftDate:
// qxIsDateText; ftTime: qxIsTimeText; date-times: a date-time or a date
// text; any other type: True.
bool qxIsValidTextForType(TFieldType DataType, const String& Text);
bool qxIsValidFieldText(TField* Field, const String& Text);
// False for a nil field, and for an empty text of a number, date or time
// field; otherwise qxIsValidFieldText.
bool qxIsValidFieldValue(TField* Field, const String& Text);
// Converts the text (trailing blanks trimmed; nothing for an empty text) as
// the field type needs, so that a bad value raises EConvertError. A
// date-time text that is neither a date followed by a time nor a date and
// time the platform reads (StrToDateTime) converts as a date.
void qxCheckTextForType(TFieldType DataType, const String& Text);
// False for the binary types.
bool qxIsNonBinaryFieldType(TFieldType DataType);
// The field's current value into the parameter's value, keeping the data
// type the caller set: string and memo the whole text (UTF-16, any length);
// small and word integers, integers and auto-increments an integer;
// Boolean a Boolean; float and currency a double; BCD and FMTBcd a
// currency rounded to 4 decimals; date the whole days (days since
// 1899-12-30 as an integer); time the milliseconds since midnight; date-time
// and time stamp the date-time to the millisecond. Other types write
// nothing; without a field the value is an empty string. Buffer is part of
// the callers' signature and is not written.
void qxFieldValueToParam(TField* Field, TParam* Param, void* Buffer);
// Only BLOB fields: True when the data set's "ControlType" list has a line
// starting with the field name and ";RichEdit" (letter case kept), else,
// with CheckContent, when the value starts with "{\rtf" (qxBlobHoldsRichText).
bool qxIsRichTextField(TField* Field, bool CheckContent);
// The content test alone: a BLOB field whose value starts with "{\rtf". The
// text blobs (ftMemo, ftFmtMemo, ftWideMemo, ftOraClob) are tested by their
// text's first five characters, every other BLOB by the first five bytes of
// its blob stream (missing bytes counting as blanks). False for nil and for
// a field without a data set.
bool qxBlobHoldsRichText(TField* Field);
// Replaces the rich text in Buffer by its plain text, as a rich edit shows
// it: paragraphs and line breaks as CR LF, table cells separated by tabs,
// pictures left out. Buffer's text ends at its first zero character, if it
// has one. Text that does not start (after blanks) with "{\rtf" is read as
// plain text, its line ends becoming CR LF. Reading never fails: an
// unclosed group ends with the text, and the text ends at the brace that
// closes the document. Stream and RichEdit are kept by the caller between
// calls: a nil Stream is made (the caller frees it), an existing one
// emptied; a nil RichEdit is made invisible, owned by Owner and placed on it
// when Owner is a windowed control. It needs no window.
void qxRtfToPlainText(TComponent* Owner, String& Buffer, TCustomRichEdit*& RichEdit, TStringStream*& Stream);

// Applies a picture mask to a key typed at the end of an edit's text (the
// caret at the end, or a selection reaching it): characters U+0020..U+003F
// and above U+F8F8 only; letters and keys typed inside the text are left to
// the edit (False, Key unchanged). The text with the key replacing the
// selection is matched (and, with AutoFill, completed); a complete or
// incomplete match becomes the edit's text with the caret after the typed
// part, a wrong one beeps. A handled key is consumed (Key 0) and the answer
// is True. A malformed picture handles nothing, so it never blocks typing.
bool qxPictureKeyPress(TCustomEdit* Edit, const String& PictureMask, bool AutoFill, Char& Key);
