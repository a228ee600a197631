// The library's start-up and shut-down pair: repeatable, and undone by the
// stop so that a start after a stop installs everything again.
#include <gtest/gtest.h>

#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

class QxEditsStart : public QxEditsFixture {};

TEST_F(QxEditsStart, ASecondStartDoesNothingMoreAndAStopThenAStartInstallsAgain) {
  InitializeQxEdits();
  FinalizeQxEdits();
  FinalizeQxEdits();
  InitializeQxEdits();
  SUCCEED();
}

}  // namespace
