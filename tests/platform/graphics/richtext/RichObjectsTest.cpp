// Pictures and objects as boxes on their lines (pictures drawn through the
// platform's pictures, everything else as a frame), pages that end at page
// breaks and never split a box, and links drawn underlined in the link
// colour.
#include <gtest/gtest.h>

#include "platform/core/Streams.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/text/TextTestUtil.h"
#include "tests/support/ScopedEnv.h"

using namespace gdi::rich;

namespace {

// Tests that a picture or embedded object takes a box of its twip size on its line, which moves
// the text after it and raises the line. Groups that no picture can show are drawn as a single
// Rectangle framing that box. An object too wide for the room gets a line of its own. Pages end at
// page breaks, and a picture taller than the print rectangle gets a page alone, clipped to it.
// Link ranges are drawn in the link colour and underlined. The helpers build Tahoma documents,
// make PNG bytes and hex them for RTF, record the GDI calls of DrawLines, and convert twips to
// 96-dpi pixels for pixel checks.
TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  f.Size = 195;
  return f;
}

TDocument Rtf(std::string_view Text) {
  // Starts from Tahoma() as the default format, so every test measures the same font unless the
  // RTF says otherwise.
  TDocument d(Tahoma());
  ReadRtf(d, Text);
  return d;
}

// A PNG of W x H pixels in one colour.
std::string Png(Integer W, Integer H, TColor Colour) {
  // Fills the whole bitmap with the brush colour, encodes it as PNG into a memory stream, and
  // copies the stream's bytes out as a byte string.
  TBitmap b;
  b.SetSize(W, H);
  b.Canvas()->Brush()->SetColor(Colour);
  b.Canvas()->FillRect(TRect{0, 0, W, H});
  TPngImage png;
  png.Assign(&b);
  TMemoryStream s;
  png.SaveToStream(&s);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

std::string Hex(std::string_view Bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Two lower-case digits a byte, high nibble first; byte 0x2F becomes "2f", the form the \pict
  // groups below take their data in.
  for (unsigned char c : Bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

std::vector<TGdiRecord> Recorded(const TDocument& D, const TLayout& L) {
  // Draws every line of L at the origin on a 600 by 400 recording DC; the calls are copied out
  // before the DC is deleted.
  HDC dc = CreateRecordingDC(600, 400, false);
  DrawLines(dc, D, L, 0, L.Lines.size(), {0, 0});
  std::vector<TGdiRecord> calls = GetRecordedCalls(dc);
  DeleteDC(dc);
  return calls;
}

constexpr Integer kPx = 96;
// Adds half an inch of twips before dividing so the result rounds to the nearest pixel; with 1440
// twips an inch, 720 twips gives (69120 + 720) / 1440 = 48.
Integer Px(Integer Twips) { return (Twips * kPx + kTwipsPerInch / 2) / kTwipsPerInch; }

TEST(RichObjects, APictureStandsOnTheBaselineInABoxOfItsSize) {
  TDocument d = Rtf("{\\rtf1 ab}");
  // Between "a" and "b": a 4 by 2 pixel PNG shown at 1440 by 720 twips, so the box is one inch by
  // half an inch.
  d.InsertObject(1, 1, MakePictureAnchor(TPictureKind::Png, Png(4, 2, clRed), 4, 2, 1440, 720));
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 1u);
  const TLine& line = l.Lines[0];
  ASSERT_EQ(line.Boxes.size(), 1u);
  const TBox& box = line.Boxes[0];
  EXPECT_EQ(box.Pos, 1);
  EXPECT_EQ(box.Width, 1440);
  EXPECT_EQ(box.Height, 720);
  EXPECT_EQ(box.X, line.Xs[1]);
  EXPECT_EQ(line.Xs[2], box.X + 1440) << "the text after it moves on by its width";
  EXPECT_GE(line.Ascent, 720) << "the line rises to hold it";
  EXPECT_EQ(l.CaretPoint(2).X, line.Left + box.X + 1440);
  // A point 100 twips left of the box's right edge falls at position 2, after the object.
  EXPECT_EQ(l.PositionAt(d, {box.X + 1440 - 100, 100}), 2) << "hit tests count the box";

  TextCanvas c(200, 80);
  DrawLines(c.dc, d, l, 0, 1, {0, 0});
  // The baseline row is the line's ascent in pixels; the checks test two pixels inside opposite
  // corners of the box and a row three pixels above its top.
  const Integer baseline = Px(line.Ascent);
  const Integer x = Px(box.X);
  EXPECT_EQ(GetPixel(c.dc, x + 2, baseline - 2), RGB(255, 0, 0)) << "inside the box";
  EXPECT_EQ(GetPixel(c.dc, x + Px(1440) - 2, baseline - Px(720) + 2), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(c.dc, x + 2, baseline - Px(720) - 3), RGB(255, 0, 0)) << "nothing above the box";
}

TEST(RichObjects, WhatNoPictureShowsIsDrawnAsAFrameOfItsBox) {
  const std::string png = Hex(Png(2, 2, clBlue));
  struct Case {
    std::string group;
    Integer width, height;  // twips
    bool frame;             // else a picture
  };
  // Each group stands between "a" and "b". Picture scaling is in percent, so in the last case 720
  // * 200 / 100 = 1440 and 720 * 50 / 100 = 360. Only the object whose \result holds a decodable
  // PNG is drawn as a picture.
  const Case cases[] = {
      {"{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal720\\pichgoal360 0102030405}", 720, 360, true},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 00112233}", 1440, 720, true},  // does not decode
      {"{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720{\\*\\objdata 0102}}", 1440, 720, true},
      {"{\\object\\objemb\\objw1440\\objh720{\\*\\objdata 0102}{\\result{\\pict\\pngblip\\picw2\\pich2"
       "\\picwgoal1440\\pichgoal720 " + png + "}}}", 1440, 720, false},
      {"{\\pict\\pngblip\\picw2\\pich2\\picwgoal720\\pichgoal720\\picscalex200\\picscaley50 " + png + "}", 1440, 360,
       false},
  };
  for (const Case& c : cases) {
    const TDocument d = Rtf("{\\rtf1 a" + c.group + "b}");
    const TLayout l = TLayout::Make(d, 0, 0);
    ASSERT_EQ(l.Lines.size(), 1u) << c.group;
    ASSERT_EQ(l.Lines[0].Boxes.size(), 1u) << c.group;
    const TBox& box = l.Lines[0].Boxes[0];
    EXPECT_EQ(box.Width, c.width) << c.group;
    EXPECT_EQ(box.Height, c.height) << c.group;
    std::vector<std::string> shapes;
    // Text calls for "a" and "b" are dropped, leaving only the calls that draw the box.
    for (const TGdiRecord& r : Recorded(d, l))
      if (r.Call != "ExtTextOutW") shapes.push_back(r.Call);
    // The frame's bottom is on the baseline and its top is raised by the box height, both in
    // pixels.
    const Integer x = Px(l.Lines[0].Left + box.X), bottom = Px(l.Lines[0].Ascent);
    if (c.frame) {
      EXPECT_EQ(shapes, std::vector<std::string>{"Rectangle"}) << c.group;
      for (const TGdiRecord& r : Recorded(d, l))
        if (r.Call == "Rectangle") {
          EXPECT_EQ(r.Args, (std::vector<Integer>{x, bottom - Px(c.height), x + Px(c.width), bottom})) << c.group;
        }
    } else {
      ASSERT_EQ(shapes.size(), 1u) << c.group;
      EXPECT_NE(shapes[0], "Rectangle") << c.group;
    }
  }
}

TEST(RichObjects, AnObjectWiderThanTheRoomTakesALineOfItsOwn) {
  TDocument d = Rtf("{\\rtf1 alpha beta}");
  d.InsertObject(6, 6, MakePictureAnchor(TPictureKind::Png, Png(2, 2, clRed), 2, 2, 4000, 300));
  const TLayout l = TLayout::Make(d, 2500, 2500);
  ASSERT_EQ(l.Lines.size(), 3u);
  EXPECT_EQ(l.Lines[1].Start, 6);
  EXPECT_EQ(l.Lines[1].End, 7);
  EXPECT_EQ(l.Lines[1].Boxes.size(), 1u);
  // Without blanks a line may still break on either side of an object.
  TDocument w = Rtf("{\\rtf1 abcdef}");
  w.InsertObject(3, 3, MakePictureAnchor(TPictureKind::Png, Png(2, 2, clRed), 2, 2, 1000, 300));
  // Room for "abc", the object, "d" and half an "e".
  const std::vector<Integer> xs = TLayout::Make(Rtf("{\\rtf1 abcdef}"), 0, 0).Lines[0].Xs;
  // xs[4] ends "abcd"; adding the object's 1000 twips and half of "e"'s advance leaves no room for
  // "def". The first line therefore breaks right after the object.
  const Integer room = xs[4] + 1000 + (xs[5] - xs[4]) / 2;
  const TLayout wl = TLayout::Make(w, room, room);
  ASSERT_EQ(wl.Lines.size(), 2u);
  EXPECT_EQ(wl.Lines[0].End, 4) << "after the object";
}

TEST(RichPageBreaks, APageEndsAtAPageBreakWhateverRoomIsLeft) {
  const TDocument d = Rtf("{\\rtf1 one\\par two\\page three\\par four}");
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 4u);
  EXPECT_TRUE(l.Lines[2].PageBreak);
  EXPECT_EQ(PageEnd(l, 0, 100000), 2u);
  EXPECT_EQ(PageEnd(l, 2, 100000), 4u);
  // Room for exactly one line still ends the page at the break.
  EXPECT_EQ(PageEnd(l, 1, l.Lines[1].Height), 2u);
  HDC dc = CreateRecordingDC(100, 100, false);
  // FormatRange returns the character position where the next page starts, here the start of the
  // line after the break.
  EXPECT_EQ(FormatRange(dc, d, l, TRect{0, 0, 3000, 100000}, false), l.Lines[2].Start);
  // Formatted from the break on, the page holds the rest.
  const TLayout rest = TLayout::Make(d, 0, 0, l.Lines[2].Start);
  EXPECT_EQ(FormatRange(dc, d, rest, TRect{0, 0, 3000, 100000}, false), d.Length());
  DeleteDC(dc);
}

