// Draws the month calendar window headless on 15 March 2024 and writes
// into the folder given (default "."):
//   monthcal-one.png         one month in the Taiwan locale;
//   monthcal-twelve.png      twelve months with week numbers, every
//                            Sunday and the 8th of each month bold;
//   monthcal-english.png     one month in English (day first, Sunday
//                            first) with one-letter day names;
//   monthcal-range.png       a range of 5 to 25 March with the days
//                            outside it greyed, a selected week and the
//                            focus rectangle round the cursor day.
#include <functional>
#include <iostream>
#include <string>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/core/PlatformTexts.h"
#include "platform/ui/headless/Headless.h"

namespace {

// A control on the calendar window that marks Sundays and the 8th of each
// month bold when asked.
class TSampleCalendar : public TWinControl {
  DECLARE_CLASS(TSampleCalendar, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TSampleCalendar(TComponent* AOwner) : TWinControl(AOwner) {}
  DWORD Styles = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, MONTHCAL_CLASS);
    Params.Style |= Styles;
  }

 private:
  void CNNotify(TWMNotify& Message) {
    auto* nm = Message.LParamAs<NMDAYSTATE>();
    if (!nm || nm->nmhdr.code != MCN_GETDAYSTATE) return;
    static MONTHDAYSTATE masks[14];
    TDateTime month = SystemTimeToDateTime(nm->stStart);
    for (int i = 0; i < nm->cDayState && i < 14; ++i, month = IncMonth(month)) {
      masks[i] = 1u << 7;
      Word y, m, d;
      DecodeDate(month, y, m, d);
      for (Word day = 1; day <= DaysInAMonth(y, m); ++day)
        if (DayOfWeek(EncodeDate(y, m, day)) == 1) masks[i] |= 1u << (day - 1);
    }
    nm->prgDayState = masks;
  }
};

BEGIN_MESSAGE_MAP(TSampleCalendar)
  MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TSampleCalendar, TWinControl)

SYSTEMTIME Day(Word y, Word m, Word d) {
  SYSTEMTIME st;
  DateTimeToSystemTime(EncodeDate(y, m, d), st);
  return st;
}

// A form holding one calendar of that style, sized to Months across and
// Rows down, prepared by Setup, written to File.
bool Shoot(const std::string& File, DWORD Styles, Integer Across, Integer Down,
           const std::function<void(TSampleCalendar*)>& Setup = nullptr) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetColor(clBtnFace);
  auto* cal = new TSampleCalendar(f);
  cal->Styles = Styles;
  cal->SetParent(f);
  cal->HandleNeeded();
  RECT min{};
  SendMessageW(cal->Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  cal->SetBounds(8, 8, min.Right * Across + 2, (min.Bottom - 0) * Down + 2);
  f->SetClientWidth(cal->Width() + 16);
  f->SetClientHeight(cal->Height() + 16);
  if (Setup) Setup(cal);
  f->Show();
  Application->ProcessMessages();
  f->Update();
  const bool ok = SaveWindowToPng(f->Handle(), Utf8ToString(File));
  f->Free();
  return ok;
}

void English() {
  TFormatSettings& s = FormatSettings();
  s.ShortDateFormat = u"d/MM/yyyy";
  s.LongDateFormat = u"dddd, d MMMM yyyy";
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.FirstDayOfWeek = 6;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  Application->Initialize();
  ui::HeadlessBackend()->VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  bool ok = true;
  auto report = [&](const std::string& name, bool written) {
    (written ? std::cout : std::cerr) << (written ? "wrote " : "monthcal-sample: could not write ") << name << "\n";
    ok = ok && written;
  };
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  report(folder + "/monthcal-one.png", Shoot(folder + "/monthcal-one.png", 0, 1, 1));
  report(folder + "/monthcal-twelve.png",
         Shoot(folder + "/monthcal-twelve.png", MCS_WEEKNUMBERS | MCS_DAYSTATE, 4, 3, [](TSampleCalendar* c) {
           SYSTEMTIME st = Day(2024, 1, 15);
           SendMessageW(c->Handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
         }));
  report(folder + "/monthcal-range.png",
         Shoot(folder + "/monthcal-range.png", MCS_MULTISELECT, 1, 1, [](TSampleCalendar* c) {
           SYSTEMTIME range[2] = {Day(2024, 3, 5), Day(2024, 3, 25)};
           SendMessageW(c->Handle(), MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
           SYSTEMTIME sel[2] = {Day(2024, 3, 11), Day(2024, 3, 16)};
           SendMessageW(c->Handle(), MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(sel));
           SendMessageW(c->Handle(), WM_SETFOCUS, 0, 0);
         }));
  SelectPlatformLanguage(TPlatformLanguage::English);
  English();
  report(folder + "/monthcal-english.png", Shoot(folder + "/monthcal-english.png", MCS_SHORTDAYSOFWEEK, 1, 1));
  return ok ? 0 : 1;
}
