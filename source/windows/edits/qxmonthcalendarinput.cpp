// The month calendar's notifications, keys, mouse, month and year menus and
// the year prompt.
#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxmonthcalendar.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using enum TqxMonthOption;

// A day cell in the shown month, or one of the leading or trailing days from the months next to
// it.
bool IsDayHit(UINT Code) {
  return Code == MCHT_CALENDARDATE || Code == MCHT_CALENDARDATEPREV || Code == MCHT_CALENDARDATENEXT;
}

// Day in Year/Month, cut to that month's length; false outside years 1..9999.
bool ClampedDay(Integer Year, Integer Month, Integer Day, TDateTime& Value) {
  // Only years 1..9999 and months 1..12 pass, so the Word casts below cannot wrap; for example
  // 2023, 2, 31 gives last 28 and so 28 February 2023.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
  const Word last = DaysInAMonth(static_cast<Word>(Year), static_cast<Word>(Month));
  return TryEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month),
                       static_cast<Word>(std::clamp<Integer>(Day, 1, last)), Value);
}

// Year/Month moved by Delta months.
void ShiftMonth(Integer& Year, Integer& Month, Integer Delta) {
  // Counts months from year zero. Year 2024, Month 1, Delta -1 gives m 24287, so Year 2023 and
  // Month 24287 % 12 + 1 = 12. Month must come in as 1..12.
  Integer m = Year * 12 + (Month - 1) + Delta;
  Year = m / 12;
  Month = m % 12 + 1;
}

// Clears the time fields so the result compares equal to DateOf of the same day; v stays 0 if the
// conversion does not set it.
TDateTime DayOf(const SYSTEMTIME& St) {
  TDateTime v = 0;
  SYSTEMTIME day = St;
  day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
  TrySystemTimeToDateTime(day, v);
  return v;
}

// Shift and Ctrl come from the message's key flags, while Alt is not among them and is read from
// the keyboard. ssLeft is always added to match the mbLeft that WndProc reports.
TShiftState ShiftOfKeys(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s += TShiftStateItem::ssShift;
  if (Keys & MK_CONTROL) s += TShiftStateItem::ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s += TShiftStateItem::ssAlt;
  s += TShiftStateItem::ssLeft;
  return s;
}

}  // namespace

