// The field classes: one TField per column of a data set, giving typed access
// to the value of the data set's active record, its text forms and display
// properties.
//
// Values. A field reads and writes its data set's active record buffer (the
// current record, or another buffered record while a data link has switched
// ActiveRecord; the record being calculated inside OnCalcFields; the record
// being tested inside OnFilterRecord). The value of a field is a Variant of
// one canonical kind per type: strings varUString, integers varInteger
// (largeint varInt64), floats varDouble, currency and BCD varCurrency, dates
// and times varDate, booleans varBoolean, memos varUString, binary data a
// shared byte block (BytesToVariant). NULL is a Null variant.
//
// Text. AsString of a NULL value is ""; setting "" on a number, date or
// boolean gives NULL; a text that does not convert raises EConvertError with
// the framework's text ("'x' is not a valid integer value", "... floating
// point value", "... date", "... time", "... date and time").
// DisplayText uses DisplayFormat (FormatFloat for numbers, FormatDateTime for
// dates); Text (the edit text) uses EditFormat for numbers, else
// DisplayFormat; both go through OnGetText when assigned, and setting Text
// through OnSetText.
//
// Kinds. fkData fields map to a field definition (FieldNo); fkCalculated and
// fkInternalCalc fields are set in the data set's OnCalcFields; fkLookup
// fields take LookupResultField of the LookupDataSet record whose
// LookupKeyFields equal this data set's KeyFields.
//
// Layouts create fields through RTTI as children of their data set: the form
// owns the field, and SetParentComponent(dataSet) puts it into the data set's
// field list. A data set frees its fields when it is freed.
#pragma once

#include "platform/core/Components.h"
#include "platform/core/Events.h"
#include "platform/core/NameIndex.h"
#include "platform/db/FieldDefs.h"

class TStream;
class TStrings;
class TField;
class TDataSet;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
DECLARE_ENUM_INFO(TFieldKind)

// How a provider uses a field when it writes changes back (see Provider.h).
enum class TProviderFlag { pfInUpdate, pfInWhere, pfInKey, pfHidden, pfRefreshOnInsert, pfRefreshOnUpdate };
DECLARE_ENUM_INFO(TProviderFlag)
using TProviderFlags = TSet<TProviderFlag>;

using TFieldNotifyEvent = TEvent<void(TField* Sender)>;
using TFieldGetTextEvent = TEvent<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = TEvent<void(TField* Sender, const String& Text)>;

class TField : public TComponent {
  DECLARE_CLASS(TField, TComponent)
 public:
  explicit TField(TComponent* AOwner);
  ~TField() override;
  void BeforeDestruction() override;