TEST(RichPageBreaks, AnOversizePictureGetsAPageOfItsOwnClippedToIt) {
  testsupport::ScopedEnv ui{"FERROWICK_UI", "headless"};
  SetPrinterOutput(u"recording");
  TPrinter printer;
  // At 100 dpi, 720 twips is 50 pixels and 1440 twips is 100, so the rectangle becomes the clip
  // box {50, 50, 350, 150}.
  printer.SetResolution(100, 100);
  TDocument d = Rtf("{\\rtf1 before\\par X\\par after}");
  const Integer pos = d.ParagraphStart(1);
  // Replaces the "X" of the middle paragraph with a picture three inches tall, three times the
  // rectangle's height.
  d.InsertObject(pos, pos + 1, MakePictureAnchor(TPictureKind::Png, Png(2, 2, clRed), 2, 2, 1440, 1440 * 3));
  const TRect rect{720, 720, 720 + 1440 * 3, 720 + 1440};
  EXPECT_EQ(PrintDocument(printer, d, u"Tall", rect), 3);
  // Sets the printer output back to the empty setting before the recorded pages are read.
  SetPrinterOutput(String());
  const auto& pages = printer.RecordedPages();
  ASSERT_EQ(pages.size(), 3u);
  std::vector<std::vector<std::string>> calls;
  for (const auto& page : pages) {
    calls.emplace_back();
    for (const TGdiRecord& r : page) {
      calls.back().push_back(r.Call == "ExtTextOutW" ? StringToUtf8(r.Text) : r.Call);
      EXPECT_TRUE(r.Clipped);
      EXPECT_EQ(r.ClipBox, (TRect{50, 50, 50 + 300, 50 + 100})) << "clipped to the rectangle";
    }
  }
  EXPECT_EQ(calls[0], std::vector<std::string>{"before"});
  ASSERT_EQ(calls[1].size(), 1u) << "the picture alone";
  EXPECT_NE(calls[1][0], "Rectangle");
  EXPECT_EQ(calls[2], std::vector<std::string>{"after"});
}

