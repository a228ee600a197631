// The HTML file and the clipboard's HTML copy: the bytes around the table
// by mode and text (ASCII as it is, anything else UTF-8 with a mark),
// appending to files of every form, header and footer files, the errors and
// the old file kept, the opener for Show and AutoPreview; the clipboard's
// block, its offsets in UTF-8 bytes and its text beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"

namespace {

// Files that are not plain ASCII are expected to start with these bytes followed by the UTF-8
// text; ASCII files carry no prefix.
const std::string kMark = "\xEF\xBB\xBF";

// Records the desktop opener's requests while alive.
struct OpenerRecorder {
  // Every request that reaches the replacement handler, in arrival order, for as long as the
  // recorder lives.
  std::vector<TShellExecuteRequest> Requests;
  TShellExecuteHandler Old;
  OpenerRecorder() {
    // The previous handler comes back from the setter and is kept in Old for the destructor. The
    // lambda captures this, so the recorder must stay in place until it is destroyed.
    Old = SetShellExecuteHandler([this](const TShellExecuteRequest& r) -> HINSTANCE {
      Requests.push_back(r);
      return static_cast<HINSTANCE>(42);
    });
  }
  // Each case builds its own recorder inside the loop body. The previous handler is therefore
  // restored at the end of every round, and the next case starts with no requests.
  ~OpenerRecorder() { SetShellExecuteHandler(Old); }
};

class HtmlFile : public ClipboardFixture {
 protected:
  String File(const char16_t* name = u"t.html") { return dir.File(name); }
  // The names in the test folder, the given one aside.
  std::vector<std::string> FolderNames() {
    // Lists the file name of every entry in the test folder. The names are sorted so comparisons
    // do not depend on the order the directory iterator returns them.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Narrows each UTF-16 unit to one byte. This only gives the file's bytes when every unit is
  // below 0x80, which callers check before using it.
  static std::string Ascii(const String& s) { return std::string(s.begin(), s.end()); }
  // The expected bytes of a non-ASCII file: the mark, then the document's UTF-8.
  static std::string Utf8Marked(const String& s) { return kMark + StringToUtf8(s); }
};

TEST_F(HtmlFile, TheFileIsTheTextItselfWhenAsciiAndUtf8WithAMarkOtherwise) {
  struct TCase {
    const char* Name;
    String Cell;
    bool XHTML;
    bool Marked;
  };
  // Marked is true exactly for the cells holding a unit at or above 0x80. Those include the XHTML
  // variant, so the mode alone never decides the encoding.
  const TCase cases[] = {
      {"ASCII", u"abc", false, false},
      {"ASCII, XHTML", u"abc", true, false},
      {"Chinese, which ANSI holds", u"客戶", false, true},
      {"Chinese, XHTML", u"客戶", true, true},
      {"Big5 bytes that read as UTF-8", u"纂", false, true},
      {"a character no ANSI code page here holds", u"한", false, true},
      {"Latin-1", u"café", false, true},
      {"a character beyond the first plane", u"a\U0001F600b", false, true},
      {"a lone surrogate, written as U+FFFD", String(u"a") + Char(0xD800) + u"b", false, true},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(2, 2);
    Fill(g, {{c.Cell, u"x"}, {u"1", u"2"}});
    g->HTMLSettings()->SetXHTML(c.XHTML);
    g->SaveToHTML(File());
    // The document text that the written file's bytes must match.
    const String html = g->SaveToHTMLString(dir.Folder());
    EXPECT_EQ(ReadBytes(File()), c.Marked ? Utf8Marked(html) : Ascii(html)) << c.Name;
    // The String document still holds the cell unchanged, even the lone surrogate. Any replacement
    // therefore happens in the UTF-8 encoding, which is the same one Utf8Marked applies to the
    // expected bytes.
    EXPECT_NE(html.find(c.Cell), String::npos) << c.Name;
    g->Free();
  }
}

// The exported file, byte for byte, for grids of every kind the writer
// tells apart: plain columns (whose looks are taken once per column), cells
// of their own look, merged areas, hidden columns, widths, every text form
// (markup characters, line breaks, blanks, other scripts, a lone
// surrogate) and every setting that rewrites texts; and grids whose file
// is ASCII alone or is not only by its header row, fixed rows, footers and
// a save handler. The bytes were written by the export as it was before it
// built its rows from pieces kept per column and before it wrote the style
// block ahead of the table, and must not change.
namespace {
// Every text is below 0x80 but still has markup characters, a CR, blanks and link-like texts.
// Cases filled with these rows test the unmarked file.
const std::vector<std::vector<String>> kAsciiRows = {
    {u"name", u"city", u"phone", u"note"},
    {u"Wang", u"Taipei", u"02-2345", u"a < b & c > d"},
    {u"   ", u"", u"line one\rline two", u"mailto:x@y.tw"},
    {u"x", u"y", u"http://example.tw/x", u"z"},
    {u"1", u"2", u"3", u"<b>bold</b>"},
};
}  // namespace

TEST_F(HtmlFile, TheFileKeepsItsBytesForEveryKindOfGrid) {
  struct TCase {
    const char* Name;
    std::function<void(TVynStringGrid*)> Setup;
  };
  const TCase cases[] = {
      {"plain", [](TVynStringGrid*) {}},
      {"header_row_and_widths",
       [](TVynStringGrid* g) {
         g->SetFixedRows(1);
         g->HTMLSettings()->ColWidths()->Add(40);
         g->HTMLSettings()->ColWidths()->Add(70);
       }},
      {"widths_on_every_row",
       [](TVynStringGrid* g) {
         g->SetFixedRows(0);
         g->HTMLSettings()->ColWidths()->Add(55);
       }},
      {"own_looks",
       [](TVynStringGrid* g) {
         g->SetCellBrushColor(1, 2, clRed);
         g->SetCellFontColor(2, 3, clBlue);
         g->SetCellHAlignment(0, 4, TAlignment::taRightJustify);
       }},
      {"merged_and_hidden",
       [](TVynStringGrid* g) {
         g->MergeCells(1, 1, 2, 2);
         g->HideColumn(3);
       }},
      {"xhtml", [](TVynStringGrid* g) { g->HTMLSettings()->SetXHTML(true); }},
      {"special_chars_and_spaces",
       [](TVynStringGrid* g) {
         g->HTMLSettings()->SetConvertSpecialChars(true);
         g->HTMLSettings()->SetNonBreakingText(true);
       }},
      {"links", [](TVynStringGrid* g) { g->SetURLShow(true); }},
      {"ascii_only", [](TVynStringGrid* g) { Fill(g, kAsciiRows); }},
      {"ascii_body_chinese_header",
       [](TVynStringGrid* g) {
         Fill(g, kAsciiRows);
         g->SetFixedRows(1);
         g->SetCells(1, 0, u"城市");
       }},
      {"xhtml_latin_header_ascii_body",
       [](TVynStringGrid* g) {
         Fill(g, kAsciiRows);
         g->SetFixedRows(1);
         g->SetCells(3, 0, u"café");
         g->HTMLSettings()->SetXHTML(true);
       }},
      {"ascii_body_chinese_suffix",
       [](TVynStringGrid* g) {
         Fill(g, kAsciiRows);
         g->HTMLSettings()->SetSuffixTag(u"<p>完</p>");
       }},
      {"chinese_only_in_the_last_row",
       [](TVynStringGrid* g) {
         Fill(g, kAsciiRows);
         g->SetCells(3, 4, u"備註");
       }},
      {"fixed_rows_fixed_col_and_footers",
       [](TVynStringGrid* g) {
         g->SetRowCount(7);
         g->SetCells(0, 5, u"小計");
         g->SetCells(2, 6, u"合計");
         g->SetFixedCols(1);
         g->SetFixedRows(2);
         g->SetFixedFooters(1);
         g->SetFixedColor(clYellow);
       }},
      {"save_handler",
       [](TVynStringGrid* g) {
         Fill(g, kAsciiRows);
         // Rewrites the one cell at column 2, row 3 while it is saved. It is static so the object
         // still exists when the event fires after Setup returns.
         struct THandler : TObject {
           void Save(TObject*, Integer ACol, Integer ARow, String& Value) {
             if (ACol == 2 && ARow == 3) Value = u"改";
           }
         };
         static THandler handler;
         g->OnSaveCell = TCellSaveLoadEvent(&handler, &THandler::Save);
       }},
  };
  // Starting contents for every case, with Chinese, a pair beyond the first plane and a lone
  // surrogate, so most cases give a marked file. Cases that call Fill with kAsciiRows replace
  // them.
  const std::vector<std::vector<String>> rows = {
      {u"客戶", u"城市", u"電話", u"備註"},
      {u"王小明", u"台北市", u"02-2345", u"a < b & c > d"},
      {u"   ", u"", u"line one\rline two", u"mailto:x@y.tw"},
      {u"a\U0001F600b", String(u"lone ") + Char(0xD800), u"http://example.tw/x", u"café"},
      {u"1", u"2", u"3", u"<b>bold</b>"},
  };
  // Each case's expected file is read from the html subfolder of the data folder, named by the
  // case's Name.
  const std::string folder = std::string(FERROWICK_SERVICES_DATA) + "/html/";
  for (const TCase& c : cases) {
    // Owned by unique_ptr with no owner component, so each case's grid is destroyed at the end of
    // its round.
    auto g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetColCount(4);
    g->SetRowCount(static_cast<Integer>(rows.size()));
    Fill(g.get(), rows);
    c.Setup(g.get());
    g->SaveToHTML(File());
    const std::string bytes = ReadBytes(File());
    const std::string expected = ReadBytes(Utf8ToString(folder + c.Name + ".html"));
    // An empty read stops the case instead of comparing the export against nothing.
    ASSERT_FALSE(expected.empty()) << c.Name;
    // The first differing byte's offset feeds the failure message. If one side is a prefix of the
    // other, it equals the shorter length.
    const auto diff = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    EXPECT_EQ(bytes, expected) << c.Name << ": first difference at byte " << (diff.first - bytes.begin());
  }
}

// A large body, written in pieces straight after the style block, or
// through a temporary file while the style block is made (a cell with a
// look of its own): the rows must come out whole and in order, after the
// style block.
TEST_F(HtmlFile, ALargeBodyComesOutWholeAndInOrderAfterTheStyleBlock) {
  // Each cell has at least 301 characters, so 240000 rows carry over 72 million bytes of cell text
  // alone. That is above the 64 MiB floor checked below.
  constexpr Integer kRows = 240000;
  for (const bool ownLook : {false, true}) {
    SCOPED_TRACE(ownLook ? "a cell of its own look" : "looks by column");
    auto g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(1);
    g->SetRowCount(kRows);
    const String filler(300, u'x');
    for (Integer r = 0; r < kRows; ++r) g->SetCells(0, r, IntToStr(r) + filler);
    // The one non-ASCII cell forces the whole file into the marked form.
    g->SetCells(0, kRows / 2, u"台北" + filler);
    if (ownLook) g->SetCellFontColor(0, kRows - 1, clBlue);
    g->SaveToHTML(File());
    const std::string bytes = ReadBytes(File());
    // 64 << 20 is 67108864 bytes.
    ASSERT_GT(bytes.size(), std::size_t(64) << 20);
    // rfind starting at position 0 only matches a mark at the very start of the file.
    EXPECT_EQ(bytes.rfind(kMark, 0), 0u) << "not ASCII: marked";
    const std::size_t table = bytes.find("<TABLE");
    ASSERT_NE(table, std::string::npos);
    // Looks for a closing style tag at or before the table's start.
    EXPECT_NE(bytes.rfind("</style>", table), std::string::npos) << "the style block comes first";
    const std::string filler8(filler.begin(), filler.end());
    // at moves to each row's end, so each search starts past the previous row and the rows must
    // appear in order.
    std::size_t at = table, rows = 0;
    for (Integer r = 0; r < kRows; ++r) {
      // The bytes each row must end with before its closing tag: the row number or the middle
      // row's fixed bytes, then the filler, then the cell's closing tag.
      const std::string text = (r == kRows / 2 ? "\xE5\x8F\xB0\xE5\x8C\x97" : std::to_string(r)) + filler8 + "</td>";
      const std::size_t row = bytes.find("<TR>", at);
      ASSERT_NE(row, std::string::npos) << "row " << r;
      const std::size_t end = bytes.find("</TR>", row);
      ASSERT_EQ(bytes.compare(end - text.size(), text.size(), text), 0) << "row " << r;
      at = end;
      ++rows;
    }
    EXPECT_EQ(rows, static_cast<std::size_t>(kRows));
    // Nothing after the last expected row may open another row.
    EXPECT_EQ(bytes.find("<TR>", at), std::string::npos);
  }
}

TEST_F(HtmlFile, HeaderAndFooterLinesSurroundTheTableAndAreSkippedWhenTheyCannotBeRead) {
  struct TCase {
    const char* Name;
    // For example, a Header of "-" leaves head.txt absent for that case.
    std::string Header, Footer;  // file bytes; "-" for no file
    String HeaderLines, FooterLines;
  };
  const TCase cases[] = {
      {"both, line ends made CR LF", "<html>\n<body>", "</body>\r</html>\r\n", u"<html>\r\n<body>\r\n",
       u"</body>\r\n</html>\r\n"},
      {"header in UTF-8 without a mark", "<h1>" + StringToUtf8(u"報表") + "</h1>\r\n", "-", u"<h1>報表</h1>\r\n", u""},
      {"header in Big5", "<h1>" + EncodeCodePage(u"報表", 950) + "</h1>", "-", u"<h1>報表</h1>\r\n", u""},
      {"footer with a mark", "-", kMark + StringToUtf8(u"頁尾"), u"", u"頁尾\r\n"},
      {"neither file exists", "-", "-", u"", u""},
      // Long enough for the pair's halves to meet where the writer cuts
      // the text into pieces.
      {"a character beyond 16 bits far into the file", std::string(65535, 'a') + StringToUtf8(u"𠀀"), "-",
       String(65535, u'a') + u"𠀀\r\n", u""},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(1, 1);
    Fill(g, {{u"a"}});
    g->HTMLSettings()->SetHeaderFile(File(u"head.txt"));
    g->HTMLSettings()->SetFooterFile(File(u"foot.txt"));
    // Removes both files first so a file from an earlier case cannot leak into this one. Removing
    // a missing file is not an error.
    std::filesystem::remove(dir.File("head.txt"));
    std::filesystem::remove(dir.File("foot.txt"));
    if (c.Header != "-") dir.Write("head.txt", c.Header);
    if (c.Footer != "-") dir.Write("foot.txt", c.Footer);
    g->SaveToHTML(File());
    // HeaderLines and FooterLines give the text as the file must hold it: a lone LF or CR becomes
    // CR LF, and a last line gains one.
    const String text = c.HeaderLines + g->SaveToHTMLString(dir.Folder()) + c.FooterLines;
    // The header and footer count too. In the Big5 header case the header alone makes the file
    // marked UTF-8.
    const bool ascii = std::all_of(text.begin(), text.end(), [](Char ch) { return ch < 0x80; });
    EXPECT_EQ(ReadBytes(File()), ascii ? Ascii(text) : Utf8Marked(text)) << c.Name;
    g->Free();
  }
}

TEST_F(HtmlFile, AppendingReadsTheOldFileByItsMarkElseAsAnsiAndWritesItWholeByTheSameRule) {
  struct TCase {
    const char* Name;
    std::string Old;  // "-": no file
    String OldText;
    String Cell;
  };
  const TCase cases[] = {
      {"no file", "-", u"", u"abc"},
      {"ASCII to ASCII: bytes appended", "<p>old</p>\r\n", u"<p>old</p>\r\n", u"abc"},
      {"ASCII, then Chinese", "<p>old</p>\r\n", u"<p>old</p>\r\n", u"客戶"},
      {"UTF-8 with a mark, then ASCII", kMark + StringToUtf8(u"<p>舊</p>"), u"<p>舊</p>", u"abc"},
      // Valid UTF-8 too, but without a mark the old file is ANSI.
      {"Big5 without a mark, then ASCII", EncodeCodePage(u"<p>纂</p>", 950), u"<p>纂</p>", u"abc"},
      {"UTF-16 with a mark, then ASCII", std::string("\xFF\xFE<\0p\0>\0-N", 10), u"<p>中", u"abc"},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(1, 1);
    Fill(g, {{c.Cell}});
    std::filesystem::remove(dir.File("t.html"));
    if (c.Old != "-") dir.Write("t.html", c.Old);
    g->AppendToHTML(File());
    const String html = g->SaveToHTMLString(dir.Folder());
    const String text = c.OldText + html;
    const bool ascii = std::all_of(text.begin(), text.end(), [](Char ch) { return ch < 0x80; });
    // An all-ASCII result keeps the old bytes and appends the new ones. Otherwise the old file is
    // decoded and the whole file rewritten as mark plus UTF-8. For example, Big5 "<p>纂</p>"
    // followed by "abc" becomes the mark, then UTF-8 of the old text and the new document.
    const std::string old = c.Old == "-" ? "" : c.Old;
    EXPECT_EQ(ReadBytes(File()), ascii ? old + Ascii(html) : Utf8Marked(text)) << c.Name;
    g->Free();
  }
}

TEST_F(HtmlFile, AFileThatCannotBeWrittenIsReportedBeforeTheExportAndTheOldFileStaysWhole) {
  TFileProbeGrid* g = makeGrid(1, 1);
  Fill(g, {{u"a"}});
  dir.Write("plain.txt", "x");
  // Creates a directory named folder.html, so that target exists but is no file.
  ForceDirectories(File(u"folder.html"));
  struct TCase {
    const char* Name;
    String Target;
    bool Append;
    bool Exported;  // whether the export ran before the failure showed
  };
  const TCase cases[] = {
      {"a folder under a plain file", File(u"plain.txt/t.html"), false, false},
      {"appending under a plain file", File(u"plain.txt/t.html"), true, false},
      {"a folder as the file", File(u"folder.html"), false, true},
      {"appending to a folder", File(u"folder.html"), true, false},
  };
  // Counts save events so each case can tell whether cells were exported before the error
  // surfaced.
  struct TCounter : TObject {
    int Cells = 0;
    void Save(TObject*, Integer, Integer, String&) { ++Cells; }
  } counter;
  g->OnSaveCell = TCellSaveLoadEvent(&counter, &TCounter::Save);
  for (const TCase& c : cases) {
    counter.Cells = 0;
    const auto save = [&] { c.Append ? g->AppendToHTML(c.Target) : g->SaveToHTML(c.Target); };
    // The reported message carries the target path as given.
    EXPECT_EQ(RaisedBy(save), (TRaisedError{"EVynGridError", "Cannot Create file " + Text(c.Target)})) << c.Name;
    EXPECT_EQ(counter.Cells > 0, c.Exported) << c.Name;
  }
  // Failed writes to the folder's name leave the folder in place.
  EXPECT_TRUE(DirectoryExists(File(u"folder.html")));

  // An export that fails half way leaves the old file and no other.
  dir.Write("keep.html", "old");
  // Throws on the first cell saved, cutting the export off part way.
  struct H : TObject {
    void Save(TObject*, Integer, Integer, String&) { throw Exception(u"interrupted"); }
  } h;
  g->OnSaveCell = TCellSaveLoadEvent(&h, &H::Save);
  for (bool append : {false, true}) {
    EXPECT_EQ(
        RaisedBy([&] { append ? g->AppendToHTML(File(u"keep.html")) : g->SaveToHTML(File(u"keep.html")); }).Message,
        "interrupted");
    // Both saving and appending leave the old content as it was.
    EXPECT_EQ(dir.Read("keep.html"), "old");
  }
  // Only the three entries made by this test remain, so no temporary or partial file is left
  // behind.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"folder.html", "keep.html", "plain.txt"}));
}

TEST_F(HtmlFile, ShowAndAutoPreviewOpenTheFileOnceWithTheApplicationsWindow) {
  struct TCase {
    const char* Name;
    bool Append, Show, AutoPreview;
    std::size_t Opened;
  };
  // Show is a SaveToHTML argument only. Appending opens a file only through AutoPreview, and Show
  // with AutoPreview still opens it once.
  const TCase cases[] = {
      {"neither", false, false, false, 0},    {"Show", false, true, false, 1},
      {"AutoPreview", false, false, true, 1}, {"both", false, true, true, 1},
      {"append", true, false, false, 0},      {"append with AutoPreview", true, false, true, 1},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(1, 1);
    Fill(g, {{u"a"}});
    g->HTMLSettings()->SetAutoPreview(c.AutoPreview);
    OpenerRecorder opener;
    // The second argument is the Show flag.
    c.Append ? g->AppendToHTML(File()) : g->SaveToHTML(File(), c.Show);
    ASSERT_EQ(opener.Requests.size(), c.Opened) << c.Name;
    for (const TShellExecuteRequest& r : opener.Requests) {
      EXPECT_EQ(r.Operation, u"open") << c.Name;
      EXPECT_EQ(r.File, File()) << c.Name;
      EXPECT_EQ(r.Wnd, Application->Handle()) << c.Name;
    }
    g->Free();
  }
  // A file that could not be written is not opened.
  TFileProbeGrid* g = makeGrid(1, 1);
  g->HTMLSettings()->SetAutoPreview(true);
  dir.Write("plain.txt", "x");
  OpenerRecorder opener;
  EXPECT_EQ(RaisedBy([&] { g->SaveToHTML(File(u"plain.txt/t.html"), true); }).ClassName, "EVynGridError");
  EXPECT_TRUE(opener.Requests.empty());
}

// ---- The clipboard ----------------------------------------------------------------------------

// A number of the clipboard header ("StartFragment:" and the digits).
std::size_t HeaderNumber(const std::string& Doc, const std::string& Label) {
  // Only a label that comes before the doctype counts. Up to ten characters after the colon are
  // read, and stoul stops at the first non-digit; for example "StartHTML:0000000105" gives 105.
  const std::size_t at = Doc.find(Label + ":");
  if (at == std::string::npos || at > Doc.find("<!DOCTYPE")) return std::string::npos;
  return std::stoul(Doc.substr(at + Label.size() + 1, 10));
}

TEST_F(HtmlFile, TheClipboardBlockHoldsTheDocumentInUtf8WithOffsetsPointingAtTheFragment) {
  TClipProbeGrid* g = makeClipGrid(3, 2, {{u"客戶", u"地址", u"a&b"}, {u"台北市", u"1", u"2"}});
  // The last clipboard operation is set to a cut beforehand. The final check then shows the HTML
  // copy leaves it untouched.
  GridStateOf(*g).FClipLastOp = TClipOperation::coCut;
  // Text and an RTF block are placed first, to show that the copy replaces all earlier formats.
  PutExternal("earlier text", {{u"Rich Text Format", "{\\rtf1 x}"}});
  g->CopyToClipBoardAsHTML();

  String doc = g->SaveToHTMLString(String());
  // The fragment is taken before MakeClipboardHTML rewrites doc in place with its header.
  const std::string fragment = StringToUtf8(doc);
  MakeClipboardHTML(doc);
  const std::string block = NamedBlock(u"HTML Format");
  ASSERT_FALSE(block.empty());
  // The block ends in one NUL, which is stripped next; no other NUL may appear inside.
  EXPECT_EQ(block.back(), '\0') << "the block ends with a NUL";
  const std::string bytes = block.substr(0, block.size() - 1);
  EXPECT_EQ(bytes, StringToUtf8(doc));
  EXPECT_EQ(bytes.find('\0'), std::string::npos);

  // The offsets index the UTF-8 byte string. "台北市" takes nine bytes there but three UTF-16 units,
  // so offsets counted in units would miss the fragment.
  const std::size_t startHtml = HeaderNumber(bytes, "StartHTML"), endHtml = HeaderNumber(bytes, "EndHTML");
  const std::size_t start = HeaderNumber(bytes, "StartFragment"), end = HeaderNumber(bytes, "EndFragment");
  ASSERT_LE(end, bytes.size());
  ASSERT_LE(start, end);
  EXPECT_EQ(bytes.substr(start, end - start), fragment);
  EXPECT_NE(fragment.find(StringToUtf8(u"台北市")), std::string::npos);
  EXPECT_EQ(bytes.substr(startHtml, 9), "<!DOCTYPE");
  // EndHTML must equal the byte length without the trailing NUL.
  EXPECT_EQ(endHtml, bytes.size());

  // The same document is the text; what was there before is gone.
  EXPECT_EQ(Clipboard()->AsText(), doc);
  EXPECT_EQ(NamedBlock(u"Rich Text Format"), "");
  EXPECT_TRUE(GridStateOf(*g).FClipLastOp == TClipOperation::coCut) << "the copy is no copy of cells to paste";
}

TEST_F(HtmlFile, TheClipboardCopyWritesNoPictureFiles) {
  TClipProbeGrid* g = makeClipGrid(2, 1, {{u"圖片", u"b"}});
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(8, 8);
  g->AddBitmap(0, 0, bmp.get(), false, TCellHAlign::haLeft, TCellVAlign::vaTop);
  const String work = GetCurrentDir();
  // Any picture written by relative path would land in the test folder, where FolderNames would
  // see it.
  ASSERT_TRUE(SetCurrentDir(dir.Folder()));
  try {
    g->CopyToClipBoardAsHTML();
  } catch (...) {
    SetCurrentDir(work);
    throw;
  }
  SetCurrentDir(work);
  // gtest evaluates the streamed message only when the check fails, so front() is reached only for
  // a non-empty list.
  EXPECT_TRUE(FolderNames().empty()) << FolderNames().front();
  const String text = Clipboard()->AsText();
  EXPECT_NE(text.find(u"圖片"), String::npos);
  EXPECT_EQ(text.find(u"<img"), String::npos);
}

TEST_F(HtmlFile, AClipboardHeldByAnotherWindowRaisesAndLeavesItsContent) {
  TClipProbeGrid* g = makeClipGrid(1, 1, {{u"a"}});
  Clipboard()->SetAsText(u"kept");
  // Opening the clipboard with the form's window makes it held by another owner during the copy.
  ASSERT_TRUE(OpenClipboard(form->Handle()));
  const TRaisedError raised = RaisedBy([&] { g->CopyToClipBoardAsHTML(); });
  // Closed before the checks so reading the clipboard afterwards can succeed.
  CloseClipboard();
  EXPECT_EQ(raised, (TRaisedError{"EClipboardException", "Cannot open clipboard"}));
  EXPECT_EQ(Clipboard()->AsText(), u"kept");
  EXPECT_EQ(NamedBlock(u"HTML Format"), "");
}

}  // namespace
