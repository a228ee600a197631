// Copies and cuts: the text's exact shape for each kind of cell and
// selection, the rich text beside it, what a cut empties and reports, and
// the clipboard keys reaching these operations.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

using ClipboardCopy = ClipboardFixture;

// Each case copies its selection from a 3x3 editable grid, checks the text exactly, then checks
// the grid state: the last operation is recorded as a copy, and the corner is the selection's
// (Left, Top). For example, {0, 0, 1, 1} gives (0, 0).
TEST_F(ClipboardCopy, TheCopiedTextHasTheShapeOfTheCellsAndSelection) {
  struct TCase {
    const char* Name;
    std::vector<std::vector<String>> Cells;
    TGridRect Selection;
    String Text;
  };
  // A one-row selection ends its only row with TAB, as in "a\tb\tc\t". With two or more rows, each
  // row ends with CR LF instead, as in "a\tb\r\nc\td\r\n".
  const TCase cases[] = {
      {"one row keeps its last TAB", {{u"a", u"b", u"c"}}, {0, 0, 2, 0}, u"a\tb\tc\t"},
      {"rows end with CR LF", {{u"a", u"b"}, {u"c", u"d"}}, {0, 0, 1, 1}, u"a\tb\r\nc\td\r\n"},
      {"a two-line cell is quoted, one LF per line break", {{u"x\r\ny", u"z"}}, {0, 0, 1, 0}, u"\"x\ny\"\tz\t"},
      {"a wide-form cell is decoded", {{EncodeUnicodeText(u"中文"), u"b"}}, {0, 0, 1, 0}, u"中文\tb\t"},
      {"Chinese over two rows", {{u"甲"}, {u"乙"}}, {0, 0, 0, 1}, u"甲\r\n乙\r\n"},
      {"markup kept by default", {{u"<b>x</b>"}}, {0, 0, 0, 0}, u"<b>x</b>\t"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TClipProbeGrid* g = makeClipGrid(3, 3, c.Cells);
    g->SetSelection(c.Selection);
    g->CopySelectionToClipboard();
    EXPECT_EQ(AsUtf8(Clipboard()->AsText()), AsUtf8(c.Text));
    EXPECT_EQ(GridStateOf(*g).FClipLastOp, TClipOperation::coCopy);
    EXPECT_EQ(GridStateOf(*g).FClipTopLeft, (TPoint{c.Selection.Left, c.Selection.Top}));
    delete g;
  }
}

// With tags off, the markup is removed and the spacing kept, so "<b>bold</b> text" becomes "bold
// text". The row still ends with TAB.
TEST_F(ClipboardCopy, MarkupIsCopiedPlainWhenTagsAreNotWanted) {
  TClipProbeGrid* g = makeClipGrid(2, 1, {{u"<b>bold</b> text", u"x"}});
  g->Navigation()->SetCopyHTMLTagsToClipboard(false);
  g->SetSelection({0, 0, 1, 0});
  g->CopySelectionToClipboard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "bold text\tx\t");
}

TEST_F(ClipboardCopy, DisjunctRowsCopyOnlyTheMarkedRowsOfTheSaveRange) {
  TClipProbeGrid* g = makeClipGrid(2, 4, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}, {u"d", u"4"}});
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(1, true);
  g->SetRowSelect(3, true);
  // No cell selection is set here. With disjunct row select on, only marked rows 1 and 3 are
  // copied, and rows 0 and 2 are left out of the text.
  g->CopySelectionToClipboard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "b\t2\r\nd\t4\r\n");
}

TEST_F(ClipboardCopy, CopyToClipBoardTakesTheSaveRangeAndSendsTheExportNotifications) {
  TClipProbeGrid* g = makeClipGrid(2, 2, {{u"a", u"b"}, {u"c", u"d"}});
  g->Log.clear();
  g->CopyToClipBoard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "a\tb\r\nc\td\r\n");
  // Between one start and one done, both carrying -1, the rows 0 and 1 are reported twice in turn.
  const std::vector<std::string> expected = {"export start -1", "export row 0", "export row 1",
                                             "export row 0",    "export row 1", "export done -1"};
  EXPECT_EQ(g->Log, expected);
}

