// The field classes: value conversions, text forms and display properties.
#include "platform/db/Fields.h"

#include <cmath>

#include "platform/core/CodePages.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Encoding.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

IMPLEMENT_ENUM_INFO(TFieldKind, u"fkData", u"fkCalculated", u"fkLookup", u"fkInternalCalc", u"fkAggregate")
IMPLEMENT_ENUM_INFO(TProviderFlag, u"pfInUpdate", u"pfInWhere", u"pfInKey", u"pfHidden", u"pfRefreshOnInsert",
                    u"pfRefreshOnUpdate")

namespace {

// Both Null and Empty (unassigned) variants count as no value here, so every getter and Normalize
// treats an unassigned field like a null one.
bool IsNullish(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// Only the integer parsers trim: " 42 " reads as 42. ToFloatChecked passes its text to
// TryStrToFloat untrimmed.
String TrimmedForNumber(const String& s) { return Trim(s); }

// Parses a 32-bit integer from the trimmed text. On failure it raises EConvertError quoting the
// untrimmed input, so "12a" gives "'12a' is not a valid integer value".
Integer ToIntChecked(const String& s) {
  Integer v = 0;
  if (!TryStrToInt(TrimmedForNumber(s), v)) throw EConvertError(Format(u"'%s' is not a valid integer value", {s}));
  return v;
}

// The 64-bit counterpart of ToIntChecked. The integer-field setters parse with this one so that a
// wide value still reaches CheckRange and fails there with a range message, not a parse error.
Int64 ToInt64Checked(const String& s) {
  Int64 v = 0;
  if (!TryStrToInt64(TrimmedForNumber(s), v)) throw EConvertError(Format(u"'%s' is not a valid integer value", {s}));
  return v;
}

// Text is not trimmed here. Setters that accept blank input test Trim(...).empty() first and store
// null before they get this far.
double ToFloatChecked(const String& s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw EConvertError(Format(u"'%s' is not a valid floating point value", {s}));
  return v;
}

// A Variant as a number, converting text with the field's conversion errors.
double VarToFloat(const Variant& v) {
  // Text goes through ToFloatChecked, so bad text raises the usual conversion error. Any other
  // variant uses its own double conversion.
  if (VarIsStr(v)) return ToFloatChecked(v.AsString());
  return v.AsDouble();
}

// Text is parsed as an integer, so "2.5" is rejected. Floats and dates are rounded by llround,
// halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Anything else uses the Variant's
// AsInt64.
Int64 VarToInt64(const Variant& v) {
  if (VarIsStr(v)) return ToInt64Checked(v.AsString());
  if (VarIsFloat(v) || v.VType() == varDate) return static_cast<Int64>(std::llround(v.AsDouble()));
  return v.AsInt64();
}

// Text of a whole number (integer fields): the edit format when editing and
// set, else the display format, else the plain number; a null value has none.
String IntegerText(const TNumericField& F, const Variant& V, bool DisplayText) {
  // A null or unassigned value has no text at all, whichever format is set.
  if (IsNullish(V)) return String();
  // EditFormat is used only for edit text (DisplayText false) and only when it is set. With
  // DisplayFormat "#,##0" and no EditFormat, edit text uses "#,##0" too.
  const String& fmt = (DisplayText || F.EditFormat().empty()) ? F.DisplayFormat() : F.EditFormat();
  const Int64 n = V.AsInt64();
  // With a format the integer goes through FormatFloat, so 1234 with "#,##0" gives "1,234" where
  // the thousands separator is a comma. Without one it is the plain IntToStr text.
  return fmt.empty() ? IntToStr(n) : FormatFloat(fmt, static_cast<double>(n));
}

// Unless both bounds are 0 (no check), whether Value lies outside them.
template <class T>
bool OutsideBounds(T Value, T Min, T Max) {
  // T() is zero for the numeric types used. With Min 0 and Max 10, 11 is outside. With both bounds
  // 0 nothing is ever outside, which is how unset MinValue/MaxValue mean "no limit".
  return (Min != T() || Max != T()) && (Value < Min || Value > Max);
}

// Text of a number kept as a double (float and decimal fields): the edit
// format when editing and set, else the display format, else money when
// Currency, else the general format, with Digits significant digits.
String NumberText(const TNumericField& F, double D, bool DisplayText, bool Currency, Integer Digits) {
  // Chooses the format the same way as IntegerText: EditFormat only for edit text and only when it
  // is set, otherwise DisplayFormat.
  const String& fmt = (DisplayText || F.EditFormat().empty()) ? F.DisplayFormat() : F.EditFormat();
  if (!fmt.empty()) return FormatFloat(fmt, D);
  // With no format but Currency on, display text uses ffCurrency and edit text uses ffFixed. Both
  // take the locale's CurrencyDecimals digits after the separator.
  if (Currency)
    return FloatToStrF(D, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, Digits,
                       FormatSettings().CurrencyDecimals);
  // General format with Digits significant digits: the float field's Precision, or 15 for FMTBCD.
  // So 1/3 with Digits 4 gives "0.3333".
  return FloatToStrF(D, TFloatFormat::ffGeneral, Digits, 0);
}

// Each byte becomes the character with the same code 0..255, so bytes 0x41 0x42 give "AB".
// Latin1ToBytes reverses this exactly for such strings.
String BytesToLatin1(const TBytes& b) {
  String s(b.Length(), u'\0');
  for (std::size_t i = 0; i < b.Length(); ++i) s[i] = static_cast<Char>(b[i]);
  return s;
}

TBytes Latin1ToBytes(const String& s) {
  TBytes b(s.size());
  // Keeps only the low 8 bits of each character, so a character above 255 loses its high byte:
  // U+0141 becomes 0x41.
  for (std::size_t i = 0; i < s.size(); ++i) b[i] = static_cast<Byte>(s[i] & 0xFF);
  return b;
}

// These are the blob types held as text. SetAsBytes, SetAsStringImpl, Normalize and Assign use
// this test to choose between text handling and raw bytes.
bool IsMemoType(TFieldType t) {
  return t == TFieldType::ftMemo || t == TFieldType::ftFmtMemo || t == TFieldType::ftWideMemo ||
         t == TFieldType::ftOraClob;
}

// Renders Currency values for the BCD range-error message.
String CurrText(Currency c) { return CurrToStr(c); }

}  // namespace

// ---- Publishing ------------------------------------------------------------------

static void PublishField(TClassInfo& ci) {
  // Registers TField's published properties and events. Index is not stored because it is computed
  // from the position in the Fields list. Lookup is not stored because SetLookup only changes
  // FieldKind, which is published itself.
  TClassBuilder<TField> b(ci);
  b.Property(u"Alignment", &TField::Alignment, &TField::SetAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored);
  b.Property(u"DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth).Stored(&TField::IsDisplayWidthStored);
  b.Property(u"EditMask", &TField::EditMask, &TField::SetEditMask);
  b.Property(u"FieldKind", &TField::FieldKind, &TField::SetFieldKind).Default(TFieldKind::fkData);
  b.Property(u"FieldName", &TField::FieldName, &TField::SetFieldName);
  b.Property(u"Index", &TField::Index, &TField::SetIndex).Stored(false);
  b.Property(u"KeyFields", &TField::KeyFields, &TField::SetKeyFields);
  b.Property(u"Lookup", &TField::Lookup, &TField::SetLookup).Stored(false);
  b.Property(u"LookupCache", &TField::LookupCache, &TField::SetLookupCache).Default(false);
  b.Property(u"LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
  b.Property(u"LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
  b.Property(u"LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
  b.Property(u"Origin", &TField::Origin, &TField::SetOrigin);
  // The default provider flags are the set {pfInUpdate, pfInWhere}.
  b.Property(u"ProviderFlags", &TField::ProviderFlags, &TField::SetProviderFlags)
      .Default(TProviderFlags{TProviderFlag::pfInUpdate, TProviderFlag::pfInWhere});
  b.Property(u"ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
  b.Property(u"Required", &TField::Required, &TField::SetRequired).Default(false);
  b.Property(u"Visible", &TField::Visible, &TField::SetVisible).Default(true);
  b.Event(u"OnChange", &TField::OnChange);
  b.Event(u"OnGetText", &TField::OnGetText);
  b.Event(u"OnSetText", &TField::OnSetText);
  b.Event(u"OnValidate", &TField::OnValidate);
  // The three event signatures get type names, so OnChange and the other events can be described
  // by name in the class info.
  RegisterEventTypeName(TFieldNotifyEvent::StaticSignature(), u"TFieldNotifyEvent");
  RegisterEventTypeName(TFieldGetTextEvent::StaticSignature(), u"TFieldGetTextEvent");
  RegisterEventTypeName(TFieldSetTextEvent::StaticSignature(), u"TFieldSetTextEvent");
}
IMPLEMENT_CLASS_WITH(TField, TComponent, PublishField)

static void PublishStringField(TClassInfo& ci) {
  TClassBuilder<TStringField> b(ci);
  b.Property(u"FixedChar", &TStringField::FixedChar, &TStringField::SetFixedChar).Default(false);
  // The default Size of 20 matches the size the TStringField constructor sets.
  b.Property(u"Size", &TField::Size, &TField::SetSize).Default(20);
  b.Property(u"Transliterate", &TStringField::Transliterate, &TStringField::SetTransliterate).Default(true);
}
IMPLEMENT_CLASS_WITH(TStringField, TField, PublishStringField)
IMPLEMENT_CLASS(TWideStringField, TStringField)

static void PublishNumericField(TClassInfo& ci) {
  TClassBuilder<TNumericField> b(ci);
  b.Property(u"DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
  b.Property(u"EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}
IMPLEMENT_CLASS_WITH(TNumericField, TField, PublishNumericField)

static void PublishIntegerField(TClassInfo& ci) {
  TClassBuilder<TIntegerField> b(ci);
  // A default of 0 for both bounds means no user range. TIntegerField::CheckRange only narrows the
  // type limits when either bound is nonzero.
  b.Property(u"MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue).Default(0);
  b.Property(u"MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue).Default(0);
}
IMPLEMENT_CLASS_WITH(TIntegerField, TNumericField, PublishIntegerField)
IMPLEMENT_CLASS(TSmallintField, TIntegerField)
IMPLEMENT_CLASS(TWordField, TIntegerField)
IMPLEMENT_CLASS(TAutoIncField, TIntegerField)

static void PublishLargeintField(TClassInfo& ci) {
  TClassBuilder<TLargeintField> b(ci);
  b.Property(u"MaxValue", &TLargeintField::MaxValue, &TLargeintField::SetMaxValue).Default(0);
  b.Property(u"MinValue", &TLargeintField::MinValue, &TLargeintField::SetMinValue).Default(0);
}
IMPLEMENT_CLASS_WITH(TLargeintField, TNumericField, PublishLargeintField)

static void PublishFloatField(TClassInfo& ci) {
  TClassBuilder<TFloatField> b(ci);
  b.Property(u"Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
  b.Property(u"MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue);
  b.Property(u"MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue);
  // The default of 15 equals the upper clamp in TFloatField::SetPrecision.
  b.Property(u"Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
}
IMPLEMENT_CLASS_WITH(TFloatField, TNumericField, PublishFloatField)
IMPLEMENT_CLASS(TCurrencyField, TFloatField)

static void PublishBCDField(TClassInfo& ci) {
  TClassBuilder<TBCDField> b(ci);
  b.Property(u"Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
  b.Property(u"MaxValue", &TBCDField::MaxValue, &TBCDField::SetMaxValue);
  b.Property(u"MinValue", &TBCDField::MinValue, &TBCDField::SetMinValue);
  // A Precision of 0 makes GetDefaultWidth fall back to 10. Size 4 matches the TBCDField
  // constructor.
  b.Property(u"Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(0);
  b.Property(u"Size", &TField::Size, &TField::SetSize).Default(4);
}
IMPLEMENT_CLASS_WITH(TBCDField, TNumericField, PublishBCDField)

static void PublishFMTBCDField(TClassInfo& ci) {
  TClassBuilder<TFMTBCDField> b(ci);
  b.Property(u"Currency", &TFMTBCDField::Currency, &TFMTBCDField::SetCurrency).Default(false);
  b.Property(u"MaxValue", &TFMTBCDField::MaxValue, &TFMTBCDField::SetMaxValue);
  b.Property(u"MinValue", &TFMTBCDField::MinValue, &TFMTBCDField::SetMinValue);
  b.Property(u"Precision", &TFMTBCDField::Precision, &TFMTBCDField::SetPrecision).Default(15);
  // The Size default of 8 matches the TFMTBCDField constructor.
  b.Property(u"Size", &TField::Size, &TField::SetSize).Default(8);
}
IMPLEMENT_CLASS_WITH(TFMTBCDField, TNumericField, PublishFMTBCDField)

static void PublishDateTimeField(TClassInfo& ci) {
  TClassBuilder<TDateTimeField> b(ci);
  b.Property(u"DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}
IMPLEMENT_CLASS_WITH(TDateTimeField, TField, PublishDateTimeField)
IMPLEMENT_CLASS(TDateField, TDateTimeField)
IMPLEMENT_CLASS(TTimeField, TDateTimeField)
IMPLEMENT_CLASS(TSQLTimeStampField, TDateTimeField)

static void PublishBooleanField(TClassInfo& ci) {
  TClassBuilder<TBooleanField> b(ci);
  b.Property(u"DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}
IMPLEMENT_CLASS_WITH(TBooleanField, TField, PublishBooleanField)

static void PublishBinaryField(TClassInfo& ci) {
  TClassBuilder<TBinaryField> b(ci);
  // The default of 16 matches the TBinaryField constructor.
  b.Property(u"Size", &TField::Size, &TField::SetSize).Default(16);
}
IMPLEMENT_CLASS_WITH(TBinaryField, TField, PublishBinaryField)
IMPLEMENT_CLASS(TBytesField, TBinaryField)
IMPLEMENT_CLASS(TVarBytesField, TBytesField)

static void PublishBlobField(TClassInfo& ci) {
  TClassBuilder<TBlobField> b(ci);
  b.Property(u"BlobType", &TBlobField::BlobType, &TBlobField::SetBlobType);
  // Blob fields default to Size 0.
  b.Property(u"Size", &TField::Size, &TField::SetSize).Default(0);
}
IMPLEMENT_CLASS_WITH(TBlobField, TField, PublishBlobField)
IMPLEMENT_CLASS(TMemoField, TBlobField)
IMPLEMENT_CLASS(TWideMemoField, TMemoField)
IMPLEMENT_CLASS(TGraphicField, TBlobField)
IMPLEMENT_CLASS(TFields, TObject)

// ---- TField ------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
  if (dataSet_) dataSet_->RemoveField(this);
}

void TField::BeforeDestruction() {
  if (dataSet_) dataSet_->RemoveField(this);
  TComponent::BeforeDestruction();
}

// Both the current and the new dataset must be inactive, and the new one must not already hold a
// field with this name. All checks run before RemoveField, so a failed check leaves the field in
// its old dataset.
void TField::SetDataSet(TDataSet* Value) {
  // Returning early here matters: otherwise FindField would find this very field in its own
  // dataset and raise a duplicate-name error.
  if (Value == dataSet_) return;
  if (dataSet_) dataSet_->CheckInactive();
  if (Value) {
    Value->CheckInactive();
    if (!fieldName_.empty() && Value->FindField(fieldName_))
      DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {fieldName_}, Value);
  }
  if (dataSet_) dataSet_->RemoveField(this);
  if (Value) Value->AddField(this);
}

void TField::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  if (dataSet_) {
    // A match on this field itself is not a duplicate, so setting a name that only this field
    // holds still passes.
    TField* other = dataSet_->FindField(Value);
    if (other && other != this) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {Value}, dataSet_);
  }
  fieldName_ = Value;
  // The Fields name index is keyed by the old names, so it is dropped and rebuilt on the next
  // large-list FindField.
  if (dataSet_) dataSet_->Fields()->DropNameIndex();
  // Reported as a layout change, as with Visible, DisplayLabel and DisplayWidth.
  PropertyChanged(true);
}

void TField::SetFieldKind(TFieldKind Value) {
  if (Value == fieldKind_) return;
  if (dataSet_) dataSet_->CheckInactive();
  fieldKind_ = Value;
  // Only data fields keep a physical field number. CanModify requires fieldNo_ > 0, so calculated
  // and lookup fields become unmodifiable.
  if (Value != TFieldKind::fkData) fieldNo_ = 0;
}

void TField::SetSize(Integer Value) {
  if (dataSet_) dataSet_->CheckInactive();
  // Negative sizes are rejected. Zero is allowed and is the blob default.
  if (Value < 0) DatabaseError(u"Invalid field size", dataSet_);
  size_ = Value;
}

// Returns -1 when the field has no dataset, otherwise its position in that dataset's Fields list.
Integer TField::Index() const { return dataSet_ ? dataSet_->Fields()->IndexOf(this) : -1; }

void TField::SetIndex(Integer Value) {
  // Without a dataset this does nothing. TFields::SetFieldIndex clamps out-of-range positions.
  if (dataSet_) dataSet_->Fields()->SetFieldIndex(this, Value);
}

// Turning this off resets the kind only when the field is currently calculated. A lookup field
// stays a lookup.
void TField::SetCalculated(bool Value) {
  if (Value) SetFieldKind(TFieldKind::fkCalculated);
  else if (fieldKind_ == TFieldKind::fkCalculated) SetFieldKind(TFieldKind::fkData);
}

// Mirrors SetCalculated: clearing resets to fkData only when the kind is currently fkLookup.
void TField::SetLookup(bool Value) {
  if (Value) SetFieldKind(TFieldKind::fkLookup);
  else if (fieldKind_ == TFieldKind::fkLookup) SetFieldKind(TFieldKind::fkData);
}

void TField::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  // Visibility changes which columns exist, so it is raised as a layout change.
  PropertyChanged(true);
}

void TField::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  readOnly_ = Value;
  // ReadOnly and Alignment only affect how the data is shown, so they raise a data change, not a
  // layout change.
  PropertyChanged(false);
}

void TField::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  PropertyChanged(false);
}

void TField::SetDisplayLabel(const String& Value) {
  // A label equal to the current field name is stored as empty. FieldName "Qty" with label "Qty"
  // leaves displayLabel_ empty, and the comparison that follows uses that empty value.
  String v = Value == fieldName_ ? String() : Value;
  if (v == displayLabel_) return;
  displayLabel_ = v;
  PropertyChanged(true);
}

void TField::SetDisplayWidth(Integer Value) {
  if (Value == displayWidth_) return;
  displayWidth_ = Value;
  PropertyChanged(true);
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (Value == lookupDataSet_) return;
  if (dataSet_) dataSet_->CheckInactive();
  // A field may not look up values in its own dataset.
  if (Value == dataSet_ && Value) DatabaseError(DBConsts::SCircularDataLink, dataSet_);
  lookupDataSet_ = Value;
  // Registering for free notification lets Notification clear lookupDataSet_ when that dataset is
  // destroyed, so the pointer is not left dangling.
  if (Value) Value->FreeNotification(this);
}

// These three setters store the text without checking that the dataset is inactive or that the
// names exist.
void TField::SetLookupKeyFields(const String& Value) { lookupKeyFields_ = Value; }
void TField::SetLookupResultField(const String& Value) { lookupResultField_ = Value; }
void TField::SetKeyFields(const String& Value) { keyFields_ = Value; }

// Nothing is sent when the field has no dataset or the dataset is closed. LayoutAffected selects
// deLayoutChange over deDataSetChange.
void TField::PropertyChanged(bool LayoutAffected) {
  if (dataSet_ && dataSet_->Active())
    dataSet_->DataEvent(LayoutAffected ? TDataEvent::deLayoutChange : TDataEvent::deDataSetChange, 0);
}

TComponent* TField::GetParentComponent() const { return dataSet_; }

void TField::SetParentComponent(TComponent* Value) {
  // A parent that is not a TDataSet casts to nullptr, so SetDataSet detaches the field.
  SetDataSet(DynCast<TDataSet>(Value));
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // This is where the FreeNotification registered by SetLookupDataSet pays off.
  if (Operation == TOperation::opRemove && AComponent == lookupDataSet_) lookupDataSet_ = nullptr;
}

// A null source clears the field. Another field's value passes through SetAsVariant, so this
// field's own conversion and range checks apply to it. Any other source goes to TComponent.
void TField::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* f = DynCast<TField>(Source)) {
    SetAsVariant(f->AsVariant());
    return;
  }
  TComponent::Assign(Source);
}

Variant TField::GetData() const {
  // While validating_ is set, reads return the value under validation, so validation handlers see
  // the proposed value rather than the stored one.
  if (validating_) return *validating_;
  if (!dataSet_) return Null();
  return dataSet_->GetFieldValue(this);
}

void TField::SetData(const Variant& Value) {
  // Writing without a dataset raises SDataSetMissing naming the field.
  if (!dataSet_) DatabaseErrorFmt(DBConsts::SDataSetMissing, {DisplayName()});
  dataSet_->SetFieldValue(this, Value);
}

bool TField::IsNull() const { return IsNullish(GetData()); }

Variant TField::OldValue() const {
  if (!dataSet_) return Null();
  // Reads the value of the record at the dataset's active position. There is no old value when no
  // record is there or when the field is not a data field.
  TRecordId id = dataSet_->RecordIdAt(dataSet_->ActivePosition());
  if (id == NoRecordId || fieldKind_ != TFieldKind::fkData) return Null();
  return dataSet_->RecordValue(id, const_cast<TField*>(this));
}

void TField::AccessError(const char16_t* TypeName) const {
  DatabaseErrorFmt(DBConsts::SFieldAccessError, {DisplayName(), TypeName});
}

void TField::RangeError(const String& Value, const String& Min, const String& Max) const {
  // Formats the value, the field's DisplayName and both bounds into SFieldRangeError, then throws
  // ERangeError.
  throw ERangeError(Format(DBConsts::SFieldRangeError, {Value, DisplayName(), Min, Max}));
}

// The base text ignores DisplayText, so edit and display text are both AsString.
void TField::GetText(String& Text, bool) const { Text = GetAsString(); }

String TField::Text() const {
  String s;
  // An OnGetText handler replaces GetText entirely; false asks for the edit form. DisplayText
  // below passes true.
  if (OnGetText) OnGetText(const_cast<TField*>(this), s, false);
  else GetText(s, false);
  return s;
}

String TField::DisplayText() const {
  String s;
  if (OnGetText) OnGetText(const_cast<TField*>(this), s, true);
  else GetText(s, true);
  return s;
}

void TField::SetText(const String& Value) {
  // An OnSetText handler replaces the type's own parsing, so no conversion or range check runs
  // unless the handler calls one.
  if (OnSetText) OnSetText(this, Value);
  else SetAsString(Value);
}

// The base field accepts any character. Numeric fields narrow this to the characters their parsers
// accept.
bool TField::IsValidChar(Char) const { return true; }

bool TField::CanModify() const {
  // Edits need all of these: not read-only, attached to a dataset, a positive field number, data
  // kind, and a dataset that allows modification.
  if (readOnly_ || !dataSet_ || fieldNo_ <= 0 || fieldKind_ != TFieldKind::fkData) return false;
  return dataSet_->CanModify();
}

void TField::FocusControl() {
  if (!dataSet_) return;
  TField* f = this;
  // The event info carries the address of a local pointer to this field. Listeners must read it
  // during DataEvent, because f lives only for this call.
  dataSet_->DataEvent(TDataEvent::deFocusControl, reinterpret_cast<NativeInt>(&f));
}

String TField::GetAsString() const {
  Variant v = GetData();
  return IsNullish(v) ? String() : v.AsString();
}
// The base getters for Integer, Float, DateTime and Boolean raise an access error naming the
// requested type. Subclasses override the ones they support.
Integer TField::GetAsInteger() const { AccessError(u"Integer"); }
// This routes through GetAsInteger, so a field that only overrides GetAsInteger also answers
// AsLargeInt, narrowed through Integer. GetAsCurrency does the same through GetAsFloat.
Int64 TField::GetAsLargeInt() const { return GetAsInteger(); }
double TField::GetAsFloat() const { AccessError(u"Float"); }
Currency TField::GetAsCurrency() const { return Currency::FromDouble(GetAsFloat()); }
TDateTime TField::GetAsDateTime() const { AccessError(u"DateTime"); }
bool TField::GetAsBoolean() const { AccessError(u"Boolean"); }
Variant TField::GetAsVariant() const {
  Variant v = GetData();
  // An unassigned value is reported as Null, so callers see only one "no value" form.
  return v.IsEmpty() ? Null() : v;
}
// In the base class every typed setter ends in SetAsVariantImpl. Currency and DateTime are
// converted first, to a double and to a date variant.
void TField::SetAsStringImpl(const String& Value) { SetAsVariantImpl(Value); }
void TField::SetAsIntegerImpl(Integer Value) { SetAsVariantImpl(Value); }
void TField::SetAsLargeIntImpl(Int64 Value) { SetAsVariantImpl(Value); }
void TField::SetAsFloatImpl(double Value) { SetAsVariantImpl(Value); }
void TField::SetAsCurrencyImpl(Currency Value) { SetAsFloatImpl(Value.ToDouble()); }
void TField::SetAsDateTimeImpl(TDateTime Value) { SetAsVariantImpl(Variant::FromDateTime(Value)); }
void TField::SetAsBooleanImpl(bool Value) { SetAsVariantImpl(Value); }
void TField::SetAsVariantImpl(const Variant& Value) {
  // Nullish input is stored as Null. Anything else passes through Normalize, the hook where
  // subclasses convert the value and check its range.
  if (IsNullish(Value)) SetData(Null());
  else SetData(Normalize(Value));
}
Variant TField::Normalize(const Variant& Value) const { return Value; }

// ---- TStringField ------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(TFieldType::ftString);
  // Sets the default length of 20 characters, the same as the published default.
  TField::SetSize(20);
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) {
  SetDataType(TFieldType::ftWideString);
}

String TStringField::GetAsString() const {
  Variant v = GetData();
  return IsNullish(v) ? String() : v.AsString();
}
// The stored text is parsed each time, so non-numeric contents raise EConvertError on these reads.
Integer TStringField::GetAsInteger() const { return ToIntChecked(GetAsString()); }
Int64 TStringField::GetAsLargeInt() const { return ToInt64Checked(GetAsString()); }
double TStringField::GetAsFloat() const { return ToFloatChecked(GetAsString()); }
TDateTime TStringField::GetAsDateTime() const { return StrToDateTime(GetAsString()); }
bool TStringField::GetAsBoolean() const {
  String s = GetAsString();
  // True only when the first character is T, t, Y or y: "yes" and "True" are true, while "1", "no"
  // and empty text are false.
  return !s.empty() && (s[0] == u'T' || s[0] == u't' || s[0] == u'Y' || s[0] == u'y');
}
// Goes through Normalize so text longer than Size is cut down.
void TStringField::SetAsStringImpl(const String& Value) { SetData(Normalize(Value)); }
// Numbers and dates are stored as their text. Booleans become "T" or "F", which GetAsBoolean reads
// back as true and false.
void TStringField::SetAsIntegerImpl(Integer Value) { SetAsStringImpl(IntToStr(Value)); }
void TStringField::SetAsLargeIntImpl(Int64 Value) { SetAsStringImpl(IntToStr(Value)); }
void TStringField::SetAsFloatImpl(double Value) { SetAsStringImpl(FloatToStr(Value)); }
void TStringField::SetAsDateTimeImpl(TDateTime Value) { SetAsStringImpl(DateTimeToStr(Value)); }
void TStringField::SetAsBooleanImpl(bool Value) { SetAsStringImpl(Value ? u"T" : u"F"); }
Variant TStringField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  String s = Value.AsString();
  // Truncates only when Size is positive: Size 5 turns "Harrison" into "Harri". A Size of 0 stores
  // any length.
  if (Size() > 0 && static_cast<Integer>(s.size()) > Size()) s.resize(static_cast<std::size_t>(Size()));
  return Variant(std::move(s));
}

// ---- TNumericField -------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { SetAlignment(TAlignment::taRightJustify); }

void TNumericField::SetDisplayFormat(const String& Value) {
  if (Value == displayFormat_) return;
  displayFormat_ = Value;
  // Format changes alter only rendered text, so they raise a data change, not a layout change.
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const String& Value) {
  if (Value == editFormat_) return;
  editFormat_ = Value;
  PropertyChanged(false);
}

// ---- TIntegerField -------------------------------------------------------------------

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(TFieldType::ftInteger); }
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) {
  SetDataType(TFieldType::ftSmallint);
  // A Smallint field is limited to -32768..32767 by its type, before any MinValue/MaxValue.
  lowLimit_ = -32768;
  highLimit_ = 32767;
}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) {
  SetDataType(TFieldType::ftWord);
  // A Word field is limited to 0..65535.
  lowLimit_ = 0;
  highLimit_ = 65535;
}
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(TFieldType::ftAutoInc); }

// Only signs and digits are accepted, so grouping separators such as in "1,000" cannot be typed.
bool TIntegerField::IsValidChar(Char C) const { return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9'); }

// Starts from the type limits. When either user bound is set, the range is narrowed to their
// intersection. A Smallint with MinValue 0 and MaxValue 50000 gets lo 0 and hi min(32767, 50000) =
// 32767, so 40000 is rejected with 0..32767 in the message.
void TIntegerField::CheckRange(Int64 Value) const {
  Int64 lo = lowLimit_, hi = highLimit_;
  if (minValue_ != 0 || maxValue_ != 0) {
    lo = std::max<Int64>(lo, minValue_);
    hi = std::min<Int64>(hi, maxValue_);
  }
  if (Value < lo || Value > hi) RangeError(IntToStr(Value), IntToStr(lo), IntToStr(hi));
}

// Text follows IntegerText: a format when one is set, else the plain number, and empty for null.
void TIntegerField::GetText(String& Text, bool DisplayText) const { Text = IntegerText(*this, GetData(), DisplayText); }

String TIntegerField::GetAsString() const {
  Variant v = GetData();
  // A null value reads as empty text here and as 0 in the numeric getters below.
  return IsNullish(v) ? String() : IntToStr(v.AsInt64());
}
Integer TIntegerField::GetAsInteger() const {
  Variant v = GetData();
  return IsNullish(v) ? 0 : v.AsInteger();
}
Int64 TIntegerField::GetAsLargeInt() const {
  Variant v = GetData();
  return IsNullish(v) ? 0 : v.AsInt64();
}
double TIntegerField::GetAsFloat() const { return static_cast<double>(GetAsLargeInt()); }
bool TIntegerField::GetAsBoolean() const { return GetAsLargeInt() != 0; }
void TIntegerField::SetAsStringImpl(const String& Value) {
  // Blank text stores null. Other text is parsed as 64-bit and range-checked before any narrowing,
  // so "70000" on a Smallint field fails with the range message, not an overflow.
  if (Trim(Value).empty()) SetData(Null());
  else SetAsLargeIntImpl(ToInt64Checked(Value));
}
void TIntegerField::SetAsIntegerImpl(Integer Value) { SetAsLargeIntImpl(Value); }
void TIntegerField::SetAsLargeIntImpl(Int64 Value) {
  CheckRange(Value);
  // The narrowing cast runs only after CheckRange has passed.
  SetData(Variant(static_cast<Integer>(Value)));
}
// Rounds to nearest with halves away from zero: 2.5 stores 3.
void TIntegerField::SetAsFloatImpl(double Value) { SetAsLargeIntImpl(static_cast<Int64>(std::llround(Value))); }
void TIntegerField::SetAsBooleanImpl(bool Value) { SetAsLargeIntImpl(Value ? 1 : 0); }
Variant TIntegerField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  // Text, float and date variants are converted by VarToInt64, then checked against the same range
  // as the typed setters.
  Int64 n = VarToInt64(Value);
  CheckRange(n);
  return Variant(static_cast<Integer>(n));
}

// ---- TLargeintField -------------------------------------------------------------------

TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(TFieldType::ftLargeint); }

bool TLargeintField::IsValidChar(Char C) const { return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9'); }

// A Largeint field has no type limits, only MinValue/MaxValue, and only when either is nonzero.
void TLargeintField::CheckRange(Int64 Value) const {
  if (OutsideBounds(Value, minValue_, maxValue_)) RangeError(IntToStr(Value), IntToStr(minValue_), IntToStr(maxValue_));
}

void TLargeintField::GetText(String& Text, bool DisplayText) const {
  Text = IntegerText(*this, GetData(), DisplayText);
}
String TLargeintField::GetAsString() const {
  Variant v = GetData();
  return IsNullish(v) ? String() : IntToStr(v.AsInt64());
}
// Narrows the 64-bit value to Integer with a plain cast.
Integer TLargeintField::GetAsInteger() const { return static_cast<Integer>(GetAsLargeInt()); }
Int64 TLargeintField::GetAsLargeInt() const {
  Variant v = GetData();
  return IsNullish(v) ? 0 : v.AsInt64();
}
double TLargeintField::GetAsFloat() const { return static_cast<double>(GetAsLargeInt()); }
void TLargeintField::SetAsStringImpl(const String& Value) {
  // Blank text stores null. Other text is parsed as 64-bit and range-checked before it is stored.
  if (Trim(Value).empty()) SetData(Null());
  else SetAsLargeIntImpl(ToInt64Checked(Value));
}
void TLargeintField::SetAsIntegerImpl(Integer Value) { SetAsLargeIntImpl(Value); }
void TLargeintField::SetAsLargeIntImpl(Int64 Value) {
  CheckRange(Value);
  // The value is stored as a 64-bit variant.
  SetData(Variant(static_cast<long long>(Value)));
}
void TLargeintField::SetAsFloatImpl(double Value) { SetAsLargeIntImpl(static_cast<Int64>(std::llround(Value))); }
Variant TLargeintField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  Int64 n = VarToInt64(Value);
  CheckRange(n);
  return Variant(static_cast<long long>(n));
}

// ---- Values kept as doubles -------------------------------------------------------------

// TFloatField and TFMTBCDField keep their values as doubles and read, write
// and normalise them alike, each checking its own bounds (CheckRange); their
// texts and the characters they take are their own. The shared members are
// written once, here.
#define IMPLEMENT_DOUBLE_VALUES(T)                                                              \
  String T::GetAsString() const {                                                               \
    Variant v = GetData();                                                                      \
    return IsNullish(v) ? String() : FloatToStrF(v.AsDouble(), TFloatFormat::ffGeneral, 15, 0); \
  }                                                                                             \
  Integer T::GetAsInteger() const { return static_cast<Integer>(std::llround(GetAsFloat())); }  \
  Int64 T::GetAsLargeInt() const { return static_cast<Int64>(std::llround(GetAsFloat())); }     \
  double T::GetAsFloat() const {                                                                \
    Variant v = GetData();                                                                      \
    return IsNullish(v) ? 0.0 : v.AsDouble();                                                   \
  }                                                                                             \
  ::Currency T::GetAsCurrency() const { return ::Currency::FromDouble(GetAsFloat()); }          \
  void T::SetAsStringImpl(const String& Value) {                                                \
    if (Trim(Value).empty()) SetData(Null());                                                   \
    else SetAsFloatImpl(ToFloatChecked(Value));                                                 \
  }                                                                                             \
  void T::SetAsIntegerImpl(Integer Value) { SetAsFloatImpl(Value); }                            \
  void T::SetAsLargeIntImpl(Int64 Value) { SetAsFloatImpl(static_cast<double>(Value)); }        \
  void T::SetAsFloatImpl(double Value) {                                                        \
    CheckRange(Value);                                                                          \
    SetData(Variant(Value));                                                                    \
  }                                                                                             \
  void T::SetAsCurrencyImpl(::Currency Value) { SetAsFloatImpl(Value.ToDouble()); }             \
  Variant T::Normalize(const Variant& Value) const {                                            \
    if (IsNullish(Value)) return Null();                                                        \
    double d = VarToFloat(Value);                                                               \
    CheckRange(d);                                                                              \
    return Variant(d);                                                                          \
  }

// ---- TFloatField -----------------------------------------------------------------------

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(TFieldType::ftFloat); }
// Turning Currency on makes text use the money formats of NumberText unless a format is set.
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(TFieldType::ftCurrency);
  SetCurrency(true);
}

void TFloatField::SetCurrency(bool Value) {
  if (Value == currency_) return;
  currency_ = Value;
  PropertyChanged(false);
}

void TFloatField::SetPrecision(Integer Value) {
  // Precision is clamped to 2..15 before the comparison: 20 becomes 15 and 1 becomes 2. Setting 20
  // while it is already 15 therefore changes nothing and raises no event.
  if (Value < 2) Value = 2;
  if (Value > 15) Value = 15;
  if (Value == precision_) return;
  precision_ = Value;
  PropertyChanged(false);
}

// Besides signs and digits, this accepts E/e for an exponent and the locale's decimal separator.
// Grouping separators are not accepted.
bool TFloatField::IsValidChar(Char C) const {
  return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9') || C == u'E' || C == u'e' ||
         C == FormatSettings().DecimalSeparator;
}

void TFloatField::CheckRange(double Value) const {
  // Bounds take part only when either is nonzero, as OutsideBounds defines. The message shows both
  // as float text.
  if (OutsideBounds(Value, minValue_, maxValue_))
    RangeError(FloatToStr(Value), FloatToStr(minValue_), FloatToStr(maxValue_));
}

void TFloatField::GetText(String& Text, bool DisplayText) const {
  Variant v = GetData();
  // Text uses precision_ as the number of significant digits when no format is set.
  Text = IsNullish(v) ? String() : NumberText(*this, v.AsDouble(), DisplayText, currency_, precision_);
}

// Gives TFloatField the shared double members. AsString always uses 15 significant digits,
// ignoring Precision, so 0.1+0.2 reads "0.3". Blank text stores null, and other text is parsed
// without trimming.
IMPLEMENT_DOUBLE_VALUES(TFloatField)

// ---- TBCDField --------------------------------------------------------------------------

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(TFieldType::ftBCD);
  // Sets the default Size of 4, matching the published default.
  TField::SetSize(4);
}

void TBCDField::SetCurrency(bool Value) {
  if (Value == currency_) return;
  currency_ = Value;
  PropertyChanged(false);
}
// Unlike the float field, no clamp and no equality check: every call stores the value and raises a
// data change.
void TBCDField::SetPrecision(Integer Value) {
  precision_ = Value;
  PropertyChanged(false);
}
// With a precision set, the width is precision plus 2, so precision 8 gives 10. Without one the
// width is 10.
Integer TBCDField::GetDefaultWidth() const { return precision_ > 0 ? precision_ + 2 : 10; }
// No exponent letters are accepted, unlike TFloatField.
bool TBCDField::IsValidChar(Char C) const {
  return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9') || C == FormatSettings().DecimalSeparator;
}
void TBCDField::CheckRange(::Currency Value) const {
  // Bounds are compared as Currency values. Zero for both means no limit.
  if (OutsideBounds(Value, minValue_, maxValue_)) RangeError(CurrText(Value), CurrText(minValue_), CurrText(maxValue_));
}
void TBCDField::GetText(String& Text, bool DisplayText) const {
  Variant v = GetData();
  if (IsNullish(v)) {
    Text.clear();
    return;
  }
  ::Currency c = v.AsCurrency();
  // Format choice as elsewhere, but the text comes from FormatCurr on the Currency value, not from
  // a double.
  const String& fmt = (DisplayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  if (!fmt.empty()) Text = FormatCurr(fmt, c);
  else if (currency_)
    Text = fw::CurrToStrF(c, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, 18,
                          FormatSettings().CurrencyDecimals);
  else Text = CurrToStr(c);
}
String TBCDField::GetAsString() const {
  Variant v = GetData();
  return IsNullish(v) ? String() : CurrToStr(v.AsCurrency());
}
// Narrows the rounded 64-bit value with a plain cast.
Integer TBCDField::GetAsInteger() const { return static_cast<Integer>(GetAsLargeInt()); }
Int64 TBCDField::GetAsLargeInt() const {
  ::Currency c = GetAsCurrency();
  // A Currency raw value is the amount times 10000, as the integer setters build it. The shift by
  // 5000 rounds halves away from zero: raw 25000 (2.5) gives 3, raw -25000 gives -3, raw 24999
  // gives 2.
  return c.Value >= 0 ? (c.Value + 5000) / 10000 : -((-c.Value + 5000) / 10000);
}
double TBCDField::GetAsFloat() const { return GetAsCurrency().ToDouble(); }
::Currency TBCDField::GetAsCurrency() const {
  Variant v = GetData();
  return IsNullish(v) ? ::Currency() : v.AsCurrency();
}
void TBCDField::SetAsStringImpl(const String& Value) {
  if (Trim(Value).empty()) SetData(Null());
  else SetAsCurrencyImpl(::Currency::FromDouble(ToFloatChecked(Value)));
}
// Widening to Int64 before multiplying keeps large Integers exact: 300000 becomes raw
// 3,000,000,000, past the 32-bit range.
void TBCDField::SetAsIntegerImpl(Integer Value) { SetAsCurrencyImpl(::Currency::FromRaw(Int64(Value) * 10000)); }
void TBCDField::SetAsLargeIntImpl(Int64 Value) { SetAsCurrencyImpl(::Currency::FromRaw(Value * 10000)); }
void TBCDField::SetAsFloatImpl(double Value) { SetAsCurrencyImpl(::Currency::FromDouble(Value)); }
void TBCDField::SetAsCurrencyImpl(::Currency Value) {
  CheckRange(Value);
  SetData(Variant(Value));
}
Variant TBCDField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  ::Currency c = VarIsStr(Value) ? ::Currency::FromDouble(ToFloatChecked(Value.AsString())) : Value.AsCurrency();
  CheckRange(c);
  return Variant(c);
}

// ---- TFMTBCDField --------------------------------------------------------------------------

TFMTBCDField::TFMTBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(TFieldType::ftFMTBcd);
  // Sets the default Size of 8, matching the published default.
  TField::SetSize(8);
}
void TFMTBCDField::SetCurrency(bool Value) {
  // No equality check, so every call raises a data change.
  currency_ = Value;
  PropertyChanged(false);
}
void TFMTBCDField::SetPrecision(Integer Value) {
  precision_ = Value;
  PropertyChanged(false);
}
void TFMTBCDField::SetMinValue(const String& Value) {
  // The bound is parsed before the text is stored. Bad text raises EConvertError and leaves both
  // the old number and the old text in place. Blank text means 0, which is no bound.
  min_ = Trim(Value).empty() ? 0.0 : ToFloatChecked(Value);
  minValue_ = Value;
}
void TFMTBCDField::SetMaxValue(const String& Value) {
  max_ = Trim(Value).empty() ? 0.0 : ToFloatChecked(Value);
  maxValue_ = Value;
}
void TFMTBCDField::CheckRange(double Value) const {
  // Compares the parsed min_ and max_, not the published strings.
  if (OutsideBounds(Value, min_, max_)) RangeError(FloatToStr(Value), FloatToStr(min_), FloatToStr(max_));
}
// Same width rule as TBCDField: precision plus 2, else 10.
Integer TFMTBCDField::GetDefaultWidth() const { return precision_ > 0 ? precision_ + 2 : 10; }
bool TFMTBCDField::IsValidChar(Char C) const {
  return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9') || C == FormatSettings().DecimalSeparator;
}
void TFMTBCDField::GetText(String& Text, bool DisplayText) const {
  Variant v = GetData();
  // Always uses 15 significant digits when no format is set, whatever Precision holds.
  Text = IsNullish(v) ? String() : NumberText(*this, v.AsDouble(), DisplayText, currency_, 15);
}
// Gives TFMTBCDField the same double-based getters, setters and Normalize as TFloatField, checked
// against its parsed string bounds.
IMPLEMENT_DOUBLE_VALUES(TFMTBCDField)
#undef IMPLEMENT_DOUBLE_VALUES

// ---- TDateTimeField -----------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(TFieldType::ftDateTime); }
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(TFieldType::ftDate); }
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(TFieldType::ftTime); }
TSQLTimeStampField::TSQLTimeStampField(TComponent* AOwner) : TDateTimeField(AOwner) {
  SetDataType(TFieldType::ftTimeStamp);
}

