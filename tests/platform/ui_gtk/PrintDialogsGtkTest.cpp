// The print and page-setup dialogs as real windows on the X server: mapped,
// drawn with their texts, and closed by their buttons.
#include <cstdlib>

#include "platform/graphics/Printers.h"
#include "platform/ui/Dialogs.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"

namespace {

class PrintDialogsGtkTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    SetPrinterOutput(u"recording");
  }
  void TearDown() override {
    SetPrinterOutput(String());
    GtkFixture::TearDown();
  }
  // Waits for a form of that class to be mapped and drawn, counts its dark
  // pixels (saved as name.png under FERROWICK_SHOT_DIR), then closes it
  // with result.
  void Shoot(gtktest::TTimedSteps& steps, const String& className, const std::string& name, TModalResult result) {
    steps.Until([this, className] {
      shown = Screen->ActiveCustomForm();
      return shown && shown->ClassName() == className && gdkWindow(shown) &&
             gdk_window_is_viewable(gdkWindow(shown)) && !gtk().DrawPending(shown->Handle());
    });
    steps.Then([this, name] { dark = darkPixelsShown(shown, name); });
    steps.Finally([this, result] {
      if (shown) shown->SetModalResult(result);
    });
  }
  TCustomForm* shown = nullptr;
  Integer dark = 0;
};

TEST_F(PrintDialogsGtkTest, ThePrintDialogIsAWindowOnTheServerWithItsTexts) {
  TPrintDialog d(nullptr);
  d.SetOptions({TPrintDialogOption::poPageNums, TPrintDialogOption::poPrintToFile});
  d.SetMinPage(1);
  d.SetMaxPage(12);
  d.SetFromPage(2);
  d.SetToPage(5);
  d.SetPrintRange(TPrintRange::prPageNums);
  gtktest::TTimedSteps steps;
  Shoot(steps, u"TPrintDialogForm", "print-dialog-gtk", mrCancel);
  steps.Start();
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(steps.Done()) << "the dialog was mapped and drawn in time";
  EXPECT_GT(dark, 300) << "labels and values drawn on the server";
}

TEST_F(PrintDialogsGtkTest, ThePageSetupIsAWindowOnTheServerAndTakesOk) {
  PAGESETUPDLGW r{};
  r.lStructSize = sizeof(r);
  r.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
  r.rtMargin = RECT{750, 1000, 750, 1000};
  gtktest::TTimedSteps steps;
  Shoot(steps, u"TPageSetupForm", "page-setup-gtk", mrOk);
  steps.Start();
  EXPECT_TRUE(PageSetupDlg(&r));
  EXPECT_TRUE(steps.Done()) << "the dialog was mapped and drawn in time";
  EXPECT_GT(dark, 300);
  EXPECT_EQ(r.rtMargin, (RECT{750, 1000, 750, 1000}));
  GlobalFree(r.hDevMode);
  GlobalFree(r.hDevNames);
}

}  // namespace
