// Documents as files: a document LibreOffice wrote is read and written back
// with all it holds; documents no word processor writes read as the
// format says; bad ones raise naming the file and change nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "AutomationTestSupport.h"
#include "platform/automation/package/Package.h"
#include "platform/automation/word/Docx.h"
#include "platform/automation/word/DocxRich.h"
#include "platform/core/BoundedChild.h"
#include "tests/support_automation/DocumentFiles.h"

namespace {

using TLines = std::vector<String>;

// The address sanitizer reserves address space of its own, far past any
// cap on a process's data.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers without __SANITIZE_ADDRESS__ may report the sanitizer through __has_feature instead.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class DocumentFile : public WordTest {
 protected:
  static String Fixture() { return Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/documents/operator.docx"; }
};

// Returns the data of the first part with that name, or an empty string when there is none, so a
// missing part and an empty one look alike to callers.
std::string Part(const std::string& zip, const std::string& name) {
  for (const auto& [n, d] : UnzipParts(zip))
    if (n == name) return d;
  return {};
}

TEST_F(DocumentFile, ADocumentLibreOfficeWroteReadsWithItsTextPictureAndBookmark) {
  // Read through the document helper, the picture appears as the object replacement character
  // U+FFFC at the start of its paragraph.
  EXPECT_EQ(DocumentLines(Fixture()),
            (TLines{u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"Table follows.", u"Regards, 業務部"}));
  Variant doc = Open(Fixture());
  Variant marks = doc.OlePropertyGet(u"Bookmarks");
  EXPECT_TRUE(marks.OleFunction(u"Exists", {u"GridHere"}).AsBoolean());
  // Both spellings must exist, so bookmark names are matched without regard to case.
  EXPECT_TRUE(marks.OleFunction(u"Exists", {u"gridhere"}).AsBoolean());
  // The picture is one character: the bookmark's paragraph starts after
  // 20 + 1 and 15 + 1 characters.
  Variant selection = word.OlePropertyGet(u"Selection");
  // What -1 is Word's constant for going to a bookmark; the selection moves to where GridHere is.
  selection.OleFunction(u"GoTo", {}, {{u"What", -1}, {u"Name", u"GridHere"}});
  // 21 + 16 = 37, the offset at which the third paragraph starts.
  EXPECT_EQ(selection.OlePropertyGet(u"End").AsInteger(), 37);
}

// What the model does not hold goes back byte for byte: every other part
// of the package, and the elements of the text part it keeps as read.
TEST_F(DocumentFile, ATableAddedAtABookmarkLosesNothingOfTheDocument) {
  const std::string before = ReadBytes(Fixture());
  Variant doc = Open(Fixture());
  Variant range = doc.OleFunction(u"GoTo", {}, {{u"What", -1}, {u"Name", u"GridHere"}});
  // A one-row, two-column table goes in at the bookmark, which sits at the start of the paragraph
  // read as Table follows.
  Variant table = doc.OlePropertyGet(u"Tables").OleFunction(u"Add", {range}, {{u"NumRows", 1}, {u"NumColumns", 2}});
  table.OleFunction(u"Cell", {}, {{u"Row", 1}, {u"Column", 1}})
      .OlePropertyGet(u"Range")
      .OleProcedure(u"InsertAfter", {u"新"});
  const String file = dir.File(u"appended.docx");
  doc.OleProcedure(u"SaveAs", {file});
  EXPECT_EQ(ReadBytes(Fixture()), before);

  const std::string after = ReadBytes(file);
  // Parts are compared by position, so the saved package must keep both the set of parts and their
  // order.
  const auto oldParts = UnzipParts(before), newParts = UnzipParts(after);
  ASSERT_EQ(oldParts.size(), newParts.size());
  for (std::size_t i = 0; i < oldParts.size(); ++i) {
    EXPECT_EQ(newParts[i].first, oldParts[i].first);
    if (oldParts[i].first != "word/document.xml") {
      EXPECT_EQ(newParts[i].second, oldParts[i].second) << oldParts[i].first;
    }
  }
  const std::string oldXml = Part(before, "word/document.xml"), newXml = Part(after, "word/document.xml");
  // Each pair is an element's opening marker and what ends it; the bookmark start is self-closing,
  // so its end is the next />.
  const std::pair<const char*, const char*> kept[] = {
      {"<w:sectPr>", "</w:sectPr>"}, {"<w:drawing>", "</w:drawing>"}, {"<w:bookmarkStart", "/>"}};
  for (const auto& [start, end] : kept) {
    const std::size_t from = oldXml.find(start);
    ASSERT_NE(from, std::string::npos) << start;
    // The end marker is looked for only from the opening one onward, and to points just past it,
    // so the slice is the whole element as first written.
    const std::size_t to = oldXml.find(end, from) + std::strlen(end);
    // The element must reappear verbatim in the new text part, attributes and child order alike.
    EXPECT_NE(newXml.find(oldXml.substr(from, to - from)), std::string::npos) << oldXml.substr(from, to - from);
  }
  // Everything before the body, namespaces included, stays as it was.
  EXPECT_EQ(newXml.substr(0, newXml.find("<w:body>")), oldXml.substr(0, oldXml.find("<w:body>")));
  // The table reads as a bracketed row with cells split by |, the second cell empty, and it lands
  // between Our accounts: and Table follows.
  EXPECT_EQ(DocumentLines(file), (TLines{u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"[新|]",
                                         u"Table follows.", u"Regards, 業務部"}));
}

// Documents no word processor of today writes, but the format allows.
TEST_F(DocumentFile, OddButValidDocumentsReadAndWriteAsTheFormatSays) {
  // The namespace of strict conformance, whose case below expects right alignment saved as end
  // rather than right.
  const std::string strictNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";
  // Wraps inner in the root tag and closes it by the root's name: for <x:document xmlns:x=...>,
  // find_first_of gives 11, so substr(1, 10) yields x:document.
  auto document = [](const std::string& root, const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + root + inner + "</" +
           root.substr(1, root.find_first_of(" >") - 1) + ">";
  };
  // Each case replaces the text part of a minimal package; in Lines, a leading > marks a
  // right-aligned paragraph and brackets mark a table row.
  const struct {
    const char* Name;
    std::string Xml;      // the text part
    TLines Lines;         // after a right-aligned "X" typed at the start and the saved file read back
    const char* Written;  // in the saved text part
  } cases[] = {
      {"the namespace as the default one",
       document("<document xmlns=\"" + std::string(kWordNs) + "\">", "<body><p><r><t>a</t></r></p></body>"),
       {u">Xa"},
       "<w:jc w:val=\"right\"/>"},
      {"a prefix other than w, and w taken",
       document("<x:document xmlns:x=\"" + std::string(kWordNs) + "\" xmlns:w=\"urn:other\">",
                "<x:body><x:p><x:r><x:t>a</x:t></x:r></x:p></x:body>"),
       {u">Xa"},
       "<x:jc x:val=\"right\"/>"},
      {"strict conformance",
       document("<w:document xmlns:w=\"" + strictNs + "\">", "<w:body><w:p><w:r><w:t>a</w:t></w:r></w:p></w:body>"),
       {u">Xa"},
       "<w:jc w:val=\"end\"/>"},
      {"an empty body",
       document("<w:document xmlns:w=\"" + std::string(kWordNs) + "\">", "<w:body/>"),
       {u">X"},
       nullptr},
      {"a body ending with a table and a cell without a paragraph",
       document("<w:document xmlns:w=\"" + std::string(kWordNs) + "\">",
                "<w:body><w:tbl><w:tr><w:tc><w:tcPr/></w:tc></w:tr></w:tbl><w:sectPr/></w:body>"),
       {u"[>X]", u""},
       "<w:tc><w:tcPr/><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr>"},
      {"references, CDATA and comments in text",
       document("<w:document xmlns:w=\"" + std::string(kWordNs) + "\">",
                "<w:body><w:p><w:r><w:t>&lt;&#x4E2D;&#25991;<![CDATA[&x]]><!-- no -->&amp;</w:t></w:r></w:p></w:body>"),
       {u">X<中文&x&"},
       "&lt;中文&amp;x&amp;"},
      {"text in a hyperlink and a content control",
       document("<w:document xmlns:w=\"" + std::string(kWordNs) + "\">",
                "<w:body><w:p><w:hyperlink><w:r><w:t>a</w:t></w:r></w:hyperlink><w:sdt><w:sdtPr/><w:sdtContent>"
                "<w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt></w:p></w:body>"),
       {u">Xab"},
       "<w:hyperlink><w:r><w:t xml:space=\"preserve\">Xa"},
      {"an element of its own namespace in the text",
       document("<w:document xmlns:w=\"" + std::string(kWordNs) + "\" xmlns:m=\"urn:m\">",
                "<w:body><w:p><m:oMath><m:r>x</m:r></m:oMath><w:r><w:t>a</w:t></w:r></w:p></w:body>"),
       {u">X\xFFFC"
        u"a"},
       "<m:oMath><m:r>x</m:r></m:oMath>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The minimal package's third entry is overwritten with the case's text part.
    TParts parts = DocumentParts("");
    parts[2].second = c.Xml;
    Variant doc = Open(File(ZipParts(parts)));
    // An empty range at offset 0: the X goes before any text, and the alignment applies to the
    // paragraph that holds it.
    Variant start = doc.OleFunction(u"Range", {}, {{u"Start", 0}, {u"End", 0}});
    start.OleProcedure(u"InsertAfter", {u"X"});
    // 2 is Word's constant for right alignment.
    start.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 2);
    const String out = dir.File(u"out.docx");
    doc.OleProcedure(u"SaveAs", {out});
    EXPECT_EQ(DocumentLines(out), c.Lines);
    if (c.Written) {
      const std::string xml = Part(ReadBytes(out), "word/document.xml");
      EXPECT_NE(xml.find(c.Written), std::string::npos) << xml;
    }
    // A fresh instance for each case, so no document of an earlier case is still open.
    word.OleProcedure(u"Quit");
    word = CreateOleObject(u"Word.Application");
  }
}

struct TBadCase {
  const char* Label;
  std::string Bytes;
  const char* Reason;  // a part of the message after the file name
  // When set, it lowers a limit on the guarded limits before the file is opened, so small inputs
  // can reach that limit.
  std::function<void(TDocumentLimits&)> Limit = nullptr;
};

// Takes the parts by value, so the caller's package stays as it was; a name not in the package
// changes nothing.
std::string Replace(TParts parts, const std::string& name, const std::string& data) {
  for (auto& [n, d] : parts)
    if (n == name) d = data;
  return ZipParts(parts);
}

// The package with the first entry's flags or compression method changed,
// in its local header and in the central directory.
std::string WithFirstEntry(std::string zip, bool encrypted, int method) {
  // The first central directory header, which belongs to the first entry, as the local header at
  // offset 0 does.
  const std::size_t central = zip.find("PK\x01\x02");
  // In a local header the flags sit at byte 6 and the method at 8; in a central directory header,
  // at 8 and 10. Bit 0 of the flags marks encryption; only the method's low byte is written, and
  // method -1 leaves it alone.
  for (const auto& [at, flags, methodAt] : {std::tuple{std::size_t(0), 6, 8}, {central, 8, 10}}) {
    if (encrypted) zip[at + flags] = static_cast<char>(zip[at + flags] | 1);
    if (method >= 0) zip[at + methodAt] = static_cast<char>(method);
  }
  return zip;
}

std::vector<TBadCase> BadCases() {
  const TParts good = DocumentParts("<w:p><w:r><w:t>a</w:t></w:r></w:p>");
  const std::string valid = ZipParts(good);
  const std::string open = "<w:document xmlns:w=\"" + std::string(kWordNs) + "\"><w:body>";
  std::string deep = open;
  // 300 content controls opened and never closed, which nests 600 elements under the body.
  for (int i = 0; i < 300; ++i) deep += "<w:sdt><w:sdtContent>";
  std::string paragraphs;
  // 60 empty paragraphs pass both the 50-element and the 40-character limit set below, so even
  // empty paragraphs count toward the length.
  for (int i = 0; i < 60; ++i) paragraphs += "<w:p/>";
  std::vector<TBadCase> c;
  c.push_back({"an empty file", "", "it is not an OOXML document (.docx): no zip package"});
  c.push_back({"a text file", "Dear customer,\r\n", "it is not an OOXML document (.docx): no zip package"});
  c.push_back({"a legacy .doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1024, '\0'),
               "it is a legacy binary file (a compound file, such as a .doc)"});
  // Half a package: the end of the zip, where its central directory lies, is cut off.
  c.push_back({"a truncated zip", valid.substr(0, valid.size() / 2), "the zip is damaged"});
  c.push_back({"a workbook", ZipParts(WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) + "\"/>")),
               "part xl/workbook.xml is no word-processing document (its root is workbook)"});
  // A relationships part with no entries, so nothing points to a document part.
  c.push_back({"no document part",
               Replace(good, "_rels/.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"),
               "the package holds no document part"});
  c.push_back({"malformed XML", Replace(good, "word/document.xml", open + "<w:p>\n<w:r></w:p>"),
               "part word/document.xml: line 2"});
  c.push_back({"no body", Replace(good, "word/document.xml", "<w:document xmlns:w=\"" + std::string(kWordNs) + "\"/>"),
               "part word/document.xml has no body"});
  // The message names the declaration itself, not what its entities would expand to.
  c.push_back({"a document type declaration",
               Replace(good, "word/document.xml",
                       "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
                           open + "<w:p><w:r><w:t>&b;</w:t></w:r></w:p></w:body></w:document>"),
               "document type declarations are not allowed"});
  c.push_back(
      {"an entity reference",
       Replace(good, "word/document.xml", open + "<w:p><w:r><w:t>&ent;</w:t></w:r></w:p></w:body></w:document>"),
       "part word/document.xml: line 1: Entity 'ent' not defined"});
  c.push_back({"nesting past XML's limit", Replace(good, "word/document.xml", deep), "part word/document.xml: line 1"});
  c.push_back({"UTF-16 text", Replace(good, "word/document.xml", "\xFF\xFE<\0?\0"), "only UTF-8 text parts are read"});
  c.push_back({"another encoding",
               Replace(good, "word/document.xml",
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + open + "</w:body></w:document>"),
               "part word/document.xml is in ISO-8859-1; only UTF-8 text parts are read"});
  // The first entry is the content-types part, as the expected message shows.
  c.push_back({"an encrypted part", WithFirstEntry(valid, true, -1), "part [Content_Types].xml is encrypted"});
  c.push_back({"a part compressed by an unknown method", WithFirstEntry(valid, false, 97),
               "part [Content_Types].xml is compressed by a method that cannot be read (97)"});
  // 3 << 20 is 3 MiB of spaces, three times the 1 MiB part limit set for this case.
  c.push_back(
      {"a zip bomb", Replace(good, "word/document.xml", open + std::string(3 << 20, ' ') + "</w:body></w:document>"),
       "the limit of 1048576 inflated bytes per part is exceeded", [](TDocumentLimits& l) { l.PartBytes = 1 << 20; }});
  c.push_back({"too many zip entries", valid, "the limit of 2 zip entries is exceeded",
               [](TDocumentLimits& l) { l.ZipEntries = 2; }});
  c.push_back({"too large a file", valid, "the limit of 100 bytes per file is exceeded",
               [](TDocumentLimits& l) { l.FileBytes = 100; }});
  c.push_back({"too many elements", Replace(good, "word/document.xml", open + paragraphs + "</w:body></w:document>"),
               "the limit of 50 elements per document is exceeded", [](TDocumentLimits& l) { l.Elements = 50; }});
  c.push_back({"too long a document", Replace(good, "word/document.xml", open + paragraphs + "</w:body></w:document>"),
               "the limit of 40 characters per document is exceeded", [](TDocumentLimits& l) { l.Characters = 40; }});
  return c;
}

