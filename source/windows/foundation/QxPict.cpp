#include "source/windows/foundation/QxPict.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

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

// What one Picture call remembers. The picture's own facts (where an item
// ends, whether the rest of a region may be left out) hold for the whole
// call; the answers of sub-matches hold for one pass over one text.
//
// A sub-match's answer depends on the picture, the place it starts from,
// its region's end and nesting level, and the characters from its starting
// place on as they are when it starts (it never looks before that place).
// It is recalled only while the characters it read are as they were: every
// rewrite that changes a character is logged, and a tree over the text
// keeps, per range of places, the log's length at the latest change there.
// A sub-match whose rewrites leave any character changed is not remembered
// (run again it would start from other characters); one whose rewrites all
// came back to the characters it found (a case turned and turned back by
// two alternatives) is.
struct TqxPictureValidator::TMatchMemo {
  struct TAnswer {
    Integer End = 0;    // the region's end it was worked out for
    Integer Level = 0;  // and the nesting level
    TqxPicResult R = prEmpty;
    Integer I = 0;  // where it left the picture and the text
    Integer J = 0;
    Integer ReadTo = 0;    // the last text place it read (before its start when none)
    std::size_t Time = 0;  // the log's length when it was remembered
  };
  // Where a sub-match started: its text place, the log's length then and,
  // once it is over, whether the characters it changed are back as they were.
  struct TStart {
    Integer From = 0;
    std::size_t Mark = 0;
    bool Unchanged = false;
  };

  // Per picture place, for the region end last asked about there (nearly
  // always the only one): where the item starting there ends, and whether
  // the rest of the region may be left out (a "," in it skips its group up
  // to the level's end, so that end is kept too). End 0: not known yet.
  struct TItemEnd {
    Integer End = 0;
    Integer After = 0;
  };
  struct TOptionalRest {
    Integer End = 0;
    Integer LevelEnd = 0;
    bool Optional = false;
  };
  std::vector<TItemEnd> ItemEnds;
  std::vector<TOptionalRest> OptionalRests;
  std::unordered_map<std::uint64_t, TAnswer> Answers;  // by (place, text place, rounds or not)
  std::vector<std::pair<Integer, Char>> Log;           // each change: text place, former character
  std::size_t Places = 0;                              // text places, 0 to the text's length
  std::vector<std::size_t> LatestChange;               // the tree: leaf of place p at Places + p
  std::vector<std::size_t> SeenIn;                     // scratch of CheckUnchanged, per text place
  std::vector<char> Differs;
  std::size_t Checks = 0;
  std::vector<TStart> Rounds;  // the rounds of the repetitions being matched
  Integer ReadTo = 0;          // the last text place read by the sub-match being worked out

  explicit TMatchMemo(Integer PictureLength)
      : ItemEnds(static_cast<std::size_t>(PictureLength) + 3), OptionalRests(ItemEnds.size()) {}

  void StartPass(Integer TextLength) {
    Answers.clear();
    Log.clear();
    Places = static_cast<std::size_t>(TextLength) + 1;
    LatestChange.assign(2 * Places, 0);
    SeenIn.assign(Places, 0);
    Differs.assign(Places, 0);
    Checks = 0;
    Rounds.clear();
    ReadTo = 0;
  }

  static std::uint64_t Key(Integer Place, Integer TextPlace, bool OfRounds) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Place)) << 33) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(TextPlace)) << 1) | (OfRounds ? 1 : 0);
  }

  // A change of the character at Place is logged; every range holding
  // Place has its latest change now (the log only grows).
  void Changed(Integer Place, Char Former) {
    Log.emplace_back(Place, Former);
    for (std::size_t k = static_cast<std::size_t>(Place) + Places; k > 0; k >>= 1) LatestChange[k] = Log.size();
  }

  // The log's length at the latest change of a place in From..To.
  std::size_t LatestIn(Integer From, Integer To) const {
    std::size_t latest = 0;
    for (std::size_t l = static_cast<std::size_t>(From) + Places, r = static_cast<std::size_t>(To) + 1 + Places; l < r;
         l >>= 1, r >>= 1) {
      if (l & 1) latest = std::max(latest, LatestChange[l++]);
      if (r & 1) latest = std::max(latest, LatestChange[--r]);
    }
    return latest;
  }

  // The answer remembered under K for a sub-match starting at text place
  // From, when it was worked out for the same region end and level and no
  // character it read has changed since; else nil.
  const TAnswer* Recall(std::uint64_t K, Integer End, Integer Level, Integer From) const {
    const auto known = Answers.find(K);
    if (known == Answers.end()) return nullptr;
    const TAnswer& a = known->second;
    if (a.End != End || a.Level != Level) return nullptr;
    if (a.ReadTo >= From && LatestIn(From, a.ReadTo) > a.Time) return nullptr;
    return &a;
  }

  // For Count starts in the order they were made: whether every character
  // changed since each holds again the character it held then. One walk
  // back over the log, keeping for each place its earliest change seen.
  void CheckUnchanged(const String& Text, TStart* Starts, std::size_t Count) {
    ++Checks;
    std::size_t differing = 0;
    std::size_t k = Log.size();
    for (std::size_t m = Count; m-- > 0;) {
      for (; k > Starts[m].Mark; --k) {
        const auto [place, former] = Log[k - 1];
        const std::size_t p = static_cast<std::size_t>(place);
        if (SeenIn[p] == Checks && Differs[p]) --differing;
        SeenIn[p] = Checks;
        Differs[p] = Text[p - 1] != former;
        if (Differs[p]) ++differing;
      }
      Starts[m].Unchanged = differing == 0;
    }
  }
};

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
  FSteps = 0;
  Input = AInput;
  const String saved = AInput;
  if (!CheckPictureSyntax()) return prSyntax;
  ProcessLevel = -1;
  ProcessArray.assign(static_cast<std::size_t>(MaxLevels), TqxProcessData{});
  if (Input.empty()) return prEmpty;

  TMatchMemo memo(Len(Pic));
  struct Forget {
    TMatchMemo*& Memo;
    ~Forget() { Memo = nullptr; }
  } forget{Memo};
  Memo = &memo;
  memo.StartPass(Len(Input));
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
      memo.StartPass(Len(Input));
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
  ++FSteps;
  TMatchMemo& m = *Memo;
  const std::uint64_t key = TMatchMemo::Key(I, J, false);
  const Integer from = J;
  if (const TMatchMemo::TAnswer* a = m.Recall(key, End, ProcessLevel, from)) {
    I = a->I;
    J = a->J;
    m.ReadTo = std::max(m.ReadTo, a->ReadTo);
    return a->R;
  }
  const Integer readBefore = m.ReadTo;
  m.ReadTo = from - 1;
  TMatchMemo::TStart start{from, m.Log.size(), false};
  const TqxPicResult r = WorkOutAlternatives(End);
  m.CheckUnchanged(Input, &start, 1);
  if (start.Unchanged) m.Answers[key] = {End, ProcessLevel, r, I, J, m.ReadTo, m.Log.size()};
  m.ReadTo = std::max(readBefore, m.ReadTo);
  return r;
}