  // ---- Binding ------------------------------------------------------------
  TDataSet* DataSet() const { return dataSet_; }
  // Moves the field into Value's field list (nullptr: out of any). Raises
  // on an open data set and on a duplicate field name.
  void SetDataSet(TDataSet* Value);
  const String& FieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  TFieldKind FieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind Value);
  TFieldType DataType() const { return dataType_; }
  // Characters for text fields, bytes for binary ones, decimals for BCD.
  Integer Size() const { return size_; }
  virtual void SetSize(Integer Value);
  // Declared characters of a text field (Size of a string field), 0 for
  // other types.
  virtual Integer CharLength() const { return 0; }
  // 1-based position of the field's definition; 0 for calculated and lookup
  // fields and while the data set is closed without definitions.
  Integer FieldNo() const { return fieldNo_; }
  // Position in the data set's field list; setting it reorders the list.
  Integer Index() const;
  void SetIndex(Integer Value);
  bool Calculated() const { return fieldKind_ == TFieldKind::fkCalculated; }
  void SetCalculated(bool Value);
  bool Lookup() const { return fieldKind_ == TFieldKind::fkLookup; }
  void SetLookup(bool Value);

  // ---- Display properties ---------------------------------------------------
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  bool Required() const { return required_; }
  void SetRequired(bool Value) { required_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  // DisplayLabel falls back to FieldName; DisplayName is the same text.
  String DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const String& Value);
  bool IsDisplayLabelStored() const { return !displayLabel_.empty(); }
  String DisplayName() const { return DisplayLabel(); }
  // Characters shown; defaults to Size for text fields.
  Integer DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : GetDefaultWidth(); }
  void SetDisplayWidth(Integer Value);
  bool IsDisplayWidthStored() const { return displayWidth_ > 0; }
  // What DisplayWidth answers while no width is set: Size for text, a
  // fixed width per type otherwise.
  Integer DefaultDisplayWidth() const { return GetDefaultWidth(); }
  const String& EditMask() const { return editMask_; }  // stored only
  void SetEditMask(const String& Value) { editMask_ = Value; }
  // Where the column comes from, as "TABLE.COLUMN" (or any text a program
  // gives it); empty by default, stored only. Tools that write SQL against
  // a field's table read it. The platform's SQL data sets leave it empty:
  // filled from the statement's relation, it would qualify columns by table
  // names, and a statement whose FROM gives the table an alias refuses the
  // table's own name.
  const String& Origin() const { return origin_; }
  void SetOrigin(const String& Value) { origin_ = Value; }
  bool IsIndexField() const { return false; }
  // Default [pfInUpdate, pfInWhere].
  TProviderFlags ProviderFlags() const { return providerFlags_; }
  void SetProviderFlags(TProviderFlags Value) { providerFlags_ = Value; }

  // ---- Lookup fields ----------------------------------------------------------
  TDataSet* LookupDataSet() const { return lookupDataSet_; }
  void SetLookupDataSet(TDataSet* Value);
  const String& LookupKeyFields() const { return lookupKeyFields_; }
  void SetLookupKeyFields(const String& Value);
  const String& LookupResultField() const { return lookupResultField_; }
  void SetLookupResultField(const String& Value);
  const String& KeyFields() const { return keyFields_; }
  void SetKeyFields(const String& Value);
  bool LookupCache() const { return lookupCache_; }
  void SetLookupCache(bool Value) { lookupCache_ = Value; }

  // ---- Values -----------------------------------------------------------------
  virtual bool IsNull() const;
  void Clear() { SetData(Null()); }
  String AsString() const { return GetAsString(); }
  void SetAsString(const String& Value) { SetAsStringImpl(Value); }
  Integer AsInteger() const { return GetAsInteger(); }
  void SetAsInteger(Integer Value) { SetAsIntegerImpl(Value); }
  Int64 AsLargeInt() const { return GetAsLargeInt(); }
  void SetAsLargeInt(Int64 Value) { SetAsLargeIntImpl(Value); }
  double AsFloat() const { return GetAsFloat(); }
  void SetAsFloat(double Value) { SetAsFloatImpl(Value); }
  Currency AsCurrency() const { return GetAsCurrency(); }
  void SetAsCurrency(Currency Value) { SetAsCurrencyImpl(Value); }
  TDateTime AsDateTime() const { return GetAsDateTime(); }
  void SetAsDateTime(TDateTime Value) { SetAsDateTimeImpl(Value); }
  bool AsBoolean() const { return GetAsBoolean(); }
  void SetAsBoolean(bool Value) { SetAsBooleanImpl(Value); }
  Variant AsVariant() const { return GetAsVariant(); }
  void SetAsVariant(const Variant& Value) { SetAsVariantImpl(Value); }
  Variant Value() const { return GetAsVariant(); }
  void SetValue(const Variant& Value) { SetAsVariantImpl(Value); }
  // The value before this edit (the stored record), and the edited value.
  Variant OldValue() const;
  Variant NewValue() const { return GetAsVariant(); }

  // Edit text and display text (through OnGetText / OnSetText).
  String Text() const;
  void SetText(const String& Value);
  String DisplayText() const;

  virtual bool IsValidChar(Char C) const;
  // Not ReadOnly, a data field and its data set can be modified.
  virtual bool CanModify() const;
  // Asks the data-aware controls to focus this field (FocusControl link event).
  void FocusControl();

  // ---- Events -----------------------------------------------------------------
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;
  TFieldNotifyEvent OnValidate;
  TFieldNotifyEvent OnChange;

  // ---- Layouts: fields are children of their data set ---------------------------
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Assign(TPersistent* Source) override;

  // ---- Raw value access (used by the data set and descendants) ---------------------
  // The value of the active buffer (Null when none).
  Variant GetData() const;
  // Validates (OnValidate), stores, then OnChange and the field-change event.
  void SetData(const Variant& Value);

 protected:
  friend class TDataSet;
  friend class TFields;
  friend class TFieldDef;
  void SetDataType(TFieldType Value) { dataType_ = Value; }
  virtual Integer GetDefaultWidth() const { return 10; }
  // Text of the value; DisplayText selects the display form.
  virtual void GetText(String& Text, bool DisplayText) const;
  virtual String GetAsString() const;
  virtual Integer GetAsInteger() const;
  virtual Int64 GetAsLargeInt() const;
  virtual double GetAsFloat() const;
  virtual Currency GetAsCurrency() const;
  virtual TDateTime GetAsDateTime() const;
  virtual bool GetAsBoolean() const;
  virtual Variant GetAsVariant() const;
  virtual void SetAsStringImpl(const String& Value);
  virtual void SetAsIntegerImpl(Integer Value);
  virtual void SetAsLargeIntImpl(Int64 Value);
  virtual void SetAsFloatImpl(double Value);
  virtual void SetAsCurrencyImpl(Currency Value);
  virtual void SetAsDateTimeImpl(TDateTime Value);
  virtual void SetAsBooleanImpl(bool Value);
  virtual void SetAsVariantImpl(const Variant& Value);
  // Converts a value to this field's canonical kind (raises on a bad value).
  virtual Variant Normalize(const Variant& Value) const;
  // Raises "Cannot access field '%s' as type %s".
  [[noreturn]] void AccessError(const char16_t* TypeName) const;
  void PropertyChanged(bool LayoutAffected);
  // Range check helper for numeric fields.
  [[noreturn]] void RangeError(const String& Value, const String& Min, const String& Max) const;

 private:
  TDataSet* dataSet_ = nullptr;
  String fieldName_;
  TFieldKind fieldKind_ = TFieldKind::fkData;
  TFieldType dataType_ = TFieldType::ftUnknown;
  Integer size_ = 0;
  Integer fieldNo_ = 0;
  bool visible_ = true;
  bool readOnly_ = false;
  bool required_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  String displayLabel_;
  Integer displayWidth_ = 0;
  String editMask_;
  String origin_;
  TDataSet* lookupDataSet_ = nullptr;
  String lookupKeyFields_, lookupResultField_, keyFields_;
  bool lookupCache_ = false;
  // The value being validated: GetData answers it inside OnValidate.
  const Variant* validating_ = nullptr;
  Integer calcIndex_ = -1;  // slot in the data set's calculated values
  TProviderFlags providerFlags_{TProviderFlag::pfInUpdate, TProviderFlag::pfInWhere};
};