void TDateTimeField::SetDisplayFormat(const String& Value) {
  if (Value == displayFormat_) return;
  displayFormat_ = Value;
  PropertyChanged(false);
}

void TDateTimeField::GetText(String& Text, bool DisplayText) const {
  Variant v = GetData();
  if (IsNullish(v)) {
    Text.clear();
    return;
  }
  String fmt;
  // DisplayFormat applies only to display text. Otherwise date fields use ShortDateFormat and time
  // fields LongTimeFormat. Date-time and timestamp fields leave fmt empty for FormatDateTime.
  if (DisplayText && !displayFormat_.empty()) fmt = displayFormat_;
  else if (DataType() == TFieldType::ftDate) fmt = FormatSettings().ShortDateFormat;
  else if (DataType() == TFieldType::ftTime) fmt = FormatSettings().LongTimeFormat;
  Text = FormatDateTime(fmt, v.AsDateTime());
}
String TDateTimeField::GetAsString() const {
  String s;
  // AsString is the edit text from GetText, so it ignores DisplayFormat and OnGetText.
  GetText(s, false);
  return s;
}
// Returns the date-time as its plain number, so 0 when null.
double TDateTimeField::GetAsFloat() const { return GetAsDateTime(); }
TDateTime TDateTimeField::GetAsDateTime() const {
  Variant v = GetData();
  return IsNullish(v) ? 0.0 : v.AsDateTime();
}
void TDateTimeField::SetAsStringImpl(const String& Value) {
  if (Trim(Value).empty()) {
    SetData(Null());
    return;
  }
  TDateTime d;
  // The parser is chosen by the data type, so a date field rejects text that StrToDate cannot read
  // even if it holds a time.
  switch (DataType()) {
    case TFieldType::ftDate: d = StrToDate(Value); break;
    case TFieldType::ftTime: d = StrToTime(Value); break;
    default: d = StrToDateTime(Value); break;
  }
  SetAsDateTimeImpl(d);
}
void TDateTimeField::SetAsFloatImpl(double Value) { SetAsDateTimeImpl(Value); }
// Passes through Normalize so date and time fields drop the part they do not keep.
void TDateTimeField::SetAsDateTimeImpl(TDateTime Value) { SetData(Normalize(Variant::FromDateTime(Value))); }
Variant TDateTimeField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  TDateTime d;
  if (VarIsStr(Value)) {
    String s = Value.AsString();
    d = DataType() == TFieldType::ftDate ? StrToDate(s)
        : DataType() == TFieldType::ftTime ? StrToTime(s)
                                           : StrToDateTime(s);
  } else {
    d = Value.AsDateTime();
  }
  // A date field keeps only the whole days and a time field only the fraction. Given 2.75 (day 2
  // at 18:00), a date field stores 2.0 and a time field 0.75.
  if (DataType() == TFieldType::ftDate) d = DateOf(d);
  else if (DataType() == TFieldType::ftTime) d = TimeOf(d);
  return Variant::FromDateTime(d);
}

