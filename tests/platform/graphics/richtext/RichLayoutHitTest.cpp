// Caret and hit tests of a layout: every position's caret point leads back
// to it, the halves of a surrogate pair are never split, the end of a
// wrapped line belongs to the next one, and points beyond the lines fall on
// the nearest line.
#include <gtest/gtest.h>

#include "platform/core/Utf16.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

TEST(RichLayoutHit, CaretPointsAndHitTestsAgree) {
  TDocument d;
  d.SetPlainText(u"alpha beta gamma 😀 delta\r\n第二段文字");
  const TLayout l = TLayout::Make(d, 1500, 1500);
  ASSERT_GT(l.Lines.size(), 2u) << "the first paragraph wraps";
  const String text = d.Paragraph(0).Text;
  for (Integer pos = 0; pos <= d.Length(); ++pos) {
    const Integer para = d.ParagraphOf(pos), at = pos - d.ParagraphStart(para);
    const bool insidePair = at > 0 && IsSurrogatePairAt(d.Paragraph(para).Text, static_cast<std::size_t>(at - 1));
    const TPoint p = l.CaretPoint(pos);
    const Integer back = l.PositionAt(d, {p.X, p.Y + 1});
    if (insidePair) EXPECT_NE(back, pos) << "between the halves of a pair";
    else EXPECT_EQ(back, pos) << pos;
  }
  // A wrapped line's end is the next line's start.
  const TLine& first = l.Lines[0];
  EXPECT_EQ(l.LineOf(first.End), first.End == l.Lines[1].Start ? 1u : 0u);
  EXPECT_EQ(l.PositionAt(d, {-500, -500}), 0) << "above and left: the start";
  EXPECT_EQ(l.PositionAt(d, {100000, 100000}), d.Length()) << "below and right: the end";
}

}  // namespace
