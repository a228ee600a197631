// What a control that subclasses the month calendar relies on: a style set
// through SetWindowLong acting at once, the focused look from a lone
// WM_SETFOCUS, notifications that still reach the control out of its form
// or as a pop-up, the limits and selection it restores after a style change
// and a re-creation, and the drop-down calendar's class and window styles.
#include "MonthCalFixture.h"
#include "platform/ui/StdCtrls.h"

namespace {

using monthcaltest::Day;
using monthcaltest::TTestCalendar;
using Notes = std::vector<std::string>;

class MonthCalSubclassTest : public MonthCalFixture {
 protected:
  // Pixels of a rectangle of the control's client area.
  std::vector<COLORREF> pixels(TTestCalendar* c, const TRect& r) {
    std::vector<COLORREF> v;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) v.push_back(pixel(c, x, y));
    return v;
  }
  Integer count(const std::vector<COLORREF>& v, COLORREF c) { return std::count(v.begin(), v.end(), c); }
  // How many pixels of the window differ from a paint into a given DC.
  Integer staleness(TTestCalendar* c) {
    const Integer w = c->ClientWidth(), h = c->ClientHeight();
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    c->Send(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    Integer n = 0;
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x)
        if (GetPixel(mem, x, y) != pixel(c, x, y)) ++n;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return n;
  }
  // A click at a screen point, the way the desktop delivers it.
  void clickScreen(TPoint p) {
    screenMove(p);
    screenDown(p);
    screenUp(p);
  }
  TPoint screenPointOfDay(TTestCalendar* c, Word y, Word m, Word d) {
    POINT p = dayPoint(c, y, m, d);
    ClientToScreen(c->Handle(), &p);
    return p;
  }
};

// The string grid's date editor adds styles through the window's handle
// and sizes the calendar to its minimum plus 2.
TEST_F(MonthCalSubclassTest, AStyleSetThroughSetWindowLongActsAtOnce) {
  TTestCalendar* c = make();
  const HWND h = c->Handle();
  SYSTEMTIME st = Day(2024, 3, 20);
  c->Send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));  // today unselected: its circle shows
  pump();
  RECT before{}, after{};
  c->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&before));
  const COLORREF circle = static_cast<COLORREF>(c->Send(MCM_GETCOLOR, MCSC_TITLEBK));
  const TRect today = monthcaltest::CellOf(h, Day(2024, 3, 15));
  EXPECT_GT(count(pixels(c, today), circle), 0);
  EXPECT_GT(monthcaltest::RegionOf(h, MCHT_TODAYLINK).Width(), 0);
  SetWindowLongW(h, GWL_STYLE,
                 GetWindowLongW(h, GWL_STYLE) | static_cast<LONG>(MCS_WEEKNUMBERS | MCS_NOTODAY | MCS_NOTODAYCIRCLE));
  c->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_GT(after.Right, before.Right) << "room for the week numbers";
  EXPECT_LT(after.Bottom, before.Bottom) << "no today line";
  c->SetBounds(c->Left(), c->Top(), after.Right + 2, after.Bottom + 2);
  pump();
  EXPECT_EQ(c->Handle(), h);
  EXPECT_EQ(c->Creations, 1) << "not re-created";
  EXPECT_GT(monthcaltest::RegionOf(h, MCHT_CALENDARWEEKNUM).Width(), 0);
  EXPECT_EQ(monthcaltest::RegionOf(h, MCHT_TODAYLINK).Width(), 0);
  EXPECT_EQ(count(pixels(c, monthcaltest::CellOf(h, Day(2024, 3, 15))), circle), 0) << "no circle";
  EXPECT_EQ(staleness(c), 0) << "the new look is painted whole";
}