// ---- TBooleanField ------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(TFieldType::ftBoolean); }

void TBooleanField::SetDisplayValues(const String& Value) {
  // Each call first resets to the default texts. "Yes;No" gives "Yes" and "No". "On" gives true
  // text "On" and an empty false text. Only the first ';' splits, so "A;B;C" makes the false text
  // "B;C".
  displayValues_ = Value;
  trueText_ = DBConsts::STextTrue;
  falseText_ = DBConsts::STextFalse;
  if (!Value.empty()) {
    auto p = Value.find(u';');
    if (p == String::npos) {
      trueText_ = Value;
      falseText_.clear();
    } else {
      trueText_ = Value.substr(0, p);
      falseText_ = Value.substr(p + 1);
    }
  }
  PropertyChanged(false);
}

void TBooleanField::GetText(String& Text, bool) const { Text = GetAsString(); }
String TBooleanField::GetAsString() const {
  Variant v = GetData();
  if (IsNullish(v)) return String();
  // The text comes from the DisplayValues pair, so edit and display text are the same.
  return v.AsBoolean() ? trueText_ : falseText_;
}
bool TBooleanField::GetAsBoolean() const {
  Variant v = GetData();
  return IsNullish(v) ? false : v.AsBoolean();
}
Integer TBooleanField::GetAsInteger() const { return GetAsBoolean() ? 1 : 0; }
void TBooleanField::SetAsStringImpl(const String& Value) {
  // Only exactly empty text stores null here. Blank text goes on to the matching below.
  if (Value.empty()) {
    SetData(Null());
    return;
  }
  Integer n = Length(Value);
  // Matches the input case-insensitively against the same-length prefix of each text, false first.
  // With "Yes"/"No", "n" is false and "ye" is true. When both texts share a prefix, false wins. If
  // neither matches, TryStrToBool decides.
  if (!falseText_.empty() && AnsiSameText(Value, Copy(falseText_, 1, n))) SetAsBooleanImpl(false);
  else if (!trueText_.empty() && AnsiSameText(Value, Copy(trueText_, 1, n))) SetAsBooleanImpl(true);
  else {
    bool b = false;
    if (!TryStrToBool(Value, b)) throw EConvertError(Format(u"'%s' is not a valid boolean value", {Value}));
    SetAsBooleanImpl(b);
  }
}
void TBooleanField::SetAsBooleanImpl(bool Value) { SetData(Variant(Value)); }
void TBooleanField::SetAsIntegerImpl(Integer Value) { SetAsBooleanImpl(Value != 0); }
Variant TBooleanField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  // Variant text must match a whole display text, unlike SetAsStringImpl's prefix match. "Y" as a
  // variant goes straight to TryStrToBool.
  if (VarIsStr(Value)) {
    String s = Value.AsString();
    if (!falseText_.empty() && AnsiSameText(s, falseText_)) return Variant(false);
    if (!trueText_.empty() && AnsiSameText(s, trueText_)) return Variant(true);
    bool b = false;
    if (!TryStrToBool(s, b)) throw EConvertError(Format(u"'%s' is not a valid boolean value", {s}));
    return Variant(b);
  }
  return Variant(Value.AsBoolean());
}

