// Internal to platform/ui/comctrls: the month calendar window
// ("SysMonthCal32"): its record, days and months as numbers, the layout and
// hit test, and the handlers its message table lists from the input and
// painting units.
#pragma once

#include <array>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/WindowMessageTable.h"

namespace ui::monthcal {

// A day as its whole TDateTime (days from 1899-12-30), and a month as
// year * 12 + month - 1; the window knows years 1 to 9999 only.
using TDay = Integer;
using TMonth = Integer;
constexpr TDay kFirstDay = -693593;  // 0001-01-01
constexpr TDay kLastDay = 2958465;   // 9999-12-31
constexpr TMonth kFirstMonth = 12;   // January of year 1
constexpr TMonth kLastMonth = 9999 * 12 + 11;
// A day-state request never covers more months than this.
constexpr Integer kMaxDayStates = 14;

// The first day of a month (of any month index; beyond the calendar too).
TDay FirstDayOf(TMonth Month);
TMonth MonthOf(TDay Day);
// Day of the week, 0 = Monday ... 6 = Sunday.
Integer WeekdayOf(TDay Day);
// The day of a record, false for an impossible one or a null pointer.
bool DayFromRecord(const SYSTEMTIME* Time, TDay& Day);
SYSTEMTIME RecordOf(TDay Day);
// The same day of the month Months away, clamped to that month's length
// and to the calendar.
TDay MoveByMonths(TDay Day, Integer Months);

// Where things are, from the font, the styles and the client size.
struct TLayout {
  Integer TextHeight = 13;
  Integer CellW = 0, CellH = 0, TitleH = 0, MonthW = 0, MonthH = 0, TodayH = 0;
  Integer MarginX = 0, ButtonSize = 0;
  Integer Rows = 1, Cols = 1;
  TPoint Origin{};  // the first month's top-left corner
  bool WeekNumbers = false, Today = true;
  // Widths of "1" ... "31" in the font and in its bold face.
  std::array<Integer, 32> NumberWidths{}, BoldWidths{};
  Integer Count() const { return Rows * Cols; }
};

struct TMonthCal {
  HWND Wnd = 0;
  HFONT Font = nullptr;  // WM_SETFONT's, not ours; nullptr: the default
  HFONT Bold = nullptr;  // ours: the bold face of Font, made by Relayout
  TLayout L;
  TMonth First = 0;  // the first month shown
  // The selection (one day without MCS_MULTISELECT), the cursor day the
  // keys move and the focus frames, and the anchor a drag extends from.
  TDay SelStart = 0, SelEnd = 0, Cursor = 0, Anchor = 0;
  Integer MaxSel = 7;
  bool HasMin = false, HasMax = false;
  TDay Min = kFirstDay, Max = kLastDay;
  std::array<COLORREF, 6> Colors{};  // CLR_INVALID: the area's system colour
  Integer FirstDayOfWeek = 6;        // 0 = Monday
  bool FirstDaySet = false;
  bool Focused = false;
  // Bold days: a mask per month from StateFirst, valid while StateValid.
  bool StateValid = false;
  TMonth StateFirst = 0;
  Integer StateCount = 0;
  std::array<DWORD, kMaxDayStates> States{};
  Integer StateRequest = 0;  // counts requests, so an answer to an older one is not taken
  // The mouse: a press on a day or a button holds the capture until the
  // release.
  bool Tracking = false;
  UINT PressHit = MCHT_NOWHERE;
  TDay PressDay = 0;
  TRect PressCell{};
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(Wnd, GWL_STYLE)); }
  bool Multi() const { return (Style() & MCS_MULTISELECT) != 0; }
  TDay Lowest() const { return HasMin ? Min : kFirstDay; }
  TDay Highest() const { return HasMax ? Max : kLastDay; }
};

// The record of a live window (nullptr once it is gone).
TMonthCal* Find(HWND Wnd);

// ---- Layout and hit test (MonthCalLayout.cpp) ----

// Measures the font and places the months for the client size.
void Relayout(TMonthCal& R);
// The size of one month with the today line; its bottom-right corner.
TSize MinimumSize(const TMonthCal& R);
// The first month shown moved to First (kept on the calendar).
void SetFirstMonth(TMonthCal& R, TMonth First);
// Scrolls the least that brings Day's month into view.
void ShowDay(TMonthCal& R, TDay Day);
// The months covered by the day states: the visible ones with the partly
// shown ones before and after.
void DayStateMonths(const TMonthCal& R, TMonth& First, Integer& Count);

// One month's places; the title's texts are filled by PlaceTitle.
struct TMonthPlace {
  TMonth Month = 0;
  TRect Box{}, Title{}, YearText{}, MonthText{}, Prev{}, Next{};
  String YearPart, MonthPart;
  Integer GridLeft = 0, NamesTop = 0, WeeksTop = 0, WeekNumLeft = 0;
  TDay FirstCell = 0;  // the day of the top-left cell
  bool HasPrev = false, HasNext = false;
};
TMonthPlace PlaceOf(const TMonthCal& R, Integer Index);
// The title's texts and where they go (measured: apart from PlaceOf).
void PlaceTitle(const TMonthCal& R, TMonthPlace& P);
// A cell's day, or false when the cell is blank (another month's day in
// a middle month, a trailing day hidden, a day beyond the calendar).
bool CellDay(const TMonthCal& R, const TMonthPlace& P, Integer Cell, TDay& Day);
TRect CellRect(const TMonthCal& R, const TMonthPlace& P, Integer Cell);
// The today line's link (empty with MCS_NOTODAY) and its text.
TRect TodayRect(const TMonthCal& R);
String TodayText();
// The day names as shown from the first day of the week.
std::array<String, 7> DayNames(const TMonthCal& R);
// The week number of the row that starts on Day.
Integer WeekNumber(const TMonthCal& R, TDay RowStart);

struct THit {
  UINT Code = MCHT_NOWHERE;
  TDay Day = 0;  // a date's day, a title's first of the month
  bool HasDay = false;
  TRect Cell{};  // a date's cell
};
THit HitTest(const TMonthCal& R, TPoint At);

// ---- Changes and notifications (MonthCalWindow.cpp) ----

// Asks the owner for the bold days when the months the states cover have
// changed (or Force). May destroy the window: look the record up again.
void SyncDayState(HWND Wnd, bool Force = false);
// MCN_SELCHANGE or MCN_SELECT with the selection. May destroy the window.
void NotifySelection(HWND Wnd, int Code);
// Sets the selection (kept in order), repainting; answers whether it changed.
bool Select(TMonthCal& R, TDay Start, TDay End, TDay Cursor);

// ---- Input (MonthCalInput.cpp) ----

LRESULT WMButtonDown(TMonthCal& R, const TWindowMessage& M);
LRESULT WMOtherButtonDown(TMonthCal& R, const TWindowMessage& M);
LRESULT WMMouseMove(TMonthCal& R, const TWindowMessage& M);
LRESULT WMLButtonUp(TMonthCal& R, const TWindowMessage& M);
LRESULT WMCancelMode(TMonthCal& R, const TWindowMessage& M);
LRESULT WMCaptureChanged(TMonthCal& R, const TWindowMessage& M);
LRESULT WMKeyDown(TMonthCal& R, const TWindowMessage& M);

// ---- Painting (MonthCalPaint.cpp) ----

// The colour of an area (MCSC_...).
COLORREF AreaColor(const TMonthCal& R, int Area);
void Paint(TMonthCal& R, HDC Dc);

}  // namespace ui::monthcal

namespace ui {
void RegisterMonthCalClass();
}
