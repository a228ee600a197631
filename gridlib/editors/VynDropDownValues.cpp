// TVynCustomDropDown's typed values: Text with Prefix and Suffix, the edit
// types' key filters, number formatting and money grouping, paste, cut and
// copy with their events, selection on focus and the modified state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"

using namespace grideditors;

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool IsLoadingNow(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csLoading); }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsAsciiLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool IsHexLetter(Char C) { return (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }
// The numeric types are etNumeric, etFloat and etMoney; etHex is not one of them, so the sign,
// length-limit and integral-digit rules below skip hex values.
bool NumericType(TDropDownEditType T) {
  return T == TDropDownEditType::etNumeric || T == TDropDownEditType::etFloat || T == TDropDownEditType::etMoney;
}
// Only the ASCII digits 0 to 9 count, so a value made only of signs and separators has no digit.
bool HasDigit(const String& S) { return std::any_of(S.begin(), S.end(), IsDigit); }
// The number a money value reads as, without its thousand separators and a
// trailing decimal separator; empty for a value that reads as 0.
String MoneyNumberText(const String& Text) {
  String s = StripThousandSeparators(Text);
  // With '.' as the thousand separator and ',' as the decimal separator, "1.234," becomes "1234"
  // and then "1234", so a number still being typed reads as its integral part.
  if (!s.empty() && s.back() == FormatSettings().DecimalSeparator) s.pop_back();
  if (s.empty() || s == u"-" || !HasDigit(s)) return String();
  return s;
}
// The number a value of a numeric type reads as, without its thousand
// separators; empty for a value that reads as 0 (a sign or a separator
// without digits is a number being typed) and for the other types.
String NumberText(TDropDownEditType Type, const String& Value) {
  switch (Type) {
    case TDropDownEditType::etNumeric:
    case TDropDownEditType::etFloat:
      // The literal "Error" and any value with no digit give an empty result, which callers read
      // as 0.
      return Value == u"Error" || !HasDigit(Value) ? String() : StripThousandSeparators(Value);
    case TDropDownEditType::etMoney: return MoneyNumberText(Value);
    default: return String();
  }
}
bool StartsWith(const String& S, const String& P) { return S.size() >= P.size() && S.compare(0, P.size(), P) == 0; }
bool EndsWith(const String& S, const String& P) {
  return S.size() >= P.size() && S.compare(S.size() - P.size(), P.size(), P) == 0;
}
// Returns -1 when C is absent, so callers can compare the result with selection positions and test
// it with >= 0.
Integer Find(const String& S, Char C) {
  const auto p = S.find(C);
  return p == String::npos ? -1 : static_cast<Integer>(p);
}

// One character in upper or lower case by the platform's locale rules; a
// surrogate half stays as it is, so that a pair is never split.
Char CaseOf(Char C, bool Upper) {
  if (IsSurrogate(C)) return C;
  const String s = Upper ? AnsiUpperCase(String(1, C)) : AnsiLowerCase(String(1, C));
  // A mapping that yields anything other than exactly one character leaves C unchanged, so one
  // typed key always stays one character.
  return s.size() == 1 ? s[0] : C;
}

// The integral digits of |X| in full (no rounding, no exponent).
String IntegralDigits(double X) {
  // 400 bytes holds the largest finite double's integral digits (about 309) with room to spare, so
  // "%.0f" is never cut short.
  char buf[400];
  // The sign is dropped here, and ApplyMoneyFormat puts it back itself.
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(std::fabs(X)));
  return Utf8ToString(buf);
}

String Grouped(const String& Digits, Char Separator) {
  String out;
  const std::size_t n = Digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes in front of each digit whose count of remaining digits is a multiple of 3:
    // for "1234567" it goes before i=1 and i=4, giving "1,234,567" when the separator is ','.
    if (i > 0 && (n - i) % 3 == 0) out += Separator;
    out += Digits[i];
  }
  return out;
}

// Saturated at the 64-bit range; NaN is 0.
Int64 TruncSaturated(double X) {
  if (std::isnan(X)) return 0;
  // As a double this constant rounds up to 2^63, so >= catches every value that does not fit in
  // Int64 before the cast.
  if (X >= 9223372036854775807.0) return std::numeric_limits<Int64>::max();
  if (X <= -9223372036854775808.0) return std::numeric_limits<Int64>::min();
  return static_cast<Int64>(std::trunc(X));
}

String FloatText(double X, SmallInt Precision, Char Kind) {
  // A negative precision means general "%g" form; otherwise the format is "%.<Precision><Kind>",
  // with Kind as the caller's format letter ('f' or 'n' here).
  if (Precision < 0) return Format(u"%g", {X});
  return Format(String(u"%.") + IntToStr(Integer(Precision)) + String(1, Kind), {X});
}

}  // namespace

// ---- Text with prefix and suffix ----------------------------------------------------------------------

String TVynCustomDropDown::RawText() { return EditText(); }

// Gives the value without its prefix and suffix. Each one is stripped only when the raw text
// actually starts or ends with it; with prefix "$" and suffix " kg", "$5 kg" gives "5".
String TVynCustomDropDown::GetText() {
  String raw = RawText();
  // A raw text shorter than the prefix and suffix together reads as an empty value.
  if (raw.size() < FPrefix.size() + FSuffix.size()) return String();
  if (!FPrefix.empty() && StartsWith(raw, FPrefix)) raw.erase(0, FPrefix.size());
  if (!FSuffix.empty() && EndsWith(raw, FSuffix)) raw.resize(raw.size() - FSuffix.size());
  return raw;
}

