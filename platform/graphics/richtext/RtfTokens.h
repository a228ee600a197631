// Internal to platform/graphics: the RTF tokens the reader and the picture
// and object parser share: control words with their parameter (clamped to
// 32 bits, letters beyond kMaxWordLetters dropped) and the end of a group,
// stepping over escapes and \binN data without reading past the input.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/System.h"

namespace gdi::rich {

constexpr std::size_t kMaxWordLetters = 32;

inline bool IsLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
inline Integer HexValue(Char c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The input is read as it came, bytes or UTF-16 units, without a copy;
// a byte is the unit of its value.
inline Char UnitAt(std::string_view In, std::size_t I) { return static_cast<unsigned char>(In[I]); }
inline Char UnitAt(StringView In, std::size_t I) { return In[I]; }

struct TWord {
  std::array<char, kMaxWordLetters> Letters;  // Size of them
  std::size_t Size = 0;
  std::uint32_t Hash = 0;  // of the letters kept, for the word table
  bool HasParam = false;
  Integer Param = 0;
  std::string_view Name() const { return std::string_view(Letters.data(), Size); }
};

constexpr std::uint32_t HashStep(std::uint32_t H, char Letter) { return H * 31 + static_cast<unsigned char>(Letter); }

// A control word starting at In[At] (its first letter); returns the index
// after it and its delimiting blank.
template <class Input>
inline std::size_t ParseWord(Input In, std::size_t At, TWord& W) {
  W.Size = 0;
  W.Hash = 0;
  W.HasParam = false;
  const std::size_t n = In.size();
  std::size_t i = At;
  Char c = 0;
  while (i < n && IsLetter(c = UnitAt(In, i))) {
    if (W.Size < kMaxWordLetters) {
      W.Letters[W.Size++] = static_cast<char>(c);
      W.Hash = HashStep(W.Hash, static_cast<char>(c));
    }
    ++i;
  }
  bool negative = false;
  if (i + 1 < n && c == u'-' && IsDigit(UnitAt(In, i + 1))) {
    negative = true;
    ++i;
  }
  Int64 v = 0;
  while (i < n && IsDigit(c = UnitAt(In, i))) {
    W.HasParam = true;
    if (v < (Int64(1) << 32)) v = v * 10 + (c - u'0');
    ++i;
  }
  if (negative) v = -v;
  W.Param = static_cast<Integer>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX));
  if (i < n && UnitAt(In, i) == u' ') ++i;
  return i;
}

// The index after the '}' that closes the group open at From (the end of
// the input when it never closes; Closed tells which). Escapes and \bin
// data are stepped over.
template <class Input>
inline std::size_t GroupEnd(Input In, std::size_t From, bool* Closed = nullptr) {
  if (Closed) *Closed = false;
  std::size_t depth = 0, i = From;
  while (i < In.size()) {
    const Char c = UnitAt(In, i);
    if (c == u'\\') {
      ++i;
      if (i >= In.size()) break;
      if (IsLetter(UnitAt(In, i))) {
        TWord w;
        i = ParseWord(In, i, w);
        if (w.Name() == "bin" && w.Param > 0)
          i += std::min<std::size_t>(static_cast<std::size_t>(w.Param), In.size() - i);
      } else {
        ++i;
      }
      continue;
    }
    if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (depth == 0) {
        if (Closed) *Closed = true;
        return i + 1;
      }
      --depth;
    }
    ++i;
  }
  return In.size();
}

}  // namespace gdi::rich
