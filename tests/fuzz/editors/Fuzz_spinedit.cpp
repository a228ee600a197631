// The string grid library's spin edit over any text, kind and locale. The
// input is a header (the spin type, the locale, EditorEnabled, the
// precision, ShowSeconds, the bounds and steps of each kind), then a
// program: each byte an operation (a text written, a character offered to
// IsValidChar and then typed, a selection, a small or large step up or
// down, the kind changed), its operands the bytes after it.
//
// Nothing raises. After every operation the readers keep their rules: the
// integer reads as the text's number or MinValue, the date never raises,
// the float and the time raise only on a text that does not convert and
// their stepping readers never raise (the grid's float reader is the
// stepping one). IsValidChar lets through only the kind's characters, and
// a character it refuses leaves the text as it was. After a step the text
// converts as its kind, within the bounds when they differ.
#include <climits>
#include <cmath>
#include <string>

#include "../FuzzTarget.h"
#include "EditorUnits.h"
#include "ExceptionLog.h"
#include "gridlib/editors/qyrspin.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

class TFuzzSpin : public TQyrSpinEdit {
 public:
  explicit TFuzzSpin(TComponent* AOwner) : TQyrSpinEdit(AOwner) {}
  using TQyrSpinEdit::StepFloatValue;
  using TQyrSpinEdit::StepTimeValue;
};

// Mostly the characters the readers and the filter look at, now and then
// the Chinese day halves, a lone half of a surrogate pair, a control
// character or any other unit.
Char CharOf(std::uint8_t b) {
  static const char16_t common[] = u"0123456789-+.,/: eE\u4E0A\u5348\u4E0BAPM\u00A0";
  constexpr std::size_t n = sizeof(common) / sizeof(common[0]) - 1;
  if (b < 0xC0) return common[b % n];
  static const char16_t rare[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0, 8, 9, 13, 27, 0x7F, 0xFFFF, 0xFF10};
  if (b < 0xD0) return rare[b % (sizeof(rare) / sizeof(rare[0]))];
  return Char(0x4E00 + b);
}

String TextOf(TFuzzInput& in) {
  const std::size_t n = in.Byte() % 32;
  String s;
  for (std::size_t i = 0; i < n && !in.Empty(); ++i) s += CharOf(in.Byte());
  return s;
}

Integer IntBound(std::uint8_t b) {
  static const Integer bounds[] = {0, 100, -5, 1, INT_MAX, INT_MIN, 50, -1000000};
  return bounds[b % 8];
}
double FloatBound(std::uint8_t b) {
  static const double bounds[] = {0, 100, -5, 0.5, 1e9, -1e9, 1e300, -1e300};
  return bounds[b % 8];
}
// Dates within the calendar: 0001/01/01 and 9999/12/31 among them.
double DateBound(std::uint8_t b) {
  static const double bounds[] = {0, 45000, 46000, 2958465, -693593, 36526.5, 0, 1};
  return bounds[b % 8];
}

// A day-first locale with the decimal comma, the full stop the thousand
// and date separator; and one month-first with a point.
void SetLocale(std::uint8_t b) {
  TFormatSettings& fs = FormatSettings();
  switch (b % 3) {
    case 1:
      fs.DecimalSeparator = u',';
      fs.ThousandSeparator = u'.';
      fs.DateSeparator = u'.';
      fs.ShortDateFormat = u"dd.MM.yyyy";
      fs.LongTimeFormat = u"hh:nn:ss";
      break;
    case 2:
      fs.DecimalSeparator = u'.';
      fs.ThousandSeparator = u',';
      fs.DateSeparator = u'/';
      fs.ShortDateFormat = u"M/d/yyyy";
      fs.LongTimeFormat = u"h:nn:ss AMPM";
      fs.TimeAMString = u"AM";
      fs.TimePMString = u"PM";
      break;
    default: break;  // the defaults
  }
}

bool NumberChar(Char c, const TFormatSettings& fs) {
  return (c >= u'0' && c <= u'9') || c == u'-' || c == fs.DecimalSeparator || c == fs.ThousandSeparator ||
         c == fs.DateSeparator || c == fs.TimeSeparator;
}

std::string Quote(const String& S) { return "\"" + StringToUtf8(S) + "\""; }

// The readers' rules, whatever the text.
void CheckReaders(TFuzzSpin* e) {
  const String text = e->Text();
  Integer i;
  const Integer v = e->Value();
  if (TryStrToInt(text, i) ? v != i : v != e->MinValue())
    FuzzFail("Value of " + Quote(text) + " is " + std::to_string(v));
  double f;
  const bool isFloat = TryStrToFloat(text, f);
  try {
    const double read = e->FloatValue();
    if (!isFloat) FuzzFail("FloatValue read " + Quote(text));
    if (!(read == f || (std::isnan(read) && std::isnan(f)))) FuzzFail("FloatValue of " + Quote(text) + " differs");
  } catch (const EConvertError&) {
    if (isFloat) FuzzFail("FloatValue refused " + Quote(text));
  }
  const double stepped = e->StepFloatValue();
  if (isFloat ? stepped != f && !std::isnan(f) : stepped != e->MinFloatValue())
    FuzzFail("the stepping float reader of " + Quote(text) + " reads " + std::to_string(stepped));
  TDateTime t;
  const bool isTime = TryStrToTime(text, t);
  try {
    (void)e->TimeValue();
    if (!isTime) FuzzFail("TimeValue read " + Quote(text));
  } catch (const EConvertError&) {
    if (isTime) FuzzFail("TimeValue refused " + Quote(text));
  }
  const TDateTime st = e->StepTimeValue();
  if (!isTime && st != 0) FuzzFail("the stepping time reader of " + Quote(text) + " is not midnight");
  const TDateTime d = e->DateValue();
  TDateTime parsed;
  if (!text.empty() && text != u"0" && !TryStrToDate(text, parsed) && d != e->MinDateValue())
    FuzzFail("DateValue of " + Quote(text) + " is not MinDateValue");
}

