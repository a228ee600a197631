// TParam and TParams.
#include "platform/db/Params.h"

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Fields.h"

// Names are listed in the enum's declaration order, ptUnknown first.
IMPLEMENT_ENUM_INFO(TParamType, u"ptUnknown", u"ptInput", u"ptOutput", u"ptInputOutput", u"ptResult")

static void PublishParam(TClassInfo& ci) {
  TClassBuilder<TParam> b(ci);
  // The declared defaults match the members' initial values in Params.h (ftUnknown, ptUnknown and
  // zeros).
  b.Property(u"DataType", &TParam::DataType, &TParam::SetDataType).Default(TFieldType::ftUnknown);
  b.Property(u"Name", &TParam::Name, &TParam::SetName);
  b.Property(u"NumericScale", &TParam::NumericScale, &TParam::SetNumericScale).Default(0);
  b.Property(u"ParamType", &TParam::ParamType, &TParam::SetParamType).Default(TParamType::ptUnknown);
  b.Property(u"Precision", &TParam::Precision, &TParam::SetPrecision).Default(0);
  b.Property(u"Size", &TParam::Size, &TParam::SetSize).Default(0);
  b.Property(u"Value", &TParam::Value, &TParam::SetValue);
}
IMPLEMENT_COLLECTION_ITEM(TParam, TCollectionItem, PublishParam)
IMPLEMENT_CLASS(TParams, TOwnedCollection)

namespace {
// Maps a Variant's type to the field type SetValue infers. Small and byte integers become
// ftSmallint, 32-bit ones and varWord become ftInteger, and unsigned 32-bit and all 64-bit ones
// become ftLargeint. Every string kind becomes ftWideString and varUnknown becomes ftBlob. Any
// other type, Null and Empty included, gives ftUnknown.
TFieldType TypeOfVariant(const Variant& v) {
  switch (v.VType()) {
    case varSmallint: case varShortInt: case varByte: return TFieldType::ftSmallint;
    case varInteger: case varWord: return TFieldType::ftInteger;
    case varLongWord: case varInt64: case varUInt64: return TFieldType::ftLargeint;
    case varSingle: case varDouble: return TFieldType::ftFloat;
    case varCurrency: return TFieldType::ftCurrency;
    case varDate: return TFieldType::ftDateTime;
    case varBoolean: return TFieldType::ftBoolean;
    case varOleStr: case varString: case varUString: return TFieldType::ftWideString;
    case varUnknown: return TFieldType::ftBlob;
    default: return TFieldType::ftUnknown;
  }
}
}  // namespace

TParam::TParam(TCollection* Collection) : TCollectionItem(Collection) {}

void TParam::Clear() { value_ = Null(); }

void TParam::SetValue(const Variant& Value) {
  // The type is inferred only while it is still ftUnknown. So SetValue(5) followed by
  // SetValue(u"x") leaves DataType at ftInteger. A Null value infers ftUnknown, so the next value
  // gets another chance.
  if (dataType_ == TFieldType::ftUnknown) dataType_ = TypeOfVariant(Value);
  value_ = Value;
  bound_ = true;
}

// For a Null or Empty parameter, the typed getters return a neutral value instead of converting:
// an empty string, 0, 0.0, false or a default Currency.
String TParam::AsString() const { return IsNull() ? String() : value_.AsString(); }
void TParam::SetAsString(const String& Value) {
  dataType_ = TFieldType::ftString;
  value_ = Value;
  bound_ = true;
}
void TParam::SetAsWideString(const String& Value) {
  dataType_ = TFieldType::ftWideString;
  value_ = Value;
  bound_ = true;
}
Integer TParam::AsInteger() const { return IsNull() ? 0 : value_.AsInteger(); }
void TParam::SetAsInteger(Integer Value) {
  dataType_ = TFieldType::ftInteger;
  value_ = Value;
  bound_ = true;
}
Int64 TParam::AsLargeInt() const { return IsNull() ? 0 : value_.AsInt64(); }
void TParam::SetAsLargeInt(Int64 Value) {
  dataType_ = TFieldType::ftLargeint;
  // The explicit long long cast builds the Variant from a 64-bit integer rather than from Int64
  // directly.
  value_ = Variant(static_cast<long long>(Value));
  bound_ = true;
}
double TParam::AsFloat() const { return IsNull() ? 0.0 : value_.AsDouble(); }
void TParam::SetAsFloat(double Value) {
  dataType_ = TFieldType::ftFloat;
  value_ = Value;
  bound_ = true;
}
Currency TParam::AsCurrency() const { return IsNull() ? Currency() : value_.AsCurrency(); }
void TParam::SetAsCurrency(Currency Value) {
  dataType_ = TFieldType::ftCurrency;
  value_ = Value;
  bound_ = true;
}
TDateTime TParam::AsDateTime() const { return IsNull() ? 0.0 : value_.AsDateTime(); }
void TParam::SetAsDateTime(TDateTime Value) {
  dataType_ = TFieldType::ftDateTime;
  value_ = Variant::FromDateTime(Value);
  bound_ = true;
}
void TParam::SetAsDate(TDateTime Value) {
  dataType_ = TFieldType::ftDate;
  // DateOf drops the time of day here, and TimeOf in SetAsTime drops the date. The stored value
  // therefore keeps only the part its DataType names.
  value_ = Variant::FromDateTime(DateOf(Value));
  bound_ = true;
}
void TParam::SetAsTime(TDateTime Value) {
  dataType_ = TFieldType::ftTime;
  value_ = Variant::FromDateTime(TimeOf(Value));
  bound_ = true;
}
bool TParam::AsBoolean() const { return IsNull() ? false : value_.AsBoolean(); }
void TParam::SetAsBoolean(bool Value) {
  dataType_ = TFieldType::ftBoolean;
  value_ = Value;
  bound_ = true;
}
void TParam::SetAsMemo(const String& Value) {
  dataType_ = TFieldType::ftMemo;
  value_ = Value;
  bound_ = true;
}
TBytes TParam::AsBytes() const { return VariantToBytes(value_); }
void TParam::SetAsBlob(const TBytes& Value) {
  dataType_ = TFieldType::ftBlob;
  value_ = BytesToVariant(Value);
  bound_ = true;
}

