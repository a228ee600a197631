// The date/time picker: construction, the value kinds, the value setters
// and the properties.
#include "source/windows/edits/qxdbdatetimepicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdtsegments.h"
#include "source/windows/foundation/QxByName.h"

IMPLEMENT_CLASS(TqxDateComboButton, qxbuttonhost::TqxEditComboButton)
IMPLEMENT_CLASS(TqxDBCustomDateTimePicker, TCustomEdit)

static void PublishDTInterval(TClassInfo& ci) {
  using I = TqxDTInterval;
  TClassBuilder<I> b(ci);
  b.Property(u"MinutesInterval", &I::MinutesInterval, &I::SetMinutesInterval).Default(1);
  b.Property(u"RoundMinutes", &I::RoundMinutes, &I::SetRoundMinutes).Default(false);
}
IMPLEMENT_CLASS_WITH(TqxDTInterval, TPersistent, PublishDTInterval)

static void PublishDateTimePicker(TClassInfo& ci) {
  using P = TqxDBCustomDateTimePicker;
  // The builder targets the published class, while the accessors come from the custom base it
  // derives from.
  TClassBuilder<TqxDBDateTimePicker> b(ci);
  b.Property(u"Anchors", &TControl::Anchors, &TControl::SetAnchors)
      .Default(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  b.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true);
  b.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"AutoFillDateAndTime", &P::AutoFillDateAndTime, &P::SetAutoFillDateAndTime).Default(false);
  b.Property(u"ButtonEffects", &P::ButtonEffects, &P::SetButtonEffects);
  // ButtonGlyph is written out only when ButtonGlyphIsStored answers True.
  b.Property(u"ButtonGlyph", &P::ButtonGlyph, &P::SetButtonGlyph).Stored(&P::ButtonGlyphIsStored);
  b.Property(u"ButtonStyle", &P::ButtonStyle, &P::SetButtonStyle).Default(TqxComboButtonStyle::cbsDownArrow);
  b.Property(u"ButtonWidth", &P::ButtonWidth, &P::SetButtonWidth).Default(0);
  b.Property(u"CalendarAttributes", &P::CalendarAttributes, &P::SetCalendarAttributes);
  b.Property(u"Controller", &P::Controller, &P::SetController);
  b.Property(u"DataField", &P::DataField, &P::SetDataField);
  b.Property(u"DataSource", &P::DataSource, &P::SetDataSource);
  b.Property(u"Date", &P::Date, &P::SetDate).Type(TypeInfoDateTime());
  b.Property(u"DateFormat", &P::DateFormat, &P::SetDateFormat).Default(TDTDateFormat::dfShort);
  b.Property(u"DisableThemes", &P::DisableThemes, &P::SetDisableThemes).Default(false);
  b.Property(u"DisplayFormat", &P::DisplayFormat, &P::SetDisplayFormat);
  b.Property(u"Epoch", &P::Epoch, &P::SetEpoch);
  b.Property(u"Frame", &P::Frame, &P::SetFrame);
  b.Property(u"Interval", &P::Interval, &P::SetInterval);
  b.Property(u"MaxDate", &P::MaxDate, &P::SetMaxDate).Type(TypeInfoDateTime());
  b.Property(u"MinDate", &P::MinDate, &P::SetMinDate).Type(TypeInfoDateTime());
  // This default matches the set the constructor assigns, so only changed options are stored.
  b.Property(u"Options", &P::Options, &P::SetOptions).Default(TqxDTOptions{TqxDTOption::qxDTOAutoAdvance});
  b.Property(u"Orvandel", &P::Orvandel, &P::SetOrvandel).Default(false);
  b.Property(u"ReadOnly", &P::ReadOnly, &P::SetReadOnly).Default(false);
  b.Property(u"ShowButton", &P::ShowButton, &P::SetShowButton).Default(true);
  b.Property(u"Time", &P::Time, &P::SetTime).Type(TypeInfoDateTime());
  b.Property(u"UnboundDataType", &P::UnboundDataType, &P::SetUnboundDataType)
      .Default(TqxDTEditDataType::qxDTEdtDateTime);
  b.Event(u"OnCalcBoldDay", &P::OnCalcBoldDay);
  b.Event(u"OnChange", &TCustomEdit::OnChange);
  b.Event(u"OnCloseUp", &P::OnCloseUp);
  b.Event(u"OnDropDown", &P::OnDropDown);
  b.Event(u"OnMouseEnter", &P::OnMouseEnter);
  b.Event(u"OnMouseLeave", &P::OnMouseLeave);
}
IMPLEMENT_CLASS_WITH(TqxDBDateTimePicker, TqxDBCustomDateTimePicker, PublishDateTimePicker)

