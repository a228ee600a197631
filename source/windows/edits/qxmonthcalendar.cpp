// The month calendar: companions, construction, the window and the values.
// The notifications, keys, mouse and menus are in qxmonthcalendarinput.cpp.
#include "source/windows/edits/qxmonthcalendar.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Windows.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"

// The names are read in the enumerators' declaration order, so adding or reordering an option or a
// day means changing the matching list here.
IMPLEMENT_ENUM_INFO(TqxMonthOption, u"mdoDayState", u"mdoWeekNumbers", u"mdoNoToday", u"mdoNoTodayCircle",
                    u"mdoMultiSelect", u"mdoNoTrailingDates", u"mdoShortDaysOfWeek", u"mdoNoSelChangeOnNav")
IMPLEMENT_ENUM_INFO(TqxCalDayOfWeek, u"qxdowMonday", u"qxdowTuesday", u"qxdowWednesday", u"qxdowThursday",
                    u"qxdowFriday", u"qxdowSaturday", u"qxdowSunday", u"qxdowLocaleDefault")

namespace {

using enum TqxMonthOption;

// One buffer for every calendar in the process; each fill for a window's request overwrites what
// the last one left.
MONTHDAYSTATE boldDays[qxBoldDayMonths];

// The window of a calendar, made when it can be (the control has a parent
// or a parent window); 0 while it cannot.
HWND CalendarWindow(TWinControl* C) {
  // Handle() makes the window when none exists yet, so it is asked for only once a parent or
  // parent window is set; before that, setters keep their values in fields and CreateWnd sends
  // them.
  if (C->HandleAllocated() || C->Parent() || C->ParentWindow()) return C->Handle();
  return 0;
}

[[noreturn]] void RaiseAboveMax(TDate Max) { throw EDateTimeError(u"Date exceeds maximum of " + DateToStr(Max)); }
[[noreturn]] void RaiseBelowMin(TDate Min) { throw EDateTimeError(u"Date is less than minimum of " + DateToStr(Min)); }

}  // namespace

MONTHDAYSTATE* qxBoldDayBuffer() { return boldDays; }

// ---- Colours ----------------------------------------------------------------------------------------

static void PublishDateTimeColors(TClassInfo& ci) {
  using C = TqxDateTimeColors;
  // Index 0, the background, has no property: it stays clWindow unless set through SetColor, yet
  // ApplyColors still sends it.
  TClassBuilder<C> b(ci);
  b.Property(u"TextColor", &C::TextColor, &C::SetTextColor).Type(TypeInfoColor()).Default(clWindowText);
  b.Property(u"TitleBackColor", &C::TitleBackColor, &C::SetTitleBackColor)
      .Type(TypeInfoColor())
      .Default(clActiveCaption);
  b.Property(u"TitleTextColor", &C::TitleTextColor, &C::SetTitleTextColor).Type(TypeInfoColor()).Default(clWhite);
  b.Property(u"MonthBackColor", &C::MonthBackColor, &C::SetMonthBackColor).Type(TypeInfoColor()).Default(clWhite);
  b.Property(u"TrailingTextColor", &C::TrailingTextColor, &C::SetTrailingTextColor)
      .Type(TypeInfoColor())
      .Default(clInactiveCaptionText);
}
IMPLEMENT_CLASS_WITH(TqxDateTimeColors, TPersistent, PublishDateTimeColors)

TqxDateTimeColors::TqxDateTimeColors(TComponent* AOwner)
    : FOwner(AOwner), FColors{clWindow, clWindowText, clActiveCaption, clWhite, clWhite, clInactiveCaptionText} {}

void TqxDateTimeColors::Assign(TPersistent* Source) {
  auto* src = DynCast<TqxDateTimeColors>(Source);
  if (!src) AssignError(Source);
  // Index 0 is skipped, so the background is never copied; each colour goes through SetColor, so a
  // calendar that has a window shows it at once.
  for (Integer i = 1; i < 6; ++i) SetColor(i, src->FColors[i]);
}