// ---- Text fields ------------------------------------------------------------------

class TStringField : public TField {
  DECLARE_CLASS(TStringField, TField)
 public:
  explicit TStringField(TComponent* AOwner);
  // Declared characters; Size unless a driver set it (a UTF-8 column of n
  // characters has Size 3n and CharLength n).
  Integer CharLength() const override { return charLength_ > 0 ? charLength_ : Size(); }
  void SetCharLength(Integer Value) { charLength_ = Value; }
  // Fixed-length (CHAR) column: values keep their trailing blanks.
  bool FixedChar() const { return fixedChar_; }
  void SetFixedChar(bool Value) { fixedChar_ = Value; }
  // Kept for layouts (default true); values are stored as given.
  bool Transliterate() const { return transliterate_; }
  void SetTransliterate(bool Value) { transliterate_ = Value; }

 protected:
  Integer GetDefaultWidth() const override { return Size(); }
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  TDateTime GetAsDateTime() const override;
  bool GetAsBoolean() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsDateTimeImpl(TDateTime Value) override;
  void SetAsBooleanImpl(bool Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  bool fixedChar_ = false;
  bool transliterate_ = true;
  Integer charLength_ = 0;
};

class TWideStringField : public TStringField {
  DECLARE_CLASS(TWideStringField, TStringField)
 public:
  explicit TWideStringField(TComponent* AOwner);
};

// ---- Numbers ----------------------------------------------------------------------

class TNumericField : public TField {
  DECLARE_CLASS(TNumericField, TField)
 public:
  explicit TNumericField(TComponent* AOwner);
  const String& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& Value);
  const String& EditFormat() const { return editFormat_; }
  void SetEditFormat(const String& Value);

