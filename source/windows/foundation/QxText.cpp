/*
 * Implements the text helpers declared in QxText.h on StringView, with the caller's 1-based
 * positions turned into 0-based view indices by the local Part and At helpers. qxStrSplit and the
 * qx list helpers share SplitItems, and qxStrSplit copies its pieces into a TStrings between
 * BeginUpdate and EndUpdate. The three scanners (qxStrNextToken, qxStrScanToken, qxStrNextWord)
 * read from the caller's Position and write the next start back into it, so a caller walks a line
 * by passing the same variable to each call.
 */
#include "source/windows/foundation/QxText.h"

#include <algorithm>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

// The set that qxStrTrimWhitespace strips from both ends.
const String qxWhitespaceChars = u" \t";

namespace {

bool IsBlankOrTab(Char c) { return c == u' ' || c == u'\t'; }

// The part of S from 1-based Index, Count units long, clipped to S.
String Part(StringView S, Integer Index, Integer Count) {
  // An Index outside the text or a Count of zero or less gives empty before substr is reached; a
  // Count running past the end is clipped by substr, so Part("abc", 2, 10) is "bc".
  if (Index < 1 || Count <= 0 || Index > Length(S)) return String();
  return String(S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count)));
}

// No bounds check: every caller tests Index against the length first.
Char At(StringView S, Integer Index) { return S[static_cast<std::size_t>(Index - 1)]; }

}  // namespace

bool qxStrSameText(StringView A, StringView B) {
  // The upper-casing keeps the length: texts of other lengths differ without
  // the two copies (the class-name tests walk whole class chains).
  return A.size() == B.size() && AnsiUpperCase(A) == AnsiUpperCase(B);
}

bool qxCharInSet(Char Ch, StringView S) { return S.find(Ch) != StringView::npos; }

Integer qxStrCountChar(StringView S, Char Ch) { return static_cast<Integer>(std::count(S.begin(), S.end(), Ch)); }

String qxStrBeforeChar(StringView S, Char Ch) {
  const std::size_t k = S.find(Ch);
  return k == StringView::npos ? String() : String(S.substr(0, k));
}

String qxStrAfterChar(StringView S, Char Ch) {
  const std::size_t k = S.find(Ch);
  return k == StringView::npos ? String() : String(S.substr(k + 1));
}

String qxStrFileBaseName(StringView Path) {
  const std::size_t slash = Path.find_last_of(u"/\\");
  const StringView name = slash == StringView::npos ? Path : Path.substr(slash + 1);
  // The first dot of the name after the last separator, so a dot in a folder does not count:
  // "C:\x.y\file.tar.gz" gives "file".
  const std::size_t dot = name.find(u'.');
  return dot == StringView::npos ? String() : String(name.substr(0, dot));
}

namespace qx {
std::vector<String> SplitItems(StringView S, StringView Separator) {
  std::vector<String> items;
  std::size_t start = 0;
  for (;;) {
    // An empty separator is treated as not found, so S comes back as one item; find with an empty
    // pattern would otherwise match at every start.
    const std::size_t k = Separator.empty() ? StringView::npos : S.find(Separator, start);
    if (k == StringView::npos) {
      items.emplace_back(S.substr(start));
      return items;
    }
    items.emplace_back(S.substr(start, k - start));
    // Only one unit is skipped: with separator ", " the text "a, b" gives "a" and " b".
    start = k + 1;
  }
}

String Item(const std::vector<String>& Items, std::size_t Index) {
  return Index < Items.size() ? Items[Index] : String();
}
}  // namespace qx

void qxStrSplit(StringView S, StringView Separator, TStrings* List) {
  const std::vector<String> items = qx::SplitItems(S, Separator);
  List->BeginUpdate();
  // EndUpdate is paired with BeginUpdate on the exception path too, so a failing Clear or Add does
  // not leave List in update mode.
  try {
    List->Clear();
    for (const String& item : items) List->Add(item);
  } catch (...) {
    List->EndUpdate();
    throw;
  }
  List->EndUpdate();
}

void qxStrNextToken(StringView S, StringView Separator, Integer& Position, String& Token) {
  Token.clear();
  if (Position <= 0) return;
  if (Position > Length(S)) {
    Position = -1;
    return;
  }
  // rest is 0-based, and the k found in it is added back to the 1-based Position at the end.
  const StringView rest = S.substr(static_cast<std::size_t>(Position - 1));
  std::size_t k;
  std::size_t used;
  if (Separator.size() == 1) {
    k = rest.find(Separator[0]);
    used = 1;
  } else {
    // The search runs on an upper-cased copy of rest, whose length matches rest, so k also indexes
    // rest. For S "a and b", Separator "and" and Position 1: word is " AND ", k is 1, Token is "a"
    // and Position becomes 1 + 1 + 5 = 7, on the "b".
    const String word = u" " + UpperCase(Separator) + u" ";
    k = Separator.empty() ? StringView::npos : UpperCase(rest).find(word);
    used = word.size();
  }
  if (k == StringView::npos) {
    Token = String(rest);
    Position = -1;
    return;
  }
  Token = String(rest.substr(0, k));
  Position += static_cast<Integer>(k + used);
}

