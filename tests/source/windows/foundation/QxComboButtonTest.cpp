// The embedded combo button and its glyph object: strips cut into cells,
// state images shared per size in the glyph cache, the glyph and caption
// layout, clicks, groups and hot tracking through the real mouse path.
#include <gtest/gtest.h>

#include <optional>

#include "QxTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/qxspin.h"

namespace {

// A strip of Cells cells of W x H: each cell white with a black pixel at
// (1, 1) of the cell, its bottom-left corner the given colour.
TBitmap* Strip(Integer W, Integer H, TColor Corner = clWhite, Integer Cells = 1) {
  auto* b = new TBitmap;
  b->SetSize(W, H);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect{0, 0, W, H});
  // Cell c's black pixel lands at c * (W / Cells) + 1, so Strip(32, 16, clWhite, 2) marks x = 1
  // and x = 17, one pixel in from each 16-pixel cell.
  for (Integer c = 0; c < Cells; ++c) b->Canvas()->SetPixels(c * (W / Cells) + 1, 1, clBlack);
  // Only the strip's own bottom-left pixel is set, and it lies in cell 0; any later cell keeps
  // white in its corner.
  b->Canvas()->SetPixels(0, H - 1, Corner);
  return b;
}

// A button whose face is the ellipsis (the editors' buttons set it so).
class TEllipsisButton : public TqxComboButton {
 public:
  // The inherited flag is set once the base constructor has run, so the button draws the ellipsis
  // from its first paint on.
  explicit TEllipsisButton(TComponent* AOwner) : TqxComboButton(AOwner) { FEllipsis = true; }
};

// Counters bumped by the handlers bound with TNotifyEvent; the tests reset or read them around
// each simulated input.
struct TClicks : TObject {
  Integer Clicks = 0, Doubles = 0;
  void Click(TObject*) { ++Clicks; }
  void Double(TObject*) { ++Doubles; }
};

// Scoped switch to the themed scheme: the destructor passes std::nullopt, so leaving the test's
// scope, even through a failed ASSERT, returns to unthemed drawing.
class ThemeOn {
 public:
  ThemeOn() { SetThemeScheme(TThemeScheme::NormalColor); }
  ~ThemeOn() { SetThemeScheme(std::nullopt); }
};

}  // namespace

class QxComboButtonTest : public QxFixture {
 protected:
  // The form is made on the first call and shared by every later button of the test, and it owns
  // them; the default bounds give a 23 x 22 button at (10, 10).
  TqxComboButton* button(Integer left = 10, Integer top = 10, Integer w = 23, Integer h = 22) {
    if (!form) form = newForm(300, 200);
    auto* b = new TqxComboButton(form);
    b->SetParent(form);
    b->SetBounds(left, top, w, h);
    return b;
  }
  TForm* form = nullptr;
  TClicks log;
};

TEST_F(QxComboButtonTest, AStripIsCutIntoCellsByItsWidthToHeightRatio) {
  struct Case {
    Integer W, H, Start, Expected;
  } cases[] = {
      {64, 16, 1, 4},  // a whole multiple: four cells
      {80, 16, 2, 1},  // a quotient of 5 counts as one cell
      {50, 16, 2, 2},  // not a multiple: the count stays
      {32, 16, 1, 2},
  };
  // Each case takes a fresh button and frees it, so the count set by SetNumGlyphs is the only
  // history a case carries.
  for (const Case& c : cases) {
    TqxComboButton* b = button();
    // Set before the strip, so it is the count that survives when the strip's width is no whole
    // multiple of its height, as with 50 x 16.
    b->SetNumGlyphs(c.Start);
    std::unique_ptr<TBitmap> strip(Strip(c.W, c.H));
    b->SetGlyph(strip.get());
    EXPECT_EQ(b->NumGlyphs(), c.Expected) << c.W << "x" << c.H;
    b->Free();
  }
  TqxComboButton* b = button();
  // With no strip, the request for six cells is cut to the maximum of four.
  b->SetNumGlyphs(6);
  EXPECT_EQ(b->NumGlyphs(), 4) << "at most four cells";
  b->GlyphObject()->SetNumGlyphs(0);
  EXPECT_EQ(b->NumGlyphs(), 4) << "the glyph object ignores 0";
  // The margin keeps the -1 it held, the value the layout test uses for a centred glyph.
  b->SetMargin(-2);
  EXPECT_EQ(b->Margin(), -1) << "margins below -1 are ignored";
}

