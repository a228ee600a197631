// The regular-expression library on any bytes (a flag byte, the expression,
// a line break, the text; bad UTF-8 included): both exports answer 0 or 1,
// never crash or hang, and an expression that does not compile matches
// nothing.
#include <string>

#include "platform/qxregex/QxRegex.h"
#include "tests/fuzz/FuzzTarget.h"

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::int32_t ignoreCase = (in.Byte() & 1) ? -1 : 0;
  const std::string expression(in.Part());
  const std::string text(in.Rest());
  const std::int32_t valid = RegexSyntaxValid(expression.c_str());
  const std::int32_t match = RegexMatch(expression.c_str(), ignoreCase, text.c_str());
  if ((valid != 0 && valid != 1) || (match != 0 && match != 1)) FuzzFail("an answer other than 0 or 1");
  if (!valid && match) FuzzFail("an expression that does not compile matched");
  if (RegexMatch(nullptr, 0, text.c_str()) != 0 || RegexMatch(expression.c_str(), 0, nullptr) != 0 ||
      RegexSyntaxValid(nullptr) != 0)
    FuzzFail("a null string was taken");
}
