// The date-time picker window's messages and the control around it: the
// check box with GDT_NONE, DTN_DATETIMECHANGE only for the user's changes,
// setting records out of range, the up-down arrows, the window text, the
// value across RecreateWnd, the published properties and what is painted.
#include "DateTimePickerFixture.h"
#include <set>

#include "platform/core/TypInfo.h"

namespace {

class DateTimePickerWindowTest : public DateTimePickerFixture {
 protected:
  static LRESULT getTime(TDateTimePicker* P, SYSTEMTIME& St) {
    return SendMessageW(P->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&St));
  }
  static LRESULT setTime(TDateTimePicker* P, DWORD Flag, const SYSTEMTIME* St) {
    return SendMessageW(P->Handle(), DTM_SETSYSTEMTIME, Flag, reinterpret_cast<LPARAM>(St));
  }
};

TEST_F(DateTimePickerWindowTest, TheCheckBoxTogglesByClickOrSpaceAndEditingAFieldChecksItAgain) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetShowCheckbox(true);
    p->SetDateTime(EncodeDate(2024, 3, 15));
  });
  SYSTEMTIME st;
  EXPECT_EQ(getTime(p, st), static_cast<LRESULT>(GDT_VALID));
  clickAt(p, {8, p->ClientHeight() / 2});  // the box
  EXPECT_EQ(getTime(p, st), static_cast<LRESULT>(GDT_NONE));
  EXPECT_FALSE(p->Checked());
  EXPECT_EQ(events_.Changes, 1);
  type(u" ");  // the box has the selection after the click
  EXPECT_TRUE(p->Checked());
  type(u" ");
  EXPECT_FALSE(p->Checked());
  EXPECT_EQ(events_.Changes, 3);
  // Editing a field checks it again, even when the value stays.
  key(VK_RIGHT);
  key(VK_RIGHT);
  type(u"3");
  EXPECT_TRUE(p->Checked());
  EXPECT_EQ(getTime(p, st), static_cast<LRESULT>(GDT_VALID));
  EXPECT_EQ(events_.Changes, 4);
  type(u"3");  // a change of nothing while checked tells nothing
  EXPECT_EQ(events_.Changes, 4);
  EXPECT_EQ(stamp(p->DateTime()), "2024-03-15 00:00:00");
}

TEST_F(DateTimePickerWindowTest, MessagesSetTheValueSilentlyAndRefuseRecordsOutOfRange) {
  TDateTimePicker* p = make([](TDateTimePicker* p) { p->SetDateTime(EncodeDate(2024, 3, 15)); });
  SYSTEMTIME good;
  DateTimeToSystemTime(EncodeDate(2023, 12, 31) + EncodeTime(10, 11, 12, 0), good);
  EXPECT_TRUE(setTime(p, GDT_VALID, &good));
  EXPECT_EQ(text(p), "2023/12/31");
  SYSTEMTIME bad[] = {good, good, good, good, good};
  bad[0].wMonth = 13;
  bad[1].wDay = 32;
  bad[2].wYear = 0;
  bad[3].wHour = 24;
  bad[4].wMonth = 2, bad[4].wDay = 29;  // 2023 is a common year
  for (const SYSTEMTIME& b : bad) EXPECT_FALSE(setTime(p, GDT_VALID, &b));
  EXPECT_FALSE(setTime(p, GDT_VALID, nullptr));
  EXPECT_FALSE(setTime(p, 7, &good));
  EXPECT_FALSE(setTime(p, GDT_NONE, nullptr));  // no check box to clear
  EXPECT_EQ(stamp(p->DateTime()), "2023-12-31 10:11:12");
  EXPECT_EQ(getTime(p, good), static_cast<LRESULT>(GDT_VALID));
  EXPECT_EQ(SendMessageW(p->Handle(), DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
  EXPECT_EQ(events_.Changes, 0);
  EXPECT_EQ(SendMessageW(p->Handle(), DTM_GETMONTHCAL, 0, 0), 0);
}

TEST_F(DateTimePickerWindowTest, TheUpDownArrowsStepTheSelectedField) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetDateMode(TDTDateMode::dmUpDown);
    p->SetDateTime(EncodeDate(2024, 12, 31));
  });
  const Integer x = p->ClientWidth() - 4;
  clickAt(p, {x, 3});  // up on the year, the first field
  EXPECT_EQ(text(p), "2025/12/31");
  key(VK_RIGHT);
  clickAt(p, {x, p->ClientHeight() - 3});  // down on the month
  EXPECT_EQ(text(p), "2025/11/30");
  EXPECT_EQ(events_.Changes, 2);
  EXPECT_EQ(GetFocus(), p->Handle());
}

