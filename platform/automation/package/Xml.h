// Internal to platform/automation: the XML pieces of the package readers and
// writers (workbooks, documents). TXmlReader streams a part through
// libxml2's SAX2 push parser with the safe settings (no network, no entity
// substitution, no DTD loading, no huge documents), a piece at a time as
// the part is pulled: it builds no tree and keeps no copy of the part, only
// the nodes of the piece being read; comments and processing instructions
// pass as Other nodes without their text. It reads as libxml2's own reader
// would: the same nodes, the same errors, and that reader's limits (256
// nested elements, 10,000,000 bytes of one text). A document type
// declaration or an entity reference is refused. The tag scanner walks a
// well-formed document's tags by byte offset, so a writer can replace one
// element and copy the rest byte for byte. Faults raise TPackageError
// naming the part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/package/PackageError.h"

namespace fw::package {

struct TXmlReaderState;

class TXmlReader {
 public:
  // pull(buffer, size) fills up to size bytes and returns the count, 0 at
  // the end, -1 on a failure (then failure() gives the reason).
  using TPull = std::function<int(char* buffer, int size)>;
  TXmlReader(std::string partName, TPull pull, std::function<std::string()> failure);
  ~TXmlReader();
  TXmlReader(const TXmlReader&) = delete;
  TXmlReader& operator=(const TXmlReader&) = delete;

  enum TNode { Start, End, Text, Other };
  // The next node; false at the end of the document.
  bool Next();
  TNode Node() const { return node_; }
  bool IsEmpty() const;             // <x/>: no End follows
  int Depth() const;
  std::string_view Local() const;   // the local name of an element
  std::string_view Namespace() const;  // its namespace URI ("" for none)
  // An attribute by local name (namespace ignored).
  std::optional<std::string_view> Attr(std::string_view local);
  // Calls f(qualifiedName, value) for each attribute.
  void ForEachAttr(const std::function<void(std::string_view, std::string_view)>& f);
  std::string_view Value() const;  // text of a Text node (whole: never split)
  // The text directly inside the current (start) element, up to its end;
  // nested elements' text is skipped.
  std::string ReadText();
  void Skip();                      // to the end of the current element
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  void Feed();
  std::string part_;
  TPull pull_;
  std::function<std::string()> failure_;
  std::unique_ptr<TXmlReaderState> state_;
  TNode node_ = Other;
};

// The large parts (a workbook's sheets and shared strings) go through
// libxml2's SAX2 push parser instead, which builds no nodes, with the same
// settings and refusals. A handler sees start tags with their attributes
// (local names, values decoded), end tags and text in pieces; it must not
// throw: it records a failure with Fail(), which stops the parser.
class TSaxHandler {
 public:
  struct TAttr {
    std::string_view Qualified, Local, Value;
  };
  virtual ~TSaxHandler() = default;
  virtual void Start(std::string_view local, const TAttr* attrs, int count) = 0;
  virtual void End(std::string_view local) = 0;
  virtual void Text(std::string_view text) = 0;
  void Fail(std::string reason) {
    if (Failure.empty()) Failure = std::move(reason);
  }
  std::string Failure;
};
// Parses a part with the handler; raises TPackageError naming the part
// (and the line for XML faults).
void ParseSax(const std::string& partName, const TXmlReader::TPull& pull, const std::function<std::string()>& failure,
              TSaxHandler& handler);
// The same through a fast reader of a strict subset of XML (XmlFast.cpp):
// true when the part was read, with the events ParseSax would give; false
// when the part leaves the subset (its handler may have seen a part of it
// then, and the part must be read again through ParseSax with a fresh
// handler). Raises as ParseSax does for a failing pull or handler.
bool ParseSaxFast(const std::string& partName, const TXmlReader::TPull& pull,
                  const std::function<std::string()>& failure, TSaxHandler& handler);

// A character XML 1.0 can hold.
bool XmlChar(char32_t c);
// The UTF-8 of a code point appended to out.
void AppendUtf8(std::string& out, char32_t c);

// Plain escaping of UTF-8 for an attribute value.
void AppendAttrText(std::string& out, std::string_view utf8);

// A tag of a document, by byte offsets [Begin, End).
struct TTag {
  std::size_t Begin = 0, End = 0;
  std::string_view QName;
  std::string_view Local;
  bool Closing = false;
  bool SelfClosing = false;
  int Depth = 0;  // of the element: the root is 0
};
// The start and end tags of a document one after another (comments,
// processing instructions and CDATA skipped); Next is false at the end.
class TTagScanner {
 public:
  explicit TTagScanner(std::string_view xml) : xml_(xml) {}
  bool Next(TTag& t);

 private:
  std::string_view xml_;
  std::size_t at_ = 0;
  int depth_ = 0;
};
// The same as a document's bytes are pulled (TXmlReader's pull), for a
// document too large to hold whole: tag offsets count from the document's
// start. Only the bytes from the kept mark on stay, and the last tag's
// until the next call: views into them and Bytes() are valid until then.
// A failing pull raises TPackageError naming the part.
class TTagStream {
 public:
  TTagStream(std::string partName, TXmlReader::TPull pull, std::function<std::string()> failure);
  bool Next(TTag& t);
  // The bytes [begin, end): kept ones, or the last tag's.
  std::string_view Bytes(std::size_t begin, std::size_t end) const;
  // Keeps the bytes from offset from on (std::string::npos: none).
  void Keep(std::size_t from) { keep_ = from; }
  // Reads to the end of the document; its size.
  std::size_t ReadToEnd();

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  void Refill();
  std::string part_;
  TXmlReader::TPull pull_;
  std::function<std::string()> failure_;
  std::string buf_;  // the document's bytes from base_ on
  std::size_t base_ = 0, at_ = 0, keep_ = std::string::npos;
  int depth_ = 0;
  bool eof_ = false;
};
// Calls f(tag) for each start and end tag until f returns false.
void ScanTags(std::string_view xml, const std::function<bool(const TTag&)>& f);
// The raw value of an attribute of a raw start tag, by local name.
std::optional<std::string> TagAttr(std::string_view tag, std::string_view local);
// Calls f(qualifiedName, rawValue) for each attribute of a raw start tag,
// namespace declarations included (values as written, not decoded).
void ForEachTagAttr(std::string_view tag, const std::function<void(std::string_view, std::string_view)>& f);
// The start tag without the attributes of that local name (namespace
// declarations aside).
std::string DropTagAttr(std::string_view tag, std::string_view local);
// The start tag with the attribute (by qualified name) set to value
// (escaped here), added before the end when missing.
std::string SetTagAttr(std::string_view tag, std::string_view qname, std::string_view value);

}  // namespace fw::package
