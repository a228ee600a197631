// The calculator picker: construction and the drop-down cycle, the
// arithmetic on the edit's text, the panel's buttons by tag, and the keys
// in the edit and in the calculator's window.
#include "gridlib/editors/VynCalculatorDropdown.h"

#include <cmath>
#include <limits>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

// Key-down and character messages in the edit go to the calculator's own handlers. Those handlers
// then call the inherited ones.
BEGIN_MESSAGE_MAP(TVynCalculatorDropdown)
  MESSAGE_HANDLER(WM_KEYDOWN, HandleCalcKeyDown)
  MESSAGE_HANDLER(WM_CHAR, HandleCalcChar)
END_MESSAGE_MAP

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
Char DecimalSeparator() { return FormatSettings().DecimalSeparator; }

// These values match the tag column of the button panel's table. Digit buttons use tags 0 to 9.
enum : Integer {
  kAdd = 10,
  kSubtract = 11,
  kMultiply = 12,
  kDivide = 13,
  kSign = 14,
  kPoint = 15,
  kClear = 16,
  kEquals = 17,
  kPercent = 18,
  kBlank = 30,
  kBack = 31,
  kClearEntry = 32,
  kMemoryClear = 33,
  kMemoryRecall = 34,
  kMemoryStore = 35,
  kMemoryAdd = 36,
  kSqrt = 37,
  kReciprocal = 38,
};

// The pending operation an operator button leaves (FPrevop): 0 add,
// 1 multiply, 2 subtract, 3 divide.
Integer PendingOf(Integer Tag) {
  // Divide and any other tag map to 3. Operator is only called with the four operator tags.
  switch (Tag) {
    case kAdd: return 0;
    case kSubtract: return 2;
    case kMultiply: return 1;
    default: return 3;
  }
}

// Any other character gives -1, which callers test before using the result.
Integer OperatorTag(Char Key) {
  switch (Key) {
    case u'+': return kAdd;
    case u'-': return kSubtract;
    case u'*': return kMultiply;
    case u'/': return kDivide;
    default: return -1;
  }
}

// The keyboard events of the platform (the control's key press and the
// form's preview) are skipped while the typed-value rules and the edit take
// a character whose key press already ran: each sees a character once.
class TStdEventsOff {
 public:
  TStdEventsOff(TControlStyle& Style, TCustomForm* Form) : style_(Style), form_(Form) {
    // The earlier state of both the flag and the key preview is recorded. The destructor restores
    // only what the constructor changed.
    had_ = style_.Contains(TControlStyleItem::csNoStdEvents);
    style_ += TControlStyleItem::csNoStdEvents;
    preview_ = form_ && form_->KeyPreview();
    if (preview_) form_->SetKeyPreview(false);
  }
  ~TStdEventsOff() {
    if (!had_) style_ -= TControlStyleItem::csNoStdEvents;
    if (preview_) form_->SetKeyPreview(true);
  }
  TStdEventsOff(const TStdEventsOff&) = delete;
  TStdEventsOff& operator=(const TStdEventsOff&) = delete;

 private:
  TControlStyle& style_;
  TCustomForm* form_;
  bool had_ = false, preview_ = false;
};

}  // namespace

// ---- Construction ------------------------------------------------------------------------------------

TVynCalculatorDropdown::TVynCalculatorDropdown(TComponent* AOwner)
    : TVynPickerDropDown(AOwner), FCalcButtonAppearance(new TButtonAppearance) {
  // The framework's constructor made the window with its own slot: the
  // panel comes with this one.
  if (!Designing(this)) CreateDropDownForm();
  // Only the panel fills the window: the header and footer are hidden below, and the width is
  // fixed at 230.
  SetDropDownColor(clWhite);
  SetDropDownWidth(230);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  SetEditType(TDropDownEditType::etFloat);
  // -1 means no operation is pending, and ApplyPendingOperation then just takes the shown number.
  FPrevop = -1;
  SetPrecision(2);
  FDecim = 0;
  FCalcClosed = true;
  FMVal = 0;
  // A new calculator shows 0.00 unmodified.
  SetModifiedState(false);
}