void TVynCustomDropDown::SetTextDirect(const String& Value) {
  // Writing only when the text differs means an identical text raises no change.
  if (RawText() != Value) SetTextBuf(Value.c_str());
}

// Sets the value as the program gives it: an empty numeric or hex value becomes "0", float and
// money values are reformatted to FPrecision, hex is uppercased, and the prefix and suffix are
// wrapped around it. The value then counts as unmodified.
void TVynCustomDropDown::SetText(const String& Value) {
  String v = Value;
  const TDropDownEditType t = FEditType;
  if (v.empty() && (NumericType(t) || t == TDropDownEditType::etHex)) v = u"0";
  if (FPrecision > 0 && !v.empty() && v != u"Error") {
    // Money uses the 'n' format letter and float uses 'f'; both go through EditStrToFloat, so a
    // value with thousand separators still converts.
    if (t == TDropDownEditType::etMoney) v = FloatText(EditStrToFloat(v), FPrecision, u'n');
    else if (t == TDropDownEditType::etFloat) v = FloatText(EditStrToFloat(v), FPrecision, u'f');
  }
  if (t == TDropDownEditType::etHex) v = AnsiUpperCase(v);
  SetTextDirect(FPrefix + v + FSuffix);
  SetModifiedState(false);
}

Extended TVynCustomDropDown::EditStrToFloat(const String& S) {
  const Char t = FormatSettings().ThousandSeparator;
  // Separators are stripped only when one is present; the text is otherwise given to StrToFloat
  // unchanged.
  return StrToFloat(S.find(t) != String::npos ? StripThousandSeparators(S) : S);
}

Extended TVynCustomDropDown::GetFloatValue() {
  const String text = GetText();
  switch (FEditType) {
    case TDropDownEditType::etString: {
      double v = 0;
      Integer code = 0;
      // Val reports in code whether the whole string parsed; a string that does not parse reads as
      // 0 instead of raising.
      Val(text, v, code);
      return code == 0 ? v : 0;
    }
    case TDropDownEditType::etNumeric:
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney: {
      const String number = NumberText(FEditType, text);
      // An empty number text (no digit, "Error" or a lone sign) reads as 0 rather than being given
      // to StrToFloat.
      return number.empty() ? 0 : StrToFloat(number);
    }
    case TDropDownEditType::etHex: return static_cast<Extended>(HexToInt(text));
    default: return 0;
  }
}

// True when the value reads as 0 under NumberText or parses as a float. Types that are not numeric
// always give an empty number, so for them every value reads.
bool TVynCustomDropDown::ValueReads(const String& Value) {
  const String number = NumberText(FEditType, Value);
  double v = 0;
  return number.empty() || TryStrToFloat(number, v);
}

bool TVynCustomDropDown::ReplacementReads(Integer From, Integer To, const String& Insert) {
  // From and To are positions in the value, without the prefix. The text is tested as it would be
  // with that range replaced by Insert, before anything is written.
  return ValueReads(ReplacedSelection(GetText(), From, To - From, Insert));
}

// SetText clears the modified state and this method then sets it, so a value set this way counts
// as modified.
void TVynCustomDropDown::SetFloatValue(Extended Value) {
  switch (FEditType) {
    case TDropDownEditType::etString:
    case TDropDownEditType::etFloat: SetText(FloatText(Value, FPrecision, u'f')); break;
    case TDropDownEditType::etNumeric: SetText(FloatText(Value, FPrecision, u'n')); break;
    case TDropDownEditType::etMoney:
      // Money is first written plainly with 'f' and then grouped by ApplyMoneyFormat from the text
      // it reads back.
      SetText(FloatText(Value, FPrecision, u'f'));
      ApplyMoneyFormat();
      break;
    // Hex takes the truncated integer part, held to the Int64 range, so a huge or NaN value cannot
    // overflow the conversion.
    case TDropDownEditType::etHex: SetText(IntToHex(TruncSaturated(Value), 0)); break;
    default: break;
  }
  SetModifiedState(true);
}

void TVynCustomDropDown::SetIntValue(Int64 Value) {
  switch (FEditType) {
    case TDropDownEditType::etNumeric:
    case TDropDownEditType::etFloat: SetText(IntToStr(Value)); break;
    case TDropDownEditType::etMoney:
      SetText(IntToStr(Value));
      ApplyMoneyFormat();
      break;
    case TDropDownEditType::etHex: SetText(IntToHex(Value, 0)); break;
    // For the text types the text stays as it is, but the value is still marked modified below.
    default: break;
  }
  SetModifiedState(true);
}

