#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/automation/package/Package.h"
#include "platform/automation/package/Xml.h"
#include "platform/automation/word/DocumentLimits.h"
#include "platform/automation/word/Docx.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/SysUtils.h"

namespace fw::word {

using namespace package;

namespace {

constexpr std::string_view kTransitionalNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kStrictNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";

[[noreturn]] void Fail(std::string reason) { throw TPackageError{std::move(reason)}; }

std::string LimitText(const char* what, std::int64_t n) {
  return "the limit of " + std::to_string(n) + " " + what + " is exceeded";
}

// Character data as written between tags: references of XML's five
// entities and of characters, CDATA sections; comments and processing
// instructions dropped; line ends as an XML reader gives them (LF).
std::string DecodeXmlText(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '&') {
      const std::size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) break;
      const std::string_view name = raw.substr(i + 1, semi - i - 1);
      i = semi;
      if (name == "amp") out += '&';
      else if (name == "lt") out += '<';
      else if (name == "gt") out += '>';
      else if (name == "quot") out += '"';
      else if (name == "apos") out += '\'';
      else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        char32_t v = 0;
        for (char d : name.substr(hex ? 2 : 1)) {
          const int digit = d >= '0' && d <= '9'          ? d - '0'
                            : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                            : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                          : -1;
          if (digit < 0 || v > 0x10FFFF) break;
          v = v * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (XmlChar(v)) AppendUtf8(out, v);
      }
    } else if (c == '<') {
      std::string_view rest = raw.substr(i);
      std::string_view close = rest.starts_with("<![CDATA[") ? "]]>" : rest.starts_with("<!--") ? "-->" : "?>";
      const std::size_t e = raw.find(close, i);
      if (e == std::string_view::npos) break;
      if (close == "]]>") out.append(raw.substr(i + 9, e - i - 9));
      i = e + close.size() - 1;
    } else if (c == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The contexts a node is read in.
enum class TContext { Block, Table, Row, Cell, Inline, Paragraph, Run };

bool OneOf(std::string_view local, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), local) != names.end();
}

class TParser {
 public:
  TParser(TTagStream& tags, TDocument& doc) : tags_(tags), doc_(doc) {}

  void Run() {
    // What lies before the body's blocks is kept whole.
    tags_.Keep(0);
    TTag root;
    if (!tags_.Next(root) || root.Closing) Fail("part " + doc_.MainPart + " holds no element");
    ReadNamespaces(root);
    if (!InMain(root) || root.Local != "document")
      Fail("part " + doc_.MainPart + " is no word-processing document (its root is " + std::string(root.QName) + ")");
    TTag body;
    for (;;) {
      if (!tags_.Next(body) || body.Closing) Fail("part " + doc_.MainPart + " has no body");
      if (body.Depth == 1 && InMain(body) && body.Local == "body") break;
      SkipElement(body);
    }
    if (body.SelfClosing) {
      doc_.Head = std::string(tags_.Bytes(0, body.Begin)) + OpenTag(body);
      doc_.Tail = "</" + std::string(body.QName) + ">";
      tags_.Keep(body.End);
      doc_.Tail += tags_.Bytes(body.End, tags_.ReadToEnd());
    } else {
      doc_.Head = std::string(tags_.Bytes(0, body.End));
      // Between the blocks only what the model holds is kept.
      tags_.Keep(std::string::npos);
      const std::size_t closeAt = Children(*doc_.Body, body, TContext::Block);
      tags_.Keep(closeAt);
      doc_.Tail = std::string(tags_.Bytes(closeAt, tags_.ReadToEnd()));
    }
    if (needPrefix_) doc_.Head = BindPrefix(doc_.Head, root);
  }