BEGIN_MESSAGE_MAP(TqxDBCustomDateTimePicker)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
  MESSAGE_HANDLER(CM_CANCELMODE, CMCancelMode)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_SETFONT, WMSetFont)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

void TqxDTInterval::Assign(TPersistent* Source) {
  // Both fields are copied before the single Changed, so the picker hands its settings over once.
  if (auto* other = dynamic_cast<TqxDTInterval*>(Source)) {
    FMinutesInterval = other->FMinutesInterval;
    FRoundMinutes = other->FRoundMinutes;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TqxDTInterval::SetMinutesInterval(Integer Value) {
  FMinutesInterval = Value;
  Changed();
}

void TqxDTInterval::SetRoundMinutes(bool Value) {
  FRoundMinutes = Value;
  Changed();
}

// Changed only calls FOnChange. Until the picker sets it, the setters change the fields without
// passing them on.
void TqxDTInterval::Changed() {
  if (FOnChange) FOnChange();
}

namespace qxdbdatetimepicker {
namespace {

// unitCount counts InitializeUnit calls; the message id survives the count dropping to zero.
Integer unitCount = 0;
UINT destroyCalendarMessage = 0;

}  // namespace

UINT DestroyCalendarMessage() { return destroyCalendarMessage; }

void InitializeUnit() {
  // Only the first call registers the message and the classes; later calls just count.
  if (unitCount++ != 0) return;
  // The id is asked for only while it is still 0, so a later initialization after finalizing
  // reuses it.
  if (destroyCalendarMessage == 0) destroyCalendarMessage = RegisterWindowMessage(u"OVDATEPICKERDESTROYCALENDAR");
  RegisterClasses({TqxDBCustomDateTimePicker::StaticClass(), TqxDBDateTimePicker::StaticClass(),
                   TqxCalendarOptions::StaticClass(), TqxDTInterval::StaticClass()});
}

void FinalizeUnit() {
  // The count never goes below zero; finalizing unregisters nothing.
  if (unitCount > 0) --unitCount;
}

}  // namespace qxdbdatetimepicker

namespace {

using DS = TDataSetState;

constexpr TDateTime kLastDay = 2958465;  // 31 December 9999
constexpr TDateTime kFirstDay = 1;       // 31 December 1899

// A nil data set counts as being in none of the states.
bool InState(TDataSet* DataSet, std::initializer_list<DS> States) {
  if (!DataSet) return false;
  return std::find(States.begin(), States.end(), DataSet->State()) != States.end();
}

bool IsCalculatedOrLookup(TField* Field) {
  return Field && (Field->FieldKind() == TFieldKind::fkCalculated || Field->FieldKind() == TFieldKind::fkLookup);
}

// Limits appear in error messages in the short date format of the current format settings.
String LimitText(TDateTime Limit) { return FormatDateTime(FormatSettings().ShortDateFormat, Limit); }

[[noreturn]] void RaiseAboveMax(TDateTime Max) {
  throw EDateTimeError(Format(u"Date exceeds maximum of %s", {LimitText(Max)}));
}

[[noreturn]] void RaiseBelowMin(TDateTime Min) {
  throw EDateTimeError(Format(u"Date is less than minimum of %s", {LimitText(Min)}));
}

// The truncation goes toward zero: -1.25 gives -1 and 2.75 gives 2.
TDateTime WholeDay(TDateTime Value) { return std::trunc(Value); }

// The time of day as the picker composes it: the fraction's magnitude, so
// that a date before 30 December 1899 keeps its time too.
TDateTime DayFraction(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

}  // namespace

// ---- Life ------------------------------------------------------------------------------

TqxDBCustomDateTimePicker::TqxDBCustomDateTimePicker(TComponent* AOwner) : TCustomEdit(AOwner) {
  // The segment editor comes first because ApplyEditSettings and the segment calls use FEditor.
  // ApplyEditSettings returns early until both FCalendarOptions and FInterval exist, so the call
  // at the end hands everything over in one pass.
  MakeSegmentEditor();
  FButtonStyle = TqxComboButtonStyle::cbsDownArrow;
  SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
  FCalendarOptions = NewCalendarOptions();
  FDataLink = new TFieldDataLink();
  FDataLink->SetControl(this);
  FDataLink->OnDataChange = TNotifyEvent(this, &TqxDBCustomDateTimePicker::DataChange);
  FDataLink->OnUpdateData = TNotifyEvent(this, &TqxDBCustomDateTimePicker::WriteFieldData);
  // The picker starts cleared whenever no field is bound.
  FIsCleared = Field() == nullptr;

  // The host must exist before the button can be seated in it; both are made with the picker as
  // owner.
  FBtnControl = qxbuttonhost::qxMakeButtonHost(this);
  FShowButton = true;

  FButton = new TqxDateComboButton(this);
  qxbuttonhost::qxSeatButton(FButton, FBtnControl, TNotifyEvent(this, &TqxDBCustomDateTimePicker::ButtonClick));

  FDateTime = 0;
  // The epoch year comes from qxGlobalIntl when that object exists, else it is 1950.
  FEpoch = qxGlobalIntl ? qxGlobalIntl->DefaultEpochYear() : 1950;
  FOptions = TqxDTOptions{TqxDTOption::qxDTOAutoAdvance};
  SetParentCtl3D(false);
  SetCtl3D(true);
  FFrame = new TqxEditFrame(this);
  FButtonEffects = new qxbuttonhost::TqxComboButtonEffects(this, FButton);
  FInterval = new TqxDTInterval();
  // Both change notices go to ApplyEditSettings, so a new interval or first day of the week
  // reaches the editor at once.
  FInterval->FOnChange = [this] { ApplyEditSettings(); };
  FCalendarOptions->FOnChange = [this] { ApplyEditSettings(); };
  ApplyEditSettings();
  ComputeTextMargin();
}

TqxDBCustomDateTimePicker::~TqxDBCustomDateTimePicker() {
  // The calendar mouse hook is removed before anything it could reach is freed.
  qxdbdatetimepicker::RemoveCalendarMouseHook();
  delete FInterval;
  FInterval = nullptr;
  delete FFrame;
  FFrame = nullptr;
  delete FButtonEffects;
  FButtonEffects = nullptr;
  delete FCalendarOptions;
  FCalendarOptions = nullptr;
  // The events are cleared before the data link is freed, so nothing that happens while it is
  // freed calls back into this half-freed picker.
  FDataLink->OnDataChange = TNotifyEvent();
  FDataLink->OnUpdateData = TNotifyEvent();
  delete FDataLink;
  FDataLink = nullptr;
  // The button and its host are owned components: the owner frees them.
  FButton = nullptr;
  FBtnControl = nullptr;
  if (FCanvas) FCanvas->Free();
  FCanvas = nullptr;
  delete FPaintPicture;
  FPaintPicture = nullptr;
  DestroyCalendar();
  // Last: what the destruction above reaches may still ask the editor.
  delete FEditor;
  FEditor = nullptr;
  delete FSegmentHost;
  FSegmentHost = nullptr;
  delete FModel;
  FModel = nullptr;
}

// On removal, a freed data source unbinds the picker, which resets the unbound type. The
// controller, button and host pointers are cleared so they never dangle.
void TqxDBCustomDateTimePicker::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // FDataLink is tested because notices can still arrive after the destructor has freed it and set
  // it to nil.
  if (FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent == FController) FController = nullptr;
  if (AComponent == FButton) FButton = nullptr;
  if (AComponent == FBtnControl) FBtnControl = nullptr;
}

// ---- Binding properties ----------------------------------------------------------------

TField* TqxDBCustomDateTimePicker::Field() const { return FDataLink ? FDataLink->Field() : nullptr; }
String TqxDBCustomDateTimePicker::DataField() const { return FDataLink->FieldName(); }
TDataSource* TqxDBCustomDateTimePicker::DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }
bool TqxDBCustomDateTimePicker::ReadOnly() const { return FDataLink->ReadOnly(); }

void TqxDBCustomDateTimePicker::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  // Unbinding resets the unbound type to date and time.
  if (!Value) FUnboundDataType = TqxDTEditDataType::qxDTEdtDateTime;
  // FreeNotification makes the data source's freeing reach Notification above.
  if (Value) Value->FreeNotification(this);
}

