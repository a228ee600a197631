// The exports of libQXREGEX.so, the regular-expression library the
// data-aware controls load by name ("QXREGEX.DLL") to check typed text.
//
// Both take zero-terminated UTF-8 and keep no state between calls.
// - RegexMatch answers 1 when the whole Text matches Expression, 0 when it
//   does not. IgnoreCase is -1 (true) or 0 (false); any other non-zero
//   value counts as true. The dialect is PCRE2's in UTF mode.
// - RegexSyntaxValid answers 1 for an expression that compiles, else 0.
// - A null pointer, an expression that does not compile and bad UTF-8 in
//   either string give 0, never a crash.
// - Matching is bounded: an expression that would backtrack without end
//   (nested repetitions over a long text) stops at the library's match,
//   depth and memory limits and answers 0, so the keystroke that checks a
//   cell never hangs.
#pragma once

#include <cstdint>

extern "C" {
std::int32_t RegexMatch(const char* Expression, std::int32_t IgnoreCase, const char* Text);
std::int32_t RegexSyntaxValid(const char* Expression);
}
