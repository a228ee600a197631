// The string grid library's spin edit and its arrow buttons.
//
// TQyrSpinEdit edits one value of a kind (SpinType): an integer, a float, a
// date or a time, held as its text. Its arrows (a TQyrSpinButton at the
// right edge) and the keys Up, Down (small steps), PgUp and PgDn (large
// steps) step the value; the four keys are used up by the edit's own
// key-down message handling and reach neither OnKeyDown nor a descendant's
// KeyDown. A date steps the part the caret stands in (day, month or year,
// found by the date separators in the order the short date format gives
// them); a time steps its hour, minute or second and wraps round midnight.
//
// Reading the value never reads outside the text:
//   - Value: a text that is no integer reads as MinValue;
//   - DateValue: an empty text or "0" reads as now, a text that is no date
//     as MinDateValue;
//   - FloatValue and TimeValue raise the platform's conversion error on a
//     text that is no number or time. Stepping, the exit clamp and writing
//     SpinType or Precision never raise for it: stepping reads such a float
//     as MinFloatValue and such a time as midnight; the other two leave the
//     text as it is.
// Writing clamps to the kind's range (MinValue..MaxValue and so on); equal
// bounds mean no range. A year step from 29 February lands on 28 February.
//
// Characters pass IsValidChar (digits, the minus sign at the start, the
// kind's separators; Backspace only while EditorEnabled; for a float never
// one that makes the text a number no double holds, such as a zero typed
// after the "1E20" a large value shows); a refused one beeps once. The
// keypad's decimal key types the decimal separator with
// ExcelStyleDecimalSeparator. With EditorEnabled off nothing can be typed,
// pasted or cut, but the value still steps. ReadOnly steps only beep.
//
// TQyrSpinButton holds two TVynTimerSpeedButton arrows that always fill it
// (up over down, or down left of up with Direction spHorizontal). Holding
// an arrow down clicks it 400 ms after the press and every 100 ms after
// that, until the release or until a click raises (the error goes on).
// The arrows show the "QyrSpinUp"/"QyrSpinDown" bitmaps of the grid
// library's resources unless given glyphs, the visual style's spin parts
// with IsWinXP where the style has them.
//
// Slots a descendant overrides (the grid's spin cell editor does):
// Increment, Decrement, IsValidChar, UpClick, DownClick, and the protected
// message handlers HandleKeyDownMessage (WM_KEYDOWN), HandleCharMessage
// (WM_CHAR), HandleSizeMessage (WM_SIZE), HandlePasteMessage (WM_PASTE),
// HandleCutMessage (WM_CUT), HandleEnter (CM_ENTER) and HandleExit
// (CM_EXIT), which it calls through InheritedMessage.
#pragma once

#include "gridlib/core/VynGridEditorSeam.h"
#include "platform/core/Sets.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Mask.h"

class TTimer;

enum class TSpinDirection { spVertical, spHorizontal };
DECLARE_ENUM_INFO(TSpinDirection)
enum class TEditAlign { eaLeft, eaRight, eaCenter };
DECLARE_ENUM_INFO(TEditAlign)
enum class TButtonDirection { bdLeft, bdRight, bdUp, bdDown };
DECLARE_ENUM_INFO(TButtonDirection)

// One arrow: a speed button that repeats its click while held down.
class TVynTimerSpeedButton : public TSpeedButton {
  DECLARE_CLASS(TVynTimerSpeedButton, TSpeedButton)
  DECLARE_MESSAGE_MAP
 public:
  enum class TTimeBtnStateItem { tbFocusRect, tbAllowTimer };
  using TTimeBtnState = TSet<TTimeBtnStateItem>;

  explicit TVynTimerSpeedButton(TComponent* AOwner);
  ~TVynTimerSpeedButton() override;

