// The status bar: where its panels lie whatever their widths, the texts
// and bevels drawn in them, the one simple panel, the sizing grip of a
// sizeable form and its drag, and a disabled bar's embossed texts.
#include <functional>

#include "UiTestControls.h"
#include "platform/ui/ComCtrls.h"

namespace {

class StatusBarTest : public UiFixture {
 protected:
  // A shown status bar along the bottom of a 300 x 100 form, panels as given.
  TStatusBar* makeBar(std::initializer_list<std::pair<const char16_t*, Integer>> panels,
                      TFormBorderStyle border = TFormBorderStyle::bsSizeable) {
    TForm* f = newForm(300, 100);
    f->SetBorderStyle(border);
    auto* s = new TStatusBar(f);
    s->SetParent(f);
    for (const auto& [text, width] : panels) {
      TStatusPanel* p = s->Panels()->Add();
      p->SetText(text);
      p->SetWidth(width);
    }
    show(f);
    return s;
  }
  // Pixels of a box of the bar darker than mid-grey: text.
  Integer darkPixels(TControl* c, Integer left, Integer right, Integer top = 4, Integer bottom = -1) {
    if (bottom < 0) bottom = c->Height() - 3;
    Integer dark = 0;
    for (Integer y = top; y < bottom; ++y)
      for (Integer x = left; x < right; ++x)
        if (GetRValue(pixel(c, x, y)) < 80 && GetGValue(pixel(c, x, y)) < 80) ++dark;
    return dark;
  }
};

TEST_F(StatusBarTest, AStatusBarMadeInCodeSitsAlongTheBottom) {
  TStatusBar* s = makeBar({});
  TForm* f = static_cast<TForm*>(s->Parent());
  EXPECT_EQ(s->Align(), TAlign::alBottom);
  EXPECT_EQ(s->Height(), 19);
  EXPECT_EQ(s->BoundsRect(), (TRect{0, 81, 300, 100}));
  f->SetClientHeight(150);
  EXPECT_EQ(s->Top(), 131);
  EXPECT_TRUE(s->SizeGrip());
  EXPECT_FALSE(s->SimplePanel());
  TStatusPanel* p = s->Panels()->Add();
  EXPECT_EQ(p->Width(), 50);
  EXPECT_EQ(p->Bevel(), TStatusPanelBevel::pbLowered);
  EXPECT_EQ(p->Alignment(), TAlignment::taLeftJustify);
}

TEST_F(StatusBarTest, PanelsRunFromTheLeftAndTheLastReachesTheRightEdge) {
  TStatusBar* s = makeBar({{u"hint", 100}, {u"CAP", 32}, {u"NUM", 32}, {u"", 18}});
  TStatusPanels* panels = s->Panels();
  const struct {
    const char* Step;
    std::function<void()> Do;
    TRect P0, P1, Last;
  } steps[] = {
      {"as made", [] {}, {0, 2, 98, 19}, {100, 2, 130, 19}, {164, 2, 300, 19}},
      {"first widened",
       [&] { panels->Items(0)->SetWidth(150); },
       {0, 2, 148, 19},
       {150, 2, 180, 19},
       {214, 2, 300, 19}},
      {"a negative width counts as none",
       [&] { panels->Items(0)->SetWidth(-4); },
       {},
       {0, 2, 30, 19},
       {64, 2, 300, 19}},
      {"the first past the right edge is cut there and hides the rest",
       [&] { panels->Items(0)->SetWidth(400); },
       {0, 2, 300, 19},
       {},
       {}},
      {"the last removed: the one before reaches the edge",
       [&] {
         panels->Items(0)->SetWidth(100);
         panels->Delete(3);
       },
       {0, 2, 98, 19},
       {100, 2, 130, 19},
       {132, 2, 300, 19}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    step.Do();
    EXPECT_EQ(s->PanelRect(0), step.P0);
    EXPECT_EQ(s->PanelRect(1), step.P1);
    EXPECT_EQ(s->PanelRect(panels->Count() - 1), step.Last);
  }
  EXPECT_EQ(s->PanelRect(-1), TRect{});
  EXPECT_EQ(s->PanelRect(panels->Count()), TRect{});
  s->SetSimplePanel(true);
  EXPECT_EQ(s->PanelRect(0), TRect{}) << "no panel is shown with the simple panel";
}

TEST_F(StatusBarTest, EachPanelDrawsItsTextWhereItsAlignmentSaysAndItsBevel) {
  TStatusBar* s = makeBar({{u"WWW", 120}, {u"WWW", 120}, {u"", 60}});
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const struct {
    const char* Name;
    TAlignment Alignment;
    Integer InkFrom, InkTo;  // the third of the panel the text is in
  } aligned[] = {
      {"left", TAlignment::taLeftJustify, 0, 40},
      {"centre", TAlignment::taCenter, 40, 80},
      {"right", TAlignment::taRightJustify, 80, 118},
  };
  for (const auto& a : aligned) {
    SCOPED_TRACE(a.Name);
    s->Panels()->Items(1)->SetAlignment(a.Alignment);
    pump();
    for (Integer third = 0; third < 3; ++third) {
      const Integer from = 120 + third * 40 + 2, to = 120 + third * 40 + 38;
      if (120 + a.InkFrom < to && 120 + a.InkTo > from) EXPECT_GT(darkPixels(s, from, to), 5) << third;
      else EXPECT_EQ(darkPixels(s, from, to), 0) << third;
    }
  }
  // The first panel's text is on the left of the first panel only.
  EXPECT_GT(darkPixels(s, 2, 40), 5);
  EXPECT_EQ(darkPixels(s, 60, 118), 0);
  // The bevels: the frame's top-left and bottom-right corners, the gap
  // between panels in the bar's face.
  const struct {
    const char* Name;
    TStatusPanelBevel Bevel;
    COLORREF TopLeft, BottomRight;
  } bevels[] = {
      {"lowered", TStatusPanelBevel::pbLowered, shadow, light},
      {"raised", TStatusPanelBevel::pbRaised, light, shadow},
      {"none", TStatusPanelBevel::pbNone, face, face},
  };
  for (const auto& b : bevels) {
    SCOPED_TRACE(b.Name);
    s->Panels()->Items(0)->SetBevel(b.Bevel);
    pump();
    EXPECT_EQ(pixel(s, 0, 2), b.TopLeft);
    EXPECT_EQ(pixel(s, 60, 2), b.TopLeft);
    EXPECT_EQ(pixel(s, 117, 18), b.BottomRight);
    EXPECT_EQ(pixel(s, 118, 10), face) << "the gap to the next panel";
    EXPECT_EQ(pixel(s, 60, 1), face) << "the margin above";
  }
  // A new text shows without anything else asking for a repaint.
  s->Panels()->Items(2)->SetText(u"MMMM");
  pump();
  EXPECT_GT(darkPixels(s, 242, 290), 5);
}

TEST_F(StatusBarTest, TheSimplePanelShowsItsTextInsteadOfThePanels) {
  TStatusBar* s = makeBar({{u"", 100}, {u"WWWW", 100}}, TFormBorderStyle::bsSingle);
  s->SetSimpleText(u"Saving");
  pump();
  EXPECT_EQ(darkPixels(s, 2, 90), 0) << "the simple text waits for SimplePanel";
  EXPECT_GT(darkPixels(s, 102, 190), 5);
  s->SetSimplePanel(true);
  pump();
  EXPECT_GT(darkPixels(s, 2, 90), 5);
  EXPECT_EQ(darkPixels(s, 102, 190), 0) << "the panels' texts are not drawn";
  EXPECT_EQ(pixel(s, 0, 2), GetSysColor(COLOR_BTNFACE)) << "the simple panel has no bevel";
  s->SetSimpleText(u"");
  pump();
  EXPECT_EQ(darkPixels(s, 2, 290), 0);
  s->SetSimplePanel(false);
  pump();
  EXPECT_GT(darkPixels(s, 102, 190), 5);
  EXPECT_EQ(pixel(s, 0, 2), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(StatusBarTest, TheSizeGripShowsOnlyOnASizeableFormsBar) {
  const struct {
    const char* Name;
    TFormBorderStyle Border;
    bool SizeGrip;
    bool Shown;
  } cases[] = {
      {"sizeable", TFormBorderStyle::bsSizeable, true, true},
      {"sizeable tool window", TFormBorderStyle::bsSizeToolWin, true, true},
      {"grip off", TFormBorderStyle::bsSizeable, false, false},
      {"single border", TFormBorderStyle::bsSingle, true, false},
      {"dialog", TFormBorderStyle::bsDialog, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStatusBar* s = makeBar({{u"", 100}}, c.Border);
    s->SetSizeGrip(c.SizeGrip);
    pump();
    const TRect grip = s->SizeGripRect();
    Integer ridges = 0;
    for (Integer y = 4; y < 19; ++y)
      for (Integer x = 284; x < 300; ++x) ridges += pixel(s, x, y) != GetSysColor(COLOR_BTNFACE);
    if (c.Shown) {
      EXPECT_EQ(grip.Right, 300);
      EXPECT_EQ(grip.Bottom, 19);
      EXPECT_GT(grip.Width(), 8);
      // The ridges, more than the panel's frame alone (its right and bottom edges).
      EXPECT_GT(ridges, 40);
    } else {
      EXPECT_EQ(grip, TRect{});
      EXPECT_LT(ridges, 35);
    }
    DropAllWindows();
  }
}

TEST_F(StatusBarTest, ADragFromTheGripSizesTheForm) {
  TStatusBar* s = makeBar({{u"", 100}});
  TForm* f = static_cast<TForm*>(s->Parent());
  const Integer width = f->Width(), height = f->Height();
  const TPoint grip = s->ClientToScreen({s->Width() - 4, s->Height() - 4});
  // The pointer over the grip shows the diagonal sizing cursor; over a panel, not.
  mouseMove(s, {40, 10});
  EXPECT_NE(GetCursor(), Screen->Cursors(crSizeNWSE));
  mouseMove(s, {s->Width() - 4, s->Height() - 4});
  EXPECT_EQ(GetCursor(), Screen->Cursors(crSizeNWSE));
  whenIdle({[&] { screenMove({grip.X + 60, grip.Y + 30}); }, [&] { screenUp({grip.X + 60, grip.Y + 30}); }});
  screenDown(grip);
  EXPECT_EQ(f->Width(), width + 60);
  EXPECT_EQ(f->Height(), height + 30);
  EXPECT_EQ(s->Top(), f->ClientHeight() - 19) << "the bar follows the bottom";
  EXPECT_EQ(s->Width(), f->ClientWidth());
  // A press on a panel sizes nothing.
  screenDown(s->ClientToScreen({40, 10}));
  screenMove(s->ClientToScreen({90, 40}));
  screenUp(s->ClientToScreen({90, 40}));
  EXPECT_EQ(f->Width(), width + 60);
  EXPECT_EQ(f->Height(), height + 30);
  // Nor on the grip's place of a form that cannot be sized.
  f->SetBorderStyle(TFormBorderStyle::bsSingle);
  pump();
  const TPoint corner = s->ClientToScreen({s->Width() - 4, s->Height() - 4});
  screenDown(corner);
  screenMove({corner.X + 50, corner.Y + 50});
  screenUp({corner.X + 50, corner.Y + 50});
  EXPECT_EQ(f->Width(), width + 60);
}

TEST_F(StatusBarTest, ADisabledBarEmbossesItsTexts) {
  TStatusBar* s = makeBar({{u"WWWW", 100}});
  s->SetEnabled(false);
  pump();
  EXPECT_EQ(darkPixels(s, 2, 96), 0);
  // The text in the shadow colour over its copy in the highlight colour
  // (smoothed edges blend them with the face).
  const Integer face = GetGValue(GetSysColor(COLOR_BTNFACE));
  Integer light = 0, shadow = 0;
  for (Integer y = 4; y < 17; ++y)
    for (Integer x = 3; x < 96; ++x) {
      light += GetGValue(pixel(s, x, y)) > face + 5;
      shadow += GetGValue(pixel(s, x, y)) + 40 < face;
    }
  EXPECT_GT(light, 5);
  EXPECT_GT(shadow, 5);
}

}  // namespace
