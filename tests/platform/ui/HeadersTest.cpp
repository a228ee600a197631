// The window layer's headers pull in no toolkit, all of them together.
// Besides this unit, the build makes one unit per header (each header
// alone, then the check of BackendFree.h: ferrowick_header_check).
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CustomHints.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "tests/support/BackendFree.h"

#include <gtest/gtest.h>

TEST(UiHeadersTest, PublicHeadersStandAlone) {
  // Reaching this test means every unit of the check compiled without any
  // toolkit.
  SUCCEED();
}