// ---- Binary fields ---------------------------------------------------------------------------------

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) { TField::SetSize(16); }
TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner) { SetDataType(TFieldType::ftBytes); }
TVarBytesField::TVarBytesField(TComponent* AOwner) : TBytesField(AOwner) { SetDataType(TFieldType::ftVarBytes); }

// Converts whatever is stored to bytes through VariantToBytes. SetAsBytes stores them back without
// truncating.
TBytes TBinaryField::AsBytes() const { return VariantToBytes(GetData()); }
void TBinaryField::SetAsBytes(const TBytes& Value) { SetData(BytesToVariant(Value)); }
void TBinaryField::GetText(String& Text, bool) const {
  // The parenthesised type name is left as is when null and upper-cased when a value is present,
  // so text shows presence, not contents.
  Text = IsNull() ? String(u"(") + FieldTypeName(DataType()) + u")"
                  : AnsiUpperCase(String(u"(") + FieldTypeName(DataType()) + u")");
}
// One character per byte, as BytesToLatin1 maps them.
String TBinaryField::GetAsString() const { return BytesToLatin1(AsBytes()); }
Variant TBinaryField::GetAsVariant() const {
  Variant v = GetData();
  if (IsNullish(v)) return Null();
  TBytes b = VariantToBytes(v);
  // Returns a variant array of bytes indexed from 0, one element per stored byte.
  Variant a = VarArrayCreate({0, static_cast<Integer>(b.Length()) - 1}, varByte);
  for (std::size_t i = 0; i < b.Length(); ++i) a.PutElement(static_cast<Integer>(i), Variant(b[i]));
  return a;
}
void TBinaryField::SetAsStringImpl(const String& Value) {
  // Empty text stores null. Other text becomes one byte per character.
  if (Value.empty()) SetData(Null());
  else SetAsBytes(Latin1ToBytes(Value));
}
Variant TBinaryField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  TBytes b = VarIsStr(Value) ? Latin1ToBytes(Value.AsString()) : VariantToBytes(Value);
  // Only Bytes and VarBytes fields are cut to a positive Size: with Size 16, 20 bytes keep the
  // first 16.
  if (DataType() == TFieldType::ftBytes || DataType() == TFieldType::ftVarBytes)
    if (Size() > 0 && static_cast<Integer>(b.Length()) > Size()) b.SetLength(static_cast<std::size_t>(Size()));
  return BytesToVariant(b);
}

