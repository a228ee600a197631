// The grid's date editor on a real X server: F2 opens it over a date cell,
// F4 drops its calendar as a real popup, a real click on a day chooses it
// and Enter writes it to the cell.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsGtkFixture.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/Locale.h"
#include "tests/support_gtk/ServerPicture.h"

namespace {

class GridDateEditorGtkTest : public EditorsGtkFixture {
 protected:
  // The screen point of a day's cell in the calendar, found by asking the
  // calendar what lies under its client points.
  static bool DayPoint(HWND Cal, Word Month, Word Day, TPoint& At) {
    RECT client{};
    GetClientRect(Cal, &client);
    for (Integer y = client.Top + 1; y < client.Bottom; y += 2)
      for (Integer x = client.Left + 1; x < client.Right; x += 2) {
        MCHITTESTINFO info;
        info.pt = POINT{x, y};
        const UINT code = static_cast<UINT>(SendMessageW(Cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (code != MCHT_CALENDARDATE || info.st.wMonth != Month || info.st.wDay != Day) continue;
        POINT p{x + 3, y + 3};  // inside the day, off its edge
        ClientToScreen(Cal, &p);
        At = TPoint(p.X, p.Y);
        return true;
      }
    return false;
  }
};

TEST_F(GridDateEditorGtkTest, F4DropsTheCalendarAndAClickedDayIsWrittenToTheCell) {
  TLocaleGuard locale;  // "yyyy/M/d"
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(100, 80, 520, 380);
  auto* g = new TVynStringGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 500, 340);
  g->SetColCount(5);
  g->SetRowCount(12);
  g->SetDefaultColWidth(90);
  g->SetOptions(g->Options() + goEditing);
  g->SetDefaultEditor(TEditorType::edDateEdit);
  g->SetCells(1, 1, u"2024/3/15");
  g->SetCells(2, 1, u"2024/3/16");
  showAndWait(form);
  g->SetCol(1);
  g->SetRow(1);
  g->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return Screen->ActiveControl() == g; }));

  x.Key(XK_F2);
  auto* d = DynCast<TGridDatePicker>(GridStateOf(*g).EditDate);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(pumpWithin([&] { return d->Visible() && Screen->ActiveControl() == d; }, 5000));
  d->SetWeeknumbers(true);
  x.Key(XK_F4);
  ASSERT_TRUE(pumpWithin([&] { return d->CalendarHandle() != 0; }, 5000));
  const HWND cal = d->CalendarHandle();
  ASSERT_TRUE(pumpWithin([&] { return IsWindowVisible(cal); }, 5000));
  EXPECT_NE(GetWindowLongW(cal, GWL_STYLE) & MCS_WEEKNUMBERS, 0);
  pumpWithin([] { return false; }, 200);  // drawn
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gtktest::WriteServerPicture(form, Utf8ToString(std::string(dir) + "/grid-date-calendar-gtk.png"));

  TPoint day;
  ASSERT_TRUE(DayPoint(cal, 3, 20, day));
  clickAt(day);
  ASSERT_TRUE(pumpWithin([&] { return d->CalendarHandle() == 0; }, 5000));
  EXPECT_TRUE(GridStateOf(*g).EditMode) << "choosing a day keeps the edit open";
  EXPECT_EQ(d->PickerText(), u"2024/3/20");
  x.Key(XK_Return);
  ASSERT_TRUE(pumpWithin([&] { return !d->Visible(); }, 5000));
  EXPECT_EQ(g->Cells(1, 1), u"2024/3/20");
  EXPECT_EQ(g->Cells(2, 1), u"2024/3/16");
}

}  // namespace
