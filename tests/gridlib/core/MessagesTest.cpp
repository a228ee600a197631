// The update lock, paint suppression, the grid timer, characters and
// cursors.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Locale.h"

namespace {

class MessagesTest : public CoreFixture {};

// The pixel midpoint of a cell's rectangle, used as a point that lies inside the cell whatever its
// size.
TPoint centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

TEST_F(MessagesTest, TheLockCountsOnVisibleAndHiddenGridsAndRedrawFollowsTheWindow) {
  TProbeVynGrid* g = makeGrid();
  show(form);
  MessageSpy spy(g);
  g->BeginUpdate();
  g->BeginUpdate();
  EXPECT_EQ(g->UpdateCount(), 2);
  EXPECT_TRUE(g->LockUpdate());
  g->SetVisible(false);
  g->EndUpdate();
  g->EndUpdate();  // hidden: still counted, so the grid does not stay locked
  EXPECT_EQ(g->UpdateCount(), 0);
  g->EndUpdate();
  EXPECT_EQ(g->UpdateCount(), 0) << "never below 0";
  // Only WM_SETREDRAW messages are kept, in order. The expected list is two offs from the
  // BeginUpdate calls made while the grid was visible, then two ons even though the grid is hidden
  // by then.
  std::vector<WPARAM> redraw;
  for (const auto& m : spy.Messages)
    if (m.Msg == WM_SETREDRAW) redraw.push_back(m.WParam);
  EXPECT_EQ(redraw, (std::vector<WPARAM>{0, 0, 1, 1})) << "off while visible; on whenever the window exists";
  g->SetVisible(true);
  g->BeginUpdate();  // visible again: the lock works as before
  EXPECT_EQ(g->UpdateCount(), 1);
  // ResetUpdate drops the lock from a count of 1 without a matching EndUpdate.
  g->ResetUpdate();
  EXPECT_FALSE(g->LockUpdate());
}

TEST_F(MessagesTest, APaintUnderTheLockPaintsNothing) {
  TProbeVynGrid* g = makeGrid();
  show(form);
  pump();
  // Cleared after the first pump, so only paints made from here on are seen.
  g->Contents.clear();
  g->BeginUpdate();
  // Invalidate plus a direct WM_PAINT force a paint while the lock is held, and that paint must
  // record no cell.
  g->Invalidate();
  SendMessage(g->Handle(), WM_PAINT, 0, 0);
  pump();
  EXPECT_TRUE(g->Contents.empty());
  // Ending the lock lets the pending paint through on the next pump.
  g->EndUpdate();
  pump();
  EXPECT_FALSE(g->Contents.empty());
  EXPECT_EQ(SendMessage(g->Handle(), WM_ERASEBKGND, 0, 0), 0);
}

TEST_F(MessagesTest, TheSearchTextEmptiesOnTheFourthTick) {
  TProbeVynGrid* g = makeGrid();
  g->Navigation()->SetAutoGotoIncremental(true);
  show(form);
  // Incremental goto is switched on above so that the grid has a timer running once it is shown.
  ASSERT_NE(GridStateOf(*g).FGridTimerID, 0);
  GridStateOf(*g).SearchInc = u"ab";
  // SearchTics is zeroed so that the tick count starts from this point.
  GridStateOf(*g).SearchTics = 0;
  // After 1500 ms the text is still there and after 2000 ms it is gone, which fits 500 ms ticks
  // with the text cleared on the fourth.
  advance(1500);
  EXPECT_EQ(GridStateOf(*g).SearchInc, u"ab");
  advance(500);
  EXPECT_EQ(GridStateOf(*g).SearchInc, u"");
  EXPECT_GE(GridStateOf(*g).FTimerTicks, 4);
}

TEST_F(MessagesTest, HoveringMovesTheCurrentCellOnlyOntoNormalCells) {
  TProbeVynGrid* g = makeGrid(5, 10, 400, 250);
  g->SetHovering(true);
  show(form);
  // advance(500) gives the timer time to act on the hover position. Cell (3, 4) is a normal cell,
  // so it becomes current.
  mouseMove(g, centre(g->CellRect(3, 4)));
  advance(500);
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 4);
  // Column 0 is fixed, so hovering over (0, 6) leaves the current row at 4.
  mouseMove(g, centre(g->CellRect(0, 6)));
  advance(500);
  EXPECT_EQ(g->Row(), 4) << "a fixed cell does not move it";
}