// ---- Blob fields --------------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(TFieldType::ftBlob); }
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(TFieldType::ftMemo); }
TWideMemoField::TWideMemoField(TComponent* AOwner) : TMemoField(AOwner) { SetDataType(TFieldType::ftWideMemo); }
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(TFieldType::ftGraphic); }

void TBlobField::SetBlobType(TBlobType Value) {
  // The blob type is the field's data type, so it can only change while the dataset is inactive.
  if (DataSet()) DataSet()->CheckInactive();
  SetDataType(Value);
}

bool TBlobField::IsNull() const {
  Variant v = GetData();
  // Null, empty text and zero bytes all count as null, so ClassDesc and BinaryField-style text
  // show the empty form for all three.
  if (IsNullish(v)) return true;
  if (VarIsStr(v)) return v.AsString().empty();
  return VariantToBytes(v).Empty();
}

String TBlobField::ClassDesc() const {
  String s = u"(" + FieldTypeName(DataType()) + u")";
  return IsNull() ? s : AnsiUpperCase(s);
}

void TBlobField::GetText(String& Text, bool) const { Text = ClassDesc(); }

// Memo text other than wide memo is encoded in the ANSI code page. Wide memo text and binary data
// go through VariantToBytes.
TBytes TBlobField::AsBytes() const {
  Variant v = GetData();
  if (IsNullish(v)) return TBytes();
  if (VarIsStr(v)) {
    String s = v.AsString();
    if (DataType() == TFieldType::ftWideMemo) return VariantToBytes(v);
    std::string a = EncodeCodePage(s, CP_ACP);
    return TBytes(reinterpret_cast<const Byte*>(a.data()), a.size());
  }
  return VariantToBytes(v);
}