TEST_F(DateTimePickerWindowTest, AClickOnAFieldSelectsItForTheKeys) {
  english();
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetFormat(u"dd/MM/yyyy");
    p->SetDateTime(EncodeDate(2024, 3, 15));
  });
  // The year's place: after "15/03/" in the window's font.
  HDC dc = GetDC(p->Handle());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(p->Handle(), WM_GETFONT, 0, 0)));
  SIZE before{};
  GetTextExtentPoint32W(dc, u"15/03/", 6, &before);
  SelectObject(dc, old);
  ReleaseDC(p->Handle(), dc);
  clickAt(p, {2 + before.cx + 3, p->ClientHeight() / 2});
  key(VK_UP);
  EXPECT_EQ(text(p), "15/03/2025");
}

TEST_F(DateTimePickerWindowTest, TheValueFormatAndBoxOutliveARecreatedWindow) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetShowCheckbox(true);
    p->SetFormat(u"yyyy-MM-dd hh:nn");
    p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(8, 30, 0, 0));
  });
  key(VK_RIGHT);
  key(VK_UP);  // April, typed by the user into the window
  clickAt(p, {8, p->ClientHeight() / 2});
  p->RecreateWnd();
  p->HandleNeeded();
  EXPECT_EQ(text(p), "2024-04-15 08:30");
  EXPECT_FALSE(p->Checked());
  p->SetKind(TDateTimeKind::dtkTime);  // recreates too
  EXPECT_EQ(stamp(p->DateTime()), "2024-04-15 08:30:00");
  EXPECT_FALSE(p->Checked());
  p->SetChecked(true);
  EXPECT_EQ(text(p), "2024-04-15 08:30");
}

TEST_F(DateTimePickerWindowTest, ThePickerWorksWithoutAWindowAndIsPublished) {
  auto* p = new TDateTimePicker(nullptr);
  EXPECT_EQ(stamp(p->DateTime()), "2024-03-15 09:30:00");  // now, by the clock
  SetEnumProp(p, u"Kind", u"dtkTime");
  SetEnumProp(p, u"DateMode", u"dmUpDown");
  SetEnumProp(p, u"DateFormat", u"dfLong");
  SetStrProp(p, u"Format", u"hh:nn");
  SetOrdProp(p, u"ShowCheckbox", 1);
  SetOrdProp(p, u"Checked", 0);
  EXPECT_EQ(p->Kind(), TDateTimeKind::dtkTime);
  EXPECT_EQ(p->DateMode(), TDTDateMode::dmUpDown);
  EXPECT_EQ(p->DateFormat(), TDTDateFormat::dfLong);
  EXPECT_EQ(p->Format(), u"hh:nn");
  EXPECT_FALSE(p->Checked());
  for (const char16_t* name : {u"Date", u"Time", u"OnChange", u"OnDropDown", u"OnCloseUp", u"Color", u"Font",
                               u"OnClick", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp"})
    EXPECT_TRUE(IsPublishedProp(p, name)) << StringToUtf8(name);
  EXPECT_EQ(GetClass(u"TDateTimePicker"), TDateTimePicker::StaticClass());
  p->Free();
}

TEST_F(DateTimePickerWindowTest, TheSelectedFieldIsHighlightedAndAnUncheckedPickerIsGreyed) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetShowCheckbox(true);
    p->SetFormat(u"'xx' yyyy");
    p->SetDateTime(EncodeDate(2024, 3, 15));
  });
  auto inks = [&](Integer fromX, Integer toX) {
    std::set<COLORREF> seen;
    for (Integer x = fromX; x < toX; ++x)
      for (Integer y = 2; y < p->ClientHeight() - 2; ++y) seen.insert(pixel(p, x, y));
    return seen;
  };
  const Integer right = p->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - 2;
  EXPECT_TRUE(inks(20, right).count(ColorToRGB(clHighlight)));
  // The darkest grey ink (text is drawn smoothed).
  auto darkest = [](const std::set<COLORREF>& seen) {
    Integer least = 255;
    for (COLORREF c : seen)
      if (GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) least = std::min<Integer>(least, GetRValue(c));
    return least;
  };
  EXPECT_LT(darkest(inks(20, right)), 0x30);
  clickAt(p, {8, p->ClientHeight() / 2});  // unchecked: no highlight, grey text
  const auto grey = inks(20, right);
  EXPECT_FALSE(grey.count(ColorToRGB(clHighlight)));
  EXPECT_GE(darkest(grey), 0x60);
  EXPECT_LE(darkest(grey), GetRValue(ColorToRGB(clGrayText)));
  p->SetColor(clYellow);
  EXPECT_EQ(pixel(p, right - 2, 2), ColorToRGB(clYellow));
}

}  // namespace
