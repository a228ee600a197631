// Fixed-width text: widths and appended widths, cutting and padding,
// positions, trimming, short lines, MaxRows and the errors; the longest
// text line of a column.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

// Fixture helpers that turn TIntList contents into vectors and back, so whole width and position
// lists can be compared and printed.
class FixedWidth : public ServicesFixture {
 protected:
  // Every call without a name gives the same path in the fixture's directory, so each case
  // overwrites the file the one before wrote.
  String File(const char16_t* name = u"t.txt") { return dir.File(name); }
  static std::vector<Integer> Items(TIntList* l) {
    std::vector<Integer> v;
    for (Integer i = 0; i < l->Count(); ++i) v.push_back(l->Items(i));
    return v;
  }
  // The list is made with new and the caller must delete it.
  static TIntList* List(std::initializer_list<Integer> values) {
    auto* l = new TIntList(0, 0);
    for (Integer v : values) l->Add(v);
    return l;
  }
};

// A missing width is appended as the column's longest text plus one. In "no widths", "abcde"/"d"
// gives 6, "xyz"/"uv" gives 4 and "pq"/"qrstu" gives 6. A width of zero or below writes nothing
// for that column, so only the third column's one character is left.
TEST_F(FixedWidth, EachCellIsCutOrPaddedToItsWidthAndMissingWidthsAreAppended) {
  struct TCase {
    const char* Name;
    std::initializer_list<Integer> Widths;
    std::string Bytes;
    std::vector<Integer> After;
  };
  const TCase cases[] = {
      {"every width given", {3, 2, 4}, "abcxypq  \r\nd  uvqrst\r\n", {3, 2, 4}},
      {"a width missing", {3, 2}, "abcxypq    \r\nd  uvqrstu \r\n", {3, 2, 6}},
      {"no widths", {}, "abcde xyz pq    \r\nd     uv  qrstu \r\n", {6, 4, 6}},
      {"zero and negative widths", {0, -1, 1}, "p\r\nq\r\n", {0, -1, 1}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{u"abcde", u"xyz", u"pq"}, {u"d", u"uv", u"qrstu"}});
    TIntList* widths = List(c.Widths);
    g->SaveToFixed(File(), widths);
    EXPECT_EQ(ReadBytes(File()), c.Bytes) << c.Name;
    // SaveToFixed writes the appended widths back into the list it was given, so the caller sees
    // them.
    EXPECT_EQ(Items(widths), c.After) << c.Name << ": the caller's list";
    EXPECT_EQ(g->Log.front(), "export start -1") << c.Name;
    EXPECT_EQ(g->Log.back(), "export done -1") << c.Name;
    delete widths;
    g->Free();
  }
}

// The appended width counts characters, not bytes: "中文" gets 2 + 1 = 3.
TEST_F(FixedWidth, TheFileIsAnsiUnlessAnsiCannotHoldTheText) {
  TFileProbeGrid* g = makeGrid();
  TIntList* widths = List({});
  Fill(g, {{u"中文"}});
  g->SaveToFixed(File(), widths);
  // The expected bytes are the text in code page 950, with no byte-order mark.
  EXPECT_EQ(ReadBytes(File()), EncodeCodePage(u"中文 \r\n", 950));
  // The list still holds the 3 from the first save, so "한" is padded to three characters. The
  // expected file is UTF-8 with a byte-order mark, since the text is not held in the ANSI bytes.
  Fill(g, {{u"한"}});
  g->SaveToFixed(File(), widths);
  EXPECT_EQ(ReadBytes(File()), "\xEF\xBB\xBF" + StringToUtf8(u"한  \r\n"));
  delete widths;
}

TEST_F(FixedWidth, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a"}});
  TIntList* widths = List({2});
  // A folder under the file's name makes the file impossible to create.
  ForceDirectories(File(u"folder.txt"));
  EXPECT_EQ(RaisedBy([&] { g->SaveToFixed(File(u"folder.txt"), widths); }),
            (TRaisedError{"EVynGridError", "Cannot Create file " + Text(File(u"folder.txt"))}));
  WriteBytes(File(u"keep.txt"), "old\r\n");
  // The cell-save event throws partway through the save. The old file must survive and the update
  // count must return to zero.
  struct H : TObject {
    void Save(TObject*, Integer, Integer, String&) { throw Exception(u"interrupted"); }
  } h;
  g->OnSaveCell = TCellSaveLoadEvent(&h, &H::Save);
  EXPECT_EQ(RaisedBy([&] { g->SaveToFixed(File(u"keep.txt"), widths); }).Message, "interrupted");
  EXPECT_EQ(ReadBytes(File(u"keep.txt")), "old\r\n");
  EXPECT_EQ(g->UpdateCount(), 0);
  delete widths;
}