void TqxDBCustomDateTimePicker::SetDataField(const String& Value) {
  FDataLink->SetFieldName(Value);
  // An empty field name also resets the unbound type to date and time.
  if (Value.empty()) FUnboundDataType = TqxDTEditDataType::qxDTEdtDateTime;
}

void TqxDBCustomDateTimePicker::SetReadOnly(bool Value) {
  FDataLink->SetReadOnly(Value);
  // Read-only is set both on the data link and on the edit base, so the field and the window
  // agree.
  TCustomEdit::SetReadOnly(Value);
}

// ---- Value kinds -----------------------------------------------------------------------

namespace {

// The bound field's type; ftUnknown when unbound.
TFieldType FieldTypeOf(TField* Field) { return Field ? Field->DataType() : TFieldType::ftUnknown; }

bool IsDateTimeFieldType(TFieldType Type) { return Type == TFieldType::ftDateTime || Type == TFieldType::ftTimeStamp; }

}  // namespace

// A bound date/time or timestamp field counts as time only when the expanded display format has no
// date part. For example, an ftDateTime field shown as "hh:nn" is a time kind.
bool TqxDBCustomDateTimePicker::IsTimeKind() {
  TField* field = Field();
  if (!field) return FUnboundDataType == TqxDTEditDataType::qxDTEdtTime;
  TFieldType type = FieldTypeOf(field);
  if (type == TFieldType::ftTime) return true;
  return IsDateTimeFieldType(type) && !TqxDTFormatModel::FormatHasDatePart(GetExpandedDisplayFormat());
}

