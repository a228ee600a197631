/*
 * Implements TqxDBSpinEdit, whose value exists only as its text: Value parses the text according
 * to the field type, display format or date and time kind, and SetValue clamps with CheckValue and
 * formats the result back into the text. Clicks on the owned TqxSpinButton and the Up and Down
 * keys go through Step, which either adds Increment or passes date and time edits to StepDateTime
 * to change the part under the caret. The size, paint and focus handlers keep the pair at the
 * right edge, narrow the edit rectangle with SetEditRect and repaint the pair.
 * TqxComboButtonEffects adjusts the edit's WS_CLIPCHILDREN style to match the pair's look.
 */
#include "source/windows/foundation/Qxdbspin.h"

#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/QxText.h"

namespace qx {

IMPLEMENT_CLASS(TqxComboButtonEffects, TqxButtonEffects)

void TqxComboButtonEffects::Refresh() {
  // If the control is not windowed or has no handle yet, there is no window style to change.
  auto* edit = DynCast<TWinControl>(Control);
  if (!edit || !edit->HandleAllocated()) return;
  LONG_PTR style = GetWindowLongPtr(edit->Handle(), GWL_STYLE);
  // A flat or transparent pair needs the edit's window to paint under its child, so
  // WS_CLIPCHILDREN is removed; otherwise it is set again.
  if (FFlat || FTransparent) style &= ~static_cast<LONG_PTR>(WS_CLIPCHILDREN);
  else style |= WS_CLIPCHILDREN;
  SetWindowLongPtr(edit->Handle(), GWL_STYLE, style);
}

}  // namespace qx

// A date or time edit's value is its text, typed or read from its field; a
// stored 0 would come back as 30/12/1899.
static bool IsSpinValueStored(TqxDBSpinEdit* e) {
  return !e->IsDateEdit() && !e->IsTimeEdit() && !e->IsDateTimeEdit();
}

// Binds each published property to the getter and setter of the class in the chain that declares
// it (aliases M, D and S). Value is streamed only through IsSpinValueStored, and Picture only
// through IsPictureStored.
static void PublishDBSpinEdit(TClassInfo& ci) {
  using M = TqxCustomMaskEdit;
  using D = TqxDBCustomEdit;
  using S = TqxDBSpinEdit;
  TClassBuilder<S> b(ci);
  b.Property(u"Controller", &M::Controller, &M::SetController);
  b.Property(u"DisableThemes", &D::DisableThemes, &D::SetDisableThemes).Default(false);
  b.Property(u"EditAlignment", &D::EditAlignment, &D::SetEditAlignment)
      .Default(TqxEditAlignment::eaLeftAlignEditing);
  b.Property(u"AutoFillDate", &D::AutoFillDate, &D::SetAutoFillDate).Default(true);
  b.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true);
  b.Property(u"ButtonEffects", &S::ButtonEffects, &S::SetButtonEffects);
  b.Property(u"DataField", &D::DataField, &D::SetDataField);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"EditorEnabled", &S::EditorEnabled, &S::SetEditorEnabled).Default(true);
  b.Property(u"Frame", &M::Frame, &M::SetFrame);
  b.Property(u"Increment", &S::Increment, &S::SetIncrement);
  b.Property(u"LimitEditRect", &S::LimitEditRect, &S::SetLimitEditRect).Default(false);
  b.Property(u"MaxValue", &S::MaxValue, &S::SetMaxValue);
  b.Property(u"MinValue", &S::MinValue, &S::SetMinValue);
  b.Property(u"Picture", &D::GetPicture, &D::SetPicture).Stored(&D::IsPictureStored);
  b.Property(u"ReadOnly", &D::ReadOnly, &D::SetReadOnly).Default(false);
  b.Property(u"UnboundDataType", &D::UnboundDataType, &D::SetUnboundDataType).Default(TqxEditDataType::qxDefault);
  b.Property(u"UsePictureMask", &M::UsePictureMask, &M::SetUsePictureMask).Default(true);
  b.Property(u"Value", &S::Value, &S::SetValue).Stored(&IsSpinValueStored);
  b.Event(u"OnCheckValue", &M::OnCheckValue);
  b.Event(u"BeforeUpClick", &S::BeforeUpClick);
  b.Event(u"BeforeDownClick", &S::BeforeDownClick);
  b.Event(u"AfterUpClick", &S::AfterUpClick);
  b.Event(u"AfterDownClick", &S::AfterDownClick);
}
IMPLEMENT_CLASS_WITH(TqxDBSpinEdit, TqxDBCustomEdit, PublishDBSpinEdit)