// An index outside 0..5 reads as 0 here and is ignored by SetColor.
TColor TqxDateTimeColors::GetColor(Integer Index) const { return (Index >= 0 && Index < 6) ? FColors[Index] : 0; }

void TqxDateTimeColors::SetColor(Integer Index, TColor Value) {
  if (Index < 0 || Index >= 6) return;
  if (auto* cal = DynCast<TqxMonthCalendar>(FOwner)) {
    // If this call makes the window, CreateWnd's ApplyColors first sends the stored colours and
    // the message here then sends the new one, so the window still ends with the new value.
    if (HWND wnd = CalendarWindow(cal))
      SendMessageW(wnd, MCM_SETCOLOR, static_cast<WPARAM>(Index), static_cast<LPARAM>(ColorToRGB(Value)));
  }
  FColors[Index] = Value;
}

void TqxDateTimeColors::ApplyColors() {
  // Each index is also the window's MCSC_ code: 0 background, 1 text, 2 title background, 3 title
  // text, 4 month background, 5 trailing text.
  for (Integer i = 0; i < 6; ++i) SetColor(i, FColors[i]);
}

// ---- Year options and the menu ---------------------------------------------------------------------

static Integer GetStoredStartYear(TqxPopupYearOptions* o) { return o->StoredStartYear(); }
// StartYear is published through the raw field, not StartYear(), so the 2000 sentinel streams as
// the default and is not replaced by the library setting when a form is saved.
static void PublishPopupYearOptions(TClassInfo& ci) {
  using O = TqxPopupYearOptions;
  TClassBuilder<O> b(ci);
  b.Property(u"YearsPerColumn", &O::YearsPerColumn, &O::SetYearsPerColumn).Default(10);
  b.Property(u"NumberColumns", &O::NumberColumns, &O::SetNumberColumns).Default(2);
  b.Property(u"StartYear", &GetStoredStartYear, &O::SetStartYear).Default(2000);
  b.Property(u"ShowEditYear", &O::ShowEditYear, &O::SetShowEditYear).Default(false);
}
IMPLEMENT_CLASS_WITH(TqxPopupYearOptions, TPersistent, PublishPopupYearOptions)

Integer TqxPopupYearOptions::StartYear() const {
  // A stored 2000 means follow the library settings: with a PopupYearStart of 1990 this answers
  // 1990, and a stored 2000 always reads as the setting while qxGlobalIntl is set.
  if (FStartYear == 2000 && qxGlobalIntl) return qxGlobalIntl->MonthCalendar()->PopupYearStart();
  return FStartYear;
}

void TqxPopupYearOptions::Assign(TPersistent* Source) {
  auto* src = DynCast<TqxPopupYearOptions>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  FYearsPerColumn = src->FYearsPerColumn;
  FNumberColumns = src->FNumberColumns;
  // The start year is copied as read: a source on the 2000 sentinel hands over the resolved year
  // (say 1990), and the copy then keeps 1990 instead of following the setting.
  FStartYear = src->StartYear();
  FShowEditYear = src->FShowEditYear;
}

IMPLEMENT_CLASS(TCalendarPopupMenu, TPopupMenu)

void TCalendarPopupMenu::Popup(Integer X, Integer Y) {
  // PoppedUp holds true for the whole modal loop and is cleared on both the normal and the
  // exceptional way out, so it does not stay set after a failing popup.
  PoppedUp = true;
  try {
    TPopupMenu::Popup(X, Y);
  } catch (...) {
    PoppedUp = false;
    throw;
  }
  PoppedUp = false;
}

// ---- The calendar --------------------------------------------------------------------------------

