#include "platform/automation/package/Xml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace fw::package {
namespace {

// The prolog check: a document type declaration is refused before the
// parser reads its internal subset.
struct TPrologScan {
  int State = 0;  // 0 prolog, 1 after '<', 2 after "<!", 3 PI, 4 comment, 5 done
  int Run = 0;
  bool Doctype = false;
};

void ScanProlog(TPrologScan& c, const char* p, int n) {
  for (int i = 0; i < n && c.State != 5; ++i) {
    char ch = p[i];
    switch (c.State) {
      case 0: if (ch == '<') c.State = 1; break;
      case 1: c.State = ch == '?' ? 3 : ch == '!' ? 2 : 5; break;
      case 2:
        if (ch == '-') c.State = 4, c.Run = 0;
        else if (ch == 'D' || ch == 'd') c.Doctype = true, c.State = 5;
        else c.State = 5;
        break;
      case 3:
        if (ch == '>' && c.Run) c.State = 0;
        c.Run = ch == '?';
        break;
      case 4:
        if (ch == '>' && c.Run >= 3) c.State = 0;  // "-" of "<!-" counts once
        c.Run = ch == '-' ? c.Run + 1 : 1;
        break;
    }
  }
}

void ErrorHandler(void* arg, xmlErrorPtr error) {
  auto* out = static_cast<std::string*>(arg);
  if (!out->empty() || !error) return;
  std::string msg = error->message ? error->message : "malformed XML";
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  *out = "line " + std::to_string(error->line) + ": " + msg;
}

std::string_view View(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// A SAX2 handler of the parts' push parsers: elements, text (CDATA sections
// as text), a document type's subset (to refuse it) and errors.
xmlSAXHandler SaxHandler(startElementNsSAX2Func start, endElementNsSAX2Func end, charactersSAXFunc text,
                         internalSubsetSAXFunc subset, xmlStructuredErrorFunc error) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = start;
  sax.endElementNs = end;
  sax.characters = sax.cdataBlock = text;
  sax.internalSubset = subset;
  sax.serror = error;
  return sax;
}

// What libxml2's own reader asks of its input at a time, and hands its
// parser at a time, so that an error stops the reading about as early.
constexpr int kPullBytes = 4096;
constexpr std::size_t kSliceBytes = 512;
// The limits of libxml2's tree builder, which its reader builds on: the
// nodes open at once and the bytes of one text node.
constexpr std::size_t kMaxOpen = 256, kMaxText = 10'000'000;

// A node parsed and not yet handed out. Names are the parser's dictionary
// strings, valid as long as the parser.
struct TEvent {
  TXmlReader::TNode Kind = TXmlReader::Other;
  int Depth = 0;
  bool Empty = false;
  std::string_view Local, Namespace;
  std::string Text;
  std::size_t FirstAttr = 0, Attrs = 0;
};
struct TEventAttr {
  std::string_view Qualified, Local;
  std::size_t ValueAt = 0, ValueSize = 0;  // in the state's Values
};

}  // namespace

// What a reader holds: its parser and the nodes of the piece being read.
struct TXmlReaderState {
  xmlParserCtxtPtr Parser = nullptr;
  TPrologScan Prolog;
  // Events[0, Count) parsed; Events[Handed - 1] is the current node. A
  // text is handed out once a node after it, or the end, closes it.
  std::vector<TEvent> Events;
  std::size_t Count = 0, Handed = 0;
  bool TextOpen = false;
  std::vector<TEventAttr> Attrs;
  std::string Values;
  std::vector<bool> OpenEmpty;  // per open element: written as <x/>
  std::string Pulled;           // pulled, not yet parsed: from PulledAt on
  std::size_t PulledAt = 0, Parsed = 0;
  bool PullEnded = false, Ended = false, Doctype = false;
  std::string Error;  // the first error, libxml2's own or one of its tree builder's limits

