// The fast reader of sheets and shared strings against libxml2 on the same
// bytes: what it reads, it reads as libxml2 does (handed over a byte at a
// time, a few bytes at a time or in one piece); what lies outside its
// subset it leaves to libxml2; a handler's failure stops both alike.
#include <gtest/gtest.h>

#include "XmlEvents.h"

namespace {

using xmlevents::Read;

// Pull sizes for the fast reader: 1 byte splits every tag, reference and multi-byte character, 3
// and 7 split them at shifting places, and 1 << 20 is capped only by the buffer size `Read`'s pull
// is handed.
constexpr std::size_t kChunks[] = {1, 3, 7, 1 << 20};

const char* const kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps body in a declaration, a CRLF and a worksheet root that declares a default namespace and
// the `r` prefix, so cases using `r:` attributes need no declaration of their own.
std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" + std::string(kNs) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" + body + "</worksheet>";
}

// Depth elements, each inside the one before.
std::string Nested(int Depth) {
  // `Nested(2)` gives `<n><n></n></n>`, with no text, so depth is the only thing a case varies.
  std::string s;
  for (int i = 0; i < Depth; ++i) s += "<n>";
  for (int i = 0; i < Depth; ++i) s += "</n>";
  return s;
}

// Count attributes a0="0" a1="1" ..., each after a space.
std::string Attributes(int Count) {
  // `Attributes(2)` gives ` a0="0" a1="1"`, each name distinct, so only the count matters.
  std::string s;
  for (int i = 0; i < Count; ++i) s += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return s;
}

