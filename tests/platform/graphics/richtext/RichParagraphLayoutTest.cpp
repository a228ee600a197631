// Paragraph rules of the layout: indents narrow the room and move the
// lines, tabs stop at places measured from the layout's left, and justified
// lines reach the width by spreading over their break opportunities (blanks
// and the places between CJK characters), where drawing and hit tests put
// the characters alike.
#include <gtest/gtest.h>

#include "platform/graphics/GdiText.h"
#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/text/TextTestUtil.h"

using namespace gdi::rich;

namespace {

TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  f.Size = 195;  // 13 pixels at 96 dpi
  return f;
}

TDocument Rtf(std::string_view Text) {
  TDocument d(Tahoma());
  ReadRtf(d, Text);
  return d;
}

// The text of a line, its break left out.
String TextOf(const TDocument& D, const TLine& L) {
  const Integer start = D.ParagraphStart(L.Para);
  return D.Paragraph(L.Para).Text.substr(static_cast<std::size_t>(L.Start - start),
                                         static_cast<std::size_t>(L.End - L.Start));
}

std::vector<String> LineTexts(const TDocument& D, const TLayout& L) {
  std::vector<String> out;
  for (const TLine& line : L.Lines) out.push_back(TextOf(D, line));
  return out;
}

// Where a line's ink ends, twips from the layout's left.
Integer RightOf(const TLine& L) { return L.Left + L.Width; }

const char kWords[] = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";

TEST(RichParagraphLayout, IndentsMoveTheLinesAndNarrowTheirRoom) {
  constexpr Integer kWrap = 4000;
  struct Case {
    const char* words;  // paragraph control words
    Integer firstLeft, otherLeft;
    Integer right;  // the rightmost a line's ink may reach
  };
  const Case cases[] = {
      {"", 0, 0, kWrap},
      {"\\li720", 720, 720, kWrap},
      {"\\li720\\fi-360", 360, 720, kWrap},
      {"\\fi360", 360, 0, kWrap},
      {"\\ri1000", 0, 0, kWrap - 1000},
      {"\\li1440\\ri1440\\fi-2000", 0, 1440, kWrap - 1440},  // a first line left of the edge starts at it
  };
  for (const Case& c : cases) {
    const TDocument d = Rtf(std::string("{\\rtf1\\pard") + c.words + " " + kWords + "}");
    const TLayout l = TLayout::Make(d, kWrap, kWrap);
    ASSERT_GE(l.Lines.size(), 3u) << c.words;
    for (std::size_t i = 0; i < l.Lines.size(); ++i) {
      EXPECT_EQ(l.Lines[i].Left, i == 0 ? c.firstLeft : c.otherLeft) << c.words << " line " << i;
      EXPECT_LE(RightOf(l.Lines[i]), c.right) << c.words << " line " << i;
    }
    // The room is used: some line reaches close to its right edge.
    Integer widest = 0;
    for (const TLine& line : l.Lines) widest = std::max(widest, RightOf(line));
    EXPECT_GT(widest, c.right - 1000) << c.words;
  }
}

TEST(RichParagraphLayout, CentredAndRightAlignedLinesAlignBetweenTheIndents) {
  constexpr Integer kWrap = 5000;
  const TDocument d = Rtf("{\\rtf1\\pard\\qr\\li500\\ri800 right\\par\\pard\\qc\\li1000\\ri2000 centre}");
  const TLayout l = TLayout::Make(d, kWrap, kWrap);
  ASSERT_EQ(l.Lines.size(), 2u);
  EXPECT_EQ(RightOf(l.Lines[0]), kWrap - 800);
  const Integer leftRoom = l.Lines[1].Left - 1000, rightRoom = kWrap - 2000 - RightOf(l.Lines[1]);
  EXPECT_NEAR(leftRoom, rightRoom, 1);
}

TEST(RichParagraphLayout, TabsStopAtTheParagraphsStopsThenEveryHalfInchFromTheLayoutsLeft) {
  struct Case {
    const char* words;
    Integer stop;  // where the text after the tab starts, twips from the layout's left
  };
  const Case cases[] = {
      {"", 720},
      {"\\li500", 720},
      {"\\li800", 1440},
      {"\\li300\\fi-300", 300},  // a hanging indent is a stop of its first line
      {"\\tx1000", 1000},
      {"\\li500\\tx400\\tx1000", 1000},  // stops are from the layout's left too
      {"\\tx60", 720},                     // "a" passes it: the default stops follow
      {"\\tx60\\tx2000", 2000},
  };
  for (const Case& c : cases) {
    const TDocument d = Rtf(std::string("{\\rtf1\\pard") + c.words + " a\\tab b}");
    const TLayout l = TLayout::Make(d, 0, 0);
    ASSERT_EQ(l.Lines.size(), 1u);
    const TLine& line = l.Lines[0];
    EXPECT_EQ(line.Left + line.Xs[2], c.stop) << c.words;  // "b" is the third character
  }
}