// Regroups the integral digits of a money value in place, keeping the sign and the typed fraction.
// It also moves the caret so that it stays the same distance from the end of the value.
void TVynCustomDropDown::ApplyMoneyFormat() {
  const String text = GetText();
  if (text.empty()) return;
  String value = text;
  const TFormatSettings& fs = FormatSettings();
  const Integer l0 = static_cast<Integer>(value.size());
  Integer s0 = 0, e0 = 0;
  GetSel(s0, e0);
  String sign;
  if (value[0] == u'-') {
    sign = u"-";
    value.erase(0, 1);
  }
  // A number in exponent form has no fraction of its own: its digits are
  // the float's.
  String fraction;
  const bool exponent = value.find_first_of(u"Ee") != String::npos;
  // The fraction runs from the decimal separator, taking at most 255 characters. It is taken as
  // typed, so trailing zeros and a bare separator survive the regrouping.
  if (const auto p = value.find(fs.DecimalSeparator); p != String::npos && !exponent) fraction = value.substr(p, 255);
  const String numberText = MoneyNumberText(text);
  // A value that reads as 0 (empty, "-" or no digits) gives the digits "0".
  const double number = numberText.empty() ? 0 : EditStrToFloat(numberText);
  // The float's own integral digits, however large: a value beyond the
  // 64-bit range keeps its digits.
  if (!std::isfinite(number)) return;
  String digits = IntegralDigits(number);
  if (FAutoThousandSeparator) digits = Grouped(digits, fs.ThousandSeparator);
  const String newValue = sign + digits + fraction;
  // Grouped as it stands: nothing to put back and no change to swallow.
  const String newText = FPrefix + newValue + FSuffix;
  // When the text will change, FBlockChange is set so that Change swallows the change raised by
  // this write. When it will not change, the flag is left cleared.
  FBlockChange = newText != RawText();
  if (!FBlockChange) return;
  const SmallInt precision = FPrecision;
  // FPrecision is held at 0 for the write and restored afterwards, including when SetTextBuf
  // throws.
  FPrecision = 0;
  try {
    SetTextBuf(newText.c_str());
  } catch (...) {
    FPrecision = precision;
    throw;
  }
  FPrecision = precision;
  // The caret keeps its distance from the end of the value: with prefix "$", raw "$1234" and the
  // caret at 5 (l0 = 4), the new value "1,234" gives 5 + 5 - 4 = 6, the end of "$1,234".
  const Integer caret = std::max<Integer>(0, static_cast<Integer>(newValue.size()) + s0 - l0);
  SetSel(caret, caret);
}

void TVynCustomDropDown::SetEditType(TDropDownEditType Value) {
  if (FEditType == Value) return;
  FEditType = Value;
  // Switching to password masks the text with '*' and turns undo off. The window is recreated when
  // it already exists.
  if (Value == TDropDownEditType::etPassword) {
    SetPasswordChar(u'*');
    FCanUndo = false;
    if (HandleAllocated()) RecreateWnd();
  } else {
    SetPasswordChar(0);
  }
  // The current value is tested with ClassifyNumber. For numeric it is reset to 0 unless the
  // result is 0, for float and money when the result is above 1, and for hex unless the result is
  // 0 or 5.
  const Integer kind = ClassifyNumber(GetText());
  switch (Value) {
    case TDropDownEditType::etNumeric:
      if (kind != 0) SetIntValue(0);
      break;
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney:
      if (kind > 1) SetFloatValue(0);
      break;
    case TDropDownEditType::etHex:
      if (kind != 0 && kind != 5) SetIntValue(0);
      break;
    default: break;
  }
  // Only at design time does switching to etFloat with no precision give it a precision of 2.
  if (Designing(this) && Value == TDropDownEditType::etFloat && FPrecision == 0) FPrecision = 2;
}

void TVynCustomDropDown::SetPrecision(SmallInt Value) {
  if (FPrecision == Value) return;
  // A precision set on any other edit type is ignored and FPrecision keeps its old value.
  if (FEditType != TDropDownEditType::etString && FEditType != TDropDownEditType::etFloat &&
      FEditType != TDropDownEditType::etMoney)
    return;
  FPrecision = Value;
  // The value is rewritten at the new precision, or reset to 0 when ClassifyNumber puts it above
  // 1.
  if (ClassifyNumber(GetText()) > 1) SetFloatValue(0);
  else SetFloatValue(GetFloatValue());
}

// ---- Selection ----------------------------------------------------------------------------------------

void TVynCustomDropDown::GetSel(Integer& Start, Integer& End) {
  DWORD s = 0, e = 0;
  // Without a window handle both positions stay 0.
  if (HandleAllocated()) SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  Start = static_cast<Integer>(s);
  End = static_cast<Integer>(e);
}

void TVynCustomDropDown::SetSel(Integer Start, Integer End) {
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(Start), static_cast<LPARAM>(End));
}

TVynCustomDropDown::TValueSelection TVynCustomDropDown::ValueSelection() {
  TValueSelection v;
  v.Value = GetText();
  // The prefix length is counted only when the raw text really starts with the prefix.
  v.Prefix = StartsWith(RawText(), FPrefix) ? static_cast<Integer>(FPrefix.size()) : 0;
  Integer s = 0, e = 0;
  GetSel(s, e);
  // The start and end are put in order, made relative to the value and clamped to it. With prefix
  // "$", value "12" and a raw selection of 0..3, this gives Start 0 and End 2.
  v.Start = std::clamp<Integer>(std::min(s, e) - v.Prefix, 0, v.Length());
  v.End = std::clamp<Integer>(std::max(s, e) - v.Prefix, 0, v.Length());
  return v;
}

bool TVynCustomDropDown::WholeValueSelected() {
  const TValueSelection v = ValueSelection();
  // An empty value never counts as wholly selected, so typing into it does not set FBlockChange.
  return v.Length() > 0 && v.Start == 0 && v.End == v.Length();
}

void TVynCustomDropDown::SelectAll() {
  const Integer p = static_cast<Integer>(FPrefix.size());
  // Selects the value only, leaving the prefix and suffix out.
  SetSel(p, p + static_cast<Integer>(GetText().size()));
}

void TVynCustomDropDown::SelectAfterDecimal() {
  const Integer p = static_cast<Integer>(FPrefix.size());
  const Integer d = Find(GetText(), FormatSettings().DecimalSeparator);
  // Without a decimal separator the caret goes to the start of the value.
  const Integer at = d >= 0 ? p + d + 1 : p;
  SetSel(at, at);
}

