// Keys between the drop-down window and its edit, the drop button and its
// reopening guard, and the activation the window takes and gives back.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "platform/graphics/ImgList.h"

namespace {

// Adds nothing to EditorsFixture; where a test loops, it calls DropAllWindows at the end of each
// pass so that the next pass builds a fresh picker with no window left over.
class KeysActivationTest : public EditorsFixture {};

// Each row gives a starting state (editor enabled or not, window open or not), one key with its
// shift state, and whether the window must be open afterwards, so the same key is checked for both
// opening and closing.
TEST_F(KeysActivationTest, TheOpeningAndClosingKeysWithTheEditorEnabledAndDisabled) {
  struct Case {
    const char* Name;
    bool EditorEnabled, Open;
    Word Key;
    TShiftState Shift;
    bool OpenAfter;
  };
  const Case cases[] = {
      {"F4 opens", true, false, VK_F4, {}, true},
      {"Alt+Down opens", true, false, VK_DOWN, {ssAlt}, true},
      {"Alt+Up opens", true, false, VK_UP, {ssAlt}, true},
      {"Enter opens nothing", true, false, VK_RETURN, {}, false},
      {"Ctrl+Enter opens nothing", true, false, VK_RETURN, {ssCtrl}, false},
      {"F4 closes", true, true, VK_F4, {}, false},
      {"Alt+Up closes", true, true, VK_UP, {ssAlt}, false},
      {"Alt+Down closes", true, true, VK_DOWN, {ssAlt}, false},
      {"Enter closes", true, true, VK_RETURN, {}, false},
      {"Escape closes", true, true, VK_ESCAPE, {}, false},
      {"Ctrl+Enter keeps it open", true, true, VK_RETURN, {ssCtrl}, true},
      {"Ctrl+Tab keeps it open", true, true, VK_TAB, {ssCtrl}, true},
      {"disabled editor: F4 opens", false, false, VK_F4, {}, true},
      {"disabled editor: Alt+Down opens", false, false, VK_DOWN, {ssAlt}, true},
      {"disabled editor: a letter opens nothing", false, false, 'A', {}, false},
      {"disabled editor: F4 closes", false, true, VK_F4, {}, false},
      {"disabled editor: Enter closes", false, true, VK_RETURN, {}, false},
      {"disabled editor: Escape closes", false, true, VK_ESCAPE, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditPicker* p = onForm();
    // The editor setting and the focus come first, with a pump, so that the key goes to a focused
    // picker in the row's mode before any window opens.
    p->SetEditorEnabled(c.EditorEnabled);
    p->SetFocus();
    pump();
    if (c.Open) p->ShowDropDown();
    // ASSERT rather than EXPECT: a wrong starting state would make the key test a different case,
    // and an ASSERT failing inside the loop ends the whole test there.
    ASSERT_EQ(p->DroppedDown(), c.Open);
    key(c.Key, c.Shift);
    EXPECT_EQ(p->DroppedDown(), c.OpenAfter);
    // Both the picker's flag and the window's own visibility are checked, so a flag that clears
    // while the window stays shown still fails.
    EXPECT_EQ(p->DropDownForm()->Visible(), c.OpenAfter);
    DropAllWindows();
  }
}

TEST_F(KeysActivationTest, ADisabledEditorTakesNoTypingAndAClickOnItOpensTheWindow) {
  TEditPicker* p = onForm();
  p->SetText(u"fixed");
  p->SetEditorEnabled(false);
  p->SetFocus();
  pump();
  // With the editor disabled the typed characters change nothing, so the text stays "fixed" and no
  // window opens from typing.
  type(u"abc");
  EXPECT_EQ(Text(p->Text()), "fixed");
  EXPECT_FALSE(p->DroppedDown());
  // The point (20, 8) lies on the edit area, not on the button, so this shows that a click
  // anywhere on a disabled editor opens the window.
  clickAt(p, TPoint{20, 8});
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(KeysActivationTest, KeysTypedInTheWindowOrItsControlReachTheEditWithNoKeyData) {
  for (bool inControl : {true, false}) {
    SCOPED_TRACE(inControl ? "in the control" : "in the window itself");
    TEditPicker* p = onForm();
    // In the window-itself pass the focus control is cleared, and the explicit SetFocus below then
    // gives the focus to the window's handle.
    if (!inControl) p->SetFocusControl(nullptr);
    p->ShowDropDown();
    if (!inControl) ::SetFocus(p->DropDownForm()->Handle());
    // Confirms where the focus sits before the key: on the inner control's handle or on the
    // window's handle.
    EXPECT_EQ(GetFocus(), inControl ? p->Inner->Handle() : p->DropDownForm()->Handle());
    {
      // The spy unhooks before the windows go.
      MessageSpy spy(p);
      // While the spy is attached, every message the edit receives is recorded.
      key('K');
      std::vector<std::pair<UINT, WPARAM>> seen;
      for (const auto& m : spy.Messages)
        if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_KEYUP) {
          seen.emplace_back(m.Msg, m.WParam);
          // Each key message must carry an LParam of 0, that is, no repeat count, scan code or
          // flags.
          EXPECT_EQ(m.LParam, 0);
        }
      // The order must be exactly down, char, up, with the char in lower case because no Shift is
      // held; the text becoming "k" with the window still open shows that the key was taken as
      // typing.
      const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, 'K'}, {WM_CHAR, 'k'}, {WM_KEYUP, 'K'}};
      EXPECT_EQ(seen, expected);
      EXPECT_EQ(Text(p->Text()), "k");
      EXPECT_TRUE(p->DroppedDown());
    }
    DropAllWindows();
  }
}

