/*
 * Builds a shown form holding a two-month calendar and writes pictures of it in a Traditional
 * Chinese and an English setting, plus one of its year menu. MakeCalendar is shared by both kinds
 * of shot. ShootYearMenu arms an idle step before it presses the title, and that step pictures the
 * menu and closes it. WriteCalendarPictures fixes the virtual clock and switches language and
 * locale between shots. At the end it puts back the caller's format settings.
 */
#include "tools/qx-datetime-sample/CalendarPictures.h"

#include <iostream>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/edits/qxmonthcalendar.h"

namespace {

class TSundays : public TObject {
 public:
  // A day is bold when DayOfWeek gives 1 (Sunday) or it is the 8th of its month. For example, 8
  // March 2024 is a Friday and is still bold through Day == 8.
  void Calc(TObject*, TDate ADate, Integer, Integer Day, Integer, bool& Accept) {
    Accept = DayOfWeek(ADate) == 1 || Day == 8;
  }
};

// A shown form with a two-month calendar: week numbers, bold days, colours.
TqxMonthCalendar* MakeCalendar(TForm*& Form, TSundays& Bold) {
  // Form is handed back through the reference so the caller can free it; the calendar is owned by
  // the form and goes with it.
  Form = TForm::CreateNew<TForm>(Application);
  Form->SetColor(clBtnFace);
  auto* cal = new TqxMonthCalendar(Form);
  cal->SetOptions({TqxMonthOption::mdoDayState, TqxMonthOption::mdoWeekNumbers});
  cal->SetBorderStyle(TBorderStyle::bsSingle);
  cal->OnCalcBoldDay = TCalcBoldDayEvent(&Bold, &TSundays::Calc);
  cal->CalColors()->SetTitleBackColor(static_cast<TColor>(0x6B3A1F));
  cal->CalColors()->SetTitleTextColor(clWhite);
  cal->CalColors()->SetMonthBackColor(static_cast<TColor>(0xF4F8FF));
  cal->CalColors()->SetTrailingTextColor(clSilver);
  cal->CalColors()->SetTextColor(static_cast<TColor>(0x202020));
  cal->SetParent(Form);
  cal->SetLeft(8);
  cal->SetTop(8);
  // The handle must exist before MCM_GETMINREQRECT can answer one month's minimum size. The width
  // is twice that plus 2, so a 180-wide minimum gives 362.
  cal->HandleNeeded();
  RECT min{};
  SendMessageW(cal->Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  cal->SetBounds(8, 8, min.Right * 2 + 2, min.Bottom + 2);
  // A fixed date and time makes every run draw the same months.
  cal->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  // The client area adds 8 on each side around the calendar, matching its Left and Top of 8.
  Form->SetClientWidth(cal->Width() + 16);
  Form->SetClientHeight(cal->Height() + 16);
  Form->Show();
  // Messages are processed and the form updated so the paint is done before the caller saves the
  // window.
  Application->ProcessMessages();
  Form->Update();
  return cal;
}

// The form is freed whether or not the save worked; the caller reports the result.
bool ShootCalendar(const String& File) {
  TForm* form = nullptr;
  TSundays bold;
  MakeCalendar(form, bold);
  const bool ok = SaveWindowToPng(form->Handle(), File);
  form->Free();
  return ok;
}

// The year menu opened by a press on the title's year, pictured while it is
// up, then closed with Escape.
bool ShootYearMenu(const String& File) {
  TForm* form = nullptr;
  TSundays bold;
  TqxMonthCalendar* cal = MakeCalendar(form, bold);
  cal->PopupYearOptions()->SetShowEditYear(true);
  cal->SetMinDate(EncodeDate(2005, 3, 1));
  cal->SetDateTime(EncodeDate(2010, 1, 15));  // 2010 checked, 2000 to 2005 disabled
  POINT at{-1, -1};
  RECT client{};
  GetClientRect(cal->Handle(), &client);
  // Scans the client area row by row for the first pixel the hit test names as the title's year,
  // then aims 2 pixels further in. If no pixel matches, at stays negative, no press is sent and ok
  // stays false.
  for (Integer y = 0; y < client.Bottom && at.X < 0; ++y)
    for (Integer x = 0; x < client.Right; ++x) {
      MCHITTESTINFO info;
      info.pt = {x, y};
      if (SendMessageW(cal->Handle(), MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) == MCHT_TITLEYEAR) {
        at = {x + 2, y + 2};
        break;
      }
    }
  bool ok = false;
  // The step is registered before the press and runs at the first idle. It finds the menu's window
  // from the centre of its first item, saves that window, then posts Escape so the menu closes and
  // the press can return.
  ui::HeadlessBackend()->WhenIdle([](HWND) { return true; },
                                  [&] {
                                    RECT r{};
                                    HMENU menu = cal->YearPopupMenu()->Handle();
                                    if (GetMenuItemRect(0, menu, 0, &r)) {
                                      HWND wnd = WindowFromPoint({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
                                      ok = wnd && SaveWindowToPng(wnd, File);
                                      PostMessageW(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
                                    }
                                  });
  if (at.X >= 0) SendMessageW(cal->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
  Application->ProcessMessages();
  form->Free();
  return ok;
}

}  // namespace

// Only these fields are changed and nothing is put back here; the callers save and restore
// FormatSettings themselves.
void SampleEnglishLocale() {
  TFormatSettings& s = FormatSettings();
  s.ShortDateFormat = u"dd/MM/yyyy";
  s.LongDateFormat = u"dddd, d MMMM yyyy";
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.FirstDayOfWeek = 6;
}

// Success goes to standard output and failure to standard error.
bool ReportPicture(const String& Name, bool Written) {
  (Written ? std::cout : std::cerr) << (Written ? "wrote " : "could not write ") << StringToUtf8(Name) << "\n";
  return Written;
}

bool WriteCalendarPictures(const String& Folder) {
  // This copy is restored at the end so the locale changes stay inside this function.
  const TFormatSettings saved = FormatSettings();
  ui::HeadlessBackend()->VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  bool ok = true;
  auto report = [&](const String& Name, bool Written) { ok = ReportPicture(Name, Written) && ok; };
  // The Taiwan shot comes before SampleEnglishLocale runs; the year menu shot follows the English
  // one, so it also uses the English settings.
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  report(Folder + u"/qx-calendar-taiwan.png", ShootCalendar(Folder + u"/qx-calendar-taiwan.png"));
  SelectPlatformLanguage(TPlatformLanguage::English);
  SampleEnglishLocale();
  report(Folder + u"/qx-calendar-english.png", ShootCalendar(Folder + u"/qx-calendar-english.png"));
  report(Folder + u"/qx-calendar-yearmenu.png", ShootYearMenu(Folder + u"/qx-calendar-yearmenu.png"));
  FormatSettings() = saved;
  return ok;
}
