// The framework's string and number routines on UTF-16 strings.
//
// Positions are 1-based and 0 means "not found"; a character is one UTF-16
// code unit. Routines that take positions or counts clamp bad values and
// never throw. Separators and currency settings come from FormatSettings(),
// read at every call; nothing here looks at the host's C locale.
//
// Failed conversions raise EConvertError with the framework's messages:
//   "'<text>' is not a valid integer value"
//   "'<text>' is not a valid floating point value"
//   "'<text>' is not a valid boolean value"
//   "Format '<format>' invalid or incompatible with argument"
//   "No argument for format '<format>'"
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Sets.h"
#include "platform/core/System.h"

// ---------------------------------------------------------------------------
// Basic string routines

inline Integer Length(StringView s) { return static_cast<Integer>(s.size()); }
// Grows with #0 characters or cuts; a negative length empties the string.
void SetLength(String& s, Integer newLength);

Integer Pos(StringView subStr, StringView s);
// Search from position offset on; 0 for an offset below 1 or past the end.
Integer PosEx(StringView subStr, StringView s, Integer offset = 1);
// An index below 1 counts as 1; a count below 0 as 0; both clamp to the text.
String Copy(StringView s, Integer index, Integer count);
// Nothing happens for an index outside 1..Length(s) or a count below 1.
void Delete(String& s, Integer index, Integer count);
// An index below 1 inserts at the front, one past the end appends.
void Insert(StringView source, String& s, Integer index);
String StringOfChar(Char ch, Integer count);

enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// rfIgnoreCase compares with the locale-aware upper case (AnsiUpperCase).
// An empty old pattern leaves the text unchanged.
String StringReplace(StringView s, StringView oldPattern, StringView newPattern, TReplaceFlags flags = {});

// Remove characters <= ' ' (blanks and control characters).
String Trim(StringView s);
String TrimLeft(StringView s);
String TrimRight(StringView s);

// 'abc' with embedded quotes doubled.
String QuotedStr(StringView s);
String AnsiQuotedStr(StringView s, Char quote);
// Undoes AnsiQuotedStr when s starts with the quote; a text that is not a
// complete quoted string comes back unchanged.
String AnsiDequotedStr(StringView s, Char quote);

// True when s[index] is one of the delimiters (false for a bad index).
bool IsDelimiter(StringView delimiters, StringView s, Integer index);
// Position of the last character of s that is one of the delimiters, or 0.
Integer LastDelimiter(StringView delimiters, StringView s);

// ---------------------------------------------------------------------------
// Case and comparison

// ASCII letters only.
String UpperCase(StringView s);
String LowerCase(StringView s);
// Ordinal: <0, 0, >0 (difference of the first differing code units, or of
// the lengths).
Integer CompareStr(StringView a, StringView b);
// Ordinal after ASCII upper-casing.
Integer CompareText(StringView a, StringView b);
bool SameStr(StringView a, StringView b);
bool SameText(StringView a, StringView b);

// Locale-aware case mapping: simple Unicode case mapping per character, the
// length is kept.
String AnsiUpperCase(StringView s);
String AnsiLowerCase(StringView s);
// In place on len characters; returns len.
DWORD CharUpperBuff(Char* buffer, DWORD len);
DWORD CharLowerBuff(Char* buffer, DWORD len);

// Collation of FormatSettings().CollationLocale: -1, 0 or 1.
// AnsiCompareStr tells case apart (lower case first), AnsiCompareText not.
Integer AnsiCompareStr(StringView a, StringView b);
Integer AnsiCompareText(StringView a, StringView b);
bool AnsiSameStr(StringView a, StringView b);
bool AnsiSameText(StringView a, StringView b);
// AnsiSameText(Name, x) for many x (looking a name up in a list): what
// depends on Name alone is worked out once. Name must outlive the object.
class TAnsiTextMatch {
 public:
  explicit TAnsiTextMatch(StringView Name);
  bool operator()(StringView Other) const;

