// "Microsoft.XMLDOM": a document loaded from a file by libxml2 and walked
// through late-bound node objects. The parser loads nothing (no network,
// no document type definition), expands no entity beyond XML's five and
// character references (a declaration of one, or a reference to one, is
// refused), and keeps libxml2's nesting limit. Text nodes that hold only
// white space are not part of the tree, as in a DOM that does not preserve
// white space.
#include "platform/automation/XmlDomServer.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/automation/AutoObject.h"
#include "platform/automation/XmlDomNodes.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"

namespace fw::automation {
namespace {

// NoObject is a dispatch Variant holding null, which is the answer the DOM gives for "no node".
Variant Dispatch(IDispatchPtr p) { return Variant(std::move(p)); }
Variant NoObject() { return Variant(IDispatchPtr()); }
// A null libxml2 string reads as an empty String, so an absent name or content never raises.
String XmlText(const xmlChar* s) { return s ? Utf8ToString(reinterpret_cast<const char*>(s)) : String(); }

// Owns the parsed tree and frees it once. Node objects, lists and the document object all share it
// through TDocPtr, so a node pointer stays valid while any object made from that tree lives, even
// after the document loads another file.
struct TDoc {
  xmlDocPtr Doc = nullptr;
  ~TDoc() {
    if (Doc) xmlFreeDoc(Doc);
  }
};
using TDocPtr = std::shared_ptr<TDoc>;

// Only space, tab, CR and LF count as blank. A text node without content is treated as not blank,
// so it is shown.
bool BlankText(const xmlNode* n) {
  if (n->type != XML_TEXT_NODE || !n->content) return false;
  for (const xmlChar* p = n->content; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  return true;
}

// The nodes a DOM shows: elements, text that is not blank, CDATA sections,
// comments and processing instructions (attribute values: their text).
bool Shown(const xmlNode* n) {
  // Any other kind, such as an entity reference or a document type node, is left out of the tree a
  // DOM sees.
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return true;
    case XML_TEXT_NODE: return !BlankText(n);
    default: return false;
  }
}

// A node's first shown child, and the shown child after c.
xmlNodePtr FirstShown(xmlNodePtr n) {
  // For an attribute node, the children are the text nodes of its value.
  xmlNodePtr c = n->children;
  while (c && !Shown(c)) c = c->next;
  return c;
}
xmlNodePtr NextShown(xmlNodePtr c) {
  c = c->next;
  while (c && !Shown(c)) c = c->next;
  return c;
}

// Collects the same sequence that FirstChild and NextChild walk, so childNodes and the
// non-late-bound view agree.
std::vector<xmlNodePtr> Children(xmlNodePtr n) {
  std::vector<xmlNodePtr> out;
  for (xmlNodePtr c = FirstShown(n); c; c = NextShown(c)) out.push_back(c);
  return out;
}

// For example, prefix "x" with name "item" gives "x:item"; without a prefix it gives just "item".
String QualifiedName(const xmlChar* prefix, const xmlChar* name) {
  String local = XmlText(name);
  return prefix ? XmlText(prefix) + u":" + local : local;
}

String NodeNameOf(xmlNodePtr n) {
  switch (n->type) {
    case XML_ELEMENT_NODE:
    // Attributes reach this through the fields that libxml2's xmlAttr shares with xmlNode (type,
    // name, children, ns).
    case XML_ATTRIBUTE_NODE: return QualifiedName(n->ns ? n->ns->prefix : nullptr, n->name);
    case XML_TEXT_NODE: return String(u"#text");
    case XML_CDATA_SECTION_NODE: return String(u"#cdata-section");
    case XML_COMMENT_NODE: return String(u"#comment");
    default: return XmlText(n->name);  // a processing instruction's target
  }
}

// A default declaration is named "xmlns"; one with prefix "a" is named "xmlns:a".
String NamespaceName(xmlNsPtr ns) { return ns->prefix ? u"xmlns:" + XmlText(ns->prefix) : String(u"xmlns"); }

// The text of a node with its descendants': the character data of the text
// and CDATA nodes the DOM shows, in document order. A text of one piece is
// decoded straight from the node.
String NodeText(xmlNodePtr n) {
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return XmlText(n->content);
    default: break;
  }
  // The first piece is kept only as a pointer, and copying starts with the second. For
  // <a>x<b>y</b></a>, first is "x", then out becomes "xy"; with a single piece, out stays empty.
  const xmlChar* first = nullptr;
  std::string out;
  xmlNodePtr c = n->children;
  // A preorder walk without recursion or an explicit stack, bounded by n itself, so it never
  // leaves n's subtree.
  while (c && c != n) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && Shown(c) && c->content) {
      if (!first) {
        first = c->content;
      } else {
        if (out.empty()) out = reinterpret_cast<const char*>(first);
        out += reinterpret_cast<const char*>(c->content);
      }
    }
    // Only elements are descended into, so text inside other kinds of node is not collected.
    if (c->type == XML_ELEMENT_NODE && c->children) {
      c = c->children;
      continue;
    }
    while (c != n && !c->next) c = c->parent;
    if (c != n) c = c->next;
  }
  // Gives the joined text when there were two or more pieces, else the single piece, or empty when
  // there were none.
  if (!out.empty()) return Utf8ToString(out);
  return XmlText(first);
}