TVynCalculatorDropdown::~TVynCalculatorDropdown() {
  // The panel's click handler is unhooked, so a panel that outlives this object cannot call into
  // it.
  if (FVynButtonPanel) FVynButtonPanel->OnButtonClick = TButtonPanelClickEvent();
  delete FCalcButtonAppearance;
  FCalcButtonAppearance = nullptr;
}

void TVynCalculatorDropdown::Notification(TComponent* AComponent, TOperation Operation) {
  TVynCustomDropDown::Notification(AComponent, Operation);
  // The pointer to a removed panel is dropped, so later calls see null instead of a freed panel.
  if (Operation == TOperation::opRemove && AComponent == FVynButtonPanel) FVynButtonPanel = nullptr;
}

// ---- The drop-down cycle ---------------------------------------------------------------------------------

void TVynCalculatorDropdown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  TDropDownForm* form = DropDownForm();
  // There is no panel without a form, and an existing panel is never duplicated.
  if (!form || FVynButtonPanel) return;
  // The panel is owned by this component; FreeNotification lets Notification clear the pointer
  // when the panel goes away.
  FVynButtonPanel = new TCustomButtonPanel(this);
  FVynButtonPanel->FreeNotification(this);
  FVynButtonPanel->SetParent(form);
  // Marking the panel as hosted makes it skip its own Loaded set-up, its frame and its repaint on
  // appearance change.
  FVynButtonPanel->SetVynDropDown(this);
  FVynButtonPanel->SetHeight(150);
  FVynButtonPanel->InitButtons();
  SetControl(FVynButtonPanel);
  FVynButtonPanel->OnButtonClick = TButtonPanelClickEvent(this, &TVynCalculatorDropdown::ButtonPanelClick);
}

void TVynCalculatorDropdown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  if (TDropDownForm* form = DropDownForm()) form->SetCancelOnDeActivate(false);
  if (FVynButtonPanel) {
    // Sized free of the window, which is then sized from it (and filled by
    // it again once placed).
    FVynButtonPanel->SetAlign(TAlign::alNone);
    FVynButtonPanel->SetHeight(150);
    FVynButtonPanel->SetButtonAppearance(FCalcButtonAppearance);
    FVynButtonPanel->SetColor(DropDownColor());
    FVynButtonPanel->ArrangeButtons();
  }
  // FNewval makes the next digit start a new number instead of extending the shown text, and
  // FDecim 0 leaves decimal entry.
  FNewval = true;
  FDecim = 0;
  // CalculatorShowing relies on this flag together with the window's visibility.
  FCalcClosed = false;
}

bool TVynCalculatorDropdown::CalculatorShowing() const {
  return !FCalcClosed && DropDownForm() && DropDownForm()->Visible();
}

void TVynCalculatorDropdown::SetComponentStyle(TZUVStyle AStyle) {
  TVynCustomDropDown::SetComponentStyle(AStyle);
  const TVynButtonAppearance* s = ButtonAppearance();
  TButtonAppearance* a = FCalcButtonAppearance;
  a->SetBorderColor(s->BorderColor());
  a->SetBorderColorHot(s->BorderColorHot());
  a->SetBorderColorDown(s->BorderColorDown());
  a->SetColor(s->Color());
  a->SetColorTo(s->ColorTo());
  a->SetColorHot(s->ColorHot());
  a->SetColorHotTo(s->ColorHotTo());
  a->SetColorDown(s->ColorDown());
  a->SetColorDownTo(s->ColorDownTo());
  // The hot glow takes the style's ColorDownTo.
  a->SetGlowColorHot(s->ColorDownTo());
}

// ---- Value --------------------------------------------------------------------------------------------------

Extended TVynCalculatorDropdown::Value() {
  // Empty text is written as "0" before parsing, so the edit shows 0 afterwards.
  if (GetText().empty()) SetText(u"0");
  double v = 0;
  // Thousand separators are removed before parsing. Text that still fails to parse gives 0.
  return TryStrToFloat(StripThousandSeparators(GetText()), v) ? v : 0;
}

void TVynCalculatorDropdown::SetValue(Extended Value) {
  // Infinity and NaN are shown as "Error" instead of being formatted.
  if (!std::isfinite(Value)) {
    SetText(u"Error");
    return;
  }
  SetText(Format(u"%g", {static_cast<double>(Value)}));
}