// The native control fills info with the date under the point and returns the hit code; St is
// copied whatever the code is, so callers check the code before using its day.
UINT TqxMonthCalendar::HitTest(Integer X, Integer Y, SYSTEMTIME& St) {
  MCHITTESTINFO info;
  info.pt = {X, Y};
  const UINT code = static_cast<UINT>(SendMessageW(Handle(), MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  St = info.st;
  return code;
}

// GMR_VISIBLE returns the first and last months the control shows fully, written into the
// two-element array in that order.
void TqxMonthCalendar::VisibleMonths(SYSTEMTIME& First, SYSTEMTIME& Last) {
  SYSTEMTIME pair[2];
  SendMessageW(Handle(), MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(pair));
  First = pair[0];
  Last = pair[1];
}

// A zero limit means no limit. Limits are cut to whole days, so the limit day itself is allowed
// whatever its time of day. Dates ClampedDay rejects count as not allowed.
bool TqxMonthCalendar::DayAllowed(Integer Year, Integer Month, Integer Day) const {
  TDateTime d = 0;
  if (!ClampedDay(Year, Month, Day, d)) return false;
  return !(FMaxDate != 0 && d > DateOf(FMaxDate)) && !(FMinDate != 0 && d < DateOf(FMinDate));
}

// Menus that do not exist yet count as closed.
bool TqxMonthCalendar::IsPopupYearMonthShowing() const {
  return (FYearPopupMenu && FYearPopupMenu->isPoppedUp()) || (FMonthPopupMenu && FMonthPopupMenu->isPoppedUp());
}

// ---- Notifications -------------------------------------------------------------------------------

void TqxMonthCalendar::CNNotify(TMessage& Message) {
  // Handles only selection changes and day-state requests; every other notification goes to the
  // inherited handler.
  const auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (hdr && hdr->code == MCN_SELCHANGE) {
    const auto* nm = reinterpret_cast<const NMSELCHANGE*>(Message.LParam);
    const TDateTime oldStart = FStartDate, oldEnd = FEndDate;
    const TDateTime start = DayOf(nm->stSelStart);
    // The start below the minimum goes through SetStartDate, and after that a start past the
    // maximum is set to the maximum.
    if (FMinDate != 0 && start < DateOf(FMinDate)) SetStartDate(FMinDate);
    else FStartDate = start;
    if (FMaxDate != 0 && FStartDate > DateOf(FMaxDate)) FStartDate = FMaxDate;
    if (FOptions.Contains(mdoMultiSelect)) {
      const TDateTime end = DayOf(nm->stSelEnd);
      if (FMinDate != 0 && end < DateOf(FMinDate)) SetEndDate(FMinDate);
      else FEndDate = end;
      // The Change for a multi-day selection is held back until MouseUp, which checks and resets
      // FSelChanged.
      if (FStartDate != oldStart || FEndDate != oldEnd) FSelChanged = true;
    } else {
      FEndDate = FStartDate;
    }
    // Only a one-day selection that differs from the current day moves FDateTime. When
    // qxIsComCtl582OrLater holds the field is assigned directly, otherwise it goes through
    // SetDate.
    if (FStartDate == FEndDate && FStartDate != DateOf(FDateTime)) {
      if (qxIsComCtl582OrLater()) FDateTime = FStartDate;
      else SetDate(FStartDate);
      Change();
    }
    return;
  }
  if (hdr && hdr->code == MCN_GETDAYSTATE) {
    // While loading, prgDayState is left untouched.
    if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
    auto* nm = reinterpret_cast<NMDAYSTATE*>(Message.LParam);
    // Never more masks than the buffer holds, whatever is asked.
    const Integer count = std::clamp(nm->cDayState, 0, qxBoldDayMonths);
    // The whole buffer is zeroed so months left out below show no bold days, and prgDayState
    // points at this buffer, which must outlive the notification.
    MONTHDAYSTATE* masks = qxBoldDayBuffer();
    std::fill(masks, masks + qxBoldDayMonths, 0u);
    nm->prgDayState = masks;
    try {
      for (Integer i = 0; i < count; ++i) {
        // Month i is counted from stStart; for example stStart December 2023 and i = 2 give
        // February 2024.
        Integer year = nm->stStart.wYear, month = nm->stStart.wMonth;
        ShiftMonth(year, month, i);
        // Years from 10000 on, or a missing handler, leave the month's mask zero.
        if (year >= 10000 || !OnCalcBoldDay) continue;
        const Word days = DaysInAMonth(static_cast<Word>(year), static_cast<Word>(month));
        for (Integer d = 1; d <= days; ++d) {
          bool accept = false;
          OnCalcBoldDay(this, EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(d)),
                        month, d, year, accept);
          // Bit d-1 marks day d, so day 31 uses bit 30 and fits the 32-bit mask.
          if (accept) masks[i] |= 1u << (d - 1);
        }
      }
    } catch (...) {
      // The months answered so far keep their bold days; the error goes to
      // the application as from any message.
      if (Application) Application->HandleException(this);
    }
    return;
  }
  InheritedMessage(Message);
}

// ---- Keys ----------------------------------------------------------------------------------------

void TqxMonthCalendar::CNKeyDown(TWMKey& Message) {
  // At design time every key goes to the inherited handler.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) {
    const Word key = Message.CharCode();
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    const bool page = key == VK_PRIOR || key == VK_NEXT;
    // Page keys and plain arrows always, and Ctrl+arrows only inside a grid, skip the inherited
    // handler with Result 0, so the key goes on to KeyDown.
    if (((page || arrow) && !ctrl) || (arrow && ctrl && qxParentIsGrid(this))) {
      Message.Result = 0;
      return;
    }
  }
  InheritedMessage(Message);
}