static TDate GetDateProp(TqxMonthCalendar* c) { return c->Date(); }
static void SetDateProp(TqxMonthCalendar* c, TDate v) { c->SetDate(v); }
static TTime GetTimeProp(TqxMonthCalendar* c) { return c->Time(); }
static void SetTimeProp(TqxMonthCalendar* c, TTime v) { c->SetTime(v); }
static TDate GetMaxDateProp(TqxMonthCalendar* c) { return c->MaxDate(); }
static void SetMaxDateProp(TqxMonthCalendar* c, TDate v) { c->SetMaxDate(v); }
static TDate GetMinDateProp(TqxMonthCalendar* c) { return c->MinDate(); }
static void SetMinDateProp(TqxMonthCalendar* c, TDate v) { c->SetMinDate(v); }
static TDateTime GetDateTimeProp(TqxMonthCalendar* c) { return c->DateTime(); }
static void SetDateTimeProp(TqxMonthCalendar* c, TDateTime v) { c->SetDateTime(v); }
// Width and Height go through the calendar's setters, which raise the size to the window's minimum
// and make the window again.
static Integer GetWidthProp(TqxMonthCalendar* c) { return c->Width(); }
static void SetWidthProp(TqxMonthCalendar* c, Integer v) { c->SetWidth(v); }
static Integer GetHeightProp(TqxMonthCalendar* c) { return c->Height(); }
static void SetHeightProp(TqxMonthCalendar* c, Integer v) { c->SetHeight(v); }

// A limit of 0 (none) is the default and is not stored.
static bool IsMaxDateStored(TqxMonthCalendar* c) { return c->MaxDate() != 0; }
static bool IsMinDateStored(TqxMonthCalendar* c) { return c->MinDate() != 0; }

static void PublishMonthCalendar(TClassInfo& ci) {
  using M = TqxMonthCalendar;
  TClassBuilder<M> b(ci);
  b.Property(u"BorderStyle", &M::BorderStyle, &M::SetBorderStyle).Default(TBorderStyle::bsNone);
  b.Property(u"CalColors", &M::CalColors, &M::SetCalColors);
  b.Property(u"Color", &TControl::Color, &TControl::SetColor).Type(TypeInfoColor()).Default(clWindow);
  // Date, DateTime and Time are not streamed; a loaded calendar starts from the construction-time
  // Now, clamped by the streamed limits when its window is made.
  b.Property(u"Date", &GetDateProp, &SetDateProp).Type(TypeInfoDate()).Stored(false);
  b.Property(u"DateTime", &GetDateTimeProp, &SetDateTimeProp).Type(TypeInfoDateTime()).Stored(false);
  b.Property(u"FirstDayOfWeek", &M::FirstDayOfWeek, &M::SetFirstDayOfWeek).Default(TqxCalDayOfWeek::qxdowLocaleDefault);
  b.Property(u"Height", &GetHeightProp, &SetHeightProp);
  b.Property(u"MaxDate", &GetMaxDateProp, &SetMaxDateProp).Type(TypeInfoDate()).Stored(&IsMaxDateStored);
  b.Property(u"MaxSelectCount", &M::MaxSelectCount, &M::SetMaxSelectCount).Default(31);
  b.Property(u"MinDate", &GetMinDateProp, &SetMinDateProp).Type(TypeInfoDate()).Stored(&IsMinDateStored);
  // Matches the constructor's FOptions, so an unchanged option set is not written.
  b.Property(u"Options", &M::Options, &M::SetOptions).Default(TqxMonthOptions{mdoDayState});
  b.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
  b.Property(u"PopupYearOptions", &M::PopupYearOptions, &M::SetPopupYearOptions);
  b.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
  b.Property(u"Time", &GetTimeProp, &SetTimeProp).Type(TypeInfoTime()).Stored(false);
  b.Property(u"Width", &GetWidthProp, &SetWidthProp);
  b.Event(u"OnCalcBoldDay", &M::OnCalcBoldDay);
  b.Event(u"OnChange", &M::OnChange);
  b.Event(u"OnMouseDown", &M::OnMouseDown);
  b.Event(u"OnMouseMove", &M::OnMouseMove);
  b.Event(u"OnMouseUp", &M::OnMouseUp);
}
IMPLEMENT_CLASS_WITH(TqxMonthCalendar, TWinControl, PublishMonthCalendar)

BEGIN_MESSAGE_MAP(TqxMonthCalendar)
  MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

