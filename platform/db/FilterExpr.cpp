// Filter expression parser and evaluator.
#include "platform/db/FilterExpr.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"

namespace fw {

namespace {

enum class TTok { End, Name, Str, Num, LParen, RParen, Comma, Op, Word };

struct TToken {
  TTok Kind = TTok::End;
  String Text;   // name, string value, operator, keyword (upper-cased)
  double Number = 0;
  bool Integral = false;
  bool Bracketed = false;
};

enum class TOp { Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not, Neg, Add, Sub, Mul, Div, IsNull, IsNotNull, Like, NotLike,
                 In, NotIn, Upper, Lower, Trim };

bool IsIdentStart(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0x80; }
bool IsIdentChar(Char c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'$' || c == u'.'; }

bool IsTextType(TFieldType t) {
  using enum TFieldType;
  return IsStringType(t) || t == ftMemo || t == ftWideMemo || t == ftFmtMemo || t == ftOraClob;
}
bool IsNumberType(TFieldType t) {
  using enum TFieldType;
  return (t >= ftSmallint && t <= ftBCD && t != ftBoolean) || t == ftAutoInc || t == ftLargeint || t == ftFMTBcd ||
         t == ftLongWord || t == ftShortint || t == ftByte || t == ftExtended || t == ftSingle;
}
bool IsDateType(TFieldType t) {
  using enum TFieldType;
  return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp || t == ftOraTimeStamp;
}

[[noreturn]] void ParseError(const String& msg) { throw EDatabaseError(msg); }

String Describe(const TToken& t) {
  switch (t.Kind) {
    case TTok::End: return DBConsts::SExprEOF;
    case TTok::Str: return QuotedStr(t.Text);
    default: return t.Text;
  }
}

class TLexer {
 public:
  explicit TLexer(const String& s) : s_(s) {}
  TToken Next() {
    while (p_ < s_.size() && s_[p_] <= u' ') ++p_;
    TToken t;
    if (p_ >= s_.size()) return t;
    Char c = s_[p_];
    if (c == u'[') {
      auto e = s_.find(u']', p_ + 1);
      if (e == String::npos) ParseError(DBConsts::SExprNameError);
      t.Kind = TTok::Name;
      t.Text = s_.substr(p_ + 1, e - p_ - 1);
      t.Bracketed = true;
      p_ = e + 1;
      return t;
    }
    if (c == u'"') {
      auto e = s_.find(u'"', p_ + 1);
      if (e == String::npos) ParseError(DBConsts::SExprNameError);
      t.Kind = TTok::Name;
      t.Text = s_.substr(p_ + 1, e - p_ - 1);
      t.Bracketed = true;
      p_ = e + 1;
      return t;
    }
    if (c == u'\'') {
      String v;
      std::size_t i = p_ + 1;
      for (;;) {
        if (i >= s_.size()) ParseError(DBConsts::SExprStringError);
        if (s_[i] == u'\'') {
          if (i + 1 < s_.size() && s_[i + 1] == u'\'') {
            v += u'\'';
            i += 2;
            continue;
          }
          break;
        }
        v += s_[i++];
      }
      p_ = i + 1;
      t.Kind = TTok::Str;
      t.Text = std::move(v);
      return t;
    }
    if ((c >= u'0' && c <= u'9') || (c == u'.' && p_ + 1 < s_.size() && s_[p_ + 1] >= u'0' && s_[p_ + 1] <= u'9')) {
      std::size_t i = p_;
      bool integral = true;
      while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9') ++i;
      if (i < s_.size() && s_[i] == u'.') {
        integral = false;
        ++i;
        while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9') ++i;
      }
      if (i < s_.size() && (s_[i] == u'e' || s_[i] == u'E')) {
        std::size_t j = i + 1;
        if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-')) ++j;
        if (j < s_.size() && s_[j] >= u'0' && s_[j] <= u'9') {
          integral = false;
          i = j;
          while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9') ++i;
        }
      }
      String num = s_.substr(p_, i - p_);
      double d = 0;
      Integer code = 0;
      Val(num, d, code);
      if (code != 0) ParseError(Format(DBConsts::SExprInvalidChar, {num}));
      t.Kind = TTok::Num;
      t.Text = num;
      t.Number = d;
      t.Integral = integral;
      p_ = i;
      return t;
    }
    if (IsIdentStart(c)) {
      std::size_t i = p_;
      while (i < s_.size() && IsIdentChar(s_[i])) ++i;
      t.Text = s_.substr(p_, i - p_);
      p_ = i;
      String up = UpperCase(t.Text);
      static const char16_t* const words[] = {u"AND", u"OR", u"NOT", u"IS", u"NULL", u"LIKE", u"IN", u"TRUE", u"FALSE"};
      for (auto* w : words)
        if (up == w) {
          t.Kind = TTok::Word;
          t.Text = up;
          return t;
        }
      t.Kind = TTok::Name;
      return t;
    }
    switch (c) {
      case u'(': t.Kind = TTok::LParen; t.Text = u"("; ++p_; return t;
      case u')': t.Kind = TTok::RParen; t.Text = u")"; ++p_; return t;
      case u',': t.Kind = TTok::Comma; t.Text = u","; ++p_; return t;
      case u'=': case u'+': case u'-': case u'*': case u'/':
        t.Kind = TTok::Op; t.Text = String(1, c); ++p_; return t;
      case u'<':
        t.Kind = TTok::Op;
        if (p_ + 1 < s_.size() && (s_[p_ + 1] == u'>' || s_[p_ + 1] == u'=')) {
          t.Text = s_.substr(p_, 2);
          p_ += 2;
        } else {
          t.Text = u"<";
          ++p_;
        }
        return t;
      case u'>':
        t.Kind = TTok::Op;
        if (p_ + 1 < s_.size() && s_[p_ + 1] == u'=') {
          t.Text = u">=";
          p_ += 2;
        } else {
          t.Text = u">";
          ++p_;
        }
        return t;
      case u'!':
        if (p_ + 1 < s_.size() && s_[p_ + 1] == u'=') {
          t.Kind = TTok::Op;
          t.Text = u"<>";
          p_ += 2;
          return t;
        }
        break;
      default: break;
    }
    ParseError(Format(DBConsts::SExprInvalidChar, {String(1, c)}));
  }

