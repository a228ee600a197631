/*
 * Turns values typed by the operator into SQL and filter-expression literals, and splices WHERE
 * conditions into a statement's text. NextSqlWord is the one tokenizer beneath HasTopLevelOr, the
 * clause-keyword search, both splicers and ScanFromTables. Every position it takes and gives is
 * 1-based, and a word spans Start up to just before Position. SpliceByLines edits a list of lines
 * but finds keywords in them joined as one text, while SpliceByTokens edits one string in place,
 * tracking parenthesis depth to tell subqueries from the block being changed.
 */
#include "source/windows/dialogs/qxfltdlgSqlText.h"

#include <cmath>

#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "source/windows/foundation/QxText.h"

namespace qxdialogs {
namespace {

// The point counts as a word character, so a qualified name such as T.COL reads as one word.
bool IsSqlWordChar(Char C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9') || C == u'$' || C == u'.' ||
         C == u'_';
}
bool IsSqlSpace(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

// Accepts -12 and 12.5; rejects 12., .5, a lone minus, exponents and the empty text, which
// SqlNumber then tries to convert instead.
bool IsPlainSqlNumber(StringView S) {
  std::size_t i = 0;
  if (i < S.size() && S[i] == u'-') ++i;
  const std::size_t digits = i;
  while (i < S.size() && S[i] >= u'0' && S[i] <= u'9') ++i;
  if (i == digits) return false;
  if (i < S.size() && S[i] == u'.') {
    const std::size_t decimals = ++i;
    while (i < S.size() && S[i] >= u'0' && S[i] <= u'9') ++i;
    if (i == decimals) return false;
  }
  return i == S.size();
}

bool IsOneOf(const String& Word, std::initializer_list<const char16_t*> Words) {
  for (const char16_t* w : Words)
    if (Word == w) return true;
  return false;
}

}  // namespace

// e.g. O'Neil becomes O''Neil.
String LiteralText(StringView S) {
  String r;
  r.reserve(S.size());
  for (Char c : S) {
    r += c;
    if (c == u'\'') r += c;
  }
  return r;
}

String SqlNumber(const String& Text) {
  if (IsPlainSqlNumber(Text)) return Text;
  double value = 0;
  // Infinity and NaN are refused along with text that does not convert, so only a finite number is
  // ever written.
  if (!TryStrToFloat(Text, value) || !std::isfinite(value))
    throw EConvertError(u"'" + Text + u"' is not a valid floating point value");
  String r = FloatToStr(value);
  // FloatToStr writes the user's decimal separator, which is swapped for a point: with a comma
  // separator, typed 1,5 converts to 1.5 and is written 1.5.
  const Char decimal = FormatSettings().DecimalSeparator;
  for (Char& c : r)
    if (c == decimal) c = u'.';
  return r;
}

String SqlBoolean(const String& Text) {
  const String upper = UpperCase(Text);
  // The text comes back in the letter case typed, e.g. True.
  if (upper == u"TRUE" || upper == u"FALSE") return Text;
  return SqlNumber(Text);
}

String CutLiteral(StringView S, Integer Size) {
  // Size counts UTF-16 units of the already escaped text.
  if (Size <= 0 || static_cast<Integer>(S.size()) <= Size) return String(S);
  std::size_t i = 0;
  while (i < S.size()) {
    std::size_t unit = 1;
    // A doubled apostrophe or a surrogate pair is one unit of two, never split: ab''c cut to 3
    // gives ab, since taking the pair would reach 4.
    if (S[i] == u'\'' && i + 1 < S.size() && S[i + 1] == u'\'') unit = 2;
    else if (IsSurrogatePairAt(S, i)) unit = 2;
    if (static_cast<Integer>(i + unit) > Size) break;
    i += unit;
  }
  return String(S.substr(0, i));
}

void NextSqlWord(StringView S, Integer& Position, String& Word, Integer& Start) {
  Word.clear();
  const Integer len = static_cast<Integer>(S.size());
  if (Position <= 0) Position = 1;
  Integer i = Position;
  while (i <= len && IsSqlSpace(S[i - 1])) ++i;
  Start = i;
  Position = i;
  if (i > len) return;
  const Char c = S[i - 1];
  // No escape is read inside quotes: 'it''s' comes back as the two words 'it' and 's', both still
  // quoted, so no keyword is ever found inside a literal.
  if (c == u'\'' || c == u'"') {
    Integer j = i + 1;
    while (j <= len && S[j - 1] != c) ++j;
    if (j > len) return;  // unclosed: the rest is inside a literal
    Word = String(S.substr(i - 1, j - i + 1));
    Position = j + 1;
    return;
  }
  if (!IsSqlWordChar(c)) {
    Word = String(1, c);
    Position = i + 1;
    return;
  }
  Integer j = i;
  while (j <= len && IsSqlWordChar(S[j - 1])) ++j;
  // Only plain words are upper-cased; quoted strings and single characters keep their case.
  Word = UpperCase(S.substr(i - 1, j - i));
  Position = j;
}

bool HasTopLevelOr(StringView Condition) {
  Integer pos = 1, start = 0, depth = 0;
  String word;
  for (;;) {
    NextSqlWord(Condition, pos, word, start);
    // Depth can go below zero on a stray closing parenthesis, and an OR there still counts: x) OR
    // (y gives true, while (a OR b) gives false.
    if (word.empty()) return false;
    if (word == u"(") ++depth;
    else if (word == u")") --depth;
    else if (depth <= 0 && word == u"OR") return true;
  }
}

namespace {

bool IsClauseKeyword(const String& Word) {
  return IsOneOf(Word, {u"WHERE", u"GROUP", u"HAVING", u"UNION", u"PLAN", u"ORDER", u"FOR"});
}

struct TLinePos {
  Integer Line = -1;
  Integer Start = 0;  // 1-based start of the word
  Integer After = 0;  // 1-based position just after it
  String Word;
  bool LineStartsInLiteral = false;  // a literal from an earlier line runs on
};

// The first clause keyword from (Line, Position) on. The lines are read as
// one text, so that a literal running over a line break stays one word.
TLinePos FindClauseKeyword(const std::vector<String>& Lines, Integer Line, Integer Position) {
  String text;
  std::vector<Integer> starts;
  // Each line is followed by a line break in the joined text, so starts holds each line's 1-based
  // offset in it.
  for (const String& l : Lines) {
    starts.push_back(static_cast<Integer>(text.size()) + 1);
    text += l;
    text += u'\n';
  }
  if (Line >= static_cast<Integer>(Lines.size())) return {};
  Integer pos = starts[Line] + Position - 1, start = 0;
  String word;
  std::vector<std::pair<Integer, Integer>> spans;  // of the words read
  for (;;) {
    NextSqlWord(text, pos, word, start);
    if (word.empty()) return {};
    spans.emplace_back(start, pos);
    if (!IsClauseKeyword(word)) continue;
    // The keyword's line is the last one starting at or before the keyword.
    Integer l = Line;
    while (l + 1 < static_cast<Integer>(starts.size()) && starts[l + 1] <= start) ++l;
    bool inLiteral = false;
    // Only a literal can begin before that line and end after its start: with lines select 'a and
    // b' where x, the literal begun on the first line marks the WHERE line.
    for (const auto& [from, to] : spans)
      if (from < starts[l] && to > starts[l]) inLiteral = true;
    return {l, start - starts[l] + 1, pos - starts[l] + 1, word, inLiteral};
  }
}

}  // namespace

void SpliceByLines(TStrings* Sql, TStrings* Conditions) {
  // An empty statement or an empty condition list leaves Sql unchanged.
  if (Sql->Count() == 0 || Conditions->Count() == 0) return;
  std::vector<String> lines;
  for (Integer i = 0; i < Sql->Count(); ++i) lines.push_back(Sql->Strings(i));
  std::vector<String> conditions;
  for (Integer i = 0; i < Conditions->Count(); ++i) conditions.push_back(Conditions->Strings(i));
  auto insertAt = [&](Integer at, const std::vector<String>& more) {
    lines.insert(lines.begin() + at, more.begin(), more.end());
  };
  std::vector<String> whereAndConditions{u"Where"};
  whereAndConditions.insert(whereAndConditions.end(), conditions.begin(), conditions.end());

  const TLinePos keyword = FindClauseKeyword(lines, 0, 1);
  if (keyword.Line < 0) {
    // Without any clause keyword, Where and the conditions go after the last line.
    insertAt(static_cast<Integer>(lines.size()), whereAndConditions);
  } else if (keyword.Word != u"WHERE") {
    // A new WHERE clause in front of the keyword; only a blank or TAB in
    // front of the keyword is dropped with the text before it.
    const String& line = lines[keyword.Line];
    Integer cut = keyword.Start - 1;
    if (cut > 0 && (line[cut - 1] == u' ' || line[cut - 1] == u'\t')) --cut;
    String before = line.substr(0, cut);
    // Leading blanks go, unless they belong to a literal begun on a line above.
    if (!keyword.LineStartsInLiteral) qxStrTrimLeftChars(before, qxWhitespaceChars);
    // e.g. select * from t order by a becomes select * from t, Where, the conditions, order by a;
    // a line that starts with the keyword gets the new lines in front of it instead.
    if (!before.empty()) {
      const String rest = line.substr(keyword.Start - 1);
      lines[keyword.Line] = before;
      std::vector<String> more = whereAndConditions;
      more.push_back(rest);
      insertAt(keyword.Line + 1, more);
    } else {
      insertAt(keyword.Line, whereAndConditions);
    }
  } else {
    // The existing condition runs to the next keyword, or to the end.
    TLinePos next = FindClauseKeyword(lines, keyword.Line, keyword.After);
    Integer splitLine = next.Line, split = next.Start;
    // Without a later keyword, the existing condition runs to the end of the last line.
    if (splitLine < 0) {
      splitLine = static_cast<Integer>(lines.size()) - 1;
      split = static_cast<Integer>(lines[splitLine].size()) + 1;
    }
    String existing;
    for (Integer l = keyword.Line; l <= splitLine; ++l) {
      const Integer from = l == keyword.Line ? keyword.After : 1;
      const Integer to = l == splitLine ? split : static_cast<Integer>(lines[l].size()) + 1;
      if (!existing.empty()) existing += u"\r\n";
      existing += lines[l].substr(from - 1, std::max(0, to - from));
    }
    const bool parenthesise = HasTopLevelOr(existing);
    if (parenthesise) {
      lines[keyword.Line].insert(keyword.After - 1, u" (");
      // The two inserted characters shift the split only when it lies on the WHERE line itself.
      if (splitLine == keyword.Line) split += 2;
    }
    // Blanks and TABs in front of the split move into rest, which starts the next keyword's line.
    String& line = lines[splitLine];
    while (split > 1 && (line[split - 2] == u' ' || line[split - 2] == u'\t')) --split;
    const String before = line.substr(0, split - 1), rest = line.substr(split - 1);
    std::vector<String> more;
    if (parenthesise) more.push_back(u")");
    more.push_back(u"And");
    more.insert(more.end(), conditions.begin(), conditions.end());
    if (!rest.empty()) more.push_back(rest);
    Integer at = splitLine;
    // When nothing precedes the split, the line is replaced by the new lines, rest among them;
    // otherwise it keeps its first part and they follow it.
    if (before.empty()) {
      lines.erase(lines.begin() + splitLine);
    } else {
      line = before;
      ++at;
    }
    insertAt(at, more);
  }
  Sql->Clear();
  for (const String& l : lines) Sql->Add(l);
}

String SpliceByTokens(StringView Sql, StringView Conditions) {
  String text(Sql);
  const String conditions(Conditions);
  Integer pos = 1, start = 0, depth = 0;
  String word;
  auto next = [&] {
    NextSqlWord(text, pos, word, start);
    if (word == u"(") ++depth;
    else if (word == u")") --depth;
    return !word.empty();
  };
  auto isSetOperator = [](const String& w) { return IsOneOf(w, {u"UNION", u"INTERSECT", u"EXCEPT"}); };
  for (;;) {
    // Through the block's SELECT.
    while (next() && word != u"SELECT") {
    }
    if (word.empty()) break;
    // Its first WHERE, GROUP or ORDER, at its own level of parentheses; a
    // set operator at that level, or the parenthesis closing it, ends it.
    const Integer level = depth;
    bool hasWhere = false;
    Integer whereAfter = 0;
    while (next()) {
      if (depth < level || (depth == level && isSetOperator(word))) break;
      if (depth != level) continue;
      if (word == u"WHERE" && !hasWhere) {
        hasWhere = true;
        whereAfter = pos;
      } else if (word == u"GROUP" || word == u"ORDER") {
        break;
      }
    }
    const bool atEnd = word.empty();
    const Integer at = atEnd ? static_cast<Integer>(text.size()) + 1 : start;
    const String stop = word;
    const bool parenthesise = hasWhere && HasTopLevelOr(StringView(text).substr(whereAfter - 1, at - whereAfter));
    String piece = (hasWhere ? u"AND " : u"WHERE ") + conditions + u" ";
    // With a top-level OR the old condition is closed here and opened after WHERE: select * from t
    // where a=1 or b=2 with c=3 gives select * from t where ( a=1 or b=2 ) AND c=3.
    if (parenthesise) piece = u") " + piece;
    // Never glued to the word in front (the end of the text, a quote).
    if (at > 1 && !IsSqlSpace(text[static_cast<std::size_t>(at - 2)])) piece = u" " + piece;
    // The later insertion is made first, so whereAfter, which lies before it, still marks where
    // the opening parenthesis goes.
    text.insert(static_cast<std::size_t>(at - 1), piece);
    if (parenthesise) text.insert(static_cast<std::size_t>(whereAfter - 1), u" (");
    if (atEnd) break;
    // On after the word that stopped the scan (already counted), to the
    // end of the block.
    pos = at + static_cast<Integer>(piece.size()) + (parenthesise ? 2 : 0) + static_cast<Integer>(stop.size());
    // A set operator as the stop means the next SELECT follows at once; after GROUP, ORDER or a
    // closing parenthesis the rest of the block is skipped up to a set operator at this depth or
    // above.
    if (depth <= level && isSetOperator(stop)) continue;
    while (next() && !(depth <= level && isSetOperator(word))) {
    }
    if (word.empty()) break;
  }
  return text;
}

void SplitOrigin(StringView Origin, String& Table, String& Column) {
  Table.clear();
  Column.clear();
  std::vector<String> tokens;
  const Integer len = static_cast<Integer>(Origin.size());
  Integer pos = 1;
  while (pos >= 1 && pos <= len) {
    Integer first = pos;
    while (first <= len && (Origin[first - 1] == u' ' || Origin[first - 1] == u'\t')) ++first;
    if (first > len) break;
    const bool quoted = Origin[first - 1] == u'"';
    String token;
    qxStrScanToken(Origin, pos, qxstSkipBlanks | qxstQuoted | qxstStripQuotes | qxstBlanksInToken, u".", token);
    // Only an unquoted point is a separator; a point in quotes is kept as a name.
    if (!quoted && token == u".") continue;  // the separator
    tokens.push_back(token);
  }
  if (tokens.empty()) return;
  Column = tokens.back();
  // Tokens before the last two are ignored, and the table token is cut at its first point.
  if (tokens.size() >= 2) {
    Table = tokens[tokens.size() - 2];
    const std::size_t dot = Table.find(u'.');
    if (dot != String::npos) Table.erase(dot);
  }
}

std::vector<TFromTable> ScanFromTables(TStrings* Sql) {
  std::vector<TFromTable> tables;
  Integer line = 0, pos = 1, start = 0;
  String word;
  // The next word, moving on to the next line when one is used up.
  auto next = [&]() -> String {
    for (;;) {
      // An empty word ends a line, and reading goes on from the first character of the next one.
      if (line >= Sql->Count()) return String();
      NextSqlWord(Sql->Strings(line), pos, word, start);
      if (!word.empty()) return word;
      ++line;
      pos = 1;
    }
  };
  while (next() != u"FROM") {
    if (word.empty()) return tables;
  }
  for (;;) {
    const String entry = next();
    if (entry.empty()) break;
    TFromTable t;
    // Unquoted entries arrive upper-cased from NextSqlWord: orders o gives name ORDERS and alias
    // O.
    t.Quoted = entry[0] == u'"' || entry[0] == u'\'';
    // The original spelling of a quoted name: its letter case matters.
    t.Name = t.Quoted ? Sql->Strings(line).substr(start, entry.size() - 2) : entry;
    // An alias may follow either kind of entry (after an optional AS).
    if (next() == u"AS") next();
    // A clause keyword, a join word or a word that isn't an identifier gives no alias, and since
    // the list goes on only after a comma, a JOIN also ends the list.
    if (!word.empty() && IsSqlWordChar(word[0]) && !IsClauseKeyword(word) &&
        !IsOneOf(word, {u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL", u"ON"})) {
      t.Alias = word;
      next();
    } else {
      t.Alias = t.Quoted ? u"\"" + t.Name + u"\"" : t.Name;
    }
    tables.push_back(t);
    if (word != u",") break;
  }
  return tables;
}

}  // namespace qxdialogs
