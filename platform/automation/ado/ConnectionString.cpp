/*
 * Walks the text pair by pair from a position at: each pass finds the next ";" and "=", reads the
 * key, then a braced or plain value, and keeps only the first Driver and DBQ. The driver and file
 * are checked once the whole text has been read, so a syntax error anywhere is reported before a
 * missing driver. The first error found is returned in Error and ends the parse.
 */
#include "platform/automation/ado/ConnectionString.h"

#include "platform/core/SysUtils.h"

namespace fw::ado {
namespace {

constexpr const char16_t* kDrivers[] = {u"Microsoft Access Driver (*.mdb)",
                                        u"Microsoft Access Driver (*.mdb, *.accdb)"};

// Only space and tab are trimmed, so a key with a line break beside it matches neither Driver nor
// DBQ.
bool Blank(Char c) { return c == u' ' || c == u'\t'; }

StringView TrimBlanks(StringView s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

String Quoted(StringView s) { return u"\"" + String(s) + u"\""; }

}  // namespace

TConnectionString ParseConnectionString(StringView text) {
  TConnectionString r;
  String driver, file;
  bool hasDriver = false, hasFile = false;
  std::size_t at = 0;
  // After a trailing ";" the loop runs with at equal to the length, giving one empty pass that is
  // skipped. Empty text breaks at once and ends as "names no driver".
  while (at <= text.size()) {
    // One pair: the key up to "=", then the value.
    const std::size_t end = text.find(u';', at);
    const std::size_t eq = text.find(u'=', at);
    if (eq == StringView::npos || (end != StringView::npos && eq > end)) {
      const StringView rest = TrimBlanks(text.substr(at, end == StringView::npos ? StringView::npos : end - at));
      if (!rest.empty()) {
        r.Error = u"the connection string's part " + Quoted(rest) + u" has no \"=\"";
        return r;
      }
      if (end == StringView::npos) break;
      at = end + 1;
      continue;
    }
    const String key = UpperCase(String(TrimBlanks(text.substr(at, eq - at))));
    std::size_t v = eq + 1;
    while (v < text.size() && Blank(text[v])) ++v;
    String value;
    std::size_t next;
    // Braces count only as the first non-blank character of the value: in DBQ=a{b} the braces are
    // plain text.
    if (v < text.size() && text[v] == u'{') {
      std::size_t i = v + 1;
      // For {a}}b;c} the value is a}b;c.
      for (;; ++i) {
        if (i >= text.size()) {
          r.Error = u"the connection string's value of " + Quoted(key) + u" has a \"{\" without its \"}\"";
          return r;
        }
        if (text[i] != u'}') {
          value += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'}') {
          value += u'}';
          ++i;
        } else {
          break;
        }
      }
      next = text.find(u';', i + 1);
      const StringView after =
          TrimBlanks(text.substr(i + 1, next == StringView::npos ? StringView::npos : next - i - 1));
      if (!after.empty()) {
        r.Error = u"the connection string has " + Quoted(after) + u" after the braced value of " + Quoted(key);
        return r;
      }
    } else {
      next = text.find(u';', v);
      value = String(TrimBlanks(text.substr(v, next == StringView::npos ? StringView::npos : next - v)));
    }
    // A later Driver or DBQ is still parsed, so its syntax errors count, but its value is dropped.
    if (key == u"DRIVER" && !hasDriver) {
      hasDriver = true;
      driver = value;
    } else if (key == u"DBQ" && !hasFile) {
      hasFile = true;
      file = value;
    }
    if (next == StringView::npos) break;
    at = next + 1;
  }
  if (!hasDriver) {
    r.Error = u"the connection string names no driver (Driver={Microsoft Access Driver (*.mdb)})";
    return r;
  }
  bool known = false;
  for (const char16_t* d : kDrivers) known = known || SameText(driver, d);
  if (!known) {
    r.Error = u"the driver " + Quoted(driver) + u" is not known; this server has \"Microsoft Access Driver (*.mdb)\"";
    return r;
  }
  if (!hasFile || file.empty()) {
    r.Error = u"the connection string names no database file (DBQ=)";
    return r;
  }
  r.File = file;
  return r;
}

}  // namespace fw::ado