 private:
  const String& s_;
  std::size_t p_ = 0;
};

}  // namespace

struct TFilterExpr::TNode {
  enum class K { Const, Field, Unary, Binary, Func, List } Kind = K::Const;
  TOp Op = TOp::Eq;
  int Depth = 1;              // levels of this node's tree (evaluation recurses as deep)
  Variant Value;              // Const
  TField* Field = nullptr;    // Field
  bool Partial = false;       // = / <> against 'abc*'
  std::vector<std::unique_ptr<TNode>> Args;
};

using TNode = TFilterExpr::TNode;

namespace {

std::unique_ptr<TNode> MakeConst(Variant v) {
  auto n = std::make_unique<TNode>();
  n->Kind = TNode::K::Const;
  n->Value = std::move(v);
  return n;
}

// Parsing and evaluating recurse as deep as the expression nests, so both
// are bounded: parentheses, NOT, signs and functions may nest, and operators
// chain, at most kMaxDepth levels deep. AND and OR chains of any length
// stay flat (one node with all their operands).
constexpr int kMaxDepth = 256;
constexpr const char16_t* kTooComplex = u"Filter expression too complex (more than %d levels)";

[[noreturn]] void TooComplex() { ParseError(Format(kTooComplex, {kMaxDepth})); }

// Sets a new node's depth from its operands'.
std::unique_ptr<TNode> Deepened(std::unique_ptr<TNode> n) {
  int d = 0;
  for (const auto& a : n->Args) d = std::max(d, a->Depth);
  n->Depth = d + 1;
  if (n->Depth > kMaxDepth) TooComplex();
  return n;
}

class TParser {
 public:
  TParser(const String& text, TDataSet* ds, TFilterOptions opts) : lex_(text), ds_(ds), opts_(opts) { Advance(); }

