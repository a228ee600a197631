// Loads arbitrary bytes as a file through "Microsoft.XMLDOM", as the grid's
// XML import does, and walks the whole tree. Nothing may raise: a document
// that does not parse is a false load with an error code. A load is true
// exactly when the error code is 0 and there is a root element; every node
// has a name, element nodes an attribute map and other nodes Null; an
// element's text is its children's texts joined; the tree holds no more
// nodes than the file has bytes.
#include <cstdint>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

struct TWalk {
  std::size_t Nodes = 0;
};

Integer Length(const Variant& list) { return list.OlePropertyGet(u"length").AsInteger(); }

bool IsElement(const Variant& node) { return !VarIsNull(node.OlePropertyGet(u"attributes")); }

// Returns the node's text, checked against its children's.
String Walk(const Variant& node, TWalk& w) {
  ++w.Nodes;
  if (node.OlePropertyGet(u"nodeName").AsString().empty()) FuzzFail("a node without a name");
  const String text = node.OlePropertyGet(u"text").AsString();
  const bool element = IsElement(node);
  if (element) {
    const Variant attrs = node.OlePropertyGet(u"attributes");
    for (Integer i = 0, n = Length(attrs); i < n; ++i) {
      const Variant a = attrs.OlePropertyGet(u"item", {i});
      ++w.Nodes;
      if (a.OlePropertyGet(u"nodeName").AsString().empty()) FuzzFail("an attribute without a name");
      a.OlePropertyGet(u"text");
    }
  }
  const Variant children = node.OlePropertyGet(u"childNodes");
  const Integer n = Length(children);
  String joined;  // the texts of the element, text and CDATA children
  for (Integer i = 0; i < n; ++i) {
    const Variant child = children.OlePropertyGet(u"item", {i});
    if (VarIsClear(child)) FuzzFail("a list item missing within its length");
    const String childText = Walk(child, w);
    const String childName = child.OlePropertyGet(u"nodeName").AsString();
    if (IsElement(child) || childName == u"#text" || childName == u"#cdata-section") joined += childText;
  }
  if (!VarIsClear(children.OlePropertyGet(u"item", {n}))) FuzzFail("an item beyond the list's length");
  if (element && text != joined) FuzzFail("an element's text is not its children's");
  return text;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  const String file = FuzzFile(u"doc.xml", std::string_view(reinterpret_cast<const char*>(Data), Size));
  Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
  const bool loaded = doc.OleFunction(u"load", {file}).AsBoolean();
  const Integer code = doc.OlePropertyGet(u"parseError").OlePropertyGet(u"errorCode").AsInteger();
  doc.OlePropertyGet(u"parseError").OlePropertyGet(u"line");
  const Variant root = doc.OlePropertyGet(u"documentElement");
  if (loaded != (code == 0)) FuzzFail("load and errorCode disagree");
  if (loaded == VarIsClear(root)) FuzzFail("load and documentElement disagree");
  if (!loaded) return;
  TWalk w;
  Walk(root, w);
  if (w.Nodes > Size + 1) FuzzFail("more nodes than bytes");
}
