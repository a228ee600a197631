// The markup renderer on a real canvas: runs drawn exactly as DrawText
// draws them (Chinese, mixed, faces by name in any case), hit-tests on
// Chinese anchors, the canvas given back as it was, each picture source,
// controls themed and classic, and the 38-parameter form.
#include <gtest/gtest.h>

#include <memory>

#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"

namespace {

// A white bitmap with Tahoma at 10 points, so that the drawn side and the expected side start from
// the same pixels and font.
struct Paper {
  std::unique_ptr<TBitmap> Bitmap{new TBitmap};
  Paper(Integer W, Integer H) {
    Bitmap->SetSize(W, H);
    C()->Brush()->SetColor(clWhite);
    C()->FillRect(Rect(0, 0, W, H));
    C()->Font()->SetName(u"Tahoma");
    C()->Font()->SetSize(10);
  }
  TCanvas* C() const { return Bitmap->Canvas(); }
  TColor At(Integer X, Integer Y) const { return C()->Pixels(X, Y); }
};

// Compares R row by row, left to right. On the first difference it stores that pixel in First,
// when First is given, and returns false.
bool SamePixels(const Paper& a, const Paper& b, const TRect& R, TPoint* First = nullptr) {
  for (Integer y = R.Top; y < R.Bottom; ++y)
    for (Integer x = R.Left; x < R.Right; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        if (First) *First = {x, y};
        return false;
      }
  return true;
}

// Each case draws the markup with DrawMarkup on one paper. On another paper it draws the plain
// text with DrawTextW in the face the markup should select. The two must match pixel for pixel.
TEST(MarkupOnCanvas, RunsAreDrawnAsDrawTextDrawsThem) {
  const UINT flags = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;
  struct Case {
    const char16_t* markup;
    const char16_t* text;  // what DrawText draws
    const char16_t* face;  // its font
  };
  const Case cases[] = {
      {u"中文的字", u"中文的字", u"Tahoma"},
      {u"ab中文cd&lt;", u"ab中文cd<", u"Tahoma"},
      {u"<FONT face=\"新細明體\">中文字</FONT>", u"中文字", u"新細明體"},
      {u"<FONT face=\"tahoma\">Latin</FONT>", u"Latin", u"Tahoma"},  // upper-cased, found all the same
      {u"<FONT face=\"pmingliu\">中文</FONT>", u"中文", u"PMingLiU"},
  };
  for (const Case& c : cases) {
    const TRect r = Rect(5, 5, 295, 45);
    Paper drawn(300, 50);
    TDrawMarkupParams p;
    p.Text = c.markup;
    p.R = r;
    DrawMarkup(drawn.C(), p);

    Paper expected(300, 50);
    TCanvas* e = expected.C();
    e->Font()->SetName(c.face);
    const Integer gh = e->TextHeight(u"gh");
    // The run starts 1 pixel right of the rectangle's left, which is where the markup renderer
    // places its first run.
    TRect calc = Rect(r.Left + 1, r.Top, r.Right, r.Bottom);
    const String text = c.text;
    e->TextExtent(String());
    DrawTextW(e->Handle(), text.c_str(), static_cast<int>(text.size()), &calc, flags | DT_CALCRECT);
    // The run is as high as "gh" in this face or as the measured text, whichever is greater, and
    // hangs from the rectangle's top. DT_BOTTOM then sets the text on the run's bottom.
    const Integer height = std::max(gh, calc.Height());
    TRect run = Rect(r.Left + 1, r.Top, r.Right, r.Top + height);
    // A transparent background leaves the white paper showing between the glyphs, which the drawn
    // side must show too.
    SetBkMode(e->Handle(), TRANSPARENT);
    DrawTextW(e->Handle(), text.c_str(), static_cast<int>(text.size()), &run, flags);
    TPoint at;
    EXPECT_TRUE(SamePixels(drawn, expected, Rect(0, 0, 300, 50), &at))
        << StringToUtf8(c.markup) << " differs at " << at.X << "," << at.Y;
  }
}

// A first pass with CheckHeight measures the whole text into XSize. The hit tests then aim at the
// middle of the anchor, at the middle of the text before it, and at 3 pixels in from the right
// end, inside the text after it.
TEST(MarkupOnCanvas, HitTestsInsideChineseAnchors) {
  Paper paper(300, 60);
  TDrawMarkupParams p;
  p.Text = u"前面<A href=\"連結\">中文連結文字</A>後面";
  p.R = Rect(0, 0, 300, 40);
  p.CheckHeight = true;
  DrawMarkup(paper.C(), p);
  const Integer width = p.XSize;
  const Integer before = paper.C()->TextWidth(u"前面");
  const Integer anchor = paper.C()->TextWidth(u"中文連結文字");
  struct Case {
    Integer x;
    bool hit;
  };
  for (const Case& c : {Case{before + anchor / 2, true}, Case{before / 2, false}, Case{width - 3, false}}) {
    TDrawMarkupParams h;
    h.Text = p.Text;
    h.R = p.R;
    h.CheckHotSpot = true;
    h.XPos = c.x;
    // Y 8 lies within the single line of text.
    h.YPos = 8;
    EXPECT_EQ(DrawMarkup(paper.C(), h), c.hit) << c.x;
    if (c.hit) {
      // A hit reports the anchor's href and its link number.
      EXPECT_EQ(h.AnchorVal, u"連結");
      EXPECT_EQ(h.MouseLink, 1);
    }
  }
}

// Every font, brush and pen property is set to a value the markup will change while drawing, then
// checked after drawing.
TEST(MarkupOnCanvas, TheCanvasComesBackAsItWas) {
  Paper paper(200, 60);
  TCanvas* c = paper.C();
  c->Font()->SetName(u"Arial");
  c->Font()->SetHeight(-14);
  c->Font()->SetStyle(TFontStyles{TFontStyle::fsItalic});
  c->Font()->SetColor(clTeal);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Brush()->SetColor(clYellow);
  // The clear style is set again after the colour, so the brush ends clear whatever setting the
  // colour did to its style.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Pen()->SetColor(clPurple);
  c->Pen()->SetWidth(3);
  TDrawMarkupParams p;
  p.Text = u"<B><FONT face=\"Courier New\" size=\"5\" color=\"clRed\" bgcolor=\"clLime\">a</FONT><HR>"
           u"<U><E>b</E><P bgcolor=\"clAqua\">c<R a=\"90\">d</R><HI>e</HI>";
  p.R = Rect(0, 0, 200, 60);
  // The markup changes the face, size, colours, backgrounds and style, and draws a rule, an error
  // mark and paragraph fills. Every change must be undone afterwards, including the font's
  // orientation and the DC's background mode.
  DrawMarkup(c, p);
  EXPECT_EQ(c->Font()->Name(), u"Arial");
  EXPECT_EQ(c->Font()->Height(), -14);
  EXPECT_EQ(c->Font()->Style(), TFontStyles{TFontStyle::fsItalic});
  EXPECT_EQ(c->Font()->Color(), clTeal);
  EXPECT_EQ(c->Font()->Orientation(), 0);
  EXPECT_EQ(c->Brush()->Color(), clYellow);
  EXPECT_EQ(c->Brush()->Style(), TBrushStyle::bsClear);
  EXPECT_EQ(c->Pen()->Color(), clPurple);
  EXPECT_EQ(c->Pen()->Width(), 3);
  EXPECT_EQ(GetBkMode(c->Handle()), TRANSPARENT);
}

// One picture of each kind: a 16 by 16 red image in an image list, and a 30 by 12 bitmap that is
// both registered as a resource and loaded into a named container item.
TEST(MarkupOnCanvas, PicturesFromEachSourceTakeTheirSizes) {
  auto images = std::make_unique<TCustomImageList>(16, 16);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(16, 16);
  bmp->Canvas()->Brush()->SetColor(clRed);
  bmp->Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(bmp.get(), nullptr);

  auto bmpBytes = std::make_unique<TMemoryStream>();
  auto pictureBitmap = std::make_unique<TBitmap>();
  pictureBitmap->SetPixelFormat(TPixelFormat::pf24bit);
  pictureBitmap->SetSize(30, 12);
  pictureBitmap->SaveToStream(bmpBytes.get());
  // The saved bitmap bytes are copied out to become the resource's data.
  const TBytes bytes(static_cast<const Byte*>(bmpBytes->Memory()), static_cast<std::size_t>(bmpBytes->Size()));
  RegisterResource(RT_RCDATA, u"MARKUPPIC", bytes);

  std::unique_ptr<TPictureContainer> container(Create<TPictureContainer>(nullptr));
  TPictureItem* item = container->Items()->Add();
  item->SetName(u"Named");
  // SaveToStream left the position at the end, so it is rewound for LoadFromStream to read the
  // bitmap from its start.
  bmpBytes->SetPosition(0);
  item->Picture()->LoadFromStream(bmpBytes.get());
  THTMLPictureCache cache;

  struct Case {
    const char16_t* markup;
    Integer dpi;
    Integer width, height;
  };
  // Image-list pictures scale with the DPI: 16 at 96 becomes 32 at 192. width and height replace
  // the picture's own size only when both are given.
  const Case cases[] = {
      {u"<IMG src=\"idx:0\">", 96, 16, 16},
      {u"<IMG src=\"IDX:0\">", 192, 32, 32},
      {u"<IMG src=\"named\">", 96, 30, 12},          // the container, any case
      {u"<IMG src=\"res://markuppic\">", 96, 30, 12},  // the cache loads it
      {u"<IMG src=\"res://markuppic\" width=\"10\" height=\"40\">", 96, 10, 40},
      {u"<IMG src=\"res://markuppic\" width=\"10\">", 96, 30, 12},  // both or neither
      {u"<IMG src=\"ssys:notes.txt\">", 96, 16, 16},
      {u"<IMG src=\"lsys:notes.txt\">", 192, 64, 64},
      {u"<IMG src=\"http://example.com/x.gif\">", 96, 0, 0},  // never fetched: no space
      {u"<IMG src=\"nothing\">", 96, 0, 0},
  };
  for (const Case& c : cases) {
    Paper paper(200, 100);
    // Each paper gets the case's resolution, which the image-list and system-icon sizes follow.
    SetDCResolution(paper.C()->Handle(), c.dpi, c.dpi);
    TDrawMarkupParams p;
    p.Text = c.markup;
    p.R = Rect(0, 0, 200, 100);
    p.Images = images.get();
    p.PicCache = &cache;
    p.PicContainer = container.get();
    p.CheckHeight = true;
    DrawMarkup(paper.C(), p);
    EXPECT_EQ(p.XSize, c.width) << StringToUtf8(c.markup) << " at " << c.dpi;
    // The line is as high as the picture or the text, whichever is taller; a picture of size 0
    // leaves the text height.
    EXPECT_EQ(p.YSize, std::max(c.height, paper.C()->TextHeight(u"gh"))) << StringToUtf8(c.markup);
  }
  // The cache keeps one entry per address, found again on the next draw.
  EXPECT_EQ(cache.Count(), 2);
  // The resource is removed so that later tests do not see it.
  UnregisterResource(RT_RCDATA, u"MARKUPPIC");
}

// The same three controls are drawn with themes off and then on. Each control must produce one
// part call of the matching kind, either themed backgrounds or classic frame controls, never a
// mix.
TEST(MarkupOnCanvas, ControlsDrawThemedOrClassic) {
  const String markup = u"<CONTROL TYPE=\"COMBO\" ID=\"c\" VALUE=\"v\" WIDTH=\"60\">"
                        u"<CONTROL TYPE=\"CHECK\" ID=\"k\" VALUE=\"true\" WIDTH=\"20\">"
                        u"<CONTROL TYPE=\"BUTTON\" ID=\"b\" VALUE=\"Go\" WIDTH=\"40\">";
  for (bool themed : {false, true}) {
    SetThemeScheme(themed ? TThemeScheme::NormalColor : TThemeScheme::Off);
    HDC dc = CreateRecordingDC(300, 60, true);
    TCanvas c;
    c.SetHandle(dc);
    TDrawMarkupParams p;
    p.Text = markup;
    p.R = Rect(0, 0, 300, 60);
    DrawMarkup(&c, p);
    std::vector<std::string> parts;
    for (const auto& r : GetRecordedCalls(dc))
      if (r.Call == "DrawThemeBackground" || r.Call == "DrawFrameControl") parts.push_back(r.Call);
    EXPECT_EQ(parts, std::vector<std::string>(3, themed ? "DrawThemeBackground" : "DrawFrameControl"));
    c.SetHandle(nullptr);
    DeleteDC(dc);
  }
  // nullopt hands the theme choice back to the platform, so later tests are not left with a forced
  // scheme.
  SetThemeScheme(std::nullopt);
}

// The long form takes each input and output as a separate argument. The hit point is placed off
// the text at -100,-100, so the hit can only come from the control ID "b".
TEST(MarkupOnCanvas, TheThirtyEightParameterFormGivesTheSameOutputs) {
  Paper paper(200, 60);
  String anchor = u"kept", strip, focus, hint, cid = u"b", cv, ct;
  Integer xs = 0, ys = 0, links = 0, mouse = 0;
  TRect hover{}, ctrl{};
  const bool hit = DrawMarkup(paper.C(), u"<A href=\"h\" title=\"T\">x</A><CONTROL TYPE=\"BUTTON\" ID=\"b\" VALUE=\"B\" WIDTH=\"30\">",
                              Rect(0, 0, 200, 60), nullptr, -100, -100, -1, 0, 1, true, false, false, false, false,
                              false, false, false, 1.0, 0x00FF0000, clNone, clNone, 0x808080, anchor, strip, focus,
                              hint, xs, ys, links, mouse, hover, ctrl, cid, cv, ct, nullptr, nullptr, 0);
  EXPECT_TRUE(hit);  // found by its ID in hit-test mode
  // A control hit overwrites the anchor value, replacing "kept" with "ctrl".
  EXPECT_EQ(anchor, u"ctrl");
  // The plain text holds only the anchor's "x"; the button adds no text.
  EXPECT_EQ(strip, u"x");
  EXPECT_EQ(hint, u"T");
  EXPECT_EQ(links, 1);
  EXPECT_EQ(ct, u"BUTTON");
  EXPECT_EQ(cv, u"B");
  EXPECT_EQ(ys, 25);
}

}  // namespace