BEGIN_MESSAGE_MAP(TqxDBSpinEdit)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP

namespace {

// SetValue uses this so that values written while loading or designing do not mark the edit
// modified.
bool IsLoadingOrDesigning(const TComponent* C) {
  const TComponentState s = C->ComponentState();
  return s.Contains(TComponentStateItem::csLoading) || s.Contains(TComponentStateItem::csDesigning);
}

// Applied to the pair and to both of its halves in the constructor.
void MakeReplicatable(TControl* C) {
  TControlStyle s = C->ControlStyle();
  s -= TControlStyleItem::csFramed;
  s += TControlStyleItem::csReplicatable;
  C->SetControlStyle(s);
}

}  // namespace

TqxDBSpinEdit::TqxDBSpinEdit(TComponent* AOwner) : TqxDBCustomEdit(AOwner), FButton(new TqxSpinButton(this)) {
  // Only a starting size: WMSize sets the real bounds every time the edit is resized.
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->OnUpClick = TNotifyEvent(this, &TqxDBSpinEdit::UpClick);
  FButton->OnDownClick = TNotifyEvent(this, &TqxDBSpinEdit::DownClick);
  MakeReplicatable(FButton);
  MakeReplicatable(FButton->UpButton());
  MakeReplicatable(FButton->DownButton());
  // Loaded clears this "0" again for an unbound date or time edit.
  SetText(u"0");
  TControlStyle s = ControlStyle();
  s -= TControlStyleItem::csSetCaption;
  SetControlStyle(s);
  // Created after the pair exists, because it is handed FButton.
  FButtonEffects = new qx::TqxComboButtonEffects(this, FButton);
}

// The pair, a child window of the edit, has gone with the edit's children
// by now (or goes with its owned components).
TqxDBSpinEdit::~TqxDBSpinEdit() {
  delete FButtonEffects;
  FButtonEffects = nullptr;
}

bool TqxDBSpinEdit::GetShowButton() { return FButton && FButton->Visible(); }
Integer TqxDBSpinEdit::GetButtonWidth() { return FButton ? FButton->Width() : 0; }
// One pixel left of the pair; without a pair, the base class decides.
Integer TqxDBSpinEdit::GetButtonLeft() { return FButton ? FButton->Left() - 1 : TqxDBCustomEdit::GetButtonLeft(); }

void TqxDBSpinEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TqxDBCustomEdit::Notification(AComponent, Operation);
  // The pair goes first when the edit is freed (children before the edit).
  if (Operation == TOperation::opRemove && AComponent == FButton) FButton = nullptr;
}

// ---- The value ------------------------------------------------------------------------------------

double TqxDBSpinEdit::CheckValue(double NewValue) {
  // Both limits at zero mean no limit. Otherwise, with MinValue 0 and MaxValue 10, 12 gives 10 and
  // -3 gives 0.
  if (FMinValue == 0 && FMaxValue == 0) return NewValue;
  if (NewValue < FMinValue) return FMinValue;
  if (NewValue > FMaxValue) return FMaxValue;
  return NewValue;
}

// The same test as IsSpinValueStored: any edit that is not a date, time or date-time edit steps by
// Increment.
bool TqxDBSpinEdit::NumericValue() { return !IsDateEdit() && !IsTimeEdit() && !IsDateTimeEdit(); }

double TqxDBSpinEdit::Value() {
  // Every conversion that fails reads as MinValue: the value never raises.
  const String text = Text();
  if (text.empty()) return FMinValue;
  TField* field = Field();
  const String format = GetEffectiveDisplayFormat();
  auto displayed = [&](const String& fmt) {
    Extended v;
    return qxTryDisplayTextToFloat(text, v, fmt) ? static_cast<double>(v) : FMinValue;
  };
  TDateTime d;
  // The display format is tested before the integer field, so an integer field with a format is
  // parsed through that format; an integer field without one is parsed with an empty format.
  if (DynCast<TFloatField>(field) || !format.empty()) return displayed(format);
  if (DynCast<TIntegerField>(field)) return displayed(String());
  if (IsDateEdit()) return qxIsDateText(text) && TryStrToDate(text, d) ? static_cast<double>(d) : FMinValue;
  if (IsTimeEdit()) return qxIsTimeText(text) && TryStrToTime(text, d) ? static_cast<double>(d) : FMinValue;
  // A full date-time text is converted directly, a date alone goes through TryStrToDate, and any
  // other text is left to qxTryScanDate.
  if (IsDateTimeEdit()) {
    const bool whole = qxIsDateTimeText(text);
    if (!whole && qxIsDateText(text)) return TryStrToDate(text, d) ? static_cast<double>(d) : FMinValue;
    if (whole) return qxTextToDateTime(text);
    return qxTryScanDate(text, d) ? static_cast<double>(d) : FMinValue;
  }
  double v;
  // An unbound numeric edit needs text that passes qxIsFloatText before TryStrToFloat.
  return qxIsFloatText(text) && TryStrToFloat(text, v) ? v : FMinValue;
}

