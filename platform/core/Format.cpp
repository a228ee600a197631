// Format: the framework's printf-like formatting over TVarRec arguments.
#include <algorithm>
#include <charconv>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

using Kind = TVarRec::Kind;

// The message quotes the whole format string, not just the failing specifier.
[[noreturn]] void RaiseInvalid(StringView format) {
  throw EConvertError(u"Format '" + String(format) + u"' invalid or incompatible with argument");
}

[[noreturn]] void RaiseMissing(StringView format) {
  throw EConvertError(u"No argument for format '" + String(format) + u"'");
}

// std::to_chars writes lowercase hex digits, so each one is raised to uppercase; minDigits pads
// with leading zeros, and a negative value (no precision given) pads nothing.
void AppendUnsigned(String& s, UInt64 v, unsigned base, int minDigits) {
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, v, base).ptr;
  for (int n = static_cast<int>(end - buf); n < minDigits; ++n) s.push_back(u'0');
  for (const char* p = buf; p != end; ++p) s.push_back(static_cast<Char>(fw::AsciiUpper(*p)));
}

// Makes a single pass over the format; next_ is the argument cursor shared by every specifier,
// advanced by Next and moved by an explicit "n:" index.
class Formatter {
 public:
  Formatter(StringView format, const TVarRec* args, std::size_t count)
      : format_(format), args_(args), count_(count) {}

  // Literal text is copied up to each "%", and "%%" yields one "%". A lone "%" at the end reaches
  // Specifier with i == n and raises there.
  String Run() {
    String out;
    std::size_t n = format_.size();
    for (std::size_t i = 0; i < n;) {
      std::size_t pct = format_.find(u'%', i);
      if (pct == StringView::npos) pct = n;
      out.append(format_.substr(i, pct - i));
      if (pct == n) break;
      i = pct + 1;
      if (i < n && format_[i] == u'%') {
        out.push_back(u'%');
        ++i;
        continue;
      }
      i = Specifier(i, out);
    }
    return out;
  }

 private:
  // An index set past the argument count by "n:" is only caught here, when a specifier actually
  // takes an argument.
  const TVarRec& Next() {
    if (next_ >= count_) RaiseMissing(format_);
    return args_[next_++];
  }

  // Digits, or "*" taking an integer argument. False when neither is there.
  // Values are kept within +-kMaxNumber: more would be megabytes of padding
  // or digits, and negating the smallest integer would overflow.
  static constexpr int kMaxNumber = 1000000;
  // A "*" takes its argument before the one the specifier formats. Digits are clamped at each
  // step, so "99999999" reads as 1000000. Only "*" can give a negative value.
  bool Number(std::size_t& i, int& value) {
    if (i < format_.size() && format_[i] == u'*') {
      ++i;
      const TVarRec& a = Next();
      if (a.VType != Kind::vtInteger) RaiseInvalid(format_);
      value = std::clamp(a.VInteger, -kMaxNumber, kMaxNumber);
      return true;
    }
    if (i >= format_.size() || format_[i] < u'0' || format_[i] > u'9') return false;
    int v = 0;
    for (; i < format_.size() && format_[i] >= u'0' && format_[i] <= u'9'; ++i)
      v = std::min(v * 10 + (format_[i] - u'0'), kMaxNumber);
    value = v;
    return true;
  }