void TParam::AssignField(TField* Field) {
  if (!Field) return;
  // A name already set is kept; only an unnamed parameter takes the field's name.
  if (name_.empty()) name_ = Field->FieldName();
  AssignFieldValue(Field, Field->AsVariant());
}

// DataType and Size come from the field but the value comes from the caller, so a value other than
// the field's current one can be bound. Precision and NumericScale are left as they were.
void TParam::AssignFieldValue(TField* Field, const Variant& Value) {
  if (!Field) return;
  dataType_ = Field->DataType();
  size_ = Field->Size();
  value_ = Value;
  bound_ = true;
}

void TParam::Assign(TPersistent* Source) {
  // Another TParam is copied member by member, Bound flag included. A TField source goes through
  // AssignField, which keeps an existing name.
  if (auto* p = DynCast<TParam>(Source)) {
    name_ = p->name_;
    dataType_ = p->dataType_;
    paramType_ = p->paramType_;
    size_ = p->size_;
    precision_ = p->precision_;
    scale_ = p->scale_;
    bound_ = p->bound_;
    value_ = p->value_;
    return;
  }
  if (auto* f = DynCast<TField>(Source)) {
    AssignField(f);
    return;
  }
  TCollectionItem::Assign(Source);
}

TParams::TParams(TPersistent* AOwner) : TOwnedCollection(AOwner, TParam::StaticClass()) {}

TParam* TParams::CreateParam(TFieldType FldType, const String& ParamName, TParamType ParamType) {
  TParam* p = AddParameter();
  p->SetName(ParamName);
  p->SetDataType(FldType);
  p->SetParamType(ParamType);
  return p;
}

TParam* TParams::FindParam(StringView Name) const {
  // The search is linear and ignores letter case; with duplicate names, the one with the lowest
  // index wins.
  const TAnsiTextMatch same(Name);
  for (Integer i = 0; i < Count(); ++i)
    if (same(Items(i)->Name())) return Items(i);
  return nullptr;
}

TParam* TParams::ParamByName(StringView Name) const {
  TParam* p = FindParam(Name);
  if (!p) DatabaseErrorFmt(DBConsts::SParameterNotFound, {Name});
  return p;
}

Variant TParams::ParamValues(const String& ParamNames) const {
  std::vector<Variant> vals;
  const std::vector<String> names = SplitNameList(ParamNames);
  // A single name gives the bare value, not a one-element array. With several names, any unknown
  // one raises before the array is built.
  if (names.size() == 1) return ParamByName(names[0])->Value();
  for (auto& n : names) vals.push_back(ParamByName(n)->Value());
  return VarArrayOf(vals);
}

void TParams::SetParamValues(const String& ParamNames, const Variant& Value) {
  const std::vector<String> names = SplitNameList(ParamNames);
  // A single name with a non-array value is set directly. Otherwise names and array elements pair
  // by position and any surplus on either side is ignored. So "A;B;C" with [1, 2] sets A and B and
  // leaves C alone, and one name with an array value takes its first element.
  if (names.size() == 1 && !Value.IsArray()) {
    ParamByName(names[0])->SetValue(Value);
    return;
  }
  auto vals = VarArrayToVector(Value);
  for (std::size_t i = 0; i < names.size() && i < vals.size(); ++i) ParamByName(names[i])->SetValue(vals[i]);
}

bool TParams::IsEqual(const TParams* Other) const {
  // Parameters are compared by position, so the same parameters in a different order are unequal.
  // Size, Precision, NumericScale and Bound are not compared.
  if (!Other || Other->Count() != Count()) return false;
  for (Integer i = 0; i < Count(); ++i) {
    TParam* a = Items(i);
    TParam* b = Other->Items(i);
    if (a->Name() != b->Name() || a->DataType() != b->DataType() || a->ParamType() != b->ParamType() ||
        !VarSameValue(a->Value(), b->Value()))
      return false;
  }
  return true;
}