class TNodeListObj : public TAutoObject {
 public:
  TNodeListObj(TDocPtr doc, std::vector<IDispatchPtr> items) : doc_(std::move(doc)), items_(std::move(items)) {}
  String TypeName() const override { return u"IXMLDOMNodeList"; }
  // The items are built when childNodes or attributes is read; the list holds them and the tree
  // until it goes.
  Variant Length(TArgs&) { return static_cast<Integer>(items_.size()); }
  // Beyond the list: no node, as the DOM answers.
  Variant Item(TArgs& a) {
    const Integer i = a.Int(0);
    // A negative index or one past the end gives no object rather than an error; for three items,
    // item(3) is no object.
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return NoObject();
    return Dispatch(items_[static_cast<std::size_t>(i)]);
  }
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"length", 0, 0, {}, &Getter<TNodeListObj, &TNodeListObj::Length>, nullptr, false},
        {u"item", 1, 1, {u"index"}, &Getter<TNodeListObj, &TNodeListObj::Item>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TDocPtr doc_;
  std::vector<IDispatchPtr> items_;
};

// An element's namespace declaration, which the DOM lists among its
// attributes.
class TNamespaceAttrObj : public TAutoObject {
 public:
  // ns_ points into the tree that doc_ keeps alive.
  TNamespaceAttrObj(TDocPtr doc, xmlNsPtr ns) : doc_(std::move(doc)), ns_(ns) {}
  String TypeName() const override { return u"IXMLDOMAttribute"; }
  Variant NodeName(TArgs&) { return NamespaceName(ns_); }
  Variant Text(TArgs&) { return XmlText(ns_->href); }
  // A namespace declaration has no children, so this is an empty list, and its attributes are
  // Null.
  Variant ChildNodes(TArgs&) { return Dispatch(std::make_shared<TNodeListObj>(doc_, std::vector<IDispatchPtr>{})); }
  Variant Attributes(TArgs&) { return Null(); }
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"nodeName", 0, 0, {}, &Getter<TNamespaceAttrObj, &TNamespaceAttrObj::NodeName>, nullptr, false},
        {u"text", 0, 0, {}, &Getter<TNamespaceAttrObj, &TNamespaceAttrObj::Text>, nullptr, false},
        {u"childNodes", 0, 0, {}, &Getter<TNamespaceAttrObj, &TNamespaceAttrObj::ChildNodes>, nullptr, true},
        {u"attributes", 0, 0, {}, &Getter<TNamespaceAttrObj, &TNamespaceAttrObj::Attributes>, nullptr, true},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TDocPtr doc_;
  xmlNsPtr ns_;
};

