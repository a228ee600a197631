// The item selectors: layout, painting, hot and selected items,
// navigation and type-ahead, scrolling, the item look, and the list
// embedded in a picker's window.
#include <gmock/gmock.h>

#include <algorithm>

#include "EditorsFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

namespace {

// Fixture for the item selector tests. Its helpers build a selector on a fresh shown form, read
// item rectangles, force one item size through OnItemSize, repaint synchronously and scan painted
// pixels.
class SelectorsTest : public EditorsFixture {
 protected:
  // A container on a shown form with the captions given.
  TVynCustomItemSelector* list(std::initializer_list<const char16_t*> Captions, Integer Width = 200,
                               Integer Height = 150) {
    // Each call replaces the fixture's form, so a test that builds several selectors in a loop
    // drops the earlier windows itself.
    form = newForm(400, 300);
    auto* s = new TVynCustomItemSelector(form);
    s->SetParent(form);
    s->SetBounds(10, 10, Width, Height);
    // One item is added per caption, in order, so caption i is item i.
    for (const char16_t* c : Captions) s->Items()->Add()->SetCaption(c);
    // The form is shown before the selector is returned, so the tests can read its panel's layout
    // and pixels at once.
    show(form);
    return s;
  }
  // Only item 0 is read; the tests that call this measure the first item after a relayout.
  static TSize itemSize(TVynCustomItemSelector* s) {
    TRect r;
    s->SelectorPanel()->GetItemRect(0, r);
    return {r.Width(), r.Height()};
  }
  // The handler below reads this member at every call, so a test can change it and relayout to get
  // a new size, as the zero-size case does.
  TSize fixedSize{40, 20};
  std::unique_ptr<TEventProbe<TItemSizeEvent>> fixed(TVynCustomItemSelector* s) {
    return OnEvent(s->OnItemSize, [this](TObject*, TSize& z) { z = fixedSize; });
  }
  // Invalidate only marks the control; pumping the message queue makes the paint happen before any
  // pixel is read.
  void repaint(TControl* c) {
    c->Invalidate();
    pump();
  }
  // The rows of the panel that hold dark (text) pixels in a column range.
  std::vector<Integer> inkRows(TControl* c, Integer fromX, Integer toX) {
    // Each row is pushed at most once because the inner scan stops at its first black pixel, and
    // rows are visited top down, so the vector is ascending and front() and back() are the first
    // and last inked rows.
    std::vector<Integer> rows;
    for (Integer y = 0; y < c->Height(); ++y)
      for (Integer x = fromX; x < toX; ++x)
        if (pixel(c, x, y) == 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
};

// With 40 by 20 items, the items start 2 pixels in and item i sits at column i % 2, row i / 2. So
// item 2 starts at (2, 22), and the panel is 2 + 2 * 40 + 2 = 84 wide and 2 + 2 * 20 + 2 = 44
// high.
TEST_F(SelectorsTest, ThreeItemsInTwoColumnsStandAsTheExampleSays) {
  TVynCustomItemSelector* s = list({u"a", u"b", u"c"});
  auto h = fixed(s);
  s->SetColumns(2);
  TRect r[3];
  for (Integer i = 0; i < 3; ++i) s->SelectorPanel()->GetItemRect(i, r[i]);
  EXPECT_EQ(r[0], (TRect{2, 2, 42, 22}));
  EXPECT_EQ(r[1], (TRect{42, 2, 82, 22}));
  EXPECT_EQ(r[2], (TRect{2, 22, 42, 42}));
  TSize panel;
  s->GetSelectorPanelSize(panel);
  EXPECT_EQ(panel, (TSize{84, 44}));
  // One column, or a full last row: one item width after the rightmost item.
  s->SetColumns(1);
  // One column of three: 2 + 40 + 2 = 44 wide and 2 + 3 * 20 + 2 = 64 high.
  s->GetSelectorPanelSize(panel);
  EXPECT_EQ(panel, (TSize{44, 64}));
  s->SetColumns(3);
  // Three columns fill one row: 2 + 3 * 40 + 2 = 124 wide and 24 high.
  s->GetSelectorPanelSize(panel);
  EXPECT_EQ(panel, (TSize{124, 24}));
  s->SetColumns(2);
  // Columns of 0 or less are ignored; outside the items the rectangle is -1.
  s->SetColumns(0);
  s->SetColumns(-3);
  EXPECT_EQ(s->Columns(), 2);
  TRect none;
  // Index 3 equals the item count, so it is already out of range.
  s->SelectorPanel()->GetItemRect(3, none);
  EXPECT_EQ(none, (TRect{-1, -1, -1, -1}));
  s->SelectorPanel()->GetItemRect(-1, none);
  EXPECT_EQ(none, (TRect{-1, -1, -1, -1}));
  // (50, 10) falls in item 1's span of 42..82 by 2..22. (50, 30) is in the second row's right
  // column, where three items leave no item, so the result is -1.
  EXPECT_EQ(s->SelectorPanel()->ItemAtPos(50, 10), 1);
  EXPECT_EQ(s->SelectorPanel()->ItemAtPos(50, 30), -1);
}

// With no items there is nothing to measure, so the panel falls back to a fixed size, nothing
// counts as visible and type-ahead finds no match.
TEST_F(SelectorsTest, AnEmptySelectorsPanelIs100By50) {
  TVynCustomItemSelector* s = list({});
  TSize panel;
  s->GetSelectorPanelSize(panel);
  EXPECT_EQ(panel, (TSize{100, 50}));
  EXPECT_EQ(s->GetVisibleItemCount(), 0);
  EXPECT_FALSE(s->LookupItem(u"A"));
}

TEST_F(SelectorsTest, TheItemSizeFollowsTheLayoutTheBoxesAndTheCaptions) {
  TVynCustomItemSelector* s = list({u"Red"});
  // The colour type adds a 14-pixel colour box to each item. The expected sizes below include it.
  s->SetSelectorType(TSelectorType::stColor);
  // The caption's own size, measured as the selector measures it.
  TSize text;
  // The 1 by 1 bitmap only carries a canvas with the item font, so the caption is measured as the
  // selector measures it.
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.Canvas()->Font()->Assign(s->ItemAppearance()->Font());
  DrawMarkupText(probe.Canvas(), u"Red", TRect{0, 0, 1000, 500}, nullptr, false, 0, text);
  ASSERT_GT(text.cx, 0);
  struct Case {
    TItemLayout Layout;
    TSize Expected;
  };
  // The sizes are 4 pixels of padding on each side (8), the 14-pixel box, a 4-pixel gap, the
  // caption and 4 more. Side layouts take the taller of box and caption; top and bottom layouts
  // take the wider of box and caption plus 4.
  const Case cases[] = {
      {TItemLayout::ilCaptionRight, {8 + 14 + 4 + text.cx + 4, std::max<Integer>(text.cy, 14) + 8}},
      {TItemLayout::ilCaptionLeft, {8 + 14 + 4 + text.cx + 4, std::max<Integer>(text.cy, 14) + 8}},
      {TItemLayout::ilCaptionTop, {std::max<Integer>(text.cx + 4, 14) + 8, 8 + 14 + 4 + text.cy}},
      {TItemLayout::ilCaptionBottom, {std::max<Integer>(text.cx + 4, 14) + 8, 8 + 14 + 4 + text.cy}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Layout));
    s->SetItemLayout(c.Layout);
    // The layout is changed on its own and then laid out explicitly, so each expected size is
    // measured after a fresh layout.
    s->UpdateSelectorPanel();
    EXPECT_EQ(itemSize(s), c.Expected);
  }
  // Negative box sizes count as 0; a handler's size wins over everything.
  s->SetItemLayout(TItemLayout::ilCaptionRight);
  // A box width of 0 removes both the box and the gap after it, leaving 8 + text + 4.
  s->SetColorBoxWidth(-5);
  EXPECT_EQ(itemSize(s).cx, 8 + text.cx + 4);
  // The handler's 40 by 20 replaces the measured size entirely.
  auto h = fixed(s);
  s->UpdateSelectorPanel();
  EXPECT_EQ(itemSize(s), (TSize{40, 20}));
  // A handler's size of 0 lays the items out without dividing by it.
  fixedSize = {0, 0};
  s->UpdateSelectorPanel();
  EXPECT_EQ(itemSize(s), (TSize{0, 0}));
  // Items of height 0 fit no whole item into the view, so the visible count is 0 rather than a
  // division by zero.
  EXPECT_EQ(s->GetVisibleItemCount(), 0);
}

TEST_F(SelectorsTest, PicturesBoxesAndCaptionsAreDrawnWhereEachLayoutPutsThem) {
  // A 32 by 16 picture in one solid colour, so the first matching pixel found below is its
  // top-left corner.
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(32, 16);
  picture->Canvas()->Brush()->SetColor(0x0000FF);
  picture->Canvas()->FillRect(TRect{0, 0, 32, 16});
  struct Case {
    TItemLayout Layout;
    bool Caption;
  };
  // The captionless cases only need the top and bottom layouts, where the picture alone must be
  // centred both ways.
  const Case cases[] = {{TItemLayout::ilCaptionRight, true}, {TItemLayout::ilCaptionLeft, true},
                        {TItemLayout::ilCaptionTop, true},   {TItemLayout::ilCaptionBottom, true},
                        {TItemLayout::ilCaptionTop, false},  {TItemLayout::ilCaptionBottom, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Layout)) + (c.Caption ? " with caption" : " without"));
    // A new selector per case; the previous case's windows are dropped at the end of the loop.
    TVynCustomItemSelector* s = list({c.Caption ? u"Word" : u""});
    s->Items()->Items(0)->Image()->SetBitmap(picture.get());
    s->SetItemLayout(c.Layout);
    s->UpdateSelectorPanel();
    TCustomItemSelector* panel = s->SelectorPanel();
    repaint(panel);
    TRect r;
    panel->GetItemRect(0, r);
    // Find the picture's top-left in the item.
    TPoint at{-1, -1};
    // The scan goes row by row inside the item and stops at the first picture pixel, which is the
    // picture's top-left because the picture is a solid rectangle.
    for (Integer y = r.Top; y < r.Bottom && at.X < 0; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (pixel(panel, x, y) == 0x0000FFu) {
          at = {x, y};
          break;
        }
    ASSERT_GE(at.X, 0);
    // b is the item rectangle with the 4-pixel padding taken off each side.
    const TRect b{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4};
    const std::vector<Integer> rows = inkRows(panel, r.Left, r.Right);
    switch (c.Layout) {
      // Caption right: the picture is at the padded left edge and centred vertically, at top +
      // (height - 16) / 2.
      case TItemLayout::ilCaptionRight: EXPECT_EQ(at, (TPoint{b.Left, b.Top + (b.Height() - 16) / 2})); break;
      case TItemLayout::ilCaptionLeft: EXPECT_GT(at.X, b.Left + 10) << "after the caption"; break;
      case TItemLayout::ilCaptionTop:
        // Top and bottom layouts centre the 32-pixel picture across the padded width.
        EXPECT_EQ(at.X, b.Left + (b.Width() - 32) / 2);
        if (c.Caption) {
          ASSERT_FALSE(rows.empty());
          // The last inked row is above the picture's first row, so the caption lies wholly above
          // it.
          EXPECT_LT(rows.back(), at.Y) << "the caption above the picture";
        } else {
          EXPECT_EQ(at.Y, b.Top + (b.Height() - 16) / 2);
        }
        break;
      case TItemLayout::ilCaptionBottom:
        EXPECT_EQ(at.X, b.Left + (b.Width() - 32) / 2);
        if (c.Caption) {
          // Caption bottom: the picture sits at the padded top, and the caption's first ink is at
          // least the picture's 16 rows plus the 4-pixel gap below.
          EXPECT_EQ(at.Y, b.Top);
          ASSERT_FALSE(rows.empty());
          EXPECT_GE(rows.front(), at.Y + 16 + 4) << "the caption 16 + 4 below the picture's top";
        } else {
          EXPECT_EQ(at.Y, b.Top + (b.Height() - 16) / 2);
        }
        break;
    }
    DropAllWindows();
  }
}

TEST_F(SelectorsTest, ColourBoxesAndImageListImagesAreDrawn) {
  TVynCustomItemSelector* s = list({u"Green", u""});
  s->SetSelectorType(TSelectorType::stColor);
  s->Items()->Items(0)->SetColor(0x00FF00);
  s->Items()->Items(1)->SetColor(0xFF0000);
  s->SetItemLayout(TItemLayout::ilCaptionBottom);
  s->UpdateSelectorPanel();
  TCustomItemSelector* panel = s->SelectorPanel();
  repaint(panel);
  TRect r;
  panel->GetItemRect(0, r);
  // The 14-pixel box is centred in the padded width: left + 4 + (width - 8 - 14) / 2.
  const Integer boxX = r.Left + 4 + (r.Width() - 8 - 14) / 2;
  // The box at the top of the item, black framed, the caption below it.
  EXPECT_EQ(pixel(panel, boxX, r.Top + 4), 0u);
  // Seven pixels into the box from its frame corner is inside the box, where the item colour
  // shows.
  EXPECT_EQ(pixel(panel, boxX + 7, r.Top + 4 + 7), 0x00FF00u);
  const auto rows = inkRows(panel, r.Left + 4, r.Right - 4);
  ASSERT_FALSE(rows.empty());
  // The box's frame rows come first; the caption starts below the box.
  EXPECT_GE(*std::find_if(rows.begin(), rows.end(), [&](Integer y) { return y > r.Top + 4 + 14; }), r.Top + 4 + 14 + 4);
  // Image list images, drawn disabled for a disabled item.
  auto images = std::make_unique<TCustomImageList>(16, 16);
  TBitmap red;
  red.SetSize(16, 16);
  red.Canvas()->Brush()->SetColor(0x0000FF);
  red.Canvas()->FillRect(TRect{0, 0, 16, 16});
  // The image list holds one solid 16 by 16 image, at index 0.
  images->Add(&red, nullptr);
  TVynCustomItemSelector* t = list({u"A", u"B"});
  t->SetImages(images.get());
  t->Items()->Items(0)->SetImageIndex(0);
  t->Items()->Items(1)->SetImageIndex(0);
  t->Items()->Items(1)->SetEnabled(false);
  t->UpdateSelectorPanel();
  repaint(t->SelectorPanel());
  TRect r0, r1;
  t->SelectorPanel()->GetItemRect(0, r0);
  t->SelectorPanel()->GetItemRect(1, r1);
  // The centre of the image lies at 4 + 8 from the item's corner. The enabled item shows the
  // image's exact colour there, and the disabled one is drawn with another colour.
  EXPECT_EQ(pixel(t->SelectorPanel(), r0.Left + 4 + 8, r0.Top + 4 + 8), 0x0000FFu);
  EXPECT_NE(pixel(t->SelectorPanel(), r1.Left + 4 + 8, r1.Top + 4 + 8), 0x0000FFu);
}

TEST_F(SelectorsTest, SelectionFiresEachTimeAndDisabledItemsCannotBeChosen) {
  TVynCustomItemSelector* s = list({u"a", u"b", u"c"});
  s->Items()->Items(1)->SetEnabled(false);
  s->Items()->Items(1)->SetHint(u"not now");
  std::vector<Integer> fired;
  // The handler records the index as it stands when the event fires, and checks that the
  // container, not its panel, is the sender.
  auto h = OnEvent(s->OnItemSelect, [&](TObject* sender) {
    EXPECT_EQ(sender, s);
    fired.push_back(s->ItemIndex());
  });
  s->SetItemIndex(0);
  // Setting the same index again still fires, so the event runs once per call rather than once per
  // change.
  s->SetItemIndex(0);
  s->SetItemIndex(1);
  EXPECT_EQ(s->ItemIndex(), 0) << "a disabled item is not chosen";
  // 7 is past the three items, yet it is stored as given and fires.
  s->SetItemIndex(7);
  EXPECT_EQ(s->ItemIndex(), 7) << "past the last item: stored";
  s->SetItemIndex(-1);
  // The disabled item fired nothing and clearing to -1 fired nothing, leaving the three entries 0,
  // 0 and 7.
  EXPECT_EQ(fired, (std::vector<Integer>{0, 0, 7}));
  // The mouse: a click on a disabled item does nothing, moving onto it
  // clears the hot item and shows its hint.
  TCustomItemSelector* panel = s->SelectorPanel();
  TRect r0, r1;
  panel->GetItemRect(0, r0);
  panel->GetItemRect(1, r1);
  mouseMove(panel, TPoint{r0.Left + 5, r0.Top + 5});
  EXPECT_EQ(s->ItemHot(), 0);
  mouseMove(panel, TPoint{r1.Left + 5, r1.Top + 5});
  // Moving onto a disabled item leaves no hot item, yet the panel takes that item's hint.
  EXPECT_EQ(s->ItemHot(), -1);
  EXPECT_EQ(Text(panel->Hint()), "not now");
  clickAt(panel, TPoint{r1.Left + 5, r1.Top + 5});
  EXPECT_EQ(s->ItemIndex(), -1);
  clickAt(panel, TPoint{r0.Left + 5, r0.Top + 5});
  EXPECT_EQ(s->ItemIndex(), 0);
  // A move onto the form outside the panel clears the hot item.
  mouseMove(form, TPoint{390, 290});
  EXPECT_EQ(s->ItemHot(), -1);
}

TEST_F(SelectorsTest, ADrawingHandlerRunsAfterTheStateBackgroundWithThePanelAsSender) {
  TVynCustomItemSelector* s = list({u"a", u"b"});
  s->SetItemIndex(0);
  std::vector<std::pair<Integer, COLORREF>> seen;
  TCustomItemSelector* panel = s->SelectorPanel();
  // The handler samples its canvas 3 pixels below the item's top, centred, to see what background
  // was painted before it ran.
  auto h = OnEvent(s->OnDrawItem, [&](TObject* sender, TCanvas* c, TRect r, Integer i) {
    EXPECT_EQ(sender, panel);
    seen.emplace_back(i, c->Pixels(r.Left + r.Width() / 2, r.Top + 3));
  });
  repaint(panel);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 0);
  // Item 0 is selected, so its background is already the selection fill when the handler runs.
  // Item 1 still shows the control colour.
  EXPECT_NE(seen[0].second, ColorToRGB(s->Color())) << "the selected background is already there";
  EXPECT_EQ(seen[1].second, ColorToRGB(s->Color()));
  // And nothing of the item's own content is drawn.
  EXPECT_TRUE(inkRows(panel, 0, panel->Width()).empty());
}

