// Delimited text: the fields written for each option and cell kind, a
// round trip over random cells, separator guessing, line limits, encodings,
// the insert under a floating footer, progress and failed saves.
#include <gtest/gtest.h>

#include <random>

#include "ServicesFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

// A Delimiter of 0 means no set separator. A save then writes a comma, and a load guesses the
// separator. The other defaults are the values Apply writes when a case leaves them alone.
struct TOptions {
  Char Delimiter = 0;
  bool AlwaysQuotes = false, QuoteEmptyCells = true, JavaCSV = false, MultilineCells = false, OemConvert = false;
};

class Delimited : public ServicesFixture {
 protected:
  // Every option is written, so each case starts from the same known settings whatever the grid
  // held before.
  static void Apply(TVynStringGrid* g, const TOptions& o) {
    g->SetDelimiter(o.Delimiter);
    g->SetAlwaysQuotes(o.AlwaysQuotes);
    g->SetQuoteEmptyCells(o.QuoteEmptyCells);
    g->SetJavaCSV(o.JavaCSV);
    g->SetMultilineCells(o.MultilineCells);
    g->SetOemConvert(o.OemConvert);
  }
  String File(const char16_t* name = u"t.csv") { return dir.File(name); }
  // Loads bytes as a file into a fresh grid.
  TFileProbeGrid* Load(const std::string& bytes, const TOptions& o = {}, Integer MaxRows = 0) {
    WriteBytes(File(u"in.csv"), bytes);
    TFileProbeGrid* g = makeGrid(1, 1);
    Apply(g, o);
    g->LoadFromCSV(File(u"in.csv"), MaxRows);
    return g;
  }
};

// U+000B, as a cell's line break travels.
const std::string VT = "\x0B";

// Each case saves one row and expects its line followed by CR LF. Cells are quoted only when they
// need it, empty cells are quoted by default, and quotes inside are doubled. Any line break
// becomes U+000B inside quotes, with or without multi-line cells. In Java form an empty cell is
// "^", breaks are "~", and the separator stays bare while a cell with a quote is still quoted.
TEST_F(Delimited, EachOptionWritesEachKindOfCellAsTheFormatSays) {
  struct TCase {
    const char* Name;
    TOptions Options;
    std::vector<String> Cells;
    std::string Line;
  };
  TOptions none;
  TOptions always;
  always.AlwaysQuotes = true;
  TOptions bare;
  bare.QuoteEmptyCells = false;
  TOptions java;
  java.JavaCSV = true;
  TOptions multi;
  multi.MultilineCells = true;
  TOptions semi;
  semi.Delimiter = u';';
  TOptions tab;
  tab.Delimiter = u'\t';
  const TCase cases[] = {
      {"plain, spaced and empty", none, {u"a", u"b c", u""}, "a,b c,\"\""},
      {"empty cells left empty", bare, {u"a", u"", u"c"}, "a,,c"},
      {"every field quoted", always, {u"a", u"b c", u""}, "\"a\",\"b c\",\"\""},
      {"the separator inside", none, {u"a,b"}, "\"a,b\""},
      {"quotes inside", none, {u"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"quotes and the separator", none, {u"x,\"y\""}, "\"x,\"\"y\"\"\""},
      {"a line break with multi-line cells", multi, {u"l1\r\nl2", u"z"}, "\"l1" + VT + "l2\",z"},
      {"a line break without multi-line cells", none, {u"l1\r\nl2"}, "\"l1" + VT + "l2\""},
      {"lone breaks", none, {u"l1\nl2\rl3"}, "\"l1" + VT + "l2" + VT + "l3\""},
      {"a quoted cell with a break", none, {u"a\"\r\nb"}, "\"a\"\"" + VT + "b\""},
      {"every field quoted with a break", always, {u"a\r\nb,c"}, "\"a" + VT + "b,c\""},
      {"Java: empty", java, {u"a", u""}, "a,^"},
      {"Java: breaks", java, {u"l1\r\nl2", u"l3\nl4\rl5"}, "l1~l2,l3~l4~l5"},
      {"Java: the separator stays bare", java, {u"a,b", u"q\""}, "a,b,\"q\"\"\""},
      {"another separator", semi, {u"a,b", u"a;b"}, "a,b;\"a;b\""},
      {"tab separated", tab, {u"a b", u"c\td"}, "a b\t\"c\td\""},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {c.Cells});
    Apply(g, c.Options);
    g->SaveToCSV(File());
    // Each saved line ends in CR LF, the last one too.
    EXPECT_EQ(ReadBytes(File()), c.Line + "\r\n") << c.Name;
    g->Free();
  }
}

