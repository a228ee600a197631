// ExtTextOut/TextOut: alignment, current position, backgrounds, clipping,
// escapement, antialiasing and bad input.
#include "TextTestUtil.h"

namespace {

// Pixels of one text drawn with an alignment at a point.
std::vector<COLORREF> Drawn(const char* face, UINT align, int x, int y, const String& s) {
  TextCanvas c(160, 80);
  c.Use(face, -15);
  SetTextAlign(c.dc, align);
  c.Out(x, y, s);
  return c.Pixels();
}

TEST_F(TextTest, AlignmentsMoveTheReferencePoint) {
  const String s = U("Align 中");
  TextCanvas probe;
  probe.Use("Tahoma", -15);
  const SIZE size = probe.Extent(s);
  const TEXTMETRICW tm = probe.Metrics();
  struct Case {
    UINT align;
    int dx, dy;  // where TA_LEFT | TA_TOP would put the same pixels
  } cases[] = {
      {TA_RIGHT | TA_TOP, -size.cx, 0},
      {TA_CENTER | TA_TOP, -(size.cx / 2), 0},
      {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 0, -tm.tmHeight},
      {TA_RIGHT | TA_BASELINE, -size.cx, -tm.tmAscent},
      {TA_CENTER | TA_BOTTOM, -(size.cx / 2), -tm.tmHeight},
  };
  const int x = 80, y = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    std::vector<COLORREF> aligned = Drawn("Tahoma", c.align, x, y, s);
    EXPECT_EQ(aligned, Drawn("Tahoma", TA_LEFT | TA_TOP, x + c.dx, y + c.dy, s));
  }
  // The baseline sits on the reference row: "H" ends just above it.
  TextCanvas c;
  c.Use("Tahoma", -15);
  SetTextAlign(c.dc, TA_BASELINE);
  c.Out(20, 40, u"H");
  EXPECT_EQ(c.Ink().Bottom, 40);
}

TEST_F(TextTest, UpdateCurrentPosition) {
  TextCanvas a, b;
  a.Use("Arial", -14);
  b.Use("Arial", -14);
  SetTextAlign(a.dc, TA_UPDATECP);
  MoveToEx(a.dc, 10, 20, nullptr);
  a.Out(999, 999, u"Cur");  // the point is ignored
  a.Out(0, 0, u"sor");
  POINT p;
  GetCurrentPositionEx(a.dc, &p);
  EXPECT_EQ(p.X, 10 + a.Extent(u"Cursor").cx);
  EXPECT_EQ(p.Y, 20);
  b.Out(10, 20, u"Cursor");
  EXPECT_EQ(a.Pixels(), b.Pixels());

  // Right alignment draws to the left of the position and moves it left;
  // centred text leaves it.
  SetTextAlign(a.dc, TA_UPDATECP | TA_RIGHT);
  MoveToEx(a.dc, 150, 20, nullptr);
  a.Out(0, 0, u"abc");
  GetCurrentPositionEx(a.dc, &p);
  EXPECT_EQ(p.X, 150 - a.Extent(u"abc").cx);
  SetTextAlign(a.dc, TA_UPDATECP | TA_CENTER);
  a.Out(0, 0, u"abc");
  POINT q;
  GetCurrentPositionEx(a.dc, &q);
  EXPECT_EQ(q.X, p.X);
}

TEST_F(TextTest, OpaqueFillsTheCellTransparentLeavesTheBackground) {
  const COLORREF bk = RGB(255, 255, 0), ink = RGB(0, 0, 200);
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    TextCanvas c;
    c.Use("Tahoma", -13);
    SetBkMode(c.dc, mode);
    SetBkColor(c.dc, bk);
    SetTextColor(c.dc, ink);
    c.Out(30, 20, u"Cell");
    const SIZE size = c.Extent(u"Cell");
    RECT cell{30, 20, 30 + size.cx, 20 + size.cy};
    std::set<COLORREF> inside, outside;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        (PtInRect(&cell, POINT{x, y}) ? inside : outside).insert(GetPixel(c.dc, x, y));
    EXPECT_EQ(outside, std::set<COLORREF>{0xFFFFFF});
    if (mode == OPAQUE) {
      EXPECT_EQ(inside, (std::set<COLORREF>{bk, ink}));
    } else {
      EXPECT_EQ(inside, (std::set<COLORREF>{0xFFFFFF, ink}));
    }
  }
}

