// Number and date recognition for sorting, alignment and editing.
#include <gtest/gtest.h>

#include "gridlib/render/VynUtil.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

// Switches the global settings to comma decimals, dot thousands and dd.MM.yyyy dates. Each caller
// does this inside a scope that holds a TLocaleGuard.
void UseCommaDecimals(TFormatSettings& fs) {
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  fs.DateSeparator = u'.';
  fs.ShortDateFormat = u"dd.MM.yyyy";
}

TEST(NumberText, KindsUnderTwoLocales) {
  struct Case {
    const char16_t* taiwan;  // the same text with "," and "." swapped is the other locale's
    Integer kind;
  };
  // The texts are written with dot decimals. A lone "-" counts as an integer, and so do fullwidth
  // digits. Any thousands separator makes the text decimal, as "1,234,567" shows, but misplaced
  // groups ("1,23,4") make it no number. An exponent needs digits on both sides, and no more than
  // one "e" is allowed.
  const Case cases[] = {
      {u"123", ntkInteger},      {u"-", ntkInteger},         {u"-12", ntkInteger},
      {u"１２３", ntkInteger},   {u"1.5", ntkDecimal},       {u"1,234.5", ntkDecimal},
      {u"1,234,567", ntkDecimal}, {u"-1,234.5", ntkDecimal}, {u"1,23,4", ntkNotANumber},
      {u"1e5", ntkScientific},   {u"-1e-5", ntkScientific},  {u"1.5E+3", ntkScientific},
      {u"e5", ntkNotANumber},    {u"1e", ntkNotANumber},     {u"1e5e", ntkNotANumber},
      {u"1.2.3", ntkNotANumber}, {u"1-2", ntkNotANumber},    {u"--1", ntkNotANumber},
      {u"", ntkNotANumber},      {u"abc", ntkNotANumber},    {u"1 2", ntkNotANumber},
      {u"Ⅳ", ntkNotANumber},     {u"½", ntkNotANumber},
  };
  auto swapped = [](String s) {
    // The swap is done in one pass, so "1,234.5" becomes "1.234,5" and the characters never swap
    // back.
    for (Char& c : s) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    return s;
  };
  // The first pass runs under the default settings, the second under comma decimals.
  for (bool comma : {false, true}) {
    TLocaleGuard guard;
    if (comma) UseCommaDecimals(FormatSettings());
    for (const Case& c : cases) {
      const String text = comma ? swapped(c.taiwan) : String(c.taiwan);
      EXPECT_EQ(NumberTextKind(text), c.kind) << (comma ? "comma: " : "") << StringToUtf8(text);
    }
  }
}

TEST(NumberText, NormalisedForConversion) {
  struct Case {
    const char16_t* taiwan;
    const char16_t* comma;  // the same number under "," decimals
    const char16_t* normal;
  };
  // Normalising drops currency and words before the number. Parentheses become a minus sign, the
  // thousands separators are removed and the decimal separator becomes '.'. Digits from other
  // scripts become ASCII, and reading stops at the first character after the number ("42abc7"
  // gives "42"). Text with no digits gives "".
  const Case cases[] = {
      {u"(1,234.50)", u"(1.234,50)", u"-1234.50"},
      {u"  NT$ 1,000 ", u"  CHF 1.000 ", u"1000"},
      {u"-12.5", u"-12,5", u"-12.5"},
      {u"Total: -7", u"Summa: -7", u"-7"},
      {u"1.5e-3 kg", u"1,5e-3 kg", u"1.5e-3"},
      {u"１２３.５", u"１２３,５", u"123.5"},  // fullwidth digits as ASCII
      {u"٣٤", u"٣٤", u"34"},                   // Arabic-Indic digits as ASCII
      {u"42abc7", u"42abc7", u"42"},
      {u"", u"", u""},
      {u"x", u"x", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizeNumberText(c.taiwan), c.normal) << StringToUtf8(c.taiwan);
    // The comma settings are applied only after the same case has been checked under the default
    // settings.
    TLocaleGuard guard;
    UseCommaDecimals(FormatSettings());
    EXPECT_EQ(NormalizeNumberText(c.comma), c.normal) << StringToUtf8(c.comma);
  }
  // What NormalizeNumberText gives always converts when the kind is a
  // number: fullwidth input included.
  for (const String& s : {String(u"１２３"), String(u"１,２３４.５"), String(u"-９")}) {
    ASSERT_NE(NumberTextKind(s), ntkNotANumber);
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(NormalizeNumberText(s), v)) << StringToUtf8(s);
  }
}

TEST(NumberText, DecimalSeparatorNormalised) {
  EXPECT_EQ(NormalizeDecimalSeparator(u"1,234.5"), u"1234.5");
  // The String is built with length 5 so that the NUL is part of it. Conversion stops there,
  // giving "12".
  EXPECT_EQ(NormalizeDecimalSeparator(String(u"12\0" u"34", 5)), u"12");  // up to a NUL
  TLocaleGuard guard;
  UseCommaDecimals(FormatSettings());
  EXPECT_EQ(NormalizeDecimalSeparator(u"1.234,5"), u"1234.5");
}

