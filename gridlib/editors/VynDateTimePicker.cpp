// The flat date-time pickers: the flat border and the auto-tab step of
// TCustomDateTimePicker, and TVynDateTimePicker's kind with its embedded
// time picker.
#include "gridlib/editors/VynDateTimePicker.h"

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/VynVersion.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/ui/ExtCtrls.h"

using namespace grideditors;

// The function-local static registers the name once per process; every window that registers the
// same name gets the same number.
UINT DTPShiftFocusMessage() {
  static const UINT message = RegisterWindowMessage(u"DTPShiftFocus");
  return message;
}

namespace {
// Only ASCII digits count, so other digit characters never trigger auto-tab.
bool IsDigit(Word C) { return C >= u'0' && C <= u'9'; }
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool IsLoading(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csLoading); }
}  // namespace

// ---- TCustomDateTimePicker -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomDateTimePicker)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged)
END_MESSAGE_MAP

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner) : TDateTimePicker(AOwner), FIsThemed(ComCtl6()) {
  // With Ctl3D off, WMNCPaint draws the flat border.
  SetDoubleBuffered(true);
  SetParentCtl3D(false);
  SetCtl3D(false);
}

void TCustomDateTimePicker::SetAutoTab(bool Value) { FAutoTab = Value; }

void TCustomDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Invalidate();
}

void TCustomDateTimePicker::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  Invalidate();
}

// DoAutoTab runs before the base class handles the message.
void TCustomDateTimePicker::WndProc(TMessage& Message) {
  // The message number is registered at run time, so no message map entry.
  if (Message.Msg == DTPShiftFocusMessage()) DoAutoTab();
  TDateTimePicker::WndProc(Message);
}

void TCustomDateTimePicker::WMChar(TWMKey& Message) {
  const bool step = FAutoTab && IsDigit(Message.CharCode());
  // For time pickers, the hour, minute and second are captured before the digit is applied, so
  // DoAutoTab can compare.
  if (step && Kind() == TDateTimeKind::dtkTime) DecodeTime(TDateTimePicker::DateTime(), Fh, Fm, Fs, Fms);
  InheritedMessage(Message);
  // The comparison waits until the platform control has taken the digit.
  if (step && HandleAllocated()) PostMessage(Handle(), DTPShiftFocusMessage(), 0, 0);
}

// Any change in hour, minute or second since the captured values posts a Right key, which moves to
// the next field; milliseconds are ignored.
void TCustomDateTimePicker::DoAutoTab() {
  if (Kind() != TDateTimeKind::dtkTime || !HandleAllocated()) return;
  Word h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(TDateTimePicker::DateTime(), h, m, s, ms);
  if (h != Fh || m != Fm || s != Fs) PostMessage(Handle(), WM_KEYDOWN, VK_RIGHT, 0);
}

// A borderless picker with a parent uses the parent's colour so the outline blends in; themed
// controls use a fixed colour; otherwise FBorderColor is used.
TColor TCustomDateTimePicker::OutlineColor() const {
  if (FBorderStyle == TBorderStyle::bsNone && Parent()) return Parent()->Color();
  if (FIsThemed) return static_cast<TColor>(RGB(127, 157, 185));
  return FBorderColor;
}

// Draws through the window DC, which includes the non-client area. Starting at (0, h) makes up for
// LineTo leaving out end points, so the four lines close the rectangle. With Second, a top-left
// line one pixel inside is added, in the parent's colour for bsSingle and the outline colour
// otherwise. The pens are deselected and deleted, and the DC is released.
void TCustomDateTimePicker::DrawFlatBorder(bool Second) {
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(Handle());
  if (!dc) return;
  const Integer w = Width(), h = Height();
  const TColor outline = OutlineColor();
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(outline));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, h, nullptr);
  LineTo(dc, 0, 0);
  LineTo(dc, w - 1, 0);
  LineTo(dc, w - 1, h - 1);
  LineTo(dc, 0, h - 1);
  SelectObject(dc, old);
  DeleteObject(pen);
  if (Second && Parent()) {
    const TColor inner = FBorderStyle == TBorderStyle::bsSingle ? Parent()->Color() : outline;
    HPEN innerPen = CreatePen(PS_SOLID, 1, ColorToRGB(inner));
    old = SelectObject(dc, innerPen);
    MoveToEx(dc, 1, h - 2, nullptr);
    LineTo(dc, 1, 1);
    LineTo(dc, w - 1, 1);
    SelectObject(dc, old);
    DeleteObject(innerPen);
  }
  ReleaseDC(Handle(), dc);
}

