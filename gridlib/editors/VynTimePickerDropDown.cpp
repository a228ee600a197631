// The time picker drop-down: the time as two-digit fields under an edit
// mask, stepped by keys, and the clock in its window.
#include "gridlib/editors/VynTimePickerDropDown.h"

#include "platform/core/DateUtils.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Characters From..From+Count-1 (1-based) that the text has, trimmed of
// spaces.
String Field(const String& Text, std::size_t From, std::size_t Count) {
  // A text shorter than From yields an empty field; substr clamps Count, so "12:3" read at 4 for 2
  // gives "3".
  if (Text.size() < From) return String();
  String f = Text.substr(From - 1, Count);
  const auto first = f.find_first_not_of(u' ');
  // A field of spaces only, which is what the mask's blank character leaves, comes out empty.
  if (first == String::npos) return String();
  const auto last = f.find_last_not_of(u' ');
  return f.substr(first, last - first + 1);
}

Word FieldValue(const String& F) {
  Word v = 0;
  // Reads at most two characters; an empty field gives 0, and "9" gives 9. IsDigitField must be
  // checked first, as other characters are not rejected here.
  for (std::size_t i = 0; i < F.size() && i < 2; ++i) v = static_cast<Word>(v * 10 + (F[i] - u'0'));
  return v;
}

// The 1-based position of Ch in Text, 0 when absent.
std::size_t Pos(Char Ch, const String& Text) {
  const auto p = Text.find(Ch);
  return p == String::npos ? 0 : p + 1;
}

bool IsAlt(TShiftState Shift) { return Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0; }

bool IsStepKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

}  // namespace

TVynTimePickerDropDown::TVynTimePickerDropDown(TComponent* AOwner)
    : TVynCustomDropDown(AOwner), FWatchAppearance(new TWatchAppearance), FWatchSettings(new TWatchSettings) {
  // The drop-down window is built only at run time; at design time the control has no window, so
  // FPanel and FWatch stay null and every later use checks them.
  if (!Designing(this)) CreateDropDownForm();
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  // FInternalCall stays raised for the rest of the constructor, so the Change calls caused by the
  // mask and the initial text are ignored and FTime stays 0.
  TFlagScope scope(FInternalCall);
  SetEditMask(TimeMask());
  SetText(FormatTime(0, 0, 0));
}

TVynTimePickerDropDown::~TVynTimePickerDropDown() {
  // The watch is owned by this control and may outlive this body; its handler is cleared so it
  // cannot call WatchChange on a half-destroyed picker.
  if (FWatch) FWatch->OnChange = TNotifyEvent();
  delete FWatchAppearance;
  FWatchAppearance = nullptr;
  delete FWatchSettings;
  FWatchSettings = nullptr;
}

void TVynTimePickerDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TVynCustomDropDown::Notification(AComponent, Operation);
  // The three pointers were registered with FreeNotification, so a freed panel, watch or embedded
  // picker is forgotten here and never touched again.
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FWatch) FWatch = nullptr;
  if (AComponent == FPanel) FPanel = nullptr;
  if (FTimePicker && AComponent == static_cast<TComponent*>(FTimePicker)) FTimePicker = nullptr;
}

// ---- Text ----

String TVynTimePickerDropDown::TwoDigitText(Integer Value) {
  String s = IntToStr(Value);
  // Only a single digit gets a leading zero: 7 gives "07", while 12 stays "12".
  return s.size() == 1 ? u"0" + s : s;
}

bool TVynTimePickerDropDown::IsDigitField(const String& F) {
  // An empty field passes, which lets a missing seconds field count as 0 when seconds are hidden.
  for (std::size_t i = 0; i < F.size() && i < 2; ++i)
    if (F[i] < u'0' || F[i] > u'9') return false;
  return true;
}

String TVynTimePickerDropDown::FormatTime(Word Hour, Word Minute, Word Second) const {
  const Char t = FormatSettings().TimeSeparator;
  String s = TwoDigitText(Hour) + t + TwoDigitText(Minute);
  if (FShowSeconds) s += t + TwoDigitText(Second);
  return s;
}

String TVynTimePickerDropDown::TimeMask() const {
  const Char t = FormatSettings().TimeSeparator;
  // The mask's blank character is a space, which is why Field trims spaces; the separator comes
  // from the locale on each call.
  return FShowSeconds ? String(u"!90") + t + u"00" + t + u"00;1; " : String(u"!90") + t + u"00;1; ";
}

void TVynTimePickerDropDown::SetTime(TDateTime Value) {
  if (Value == FTime) return;
  FTime = Value;
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  const String text = FormatTime(h, m, s);
  // With seconds hidden, 10:05:30 formats as "10:05"; if that is already the text, FTime is stored
  // as 10:05:00 with no date, matching what Change would give.
  if (GetText() == text) {
    // The text stays as it is, so no change reads it back: the time of day
    // it shows is taken here.
    FTime = EncodeTime(h, m, FShowSeconds ? s : 0, 0);
    return;
  }
  // Otherwise Change reads the new text back and sets FTime from it.
  SetTextDirect(text);
}

