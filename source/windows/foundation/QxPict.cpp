#include "source/windows/foundation/QxPict.h"

#include <limits>

#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TqxPictureValidator, TObject)

namespace {

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C > 128; }

Char LocaleUpper(Char C) {
  CharUpperBuff(&C, 1);
  return C;
}

Char LocaleLower(Char C) {
  CharLowerBuff(&C, 1);
  return C;
}

bool IsComplete(TqxPicResult R) { return R == prComplete || R == prAmbiguous; }
bool IsIncomplete(TqxPicResult R) { return R == prIncomplete || R == prIncompNoFill; }

// Auto-fill appends literals up to the next of these.
bool StopsAutoFill(Char C) {
  switch (C) {
    case 0: case u'#': case u'?': case u'&': case u'~': case u'!': case u'@':
    case u'*': case u'{': case u'}': case u'[': case u']': case u',':
      return true;
    default:
      return false;
  }
}

Integer Len(const String& S) { return static_cast<Integer>(S.size()); }

}  // namespace

TqxPictureValidator::TqxPictureValidator(const String& APic, bool AutoFill) : Pic(APic) {
  Options = AutoFill ? 1 : 0;
  String empty;
  if (Picture(empty, false) != prEmpty) Status = 1;
}

bool TqxPictureValidator::IsValidInput(String& S, bool SuppressFill) {
  if (Pic.empty()) return true;
  return Picture(S, (Options & 1) != 0 && !SuppressFill) != prError;
}

bool TqxPictureValidator::IsValid(const String& S) {
  if (Pic.empty()) return true;
  String copy = S;
  const TqxPicResult r = Picture(copy, false);
  return r == prComplete || r == prEmpty;
}

Char TqxPictureValidator::PicAt(Integer K) const { return K >= 1 && K <= Len(Pic) ? Pic[static_cast<std::size_t>(K - 1)] : Char(0); }

TqxPicResult TqxPictureValidator::Picture(String& AInput, bool AutoFill) {
  Input = AInput;
  const String saved = AInput;
  if (!CheckPictureSyntax()) return prSyntax;
  ProcessLevel = -1;
  ProcessArray.assign(static_cast<std::size_t>(MaxLevels), TqxProcessData{});
  if (Input.empty()) return prEmpty;

  I = 1;
  J = 1;
  TqxPicResult r = MatchAlternatives(Len(Pic) + 1);
  // Groups and repetitions nested too deep: the text stays as it came.
  if (r == prSyntax) return prSyntax;
  if (r != prError && J <= Len(Input)) r = prError;

  if (r == prIncomplete && AutoFill) {
    bool appended = false;
    while (I <= Len(Pic) && !StopsAutoFill(PicAt(I))) {
      if (PicAt(I) == u';') ++I;
      Input += PicAt(I);
      ++I;
      appended = true;
    }
    I = 1;
    J = 1;
    if (appended) {
      r = MatchAlternatives(Len(Pic) + 1);
      if (r == prSyntax) return prSyntax;
      if (r == prError) {
        Input = saved;
        r = prIncomplete;
      }
    }
  }
  if (r == prAmbiguous) r = prComplete;
  if (r == prIncompNoFill) r = prIncomplete;
  AInput = Input;
  return r;
}

bool TqxPictureValidator::CheckPictureSyntax() const {
  const Integer n = Len(Pic);
  if (n == 0) return false;
  const Char last = Pic[static_cast<std::size_t>(n - 1)];
  if (last == u';') return false;
  if (last == u'*' && (n < 2 || Pic[static_cast<std::size_t>(n - 2)] != u';')) return false;
  Integer brackets = 0;
  Integer braces = 0;
  for (Integer k = 1; k <= n; ++k) {
    switch (PicAt(k)) {
      case u';': ++k; break;
      case u'[': ++brackets; break;
      case u']': --brackets; break;
      case u'{': ++braces; break;
      case u'}': --braces; break;
      default: break;
    }
    // The matcher keeps one level per group; deeper nesting cannot be matched.
    if (brackets + braces >= MaxLevels) return false;
  }
  return brackets == 0 && braces == 0;
}

