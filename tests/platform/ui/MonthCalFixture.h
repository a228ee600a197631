// The month calendar's tests: a form with a TTestCalendar on it, on
// 15 March 2024 09:30 by the virtual clock, in the Taiwan settings unless a
// test switches to English (day first, Sunday first); the selection and
// the view as one line of text.
#pragma once

#include "MonthCalTestControl.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/PlatformTexts.h"
#include "tests/support_ui/UiFixture.h"

class MonthCalFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    headless().VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  }
  void TearDown() override {
    SelectPlatformLanguage(TPlatformLanguage::English);
    UiFixture::TearDown();
  }

  static void english() {
    TFormatSettings& s = FormatSettings();
    s.ShortDateFormat = u"d/MM/yyyy";
    s.LongDateFormat = u"dddd, d MMMM yyyy";
    s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    s.FirstDayOfWeek = 6;
  }

  // A calendar on a shown form: one month's minimum size (plus the border
  // with WS_BORDER), or the client size asked for.
  monthcaltest::TTestCalendar* make(DWORD Styles = 0, Integer ClientW = 0, Integer ClientH = 0,
                                    const std::function<void(monthcaltest::TTestCalendar*)>& Before = nullptr) {
    TForm* f = newForm(std::max<Integer>(1100, ClientW + 40), std::max<Integer>(800, ClientH + 40));
    auto* c = new monthcaltest::TTestCalendar(f);
    c->Styles = Styles;
    if (Before) Before(c);
    c->SetParent(f);
    c->SetBounds(10, 10, 100, 100);
    c->HandleNeeded();
    RECT min{};
    c->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    const Integer frame = c->Width() - c->ClientWidth();
    c->SetBounds(10, 10, (ClientW ? ClientW : min.Right) + frame, (ClientH ? ClientH : min.Bottom) + frame);
    show(f);
    return c;
  }

  // "2024-03-10..2024-03-12 @2024-03 2024-03-05..": the selection, the
  // first month shown and the limits set.
  static std::string state(monthcaltest::TTestCalendar* C) {
    using monthcaltest::Text;
    SYSTEMTIME two[2];
    std::string s;
    const auto at = reinterpret_cast<LPARAM>(two);
    if (GetWindowLongW(C->Handle(), GWL_STYLE) & MCS_MULTISELECT) {
      C->Send(MCM_GETSELRANGE, 0, at);
      s = Text(two[0]) + ".." + Text(two[1]);
    } else {
      C->Send(MCM_GETCURSEL, 0, at);
      s = Text(two[0]) + ".." + Text(two[0]);
    }
    C->Send(MCM_GETMONTHRANGE, GMR_VISIBLE, at);
    s += " @" + Text(two[0]).substr(0, 7);
    const auto limits = static_cast<DWORD>(C->Send(MCM_GETRANGE, 0, at));
    if (limits)
      s += " " + ((limits & GDTR_MIN) ? Text(two[0]) : std::string()) + ".." +
           ((limits & GDTR_MAX) ? Text(two[1]) : std::string());
    return s;
  }

  TLocaleGuard locale_;

 public:
  TPoint dayPoint(monthcaltest::TTestCalendar* C, Word Y, Word M, Word D) {
    return monthcaltest::Centre(monthcaltest::CellOf(C->Handle(), monthcaltest::Day(Y, M, D)));
  }
};