// 300 rounds from a fixed seed, so a failing round repeats with the same number and bytes.
TEST_F(Delimited, CellsComeBackAsTheyWereWrittenSaveTheFormatsOwnAmbiguities) {
  std::mt19937 rng(20240612);
  // Pieces of cells: separators of every option, quotes, every kind of line
  // break, "~" and "^", Chinese text the OEM code page holds, blanks.
  const std::vector<String> pieces = {u"a",  u"Z9", u",", u";",    u"\t", u"\"", u"\"\"", u"\r\n", u"\r",
                                      u"\n", u"~",  u"^", u"中文", u"字", u" ",  u"x y",  u"|",    u"-"};
  for (int round = 0; round < 300; ++round) {
    TOptions o;
    // One of no separator and four set ones. sep is what a save writes for the chosen option, a
    // comma when it is 0.
    o.Delimiter = std::vector<Char>{0, u',', u';', u'\t', u'|'}[rng() % 5];
    o.AlwaysQuotes = rng() % 2;
    o.QuoteEmptyCells = rng() % 2;
    o.JavaCSV = rng() % 3 == 0;
    o.MultilineCells = rng() % 2;
    o.OemConvert = rng() % 4 == 0;
    const Char sep = o.Delimiter ? o.Delimiter : u',';
    // One to five columns and one to four rows. Each cell has zero to four pieces, so empty cells
    // occur.
    const Integer cols = 1 + Integer(rng() % 5), rows = 1 + Integer(rng() % 4);
    TRows cells(static_cast<std::size_t>(rows)), expected(static_cast<std::size_t>(rows));
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) {
        String s;
        for (int n = Integer(rng() % 5); n > 0; --n) s += pieces[rng() % pieces.size()];
        // Ambiguous by design: with JavaCSV "~" is a break, a cell of "^"
        // is empty, and the separator is written bare.
        if (o.JavaCSV) {
          // Under JavaCSV, "~" and the separator are removed, and a cell of just "^" is emptied,
          // because those cannot come back as written.
          s = StringReplace(s, u"~", u"", {TReplaceFlag::rfReplaceAll});
          s = StringReplace(s, String(1, sep), u"", {TReplaceFlag::rfReplaceAll});
          if (s == u"^") s.clear();
        }
        cells[r].push_back(s);
        // Every break comes back as CR LF.
        String e = StringReplace(s, u"\r\n", u"\n", {TReplaceFlag::rfReplaceAll});
        e = StringReplace(e, u"\r", u"\n", {TReplaceFlag::rfReplaceAll});
        expected[r].push_back(StringReplace(e, u"\n", u"\r\n", {TReplaceFlag::rfReplaceAll}));
      }
    TFileProbeGrid* out = makeGrid();
    Fill(out, cells);
    Apply(out, o);
    // The second argument picks the Unicode form at random, so both the ANSI and UTF-16 writes are
    // read back.
    out->SaveToCSV(File(), rng() % 2);
    // The guess needs equal counts in the first two lines; tell the reader.
    TOptions read = o;
    read.Delimiter = sep;
    TFileProbeGrid* in = makeGrid(1, 1);
    Apply(in, read);
    in->LoadFromCSV(File());
    const std::string what = "round " + std::to_string(round) + ": " + ReadBytes(File());
    // ASSERT stops the test at the first bad round, with that round's file bytes in the message.
    ASSERT_EQ(in->RowCount(), rows) << what;
    ASSERT_EQ(CellsOf(in, cols, rows), expected) << what;
    out->Free();
    in->Free();
  }
}

