// Number text as StrToFloat, StrToInt, StrToInt64, StrToBool and Val read it,
// with the decimal and thousand separators from the input when the first
// byte says so, then the text, then a FormatFloat format. The Try forms and
// the raising forms agree; a float read formats with any format and its
// general form reads back.
#include <cmath>

#include "../FuzzTarget.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

template <class T>
void Agree(const String& text, bool (*tryRead)(StringView, T&), T (*read)(StringView)) {
  T tried{};
  const bool ok = tryRead(text, tried);
  try {
    const T raised = read(text);
    if (!ok) FuzzFail("the raising form read a text the Try form refused");
    if (!(raised == tried) && !(raised != raised && tried != tried))
      FuzzFail("the Try form and the raising form read different values");
  } catch (const EConvertError&) {
    if (ok) FuzzFail("the raising form refused a text the Try form read");
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET(numbers) {
  TLocaleGuard keep;
  TFormatSettings& fs = FormatSettings();
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  if (pick & 1) {
    const String seps = Utf8ToString(in.Part());
    if (seps.size() >= 2) {
      fs.DecimalSeparator = seps[0];
      fs.ThousandSeparator = seps[1];
    }
  }
  const String text = Utf8ToString(in.Part());
  const String format = Utf8ToString(in.Rest());

  Agree<double>(text, &TryStrToFloat, &StrToFloat);
  Agree<Integer>(text, &TryStrToInt, &StrToInt);
  Agree<Int64>(text, &TryStrToInt64, &StrToInt64);
  Agree<bool>(text, &TryStrToBool, &StrToBool);
  Integer code = 0, i32 = 0;
  Int64 i64 = 0;
  double d = 0;
  Val(text, i32, code);
  Val(text, i64, code);
  Val(text, d, code);

  double value = 0;
  if (TryStrToFloat(text, value)) {
    (void)FormatFloat(format, value);
    const String general = FloatToStr(value);
    double back = 0;
    if (std::isfinite(value) && !TryStrToFloat(general, back)) FuzzFail("FloatToStr gave a text StrToFloat refuses");
    for (TFloatFormat f : {TFloatFormat::ffGeneral, TFloatFormat::ffExponent, TFloatFormat::ffFixed,
                           TFloatFormat::ffNumber, TFloatFormat::ffCurrency})
      (void)FloatToStrF(value, f, pick % 20, (pick >> 4) % 20);
  }
  for (double v : {0.0, -0.0, 1.5, -1234567.891, 1e300, -1e-300, 5e-324, HUGE_VAL, double(NAN)})
    (void)FormatFloat(format, v);
}
