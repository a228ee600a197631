// Unicode general categories of single UTF-16 code units, under the
// framework's names. A surrogate (either half of a pair) is ucSurrogate: the
// category of one code unit never looks at its neighbours. ASCII answers from
// a table here; every other unit asks the Unicode database behind the core.
#pragma once

#include <array>

#include "platform/core/System.h"

enum class TUnicodeCategory : Byte {
  ucControl, ucFormat, ucUnassigned, ucPrivateUse, ucSurrogate,
  ucLowercaseLetter, ucModifierLetter, ucOtherLetter, ucTitlecaseLetter, ucUppercaseLetter,
  ucCombiningMark, ucEnclosingMark, ucNonSpacingMark,
  ucDecimalNumber, ucLetterNumber, ucOtherNumber,
  ucConnectPunctuation, ucDashPunctuation, ucClosePunctuation, ucFinalPunctuation,
  ucInitialPunctuation, ucOtherPunctuation, ucOpenPunctuation,
  ucCurrencySymbol, ucModifierSymbol, ucMathSymbol, ucOtherSymbol,
  ucLineSeparator, ucParagraphSeparator, ucSpaceSeparator
};

namespace fw {
// The category of any unit as the Unicode database gives it.
TUnicodeCategory UnicodeDatabaseCategory(Char C);

// The categories of U+0000..U+007F, so that the common case costs no call.
constexpr std::array<TUnicodeCategory, 128> AsciiCategories() {
  using U = TUnicodeCategory;
  std::array<U, 128> t{};
  for (int c = 0; c < 128; ++c) t[c] = U::ucOtherPunctuation;
  for (int c = 0; c < 0x20; ++c) t[c] = U::ucControl;
  t[0x7F] = U::ucControl;
  t[0x20] = U::ucSpaceSeparator;
  for (int c = '0'; c <= '9'; ++c) t[c] = U::ucDecimalNumber;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = U::ucUppercaseLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = U::ucLowercaseLetter;
  t['$'] = U::ucCurrencySymbol;
  t['('] = t['['] = t['{'] = U::ucOpenPunctuation;
  t[')'] = t[']'] = t['}'] = U::ucClosePunctuation;
  t['+'] = t['<'] = t['='] = t['>'] = t['|'] = t['~'] = U::ucMathSymbol;
  t['-'] = U::ucDashPunctuation;
  t['^'] = t['`'] = U::ucModifierSymbol;
  t['_'] = U::ucConnectPunctuation;
  return t;
}
inline constexpr std::array<TUnicodeCategory, 128> kAsciiCategories = AsciiCategories();
}  // namespace fw

inline TUnicodeCategory GetUnicodeCategory(Char C) {
  return C < 0x80 ? fw::kAsciiCategories[C] : fw::UnicodeDatabaseCategory(C);
}