TEST(DigitChars, OnlyDecimalDigitsOfAnyScript) {
  struct Case {
    Char c;
    bool digit;
  };
  // Decimal digits from several scripts count. Characters with a numeric meaning that are not
  // decimal digits do not, nor do letters or signs.
  const Case cases[] = {{u'0', true},      {u'9', true},      {u'\uFF15', true},  {u'\u0665', true},
                        {u'\u0E52', true}, {u'\u2163', false}, {u'\u00B2', false}, {u'\u2460', false},
                        {u'a', false},     {u'-', false},      {u'\u3007', false}};
  for (const Case& c : cases) EXPECT_EQ(IsDigitChar(c.c), c.digit) << std::hex << static_cast<int>(c.c);
  // Each wider test admits more: the signed forms add the sign, IsNumberChar adds ',' and 'E', and
  // IsSignedNumberChar adds '+'. IsNumberTextChar takes '.' but not ','.
  EXPECT_TRUE(IsSignedDigitChar(u'-'));
  EXPECT_TRUE(IsNumberChar(u','));
  EXPECT_TRUE(IsNumberChar(u'E'));
  EXPECT_FALSE(IsNumberChar(u'+'));
  EXPECT_TRUE(IsSignedNumberChar(u'+'));
  EXPECT_TRUE(IsNumberTextChar(u'.'));
  EXPECT_FALSE(IsNumberTextChar(u','));
}

TEST(DateText, ParsedInTheShortDateFormatsOrder) {
  struct Case {
    const char16_t* format;
    Char separator;
    const char16_t* text;
    bool ok;
    Word y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  };
  // A time of hh:mm or hh:mm:ss may follow after one or more spaces, and trailing blanks are
  // allowed. A year is taken as written, so "12" is year 12. A day of -65535 taken as a 16-bit
  // Word would wrap to 1, so it must be rejected, not read as day 1.
  const Case cases[] = {
      {u"yyyy/M/d", u'/', u"2012/3/4", true, 2012, 3, 4, 0, 0, 0},
      {u"yyyy/M/d", u'/', u"2012/3/4 13:05", true, 2012, 3, 4, 13, 5, 0},
      {u"yyyy/M/d", u'/', u"2012/3/4  13:05:09 ", true, 2012, 3, 4, 13, 5, 9},
      {u"yyyy/M/d", u'/', u"12/3/4", true, 12, 3, 4, 0, 0, 0},  // the year as written
      {u"yyyy/M/d", u'/', u"2012/2/30", false},
      {u"yyyy/M/d", u'/', u"2012/13/1", false},
      {u"yyyy/M/d", u'/', u"2012/0/1", false},
      {u"yyyy/M/d", u'/', u"2012/3/32", false},
      {u"yyyy/M/d", u'/', u"2012/3/-65535", false},  // never wraps into a day
      {u"yyyy/M/d", u'/', u"75548/3/4", false},
      {u"yyyy/M/d", u'/', u"2012/3/4 25:00", false},
      {u"yyyy/M/d", u'/', u"2012/3/4 10:60", false},
      {u"yyyy/M/d", u'/', u"2012/3/4 10:10:60", false},
      {u"yyyy/M/d", u'/', u"2012/3/4 noon", false},
      {u"yyyy/M/d", u'/', u"2012/3", false},
      {u"yyyy/M/d", u'/', u"2012", false},
      {u"yyyy/M/d", u'/', u"a/b/c", false},
      {u"dd.MM.yyyy", u'.', u"04.03.2012", true, 2012, 3, 4, 0, 0, 0},
      {u"dd.MM.yyyy", u'.', u"29.02.2012 23:59", true, 2012, 2, 29, 23, 59, 0},
      {u"dd.MM.yyyy", u'.', u"29.02.2013", false},
      {u"dd.MM.yyyy", u'.', u"2012/3/4", false},
  };
  for (const Case& c : cases) {
    TLocaleGuard guard;
    FormatSettings().ShortDateFormat = c.format;
    FormatSettings().DateSeparator = c.separator;
    // -1 is only a sentinel: v is compared only when parsing succeeds.
    TDateTime v = -1;
    ASSERT_EQ(ParseDateTimeText(c.text, v), c.ok) << StringToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d) + EncodeTime(c.hh, c.mm, c.ss, 0)) << StringToUtf8(c.text);
    }
  }
}

