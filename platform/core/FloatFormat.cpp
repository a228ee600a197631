// Decimal text of floating-point and currency values: FloatToStr,
// FloatToStrF, FormatFloat and their currency forms.
//
// Values are rounded half away from zero on their exact decimal value.
// std::to_chars gives correctly rounded digits (ties to even); the two rules
// differ only on exact ties, which are told apart by an exact comparison.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int kMaxDoublePrecision = 18;
constexpr int kMaxCurrencyPrecision = 19;
constexpr int kUnlimitedDecimals = 9999;

// A rounded decimal: value = 0.d1 d2 ... dn * 10^exponent; count 0 is zero.
// Digits carry no trailing zeros.
struct Decimal {
  bool negative = false;
  int exponent = 0;
  int count = 0;
  char digits[24];

  void StripZeros() {
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count == 0) exponent = 0;
  }
  // Keeps the first k digits and adds one unit in the last place when up.
  void Truncate(int k, bool up) {
    count = k;
    if (up) {
      int i = k - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        count = 1;
        ++exponent;
      }
    }
    StripZeros();
  }
};

// ---------------------------------------------------------------------------
// Exact comparison of a double with a decimal D * 10^k.

class BigNat {
 public:
  explicit BigNat(unsigned __int128 v) {
    while (v) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }
  void MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& l : limbs_) {
      std::uint64_t t = static_cast<std::uint64_t>(l) * m + carry;
      l = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void MulPow5(int n) {
    for (; n >= 13; n -= 13) MulSmall(1220703125u);  // 5^13
    std::uint32_t p = 1;
    for (; n > 0; --n) p *= 5;
    if (p != 1) MulSmall(p);
  }
  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    int r = bits % 32;
    if (r) {
      std::uint32_t carry = 0;
      for (auto& l : limbs_) {
        std::uint32_t next = l >> (32 - r);
        l = (l << r) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
  }
  friend int Compare(const BigNat& a, const BigNat& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;  // least significant first
};

// Sign of a - d * 10^k, for a finite a > 0.
int CompareExact(double a, unsigned __int128 d, int k) {
  int ex;
  double f = std::frexp(a, &ex);
  auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));  // a = m * 2^(ex - 53), exactly
  int twosA = ex - 53, twosD = k;
  BigNat left(m), right(d);
  if (k >= 0) right.MulPow5(k);
  else left.MulPow5(-k);
  int low = std::min(twosA, twosD);
  left.ShiftLeft(twosA - low);
  right.ShiftLeft(twosD - low);
  return Compare(left, right);
}

// The double nearest to 10^n (0 below the subnormal range, inf above).
double NearestPow10(int n) {
  static const std::vector<double> table = [] {
    std::vector<double> t;
    for (int e = -350; e <= 310; ++e) {
      char buf[16] = "1e";
      char* end = std::to_chars(buf + 2, buf + sizeof buf, e).ptr;
      double v = 0;
      auto r = std::from_chars(buf, end, v);
      if (r.ec == std::errc::result_out_of_range) v = e < 0 ? 0.0 : HUGE_VAL;
      t.push_back(v);
    }
    return t;
  }();
  if (n < -350) return 0.0;
  if (n > 310) return HUGE_VAL;
  return table[static_cast<std::size_t>(n + 350)];
}

// a >= 10^n exactly, for a finite a > 0.
bool AtLeastPow10(double a, int n) {
  double p = NearestPow10(n);
  // p is the nearest double to 10^n, so no double lies strictly between them.
  if (a != p) return a > p;
  return CompareExact(a, 1, n) >= 0;
}

// floor(log10(a)) exactly, for a finite a > 0.
int FloorLog10(double a) {
  int ex;
  std::frexp(a, &ex);
  int x = static_cast<int>(std::floor((ex - 1) * 0.30102999566398120));
  while (AtLeastPow10(a, x + 1)) ++x;
  while (!AtLeastPow10(a, x)) --x;
  return x;
}

// Correctly rounded (ties to even) significant digits of a > 0; returns the
// decimal exponent X with a ~ d.ddd * 10^X.
int ScientificDigits(double a, int count, char* out) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, count - 1);
  const char* p = buf;
  int n = 0;
  out[n++] = *p++;
  if (*p == '.')
    for (++p; *p != 'e'; ++p) out[n++] = *p;
  ++p;
  if (*p == '+') ++p;
  int x = 0;
  std::from_chars(p, r.ptr, x);
  return x;
}

