#include "platform/core/System.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Utf16.h"
#include "platform/core/Utf8Out.h"

Currency Currency::FromDouble(double d) {
  // Half away from zero on the fourth decimal; an amount beyond the 64-bit
  // range (or no number) is refused, never wrapped into another amount.
  double scaled = d * 10000.0;
  double rounded = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
  if (std::isnan(rounded)) throw EInvalidOp(u"Invalid floating point operation");
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    throw EOverflow(u"Floating point overflow");
  return FromRaw(static_cast<Int64>(rounded));
}

String Utf8ToString(std::string_view s) {
  // At most one UTF-16 unit per byte: write through a pointer, trim at the end.
  String out(s.size(), u'\0');
  Char* d = out.data();
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { *d++ = c; ++i; continue; }
    int len; char32_t cp, min;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else { *d++ = 0xFFFD; ++i; continue; }
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k < len || cp < min || cp > 0x10FFFF || IsSurrogate(cp)) {
      *d++ = 0xFFFD; i += (k > 1 ? k : 1); continue;
    }
    i += len;
    if (cp >= 0x10000) {
      *d++ = HighSurrogateOf(cp);
      *d++ = LowSurrogateOf(cp);
    } else {
      *d++ = static_cast<Char>(cp);
    }
  }
  out.resize(static_cast<std::size_t>(d - out.data()));
  if (out.capacity() - out.size() > 128) out.shrink_to_fit();  // long non-ASCII text
  return out;
}

std::size_t Utf8Length(StringView s) {
  // A lone surrogate becomes U+FFFD, three bytes.
  std::size_t length = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    if (c < 0x80) length += 1;
    else if (c < 0x800) length += 2;
    else if (IsSurrogatePairAt(s, i)) length += 4, ++i;
    else length += 3;
  }
  return length;
}

void AppendUtf8(std::string& Out, StringView s) {
  // The length first, so that every byte goes straight to its place.
  const std::size_t at = Out.size();
  Out.resize(at + Utf8Length(s));
  WriteUtf8(Out.data() + at, s);
}

char* WriteUtf8(char* d, StringView s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp < 0x80) {
      *d++ = static_cast<char>(cp);
      continue;
    }
    if (IsSurrogatePairAt(s, i)) cp = CodePointAt(s, i++);
    else if (IsSurrogate(cp)) cp = 0xFFFD;
    if (cp < 0x800) {
      *d++ = static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
      *d++ = static_cast<char>(0xE0 | (cp >> 12));
      *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
      *d++ = static_cast<char>(0xF0 | (cp >> 18));
      *d++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *d++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return d;
}

std::string StringToUtf8(StringView s) {
  std::string out;
  AppendUtf8(out, s);
  return out;
}
