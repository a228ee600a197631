// The grid as an HTML table: read back by libxml2's HTML parser in the HTML
// mode and by its XML parser, strictly, in the XHTML mode; rows and cells,
// spans and covered cells, shared style classes, widths, texts, links and
// pictures.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "ServicesFixture.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/VynGridHTMLWriter.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Jpeg.h"

namespace {

enum class TMode { HTML, XHTML };
constexpr TMode kModes[] = {TMode::HTML, TMode::XHTML};
const char* Name(TMode m) { return m == TMode::HTML ? "HTML" : "XHTML"; }
constexpr const char* kNbsp = "\xC2\xA0";

// One table cell as a reader sees it: its text, attributes and the names
// of its child elements in order ("#text" for text).
struct TReadCell {
  // Concatenated content of every descendant, so a cell "a<br/>b" gives "a\nb" only if the writer
  // puts the line break into the text.
  std::string Text;
  std::map<std::string, std::string> Attrs;
  std::vector<std::string> Children;
  // Filled in document order at any depth, unlike Children, which holds only direct children.
  std::vector<std::string> Sources;  // of its images
  std::vector<std::string> Hrefs;    // of its anchors
};
using TReadTable = std::vector<std::vector<TReadCell>>;

// The HTML mode writes tags such as TD in upper case, and the XML parser keeps their case, so
// every name is lowered before comparing.
std::string Lower(const xmlChar* s) {
  std::string out(reinterpret_cast<const char*>(s));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Walks n and its following siblings depth first, each node before its descendants, so matches
// come out in document order. It also finds elements nested inside other matches.
void Collect(xmlNode* n, const std::string& name, std::vector<xmlNode*>& out) {
  for (; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && Lower(n->name) == name) out.push_back(n);
    Collect(n->children, name, out);
  }
}

// An absent attribute and an empty value both give the empty string.
std::string Prop(xmlNode* n, const char* name) {
  for (xmlAttr* a = n->properties; a; a = a->next)
    if (Lower(a->name) == name) {
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
      std::string s(reinterpret_cast<const char*>(v));
      xmlFree(v);
      return s;
    }
  return {};
}

TReadCell ReadCell(xmlNode* td) {
  TReadCell cell;
  xmlChar* text = xmlNodeGetContent(td);
  cell.Text = reinterpret_cast<const char*>(text);
  xmlFree(text);
  // Attribute names are lowered as keys, so "COLSPAN" and "colspan" both read as "colspan".
  for (xmlAttr* a = td->properties; a; a = a->next) cell.Attrs[Lower(a->name)] = Prop(td, Lower(a->name).c_str());
  for (xmlNode* k = td->children; k; k = k->next)
    if (k->type == XML_TEXT_NODE) cell.Children.push_back("#text");
    else if (k->type == XML_ELEMENT_NODE) cell.Children.push_back(Lower(k->name));
  std::vector<xmlNode*> found;
  Collect(td->children, "img", found);
  for (xmlNode* i : found) cell.Sources.push_back(Prop(i, "src"));
  found.clear();
  Collect(td->children, "a", found);
  for (xmlNode* a : found) cell.Hrefs.push_back(Prop(a, "href"));
  return cell;
}

// A document read back; Errors lists what the XML parser reported.
struct TReadDoc {
  xmlDocPtr Doc = nullptr;
  std::string Errors;
  // HTML mode parses leniently with errors silenced, so Errors stays empty. XHTML mode parses as
  // XML with no recovery, and Doc is null when the input is not well-formed.
  explicit TReadDoc(const String& Html, TMode Mode) {
    const std::string bytes = StringToUtf8(Html);
    if (Mode == TMode::HTML) {
      Doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                           HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
      return;
    }
    // Strict: no recovery, no network, no DTD; every error and warning kept.
    xmlSetStructuredErrorFunc(&Errors, [](void* sink, xmlError* e) {
      *static_cast<std::string*>(sink) += std::to_string(e->code) + ": " + (e->message ? e->message : "");
    });
    Doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    // The handler is unset at once, since it holds the address of this member, which would dangle
    // once the object is gone.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  }
  ~TReadDoc() {
    if (Doc) xmlFreeDoc(Doc);
  }
  // Takes every tr at any depth in document order, and only its direct td children, so th cells
  // and nested tables' cells are not read as cells of that row.
  TReadTable Table() const {
    TReadTable t;
    std::vector<xmlNode*> rows;
    Collect(xmlDocGetRootElement(Doc), "tr", rows);
    for (xmlNode* tr : rows) {
      t.emplace_back();
      for (xmlNode* k = tr->children; k; k = k->next)
        if (k->type == XML_ELEMENT_NODE && Lower(k->name) == "td") t.back().push_back(ReadCell(k));
    }
    return t;
  }
};

std::vector<std::vector<std::string>> Texts(const TReadTable& t) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : t) {
    out.emplace_back();
    for (const TReadCell& c : row) out.back().push_back(c.Text);
  }
  return out;
}