void TVynCustomDropDown::SelectBeforeDecimal() {
  const Integer p = static_cast<Integer>(FPrefix.size());
  const Integer d = Find(GetText(), FormatSettings().DecimalSeparator);
  const Integer at = d >= 0 ? p + d : p;
  SetSel(at, at);
}

void TVynCustomDropDown::ClampSelection() {
  const TValueSelection v = ValueSelection();
  Integer s = 0, e = 0;
  GetSel(s, e);
  const Integer cs = v.Prefix + v.Start, ce = v.Prefix + v.End;
  // The selection is written only when it reached into the prefix or suffix, so a selection
  // already inside the value sends no message.
  if (cs != std::min(s, e) || ce != std::max(s, e)) SetSel(cs, ce);
}

void TVynCustomDropDown::SetModifiedState(bool Value) {
  // Ignored while loading, when the editor is disabled or read-only. Otherwise the window's
  // Modified flag and FIsModified are kept in step.
  if (IsLoadingNow(this) || !FEditorEnabled || ReadOnly()) return;
  SetModified(Value);
  FIsModified = Value;
}

Integer TVynCustomDropDown::CharFromPos(TPoint P) {
  if (!HandleAllocated()) return 0;
  // Only the low word of the result, the character index, is kept; without a handle the result is
  // 0.
  return LOWORD(SendMessageW(Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(P.X, P.Y)));
}

void TVynCustomDropDown::Change() {
  // A change the value's own rules made, or a key typed over the whole
  // value, tells nothing.
  if (FBlockChange) {
    // The flag swallows exactly one change and is cleared by it.
    FBlockChange = false;
    return;
  }
  TCustomMaskEdit::Change();
}

// ---- Characters -----------------------------------------------------------------------------------------

void TVynCustomDropDown::ToggleSign() {
  const TValueSelection v = ValueSelection();
  String value = v.Value;
  Integer caret = v.Start;
  // When the whole value is selected, the key replaces it with "-" and the caret goes after the
  // sign. Otherwise a leading '-' is removed or added, and the caret moves with the text.
  if (WholeValueSelected()) {
    value = u"-";
    caret = 1;
  } else if (!value.empty() && value[0] == u'-') {
    value.erase(0, 1);
    caret = std::max(0, caret - 1);
  } else {
    value.insert(0, 1, u'-');
    ++caret;
  }
  SetTextDirect(FPrefix + value + FSuffix);
  SetSel(v.Prefix + caret, v.Prefix + caret);
}

// Tells whether a separator typed at Caret fits the existing thousand groups. No existing
// separator may be within 2 characters, and the nearest one must be at most 3 away. Positions are
// 1-based and rebased after each separator. For "1,234" with ',' as the separator and the caret at
// 5, the distance is 3, so it fits; with the caret at 3 the distance is 1, so it does not.
bool TVynCustomDropDown::SeparatorFitsGroups(Integer Caret, const String& Value) {
  const Char t = FormatSettings().ThousandSeparator;
  Integer c = Caret;
  String d = Value;
  Integer smallest = std::numeric_limits<Integer>::max();
  for (auto p = d.find(t); p != String::npos; p = d.find(t)) {
    const Integer pos = static_cast<Integer>(p) + 1;
    const Integer dist = std::abs(pos - c);
    smallest = std::min(smallest, dist);
    if (dist < 3) return false;
    if (c > pos) c -= pos;
    d.erase(0, static_cast<std::size_t>(pos));
  }
  // With no separator in Value the smallest distance stays at its maximum and the result is false;
  // FloatCharacter calls this only when a separator exists.
  return smallest <= 3;
}

bool TVynCustomDropDown::FloatCharacter(Char& Key) {
  const TFormatSettings& fs = FormatSettings();
  const Char dec = fs.DecimalSeparator, thousand = fs.ThousandSeparator;
  const bool money = FEditType == TDropDownEditType::etMoney;
  const TValueSelection v = ValueSelection();
  if (!money) {
    // Outside money, a ',' or '.' that is neither the decimal nor the thousand separator is
    // refused.
    if ((Key == u',' || Key == u'.') && Key != dec && Key != thousand) return false;
    if (!(Key == u'\t' || Key == u',' || Key == u'-' || Key == u'.' || IsDigit(Key))) return false;
  } else if (!(Key == u'\t' || Key == u'-' || Key == dec || IsDigit(Key))) {
    return false;
  }
  const Integer decPos = Find(v.Value, dec);
  if (Key == dec) {
    // Money takes a decimal separator only when there is none yet and a precision is set. Float
    // also takes one that replaces the existing separator inside the selection.
    const bool ok = money ? (decPos < 0 && FPrecision != 0)
                          : ((decPos >= 0 && v.Start <= decPos && decPos < v.End) || (decPos < 0 && FPrecision != 0));
    if (!ok) {
      if (FPrecision > 0) {
        // A refused separator with a precision set moves the caret past the existing separator.
        // For money with the whole value selected, the text is first set to "0,0".
        if (money && WholeValueSelected()) SetText(u"0,0");
        SelectAfterDecimal();
      }
      return false;
    }
  }
  // Here a ',' that is not the thousand separator is the decimal separator; when the value already
  // has one, it is accepted only if the selection covers the existing comma.
  if (!money && Key == u',' && Key != thousand && Find(v.Value, u',') >= 0) {
    const Integer comma = Find(v.Value, u',');
    if (!(v.Start <= comma && comma < v.End)) return false;
  }
  if ((Key == thousand || Key == dec) && Find(v.Value, thousand) >= 0 && !SeparatorFitsGroups(v.Start, v.Value))
    return false;
  // A digit typed in a full fraction overwrites the next digit. With precision 2, "1.23" and the
  // caret at 3, the "3" is selected and replaced; with the caret at 4, past the last digit, the
  // key is refused.
  if (IsDigit(Key) && FPrecision > 0 && v.Start == v.End && decPos >= 0 && v.Start > decPos) {
    const Integer decimals = v.Length() - decPos - 1;
    if (decimals >= FPrecision && v.Length() - v.Start <= FPrecision) {
      if (v.Start >= v.Length()) return false;
      SetSel(v.Prefix + v.Start, v.Prefix + v.Start + 1);
    }
  }
  if (Key == dec && v.Value.empty() && v.Start == 0) {
    // A decimal separator typed into an empty value gives "0" followed by the separator, with the
    // caret after it.
    SetTextDirect(FPrefix + u"0" + String(1, dec) + FSuffix);
    SetSel(v.Prefix + 2, v.Prefix + 2);
    return false;
  }
  // The minus key is never typed as a character: it toggles the sign when FSigned is set and is
  // swallowed otherwise.
  if (Key == u'-') {
    if (FSigned) ToggleSign();
    return false;
  }
  return true;
}