  std::unique_ptr<TNode> ParseAll() {
    if (tok_.Kind == TTok::End) ParseError(Format(DBConsts::SExprExpected, {Describe(tok_)}));
    auto n = Or();
    if (tok_.Kind != TTok::End) ParseError(DBConsts::SExprTermination);
    return n;
  }

 private:
  void Advance() { tok_ = lex_.Next(); }

  // One more level of recursion of the parser, undone at the end of scope.
  class TNested {
   public:
    explicit TNested(TParser& p) : p_(p) {
      if (++p_.nesting_ > kMaxDepth) TooComplex();
    }
    ~TNested() { --p_.nesting_; }
    TNested(const TNested&) = delete;
    TNested& operator=(const TNested&) = delete;

   private:
    TParser& p_;
  };
  bool IsWord(const char16_t* w) const { return tok_.Kind == TTok::Word && tok_.Text == w; }
  bool IsOp(const char16_t* o) const { return tok_.Kind == TTok::Op && tok_.Text == o; }

  std::unique_ptr<TNode> Binary(TOp op, std::unique_ptr<TNode> a, std::unique_ptr<TNode> b) {
    auto n = std::make_unique<TNode>();
    n->Kind = TNode::K::Binary;
    n->Op = op;
    n->Args.push_back(std::move(a));
    n->Args.push_back(std::move(b));
    return Deepened(std::move(n));
  }
  std::unique_ptr<TNode> Unary(TOp op, std::unique_ptr<TNode> a) {
    auto n = std::make_unique<TNode>();
    n->Kind = TNode::K::Unary;
    n->Op = op;
    n->Args.push_back(std::move(a));
    return Deepened(std::move(n));
  }

  // "a OR b OR c" (and AND alike): one node with every operand.
  template <class TNext>
  std::unique_ptr<TNode> Chain(const char16_t* word, TOp op, TNext next) {
    auto first = (this->*next)();
    if (!IsWord(word)) return first;
    auto n = std::make_unique<TNode>();
    n->Kind = TNode::K::Binary;
    n->Op = op;
    n->Args.push_back(std::move(first));
    while (IsWord(word)) {
      Advance();
      n->Args.push_back((this->*next)());
    }
    return Deepened(std::move(n));
  }
  std::unique_ptr<TNode> Or() { return Chain(u"OR", TOp::Or, &TParser::And); }
  std::unique_ptr<TNode> And() { return Chain(u"AND", TOp::And, &TParser::Not); }
  std::unique_ptr<TNode> Not() {
    if (IsWord(u"NOT")) {
      TNested nested(*this);
      Advance();
      return Unary(TOp::Not, Not());
    }
    return Compare();
  }

  // The field a node stands for (directly or inside Upper/Lower/Trim).
  static TField* FieldOf(const TNode* n) {
    while (n && n->Kind == TNode::K::Func) n = n->Args[0].get();
    return n && n->Kind == TNode::K::Field ? n->Field : nullptr;
  }

  // Converts a text constant to the type of the field it is compared with.
  void Coerce(TNode* constant, const TNode* other) {
    if (constant->Kind != TNode::K::Const || !VarIsStr(constant->Value)) return;
    if (other->Kind != TNode::K::Field) return;  // inside functions the text stays text
    TFieldType t = other->Field->DataType();
    String s = constant->Value.AsString();
    try {
      if (IsDateType(t)) {
        TDateTime d = t == TFieldType::ftDate ? StrToDate(s) : t == TFieldType::ftTime ? StrToTime(s)
                                                                                         : StrToDateTime(s);
        constant->Value = Variant::FromDateTime(d);
      } else if (IsNumberType(t)) {
        constant->Value = Variant(StrToFloat(Trim(s)));
      } else if (t == TFieldType::ftBoolean) {
        constant->Value = Variant(StrToBool(s));
      }
    } catch (const EConvertError& e) {
      ParseError(e.Message);
    }
  }

