// XML export and import: the document's bytes and shape, read by libxml2
// under the encoding it declares; round trips through LoadFromXML; the
// import's walk (LevelToRow with attributes, single-field records, empty
// elements); the errors of both sides.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>

#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;
using TFields = std::vector<std::vector<std::pair<std::string, std::string>>>;

// The list element's name and its records' fields (name, text) as libxml2
// reads the document, decoded by its own declaration.
struct TParsed {
  // Ok stays false when libxml2 rejects the bytes, and List and Records are then empty.
  bool Ok = false;
  std::string List;
  TFields Records;
};

// The encoding argument is nullptr, so libxml2 decodes by the document's own declaration. NOBLANKS
// drops whitespace-only text between elements, so the root's children are the records and their
// children the fields. xmlNodeGetContent joins all descendant text into a buffer that must be
// released with xmlFree.
TParsed ParseStrictly(const std::string& bytes) {
  TParsed out;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "export.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return out;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  out.Ok = true;
  out.List = reinterpret_cast<const char*>(root->name);
  for (const xmlNode* rec = root->children; rec; rec = rec->next) {
    auto& fields = out.Records.emplace_back();
    for (const xmlNode* f = rec->children; f; f = f->next) {
      xmlChar* text = xmlNodeGetContent(f);
      fields.emplace_back(reinterpret_cast<const char*>(f->name), reinterpret_cast<const char*>(text));
      xmlFree(text);
    }
  }
  return out;
}

class XmlFiles : public ServicesFixture {
 protected:
  // File and Bytes default to the same name, so SaveToXML(File()) writes what Bytes() reads back.
  String File(const char16_t* name = u"t.xml") { return dir.File(name); }
  std::string Bytes(const char* name = "t.xml") { return dir.Read(name); }
  // The caller owns the returned list. Tests hold it in a unique_ptr.
  static TStringList* Names(std::initializer_list<const char16_t*> names) {
    auto* l = new TStringList;
    for (const char16_t* n : names) l->Add(n);
    return l;
  }
  // Loads a document written here into a new grid with FixedRows rows fixed.
  TFileProbeGrid* Loaded(const std::string& xml, Integer fixedRows, bool levelToRow) {
    dir.Write("in.xml", xml);
    TFileProbeGrid* g = makeGrid(1, 1);
    // RowCount is raised first so that there is a row below the fixed ones when FixedRows is set.
    g->SetRowCount(fixedRows + 1);
    g->SetFixedRows(fixedRows);
    g->LoadFromXML(File(u"in.xml"), levelToRow);
    return g;
  }
};

TEST_F(XmlFiles, TheExportWritesOneRecordPerRowWithTheGridsEscapesAndNotifications) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"id", u"name", u""}, {u"1", u"A & B <c> \"d\"", u"x"}, {u"2", u"", u"y"}});
  struct TProgress : TObject {
    std::vector<int> Values;
    void Progress(TObject*, SmallInt p) { Values.push_back(p); }
  } progress;
  g->OnFileProgress = TGridProgressEvent(&progress, &TProgress::Progress);
  std::unique_ptr<TStringList> names(Names({u"Id", u"Name"}));
  // The two names tag the first two columns, and the third falls back to FIELD2 after its column
  // index. Passing true writes empty cells, which appear as an escaped pair of quotes.
  g->SaveToXML(File(), u"customers", u"row", names.get(), true);
  EXPECT_EQ(Bytes(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<customers>\r\n"
            "<row>\r\n<Id>id</Id>\r\n<Name>name</Name>\r\n<FIELD2>&quot;&quot;</FIELD2>\r\n</row>\r\n"
            "<row>\r\n<Id>1</Id>\r\n<Name>A $amp; B &lt;c&gt; &quot;d&quot;</Name>\r\n<FIELD2>x</FIELD2>\r\n</row>\r\n"
            "<row>\r\n<Id>2</Id>\r\n<Name>&quot;&quot;</Name>\r\n<FIELD2>y</FIELD2>\r\n</row>\r\n"
            "</customers>\r\n");
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 0", "export row 1", "export row 2",
                                              "export done -1"}));
  // Three rows give 0, 50 and 100, which matches row * 100 / (3 - 1).
  EXPECT_EQ(progress.Values, (std::vector<int>{0, 50, 100}));
}