// A candidate with equal counts in both lines wins. Otherwise the most frequent one wins:
// "2024-01-05,x" has two '-' and one ',', so it splits on '-'. A tie goes to the earlier
// candidate. "a||b|c" against "1|2|3" still picks '|', and the doubled pair reads as an empty
// field. No candidate gives one column.
TEST_F(Delimited, TheSeparatorIsGuessedFromTheFirstTwoLinesForThisReadOnly) {
  struct TCase {
    const char* Name;
    std::string File;
    TRows Cells;
  };
  const TCase cases[] = {
      {"equal counts in both lines", "a;b;c\r\n1;2;3\r\n", {{u"a", u"b", u"c"}, {u"1", u"2", u"3"}}},
      {"one line", "a,b\r\n", {{u"a", u"b"}}},
      {"the most frequent in either line", "2024-01-05,x\r\n", {{u"2024", u"01", u"05,x"}}},
      {"the earlier candidate on a tie", "a,b;c\r\nd,e;f\r\n", {{u"a", u"b;c"}, {u"d", u"e;f"}}},
      {"doubled separators do not count at first",
       "a||b|c\r\n1|2|3\r\n",
       {{u"a", u"", u"b", u"c"}, {u"1", u"2", u"3", u""}}},
      {"no candidate: one column", "plain text\r\nmore\r\n", {{u"plain text"}, {u"more"}}},
      {"tab", "a\tb\r\nc\td\r\n", {{u"a", u"b"}, {u"c", u"d"}}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = Load(c.File);
    // The column count comes from the first expected row. Shorter rows read the grid's empty cells
    // past their end.
    const Integer cols = Integer(c.Cells[0].size()), rows = Integer(c.Cells.size());
    EXPECT_EQ(CellsOf(g, cols, rows), c.Cells) << c.Name;
    EXPECT_EQ(g->RowCount(), rows) << c.Name;
    // The guess is used only for this read: the grid's Delimiter stays 0.
    EXPECT_EQ(g->Delimiter(), 0) << c.Name;
    g->Free();
  }
}

TEST_F(Delimited, QuotedFieldsAndTheirOddEnds) {
  struct TCase {
    const char* Name;
    std::string Line;
    std::vector<String> Cells;
  };
  // An unclosed quote empties its field. Text after a closing quote is dropped up to the next
  // separator, which shifts the later fields left, but at the end of the line that text is a field
  // of its own. Lone quotes in a bare field vanish, and an empty last field is not stored.
  const TCase cases[] = {
      {"an unclosed quote gives an empty field", "\"abc,def,g", {u"", u"def", u"g"}},
      {"text after a closing quote is dropped up to the separator", "\"a,b\"x,y", {u"a,b", u"y", u"old"}},
      {"text after a closing quote at the end is a field", "\"a,b\"x", {u"a,b", u"x"}},
      {"a quoted field at the end", "x,\"a,b\"", {u"x", u"a,b"}},
      {"lone quotes in a bare field are dropped", "a\"b,c", {u"ab", u"c"}},
      {"an empty last field is not stored", "a,", {u"a", u"old"}},
      {"quotes around a last field", "a,\"q\"\"\"", {u"a", u"q\""}},
  };
  TOptions comma;
  comma.Delimiter = u',';
  for (const TCase& c : cases) {
    WriteBytes(File(u"q.csv"), c.Line + "\r\n");
    // The 3 x 1 grid is filled with "old", so a field that is not stored shows up as "old".
    TFileProbeGrid* g = makeGrid(3, 1);
    Apply(g, comma);
    Fill(g, {{u"old", u"old", u"old"}});
    g->LoadFromCSV(File(u"q.csv"));
    std::vector<String> got;
    // Only as many cells as the case expects are compared.
    for (std::size_t i = 0; i < c.Cells.size(); ++i) got.push_back(g->Cells(Integer(i), 0));
    EXPECT_EQ(got, c.Cells) << c.Name;
    g->Free();
  }
}

TEST_F(Delimited, MaxRowsAndLoadFirstRowLimitTheLinesRead) {
  const std::string file = "h\r\n1\r\n2\r\n3\r\n4\r\n";
  struct TCase {
    Integer MaxRows;
    bool FirstRow;
    std::vector<String> Cells;
  };
  // MaxRows of 0 or -1 reads every line, and a limit past the end reads every line too. With
  // LoadFirstRow false the first line is skipped and the limit counts the lines after it: 2 gives
  // "1" and "2". The row count follows the lines read.
  const TCase cases[] = {
      {0, true, {u"h", u"1", u"2", u"3", u"4"}},
      {-1, true, {u"h", u"1", u"2", u"3", u"4"}},
      {2, true, {u"h", u"1"}},
      {2, false, {u"1", u"2"}},
      {0, false, {u"1", u"2", u"3", u"4"}},
      {9, true, {u"h", u"1", u"2", u"3", u"4"}},
  };
  for (const TCase& c : cases) {
    WriteBytes(File(u"m.csv"), file);
    TFileProbeGrid* g = makeGrid(1, 1);
    g->SetLoadFirstRow(c.FirstRow);
    g->LoadFromCSV(File(u"m.csv"), c.MaxRows);
    std::vector<String> got;
    for (Integer r = 0; r < g->RowCount(); ++r) got.push_back(g->Cells(0, r));
    EXPECT_EQ(got, c.Cells) << c.MaxRows << " " << c.FirstRow;
    g->Free();
  }
}

TEST_F(Delimited, MarksUtf8WithoutAMarkBig5AndOemBytesAllRead) {
  const String text = u"客戶,中文\r\nA001,é";
  const std::string utf8 = StringToUtf8(text);
  // UTF-16 bytes are built by hand after their byte-order marks, low byte first for little-endian.
  // Each character here is a single 16-bit unit.
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  for (Char ch : text) {
    utf16le += char(ch & 0xFF), utf16le += char(ch >> 8);
    utf16be += char(ch >> 8), utf16be += char(ch & 0xFF);
  }
  // The Big5 and OEM cases end in "x" instead of "é".
  const String big5Text = u"客戶,中文\r\nA001,x";
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Oem;
    String Expected;
  };
  const TCase cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8, false, text},
      {"UTF-8 without a mark", utf8, false, text},
      {"UTF-16 little-endian", utf16le, false, text},
      {"UTF-16 big-endian", utf16be, false, text},
      {"Big5", EncodeCodePage(big5Text, 950), false, big5Text},
      {"OEM bytes", EncodeCodePage(big5Text, CP_OEMCP), true, big5Text},
  };
  for (const TCase& c : cases) {
    TOptions o;
    o.OemConvert = c.Oem;
    TFileProbeGrid* g = Load(c.Bytes, o);
    const String got = g->Cells(0, 0) + u"," + g->Cells(1, 0) + u"\r\n" + g->Cells(0, 1) + u"," + g->Cells(1, 1);
    EXPECT_EQ(got, c.Expected) << c.Name;
    g->Free();
  }
  // An empty file and a file holding only a UTF-8 mark both raise "File is empty". A missing file
  // raises EFOpenError naming its path.
  WriteBytes(File(u"empty.csv"), "");
  TFileProbeGrid* g = makeGrid(1, 1);
  EXPECT_EQ(RaisedBy([&] { g->LoadFromCSV(File(u"empty.csv")); }), (TRaisedError{"Exception", "File is empty"}));
  WriteBytes(File(u"mark.csv"), "\xEF\xBB\xBF");
  EXPECT_EQ(RaisedBy([&] { g->LoadFromCSV(File(u"mark.csv")); }), (TRaisedError{"Exception", "File is empty"}));
  const TRaisedError missing = RaisedBy([&] { g->LoadFromCSV(File(u"none.csv")); });
  EXPECT_EQ(missing.ClassName, "EFOpenError");
  EXPECT_NE(missing.Message.find(Text(File(u"none.csv"))), std::string::npos) << missing.Message;
}

