// The spin edit's arrows: their layouts, default glyphs, auto-repeat on the
// virtual clock, the focus mark and keys, and how they look.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/qyrspin.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"

namespace {

using TItem = TVynTimerSpeedButton::TTimeBtnStateItem;

// Pixels are collected row by row, so two results are equal only for the same size with every
// pixel the same.
std::vector<TColor> Pixels(TBitmap* B) {
  std::vector<TColor> all;
  for (Integer y = 0; y < B->Height(); ++y)
    for (Integer x = 0; x < B->Width(); ++x) all.push_back(B->Canvas()->Pixels(x, y));
  return all;
}

// UpClick counts before it throws, so a refused step is still included in Up.
struct TClickCounter : TObject {
  Integer Up = 0, Down = 0;
  bool RaiseOnUp = false;
  void UpClick(TObject*) {
    ++Up;
    if (RaiseOnUp) throw Exception(u"step refused");
  }
  void DownClick(TObject*) { ++Down; }
};

class QyrSpinButtonTest : public EditorsFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  // A spin button of that size alone on a form, counting its clicks.
  TQyrSpinButton* pair(Integer W = 15, Integer H = 25) {
    // Each call makes a fresh form, so a test should call this only once. The pair is shown before
    // it is returned.
    form = newForm(200, 120);
    auto* b = new TQyrSpinButton(form);
    b->SetParent(form);
    b->SetBounds(30, 30, W, H);
    b->OnUpClick = TNotifyEvent(&counter, &TClickCounter::UpClick);
    b->OnDownClick = TNotifyEvent(&counter, &TClickCounter::DownClick);
    show(form);
    return b;
  }
  // Another edit on the form, to take the focus.
  TEdit* otherEdit(Integer Left, Integer Top) {
    auto* e = new TEdit(form);
    e->SetParent(form);
    e->SetBounds(Left, Top, 60, 21);
    return e;
  }
  // The bounds are expressed in the parent's coordinates, with right and bottom exclusive.
  static TRect Bounds(TControl* c) {
    return TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
  }
  TClickCounter counter;
};

TEST_F(QyrSpinButtonTest, TheArrowsFillThePairInBothDirections) {
  TQyrSpinButton* b = pair();
  EXPECT_EQ(b->Width(), 15);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_FALSE(b->TabStop());
  EXPECT_EQ(b->FocusedButton(), b->UpButton());
  // At 15 by 25 the arrows share row 11: up covers 0 to 12 and down 11 to 25.
  EXPECT_EQ(Bounds(b->UpButton()), (TRect{0, 0, 15, 12}));
  EXPECT_EQ(Bounds(b->DownButton()), (TRect{0, 11, 15, 25}));
  EXPECT_EQ(b->UpButton()->ButtonDirection(), TButtonDirection::bdUp);
  EXPECT_EQ(b->DownButton()->ButtonDirection(), TButtonDirection::bdDown);
  EXPECT_TRUE(b->UpButton()->TimeBtnState().Contains(TItem::tbAllowTimer));
  // Never narrower than 15.
  b->SetBounds(30, 30, 9, 30);
  // A width of 9 is raised to the minimum of 15. With height 30 the down arrow starts at 14.
  EXPECT_EQ(b->Width(), 15);
  EXPECT_EQ(Bounds(b->DownButton()), (TRect{0, 14, 15, 30}));
  // Turning horizontal widens the pair to 20. Down becomes the left arrow and up the right one.
  b->SetDirection(TSpinDirection::spHorizontal);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->UpButton()->ButtonDirection(), TButtonDirection::bdRight);
  EXPECT_EQ(b->DownButton()->ButtonDirection(), TButtonDirection::bdLeft);
  EXPECT_EQ(Bounds(b->DownButton()), (TRect{0, 0, 10, 30}));
  EXPECT_EQ(Bounds(b->UpButton()), (TRect{11, 0, 21, 30}));
  // Width 12 is raised back to 20.
  b->SetBounds(30, 30, 12, 30);
  EXPECT_EQ(b->Width(), 20);
  // At width 31 the left arrow takes 0 to 15.
  b->SetBounds(30, 30, 31, 30);
  EXPECT_EQ(Bounds(b->DownButton()), (TRect{0, 0, 15, 30}));
  b->SetDirection(TSpinDirection::spVertical);
  EXPECT_EQ(b->Width(), 15);
  EXPECT_EQ(b->UpButton()->ButtonDirection(), TButtonDirection::bdUp);
}