// An element, attribute, text, CDATA, comment or processing instruction.
class TNodeObj : public TAutoObject {
 public:
  // node_ may be an attribute cast from xmlAttr; only the fields shared with xmlNode are read
  // through it.
  TNodeObj(TDocPtr doc, xmlNodePtr node) : doc_(std::move(doc)), node_(node) {}
  String TypeName() const override { return u"IXMLDOMNode"; }

  Variant NodeName(TArgs&) { return NodeNameOf(node_); }
  Variant Text(TArgs&) { return NodeText(node_); }
  // Each read builds new objects, so two reads give distinct objects for the same nodes.
  Variant ChildNodes(TArgs&) {
    std::vector<IDispatchPtr> items;
    for (xmlNodePtr c : Children(node_)) items.push_back(std::make_shared<TNodeObj>(doc_, c));
    return Dispatch(std::make_shared<TNodeListObj>(doc_, std::move(items)));
  }
  // A map of an element's attributes; Null for the other kinds of node.
  Variant Attributes(TArgs&) {
    // Attribute, text and the other node kinds answer Null, as in the DOM.
    if (node_->type != XML_ELEMENT_NODE) return Null();
    std::vector<IDispatchPtr> items;
    // Namespace declarations come before attributes, the same order the non-late-bound Attributes
    // uses; <a xmlns:p="u" x="1"> gives two items.
    for (xmlNsPtr ns = node_->nsDef; ns; ns = ns->next) items.push_back(std::make_shared<TNamespaceAttrObj>(doc_, ns));
    for (xmlAttrPtr a = node_->properties; a; a = a->next)
      items.push_back(std::make_shared<TNodeObj>(doc_, reinterpret_cast<xmlNodePtr>(a)));
    return Dispatch(std::make_shared<TNodeListObj>(doc_, std::move(items)));
  }
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"nodeName", 0, 0, {}, &Getter<TNodeObj, &TNodeObj::NodeName>, nullptr, false},
        {u"text", 0, 0, {}, &Getter<TNodeObj, &TNodeObj::Text>, nullptr, false},
        {u"childNodes", 0, 0, {}, &Getter<TNodeObj, &TNodeObj::ChildNodes>, nullptr, true},
        {u"attributes", 0, 0, {}, &Getter<TNodeObj, &TNodeObj::Attributes>, nullptr, true},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TDocPtr doc_;
  xmlNodePtr node_;
};

class TParseErrorObj : public TAutoObject {
 public:
  // A code of 0 means the last load succeeded.
  TParseErrorObj(Integer code, Integer line) : code_(code), line_(line) {}
  String TypeName() const override { return u"IXMLDOMParseError"; }
  Variant ErrorCode(TArgs&) { return code_; }
  Variant Line(TArgs&) { return line_; }
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"errorCode", 0, 0, {}, &Getter<TParseErrorObj, &TParseErrorObj::ErrorCode>, nullptr, false},
        {u"line", 0, 0, {}, &Getter<TParseErrorObj, &TParseErrorObj::Line>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  Integer code_, line_;
};

// What a parse ends with: the first error, ours or libxml2's.
struct TParse {
  Integer Code = 0;
  Integer Line = 0;
  // Only the first error's code and line are kept; stopping the parser makes it read no further
  // input.
  void Refuse(xmlParserCtxtPtr ctxt, Integer code) {
    if (Code == 0) {
      Code = code;
      // The input may already be gone, in which case the line is 0.
      Line = ctxt->input ? ctxt->input->line : 0;
    }
    xmlStopParser(ctxt);
  }
};

