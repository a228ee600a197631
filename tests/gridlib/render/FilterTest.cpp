// The filter condition language, as the grid's filter and search use it.
#include <gtest/gtest.h>

#include <functional>

#include "gridlib/render/VynUtil.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// The two locales every case runs under: the Taiwan defaults, and ","
// decimals with "." thousands and dates.
struct Locale {
  const char* Name;
  std::function<void(TFormatSettings&)> Apply;
};
const Locale kLocales[] = {
    {"zh-TW", [](TFormatSettings&) {}},
    {"de-DE",
     [](TFormatSettings& fs) {
       fs.DecimalSeparator = u',';
       fs.ThousandSeparator = u'.';
       fs.DateSeparator = u'.';
       fs.ShortDateFormat = u"dd.MM.yyyy";
     }},
};

// Case texts name locale values: "%d" the decimal separator, "%t" the
// thousand separator, "%D(y,m,d)" a date written in the short date format.
String Localised(const char* text) {
  String s = S(text);
  const TFormatSettings& fs = FormatSettings();
  s = StringReplace(s, u"%d", String(1, fs.DecimalSeparator), TReplaceFlags{TReplaceFlag::rfReplaceAll});
  s = StringReplace(s, u"%t", String(1, fs.ThousandSeparator), TReplaceFlags{TReplaceFlag::rfReplaceAll});
  for (Integer at = Pos(u"%D(", s); at > 0; at = Pos(u"%D(", s)) {
    const Integer close = PosEx(u")", s, at);
    TStringList parts;
    parts.SetCommaText(Copy(s, at + 3, close - at - 3));
    const TDateTime d = EncodeDate(StrToInt(parts[0]), StrToInt(parts[1]), StrToInt(parts[2]));
    s = Copy(s, 1, at - 1) + FormatDateTime(fs.ShortDateFormat, d) + Copy(s, close + 1, Length(s));
  }
  return s;
}

struct Case {
  const char* condition;
  const char* value;
  bool caseSensitive;
  bool match;
};

const Case kCases[] = {
    // Empty conditions and plain text, both ways of the case flag.
    {"", "", true, true},
    {"", "x", true, false},
    {"abc", "ABC", true, false},
    {"abc", "ABC", false, true},
    {"=abc", "abc", true, true},
    {" a b ", "ab", true, true},           // blanks outside quotes go
    {"\"a b\"", "a b", true, true},        // inside they stay; the quotes are not matched
    {"\"a b\"", "ab", true, false},
    // Wildcards, escapes and negation.
    {"a*", "abc", true, true},
    {"*c", "abc", true, true},
    {"a?c", "abc", true, true},
    {"a?c", "ac", true, false},
    {"a**c", "ac", true, true},
    {"*", "", true, true},
    {"!a*", "abc", true, false},
    {"!a*", "xbc", true, true},
    {"*!c", "abc", true, false},           // "!" after a "*" negates the whole condition too
    {"*!c", "abd", true, true},
    {"!!a", "a", true, false},             // several count as one
    {"\\*", "*", true, true},
    {"\\*", "a", true, false},
    {"\\!a", "!a", true, true},            // an escaped "!" is a character
    {"a\\", "a\\", true, true},            // a trailing backslash is itself
    {"a\\", "a", true, false},
    {"ABC*", "abcdef", false, true},
    {"ABC*", "abcdef", true, false},
    // Operators, left to right without precedence, and groups.
    {"a|b&c", "a", true, false},
    {"a*|b*&*c", "abc", true, true},
    {"a*|b*&*c", "ab", true, false},
    {"a;b", "b", true, true},
    {"a^b", "b", true, true},
    {"a*&(*b|*c)", "ab", true, true},
    {"a*&(*b|*c)", "ad", true, false},
    {"a*&(*b|*c)", "xb", true, false},
    {"(x)", "x", true, true},
    {"(a|b)&*", "b", true, true},
    {"((a|b))", "a", true, true},
    {"\"a|b\"", "a|b", true, true},        // operators inside quotes are text
    {"(a|b", "b", true, true},             // an unclosed group takes the rest
    {"(a|b", "c", true, false},
    // Comparisons: numbers, dates and text, strict and inclusive.
    {">10", "9", true, false},
    {">10", "11", true, true},
    {">10", "10", true, false},
    {">=10", "10", true, true},
    {"<10", "10", true, false},
    {"<=10", "10", true, true},
    {"<10", "9", true, true},
    {">9", "10", true, true},              // as numbers: as text "10" would sort first
    {">1%d5", "1%d6", true, true},
    {">1%d5", "1%d4", true, false},
    {">999", "1%t000", true, true},        // thousand separators are dropped
    {">%D(2012,3,4)", "%D(2012,12,1)", true, true},  // as dates
    {">%D(2012,3,4)", "%D(2012,3,4)", true, false},
    {">=%D(2012,3,4)", "%D(2012,3,4)", true, true},
    {"<%D(2012,3,4)", "%D(2011,12,31)", true, true},
    {">b", "c", true, true},               // as text
    {">b", "a", true, false},
    {">=b", "b", true, true},
    {"<b", "a", true, true},
    {">B", "c", false, true},
    {"\">5&<10\"", "7", true, true},       // a quoted range
    {"\">5&<10\"", "12", true, false},
    {"\">5&<10\"", "3", true, false},
    {">\"a b\"", "a c", true, true},       // a quoted operand keeps its blank
    {">5&<10", "7", true, true},           // as two conditions
    {">5&<10", "10", true, false},
    {">", "x", true, true},                // an empty operand sorts first
};

