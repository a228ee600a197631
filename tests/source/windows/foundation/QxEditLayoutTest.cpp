// The edits as a form's layout places them: a controller with an enabled
// frame, a telephone edit with a picture, a regular expression and the
// controller, a date edit and a plain edit to leave them for, bound to a
// client data set with Chinese values; typed into through the input path
// and left, the fields hold what was typed and the error colours are gone.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

const char kLayout[] = R"(object Form1: TForm
  ClientWidth = 400
  ClientHeight = 160
  object qxController1: TqxController
    Frame.Enabled = True
  end
  object PhoneEdit: TqxDBEdit
    Left = 8
    Top = 8
    Width = 220
    Controller = qxController1
    Picture.PictureMask = '##-####-####'
    RegexMask.Mask = '[0-9-]*'
  end
  object OpenedEdit: TqxDBEdit
    Left = 8
    Top = 44
    Width = 220
  end
  object Plain: TEdit
    Left = 8
    Top = 80
    Width = 120
  end
end
)";

class QxEditLayout : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    qxtest::DayFirstLocale();
    qxUnloadRegexLibrary();
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
    RegisterDBClasses();
  }
  void TearDown() override {
    qxUnloadRegexLibrary();
    SetProgramFolder(String());
    QxFixture::TearDown();
  }
  TLocaleGuard locale;
};

}  // namespace

TEST_F(QxEditLayout, EditsPlacedByALayoutTypeValidateAndPostThroughTheInputPath) {
  TFakeClock clock(EncodeDate(2026, 12, 13) + EncodeTime(9, 30, 0, 0), 0);
  TClockGuard guard(clock);
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clWhite);
  qxGlobalIntl->ValidationFeedback()->SetErrorBackColor(clRed);
  TForm* f = newForm();
  ReadLayout(f, kLayout, u"edits.layout");
  auto* phone = DynCast<TqxDBEdit>(f->FindComponent(u"PhoneEdit"));
  auto* opened = DynCast<TqxDBEdit>(f->FindComponent(u"OpenedEdit"));
  auto* plain = DynCast<TEdit>(f->FindComponent(u"Plain"));
  ASSERT_TRUE(phone && opened && plain);
  EXPECT_TRUE(phone->Frame()->Enabled()) << "the controller's frame";

  TClientDataSet* cds = qxtest::MakeDataSet(
      f, {{u"客戶", TFieldType::ftWideString, 20}, {u"電話", TFieldType::ftString, 12}, {u"開戶日", TFieldType::ftDate}},
      {{u"臺灣貿易", u"", Variant()}});
  auto* source = new TDataSource(f);
  source->SetDataSet(cds);
  phone->SetDataSource(source);
  phone->SetDataField(u"電話");
  opened->SetDataSource(source);
  opened->SetDataField(u"開戶日");
  show(f);

  // A number the picture does not complete yet shows the error colours;
  // the digits that complete it fill the picture, its dashes included,
  // and the colours come back.
  phone->SetFocus();
  const TColor color = phone->Color();
  type(u"0223");
  EXPECT_EQ(phone->Text(), u"02-23");
  EXPECT_EQ(phone->Color(), clRed);
  type(u"456789");
  EXPECT_EQ(phone->Text(), u"02-2345-6789");
  EXPECT_EQ(phone->Color(), color);
  EXPECT_EQ(phone->Font()->Color(), clWindowText);

  // Blanks fill today's date part by part.
  opened->SetFocus();
  ASSERT_TRUE(opened->Focused()) << "the telephone was refused";
  type(u"   ");
  EXPECT_EQ(opened->Text(), u"13/12/2026");
  plain->SetFocus();
  ASSERT_TRUE(plain->Focused());

  EXPECT_EQ(cds->FieldByName(u"電話")->AsString(), u"02-2345-6789");
  EXPECT_EQ(cds->FieldByName(u"開戶日")->AsDateTime(), EncodeDate(2026, 12, 13));
  EXPECT_EQ(cds->FieldByName(u"客戶")->AsString(), u"臺灣貿易");
  cds->Post();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}
