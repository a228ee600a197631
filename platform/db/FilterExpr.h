// Internal to platform/db: the data sets' filter expressions (the Filter
// property), parsed once against the set's fields and evaluated per record.
//
// Syntax: [Field Name] or bare names; 'text' with '' for a quote; numbers;
// true/false/null; = <> != < > <= >=; + - * /; and, or, not; parentheses;
// "x is [not] null"; "x [not] like 'a%b_'"; "x in (a, b)"; Upper(x),
// Lower(x), Trim(x). A text constant compared with a field converts to the
// field's type (dates with the locale's ShortDateFormat). With = and <>, a
// text constant ending in '*' matches values that begin with the rest,
// unless foNoPartialCompare. foCaseInsensitive makes text comparisons and
// like ignore letter case. Comparisons with NULL are unknown (not true).
#pragma once

#include <functional>
#include <memory>

#include "platform/db/DataSet.h"

namespace fw {

class TFilterExpr {
 public:
  ~TFilterExpr();
  // Raises EDatabaseError for a malformed expression, an unknown field
  // ("Field '%s' not found") or a constant of the wrong type.
  static std::unique_ptr<TFilterExpr> Parse(const String& Text, TDataSet* DataSet, TFilterOptions Options);
  // True when the record whose field values Value gives passes.
  bool Evaluate(const std::function<Variant(TField*)>& Value) const;
  struct TNode;

 private:
  TFilterExpr() = default;
  std::unique_ptr<TNode> root_;
  TFilterOptions options_;
};

}  // namespace fw
