// "Word.Basic": word documents read into rich text (files LibreOffice wrote
// and packages made from snippets), the commands the rich edit's printing
// calls, printing to PDF read back with pdftotext, and the errors.
#include <gtest/gtest.h>

#include "AutomationTestSupport.h"
#include "platform/automation/package/PackageError.h"
#include "platform/automation/word/DocxRich.h"
#include "platform/core/Encoding.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/RichText.h"
#include "tests/support_automation/DocumentFiles.h"
#include "tests/support_automation/RichDocuments.h"

namespace {

namespace rich = gdi::rich;
using fw::word::ReadDocxRich;
using fw::word::TRichSection;
using TLines = std::vector<String>;

// Folder of the Word fixtures; each fixture path below is this prefix plus a file name, such as
// formats.docx or template.dotx.
const String kData = Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/word/";

using richtest::FormatOf;
using richtest::Lines;
using richtest::ParagraphWith;
using richtest::ParaOf;

// Holds what one read produces: the rich document and the page settings of the document's section,
// so a test can check both.
struct TRead {
  rich::TDocument Doc;
  TRichSection Section;
};
// Copies the bytes into a shared string for ReadDocxRich, which fills Doc and Section in place;
// any TPackageError it raises passes through to the caller, as BadPackagesRaiseWithTheReason
// expects.
std::unique_ptr<TRead> ReadDocx(const std::string& bytes) {
  auto r = std::make_unique<TRead>();
  ReadDocxRich(std::make_shared<std::string>(bytes), r->Doc, r->Section);
  return r;
}
std::unique_ptr<TRead> ReadDocxFile(const String& file) { return ReadDocx(ReadBytes(file)); }

// ---- Files LibreOffice wrote -------------------------------------------------------

// The fixture was written by LibreOffice from formats.rtf
// (tools/make-word-fixtures.sh); each property comes back as the word
// processor stored it.
TEST(WordBasicReader, ADocumentLibreOfficeWroteComesBackWithItsTextAndFormats) {
  auto r = ReadDocxFile(kData + u"formats.docx");
  const rich::TDocument& d = r->Doc;
  // The expected list has one entry per paragraph, so the empty line before "Second page starts
  // here" and the U+FFFC object mark after "Picture: " are entries of their own.
  const TLines lines = Lines(d);
  const TLines expected = {
      u"Word server fixture",
      u"Plain bold, italic, underlined, struck, red, marked, x2 and H2O.",
      u"Indented paragraph with a hanging first line and space around it.",
      u"Right aligned",
      u"Justified text at one and a half lines spacing, long enough to wrap over more than one line on the "
      u"printed page so that the rule shows.",
      u"Exactly twenty points",
      u"Name\tQuantity\tPrice",
      u"Mono face",
      u"中文段落：你好，世界。 mixed with Latin",
      u"\u2022 First bullet",
      u"\u2022 Second bullet",
      u"1. First number",
      u"2. Second number",
      u"Cell A1\tCell B1\tCell C1",
      u"Cell A2\tCell B2\tCell C2",
      u"Picture: \uFFFC",
      u"Page 1 of the first page",
      u"",
      u"Second page starts here",
  };
  EXPECT_EQ(lines, expected);

  // Each case names a text, a check on the character format found at that text, and a label that a
  // failing check prints.
  struct TCase {
    const char16_t* Text;
    std::function<bool(const rich::TCharFormat&)> Holds;
    const char* What;
  };
  // Sizes are in twentieths of a point: 16 pt is 320 and 12 pt is 240. "Plain" appears twice; its
  // second case checks only the automatic colours.
  const TCase chars[] = {
      {u"Word server", [](auto& f) { return f.Bold && f.Size == 320 && f.Face == u"Liberation Sans"; },
       "bold 16 pt sans"},
      {u"Plain", [](auto& f) { return !f.Bold && !f.Italic && f.Size == 240; }, "plain 12 pt"},
      {u"bold", [](auto& f) { return f.Bold && !f.Italic; }, "bold"},
      {u"italic", [](auto& f) { return f.Italic && !f.Bold; }, "italic"},
      {u"underlined", [](auto& f) { return f.Underline; }, "underlined"},
      {u"struck", [](auto& f) { return f.StrikeOut && !f.Underline; }, "struck"},
      {u"red", [](auto& f) { return !f.AutoColor && f.Color == RGB(255, 0, 0); }, "red"},
      {u"marked", [](auto& f) { return !f.AutoBackColor && f.BackColor == RGB(255, 255, 0); }, "yellow highlight"},
      {u"2 and", [](auto& f) { return f.Script == rich::TScript::Super; }, "superscript"},
      {u"2O", [](auto& f) { return f.Script == rich::TScript::Sub; }, "subscript"},
      {u"Mono", [](auto& f) { return f.Face == u"Liberation Mono"; }, "mono face"},
      // LibreOffice stores the RTF's face of the Chinese text as its Latin
      // face; CJK characters take the East Asian one, the defaults' here.
      {u"中文", [](auto& f) { return f.Face == u"Noto Serif CJK SC"; }, "CJK face"},
      {u"mixed", [](auto& f) { return f.Face == u"Liberation Serif"; }, "Latin face"},
      {u"Plain", [](auto& f) { return f.AutoColor && f.AutoBackColor && f.Script == rich::TScript::Normal; },
       "automatic colours"},
  };
  for (const TCase& c : chars) EXPECT_TRUE(c.Holds(FormatOf(d, c.Text))) << c.What;

  EXPECT_EQ(ParaOf(d, u"Word server").Align, rich::TParaAlign::Center);
  // 120 twips of space after is six points.
  EXPECT_EQ(ParaOf(d, u"Word server").SpaceAfter, 120);
  const rich::TParaFormat& indented = ParaOf(d, u"Indented");
  // All values are in twips: a left indent of 720 is half an inch, and the first indent of -360 is
  // the hanging first line.
  EXPECT_EQ(std::tuple(indented.LeftIndent, indented.RightIndent, indented.FirstIndent, indented.SpaceBefore,
                       indented.SpaceAfter),
            std::tuple(720, 360, -360, 240, 240));
  EXPECT_EQ(ParaOf(d, u"Right aligned").Align, rich::TParaAlign::Right);
  EXPECT_EQ(ParaOf(d, u"Justified").Align, rich::TParaAlign::Justify);
  EXPECT_EQ(ParaOf(d, u"Justified").LineRule, rich::TLineRule::OneAndHalf);
  EXPECT_EQ(ParaOf(d, u"Exactly").LineRule, rich::TLineRule::Exactly);
  // "Exactly twenty points" gives a LineSpacing of 400, twenty times 20.
  EXPECT_EQ(ParaOf(d, u"Exactly").LineSpacing, 400);
  // Tab stops at 2880 and 5760 twips, two and four inches.
  EXPECT_EQ(ParaOf(d, u"Name").Tabs, (std::vector<Integer>{2880, 5760}));
  EXPECT_EQ(ParaOf(d, u"First bullet").Numbering, rich::TNumbering::Bullet);
  EXPECT_EQ(ParaOf(d, u"First bullet").LeftIndent, 720);
  EXPECT_EQ(ParaOf(d, u"First number").Numbering, rich::TNumbering::Arabic);
  EXPECT_EQ(ParaOf(d, u"First number").NumberingStyle, rich::kNumberPeriod);
  // The page break may be on the paragraph itself or on the empty paragraph before it (the ""
  // entry in the expected list), so either one passes.
  EXPECT_TRUE(ParaOf(d, u"Second page").PageBreakBefore ||
              d.ParagraphFormat(ParagraphWith(d, u"Second page") - 1).PageBreakBefore);

  const rich::TParagraph& pic = d.Paragraph(ParagraphWith(d, u"Picture"));
  ASSERT_EQ(pic.Anchors.size(), 1u);
  EXPECT_EQ(pic.Anchors[0].Info.Picture, rich::TPictureKind::Png);
  // 1440 by 720 twips is one inch by half an inch.
  EXPECT_EQ(pic.Anchors[0].Extent(), (TSize{1440, 720}));
  ASSERT_NE(pic.Anchors[0].Picture(), nullptr) << "the PNG decodes";

  EXPECT_TRUE(r->Section.Given);
  // 11906 by 16838 twips is an A4 portrait page; its middle, 5953, comes up again in the printing
  // test. The margins are 1134 at the sides and 1417 above and below.
  EXPECT_EQ(std::tuple(r->Section.PageWidth, r->Section.PageHeight, r->Section.Left, r->Section.Top, r->Section.Right,
                       r->Section.Bottom),
            std::tuple(11906, 16838, 1134, 1417, 1134, 1417));
}

// The RTF source and the .docx LibreOffice made of it read alike: the same
// text in the same formats, paragraph for paragraph (the faces of CJK
// text aside, which LibreOffice stores as the Latin face).
TEST(WordBasicReader, TheDocxAndTheRtfItWasMadeFromReadAlike) {
  auto r = ReadDocxFile(kData + u"formats.docx");
  rich::TDocument fromRtf;
  rich::ReadRtf(fromRtf, std::string_view(ReadBytes(kData + u"formats.rtf")));
  EXPECT_EQ(Lines(r->Doc), Lines(fromRtf));
  // Every format field is compared except CharSet and Pitch.
  const rich::TFormatFields compared =
      rich::kAllFormatFields - rich::TFormatFields{rich::TFormatField::CharSet, rich::TFormatField::Pitch};
  // These texts hold no CJK characters, whose faces the RTF and the docx give differently.
  for (const char16_t* text : {u"bold", u"italic", u"red", u"marked", u"Mono", u"2O", u"Cell B2", u"Word server"}) {
    const rich::TCharFormat a = FormatOf(r->Doc, text), b = FormatOf(fromRtf, text);
    // Passes when MergeFormat, restricted to the compared fields and given the docx format over
    // the RTF one, returns the RTF format unchanged.
    EXPECT_EQ(rich::MergeFormat(b, a, compared), b) << StringToUtf8(text);
  }
}

// ---- Packages made from snippets ---------------------------------------------------

const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Adds the styles and numbering parts, each with its relationship, only when its XML is non-empty.
// The document's relationships part is added in every case, so a call with two empty strings still
// gives a package with an empty relationship list.
TParts WithParts(const std::string& stylesXml, const std::string& numberingXml) {
  TParts extra;
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  if (!stylesXml.empty()) {
    rels += "<Relationship Id=\"rS\" Type=\"" + kR + "/styles\" Target=\"styles.xml\"/>";
    extra.emplace_back("word/styles.xml",
                       "<w:styles xmlns:w=\"" + std::string(kWordNs) + "\">" + stylesXml + "</w:styles>");
  }
  if (!numberingXml.empty()) {
    rels += "<Relationship Id=\"rN\" Type=\"" + kR + "/numbering\" Target=\"numbering.xml\"/>";
    extra.emplace_back("word/numbering.xml",
                       "<w:numbering xmlns:w=\"" + std::string(kWordNs) + "\">" + numberingXml + "</w:numbering>");
  }
  extra.emplace_back("word/_rels/document.xml.rels", rels + "</Relationships>");
  return extra;
}

// Styles and numbering default to empty, so a body on its own is read with no styles or lists to
// apply.
std::unique_ptr<TRead> ReadBody(const std::string& body, const std::string& styles = "",
                                const std::string& numbering = "") {
  return ReadDocx(ZipParts(DocumentParts(body, WithParts(styles, numbering))));
}

// Wraps the inner runs in a paragraph. A w:pPr element is written only when properties are given,
// so P(inner) has none at all.
std::string P(const std::string& inner, const std::string& props = "") {
  return "<w:p>" + (props.empty() ? "" : "<w:pPr>" + props + "</w:pPr>") + inner + "</w:p>";
}
// xml:space="preserve" keeps leading and trailing spaces in the run, which cases such as R("
// control") and R("kept ") rely on.
std::string R(const std::string& text, const std::string& props = "") {
  return "<w:r>" + (props.empty() ? "" : "<w:rPr>" + props + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}

// The defaults give "Base Face" at w:sz 22, counted in half-points and read as 220, and 160 twips
// after each paragraph. Normal is the default paragraph style, with a tab at 1000 and a navy
// colour. Heading is based on Normal and Sub on Heading; LoopA and LoopB are based on each other.
// Strong is a character style, and Listed puts its paragraphs in list 3.
const std::string kStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Base Face\"/><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:tabs><w:tab w:val=\"left\" "
    "w:pos=\"1000\"/></w:tabs></w:pPr><w:rPr><w:color w:val=\"000080\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading\"><w:basedOn w:val=\"Normal\"/><w:pPr><w:jc "
    "w:val=\"center\"/><w:spacing w:before=\"480\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"40\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Sub\"><w:basedOn w:val=\"Heading\"/><w:pPr><w:tabs><w:tab "
    "w:val=\"clear\" w:pos=\"1000\"/><w:tab w:val=\"right\" w:pos=\"4000\"/></w:tabs></w:pPr><w:rPr><w:i/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"LoopA\"><w:basedOn w:val=\"LoopB\"/><w:rPr><w:u "
    "w:val=\"single\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"LoopB\"><w:basedOn w:val=\"LoopA\"/><w:rPr><w:strike/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/><w:color w:val=\"C00000\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:pPr><w:numPr><w:numId w:val=\"3\"/></w:numPr></w:pPr>"
    "</w:style>";

// Document defaults, then the paragraph style's chain, then a character
// style, then the run's own format, each over the one before.
TEST(WordBasicReader, StylesApplyThroughTheirChainsUnderTheDirectFormat) {
  // One paragraph per case, except that "strong" and "green" share a paragraph as two runs.
  auto r = ReadBody(
      P(R("normal")) + P(R("heading"), "<w:pStyle w:val=\"Heading\"/>") + P(R("sub"), "<w:pStyle w:val=\"Sub\"/>") +
          P(R("not bold", "<w:b w:val=\"0\"/>"), "<w:pStyle w:val=\"Heading\"/>") +
          P(R("strong", "<w:rStyle w:val=\"Strong\"/>") +
            R("green", "<w:rStyle w:val=\"Strong\"/><w:color w:val=\"00FF00\"/>")) +
          P(R("looped"), "<w:pStyle w:val=\"LoopA\"/>") + P(R("unknown style"), "<w:pStyle w:val=\"Missing\"/>"),
      kStyles);
  const rich::TDocument& d = r->Doc;
  struct TCase {
    const char16_t* Text;
    bool Bold, Italic;
    Integer Size;
    COLORREF Color;
  };
  // Each case gives the expected bold, italic, size in twentieths of a point and colour. Every
  // case also expects the defaults' "Base Face", which the loop checks.
  const TCase cases[] = {
      {u"normal", false, false, 220, RGB(0, 0, 0x80)},      // defaults and the default paragraph style
      {u"heading", true, false, 400, RGB(0, 0, 0x80)},      // based on Normal
      {u"sub", true, true, 400, RGB(0, 0, 0x80)},           // two levels down
      {u"not bold", false, false, 400, RGB(0, 0, 0x80)},    // the run's own format last
      {u"strong", true, false, 220, RGB(0xC0, 0, 0)},       // a character style
      {u"green", true, false, 220, RGB(0, 0xFF, 0)},        // its direct colour over the style's
      {u"unknown style", false, false, 220, RGB(0, 0, 0)},  // a missing style: the defaults alone
  };
  for (const TCase& c : cases) {
    const rich::TCharFormat& f = FormatOf(d, c.Text);
    EXPECT_EQ(std::tuple(f.Bold, f.Italic, f.Size, f.Face), std::tuple(c.Bold, c.Italic, c.Size, String(u"Base Face")))
        << StringToUtf8(c.Text);
    // An automatic colour counts as black. "unknown style" expects black rather than Normal's
    // navy, so a missing style does not fall back to the default paragraph style.
    EXPECT_EQ(f.AutoColor ? RGB(0, 0, 0) : f.Color, c.Color) << StringToUtf8(c.Text);
  }
  // A loop of based-on styles ends; both of its styles still apply.
  EXPECT_TRUE(FormatOf(d, u"looped").Underline);
  EXPECT_TRUE(FormatOf(d, u"looped").StrikeOut);

  // The 160 after comes from pPrDefault and the tab at 1000 from Normal.
  EXPECT_EQ(ParaOf(d, u"normal").SpaceAfter, 160);
  EXPECT_EQ(ParaOf(d, u"normal").Tabs, (std::vector<Integer>{1000}));
  EXPECT_EQ(ParaOf(d, u"heading").Align, rich::TParaAlign::Center);
  // Heading sets its own space before, while its space after still comes from the document
  // defaults.
  EXPECT_EQ(ParaOf(d, u"heading").SpaceBefore, 480);
  EXPECT_EQ(ParaOf(d, u"heading").SpaceAfter, 160);
  // A style clears its base's stop and sets one of its own.
  EXPECT_EQ(ParaOf(d, u"sub").Tabs, (std::vector<Integer>{4000}));
}

// Abstract list 10 has four levels: a bullet at 720 with 360 hanging; lower roman from 3 with the
// text "(%2)"; upper letter with no start given; and a level with no number. Abstract list 11 has
// one decimal level, "%1.". Lists 1 and 2 both use 10, and list 2 restarts level 1 at 7. List 3
// uses 11.
const std::string kNumbering =
    "<w:abstractNum w:abstractNumId=\"10\">"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/>"
    "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"3\"/><w:numFmt w:val=\"lowerRoman\"/><w:lvlText w:val=\"(%2)\"/>"
    "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"360\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"%3)\"/></w:lvl>"
    "<w:lvl w:ilvl=\"3\"><w:numFmt w:val=\"none\"/><w:lvlText w:val=\"\"/></w:lvl>"
    "</w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"11\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"10\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"10\"/><w:lvlOverride w:ilvl=\"1\"><w:startOverride w:val=\"7\"/>"
    "</w:lvlOverride></w:num>"
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"11\"/></w:num>";

// Numbering properties for one paragraph: the level, then the list id, as children of w:numPr.
std::string Listed(int numId, int level) {
  return "<w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" + std::to_string(numId) +
         "\"/></w:numPr>";
}

// List levels as bullets or numbers in the level's kind and text, at the
// level's indents unless the paragraph has its own.
TEST(WordBasicReader, ListLevelsBecomeBulletsOrNumbersOfTheirKind) {
  // Traced: "roman" is the first item at level 1, which starts at 3, so it reads "(iii)". The next
  // item in the same list counts on to "(iv)". List 2 keeps its own counter from 7, giving
  // "(vii)". Level 2 has no start and gives "A)". List id 0 and the unknown id 9 give no marker.
  auto r =
      ReadBody(P(R("bullet"), Listed(1, 0)) + P(R("roman"), Listed(1, 1)) + P(R("roman again"), Listed(1, 1)) +
                   P(R("override"), Listed(2, 1)) + P(R("letter"), Listed(1, 2)) + P(R("no marker"), Listed(1, 3)) +
                   P(R("own indent"), Listed(1, 0) + "<w:ind w:left=\"2000\"/>") +
                   P(R("by style"), "<w:pStyle w:val=\"Listed\"/>") + P(R("numId zero"), Listed(0, 0)) +
                   P(R("unknown list"), Listed(9, 0)),
               kStyles, kNumbering);
  const rich::TDocument& d = r->Doc;
  // The bullet level's marker text reads back as U+2022. "by style" gets list 3 through the Listed
  // style, at level 0.
  EXPECT_EQ(Lines(d), (TLines{u"\u2022 bullet", u"(iii) roman", u"(iv) roman again", u"(vii) override", u"A) letter",
                              u"no marker", u"\u2022 own indent", u"1. by style", u"numId zero", u"unknown list"}));
  // A left indent of 720 with 360 hanging reads as a first indent of -360.
  EXPECT_EQ(std::pair(ParaOf(d, u"bullet").LeftIndent, ParaOf(d, u"bullet").FirstIndent), std::pair(720, -360));
  EXPECT_EQ(ParaOf(d, u"roman").LeftIndent, 1440);
  // The paragraph's own left indent of 2000 wins, while its hanging first indent still comes from
  // the list level.
  EXPECT_EQ(ParaOf(d, u"own indent").LeftIndent, 2000);
  EXPECT_EQ(ParaOf(d, u"own indent").FirstIndent, -360);
}

// What a word processor shows of fields, revisions, links, content
// controls, hidden text, breaks and markup-compatibility choices.
TEST(WordBasicReader, OnlyTheTextAReaderSeesIsRead) {
  // Declared on mc:AlternateContent itself in the case below.
  const std::string mc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
  // Each case gives a body, the lines expected from it and a label for the failure message. In the
  // table case, the first cell's first paragraph stands alone and its second joins the next cell
  // with a tab. The nested table's cells join their row, and an empty line follows the table.
  const struct {
    std::string Body;
    TLines Lines;
    const char* What;
  } cases[] = {
      {P(R("a") +
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
         R("15.12.2026") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + R("b")),
       {u"a15.12.2026b"},
       "a field's result, not its instruction"},
      {P("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>" + R("outer code") +
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>" + R("inner code") +
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + R("inner result") +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
         R("outer result") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"),
       {u"outer result"},
       "nested fields"},
      {P("<w:fldSimple w:instr=\" PAGE \">" + R("7") + "</w:fldSimple>"), {u"7"}, "a simple field"},
      {P(R("kept ") + "<w:del><w:r><w:delText>gone </w:delText></w:r></w:del><w:ins>" + R("added") + "</w:ins>"),
       {u"kept added"},
       "revisions"},
      {P("<w:hyperlink w:anchor=\"x\">" + R("link") + "</w:hyperlink><w:sdt><w:sdtPr/><w:sdtContent>" + R(" control") +
         "</w:sdtContent></w:sdt>"),
       {u"link control"},
       "links and content controls"},
      {P(R("shown") + R("hidden", "<w:vanish/>")), {u"shown"}, "hidden text"},
      {P("<w:r><w:t>one</w:t><w:br/><w:t>two</w:t><w:tab/><w:t>three</w:t><w:cr/><w:t>four</w:t></w:r>"),
       {u"one\vtwo\tthree\vfour"},
       "line breaks and tabs"},
      {P("<w:r><w:t>before</w:t><w:br w:type=\"page\"/><w:t>after</w:t></w:r>"),
       {u"before", u"after"},
       "a page break ends its paragraph"},
      {P("<mc:AlternateContent " + mc + "><mc:Choice Requires=\"w14\">" + R("choice") + "</mc:Choice><mc:Fallback>" +
         R("fallback") + "</mc:Fallback></mc:AlternateContent>"),
       {u"choice"},
       "the first choice, not the fallback"},
      {"<w:tbl><w:tr><w:tc>" + P(R("a1")) + P(R("a1 second")) + "</w:tc><w:tc>" + P(R("b1")) + "</w:tc></w:tr>" +
           "<w:tr><w:tc>" + P(R("a2")) + "</w:tc><w:tc><w:tbl><w:tr><w:tc>" + P(R("inner")) + "</w:tc><w:tc>" +
           P(R("cells")) + "</w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>" + P(R("after")),
       {u"a1", u"a1 second\tb1", u"a2\tinner\tcells", u"", u"after"},
       "tables flattened"},
      {P(""), {u""}, "an empty paragraph"},
      {"", {u""}, "an empty body"},
  };
  // Each body is read as a package of its own, with no styles and no numbering.
  for (const auto& c : cases) EXPECT_EQ(Lines(ReadBody(c.Body)->Doc), c.Lines) << c.What;
}

TEST(WordBasicReader, CjkTextTakesTheEastAsianFaceAndTheRestTheLatinOne) {
  // The first run mixes scripts, so the face changes inside one run. The second run gives only an
  // East Asian face.
  auto r = ReadBody(P(R("Total 合計 sum", "<w:rFonts w:ascii=\"Latin Face\" w:eastAsia=\"CJK Face\"/>")) +
                    P(R("only east asian 漢字", "<w:rFonts w:eastAsia=\"CJK Face\"/>")) +
                    P(R("shaded", "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/>") +
                      R("both", "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/><w:highlight w:val=\"cyan\"/>") +
                      R("auto", "<w:shd w:val=\"clear\" w:fill=\"auto\"/><w:color w:val=\"auto\"/>")));
  const rich::TDocument& d = r->Doc;
  EXPECT_EQ(FormatOf(d, u"Total").Face, u"Latin Face");
  EXPECT_EQ(FormatOf(d, u"合計").Face, u"CJK Face");
  // " sum", after the CJK characters, goes back to the Latin face.
  EXPECT_EQ(FormatOf(d, u" sum").Face, u"Latin Face");
  EXPECT_EQ(FormatOf(d, u"漢字").Face, u"CJK Face");
  EXPECT_EQ(FormatOf(d, u"shaded").BackColor, RGB(0, 0xFF, 0));
  EXPECT_EQ(FormatOf(d, u"both").BackColor, RGB(0, 0xFF, 0xFF)) << "the highlight over the shading";
  // A fill of "auto" and a colour of "auto" leave both colours automatic instead of setting them.
  EXPECT_TRUE(FormatOf(d, u"auto").AutoBackColor);
  EXPECT_TRUE(FormatOf(d, u"auto").AutoColor);
}

// Declared here for the picture test and defined after it.
std::string Png(int w, int h);

// Pictures: PNG and JPEG embedded through the document's relationships at
// their size in the document; a picture of another kind, a missing part
// and a text box are left out.
TEST(WordBasicReader, EmbeddedPngAndJpegPicturesAreReadAtTheirSize) {
  const std::string a = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
  const std::string wp = "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
  // Builds an inline drawing with its extent in EMUs and a blip whose embed id points into the
  // relationships part built below.
  auto drawing = [&](const std::string& id, int cx, int cy) {
    return "<w:r><w:drawing><wp:inline " + wp + "><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" +
           std::to_string(cy) + "\"/><a:graphic " + a + "><a:graphicData><a:blip xmlns:r=\"" + kR + "\" r:embed=\"" +
           id + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  };
  // The PNG's extent is 914400 by 457200 EMUs and the JPEG's is 457200 square. The checks below
  // read these as 1440 by 720 and 720 by 720 twips, 635 EMUs to a twip. "gif" points to a GIF
  // part, "missing" to a target with no part, and "textbox" holds a paragraph inside a text box.
  const std::string body = P(R("png") + drawing("rP", 914400, 457200)) + P(R("jpeg") + drawing("rJ", 457200, 457200)) +
                           P(R("gif") + drawing("rG", 914400, 914400)) +
                           P(R("missing") + drawing("rX", 914400, 914400)) +
                           P(R("textbox") + "<w:r><w:drawing><wp:anchor " + wp + "><w:txbxContent>" + P(R("inside")) +
                             "</w:txbxContent></wp:anchor></w:drawing></w:r>");
  // The relationships part and the media parts are added to DocumentParts' package by hand here;
  // the package has no styles or numbering.
  TParts parts = DocumentParts(body);
  // Twenty-two bytes for the JPEG part. The test expects them to be read as a JPEG and returned
  // unchanged by PictureData.
  const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(16, '\0') + "\xFF\xD9";
  parts.emplace_back("word/_rels/document.xml.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rP\" Type=\"" +
                         kR +
                         "/image\" Target=\"media/a.png\"/>"
                         "<Relationship Id=\"rJ\" Type=\"" +
                         kR +
                         "/image\" Target=\"media/b.jpeg\"/>"
                         "<Relationship Id=\"rG\" Type=\"" +
                         kR +
                         "/image\" Target=\"media/c.gif\"/>"
                         "<Relationship Id=\"rX\" Type=\"" +
                         kR +
                         "/image\" Target=\"media/none.png\"/>"
                         "</Relationships>");
  // A PNG of 4 by 2 pixels, so PicWidth and PicHeight read back as 4 and 2.
  parts.emplace_back("word/media/a.png", Png(4, 2));
  parts.emplace_back("word/media/b.jpeg", jpeg);
  parts.emplace_back("word/media/c.gif", "GIF89a....");
  auto r = ReadDocx(ZipParts(parts));
  const rich::TDocument& d = r->Doc;
  // Only the PNG and the JPEG leave an object mark. The GIF, the missing part and the text box add
  // no text, and the text box's "inside" paragraph is not read.
  EXPECT_EQ(Lines(d), (TLines{u"png\uFFFC", u"jpeg\uFFFC", u"gif", u"missing", u"textbox"}));
  // Paragraph 0 is "png" and paragraph 1 is "jpeg", in the order of the body.
  const rich::TAnchor& png = d.Paragraph(0).Anchors.at(0);
  EXPECT_EQ(png.Info.Picture, rich::TPictureKind::Png);
  EXPECT_EQ(std::pair(png.Info.PicWidth, png.Info.PicHeight), std::pair(4, 2));
  EXPECT_EQ(png.Extent(), (TSize{1440, 720}));
  // The picture's bytes are kept as stored. They equal a fresh Png(4, 2) because that function
  // always builds the same bytes for the same size.
  EXPECT_EQ(png.PictureData(), Png(4, 2));
  const rich::TAnchor& jpg = d.Paragraph(1).Anchors.at(0);
  EXPECT_EQ(jpg.Info.Picture, rich::TPictureKind::Jpeg);
  EXPECT_EQ(jpg.Extent(), (TSize{720, 720}));
  EXPECT_EQ(jpg.PictureData(), jpeg);
}

// A PNG of w x h grey pixels (stored, not compressed).
std::string Png(int w, int h) {
  // Bitwise CRC-32 with the reflected polynomial 0xEDB88320. The mask 0u - (c & 1) is all ones
  // when the low bit is set and zero otherwise, which takes the place of a branch.
  auto crc = [](const std::string& s) {
    std::uint32_t c = 0xFFFFFFFF;
    for (unsigned char b : s) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  // Four bytes, most significant first: the byte order PNG uses for lengths, sizes and checksums.
  auto be = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  // A chunk is its data length, its type, its data and a CRC taken over the type and the data but
  // not the length.
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be(static_cast<std::uint32_t>(data.size())) + type + data + be(crc(type + data));
  };
  std::string raw;
  // Each row is a filter byte of 0 followed by w pixel bytes of 0x80. For Png(4, 2) that is 2 × 5
  // = 10 bytes.
  for (int y = 0; y < h; ++y) raw += '\0' + std::string(static_cast<std::size_t>(w), '\x80');
  // zlib: a stored block, then Adler-32.
  std::uint32_t s1 = 1, s2 = 0;
  // Adler-32 over the raw rows, with both sums taken mod 65521. For Png(4, 2), s1 ends at 1 + 8 ×
  // 128 = 1025, and s2, the sum of s1 after each byte, ends at 5130.
  for (unsigned char b : raw) s1 = (s1 + b) % 65521, s2 = (s2 + s1) % 65521;
  // n is cut to 16 bits, so the raw rows, h × (w + 1) bytes, must fit in 65535 for the single
  // stored block to be right.
  const auto n = static_cast<std::uint16_t>(raw.size());
  // After the three opening bytes come LEN and its one's complement NLEN, low byte first, then the
  // raw rows, then the Adler-32 value most significant byte first.
  std::string z = std::string("\x78\x01\x01", 3) + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8) +
                  static_cast<char>(~n & 0xFF) + static_cast<char>((~n >> 8) & 0xFF) + raw + be((s2 << 16) | s1);
  // The signature, then an IHDR of width, height and fixed header bytes, the single IDAT and an
  // empty IEND.
  return "\x89PNG\r\n\x1A\n" +
         chunk("IHDR", be(static_cast<std::uint32_t>(w)) + be(static_cast<std::uint32_t>(h)) +
                           std::string("\x08\x00\x00\x00\x00", 5)) +
         chunk("IDAT", z) + chunk("IEND", "");
}

TEST(WordBasicReader, TheLastSectionGivesThePageAndItsMargins) {
  // A landscape page of 15840 by 12240 twips, 11 by 8.5 inches. The top margin is negative, and
  // the check reads it back as 1000.
  const std::string sect =
      "<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
      "<w:pgMar w:top=\"-1000\" w:right=\"700\" w:bottom=\"1100\" w:left=\"900\"/></w:sectPr>";
  auto r = ReadBody(P(R("x")) + sect);
  EXPECT_TRUE(r->Section.Given);
  EXPECT_EQ(std::tuple(r->Section.PageWidth, r->Section.PageHeight, r->Section.Left, r->Section.Top, r->Section.Right,
                       r->Section.Bottom),
            std::tuple(15840, 12240, 900, 1000, 700, 1100));
  // With no w:sectPr the section is not given.
  EXPECT_FALSE(ReadBody(P(R("x")))->Section.Given);
  // A page no printer has is no page.
  EXPECT_FALSE(ReadBody(P(R("x")) + "<w:sectPr><w:pgSz w:w=\"99999999\" w:h=\"15840\"/></w:sectPr>")->Section.Given);
}

// Malformed or hostile packages raise with the reason; the limits hold.
TEST(WordBasicReader, BadPackagesRaiseWithTheReason) {
  // Created before any limit is changed; each case below also resets DocumentLimits on its own.
  TDocumentLimitsGuard limits;
  // An internal entity is declared in a DTD and used in a run. The read must refuse the
  // declaration rather than expand the entity.
  const std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\">]><w:document xmlns:w=\"" +
                              std::string(kWordNs) + "\"><w:body>" + P(R("&e;")) + "</w:body></w:document>";
  TParts withDoctype = DocumentParts("");
  // These cases take entry 2 of DocumentParts to be the main document part and replace its
  // contents.
  withDoctype[2].second = doctype;
  TParts notDocument = DocumentParts("");
  // A styles root stands where the document root is expected.
  notDocument[2].second = "<w:styles xmlns:w=\"" + std::string(kWordNs) + "\"/>";
  // An unclosed w:p at the end leaves word/document.xml not well-formed, and the reason must name
  // that part.
  TParts broken = DocumentParts(P(R("unclosed")) + "<w:p>");
  // Each case gives the package bytes, an optional step that tightens one limit, and text that the
  // error's reason must contain. The three one-run paragraphs go past 5 elements, and 20
  // characters go past 10.
  const struct {
    std::string Bytes;
    std::function<void()> Limit;
    const char* Reason;
  } cases[] = {
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(512, '\0'), {}, "compound file"},
      {"plain text", {}, "no zip package"},
      {ZipParts(withDoctype), {}, "document type declarations are not allowed"},
      {ZipParts(notDocument), {}, "is no document part"},
      {ZipParts(broken), {}, "word/document.xml"},
      {ZipParts(DocumentParts(P(R("a")) + P(R("b")) + P(R("c")))), [] { DocumentLimits().Elements = 5; },
       "the limit of 5 elements per document is exceeded"},
      {ZipParts(DocumentParts(P(R(std::string(5000, 'x'))))), [] { DocumentLimits().PartBytes = 1000; }, "limit"},
      {ZipParts(DocumentParts(P(R(std::string(20, 'x'))))), [] { DocumentLimits().Characters = 10; },
       "the limit of 10 characters per document is exceeded"},
  };
  for (const auto& c : cases) {
    // Goes back to the default limits before each case, so a limit set for one case does not carry
    // into the next.
    DocumentLimits() = TDocumentLimits();
    if (c.Limit) c.Limit();
    try {
      // Only a TPackageError counts as a pass; any other exception leaves the loop and fails the
      // test.
      ReadDocx(c.Bytes);
      ADD_FAILURE() << c.Reason << ": nothing raised";
    } catch (const fw::package::TPackageError& e) {
      // Checked with find rather than equality, so the reason may hold more than the expected
      // text.
      EXPECT_NE(e.Reason.find(c.Reason), std::string::npos) << e.Reason;
    }
  }
}

// ---- The server ----------------------------------------------------------------------

class WordBasic : public AutomationTest {
 protected:
  // Each test starts with its own Word.Basic object, created after the base fixture's setup.
  void SetUp() override {
    AutomationTest::SetUp();
    wb = CreateOleObject(u"Word.Basic");
  }
  // SetPrinter hands back the printer it replaces, as UsePrinter stores in saved_. Putting saved_
  // back therefore returns mine_, which is deleted; with no test printer, nothing is changed.
  void TearDown() override {
    // The process's printer back (none, when there was none before).
    if (mine_) delete SetPrinter(saved_);
    // Clears the output that UsePrinter set, after the printer is restored.
    SetPrinterOutput(String());
    AutomationTest::TearDown();
  }
  // A printer of the test's own on the given output ("recording", "pdf:FILE").
  TPrinter& UsePrinter(const String& output) {
    // The output is set before the printer is created, and the new printer stays the process's
    // printer until TearDown.
    SetPrinterOutput(output);
    mine_ = new TPrinter();
    saved_ = SetPrinter(mine_);
    return *mine_;
  }
  // Writes into the test's folder and returns the full path, which the server's commands take.
  String Write(const String& name, const std::string& bytes) {
    const String file = dir.File(name);
    WriteBytes(file, bytes);
    return file;
  }
  // Calls a procedure on the server and ignores any result. Errors come back as exceptions, which
  // Raised catches in the error tests.
  void Call(const String& name, std::initializer_list<Variant> args = {}) { wb.OleProcedure(name, args); }
  // richtest::PdfText takes its path in UTF-8.
  static std::string PdfText(const String& pdf) { return richtest::PdfText(StringToUtf8(pdf)); }
  Variant wb;