TEST_F(Delimited, WritesAreAnsiUtf8WithAMarkOrUtf16AndLoseNoCharacter) {
  struct TCase {
    const char* Name;
    String Cell;
    bool Unicode, Oem;
    std::string Bytes;
  };
  // The expected ANSI bytes assume code page 950. A cell is written as ANSI only when every
  // character fits and its bytes could not pass for UTF-8. Otherwise it is written as UTF-8 with a
  // mark. Unicode gives UTF-16 little-endian after FF FE, with CR and LF as 16-bit units. Each
  // case must read back to the same cell.
  const TCase cases[] = {
      {"ANSI holds it", u"中文", false, false, EncodeCodePage(u"中文\r\n", 950)},
      {"ANSI lacks it", u"中文한", false, false, "\xEF\xBB\xBF" + StringToUtf8(u"中文한\r\n")},
      // Its Big5 bytes C4 A1 read as UTF-8 without a mark.
      {"ANSI bytes that look like UTF-8", u"纂", false, false, "\xEF\xBB\xBF" + StringToUtf8(u"纂\r\n")},
      {"Unicode", u"中", true, false, std::string("\xFF\xFE\x2D\x4E\r\0\n\0", 8)},
      {"OEM bytes", u"中文", false, true, EncodeCodePage(u"中文\r\n", CP_OEMCP)},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{c.Cell}});
    g->SetOemConvert(c.Oem);
    g->SaveToCSV(File(), c.Unicode);
    EXPECT_EQ(ReadBytes(File()), c.Bytes) << c.Name;
    TFileProbeGrid* back = makeGrid(1, 1);
    back->SetOemConvert(c.Oem);
    back->LoadFromCSV(File());
    EXPECT_EQ(back->Cells(0, 0), c.Cell) << c.Name;
    g->Free();
    back->Free();
  }
}