TEST(RichParagraphLayout, JustifiedLinesSpreadOverBlanksAndBetweenChineseCharacters) {
  constexpr Integer kWrap = 3000;
  struct Case {
    const char* text;
    bool spreadsInsideRuns;  // Chinese: between characters; Latin: only at blanks
  };
  const Case cases[] = {
      {"\\u36889?\\u26159?\\u19968?\\u20491?\\u28204?\\u35430?\\u30475?\\u30475?\\u25991?\\u23383?\\u24590?"
       "\\u40636?\\u25563?\\u34892?\\u20006?\\u19988?\\u35201?\\u23565?\\u40778?\\u40778?",
       true},
      {kWords, false},
  };
  for (const Case& c : cases) {
    const TDocument plain = Rtf(std::string("{\\rtf1\\pard ") + c.text + "}");
    const TDocument just = Rtf(std::string("{\\rtf1\\pard\\qj\\li200\\ri300 ") + c.text + "}");
    const TLayout p = TLayout::Make(plain, kWrap - 500, kWrap - 500);
    const TLayout j = TLayout::Make(just, kWrap, kWrap);
    ASSERT_EQ(LineTexts(plain, p), LineTexts(just, j)) << "justifying breaks no line differently";
    ASSERT_GE(j.Lines.size(), 2u);
    for (std::size_t i = 0; i + 1 < j.Lines.size(); ++i) {
      const TLine& line = j.Lines[i];
      EXPECT_EQ(line.Left, 200);
      EXPECT_EQ(RightOf(line), kWrap - 300) << "line " << i << " reaches the right indent";
      EXPECT_EQ(line.Pieces.back().X + line.Pieces.back().Width, line.Width);
      // The spread: each place grows by the same share, give or take a
      // twip; nothing else moves (a gap k lies between characters k - 1
      // and k, the last one is the last character's own advance).
      Integer least = INT32_MAX, most = 0;
      const TLine& unspread = p.Lines[i];
      const String text = TextOf(just, line);
      const std::size_t n = text.size();
      for (std::size_t k = 1; k <= n; ++k) {
        const Integer grew = (line.Xs[k] - line.Xs[k - 1]) - (unspread.Xs[k] - unspread.Xs[k - 1]);
        if (k < n && (text[k - 1] == u' ' || c.spreadsInsideRuns)) {
          least = std::min(least, grew);
          most = std::max(most, grew);
        } else {
          EXPECT_EQ(grew, 0) << "line " << i << " gap " << k;
        }
      }
      EXPECT_GT(least, 0) << "line " << i;
      EXPECT_LE(most - least, 1) << "line " << i;
    }
    // The last line stays left.
    EXPECT_EQ(j.Lines.back().Left, 200);
    EXPECT_EQ(j.Lines.back().Xs, p.Lines.back().Xs);
  }
}

class RichJustifiedDrawTest : public TextTest {};

TEST_F(RichJustifiedDrawTest, AJustifiedLineIsDrawnWhereItsCaretPlacesAre) {
  // Ten Chinese characters where nine and a half fit: nine on the first
  // line, spread to the full width.
  const TDocument d = Rtf(
      "{\\rtf1\\pard\\qj \\u36889?\\u26159?\\u19968?\\u20491?\\u28204?\\u35430?\\u30475?\\u25991?\\u23383?"
      "\\u24590?}");
  const Integer one = TLayout::Make(Rtf("{\\rtf1 \\u36889?}"), 0, 0).Width();
  const Integer wrap = one * 19 / 2;
  const TLayout l = TLayout::Make(d, wrap, wrap);
  ASSERT_EQ(l.Lines.size(), 2u);
  ASSERT_EQ(l.Lines[0].End - l.Lines[0].Start, 9);
  TextCanvas c(300, 60);
  DrawLines(c.dc, d, l, 0, 1, {0, 0});
  const RECT ink = c.Ink();
  const Integer px = 96;
  EXPECT_NEAR(ink.Right, wrap * px / kTwipsPerInch, 2) << "the spread is drawn";
  // The last character's ink starts at its caret place.
  const Integer lastAt = l.CaretPoint(l.Lines[0].End - 1).X * px / kTwipsPerInch;
  Integer firstInkColumn = ink.Right;
  for (int x = ink.Right - 1; x >= 0; --x) {
    bool any = false;
    for (int y = 0; y < 60 && !any; ++y) any = GetPixel(c.dc, x, y) != 0xFFFFFF;
    if (!any && x < ink.Right - 3) break;
    if (any) firstInkColumn = x;
  }
  EXPECT_NEAR(firstInkColumn, lastAt, 2);
}

}  // namespace
