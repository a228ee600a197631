// Text typed into the data-aware spin edit, read back as a value and
// stepped. The input is the unbound kind and the limits, the text, then a
// program: each byte an operation (a character typed, a caret move, an up
// or down step, a value written, the limits changed, leaving the edit). The
// value never raises and stays a number; a step never raises whatever the
// text, the caret or the limits; the limit rule holds for every value.
// Only writing a value outside years 1..9999 into a date or time edit (a
// limit set beyond them) may raise, with the platform's date conversion
// errors (EConvertError, EInvalidOp beyond the time stamp's range).
#include <cmath>
#include <cstdlib>

#include "../FuzzTarget.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

bool DateConversionError(const Exception* E) {
  return dynamic_cast<const EConvertError*>(E) || dynamic_cast<const EInvalidOp*>(E);
}

// Whatever reaches the application's exception handler.
class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) {
    if (!(OutsideCalendarAllowed && DateConversionError(E)))
      Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
  std::string Unexpected;
  bool OutsideCalendarAllowed = false;
};

bool InCalendar(double V) { return V >= -693593 && V < 2958466; }

Char CharOf(std::uint8_t b) {
  static const char16_t kTyped[] = u"0123456789/:.- +eAPM";
  return b < 0xC0 ? Char(kTyped[b % 20]) : Char(0x4E00 + b);
}

double Limit(std::uint8_t b) {
  static const double kLimits[] = {0, 1, -5, 100, 45000, 1e9, -1e9, 0.5};
  return kLimits[b % 8];
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    InitializeQxIntl();
    return true;
  }();
  (void)ready;
  TFuzzInput in(Data, Size);
  TLocaleGuard locale;
  TFormatSettings& fs = FormatSettings();
  const std::uint8_t setup = in.Byte();
  static const char16_t* const kOrders[] = {u"dd/MM/yyyy", u"M/d/yyyy", u"yyyy/M/d"};
  fs.ShortDateFormat = kOrders[setup % 3];
  fs.LongTimeFormat = (setup & 0x10) ? u"hh:nn:ss AMPM" : u"hh:nn:ss";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* other = new TEdit(form);
  other->SetParent(form);
  auto* spin = new TqxDBSpinEdit(form);
  spin->SetParent(form);
  spin->SetBounds(10, 40, 200, 24);
  spin->SetReadOnly(false);
  spin->SetUnboundDataType(static_cast<TqxEditDataType>((setup >> 2) % 4));
  spin->SetMinValue(Limit(in.Byte()));
  spin->SetMaxValue(Limit(in.Byte()));
  spin->SetIncrement(Limit(in.Byte()));
  form->Show();
  spin->SetFocus();
  spin->SetText(Utf8ToString(in.Part()));
  auto checkValue = [&] {
    const double v = spin->Value();
    if (std::isnan(v)) FuzzFail("the value is not a number");
    const double c = spin->CheckValue(v);
    const double lo = spin->MinValue(), hi = spin->MaxValue();
    if (!(lo == 0 && hi == 0) && c != lo && c != hi && (c < lo || c > hi)) FuzzFail("the limit rule let a value out");
  };
  const bool dateKind = spin->UnboundDataType() != TqxEditDataType::qxDefault;
  while (!in.Empty() && log.Unexpected.empty()) {
    log.OutsideCalendarAllowed =
        dateKind && !(InCalendar(spin->MinValue()) && InCalendar(spin->MaxValue()));
    const std::uint8_t op = in.Byte();
    switch (op % 8) {
      case 0: case 1: SendMessageW(spin->Handle(), WM_CHAR, CharOf(in.Byte()), 0); break;
      case 2: SendMessageW(spin->Handle(), EM_SETSEL, in.Byte() % 24, in.Byte() % 24); break;
      case 3: spin->UpClick(spin); break;
      case 4: spin->DownClick(spin); break;
      case 5: {
        const double v = Limit(in.Byte()) * (in.Byte() % 7);
        try {
          spin->SetValue(v);
        } catch (const Exception& e) {
          if (!DateConversionError(&e) || !dateKind || InCalendar(spin->CheckValue(v))) throw;
        }
        break;
      }
      case 6:
        spin->SetMinValue(Limit(in.Byte()));
        spin->SetMaxValue(Limit(in.Byte()));
        break;
      default:
        other->SetFocus();
        spin->SetFocus();
        break;
    }
    checkValue();
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("the spin edit raised " + log.Unexpected);
}