// The style block's declarations by class number.
std::map<int, std::string> Styles(const String& Html) {
  std::map<int, std::string> out;
  const std::string s = StringToUtf8(Html);
  // Matches declarations such as ".c1 {color: #000000}\r\n", giving 1 -> "color: #000000". A
  // declaration not ending in CRLF is not found.
  const std::regex decl(R"(\.c(\d+) \{([^}]*)\}\r\n)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), decl); it != std::sregex_iterator(); ++it)
    out[std::stoi((*it)[1])] = (*it)[2];
  return out;
}

// ColorToRGB first turns a system colour into the concrete RGB value, so the result matches what
// the style block writes.
std::string Hex(TColor c) { return "#" + Text(ColorToHTMLHex(static_cast<TColor>(ColorToRGB(c)))); }

class HtmlTable : public ServicesFixture {
 protected:
  // The XHTML flag is stored in the grid's settings, so it stays until the next call changes it.
  // Pictures go to the fixture's folder unless another is given.
  String Export(TVynStringGrid* g, TMode m, const String& folder = String()) {
    g->HTMLSettings()->SetXHTML(m == TMode::XHTML);
    return g->SaveToHTMLString(folder.empty() ? dir.Folder() : folder);
  }
  // A grid with one header row of the given texts over the body rows.
  TFileProbeGrid* HeaderedGrid(const std::vector<std::vector<String>>& rows) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, rows);
    g->SetFixedRows(1);
    return g;
  }
};

// Row 1 holds a 2 by 2 merged area at column 1, so rows 1 and 2 each lose the cells it covers. The
// base cell "台北市" carries both spans, and "李" keeps its row with only two cells.
TEST_F(HtmlTable, EveryBaseCellIsOneTableCellWithItsSpansAndCoveredCellsAreSkipped) {
  for (TMode m : kModes) {
    TFileProbeGrid* g = HeaderedGrid({{u"客户", u"城市", u"电话", u"备注"},
                                      {u"王", u"台北市", u"02", u"甲"},
                                      {u"李", u"covered", u"covered", u"乙"},
                                      {u"陈", u"高雄", u"07", u"丙"}});
    g->MergeCells(1, 1, 2, 2);
    g->AddCheckBox(3, 3, true, false);  // a graphic without a picture: a plain cell
    // Only the export's entries are wanted, so earlier log lines from filling and merging are
    // dropped.
    g->Log.clear();
    TReadDoc doc(Export(g, m), m);
    ASSERT_TRUE(doc.Doc) << Name(m) << " " << doc.Errors;
    EXPECT_EQ(doc.Errors, "") << Name(m);
    const TReadTable t = doc.Table();
    using TTexts = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Texts(t), (TTexts{{"客户", "城市", "电话", "备注"},
                                {"王", "台北市", "甲"},
                                {"李", "乙"},
                                {"陈", "高雄", "07", "丙"}}))
        << Name(m);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1][1].Attrs.at("colspan"), "2") << Name(m);
    EXPECT_EQ(t[1][1].Attrs.at("rowspan"), "2") << Name(m);
    EXPECT_EQ(t[1][0].Attrs.count("colspan") + t[1][0].Attrs.count("rowspan"), 0u) << Name(m);
    // The header row gets no row entry of its own; the body rows 1 to 3 each get one, between a
    // start entry and a done entry.
    EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 1", "export row 2", "export row 3",
                                                "export done -1"}))
        << Name(m);
    g->Free();
  }
}

