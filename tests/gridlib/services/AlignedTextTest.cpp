// Aligned text: widths, alignments, multi-line cells and their extra lines,
// hidden columns and fixed cells, the file's encoding, appending, and what
// an error leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ServicesFixture.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"

namespace {

using TRows = std::vector<std::vector<String>>;

// Answers the grid's alignment question by column.
struct TColumnAligner : TObject {
  // Maps a column index to the horizontal alignment given for it. Columns not in the map leave H
  // as the grid passed it in.
  std::map<Integer, TAlignment> ByColumn;
  // The signature matches TGridAlignEvent. The row and the vertical alignment are ignored.
  void Align(TObject*, Integer, Integer ACol, TAlignment& H, TVAlignment&) {
    auto it = ByColumn.find(ACol);
    if (it != ByColumn.end()) H = it->second;
  }
};

// Builds a UTF-16 little-endian file image: the FF FE mark, then each code unit with its low byte
// first.
std::string Utf16WithMark(const String& s) {
  std::string bytes = "\xFF\xFE";
  for (Char ch : s) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>(ch >> 8);
  }
  return bytes;
}

class AlignedText : public ServicesFixture {
 protected:
  // The ANSI code page is set after the base setup, so every non-Unicode save in these tests
  // encodes with code page 950.
  void SetUp() override {
    ServicesFixture::SetUp();
    FormatSettings().AnsiCodePage = 950;  // Big5
  }
  String File(const char16_t* name = u"t.txt") { return dir.File(name); }
  // Fills the grid first and installs the shared aligner last. The aligner outlives each grid, so
  // a test must set ByColumn before it saves.
  TFileProbeGrid* Grid(const TRows& rows) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, rows);
    g->OnGetAlignment = TGridAlignEvent(&aligner, &TColumnAligner::Align);
    return g;
  }
  TColumnAligner aligner;
};

TEST_F(AlignedText, ColumnsAreAsWideAsTheirLongestLineAndCellsAlignInThem) {
  constexpr auto L = TAlignment::taLeftJustify, R = TAlignment::taRightJustify, C = TAlignment::taCenter;
  struct TCase {
    const char* Name;
    TRows Cells;
    std::map<Integer, TAlignment> Align;
    bool Multi;
    std::string Bytes;
  };
  // In the first case column 0 is two wide ("cc") and column 1 is three wide ("bbb"), so "a" is
  // padded to two places plus the separator, giving "a  bbb ". In the centred case "ab" in a
  // five-wide column gets two spaces on each side and fills six places, so "z" follows with no
  // separator. Extra lines carry no trailing pad or separator, as in "   b2".
  const TCase cases[] = {
      {"one space after each column", {{u"a", u"bbb"}, {u"cc", u"d"}}, {}, false, "a  bbb \r\ncc d   \r\n"},
      {"right-aligned numbers pad in front", {{u"x", u"7"}, {u"y", u"123"}}, {{1, R}}, false, "x   7 \r\ny 123 \r\n"},
      {"centred text grows on both sides, past the width when the gap is odd",
       {{u"ab", u"z"}, {u"abcde", u"z"}, {u"abc", u"z"}},
       {{0, C}},
       false,
       "  ab  z \r\nabcde z \r\n abc  z \r\n"},
      {"left is the default", {{u"ab"}, {u"abcd"}}, {{0, L}}, false, "ab   \r\nabcd \r\n"},
      {"only the first line without multi-line cells, and only it counts", {{u"ab\r\ncdefgh", u"x"}}, {}, false,
       "ab x \r\n"},
      {"a second line goes on an extra line at its column's start",
       {{u"aa", u"b1\r\nb2"}, {u"c", u"d"}},
       {},
       true,
       "aa b1 \r\n   b2\r\nc  d  \r\n"},
      {"extra lines are aligned as the first", {{u"a", u"1\r\n22"}}, {{1, R}}, true, "a  1 \r\n  22\r\n"},
      {"cells of a row share the extra lines",
       {{u"a\r\nb\r\nc", u"x\r\ny"}, {u"p", u"q"}},
       {},
       true,
       "a x \r\nb y\r\nc\r\np q \r\n"},
      {"an extra line only for a later column starts at its offset",
       {{u"abc", u"d\r\ne", u"f"}},
       {},
       true,
       "abc d f \r\n    e\r\n"},
      {"an empty column is one space", {{u"a", u"", u"b"}}, {}, false, "a  b \r\n"},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = Grid(c.Cells);
    // The aligner is shared, so its map is replaced for each case. An empty map leaves every
    // column at the grid's default.
    aligner.ByColumn = c.Align;
    g->SetMultilineCells(c.Multi);
    // Every case overwrites the same file, so the read below sees only this case's output.
    g->SaveToASCII(File());
    EXPECT_EQ(ReadBytes(File()), c.Bytes) << c.Name;
    g->Free();
  }
}