TqxPicResult TqxPictureValidator::MatchAlternatives(Integer End) {
  if (ProcessLevel + 1 >= MaxLevels) return prSyntax;
  ++ProcessLevel;
  ProcessArray[static_cast<std::size_t>(ProcessLevel)] = TqxProcessData{End, false};
  struct Pop {
    Integer& Level;
    ~Pop() { --Level; }
  } pop{ProcessLevel};

  Integer startI = I;
  const Integer startJ = J;
  bool incompleteSeen = false;
  Integer incompleteI = 0;
  Integer incompleteJ = 0;
  for (;;) {
    TqxPicResult r = MatchSequence();
    // A complete alternative must get further into the text than an earlier
    // incomplete one.
    if (IsComplete(r) && incompleteSeen && J < incompleteJ) {
      r = prIncomplete;
      J = incompleteJ;
    }
    if (r != prError && r != prIncomplete) return r == prComplete && incompleteSeen ? prAmbiguous : r;

    TqxPicResult soFar = r;
    if (r == prIncomplete && !incompleteSeen) {
      incompleteSeen = true;
      incompleteI = I;
      incompleteJ = J;
    }
    I = startI;
    J = startJ;
    if (!AdvanceToNextAlternative()) {
      if (incompleteSeen) {
        I = incompleteI;
        J = incompleteJ;
        soFar = prIncomplete;
      }
      return soFar;
    }
    startI = I;
  }
}

TqxPicResult TqxPictureValidator::MatchSequence() {
  TqxPicResult s = prEmpty;
  const Integer end = LevelEnd();
  const Integer textLen = Len(Input);
  while (I != end && PicAt(I) != u',') {
    if (J > textLen) return AdjustForOptionalRest(s, I, end);
    Char& at = Input[static_cast<std::size_t>(J - 1)];
    const Char c = at;
    auto accept = [&](Char X) {
      at = X;
      ++J;
      ++I;
    };
    switch (PicAt(I)) {
      case u'#':
        if (!IsDigit(c)) return prError;
        accept(c);
        break;
      case u'?':
        if (!IsLetter(c)) return prError;
        accept(c);
        break;
      case u'&':
        if (!IsLetter(c)) return prError;
        accept(LocaleUpper(c));
        break;
      case u'~':
        if (!IsLetter(c)) return prError;
        accept(LocaleLower(c));
        break;
      case u'!': accept(LocaleUpper(c)); break;
      case u'@': accept(c); break;
      case u'*':
        s = MatchRepetition();
        if (!IsComplete(s)) return s;
        break;
      case u'{':
        s = MatchGroup();
        if (!IsComplete(s)) return s;
        break;
      case u'[':
        s = MatchGroup();
        if (IsIncomplete(s) || s == prSyntax) return s;
        if (s == prError) s = prAmbiguous;  // an optional group that does not match is skipped
        break;
      default: {
        if (PicAt(I) == u';') ++I;
        const Char p = PicAt(I);
        const bool finalBlank = c == u' ' && J == textLen;
        TqxProcessData& level = ProcessArray[static_cast<std::size_t>(ProcessLevel)];
        if (fw::AsciiUpper(p) != fw::AsciiUpper(c)) {
          if (level.SkipAutoFill || !finalBlank) return prError;
        } else if (finalBlank) {
          level.SkipAutoFill = true;
        }
        accept(p);
        break;
      }
    }
    s = s == prAmbiguous ? prIncompNoFill : prIncomplete;
  }
  return s == prIncompNoFill ? prAmbiguous : prComplete;
}

TqxPicResult TqxPictureValidator::AdjustForOptionalRest(TqxPicResult R, Integer K, Integer End) {
  if (!IsIncomplete(R)) return R;
  while (K < End) {
    const Char c = PicAt(K);
    if (c == u'[') {
      SkipItem(K, End);
    } else if (c == u'*' && !IsDigit(PicAt(K + 1))) {
      ++K;
      SkipItem(K, End);
    } else if (c == u'*') {
      if (PicAt(K + 2) != u'[' || K + 2 >= End) break;
      K += 2;
      SkipItem(K, End);
    } else if (c == u',') {
      SkipRestOfBraceGroup(K);
    } else if (c == u'{') {
      Integer after = K;
      SkipItem(after, End);
      if (!BraceGroupMayBeEmpty(K, after - 1)) break;
      K = after;
    } else {
      return R;
    }
  }
  return K >= End ? prAmbiguous : R;
}

bool TqxPictureValidator::BraceGroupMayBeEmpty(Integer Open, Integer Close) {
  Integer start = Open + 1;
  while (start <= Close) {
    Integer k = start;
    while (k < Close && PicAt(k) != u',') SkipItem(k, Close);
    if (AdjustForOptionalRest(prIncomplete, start, k) == prAmbiguous) return true;
    start = k + 1;
  }
  return false;
}