 private:
  String displayFormat_, editFormat_;
};

class TIntegerField : public TNumericField {
  DECLARE_CLASS(TIntegerField, TNumericField)
 public:
  explicit TIntegerField(TComponent* AOwner);
  // 0 and 0: no range check.
  Integer MinValue() const { return minValue_; }
  void SetMinValue(Integer Value) { minValue_ = Value; }
  Integer MaxValue() const { return maxValue_; }
  void SetMaxValue(Integer Value) { maxValue_ = Value; }
  bool IsValidChar(Char C) const override;

 protected:
  Integer GetDefaultWidth() const override { return 11; }
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  bool GetAsBoolean() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsBooleanImpl(bool Value) override;
  Variant Normalize(const Variant& Value) const override;
  // The type's own limits (SmallInt, Word...).
  Int64 lowLimit_ = INT32_MIN, highLimit_ = INT32_MAX;

 private:
  void CheckRange(Int64 Value) const;
  Integer minValue_ = 0, maxValue_ = 0;
};

class TSmallintField : public TIntegerField {
  DECLARE_CLASS(TSmallintField, TIntegerField)
 public:
  explicit TSmallintField(TComponent* AOwner);

 protected:
  Integer GetDefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
  DECLARE_CLASS(TWordField, TIntegerField)
 public:
  explicit TWordField(TComponent* AOwner);

 protected:
  Integer GetDefaultWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
  DECLARE_CLASS(TAutoIncField, TIntegerField)
 public:
  explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TNumericField {
  DECLARE_CLASS(TLargeintField, TNumericField)
 public:
  explicit TLargeintField(TComponent* AOwner);
  Int64 MinValue() const { return minValue_; }
  void SetMinValue(Int64 Value) { minValue_ = Value; }
  Int64 MaxValue() const { return maxValue_; }
  void SetMaxValue(Int64 Value) { maxValue_ = Value; }
  bool IsValidChar(Char C) const override;

 protected:
  Integer GetDefaultWidth() const override { return 15; }
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  void CheckRange(Int64 Value) const;
  Int64 minValue_ = 0, maxValue_ = 0;
};

class TFloatField : public TNumericField {
  DECLARE_CLASS(TFloatField, TNumericField)
 public:
  explicit TFloatField(TComponent* AOwner);
  // Shows values as money (ffCurrency) when no DisplayFormat is set.
  bool Currency() const { return currency_; }
  void SetCurrency(bool Value);
  // Significant digits of the general format (default 15).
  Integer Precision() const { return precision_; }
  void SetPrecision(Integer Value);
  double MinValue() const { return minValue_; }
  void SetMinValue(double Value) { minValue_ = Value; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double Value) { maxValue_ = Value; }
  bool IsValidChar(Char C) const override;

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  ::Currency GetAsCurrency() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsCurrencyImpl(::Currency Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  void CheckRange(double Value) const;
  bool currency_ = false;
  Integer precision_ = 15;
  double minValue_ = 0, maxValue_ = 0;
};

class TCurrencyField : public TFloatField {
  DECLARE_CLASS(TCurrencyField, TFloatField)
 public:
  explicit TCurrencyField(TComponent* AOwner);
};

// Fixed-point numbers kept as Currency (four decimals). Size is the number
// of decimals, Precision the number of digits.
class TBCDField : public TNumericField {
  DECLARE_CLASS(TBCDField, TNumericField)
 public:
  explicit TBCDField(TComponent* AOwner);
  bool Currency() const { return currency_; }
  void SetCurrency(bool Value);
  Integer Precision() const { return precision_; }
  void SetPrecision(Integer Value);
  ::Currency MinValue() const { return minValue_; }
  void SetMinValue(::Currency Value) { minValue_ = Value; }
  ::Currency MaxValue() const { return maxValue_; }
  void SetMaxValue(::Currency Value) { maxValue_ = Value; }
  bool IsValidChar(Char C) const override;

