// The colour picker's panels: the palette's layout, frames and keys, the
// cube's cells, hit test, frames and hint, the spectrum's picking and its
// resources.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Icons.h"

namespace {

class ColorPanelsTest : public EditorsFixture {
 protected:
  template <class T>
  T* panel() {
    form = newForm(300, 260);
    form->SetColor(0xFFFFFF);
    auto* p = new T(form);
    p->SetParent(form);
    p->SetLeft(10);
    p->SetTop(10);
    return p;
  }
  TCustomColorSelector* palette() {
    auto* s = panel<TCustomColorSelector>();
    s->FillPalette();
    s->UpdateItemsPosition();
    show(form);
    return s;
  }
  TVynColorCubePanel* cube() {
    auto* c = panel<TVynColorCubePanel>();
    c->ResetHot();
    show(form);
    return c;
  }
};

// ---- The palette ----

TEST_F(ColorPanelsTest, ThePaletteStandsInSixRowsWithAGapBelowTheFirst) {
  TCustomColorSelector* s = palette();
  ASSERT_EQ(s->Items()->Count(), 60);
  EXPECT_EQ(s->Width(), 165);
  EXPECT_EQ(s->Height(), 84);
  const Integer rowTop[] = {4, 20, 32, 44, 56, 68};
  const TItemPos rowPos[] = {TItemPos::ipStandAlone, TItemPos::ipTop,    TItemPos::ipMiddle,
                             TItemPos::ipMiddle,     TItemPos::ipMiddle, TItemPos::ipBottom};
  for (Integer i = 0; i < 60; ++i) {
    TRect r;
    s->GetItemRect(i, r);
    const Integer row = i / 10, col = i % 10;
    EXPECT_EQ(r, (TRect{4 + 16 * col, rowTop[row], 16 + 16 * col, rowTop[row] + 12})) << i;
    EXPECT_EQ(s->Items()->Items(i)->ColorBoxPos(), rowPos[row]) << i;
  }
  EXPECT_EQ(s->Items()->Items(0)->Color(), 0xFFFFFF);
  EXPECT_EQ(s->Items()->Items(59)->Color(), 0x064897);
  EXPECT_EQ(s->ItemAtPos(4 + 16 * 3 + 1, 33), 23);
  EXPECT_EQ(s->ItemAtPos(17, 5), -1) << "the gap between columns";
}

TEST_F(ColorPanelsTest, BoxesAreFramedByTheirPositionAndState) {
  TCustomColorSelector* s = palette();
  const COLORREF border = 0xC5C5C5;
  // Box 1 (stand-alone, black): closed on all four sides, the right and
  // bottom lines one pixel outside the box.
  struct Probe {
    Integer Box;
    Integer Dx, Dy;  // from the box's top left; 12 is one outside
    COLORREF Want;
  };
  const Probe probes[] = {
      {1, 0, 5, border},     {1, 5, 0, border},   {1, 12, 5, border},   {1, 5, 12, border},
      {1, 5, 5, 0x000000},                                              // the fill
      {12, 0, 5, border},    {12, 5, 0, border},  {12, 12, 5, border},  // top of a column: no bottom
      {12, 5, 11, 0xC3D9DD}, {22, 0, 5, border},  {22, 12, 5, border},  {22, 5, 0, 0x97BDC4},  // middle: the sides only
      {52, 0, 5, border},    {52, 5, 12, border}, {52, 12, 12, border},  // bottom closes the column
      {52, 5, 0, 0x101B1D},
  };
  for (const Probe& p : probes) {
    TRect r;
    s->GetItemRect(p.Box, r);
    EXPECT_EQ(pixel(s, r.Left + p.Dx, r.Top + p.Dy), p.Want) << "box " << p.Box << " at " << p.Dx << "," << p.Dy;
  }
  // Hot: orange outside, light yellow inside.
  s->SetItemIndex(34);
  s->SetItemHot(33);
  pump();
  TRect r;
  s->GetItemRect(33, r);
  EXPECT_EQ(pixel(s, r.Left, r.Top + 5), 0x3694F2u);
  EXPECT_EQ(pixel(s, r.Left + 1, r.Top + 5), 0x94E2FFu);
  // Selected wins over hot: red outside.
  s->SetItemHot(34);
  pump();
  s->GetItemRect(33, r);
  EXPECT_EQ(pixel(s, r.Left, r.Top + 5), border) << "no longer hot";
  s->GetItemRect(34, r);
  EXPECT_EQ(pixel(s, r.Left, r.Top + 5), 0x0000FFu);
  EXPECT_EQ(pixel(s, r.Left + 1, r.Top + 5), 0x94E2FFu);
  EXPECT_EQ(pixel(s, r.Left + 5, r.Top + 5), 0xD7B395u);
}

TEST_F(ColorPanelsTest, PaletteKeysStayWithinTheBoxes) {
  TCustomColorSelector* s = palette();
  struct Case {
    Integer From;
    Word Key;
    bool EditorEnabled, DroppedDown;
    Integer To;
  };
  const Case cases[] = {
      {55, VK_DOWN, false, true, 55},  // 65 is past the last box
      {5, VK_UP, false, true, 5},      // -5
      {-1, VK_DOWN, false, true, 0},   // nothing selected
      {-1, VK_UP, false, true, 0},     {15, VK_UP, false, true, 5},    {15, VK_DOWN, false, true, 25},
      {15, VK_UP, false, false, 14},                                  // closed: the previous box
      {15, VK_DOWN, false, false, 16},                                // closed: the next box
      {3, VK_LEFT, false, false, 2},                                  // closed, editor disabled: moves
      {3, VK_RIGHT, false, false, 4},  {3, VK_LEFT, true, false, 3},  // closed, editor enabled: not
      {3, VK_LEFT, true, true, 2},     {0, VK_LEFT, false, true, 0},   {59, VK_RIGHT, false, true, 59},
      {-1, VK_LEFT, false, true, -1},  {-1, VK_RIGHT, false, true, 0}, {30, VK_PRIOR, false, true, 0},
      {30, VK_HOME, false, false, 0},  {30, VK_NEXT, false, true, 59}, {30, VK_END, false, false, 59},
      {30, VK_TAB, false, true, 30},
  };
  for (const Case& c : cases) {
    s->SetItemIndex(c.From);
    s->SelectorKeyDown(c.Key, c.EditorEnabled, c.DroppedDown);
    EXPECT_EQ(s->ItemIndex(), c.To) << "from " << c.From << " key " << c.Key;
  }
  s->SetEnabled(false);
  s->SetItemIndex(3);
  s->SelectorKeyDown(VK_RIGHT, false, true);
  EXPECT_EQ(s->ItemIndex(), 3) << "a disabled panel takes no keys";
}

TEST_F(ColorPanelsTest, TheFirstBoxOfADuplicatedColourWinsAndABadIndexChangesNothing) {
  TCustomColorSelector* s = palette();
  Integer selects = 0;
  auto sel = OnEvent(s->OnItemSelect, [&](TObject*) { ++selects; });
  s->SetSelectedColor(0x7F7F7F);
  EXPECT_EQ(s->ItemIndex(), 11) << "not box 50";
  s->SetSelectedColor(0x123456);
  EXPECT_EQ(s->ItemIndex(), -1);
  EXPECT_EQ(s->SelectedColor(), 0x123456);
  s->SetItemIndex(7);
  ASSERT_EQ(selects, 2);
  // One past the last box: the list index error, and the selection as it was.
  EXPECT_THROW(s->SetItemIndex(60), EListError);
  EXPECT_EQ(s->ItemIndex(), 7);
  EXPECT_EQ(s->SelectedColor(), 0xA26480);
  EXPECT_EQ(selects, 2);
  s->SelectNext();
  EXPECT_EQ(s->ItemIndex(), 8) << "later calls read inside the boxes";
  // Clicks select; leaving clears the hot box.
  TRect r;
  s->GetItemRect(41, r);
  clickAt(s, TPoint{r.Left + 2, r.Top + 2});
  EXPECT_EQ(s->ItemIndex(), 41);
  EXPECT_EQ(s->ItemHot(), 41);
  mouseMove(form, TPoint{290, 250});
  EXPECT_EQ(s->ItemHot(), -1);
}

// ---- The cube ----

TEST_F(ColorPanelsTest, CubeCellsStandInThirteenRowsAroundTheWhiteCentre) {
  TVynColorCubePanel* c = cube();
  EXPECT_EQ(c->Width(), 182);
  EXPECT_EQ(c->Height(), 160);
  struct Case {
    Integer Cell;
    TPoint Center;
    TColor Color;
  };
  const Case cases[] = {
      {1, {55, 20}, 0x663300},   {7, {127, 20}, 0x660000},   {8, {49, 30}, 0x666600},    {16, {43, 40}, 0x808000},
      {58, {19, 80}, 0x003300},  {64, {91, 80}, 0xFFFFFF},   {70, {163, 80}, 0x660066},  {71, {25, 90}, 0x006633},
      {82, {157, 90}, 0x800080}, {113, {49, 130}, 0x336699}, {121, {55, 140}, 0x003366}, {127, {127, 140}, 0x2100A5},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c->Cell(k.Cell).Center, k.Center) << k.Cell;
    EXPECT_EQ(c->Cell(k.Cell).Color, k.Color) << k.Cell;
    EXPECT_EQ(c->CellAtPos(k.Center.X, k.Center.Y), k.Cell);
  }
}