  ~TXmlReaderState() {
    if (Parser) xmlFreeParserCtxt(Parser);
  }
  TEvent& Add(TXmlReader::TNode kind, int depth) {
    TextOpen = false;
    if (Count == Events.size()) Events.emplace_back();
    TEvent& e = Events[Count++];
    e.Kind = kind;
    e.Depth = depth;
    e.Empty = false;
    e.Local = e.Namespace = {};
    e.Text.clear();
    e.FirstAttr = Attrs.size();
    e.Attrs = 0;
    return e;
  }
  // A limit of the tree builder reached: the error libxml2's reader gives.
  void Limit(const std::string& message) {
    if (Error.empty()) Error = "line " + std::to_string(Parser->input ? Parser->input->line : 0) + ": " + message;
    xmlStopParser(Parser);
  }
  // An element's name as the tree builder names it: by its local name,
  // or whole when its prefix is bound to nothing.
  std::string_view Name(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
    if (!prefix || uri) return View(local);
    return View(xmlDictQLookup(Parser->dict, prefix, local));
  }
};

namespace {

TXmlReaderState& StateOf(void* ctx) { return *static_cast<TXmlReaderState*>(ctx); }

void ReaderStart(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int, const xmlChar**,
                 int count, int, const xmlChar** attrs) {
  auto& s = StateOf(ctx);
  if (s.OpenEmpty.size() > kMaxOpen) {
    return s.Limit("Excessive depth in document: " + std::to_string(kMaxOpen) + " use XML_PARSE_HUGE option");
  }
  TEvent& e = s.Add(TXmlReader::Start, static_cast<int>(s.OpenEmpty.size()));
  e.Local = s.Name(local, prefix, uri);
  e.Namespace = View(uri);
  // As libxml2's reader tells an empty element: the parser stands at "/>".
  const xmlChar* at = s.Parser->input ? s.Parser->input->cur : nullptr;
  e.Empty = at && at[0] == '/' && at[1] == '>';
  for (int i = 0; i < count; ++i) {
    const xmlChar** a = attrs + 5 * i;
    TEventAttr attr;
    attr.Qualified = a[1] ? View(xmlDictQLookup(s.Parser->dict, a[1], a[0])) : View(a[0]);
    attr.Local = s.Name(a[0], a[1], a[2]);
    attr.ValueAt = s.Values.size();
    // Without entity substitution the parser leaves '&' as "&#38;" for the
    // tree builder to decode.
    const std::string_view value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
    for (std::size_t k = 0; k < value.size(); ++k) {
      s.Values += value[k];
      if (value.compare(k, 5, "&#38;") == 0) k += 4;
    }
    attr.ValueSize = s.Values.size() - attr.ValueAt;
    s.Attrs.push_back(attr);
  }
  e.Attrs = s.Attrs.size() - e.FirstAttr;
  s.OpenEmpty.push_back(e.Empty);
}

void ReaderEnd(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
  auto& s = StateOf(ctx);
  if (s.OpenEmpty.empty()) return;
  const bool empty = s.OpenEmpty.back();
  s.OpenEmpty.pop_back();
  if (empty) {  // <x/> has no end node
    s.TextOpen = false;
    return;
  }
  TEvent& e = s.Add(TXmlReader::End, static_cast<int>(s.OpenEmpty.size()));
  e.Local = s.Name(local, prefix, uri);
  e.Namespace = View(uri);
}

void ReaderText(void* ctx, const xmlChar* ch, int len) {
  auto& s = StateOf(ctx);
  const std::string_view text(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len));
  if (!s.TextOpen) {
    s.Add(TXmlReader::Text, static_cast<int>(s.OpenEmpty.size())).Text.assign(text);
    s.TextOpen = true;
    return;
  }
  std::string& open = s.Events[s.Count - 1].Text;
  if (open.size() + text.size() > kMaxText) return s.Limit("xmlSAX2Characters: huge text node");
  open += text;
}

// Comments and processing instructions: a node each, their text not kept.
void ReaderComment(void* ctx, const xmlChar*) {
  auto& s = StateOf(ctx);
  s.Add(TXmlReader::Other, static_cast<int>(s.OpenEmpty.size()));
}
void ReaderInstruction(void* ctx, const xmlChar*, const xmlChar*) { ReaderComment(ctx, nullptr); }

void ReaderSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto& s = StateOf(ctx);
  s.Doctype = true;
  xmlStopParser(s.Parser);
}

void ReaderError(void* ctx, xmlErrorPtr error) { ErrorHandler(&StateOf(ctx).Error, error); }

}  // namespace

