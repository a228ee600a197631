// The line-break rule between two characters, and DrawText breaking
// exactly where it allows.
#include "TextTestUtil.h"

#include "platform/graphics/GdiText.h"

namespace {

TEST(TextBreakAllowed, CjkOnEitherSideUnlessPunctuationForbids) {
  struct Case {
    char32_t before, after;
    bool allowed;
  };
  const Case cases[] = {
      {U'中', U'文', true},   {U'a', U'中', true},     {U'中', U'a', true},   {U'a', U'b', false},
      {U'中', U'，', false},  {U'中', U'。', false},   {U'中', U'）', false}, {U'（', U'中', false},
      {U'「', U'中', false},  {U'中', U'」', false},   {U'中', U' ', false},  {U' ', U'中', false},
      {U'中', U'\t', false},  {U'，', U'中', true},    {U'。', U'中', true},  {U'ア', U'イ', true},
      {U'한', U'글', true},   {U'\U00020000', U'a', true},  // plane 2 counts as Han
      {U'1', U'2', false},    {U'中', U'!', false},    {U'$', U'中', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextBreakAllowed(c.before, c.after), c.allowed) << static_cast<unsigned>(c.before) << " "
                                                             << static_cast<unsigned>(c.after);
}

TEST(TextBreakAllowed, PositionsInTextKeepSurrogatePairsWhole) {
  const String s = u"a\U00020000中，";
  // a | 𠀀 (two units) | 中 | ，
  EXPECT_FALSE(TextBreakAllowedAt(s, 0));
  EXPECT_TRUE(TextBreakAllowedAt(s, 1));   // a | 𠀀
  EXPECT_FALSE(TextBreakAllowedAt(s, 2));  // inside the pair
  EXPECT_TRUE(TextBreakAllowedAt(s, 3));   // 𠀀 | 中
  EXPECT_FALSE(TextBreakAllowedAt(s, 4));  // 中 | ，
  EXPECT_FALSE(TextBreakAllowedAt(s, 5));  // the end
}

TEST(TextBreakAllowed, DrawTextBreaksWhereTheRuleAllows) {
  // Chinese with its punctuation, wrapped at many widths: the lines
  // DrawText draws are those of a greedy wrap that breaks at the last place
  // the rule allows (every character here is as wide as the others).
  const String text = u"這是一個測試，看看文字（中文）怎麼換行。「引號」也要對。";
  TextCanvas probe(10, 10);
  probe.Use("Tahoma", -13);
  const int w = probe.Extent(u"中").cx;
  const int lineH = probe.Metrics().tmHeight;
  for (int chars = 2; chars <= 9; ++chars) {
    const std::vector<String> lines = GreedyWrap(text, chars);
    TextCanvas drawn(w * 10, lineH * 20), expected(w * 10, lineH * 20);
    drawn.Use("Tahoma", -13);
    expected.Use("Tahoma", -13);
    drawn.Draw(text, RECT{0, 0, w * chars, lineH * 20}, DT_WORDBREAK | DT_NOPREFIX);
    for (std::size_t i = 0; i < lines.size(); ++i) expected.Out(0, static_cast<int>(i) * lineH, lines[i]);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << chars << " characters a line";
  }
}

}  // namespace
