// The edits as a form's layout places them: a controller with an enabled
// frame, a telephone edit with a picture, a regular expression and the
// controller, a date edit, a date-time spin edit and a plain edit to leave
// them for, bound to a client data set with Chinese values; typed into and
// spun through the input path and left, the fields hold what was typed and
// stepped and the error colours are gone.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

const char kLayout[] = R"(object Form1: TForm
  ClientWidth = 400
  ClientHeight = 200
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
  object MeetingSpin: TqxDBSpinEdit
    Left = 8
    Top = 80
    Width = 220
    ButtonEffects.Flat = True
  end
  object Plain: TEdit
    Left = 8
    Top = 116
    Width = 120
  end
  object Marker: TqxTrackIcon
    Left = 240
    Top = 8
    BitmapName = 'QXLEFT'
    MinValue = 200
    MaxValue = 380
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
  auto* meeting = DynCast<TqxDBSpinEdit>(f->FindComponent(u"MeetingSpin"));
  auto* plain = DynCast<TEdit>(f->FindComponent(u"Plain"));
  auto* marker = DynCast<TqxTrackIcon>(f->FindComponent(u"Marker"));
  ASSERT_TRUE(phone && opened && meeting && plain && marker);
  EXPECT_GT(marker->Width(), 0) << "the marker's picture from its resource name";
  EXPECT_EQ(marker->MaxValue(), 380);
  EXPECT_TRUE(meeting->ButtonEffects()->Flat()) << "the spin edit's button effects from the layout";
  EXPECT_TRUE(phone->Frame()->Enabled()) << "the controller's frame";

  TClientDataSet* cds = qxtest::MakeDataSet(
      f, {{u"客戶", TFieldType::ftWideString, 20}, {u"電話", TFieldType::ftString, 12}, {u"開戶日", TFieldType::ftDate},
          {u"約見時間", TFieldType::ftDateTime}},
      {{u"臺灣貿易", u"", Variant(), Variant::FromDateTime(EncodeDate(2026, 12, 31) + EncodeTime(14, 30, 0, 0))}});
  auto* source = new TDataSource(f);
  source->SetDataSet(cds);
  phone->SetDataSource(source);
  phone->SetDataField(u"電話");
  opened->SetDataSource(source);
  opened->SetDataField(u"開戶日");
  meeting->SetDataSource(source);
  meeting->SetDataField(u"約見時間");
  show(f);
  EXPECT_EQ(meeting->Text(), u"31/12/2026 14:30:00");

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

  // A click on the upper half steps the day under the caret; the day wraps
  // within its month and the time stays.
  meeting->SetFocus();
  ASSERT_TRUE(meeting->Focused()) << "the date was refused";
  key(VK_HOME);
  click(meeting->Button()->UpButton());
  EXPECT_EQ(meeting->Text(), u"01/12/2026 14:30:00");
  EXPECT_EQ(cds->FieldByName(u"約見時間")->AsDateTime(), EncodeDate(2026, 12, 31) + EncodeTime(14, 30, 0, 0))
      << "the field is written when the edit is left";
  plain->SetFocus();
  ASSERT_TRUE(plain->Focused());

  EXPECT_EQ(cds->FieldByName(u"電話")->AsString(), u"02-2345-6789");
  EXPECT_EQ(cds->FieldByName(u"開戶日")->AsDateTime(), EncodeDate(2026, 12, 13));
  EXPECT_EQ(cds->FieldByName(u"約見時間")->AsDateTime(), EncodeDate(2026, 12, 1) + EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(cds->FieldByName(u"客戶")->AsString(), u"臺灣貿易");
  cds->Post();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}