TEST_F(QxComboButtonTest, StatesMapOntoCellsAndTwoButtonsOfOneSizeShareTheirImageList) {
  // Checked before any button exists: the cache lives only while some glyph object does.
  EXPECT_EQ(qxGlyphCache(), nullptr) << "no glyph object yet";
  TqxComboButton* a = button();
  TqxComboButton* b = button(40);
  // Two 16 x 16 cells, and both buttons take this one bitmap, so both glyph objects have the same
  // cell size.
  std::unique_ptr<TBitmap> two(Strip(32, 16, clWhite, 2));
  a->SetGlyph(two.get());
  b->SetGlyph(two.get());
  TqxComboButtonGlyph* ga = a->GlyphObject();
  // Two cells: down shows the up image; "stays down" is beyond the strip
  // and shows cell 0 in an image of its own.
  const Integer up = ga->MakeStateImage(TButtonState::bsUp);
  EXPECT_EQ(ga->MakeStateImage(TButtonState::bsDown), up);
  const Integer exclusive = ga->MakeStateImage(TButtonState::bsExclusive);
  EXPECT_NE(exclusive, up);
  // Slots 0 and 1 of the one list are held by a's up and exclusive images, so b's first image
  // takes 2.
  EXPECT_EQ(b->GlyphObject()->MakeStateImage(TButtonState::bsUp), 2) << "the third slot of the shared list";
  EXPECT_EQ(ga->GlyphList(), b->GlyphObject()->GlyphList());
  // Both buttons' cells are 16 x 16, so a single list serves them.
  ASSERT_EQ(qxGlyphCache()->GlyphLists.size(), 1u);

  // A freed slot is taken again before the list grows.
  TGlyphList* list = ga->GlyphList();
  const Integer images = list->Count();
  // Frees a's two slots and leaves only b's slot 2 taken; b's next image then reuses slot 0, and
  // Count stays where it was.
  ga->ReleaseStateImages();
  EXPECT_EQ(list->TakenCount(), 1);
  EXPECT_EQ(b->GlyphObject()->MakeStateImage(TButtonState::bsExclusive), 0);
  EXPECT_EQ(list->Count(), images);

  // Another size gets its own list; freeing every glyph frees the lists
  // and, with the last glyph object, the cache.
  TqxComboButton* c = button(70);
  std::unique_ptr<TBitmap> big(Strip(24, 24));
  c->SetGlyph(big.get());
  c->GlyphObject()->MakeStateImage(TButtonState::bsUp);
  // The 24 x 24 cell size cannot share the 16 x 16 list, so a second one appears.
  EXPECT_EQ(qxGlyphCache()->GlyphLists.size(), 2u);
  b->Free();
  // a's slots were already released, so freeing b empties the 16 x 16 list and only the 24 x 24
  // list stays; freeing the last two glyph objects then drops the cache.
  EXPECT_EQ(qxGlyphCache()->GlyphLists.size(), 1u);
  a->Free();
  c->Free();
  EXPECT_EQ(qxGlyphCache(), nullptr);
}

TEST_F(QxComboButtonTest, AnEmptyStripMakesNoImageAndDrawsNothing) {
  TqxComboButton* b = button();
  // No glyph bitmap was set, so no state image exists and -1 comes back.
  EXPECT_EQ(b->GlyphObject()->MakeStateImage(TButtonState::bsUp), -1);
  TBitmap target;
  target.SetSize(30, 30);
  target.Canvas()->Brush()->SetColor(clRed);
  target.Canvas()->FillRect(TRect{0, 0, 30, 30});
  b->GlyphObject()->Draw(target.Canvas(), TRect{0, 0, 30, 30}, TPoint{0, 0}, String(), TButtonLayout::blGlyphLeft, -1,
                         4, TButtonState::bsUp, true, 0);
  // Sampled on a 5-pixel grid; any pixel Draw touched there would stop being red.
  for (Integer y = 0; y < 30; y += 5)
    for (Integer x = 0; x < 30; x += 5) ASSERT_EQ(target.Canvas()->Pixels(x, y), clRed);
}