// Reaches the TParse that Parse stored in the context's _private; it is valid only during
// xmlCtxtReadMemory.
TParse& ParseOf(void* ctx) { return *static_cast<TParse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// Any entity declaration refuses the document, even one that is never referenced.
void EntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  ParseOf(ctx).Refuse(static_cast<xmlParserCtxtPtr>(ctx), kXmlEntityDeclared);
}
void UnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  ParseOf(ctx).Refuse(static_cast<xmlParserCtxtPtr>(ctx), kXmlEntityDeclared);
}
xmlEntityPtr GetEntity(void* ctx, const xmlChar* name) {
  // Only XML's predefined entities resolve; any other name refuses the document.
  if (xmlEntityPtr e = xmlGetPredefinedEntity(name)) return e;
  ParseOf(ctx).Refuse(static_cast<xmlParserCtxtPtr>(ctx), kXmlEntityReferenced);
  return nullptr;
}
// Every parameter entity reference is refused.
xmlEntityPtr GetParameterEntity(void* ctx, const xmlChar*) {
  ParseOf(ctx).Refuse(static_cast<xmlParserCtxtPtr>(ctx), kXmlEntityReferenced);
  return nullptr;
}
void StructuredError(void* ctx, xmlErrorPtr error) {
  // Warnings are ignored. A refusal or an earlier error already recorded wins over a later one.
  if (!error || error->level < XML_ERR_ERROR) return;
  TParse& p = ParseOf(ctx);
  if (p.Code != 0) return;
  p.Code = error->code;
  p.Line = error->line;
}

// Parses bytes into a document; the result's Code is 0 exactly when doc
// holds one.
TParse Parse(const std::string& bytes, const String& fileName, TDocPtr& doc) {
  // xmlInitParser runs once per process; call_once keeps concurrent first loads from racing.
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });
  TParse result;
  // xmlCtxtReadMemory takes an int length, so a larger buffer is reported as unreadable rather
  // than truncated.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    result.Code = kXmlFileUnreadable;
    return result;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    result.Code = XML_ERR_NO_MEMORY;
    return result;
  }
  // The handlers below write into result through this pointer, which is only used while the read
  // runs.
  ctxt->_private = &result;
  ctxt->sax->entityDecl = EntityDecl;
  ctxt->sax->unparsedEntityDecl = UnparsedEntityDecl;
  ctxt->sax->getEntity = GetEntity;
  ctxt->sax->getParameterEntity = GetParameterEntity;
  // Errors go to StructuredError; XML_PARSE_NOERROR and XML_PARSE_NOWARNING keep libxml2 from
  // printing them as well.
  ctxt->sax->serror = StructuredError;
  const std::string url = StringToUtf8(fileName);
  // The tree is only read: short texts may live inside their nodes
  // (XML_PARSE_COMPACT), which spares an allocation per field.
  xmlDocPtr parsed = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url.c_str(), nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
  // A tree can come back even after a refusal or malformed input, so all three conditions are
  // checked before it is kept.
  if (parsed && result.Code == 0 && ctxt->wellFormed) {
    doc = std::make_shared<TDoc>();
    doc->Doc = parsed;
  } else {
    if (parsed) xmlFreeDoc(parsed);
    if (result.Code == 0) {
      // If nothing was recorded, the context's own error is used, falling back to
      // XML_ERR_INTERNAL_ERROR so that Code is never 0 on failure.
      result.Code = ctxt->errNo ? ctxt->errNo : XML_ERR_INTERNAL_ERROR;
      result.Line = ctxt->input ? ctxt->input->line : 0;
    }
  }
  // The context is freed on both paths; a kept tree does not depend on it.
  xmlFreeParserCtxt(ctxt);
  return result;
}

// Serves the late-bound members and TXmlDomNodes from one tree; a TNode is an xmlNodePtr cast to
// const void*.
class TDocumentObj : public TAutoObject, public TXmlDomNodes {
 public:
  String TypeName() const override { return u"Microsoft.XMLDOM"; }