TXmlReader::TXmlReader(std::string partName, TPull pull, std::function<std::string()> failure)
    : part_(std::move(partName)),
      pull_(std::move(pull)),
      failure_(std::move(failure)),
      state_(std::make_unique<TXmlReaderState>()) {
  xmlSAXHandler sax = SaxHandler(ReaderStart, ReaderEnd, ReaderText, ReaderSubset, ReaderError);
  sax.ignorableWhitespace = ReaderText;
  sax.comment = ReaderComment;
  sax.processingInstruction = ReaderInstruction;
  state_->Parser = xmlCreatePushParserCtxt(&sax, state_.get(), nullptr, 0, nullptr);
  if (!state_->Parser) Fail("cannot start the XML reader");
  xmlCtxtUseOptions(state_->Parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
}

TXmlReader::~TXmlReader() = default;

void TXmlReader::Fail(const std::string& reason) const { throw TPackageError{"part " + part_ + ": " + reason}; }

// Parses the next piece of the part; raises on a fault.
void TXmlReader::Feed() {
  TXmlReaderState& s = *state_;
  // The nodes handed out go; a text still open stays, first.
  if (s.TextOpen) std::swap(s.Events[0], s.Events[s.Count - 1]);
  s.Count = s.TextOpen ? 1 : 0;
  s.Handed = 0;
  s.Attrs.clear();
  s.Values.clear();
  // The parser is handed its first 4 bytes, then 512 at a time.
  const std::size_t want = s.Parsed ? kSliceBytes : 4;
  while (s.Pulled.size() - s.PulledAt < want && !s.PullEnded) {
    if (s.PulledAt > 0) {
      s.Pulled.erase(0, s.PulledAt);
      s.PulledAt = 0;
    }
    const std::size_t size = s.Pulled.size();
    s.Pulled.resize(size + kPullBytes);
    const int n = pull_(s.Pulled.data() + size, kPullBytes);
    s.Pulled.resize(size + static_cast<std::size_t>(std::max(n, 0)));
    if (n < 0) {
      std::string why = failure_ ? failure_() : "cannot be read";
      // A reason that names the part already is given as it is.
      if (why.starts_with("part " + part_ + " ")) throw TPackageError{std::move(why)};
      Fail(why);
    }
    ScanProlog(s.Prolog, s.Pulled.data() + size, n);
    if (s.Prolog.Doctype) Fail("document type declarations are not allowed");
    s.PullEnded = n == 0;
  }
  const int n = static_cast<int>(std::min(want, s.Pulled.size() - s.PulledAt));
  const int rc = xmlParseChunk(s.Parser, s.Pulled.data() + s.PulledAt, n, n == 0 ? 1 : 0);
  s.PulledAt += static_cast<std::size_t>(n);
  s.Parsed += static_cast<std::size_t>(n);
  if (n == 0) s.Ended = true;
  if (s.Doctype) Fail("document type declarations are not allowed");
  if (rc != 0 || !s.Parser->wellFormed || s.Parser->disableSAX) Fail(s.Error.empty() ? "malformed XML" : s.Error);
}

bool TXmlReader::Next() {
  TXmlReaderState& s = *state_;
  for (;;) {
    const bool textWaits = s.TextOpen && s.Handed + 1 == s.Count && !s.Ended;
    if (s.Handed < s.Count && !textWaits) {
      node_ = s.Events[s.Handed++].Kind;
      return true;
    }
    if (s.Ended) return false;
    Feed();
  }
}

namespace {
const TEvent& Current(const std::unique_ptr<TXmlReaderState>& s) {
  static const TEvent none;
  return s->Handed ? s->Events[s->Handed - 1] : none;
}
}  // namespace

bool TXmlReader::IsEmpty() const { return Current(state_).Empty; }
int TXmlReader::Depth() const { return Current(state_).Depth; }
std::string_view TXmlReader::Local() const { return Current(state_).Local; }
std::string_view TXmlReader::Namespace() const { return Current(state_).Namespace; }
std::string_view TXmlReader::Value() const { return Current(state_).Text; }

std::optional<std::string_view> TXmlReader::Attr(std::string_view local) {
  const TEvent& e = Current(state_);
  for (std::size_t i = e.FirstAttr; i < e.FirstAttr + e.Attrs; ++i) {
    const TEventAttr& a = state_->Attrs[i];
    if (a.Local == local) return std::string_view(state_->Values).substr(a.ValueAt, a.ValueSize);
  }
  return std::nullopt;
}

void TXmlReader::ForEachAttr(const std::function<void(std::string_view, std::string_view)>& f) {
  const TEvent& e = Current(state_);
  for (std::size_t i = e.FirstAttr; i < e.FirstAttr + e.Attrs; ++i) {
    const TEventAttr& a = state_->Attrs[i];
    f(a.Qualified, std::string_view(state_->Values).substr(a.ValueAt, a.ValueSize));
  }
}

std::string TXmlReader::ReadText() {
  std::string text;
  if (IsEmpty()) return text;
  int depth = Depth();
  while (Next()) {
    if (node_ == Text && Depth() == depth + 1) text += Value();
    if (node_ == End && Depth() == depth) break;
  }
  return text;
}

void TXmlReader::Skip() {
  if (node_ != Start || IsEmpty()) return;
  int depth = Depth();
  while (Next())
    if (node_ == End && Depth() == depth) break;
}

// ---- SAX ------------------------------------------------------------------------

namespace {

struct TSaxContext {
  TSaxHandler* Handler = nullptr;
  xmlParserCtxtPtr Parser = nullptr;
  bool Doctype = false;
  std::vector<TSaxHandler::TAttr> Attrs;
  // Names of prefixed attributes, reused from element to element.
  std::array<std::string, 32> Qualified;
  std::string Error;
};

void SaxError(void* ctx, xmlErrorPtr error) { ErrorHandler(&static_cast<TSaxContext*>(ctx)->Error, error); }

void Stop(TSaxContext& c) {
  if (c.Parser) xmlStopParser(c.Parser);
}

void SaxStart(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int, const xmlChar**, int count,
              int, const xmlChar** attrs) {
  auto& c = *static_cast<TSaxContext*>(ctx);
  c.Attrs.clear();
  for (int i = 0; i < count; ++i) {
    const xmlChar** a = attrs + 5 * i;
    std::string_view value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
    std::string_view l = View(a[0]);
    std::string_view q = l;
    if (a[1] && static_cast<std::size_t>(i) < c.Qualified.size()) {
      std::string& name = c.Qualified[static_cast<std::size_t>(i)];
      name.assign(View(a[1]));
      name += ':';
      name += l;
      q = name;
    }
    c.Attrs.push_back({q, l, value});
  }
  (void)prefix;
  c.Handler->Start(View(local), c.Attrs.data(), static_cast<int>(c.Attrs.size()));
  if (!c.Handler->Failure.empty()) Stop(c);
}

void SaxEnd(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*) {
  auto& c = *static_cast<TSaxContext*>(ctx);
  c.Handler->End(View(local));
  if (!c.Handler->Failure.empty()) Stop(c);
}

void SaxText(void* ctx, const xmlChar* ch, int len) {
  auto& c = *static_cast<TSaxContext*>(ctx);
  c.Handler->Text(std::string_view(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len)));
  if (!c.Handler->Failure.empty()) Stop(c);
}

void SaxSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto& c = *static_cast<TSaxContext*>(ctx);
  c.Doctype = true;
  Stop(c);
}