// Returns whether the key goes on to the window, and may change Key first, as the case types do.
bool TVynCustomDropDown::TypeCharacter(Char& Key, const TWMKey&) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (FEditType) {
    case TDropDownEditType::etString:
    case TDropDownEditType::etPassword: return true;
    case TDropDownEditType::etNumeric:
      if (Key == u'-') {
        if (FSigned) ToggleSign();
        return false;
      }
      // For numeric values, any key typed with Ctrl held passes this filter.
      return Key == u'\t' || IsDigit(Key) || ctrl;
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney: return FloatCharacter(Key);
    case TDropDownEditType::etUppercase: Key = CaseOf(Key, true); return true;
    case TDropDownEditType::etLowerCase: Key = CaseOf(Key, false); return true;
    case TDropDownEditType::etMixedCase: return true;
    case TDropDownEditType::etRange: {
      if (!(Key == u'\t' || IsDigit(Key) || IsRangeSeparator(Key))) return false;
      if (IsRangeSeparator(Key)) {
        const TValueSelection v = ValueSelection();
        // A range separator cannot open the value or stand next to another separator on either
        // side of the selection.
        if (v.Start == 0) return false;
        if (IsRangeSeparator(v.Value[static_cast<std::size_t>(v.Start - 1)])) return false;
        if (v.End < v.Length() && IsRangeSeparator(v.Value[static_cast<std::size_t>(v.End)])) return false;
      }
      return true;
    }
    case TDropDownEditType::etHex: return Key == u'\t' || Key == u'-' || IsDigit(Key) || IsHexLetter(Key);
    case TDropDownEditType::etAlphaNumeric: return Key == u'\t' || IsDigit(Key) || IsAsciiLetter(Key);
    // Only the characters in FValidChars are accepted; tab is refused unless it is one of them.
    case TDropDownEditType::etValidChars: return FValidChars.find(Key) != String::npos;
  }
  return false;
}

bool TVynCustomDropDown::TypedKeyReads(Char Key) {
  // The edit window types no control character.
  if (Key < 32 || Key == 127) return true;
  const TValueSelection v = ValueSelection();
  // The typed key is tested as a replacement for the selection, so a key that would leave an
  // unreadable number is refused before the window sees it.
  return ReplacementReads(v.Start, v.End, String(1, Key));
}

