// The data-aware month calendar and its companions.
//
// TqxMonthCalendar subclasses the platform's calendar window
// ("SysMonthCal32") and adds, on top of it:
//  - a date with a time of day (DateTime; Date and Time both read the whole
//    value), limits (MinDate, MaxDate; 0 is no limit) that clicks, keys and
//    the setters respect, and a selected range (StartDate..EndDate) with
//    mdoMultiSelect;
//  - bold days asked of OnCalcBoldDay for each day of every month the window
//    requests (at most 14 months), filled into one process-wide buffer;
//  - six colours (CalColors) and the first day of the week, sent to the
//    window and restored at every re-creation with the limits and the
//    selection;
//  - a month menu and a multi-column year menu on the title's month and
//    year, the year menu optionally with an item prompting for any year.
//
// Setters raise EDateTimeError "Date exceeds maximum of %s" or "Date is less
// than minimum of %s" (the limit in the short date format); SetDate restores
// the previous date before its error goes on. Keys stop silently at the
// limits, comparing whole days. Clicks on days outside the limits select the
// nearer limit; scrolling past a limit puts the limit in the date with a
// beep. The year prompt asks again until a valid year is given (the day cut
// to that month's length); Cancel changes nothing.
//
// The title toggle: the platform's menu loop keeps the click that closes a
// menu, so both just-closed flags are cleared when a menu returns. A click on
// the title while its menu is up closes the menu and opens nothing; the next
// click opens it again.
//
// TqxPopupCalendar (the picker's drop-down) derives from this class and
// relies on SetOptions, FocusCalendar, the window's creation, KeyDown, Change
// and the protected members below.
#pragma once

#include "platform/core/Sets.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

class TqxMonthCalendar;

enum class TqxMonthOption : Byte {
  mdoDayState,
  mdoWeekNumbers,
  mdoNoToday,
  mdoNoTodayCircle,
  mdoMultiSelect,
  mdoNoTrailingDates,
  mdoShortDaysOfWeek,
  mdoNoSelChangeOnNav
};
DECLARE_ENUM_INFO(TqxMonthOption)
using TqxMonthOptions = TSet<TqxMonthOption>;

// 0 = Monday ... 6 = Sunday; qxdowLocaleDefault takes the locale's first day.
enum class TqxCalDayOfWeek : Byte {
  qxdowMonday,
  qxdowTuesday,
  qxdowWednesday,
  qxdowThursday,
  qxdowFriday,
  qxdowSaturday,
  qxdowSunday,
  qxdowLocaleDefault
};
DECLARE_ENUM_INFO(TqxCalDayOfWeek)

using TCalcBoldDayEvent =
    TEvent<void(TObject* Sender, TDate ADate, Integer Month, Integer Day, Integer Year, bool& Accept)>;
using TmcMouseMoveEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y, Integer Month, Integer Day, Integer Year)>;
using TmcMouseUPDownEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                        Integer Month, Integer Day, Integer Year)>;

// The six colours of a calendar, by index: 0 background (no property), 1
// text, 2 title background, 3 title text, 4 month background, 5 trailing
// text. Setting one sends it to the owner's window when the owner is a
// TqxMonthCalendar (making the window if needed).
class TqxDateTimeColors : public TPersistent {
  DECLARE_CLASS(TqxDateTimeColors, TPersistent)
 public:
  explicit TqxDateTimeColors(TComponent* AOwner = nullptr);
  // Copies the five published colours of another TqxDateTimeColors; any
  // other source (nil included) raises "Cannot assign a %s to a %s".
  void Assign(TPersistent* Source) override;
  // Sends all six colours to the owner's window.
  void ApplyColors();
  TComponent* Owner() const { return FOwner; }

