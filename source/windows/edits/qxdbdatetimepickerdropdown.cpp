// The picker's drop-down calendar: opening, closing, the keys while it is
// down, the unit's mouse hook and the deferred destruction of the calendar.
#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/FlagScope.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "source/windows/edits/qxpopupwindow.h"
#include "source/windows/foundation/QxPlatform.h"

namespace qxdbdatetimepicker {

// One hook serves the whole thread, and 0 means none is installed. DropDown installs it when 0,
// and every CloseUp removes it.
HHOOK CalendarMouseHook = 0;

// A press outside both the picker and its open calendar closes it (through
// a posted CM_CANCELMODE), unless one of the calendar's menus is up.
LRESULT qxCalendarMouseHookProc(int Code, WPARAM Message, LPARAM Info) {
  // The next hook is called first and its result is always returned. This hook only watches left
  // presses.
  const LRESULT result = CallNextHookEx(CalendarMouseHook, Code, Message, Info);
  if (Message != WM_LBUTTONDOWN && Message != WM_NCLBUTTONDOWN) return result;
  auto* picker = dynamic_cast<TqxDBCustomDateTimePicker*>(Screen->ActiveControl());
  // The active control must be a picker with its calendar down. A press while the calendar's year
  // or month popup is up is ignored.
  if (!picker || !picker->GetDroppedDown() || picker->Calendar()->IsPopupYearMonthShowing()) return result;
  if (qxPressOutside(Message, Info, picker->Handle(), picker->Calendar()->Handle()))
    PostMessage(picker->Handle(), CM_CANCELMODE, 0, 0);
  return result;
}

// Removing twice is harmless because the handle is reset to 0.
void RemoveCalendarMouseHook() {
  if (CalendarMouseHook == 0) return;
  UnhookWindowsHookEx(CalendarMouseHook);
  CalendarMouseHook = 0;
}

}  // namespace qxdbdatetimepicker

namespace {

// Where the calendar goes: below the picker (above it when it would pass the
// work area's bottom and there is room above), aligned as asked.
TPoint CalendarPlace(const RECT& Picker, bool Bordered, Integer CalWidth, Integer CalHeight,
                     TqxDTCalAlignment Alignment) {
  const Integer L = Picker.Left, W = Picker.Right - Picker.Left, H = Picker.Bottom - Picker.Top;
  // The calendar starts at the picker's bottom edge, one pixel higher when the picker has a
  // border.
  Integer top = Picker.Top + H - (Bordered ? 1 : 0);
  TRect work;
  qxGetWorkArea(work);
  // The calendar flips above the picker only when it would pass the work area's bottom and still
  // has room above.
  if (top + CalHeight > work.Bottom && Picker.Top - CalHeight > 0) top = Picker.Top - CalHeight;
  // B is the vertical scroll bar width, at least 15. S is the screen width.
  const Integer C = CalWidth, B = std::max(GetSystemMetrics(SM_CXVSCROLL), 15), S = GetSystemMetrics(SM_CXSCREEN);
  Integer x = L;
  switch (Alignment) {
    case TqxDTCalAlignment::qxdtaLeft:
      // A calendar that would pass the screen's right edge ends at the picker's right edge
      // instead. With L=1800, W=200, C=250 and S=1920, x is 1749.
      if (L + C >= S) x = L + W - 1 - C;
      break;
    case TqxDTCalAlignment::qxdtaRight:
      // With L=100, W=200, B=17 and C=250, x is 32. Unlike left alignment, the result is never
      // below 0.
      x = L + W - B - C - 1;
      if (L + C >= S) x = L + W - 1 - C;
      x = std::max(x, 0);
      break;
    case TqxDTCalAlignment::qxdtaCenter:
      // With W=200, C=250 and B=17, the offset is -34, so x is L-34, clamped at 0.
      x = L + (W - C - B - 1) / 2;
      if (L + C >= S) x = L + W - 1 - C;
      x = std::max(x, 0);
      break;
  }
  return {x, top};
}

// The kept calendar's limits move to the new ones without ever crossing
// its earlier ones: when the new minimum lies above the old maximum the
// maximum goes first, otherwise the minimum does.
void SetCalendarLimits(TqxMonthCalendar* Calendar, TDate Min, TDate Max) {
  // A maximum of 0 means the calendar has none yet, so the minimum can go first.
  if (Calendar->MaxDate() != 0 && Min > Calendar->MaxDate()) {
    Calendar->SetMaxDate(Max);
    Calendar->SetMinDate(Min);
  } else {
    Calendar->SetMinDate(Min);
    Calendar->SetMaxDate(Max);
  }
}

}  // namespace

