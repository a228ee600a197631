// Locale-aware case mapping and collation, on ICU.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>

#include <map>
#include <memory>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

template <UChar32 (*Map)(UChar32)>
void MapCase(Char* p, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    Char c = p[i];
    if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(p[i + 1])) {
      UChar32 m = Map(U16_GET_SUPPLEMENTARY(c, p[i + 1]));
      // Simple mappings of supplementary characters stay supplementary.
      if (m > 0xFFFF) {
        p[i] = U16_LEAD(m);
        p[i + 1] = U16_TRAIL(m);
      }
      i += 2;
      continue;
    }
    if (!U16_IS_SURROGATE(c)) {
      UChar32 m = Map(c);
      if (m <= 0xFFFF) p[i] = static_cast<Char>(m);
    }
    ++i;
  }
}

UChar32 ToUpper(UChar32 c) { return u_toupper(c); }
UChar32 ToLower(UChar32 c) { return u_tolower(c); }

// One collator per locale, per thread: ICU collators are cheap to keep, and
// a collator shared across threads would need a lock around every compare.
struct CollatorCache {
  struct Closer {
    void operator()(UCollator* c) const { ucol_close(c); }
  };
  std::map<String, std::unique_ptr<UCollator, Closer>, std::less<>> collators;

  UCollator* Get(const String& locale) {
    auto it = collators.find(locale);
    if (it != collators.end()) return it->second.get();
    UErrorCode err = U_ZERO_ERROR;
    std::string name = StringToUtf8(locale);
    UCollator* c = ucol_open(name.c_str(), &err);
    if (U_FAILURE(err)) {
      err = U_ZERO_ERROR;
      c = ucol_open("", &err);  // root collation
    }
    if (c) {
      ucol_setStrength(c, UCOL_TERTIARY);
      // Chinese tailorings move Han characters before Latin letters; the
      // framework's locale order keeps digits, then Latin, then Han.
      int32_t none = UCOL_REORDER_CODE_NONE;
      err = U_ZERO_ERROR;
      ucol_setReorderCodes(c, &none, 1, &err);
    }
    collators.emplace(locale, std::unique_ptr<UCollator, Closer>(c));
    return c;
  }
};

UCollator* CurrentCollator() {
  thread_local CollatorCache cache;
  return cache.Get(FormatSettings().CollationLocale);
}

Integer Collate(StringView a, StringView b) {
  UCollator* c = CurrentCollator();
  if (!c) {  // ICU without data: ordinal order
    Integer r = CompareStr(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }
  UCollationResult r = ucol_strcoll(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                    static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace

DWORD CharUpperBuff(Char* buffer, DWORD len) {
  if (buffer) MapCase<ToUpper>(buffer, len);
  return len;
}

DWORD CharLowerBuff(Char* buffer, DWORD len) {
  if (buffer) MapCase<ToLower>(buffer, len);
  return len;
}

String AnsiUpperCase(StringView s) {
  String out(s);
  MapCase<ToUpper>(out.data(), out.size());
  return out;
}

String AnsiLowerCase(StringView s) {
  String out(s);
  MapCase<ToLower>(out.data(), out.size());
  return out;
}

Integer AnsiCompareStr(StringView a, StringView b) { return Collate(a, b); }
// Case is taken out by the simple upper-case mapping, so that only case is
// ignored (accents and widths still count).
Integer AnsiCompareText(StringView a, StringView b) { return Collate(AnsiUpperCase(a), AnsiUpperCase(b)); }
bool AnsiSameStr(StringView a, StringView b) { return AnsiCompareStr(a, b) == 0; }

std::string AnsiSortKey(StringView s, bool ignoreCase) {
  String upper;
  if (ignoreCase) {
    upper = AnsiUpperCase(s);
    s = upper;
  }
  UCollator* c = CurrentCollator();
  std::string key;
  if (!c) {  // ordinal: code units, most significant byte first
    key.reserve(s.size() * 2);
    for (Char ch : s) {
      key.push_back(static_cast<char>(ch >> 8));
      key.push_back(static_cast<char>(ch & 0xFF));
    }
    return key;
  }
  key.resize(s.size() * 4 + 16);
  for (;;) {
    int32_t n = ucol_getSortKey(c, s.data(), static_cast<int32_t>(s.size()),
                                reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (n <= static_cast<int32_t>(key.size())) {
      key.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);  // without the closing zero
      return key;
    }
    key.resize(static_cast<std::size_t>(n));
  }
}
bool AnsiSameText(StringView a, StringView b) { return AnsiCompareText(a, b) == 0; }
