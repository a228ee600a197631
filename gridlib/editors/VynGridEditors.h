// The string grid's in-cell editors: thin controls over the stand-alone
// editors that know their grid and route keys, focus and values back to it.
// The grid's editor factory makes one hidden, disabled instance of each,
// owned by the grid; the grid reaches them through the seam interfaces of
// gridlib/core/VynGridEditorSeam.h (docs/grid-editor-seam.md), and the
// editors end, validate and advance the edit through the grid's public
// editing members.
//
// Every editor takes its grid from its owner with a checked cast: an owner
// that is not a TVynStringGrid raises EInvalidCast from the constructor.
//
// The drop-down editors, the check box, the push button, the date editors
// and TControlCombo (the markup form controls' combo) are described in their
// sections below.
//
// The text editors (this file's first part, sources VynGridTextEditors.cpp):
//   TGridCombo        the combo cell kinds (edit and list), with completion
//                     from its items and the grid's LookupItems, the wheel
//                     and the typed-text history;
//   TGridSpin         the four spin kinds, with the spin events;
//   TGridEditBtn      the edit with button kinds (plain, integer, float),
//                     with their character filters, paste, completion, the
//                     ellipsis click and the cursor walk between cells;
//   TGridUnitEditBtn  the unit edit.
#pragma once

#include "gridlib/core/VynGridEditorSeam.h"
#include "gridlib/core/VynGridTypes.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/VynCalculatorDropdown.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "gridlib/editors/VynDateTimePicker.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "gridlib/editors/VynMemoDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "gridlib/editors/VynTrackBarDropDown.h"
#include "gridlib/editors/qyrcombo.h"
#include "gridlib/editors/qyrspin.h"

// ---- TGridCombo --------------------------------------------------------------------------

class TGridCombo : public TQYRComboBox, public IGridComboEditor {
  DECLARE_CLASS(TGridCombo, TQYRComboBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridCombo(TComponent* AOwner);

  // IGridComboEditor
  void ReCreate() override;
  TCustomComboBox* ComboBox() override { return this; }
  void SetFlat(bool V) override { TQYRCustomCombo::SetFlat(V); }
  void SetEtched(bool V) override { TQYRCustomCombo::SetEtched(V); }
  Integer DropWidth() override { return TQYRCustomCombo::DropWidth(); }
  // Widens the list to its widest item, measured on the grid's canvas.
  void SizeDropDownWidth() override;
  // The inherited change, then the grid's OnEditChange (displayed column).
  void Change() override;

  // Completes the typed text from the items, then from the grid's
  // LookupItems, while WorkMode is on and the grid's Lookup is on.
  void DoChange();

  bool Forced() const { return FForced; }
  bool WorkMode() const { return FWorkMode; }
  Integer ItemIdx() const { return FItemIdx; }
  bool ItemChange() const { return FItemChange; }
  TVynStringGrid* Grid() const { return FGrid; }

  TNotifyEvent OnReturnKey;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleFocusCommand(TWMCommand& Message);

  bool FForced = false;
  bool FWorkMode = true;
  Integer FItemIdx = -1;
  bool FItemChange = false;
  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;

 private:
  void FireComboChange(Integer ACol);
};

// ---- TGridSpin ---------------------------------------------------------------------------

class TGridSpin : public TQyrSpinEdit, public IGridSpinEditor {
  DECLARE_CLASS(TGridSpin, TQyrSpinEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridSpin(TComponent* AOwner);

  // IGridSpinEditor
  void ReCreate() override;
  Integer Value() override { return TQyrSpinEdit::Value(); }
  void SetValue(Integer V) override { TQyrSpinEdit::SetValue(V); }
  // Reads as stepping does: a text that is no number gives MinFloatValue,
  // so ending an emptied float cell stores the lower bound, as the integer
  // kind stores MinValue.
  double FloatValue() override { return StepFloatValue(); }
  void SetFloatValue(double V) override { TQyrSpinEdit::SetFloatValue(V); }
  TDateTime DateValue() override { return TQyrSpinEdit::DateValue(); }
  void SetDateValue(TDateTime V) override { TQyrSpinEdit::SetDateValue(V); }
  String Text() override { return TQyrSpinEdit::Text(); }
  void SetText(const String& V) override { TQyrSpinEdit::SetText(V); }
  void SetSpinType(TSpinType V) override { TQyrSpinEdit::SetSpinType(V); }
  void SetExcelStyleDecimalSeparator(bool V) override { TQyrSpinEdit::SetExcelStyleDecimalSeparator(V); }
  // The small steps.
  void Increment() override { TQyrSpinEdit::Increment(false); }
  void Decrement() override { TQyrSpinEdit::Decrement(false); }
  using TQyrSpinEdit::Decrement;
  using TQyrSpinEdit::Increment;

  // The inherited step, then SpinClick.
  void UpClick(TObject* Sender) override;
  void DownClick(TObject* Sender) override;
  // The grid's spin event of the spin type, with the displayed column and
  // row and the direction.
  void SpinClick(bool UpDown);

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Change() override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleGridCharMessage(TWMKey& Message);

  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;
};

// ---- TGridEditBtn ------------------------------------------------------------------------

class TGridEditBtn : public TQyrEditBtn, public IGridTextEditor {
  DECLARE_CLASS(TGridEditBtn, TQyrEditBtn)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridEditBtn(TComponent* AOwner);

