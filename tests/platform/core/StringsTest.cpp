/*
 * Checks the string and conversion routines of the core library against tables of inputs and
 * expected results, with each case tagged in its failure message. Positions are 1-based, and
 * out-of-range indexes or counts are clamped or ignored rather than raising. Locale-dependent
 * tests change FormatSettings (collation locale, separators, boolean names) inside a TLocaleGuard
 * and expect the very next call to follow the new setting. Conversion failures are checked by
 * their result, by exception class, and by the exact EConvertError message captured through
 * ConvertErrorOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

// Message of the EConvertError a call raises (empty when it raises none).
template <class F>
std::string ConvertErrorOf(F f) {
  // Only EConvertError is caught: any other exception leaves the helper and reaches the test, and
  // a call that raises nothing yields the empty string.
  try {
    f();
  } catch (const EConvertError& e) {
    return StringToUtf8(e.Message);
  }
  return {};
}

TEST(StringsTest, CopyClampsIndexAndCount) {
  // Copy is 1-based: an index below 1 is read as 1 and the count is cut to the characters left, so
  // {5, 10} yields "ef". {7, 1} starts one past the six characters and gives an empty result, as
  // does any count of zero or less. The largest Integer count must still return the whole string
  // from index 1.
  struct Case { Integer index, count; const char16_t* expected; } cases[] = {
      {2, 3, u"bcd"}, {0, 2, u"ab"}, {-5, 2, u"ab"}, {5, 10, u"ef"}, {6, 1, u"f"},
      {7, 1, u""},    {2, 0, u""},   {2, -1, u""},   {1, std::numeric_limits<Integer>::max(), u"abcdef"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Copy(u"abcdef", c.index, c.count), c.expected) << c.index << "," << c.count;
  EXPECT_EQ(Copy(u"", 1, 1), u"");
}

TEST(StringsTest, DeleteIgnoresBadIndexAndClampsCount) {
  // Unlike Copy, Delete leaves the string unchanged for an index below 1 or past the end ({0, 2},
  // {-1, 2}, {7, 1}), while a count past the end is cut: {5, 10} removes only "ef". Counts of zero
  // or below remove nothing.
  struct Case { Integer index, count; const char16_t* expected; } cases[] = {
      {2, 3, u"aef"}, {0, 2, u"abcdef"}, {-1, 2, u"abcdef"}, {7, 1, u"abcdef"},
      {5, 10, u"abcd"}, {6, 1, u"abcde"}, {1, 0, u"abcdef"}, {1, -3, u"abcdef"},
      {1, std::numeric_limits<Integer>::max(), u""},
  };
  for (const auto& c : cases) {
    String s = u"abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
  }
}

TEST(StringsTest, InsertClampsIndex) {
  // Insert clamps the index into 1..Length+1, so for "abc" anything below 1 prepends and anything
  // past 4 appends.
  struct Case { Integer index; const char16_t* expected; } cases[] = {
      {1, u"Xabc"}, {0, u"Xabc"}, {-3, u"Xabc"}, {2, u"aXbc"}, {4, u"abcX"}, {10, u"abcX"},
  };
  for (const auto& c : cases) {
    String s = u"abc";
    Insert(u"X", s, c.index);
    EXPECT_EQ(s, c.expected) << c.index;
  }
}

TEST(StringsTest, PosAndPosEx) {
  EXPECT_EQ(Pos(u"b", u"abc"), 2);
  EXPECT_EQ(Pos(u"bc", u"abcbc"), 2);
  // Both an empty substring and a miss give 0, which can never be a real 1-based position.
  EXPECT_EQ(Pos(u"", u"abc"), 0);
  EXPECT_EQ(Pos(u"x", u"abc"), 0);
  EXPECT_EQ(Pos(u"abcd", u"abc"), 0);
  // PosEx starts searching at the given 1-based offset: from 3 the "bc" at 2 is skipped and the
  // one at 4 is found. An offset of 0 returns 0, as does one where too few characters remain for a
  // match.
  EXPECT_EQ(PosEx(u"bc", u"abcbc", 3), 4);
  EXPECT_EQ(PosEx(u"bc", u"abcbc", 2), 2);
  EXPECT_EQ(PosEx(u"bc", u"abcbc", 5), 0);
  EXPECT_EQ(PosEx(u"bc", u"abcbc", 0), 0);
  EXPECT_EQ(PosEx(u"c", u"abc", 4), 0);
  // Positions count UTF-16 units, so the second Han character is at 2.
  EXPECT_EQ(AnsiPos(u"中", u"台中市"), 2);
}

TEST(StringsTest, SmallRoutines) {
  EXPECT_EQ(StringOfChar(u'a', 3), u"aaa");
  EXPECT_EQ(StringOfChar(u'a', -1), u"");
  String s = u"ab";
  // SetLength pads a grown string with zero characters, which is why the expected value is built
  // with an explicit length of 4; a negative length empties the string.
  SetLength(s, 4);
  EXPECT_EQ(s, String(u"ab\0\0", 4));
  SetLength(s, -1);
  EXPECT_EQ(s, u"");
  EXPECT_EQ(Length(u"台北"), 2);

  // Trim drops every character up to and including the blank from both ends, so control characters
  // such as \x01 and CR LF go too, while the inner blank stays.
  EXPECT_EQ(Trim(u" \t\x01" u"a b\r\n "), u"a b");
  EXPECT_EQ(TrimLeft(u"  a "), u"a ");
  EXPECT_EQ(TrimRight(u"  a \x1f"), u"  a");
  EXPECT_EQ(Trim(u"   "), u"");
  EXPECT_EQ(Trim(u"\u3000a\u3000"), u"\u3000a\u3000");  // only characters <= blank go

  // IsDelimiter asks whether the character at a 1-based index is in the delimiter set; indexes 0
  // and 4 fall outside "a/b" and give false instead of raising.
  EXPECT_TRUE(IsDelimiter(u"\\/", u"a/b", 2));
  EXPECT_FALSE(IsDelimiter(u"\\/", u"a/b", 1));
  EXPECT_FALSE(IsDelimiter(u"\\/", u"a/b", 0));
  EXPECT_FALSE(IsDelimiter(u"\\/", u"a/b", 4));
  // LastDelimiter returns the 1-based position of the last character from the set: in
  // c:\dir/file.txt the dot is character 12, after the backslash at 3 and the slash at 7. No match
  // gives 0.
  EXPECT_EQ(LastDelimiter(u"\\/.", u"c:\\dir/file.txt"), 12);
  EXPECT_EQ(LastDelimiter(u"\\/", u"file"), 0);
}

TEST(StringsTest, StringReplaceFlags) {
  using enum TReplaceFlag;
  // Without rfReplaceAll only the first match changes. With rfIgnoreCase the upper-case X at 2
  // becomes the first match, so the plain and the ignore-case cases replace different characters.
  // An empty search text leaves the text unchanged.
  struct Case { const char16_t *text, *from, *to; TReplaceFlags flags; const char16_t* expected; } cases[] = {
      {u"aXbxcx", u"x", u"-", {}, u"aXb-cx"},
      {u"aXbxcx", u"x", u"-", {rfReplaceAll}, u"aXb-c-"},
      {u"aXbxcx", u"x", u"-", {rfIgnoreCase}, u"a-bxcx"},
      {u"aXbxcx", u"x", u"-", {rfReplaceAll, rfIgnoreCase}, u"a-b-c-"},
      {u"aaa", u"a", u"aa", {rfReplaceAll}, u"aaaaaa"},  // replaced text is not searched again
      {u"abc", u"", u"x", {rfReplaceAll}, u"abc"},
      {u"abc", u"abc", u"", {rfReplaceAll}, u""},
      {u"Äpfel äpfel", u"ä", u"ae", {rfReplaceAll, rfIgnoreCase}, u"aepfel aepfel"},
      {u"第一列第二列", u"列", u"行", {rfReplaceAll}, u"第一行第二行"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringReplace(c.text, c.from, c.to, c.flags), c.expected) << StringToUtf8(c.text);
}

TEST(StringsTest, QuotingAndDequoting) {
  // QuotedStr doubles each embedded quote and wraps the result, so an empty string becomes two
  // quotes.
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(QuotedStr(u""), u"''");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  // Text not starting with the quote, and unterminated text such as "'abc" or a lone quote, come
  // back unchanged. After the closing quote the rest is dropped, so "'ab'c" gives "ab", and each
  // doubled quote inside becomes one, so "'''a'''" gives "'a'".
  struct Case { const char16_t *text, *expected; } cases[] = {
      {u"'it''s'", u"it's"}, {u"abc", u"abc"}, {u"'abc", u"'abc"}, {u"''", u""},
      {u"'ab'c", u"ab"},     {u"'", u"'"},     {u"", u""},         {u"'''a'''", u"'a'"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiDequotedStr(c.text, u'\''), c.expected) << StringToUtf8(c.text);
}

TEST(StringsTest, AsciiCaseAndOrdinalComparison) {
  // UpperCase and LowerCase map ASCII letters only; ä and Ä pass through unchanged.
  EXPECT_EQ(UpperCase(u"abc äz"), u"ABC äZ");
  EXPECT_EQ(LowerCase(u"ABC ÄZ"), u"abc Äz");
  EXPECT_LT(CompareStr(u"a", u"b"), 0);
  // CompareStr is ordinal on code units: "a" (0x61) sorts after "A" (0x41), and a longer string
  // with an equal prefix sorts after the shorter one.
  EXPECT_GT(CompareStr(u"a", u"A"), 0);
  EXPECT_GT(CompareStr(u"ab", u"a"), 0);
  EXPECT_EQ(CompareStr(u"ab", u"ab"), 0);
  // CompareText folds ASCII case before comparing, so "ab" is still less than "ABC", by length.
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
  EXPECT_LT(CompareText(u"ab", u"ABC"), 0);
  EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
  EXPECT_FALSE(SameText(u"ä", u"Ä"));  // ASCII only
  EXPECT_TRUE(SameStr(u"a", u"a"));
  EXPECT_FALSE(SameStr(u"a", u"A"));
}

TEST(StringsTest, LocaleCaseMappingKeepsLength) {
  // The Ansi case functions map letters beyond ASCII, such as ä and Greek σ, and leave Han
  // characters alone.
  EXPECT_EQ(AnsiUpperCase(u"abcäσ中"), u"ABCÄΣ中");
  EXPECT_EQ(AnsiLowerCase(u"ABCÄΣ中"), u"abcäσ中");
  EXPECT_EQ(AnsiUpperCase(u"straße"), u"STRAßE");  // simple mapping: one character each
  // A character outside the basic plane, as a surrogate pair.
  EXPECT_EQ(AnsiUpperCase(u"\U00010428x"), u"\U00010400X");
  EXPECT_EQ(AnsiLowerCase(u"\U00010400"), u"\U00010428");
  // A lone surrogate is left alone.
  String lone(1, Char(0xD801));
  EXPECT_EQ(AnsiUpperCase(lone), lone);

  // CharUpperBuff and CharLowerBuff convert only the first n characters in place and return n:
  // with 2 only "ab" changes, and the call with 4 lowers the whole buffer back.
  Char buf[] = u"abcä";
  EXPECT_EQ(CharUpperBuff(buf, 2), 2u);
  EXPECT_EQ(String(buf), u"ABcä");
  EXPECT_EQ(CharLowerBuff(buf, 4), 4u);
  EXPECT_EQ(String(buf), u"abcä");
}

TEST(StringsTest, LocaleComparison) {
  // Under zh_TW the Ansi comparisons follow that locale's collation: lower case sorts before upper
  // case for the same letter, and letters are compared before case, so "B" sorts after "a".
  TLocaleGuard guard;
  FormatSettings().CollationLocale = u"zh_TW";
  EXPECT_EQ(AnsiCompareStr(u"a", u"A"), -1);  // lower case first
  EXPECT_EQ(AnsiCompareStr(u"B", u"a"), 1);   // not ordinal
  EXPECT_EQ(AnsiCompareStr(u"a", u"a"), 0);
  EXPECT_EQ(AnsiCompareText(u"abc", u"ABC"), 0);
  EXPECT_EQ(AnsiCompareText(u"abc", u"ABD"), -1);
  // Case is folded by the collator, so Äb equals äB, but accents stay apart: "a" is not "ä".
  EXPECT_TRUE(AnsiSameText(u"Äb", u"äB"));
  EXPECT_FALSE(AnsiSameText(u"a", u"ä"));
  EXPECT_FALSE(AnsiSameStr(u"a", u"A"));
  // The prefix comes first and the text second; a prefix longer than the text cannot match.
  EXPECT_TRUE(AnsiStartsText(u"AB", u"abc"));
  EXPECT_FALSE(AnsiStartsText(u"abcd", u"abc"));
  EXPECT_TRUE(AnsiEndsText(u"BC", u"abc"));
  EXPECT_TRUE(AnsiContainsText(u"台北市ABC", u"市abc"));
  EXPECT_TRUE(StartsText(u"", u"x"));
  EXPECT_TRUE(EndsText(u"Ä", u"bä"));
  EXPECT_FALSE(ContainsText(u"abc", u"x"));
}

// Names of ASCII letters, digits, "_" and "$" are compared without the
// collator where that gives its answer; the answer must stay the
// collator's own (equal sort keys) in every kind of locale, including those
// that read digits as numbers or ignore punctuation.
TEST(StringsTest, SameTextOfNamesAgreesWithTheCollatorInEveryLocale) {
  // The collator's own answer, taken as equal sort keys, is the reference, and both AnsiSameText
  // and AnsiCompareText must agree with it for each pair in each locale, including an unknown
  // locale name. Pairs such as "CH"/"C", "AA"/"A" and "I"/"ı" aim at letters some of these locales
  // treat specially. "A1"/"A01" and "A_B"/"AB" aim at the numeric and punctuation-ignoring rules.
  TLocaleGuard guard;
  const char16_t* const locales[] = {u"zh_TW",      u"en_US", u"cs" /* CH is one letter */, u"da" /* AA */,
                                     u"tr" /* dotless i */, u"th" /* punctuation ignored */,
                                     u"en@colNumeric=yes", u"de@collation=phonebook", u"xx_unknown"};
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"PROD_ID", u"prod_id"}, {u"PROD_ID", u"PROD_ID2"}, {u"A_B", u"AB"},     {u"A1", u"A01"},
      {u"CH", u"C"},            {u"AA", u"A"},             {u"I", u"ı"},        {u"RDB$X", u"RDBX"},
      {u"", u"A"},              {u"ÄB", u"äb"},            {u"AE", u"Ä"},       {u"Name", u"NAME "},
      {u"COLUMN1", u"COLUMN10"}, {u"a\u0001b", u"AB"}};
  for (const char16_t* locale : locales) {
    FormatSettings().CollationLocale = locale;
    for (const auto& [a, b] : pairs) {
      SCOPED_TRACE(StringToUtf8(String(locale) + u": " + a + u" / " + b));
      const bool collatorSays = AnsiSortKey(a, true) == AnsiSortKey(b, true);
      EXPECT_EQ(AnsiSameText(a, b), collatorSays);
      EXPECT_EQ(AnsiCompareText(a, b) == 0, collatorSays);
    }
  }
  // Spot checks of the two locale kinds that do merge these names: numeric collation reads 1 and
  // 01 as one number, and Thai ignores the underscore. zh_TW merges neither.
  FormatSettings().CollationLocale = u"en@colNumeric=yes";
  EXPECT_TRUE(AnsiSameText(u"A1", u"a01"));
  FormatSettings().CollationLocale = u"th";
  EXPECT_TRUE(AnsiSameText(u"A_B", u"ab"));
  FormatSettings().CollationLocale = u"zh_TW";
  EXPECT_FALSE(AnsiSameText(u"A1", u"a01"));
  EXPECT_FALSE(AnsiSameText(u"A_B", u"ab"));
}