// Tab pressed while the window itself holds the focus is the drop-down's
// key like any other: it reaches the edit as a key down, puts no tab into
// the text, and neither closes the window nor moves the focus elsewhere.
TEST_F(KeysActivationTest, TabInTheWindowItselfReachesTheEditAndMovesNoFocus) {
  TEditPicker* p = onForm();
  p->SetText(u"abc");
  p->SetFocusControl(nullptr);
  p->ShowDropDown();
  ::SetFocus(p->DropDownForm()->Handle());
  {
    MessageSpy spy(p);
    key(VK_TAB);
    bool down = false;
    // Only a Tab key down is looked for; any other messages the spy saw do not matter here.
    for (const auto& m : spy.Messages) down = down || (m.Msg == WM_KEYDOWN && m.WParam == VK_TAB);
    EXPECT_TRUE(down) << "the key down reaches the edit";
  }
  EXPECT_EQ(Text(p->Text()), "abc");
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_EQ(GetFocus(), p->DropDownForm()->Handle());
  DropAllWindows();
}

TEST_F(KeysActivationTest, TheDropButtonOfAnOpenWindowClosesItAndOpensAgainOnlyAfter250Ms) {
  TEditPicker* p = onForm();
  clickButton(p);
  ASSERT_TRUE(p->DroppedDown());
  // The press takes the activation from the window, which closes; the
  // release finds it closed a moment ago.
  clickButton(p);
  EXPECT_FALSE(p->DroppedDown());
  // advance moves the fixture's clock. At exactly 250 ms after the closing, the click is still
  // refused; one millisecond more lets it open, so more than 250 ms must pass.
  advance(250);
  clickButton(p);
  EXPECT_FALSE(p->DroppedDown()) << "exactly 250 ms after the closing";
  advance(1);
  clickButton(p);
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(KeysActivationTest, AClickOnTheOwnerFormClosesTheWindowCancelledOrNotAsTheFormSays) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled on deactivation" : "kept on deactivation");
    TEditPicker* p = onForm();
    p->SetText(u"old");
    std::vector<bool> reports;
    // Each closing appends the cancelled flag it reports, so the vector shows both how many
    // closings there were and what each one said.
    auto du = OnEvent(p->OnDropUp, [&](TObject*, bool c) { reports.push_back(c); });
    p->ShowDropDown();
    // The setting is made after the opening, so it is the value in force at the closing that
    // decides.
    p->DropDownForm()->SetCancelOnDeActivate(cancel);
    // End puts the caret after "old", so the typed text appends and the text becomes "oldnew".
    key(VK_END);
    type(u"new");
    EXPECT_EQ(Text(p->Text()), "oldnew");
    // The point (300, 250) on the owner form lies away from the picker, so the click only takes
    // the activation.
    clickAt(form, TPoint{300, 250});
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_EQ(Text(p->Text()), cancel ? "old" : "oldnew");
    // Exactly one closing is reported, and its flag matches the form's setting; the activation
    // then returns to the owner form.
    EXPECT_EQ(reports, std::vector<bool>{cancel});
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    DropAllWindows();
  }
}