TEST_F(ColorPanelsTest, OverlappingCirclesGoToTheLowerNumber) {
  TVynColorCubePanel* c = cube();
  const TPoint c64 = c->Cell(64).Center;
  struct Case {
    Integer Dx, Dy, Cell;
  };
  const Case cases[] = {
      {6, 0, 64},                // on both circles: the left one wins
      {7, 0, 65},                // past it: the right neighbour
      {-6, 0, 63},               // the left neighbour's circle comes first
      {-3, -5, 51},              // on 51's circle above and on 64's: the upper row wins
      {3, -5, 52},  {3, 5, 64},  // on 64's and on 77's below: 64
      {0, -6, 64},
  };
  for (const Case& k : cases) EXPECT_EQ(c->CellAtPos(c64.X + k.Dx, c64.Y + k.Dy), k.Cell) << k.Dx << "," << k.Dy;
  EXPECT_EQ(c->CellAtPos(2, 2), -1);
  EXPECT_EQ(c->CellAtPos(91, 155), -1);
}

TEST_F(ColorPanelsTest, ClicksSelectCellsWithTheirFramesAndMovesShowTheRgbHint) {
  TVynColorCubePanel* c = cube();
  Integer selects = 0, hides = 0;
  auto sel = OnEvent(c->OnSelect, [&](TObject*) { ++selects; });
  auto hide = OnEvent(c->OnShouldHide, [&](TObject*) { ++hides; });
  clickAt(c, TPoint{91, 80});
  EXPECT_EQ(c->SelectedIndex(), 64);
  EXPECT_EQ(c->SelectedColor(), 0xFFFFFF);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(hides, 1);
  // The selected frame: black outside, white inside, over the cell.
  EXPECT_EQ(pixel(c, 91 - 5, 80), 0x000000u);
  EXPECT_EQ(pixel(c, 91 - 4, 80), 0xFFFFFFu);

  mouseMove(c, c->Cell(1).Center);
  EXPECT_EQ(c->HotIndex(), 1);
  EXPECT_EQ(c->Hint(), u"Red: 0,  Green: 51,  Blue: 102");
  EXPECT_EQ(pixel(c, 55 - 5, 20), 0x0000FFu) << "the hot frame is red";
  EXPECT_EQ(pixel(c, 55 - 3, 20), 0x663300u);
  mouseMove(c, TPoint{2, 2});
  EXPECT_EQ(c->Hint(), u"");
  EXPECT_EQ(c->HotIndex(), 1) << "the hot cell keeps its frame";

  // Another click moves the selected frame.
  clickAt(c, c->Cell(118).Center);
  EXPECT_EQ(c->SelectedIndex(), 118);
  EXPECT_EQ(pixel(c, 91 - 5, 80), 0xFFFFFFu) << "cell 64 without its frame";
  clickAt(c, TPoint{2, 2});
  EXPECT_EQ(selects, 2) << "a click on no cell";
  EXPECT_EQ(c->SelectedIndex(), 118);
}