TEST_F(QyrSpinButtonTest, TheDefaultGlyphsAreTheLibrarysBitmapsAndGivenOnesReplaceThem) {
  TQyrSpinButton* b = pair();
  for (auto [glyph, name] : {std::pair{b->UpGlyph(), u"QyrSpinUp"}, std::pair{b->DownGlyph(), u"QyrSpinDown"}}) {
    SCOPED_TRACE(Text(name));
    TBitmap expected;
    // The expected image is the named bitmap loaded from the module's resources.
    expected.LoadFromResourceName(HInstance, name);
    ASSERT_FALSE(glyph->Empty());
    EXPECT_EQ(glyph->Width(), expected.Width());
    EXPECT_EQ(glyph->Height(), expected.Height());
    for (Integer y = 0; y < expected.Height(); ++y)
      for (Integer x = 0; x < expected.Width(); ++x)
        ASSERT_EQ(glyph->Canvas()->Pixels(x, y), expected.Canvas()->Pixels(x, y)) << x << "," << y;
  }
  EXPECT_EQ(b->UpNumGlyphs(), 1);
  EXPECT_EQ(b->DownNumGlyphs(), 1);
  // The up and down bitmaps differ (one is the other upside down).
  EXPECT_NE(Pixels(b->UpGlyph()), Pixels(b->DownGlyph()));
  TBitmap own;
  own.SetWidth(4);
  own.SetHeight(4);
  own.Canvas()->Brush()->SetColor(clRed);
  own.Canvas()->FillRect(TRect{0, 0, 4, 4});
  b->SetUpGlyph(&own);
  EXPECT_EQ(b->UpGlyph()->Width(), 4);
  EXPECT_EQ(b->UpGlyph()->Canvas()->Pixels(1, 1), clRed);
  // Passing nullptr gives back a glyph 7 pixels wide.
  b->SetUpGlyph(nullptr);
  EXPECT_EQ(b->UpGlyph()->Width(), 7);
}

TEST_F(QyrSpinButtonTest, HoldingAnArrowRepeatsAfter400MsThenEvery100MsUntilTheRelease) {
  TQyrSpinButton* b = pair();
  TVynTimerSpeedButton* up = b->UpButton();
  // No timer exists before the first press.
  EXPECT_EQ(up->RepeatTimer(), nullptr);  // made on first use
  mouseDown(up, TPoint{7, 6});
  EXPECT_EQ(counter.Up, 0);
  // advance moves the virtual clock. The first repeat comes at 400 ms and the second at 500. Three
  // more 100 ms steps bring the count to 5 at 800.
  advance(399);
  EXPECT_EQ(counter.Up, 0);
  advance(1);
  EXPECT_EQ(counter.Up, 1);
  advance(99);
  EXPECT_EQ(counter.Up, 1);
  advance(1);
  EXPECT_EQ(counter.Up, 2);
  advance(300);
  EXPECT_EQ(counter.Up, 5);
  mouseUp(up, TPoint{7, 6});
  EXPECT_EQ(counter.Up, 6);  // the button's own click on the release
  ASSERT_NE(up->RepeatTimer(), nullptr);
  // Release disables the timer, so a further 1000 ms brings no click.
  EXPECT_FALSE(up->RepeatTimer()->Enabled());
  advance(1000);
  EXPECT_EQ(counter.Up, 6);
  EXPECT_EQ(counter.Down, 0);
  // A second press starts with the long delay again.
  mouseDown(b->DownButton(), TPoint{7, 6});
  advance(399);
  EXPECT_EQ(counter.Down, 0);
  advance(1);
  EXPECT_EQ(counter.Down, 1);
  mouseUp(b->DownButton(), TPoint{7, 6});
}

TEST_F(QyrSpinButtonTest, PressAndReleaseRepaintTheWholePair) {
  TQyrSpinButton* b = pair(20, 20);
  // Horizontal arrows do not share pixels, so a paint of the down arrow comes from repainting the
  // pair rather than from the overlap.
  b->SetDirection(TSpinDirection::spHorizontal);  // arrows that do not overlap
  pump();
  // The other arrow is painted again too.
  MessageSpy spy(b->DownButton());
  mouseDown(b->UpButton(), TPoint{7, 6});
  pump();
  // Pressing the up arrow also paints the down arrow.
  EXPECT_FALSE(spy.Only({WM_PAINT}).empty());
  // Clearing the spy lets the release be checked on its own.
  spy.Clear();
  mouseUp(b->UpButton(), TPoint{7, 6});
  pump();
  EXPECT_FALSE(spy.Only({WM_PAINT}).empty());
}