// a > 0 rounded half away from zero to k significant digits (1 <= k <= 22).
void RoundSignificant(double a, int k, Decimal& out) {
  char d[32];
  int x = ScientificDigits(a, k + 1, d);
  bool up;
  if (d[k] != '5') {
    up = d[k] > '5';
  } else {
    // The exact value lies within half a unit of ...5; compare with it.
    unsigned __int128 v = 0;
    for (int i = 0; i <= k; ++i) v = v * 10 + static_cast<unsigned>(d[i] - '0');
    up = CompareExact(a, v, x - k) >= 0;
  }
  std::copy(d, d + k, out.digits);
  out.exponent = x + 1;
  out.Truncate(k, up);
}

// A double rounded to `precision` significant digits and at most `decimals`
// digits after the point, whichever keeps fewer.
Decimal RoundDouble(double v, int precision, int decimals) {
  Decimal out;
  out.negative = std::signbit(v);
  double a = std::fabs(v);
  if (a == 0) return out;
  if (decimals >= kUnlimitedDecimals) {
    RoundSignificant(a, precision, out);
    return out;
  }
  int x = FloorLog10(a);
  long long k = std::min<long long>(precision, static_cast<long long>(x) + 1 + decimals);
  if (k >= 1) {
    RoundSignificant(a, static_cast<int>(k), out);
  } else if (k == 0 && CompareExact(a, 5, x) >= 0) {
    // Half a unit of the last kept decimal or more: one unit.
    out.digits[0] = '1';
    out.count = 1;
    out.exponent = x + 2;
  }
  return out;
}

Decimal ExactCurrency(Int64 raw) {
  Decimal out;
  out.negative = raw < 0;
  std::uint64_t u = out.negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  if (u == 0) return out;
  char* end = std::to_chars(out.digits, out.digits + sizeof out.digits, u).ptr;
  out.count = static_cast<int>(end - out.digits);
  out.exponent = out.count - 4;
  out.StripZeros();
  return out;
}

Decimal RoundCurrency(Int64 raw, int precision, int decimals) {
  Decimal out = ExactCurrency(raw);
  if (out.count == 0) return out;
  long long k = std::min<long long>(precision, static_cast<long long>(out.exponent) + decimals);
  if (k >= out.count) return out;
  if (k < 0) {
    out.count = 0;
    out.StripZeros();
  } else if (k == 0) {
    bool up = out.digits[0] >= '5';
    out.count = 0;
    if (up) {
      out.digits[0] = '1';
      out.count = 1;
      ++out.exponent;
    }
    out.StripZeros();
  } else {
    out.Truncate(static_cast<int>(k), out.digits[k] >= '5');
  }
  return out;
}

// A value to format: a double or an exact currency amount.
struct Number {
  bool currency;
  double d;
  Int64 c;

  bool IsZero() const { return currency ? c == 0 : d == 0; }
  bool IsNegative() const { return currency ? c < 0 : std::signbit(d); }
  int MaxPrecision() const { return currency ? kMaxCurrencyPrecision : kMaxDoublePrecision; }
  Decimal Round(int precision, int decimals) const {
    return currency ? RoundCurrency(c, precision, decimals) : RoundDouble(d, precision, decimals);
  }
};

// ---------------------------------------------------------------------------
// Text

void AppendAscii(String& s, const char* p) {
  while (*p) s.push_back(static_cast<Char>(*p++));
}

void AppendExponent(String& s, int e, int minDigits, bool plusSign) {
  if (e < 0) s.push_back(u'-');
  else if (plusSign) s.push_back(u'+');
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e).ptr;
  for (int n = static_cast<int>(end - buf); n < minDigits; ++n) s.push_back(u'0');
  for (const char* p = buf; p != end; ++p) s.push_back(static_cast<Char>(*p));
}

Char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < d.count ? static_cast<Char>(d.digits[index]) : u'0';
}

void AppendSpecial(String& s, const Number& v) {
  if (std::isnan(v.d)) AppendAscii(s, "NAN");
  else AppendAscii(s, v.d < 0 ? "-INF" : "INF");
}