TEST_F(XmlFiles, EmptyCellsCoveredCellsAndTheSaveRangeDecideWhichFieldsAreWritten) {
  struct TCase {
    const char* Name;
    bool SaveFixed, ExportEmpty, Quote, Merge;
    std::string Body;
  };
  // When fixed cells are not saved, only row 1 from column 1 onward is written. Its empty cell is
  // left out, and c is tagged FIELD1 because fields count from the save start. With the merge, the
  // cell holding a is covered, so the first record keeps only h.
  const TCase cases[] = {
      {"empty cells left out", true, false, true, false,
       "<R>\r\n<FIELD0>h</FIELD0>\r\n<FIELD1>a</FIELD1>\r\n</R>\r\n<R>\r\n<FIELD0>f</FIELD0>\r\n<FIELD2>c</FIELD2>\r\n</R>\r\n"},
      {"empty cells unquoted", true, true, false, false,
       "<R>\r\n<FIELD0>h</FIELD0>\r\n<FIELD1>a</FIELD1>\r\n<FIELD2></FIELD2>\r\n</R>\r\n"
       "<R>\r\n<FIELD0>f</FIELD0>\r\n<FIELD1></FIELD1>\r\n<FIELD2>c</FIELD2>\r\n</R>\r\n"},
      {"fixed cells not saved: fields counted from the save start", false, false, true, false,
       "<R>\r\n<FIELD1>c</FIELD1>\r\n</R>\r\n"},
      {"covered cells skipped", true, false, true, true,
       "<R>\r\n<FIELD0>h</FIELD0>\r\n</R>\r\n<R>\r\n<FIELD0>f</FIELD0>\r\n<FIELD2>c</FIELD2>\r\n</R>\r\n"},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{u"h", u"a", u""}, {u"f", u"", u"c"}});
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetSaveFixedCells(c.SaveFixed);
    g->SetQuoteEmptyCells(c.Quote);
    if (c.Merge) g->MergeCells(0, 0, 2, 1);
    g->SaveToXML(File(), u"L", u"R", nullptr, c.ExportEmpty);
    EXPECT_EQ(Bytes(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<L>\r\n" + c.Body + "</L>\r\n") << c.Name;
    g->Free();
  }
}

// The bytes follow the declared encoding: libxml2, decoding by the
// declaration, gets every text back; what an encoding lacks is a reference.
TEST_F(XmlFiles, LibxmlReadsTheExportUnderTheEncodingItDeclares) {
  struct TCase {
    const char16_t* Encoding;
    std::string Marker;  // bytes the file must hold
  };
  // Each marker is a run of bytes the file must contain in that encoding. Characters an encoding
  // cannot hold are written as numeric character references.
  const TCase cases[] = {
      {u"ISO-8859-1", "caf\xE9 &#23458;&#25142;"},
      {u"UTF-8", "caf\xC3\xA9 \xE5\xAE\xA2\xE6\x88\xB6"},
      {u"utf-16", std::string("\xFF\xFE<\0?\0", 6)},
      {u"Big5", "&#233; \xAB\xC8\xA4\xE1"},
      {u"windows-1252", "caf\xE9 &#23458;"},
      {u"US-ASCII", "caf&#233; &#23458;"},
      {u"GB18030", " \xBF\xCD"},
  };
  // This character lies outside the 16-bit range, so UTF-16 needs a surrogate pair for it. It must
  // still come back from every encoding.
  const String emoji = u"\U0001F600";
  for (const TCase& c : cases) {
    const std::string name = StringToUtf8(c.Encoding);
    TFileProbeGrid* g = makeGrid();
    // The CRLF inside a cell must survive libxml2's parse unchanged, as the expected fields show.
    Fill(g, {{u"客戶", u"café 客戶"}, {u"a & b", u"l1\r\nl2 " + emoji}});
    g->SetXMLEncoding(c.Encoding);
    g->SaveToXML(File(), u"list", u"rec", nullptr, false);
    const std::string bytes = Bytes();
    EXPECT_NE(bytes.find(c.Marker), std::string::npos) << name;
    const TParsed p = ParseStrictly(bytes);
    ASSERT_TRUE(p.Ok) << name;
    EXPECT_EQ(p.List, "list") << name;
    const TFields expected = {{{"FIELD0", "客戶"}, {"FIELD1", "café 客戶"}},
                              {{"FIELD0", "a $amp; b"}, {"FIELD1", "l1\r\nl2 \U0001F600"}}};
    EXPECT_EQ(p.Records, expected) << name;
    g->Free();
  }
}