void TqxMonthCalendar::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // The base handler runs first; only page and arrow keys are handled after it.
  if (Key != VK_PRIOR && Key != VK_NEXT && Key != VK_LEFT && Key != VK_UP && Key != VK_RIGHT && Key != VK_DOWN) return;
  const bool multi = FOptions.Contains(mdoMultiSelect);
  TDateTime current = DateOf(FDateTime);
  if (multi) {
    SYSTEMTIME pair[2];
    // With a multi-day range, page keys are dropped, and a one-day range supplies the day to move
    // from.
    SendMessageW(Handle(), MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(pair));
    const TDateTime first = DayOf(pair[0]), last = DayOf(pair[1]);
    if (first != last && (Key == VK_PRIOR || Key == VK_NEXT)) {
      Key = 0;
      return;
    }
    if (first == last) current = first;
  } else {
    SYSTEMTIME st;
    // MCM_GETCURSEL returns nonzero on success; on failure current stays the day of FDateTime.
    if (SendMessageW(Handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) current = DayOf(st);
  }
  const TDateTime min = DateOf(FMinDate), max = DateOf(FMaxDate);
  const TDateTime day = DateOf(FDateTime);
  if (Key == VK_PRIOR || Key == VK_NEXT) {
    Word y, m, d;
    DecodeDate(current, y, m, d);
    Integer year = y, month = m;
    // A month back or forward with the day clamped: 31 March with PageUp gives 29 February 2024. A
    // result at or beyond a limit becomes that limit, time included, and a year outside 1..9999
    // sets nothing.
    ShiftMonth(year, month, Key == VK_PRIOR ? -1 : 1);
    TDateTime target = 0;
    if (ClampedDay(year, month, d, target)) {
      if (Key == VK_PRIOR && FMinDate != 0 && target <= min) target = FMinDate;
      if (Key == VK_NEXT && FMaxDate != 0 && target >= max) target = FMaxDate;
      SetDate(target);
    }
  } else if (multi && Shift.Contains(TShiftStateItem::ssShift)) {
    // Left is -1 day, right +1, up -7 and down +7.
    const Integer n = (Key == VK_LEFT) ? -1 : (Key == VK_RIGHT) ? 1 : (Key == VK_UP) ? -7 : 7;
    // When the current day lies before the end date, the end date plus n is passed with the
    // current day; otherwise the current day is passed with the start date plus n.
    if (day < DateOf(FEndDate)) SetSelectionRange(DateOf(FEndDate) + n, day);
    else SetSelectionRange(day, DateOf(FStartDate) + n);
  } else {
    // Whole days against the whole-day limits: at a limit the key does
    // nothing (the time of day must not let a step past it raise).
    const Integer n = (Key == VK_LEFT) ? -1 : (Key == VK_RIGHT) ? 1 : (Key == VK_UP) ? -7 : 7;
    const TDateTime target = day + n;
    // A zero limit is no limit, and targets below 1 are refused. For example, 10 January with a
    // minimum of 8 January and Up gives 3 January, which is refused.
    const bool inside = (FMinDate == 0 || target >= min) && (FMaxDate == 0 || target <= max) && target >= 1;
    // The time of day is added back so a step keeps FDateTime's time.
    if (inside) SetDate(target + TimeOf(FDateTime));
  }
  // Change fires even when the key moved nothing, for example at a limit.
  Change();
  Key = 0;
}

// ---- Mouse ---------------------------------------------------------------------------------------

