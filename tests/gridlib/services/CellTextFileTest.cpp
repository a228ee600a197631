// The cell text file and stream: the lines written for the save options,
// line breaks (a lone LF included), several grids in one stream, the
// header's errors and bounds, encodings, a grid freed while its file
// loads, AssignCells and Assign, and the number in a cell.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// UTF-16 little-endian bytes without a mark, the form the stream uses.
std::string Utf16(const String& s) {
  std::string out;
  for (Char ch : s) {
    out += char(ch & 0xFF);
    out += char(ch >> 8);
  }
  return out;
}

class CellTextFile : public ServicesFixture {
 protected:
  String File(const char16_t* name = u"cells.txt") { return dir.File(name); }
  // The saved file as text (ANSI, which holds everything these tests write).
  String Saved(TVynStringGrid* g) {
    g->SaveToFile(File());
    return Utf8ToString(ReadBytes(File()));
  }
  // Writes the bytes to a separate input file, so cells.txt, the output file, is left alone.
  TFileProbeGrid* Loaded(const std::string& bytes, Integer cols = 1, Integer rows = 1) {
    WriteBytes(File(u"in.txt"), bytes);
    TFileProbeGrid* g = makeGrid(cols, rows);
    g->LoadFromFile(File(u"in.txt"));
    return g;
  }
};

TEST_F(CellTextFile, TheFileHoldsTheCountsWidthsAndNonEmptyCellsOfTheSaveRange) {
  struct TCase {
    const char* Name;
    bool Fixed, Hidden;
    String Text;
  };
  // With fixed cells the header is 4,3 and every column width is listed. Without them the counts
  // drop to 3,2 and the width lines start at column 1. In both cases width and cell lines keep
  // absolute indices ("cw 1,11", "1,1,a").
  const TCase cases[] = {
      {"with the fixed cells", true, false,
       u"4,3\r\ncw 0,10\r\ncw 1,11\r\ncw 2,12\r\ncw 3,13\r\n0,0,h\r\n1,1,a\r\n3,2,c\r\n"},
      {"without them", false, false, u"3,2\r\ncw 1,11\r\ncw 2,12\r\ncw 3,13\r\n1,1,a\r\n3,2,c\r\n"},
  };
  for (const TCase& t : cases) {
    TFileProbeGrid* g = makeGrid(4, 3);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, 10 + c);
    g->SetCells(0, 0, u"h");
    g->SetCells(1, 1, u"a");
    g->SetCells(3, 2, u"c");
    g->SetSaveFixedCells(t.Fixed);
    EXPECT_EQ(Saved(g), t.Text) << t.Name;
  }
}

TEST_F(CellTextFile, WithSaveHiddenCellsHiddenColumnsAreCountedAndSaved) {
  TFileProbeGrid* g = makeGrid(3, 1);
  Fill(g, {{u"a", u"hidden", u"c"}});
  g->HideColumn(1);
  // Without SaveHiddenCells the hidden column is left out of the column count.
  EXPECT_TRUE(Saved(g).starts_with(u"2,1\r\n"));
  g->SetSaveHiddenCells(true);
  const String with = Saved(g);
  EXPECT_TRUE(with.starts_with(u"3,1\r\n")) << Text(with);
  EXPECT_NE(with.find(u"hidden"), String::npos) << Text(with);
}

