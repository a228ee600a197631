// The picture-mask validator: results and rewritten texts over a table of
// pictures, texts and fill, malformed pictures, and the limits; the answers
// kept from before sub-matches were remembered, and the work of pictures
// whose repetitions nest.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "source/windows/foundation/QxPict.h"
#include "tests/source/windows/foundation/QxTestSupport.h"

using qxtest::Make;

namespace {

const char* Name(TqxPicResult R) {
  static const char* const names[] = {"prComplete", "prIncomplete",  "prEmpty",       "prError",
                                      "prSyntax",   "prAmbiguous",   "prIncompNoFill"};
  return R <= prIncompNoFill ? names[R] : "?";
}

struct Case {
  const char16_t* Pic;
  const char16_t* Text;
  bool Fill;
  TqxPicResult Result;
  const char16_t* After;
};

}  // namespace

TEST(QxPicture, MatchesAndRewritesTextsAsThePicturesDescribe) {
  const Case cases[] = {
      // Seven digits with a hyphen.
      {u"###-####", u"555", false, prIncomplete, u"555"},
      {u"###-####", u"555", true, prIncomplete, u"555-"},
      {u"###-####", u"555-1234", false, prComplete, u"555-1234"},
      {u"###-####", u"555-12345", false, prError, u"555-12345"},
      {u"###-####", u"555x", false, prError, u"555x"},
      {u"###-####", u"555 ", false, prIncomplete, u"555-"},  // a final blank stands in for the literal
      {u"###-####", u"55a", false, prError, u"55a"},
      // Letters upper- and lower-cased, the locale's case beyond ASCII.
      {u"*&", u"abc", false, prComplete, u"ABC"},
      {u"*&", u"äöü", false, prComplete, u"ÄÖÜ"},
      {u"*~", u"ABC", false, prComplete, u"abc"},
      {u"*&", u"ab1", false, prError, u"AB1"},  // rewritten as far as it matched
      {u"!!", u"a1", false, prComplete, u"A1"},
      {u"@@", u"a1", false, prComplete, u"a1"},
      // Characters above 128 are letters; 128 and below beyond ASCII are not.
      {u"???", u"客戶名", false, prComplete, u"客戶名"},
      {u"?", u"\u0081", false, prComplete, u"\u0081"},
      {u"?", u"\u0080", false, prError, u"\u0080"},
      // Optional parts.
      {u"#[#]", u"1", false, prComplete, u"1"},
      {u"#[#]", u"12", false, prComplete, u"12"},
      {u"#[#]", u"123", false, prError, u"123"},
      // Alternatives: the first complete one ends the group.
      {u"{Mr,Mrs,Ms}", u"Mr", false, prComplete, u"Mr"},
      {u"{Mr,Mrs,Ms}", u"mr", false, prComplete, u"Mr"},
      {u"{Mr,Mrs,Ms}", u"M", false, prIncomplete, u"M"},
      {u"{Mr,Mrs,Ms}", u"Mrs", false, prError, u"Mrs"},
      {u"{Mrs,Mr,Ms}", u"Mrs", false, prComplete, u"Mrs"},
      {u"{Mr,Mrs,Ms}", u"ms", false, prComplete, u"Ms"},
      // Counted and open repetitions.
      {u"*3#", u"12", false, prIncomplete, u"12"},
      {u"*3#", u"123", false, prComplete, u"123"},
      {u"*3#", u"1234", false, prError, u"1234"},
      {u"*{&,#}", u"a1b2", false, prComplete, u"A1B2"},
      {u"*#", u"", false, prEmpty, u""},
      // The telephone picture: the final blank stands in for ")".
      {u"(###) ###-####", u"(555 ", false, prIncomplete, u"(555)"},
      {u"(###) ###-####", u"(555 ", true, prIncomplete, u"(555) "},
      {u"(###) ###-####", u"(555) 123-4567", false, prComplete, u"(555) 123-4567"},
      // A brace group is optional only when one alternative is wholly so.
      {u"#{[a]b}", u"1", false, prIncomplete, u"1"},
      {u"#{[a],b}", u"1", false, prComplete, u"1"},
      // Literals: escaped specials, letter case of the picture written back.
      {u"X#", u"x5", false, prComplete, u"X5"},
      {u"#;*#", u"1*2", false, prComplete, u"1*2"},
      {u"#;*", u"1*", false, prComplete, u"1*"},
      {u"#;#", u"1#", false, prComplete, u"1#"},
      // Fill stops where the next choice starts.
      {u"#-{a,b}", u"1", true, prIncomplete, u"1-"},
      // Malformed pictures: the text stays as it came.
      {u"", u"abc", false, prSyntax, u"abc"},
      {u"##;", u"12", false, prSyntax, u"12"},
      {u"##*", u"12", false, prSyntax, u"12"},
      {u"[##", u"12", false, prSyntax, u"12"},
      {u"{##", u"12", false, prSyntax, u"12"},
      {u"##}", u"12", false, prSyntax, u"12"},
  };
  for (const Case& c : cases) {
    auto v = Make<TqxPictureValidator>(String(c.Pic), c.Fill);
    String text = c.Text;
    const TqxPicResult r = v->Picture(text, c.Fill);
    EXPECT_STREQ(Name(r), Name(c.Result)) << StringToUtf8(c.Pic) << " / " << StringToUtf8(c.Text);
    EXPECT_EQ(text, String(c.After)) << StringToUtf8(c.Pic) << " / " << StringToUtf8(c.Text);
  }
}

