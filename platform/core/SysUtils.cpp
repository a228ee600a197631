/*
 * Provides the framework's string routines with 1-based positions, case mapping and comparison
 * through fw::AsciiUpper and fw::AsciiLower, and text-to-number and boolean conversions. Integer
 * text goes through one template, ParseInteger, which returns an error position instead of
 * raising. Val and the Try, Def and raising forms differ only in how they report that result. Real
 * text is scanned into significant digits and a decimal exponent by ScanReal, then converted by
 * ConvertReal with std::from_chars. The float routines read the locale's decimal separator, while
 * Val always reads '.'. Boolean text is matched against the locale's strings, then True and False,
 * then any number.
 */
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"

// ---------------------------------------------------------------------------
// Basic string routines

void SetLength(String& s, Integer newLength) { s.resize(newLength > 0 ? static_cast<std::size_t>(newLength) : 0); }

Integer Pos(StringView subStr, StringView s) { return PosEx(subStr, s, 1); }

Integer PosEx(StringView subStr, StringView s, Integer offset) {
  // An empty pattern or an offset below 1 or past the end returns 0, the not-found value. A match
  // is turned back into a 1-based position.
  if (subStr.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  std::size_t p = s.find(subStr, static_cast<std::size_t>(offset - 1));
  return p == StringView::npos ? 0 : static_cast<Integer>(p + 1);
}

String Copy(StringView s, Integer index, Integer count) {
  // An index below 1 becomes 1 while count is kept: Copy("abc", 0, 2) gives "ab".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return String();
  // substr clips a count that runs past the end: Copy("abc", 2, 10) gives "bc".
  return String(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

void Delete(String& s, Integer index, Integer count) {
  // An out-of-range index or a non-positive count deletes nothing, and erase clips a count that
  // runs past the end.
  if (index < 1 || static_cast<std::size_t>(index) > s.size() || count <= 0) return;
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Insert(StringView source, String& s, Integer index) {
  if (source.empty()) return;
  // An index below 1 inserts at the start; an index past the end appends.
  std::size_t at = index < 1 ? 0 : std::min(static_cast<std::size_t>(index - 1), s.size());
  s.insert(at, source);
}

String StringOfChar(Char ch, Integer count) { return count > 0 ? String(static_cast<std::size_t>(count), ch) : String(); }

String StringReplace(StringView s, StringView oldPattern, StringView newPattern, TReplaceFlags flags) {
  // An empty pattern would match at every position, so the text is returned unchanged.
  if (oldPattern.empty()) return String(s);
  // Locale upper-casing keeps lengths, so positions in the upper-cased copy
  // are positions in the original.
  String upperText, upperPattern;
  StringView searchIn = s, searchFor = oldPattern;
  if (flags.Contains(TReplaceFlag::rfIgnoreCase)) {
    upperText = AnsiUpperCase(s);
    upperPattern = AnsiUpperCase(oldPattern);
    searchIn = upperText;
    searchFor = upperPattern;
  }
  String out;
  std::size_t from = 0;
  // Each search starts after the previous match, so inserted text is never searched again:
  // replacing "a" with "aa" in "aa" with rfReplaceAll gives "aaaa".
  while (from <= s.size()) {
    std::size_t p = searchIn.find(searchFor, from);
    if (p == StringView::npos) break;
    out.append(s.substr(from, p - from));
    out.append(newPattern);
    from = p + oldPattern.size();
    if (!flags.Contains(TReplaceFlag::rfReplaceAll)) break;
  }
  // Appends the rest after the last match, or the whole text when nothing matched.
  out.append(s.substr(std::min(from, s.size())));
  return out;
}

// Strips every character up to and including the space, so control characters go with the blanks.
String Trim(StringView s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return String(s.substr(b, e - b));
}

String TrimLeft(StringView s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return String(s.substr(b));
}

String TrimRight(StringView s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return String(s.substr(0, e));
}

String QuotedStr(StringView s) { return AnsiQuotedStr(s, u'\''); }

// Doubles each quote inside the text: it's becomes 'it''s'.
String AnsiQuotedStr(StringView s, Char quote) {
  String out;
  out.reserve(s.size() + 2);
  out.push_back(quote);
  for (Char c : s) {
    out.push_back(c);
    if (c == quote) out.push_back(quote);
  }
  out.push_back(quote);
  return out;
}

// Text not starting with the quote is returned as is. Otherwise the loop collects characters up to
// the first single quote, turning each doubled quote into one.
String AnsiDequotedStr(StringView s, Char quote) {
  if (s.empty() || s[0] != quote) return String(s);
  String out;
  std::size_t i = 1;
  bool closed = false;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out.push_back(quote);
        i += 2;
        continue;
      }
      closed = true;
      ++i;
      break;
    }
    out.push_back(s[i++]);
  }
  // Examples: 'ab' gives ab, 'ab'cd gives ab and drops what follows, and 'ab without a closing
  // quote comes back unchanged.
  bool consumedAll = i >= s.size();
  // A text that does not open and close with the quote is no quoted string
  // unless something follows its closing quote.
  if ((out.empty() || consumedAll) && (s.size() < 2 || s.back() != quote || !closed)) return String(s);
  return out;
}

bool IsDelimiter(StringView delimiters, StringView s, Integer index) {
  // The index is 1-based; out-of-range positions are never delimiters.
  if (index < 1 || static_cast<std::size_t>(index) > s.size()) return false;
  return delimiters.find(s[static_cast<std::size_t>(index - 1)]) != StringView::npos;
}

// Scans from the end and returns the 1-based position of the last character found in delimiters,
// or 0 when there is none.
Integer LastDelimiter(StringView delimiters, StringView s) {
  for (std::size_t i = s.size(); i > 0; --i)
    if (delimiters.find(s[i - 1]) != StringView::npos) return static_cast<Integer>(i);
  return 0;
}

// ---------------------------------------------------------------------------
// ASCII case and ordinal comparison

namespace {}  // namespace

// Maps each character one for one, so the length never changes.
String UpperCase(StringView s) {
  String out(s);
  for (Char& c : out) c = fw::AsciiUpper(c);
  return out;
}

String LowerCase(StringView s) {
  String out(s);
  for (Char& c : out) c = fw::AsciiLower(c);
  return out;
}

// Returns the difference of the first differing character codes, else the difference of the
// lengths, so a prefix sorts first: "ab" against "abc" gives -1.
Integer CompareStr(StringView a, StringView b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<Integer>(a[i]) - static_cast<Integer>(b[i]);
  return static_cast<Integer>(a.size()) - static_cast<Integer>(b.size());
}

// Same as CompareStr, but both sides go through fw::AsciiUpper first.
Integer CompareText(StringView a, StringView b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    Char x = fw::AsciiUpper(a[i]), y = fw::AsciiUpper(b[i]);
    if (x != y) return static_cast<Integer>(x) - static_cast<Integer>(y);
  }
  return static_cast<Integer>(a.size()) - static_cast<Integer>(b.size());
}