// Each case must be read by libxml2 without an error; the fast reader must then take it at every
// chunk size without declining or raising, and give identical events.
TEST(XmlFast, ReadsWhatLibxml2ReadsWithTheSameEvents) {
  const struct {
    const char* Name;
    std::string Doc;
  } cases[] = {
      {"cells", Doc("<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"2\"><v>1.5"
                    "</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>")},
      {"shared strings", "<sst xmlns=\"" + std::string(kNs) +
                             "\" count=\"2\"><si><t xml:space=\"preserve\"> a &amp; "
                             "b &lt;c&gt; &quot;d&quot; &apos;e&apos; </t></si><si><r><t>f</t></r><rPh><t>g</t></rPh>"
                             "</si></sst>"},
      {"character references", Doc("<v>&#65;&#x42;&#x1F600;&#xD;&#9;</v>")},
      {"line ends", Doc("<t>one\r\ntwo\rthree\nfour\r\n\r\n</t>")},
      {"non-ASCII text and values", Doc("<t a=\"台北\">新竹精密工業股份有限公司 €</t>")},
      {"prefixed elements and attributes",
       Doc("<x:sheetData xmlns:x=\"" + std::string(kNs) + "\"><x:row x:r=\"2\" r:id=\"rId1\"/></x:sheetData>")},
      {"a prefix declared again inside", Doc("<a xmlns:p=\"u1\"><b xmlns:p=\"u2\" p:k=\"1\"/><c p:k=\"2\"/></a>")},
      {"quotes, spaces and '>' in values", Doc("<c r = 'A1'  t=\"s\"\r\n f='a>b \"q\"'  ><v>1</v ></c><d/><e\t/>")},
      {"whitespace-only text", Doc("<t> </t><t>\n</t>\n  <u/>\n")},
      {"']]' without '>'", Doc("<t>a]]b]</t>")},
      {"no declaration, a byte order mark", "\xEF\xBB\xBF<root a=\"1\"/>"},
      {"declaration in single quotes", "<?xml version='1.0' encoding='utf-8'?><root/>  \n"},
      {"declaration without encoding", "<?xml version=\"1.0\"?>\n\n<root>t</root>"},
      {"deep nesting", Doc(Nested(150))},
      {"32 attributes", "<root" + Attributes(32) + "/>"},
      {"a long text", Doc("<t>" + std::string(300000, 'x') + "</t>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // One piece is enough for the reference: `TRecorder` joins adjacent text, so the way libxml2
    // splits text does not show in the events.
    const auto reference = Read(c.Doc, false, 1 << 20);
    ASSERT_EQ(reference.Error, "");
    // The reference is read once and compared against each chunk size, so a difference points at
    // how the fast reader resumes across pieces.
    for (std::size_t chunk : kChunks) {
      SCOPED_TRACE(chunk);
      const auto fast = Read(c.Doc, true, chunk);
      EXPECT_FALSE(fast.Declined);
      EXPECT_EQ(fast.Error, "");
      EXPECT_EQ(fast.Events, reference.Events);
    }
  }
}

// Declining means `ParseSaxFast` returned false without raising, even for malformed bytes; only
// the fast reader is run here. The limits mirror the first test: 150 levels, 32 attributes and
// 300,000 bytes of text are read, while 201 levels, 33 attributes and 5 MB of text are declined.
TEST(XmlFast, LeavesWhatLiesOutsideItsSubsetToLibxml2) {
  const struct {
    const char* Name;
    std::string Doc;
  } cases[] = {
      {"a comment", Doc("<!-- c --><a/>")},
      {"a comment before the root", "<!-- c --><root/>"},
      {"a processing instruction", Doc("<?pi x?>")},
      {"a CDATA section", Doc("<t><![CDATA[x]]></t>")},
      {"a document type", "<!DOCTYPE root [<!ENTITY e \"x\">]><root>&e;</root>"},
      {"another entity", Doc("<t>&nbsp;</t>")},
      {"a bad character reference", Doc("<t>&#0;</t>")},
      {"an undeclared prefix", Doc("<q:a/>")},
      {"an undeclared attribute prefix", Doc("<a q:b=\"1\"/>")},
      {"a tab in a value", Doc("<a b=\"1\t2\"/>")},
      {"a line break in a value", Doc("<a b=\"1\n2\"/>")},
      {"a mismatched end tag", Doc("<a></b>")},
      {"a duplicate attribute", Doc("<a b=\"1\" b=\"2\"/>")},
      {"the same attribute by two prefixes", Doc("<a xmlns:p=\"u\" xmlns:q=\"u\" p:b=\"1\" q:b=\"2\"/>")},
      {"attributes without a space", Doc("<a b=\"1\"c=\"2\"/>")},
      {"a missing quote", Doc("<a b=1/>")},
      {"'<' in a value", Doc("<a b=\"<\"/>")},
      {"text after the root", "<root/>x"},
      {"a second root", "<root/><root/>"},
      {"no root", "<?xml version=\"1.0\"?>"},
      {"an empty part", ""},
      {"an unclosed root", "<root><a>"},
      {"invalid UTF-8", Doc("<t>\xC3\x28</t>")},
      {"an encoded surrogate", Doc("<t>\xED\xA0\x80</t>")},
      {"U+FFFE", Doc("<t>\xEF\xBF\xBE</t>")},
      {"a control character", Doc(std::string("<t>a\x01</t>"))},
      {"']]>' in text", Doc("<t>a]]>b</t>")},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root/>"},
      {"another version", "<?xml version=\"1.1\"?><root/>"},
      {"a declaration after whitespace", " <?xml version=\"1.0\"?><root/>"},
      {"a name outside ASCII", Doc("<名/>")},
      {"nesting deeper than 200", Doc(Nested(201))},
      {"33 attributes", "<root" + Attributes(33) + "/>"},
      {"a text over 4 MB", Doc("<t>" + std::string(5 << 20, 'x') + "</t>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A 5-byte pull makes each refusal be found after the reader has already taken earlier pieces,
    // and 1 << 20 finds it with most of the part in hand; both must decline.
    for (std::size_t chunk : {std::size_t(5), std::size_t(1) << 20}) {
      const auto fast = Read(c.Doc, true, chunk);
      EXPECT_TRUE(fast.Declined) << chunk;
      EXPECT_EQ(fast.Error, "");
    }
  }
}

// A handler that stops at a given start tag, as the sheet loader does at a
// bad cell: both readers raise the same reason after the same events.
TEST(XmlFast, AHandlersFailureStopsBothReadersAlike) {
  // The start is recorded before failing, so the `c` tag that fails is among the events both
  // readers must agree on.
  class TStopping : public xmlevents::TRecorder {
   public:
    void Start(std::string_view local, const TAttr* attrs, int count) override {
      TRecorder::Start(local, attrs, count);
      if (local == "c") Fail("bad cell");
    }
  };
  const std::string doc = Doc("<row><v>1</v><c/><d/></row>");
  // Indexed by the bool: `[0]` holds libxml2's events and `[1]` the fast reader's.
  std::vector<std::string> events[2];
  for (bool fast : {false, true}) {
    std::size_t at = 0;
    // Unlike `Read`, no chunk cap applies here: each pull fills as much of the buffer as the
    // document has left.
    auto pull = [&](char* b, int size) {
      const std::size_t n = std::min(doc.size() - at, static_cast<std::size_t>(size));
      doc.copy(b, n, at);
      at += n;
      return static_cast<int>(n);
    };
    TStopping h;
    try {
      // The fast reader's answer is ignored: this document lies in its subset, so only the failure
      // raised matters.
      if (fast) fw::package::ParseSaxFast("xl/worksheets/sheet1.xml", pull, nullptr, h);
      else fw::package::ParseSax("xl/worksheets/sheet1.xml", pull, nullptr, h);
      // Reached only if parsing returned without the handler's failure reaching here.
      ADD_FAILURE() << "no failure raised";
    } catch (const fw::package::TPackageError& e) {
      // The reason carries the part name given to the reader, then the handler's own text.
      EXPECT_EQ(e.Reason, "part xl/worksheets/sheet1.xml: bad cell");
    }
    // Copied after the catch, so it holds everything recorded up to the failing start tag.
    events[fast] = h.Events;
  }
  // Equal events show that both readers stopped at the same tag, with nothing handed over after
  // it.
  EXPECT_EQ(events[1], events[0]);
}

}  // namespace