  std::unique_ptr<TNode> Compare() {
    auto l = Additive();
    if (tok_.Kind == TTok::Op) {
      TOp op;
      const String& o = tok_.Text;
      if (o == u"=") op = TOp::Eq;
      else if (o == u"<>") op = TOp::Ne;
      else if (o == u"<") op = TOp::Lt;
      else if (o == u">") op = TOp::Gt;
      else if (o == u"<=") op = TOp::Le;
      else if (o == u">=") op = TOp::Ge;
      else return l;
      Advance();
      auto r = Additive();
      bool partial = false;
      if ((op == TOp::Eq || op == TOp::Ne) && !opts_.Contains(TFilterOption::foNoPartialCompare) &&
          r->Kind == TNode::K::Const && VarIsStr(r->Value)) {
        String s = r->Value.AsString();
        TField* f = FieldOf(l.get());
        if (!s.empty() && s.back() == u'*' && (!f || IsTextType(f->DataType()))) {
          s.pop_back();
          r->Value = Variant(s);
          partial = true;
        }
      }
      if (!partial) {
        Coerce(r.get(), l.get());
        Coerce(l.get(), r.get());
      }
      auto n = Binary(op, std::move(l), std::move(r));
      n->Partial = partial;
      return n;
    }
    if (IsWord(u"IS")) {
      Advance();
      bool neg = false;
      if (IsWord(u"NOT")) {
        neg = true;
        Advance();
      }
      if (!IsWord(u"NULL")) ParseError(DBConsts::SExprIncorrect);
      Advance();
      return Unary(neg ? TOp::IsNotNull : TOp::IsNull, std::move(l));
    }
    bool neg = false;
    if (IsWord(u"NOT")) {
      neg = true;
      Advance();
      if (!IsWord(u"LIKE") && !IsWord(u"IN")) ParseError(DBConsts::SExprIncorrect);
    }
    if (IsWord(u"LIKE")) {
      Advance();
      return Binary(neg ? TOp::NotLike : TOp::Like, std::move(l), Additive());
    }
    if (IsWord(u"IN")) {
      Advance();
      if (tok_.Kind != TTok::LParen) ParseError(Format(DBConsts::SExprNoLParen, {Describe(tok_)}));
      Advance();
      auto list = std::make_unique<TNode>();
      list->Kind = TNode::K::List;
      for (;;) {
        auto item = Additive();
        Coerce(item.get(), l.get());
        list->Args.push_back(std::move(item));
        if (tok_.Kind == TTok::Comma) {
          Advance();
          continue;
        }
        break;
      }
      if (tok_.Kind != TTok::RParen) ParseError(Format(DBConsts::SExprNoRParen, {Describe(tok_)}));
      Advance();
      return Binary(neg ? TOp::NotIn : TOp::In, std::move(l), Deepened(std::move(list)));
    }
    return l;
  }

  std::unique_ptr<TNode> Additive() {
    auto l = Term();
    while (IsOp(u"+") || IsOp(u"-")) {
      TOp op = tok_.Text == u"+" ? TOp::Add : TOp::Sub;
      Advance();
      l = Binary(op, std::move(l), Term());
    }
    return l;
  }
  std::unique_ptr<TNode> Term() {
    auto l = Factor();
    while (IsOp(u"*") || IsOp(u"/")) {
      TOp op = tok_.Text == u"*" ? TOp::Mul : TOp::Div;
      Advance();
      l = Binary(op, std::move(l), Factor());
    }
    return l;
  }