// A column is hidden after its cell got a look of its own, so the remaining "c" is read at
// position 1 although it was grid column 2. Its class name such as "c3" has its number after the
// leading letter, which indexes the style block.
TEST_F(HtmlTable, HiddenColumnsAreLeftOutAndTheShownOnesKeepTheirOwnLooks) {
  TFileProbeGrid* g = HeaderedGrid({{u"A", u"B", u"C"}, {u"a", u"b", u"c"}});
  g->SetCellHAlignment(2, 1, TAlignment::taRightJustify);
  g->HideColumn(1);
  const String html = Export(g, TMode::HTML);
  TReadDoc doc(html, TMode::HTML);
  const TReadTable t = doc.Table();
  EXPECT_EQ(Texts(t), (std::vector<std::vector<std::string>>{{"A", "C"}, {"a", "c"}}));
  ASSERT_EQ(t.size(), 2u);
  const std::string look = Styles(html).at(std::stoi(t[1][1].Attrs.at("class").substr(1)));
  EXPECT_NE(look.find("text-align: right"), std::string::npos) << look;
  g->Free();
}

// Each case lists the expected width attribute per written row and cell. With "fixed cells not
// saved" the fixed row and column are left out, so two rows of two cells remain, and the widths 30
// and 40 land on grid columns 1 and 2. This shows the list is indexed by written column, and with
// no header row written every body row carries them.
TEST_F(HtmlTable, ColumnWidthsGoToTheHeaderRowOrElseToEveryBodyRow) {
  struct TCase {
    const char* Name;
    Integer FixedRows, FixedCols;
    bool SaveFixed;
    std::vector<std::vector<std::string>> Widths;  // per read row, per cell ("" for none)
  };
  const TCase cases[] = {
      {"a header row", 1, 0, true, {{"30", "40", "50"}, {"", "", ""}, {"", "", ""}}},
      {"no fixed rows", 0, 0, true, {{"30", "40", "50"}, {"30", "40", "50"}, {"30", "40", "50"}}},
      {"fixed cells not saved", 1, 1, false, {{"30", "40"}, {"30", "40"}}},
  };
  for (TMode m : kModes)
    for (const TCase& c : cases) {
      TFileProbeGrid* g = makeGrid();
      Fill(g, {{u"h0", u"h1", u"h2"}, {u"a", u"b", u"c"}, {u"d", u"e", u"f"}});
      g->SetFixedRows(c.FixedRows);
      g->SetFixedCols(c.FixedCols);
      g->SetSaveFixedCells(c.SaveFixed);
      for (Integer w : {30, 40, 50}) g->HTMLSettings()->ColWidths()->Add(w);
      const String html = Export(g, m);
      TReadDoc doc(html, m);
      ASSERT_TRUE(doc.Doc) << c.Name << " " << Name(m) << " " << doc.Errors;
      std::vector<std::vector<std::string>> widths;
      for (const auto& row : doc.Table()) {
        widths.emplace_back();
        for (const TReadCell& cell : row)
          widths.back().push_back(cell.Attrs.count("width") ? cell.Attrs.at("width") : std::string());
      }
      EXPECT_EQ(widths, c.Widths) << c.Name << " " << Name(m);
      // The header's and the body's width forms as each mode writes them.
      const std::string bytes = Text(html);
      // XHTML quotes a lower-case attribute, while HTML writes an upper-case WIDTH in a saved
      // header row and a lower-case one in body rows.
      const std::string form = m == TMode::XHTML                  ? " width=\"30\">"
                               : c.FixedRows > 0 && c.SaveFixed ? " WIDTH=30>"
                                                                : " width=30>";
      EXPECT_NE(bytes.find(form), std::string::npos) << c.Name;
      g->Free();
    }
}