// Positions count from 1, and each field runs from one sorted position up to the next. With {1, 5,
// 9}, characters 1 to 4 and 5 to 8 give "abcd" and "efgh". A short or empty line gives what is
// left, or an empty field.
TEST_F(FixedWidth, FieldsLieBetweenSortedPositions) {
  const std::string file = "abcdefghij\r\n  xy  z\r\nshort\r\n\r\n";
  struct TCase {
    const char* Name;
    std::initializer_list<Integer> Positions;
    bool Trim;
    Integer MaxRows;
    TRows Cells;
  };
  const TCase cases[] = {
      {"two fields of four", {1, 5, 9}, true, -1,
       {{u"abcd", u"efgh"}, {u"xy", u"z"}, {u"shor", u"t"}, {u"", u""}}},
      {"positions sorted first", {9, 1, 5}, true, -1,
       {{u"abcd", u"efgh"}, {u"xy", u"z"}, {u"shor", u"t"}, {u"", u""}}},
      {"untrimmed", {1, 5, 9}, false, -1,
       {{u"abcd", u"efgh"}, {u"  xy", u"  z"}, {u"shor", u"t"}, {u"", u""}}},
      {"a field past the end of every line", {11, 20}, true, -1, {{u""}, {u""}, {u""}, {u""}}},
      {"two lines", {1, 3}, false, 2, {{u"ab"}, {u"  "}}},
      {"MaxRows 0 still reads one line", {1, 3}, false, 0, {{u"ab"}}},
  };
  for (const TCase& c : cases) {
    WriteBytes(File(), file);
    // The grid starts at one by one, and the load sets the column and row counts from the fields
    // and lines read.
    TFileProbeGrid* g = makeGrid(1, 1);
    TIntList* positions = List(c.Positions);
    g->LoadFromFixed(File(), positions, c.Trim, c.MaxRows);
    const Integer cols = Integer(c.Cells[0].size()), rows = Integer(c.Cells.size());
    EXPECT_EQ(g->ColCount(), cols) << c.Name;
    EXPECT_EQ(g->RowCount(), rows) << c.Name;
    EXPECT_EQ(CellsOf(g, cols, rows), c.Cells) << c.Name;
    // The load sorts the caller's list in place.
    std::vector<Integer> sorted = c.Positions;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Items(positions), sorted) << c.Name << ": the caller's list is sorted";
    delete positions;
    g->Free();
  }
}

TEST_F(FixedWidth, AWrittenFileReadsBackAtTheWidthsPositions) {
  TFileProbeGrid* out = makeGrid();
  Fill(out, {{u"A001", u"客戶甲", u"12"}, {u"B2", u"乙", u"345"}});
  TIntList* widths = List({});
  out->SaveToFixed(File(), widths);
  TIntList* positions = List({1});
  // Positions accumulate from 1 by each saved width: 4 + 1, 3 + 1 and 3 + 1 give 1, 6, 10 and 14.
  for (Integer i = 0; i < widths->Count(); ++i) positions->Add(positions->Items(i) + widths->Items(i));
  TFileProbeGrid* in = makeGrid(1, 1);
  in->LoadFromFixed(File(), positions, true);
  EXPECT_EQ(CellsOf(in, 3, 2), CellsOf(out, 3, 2));
  EXPECT_EQ(in->Log, (std::vector<std::string>{"import start -1", "import row 0", "import row 1", "import done -1",
                                               "bulk done"}));
  delete widths;
  delete positions;
}

// The checks fail before the list is sorted or the grid is touched.
TEST_F(FixedWidth, TooFewPositionsOrAMissingFileChangeNothing) {
  TFileProbeGrid* g = makeGrid(3, 2);
  g->SetCells(2, 1, u"kept");
  WriteBytes(File(), "abc\r\n");
  for (auto list : {std::initializer_list<Integer>{}, std::initializer_list<Integer>{4}}) {
    TIntList* positions = List(list);
    EXPECT_EQ(RaisedBy([&] { g->LoadFromFixed(File(), positions, true); }),
              (TRaisedError{"EVynGridError", "A fixed-width load needs at least two field positions"}));
    delete positions;
  }
  TIntList* positions = List({5, 1});
  EXPECT_EQ(RaisedBy([&] { g->LoadFromFixed(File(u"none.txt"), positions, true); }),
            (TRaisedError{"EVynGridError", "File " + Text(File(u"none.txt")) + " not found"}));
  // The order is still {5, 1}, so the missing-file error comes before any sort.
  EXPECT_EQ(Items(positions), (std::vector<Integer>{5, 1}));
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->Cells(2, 1), u"kept");
  delete positions;
}

// Without multi-line cells, the whole text counts, line breaks included: "abc\r\nabcdefg\r\n" is 3
// + 2 + 7 + 2 = 14. With them, only the longest line counts, "abcdefg" at 7.
TEST_F(FixedWidth, TheLongestLineOfAColumnCountsLinesOnlyInMultiLineCells) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"ab", u""}, {u"abcd\r\nxy", u""}, {u"abc\r\nabcdefg\r\n", u""}});
  EXPECT_EQ(g->MaxColumnTextLength(1), 0);
  EXPECT_EQ(g->MaxColumnTextLength(0), 14);
  g->SetMultilineCells(true);
  EXPECT_EQ(g->MaxColumnTextLength(0), 7);
}

}  // namespace