TEST_F(DocumentFile, BadDocumentsRaiseNamingTheFileAndChangeNothing) {
  // Opened first so the test can show that failed opens leave an open document usable.
  Variant other = word.OlePropertyGet(u"Documents").OleFunction(u"Add");
  for (const TBadCase& c : BadCases()) {
    // Restores the limits after each case, so one case's lowered limit does not reach the next.
    TDocumentLimitsGuard guard;
    if (c.Limit) c.Limit(DocumentLimits());
    const String file = File(c.Bytes);
    TRaised r = Raised([&] { Open(file); });
    EXPECT_EQ(r.ClassName, u"EOleException") << c.Label;
    // Position 0: the message must begin with the file-name prefix, not merely contain it.
    EXPECT_EQ(r.Message.find(u"Document \"" + file + u"\" cannot be opened: "), 0u)
        << c.Label << ": " << StringToUtf8(r.Message);
    EXPECT_NE(r.Message.find(Utf8ToString(c.Reason)), String::npos) << c.Label << ": " << StringToUtf8(r.Message);
    EXPECT_EQ(ReadBytes(file), c.Bytes) << c.Label;
  }
  // Never created, so the open fails for a missing file.
  const String missing = dir.File(u"none.docx");
  EXPECT_EQ(Raised([&] { Open(missing); }).Message,
            u"Document \"" + missing + u"\" cannot be opened: the file does not exist");
  // Nothing was opened, and the application goes on.
  EXPECT_EQ(word.OlePropertyGet(u"Documents").OlePropertyGet(u"Count").AsInteger(), 1);
  // With only that document open, the selection types into it, so its saved text shows the
  // application still works.
  word.OlePropertyGet(u"Selection").OleProcedure(u"TypeText", {u"safe"});
  other.OleProcedure(u"SaveAs", {dir.File(u"safe.docx")});
  EXPECT_EQ(DocumentLines(dir.File(u"safe.docx")), TLines{u"safe"});
}

