// TqxDBCustomDateTimePicker: a single-line date, time or date-and-time edit
// on the platform edit, bound to one field through a field data link or
// unbound; TqxDBDateTimePicker publishes it.
//
// The value (DateTime) is a date value; 0 is "empty" for the date and
// date-and-time kinds, midnight for the time kind. The kind is re-derived
// at every use from the field's type and display format, or from
// UnboundDataType. The text is rendered from the display format and edited
// segment by segment (the window-free model and editor of qxdtsegments.h);
// the platform edit never inserts a typed character itself.
//
// What callers rely on:
// - SetDateTime with a value outside MinDate..MaxDate still stores and
//   shows it, then raises EDateTimeError ("Date exceeds maximum of %s",
//   "Date is less than minimum of %s", the limit in the short date format).
//   SetDate swallows that error and shows the old value again; edits made
//   by keys and by the calendar never leave the range.
// - SetMinDate above a set MaxDate, and SetMaxDate below a set MinDate,
//   raise and store nothing.
// - A paste whose text cannot be read, or reads to a value outside the
//   range, leaves the value, the text and Modified as they were.
// - Space on an empty picker takes the current moment moved into the range.
// - Writing back: a date-only display keeps the field's time of day, a
//   time picker keeps the field's date; a cleared picker writes NULL.
// - UpdateRecord failing keeps Modified, selects the current segment,
//   takes the focus back and lets the error travel on.
// - ReadOnly is the data link's flag and the edit's together.
//
// The unit keeps one mouse hook for all pickers of the thread (while a
// calendar is down) and the identifier of the registered window message
// "OVDATEPICKERDESTROYCALENDAR", registered once by the unit's start-up
// (InitializeQxEdits) and kept across later starts.
#pragma once

#include <functional>

#include "platform/core/Variant.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxbuttonhost.h"
#include "source/windows/edits/qxdtsegments.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxframe.h"

class TBitmap;
class TControlCanvas;
class TDataSource;
class TField;
class TFieldDataLink;
class TqxCalendarOptions;
class TqxPopupCalendar;
class TqxDBCustomDateTimePicker;

// The stepping of a minute segment. Both are published and kept as
// written: a MinutesInterval outside 1..60 streams in unchanged, and the
// stepping takes it as clamp(value, 1, 60), so no key divides by zero or
// steps to a negative minute. Every change, by a setter or Assign, reaches
// the owning picker's keys at once.
class TqxDTInterval : public TPersistent {
  DECLARE_CLASS(TqxDTInterval, TPersistent)
 public:
  TqxDTInterval() = default;
  void Assign(TPersistent* Source) override;

  Integer MinutesInterval() const { return FMinutesInterval; }
  void SetMinutesInterval(Integer Value);
  bool RoundMinutes() const { return FRoundMinutes; }
  void SetRoundMinutes(bool Value);

 private:
  friend class TqxDBCustomDateTimePicker;
  void Changed();
  Integer FMinutesInterval = 1;
  bool FRoundMinutes = false;
  // The owning picker's, told after every change.
  std::function<void()> FOnChange;
};

// (Sender, ADate, Month, Day, Year, Accept): whether the day shows bold.
using TCalcBoldDayEvent =
    TEvent<void(TObject* Sender, TDate ADate, Integer Month, Integer Day, Integer Year, bool& Accept)>;

// The picker's drop-down button: its owner queries and paint go to the
// picker two parents up; no press mode (a release over it clicks).
class TqxDateComboButton : public qxedits::TqxEditComboButton {
  DECLARE_CLASS(TqxDateComboButton, qxedits::TqxEditComboButton)
 public:
  explicit TqxDateComboButton(TComponent* AOwner) : qxedits::TqxEditComboButton(AOwner) {}
};

