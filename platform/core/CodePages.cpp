// Code-page conversion over iconv. Each thread keeps its own iconv
// descriptors per code page (a descriptor carries conversion state and must
// not be shared between threads); they are opened on first use and closed
// when the thread ends.
#include "platform/core/CodePages.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/core/Locale.h"
#include "platform/core/Utf16.h"

namespace {

const char* const kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

Cardinal Resolve(Cardinal codePage) {
  switch (codePage) {
    case CP_ACP: return FormatSettings().AnsiCodePage;
    case CP_OEMCP: return FormatSettings().OemCodePage;
    case 3: return FormatSettings().AnsiCodePage;  // CP_THREAD_ACP
    default: return codePage;
  }
}

std::string DecimalText(Cardinal n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

std::string IconvName(Cardinal codePage) {
  switch (codePage) {
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 65001: return "UTF-8";
    case 20127: return "ASCII";
    case 54936: return "GB18030";
    default: break;
  }
  if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + DecimalText(codePage - 28590);
  return "CP" + DecimalText(codePage);
}

struct TDescriptors {
  iconv_t decode = kNoDescriptor;  // code page -> UTF-16
  iconv_t encode = kNoDescriptor;  // UTF-16 -> code page
  bool decodeTried = false, encodeTried = false;
};

class TDescriptorCache {
 public:
  ~TDescriptorCache() {
    for (auto& [cp, d] : map_) {
      if (d.decode != kNoDescriptor) iconv_close(d.decode);
      if (d.encode != kNoDescriptor) iconv_close(d.encode);
    }
  }
  iconv_t Decoder(Cardinal cp) {
    TDescriptors& d = map_[cp];
    if (!d.decodeTried) {
      d.decodeTried = true;
      d.decode = iconv_open(kNativeUtf16, IconvName(cp).c_str());
    }
    return d.decode;
  }
  iconv_t Encoder(Cardinal cp) {
    TDescriptors& d = map_[cp];
    if (!d.encodeTried) {
      d.encodeTried = true;
      d.encode = iconv_open(IconvName(cp).c_str(), kNativeUtf16);
    }
    return d.encode;
  }

 private:
  std::unordered_map<Cardinal, TDescriptors> map_;
};

TDescriptorCache& Cache() {
  thread_local TDescriptorCache cache;
  return cache;
}

bool InRange(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

// How many bytes one replacement character stands for when the decoder stops
// at p: a lead byte with a valid trail byte is one unmapped character; any
// other byte stands alone, so the byte after a stray lead byte is decoded
// afresh (an ASCII character after it survives).
std::size_t BadSequenceLength(Cardinal cp, const unsigned char* p, std::size_t left) {
  if (cp == 1200 || cp == 1201) return left >= 2 ? 2 : left;
  if (left < 2) return 1;
  const unsigned char lead = p[0], trail = p[1];
  bool pair = false;
  switch (cp) {
    case 950:
      pair = InRange(lead, 0x81, 0xFE) && (InRange(trail, 0x40, 0x7E) || InRange(trail, 0xA1, 0xFE));
      break;
    case 936:
      pair = InRange(lead, 0x81, 0xFE) && (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFE));
      break;
    case 949:
      pair = InRange(lead, 0x81, 0xFE) &&
             (InRange(trail, 0x41, 0x5A) || InRange(trail, 0x61, 0x7A) || InRange(trail, 0x81, 0xFE));
      break;
    case 932:
      pair = (InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC)) &&
             (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC));
      break;
    default:
      break;
  }
  return pair ? 2 : 1;
}