// Appending to a missing file creates it. A second append adds one line after the first.
TEST_F(Delimited, AppendingKeepsTheOldLinesAndCreatesAMissingFile) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a", u"b"}});
  g->AppendToCSV(File(u"new.csv"));
  EXPECT_EQ(ReadBytes(File(u"new.csv")), "a,b\r\n");
  g->AppendToCSV(File(u"new.csv"));
  EXPECT_EQ(ReadBytes(File(u"new.csv")), "a,b\r\na,b\r\n");
  // An old file without a final break, in UTF-8 with a mark, keeps its form.
  WriteBytes(File(u"old.csv"), "\xEF\xBB\xBF" + StringToUtf8(u"x,é"));
  g->AppendToCSV(File(u"old.csv"));
  // A break is added before the new line, and the old file keeps its UTF-8 mark and form.
  EXPECT_EQ(ReadBytes(File(u"old.csv")), "\xEF\xBB\xBF" + StringToUtf8(u"x,é\r\na,b\r\n"));
}

// The handler throws at row 1, after row 0 is written. For both a save and an append, the file
// keeps its old bytes and the update count is back to 0.
TEST_F(Delimited, AFailedOrInterruptedSaveKeepsTheOldFile) {
  WriteBytes(File(u"keep.csv"), "old\r\n");
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a"}, {u"b"}, {u"c"}});
  struct H : TObject {
    void Save(TObject*, Integer, Integer ARow, String&) {
      if (ARow == 1) throw Exception(u"interrupted");
    }
  } h;
  g->OnSaveCell = TCellSaveLoadEvent(&h, &H::Save);
  for (bool append : {false, true}) {
    EXPECT_EQ(RaisedBy([&] { append ? g->AppendToCSV(File(u"keep.csv")) : g->SaveToCSV(File(u"keep.csv")); }),
              (TRaisedError{"Exception", "interrupted"}));
    EXPECT_EQ(ReadBytes(File(u"keep.csv")), "old\r\n");
    EXPECT_EQ(g->UpdateCount(), 0);
  }
  g->OnSaveCell = nullptr;
  // A target that cannot be replaced (a folder) gives the platform's error.
  ForceDirectories(File(u"folder.csv"));
  const TRaisedError e = RaisedBy([&] { g->SaveToCSV(File(u"folder.csv")); });
  EXPECT_EQ(e.ClassName, "EFCreateError");
  EXPECT_NE(e.Message.find("folder.csv"), std::string::npos) << e.Message;
}

// A visible floating footer makes one fixed footer row. The two new lines go above it: 4 rows + 2
// = 6, with "sum" last.
TEST_F(Delimited, AnInsertUnderAVisibleFloatingFooterKeepsTheFooterBelowTheNewRows) {
  TFileProbeGrid* g = makeGrid(2, 4);
  Fill(g, {{u"r0", u"r0"}, {u"r1", u"r1"}, {u"r2", u"r2"}, {u"sum", u"total"}});
  g->FloatingFooter()->SetVisible(true);
  ASSERT_EQ(g->FixedFooters(), 1);
  WriteBytes(File(u"ins.csv"), "n1,n1\r\nn2,n2\r\n");
  g->InsertFromCSV(File(u"ins.csv"));
  EXPECT_EQ(
      CellsOf(g, 2, g->RowCount()),
      (TRows{{u"r0", u"r0"}, {u"r1", u"r1"}, {u"r2", u"r2"}, {u"n1", u"n1"}, {u"n2", u"n2"}, {u"sum", u"total"}}));
  // Without the footer an insert appends below the last row.
  g->FloatingFooter()->SetVisible(false);
  // Without the footer, the rows are appended below row 5: 6 + 2 = 8 rows, with "sum" staying at
  // row 5. The grid state's FMaxRowCount follows the new count.
  g->InsertFromCSV(File(u"ins.csv"));
  EXPECT_EQ(g->RowCount(), 8);
  EXPECT_EQ(g->Cells(0, 5), u"sum");
  EXPECT_EQ(g->Cells(0, 6), u"n1");
  EXPECT_EQ(GridStateOf(*g).FMaxRowCount, 8);
}