// ---- The popup calendar ----------------------------------------------------------------------

IMPLEMENT_CLASS(TqxPopupCalendar, TqxMonthCalendar)

TqxPopupCalendar::TqxPopupCalendar(TComponent* AOwner) : TqxMonthCalendar(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
}

TqxPopupCalendar::~TqxPopupCalendar() {
  // The picker's pointer is cleared so it never refers to a destroyed calendar. DestroyCalendar
  // clears it before Free, so this check then fails.
  if (FCombo && FCombo->FCalendar == this) FCombo->FCalendar = nullptr;
}

void TqxPopupCalendar::CreateParams(TCreateParams& Params) {
  TqxMonthCalendar::CreateParams(Params);
  qxPopupWindowParams(Params);
}

void TqxPopupCalendar::CreateWnd() {
  TqxMonthCalendar::CreateWnd();
  qxMoveToDesktop(this);
}

void TqxPopupCalendar::Change() {
  TqxMonthCalendar::Change();
  // Only a visible calendar feeding a modifiable picker pushes its date. This includes keys
  // DropDownWndProc forwards, which also set the date there.
  if (!FCombo || !FCombo->CanModify() || !Visible()) return;
  FCombo->EditField();
  FCombo->SetEditModified(true);
  // The flag holds only for this SetDate, so the picker's Change marks it modified.
  TFlagScope modifying(FCombo->SetModifiedInChangeEvent);
  FCombo->SetDate(Date());
}

void TqxPopupCalendar::WndProc(TMessage& Message) {
  if (Message.Msg != WM_LBUTTONUP || !HandleAllocated()) {
    TqxMonthCalendar::WndProc(Message);
    return;
  }
  // The view and the point are read before the default handling, which can change the view. The
  // tests below need the view the click was made in.
  const LRESULT view = SendMessageW(Handle(), MCM_GETCURRENTVIEW, 0, 0);
  const Integer x = static_cast<SmallInt>(LOWORD(Message.LParam));
  const Integer y = static_cast<SmallInt>(HIWORD(Message.LParam));
  TqxMonthCalendar::WndProc(Message);
  // The default handling may close the picker or destroy the handle, so both are checked again.
  if (!HandleAllocated() || !FCombo) return;
  SYSTEMTIME st;
  const UINT hit = HitTest(x, y, st);
  const UINT area = hit & 0x000F0000;
  // The next and previous bits are removed so that only the hit part is compared.
  const UINT part = hit & ~(MCHT_NEXT | MCHT_PREV);
  if (area != MCHT_CALENDAR) return;
  // In month view a date click closes the calendar with its value accepted. Day headers and week
  // numbers never close it.
  if (part == MCHT_CALENDARDATE && view != MCMV_MONTH) return;  // a month or year cell only navigates
  if (part == MCHT_CALENDARDAY || part == MCHT_CALENDARWEEKNUM) return;
  FCombo->CloseUp(true);
}