TEST(StringsTest, TraditionalChineseCollationFollowsLocale) {  TLocaleGuard guard;
  // Taiwan sorts Han characters by stroke count, mainland China by pinyin.
  FormatSettings().CollationLocale = u"zh_TW";
  std::vector<String> words = {u"王", u"大", u"一", u"abc", u"二", u"10", u"Zebra"};
  // Under zh_TW, digits come first, then Latin words ordered without regard to case (abc before
  // Zebra), then Han characters by stroke count: 一 has 1 stroke, 二 2, 大 3 and 王 4.
  std::sort(words.begin(), words.end(), [](const String& a, const String& b) { return AnsiCompareStr(a, b) < 0; });
  EXPECT_EQ(words, (std::vector<String>{u"10", u"abc", u"Zebra", u"一", u"二", u"大", u"王"}));

  FormatSettings().CollationLocale = u"zh_CN";
  EXPECT_EQ(AnsiCompareStr(u"一", u"大"), 1);  // yi after da
  FormatSettings().CollationLocale = u"zh_TW";
  EXPECT_EQ(AnsiCompareStr(u"一", u"大"), -1);  // 1 stroke before 3
}

TEST(StringsTest, CollationFromSeveralThreads) {
  std::vector<std::thread> threads;
  // Each thread counts wrong answers in its own slot, so no two threads write the same element
  // while all four use the collator at once.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 500; ++i)
        if (AnsiCompareText(u"一abc", u"一ABD") != -1 || AnsiCompareStr(u"二", u"一") != 1) ++wrong[t];
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(StringsTest, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(-5), u"-5");
  // The most negative Int64 has no positive counterpart, yet all nineteen digits and the sign must
  // come out.
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), u"-9223372036854775808");
  // The digit count is a minimum width: 255 pads to 00FF, and 0 with width 0 still gives one
  // digit. A negative Integer prints its 32-bit two's complement pattern in full, eight F's,
  // though two digits were asked for; the Int64 overload prints sixteen.
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  EXPECT_EQ(IntToHex(0, 0), u"0");
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(Int64(-1), 1), u"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(Cardinal(0xABCDu), 8), u"0000ABCD");
  EXPECT_EQ(IntToHex(UInt64(0x1234567890ull), 2), u"1234567890");
}