TEST_F(QyrSpinButtonTest, AClickThatRaisesStopsTheRepeatAndTheErrorIsShown) {
  TQyrSpinButton* b = pair();
  counter.RaiseOnUp = true;
  // The count of dialogs is remembered so only the new one is counted.
  const size_t shown = dialogLog().size();
  mouseDown(b->UpButton(), TPoint{7, 6});
  // The first repeat at 400 ms throws, leaving one click, one dialog with the message, and a
  // disabled timer.
  advance(400);
  EXPECT_EQ(counter.Up, 1);
  ASSERT_EQ(dialogLog().size(), shown + 1);
  EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("step refused"));
  EXPECT_FALSE(b->UpButton()->RepeatTimer()->Enabled());
  advance(1000);
  EXPECT_EQ(counter.Up, 1);
  // 40, 60 lies outside the 15 by 25 arrow.
  mouseUp(b->UpButton(), TPoint{40, 60});  // released away from the arrow: no click
  EXPECT_EQ(counter.Up, 1);
}

TEST_F(QyrSpinButtonTest, AnArrowOfTheSpinEditStepsItAndGivesItTheFocus) {
  auto* e = onForm<TQyrSpinEdit>();
  TEdit* other = otherEdit(20, 60);
  other->SetFocus();
  pump();
  e->SetText(u"5");
  TVynTimerSpeedButton* up = e->Button()->UpButton();
  // The press focuses the edit at once, before any step.
  mouseDown(up, TPoint{5, 3});
  EXPECT_TRUE(e->Focused());
  // The repeat at 400 ms steps 5 to 6, the release adds its own step to 7, and a click on the down
  // arrow brings it back to 6.
  advance(400);
  EXPECT_EQ(Text(e->Text()), "6");
  mouseUp(up, TPoint{5, 3});
  EXPECT_EQ(Text(e->Text()), "7");
  click(e->Button()->DownButton());
  EXPECT_EQ(Text(e->Text()), "6");
}

TEST_F(QyrSpinButtonTest, AFocusedPairMarksAnArrowAndStepsWithTheKeys) {
  TQyrSpinButton* b = pair();
  // A tab stop is off by default, as checked in the first test, so it is set here to allow the
  // focus.
  b->SetTabStop(true);
  b->SetFocus();
  pump();
  // The up arrow starts as the focused arrow and shows the mark.
  EXPECT_TRUE(b->UpButton()->TimeBtnState().Contains(TItem::tbFocusRect));
  // Answering DLGC_WANTARROWS keeps the arrow keys with the pair instead of dialog navigation.
  EXPECT_EQ(SendMessageW(b->Handle(), WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));
  // Down both clicks the down arrow and moves the mark onto it.
  key(VK_DOWN);
  EXPECT_EQ(counter.Down, 1);
  EXPECT_EQ(b->FocusedButton(), b->DownButton());
  EXPECT_TRUE(b->DownButton()->TimeBtnState().Contains(TItem::tbFocusRect));
  EXPECT_FALSE(b->UpButton()->TimeBtnState().Contains(TItem::tbFocusRect));
  // Space clicks the marked arrow, here down again.
  key(VK_SPACE);
  EXPECT_EQ(counter.Down, 2);
  key(VK_UP);
  EXPECT_EQ(counter.Up, 1);
  EXPECT_EQ(b->FocusedButton(), b->UpButton());
  // A press moves the mark too.
  mouseDown(b->DownButton(), TPoint{7, 6});
  // Pressing and releasing the down arrow moves the mark back to it.
  mouseUp(b->DownButton(), TPoint{7, 6});
  EXPECT_EQ(b->FocusedButton(), b->DownButton());
  TEdit* other = otherEdit(100, 30);
  other->SetFocus();
  pump();
  // Losing the focus to another edit takes the mark away.
  EXPECT_FALSE(b->DownButton()->TimeBtnState().Contains(TItem::tbFocusRect));
}

