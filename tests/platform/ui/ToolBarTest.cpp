// The tool bar: the row laid out from the left with the button size the
// images and captions need (captions below or beside the images), text
// buttons, clicks and accelerators firing OnClick, check buttons staying
// down alone or in a group, hints, and the drawing: images, the flat, raised
// and themed faces, disabled buttons, the gradient and a transparent bar.
#include <functional>

#include "UiTestControls.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/common/ControlText.h"

namespace {

class ToolBarTest : public UiFixture {
 protected:
  // The theme scheme is reset before the fixture's own teardown, so the themed test does not
  // affect later ones.
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    UiFixture::TearDown();
  }
  // A bar along the top of a 320 x 120 form (not shown yet).
  TToolBar* makeBar() {
    // Each call replaces form_, so addButton and makeImages always work on the most recent bar's
    // form.
    form_ = newForm(320, 120);
    auto* bar = new TToolBar(form_);
    bar->SetParent(form_);
    // The bar itself gets an empty OnClick, so only button clicks reach the log.
    bar->OnClick = TNotifyEvent();
    return bar;
  }
  // Buttons are owned by form_ but parented to the bar. The parent is set last, so each button
  // joins the end of the row with its caption, image and style already set.
  TToolButton* addButton(TToolBar* bar, const String& caption, Integer image = -1,
                         TToolButtonStyle style = TToolButtonStyle::tbsButton) {
    auto* b = new TToolButton(form_);
    b->SetCaption(caption);
    b->SetImageIndex(image);
    b->SetStyle(style);
    b->SetParent(bar);
    // Every button logs into the same clickLog_, so clicks_ shows the order of clicks across
    // buttons.
    b->OnClick = TNotifyEvent(&clickLog_, &TClickLog::Clicked);
    return b;
  }
  // An image list of Size x Size images, each a filled square of a colour.
  TImageList* makeImages(Integer size, std::initializer_list<COLORREF> colours) {
    auto* list = new TImageList(form_);
    list->SetWidth(size);
    list->SetHeight(size);
    for (COLORREF c : colours) {
      TBitmap bmp;
      bmp.SetSize(size, size);
      bmp.Canvas()->Brush()->SetColor(static_cast<TColor>(c));
      bmp.Canvas()->FillRect(TRect{0, 0, size, size});
      // Each square is added with clNone as its mask colour, and a later test expects all 256 of
      // its pixels in that colour.
      list->AddMasked(&bmp, clNone);
    }
    return list;
  }
  // Counts the pixels of c inside r for which is returns true. Each bool adds 0 or 1.
  Integer inked(TControl* c, const TRect& r, const std::function<bool(COLORREF)>& is) {
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += is(pixel(c, x, y));
    return n;
  }
  // Dark means all three channels are under 80, near black, as caption text is drawn.
  static bool Dark(COLORREF p) { return GetRValue(p) < 80 && GetGValue(p) < 80 && GetBValue(p) < 80; }

  // The captions of the buttons clicked, in order.
  struct TClickLog : TObject {
    std::vector<String> Log;
    void Clicked(TObject* Sender) { Log.push_back(static_cast<TToolButton*>(Sender)->Caption()); }
  };
  TForm* form_ = nullptr;
  TClickLog clickLog_;
  // clicks_ refers to clickLog_.Log. clickLog_ is declared first, so it already exists when the
  // reference is bound.
  std::vector<String>& clicks_ = clickLog_.Log;
};