void TBlobField::SetAsBytes(const TBytes& Value) {
  if (IsMemoType(DataType())) {
    if (DataType() == TFieldType::ftWideMemo) {
      // Wide memo bytes are read as UTF-16 little-endian pairs. An odd trailing byte is dropped: 5
      // bytes give 2 characters.
      String s(Value.Length() / 2, u'\0');
      for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<Char>(Value[2 * i] | (Value[2 * i + 1] << 8));
      SetData(s.empty() ? Null() : Variant(s));
    } else {
      // An empty buffer may have no data pointer, so an empty literal stands in to give
      // std::string a valid pointer of length 0.
      std::string a(reinterpret_cast<const char*>(Value.Data() ? Value.Data() : reinterpret_cast<const Byte*>("")),
                    Value.Length());
      String s = DecodeCodePage(a, CP_ACP);
      // Narrow memo bytes are decoded from the ANSI code page. Empty results store null, as with
      // the other branches.
      SetData(s.empty() ? Null() : Variant(s));
    }
  } else {
    SetData(Value.Empty() ? Null() : BytesToVariant(Value));
  }
  // Every byte write marks the blob modified, including writes that store null.
  modified_ = true;
}

// The size is the byte form from AsBytes, so a narrow memo counts its ANSI-encoded bytes.
Integer TBlobField::BlobSize() const { return static_cast<Integer>(AsBytes().Length()); }

