// The local method's other two mechanisms: the data set's Filter expression
// built from the criteria, and an index range on the library's indexed
// tables (reached by name only). Operator text reaches the expression only
// inside a '...' literal with its apostrophes doubled, or as a checked
// number; a value that does not convert raises before the data set closes.
#include "platform/core/FlagScope.h"
#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/Qxfltdum.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"

namespace {

using qxdialogs::LiteralText;
using M = TqxFilterMatchType;

// These three kinds each compare against FilterValue. fdMatchEnd is handled separately in Lines
// and counts only when the Like operator is on.
bool IsValueKind(M Type) { return Type == M::fdMatchStart || Type == M::fdMatchAny || Type == M::fdMatchExact; }

// Types compared as they are, never through the upper function.
bool IsCaseFreeType(TFieldType Type) {
  // The range test depends on the declaration order of TFieldType. Types listed here are never
  // wrapped in the upper function.
  return (Type >= TFieldType::ftSmallint && Type <= TFieldType::ftCurrency) || Type == TFieldType::ftDate ||
         Type == TFieldType::ftTime || Type == TFieldType::ftDateTime || Type == TFieldType::ftAutoInc ||
         Type == TFieldType::ftLargeint || Type == TFieldType::ftTimeStamp || Type == TFieldType::ftFMTBcd;
}

// These types take a bare number, checked by CheckedNumber and never quoted.
bool IsPlainNumberType(TFieldType Type) {
  switch (Type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftLargeint:
    case TFieldType::ftBoolean:
    case TFieldType::ftAutoInc: return true;
    default: return false;
  }
}

// The criterion's field, its empty name filled from its label first.
TField* CriterionField(TDataSet* DataSet, TqxFieldInfo* C) {
  // A missing or unknown name is replaced by the field found for the label, and the criterion
  // keeps that name for later runs. The result is null when neither gives a field.
  if (C->FieldName.empty() || !DataSet->FindField(C->FieldName))
    if (String byLabel = qxFieldNameByDisplayLabel(DataSet, C->DisplayLabel); !byLabel.empty()) C->FieldName = byLabel;
  return C->FieldName.empty() ? nullptr : DataSet->FindField(C->FieldName);
}

// Turns one criterion into expression lines. It uses the dialog for the operator words, the upper
// function, date conversion and OnEncodeValue, and the options for brackets, Like and wildcards.
class TExpressionBuilder {
 public:
  TExpressionBuilder(TqxFilterDialog* Dialog, TqxFilterPropertyOptions* Options) : d_(Dialog), o_(Options) {}

