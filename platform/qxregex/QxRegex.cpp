/*
 * Compiles an expression with PCRE2 in UTF mode, anchored at both ends so that it must match the
 * whole subject, and exposes two C entry points. RegexMatch compiles afresh on every call, then
 * builds match data sized from the pattern and a match context carrying the step, depth and heap
 * limits, and runs a single match. RegexSyntaxValid only compiles. Each PCRE2 object is held by a
 * unique_ptr with its own deleter, so every early return frees whatever was already made.
 */
#include "platform/qxregex/QxRegex.h"

#include <cstring>
#include <memory>

// The width must be defined before pcre2.h is included; 8 selects the byte-oriented functions that
// take the UTF-8 char strings passed in.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// Limits of one match: backtracking steps, nested backtracking frames and
// the memory those frames may take (KiB). Far above anything a cell mask
// needs; low enough that a runaway expression answers in milliseconds.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr std::uint32_t kHeapLimitKiB = 16 * 1024;

struct CodeFree {
  void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};

// The expression compiled to match the whole subject, or null.
std::unique_ptr<pcre2_code, CodeFree> Compile(const char* Expression, bool IgnoreCase) {
  if (!Expression) return nullptr;
  // ANCHORED plus ENDANCHORED make the match span the whole text, so "a+" matches "aa" but not
  // "aab". NEVER_BACKSLASH_C rejects \C, which could match half of a UTF-8 character.
  uint32_t options = PCRE2_UTF | PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_NEVER_BACKSLASH_C;
  if (IgnoreCase) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  // The error code and offset are filled but not used; a failed compile shows only as a null
  // pointer.
  return std::unique_ptr<pcre2_code, CodeFree>(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Expression),
                                                             PCRE2_ZERO_TERMINATED, options, &error, &offset,
                                                             nullptr));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t RegexMatch(const char* Expression,
                                                                          std::int32_t IgnoreCase,
                                                                          const char* Text) {
  if (!Text) return 0;
  auto code = Compile(Expression, IgnoreCase != 0);
  if (!code) return 0;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  std::unique_ptr<pcre2_match_context, MatchContextFree> context(pcre2_match_context_create(nullptr));
  if (!data || !context) return 0;
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_depth_limit(context.get(), kDepthLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
  // pcre2_match returns a negative code for no match, a limit hit or bad UTF-8, and a positive
  // count on success; only the positive case gives 1.
  const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(Text), std::strlen(Text), 0, 0, data.get(),
                             context.get());
  return rc > 0 ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t RegexSyntaxValid(const char* Expression) {
  // Only compilation is tried; the temporary code object is freed at the end of the expression.
  return Compile(Expression, false) ? 1 : 0;
}
