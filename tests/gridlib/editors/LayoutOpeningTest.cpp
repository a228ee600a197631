// The drop-down edit's construction, its button and formatting rectangle,
// and how its window opens: where, how large, and what a refusal or a
// closing reports.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "platform/ui/NewStyleControls.h"

namespace {

// Adds plain(), whose window's size is only the control plus its border; the position cases rely
// on this for their 82-high arithmetic.
class LayoutOpeningTest : public EditorsFixture {
 protected:
  // The picker's window without header and footer: 150 wide (the control),
  // 82 high (the control and a border of 1 above and below).
  TEditPicker* plain(Integer Left = 20, Integer Top = 20) {
    TEditPicker* p = onForm(Left, Top);
    p->DropDownHeader()->SetVisible(false);
    p->DropDownFooter()->SetVisible(false);
    return p;
  }
  // The edit's top on the screen.
  Integer screenTop(TControl* c) { return c->ClientToScreen(TPoint{0, 0}).Y - (c->Height() - c->ClientHeight()) / 2; }
};

TEST_F(LayoutOpeningTest, ConstructionGivesThePartsDefaults) {
  TProbeDropDown* p = onForm<TProbeDropDown>(20, 20, false);
  EXPECT_EQ(p->Width(), 200);
  EXPECT_EQ(p->DropDownButtonWidth(), 17);
  EXPECT_EQ(p->DropDownColor(), 0xFFFFFF);
  EXPECT_EQ(p->DropDownColorTo(), clNone);
  EXPECT_EQ(p->DropDownBorderColor(), 0);
  EXPECT_EQ(p->DropDownBorderWidth(), 1);
  EXPECT_TRUE(p->DropDownShadow());
  EXPECT_TRUE(p->DropDownSizeable());
  EXPECT_EQ(p->DropDownWidth(), 0);
  EXPECT_EQ(p->DropDownHeight(), 0);
  EXPECT_EQ(p->DropPosition(), TDropPosition::dpAuto);
  EXPECT_EQ(p->DropDownGradient(), TGradientDirection::gdHorizontal);
  EXPECT_TRUE(p->EditorEnabled());
  EXPECT_FALSE(p->ReadOnly());
  EXPECT_EQ(p->SelectionColorStyle(), TSelectionColorStyle::scOffice2007);
  EXPECT_EQ(p->SelectionColor(), 0xD7FFFD);
  EXPECT_EQ(p->SelectionColorTo(), 0x58D4FC);
  EXPECT_EQ(Text(p->Version()), "1.0.3.1");
  EXPECT_FALSE(p->DroppedDown());
  // Both read -1 until a size is set with the grip, as the grip test shows when UserWidth takes
  // the dragged width.
  EXPECT_EQ(p->UserWidth(), -1);
  EXPECT_EQ(p->UserHeight(), -1);
  EXPECT_TRUE(p->FocusDraw());
  EXPECT_FALSE(p->ForceShadow());
  EXPECT_FALSE(p->DropDownEnabled());
  EXPECT_EQ(p->GetComponentStyle(), TZUVStyle::tsOffice2003Blue);
  EXPECT_EQ(p->EditType(), TDropDownEditType::etString);
  EXPECT_EQ(Text(p->Text()), "");
  ASSERT_NE(p->DropDownForm(), nullptr);
  EXPECT_FALSE(p->DropDownForm()->Visible());
  EXPECT_EQ(p->DropDownForm()->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_TRUE(p->DropDownForm()->CancelOnDeActivate());
  ASSERT_NE(p->DropDownButton(), nullptr);
  EXPECT_EQ(p->DropDownButton()->Width(), 17);
  EXPECT_EQ(p->DropDownButton()->Button()->ButtonStyle(), TDropDownButtonStyle::bsDropDown);
  // Header and footer settings.
  EXPECT_TRUE(p->DropDownHeader()->Visible());
  EXPECT_EQ(p->DropDownHeader()->Height(), 22);
  EXPECT_EQ(Text(p->DropDownHeader()->Font()->Name()), "Tahoma");
  // The footer keeps the platform's default font (Tahoma as well).
  EXPECT_EQ(Text(p->DropDownFooter()->Font()->Name()), Text(TFont().Name()));
  EXPECT_TRUE(p->DropDownFooter()->SizeGrip());
  // SetVersion leaves Version unchanged, so the value is fixed by the picker.
  p->SetVersion(u"9.9");
  EXPECT_EQ(Text(p->Version()), "1.0.3.1");
}

TEST_F(LayoutOpeningTest, TheButtonAndTheEditRectangleFollowBorderCtl3dFlatAndTheControlsStyle) {
  struct Case {
    const char* Name;
    TBorderStyle Border;
    bool Ctl3D, Flat, NewStyle;
    TRect Button;  // left, top, right, bottom in the edit
  };
  // Example, "single 3-D": the button runs from 179 to 196, 17 wide, and from 0 to 17 high; with
  // no border or old-style controls it sits flush right, from 183 to 200.
  const Case cases[] = {
      {"single 3-D", TBorderStyle::bsSingle, true, false, true, {179, 0, 196, 17}},
      {"single 3-D flat", TBorderStyle::bsSingle, true, true, true, {180, 2, 197, 20}},
      {"single flat (no 3-D)", TBorderStyle::bsSingle, false, false, true, {181, 1, 198, 20}},
      {"no border", TBorderStyle::bsNone, true, false, true, {183, 1, 200, 20}},
      {"single 3-D, old controls", TBorderStyle::bsSingle, true, false, false, {183, 1, 200, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // This is a global switch, so it is put back to true at the end of every pass; otherwise later
    // cases and tests would run with old-style controls.
    SetNewStyleControls(c.NewStyle);
    TProbeDropDown* p = onForm<TProbeDropDown>();
    p->SetAutoSize(false);
    p->SetBorderStyle(c.Border);
    p->SetCtl3D(c.Ctl3D);
    p->SetFlat(c.Flat);
    // AutoSize off and fixed 200 x 21 bounds keep every case measured against the same edit size.
    p->SetBounds(20, 20, 200, 21);
    p->AdjustLayout();
    EXPECT_EQ(p->DropDownButton()->BoundsRect(), c.Button);
    // The formatting rectangle stops three pixels before the button's
    // width from the client's right edge.
    const TRect r = p->GetEditRect();
    const bool single = c.Border == TBorderStyle::bsSingle;
    EXPECT_EQ(r.Left, single ? 1 : 2);
    EXPECT_EQ(r.Top, single ? 1 : 3);
    // The right edge is ClientWidth - 17 - 3: the button's 17 plus a gap of 3 pixels.
    EXPECT_EQ(r.Right, p->ClientWidth() - 17 - 3);
    EXPECT_EQ(r.Bottom, p->ClientHeight() + 1);
    RECT applied{};
    // EM_GETRECT reads the rectangle the edit window actually uses; its left edge is one pixel
    // further right than GetEditRect's when Ctl3D is off.
    SendMessageW(p->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&applied));
    EXPECT_EQ(applied.Left, r.Left + (c.Ctl3D ? 0 : 1));
    SetNewStyleControls(true);
    DropAllWindows();
  }
}

TEST_F(LayoutOpeningTest, AButtonWiderThanTheEditLeavesAnEmptyRectangleNeverAnInvertedOne) {
  TProbeDropDown* p = onForm<TProbeDropDown>();
  // With a 400-wide button, ClientWidth - 400 - 3 is negative; Right is held at Left, which gives
  // a width of 0.
  p->SetDropDownButtonWidth(400);
  const TRect r = p->GetEditRect();
  EXPECT_EQ(r.Right, r.Left);
}

TEST_F(LayoutOpeningTest, AFontThatNeedsMoreHeightGrowsTheEditToItsMinimumAndTheButtonFollows) {
  TProbeDropDown* p = onForm<TProbeDropDown>();
  p->SetAutoSize(false);
  p->SetHeight(21);
  // A 28-point font needs more than the 21 pixels just set, which the ASSERT makes sure of before
  // the layout.
  p->Font()->SetSize(28);
  const Integer need = p->GetMinHeight();
  ASSERT_GT(need, 21);
  p->AdjustLayout();
  pump();
  EXPECT_EQ(p->Height(), need);
  // AdjustLayout raises the height to exactly GetMinHeight, and the button keeps 4 pixels less
  // than the edit.
  EXPECT_EQ(p->DropDownButton()->Height(), need - 4);
}

TEST_F(LayoutOpeningTest, TheWindowOpensBelowOrAboveAsThePositionAndTheScreenBottomSay) {
  struct Case {
    const char* Name;
    TDropPosition Position;
    Integer EditScreenTop;  // -1: where the form puts it
    bool Below;
  };
  // The window is 82 high; the screen 1080: below while 82 + top < 1080.
  const Case cases[] = {
      {"auto, room below", TDropPosition::dpAuto, -1, true},
      {"auto, one pixel of room", TDropPosition::dpAuto, 1080 - 82 - 1, true},
      {"auto, at the exact boundary", TDropPosition::dpAuto, 1080 - 82, false},
      {"auto, near the bottom", TDropPosition::dpAuto, 1040, false},
      {"down near the bottom", TDropPosition::dpDown, 1040, true},
      {"up with room below", TDropPosition::dpUp, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditPicker* p = plain();
    p->SetDropPosition(c.Position);
    // The form is moved by the difference, so that the edit's top lands on the requested screen
    // row.
    if (c.EditScreenTop >= 0) {
      const TPoint now = form->ClientToScreen(TPoint{p->Left(), p->Top()});
      form->SetTop(form->Top() + c.EditScreenTop - now.Y);
    }
    const TPoint at = form->ClientToScreen(TPoint{p->Left(), p->Top()});
    p->ShowDropDown();
    TDropDownForm* f = p->DropDownForm();
    ASSERT_TRUE(f->Visible());
    EXPECT_EQ(f->Height(), 82);
    EXPECT_EQ(f->Width(), 150);
    EXPECT_EQ(f->Left(), at.X);
    // Below, the window starts at the edit's bottom row (top + Height - 1) and overlaps it by one
    // pixel; above, the window's 82 pixels end where the edit's top begins.
    EXPECT_EQ(f->Top(), c.Below ? at.Y + p->Height() - 1 : at.Y - 82);
    // The back end got the final place before it showed the window.
    EXPECT_EQ(info(f)->Params.Bounds, f->BoundsRect());
    p->HideDropDown(false);
    DropAllWindows();
  }
}

TEST_F(LayoutOpeningTest, TheSizeComesFromTheSettingsTheControlOrTheEditWithHeaderAndFooter) {
  struct Case {
    const char* Name;
    Integer Width, Height;
    bool Header, Footer, Control;
    TSize Expected;
  };
  const Case cases[] = {
      {"from the control", 0, 0, false, false, true, {150, 82}},
      {"with header and footer", 0, 0, true, true, true, {150, 2 + 22 + 22 + 80}},
      {"explicit", 300, 120, true, true, true, {300, 120}},
      // 2 + 22 is raised to the smallest height.
      {"no control: the edit's width", 0, 0, true, false, false, {200, 50}},
      {"never below 80 x 50", 10, 10, false, false, true, {80, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditPicker* p = onForm();
    p->DropDownHeader()->SetVisible(c.Header);
    p->DropDownFooter()->SetVisible(c.Footer);
    p->SetDropDownWidth(c.Width);
    p->SetDropDownHeight(c.Height);
    if (!c.Control) p->SetControl(nullptr);
    p->ShowDropDown();
    TDropDownForm* f = p->DropDownForm();
    EXPECT_EQ(f->Width(), c.Expected.cx);
    EXPECT_EQ(f->Height(), c.Expected.cy);
    if (c.Control) {
      // The control stands inside the border, below the header.
      EXPECT_EQ(p->Inner->Parent(), f);
      // Inside the window, the control sits 1 pixel in for the border, and a further 22 down when
      // the header shows.
      EXPECT_EQ(p->Inner->Top(), 1 + (c.Header ? 22 : 0));
      EXPECT_EQ(p->Inner->Left(), 1);
    }
    p->HideDropDown(false);
    DropAllWindows();
  }
}

TEST_F(LayoutOpeningTest, ASizeGivenWithTheGripIsKeptForTheNextOpeningAndNeverBelowTheMinimum) {
  TEditPicker* p = onForm();
  p->ShowDropDown();
  TDropDownForm* f = p->DropDownForm();
  ASSERT_NE(f->Footer(), nullptr);
  TVynFooter* footer = f->Footer();
  // The grip point is taken 4 pixels inside the footer's bottom-right corner.
  const TPoint grip = footer->ClientToScreen(TPoint{footer->Width() - 4, footer->Height() - 4});
  const TSize before{f->Width(), f->Height()};
  // The footer's grip starts the window's own sizing loop.
  whenIdle({[&] { screenMove({grip.X + 60, grip.Y + 40}); }, [&] { screenUp({grip.X + 60, grip.Y + 40}); }});
  screenDown(grip);
  pump();
  EXPECT_EQ(f->Width(), before.cx + 60);
  EXPECT_EQ(f->Height(), before.cy + 40);
  // Sizing is logged by the picker while the window is dragged.
  EXPECT_NE(std::find(p->Log.begin(), p->Log.end(), "Sizing"), p->Log.end());
  key(VK_RETURN);
  ASSERT_FALSE(f->Visible());
  // After Enter closes the window, the dragged width is kept as UserWidth, and the next opening
  // uses it.
  EXPECT_EQ(p->UserWidth(), before.cx + 60);
  p->ShowDropDown();
  EXPECT_EQ(f->Width(), before.cx + 60);
  EXPECT_EQ(f->Height(), before.cy + 40);
  // Shrinking far stops at 80 x 50.
  const TPoint grip2 = footer->ClientToScreen(TPoint{footer->Width() - 4, footer->Height() - 4});
  whenIdle({[&] { screenMove({grip2.X - 500, grip2.Y - 500}); }, [&] { screenUp({grip2.X - 500, grip2.Y - 500}); }});
  screenDown(grip2);
  pump();
  EXPECT_EQ(f->Width(), 80);
  EXPECT_EQ(f->Height(), 50);
}

TEST_F(LayoutOpeningTest, ARefusedOpeningShowsNothingKeepsTheFocusAndReportsNoClosing) {
  TEditPicker* p = onForm();
  p->SetFocus();
  pump();
  bool refuse = true;
  Integer dropUps = 0;
  // The handler's accept decides the opening; while refuse is true, every opening is turned down.
  auto dd = OnEvent(p->OnDropDown, [&](TObject*, bool& accept) { accept = !refuse; });
  auto du = OnEvent(p->OnDropUp, [&](TObject*, bool) { ++dropUps; });
  clickButton(p);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_FALSE(p->DropDownForm()->Visible());
  // Both the form's Visible property and the window's own visibility are checked, so a window
  // shown without the flag would also fail.
  EXPECT_FALSE(IsWindowVisible(p->DropDownForm()->Handle()));
  EXPECT_TRUE(p->Focused());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // An opening that never happened reports no closing.
  EXPECT_EQ(dropUps, 0);
  // Nothing counts as a deactivation: the next click opens at once.
  refuse = false;
  // A refused opening sets no closing time, so this second click opens at once without the 250 ms
  // wait.
  clickButton(p);
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_TRUE(p->DropDownForm()->Visible());
}

TEST_F(LayoutOpeningTest, AHandlerThatRaisesBeforeTheWindowShowsLeavesItHidden) {
  TEditPicker* p = onForm();
  // The exception goes to the dialog log instead of out of clickButton, and the window is never
  // shown.
  auto dd = OnEvent(p->OnDropDown, [&](TObject*, bool&) { throw Exception(u"no list today"); });
  clickButton(p);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_FALSE(p->DropDownForm()->Visible());
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("no list today"));
}

TEST_F(LayoutOpeningTest, AHandlerThatRaisesWhileClosingStillLeavesTheWindowHiddenAndTheFlagCleared) {
  TEditPicker* p = onForm();
  // Even when OnDropUp raises during the Escape, the window is hidden and DroppedDown is cleared.
  auto du = OnEvent(p->OnDropUp, [&](TObject*, bool) { throw Exception(u"closing failed"); });
  p->ShowDropDown();
  ASSERT_TRUE(p->DroppedDown());
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_FALSE(p->DropDownForm()->Visible());
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("closing failed"));
}

TEST_F(LayoutOpeningTest, EscapePutsBackTheOpeningTextAndEnterKeepsTheNewOne) {
  struct Case {
    Word Key;
    bool Cancelled;
    const char* Text;
  };
  // Escape restores the text held at the opening and reports cancelled; Enter keeps the typed "XY"
  // and reports not cancelled.
  for (const Case& c : {Case{VK_ESCAPE, true, "before"}, Case{VK_RETURN, false, "beforeXY"}}) {
    SCOPED_TRACE(c.Text);
    TEditPicker* p = onForm();
    p->SetText(u"before");
    std::vector<bool> reports;
    auto du = OnEvent(p->OnDropUp, [&](TObject*, bool cancelled) { reports.push_back(cancelled); });
    p->ShowDropDown();
    // OldText is taken when the window opens, and it is what Escape restores.
    EXPECT_EQ(Text(p->OldText()), "before");
    // Keys typed in the window's control reach the edit.
    key(VK_END);
    type(u"XY");
    EXPECT_EQ(Text(p->Text()), "beforeXY");
    key(c.Key);
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_EQ(Text(p->Text()), c.Text);
    // Exactly one closing is reported, and the focus returns to the edit.
    EXPECT_EQ(reports, std::vector<bool>{c.Cancelled});
    EXPECT_TRUE(p->Focused());
    DropAllWindows();
  }
}

}  // namespace
