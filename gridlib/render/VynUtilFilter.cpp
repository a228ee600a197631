// The filter condition language of the grid's filter and search.
#include <optional>

#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int kMaxGroupDepth = 256;
constexpr std::size_t kMaxOperand = 255;

// What a comparison side reads as: a date-time, else a number, else text.
struct TOperandKind {
  bool IsDate = false, IsNumber = false;
  TDateTime Date = 0;
  double Number = 0;
};

TOperandKind Classify(StringView S) {
  TOperandKind k;
  k.IsDate = ParseDateTimeText(S, k.Date);
  if (!k.IsDate) {
    Integer code = 0;
    Val(NormalizeDecimalSeparator(S), k.Number, code);
    k.IsNumber = code == 0;
  }
  return k;
}

// The value of one MatchCondition call, classified once however many
// comparisons read it.
class TValue {
 public:
  explicit TValue(StringView Text) : text_(Text) {}
  StringView Text() const { return text_; }
  const TOperandKind& Kind() {
    if (!kind_) kind_ = Classify(text_);
    return *kind_;
  }

 private:
  StringView text_;
  std::optional<TOperandKind> kind_;
};

// ">" or "<" at At: the inclusive flag and the operand after it. A blank
// ends the operand, except inside quotes on the ">" side; outside quotes
// "&" and "|" end it too. A quote opening the operand is skipped, one
// closing it dropped; at most kMaxOperand characters count.
String ReadOperand(StringView Cond, std::size_t At, bool LessSide, bool& Inclusive) {
  std::size_t i = At + 1;
  Inclusive = i < Cond.size() && Cond[i] == u'=';
  if (Inclusive) ++i;
  while (i < Cond.size() && Cond[i] == u' ') ++i;
  bool quoted = false;
  if (i < Cond.size() && Cond[i] == u'"') {
    quoted = true;
    ++i;
  }
  String operand;
  for (; i < Cond.size(); ++i) {
    const Char c = Cond[i];
    if (c == u' ' && (!quoted || LessSide)) break;
    if (!quoted && (c == u'&' || c == u'|')) break;
    if (c == u'"') quoted = !quoted;
    operand += c;
  }
  if (!operand.empty() && operand.back() == u'"') operand.pop_back();
  if (operand.size() > kMaxOperand) operand.resize(kMaxOperand);
  return operand;
}

// Whether the value lies above (Greater) or below the operand.
bool Compare(TValue& Value, StringView Operand, bool Inclusive, bool Greater) {
  const TOperandKind& v = Value.Kind();
  const TOperandKind o = Classify(Operand);
  auto order = [&](auto a, auto b) {  // the value a against the operand b
    return Greater ? (Inclusive ? a >= b : a > b) : (Inclusive ? a <= b : a < b);
  };
  if (v.IsNumber && o.IsNumber) return order(v.Number, o.Number);
  if (v.IsDate && o.IsDate) return order(v.Date, o.Date);
  const Integer c = CompareStr(Value.Text().substr(0, kMaxOperand), Operand.substr(0, kMaxOperand));
  return order(c, 0);
}

// The pattern's steps: "!" and quotes are skipped, "*" a run, "?" one
// character, a backslash the next character literally (a backslash at the
// end is itself), anything else itself.
struct TStep {
  enum Kind { End, Star, Any, Literal } kind = End;
  Char ch = 0;
  std::size_t next = 0;  // the pattern position after the step
};

TStep StepAt(StringView P, std::size_t i) {
  while (i < P.size() && (P[i] == u'!' || P[i] == u'"')) ++i;
  if (i >= P.size()) return {TStep::End, 0, i};
  switch (P[i]) {
    case u'*': return {TStep::Star, 0, i + 1};
    case u'?': return {TStep::Any, 0, i + 1};
    case u'\\': return i + 1 < P.size() ? TStep{TStep::Literal, P[i + 1], i + 2} : TStep{TStep::Literal, u'\\', i + 1};
    default: return {TStep::Literal, P[i], i + 1};
  }
}

// "!" outside an escape anywhere negates the whole pattern, once.
bool Negated(StringView P) {
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (P[i] == u'\\') ++i;
    else if (P[i] == u'!') return true;
  }
  return false;
}

// Matches by going back to the last "*" on a failure and letting it take
// one more character: exact for patterns whose other steps take one
// character each, and at most pattern length times value length steps.
bool WildcardMatch(StringView P, StringView V) {
  std::size_t pi = 0, vi = 0;
  std::size_t starPi = StringView::npos, starVi = 0;
  for (;;) {
    const TStep s = StepAt(P, pi);
    if (s.kind == TStep::Star) {
      pi = s.next;
      starPi = pi;
      starVi = vi;
      continue;
    }
    if (vi == V.size()) return s.kind == TStep::End;
    if (s.kind == TStep::Any || (s.kind == TStep::Literal && s.ch == V[vi])) {
      pi = s.next;
      ++vi;
      continue;
    }
    if (starPi == StringView::npos) return false;
    pi = starPi;
    vi = ++starVi;
  }
}