TqxMonthCalendar::TqxMonthCalendar(TComponent* AOwner) : TWinControl(AOwner) {
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_DATE_CLASSES;
  InitCommonControlsEx(&init);
  // The calendar is the colours' owner so SetColor can reach its window.
  FCalColors = new TqxDateTimeColors(this);
  FPopupYearOptions = new TqxPopupYearOptions();
  FDateTime = ::Now();
  using enum TControlStyleItem;
  controlStyle_ = TControlStyle{csClickEvents, csOpaque, csDoubleClicks, csFixedHeight};
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  // Only the width gets a starting value (155); AdjustToMinimumSize raises both sides to one month
  // once the window exists.
  TWinControl::SetBounds(Left(), Top(), 155, TWinControl::Height());
  FOptions = TqxMonthOptions{mdoDayState};
  FMonthPopupMenu = new TCalendarPopupMenu(this);
  FMonthPopupMenu->SetAutoHotkeys(TMenuAutoFlag::maManual);
  FMonthPopupMenu->SetAlignment(TPopupAlignment::paRight);
  for (Integer m = 0; m < 12; ++m) {
    auto* item = new TMenuItem(FMonthPopupMenu);
    // Captions come from the locale's long month names once, here; a later locale change does not
    // rename them.
    item->SetCaption(FormatSettings().LongMonthNames[static_cast<std::size_t>(m)]);
    item->OnClick = TNotifyEvent(this, &TqxMonthCalendar::MonthItemClick);
    FMonthPopupMenu->Items()->Add(item);
  }
}

TqxMonthCalendar::~TqxMonthCalendar() {
  // The colours and the year options have no owner component and are freed here; the month menu
  // has this calendar as its owner.
  delete FCalColors;
  FCalColors = nullptr;
  delete FPopupYearOptions;
  FPopupYearOptions = nullptr;
}

void TqxMonthCalendar::Loaded() {
  TWinControl::Loaded();
  // Options and border are read only in CreateParams, so the window is made again after streaming
  // to take the loaded style bits.
  RecreateWnd();
}

void TqxMonthCalendar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, MONTHCAL_CLASS);
  DWORD style = 0;
  if (FOptions.Contains(mdoDayState)) style |= MCS_DAYSTATE;
  if (FOptions.Contains(mdoMultiSelect)) style |= MCS_MULTISELECT;
  if (FOptions.Contains(mdoWeekNumbers)) style |= MCS_WEEKNUMBERS;
  if (FOptions.Contains(mdoNoTodayCircle)) style |= MCS_NOTODAYCIRCLE;
  // MCS_NOTODAY needs common controls 4.71 and the three styles below need 5.82; on older versions
  // those options stay set but have no effect.
  if (FOptions.Contains(mdoNoToday) && qxIsComCtl471OrLater()) style |= MCS_NOTODAY;
  if (qxIsComCtl582OrLater()) {
    if (FOptions.Contains(mdoNoTrailingDates)) style |= MCS_NOTRAILINGDATES;
    if (FOptions.Contains(mdoShortDaysOfWeek)) style |= MCS_SHORTDAYSOFWEEK;
    if (FOptions.Contains(mdoNoSelChangeOnNav)) style |= MCS_NOSELCHANGEONNAV;
  }
  Params.Style |= style;
  if (FBorder == TBorderStyle::bsSingle) Params.Style |= WS_BORDER;
  // Drops the whole-window redraw on every resize and turns on double-click messages for the
  // class.
  Params.WindowClass.style = (Params.WindowClass.style & ~(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

void TqxMonthCalendar::CreateWnd() {
  TWinControl::CreateWnd();
  // Limits go first so the window checks the selection sent next against them.
  SetDateLimits(FMaxDate, FMinDate);
  if (FOptions.Contains(mdoMultiSelect)) {
    SendMessageW(Handle(), MCM_SETMAXSELCOUNT, static_cast<WPARAM>(FMaxSelectCount), 0);
    // A saved range comes back only when both ends are set; otherwise the single date is selected,
    // which with mdoMultiSelect also resets both ends to it.
    if (FStartDate != 0 && FEndDate != 0) SetSelectionRange(FEndDate, FStartDate);
    else SetDateTime(FDateTime);
  } else {
    SetDateTime(FDateTime);
  }
  FCalColors->ApplyColors();
  SetFirstDayOfWeek(FFirstDayOfWeek);
  AdjustToMinimumSize();
}

void TqxMonthCalendar::AdjustToMinimumSize() {
  if (!HandleAllocated()) return;
  RECT r{};
  if (!SendMessageW(Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r))) return;
  // Only ever grows the control: with a width of 155 and a minimum rectangle 178 wide the width
  // becomes 178, while a wider control is left as is.
  const Integer w = std::max<Integer>(TWinControl::Width(), r.Right);
  const Integer h = std::max<Integer>(TWinControl::Height(), r.Bottom);
  if (w != TWinControl::Width() || h != TWinControl::Height()) TWinControl::SetBounds(Left(), Top(), w, h);
}

void TqxMonthCalendar::SetWidth(Integer Value) {
  // An unchanged value does nothing; any other goes through SetMinimumSize, which may still raise
  // it.
  if (Value != TWinControl::Width()) SetMinimumSize(Value, TWinControl::Height());
}

void TqxMonthCalendar::SetHeight(Integer Value) {
  if (Value != TWinControl::Height()) SetMinimumSize(TWinControl::Width(), Value);
}

// The size, raised to one month of the window; the window is made again.
void TqxMonthCalendar::SetMinimumSize(Integer W, Integer H) {
  RECT r{};
  if (HandleAllocated() && SendMessageW(Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r))) {
    W = std::max<Integer>(W, r.Right);
    H = std::max<Integer>(H, r.Bottom);
  }
  TWinControl::SetBounds(Left(), Top(), W, H);
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) RecreateWnd();
}

