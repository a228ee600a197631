// The number conversions behind the typed values over any text, in the
// point-decimal and the comma-decimal locale (the first byte chooses): the
// classification of a number text, hex digits to a 64-bit value and the
// edit's float conversion.
//
// ClassifyNumber gives one of its four classes, each holding only its
// characters; HexToInt gives the value of the hex digits (other characters
// count as 0) or the largest 64-bit value beyond it; EditStrToFloat raises
// nothing but the conversion error, and reads every plain decimal number,
// with thousand separators or without, as its value.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "../FuzzTarget.h"
#include "gridlib/editors/VynDropDown.h"
#include "platform/core/Locale.h"
#include "platform/ui/Forms.h"

namespace {

class TFuzzDropDown : public TVynCustomDropDown {
 public:
  explicit TFuzzDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {}
  using TVynCustomDropDown::EditStrToFloat;
};

bool Digit(Char c) { return c >= u'0' && c <= u'9'; }
bool Hex(Char c) { return Digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

void CheckClass(const String& S) {
  const Integer k = ClassifyNumber(S);
  bool holds = true;
  switch (k) {
    case 0:
      for (Char c : S) holds = holds && (Digit(c) || c == u'-');
      break;
    case 1:
      for (Char c : S) holds = holds && (Digit(c) || c == u'-' || c == u',' || c == u'.');
      break;
    case 5:
      for (Char c : S) holds = holds && (Hex(c) || c == u'-');
      break;
    case 2: break;
    default: FuzzFail("ClassifyNumber gives class " + std::to_string(k));
  }
  if (!holds) FuzzFail("ClassifyNumber puts a text in class " + std::to_string(k) + " with other characters");
  if (S.empty() && k != 2) FuzzFail("the empty text is classed as a number");
}

void CheckHex(const String& S) {
  // The reference: the digits after leading zeros, at most 16 of them.
  std::string digits;
  for (Char c : S) {
    const char d = Hex(c) ? static_cast<char>(c) : '0';
    if (digits.empty() && d == '0') continue;
    digits += d;
  }
  constexpr Int64 top = std::numeric_limits<Int64>::max();
  Int64 want = top;
  if (digits.size() <= 16) {
    const unsigned long long v = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 16);
    if (v <= static_cast<unsigned long long>(top)) want = static_cast<Int64>(v);
  }
  if (HexToInt(S) != want) FuzzFail("HexToInt of " + StringToUtf8(S) + " is " + std::to_string(HexToInt(S)));
}

// A plain decimal number: an optional "-", digits, thousand separators
// between groups of digits, an optional decimal separator and digits.
bool PlainNumber(const String& S, std::string& Ascii) {
  const TFormatSettings& fs = FormatSettings();
  std::size_t i = 0;
  Ascii.clear();
  if (i < S.size() && S[i] == u'-') Ascii += S[i++];
  bool digits = false, point = false;
  for (; i < S.size(); ++i) {
    const Char c = S[i];
    if (Digit(c)) {
      Ascii += static_cast<char>(c);
      digits = true;
    } else if (c == fs.DecimalSeparator && !point) {
      Ascii += '.';
      point = true;
    } else if (c == fs.ThousandSeparator && !point && i > 0 && Digit(S[i - 1]) && i + 1 < S.size() && Digit(S[i + 1])) {
      continue;
    } else {
      return false;
    }
  }
  return digits && Ascii.size() < 300;
}

void CheckFloat(TFuzzDropDown* E, const String& S) {
  std::string ascii;
  const bool plain = PlainNumber(S, ascii);
  try {
    const Extended v = E->EditStrToFloat(S);
    if (plain) {
      const double want = std::strtod(ascii.c_str(), nullptr);
      if (std::isfinite(want) && std::fabs(static_cast<double>(v) - want) > std::fabs(want) * 1e-12)
        FuzzFail("EditStrToFloat reads " + StringToUtf8(S) + " as " + std::to_string(static_cast<double>(v)));
    }
  } catch (const EConvertError&) {
    if (plain) FuzzFail("EditStrToFloat does not read the number " + StringToUtf8(S));
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TFuzzDropDown* const edit = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    return new TFuzzDropDown(nullptr);
  }();
  TFuzzInput in(Data, Size);
  const std::uint8_t choice = in.Byte();
  TLocaleGuard locale;
  if (choice & 1) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
  }
  const String text = Utf8ToString(in.Rest());
  CheckClass(text);
  CheckHex(text);
  CheckFloat(edit, text);
}
