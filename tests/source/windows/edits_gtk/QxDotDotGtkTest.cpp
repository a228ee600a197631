// The button edit on a real X server (Xvfb under ctest): its three button
// styles show on the screen what they paint headless, and F4 and a click on
// the button with the server's pointer run the program's dialog. With
// FERROWICK_SHOT_DIR set the server's pictures are saved there.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "QxEditsGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdotdot.h"

namespace {

struct TDialogCount : TObject {
  Integer Runs = 0;
  void Run(TObject*) { ++Runs; }
};

class QxDotDotGtkTest : public QxEditsGtkFixture {
 protected:
  // Three button edits bound to a customer's name, one per button style,
  // and a plain edit holding the focus.
  TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 340, 170);
    form->SetCaption(u"客戶");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 40);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(String(u"高雄港務"))});
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    const TqxComboButtonStyle styles[] = {TqxComboButtonStyle::cbsEllipsis, TqxComboButtonStyle::cbsDownArrow,
                                          TqxComboButtonStyle::cbsDownArrow};
    for (Integer i = 0; i < 3; ++i) {
      auto* c = new TqxDBCustomCombo(form);
      c->SetBounds(10, 10 + i * 32, 220, 24);
      c->SetParent(form);
      c->SetDataSource(source);
      c->SetDataField(u"CORP_NAME");
      c->SetButtonStyle(styles[i]);
      c->ButtonEffects()->SetFlat(i == 2);
      c->OnCustomDlg = TNotifyEvent(&dialog, &TDialogCount::Run);
      if (i == 0) combo = c;
    }
    other = new TEdit(form);
    other->SetBounds(10, 110, 100, 24);
    other->SetParent(form);
    form->SetActiveControl(other);
    return form;
  }

  TDialogCount dialog;
  TqxDBCustomCombo* combo = nullptr;
  TEdit* other = nullptr;
};

TEST_F(QxDotDotGtkTest, ButtonEditsShowOnTheScreenWhatTheyPaintHeadless) {
  const TScreenComparison c = compareWithHeadless([this] { return makeForm(); }, "qx-buttonedit");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 100) << "names, dots and arrows";
}

TEST_F(QxDotDotGtkTest, F4AndAClickOnTheButtonRunTheDialog) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  showAndWait(form);
  combo->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return combo->Focused(); }));
  x.Key(XK_F4);
  EXPECT_TRUE(pumpUntil([&] { return dialog.Runs == 1; })) << "F4";
  TControl* b = combo->Button();
  const TPoint at = b->ClientToScreen({b->Width() / 2, b->Height() / 2});
  x.MoveTo(at.X, at.Y);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return dialog.Runs == 2; })) << "the button";
  EXPECT_FALSE(combo->DroppedDown());
  saveShot(form, "qx-buttonedit-focused-gtk");
  form->Free();
}

}  // namespace