TEST_F(QxComboButtonTest, DisabledImagesAreEmbossedFromOneCellOrMappedFromTheDisabledCell) {
  // Drawn over red: what the mask leaves out shows red.
  auto drawn = [](TqxComboButtonGlyph* g, TButtonState state) {
    auto* target = new TBitmap;
    target->SetSize(16, 16);
    target->Canvas()->Brush()->SetColor(clRed);
    target->Canvas()->FillRect(TRect{0, 0, 16, 16});
    const Integer i = g->MakeStateImage(state);
    ImageList_DrawEx(g->GlyphList()->Handle(), i, target->Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT);
    return std::unique_ptr<TBitmap>(target);
  };
  TqxComboButton* one = button();
  std::unique_ptr<TBitmap> strip(Strip(16, 16));
  one->SetGlyph(strip.get());
  auto img = drawn(one->GlyphObject(), TButtonState::bsDisabled);
  // The single cell's black pixel at (1, 1) becomes shadow, and its highlight copy lands at (2,
  // 2).
  EXPECT_EQ(img->Canvas()->Pixels(1, 1), TColor(ColorToRGB(clBtnShadow))) << "the black pixel in shadow";
  EXPECT_EQ(img->Canvas()->Pixels(2, 2), TColor(ColorToRGB(clBtnHighlight))) << "its highlight one down and right";
  EXPECT_EQ(img->Canvas()->Pixels(8, 8), clRed) << "the rest is face, left transparent";

  // Two cells: the disabled cell's transparent colour becomes the face
  // (transparent), black stays.
  TqxComboButton* two = button(40);
  // Cell 1 (x 16 to 31) gets an olive lower half and a black pixel at (22, 12), which is (6, 12)
  // inside the cell.
  std::unique_ptr<TBitmap> cells(Strip(32, 16, clOlive, 2));
  cells->Canvas()->Brush()->SetColor(clOlive);
  cells->Canvas()->FillRect(TRect{16, 8, 32, 16});
  cells->Canvas()->SetPixels(22, 12, clBlack);
  two->SetGlyph(cells.get());
  img = drawn(two->GlyphObject(), TButtonState::bsDisabled);
  // Pixel (1, 1) comes from cell 1's black pixel at (17, 1), and (6, 12) from (22, 12), so the
  // disabled image is cut from cell 1 rather than embossed from cell 0.
  EXPECT_EQ(img->Canvas()->Pixels(1, 1), clBlack) << "black stays";
  EXPECT_EQ(img->Canvas()->Pixels(6, 12), clBlack);
  EXPECT_EQ(img->Canvas()->Pixels(4, 4), TColor(ColorToRGB(clBtnHighlight))) << "white as the highlight";
  EXPECT_EQ(img->Canvas()->Pixels(4, 12), clRed) << "the transparent colour as the (masked) face";
}

