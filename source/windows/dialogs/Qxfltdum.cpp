#include "source/windows/dialogs/Qxfltdum.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Params.h"
#include "platform/ui/ComCtrls.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxLookupLinks.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

IMPLEMENT_CLASS(TqxDummyForm, TForm)

namespace {

using FT = TFieldType;
using MT = TqxFilterMatchType;

constexpr double kMsPerDay = 86400000.0;

bool IsIntegerType(FT T) { return T == FT::ftSmallint || T == FT::ftInteger || T == FT::ftWord || T == FT::ftAutoInc; }
bool IsFloatType(FT T) { return T == FT::ftFloat || T == FT::ftCurrency || T == FT::ftBCD || T == FT::ftFMTBcd; }
bool IsDateTimeType(FT T) { return T == FT::ftDateTime || T == FT::ftTimeStamp; }

bool IsBlank(StringView S) {
  for (Char c : S)
    if (c != u' ') return false;
  return true;
}

// A parameter's value as a date-time; a time parameter filled from a field
// carries the milliseconds since midnight.
TDateTime ParamDateTime(const TParam* P) {
  if (P->IsNull()) return 0.0;
  const Variant& v = P->Value();
  if (P->DataType() == FT::ftTime && v.VType() == varInteger) return v.AsInteger() / kMsPerDay;
  return P->AsDateTime();
}

// Memo texts compare as texts only.
bool MatchesText(MT Kind, const String& A, const String& V) {
  switch (Kind) {
    case MT::fdMatchStart: return V.starts_with(A);
    case MT::fdMatchAny: return V.find(A) != String::npos;
    case MT::fdMatchExact: return V == A;
    case MT::fdMatchEnd: return V.ends_with(A);
    default: return false;
  }
}

// The kinds that test a record; the others restrict nothing.
bool TestsRecords(MT Kind) { return Kind <= MT::fdMatchRange; }

}  // namespace

TqxDummyForm::TqxDummyForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {
  FParams = Create<TParams>(this);
  FFilterParam = FParams->AddParameter();
  FFilterParam->SetParamType(TParamType::ptUnknown);
}

TqxDummyForm::~TqxDummyForm() {
  if (FInstalledOn) {
    TDataSet* dataSet = FInstalledOn;
    SetInstalledOn(nullptr);
    const TFilterRecordEvent mine = MakeEvent<&TqxDummyForm::OnFilterEvent>(this);
    const bool byName = HasOnFilterEvent(dataSet);
    const bool stillMine =
        byName ? GetMethodProp(dataSet, u"OnFilter") == mine.ToMethod() : dataSet->OnFilterRecord() == mine;
    if (stillMine) {
      try {
        ClearFilterHandler(dataSet);
        // An event set by name does not make the data set filter anew.
        if (byName && dataSet->Filtered()) {
          dataSet->SetFiltered(false);
          dataSet->SetFiltered(true);
        }
      } catch (...) {
        // The handler is off; the data set's own filter raised.
      }
    }
  }
  if (MemoryStream) MemoryStream->Free();
  FParams->Free();
}

void TqxDummyForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FInstalledOn) FInstalledOn = nullptr;
  if (AComponent == TempRichEdit) TempRichEdit = nullptr;
  if (AComponent == DataSet) DataSet = nullptr;
  for (TFoundField& f : FFields)
    if (f.Field == AComponent || f.DataSet == AComponent) f = TFoundField{};
}

void TqxDummyForm::SetInstalledOn(TDataSet* ADataSet) {
  if (FInstalledOn == ADataSet) return;
  if (FInstalledOn) FInstalledOn->RemoveFreeNotification(this);
  FInstalledOn = ADataSet;
  if (ADataSet) ADataSet->FreeNotification(this);
}

bool TqxDummyForm::HasOnFilterEvent(TDataSet* ADataSet) {
  PPropInfo p = GetPropInfo(ADataSet, u"OnFilter");
  return p && p->PropType && p->PropType->Kind == TTypeKind::tkMethod;
}

void TqxDummyForm::ClearFilterHandler(TDataSet* ADataSet) {
  if (HasOnFilterEvent(ADataSet)) SetMethodProp(ADataSet, u"OnFilter", TMethod());
  else ADataSet->SetOnFilterRecord(nullptr);
}

void TqxDummyForm::InstallFilterHandler(TDataSet* ADataSet) {
  const TFilterRecordEvent mine = MakeEvent<&TqxDummyForm::OnFilterEvent>(this);
  SetInstalledOn(ADataSet);
  if (HasOnFilterEvent(ADataSet)) SetMethodProp(ADataSet, u"OnFilter", mine.ToMethod());
  else ADataSet->SetOnFilterRecord(mine);
}

