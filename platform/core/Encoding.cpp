/*
 * Conversion between byte buffers and UTF-16 Strings. TEncoding's shared entry points (GetString,
 * GetBytes, Convert and buffer detection) call each subclass's Decode and Encode. The subclasses
 * cover UTF-8, UTF-16 in both byte orders, and code pages handled by an external converter. The
 * fixed encodings are function-local statics. Other code pages are created once per number in a
 * locked map, and the returned pointers stay valid for the life of the program. Buffer detection
 * looks for a preamble first and then at the bytes' content.
 */
#include "platform/core/Encoding.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/CodePages.h"
#include "platform/core/Utf16.h"

IMPLEMENT_CLASS(TEncoding, TObject)
IMPLEMENT_CLASS(TUTF8Encoding, TEncoding)
IMPLEMENT_CLASS(TUnicodeEncoding, TEncoding)
IMPLEMENT_CLASS(TBigEndianUnicodeEncoding, TUnicodeEncoding)
IMPLEMENT_CLASS(TMBCSEncoding, TEncoding)

namespace {
bool AllAscii(std::string_view b) {
  for (char c : b)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

String Widen(std::string_view b) {
  String out(b.size(), u'\0');
  // Each byte becomes the code unit of the same value; the callers pass only ASCII.
  for (std::size_t i = 0; i < b.size(); ++i) out[i] = static_cast<unsigned char>(b[i]);
  return out;
}

String DecodeUtf16(std::string_view b, bool bigEndian) {
  String out;
  out.reserve(b.size() / 2 + 1);
  std::size_t n = b.size() / 2;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned lo = static_cast<unsigned char>(b[2 * i]), hi = static_cast<unsigned char>(b[2 * i + 1]);
    // Code units are copied as they are; surrogates are not checked.
    out.push_back(static_cast<Char>(bigEndian ? (lo << 8 | hi) : (hi << 8 | lo)));
  }
  // A 3-byte input gives one code unit followed by U+FFFD.
  if (b.size() % 2) out.push_back(u'\uFFFD');  // a dangling half unit
  return out;
}

std::string EncodeUtf16(StringView t, bool bigEndian) {
  std::string out(t.size() * 2, '\0');
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Each code unit is split into its low and high byte; a surrogate pair is written as two
    // units.
    char lo = static_cast<char>(t[i] & 0xFF), hi = static_cast<char>(t[i] >> 8);
    out[2 * i] = bigEndian ? hi : lo;
    out[2 * i + 1] = bigEndian ? lo : hi;
  }
  return out;
}

bool StartsWith(const Byte* buf, std::size_t len, const TBytes& mark) {
  // An empty preamble never matches, nor does a buffer shorter than the mark.
  if (mark.Length() == 0 || len < mark.Length()) return false;
  for (std::size_t i = 0; i < mark.Length(); ++i)
    if (buf[i] != mark[i]) return false;
  return true;
}
}  // namespace

TEncoding* TEncoding::Default() {
  // CP_ACP is kept as given; CodePage() asks GetACP on each call.
  static TMBCSEncoding e(CP_ACP);
  return &e;
}
TEncoding* TEncoding::UTF8() {
  static TUTF8Encoding e;
  return &e;
}
TEncoding* TEncoding::Unicode() {
  static TUnicodeEncoding e;
  return &e;
}
TEncoding* TEncoding::BigEndianUnicode() {
  static TBigEndianUnicodeEncoding e;
  return &e;
}

TEncoding* TEncoding::GetEncoding(Cardinal CodePage) {
  switch (CodePage) {
    case CP_ACP: return Default();
    case CP_UTF8: return UTF8();
    case 1200: return Unicode();
    case 1201: return BigEndianUnicode();
    default: break;
  }
  static std::mutex m;
  static std::map<Cardinal, std::unique_ptr<TMBCSEncoding>> cache;
  std::lock_guard lock(m);
  // Each code page gets one object, and the map never moves or frees it.
  auto& slot = cache[CodePage];
  if (!slot) slot = std::make_unique<TMBCSEncoding>(CodePage);
  return slot.get();
}

bool TEncoding::IsValidUtf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    int len;
    char32_t cp;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would exceed
    // U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    // A sequence cut off at the end of the input is invalid.
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms and surrogates are rejected: "\xE0\x80\x80" decodes to 0 and "\xED\xA0\x80"
    // to U+D800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || IsSurrogate(cp)) return false;
    i += len;
  }
  return true;
}