TEST_F(CellTextFile, LineBreaksTravelAsSingleCharactersAndComeBack) {
  struct TCase {
    const char* Name;
    String Cell;
    bool Multiline;
    std::string Line;
    String Back;
  };
  // In the saved line a CR LF pair becomes a single byte, a lone LF another and a NUL a third;
  // loading turns each back. With MultilineCells off, the loaded cell keeps only the text before
  // the break.
  const TCase cases[] = {
      {"CR LF", u"a\r\nb", true, "0,0,a\x09\x08" "b", u"a\r\nb"},
      {"CR LF, first line only", u"a\r\nb", false, "0,0,a\x09\x08" "b", u"a"},
      {"a lone LF", u"a\nb", true, "0,0,a\x08" "b", u"a\nb"},
      {"a lone LF and a NUL", String(u"a\nb\0c", 5), true, "0,0,a\x08" "b\x01" "c", String(u"a\nb\0c", 5)},
      {"no break", u"a b", true, "0,0,a b", u"a b"},
  };
  for (const TCase& t : cases) {
    TFileProbeGrid* g = makeGrid(1, 1);
    g->SetCells(0, 0, t.Cell);
    g->SaveToFile(File());
    const std::string bytes = ReadBytes(File());
    EXPECT_NE(bytes.find(t.Line + "\r\n"), std::string::npos) << t.Name;
    TFileProbeGrid* back = makeGrid(1, 1);
    back->SetMultilineCells(t.Multiline);
    back->LoadFromFile(File());
    EXPECT_EQ(back->Cells(0, 0), t.Back) << t.Name;
  }
}

TEST_F(CellTextFile, ALoadSetsTheCountsStoresTheCellsAndTellsTheChange) {
  // Lines that cannot apply are skipped: widths for columns 9 and −1, cells at (5,0) and (−1,0)
  // outside the 3×2 counts, and "a,0,bad". Text after the second comma stays whole, so "1,1,y,z"
  // stores "y,z".
  TFileProbeGrid* g = Loaded("3,2\r\ncw 0,40\r\ncw 9,50\r\ncw -1,50\r\n0,0,x\r\n2,1,\xE4\xB8\xAD\r\n5,0,far\r\n-1,0,neg\r\n"
                             "a,0,bad\r\n1,1,y,z\r\n");
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->ColWidths(0), 40);
  EXPECT_EQ(CellsOf(g, 3, 2), (std::vector<std::vector<String>>{{u"x", u"", u""}, {u"", u"y,z", u"\u4E2D"}}));
  EXPECT_EQ(g->Log.back(), "bulk done");
}

TEST_F(CellTextFile, AFileWithoutSoundCountsRaisesBeforeAnythingChanges) {
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // Each header fails on its own: empty, no comma, zero, negative, not numbers, or counts past the
  // grid's limits. The error names the file.
  const TCase cases[] = {
      {"empty", ""},
      {"an empty first line", "\r\n0,0,a\r\n"},
      {"zero columns", "0,5\r\n"},
      {"zero rows", "5,0\r\n"},
      {"not numbers", "a,b\r\n"},
      {"no comma", "12\r\n"},
      {"negative", "-3,4\r\n"},
      {"more rows than a grid may have", "1,2000000000\r\n"},
      {"more columns than a grid may have", "100000,1\r\n"},
  };
  for (const TCase& t : cases) {
    WriteBytes(File(u"bad.txt"), t.Bytes);
    TFileProbeGrid* g = makeGrid(2, 2);
    g->SetCells(1, 1, u"kept");
    EXPECT_EQ(RaisedBy([&] { g->LoadFromFile(File(u"bad.txt")); }),
              (TRaisedError{"EVynGridError", "File contains no data or corrupt file " + Text(File(u"bad.txt"))}))
        << t.Name;
    EXPECT_EQ(g->ColCount(), 2) << t.Name;
    EXPECT_EQ(g->Cells(1, 1), u"kept") << t.Name;
  }
}

TEST_F(CellTextFile, FilesInEachEncodingLoadAndUnicodeSavesWithAMark) {
  const String text = u"\u4E2D\u6587";
  const std::string body = "1,1\r\n0,0,";
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // The same cell in UTF-16 and UTF-8 with marks and in unmarked Big5. Each reads back as the same
  // two characters.
  const TCase cases[] = {
      {"UTF-16 with a mark", "\xFF\xFE" + Utf16(Utf8ToString(body) + text + u"\r\n")},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + body + StringToUtf8(text) + "\r\n"},
      {"Big5", body + EncodeCodePage(text, 950) + "\r\n"},
  };
  for (const TCase& t : cases) EXPECT_EQ(Loaded(t.Bytes)->Cells(0, 0), text) << t.Name;

  TFileProbeGrid* g = makeGrid(1, 1);
  g->SetCells(0, 0, text);
  // Unicode output is UTF-16 with its mark and includes the width line with the grid's current
  // width.
  g->SaveToFile(File(), true);
  EXPECT_EQ(ReadBytes(File()), "\xFF\xFE" + Utf16(u"1,1\r\ncw 0," + IntToStr(g->ColWidths(0)) + u"\r\n0,0," + text + u"\r\n"));
  // Without Unicode a text the ANSI code page cannot hold goes as UTF-8.
  g->SetCells(0, 0, u"\u0E01\u4E2D");
  g->SaveToFile(File());
  EXPECT_TRUE(ReadBytes(File()).starts_with("\xEF\xBB\xBF"));
  TFileProbeGrid* back = makeGrid(1, 1);
  back->LoadFromFile(File());
  EXPECT_EQ(back->Cells(0, 0), u"\u0E01\u4E2D");
}