bool TqxDummyForm::IsNullValue(const String& Token, const String& Value, const String& NullStr) {
  return Value.empty() && !NullStr.empty() && qxStrSameText(Token, NullStr);
}

const TqxDummyForm::TClassTraits& TqxDummyForm::Traits() {
  const void* cls = DataSet ? static_cast<const void*>(DataSet->ClassType()) : nullptr;
  if (FTraits.Class == cls) return FTraits;
  FTraits = TClassTraits{};
  FTraits.Class = cls;
  if (!DataSet) return FTraits;
  FTraits.HasFilterFieldMethod = GetMethodInfo(DataSet, u"qxFilterField") != nullptr;
  FTraits.OlderEngine = qxIsKindOfNamed(DataSet, u"TBDEDataSet");
  FTraits.TypedParams = qxIsKindOfNamed(DataSet, u"TCustomADODataSet") || qxIsKindOfNamed(DataSet, u"TIBCustomDataSet");
  return FTraits;
}

// ---- Reading a criterion's value text -------------------------------------------

TqxDummyForm::TParsedValue& TqxDummyForm::Parsed(Integer Index, const TqxFieldInfo* Info) {
  if (FParsed.size() <= static_cast<std::size_t>(Index)) FParsed.resize(static_cast<std::size_t>(Index) + 1);
  TParsedValue& p = FParsed[static_cast<std::size_t>(Index)];
  const TqxFieldOperators* ops = DlgComponent->FieldOperators();
  if (p.Read && p.Text == Info->FilterValue && p.CaseSensitive == Info->CaseSensitive && p.OrWord == ops->OrChar() &&
      p.AndWord == ops->AndChar() && p.NullWord == ops->NullChar())
    return p;
  p.Text = Info->FilterValue;
  p.CaseSensitive = Info->CaseSensitive;
  p.OrWord = ops->OrChar();
  p.AndWord = ops->AndChar();
  p.NullWord = ops->NullChar();
  bool isAnd = false;
  qxGetFilterOperator(p.Text, ops, p.IsOr, isAnd, p.OperatorWord);
  // The alternatives come from the text as it is compared.
  const String text = p.CaseSensitive ? p.Text : AnsiUpperCase(p.Text);
  p.Alternatives.clear();
  Integer position = 1;
  do {
    String alternative;
    qxNextFilterAlternative(text, p.OperatorWord, position, alternative);
    p.Alternatives.push_back(std::move(alternative));
  } while (position != -1);
  p.IsNullWord.clear();
  for (const String& a : p.Alternatives) p.IsNullWord.push_back(!p.NullWord.empty() && qxStrSameText(a, p.NullWord));
  p.Values.assign(p.Alternatives.size(), TRead{});
  p.Read = true;
  return p;
}

TqxDummyForm::TParsedRange& TqxDummyForm::ParsedRange(Integer Index, const TqxFieldInfo* Info, TField* Field) {
  if (FRanges.size() <= static_cast<std::size_t>(Index)) FRanges.resize(static_cast<std::size_t>(Index) + 1);
  TParsedRange& r = FRanges[static_cast<std::size_t>(Index)];
  const Integer chars = Field->CharLength() > 0 ? Field->CharLength() : Field->Size();
  const Char pad = static_cast<Char>(DlgComponent->UpperRangePadChar);
  if (r.Read && r.Min == Info->MinValue && r.Max == Info->MaxValue && r.CaseSensitive == Info->CaseSensitive &&
      r.Pad == pad && r.Chars == chars)
    return r;
  r.Min = Info->MinValue;
  r.Max = Info->MaxValue;
  r.CaseSensitive = Info->CaseSensitive;
  r.Pad = pad;
  r.Chars = chars;
  // A text's upper bound is padded to the field's width, then compared as
  // the value is.
  String max = r.Max;
  if (pad != 0 && static_cast<Integer>(max.size()) < chars)
    max.append(static_cast<std::size_t>(chars) - max.size(), pad);
  r.TextMin = r.CaseSensitive ? r.Min : AnsiUpperCase(r.Min);
  r.TextMax = r.CaseSensitive ? max : AnsiUpperCase(max);
  r.Lo = TRead{};
  r.Hi = TRead{};
  r.Read = true;
  return r;
}

