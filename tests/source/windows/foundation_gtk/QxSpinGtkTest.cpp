// The spin edit and the combo buttons under the GTK back end on a real X
// server (Xvfb under ctest): a form of spin edits (framed, flat) and combo
// buttons shows on the screen exactly the pixels it paints headless; a
// bound date spin edit steps its day by a real click on its up half and by
// the Up key, and Tab writes the day to the field. With FERROWICK_SHOT_DIR
// set, the screen's pictures are saved there for a person to look at.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/db/DBClient.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

class QxSpinGtkTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    TFormatSettings& fs = FormatSettings();
    fs.DateSeparator = u'/';
    fs.ShortDateFormat = u"dd/MM/yyyy";
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeQxIntl();
  }

  // Spin edits framed and flat, a classic combo button with a caption and
  // one disabled; nothing focused, so both back ends paint the same.
  static TForm* makeForm() {
    InitializeQxIntl();
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 360, 160);
    form->SetCaption(u"數量與日期");
    auto* count = new TqxDBSpinEdit(form);
    count->SetParent(form);
    count->SetBounds(10, 10, 120, 24);
    count->SetValue(42);
    auto* flat = new TqxDBSpinEdit(form);
    flat->SetParent(form);
    flat->SetBounds(10, 50, 120, 24);
    flat->ButtonEffects()->SetFlat(true);
    flat->SetValue(7.5);
    auto* framed = new TqxDBSpinEdit(form);
    framed->SetParent(form);
    framed->SetBounds(10, 90, 120, 24);
    framed->Frame()->SetEnabled(true);
    framed->SetValue(3);
    auto* button = new TqxComboButton(form);
    button->SetParent(form);
    button->SetBounds(160, 10, 80, 24);
    button->SetCaption(u"查詢");
    auto* off = new TqxComboButton(form);
    off->SetParent(form);
    off->SetBounds(160, 50, 80, 24);
    off->SetCaption(u"停用");
    off->SetEnabled(false);
    return form;
  }
  TLocaleGuard locale;
};

TEST_F(QxSpinGtkTest, SpinEditsAndButtonsShowOnTheScreenWhatTheyPaintHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "qxspin");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the form's surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 100) << "the edits and buttons carry text";
}

TEST_F(QxSpinGtkTest, AClickOnTheUpHalfAndTheUpKeyStepTheDayAndTabWritesIt) {
  InitializeQxIntl();
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 300, 120);
  form->SetCaption(u"開戶日");
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(TDateTime(EncodeDate(2024, 1, 30)))});
  cds->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* spin = new TqxDBSpinEdit(form);
  spin->SetParent(form);
  spin->SetBounds(10, 10, 140, 24);
  spin->SetDataSource(source);
  spin->SetDataField(u"OPENED");
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 60, 100, 24);
  showAndWait(form);
  spin->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return spin->Focused(); }));
  spin->SetSelStart(0);
  spin->SetSelLength(0);

  TqxTimerSpeedButton* up = spin->Button()->UpButton();
  const TPoint at = up->ClientToScreen({up->Width() / 2, up->Height() / 2});
  putButton(form, at, true);
  putButton(form, at, false);
  EXPECT_TRUE(pumpUntil([&] { return spin->Text() == u"31/01/2024"; })) << StringToUtf8(spin->Text());
  spin->SetSelStart(0);
  spin->SetSelLength(0);
  putKey(form, GDK_KEY_Up, true);
  putKey(form, GDK_KEY_Up, false);
  EXPECT_TRUE(pumpUntil([&] { return spin->Text() == u"01/01/2024"; })) << "the day wraps within the month";
  saveShot(form, "qxdbspinedit-gtk");
  putKey(form, GDK_KEY_Tab, true);
  putKey(form, GDK_KEY_Tab, false);
  EXPECT_TRUE(pumpUntil([&] { return other->Focused(); }));
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"OPENED")->AsDateTime() == EncodeDate(2024, 1, 1); }))
      << StringToUtf8(cds->FieldByName(u"OPENED")->AsString());
}

}  // namespace