 private:
  // The prefixes bound to the main namespace on the root element; without
  // one the writer needs one for the attributes it writes, and binds it.
  void ReadNamespaces(const TTag& root) {
    std::vector<std::string> declared;
    ForEachTagAttr(Text(root), [&](std::string_view name, std::string_view value) {
      if (name != "xmlns" && !name.starts_with("xmlns:")) return;
      const std::string prefix = name == "xmlns" ? std::string() : std::string(name.substr(6));
      declared.push_back(prefix);
      if (value == kTransitionalNs || value == kStrictNs) {
        prefixes_.push_back(prefix);
        doc_.Strict = value == kStrictNs;
      }
    });
    const auto named = std::find_if(prefixes_.begin(), prefixes_.end(), [](const auto& p) { return !p.empty(); });
    if (named != prefixes_.end()) {
      doc_.Prefix = *named + ":";
      return;
    }
    std::string p = "w";
    while (std::find(declared.begin(), declared.end(), p) != declared.end()) p += "x";
    doc_.Prefix = p + ":";
    needPrefix_ = true;
  }
  std::string BindPrefix(const std::string& head, const TTag& root) const {
    std::string tag = head.substr(root.Begin, root.End - root.Begin);
    const std::string bound = SetTagAttr(tag, "xmlns:" + doc_.Prefix.substr(0, doc_.Prefix.size() - 1),
                                         doc_.Strict ? kStrictNs : kTransitionalNs);
    return head.substr(0, root.Begin) + bound + head.substr(root.End);
  }

  std::string_view Text(const TTag& t) const { return tags_.Bytes(t.Begin, t.End); }
  bool InMain(const TTag& t) const {
    const auto colon = t.QName.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : t.QName.substr(0, colon);
    return std::find(prefixes_.begin(), prefixes_.end(), prefix) != prefixes_.end();
  }
  // An element of the main namespace that declares no namespace of its own
  // (one that does is kept as it is, whatever it is).
  bool Ours(const TTag& t) const { return InMain(t) && Text(t).find("xmlns") == std::string_view::npos; }
  static std::string OpenTag(const TTag& t, std::string_view text) {
    if (!t.SelfClosing) return std::string(text);
    std::string open(text.substr(0, text.size() - 2));
    while (!open.empty() && std::strchr(" \t\r\n", open.back())) open.pop_back();
    return open + '>';
  }
  std::string OpenTag(const TTag& t) const { return OpenTag(t, Text(t)); }
  // The whole element that starts with t, read through its end.
  std::string Element(const TTag& start) {
    if (start.SelfClosing) return std::string(Text(start));
    tags_.Keep(start.Begin);
    TTag t;
    while (tags_.Next(t))
      if (t.Closing && t.Depth == start.Depth) {
        std::string element(tags_.Bytes(start.Begin, t.End));
        tags_.Keep(std::string::npos);
        return element;
      }
    Fail("part " + doc_.MainPart + " ends inside an element");
  }
  // Reads past the element that starts with t.
  void SkipElement(const TTag& start) {
    TTag t;
    if (!start.SelfClosing)
      while (tags_.Next(t))
        if (t.Closing && t.Depth == start.Depth) return;
  }

  // Reads the children of the element that starts with start into node;
  // returns where its end tag begins, after setting node.Close.
  std::size_t Children(TNode& node, const TTag& start, TContext ctx) {
    if (start.SelfClosing) {
      node.Close = "</" + std::string(start.QName) + ">";
      return start.End;
    }
    TTag t;
    while (tags_.Next(t)) {
      if (t.Closing) {
        node.Close = std::string(Text(t));
        return t.Begin;
      }
      node.Children.push_back(Node(t, ctx));
    }
    Fail("part " + doc_.MainPart + " ends inside an element");
  }

  std::unique_ptr<TNode> Container(TNodeKind kind, const TTag& t, TContext inner) {
    auto n = std::make_unique<TNode>(kind);
    n->Raw = OpenTag(t);
    Children(*n, t, inner);
    return n;
  }
  std::unique_ptr<TNode> Leaf(TNodeKind kind, const TTag& t) {
    auto n = std::make_unique<TNode>(kind);
    n->Raw = Element(t);
    return n;
  }