// Shortest of fixed and scientific notation: fixed while the integer digits
// fit the precision and the value is not below 0.0001.
void AppendGeneral(String& s, const Decimal& d, int precision, int expDigits) {
  if (d.count == 0) {
    s.push_back(u'0');
    return;
  }
  Char point = FormatSettings().DecimalSeparator;
  if (d.negative) s.push_back(u'-');
  if (d.exponent > precision || d.exponent < -3) {
    s.push_back(static_cast<Char>(d.digits[0]));
    if (d.count > 1) {
      s.push_back(point);
      for (int i = 1; i < d.count; ++i) s.push_back(static_cast<Char>(d.digits[i]));
    }
    s.push_back(u'E');
    AppendExponent(s, d.exponent - 1, expDigits, false);
  } else if (d.exponent <= 0) {
    s.push_back(u'0');
    s.push_back(point);
    for (int i = d.exponent; i < 0; ++i) s.push_back(u'0');
    for (int i = 0; i < d.count; ++i) s.push_back(static_cast<Char>(d.digits[i]));
  } else {
    for (int i = 0; i < d.exponent; ++i) s.push_back(DigitAt(d, i));
    if (d.count > d.exponent) {
      s.push_back(point);
      for (int i = d.exponent; i < d.count; ++i) s.push_back(static_cast<Char>(d.digits[i]));
    }
  }
}

void AppendExponentForm(String& s, const Decimal& d, int precision, int expDigits) {
  if (d.negative && d.count > 0) s.push_back(u'-');
  s.push_back(DigitAt(d, 0));
  if (precision > 1) {
    s.push_back(FormatSettings().DecimalSeparator);
    for (int i = 1; i < precision; ++i) s.push_back(DigitAt(d, i));
  }
  s.push_back(u'E');
  AppendExponent(s, d.count > 0 ? d.exponent - 1 : 0, expDigits, true);
}

// Integer digits (with thousand separators when asked), point and exactly
// `decimals` decimals; no sign.
void AppendFixedBody(String& s, const Decimal& d, int decimals, bool thousands) {
  const TFormatSettings& fs = FormatSettings();
  if (d.exponent <= 0 || d.count == 0) {
    s.push_back(u'0');
  } else {
    for (int i = 0; i < d.exponent; ++i) {
      s.push_back(DigitAt(d, i));
      int left = d.exponent - 1 - i;
      if (thousands && left > 0 && left % 3 == 0 && fs.ThousandSeparator != 0) s.push_back(fs.ThousandSeparator);
    }
  }
  if (decimals > 0) {
    s.push_back(fs.DecimalSeparator);
    int base = d.count == 0 ? 0 : d.exponent;
    for (int j = 0; j < decimals; ++j) s.push_back(DigitAt(d, base + j));
  }
}

void AppendCurrency(String& s, const String& body, bool negative) {
  const TFormatSettings& fs = FormatSettings();
  const String& cs = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: s += body + cs; break;
      case 2: s += cs + u' ' + body; break;
      case 3: s += body + u' ' + cs; break;
      default: s += cs + body; break;
    }
    return;
  }
  switch (fs.NegCurrFormat) {
    case 0: s += u'(' + cs + body + u')'; break;
    case 2: s += cs + u'-' + body; break;
    case 3: s += cs + body + u'-'; break;
    case 4: s += u'(' + body + cs + u')'; break;
    case 5: s += u'-' + body + cs; break;
    case 6: s += body + u'-' + cs; break;
    case 7: s += body + cs + u'-'; break;
    case 8: s += u'-' + body + u' ' + cs; break;
    case 9: s += u'-' + cs + u' ' + body; break;
    case 10: s += body + u' ' + cs + u'-'; break;
    case 11: s += cs + u' ' + body + u'-'; break;
    case 12: s += cs + u' ' + u'-' + body; break;
    case 13: s += body + u'-' + u' ' + cs; break;
    case 14: s += u'(' + cs + u' ' + body + u')'; break;
    case 15: s += u'(' + body + u' ' + cs + u')'; break;
    default: s += u'-' + cs + body; break;
  }
}

