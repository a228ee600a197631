// The grid's flat scroll bars: ScrollType, ScrollColor and ScrollWidth give
// the window's own bars their look and size through the window layer's
// flat scroll bar functions, from the window's creation on, and the bars
// scroll the grid as the standard ones do.
#include "CoreFixture.h"

namespace {

class GridFlatScrollBars : public CoreFixture {
 protected:
  // A grid with more cells than it shows, both bars, no border.
  TProbeVynGrid* barred() {
    TProbeVynGrid* g = shown(10, 50, 400, 200);
    g->SetBorderStyle(TBorderStyle::bsNone);
    g->SetScrollBars(TScrollStyle::ssBoth);
    pump();
    return g;
  }
  static int prop(TVynStringGrid* g, UINT index) {
    int v = -1;
    return FlatSB_GetScrollProp(g->Handle(), static_cast<int>(index), &v) ? v : -1;
  }
};

TEST_F(GridFlatScrollBars, ScrollTypeColorAndWidthGiveTheBarsTheirLookAndSize) {
  struct Case {
    const char* name;
    TScrollType type;
    TColor color;
    Integer width;
    int mode;        // -1: the bars are the standard ones
    COLORREF track;  // the colour the window layer got
    Integer clientWidth;
  };
  const Case cases[] = {
      {"flat with a colour", TScrollType::ssFlat, clYellow, 17, FSB_FLAT_MODE, RGB(255, 255, 0), 383},
      {"Encarta, wider", TScrollType::ssEncarta, clYellow, 30, FSB_ENCARTA_MODE, RGB(255, 255, 0), 370},
      {"flat, a system colour as its RGB", TScrollType::ssFlat, clBtnFace, 12, FSB_FLAT_MODE,
       GetSysColor(COLOR_BTNFACE), 388},
      {"flat, no colour leaves the system's", TScrollType::ssFlat, clNone, 17, FSB_FLAT_MODE, CLR_DEFAULT, 383},
      {"normal again", TScrollType::ssNormal, clYellow, 30, -1, 0, 383},
  };
  TProbeVynGrid* g = barred();
  ASSERT_EQ(g->ClientWidth(), 383);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g->SetScrollColor(c.color);
    g->SetScrollWidth(c.width);
    g->SetScrollType(c.type);
    pump();
    EXPECT_EQ(prop(g, WSB_PROP_VSTYLE), c.mode);
    EXPECT_EQ(prop(g, WSB_PROP_HSTYLE), c.mode);
    if (c.mode >= 0) {
      EXPECT_EQ(static_cast<COLORREF>(prop(g, WSB_PROP_VBKGCOLOR)), c.track);
      EXPECT_EQ(static_cast<COLORREF>(prop(g, WSB_PROP_HBKGCOLOR)), c.track);
      EXPECT_EQ(prop(g, WSB_PROP_CXVSCROLL), c.width);
      EXPECT_EQ(prop(g, WSB_PROP_CYHSCROLL), c.width);
    }
    EXPECT_EQ(g->ClientWidth(), c.clientWidth);
    EXPECT_EQ(g->ClientHeight(), 200 - (c.mode >= 0 ? c.width : 17));
    // Back to standard for the next case's colour to count from.
    g->SetScrollType(TScrollType::ssNormal);
    g->SetScrollColor(clNone);
  }
}

TEST_F(GridFlatScrollBars, AGridMadeFlatBeforeItHasAWindowIsFlatWhenTheWindowComes) {
  TProbeVynGrid* g = makeGrid(10, 50);
  g->SetScrollType(TScrollType::ssEncarta);
  g->SetScrollWidth(24);
  ASSERT_FALSE(g->HandleAllocated());
  show(form);
  EXPECT_EQ(prop(g, WSB_PROP_VSTYLE), FSB_ENCARTA_MODE);
  EXPECT_EQ(prop(g, WSB_PROP_CXVSCROLL), 24);
  // A new window (the old one went) is made flat again.
  g->SetParent(nullptr);
  g->SetParent(form);
  pump();
  EXPECT_EQ(prop(g, WSB_PROP_VSTYLE), FSB_ENCARTA_MODE);
}

TEST_F(GridFlatScrollBars, AClickOnTheWiderFlatBarsArrowScrollsTheGridOneRow) {
  TProbeVynGrid* g = barred();
  g->SetScrollWidth(30);
  g->SetScrollType(TScrollType::ssFlat);
  pump();
  ASSERT_EQ(g->TopRow(), 1);
  // The lower arrow of the vertical bar, right of where the standard bar
  // would end.
  const TPoint arrow = g->ClientToScreen({g->ClientWidth() + 25, g->ClientHeight() - 5});
  whenIdle({[&] { screenUp(arrow); }});
  screenDown(arrow);
  EXPECT_EQ(g->TopRow(), 2);
  SCROLLINFO si{};
  si.fMask = SIF_POS;
  FlatSB_GetScrollInfo(g->Handle(), SB_VERT, &si);
  EXPECT_GT(si.nPos, 0);
}

}  // namespace