TEST_F(ColorPanelsTest, SettingTheCubesColourFramesItsFirstCellOrNone) {
  TVynColorCubePanel* c = cube();
  c->SetSelectedColor(0x808000);
  EXPECT_EQ(c->SelectedIndex(), 16);
  c->Invalidate();
  pump();
  EXPECT_EQ(pixel(c, 43 - 5, 40), 0x000000u);
  c->SetSelectedColor(0x123456);
  EXPECT_EQ(c->SelectedIndex(), -1);
  c->Invalidate();
  pump();
  EXPECT_EQ(pixel(c, 43 - 5, 40), 0x808000u) << "a colour outside the table frames nothing";
  c->SetSelected(0x123456, 5);
  EXPECT_EQ(c->SelectedIndex(), 5) << "an index given wins";
}

// ---- The spectrum ----

TEST_F(ColorPanelsTest, TheSpectrumPicksThePixelShownAndIgnoresMovesOutsideThePicture) {
  auto* sp = panel<TVynColorSpectrumPanel>();
  sp->UpdateLayout();
  show(form);
  EXPECT_EQ(sp->Width(), 150);
  EXPECT_EQ(sp->Height(), 174);
  TImage* img = sp->SpectrumImage();
  EXPECT_EQ((TRect{img->Left(), img->Top(), img->Left() + img->Width(), img->Top() + img->Height()}),
            (TRect{11, 10, 139, 138}));
  EXPECT_EQ(sp->SelectedRect(), (TRect{10, 146, 73, 166}));
  EXPECT_EQ(sp->HotRect(), (TRect{77, 146, 140, 166}));
  EXPECT_EQ(sp->HotColor(), clNone);

  struct Case {
    TPoint At;  // on the picture
    TColor Want;
  };
  const Case cases[] = {{{0, 0}, 0xFFFFFF}, {{64, 0}, 0xFFFFFF}, {{0, 127}, 0x000000}, {{100, 127}, 0x000000}};
  for (const Case& k : cases) {
    mouseMove(img, k.At);
    EXPECT_EQ(sp->HotColor(), k.Want) << k.At.X << "," << k.At.Y;
    EXPECT_EQ(pixel(sp, 100, 156), static_cast<COLORREF>(k.Want)) << "the hot swatch";
  }
  // The middle row is a full colour: red at the left edge.
  mouseMove(img, TPoint{0, 64});
  const COLORREF red = static_cast<COLORREF>(sp->HotColor());
  EXPECT_GT(GetRValue(red), 200);
  EXPECT_LT(GetGValue(red), 60);
  EXPECT_LT(GetBValue(red), 60);
  mouseMove(sp, TPoint{2, 2});
  EXPECT_EQ(static_cast<COLORREF>(sp->HotColor()), red) << "outside the picture nothing changes";

  Integer selects = 0, hides = 0;
  auto sel = OnEvent(sp->OnSelect, [&](TObject*) { ++selects; });
  auto hide = OnEvent(sp->OnShouldHide, [&](TObject*) { ++hides; });
  mouseMove(img, TPoint{5, 127});
  clickAt(img, TPoint{5, 127});
  EXPECT_EQ(sp->SelectedColor(), 0x000000);
  EXPECT_EQ(pixel(sp, 40, 156), 0x000000u) << "the selected swatch";
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(hides, 1);
}