void qxStrTrimLeftChars(String& S, StringView Chars) {
  // When every character is in Chars, k is npos and the whole string is erased.
  const std::size_t k = S.find_first_not_of(Chars);
  S.erase(0, k == String::npos ? S.size() : k);
}

void qxStrTrimRightChars(String& S, StringView Chars) {
  const std::size_t k = S.find_last_not_of(Chars);
  // When every character is in Chars, k is npos and the erase starts at 0, leaving the string
  // empty.
  S.erase(k == String::npos ? 0 : k + 1);
}

void qxStrTrimWhitespace(String& S) {
  qxStrTrimLeftChars(S, qxWhitespaceChars);
  qxStrTrimRightChars(S, qxWhitespaceChars);
}

String qxStrRemoveChar(StringView S, Char Ch) {
  String r;
  // The result is at most as long as S, so a single reservation covers it.
  r.reserve(S.size());
  for (Char c : S)
    if (c != Ch) r += c;
  return r;
}

String qxStrReplaceChar(StringView S, Char OldCh, Char NewCh) {
  String r(S);
  std::replace(r.begin(), r.end(), OldCh, NewCh);
  return r;
}

String qxStrReplaceCharWithText(StringView S, Char Ch, StringView Text) {
  String r;
  r.reserve(S.size());
  for (Char c : S) {
    if (c == Ch) r += Text;
    else r += c;
  }
  return r;
}

void qxStrScanToken(StringView S, Integer& Position, Integer Flags, StringView Delimiters, String& Token) {
  Token.clear();
  const Integer len = Length(S);
  if (Position <= 0 || Position > len) return;
  Integer i = Position;
  if (Flags & qxstSkipBlanks) {
    while (i <= len && IsBlankOrTab(At(S, i))) ++i;
    // Position moves past the blanks, so both the quoted and the plain token start at the first
    // character that is not blank.
    Position = i;
  }
  if ((Flags & qxstQuoted) && i <= len && At(S, i) == u'"') {
    ++i;
    while (i <= len && At(S, i) != u'"') ++i;
    if (i <= len) {
      // The token keeps both quotes here: for "\"ab\" c" from 1 the scan stops on the closing
      // quote at 4, Token is "\"ab\"" and Position becomes 5.
      Token = Part(S, Position, i - Position + 1);
      Position = i + 1;
    } else {
      // An unclosed quote takes the rest of the text, and Position moves past the end.
      Token = Part(S, Position, len - Position + 1);
      Position = len + 1;
    }
    // Only a double quote opens a quoted token, but a leading double or single quote is removed,
    // and then a trailing one of either kind.
    if ((Flags & qxstStripQuotes) && !Token.empty() && (Token[0] == u'"' || Token[0] == u'\'')) {
      Token.erase(0, 1);
      if (!Token.empty() && (Token.back() == u'"' || Token.back() == u'\'')) Token.pop_back();
    }
    return;
  }
  // Characters below lowest end the token. With qxstBlanksInToken set, only control characters do;
  // otherwise the blank does too.
  const Char lowest = (Flags & qxstBlanksInToken) ? u' ' : Char(u' ' + 1);
  while (i <= len && !qxCharInSet(At(S, i), Delimiters) && At(S, i) >= lowest) ++i;
  // max(1, ...) makes the token at least one unit long: for ",b" from 1 the scan stops at once,
  // Token is "," and Position becomes 2.
  Token = Part(S, Position, std::max(1, i - Position));
  // After a longer token Position stays on the character that stopped it: "ab,c" gives "ab" with
  // Position 3, and the next call returns "," as a token of its own.
  Position = Token.size() >= 2 ? i : i + 1;
}

void qxStrNextWord(StringView S, Integer& Position, String& Word) {
  Word.clear();
  const Integer len = Length(S);
  if (Position <= 0 || Position > len) return;
  Integer i = Position;
  while (i <= len && IsBlankOrTab(At(S, i))) ++i;
  Position = i;
  if (i <= len && (At(S, i) == u'"' || At(S, i) == u'\'')) {
    const Char quote = At(S, i);
    Integer j = i + 1;
    while (j <= len && At(S, j) != quote) ++j;
    if (j <= len) {
      // Both quotes stay in the word, and Position moves past the closing quote.
      Word = Part(S, i, j - i + 1);
      Position = j + 1;
    }
    return;
  }
  // Only upper-case letters count as word characters, so lower-case text breaks into one-character
  // words: "abc" from 1 gives "a", with Position 2.
  auto isWordChar = [](Char c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'$' || c == u'.' || c == u'_';
  };
  while (i <= len && isWordChar(At(S, i))) ++i;
  Word = Part(S, Position, std::max(1, i - Position));
  // As in qxStrScanToken, a one-unit word also skips the character after it.
  Position = Word.size() >= 2 ? i : i + 1;
}