void TCustomDateTimePicker::WMNCPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (!Ctl3D()) {
    DrawFlatBorder(true);
    // A result of 0 marks the non-client paint as handled.
    Message.Result = 0;
  }
}

void TCustomDateTimePicker::WMPaint(TWMPaint& Message) {
  InheritedMessage(Message);
  // From Vista on the platform's client paint covers the outline.
  if (!Ctl3D() && IsVistaOrLater()) DrawFlatBorder(false);
}

// The border drawing depends on Ctl3D, so a change redraws it.
void TCustomDateTimePicker::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

// ---- TVynDateTimePicker ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynDateTimePicker)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TVynDateTimePicker::TVynDateTimePicker(TComponent* AOwner) : TCustomDateTimePicker(AOwner) {
  // Unlike the base class, this picker starts with a single border and 3D look.
  FBorderStyle = TBorderStyle::bsSingle;
  SetCtl3D(true);
  FFocusTimer = new TTimer(this);
  FFocusTimer->SetEnabled(false);
  FFocusTimer->SetInterval(20);
  // The 20 ms timer is started by CNNotify; when it fires, it only switches itself off.
  FFocusTimer->SetOnTimer(TNotifyEvent(this, &TVynDateTimePicker::FocusTimerFired));
}

String TVynDateTimePicker::Version() const { return VersionNrText(GetVersionNr()); }

// dkTime maps to the platform time kind and both other kinds to date; dkDateTime also gets the
// embedded time picker, which UpdateTimePicker then shows or hides.
void TVynDateTimePicker::SetKind(TVynDateTimeKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  TDateTimePicker::SetKind(Value == TVynDateTimeKind::dkTime ? TDateTimeKind::dtkTime : TDateTimeKind::dtkDate);
  if (Value == TVynDateTimeKind::dkDateTime) CreateTimePicker();
  UpdateTimePicker();
}

TDateTime TVynDateTimePicker::DateTime() {
  // Only a different time is written: a write resets the digits the user
  // is typing into a field.
  if (FTimePicker && TDateTimePicker::Time() != FTimePicker->Time()) TDateTimePicker::SetTime(FTimePicker->Time());
  return TDateTimePicker::DateTime();
}

void TVynDateTimePicker::SetDateTime(TDateTime Value) {
  Word y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(Value, y, mo, d, h, mi, s, ms);
  // Milliseconds are dropped: a value at 10:15:30.250 is stored as 10:15:30.000.
  const TDateTime v = EncodeDateTime(y, mo, d, h, mi, s, 0);
  TDateTimePicker::SetDateTime(v);
  // FShownValue is the baseline against which CNNotify detects which date part changed.
  FShownValue = v;
  // The time picker is created here for every kind; CreateTimePicker leaves it hidden, and
  // SetDateTime does not call UpdateTimePicker.
  CreateTimePicker();
  FTimePicker->SetDateTime(v);
}

TDateTime TVynDateTimePicker::Time() {
  // In dkDateTime mode the time comes from the embedded picker, not from the date control.
  if (FKind == TVynDateTimeKind::dkDateTime && FTimePicker) return FTimePicker->Time();
  return TDateTimePicker::Time();
}

void TVynDateTimePicker::SetTime(TDateTime Value) {
  if (FKind == TVynDateTimeKind::dkDateTime && FTimePicker) FTimePicker->SetTime(Value);
  else TDateTimePicker::SetTime(Value);
  FShownValue = TDateTimePicker::DateTime();
  UpdateTimePicker();
}

void TVynDateTimePicker::SetTimeFormat(const String& Value) {
  if (FTimePicker) FTimePicker->SetFormat(Value);
  FTimeFormat = Value;
  UpdateTimePicker();
}

// The embedded picker follows the same auto-tab setting.
void TVynDateTimePicker::SetAutoTab(bool Value) {
  TCustomDateTimePicker::SetAutoTab(Value);
  if (FTimePicker) FTimePicker->SetAutoTab(Value);
}

void TVynDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  TCustomDateTimePicker::SetBorderStyle(Value);
  UpdateTimePicker();
}

