// The fast reader of the large parts: a strict subset of XML read straight
// from the inflated bytes, feeding a SAX handler what libxml2's SAX2 parser
// (ParseSax) feeds it. What it accepts, libxml2 accepts with the same
// events; anything else it declines, and the caller reads the part again
// with libxml2, which then decides (and words any error).
//
// The subset: UTF-8 (an optional byte order mark and XML declaration of
// version 1.0, encoding UTF-8); ASCII names, with at most one prefix, every
// prefix declared; attribute values and text with the five predefined
// entities and character references; text with CR LF or CR line ends;
// whitespace around the root element. Declined: comments, processing
// instructions, CDATA sections, document types, other entities, tabs and
// line breaks inside attribute values, more than 32 attributes on an
// element, nesting deeper than 200, a tag or text run over 4 MB, and every
// fault of well-formedness.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/automation/package/Xml.h"

namespace fw::package {
namespace {

enum class TStep { Ok, More, Decline };

constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kMaxToken = 4 * 1024 * 1024;
constexpr std::size_t kMaxName = 1000;
constexpr std::size_t kMaxAttrs = 32;  // as many as the libxml2 path names with their prefixes
constexpr int kMaxDepth = 200;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Byte classes: what a name may hold, and what text and attribute values
// must look at.
enum : unsigned char { kNameStart = 1, kName = 2, kSpace = 4, kTextSpecial = 8, kValueSpecial = 16 };

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    unsigned char k = 0;
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alpha || c == '_') k |= kNameStart | kName;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') k |= kName;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') k |= kSpace;
    if (c < 0x20 || c >= 0x80 || c == '&' || c == ']') k |= kTextSpecial;
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '<') k |= kValueSpecial;
    t[static_cast<std::size_t>(c)] = k;
  }
  return t;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool Is(unsigned char c, unsigned char k) { return (kClasses[c] & k) != 0; }

// The length of the well-formed UTF-8 sequence of an XML character at
// p[0] (a byte of 0x80 or more), or 0.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  auto cont = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;                   // overlong
    if (c == 0xED && p[1] >= 0xA0) return 0;                  // surrogates
    if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;  // U+FFFE, U+FFFF
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;
    if (c == 0xF4 && p[1] >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// A reference at p ("&...;", p[0] == '&') decoded onto out; the bytes it
// took, or 0 when it is none of the predefined entities or a character
// reference of an XML character.
std::size_t Reference(const char* p, const char* end, std::string& out) {
  const char* semi =
      static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - p, 12))));
  if (!semi) return 0;
  const std::string_view name(p + 1, static_cast<std::size_t>(semi - p - 1));
  const std::size_t taken = static_cast<std::size_t>(semi - p + 1);
  if (name == "lt") return out += '<', taken;
  if (name == "gt") return out += '>', taken;
  if (name == "amp") return out += '&', taken;
  if (name == "apos") return out += '\'', taken;
  if (name == "quot") return out += '"', taken;
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t v = 0;
  for (char d : digits) {
    int k;
    if (d >= '0' && d <= '9') k = d - '0';
    else if (hex && d >= 'a' && d <= 'f') k = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') k = d - 'A' + 10;
    else return 0;
    v = v * (hex ? 16 : 10) + static_cast<char32_t>(k);
  }
  if (!XmlChar(v)) return 0;
  AppendUtf8(out, v);
  return taken;
}

class TFastReader {
 public:
  TFastReader(const std::string& part, const TXmlReader::TPull& pull, const std::function<std::string()>& failure,
              TSaxHandler& handler)
      : part_(part), pull_(pull), failure_(failure), handler_(handler) {}

  bool Run() {
    if (!Prolog()) return false;
    while (depth_ > 0 || !rootSeen_) {
      const TStep s = pos_ < end_ && buf_[pos_] != '<' ? Text() : Tag();
      if (s == TStep::Decline) return false;
      if (s == TStep::More && !Refill()) return false;
    }
    return Epilog();
  }