TqxPicResult TqxPictureValidator::WorkOutAlternatives(Integer End) {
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
    ++FSteps;
    if (J > textLen) return AdjustForOptionalRest(s, I, end);
    const Char c = Input[static_cast<std::size_t>(J - 1)];
    Memo->ReadTo = std::max(Memo->ReadTo, J);
    auto accept = [&](Char X) {
      Put(X);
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

void TqxPictureValidator::Put(Char X) {
  Char& at = Input[static_cast<std::size_t>(J - 1)];
  if (at == X) return;
  Memo->Changed(J, at);
  at = X;
}

TqxPicResult TqxPictureValidator::AdjustForOptionalRest(TqxPicResult R, Integer K, Integer End) {
  if (!IsIncomplete(R)) return R;
  return RestIsOptional(K, End) ? prAmbiguous : R;
}

// Whether the items from K up to End may all be left out.
bool TqxPictureValidator::RestIsOptional(Integer K, Integer End) {
  const Integer from = K;
  const bool kept = from >= 1 && static_cast<std::size_t>(from) < Memo->OptionalRests.size();
  if (kept) {
    const TMatchMemo::TOptionalRest& known = Memo->OptionalRests[static_cast<std::size_t>(from)];
    if (known.End == End && known.LevelEnd == LevelEnd()) return known.Optional;
  }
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
      break;
    }
  }
  const bool optional = K >= End;
  if (kept) Memo->OptionalRests[static_cast<std::size_t>(from)] = {End, LevelEnd(), optional};
  return optional;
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

void TqxPictureValidator::SkipItem(Integer& K, Integer End) const {
  if (K < 1 || static_cast<std::size_t>(K) >= Memo->ItemEnds.size()) return SkipWalk(Pic, K, End, 0, false);
  TMatchMemo::TItemEnd& known = Memo->ItemEnds[static_cast<std::size_t>(K)];
  if (known.End != End) {
    known.End = End;
    known.After = K;
    SkipWalk(Pic, known.After, End, 0, false);
  }
  K = known.After;
}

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
  // Without a count the rounds go on until one fails or takes no text. The
  // rounds left from a text place go the same way whichever round reached
  // it, so their outcome is remembered for every place a round started at.
  TMatchMemo& m = *Memo;
  const std::size_t first = m.Rounds.size();
  for (;;) {
    const Integer before = J;
    if (const TMatchMemo::TAnswer* a = m.Recall(TMatchMemo::Key(k, before, true), e, ProcessLevel, before)) {
      r = a->R;
      J = a->J;
      m.ReadTo = std::max(m.ReadTo, a->ReadTo);
      break;
    }
    m.Rounds.push_back({before, m.Log.size(), false});
    I = k;
    r = MatchAlternatives(e);
    if (!IsComplete(r) || J == before) break;
  }
  m.CheckUnchanged(Input, m.Rounds.data() + first, m.Rounds.size() - first);
  for (std::size_t n = first; n < m.Rounds.size(); ++n)
    if (m.Rounds[n].Unchanged)
      m.Answers[TMatchMemo::Key(k, m.Rounds[n].From, true)] = {e, ProcessLevel, r, e, J, m.ReadTo, m.Log.size()};
  m.Rounds.resize(first);
  if (r == prEmpty || r == prError) r = prAmbiguous;
  I = e;
  return r;
}