TEST_F(CellTextFile, AGridFreedWhileItsFileLoadsStopsTheLoad) {
  // 500 cell lines give the load many points at which it handles messages.
  std::string bytes = "1,500\r\n";
  for (int r = 0; r < 500; ++r) bytes += "0," + std::to_string(r) + ",x\r\n";
  WriteBytes(File(u"long.txt"), bytes);
  // Frees the grid from a timer and counts the cell lines read before.
  struct TCloser : TObject {
    TFileProbeGrid* Grid = nullptr;
    TTimer* Timer = nullptr;
    Integer Lines = 0;
    void Progress(TObject*, SmallInt) { ++Lines; }
    // Disables the timer first so it cannot fire again, then frees the grid and clears the pointer
    // the test checks.
    void Fire(TObject*) {
      Timer->SetEnabled(false);
      Grid->Free();
      Grid = nullptr;
    }
  } closer;
  closer.Grid = makeGrid(1, 1);
  closer.Grid->OnFileProgress = TGridProgressEvent(&closer, &TCloser::Progress);
  closer.Timer = new TTimer(form);
  closer.Timer->SetInterval(10);
  closer.Timer->SetOnTimer(TNotifyEvent(&closer, &TCloser::Fire));
  closer.Timer->SetEnabled(true);
  // Due, but only a message loop delivers it: the first cell line's.
  headless().VirtualClock().Advance(20);
  // Keeps the pointer for the call, because Fire sets closer.Grid to null.
  TFileProbeGrid* loading = closer.Grid;
  loading->LoadFromFile(File(u"long.txt"));
  EXPECT_EQ(closer.Grid, nullptr);
  // Fewer than five progress calls out of 500 lines shows the load stopped soon after the grid was
  // freed.
  EXPECT_LT(closer.Lines, 5);
}

TEST_F(CellTextFile, TheStreamIsUtf16WithRelativeCoordinatesAndEveryWidth) {
  TFileProbeGrid* g = makeGrid(3, 2);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetSaveFixedCells(false);
  for (Integer c = 0; c < 3; ++c) g->SetColWidths(c, 20 + c);
  g->SetCells(2, 1, u"\u4E2D");
  TMemoryStream ms;
  // The stream differs from the file in three ways. The counts exclude fixed cells (2,1), every
  // width is written including fixed column 0, and coordinates are relative, so cell (2,1) becomes
  // 1,0.
  g->SaveToStream(&ms);
  EXPECT_EQ(std::string(static_cast<const char*>(ms.Memory()), std::size_t(ms.Size())),
            Utf16(u"2,1\r\ncw 0,20\r\ncw 1,21\r\ncw 2,22\r\n1,0,\u4E2D\r\n"));
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 1", "export done -1"}));
}