// ---- Dropping down ---------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::DropDown() {
  // A time kind or an unresolved binding never drops down.
  if (GetDroppedDown() || IsUnresolvedBinding() || IsTimeKind()) return;
  // Without modification rights the edit turns read-only and no calendar opens.
  if (!CanModify()) {
    if (HandleAllocated()) HideCaret(Handle());
    TCustomEdit::SetReadOnly(true);
    return;
  }
  TCustomEdit::SetReadOnly(false);
  // CloseUp(false) restores this value.
  DateTimeBeforeDropDown = FDateTime;
  CommitDigitEdit();
  FEditor->DropDigitEdit();
  HideCaret(Handle());
  RECT pickerRect{};
  GetWindowRect(Handle(), &pickerRect);

  // The calendar is made once and kept hidden between drops until DestroyCalendar frees it.
  const bool made = !FCalendar;
  if (made) {
    FCalendar = new TqxPopupCalendar(this);
    FCalendar->FCombo = this;
    FCalendar->SetVisible(false);
    FCalendar->SetParent(this);
  }
  TqxCalendarOptions* opts = FCalendarOptions;
  FCalendar->SetBorderStyle(TBorderStyle::bsSingle);
  FCalendar->SetCalColors(opts->Colors());
  FCalendar->OnCalcBoldDay = OnCalcBoldDay;
  // Setting the options makes the window again: only when they changed.
  if (FCalendar->Options() != opts->Options()) FCalendar->SetOptions(opts->Options());
  FCalendar->Font()->Assign(opts->Font());
  FCalendar->SetPopupYearOptions(opts->PopupYearOptions());
  FCalendar->SetFirstDayOfWeek(opts->FirstDayOfWeek());
  SetCalendarLimits(FCalendar, EffectiveMinDate(), EffectiveMaxDate());
  RECT minimum{};
  // The calendar's minimum size is the floor for the configured width and height.
  SendMessageW(FCalendar->Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum));

  // Empty text or a zero value starts an edit. Empty text is filled with today clamped into the
  // limits, or with Now when auto-fill applies to a full date-time form.
  if (Text().empty() || FDateTime == 0) {
    EditField();
    SetEditModified(true);
    if (Text().empty()) {
      const TDateTime today = ::Date(), low = EffectiveMinDate(), high = EffectiveMaxDate();
      if (today < low) FDateTime = low;
      else if (today > high) FDateTime = high;
      else if (FAutoFillDateAndTime && !IsDateOnlyDisplay() && !IsDefaultDateTimeForm()) FDateTime = ::Now();
      else FDateTime = today;
    }
  }
  SetText(FormatValue(FDateTime));
  FCalendar->SetDateTime(FDateTime);
  // The caret goes to the start with no selection.
  SendMessageW(Handle(), EM_SETSEL, 0, 0);
  if (OnDropDown) OnDropDown(this);
  // Hints stay off while the calendar is down. CloseUp restores the saved setting.
  OldShowHint = ShowHint();
  SetShowHint(false);

  // A configured height is used only when positive and not below the minimum. With 150 configured
  // and a minimum of 160, the height is 160.
  const Integer height = opts->Height() > 0 && opts->Height() >= minimum.Bottom ? opts->Height() : minimum.Bottom;
  const Integer width = opts->Width() > 0 && opts->Width() >= minimum.Right ? opts->Width() : minimum.Right;
  const TPoint at = CalendarPlace(pickerRect, BorderStyle() != TBorderStyle::bsNone, width, height, opts->Alignment());
  const UINT show = SWP_SHOWWINDOW | SWP_NOACTIVATE;
  if (made) {
    SetWindowPos(FCalendar->Handle(), HWND_TOPMOST, at.X + 1, at.Y, width, height, show);
    FCalendar->SetVisible(true);
  } else {
    FCalendar->SetVisible(true);
    SetWindowPos(FCalendar->Handle(), HWND_TOPMOST, at.X + 1, at.Y, width, height, show);
  }
  // The hook is installed once for the thread and removed in CloseUp.
  if (qxdbdatetimepicker::CalendarMouseHook == 0)
    qxdbdatetimepicker::CalendarMouseHook =
        SetWindowsHookExW(WH_MOUSE, &qxdbdatetimepicker::qxCalendarMouseHookProc, 0, GetCurrentThreadId());
}