TEST(QxPicture, StatusValidityAndInputChecksFollowTheMatch) {
  struct {
    const char16_t* Pic;
    bool SyntaxError;
  } pictures[] = {{u"###-####", false}, {u"#;*", false}, {u"", true}, {u"#;", true}, {u"#*", true}, {u"]#[", false}};
  for (const auto& p : pictures)
    EXPECT_EQ(Make<TqxPictureValidator>(String(p.Pic), false)->isSyntaxError(), p.SyntaxError)
        << StringToUtf8(p.Pic);

  auto phone = Make<TqxPictureValidator>(u"###-####", true);
  EXPECT_TRUE(phone->IsValid(u""));
  EXPECT_TRUE(phone->IsValid(u"555-1234"));
  EXPECT_FALSE(phone->IsValid(u"555"));  // a beginning is not valid
  String typed = u"555";
  EXPECT_TRUE(phone->IsValidInput(typed, false));
  EXPECT_EQ(typed, u"555-");  // the construction's auto-fill
  typed = u"555";
  EXPECT_TRUE(phone->IsValidInput(typed, true));
  EXPECT_EQ(typed, u"555");
  typed = u"55x";
  EXPECT_FALSE(phone->IsValidInput(typed, false));

  // An empty picture accepts everything.
  auto none = Make<TqxPictureValidator>(String(), true);
  String anything = u"abc";
  EXPECT_TRUE(none->IsValid(anything));
  EXPECT_TRUE(none->IsValidInput(anything, false));

  // A validator answers the same when used again.
  auto words = Make<TqxPictureValidator>(u"{Mr,Ms}", false);
  for (int round = 0; round < 2; ++round) {
    String t = u"mr";
    EXPECT_EQ(words->Picture(t, false), prComplete);
    EXPECT_EQ(t, u"Mr");
  }
}

TEST(QxPicture, DeepNestingIsASyntaxErrorAndLongTextsMatchWhole) {
  // Groups 254 deep still match; one more is a syntax error, as is a
  // repetition chain that nests the matcher deeper than its levels.
  auto nested = [](int depth) { return String(static_cast<std::size_t>(depth), u'{') + u"#" + String(static_cast<std::size_t>(depth), u'}'); };
  String text = u"7";
  EXPECT_EQ(Make<TqxPictureValidator>(nested(253), false)->Picture(text, false), prComplete);
  EXPECT_EQ(Make<TqxPictureValidator>(nested(255), false)->Picture(text, false), prSyntax);
  String stars(300, u'*');
  stars += u"#";
  text = u"1";
  EXPECT_EQ(Make<TqxPictureValidator>(stars, false)->Picture(text, false), prSyntax);
  EXPECT_EQ(text, u"1");
  // A run of stars far longer than any stack would take is skipped safely.
  const String manyStars = u"#[" + String(200000, u'*') + u"#]";
  text = u"1";
  EXPECT_EQ(Make<TqxPictureValidator>(manyStars, false)->Picture(text, false), prComplete);

  // Texts and counts beyond 16 bits.
  String longText(70000, u'a');
  auto letters = Make<TqxPictureValidator>(u"*&", false);
  EXPECT_EQ(letters->Picture(longText, false), prComplete);
  EXPECT_EQ(longText, String(70000, u'A'));
  String digits(70000, u'1');
  EXPECT_EQ(Make<TqxPictureValidator>(u"*70000#", false)->Picture(digits, false), prComplete);
  digits.pop_back();
  EXPECT_EQ(Make<TqxPictureValidator>(u"*70000#", false)->Picture(digits, false), prIncomplete);
  // A huge count over an item that takes no text answers at once.
  String one = u"1";
  EXPECT_EQ(Make<TqxPictureValidator>(u"*99999999999999[a]#", false)->Picture(one, false), prComplete);
}