 protected:
  Integer GetDefaultWidth() const override;
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  ::Currency GetAsCurrency() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsCurrencyImpl(::Currency Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  void CheckRange(::Currency Value) const;
  bool currency_ = false;
  Integer precision_ = 18;
  ::Currency minValue_, maxValue_;
};

// Decimal numbers of up to Precision digits with Size decimals. Values are
// kept as doubles (15 significant digits). MinValue and MaxValue are decimal
// texts (empty: 0) checked as TFloatField checks its bounds: unless both are
// 0, a value outside them raises ERangeError. A bound that is no number
// raises EConvertError when set.
class TFMTBCDField : public TNumericField {
  DECLARE_CLASS(TFMTBCDField, TNumericField)
 public:
  explicit TFMTBCDField(TComponent* AOwner);
  bool Currency() const { return currency_; }
  void SetCurrency(bool Value);
  Integer Precision() const { return precision_; }
  void SetPrecision(Integer Value);
  String MinValue() const { return minValue_; }
  void SetMinValue(const String& Value);
  String MaxValue() const { return maxValue_; }
  void SetMaxValue(const String& Value);
  bool IsValidChar(Char C) const override;

 protected:
  Integer GetDefaultWidth() const override;
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  ::Currency GetAsCurrency() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  void SetAsLargeIntImpl(Int64 Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsCurrencyImpl(::Currency Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  void CheckRange(double Value) const;
  bool currency_ = false;
  Integer precision_ = 15;
  String minValue_, maxValue_;
  double min_ = 0, max_ = 0;  // the bounds as numbers
};

// ---- Dates and times -------------------------------------------------------------

class TDateTimeField : public TField {
  DECLARE_CLASS(TDateTimeField, TField)
 public:
  explicit TDateTimeField(TComponent* AOwner);
  // FormatDateTime format of DisplayText; empty: ShortDateFormat (dates),
  // LongTimeFormat (times), "c" (date and time). The edit text always uses
  // the default format.
  const String& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& Value);

 protected:
  Integer GetDefaultWidth() const override { return 18; }
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  double GetAsFloat() const override;
  TDateTime GetAsDateTime() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsFloatImpl(double Value) override;
  void SetAsDateTimeImpl(TDateTime Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  String displayFormat_;
};

class TDateField : public TDateTimeField {
  DECLARE_CLASS(TDateField, TDateTimeField)
 public:
  explicit TDateField(TComponent* AOwner);

 protected:
  Integer GetDefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  DECLARE_CLASS(TTimeField, TDateTimeField)
 public:
  explicit TTimeField(TComponent* AOwner);

 protected:
  Integer GetDefaultWidth() const override { return 10; }
};

// Time stamps, kept as TDateTime values.
class TSQLTimeStampField : public TDateTimeField {
  DECLARE_CLASS(TSQLTimeStampField, TDateTimeField)
 public:
  explicit TSQLTimeStampField(TComponent* AOwner);
};

// ---- Booleans ---------------------------------------------------------------------

class TBooleanField : public TField {
  DECLARE_CLASS(TBooleanField, TField)
 public:
  explicit TBooleanField(TComponent* AOwner);
  // "TrueText;FalseText" (default "True;False"); text of the value and the
  // texts accepted when setting it (also T/F, Y/N style first letters).
  const String& DisplayValues() const { return displayValues_; }
  void SetDisplayValues(const String& Value);

 protected:
  Integer GetDefaultWidth() const override { return 5; }
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  bool GetAsBoolean() const override;
  Integer GetAsInteger() const override;
  void SetAsStringImpl(const String& Value) override;
  void SetAsBooleanImpl(bool Value) override;
  void SetAsIntegerImpl(Integer Value) override;
  Variant Normalize(const Variant& Value) const override;

 private:
  String displayValues_;
  String trueText_ = u"True", falseText_ = u"False";
};

// ---- Binary and blob fields ----------------------------------------------------------

class TBinaryField : public TField {
  DECLARE_CLASS(TBinaryField, TField)
 public:
  explicit TBinaryField(TComponent* AOwner);
  TBytes AsBytes() const;
  void SetAsBytes(const TBytes& Value);

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Variant GetAsVariant() const override;
  void SetAsStringImpl(const String& Value) override;
  Variant Normalize(const Variant& Value) const override;
};

class TBytesField : public TBinaryField {
  DECLARE_CLASS(TBytesField, TBinaryField)
 public:
  explicit TBytesField(TComponent* AOwner);
};

class TVarBytesField : public TBytesField {
  DECLARE_CLASS(TVarBytesField, TBytesField)
 public:
  explicit TVarBytesField(TComponent* AOwner);
};

class TBlobField : public TField {
  DECLARE_CLASS(TBlobField, TField)
 public:
  explicit TBlobField(TComponent* AOwner);
  TBlobType BlobType() const { return DataType(); }
  void SetBlobType(TBlobType Value);
  // The bytes of the value (text blobs: UTF-16LE code units).
  TBytes AsBytes() const;
  void SetAsBytes(const TBytes& Value);
  Integer BlobSize() const;
  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }
  // Whole-content transfer; the stream is read from / written at its position.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // Memo fields take and give the lines' text; a TStrings source is assigned
  // line by line.
  void Assign(TPersistent* Source) override;
  bool IsNull() const override;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void GetText(String& Text, bool DisplayText) const override;
  String GetAsString() const override;
  Variant GetAsVariant() const override;
  void SetAsStringImpl(const String& Value) override;
  Variant Normalize(const Variant& Value) const override;
  // "(Memo)" / "(MEMO)" style class description.
  String ClassDesc() const;

 private:
  bool modified_ = false;
};

class TMemoField : public TBlobField {
  DECLARE_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(TComponent* AOwner);
};

class TWideMemoField : public TMemoField {
  DECLARE_CLASS(TWideMemoField, TMemoField)
 public:
  explicit TWideMemoField(TComponent* AOwner);
};

class TGraphicField : public TBlobField {
  DECLARE_CLASS(TGraphicField, TBlobField)
 public:
  explicit TGraphicField(TComponent* AOwner);
};

// ---- The field list of a data set ------------------------------------------------------

class TFields : public TObject {
  DECLARE_CLASS(TFields, TObject)
 public:
  explicit TFields(TDataSet* ADataSet) : dataSet_(ADataSet) {}
  ~TFields() override;