// Deflate bombs: a file of a megabyte or so whose text part inflates to
// hundreds of megabytes, each refused by a limit.
struct TBomb {
  const char* Label;
  std::string Head, Unit;
  // The bomb's text part is Head, then Unit repeated Units times, then Tail.
  std::size_t Units;
  std::string Tail;
  const char* Reason;
  std::int64_t Stop;  // bytes at which a limit stops the part
  std::function<void(TDocumentLimits&)> Limit = nullptr;
};

constexpr std::size_t kMB = std::size_t(1) << 20;

std::vector<TBomb> Bombs() {
  const std::string open = "<w:document xmlns:w=\"" + std::string(kWordNs) + "\"><w:body>";
  const std::string close = "</w:body></w:document>";
  std::string paragraphs;
  // 65536 six-byte paragraphs make a 393216-byte unit; 1600 units give 629145600 bytes, exactly
  // 600 MiB.
  for (int i = 0; i < 1 << 16; ++i) paragraphs += "<w:p/>";
  std::string comments;
  // Each unit is 1024 × (6 + 4 + 1000 + 3) = 1037312 bytes; 800000000 / 1037312 gives 771 units,
  // just under 800 MB.
  for (int i = 0; i < 1024; ++i) comments += "<w:p/><!--" + std::string(1000, 'A') + "-->";
  // Cases with no Limit run against the default limits, such as the 256 MiB text-part limit the
  // last case expects.
  return {
      {"one text of 1,000 MB", open + "<w:p><w:r><w:t>", std::string(kMB, 'A'), 1000, "</w:t></w:r></w:p>" + close,
       "part word/document.xml: line 1: ", 10'000'000},
      {"600 MB of empty paragraphs", open, paragraphs, 1600, close,
       "the limit of 1000000 elements per document is exceeded", 6'000'000,
       [](TDocumentLimits& l) { l.Elements = 1'000'000; }},
      {"texts of 1 MB each, past the document's length", open,
       "<w:p><w:r><w:t>" + std::string(kMB, 'A') + "</w:t></w:r></w:p>", 300, close,
       "the limit of 4000000 characters per document is exceeded", 4'000'000,
       [](TDocumentLimits& l) { l.Characters = 4'000'000; }},
      {"field instructions of 1 MB each, past the text part's bytes", open,
       "<w:p><w:r><w:instrText>" + std::string(kMB, ' ') + "</w:instrText></w:r></w:p>", 300, close,
       "the limit of 4194304 bytes per text part is exceeded", 4 << 20,
       [](TDocumentLimits& l) { l.TextPartBytes = 4 << 20; }},
      {"800 MB of comments between paragraphs", open, comments, 800'000'000 / comments.size(), close,
       "the limit of 268435456 bytes per text part is exceeded", std::int64_t(256) << 20},
  };
}

