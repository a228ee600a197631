// The locate dialog on a real X server (Xvfb under ctest), its texts in
// Traditional Chinese from a connected settings component: a name typed
// through GTK's input method is found by a click of the server's pointer
// on First, which closes the form. With FERROWICK_SHOT_DIR set, the
// server's picture of the form is saved there.
#include <gtest/gtest.h>

#include "QxEditsGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "tests/source/windows/dialogs/QxLocateTestSupport.h"
#include "tests/support_gtk/TimedSteps.h"

namespace {

struct Shown : TObject {
  TqxLocateDlg* form = nullptr;
  void Init(TqxLocateDlg* f) { form = f; }
};

using QxLocateGtkTest = QxEditsGtkFixture;

TEST_F(QxLocateGtkTest, AChineseNameTypedThroughTheInputMethodIsLocated) {
  ASSERT_TRUE(x.Open());
  TForm* owner = TForm::CreateNew<TForm>(Application);
  auto* intl = new TqxIntl(owner);
  qxlocatetest::SetChineseLocateTexts(intl);
  intl->SetConnected(true);

  auto* cds = new TClientDataSet(owner);
  cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
  cds->CreateDataSet();
  const char16_t* names[] = {u"王小明", u"李大同", u"王美麗", u"張三"};
  for (Integer i = 0; i < 4; ++i) cds->AppendRecord({Variant(i + 1), Variant(names[i]), Variant(u"臺北")});
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
  cds->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
  cds->First();
  auto* source = new TDataSource(owner);
  source->SetDataSet(cds);
  auto* dialog = new TqxLocateDialog(owner);
  dialog->SetDataSource(source);
  dialog->SetCaption(u"尋找客戶");
  dialog->SetSearchField(u"NAME");
  Shown shown;
  dialog->OnInitDialog = TqxOnInitLocateDlgEvent(&shown, &Shown::Init);

  gtktest::TTimedSteps s(20, 30000);
  auto f = [&] { return shown.form; };
  s.Until([&] { return f() && f()->HandleAllocated() && f()->Visible(); });
  s.Then([&] { EXPECT_TRUE(showsText(f(), 200)) << "the server shows the form drawn"; });
  s.Then([&] { f()->SearchValue->SetFocus(); });
  s.Until([&] { return f()->SearchValue->Focused(); });
  s.Then([&] {
    GtkIMContext* im = gtk().ImContext(f()->Handle());
    ASSERT_NE(im, nullptr);
    g_signal_emit_by_name(im, "preedit-start");
    g_signal_emit_by_name(im, "commit", "王美");
    g_signal_emit_by_name(im, "preedit-end");
  });
  s.Until([&] { return f()->SearchValue->Text() == u"王美"; });
  s.Then([&] { shoot(f(), "qx-locate-gtk"); });
  s.Then([&] {
    const TRect r = f()->FirstButton->ClientRect();
    clickAt(f()->FirstButton, {r.Right / 2, r.Bottom / 2});
  });
  // The form is the application's until Execute frees it.
  auto open = [&] {
    for (Integer i = 0; i < Application->ComponentCount(); ++i)
      if (Application->Components(i) == f()) return f()->Visible();
    return false;
  };
  s.Until([&] { return !open(); });
  s.Finally([&] {
    // Past the deadline the form is cancelled so that the test ends.
    if (open()) f()->SetModalResult(mrCancel);
  });
  s.Start();
  const bool answer = dialog->Execute();
  // The last steps see the form gone.
  EXPECT_TRUE(pumpUntil([&] { return s.Over(); }));
  EXPECT_TRUE(s.Done());
  EXPECT_TRUE(answer);
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 3);
  EXPECT_EQ(dialog->FieldValue(), u"王美");
  owner->Free();
}

}  // namespace
