// A data grid under the GTK back end on a real X server (Xvfb under
// ctest): the wheel moves one record per notch, Down and PgDn move the
// records, and an input method's commit of several Chinese characters
// lands whole in a cell and in its field. Every wait pumps the toolkit
// until a condition holds, a bounded number of times.
#include <gtest/gtest.h>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

class GtkGridTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    RegisterDBControlClasses();
  }
  void putKey(guint keyval) {
    putKey(form, keyval, true);
    putKey(form, keyval, false);
  }
  using GtkFixture::putKey;

  TForm* form = nullptr;
};

TEST_F(GtkGridTest, ADataGridScrollsByWheelAndKeysAndTakesAChineseCommitWhole) {
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 460, 300);
  form->SetCaption(u"客戶資料");
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CODE", TFieldType::ftString, 8);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  cds->CreateDataSet();
  for (Integer i = 1; i <= 60; ++i) cds->AppendRecord({Variant(u"C" + IntToStr(100 + i)), Variant(u"客戶 " + IntToStr(i))});
  cds->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* grid = new TDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 420, 240);
  grid->SetDataSource(source);
  form->Show();
  GtkWidget* w = gtk().Widget(form->Handle());
  ASSERT_TRUE(pumpUntil([&] { return w && gtk_widget_get_mapped(w) && !gtk().DrawPending(form->Handle()); }))
      << "the form's window was not mapped and drawn";
  grid->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));

  // The wheel: one record per notch.
  const TPoint at = grid->ClientToScreen({200, 100});
  putScroll(form, at, GDK_SCROLL_DOWN);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 2; })) << cds->RecNo();
  putScroll(form, at, GDK_SCROLL_DOWN);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3; })) << cds->RecNo();
  putScroll(form, at, GDK_SCROLL_UP);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 2; })) << cds->RecNo();

  // Down and PgDn.
  putKey(GDK_KEY_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3; })) << cds->RecNo();
  const Integer page = grid->VisibleRowCount();
  putKey(GDK_KEY_Page_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3 + page; })) << cds->RecNo();
  EXPECT_EQ(grid->Row(), page) << "the current record at the bottom row";

  // A committed composition of several characters into the NAME cell.
  grid->SetSelectedIndex(1);
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "客戶資料");
  const String want = u"客戶資料";
  EXPECT_TRUE(pumpUntil([&] {
    return grid->InplaceEditor() && grid->InplaceEditor()->Visible() && grid->InplaceEditor()->Text() == want;
  })) << (grid->InplaceEditor() ? StringToUtf8(grid->InplaceEditor()->Text()) : std::string("no editor"));
  putKey(GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"NAME")->AsString() == want; }))
      << StringToUtf8(cds->FieldByName(u"NAME")->AsString());

  // What the screen shows, for a person to look at.
  saveShot(form, "grid-gtk");
}

}  // namespace