 private:
  TPrinter* saved_ = nullptr;
  TPrinter* mine_ = nullptr;
};

// The commands the rich edit's printing calls, on a template with a file
// inserted, printed to PDF: the template's text, then the inserted text at
// the start (the insertion point starts at 0), Chinese included.
TEST_F(WordBasic, ATemplateWithAnInsertedRtfFilePrintsBothToPdf) {
  const String pdf = dir.File(u"out.pdf");
  UsePrinter(u"pdf:" + pdf);
  const String rtf = Write(u"_QX0001.tmp",
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Noto Sans CJK SC;}}\\f0\\fs24 "
                           "Inserted \\u20013?\\u25991? text\\par Second line\\par}");
  // The command order the rich edit's printing calls: open the template, insert the file at the
  // point, go to the start, minimise, print, close and exit.
  Call(u"FileOpen", {kData + u"template.dotx"});
  Call(u"InsertFile", {rtf});
  Call(u"StartOfDocument");
  Call(u"AppMinimize");
  Call(u"FilePrint", {0});
  Call(u"FileClose", {2});
  Call(u"FileExit");
  // The PDF is read only after the whole command sequence has run.
  const std::string text = PdfText(pdf);
  const std::size_t inserted = text.find("Inserted 中文 text");
  const std::size_t letterhead = text.find("Ferrowick Letterhead");
  ASSERT_NE(inserted, std::string::npos) << text;
  ASSERT_NE(letterhead, std::string::npos) << text;
  // FileOpen leaves the point at 0, so InsertFile puts the inserted text ahead of the template's.
  EXPECT_LT(inserted, letterhead) << "inserted at the insertion point 0";
  // The inserted file's last paragraph ends before the template's first.
  EXPECT_EQ(text.find("Second lineFerrowick"), std::string::npos) << text;
  EXPECT_NE(text.find("Template body follows:"), std::string::npos) << text;
  EXPECT_NE(text.find("Second line"), std::string::npos) << text;
}

