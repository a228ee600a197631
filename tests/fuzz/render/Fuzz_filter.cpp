// The filter condition language: a condition and a value as an operator
// types them. MatchCondition must end and never raise; a condition without
// comparisons or operators must match exactly as the wildcard walk the
// language describes (every tail tried after a "*"), here done by
// memoised recursion.
#include <map>

#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

struct Reference {
  StringView p, v;
  std::map<std::pair<std::size_t, std::size_t>, bool> memo;

  bool Match(std::size_t pi, std::size_t vi) {
    const auto key = std::make_pair(pi, vi);
    if (auto it = memo.find(key); it != memo.end()) return it->second;
    bool r;
    if (pi == p.size()) {
      r = vi == v.size();
    } else if (p[pi] == u'!' || p[pi] == u'"') {
      r = Match(pi + 1, vi);
    } else if (p[pi] == u'*') {
      std::size_t next = pi;
      while (next < p.size() && p[next] == u'*') ++next;
      r = false;
      for (std::size_t tail = v.size() + 1; tail-- > vi && !r;) r = Match(next, tail);
    } else if (vi == v.size()) {
      r = false;
    } else if (p[pi] == u'?') {
      r = Match(pi + 1, vi + 1);
    } else if (p[pi] == u'\\') {
      const Char literal = pi + 1 < p.size() ? p[pi + 1] : u'\\';
      r = v[vi] == literal && Match(pi + 1 < p.size() ? pi + 2 : pi + 1, vi + 1);
    } else {
      r = p[pi] == v[vi] && Match(pi + 1, vi + 1);
    }
    memo[key] = r;
    return r;
  }
};

bool Negated(StringView p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == u'\\') ++i;
    else if (p[i] == u'!') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 2);
  const String& condition = f[0];
  const String& value = f[1];
  TLocaleGuard guard;
  if (size % 4 >= 2) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DateSeparator = u'.';
    FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
  }
  try {
    MatchCondition(condition, value, size % 2 == 0);
    if (condition.find_first_of(u"<>^&|;()") == String::npos && condition.size() <= 64 && value.size() <= 64) {
      Reference ref{condition, value, {}};
      fuzz::Check(MatchConditionCore(condition, value) == (ref.Match(0, 0) != Negated(condition)));
    }
  } catch (...) {
    std::abort();  // never raises
  }
  return 0;
}
