// TParams / TParam: named, typed parameter values (SQL statements, provider
// parameters). A parameter holds a Variant value and a field type.
#pragma once

#include "platform/core/Collections.h"
#include "platform/db/FieldDefs.h"

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
DECLARE_ENUM_INFO(TParamType)

class TParams;

class TParam : public TCollectionItem {
  DECLARE_CLASS(TParam, TCollectionItem)
 public:
  explicit TParam(TCollection* Collection);

  const String& Name() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType Value) { dataType_ = Value; }
  TParamType ParamType() const { return paramType_; }
  void SetParamType(TParamType Value) { paramType_ = Value; }
  Integer Size() const { return size_; }
  void SetSize(Integer Value) { size_ = Value; }
  Integer Precision() const { return precision_; }
  void SetPrecision(Integer Value) { precision_ = Value; }
  Integer NumericScale() const { return scale_; }
  void SetNumericScale(Integer Value) { scale_ = Value; }
  // A value has been assigned (setting any value marks the parameter bound).
  bool Bound() const { return bound_; }
  void SetBound(bool Value) { bound_ = Value; }

  bool IsNull() const { return value_.IsNull() || value_.IsEmpty(); }
  void Clear();
  const Variant& Value() const { return value_; }
  // Sets the value; an unknown DataType takes the kind of the value.
  void SetValue(const Variant& Value);
  // Typed setters set DataType too (AsString: ftString, AsWideString:
  // ftWideString, AsInteger: ftInteger, ...).
  String AsString() const;
  void SetAsString(const String& Value);
  void SetAsWideString(const String& Value);
  Integer AsInteger() const;
  void SetAsInteger(Integer Value);
  Int64 AsLargeInt() const;
  void SetAsLargeInt(Int64 Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  Currency AsCurrency() const;
  void SetAsCurrency(Currency Value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime Value);
  void SetAsDate(TDateTime Value);
  void SetAsTime(TDateTime Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  String AsMemo() const { return AsString(); }
  void SetAsMemo(const String& Value);
  TBytes AsBytes() const;
  void SetAsBlob(const TBytes& Value);
  // Copies the field's type and value.
  void AssignField(TField* Field);
  void AssignFieldValue(TField* Field, const Variant& Value);
  void Assign(TPersistent* Source) override;

 protected:
  String GetDisplayName() override { return name_.empty() ? inherited::GetDisplayName() : name_; }

 private:
  String name_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  TParamType paramType_ = TParamType::ptUnknown;
  Integer size_ = 0, precision_ = 0, scale_ = 0;
  bool bound_ = false;
  Variant value_;
};

class TParams : public TOwnedCollection {
  DECLARE_CLASS(TParams, TOwnedCollection)
 public:
  explicit TParams(TPersistent* AOwner = nullptr);

  TParam* Items(Integer Index) const { return static_cast<TParam*>(GetItem(Index)); }
  TParam* operator[](Integer Index) const { return Items(Index); }
  TParam* AddParameter() { return static_cast<TParam*>(TCollection::Add()); }
  TParam* CreateParam(TFieldType FldType, const String& ParamName, TParamType ParamType);
  // Letter case ignored; nullptr when absent.
  TParam* FindParam(StringView Name) const;
  // Raises "Parameter '%s' not found".
  TParam* ParamByName(StringView Name) const;
  // The values of "A;B" (one name: its value).
  Variant ParamValues(const String& ParamNames) const;
  void SetParamValues(const String& ParamNames, const Variant& Value);
  bool IsEqual(const TParams* Other) const;
};