 private:
  // ---- The window --------------------------------------------------------
  // [pos_, end_) of buf_ is unread; a token is read only when it lies whole
  // in the window, so views into it stay valid while the handler runs.

  // More bytes behind the unread ones; false at the end of the part or when
  // a token will not fit.
  bool Refill() {
    if (eof_ || end_ - pos_ >= kMaxToken) return false;
    if (pos_ > 0) {
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (buf_.size() < end_ + kChunk) buf_.resize(end_ + kChunk);
    // At least as much as the window holds: a source that hands over little
    // at a time then costs a move per doubling of a long token, not per
    // piece.
    const std::size_t want = std::clamp<std::size_t>(end_ - pos_, 1, kChunk);
    for (std::size_t got = 0; got < want && !eof_;) {
      const int n = pull_(buf_.data() + end_, static_cast<int>(kChunk - got));
      if (n < 0) throw TPackageError{"part " + part_ + ": " + (failure_ ? failure_() : "cannot be read")};
      if (n == 0) eof_ = true;
      end_ += static_cast<std::size_t>(n);
      got += static_cast<std::size_t>(n);
    }
    return true;
  }
  const unsigned char* U(std::size_t i) const { return reinterpret_cast<const unsigned char*>(buf_.data()) + i; }

  // ---- Before and after the root ----------------------------------------

  bool Prolog() {
    while (end_ - pos_ < 64 && !eof_) Refill();
    if (end_ - pos_ >= 3 && std::memcmp(buf_.data() + pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
    if (end_ - pos_ >= 6 && std::memcmp(buf_.data() + pos_, "<?xml", 5) == 0 && Is(*U(pos_ + 5), kSpace)) {
      for (;;) {
        const char* close = static_cast<const char*>(memmem(buf_.data() + pos_, end_ - pos_, "?>", 2));
        if (close) {
          if (!Declaration(std::string_view(buf_.data() + pos_ + 5, close - buf_.data() - pos_ - 5))) return false;
          pos_ = static_cast<std::size_t>(close - buf_.data()) + 2;
          break;
        }
        if (end_ - pos_ > 4096 || !Refill()) return false;
      }
    }
    for (;;) {
      while (pos_ < end_ && Is(*U(pos_), kSpace)) ++pos_;
      if (end_ - pos_ >= 2) return buf_[pos_] == '<' && Is(*U(pos_ + 1), kNameStart);
      if (!Refill()) return false;
    }
  }

  // The declaration's pseudo-attributes: version 1.0, then an optional
  // UTF-8 encoding and an optional standalone.
  static bool Declaration(std::string_view d) {
    std::size_t i = 0;
    auto pseudo = [&](std::string_view name, std::string_view& value) {
      std::size_t j = i;
      if (j >= d.size() || !Is(static_cast<unsigned char>(d[j]), kSpace)) return false;
      while (j < d.size() && Is(static_cast<unsigned char>(d[j]), kSpace)) ++j;
      if (d.substr(j, name.size()) != name) return false;
      j += name.size();
      while (j < d.size() && Is(static_cast<unsigned char>(d[j]), kSpace)) ++j;
      if (j >= d.size() || d[j] != '=') return false;
      ++j;
      while (j < d.size() && Is(static_cast<unsigned char>(d[j]), kSpace)) ++j;
      if (j >= d.size() || (d[j] != '"' && d[j] != '\'')) return false;
      const std::size_t close = d.find(d[j], j + 1);
      if (close == std::string_view::npos) return false;
      value = d.substr(j + 1, close - j - 1);
      i = close + 1;
      return true;
    };
    std::string_view v;
    if (!pseudo("version", v) || v != "1.0") return false;
    if (pseudo("encoding", v)) {
      if (v.size() != 5) return false;
      for (std::size_t k = 0; k < 5; ++k)
        if ((v[k] | (k < 3 ? 0x20 : 0)) != "utf-8"[k]) return false;
    }
    if (pseudo("standalone", v) && v != "yes" && v != "no") return false;
    while (i < d.size() && Is(static_cast<unsigned char>(d[i]), kSpace)) ++i;
    return i == d.size();
  }

  bool Epilog() {
    for (;;) {
      while (pos_ < end_ && Is(*U(pos_), kSpace)) ++pos_;
      if (pos_ < end_) return false;
      if (eof_) return true;
      if (!Refill()) return false;
    }
  }

  // ---- Text --------------------------------------------------------------

  TStep Text() {
    const char* start = buf_.data() + pos_;
    const char* lt = static_cast<const char*>(std::memchr(start, '<', end_ - pos_));
    if (!lt) return TStep::More;
    const char* p = start;
    bool copied = false;
    text_.clear();
    const char* plain = start;  // the run not copied yet
    while (p < lt) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!Is(c, kTextSpecial)) {
        ++p;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t n =
            Utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(lt));
        if (!n) return TStep::Decline;
        p += n;
        continue;
      }
      if (c == ']') {
        if (lt - p >= 3 && p[1] == ']' && p[2] == '>') return TStep::Decline;
        ++p;
        continue;
      }
      if (c == '\t' || c == '\n') {
        ++p;
        continue;
      }
      if (c != '&' && c != '\r') return TStep::Decline;  // other control characters
      copied = true;
      text_.append(plain, p);
      if (c == '\r') {
        text_ += '\n';
        p += p + 1 < lt && p[1] == '\n' ? 2 : 1;
      } else {
        const std::size_t n = Reference(p, lt, text_);
        if (!n) return TStep::Decline;
        p += n;
      }
      plain = p;
    }
    if (copied) text_.append(plain, lt);
    handler_.Text(copied ? std::string_view(text_) : std::string_view(start, static_cast<std::size_t>(lt - start)));
    Check();
    pos_ = static_cast<std::size_t>(lt - buf_.data());
    return TStep::Ok;
  }