void TVynCalculatorDropdown::SetShowThousandSeparator(bool Value) {
  if (FShowThousandSeparator == Value) return;
  FShowThousandSeparator = Value;
  // The value is read under the old edit type and written back under the new one, so the text is
  // reformatted with or without separators.
  const Extended v = this->Value();
  SetEditType(Value ? TDropDownEditType::etMoney : TDropDownEditType::etFloat);
  SetValue(v);
}

// ---- The arithmetic ---------------------------------------------------------------------------------------

Extended TVynCalculatorDropdown::ShownNumber() {
  try {
    const Extended v = GetFloatValue();
    // Infinity, NaN and unconvertible text all count as 0 in the arithmetic.
    return std::isfinite(v) ? v : 0;
  } catch (const EConvertError&) {
    return 0;
  }
}

void TVynCalculatorDropdown::WriteNumber(Extended Value) {
  // A result that is not finite is shown as "Error" instead of being passed to the float setter.
  if (std::isfinite(Value)) SetFloatValue(Value);
  else SetText(u"Error");
}

void TVynCalculatorDropdown::SetTextKept(const String& Value) {
  try {
    SetText(Value);
  } catch (const EConvertError&) {
    // Not a number the setter can format: the text stays as it was.
  }
}

void TVynCalculatorDropdown::AppendSeparator() {
  const String text = GetText();
  const Char dec = DecimalSeparator();
  // "Error" takes no separator.
  if (text != u"Error" && text.find(dec) == String::npos) SetTextKept(text + dec);
}

void TVynCalculatorDropdown::ApplyPendingOperation() {
  const String text = GetText();
  // "Error" or empty text is reset to 0 first, so a failed result counts as 0 in the next
  // operation.
  if (text.empty() || text == u"Error") SetText(u"0");
  const Extended x = ShownNumber();
  Extended r = FPrevval;
  switch (FPrevop) {
    // Example: FPrevval 12, pending multiply (1) and shown 3 give 36, which is stored and shown.
    case 0: r = FPrevval + x; break;
    case 1: r = FPrevval * x; break;
    case 2: r = FPrevval - x; break;
    case 3:
      // Dividing by zero shows "Error" and resets the accumulator to 0. FNewval is left unchanged.
      if (x == 0) {
        FPrevval = 0;
        SetText(u"Error");
        return;
      }
      r = FPrevval / x;
      break;
    // With nothing pending, the shown number becomes the accumulator.
    default: r = x; break;
  }
  // An overflow clears the accumulator.
  FPrevval = std::isfinite(r) ? r : 0;
  WriteNumber(FPrevval);
  // The next digit then starts a new operand instead of appending to the result.
  FNewval = true;
}

void TVynCalculatorDropdown::Operator(Integer Tag) {
  // The previous pending operation is applied first, so operators chain from left to right. For
  // example, 2 + 3 * shows 5 and then waits to multiply.
  ApplyPendingOperation();
  FPrevop = PendingOf(Tag);
}

void TVynCalculatorDropdown::Equals() {
  ApplyPendingOperation();
  if (GetText().empty()) SetText(u"0");
  FPrevop = -1;
  // After an error, the accumulator keeps the 0 set by the division check.
  if (GetText() != u"Error") FPrevval = ShownNumber();
}

void TVynCalculatorDropdown::CalcResult() { Equals(); }

void TVynCalculatorDropdown::Percent() {
  const String text = GetText();
  if (text.empty() || text == u"Error") SetText(u"0");
  const Extended x = ShownNumber();
  // Example: accumulator 200 and shown 5 give 10.
  SetValue(FPrevval * x / 100);
}

void TVynCalculatorDropdown::Clear() {
  SetText(u"0");
  FPrevval = 0;
  FPrevop = -1;
}