  // IGridTextEditor
  void ReCreate() override;
  String Text() override { return TQyrEditBtn::Text(); }
  void SetText(const String& V) override { TQyrEditBtn::SetText(V); }
  void SetMaxLength(Integer V) override { TQyrEditBtn::SetMaxLength(V); }

  // The grid's EllipsClick on the text; the answer shown, all selected.
  void ButtonClick(TObject* Sender);
  // Completes the text before the caret from the grid's LookupItems.
  void CompleteFromLookup();

  bool WorkMode() const { return FWorkMode; }
  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleGridCharMessage(TWMChar& Message);
  void HandleGridPasteMessage(TMessage& Message);

  bool FWorkMode = true;
  Integer FSelKeyDown = 0;
  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;

 private:
  void CursorWalk(bool Forward, Word& Key);
};

// ---- TGridUnitEditBtn --------------------------------------------------------------------

class TGridUnitEditBtn : public TQyrUnitEditBtn, public IGridUnitEditor {
  DECLARE_CLASS(TGridUnitEditBtn, TQyrUnitEditBtn)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridUnitEditBtn(TComponent* AOwner);

  // IGridUnitEditor
  void ReCreate() override;
  String Text() override { return TQyrUnitEditBtn::Text(); }
  void SetText(const String& V) override { TQyrUnitEditBtn::SetText(V); }
  void SetMaxLength(Integer V) override { TQyrUnitEditBtn::SetMaxLength(V); }
  String UnitID() override { return TQyrUnitEditBtn::UnitID(); }
  void SetUnitID(const String& V) override { TQyrUnitEditBtn::SetUnitID(V); }

  // The grid's EllipsClick on the text; the answer shown, all selected.
  void ButtonClick(TObject* Sender);

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleGridCharMessage(TWMChar& Message);

  TVynStringGrid* FGrid;
};

// ---- The drop-down editors ----------------------------------------------------------------
//
// The eight drop-down kinds share one protocol, TGridDropDown over the
// picker B with the kind's seam interface I (sources
// VynGridDropDownEditors.cpp); each class below adds only its kind's
// members and differences:
//   TGridTrackbarDropDown      track bar (caret under the click)
//   TGridMemoDropDown          memo: the value is the memo's lines (caret
//                              under the click)
//   TGridCalculatorDropDown    calculator: Enter completes the pending
//                              operation first (caret under the click)
//   TGridTimepickerDropDown    time picker, no focus frame
//   TGridDetailPickerDropDown  detail list
//   TGridGridDropDown          multi-column list
//   TGridColorDropDown         colour: while its list is open the arrows
//                              are the list's; Enter alone validates
//   TGridImageDropDown         image list
//
// The keys: Escape cancels the edit (the cell keeps what it had when the
// editor opened); Enter, Up and Down write the text to the cell and
// validate it (a refusal keeps the editor open with the settled text all
// selected, and the grid does not advance), then end the edit (Enter
// advances as the grid's navigation says, the arrows move); Tab, when the
// editor takes it, validates too and then moves one cell with goTabs, or
// hands one Tab to the grid; PgUp and PgDn end the edit without
// validation (the closed colour picker ends on Home too); End, Home, Left
// and Right stay with the picker, and so does Alt+Down, which opens or
// closes its list.
template <class B, class I>
class TGridDropDown : public B, public I {
 public:
  using TDropDownBase = TGridDropDown;
  explicit TGridDropDown(TComponent* AOwner);

