// The tree of a document that the platform's own "Microsoft.XMLDOM" server
// loaded, read without late binding: the same nodes, names, texts and
// attributes as its childNodes, nodeName, text and attributes give, in the
// same order, without an automation object, a list or a Variant per node.
// A reader of a whole document (the grid's XML import) takes this view when
// it is there and walks the late-bound members otherwise (a document of
// another server, a test's fake).
//
// XmlDomNodesOf answers nil for anything but a document of the platform's
// server. A node is a handle into the loaded document, valid while the
// document object lives and loads nothing else; nil stands for no node.
// Every text is UTF-16 made straight from the parser's UTF-8, with no
// string in between.
#pragma once

#include <type_traits>

#include "platform/core/Variant.h"

class TXmlDomNodes {
 public:
  using TNode = const void*;
  // documentElement: nil without a loaded document.
  virtual TNode DocumentElement() const = 0;
  // The first of Node's childNodes, and the child after Child among them.
  virtual TNode FirstChild(TNode Node) const = 0;
  virtual TNode NextChild(TNode Child) const = 0;
  // nodeName and text.
  virtual String Name(TNode Node) const = 0;
  virtual String Text(TNode Node) const = 0;
  // Calls Each(name, text) for each of the element's attributes (its
  // namespace declarations first) and answers how many there were: 0 for
  // an element without any, -1 for a node that is no element (whose
  // attributes are Null).
  template <class F>
  Integer ForEachAttribute(TNode Node, F&& Each) const {
    using TF = std::remove_reference_t<F>;
    TAttributeSink sink{[](void* f, const String& name, const String& text) { (*static_cast<TF*>(f))(name, text); },
                        const_cast<void*>(static_cast<const void*>(&Each))};
    return Attributes(Node, sink);
  }

 protected:
  struct TAttributeSink {
    void (*Call)(void* F, const String& Name, const String& Text);
    void* F;
  };
  virtual Integer Attributes(TNode Node, const TAttributeSink& Sink) const = 0;
  ~TXmlDomNodes() = default;
};

const TXmlDomNodes* XmlDomNodesOf(const Variant& Document);