String TBlobField::GetAsString() const {
  Variant v = GetData();
  if (IsNullish(v)) return String();
  // Text is returned as stored. Bytes become one character per byte.
  if (VarIsStr(v)) return v.AsString();
  return BytesToLatin1(VariantToBytes(v));
}

Variant TBlobField::GetAsVariant() const {
  Variant v = GetData();
  if (IsNullish(v)) return Null();
  // Memo text is returned as a string. Binary data becomes a byte array like TBinaryField's.
  if (VarIsStr(v)) return v;
  TBytes b = VariantToBytes(v);
  Variant a = VarArrayCreate({0, static_cast<Integer>(b.Length()) - 1}, varByte);
  for (std::size_t i = 0; i < b.Length(); ++i) a.PutElement(static_cast<Integer>(i), Variant(b[i]));
  return a;
}

void TBlobField::SetAsStringImpl(const String& Value) {
  // Empty text stores null. Memo types keep the text; other blobs take one byte per character.
  if (Value.empty()) SetData(Null());
  else if (IsMemoType(DataType())) SetData(Variant(Value));
  else SetData(BytesToVariant(Latin1ToBytes(Value)));
  modified_ = true;
}

Variant TBlobField::Normalize(const Variant& Value) const {
  if (IsNullish(Value)) return Null();
  // Memo types store any value as its text. Other blobs convert text byte-per-character or use
  // VariantToBytes.
  if (IsMemoType(DataType())) return Variant(Value.AsString());
  if (VarIsStr(Value)) return BytesToVariant(Latin1ToBytes(Value.AsString()));
  return BytesToVariant(VariantToBytes(Value));
}

