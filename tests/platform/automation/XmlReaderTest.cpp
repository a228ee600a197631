// The package's XML reader and the streaming tag scanner, the bytes handed
// over a byte at a time, a few bytes at a time or in one piece: the reader
// gives the nodes and the refusals of libxml2's own reader (the one the
// package readers used before, whose answers callers rely on), the tag
// stream the tags and bytes the whole-document scanner gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/package/Xml.h"

namespace {

using fw::package::TTag;
using fw::package::TTagScanner;
using fw::package::TTagStream;
using fw::package::TXmlReader;

constexpr std::size_t kChunks[] = {1, 7, std::size_t(1) << 20};

// Hands doc over Chunk bytes at a time.
TXmlReader::TPull Pull(const std::string& doc, std::size_t Chunk) {
  return [&doc, Chunk, at = std::size_t(0)](char* buffer, int size) mutable {
    const std::size_t n = std::min({doc.size() - at, Chunk, static_cast<std::size_t>(size)});
    doc.copy(buffer, n, at);
    at += n;
    return static_cast<int>(n);
  };
}

// The nodes as text: depth, then "<name" and its attributes ("/" after an
// empty element's), "</name", "#text" or "!" for a comment or an
// instruction; or the reason raised, last.
std::vector<std::string> Nodes(const std::string& doc, std::size_t Chunk) {
  std::vector<std::string> out;
  try {
    TXmlReader r("part.xml", Pull(doc, Chunk), nullptr);
    while (r.Next()) {
      std::string n = std::to_string(r.Depth());
      switch (r.Node()) {
        case TXmlReader::Start:
          n += "<" + std::string(r.Local());
          r.ForEachAttr(
              [&](std::string_view q, std::string_view v) { n += " " + std::string(q) + "=" + std::string(v); });
          if (const auto v = r.Attr("v")) n += " [v " + std::string(*v) + "]";
          if (r.IsEmpty()) n += "/";
          break;
        case TXmlReader::End: n += "</" + std::string(r.Local()); break;
        case TXmlReader::Text: n += "#" + std::string(r.Value()); break;
        case TXmlReader::Other: n += "!"; break;
      }
      out.push_back(n);
    }
  } catch (const fw::package::TPackageError& e) {
    out.push_back(e.Reason);
  }
  return out;
}

std::string Nested(int Depth) {
  std::string s;
  for (int i = 0; i < Depth; ++i) s += "<n>";
  for (int i = 0; i < Depth; ++i) s += "</n>";
  return s;
}

TEST(XmlReader, GivesTheNodesAndRefusalsOfLibxml2sOwnReader) {
  using V = std::vector<std::string>;
  const struct {
    const char* Label;
    std::string Doc;
    V Nodes;  // empty: only the last is checked
    std::string Last;
  } cases[] = {
      {"an element written empty has no end node",
       "<r><a></a><b/><c  /><d\n/></r>",
       {"0<r", "1<a", "1</a", "1<b/", "1<c/", "1<d/", "0</r"},
       ""},
      {"attribute values decoded, namespace declarations left out",
       "<r xmlns:p=\"u\" a=\"x&amp;y&#38;z&lt;&#x41;\" p:v=\"1\" b='&quot;'/>",
       {"0<r a=x&y&z<A p:v=1 b=\" [v 1]/"},
       ""},
      {"a prefix bound to nothing stays in the name",
       "<r><x:a x:v=\"1\" v=\"2\">t</x:a></r>",
       {"0<r", "1<x:a x:v=1 v=2 [v 2]", "2#t", "1</x:a", "0</r"},
       ""},
      {"text is whole across references and CDATA, apart around comments and instructions",
       "<!--a--><?p x?><r>a&amp;b<![CDATA[<c>]]>d\r\n<!--x-->e<?p?>f</r><!--z-->",
       {"0!", "0!", "0<r", "1#a&b<c>d\n", "1!", "1#e", "1!", "1#f", "0</r", "0!"},
       ""},
      {"whitespace is text", "<r> <a/>\n</r>", {"0<r", "1# ", "1<a/", "1#\n", "0</r"}, ""},
      {"257 elements nested", Nested(257), {}, "0</n"},
      {"258 elements nested",
       Nested(258),
       {},
       "part part.xml: line 1: Excessive depth in document: 256 use XML_PARSE_HUGE option"},
      {"an empty element as the 258th",
       Nested(257).insert(257 * 3, "<e/>"),
       {},
       "part part.xml: line 1: Excessive depth in document: 256 use XML_PARSE_HUGE option"},
      {"a text of 10,000,000 bytes", "<r>" + std::string(10'000'000, 'x') + "</r>", {}, "0</r"},
      {"a text of 10,000,001 bytes",
       "<r>\n" + std::string(10'000'000, 'x') + "</r>",
       {},
       "part part.xml: line 2: xmlSAX2Characters: huge text node"},
      {"a document type",
       "<?xml version=\"1.0\"?><!DOCTYPE r><r/>",
       {},
       "part part.xml: document type declarations are not allowed"},
      {"an entity of its own", "<r>&e;</r>", {}, "part part.xml: line 1: Entity 'e' not defined"},
      {"malformed", "<r>\n<a></r>", {}, "part part.xml: line 2: Opening and ending tag mismatch: a line 2 and r"},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk : kChunks) {
      if (c.Doc.size() > 1000000 && chunk < 1000) continue;
      SCOPED_TRACE(std::string(c.Label) + ", pieces of " + std::to_string(chunk));
      const V nodes = Nodes(c.Doc, chunk);
      if (!c.Nodes.empty()) {
        EXPECT_EQ(nodes, c.Nodes);
      }
      if (!c.Last.empty()) {
        EXPECT_EQ(nodes.empty() ? "" : nodes.back(), c.Last);
      }
    }
  }
}