TEST_F(SelectorsTest, APaintDrawsOnlyTheItemsInItsAreaAndLeavesTheSamePixels) {
  std::vector<const char16_t*> captions(30, u"Wq");
  // The items are added after the fixed-size handler is attached, so each layout uses 40 by 20: 30
  // rows of 20 pixels in a 150-pixel view, which must scroll.
  TVynCustomItemSelector* s = list({}, 200, 150);
  auto sized = fixed(s);
  for (const char16_t* c : captions) s->Items()->Add()->SetCaption(c);
  s->SetItemIndex(15);
  s->ScrollItemInView(15);
  pump();
  TCustomItemSelector* panel = s->SelectorPanel();
  // Scrolling item 15 into view moves the view down, so the panel area shown no longer starts at
  // 0.
  const Integer top = s->VertScrollBar()->Position();
  ASSERT_GT(top, 0);
  // A sample of every third pixel of the panel rows now in view, used to compare a partial repaint
  // with the full one.
  const auto shown = [&] {
    std::vector<COLORREF> px;
    for (Integer y = top; y < top + s->ClientHeight(); y += 3)
      for (Integer x = 0; x < panel->Width(); x += 3) px.push_back(pixel(panel, x, y));
    return px;
  };
  repaint(panel);
  const std::vector<COLORREF> before = shown();
  TRect item14, item15;
  panel->GetItemRect(14, item14);
  panel->GetItemRect(15, item15);
  struct Case {
    const char* Name;
    TRect Area;
    std::vector<Integer> Drawn;
  };
  const Case cases[] = {
      {"one item", item15, {15}},
      {"across two items", {10, item14.Bottom - 3, 30, item15.Top + 3}, {14, 15}},
      {"the whole panel: the items in view", {0, 0, panel->Width(), panel->Height()}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<Integer> drawn;
    auto h = OnEvent(s->OnDrawItem, [&](TObject*, TCanvas*, TRect, Integer i) { drawn.push_back(i); });
    // Only this area is invalidated, so only items meeting it should be drawn.
    RECT r = c.Area;
    InvalidateRect(panel->Handle(), &r, TRUE);
    pump();
    if (!c.Drawn.empty()) {
      EXPECT_EQ(drawn, c.Drawn);
    } else {
      // 150 pixels of 20-pixel items (the first at 2): eight or nine of
      // them, from the first in view.
      ASSERT_GE(drawn.size(), 8u);
      EXPECT_LE(drawn.size(), 9u);
      // The first item in view is the one covering the view's top: (top - 2) / 20, with items
      // starting 2 pixels in.
      EXPECT_EQ(drawn.front(), (top - 2) / 20);
    }
    // Without a drawing handler the items paint their own content: the
    // same pixels as the full paint.
    h.reset();
    // Clearing the event itself makes the next paint take the items' own drawing path.
    s->OnDrawItem = TSelectorDrawItemEvent();
    InvalidateRect(panel->Handle(), &r, TRUE);
    pump();
    // Repainting only part of the panel must leave the sampled pixels exactly as the full paint
    // left them.
    EXPECT_EQ(shown(), before);
  }
}

TEST_F(SelectorsTest, SelectingAnItemOutOfViewDrawsItOnlyWhenItIsScrolledIn) {
  TVynCustomItemSelector* s = list({}, 200, 150);
  auto sized = fixed(s);
  for (Integer i = 0; i < 30; ++i) s->Items()->Add()->SetCaption(u"Wq");
  pump();
  std::vector<Integer> drawn;
  auto h = OnEvent(s->OnDrawItem, [&](TObject*, TCanvas*, TRect, Integer i) { drawn.push_back(i); });
  // Item 2 is in view, so selecting it redraws it at once.
  s->SetItemIndex(2);
  EXPECT_EQ(drawn, std::vector<Integer>{2}) << "an item in view is drawn at once";
  drawn.clear();
  s->SetItemIndex(25);
  // Items 25 and 26 are below the view, so selecting one and making the other hot must draw
  // neither until scrolling brings them in.
  s->SelectorPanel()->SetItemHot(26);
  EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), 25) == drawn.end());
  EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), 26) == drawn.end());
  s->ScrollItemInView(25);
  pump();
  EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), 25) != drawn.end());
  EXPECT_EQ(s->ItemIndex(), 25);
}