void TqxMonthCalendar::SetOptions(TqxMonthOptions Value) {
  // No equality check: the style bits are chosen only in CreateParams, so every call makes the
  // window again.
  FOptions = Value;
  RecreateWnd();
}

void TqxMonthCalendar::SetMaxSelectCount(Integer Value) {
  if (Value == FMaxSelectCount) return;
  FMaxSelectCount = Value;
  // Sent even without mdoMultiSelect; CreateWnd sends it again only with that option.
  if (HWND wnd = CalendarWindow(this)) SendMessageW(wnd, MCM_SETMAXSELCOUNT, static_cast<WPARAM>(Value), 0);
}

void TqxMonthCalendar::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorder) return;
  FBorder = Value;
  RecreateWnd();
}

void TqxMonthCalendar::SetFirstDayOfWeek(TqxCalDayOfWeek Value) {
  const Integer day =
      Value == TqxCalDayOfWeek::qxdowLocaleDefault ? FormatSettings().FirstDayOfWeek : static_cast<Integer>(Value);
  // 0 Monday to 6 Sunday is also the window's own day numbering, so the enum goes over as is; the
  // locale default is looked up on each call, so every CreateWnd takes the current locale.
  if (HWND wnd = CalendarWindow(this)) SendMessageW(wnd, MCM_SETFIRSTDAYOFWEEK, 0, static_cast<LPARAM>(day));
  FFirstDayOfWeek = Value;
}

void TqxMonthCalendar::SetCalColors(TqxDateTimeColors* Value) {
  // The value is copied into the calendar's own object, not adopted; the caller keeps ownership of
  // Value.
  if (Value != FCalColors) FCalColors->Assign(Value);
}

void TqxMonthCalendar::SetPopupYearOptions(TqxPopupYearOptions* Value) {
  if (Value != FPopupYearOptions) FPopupYearOptions->Assign(Value);
}

void TqxMonthCalendar::FocusCalendar() {
  if (Visible() && CanFocus()) SetFocus();
}

void TqxMonthCalendar::Change() {
  if (OnChange) OnChange(this);
}

// ---- Values --------------------------------------------------------------------------------------