TEST(StringsTest, StrToIntAcceptsFrameworkForms) {
  // Accepted forms are optional leading blanks, one sign, and decimal digits, or hex after $, 0x,
  // 0X or a bare x. Hex is read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the
  // lowest Integer, while the same magnitudes in decimal are out of range.
  struct Case { const char16_t* text; Integer value; } cases[] = {
      {u"123", 123},        {u"  123", 123},        {u"+5", 5},           {u"-5", -5},
      {u"$FF", 255},        {u"0xff", 255},         {u"0XFF", 255},       {u"x1A", 26},
      {u"-$10", -16},       {u"007", 7},            {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<Integer>::min()},
      {u"$FFFFFFFF", -1},   {u"$80000000", std::numeric_limits<Integer>::min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << StringToUtf8(c.text);
    Integer v = 0;
    EXPECT_TRUE(TryStrToInt(c.text, v));
    EXPECT_EQ(v, c.value);
  }
}

TEST(StringsTest, StrToIntRejectsBadText) {
  // Rejected here: trailing, inner or tab blanks, a sign or prefix with no digits, two signs, a
  // fraction, full-width digits, decimal values one past either end of Integer, and hex wider than
  // 32 bits. TryStrToInt reports false and StrToIntDef returns the default -7.
  for (const char16_t* text : {u"", u" ", u"123 ", u"12a", u"2147483648", u"-2147483649", u"$100000000", u"0x",
                               u"-", u"1.5", u"\t5", u"1 2", u"$", u"--1", u"１２"}) {
    Integer v;
    EXPECT_FALSE(TryStrToInt(text, v)) << StringToUtf8(text);
    EXPECT_EQ(StrToIntDef(text, -7), -7);
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToInt(u"12a"); }), "'12a' is not a valid integer value");
  EXPECT_EQ(ConvertErrorOf([] { StrToInt64(u""); }), "'' is not a valid integer value");
}

