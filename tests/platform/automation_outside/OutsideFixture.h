// The fixture of the checks by LibreOffice: headless window layer, a
// temporary folder, skipped without soffice (failed under CI=true); after
// each test running servers are dropped and the clipboard emptied.
#pragma once

#include <gtest/gtest.h>

#include "platform/automation/Automation.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"
#include "tests/support_ui/UiFixture.h"

class OutsideFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    lotest::SkipOrFailWithoutSoffice();
  }
  void TearDown() override {
    DropRunningOleServers();
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
    UiFixture::TearDown();
  }
  testsupport::TempFolder dir{"ferrowick-outside"};
};