bool TqxMonthCalendar::SelectDate(TDateTime Value) {
  // With mdoMultiSelect a single day is sent as a range with the same day at both ends.
  if (FOptions.Contains(mdoMultiSelect)) return SetSelectionRange(Value, Value);
  HWND wnd = CalendarWindow(this);
  if (!wnd) return true;  // applied when the window is made
  SYSTEMTIME st;
  DateTimeToSystemTime(Value, st);
  // MCM_SETCURSEL answers zero when the window refuses the day, for example one outside its
  // limits; then the caller keeps its old value.
  return SendMessageW(wnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st)) != 0;
}

void TqxMonthCalendar::SetDateTime(TDateTime Value) {
  // Days are compared whole but the limit itself is taken: with MaxDate 45000 a value of 45001.75
  // becomes 45000, dropping the time of day.
  if (FMaxDate != 0 && DateOf(Value) > DateOf(FMaxDate)) Value = FMaxDate;
  else if (FMinDate != 0 && DateOf(Value) < DateOf(FMinDate)) Value = FMinDate;
  else if (FMinDate == 0 && Value < 0) Value = 1;  // 31 December 1899, the first day the window can show here
  // Both ends follow the value before the window answers, so they change even when the window
  // refuses it.
  if (FOptions.Contains(mdoMultiSelect)) {
    FStartDate = Value;
    FEndDate = Value;
  }
  // FDateTime changes only when the window took the day or there is no window yet.
  if (SelectDate(Value)) FDateTime = Value;
}

void TqxMonthCalendar::SetDate(TDate Value) {
  // Only the day is compared: a value on the same day with another time changes nothing.
  if (DateOf(Value) == DateOf(FDateTime)) return;
  const TDateTime v = DateOf(Value) + TimeOf(FDateTime);
  // A combined value of exactly 0 is treated as no date: nothing is stored and only a repaint
  // happens.
  if (v == 0) {
    Invalidate();
    return;
  }
  try {
    if (FMaxDate != 0 && DateOf(v) > DateOf(FMaxDate)) RaiseAboveMax(FMaxDate);
    if (FMinDate != 0 && DateOf(v) < DateOf(FMinDate)) RaiseBelowMin(FMinDate);
    SetDateTime(v);
  } catch (...) {
    // Sends the previous value again so the window shows it, then lets the error through; with
    // MaxDate day 45000, setting day 45010 raises while the calendar keeps its old day.
    SetDateTime(FDateTime);
    throw;
  }
}

void TqxMonthCalendar::SetTime(TTime Value) {
  // Only the time is compared; the day of FDateTime is kept.
  if (TimeOf(Value) == TimeOf(FDateTime)) return;
  const TDateTime v = DateOf(FDateTime) + TimeOf(Value);
  if (v != 0) SetDateTime(v);
  else Invalidate();
}

// The day of Value for one end of the range; 0 when it is no day (the
// control is repainted). A day past a limit puts the limit in End and raises.
TDateTime TqxMonthCalendar::CheckedRangeEnd(TDateTime Value, TDateTime& End) {
  const TDateTime d = DateOf(Value);
  // A Value before day 1 has day 0 and is no date: End is left alone and 0 tells the caller to
  // send nothing.
  if (d == 0) {
    Invalidate();
    return 0;
  }
  if (FMaxDate != 0 && d > DateOf(FMaxDate)) {
    End = FMaxDate;
    RaiseAboveMax(FMaxDate);
  }
  if (FMinDate != 0 && d < DateOf(FMinDate)) {
    End = FMinDate;
    RaiseBelowMin(FMinDate);
  }
  End = d;
  return d;
}

void TqxMonthCalendar::SetStartDate(TDateTime Value) {
  const TDateTime d = CheckedRangeEnd(Value, FStartDate);
  // The range is sent only when the other end is set and differs; the end stored by
  // CheckedRangeEnd stays even when the window is not told.
  if (d != 0 && FEndDate != 0 && FEndDate != d) SetSelectionRange(FEndDate, d);
}

void TqxMonthCalendar::SetEndDate(TDateTime Value) {
  const TDateTime d = CheckedRangeEnd(Value, FEndDate);
  if (d != 0 && FStartDate != 0 && FStartDate != d) SetSelectionRange(d, FStartDate);
}