// Four looks are set up: the default, bold and italic from the event, a red brush and right
// alignment. The cells "a", "c" and "e" keep the default, so the block must hold exactly four
// declarations.
TEST_F(HtmlTable, CellsOfTheSameLookShareOneClassAndEachLookIsDeclaredOnce) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a", u"bold", u"c"}, {u"red", u"e", u"right"}});
  // The handler changes the font only for cell (1, 0), so only "bold" gets its own look.
  struct TBoldOne : TObject {
    void Colour(TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush*, TFont* AFont) {
      if (ACol == 1 && ARow == 0) AFont->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic});
    }
  } bold;
  g->OnGetCellColor = TGridColorEvent(&bold, &TBoldOne::Colour);
  g->SetCellBrushColor(0, 1, clRed);
  g->SetCellHAlignment(2, 1, TAlignment::taRightJustify);
  const String html = Export(g, TMode::HTML);
  const auto styles = Styles(html);
  TReadDoc doc(html, TMode::HTML);
  const TReadTable t = doc.Table();
  ASSERT_EQ(t.size(), 2u);
  std::map<std::string, std::string> lookOf;  // cell text -> declaration
  std::set<std::string> declared;
  for (const auto& row : t)
    for (const TReadCell& c : row) {
      const std::string cls = c.Attrs.at("class");
      ASSERT_EQ(cls[0], 'c');
      lookOf[c.Text] = styles.at(std::stoi(cls.substr(1)));
    }
  // set::insert returns false for a declaration already present, which flags a look written under
  // two class numbers.
  for (const auto& [n, d] : styles) EXPECT_TRUE(declared.insert(d).second) << "declared twice: " << d;
  EXPECT_EQ(styles.size(), 4u);
  EXPECT_EQ(lookOf["a"], lookOf["c"]);
  EXPECT_EQ(lookOf["a"], lookOf["e"]);
  const std::string font = "font-size:" + std::to_string(g->Font()->Size()) + "pt";
  const std::string family = "font-family: " + Text(g->Font()->Name());
  // System colours are written as the colours they stand for.
  EXPECT_EQ(lookOf["a"], "background-color: " + Hex(g->Color()) + ";color: " + Hex(g->Font()->Color()) + ";" +
                             font + ";" + family + ";vertical-align: top");
  EXPECT_NE(lookOf["bold"].find(";font-style: italic;font-weight: bold;"), std::string::npos) << lookOf["bold"];
  // rfind with a start position of 0 only tests whether the declaration begins with the red
  // background.
  EXPECT_EQ(lookOf["red"].rfind("background-color: #FF0000;", 0), 0u) << lookOf["red"];
  EXPECT_NE(lookOf["right"].find(";text-align: right;vertical-align: top"), std::string::npos) << lookOf["right"];
  // Without SaveColor no colour is written.
  g->HTMLSettings()->SetSaveColor(false);
  // Searching for "color" also catches "background-color", so both colour properties must be gone.
  for (const auto& [n, d] : Styles(Export(g, TMode::HTML))) EXPECT_EQ(d.find("color"), std::string::npos) << d;
  g->Free();
}

// A grid of the class itself, with no event that could tell cells apart,
// takes each column's look once; every cell must still read as its own look
// makes it: the text of such a grid equals the text of the same grid with
// a colour handler that changes nothing (which makes the export take every
// cell's look).
TEST_F(HtmlTable, LooksTakenOncePerColumnAreTheLooksOfEveryCell) {
  // Each case changes the grid in one way that could make cells of a column differ, and the same
  // setup runs on both grids.
  struct TCase {
    const char* Name;
    std::function<void(TVynStringGrid*)> Setup;
  };
  const TCase cases[] = {
      {"plain columns", [](TVynStringGrid*) {}},
      {"a cell of its own colour and font",
       [](TVynStringGrid* g) {
         g->SetCellBrushColor(2, 3, clRed);
         g->SetCellFontColor(1, 4, clBlue);
       }},
      {"a right-aligned cell", [](TVynStringGrid* g) { g->SetCellHAlignment(3, 2, TAlignment::taRightJustify); }},
      {"a merged area", [](TVynStringGrid* g) { g->MergeCells(1, 2, 2, 2); }},
      {"footer rows and right fixed columns",
       [](TVynStringGrid* g) {
         g->SetFixedFooters(1);
         g->SetFixedRightCols(1);
       }},
      {"fixed cells left out", [](TVynStringGrid* g) { g->SetSaveFixedCells(false); }},
      {"banded rows", [](TVynStringGrid* g) { g->Bands()->SetActive(true); }},
      {"numbers aligned by their text", [](TVynStringGrid* g) { g->SetAutoNumAlign(true); }},
  };
  struct TNoColour : TObject {
    void Colour(TObject*, Integer, Integer, TGridDrawState, TBrush*, TFont*) {}
  } none;
  // Builds a 5 by 6 grid with one fixed row and column. Headers read "h0" to "h4", and a body cell
  // holds r*10+c, so row 2, column 3 reads "23". Cell (3, 3) holds non-ASCII text, checked for
  // survival at 331.
  const auto grid = [&](const TCase& c, bool Handler) {
    auto* g = new TVynStringGrid(form);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 5; ++c) g->SetCells(c, r, r == 0 ? u"h" + IntToStr(c) : IntToStr(r * 10 + c));
    g->SetCells(3, 3, u"甲乙");
    c.Setup(g);
    // The handler does nothing, yet its presence alone makes the export take every cell's look, so
    // both outputs must match byte for byte.
    if (Handler) g->OnGetCellColor = TGridColorEvent(&none, &TNoColour::Colour);
    return g;
  };
  for (TMode m : kModes)
    for (const TCase& c : cases) {
      TVynStringGrid* plain = grid(c, false);
      TVynStringGrid* handled = grid(c, true);
      const String html = Export(plain, m);
      EXPECT_EQ(Text(html), Text(Export(handled, m))) << c.Name << " " << Name(m);
      EXPECT_NE(html.find(u"甲乙"), String::npos) << c.Name;
      plain->Free();
      handled->Free();
    }
}