TEST_F(AlignedText, FixedCellsAndHiddenColumnsAreWrittenAsTheSaveFlagsSay) {
  struct TCase {
    const char* Name;
    bool SaveFixed, SaveHidden;
    std::string Bytes;
  };
  // Column 0 is fixed, column 1 hidden; row 0 is fixed. Widths count every
  // row, written or not.
  const TCase cases[] = {
      {"fixed cells, no hidden columns", true, false, "f0 h h \r\nf  a x \r\n     y\r\n"},
      {"fixed cells and hidden columns", true, true, "f0 h1 h h \r\nf  b  a x \r\n        y\r\n"},
      // The extra line starts where its column starts on the row's line,
      // whatever was left out before it.
      {"neither", false, false, "a x \r\n  y\r\n"},
      {"hidden columns without fixed cells", false, true, "b  a x \r\n     y\r\n"},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = Grid({{u"f0", u"h1", u"h", u"h"}, {u"f", u"b", u"a", u"x\r\ny"}});
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetMultilineCells(true);
    // Once column 1 is hidden, ColCount reports three columns. The hidden column is still written
    // when SaveHiddenCells is on.
    g->HideColumn(1);
    g->SetSaveFixedCells(c.SaveFixed);
    g->SetSaveHiddenCells(c.SaveHidden);
    // The log is cleared so that only the export's own events are compared.
    g->Log.clear();
    g->SaveToASCII(File());
    EXPECT_EQ(ReadBytes(File()), c.Bytes) << c.Name;
    EXPECT_EQ(g->ColCount(), 3) << c.Name << ": the hidden column stays out of the count";
    std::vector<std::string> log{"export start -1", "export row 0", "export row 1", "export done -1"};
    // Without fixed cells, row 0 is not exported, so "export row 0" is dropped from the expected
    // log.
    if (!c.SaveFixed) log.erase(log.begin() + 1);
    EXPECT_EQ(g->Log, log) << c.Name;
    g->Free();
  }
}

TEST_F(AlignedText, WidthsPast255AndColumnsPast512KeepTheirPlaces) {
  // Column 598 becomes 300 wide, more than a byte holds, and the grid has 600 columns.
  TFileProbeGrid* g = makeGrid(600, 2);
  g->SetCells(598, 0, String(300, u'w'));
  g->SetCells(598, 1, u"v");
  g->SetCells(599, 1, u"z\r\nq");
  aligner.ByColumn = {{598, TAlignment::taRightJustify}};
  g->OnGetAlignment = TGridAlignEvent(&aligner, &TColumnAligner::Align);
  g->SetMultilineCells(true);
  g->SaveToASCII(File());
  // 598 empty columns of one space, then the 300 wide one and the last.
  const std::string lead(598, ' ');
  // Row 1 is 598 one-space columns, then "v" right-aligned in 300 places plus the separator, then
  // "z " for column 599. Its extra line "q" starts at 598 + 301 = 899.
  EXPECT_EQ(ReadBytes(File()), lead + std::string(300, 'w') + "   \r\n" + lead + std::string(299, ' ') + "v z \r\n" +
                                   std::string(598 + 301, ' ') + "q\r\n");
}

TEST_F(AlignedText, ChineseTextGoesInTheAnsiCodePageOrInUtf16WithAMark) {
  // Widths count UTF-16 units, so the wide characters take one place each.
  const String text = u"客戶 甲  \r\nA  乙丙 \r\n";
  TFileProbeGrid* g = Grid({{u"客戶", u"甲"}, {u"A", u"乙丙"}});
  g->SaveToASCII(File());
  // EncodeCodePage turns the same layout into the expected ANSI bytes, so the two checks differ
  // only in encoding.
  EXPECT_EQ(ReadBytes(File()), EncodeCodePage(text, 950));
  // The second argument asks for Unicode output: the same text as UTF-16 with its mark.
  g->SaveToASCII(File(), true);
  EXPECT_EQ(ReadBytes(File()), Utf16WithMark(text));
  // Text the ANSI code page cannot hold is not lost.
  g->SetCells(1, 0, u"한");
  g->SaveToASCII(File());
  // The Korean syllable is not in code page 950, so the whole file switches to UTF-8 with its mark
  // and the character survives.
  EXPECT_EQ(ReadBytes(File()), "\xEF\xBB\xBF" + StringToUtf8(u"客戶 한  \r\nA  乙丙 \r\n"));
}

