// The spin edit's value: its four readers and writers, stepping, and the
// characters it takes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gridlib/editors/qyrspin.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

// Equal bounds mean no range.
template <class T>
T Clamp(T Value, T Low, T High) {
  if (Low == High) return Value;
  if (Value < Low) return Low;
  if (Value > High) return High;
  return Value;
}

template <class T>
bool OutOfRange(T Value, T Low, T High) {
  return Clamp(Value, Low, High) != Value;
}

// 1-based position of the Nth (1 or 2) occurrence of C in S; 0 when none.
Integer NthPos(const String& S, Char C, Integer N) {
  std::size_t at = String::npos;
  for (Integer i = 0; i < N; ++i) {
    at = S.find(C, at == String::npos ? 0 : at + 1);
    if (at == String::npos) return 0;
  }
  return static_cast<Integer>(at) + 1;
}

// Which of the text's three parts (0, 1, 2) the caret stands in: before the
// first separator, before the second, or after it.
Integer PartAtCaret(const String& Text, Char Separator, Integer Caret) {
  if (Caret < NthPos(Text, Separator, 1)) return 0;
  if (Caret < NthPos(Text, Separator, 2)) return 1;
  return 2;
}

// An integer step, held to the type's range: a step past its ends stops
// there instead of wrapping round.
Integer StepInteger(Integer Value, Integer Step, bool Up) {
  const Int64 stepped = static_cast<Int64>(Value) + (Up ? static_cast<Int64>(Step) : -static_cast<Int64>(Step));
  return static_cast<Integer>(
      std::clamp<Int64>(stepped, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

enum class TDatePart { Day, Month, Year };

// Within 0001/01/01 and 9999/12/31, the days a date converts.
bool InCalendar(double Value) { return Value >= -693593 && Value < 2958466; }

// The date parts in the order the short date format writes them. Formats
// that name no year first give day, month, year or (month before day)
// month, day, year; a year-first format ("yyyy/M/d") its own order.
std::array<TDatePart, 3> DatePartOrder(const String& ShortDateFormat, bool UsDates) {
  String upper = UpperCase(ShortDateFormat);
  const std::size_t y = upper.find(u'Y'), m = upper.find(u'M'), d = upper.find(u'D');
  if (y != String::npos && m != String::npos && d != String::npos && y < m && y < d)
    return m < d ? std::array{TDatePart::Year, TDatePart::Month, TDatePart::Day}
                 : std::array{TDatePart::Year, TDatePart::Day, TDatePart::Month};
  return UsDates ? std::array{TDatePart::Month, TDatePart::Day, TDatePart::Year}
                 : std::array{TDatePart::Day, TDatePart::Month, TDatePart::Year};
}

// The same day and month in another year; 29 February becomes the 28th in
// a year without it. The time of day is kept.
TDateTime ShiftYear(TDateTime Value, Integer Years) {
  Word y, m, d;
  DecodeDate(Value, y, m, d);
  const Word year = static_cast<Word>(y + Years);
  const Word day = std::min<Word>(d, DaysInAMonth(year, m));
  const double time = Value - std::trunc(Value);
  return EncodeDate(year, m, day) + time;
}

}  // namespace

// ---- Readers and writers ------------------------------------------------------------------------------

Integer TQyrSpinEdit::Value() {
  Integer v;
  return TryStrToInt(Text(), v) ? v : FMinValue;
}

void TQyrSpinEdit::SetValue(Integer NewValue) {
  SetText(IntToStr(Clamp(NewValue, FMinValue, FMaxValue)));
  if (!FEditorEnabled && HandleAllocated()) SelectAll();
}

double TQyrSpinEdit::FloatValue() { return StrToFloat(Text()); }

void TQyrSpinEdit::SetFloatValue(double NewValue) {
  const double v = Clamp(NewValue, FMinFloatValue, FMaxFloatValue);
  SetText(FPrecision != 0 ? FloatToStrF(v, TFloatFormat::ffFixed, 15, FPrecision) : FloatToStr(v));
}

TDateTime TQyrSpinEdit::DateValue() {
  const String text = Text();
  if (text.empty() || text == u"0") return Now();
  TDateTime d;
  return TryStrToDate(text, d) ? d : FMinDateValue;
}

void TQyrSpinEdit::SetDateValue(TDateTime NewValue) {
  FDateValue = NewValue;
  if (IsLoading()) return;
  const TDateTime v = Clamp<double>(NewValue, FMinDateValue, FMaxDateValue);
  SetTextKeepingCaret(FormatDateTime(FormatSettings().ShortDateFormat, v));
}

TDateTime TQyrSpinEdit::TimeValue() { return StrToTime(Text()); }

void TQyrSpinEdit::SetTimeValue(TDateTime NewValue) {
  FTimeValue = NewValue;
  if (IsLoading()) return;
  SetTextKeepingCaret(FormatDateTime(FShowSeconds ? FormatSettings().LongTimeFormat : String(u"h:nn"), NewValue));
}

double TQyrSpinEdit::StepFloatValue() {
  double v;
  return TryStrToFloat(Text(), v) ? v : FMinFloatValue;
}

TDateTime TQyrSpinEdit::StepTimeValue() {
  TDateTime t;
  return TryStrToTime(Text(), t) ? t : TDateTime(0);
}

void TQyrSpinEdit::SetTextKeepingCaret(const String& S) {
  const bool window = HandleAllocated();
  const Integer caret = window ? SelStart() : 0;
  SetText(S);
  if (window) SetSelStart(std::min<Integer>(caret, static_cast<Integer>(S.size())));
}

void TQyrSpinEdit::SetSpinType(TSpinType V) {
  FSpinType = V;
  if (IsLoading()) return;
  // The text is read as the new kind and written back in its format; a
  // float or time text that does not convert is left as it is.
  switch (V) {
    case TSpinType::sptNormal: SetValue(Value()); break;
    case TSpinType::sptFloat: {
      double f;
      if (TryStrToFloat(Text(), f)) SetFloatValue(f);
      break;
    }
    case TSpinType::sptDate: SetDateValue(DateValue()); break;
    case TSpinType::sptTime: {
      TDateTime t;
      if (TryStrToTime(Text(), t)) SetTimeValue(t);
      break;
    }
  }
}

void TQyrSpinEdit::SetPrecision(Integer V) {
  FPrecision = V;
  if (FSpinType != TSpinType::sptFloat || IsLoading()) return;
  double f;
  if (TryStrToFloat(Text(), f)) SetFloatValue(f);
}

// ---- Stepping -----------------------------------------------------------------------------------------

void TQyrSpinEdit::Increment(bool Large) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    case TSpinType::sptNormal: SetValue(StepInteger(Value(), FIncrement, true)); break;
    case TSpinType::sptFloat: SetFloatValue(StepFloatValue() + (Large ? 1.0 : FIncrementFloat)); break;
    case TSpinType::sptDate: StepDate(true); break;
    case TSpinType::sptTime: StepTime(true); break;
  }
}