void TqxMonthCalendar::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // Only left-button and move messages at run time, on a visible control with a window, are looked
  // at here.
  if ((msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) &&
      !ComponentState().Contains(TComponentStateItem::csDesigning) && Visible() && HandleAllocated()) {
    // The coordinates are cast to SmallInt so points left of or above the client area come out
    // negative.
    const Integer x = static_cast<SmallInt>(LOWORD(Message.LParam));
    const Integer y = static_cast<SmallInt>(HIWORD(Message.LParam));
    const TShiftState shift = ShiftOfKeys(Message.WParam);
    // Records whether a menu was open at the moment of the press, before anything else handles it;
    // ShowYearPopup and ShowMonthPopup read these flags.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      FYearPopupShowing = FYearPopupMenu && FYearPopupMenu->isPoppedUp();
      FMonthPopupShowing = FMonthPopupMenu && FMonthPopupMenu->isPoppedUp();
    }
    SYSTEMTIME st;
    const UINT hit = HitTest(x, y, st);
    // A day cell holding a real date that DayAllowed rejects.
    const bool outside =
        IsDayHit(hit) && st.wYear < 10000 && st.wDay >= 1 && st.wDay <= 31 && !DayAllowed(st.wYear, st.wMonth, st.wDay);
    // Moves and releases over refused days never reach the native control; a release still reports
    // MouseUp.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
      if (outside) {
        Message.Result = 1;
        if (msg == WM_LBUTTONUP) MouseUp(TMouseButton::mbLeft, shift, x, y);
        return;
      }
    } else if (outside || hit == MCHT_TITLEYEAR || hit == MCHT_TITLEMONTH) {
      // Presses on refused days or on the year or month title are kept from the native control and
      // handled by MouseDown here instead.
      Message.Result = 1;
      MouseDown(TMouseButton::mbLeft, shift, x, y);
      return;
    }
  }
  TWinControl::WndProc(Message);
}

void TqxMonthCalendar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == TMouseButton::mbRight) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  // Focus is taken unless the owner is of the named picker class.
  if (!qxIsKindOfNamed(Owner(), u"TqxDBCustomDateTimePicker")) FocusCalendar();
  SYSTEMTIME st;
  const UINT hit = HitTest(X, Y, st);
  if (OnMouseDown) {
    try {
      // The handler gets day 0 when the point is not on a day; if it throws, the press ends here
      // and the exception is not passed on.
      OnMouseDown(this, Button, Shift, X, Y, st.wMonth, IsDayHit(hit) ? st.wDay : 0, st.wYear);
    } catch (...) {
      ClearJustClosed();
      return;
    }
  }
  // The day itself is selected by the native control; here only a day past a limit is set to that
  // limit.
  if (IsDayHit(hit) && st.wDay >= 1 && st.wDay <= 31) {
    ClearJustClosed();
    const TDateTime d = DayOf(st);
    if (FMaxDate != 0 && d > DateOf(FMaxDate)) SetDate(FMaxDate);
    else if (FMinDate != 0 && d < DateOf(FMinDate)) SetDate(FMinDate);
    return;
  }
  // The arrows move FDateTime's day into the first visible month for back and the last for
  // forward, clamped: 31 January with January–February showing and Next gives 29 February 2024.
  // Past a limit, the limit is used and a beep sounds. Change fires even when ClampedDay fails.
  if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
    ClearJustClosed();
    SYSTEMTIME first, last;
    VisibleMonths(first, last);
    Word y, m, d;
    DecodeDate(FDateTime, y, m, d);
    const SYSTEMTIME& month = hit == MCHT_TITLEBTNPREV ? first : last;
    TDateTime target = 0;
    if (ClampedDay(month.wYear, month.wMonth, d, target)) {
      if (hit == MCHT_TITLEBTNPREV && FMinDate != 0 && target < DateOf(FMinDate)) {
        FDateTime = FMinDate;
        MessageBeep(0);
      } else if (hit == MCHT_TITLEBTNNEXT && FMaxDate != 0 && target > DateOf(FMaxDate)) {
        FDateTime = FMaxDate;
        MessageBeep(0);
      } else {
        FDateTime = target;
      }
    }
    Change();
    return;
  }
  // Any other spot, such as the week numbers or the day names, only clears the just-closed state.
  if (hit == MCHT_TITLEYEAR) ShowYearPopup(X, Y, st);
  else if (hit == MCHT_TITLEMONTH) ShowMonthPopup(X, Y, st);
  else ClearJustClosed();
}

void TqxMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  SYSTEMTIME st;
  const UINT hit = HitTest(X, Y, st);
  // The handler gets day 0 off the days. The Change held back by CNNotify fires here once, and the
  // flag is reset on every release.
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y, st.wMonth, IsDayHit(hit) ? st.wDay : 0, st.wYear);
  if (FOptions.Contains(mdoMultiSelect) && FSelChanged) Change();
  FSelChanged = false;
}

void TqxMonthCalendar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  SYSTEMTIME st;
  const UINT hit = HitTest(X, Y, st);
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y, st.wMonth, IsDayHit(hit) ? st.wDay : 0, st.wYear);
}