// A bound field is a date kind only when its type is ftDate. A date/time field with a date-only
// format is not, though IsDateOnlyDisplay says True for it.
bool TqxDBCustomDateTimePicker::IsDateKind() {
  TField* field = Field();
  if (!field) return FUnboundDataType == TqxDTEditDataType::qxDTEdtDate;
  return FieldTypeOf(field) == TFieldType::ftDate;
}

bool TqxDBCustomDateTimePicker::IsDateTimeKind() {
  TField* field = Field();
  if (!field) return FUnboundDataType == TqxDTEditDataType::qxDTEdtDateTime;
  // Time kind is ruled out first, so for any bound field at most one of the three kinds holds.
  return IsDateTimeFieldType(FieldTypeOf(field)) && !IsTimeKind();
}

bool TqxDBCustomDateTimePicker::IsDateOnlyDisplay() {
  TField* field = Field();
  if (!field) return FUnboundDataType == TqxDTEditDataType::qxDTEdtDate;
  TFieldType type = FieldTypeOf(field);
  if (type == TFieldType::ftDate) return true;
  if (!IsDateTimeFieldType(type)) return false;
  // The format is upper-cased, so any of h, n, s, t or c means a time part. For example,
  // "dd/mm/yyyy" is date only, while "c" is not.
  String format = UpperCase(GetEffectiveDisplayFormat(true));
  return format.find_first_of(u"HNSTC") == String::npos;
}

bool TqxDBCustomDateTimePicker::IsUnresolvedBinding() {
  // The binding is unresolved when a source or a field name is set but no field was found.
  return !Field() && (DataSource() != nullptr || !DataField().empty());
}

// A limit of 0 means none, and the nearest of the first and last days the picker allows is used
// instead.
TDateTime TqxDBCustomDateTimePicker::EffectiveMinDate() const { return FMinDate != 0 ? FMinDate : kFirstDay; }
TDateTime TqxDBCustomDateTimePicker::EffectiveMaxDate() const { return FMaxDate != 0 ? FMaxDate : kLastDay; }

// ---- Modification rules ----------------------------------------------------------------

bool TqxDBCustomDateTimePicker::CanModify() {
  // Read-only wins first. An unbound picker may always change. A bound one needs a writable field
  // and a modifiable data set, and without AutoEdit the data set must already be editing or
  // inserting.
  if (ReadOnly()) return false;
  TField* field = Field();
  if (!field) return true;
  TDataSet* dataSet = FDataLink->DataSet();
  if (field->ReadOnly() || !dataSet || !dataSet->CanModify()) return false;
  TDataSource* source = DataSource();
  if (source && !source->AutoEdit()) return InState(dataSet, {DS::dsEdit, DS::dsInsert});
  return true;
}

