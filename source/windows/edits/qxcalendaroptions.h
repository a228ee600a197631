// The date/time picker's calendar settings (its CalendarAttributes): what
// the drop-down calendar takes on every drop-down. Nothing here reaches a
// calendar that is already open; the next drop-down copies it all.
// FirstDayOfWeek also reaches the owning picker's keys at once (its day
// name segment steps within the week that day starts). Font, Colors and PopupYearOptions
// are owned and their setters copy.
#pragma once

#include <functional>

#include "platform/core/Persistent.h"
#include "source/windows/edits/qxmonthcalendar.h"

class TFont;
class TqxDBCustomDateTimePicker;

enum class TqxDTCalAlignment : Byte { qxdtaLeft, qxdtaRight, qxdtaCenter };
DECLARE_ENUM_INFO(TqxDTCalAlignment)

class TqxCalendarOptions : public TPersistent {
  DECLARE_CLASS(TqxCalendarOptions, TPersistent)
 public:
  // The colours and year options are made with AOwner (the picker) as owner.
  explicit TqxCalendarOptions(TComponent* AOwner);
  ~TqxCalendarOptions() override;
  void Assign(TPersistent* Source) override;

  // ---- Published ----
  TqxDTCalAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TqxDTCalAlignment Value) { FAlignment = Value; }
  TqxDateTimeColors* Colors() const { return FColors; }
  void SetColors(TqxDateTimeColors* Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  TqxMonthOptions Options() const { return FOptions; }
  void SetOptions(TqxMonthOptions Value) { FOptions = Value; }
  TqxPopupYearOptions* PopupYearOptions() const { return FPopupYearOptions; }
  void SetPopupYearOptions(TqxPopupYearOptions* Value);
  TqxCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TqxCalDayOfWeek Value);
  // ---- Public: 0 = the calendar's minimum ----
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }

 private:
  friend class TqxDBCustomDateTimePicker;
  TqxDTCalAlignment FAlignment = TqxDTCalAlignment::qxdtaLeft;
  TqxDateTimeColors* FColors;
  TFont* FFont;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TqxMonthOptions FOptions{TqxMonthOption::mdoDayState};
  TqxPopupYearOptions* FPopupYearOptions;
  TqxCalDayOfWeek FFirstDayOfWeek = TqxCalDayOfWeek::qxdowLocaleDefault;
  // The owning picker's, told after FirstDayOfWeek or Assign changed it.
  std::function<void()> FOnChange;
};