void TQyrSpinEdit::Decrement(bool Large) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    case TSpinType::sptNormal: SetValue(StepInteger(Value(), FIncrement, false)); break;
    case TSpinType::sptFloat: SetFloatValue(StepFloatValue() - (Large ? 1.0 : FIncrementFloat)); break;
    case TSpinType::sptDate: StepDate(false); break;
    case TSpinType::sptTime: StepTime(false); break;
  }
}

void TQyrSpinEdit::UpClick(TObject*) { Increment(false); }
void TQyrSpinEdit::DownClick(TObject*) { Decrement(false); }

void TQyrSpinEdit::StepDate(bool Up) {
  const TFormatSettings& fs = FormatSettings();
  const String upper = UpperCase(fs.ShortDateFormat);
  const std::size_t m = upper.find(u'M'), d = upper.find(u'D');
  FUsDates = m != String::npos && (d == String::npos || m < d);
  const TDateTime value = DateValue();
  const Integer caret = HandleAllocated() ? SelStart() : 0;
  const TDatePart part = DatePartOrder(fs.ShortDateFormat, FUsDates)[PartAtCaret(Text(), fs.DateSeparator, caret)];
  const Integer delta = Up ? 1 : -1;
  // A step never leaves the calendar (years 1 to 9999): at its ends the
  // value stays as it is, as it does for a value outside it.
  if (!InCalendar(value)) return;
  Word year, month, day;
  DecodeDate(value, year, month, day);
  TDateTime stepped = value;
  switch (part) {
    case TDatePart::Day: stepped = value + delta; break;
    case TDatePart::Month:
      if (!(Up && year == 9999 && month == 12) && !(!Up && year == 1 && month == 1)) stepped = IncMonth(value, delta);
      break;
    case TDatePart::Year:
      if (year + delta >= 1 && year + delta <= 9999) stepped = ShiftYear(value, delta);
      break;
  }
  if (!InCalendar(stepped)) stepped = value;
  SetDateValue(stepped);
}