// ---- Closing -----------------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::CloseUp(bool Accept) {
  // CloseUp does not re-enter itself. TClosing resets the flag and removes the mouse hook on every
  // exit, including the early return when nothing is down.
  if (FInCloseUp) return;
  struct TClosing {
    bool& Flag;
    ~TClosing() {
      Flag = false;
      qxdbdatetimepicker::RemoveCalendarMouseHook();
    }
  } closing{FInCloseUp};
  FInCloseUp = true;
  if (!GetDroppedDown()) return;
  // Whatever window holds the mouse capture is told to cancel it before the calendar hides.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  TDateTime chosen = 0;
  String chosenText;
  if (Accept) {
    // The calendar's value is read before the calendar is hidden.
    chosen = FCalendar->DateTime();
    chosenText = GetDisplayText(chosen);
  }
  SetWindowPos(FCalendar->Handle(), 0, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FCalendar->SetVisible(false);
  TField* field = Field();
  if (Accept && field) {
    const String stored = GetDisplayText(field->IsNull() ? 0 : field->AsDateTime());
    // Display texts are compared, so a choice that shows the same as the stored value does not
    // mark the picker modified.
    if (chosenText != stored && CanEditField()) {
      if (chosenText.empty()) SetText(String());
      else SetDate(chosen);
      SetEditModified(true);
    }
  } else if (!Accept) {
    SetDateTime(DateTimeBeforeDropDown);
  }
  if (OnCloseUp) OnCloseUp(this);
  SetShowHint(OldShowHint);
  if (HandleAllocated()) {
    // ShowCaret undoes the hide from DropDown, and the caret is then hidden again while the
    // segment is selected.
    ShowCaret(Handle());
    HideCaret(Handle());
  }
  Invalidate();
  SelectSegment(FDateTime);
  SelectAll();
}

// A calendar that is kept but hidden counts as closed.
bool TqxDBCustomDateTimePicker::GetDroppedDown() { return FCalendar && FCalendar->Visible(); }

TDateTime TqxDBCustomDateTimePicker::CalendarDateTime() { return GetDroppedDown() ? FCalendar->DateTime() : FDateTime; }

// ---- Keys ---------------------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::HandleDropDownKeys(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  // F4 without Alt, or Alt with Up or Down, toggles the calendar. A zero Key marks the key
  // consumed.
  if ((Key == VK_F4 && !alt) || ((Key == VK_UP || Key == VK_DOWN) && alt)) {
    if (GetDroppedDown()) CloseUp(true);
    else DropDown();
    Key = 0;
  } else if ((Key == VK_RETURN || Key == VK_ESCAPE) && GetDroppedDown() && !alt) {
    const bool escape = Key == VK_ESCAPE;
    CloseUp(!escape);
    // Return accepts and Escape cancels. SkipEscapeReset makes KeyPress skip its reset for the
    // Escape character that follows.
    if (escape) SkipEscapeReset = true;
    Key = 0;
  }
}

bool TqxDBCustomDateTimePicker::DropDownWndProc(TMessage& Message) {
  const UINT destroy = qxdbdatetimepicker::DestroyCalendarMessage();
  // A destroy message numbered 0 is never matched. A refocused picker keeps its calendar.
  if (destroy != 0 && Message.Msg == destroy) {
    if (!FFocused) DestroyCalendar();
    return true;
  }
  if (Message.Msg != WM_KEYDOWN || !GetDroppedDown()) return false;
  Word key = static_cast<Word>(Message.WParam);
  HandleDropDownKeys(key, KeyboardStateToShiftState());
  if (key == 0) return true;
  Message.WParam = key;
  // Other keys move the calendar first, and the picker then takes the calendar's date. Returning
  // false lets the edit handle the key as well.
  SendMessageW(FCalendar->Handle(), WM_KEYDOWN, Message.WParam, Message.LParam);
  if (GetDroppedDown() && CanModify()) {
    EditField();
    SetEditModified(true);
    SetDate(FCalendar->Date());
  }
  return false;
}

void TqxDBCustomDateTimePicker::DestroyCalendar() {
  if (!FCalendar) return;
  TqxPopupCalendar* calendar = FCalendar;
  // FCalendar is cleared before Free, so the calendar's destructor and GetDroppedDown never see a
  // calendar being freed.
  FCalendar = nullptr;
  calendar->Free();
}

// ---- The button ----------------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::ButtonClick(TObject*) {
  RefreshButtonArea();
  if (GetDroppedDown()) {
    CloseUp(true);
    return;
  }
  // The flag keeps CMEnter from selecting the whole text while the button focuses the picker.
  TFlagScope skipping(SkipDrawSetFocus);
  if (CanFocus()) SetFocus();
  TCustomForm* form = GetParentForm(this);
  const bool mdiChild = form && form->FormStyle() == TFormStyle::fsMDIChild;
  // An MDI child whose form names the picker as active control drops down even without window
  // focus.
  if (Focused() || (mdiChild && form->ActiveControl() == this)) DropDown();
}