// ---- Menus ---------------------------------------------------------------------------------------

void TqxMonthCalendar::ShowYearPopup(Integer X, Integer Y, const SYSTEMTIME& Hit) {
  // A press on the same month's year title while the menu is open, or right after it closed, shuts
  // it instead of reopening it. Clearing FAfterMonthPopup makes the month title start fresh.
  FAfterMonthPopup = false;
  if ((FYearPopupShowing || FAfterYearPopup) && Hit.wMonth == FPrevPopupMonth) {
    FAfterYearPopup = false;
    return;
  }
  FPrevPopupMonth = Hit.wMonth;
  // The year text's extent, found by the window's own hit test.
  SYSTEMTIME st;
  // Walks down and then left while the hit test still reports the year title, giving the text's
  // bottom-left corner; the menu opens 2 pixels below that.
  Integer bottom = Y, left = X;
  while (HitTest(X, bottom + 1, st) == MCHT_TITLEYEAR) ++bottom;
  while (HitTest(left - 1, bottom, st) == MCHT_TITLEYEAR) --left;
  TPoint anchor = ClientToScreen(TPoint{left, bottom + 2});

  // Made once and reused; manual hotkeys keep the menu from adding accelerators to the year
  // captions.
  if (!FYearPopupMenu) {
    FYearPopupMenu = new TCalendarPopupMenu(this);
    FYearPopupMenu->SetAutoHotkeys(TMenuAutoFlag::maManual);
  }
  // Rebuilt on every opening, since the checked year and the limits can change.
  FYearPopupMenu->Items()->Clear();
  const TqxPopupYearOptions& o = *FPopupYearOptions;
  const String editLabel = qxGlobalIntl ? qxGlobalIntl->MonthCalendar()->PopupYearLabel() : String(u"Edit Year");
  auto addItem = [&](const String& Caption) {
    auto* item = new TMenuItem(FYearPopupMenu);
    item->SetCaption(Caption);
    item->OnClick = TNotifyEvent(this, &TqxMonthCalendar::YearItemClick);
    FYearPopupMenu->Items()->Add(item);
    return item;
  };
  if (o.ShowEditYear()) {
    // Tag 0 marks the edit item, which YearItemClick turns into a prompt; the separator gets no
    // click handler.
    addItem(editLabel)->SetTag(0);
    addItem(cLineCaption)->OnClick = nullptr;
  }
  Word cy, cm, cd;
  DecodeDate(FDateTime, cy, cm, cd);
  const Integer start = o.StartYear(), perColumn = o.YearsPerColumn();
  // For example 5 years per column in 3 columns from 2020 gives 2020..2034, with column breaks at
  // 2025 and 2030; a zero setting shows no years, so the modulo below is never reached with zero.
  const Integer count = perColumn > 0 && o.NumberColumns() > 0 ? perColumn * o.NumberColumns() : 0;
  for (Integer year = start; year < start + count; ++year) {
    TMenuItem* item = addItem(IntToStr(year));
    item->SetTag(year);
    item->SetChecked(year == Hit.wYear);
    // A year is enabled only if FDateTime's month and day in that year lie within the limits.
    item->SetEnabled(DayAllowed(year, cm, cd));
    const bool newColumn = (year - start) % perColumn == 0 && year != start;
    // When the edit item is shown and columns hold more than one year, the years also start a new
    // column, leaving the edit item and separator in a column of their own.
    if (newColumn || (year == start && o.ShowEditYear() && perColumn != 1)) item->SetBreak(TMenuBreak::mbBarBreak);
  }
  if (o.ShowEditYear() && perColumn != 1) {
    TCustomForm* form = GetParentForm(this);
    const Integer ppi = form ? form->PixelsPerInch() : 96;
    const Integer width = form ? form->Canvas()->TextWidth(editLabel) : 0;
    // Shifted left by the edit label's width plus 45 pixels scaled by the form's ppi, for example
    // 67 at 144 ppi.
    anchor.X -= width + ppi * 45 / 96;
  }
  // Remembered for the click handlers, which run while Popup is still open.
  FPopupSystemTime = Hit;
  // FAfterYearPopup is false while the menu is open and true once Popup returns, marking that the
  // menu has just closed.
  FAfterYearPopup = false;
  FYearPopupMenu->Popup(anchor.X, anchor.Y);
  FAfterYearPopup = true;
  // The menu loop has already consumed the click that closed the menu, so
  // no later click is the "second click on the same title": the next one
  // opens the menu again.
  ClearJustClosed();
}