Integer TEncoding::GetBufferEncoding(const Byte* Buffer, std::size_t Length, TEncoding*& Encoding) {
  // With an encoding given, only its preamble is checked. The result is the preamble length or 0,
  // and Encoding is left unchanged.
  if (Encoding) return StartsWith(Buffer, Length, Encoding->GetPreamble()) ? static_cast<Integer>(Encoding->GetPreamble().Length()) : 0;
  for (TEncoding* e : {UTF8(), Unicode(), BigEndianUnicode()}) {
    if (StartsWith(Buffer, Length, e->GetPreamble())) {
      Encoding = e;
      return static_cast<Integer>(e->GetPreamble().Length());
    }
  }
  std::string_view bytes(reinterpret_cast<const char*>(Buffer), Length);
  // Without a preamble, valid UTF-8 with at least one non-ASCII byte is taken as UTF-8. Pure ASCII
  // or invalid UTF-8 falls to Default. The result is 0 because there is nothing to skip.
  Encoding = (!AllAscii(bytes) && IsValidUtf8(bytes)) ? UTF8() : Default();
  return 0;
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& Encoding) {
  return GetBufferEncoding(Buffer.Data(), Buffer.Length(), Encoding);
}

TBytes TEncoding::Convert(TEncoding* Source, TEncoding* Destination, const TBytes& Bytes) {
  return Destination->GetBytes(Source->GetString(Bytes));
}

String TEncoding::GetString(const TBytes& Bytes) const {
  return Decode(std::string_view(reinterpret_cast<const char*>(Bytes.Data()), Bytes.Length()));
}

String TEncoding::GetString(const TBytes& Bytes, Integer Index, Integer Count) const {
  std::size_t len = Bytes.Length();
  // Index and Count are clamped to the buffer: with 10 bytes, Index 8 and Count 5 read bytes 8..9,
  // and a negative value reads from 0 or reads nothing.
  std::size_t from = Index < 0 ? 0 : std::min<std::size_t>(Index, len);
  std::size_t cnt = Count < 0 ? 0 : std::min<std::size_t>(Count, len - from);
  return Decode(std::string_view(reinterpret_cast<const char*>(Bytes.Data()) + from, cnt));
}

TBytes TEncoding::GetBytes(StringView Text) const {
  std::string b = Encode(Text);
  return TBytes(reinterpret_cast<const Byte*>(b.data()), b.size());
}

std::string TEncoding::PreambleBytes() const {
  TBytes p = GetPreamble();
  return std::string(reinterpret_cast<const char*>(p.Data()), p.Length());
}

String TUTF8Encoding::Decode(std::string_view Bytes) const {
  // ASCII input is widened directly without the UTF-8 decoder.
  return AllAscii(Bytes) ? Widen(Bytes) : Utf8ToString(Bytes);
}
std::string TUTF8Encoding::Encode(StringView Text) const { return StringToUtf8(Text); }

String TUnicodeEncoding::Decode(std::string_view Bytes) const { return DecodeUtf16(Bytes, false); }
std::string TUnicodeEncoding::Encode(StringView Text) const { return EncodeUtf16(Text, false); }
String TBigEndianUnicodeEncoding::Decode(std::string_view Bytes) const { return DecodeUtf16(Bytes, true); }
std::string TBigEndianUnicodeEncoding::Encode(StringView Text) const { return EncodeUtf16(Text, true); }

Cardinal TMBCSEncoding::CodePage() const { return codePage_ == CP_ACP ? GetACP() : codePage_; }

// For code page 1252 this gives "cp1252".
String TMBCSEncoding::EncodingName() const { return u"cp" + Utf8ToString(std::to_string(CodePage())); }

String TMBCSEncoding::Decode(std::string_view Bytes) const {
  // ASCII reads the same in every code page the program meets; skip the
  // converter for it.
  if (AllAscii(Bytes)) return Widen(Bytes);
  return DecodeCodePage(Bytes, CodePage());
}

std::string TMBCSEncoding::Encode(StringView Text) const {
  bool ascii = true;
  for (Char c : Text)
    if (c >= 0x80) { ascii = false; break; }
  // ASCII text is narrowed unit by unit to bytes.
  if (ascii) return std::string(Text.begin(), Text.end());
  return EncodeCodePage(Text, CodePage());
}

bool TMBCSEncoding::CanHold(StringView Text) const {
  for (Char c : Text)
    if (c >= 0x80) return CanEncode(Text, CodePage());
  return true;
}
