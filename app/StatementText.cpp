/*
 * Writes parameter values into a statement's text in one left-to-right pass: quoted runs are
 * copied untouched, and each ":name" that Params.FindParam finds becomes that parameter's Literal.
 */
#include "app/StatementText.h"

#include "platform/core/SysUtils.h"

namespace {

bool IsNameChar(Char c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'$' || c >= 0x80;
}

String Literal(const TParam& p) {
  if (p.IsNull()) return u"NULL";
  if (p.DataType() == TFieldType::ftInteger) return p.AsString();
  return QuotedStr(p.AsString());
}

}  // namespace

String StatementText(const String& Sql, const TParams& Params) {
  String r;
  r.reserve(Sql.size());
  const std::size_t n = Sql.size();
  std::size_t i = 0;
  while (i < n) {
    const Char c = Sql[i];
    if (c == u'\'') {
      // A quoted string as it is; a doubled quote inside ends one run and
      // starts the next.
      std::size_t e = Sql.find(u'\'', i + 1);
      // An unclosed quote copies the rest of the text.
      e = e == String::npos ? n : e + 1;
      r.append(Sql, i, e - i);
      i = e;
      continue;
    }
    if (c == u':') {
      std::size_t e = i + 1;
      while (e < n && IsNameChar(Sql[e])) ++e;
      // A bare ":" or an unknown name is copied character by character, so ":IDX" with only ID
      // among the parameters stays as written.
      if (e > i + 1) {
        if (const TParam* p = Params.FindParam(StringView(Sql).substr(i + 1, e - i - 1))) {
          r += Literal(*p);
          // Scanning resumes past the name, so the inserted value is never read again.
          i = e;
          continue;
        }
      }
    }
    r += c;
    ++i;
  }
  return r;
}
