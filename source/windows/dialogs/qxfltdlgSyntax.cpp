// The value syntax of a criterion: alternatives joined by one kind of
// operator word ("smith or jones", "a and b"), read as tokens with the
// library's token scanner (blanks skipped, double-quoted tokens kept whole
// without their quotes, one-character operator words as delimiters).
#include "platform/core/SysUtils.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxText.h"

namespace {

constexpr Integer kTokenFlags = qxstSkipBlanks | qxstQuoted | qxstStripQuotes;

Char CharAt(StringView S, Integer Index) { return S[static_cast<std::size_t>(Index - 1)]; }

bool IsBlankOrTab(Char C) { return C == u' ' || C == u'\t'; }

void AddDelimiter(String& Delimiters, StringView Word) {
  if (Word.size() == 1) Delimiters += Word[0];
}

// The next token from Position. The scanner steps over the character that
// ends a one-character token; when that character is a delimiter it is an
// operator word of its own, so it is left to be read next ("a|b" is "a",
// "|", "b", as "ab|c" is "ab", "|", "c"). False when only blanks are left;
// a pair of double quotes is an empty token.
bool NextToken(StringView Value, Integer& Position, StringView Delimiters, String& Token) {
  Token.clear();
  const Integer len = static_cast<Integer>(Value.size());
  if (Position < 1) return false;
  Integer start = Position;
  while (start <= len && IsBlankOrTab(CharAt(Value, start))) ++start;
  if (start > len) {
    Position = len + 1;
    return false;
  }
  const bool quoted = CharAt(Value, start) == u'"';
  qxStrScanToken(Value, Position, kTokenFlags, Delimiters, Token);
  if (quoted || Token.size() != 1 || qxCharInSet(Token[0], Delimiters)) return true;
  const Integer ender = Position - 1;
  if (ender > start && ender <= len && qxCharInSet(CharAt(Value, ender), Delimiters)) Position = ender;
  return true;
}

// An operator word matches a token in any letter case; an empty word never.
bool IsWord(StringView Token, StringView Word) { return !Word.empty() && qxStrSameText(Token, Word); }

// Only blanks and tabs from Position on.
bool UsedUp(StringView Value, Integer Position) {
  const Integer len = static_cast<Integer>(Value.size());
  if (Position < 1) return true;
  for (Integer i = Position; i <= len; ++i)
    if (!IsBlankOrTab(CharAt(Value, i))) return false;
  return true;
}

}  // namespace

void qxGetFilterOperator(StringView Value, const TqxFieldOperators* Operators, bool& IsOr, bool& IsAnd,
                         String& OperatorWord) {
  IsOr = false;
  IsAnd = false;
  OperatorWord.clear();
  const String& orWord = Operators->OrChar();
  const String& andWord = Operators->AndChar();
  String delimiters;
  AddDelimiter(delimiters, orWord);
  AddDelimiter(delimiters, andWord);
  Integer position = 1;
  String token;
  if (!NextToken(Value, position, delimiters, token)) return;  // the first token is never an operator
  while (NextToken(Value, position, delimiters, token)) {
    if (IsWord(token, orWord)) {
      IsOr = true;
      OperatorWord = orWord;
      return;
    }
    if (IsWord(token, andWord)) {
      IsAnd = true;
      OperatorWord = andWord;
      return;
    }
  }
}

void qxNextFilterAlternative(StringView Value, StringView OperatorWord, Integer& Position, String& Alternative) {
  Alternative.clear();
  if (Position < 1 || Position > static_cast<Integer>(Value.size())) {
    Position = -1;
    return;
  }
  String delimiters;
  AddDelimiter(delimiters, OperatorWord);
  String token;
  bool collected = false;
  for (;;) {
    if (!NextToken(Value, Position, delimiters, token)) {
      Position = -1;
      return;
    }
    if (IsWord(token, OperatorWord)) {
      if (!collected) Alternative = String(OperatorWord);
      break;
    }
    if (collected) Alternative += u' ';
    Alternative += token;
    collected = true;
    if (Position > static_cast<Integer>(Value.size())) break;
  }
  if (UsedUp(Value, Position)) Position = -1;
}