// Deflate bombs are refused when the part passes a limit, naming the file:
// the part is read and checked as it is inflated, never made whole first.
// What was inflated before the refusal, as the package counts it, is a
// little more than the limit that stopped it.
TEST_F(DocumentFile, DeflateBombsAreRefusedWhenTheyPassALimit) {
  const TParts parts = DocumentParts("");
  for (const TBomb& c : Bombs()) {
    SCOPED_TRACE(c.Label);
    TDocumentLimitsGuard guard;
    if (c.Limit) c.Limit(DocumentLimits());
    const std::string bytes = ZipWithBomb(parts, "word/document.xml", c.Head, c.Unit, c.Units, c.Tail);
    // The file is small; only inflating makes it large.
    EXPECT_LT(bytes.size(), 2 * kMB);
    const String file = File(bytes);
    const TRaised r = Raised([&] { Open(file); });
    EXPECT_EQ(r.Message.find(u"Document \"" + file + u"\" cannot be opened: "), 0u) << StringToUtf8(r.Message);
    EXPECT_NE(r.Message.find(Utf8ToString(c.Reason)), String::npos) << StringToUtf8(r.Message);

    // Read once more straight through the package layer, which exposes how many bytes were
    // inflated before the error.
    const fw::word::TDocxPackage package = fw::word::OpenDocxPackage(std::make_shared<const std::string>(bytes));
    EXPECT_THROW(fw::word::ReadDocx(package), fw::package::TPackageError);
    // At least the stopping size, yet under a MiB past it: reading stops soon after the limit
    // instead of inflating the whole part.
    EXPECT_GE(package.Source->Inflated, c.Stop);
    EXPECT_LT(package.Source->Inflated, c.Stop + std::int64_t(kMB));
  }
}