bool TqxDBCustomDateTimePicker::CanEditField() {
  TField* field = Field();
  if (!field) return true;
  TDataSet* dataSet = FDataLink->DataSet();
  // While the data set is editing or inserting, the field counts as editable whatever ReadOnly
  // says. Outside those states, only calculated or lookup fields qualify.
  if (InState(dataSet, {DS::dsEdit, DS::dsInsert})) return true;
  return !ReadOnly() && IsCalculatedOrLookup(field) && !field->ReadOnly() && dataSet && dataSet->CanModify();
}

void TqxDBCustomDateTimePicker::EditField() {
  // The data set is put into edit state only when the data link allows it.
  if (FDataLink->CanModify()) FDataLink->Edit();
}

void TqxDBCustomDateTimePicker::SetEditModified(bool Value) {
  TField* field = Field();
  // A read-only field never becomes modified, but passing False always clears the flag.
  if (Value && field && field->ReadOnly()) return;
  if (Value) FDataLink->Modified();
  SetModified(Value);
}

void TqxDBCustomDateTimePicker::Reset() {
  // A bound picker reloads its value from the field; an unbound one goes back to FOldDateTime.
  // Either way the segment position returns to 1.
  if (Field()) FDataLink->Reset();
  else SetDateTime(FOldDateTime);
  SetModified(false);
  FEditor->SetPos(1);
}

void TqxDBCustomDateTimePicker::ClearDateTime() {
  // EditField comes first so that, without AutoEdit, the data set is already editing when
  // CanModify checks it.
  EditField();
  if (!CanModify()) return;
  SetDateTime(0);
  // The flag is set after SetDateTime(0), which clears it for an unbound picker.
  FIsCleared = true;
  SetText(String());
  Repaint();
  ShowCaret(Handle());
  FEditor->SetPos(1);
  SetEditModified(true);
}

void TqxDBCustomDateTimePicker::UpdateRecord() {
  bool modified = Modified();
  try {
    // When the record cannot be written, the segment is selected again, focus returns and the
    // modified flag is restored before the error travels on.
    FDataLink->UpdateRecord();
  } catch (...) {
    SelectSegment(FDateTime);
    SetFocus();
    SetModified(modified);
    throw;
  }
}

// ---- Composing and setting the value ---------------------------------------------------

void TqxDBCustomDateTimePicker::ComposeDateTime(Integer Year, Integer Month, Integer Day, Integer Hour, Integer Minute,
                                                Integer Second, Integer MSec) {
  // An out-of-range year or month changes nothing; the text is only redrawn from the current
  // value.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) {
    RefreshText();
    return;
  }
  // The day is clamped to the month: 31 February 2001 becomes the 28th, and day 0 becomes the 1st.
  Day = std::clamp<Integer>(Day, 1, DaysInAMonth(Word(Year), Word(Month)));
  TDateTime time = 0;
  // A time that cannot be encoded, such as hour 25, also leaves the value alone.
  if (!TryEncodeTime(Word(Hour), Word(Minute), Word(Second), Word(MSec), time)) {
    RefreshText();
    return;
  }
  if (IsTimeKind()) {
    SetTime(time);
    return;
  }
  TDateTime value = EncodeDate(Word(Year), Word(Month), Word(Day));
  // For days before 30 December 1899 the time is subtracted, so its magnitude matches DayFraction.
  // For example, day -1 at 06:00 gives -1.25, whose whole day is -1 and whose fraction is 0.25.
  value = value < 0 ? value - time : value + time;
  TDateTime day = WholeDay(value);
  // Only whole days are checked against the limits, so any time on the maximum day passes.
  if (day >= WholeDay(EffectiveMinDate()) && day <= WholeDay(EffectiveMaxDate())) SetDateTime(value);
  else RefreshText();
}

