// TqxPopupCalendar: the date/time picker's drop-down month calendar.
//
// It is the month calendar unchanged (date, colours, bold days, limits,
// font, year menu, first day of the week) with three differences:
// - its window lives on the desktop (a tool-window popup with a border,
//   never activated) while the control stays a child of its picker, so it
//   can reach beyond the form; its window procedure is told it has the
//   focus, so it draws its focused look while the edit keeps the keyboard;
// - it never takes the focus itself (FocusCalendar does nothing);
// - its date changes make the picker follow (the picker's time of day
//   kept), and a left-button release on a day of the month view closes the
//   drop-down with acceptance (navigation, the day-of-week header and week
//   numbers do not).
// The picker makes it on its first drop-down, owns it, and frees it some
// time after losing the focus.
#pragma once

#include "source/windows/edits/qxmonthcalendar.h"

class TqxDBCustomDateTimePicker;

class TqxPopupCalendar : public TqxMonthCalendar {
  DECLARE_CLASS(TqxPopupCalendar, TqxMonthCalendar)
 public:
  explicit TqxPopupCalendar(TComponent* AOwner);
  // Freed with its picker's children or by the picker: the picker forgets it.
  ~TqxPopupCalendar() override;
  void FocusCalendar() override {}

 protected:
  friend class TqxDBCustomDateTimePicker;
  // The picker that dropped it down.
  TqxDBCustomDateTimePicker* FCombo = nullptr;

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Change() override;
};
