/*
 * Copies a text's sign, digits and locale decimal separator into an ASCII buffer for
 * std::from_chars, and accepts the value only when VarToStr prints it back as the same text.
 */
#include "platform/automation/workbook/TypedText.h"

#include <charconv>

#include "platform/core/Locale.h"
#include "platform/core/Variant.h"

namespace fw::xl {

std::optional<double> TypedNumber(StringView text) {
  // Each of at most 40 characters adds one byte, so buf needs no more than 40.
  if (text.empty() || text.size() > 40) return std::nullopt;
  Char sep = FormatSettings().DecimalSeparator;
  char buf[48];
  std::size_t n = 0, i = 0;
  if (text[0] == u'-') buf[n++] = '-', ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') buf[n++] = static_cast<char>(text[i++]), ++digits;
  if (!digits) return std::nullopt;
  if (i < text.size() && text[i] == sep) {
    buf[n++] = '.';
    ++i;
    std::size_t frac = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') buf[n++] = static_cast<char>(text[i++]), ++frac;
    if (!frac) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(buf, buf + n, v);
  if (ec != std::errc() || p != buf + n) return std::nullopt;
  if (v == 0 && text[0] == u'-') return std::nullopt;
  // "00123" passes the scan and parses as 123, and this comparison refuses it.
  if (VarToStr(Variant(v)) != text) return std::nullopt;
  return v;
}

}  // namespace fw::xl