String FloatToText(const Number& v, TFloatFormat format, int precision, int digits) {
  String s;
  if (!v.currency && !std::isfinite(v.d)) {
    AppendSpecial(s, v);
    return s;
  }
  precision = std::clamp(precision, 1, v.MaxPrecision());
  switch (format) {
    case TFloatFormat::ffGeneral:
      AppendGeneral(s, v.Round(precision, kUnlimitedDecimals), precision, std::clamp(digits, 0, 4));
      return s;
    case TFloatFormat::ffExponent:
      AppendExponentForm(s, v.Round(precision, kUnlimitedDecimals), precision, std::clamp(digits, 0, 4));
      return s;
    default:
      break;
  }
  digits = std::clamp(digits, 0, 18);
  Decimal d = v.Round(precision, digits);
  if (d.count > 0 && d.exponent > precision) {
    // More integer digits than the precision holds.
    AppendGeneral(s, v.Round(precision, kUnlimitedDecimals), precision, 0);
    return s;
  }
  bool negative = d.negative && d.count > 0;
  if (format == TFloatFormat::ffCurrency) {
    String body;
    AppendFixedBody(body, d, digits, true);
    AppendCurrency(s, body, negative);
    return s;
  }
  if (negative) s.push_back(u'-');
  AppendFixedBody(s, d, digits, format == TFloatFormat::ffNumber);
  return s;
}

// ---------------------------------------------------------------------------
// Format strings of FormatFloat

struct Section {
  StringView text;
  int intPlaces = 0;      // digit placeholders before the point
  int firstIntZero = -1;  // index of the first "0" among them
  int decPlaces = 0;      // digit placeholders after the point
  int minDecimals = 0;    // decimals up to the last "0" after the point
  bool thousands = false;
  bool scientific = false;
};

bool IsQuote(Char c) { return c == u'"' || c == u'\''; }

// Index after the quoted literal that starts at i (or the end of the text).
std::size_t SkipQuoted(StringView t, std::size_t i) {
  Char q = t[i++];
  while (i < t.size() && t[i] != q) ++i;
  return i < t.size() ? i + 1 : i;
}