bool SameStr(StringView a, StringView b) { return a == b; }
// Unequal lengths answer false without comparing.
bool SameText(StringView a, StringView b) { return a.size() == b.size() && CompareText(a, b) == 0; }

Integer AnsiPos(StringView subStr, StringView s) { return Pos(subStr, s); }

// A subText longer than text is false before any comparison.
bool AnsiStartsText(StringView subText, StringView text) {
  return subText.size() <= text.size() && AnsiSameText(text.substr(0, subText.size()), subText);
}

bool AnsiEndsText(StringView subText, StringView text) {
  return subText.size() <= text.size() && AnsiSameText(text.substr(text.size() - subText.size()), subText);
}

// An empty subText is contained in any text.
bool AnsiContainsText(StringView text, StringView subText) {
  if (subText.empty()) return true;
  return AnsiUpperCase(text).find(AnsiUpperCase(subText)) != String::npos;
}

bool StartsText(StringView subText, StringView text) { return AnsiStartsText(subText, text); }
bool EndsText(StringView subText, StringView text) { return AnsiEndsText(subText, text); }
bool ContainsText(StringView text, StringView subText) { return AnsiContainsText(text, subText); }

// ---------------------------------------------------------------------------
// Integers

namespace {

// Widens each byte to one Char; the input is only the digits std::to_chars writes.
String AsciiToString(const char* b, const char* e) { return String(b, e); }

[[noreturn]] void RaiseConvert(const char* before, StringView s, const char* after) {
  throw EConvertError(Utf8ToString(before) + String(s) + Utf8ToString(after));
}

// Parses the framework's integer text into a T. Returns 0 or the 1-based
// error position.
template <class T>
Integer ParseInteger(StringView s, T& value) {
  using U = std::make_unsigned_t<T>;
  // value stays 0 on every error return.
  value = 0;
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  // One sign is accepted, and only after leading spaces.
  if (i < n && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  bool hex = false;
  // Hex is marked by '$', 'x', 'X', "0x" or "0X", after any sign: "-$10" gives -16.
  if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // No digits after the sign and prefix fail at the next position: "-" returns 2.
  if (i >= n) return static_cast<Integer>(i + 1);
  // Decimal: the magnitude may reach |min| when negative. Hexadecimal: all
  // bits of the type.
  UInt64 limit = hex ? static_cast<UInt64>(std::numeric_limits<U>::max())
                     : (negative ? static_cast<UInt64>(std::numeric_limits<T>::max()) + 1
                                 : static_cast<UInt64>(std::numeric_limits<T>::max()));
  unsigned base = hex ? 16 : 10;
  UInt64 acc = 0;
  for (; i < n; ++i) {
    Char c = s[i];
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return static_cast<Integer>(i + 1);
    // The check comes before the multiply, so acc never passes limit. For Integer, "2147483648"
    // fails at position 10, while "-2147483648" passes because limit is one larger when negative.
    if (acc > (limit - d) / base) return static_cast<Integer>(i + 1);
    acc = acc * base + d;
  }
  // Negation in the unsigned type wraps, so hex text may fill every bit ("$FFFFFFFF" gives -1 for
  // Integer), and the minimum value comes out without signed overflow.
  U bits = static_cast<U>(acc);
  if (negative) bits = static_cast<U>(U(0) - bits);
  value = static_cast<T>(bits);
  return 0;
}

template <class T>
String HexText(T bits, Integer digits) {
  char buf[32];
  // to_chars writes lower-case digits without leading zeros. They are upper-cased and left-padded
  // with zeros to digits: 255 with 4 gives 00FF, and a smaller digits adds no padding.
  auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
  String out;
  if (digits > r.ptr - buf) out.assign(static_cast<std::size_t>(digits - (r.ptr - buf)), u'0');
  for (const char* p = buf; p != r.ptr; ++p) out.push_back(fw::AsciiUpper(static_cast<Char>(*p)));
  return out;
}

}  // namespace

String IntToStr(Int64 value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return AsciiToString(buf, r.ptr);
}

// Negative values print their two's-complement bits: IntToHex(-1, 0) for Integer gives FFFFFFFF.
String IntToHex(Integer value, Integer digits) { return HexText(static_cast<Cardinal>(value), digits); }
String IntToHex(Int64 value, Integer digits) { return HexText(static_cast<UInt64>(value), digits); }
String IntToHex(Cardinal value, Integer digits) { return HexText(value, digits); }
String IntToHex(UInt64 value, Integer digits) { return HexText(value, digits); }

// code is 0 on success, else the 1-based position of the offending character.
void Val(StringView s, Integer& value, Integer& code) { code = ParseInteger(s, value); }
void Val(StringView s, Int64& value, Integer& code) { code = ParseInteger(s, value); }

bool TryStrToInt(StringView s, Integer& value) { return ParseInteger(s, value) == 0; }
bool TryStrToInt64(StringView s, Int64& value) { return ParseInteger(s, value) == 0; }

Integer StrToInt(StringView s) {
  Integer v;
  if (ParseInteger(s, v) != 0) RaiseConvert("'", s, "' is not a valid integer value");
  return v;
}

Int64 StrToInt64(StringView s) {
  Int64 v;
  if (ParseInteger(s, v) != 0) RaiseConvert("'", s, "' is not a valid integer value");
  return v;
}

Integer StrToIntDef(StringView s, Integer defaultValue) {
  Integer v;
  return ParseInteger(s, v) == 0 ? v : defaultValue;
}

Int64 StrToInt64Def(StringView s, Int64 defaultValue) {
  Int64 v;
  return ParseInteger(s, v) == 0 ? v : defaultValue;
}

// ---------------------------------------------------------------------------
// Real numbers from text

namespace {

// Significant digits kept from a text; more cannot change a double.
constexpr int kMaxRealDigits = 800;

// Scans [sign] digits [point digits] [(E|e) [sign] digits] from s[i] on and
// keeps it as significant digits and a decimal exponent, which std::from_chars
// reads exactly. Returns the index after the number, or with ok = false the
// index of the character where the number could not go on.
struct RealScan {
  bool negative = false;
  // Only the first count entries are set; there is no terminator.
  char digits[kMaxRealDigits];
  int count = 0;          // significant digits kept
  long long exponent = 0; // value = (digits as an integer) * 10^exponent
};

// Leading zeros are dropped, and each kept fraction digit, or fraction zero before the first
// significant digit, lowers the exponent by one. Examples: "012.50" keeps 1250 with exponent -2,
// and "0.05" keeps 5 with exponent -2.
std::size_t ScanReal(StringView s, std::size_t i, Char point, RealScan& out, bool& ok) {
  std::size_t n = s.size();
  ok = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) {
    out.negative = s[i] == u'-';
    ++i;
  }
  bool anyDigit = false;
  for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    anyDigit = true;
    // Leading integer zeros are skipped without changing the exponent.
    if (out.count == 0 && s[i] == u'0') continue;
    // Digits beyond the kept ones only scale the value.
    if (out.count < kMaxRealDigits) out.digits[out.count++] = static_cast<char>(s[i]);
    else ++out.exponent;
  }
  if (i < n && s[i] == point) {
    ++i;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      anyDigit = true;
      // Once kMaxRealDigits are kept, further fraction digits change neither digits nor exponent.
      if (out.count < kMaxRealDigits) {
        if (out.count > 0 || s[i] != u'0') out.digits[out.count++] = static_cast<char>(s[i]);
        --out.exponent;
      }
    }
  }
  // A sign or point without any digit is not a number. ok stays false, and the index marks where
  // scanning stopped.
  if (!anyDigit) return i;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    int sign = 1;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
      sign = s[i] == u'-' ? -1 : 1;
      ++i;
    }
    bool expDigits = false;
    long long e = 0;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      expDigits = true;
      // Further exponent digits are read but not added, which keeps e bounded. Any exponent that
      // large sends ConvertReal past its 400-digit bounds.
      if (e < 1000000) e = e * 10 + (s[i] - u'0');
    }
    // An 'e' without digits fails the whole number: "1e" is no number.
    if (!expDigits) return i;
    out.exponent += sign * e;
  }
  ok = true;
  return i;
}