TEST(StringsTest, StrToInt64Range) {
  // The same rules over 64 bits: sixteen F's is -1, while the decimal one past the top and the
  // 17-digit hex are rejected.
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<Int64>::min());
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64(u"4294967296"), 4294967296LL);
  EXPECT_EQ(StrToInt64Def(u"9223372036854775808", 1), 1);
  EXPECT_EQ(StrToInt64Def(u"$10000000000000000", 1), 1);
  Int64 v;
  // Leading blanks, a minus and a 0x prefix combine, giving the negated largest Int64.
  EXPECT_TRUE(TryStrToInt64(u" -0x7fffffffffffffff", v));
  EXPECT_EQ(v, -std::numeric_limits<Int64>::max());
}

TEST(StringsTest, ValReportsErrorPosition) {
  // Val sets code to the 1-based position of the first character it could not use, or 0 on
  // success, and the value to 0 on failure. "12a" stops at 3, empty text at 1, and "   " at 4,
  // just past the blanks. "2147483648" stops at 10, the digit that takes it past Integer, which is
  // also where the 11-digit text stops.
  struct Case { const char16_t* text; Integer code; Integer value; } ints[] = {
      {u"42", 0, 42},  {u" -42", 0, -42},  {u"12a", 3, 0},  {u"", 1, 0},  {u"   ", 4, 0}, {u"-", 2, 0},
      {u"12 ", 3, 0},  {u"2147483648", 10, 0}, {u"$G", 2, 0}, {u"99999999999", 10, 0},
  };
  for (const auto& c : ints) {
    Integer v = -1, code = -1;
    Val(c.text, v, code);
    EXPECT_EQ(code, c.code) << StringToUtf8(c.text);
    EXPECT_EQ(v, c.value) << StringToUtf8(c.text);
  }
  // The Int64 overload reads the same text without overflow and reports code 0.
  Int64 big = 0;
  Integer code = -1;
  Val(u"2147483648", big, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(big, 2147483648LL);

  // For reals, "1e" stops at 3, one past the end where exponent digits should be. A lone "." stops
  // at 2, "1,5" at the comma, and "e5" at its first character.
  struct RealCase { const char16_t* text; Integer code; double value; } reals[] = {
      {u"1.5", 0, 1.5},     {u" -1.5e3", 0, -1500}, {u"1e+3", 0, 1000}, {u".5", 0, 0.5}, {u"5.", 0, 5},
      {u"1.5x", 4, 0},      {u"1e", 3, 0},          {u"1,5", 2, 0},     {u".", 2, 0},    {u"", 1, 0},
      {u"1.5 ", 4, 0},      {u"e5", 1, 0},
  };
  TLocaleGuard guard;
  FormatSettings().DecimalSeparator = u',';  // Val always reads "."
  for (const auto& c : reals) {
    double v = -1;
    code = -1;
    Val(c.text, v, code);
    EXPECT_EQ(code, c.code) << StringToUtf8(c.text);
    EXPECT_EQ(v, c.value) << StringToUtf8(c.text);
  }
}

TEST(StringsTest, StrToFloatForms) {
  // Unlike StrToInt, StrToFloat accepts blanks on both sides. A value too small to represent, such
  // as 1e-400, comes back as 0 rather than failing, and long texts near the limits must give the
  // same double as the matching literal.
  struct Case { const char16_t* text; double value; } cases[] = {
      {u"1.5", 1.5},       {u" 1.5 ", 1.5},  {u"-1.5e3", -1500}, {u"1E-2", 0.01},  {u".5", 0.5},
      {u"5.", 5},          {u"+2", 2},       {u"0.1", 0.1},      {u"1e-400", 0},   {u"007.50", 7.5},
      {u"2.2250738585072011e-308", 2.2250738585072011e-308},
      {u"0.000000000000000000000000000000000000000000000000001", 1e-51},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << StringToUtf8(c.text);
  // All 309 digits of the largest double, and one more digit.
  String maxText = u"17976931348623157" + String(292, u'0');
  EXPECT_EQ(StrToFloat(maxText), std::numeric_limits<double>::max());
  EXPECT_EQ(StrToFloatDef(maxText + u"0", -1), -1);
  // Hex, NAN, digit groups, overflow, a comma and incomplete exponents all fail: TryStrToFloat
  // returns false and StrToFloatDef gives 3.5.
  for (const char16_t* bad : {u"", u"abc", u"1,5", u"1 000", u"1e400", u"--1", u"1e", u"e1", u".", u"0x10", u"NAN"}) {
    double v = 7;
    EXPECT_FALSE(TryStrToFloat(bad, v)) << StringToUtf8(bad);
    EXPECT_EQ(StrToFloatDef(bad, 3.5), 3.5);
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToFloat(u"1.2.3"); }), "'1.2.3' is not a valid floating point value");
}

