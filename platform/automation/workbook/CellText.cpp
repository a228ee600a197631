/*
 * Converts cell text between UTF-16 strings and the XML of a workbook part. AppendCellText writes
 * XML-escaped UTF-8 plus "_xHHHH_" escapes, DecodeCellText turns those escapes back into
 * characters, and EscapeAt recognises the seven-character form for both.
 */
#include "platform/automation/workbook/CellText.h"

#include "platform/automation/package/Xml.h"
#include "platform/core/Utf16.h"

namespace fw::xl {

using package::AppendUtf8;
using package::XmlChar;

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// "_xHHHH_" at p; the code or -1.
int EscapeAt(auto text, std::size_t p) {
  if (p + 7 > text.size() || text[p] != '_' || text[p + 1] != 'x' || text[p + 6] != '_') return -1;
  int v = 0;
  for (std::size_t i = p + 2; i < p + 6; ++i) {
    auto ch = text[i];
    // A non-ASCII character is refused before it is narrowed to char.
    int d = ch < 128 ? HexDigit(static_cast<char>(ch)) : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}
void AppendEscape(std::string& out, unsigned v) {
  static const char* hex = "0123456789ABCDEF";
  out += "_x";
  // Writes four uppercase hex digits: 1 gives "_x0001_".
  for (int s = 12; s >= 0; s -= 4) out += hex[(v >> s) & 0xF];
  out += '_';
}
}  // namespace

String DecodeCellText(std::string_view utf8) {
  if (utf8.find("_x") == std::string_view::npos) return Utf8ToString(utf8);
  String s = Utf8ToString(utf8);
  String out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    int v = s[i] == u'_' ? EscapeAt(StringView(s), i) : -1;
    if (v >= 0) {
      out += static_cast<Char>(v);
      // Skips the rest of the escape: "_x005F_x0041_" yields "_", then the literal "x0041_".
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

void AppendCellText(std::string& out, StringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = CodePointAt(text, i);
    // A surrogate pair is taken as one code point by skipping its low half.
    if (c > 0xFFFF) {
      ++i;
    } else if (IsSurrogate(c)) {
      AppendEscape(out, c);  // a lone surrogate
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      // An XML parser reads a literal CR as LF, so CR goes as a character reference to come back
      // unchanged.
      case '\r': out += "&#13;"; continue;
      case '_':
        if (EscapeAt(text, i) >= 0) {
          out += "_x005F_";
          continue;
        }
        break;
      default: break;
    }
    if (!XmlChar(c)) {
      AppendEscape(out, static_cast<unsigned>(c));
      continue;
    }
    AppendUtf8(out, c);
  }
}

}  // namespace fw::xl
