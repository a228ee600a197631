// Cells of several lines through the clipboard's text: a copy quotes the
// cell with one LF per line break (as spreadsheet programs do), a paste
// turns a quoted cell's LF back into CR LF, so a copy pastes back as it was
// however often it goes round, and a spreadsheet's text arrives the same.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"

namespace {

using TRows = std::vector<std::vector<String>>;

class ClipboardLineBreaks : public ClipboardFixture {};

TEST_F(ClipboardLineBreaks, AMultiLineCellGoesRoundUnchanged) {
  const TRows cells{{u"a\r\nb", u"x\r\ny\r\nz", u"plain"}, {u"one", u"p\r\n\r\nq", u"last\r\nline"}};
  TClipProbeGrid* from = makeClipGrid(3, 2, cells);
  from->CopyToClipBoard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "\"a\nb\"\t\"x\ny\nz\"\tplain\r\none\t\"p\n\nq\"\t\"last\nline\"\r\n");
  TClipProbeGrid* to = makeClipGrid(3, 2);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    to->PasteFromClipboard();
    EXPECT_EQ(CellsOf(to, 3, 2), cells);
    to->CopyToClipBoard();
  }
}

TEST_F(ClipboardLineBreaks, ASpreadsheetProgramsTextPastesAsTwoAndThreeLineCells) {
  struct TCase {
    const char* Name;
    String Text;
    TRows Cells;
  };
  const TCase cases[] = {
      {"LF inside quotes, CR LF between rows",
       u"\"a\nb\"\tplain\r\n\"x\ny\nz\"\tq\r\n",
       {{u"a\r\nb", u"plain"}, {u"x\r\ny\r\nz", u"q"}}},
      {"no multi-line cell", u"a\tb\r\nc\td\r\n", {{u"a", u"b"}, {u"c", u"d"}}},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    // As a spreadsheet leaves it on the system clipboard.
    Clipboard()->SetAsText(t.Text);
    TClipProbeGrid* g = makeClipGrid(2, 2);
    g->PasteFromClipboard();
    EXPECT_EQ(CellsOf(g, 2, 2), t.Cells);
  }
}

// Through the system clipboard of this platform, where text lines end with
// LF: a spreadsheet program's multi-line cells, and the grid's own copy
// passed to a second instance of the program, arrive as one cell each.
TEST_F(ClipboardLineBreaks, MultiLineCellsStayWholeThroughTheSystemClipboard) {
  ui::THeadlessClipboard* hc = ui::HeadlessClipboard();
  ASSERT_NE(hc, nullptr);
  const TRows cells{{u"a\r\nb", u"plain"}, {u"x\r\ny\r\nz", u"q"}};
  ui::TExternalClipboard spreadsheet;
  spreadsheet.AddUtf8Text("\"a\nb\"\tplain\n\"x\ny\nz\"\tq\n");
  hc->PutExternal(spreadsheet);
  TClipProbeGrid* g = makeClipGrid(2, 2);
  g->PasteFromClipboard();
  EXPECT_EQ(CellsOf(g, 2, 2), cells);

  g->CopyToClipBoard();
  ui::TExternalClipboard otherInstance;
  otherInstance.AddUtf8Text(ui::SystemClipboardText(Clipboard()->AsText()));
  hc->PutExternal(otherInstance);
  TClipProbeGrid* to = makeClipGrid(2, 2);
  to->PasteFromClipboard();
  EXPECT_EQ(CellsOf(to, 2, 2), cells);
}

}  // namespace
