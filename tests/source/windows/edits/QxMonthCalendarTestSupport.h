// The month calendar's tests: the edits fixture on 15 March 2024 09:30 by
// the virtual clock, in a day-first English locale (Sunday first) unless a
// group switches to the Taiwan defaults, with helpers that find days and
// title parts through the window's own hit test.
#pragma once

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "source/windows/edits/qxmonthcalendar.h"
#include "tests/platform/ui/MonthCalTestControl.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

class QxMonthCalendarFixture : public QxEditsFixture {
 protected:
  void SetUp() override {
    QxEditsFixture::SetUp();
    headless().VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
    english();
  }

  static void english() {
    qxtest::DayFirstLocale();
    TFormatSettings& s = FormatSettings();
    s.LongDateFormat = u"dddd, d MMMM yyyy";
    s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    s.FirstDayOfWeek = 6;
  }

  static TDateTime day(Word Y, Word M, Word D) { return EncodeDate(Y, M, D); }
  static TDateTime at930(Word Y, Word M, Word D) { return EncodeDate(Y, M, D) + EncodeTime(9, 30, 0, 0); }

  // A calendar on the shown form at (10, 10), its window made; Before runs
  // before it is parented (options, limits, size).
  TqxMonthCalendar* make(const std::function<void(TqxMonthCalendar*)>& Before = nullptr) {
    auto* c = new TqxMonthCalendar(form);
    if (Before) Before(c);
    c->SetParent(form);
    c->SetLeft(10);
    c->SetTop(10);
    show(form);
    c->HandleNeeded();
    pump();
    return c;
  }

  static LRESULT send(TqxMonthCalendar* C, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
    return SendMessageW(C->Handle(), Msg, W, L);
  }
  // The centre of a shown day's cell (its own month's, else a trailing one).
  static TPoint dayAt(TqxMonthCalendar* C, Word Y, Word M, Word D) {
    const TRect r = monthcaltest::CellOf(C->Handle(), monthcaltest::Day(Y, M, D));
    EXPECT_GT(r.Width(), 0) << Y << "-" << M << "-" << D << " is not shown";
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // A point of a hit region (the first found: the top-left month's).
  static TPoint partAt(TqxMonthCalendar* C, UINT Code) {
    const TRect r = monthcaltest::RegionOf(C->Handle(), Code);
    EXPECT_GT(r.Width(), 0) << "no region for code " << Code;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  static TRect partRect(TqxMonthCalendar* C, UINT Code) { return monthcaltest::RegionOf(C->Handle(), Code); }

  // "2024-03-10" of a date value, "-" for 0.
  static std::string text(TDateTime D) {
    if (D == 0) return "-";
    return StringToUtf8(FormatDateTime(u"yyyy-mm-dd", D));
  }
  static std::string textTime(TDateTime D) { return StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn", D)); }
  // The window's selection ("2024-03-10" or "2024-03-10..2024-03-12").
  static std::string windowSelection(TqxMonthCalendar* C) {
    SYSTEMTIME two[2];
    if (GetWindowLongW(C->Handle(), GWL_STYLE) & MCS_MULTISELECT) {
      send(C, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(two));
      return monthcaltest::Text(two[0]) + ".." + monthcaltest::Text(two[1]);
    }
    send(C, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(two));
    return monthcaltest::Text(two[0]);
  }
  // The first whole month shown ("2024-03").
  static std::string firstMonth(TqxMonthCalendar* C) {
    SYSTEMTIME two[2];
    send(C, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(two));
    return monthcaltest::Text(two[0]).substr(0, 7);
  }

  TLocaleGuard locale;
  TSystemProfileGuard profile;
};