  // One criterion's lines (none when it adds no condition).
  std::vector<String> Lines(TqxFieldInfo* C, TField* Field) {
    // Blob, calculated and lookup fields add no condition to the expression.
    if (DynCast<TBlobField>(Field) || qxIsCalcOrLookupField(Field)) return {};
    String ref = o_->UseBracketsAroundFields ? u"[" + Field->FieldName() + u"]" : Field->FieldName();
    // A range goes through RangeLines with the same reference on both sides, wrapped in
    // parentheses.
    if (C->MatchType == M::fdMatchRange) return Range(C, Field, ref);
    const bool byLike = o_->UseLikeOperator;
    // Without Like, fdMatchEnd yields nothing, and so does any other kind that is not a value
    // kind.
    if (!IsValueKind(C->MatchType) && !(C->MatchType == M::fdMatchEnd && byLike)) return {};
    bool upper = false;
    if (byLike && o_->LikeSupportsUpperKeyword && !C->CaseSensitive && !IsCaseFreeType(Field->DataType())) {
      ref = d_->GetSQLUpperFunction() + u"(" + ref + u")";
      upper = true;
    }
    bool isOr = false;
    // Alternatives splits FilterValue at the operator words; isOr tells whether the pieces join
    // with or or with and.
    const std::vector<String> alternatives = qxdialogs::Alternatives(d_, C->FilterValue, isOr);
    const String nullWord = AnsiUpperCase(d_->FieldOperators()->NullChar());
    const String& w = o_->LikeWildcardChar;
    String line = u"(";
    bool any = false;
    for (String alternative : alternatives) {
      alternative = LiteralText(alternative);
      qxStrTrimWhitespace(alternative);
      String condition;
      // The null word is matched case-insensitively, because both sides are uppercased; it gives
      // an is NULL test with no literal.
      if (AnsiUpperCase(alternative) == nullWord) {
        condition = ref + u" is NULL";
      } else {
        if (upper) alternative = AnsiUpperCase(alternative);
        switch (C->MatchType) {
          // With Like and a wildcard of %, "Sm" becomes "Sm%"; without Like it becomes "Sm*".
          case M::fdMatchStart: alternative += byLike ? w : String(u"*"); break;
          case M::fdMatchAny: alternative = byLike ? w + alternative + w : u"*" + alternative + u"*"; break;
          case M::fdMatchEnd: alternative = w + alternative; break;
          default: break;
        }
        // OnEncodeValue sees the value after wildcards and uppercasing, and before any cut.
        if (d_->OnEncodeValue) d_->OnEncodeValue(Field->DataType(), ref, alternative);
        // A sized string value is cut to the field's character size by CutLiteral.
        if (Field->DataType() == TFieldType::ftString && Field->Size() > 0)
          alternative = qxdialogs::CutLiteral(alternative, qxdialogs::CharSize(Field));
        condition = Condition(C, Field, ref, alternative);
      }
      // An empty condition adds no connector, so the and/or words only ever separate written
      // conditions.
      if (condition.empty()) continue;
      if (any) line += isOr ? u" or " : u" and ";
      line += condition;
      any = true;
    }
    // Example: alternatives A and B joined by or, exact match on a string field Name, no brackets:
    // the result is "(Name='A' or Name='B')".
    if (!any) return {};
    return {line + u")"};
  }

 private:
  String Condition(const TqxFieldInfo* C, TField* Field, const String& Ref, const String& Text) {
    const TFieldType type = Field->DataType();
    // Numeric and boolean fields compare by equality with a checked, unquoted number, whatever the
    // match type.
    if (IsPlainNumberType(type)) return Ref + u"=" + qxdialogs::CheckedNumber(type, Text);
    if (qxdialogs::IsDateType(type)) {
      const String literal = LiteralText(qxdialogs::DateLiteral(d_, Text, type, Field->FieldName()));
      return (type == TFieldType::ftDate ? String() : String(u"   ")) + Ref + u"='" + literal + u"'";
    }
    // Order of choice: exact compares by equality; under Like the rest use like; fdMatchAny
    // without Like gives nothing; fdMatchStart falls to equality with the '*' that Lines appended.
    if (C->MatchType == M::fdMatchExact) return Ref + u"='" + Text + u"'";
    if (o_->UseLikeOperator) return Ref + u" like '" + Text + u"'";
    if (C->MatchType == M::fdMatchAny) return String();  // left to the record filter
    return Ref + u"='" + Text + u"'";
  }

  std::vector<String> Range(const TqxFieldInfo* C, TField* Field, const String& Ref) {
    return qxdialogs::RangeLines(d_, C, Field->DataType(), qxdialogs::CharSize(Field), Field->FieldName(), Ref, Ref,
                                 u"(", u")");
  }

  TqxFilterDialog* d_;
  TqxFilterPropertyOptions* o_;
};

}  // namespace

