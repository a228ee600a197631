// Named parameters of SQL statements: ":NAME" markers become "?" for the
// server, everywhere the server would read them as markers and nowhere else.
#include "platform/db/SqlExpr.h"

#include "platform/core/AsciiCase.h"

namespace fw {
namespace {

bool IsNameChar(Char c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'$' || c >= 0x80;
}

// Index just past a comment starting at i, or i when none starts there.
std::size_t SkipComment(StringView s, std::size_t i) {
  const std::size_t n = s.size();
  if (i + 1 < n && s[i] == u'-' && s[i + 1] == u'-') {
    while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
    return i;
  }
  if (i + 1 < n && s[i] == u'/' && s[i + 1] == u'*') {
    std::size_t e = s.find(u"*/", i + 2);
    return e == StringView::npos ? n : e + 2;
  }
  return i;
}

// Index just past a quoted run ('...' or "..." with doubled quotes inside)
// starting at i.
std::size_t SkipQuoted(StringView s, std::size_t i) {
  const Char q = s[i];
  const std::size_t n = s.size();
  ++i;
  while (i < n) {
    if (s[i] == q) {
      if (i + 1 < n && s[i + 1] == q) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return n;
}

// Firebird's alternative literal q'<d>...<d>' starting at i (the q), or i
// when there is none.
std::size_t SkipAltLiteral(StringView s, std::size_t i) {
  const std::size_t n = s.size();
  if (i + 2 >= n || (s[i] != u'q' && s[i] != u'Q') || s[i + 1] != u'\'') return i;
  if (i > 0 && IsNameChar(s[i - 1])) return i;
  Char close = s[i + 2];
  switch (close) {
    case u'(': close = u')'; break;
    case u'[': close = u']'; break;
    case u'{': close = u'}'; break;
    case u'<': close = u'>'; break;
    default: break;
  }
  for (std::size_t j = i + 3; j + 1 < n; ++j)
    if (s[j] == close && s[j + 1] == u'\'') return j + 2;
  return n;
}

// The next word (ASCII letters, upper-cased) at or after i, skipping blanks
// and comments; i moves past it.
String NextWord(const String& s, std::size_t& i) {
  const std::size_t n = s.size();
  for (;;) {
    while (i < n && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    std::size_t j = SkipComment(s, i);
    if (j == i) break;
    i = j;
  }
  String w;
  while (i < n && IsNameChar(s[i])) w += fw::AsciiUpper(s[i++]);
  return w;
}

// "a[1:2]": an array slice, not a parameter named "2".
bool IsSliceBound(StringView s, std::size_t colon) {
  const Char next = s[colon + 1];
  return colon > 0 && IsNameChar(s[colon - 1]) && next >= u'0' && next <= u'9';
}

// The characters at which a literal, a comment or a marker may begin.
bool MayStartToken(Char c) {
  switch (c) {
    case u'\'': case u'"': case u'-': case u'/': case u'q': case u'Q': case u'?': case u':': return true;
    default: return false;
  }
}

bool IsPsqlObject(const String& w) {
  return w == u"TRIGGER" || w == u"PROCEDURE" || w == u"FUNCTION" || w == u"PACKAGE";
}

// Whether a statement's body is PSQL, where ":x" names a variable: Yes or
// No when its first words settle it, Open when they run into the end of the
// text (text appended later may still make it one, or not).
enum class TPsql { No, Yes, Open };

TPsql PsqlStatement(const String& s) {
  std::size_t i = 0;
  bool open = false;
  auto next = [&] {
    String w = NextWord(s, i);
    if (i >= s.size()) open = true;
    return w;
  };
  bool psql = false;
  const String w = next();
  if (w == u"EXECUTE") {
    psql = next() == u"BLOCK";
  } else if (w == u"ALTER" || w == u"RECREATE") {
    psql = IsPsqlObject(next());
  } else if (w == u"CREATE") {
    String w2 = next();
    if (w2 == u"OR") w2 = next() == u"ALTER" ? next() : String();
    psql = IsPsqlObject(w2);
  }
  if (open) return TPsql::Open;
  return psql ? TPsql::Yes : TPsql::No;
}

// Appends Sql with its markers turned into "?" to r. True when the text
// ends with a line break read as plain text (outside any literal, comment
// or name), so that text appended to it scans the same on its own.
bool ScanMarkers(StringView Sql, TSqlParamScan& r) {
  const std::size_t n = Sql.size();
  bool plainEnd = false;
  std::size_t i = 0;
  while (i < n) {
    // Text that cannot start a literal, a comment or a marker is copied as
    // one run.
    std::size_t run = i;
    while (run < n && !MayStartToken(Sql[run])) ++run;
    if (run != i) {
      r.Sql.append(Sql, i, run - i);
      i = run;
      plainEnd = true;
      if (i == n) break;
    }
    plainEnd = false;
    const Char c = Sql[i];
    std::size_t j = i;
    if (c == u'\'' || c == u'"') j = SkipQuoted(Sql, i);
    else if (c == u'-' || c == u'/') j = SkipComment(Sql, i);
    else if (c == u'q' || c == u'Q') j = SkipAltLiteral(Sql, i);
    if (j != i) {
      r.Sql.append(Sql, i, j - i);
      i = j;
      continue;
    }
    if (c == u'?') {
      r.Sql += u'?';
      r.Markers.emplace_back();
      ++i;
      continue;
    }
    if (c == u':' && i + 1 < n) {
      if (Sql[i + 1] == u'"') {
        // :"Quoted Name"
        const std::size_t e = SkipQuoted(Sql, i + 1);
        if (e <= n && Sql[e - 1] == u'"' && e - 1 > i + 1) {
          String name;
          for (std::size_t k = i + 2; k < e - 1; ++k) {
            name += Sql[k];
            if (Sql[k] == u'"') ++k;  // a doubled quote stands for one
          }
          r.Sql += u'?';
          r.Markers.push_back(std::move(name));
          i = e;
          continue;
        }
      } else if (IsNameChar(Sql[i + 1]) && !IsSliceBound(Sql, i)) {
        std::size_t e = i + 1;
        while (e < n && IsNameChar(Sql[e])) ++e;
        r.Sql += u'?';
        r.Markers.emplace_back(Sql, i + 1, e - i - 1);
        i = e;
        continue;
      }
    }
    r.Sql += c;
    ++i;
    plainEnd = true;
  }
  return plainEnd && (Sql[n - 1] == u'\n' || Sql[n - 1] == u'\r');
}

}  // namespace

TSqlParamScan ScanSqlParams(const String& Sql) {
  TSqlParamScan r;
  const TPsql psql = PsqlStatement(Sql);
  if (psql == TPsql::Yes) {
    r.Sql = Sql;
    r.Unscanned = true;
    r.Resumable = true;
    return r;
  }
  r.Sql.reserve(Sql.size());
  const bool plainEnd = ScanMarkers(Sql, r);
  r.Resumable = psql == TPsql::No && plainEnd;
  return r;
}

bool ResumeSqlParams(TSqlParamScan& Scan, StringView Tail) {
  if (!Scan.Resumable) return false;
  if (Scan.Unscanned) {
    Scan.Sql += Tail;
    return true;
  }
  Scan.Resumable = ScanMarkers(Tail, Scan);
  return true;
}

}  // namespace fw
