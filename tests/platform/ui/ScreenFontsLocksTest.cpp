// Screen->Fonts (the Windows faces the font configuration maps and the
// installed families, sorted, each once) and the lock keys' toggles in the
// keyboard state, Num Lock as Caps Lock.
#include <algorithm>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class ScreenFontsLocksTest : public UiFixture {};

TEST_F(ScreenFontsLocksTest, ScreenFontsHoldTheMappedWindowsFacesAndTheInstalledFamilies) {
  TStrings* fonts = Screen->Fonts();
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(Screen->Fonts(), fonts) << "read once";
  struct TCase {
    const char16_t* face;
    bool listed;
  };
  const TCase cases[] = {
      {u"Tahoma", true},            // a Windows face the configuration maps
      {u"新細明體", true},          // a Chinese one
      {u"MS Shell Dlg 2", true},    //
      {u"DejaVu Sans", true},       // an installed family
      {u"Noto Serif CJK TC", true}, // the Chinese family drawn
      {u"ferrowick-default", false},// the configuration's own fallback marker
      {u"No Such Face", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(fonts->IndexOf(c.face) >= 0, c.listed) << StringToUtf8(c.face);
  // Sorted as a sorted string list sorts, each name once.
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.SetDuplicates(TDuplicates::dupAccept);
  for (Integer i = 0; i < fonts->Count(); ++i) sorted.Add(fonts->Strings(i));
  ASSERT_EQ(sorted.Count(), fonts->Count());
  for (Integer i = 0; i < fonts->Count(); ++i) {
    EXPECT_EQ(fonts->Strings(i), sorted.Strings(i)) << i;
    if (i) {
      EXPECT_FALSE(SameText(fonts->Strings(i - 1), fonts->Strings(i))) << StringToUtf8(fonts->Strings(i));
    }
  }
}

TEST_F(ScreenFontsLocksTest, LockKeysToggleOnEachPressAndMayBeSet) {
  TForm* f = newForm();
  show(f);
  for (Word vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
    SCOPED_TRACE(vk);
    const bool before = (GetKeyState(vk) & 1) != 0;
    key(vk);
    EXPECT_EQ((GetKeyState(vk) & 1) != 0, !before);
    keyDown(vk);
    EXPECT_EQ((GetKeyState(vk) & 1) != 0, before) << "the toggle turns on the press";
    EXPECT_NE(GetKeyState(vk) & 0x8000, 0);
    keyDown(vk);
    EXPECT_EQ((GetKeyState(vk) & 1) != 0, before) << "a repeat does not toggle";
    keyUp(vk);
    EXPECT_EQ(GetKeyState(vk) & 0x8000, 0);
    key('A');
    EXPECT_EQ((GetKeyState(vk) & 1) != 0, before) << "other keys leave it";
    // Set as the program (or a test) sets the keyboard state.
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[vk] = static_cast<BYTE>(before ? 0 : 1);
    SetKeyboardState(state);
    EXPECT_EQ((GetKeyState(vk) & 1) != 0, !before);
    state[vk] = static_cast<BYTE>(before ? 1 : 0);
    SetKeyboardState(state);
  }
}

}  // namespace