// Converts the scanned number; false on overflow. Underflow gives zero.
bool ConvertReal(const RealScan& scan, double& value) {
  // No significant digits means zero with the scanned sign: "-0.0" reads as -0.0.
  if (scan.count == 0) {
    value = scan.negative ? -0.0 : 0.0;
    return true;
  }
  // Beyond these bounds the value is certainly out of range either way.
  if (scan.count + scan.exponent > 400) return false;
  if (scan.count + scan.exponent < -400) {
    value = scan.negative ? -0.0 : 0.0;
    return true;
  }
  // Builds text such as "-1250e-2" for std::from_chars; the buffer fits every kept digit, the
  // sign, 'e' and the exponent.
  char buf[kMaxRealDigits + 32];
  char* p = buf;
  if (scan.negative) *p++ = '-';
  p = std::copy(scan.digits, scan.digits + scan.count, p);
  *p++ = 'e';
  p = std::to_chars(p, buf + sizeof buf, scan.exponent).ptr;
  double v = 0;
  auto r = std::from_chars(buf, p, v);
  // from_chars reports out of range for both overflow and underflow. The digits-before-point count
  // tells them apart, and underflow becomes a signed zero.
  if (r.ec == std::errc::result_out_of_range) {
    if (scan.count + scan.exponent > 0) return false;
    v = scan.negative ? -0.0 : 0.0;
  } else if (r.ec != std::errc() || !std::isfinite(v)) {
    return false;
  }
  value = v;
  return true;
}