  // ---- The tree without late binding ----
  TNode DocumentElement() const override { return doc_ ? xmlDocGetRootElement(doc_->Doc) : nullptr; }
  // Uses the same Shown filter as childNodes, so blank text is skipped here too.
  TNode FirstChild(TNode Node) const override { return FirstShown(Of(Node)); }
  TNode NextChild(TNode Child) const override { return NextShown(Of(Child)); }
  String Name(TNode Node) const override { return NodeNameOf(Of(Node)); }
  String Text(TNode Node) const override { return NodeText(Of(Node)); }

  // Reads and parses the file; true when it holds a document.
  Variant Load(TArgs& a) {
    // The path is normalized and expanded before reading, and the expanded name also becomes the
    // parser's URL.
    const String fileName = ExpandFileName(NormalizePath(a.Str(0)));
    // The old tree is dropped first, so a failed load leaves no documentElement; objects from the
    // earlier load still keep their tree.
    doc_.reset();
    std::string bytes;
    String reason;
    if (a.Str(0).empty() || ReadWholeFile(fileName, bytes, reason) != TReadFileResult::Ok) {
      error_ = TParse{kXmlFileUnreadable, 0};
      return false;
    }
    error_ = Parse(bytes, fileName, doc_);
    return error_.Code == 0;
  }
  // Copies the code and line, so a later load does not change an error object already handed out.
  Variant ParseError(TArgs&) { return Dispatch(std::make_shared<TParseErrorObj>(error_.Code, error_.Line)); }
  Variant DocumentElement(TArgs&) {
    xmlNodePtr root = doc_ ? xmlDocGetRootElement(doc_->Doc) : nullptr;
    return root ? Dispatch(std::make_shared<TNodeObj>(doc_, root)) : NoObject();
  }
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"load", 1, 1, {u"xmlSource"}, &Getter<TDocumentObj, &TDocumentObj::Load>, nullptr, false},
        {u"parseError", 0, 0, {}, &Getter<TDocumentObj, &TDocumentObj::ParseError>, nullptr, false},
        {u"documentElement", 0, 0, {}, &Getter<TDocumentObj, &TDocumentObj::DocumentElement>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
  // Gives -1 for a node that is not an element, matching the late-bound Null; the count includes
  // namespace declarations.
  Integer Attributes(TNode Node, const TAttributeSink& Sink) const override {
    xmlNodePtr n = Of(Node);
    if (n->type != XML_ELEMENT_NODE) return -1;
    Integer count = 0;
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next, ++count) Sink.Call(Sink.F, NamespaceName(ns), XmlText(ns->href));
    for (xmlAttrPtr a = n->properties; a; a = a->next, ++count)
      Sink.Call(Sink.F, NodeNameOf(reinterpret_cast<xmlNodePtr>(a)), NodeText(reinterpret_cast<xmlNodePtr>(a)));
    return count;
  }

 private:
  // A handle must come from this document's current tree; nil is not accepted here.
  static xmlNodePtr Of(TNode Node) { return static_cast<xmlNodePtr>(const_cast<void*>(Node)); }
  TDocPtr doc_;
  TParse error_;
};

}  // namespace

TOleServer XmlDomServer() {
  // There is no Active and no DropRunning, so GetActiveOleObject fails with MK_E_UNAVAILABLE and
  // each CreateOleObject gives a new, empty document.
  return TOleServer{[]() -> IDispatchPtr { return std::make_shared<TDocumentObj>(); }, nullptr, nullptr};
}

}  // namespace fw::automation

const TXmlDomNodes* XmlDomNodesOf(const Variant& Document) {
  // A Variant that is not a dispatch gives nil; dynamic_cast also gives nil for any object that
  // does not derive from TXmlDomNodes.
  if (Document.VType() != varDispatch) return nullptr;
  return dynamic_cast<const TXmlDomNodes*>(Document.AsDispatch().get());
}
