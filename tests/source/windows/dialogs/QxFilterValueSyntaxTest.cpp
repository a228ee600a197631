// The value syntax of a filter criterion: which operator word joins the
// alternatives, and the alternatives one by one.
#include <gtest/gtest.h>

#include <vector>

#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

class QxFilterValueSyntax : public QxEditsFixture {};

// One parse result: the operator word chosen, which of the two words it was, and the alternatives
// in order.
struct Parsed {
  String word;
  bool isOr = false, isAnd = false;
  std::vector<String> alternatives;
};

// Picks the operator word first, then pulls alternatives from 1-based position 1 until the
// position becomes -1; the do-while always yields at least one, so an empty value gives one empty
// alternative.
Parsed Parse(const String& Value, const TqxFieldOperators* Operators) {
  Parsed p;
  qxGetFilterOperator(Value, Operators, p.isOr, p.isAnd, p.word);
  Integer position = 1;
  do {
    String alternative;
    qxNextFilterAlternative(Value, p.word, position, alternative);
    p.alternatives.push_back(alternative);
    // More alternatives than characters plus two cannot come from a scan that finishes, so the
    // loop stops and the comparison fails instead of hanging.
    if (p.alternatives.size() > Value.size() + 2) break;  // a position that never ends
  } while (position != -1);
  return p;
}

// Brackets each alternative so empty ones and boundaries stay visible, e.g. {a, b} becomes [a][b].
std::string Show(const std::vector<String>& v) {
  std::string s;
  for (const String& a : v) s += "[" + StringToUtf8(a) + "]";
  return s;
}

// The operator found first in the value decides, compared without case; a value starting with a
// multi-letter word takes no operator, blanks outside quotes collapse to one, and a trailing
// operator adds no empty alternative.
TEST_F(QxFilterValueSyntax, OperatorWordsSplitTheValueIntoAlternatives) {
  struct Case {
    const char16_t *orWord, *andWord, *value;
    const char16_t* word;  // the chosen operator word
    std::vector<String> alternatives;
  } cases[] = {
      // the default words
      {u"or", u"and", u"smith or jones", u"or", {u"smith", u"jones"}},
      {u"or", u"and", u"smith and jones", u"and", {u"smith", u"jones"}},
      {u"or", u"and", u"Smith OR Jones Or Lee", u"or", {u"Smith", u"Jones", u"Lee"}},
      {u"or", u"and", u"a or b and c", u"or", {u"a", u"b and c"}},
      {u"or", u"and", u"a and b or c", u"and", {u"a", u"b or c"}},
      {u"or", u"and", u"or b", u"", {u"or b"}},
      {u"or", u"and", u"son or sen", u"or", {u"son", u"sen"}},
      {u"or", u"and", u"  New   York  ", u"", {u"New York"}},
      {u"or", u"and", u"a or or b", u"or", {u"a", u"or", u"b"}},
      {u"or", u"and", u"a or", u"or", {u"a"}},
      {u"or", u"and", u"a or  ", u"or", {u"a"}},
      {u"or", u"and", u"\t a\tor\tb", u"or", {u"a", u"b"}},
      {u"or", u"and", u"null or 臺北", u"or", {u"null", u"臺北"}},
      {u"or", u"and", u"臺北市 或 高雄", u"", {u"臺北市 或 高雄"}},
      // quoted tokens keep their blanks and lose their quotes
      {u"or", u"and", u"\"New  York\" or Boston", u"or", {u"New  York", u"Boston"}},
      {u"or", u"and", u"\"a or b\" or c", u"or", {u"a or b", u"c"}},
      {u"or", u"and", u"x or \"y  z", u"or", {u"x", u"y  z"}},
      {u"or", u"and", u"\"\" or b", u"or", {u"", u"b"}},
      // one-character words are delimiters, with or without blanks around
      {u"|", u"&", u"a|b", u"|", {u"a", u"b"}},
      {u"|", u"&", u"ab|cd|e", u"|", {u"ab", u"cd", u"e"}},
      {u"|", u"&", u"a | b", u"|", {u"a", u"b"}},
      {u"|", u"&", u"a&b|c", u"&", {u"a", u"b|c"}},
      {u"|", u"&", u"|a", u"", {u"|a"}},
      {u"|", u"&", u"| a", u"", {u"| a"}},
      {u"|", u"&", u"a||b", u"|", {u"a", u"|", u"b"}},
      {u"+", u"and", u"1+2 and 3", u"+", {u"1", u"2 and 3"}},
      // equal words: the or-word wins
      {u"or", u"or", u"a or b", u"or", {u"a", u"b"}},
      {u"or", u"OR", u"a or b", u"or", {u"a", u"b"}},
      // an empty word is never a word
      {u"", u"and", u"a  b", u"", {u"a b"}},
      {u"", u"", u"a or b", u"", {u"a or b"}},
      // empty and blank values are one empty alternative
      {u"or", u"and", u"", u"", {u""}},
      {u"or", u"and", u"   \t ", u"", {u""}},
  };
  // Each case gets a fresh operators object, freed after its checks, so one case's words never
  // reach the next.
  for (const Case& c : cases) {
    auto* ops = Create<TqxFieldOperators>();
    ops->SetOrChar(c.orWord);
    ops->SetAndChar(c.andWord);
    const Parsed p = Parse(c.value, ops);
    const std::string what =
        StringToUtf8(c.value) + " (" + StringToUtf8(c.orWord) + "/" + StringToUtf8(c.andWord) + ")";
    EXPECT_EQ(StringToUtf8(p.word), StringToUtf8(c.word)) << what;
    // isOr holds exactly when a nonempty word equals the or-word, and isAnd when a nonempty word
    // is not the or-word.
    EXPECT_EQ(p.isOr, !p.word.empty() && p.word == ops->OrChar()) << what;
    EXPECT_EQ(p.isAnd, !p.word.empty() && !p.isOr) << what;
    EXPECT_EQ(Show(p.alternatives), Show(c.alternatives)) << what;
    ops->Free();
  }
}

// Position 0, a negative value and any start past the three characters all set -1 and empty the
// output, here overwriting a nonempty string.
TEST_F(QxFilterValueSyntax, APositionOutsideTheTextEndsAtOnce) {
  for (Integer start : {0, -1, 4, 99}) {
    Integer position = start;
    String alternative = u"left over";
    qxNextFilterAlternative(u"abc", u"or", position, alternative);
    EXPECT_EQ(position, -1) << start;
    EXPECT_TRUE(alternative.empty()) << start;
  }
}

}  // namespace