TEST_F(KeysActivationTest, TheOwnerKeepsAnActiveCaptionAndTheEditGetsNoExitWhileTheWindowIsOpen) {
  TEditPicker* p = onForm();
  p->SetFocus();
  pump();
  // Both spies are attached before the opening so that they catch the WM_NCACTIVATE messages sent
  // while the window takes the activation.
  MessageSpy edit(p);
  MessageSpy owner(form);
  p->ShowDropDown();
  ASSERT_EQ(GetActiveWindow(), p->DropDownForm()->Handle());
  WINDOWINFO wi;
  ASSERT_TRUE(GetWindowInfo(form->Handle(), &wi));
  EXPECT_EQ(wi.dwWindowStatus & WS_ACTIVECAPTION, WS_ACTIVECAPTION);
  // The owner was told it lost the activation, then to show it active.
  std::vector<WPARAM> nc;
  for (const auto& m : owner.Messages)
    if (m.Msg == WM_NCACTIVATE) nc.push_back(m.WParam);
  // At least two messages: the first one (FALSE) tells the owner it lost the activation, and the
  // last one (TRUE) redraws its caption as active.
  ASSERT_GE(nc.size(), 2u);
  EXPECT_EQ(nc.front(), static_cast<WPARAM>(FALSE));
  EXPECT_EQ(nc.back(), static_cast<WPARAM>(TRUE));
  // Enter closes the window, and the focus comes back to the edit without a CM_EXIT, so the edit
  // still counts as focused.
  key(VK_RETURN);
  EXPECT_TRUE(edit.Only({CM_EXIT}).empty());
  EXPECT_TRUE(p->Focused());
}

TEST_F(KeysActivationTest, APressOutsideEveryWindowOfTheProgramClosesTheWindowAsCancelled) {
  TEditPicker* p = onForm();
  p->SetText(u"old");
  p->ShowDropDown();
  key(VK_END);
  type(u"new");
  // The press and release at screen point (1900, 1000) fall outside the program's windows; the
  // text going back to "old" shows that the closing counted as cancelled.
  screenDown({1900, 1000});
  screenUp({1900, 1000});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(Text(p->Text()), "old");
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // A press outside with nothing open changes nothing.
  screenDown({1900, 1000});
  EXPECT_EQ(GetActiveWindow(), form->Handle());
}

TEST_F(KeysActivationTest, TheFocusFrameOfADisabledEditorIsDrawnInTheHighlightColour) {
  for (bool editorEnabled : {false, true}) {
    SCOPED_TRACE(editorEnabled ? "editor enabled" : "editor disabled");
    TEditPicker* p = onForm();
    p->SetText(u"x");
    p->SetEditorEnabled(editorEnabled);
    p->SetFocus();
    pump();
    // The invalidate and pump force a repaint, so the pixel read below comes from a fresh paint
    // done with the current focus.
    p->Invalidate();
    pump();
    // Inside the frame, right of the text, left of the button.
    const COLORREF inside = pixel(p, p->ClientWidth() - 17 - 10, p->ClientHeight() / 2);
    if (editorEnabled) EXPECT_NE(inside, ColorToRGB(clHighlight));
    else EXPECT_EQ(inside, ColorToRGB(clHighlight));
    DropAllWindows();
  }
}

TEST_F(KeysActivationTest, FreedImageListsControlsAndFocusControlsAreForgottenWhoeverOwnedThem) {
  TEditPicker* p = onForm();
  // The image list and the two edits are owned by another form, not by the picker's form.
  TForm* other = newForm(100, 100);
  auto* images = new TImageList(other);
  auto* control = new TEdit(other);
  auto* focus = new TEdit(other);
  p->SetImages(images);
  p->SetControl(control);
  p->SetFocusControl(focus);
  // Freeing their owner frees all three objects, and each of the picker's three references must
  // read null afterwards.
  other->Free();
  EXPECT_EQ(p->Images(), nullptr);
  EXPECT_EQ(p->Control(), nullptr);
  EXPECT_EQ(p->FocusControl(), nullptr);
  // Nothing reaches the freed objects afterwards.
  p->ShowDropDown();
  pump();
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(KeysActivationTest, TheWheelOverTheEditAndOverTheOpenWindowStepsTheChoice) {
  TEditPicker* p = onForm();
  // A wheel step of -1 gives StepNext and +1 gives StepPrevious, in that order in the log.
  wheel(p, -1);
  wheel(p, 1);
  EXPECT_EQ(p->Log, (std::vector<std::string>{"StepNext", "StepPrevious"}));
  p->Log.clear();
  p->SetFocusControl(nullptr);
  p->ShowDropDown();
  wheel(p->DropDownForm(), -1);
  // Contains is used over the window because further entries may appear there besides StepNext.
  EXPECT_THAT(p->Log, ::testing::Contains("StepNext"));
}

}  // namespace
