// The main window in the test process on the GTK back end (a private Xvfb
// under ctest): "匯出至Excel", clicked with real input, puts its text on the
// system clipboard, and the spreadsheet server's paste finds it there and
// saves the workbook. The X server shows the busy cursor over the window
// from the start of the work (the list's first record), and afterwards the
// cursor it showed before. The save dialog is answered through the back
// end's file chooser hook. Every wait pumps the window layer until a
// condition holds, a bounded number of times.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "GtkWindowFixture.h"
#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

// Keeps the cursor the server shows at the first record move.
class TCursorWatch : public TObject {
 public:
  explicit TCursorWatch(gtktest::XPointer& X) : x_(X) {}
  std::optional<unsigned long> AtWork;
  void Scrolled(TDataSet* DataSet) {
    (void)DataSet;
    if (!AtWork) AtWork = x_.CursorShown();
  }

 private:
  gtktest::XPointer& x_;
};

class ExportGtkTest : public apptest::GtkWindowFixture {
 protected:
  testsupport::TempFolder out_{"ferrowick-gtk-export"};
};

TEST_F(ExportGtkTest, TheExportGoesThroughTheSystemClipboardIntoASavedWorkbookUnderTheBusyCursor) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  ASSERT_EQ(f->CDS_DataMaster->RecordCount(), 4);

  // The cursor the server shows when the work starts: at the list's first
  // record.
  TCursorWatch watch(x_);
  f->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent(&watch, &TCursorWatch::Scrolled);

  const TPoint button = f->SpeedButton3->ClientToScreen(TPoint(f->SpeedButton3->Width() / 2, 12));
  x_.MoveTo(button.X, button.Y);
  ASSERT_TRUE(PumpUntil([&] { return Mouse->CursorPos() == button; }));
  const unsigned long normal = x_.CursorShown();
  ChooseFile(out_.File(u"customers"));
  x_.Click();
  ASSERT_TRUE(PumpUntil([&] { return watch.AtWork.has_value() && Screen->Cursor() == crDefault; }));
  EXPECT_NE(*watch.AtWork, normal) << "the busy cursor did not reach the display before the work";
  EXPECT_TRUE(PumpUntil([&] { return x_.CursorShown() == normal; })) << "the normal cursor did not come back";

  // The clipboard carried the text to the paste, which saved it.
  const String text = Clipboard()->AsText();
  EXPECT_EQ(text.substr(0, 5), u"客戶編號\t");
  EXPECT_NE(text.find(u"\x7F"
                      u"C0004\t"),
            String::npos);
  ASSERT_TRUE(std::filesystem::exists(out_.File("customers.xls")));
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {out_.File(u"customers.xls")});
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  EXPECT_EQ(sheet.OlePropertyGet(u"Name").AsString(), u"Sheet1");
  EXPECT_EQ(sheet.OlePropertyGet(u"Range", {u"A1"}).OlePropertyGet(u"Value").AsString(), u"客戶編號");
  EXPECT_EQ(sheet.OlePropertyGet(u"Range", {u"A5"}).OlePropertyGet(u"Value").AsString(),
            u"\x7F"
            u"C0004");
  EXPECT_EQ(sheet.OlePropertyGet(u"Range", {u"C2"}).OlePropertyGet(u"Value").AsString(), u"台北文具");
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