  std::unique_ptr<TNode> Factor() {
    TNested nested(*this);
    switch (tok_.Kind) {
      case TTok::LParen: {
        Advance();
        auto n = Or();
        if (tok_.Kind != TTok::RParen) ParseError(Format(DBConsts::SExprNoRParen, {Describe(tok_)}));
        Advance();
        return n;
      }
      case TTok::Str: {
        auto n = MakeConst(Variant(tok_.Text));
        Advance();
        return n;
      }
      case TTok::Num: {
        auto n = tok_.Integral && std::fabs(tok_.Number) < 9e15
                     ? MakeConst(Variant(static_cast<long long>(tok_.Number)))
                     : MakeConst(Variant(tok_.Number));
        Advance();
        return n;
      }
      case TTok::Word:
        if (tok_.Text == u"NULL") {
          Advance();
          return MakeConst(Null());
        }
        if (tok_.Text == u"TRUE" || tok_.Text == u"FALSE") {
          bool b = tok_.Text == u"TRUE";
          Advance();
          return MakeConst(Variant(b));
        }
        break;
      case TTok::Op:
        if (tok_.Text == u"-") {
          Advance();
          return Unary(TOp::Neg, Factor());
        }
        if (tok_.Text == u"+") {
          Advance();
          return Factor();
        }
        break;
      case TTok::Name: {
        String name = tok_.Text;
        bool bracketed = tok_.Bracketed;
        Advance();
        if (!bracketed && tok_.Kind == TTok::LParen) {
          String up = UpperCase(name);
          TOp op;
          if (up == u"UPPER") op = TOp::Upper;
          else if (up == u"LOWER") op = TOp::Lower;
          else if (up == u"TRIM") op = TOp::Trim;
          else ParseError(Format(DBConsts::SExprInvalidChar, {name}));
          Advance();
          auto arg = Or();
          if (tok_.Kind != TTok::RParen) ParseError(Format(DBConsts::SExprNoRParen, {Describe(tok_)}));
          Advance();
          auto n = std::make_unique<TNode>();
          n->Kind = TNode::K::Func;
          n->Op = op;
          n->Args.push_back(std::move(arg));
          return Deepened(std::move(n));
        }
        TField* f = ds_->FindField(name);
        if (!f) DatabaseErrorFmt(DBConsts::SFieldNotFound, {name}, ds_);
        auto n = std::make_unique<TNode>();
        n->Kind = TNode::K::Field;
        n->Field = f;
        return n;
      }
      default: break;
    }
    ParseError(Format(DBConsts::SExprExpected, {Describe(tok_)}));
  }

  TLexer lex_;
  TToken tok_;
  TDataSet* ds_;
  TFilterOptions opts_;
  int nesting_ = 0;
};

// Three-valued results: Null is "unknown".
bool IsTrue(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return false;
  if (v.VType() == varBoolean) return v.AsBoolean();
  if (VarIsNumeric(v)) return v.AsDouble() != 0;
  return false;
}

bool IsNullish(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

bool LikeMatch(StringView s, StringView p) {
  std::size_t si = 0, pi = 0, starP = String::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == u'_' || p[pi] == s[si])) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == u'%') {
      starP = pi++;
      starS = si;
    } else if (starP != String::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'%') ++pi;
  return pi == p.size();
}

}  // namespace

namespace {

struct TEval {
  const std::function<Variant(TField*)>& Value;
  bool CaseInsensitive;

  String Fold(const String& s) const { return CaseInsensitive ? AnsiUpperCase(s) : s; }

