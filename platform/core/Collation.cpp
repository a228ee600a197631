// Locale-aware case mapping and collation, on ICU.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>

#include <array>
#include <map>
#include <memory>

#include "platform/core/AsciiCase.h"
#include "platform/core/Locale.h"
#include "platform/core/NameIndex.h"
#include "platform/core/SysUtils.h"

namespace {

UChar32 ToUpper(UChar32 c) { return u_toupper(c); }
UChar32 ToLower(UChar32 c) { return u_tolower(c); }

template <UChar32 (*Map)(UChar32), Char (*Ascii)(Char)>
void MapCase(Char* p, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    Char c = p[i];
    if (c < 0x80) {  // ICU's simple mapping of ASCII is ASCII's own
      p[i] = Ascii(c);
      ++i;
      continue;
    }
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

void UpperInPlace(Char* p, std::size_t n) { MapCase<ToUpper, fw::AsciiUpper>(p, n); }
void LowerInPlace(Char* p, std::size_t n) { MapCase<ToLower, fw::AsciiLower>(p, n); }

// A collator and whether it tells apart every two plain names (see
// IsPlainName) that differ in more than ASCII case: it does unless it reads
// digits as numbers ("01" = "1") or ignores punctuation ("A_B" = "AB"); no
// locale's tailoring makes two such names equal otherwise (checked against
// every locale ICU has). Without ICU data the order is ordinal, which does.
struct Collator {
  struct Closer {
    void operator()(UCollator* c) const { ucol_close(c); }
  };
  std::unique_ptr<UCollator, Closer> collator;
  bool plainNamesDiffer = true;
};

// One collator per locale, per thread: ICU collators are cheap to keep, and
// a collator shared across threads would need a lock around every compare.
// The last one used is remembered, so that a look-up is one comparison of
// the locale's name.
struct CollatorCache {
  std::map<String, Collator, std::less<>> collators;
  const std::pair<const String, Collator>* last = nullptr;

  const Collator& Get(const String& locale) {
    if (last && last->first == locale) return last->second;
    auto it = collators.find(locale);
    if (it == collators.end()) it = collators.emplace(locale, Open(locale)).first;
    last = &*it;
    return it->second;
  }

  static Collator Open(const String& locale) {
    UErrorCode err = U_ZERO_ERROR;
    std::string name = StringToUtf8(locale);
    UCollator* c = ucol_open(name.c_str(), &err);
    if (U_FAILURE(err)) {
      err = U_ZERO_ERROR;
      c = ucol_open("", &err);  // root collation
    }
    Collator r;
    r.collator.reset(c);
    if (!c) return r;
    ucol_setStrength(c, UCOL_TERTIARY);
    // Chinese tailorings move Han characters before Latin letters; the
    // framework's locale order keeps digits, then Latin, then Han.
    int32_t none = UCOL_REORDER_CODE_NONE;
    err = U_ZERO_ERROR;
    ucol_setReorderCodes(c, &none, 1, &err);
    err = U_ZERO_ERROR;
    const bool numeric = ucol_getAttribute(c, UCOL_NUMERIC_COLLATION, &err) == UCOL_ON;
    const bool shifted = ucol_getAttribute(c, UCOL_ALTERNATE_HANDLING, &err) == UCOL_SHIFTED;
    r.plainNamesDiffer = U_SUCCESS(err) && !numeric && !shifted;
    return r;
  }
};

const Collator& CurrentCollator() {
  thread_local CollatorCache cache;
  return cache.Get(FormatSettings().CollationLocale);
}

Integer Collate(StringView a, StringView b) {
  UCollator* c = CurrentCollator().collator.get();
  if (!c) {  // ICU without data: ordinal order
    Integer r = CompareStr(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }
  UCollationResult r = ucol_strcoll(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                    static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// Equal but for the case of ASCII letters: the upper-case mapping makes
// such texts identical, so they collate equal whatever the locale.
bool SameIgnoringAsciiCase(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && (a[i] >= 0x80 || b[i] >= 0x80 || fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i]))) return false;
  return true;
}

// ASCII letters, digits, "_" and "$" only: the names of fields, parameters
// and database objects, compared far more often than other text.
bool IsPlainName(StringView s) {
  static constexpr auto kPlain = [] {
    std::array<bool, 128> t{};
    for (int c = 0; c < 128; ++c)
      t[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    return t;
  }();
  for (Char c : s)
    if (c >= 128 || !kPlain[c]) return false;
  return true;
}

}  // namespace

DWORD CharUpperBuff(Char* buffer, DWORD len) {
  if (buffer) UpperInPlace(buffer, len);
  return len;
}

DWORD CharLowerBuff(Char* buffer, DWORD len) {
  if (buffer) LowerInPlace(buffer, len);
  return len;
}

String AnsiUpperCase(StringView s) {
  String out(s);
  UpperInPlace(out.data(), out.size());
  return out;
}

String AnsiLowerCase(StringView s) {
  String out(s);
  LowerInPlace(out.data(), out.size());
  return out;
}

Integer AnsiCompareStr(StringView a, StringView b) { return Collate(a, b); }
// Case is taken out by the simple upper-case mapping, so that only case is
// ignored (accents and widths still count).
Integer AnsiCompareText(StringView a, StringView b) {
  if (SameIgnoringAsciiCase(a, b)) return 0;
  return Collate(AnsiUpperCase(a), AnsiUpperCase(b));
}
bool AnsiSameStr(StringView a, StringView b) { return AnsiCompareStr(a, b) == 0; }

std::string AnsiSortKey(StringView s, bool ignoreCase) {
  String upper;
  if (ignoreCase) {
    upper = AnsiUpperCase(s);
    s = upper;
  }
  UCollator* c = CurrentCollator().collator.get();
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
bool AnsiSameText(StringView a, StringView b) {
  if (SameIgnoringAsciiCase(a, b)) return true;
  if (IsPlainName(a) && IsPlainName(b) && CurrentCollator().plainNamesDiffer) return false;
  return AnsiCompareText(a, b) == 0;
}

TAnsiTextMatch::TAnsiTextMatch(StringView Name)
    : name_(Name), plainApart_(IsPlainName(Name) && CurrentCollator().plainNamesDiffer) {}

bool TAnsiTextMatch::operator()(StringView Other) const {
  if (SameIgnoringAsciiCase(name_, Other)) return true;
  if (plainApart_ && IsPlainName(Other)) return false;
  return AnsiCompareText(name_, Other) == 0;
}

// ---- TNameIndex -----------------------------------------------------------------------------------

void TNameIndex::Clear() {
  names_.clear();
  plain_.clear();
  others_.clear();
}

void TNameIndex::Add(StringView Name) {
  const auto at = static_cast<Integer>(names_.size());
  names_.emplace_back(Name);
  if (!IsPlainName(Name)) {
    others_.push_back(at);
    return;
  }
  String key(Name);
  for (Char& c : key) c = fw::AsciiUpper(c);
  plain_.try_emplace(std::move(key), at);
}

Integer TNameIndex::Find(StringView Name) const {
  const TAnsiTextMatch same(Name);
  if (!IsPlainName(Name) || !CurrentCollator().plainNamesDiffer) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (same(names_[i])) return static_cast<Integer>(i);
    return -1;
  }
  // A plain name matches another plain one exactly when the two are equal
  // but for ASCII case; an earlier name of another kind may still match.
  String key(Name);
  for (Char& c : key) c = fw::AsciiUpper(c);
  const auto it = plain_.find(key);
  const Integer first = it == plain_.end() ? -1 : it->second;
  for (Integer at : others_) {
    if (first >= 0 && at > first) break;
    if (same(names_[static_cast<std::size_t>(at)])) return at;
  }
  return first;
}