TEST_F(HtmlTable, CellTextsBecomeMarkupAsTheSettingsSay) {
  // Bit flags, combined with | in the cases and tested with & below, for the four settings a case
  // turns on.
  enum TFlag { kPlain = 0, kConvert = 1, kNonBreaking = 2, kURL = 4, kURLFull = 8 };
  struct TCase {
    const char* Name;
    int Flags;
    String Cell;
    std::string Text;
    std::vector<std::string> Children;
    std::vector<std::string> Hrefs;
  };
  // Empty and blank cells read back as a non-breaking space. With special characters not
  // converted, markup in a cell stays markup, so "<b>x</b>" reads as a b element. CRLF becomes a
  // br between two text nodes. With links on but not in full, the scheme is dropped from the shown
  // text and kept in the href.
  const TCase cases[] = {
      {"plain", kPlain, u"abc", "abc", {"#text"}, {}},
      {"empty", kPlain, u"", kNbsp, {"#text"}, {}},
      {"blank", kPlain, u"  ", kNbsp, {"#text"}, {}},
      {"markup kept", kPlain, u"<b>x</b>", "x", {"b"}, {}},
      {"line break", kPlain, u"a\r\nb", "a\nb", {"#text", "br", "#text"}, {}},
      {"special characters encoded", kConvert, u"a<b & \"c\" é€", "a<b & \"c\" é€", {"#text"}, {}},
      {"non-breaking", kNonBreaking, u"a b", std::string("a") + kNbsp + "b", {"#text"}, {}},
      {"link without scheme", kURL, u"http://x.org/p", "x.org/p", {"a"}, {"http://x.org/p"}},
      {"link in full", kURL | kURLFull, u"http://x.org/p", "http://x.org/p", {"a"}, {"http://x.org/p"}},
      {"mail link", kURL, u"mailto:me@x.org", "me@x.org", {"a"}, {"mailto:me@x.org"}},
      {"links off", kPlain, u"http://x.org/p", "http://x.org/p", {"#text"}, {}},
  };
  for (TMode m : kModes)
    for (const TCase& c : cases) {
      TFileProbeGrid* g = makeGrid();
      Fill(g, {{c.Cell, u"x"}});
      g->HTMLSettings()->SetConvertSpecialChars(c.Flags & kConvert);
      g->HTMLSettings()->SetNonBreakingText(c.Flags & kNonBreaking);
      // The link settings belong to the grid itself, not to its HTML settings.
      g->SetURLShow(c.Flags & kURL);
      g->SetURLFull(c.Flags & kURLFull);
      TReadDoc doc(Export(g, m), m);
      ASSERT_TRUE(doc.Doc) << c.Name << " " << Name(m) << " " << doc.Errors;
      EXPECT_EQ(doc.Errors, "") << c.Name << " " << Name(m);
      const TReadTable t = doc.Table();
      // The one-row grid has no fixed rows here, so the single row is read as a body row of two
      // cells.
      ASSERT_EQ(t.size(), 1u) << c.Name;
      ASSERT_EQ(t[0].size(), 2u) << c.Name;
      EXPECT_EQ(t[0][0].Text, c.Text) << c.Name << " " << Name(m);
      EXPECT_EQ(t[0][0].Children, c.Children) << c.Name << " " << Name(m);
      EXPECT_EQ(t[0][0].Hrefs, c.Hrefs) << c.Name << " " << Name(m);
      g->Free();
    }
}

