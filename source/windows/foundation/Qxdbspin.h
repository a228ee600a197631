// TqxDBSpinEdit: a data-aware edit with an up/down pair at its right edge.
//
// The value lives only in the text: every read parses it, every write
// formats it. Numeric edits (a numeric field, or unbound with the default
// UnboundDataType) step by Increment; date, time and date-time edits step
// the part under the caret (day, month, year, hour, minute, second,
// AM/PM). What callers rely on:
// - Value never raises: empty or unreadable text reads as MinValue.
// - The limits: MinValue = MaxValue = 0 is no limit; otherwise a value
//   below MinValue gives MinValue, else one above MaxValue gives MaxValue
//   (so MinValue above MaxValue clamps to MaxValue, and 1..1 pins every
//   value at 1). Writing Value applies them; leaving the edit applies them
//   to a typed value and marks the text modified when it changed.
// - A day step wraps within the month; a month or year step that lands
//   beyond the month's end takes the month's last day (never below the
//   28th; a date that cannot be made even then is left as it was); the
//   hour, minute and second wrap within the day; AM/PM moves twelve hours.
//   A value outside years 1..9999 (a limit set beyond them) is not stepped,
//   nor is a step taken that the limits would carry beyond them; writing
//   such a value into a date or time edit raises the platform's date
//   conversion error (EConvertError; EInvalidOp beyond its time stamps).
// - A step on a read-only edit, field or data set beeps and changes
//   nothing; the Before and After events fire either way.
// - Inside a data-aware grid, Up and Down with the whole text selected go
//   to the grid; Alt+Up and Alt+Down spin.
// - With EditorEnabled off, only control characters other than Backspace
//   are typed, Delete beeps, and paste and cut do nothing. A numeric edit
//   refuses a character that makes its text a number no double holds (a
//   zero typed after the "1E20" a large value shows).
#pragma once

#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/foundation/qxspin.h"

namespace qx {

// The spin edit's button effects: a flat or transparent pair lets the edit
// paint beneath it (no WS_CLIPCHILDREN on the edit's window).
class TqxComboButtonEffects : public TqxButtonEffects {
  DECLARE_CLASS(TqxComboButtonEffects, TqxButtonEffects)
 public:
  TqxComboButtonEffects(TComponent* Owner, TControl* AButton) : TqxButtonEffects(Owner, AButton) {}
  void Refresh() override;
};

}  // namespace qx

class TqxDBSpinEdit : public TqxDBCustomEdit {
  DECLARE_CLASS(TqxDBSpinEdit, TqxDBCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBSpinEdit(TComponent* AOwner);
  ~TqxDBSpinEdit() override;

  void Loaded() override;
  void SetEditRect() override;
  void SetDisplayFormat(const String& Value) override;
  bool GetShowButton() override;
  Integer GetButtonWidth() override;
  Integer GetButtonLeft() override;
  // The typing filter (see above).
  virtual bool IsValidChar(Char Key);
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);

  double CheckValue(double NewValue);

  // ---- Published ----
  double Value();
  void SetValue(double NewValue);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }
  double Increment() const { return FIncrement; }
  void SetIncrement(double Value) { FIncrement = Value; }
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
  bool LimitEditRect() const { return FLimitEditRect; }
  void SetLimitEditRect(bool Value) { FLimitEditRect = Value; }
  TqxButtonEffects* ButtonEffects() const { return FButtonEffects; }
  void SetButtonEffects(TqxButtonEffects* Value) { FButtonEffects->Assign(Value); }
  TNotifyEvent BeforeUpClick, BeforeDownClick, AfterUpClick, AfterDownClick;

  // ---- Public ----
  bool HasFocus() const { return FFocused; }
  TqxSpinButton* Button() const { return FButton; }
  // Set while the pair has the edit's parent repaint behind it; the halves
  // do not paint meanwhile.
  bool SkipUpdate = false;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

 private:
  void Step(bool Up);
  void StepDateTime(bool Up);
  bool NumericValue();
  bool ButtonsLetParentShow() const { return FButtonEffects->Flat() || FButtonEffects->Transparent(); }
  void WMSize(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaint(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);

  double FMinValue = 0;
  double FMaxValue = 0;
  double FIncrement = 1.0;
  TqxSpinButton* FButton;
  bool FEditorEnabled = true;
  TqxButtonEffects* FButtonEffects = nullptr;
  bool FLimitEditRect = false;
};
