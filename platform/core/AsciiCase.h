// ASCII-only letter case of single code units, for names, keywords and
// format letters that compare without the locale: 'a'..'z' and 'A'..'Z' map
// to each other and every other unit comes back as it is (digits,
// punctuation, Latin-1 and other letters, either half of a surrogate pair).
// One overload per code-unit type, so a UTF-16 unit stays UTF-16 and a byte
// of UTF-8 or ASCII stays a byte. Text the user reads is cased by the
// locale-aware routines instead.
#pragma once

#include "platform/core/System.h"

namespace fw {

constexpr Char AsciiUpper(Char C) noexcept { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - (u'a' - u'A')) : C; }
constexpr Char AsciiLower(Char C) noexcept { return C >= u'A' && C <= u'Z' ? static_cast<Char>(C + (u'a' - u'A')) : C; }
constexpr char AsciiUpper(char C) noexcept { return C >= 'a' && C <= 'z' ? static_cast<char>(C - ('a' - 'A')) : C; }
constexpr char AsciiLower(char C) noexcept { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }

}  // namespace fw