void TVynDateTimePicker::DoChange() {
  if (OnChange) OnChange(this);
}

void TVynDateTimePicker::DoClick() {
  if (OnClick) OnClick(this);
}

void TVynDateTimePicker::TimePickerKeyPress(Char&) {}

// Does nothing if the picker already exists. While the form is being loaded in the designer it is
// not parented, and it stays hidden with placeholder bounds until UpdateTimePicker positions it.
void TVynDateTimePicker::CreateTimePicker() {
  if (FTimePicker) return;
  FTimePicker = new TCustomDateTimePicker(this);
  if (!(Designing(this) && IsLoading(this))) FTimePicker->SetParent(this);
  FTimePicker->SetBounds(0, 0, 90, 17);
  FTimePicker->SetVisible(false);
  FTimePicker->SetEnabled(Enabled());
  FTimePicker->SetKind(TDateTimeKind::dtkTime);
  FTimePicker->SetAutoTab(FAutoTab);
  FTimePicker->OnChange = TNotifyEvent(this, &TVynDateTimePicker::TimePickerChange);
  FTimePicker->OnClick = TNotifyEvent(this, &TVynDateTimePicker::TimePickerClick);
  FTimePicker->OnKeyPress = TKeyPressEvent(this, &TVynDateTimePicker::TimePickerKeyPressed);
  FTimePicker->OnKeyDown = TKeyEvent(this, &TVynDateTimePicker::TimePickerKeyDown);
}