// Header texts are encoded as the body's are, and in XHTML always: the
// document must stay readable by an XML parser.
TEST_F(HtmlTable, HeaderTextsWithMarkupCharactersReadBackAsWritten) {
  struct TCase {
    const char* Name;
    TMode Mode;
    bool Convert;
  };
  // The third case turns conversion off, yet XHTML must still escape &, < and >, or the strict XML
  // parse at 397 would report errors.
  const TCase cases[] = {
      {"HTML, special characters converted", TMode::HTML, true},
      {"XHTML, special characters converted", TMode::XHTML, true},
      {"XHTML, without the setting", TMode::XHTML, false},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = HeaderedGrid({{u"A&B", u"<x>", u"a > b", u"客户 & 城市"}, {u"1", u"2", u"3", u"4"}});
    g->HTMLSettings()->SetConvertSpecialChars(c.Convert);
    TReadDoc doc(Export(g, c.Mode), c.Mode);
    ASSERT_TRUE(doc.Doc) << c.Name << " " << doc.Errors;
    EXPECT_EQ(doc.Errors, "") << c.Name;
    EXPECT_EQ(Texts(doc.Table()),
              (std::vector<std::vector<std::string>>{{"A&B", "<x>", "a > b", "客户 & 城市"}, {"1", "2", "3", "4"}}))
        << c.Name;
    g->Free();
  }
}

// The declaration's font part, as the style block writes it.
std::string FontCss(TFont* f) {
  std::string css = "font-size:" + std::to_string(f->Size()) + "pt";
  if (f->Style().Contains(TFontStyle::fsItalic)) css += ";font-style: italic";
  if (f->Style().Contains(TFontStyle::fsBold)) css += ";font-weight: bold";
  return css + ";font-family: " + Text(f->Name()) + ";vertical-align: top";
}

// The two modes byte for byte: the HTML mode in its traditional forms, the
// XHTML mode in the XML forms of the same table.
TEST_F(HtmlTable, EachModeWritesItsOwnFormsOfTheSameTable) {
  // The body row is merged across both columns, so only one body cell is written, with a column
  // span of 2. The widths go to the header row only. With word wrap off every cell gets nowrap.
  TFileProbeGrid* g = HeaderedGrid({{u"H1", u"H2"}, {u"a", u""}});
  g->SetWordWrap(false);
  g->MergeCells(0, 1, 2, 1);
  for (Integer w : {30, 40}) g->HTMLSettings()->ColWidths()->Add(w);
  g->HTMLSettings()->SetSummary(u"S");
  g->HTMLSettings()->SetPrefixTag(u"<P>");
  g->HTMLSettings()->SetSuffixTag(u"<Q>");
  const std::string font = ";" + FontCss(g->Font()), fixedFont = ";" + FontCss(g->FixedFont());
  // Class 0 is the fixed look and class 1 the body look, each with its colours resolved to hex.
  const std::string styles = "<style>\r\n.c0 {background-color: " + Hex(g->FixedColor()) +
                             ";color: " + Hex(g->FixedFont()->Color()) + fixedFont + "}\r\n.c1 {background-color: " +
                             Hex(g->Color()) + ";color: " + Hex(g->Font()->Color()) + font + "}\r\n</style>\r\n";
  EXPECT_EQ(Text(Export(g, TMode::HTML)),
            "<P>" + styles +
                "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" SUMMARY=\"S\"  WIDTH=\"100%\">\r\n"
                "<TR><TD class=\"c0\" nowrap WIDTH=30>H1</td><TD class=\"c0\" nowrap WIDTH=40>H2</td></TR>\r\n"
                "<TR><TD class=\"c1\" COLSPAN=\"2\" nowrap>a</td></TR>\r\n"
                "</TABLE><Q>\r\n");
  // Emptying the merged cell shows how an empty cell is written in XHTML: as the numeric entity
  // for a non-breaking space.
  g->SetCells(0, 1, u"");
  // The prefix and suffix tags go out unchanged in both modes, inside the html element in XHTML.
  EXPECT_EQ(Text(Export(g, TMode::XHTML)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n"
            "<P>" + styles +
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" summary=\"S\"  width=\"100%\">\r\n"
                "<tr><td class=\"c0\" nowrap=\"nowrap\" width=\"30\">H1</td>"
                "<td class=\"c0\" nowrap=\"nowrap\" width=\"40\">H2</td></tr>\r\n"
                "<tr><td class=\"c1\" colspan=\"2\" nowrap=\"nowrap\">&#160;</td></tr>\r\n"
                "</table><Q></html>\r\n");
  g->Free();
}

// ---- Pictures ----

TBitmap* Solid(Integer w, Integer h, TColor c) {
  // The caller owns the returned bitmap. It is filled entirely with one colour, so any decoded
  // pixel can be compared to it.
  auto* b = new TBitmap();
  b->SetSize(w, h);
  b->Canvas()->Brush()->SetColor(c);
  b->Canvas()->FillRect(Rect(0, 0, w, h));
  return b;
}

std::string JpegBytes(TBitmap* b) {
  TJPEGImage j;
  // A quality different from the export's makes the byte comparison at 564 meaningful: an export
  // that re-encoded the picture would give other bytes.
  j.SetCompressionQuality(30);  // unlike the export's own compression
  j.Assign(b);
  TMemoryStream s;
  j.SaveToStream(&s);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// The size and centre pixel of a JPEG file, decoded by the platform.
struct TDecoded {
  Integer Width = 0, Height = 0;
  TColor Centre = clNone;
};
TDecoded Decode(const String& file) {
  TJPEGImage j;
  j.LoadFromFile(file);
  TBitmap b;
  b.Assign(&j);
  // Only the centre pixel is checked, since JPEG compression can shift colours, most of all near
  // the edges of a solid block.
  return {b.Width(), b.Height(), b.Canvas()->Pixels(b.Width() / 2, b.Height() / 2)};
}

// Each of the three 8-bit channels may differ by at most 24. Example: pure red against (240, 10,
// 5) passes, while against (200, 0, 0) it fails on red.
bool Near(TColor a, TColor b) {
  const COLORREF x = ColorToRGB(a), y = ColorToRGB(b);
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((x >> shift) & 0xFF) - static_cast<int>((y >> shift) & 0xFF)) > 24) return false;
  return true;
}