TEST_F(ColorPanelsTest, TheSpectrumsResourcesLoadFromTheGridsStartUp) {
  // This program embeds no resource of its own: both come from the grid
  // library's set, registered by its start-up.
  TBitmap spectrum;
  spectrum.LoadFromResourceName(HInstance, u"ZUV_SPECTRUM");
  EXPECT_EQ(spectrum.Width(), 128);
  EXPECT_EQ(spectrum.Height(), 128);
  HCURSOR pointer = LoadCursor(HInstance, u"ZUV_POINTER");
  ASSERT_NE(pointer, 0u);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(pointer, &info));
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 30u);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);

  // The panel gives its picture the pipette as screen cursor 54.
  auto* sp = panel<TVynColorSpectrumPanel>();
  sp->UpdateLayout();
  show(form);
  EXPECT_EQ(sp->SpectrumImage()->Cursor(), TVynColorSpectrumPanel::PipetteCursor);
  EXPECT_NE(Screen->Cursors(TVynColorSpectrumPanel::PipetteCursor), 0u);
  ICONINFO screen{};
  ASSERT_TRUE(GetIconInfo(Screen->Cursors(TVynColorSpectrumPanel::PipetteCursor), &screen));
  EXPECT_EQ(screen.xHotspot, 1u);
  EXPECT_EQ(screen.yHotspot, 30u);
  if (screen.hbmMask) DeleteObject(screen.hbmMask);
  if (screen.hbmColor) DeleteObject(screen.hbmColor);
  // Over the picture the back end shows the pipette, with its hot spot.
  mouseMove(sp->SpectrumImage(), TPoint{20, 20});
  EXPECT_EQ(headless().Cursor(), Screen->Cursors(TVynColorSpectrumPanel::PipetteCursor));
}

}  // namespace