// FUpdating blocks re-entry while the child is being configured, and it is reset if anything
// throws.
void TVynDateTimePicker::UpdateTimePicker() {
  if (!FTimePicker || FUpdating) return;
  FUpdating = true;
  try {
    FTimePicker->SetParent(this);
    FTimePicker->SetColor(Color());
    FTimePicker->SetEnabled(Enabled());
    FTimePicker->SetVisible(FKind == TVynDateTimeKind::dkDateTime);
    FTimePicker->SetTime(Time());
    FTimePicker->SetDateTime(DateTime());
    FTimePicker->SetFormat(FTimeFormat);
    FTimePicker->Font()->Assign(Font());
    // In the designer a hidden time picker is deleted rather than kept.
    if (Designing(this) && !FTimePicker->Visible()) {
      delete FTimePicker;
      FTimePicker = nullptr;
      FUpdating = false;
      return;
    }
    // The time picker's width follows the text it shows, in this picker's
    // font, with room for its arrows.
    String text;
    // The text is read only when this picker has a handle, is capped at 255 characters and is
    // measured on the screen DC with this picker's font.
    if (HandleAllocated()) text = GetWindowTextOf(FTimePicker->Handle()).substr(0, 255);
    SIZE extent{};
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    // The width is the text width plus 31. For example, text 60 pixels wide gives w=91; in a
    // 200-pixel picker on Vista with ComCtl6 and no bevel, it is placed at 200-91-34=75, and
    // without Vista at 200-91-21=88.
    const Integer w = extent.cx + 31;
    if (IsVistaOrLater()) {
      const bool bevelled =
          (BevelInner() != TBevelCut::bvNone || BevelOuter() != TBevelCut::bvNone) && BevelKind() != TBevelKind::bkNone;
      const Integer b = bevelled ? 4 : 0;
      if (ComCtl6()) FTimePicker->SetBounds(Width() - w - b - 34, 1, w, Height() - b - 2);
      else FTimePicker->SetBounds(Width() - w - b - 23, -2, w, Height() - b);
    } else {
      FTimePicker->SetBounds(Width() - w - 21, -2, w, Height());
    }
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TVynDateTimePicker::SetChecked(bool Value) {
  // Remembers an unchecked state read during loading, so Loaded can apply it again.
  if (IsLoading(this)) FLoadedUnchecked = !Value;
  TDateTimePicker::SetChecked(Value);
}

void TVynDateTimePicker::Loaded() {
  TCustomDateTimePicker::Loaded();
  // The flag is cleared before the designer check, so it never carries over to a later load.
  const bool unchecked = FLoadedUnchecked;
  FLoadedUnchecked = false;
  if (Designing(this)) return;
  CreateTimePicker();
  UpdateTimePicker();
  // The values read after the box check it again: apply it once more.
  if (unchecked) TDateTimePicker::SetChecked(false);
}

void TVynDateTimePicker::CreateWnd() {
  // The new window holds its value only once the platform picker's
  // creation is through: no update may read it before (a size message
  // arrives while it is made).
  const bool updating = FUpdating;
  FUpdating = true;
  try {
    TCustomDateTimePicker::CreateWnd();
  } catch (...) {
    FUpdating = updating;
    throw;
  }
  FUpdating = updating;
  // The new window's value becomes the baseline for CNNotify's comparison.
  FShownValue = TDateTimePicker::DateTime();
  UpdateTimePicker();
}

// A change in the time part raises the general OnChange first, then OnTimeChange.
void TVynDateTimePicker::TimePickerChange(TObject*) {
  DoChange();
  if (OnTimeChange) OnTimeChange(this);
}

void TVynDateTimePicker::TimePickerClick(TObject*) { DoClick(); }

void TVynDateTimePicker::TimePickerKeyPressed(TObject*, Char& Key) { TimePickerKeyPress(Key); }

// Keys pressed in the time part reach this picker's own key handling.
void TVynDateTimePicker::TimePickerKeyDown(TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }

void TVynDateTimePicker::FocusTimerFired(TObject*) { FFocusTimer->SetEnabled(false); }

void TVynDateTimePicker::FocusTimePicker() {
  if (FKind == TVynDateTimeKind::dkDateTime && FTimePicker && FTimePicker->Visible() && FTimePicker->CanFocus())
    FTimePicker->SetFocus();
}

void TVynDateTimePicker::WMChar(TWMKey& Message) {
  // The date is captured before the digit is applied, so DoAutoTab can tell which part changed.
  if (FAutoTab && IsDigit(Message.CharCode())) DecodeDate(DateTime(), FYear, FMonth, FDay);
  InheritedMessage(Message);
}

// When the field named by the format's last character changed, focus moves to the time picker; any
// other change posts a Right key to reach the next field. With "dd/MM/yyyy", a digit that changes
// the day steps right, and one that changes the year moves focus. With an empty format, a day or
// month change steps right and a year change moves focus.
void TVynDateTimePicker::DoAutoTab() {
  if (!HandleAllocated()) return;
  Word y = 0, m = 0, d = 0;
  DecodeDate(DateTime(), y, m, d);
  const bool dayChanged = d != FDay, monthChanged = m != FMonth, yearChanged = y != FYear;
  const String& format = Format();
  if (!format.empty()) {
    const Char last = format.back();
    const bool lastDone = ((last == u'd' || last == u'D') && dayChanged) ||
                          ((last == u'm' || last == u'M') && monthChanged) ||
                          ((last == u'y' || last == u'Y') && yearChanged);
    if (lastDone) FocusTimePicker();
    else if (dayChanged || monthChanged || yearChanged) PostMessage(Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  } else if (dayChanged || monthChanged) {
    PostMessage(Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  } else if (yearChanged) {
    FocusTimePicker();
  }
}

void TVynDateTimePicker::CNNotify(TWMNotify& Message) {
  if (!ShowCheckbox()) {
    InheritedMessage(Message);
    return;
  }
  const auto* hdr = Message.LParamAs<NMHDR>();
  // With the check box only the date change is handled; the others are
  // dropped.
  if (!hdr || hdr->code != DTN_DATETIMECHANGE) return;
  // The date parts are compared before and after the platform handles the change; the day is
  // tested last, so if both the month and the day changed, Fpt ends up {28,5}.
  Word y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  DecodeDate(FShownValue, y0, m0, d0);
  InheritedMessage(Message);
  FShownValue = TDateTimePicker::DateTime();
  DecodeDate(FShownValue, y1, m1, d1);
  bool recorded = false;
  if (y1 != y0) {
    Fpt = TPoint{80, 5};
    recorded = true;
  }
  if (m1 != m0) {
    Fpt = TPoint{46, 5};
    recorded = true;
  }
  if (d1 != d0) {
    Fpt = TPoint{28, 5};
    recorded = true;
  }
  if (recorded) FFocusTimer->SetEnabled(true);
}

void TVynDateTimePicker::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  // A resize places the time picker again against the new width and height.
  UpdateTimePicker();
}

void TVynDateTimePicker::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FTimePicker) FTimePicker->SetEnabled(Enabled());
}

void TVynDateTimePicker::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  UpdateTimePicker();
}

void TVynDateTimePicker::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  UpdateTimePicker();
}
