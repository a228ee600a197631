// The undo component: single changes, sequences, trimming by MaxLevel,
// the events and their arguments, Reset, linking.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace {

// Each test gets a 5×10 grid with an undo component created with the form as owner and attached to
// the grid.
class UndoTest : public CoreFixture {
 protected:
  TProbeVynGrid* g = nullptr;
  TVynGridUndoRedo* u = nullptr;
  void SetUp() override {
    CoreFixture::SetUp();
    g = makeGrid(5, 10);
    u = new TVynGridUndoRedo(form);
    g->SetUndoRedo(u);
  }
  // Writes a cell the way an edit does: the change registered, then written.
  void edit(Integer c, Integer r, const String& v) {
    // The old value is read from the cell before SetCells overwrites it; swapping the two lines
    // would register the new value as the original.
    u->RegisterChange(c, r, g->Cells(c, r), v);
    g->SetCells(c, r, v);
  }
};

// With MaxLevel 2, three edits keep only the last two items. The change to (1,1) is dropped, so
// undoing twice clears (1,3) and (1,2) but leaves "a". A third Undo with nothing left changes
// nothing.
TEST_F(UndoTest, MaxLevelKeepsTheLastChangesAndUndoRestoresThem) {
  u->SetMaxLevel(2);
  edit(1, 1, u"a");
  edit(1, 2, u"b");
  edit(1, 3, u"c");
  ASSERT_EQ(u->Items()->Count(), 2);
  EXPECT_EQ(u->Level(), 2);
  u->Undo();
  u->Undo();
  EXPECT_EQ(g->Cells(1, 3), u"");
  EXPECT_EQ(g->Cells(1, 2), u"");
  EXPECT_EQ(g->Cells(1, 1), u"a") << "the trimmed change stays";
  EXPECT_FALSE(u->CanUndo());
  u->Undo();  // nothing left: nothing happens
  EXPECT_EQ(u->Level(), 0);
}

// Level drops by 4 for one Undo of a sequence of two changes, so the start and stop markers each
// count as a level. OnUndo sees the changes newest first: "y->x", then "x->" back to the empty
// original.
TEST_F(UndoTest, OneUndoTakesBackASequenceInReverseOrderAndOneRedoRepeatsIt) {
  edit(1, 1, u"before");
  u->StartSequence();
  edit(2, 2, u"x");
  edit(2, 2, u"y");
  u->StopSequence();
  const Integer level = u->Level();
  std::vector<std::string> seen;
  struct Handler : TObject {
    std::vector<std::string>* seen;
    void OnUndo(TObject*, TBaseGrid*, Integer c, Integer r, const String& orig, const String& now) {
      seen->push_back(std::to_string(c) + "," + std::to_string(r) + " " + Text(orig) + "->" + Text(now));
    }
  } h;
  h.seen = &seen;
  u->OnUndo = TVynGridUndoRedoEvent(&h, &Handler::OnUndo);
  u->Undo();
  EXPECT_EQ(u->Level(), level - 4);
  EXPECT_EQ(g->Cells(2, 2), u"");
  EXPECT_EQ(seen, (std::vector<std::string>{"2,2 y->x", "2,2 x->"}));
  u->Redo();
  EXPECT_EQ(u->Level(), level);
  EXPECT_EQ(g->Cells(2, 2), u"y");
  EXPECT_EQ(g->Cells(1, 1), u"before");
}

// A new change after an Undo does not discard the undone item. Here the second Undo applies
// (1,1)'s original empty value again.
TEST_F(UndoTest, UndoneItemsStayBeforeANewChange) {
  edit(1, 1, u"a");
  u->Undo();
  edit(1, 2, u"b");
  u->Undo();
  u->Undo();
  EXPECT_EQ(g->Cells(1, 2), u"");
  EXPECT_EQ(g->Cells(1, 1), u"") << "the second undo restores the item undone before";
}

// After Reset, Undo has no items, so (1,2) keeps "b".
TEST_F(UndoTest, ResetLeavesNothingToUndo) {
  edit(1, 1, u"a");
  edit(1, 2, u"b");
  u->Reset();
  EXPECT_EQ(u->Level(), 0);
  EXPECT_FALSE(u->CanUndo());
  EXPECT_FALSE(u->CanRedo());
  u->Undo();
  EXPECT_EQ(g->Cells(1, 2), u"b");
}

// The third edit pushes the start marker out of the list. Undo must then stop at the first
// remaining item, keeping Level within 0..Count.
TEST_F(UndoTest, ATrimmedStartMarkerStopsTheUndoAtTheFirstItem) {
  u->SetMaxLevel(2);
  u->StartSequence();
  edit(1, 1, u"a");
  edit(1, 2, u"b");
  edit(1, 3, u"c");  // trims the start marker and the first change
  u->StopSequence();
  u->Undo();
  EXPECT_GE(u->Level(), 0);
  EXPECT_LE(u->Level(), u->Items()->Count());
  EXPECT_EQ(g->Cells(1, 3), u"");
  EXPECT_EQ(g->Cells(1, 2), u"");
}

TEST_F(UndoTest, UndoMovesTheCurrentCellToTheRestoredCell) {
  edit(3, 4, u"z");
  u->Undo();
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 4);
}

// Freeing the undo component clears the grid's link to it. u2 has no owner, so it is freed by hand
// at the end. Freeing the form, which takes the grid with it, clears u2's grid, and Undo without a
// grid does nothing.
TEST_F(UndoTest, EachSideForgetsTheOtherWhenItIsFreed) {
  edit(1, 1, u"a");
  u->Free();
  EXPECT_EQ(g->UndoRedo(), nullptr);
  auto* u2 = new TVynGridUndoRedo(nullptr);
  g->SetUndoRedo(u2);
  EXPECT_EQ(u2->Grid(), g);
  form->Free();
  EXPECT_EQ(u2->Grid(), nullptr);
  u2->Undo();  // no grid: nothing
  u2->Free();
}

}  // namespace
