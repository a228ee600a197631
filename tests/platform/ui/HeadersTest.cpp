// The window layer's headers pull in no toolkit: a GTK, GLib, Cairo or
// Pango header reaching this unit would define these macros.
#include "platform/ui/ActnList.h"
#include "platform/ui/Backend.h"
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
#include "platform/ui/gtk/GtkBackend.h"
#include "platform/ui/headless/Headless.h"

#if defined(GTK_MAJOR_VERSION) || defined(GDK_MAJOR_VERSION) || defined(G_BEGIN_DECLS) || \
    defined(GLIB_MAJOR_VERSION) || defined(CAIRO_VERSION_MAJOR) || defined(PANGO_VERSION_MAJOR)
#error "a public header of the window layer includes a toolkit header"
#endif

#include <gtest/gtest.h>

TEST(UiHeadersTest, PublicHeadersStandAlone) {
  // Reaching this test means the unit above compiled without any toolkit.
  SUCCEED();
}