// A tag as text: its offsets, depth, kind and names.
std::string Describe(const TTag& t) {
  return std::to_string(t.Begin) + "-" + std::to_string(t.End) + "@" + std::to_string(t.Depth) +
         (t.Closing ? " /" : " ") + std::string(t.QName) + "|" + std::string(t.Local) + (t.SelfClosing ? "/" : "");
}

TEST(TagStream, GivesTheScannersTagsAndTheBytesKeptWhateverThePieces) {
  const std::string doc =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!--<a>--><w:d xmlns:w=\"u\"><w:b a=\"x>y\" c='<'><![CDATA[<c>]]>"
      "<?pi <p>?><w:p/><w:t>a&amp;b<!-- </w:t> --></w:t><!DOCTYPE-ish?><w:q\n/></w:b></w:d>\n<!--z-->";
  std::vector<std::string> whole;
  TTagScanner scanner(doc);
  for (TTag t; scanner.Next(t);) whole.push_back(Describe(t) + " " + doc.substr(t.Begin, t.End - t.Begin));
  ASSERT_EQ(whole.size(), 8u);
  for (const std::size_t chunk : kChunks) {
    SCOPED_TRACE("pieces of " + std::to_string(chunk));
    TTagStream stream("part.xml", Pull(doc, chunk), nullptr);
    std::vector<std::string> streamed;
    TTag t;
    // The bytes from the third tag on are kept; each tag's own until the next.
    std::size_t keptFrom = std::string::npos;
    while (stream.Next(t)) {
      streamed.push_back(Describe(t) + " " + std::string(stream.Bytes(t.Begin, t.End)));
      if (streamed.size() == 3) stream.Keep(keptFrom = t.Begin);
    }
    EXPECT_EQ(streamed, whole);
    const std::size_t end = stream.ReadToEnd();
    EXPECT_EQ(end, doc.size());
    EXPECT_EQ(stream.Bytes(keptFrom, end), doc.substr(keptFrom));
  }
}

}  // namespace
