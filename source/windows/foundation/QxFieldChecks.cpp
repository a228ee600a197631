/*
 * Checks text against a field's data type, converts field values into query parameters, detects
 * rich-text blobs, turns rich text into plain text, and filters key presses in an edit through a
 * picture mask. Field types are first sorted into a few groups, and these groups decide which
 * scanner or conversion applies. Because the validity tests and the raising check use the same
 * groups, they agree on which types are checked at all. The rich-text converter reuses a hidden
 * rich edit and a string stream that are created on first use and handed back to the caller
 * through reference arguments.
 */
#include "source/windows/foundation/QxFieldChecks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/DateUtils.h"
#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/QxScanners.h"

namespace {

// Other covers every type without a text check: strings, blobs, booleans and the rest pass
// unchecked.
enum class TTypeGroup { Integer, AutoInc, Float, Date, Time, DateTime, Other };

TTypeGroup GroupOf(TFieldType t) {
  switch (t) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: return TTypeGroup::Integer;
    case TFieldType::ftAutoInc: return TTypeGroup::AutoInc;
    case TFieldType::ftFloat: case TFieldType::ftCurrency: case TFieldType::ftBCD: case TFieldType::ftFMTBcd:
      return TTypeGroup::Float;
    case TFieldType::ftDate: return TTypeGroup::Date;
    case TFieldType::ftTime: return TTypeGroup::Time;
    case TFieldType::ftDateTime: case TFieldType::ftTimeStamp: return TTypeGroup::DateTime;
    default: return TTypeGroup::Other;
  }
}

// Turns a day fraction into milliseconds: 0.5 day is 43200000.
constexpr double kMsPerDay = 86400000.0;

bool IsTextBlobType(TFieldType t) {
  return t == TFieldType::ftMemo || t == TFieldType::ftFmtMemo || t == TFieldType::ftWideMemo ||
         t == TFieldType::ftOraClob;
}

}  // namespace

// A date-time type also takes date-only text.
bool qxIsValidTextForType(TFieldType DataType, const String& Text) {
  switch (GroupOf(DataType)) {
    case TTypeGroup::Integer: case TTypeGroup::AutoInc: return qxIsIntegerText(Text);
    case TTypeGroup::Float: return qxIsFloatText(Text);
    case TTypeGroup::Date: return qxIsDateText(Text);
    case TTypeGroup::Time: return qxIsTimeText(Text);
    case TTypeGroup::DateTime: return qxIsDateTimeText(Text) || qxIsDateText(Text);
    default: return true;
  }
}

bool qxIsValidFieldText(TField* Field, const String& Text) { return qxIsValidTextForType(Field->DataType(), Text); }

// Empty text fails for any checked group but passes for Other types such as strings. A nil field
// gives false here; qxIsValidFieldText itself needs a non-nil field.
bool qxIsValidFieldValue(TField* Field, const String& Text) {
  if (!Field) return false;
  if (Text.empty() && GroupOf(Field->DataType()) != TTypeGroup::Other) return false;
  return qxIsValidFieldText(Field, Text);
}

void qxCheckTextForType(TFieldType DataType, const String& Text) {
  // Trailing blanks are dropped, and blank text passes without a check.
  const String text = TrimRight(Text);
  if (text.empty()) return;
  switch (GroupOf(DataType)) {
    // Each conversion is called only for its failure on text it cannot convert; its result is
    // dropped.
    case TTypeGroup::Integer: case TTypeGroup::AutoInc: StrToInt(text); break;
    case TTypeGroup::Float: StrToFloat(text); break;
    case TTypeGroup::Date: StrToDate(text); break;
    case TTypeGroup::Time: StrToTime(text); break;
    case TTypeGroup::DateTime: {
      // The platform's own date-time texts count too: a locale that puts
      // its AM/PM marker before the time (the Taiwan defaults) writes texts
      // the library's scanner does not take for a date and a time.
      TDateTime value = 0;
      if (qxIsDateTimeText(text)) StrToDateTime(text);
      else if (!TryStrToDateTime(text, value)) StrToDate(text);
      break;
    }
    default: break;
  }
}

bool qxIsNonBinaryFieldType(TFieldType DataType) {
  switch (DataType) {
    case TFieldType::ftBytes: case TFieldType::ftVarBytes: case TFieldType::ftBlob: case TFieldType::ftGraphic:
      return false;
    default:
      return true;
  }
}

void qxFieldValueToParam(TField* Field, TParam* Param, void* /*Buffer*/) {
  // The parameter's data type is saved and restored after the value is set, so assigning the
  // Variant does not leave it retyped.
  const TFieldType kept = Param->DataType();
  if (!Field) {
    // A nil field gives an empty string.
    Param->SetValue(Variant(String()));
    Param->SetDataType(kept);
    return;
  }
  Variant value;
  switch (Field->DataType()) {
    case TFieldType::ftString: case TFieldType::ftMemo: value = Field->AsString(); break;
    case TFieldType::ftSmallint: case TFieldType::ftWord: case TFieldType::ftInteger: case TFieldType::ftAutoInc:
      value = Field->AsInteger();
      break;
    case TFieldType::ftBoolean: value = Field->AsBoolean(); break;
    case TFieldType::ftFloat: case TFieldType::ftCurrency: value = Field->AsFloat(); break;
    case TFieldType::ftBCD: case TFieldType::ftFMTBcd:
      // BCD values are rounded to four decimals: 1.23456 gives 1.2346.
      value = Currency::FromDouble(std::round(Field->AsFloat() * 10000.0) / 10000.0);
      break;
    // A date becomes its whole day number: 45000.75 gives 45000.
    case TFieldType::ftDate: value = static_cast<Integer>(std::floor(Field->AsDateTime())); break;
    case TFieldType::ftTime: {
      const TDateTime t = Field->AsDateTime();
      // A time becomes milliseconds since midnight: a fraction of 0.25 gives 21600000.
      value = static_cast<Integer>(std::llround((t - std::floor(t)) * kMsPerDay));
      break;
    }
    case TFieldType::ftDateTime: case TFieldType::ftTimeStamp:
      // Rounded to the nearest millisecond of the day.
      value = Variant::FromDateTime(std::round(Field->AsDateTime() * kMsPerDay) / kMsPerDay);
      break;
    // Any other type leaves the parameter untouched.
    default: return;
  }
  Param->SetValue(value);
  Param->SetDataType(kept);
}

