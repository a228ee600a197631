// The pictures grids-sample writes: each scene is built, written as a PNG
// and read back, and the key pixels are checked at the places the live
// controls report.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/SysUtils.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support_ui/UiFixture.h"
#include "tools/grids-sample/GridsSample.h"

namespace {

// Each test builds a sample scene, saves it with the tool's writer and reloads the PNG into
// picture. The checks read the written file, while cell and button places come from the live
// controls.
class GridsSampleTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The data-aware grid and navigator classes are registered on top of those the base SetUp
    // registers.
    RegisterDBControlClasses();
  }

  // Writes the form's picture and reads it back.
  void write(TForm* f, const char* name) {
    const std::string file = folder.File(name);
    // A fatal assertion here leaves only write; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(gridssample::WritePicture(f, file));
    TPngImage png;
    png.LoadFromFile(Utf8ToString(file));
    picture.Assign(&png);
    // The picture must match the client area, because at maps client-relative screen offsets
    // straight to picture pixels.
    ASSERT_EQ(picture.Width(), f->ClientWidth());
    ASSERT_EQ(picture.Height(), f->ClientHeight());
    form = f;
  }
  // A pixel of the picture, at a point of control c's client area.
  COLORREF at(TControl* c, Integer x, Integer y) {
    TPoint p = c->ClientToScreen({x, y});
    TPoint o = form->ClientToScreen({0, 0});
    // The difference of the two screen points is the place within the form's client area. A point
    // (30, 40) in a grid whose client origin is 12, 50 from the form's reads picture pixel (42,
    // 90). ColorToRGB turns the canvas colour into plain RGB.
    return ColorToRGB(picture.Canvas()->Pixels(p.X - o.X, p.Y - o.Y));
  }
  // How many pixels of r (in c's client area) pass the test.
  Integer count(TControl* c, const TRect& r, const std::function<bool(COLORREF)>& test) {
    Integer n = 0;
    // Covers [Left, Right) x [Top, Bottom), row by row.
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += test(at(c, x, y)) ? 1 : 0;
    return n;
  }
  // Text is smoothed, so its pixels are told by their colour's kind.
  static bool dark(COLORREF p) { return GetRValue(p) < 0x50 && GetGValue(p) < 0x50 && GetBValue(p) < 0x50; }
  // Each channel must be clearly low (under 0x50) or clearly high (over 0xC0). A half-blended
  // pixel such as (0x80, 0x80, 0x80) is none of the kinds, and fuchsia differs from red only in
  // blue.
  static bool light(COLORREF p) { return GetRValue(p) > 0xC0 && GetGValue(p) > 0xC0 && GetBValue(p) > 0xC0; }
  static bool red(COLORREF p) { return GetRValue(p) > 0xC0 && GetGValue(p) < 0x50 && GetBValue(p) < 0x50; }
  static bool fuchsia(COLORREF p) { return GetRValue(p) > 0xC0 && GetGValue(p) < 0x50 && GetBValue(p) > 0xC0; }
  static std::function<bool(COLORREF)> is(COLORREF want) {
    // An exact match, for flat fills where no smoothing blends.
    return [want](COLORREF p) { return p == want; };
  }

  // A temporary folder for the written pictures, kept for the fixture's life.
  testsupport::TempFolder folder{"ferrowick-grids-sample"};
  TBitmap picture;
  TForm* form = nullptr;
};

const COLORREF kWhite = RGB(255, 255, 255);

TEST_F(GridsSampleTest, TheStringGridsShowFixedCellsTheRangeTheFocusedCellAndTheOpenEditor) {
  gridssample::StringScene s = gridssample::BuildStringScene();
  write(s.Form, "grids-strings.png");
  TStringGrid* g = s.Selection;
  // Theme colours are resolved to RGB once, to compare with picture pixels.
  const COLORREF face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clHighlight);
  // A corner away from the text and the cell's edges.
  auto inner = [&](TCustomGrid* grid, Integer c, Integer r) {
    // Five pixels in from the bottom-right corner stays clear of grid lines and left-aligned text.
    TRect cell = grid->CellRect(c, r);
    return at(grid, cell.Right - 5, cell.Bottom - 5);
  };
  EXPECT_EQ(inner(g, 0, 4), face) << "fixed column";
  EXPECT_EQ(inner(g, 3, 0), face) << "fixed row";
  for (TGridCoord c : {TGridCoord{1, 1}, TGridCoord{2, 1}, TGridCoord{1, 2}, TGridCoord{2, 2}, TGridCoord{1, 3}})
    EXPECT_EQ(inner(g, c.X, c.Y), highlight) << c.X << "," << c.Y << " is in the range";
  EXPECT_EQ(inner(g, 2, 3), kWhite) << "the focused cell is not highlighted";
  EXPECT_EQ(inner(g, 3, 3), kWhite) << "outside the range";
  TRect focused = g->CellRect(2, 3);
  // The strip is the cell's top row, one pixel high and trimmed by 2 pixels at each end. The
  // focused cell's dotted rectangle leaves more than 10 non-white pixels there, and the plain cell
  // beside it leaves none.
  EXPECT_GT(count(g, {focused.Left + 2, focused.Top, focused.Right - 2, focused.Top + 1},
                  [](COLORREF p) { return p != kWhite; }),
            10)
      << "a dotted focus rectangle";
  TRect plain = g->CellRect(3, 3);
  EXPECT_EQ(count(g, {plain.Left + 2, plain.Top, plain.Right - 2, plain.Top + 1}, [](COLORREF p) { return p != kWhite; }), 0);

  TStringGrid* e = s.Editing;
  // The later checks read the editor's text and its cell, so the test stops if the editor is not
  // open.
  ASSERT_TRUE(e->EditorMode());
  ASSERT_NE(e->InplaceEditor(), nullptr);
  EXPECT_EQ(e->InplaceEditor()->Text(), gridssample::kEditorText);
  TRect under = e->CellRect(1, 1);
  // More than 40 dark pixels in the cell under the editor show the editor's text drawn there. The
  // top row having no highlight pixel shows no highlight shows along the cell's top edge.
  EXPECT_GT(count(e, under, dark), 40) << "the editor's Chinese text is drawn over the cell";
  EXPECT_EQ(count(e, {under.Left, under.Top, under.Right, under.Top + 1}, is(highlight)), 0);
  s.Form->Free();
}