class HtmlPictures : public HtmlTable {
 protected:
  void SetUp() override {
    HtmlTable::SetUp();
    // The list holds 16 by 16 entries: index 0 is blue and index 1 is lime, as the decoded colours
    // at 563, 565 and 566 rely on.
    images = new TCustomImageList(16, 16);
    for (TColor c : {clBlue, clLime}) {
      std::unique_ptr<TBitmap> b(Solid(16, 16, c));
      images->Add(b.get(), nullptr);
    }
  }
  void TearDown() override {
    delete images;
    HtmlTable::TearDown();
  }
  // bitmap | image list | JPEG picture | images | data image | check box,
  // then a data image with a bad index.
  TFileProbeGrid* PictureGrid() {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{u"bmp", u"il", u"pic", u"two", u"1", u"cb"}, {u"x", u"", u"", u"", u"9", u""}});
    g->SetGridImages(images);
    std::unique_ptr<TBitmap> red(Solid(8, 6, clRed));
    g->AddBitmap(0, 0, red.release(), false, haLeft, vaTop);
    g->GetCellGraphic(0, 0)->SetCellCreated(true);
    g->AddImageIdx(1, 0, 1, haLeft, vaTop);
    std::unique_ptr<TBitmap> yellow(Solid(10, 4, clYellow));
    // The JPEG bytes are kept so the exported copy can be compared with them exactly.
    jpeg = JpegBytes(yellow.get());
    TBytesStream in(TBytes(reinterpret_cast<const Byte*>(jpeg.data()), jpeg.size()));
    picture = std::make_unique<TPicture>();
    picture->LoadFromStream(&in);
    g->AddPicture(2, 0, picture.get(), false, TStretchMode::noStretch, 0, haLeft, vaTop);
    g->AddMultiImage(3, 0, 0, haLeft, vaTop);
    g->GetCellImages(3, 0)->Add(0);
    g->GetCellImages(3, 0)->Add(1);
    g->AddDataImage(4, 0, 0, haLeft, vaTop);
    g->AddCheckBox(5, 0, true, false);
    g->AddDataImage(4, 1, 0, haLeft, vaTop);
    return g;
  }
  String Img(Integer n) { return dir.Folder() + u"images/img" + IntToStr(n) + u".jpg"; }
  TCustomImageList* images = nullptr;
  std::unique_ptr<TPicture> picture;
  std::string jpeg;
};