void TqxDBCustomDateTimePicker::SetDateTime(TDateTime Value) {
  // An unbound zero clears FIsCleared and always goes on. Setting the same nonzero value again
  // returns at once.
  if (!Field() && Value == 0) FIsCleared = false;
  else if (Value == FDateTime && FDateTime != 0) return;
  // The modified flag is saved here and put back after SetText.
  const bool modified = Modified();
  bool timeKind = IsTimeKind();
  // Zero empties the text unless the picker is a time kind, where zero is midnight and is shown.
  if (Value == 0) {
    FDateTime = 0;
    if (!timeKind) {
      if (!Text().empty()) SetText(String());
      return;
    }
  }
  TField* field = Field();
  try {
    // Limits are checked only for nonzero values that have a date part or are not a time kind, and
    // only while a bound field is not null.
    if (Value != 0 && (WholeDay(Value) != 0 || !timeKind) && (!field || !field->IsNull())) {
      // The maximum is compared by whole day and the minimum by the full value.
      if (FMaxDate != 0 && WholeDay(Value) > FMaxDate) RaiseAboveMax(FMaxDate);
      if (FMinDate != 0 && Value < FMinDate) RaiseBelowMin(FMinDate);
    }
  } catch (...) {
    // A value outside the limits is still stored and shown with its segment selected before the
    // error travels on.
    FDateTime = Value;
    SetText(FormatValue(Value));
    SelectSegment(Value);
    throw;
  }
  FDateTime = Value;
  String text = FormatValue(Value);
  if (Text() != text) SetText(text);
  SelectSegment(Value);
  SetModified(modified);
}

void TqxDBCustomDateTimePicker::SetDate(TDate Value) {
  if (IsTimeKind()) return;
  if (!Field() && Value == 0) {
    FIsCleared = false;
    SetDateTime(0);
    return;
  }
  // A value on the same day changes nothing.
  if (WholeDay(Value) == WholeDay(FDateTime)) return;
  // The current time of day is kept: FDateTime 45000.5 with Value 45010 gives 45010.5.
  TDateTime value = WholeDay(Value) + DayFraction(FDateTime);
  if (value == 0) {
    SetDateTime(0);
    Invalidate();
    return;
  }
  try {
    // Past the maximum within the same day, the time is dropped: maximum 45010 with value 45010.5
    // gives 45010. A later day raises.
    if (FMaxDate != 0 && value > FMaxDate) {
      if (WholeDay(value) > FMaxDate) RaiseAboveMax(FMaxDate);
      value = WholeDay(value);
    }
    if (FMinDate != 0 && value < FMinDate) RaiseBelowMin(FMinDate);
    SetDateTime(value);
  } catch (const Exception&) {
    SetDateTime(FDateTime);
    RefreshText();
  }
}

void TqxDBCustomDateTimePicker::SetTime(TTime Value) {
  // A date-kind picker ignores times.
  if (IsDateKind()) return;
  if (!Field() && Value == 0) {
    FIsCleared = false;
    SetDateTime(0);
    return;
  }
  if (DayFraction(Value) == DayFraction(FDateTime)) return;
  // The whole day is kept: 45000.25 with Value 0.75 gives 45000.75.
  TDateTime value = WholeDay(FDateTime) + DayFraction(Value);
  SetDateTime(value);
  if (value == 0) Invalidate();
}

TDate TqxDBCustomDateTimePicker::Date() {
  // A pending digit entry is committed first so the value returned is current.
  CommitDigitEdit();
  if (IsTimeKind()) return 0;
  return WholeDay(FDateTime);
}

TTime TqxDBCustomDateTimePicker::Time() {
  CommitDigitEdit();
  if (IsDateKind()) return 0;
  return DayFraction(FDateTime);
}

void TqxDBCustomDateTimePicker::SetMinDate(TDate Value) {
  // The check needs a maximum to be set; a minimum of 0 always passes.
  if (FMaxDate != 0 && Value > FMaxDate) RaiseAboveMax(FMaxDate);
  FMinDate = Value;
  ApplyEditSettings();
}

void TqxDBCustomDateTimePicker::SetMaxDate(TDate Value) {
  // A maximum of 0 removes the limit without any check.
  if (Value != 0 && FMinDate != 0 && Value < FMinDate) RaiseBelowMin(FMinDate);
  FMaxDate = Value;
  ApplyEditSettings();
}

void TqxDBCustomDateTimePicker::SetEpoch(Integer Value) {
  FEpoch = Value;
  ApplyEditSettings();
}

void TqxDBCustomDateTimePicker::SetOptions(TqxDTOptions Value) {
  FOptions = Value;
  ApplyEditSettings();
}

void TqxDBCustomDateTimePicker::SetAutoFillDateAndTime(bool Value) {
  FAutoFillDateAndTime = Value;
  ApplyEditSettings();
}

