// The UTF-16 helpers: surrogate ranges at their edges (code points above
// U+FFFF included), a pair's code point both ways, and counting and cutting
// text with pairs and lone surrogates in it.
#include <gtest/gtest.h>

#include "platform/core/Utf16.h"

namespace {

// U+1F600 as a pair, and the two kinds of lone surrogate.
const String kSmile = u"\U0001F600";
const String kHigh(1, Char(0xD83D));
const String kLow(1, Char(0xDE00));

// Joins each code unit as a decimal number, separated by spaces, so failure messages show exactly
// where lone surrogates sit; for example, u"a" + kHigh gives "97 55357".
std::string Units(StringView s) {
  std::string out;
  for (Char c : s) out += (out.empty() ? "" : " ") + std::to_string(static_cast<unsigned>(c));
  return out;
}

// Each range is probed at both of its ends and one step outside them. The last two cases show that
// the checks look at the whole code point, not just its low 16 bits.
TEST(Utf16, SurrogateRangesEndWhereTheStandardEndsThem) {
  struct Case {
    char32_t C;
    bool High, Low;
  } cases[] = {
      {0xD7FF, false, false},
      {0xD800, true, false},
      {0xDBFF, true, false},
      {0xDC00, false, true},
      {0xDFFF, false, true},
      {0xE000, false, false},
      {u'A', false, false},
      // Code points above U+FFFF whose low 16 bits fall in the ranges.
      {0x1D800, false, false},
      {0x1DC00, false, false},
  };
  // IsSurrogate must agree with the union of the two narrower checks for every case.
  for (const auto& c : cases) {
    EXPECT_EQ(IsHighSurrogate(c.C), c.High) << std::hex << static_cast<unsigned>(c.C);
    EXPECT_EQ(IsLowSurrogate(c.C), c.Low) << std::hex << static_cast<unsigned>(c.C);
    EXPECT_EQ(IsSurrogate(c.C), c.High || c.Low) << std::hex << static_cast<unsigned>(c.C);
  }
  // 0x10000 and 0x10FFFF are the two extreme code points that need a pair, giving D800 DC00 and
  // DBFF DFFF. The other two values are ordinary points between them.
  for (char32_t cp : {0x10000u, 0x1F600u, 0x2A6D6u, 0x10FFFFu}) {
    const Char hi = HighSurrogateOf(cp), lo = LowSurrogateOf(cp);
    EXPECT_TRUE(IsHighSurrogate(hi) && IsLowSurrogate(lo)) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(ConvertToUtf32(hi, lo), cp);
    // Round-tripping a valid pair through UTF-8 must give back the same two units, so the encoder
    // has to join the halves into one sequence.
    EXPECT_EQ(Utf8ToString(StringToUtf8(String{hi, lo})), (String{hi, lo}));
  }
  // kSmile holds 0xD83D and 0xDE00, the pair computed from 0x1F600 - 0x10000 = 0xF600: high 0xD800
  // + 0x3D, low 0xDC00 + 0x200.
  EXPECT_EQ(ConvertToUtf32(kSmile[0], kSmile[1]), 0x1F600u);
}

// A high surrogate counts as half of a pair only when a low one directly follows it. In the last
// case the first high is followed by another high, so it stands alone, and the second high then
// pairs with the low, giving 2.
TEST(Utf16, CharactersAreCountedAndReadWithoutSplittingAPair) {
  struct Case {
    String Text;
    std::size_t Count;
  } cases[] = {
      {u"", 0},
      {u"abc", 3},
      {kSmile, 1},
      {u"a" + kSmile + u"b", 3},
      {kSmile + kSmile, 2},
      {kHigh, 1},
      {kLow, 1},
      {kLow + kHigh, 2},  // the wrong order is two lone ones
      {u"a" + kHigh, 2},  // a high one at the end
      {kHigh + kHigh + kLow, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CharacterCount(c.Text), c.Count) << Units(c.Text);

  // The units of s are a, 0xD83D, 0xDE00, 0xDE00, so index 3 holds a low surrogate with no high
  // one of its own.
  const String s = u"a" + kSmile + kLow;
  EXPECT_TRUE(IsSurrogatePairAt(s, 1));
  // Index 2 holds the low half of the pair, and a pair can only start at a high unit, even though
  // another low follows.
  EXPECT_FALSE(IsSurrogatePairAt(s, 2));
  EXPECT_FALSE(IsSurrogatePairAt(kHigh, 0));  // no unit after it
  EXPECT_EQ(CodePointAt(s, 0), U'a');
  EXPECT_EQ(CodePointAt(s, 1), 0x1F600u);
  EXPECT_EQ(CodePointAt(s, 3), 0xDE00u);  // a lone one is itself
  // Reading back from index 3 sees a low unit preceded by a high one, so it steps over both and
  // returns the whole code point.
  EXPECT_EQ(CodePointBefore(s, 3), 0x1F600u);
  // Unit 3 is a low surrogate whose preceding unit is also a low one, so it is returned on its
  // own.
  EXPECT_EQ(CodePointBefore(s, 4), 0xDE00u);
  EXPECT_EQ(CodePointBefore(s, 1), U'a');
}

// LeftCharacters counts characters, with a pair as one. LeftUnits counts code units but moves the
// cut back by one when it would fall between a high and a low half. A lone high surrogate just
// before the cut has no low half after it, so it is kept.
TEST(Utf16, CutsKeepPairsWhole) {
  const String text = u"a" + kSmile + u"b";  // units: a, high, low, b
  const String lowFirst = kLow + u"xy", highInside = u"a" + kHigh + u"x";
  struct Case {
    const char* Label;
    StringView Got;
    String Want;
  } cases[] = {
      {"no characters", LeftCharacters(text, 0), u""},
      {"a pair counts as one character", LeftCharacters(text, 2), u"a" + kSmile},
      {"more characters than there are", LeftCharacters(text, 9), text},
      {"a lone surrogate is one character", LeftCharacters(lowFirst, 2), kLow + u"x"},
      {"no units", LeftUnits(text, 0), u""},
      {"a cut between the halves moves before the pair", LeftUnits(text, 2), u"a"},
      {"a cut after the pair", LeftUnits(text, 3), u"a" + kSmile},
      {"a cut beyond the end", LeftUnits(text, 9), text},
      {"a lone high surrogate at the cut stays", LeftUnits(highInside, 2), u"a" + kHigh},
      {"a pair that is the whole text", LeftUnits(kSmile, 1), u""},
  };
  // Each Got is a view into text, lowFirst, highInside or kSmile, all of which outlive the loop.
  // It is copied into a String so it can be compared with Want.
  for (const auto& c : cases) EXPECT_EQ(String(c.Got), c.Want) << c.Label << ": " << Units(c.Got);
}

}  // namespace

namespace {

// Each lone surrogate becomes its own replacement character. A high surrogate followed by a valid
// pair is lone, and the pair after it still encodes as four bytes.
TEST(Utf16, Utf8BytesAtEachLengthWithLoneSurrogatesAsTheReplacementCharacter) {
  // The UTF-8 form of U+FFFD, the Unicode replacement character.
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Case {
    const char* Name;
    String Text;
    std::string Bytes;
  } cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"a\x7F", "a\x7F"},
      {"two bytes at both ends", u"\x80\x7FF", "\xC2\x80\xDF\xBF"},
      {"three bytes at both ends", u"\x800\xFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {"mixed", u"a中b", "a\xE4\xB8\xAD" "b"},
      {"a pair", kSmile, "\xF0\x9F\x98\x80"},
      {"a lone high surrogate at the end", u"a" + kHigh, "a" + kReplacement},
      {"a lone low surrogate", kLow + u"a", kReplacement + "a"},
      {"halves the wrong way round", kLow + kHigh, kReplacement + kReplacement},
      {"a high surrogate before a pair", kHigh + kSmile, kReplacement + "\xF0\x9F\x98\x80"},
  };
  // The two- and three-byte cases sit at the edges where the encoded length changes: 0x7F/0x80 and
  // 0x7FF/0x800.
  for (const auto& c : cases) EXPECT_EQ(StringToUtf8(c.Text), c.Bytes) << c.Name;
}

}  // namespace