TEST_F(TextTest, OpaqueAndClippedRectangles) {
  TextCanvas c;
  c.Use("Tahoma", -20);
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT box{20, 10, 60, 30};
  // ETO_OPAQUE fills the rectangle, even without text.
  ExtTextOutW(c.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  EXPECT_EQ(c.Ink(), box);
  EXPECT_EQ(c.Colours(), (std::set<COLORREF>{0xFFFFFF, RGB(0, 255, 0)}));
  // ETO_CLIPPED keeps the ink inside it.
  c.Clear();
  const String s = u"Clipped text";
  ExtTextOutW(c.dc, 10, 5, ETO_CLIPPED, &box, s.c_str(), static_cast<UINT>(s.size()), nullptr);
  RECT ink = c.Ink();
  EXPECT_GE(ink.Left, box.Left);
  EXPECT_GE(ink.Top, box.Top);
  EXPECT_LE(ink.Right, box.Right);
  EXPECT_LE(ink.Bottom, box.Bottom);
  EXPECT_FALSE(IsRectEmpty(&ink));
  // The DC's own clip applies as well.
  c.Clear();
  IntersectClipRect(c.dc, 0, 0, 40, 80);
  c.Out(10, 5, s);
  SelectClipRgn(c.dc, nullptr);  // GetPixel reads nothing outside the clip
  EXPECT_LE(c.Ink().Right, 40);
  EXPECT_FALSE(IsRectEmpty(&ink));
}

TEST(TextQuality, AntialiasingOffGivesTwoColours) {
  struct Case {
    bool setting;
    BYTE quality;
    bool grey;
  } cases[] = {{true, DEFAULT_QUALITY, true},
               {true, ANTIALIASED_QUALITY, true},
               {true, CLEARTYPE_QUALITY, true},
               {true, NONANTIALIASED_QUALITY, false},
               {false, DEFAULT_QUALITY, false},
               {false, ANTIALIASED_QUALITY, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.setting) + " " + std::to_string(k.quality));
    SetTextAntialiasing(k.setting);
    TextCanvas c;
    LOGFONTW lf = Lf("Tahoma", -16);
    lf.lfQuality = k.quality;
    c.Use(lf);
    SetTextColor(c.dc, RGB(0, 0, 128));
    c.Out(5, 5, U("Sharp 中文 text"));
    const std::size_t colours = c.Colours().size();
    if (k.grey) {
      EXPECT_GT(colours, 2u);
    } else {
      EXPECT_EQ(c.Colours(), (std::set<COLORREF>{0xFFFFFF, RGB(0, 0, 128)}));
    }
  }
  SetTextAntialiasing(true);
}

TEST_F(TextTest, EscapementTurnsCounterClockwise) {
  const String s = u"Rising text";
  TextCanvas probe;
  probe.Use("Tahoma", -15);
  const SIZE size = probe.Extent(s);
  struct Case {
    LONG escapement;
    // Where the ink must lie relative to the reference point (x, y).
    bool above, below, left, right;
  } cases[] = {
      {0, false, true, false, true},
      {900, true, false, false, true},    // drawn upwards, the cell to the right
      {1800, true, false, true, false},   // upside down, to the left
      {2700, false, true, true, false},   // downwards, the cell to the left
      {-900, false, true, true, false},   // the same as 2700
  };
  const int x = 100, y = 100;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.escapement);
    TextCanvas c(200, 200);
    LOGFONTW lf = Lf("Tahoma", -15);
    lf.lfEscapement = lf.lfOrientation = k.escapement;
    c.Use(lf);
    c.Out(x, y, s);
    RECT ink = c.Ink();
    ASSERT_FALSE(IsRectEmpty(&ink));
    if (k.above) {
      EXPECT_LE(ink.Bottom, y + 1);
    }
    if (k.below) {
      EXPECT_GE(ink.Top, y - 1);
    }
    if (k.left) {
      EXPECT_LE(ink.Right, x + 1);
    }
    if (k.right) {
      EXPECT_GE(ink.Left, x - 1);
    }
    // The long side follows the text; extents stay unrotated.
    const bool vertical = k.escapement % 1800 != 0;
    EXPECT_NEAR(vertical ? ink.Bottom - ink.Top : ink.Right - ink.Left, size.cx, 3);
    EXPECT_EQ(c.Extent(s).cx, size.cx);
  }
}