  // ---- Tags --------------------------------------------------------------

  struct TName {
    std::string_view Qualified, Prefix, Local;
  };

  // A name at p (p < end): NCName (':' NCName)?, ASCII; its length, or 0
  // when it is none. A name cut by the window's end reaches end.
  [[gnu::always_inline]] static std::size_t ReadName(const char* p, const char* end, TName& name) {
    const char* q = p;
    std::size_t colon = 0;
    if (!Is(static_cast<unsigned char>(*q), kNameStart)) return 0;
    ++q;
    for (; q < end; ++q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      if (Is(c, kName)) continue;
      if (c != ':' || colon) break;
      colon = static_cast<std::size_t>(q - p);
      if (q + 1 >= end) return static_cast<std::size_t>(end - p);
      if (!Is(static_cast<unsigned char>(q[1]), kNameStart)) return 0;
    }
    const std::size_t n = static_cast<std::size_t>(q - p);
    if (n > kMaxName) return 0;
    name.Qualified = std::string_view(p, n);
    name.Prefix = colon ? name.Qualified.substr(0, colon) : std::string_view();
    name.Local = colon ? name.Qualified.substr(colon + 1) : name.Qualified;
    return n;
  }

  TStep Tag() {
    if (end_ - pos_ < 2) return TStep::More;
    const char next = buf_[pos_ + 1];
    if (next == '/') return EndTag();
    if (Is(static_cast<unsigned char>(next), kNameStart)) return StartTag();
    return TStep::Decline;  // comments, CDATA, processing instructions, stray '<'
  }

  TStep EndTag() {
    const char* p = buf_.data() + pos_ + 2;
    const char* end = buf_.data() + end_;
    TName name;
    if (p >= end) return TStep::More;
    const std::size_t n = ReadName(p, end, name);
    if (!n) return TStep::Decline;
    p += n;
    while (p < end && Is(static_cast<unsigned char>(*p), kSpace)) ++p;
    if (p >= end) return TStep::More;
    if (*p != '>' || depth_ == 0 || name.Qualified != std::string_view(openNames_).substr(openStarts_.back()))
      return TStep::Decline;
    handler_.End(name.Local);
    Check();
    Close();
    pos_ = static_cast<std::size_t>(p + 1 - buf_.data());
    return TStep::Ok;
  }