void TqxMonthCalendar::ShowMonthPopup(Integer X, Integer Y, const SYSTEMTIME& Hit) {
  FAfterYearPopup = false;
  // Works like the year menu, but the menu is anchored at the right edge of the month text.
  if ((FMonthPopupShowing || FAfterMonthPopup) && Hit.wMonth == FPrevPopupMonth) {
    FAfterMonthPopup = false;
    return;
  }
  FPrevPopupMonth = Hit.wMonth;
  SYSTEMTIME st;
  Integer bottom = Y, right = X;
  while (HitTest(X, bottom + 1, st) == MCHT_TITLEMONTH) ++bottom;
  while (HitTest(right + 1, bottom, st) == MCHT_TITLEMONTH) ++right;
  const TPoint anchor = ClientToScreen(TPoint{right + 1, bottom + 2});
  Word cy, cm, cd;
  DecodeDate(FDateTime, cy, cm, cd);
  // The first twelve items are taken as January to December: the shown month is checked, and a
  // month is enabled if FDateTime's day in the title year passes DayAllowed.
  for (Integer m = 1; m <= 12 && m <= FMonthPopupMenu->Items()->Count(); ++m) {
    TMenuItem* item = FMonthPopupMenu->Items()->Items(m - 1);
    item->SetChecked(m == Hit.wMonth);
    item->SetEnabled(DayAllowed(Hit.wYear, m, cd));
  }
  FPopupSystemTime = Hit;
  FMonthPopupMenu->Popup(anchor.X, anchor.Y);
  FAfterMonthPopup = true;
  ClearJustClosed();  // as for the year menu
}

void TqxMonthCalendar::MonthItemClick(TObject* Sender) {
  ClearJustClosed();
  auto* item = DynCast<TMenuItem>(Sender);
  if (!item || !HandleAllocated()) return;
  SYSTEMTIME first, last;
  VisibleMonths(first, last);
  Integer chosen = 0;
  // The month is found by comparing the caption with the locale's long month names; an unmatched
  // caption, or the month already shown, does nothing.
  for (Integer m = 1; m <= 12; ++m)
    if (item->Caption() == FormatSettings().LongMonthNames[static_cast<std::size_t>(m - 1)]) chosen = m;
  const Integer shown = FPopupSystemTime.wMonth, year = FPopupSystemTime.wYear;
  if (chosen == 0 || chosen == shown) return;
  Integer viewYear, viewMonth;
  // The view moves by chosen minus shown months, starting from the last visible month when going
  // forward and from the first when going back. For example, title March, choice May and last
  // visible April give June.
  if (chosen > shown) {
    viewYear = last.wYear;
    viewMonth = last.wMonth;
  } else {
    viewYear = first.wYear;
    viewMonth = first.wMonth;
  }
  ShiftMonth(viewYear, viewMonth, chosen - shown);
  TDateTime view = 0, target = 0;
  if (ClampedDay(viewYear, viewMonth, 1, view)) SelectDate(view);
  Word cy, cm, cd;
  DecodeDate(FDateTime, cy, cm, cd);
  // The date goes to the chosen month of the title year, with FDateTime's day clamped to that
  // month.
  if (ClampedDay(year, chosen, cd, target)) SetDate(target);
  Change();
}