// The whole of s scanned as the float conversions read it (blanks around
// the number, the locale's decimal separator): false for a text that is no
// number, whatever its size.
bool ScanFloatText(StringView s, RealScan& scan) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool ok;
  // Reads the decimal separator from FormatSettings, unlike Val.
  i = ScanReal(s, i, FormatSettings().DecimalSeparator, scan, ok);
  if (!ok) return false;
  while (i < n && s[i] == u' ') ++i;
  // Only blanks may follow the number; anything else fails the whole text.
  return i == n;
}

bool TextToFloat(StringView s, double& value) {
  RealScan scan;
  return ScanFloatText(s, scan) && ConvertReal(scan, value);
}

}  // namespace

void Val(StringView s, double& value, Integer& code) {
  // value stays 0 unless the conversion succeeds.
  value = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  RealScan scan;
  bool ok;
  i = ScanReal(s, i, u'.', scan, ok);
  // Leading spaces are skipped but trailing ones are not, so "1.5 " reports position 4.
  if (!ok || i != s.size()) {
    code = static_cast<Integer>(i + 1);
    return;
  }
  double v;
  if (!ConvertReal(scan, v)) {
    // An out-of-range number reports the text's length as the error position.
    code = static_cast<Integer>(s.size());
    return;
  }
  value = v;
  code = 0;
}

