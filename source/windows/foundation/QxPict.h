// The picture-mask validator: a picture describes the shape of a text (digit
// and letter places, literals between them, optional, repeated and
// alternative parts, case conversion), and TqxPictureValidator matches a text
// against it, rewriting the matched characters in place.
//
// Picture characters: # a digit; ? a letter; & a letter made upper case; ~ a
// letter made lower case; ! any character made upper case; @ any character;
// ; the next character is a literal; *n item, the item exactly n times, *
// item any number of times (none included); [..] an optional group; {..} a
// group; , separates alternatives of the enclosing group (or of the whole
// picture); anything else is a literal the text must hold there, compared
// with ASCII letters in upper case and written back as the picture has it.
// A letter is A-Z, a-z or any character above 128; case conversion is the
// locale's, one character at a time.
//
// What callers rely on:
// - Picture answers prComplete, prIncomplete (a valid beginning), prEmpty,
//   prError or prSyntax, never the two internal results. prError leaves the
//   text rewritten as far as it matched; prSyntax leaves it untouched.
// - A blank that is the text's last character stands in for any literal
//   ("555 " against ###-#### becomes "555-").
// - Auto-fill appends the literals that follow an incomplete text up to the
//   next place to type; a fill that would make the text wrong is undone and
//   the answer stays prIncomplete.
// - The first alternative that matches completely ends its group: a longer
//   alternative must come before its prefix ({Mrs,Mr}).
// - Malformed pictures: empty, ending in ";" or in an unescaped "*", or with
//   unbalanced brackets ("[" "]" and "{" "}" are counted, not paired). The
//   constructor sets Status 1 for them and every Picture call answers
//   prSyntax. Groups and repetitions nested deeper than 254 levels answer
//   prSyntax too. Positions, lengths and counts are full-width integers: a
//   text or picture of any length is matched, and a count that overflows
//   saturates.
// - Nothing is cached between calls; a validator may be used again.
//
// What a match costs: a sub-match (the alternatives of a group or of a
// repeated item, or the rounds left of a repetition without a count, from
// one place in the picture and one place in the text) is worked out once
// and recalled after that while the characters it read are as they were
// (one that leaves characters rewritten is not kept). So a match takes
// about (picture length) x (text length) steps however repetitions nest.
// Two things add to that: a repetition with a count goes through its
// rounds (each recalled, at most one per character of the text) every time
// it is entered, and rewrites that keep changing characters already read
// (a letter's case turned back and forth by different parts of the
// picture) make what read them be worked out again; neither is ever more
// work than matching without remembering. Steps counts the steps of the
// last Picture call: the picture items stepped over and the sub-matches
// entered, worked out or recalled.
#pragma once

#include <vector>

#include "platform/core/Events.h"

// Result of a match, in this order (stored as one byte). prAmbiguous and
// prIncompNoFill are internal and never answered by Picture.
enum TqxPicResult : Byte {
  prComplete,
  prIncomplete,
  prEmpty,
  prError,
  prSyntax,
  prAmbiguous,
  prIncompNoFill,
};

// One nesting level of the matcher: where its region of the picture ends
// (exclusive) and whether a final blank of the text has stood in for a
// blank literal at this level.
struct TqxProcessData {
  Integer TermCh = 0;
  bool SkipAutoFill = false;
};

class TqxPictureValidator : public TObject {
  DECLARE_CLASS(TqxPictureValidator, TObject)
 public:
  // Levels of the matcher, the top level included.
  static constexpr Integer MaxLevels = 255;

  TqxPictureValidator(const String& APic, bool AutoFill);

  bool isSyntaxError() const { return Status == 1; }

  // ---- Virtual operations, in their slot order ----
  // True for an empty picture; otherwise Picture(S, the construction's
  // auto-fill unless SuppressFill) is not prError. S may be filled.
  virtual bool IsValidInput(String& S, bool SuppressFill);
  // True for an empty picture; otherwise Picture on a copy of S without
  // fill answers prComplete or prEmpty.
  virtual bool IsValid(const String& S);
  virtual TqxPicResult Picture(String& AInput, bool AutoFill);

  // The steps of the last Picture call (see the cost above).
  Int64 Steps() const { return FSteps; }

  Word Status = 0;   // 0 usable, 1 malformed picture
  Word Options = 0;  // bit 0: auto-fill asked for at construction
  String Pic;
  String Input;
  Integer I = 0;  // current picture position (1-based)
  Integer J = 0;  // current text position (1-based)
  std::vector<TqxProcessData> ProcessArray;
  Integer ProcessLevel = -1;

 private:
  struct TMatchMemo;  // what a running match remembers; Picture's own

  TMatchMemo* Memo = nullptr;
  Int64 FSteps = 0;

  Char PicAt(Integer K) const;
  bool CheckPictureSyntax() const;
  TqxPicResult MatchAlternatives(Integer End);
  TqxPicResult WorkOutAlternatives(Integer End);
  TqxPicResult MatchSequence();
  TqxPicResult MatchGroup();
  TqxPicResult MatchRepetition();
  TqxPicResult AdjustForOptionalRest(TqxPicResult R, Integer K, Integer End);
  bool RestIsOptional(Integer K, Integer End);
  bool BraceGroupMayBeEmpty(Integer Open, Integer Close);
  bool AdvanceToNextAlternative();
  void SkipItem(Integer& K, Integer End) const;
  void SkipRestOfBraceGroup(Integer& K) const;
  Integer ItemEnd() const;
  void Put(Char X);
  Integer LevelEnd() const { return ProcessArray[static_cast<std::size_t>(ProcessLevel)].TermCh; }
};