TEST_F(CellTextFile, TwoGridsShareAStreamAndEachLoadStopsAtTheBlankLine) {
  TFileProbeGrid* a = makeGrid(2, 2);
  Fill(a, {{u"a1", u""}, {u"", u"a\r\n2"}});
  a->SetMultilineCells(true);
  TFileProbeGrid* b = makeGrid(3, 1);
  Fill(b, {{u"b1", u"b2", u"b3"}});
  TMemoryStream ms;
  a->SaveToStream(&ms);
  // A blank UTF-16 line between the two grids marks where the first one ends.
  const std::string blank = Utf16(u"\r\n");
  ms.WriteBuffer(blank.data(), Integer(blank.size()));
  b->SaveToStream(&ms);
  ms.SetPosition(0);
  TFileProbeGrid* a2 = makeGrid(1, 1);
  a2->SetMultilineCells(true);
  // Reads a's lines and stops at the blank line.
  a2->LoadFromStream(&ms);
  TFileProbeGrid* b2 = makeGrid(1, 1);
  b2->LoadFromStream(&ms);  // the blank line: nothing, the stream stays
  b2->LoadFromStream(&ms);
  EXPECT_EQ(CellsOf(a2, 2, 2), CellsOf(a, 2, 2));
  EXPECT_EQ(b2->ColCount(), 3);
  EXPECT_EQ(CellsOf(b2, 3, 1), CellsOf(b, 3, 1));
  // Together the loads consume the stream to its end.
  EXPECT_EQ(ms.Position(), ms.Size());
}

TEST_F(CellTextFile, AMalformedNumberInTheStreamRaisesTheConversionError) {
  // A non-number in the header, in a cell line or in a width line. From a stream, each raises the
  // conversion error instead of being skipped or reported as a corrupt file.
  for (const String& text : {String(u"x,1\r\n"), String(u"1,1\r\n0,y,a\r\n"), String(u"1,1\r\ncw 0,w\r\n")}) {
    TMemoryStream ms;
    const std::string bytes = Utf16(text);
    ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
    ms.SetPosition(0);
    TFileProbeGrid* g = makeGrid(1, 1);
    EXPECT_EQ(RaisedBy([&] { g->LoadFromStream(&ms); }).ClassName, "EConvertError") << Text(text);
  }
}

TEST_F(CellTextFile, AssignCopiesAnotherGridsCellsAsItsLastStep) {
  TFileProbeGrid* src = makeGrid(3, 3);
  src->SetFixedRows(1);
  Fill(src, {{u"h1", u"h2", u"h3"}, {u"a", u"", u"\u4E2D"}, {u"", u"b\r\nc", u""}});
  src->SetMultilineCells(true);
  TFileProbeGrid* dst = makeGrid(1, 1);
  dst->SetMultilineCells(true);
  // Assign resizes dst to 3×3 and copies every cell. The multi-line text survives because both
  // grids allow multi-line cells.
  dst->Assign(src);
  EXPECT_EQ(dst->ColCount(), 3);
  EXPECT_EQ(dst->RowCount(), 3);
  EXPECT_EQ(CellsOf(dst, 3, 3), CellsOf(src, 3, 3));
  EXPECT_EQ(dst->Log.back(), "bulk done");

  TFileProbeGrid* other = makeGrid(2, 2);
  other->SetCells(0, 0, u"same");
  other->AssignCells(form);  // not a grid: nothing happens
  EXPECT_EQ(other->Cells(0, 0), u"same");
}

TEST_F(CellTextFile, CellToRealReadsTheNumberOrNamesTheBadPosition) {
  TFileProbeGrid* g = makeGrid(2, 1);
  struct TCase {
    String Text;
    double Value;
  };
  // The parentheses make a negative, the thousands comma and the "$ " are passed over, and an
  // empty cell counts as zero.
  const TCase cases[] = {{u"", 0}, {u"12.5", 12.5}, {u"(1,234.50)", -1234.5}, {u"$ 7", 7}, {u"-3", -3}};
  for (const TCase& t : cases) {
    g->SetCells(1, 0, t.Text);
    EXPECT_DOUBLE_EQ(g->CellToReal(1, 0), t.Value) << Text(t.Text);
  }
  g->SetCells(1, 0, u"1.2.3");
  // In "1.2.3" the second point is the fourth character, so the error gives position 4.
  EXPECT_EQ(RaisedBy([&] { g->CellToReal(1, 0); }), (TRaisedError{"EVynGridError", "Error at position: 4 in Cell [1, 0]."}));
}

}  // namespace