  // IGridDropDownEditor
  // The grid never re-creates a drop-down's window.
  void ReCreate() override {}
  // ControlLook's footer then header (copied), the grid's visual style,
  // and the header and footer buttons connected to the grid's handlers.
  void ApplyGridLook(TVynStringGrid* Grid) override;
  void SetNoBorder() override;
  String Text() override { return this->GetText(); }
  void SetText(const String& V) override { B::SetText(V); }
  void SetEditorEnabled(bool V) override { TVynCustomDropDown::SetEditorEnabled(V); }
  void DoShowDropDown() override { B::DoShowDropDown(); }

  bool Forced() const { return FForced; }
  bool WorkMode() const { return FWorkMode; }
  TVynStringGrid* Grid() const { return FGrid; }

  // The message handlers the kinds list in their maps.
  void HandleGridKeyDown(TMessage& Message);
  void HandleGridWantSpecialKey(TMessage& Message);
  void HandleGridSetFocus(TMessage& Message);

 protected:
  // The value the keys write to the cell and validate, and the one they
  // put back (as it stands, never re-formatted).
  virtual String GridText() { return this->GetText(); }
  virtual void SetGridText(const String& S) { this->SetTextDirect(S); }
  // Whether the protocol takes the key (Alt+Down aside).
  virtual bool HandlesKey(Word Key);
  // Whether the key writes and validates before the edit ends.
  virtual bool ValidatesOnKey(Word Key) { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
  // Enter and Escape claimed besides the inherited answer.
  virtual bool ClaimsEnterEscape() { return false; }
  // Before a key writes and validates the text.
  virtual void BeforeValidate(Word) {}

  // The grid's OnKeyPress (Sender the editor); Escape, Enter and Tab are
  // then dropped.
  void KeyPress(Char& Key) override;
  // The inherited change, then the grid's OnEditChange.
  void Change() override;
  // Focus leaving the editor ends the edit.
  void DoExit() override;

  bool FForced = false;
  bool FWorkMode = true;
  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;

 private:
  // The steps of a key the protocol takes; true when the key goes on to
  // the picker's own handling (Key as it became).
  bool GridKeyDown(Word& Key, TShiftState Shift);
  // Writes the text to the cell and validates it; false when refused.
  bool WriteAndValidate();
};

class TGridTrackbarDropDown : public TGridDropDown<TVynTrackBarDropDown, IGridTrackBarDropDown> {
  DECLARE_CLASS(TGridTrackbarDropDown, TVynTrackBarDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridTrackbarDropDown(TComponent* AOwner);
  void SetPosition(Integer V) override { TVynTrackBarDropDown::SetPosition(V); }
  // Published; does nothing.
  void DoChange() {}

 protected:
  bool ClaimsEnterEscape() override { return true; }
};

class TGridMemoDropDown : public TGridDropDown<TVynMemoDropDown, IGridMemoDropDown> {
  DECLARE_CLASS(TGridMemoDropDown, TVynMemoDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridMemoDropDown(TComponent* AOwner);
  // The lines joined by CR LF, with no line break after the last.
  String MemoText() override;
  using TVynMemoDropDown::MemoText;

 protected:
  // The memo's lines, not the edit line (which may be cut short).
  String GridText() override { return MemoText(); }
};

class TGridCalculatorDropDown : public TGridDropDown<TVynCalculatorDropdown, IGridDropDownEditor> {
  DECLARE_CLASS(TGridCalculatorDropDown, TVynCalculatorDropdown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridCalculatorDropDown(TComponent* AOwner);
  // A text that is no number is shown as it stands (the calculator would
  // refuse it halfway through the grid's showing of the editor).
  void SetText(const String& V) override;

 protected:
  // Enter completes the pending operation before the text is read.
  void BeforeValidate(Word Key) override;
};

class TGridTimepickerDropDown : public TGridDropDown<TVynTimePickerDropDown, IGridDropDownEditor> {
  DECLARE_CLASS(TGridTimepickerDropDown, TVynTimePickerDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridTimepickerDropDown(TComponent* AOwner);
};

class TGridDetailPickerDropDown : public TGridDropDown<TVynDetailDropDown, IGridDetailDropDown> {
  DECLARE_CLASS(TGridDetailPickerDropDown, TVynDetailDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridDetailPickerDropDown(TComponent* AOwner);
  void SelectItemByText() override;
};

class TGridGridDropDown : public TGridDropDown<TVynMultiColumnDropDown, IGridGridDropDown> {
  DECLARE_CLASS(TGridGridDropDown, TVynMultiColumnDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridGridDropDown(TComponent* AOwner);
  void BeginUpdate() override { TVynMultiColumnDropDown::BeginUpdate(); }
  void EndUpdate() override { TVynMultiColumnDropDown::EndUpdate(); }
  void SetItemIndex(Integer V) override { TVynMultiColumnDropDown::SetItemIndex(V); }
};

class TGridColorDropDown : public TGridDropDown<TVynColorPickerDropDown, IGridColorDropDown> {
  DECLARE_CLASS(TGridColorDropDown, TVynColorPickerDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridColorDropDown(TComponent* AOwner);
  TColor SelectedColor() override { return TVynColorPickerDropDown::SelectedColor(); }
  void SetSelectedColor(TColor V) override { TVynColorPickerDropDown::SetSelectedColor(V); }
  String GetSelectedColorText() override { return TVynColorPickerDropDown::GetSelectedColorText(); }

 protected:
  bool HandlesKey(Word Key) override;
  bool ValidatesOnKey(Word Key) override { return Key == VK_RETURN; }
  bool ClaimsEnterEscape() override { return true; }
};

class TGridImageDropDown : public TGridDropDown<TVynImagePickerDropDown, IGridImageDropDown> {
  DECLARE_CLASS(TGridImageDropDown, TVynImagePickerDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridImageDropDown(TComponent* AOwner);
  void SetImages(TCustomImageList* V) override { TVynCustomDropDown::SetImages(V); }
  Integer ItemCount() override { return Items()->Count(); }
  void AddImagesFromImageList() override { TVynImagePickerDropDown::AddImagesFromImageList(); }
  Integer ImageIndex() override { return GetImageIndex(); }
  void SetImageIndex(Integer V) override { TVynImagePickerDropDown::SetImageIndex(V); }
  String ItemCaption(Integer Index) override;
  Integer ItemIndex() override { return TVynImagePickerDropDown::ItemIndex(); }
};

// ---- The check box, the button and the date editors -----------------------------------------

// The check box (sources VynGridControlEditors.cpp): Space and a left press
// toggle it; Enter, Escape, PgUp, PgDn, End and the arrows end the edit,
// Enter advancing and Up and Down moving the current cell. It writes
// nothing back: the grid reads nothing from it.
class TGridCheckBox : public TCheckBox, public IGridCheckEditor {
  DECLARE_CLASS(TGridCheckBox, TCheckBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridCheckBox(TComponent* AOwner);

  // IGridCheckEditor (Text is the caption).
  void ReCreate() override;
  String Text() override { return TCheckBox::Text(); }
  void SetText(const String& V) override { TCheckBox::SetText(V); }
  void SetMaxLength(Integer) override {}
  bool Checked() override { return TCheckBox::Checked(); }
  void SetChecked(bool V) override { TCheckBox::SetChecked(V); }
  TCheckBoxState State() override { return TCheckBox::State(); }
  void SetState(TCheckBoxState V) override { TCheckBox::SetState(V); }

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleClickCommand(TWMCommand& Message);
  void HandleLeftButtonDown(TWMMouse& Message);

  TVynStringGrid* FGrid;
};

// The push button over a button cell; its caption is the cell's text. A
// click (and Space) asks the grid's EllipsClick for the new caption and
// writes it to the cell, but only while the button's parent is a string
// grid: under any other parent it is a plain button. The arrows hand the
// key to the grid, which moves out of the cell; Escape puts back the text
// the cell had when the edit began.
class TGridButton : public TButton, public IGridTextEditor {
  DECLARE_CLASS(TGridButton, TButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridButton(TComponent* AOwner);

  // IGridTextEditor (Text is the caption).
  void ReCreate() override;
  String Text() override { return TButton::Text(); }
  void SetText(const String& V) override { TButton::SetText(V); }
  void SetMaxLength(Integer) override {}

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleLeftButtonUp(TWMMouse& Message);

  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;

 private:
  // The grid's EllipsClick for the caption, written to the cell; false
  // when the parent is not a string grid.
  bool ClickThroughGrid();
  // The button hidden and disabled, the grid out of edit mode and focused.
  void Retire();
};

// The date editor (date, date up-down and time kinds) on the platform's
// date-time picker. The arrows and digits stay with the picker; Enter
// validates, Tab validates and moves, Escape cancels the edit. The three
// calendar flags style the calendar when it drops down.
class TGridDatePicker : public TDateTimePicker, public IGridDateEditor {
  DECLARE_CLASS(TGridDatePicker, TDateTimePicker)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridDatePicker(TComponent* AOwner);