TEST_F(QxComboButtonTest, TheGlyphAndCaptionAreLaidOutByLayoutMarginAndSpacing) {
  TqxComboButton* b = button();
  // A 10 x 10 red glyph (its white bottom-left pixel transparent).
  std::unique_ptr<TBitmap> glyph(new TBitmap);
  glyph->SetSize(10, 10);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{0, 0, 10, 10});
  glyph->Canvas()->SetPixels(0, 9, clWhite);
  b->SetGlyph(glyph.get());
  TBitmap target;
  target.SetSize(60, 30);
  // The caption width feeds the expected positions of the cases that draw a caption.
  const Integer textW = target.Canvas()->TextWidth(u"AB");
  using L = TButtonLayout;
  // Expected corners on the 60 x 30 target: margin -1 centres the glyph at x = (60 - 10) / 2 = 25
  // and y = (30 - 10) / 2 = 10. Margin 5 on the right gives 60 - 5 - 10 = 45, and margin 3 at the
  // bottom gives 30 - 3 - 10 = 17. With a caption and both values -1, the free width is split into
  // three equal gaps.
  struct Case {
    L Layout;
    Integer Margin, Spacing;
    bool Caption, RightToLeft;
    Integer X, Y;  // the glyph's top left
  } cases[] = {
      {L::blGlyphLeft, -1, 4, false, false, 25, 10},
      {L::blGlyphLeft, 5, 4, false, false, 5, 10},
      {L::blGlyphRight, 5, 4, false, false, 45, 10},
      {L::blGlyphTop, 3, 4, false, false, 25, 3},
      {L::blGlyphBottom, 3, 4, false, false, 25, 17},
      {L::blGlyphLeft, 5, 4, false, true, 45, 10},  // right to left swaps the sides
      {L::blGlyphLeft, -1, -1, true, false, (60 - (10 + textW)) / 3, 10},
      {L::blGlyphLeft, -1, 4, true, false, (60 - (10 + 4 + textW) + 1) / 2, 10},
      {L::blGlyphRight, -1, -1, true, false, 60 - (60 - (10 + textW)) / 3 - 10, 10},
  };
  for (const Case& c : cases) {
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(TRect{0, 0, 60, 30});
    const TRect text = b->GlyphObject()->Draw(target.Canvas(), TRect{0, 0, 60, 30}, TPoint{0, 0},
                                              c.Caption ? String(u"AB") : String(), c.Layout, c.Margin, c.Spacing,
                                              TButtonState::bsUp, true, c.RightToLeft ? DT_RTLREADING : 0);
    Integer x = -1, y = -1;
    // Row-major scan for the first red pixel: the inner break leaves the row and the y < 0
    // condition ends the outer loop, so (x, y) is the glyph's top-left corner.
    for (Integer j = 0; j < 30 && y < 0; ++j)
      for (Integer i = 0; i < 60; ++i)
        if (target.Canvas()->Pixels(i, j) == clRed) {
          x = i;
          y = j;
          break;
        }
    EXPECT_EQ(x, c.X) << int(c.Layout) << " margin " << c.Margin << " spacing " << c.Spacing;
    EXPECT_EQ(y, c.Y) << int(c.Layout) << " margin " << c.Margin;
    if (c.Caption && c.Layout == L::blGlyphLeft) {
      // Spacing -1 spreads the gaps evenly, so the gap between glyph and caption is the same third
      // as the margin.
      const Integer spacing = c.Spacing < 0 ? (60 - (10 + textW)) / 3 : c.Spacing;
      EXPECT_EQ(text.Left, c.X + 10 + spacing) << "the caption follows the glyph";
    }
  }
}

TEST_F(QxComboButtonTest, AReleaseClicksInsideTheWidthButIncludingTheBottomEdge) {
  // A 30 x 20 button, so a release counts for x from 0 to 29 and y from 0 to 20: the width leaves
  // out x = 30, while the bottom edge y = 20 still counts.
  TqxComboButton* b = button(20, 20, 30, 20);
  b->OnClick = TNotifyEvent(&log, &TClicks::Click);
  show(form);
  struct Case {
    TPoint Up;
    Integer Clicks;
  } cases[] = {{{5, 5}, 1}, {{30, 5}, 0}, {{29, 5}, 1}, {{5, 20}, 1}, {{5, 21}, 0}, {{-1, 5}, 0}};
  for (const Case& c : cases) {
    log.Clicks = 0;
    // Every press is at (5, 5) and only the release point varies; whatever it is, the button
    // returns to up with no drag left.
    mouseDown(b, {5, 5});
    EXPECT_EQ(b->State(), TButtonState::bsDown);
    mouseUp(b, c.Up);
    EXPECT_EQ(log.Clicks, c.Clicks) << c.Up.X << "," << c.Up.Y;
    EXPECT_EQ(b->State(), TButtonState::bsUp);
    EXPECT_FALSE(b->Dragging());
  }
}

