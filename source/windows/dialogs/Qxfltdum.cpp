#include "source/windows/dialogs/Qxfltdum.h"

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

// Equal alternative and value texts; a number, date or time also when both
// read as the same value (a text that does not read raises EConvertError).
bool SameValue(FT Type, const String& A, const String& V, const String& NullWord) {
  if (A == V) return true;
  if (Type == FT::ftString) return false;
  if (IsBlank(A) != IsBlank(V)) return false;
  if (!NullWord.empty() && qxStrSameText(A, NullWord)) return false;
  if (IsIntegerType(Type)) return StrToInt(A) == StrToInt(V);
  if (Type == FT::ftLargeint) return StrToInt64(A) == StrToInt64(V);
  if (IsFloatType(Type)) return StrToFloat(A) == StrToFloat(V);
  if (Type == FT::ftDate) return StrToDate(A) == StrToDate(V);
  if (Type == FT::ftTime) return StrToTime(A) == StrToTime(V);
  if (IsDateTimeType(Type)) return StrToDateTime(A) == StrToDateTime(V);
  return false;
}

// One alternative against a value text under a match kind.
bool Matches(MT Kind, FT Type, const String& A, const String& V, const String& NullWord) {
  switch (Kind) {
    case MT::fdMatchStart: return V.starts_with(A);
    case MT::fdMatchAny: return V.find(A) != String::npos;
    case MT::fdMatchExact: return SameValue(Type, A, V, NullWord);
    case MT::fdMatchEnd: return V.ends_with(A);
    default: return false;
  }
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

const TqxDummyForm::TParsedValue& TqxDummyForm::Parsed(Integer Index, const TqxFieldInfo* Info) {
  if (FParsed.size() <= static_cast<std::size_t>(Index)) FParsed.resize(static_cast<std::size_t>(Index) + 1);
  TParsedValue& p = FParsed[static_cast<std::size_t>(Index)];
  const TqxFieldOperators* ops = DlgComponent->FieldOperators();
  if (p.Read && p.Text == Info->FilterValue && p.CaseSensitive == Info->CaseSensitive && p.OrWord == ops->OrChar() &&
      p.AndWord == ops->AndChar())
    return p;
  p.Text = Info->FilterValue;
  p.CaseSensitive = Info->CaseSensitive;
  p.OrWord = ops->OrChar();
  p.AndWord = ops->AndChar();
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
  p.Read = true;
  return p;
}

// ---- Matching -------------------------------------------------------------------

void TqxDummyForm::OnFilterEvent(TDataSet* ADataSet, bool& Accept) {
  DataSet = ADataSet;
  Accept = true;
  bool defaultFiltering = true;
  DlgComponent->DoAcceptFilterRecord(ADataSet, Accept, defaultFiltering);
  if (!Accept || !defaultFiltering) return;
  TList* criteria = DlgComponent->FieldInfo();
  for (Integer i = 0; i < criteria->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(criteria->Items(i));
    TField* field = CriterionField(info);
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
TField* TqxDummyForm::CriterionField(TqxFieldInfo* Info) {
  if (!Info->FieldName.empty())
    if (TField* field = DataSet->FindField(Info->FieldName)) return field;
  String name = qxFieldNameByDisplayLabel(DataSet, Info->DisplayLabel);
  if (name.empty()) name = Info->DisplayLabel;
  TField* field = name.empty() ? nullptr : DataSet->FindField(name);
  if (field) Info->FieldName = field->FieldName();
  return field;
}

bool TqxDummyForm::CheckFilterField(Integer Index) {
  auto* info = static_cast<TqxFieldInfo*>(DlgComponent->FieldInfo()->Items(Index));
  TField* field = CriterionField(info);
  return !field || !TestsRecords(info->MatchType) || Check(Index, info, field);
}

bool TqxDummyForm::Check(Integer Index, const TqxFieldInfo* Info, TField* Field) {
  const bool memo = DynCast<TBlobField>(Field) != nullptr;
  if (Info->MatchType == MT::fdMatchRange) return memo || InRange(Field, Info);
  const TParsedValue& value = Parsed(Index, Info);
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

bool TqxDummyForm::MatchValue(TField* Field, const TqxFieldInfo* Info, const TParsedValue& Value) {
  const FT type = Field->DataType();
  String v = ValueText(Field);
  // An integer's text has no letters to upper-case.
  if (!Info->CaseSensitive && !IsIntegerType(type) && type != FT::ftLargeint) v = AnsiUpperCase(v);
  const String& nullWord = DlgComponent->FieldOperators()->NullChar();
  for (const String& a : Value.Alternatives) {
    const bool found = IsNullValue(a, v, nullWord) || Matches(Info->MatchType, type, a, v, nullWord);
    if (Value.IsOr && found) return true;
    if (!Value.IsOr && !found) return false;
  }
  return !Value.IsOr;
}

bool TqxDummyForm::InRange(TField* Field, const TqxFieldInfo* Info) {
  const String& lo = Info->MinValue;
  const String& hi = Info->MaxValue;
  const FT type = Field->DataType();
  if (type == FT::ftString || type == FT::ftWideString) {
    const bool upper = !Info->CaseSensitive;
    String v = ValueText(Field);
    if (upper) v = AnsiUpperCase(v);
    if (!lo.empty() && v < (upper ? AnsiUpperCase(lo) : lo)) return false;
    if (!hi.empty()) {
      String bound = hi;
      const Integer chars = Field->CharLength() > 0 ? Field->CharLength() : Field->Size();
      const Char pad = static_cast<Char>(DlgComponent->UpperRangePadChar);
      if (pad != 0 && static_cast<Integer>(bound.size()) < chars)
        bound.append(static_cast<std::size_t>(chars) - bound.size(), pad);
      if (v > (upper ? AnsiUpperCase(bound) : bound)) return false;
    }
    return true;
  }
  const bool noRestriction = !(IsIntegerType(type) || type == FT::ftLargeint || IsFloatType(type) ||
                               type == FT::ftDate || type == FT::ftTime || IsDateTimeType(type));
  if (noRestriction || (lo.empty() && hi.empty())) return true;
  TParam* p = ValueOf(Field);
  // A number, date or time without a value lies in no range (read as 0 it
  // would fall in any range around zero or 30 December 1899).
  if (p->IsNull()) return false;
  if (IsIntegerType(type) || type == FT::ftLargeint) {
    const Int64 v = type == FT::ftLargeint ? p->AsLargeInt() : p->AsInteger();
    auto read = [&](const String& s) { return type == FT::ftLargeint ? StrToInt64(s) : Int64(StrToInt(s)); };
    return (lo.empty() || read(lo) <= v) && (hi.empty() || v <= read(hi));
  }
  if (IsFloatType(type)) {
    const double v = p->AsFloat();
    const double eps = DlgComponent->Rounding()->Epsilon;
    return (lo.empty() || !(StrToFloat(lo) > v + eps)) && (hi.empty() || !(StrToFloat(hi) < v - eps));
  }
  const TDateTime v = ParamDateTime(p);
  if (type == FT::ftDate) return (lo.empty() || StrToDate(lo) <= v) && (hi.empty() || v <= StrToDate(hi));
  if (type == FT::ftTime) return (lo.empty() || StrToTime(lo) <= v) && (hi.empty() || v <= StrToTime(hi));
  if (!lo.empty() && StrToDateTime(lo) > v) return false;
  if (hi.empty()) return true;
  // A bound without a time of day takes in its whole day.
  const TDateTime m = StrToDateTime(hi);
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
