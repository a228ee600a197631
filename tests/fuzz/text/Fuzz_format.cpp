// Format strings (Format with its specifiers: index, "-", width, precision,
// "*", types d u x e f g n m s p). The first bytes pick up to four arguments
// of different kinds, the rest is the format. A format that does not fit its
// arguments raises EConvertError; nothing else may happen.
#include <iterator>
#include <limits>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  static const String text = u"text 中文";
  static const std::string utf8 = "utf-8 bytes";
  const TVarRec kinds[] = {
      TVarRec(42),      TVarRec(-2147483647 - 1), TVarRec(static_cast<long long>(INT64_MIN)),
      TVarRec(3.25),    TVarRec(-1e300),          TVarRec(Currency::FromDouble(-12.5)),
      TVarRec(text),    TVarRec(u"wide"),         TVarRec(utf8),
      TVarRec(u'c'),    TVarRec(true),            TVarRec(static_cast<const void*>(&text)),
      TVarRec(nullptr), TVarRec(7u),              TVarRec(std::numeric_limits<double>::quiet_NaN()),
  };
  std::vector<TVarRec> args;
  const std::uint8_t count = in.Byte() % 5;
  for (std::uint8_t i = 0; i < count; ++i) args.push_back(kinds[in.Byte() % std::size(kinds)]);
  const String format = Utf8ToString(in.Rest());
  try {
    (void)Format(format, args);
  } catch (const EConvertError&) {
  }
}
