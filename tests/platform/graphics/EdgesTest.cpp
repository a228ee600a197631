// Three-dimensional edges and classic frame controls in the classic colours.
#include "GdiTestUtil.h"

namespace {

// l: face / 3-D light (the same in the classic scheme), h: highlight,
// s: shadow, k: dark shadow, #: black, r: untouched (the canvas is red).
const std::map<COLORREF, char> kEdge{{0xC8D0D4, 'l'}, {0xFFFFFF, 'h'}, {0x808080, 's'},
                                     {0x404040, 'k'}, {0x000000, '#'}, {0x0000FF, 'r'}};

// Each case draws on a red 6 x 6 canvas, so pixels the edge leaves alone print as 'r'.
TEST(DrawEdgeTest, KindsSidesAndCorners) {
  struct Case {
    const char* name;
    UINT edge, flags;
    Rows want;
  };
  // Two-border kinds paint an outer and an inner ring, each with different colours on top/left and
  // bottom/right, and leave the 2 x 2 centre red unless BF_MIDDLE fills it with the face colour;
  // one-border kinds touch only the outer ring on the named sides, and the diagonal case draws
  // only the dark shadow from top-left to bottom-right.
  const Case cases[] = {
      {"raised", EDGE_RAISED, BF_RECT, {"lllllk", "lhhhsk", "lhrrsk", "lhrrsk", "lssssk", "kkkkkk"}},
      {"sunken", EDGE_SUNKEN, BF_RECT, {"sssssh", "skkklh", "skrrlh", "skrrlh", "sllllh", "hhhhhh"}},
      {"etched", EDGE_ETCHED, BF_RECT, {"sssssh", "shhhsh", "shrrsh", "shrrsh", "sssssh", "hhhhhh"}},
      {"raised middle", EDGE_RAISED, BF_RECT | BF_MIDDLE, {"lllllk", "lhhhsk", "lhllsk", "lhllsk", "lssssk", "kkkkkk"}},
      {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, {"ssssss", "slllls", "slrrls", "slrrls", "slllls", "ssssss"}},
      {"mono", EDGE_RAISED, BF_RECT | BF_MONO, {"######", "#hhhh#", "#hrrh#", "#hrrh#", "#hhhh#", "######"}},
      {"top only", BDR_RAISEDOUTER, BF_TOP, {"llllll", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
      {"bottom left", BDR_RAISEDOUTER, BF_BOTTOMLEFT, {"lrrrrr", "lrrrrr", "lrrrrr", "lrrrrr", "lrrrrr", "kkkkkk"}},
      {"top right", BDR_SUNKENOUTER, BF_TOPRIGHT, {"sssssh", "rrrrrh", "rrrrrh", "rrrrrh", "rrrrrh", "rrrrrh"}},
      {"diagonal", BDR_RAISEDOUTER, BF_DIAGONAL_ENDBOTTOMRIGHT, {"krrrrr", "rkrrrr", "rrkrrr", "rrrkrr", "rrrrkr", "rrrrrk"}},
  };
  for (const Case& c : cases) {
    // 0x0000FF is red in COLORREF order, whose low byte is red.
    Canvas cv(6, 6, 0x0000FF);
    RECT r{0, 0, 6, 6};
    EXPECT_TRUE(DrawEdge(cv.dc, &r, c.edge, c.flags));
    EXPECT_EQ(cv.Map(kEdge), c.want) << c.name;
    EXPECT_EQ(r, (RECT{0, 0, 6, 6})) << c.name;  // unchanged without BF_ADJUST
  }
}

TEST(DrawEdgeTest, SoftSwapsTheLightColours) {
  Canvas cv(4, 4, 0x0000FF);
  RECT r{0, 0, 4, 4};
  DrawEdge(cv.dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
  // Against the plain raised edge the outer and inner top-left colours trade places: highlight
  // outside, face inside.
  EXPECT_EQ(cv.Map(kEdge), (Rows{"hhhk", "hlsk", "hssk", "kkkk"}));
}

// Each side drawn moves inward by its border width: EDGE_RAISED is two pixels, so {10, 20, 30, 40}
// becomes {12, 22, 28, 38}; sides not named stay put.
TEST(DrawEdgeTest, AdjustShrinksByTheSidesDrawn) {
  struct Case {
    UINT edge, flags;
    RECT want;
  };
  const Case cases[] = {
      {EDGE_RAISED, BF_RECT | BF_ADJUST, {12, 22, 28, 38}},
      {BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, {11, 21, 29, 39}},
      {EDGE_SUNKEN, BF_TOPLEFT | BF_ADJUST, {12, 22, 30, 40}},
      {EDGE_BUMP, BF_BOTTOM | BF_ADJUST, {10, 20, 30, 38}},
  };
  for (const Case& c : cases) {
    Canvas cv(40, 40);
    RECT r{10, 20, 30, 40};
    DrawEdge(cv.dc, &r, c.edge, c.flags);
    EXPECT_EQ(r, c.want) << c.edge << " " << c.flags;
  }
}

TEST(DrawEdgeTest, FollowsTheSystemColours) {
  // In the classic scheme the bottom-right corner pixel of a raised outer border is the dark
  // shadow, so it shows the changed colour.
  SetSysColor(COLOR_3DDKSHADOW, 0x00FF00);
  Canvas cv(3, 3, 0x0000FF);
  RECT r{0, 0, 3, 3};
  DrawEdge(cv.dc, &r, BDR_RAISEDOUTER, BF_RECT);
  // Restored before the check so a failing assertion cannot leave later tests with a green shadow;
  // pixels already drawn keep it.
  ResetSysColors();
  EXPECT_EQ(cv.At(2, 2), 0x00FF00u);
}

// Counts pixels of colour c in the half-open rectangle r.
int Count(const Canvas& cv, RECT r, COLORREF c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += cv.At(x, y) == c;
  return n;
}

TEST(FrameControlTest, CheckBoxStates) {
  struct Case {
    const char* name;
    UINT state;
    COLORREF inside, mark;
    int marks;
  };
  // A checked box has a 21-pixel tick; inactive draws it in shadow on the face colour, and pushed
  // turns the inside to the face colour.
  const Case cases[] = {
      {"unchecked", DFCS_BUTTONCHECK, 0xFFFFFF, 0x000000, 0},
      {"checked", DFCS_BUTTONCHECK | DFCS_CHECKED, 0xFFFFFF, 0x000000, 21},
      {"inactive checked", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 0xC8D0D4, 0x808080, 21},
      {"pushed", DFCS_BUTTONCHECK | DFCS_PUSHED, 0xC8D0D4, 0x000000, 0},
  };
  for (const Case& c : cases) {
    Canvas cv(13, 13, 0x0000FF);
    RECT r{0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(cv.dc, &r, DFC_BUTTON, c.state));
    // Sunken two-pixel edge around a 9 x 9 inside.
    EXPECT_EQ(cv.At(0, 0), 0x808080u) << c.name;
    EXPECT_EQ(cv.At(1, 1), 0x404040u) << c.name;
    EXPECT_EQ(cv.At(12, 12), 0xFFFFFFu) << c.name;
    EXPECT_EQ(cv.At(2, 2), c.inside) << c.name;
    EXPECT_EQ(Count(cv, RECT{2, 2, 11, 11}, c.mark), c.marks) << c.name;
    // No red remains, so the control paints the whole 13 x 13 rectangle.
    EXPECT_EQ(Count(cv, RECT{0, 0, 13, 13}, 0x0000FF), 0) << c.name;
    if (c.marks) {
      // The tick: its low point at column 3 + 2, rows 7 .. 9.
      EXPECT_EQ(cv.At(5, 7), c.mark) << c.name;
      EXPECT_EQ(cv.At(5, 9), c.mark) << c.name;
      EXPECT_EQ(cv.At(9, 3), c.mark) << c.name;
    }
  }
  // Flat: one shadow pixel frame; the box is the largest centred square.
  Canvas cv(17, 13, 0x0000FF);
  RECT r{0, 0, 17, 13};
  DrawFrameControl(cv.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
  EXPECT_EQ(cv.At(1, 5), 0x0000FFu);
  EXPECT_EQ(cv.At(2, 0), 0x808080u);
  EXPECT_EQ(cv.At(14, 12), 0x808080u);
  EXPECT_EQ(cv.At(3, 1), 0xFFFFFFu);
}

TEST(FrameControlTest, RadioButton) {
  Canvas cv(12, 12, 0x0000FF);
  RECT r{0, 0, 12, 12};
  DrawFrameControl(cv.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  // The ring is round, so the square's corners are never painted.
  EXPECT_EQ(cv.At(0, 0), 0x0000FFu);   // corners stay
  EXPECT_EQ(cv.At(5, 0), 0x808080u);   // top of the ring: shadow
  EXPECT_EQ(cv.At(6, 11), 0xFFFFFFu);  // bottom: highlight
  EXPECT_EQ(cv.At(5, 1), 0x404040u);   // inner ring
  EXPECT_EQ(cv.At(5, 5), 0u);          // the dot
  EXPECT_EQ(cv.At(6, 6), 0u);
  EXPECT_EQ(cv.At(3, 3), 0xFFFFFFu);   // white inside
  // Symmetric dot.
  Rows m = cv.Map({{0, '#'}});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (m[y][x] == '#') {
        // Every dot pixel has its mirror through the centre, (11 - x, 11 - y), also black.
        EXPECT_EQ(m[11 - y][11 - x], '#') << x << "," << y;
      }
}

TEST(FrameControlTest, PushButtonAndAdjust) {
  Canvas cv(10, 8, 0x0000FF);
  RECT r{0, 0, 10, 8};
  DrawFrameControl(cv.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
  // DFCS_ADJUSTRECT shrinks the rectangle by the two-pixel edge on every side.
  EXPECT_EQ(r, (RECT{2, 2, 8, 6}));
  EXPECT_EQ(cv.At(0, 0), 0xFFFFFFu);   // soft raised: highlight outside
  EXPECT_EQ(cv.At(9, 7), 0x404040u);
  EXPECT_EQ(cv.At(8, 6), 0x808080u);
  EXPECT_EQ(cv.At(5, 4), 0xC8D0D4u);
  RECT p{0, 0, 10, 8};
  DrawFrameControl(cv.dc, &p, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(cv.At(0, 0), 0x000000u);   // pressed: dark frame
  // Pressed: black outer ring, then shadow.
  EXPECT_EQ(cv.At(1, 1), 0x808080u);
  EXPECT_EQ(cv.At(9, 7), 0x000000u);
  // The caption type is refused with false.
  EXPECT_FALSE(DrawFrameControl(cv.dc, &p, DFC_CAPTION, 0));
}

TEST(FrameControlTest, ScrollArrows) {
  struct Case {
    UINT state;
    // Each string maps black to '#' and face to '.', taken from rows 6..9, columns 4..10.
    Rows glyph;  // rows 6 .. 9 of a 16 x 16 button, columns 4 .. 10
  };
  const Case cases[] = {
      {DFCS_SCROLLDOWN, {"#######", ".#####.", "..###..", "...#..."}},
      {DFCS_SCROLLCOMBOBOX, {"#######", ".#####.", "..###..", "...#..."}},
      {DFCS_SCROLLUP, {"...#...", "..###..", ".#####.", "#######"}},
  };
  for (const Case& c : cases) {
    Canvas cv(16, 16);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(cv.dc, &r, DFC_SCROLL, c.state);
    Rows m = cv.Map({{0, '#'}, {0xC8D0D4, '.'}});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[6 + i].substr(4, 7), c.glyph[i]) << c.state;
  }
  {
    // Left: the same triangle on its side.
    Canvas cv(16, 16);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(cv.dc, &r, DFC_SCROLL, DFCS_SCROLLLEFT);
    Rows m = cv.Map({{0, '#'}, {0xC8D0D4, '.'}});
    // Rows 4, 7 and 10 show the triangle's point at column 6 in row 7 and its base at column 9.
    EXPECT_EQ(m[4].substr(6, 4), "...#");
    EXPECT_EQ(m[7].substr(6, 4), "####");
    EXPECT_EQ(m[10].substr(6, 4), "...#");
  }
  {
    // Pushed moves the glyph one pixel; inactive draws it embossed.
    Canvas cv(16, 16);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(cv.dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    // The first glyph pixel moves from (4, 6) to (5, 7), leaving face behind.
    EXPECT_EQ(cv.At(5, 7), 0u);
    EXPECT_EQ(cv.At(4, 6), 0xC8D0D4u);
    Canvas in(16, 16);
    DrawFrameControl(in.dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    // Inactive draws the glyph in shadow with a highlight copy one pixel right and down, hence
    // (11, 7).
    EXPECT_EQ(in.At(4, 6), 0x808080u);
    EXPECT_EQ(in.At(11, 7), 0xFFFFFFu);
  }
}

}  // namespace