namespace {

// The line's TAB-separated fields, empty ones kept.
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = Line.find('\t', from);
    fields.push_back(Line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

}  // namespace

// The table holds pictures whose sub-matches are asked again at one place
// of the text: repetitions inside repetitions and alternatives, rounds that
// start again where earlier ones went, and rewrites between the asks (case
// turned, turned back, a literal's case, a final blank, the fill's second
// pass) that change what a sub-match read. Every answer is the one the
// validator gave before it remembered anything, and a validator used again
// answers the same.
TEST(QxPicture, AnswersAsBeforeOverATableOfRepeatedSubMatches) {
  std::ifstream table(std::string(FERROWICK_FOUNDATION_DATA) + "/PictureAnswers.tsv", std::ios::binary);
  ASSERT_TRUE(table.good());
  std::string line;
  int cases = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), 5u) << line;
    const bool fill = f[0] == "1";
    auto v = Make<TqxPictureValidator>(Utf8ToString(f[1]), fill);
    for (int round = 0; round < 2; ++round) {
      String text = Utf8ToString(f[2]);
      const TqxPicResult r = v->Picture(text, fill);
      EXPECT_EQ(Name(r), f[3]) << line;
      EXPECT_EQ(StringToUtf8(text), f[4]) << line;
    }
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

// A match takes about (picture length) x (text length) steps however deep
// repetitions nest: each family below once took steps growing with the cube
// of its depth, or with the square of the text.
TEST(QxPicture, NestedRepetitionsCostAboutThePictureTimesTheText) {
  auto stars = [](int k) { return String(static_cast<std::size_t>(k), u'*'); };
  auto repeat = [](const char16_t* unit, int length) {
    String s;
    while (static_cast<int>(s.size()) < length) s += unit;
    s.resize(static_cast<std::size_t>(length));
    return s;
  };
  auto groups = [](int depth) {
    String s;
    for (int i = 0; i < depth; ++i) s += u"*{";
    s += u"?";
    for (int i = 0; i < depth; ++i) s += u"}";
    return s;
  };
  for (const int k : {50, 200}) {
    const struct {
      String Pic;
      String Text;
    } cases[] = {
        // Stars over letters inside a group tried at every character.
        {u"*{" + stars(k) + u"~x,!}", repeat(u"abcde1", k / 2)},
        // The innermost group turns a letter's case and back at every try.
        {u"*{" + stars(k) + u"{&x,~y,#}z,@}", repeat(u"1234a", k / 2)},
        // Repeated groups nested in repeated groups.
        {u"*{" + groups(k / 2) + u"1,@}", repeat(u"abcd2", k / 2)},
        // Each round of the outer repetition starts the inner one a
        // character further, over the rounds an earlier one went.
        {u"*{?*?x,@}", repeat(u"abcdefghij", 4 * k) + u"1"},
        {u"*{?*{&x,~y,?}z,@}", repeat(u"abcdefghij", 4 * k) + u"1"},
    };
    for (const auto& c : cases) {
      for (const bool fill : {false, true}) {
        auto v = Make<TqxPictureValidator>(c.Pic, fill);
        String text = c.Text;
        v->Picture(text, fill);
        const Int64 bound = 3 * static_cast<Int64>(c.Pic.size() + 1) * static_cast<Int64>(c.Text.size() + 1);
        EXPECT_LE(v->Steps(), bound) << StringToUtf8(c.Pic) << " / " << StringToUtf8(c.Text);
      }
    }
  }
}
