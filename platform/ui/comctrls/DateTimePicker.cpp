// TDateTimePicker: the framework's control over "SysDateTimePick32". The
// control keeps the value and the check box so that they outlive its
// window; the window tells it of the user's changes.
#include "platform/core/DateUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"

// The value starts as the moment of construction. Until a window exists, value_ and checked_ are
// the only state, and CreateWnd hands them to the window.
TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
  value_ = Now();
  // The window holds the mouse itself: its open calendar keeps the capture.
  controlStyle_ -= TControlStyleItem::csCaptureMouse;
  SetBounds(0, 0, 186, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TDateTimePicker::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_DATE_CLASSES;
  InitCommonControlsEx(&init);
  CreateSubClass(Params, DATETIMEPICK_CLASS);
  // A time picker takes only DTS_TIMEFORMAT. The long date format and the up-down mode apply only
  // when the kind is a date.
  if (kind_ == TDateTimeKind::dtkTime) {
    Params.Style |= DTS_TIMEFORMAT;
  } else {
    if (dateFormat_ == TDTDateFormat::dfLong) Params.Style |= DTS_LONGDATEFORMAT;
    if (dateMode_ == TDTDateMode::dmUpDown) Params.Style |= DTS_UPDOWN;
  }
  if (showCheckbox_) Params.Style |= DTS_SHOWNONE;
  // The frame comes from the sunken client edge, so any WS_BORDER from the inherited parameters is
  // removed.
  Params.Style &= ~WS_BORDER;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The window gets the control's format, value and check box.
void TDateTimePicker::CreateWnd() {
  TWinControl::CreateWnd();
  Perform(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format_.c_str()));
  SYSTEMTIME st;
  DateTimeToSystemTime(value_, st);
  Perform(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  // The value is sent first, so the window holds it even while the box is cleared. GDT_NONE then
  // clears the box, which only has meaning for a window made with DTS_SHOWNONE.
  if (!checked_ && showCheckbox_) Perform(DTM_SETSYSTEMTIME, GDT_NONE, 0);
}

void TDateTimePicker::DestroyWnd() {
  // Reading the window before it goes keeps the user's value and box in value_ and checked_, so a
  // recreated window starts from them in CreateWnd.
  ReadWindow();
  TWinControl::DestroyWnd();
}

void TDateTimePicker::ReadWindow() {
  if (!HandleAllocated()) return;
  SYSTEMTIME st;
  const LRESULT flag = Perform(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  // On GDT_ERROR the cached value and box stay as they were. Otherwise value_ changes only if the
  // record converts, and the box is checked only for GDT_VALID.
  if (flag == GDT_ERROR) return;
  TrySystemTimeToDateTime(st, value_);
  checked_ = flag == GDT_VALID;
}

// Each read asks the window, so an edit is seen even if its notification has not yet been handled.
TDateTime TDateTimePicker::DateTime() {
  ReadWindow();
  return value_;
}

void TDateTimePicker::SetDateTime(TDateTime V) {
  SYSTEMTIME st;
  // The conversion comes before any state changes, so a value that raises leaves value_, checked_
  // and the window as they were.
  DateTimeToSystemTime(V, st);  // raises for a value outside the calendar
  value_ = V;
  // Setting a value always checks the box.
  checked_ = true;
  if (HandleAllocated()) Perform(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

TDateTime TDateTimePicker::Date() { return DateOf(DateTime()); }

void TDateTimePicker::SetDate(TDateTime V) {
  // The current time of day is kept and only the date part is replaced. The whole value is then
  // written back through SetDateTime, which also checks the box.
  TDateTime v = DateTime();
  ReplaceDate(v, V);
  SetDateTime(v);
}

TDateTime TDateTimePicker::Time() { return TimeOf(DateTime()); }

void TDateTimePicker::SetTime(TDateTime V) {
  // The mirror of SetDate: the date part is kept and only the time of day is replaced.
  TDateTime v = DateTime();
  ReplaceTime(v, V);
  SetDateTime(v);
}

void TDateTimePicker::SetFormat(const String& V) {
  format_ = V;
  // An empty format_ leaves the window on the locale format that its style selects.
  if (HandleAllocated()) Perform(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format_.c_str()));
}

bool TDateTimePicker::Checked() {
  ReadWindow();
  return checked_;
}

void TDateTimePicker::SetChecked(bool V) {
  // The window is read first, so checking the box re-sends the latest value the user chose rather
  // than an older cached one.
  ReadWindow();
  checked_ = V;
  if (!HandleAllocated()) return;
  if (V) {
    SYSTEMTIME st;
    DateTimeToSystemTime(value_, st);
    Perform(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    Perform(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  }
}

// Kind, date mode and date format are creation styles, so a change needs a new window. A repeated
// value returns early and causes no recreation.
void TDateTimePicker::SetKind(TDateTimeKind V) {
  if (kind_ == V) return;
  kind_ = V;
  RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode V) {
  if (dateMode_ == V) return;
  dateMode_ = V;
  RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat V) {
  if (dateFormat_ == V) return;
  dateFormat_ = V;
  RecreateWnd();
}

void TDateTimePicker::SetShowCheckbox(bool V) {
  if (showCheckbox_ == V) return;
  ReadWindow();
  showCheckbox_ = V;
  // Without a box there is no cleared state, so hiding the box leaves the value checked.
  if (!V) checked_ = true;
  RecreateWnd();
}

HWND TDateTimePicker::CalendarHandle() {
  // DTM_GETMONTHCAL yields the drop-down calendar only while it is open. Without a handle the
  // answer is 0.
  return HandleAllocated() ? static_cast<HWND>(Perform(DTM_GETMONTHCAL, 0, 0)) : 0;
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

// The window's notifications, reflected: the user's change (the value
// and the box taken from it), and the drop-down's opening and closing. A
// drop-down handler that raises leaves no calendar open.
void TDateTimePicker::CNNotify(TWMNotify& Message) {
  const auto* hdr = Message.LParamAs<NMHDR>();
  // A notification without a header cannot be classified, so it goes to the inherited handling.
  if (!hdr) {
    InheritedMessage(Message);
    return;
  }
  switch (hdr->code) {
    case DTN_DATETIMECHANGE: {
      const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(hdr);
      // The box follows the flags: GDT_NONE means the user cleared it. The record is taken only if
      // it converts, then OnChange runs.
      checked_ = nm->dwFlags == GDT_VALID;
      TrySystemTimeToDateTime(nm->st, value_);
      Change();
      return;
    }
    case DTN_DROPDOWN:
      try {
        if (OnDropDown) OnDropDown(this);
      } catch (...) {
        // WM_CANCELMODE closes the open calendar before the exception goes on to the caller.
        if (HWND cal = CalendarHandle()) SendMessageW(cal, WM_CANCELMODE, 0, 0);
        throw;
      }
      return;
    case DTN_CLOSEUP:
      if (OnCloseUp) OnCloseUp(this);
      return;
    default: InheritedMessage(Message);
  }
}

BEGIN_MESSAGE_MAP(TDateTimePicker)
  MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
END_MESSAGE_MAP

namespace {

// Date, Time, Format and Checked are published through these free adapters, which call the
// members. Date and Time are views of the one value_.
TDateTime GetDateProp(TDateTimePicker* p) { return p->Date(); }
void SetDateProp(TDateTimePicker* p, TDateTime v) { p->SetDate(v); }
TDateTime GetTimeProp(TDateTimePicker* p) { return p->Time(); }
void SetTimeProp(TDateTimePicker* p, TDateTime v) { p->SetTime(v); }
String GetFormatProp(TDateTimePicker* p) { return p->Format(); }
void SetFormatProp(TDateTimePicker* p, String v) { p->SetFormat(v); }
bool GetCheckedProp(TDateTimePicker* p) { return p->Checked(); }
void SetCheckedProp(TDateTimePicker* p, bool v) { p->SetChecked(v); }

void PublishDateTimePicker(TClassInfo& ci) {
  TClassBuilder<TDateTimePicker> b(ci);
  b.Property(u"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(TDateTimeKind::dtkDate);
  b.Property(u"DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).Default(TDTDateMode::dmComboBox);
  b.Property(u"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat)
      .Default(TDTDateFormat::dfShort);
  b.Property(u"ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
  // A picker starts checked, and a cleared box is only possible with ShowCheckbox.
  b.Property(u"Checked", &GetCheckedProp, &SetCheckedProp).Default(true);
  b.Property(u"Format", &GetFormatProp, &SetFormatProp);
  b.Property(u"Date", &GetDateProp, &SetDateProp).Type(TypeInfoDateTime());
  b.Property(u"Time", &GetTimeProp, &SetTimeProp).Type(TypeInfoDateTime());
  b.Event(u"OnChange", &TDateTimePicker::OnChange);
  b.Event(u"OnCloseUp", &TDateTimePicker::OnCloseUp);
  b.Event(u"OnDropDown", &TDateTimePicker::OnDropDown);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TDateTimePicker, TWinControl, PublishDateTimePicker)