 private:
  StringView name_;
  bool plainApart_;  // Name is made of ASCII letters, digits, _ and $, and the collation tells such names apart
};
// Bytes that order (as std::string comparison) the way AnsiCompareStr
// does, or AnsiCompareText with ignoreCase, for sorting many strings.
std::string AnsiSortKey(StringView s, bool ignoreCase);
Integer AnsiPos(StringView subStr, StringView s);
// Case-insensitive tests (locale-aware).
bool AnsiStartsText(StringView subText, StringView text);
bool AnsiEndsText(StringView subText, StringView text);
bool AnsiContainsText(StringView text, StringView subText);
bool StartsText(StringView subText, StringView text);
bool EndsText(StringView subText, StringView text);
bool ContainsText(StringView text, StringView subText);

// ---------------------------------------------------------------------------
// Integers

String IntToStr(Int64 value);
// Upper-case hexadecimal with at least `digits` digits; negative values as
// the two's complement of their type's width.
String IntToHex(Integer value, Integer digits);
String IntToHex(Int64 value, Integer digits);
String IntToHex(Cardinal value, Integer digits);
String IntToHex(UInt64 value, Integer digits);

// Text form accepted by the integer conversions: leading blanks, an optional
// sign, then decimal digits or hexadecimal digits after "$", "x" or "0x".
// Nothing may follow the digits. Decimal values must fit the type;
// hexadecimal ones may use all its bits ("$FFFFFFFF" is -1 as Integer).
Integer StrToInt(StringView s);
Int64 StrToInt64(StringView s);
Integer StrToIntDef(StringView s, Integer defaultValue);
Int64 StrToInt64Def(StringView s, Int64 defaultValue);
bool TryStrToInt(StringView s, Integer& value);
bool TryStrToInt64(StringView s, Int64& value);

// Val: code is 0 on success, else the 1-based position of the first
// character that could not be used (one past the end when digits are
// missing); the value is 0 on failure. The real form takes "." as decimal
// point and an optional exponent, whatever the locale.
void Val(StringView s, Integer& value, Integer& code);
void Val(StringView s, Int64& value, Integer& code);
void Val(StringView s, double& value, Integer& code);

// ---------------------------------------------------------------------------
// Floating point and currency

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Leading and trailing blanks, optional sign, digits with the locale's
// decimal separator, optional exponent "E"/"e" with optional sign.
double StrToFloat(StringView s);
double StrToFloatDef(StringView s, double defaultValue);
bool TryStrToFloat(StringView s, double& value);
// A number written as StrToFloat reads one whose exponent lies beyond the
// double's range: too large ("1E400", a row of 310 digits), which the
// conversions refuse, or too small ("1E-400"), which they read as 0 though
// it is not 0. False for every other text, readable or not ("1E", "abc").
bool FloatTextOutOfRange(StringView s);

// Decimal rounding is half away from zero on the exact value.
String FloatToStr(double value);  // ffGeneral, 15 significant digits
String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits);
// Format strings with up to three sections "positive;negative;zero" and
// 0 # . , E+ E- e+ e- "literal" 'literal'.
String FormatFloat(StringView format, double value);
String CurrToStr(Currency value);
String FormatCurr(StringView format, Currency value);

// ---------------------------------------------------------------------------
// Booleans

// "0"/"-1", or the locale's TrueBoolStr/FalseBoolStr.
String BoolToStr(bool value, bool useBoolStrs = false);
// TrueBoolStr/FalseBoolStr in any case, "True"/"False", or a number
// (non-zero is true).
bool StrToBool(StringView s);
bool StrToBoolDef(StringView s, bool defaultValue);
bool TryStrToBool(StringView s, bool& value);

// ---------------------------------------------------------------------------
// Format

// One argument of Format, like an element of the framework's "array of
// const". It refers to string arguments without copying them, so it lives
// only as long as the expression that builds the argument list.
struct TVarRec {
  enum class Kind : unsigned char {
    vtInteger, vtInt64, vtExtended, vtCurrency, vtUnicodeString, vtPWideChar, vtPChar, vtWideChar, vtPointer,
    vtBoolean
  };

