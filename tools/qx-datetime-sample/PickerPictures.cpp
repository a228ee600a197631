/*
 * Builds forms of date/time pickers and writes pictures of them: unfocused, focused for each look,
 * and with the calendar dropped down in two locales. MakeSheet lays out the grid of pickers
 * through MakePicker and hands back each look's date picker so a caller can focus it.
 * ShootDropDown builds a one-look sheet and drops down its first date picker with F4.
 * WritePickerPictures fixes the virtual clock and English formats first, and restores the caller's
 * format settings at the end.
 */
#include "tools/qx-datetime-sample/PickerPictures.h"

#include <iostream>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "tools/qx-datetime-sample/CalendarPictures.h"

namespace {

enum class TLook { Classic, Themed, Flat };
// Indexed by TLook's value, so the order must follow the enum.
const char16_t* const kLookNames[] = {u"classic", u"themed", u"flat"};

// Each picker is 12 pixels narrower than its cell, which leaves a gap between the columns.
constexpr Integer kCellWidth = 200, kCellHeight = 34, kMargin = 8;

// Classic turns themes off; Flat keeps themes and makes the buttons flat; Themed does neither.
// Every picker holds the same moment, 5 March 2024 14:45:30.
TqxDBDateTimePicker* MakePicker(TForm* Form, TqxDTEditDataType Kind, TqxComboButtonStyle Style, TLook Look,
                                Integer Left, Integer Top) {
  auto* p = new TqxDBDateTimePicker(Form);
  p->SetUnboundDataType(Kind);
  p->SetButtonStyle(Style);
  p->SetDisableThemes(Look == TLook::Classic);
  p->ButtonEffects()->SetFlat(Look == TLook::Flat);
  p->SetParent(Form);
  p->SetBounds(Left, Top, kCellWidth - 12, 22);
  p->SetDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 45, 30, 0));
  return p;
}

// A form of pickers: the three kinds down, the two button styles of each
// look across (only the looks listed), and a plain edit that holds the
// focus. Date pickers of each look are returned in Dates.
TForm* MakeSheet(const std::vector<TLook>& Looks, std::vector<TqxDBDateTimePicker*>& Dates, TEdit*& Rest) {
  const TqxDTEditDataType kinds[] = {TqxDTEditDataType::qxDTEdtDate, TqxDTEditDataType::qxDTEdtTime,
                                     TqxDTEditDataType::qxDTEdtDateTime};
  const TqxComboButtonStyle styles[] = {TqxComboButtonStyle::cbsDownArrow, TqxComboButtonStyle::cbsEllipsis};
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetColor(clBtnFace);
  Integer column = 0;
  // Each look adds two columns, one per button style. Three looks give 6 columns, so the client
  // width is 16 + 6 * 200 = 1216.
  for (TLook look : Looks) {
    for (TqxComboButtonStyle style : styles) {
      for (Integer row = 0; row < 3; ++row) {
        TqxDBDateTimePicker* p =
            MakePicker(form, kinds[row], style, look, kMargin + column * kCellWidth, kMargin + row * kCellHeight);
        // Only the top-row drop-down-arrow picker is kept, so Dates gets one entry per look, in
        // the order of Looks.
        if (row == 0 && style == TqxComboButtonStyle::cbsDownArrow) Dates.push_back(p);
      }
      ++column;
    }
  }
  Rest = new TEdit(form);
  Rest->SetParent(form);
  // The edit sits below the three rows at 8 + 3 * 34 = 110. The client height of 16 + 102 + 24 =
  // 142 leaves room for it.
  Rest->SetBounds(kMargin, kMargin + 3 * kCellHeight, 60, 22);
  form->SetClientWidth(kMargin * 2 + column * kCellWidth);
  form->SetClientHeight(kMargin * 2 + 3 * kCellHeight + 24);
  form->Show();
  // Focus goes to the plain edit so that no picker is focused until a caller moves the focus.
  Rest->SetFocus();
  Application->ProcessMessages();
  return form;
}

bool Shoot(TForm* Form, const String& File) {
  Application->ProcessMessages();
  Form->Update();
  return SaveWindowToPng(Form->Handle(), File);
}

// The picker focused, its calendar dropped down by F4; the calendar's
// window is pictured, then closed with Escape.
bool ShootDropDown(const String& File) {
  std::vector<TqxDBDateTimePicker*> dates;
  TEdit* rest = nullptr;
  TForm* form = MakeSheet({TLook::Themed}, dates, rest);
  TqxDBDateTimePicker* p = dates.front();
  // The calendar options are set before the drop-down, so the dropped calendar shows week numbers
  // and bold days.
  p->CalendarAttributes()->SetOptions({TqxMonthOption::mdoDayState, TqxMonthOption::mdoWeekNumbers});
  p->SetFocus();
  // If F4 did not make the calendar visible, nothing is saved and the picture counts as not
  // written.
  SendMessageW(p->Handle(), WM_KEYDOWN, VK_F4, 0);
  Application->ProcessMessages();
  bool ok = false;
  if (p->Calendar() && p->Calendar()->Visible()) {
    p->Calendar()->Update();
    ok = SaveWindowToPng(p->Calendar()->Handle(), File);
    SendMessageW(p->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  }
  form->Free();
  return ok;
}

}  // namespace

bool WritePickerPictures(const String& Folder) {
  // Restored at the end so the locale changes stay inside this function.
  const TFormatSettings saved = FormatSettings();
  ui::HeadlessBackend()->VirtualClock().SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  bool ok = true;
  auto report = [&](const String& Name, bool Written) { ok = ReportPicture(Name, Written) && ok; };
  SelectPlatformLanguage(TPlatformLanguage::English);
  SampleEnglishLocale();
  // SampleEnglishLocale leaves the time formats alone, so they are set here after it.
  FormatSettings().ShortTimeFormat = u"hh:nn";
  FormatSettings().LongTimeFormat = u"hh:nn:ss";
  {
    std::vector<TqxDBDateTimePicker*> dates;
    TEdit* rest = nullptr;
    // Each sheet is built and freed inside its own scope, so no form outlives its picture.
    TForm* form = MakeSheet({TLook::Classic, TLook::Themed, TLook::Flat}, dates, rest);
    const String file = Folder + u"/qx-pickers-unfocused.png";
    report(file, Shoot(form, file));
    form->Free();
  }
  for (TLook look : {TLook::Classic, TLook::Themed, TLook::Flat}) {
    std::vector<TqxDBDateTimePicker*> dates;
    TEdit* rest = nullptr;
    TForm* form = MakeSheet({look}, dates, rest);
    dates.front()->SetFocus();
    // For example, the themed look writes qx-pickers-focused-themed.png.
    const String file = Folder + u"/qx-pickers-focused-" + kLookNames[static_cast<int>(look)] + u".png";
    report(file, Shoot(form, file));
    form->Free();
  }
  report(Folder + u"/qx-picker-dropdown-english.png", ShootDropDown(Folder + u"/qx-picker-dropdown-english.png"));
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  // After switching language, the default format settings are put in place, so the Taiwan
  // drop-down does not keep the English formats.
  FormatSettings() = TFormatSettings();
  report(Folder + u"/qx-picker-dropdown-taiwan.png", ShootDropDown(Folder + u"/qx-picker-dropdown-taiwan.png"));
  FormatSettings() = saved;
  return ok;
}