void TqxDBSpinEdit::SetValue(double NewValue) {
  // The limits are applied before formatting, so SetValue writes only clamped values into the
  // text.
  const double v = CheckValue(NewValue);
  TField* field = Field();
  const bool floatField = DynCast<TFloatField>(field) != nullptr;
  const bool intField = DynCast<TIntegerField>(field) != nullptr;
  const String format = GetEffectiveDisplayFormat();
  // A numeric field with a display format shows the value in that format, and the whole text is
  // selected again when a window exists.
  if ((floatField || intField) && !format.empty()) {
    SetText(FormatFloat(format, v));
    if (HandleAllocated()) SelectAll();
  } else if (floatField) {
    SetText(FloatToStr(v));
  } else if (intField) {
    // The fraction is truncated toward zero: 2.7 shows "2" and -2.7 shows "-2".
    SetText(IntToStr(static_cast<Int64>(std::trunc(v))));
  } else if (IsDateEdit()) {
    SetText(FormatDateTime(FormatSettings().ShortDateFormat, v));
  } else if (IsTimeEdit()) {
    SetText(FormatDateTime(FormatSettings().LongTimeFormat, v));
  } else if (IsDateTimeEdit()) {
    // A bound date-time, or a value with a time part, uses DateTimeToStr. An unbound whole-day
    // value gets its date plus the time 0 in LongTimeFormat, so midnight is written out.
    if (field || v != std::trunc(v)) SetText(DateTimeToStr(v));
    else SetText(FormatDateTime(FormatSettings().ShortDateFormat, v) + u" " + FormatDateTime(FormatSettings().LongTimeFormat, 0));
  } else {
    SetText(format.empty() ? FloatToStr(v) : FormatFloat(format, v));
  }
  if (!IsLoadingOrDesigning(this)) SetEditModified(true);
}

void TqxDBSpinEdit::SetDisplayFormat(const String& Value) {
  TqxDBCustomEdit::SetDisplayFormat(Value);
  // Reads the current value and writes it back, so the text is formatted with the new display
  // format straight away.
  SetValue(CheckValue(this->Value()));
}

// ---- Steps ----------------------------------------------------------------------------------------

void TqxDBSpinEdit::UpClick(TObject*) { Step(true); }
void TqxDBSpinEdit::DownClick(TObject*) { Step(false); }

void TqxDBSpinEdit::Step(bool Up) {
  // An invisible edit ignores steps, and no events fire.
  if (!Visible()) return;
  if (CanFocus()) SetFocus();
  const TNotifyEvent& before = Up ? BeforeUpClick : BeforeDownClick;
  if (before) before(this);
  TField* field = Field();
  // A refused step only beeps. A numeric step goes through SetValue and is clamped: with MaxValue
  // 10 and Increment 3, 9 steps to 10.
  if (!EditCanModify() || ReadOnly() || (field && field->ReadOnly())) MessageBeep(0);
  else if (NumericValue()) SetValue(Value() + (Up ? FIncrement : -FIncrement));
  else StepDateTime(Up);
  SetEditModified(true);
  const TNotifyEvent& after = Up ? AfterUpClick : AfterDownClick;
  if (after) after(this);
}