// Readings of numbers, dates and times hold while these settings do.
void TqxDummyForm::CheckLocale() {
  const TFormatSettings& fs = FormatSettings();
  if (fs.DecimalSeparator == FLocale.DecimalSeparator && fs.ThousandSeparator == FLocale.ThousandSeparator &&
      fs.DateSeparator == FLocale.DateSeparator && fs.TimeSeparator == FLocale.TimeSeparator &&
      fs.ShortDateFormat == FLocale.ShortDateFormat && fs.LongTimeFormat == FLocale.LongTimeFormat &&
      fs.ShortTimeFormat == FLocale.ShortTimeFormat && fs.TimeAMString == FLocale.TimeAMString &&
      fs.TimePMString == FLocale.TimePMString && fs.TwoDigitYearCenturyWindow == FLocale.TwoDigitYearCenturyWindow)
    return;
  FLocale = fs;
  ++FGeneration;
}

long double TqxDummyForm::ReadAs(TRead& Read, TFieldType Type, const String& Text) {
  if (Read.Done && Read.Type == Type && Read.Generation == FGeneration) return Read.Value;
  Read.Done = false;
  long double value;
  if (IsIntegerType(Type)) value = StrToInt(Text);
  else if (Type == FT::ftLargeint) value = StrToInt64(Text);
  else if (IsFloatType(Type)) value = StrToFloat(Text);
  else if (Type == FT::ftDate) value = StrToDate(Text);
  else if (Type == FT::ftTime) value = StrToTime(Text);
  else value = StrToDateTime(Text);
  Read = TRead{true, Type, FGeneration, value};
  return value;
}

// ---- Matching -------------------------------------------------------------------

void TqxDummyForm::OnFilterEvent(TDataSet* ADataSet, bool& Accept) {
  DataSet = ADataSet;
  Accept = true;
  CheckLocale();
  bool defaultFiltering = true;
  DlgComponent->DoAcceptFilterRecord(ADataSet, Accept, defaultFiltering);
  if (!Accept || !defaultFiltering) return;
  TList* criteria = DlgComponent->FieldInfo();
  for (Integer i = 0; i < criteria->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(criteria->Items(i));
    TField* field = CriterionField(i, info);
    // A criterion without a field, or of a kind that tests nothing,
    // restricts nothing, also when it asks for the non-matching records.
    if (!field || !TestsRecords(info->MatchType)) continue;
    Accept = Check(i, info, field);
    if (info->NonMatching && info->MatchType != MT::fdMatchRange) Accept = !Accept;
    if (!Accept) return;
  }
}

// The field by the criterion's name, else by its display label, else by
// the label taken as a name (a criterion a program made with a name only
// comes back from the form with the name as its label); the name found is
// kept. Nil when none finds one.
TField* TqxDummyForm::CriterionField(Integer Index, TqxFieldInfo* Info) {
  if (FFields.size() <= static_cast<std::size_t>(Index)) FFields.resize(static_cast<std::size_t>(Index) + 1);
  TFoundField& found = FFields[static_cast<std::size_t>(Index)];
  if (found.Field && found.DataSet == DataSet && found.Name == Info->FieldName) return found.Field;
  if (!Info->FieldName.empty())
    if (TField* field = DataSet->FindField(Info->FieldName)) return Remember(found, field);
  String name = qxFieldNameByDisplayLabel(DataSet, Info->DisplayLabel);
  if (name.empty()) name = Info->DisplayLabel;
  TField* field = name.empty() ? nullptr : DataSet->FindField(name);
  if (!field) return nullptr;
  Info->FieldName = field->FieldName();
  return Remember(found, field);
}

// Keeps the field found for a criterion's name; a freed field is forgotten
// (Notification). The notice stays asked for while the form lives: another
// criterion may keep the same field.
TField* TqxDummyForm::Remember(TFoundField& Found, TField* Field) {
  Found = TFoundField{DataSet, Field->FieldName(), Field};
  Field->FreeNotification(this);
  return Field;
}

bool TqxDummyForm::CheckFilterField(Integer Index) {
  auto* info = static_cast<TqxFieldInfo*>(DlgComponent->FieldInfo()->Items(Index));
  TField* field = CriterionField(Index, info);
  return !field || !TestsRecords(info->MatchType) || Check(Index, info, field);
}

bool TqxDummyForm::Check(Integer Index, const TqxFieldInfo* Info, TField* Field) {
  const bool memo = DynCast<TBlobField>(Field) != nullptr;
  if (Info->MatchType == MT::fdMatchRange) return memo || InRange(Index, Field, Info);
  TParsedValue& value = Parsed(Index, Info);
  return memo ? MatchMemo(Field, Info, value) : MatchValue(Field, Info, value);
}

