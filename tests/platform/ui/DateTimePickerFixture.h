// The date-time picker's tests: a form with a TDateTimePicker on it, on
// 15 March 2024 09:30 by the virtual clock, in the Taiwan settings unless a
// test switches to English; the user's changes counted through OnChange.
#pragma once

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/support_ui/UiFixture.h"

class DateTimePickerFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    headless().VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  }

  static void english() {
    TFormatSettings& s = FormatSettings();
    s.ShortDateFormat = u"d/MM/yyyy";
    s.LongDateFormat = u"dddd, d MMMM yyyy";
    s.LongTimeFormat = u"h:mm:ss AMPM";
    s.TimeAMString = u"AM";
    s.TimePMString = u"PM";
    s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  }

  // A picker on a shown form, focused; Before runs before its window is
  // made.
  TDateTimePicker* make(const std::function<void(TDateTimePicker*)>& Before = nullptr) {
    form_ = newForm(400, 300);
    auto* p = new TDateTimePicker(form_);
    if (Before) Before(p);
    p->SetParent(form_);
    p->SetBounds(10, 10, 200, 23);
    p->OnChange = TNotifyEvent(&events_, &TEvents::Change);
    p->OnDropDown = TNotifyEvent(&events_, &TEvents::DropDown);
    p->OnCloseUp = TNotifyEvent(&events_, &TEvents::CloseUp);
    show(form_);
    p->SetFocus();
    pump();
    return p;
  }

  static std::string text(TDateTimePicker* P) { return StringToUtf8(P->Text()); }
  static std::string stamp(TDateTime V) { return StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", V)); }

  // The events in order ("change", "dropdown", "closeup"); a test may run
  // its own code at the drop-down.
  struct TEvents : TObject {
    std::vector<std::string> Log;
    Integer Changes = 0;
    std::function<void()> AtDropDown;
    void Change(TObject*) {
      Log.push_back("change");
      ++Changes;
    }
    void DropDown(TObject*) {
      Log.push_back("dropdown");
      if (AtDropDown) AtDropDown();
    }
    void CloseUp(TObject*) { Log.push_back("closeup"); }
  };

  TLocaleGuard locale_;
  TForm* form_ = nullptr;
  TEvents events_;
};
