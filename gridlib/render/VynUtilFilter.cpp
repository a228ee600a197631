// The filter condition language of the grid's filter and search.
//
// A filter matches one condition against many cells, so the condition's
// structure (pieces, operators, groups, operands, its upper-case form) is
// prepared once and kept for the next call with the same text. Nothing that
// depends on the locale is kept: operands are read as numbers or dates at
// every call.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "gridlib/render/VynUtil.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int kMaxGroupDepth = 256;
constexpr std::size_t kMaxOperand = 255;

// ---- Values and operands ----

// What a comparison side reads as: a date-time, else a number, else text.
struct TOperandKind {
  bool IsDate = false, IsNumber = false;
  TDateTime Date = 0;
  double Number = 0;
};

// A text copied into a buffer on the stack when it is short.
class TScratch {
 public:
  Char* Make(std::size_t n) {
    if (n <= small_.size()) return small_.data();
    heap_.assign(n, 0);
    return heap_.data();
  }

 private:
  std::array<Char, 128> small_;
  String heap_;
};

TOperandKind Classify(StringView S) {
  TOperandKind k;
  k.IsDate = ParseDateTimeText(S, k.Date);
  if (k.IsDate) return k;
  // NormalizeDecimalSeparator, into scratch space.
  const TFormatSettings& fs = FormatSettings();
  TScratch scratch;
  Char* p = scratch.Make(S.size());
  std::size_t n = 0;
  for (Char c : S) {
    if (c == 0) break;
    if (c == fs.DecimalSeparator) p[n++] = u'.';
    else if (c != fs.ThousandSeparator) p[n++] = c;
  }
  Integer code = 0;
  Val(StringView(p, n), k.Number, code);
  k.IsNumber = code == 0;
  return k;
}

// The value of one call: as given, or upper-cased when case does not
// count; read as a number or date only when a comparison needs it.
class TValue {
 public:
  TValue(StringView Text, bool Fold) : raw_(Text), text_(Text) {
    if (!Fold) return;
    Char* p = scratch_.Make(Text.size());
    bool ascii = true;
    for (std::size_t i = 0; i < Text.size(); ++i) {
      const Char c = Text[i];
      ascii &= c < 0x80;
      p[i] = fw::AsciiUpper(c);
    }
    if (!ascii) CharUpperBuff(p, static_cast<DWORD>(Text.size()));
    text_ = StringView(p, Text.size());
  }
  StringView Text() const { return text_; }
  const TOperandKind& Kind() {
    if (!kind_) kind_ = Classify(raw_);  // letter case changes no number or date
    return *kind_;
  }

 private:
  StringView raw_, text_;
  TScratch scratch_;
  std::optional<TOperandKind> kind_;
};

// Whether the value lies above (Greater) or below the operand.
bool Compare(TValue& Value, StringView Operand, bool Inclusive, bool Greater) {
  const TOperandKind& v = Value.Kind();
  auto order = [&](auto a, auto b) {  // the value a against the operand b
    return Greater ? (Inclusive ? a >= b : a > b) : (Inclusive ? a <= b : a < b);
  };
  if (v.IsNumber || v.IsDate) {
    const TOperandKind o = Classify(Operand);
    if (v.IsNumber && o.IsNumber) return order(v.Number, o.Number);
    if (v.IsDate && o.IsDate) return order(v.Date, o.Date);
  }
  const Integer c = CompareStr(Value.Text().substr(0, kMaxOperand), Operand.substr(0, kMaxOperand));
  return order(c, 0);
}

// ---- Wildcards ----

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

// ---- Simple conditions ----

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

// One simple condition, read once: its comparisons and its pattern.
struct TSimple {
  explicit TSimple(String Text) : Cond(std::move(Text)) {
    const std::size_t gt = Cond.find(u'>'), lt = Cond.find(u'<');
    HasGt = gt != String::npos;
    HasLt = lt != String::npos;
    if (HasGt) GtOperand = ReadOperand(Cond, gt, false, GtInclusive);
    if (HasLt) LtOperand = ReadOperand(Cond, lt, true, LtInclusive);
    Bang = Cond.find(u'!') != String::npos;
    Caret = Cond.find(u'^') != String::npos;
    Amp = Cond.find(u'&') != String::npos;
    Negate = Negated(Cond);
  }