// Converts `size` bytes from `in` with the descriptor (reset first) into
// `out`, whose elements are whole output units and whose size on entry is
// the first guess; `out` grows as needed and ends at the units written,
// the converter's closing output (a stateful one's) included. Input the
// converter refuses becomes `replacement`: an invalid sequence skips the
// bytes `badLength(at, left)` says, a sequence cut off by the end of the
// input ends it. Returns whether nothing was replaced.
template <class Out, class BadLength>
bool ConvertAll(iconv_t cd, const char* in, std::size_t size, Out& out,
                std::basic_string_view<typename Out::value_type> replacement, BadLength badLength) {
  using Unit = typename Out::value_type;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* from = const_cast<char*>(in);
  std::size_t inLeft = size;
  std::size_t written = 0;
  bool clean = true;
  for (;;) {
    char* o = reinterpret_cast<char*>(out.data() + written);
    std::size_t outLeft = (out.size() - written) * sizeof(Unit);
    const bool flush = inLeft == 0;  // all read: a stateful converter's pending output
    const std::size_t r = flush ? iconv(cd, nullptr, nullptr, &o, &outLeft) : iconv(cd, &from, &inLeft, &o, &outLeft);
    const int err = errno;
    written = out.size() - outLeft / sizeof(Unit);
    if (r != static_cast<std::size_t>(-1)) {
      if (flush) break;
      continue;
    }
    if (err == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    if (flush) break;
    clean = false;
    if (out.size() - written < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    std::copy(replacement.begin(), replacement.end(), out.begin() + static_cast<std::ptrdiff_t>(written));
    written += replacement.size();
    if (err == EILSEQ) {
      const std::size_t skip = badLength(from, inLeft);
      from += skip;
      inLeft -= skip;
    } else {  // EINVAL: a sequence cut off by the end of the input
      inLeft = 0;
    }
  }
  out.resize(written);
  return clean;
}

struct TResult {
  bool known = true;  // iconv knows the code page
  bool clean = true;  // nothing was replaced
};

// Decodes into a UTF-16 string.
TResult Decode(std::string_view bytes, Cardinal codePage, String& out) {
  const Cardinal cp = Resolve(codePage);
  out.clear();
  if (cp == CP_UTF8) {
    out = Utf8ToString(bytes);
    // Bad bytes always leave a U+FFFD; one that is there may also be genuine.
    return {true, out.find(Char(0xFFFD)) == String::npos || StringToUtf8(out) == bytes};
  }
  iconv_t cd = Cache().Decoder(cp);
  if (cd == kNoDescriptor) {
    out.reserve(bytes.size());
    for (unsigned char b : bytes) out.push_back(b < 0x80 ? Char(b) : Char(0xFFFD));
    return {false, false};
  }
  if (bytes.empty()) return {};
  // One input byte never gives more than one UTF-16 unit for the code pages
  // in use; the conversion grows the buffer for any that does.
  out.resize(bytes.size() + 8);
  const Char replacement = 0xFFFD;
  TResult result;
  result.clean = ConvertAll(cd, bytes.data(), bytes.size(), out, StringView(&replacement, 1),
                            [cp](const char* in, std::size_t inLeft) {
                              return BadSequenceLength(cp, reinterpret_cast<const unsigned char*>(in), inLeft);
                            });
  return result;
}

// Encodes UTF-16 text; unrepresentable characters become defaultChar.
TResult Encode(StringView text, Cardinal codePage, std::string_view defaultChar, std::string& out) {
  const Cardinal cp = Resolve(codePage);
  out.clear();
  if (cp == CP_UTF8) {
    out = StringToUtf8(text);
    return {};
  }
  iconv_t cd = Cache().Encoder(cp);
  TResult result;
  if (cd == kNoDescriptor) {
    result.known = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Char c = text[i];
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (IsSurrogatePairAt(text, i)) ++i;
      out.append(defaultChar);
      result.clean = false;
    }
    return result;
  }
  if (text.empty()) return result;
  out.resize(text.size() * 2 + 16);
  result.clean =
      ConvertAll(cd, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Char), out, defaultChar,
                 [](const char* in, std::size_t inLeft) {
                   // One character: a surrogate pair counts as one.
                   const Char* p = reinterpret_cast<const Char*>(in);
                   return IsSurrogatePairAt(StringView(p, inLeft / sizeof(Char)), 0) ? 2 * sizeof(Char) : sizeof(Char);
                 });
  return result;
}

template <typename T>
std::size_t ZeroTerminatedLength(const T* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

}  // namespace

Cardinal GetACP() { return FormatSettings().AnsiCodePage; }

Cardinal GetOEMCP() { return FormatSettings().OemCodePage; }

String DecodeCodePage(std::string_view bytes, Cardinal codePage) {
  String out;
  Decode(bytes, codePage, out);
  return out;
}

std::string EncodeCodePage(StringView text, Cardinal codePage, bool* usedDefaultChar) {
  std::string out;
  const TResult r = Encode(text, codePage, "?", out);
  if (usedDefaultChar) *usedDefaultChar = !r.clean;
  return out;
}

bool CanEncode(StringView text, Cardinal codePage) {
  std::string bytes;
  const TResult r = Encode(text, codePage, "?", bytes);
  if (!r.known || !r.clean) return false;
  String back;
  Decode(bytes, codePage, back);
  return back == text;
}

Integer MultiByteToWideChar(Cardinal codePage, DWORD flags, const char* src, Integer srcLen, Char* dst,
                            Integer dstLen) {
  if (src == nullptr || srcLen == 0 || dstLen < 0 || (dst == nullptr && dstLen > 0)) return 0;
  const std::size_t n = srcLen < 0 ? ZeroTerminatedLength(src) + 1 : static_cast<std::size_t>(srcLen);
  String out;
  const TResult r = Decode(std::string_view(src, n), codePage, out);
  if (!r.known || (!r.clean && (flags & MB_ERR_INVALID_CHARS)) || out.size() > 0x7FFFFFFF) return 0;
  const Integer size = static_cast<Integer>(out.size());
  if (dstLen == 0) return size;
  if (size > dstLen) return 0;
  std::memcpy(dst, out.data(), out.size() * sizeof(Char));
  return size;
}

Integer WideCharToMultiByte(Cardinal codePage, DWORD /*flags*/, const Char* src, Integer srcLen, char* dst,
                            Integer dstLen, const char* defaultChar, bool* usedDefaultChar) {
  if (usedDefaultChar) *usedDefaultChar = false;
  if (src == nullptr || srcLen == 0 || dstLen < 0 || (dst == nullptr && dstLen > 0)) return 0;
  const std::size_t n = srcLen < 0 ? ZeroTerminatedLength(src) + 1 : static_cast<std::size_t>(srcLen);
  std::string out;
  const TResult r = Encode(StringView(src, n), codePage, defaultChar ? std::string_view(defaultChar) : "?", out);
  if (!r.known || out.size() > 0x7FFFFFFF) return 0;
  if (usedDefaultChar) *usedDefaultChar = !r.clean;
  const Integer size = static_cast<Integer>(out.size());
  if (dstLen == 0) return size;
  if (size > dstLen) return 0;
  std::memcpy(dst, out.data(), out.size());
  return size;
}

bool CharToOemW(const Char* src, char* dst) {
  if (src == nullptr || dst == nullptr) return false;
  const std::string out = EncodeCodePage(StringView(src, ZeroTerminatedLength(src)), CP_OEMCP);
  std::memcpy(dst, out.data(), out.size());
  dst[out.size()] = '\0';
  return true;
}

bool OemToCharW(const char* src, Char* dst) {
  if (src == nullptr || dst == nullptr) return false;
  const String out = DecodeCodePage(std::string_view(src, ZeroTerminatedLength(src)), CP_OEMCP);
  std::memcpy(dst, out.data(), out.size() * sizeof(Char));
  dst[out.size()] = 0;
  return true;
}