TEST_F(QxComboButtonTest, GroupButtonsLatchAndReleaseEachOther) {
  TqxComboButton* a = button(10);
  TqxComboButton* b = button(40);
  show(form);
  a->SetDown(true);
  EXPECT_FALSE(a->Down()) << "no group index, never down";
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  // With a group index, a click latches the button down and shows it in the exclusive state.
  click(a);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), TButtonState::bsExclusive);
  click(a);
  EXPECT_TRUE(a->Down()) << "the down button stays down without AllowAllUp";
  click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down()) << "pressing another button of the group releases it";
  EXPECT_EQ(a->State(), TButtonState::bsUp);
  // Set on b and read on a: AllowAllUp belongs to the whole group.
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp()) << "the group shares AllowAllUp";
  // With AllowAllUp, the down button can be clicked up again.
  click(b);
  EXPECT_FALSE(b->Down());
}

TEST_F(QxComboButtonTest, ADoubleClickCountsOnlyWhileTheButtonIsDown) {
  TqxComboButton* plain = button(10);
  TqxComboButton* grouped = button(40);
  for (TqxComboButton* b : {plain, grouped}) b->OnDblClick = TNotifyEvent(&log, &TClicks::Double);
  grouped->SetGroupIndex(1);
  // Only the grouped button can be down, as the group test shows, so only its double click reaches
  // OnDblClick.
  grouped->SetDown(true);
  show(form);
  doubleClick(plain, {5, 5});
  EXPECT_EQ(log.Doubles, 0);
  doubleClick(grouped, {5, 5});
  EXPECT_EQ(log.Doubles, 1);
}

TEST_F(QxComboButtonTest, TheCaptionsAcceleratorClicksAnEnabledButton) {
  TqxComboButton* b = button();
  b->SetCaption(u"&Go");
  b->OnClick = TNotifyEvent(&log, &TClicks::Click);
  show(form);
  // Alt plus the letter after the ampersand in the caption.
  key(u'G', {TShiftStateItem::ssAlt});
  EXPECT_EQ(log.Clicks, 1);
  b->SetEnabled(false);
  key(u'G', {TShiftStateItem::ssAlt});
  EXPECT_EQ(log.Clicks, 1);
}