// The key goes through these checks in order. Each one either swallows the key, passes it to the
// window, or lets it on to the next. Every exit runs finish.
void TVynCustomDropDown::HandleCharMessage(TWMKey& Message) {
  if (Designing(this)) {
    InheritedMessage(Message);
    return;
  }
  if (!FEditorEnabled) return;
  Char key = static_cast<Char>(Message.CharCode());
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const String before = RawText();
  auto pass = [&] {
    // The window gets key rather than the original code, so the keypad and case changes made below
    // reach it.
    Message.WParam = key;
    InheritedMessage(Message);
  };
  auto finish = [&] {
    // A key that changed nothing leaves no change to swallow.
    if (FBlockChange && RawText() == before) FBlockChange = false;
    if (HandleAllocated() && Modified()) FIsModified = true;
  };
  // A selection the program put into the prefix or the suffix: what is
  // typed goes into the value, never into them.
  if (!FPrefix.empty() || !FSuffix.empty()) ClampSelection();
  // Typing over the whole value tells no change for this key.
  if (WholeValueSelected()) FBlockChange = true;
  // Ctrl+Enter finishes
  if (ctrl && (key == u'\r' || key == u'\n')) {
    // Ctrl+Enter is claimed and never reaches the window.
    Message.Result = 1;
    finish();
    return;
  }
  // Enter fires OnKeyPress and goes no further.
  if (key == u'\r') {
    Char k = key;
    // The handler gets a copy, so a key it changes has no effect here.
    if (OnKeyPress) OnKeyPress(this, k);
    // Without default handling, Return is posted to the parent. The window gets it only when the
    // form previews keys; otherwise the parent gets the key-up too. With default handling, only
    // OnKeyPress fires.
    if (!FDefaultHandling && Parent()) {
      PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
      TCustomForm* form = GetParentForm(this);
      if (form && form->KeyPreview()) pass();
      else PostMessageW(Parent()->Handle(), WM_KEYUP, VK_RETURN, 0);
    }
    finish();
    return;
  }
  // Escape
  if (key == 27) {
    if (!FDefaultHandling && Parent()) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->KeyPreview()) {
        pass();
      } else {
        PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(Parent()->Handle(), WM_KEYUP, VK_ESCAPE, 0);
      }
      finish();
      return;
    }
    // With default handling and undo on, Escape goes on to the edit-type checks below like any
    // other key.
    if (!FCanUndo) {
      pass();
      finish();
      return;
    }
  }
  // Clipboard keys pass on
  if (ctrl && (key == 3 || key == 22 || key == 24)) {
    pass();
    finish();
    return;
  }
  // The keypad's decimal key.
  const TFormatSettings& fs = FormatSettings();
  // When FExcelStyleDecimalSeparator is set, a '.' or ',' with that LParam bit set becomes the
  // locale's decimal separator.
  if (FExcelStyleDecimalSeparator && (key == u'.' || key == u',') && (Message.LParam & (LPARAM(1) << 22)))
    key = fs.DecimalSeparator;
  const TValueSelection v = ValueSelection();
  // Backspace never eats into the prefix.
  if (key == 8 && !FPrefix.empty() && v.Start == v.End && v.Start <= 0) {
    finish();
    return;
  }
  // The integral digits at their limit.
  if (FLengthLimit > 0 && NumericType(FEditType) && v.Start == v.End) {
    const Integer decPos = Find(v.Value, fs.DecimalSeparator);
    const String integral = decPos >= 0 ? v.Value.substr(0, static_cast<std::size_t>(decPos)) : v.Value;
    const Integer digits = static_cast<Integer>(std::count_if(integral.begin(), integral.end(), IsDigit));
    const bool beforeSeparator = decPos < 0 || v.Start <= decPos;
    if (digits >= FLengthLimit && beforeSeparator && key != 8 && key != fs.DecimalSeparator &&
        !(key == u'-' && FSigned)) {
      finish();
      return;
    }
  }
  // Backspace, unless what it leaves of a number does not read.
  if (key == 8) {
    // The range tested is the selection, or the one character before the caret.
    if (!ReplacementReads(v.Start < v.End ? v.Start : std::max(0, v.Start - 1), v.End, String())) {
      finish();
      return;
    }
    const bool whole = WholeValueSelected();
    pass();
    // A Backspace over the whole value had its own change swallowed, so the change is raised here
    // directly and the clearing is still told once.
    if (whole) TCustomMaskEdit::Change();
    finish();
    return;
  }
  // Ctrl+line feed finishes
  if (ctrl && key == u'\n') {
    finish();
    return;
  }
  if (key == u'-' && NumericType(FEditType) && !FSigned) {
    finish();
    return;
  }
  // A character typed in front of a leading sign goes after it, so that
  // a typed number always reads as one.
  if (NumericType(FEditType) && key != u'-' && v.Start == 0 && v.End == 0 && !v.Value.empty() && v.Value[0] == u'-')
    SetSel(v.Prefix + 1, v.Prefix + 1);
  // The edit type decides.
  const Integer selStart = v.Prefix + v.Start;
  // selStart is taken before the window inserts the key, so in mixed case the caret lands right
  // after the typed character once ProperCase has rewritten the text.
  if (TypeCharacter(key, Message) && TypedKeyReads(key)) {
    pass();
    switch (FEditType) {
      case TDropDownEditType::etString:
      case TDropDownEditType::etPassword:
      case TDropDownEditType::etRange: SetModifiedState(true); break;
      case TDropDownEditType::etMixedCase: {
        const String value = GetText();
        const String proper = ProperCase(value);
        if (proper != value) SetTextDirect(FPrefix + proper + FSuffix);
        SetSel(selStart + 1, selStart + 1);
        break;
      }
      case TDropDownEditType::etMoney: {
        const String value = GetText();
        // Money regroups after every accepted key except the decimal separator, and not while the
        // value is empty or only "-".
        if (key != fs.DecimalSeparator && !value.empty() && value != u"-") {
          if (HandleAllocated() && Modified()) SetModifiedState(true);
          ApplyMoneyFormat();
        }
        break;
      }
      default: break;
    }
  }
  finish();
}

// ---- Keys of the value ----------------------------------------------------------------------------------