TEST_F(MonthCalSubclassTest, ALoneSetFocusDrawsTheFocusedLookWhileAnEditKeepsTheFocus) {
  TTestCalendar* c = make();
  auto* edit = new TEdit(c->Parent());
  edit->SetParent(static_cast<TWinControl*>(c->Parent()));
  edit->SetBounds(400, 10, 120, 24);
  edit->SetFocus();
  pump();
  const TRect cursor = monthcaltest::CellOf(c->Handle(), Day(2024, 3, 15));
  const std::vector<COLORREF> unfocused = pixels(c, cursor);
  c->ToWindowProc(WM_SETFOCUS);
  pump();
  EXPECT_NE(pixels(c, cursor), unfocused) << "the cursor day is framed";
  EXPECT_EQ(GetFocus(), edit->Handle()) << "the edit keeps the focus";
  c->ToWindowProc(WM_KILLFOCUS);
  pump();
  EXPECT_EQ(pixels(c, cursor), unfocused);
}

TEST_F(MonthCalSubclassTest, NotificationsReachTheControlOnTheDesktopAndAsAPopup) {
  TTestCalendar* c = make();
  const HWND h = c->Handle();
  RECT was{};
  GetWindowRect(h, &was);
  EXPECT_EQ(SetParent(h, 0), c->Parent()->Handle());
  RECT now{};
  GetWindowRect(h, &now);
  EXPECT_EQ(now.Left, was.Left);
  EXPECT_EQ(now.Top, was.Top);
  EXPECT_EQ(GetParent(h), HWND(0));
  clickScreen(screenPointOfDay(c, 2024, 3, 20));
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-20..2024-03-20", "select 2024-03-20..2024-03-20"}));
  EXPECT_EQ(GetActiveWindow(), c->Parent()->Handle()) << "the form stays active";

  // A pop-up is placed above the others, as a drop-down places it.
  TTestCalendar* popup = make(0, 0, 0, [](TTestCalendar* cal) { cal->Popup = true; });
  ASSERT_TRUE(GetWindowLongW(popup->Handle(), GWL_STYLE) & WS_POPUP);
  SetWindowPos(popup->Handle(), HWND_TOPMOST, 300, 400, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  EXPECT_EQ(GetParent(popup->Handle()), popup->Parent()->Handle()) << "its owner";
  clickScreen(screenPointOfDay(popup, 2024, 3, 21));
  EXPECT_EQ(popup->Selections(), Notes({"change 2024-03-21..2024-03-21", "select 2024-03-21..2024-03-21"}));
}

// The window keeps nothing across a re-creation: the control sets the
// limits and the selection again in CreateWnd, and they answer as before.
TEST_F(MonthCalSubclassTest, LimitsAndSelectionWorkAfterAStyleChangeAndARecreation) {
  const struct {
    const char* What;
    DWORD Styles;
    std::function<void(TTestCalendar*)> Setup;
    std::string State;
    SYSTEMTIME Good[2], Bad[2];  // a selection taken, one refused
  } cases[] = {
      {"one day",
       0,
       [](TTestCalendar* c) {
         c->RangeFlags = GDTR_MIN | GDTR_MAX;
         c->Range[0] = Day(2024, 3, 10);
         c->Range[1] = Day(2024, 4, 20);
         c->Cursor = Day(2024, 4, 2);
       },
       "2024-04-02..2024-04-02 @2024-04 2024-03-10..2024-04-20",
       {Day(2024, 3, 25), Day(2024, 3, 25)},
       {Day(2024, 3, 5), Day(2024, 3, 5)}},
      {"a range of days",
       MCS_MULTISELECT,
       [](TTestCalendar* c) {
         c->RangeFlags = GDTR_MIN | GDTR_MAX;
         c->Range[0] = Day(2024, 3, 1);
         c->Range[1] = Day(2024, 3, 31);
         c->MaxSelCount = 10;
         c->Selection = {{Day(2024, 3, 11), Day(2024, 3, 20)}};
       },
       "2024-03-11..2024-03-20 @2024-03 2024-03-01..2024-03-31",
       {Day(2024, 3, 2), Day(2024, 3, 11)},
       {Day(2024, 3, 2), Day(2024, 3, 12)}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make(t.Styles, 0, 0, t.Setup);
    const UINT set = t.Styles & MCS_MULTISELECT ? MCM_SETSELRANGE : MCM_SETCURSEL;
    EXPECT_EQ(state(c), t.State);
    SetWindowLongW(c->Handle(), GWL_STYLE, GetWindowLongW(c->Handle(), GWL_STYLE) | MCS_WEEKNUMBERS | MCS_NOTODAY);
    EXPECT_EQ(state(c), t.State) << "after a style change";
    const HWND first = c->Handle();
    c->RecreateWnd();
    c->HandleNeeded();
    EXPECT_NE(c->Handle(), first);
    EXPECT_EQ(c->Creations, 2);
    EXPECT_EQ(state(c), t.State) << "after a re-creation";
    SYSTEMTIME good[2] = {t.Good[0], t.Good[1]}, bad[2] = {t.Bad[0], t.Bad[1]};
    EXPECT_EQ(c->Send(set, 0, reinterpret_cast<LPARAM>(bad)), 0);
    EXPECT_EQ(c->Send(set, 0, reinterpret_cast<LPARAM>(good)), 1);
    EXPECT_EQ(state(c).substr(0, 22), monthcaltest::Text(good[0]) + ".." + monthcaltest::Text(good[1]));
    c->Parent()->Free();
  }
  // MCS_MULTISELECT switched off: the selection keeps its first day and the
  // cursor messages work.
  TTestCalendar* c = make(MCS_MULTISELECT);
  SYSTEMTIME range[2] = {Day(2024, 3, 11), Day(2024, 3, 13)};
  c->Send(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
  SetWindowLongW(c->Handle(), GWL_STYLE, GetWindowLongW(c->Handle(), GWL_STYLE) & ~static_cast<LONG>(MCS_MULTISELECT));
  EXPECT_EQ(state(c), "2024-03-11..2024-03-11 @2024-03");
  EXPECT_EQ(c->Send(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range)), 0);
}

// The drop-down calendar asks for CS_DBLCLKS without CS_HREDRAW and
// CS_VREDRAW, CS_SAVEBITS, WS_EX_TOOLWINDOW and WS_BORDER.
TEST_F(MonthCalSubclassTest, TheDropDownsClassAndWindowStylesChangeNothingOfItsWork) {
  TTestCalendar* c = make(0, 0, 0, [](TTestCalendar* cal) { cal->DropDownLook = true; });
  const HWND h = c->Handle();
  const DWORD cls = GetClassLongW(h, GCL_STYLE);
  EXPECT_EQ(cls & (CS_DBLCLKS | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW), CS_DBLCLKS | CS_SAVEBITS);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
  EXPECT_EQ(c->Width() - c->ClientWidth(), 2) << "the one-pixel frame";
  EXPECT_EQ(c->Send(MCM_GETMONTHRANGE, GMR_VISIBLE, 0), 1) << "one month fits";
  // A double click: the second press comes as WM_LBUTTONDBLCLK.
  doubleClick(c, dayPoint(c, 2024, 3, 20));
  EXPECT_EQ(c->Selections(),
            Notes({"change 2024-03-20..2024-03-20", "select 2024-03-20..2024-03-20", "select 2024-03-20..2024-03-20"}));
  EXPECT_EQ(GetCapture(), HWND(0));
  clickAt(c, monthcaltest::Centre(monthcaltest::RegionOf(h, MCHT_TITLEBTNNEXT)));
  EXPECT_EQ(state(c), "2024-04-20..2024-04-20 @2024-04");
  // Sized larger without the redraw class styles: painted whole anyway.
  c->SetBounds(c->Left(), c->Top(), c->Width() + 37, c->Height() + 23);
  pump();
  EXPECT_EQ(staleness(c), 0);
}

}  // namespace