  struct TRawAttr {
    TName Name;
    std::string_view Value;
    // A value with references is decoded into values_ (at Decoded, Size
    // bytes); views are made once the tag is read, values_ no longer growing.
    std::size_t Decoded = std::string::npos, Size = 0;
  };

  // An attribute value from just after its quote; its end (the quote) or
  // nullptr when it must be declined, end when the window ends first.
  const char* ReadValue(const char* p, const char* end, char quote, TRawAttr& a) {
    const char* start = p;
    const std::size_t mark = values_.size();
    bool copied = false;
    const char* plain = p;
    while (p < end) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == static_cast<unsigned char>(quote)) break;
      if (!Is(c, kValueSpecial)) {
        ++p;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t n =
            Utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
        if (!n) return end - p < 4 ? end : nullptr;
        p += n;
        continue;
      }
      if (c != '&') return nullptr;  // '<', tabs, line breaks, control characters
      values_.append(plain, p);
      copied = true;
      const std::size_t n = Reference(p, end, values_);
      if (!n) return end - p < 12 ? end : nullptr;
      p += n;
      plain = p;
    }
    if (p >= end) return end;
    if (copied) {
      values_.append(plain, p);
      a.Decoded = mark;
      a.Size = values_.size() - mark;
    } else {
      a.Value = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return p;
  }

  TStep StartTag() {
    const char* p = buf_.data() + pos_ + 1;
    const char* end = buf_.data() + end_;
    TName name;
    std::size_t n = ReadName(p, end, name);
    if (!n) return TStep::Decline;
    p += n;
    if (p >= end) return TStep::More;
    raw_.clear();
    values_.clear();
    bool empty = false;
    for (;;) {
      const char* before = p;
      while (p < end && Is(static_cast<unsigned char>(*p), kSpace)) ++p;
      if (p >= end) return TStep::More;
      if (*p == '>') break;
      if (*p == '/') {
        if (p + 1 >= end) return TStep::More;
        if (p[1] != '>') return TStep::Decline;
        empty = true;
        ++p;
        break;
      }
      if (p == before || raw_.size() >= kMaxAttrs) return TStep::Decline;
      TRawAttr a;
      n = ReadName(p, end, a.Name);
      if (!n) return TStep::Decline;
      p += n;
      while (p < end && Is(static_cast<unsigned char>(*p), kSpace)) ++p;
      if (p >= end) return TStep::More;
      if (*p != '=') return TStep::Decline;
      ++p;
      while (p < end && Is(static_cast<unsigned char>(*p), kSpace)) ++p;
      if (p >= end) return TStep::More;
      if (*p != '"' && *p != '\'') return TStep::Decline;
      const char* close = ReadValue(p + 1, end, *p, a);
      if (!close) return TStep::Decline;
      if (close >= end) return TStep::More;
      p = close + 1;
      if (p >= end) return TStep::More;
      raw_.push_back(a);
    }
    for (TRawAttr& a : raw_)
      if (a.Decoded != std::string::npos) a.Value = std::string_view(values_.data() + a.Decoded, a.Size);
    if (depth_ >= kMaxDepth) return TStep::Decline;
    if (!Open(name)) return TStep::Decline;
    handler_.Start(name.Local, attrs_.data(), static_cast<int>(attrs_.size()));
    Check();
    rootSeen_ = true;
    if (empty) {
      handler_.End(name.Local);
      Check();
      Close();
    }
    pos_ = static_cast<std::size_t>(p + 1 - buf_.data());
    return TStep::Ok;
  }

  // ---- Namespaces and nesting ---------------------------------------------

  struct TDeclared {
    std::string Prefix, Uri;
    int Depth;
  };

  const std::string* Resolve(std::string_view prefix) const {
    for (auto it = declared_.rbegin(); it != declared_.rend(); ++it)
      if (it->Prefix == prefix) return &it->Uri;
    return nullptr;
  }

  // Enters the element: its declarations, its name resolved, its attributes
  // checked and listed for the handler in attrs_. False declines.
  bool Open(const TName& name) {
    attrs_.clear();
    bool prefixes = !name.Prefix.empty();
    for (const TRawAttr& a : raw_) prefixes = prefixes || !a.Name.Prefix.empty() || a.Name.Qualified == "xmlns";
    if (!prefixes) {
      // No namespaces to resolve (the common case): the attributes as they
      // are, each name once.
      for (std::size_t i = 0; i < raw_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
          if (raw_[j].Name.Qualified == raw_[i].Name.Qualified) return false;
        attrs_.push_back({raw_[i].Name.Qualified, raw_[i].Name.Local, raw_[i].Value});
      }
      Push(name);
      return true;
    }
    const int depth = depth_ + 1;
    const std::size_t declaredBefore = declared_.size();
    auto fail = [&] {
      declared_.resize(declaredBefore);
      return false;
    };
    for (std::size_t i = 0; i < raw_.size(); ++i) {
      const TRawAttr& a = raw_[i];
      for (std::size_t j = 0; j < i; ++j)
        if (raw_[j].Name.Qualified == a.Name.Qualified) return fail();
      if (a.Name.Qualified == "xmlns") {
        if (a.Value == kXmlNamespace || a.Value == kXmlnsNamespace) return fail();
      } else if (a.Name.Prefix == "xmlns") {
        if (a.Name.Local == "xml" || a.Name.Local == "xmlns" || a.Value.empty() || a.Value == kXmlNamespace ||
            a.Value == kXmlnsNamespace)
          return fail();
        declared_.push_back({std::string(a.Name.Local), std::string(a.Value), depth});
      }
    }
    if (!name.Prefix.empty() && (name.Prefix == "xml" || name.Prefix == "xmlns" || !Resolve(name.Prefix)))
      return fail();
    uris_.clear();
    for (const TRawAttr& a : raw_) {
      if (a.Name.Qualified == "xmlns" || a.Name.Prefix == "xmlns") continue;
      std::string_view uri;
      if (!a.Name.Prefix.empty()) {
        if (a.Name.Prefix == "xml") {
          uri = kXmlNamespace;
        } else {
          const std::string* u = Resolve(a.Name.Prefix);
          if (!u) return fail();
          uri = *u;
        }
        for (std::size_t j = 0; j < attrs_.size(); ++j)
          if (!uris_[j].empty() && uris_[j] == uri && attrs_[j].Local == a.Name.Local) return fail();
      }
      attrs_.push_back({a.Name.Qualified, a.Name.Local, a.Value});
      uris_.push_back(uri);
    }
    Push(name);
    return true;
  }

  void Push(const TName& name) {
    openStarts_.push_back(openNames_.size());
    openNames_.append(name.Qualified);
    ++depth_;
  }

  void Close() {
    while (!declared_.empty() && declared_.back().Depth == depth_) declared_.pop_back();
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    --depth_;
  }

  void Check() {
    if (!handler_.Failure.empty()) throw TPackageError{"part " + part_ + ": " + handler_.Failure};
  }

  const std::string& part_;
  const TXmlReader::TPull& pull_;
  const std::function<std::string()>& failure_;
  TSaxHandler& handler_;
  std::string buf_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false, rootSeen_ = false;
  int depth_ = 0;
  std::string text_, values_;
  std::vector<TRawAttr> raw_;
  std::vector<TSaxHandler::TAttr> attrs_;
  std::vector<std::string_view> uris_;
  // The qualified names of the open elements, one after the other.
  std::string openNames_;
  std::vector<std::size_t> openStarts_;
  std::vector<TDeclared> declared_;
};

}  // namespace

bool ParseSaxFast(const std::string& partName, const TXmlReader::TPull& pull,
                  const std::function<std::string()>& failure, TSaxHandler& handler) {
  TFastReader reader(partName, pull, failure, handler);
  return reader.Run();
}

}  // namespace fw::package