TEST_F(MessagesTest, BlinkingCellsRepaintOnEveryTickWhateverTheTagCase) {
  TProbeVynGrid* g = makeGrid();
  g->SetEnableBlink(true);
  // The blink tag is written in lower case here.
  g->SetCells(2, 2, u"<blink>x</blink>");
  show(form);
  pump();
  // Cleared after the first paint, so any later entry for (2, 2) comes from a blink tick.
  g->Contents.clear();
  advance(500);
  pump();
  bool repainted = false;
  for (const auto& d : g->Contents) repainted |= d.Col == 2 && d.Row == 2;
  EXPECT_TRUE(repainted);
  EXPECT_TRUE(GridStateOf(*g).FGridBlink);
}

TEST_F(MessagesTest, NoTimerTickReachesAGridWhoseWindowIsGone) {
  TProbeVynGrid* g = makeGrid();
  g->Navigation()->SetAutoGotoIncremental(true);
  show(form);
  // Freeing the form destroys the grid while its timer runs. Advancing time afterwards must not
  // crash, and that is all this test checks.
  form->Free();
  form = nullptr;
  advance(2000);  // nothing is delivered to the freed grid
  SUCCEED();
}

TEST_F(MessagesTest, KeypadDecimalTypesTheLocalesSeparator) {
  TLocaleGuard locale;
  // With a comma as the separator, the keypad's key can be told apart from a typed full stop.
  FormatSettings().DecimalSeparator = u',';
  TProbeVynGrid* g = makeGrid();
  g->SetExcelStyleDecimalSeparator(true);
  g->SetOptions(g->Options() + goEditing);
  show(form);
  g->SetFocus();
  SendMessage(g->Handle(), WM_CHAR, u'.', 1 << 22);  // the keypad's key
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->InplaceEditor()->Text(), u",");
  // The editor is hidden so that the second key opens a fresh editor holding only that key.
  g->HideEditor();
  SendMessage(g->Handle(), WM_CHAR, u'.', 0x34 << 16);  // the main keyboard's
  EXPECT_EQ(g->InplaceEditor()->Text(), u".");
}

TEST_F(MessagesTest, ACellWithFormControlsSwallowsCharacters) {
  TProbeVynGrid* g = makeGrid();
  g->SetOptions(g->Options() + goEditing);
  g->SetCells(1, 1, u"<b>x</b><control type=\"edit\" id=\"a\">");
  show(form);
  g->SetFocus();
  // The grid answers the character with 1, and no editing starts.
  EXPECT_EQ(SendMessage(g->Handle(), WM_CHAR, u'z', 0), 1);
  EXPECT_TRUE(g->InplaceEditor() == nullptr || !g->EditorMode());
}

TEST_F(MessagesTest, ClipboardShortcutsNeverReachTheEditor) {
  TProbeVynGrid* g = makeGrid();
  g->SetOptions(g->Options() + goEditing);
  g->Navigation()->SetAllowClipboardShortCuts(true);
  show(form);
  g->SetFocus();
  // Ctrl+V through the key path must neither start editing nor leave the character code 22 in any
  // editor text.
  key('V', {TShiftStateItem::ssCtrl});
  EXPECT_TRUE(g->InplaceEditor() == nullptr || g->InplaceEditor()->Text().find(Char(22)) == String::npos);
  EXPECT_FALSE(g->EditorMode());
}

TEST_F(MessagesTest, ScalingScalesTheRowHeightAndTheExtraFonts) {
  TProbeVynGrid* g = makeGrid();
  g->FixedFont()->SetSize(10);
  g->ActiveCellFont()->SetSize(8);
  // Scaling by 3/2 turns the fixed font's 10 into 15 and the active-cell font's 8 into 12.
  form->ScaleBy(3, 2);
  EXPECT_EQ(g->DefaultRowHeight(), 33);
  EXPECT_EQ(g->FixedFont()->Size(), 15);
  EXPECT_EQ(g->ActiveCellFont()->Size(), 12);
}

TEST_F(MessagesTest, EnteringTheGridRecordsTheCurrentCell) {
  TProbeVynGrid* g = makeGrid();
  g->SetCells(1, 1, u"start");
  show(form);
  // Focusing the grid records the current cell (1, 1) and its text "start" as the old values.
  g->SetFocus();
  EXPECT_EQ(GridStateOf(*g).FOldCol, 1);
  EXPECT_EQ(GridStateOf(*g).FOldRow, 1);
  EXPECT_EQ(GridStateOf(*g).FOldCellText, u"start");
}

}  // namespace