class RichLinkDrawTest : public TextTest {};

TEST_F(RichLinkDrawTest, LinksAreDrawnUnderlinedInTheLinkColourAndNothingElseIs) {
  // Colour 1 is RGB(200, 0, 0); \cf1 covers the address and the blank after it, and \cf0 returns
  // to the default colour.
  const TDocument d =
      Rtf("{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}see \\cf1 http://example.com/\\u36039?\\u26009? \\cf0 now}");
  const TLayout l = TLayout::Make(d, 0, 0);
  const Integer start = 4, end = 4 + 21;
  const COLORREF link = RGB(0, 0, 255);
  HDC dc = CreateRecordingDC(600, 100, false);
  DrawLines(dc, d, l, 0, 1, {0, 0}, {TLinkRange{start, end}}, link);
  std::vector<std::pair<String, COLORREF>> texts;
  for (const TGdiRecord& r : GetRecordedCalls(dc))
    if (r.Call == "ExtTextOutW") texts.emplace_back(r.Text, r.TextColor);
  DeleteDC(dc);
  // The link colour overrides \cf1 only inside the range. The blank keeps red, and the default
  // colour draws as COLOR_WINDOWTEXT.
  const std::vector<std::pair<String, COLORREF>> expected{{u"see ", GetSysColor(COLOR_WINDOWTEXT)},
                                                          {u"http://example.com/資料", link},
                                                          {u" ", RGB(200, 0, 0)},
                                                          {u"now", GetSysColor(COLOR_WINDOWTEXT)}};
  EXPECT_EQ(texts, expected);
  // Without a colour of its own a link takes the system's hot-light colour.
  dc = CreateRecordingDC(600, 100, false);
  DrawLines(dc, d, l, 0, 1, {0, 0}, {TLinkRange{start, end}});
  for (const TGdiRecord& r : GetRecordedCalls(dc))
    if (r.Text == u"http://example.com/資料") {
      EXPECT_EQ(r.TextColor, GetSysColor(COLOR_HOTLIGHT));
    }
  DeleteDC(dc);

  // Underlined: below the baseline a row of the link colour runs under the
  // link, and nothing of that colour lies outside it.
  TextCanvas c(400, 40);
  DrawLines(c.dc, d, l, 0, 1, {0, 0}, {TLinkRange{start, end}}, link);
  // The link's span in pixels, taken from its caret places.
  const Integer x1 = Px(l.Lines[0].Xs[start]), x2 = Px(l.Lines[0].Xs[end]);
  bool underline = false;
  // Scans rows from the baseline down. A row counts as the underline when at least 90% of the span
  // is in the link colour; a 100-pixel span needs 90 such pixels.
  for (int y = Px(l.Lines[0].Ascent); y < 40 && !underline; ++y) {
    int run = 0;
    for (int x = x1; x < x2; ++x) run += GetPixel(c.dc, x, y) == link ? 1 : 0;
    underline = run >= (x2 - x1) * 9 / 10;
  }
  EXPECT_TRUE(underline);
  // Any pixel more than one pixel outside the span must not have the link colour, so neither the
  // underline nor the colour reaches "see " or "now".
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x)
      if (x < x1 - 1 || x > x2 + 1) {
        ASSERT_NE(GetPixel(c.dc, x, y), link) << x << "," << y;
      }
}

}  // namespace