  std::unique_ptr<TNode> Node(const TTag& t, TContext ctx) {
    const bool inline_ = ctx == TContext::Inline || ctx == TContext::Paragraph || ctx == TContext::Run;
    if (!Ours(t)) return Leaf(inline_ ? TNodeKind::Char : TNodeKind::Kept, t);
    const std::string_view local = t.Local;
    if (local == "bookmarkStart") {
      const String name = Utf8ToString(DecodeXmlText(TagAttr(Text(t), "name").value_or("")));
      auto n = Leaf(TNodeKind::BookmarkStart, t);
      n->Text = name;
      return n;
    }
    if (local == "bookmarkEnd") return Leaf(TNodeKind::BookmarkEnd, t);
    switch (ctx) {
      case TContext::Cell:
        if (local == "tcPr") return Leaf(TNodeKind::Props, t);
        [[fallthrough]];
      case TContext::Block:
        if (local == "p") return Container(TNodeKind::Paragraph, t, TContext::Paragraph);
        if (local == "tbl") return Container(TNodeKind::Table, t, TContext::Table);
        if (OneOf(local, {"sdt", "customXml", "sdtContent"})) return Container(TNodeKind::Group, t, TContext::Block);
        return Leaf(TNodeKind::Kept, t);
      case TContext::Table:
        if (local == "tblPr") return Leaf(TNodeKind::Props, t);
        if (local == "tr") return Container(TNodeKind::Row, t, TContext::Row);
        if (OneOf(local, {"sdt", "customXml", "sdtContent"})) return Container(TNodeKind::Group, t, TContext::Table);
        return Leaf(TNodeKind::Kept, t);
      case TContext::Row:
        if (local == "tc") return Container(TNodeKind::Cell, t, TContext::Cell);
        if (OneOf(local, {"sdt", "customXml", "sdtContent"})) return Container(TNodeKind::Group, t, TContext::Row);
        return Leaf(TNodeKind::Kept, t);
      case TContext::Paragraph:
        if (local == "pPr") return Leaf(TNodeKind::Props, t);
        [[fallthrough]];
      case TContext::Inline:
        if (local == "r") return Container(TNodeKind::Run, t, TContext::Run);
        if (OneOf(local, {"hyperlink", "smartTag", "ins", "moveTo", "fldSimple", "customXml", "sdt", "sdtContent",
                          "dir", "bdo"}))
          return Container(TNodeKind::Group, t, TContext::Inline);
        // Marks of proofing, permissions, comments and moves, deleted
        // text and a content control's settings take no place.
        if (OneOf(local, {"proofErr",
                          "permStart",
                          "permEnd",
                          "commentRangeStart",
                          "commentRangeEnd",
                          "moveFromRangeStart",
                          "moveFromRangeEnd",
                          "moveToRangeStart",
                          "moveToRangeEnd",
                          "customXmlInsRangeStart",
                          "customXmlInsRangeEnd",
                          "customXmlDelRangeStart",
                          "customXmlDelRangeEnd",
                          "customXmlMoveFromRangeStart",
                          "customXmlMoveFromRangeEnd",
                          "customXmlMoveToRangeStart",
                          "customXmlMoveToRangeEnd",
                          "del",
                          "moveFrom",
                          "sdtPr",
                          "sdtEndPr"}))
          return Leaf(TNodeKind::Kept, t);
        return Leaf(TNodeKind::Char, t);
      case TContext::Run:
        if (local == "rPr") return Leaf(TNodeKind::Props, t);
        if (local == "t") return TextNode(t);
        if (local == "tab") return Leaf(TNodeKind::Tab, t);
        if (local == "br" || local == "cr") return Leaf(TNodeKind::Break, t);
        if (local == "lastRenderedPageBreak") return Leaf(TNodeKind::Kept, t);
        return Leaf(TNodeKind::Char, t);
    }
    return Leaf(TNodeKind::Kept, t);
  }