TEST(StringsTest, ANumberBeyondTheDoublesRangeEitherWayIsOutOfRange) {
  // True only for well-formed numbers whose value a double cannot hold: above the maximum, or
  // nonzero below the smallest subnormal, as 1E-400. 1E-320 is subnormal and fits, and 0E-400 is
  // zero. Text that is not a valid number, such as "1E" or "1E4000x", gives false.
  const String digits309 = u"1" + String(308, u'0');
  struct Case {
    String text;
    bool outside;
  } cases[] = {
      {u"1E400", true},      {u" -1e309 ", true}, {digits309 + u"0", true}, {u"0.1E310", true}, {u"1E-400", true},
      {u"-0.01E-330", true}, {u"1E308", false},   {digits309, false},       {u"1E-320", false}, {u"0E-400", false},
      {u"1.5", false},       {u"1E", false},      {u"1E4000x", false},      {u"abc", false},    {u"", false},
      {u"1,5E400", false},  // "," is no decimal separator here
  };
  TLocaleGuard guard;
  for (const auto& c : cases) EXPECT_EQ(FloatTextOutOfRange(c.text), c.outside) << StringToUtf8(c.text);
  // With a comma as the decimal separator, the same text becomes a valid number whose exponent
  // overflows.
  FormatSettings().DecimalSeparator = u',';
  EXPECT_TRUE(FloatTextOutOfRange(u"1,5E400"));
}