bool TqxPictureValidator::AdvanceToNextAlternative() {
  const Integer end = LevelEnd();
  while (I < end && PicAt(I) != u',') SkipItem(I, end);
  if (I < end && PicAt(I) == u',') ++I;
  return I < end;
}

namespace {

// Steps K over one item: a character (an escaped one with its ";"), a
// bracketed group, or a repetition with its item. A repetition's item is
// skipped as an item of its own, with depths starting at 0; the walk is kept
// on an explicit stack so a long run of "*" cannot exhaust the call stack.
// The walk never passes End. BraceDepth and WhileNonZero serve the skip of a
// brace group's remaining alternatives, which starts one brace deep and goes
// on while a depth is not zero.
void SkipWalk(const String& Pic, Integer& K, Integer End, Integer BraceDepth, bool WhileNonZero) {
  struct Depths {
    Integer Brackets = 0;
    Integer Braces = 0;
  };
  auto at = [&](Integer k) { return k >= 1 && k <= Len(Pic) ? Pic[static_cast<std::size_t>(k - 1)] : Char(0); };
  Depths outer{0, BraceDepth};
  std::vector<Depths> inner;  // the repeated items being skipped, innermost last
  auto goesOn = [&](const Depths& d, bool outermost) {
    return outermost && WhileNonZero ? d.Brackets != 0 || d.Braces != 0 : d.Brackets > 0 || d.Braces > 0;
  };
  for (;;) {
    if (K >= End) return;
    const Char c = at(K);
    if (c == u'*') {
      ++K;
      while (IsDigit(at(K))) ++K;
      inner.push_back(Depths{});
      continue;
    }
    Depths& d = inner.empty() ? outer : inner.back();
    switch (c) {
      case u'[': ++d.Brackets; break;
      case u']': --d.Brackets; break;
      case u'{': ++d.Braces; break;
      case u'}': --d.Braces; break;
      case u';': ++K; break;
      default: break;
    }
    ++K;
    for (;;) {
      if (inner.empty()) {
        if (!goesOn(outer, true)) return;
        break;
      }
      if (goesOn(inner.back(), false)) break;
      inner.pop_back();  // the repeated item is done: its repetition is too
    }
  }
}

}  // namespace

void TqxPictureValidator::SkipItem(Integer& K, Integer End) const { SkipWalk(Pic, K, End, 0, false); }

void TqxPictureValidator::SkipRestOfBraceGroup(Integer& K) const { SkipWalk(Pic, K, LevelEnd(), 1, true); }

Integer TqxPictureValidator::ItemEnd() const {
  Integer k = I;
  SkipItem(k, LevelEnd());
  return k;
}

TqxPicResult TqxPictureValidator::MatchGroup() {
  const Integer e = ItemEnd();
  ++I;
  const TqxPicResult r = MatchAlternatives(e - 1);
  if (!IsIncomplete(r)) I = e;
  return r;
}

TqxPicResult TqxPictureValidator::MatchRepetition() {
  ++I;
  Integer n = 0;
  constexpr Integer kMax = std::numeric_limits<Integer>::max();
  while (IsDigit(PicAt(I))) {
    const Integer d = PicAt(I) - u'0';
    n = n > (kMax - d) / 10 ? kMax : n * 10 + d;
    ++I;
  }
  if (LevelEnd() < I) return prSyntax;
  const Integer k = I;
  const Integer e = ItemEnd();
  TqxPicResult r = prEmpty;
  if (n > 0) {
    for (Integer round = 0; round < n; ++round) {
      I = k;
      const Integer before = J;
      r = MatchAlternatives(e);
      if (!IsComplete(r)) {
        // An optional item repeated over an exhausted text is satisfied.
        if (r == prEmpty) r = PicAt(I) == u'[' ? prComplete : prIncomplete;
        return r;
      }
      // A round that took no text leaves everything as it found it, so every
      // later round would answer the same.
      if (J == before) break;
    }
    I = e;
    return r;
  }
  for (;;) {
    I = k;
    const Integer before = J;
    r = MatchAlternatives(e);
    if (!IsComplete(r) || J == before) break;
  }
  if (r == prEmpty || r == prError) r = prAmbiguous;
  I = e;
  return r;
}
