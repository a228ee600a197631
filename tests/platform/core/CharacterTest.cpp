// Unicode categories and ASCII case of single code units.
#include <gtest/gtest.h>

#include "platform/core/AsciiCase.h"
#include "platform/core/Character.h"

namespace {

using U = TUnicodeCategory;

TEST(UnicodeCategory, CharactersOfEveryKindAnswerTheirCategory) {
  struct Case {
    Char c;
    U category;
  };
  const Case cases[] = {
      {u'7', U::ucDecimalNumber},      {u'\uFF11', U::ucDecimalNumber},  // fullwidth one
      {u'\u0663', U::ucDecimalNumber},                                    // Arabic-Indic three
      {u'\u2163', U::ucLetterNumber},                                     // Roman numeral four
      {u'\u00BD', U::ucOtherNumber},   {u'\u2460', U::ucOtherNumber},    // one half, circled one
      {u'A', U::ucUppercaseLetter},    {u'z', U::ucLowercaseLetter},     {u'\u01C5', U::ucTitlecaseLetter},
      {u'\u4E2D', U::ucOtherLetter},   {u'\u02B0', U::ucModifierLetter}, {u'\u0301', U::ucNonSpacingMark},
      {u'\u20DD', U::ucEnclosingMark}, {u'\u0903', U::ucCombiningMark},  {u' ', U::ucSpaceSeparator},
      {u'\u3000', U::ucSpaceSeparator}, {u'\u2028', U::ucLineSeparator}, {u'\u2029', U::ucParagraphSeparator},
      {u'\t', U::ucControl},           {u'\u200B', U::ucFormat},          {u'\uE000', U::ucPrivateUse},
      {Char(0xD800), U::ucSurrogate},   {Char(0xDFFF), U::ucSurrogate},       {u'\u0378', U::ucUnassigned},
      {u'_', U::ucConnectPunctuation}, {u'-', U::ucDashPunctuation},      {u'(', U::ucOpenPunctuation},
      {u')', U::ucClosePunctuation},   {u'\u00AB', U::ucInitialPunctuation}, {u'\u00BB', U::ucFinalPunctuation},
      {u'!', U::ucOtherPunctuation},   {u'$', U::ucCurrencySymbol},      {u'\u20AC', U::ucCurrencySymbol},
      {u'^', U::ucModifierSymbol},     {u'+', U::ucMathSymbol},          {u'\u00A9', U::ucOtherSymbol},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetUnicodeCategory(c.c), c.category) << std::hex << static_cast<int>(c.c);
}

// The ASCII table answers without the Unicode database; it must agree with
// it for every unit.
TEST(UnicodeCategory, AsciiTableAgreesWithTheUnicodeDatabase) {
  for (Char c = 0; c < 0x80; ++c)
    EXPECT_EQ(GetUnicodeCategory(c), fw::UnicodeDatabaseCategory(c)) << static_cast<int>(c);
}

// The neighbours of each letter range, and letters outside ASCII, stay as
// they are in both code-unit types.
TEST(AsciiCase, OnlyTheTwentySixLettersOfEachCaseChange) {
  struct Case {
    char16_t in, upper, lower;
  };
  const Case cases[] = {
      {u'a', u'A', u'a'},
      {u'z', u'Z', u'z'},
      {u'A', u'A', u'a'},
      {u'Z', u'Z', u'z'},
      {u'm', u'M', u'm'},
      {u'@', u'@', u'@'},
      {u'[', u'[', u'['},
      {u'`', u'`', u'`'},
      {u'{', u'{', u'{'},
      {u'0', u'0', u'0'},
      {u'\0', u'\0', u'\0'},
      {u'\u00E9', u'\u00E9', u'\u00E9'},
      {u'\u00C9', u'\u00C9', u'\u00C9'},
      {u'\u0161', u'\u0161', u'\u0161'},
      {Char(0xD83D), Char(0xD83D), Char(0xD83D)},  // lead surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(fw::AsciiUpper(c.in), c.upper);
    EXPECT_EQ(fw::AsciiLower(c.in), c.lower);
    if (c.in < 0x80) {
      EXPECT_EQ(fw::AsciiUpper(static_cast<char>(c.in)), static_cast<char>(c.upper));
      EXPECT_EQ(fw::AsciiLower(static_cast<char>(c.in)), static_cast<char>(c.lower));
    }
  }
  // A byte of a UTF-8 sequence is not a letter.
  EXPECT_EQ(fw::AsciiUpper('\xC3'), '\xC3');
  EXPECT_EQ(fw::AsciiLower('\xA9'), '\xA9');
}

}  // namespace