// Returns true when there is no data set, and also after the unknown-field warning, which leaves
// the filter untouched. It returns false only when applying the expression fails.
bool TqxFilterDialog::BuildFilterText() {
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return true;
  TExpressionBuilder builder(this, FFilterPropertyOptions);
  std::vector<String> lines;
  bool written = false;
  for (Integer i = 0; i < FFieldInfo->Count(); ++i) {
    auto* c = static_cast<TqxFieldInfo*>(FFieldInfo->Items(i));
    TField* field = CriterionField(dataSet, c);
    if (!field) {
      qxdialogs::Warn(u"Field Name not found in referenced tables. \r" +
                      (c->FieldName.empty() ? c->DisplayLabel : c->FieldName));
      return true;
    }
    // All lines are built before the data set is touched, so a value that raises during building
    // leaves the data set as it was.
    const std::vector<String> condition = builder.Lines(c, field);
    if (condition.empty()) continue;
    // A connector only between two written conditions, "not" right before
    // its own; ranges ignore NonMatching.
    if (c->NonMatching && c->MatchType != M::fdMatchRange) lines.push_back(written ? u"  and not" : u"  not");
    else if (written) lines.push_back(u" and");
    lines.insert(lines.end(), condition.begin(), condition.end());
    written = true;
  }

  String expression;
  // Each line is prefixed by one space and joined into one expression.
  for (const String& line : lines) expression += u" " + line;
  // The close and the reopen below must not let DataSetActiveChanged clear the criteria.
  TFlagScope skip(SkipClearFieldInfo);
  dataSet->Close();
  TBusyCursor busy;
  try {
    dataSet->SetFiltered(false);
    dataSet->SetFilter(expression);
    dataSet->SetFiltered(true);
    const TqxDatasetFilterType kind = FFilterPropertyOptions->DatasetFilterType;
    // When the record filter is also used, its handler is cleared before the reopen;
    // ApplyLocalFilter installs it again afterwards.
    if (kind == TqxDatasetFilterType::fdUseOnFilter || kind == TqxDatasetFilterType::fdUseBothFilterTypes)
      TqxDummyForm::ClearFilterHandler(dataSet);
    dataSet->Open();
  } catch (const Exception&) {
    // The cursor is restored before the warning shows. The data set reopens unfiltered with an
    // empty expression, and the lines are listed for the user.
    busy.Restore();
    dataSet->SetFiltered(false);
    dataSet->SetFilter(String());
    dataSet->SetActive(true);
    String text = u"Unable to Execute Filter:\r";
    for (const String& line : lines) text += line + u"\r";
    qxdialogs::Warn(text);
    return false;
  }
  return true;
}

namespace {

// The range requests of an indexed table, by name.
class TIndexRange {
 public:
  // Pad is the dialog's UpperRangePadChar, used for upper bounds on text index fields.
  TIndexRange(TDataSet* DataSet, Word Pad) : ds_(DataSet), pad_(Pad) {}

  // Sets the criterion's range on the current index; false when it does
  // not make one.
  bool Set(const TqxFieldInfo* C) {
    // The first field of the current index, read by name, decides whether bounds are padded.
    auto* first = DynCast<TField>(qxGetVariableObject(ds_, u"IndexFields", Variant(0)));
    const bool text = first && qxdialogs::IsPaddedRangeType(first->DataType());
    // Only a text bound is padded: a pad would make any other unreadable.
    auto padded = [&](const String& S) {
      return text ? qxdialogs::PadUpperBound(S, qxdialogs::CharSize(first), pad_) : S;
    };
    // An exact value is both bounds.
    if (C->MatchType == M::fdMatchExact && !C->FilterValue.empty()) return SetRange(C->FilterValue, C->FilterValue);
    // A start match makes a range only on a text index field: the value is the lower bound and its
    // padded copy the upper bound.
    if (C->MatchType == M::fdMatchStart && !C->FilterValue.empty() && text)
      return SetRange(C->FilterValue, padded(C->FilterValue));
    if (C->MatchType != M::fdMatchRange) return false;
    // With both bounds present, only the maximum is padded.
    if (!C->MinValue.empty() && !C->MaxValue.empty()) return SetRange(C->MinValue, padded(C->MaxValue));
    // With only a minimum, one request passes the minimum and the range counts as set.
    if (!C->MinValue.empty()) {
      Variant result;
      qxGetVariableWithParams(ds_, u"qxSetRangeStart", Variant(C->MinValue), result);
      return true;
    }
    // With only a maximum, the start of the range is set empty, the padded maximum is written into
    // the first index field, and the range is applied.
    if (!C->MaxValue.empty()) {
      qxSetVariable(ds_, u"SetRangeStart", Null());
      qxSetVariable(ds_, u"SetRangeEnd", Null());
      if (auto* f = DynCast<TField>(qxGetVariableObject(ds_, u"indexFields", Variant(0))))
        f->SetAsString(padded(C->MaxValue));
      qxSetVariable(ds_, u"ApplyRange", Null());
      return true;
    }
    // A range with no bounds gives no range.
    return false;
  }