bool IsExponentAt(StringView t, std::size_t i) {
  return (t[i] == u'E' || t[i] == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-');
}

std::vector<StringView> SplitSections(StringView format) {
  std::vector<StringView> out;
  std::size_t start = 0, i = 0;
  while (i < format.size() && out.size() < 2) {
    if (IsQuote(format[i])) {
      i = SkipQuoted(format, i);
    } else if (format[i] == u';') {
      out.push_back(format.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  // The third section runs to the first ";" outside quotes after it.
  i = start;
  while (i < format.size() && format[i] != u';') i = IsQuote(format[i]) ? SkipQuoted(format, i) : i + 1;
  out.push_back(format.substr(start, i - start));
  return out;
}

Section Analyze(StringView text) {
  Section sec;
  sec.text = text;
  bool afterPoint = false;
  for (std::size_t i = 0; i < text.size();) {
    Char c = text[i];
    if (IsQuote(c)) {
      i = SkipQuoted(text, i);
      continue;
    }
    if (sec.scientific) break;  // nothing after the exponent counts
    if (c == u'0' || c == u'#') {
      if (!afterPoint) {
        if (c == u'0' && sec.firstIntZero < 0) sec.firstIntZero = sec.intPlaces;
        ++sec.intPlaces;
      } else {
        ++sec.decPlaces;
        if (c == u'0') sec.minDecimals = sec.decPlaces;
      }
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      sec.thousands = true;
    } else if (IsExponentAt(text, i)) {
      sec.scientific = true;
    }
    ++i;
  }
  return sec;
}

// Writes the section with the rounded value.
String ApplySection(const Section& sec, const Decimal& d, bool minus) {
  const TFormatSettings& fs = FormatSettings();
  StringView t = sec.text;
  String s;
  if (minus) s.push_back(u'-');
  bool hasDigits = sec.intPlaces + sec.decPlaces > 0;
  // Digit index of the first decimal, and how many digits the number shows.
  int pointAt = sec.scientific ? sec.intPlaces : (d.count > 0 ? d.exponent : 0);
  int intDigits = sec.scientific ? sec.intPlaces : std::max(0, pointAt);
  int minInt = sec.firstIntZero >= 0 ? sec.intPlaces - sec.firstIntZero : 0;
  int nInt = std::max(intDigits, minInt);
  int available = std::max(0, d.count - pointAt);
  int nDec = std::max(sec.minDecimals, std::min(available, sec.decPlaces));

  auto intDigit = [&](int p) {  // p-th digit left of the point, 1-based
    s.push_back(DigitAt(d, pointAt - p));
    if (sec.thousands && !sec.scientific && p > 1 && (p - 1) % 3 == 0 && fs.ThousandSeparator != 0)
      s.push_back(fs.ThousandSeparator);
  };
  bool leadDone = false;  // digits beyond the placeholders, written once
  auto lead = [&] {
    if (leadDone || !hasDigits) return;
    leadDone = true;
    for (int p = nInt; p > sec.intPlaces; --p) intDigit(p);
  };

  int intSeen = 0, decSeen = 0;
  bool afterPoint = false, expDone = false;
  for (std::size_t i = 0; i < t.size();) {
    Char c = t[i];
    if (IsQuote(c)) {
      std::size_t end = SkipQuoted(t, i);
      std::size_t stop = (end > i + 1 && end <= t.size() && t[end - 1] == c) ? end - 1 : end;
      s.append(t.substr(i + 1, stop - i - 1));
      i = end;
      continue;
    }
    if ((c == u'0' || c == u'#') && !expDone) {
      if (!afterPoint) {
        lead();
        int p = sec.intPlaces - intSeen++;
        if (p <= nInt) intDigit(p);
      } else if (++decSeen <= nDec) {
        s.push_back(DigitAt(d, pointAt + decSeen - 1));
      }
    } else if (c == u'.' && !afterPoint && !expDone) {
      lead();
      afterPoint = true;
      if (nDec > 0) s.push_back(fs.DecimalSeparator);
    } else if (c == u',' && !expDone) {
      // Only asks for thousand separators.
    } else if (!expDone && sec.scientific && IsExponentAt(t, i)) {
      lead();
      expDone = true;
      bool plus = t[i + 1] == u'+';
      s.push_back(c);
      i += 2;
      int zeros = 0;
      while (i < t.size() && t[i] == u'0') ++zeros, ++i;
      AppendExponent(s, d.count > 0 ? d.exponent - sec.intPlaces : 0, std::min(zeros, 4), plus);
      continue;
    } else {
      s.push_back(c);
    }
    ++i;
  }
  lead();
  return s;
}

String FormatNumber(StringView format, const Number& v) {
  String s;
  if (!v.currency && !std::isfinite(v.d)) {
    AppendSpecial(s, v);
    return s;
  }
  std::vector<StringView> sections = SplitSections(format);
  auto has = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
  std::size_t index = 0;
  bool minus = false;
  if (v.IsZero()) {
    if (has(2)) index = 2;
  } else if (v.IsNegative()) {
    if (has(1)) index = 1;
    else minus = true;
  }
  if (sections[index].empty()) return FloatToText(v, TFloatFormat::ffGeneral, 15, 0);
  Section sec = Analyze(sections[index]);
  Decimal d;
  if (sec.scientific) {
    d = v.Round(std::clamp(sec.intPlaces + sec.decPlaces, 1, v.MaxPrecision()), kUnlimitedDecimals);
  } else {
    d = v.Round(v.MaxPrecision(), sec.decPlaces);
    if (d.count > 0 && d.exponent > v.MaxPrecision()) return FloatToText(v, TFloatFormat::ffGeneral, 15, 0);
  }
  if (d.count == 0 && !v.IsZero()) {
    // Rounded away entirely: shown as zero, without a sign.
    minus = false;
    std::size_t zeroIndex = has(2) ? 2 : 0;
    if (zeroIndex != index) sec = Analyze(sections[zeroIndex]);
    d = Decimal{};
  }
  return ApplySection(sec, d, minus);
}

}  // namespace

String FloatToStr(double value) { return FloatToText(Number{false, value, 0}, TFloatFormat::ffGeneral, 15, 0); }

String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits) {
  return FloatToText(Number{false, value, 0}, format, precision, digits);
}

String FormatFloat(StringView format, double value) { return FormatNumber(format, Number{false, value, 0}); }

String CurrToStr(Currency value) {
  return FloatToText(Number{true, 0, value.Value}, TFloatFormat::ffGeneral, kMaxCurrencyPrecision, 0);
}

String FormatCurr(StringView format, Currency value) { return FormatNumber(format, Number{true, 0, value.Value}); }

namespace fw {
String CurrToStrF(Currency value, TFloatFormat format, Integer precision, Integer digits) {
  return FloatToText(Number{true, 0, value.Value}, format, precision, digits);
}
}  // namespace fw