// What a step leaves: a text of the kind, within the bounds when they differ.
void CheckStepped(TFuzzSpin* e) {
  const String text = e->Text();
  switch (e->SpinType()) {
    case TSpinType::sptNormal: {
      Integer v;
      if (!TryStrToInt(text, v)) FuzzFail("a step left the integer " + Quote(text));
      if (e->MinValue() < e->MaxValue() && (v < e->MinValue() || v > e->MaxValue()))
        FuzzFail("a step left the integer outside its bounds: " + Quote(text));
      break;
    }
    case TSpinType::sptFloat: {
      double v;
      if (!TryStrToFloat(text, v)) FuzzFail("a step left the float " + Quote(text));
      const double lo = e->MinFloatValue(), hi = e->MaxFloatValue();
      // The text is rounded to Precision places: half a unit of the last place either side.
      const double slack = e->Precision() > 0 ? 0.5 * std::pow(10.0, -e->Precision()) : 0.0;
      const double rel = 1e-12 * std::max(std::fabs(lo), std::fabs(hi));
      if (lo < hi && (v < lo - slack - rel || v > hi + slack + rel))
        FuzzFail("a step left the float outside its bounds: " + Quote(text));
      break;
    }
    case TSpinType::sptDate: {
      TDateTime v;
      if (!TryStrToDate(text, v)) FuzzFail("a step left the date " + Quote(text));
      const double lo = e->MinDateValue(), hi = e->MaxDateValue();
      if (lo < hi && (std::trunc(v) < std::trunc(lo) || std::trunc(v) > hi))
        FuzzFail("a step left the date outside its bounds: " + Quote(text));
      break;
    }
    case TSpinType::sptTime: {
      TDateTime v;
      if (!TryStrToTime(text, v)) FuzzFail("a step left the time " + Quote(text));
      break;
    }
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  StartEditorUnits();
  TFuzzInput in(Data, Size);
  const std::uint8_t setup = in.Byte();
  TLocaleGuard locale;
  SetLocale(setup >> 4);
  const TFormatSettings& fs = FormatSettings();

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 40, 200, 21);
  auto* e = new TFuzzSpin(form);
  e->SetParent(form);
  e->SetBounds(10, 10, 200, 21);
  e->SetMinValue(IntBound(in.Byte()));
  e->SetMaxValue(IntBound(in.Byte()));
  e->SetIncrementValue(IntBound(in.Byte()));
  e->SetMinFloatValue(FloatBound(in.Byte()));
  e->SetMaxFloatValue(FloatBound(in.Byte()));
  e->SetIncrementFloat(FloatBound(in.Byte()));
  e->SetMinDateValue(DateBound(in.Byte()));
  e->SetMaxDateValue(DateBound(in.Byte()));
  const std::uint8_t flags = in.Byte();
  e->SetEditorEnabled(!(flags & 1));
  e->SetShowSeconds(!(flags & 2));
  e->SetExcelStyleDecimalSeparator(flags & 4);
  e->SetPrecision((flags >> 3) % 5);
  e->SetSpinType(static_cast<TSpinType>(setup % 4));
  form->Show();
  e->SetFocus();
  e->SetText(TextOf(in));
  while (!in.Empty() && log.Unexpected.empty()) {
    const std::uint8_t op = in.Byte();
    switch (op % 10) {
      case 0: e->SetText(TextOf(in)); break;
      case 1:
      case 2:
      case 3: {
        const Char c = CharOf(in.Byte());
        const String before = e->Text();
        const bool valid = e->IsValidChar(c);
        if (valid && c >= 32) {
          if (!NumberChar(c, fs)) FuzzFail("IsValidChar took a character no number or date holds");
          if (!e->EditorEnabled()) FuzzFail("IsValidChar took a character with the editor off");
          if (e->SpinType() == TSpinType::sptNormal && !((c >= u'0' && c <= u'9') || c == u'-'))
            FuzzFail("IsValidChar took a separator into an integer");
          if (c == u'-' && e->SelStart() != 0) FuzzFail("IsValidChar took a minus sign after the start");
        }
        if (c == VK_BACK && valid != e->EditorEnabled()) FuzzFail("Backspace does not follow EditorEnabled");
        // Typed the way a key types it (Backspace and control characters
        // are the edit's own business).
        if (c >= 32) {
          SendMessageW(e->Handle(), WM_CHAR, c, 0);
          if (!valid && e->Text() != before) FuzzFail("a refused character changed the text");
        }
        break;
      }
      case 4: {
        const std::uint8_t from = in.Byte(), to = in.Byte();
        SendMessageW(e->Handle(), EM_SETSEL, from % 40, to % 40);
        break;
      }
      case 5:
        e->UpClick(e);
        CheckStepped(e);
        break;
      case 6:
        e->DownClick(e);
        CheckStepped(e);
        break;
      case 7:
        (in.Byte() & 1) ? e->Increment(true) : e->Decrement(true);
        CheckStepped(e);
        break;
      case 8: e->SetSpinType(static_cast<TSpinType>(in.Byte() % 4)); break;
      default:
        other->SetFocus();
        e->SetFocus();
        break;
    }
    CheckReaders(e);
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("the spin edit raised " + log.Unexpected);
}