TEST_F(TextTest, AdvancesFromDx) {
  TextCanvas spaced, single;
  spaced.Use("Tahoma", -13);
  single.Use("Tahoma", -13);
  const INT dx[] = {12, 12, 12};
  ExtTextOutW(spaced.dc, 10, 10, 0, nullptr, u"iMi", 3, dx);
  single.Out(10, 10, u"i");
  single.Out(22, 10, u"M");
  single.Out(34, 10, u"i");
  EXPECT_EQ(spaced.Pixels(), single.Pixels());
}

// Advances that are partly the font's own and partly not: every character
// still lands where its advances put it, Latin and Chinese alike.
TEST_F(TextTest, MixedAdvancesPlaceEveryCharacterWhereAsked) {
  for (const String& text : {String(u"abcdef"), String(u"客戶資料表格")}) {
    TextCanvas spaced, pieces;
    spaced.Use("Tahoma", -15);
    pieces.Use("Tahoma", -15);
    std::vector<INT> dx;
    for (char16_t ch : text) dx.push_back(spaced.Extent(String(1, ch)).cx);
    dx[2] += 5;  // a gap after the third character
    ExtTextOutW(spaced.dc, 10, 10, 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx.data());
    pieces.Out(10, 10, text.substr(0, 3));
    pieces.Out(10 + dx[0] + dx[1] + dx[2], 10, text.substr(3));
    EXPECT_EQ(spaced.Pixels(), pieces.Pixels()) << text.size();
  }
}