  Integer Count() const { return static_cast<Integer>(list_.size()); }
  // Raises EListError "Field index out of range" outside 0..Count-1.
  TField* Fields(Integer Index) const;
  TField* operator[](Integer Index) const { return Fields(Index); }
  Integer IndexOf(const TField* Field) const;
  // Letter case ignored (AnsiSameText); the first field of the list that
  // matches, nullptr when none does. A long list is searched through a name
  // index made at the first look-up after a change (a field removed,
  // renamed, moved, the list cleared; a field added at the end extends it).
  TField* FindField(StringView FieldName) const;
  // Raises "Field '%s' not found" (prefixed with the data set's name).
  TField* FieldByName(StringView FieldName) const;
  TField* FieldByNumber(Integer FieldNo) const;
  TDataSet* DataSet() const { return dataSet_; }
  // Frees every field (last first).
  void Clear();
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  friend class TField;
  friend class TDataSet;
  void Add(TField* Field);
  void Remove(TField* Field);
  void SetFieldIndex(TField* Field, Integer Value);
  // A field's name changed, or the list other than by an Add.
  void DropNameIndex() { names_.Clear(); }
  TDataSet* dataSet_;
  std::vector<TField*> list_;
  // The names of list_ in order, made when a long list is first searched;
  // empty while not made.
  mutable TNameIndex names_;
};