class TqxDBCustomDateTimePicker : public TCustomEdit, public qxedits::IqxButtonEdit {
  DECLARE_CLASS(TqxDBCustomDateTimePicker, TCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBCustomDateTimePicker(TComponent* AOwner);
  ~TqxDBCustomDateTimePicker() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual bool UseThemedButtonHotTrack() { return false; }
  virtual void DataChange(TObject* Sender);
  virtual void WriteFieldData(TObject* Sender);
  virtual bool ButtonGlyphIsStored();
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                              bool& DoDefault);
  virtual void CloseUp(bool Accept);
  virtual bool GetDroppedDown();
  virtual bool CanEditField();
  virtual void SetShowButton(bool Value);
  virtual void GetEditClientRect(TRect& Rect);
  virtual void SetEditRect();
  virtual bool IsTextEditable() { return true; }
  virtual void DrawFrame(TCanvas* Canvas);
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual void DropDown();
  // The three dynamic operations: the data set's Edit when the link can
  // edit; the button host's width; its left edge minus 1.
  virtual void EditField();
  virtual Integer GetButtonWidth();
  virtual Integer GetButtonLeft();

  // ---- Value and binding ----
  bool CanModify();
  void SetEditModified(bool Value);
  void Reset();
  void ClearDateTime();
  void UpdateRecord();
  // Cuts the day to the month, encodes (the time kind through SetTime) and
  // stores when the day lies in the effective range; else shows the old
  // value again. Never raises.
  void ComposeDateTime(Integer Year, Integer Month, Integer Day, Integer Hour, Integer Minute, Integer Second,
                       Integer MSec);
  void CommitDigitEdit();

  // ---- Display text and segments ----
  String GetEffectiveDisplayFormat(bool UseDefault);
  String GetExpandedDisplayFormat();
  Integer GetSegmentCount();
  Integer GetVisibleSegmentCount();
  bool AllSegmentsShown();
  bool IsDefaultDateTimeForm();
  bool LocateSegment(Integer Index, TDateTime Value, TqxDTSegment& Segment);
  void SelectSegment(TDateTime Value);
  String FormatValue(TDateTime Value);
  String GetDisplayText(TDateTime Value);
  // The text of the value as RefreshText shows it; RefreshText sets it and
  // repaints.
  String RefreshedText();
  void RefreshText();

  // ---- Value kinds (re-derived at every call) ----
  bool IsDateTimeKind();
  bool IsDateKind();
  bool IsTimeKind();
  bool IsDateOnlyDisplay();
  // Unbound, yet a data source or a data field name is set.
  bool IsUnresolvedBinding();
  TDateTime EffectiveMinDate() const;
  TDateTime EffectiveMaxDate() const;

  // ---- Drop-down ----
  // F4, Alt+Up, Alt+Down toggle; Enter and Esc close while down; a used key
  // becomes 0.
  void HandleDropDownKeys(Word& Key, TShiftState Shift);
  void ButtonClick(TObject* Sender);
  // The calendar's date and time while it is down; the value otherwise.
  TDateTime CalendarDateTime();