bool TqxDummyForm::MatchMemo(TField* Field, const TqxFieldInfo* Info, const TParsedValue& Value) {
  if (FMemoBuffer.capacity() == 0)
    FMemoBuffer.reserve(static_cast<std::size_t>(std::max(qxGetFilterMemoSize() / 2, 1)));
  if (Traits().OlderEngine) FMemoBuffer.assign(ValueOf(Field)->AsString());
  else FMemoBuffer.assign(Field->AsString());
  if (qxIsRichTextField(Field, true)) qxRtfToPlainText(this, FMemoBuffer, TempRichEdit, MemoryStream);
  if (!Info->CaseSensitive) FMemoBuffer = AnsiUpperCase(FMemoBuffer);
  const String& nullWord = DlgComponent->FieldOperators()->NullChar();
  bool result = !Value.IsOr;
  for (const String& a : Value.Alternatives) {
    const bool found = IsNullValue(a, FMemoBuffer, nullWord) || MatchesText(Info->MatchType, a, FMemoBuffer);
    if (Value.IsOr && found) return true;
    if (!Value.IsOr && !found) return false;
  }
  return result;
}

String TqxDummyForm::ValueText(TField* Field) {
  const FT type = Field->DataType();
  // A text field's own value is its parameter's text.
  if (type == FT::ftWideString ||
      (type == FT::ftString && Field->FieldKind() == TFieldKind::fkData && !Traits().HasFilterFieldMethod))
    return Field->AsString();
  TParam* p = ValueOf(Field);
  if (type == FT::ftDate || type == FT::ftTime || IsDateTimeType(type)) {
    if (p->IsNull()) return String();
    const TDateTime value = ParamDateTime(p);
    if (type == FT::ftDate) return FormatDateTime(FormatSettings().ShortDateFormat, value);
    if (type == FT::ftTime) return FormatDateTime(FormatSettings().LongTimeFormat, value);
    return DateTimeToStr(value);
  }
  return p->AsString();
}

// Equal alternative and value texts; a number, date or time also when both
// read as the same value (a text that does not read raises EConvertError).
bool TqxDummyForm::SameValue(FT Type, TParsedValue& Value, std::size_t Index, const String& V) {
  const String& a = Value.Alternatives[Index];
  if (a == V) return true;
  if (Type == FT::ftString) return false;
  if (IsBlank(a) != IsBlank(V)) return false;
  if (Value.IsNullWord[Index]) return false;
  if (!(IsIntegerType(Type) || Type == FT::ftLargeint || IsFloatType(Type) || Type == FT::ftDate ||
        Type == FT::ftTime || IsDateTimeType(Type)))
    return false;
  const long double wanted = ReadAs(Value.Values[Index], Type, a);
  TRead once;
  return wanted == ReadAs(once, Type, V);
}

bool TqxDummyForm::MatchValue(TField* Field, const TqxFieldInfo* Info, TParsedValue& Value) {
  const FT type = Field->DataType();
  if (Info->MatchType == MT::fdMatchExact && (IsIntegerType(type) || type == FT::ftLargeint)) {
    // An integer with a value equals an alternative that reads as it: the
    // same answer as comparing its text first, without writing it.
    // A plain data field is its own parameter's value.
    const bool own = !Traits().HasFilterFieldMethod && Field->FieldKind() == TFieldKind::fkData;
    TParam* p = own ? nullptr : ValueOf(Field);
    const bool null = own ? Field->IsNull() : p->IsNull();
    if (!null && std::find(Value.IsNullWord.begin(), Value.IsNullWord.end(), 1) == Value.IsNullWord.end()) {
      const long double v = own ? Field->AsLargeInt() : type == FT::ftLargeint ? p->AsLargeInt() : p->AsInteger();
      for (std::size_t i = 0; i < Value.Alternatives.size(); ++i) {
        const String& a = Value.Alternatives[i];
        const bool found = !IsBlank(a) && ReadAs(Value.Values[i], type, a) == v;
        if (Value.IsOr && found) return true;
        if (!Value.IsOr && !found) return false;
      }
      return !Value.IsOr;
    }
  }
  String v = ValueText(Field);
  // An integer's text has no letters to upper-case.
  if (!Info->CaseSensitive && !IsIntegerType(type) && type != FT::ftLargeint) v = AnsiUpperCase(v);
  for (std::size_t i = 0; i < Value.Alternatives.size(); ++i) {
    const String& a = Value.Alternatives[i];
    bool found = v.empty() && Value.IsNullWord[i];
    if (!found) {
      switch (Info->MatchType) {
        case MT::fdMatchStart: found = v.starts_with(a); break;
        case MT::fdMatchAny: found = v.find(a) != String::npos; break;
        case MT::fdMatchExact: found = SameValue(type, Value, i, v); break;
        case MT::fdMatchEnd: found = v.ends_with(a); break;
        default: break;
      }
    }
    if (Value.IsOr && found) return true;
    if (!Value.IsOr && !found) return false;
  }
  return !Value.IsOr;
}

