/*
 * Tests of the text helpers, each case checked against its expected words or items: token walking,
 * splitting, cutting, trimming and replacing characters, file base names, case-blind comparison,
 * and the flag-driven scanner and word reader. The token tests thread one 1-based position through
 * repeated calls and record the token and position after each call. Every call starts from a token
 * of "junk", so a call that left its token untouched would show in the result.
 */
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "source/windows/foundation/QxText.h"

using qxtest::Lines;

namespace {

// One call's outcome: the token it gave and the position it left for the next call.
struct TokenStep {
  String Token;
  Integer Position;
};

// Calls qxStrNextToken Steps times from position 1, each call starting where the last one left
// pos. For "a;b" with ";" this records "a" at 3, "b" at -1, then "" at -1.
std::vector<TokenStep> WalkTokens(StringView s, StringView separator, Integer steps) {
  std::vector<TokenStep> out;
  Integer pos = 1;
  for (Integer i = 0; i < steps; ++i) {
    String token = u"junk";
    qxStrNextToken(s, separator, pos, token);
    out.push_back({token, pos});
  }
  return out;
}

// Equality and printing for TokenStep, so gtest can compare vectors of steps and show the token
// and position of a mismatch.
bool operator==(const TokenStep& a, const TokenStep& b) { return a.Token == b.Token && a.Position == b.Position; }
void PrintTo(const TokenStep& s, std::ostream* os) { *os << '"' << StringToUtf8(s.Token) << "\" at " << s.Position; }

}  // namespace

// After the last item the position is -1, and later calls keep it there and give empty tokens.
// Each tab ends an item, so the leading tab and each trailing tab yield empty tokens.
TEST(QxText, NextTokenWalksItemsThenStaysAtMinusOneWithEmptyTokens) {
  struct Case {
    String Line, Separator;
    std::vector<TokenStep> Steps;
  } cases[] = {
      {u"a;b", u";", {{u"a", 3}, {u"b", -1}, {u"", -1}}},
      {u"x AND y", u"and", {{u"x", 7}, {u"y", -1}}},
      // A word separator matches only between blanks, in any ASCII case.
      {u"sand and Andes", u"AND", {{u"sand", 10}, {u"Andes", -1}}},
      {u"\tfield\t\t", u"\t", {{u"", 2}, {u"field", 8}, {u"", 9}, {u"", -1}}},
      {u"", u";", {{u"", -1}}},
  };
  for (const Case& c : cases) {
    // Names the input line in any failure message for this case.
    SCOPED_TRACE(StringToUtf8(c.Line));
    EXPECT_EQ(WalkTokens(c.Line, c.Separator, static_cast<Integer>(c.Steps.size())), c.Steps);
  }
}

// Positions of 0 or below are returned unchanged, while the token is still overwritten with "".
TEST(QxText, NextTokenLeavesAPositionOfZeroOrBelowAlone) {
  for (Integer start : {0, -1, -7}) {
    Integer pos = start;
    String token = u"old";
    qxStrNextToken(u"a;b", u";", pos, token);
    EXPECT_EQ(pos, start);
    EXPECT_EQ(token, u"");
  }
}

// The list starts with "stale" and is reused across every case, so each expected result also shows
// that qxStrSplit clears the list first. With "<>" only one character is skipped, so ">b" keeps
// the rest of the separator. An empty separator gives the whole text as one item.
TEST(QxText, SplitKeepsEmptyItemsAndSkipsOneCharacterPerSeparator) {
  auto list = qxtest::List({u"stale"});
  struct Case {
    String Text, Separator;
    std::vector<String> Items;
  } cases[] = {
      {u"a;;b;", u";", {u"a", u"", u"b", u""}},
      {u"", u";", {u""}},
      {u"one", u";", {u"one"}},
      {u"a<>b", u"<>", {u"a", u">b"}},
      {u"a;b", u"", {u"a;b"}},
  };
  for (const Case& c : cases) {
    qxStrSplit(c.Text, c.Separator, list.get());
    EXPECT_EQ(Lines(list.get()), c.Items) << StringToUtf8(c.Text);
  }
}

TEST(QxText, CuttingTrimmingAndReplacingFollowTheirCharacters) {
  // Both cuts use the first '=', and both give "" when the character is absent.
  EXPECT_EQ(qxStrBeforeChar(u"name=value=x", u'='), u"name");
  EXPECT_EQ(qxStrAfterChar(u"name=value=x", u'='), u"value=x");
  EXPECT_EQ(qxStrBeforeChar(u"plain", u'='), u"");
  EXPECT_EQ(qxStrAfterChar(u"plain", u'='), u"");
  EXPECT_EQ(qxStrCountChar(u"a;b;;c", u';'), 3);
  EXPECT_TRUE(qxCharInSet(u'\t', qxWhitespaceChars));
  EXPECT_FALSE(qxCharInSet(u'\n', qxWhitespaceChars));

  String s = u" \t x y \t";
  qxStrTrimWhitespace(s);
  EXPECT_EQ(s, u"x y");
  s = u"--==";
  qxStrTrimLeftChars(s, u"-=");
  EXPECT_EQ(s, u"");
  s = u"0012300";
  qxStrTrimRightChars(s, u"0");
  EXPECT_EQ(s, u"00123");

  EXPECT_EQ(qxStrRemoveChar(u"a~b~~c", u'~'), u"abc");
  EXPECT_EQ(qxStrReplaceChar(u"a~b~", u'~', u' '), u"a b ");
  EXPECT_EQ(qxStrReplaceChar(u"a~b", u'~', u'~'), u"a~b");
  EXPECT_EQ(qxStrReplaceCharWithText(u"a;b;", u';', u";;"), u"a;;b;;");
  EXPECT_EQ(qxStrReplaceCharWithText(u"~", u'~', u"<BR>"), u"<BR>");
}

