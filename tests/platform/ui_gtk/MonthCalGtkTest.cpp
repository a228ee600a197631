// The month calendar under the GTK back end on a real X server (Xvfb under
// ctest): the same code draws it, so a form holding it shows exactly its
// headless pixels; taken out to the desktop it is a window of its own
// shown where it was; a day clicked with the X server's pointer is chosen,
// in the form and on the desktop. With FERROWICK_SHOT_DIR set, the
// pictures are saved there for a person to look at.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/Forms.h"
#include "tests/platform/ui/MonthCalTestControl.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

using monthcaltest::Day;
using monthcaltest::TTestCalendar;

class MonthCalGtkTest : public GtkFixture {
 protected:
  TLocaleGuard locale_;

  // A form with one calendar, Across x Down months of it, the cursor on a
  // fixed day and no today marks, so that the clock of either back end
  // changes nothing.
  static TForm* makeForm(DWORD Styles, Integer Across, Integer Down, SYSTEMTIME Cursor,
                         const std::function<void(TTestCalendar*)>& Setup = nullptr) {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetCaption(u"月曆");
    form->SetColor(clBtnFace);
    auto* cal = new TTestCalendar(form);
    cal->SetName(u"Calendar");
    cal->Styles = Styles | MCS_NOTODAY | MCS_NOTODAYCIRCLE;
    cal->Cursor = Cursor;
    if (Setup) Setup(cal);
    cal->SetParent(form);
    cal->HandleNeeded();
    RECT min{};
    cal->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    const Integer frame = cal->Width() - cal->ClientWidth();
    cal->SetBounds(8, 8, min.Right * Across + frame, min.Bottom * Down + frame);
    form->SetBounds(120, 100, 400, 300);
    form->SetClientWidth(cal->Width() + 16);
    form->SetClientHeight(cal->Height() + 16);
    return form;
  }
  static TTestCalendar* calendarOf(TForm* f) { return static_cast<TTestCalendar*>(f->FindComponent(u"Calendar")); }
  // Every Sunday and the 8th of each month bold.
  static void boldSundays(TTestCalendar* cal) {
    cal->OnDayState = [](NMDAYSTATE& nm) {
      static MONTHDAYSTATE masks[14];
      TDateTime month = SystemTimeToDateTime(nm.stStart);
      for (int i = 0; i < nm.cDayState && i < 14; ++i, month = IncMonth(month)) {
        Word y, m, d;
        DecodeDate(month, y, m, d);
        masks[i] = 1u << 7;
        for (Word day = 1; day <= DaysInAMonth(y, m); ++day)
          if (DayOfWeek(EncodeDate(y, m, day)) == 1) masks[i] |= 1u << (day - 1);
      }
      nm.prgDayState = masks;
    };
  }
  TPoint screenPointOfDay(TTestCalendar* cal, const SYSTEMTIME& D) {
    POINT p = monthcaltest::Centre(monthcaltest::CellOf(cal->Handle(), D));
    ClientToScreen(cal->Handle(), &p);
    return p;
  }
};

TEST_F(MonthCalGtkTest, FormsWithTheCalendarShowTheirHeadlessPixels) {
  const struct {
    const char* Name;
    std::function<TForm*()> Make;
  } cases[] = {
      {"monthcal-one", [] { return makeForm(0, 1, 1, Day(2024, 3, 15)); }},
      {"monthcal-twelve",
       [] { return makeForm(MCS_WEEKNUMBERS | MCS_DAYSTATE, 4, 3, Day(2024, 1, 15), &boldSundays); }},
      {"monthcal-range",
       [] {
         return makeForm(MCS_MULTISELECT, 1, 1, Day(2024, 3, 15), [](TTestCalendar* cal) {
           cal->Cursor.reset();
           cal->RangeFlags = GDTR_MIN | GDTR_MAX;
           cal->Range[0] = Day(2024, 3, 5);
           cal->Range[1] = Day(2024, 3, 25);
           cal->Selection = {{Day(2024, 3, 11), Day(2024, 3, 16)}};
           cal->DropDownLook = true;
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TScreenComparison shot = compareWithHeadless(c.Make, c.Name);
    ASSERT_GT(shot.Width, 0);
    EXPECT_EQ(shot.SurfaceDiffers, 0) << "the calendar's surface under GTK differs from the headless one";
    EXPECT_EQ(shot.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
    EXPECT_GT(shot.Dark, 100) << "the calendar carries text";
  }
  // English, one letter a day.
  TFormatSettings& s = FormatSettings();
  s.LongDateFormat = u"dddd, d MMMM yyyy";
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  const TScreenComparison english =
      compareWithHeadless([] { return makeForm(MCS_SHORTDAYSOFWEEK, 1, 1, Day(2024, 3, 15)); }, "monthcal-english");
  EXPECT_EQ(english.SurfaceDiffers, 0);
  EXPECT_EQ(english.ServerDiffers, 0);
}

TEST_F(MonthCalGtkTest, ACalendarTakenOutToTheDesktopShowsWhereItWasAndChoosesTheDayClicked) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm(0, 1, 1, Day(2024, 3, 15));
  TTestCalendar* cal = calendarOf(form);
  showAndWait(form);
  // In the form.
  x.MoveTo(screenPointOfDay(cal, Day(2024, 3, 20)).X, screenPointOfDay(cal, Day(2024, 3, 20)).Y);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] {
    const auto notes = cal->Selections();
    return !notes.empty() && notes.back() == "select 2024-03-20..2024-03-20";
  })) << "the click in the form";
  saveShot(form, "monthcal-form-gtk");

  // On the desktop, at the same place.
  const HWND h = cal->Handle();
  RECT was{};
  GetWindowRect(h, &was);
  SetParent(h, 0);
  const TSurface own = ui::WindowSurface(h);
  ASSERT_FALSE(own.IsNull()) << "a window of its own";
  const int w = was.Right - was.Left, hgt = was.Bottom - was.Top;
  std::vector<unsigned> seen;
  EXPECT_TRUE(pumpUntil([&] {
    seen = x.Pixels(was.Left, was.Top, w, hgt);
    if (seen.size() != static_cast<std::size_t>(w * hgt)) return false;
    const TSurface now = ui::WindowSurface(h);
    for (int y = 0; y < hgt; ++y)
      for (int xx = 0; xx < w; ++xx)
        if ((now.PixelRGB(xx, y) & 0xFFFFFF) != seen[static_cast<std::size_t>(y * w + xx)]) return false;
    return true;
  })) << "the server shows the calendar where it was";
  cal->Notes.clear();
  const TPoint on = screenPointOfDay(cal, Day(2024, 3, 27));
  x.MoveTo(on.X, on.Y);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] {
    const auto notes = cal->Selections();
    return !notes.empty() && notes.back() == "select 2024-03-27..2024-03-27";
  })) << "the click on the desktop";
}

}  // namespace