// The data a process holds, from its status.
std::int64_t DataBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmData:")) return std::stoll(line.substr(7)) * 1024;
  // 0 when the line is missing, which leaves the cap at the limit and margin alone.
  return 0;
}

// What refusing a bomb costs: no more than the text-part limit and a
// margin for the piece being read, whichever limit refuses it and whichever
// reader reads it (the document server's, or Word.Basic's, which reads the
// style sheet too). Each read runs in a child process whose data may not
// grow past that; the address sanitizer's own memory cannot be capped so,
// and its builds read uncapped.
TEST_F(DocumentFile, RefusingABombCostsAtMostTheTextPartLimitAndAMargin) {
  constexpr std::int64_t kMargin = std::int64_t(64) << 20;
  // The document server's reader: it opens the package and reads the text part.
  const auto application = [](std::shared_ptr<const std::string> bytes) {
    fw::word::ReadDocx(fw::word::OpenDocxPackage(std::move(bytes)));
  };
  // Word.Basic's reader, which fills a rich document and its section settings.
  const auto basic = [](std::shared_ptr<const std::string> bytes) {
    gdi::rich::TDocument doc;
    fw::word::TRichSection section;
    fw::word::ReadDocxRich(std::move(bytes), doc, section);
  };
  const auto capped = [&](const char* label, const std::string& bytes, const char* reader,
                          const std::function<void(std::shared_ptr<const std::string>)>& read, const char* reason) {
    SCOPED_TRACE(std::string(label) + ", read by " + reader);
    const auto shared = std::make_shared<const std::string>(bytes);
    const fw::TChildRun run = fw::RunInChild(
        [&]() -> std::string {
          if (!kAddressSanitizer) {
            rlimit cap{};
            // The cap is measured from the data held just before reading; with the default 256 MiB
            // text-part limit and the 64 MiB margin, the child may grow by 320 MiB.
            cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(DataBytes() + DocumentLimits().TextPartBytes + kMargin);
            // A failed cap returns a message that holds no reason, so the check below fails
            // instead of reading uncapped.
            if (::setrlimit(RLIMIT_DATA, &cap) != 0) return "cannot cap the data";
          }
          try {
            read(shared);
            // A bomb read to the end also fails the check, since read holds none of the reasons.
            return "read";
          } catch (const fw::package::TPackageError& e) {
            return e.Reason;
          }
        },
        600, 4096, "");
    // When the cap ends the child instead, its output lacks the reason, and the signal and status
    // show how it ended.
    EXPECT_NE(run.Output.find(reason), std::string::npos)
        << "said: " << run.Output << "; signal " << run.Signal << ", status " << run.ExitStatus;
  };
  if (kAddressSanitizer) std::printf("[ note ] the address sanitizer's builds read the bombs uncapped\n");
  const TParts parts = DocumentParts("");
  for (const TBomb& c : Bombs()) {
    TDocumentLimitsGuard guard;
    if (c.Limit) c.Limit(DocumentLimits());
    const std::string bytes = ZipWithBomb(parts, "word/document.xml", c.Head, c.Unit, c.Units, c.Tail);
    capped(c.Label, bytes, "Word.Application", application, c.Reason);
    capped(c.Label, bytes, "Word.Basic", basic, c.Reason);
  }
  const std::string styles = "<w:styles xmlns:w=\"" + std::string(kWordNs) + "\">";
  // A package whose document relationships point to a style sheet, so Word.Basic reads styles.xml.
  const TParts withStyles = DocumentParts(
      "", {{"word/_rels/document.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>"},
           {"word/styles.xml", styles + "</w:styles>"}});
  std::string comments;
  // Comments alone, with no paragraphs, so only the text part's byte limit can stop it.
  for (int i = 0; i < 1024; ++i) comments += "<!--" + std::string(1000, 'A') + "-->";
  // Run through Word.Basic's reader only; the message names styles.xml and the default 256 MiB
  // limit.
  capped("800 MB of comments in the style sheet",
         ZipWithBomb(withStyles, "word/styles.xml", styles, comments, 800'000'000 / comments.size(), "</w:styles>"),
         "Word.Basic", basic, "part word/styles.xml: the limit of 268435456 bytes per text part is exceeded");
}

}  // namespace