TEST(MatchCondition, CaseTableUnderTwoLocales) {
  for (const Locale& locale : kLocales) {
    TLocaleGuard guard;
    locale.Apply(FormatSettings());
    for (const Case& c : kCases) {
      const String condition = Localised(c.condition), value = Localised(c.value);
      EXPECT_EQ(MatchCondition(condition, value, c.caseSensitive), c.match)
          << locale.Name << ": " << StringToUtf8(condition) << " against " << StringToUtf8(value);
    }
  }
}

TEST(MatchCondition, ComparisonOperandsHold255Characters) {
  const String b255(255, u'b'), b300(300, u'b');
  // Both sides count up to 255 characters: equal there.
  EXPECT_TRUE(MatchCondition(u">=" + b300, b255 + u"z", true));
  EXPECT_FALSE(MatchCondition(u">" + b300, b255 + u"z", true));
  EXPECT_TRUE(MatchCondition(u"<=" + b255 + u"z", b255, true));
}

TEST(MatchCondition, GroupsNestedPastTheLimitMatchNothing) {
  auto nested = [](int depth) { return String(depth, u'(') + u"a" + String(depth, u')'); };
  EXPECT_TRUE(MatchCondition(nested(200), u"a", true));
  EXPECT_TRUE(MatchCondition(nested(256), u"a", true));
  EXPECT_FALSE(MatchCondition(nested(257), u"a", true));
  EXPECT_FALSE(MatchCondition(u"b|" + nested(5000), u"b", true));
  // Unclosed, deep and long: it still ends.
  EXPECT_FALSE(MatchCondition(String(100000, u'('), u"a", true));
}

// The CTest timeout is the clock: an exponential search would not end.
TEST(MatchCondition, PathologicalWildcardsEnd) {
  String pattern;
  for (int i = 0; i < 8; ++i) pattern += u"*a";
  EXPECT_FALSE(MatchCondition(pattern + u"*b", String(100000, u'a'), true));
  EXPECT_TRUE(MatchCondition(pattern + u"*b", String(100000, u'a') + u"b", true));
  EXPECT_FALSE(MatchCondition(String(2000, u'*') + u"?b", String(20000, u'a'), true));
}

TEST(MatchCondition, NamedStepsFindOperatorsAndGroupsOutsideQuotes) {
  Char op = 0;
  EXPECT_EQ(FindOperatorOutsideQuotes(u"ab&c", op), 3);
  EXPECT_EQ(op, u'&');
  EXPECT_EQ(FindOperatorOutsideQuotes(u"\"a|b\"^c", op), 6);
  EXPECT_EQ(op, u'^');
  EXPECT_EQ(FindOperatorOutsideQuotes(u"\"a|b", op), 0);
  EXPECT_EQ(MatchingParenthesisPos(u"(a(b)c)d"), 7);
  EXPECT_EQ(MatchingParenthesisPos(u")(a)"), 0);  // the first ")" closes nothing, the second is one short
  EXPECT_EQ(MatchingParenthesisPos(u"(a"), 0);
  EXPECT_EQ(StripBlanksOutsideQuotes(u" a \" b \" c"), u"a\" b \"c");
}

}  // namespace