TEST_F(XmlFiles, ARoundTripGivesTheGridBack) {
  struct TCase {
    const char* Name;
    bool Quote, ExportEmpty, Descr;
    TRows Expected;  // row 0: the tags
  };
  // The cells hold text that looks like escapes, quotes and a line break. The round trip must give
  // them back unaltered.
  const TRows original = {{u"&lt; & <", u"\"客戶\""}, {u"", u"a\r\nb"}, {u"$x", u"2"}};
  const TCase cases[] = {
      {"quoted empty cells", true, true, false,
       {{u"FIELD0", u"FIELD1"}, {u"&lt; & <", u"\"客戶\""}, {u"", u"a\r\nb"}, {u"$x", u"2"}}},
      {"named fields", true, true, true,
       {{u"Key", u"Value"}, {u"&lt; & <", u"\"客戶\""}, {u"", u"a\r\nb"}, {u"$x", u"2"}}},
      // An empty element takes no column, so the record's later fields move left.
      {"empty cells unquoted", false, true, false,
       {{u"FIELD0", u"FIELD1"}, {u"&lt; & <", u"\"客戶\""}, {u"a\r\nb", u""}, {u"$x", u"2"}}},
      // The record left with one field is stored under the record's name.
      {"empty cells left out", true, false, false,
       {{u"FIELD0", u"FIELD1"}, {u"&lt; & <", u"\"客戶\""}, {u"a\r\nb", u""}, {u"$x", u"2"}}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* out = makeGrid();
    Fill(out, original);
    out->SetQuoteEmptyCells(c.Quote);
    out->SetXMLEncoding(u"Big5");
    std::unique_ptr<TStringList> names(Names({u"Key", u"Value"}));
    out->SaveToXML(File(), u"L", u"R", c.Descr ? names.get() : nullptr, c.ExportEmpty);

    // The import resizes the grid to 2 columns and 4 rows. Tags go in fixed row 0 and the three
    // records in rows 1 to 3.
    TFileProbeGrid* in = makeGrid(7, 9);
    in->SetRowCount(2);
    in->SetFixedRows(1);
    in->SetQuoteEmptyCells(c.Quote);
    in->LoadFromXML(File());
    EXPECT_EQ(in->ColCount(), 2) << c.Name;
    EXPECT_EQ(in->RowCount(), 4) << c.Name;
    EXPECT_EQ(CellsOf(in, 2, 4), c.Expected) << c.Name;
    EXPECT_EQ(in->Log.back(), "bulk done") << c.Name;
    out->Free();
    in->Free();
  }
}

TEST_F(XmlFiles, TheImportWalksLevelsAttributesSingleFieldsAndEmptyElements) {
  struct TCase {
    const char* Name;
    std::string Xml;
    Integer FixedRows;
    bool LevelToRow;
    TRows Expected;
  };
  const std::string records =
      "<list><rec id=\"1\" kind=\"a $amp;lt;\"><name>Chen</name><city>Taipei</city></rec>"
      "<rec id=\"2\"><name>Lin</name><city>Tainan</city></rec></list>";
  // With LevelToRow, a record's attributes fill one row and its children the next. So record 2's
  // attribute row is record 1's children row, and id 2 sits beside Chen and Taipei, while column
  // 1's header stays kind. In the single-field case the record name r heads column 0, and the
  // empty b takes no column, so 3 lands under c.
  const TCase cases[] = {
      {"attributes: a row each, the children on the next", records, 1, true,
       {{u"id", u"kind", u"city"}, {u"1", u"a &lt;", u""}, {u"2", u"Chen", u"Taipei"}, {u"", u"Lin", u"Tainan"}}},
      {"attributes without levels", records, 1, false,
       {{u"id", u"kind", u"name", u"city"}, {u"1", u"a &lt;", u"Chen", u"Taipei"}, {u"2", u"Lin", u"Tainan", u""}}},
      {"levels without attributes", "<l><r><a>1</a><b>2</b></r><r><a>3</a><b>4</b></r></l>", 0, true,
       {{u"1", u"2"}, {u"3", u"4"}}},
      {"a single-field record under the record's name, an empty element taking no column",
       "<l><r><only>x</only></r><r><a>1</a><b/><c>3</c></r></l>", 1, false,
       {{u"r", u"c"}, {u"x", u""}, {u"1", u"3"}}},
      {"blanks between elements are no children", "<l>\n  <r>\n    <a> 1 </a>\n    <b>2</b>\n  </r>\n</l>\n", 0,
       false, {{u" 1 ", u"2"}}},
      // The first record has no attributes and one child: its cell would lie
      // above the grid's first row.
      {"a cell above row 0 is not stored", "<l><a>x</a><b>y</b></l>", 0, true, {{u""}}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = Loaded(c.Xml, c.FixedRows, c.LevelToRow);
    // The sizes come from the expected table, so each expected row must be as long as the first.
    const Integer rows = static_cast<Integer>(c.Expected.size()), cols = static_cast<Integer>(c.Expected[0].size());
    EXPECT_EQ(g->RowCount(), rows) << c.Name;
    EXPECT_EQ(g->ColCount(), cols) << c.Name;
    EXPECT_EQ(CellsOf(g, cols, rows), c.Expected) << c.Name;
    g->Free();
  }
}

// The platform's own document, seen only through its late-bound members
// (as the document of any other server is).
class TLateBoundOnly : public IDispatchLike {
 public:
  // The wrapper forwards only the three late-bound calls to the inner dispatch. The import can
  // reach the document only through those members.
  explicit TLateBoundOnly(IDispatchPtr Inner) : inner_(std::move(Inner)) {}
  Variant GetProperty(StringView Name, std::span<Variant> Args) override { return inner_->GetProperty(Name, Args); }
  void SetProperty(StringView Name, std::span<Variant> Args, const Variant& Value) override {
    inner_->SetProperty(Name, Args, Value);
  }
  Variant Invoke(StringView Name, std::span<Variant> Args) override { return inner_->Invoke(Name, Args); }

 private:
  IDispatchPtr inner_;
};

// The import reads the platform server's tree in place: every document must
// give the cells the walk over the server's members gives (names and texts
// of elements, attributes and namespace declarations, texts in several
// pieces, references, blanks, comments and instructions among records).
TEST_F(XmlFiles, TheServersTreeReadInPlaceGivesWhatItsMembersGive) {
  // The documents mix namespaces, CDATA, comments, processing instructions, references, deep
  // nesting, non-ASCII names, blank text and a root holding only text.
  const char* const documents[] = {
      "<l xmlns=\"urn:a\"><r xmlns:p=\"urn:p\" p:a=\"1\" b=\"  \" c=\"x&amp;y $amp; z\"><p:f>t</p:f><g/></r>"
      "<r><f>2</f><g>3</g></r></l>",
      "<l><r><a><b>x<!--c-->y<![CDATA[]]>z</b></a><c>q<?pi?>w</c></r><r><a><![CDATA[<cd>]]>t</a><b> </b></r></l>",
      "<l><r><a>&lt;&#65;&#x4E2D;$amp;</a><b>&#32;&#10;</b><c>\"\"</c><d><![CDATA[ ]]></d></r></l>",
      "<l><?pi x?><!--c--><r><a>1</a></r>text<r/><r><a>2</a><b>3</b></r></l>",
      "<l><r k=\"1\"><s><t><u>deep</u><v>er</v></t></s><w>1</w></r><r k=\"2\"/></l>",
      "<列表><行 屬性=\"值\"><名>王</名><城>台北</城></行><行><名>李</名></行></列表>",
      "<l>\n  <r>\n    <a> 1 </a>\n  </r>\n  <r><a>only</a></r>\n</l>",
      "<only>one text</only>",
  };
  for (const char* xml : documents)
    for (int flags = 0; flags < 8; ++flags) {
      // Bit 1 sets levelToRow, bit 2 sets saveFixed and bit 4 sets quote, so the loop covers all 8
      // combinations for each document.
      const bool levelToRow = flags & 1, saveFixed = flags & 2, quote = flags & 4;
      dir.Write("in.xml", xml);
      const auto load = [&] {
        TFileProbeGrid* g = makeGrid(1, 1);
        g->SetRowCount(2);
        g->SetFixedRows(1);
        g->SetSaveFixedCells(saveFixed);
        g->SetQuoteEmptyCells(quote);
        g->LoadFromXML(File(u"in.xml"), levelToRow);
        return g;
      };
      TFileProbeGrid* inPlace = load();
      // The real server is created before the guard. The guard's factory then hands out that same
      // server, wrapped so that only its late-bound members are seen.
      const Variant real = CreateOleObject(u"Microsoft.XMLDOM");
      TFileProbeGrid* late = nullptr;
      {
        TOleServerGuard guard(
            u"Microsoft.XMLDOM",
            TOleServer{[real] { return IDispatchPtr(std::make_shared<TLateBoundOnly>(real.AsDispatch())); }, nullptr,
                       nullptr});
        // The guard's scope ends right after this load, so later loads, including the next
        // iteration's inPlace, use the normal server again.
        late = load();
      }
      SCOPED_TRACE(std::string(xml) + " flags " + std::to_string(flags));
      // These are ASSERTs, so a size mismatch stops the iteration before the cells are compared.
      ASSERT_EQ(inPlace->ColCount(), late->ColCount());
      ASSERT_EQ(inPlace->RowCount(), late->RowCount());
      EXPECT_EQ(CellsOf(inPlace, inPlace->ColCount(), inPlace->RowCount()),
                CellsOf(late, late->ColCount(), late->RowCount()));
      inPlace->Free();
      late->Free();
    }
}

TEST_F(XmlFiles, ImportErrorsNameTheirCause) {
  dir.Write("bad.xml", "<a>\n<b>\n</a>\n");
  dir.Write("good.xml", "<a><b>1</b></a>");
  struct TCase {
    const char* Name;
    const char16_t* File;
    bool ServerMissing;
    TRaisedError Error;
  };
  const TCase cases[] = {
      {"missing file", u"none.xml", false, {"Exception", "XML file not found"}},
      {"missing server", u"good.xml", true, {"Exception", "XMLDOM server component not found"}},
      {"parse error", u"bad.xml", false, {"Exception", "XMLDOM Parsing error 76 on line 3"}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(3, 3);
    g->SetCells(2, 2, u"kept");
    std::optional<TOleServerGuard> guard;
    // The optional holds a guard only for the case that hides the server. The guard ends with the
    // iteration.
    if (c.ServerMissing) guard.emplace(u"Microsoft.XMLDOM", std::nullopt);
    EXPECT_EQ(RaisedBy([&] { g->LoadFromXML(File(c.File)); }), c.Error) << c.Name;
    EXPECT_EQ(g->Cells(2, 2), u"kept") << c.Name;
    // Every failure happens before loading starts, so the grid logs nothing.
    EXPECT_TRUE(g->Log.empty()) << c.Name;
    g->Free();
  }
}

// A load the fake server fails says what the server reported.
TEST_F(XmlFiles, AFailedLoadReportsTheServersCodeAndLine) {
  dir.Write("a.xml", "<a/>");
  TFakeAutomation fake(u"Microsoft.XMLDOM");
  // The message is built from the parseError code and line that the server reports.
  fake.Answer(u"parseError.errorCode", 5);
  fake.Answer(u"parseError.line", 12);
  TFileProbeGrid* g = makeGrid();
  EXPECT_EQ(RaisedBy([&] { g->LoadFromXML(File(u"a.xml")); }),
            (TRaisedError{"Exception", "XMLDOM Parsing error 5 on line 12"}));
}

TEST_F(XmlFiles, ExportErrorsLeaveTheOldFileAsItWas) {
  // t.xml must still read "old" after every failed export. plain is a file, so plain/t.xml cannot
  // be created.
  dir.Write("t.xml", "old");
  dir.Write("plain", "a file, not a folder");
  struct TCase {
    const char* Name;
    const char16_t* Encoding;
    const char16_t* Tag;
    const char16_t* Target;
    TRaisedError Error;
  };
  const TCase cases[] = {
      {"unknown encoding", u"KOI9-X", u"R", u"t.xml", {"EVynGridError", "Unknown XML encoding \"KOI9-X\""}},
      // The declaration would name what no parser knows.
      {"a name with a blank", u" UTF-8", u"R", u"t.xml", {"EVynGridError", "Unknown XML encoding \" UTF-8\""}},
      // The markup is ASCII: a code page that writes ASCII otherwise is refused.
      {"UTF-16 big-endian by code page", u"cp1201", u"R", u"t.xml",
       {"EVynGridError", "Unknown XML encoding \"cp1201\""}},
      {"a tag the encoding cannot hold", u"ISO-8859-1", u"客戶", u"t.xml",
       {"EVynGridError", "The XML tag 客戶 cannot be written in ISO-8859-1"}},
      {"a file that cannot be made", u"UTF-8", u"R", u"plain/t.xml",
       {"EVynGridError", "Cannot Create file " + StringToUtf8(dir.File(u"plain/t.xml"))}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{u"x"}});
    g->SetXMLEncoding(c.Encoding);
    EXPECT_EQ(RaisedBy([&] { g->SaveToXML(File(c.Target), u"L", c.Tag, nullptr, false); }), c.Error) << c.Name;
    // Even in the last case, t.xml is checked, which shows that a failed export writes nothing to
    // it.
    EXPECT_EQ(Bytes(), "old") << c.Name;
    g->Free();
  }
  EXPECT_EQ(dir.Read("plain"), "a file, not a folder");
}

}  // namespace