bool Core(StringView Cond, TValue& Value) {
  bool less = true, greater = true, hasLess = false, hasGreater = false, inclusive = false;
  const std::size_t gt = Cond.find(u'>'), lt = Cond.find(u'<');
  if (gt != StringView::npos) {
    const String operand = ReadOperand(Cond, gt, false, inclusive);
    greater = Compare(Value, operand, inclusive, true);
    hasGreater = true;
  }
  if (lt != StringView::npos) {
    const String operand = ReadOperand(Cond, lt, true, inclusive);
    less = Compare(Value, operand, inclusive, false);
    hasLess = true;
  }
  if (Cond.find(u'!') != StringView::npos) {
    if (gt == StringView::npos) hasGreater = true;
    if (lt == StringView::npos) hasLess = true;
  }
  const auto has = [&](Char c) { return Cond.find(c) != StringView::npos; };
  if (has(u'^') && (hasGreater || hasLess)) return less || greater;
  if (has(u'&') && hasGreater && hasLess) return less && greater;
  if (gt != StringView::npos && greater) return true;
  if (lt != StringView::npos && less) return true;
  return WildcardMatch(Cond, Value.Text()) != Negated(Cond);
}

// One MatchCondition call: the value (and its upper-case form) is shared
// by every simple condition and group.
class TMatcher {
 public:
  TMatcher(StringView Value, bool CaseSensitive)
      : caseSensitive_(CaseSensitive), upper_(CaseSensitive ? String() : AnsiUpperCase(Value)),
        value_(CaseSensitive ? Value : StringView(upper_)) {}

  bool Match(StringView Condition, int Depth) {
    if (Depth > kMaxGroupDepth) {
      tooDeep_ = true;
      return false;
    }
    String cond = StripBlanksOutsideQuotes(Trim(Condition));
    if (!cond.empty() && cond[0] == u'=') cond.erase(0, 1);
    StringView rest(cond);
    bool result = false;
    Char previous = 0;  // none yet
    auto combine = [&](bool piece) {
      if (previous == 0) result = piece;
      else if (previous == u'&') result = result && piece;
      else if (previous != u'(') result = result || piece;  // ";", "^", "|"; after a group: ignored
    };
    Char op = 0;
    while (Integer p = FindOperatorOutsideQuotes(rest, op)) {
      if (rest[0] == u'(') {
        // An unclosed group takes the rest of the condition.
        const Integer close = MatchingParenthesisPos(rest);
        const std::size_t taken = close > 0 ? static_cast<std::size_t>(close) : rest.size();
        const bool piece = Match(rest.substr(1, close > 0 ? taken - 2 : taken - 1), Depth + 1);
        if (tooDeep_) return false;
        combine(piece);
        previous = u'(';
        rest.remove_prefix(taken);
      } else {
        combine(Simple(rest.substr(0, static_cast<std::size_t>(p - 1))));
        previous = op;
        rest.remove_prefix(static_cast<std::size_t>(p));
      }
    }
    combine(Simple(rest));
    return result;
  }

  bool TooDeep() const { return tooDeep_; }

 private:
  bool Simple(StringView Cond) {
    if (caseSensitive_) return Core(Cond, value_);
    return Core(AnsiUpperCase(Cond), value_);
  }

  bool caseSensitive_;
  String upper_;
  TValue value_;
  bool tooDeep_ = false;
};

}  // namespace

String StripBlanksOutsideQuotes(StringView S) {
  String out;
  out.reserve(S.size());
  bool quoted = false;
  for (Char c : S) {
    if (c == u'"') quoted = !quoted;
    if (c != u' ' || quoted) out += c;
  }
  return out;
}

Integer FindOperatorOutsideQuotes(StringView S, Char& Op) {
  bool quoted = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'"') quoted = !quoted;
    else if (!quoted && (c == u'(' || c == u';' || c == u'^' || c == u'&' || c == u'|')) {
      Op = c;
      return static_cast<Integer>(i + 1);
    }
  }
  return 0;
}

Integer MatchingParenthesisPos(StringView S) {
  Integer opened = 0, closed = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'(') ++opened;
    else if (S[i] == u')' && ++closed == opened) return static_cast<Integer>(i + 1);
  }
  return 0;
}

bool MatchConditionCore(StringView Condition, StringView Value) {
  TValue value(Value);
  return Core(Condition, value);
}

bool MatchCondition(StringView Condition, StringView Value, bool CaseSensitive) {
  TMatcher m(Value, CaseSensitive);
  const bool result = m.Match(Condition, 0);
  return result && !m.TooDeep();
}
