// Internal to source/windows/edits: the display-format walk shared by the
// format model and the segment editor. A format is read as lexemes exactly
// as the formatter reads it, and walked into items whose rendering for a
// value reproduces the formatter's text piece by piece.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/System.h"

namespace qxedits {

// One lexeme of a format: a quoted section, an am/pm form, a run of one
// formatter letter (letter upper-case; 'N' also for an "m"/"mm" minute), or
// one literal character. length: format characters taken; counted: what
// the formatter counts toward the minute-after-hour rule.
struct TLexeme {
  enum Kind { Literal, Quoted, AmPm, Run } kind = Literal;
  std::size_t length = 0;
  int counted = 0;
  Char letter = 0;
  String text;
};
TLexeme Lex(StringView fmt, std::size_t i, int sinceHour);

enum class TokenClass { None, Day, DayName, Month, Year, Hour, Minute, Second, AmPm };
TokenClass ClassOf(StringView token);
bool IsTimeClass(TokenClass c);

// A walked piece: fixed text, a token ("dd", "yyyy", "am/pm"...), or a
// formatter token that is no segment and shows as the formatter renders it.
struct TDTItem {
  enum Kind { Literal, Token, Rendered } kind = Literal;
  String text;
  String token;
  TokenClass cls = TokenClass::None;
  bool twelveHour = false;
};
// The walk of a format under the current locale. The last few walks are
// kept (a picker asks for the same format at every key and paint) and
// walked again when the locale's formats or separators change.
using TDTItems = std::shared_ptr<const std::vector<TDTItem>>;
TDTItems WalkFormat(StringView format);

struct TDTValueParts {
  TDateTime value = 0;
  Word year = 0, month = 0, day = 0, dow = 0, hour = 0, minute = 0, second = 0, msec = 0;
  // False for a value no date can be decoded from.
  bool Decode(TDateTime v);
};
void RenderItem(const TDTItem& item, const TDTValueParts& v, String& out);

}  // namespace qxedits