  TColor GetColor(Integer Index) const;
  void SetColor(Integer Index, TColor Value);
  TColor BackColor() const { return FColors[0]; }
  TColor TextColor() const { return FColors[1]; }
  void SetTextColor(TColor V) { SetColor(1, V); }
  TColor TitleBackColor() const { return FColors[2]; }
  void SetTitleBackColor(TColor V) { SetColor(2, V); }
  TColor TitleTextColor() const { return FColors[3]; }
  void SetTitleTextColor(TColor V) { SetColor(3, V); }
  TColor MonthBackColor() const { return FColors[4]; }
  void SetMonthBackColor(TColor V) { SetColor(4, V); }
  TColor TrailingTextColor() const { return FColors[5]; }
  void SetTrailingTextColor(TColor V) { SetColor(5, V); }

 private:
  TComponent* FOwner;
  TColor FColors[6];
};

// The year menu's layout: YearsPerColumn years in each of NumberColumns
// columns from StartYear, optionally led by an item that prompts for a year.
// A stored StartYear of 2000 reads the library settings' PopupYearStart.
class TqxPopupYearOptions : public TPersistent {
  DECLARE_CLASS(TqxPopupYearOptions, TPersistent)
 public:
  TqxPopupYearOptions() = default;
  // Copies the four values (the start year as read); other sources raise.
  void Assign(TPersistent* Source) override;

  Integer YearsPerColumn() const { return FYearsPerColumn; }
  void SetYearsPerColumn(Integer V) { FYearsPerColumn = V; }
  Integer NumberColumns() const { return FNumberColumns; }
  void SetNumberColumns(Integer V) { FNumberColumns = V; }
  Integer StartYear() const;
  Integer StoredStartYear() const { return FStartYear; }
  void SetStartYear(Integer V) { FStartYear = V; }
  bool ShowEditYear() const { return FShowEditYear; }
  void SetShowEditYear(bool V) { FShowEditYear = V; }

 private:
  Integer FYearsPerColumn = 10;
  Integer FNumberColumns = 2;
  Integer FStartYear = 2000;
  bool FShowEditYear = false;
};

// A pop-up menu that knows whether it is up (Popup is modal).
class TCalendarPopupMenu : public TPopupMenu {
  DECLARE_CLASS(TCalendarPopupMenu, TPopupMenu)
 public:
  explicit TCalendarPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
  void Popup(Integer X, Integer Y) override;
  bool isPoppedUp() const { return PoppedUp; }
  bool PoppedUp = false;
};

// The process-wide bold-day buffer handed to the window: one mask per month,
// bit d - 1 for day d.
constexpr int qxBoldDayMonths = 14;
MONTHDAYSTATE* qxBoldDayBuffer();