xmlEntityPtr SaxEntity(void* ctx, const xmlChar* name) {
  // Only the predefined entities; any other reference is refused.
  xmlEntityPtr e = xmlGetPredefinedEntity(name);
  if (!e) {
    auto& c = *static_cast<TSaxContext*>(ctx);
    c.Handler->Fail("entity references are not allowed");
    Stop(c);
  }
  return e;
}

}  // namespace

void ParseSax(const std::string& partName, const TXmlReader::TPull& pull, const std::function<std::string()>& failure,
              TSaxHandler& handler) {
  xmlSAXHandler sax = SaxHandler(SaxStart, SaxEnd, SaxText, SaxSubset, SaxError);
  sax.getEntity = SaxEntity;
  TSaxContext c;
  c.Handler = &handler;
  TPrologScan prolog;
  auto fail = [&](const std::string& reason) { throw TPackageError{"part " + partName + ": " + reason}; };
  c.Parser = xmlCreatePushParserCtxt(&sax, &c, nullptr, 0, nullptr);
  if (!c.Parser) fail("cannot start the XML parser");
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> owner(c.Parser, xmlFreeParserCtxt);
  xmlCtxtUseOptions(c.Parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  char buf[65536];
  int rc = 0;
  for (;;) {
    int n = pull(buf, sizeof buf);
    if (n < 0) fail(failure ? failure() : "cannot be read");
    ScanProlog(prolog, buf, n);
    if (prolog.Doctype) fail("document type declarations are not allowed");
    rc = xmlParseChunk(c.Parser, buf, n, n == 0 ? 1 : 0);
    if (rc != 0 || n == 0 || !handler.Failure.empty() || c.Doctype || c.Parser->disableSAX) break;
  }
  if (c.Doctype) fail("document type declarations are not allowed");
  if (!handler.Failure.empty()) fail(handler.Failure);
  if (rc != 0 || !c.Parser->wellFormed) fail(c.Error.empty() ? "malformed XML" : c.Error);
}

// ---- Characters and attribute text ----------------------------------------------

bool XmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendAttrText(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

// ---- Tag scanning ------------------------------------------------------------

namespace {

// The next start or end tag of xml at or after at (comments, processing
// instructions, CDATA and declarations passed over), its depth not yet
// set: true with at past it, or false with at where the token it could not
// finish begins. Whole: xml runs to the document's end, else a token cut
// short by the end of xml may go on past it.
bool ScanTag(std::string_view xml, std::size_t& at, TTag& t, bool whole) {
  std::size_t i = at;
  while ((i = xml.find('<', i)) != std::string_view::npos) {
    at = i;
    if (!whole && xml.size() - i < 9) return false;  // too short to tell "<![CDATA[" from "<!"
    if (xml.compare(i, 4, "<!--") == 0) {
      std::size_t e = xml.find("-->", i + 4);
      if (e == std::string_view::npos) return false;
      i = e + 3;
      continue;
    }
    if (xml.compare(i, 9, "<![CDATA[") == 0) {
      std::size_t e = xml.find("]]>", i + 9);
      if (e == std::string_view::npos) return false;
      i = e + 3;
      continue;
    }
    if (xml.compare(i, 2, "<?") == 0 || xml.compare(i, 2, "<!") == 0) {
      std::size_t e = xml.find('>', i);
      if (e == std::string_view::npos) return false;
      i = e + 1;
      continue;
    }
    t = TTag();
    t.Begin = i;
    std::size_t p = i + 1;
    if (p < xml.size() && xml[p] == '/') t.Closing = true, ++p;
    std::size_t nameStart = p;
    while (p < xml.size() && !std::strchr(" \t\r\n/>", xml[p])) ++p;
    t.QName = xml.substr(nameStart, p - nameStart);
    auto colon = t.QName.find(':');
    t.Local = colon == std::string_view::npos ? t.QName : t.QName.substr(colon + 1);
    char quote = 0;
    while (p < xml.size()) {
      char c = xml[p];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
      ++p;
    }
    if (p >= xml.size()) return false;
    t.End = p + 1;
    t.SelfClosing = !t.Closing && xml[p - 1] == '/';
    at = t.End;
    return true;
  }
  at = xml.size();
  return false;
}

// The depth of a tag scanned, the scanner's depth moved past it.
void SetDepth(TTag& t, int& depth) {
  if (t.Closing) --depth;
  t.Depth = depth;
  if (!t.Closing && !t.SelfClosing) ++depth;
}

}  // namespace

bool TTagScanner::Next(TTag& t) {
  if (!ScanTag(xml_, at_, t, true)) {
    at_ = xml_.size();
    return false;
  }
  SetDepth(t, depth_);
  return true;
}

TTagStream::TTagStream(std::string partName, TXmlReader::TPull pull, std::function<std::string()> failure)
    : part_(std::move(partName)), pull_(std::move(pull)), failure_(std::move(failure)) {}

bool TTagStream::Next(TTag& t) {
  for (;;) {
    if (ScanTag(buf_, at_, t, eof_)) {
      t.Begin += base_;
      t.End += base_;
      SetDepth(t, depth_);
      return true;
    }
    if (eof_) return false;
    Refill();
  }
}

std::string_view TTagStream::Bytes(std::size_t begin, std::size_t end) const {
  return std::string_view(buf_).substr(begin - base_, end - begin);
}

std::size_t TTagStream::ReadToEnd() {
  while (!eof_) Refill();
  at_ = buf_.size();
  return base_ + buf_.size();
}

void TTagStream::Refill() {
  // What is neither kept nor still to be scanned goes.
  const std::size_t drop = std::min(at_, keep_ > base_ ? keep_ - base_ : 0);
  if (drop > 0) {
    buf_.erase(0, drop);
    base_ += drop;
    at_ -= drop;
  }
  // At least as much as the unscanned bytes hold: a long token costs a
  // scan per doubling, not per piece.
  const std::size_t want = std::max<std::size_t>(kPiece, buf_.size() - at_);
  for (std::size_t got = 0; got < want && !eof_;) {
    const std::size_t size = buf_.size();
    buf_.resize(size + kPiece);
    const int n = pull_(buf_.data() + size, static_cast<int>(kPiece));
    buf_.resize(size + static_cast<std::size_t>(std::max(n, 0)));
    if (n < 0) throw TPackageError{"part " + part_ + ": " + (failure_ ? failure_() : "cannot be read")};
    if (n == 0) eof_ = true;
    got += static_cast<std::size_t>(n);
  }
}

void ScanTags(std::string_view xml, const std::function<bool(const TTag&)>& f) {
  TTagScanner scanner(xml);
  TTag t;
  while (scanner.Next(t))
    if (!f(t)) return;
}

namespace {
// Calls f(qname, valueBegin, valueEnd) for each attribute of a raw start tag.
template <class F>
void EachRawAttr(std::string_view tag, F&& f) {
  std::size_t p = 1;
  while (p < tag.size() && !std::strchr(" \t\r\n/>", tag[p])) ++p;
  while (p < tag.size()) {
    while (p < tag.size() && std::strchr(" \t\r\n", tag[p])) ++p;
    if (p >= tag.size() || tag[p] == '/' || tag[p] == '>') return;
    std::size_t ns = p;
    while (p < tag.size() && !std::strchr(" \t\r\n=", tag[p])) ++p;
    std::string_view name = tag.substr(ns, p - ns);
    while (p < tag.size() && tag[p] != '"' && tag[p] != '\'') ++p;
    if (p >= tag.size()) return;
    char q = tag[p];
    std::size_t vs = ++p;
    while (p < tag.size() && tag[p] != q) ++p;
    if (!f(name, vs, p)) return;
    ++p;
  }
}
std::string_view LocalOf(std::string_view q) {
  auto c = q.find(':');
  return c == std::string_view::npos ? q : q.substr(c + 1);
}
}  // namespace

std::optional<std::string> TagAttr(std::string_view tag, std::string_view local) {
  std::optional<std::string> v;
  EachRawAttr(tag, [&](std::string_view name, std::size_t b, std::size_t e) {
    if (LocalOf(name) == local && name.substr(0, 5) != "xmlns") {
      v = std::string(tag.substr(b, e - b));
      return false;
    }
    return true;
  });
  return v;
}

void ForEachTagAttr(std::string_view tag, const std::function<void(std::string_view, std::string_view)>& f) {
  EachRawAttr(tag, [&](std::string_view name, std::size_t b, std::size_t e) {
    f(name, tag.substr(b, e - b));
    return true;
  });
}

std::string DropTagAttr(std::string_view tag, std::string_view local) {
  std::string out(tag);
  std::size_t removed = 0;
  EachRawAttr(tag, [&](std::string_view name, std::size_t, std::size_t e) {
    if (LocalOf(name) != local || name.substr(0, 5) == "xmlns") return true;
    // From the blank before the name to the closing quote.
    std::size_t b = static_cast<std::size_t>(name.data() - tag.data());
    while (b > 0 && std::strchr(" \t\r\n", tag[b - 1])) --b;
    out.erase(b - removed, e + 1 - b);
    removed += e + 1 - b;
    return true;
  });
  return out;
}

std::string SetTagAttr(std::string_view tag, std::string_view qname, std::string_view value) {
  std::string escaped;
  AppendAttrText(escaped, value);
  std::optional<std::pair<std::size_t, std::size_t>> at;
  EachRawAttr(tag, [&](std::string_view name, std::size_t b, std::size_t e) {
    if (name == qname) {
      at = {b, e};
      return false;
    }
    return true;
  });
  std::string out(tag);
  if (at) return out.replace(at->first, at->second - at->first, escaped);
  std::size_t end = out.size() - 1;
  if (end > 0 && out[end - 1] == '/') --end;
  return out.insert(end, " " + std::string(qname) + "=\"" + escaped + "\"");
}

}  // namespace fw::package