void TQyrSpinEdit::StepTime(bool Up) {
  static constexpr double kUnits[] = {1.0 / 24, 1.0 / (24 * 60), 1.0 / (24 * 60 * 60)};
  const Integer caret = HandleAllocated() ? SelStart() : 0;
  const double unit = kUnits[PartAtCaret(Text(), FormatSettings().TimeSeparator, caret)];
  double t = StepTimeValue();
  if (Up) {
    t += unit;
  } else {
    t = t + 1 - unit;
    if (t > 1) t -= 1;
  }
  SetTimeValue(t);
}

void TQyrSpinEdit::ClampToRange() {
  // A text that is no value of the kind stays as it is; a time is held
  // against the date range and only written back in its format.
  double f;
  TDateTime t;
  switch (FSpinType) {
    case TSpinType::sptNormal:
      if (OutOfRange(Value(), FMinValue, FMaxValue)) SetValue(Value());
      break;
    case TSpinType::sptFloat:
      if (TryStrToFloat(Text(), f) && OutOfRange(f, FMinFloatValue, FMaxFloatValue)) SetFloatValue(f);
      break;
    case TSpinType::sptDate:
      t = DateValue();
      if (OutOfRange<double>(t, FMinDateValue, FMaxDateValue)) SetDateValue(t);
      break;
    case TSpinType::sptTime:
      if (TryStrToTime(Text(), t) && OutOfRange<double>(t, FMinDateValue, FMaxDateValue)) SetTimeValue(t);
      break;
  }
}

// ---- Characters ---------------------------------------------------------------------------------------

bool TQyrSpinEdit::IsValidChar(Char Key) {
  if (Key == VK_BACK) return FEditorEnabled;
  const TFormatSettings& fs = FormatSettings();
  const Char decimal = fs.DecimalSeparator, thousand = fs.ThousandSeparator;
  const bool numeric = FSpinType == TSpinType::sptNormal || FSpinType == TSpinType::sptFloat;
  const bool control = Key < 32 && Key != VK_RETURN;
  const bool digit = Key >= u'0' && Key <= u'9';
  if (!(digit || control || Key == u'-' || Key == decimal || Key == thousand || Key == fs.DateSeparator ||
        Key == fs.TimeSeparator))
    return false;
  // A separator of another kind, unless it doubles as a number's character.
  auto foreign = [&](Char Separator, TSpinType Own) {
    if (Key != Separator || FSpinType == Own) return false;
    const bool numberChar = Separator == decimal || Separator == thousand || Separator == u'-' || Separator == u'+';
    return !(numberChar && numeric);
  };
  if (foreign(fs.TimeSeparator, TSpinType::sptTime) || foreign(fs.DateSeparator, TSpinType::sptDate)) return false;
  const String text = Text();
  const Integer start = HandleAllocated() ? SelStart() : 0;
  const String selected = HandleAllocated() ? SelText() : String();
  if (Key == u'-') {
    const bool hasMinus = text.find(u'-') != String::npos;
    if (start != 0 || (hasMinus && selected.find(u'-') == String::npos)) return false;
  }
  if (FSpinType == TSpinType::sptNormal && !(digit || Key == u'-')) return false;
  if (FSpinType == TSpinType::sptFloat && Key != VK_ESCAPE && Key != VK_RETURN) {
    if (Key == thousand) return false;
    const std::size_t sep = text.find(decimal);
    if (Key == decimal && sep != String::npos && selected.find(decimal) == String::npos) return false;
    if (FPrecision > 0 && sep != String::npos && selected.empty()) {
      const Integer p = static_cast<Integer>(sep) + 1;
      if (start >= p && static_cast<Integer>(text.size()) >= p + FPrecision) return false;
    }
    // Nor one that makes the text a number no double holds: a large value
    // shows as "1E20", and zeros typed after it would read no more.
    const auto length = static_cast<Integer>(selected.size());
    if (Key >= 32 && FloatTextOutOfRange(ReplacedSelection(text, start, length, String(1, Key)))) return false;
  }
  if (FSpinType == TSpinType::sptTime && Key == fs.TimeSeparator &&
      std::count(text.begin(), text.end(), fs.TimeSeparator) >= 2)
    return false;
  if (!FEditorEnabled && Key >= 32) return false;
  return true;
}
