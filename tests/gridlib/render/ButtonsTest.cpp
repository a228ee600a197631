// The popup button (the floating header of a moved column) and the grid
// button of the search footer, on headless forms.
#include <gtest/gtest.h>

#include <memory>

#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// Counts how often its event fires; tests read N after simulated input to tell whether OnClick or
// OnDropDown ran.
class Counter : public TObject {
 public:
  Integer N = 0;
  void Hit(TObject*) { ++N; }
  // The event is bound to this object, so the counter must stay alive for as long as the control
  // holds the event.
  TNotifyEvent Event() { return TNotifyEvent(this, &Counter::Hit); }
};

class Buttons : public UiFixture {
 protected:
  void TearDown() override {
    // Clears any scheme a test forced, before the base teardown, so a changed theme cannot carry
    // over into later tests.
    SetThemeScheme(std::nullopt);
    UiFixture::TearDown();
  }
};

// ---- The popup button ----

TEST_F(Buttons, ThePopupButtonIsADisabledTopmostPopupInScreenCoordinates) {
  TForm* f = newForm(300, 200);
  show(f);
  auto* b = new TPopupButton(f);
  b->SetParent(f);
  // A popup window is positioned in screen coordinates, not the form's client area, so
  // GetWindowRect below must report exactly 500,400.
  b->SetBounds(500, 400, 80, 22);  // screen coordinates
  b->SetCaption(u"欄位");
  b->Show();
  pump();
  const HWND h = b->Handle();
  const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_DISABLED);
  EXPECT_TRUE(style & WS_BORDER);
  EXPECT_FALSE(style & WS_CHILD);
  // CS_SAVEBITS is a class style, so it is read with GetClassLongW rather than from the window's
  // own style bits.
  EXPECT_TRUE(GetClassLongW(h, GCL_STYLE) & CS_SAVEBITS);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // For a popup, GetParent returns the owner window, so this checks that the form's window owns
  // the button.
  EXPECT_EQ(GetParent(h), f->Handle());  // owned by its parent's window
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.Left, 500);
  EXPECT_EQ(r.Top, 400);
  EXPECT_EQ(b->Color(), clBtnFace);
  EXPECT_TRUE(b->DoubleBuffered());
  EXPECT_EQ(b->GradFrom(), clNone);
  EXPECT_EQ(b->GradTo(), clNone);
}