TEST_F(SelectorsTest, ItemsPlacedInAnyOrderArePaintedWhereverTheyStand) {
  // Rects written after the layout, as a descendant's own layout may: the
  // items bottom up, or the rows swapped pairwise.
  struct Case {
    const char* Name;
    // Place maps an item index to the row its rectangle is written to.
    Integer (*Place)(Integer Index, Integer Count);  // the row the item goes to
  };
  const Case cases[] = {
      {"in rows", [](Integer i, Integer) { return i; }},
      {"bottom up", [](Integer i, Integer n) { return n - 1 - i; }},
      {"pairs swapped", [](Integer i, Integer) { return i ^ 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynCustomItemSelector* s = list({}, 200, 150);
    auto sized = fixed(s);
    for (Integer i = 0; i < 20; ++i) s->Items()->Add()->SetCaption(u"Wq");
    pump();
    TCustomItemSelector* panel = s->SelectorPanel();
    for (Integer i = 0; i < 20; ++i) {
      const Integer row = c.Place(i, 20);
      // The rectangles are written over the ones the layout made, and are always 40 by 20 in
      // column 0, starting 2 pixels in.
      s->Items()->Items(i)->SetRect({2, 2 + 20 * row, 42, 22 + 20 * row});
    }
    std::vector<Integer> drawn;
    auto h = OnEvent(s->OnDrawItem, [&](TObject*, TCanvas*, TRect, Integer i) { drawn.push_back(i); });
    for (Integer row : {0, 1, 4}) {
      drawn.clear();
      // Each invalidated area is exactly one row's rectangle, so exactly one item must be drawn.
      RECT r{2, 2 + 20 * row, 42, 22 + 20 * row};
      InvalidateRect(panel->Handle(), &r, TRUE);
      pump();
      Integer wanted = 0;
      while (c.Place(wanted, 20) != row) ++wanted;
      EXPECT_EQ(drawn, std::vector<Integer>{wanted}) << "row " << row;
    }
    DropAllWindows();
  }
}

TEST_F(SelectorsTest, NavigationMovesTheSelectionAndTheHotItemWithinTheItems) {
  TVynCustomItemSelector* s = list({u"a", u"b", u"c"});
  // Selecting next with no selection starts at the first item.
  s->SelectNext();
  EXPECT_EQ(s->ItemIndex(), 0) << "from nothing: the first";
  s->SelectLast();
  EXPECT_EQ(s->ItemIndex(), 2);
  s->SelectNext();
  // Selecting next on the last item stays there, and selecting previous on the first stays there
  // too.
  EXPECT_EQ(s->ItemIndex(), 2);
  s->SelectPrevious();
  EXPECT_EQ(s->ItemIndex(), 1);
  s->SelectFirst();
  s->SelectPrevious();
  EXPECT_EQ(s->ItemIndex(), 0);
  s->HotPrevious();
  // Moving the hot item back from no hot item lands on 0, and three moves forward stop at the last
  // item, 2.
  EXPECT_EQ(s->ItemHot(), 0);
  s->HotNext();
  s->HotNext();
  s->HotNext();
  EXPECT_EQ(s->ItemHot(), 2);
  // A layout clears the hot item and keeps the selection.
  s->UpdateSelectorPanel();
  EXPECT_EQ(s->ItemHot(), -1);
  EXPECT_EQ(s->ItemIndex(), 0);
}

TEST_F(SelectorsTest, TypeAheadComparesUpperCasePlainCaptionsCaseSensitively) {
  // The captions test the markup, padding, line break and non-ASCII handling of the match.
  TVynCustomItemSelector* s = list({u"Blue", u"  <b>Red</b>  ", u"red<br>wine", u"Ünïcode"});
  // "RE" matches the padded, bold "Red", item 1, as its plain upper-cased text. The later
  // "red<br>wine" is not chosen.
  EXPECT_TRUE(s->LookupItem(u"RE"));
  EXPECT_EQ(s->ItemIndex(), 1);
  // The captions are upper-cased for the comparison but the search text is not, so a lower-case
  // search matches nothing and the selection stays.
  EXPECT_FALSE(s->LookupItem(u"re")) << "the search text is not upper-cased";
  EXPECT_EQ(s->ItemIndex(), 1);
  EXPECT_FALSE(s->LookupItem(u""));
  // Upper-casing reaches non-ASCII letters, so "ÜN" matches "Ünïcode".
  EXPECT_TRUE(s->LookupItem(u"ÜN"));
  EXPECT_EQ(s->ItemIndex(), 3);
  // A changed caption is looked up as it is now.
  s->Items()->Items(0)->SetCaption(u"Rose");
  EXPECT_TRUE(s->LookupItem(u"RO"));
  EXPECT_EQ(s->ItemIndex(), 0);
  s->Items()->Add()->SetCaption(u"Zebra");
  EXPECT_TRUE(s->LookupItem(u"Z"));
}

TEST_F(SelectorsTest, ScrollingBringsAnItemIntoViewWithTheMarginAndFollowsTheThumb) {
  TVynCustomItemSelector* s = list({}, 200, 100);
  // The items are added before the size handler exists; the explicit relayout after it gives them
  // 20-pixel rows.
  for (Integer i = 0; i < 20; ++i) s->Items()->Add()->SetCaption(u"item");
  auto h = fixed(s);
  s->UpdateSelectorPanel();
  ASSERT_TRUE(s->VertScrollBar()->IsScrollBarVisible());
  s->VertScrollBar()->SetMargin(5);
  s->ScrollItemInView(10);
  // Item 10 spans 202..222 in the panel; with the margin its bottom is 227.
  EXPECT_EQ(s->VertScrollBar()->Position(), 227 - s->ClientHeight());
  s->ScrollItemInView(0);
  EXPECT_EQ(s->VertScrollBar()->Position(), 0);
  // 100 pixels of 20-pixel rows show 5 rows; two columns double that to 10 items.
  EXPECT_EQ(s->GetVisibleItemCount(), 100 / 20);
  s->SetColumns(2);
  EXPECT_EQ(s->GetVisibleItemCount(), 100 / 20 * 2);
  // A thumb-track message moves the position straight to the thumb's value.
  SendMessageW(s->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
  EXPECT_EQ(s->VertScrollBar()->Position(), 40);
  // The selector asks for arrow keys and all other keys, so a dialog does not take them for
  // navigation.
  EXPECT_EQ(SendMessageW(s->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(SelectorsTest, APanelOwnedByAnythingButAContainerIsRefused) {
  TForm* f = newForm(100, 100);
  try {
    // A form is not the container this panel needs as owner, so construction throws.
    new TCustomItemSelector(f);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(Text(e.Message), "Invalid parent");
  }
  // The refused panel leaves nothing behind among the form's components.
  EXPECT_EQ(f->ComponentCount(), 0);
}

TEST_F(SelectorsTest, TheItemLookLoadsItsPresetsAndAssignsInItsOrder) {
  TItemAppearance a(nullptr);
  EXPECT_EQ(a.ColorStyle(), TSelectionColorStyle::scOffice2007);
  EXPECT_EQ(a.ColorHot(), 0xD7FFFD);
  EXPECT_EQ(a.ColorMirrorSelectedTo(), 0x68E3F9);
  EXPECT_EQ(a.ColorHotText(), 0);
  EXPECT_EQ(Text(a.Font()->Name()), "Tahoma");
  a.SetColorHot(0x111111);
  a.SetColorStyle(TSelectionColorStyle::scOffice2007);
  // Setting the style already in force reloads nothing, so the hand-set hot colour survives.
  EXPECT_EQ(a.ColorHot(), 0x111111) << "the same style reloads nothing";
  a.SetColorStyle(TSelectionColorStyle::scWindowsVista);
  EXPECT_EQ(a.ColorHot(), 0xFDF8F1);
  EXPECT_EQ(a.ColorMirrorHot(), clNone);
  EXPECT_EQ(a.EdgeColor(), 0xFCEDCB);
  a.SetColorStyle(TSelectionColorStyle::scCustom);
  // Switching to custom keeps the colours of the Vista preset that was loaded before.
  EXPECT_EQ(a.ColorHot(), 0xFDF8F1) << "custom changes no colour";
  // Assign: colours, font, then the style (which reloads its preset over
  // them when it differs), then the text colours.
  TItemAppearance src(nullptr), same(nullptr), other(nullptr);
  src.SetColorStyle(TSelectionColorStyle::scWindows7);
  src.SetColorHot(0x222222);
  src.SetColorSelectedText(0x333333);
  src.Font()->SetName(u"Arial");
  same.SetColorStyle(TSelectionColorStyle::scWindows7);
  // The target already has src's style, so no preset is reloaded and src's hand-set hot colour is
  // kept.
  same.Assign(&src);
  EXPECT_EQ(same.ColorHot(), 0x222222);
  // The target's style differs, so the Windows 7 preset is loaded over the copied hot colour. The
  // selected text colour and the font are still src's, as text colours are assigned after the
  // style.
  other.Assign(&src);
  EXPECT_EQ(other.ColorStyle(), TSelectionColorStyle::scWindows7);
  EXPECT_EQ(other.ColorHot(), 0xFCEBDC);
  EXPECT_EQ(other.ColorSelectedText(), 0x333333);
  EXPECT_EQ(Text(other.Font()->Name()), "Arial");
  TPersistent wrong;
  // Assigning from a source that is not an item look throws.
  EXPECT_ANY_THROW(other.Assign(&wrong));
  // The styles of the pickers' items.
  TVynCustomDropDown::SetItemAppearanceStyle(&other, TZUVStyle::tsWindowsXP);
  // The XP picker style uses the system highlight colours for the selection.
  EXPECT_EQ(other.ColorSelected(), clHighlight);
  EXPECT_EQ(other.ColorSelectedText(), clHighlightText);
  EXPECT_EQ(other.ColorHotText(), 0);
  TVynCustomDropDown::SetItemAppearanceStyle(&other, TZUVStyle::tsOffice2007Luna);
  EXPECT_EQ(other.BorderColorTop(), 0xF4FEFF);
  EXPECT_EQ(other.ColorSelectedText(), 0);
  other.SetColorHot(0x444444);
  // The custom picker style leaves every colour as set, including the hot colour set by hand just
  // before.
  TVynCustomDropDown::SetItemAppearanceStyle(&other, TZUVStyle::tsCustom);
  EXPECT_EQ(other.ColorHot(), 0x444444);
}

TEST_F(SelectorsTest, ItemsCopyTheirFieldsAndNotifyOnlyForCaptionColourAndImage) {
  TSelectorItems items(nullptr);
  Integer changes = 0;
  auto h = OnEvent(items.OnChange, [&](TObject* sender) {
    EXPECT_EQ(sender, &items);
    ++changes;
  });
  TSelectorItem* a = items.Add();
  a->SetCaption(u"x");
  a->SetCaption(u"x");
  a->SetColor(clRed);
  a->SetImageIndex(2);
  a->SetHint(u"hint");
  a->SetEnabled(false);
  // Of the six setters, only the first caption, the colour and the image index changed a notifying
  // field: the repeated caption, the hint and the enabled flag add nothing, for 3 in all.
  EXPECT_EQ(changes, 3);
  TSelectorItem* b = items.Add();
  b->Assign(a);
  EXPECT_EQ(Text(b->Caption()), "x");
  EXPECT_EQ(b->Color(), clRed);
  EXPECT_EQ(b->ImageIndex(), 2);
  EXPECT_EQ(Text(b->Hint()), "hint");
  EXPECT_FALSE(b->Enabled());
  items.Delete(0);
  // Adding b, assigning to it and deleting item 0 bring the count from 3 to 6.
  EXPECT_EQ(changes, 6);
}

TEST_F(SelectorsTest, ChangesWithinAnUpdateLayThePanelOutOnceAtItsEnd) {
  struct Case {
    const char* Name;
    bool Update;
    bool SetCaptions;
    Integer Changes, Layouts;
  };
  const Case cases[] = {
      {"each setter outside an update", false, true, 40, 40},
      {"one change at the end of an update", true, true, 1, 1},
      {"adding alone changes nothing", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynCustomItemSelector* s = list({});
    Integer layouts = 0, changes = 0;
    // The size handler runs once per layout, so counting its calls counts layouts.
    auto sized = OnEvent(s->OnItemSize, [&](TObject*, TSize& z) {
      z = fixedSize;
      ++layouts;
    });
    // The container listens to OnChange; count through a second listener
    // chained before it.
    TNotifyEvent container = s->Items()->OnChange;
    auto changed = OnEvent(s->Items()->OnChange, [&](TObject* sender) {
      ++changes;
      container(sender);
    });
    if (c.Update) s->Items()->BeginUpdate();
    for (Integer i = 0; i < 20; ++i) {
      TSelectorItem* item = s->Items()->Add();
      if (c.SetCaptions) {
        item->SetCaption(u"Item " + IntToStr(i));
        item->SetColor(clRed);
      }
    }
    if (c.Update) s->Items()->EndUpdate();
    EXPECT_EQ(changes, c.Changes);
    EXPECT_EQ(layouts, c.Layouts);
    if (c.Changes > 0) {
      TRect last;
      s->SelectorPanel()->GetItemRect(19, last);
      // With 40 by 20 items in one column, item 19 runs from 2 + 19 * 20 = 382 to 402.
      EXPECT_EQ(last, (TRect{2, 2 + 19 * 20, 42, 2 + 20 * 20}));
    }
    DropAllWindows();
  }
}

// ---- The embedding in a picker -------------------------------------------------------------------

class EmbeddingTest : public SelectorsTest {
 protected:
  // A list picker placed on a form, filled with captions "Item 0" onward.
  TListPicker* picker(Integer Items = 5, bool Show = true) {
    TListPicker* p = onForm<TListPicker>(20, 20, Show);
    for (Integer i = 0; i < Items; ++i) p->Items()->Add()->SetCaption(u"Item " + IntToStr(i));
    return p;
  }
};

TEST_F(EmbeddingTest, TheListIsRefilledAtOpeningAndAClickChoosesAndCloses) {
  TListPicker* p = picker();
  std::vector<Integer> selects;
  // Each OnSelect records the picker's index at the moment it fires.
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  p->ShowDropDown();
  TVynCustomItemSelector* l = p->List();
  // Opening copies the picker's items into its list, which lives on the drop-down form.
  ASSERT_EQ(l->Items()->Count(), 5);
  EXPECT_EQ(l->Parent(), p->DropDownForm());
  EXPECT_EQ(p->Control(), l);
  TRect r;
  l->SelectorPanel()->GetItemRect(3, r);
  clickAt(l->SelectorPanel(), TPoint{r.Left + 3, r.Top + 3});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 3);
  EXPECT_EQ(selects, std::vector<Integer>{3});
  // The window's width is the panel's (and the scroll bar's when shown).
  p->ShowDropDown();
  TSize panel;
  l->GetSelectorPanelSize(panel);
  // The window is at least the panel's width; a shown scroll bar can add to it.
  EXPECT_GE(p->DropDownForm()->Width(), panel.cx);
  // On reopening, the list selects the picker's current choice again.
  EXPECT_EQ(l->ItemIndex(), 3);
}

TEST_F(EmbeddingTest, KeysMoveTheSelectionKeepingTheWindowOpenAndEscapePutsItBack) {
  TListPicker* p = picker(10);
  p->Columns = 3;
  p->HostSetItemIndex(1);
  p->ShowDropDown();
  TVynCustomItemSelector* l = p->List();
  key(VK_UP);
  // With 3 columns, Up moves by a whole row: 1 - 3 is negative, so the selection stays.
  EXPECT_EQ(l->ItemIndex(), 1) << "1 - 3 is negative: nothing";
  key(VK_DOWN);
  // Down adds a row, 1 + 3 = 4, and the picker's own index follows while the window stays open.
  EXPECT_EQ(l->ItemIndex(), 4);
  EXPECT_EQ(p->ItemIndex(), 4);
  EXPECT_TRUE(p->DroppedDown());
  key(VK_END);
  EXPECT_EQ(p->ItemIndex(), 9);
  key(VK_HOME);
  EXPECT_EQ(p->ItemIndex(), 0);
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  // Escape restores the index that held when the window opened, undoing the moves.
  EXPECT_EQ(p->ItemIndex(), 1) << "the choice of the opening";
  // Closed, Up and Down and Home and End work on the picker's own items.
  key(VK_DOWN);
  // Closed, Down moves by one item, not by a row of columns.
  EXPECT_EQ(p->ItemIndex(), 2);
  key(VK_END);
  EXPECT_EQ(p->ItemIndex(), 9);
}

TEST_F(EmbeddingTest, PageKeysMoveByTheVisibleCountAndEnterChoosesTheHotItem) {
  TListPicker* p = picker(20);
  auto size = OnEvent(p->List()->OnItemSize, [](TObject*, TSize& z) { z = {60, 20}; });
  p->SetDropDownWidth(200);
  // With header and footer hidden, this height holds five 20-pixel rows.
  p->SetDropDownHeight(100 + 2);
  p->DropDownHeader()->SetVisible(false);
  p->DropDownFooter()->SetVisible(false);
  p->HostSetItemIndex(3);
  p->ShowDropDown();
  TVynCustomItemSelector* l = p->List();
  ASSERT_EQ(l->GetVisibleItemCount(), 5);
  key(VK_PRIOR);
  // Page Up from 3 would go 5 back, to -2, and stops at 0.
  EXPECT_EQ(p->ItemIndex(), 0);
  p->HideDropDown(false);
  p->HostSetItemIndex(17);
  p->ShowDropDown();
  key(VK_NEXT);
  // Page Down from 17 would reach 22, past the last item, and stops at 19.
  EXPECT_EQ(p->ItemIndex(), 19);
  // The wheel moves the hot item while open; Enter chooses it and closes.
  wheel(p->DropDownForm(), 1);
  // Open, the wheel moves the hot item: one step up gives 0, one step down then gives 1.
  EXPECT_EQ(l->ItemHot(), 0);
  wheel(p->DropDownForm(), -1);
  EXPECT_EQ(l->ItemHot(), 1);
  std::vector<Integer> selects;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  key(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_EQ(selects, std::vector<Integer>{1});
  // Closed, the wheel moves the choice itself.
  wheel(p, -1);
  // Closed, a step down moves the choice from 1 to 2 and does not open the window.
  EXPECT_EQ(p->ItemIndex(), 2);
  EXPECT_FALSE(p->DroppedDown());
}

TEST_F(EmbeddingTest, PageKeysDoNothingWhenNoItemFitsTheHeight) {
  TListPicker* p = picker(5);
  // Items of height 0 make the visible count 0, so a page move is zero items.
  auto size = OnEvent(p->List()->OnItemSize, [](TObject*, TSize& z) { z = {60, 0}; });
  p->HostSetItemIndex(2);
  p->ShowDropDown();
  EXPECT_EQ(p->List()->GetVisibleItemCount(), 0);
  key(VK_NEXT);
  key(VK_PRIOR);
  EXPECT_EQ(p->ItemIndex(), 2);
}

TEST_F(EmbeddingTest, TypeAheadCollectsKeysFor500MsFromTheFirst) {
  TListPicker* p = picker(0);
  // "<b>Red</b>" is matched by its plain text, so 'R' alone finds it before "Rose" and "Ruby".
  for (const char16_t* c : {u"Apple", u"<b>Red</b>", u"Rose", u"Ruby"}) p->Items()->Add()->SetCaption(c);
  p->ShowDropDown();
  key('R');
  EXPECT_EQ(p->ItemIndex(), 1);
  // advance moves the fixture's clock, not real time, so the 500 ms window is exact.
  advance(200);
  key('O');
  EXPECT_EQ(p->ItemIndex(), 2) << "RO within 500 ms";
  EXPECT_EQ(Text(p->Embedding()->CurSearch()), "RO");
  advance(250);
  key('U');
  // At 450 ms from the first key the search still grows, since the window is timed from that first
  // key.
  EXPECT_EQ(Text(p->Embedding()->CurSearch()), "ROU") << "the timer is not restarted by a key";
  advance(60);
  // At 510 ms the window has ended and the collected text is cleared.
  EXPECT_TRUE(p->Embedding()->CurSearch().empty());
  key('R');
  key('U');
  // A fresh "RU" matches "Ruby", item 3, and type-ahead leaves the window open.
  EXPECT_EQ(p->ItemIndex(), 3);
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(EmbeddingTest, BeforeTheFirstOpeningTheWheelActsOnAnEmptyListAndPageKeysFillIt) {
  TListPicker* p = picker(5);
  // The list is filled only when the window first opens or a page key needs it, so the wheel meets
  // an empty list and the index stays -1.
  wheel(p, -1);
  EXPECT_EQ(p->ItemIndex(), -1) << "the list is still empty";
  p->SetFocus();
  // A page key on the focused picker fills the list with the picker's five items.
  key(VK_NEXT);
  EXPECT_EQ(p->List()->Items()->Count(), 5);
}

}  // namespace