  std::unique_ptr<TNode> TextNode(const TTag& start) {
    auto n = std::make_unique<TNode>(TNodeKind::Text);
    if (start.SelfClosing) return n;
    std::string text;
    std::size_t from = start.End;
    TTag t;
    tags_.Keep(from);
    while (tags_.Next(t)) {
      text += DecodeXmlText(tags_.Bytes(from, t.Begin));
      from = t.End;
      tags_.Keep(from);
      if (t.Closing && t.Depth == start.Depth) break;
    }
    tags_.Keep(std::string::npos);
    n->Text = Utf8ToString(text);
    return n;
  }

  TTagStream& tags_;
  TDocument& doc_;
  std::vector<std::string> prefixes_;
  bool needPrefix_ = false;
};

}  // namespace

std::shared_ptr<const std::string> ReadDocumentFile(const String& Path) {
  const std::int64_t limit = DocumentLimits().FileBytes;
  const std::string tooBig = LimitText("bytes per file", limit);
  struct stat st;
  if (stat(StringToUtf8(Path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > limit) Fail(tooBig);
  auto bytes = std::make_shared<std::string>();
  String reason;
  switch (ReadWholeFile(Path, *bytes, reason)) {
    case TReadFileResult::Missing: Fail("the file does not exist");
    case TReadFileResult::Failed: Fail(StringToUtf8(reason));
    case TReadFileResult::Ok: break;
  }
  if (static_cast<std::int64_t>(bytes->size()) > limit) Fail(tooBig);
  return bytes;
}

TPackageLimits DocumentPackageLimits() {
  const TDocumentLimits& l = DocumentLimits();
  return {l.PartBytes, l.TotalBytes, l.ZipEntries};
}

TDocxPackage OpenDocxPackage(std::shared_ptr<const std::string> Bytes) {
  const std::string& b = *Bytes;
  if (b.starts_with("\xD0\xCF\x11\xE0"))
    Fail("it is a legacy binary file (a compound file, such as a .doc); only OOXML documents (.docx) are read");
  if (!b.starts_with("PK\x03\x04") && !b.starts_with("PK\x05\x06"))
    Fail("it is not an OOXML document (.docx): no zip package");
  TDocxPackage p;
  p.Source = std::make_shared<TZipPackage>(Bytes, DocumentPackageLimits);
  std::string main;
  for (const TRelationship& r : p.Source->ReadRelationships(""))
    if (r.Type == "officeDocument" && !r.External) main = r.Target;
  if (main.empty() || !p.Source->Has(main)) Fail("the package holds no document part");
  // The stored name, for the writer to replace.
  p.MainPart = p.Source->Names[static_cast<std::size_t>(p.Source->Index(main))];
  return p;
}

namespace {

// The encoding a text part's first bytes tell: empty when they are UTF-8,
// else the refusal; nothing while they do not tell yet (a declaration not
// yet ended) unless Whole.
std::optional<std::string> EncodingRefusal(const std::string& part, std::string_view xml, bool whole) {
  if (xml.starts_with("\xFE\xFF") || xml.starts_with("\xFF\xFE"))
    return "part " + part + " is in UTF-16; only UTF-8 text parts are read";
  if (xml.size() < 2 && !whole) return std::nullopt;
  std::string_view text = xml;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  constexpr std::string_view kDecl = "<?xml";
  if (!text.starts_with(kDecl))
    return kDecl.starts_with(text) && !whole ? std::nullopt : std::optional<std::string>("");
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos && !whole) return std::nullopt;
  if (auto enc = TagAttr(text.substr(0, end), "encoding")) {
    std::string e = *enc;
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e != "utf-8" && e != "utf8") return "part " + part + " is in " + *enc + "; only UTF-8 text parts are read";
  }
  return "";
}

// What a text part's bytes must pass as they are inflated: its encoding,
// told by its first bytes, and the text-part limit.
class TTextPartGate {
 public:
  explicit TTextPartGate(std::string part) : part_(std::move(part)) {}
  // The refusal of the next bytes, or "".
  std::string Take(std::string_view bytes) {
    const std::int64_t limit = DocumentLimits().TextPartBytes;
    if (static_cast<std::int64_t>(bytes.size()) > limit - read_) return LimitText("bytes per text part", limit);
    read_ += static_cast<std::int64_t>(bytes.size());
    if (!told_) {
      head_.append(bytes.substr(0, std::min(bytes.size(), kHead - head_.size())));
      if (auto refusal = EncodingRefusal(part_, head_, head_.size() >= kHead)) {
        told_ = true;
        return *refusal;
      }
    }
    return "";
  }

 private:
  // A declaration longer than this tells no encoding it can be read in
  // (and a part whose declaration never ends is malformed).
  static constexpr std::size_t kHead = 1024;
  std::string part_;
  std::string head_;
  std::int64_t read_ = 0;
  bool told_ = false;
};

}  // namespace