bool TryStrToFloat(StringView s, double& value) { return TextToFloat(s, value); }

// True only for valid number text with a non-zero digit whose value overflows or reads as zero.
// "1e999" and "1e-999" give true; "0" and "abc" give false.
bool FloatTextOutOfRange(StringView s) {
  RealScan scan;
  double v = 0;
  if (!ScanFloatText(s, scan) || scan.count == 0) return false;
  // Digits other than zeros: too large fails, too small reads as 0.
  return !ConvertReal(scan, v) || v == 0;
}

double StrToFloat(StringView s) {
  double v;
  if (!TextToFloat(s, v)) RaiseConvert("'", s, "' is not a valid floating point value");
  return v;
}

double StrToFloatDef(StringView s, double defaultValue) {
  double v;
  return TextToFloat(s, v) ? v : defaultValue;
}

// ---------------------------------------------------------------------------
// Booleans

String BoolToStr(bool value, bool useBoolStrs) {
  // Uses the locale's strings when they are set, else True and False. Without useBoolStrs it gives
  // "-1" and "0".
  if (useBoolStrs) {
    const TFormatSettings& fs = FormatSettings();
    const String& t = value ? fs.TrueBoolStr : fs.FalseBoolStr;
    if (!t.empty()) return t;
    return value ? u"True"s : u"False"s;
  }
  return value ? u"-1"s : u"0"s;
}

bool TryStrToBool(StringView s, bool& value) {
  const TFormatSettings& fs = FormatSettings();
  // The locale strings are tried first, then True and False ignoring case. An empty locale string
  // never matches.
  if ((!fs.TrueBoolStr.empty() && AnsiSameText(s, fs.TrueBoolStr)) || SameText(s, u"True")) {
    value = true;
    return true;
  }
  if ((!fs.FalseBoolStr.empty() && AnsiSameText(s, fs.FalseBoolStr)) || SameText(s, u"False")) {
    value = false;
    return true;
  }
  double d;
  // Any other number counts, with non-zero as true: "-1" and "0.5" are true and "0" is false, read
  // with the locale's decimal separator.
  if (TextToFloat(s, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

bool StrToBool(StringView s) {
  bool b;
  if (!TryStrToBool(s, b)) RaiseConvert("'", s, "' is not a valid boolean value");
  return b;
}

bool StrToBoolDef(StringView s, bool defaultValue) {
  bool b;
  return TryStrToBool(s, b) ? b : defaultValue;
}