bool TVynCustomDropDown::EditingKeyDown(TWMKey& Message) {
  // Returns whether the key-down goes on to the window. With FReturnIsTab, Return is rewritten as
  // Tab, and a Tab key-down is posted when the control is visible.
  Word key = Message.CharCode();
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (FReturnIsTab && key == VK_RETURN) {
    key = VK_TAB;
    Message.SetCharCode(VK_TAB);
    if (Visible()) PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  // Deleting keys delete within the value, never the prefix or the suffix,
  // whatever selection the program set.
  if ((key == VK_DELETE || key == VK_BACK) && (!FPrefix.empty() || !FSuffix.empty())) ClampSelection();
  const TValueSelection v = ValueSelection();
  // With a suffix, Right and Delete at the end of the value are refused, so the caret never enters
  // the suffix.
  if (!FSuffix.empty() && (key == VK_RIGHT || key == VK_DELETE) && v.Start >= v.Length() && v.End >= v.Length())
    return false;
  // Delete (Shift+Delete cuts) leaves a number that reads. With Ctrl and
  // nothing selected the window deletes up to a word's end, which it
  // decides: every end it may reach must leave a number that reads.
  if (key == VK_DELETE && !shift) {
    if (v.Start < v.End) return ReplacementReads(v.Start, v.End, String());
    // Without Ctrl only one character is checked. With Ctrl every possible end up to the value's
    // length is checked: for "12" with the caret at 0, ends 1 and 2.
    const Integer last = GetKeyState(VK_CONTROL) < 0 ? v.Length() : std::min(v.End + 1, v.Length());
    for (Integer to = v.End + 1; to <= last; ++to)
      if (!ReplacementReads(v.Start, to, String())) return false;
  }
  if (!FPrefix.empty()) {
    const Integer p = v.Prefix;
    if (key == VK_LEFT && v.Start <= 0 && v.End <= 0) return false;
    if (key == VK_BACK && v.Start <= 0 && v.End <= 0) return false;
    if (key == VK_HOME) {
      // Shift+Home selects from the end of the selection back to the start of the value, and
      // Shift+End from its start to the end of the value. Both stop at the prefix.
      if (shift) SetSel(p + v.End, p);
      else SetSel(p, p);
      return false;
    }
    if (key == VK_END) {
      if (shift) SetSel(p + v.Start, p + v.Length());
      else SetSel(p + v.Length(), p + v.Length());
      return false;
    }
  }
  return true;
}

void TVynCustomDropDown::AfterEditingKeyDown(TWMKey& Message) {
  // A Delete that went through marks the value modified, and money is regrouped.
  if (Message.CharCode() == VK_DELETE) {
    SetModifiedState(true);
    if (FEditType == TDropDownEditType::etMoney) ApplyMoneyFormat();
  }
  // The caret never stays inside the prefix.
  Integer s = 0, e = 0;
  GetSel(s, e);
  const Integer p = StartsWith(RawText(), FPrefix) ? static_cast<Integer>(FPrefix.size()) : 0;
  // Each end of the selection inside the prefix is pushed to the value's start.
  if (s < p || e < p) SetSel(std::max(s, p), std::max(e, p));
}

// ---- Mouse and focus -------------------------------------------------------------------------------------

void TVynCustomDropDown::WMLButtonDown(TWMMouse& Message) {
  // A disabled editor passes the press on and then acts as a click on the drop button.
  if (!FEditorEnabled) {
    InheritedMessage(Message);
    DropButtonClick(this);
    return;
  }
  Integer s = 0, e = 0;
  GetSel(s, e);
  if (HandleAllocated() && Focused() && s != e) {
    const Integer at = CharFromPos(Message.Point());
    if (at >= std::min(s, e) && at < std::max(s, e)) {
      // A press inside the selection keeps it until the release.
      FButtonDown = true;
      return;
    }
  }
  InheritedMessage(Message);
}

void TVynCustomDropDown::WMLButtonUp(TWMMouse& Message) {
  if (FButtonDown) {
    FButtonDown = false;
    const Integer at = CharFromPos(Message.Point());
    SetSel(at, at);
  }
  InheritedMessage(Message);
  // After the release the selection is pulled back into the value; a disabled or read-only editor
  // draws its focus frame.
  if (FEditorEnabled) ClampSelection();
  if (!FEditorEnabled || ReadOnly()) DrawFocusFrame();
}

void TVynCustomDropDown::HandleSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (IsLoadingNow(this)) return;
  // A disabled editor hides the caret on focus.
  if (!FEditorEnabled) {
    HideCaret(Handle());
    Invalidate();
    return;
  }
  if (AutoSelect()) SelectAll();
  else if (FEditType == TDropDownEditType::etFloat || FEditType == TDropDownEditType::etMoney) SelectBeforeDecimal();
}

void TVynCustomDropDown::ReformatOnExit() {
  const bool floatLike = FEditType == TDropDownEditType::etFloat || FEditType == TDropDownEditType::etMoney;
  // The value is rewritten at its precision on exit, keeping the modified state it had before. An
  // empty value is left alone only when FAllowNumericNullValue allows it.
  if (FPrecision > 0 && floatLike && (!GetText().empty() || !FAllowNumericNullValue)) {
    const bool modified = FIsModified;
    SetFloatValue(GetFloatValue());
    SetModifiedState(modified);
  }
  // An empty value that may not stay empty becomes 0 for numeric, float and money.
  if (GetText().empty() && !FAllowNumericNullValue) {
    if (FEditType == TDropDownEditType::etNumeric) SetText(u"0");
    else if (floatLike) SetFloatValue(0);
  }
}

void TVynCustomDropDown::HandleKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (IsLoadingNow(this)) return;
  ReformatOnExit();
  if (!FEditorEnabled) Invalidate();
}

void TVynCustomDropDown::HandleWantSpecialKey(TMessage& Message) {
  Word key = Message.CharCode();
  if (TCustomForm* form = GetParentForm(this)) {
    // Escape with undo on and no key preview selects the value and clears the modified state. key
    // becomes 0, so this Escape is not claimed below; with default handling it is also posted to
    // the parent.
    if (key == VK_ESCAPE && FCanUndo && !form->KeyPreview()) {
      SelectAll();
      SetModifiedState(false);
      key = 0;
      if (Parent() && FDefaultHandling) {
        PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(Parent()->Handle(), WM_KEYUP, VK_ESCAPE, 0);
      }
    } else if (key == VK_RETURN && FDefaultHandling && !form->KeyPreview() && Parent() && Parent()->Focused()) {
      PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
      PostMessageW(Parent()->Handle(), WM_KEYUP, VK_RETURN, 0);
    }
  }
  InheritedMessage(Message);
  // Return and Escape are claimed as wanted keys, except the Escape handled above.
  if (key == VK_RETURN || key == VK_ESCAPE) Message.Result = 1;
}

// ---- Clipboard ---------------------------------------------------------------------------------------------