  bool Match(TValue& Value) const {
    bool less = true, greater = true;
    if (HasGt) greater = Compare(Value, GtOperand, GtInclusive, true);
    if (HasLt) less = Compare(Value, LtOperand, LtInclusive, false);
    // "!" without ">" or "<" counts as both, comparing nothing.
    const bool hasGreater = HasGt || Bang, hasLess = HasLt || Bang;
    if (Caret && (hasGreater || hasLess)) return less || greater;
    if (Amp && hasGreater && hasLess) return less && greater;
    if (HasGt && greater) return true;
    if (HasLt && less) return true;
    return WildcardMatch(Cond, Value.Text()) != Negate;
  }

  String Cond;
  bool HasGt = false, HasLt = false, GtInclusive = false, LtInclusive = false;
  String GtOperand, LtOperand;
  bool Bang = false, Caret = false, Amp = false, Negate = false;
};

// ---- Conditions ----

// A condition read into its pieces, each combined with the result so far
// by the operator before it (0 for none, "(" for the piece after a group,
// which is ignored). A piece is a group or a simple condition, the latter
// both as written and upper-cased.
struct TProgram {
  struct Piece {
    Char Previous = 0;
    std::unique_ptr<TProgram> Group;
    std::unique_ptr<TSimple> AsWritten, Folded;
  };
  std::vector<Piece> Pieces;

  bool Evaluate(TValue& Value, bool Fold) const {
    bool result = false;
    for (const Piece& p : Pieces) {
      if (p.Previous == u'(') continue;
      if (p.Previous == u'&' && !result) continue;
      if (p.Previous != 0 && p.Previous != u'&' && result) continue;  // or
      result = p.Group ? p.Group->Evaluate(Value, Fold) : (Fold ? p.Folded : p.AsWritten)->Match(Value);
    }
    return result;
  }
};

// Reads Condition into Program; false when groups nest too deep.
bool Compile(StringView Condition, int Depth, TProgram& Program) {
  if (Depth > kMaxGroupDepth) return false;
  String cond = StripBlanksOutsideQuotes(Trim(Condition));
  if (!cond.empty() && cond[0] == u'=') cond.erase(0, 1);
  StringView rest(cond);
  Char previous = 0, op = 0;
  auto simple = [&](StringView text) {
    TProgram::Piece piece;
    piece.Previous = previous;
    piece.AsWritten = std::make_unique<TSimple>(String(text));
    piece.Folded = std::make_unique<TSimple>(AnsiUpperCase(text));
    Program.Pieces.push_back(std::move(piece));
  };
  while (Integer p = FindOperatorOutsideQuotes(rest, op)) {
    if (rest[0] == u'(') {
      // An unclosed group takes the rest of the condition.
      const Integer close = MatchingParenthesisPos(rest);
      const std::size_t taken = close > 0 ? static_cast<std::size_t>(close) : rest.size();
      TProgram::Piece piece;
      piece.Previous = previous;
      piece.Group = std::make_unique<TProgram>();
      if (!Compile(rest.substr(1, close > 0 ? taken - 2 : taken - 1), Depth + 1, *piece.Group)) return false;
      Program.Pieces.push_back(std::move(piece));
      previous = u'(';
      rest.remove_prefix(taken);
    } else {
      simple(rest.substr(0, static_cast<std::size_t>(p - 1)));
      previous = op;
      rest.remove_prefix(static_cast<std::size_t>(p));
    }
  }
  simple(rest);
  return true;
}

// The condition of the last call on this thread, read.
struct TCompiled {
  String Condition;
  bool Valid = false;  // false also when its groups nest too deep
  TProgram Program;
};

const TCompiled& CompiledFor(StringView Condition) {
  thread_local std::unique_ptr<TCompiled> last;
  if (!last || last->Condition != Condition) {
    auto c = std::make_unique<TCompiled>();
    c->Condition = String(Condition);
    c->Valid = Compile(Condition, 0, c->Program);
    last = std::move(c);
  }
  return *last;
}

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
  TValue value(Value, false);
  return TSimple(String(Condition)).Match(value);
}

bool MatchCondition(StringView Condition, StringView Value, bool CaseSensitive) {
  const TCompiled& c = CompiledFor(Condition);
  if (!c.Valid) return false;
  TValue value(Value, !CaseSensitive);
  return c.Program.Evaluate(value, !CaseSensitive);
}