TEST_F(QyrSpinButtonTest, HorizontalArrowsDrawTheClassicScrollArrowsAndThemedOnesTheStylesSpin) {
  SetThemeScheme(TThemeScheme::Off);
  TQyrSpinButton* b = pair(20, 20);
  b->SetDirection(TSpinDirection::spHorizontal);
  pump();
  // The classic scroll arrows: black triangles pointing outwards, so the
  // left arrow's leftmost black column is left of the right arrow's.
  auto blackColumns = [&](TControl* c) {
    // The result lists each column, left to right, that holds at least one black pixel.
    std::vector<Integer> columns;
    for (Integer x = 0; x < c->Width(); ++x)
      for (Integer y = 0; y < c->Height(); ++y)
        if (pixel(c, x, y) == 0) {
          columns.push_back(x);
          break;
        }
    return columns;
  };
  // In the horizontal layout the down arrow is the left one.
  const std::vector<Integer> left = blackColumns(b->DownButton()), right = blackColumns(b->UpButton());
  ASSERT_FALSE(left.empty());
  // Both arrows must have the same number of black columns.
  ASSERT_EQ(left.size(), right.size());
  // This counts the black pixels in one column.
  auto rows = [&](TControl* c, Integer x) {
    Integer n = 0;
    for (Integer y = 0; y < c->Height(); ++y) n += pixel(c, x, y) == 0;
    return n;
  };
  // The tip is one pixel high: at the left end of the left arrow, at the
  // right end of the right arrow.
  EXPECT_EQ(rows(b->DownButton(), left.front()), 1);
  // The right arrow's tip is its last black column. The left arrow's last column, its wide end,
  // has more than one black pixel.
  EXPECT_EQ(rows(b->UpButton(), right.back()), 1);
  EXPECT_GT(rows(b->DownButton(), left.back()), 1);
  std::vector<COLORREF> classic;
  // This takes the first 10 pixels of row 10 of the right arrow under classic drawing. With the
  // theme on and IsWinXP set, the same row must differ.
  for (Integer x = 0; x < 10; ++x) classic.push_back(pixel(b->UpButton(), x, 10));
  SetThemeScheme(TThemeScheme::NormalColor);
  b->SetIsWinXP(true);
  pump();
  std::vector<COLORREF> themed;
  for (Integer x = 0; x < 10; ++x) themed.push_back(pixel(b->UpButton(), x, 10));
  EXPECT_NE(themed, classic);
}

TEST_F(QyrSpinButtonTest, SpinEditsLookRightInEachStyle) {
  SetThemeScheme(TThemeScheme::NormalColor);
  form = newForm(240, 150);
  // Each edit is 120 by 22 with its direction, flat arrows, themed drawing and text set.
  auto make = [&](Integer Top, TSpinDirection Direction, bool Flat, bool XP, const String& Value) {
    auto* e = new TQyrSpinEdit(form);
    e->SetParent(form);
    e->SetBounds(10, Top, 120, 22);
    e->SetDirection(Direction);
    e->SetSpinFlat(Flat);
    e->SetIsWinXP(XP);
    e->SetText(Value);
    return e;
  };
  TQyrSpinEdit* classic = make(10, TSpinDirection::spVertical, false, false, u"42");
  make(40, TSpinDirection::spHorizontal, false, false, u"7");
  make(70, TSpinDirection::spVertical, true, false, u"3.5");
  TQyrSpinEdit* xp = make(100, TSpinDirection::spVertical, false, true, u"2024/2/29");
  // It is made at top 100 like the themed vertical one, then moved to x 140 and narrowed to 90 so
  // both sit side by side.
  TQyrSpinEdit* xpHorizontal = make(100, TSpinDirection::spHorizontal, false, true, u"12");
  xpHorizontal->SetBounds(140, 100, 90, 22);
  show(form);
  pump();
  // The sheet, for looking at: vertical and horizontal arrows, classic,
  // flat and themed.
  EXPECT_TRUE(screenshot(form, Str(::testing::TempDir() + "qyrspin-edits.png")));
  // The themed arrows differ from the classic ones drawn above them.
  auto arrow = [&](TQyrSpinEdit* e) {
    std::vector<COLORREF> row;
    // The sample is row 3 of the up arrow, across the pair's width.
    for (Integer x = 0; x < e->Button()->Width(); ++x) row.push_back(pixel(e->Button()->UpButton(), x, 3));
    return row;
  };
  EXPECT_NE(arrow(xp), arrow(classic));
  // Inside the edits the pair keeps the widths it has on its own: 15 vertical, 20 horizontal.
  EXPECT_EQ(classic->Button()->Width(), 15);
  EXPECT_EQ(xpHorizontal->Button()->Width(), 20);
}

}  // namespace