void TVynCustomDropDown::WMCopy(TMessage& Message) {
  bool allow = true;
  // While FBlockCopy is set (WMCut holds it in a flag scope) no copy event fires. The flag is
  // cleared after every copy either way.
  if (!FBlockCopy && OnClipboardCopy) {
    const TValueSelection v = ValueSelection();
    OnClipboardCopy(this, v.Value.substr(static_cast<std::size_t>(v.Start), static_cast<std::size_t>(v.End - v.Start)),
                    allow);
  }
  FBlockCopy = false;
  if (allow) InheritedMessage(Message);
}

void TVynCustomDropDown::WMCut(TMessage& Message) {
  // A disabled or read-only editor cuts nothing, and the message is not passed on.
  if (!FEditorEnabled || ReadOnly()) return;
  // What is cut is the value's part of the selection (as the event says),
  // and only when what is left of a number reads.
  if (!FPrefix.empty() || !FSuffix.empty()) ClampSelection();
  const TValueSelection v = ValueSelection();
  // A cut that would leave an unreadable number does nothing.
  if (!ReplacementReads(v.Start, v.End, String())) return;
  TFlagScope block(FBlockCopy);
  bool allow = true;
  if (OnClipboardCut) {
    OnClipboardCut(this, v.Value.substr(static_cast<std::size_t>(v.Start), static_cast<std::size_t>(v.End - v.Start)),
                   allow);
  }
  if (allow) InheritedMessage(Message);
}

void TVynCustomDropDown::WMPaste(TMessage&) {
  if (ReadOnly()) return;
  TClipboard* clipboard = Clipboard();
  // Only text formats are pasted; the window never runs its own paste, since PasteText writes the
  // value itself.
  if (!clipboard->HasFormat(CF_UNICODETEXT) && !clipboard->HasFormat(CF_TEXT)) return;
  PasteText();
}

void TVynCustomDropDown::PasteText() {
  const String clip = Clipboard()->AsText();
  const TValueSelection v = ValueSelection();
  // The handler sees the whole value as it would read after the paste, before any length or type
  // check.
  const String newValue =
      v.Value.substr(0, static_cast<std::size_t>(v.Start)) + clip + v.Value.substr(static_cast<std::size_t>(v.End));
  bool allow = true;
  if (OnClipboardPaste) OnClipboardPaste(this, newValue, allow);
  if (!allow) return;
  const Integer clipLength = static_cast<Integer>(clip.size());
  // Lengths are counted in the value only. With MaxLength 5 and "123" with one character selected,
  // pasting "456" gives 3 + 3 - 1 = 5, which is allowed.
  if (MaxLength() > 0 && clipLength + v.Length() - (v.End - v.Start) > MaxLength()) return;
  const TFormatSettings& fs = FormatSettings();
  const bool hasMinus = newValue.find(u'-') != String::npos;
  bool accepted = false;
  switch (FEditType) {
    case TDropDownEditType::etString:
    case TDropDownEditType::etPassword:
      SetText(newValue);
      accepted = true;
      break;
    case TDropDownEditType::etNumeric:
      if (ClassifyNumber(newValue) != 0 || (!FSigned && hasMinus) || !ValueReads(newValue)) return;
      SetText(newValue);
      accepted = true;
      break;
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney:
      if (ClassifyNumber(newValue) > 1) return;
      // Without a precision, a clip containing the decimal separator is refused.
      if (FPrecision == 0 && clip.find(fs.DecimalSeparator) != String::npos) return;
      if (hasMinus && !FSigned) return;
      if (!ValueReads(newValue)) return;
      // With a precision the value is converted at once: a pasted sign or
      // separator without a digit would not read, and is refused.
      if (FPrecision > 0 && !newValue.empty() && !HasDigit(newValue)) return;
      SetText(newValue);
      // The pasted value is read back and rewritten, so it takes the precision and, for money, the
      // grouping; this also marks it modified.
      SetFloatValue(GetFloatValue());
      accepted = true;
      break;
    case TDropDownEditType::etUppercase:
      SetText(AnsiUpperCase(newValue));
      accepted = true;
      break;
    case TDropDownEditType::etLowerCase:
      SetText(AnsiLowerCase(newValue));
      accepted = true;
      break;
    case TDropDownEditType::etMixedCase:
      SetText(ProperCase(newValue));
      accepted = true;
      break;
    case TDropDownEditType::etAlphaNumeric:
      if (!std::all_of(newValue.begin(), newValue.end(), [](Char c) { return IsDigit(c) || IsAsciiLetter(c); })) return;
      SetText(newValue);
      accepted = true;
      break;
    case TDropDownEditType::etValidChars:
      if (!std::all_of(newValue.begin(), newValue.end(),
                       [this](Char c) { return FValidChars.find(c) != String::npos; }))
        return;
      SetText(newValue);
      accepted = true;
      break;
    case TDropDownEditType::etRange:
    // Range and hex values refuse every paste.
    case TDropDownEditType::etHex: return;
  }
  if (!accepted) return;
  SetModifiedState(true);
  const Integer p = v.Prefix;
  // A money value longer than 3 characters is wholly selected after the paste. Otherwise the
  // pasted text stays selected when it replaced a selection, or the caret goes after it: pasting
  // "XY" at 1 in "ab" leaves the caret at 3 in "aXYb".
  if (FEditType == TDropDownEditType::etMoney && GetText().size() > 3) SelectAll();
  else if (v.End > v.Start) SetSel(p + v.Start, p + v.Start + clipLength);
  else SetSel(p + v.Start + clipLength, p + v.Start + clipLength);
}