class TqxMonthCalendar : public TWinControl {
  DECLARE_CLASS(TqxMonthCalendar, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxMonthCalendar(TComponent* AOwner);
  ~TqxMonthCalendar() override;

  void Loaded() override;

  // ---- Values ----
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime Value);
  TDate Date() const { return FDateTime; }
  void SetDate(TDate Value);
  TTime Time() const { return FDateTime; }
  void SetTime(TTime Value);
  TDateTime StartDate() const { return FStartDate; }
  void SetStartDate(TDateTime Value);
  TDateTime EndDate() const { return FEndDate; }
  void SetEndDate(TDateTime Value);
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate Value);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate Value);
  // With mdoMultiSelect: sends the range (start first) and keeps it in
  // order; answers whether the window took it. Without: nothing, false.
  bool SetSelectionRange(TDateTime EndDate, TDateTime StartDate);

  // ---- Settings ----
  TqxMonthOptions Options() const { return FOptions; }
  virtual void SetOptions(TqxMonthOptions Value);
  Integer MaxSelectCount() const { return FMaxSelectCount; }
  void SetMaxSelectCount(Integer Value);
  TBorderStyle BorderStyle() const { return FBorder; }
  void SetBorderStyle(TBorderStyle Value);
  TqxCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TqxCalDayOfWeek Value);
  TqxDateTimeColors* CalColors() const { return FCalColors; }
  void SetCalColors(TqxDateTimeColors* Value);
  TqxPopupYearOptions* PopupYearOptions() const { return FPopupYearOptions; }
  void SetPopupYearOptions(TqxPopupYearOptions* Value);
  // Raised to the window's minimum size; the window is made again.
  Integer Width() const { return TWinControl::Width(); }
  void SetWidth(Integer Value);
  Integer Height() const { return TWinControl::Height(); }
  void SetHeight(Integer Value);
  // Raises Width and Height to one month's size in the window's font.
  void AdjustToMinimumSize();

  // ---- Menus ----
  // The year or the month menu is up.
  bool IsPopupYearMonthShowing() const;
  TCalendarPopupMenu* MonthPopupMenu() const { return FMonthPopupMenu; }
  TCalendarPopupMenu* YearPopupMenu() const { return FYearPopupMenu; }
  void MonthItemClick(TObject* Sender);
  void YearItemClick(TObject* Sender);

  // Focuses the calendar when it is visible (the drop-down does nothing).
  virtual void FocusCalendar();

  // ---- Events ----
  TNotifyEvent OnChange;
  TCalcBoldDayEvent OnCalcBoldDay;
  TmcMouseMoveEvent OnMouseMove;
  TmcMouseUPDownEvent OnMouseDown;
  TmcMouseUPDownEvent OnMouseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  // Fires OnChange.
  virtual void Change();

  // Selects the day in the window (the range with mdoMultiSelect); answers
  // whether the window took it.
  bool SelectDate(TDateTime Value);
  // Sends the set limits (nothing when neither is set).
  void SetDateLimits(TDate AMaxDate, TDate AMinDate);
  // The window's answer at a client point (a 32-byte record).
  UINT HitTest(Integer X, Integer Y, SYSTEMTIME& St);
  // The whole months shown, first and last.
  void VisibleMonths(SYSTEMTIME& First, SYSTEMTIME& Last);
  void ClearJustClosed();

  void CNNotify(TMessage& Message);
  void CNKeyDown(TWMKey& Message);
  void CMColorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void WMSize(TMessage& Message);

  // In declaration order.
  TBorderStyle FBorder = TBorderStyle::bsNone;
  TqxDateTimeColors* FCalColors = nullptr;
  TDateTime FDateTime = 0;
  TDateTime FStartDate = 0;
  TDateTime FEndDate = 0;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  TqxMonthOptions FOptions;
  Integer FMaxSelectCount = 31;
  bool FSelChanged = false;
  TCalendarPopupMenu* FYearPopupMenu = nullptr;
  bool FYearPopupShowing = false;
  bool FMonthPopupShowing = false;
  bool FAfterYearPopup = false;
  bool FAfterMonthPopup = false;
  TCalendarPopupMenu* FMonthPopupMenu = nullptr;
  SYSTEMTIME FPopupSystemTime;
  Integer FPrevPopupMonth = 0;
  TqxPopupYearOptions* FPopupYearOptions = nullptr;
  TqxCalDayOfWeek FFirstDayOfWeek = TqxCalDayOfWeek::qxdowLocaleDefault;

 private:
  void ShowYearPopup(Integer X, Integer Y, const SYSTEMTIME& Hit);
  void ShowMonthPopup(Integer X, Integer Y, const SYSTEMTIME& Hit);
  // The year the prompt item asks for; false when cancelled.
  bool AskYear(Integer TitleYear, Integer Low, Integer High, Integer& Year);
  void ShowYear(Integer NewYear, Integer TitleYear);
  TDateTime CheckedRangeEnd(TDateTime Value, TDateTime& End);
  void SetMinimumSize(Integer W, Integer H);
  // The day (cut to the month's length) lies within years 1..9999 and the limits.
  bool DayAllowed(Integer Year, Integer Month, Integer Day) const;
};

// Registers the calendar's classes with their published properties and its
// event types by name (InitializeQxEdits).
void RegisterMonthCalendarClasses();
