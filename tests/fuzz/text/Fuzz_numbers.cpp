// Number text as StrToFloat, StrToInt, StrToInt64, StrToBool and Val read it,
// with the decimal and thousand separators from the input when the first
// byte says so, then the text, then a FormatFloat format. The Try forms and
// the raising forms agree; a float read formats with any format and its
// general form reads back.
#include <cmath>

#include "Agree.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

FERROWICK_FUZZ_TARGET() {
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

  double value = 0;
  Integer i32 = 0;
  Int64 i64 = 0;
  bool b = false;
  const bool isFloat = Agree<double>(text, &TryStrToFloat, &StrToFloat, value);
  Agree<Integer>(text, &TryStrToInt, &StrToInt, i32);
  Agree<Int64>(text, &TryStrToInt64, &StrToInt64, i64);
  Agree<bool>(text, &TryStrToBool, &StrToBool, b);
  Integer code = 0;
  double d = 0;
  Val(text, i32, code);
  Val(text, i64, code);
  Val(text, d, code);

  if (isFloat) {
    (void)FormatFloat(format, value);
    const String general = FloatToStr(value);
    double back = 0;
    // Only where the decimal separator can be told from the digits, signs
    // and exponent letters FloatToStr writes around it.
    const bool separable = StringView(u"0123456789+-Ee").find(fs.DecimalSeparator) == StringView::npos;
    if (separable && std::isfinite(value) && !TryStrToFloat(general, back))
      FuzzFail("FloatToStr gave a text StrToFloat refuses");
    for (TFloatFormat f : {TFloatFormat::ffGeneral, TFloatFormat::ffExponent, TFloatFormat::ffFixed,
                           TFloatFormat::ffNumber, TFloatFormat::ffCurrency})
      (void)FloatToStrF(value, f, pick % 20, (pick >> 4) % 20);
  }
  for (double v : {0.0, -0.0, 1.5, -1234567.891, 1e300, -1e-300, 5e-324, HUGE_VAL, double(NAN)})
    (void)FormatFloat(format, v);
}