bool TqxMonthCalendar::AskYear(Integer TitleYear, Integer Low, Integer High, Integer& Year) {
  Word cy, cm, cd;
  DecodeDate(FDateTime, cy, cm, cd);
  auto tooLate = [&](TDateTime d) { return FMaxDate != 0 && d > DateOf(FMaxDate); };
  auto tooEarly = [&](TDateTime d) { return FMinDate != 0 && d < DateOf(FMinDate); };
  Integer def = TitleYear;
  TDateTime d = 0;
  // The default is the title year, unless FDateTime's month and day in that year fall outside a
  // limit; then the default is High or Low.
  if (ClampedDay(def, cm, cd, d)) {
    if (High != 0 && tooLate(d)) def = High;
    if (Low != 0 && tooEarly(d)) def = Low;
  }
  const bool hasMin = FMinDate != 0, hasMax = FMaxDate != 0;
  String caption = qxGlobalIntl ? qxGlobalIntl->MonthCalendar()->EnterYearPrompt() : String(u"Enter Valid Year");
  // For example, limits in 1990 and 2030 give the caption suffix " (1990-2030)".
  if (hasMin && hasMax) caption += u" (" + IntToStr(Low) + u"-" + IntToStr(High) + u")";
  else if (hasMin) caption += u" (>=" + IntToStr(Low) + u")";
  else if (hasMax) caption += u" (<=" + IntToStr(High) + u")";
  const String again = (hasMin || hasMax) ? String(u"Enter New Year:") : String(u" ");
  // With both limits the first prompt is empty; every later round uses again.
  String prompt = (hasMin && hasMax) ? String() : again;
  for (;;) {
    String answer = IntToStr(def);
    if (!InputQuery(caption, prompt, answer)) return false;
    prompt = again;
    // Text that is not a number, or a year outside 1..9999, asks again with the same default; a
    // year past a limit asks again with that limit's year as the default. Cancel returns false.
    Integer n = 0;
    // The day is cut to the month's length in the answered year, so that
    // 29 February asks nothing impossible of a common year.
    if (!TryStrToInt(Trim(answer), n) || !ClampedDay(n, cm, cd, d)) continue;
    if (tooLate(d)) {
      def = High;
      continue;
    }
    if (tooEarly(d)) {
      def = Low;
      continue;
    }
    Year = n;
    return true;
  }
}

void TqxMonthCalendar::YearItemClick(TObject* Sender) {
  ClearJustClosed();
  auto* item = DynCast<TMenuItem>(Sender);
  if (!item || !HandleAllocated()) return;
  Word cy, cm, cd, maxY = 0, maxM = 0, maxD = 0, minY = 0, minM = 0, minD = 0;
  DecodeDate(FDateTime, cy, cm, cd);
  if (FMaxDate != 0) DecodeDate(FMaxDate, maxY, maxM, maxD);
  if (FMinDate != 0) DecodeDate(FMinDate, minY, minM, minD);
  Integer low = 0, high = 0;
  // low and high are the first and last years in which FDateTime's month and day stay within the
  // limits; for example a minimum of 15 March 2000 with 10 March gives 2001.
  if (FMinDate != 0) low = (cm < minM || (cm == minM && cd < minD)) ? minY + 1 : minY;
  if (FMaxDate != 0) high = (cm > maxM || (cm == maxM && cd > maxD)) ? maxY - 1 : maxY;
  const Integer title = FPopupSystemTime.wYear;
  Integer year = 0;
  // A nonzero tag is the year itself; tag 0 is the edit item, which prompts for a year, and
  // cancelling the prompt changes nothing.
  if (item->Tag() != 0) {
    year = static_cast<Integer>(item->Tag());
  } else if (!AskYear(title, low, high, year)) {
    return;
  }
  ShowYear(year, title);
}

void TqxMonthCalendar::ShowYear(Integer NewYear, Integer TitleYear) {
  // The view scrolls by selecting the first day of the new year in the first or last visible
  // month. The date then takes the new year with its day clamped, so 29 February 2024 moved to
  // 2023 gives 28 February 2023.
  if (NewYear == TitleYear) return;
  SYSTEMTIME first, last;
  VisibleMonths(first, last);
  const SYSTEMTIME& month = NewYear > TitleYear ? last : first;
  TDateTime view = 0, target = 0;
  if (ClampedDay(NewYear, month.wMonth, 1, view)) SelectDate(view);
  Word cy, cm, cd;
  DecodeDate(FDateTime, cy, cm, cd);
  if (ClampedDay(NewYear, cm, cd, target)) SetDate(target);
  Change();
}
