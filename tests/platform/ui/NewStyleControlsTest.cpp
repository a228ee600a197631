// The new-style controls setting: on unless switched, and a switch holds
// until switched back (the edits read it at each layout and paint).
#include <gtest/gtest.h>

#include "platform/ui/NewStyleControls.h"

TEST(NewStyleControlsTest, IsOnByDefaultAndASwitchHoldsUntilSwitchedBack) {
  EXPECT_TRUE(NewStyleControls());
  SetNewStyleControls(false);
  EXPECT_FALSE(NewStyleControls());
  EXPECT_FALSE(NewStyleControls());
  SetNewStyleControls(true);
  EXPECT_TRUE(NewStyleControls());
}