void TVynTimePickerDropDown::SetShowSeconds(bool Value) {
  if (FShowSeconds == Value) return;
  FShowSeconds = Value;
  {
    TFlagScope scope(FInternalCall);
    // The mask is cleared before the new one is set, and both happen under FInternalCall, so the
    // text in between never reaches Change's parsing.
    SetEditMask(String());
    SetEditMask(TimeMask());
  }
  // Written again: the stored value made different first so that the
  // setter acts.
  const TDateTime t = FTime;
  // One day added leaves the time of day unchanged but makes the value differ, so SetTime
  // reformats the text for the new seconds setting.
  FTime = t + 1;
  SetTime(t);
}

void TVynTimePickerDropDown::Change() {
  TVynCustomDropDown::Change();
  const String text = GetText();
  if (text.empty() || FInternalCall) return;
  // The fields sit at fixed positions 1, 4 and 7, which assumes two-digit fields and a
  // single-character separator, as the mask produces.
  const String hh = Field(text, 1, 2), mm = Field(text, 4, 2), ss = FShowSeconds ? Field(text, 7, 2) : String();
  // A field holding anything but digits, such as a half-typed value, leaves FTime unchanged until
  // the text is valid.
  if (!IsDigitField(hh) || !IsDigitField(mm) || !IsDigitField(ss)) return;
  const Word h = FieldValue(hh), m = FieldValue(mm), s = FieldValue(ss);
  TDateTime t;
  if (!TryEncodeTime(h, m, s, 0, t)) {
    // Out of range: the text goes back to the time it showed, and the
    // conversion error tells the user.
    Word oh, om, os, oms;
    DecodeTime(FTime, oh, om, os, oms);
    {
      TFlagScope scope(FInternalCall);
      SetText(FormatTime(oh, om, os));
    }
    EncodeTime(h, m, s, 0);
  }
  FTime = t;
  // Normalises the text, so "9 :05:00" is rewritten as "09:05:00"; the rewrite is internal, so it
  // does not re-enter this parse.
  const String shown = FormatTime(h, m, s);
  if (shown != text) {
    TFlagScope scope(FInternalCall);
    SetText(shown);
  }
}

// ---- Keys in the edit ----

void TVynTimePickerDropDown::KeyDown(Word& Key, TShiftState Shift) {
  // The masked edit consumes Up and Down: the key as it came is the step.
  const Word pressed = Key;
  TVynCustomDropDown::KeyDown(Key, Shift);
  if (IsAlt(Shift) || Shift.Contains(ssCtrl)) return;
  if (pressed != VK_UP && pressed != VK_DOWN) return;
  // Up steps the field down by one and Down steps it up.
  const Integer delta = pressed == VK_UP ? -1 : 1;
  const Integer caret = SelStart();
  const String text = GetText();
  const Char t = FormatSettings().TimeSeparator;
  const std::size_t p1 = Pos(t, text);
  Word h, m, s, ms;
  DecodeTime(FTime, h, m, s, ms);
  // Keeps the result in 0..n-1 for negative values too: for hour 0 stepped by -1, wrap(-1, 24) =
  // ((-1 % 24) + 24) % 24 = 23.
  auto wrap = [](Integer v, Integer n) { return (v % n + n) % n; };
  if (p1 > 0 && caret < static_cast<Integer>(p1)) {
    ChangeHour(wrap(h + delta, 24));
  } else {
    // Searches the text after the first separator. For "12:34:56", p1 is 3 and p2 is 3, so a caret
    // at 4 gives 1 < 3 and picks the minutes, while a caret at 6 gives 3 and picks the seconds.
    const std::size_t p2 = p1 > 0 ? Pos(t, text.substr(p1)) : 0;
    if (!FShowSeconds || (p1 > 0 && caret - static_cast<Integer>(p1) < static_cast<Integer>(p2)))
      ChangeMinute(wrap(m + delta, 60));
    else ChangeSecond(wrap(s + delta, 60));
  }
  // SetTime rewrites the text, so the caret is put back where the step was made.
  SetSelStart(caret);
}

void TVynTimePickerDropDown::ChangeField(Integer Index, Integer Value) {
  Word f[4];
  DecodeTime(FTime, f[0], f[1], f[2], f[3]);
  // f[3] holds the milliseconds, which are carried through unchanged. An unchanged value, or one
  // outside 0..23 for hours or 0..59 otherwise, changes nothing and fires no OnTimeChange.
  if (Value == f[Index] || Value < 0 || Value > (Index == 0 ? 23 : 59)) return;
  f[Index] = static_cast<Word>(Value);
  SetTime(EncodeTime(f[0], f[1], f[2], f[3]));
  if (OnTimeChange) OnTimeChange(this);
}

void TVynTimePickerDropDown::ChangeHour(Integer Value) { ChangeField(0, Value); }
void TVynTimePickerDropDown::ChangeMinute(Integer Value) { ChangeField(1, Value); }
void TVynTimePickerDropDown::ChangeSecond(Integer Value) { ChangeField(2, Value); }

// ---- The window ----

void TVynTimePickerDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  TDropDownForm* form = DropDownForm();
  if (!form) return;
  // The panel and watch are made once and reused when the window is rebuilt; only the panel's
  // height is reset each time.
  if (!FPanel) {
    FPanel = new TPanel(this);
    FPanel->FreeNotification(this);
    FPanel->SetBevelOuter(TPanelBevel::bvNone);
    FPanel->SetBevelInner(TPanelBevel::bvNone);
    FPanel->SetBorderWidth(0);
    FPanel->SetParent(form);
  }
  FPanel->SetBounds(0, 0, FPanel->Width(), 180);
  if (!FWatch) {
    FWatch = new TVynWatch(this);
    FWatch->FreeNotification(this);
    FWatch->SetParent(FPanel);
    FWatch->SetAlign(TAlign::alClient);
  }
  SetControl(FPanel);
}

void TVynTimePickerDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  if (!FPanel || !FWatch) return;
  // Sized free of the window: the window is then sized from the panel,
  // which fills it again once placed.
  FPanel->SetAlign(TAlign::alNone);
  FPanel->SetWidth(170);
  FPanel->SetHeight(170);
  if (TDropDownForm* form = DropDownForm()) {
    // A re-layout of the window's children.
    form->SetWidth(form->Width() + 1);
    form->SetWidth(form->Width() - 1);
    // The window stays open when it loses activation, so using the embedded picker does not close
    // it.
    form->SetCancelOnDeActivate(false);
  }
  FPanel->SetColor(DropDownColor());
  FWatch->SetAppearance(FWatchAppearance);
  FWatch->SetSettings(FWatchSettings);
  FWatch->SetShowAMPM(FShowWatchAMPM);
  FWatch->SetShowNumbers(FShowWatchNumbers);
  FWatch->SetAnimation(FAnimation);
  FWatch->SetAnimationFactor(FAnimationFactor);
  // The handler is detached while the watch gets this control's state, so pushing FTime does not
  // come back through WatchChange; in Auto mode the watch keeps its own time.
  FWatch->OnChange = TNotifyEvent();
  if (!FWatchSettings->Auto()) FWatch->SetTime(FTime);
  FWatch->OnChange = TNotifyEvent(this, &TVynTimePickerDropDown::WatchChange);
  ShowEmbeddedPicker();
}

void TVynTimePickerDropDown::DoHideDropDown(bool Cancel) {
  TVynCustomDropDown::DoHideDropDown(Cancel);
  if (!FWatch) return;
  // Cancelling puts the watch back to the kept time; otherwise the watch's time is taken over.
  if (Cancel) FWatch->SetTime(FTime);
  else SetTime(FWatch->Time());
}

void TVynTimePickerDropDown::AfterDropUp(TObject* Sender) {
  TVynCustomDropDown::AfterDropUp(Sender);
  if (FWatch) SetTime(FWatch->Time());
}

void TVynTimePickerDropDown::DropDownFormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // Step keys without Alt skip the base handling and are left to the watch; other keys, and any
  // key with Alt, go through the base as usual.
  if (!IsStepKey(Key) || IsAlt(Shift)) TVynCustomDropDown::DropDownFormKeyDown(Sender, Key, Shift);
  if (FWatch && DropDownForm() && DropDownForm()->Visible()) FWatch->WatchKeyDown(Key, Shift);
}

void TVynTimePickerDropDown::DropDownFormKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (!IsStepKey(Key) || IsAlt(Shift)) TVynCustomDropDown::DropDownFormKeyUp(Sender, Key, Shift);
}

void TVynTimePickerDropDown::DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  if (!IsStepKey(Key) || IsAlt(Shift)) TVynCustomDropDown::DropDownControlKeyDown(Sender, Key, Shift);
}

void TVynTimePickerDropDown::DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (!IsStepKey(Key) || IsAlt(Shift)) TVynCustomDropDown::DropDownControlKeyUp(Sender, Key, Shift);
}

void TVynTimePickerDropDown::DropDownControlKeyPress(TObject* Sender, Char& Key) {
  TVynCustomDropDown::DropDownControlKeyPress(Sender, Key);
}

void TVynTimePickerDropDown::SetComponentStyle(TZUVStyle AStyle) {
  TVynCustomDropDown::SetComponentStyle(AStyle);
  // Only the kept appearance is restyled; BeforeDropDown copies it into the watch the next time
  // the window opens.
  ApplyWatchStyle(FWatchAppearance, AStyle);
}

// ---- The clock and the embedded picker ----

void TVynTimePickerDropDown::WatchChange(TObject*) {
  if (!FWatch) return;
  // The embedded picker is updated, and OnTimeChange fired, only when it shows a different time,
  // so a change that came from the picker fires nothing again.
  if (FTimePicker && FShowTimePicker && PickerTime() != FWatch->Time()) {
    SetPickerTime(FWatch->Time());
    if (OnTimeChange) OnTimeChange(this);
  }
  SetTime(FWatch->Time());
}

void TVynTimePickerDropDown::TimePickerChange(TObject*) {
  // In Auto mode the picker does not drive the watch.
  if (!FTimePicker || !FWatch || FWatchSettings->Auto()) return;
  FWatch->SetTime(PickerTime());
}