void TVynCalculatorDropdown::Digit(Integer D) {
  Extended v = ShownNumber();
  // A zero with no decimals yet, or a finished result, is replaced by the digit. Typing "0.0" then
  // 5 goes to the decimal branch because FDecim is above 0.
  if ((v == 0 && FDecim == 0) || FNewval) {
    SetText(IntToStr(D));
    FNewval = false;
  } else if (FDecim > 0) {
    // Nine decimals fill the divisor: it then stays at its largest value,
    // which marks the digits past them as adding nothing.
    constexpr Integer kFull = std::numeric_limits<Integer>::max();
    if (FDecim != kFull) {
      // Example: after the point FDecim is 10, so 5 added to 1 gives 1.5 and FDecim becomes 100; 2
      // then gives 1.52.
      v += static_cast<Extended>(D) / FDecim;
      FDecim = FDecim <= kFull / 10 ? FDecim * 10 : kFull;
    }
    WriteNumber(v);
  } else {
    WriteNumber(v * 10 + D);
  }
}

void TVynCalculatorDropdown::Back() {
  // Only while no operation is pending; on the general float form.
  if (FPrevop != -1) return;
  String s = FloatToStr(ShownNumber());
  // Example: 123.4 becomes "123."; a text the setter rejects leaves the edit unchanged.
  if (!s.empty()) s.pop_back();
  SetTextKept(s);
}

void TVynCalculatorDropdown::ButtonPanelClick(TObject*, Integer ButtonIndex) {
  // Indices outside the panel's list are ignored.
  if (!FVynButtonPanel || ButtonIndex < 0 || ButtonIndex >= FVynButtonPanel->Buttons()->Count()) return;
  BeforeInput();
  const Integer tag = FVynButtonPanel->Buttons()->Items(ButtonIndex)->Tag();
  // Operator, sign, clear, equals and percent tags leave decimal entry. Digits and the point do
  // not.
  if ((tag >= kAdd && tag <= kSign) || (tag >= kClear && tag <= kPercent)) FDecim = 0;
  if ((tag >= 0 && tag <= 9) || tag == kSign || tag == kPoint) {
    // Digits, sign and point add nothing once the text is at MaxLength. Other buttons still work.
    if (MaxLength() > 0 && static_cast<Integer>(GetText().size()) == MaxLength()) return;
  }
  if (tag >= 0 && tag <= 9) {
    Digit(tag);
  } else {
    switch (tag) {
      case kAdd:
      case kSubtract:
      case kMultiply:
      case kDivide: Operator(tag); break;
      case kSign: {
        const String text = GetText();
        // A text containing a minus loses its first character; any other text gains a leading
        // minus.
        if (text != u"Error") SetTextKept(text.find(u'-') != String::npos ? text.substr(1) : u"-" + text);
        break;
      }
      case kPoint: {
        AppendSeparator();
        // FDecim 10 makes the next digit count as tenths in Digit.
        FDecim = 10;
        // After a result, the point starts a new "0." operand.
        if (FNewval) SetText(u"0");
        FNewval = false;
        break;
      }
      case kClear:
      case kBlank:
      // The blank button, CE and C all clear both the shown value and the pending operation.
      case kClearEntry: Clear(); break;
      case kEquals: Equals(); break;
      case kPercent: Percent(); break;
      case kBack: Back(); break;
      case kMemoryClear: FMVal = 0; break;
      case kMemoryRecall: WriteNumber(FMVal); break;
      case kMemoryStore: FMVal = ShownNumber(); break;
      case kMemoryAdd: FMVal += ShownNumber(); break;
      case kSqrt: {
        const Extended v = ShownNumber();
        if (v < 0) SetText(u"Error");
        else WriteNumber(std::sqrt(v));
        break;
      }
      case kReciprocal: {
        const Extended v = ShownNumber();
        if (v == 0) SetText(u"Error");
        else WriteNumber(1 / v);
        break;
      }
      default: break;
    }
  }
  // Every handled click marks the value as modified, even when the text stays the same.
  SetModifiedState(true);
}

// ---- Keys in the calculator's window ---------------------------------------------------------------------