TEST_F(Delimited, ProgressIsSentWhenItsRoundedValueChanges) {
  struct H : TObject {
    std::vector<int> values;
    std::vector<Integer> rowCounts;
    // Each progress value is stored with the row count at the moment it is sent.
    void Progress(TObject* Sender, SmallInt p) {
      values.push_back(p);
      rowCounts.push_back(static_cast<TVynStringGrid*>(Sender)->RowCount());
    }
  };
  struct TCase {
    const char* Name;
    Integer Rows, FixedRows;
    std::vector<int> Values;
  };
  // With 9 rows the values step by 100/8, and the halves go to even: 12.5 gives 12 and 37.5 gives
  // 38. With 5 rows and the one fixed row not saved, only 25 to 100 are sent. With 401 rows the
  // values step by a quarter, and repeats are dropped, leaving exactly 101 sends.
  const TCase cases[] = {
      {"halves to even", 9, 0, {0, 12, 25, 38, 50, 62, 75, 88, 100}},
      {"one row", 1, 0, {100}},
      {"fixed rows left out", 5, 1, {25, 50, 75, 100}},
      {"repeats suppressed", 401, 0, {}},
  };
  for (const TCase& c : cases) {
    H h;
    TFileProbeGrid* g = makeGrid(2, c.Rows);
    if (c.FixedRows) {
      g->SetFixedRows(c.FixedRows);
      g->SetSaveFixedCells(false);
    }
    g->OnFileProgress = TGridProgressEvent(&h, &H::Progress);
    g->SaveToCSV(File());
    if (c.Values.empty()) {
      EXPECT_EQ(h.values.size(), 101u) << c.Name;
    } else {
      EXPECT_EQ(h.values, c.Values) << c.Name;
    }
    g->Free();
  }
  // Reading: sized once from the line count, then each change sent.
  WriteBytes(File(u"p.csv"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
  H h;
  TFileProbeGrid* g = makeGrid(1, 1);
  g->SetFixedFooters(1);
  g->OnFileProgress = TGridProgressEvent(&h, &H::Progress);
  g->LoadFromCSV(File(u"p.csv"));
  // A read of 8 lines sends 12 to 100 and no 0. The first send already sees 9 rows, the lines plus
  // the footer, so the grid is sized once, before any line is stored.
  EXPECT_EQ(h.values, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(h.rowCounts.front(), 9) << "eight lines and the footer row, set before the first line";
  EXPECT_EQ(g->RowCount(), 9);
}

TEST_F(Delimited, LoadsAndSavesAreReportedRowByRowUnderTheUpdateLock) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  g->SaveToCSV(File());
  // A save logs its start, each row and its end.
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 0", "export row 1", "export done -1"}));
  g->Log.clear();
  struct H : TObject {
    TFileProbeGrid* g;
    void Changed(TObject*, TGridRect R) {
      g->Log.push_back("cells changed " + std::to_string(R.Right) + "x" + std::to_string(R.Bottom) +
                       (g->UpdateCount() ? " locked" : ""));
    }
  } h;
  h.g = g;
  g->OnCellsChanged = TCellsChangedEvent(&h, &H::Changed);
  // A load logs the same steps under "import". The cells-changed event then fires with Right and
  // Bottom of 2 and no "locked", so it comes after the update count is back to 0, followed by
  // "bulk done".
  g->LoadFromCSV(File());
  EXPECT_EQ(g->Log, (std::vector<std::string>{"import start -1", "import row 0", "import row 1", "import done -1",
                                              "cells changed 2x2", "bulk done"}));
}

// Loading lines with fewer fields than the grid's four columns leaves the count at 4 and leaves
// the cells past each line as they were. A six-field line grows it to 6. The row count follows the
// lines, dropping from 2 to 1.
TEST_F(Delimited, ColumnsOnlyGrowAndShortLinesLeaveTheRestOfTheRow) {
  TFileProbeGrid* g = makeGrid(4, 1);
  Fill(g, {{u"o1", u"o2", u"o3", u"o4"}, {u"p1", u"p2", u"p3", u"p4"}});
  WriteBytes(File(u"s.csv"), "a,b\r\nc\r\n");
  g->LoadFromCSV(File(u"s.csv"));
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(CellsOf(g, 4, 2), (TRows{{u"a", u"b", u"o3", u"o4"}, {u"c", u"p2", u"p3", u"p4"}}));
  WriteBytes(File(u"w.csv"), "1,2,3,4,5,6\r\n");
  g->LoadFromCSV(File(u"w.csv"));
  EXPECT_EQ(g->ColCount(), 6);
  EXPECT_EQ(g->RowCount(), 1);
}

}  // namespace
