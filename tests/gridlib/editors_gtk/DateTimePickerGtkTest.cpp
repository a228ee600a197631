// The flat date-time picker on a real X server: a real click in its day
// field, real digits typed with auto-tab stepping through the date and on
// into the embedded time picker, and the flat outline as the server shows
// it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsGtkFixture.h"
#include "gridlib/editors/VynDateTimePicker.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "tests/support_gtk/ServerPicture.h"

namespace {

class DateTimePickerGtkTest : public EditorsGtkFixture {};

TEST_F(DateTimePickerGtkTest, RealDigitsStepThroughTheDateIntoTheTimePicker) {
  TLocaleGuard locale;
  FormatSettings().DateSeparator = u'/';
  FormatSettings().LongTimeFormat = u"hh:mm:ss";
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 320, 120);
  auto* p = new TVynDateTimePicker(form);
  p->SetParent(form);
  p->SetBounds(20, 20, 230, 24);
  p->SetCtl3D(false);
  p->SetFormat(u"dd/MM/yyyy");
  p->SetAutoTab(true);
  p->SetDateTime(EncodeDateTime(2024, 3, 15, 14, 45, 30, 0));
  showAndWait(form);
  clickAt(p->ClientToScreen(TPoint{6, p->Height() / 2}));
  ASSERT_TRUE(pumpUntil([&] { return Screen->ActiveControl() == p; }));
  x.Key('1');  // day 1, then the month
  ASSERT_TRUE(pumpWithin([&] { return DateOf(p->DateTime()) == EncodeDate(2024, 3, 1); }, 5000));
  pumpWithin([] { return false; }, 100);  // the posted step
  x.Key('4');
  ASSERT_TRUE(pumpWithin([&] { return DateOf(p->DateTime()) == EncodeDate(2024, 4, 1); }, 5000));
  pumpWithin([] { return false; }, 100);
  x.Key('2');  // the year, the format's last field: the focus moves on
  EXPECT_TRUE(pumpWithin([&] { return Screen->ActiveControl() == p->TimePicker(); }, 5000));
  // The themed outline (version 6 controls) on the screen.
  const TPoint corner = form->ClientToScreen(TPoint{p->Left(), p->Top()});
  EXPECT_EQ(x.Pixels(corner.X, corner.Y, 1, 1).at(0), 0x7F9DB9u);
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gtktest::WriteServerPicture(form, Utf8ToString(std::string(dir) + "/vyndatetimepicker-gtk.png"));
}

}  // namespace
