/*
 * Maps the Unicode database's general category of a UTF-16 code unit to TUnicodeCategory. The
 * mapping is a table indexed by the database's category number, built at compile time from a list
 * of pairs. UnicodeDatabaseCategory asks u_charType and looks the number up in that table.
 */
#include "platform/core/Character.h"

#include <unicode/uchar.h>

namespace fw {
namespace {

using U = TUnicodeCategory;

// The Unicode database's categories and ours.
struct CategoryPair {
  UCharCategory Icu;
  TUnicodeCategory Ours;
};
// The order of the pairs is free, because ByIcuNumber places each one by its Icu number; a
// database category missing here falls back to ucUnassigned.
constexpr CategoryPair kPairs[] = {
    {U_UNASSIGNED, U::ucUnassigned},
    {U_UPPERCASE_LETTER, U::ucUppercaseLetter},
    {U_LOWERCASE_LETTER, U::ucLowercaseLetter},
    {U_TITLECASE_LETTER, U::ucTitlecaseLetter},
    {U_MODIFIER_LETTER, U::ucModifierLetter},
    {U_OTHER_LETTER, U::ucOtherLetter},
    {U_NON_SPACING_MARK, U::ucNonSpacingMark},
    {U_ENCLOSING_MARK, U::ucEnclosingMark},
    {U_COMBINING_SPACING_MARK, U::ucCombiningMark},
    {U_DECIMAL_DIGIT_NUMBER, U::ucDecimalNumber},
    {U_LETTER_NUMBER, U::ucLetterNumber},
    {U_OTHER_NUMBER, U::ucOtherNumber},
    {U_SPACE_SEPARATOR, U::ucSpaceSeparator},
    {U_LINE_SEPARATOR, U::ucLineSeparator},
    {U_PARAGRAPH_SEPARATOR, U::ucParagraphSeparator},
    {U_CONTROL_CHAR, U::ucControl},
    {U_FORMAT_CHAR, U::ucFormat},
    {U_PRIVATE_USE_CHAR, U::ucPrivateUse},
    {U_SURROGATE, U::ucSurrogate},
    {U_DASH_PUNCTUATION, U::ucDashPunctuation},
    {U_START_PUNCTUATION, U::ucOpenPunctuation},
    {U_END_PUNCTUATION, U::ucClosePunctuation},
    {U_CONNECTOR_PUNCTUATION, U::ucConnectPunctuation},
    {U_OTHER_PUNCTUATION, U::ucOtherPunctuation},
    {U_MATH_SYMBOL, U::ucMathSymbol},
    {U_CURRENCY_SYMBOL, U::ucCurrencySymbol},
    {U_MODIFIER_SYMBOL, U::ucModifierSymbol},
    {U_OTHER_SYMBOL, U::ucOtherSymbol},
    {U_INITIAL_PUNCTUATION, U::ucInitialPunctuation},
    {U_FINAL_PUNCTUATION, U::ucFinalPunctuation},
};

// Ours by the database's number.
constexpr std::array<TUnicodeCategory, U_CHAR_CATEGORY_COUNT> ByIcuNumber() {
  std::array<TUnicodeCategory, U_CHAR_CATEGORY_COUNT> t{};
  // The fill comes first so that any slot no pair names answers ucUnassigned rather than the
  // enum's zero value, ucControl.
  for (auto& c : t) c = U::ucUnassigned;
  for (const CategoryPair& p : kPairs) t[p.Icu] = p.Ours;
  return t;
}
constexpr auto kByIcuNumber = ByIcuNumber();

}  // namespace

TUnicodeCategory UnicodeDatabaseCategory(Char C) {
  const int8_t n = u_charType(C);
  // The range check keeps a negative or too-large number from u_charType from indexing past the
  // table; such a number answers ucUnassigned.
  return n >= 0 && n < U_CHAR_CATEGORY_COUNT ? kByIcuNumber[n] : U::ucUnassigned;
}

}  // namespace fw