bool TqxMonthCalendar::SetSelectionRange(TDateTime EndDate, TDateTime StartDate) {
  if (!FOptions.Contains(mdoMultiSelect)) return false;
  bool ok = true;
  if (HWND wnd = CalendarWindow(this)) {
    SYSTEMTIME pair[2];
    // The start goes in the first slot and the end in the second, the order in which the window
    // reads them.
    DateTimeToSystemTime(StartDate, pair[0]);
    DateTimeToSystemTime(EndDate, pair[1]);
    ok = SendMessageW(wnd, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(pair)) != 0;
  }
  // A range the window refused (longer than MaxSelectCount, or past a
  // limit) is not kept: StartDate and EndDate go on telling what is shown.
  if (ok) {
    // Stored low to high, so a call with the ends swapped still leaves FStartDate at or before
    // FEndDate.
    FStartDate = std::min(StartDate, EndDate);
    FEndDate = std::max(StartDate, EndDate);
  }
  return ok;
}

void TqxMonthCalendar::SetMaxDate(TDate Value) {
  // The check runs before the equality test, and a Value of 0 removes the limit without any check.
  if (Value != 0 && FMinDate != 0 && DateOf(Value) < DateOf(FMinDate)) RaiseBelowMin(FMinDate);
  if (Value == FMaxDate) return;
  SetDateLimits(Value, FMinDate);
  FMaxDate = Value;
}

void TqxMonthCalendar::SetMinDate(TDate Value) {
  // A Value of 0 removes the minimum; it passes this check against any maximum after day 0.
  if (FMaxDate != 0 && DateOf(Value) > DateOf(FMaxDate)) RaiseAboveMax(FMaxDate);
  if (Value == FMinDate) return;
  SetDateLimits(FMaxDate, Value);
  FMinDate = Value;
}

void TqxMonthCalendar::SetDateLimits(TDate AMaxDate, TDate AMinDate) {
  HWND wnd = CalendarWindow(this);
  if (!wnd) return;  // sent when the window is made
  DWORD flags = 0;
  SYSTEMTIME pair[2];
  if (AMinDate != 0) {
    // Each slot is filled only with its flag set; the window reads only the flagged slots.
    flags |= GDTR_MIN;
    DateTimeToSystemTime(AMinDate, pair[0]);
  }
  if (AMaxDate != 0) {
    flags |= GDTR_MAX;
    DateTimeToSystemTime(AMaxDate, pair[1]);
  }
  // Without limits the window is told so too: a calendar whose last limit
  // is removed would otherwise go on refusing the days past it.
  SendMessageW(wnd, MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(pair));
}

// ---- Messages ------------------------------------------------------------------------------------

void TqxMonthCalendar::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TqxMonthCalendar::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The window's minimum size depends on its font, so the control may have to grow.
  AdjustToMinimumSize();
  Invalidate();
}

void TqxMonthCalendar::CMShowingChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Whether shown or hidden, the calendar starts over with no menu counted as just closed.
  ClearJustClosed();
}

void TqxMonthCalendar::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // At design time a resize that is not client alignment snaps back up to one month's size.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && Align() != TAlign::alClient) AdjustToMinimumSize();
}

void TqxMonthCalendar::ClearJustClosed() {
  FAfterYearPopup = false;
  FAfterMonthPopup = false;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterMonthCalendarClasses() {
  RegisterClasses(
      {TqxMonthCalendar::StaticClass(), TqxDateTimeColors::StaticClass(), TqxPopupYearOptions::StaticClass()});
  // Each event signature is registered under the type name it is published with.
  RegisterEventTypeName(TCalcBoldDayEvent::StaticSignature(), u"TCalcBoldDayEvent");
  RegisterEventTypeName(TmcMouseMoveEvent::StaticSignature(), u"TmcMouseMoveEvent");
  RegisterEventTypeName(TmcMouseUPDownEvent::StaticSignature(), u"TmcMouseUPDownEvent");
}