// FileOpen reads by content whatever the name: RTF, OOXML, plain text in
// UTF-8 (with and without a mark) and in the ANSI code page.
TEST_F(WordBasic, FilesAreReadByContentNotByName) {
  // The recording printer keeps each page's drawing records and their text, which are read back
  // below.
  TPrinter& printer = UsePrinter(u"recording");
  (void)printer;
  // The names do not match the contents: RTF with leading spaces in a .tmp, OOXML in a .tmp, text
  // with a byte-order mark in a .doc, and ANSI code-page bytes in a .rtf. The last case passes
  // only where the machine's ANSI code page decodes those bytes to the expected Chinese.
  const struct {
    const char16_t* Name;
    std::string Bytes;
    const char* Expected;
  } cases[] = {
      {u"rtf.tmp", "  {\\rtf1\\ansi \\b RTF\\b0  text\\par}", "RTF text"},
      {u"docx.tmp", ZipParts(DocumentParts(P(R("OOXML text")))), "OOXML text"},
      {u"utf8.txt", "UTF-8 \xE4\xB8\xAD\xE6\x96\x87\r\nline two\r\n", "UTF-8 中文"},
      {u"bom.doc",
       "\xEF\xBB\xBF"
       "marked \xE4\xB8\xAD",
       "marked 中"},
      {u"ansi.rtf", "Big5 \xA4\xA4\xA4\xE5", "Big5 中文"},  // the ANSI code page
  };
  for (const auto& c : cases) {
    const String file = Write(c.Name, c.Bytes);
    Call(u"FileOpen", {file});
    // The job title is the file name without its folder.
    const String title = ExtractFileName(file);
    Call(u"FilePrint", {0});
    Call(u"FileClose", {2});
    EXPECT_EQ(printer.Title(), title) << "the job is titled after the file";
    std::string drawn;
    // The text of every record on every page is joined, and the expected text is looked for in the
    // result.
    for (const auto& page : printer.RecordedPages())
      for (const TGdiRecord& rec : page) drawn += StringToUtf8(rec.Text);
    EXPECT_NE(drawn.find(c.Expected), std::string::npos) << StringToUtf8(c.Name) << ": " << drawn;
  }
}