  // ---- Looks ----
  void UpdateButtonGlyph();
  void LayoutButton();
  void RefreshButtonArea();
  bool isTransparentEffective();
  void Invalidate() override;

  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // ---- Properties ----
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  String DataField() const;
  void SetDataField(const String& Value);
  TField* Field() const;
  TFieldDataLink* DataLink() const { return FDataLink; }
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime Value);
  TDate Date();
  void SetDate(TDate Value);
  TTime Time();
  void SetTime(TTime Value);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate Value);
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate Value);
  TqxDTEditDataType UnboundDataType() const { return FUnboundDataType; }
  void SetUnboundDataType(TqxDTEditDataType Value);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat Value);
  Integer Epoch() const { return FEpoch; }
  void SetEpoch(Integer Value);
  TqxDTOptions Options() const { return FOptions; }
  void SetOptions(TqxDTOptions Value);
  TqxDTInterval* Interval() const { return FInterval; }
  void SetInterval(TqxDTInterval* Value);
  bool AutoFillDateAndTime() const { return FAutoFillDateAndTime; }
  void SetAutoFillDateAndTime(bool Value);
  TqxCalendarOptions* CalendarAttributes() const { return FCalendarOptions; }
  void SetCalendarAttributes(TqxCalendarOptions* Value);
  bool ShowButton() const { return FShowButton; }
  TqxComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TqxComboButtonStyle Value);
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  TqxButtonEffects* ButtonEffects() const { return FButtonEffects; }
  void SetButtonEffects(TqxButtonEffects* Value);
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value);
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);
  bool DisableThemes() const { return FDisableThemes; }
  void SetDisableThemes(bool Value) { FDisableThemes = Value; }
  TqxPopupCalendar* Calendar() const { return FCalendar; }
  bool DroppedDown() { return GetDroppedDown(); }
  TqxComboButton* Button() const { return FButton; }
  // The current segment, the segment editor's.
  Integer TokenPos() const;
  void SetTokenPos(Integer Value);
  bool Orvandel() const { return FOrvandel; }
  void SetOrvandel(bool Value) { FOrvandel = Value; }
  bool HasFocus() const { return FFocused; }

  TCalcBoldDayEvent OnCalcBoldDay;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  friend class TqxPopupCalendar;
  // ---- Fields, in declaration order ----
  // (The current segment FPos, the digit entry FInDigitEdit and its value
  // CurrentDigitEditDateTime are the segment editor's: the picker asks it.)
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TqxPopupCalendar* FCalendar = nullptr;
  TqxCalendarOptions* FCalendarOptions = nullptr;
  // (FOnCalcBoldDay is the public OnCalcBoldDay above.)
  TDTDateFormat FDateFormat = TDTDateFormat::dfShort;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  bool FInCloseUp = false;
  // (FOnCloseUp, FOnDropDown, FOnMouseEnter, FOnMouseLeave are the events above.)
  TDateTime FOldDateTime = 0;
  TDateTime FDateTime = 0;
  TFieldDataLink* FDataLink = nullptr;
  TqxComboButton* FButton = nullptr;
  qxedits::TBtnWinControl* FBtnControl = nullptr;
  TControlCanvas* FCanvas = nullptr;
  bool FFocused = false;
  TqxDTEditDataType FUnboundDataType = TqxDTEditDataType::qxDTEdtDateTime;
  String FDisplayFormat;
  bool FIsCleared = false;
  Integer FTextMargin = 0;
  bool FOrvandel = false;
  Integer FEpoch = 0;
  TqxDTOptions FOptions{TqxDTOption::qxDTOAutoAdvance};
  bool FMouseInControl = false;
  bool SkipDrawSetFocus = false;
  TDateTime DateTimeBeforeDropDown = 0;
  bool SkipEscapeReset = false;
  bool FShowButton = true;
  TqxEditFrame* FFrame = nullptr;
  TqxButtonEffects* FButtonEffects = nullptr;
  TqxDTInterval* FInterval = nullptr;
  TqxComboButtonStyle FButtonStyle = TqxComboButtonStyle::cbsDownArrow;
  Integer FButtonWidth = 0;
  bool FAutoFillDateAndTime = false;
  bool OldShowHint = false;
  bool SetModifiedInChangeEvent = false;
  TqxController* FController = nullptr;
  bool FDisableThemes = false;
  Variant Patch;  // reserved, never used

  // The self-paint's measured text, kept while the font is the same:
  // FFontStamp counts the picker's font changes; the width of FPaintText
  // was measured in the font of FPaintFontStamp.
  Integer FFontStamp = 0;
  Integer FPaintFontStamp = -1;
  String FPaintText;
  Integer FPaintTextWidth = 0;
  // The text rectangle of the self-paint on the picker's own device
  // context, filled and with its text drawn, as the picture FPaintPicture;
  // drawn again only when something FPaintKey holds changed (shaping and
  // drawing the text is most of a repaint that shows the same thing).
  struct TPaintKey {
    Integer FontStamp = -1;
    String Text;
    COLORREF FontColor = 0, BrushColor = 0;
    Integer Width = 0, Height = 0, Left = 0, Top = 0;
    bool operator==(const TPaintKey&) const = default;
  };
  TPaintKey FPaintKey;
  TBitmap* FPaintPicture = nullptr;

  // The window-free text model and segment editor the picker adapts, made
  // with the picker. Model() sets the model's inputs from the picker first,
  // Editor() too. The editor holds the settings behind MinDate, MaxDate,
  // Epoch, Options, AutoFillDateAndTime, Interval and the calendar's
  // FirstDayOfWeek as one value: ApplyEditSettings hands it over, from each
  // of their setters and on loading.
  class TSegmentHost;
  void MakeSegmentEditor();
  TqxDTFormatModel& Model();
  TqxDTSegmentEditor& Editor();
  void ApplyEditSettings();
  TqxDTFormatModel* FModel = nullptr;
  IqxDTSegmentHost* FSegmentHost = nullptr;
  TqxDTSegmentEditor* FEditor = nullptr;

 public:
  // ---- The button edit's side (qxbuttonhost.h) ----
  template <class TEdit>
  friend qxedits::TqxButtonEditState qxedits::qxButtonEditStateOf(TEdit& Edit);
  qxedits::TqxButtonEditState ButtonEditState() override {
    qxedits::TqxButtonEditState state = qxedits::qxButtonEditStateOf(*this);
    state.HostHotTrackErase = false;
    return state;
  }
  void ButtonEditDrawFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                          bool& DoDefault) override {
    DrawButtonFace(Canvas, R, State, ControlState, DoDefault);
  }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

  // The drop-down's share of the window procedure: the keys while the
  // calendar is down and the deferred destruction of the calendar. True
  // when it handled the message.
  bool DropDownWndProc(TMessage& Message);
  // Frees the calendar (after the picker lost the focus).
  void DestroyCalendar();

 private:
  // Binding, focus and clipboard.
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMGetDataLink(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  // Keys and mouse.
  void CNKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  // Looks.
  void WMPaint(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMSetFont(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void PaintSelf(HDC GivenDC, Integer CopyHeight);
  // The width of Text in the canvas font; measured again only when the
  // text or the font changed, or on a device context of another's.
  Integer PaintTextWidth(TCanvas* Canvas, const String& Text, bool OwnDC);
  // Fills R with the canvas brush and draws Text at (Left - 1, Top - 1)
  // inside it in the canvas font, from the kept picture when nothing changed.
  void PaintFilledText(TCanvas* Canvas, const TRect& R, Integer Left, Integer Top, const String& Text);
  bool IsFocusedGridEditor();
  TControlCanvas* PickerCanvas();
  void ComputeTextMargin();
  TqxCalendarOptions* NewCalendarOptions();
};

class TqxDBDateTimePicker : public TqxDBCustomDateTimePicker {
  DECLARE_CLASS(TqxDBDateTimePicker, TqxDBCustomDateTimePicker)
 public:
  explicit TqxDBDateTimePicker(TComponent* AOwner) : TqxDBCustomDateTimePicker(AOwner) {}
};

namespace qxedits {

// The identifier of "OVDATEPICKERDESTROYCALENDAR" (0 before the first start).
UINT DestroyCalendarMessage();
// The unit's start-up counter: the first start registers the message and
// the unit's classes (with their published properties).
void InitializeDateTimePickerUnit();
void FinalizeDateTimePickerUnit();

// The one mouse hook of the unit while a calendar is down (0 when none).
extern HHOOK CalendarMouseHook;
LRESULT qxCalendarMouseHookProc(int Code, WPARAM Message, LPARAM Info);
// Removes the hook when one is installed.
void RemoveCalendarMouseHook();

}  // namespace qxedits