// A dot in a directory name is ignored ("/dir.d/file" gives ""), and a name that starts with a dot
// gives "".
TEST(QxText, FileBaseNameCutsBeforeTheFirstDotAndIsEmptyWithoutOne) {
  struct Case {
    String Path, Base;
  } cases[] = {
      {u"/data/report.final.rtf", u"report"}, {u"C:\\docs\\letter.doc", u"letter"}, {u"/data/README", u""},
      {u"archive.tar.gz", u"archive"},         {u"/dir.d/file", u""},                 {u".hidden", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(qxStrFileBaseName(c.Path), c.Base) << StringToUtf8(c.Path);
}

// Case folding reaches beyond ASCII, but distinct characters such as the traditional and
// simplified forms stay unequal.
TEST(QxText, SameTextUsesTheLocaleUpperCase) {
  EXPECT_TRUE(qxStrSameText(u"CustName", u"CUSTNAME"));
  EXPECT_TRUE(qxStrSameText(u"ärger", u"ÄRGER"));
  EXPECT_TRUE(qxStrSameText(u"客戶", u"客戶"));
  EXPECT_FALSE(qxStrSameText(u"客戶", u"客户"));
}

TEST(QxText, ScanTokenFollowsItsFlagsAndOneCharacterRule) {
  struct Case {
    String Text;
    Integer Flags;
    String Delimiters;
    std::vector<TokenStep> Steps;
  } cases[] = {
      // A delimiter met at once is a token of its own.
      {u"ab,c", 0, u",", {{u"ab", 3}, {u",", 4}, {u"c", 6}, {u"", 6}}},
      // A one-character token swallows its terminator: the comma never shows.
      {u"a,b", 0, u",", {{u"a", 3}, {u"b", 5}}},
      // Blanks end a token unless flag 8; flag 1 skips them first.
      {u"  name = 'x y'", qxstSkipBlanks, u"=", {{u"name", 7}, {u"=", 9}, {u"'x", 12}}},
      {u"x y,z", qxstBlanksInToken, u",", {{u"x y", 4}, {u",", 5}, {u"z", 7}}},
      // Quoted tokens, with and without their quotes, closed or not.
      {u"\"a,b\",c", qxstQuoted, u",", {{u"\"a,b\"", 6}, {u",", 7}}},
      {u"\"a,b\",c", qxstQuoted | qxstStripQuotes, u",", {{u"a,b", 6}}},
      {u"\"open", qxstQuoted | qxstStripQuotes, u",", {{u"open", 6}}},
      {u"\"", qxstQuoted | qxstStripQuotes, u",", {{u"", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Text));
    // The position carries over from one step to the next, as a caller scanning a line would use
    // it.
    Integer pos = 1;
    for (const TokenStep& step : c.Steps) {
      String token = u"junk";
      qxStrScanToken(c.Text, pos, c.Flags, c.Delimiters, token);
      EXPECT_EQ((TokenStep{token, pos}), step) << StringToUtf8(token) << " at " << pos;
    }
  }
}

TEST(QxText, ScanTokenAndNextWordGiveNothingOutsideTheText) {
  // Each start lies outside 1..3 for "abc", so both readers give "" and leave the position
  // unchanged.
  for (Integer start : {0, -1, 4, 99}) {
    Integer pos = start;
    String token = u"junk", word = u"junk";
    qxStrScanToken(u"abc", pos, qxstSkipBlanks, u",", token);
    EXPECT_EQ(token, u"");
    EXPECT_EQ(pos, start);
    qxStrNextWord(u"abc", pos, word);
    EXPECT_EQ(word, u"");
    EXPECT_EQ(pos, start);
  }
}

// ">=" comes back as two one-character words. A repeated call on an unclosed quote gives "" again
// at the same position, so a caller's loop must stop on an empty word.
TEST(QxText, NextWordReadsUpperCaseWordsQuotesAndSingleCharacters) {
  struct Case {
    String Text;
    std::vector<TokenStep> Steps;
  } cases[] = {
      {u"NAME >= 'A B'", {{u"NAME", 5}, {u">", 7}, {u"=", 8}, {u"'A B'", 14}}},
      {u"T.CUST_ID$1", {{u"T.CUST_ID$1", 12}}},
      // Lower-case letters are not word characters.
      {u"name", {{u"n", 2}, {u"a", 3}}},
      {u"\tX \"quoted text\"", {{u"X", 4}, {u"\"quoted text\"", 17}}},
      // An unclosed quote gives nothing and leaves the position on it.
      {u"  'open", {{u"", 3}, {u"", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Text));
    Integer pos = 1;
    for (const TokenStep& step : c.Steps) {
      String word = u"junk";
      qxStrNextWord(c.Text, pos, word);
      EXPECT_EQ((TokenStep{word, pos}), step) << StringToUtf8(word) << " at " << pos;
    }
  }
}