  // IGridDateEditor
  void ReCreate() override;
  TDateTime Date() override { return TDateTimePicker::Date(); }
  void SetDate(TDateTime V) override { TDateTimePicker::SetDate(V); }
  TDateTime Time() override { return TDateTimePicker::Time(); }
  void SetTime(TDateTime V) override { TDateTimePicker::SetTime(V); }
  TDateTime DateTime() override { return TDateTimePicker::DateTime(); }
  void SetKind(TDateTimeKind V) override { TDateTimePicker::SetKind(V); }
  void SetDateMode(TDTDateMode V) override { TDateTimePicker::SetDateMode(V); }
  bool Checked() override { return TDateTimePicker::Checked(); }
  String Format() override { return TDateTimePicker::Format(); }
  String PickerText() override { return TDateTimePicker::Text(); }
  HWND CalendarHandle() override { return TDateTimePicker::CalendarHandle(); }
  // Today line, today circle and week numbers as the flags say, then the
  // calendar sized to its minimum plus 2 each way.
  void PrepareCalendar() override;

  bool Weeknumbers() const { return FWeekNumbers; }
  void SetWeeknumbers(bool V) { FWeekNumbers = V; }
  bool ShowToday() const { return FShowToday; }
  void SetShowToday(bool V) { FShowToday = V; }
  bool ShowTodayCircle() const { return FShowTodayCircle; }
  void SetShowTodayCircle(bool V) { FShowTodayCircle = V; }
  // Follows the calendar's drop-down and close-up notifications.
  bool OldDropped() const { return FOldDropped; }

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;
  void HandleWantSpecialKey(TMessage& Message);
  void HandleNotifyMessage(TWMNotify& Message);
  void HandleFramePaint(TMessage& Message);

