// The private cell block on the clipboard: a copy carries texts with their
// cell properties; a paste places it at the target, grows the grid or
// inserts rows as allowed (dropping what falls outside otherwise), reports
// the grid's counts, and tells its own block from another grid's.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"

namespace {

using TRows = std::vector<std::vector<String>>;

class ClipboardCellBlock : public ClipboardFixture {
 protected:
  // A grid with a window (the block's ID) and the private format on.
  TClipProbeGrid* BlockGrid(Integer cols, Integer rows, const TRows& cells = {}) {
    TClipProbeGrid* g = makeClipGrid(cols, rows, cells);
    g->Navigation()->SetAllowFmtClipboard(true);
    g->Handle();
    return g;
  }
};

TEST_F(ClipboardCellBlock, ACopyPastedElsewhereCarriesTextsAndPropertiesAndKnowsItsOwnGrid) {
  // The other grid's own last copy is elsewhere, so its corner would show.
  TClipProbeGrid* other = BlockGrid(3, 3);
  other->SetSelection({1, 1, 1, 1});
  other->CopySelectionToClipboard();
  TClipProbeGrid* g = BlockGrid(4, 4, {{u"a", u"b"}, {u"c", u"d"}});
  g->GetCellProperties(1, 0)->SetBrushColor(clRed);
  g->SetSelection({0, 0, 1, 1});
  g->CopySelectionToClipboard();
  EXPECT_EQ(AsUtf8(Clipboard()->AsText()), "a\tb\r\nc\td\r\n");
  g->Marks.clear();
  g->SetSelection({2, 2, 2, 2});
  g->PasteSelectionFromClipboard();
  EXPECT_EQ(CellsOf(g, 4, 4), (TRows{{u"a", u"b", u"", u""}, {u"c", u"d", u"", u""}, {u"", u"", u"a", u"b"},
                                     {u"", u"", u"c", u"d"}}));
  ASSERT_TRUE(g->HasCellProperties(3, 2));
  EXPECT_EQ(g->GetCellProperties(3, 2)->BrushColor(), clRed);
  ASSERT_EQ(g->Marks.size(), 1u);
  EXPECT_EQ(g->Marks[0].TopLeft, (TPoint{0, 0}));
  EXPECT_EQ(g->Marks[0].R, (TRect{2, 2, 3, 3}));

  other->SetSelection({0, 0, 0, 0});
  other->PasteSelectionFromClipboard();
  EXPECT_EQ(CellsOf(other, 2, 2), (TRows{{u"a", u"b"}, {u"c", u"d"}}));
  ASSERT_EQ(other->Marks.size(), 1u);
  EXPECT_EQ(other->Marks[0].TopLeft, (TPoint{-1, -1}));
}

TEST_F(ClipboardCellBlock, APasteGrowsInsertsOrDropsAsTheSettingsSayAndReportsTheGridsCounts) {
  struct TCase {
    const char* Name;
    bool RowGrow, ColGrow, Insert;
    Integer ColCount, RowCount;
    TRows Cells;
  };
  const TCase cases[] = {
      {"grown", true, true, false, 4, 4,
       {{u"x", u"", u"", u""}, {u"", u"", u"", u""}, {u"", u"", u"a", u"b"}, {u"", u"", u"c", u"d"}}},
      {"dropped outside", false, false, false, 3, 3, {{u"x", u"", u""}, {u"", u"", u""}, {u"", u"", u"a"}}},
      {"inserted", false, false, true, 3, 5,
       {{u"x", u"", u""}, {u"", u"", u""}, {u"", u"", u"a"}, {u"", u"", u"c"}, {u"", u"", u""}}},
  };
  // Not the whole grid: a block of the whole grid would replace the target's.
  TClipProbeGrid* source = BlockGrid(3, 3, {{u"a", u"b"}, {u"c", u"d"}});
  source->SetSelection({0, 0, 1, 1});
  source->CopySelectionToClipboard();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TClipProbeGrid* g = BlockGrid(3, 3, {{u"x"}});
    g->Navigation()->SetAllowClipboardRowGrow(c.RowGrow);
    g->Navigation()->SetAllowClipboardColGrow(c.ColGrow);
    if (c.Insert) g->Navigation()->SetClipboardPasteAction(TClipboardPasteAction::paInsert);
    Integer cols = -1, rows = -1;
    EXPECT_EQ(g->PasteFunc(2, 2, cols, rows), 4);
    EXPECT_EQ(g->ColCount(), c.ColCount);
    EXPECT_EQ(g->RowCount(), c.RowCount);
    EXPECT_EQ(cols, c.ColCount);
    EXPECT_EQ(rows, c.Insert ? 3 : c.RowCount);  // counted before the insert
    EXPECT_EQ(CellsOf(g, c.ColCount, c.RowCount), c.Cells);
    delete g;
  }
}

}  // namespace