TEST_F(TextTest, UnderlineAndStrikeOutSpanTheText) {
  for (bool strike : {false, true}) {
    SCOPED_TRACE(strike);
    TextCanvas c;
    LOGFONTW lf = Lf("Arial", -20);
    (strike ? lf.lfStrikeOut : lf.lfUnderline) = 1;
    c.Use(lf);
    const String s = u"u  v";  // the line runs under the spaces too
    c.Out(10, 10, s);
    const int width = c.Extent(s).cx;
    const int ascent = c.Metrics().tmAscent;
    // Some row holds a solid run of exactly the text's width.
    bool found = false;
    for (int y = 10; y < 10 + c.Metrics().tmHeight && !found; ++y) {
      int run = 0;
      for (int x = 10; x < 10 + width; ++x) run += GetPixel(c.dc, x, y) == 0 ? 1 : 0;
      if (run == width && GetPixel(c.dc, 9, y) == 0xFFFFFF && GetPixel(c.dc, 10 + width, y) == 0xFFFFFF) {
        found = true;
        EXPECT_EQ(strike, y < 10 + ascent);  // strike-out above the baseline, underline below
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(TextTest, ViewportOriginAndSurfaceDc) {
  TextCanvas moved, plain;
  moved.Use("Tahoma", -13);
  plain.Use("Tahoma", -13);
  SetViewportOrgEx(moved.dc, 30, 15, nullptr);
  moved.Out(5, 5, u"Origin");
  SetViewportOrgEx(moved.dc, 0, 0, nullptr);
  plain.Out(35, 20, u"Origin");
  EXPECT_EQ(moved.Pixels(), plain.Pixels());

  // A DC over part of a surface draws inside that part only.
  TSurface surface = GetBitmapSurface(plain.bmp);
  plain.Clear();
  HDC part = CreateSurfaceDC(surface, TRect{50, 20, 90, 60});
  HGDIOBJ old = SelectObject(part, GetCurrentObject(plain.dc, OBJ_FONT));
  SetBkMode(part, TRANSPARENT);
  TextOutW(part, 0, 0, u"Surface text", 12);
  RECT ink = plain.Ink();
  EXPECT_GE(ink.Left, 50);
  EXPECT_GE(ink.Top, 20);
  EXPECT_LE(ink.Right, 90);
  EXPECT_FALSE(IsRectEmpty(&ink));
  SelectObject(part, old);
  DeleteDC(part);
}

// A mapping that turns the x axis round (as grids drawing right to left set
// it) keeps the glyphs upright; the text grows towards larger logical x from
// its reference point, so a cell's text stays inside the mirrored cell.
TEST_F(TextTest, MirroredMappingPlacesTextFromItsReferencePoint) {
  const int w = 200, h = 40;
  const String s = U("Cell 中文");
  auto mirror = [&](HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, w, 0, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    SetWindowExtEx(dc, -w, h, nullptr);
  };
  TextCanvas probe(w, h);
  probe.Use("Tahoma", -15);
  const int width = probe.Extent(s).cx;
  struct Case {
    UINT align;
    int deviceLeft;  // where unmirrored TA_LEFT text gives the same pixels
  } cases[] = {
      {TA_LEFT, w - 40 - width},
      {TA_RIGHT, w - 40},
      {TA_CENTER, w - 40 - width / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    TextCanvas mirrored(w, h), plain(w, h);
    mirrored.Use("Tahoma", -15);
    plain.Use("Tahoma", -15);
    mirror(mirrored.dc);
    SetTextAlign(mirrored.dc, c.align);
    // Clipped to a cell from logical 30 to 40 + the text's width.
    RECT cell{30, 5, 41 + width, 35};
    ExtTextOutW(mirrored.dc, 40, 10, ETO_CLIPPED, &cell, s.c_str(), static_cast<UINT>(s.size()), nullptr);
    SetMapMode(mirrored.dc, MM_TEXT);
    SetWindowOrgEx(mirrored.dc, 0, 0, nullptr);
    plain.Out(c.deviceLeft, 10, s);
    if (c.align == TA_LEFT) {
      EXPECT_EQ(mirrored.Pixels(), plain.Pixels());
    } else {
      // Right and centre alignment reach past the cell's clip on the
      // device's right: only the pixels left of it compare.
      const RECT ink = mirrored.Ink();
      EXPECT_FALSE(IsRectEmpty(&ink));
      EXPECT_GE(ink.Left, c.deviceLeft);
      EXPECT_LE(ink.Right, w - 30 + 1);
    }
  }

  // The current position moves by the text's width in logical units, as
  // without the mirror: a piece drawn there equals the piece drawn at that
  // point.
  TextCanvas a(w, h), b(w, h);
  a.Use("Tahoma", -15);
  b.Use("Tahoma", -15);
  mirror(a.dc);
  mirror(b.dc);
  SetTextAlign(a.dc, TA_UPDATECP);
  MoveToEx(a.dc, 20, 10, nullptr);
  a.Out(0, 0, u"Cur");
  POINT p;
  GetCurrentPositionEx(a.dc, &p);
  EXPECT_EQ(p.X, 20 + a.Extent(u"Cur").cx);
  a.Clear();
  a.Out(0, 0, u"sor");
  b.Out(p.X, 10, u"sor");
  EXPECT_EQ(a.Pixels(), b.Pixels());

  // Advances from an array run the same way as without one.
  TextCanvas withDx(w, h), without(w, h);
  withDx.Use("Tahoma", -15);
  without.Use("Tahoma", -15);
  mirror(withDx.dc);
  mirror(without.dc);
  std::vector<INT> advances;
  for (char16_t ch : String(u"Grid")) {
    SIZE one{};
    GetTextExtentPoint32W(withDx.dc, &ch, 1, &one);
    advances.push_back(one.cx);
  }
  ExtTextOutW(withDx.dc, 60, 10, 0, nullptr, u"Grid", 4, advances.data());
  without.Out(60, 10, u"Grid");
  const RECT inkDx = withDx.Ink(), ink = without.Ink();
  EXPECT_EQ(inkDx.Left, ink.Left);
  EXPECT_EQ(inkDx.Right, ink.Right);
}

TEST_F(TextTest, MonochromeBitmapsGetTwoColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(64, 24, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  PatBlt(dc, 0, 0, 64, 24, WHITENESS);
  SetTextAntialiasing(true);  // a monochrome surface never gets grey
  LOGFONTW lf = Lf("Tahoma", -14);
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 2, u"Mono", 4);
  int black = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 64; ++x) {
      COLORREF p = GetPixel(dc, x, y);
      EXPECT_TRUE(p == 0 || p == 0xFFFFFF);
      black += p == 0;
    }
  EXPECT_GT(black, 20);
  SelectObject(dc, oldFont);
  DeleteObject(f);
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST_F(TextTest, RecordedWithTheirText) {
  HDC rec = CreateRecordingDC(100, 50, false);
  SetTextAlign(rec, TA_UPDATECP);
  MoveToEx(rec, 5, 6, nullptr);
  TextOutW(rec, 0, 0, u"ab", 2);
  RECT r{1, 2, 80, 40};
  DrawTextW(rec, u"cell", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  std::vector<TGdiRecord> calls;
  for (const TGdiRecord& call : GetRecordedCalls(rec))
    if (!call.Text.empty()) calls.push_back(call);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ToString(), "ExtTextOutW(5,6,0,\"ab\")");
  EXPECT_EQ(calls[1].ToString(), "DrawTextW(1,2,80,40," + std::to_string(DT_SINGLELINE | DT_NOPREFIX) + ",\"cell\")");
  POINT p;
  GetCurrentPositionEx(rec, &p);
  EXPECT_GT(p.X, 5);  // the position moves although nothing is drawn
  DeleteDC(rec);
}

TEST(TextBadInput, FailsWithoutCrashing) {
  TextCanvas c;
  SIZE size{};
  TEXTMETRICW tm;
  RECT r{0, 0, 50, 50};
  HDC bad = reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(bad, u"a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(c.dc, u"a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(c.dc, nullptr, 3, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(c.dc, u"a", 1, nullptr));
  EXPECT_FALSE(GetTextMetricsW(bad, &tm));
  EXPECT_FALSE(GetTextMetricsW(c.dc, nullptr));
  EXPECT_FALSE(TextOutW(bad, 0, 0, u"a", 1));
  EXPECT_FALSE(TextOutW(c.dc, 0, 0, u"a", -5));
  EXPECT_FALSE(ExtTextOutW(c.dc, 0, 0, 0, nullptr, nullptr, 4, nullptr));
  EXPECT_FALSE(ExtTextOutW(c.dc, 0, 0, ETO_GLYPH_INDEX, nullptr, u"\x0001", 1, nullptr));
  EXPECT_EQ(DrawTextW(bad, u"a", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextW(c.dc, u"a", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextW(c.dc, nullptr, 3, &r, 0), 0);
  DRAWTEXTPARAMS wrongSize;
  wrongSize.cbSize = 3;
  EXPECT_EQ(DrawTextExW(c.dc, u"a", -1, &r, 0, &wrongSize), 0);
  // Unpaired surrogates and control characters draw and measure.
  c.Use("Tahoma", -13);
  const Char odd[] = {u'a', 0xD800, u'b', 0xDC00, 0x0001, u'\t', u'\n', u'c'};
  EXPECT_TRUE(GetTextExtentPoint32W(c.dc, odd, 8, &size));
  EXPECT_TRUE(TextOutW(c.dc, 0, 0, odd, 8));
  EXPECT_GT(DrawTextW(c.dc, odd, 8, &r, DT_WORDBREAK), 0);
  EXPECT_EQ(c.Extent(u"a\u0001\u0002c").cx, c.Extent(u"ac").cx);  // controls take no room
  // A deleted font leaves the DC measuring with it until it is deselected.
  HFONT f = c.Use("Arial", -20);
  DeleteObject(f);
  EXPECT_TRUE(GetTextExtentPoint32W(c.dc, u"x", 1, &size));
}

}  // namespace
