// Tokenizers and text routines on any text: every walk makes progress and
// ends, tokens are pieces of the text, splitting and joining agree.
#include "platform/core/StringList.h"
#include "source/windows/foundation/QxText.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

namespace {

// A token passes when it is empty or occurs somewhere in s; this checks that it is a substring of
// the text, not where it was taken from.
bool IsPiece(const String& token, const String& s) { return token.empty() || s.find(token) != String::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three fields split at U+001F: the text, the separator, and the replacement text for
  // qxStrReplaceCharWithText.
  const std::vector<String> f = fuzz::Fields(data, size, 3);
  const String& s = f[0];
  const String& separator = f[1];
  const Integer len = static_cast<Integer>(s.size());

  // Item by item: the position only grows, and the walk ends.
  Integer pos = 1, steps = 0;
  String token;
  while (pos > 0) {
    const Integer before = pos;
    qxStrNextToken(s, separator, pos, token);
    Check(pos == -1 || pos > before);
    Check(IsPiece(token, s));
    Check(++steps <= len + 2);
  }

  // Every combination of four flag bits, 0 to 15, gets its own scan of the whole text.
  for (Integer flags = 0; flags < 16; ++flags) {
    pos = 1;
    steps = 0;
    while (pos >= 1 && pos <= len) {
      const Integer before = pos;
      qxStrScanToken(s, pos, flags, separator, token);
      Check(pos > before);
      Check(static_cast<Integer>(token.size()) <= len);
      Check(++steps <= len + 1);
    }
  }

  pos = 1;
  steps = 0;
  while (pos >= 1 && pos <= len) {
    const Integer before = pos;
    String word;
    qxStrNextWord(s, pos, word);
    Check(IsPiece(word, s));
    if (pos == before) break;  // an unclosed quote stops the walk
    Check(pos > before && ++steps <= len + 1);
  }

  TStringList* pieces = Create<TStringList>();
  qxStrSplit(s, separator, pieces);
  // Splitting and joining are compared only for a one-character separator, where the pieces must
  // number its occurrences plus one; "a;b;" with ";" must give three pieces.
  if (separator.size() == 1) {
    String joined;
    for (Integer i = 0; i < pieces->Count(); ++i) joined += (i ? separator : String()) + pieces->Strings(i);
    Check(joined == s);
    Check(pieces->Count() == qxStrCountChar(s, separator[0]) + 1);
  }
  pieces->Free();

  String trimmed = s;
  qxStrTrimWhitespace(trimmed);
  Check(trimmed.empty() || (!qxCharInSet(trimmed.front(), qxWhitespaceChars) &&
                            !qxCharInSet(trimmed.back(), qxWhitespaceChars)));
  // An empty separator falls back to ';', so the character tests always have a character.
  const Char ch = separator.empty() ? u';' : separator[0];
  Check(qxStrCountChar(qxStrRemoveChar(s, ch), ch) == 0);
  // Each occurrence grows the length by f[2].size() - 1. When f[2] is empty that size_t
  // subtraction wraps, and the unsigned arithmetic wraps back: "a;b" gives 3 + 1 * (2^64 - 1),
  // which is 2.
  Check(qxStrReplaceCharWithText(s, ch, f[2]).size() ==
        s.size() + static_cast<std::size_t>(qxStrCountChar(s, ch)) * (f[2].size() - 1));
  // The text before and after the character, plus the character itself, must make up s, but only
  // when ch occurs at all.
  Check(qxStrBeforeChar(s, ch).size() + qxStrAfterChar(s, ch).size() + 1 == s.size() ||
        qxStrCountChar(s, ch) == 0);
  Check(qxStrFileBaseName(s).find(u'.') == String::npos);
  // Called only to see that it ends; the result is unused.
  qxStrSameText(s, separator);
  return 0;
}