TEST_F(GridsSampleTest, TheCustomerListShowsItsRowsInTheirColoursAndTheCurrentCellHighlighted) {
  gridssample::CustomerScene s = gridssample::BuildCustomerScene();
  write(s.Form, "grids-customers.png");
  TDBGrid* g = s.List;
  ASSERT_EQ(g->FieldCount(), 11);
  // The dataset has 11 fields, but the grid has only column 0 plus four data columns.
  ASSERT_EQ(g->ColCount(), 1 + 4) << "the audit columns take no room";
  const TRect last = g->CellRect(4, 1);
  // This makes sure there are more than 4 pixels right of the last column, so reads at Right + 3
  // fall inside the grid.
  ASSERT_LT(last.Right + 4, g->ClientWidth());
  EXPECT_EQ(at(g, last.Right + 3, last.Top + 3), ColorToRGB(g->Color())) << "nothing past the fourth column";
  // y = 3 lies in the title row, where a fifth title would be drawn.
  EXPECT_EQ(at(g, last.Right + 3, 3), ColorToRGB(g->Color())) << "no fifth title";

  const COLORREF highlight = ColorToRGB(clHighlight);
  // Rows 2..5 hold A002 (*), A003 (#), A004 and A005 (*).
  using Kind = bool (*)(COLORREF);
  // Each row names one kind that must show (more than 5 pixels per cell) and two that must not
  // show at all, checked on all four data columns.
  struct {
    Integer Row;
    Kind Has, HasNot1, HasNot2;
  } rows[] = {{2, red, fuchsia, dark}, {3, fuchsia, red, dark}, {4, dark, red, fuchsia}, {5, red, fuchsia, dark}};
  for (auto& r : rows)
    for (Integer c = 1; c <= 4; ++c) {
      TRect cell = g->CellRect(c, r.Row);
      EXPECT_GT(count(g, cell, r.Has), 5) << "row " << r.Row << " column " << c;
      EXPECT_EQ(count(g, cell, r.HasNot1), 0) << "row " << r.Row << " column " << c;
      EXPECT_EQ(count(g, cell, r.HasNot2), 0) << "row " << r.Row << " column " << c;
    }
  // Cell (2, 1) is current: its corner is the highlight colour and its text is light. Cell (1, 1)
  // beside it has no highlight pixel and dark text.
  TRect current = g->CellRect(2, 1);
  EXPECT_EQ(at(g, current.Right - 3, current.Bottom - 3), highlight);
  EXPECT_GT(count(g, current, light), 10) << "white text on the highlight";
  TRect beside = g->CellRect(1, 1);
  EXPECT_EQ(count(g, beside, is(highlight)), 0) << "only the current cell";
  EXPECT_GT(count(g, beside, dark), 5) << "black text";
  s.Form->Free();
}

TEST_F(GridsSampleTest, TheNavigatorsShowEnabledAndDisabledGlyphs) {
  gridssample::NavigatorScene s = gridssample::BuildNavigatorScene();
  write(s.Form, "grids-navigator.png");
  using B = TNavigateBtn;
  auto glyph = [&](TDBNavigator* n, B b, const std::function<bool(COLORREF)>& test) {
    TNavButton* button = n->Buttons(b);
    // Counts over each button's whole client area.
    return count(button, {0, 0, button->Width(), button->Height()}, test);
  };
  const COLORREF face = ColorToRGB(clBtnFace);
  // In the middle of the records and browsing: moves and edit enabled, post disabled.
  for (B b : {B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbDelete})
    EXPECT_GT(glyph(s.Enabled, b, dark), 10) << static_cast<int>(b);
  // Post is disabled in this state, so its glyph has no dark pixels.
  EXPECT_EQ(glyph(s.Enabled, B::nbPost, dark), 0);
  // The values 0 to 9 are cast to the navigator's buttons. In the disabled navigator none has dark
  // pixels, yet each has more than 10 pixels that differ from the button face, so a greyed glyph
  // is drawn rather than none.
  for (Integer i = 0; i < 10; ++i) {
    EXPECT_EQ(glyph(s.Disabled, static_cast<B>(i), dark), 0) << i;
    EXPECT_GT(glyph(s.Disabled, static_cast<B>(i), [&](COLORREF p) { return p != face; }), 10)
        << i << ": a greyed glyph";
  }
  s.Form->Free();
}

}  // namespace
