/*
 * Checks Format, FloatToStr, FloatToStrF, FormatFloat, CurrToStr and FormatCurr against fixed
 * expected texts under known locale settings. The FormatTest fixture holds a TLocaleGuard, then
 * sets separators and currency layout in SetUp, so every test starts from the same settings.
 * ExactFixed builds a reference rounding from the full decimal expansion of a double. Format's
 * fixed output is compared with it over thousands of generated values.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Reference rounding from the complete decimal expansion of a double (which
// to_chars gives with enough decimals): half away from zero at `decimals`.
String ExactFixed(double v, int decimals) {
  // 1500 characters hold the 309 integer digits of the largest double, the point and 1100
  // decimals. 1100 decimals exceed the 1074 at which every double's expansion ends, so the digits
  // are exact.
  std::string buf(1500, '\0');
  char* end = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, 1100).ptr;
  std::string digits(buf.data(), end);
  std::size_t point = digits.find('.');
  std::string intPart = digits.substr(0, point), frac = digits.substr(point + 1);
  // Since the expansion is exact, the first dropped digit alone decides. For example, 0.125 at 2
  // decimals has frac "125…", frac[2] is '5', and kept "012" becomes "013", giving "0.13".
  bool up = frac[decimals] >= '5';
  std::string kept = intPart + frac.substr(0, decimals);
  // The carry runs left through nines. For 999.995 at 2 decimals, kept "99999" turns into all
  // zeros with up still set, a "1" is prepended, and the text is "1000.00".
  for (std::size_t i = kept.size(); up && i-- > 0;) {
    if (kept[i] == '9') kept[i] = '0';
    else ++kept[i], up = false;
  }
  if (up) kept.insert(kept.begin(), '1');
  std::string text = kept.substr(0, kept.size() - decimals);
  if (decimals > 0) text += "." + kept.substr(kept.size() - decimals);
  // The minus is kept only if a nonzero digit remains, so -0.004 at 2 decimals gives "0.00", as
  // Format does.
  if (v < 0 && kept.find_first_not_of('0') != std::string::npos) text.insert(text.begin(), '-');
  return Utf8ToString(text);
}

// The locale settings the expected texts below are written for.
class FormatTest : public ::testing::Test {
 protected:
  // CurrencyFormat 0 puts the symbol before the amount with no space, and NegCurrFormat 1 puts a
  // minus before the symbol. This gives "NT$1,234.50" and "-NT$1,234.50" below.
  void SetUp() override {
    TFormatSettings& fs = FormatSettings();
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.CurrencyString = u"NT$";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 2;
  }
  TLocaleGuard guard_;
};

// Width pads with spaces, on the right with "-", and never truncates. Precision is the minimum
// digit count for %d and %x, with the minus outside the zeros, and the maximum character count for
// %s. %u and %x read 32-bit arguments as 32 bits and Int64 as 64 bits, so -1 gives 4294967295 or
// 18446744073709551615. %s takes UTF-16 and UTF-8 strings, single chars and a null pointer, which
// gives an empty text.
TEST_F(FormatTest, IntegerAndStringSpecifiers) {
  int x = 0;
  struct Case { const char16_t* format; std::vector<TVarRec> args; const char16_t* expected; } cases[] = {
      {u"%d", {42}, u"42"},
      {u"%d", {-42}, u"-42"},
      {u"%5d|", {42}, u"   42|"},
      {u"%-5d|", {42}, u"42   |"},
      {u"%1d", {12345}, u"12345"},
      {u"%.3d", {-5}, u"-005"},
      {u"%D", {7}, u"7"},
      {u"%d", {Int64(1000000000000)}, u"1000000000000"},
      {u"%d", {std::numeric_limits<Int64>::min()}, u"-9223372036854775808"},
      {u"%u", {-1}, u"4294967295"},
      {u"%u", {Int64(-1)}, u"18446744073709551615"},
      {u"%x", {255}, u"FF"},
      {u"%.4x", {255}, u"00FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {Int64(-1)}, u"FFFFFFFFFFFFFFFF"},
      {u"%s", {u"abc"}, u"abc"},
      {u"%s", {u"台北"}, u"台北"},
      {u"%s", {"utf-8 中"}, u"utf-8 中"},
      {u"%s", {u'c'}, u"c"},
      {u"%.2s", {u"abc"}, u"ab"},
      {u"%5s|%-5s|", {u"ab", u"cd"}, u"   ab|cd   |"},
      {u"%s", {static_cast<const Char*>(nullptr)}, u""},
      {u"%p", {nullptr}, u"0000000000000000"},
      {u"%p", {static_cast<const void*>(&x)}, nullptr},
      {u"100%%", {}, u"100%"},
      {u"%s%.8d", {u"StartHTML:", 97}, u"StartHTML:00000097"},
      {u"", {1}, u""},  // unused arguments are fine
  };
  // A null expected text marks the %p case with a real address, whose digits vary, so only its
  // length of 2*sizeof(void*) is checked.
  for (const auto& c : cases) {
    String got = Format(c.format, c.args);
    if (c.expected) EXPECT_EQ(got, c.expected) << StringToUtf8(c.format);
    else EXPECT_EQ(got.size(), 2 * sizeof(void*)) << StringToUtf8(c.format);
  }
}

// An explicit index also moves where later unindexed specifiers read from: after "%1:s" the next
// "%s" takes argument 2, so "b c". "*" takes width or precision from the next argument, and a
// negative width left-justifies. In "%1:*.*f" on {0, 6, 1, 2.25}, the width 6, precision 1 and
// value 2.25 come from arguments 1 to 3, giving "   2.3".
TEST_F(FormatTest, IndexWidthAndPrecisionFromArguments) {
  EXPECT_EQ(Format(u"%1:s %0:s", {u"a", u"b"}), u"b a");
  EXPECT_EQ(Format(u"%0:s %s %s", {u"a", u"b", u"c"}), u"a b c");
  EXPECT_EQ(Format(u"%1:s %s", {u"a", u"b", u"c"}), u"b c");
  EXPECT_EQ(Format(u"%0:s-%0:s", {u"a"}), u"a-a");
  EXPECT_EQ(Format(u"%*d|", {5, 42}), u"   42|");
  EXPECT_EQ(Format(u"%-*d|", {5, 42}), u"42   |");
  EXPECT_EQ(Format(u"%*d|", {-4, 7}), u"7   |");
  EXPECT_EQ(Format(u"%.*f", {1, 2.25}), u"2.3");
  EXPECT_EQ(Format(u"%*.*f", {8, 2, 3.14159}), u"    3.14");
  EXPECT_EQ(Format(u"%1:*.*f", {0, 6, 1, 2.25}), u"   2.3");
  EXPECT_EQ(Format(u"%d of %s", {3, u"x"s}), u"3 of x");
}

// A width or precision, written or from an argument, counts at most a
// million: the smallest integer as a width left-justifies like any negative
// one instead of overflowing, and no format asks for gigabytes of padding.
TEST_F(FormatTest, HugeWidthsAndPrecisionsAreCappedAtAMillion) {
  const std::size_t million = 1000000;
  EXPECT_EQ(Format(u"%*d|", {-2147483647 - 1, 7}), u"7" + String(million - 1, u' ') + u"|");
  EXPECT_EQ(Format(u"%*s", {2147483647, u"x"}).size(), million);
  // A written width too large for 32 bits is capped as well, rather than wrapping.
  EXPECT_EQ(Format(u"%99999999999d", {1}).size(), million);
  EXPECT_EQ(Format(u"%.99999999999d", {1}).size(), million);
}

// Rounding uses the exact binary value. 2.675 and 0.35 are stored just below the tie and round
// down, while 0.45 is just above and rounds up. True ties such as 0.125, 2.5 and -2.5 go away from
// zero. Plain "%f" gives 2 decimals here, "%.20f" gives only 18, and 1e22 comes out in exponent
// form. %e uses 15 significant digits and a signed three-digit exponent. %n groups thousands, and
// %m adds the currency layout.
TEST_F(FormatTest, FloatSpecifiersRoundHalfAwayFromZero) {
  struct Case { const char16_t* format; double value; const char16_t* expected; } cases[] = {
      {u"%.2f", 0.125, u"0.13"},   {u"%.2f", -0.125, u"-0.13"}, {u"%.2f", 0.375, u"0.38"},
      {u"%.2f", 2.675, u"2.67"},   // 2.67499999999999982...
      {u"%.1f", 0.45, u"0.5"},     // 0.45000000000000001...
      {u"%.1f", 0.35, u"0.3"},     // 0.34999999999999997...
      {u"%.2f", 1.005, u"1.00"},   {u"%.0f", 0.5, u"1"},        {u"%.0f", 1.5, u"2"},
      {u"%.0f", 2.5, u"3"},        {u"%.0f", -2.5, u"-3"},      {u"%.2f", 0.005, u"0.01"},
      {u"%.2f", 0.004, u"0.00"},   {u"%.2f", -0.004, u"0.00"},  {u"%.2f", 999.995, u"1000.00"},
      {u"%f", 1.0, u"1.00"},       {u"%.0f", 123456789012345678.0, u"123456789012345680"},
      {u"%.0f", 1e22, u"1E22"},    {u"%.3f", 1e-10, u"0.000"},  {u"%.20f", 0.5, u"0.500000000000000000"},
      {u"%e", 1234.5, u"1.23450000000000E+003"},
      {u"%.3e", 1234.5, u"1.23E+003"},
      {u"%.3e", -0.0012345, u"-1.23E-003"},
      {u"%g", 1234.5, u"1234.5"},  {u"%g", 0.1, u"0.1"},       {u"%.3g", 0.5, u"0.5"},
      {u"%n", 1234567.891, u"1,234,567.89"},
      {u"%.0n", 1234.5, u"1,235"}, {u"%n", -1234.5, u"-1,234.50"},
      {u"%m", 1234.5, u"NT$1,234.50"},
      {u"%m", -1234.5, u"-NT$1,234.50"},
      {u"%.0m", 0.5, u"NT$1"},
      {u"%8.2f|", 3.14159, u"    3.14|"},
      {u"%-8.2f|", 3.14159, u"3.14    |"},
      {u"%f", kInf, u"INF"},       {u"%f", -kInf, u"-INF"},     {u"%f", std::nan(""), u"NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, {c.value}), c.expected) << StringToUtf8(c.format) << " " << c.value;
}

TEST_F(FormatTest, FixedRoundingAgreesWithExactExpansion) {
  // Binary fractions give exact decimal ties; decimal texts near ties give
  // values just above or below them; plain random values fill in.
  std::mt19937_64 rng(20240611);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i) {
    // Integers below 2,000,000 divided by 2 to 4096 have at most 12 binary fraction digits, so
    // many sit exactly on decimal ties. Subtracting 5000 adds negatives.
    values.push_back(static_cast<double>(rng() % 2000000) / (1 << (1 + rng() % 12)) - 5000);
    // A text such as "123.455" parses to a double just above or below the tie it spells.
    std::string near = std::to_string(rng() % 100000) + "." + std::to_string(rng() % 1000) + "5";
    double d = 0;
    std::from_chars(near.data(), near.data() + near.size(), d);
    values.push_back(rng() % 2 ? d : -d);
    // Below 2^33, so that 18 significant digits hold every decimal asked for.
    values.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(20 + rng() % 60)));
  }
  // ASSERT_EQ stops at the first mismatch, so a fault prints one value rather than thousands.
  for (double v : values)
    for (int decimals : {0, 1, 2, 3, 4, 6}) {
      String format = u"%." + IntToStr(decimals) + u"f";
      ASSERT_EQ(Format(format, {v}), ExactFixed(v, decimals)) << v << " with " << decimals;
    }
}

// Currency values are raw Int64 counts of ten-thousandths (raw -12345 is -1.2345). The largest
// keeps all 19 digits, which a double could not hold. Raw 125 is exactly 0.0125, a true tie, and
// rounds up to 0.013.
TEST_F(FormatTest, CurrencyArgumentsKeepAllDigits) {
  Currency big = Currency::FromRaw(std::numeric_limits<Int64>::max());
  EXPECT_EQ(Format(u"%.4f", {big}), u"922337203685477.5807");
  EXPECT_EQ(Format(u"%m", {Currency::FromRaw(-12345)}), u"-NT$1.23");  // -1.2345
  EXPECT_EQ(Format(u"%.3f", {Currency::FromRaw(125)}), u"0.013");      // 0.0125 exactly
  EXPECT_EQ(Format(u"%n", {Currency::FromRaw(12345678900)}), u"1,234,567.89");
}

// Type mismatches, unknown letters, a trailing "%", a specifier without its letter and a double
// given for "*" all raise EConvertError quoting the whole format. Running out of arguments,
// including an index past the end, gives the "No argument" text. ADD_FAILURE does not return, so
// every case runs.
TEST_F(FormatTest, BadFormatsRaiseConvertError) {
  struct Case { const char16_t* format; std::vector<TVarRec> args; const char* message; } cases[] = {
      {u"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
      {u"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {u"%s", {5}, "Format '%s' invalid or incompatible with argument"},
      {u"%d", {u"x"}, "Format '%d' invalid or incompatible with argument"},
      {u"%x", {true}, "Format '%x' invalid or incompatible with argument"},
      {u"%p", {5}, "Format '%p' invalid or incompatible with argument"},
      {u"%k", {1}, "Format '%k' invalid or incompatible with argument"},
      {u"abc %", {1}, "Format 'abc %' invalid or incompatible with argument"},
      {u"%5", {1}, "Format '%5' invalid or incompatible with argument"},
      {u"%*d", {1.5, 2}, "Format '%*d' invalid or incompatible with argument"},
      {u"%d", {}, "No argument for format '%d'"},
      {u"%d %d", {1}, "No argument for format '%d %d'"},
      {u"%3:d", {1, 2}, "No argument for format '%3:d'"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << "no error for " << StringToUtf8(c.format);
    } catch (const EConvertError& e) {
      EXPECT_EQ(StringToUtf8(e.Message), c.message);
    }
  }
}

// General form keeps 15 significant digits: 0.1+0.2 gives 0.3, 1/3 gives fifteen threes, and
// 9.999999999999998 rounds to 10. 123456789012345.0 stays fixed, while 1e15, with 16 integer
// digits, becomes "1E15". 1e-4 stays "0.0001" but 1e-5 becomes "1E-5". Positive exponents carry no
// sign or padding, and negative zero prints "0".
TEST_F(FormatTest, FloatToStrGeneralForm) {
  struct Case { double value; const char16_t* expected; } cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {1.5, u"1.5"},
      {-1.5, u"-1.5"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {100, u"100"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},
      {1234567890123456.0, u"1.23456789012346E15"},
      {1e-4, u"0.0001"},
      {1.5e-4, u"0.00015"},
      {1e-5, u"1E-5"},
      {-1.5e-7, u"-1.5E-7"},
      {9.999999999999998, u"10"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
      {kInf, u"INF"},
      {-kInf, u"-INF"},
      {std::nan(""), u"NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

// Precision counts significant digits. Digits means decimals for fixed, number and currency, and
// the minimum exponent width for exponent and general. 1.23456789 at precision 3 becomes 1.23,
// then is padded to "1.23000". A fixed value with more integer digits than the precision switches
// to exponent form: 1e20 gives "1E20". ffExponent with digits 2 signs the exponent ("E+03"), while
// ffGeneral does not ("E03").
TEST_F(FormatTest, FloatToStrFFormats) {
  using enum TFloatFormat;
  struct Case { double value; TFloatFormat format; Integer precision, digits; const char16_t* expected; } cases[] = {
      {1234.5678, ffFixed, 15, 2, u"1234.57"},
      {1234.5678, ffNumber, 15, 2, u"1,234.57"},
      {1234.5678, ffExponent, 4, 2, u"1.235E+03"},
      {1234.5678, ffExponent, 4, 0, u"1.235E+3"},
      {0.00012, ffExponent, 2, 4, u"1.2E-0004"},
      {0, ffExponent, 3, 2, u"0.00E+00"},
      {1234.5678, ffGeneral, 4, 0, u"1235"},
      {1234.5678, ffGeneral, 3, 0, u"1.23E3"},
      {1234.5678, ffGeneral, 3, 2, u"1.23E03"},
      {250, ffGeneral, 1, 0, u"3E2"},  // an exact tie, away from zero
      {1234.5678, ffCurrency, 15, 2, u"NT$1,234.57"},
      {-1234.5678, ffCurrency, 15, 2, u"-NT$1,234.57"},
      {1.23456789, ffFixed, 3, 5, u"1.23000"},  // precision limits the digits
      {1234.5, ffFixed, 4, 0, u"1235"},
      {1e20, ffFixed, 15, 2, u"1E20"},
      {-0.001, ffFixed, 15, 2, u"0.00"},
      {0.5, ffFixed, 15, 0, u"1"},
      {0.05, ffFixed, 15, 1, u"0.1"},
      {999.995, ffNumber, 15, 2, u"1,000.00"},
      {1234567, ffNumber, 15, 0, u"1,234,567"},
      {123456, ffNumber, 15, 0, u"123,456"},
      {-123, ffNumber, 15, 0, u"-123"},
      {0.25, ffNumber, 15, 0, u"0"},
      {std::numeric_limits<double>::denorm_min(), ffExponent, 3, 0, u"4.94E-324"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
        << c.value << " format " << static_cast<int>(c.format) << " " << c.precision << "/" << c.digits;
}

// CurrencyFormat 0 to 3 puts the symbol before or after the amount, with or without a space.
// NegCurrFormat 0 to 15 covers parentheses and a minus before, between or after symbol and amount.
// Setting the symbol to "$" keeps the layouts easy to read.
TEST_F(FormatTest, CurrencyLayoutsFromSettings) {
  FormatSettings().CurrencyString = u"$";
  struct Case { Byte format; const char16_t* expected; } positive[] = {
      {0, u"$1.50"}, {1, u"1.50$"}, {2, u"$ 1.50"}, {3, u"1.50 $"},
  };
  for (const auto& c : positive) {
    FormatSettings().CurrencyFormat = c.format;
    EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffCurrency, 15, 2), c.expected) << int(c.format);
  }
  Case negative[] = {
      {0, u"($1.50)"},  {1, u"-$1.50"},  {2, u"$-1.50"},  {3, u"$1.50-"},   {4, u"(1.50$)"},  {5, u"-1.50$"},
      {6, u"1.50-$"},   {7, u"1.50$-"},  {8, u"-1.50 $"}, {9, u"-$ 1.50"},  {10, u"1.50 $-"}, {11, u"$ 1.50-"},
      {12, u"$ -1.50"}, {13, u"1.50- $"}, {14, u"($ 1.50)"}, {15, u"(1.50 $)"},
  };
  for (const auto& c : negative) {
    FormatSettings().NegCurrFormat = c.format;
    EXPECT_EQ(FloatToStrF(-1.5, TFloatFormat::ffCurrency, 15, 2), c.expected) << int(c.format);
  }
}

// "0" is a digit always shown and "#" one shown only when needed, so "#.##" gives an empty text
// for 0. A comma in the integer part turns on grouping. Quoted text is copied literally, and a ";"
// inside quotes starts no section. Integer digits beyond the placeholders still appear ("0" shows
// 12345). "E+" always signs the exponent, "E-" only when it is negative, and the zeros after it
// set its minimum width. Two integer placeholders shift the exponent: 1234 gives "12.3E+2". An
// empty format falls back to general form, and 1e19 falls back to exponent form.
TEST_F(FormatTest, FormatFloatPlaceholdersAndLiterals) {
  struct Case { const char16_t* format; double value; const char16_t* expected; } cases[] = {
      {u"0.00", 1.5, u"1.50"},
      {u"0.00", 0.125, u"0.13"},
      {u"#.##", 1.5, u"1.5"},
      {u"#.##", 0, u""},
      {u"#0", 0, u"0"},
      {u"0.##", 1, u"1"},
      {u"0.0#", 1.25, u"1.25"},
      {u"0.0#", 1, u"1.0"},
      {u".00", 12.5, u"12.50"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", -1234.5, u"-1,235"},
      {u"#,##0", 999, u"999"},
      {u"000", 5, u"005"},
      {u"0", 12345, u"12345"},
      {u"000-0000", 5551234, u"555-1234"},
      {u"0.0", 0.05, u"0.1"},
      {u"0.00", -0.001, u"0.00"},
      {u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
      {u"'x'0", 5, u"x5"},
      {u"0.0 \"kg\"", 2.25, u"2.3 kg"},
      {u"\"a;b\"0", 5, u"a;b5"},
      {u"0.00E+00", 1234, u"1.23E+03"},
      {u"0.00E-00", 1234, u"1.23E03"},
      {u"0.00e-00", 0.001234, u"1.23e-03"},
      {u"00.0E+0", 1234, u"12.3E+2"},
      {u"0.0E+0", 0, u"0.0E+0"},
      {u"0.00E+00", -1234, u"-1.23E+03"},
      {u"#,##0.00", 1e19, u"1E19"},
      {u"", 1.5, u"1.5"},
      {u"0.00", kInf, u"INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << StringToUtf8(c.format) << " " << c.value;
}

// Sections are positive;negative;zero. The negative section gets the absolute value with no minus
// added, as in "12.50CR". The zero section is used when the value rounds to zero at the positive
// section's precision. Without a zero section, -0.001 prints "0.00" unsigned. An empty first
// section gives general form, and a fourth section is ignored.
TEST_F(FormatTest, FormatFloatSections) {
  struct Case { const char16_t* format; double value; const char16_t* expected; } cases[] = {
      {u"0.00;(0.00)", -5, u"(5.00)"},
      {u"0.00;(0.00)", 5, u"5.00"},
      {u"0.00;(0.00);zero", 0, u"zero"},
      {u"0.00;;zero", -5, u"-5.00"},          // empty negative section: positive one with a minus
      {u"0.00;(0.00);", 0, u"0.00"},          // empty zero section: positive one
      {u"0.00;(0.00);\"nil\"", 0.001, u"nil"},  // rounds to zero
      {u"0.00;(0.00);\"nil\"", -0.001, u"nil"},
      {u"0.00;(0.00)", -0.001, u"0.00"},
      {u"0.00;0.00CR", -12.5, u"12.50CR"},
      {u";x", 1.5, u"1.5"},
      {u"0;-0;z;ignored", 0, u"z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << StringToUtf8(c.format) << " " << c.value;
}

// CurrToStr prints the raw value divided by 10000 in its shortest form, both Int64 extremes
// included. FormatCurr rounds the exact decimal: raw -125 is -0.0125, which is -0.01 at two
// decimals, is nonzero and so takes the negative section, "(0.01)".
TEST_F(FormatTest, CurrencyText) {
  struct Case { Int64 raw; const char16_t* expected; } cases[] = {
      {15000, u"1.5"},
      {-12345678, u"-1234.5678"},
      {0, u"0"},
      {1000000, u"100"},
      {1, u"0.0001"},
      {std::numeric_limits<Int64>::max(), u"922337203685477.5807"},
      {std::numeric_limits<Int64>::min(), u"-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrToStr(Currency::FromRaw(c.raw)), c.expected) << c.raw;
  EXPECT_EQ(FormatCurr(u"#,##0.00", Currency::FromRaw(12345678)), u"1,234.57");
  EXPECT_EQ(FormatCurr(u"0.000", Currency::FromRaw(125)), u"0.013");
  EXPECT_EQ(FormatCurr(u"0.00;(0.00)", Currency::FromRaw(-125)), u"(0.01)");
  EXPECT_EQ(FormatCurr(u"0.0000", Currency::FromRaw(std::numeric_limits<Int64>::max())), u"922337203685477.5807");
}

}  // namespace
