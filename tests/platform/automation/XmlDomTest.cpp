// "Microsoft.XMLDOM": documents loaded from files and walked through their
// nodes; parse errors with libxml2's numbers and our own; documents that
// try to load, declare or reference what the server refuses; the recording
// fake standing in for a missing server and a failed load.
#include <libxml/xmlerror.h>

#include "AutomationTestSupport.h"
#include "platform/automation/XmlDomServer.h"

namespace {

class XmlDom : public AutomationTest {
 protected:
  // Writes bytes as a file of the test's folder and loads it into a new
  // document; the document's answer to load is kept in Loaded.
  Variant Load(const std::string& bytes, const std::string& name = "doc.xml") {
    dir.Write(name, bytes);
    Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
    Loaded = doc.OleFunction(u"load", {Utf8ToString(dir.File(name))}).AsBoolean();
    return doc;
  }
  static Integer ErrorCode(const Variant& doc) {
    return doc.OlePropertyGet(u"parseError").OlePropertyGet(u"errorCode").AsInteger();
  }
  static Integer ErrorLine(const Variant& doc) {
    return doc.OlePropertyGet(u"parseError").OlePropertyGet(u"line").AsInteger();
  }
  static Variant Child(const Variant& node, Integer i) {
    return node.OlePropertyGet(u"childNodes").OlePropertyGet(u"item", {i});
  }
  static Integer Count(const Variant& list) { return list.OlePropertyGet(u"length").AsInteger(); }
  static String Name(const Variant& node) { return node.OlePropertyGet(u"nodeName").AsString(); }
  static String Text(const Variant& node) { return node.OlePropertyGet(u"text").AsString(); }
  bool Loaded = false;
};

TEST_F(XmlDom, WalksElementsAttributesAndTextsWithoutBlankTextNodes) {
  Variant doc = Load(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<list xmlns:x=\"urn:x\">\n"
      "  <record id=\"7\" x:kind=\"a &amp; b\">\n"
      "    <name>Chen &amp; Co &lt;x&gt; &#x5BA2;\xE6\x88\xB6</name>\n"
      "    <city> Taipei <![CDATA[<1>]]></city>\n"
      "  </record>\n"
      "  <record/>\n"
      "  <!-- kept -->\n"
      "</list>\n");
  ASSERT_TRUE(Loaded);
  EXPECT_EQ(ErrorCode(doc), 0);
  Variant list = doc.OlePropertyGet(u"documentElement");
  EXPECT_EQ(Name(list), u"list");
  ASSERT_EQ(Count(list.OlePropertyGet(u"childNodes")), 3);
  EXPECT_EQ(Name(Child(list, 2)), u"#comment");
  // Beyond the list there is no node.
  EXPECT_TRUE(VarIsClear(Child(list, 3)));
  EXPECT_TRUE(VarIsClear(Child(list, -1)));

  Variant record = Child(list, 0);
  EXPECT_EQ(Name(record), u"record");
  Variant attrs = record.OlePropertyGet(u"attributes");
  ASSERT_EQ(Count(attrs), 2);
  EXPECT_EQ(Name(attrs.OlePropertyGet(u"item", {0})), u"id");
  EXPECT_EQ(Text(attrs.OlePropertyGet(u"item", {0})), u"7");
  EXPECT_EQ(Name(attrs.OlePropertyGet(u"item", {1})), u"x:kind");
  EXPECT_EQ(Text(attrs.OlePropertyGet(u"item", {1})), u"a & b");
  // The root's namespace declaration is one of its attributes.
  EXPECT_EQ(Name(list.OlePropertyGet(u"attributes").OlePropertyGet(u"item", {0})), u"xmlns:x");

  ASSERT_EQ(Count(record.OlePropertyGet(u"childNodes")), 2);
  Variant name = Child(record, 0);
  EXPECT_EQ(Text(name), u"Chen & Co <x> 客戶");
  Variant text = Child(name, 0);
  EXPECT_EQ(Name(text), u"#text");
  EXPECT_TRUE(VarIsNull(text.OlePropertyGet(u"attributes")));
  EXPECT_EQ(Count(text.OlePropertyGet(u"childNodes")), 0);
  EXPECT_EQ(Name(Child(Child(record, 1), 1)), u"#cdata-section");
  // A node's text holds its descendants' in document order.
  EXPECT_EQ(Text(record), u"Chen & Co <x> 客戶 Taipei <1>");
  Variant empty = Child(list, 1);
  EXPECT_EQ(Count(empty.OlePropertyGet(u"childNodes")), 0);
  EXPECT_EQ(Count(empty.OlePropertyGet(u"attributes")), 0);
  EXPECT_EQ(Text(empty), u"");
}

TEST_F(XmlDom, ReadsTheEncodingTheDeclarationNames) {
  Variant doc = Load("<?xml version=\"1.0\" encoding=\"Big5\"?><a k=\"\xAB\xC8\">\xAB\xC8\xA4\xE1</a>");
  ASSERT_TRUE(Loaded);
  Variant a = doc.OlePropertyGet(u"documentElement");
  EXPECT_EQ(Text(a), u"客戶");
  EXPECT_EQ(Text(a.OlePropertyGet(u"attributes").OlePropertyGet(u"item", {0})), u"客");
}

// Errors: libxml2's numbers for documents that are not well-formed, ours
// for what the server refuses; each case loads false with no document.
TEST_F(XmlDom, FailedLoadsGiveTheirErrorAndLineAndNoDocument) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE l [\n<!ENTITY a \"aaaaaaaaaa\">\n";
  for (char c = 'b'; c <= 'j'; ++c) laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">\n";
  laughs += "]>\n<l>&j;</l>";
  dir.Write("entities.dtd", "<!ENTITY x \"from the DTD\">");
  struct TCase {
    const char* Label;
    std::string Bytes;
    Integer Code;
    Integer Line;  // -1: not checked
  } cases[] = {
      {"mismatched tags", "<a>\n<b>\n</a>", XML_ERR_TAG_NAME_MISMATCH, 3},
      {"an empty file", "", XML_ERR_DOCUMENT_EMPTY, -1},
      {"text after the root", "<a/>\nx", XML_ERR_DOCUMENT_END, 2},
      {"a bad character reference", "<a>&#0;</a>", XML_ERR_INVALID_CHAR, 1},
      {"nesting beyond the parser's limit", deep, XML_ERR_INTERNAL_ERROR, -1},
      {"an internal entity", "<!DOCTYPE a [<!ENTITY x \"y\">]>\n<a>&x;</a>", fw::automation::kXmlEntityDeclared, 1},
      {"an entity bomb", laughs, fw::automation::kXmlEntityDeclared, 3},
      {"an external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       fw::automation::kXmlEntityDeclared, 1},
      {"a parameter entity from the network",
       "<!DOCTYPE a [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/x.dtd\"> %p;]><a/>", fw::automation::kXmlEntityDeclared,
       1},
      // The document type definition is never read, so its entity is unknown.
      {"an entity of an external DTD", "<!DOCTYPE a SYSTEM \"entities.dtd\">\n<a>&x;</a>",
       fw::automation::kXmlEntityReferenced, 2},
      {"an undeclared entity", "<a>&nbsp;</a>", fw::automation::kXmlEntityReferenced, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    Variant doc = Load(c.Bytes);
    EXPECT_FALSE(Loaded);
    EXPECT_EQ(ErrorCode(doc), c.Code);
    if (c.Line >= 0) {
      EXPECT_EQ(ErrorLine(doc), c.Line);
    }
    EXPECT_TRUE(VarIsClear(doc.OlePropertyGet(u"documentElement")));
  }

  // A missing file, and an empty name, are ours too.
  Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
  for (const String& name : {dir.File(u"missing.xml"), String()}) {
    EXPECT_FALSE(doc.OleFunction(u"load", {name}).AsBoolean());
    EXPECT_EQ(ErrorCode(doc), fw::automation::kXmlFileUnreadable);
  }
  // The same object loads again, and the error goes.
  dir.Write("good.xml", "<a/>");
  EXPECT_TRUE(doc.OleFunction(u"load", {dir.File(u"good.xml")}).AsBoolean());
  EXPECT_EQ(ErrorCode(doc), 0);
  EXPECT_EQ(Name(doc.OlePropertyGet(u"documentElement")), u"a");
}

TEST_F(XmlDom, DocumentTypesWithoutEntitiesAndNestingWithinTheLimitLoad) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<a>";
  deep += "x";
  for (int i = 0; i < 200; ++i) deep += "</a>";
  for (const std::string& bytes : {deep, std::string("<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a>&amp;</a>"),
                                   std::string("<!DOCTYPE a [<!ELEMENT a ANY>]><a>&lt;&gt;&apos;&quot;</a>")}) {
    Variant doc = Load(bytes);
    EXPECT_TRUE(Loaded) << bytes.substr(0, 60);
    EXPECT_EQ(ErrorCode(doc), 0);
  }
  EXPECT_EQ(Text(Load("<a>&lt;&gt;&apos;&quot;&amp;&#65;</a>").OlePropertyGet(u"documentElement")), u"<>'\"&A");
}

// What the grid's import tests rely on: the fake stands in for the server,
// a guard removes it.
TEST_F(XmlDom, TheFakeScriptsAFailedLoadAndAGuardRemovesTheServer) {
  {
    TFakeAutomation fake(u"Microsoft.XMLDOM");
    fake.Answer(u"load(\"a.xml\")", false);
    fake.Answer(u"parseError.errorCode", 76);
    fake.Answer(u"parseError.line", 3);
    Variant doc = CreateOleObject(u"microsoft.xmldom");
    EXPECT_FALSE(doc.OleFunction(u"load", {u"a.xml"}).AsBoolean());
    EXPECT_EQ(ErrorCode(doc), 76);
    EXPECT_EQ(ErrorLine(doc), 3);
  }
  {
    TOleServerGuard missing(u"Microsoft.XMLDOM", std::nullopt);
    TRaised r = Raised([] { CreateOleObject(u"Microsoft.XMLDOM"); });
    EXPECT_EQ(r.ClassName, u"EOleSysError");
    EXPECT_EQ(r.Message, u"Invalid class string");
  }
  EXPECT_FALSE(VarIsClear(CreateOleObject(u"Microsoft.XMLDOM")));
}

}  // namespace
