// The string grid library's flat date-time picker, over the platform's
// date-time picker (TDateTimePicker, window "SysDateTimePick32").
//
// TCustomDateTimePicker adds:
//  - a flat border while the 3D look is off (off after construction): after
//    each non-client paint, and after each client paint on Vista or later,
//    an outline round the window in the parent's colour (BorderStyle
//    bsNone with a parent), RGB(127, 157, 185) on version 6 common controls,
//    else BorderColor; with a parent, a second line inside the top and left
//    edges (the parent's colour for bsSingle, the outline colour for bsNone);
//  - AutoTab: a digit typed into a time picker that completes the hour,
//    minute or second moves the platform control to its next field. The
//    step is deferred through the registered message "DTPShiftFocus" posted
//    to the picker itself, so the comparison sees the value after the
//    platform took the digit.
//
// TVynDateTimePicker adds Kind (date, time, or both). For dkDateTime a
// second picker of the time kind stands inside its window at the right end,
// placed from the width of its text, and follows the picker's colour, font,
// enabled state, size and border; the picker's DateTime and Time read and
// write it. DateTime drops the milliseconds. With AutoTab, a digit that
// changes a date field moves on to the next field, and one that completes
// the last date field of Format moves the focus to the time picker. With
// ShowCheckbox on, only the date-change notification of the platform
// control is handled (the others are dropped): a changed year, month or day
// records a point of that field and starts the 20 ms focus timer.
// Version reads "1.0.2.1" (GetVersionNr); writing it does nothing.
#pragma once

#include "platform/ui/ComCtrls.h"

class TTimer;

enum class TVynDateTimeKind { dkDate, dkTime, dkDateTime };
DECLARE_ENUM_INFO(TVynDateTimeKind)

class TCustomDateTimePicker : public TDateTimePicker {
  DECLARE_CLASS(TCustomDateTimePicker, TDateTimePicker)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomDateTimePicker(TComponent* AOwner);

  bool AutoTab() const { return FAutoTab; }
  virtual void SetAutoTab(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  virtual void SetBorderStyle(TBorderStyle Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);

 protected:
  void WndProc(TMessage& Message) override;
  // Runs when "DTPShiftFocus" arrives, before it is passed on.
  virtual void DoAutoTab();
  // The colour of the outline by BorderStyle, parent and theming.
  TColor OutlineColor() const;
  // The outline (and, with Second, the inner line) on the window's DC.
  void DrawFlatBorder(bool Second);

  void WMChar(TWMKey& Message);
  void WMNCPaint(TMessage& Message);
  void WMPaint(TWMPaint& Message);
  void CMCtl3DChanged(TMessage& Message);

  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  TColor FBorderColor = 0;
  bool FIsThemed = false;
  bool FAutoTab = false;
  Word Fh = 0, Fm = 0, Fs = 0, Fms = 0;
};

class TVynDateTimePicker : public TCustomDateTimePicker {
  DECLARE_CLASS(TVynDateTimePicker, TCustomDateTimePicker)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynDateTimePicker(TComponent* AOwner);

  TVynDateTimeKind Kind() const { return FKind; }
  void SetKind(TVynDateTimeKind Value);
  // The picker's value; the embedded time picker's time is copied in first.
  TDateTime DateTime();
  // The value without its milliseconds, in both pickers.
  virtual void SetDateTime(TDateTime Value);
  TDateTime Time();
  void SetTime(TDateTime Value);
  const String& TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const String& Value);
  void SetAutoTab(bool Value) override;
  void SetBorderStyle(TBorderStyle Value) override;
  // Also remembers an unchecked box read from a layout: the values read
  // after it check the box again, so Loaded applies it once more.
  void SetChecked(bool Value);

  virtual Integer GetVersionNr() const { return 0x01000201; }
  String Version() const;
  void SetVersion(const String&) {}

  // The embedded time picker, or nil before the first dkDateTime kind,
  // DateTime write or form load.
  TCustomDateTimePicker* TimePicker() const { return FTimePicker; }

  TNotifyEvent OnTimeChange;

 protected:
  void Loaded() override;
  void DoAutoTab() override;
  virtual void DoChange();
  virtual void DoClick();
  // Each character typed into the embedded time picker.
  virtual void TimePickerKeyPress(Char& Key);
  // Makes the embedded time picker when there is none.
  void CreateTimePicker();
  // Parent, colour, enabled state, visibility, value, format, font and
  // place of the embedded time picker.
  void UpdateTimePicker();

  void WMChar(TWMKey& Message);
  void WMSize(TWMSize& Message);
  void CNNotify(TWMNotify& Message);
  void CreateWnd() override;
  void CMEnabledChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);

  TVynDateTimeKind FKind = TVynDateTimeKind::dkDateTime;
  String FTimeFormat;
  TTimer* FFocusTimer = nullptr;
  TPoint Fpt{0, 0};
  // Year, month and day remembered when a digit is typed.
  Word FYear = 0, FMonth = 0, FDay = 0;
  // The date the picker showed after its last change, to compare with.
  TDateTime FShownValue = 0;
  TCustomDateTimePicker* FTimePicker = nullptr;

 private:
  void TimePickerChange(TObject* Sender);
  void TimePickerClick(TObject* Sender);
  void TimePickerKeyPressed(TObject* Sender, Char& Key);
  void TimePickerKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FocusTimerFired(TObject* Sender);
  void FocusTimePicker();
  bool FUpdating = false;
  bool FLoadedUnchecked = false;
};

// The registered message of the auto-tab step (registered once).
UINT DTPShiftFocusMessage();

namespace grideditors {
// The unit's classes registered for layouts (the library's start-up).
void RegisterDateTimePickerClasses();
}  // namespace grideditors
