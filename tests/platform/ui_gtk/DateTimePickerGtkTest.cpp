// The date-time picker under the GTK back end on a real X server: its
// calendar opened by a real click on the drop button is a popup window of
// its own under the picker, shown by the server as the layer painted it,
// holding the pointer; a day clicked with the server's pointer is taken
// with the time kept and the pointer given back. With FERROWICK_SHOT_DIR
// set, what the server showed is saved there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/winsys/Backend.h"
#include "tests/platform/ui/MonthCalTestControl.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class DateTimePickerGtkTest : public GtkFixture {
 protected:
  TLocaleGuard locale_;
};

TEST_F(DateTimePickerGtkTest, TheCalendarIsARealPopupAsPaintedAndADayClickedIsTaken) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetCaption(u"日期");
  form->SetBounds(120, 100, 420, 320);
  auto* p = new TDateTimePicker(form);
  p->SetParent(form);
  p->SetBounds(10, 10, 200, 23);
  p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 30, 0));
  showAndWait(form);
  p->SetFocus();

  RECT pr{};
  GetWindowRect(p->Handle(), &pr);
  x.MoveTo(pr.Right - 6, (pr.Top + pr.Bottom) / 2);
  x.Click();
  ASSERT_TRUE(pumpUntil([&] { return p->CalendarHandle() != 0 && IsWindowVisible(p->CalendarHandle()); }))
      << "the button's click opens the calendar";
  const HWND cal = p->CalendarHandle();
  EXPECT_EQ(GetCapture(), cal);
  EXPECT_EQ(GetFocus(), p->Handle());
  RECT cr{};
  GetWindowRect(cal, &cr);
  EXPECT_EQ(cr.Top, pr.Bottom);
  EXPECT_EQ(cr.Left, pr.Left);
  const int w = cr.Right - cr.Left, h = cr.Bottom - cr.Top;
  std::vector<unsigned> seen;
  EXPECT_TRUE(pumpUntil([&] {
    seen = x.Pixels(cr.Left, cr.Top, w, h);
    if (seen.size() != static_cast<std::size_t>(w * h)) return false;
    const TSurface own = ui::WindowSurface(cal);
    if (own.IsNull()) return false;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        if ((own.PixelRGB(xx, yy) & 0xFFFFFF) != seen[static_cast<std::size_t>(yy * w + xx)]) return false;
    return true;
  })) << "the server shows the calendar as the layer painted it, under the picker";
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
    EXPECT_TRUE(gtktest::WriteServerPicture(form, Utf8ToString(std::string(dir) + "/datetimepicker-open-gtk.png")));
  }

  POINT day = monthcaltest::Centre(monthcaltest::CellOf(cal, monthcaltest::Day(2024, 3, 20)));
  ClientToScreen(cal, &day);
  x.MoveTo(day.X, day.Y);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return p->CalendarHandle() == 0; })) << "the day's click closes the calendar";
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", p->DateTime()), u"2024-03-20 14:45:30");
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(p->Text(), u"2024/3/20");
  // The pointer is free again: the button's next click opens it anew, and
  // a click outside closes it.
  x.MoveTo(pr.Right - 6, (pr.Top + pr.Bottom) / 2);
  x.Click();
  ASSERT_TRUE(pumpUntil([&] { return p->CalendarHandle() != 0; }));
  x.MoveTo(pr.Left + 300, pr.Top + 250);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return p->CalendarHandle() == 0; })) << "a click outside closes it";
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", p->DateTime()), u"2024-03-20 14:45:30");
}

}  // namespace
