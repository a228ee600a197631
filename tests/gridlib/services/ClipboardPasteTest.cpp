// Pastes of text and rich text: where each value lands, what is counted,
// growth and insertion, skipped cells, check boxes, the wide and plain
// events, undo, modified rows and the change report; the text dimensions.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"

namespace {

using TRows = std::vector<std::vector<String>>;
using ClipboardPaste = ClipboardFixture;

// The defaults allow growing in both directions and overwrite rather than insert; cases list only
// what differs.
struct TNav {
  bool RowGrow = true, ColGrow = true, Insert = false;
};

TEST_F(ClipboardPaste, TextLandsGrowsAndCountsAsTheSettingsSay) {
  struct TCase {
    const char* Name;
    String Text;
    TNav Nav;
    TPoint At;
    // N is PasteText's return value; Cols and Rows are the counts it hands back through its
    // references.
    Integer N, Cols, Rows;  // answered
    Integer ColCount, RowCount;
    TRows Cells;  // the grid's cells afterwards, from (0, 0)
  };
  // Worked values: "a\tb\t" answers 3 values and 3 columns, counting the empty field after the
  // last TAB, yet the grid stays 2 wide. In the insert case, two lines at row 1 push the old row
  // "1", "2" down to row 3, so RowCount goes from 2 to 4 while the answer counts 3 rows.
  const TCase cases[] = {
      {"a one-row copy", u"a\tb\t", {}, {0, 0}, 3, 3, 1, 2, 2, {{u"a", u"b"}, {u"1", u"2"}}},
      {"a two-row copy", u"a\tb\r\nc\td\r\n", {}, {0, 0}, 5, 1, 3, 2, 2, {{u"a", u"b"}, {u"c", u"d"}}},
      {"without a final line end", u"a\r\nb", {}, {1, 0}, 2, 1, 2, 2, 2, {{u"x", u"a"}, {u"1", u"b"}}},
      {"a wide line grows the columns",
       u"a\tb\tc\td",
       {},
       {0, 1},
       4,
       4,
       1,
       4,
       2,
       {{u"x", u"y", u"", u""}, {u"a", u"b", u"c", u"d"}}},
      {"no column growth drops the surplus",
       u"a\tb\tc\td",
       {true, false},
       {0, 1},
       4,
       4,
       1,
       2,
       2,
       {{u"x", u"y"}, {u"a", u"b"}}},
      {"lines grow the rows",
       u"a\r\nb\r\nc\r\n",
       {},
       {0, 1},
       4,
       1,
       4,
       2,
       4,
       {{u"x", u"y"}, {u"a", u"2"}, {u"b", u""}, {u"c", u""}}},
      {"no row growth drops the surplus",
       u"a\r\nb\r\nc\r\n",
       {false, true},
       {0, 1},
       4,
       1,
       4,
       2,
       2,
       {{u"x", u"y"}, {u"a", u"2"}}},
      {"insert puts a row before each line with text",
       u"a\r\nb\r\n",
       {true, true, true},
       {0, 1},
       3,
       1,
       3,
       2,
       4,
       {{u"x", u"y"}, {u"a", u""}, {u"b", u""}, {u"1", u"2"}}},
      {"a quoted two-line cell", u"\"p\nq\"\tz\t", {}, {0, 0}, 3, 3, 1, 2, 2, {{u"p\r\nq", u"z"}, {u"1", u"2"}}},
      {"Chinese", u"中\t文\t", {}, {0, 0}, 3, 3, 1, 2, 2, {{u"中", u"文"}, {u"1", u"2"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from the same 2x2 grid, so any cell still showing x, y, 1 or 2 is one the
    // paste did not reach.
    TClipProbeGrid* g = makeClipGrid(2, 2, {{u"x", u"y"}, {u"1", u"2"}});
    g->Navigation()->SetAllowClipboardRowGrow(c.Nav.RowGrow);
    g->Navigation()->SetAllowClipboardColGrow(c.Nav.ColGrow);
    if (c.Nav.Insert) g->Navigation()->SetClipboardPasteAction(TClipboardPasteAction::paInsert);
    // Starting at -1 shows that PasteText writes both references.
    Integer cols = -1, rows = -1;
    EXPECT_EQ(g->PasteText(c.At.X, c.At.Y, c.Text, cols, rows), c.N);
    EXPECT_EQ(cols, c.Cols);
    EXPECT_EQ(rows, c.Rows);
    EXPECT_EQ(g->ColCount(), c.ColCount);
    EXPECT_EQ(g->RowCount(), c.RowCount);
    EXPECT_EQ(CellsOf(g, c.ColCount, c.RowCount), c.Cells);
    delete g;
  }
}

TEST_F(ClipboardPaste, NothingIsPastedWhereTheGridTakesNoChanges) {
  TClipProbeGrid* g = makeClipGrid(2, 2, {{u"x", u"y"}});
  Integer cols = 7, rows = 7;
  // Column -1 lies outside the grid, so nothing is pasted. Without goEditing nothing is pasted
  // either, and the three lines add no rows even though row growth is on by default.
  EXPECT_EQ(g->PasteText(-1, 0, u"a\r\nb\r\nc", cols, rows), 0);
  g->SetOptions(g->Options() - goEditing);
  EXPECT_EQ(g->PasteText(0, 0, u"a\r\nb\r\nc", cols, rows), 0);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(CellsOf(g, 2, 1), (TRows{{u"x", u"y"}}));
  // Clipboard changes are allowed even so.
  g->Navigation()->SetAllowClipboardAlways(true);
  // With clipboard changes always allowed, the paste writes while goEditing is still off. The two
  // fields without a line end answer 2.
  EXPECT_EQ(g->PasteText(0, 0, u"a\tb", cols, rows), 2);
  EXPECT_EQ(CellsOf(g, 2, 1), (TRows{{u"a", u"b"}}));
}

TEST_F(ClipboardPaste, CellsThatTakeNoEditAreSkippedButCountedUnlessClipboardChangesAreAlways) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    TClipProbeGrid* g = makeClipGrid(3, 1, {{u"x", u"y", u"z"}});
    auto locked = LockCells(g, {{1, 0}});
    g->Navigation()->SetAllowClipboardAlways(always);
    Integer cols = 0, rows = 0;
    // The answer is 3 in both runs, so the fixed cell is counted even when it is skipped; it takes
    // "b" only with Always on.
    EXPECT_EQ(g->PasteText(0, 0, u"a\tb\tc", cols, rows), 3);
    EXPECT_EQ(CellsOf(g, 3, 1), (TRows{{u"a", always ? u"b" : u"y", u"c"}}));
    delete g;
  }
}

TEST_F(ClipboardPaste, CheckBoxesTakeTheCheckedTextAndEverythingIsOneUndoStep) {
  TClipProbeGrid* g = makeClipGrid(3, 1, {{u"x", u"", u"z"}});
  g->AddCheckBox(1, 0, false, false);
  auto* undo = new TVynGridUndoRedo(form);
  g->SetUndoRedo(undo);
  Integer cols = 0, rows = 0;
  // "Y" pasted on the check box cell sets it checked while the neighbouring text cells take "a"
  // and "c".
  g->PasteText(0, 0, u"a\tY\tc", cols, rows);
  bool state = false;
  ASSERT_TRUE(g->GetCheckBoxState(1, 0, state));
  EXPECT_TRUE(state);
  EXPECT_EQ(g->Cells(0, 0), u"a");
  EXPECT_EQ(g->Cells(2, 0), u"c");
  // One Undo restores both text cells, so the whole paste forms a single undo step.
  undo->Undo();
  EXPECT_EQ(g->Cells(0, 0), u"x");
  EXPECT_EQ(g->Cells(2, 0), u"z");
}

TEST_F(ClipboardPaste, TheEventsSeeEachValueAndMayChangeOrRefuseIt) {
  TClipProbeGrid* g = makeClipGrid(3, 1);
  const String wide = EncodeUnicodeText(u"寬");
  std::vector<std::string> log;
  auto before = OnEvent(g->OnClipboardBeforePasteCell, [&](TObject*, Integer c, Integer, String& v, bool& allow) {
    log.push_back("before " + std::to_string(c) + " " + AsUtf8(v));
    if (v == u"no") allow = false;
    if (v == u"up") v = u"UP";
  });
  auto after = OnEvent(g->OnClipboardAfterPasteCell, [&](TObject*, Integer c, Integer, const String& v) {
    log.push_back("after " + std::to_string(c) + " " + AsUtf8(v));
  });
  auto beforeWide = OnEvent(g->OnClipboardBeforePasteWideCell, [&](TObject*, Integer c, Integer, String& v, bool&) {
    log.push_back("before wide " + std::to_string(c) + " " + AsUtf8(v));
    v += u"!";
  });
  auto afterWide = OnEvent(g->OnClipboardAfterPasteWideCell, [&](TObject*, Integer c, Integer, const String& v) {
    log.push_back("after wide " + std::to_string(c) + " " + AsUtf8(v));
  });
  Integer cols = 0, rows = 0;
  // The wide-form cell goes through the wide events only, and they see its decoded text. The value
  // refused by the plain before-event gets no after-event and leaves its cell empty. "up" is
  // replaced before it is written.
  g->PasteText(0, 0, wide + u"\tno\tup", cols, rows);
  const std::vector<std::string> expected = {"before wide 0 寬", "after wide 0 寬!", "before 1 no", "before 2 up",
                                             "after 2 UP"};
  EXPECT_EQ(log, expected);
  // The cell keeps the value the wide event changed, stored in wide form.
  EXPECT_EQ(CellsOf(g, 3, 1), (TRows{{EncodeUnicodeText(u"寬!"), u"", u"UP"}}));
}

TEST_F(ClipboardPaste, APasteMarksItsRowsModifiedAndReportsTheChangedCells) {
  TClipProbeGrid* g = makeClipGrid(3, 4);
  g->ShowModified()->SetEnabled(true);
  g->Changed.clear();
  Integer cols = 0, rows = 0;
  // Pasting at column 1, row 2 marks only row 2 as modified, and the single change report spans
  // columns 1 to 2 of that row.
  g->PasteText(1, 2, u"a\tb", cols, rows);
  EXPECT_FALSE(g->GetRowModified(1));
  EXPECT_TRUE(g->GetRowModified(2));
  EXPECT_FALSE(g->GetRowModified(3));
  ASSERT_EQ(g->Changed.size(), 1u);
  EXPECT_EQ(g->Changed[0], (TGridRect{1, 2, 2, 2}));
}

TEST_F(ClipboardPaste, AnotherProgramsTextIsPastedWholeWithItsRowNotifications) {
  TClipProbeGrid* g = makeClipGrid(2, 1);
  // The external text ends its lines with LF only; the grid still splits it into two rows and
  // grows from one row to two.
  PutExternal("名稱\t數量\n蘋果\t3\n");
  g->Log.clear();
  g->PasteFromClipboard();
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(CellsOf(g, 2, 2), (TRows{{u"名稱", u"數量"}, {u"蘋果", u"3"}}));
  // The empty remainder after the last line end is a line of the row before.
  const std::vector<std::string> expected = {"import start -1", "import row 0",   "import row 1",
                                             "import row 1",    "import done -1", "bulk done"};
  EXPECT_EQ(g->Log, expected);
  // The state records that this paste took the whole clipboard, as PasteFromClipboard does.
  EXPECT_TRUE(GridStateOf(*g).FPasteAll);
}

TEST_F(ClipboardPaste, RichTextIsTakenWithinItsBlockWhenAllowed) {
  // Another program's block has no NUL after the text.
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    TClipProbeGrid* g = makeClipGrid(2, 2);
    g->Navigation()->SetAllowRTFClipboard(allowed);
    PutExternal("plain", {{u"Rich Text Format", "{\\rtf1 rich}"}});
    g->SetSelection({1, 1, 1, 1});
    g->PasteSelectionFromClipboard();
    // When RTF is allowed, cell (1, 1) receives the whole RTF block as text; otherwise it receives
    // the plain text.
    EXPECT_EQ(g->Cells(1, 1), allowed ? u"{\\rtf1 rich}" : u"plain");
    delete g;
  }
}

TEST_F(ClipboardPaste, ABrokenPrivateBlockFromOutsideChangesNothing) {
  // A header announcing a million by a million cells with no cells after it.
  const std::string header = std::string("TPF0\x0BTGridPropIO\x00", 18) +
                             "\x08"
                             "ColCount" +
                             "\x04" + std::string("\x40\x42\x0F\x00", 4) +
                             "\x08"
                             "RowCount" +
                             "\x04" + std::string("\x40\x42\x0F\x00", 4) + std::string("\x00\x00", 2);
  // Besides the header, an empty block, the bare signature and 40 bytes of 0xFF are each tried as
  // the grid's private format.
  const std::vector<std::string> blocks = {header, "", "TPF0", std::string(40, '\xFF')};
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block.size());
    TClipProbeGrid* g = makeClipGrid(2, 2, {{u"x", u"y"}});
    g->Navigation()->SetAllowFmtClipboard(true);
    PutExternal("text", {{u"TVynStringGrid Cells", block}});
    g->SetSelection({0, 0, 0, 0});
    const TRaisedError e = RaisedBy([&] { g->PasteSelectionFromClipboard(); });
    // Either error class is accepted. Whichever is raised, the grid keeps its size and cells, and
    // an update count of 0 shows that no update is left open.
    EXPECT_TRUE(e.ClassName == "EVynGridError" || e.ClassName == "EReadError") << e.ClassName;
    EXPECT_EQ(g->ColCount(), 2);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(CellsOf(g, 2, 1), (TRows{{u"x", u"y"}}));
    EXPECT_EQ(g->UpdateCount(), 0);
    delete g;
  }
}

TEST_F(ClipboardPaste, TextDimensionsCountTheWidestLineAndTheLinesWithText) {
  struct TCase {
    String Text;
    TPoint Size;
  };
  // X is the widest line's field count, with a trailing TAB counting one more field. Y is the
  // number of lines with text minus one. So "a\r\n\r\nb\r\n" has two lines with text and gives {1,
  // 1}, and "" gives {1, -1}.
  const TCase cases[] = {
      {u"a", {1, 0}},
      {u"a\tb\t", {3, 0}},
      {u"a\tb\r\nc\td\r\n", {2, 1}},
      {u"a\tb\r\nc\td", {2, 1}},
      {u"a\r\nb\tc\td\r\ne", {3, 2}},
      {u"a\r\n\r\nb\r\n", {1, 1}},
      {u"", {1, -1}},
  };
  TClipProbeGrid* g = makeClipGrid(1, 1);
  for (const TCase& c : cases) {
    SCOPED_TRACE(AsUtf8(c.Text));
    EXPECT_EQ(g->GetTextDimensions(c.Text), c.Size);
  }
}

}  // namespace