TEST_F(WordBasic, CommandsWithoutADocumentAndFilesThatCannotBeReadRaise) {
  UsePrinter(u"recording");
  // Compound-file bytes, a path that does not exist, and a file that starts like a zip but is not
  // one.
  const String compound = Write(u"legacy.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(1024, '\0'));
  const String missing = dir.File(u"missing.rtf");
  const String brokenZip = Write(u"broken.docx", "PK\x03\x04 not really a zip");
  // Each case pairs a call with the text its message must start with. InsertFile with a missing
  // file still reports that no document is open, so the document check comes before the file is
  // read.
  const struct {
    std::function<void()> Call;
    String Message;
  } cases[] = {
      {[&] { Call(u"InsertFile", {missing}); }, u"No document is open"},
      {[&] { Call(u"StartOfDocument"); }, u"No document is open"},
      {[&] { Call(u"FilePrint", {0}); }, u"No document is open"},
      {[&] { Call(u"FileClose", {2}); }, u"No document is open"},
      {[&] { Call(u"FileOpen", {missing}); }, u"Cannot open \"" + missing + u"\": the file does not exist"},
      {[&] { Call(u"FileOpen", {compound}); }, u"\"" + compound + u"\" is not a document this server can read"},
      {[&] { Call(u"FileOpen", {brokenZip}); }, u"Cannot open \"" + brokenZip + u"\": "},
      {[&] { Call(u"FileOpen", {Utf8ToString(dir.Path())}); }, u"Cannot open \"" + Utf8ToString(dir.Path())},
  };
  for (const auto& c : cases) {
    const TRaised r = Raised(c.Call);
    // Every failure reaches the client as an EOleException. The case that passes the folder itself
    // as the file name must fail the same way.
    EXPECT_EQ(r.ClassName, u"EOleException") << StringToUtf8(c.Message);
    EXPECT_TRUE(r.Message.starts_with(c.Message)) << StringToUtf8(r.Message);
  }
  // A failed open leaves no document; one that opens can be closed once.
  Call(u"FileOpen", {Write(u"a.txt", "a")});
  Call(u"FileClose", {2});
  // The second FileClose finds no document, since the first one closed it.
  EXPECT_EQ(Raised([&] { Call(u"FileClose", {2}); }).Message, u"No document is open");
  // After FileExit the instance is gone.
  Call(u"FileExit");
  // After FileExit the call fails with RPC_E_DISCONNECTED, a COM error code, not an EOleException
  // message.
  EXPECT_EQ(Raised([&] { Call(u"FileOpen", {Write(u"b.txt", "b")}); }).Code, RPC_E_DISCONNECTED);
  // A new instance is a new word processor.
  Variant again = CreateOleObject(u"Word.Basic");
  EXPECT_EQ(Raised([&] { again.OleProcedure(u"StartOfDocument"); }).Message, u"No document is open");
}

// InsertFile puts the text at the insertion point and leaves the point
// after it; StartOfDocument moves it back to 0.
TEST_F(WordBasic, InsertFileInsertsAtTheInsertionPointAndMovesItOn) {
  TPrinter& printer = UsePrinter(u"recording");
  const String a = Write(u"a.txt", "[A]"), b = Write(u"b.txt", "[B]"), c = Write(u"c.txt", "[C]");
  // Opening "main" leaves the point at 0.
  Call(u"FileOpen", {Write(u"main.txt", "main")});
  // Traced: [A] goes in at 0 and moves the point to 3. [B] goes in at 3, giving "[A][B]main".
  // StartOfDocument puts the point back at 0, so [C] lands first: "[C][A][B]main".
  Call(u"InsertFile", {a});
  Call(u"InsertFile", {b});
  Call(u"StartOfDocument");
  Call(u"InsertFile", {c});
  // A failing insertion changes nothing.
  EXPECT_EQ(Raised([&] { Call(u"InsertFile", {dir.File(u"none.txt")}); }).ClassName, u"EOleException");
  Call(u"FilePrint", {0});
  std::string drawn;
  // The short text fits on the first page, and its records are joined into one string.
  for (const TGdiRecord& rec : printer.RecordedPages().at(0)) drawn += StringToUtf8(rec.Text);
  EXPECT_NE(drawn.find("[C][A][B]main"), std::string::npos) << drawn;
}

// The page: the section's margins (landscape when the section is wider
// than high, the printer's orientation restored after), else 1.25 inches
// at the sides and 1 inch above.
TEST_F(WordBasic, PrintingUsesTheSectionsMarginsElseTheDefaultOnes) {
  TPrinter& printer = UsePrinter(u"recording");
  // 720 pixels per inch: two twips a pixel.
  printer.SetResolution(720, 720);
  struct TCase {
    String File;
    TPoint Origin;  // twips
  };
  // Expected origins in twips. A plain text file has no section, so it gets 1800 (1.25 in) at the
  // side and 1440 (1 in) above. formats.docx gets its section's 1134 and 1417, and the template
  // gets 1701 and 1134.
  const TCase cases[] = {
      {Write(u"plain.txt", "Default margins"), {1800, 1440}},
      {kData + u"formats.docx", {1134, 1417}},
      {kData + u"template.dotx", {1701, 1134}},
  };
  for (const TCase& c : cases) {
    Call(u"FileOpen", {c.File});
    Call(u"FilePrint", {0});
    Call(u"FileClose", {2});
    // Checked after each job, so an orientation switched for a landscape section must already be
    // back to portrait.
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait) << "restored";
    // The text drawn starts at the left margin, the first line below the
    // top one.
    Integer left = 1 << 30, top = 1 << 30, letterhead = 0;
    for (const TGdiRecord& rec : printer.RecordedPages().at(0)) {
      // Only text records with at least an x and a y argument are counted.
      if (rec.Text.empty() || rec.Args.size() < 2) continue;
      left = std::min(left, rec.Args[0]);
      top = std::min(top, rec.Args[1]);
      if (rec.Text.starts_with(u"Ferrowick")) letterhead = rec.Args[0];
    }
    // At 720 dpi a pixel is two twips, so 1800 twips is 900 pixels; a difference of one pixel is
    // allowed for rounding.
    EXPECT_NEAR(left, c.Origin.X / 2, 1) << StringToUtf8(c.File);
    // The first line's top is at or below the top margin and less than 720 twips, half an inch,
    // under it.
    EXPECT_GE(top, c.Origin.Y / 2) << StringToUtf8(c.File);
    EXPECT_LT(top, (c.Origin.Y + 720) / 2) << StringToUtf8(c.File);
    // Centred on a landscape A4 page (the middle of a portrait one is at
    // 5953 twips, so a title starting right of it is on a landscape page).
    if (c.File.ends_with(u"template.dotx")) {
      // 6000 twips is 3000 pixels, past 5953.
      EXPECT_GT(letterhead, 6000 / 2);
    }
  }
}

}  // namespace