void TqxDBCustomDateTimePicker::ApplyEditSettings() {
  // Nothing to hand over while the picker is being made or freed.
  if (!FInterval || !FCalendarOptions) return;
  TqxDTEditSettings settings;
  settings.MinDate = FMinDate;
  settings.MaxDate = FMaxDate;
  settings.Epoch = FEpoch;
  settings.MinutesInterval = FInterval->MinutesInterval();
  settings.RoundMinutes = FInterval->RoundMinutes();
  settings.Options = FOptions;
  // The first day of the week is handed over as its ordinal value.
  settings.FirstDayOfWeek = static_cast<Integer>(FCalendarOptions->FirstDayOfWeek());
  settings.AutoFillDateAndTime = FAutoFillDateAndTime;
  FEditor->SetSettings(settings);
}

Integer TqxDBCustomDateTimePicker::TokenPos() const { return FEditor->Pos(); }
void TqxDBCustomDateTimePicker::SetTokenPos(Integer Value) { FEditor->SetPos(Value); }

void TqxDBCustomDateTimePicker::SetUnboundDataType(TqxDTEditDataType Value) {
  // An unchanged value skips the refresh; the two format setters below do the same.
  if (Value == FUnboundDataType) return;
  FUnboundDataType = Value;
  RefreshText();
}

void TqxDBCustomDateTimePicker::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  RefreshText();
}

void TqxDBCustomDateTimePicker::SetDateFormat(TDTDateFormat Value) {
  if (Value == FDateFormat) return;
  FDateFormat = Value;
  RefreshText();
}

// The interval is copied, not shared; its Assign calls Changed, which hands the settings over.
void TqxDBCustomDateTimePicker::SetInterval(TqxDTInterval* Value) { FInterval->Assign(Value); }

// ---- Display text and segments ---------------------------------------------------------

String TqxDBCustomDateTimePicker::GetEffectiveDisplayFormat(bool UseDefault) {
  return Model().GetEffectiveDisplayFormat(UseDefault);
}

String TqxDBCustomDateTimePicker::GetExpandedDisplayFormat() { return Model().GetExpandedDisplayFormat(); }

Integer TqxDBCustomDateTimePicker::GetSegmentCount() { return Model().GetSegmentCount(); }

Integer TqxDBCustomDateTimePicker::GetVisibleSegmentCount() {
  return Model().GetVisibleSegmentCount(Text(), FDateTime);
}

bool TqxDBCustomDateTimePicker::AllSegmentsShown() { return Model().AllSegmentsShown(Text(), FDateTime); }

bool TqxDBCustomDateTimePicker::IsDefaultDateTimeForm() { return Model().IsDefaultDateTimeForm(); }

bool TqxDBCustomDateTimePicker::LocateSegment(Integer Index, TDateTime Value, TqxDTSegment& Segment) {
  return Model().LocateSegment(Index, Value, Segment);
}

void TqxDBCustomDateTimePicker::SelectSegment(TDateTime Value) { Editor().SelectSegment(Value); }

String TqxDBCustomDateTimePicker::FormatValue(TDateTime Value) { return Model().FormatValue(Value); }

String TqxDBCustomDateTimePicker::GetDisplayText(TDateTime Value) {
  // The text is empty for an unresolved binding, for a null field while the picker is closed, and
  // for an unbound picker cleared at zero.
  if (IsUnresolvedBinding()) return String();
  TField* field = Field();
  if (field && field->IsNull() && !GetDroppedDown()) return String();
  if (!field && Value == 0 && FIsCleared) return String();
  return FormatValue(Value);
}

String TqxDBCustomDateTimePicker::RefreshedText() {
  // While the picker is modified, the value being edited is shown as formatted. Otherwise a bound
  // picker, or an unbound one with a nonzero value, shows its display text. Anything else, such as
  // an unbound zero or an unresolved binding, shows nothing.
  if (Modified()) return FormatValue(FDateTime);
  if (Field() || (FDateTime != 0 && DataField().empty() && !DataSource())) return GetDisplayText(FDateTime);
  return String();
}

void TqxDBCustomDateTimePicker::RefreshText() {
  const String text = RefreshedText();
  // A new text repaints the whole window, and the window's paint the button.
  if (text != Text()) SetText(text);
  else Invalidate();
}