  bool FOldDropped = false;
  bool FWeekNumbers = false;
  bool FShowToday = true;
  bool FShowTodayCircle = true;
  TVynStringGrid* FGrid;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState;

 private:
  // A cell text shown as the picker's value (a text that is no date or
  // time of the kind leaves the value).
  void ShowCellText(const String& S);
  // Two one-pixel frames in the window colour round the window.
  void DrawFlatFrame();
};

// The date-time editor: the library's date-time picker in its date and
// time kind. Enter writes without validation, Tab moves with the grid's
// Tab rules, Escape cancels the edit.
class TGridDateTimePicker : public TVynDateTimePicker, public IGridDateTimeEditor {
  DECLARE_CLASS(TGridDateTimePicker, TVynDateTimePicker)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGridDateTimePicker(TComponent* AOwner);
  ~TGridDateTimePicker() override;

  // IGridDateTimeEditor
  void ReCreate() override {}
  TDateTime DateTime() override { return TVynDateTimePicker::DateTime(); }
  void SetDateTime(TDateTime V) override { TVynDateTimePicker::SetDateTime(V); }
  void SetDateTimeKindNoBorder() override;
  bool Checked() override { return TVynDateTimePicker::Checked(); }

  TVynStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void HandleWantSpecialKey(TMessage& Message);
  // The claimed time picker is forgotten when it is freed (it may go
  // before this editor: its window is a child of this one's).
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TVynStringGrid* FGrid;

 private:
  // The embedded time picker hands its keys to this editor's KeyDown; it
  // claims the same keys from the form, through its window procedure.
  void ClaimTimePickerKeys();
  void TimePickerWndProc(TMessage& Message);
  TCustomDateTimePicker* FClaimed = nullptr;
  TWndMethod FTimePickerWndProc;
};

// ---- TControlCombo -----------------------------------------------------------------------

// The combo box of the COMBO form controls in markup cells: hidden, with
// its grid as parent. Tab and Enter go through the grid's one key routine
// of the form controls, as the form controls' edit's do.
class TControlCombo : public TQYRComboBox {
  DECLARE_CLASS(TControlCombo, TQYRComboBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TControlCombo(TComponent* AOwner);

 protected:
  void KeyPress(Char& Key) override;
  void HandleWantSpecialKey(TMessage& Message);

 private:
  TVynStringGrid* FGrid;
};

namespace grideditors {
void RegisterGridTextEditorClasses();
// ---- Registration of the drop-down editors.
void RegisterGridDropDownEditorClasses();
// ---- Registration of the check box, the button, the date editors and TControlCombo.
void RegisterGridControlEditorClasses();
}  // namespace grideditors