void TVynCalculatorDropdown::DropDownFormKeyPress(TObject* Sender, Char& Key) {
  TVynCustomDropDown::DropDownFormKeyPress(Sender, Key);
  BeforeInput();
  // The separator is appended before any other check, so it also applies when a digit would exceed
  // MaxLength.
  if (Key == DecimalSeparator()) AppendSeparator();
  if (IsDigit(Key) && MaxLength() > 0 && static_cast<Integer>(GetText().size()) >= MaxLength()) return;
  if (Key == u'\r') {
    Equals();
    // Enter finishes the calculation and then closes the calculator with false. Escape (27) closes
    // it with true and does not calculate.
    DoHideDropDown(false);
  } else if (Key == 27) {
    DoHideDropDown(true);
  } else if (Key == u'%') {
    Percent();
  } else if (OperatorTag(Key) >= 0) {
    Operator(OperatorTag(Key));
  } else if (IsDigit(Key)) {
    FNewval = false;
  } else if (Key == u'=') {
    Equals();
  } else if (Key == u'C' || Key == u'c') {
    Clear();
    // FNewval is set so that the next digit starts fresh after a clear.
    FNewval = true;
  }
}

void TVynCalculatorDropdown::DropDownFormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  TVynCustomDropDown::DropDownFormKeyDown(Sender, Key, Shift);
  // Tab and F4 close the calculator the same way Enter does, with false.
  if (Key == VK_TAB || Key == VK_F4) {
    DoHideDropDown(false);
  } else if (Key == VK_BACK) {
    String text = GetText();
    if (text == u"Error") {
      SetText(u"0");
    } else {
      if (!text.empty()) text.pop_back();
      // Removing the last character leaves "0" instead of empty text, and "Error" is reset
      // straight to "0".
      SetTextKept(text.empty() ? String(u"0") : text);
    }
  }
}

// ---- Keys in the edit ----------------------------------------------------------------------------------------

void TVynCalculatorDropdown::HandleCalcChar(TWMKey& Message) {
  // While designing, or when the editor is disabled, only the inherited handling runs.
  if (Designing(this) || !EditorEnabled()) {
    TVynCustomDropDown::HandleCharMessage(Message);
    return;
  }
  // The key press runs first and once: the typed-value rules would drop
  // the operator keys before it.
  if (DoKeyPress(Message)) return;
  // The standard events stay off until the end of this method, so they are not raised a second
  // time by the inherited handler.
  TStdEventsOff once(controlStyle_, GetParentForm(this));
  TVynCustomDropDown::HandleCharMessage(Message);
}

void TVynCalculatorDropdown::KeyPress(Char& Key) {
  // While the calculator window is closed, operator keys in the edit drive the arithmetic
  // directly.
  if (!CalculatorShowing()) {
    BeforeInput();
    if (Key == u'\r' || Key == u'=') {
      Equals();
    } else if (Key == u'%') {
      Percent();
    } else if (OperatorTag(Key) >= 0) {
      Operator(OperatorTag(Key));
    } else if (Key == u'C' || Key == u'c') {
      SetText(u"0");
      FNewval = true;
      FPrevop = -1;
    }
  }
  const Char dec = DecimalSeparator();
  // Only digits, the separator, backspace (8) and minus get through. Any other key, including the
  // operators handled above, is cancelled.
  if (!IsDigit(Key) && Key != dec && Key != 8 && Key != u'-') {
    Key = 0;
    return;
  }
  const String text = GetText();
  const Integer prefix = static_cast<Integer>(Prefix().size());
  if (IsDigit(Key) && (text == u"0" || FNewval)) {
    // The digit typed next stands alone.
    SetTextDirect(Prefix() + Suffix());
    SetSelStart(prefix);
    SetSelLength(0);
    FNewval = false;
  } else if (Key == 8 && text.size() == 1) {
    // Backspace on a single character leaves "0" instead of empty text, and the key is cancelled.
    SetText(u"0");
    SetSelStart(prefix);
    SetSelLength(0);
    Key = 0;
    return;
  } else if (Key == dec && text.find(dec) != String::npos) {
    // A second decimal separator is rejected.
    Key = 0;
    return;
  }
  TVynCustomDropDown::KeyPress(Key);
}

void TVynCalculatorDropdown::HandleCalcKeyDown(TWMKey& Message) {
  // The key code is read before the inherited handler runs.
  const Word key = Message.CharCode();
  TVynCustomDropDown::HandleKeyDownMessage(Message);
  if (key != VK_DELETE) return;
  const String text = GetText();
  // Delete that empties the text, or leaves "Error", writes "0".
  if (text.empty() || text == u"Error") SetText(u"0");
}