TEST_F(QxComboButtonTest, AFlatButtonIsHotWhileThePointerIsOverIt) {
  TqxComboButton* flat = button(10);
  TqxComboButton* raised = button(60);
  flat->SetFlat(true);
  show(form);
  mouseMove(flat, {5, 5});
  EXPECT_TRUE(flat->MouseInControl());
  mouseMove(raised, {5, 5});
  EXPECT_FALSE(flat->MouseInControl());
  EXPECT_FALSE(raised->MouseInControl()) << "only flat buttons track without themes";
  // The flat face: an edge only while hot.
  pump();
  // The pointer last moved onto the raised button, so the flat one is not hot and its corner shows
  // the form's colour.
  EXPECT_EQ(pixel(flat, 0, 0), pixel(form, 5, 5)) << "no edge while not hot";
  mouseMove(flat, {5, 5});
  pump();
  // Back over the flat button and repainted, its top-left corner draws the highlight edge.
  EXPECT_EQ(pixel(flat, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  // Under themes every button follows the pointer.
  ThemeOn themes;
  mouseMove(raised, {5, 5});
  // With the theme scheme on, the raised button tracks the pointer too; moving to an empty point
  // of the form ends the tracking.
  EXPECT_TRUE(raised->MouseInControl());
  mouseMove(form, {150, 150});
  EXPECT_FALSE(raised->MouseInControl());
}

TEST_F(QxComboButtonTest, AThemedEllipsisDrawsDotsOfAnEighthOfItsWidth) {
  ThemeOn themes;
  // Dot sides follow Width / 8 with a floor of 1: 17 gives 2, 32 gives 4, and 7 gives 0, which is
  // raised to 1.
  struct Case {
    Integer Width, Side;
  } cases[] = {{17, 2}, {7, 1}, {32, 4}};
  form = newForm(300, 200);
  show(form);
  Integer left = 10;
  for (const Case& c : cases) {
    auto* b = new TEllipsisButton(form);
    b->SetParent(form);
    b->SetBounds(left, 10, c.Width, 21);
    left += 50;
    pump();
    // The middle dot's top-left is at (Width / 2 - 1, 9); for width 17 that is x = 7, and the
    // outer dots sit two sides away at 3 and 11.
    const Integer cx = c.Width / 2 - 1, cy = 21 / 2 - 1;
    for (Integer dot : {cx - 2 * c.Side, cx, cx + 2 * c.Side}) {
      EXPECT_EQ(pixel(b, dot, cy), RGB(0, 0, 0)) << c.Width;
      // The dot's far corner is still black while the pixel one side to the right is not, which
      // pins the width to exactly Side.
      EXPECT_EQ(pixel(b, dot + c.Side - 1, cy + c.Side - 1), RGB(0, 0, 0)) << c.Width;
      EXPECT_NE(pixel(b, dot + c.Side, cy), RGB(0, 0, 0)) << c.Width << " the dot is " << c.Side << " wide";
    }
  }
}

TEST_F(QxComboButtonTest, AnActionGivesItsGroupIndexAndDrawsItsImageIntoAnEmptyGlyph) {
  // The assignment sets the fixture's form here, so button() later reuses it instead of making
  // another.
  auto* images = new TImageList(form = newForm(300, 200));
  images->SetWidth(12);
  images->SetHeight(12);
  std::unique_ptr<TBitmap> picture(new TBitmap);
  picture->SetSize(12, 12);
  picture->Canvas()->Brush()->SetColor(clBlue);
  picture->Canvas()->FillRect(TRect{0, 0, 12, 12});
  images->AddMasked(picture.get(), clNone);
  auto* actions = new TActionList(form);
  actions->SetImages(images);
  auto* action = new TAction(form);
  action->SetActionList(actions);
  action->SetImageIndex(0);
  action->SetGroupIndex(3);
  TqxComboButton* b = button();
  // The action hands over its group index and, because the button's glyph is empty, draws its
  // image 0 into it.
  b->SetAction(action);
  EXPECT_EQ(b->GroupIndex(), 3);
  ASSERT_EQ(b->Glyph()->Width(), 12);
  EXPECT_EQ(b->Glyph()->Canvas()->Pixels(5, 5), clBlue);
  EXPECT_TRUE(DynCast<TqxComboButtonActionLink>(b->ActionLink()));
  // Down follows Checked only for a button that may be released again.
  action->SetChecked(true);
  // Without AllowAllUp, Checked does not put the button down.
  EXPECT_FALSE(b->Down());
  action->SetChecked(false);
  b->SetAllowAllUp(true);
  action->SetChecked(true);
  EXPECT_TRUE(b->Down());
}

TEST_F(QxComboButtonTest, ALayoutPlacesAComboButtonAndASpinPair) {
  TForm* f = newForm();
  ReadLayout(f, R"(object Form1: TForm
  object Button1: TqxComboButton
    Left = 8
    Top = 8
    Caption = '查詢'
    Flat = True
    GroupIndex = 2
    Down = True
    Margin = 3
    Layout = blGlyphRight
  end
  object Pair1: TqxSpinButton
    Left = 100
    Top = 8
    Width = 10
    Height = 25
    Flat = True
  end
end
)",
             u"buttons.layout");
  auto* button = DynCast<TqxComboButton>(f->FindComponent(u"Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), u"查詢");
  EXPECT_TRUE(button->Flat());
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->Margin(), 3);
  EXPECT_EQ(button->Layout(), TButtonLayout::blGlyphRight);
  EXPECT_TRUE(button->Transparent()) << "the default";
  auto* pair = DynCast<TqxSpinButton>(f->FindComponent(u"Pair1"));
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(pair->DownButton()->Flat());
  // The layout text gives Width 10, yet the pair reads 15 after loading.
  EXPECT_EQ(pair->Width(), 15) << "fitted once loaded";
  EXPECT_EQ(pair->DownButton()->Top(), 11);
}