void TqxDBSpinEdit::StepDateTime(bool Up) {
  // timeOnly holds only for a time edit that is not also a date edit; then the whole value is the
  // time of day.
  const bool timeOnly = !IsDateEdit() && IsTimeEdit();
  const double v = Value();
  // A value outside the calendar (an empty text reading as a limit set
  // beyond it) has no parts to step, and a step the limits would carry
  // beyond it is not taken: both are left as they are, as a date that
  // cannot be made is.
  auto inCalendar = [](double d) { return d >= -693593 && d < 2958466; };  // 0001-01-01 .. 9999-12-31
  if (!inCalendar(v)) return;
  auto take = [&](double stepped) {
    if (inCalendar(CheckValue(stepped))) SetValue(stepped);
  };
  Word y, m, d, h, n, s, ms;
  // day is the date alone, and t is the time of day that a date step keeps: for 45000.75, day is
  // 45000 and t is 0.75.
  DecodeDate(v, y, m, d);
  TDateTime day = 0;
  qxTryEncodeDate(y, m, d, day);
  const double t = timeOnly ? v : v - day;
  DecodeTime(v, h, n, s, ms);
  // The part to step is chosen from the caret position in the current text.
  const Byte part = qxGetDateTimePartAtPos(SelStart(), Text(), timeOnly);
  bool datePart = true;
  switch (part) {
    case qxdpDay: d = Up ? qxNextDayOfMonth(y, m, d) : qxPrevDayOfMonth(y, m, d); break;
    // Months wrap: up from 12 gives 1, and down from 1 gives (1 + 10) % 12 + 1 = 12.
    case qxdpMonth: m = Up ? static_cast<Word>(m % 12 + 1) : static_cast<Word>((m + 10) % 12 + 1); break;
    case qxdpYear: y = static_cast<Word>(Up ? y + 1 : y - 1); break;
    // Hours wrap within the day (down from 0 gives 23), and time steps leave the date as it is.
    case qxdpHour: h = static_cast<Word>(Up ? (h + 1) % 24 : (h + 23) % 24); datePart = false; break;
    case qxdpMinute: n = static_cast<Word>(Up ? (n + 1) % 60 : (n + 59) % 60); datePart = false; break;
    case qxdpSecond: s = static_cast<Word>(Up ? (s + 1) % 60 : (s + 59) % 60); datePart = false; break;
    // Any other part is treated as AM/PM: hour 9 becomes 21, and 21 becomes 9.
    default: h = static_cast<Word>(h < 12 ? h + 12 : h - 12); datePart = false; break;
  }
  if (datePart) {
    // A day beyond the new month's end falls back to its last day.
    TDateTime date;
    // A year step from 29 February 2024 tries the 29th in 2025, which fails, then the 28th. The
    // loop gives up once the 28th itself fails.
    for (;;) {
      if (qxTryEncodeDate(y, m, d, date)) {
        take(date + t);
        break;
      }
      if (d <= 28) break;
      --d;
    }
  } else {
    TDateTime time;
    // A date-time edit keeps its whole-day part and replaces only the time; a time-only edit takes
    // the new time alone.
    if (qxTryEncodeTime(h, n, s, ms, time)) take(timeOnly ? static_cast<double>(time) : std::trunc(v) + time);
  }
  qxSelectDateTimePart(part, this, timeOnly);
}

// ---- Keys and the clipboard -----------------------------------------------------------------------

bool TqxDBSpinEdit::IsValidChar(Char Key) {
  // Any date-time field (date and time fields are date-time fields too)
  // and the unbound date and time kinds take every character.
  const bool unboundDateOrTime = !Field() && (IsDateEdit() || IsTimeEdit());
  bool valid = IsDateTimeEdit() || unboundDateOrTime || qxCharInSet(Key, u"0123456789+-") ||
               Key == FormatSettings().DecimalSeparator || Key < 32;
  if (valid && !FEditorEnabled) valid = Key < 32 && Key != 8;
  // A number keeps within the double's range: a zero typed after the
  // "1E20" a large value shows would read as no number.
  if (valid && Key >= 32 && NumericValue() && FloatTextOutOfRange(GetTextAfterKey(Key))) valid = false;
  return valid;
}

void TqxDBSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    // Inside the data-aware grid, the arrow keys spin only while the text is partly selected or
    // Alt is held.
    const bool inGrid = Parent() && qxClassIsNamed(Parent()->ClassType(), u"TqxCustomDBGrid");
    if (!inGrid || !IsAllSelected() || Shift.Contains(TShiftStateItem::ssAlt)) {
      if (Key == VK_UP) UpClick(this);
      else DownClick(this);
      // Key is cleared so the base class does not also act on the arrow.
      Key = 0;
    }
  }
  TqxDBCustomEdit::KeyDown(Key, Shift);
  if (Key == VK_DELETE && !FEditorEnabled) {
    Key = 0;
    MessageBeep(0);
  }
}

void TqxDBSpinEdit::KeyPress(Char& Key) {
  if (!IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
  }
  // A refused key has been zeroed, so the base class does not see it.
  if (Key != 0) TqxDBCustomEdit::KeyPress(Key);
}

void TqxDBSpinEdit::WMPaste(TMessage& Message) {
  // Paste reaches the default handling only when typing is allowed and the edit is not read-only.
  if (FEditorEnabled && !ReadOnly()) InheritedMessage(Message);
}

void TqxDBSpinEdit::WMCut(TMessage& Message) {
  if (FEditorEnabled && !ReadOnly()) InheritedMessage(Message);
}

// ---- Window and layout ----------------------------------------------------------------------------