TEST(DateText, MonthDayYearAndDayMonthYear) {
  struct Case {
    const char16_t* text;
    Word y, a, b;  // MDY reads a as month; DMY reads a as day
  };
  // Two-digit years from 0 to 25 fall in the 2000s, and 26 to 99 in the 1900s: 03 gives 2003, 26
  // gives 1926, 0 gives 2000. Longer years are taken as written. '/', '.' and '-' all separate
  // fields.
  const Case cases[] = {
      {u"1/2/03", 2003, 1, 2},     {u"1/2/30", 1930, 1, 2},     {u"1/2/25", 2025, 1, 2},
      {u"1/2/26", 1926, 1, 2},     {u"1/2/0", 2000, 1, 2},      {u"1/2/99", 1999, 1, 2},
      {u"1/2/2012", 2012, 1, 2},   {u"1/2/8100", 8100, 1, 2},   {u"3.4.1999", 1999, 3, 4},
      {u"5-6-100", 100, 5, 6},
  };
  for (const Case& c : cases) {
    // The same text is read both ways, with a and b swapped between month and day.
    EXPECT_EQ(ParseDateMDY(c.text), EncodeDate(c.y, c.a, c.b)) << StringToUtf8(c.text);
    EXPECT_EQ(ParseDateDMY(c.text), EncodeDate(c.y, c.b, c.a)) << StringToUtf8(c.text);
  }
  // Four-digit years keep their order among themselves and after two-digit ones.
  EXPECT_LT(ParseDateMDY(u"12/31/99"), ParseDateMDY(u"1/1/2012"));
  EXPECT_LT(ParseDateMDY(u"1/1/2012"), ParseDateMDY(u"1/1/2013"));
  // Malformed text gives 0.
  for (const char16_t* bad : {u"", u"1/2", u"a/2/3", u"1/2/x", u"1/2/3/4", u"12"}) {
    // Text in the wrong shape returns 0 instead of raising.
    EXPECT_EQ(ParseDateMDY(bad), 0) << StringToUtf8(bad);
    EXPECT_EQ(ParseDateDMY(bad), 0) << StringToUtf8(bad);
  }
  // Fields that are no calendar date raise, whatever their size.
  for (const char16_t* impossible : {u"2/30/2012", u"13/1/2012", u"0/1/2012", u"1/65568/2012", u"1/1/75536",
                                     u"-65535/1/2012", u"1/1/-5"})
    EXPECT_THROW(ParseDateMDY(impossible), EConvertError) << StringToUtf8(impossible);
}

TEST(DateText, LooksLikeDate) {
  struct Case {
    const char16_t* text;
    bool date;
  };
  // Only these cases bind: a leading separator or a single separator is rejected, "1//2/3" passes,
  // and "12//3" does not.
  const Case cases[] = {{u"2012/3/4", true}, {u"1/2/3", true},   {u"/2/3", false}, {u"12//3", false},
                        {u"1//2/3", true},   {u"12/3", false},   {u"123", false},  {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(LooksLikeDate(c.text), c.date) << StringToUtf8(c.text);
}

TEST(DateText, IncDatePartsAtMonthEndsAndYearTurns) {
  const TDateTime noon = EncodeTime(12, 0, 0, 0);
  struct Case {
    SmallInt years, months, days;
    TDateTime from;
    double increment;
    TDateTime to;
  };
  // One non-zero part is applied and the increment of 7 is ignored. A change in days keeps the
  // time of day, while a change in years returns a pure date. With all parts zero the increment is
  // added (2.5 days). With two parts set, as in {1,1,0}, the 3 days are added instead.
  const Case cases[] = {
      {0, 0, 1, EncodeDate(2012, 12, 31) + noon, 7, EncodeDate(2013, 1, 1) + noon},  // time kept
      {0, 0, -1, EncodeDate(2012, 3, 1), 7, EncodeDate(2012, 2, 29)},
      {1, 0, 0, EncodeDate(2011, 2, 28) + noon, 7, EncodeDate(2012, 2, 28)},          // a pure date
      {-10, 0, 0, EncodeDate(2012, 6, 15), 7, EncodeDate(2002, 6, 15)},
      {0, 1, 0, EncodeDate(2012, 12, 15), 7, EncodeDate(2013, 1, 15)},
      {0, -1, 0, EncodeDate(2012, 1, 15), 7, EncodeDate(2011, 12, 15)},
      {0, 0, 0, EncodeDate(2012, 1, 1), 2.5, EncodeDate(2012, 1, 1) + 2.5},
      {1, 1, 0, EncodeDate(2012, 1, 1), 3, EncodeDate(2012, 1, 4)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IncDateParts(c.years, c.months, c.days, c.from, c.increment), c.to)
        << c.years << " " << c.months << " " << c.days;
  // A day the target month lacks, and months that leave the year after one wrap.
  EXPECT_THROW(IncDateParts(0, 1, 0, EncodeDate(2012, 1, 31), 0), EConvertError);
  EXPECT_THROW(IncDateParts(1, 0, 0, EncodeDate(2012, 2, 29), 0), EConvertError);  // no 29 February 2013
  // December plus 14 months is month 26, and one wrap of 12 leaves month 14, which is still out of
  // range.
  EXPECT_THROW(IncDateParts(0, 14, 0, EncodeDate(2012, 12, 1), 0), EConvertError);  // one wrap only
  // 2012 plus 32767 years is year 34779, past any valid date.
  EXPECT_THROW(IncDateParts(32767, 0, 0, EncodeDate(2012, 1, 1), 0), EConvertError);
}

}  // namespace