std::unique_ptr<TXmlReader> DocxPartReader(TZipPackage& source, const std::string& part) {
  auto gate = std::make_shared<TTextPartGate>(part);
  return source.OpenXml(part, [gate](std::string_view bytes) { return gate->Take(bytes); });
}

void CountDocxElement(const std::string& part, std::int64_t& elements) {
  const std::int64_t limit = DocumentLimits().Elements;
  if (++elements > limit) Fail("part " + part + ": " + LimitText("elements per document", limit));
}

namespace {

void CheckCharacters(const std::string& part, std::int64_t characters) {
  const std::int64_t limit = DocumentLimits().Characters;
  if (characters > limit) Fail("part " + part + ": " + LimitText("characters per document", limit));
}

// UTF-16 units of UTF-8 text: one a character, two past the Basic
// Multilingual Plane.
std::int64_t Utf16Units(std::string_view utf8) {
  std::int64_t n = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    n += (b & 0xC0) != 0x80;
    n += b >= 0xF0;
  }
  return n;
}

// The document's text part as it is inflated: checked by libxml2, its
// elements counted, and its texts and paragraph marks (the most of the
// document's length) too, each against its limit as it comes. Nothing of
// it is kept: the model, which may cost many times the bytes of the
// elements it holds, is made only from a part that passed.
void CheckTextPart(TZipPackage& source, const std::string& part) {
  const auto reader = DocxPartReader(source, part);
  std::int64_t elements = 0, characters = 0;
  int textDepth = -1;  // of the text element being read
  const auto main = [&] {
    const std::string_view ns = reader->Namespace();
    return ns == kTransitionalNs || ns == kStrictNs;
  };
  while (reader->Next()) {
    switch (reader->Node()) {
      case TXmlReader::Start:
        CountDocxElement(part, elements);
        if (reader->Local() == "p" && main()) CheckCharacters(part, ++characters);
        if (reader->Local() == "t" && !reader->IsEmpty() && main()) textDepth = reader->Depth();
        break;
      case TXmlReader::End:
        if (reader->Depth() == textDepth) textDepth = -1;
        break;
      case TXmlReader::Text:
        if (textDepth >= 0) CheckCharacters(part, characters += Utf16Units(reader->Value()));
        break;
      case TXmlReader::Other: break;
    }
  }
}

}  // namespace

std::shared_ptr<TDocument> ReadDocx(const TDocxPackage& package) {
  auto doc = std::make_shared<TDocument>();
  doc->Source = package.Source;
  // Every other part is copied when the document is saved: one that could
  // not be is refused now, before anything is changed.
  doc->Source->CheckCopyable();
  doc->MainPart = package.MainPart;
  TZipPackage& source = *doc->Source;
  const std::int64_t inflated = source.Inflated;
  CheckTextPart(source, doc->MainPart);
  // The part that passed is inflated again into the model, its bytes
  // counted once.
  source.Inflated = inflated;
  TZipPackage::TPartBytes bytes = source.OpenPart(doc->MainPart);
  TTagStream tags(doc->MainPart, std::move(bytes.Pull), std::move(bytes.Failure));
  TParser(tags, *doc).Run();
  doc->Complete();
  CheckCharacters(doc->MainPart, doc->Characters);
  return doc;
}

}  // namespace fw::word
