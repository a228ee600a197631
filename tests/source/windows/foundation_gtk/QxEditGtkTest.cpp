// The data-aware edit under the GTK back end on a real X server (Xvfb
// under ctest): an input method's Chinese commit lands whole in a bound
// edit, Tab leaves it and writes the text to the field, and the unfocused
// edit shows on the screen exactly what it paints headless. With
// FERROWICK_SHOT_DIR set, the screen's pictures are saved there for a
// person to look at. Every wait pumps the toolkit a bounded number of times.
#include <gtest/gtest.h>

#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

class QxEditGtkTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxIntl();
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeQxIntl();
  }

  // A form with a customer's name and amount in bound edits and a plain
  // edit, which has the focus, to leave them for.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 360, 140);
    form->SetCaption(u"客戶資料");
    auto* cds = new TClientDataSet(form);
    cds->SetName(u"Customers");
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 20);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(String(u"高雄港務")), Variant(1234.5)});
    static_cast<TFloatField*>(cds->FieldByName(u"AMOUNT"))->SetDisplayFormat(u"#,##0.00");
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    auto* name = new TqxDBEdit(form);
    name->SetName(u"NameEdit");
    name->SetParent(form);
    name->SetBounds(10, 10, 300, 24);
    name->SetDataSource(source);
    name->SetDataField(u"CORP_NAME");
    auto* amount = new TqxDBEdit(form);
    amount->SetName(u"AmountEdit");
    amount->SetParent(form);
    amount->SetBounds(10, 44, 300, 24);
    amount->SetDataSource(source);
    amount->SetDataField(u"AMOUNT");
    amount->Frame()->SetEnabled(true);
    auto* other = new TEdit(form);
    other->SetName(u"Other");
    other->SetParent(form);
    other->SetBounds(10, 80, 300, 24);
    other->SetTabOrder(2);
    form->SetActiveControl(other);  // the bound edits show unfocused
    return form;
  }
};

TEST_F(QxEditGtkTest, UnfocusedEditsShowOnTheScreenWhatTheyPaintHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "qxdbedit");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the edits' surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 100) << "the name and the right-aligned amount carry text";
}

TEST_F(QxEditGtkTest, AChineseCommitLandsWholeInTheEditAndTabWritesItToTheField) {
  TForm* form = makeForm();
  auto* name = static_cast<TqxDBEdit*>(form->FindComponent(u"NameEdit"));
  auto* cds = static_cast<TClientDataSet*>(form->FindComponent(u"Customers"));
  showAndWait(form);
  name->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return name->Focused(); }));
  name->SelectAll();
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺灣貿易股份有限公司");
  const String want = u"臺灣貿易股份有限公司";
  EXPECT_TRUE(pumpUntil([&] { return name->Text() == want; })) << StringToUtf8(name->Text());
  putKey(form, GDK_KEY_Tab, true);
  putKey(form, GDK_KEY_Tab, false);
  EXPECT_TRUE(pumpUntil([&] { return !name->Focused(); }));
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"CORP_NAME")->AsString() == want; }))
      << StringToUtf8(cds->FieldByName(u"CORP_NAME")->AsString());
  EXPECT_EQ(name->Text(), want) << "the unfocused edit shows the field";
  saveShot(form, "qxdbedit-commit-gtk");
  form->Free();
}

}  // namespace
