// UTF-16 code units and the characters (code points) they make: the
// surrogate tests, a pair's code point and back, counting characters and
// cutting text without splitting a pair. The project's one set of these;
// nothing else tests surrogate ranges by hand.
//
// A surrogate pair is a high surrogate (U+D800..U+DBFF) followed at once by
// a low one (U+DC00..U+DFFF). Any other surrogate is lone: a character of
// its own everywhere here, as StringToUtf8 turns each into one U+FFFD.
// Positions and lengths are in code units; none of these raises.
#pragma once

#include <cstddef>

#include "platform/core/System.h"

// The tests take a code point as well as a unit, so that a code point above
// U+FFFF is never cut down to a unit by mistake.
constexpr bool IsHighSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDFFF; }

// Whether the units at I and I + 1 of S are a pair (false when I + 1 is
// past the end).
constexpr bool IsSurrogatePairAt(StringView S, std::size_t I) {
  return I + 1 < S.size() && IsHighSurrogate(S[I]) && IsLowSurrogate(S[I + 1]);
}

// The code point of a pair, and the two halves of a code point above U+FFFF.
constexpr char32_t ConvertToUtf32(Char High, Char Low) {
  return 0x10000 + ((static_cast<char32_t>(High) - 0xD800) << 10) + (static_cast<char32_t>(Low) - 0xDC00);
}
constexpr Char HighSurrogateOf(char32_t C) { return static_cast<Char>(0xD800 + ((C - 0x10000) >> 10)); }
constexpr Char LowSurrogateOf(char32_t C) { return static_cast<Char>(0xDC00 + ((C - 0x10000) & 0x3FF)); }

// The character that starts at unit I (a pair's code point, else the unit
// itself, a lone surrogate included), and the one that ends just before
// unit End. I < S.size(), 0 < End <= S.size().
constexpr char32_t CodePointAt(StringView S, std::size_t I) {
  return IsSurrogatePairAt(S, I) ? ConvertToUtf32(S[I], S[I + 1]) : S[I];
}
constexpr char32_t CodePointBefore(StringView S, std::size_t End) {
  return End >= 2 && IsSurrogatePairAt(S, End - 2) ? ConvertToUtf32(S[End - 2], S[End - 1]) : S[End - 1];
}

// The number of characters in S: a pair counts once.
constexpr std::size_t CharacterCount(StringView S) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.size(); ++i, ++n)
    if (IsSurrogatePairAt(S, i)) ++i;
  return n;
}

// The first Chars characters of S (all of S when it has fewer).
constexpr StringView LeftCharacters(StringView S, std::size_t Chars) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < Chars && end < S.size(); ++n) end += IsSurrogatePairAt(S, end) ? 2 : 1;
  return S.substr(0, end);
}

// The first Units units of S, one fewer where the cut would fall between
// the halves of a pair (all of S when it is not longer).
constexpr StringView LeftUnits(StringView S, std::size_t Units) {
  if (Units >= S.size()) return S;
  return S.substr(0, Units > 0 && IsSurrogatePairAt(S, Units - 1) ? Units - 1 : Units);
}