  Kind VType;
  union {
    Integer VInteger;
    Int64 VInt64;
    double VExtended;
    Int64 VCurrency;  // Currency::Value
    Char VWideChar;
    bool VBoolean;
    const void* VPointer;
    struct {
      const void* Data;  // Char* for strings, char* (UTF-8) for vtPChar
      std::size_t Len;
    } VString;
  };

  TVarRec(int v) : VType(Kind::vtInteger), VInteger(v) {}
  TVarRec(short v) : VType(Kind::vtInteger), VInteger(v) {}
  TVarRec(unsigned short v) : VType(Kind::vtInteger), VInteger(v) {}
  TVarRec(signed char v) : VType(Kind::vtInteger), VInteger(v) {}
  TVarRec(unsigned char v) : VType(Kind::vtInteger), VInteger(v) {}
  TVarRec(unsigned int v) : VType(Kind::vtInt64), VInt64(v) {}
  TVarRec(long v) : VType(Kind::vtInt64), VInt64(v) {}
  TVarRec(long long v) : VType(Kind::vtInt64), VInt64(v) {}
  TVarRec(unsigned long v) : VType(Kind::vtInt64), VInt64(static_cast<Int64>(v)) {}
  TVarRec(unsigned long long v) : VType(Kind::vtInt64), VInt64(static_cast<Int64>(v)) {}
  TVarRec(double v) : VType(Kind::vtExtended), VExtended(v) {}
  TVarRec(float v) : VType(Kind::vtExtended), VExtended(v) {}
  TVarRec(long double v) : VType(Kind::vtExtended), VExtended(static_cast<double>(v)) {}
  TVarRec(Currency v) : VType(Kind::vtCurrency), VCurrency(v.Value) {}
  TVarRec(bool v) : VType(Kind::vtBoolean), VBoolean(v) {}
  TVarRec(Char v) : VType(Kind::vtWideChar), VWideChar(v) {}
  TVarRec(char v) : VType(Kind::vtWideChar), VWideChar(static_cast<unsigned char>(v)) {}
  TVarRec(const String& v) : VType(Kind::vtUnicodeString), VString{v.data(), v.size()} {}
  TVarRec(StringView v) : VType(Kind::vtUnicodeString), VString{v.data(), v.size()} {}
  TVarRec(const Char* v) : VType(Kind::vtPWideChar), VString{v, v ? std::char_traits<Char>::length(v) : 0} {}
  TVarRec(const char* utf8) : VType(Kind::vtPChar), VString{utf8, utf8 ? std::char_traits<char>::length(utf8) : 0} {}
  TVarRec(const std::string& utf8) : VType(Kind::vtPChar), VString{utf8.data(), utf8.size()} {}
  TVarRec(const void* p) : VType(Kind::vtPointer), VPointer(p) {}
  TVarRec(std::nullptr_t) : VType(Kind::vtPointer), VPointer(nullptr) {}
};

// "%" ["index:"] ["-"] [width] ["." precision] type, with index, width and
// precision given as digits or "*" (taken from the next argument); "%%" is a
// percent sign. Types (either case): d u x (integers; precision = minimum
// digits), e f g n m (floats and currency; precision = digits, default 15
// for e/g, 2 for f/n, CurrencyDecimals for m), s (strings and characters;
// precision = maximum length), p (pointer). Width pads with blanks on the
// left, or on the right after "-".
String Format(StringView format, std::initializer_list<TVarRec> args);
String Format(StringView format, const std::vector<TVarRec>& args);
String Format(StringView format, const TVarRec* args, std::size_t count);

namespace fw {
// Floating-point text of a Currency value exactly as FloatToStrF would give
// for the same decimal value (used by Format for currency arguments).
String CurrToStrF(Currency value, TFloatFormat format, Integer precision, Integer digits);
}  // namespace fw