bool qxIsRichTextField(TField* Field, bool CheckContent) {
  auto* blob = DynCast<TBlobField>(Field);
  if (!blob) return false;
  // An entry of the data set's ControlType list that starts with the field name followed by
  // ;RichEdit marks the field; the comparison is letter-case exact.
  if (TStrings* types = qxGetControlTypeProp(blob->DataSet())) {
    const String key = blob->FieldName() + u";RichEdit";
    for (Integer i = 0; i < types->Count(); ++i)
      if (types->Strings(i).starts_with(key)) return true;
  }
  // Content is examined only when asked for and when no ControlType entry matched.
  return CheckContent && qxBlobHoldsRichText(blob);
}

bool qxBlobHoldsRichText(TField* Field) {
  auto* blob = DynCast<TBlobField>(Field);
  if (!blob || !blob->DataSet()) return false;
  constexpr StringView kRtf = u"{\\rtf";
  // Every text blob holds characters (UTF-16 here, whatever the column's
  // storage), so its text is read; only a binary blob is read as bytes.
  if (IsTextBlobType(blob->DataType())) return StringView(blob->AsString()).substr(0, 5) == kRtf;
  TFreePtr<TStream> stream(blob->DataSet()->CreateBlobStream(blob, TBlobStreamMode::bmRead));
  // Filled with blanks, so a missing stream or fewer than five bytes read cannot compare equal.
  char head[5] = {' ', ' ', ' ', ' ', ' '};
  if (stream) stream->Read(head, 5);
  return std::string(head, 5) == "{\\rtf";
}

void qxRtfToPlainText(TComponent* Owner, String& Buffer, TCustomRichEdit*& RichEdit, TStringStream*& Stream) {
  // Stream and RichEdit are created on first use and kept in the caller's variables for reuse; the
  // rich edit belongs to Owner.
  if (!Stream) Stream = new TStringStream();
  // Emptied on each call so no old content remains after a shorter text.
  Stream->SetSize(0);
  if (!RichEdit) {
    RichEdit = new TCustomRichEdit(Owner);
    RichEdit->SetVisible(false);
    if (auto* form = DynCast<TWinControl>(Owner)) RichEdit->SetParent(form);
  }
  RichEdit->SetPlainText(false);
  // The text up to its terminating zero, if it has one, as UTF-8 and read
  // back as characters: a character above 0x7F written raw inside rich text
  // stays itself instead of being taken for bytes of a code page.
  const std::size_t end = Buffer.find(Char(0));
  Stream->WriteString(end == String::npos ? Buffer : Buffer.substr(0, end));
  Stream->SetPosition(0);
  RichEdit->Lines()->LoadFromStream(Stream, TEncoding::UTF8());
  Buffer = RichEdit->Text();
}

bool qxPictureKeyPress(TCustomEdit* Edit, const String& PictureMask, bool AutoFill, Char& Key) {
  // Only keys 0x20 to 0x3F or above 0xF8F8 are handled; any other key, or a nil edit, answers
  // false and leaves Key for normal processing.
  if (!Edit || !((Key >= 0x20 && Key <= 0x3F) || Key > 0xF8F8)) return false;
  String text = Edit->Text();
  Integer oldLength = static_cast<Integer>(text.size());
  Integer start = Edit->SelStart();
  Integer selected = Edit->SelLength();
  // The mask applies only when the selection reaches the end of the text: with text 12 and nothing
  // selected, the caret must be at 2.
  if (start < oldLength - selected) return false;
  TqxPictureValidator validator(PictureMask, AutoFill);
  // A mask with a syntax error is not applied.
  if (validator.isSyntaxError()) return false;
  // The candidate is the text with the selection replaced by Key.
  String candidate = text.substr(0, start) + Key + text.substr(std::min(start + selected, oldLength));
  TqxPicResult result = validator.Picture(candidate, AutoFill);
  if (result == prComplete || result == prIncomplete) {
    Integer newLength = static_cast<Integer>(candidate.size());
    // With the whole text selected the caret goes to the end; when the text grew, it moves past
    // the added characters; otherwise it goes just after the key. Text 12 with the caret at 2
    // becoming 123 gives 3 + 2 - 2 = 3.
    Integer caret = selected == oldLength  ? newLength
                    : newLength > oldLength ? newLength + start - oldLength
                                            : start + 1;
    Edit->SetText(candidate);
    Edit->SetSelStart(caret);
    Edit->SetSelLength(0);
  } else if (result == prError) {
    MessageBeep(MB_OK);
  }
  // The key is consumed in every handled case, a rejected one included, so the edit never inserts
  // it itself.
  Key = 0;
  return true;
}