  // One specifier after its "%"; returns the index after it.
  std::size_t Specifier(std::size_t i, String& out) {
    std::size_t n = format_.size();
    int value = 0;
    // A leading number is an argument index when ":" follows, e.g. "%1:s" sets next_ to 1;
    // otherwise the number is the width and a "-" may no longer follow it.
    bool have = Number(i, value);
    if (have && i < n && format_[i] == u':') {
      // An argument index: later specifiers without one go on from it.
      if (value < 0) RaiseInvalid(format_);
      next_ = static_cast<std::size_t>(value);
      ++i;
      have = false;
    }
    bool left = false;
    if (!have && i < n && format_[i] == u'-') {
      left = true;
      ++i;
    }
    int width = -1;
    if (have || Number(i, value)) {
      width = value;
      if (width < 0) {  // a negative width from an argument left-justifies
        left = true;
        width = -width;
      }
    }
    int prec = -1;
    if (i < n && format_[i] == u'.') {
      ++i;
      // "%.d", or a negative "*" precision, falls back to the type's default.
      if (!Number(i, prec) || prec < 0) prec = -1;
    }
    // The format ended inside a specifier, e.g. "abc%5".
    if (i >= n) RaiseInvalid(format_);
    const Char type = fw::AsciiLower(format_[i++]);
    String text;
    switch (type) {
      case u'd': case u'u': case u'x': IntegerArg(type, prec, text); break;
      case u'e': case u'f': case u'g': case u'n': case u'm': Float(type, prec, text); break;
      case u's': Str(prec, text); break;
      case u'p': Pointer(text); break;
      default: RaiseInvalid(format_);
    }
    // Padding uses spaces only; text longer than the width is never cut.
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
      String pad(static_cast<std::size_t>(width) - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
    return i;
  }

  void IntegerArg(Char type, int prec, String& s) {
    const TVarRec& a = Next();
    bool wide;
    Int64 v;
    if (a.VType == Kind::vtInteger) wide = false, v = a.VInteger;
    else if (a.VType == Kind::vtInt64) wide = true, v = a.VInt64;
    else RaiseInvalid(format_);
    if (type == u'd') {
      if (v < 0) s.push_back(u'-');
      // For d the precision is a minimum digit count that excludes the sign, so "%.3d" with -5
      // gives "-005". Negating as unsigned keeps the smallest Int64 from overflowing.
      AppendUnsigned(s, v < 0 ? 0 - static_cast<UInt64>(v) : static_cast<UInt64>(v), 10, prec);
    } else {
      // u and x show the bits of the argument's own width.
      UInt64 bits = wide ? static_cast<UInt64>(v) : static_cast<Cardinal>(v);
      AppendUnsigned(s, bits, type == u'u' ? 10 : 16, prec);
    }
  }

  // The precision counts significant digits for e and g (default 15), and decimals for f and n
  // (default 2) and m (default CurrencyDecimals). digits = 3 asks for exponents of at least three
  // digits.
  void Float(Char type, int prec, String& s) {
    const TVarRec& a = Next();
    if (a.VType != Kind::vtExtended && a.VType != Kind::vtCurrency) RaiseInvalid(format_);
    TFloatFormat ff;
    int precision, digits;
    switch (type) {
      case u'e': ff = TFloatFormat::ffExponent; precision = prec < 0 ? 15 : prec; digits = 3; break;
      case u'g': ff = TFloatFormat::ffGeneral; precision = prec < 0 ? 15 : prec; digits = 3; break;
      case u'f': ff = TFloatFormat::ffFixed; precision = 18; digits = prec < 0 ? 2 : prec; break;
      case u'n': ff = TFloatFormat::ffNumber; precision = 18; digits = prec < 0 ? 2 : prec; break;
      default:
        ff = TFloatFormat::ffCurrency;
        precision = 18;
        digits = prec < 0 ? FormatSettings().CurrencyDecimals : prec;
        break;
    }
    if (a.VType == Kind::vtCurrency) {
      // Currency keeps all its 19 digits in the fixed forms.
      if (precision == 18) precision = 19;
      s = fw::CurrToStrF(Currency::FromRaw(a.VCurrency), ff, precision, digits);
    } else {
      s = FloatToStrF(a.VExtended, ff, precision, digits);
    }
  }

  void Str(int prec, String& s) {
    const TVarRec& a = Next();
    switch (a.VType) {
      case Kind::vtUnicodeString:
      case Kind::vtPWideChar:
        // The copy goes by Data and Len; vtPChar text is decoded as UTF-8 first. The precision
        // then cuts the result to that many Char units.
        s.assign(static_cast<const Char*>(a.VString.Data), a.VString.Len);
        break;
      case Kind::vtPChar:
        s = Utf8ToString(std::string_view(static_cast<const char*>(a.VString.Data), a.VString.Len));
        break;
      case Kind::vtWideChar:
        s.assign(1, a.VWideChar);
        break;
      default:
        RaiseInvalid(format_);
    }
    if (prec >= 0 && s.size() > static_cast<std::size_t>(prec)) s.resize(static_cast<std::size_t>(prec));
  }

  void Pointer(String& s) {
    const TVarRec& a = Next();
    if (a.VType != Kind::vtPointer) RaiseInvalid(format_);
    // Always padded to two hex digits per pointer byte, i.e. 16 on a 64-bit build.
    AppendUnsigned(s, reinterpret_cast<std::uintptr_t>(a.VPointer), 16, 2 * sizeof(void*));
  }

  StringView format_;
  const TVarRec* args_;
  std::size_t count_;
  std::size_t next_ = 0;
};

}  // namespace

// Arguments are used in order unless an index moves the cursor; unused ones are ignored.
String Format(StringView format, const TVarRec* args, std::size_t count) {
  return Formatter(format, args, count).Run();
}

String Format(StringView format, std::initializer_list<TVarRec> args) {
  return Format(format, args.begin(), args.size());
}

String Format(StringView format, const std::vector<TVarRec>& args) {
  return Format(format, args.data(), args.size());
}