  // <0, 0, >0; false when not comparable.
  bool Cmp(const Variant& a, const Variant& b, int& r) const {
    if (VarIsStr(a) && VarIsStr(b)) {
      Integer c = CompareStr(Fold(a.AsString()), Fold(b.AsString()));
      r = c < 0 ? -1 : c > 0 ? 1 : 0;
      return true;
    }
    try {
      double x, y;
      if (VarIsStr(a) || VarIsStr(b)) {
        const Variant& s = VarIsStr(a) ? a : b;
        double parsed;
        if (!TryStrToFloat(Trim(s.AsString()), parsed)) {
          Integer c = CompareStr(Fold(a.AsString()), Fold(b.AsString()));
          r = c < 0 ? -1 : c > 0 ? 1 : 0;
          return true;
        }
        x = VarIsStr(a) ? parsed : a.AsDouble();
        y = VarIsStr(b) ? parsed : b.AsDouble();
      } else {
        x = a.AsDouble();
        y = b.AsDouble();
      }
      r = x < y ? -1 : x > y ? 1 : 0;
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  Variant Run(const TNode* n) const {
    switch (n->Kind) {
      case TNode::K::Const: return n->Value;
      case TNode::K::Field: {
        Variant v = Value(n->Field);
        if (v.VType() == varUnknown) return Null();  // binary data is not comparable
        return v;
      }
      case TNode::K::Func: {
        Variant a = Run(n->Args[0].get());
        if (IsNullish(a)) return Null();
        String s = a.AsString();
        switch (n->Op) {
          case TOp::Upper: return Variant(AnsiUpperCase(s));
          case TOp::Lower: return Variant(AnsiLowerCase(s));
          default: return Variant(Trim(s));
        }
      }
      case TNode::K::List: return Null();
      case TNode::K::Unary: {
        Variant a = Run(n->Args[0].get());
        switch (n->Op) {
          case TOp::Not: return IsNullish(a) ? Null() : Variant(!IsTrue(a));
          case TOp::Neg: return IsNullish(a) ? Null() : -a;
          case TOp::IsNull: return Variant(IsNullish(a));
          case TOp::IsNotNull: return Variant(!IsNullish(a));
          default: return Null();
        }
      }
      case TNode::K::Binary: break;
    }
    TOp op = n->Op;
    if (op == TOp::And) {
      // False as soon as an operand is false; else unknown if one was.
      bool unknown = false;
      for (const auto& arg : n->Args) {
        Variant a = Run(arg.get());
        if (IsNullish(a)) unknown = true;
        else if (!IsTrue(a)) return Variant(false);
      }
      return unknown ? Null() : Variant(true);
    }
    if (op == TOp::Or) {
      // True as soon as an operand is true; else unknown if one was.
      bool unknown = false;
      for (const auto& arg : n->Args) {
        Variant a = Run(arg.get());
        if (IsTrue(a)) return Variant(true);
        if (IsNullish(a)) unknown = true;
      }
      return unknown ? Null() : Variant(false);
    }
    Variant a = Run(n->Args[0].get());
    if (op == TOp::In || op == TOp::NotIn) {
      if (IsNullish(a)) return Null();
      bool found = false;
      for (auto& item : n->Args[1]->Args) {
        Variant b = Run(item.get());
        int r;
        if (!IsNullish(b) && Cmp(a, b, r) && r == 0) {
          found = true;
          break;
        }
      }
      return Variant(op == TOp::In ? found : !found);
    }
    Variant b = Run(n->Args[1].get());
    if (IsNullish(a) || IsNullish(b)) return Null();
    switch (op) {
      case TOp::Add: return a + b;
      case TOp::Sub: return a - b;
      case TOp::Mul: return a * b;
      case TOp::Div: return a / b;
      case TOp::Like:
      case TOp::NotLike: {
        bool m = LikeMatch(Fold(a.AsString()), Fold(b.AsString()));
        return Variant(op == TOp::Like ? m : !m);
      }
      default: break;
    }
    if (n->Partial) {
      String s = Fold(a.AsString()), prefix = Fold(b.AsString());
      bool m = s.compare(0, prefix.size(), prefix) == 0;
      return Variant(op == TOp::Eq ? m : !m);
    }
    int r = 0;
    if (!Cmp(a, b, r)) return Null();
    switch (op) {
      case TOp::Eq: return Variant(r == 0);
      case TOp::Ne: return Variant(r != 0);
      case TOp::Lt: return Variant(r < 0);
      case TOp::Gt: return Variant(r > 0);
      case TOp::Le: return Variant(r <= 0);
      case TOp::Ge: return Variant(r >= 0);
      default: return Null();
    }
  }
};

}  // namespace

TFilterExpr::~TFilterExpr() = default;

std::unique_ptr<TFilterExpr> TFilterExpr::Parse(const String& Text, TDataSet* DataSet, TFilterOptions Options) {
  std::unique_ptr<TFilterExpr> e(new TFilterExpr);
  e->options_ = Options;
  TParser p(Text, DataSet, Options);
  e->root_ = p.ParseAll();
  return e;
}

bool TFilterExpr::Evaluate(const std::function<Variant(TField*)>& Value) const {
  TEval ev{Value, options_.Contains(TFilterOption::foCaseInsensitive)};
  return IsTrue(ev.Run(root_.get()));
}

}  // namespace fw
