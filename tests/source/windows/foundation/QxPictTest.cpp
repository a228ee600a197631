// The picture-mask validator: results and rewritten texts over a table of
// pictures, texts and fill, malformed pictures, and the limits.
#include <gtest/gtest.h>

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