// The disabled popup must not catch the drop: the target registered on the form beneath it still
// receives exactly one DropText.
TEST_F(Buttons, APopupButtonOverATargetIsLookedThroughByTheDragLoop) {
  TForm* f = newForm(300, 200);
  show(f);
  auto* b = new TPopupButton(f);
  b->SetParent(f);
  const TPoint over = f->ClientToScreen({100, 100});
  // Centres the 80x22 button on client point (100,100) of the form, so the drop point lies under
  // the button.
  b->SetBounds(over.X - 40, over.Y - 10, 80, 22);
  b->Show();
  pump();
  struct Target : TQYRDropTarget {
    Integer Drops = 0;
    void DropText(TPoint, const String&) override { ++Drops; }
  };
  TComPtr<Target> t(new Target);
  // The target is registered on the form, not on the button, so a drop arrives only if the drag
  // loop looks past the button.
  RegisterDragDrop(f->Handle(), t.get());
  const TPoint start = f->ClientToScreen({10, 10});
  screenMove(start);
  screenDown(start);
  // The move and the release are queued because StartTextDrag below does not return until the drag
  // has ended.
  whenIdle({[&] { screenMove(over); }, [&] { screenUp(over); }});
  TComPtr<TQYRDropSource> source(new TQYRDropSource);
  DWORD effect = 0;
  EXPECT_EQ(StartTextDrag(source.get(), u"x", u"", DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(t->Drops, 1);
}

TEST_F(Buttons, ThePopupButtonShowsPlainAndMarkupCaptions) {
  TForm* f = newForm(300, 200);
  show(f);
  // Runs once with a plain caption and once with a markup caption that holds a bold run and a
  // link.
  for (const String& caption : {String(u"客戶名稱"), String(u"<B>客戶</B> <A href=\"x\">名稱</A>")}) {
    auto* b = new TPopupButton(f);
    b->SetParent(f);
    b->SetBounds(300, 300, 120, 24);
    b->SetGradFrom(clWhite);
    b->SetGradTo(0xE0E0E0);
    b->SetCaption(caption);
    b->Show();
    pump();
    // Ink of the caption somewhere in the middle band; the link in blue.
    bool ink = false, blue = false;
    // Scans x 2..117 and y 4..19 of the 120x24 button, keeping clear of the border and the edges
    // of the gradient.
    for (Integer x = 2; x < 118; ++x)
      for (Integer y = 4; y < 20; ++y) {
        const COLORREF c = pixel(b, x, y);
        // Ink is any pixel with red and green below 100; link-blue pixels also count, so the
        // markup caption passes either way.
        if (GetRValue(c) < 100 && GetGValue(c) < 100) ink = true;
        if (GetBValue(c) > 180 && GetRValue(c) < 90 && GetGValue(c) < 90) blue = true;
      }
    EXPECT_TRUE(ink) << StringToUtf8(caption);
    // Blue must appear exactly when the caption holds a link tag, so the plain caption must paint
    // no link-coloured pixel.
    EXPECT_EQ(blue, caption.find(u"<A") != String::npos) << StringToUtf8(caption);
    // Deleted on each pass so the next caption gets a fresh button at the same place.
    delete b;
  }
}

// ---- The grid button ----

class ButtonForm {
 public:
  explicit ButtonForm(UiFixture& Fx) : f(Fx.newForm(300, 100)) {
    Fx.show(f);
  }
  // Places a 40x23 button at X, y 10; group 0 leaves it ungrouped, as the link checks further down
  // rely on.
  TVynGridButton* Add(Integer X, Integer Group = 0) {
    auto* b = new TVynGridButton(f);
    b->SetParent(f);
    b->SetBounds(X, 10, 40, 23);
    b->SetGroupIndex(Group);
    return b;
  }
  TForm* f;
};

// Looks 0 to 6 each set a whole colour set, switch Flat on and clear BorderColor; 7 is out of
// range.
TEST_F(Buttons, LooksSetTheirColoursAndSevenChangesNothing) {
  ButtonForm form(*this);
  auto* b = form.Add(10);
  EXPECT_EQ(b->Width(), 40);
  struct Case {
    Integer look;
    TColor color, colorHot, colorDownTo, checkedTo, borderHot;
    bool rounded;
  };
  // Columns are look, Color, ColorHot, ColorDownTo, ColorCheckedTo, BorderHotColor and Rounded;
  // only look 0 is rounded, and looks 2 to 4 differ only in Color.
  const Case cases[] = {{0, 0x00EDF1F1, 0x00FAFCFC, 0x00D8E0E1, clNone, 0x00C3CECE, true},
                        {1, clBtnFace, 0x00EED2C1, clNone, clNone, 0x00C56A31, false},
                        {2, 0x00FDEADA, 0x00CCF4FF, 0x008ED3FF, 0x0055ADFF, 0x00000000, false},
                        {3, 0x00CFF0EA, 0x00CCF4FF, 0x008ED3FF, 0x0055ADFF, 0x00000000, false},
                        {4, 0x00ECE2E1, 0x00CCF4FF, 0x008ED3FF, 0x0055ADFF, 0x00000000, false},
                        {5, clBtnFace, clBtnFace, clNone, clNone, clNone, false},
                        {6, 0x00CAFFFF, 0x00A8F0FD, 0x007AE9FC, 0x009CDDED, 0x00808080, false}};
  for (const Case& c : cases) {
    // Flat is cleared before each SetLook, so the Flat check proves that SetLook itself turns it
    // on.
    b->SetFlat(false);
    b->SetLook(c.look);
    EXPECT_EQ(b->Look(), c.look);
    EXPECT_TRUE(b->Flat());
    EXPECT_EQ(b->Color(), c.color) << c.look;
    EXPECT_EQ(b->ColorHot(), c.colorHot) << c.look;
    EXPECT_EQ(b->ColorDownTo(), c.colorDownTo) << c.look;
    EXPECT_EQ(b->ColorCheckedTo(), c.checkedTo) << c.look;
    EXPECT_EQ(b->BorderHotColor(), c.borderHot) << c.look;
    EXPECT_EQ(b->Rounded(), c.rounded) << c.look;
    EXPECT_EQ(b->BorderColor(), clNone) << c.look;
  }
  // An out-of-range look is refused: Look stays 6 and Color keeps look 6's value.
  b->SetLook(7);
  EXPECT_EQ(b->Look(), 6);
  EXPECT_EQ(b->Color(), 0x00CAFFFF);
}

TEST_F(Buttons, GroupsKeepOneButtonDown) {
  ButtonForm form(*this);
  auto* one = form.Add(10, 1);
  auto* two = form.Add(60, 1);
  auto* other = form.Add(110, 2);
  pump();
  // A button in a group stays down after a click.
  click(one);
  EXPECT_TRUE(one->Down());
  click(two);
  EXPECT_TRUE(two->Down());
  EXPECT_FALSE(one->Down());  // pressing the second raised the first
  // Pressing a button of group 2 must leave group 1's down button alone.
  other->SetDown(true);
  EXPECT_TRUE(two->Down());   // another group
  click(two);
  EXPECT_TRUE(two->Down());   // AllowAllUp off: stays down
  // Set on one member only, AllowAllUp is expected on every button of group 1.
  two->SetAllowAllUp(true);
  EXPECT_TRUE(one->AllowAllUp());  // the group copies it
  click(two);
  EXPECT_FALSE(two->Down());
  // A plain button never stays down; a check button toggles.
  auto* plain = form.Add(160);
  // An ungrouped button in the default style refuses SetDown(true).
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
  // A check-style button toggles on each click even without a group.
  plain->SetStyle(TVynGridButtonStyle::tasCheck);
  click(plain);
  EXPECT_TRUE(plain->Down());
  click(plain);
  EXPECT_FALSE(plain->Down());
}

TEST_F(Buttons, TheDropDownPartOpensItsMenuInsteadOfClicking) {
  // Popup is overridden to record the screen point instead of showing a menu, so no menu loop
  // blocks the test.
  class RecordingMenu : public TPopupMenu {
   public:
    using TPopupMenu::TPopupMenu;
    std::vector<TPoint> At;
    void Popup(Integer X, Integer Y) override { At.push_back({X, Y}); }
  };
  ButtonForm form(*this);
  auto* b = form.Add(10);
  b->SetDropDownButton(true);
  auto* menu = new RecordingMenu(form.f);
  b->SetDropDownMenu(menu);
  Counter clicks, dropDowns;
  b->OnClick = clicks.Event();
  b->OnDropDown = dropDowns.Event();
  // The button is 40 wide, so x 35 falls within the right 12 pixels (28 to 39), the drop-down
  // part.
  clickAt(b, {35, 10});  // the right 12 pixels
  EXPECT_EQ(dropDowns.N, 1);
  EXPECT_EQ(clicks.N, 0);
  ASSERT_EQ(menu->At.size(), 1u);
  // The menu opens at the button's bottom-left corner: client (0, 23), 23 being the button's
  // height.
  EXPECT_EQ(menu->At[0], b->ClientToScreen({0, 23}));
  // x 10 lies in the main part, so the click goes to OnClick and not to the menu.
  clickAt(b, {10, 10});
  EXPECT_EQ(clicks.N, 1);
  // Deleting the menu must clear the button's reference, leaving no dangling pointer behind.
  delete menu;  // the button forgets it
  EXPECT_EQ(b->DropDownMenu(), nullptr);
}

TEST_F(Buttons, GlyphAndCaptionLayoutFollowsTheSpeedButtonsRules) {
  ButtonForm form(*this);
  auto* b = form.Add(10);
  b->SetBounds(10, 10, 100, 40);
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(16, 16);
  b->SetGlyph(glyph.get());
  b->SetCaption(u"Find");
  // The canvas gets the button's font so TextExtent measures the caption as the layout does.
  b->Canvas()->Font()->Assign(b->Font());
  const TSize t = b->Canvas()->TextExtent(u"Find");
  const TRect r = Rect(0, 0, 100, 40);
  struct Case {
    TButtonLayout layout;
    Integer margin, spacing;
    bool rtl;
    TPoint glyph;
    Integer textLeftOrTop;
  };
  // With a text width of 30: margin 5 and spacing -1 give text at 5+16+(100-5-16-30)/2 = 45; both
  // -1 give the glyph at (100-16-30)/3 = 18 and the text at 52; glyph y is (40-16)/2 = 12.
  const Integer tw = t.cx, th = t.cy;
  const Case cases[] = {
      // Centred with both -1... margin -1: (S - (G + spacing + T) + 1) / 2.
      {TButtonLayout::blGlyphLeft, -1, 4, false, {(100 - (16 + 4 + tw) + 1) / 2, 12}, (100 - (16 + 4 + tw) + 1) / 2 + 20},
      {TButtonLayout::blGlyphLeft, 5, 4, false, {5, 12}, 25},
      {TButtonLayout::blGlyphLeft, 5, -1, false, {5, 12}, 5 + 16 + (100 - 5 - 16 - tw) / 2},
      {TButtonLayout::blGlyphLeft, -1, -1, false, {(100 - 16 - tw) / 3, 12}, (100 - 16 - tw) / 3 * 2 + 16},
      {TButtonLayout::blGlyphRight, 5, 4, false, {100 - 5 - 16, 12}, 100 - 5 - 16 - 4 - tw},
      {TButtonLayout::blGlyphLeft, 5, 4, true, {100 - 5 - 16, 12}, 100 - 5 - 16 - 4 - tw},  // swapped
      {TButtonLayout::blGlyphTop, 2, 1, false, {42, 2}, 2 + 16 + 1},
      {TButtonLayout::blGlyphBottom, 2, 1, false, {42, 40 - 2 - 16}, 40 - 2 - 16 - 1 - th},
  };
  // Glyph right puts the glyph at 100-5-16 = 79 and the text left at 75-tw; right-to-left mirrors
  // glyph left into the same places; top and bottom centre the glyph at x (100-16)/2 = 42.
  for (const Case& c : cases) {
    b->SetLayout(c.layout);
    b->SetMargin(c.margin);
    b->SetSpacing(c.spacing);
    b->SetBiDiMode(c.rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
    TPoint g;
    TRect text;
    // Fills g with the glyph's top-left and text with the caption's rectangle, both inside r.
    b->LayoutContent(r, g, text);
    EXPECT_EQ(g, c.glyph) << static_cast<int>(c.layout) << " " << c.margin << " " << c.spacing;
    // Only the text's position along the layout axis is compared: left for the side layouts, top
    // for the top and bottom ones.
    const bool horizontal = c.layout == TButtonLayout::blGlyphLeft || c.layout == TButtonLayout::blGlyphRight;
    EXPECT_EQ(horizontal ? text.Left : text.Top, c.textLeftOrTop) << static_cast<int>(c.layout);
  }
  b->SetMargin(-5);  // below -1 is ignored
  // 2 is the margin left by the last case.
  EXPECT_EQ(b->Margin(), 2);
}

TEST_F(Buttons, TheDisabledAndShadowGlyphsAreDerivedFromTheGlyph) {
  ButtonForm form(*this);
  auto* b = form.Add(10);
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(4, 4);
  glyph->Canvas()->Brush()->SetColor(clFuchsia);  // the transparent colour (bottom-left)
  glyph->Canvas()->FillRect(Rect(0, 0, 4, 4));
  // In COLORREF order this pixel is red 0xC0, green 0x60, blue 0x30.
  glyph->Canvas()->SetPixels(1, 1, 0x3060C0);
  b->SetGlyph(glyph.get());
  // Grey: ((R + G + B) div 3) div 2 + 96.
  const Integer g = ((0xC0 + 0x60 + 0x30) / 3) / 2 + 96;
  EXPECT_EQ(b->GlyphDisabled()->Canvas()->Pixels(1, 1), static_cast<TColor>(g | (g << 8) | (g << 16)));
  // The shade paints every opaque pixel in one grey and keeps the transparent colour where it was.
  EXPECT_EQ(b->GlyphShade()->Canvas()->Pixels(1, 1), 0x808080);
  EXPECT_EQ(b->GlyphShade()->Canvas()->Pixels(0, 0), clFuchsia);
  // A disabled glyph set first is kept.
  auto* other = form.Add(60);
  auto mine = std::make_unique<TBitmap>();
  mine->SetSize(2, 2);
  other->SetGlyphDisabled(mine.get());
  other->SetGlyph(glyph.get());
  // Width 2, not the glyph's 4, shows that SetGlyph kept the disabled glyph set by hand instead of
  // deriving one.
  EXPECT_EQ(other->GlyphDisabled()->Width(), 2);
}

TEST_F(Buttons, TheThemeLookFollowsTheColourScheme) {
  // The scheme is off before the button exists, so adapting starts from look 1.
  SetThemeScheme(TThemeScheme::Off);
  ButtonForm form(*this);
  auto* b = form.Add(10);
  b->SetAutoThemeAdapt(true);
  EXPECT_EQ(b->Look(), 1);
  struct Case {
    TThemeScheme scheme;
    Integer look;
  };
  for (const Case& c : {Case{TThemeScheme::HomeStead, 3}, Case{TThemeScheme::Metallic, 4},
                        Case{TThemeScheme::NormalColor, 2}, Case{TThemeScheme::Off, 1}}) {
    SetThemeScheme(c.scheme);  // WM_THEMECHANGED reaches the button through its form
    EXPECT_EQ(b->Look(), c.look);
  }
  SetThemeScheme(TThemeScheme::Metallic);
  b->SetAutoThemeAdapt(false);
  // With adapting off, a look set by hand survives the next scheme change.
  b->SetLook(5);
  SetThemeScheme(TThemeScheme::HomeStead);
  EXPECT_EQ(b->Look(), 5);  // not adapting any more
  // Switching adapting back on applies the current scheme at once: HomeStead gives look 3.
  b->SetAutoThemeAdapt(true);
  EXPECT_EQ(b->Look(), 3);
  // A look set by hand while adapting is overwritten at the next system-change notice.
  b->SetLook(0);
  b->Perform(CM_WININICHANGE, 0, 0);  // the system-change notice also applies it
  EXPECT_EQ(b->Look(), 3);
}

TEST_F(Buttons, TheAcceleratorClicksAndTheActionLinkFollowsItsRules) {
  ButtonForm form(*this);
  auto* b = form.Add(10);
  b->SetCaption(u"&Find");
  Counter clicks;
  b->OnClick = clicks.Event();
  // Alt+F matches the ampersand in "&Find"; once the button is disabled the same key no longer
  // clicks it.
  key('F', {ssAlt});
  EXPECT_EQ(clicks.N, 1);
  b->SetEnabled(false);
  key('F', {ssAlt});
  EXPECT_EQ(clicks.N, 1);
  b->SetEnabled(true);

  auto* action = new TCustomAction(form.f);
  action->SetCaption(u"&Find");
  b->SetAction(action);
  // The link must be the grid button's own link class for the Is...Linked checks below.
  auto* link = DynCast<TVynGridButtonActionLink>(b->ActionLink());
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->IsCaptionLinked());
  // A caption differing from the action's breaks the link, so the later SetCaption through the
  // link leaves the button alone.
  b->SetCaption(u"Other");
  EXPECT_FALSE(link->IsCaptionLinked());
  link->SetCaption(u"Changed");
  EXPECT_EQ(b->Caption(), u"Other");  // not linked: nothing happens

  EXPECT_FALSE(link->IsCheckedLinked());  // no group
  b->SetGroupIndex(3);
  b->SetAllowAllUp(true);
  EXPECT_TRUE(link->IsCheckedLinked());   // Down (false) equals Checked (false)
  // The button's group 3 differs from the action's, so the group index is not linked until the
  // action gets 3 too.
  EXPECT_FALSE(link->IsGroupIndexLinked());
  action->SetGroupIndex(3);
  EXPECT_TRUE(link->IsGroupIndexLinked());
  // Once linked, the link writes a new group index through to the button.
  link->SetGroupIndex(4);
  EXPECT_EQ(b->GroupIndex(), 4);
}

TEST_F(Buttons, HotFlatButtonsPaintTheirHotColour) {
  ButtonForm form(*this);
  auto* b = form.Add(10);
  b->SetLook(1);
  b->SetColorHot(clLime);
  pump();
  // Form pixel (30,30) is the button's client (20,20), inside its 40x23 rectangle; unhovered, it
  // shows look 1's face colour.
  EXPECT_EQ(pixel(form.f, 10 + 20, 10 + 20), ColorToRGB(clBtnFace));
  mouseMove(b, {20, 12});
  EXPECT_TRUE(b->MouseInControl());
  EXPECT_EQ(pixel(form.f, 10 + 20, 10 + 20), ColorToRGB(clLime));
  // Moving to a form point outside the button clears the hot state.
  mouseMove(form.f, {250, 80});
  EXPECT_FALSE(b->MouseInControl());
}

}  // namespace