TEST_F(ClipboardCopy, RichTextGoesBesideTheTextOnlyWhenAllowed) {
  const String rtf = u"{\\rtf1\\ansi hello}";
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    TClipProbeGrid* g = makeClipGrid(2, 1, {{rtf, u"x"}});
    g->Navigation()->SetAllowRTFClipboard(allowed);
    g->SetSelection({0, 0, 1, 0});
    g->CopySelectionToClipboard();
    // When allowed, the named block holds the RTF text followed by one NUL byte; otherwise the
    // format is absent. The plain text gets "hello" from the RTF in both cases.
    EXPECT_EQ(NamedBlock(u"Rich Text Format"), allowed ? std::string("{\\rtf1\\ansi hello}") + '\0' : "");
    EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "hello\tx\t");
    delete g;
  }
}

TEST_F(ClipboardCopy, CutEmptiesEditableCellsAndReportsTheChange) {
  TClipProbeGrid* g = makeClipGrid(2, 2, {{u"a", u"b"}, {u"c", u"d"}});
  g->ShowModified()->SetEnabled(true);
  g->Changed.clear();
  // CutToClipboard takes the whole grid with no selection set. Because ShowModified is on, both
  // rows are marked modified, and one change report covers {0, 0, 1, 1}.
  g->CutToClipboard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "a\tb\r\nc\td\r\n");
  EXPECT_EQ(CellsOf(g, 2, 2), (std::vector<std::vector<String>>{{u"", u""}, {u"", u""}}));
  EXPECT_EQ(GridStateOf(*g).FClipLastOp, TClipOperation::coCut);
  ASSERT_EQ(g->Changed.size(), 1u);
  EXPECT_EQ(g->Changed[0], (TGridRect{0, 0, 1, 1}));
  EXPECT_TRUE(g->GetRowModified(0));
  EXPECT_TRUE(g->GetRowModified(1));
}

TEST_F(ClipboardCopy, CutSelectionSkipsReadOnlyCellsRegistersUndoAndReportsTheChange) {
  TClipProbeGrid* g = makeClipGrid(3, 2, {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}});
  auto* undo = new TVynGridUndoRedo(form);
  g->SetUndoRedo(undo);
  // Cell (1, 0) counts as fixed, so the cut copies "b" but leaves it in place; "e" at (1, 1) is
  // not locked and is emptied.
  auto locked = LockCells(g, {{1, 0}});
  g->SetSelection({0, 0, 1, 1});
  g->Changed.clear();
  g->CutSelectionToClipboard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "a\tb\r\nd\te\r\n");
  EXPECT_EQ(CellsOf(g, 3, 2), (std::vector<std::vector<String>>{{u"", u"b", u"c"}, {u"", u"", u"f"}}));
  ASSERT_EQ(g->Changed.size(), 1u);
  EXPECT_EQ(g->Changed[0], (TGridRect{0, 0, 1, 1}));
  // After three Undo calls all six cells hold their original texts again, including the four the
  // cut emptied.
  undo->Undo();
  undo->Undo();
  undo->Undo();
  EXPECT_EQ(CellsOf(g, 3, 2), (std::vector<std::vector<String>>{{u"a", u"b", u"c"}, {u"d", u"e", u"f"}}));
}

// The shortcuts must be enabled, the form shown and the grid focused before Ctrl+C and Ctrl+V
// reach the grid. Pasting the one-row copy at (0, 1) fills row 1 with "a" and "b".
TEST_F(ClipboardCopy, TheClipboardKeysReachCopyAndPaste) {
  TClipProbeGrid* g = makeClipGrid(2, 2, {{u"a", u"b"}, {u"", u""}});
  g->Navigation()->SetAllowClipboardShortCuts(true);
  form->Show();
  g->SetFocus();
  g->SetSelection({0, 0, 1, 0});
  key('C', {ssCtrl});
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "a\tb\t");
  g->SetSelection({0, 1, 0, 1});
  key('V', {ssCtrl});
  EXPECT_EQ(CellsOf(g, 2, 2), (std::vector<std::vector<String>>{{u"a", u"b"}, {u"a", u"b"}}));
}

}  // namespace
