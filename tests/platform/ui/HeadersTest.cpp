// The window layer's headers pull in no toolkit. Besides this unit, the
// build makes one unit per public header (each header alone, then the
// check of ToolkitFree.h), so a new header is checked as soon as it exists.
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
#include "ToolkitFree.h"

#include <gtest/gtest.h>

TEST(UiHeadersTest, PublicHeadersStandAlone) {
  // Reaching this test means every unit of the check compiled without any
  // toolkit.
  SUCCEED();
}
