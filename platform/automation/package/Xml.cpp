#include "platform/automation/package/Xml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace fw::package {
namespace {

struct TIoContext {
  TXmlReader::TPull* Pull;
  bool* Failed;
  // The prolog check: a document type declaration is refused before the
  // parser reads its internal subset.
  int State = 0;  // 0 prolog, 1 after '<', 2 after "<!", 3 PI, 4 comment, 5 done
  int Run = 0;
  bool Doctype = false;
};

void ScanProlog(TIoContext& c, const char* p, int n) {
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

int ReadCallback(void* ctx, char* buffer, int len) {
  auto& c = *static_cast<TIoContext*>(ctx);
  int n = (*c.Pull)(buffer, len);
  if (n < 0) {
    *c.Failed = true;
    return -1;
  }
  ScanProlog(c, buffer, n);
  if (c.Doctype) return -1;
  return n;
}
int CloseCallback(void*) { return 0; }

void ErrorHandler(void* arg, xmlErrorPtr error) {
  auto* out = static_cast<std::string*>(arg);
  if (!out->empty() || !error) return;
  std::string msg = error->message ? error->message : "malformed XML";
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  *out = "line " + std::to_string(error->line) + ": " + msg;
}

const char* Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

}  // namespace

TXmlReader::TXmlReader(std::string partName, TPull pull, std::function<std::string()> failure)
    : part_(std::move(partName)), pull_(std::move(pull)), failure_(std::move(failure)) {
  auto* io = new TIoContext{&pull_, &pullFailed_};
  // The context lives as long as the reader: it is freed in the destructor.
  reader_ = xmlReaderForIO(ReadCallback, CloseCallback, io, nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
  if (!reader_) {
    delete io;
    Fail("cannot start the XML reader");
  }
  ioContext_ = io;
  xmlTextReaderSetStructuredErrorHandler(static_cast<xmlTextReaderPtr>(reader_), ErrorHandler, &error_);
}

TXmlReader::~TXmlReader() {
  if (reader_) xmlFreeTextReader(static_cast<xmlTextReaderPtr>(reader_));
  delete static_cast<TIoContext*>(ioContext_);
}

void TXmlReader::Fail(const std::string& reason) const { throw TPackageError{"part " + part_ + ": " + reason}; }

void TXmlReader::Check(int rc) {
  auto* io = static_cast<TIoContext*>(ioContext_);
  if (pullFailed_) {
    std::string why = failure_ ? failure_() : "cannot be read";
    // A reason that names the part already is given as it is.
    if (why.starts_with("part " + part_ + " ")) throw TPackageError{std::move(why)};
    Fail(why);
  }
  if (io->Doctype) Fail("document type declarations are not allowed");
  if (rc < 0) Fail(error_.empty() ? "malformed XML" : error_);
}

bool TXmlReader::Next() {
  auto* r = static_cast<xmlTextReaderPtr>(reader_);
  int rc = xmlTextReaderRead(r);
  Check(rc);
  if (rc == 0) return false;
  switch (xmlTextReaderNodeType(r)) {
    case XML_READER_TYPE_ELEMENT: node_ = Start; break;
    case XML_READER_TYPE_END_ELEMENT: node_ = End; break;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: node_ = Text; break;
    case XML_READER_TYPE_DOCUMENT_TYPE: Fail("document type declarations are not allowed");
    case XML_READER_TYPE_ENTITY_REFERENCE:
    case XML_READER_TYPE_ENTITY: Fail("entity references are not allowed");
    default: node_ = Other; break;
  }
  return true;
}

bool TXmlReader::IsEmpty() const { return xmlTextReaderIsEmptyElement(static_cast<xmlTextReaderPtr>(reader_)) == 1; }
int TXmlReader::Depth() const { return xmlTextReaderDepth(static_cast<xmlTextReaderPtr>(reader_)); }
std::string_view TXmlReader::Local() const { return Str(xmlTextReaderConstLocalName(static_cast<xmlTextReaderPtr>(reader_))); }
std::string_view TXmlReader::Namespace() const {
  return Str(xmlTextReaderConstNamespaceUri(static_cast<xmlTextReaderPtr>(reader_)));
}
std::string_view TXmlReader::Value() const { return Str(xmlTextReaderConstValue(static_cast<xmlTextReaderPtr>(reader_))); }

std::optional<std::string_view> TXmlReader::Attr(std::string_view local) {
  auto* r = static_cast<xmlTextReaderPtr>(reader_);
  std::optional<std::string_view> found;
  if (xmlTextReaderMoveToFirstAttribute(r) != 1) return found;
  do {
    if (xmlTextReaderIsNamespaceDecl(r) == 1) continue;
    if (Str(xmlTextReaderConstLocalName(r)) == local) {
      found = Str(xmlTextReaderConstValue(r));
      break;
    }
  } while (xmlTextReaderMoveToNextAttribute(r) == 1);
  xmlTextReaderMoveToElement(r);
  return found;
}

void TXmlReader::ForEachAttr(const std::function<void(std::string_view, std::string_view)>& f) {
  auto* r = static_cast<xmlTextReaderPtr>(reader_);
  if (xmlTextReaderMoveToFirstAttribute(r) != 1) return;
  do {
    if (xmlTextReaderIsNamespaceDecl(r) == 1) continue;
    f(Str(xmlTextReaderConstName(r)), Str(xmlTextReaderConstValue(r)));
  } while (xmlTextReaderMoveToNextAttribute(r) == 1);
  xmlTextReaderMoveToElement(r);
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

std::string_view View(const xmlChar* s) { return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view(); }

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
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = SaxStart;
  sax.endElementNs = SaxEnd;
  sax.characters = SaxText;
  sax.cdataBlock = SaxText;
  sax.internalSubset = SaxSubset;
  sax.getEntity = SaxEntity;
  sax.serror = SaxError;
  TSaxContext c;
  c.Handler = &handler;
  TIoContext prolog{nullptr, nullptr};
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

bool TTagScanner::Next(TTag& t) {
  const std::string_view xml = xml_;
  std::size_t i = at_;
  while ((i = xml.find('<', i)) != std::string_view::npos) {
    if (xml.compare(i, 4, "<!--") == 0) {
      std::size_t e = xml.find("-->", i + 4);
      if (e == std::string_view::npos) break;
      i = e + 3;
      continue;
    }
    if (xml.compare(i, 9, "<![CDATA[") == 0) {
      std::size_t e = xml.find("]]>", i + 9);
      if (e == std::string_view::npos) break;
      i = e + 3;
      continue;
    }
    if (xml.compare(i, 2, "<?") == 0 || xml.compare(i, 2, "<!") == 0) {
      std::size_t e = xml.find('>', i);
      if (e == std::string_view::npos) break;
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
    if (p >= xml.size()) break;
    t.End = p + 1;
    t.SelfClosing = !t.Closing && xml[p - 1] == '/';
    if (t.Closing) --depth_;
    t.Depth = depth_;
    if (!t.Closing && !t.SelfClosing) ++depth_;
    at_ = t.End;
    return true;
  }
  at_ = xml.size();
  return false;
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