void TqxDBSpinEdit::CreateParams(TCreateParams& Params) {
  TqxDBCustomEdit::CreateParams(Params);
  // Removes the auto-scroll and want-return styles the base class may have set.
  Params.Style &= ~static_cast<DWORD>(ES_AUTOVSCROLL | ES_WANTRETURN);
  Params.Style |= WS_CLIPCHILDREN;
  // EM_SETRECTNP, which SetEditRect sends, affects only multiline edit controls, so ES_MULTILINE
  // is added for right-to-left reading, LimitEditRect or right-aligned editing.
  if (UseRightToLeftReading() || FLimitEditRect || FEditAlignment == TqxEditAlignment::eaRightAlignEditing)
    Params.Style |= ES_MULTILINE;
  // A flat or transparent pair must let the edit paint beneath it, matching
  // TqxComboButtonEffects::Refresh.
  if (ButtonsLetParentShow()) Params.Style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
}

void TqxDBSpinEdit::CreateWnd() {
  TqxDBCustomEdit::CreateWnd();
  SetEditRect();
}

void TqxDBSpinEdit::SetEditRect() {
  if (!HandleAllocated() || !FButton) return;
  TRect r{};
  SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  r.Bottom = ClientHeight();
  // Leaves room for the pair plus 2 pixels, and one more with an effective frame: a client 100
  // wide with a 15-wide pair gives 83, or 82 with a frame.
  r.Right = ClientWidth() - FButton->Width() - 2;
  if (FFrame->IsFrameEffective()) r.Right -= 1;
  // Left and top are 2 when there is no border, otherwise 0.
  r.Left = r.Top = BorderStyle() == TBorderStyle::bsNone ? 2 : 0;
  SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxDBSpinEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  if (!FButton) return;
  // g is the gap around the pair: none inside the data-aware grid, one pixel elsewhere.
  const Integer g = Parent() && qxClassIsNamed(Parent()->ClassType(), u"TqxCustomDBGrid") ? 0 : 1;
  const Integer w = FButton->Width();
  // Three layouts: 3-D with a border, framed, and plain. In the plain case with Width 100, pair
  // width 15 and g 1, the pair sits at left 84 and top 1 and is ClientHeight - 2 tall.
  if (NewStyleControls() && BorderStyle() != TBorderStyle::bsNone && Ctl3D())
    FButton->SetBounds(Width() - w - 4, 0, w, Height() - 3);
  else if (FFrame->IsFrameEffective())
    FButton->SetBounds(Width() - w - g - 1, 1, w, ClientHeight() - 3);
  else
    FButton->SetBounds(Width() - w - g, g, w, ClientHeight() - 2 * g);
  // The edit rectangle depends on the pair's width, so it is recomputed after the pair moves.
  SetEditRect();
}

void TqxDBSpinEdit::WMPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (!FButton) return;
  // Invalidate followed by Update repaints the pair at once, after the edit has painted.
  FButton->Invalidate();
  FButton->Update();
}

void TqxDBSpinEdit::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (FButton && FButtonEffects->Flat()) FButton->Invalidate();
}

void TqxDBSpinEdit::CMExit(TMessage& Message) {
  // The limits are applied to typed text before the base handler runs. With MaxValue 10, a typed
  // "12" becomes "10" and is marked modified; unchanged text is not marked.
  const double v = Value(), checked = CheckValue(v);
  if (checked != v) {
    const String before = Text();
    SetValue(checked);
    if (Text() != before) SetModified(true);
  }
  InheritedMessage(Message);
  if (!FButton) return;
  for (TqxTimerSpeedButton* half : {FButton->UpButton(), FButton->DownButton()}) {
    half->SetEnabled(false);
    half->SetEnabled(true);
    half->MouseInControl = false;
  }
  // A flat or transparent pair goes back to transparent halves, and the edit drops WS_CLIPCHILDREN
  // again, as in CreateParams.
  if (ButtonsLetParentShow()) {
    FButton->UpButton()->SetTransparent(true);
    FButton->DownButton()->SetTransparent(true);
    if (HandleAllocated())
      SetWindowLongPtr(Handle(), GWL_STYLE,
                       GetWindowLongPtr(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
    Invalidate();
  }
  if (FButtonEffects->Flat()) {
    FButton->Invalidate();
    FButton->Perform(CM_MOUSELEAVE, 0, 0);
  }
}

void TqxDBSpinEdit::Loaded() {
  TqxDBCustomEdit::Loaded();
  // A new date or time edit shows nothing rather than day 0.
  if (!Field() && Text() == u"0" && !NumericValue()) SetText(String());
}