TEST_F(AlignedText, AppendingAddsTheRowsToAMissingOrAnExistingFile) {
  // The one row as its aligned line: "客" takes one unit, then the separator, then "x ".
  const String rows = u"客 x \r\n";
  struct TCase {
    const char* Name;
    bool Exists;
    std::string Old;
    bool Unicode;
    std::string Bytes;
  };
  const TCase cases[] = {
      {"a missing file is made", false, "", false, EncodeCodePage(rows, 950)},
      {"ANSI lines stay, a last line without a break gets one", true, EncodeCodePage(u"舊\r\nold", 950), false,
       EncodeCodePage(u"舊\r\nold\r\n" + rows, 950)},
      {"a file with a mark keeps its encoding", true, "\xEF\xBB\xBF" + StringToUtf8(u"舊\r\n"), false,
       "\xEF\xBB\xBF" + StringToUtf8(u"舊\r\n" + rows)},
      {"Unicode turns the whole file into UTF-16", true, EncodeCodePage(u"舊\r\n", 950), true,
       Utf16WithMark(u"舊\r\n" + rows)},
  };
  for (const TCase& c : cases) {
    // Each case starts with no file and writes the old contents only when the case says the file
    // exists.
    DeleteFile(File());
    if (c.Exists) WriteBytes(File(), c.Old);
    TFileProbeGrid* g = Grid({{u"客", u"x"}});
    // The old file decides the encoding. A marked file keeps its encoding and an unmarked one
    // stays ANSI, while Unicode rewrites the old lines and the new row together as UTF-16.
    g->AppendToASCII(File(), c.Unicode);
    EXPECT_EQ(ReadBytes(File()), c.Bytes) << c.Name;
    g->Free();
  }
}

TEST_F(AlignedText, AnErrorSavesTheLinesCollectedSoFarAndLeavesTheGridAsItWas) {
  TFileProbeGrid* g = Grid({{u"a", u"h"}, {u"bb", u"h"}, {u"c", u"h"}});
  // SaveHiddenCells makes column 1 part of the export, so the handler runs for both columns of
  // every row.
  g->HideColumn(1);
  g->SetSaveHiddenCells(true);
  struct TFailing : TObject {
    Integer Calls = 0, FailAt = 0;
    std::vector<bool> Busy;
    // Records whether the hourglass cursor is showing at each call, and throws on call number
    // FailAt.
    void Save(TObject*, Integer, Integer, String&) {
      Busy.push_back(Screen->Cursor() == crHourGlass);
      if (++Calls == FailAt) throw Exception(u"interrupted");
    }
  } h;
  // Two columns of three rows are measured first; the third row fails.
  h.FailAt = 6 + 5;
  g->OnSaveCell = TCellSaveLoadEvent(&h, &TFailing::Save);
  WriteBytes(File(), "old\r\n");
  g->Log.clear();
  EXPECT_EQ(RaisedBy([&] { g->SaveToASCII(File()); }), (TRaisedError{"Exception", "interrupted"}));
  // The earlier "old" line is replaced, not appended to.
  EXPECT_EQ(ReadBytes(File()), "a  h \r\nbb h \r\n");
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 0", "export row 1", "export row 2",
                                              "export done -1"}));
  // The column is hidden again after the failure, so the count is back to one. An UpdateCount of 0
  // shows the update lock was released.
  EXPECT_EQ(g->ColCount(), 1);
  EXPECT_EQ(g->UpdateCount(), 0);
  EXPECT_EQ(std::count(h.Busy.begin(), h.Busy.end(), false), 0) << "the hourglass shows during the export";
  EXPECT_NE(Screen->Cursor(), crHourGlass);

  // A file that cannot be written is reported and the old one kept.
  g->OnSaveCell = nullptr;
  // A directory with the target's name makes creating the file fail.
  ForceDirectories(File(u"folder.txt"));
  EXPECT_EQ(RaisedBy([&] { g->SaveToASCII(File(u"folder.txt")); }).ClassName, "EFCreateError");
  // The failed save leaves the directory where it was.
  EXPECT_TRUE(DirectoryExists(File(u"folder.txt")));
  EXPECT_NE(Screen->Cursor(), crHourGlass);
}

}  // namespace