void TBlobField::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end. A position past the end gives a negative count,
  // which loads an empty value and so stores null.
  Int64 n = Stream->Size() - Stream->Position();
  TBytes b(static_cast<std::size_t>(std::max<Int64>(n, 0)));
  if (n > 0) Stream->ReadBuffer(b.Data(), static_cast<Integer>(n));
  // Goes through SetAsBytes, so memo types decode the bytes and the field is marked modified.
  SetAsBytes(b);
}

void TBlobField::SaveToStream(TStream* Stream) {
  TBytes b = AsBytes();
  // An empty value writes nothing to the stream.
  if (!b.Empty()) Stream->WriteBuffer(b.Data(), static_cast<Integer>(b.Length()));
}

void TBlobField::LoadFromFile(const String& FileName) {
  // Others may read the file but not write it while it loads.
  TFileStream s(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&s);
}

void TBlobField::SaveToFile(const String& FileName) {
  // fmCreate creates the file or truncates an existing one before writing.
  TFileStream s(FileName, fmCreate);
  SaveToStream(&s);
}

void TBlobField::Assign(TPersistent* Source) {
  // What the list saves: a rich edit's lines their RTF, a plain list its
  // text in the encoding it chose. A binary blob takes the bytes; a memo
  // reads them back as the string lists do, so no character is lost.
  if (auto* strings = DynCast<TStrings>(Source)) {
    TMemoryStream saved;
    // The list writes its contents to memory first, so the exact bytes it saves are what is
    // examined below.
    strings->SaveToStream(&saved);
    const auto* bytes = static_cast<const Byte*>(saved.Memory());
    const auto size = static_cast<std::size_t>(saved.Size());
    // Binary blobs keep the saved bytes unchanged.
    if (!IsMemoType(DataType())) {
      SetAsBytes(TBytes(bytes, size));
      return;
    }
    TEncoding* encoding = nullptr;
    // Detects a byte-order mark. mark is its length and encoding is set to the detected or default
    // encoding; the decode after this uses that pointer.
    const Integer mark = TEncoding::GetBufferEncoding(bytes, size, encoding);
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    // The mark bytes are skipped so they do not become text.
    String value = encoding->Decode(text.substr(static_cast<std::size_t>(mark)));
    // Code-page bytes that happen to read as UTF-8: a plain list saved its
    // own text, in its encoding or the ANSI code page.
    if (mark == 0 && value != strings->Text()) {
      TEncoding* own = strings->Encoding() ? strings->Encoding() : TEncoding::Default();
      // The list's own text is used only when its own encoding decodes the same bytes back to it
      // exactly.
      if (own != encoding && own->Decode(text) == strings->Text()) value = strings->Text();
    }
    // SetAsString so the memo's text storage and modified flag apply.
    SetAsString(value);
    return;
  }
  if (auto* blob = DynCast<TBlobField>(Source)) {
    // Memo to memo copies text directly, avoiding an ANSI code-page round trip. Any other pairing
    // copies bytes.
    if (IsMemoType(DataType()) && IsMemoType(blob->DataType())) SetAsString(blob->AsString());
    else SetAsBytes(blob->AsBytes());
    return;
  }
  TField::Assign(Source);
}

void TBlobField::AssignTo(TPersistent* Dest) {
  if (auto* strings = DynCast<TStrings>(Dest)) {
    // Sets the list's whole Text from AsString.
    strings->SetText(AsString());
    return;
  }
  TField::AssignTo(Dest);
}

// ---- TFields ------------------------------------------------------------------------------------------

TFields::~TFields() { Clear(); }

TField* TFields::Fields(Integer Index) const {
  // Out-of-range indexes raise EListError with SFieldIndexError, not a null result.
  if (Index < 0 || Index >= Count()) throw EListError(DBConsts::SFieldIndexError);
  return list_[static_cast<std::size_t>(Index)];
}

Integer TFields::IndexOf(const TField* Field) const {
  // Finds the field by pointer identity; -1 when it is not in the list.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == Field) return static_cast<Integer>(i);
  return -1;
}

namespace {

// Shorter lists are walked: a walk costs no more than the hashing then.
constexpr std::size_t kIndexedFields = 16;

}  // namespace

TField* TFields::FindField(StringView FieldName) const {
  // Lists shorter than kIndexedFields are searched with the ANSI text match and never touch
  // names_.
  if (list_.size() < kIndexedFields) {
    const TAnsiTextMatch same(FieldName);
    for (TField* f : list_)
      if (same(f->FieldName())) return f;
    return nullptr;
  }
  // A count mismatch is the only staleness test. Removing, reordering or renaming must therefore
  // call DropNameIndex, or Find would return a position for the wrong field.
  if (names_.Count() != Count()) {
    names_.Clear();
    for (TField* f : list_) names_.Add(f->FieldName());
  }
  // names_ is filled in list order, so the position it returns indexes list_ directly.
  const Integer at = names_.Find(FieldName);
  return at < 0 ? nullptr : list_[static_cast<std::size_t>(at)];
}

TField* TFields::FieldByName(StringView FieldName) const {
  TField* f = FindField(FieldName);
  // Raises SFieldNotFound with the dataset when there is no match, so callers never get nullptr
  // from this method.
  if (!f) DatabaseErrorFmt(DBConsts::SFieldNotFound, {FieldName}, dataSet_);
  return f;
}

TField* TFields::FieldByNumber(Integer FieldNo) const {
  // A linear scan returning the first field with that number, or nullptr.
  for (TField* f : list_)
    if (f->FieldNo() == FieldNo) return f;
  return nullptr;
}

void TFields::Clear() {
  // Fields are popped from the back. Each one's dataSet_ is cleared before Free, so its destructor
  // sees no dataset and does not call back into this list.
  DropNameIndex();
  while (!list_.empty()) {
    TField* f = list_.back();
    list_.pop_back();
    f->dataSet_ = nullptr;
    f->Free();
  }
}

void TFields::Add(TField* Field) {
  // A name at the end changes no earlier answer.
  if (names_.Count() == Count() && Count() > 0) names_.Add(Field->FieldName());
  list_.push_back(Field);
  Field->dataSet_ = dataSet_;
}

void TFields::Remove(TField* Field) {
  // Removing shifts every later position, so the index is dropped before the list changes.
  DropNameIndex();
  for (auto it = list_.begin(); it != list_.end(); ++it)
    if (*it == Field) {
      list_.erase(it);
      break;
    }
  // The field is detached even when it was not in the list.
  Field->dataSet_ = nullptr;
}

void TFields::SetFieldIndex(TField* Field, Integer Value) {
  Integer cur = IndexOf(Field);
  // A field not in this list is ignored.
  if (cur < 0) return;
  Integer n = Count();
  // The target is clamped into the list: with 5 fields, 9 becomes 4 and -2 becomes 0.
  if (Value < 0) Value = 0;
  if (Value >= n) Value = n - 1;
  if (Value == cur) return;
  DropNameIndex();
  // Erase then insert at the clamped target. The dataset is told through FieldListChanged.
  list_.erase(list_.begin() + cur);
  list_.insert(list_.begin() + Value, Field);
  if (dataSet_) dataSet_->FieldListChanged();
}