bool TqxDummyForm::InRange(Integer Index, TField* Field, const TqxFieldInfo* Info) {
  const String& lo = Info->MinValue;
  const String& hi = Info->MaxValue;
  const FT type = Field->DataType();
  if (type == FT::ftString || type == FT::ftWideString) {
    const TParsedRange& r = ParsedRange(Index, Info, Field);
    String v = ValueText(Field);
    if (!Info->CaseSensitive) v = AnsiUpperCase(v);
    return (lo.empty() || !(v < r.TextMin)) && (hi.empty() || !(v > r.TextMax));
  }
  const bool noRestriction = !(IsIntegerType(type) || type == FT::ftLargeint || IsFloatType(type) ||
                               type == FT::ftDate || type == FT::ftTime || IsDateTimeType(type));
  if (noRestriction || (lo.empty() && hi.empty())) return true;
  TParam* p = ValueOf(Field);
  // A number, date or time without a value lies in no range (read as 0 it
  // would fall in any range around zero or 30 December 1899).
  if (p->IsNull()) return false;
  TParsedRange& r = ParsedRange(Index, Info, Field);
  // Each bound is read only when the record gets that far, as it was typed.
  auto low = [&] { return ReadAs(r.Lo, type, lo); };
  auto high = [&] { return ReadAs(r.Hi, type, hi); };
  if (IsIntegerType(type) || type == FT::ftLargeint) {
    const long double v = type == FT::ftLargeint ? p->AsLargeInt() : p->AsInteger();
    return (lo.empty() || low() <= v) && (hi.empty() || v <= high());
  }
  if (IsFloatType(type)) {
    const double v = p->AsFloat();
    const double eps = DlgComponent->Rounding()->Epsilon;
    return (lo.empty() || !(static_cast<double>(low()) > v + eps)) &&
           (hi.empty() || !(static_cast<double>(high()) < v - eps));
  }
  const TDateTime v = ParamDateTime(p);
  if (type == FT::ftDate || type == FT::ftTime) return (lo.empty() || low() <= v) && (hi.empty() || v <= high());
  if (!lo.empty() && low() > v) return false;
  if (hi.empty()) return true;
  // A bound without a time of day takes in its whole day.
  const TDateTime m = static_cast<TDateTime>(high());
  const TFormatSettings& fs = FormatSettings();
  bool withTime;
  if (fs.DateSeparator != fs.TimeSeparator) withTime = hi.find(fs.TimeSeparator) != String::npos;
  else withTime = m != std::floor(m);
  return withTime ? !(v > m) : !(v >= m + 1);
}

// ---- A field's value ----------------------------------------------------------------

TParam* TqxDummyForm::GetFilterField(const String& AFieldName) {
  if (Traits().HasFilterFieldMethod) {
    Variant args[] = {Variant(AFieldName)};
    Variant result;
    TryInvokeMethod(DataSet, u"qxFilterField", args, &result);
    if (auto* p = DynCast<TParam>(result.AsObject())) return p;
  }
  TField* field = DataSet ? DataSet->FindField(AFieldName) : nullptr;
  if (!field) DatabaseErrorFmt(DBConsts::SFieldNotFound, {AFieldName});
  return FieldParam(field);
}

// The field at hand, without looking it up again by name.
TParam* TqxDummyForm::ValueOf(TField* Field) {
  return Traits().HasFilterFieldMethod ? GetFilterField(Field->FieldName()) : FieldParam(Field);
}

TParam* TqxDummyForm::FieldParam(TField* Field) {
  TField* source = Field;
  FT type = Field->DataType();
  if (!Traits().TypedParams) {
    if (Field->FieldKind() == TFieldKind::fkLookup) {
      if (TField* looked = qxResolveLookupField(DataSet, Field)) source = looked;
    } else if (type == FT::ftTimeStamp) {
      type = FT::ftDateTime;
    }
  }
  FFilterParam->Clear();
  FFilterParam->SetDataType(type);
  if (source->IsNull()) return FFilterParam;
  qxFieldValueToParam(source, FFilterParam, nullptr);
  // The kinds the copy leaves alone (large integers, wide and fixed texts)
  // carry the field's own value.
  if (FFilterParam->IsNull()) {
    FFilterParam->SetValue(source->AsVariant());
    FFilterParam->SetDataType(type);
  }
  return FFilterParam;
}
