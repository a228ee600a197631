// The print preview on a real X server (Xvfb under ctest): a Chinese text
// with its header and footer shown at "Fit Width" and at 100 %, the X
// server's picture against the headless one. With FERROWICK_SHOT_DIR set
// both pictures are saved there (qx-print-preview-*-headless.png and
// -gtk.png).
#include <gtest/gtest.h>

#include <string>

#include "QxRichTextGtkFixture.h"
#include "platform/graphics/Printers.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrtfprintpreview.h"

namespace {

class QxRtfPreviewGtkTest : public QxRichTextGtkFixture {};

// The preview of a Chinese customer note, at the zoom list's Entry.
TForm* MakePreview(Integer Entry) {
  auto* source = TForm::CreateNew<TForm>(Application);
  auto* edit = new TqxDBRichEdit(source);
  edit->SetBounds(0, 0, 400, 200);
  static_cast<TControl*>(edit)->SetParent(source);
  String text;
  for (int i = 1; i <= 40; ++i)
    text += Utf8ToString("第" + std::to_string(i) + "段：客戶資料的說明文字，台北市中正區重慶南路一段。\r\n");
  edit->Lines()->SetText(text);
  edit->PrintHeader()->SetCenterText(u"客戶資料報表");
  edit->PrintHeader()->SetLineSeparator(true);
  edit->PrintFooter()->SetRightText(u"機密文件");
  edit->PrintFooter()->SetLineSeparator(true);
  auto* f = Create<TqxRtfPreviewForm>(Application);
  f->SetPosition(TPosition::poDesigned);
  f->SetLeft(20);
  f->SetTop(20);
  f->Initialize(edit);
  f->Show();
  Application->ProcessMessages();
  if (Entry != 5) {
    f->zoomCombo->SetItemIndex(Entry);
    f->zoomComboChange(f->zoomCombo);
  }
  return f;
}

TEST_F(QxRtfPreviewGtkTest, ThePreviewLooksAsItDoesHeadlessAtFitWidthAndAtOneHundredPercent) {
  struct Case {
    Integer entry;
    const char* name;
  };
  for (const Case c : {Case{5, "qx-print-preview-fit-width"}, Case{2, "qx-print-preview-100"}}) {
    SCOPED_TRACE(c.name);
    const TScreenComparison shot = compareWithHeadless([&] { return MakePreview(c.entry); }, c.name);
    ASSERT_EQ(shot.Width, 711);
    EXPECT_EQ(shot.SurfaceDiffers, 0) << "the window's surface under GTK differs from the headless one";
    EXPECT_LT(shot.ServerDiffers, shot.Width * shot.Height / 100) << "what the server shows";
    EXPECT_GT(shot.Dark, 200) << "the page carries text";
  }
}

}  // namespace
