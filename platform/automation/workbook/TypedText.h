// Internal to platform/automation: how a typed or pasted text becomes a
// cell value. A text becomes a number only when it is exactly the text that
// VarToStr gives for that number under the current locale: an optional "-",
// digits, and optionally the locale's decimal separator and digits. Every
// other text stays text ("00123", "1.50", "-0", "1E5", "1,000", dates,
// percents, texts starting with "=", "+", "-" or "@"); no formula is made.
// So what is read back is exactly what was typed.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/System.h"

namespace fw::xl {

std::optional<double> TypedNumber(StringView text);

// Clipboard text as a spreadsheet pastes it: lines end at CR LF (a last
// line without one counts), fields split at TAB and are taken verbatim; a
// lone CR or LF stays inside its field. Calls field(lineIndex, fieldIndex,
// text) for each field.
template <class F>
void SplitPasteText(StringView text, F&& field) {
  std::size_t line = 0, pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !(text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')) ++end;
    StringView l = text.substr(pos, end - pos);
    std::size_t f = 0, start = 0;
    for (std::size_t i = 0; i <= l.size(); ++i) {
      if (i == l.size() || l[i] == u'\t') {
        field(line, f++, l.substr(start, i - start));
        start = i + 1;
      }
    }
    ++line;
    pos = end + 2;
  }
}

}  // namespace fw::xl