  TTimeBtnState TimeBtnState() const { return FTimeBtnState; }
  void SetTimeBtnState(TTimeBtnState Value) { FTimeBtnState = Value; }
  TButtonDirection ButtonDirection() const { return FButtonDirection; }
  void SetButtonDirection(TButtonDirection Value);
  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool Value);
  // The repeat timer; nil before the first press.
  TTimer* RepeatTimer() const { return FRepeatTimer; }
  bool HasMouse() const { return FHasMouse; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  virtual void TimerExpired(TObject* Sender);
  void HandleMouseEnter(TMessage& Message);
  void HandleMouseLeave(TMessage& Message);

 private:
  // The visual style's spin part, when IsWinXP and the style has the class
  // for the owner's window; false to draw classically.
  bool PaintThemed();
  void InvalidateParent();

  TTimer* FRepeatTimer = nullptr;
  TTimeBtnState FTimeBtnState;
  TButtonDirection FButtonDirection = TButtonDirection::bdUp;
  bool FIsWinXP = false;
  bool FHasMouse = false;
};

class TQyrSpinButton : public TWinControl {
  DECLARE_CLASS(TQyrSpinButton, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQyrSpinButton(TComponent* AOwner);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;

  TVynTimerSpeedButton* UpButton() const { return FUpButton; }
  TVynTimerSpeedButton* DownButton() const { return FDownButton; }
  // The arrow that carries the focus mark (the up arrow at first).
  TVynTimerSpeedButton* FocusedButton() const { return FFocusedButton; }

  // ---- Published ----
  // nil loads the library's bitmap ("QyrSpinUp", "QyrSpinDown") with one
  // glyph; a missing resource raises the platform's resource error.
  TBitmap* UpGlyph() const { return FUpButton->Glyph(); }
  void SetUpGlyph(TBitmap* Value);
  TBitmap* DownGlyph() const { return FDownButton->Glyph(); }
  void SetDownGlyph(TBitmap* Value);
  TNumGlyphs UpNumGlyphs() const { return FUpButton->NumGlyphs(); }
  void SetUpNumGlyphs(TNumGlyphs Value) { FUpButton->SetNumGlyphs(Value); }
  TNumGlyphs DownNumGlyphs() const { return FDownButton->NumGlyphs(); }
  void SetDownNumGlyphs(TNumGlyphs Value) { FDownButton->SetNumGlyphs(Value); }
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  TSpinDirection Direction() const { return FDirection; }
  // Rebuilds the window; 15 wide (up over down) or 20 wide (down left of up).
  void SetDirection(TSpinDirection Value);
  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool Value);

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void HandleGetDlgCode(TMessage& Message);
  void HandleSetFocus(TMessage& Message);
  void HandleKillFocus(TMessage& Message);
  void HandleSizeMessage(TMessage& Message);

 private:
  TVynTimerSpeedButton* CreateArrow(TButtonDirection Direction);
  void SetArrowGlyph(TVynTimerSpeedButton* Arrow, TBitmap* Value, const String& ResourceName);
  void ArrowMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void ArrowClick(TObject* Sender);
  void SetFocusBtn(TVynTimerSpeedButton* Arrow);
  // The arrows laid out over W x H (W raised to the direction's minimum).
  void AdjustArrows(Integer& W, Integer H);

  TVynTimerSpeedButton* FUpButton = nullptr;
  TVynTimerSpeedButton* FDownButton = nullptr;
  TVynTimerSpeedButton* FFocusedButton = nullptr;
  TWinControl* FFocusControl = nullptr;
  TSpinDirection FDirection = TSpinDirection::spVertical;
  bool FIsWinXP = false;
};

class TQyrSpinEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TQyrSpinEdit, TCustomMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQyrSpinEdit(TComponent* AOwner);
  ~TQyrSpinEdit() override;

  void Loaded() override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

  // ---- Slots ----
  // One step up or down of the value's kind; Large for PgUp and PgDn.
  virtual void Increment(bool Large);
  virtual void Decrement(bool Large);
  virtual bool IsValidChar(Char Key);
  // The arrows' clicks: one small step.
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);

  // ---- The value ----
  Integer Value();
  void SetValue(Integer NewValue);
  double FloatValue();
  void SetFloatValue(double NewValue);
  TDateTime DateValue();
  void SetDateValue(TDateTime NewValue);
  TDateTime TimeValue();
  void SetTimeValue(TDateTime NewValue);

  // ---- Published settings ----
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer V) { FMinValue = V; }
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer V) { FMaxValue = V; }
  double MinFloatValue() const { return FMinFloatValue; }
  void SetMinFloatValue(double V) { FMinFloatValue = V; }
  double MaxFloatValue() const { return FMaxFloatValue; }
  void SetMaxFloatValue(double V) { FMaxFloatValue = V; }
  TDateTime MinDateValue() const { return FMinDateValue; }
  void SetMinDateValue(TDateTime V) { FMinDateValue = V; }
  TDateTime MaxDateValue() const { return FMaxDateValue; }
  void SetMaxDateValue(TDateTime V) { FMaxDateValue = V; }
  // The integer step (the property "Increment").
  Integer IncrementValue() const { return FIncrement; }
  void SetIncrementValue(Integer V) { FIncrement = V; }
  double IncrementFloat() const { return FIncrementFloat; }
  void SetIncrementFloat(double V) { FIncrementFloat = V; }
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool V) { FEditorEnabled = V; }
  TSpinDirection Direction() const { return FDirection; }
  void SetDirection(TSpinDirection V);
  TSpinType SpinType() const { return FSpinType; }
  void SetSpinType(TSpinType V);
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer V);
  bool ReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool V) { FReturnIsTab = V; }
  bool ExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
  void SetExcelStyleDecimalSeparator(bool V) { FExcelStyleDecimalSeparator = V; }
  bool ShowSeconds() const { return FShowSeconds; }
  void SetShowSeconds(bool V) { FShowSeconds = V; }
  bool SpinFlat() const { return FSpinFlat; }
  void SetSpinFlat(bool V);
  bool SpinTransparent() const { return FSpinTransparent; }
  void SetSpinTransparent(bool V);
  TEditAlign EditAlign() const { return FEditAlign; }
  void SetEditAlign(TEditAlign V);
  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool V);

  TQyrSpinButton* Button() const { return FButton; }
  // Set by each date step: the short date format has its month before its day.
  bool UsDates() const { return FUsDates; }
  // The smallest height the font allows.
  Integer GetMinHeight();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The formatting rectangle: the text never runs under the arrows.
  virtual void SetEditRect();

  // Stepping's readers: a text that does not convert reads as the lower
  // float bound or as midnight instead of raising.
  double StepFloatValue();
  TDateTime StepTimeValue();

  void HandleKeyDownMessage(TWMKey& Message);
  void HandleCharMessage(TWMKey& Message);
  void HandleSizeMessage(TMessage& Message);
  void HandlePasteMessage(TMessage& Message);
  void HandleCutMessage(TMessage& Message);
  void HandleEnter(TCMEnter& Message);
  void HandleExit(TCMExit& Message);

 private:
  void StepDate(bool Up);
  void StepTime(bool Up);
  // On exit: a value outside its range goes back inside it.
  void ClampToRange();
  // Sets the text and puts the caret back where it was.
  void SetTextKeepingCaret(const String& S);
  bool IsLoading() const;

  Integer FMinValue = 0;
  Integer FMaxValue = 100;
  double FMinFloatValue = 0;
  double FMaxFloatValue = 100;
  TDateTime FMinDateValue = 0;
  TDateTime FMaxDateValue = 0;
  TDateTime FDateValue = 0;
  TDateTime FTimeValue = 0;
  Integer FIncrement = 1;
  double FIncrementFloat = 0.1;
  TQyrSpinButton* FButton = nullptr;
  bool FEditorEnabled = true;
  TSpinDirection FDirection = TSpinDirection::spVertical;
  TSpinType FSpinType = TSpinType::sptNormal;
  Integer FPrecision = 0;
  bool FReturnIsTab = false;
  bool FIsWinXP = false;
  bool FExcelStyleDecimalSeparator = false;
  bool FUsDates = false;
  bool FShowSeconds = true;
  bool FSpinFlat = false;
  bool FSpinTransparent = false;
  TEditAlign FEditAlign = TEditAlign::eaLeft;
};

namespace grideditors {
// The spin edit's classes, with their published properties, for layouts.
void RegisterSpinEditClasses();
}  // namespace grideditors