TEST_F(ToolBarTest, TheRowRunsFromTheLeftInTheOrderItWasPut) {
  TToolBar* bar = makeBar();
  EXPECT_EQ(bar->Align(), TAlign::alTop);
  TToolButton* a = addButton(bar, u"A");
  TToolButton* sep = addButton(bar, u"", -1, TToolButtonStyle::tbsSeparator);
  auto* edit = new TEdit(form_);
  // The edit's own position (200,50) is overridden by the row. It keeps its 70 x 21 size but takes
  // the next place in the row.
  edit->SetBounds(200, 50, 70, 21);
  edit->SetParent(bar);
  TToolButton* b = addButton(bar, u"B");
  EXPECT_EQ(sep->Width(), 8) << "a separator made in code is 8 wide";
  // Each step changes the bar, then the whole row is checked, each item starting where the last
  // ended. For "as put": A runs 0 to 23, the 8-wide separator 23 to 31, the 70-wide edit 31 to
  // 101, and B 101 to 124.
  const struct {
    const char* Step;
    std::function<void()> Do;
    TRect A, Sep, Edit, B;
  } steps[] = {
      {"as put", [] {}, {0, 0, 23, 22}, {23, 0, 31, 22}, {31, 0, 101, 21}, {101, 0, 124, 22}},
      {"a wider separator",
       [&] { sep->SetWidth(20); },
       {0, 0, 23, 22},
       {23, 0, 43, 22},
       {43, 0, 113, 21},
       {113, 0, 136, 22}},
      {"bigger buttons",
       [&] {
         bar->SetButtonWidth(30);
         bar->SetButtonHeight(26);
       },
       {0, 0, 30, 26},
       {30, 0, 50, 26},
       {50, 0, 120, 21},
       {120, 0, 150, 26}},
      {"the first hidden",
       [&] { a->SetVisible(false); },
       {0, 0, 30, 26},
       {0, 0, 20, 26},
       {20, 0, 90, 21},
       {90, 0, 120, 26}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    step.Do();
    // A hidden button is not checked. The items after it close up, so the separator now starts at
    // 0.
    if (a->Visible()) {
      EXPECT_EQ(a->BoundsRect(), step.A);
    }
    EXPECT_EQ(sep->BoundsRect(), step.Sep);
    EXPECT_EQ(edit->BoundsRect(), step.Edit);
    EXPECT_EQ(b->BoundsRect(), step.B);
  }
  EXPECT_EQ(a->Index(), 0);
  // Index counts every item in the row, the separator and the edit included: A is 0, separator 1,
  // edit 2, B 3.
  EXPECT_EQ(b->Index(), 3);
  // A button taken off the bar leaves the row.
  sep->SetParent(nullptr);
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(edit->Left(), 0);
  EXPECT_EQ(sep->Index(), -1);
}

TEST_F(ToolBarTest, TheButtonSizeFitsTheImagesAndTheCaptionsBelowOrBeside) {
  // The bar's font, as any bar is made.
  const HFONT font = ui::ControlFont(makeBar());
  const TSize caption = ui::TextSize(font, u"Preview");
  const Integer textH = ui::FontHeight(font);
  DropAllWindows();
  const struct {
    const char* Name;
    Integer Image;  // 0: no image list
    bool ShowCaptions, List;
    // Caption cases allow a range of a few pixels around the measured text. For example, 24-pixel
    // images give 31 x 30, the plain 23 x 22 grown by 8 each way.
    Integer MinW, MaxW, MinH, MaxH;
  } cases[] = {
      {"plain", 0, false, false, 23, 23, 22, 22},
      {"16-pixel images fit the plain size", 16, false, false, 23, 23, 22, 22},
      {"24-pixel images grow it", 24, false, false, 31, 31, 30, 30},
      {"captions below the image", 16, true, false, caption.cx + 2, caption.cx + 12, 16 + textH + 2, 16 + textH + 10},
      {"captions beside the image", 16, true, true, 16 + caption.cx + 4, 16 + caption.cx + 16, 22, 22},
      {"captions without images", 0, true, true, caption.cx + 2, caption.cx + 12, 22, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TToolBar* bar = makeBar();
    if (c.Image) bar->SetImages(makeImages(c.Image, {RGB(255, 0, 0)}));
    bar->SetShowCaptions(c.ShowCaptions);
    bar->SetList(c.List);
    TToolButton* shortOne = addButton(bar, u"Go", 0);
    TToolButton* longOne = addButton(bar, u"Preview", 0);
    const TSize size = bar->ButtonSize();
    EXPECT_GE(size.cx, c.MinW);
    EXPECT_LE(size.cx, c.MaxW);
    EXPECT_GE(size.cy, c.MinH);
    EXPECT_LE(size.cy, c.MaxH);
    // Every button takes the one size, the short caption's too.
    EXPECT_EQ(shortOne->Width(), size.cx);
    EXPECT_EQ(shortOne->Height(), size.cy);
    // The second button starts right after the first, at x = size.cx, and ends at 2 * size.cx.
    EXPECT_EQ(longOne->BoundsRect(), (TRect{size.cx, 0, 2 * size.cx, size.cy}));
    DropAllWindows();
  }
}

TEST_F(ToolBarTest, ATextButtonIsAsWideAsItsOwnCaptionWhenTheBarAllowsIt) {
  TToolBar* bar = makeBar();
  bar->SetList(true);
  bar->SetImages(makeImages(16, {RGB(255, 0, 0)}));
  TToolButton* print = addButton(bar, u"", 0);
  TToolButton* close = addButton(bar, u"&Close", -1, TToolButtonStyle::tbsTextButton);
  TToolButton* after = addButton(bar, u"", 0);
  // Until AllowTextButtons is set, a tbsTextButton is laid out like any other button, 23 wide.
  EXPECT_EQ(close->Width(), 23) << "text buttons not allowed: an ordinary button";
  bar->SetAllowTextButtons(true);
  const Integer closeWidth = close->Width();
  // Once allowed, the button is at least as wide as its measured caption plus 4.
  EXPECT_GE(closeWidth, ui::TextSize(ui::ControlFont(bar), u"&Close").cx + 4);
  EXPECT_EQ(print->Width(), 23) << "the others keep the bar's size";
  // The next button starts after print's 23 pixels plus the text button's own width.
  EXPECT_EQ(after->Left(), 23 + closeWidth);
  // A longer caption makes the text button wider.
  close->SetCaption(u"&Close the preview");
  EXPECT_GT(close->Width(), closeWidth);
  // The caption shows without ShowCaptions; the image does not.
  show(form_);
  EXPECT_GT(inked(close, TRect{0, 0, close->Width(), close->Height()}, Dark), 10);
  EXPECT_EQ(inked(close, TRect{0, 0, close->Width(), close->Height()}, [](COLORREF p) { return p == RGB(255, 0, 0); }),
            0);
}

// Alt+C must fire Close only when its caption is on show and the button is enabled and visible. A
// mouse click needs only the button to be enabled.
TEST_F(ToolBarTest, AClickOrTheCaptionsAcceleratorFiresOnClick) {
  const struct {
    const char* Name;
    bool ShowCaptions, AllowText, Enabled, Visible;
    TToolButtonStyle Style;
    bool Fires;
  } cases[] = {
      {"captions shown", true, false, true, true, TToolButtonStyle::tbsButton, true},
      {"captions hidden", false, false, true, true, TToolButtonStyle::tbsButton, false},
      {"a text button shows its caption", false, true, true, true, TToolButtonStyle::tbsTextButton, true},
      {"disabled", true, false, false, true, TToolButtonStyle::tbsButton, false},
      {"hidden", true, false, true, false, TToolButtonStyle::tbsButton, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    clicks_.clear();
    TToolBar* bar = makeBar();
    bar->SetShowCaptions(c.ShowCaptions);
    bar->SetAllowTextButtons(c.AllowText);
    bar->SetList(true);
    // Print's accelerator is Alt+P, so only Close can answer Alt+C.
    addButton(bar, u"&Print");
    TToolButton* close = addButton(bar, u"&Close", -1, c.Style);
    close->SetEnabled(c.Enabled);
    close->SetVisible(c.Visible);
    auto* edit = new TEdit(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 60, 100, 21);
    show(form_);
    // The focus sits in an edit outside the bar while Alt+C is pressed.
    edit->SetFocus();
    key('C', {ssAlt});
    EXPECT_EQ(clicks_, c.Fires ? std::vector<String>{u"&Close"} : std::vector<String>{});
    clicks_.clear();
    // A hidden button cannot be reached by the mouse, so the click check runs only on visible
    // buttons.
    if (c.Visible) {
      click(close);
      EXPECT_EQ(clicks_, c.Enabled ? std::vector<String>{u"&Close"} : std::vector<String>{});
    }
    DropAllWindows();
  }
}

TEST_F(ToolBarTest, APressReleasedOutsideTheButtonDoesNotClickIt) {
  TToolBar* bar = makeBar();
  TToolButton* b = addButton(bar, u"Go");
  TToolButton* next = addButton(bar, u"Next");
  show(form_);
  mouseDown(b, {5, 5});
  EXPECT_TRUE(b->Pressed());
  // x = 40 is past the button's 23 pixels. Moving there releases the pressed look.
  mouseMove(b, {40, 5});
  EXPECT_FALSE(b->Pressed()) << "pressed only while the pointer is inside";
  mouseUp(b, {40, 5});
  EXPECT_TRUE(clicks_.empty());
  mouseDown(b, {5, 5});
  mouseMove(b, {40, 5});
  // Coming back inside before the release makes the release a click again.
  mouseMove(b, {6, 6});
  mouseUp(b, {6, 6});
  EXPECT_EQ(clicks_, std::vector<String>{u"Go"});
  // A separator takes no click.
  TToolButton* sep = addButton(bar, u"", -1, TToolButtonStyle::tbsSeparator);
  click(sep);
  EXPECT_EQ(clicks_, std::vector<String>{u"Go"});
  (void)next;
}

TEST_F(ToolBarTest, CheckButtonsStayDownAloneOrOneOfAGroup) {
  TToolBar* bar = makeBar();
  TToolButton* bold = addButton(bar, u"Bold", -1, TToolButtonStyle::tbsCheck);
  TToolButton* plain = addButton(bar, u"Plain");
  addButton(bar, u"", -1, TToolButtonStyle::tbsSeparator);
  TToolButton* left = addButton(bar, u"Left", -1, TToolButtonStyle::tbsCheck);
  TToolButton* centre = addButton(bar, u"Centre", -1, TToolButtonStyle::tbsCheck);
  TToolButton* right = addButton(bar, u"Right", -1, TToolButtonStyle::tbsCheck);
  // Only left, centre and right are grouped. Bold is a check button on its own.
  for (TToolButton* b : {left, centre, right}) b->SetGrouped(true);
  show(form_);
  // downs spells out Down for bold, plain, left, centre and right as 0s and 1s. For example,
  // "00100" means only left is down.
  auto downs = [&] {
    std::string s;
    for (TToolButton* b : {bold, plain, left, centre, right}) s += b->Down() ? '1' : '0';
    return s;
  };
  const struct {
    const char* Step;
    std::function<void()> Do;
    const char* Downs;
  } steps[] = {
      {"bold clicked", [&] { click(bold); }, "10000"},
      {"bold clicked again", [&] { click(bold); }, "00000"},
      {"a push button does not stay down", [&] { click(plain); }, "00000"},
      {"left", [&] { click(left); }, "00100"},
      {"centre releases left", [&] { click(centre); }, "00010"},
      {"centre again stays down", [&] { click(centre); }, "00010"},
      {"right set in code releases centre", [&] { right->SetDown(true); }, "00001"},
      {"the group allows all up",
       [&] {
         // AllowAllUp on right lets a click raise it, leaving the whole group up.
         right->SetAllowAllUp(true);
         click(right);
       },
       "00000"},
      {"bold outside the group is left alone",
       [&] {
         click(bold);
         click(left);
       },
       "10100"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    step.Do();
    EXPECT_EQ(downs(), step.Downs);
  }
  // Down draws the button sunk, on any style.
  const COLORREF up = pixel(plain, 0, 0);
  plain->SetDown(true);
  pump();
  EXPECT_NE(pixel(plain, 0, 0), up);
  EXPECT_EQ(pixel(plain, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  // Bold is still down from the last step, so it is drawn sunk as well.
  EXPECT_EQ(pixel(bold, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  // Centre is up. On a flat bar, its corner matches the bar's own pixel at (300,5), which lies
  // past the buttons.
  EXPECT_EQ(pixel(centre, 0, 0), pixel(bar, 300, 5)) << "a flat button up shows the bar";
}

TEST_F(ToolBarTest, AButtonsHintShowsItsShortPartAsTheTipAndTheLongOneInTheApplication) {
  TToolBar* bar = makeBar();
  TToolButton* b = addButton(bar, u"Bold");
  // The text before "|" is the tip and the text after it is the application hint. The test checks
  // both halves.
  b->SetHint(u"Bold|Makes the selection bold (toggle)");
  bar->SetShowHint(true);
  show(form_);
  struct THints : TObject {
    String shown;
    // Records the text the tip is about to show and lets it show.
    void OnShowHint(String& s, bool& can, THintInfo&) {
      shown = s;
      can = true;
    }
  } h;
  Application->OnShowHint = TShowHintEvent(&h, &THints::OnShowHint);
  // Two moves over the button make it hot and set Application->Hint at once, before any pause.
  mouseMove(b, {5, 5});
  mouseMove(b, {6, 6});
  EXPECT_EQ(Application->Hint(), u"Makes the selection bold (toggle)");
  EXPECT_TRUE(b->Hot());
  // Advancing time past HintPause is what opens the tip window.
  advance(Application->HintPause() + 10);
  EXPECT_EQ(h.shown, u"Bold");
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->Handle()));
}

TEST_F(ToolBarTest, ButtonsDrawTheirImagesAndTheFaceOfTheirLook) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  TToolBar* bar = makeBar();
  bar->SetImages(makeImages(16, {RGB(255, 0, 0), RGB(0, 0, 255)}));
  TToolButton* red = addButton(bar, u"", 0);
  TToolButton* blue = addButton(bar, u"", 1);
  show(form_);
  auto count = [&](TToolButton* b, COLORREF c) {
    return inked(b, TRect{0, 0, b->Width(), b->Height()}, [c](COLORREF p) { return p == c; });
  };
  // A 16 x 16 square is 256 pixels, and every one must show in its own colour.
  EXPECT_EQ(count(red, RGB(255, 0, 0)), 256);
  EXPECT_EQ(count(blue, RGB(0, 0, 255)), 256);
  // In the 23 x 22 button, a centred 16-pixel image covers (11,11).
  EXPECT_EQ(pixel(red, 11, 11), RGB(255, 0, 0)) << "centred";
  // Flat: nothing but the image until the pointer comes; then a thin raised frame.
  EXPECT_EQ(pixel(red, 0, 0), face);
  mouseMove(red, {3, 3});
  EXPECT_EQ(pixel(red, 0, 0), light);
  // (22,21) is the bottom-right pixel of the 23 x 22 button, where the raised frame draws its
  // shadow.
  EXPECT_EQ(pixel(red, 22, 21), shadow);
  mouseMove(blue, {3, 3});
  EXPECT_EQ(pixel(red, 0, 0), face) << "the frame goes with the pointer";
  // Not flat: every button raised.
  bar->SetFlat(false);
  pump();
  EXPECT_EQ(pixel(red, 0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(pixel(red, 1, 1), light);
  EXPECT_EQ(pixel(red, 22, 21), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(pixel(red, 3, 3), RGB(255, 0, 0));
  // Pressed: sunk, the image a pixel right and down.
  mouseDown(red, {5, 5});
  EXPECT_EQ(pixel(red, 0, 0), shadow);
  EXPECT_EQ(pixel(red, 3, 3), face);
  // Pressing shifts the image one pixel right and down. (3,3) turns to face colour, and the image
  // now reaches (19,19).
  EXPECT_EQ(pixel(red, 19, 19), RGB(255, 0, 0));
  mouseUp(red, {5, 5});
  // Disabled: the image embossed, never in its colour, and no frame on hover.
  bar->SetFlat(true);
  red->SetEnabled(false);
  // Even with the pointer over it, a disabled button on a flat bar gets no frame.
  mouseMove(red, {4, 4});
  EXPECT_EQ(count(red, RGB(255, 0, 0)), 0);
  EXPECT_GT(count(red, shadow), 10);
  EXPECT_EQ(pixel(red, 0, 0), face);
}

TEST_F(ToolBarTest, ThemedButtonsAreTheThemesToolbarPart) {
  SetThemeScheme(TThemeScheme::NormalColor);
  TToolBar* bar = makeBar();
  TToolButton* b = addButton(bar, u"");
  show(form_);
  // What the theme draws for each state, on the bar's face.
  auto themed = [&](int state) {
    TBitmap bmp;
    bmp.SetSize(23, 22);
    bmp.Canvas()->Brush()->SetColor(clBtnFace);
    bmp.Canvas()->FillRect(TRect{0, 0, 23, 22});
    HTHEME t = OpenThemeData(bar->Handle(), u"toolbar");
    RECT r{0, 0, 23, 22};
    DrawThemeBackground(t, bmp.Canvas()->Handle(), TP_BUTTON, state, &r, nullptr);
    CloseThemeData(t);
    std::vector<COLORREF> px;
    for (Integer y = 0; y < 22; ++y)
      for (Integer x = 0; x < 23; ++x) px.push_back(ColorToRGB(bmp.Canvas()->Pixels(x, y)));
    return px;
  };
  auto drawn = [&] {
    std::vector<COLORREF> px;
    for (Integer y = 0; y < 22; ++y)
      for (Integer x = 0; x < 23; ++x) px.push_back(pixel(b, x, y));
    return px;
  };
  // All 506 pixels of the 23 x 22 button must match the theme's drawing for that state.
  EXPECT_EQ(drawn(), themed(TS_NORMAL));
  mouseMove(b, {3, 3});
  EXPECT_EQ(drawn(), themed(TS_HOT));
  // This confirms the hot and normal drawings differ, so the hot comparison cannot pass by chance.
  EXPECT_NE(themed(TS_HOT), themed(TS_NORMAL));
  mouseDown(b, {3, 3});
  EXPECT_EQ(drawn(), themed(TS_PRESSED));
  mouseUp(b, {3, 3});
  // A Down set in code must be drawn exactly as the pressed state.
  b->SetDown(true);
  pump();
  EXPECT_EQ(drawn(), themed(TS_PRESSED)) << "down looks pressed";
}

TEST_F(ToolBarTest, DisabledCaptionsAreEmbossed) {
  TToolBar* bar = makeBar();
  bar->SetShowCaptions(true);
  bar->SetList(true);
  // Four wide letters give the caption plenty of dark pixels to count.
  TToolButton* b = addButton(bar, u"WWWW");
  show(form_);
  const TRect all{0, 0, b->Width(), b->Height()};
  EXPECT_GT(inked(b, all, Dark), 10);
  b->SetEnabled(false);
  pump();
  // Disabled, the caption leaves no dark pixel at all.
  EXPECT_EQ(inked(b, all, Dark), 0);
  // The caption in the shadow colour over its copy in the highlight colour
  // (smoothed edges blend them with the face).
  const Integer face = GetGValue(GetSysColor(COLOR_BTNFACE));
  // More than 5 pixels must be brighter than the face by over 5 (the highlight copy), and more
  // than 5 darker by over 40 (the shadow).
  EXPECT_GT(inked(b, all, [&](COLORREF p) { return GetGValue(p) > face + 5; }), 5);
  EXPECT_GT(inked(b, all, [&](COLORREF p) { return GetGValue(p) + 40 < face; }), 5);
}

TEST_F(ToolBarTest, TheBarIsFilledFlatInAGradientOrNotAtAll) {
  TToolBar* bar = makeBar();
  // A red form behind the bar shows whether the bar paints its own background.
  form_->SetColor(clRed);
  bar->SetColor(clBtnFace);
  show(form_);
  const Integer bottom = bar->Height() - 1;
  EXPECT_EQ(pixel(bar, 200, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(bar, 200, bottom), GetSysColor(COLOR_BTNFACE));
  bar->SetDrawingStyle(TTBDrawingStyle::dsGradient);
  pump();
  // The gradient runs from the window colour at the top row to the button face at the bottom row.
  EXPECT_EQ(pixel(bar, 200, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(bar, 200, bottom), GetSysColor(COLOR_BTNFACE));
  // The middle row's green lies strictly between the two ends.
  const COLORREF mid = pixel(bar, 200, bottom / 2);
  EXPECT_LT(GetGValue(mid), GetGValue(GetSysColor(COLOR_WINDOW)));
  EXPECT_GT(GetGValue(mid), GetGValue(GetSysColor(COLOR_BTNFACE)));
  // Columns 10 and 200 share the middle colour, so the gradient runs top to bottom only.
  EXPECT_EQ(pixel(bar, 10, bottom / 2), mid) << "the same across";
  // A transparent bar paints no background, so the red form shows through at the top and bottom
  // rows.
  bar->SetTransparent(true);
  pump();
  EXPECT_EQ(pixel(bar, 200, 0), RGB(255, 0, 0)) << "the form shows through";
  EXPECT_EQ(pixel(bar, 200, bottom), RGB(255, 0, 0));
}

}  // namespace