 private:
  bool SetRange(const String& Min, const String& Max) {
    Variant result;
    // The request's result is ignored; any call counts as a range set.
    qxGetVariableWithParams2(ds_, u"SetRange", {Variant(Min)}, {Variant(Max)}, result);
    return true;
  }

  TDataSet* ds_;
  Word pad_;
};

}  // namespace

void TqxFilterDialog::ApplyRanges() {
  TDataSet* dataSet = GetPrimaryDataSet();
  // No range is tried on a detail data set, meaning one that has a master source.
  if (!dataSet || qxGetMasterSource(dataSet)) return;
  // An earlier range is cancelled with SkipClearFieldInfo set, so the cancel cannot clear the
  // criteria.
  if (FRangeApplied) {
    TFlagScope skip(SkipClearFieldInfo);
    qxSetVariable(dataSet, u"FastCancelRange", Null());
    FRangeApplied = false;
  }
  if (FilterOptimization == TqxFilterOptimization::fdNone) return;
  TIndexRange range(dataSet, UpperRangePadChar);
  for (Integer i = 0; i < FFieldInfo->Count(); ++i) {
    auto* c = static_cast<TqxFieldInfo*>(FFieldInfo->Items(i));
    // Non-matching criteria, and values that contain an operator word, cannot be expressed as one
    // range and are skipped.
    if (c->NonMatching) continue;
    bool isOr = false, isAnd = false;
    String word;
    qxGetFilterOperator(c->FilterValue, FFieldOperators, isOr, isAnd, word);
    if (!word.empty()) continue;
    if (c->FieldName.empty()) c->FieldName = qxFieldNameByDisplayLabel(dataSet, c->DisplayLabel);
    // fdUseActiveIndex uses the current index only, and only when its field name matches the
    // criterion's field; the first range made ends the method.
    if (FilterOptimization == TqxFilterOptimization::fdUseActiveIndex) {
      Variant count, name;
      qxGetVariable(dataSet, u"INDEXFIELDCOUNT", count);
      qxGetVariable(dataSet, u"indexFieldName", name);
      if (count.IsEmpty() || count.IsNull() || count.AsInteger() <= 0) continue;
      if (name.IsEmpty() || name.IsNull() || !qxStrSameText(name.AsString(), c->FieldName)) continue;
      if (range.Set(c)) {
        FRangeApplied = true;
        return;
      }
      continue;
    }
    const bool byValue = c->MatchType == M::fdMatchExact || c->MatchType == M::fdMatchStart;
    // Case flags are tried in turn: an exact or start criterion tries its own case first and then
    // the other; any other kind tries false and then true.
    const bool flags[2] = {byValue ? c->CaseSensitive : false, byValue ? !c->CaseSensitive : true};
    for (const bool caseSensitive : flags) {
      Variant index;
      qxGetVariableWithParams2(dataSet, u"FieldsToIndexWithCase", {Variant(c->FieldName)}, {Variant(caseSensitive)},
                               index);
      // An empty result or "?" means no index for that flag, and the next flag is tried.
      if (index.IsEmpty() || index.IsNull() || index.AsString() == u"?" || index.AsString().empty()) continue;
      // The table switches to the found index before the range attempt; if no range is made, the
      // other flag is not tried and the next criterion follows, with the index left switched.
      qxSetStrPropByName(dataSet, u"IndexName", index.AsString());
      if (range.Set(c)) {
        FRangeApplied = true;
        return;
      }
      break;
    }
  }
}