TEST_F(HtmlPictures, PictureCellsWriteTheirPicturesAndReferThemInTheCellsOrder) {
  for (TMode m : kModes) {
    TFileProbeGrid* g = PictureGrid();
    // Clearing the folder before each mode makes every checked file come from this export, and
    // keeps a file from the first mode from satisfying the second.
    std::filesystem::remove_all(dir.Path() + "/images");
    TReadDoc doc(Export(g, m), m);
    ASSERT_TRUE(doc.Doc) << Name(m) << " " << doc.Errors;
    EXPECT_EQ(doc.Errors, "") << Name(m);
    const TReadTable t = doc.Table();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(t[0].size(), 6u) << "every column is one cell";
    // Pictures are referred to by file URLs built from the full path in the fixture's folder.
    const auto src = [&](Integer n) { return "file://" + Text(Img(n)); };
    using TV = std::vector<std::string>;
    EXPECT_EQ(t[0][0].Sources, TV{src(1)}) << Name(m);
    EXPECT_EQ(t[0][0].Children, (TV{"#text", "img"})) << "a bitmap follows its text";
    EXPECT_EQ(t[0][1].Sources, TV{src(2)});
    EXPECT_EQ(t[0][1].Children, (TV{"img", "#text"})) << "an image-list picture comes before its text";
    EXPECT_EQ(t[0][2].Sources, TV{src(3)});
    EXPECT_EQ(t[0][3].Sources, (TV{src(4), src(5)}));
    EXPECT_EQ(t[0][3].Children, (TV{"img", "img", "#text"}));
    EXPECT_EQ(t[0][4].Sources, TV{src(6)});
    EXPECT_EQ(t[0][4].Children, TV{"img"}) << "a data image replaces its text";
    EXPECT_EQ(t[0][5].Sources, TV{}) << "a check box is a plain cell";
    EXPECT_EQ(t[0][5].Text, "cb");
    EXPECT_EQ(t[1][4].Sources, TV{}) << "a data image with a bad index";
    // A data image with no valid index writes neither a picture nor its text, leaving the cell
    // empty.
    EXPECT_EQ(t[1][4].Text, kNbsp);

    const TDecoded bmp = Decode(Img(1));
    EXPECT_EQ(bmp.Width, 8);
    EXPECT_EQ(bmp.Height, 6);
    EXPECT_TRUE(Near(bmp.Centre, clRed));
    EXPECT_TRUE(Near(Decode(Img(2)).Centre, clLime));
    EXPECT_EQ(ReadBytes(Img(3)), jpeg) << "a JPEG picture is copied as it is";
    EXPECT_TRUE(Near(Decode(Img(4)).Centre, clBlue));
    EXPECT_TRUE(Near(Decode(Img(6)).Centre, clLime));
    // The cell with the bad index must not make a seventh file.
    EXPECT_FALSE(FileExists(Img(7)));
    g->Free();
  }
}

TEST_F(HtmlPictures, WithoutPicturesOrWithExportImagesOffNoFileIsWrittenAndCellsKeepTheirText) {
  // The check on the working directory's images folder only means something if that folder did not
  // exist before the test.
  const std::filesystem::path cwdImages = std::filesystem::current_path() / "images";
  const bool cwdHadImages = std::filesystem::exists(cwdImages);
  TFileProbeGrid* g = PictureGrid();
  // The writer is driven directly with an empty folder and picture export turned off by its third
  // argument.
  const String withoutPictures = THTMLTableWriter(*g, u"", false).Text();
  g->HTMLSettings()->SetExportImages(false);
  const String imagesOff = Export(g, TMode::HTML);
  for (const String& html : {withoutPictures, imagesOff}) {
    TReadDoc doc(html, TMode::HTML);
    const TReadTable t = doc.Table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(Texts(t)[0], (std::vector<std::string>{"bmp", "il", "pic", "two", "1", "cb"}));
    EXPECT_EQ(Text(html).find("<img"), std::string::npos);
  }
  // Neither text references a picture, and no images folder appears under the fixture's folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/images"));
  if (!cwdHadImages) {
    EXPECT_FALSE(std::filesystem::exists(cwdImages));
  }
  g->Free();
}

TEST_F(HtmlPictures, APicturesFolderThatCannotBeMadeStopsTheExportAndClosesItsProgress) {
  TFileProbeGrid* g = PictureGrid();
  const String blocker = dir.File(u"blocker");
  // Because a file already holds the name, creating "blocker/images" must fail.
  WriteBytes(blocker, "x");  // a file where the folder would go
  g->Log.clear();
  const String folder = blocker + u"/";
  // The message names the folder that could not be made, built as the given folder plus "images".
  EXPECT_EQ(RaisedBy([&] { g->SaveToHTMLString(folder); }),
            (TRaisedError{"Exception", "Cannot create " + Text(folder) + "images"}));
  // The progress log must still end with its closing entry after the exception, so a failed export
  // does not leave its progress open.
  EXPECT_EQ(g->Log.back(), "export done -1");
  g->Free();
}

}  // namespace