TEST(StringsTest, DecimalSeparatorIsReadAtEachCall) {
  // FormatSettings is read on each call, so switching separators takes effect on the next call:
  // "1.5" is refused while the comma is the separator, and FormatFloat and Format's %n use both
  // separators.
  TLocaleGuard guard;
  EXPECT_EQ(StrToFloat(u"1.5"), 1.5);
  EXPECT_EQ(FloatToStr(1.5), u"1.5");
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  EXPECT_EQ(StrToFloat(u"1,5"), 1.5);
  double v;
  EXPECT_FALSE(TryStrToFloat(u"1.5", v));
  EXPECT_EQ(FloatToStr(1.5), u"1,5");
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5), u"1.234,50");
  EXPECT_EQ(Format(u"%.2n", {1234.5}), u"1.234,50");
  FormatSettings().DecimalSeparator = u'.';
  FormatSettings().ThousandSeparator = u',';
  EXPECT_EQ(FloatToStr(1.5), u"1.5");
  EXPECT_EQ(StrToFloat(u"1.5"), 1.5);
}

TEST(StringsTest, Booleans) {
  // Without the second argument BoolToStr gives the numeric forms -1 and 0; with it, the boolean
  // names from FormatSettings.
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  EXPECT_EQ(BoolToStr(false, true), u"False");
  // StrToBool takes the boolean names in any case, or a number with nonzero meaning true, so "2.5"
  // is true and " 0 " with blanks is false.
  struct Case { const char16_t* text; bool value; } cases[] = {
      {u"true", true}, {u"FALSE", false}, {u"0", false}, {u"-1", true}, {u"2.5", true}, {u" 0 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToBool(c.text), c.value) << StringToUtf8(c.text);
  EXPECT_TRUE(StrToBoolDef(u"yes", true));
  EXPECT_EQ(ConvertErrorOf([] { StrToBool(u"yes"); }), "'yes' is not a valid boolean value");
  TLocaleGuard guard;
  // Changing TrueBoolStr changes both what StrToBool accepts and what BoolToStr writes.
  FormatSettings().TrueBoolStr = u"是";
  EXPECT_TRUE(StrToBool(u"是"));
  EXPECT_EQ(BoolToStr(true, true), u"是");
}

}  // namespace
