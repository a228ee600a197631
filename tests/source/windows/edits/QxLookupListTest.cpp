// The lookup list as the lookup combo's drop-down: the row of the value
// highlighted, the mouse and the keys choosing a row, the scroll bar moving
// the highlight, the release accepting, a press on the button dragged into
// the list, and the 60 ms timer while selecting.
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"

namespace {

using LO = TqxDBLookupListOption;

// Fixture for the lookup list as the combo's drop-down.
class QxLookupList : public QxLookupFixture {
 protected:
  // The customer number of a data row of the open grid.
  static String rowValue(TqxPopupGrid* g, Integer DataRow) {
    // Reads a buffered row by moving the data link's active record to DataRow. It then restores
    // the saved record, so the grid's own current row is left undisturbed.
    TDataLink* link = g->DataLink();
    const Integer saved = link->ActiveRecord();
    link->SetActiveRecord(DataRow);
    const String v = g->LookupTable()->FieldByName(u"CUST_NO")->AsString();
    link->SetActiveRecord(saved);
    return v;
  }
  // Converted to RGB so it can be compared with the pixels read from the grid.
  static COLORREF highlight(TqxPopupGrid* g) { return ColorToRGB(g->GetHighlightColor()); }
};

TEST_F(QxLookupList, TheRowOfTheValueIsHighlightedAndNoRowForAValueNotInTheTable) {
  struct Case {
    const char* value;
    bool found;
  };
  // 1001, 1004 and 1015 are in the table and get a highlighted row; 9999 does not.
  for (const Case& c : {Case{"1001", true}, Case{"1004", true}, Case{"1015", true}, Case{"9999", false}}) {
    SCOPED_TRACE(c.value);
    table = nullptr;
    TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles});
    cb->SetValue(Utf8ToString(c.value));
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    pump();
    TqxPopupGrid* g = cb->Grid();
    if (c.found) {
      ASSERT_GE(g->HiliteRow(), 0);
      EXPECT_EQ(rowValue(g, g->HiliteRow()), Utf8ToString(c.value));
      const TPoint at = rowCentre(g, g->HiliteRow());
      // Samples 3 pixels in from the right edge on the highlighted row's centre line. Another row
      // (row 1 when row 0 is highlighted, otherwise row 0) must not have the highlight colour.
      EXPECT_EQ(pixel(g, g->ClientWidth() - 3, at.Y), highlight(g));
      const Integer other = g->HiliteRow() == 0 ? 1 : 0;
      EXPECT_NE(pixel(g, g->ClientWidth() - 3, rowCentre(g, other).Y), highlight(g));
    } else {
      EXPECT_EQ(g->HiliteRow(), -1);
      // When the value is not found, no row is highlighted and the table is left on its first
      // record.
      EXPECT_EQ(table->FieldByName(u"CUST_NO")->AsString(), u"1001") << "not found: the first record";
    }
    cb->CloseUp(false);
    cb->Free();
    table->Free();
  }
}

TEST_F(QxLookupList, ThePressSelectsTheRowUnderTheMouseAndTheReleaseAnywhereInTheListAccepts) {
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles, LO::loRowLines});
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  TqxPopupGrid* g = cb->Grid();
  // The press puts the grid in gsSelecting and highlights row 2. Only the release accepts.
  mouseDown(g, rowCentre(g, 2));
  pump();
  EXPECT_EQ(g->GridState(), TGridState::gsSelecting);
  EXPECT_EQ(g->HiliteRow(), 2);
  EXPECT_TRUE(isOpen(cb)) << "the press alone does not accept";
  mouseMove(g, rowCentre(g, 5));
  pump();
  EXPECT_EQ(g->HiliteRow(), 5) << "the highlight follows the mouse";
  const String chosen = rowValue(g, 5);
  mouseUp(g, rowCentre(g, 5));
  pump();
  EXPECT_FALSE(isOpen(cb));
  EXPECT_EQ(cb->LookupValue(), chosen);
  EXPECT_EQ(cb->Text(), nameOf(5));
  // After the release, the global mouse hook is cleared.
  EXPECT_EQ(qxedits::LookupMouseHook, static_cast<HHOOK>(0));
}

TEST_F(QxLookupList, KeysMoveTheHighlightedRowAndTakeItsValues) {
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles});
  cb->SetValue(u"1001");
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  TqxPopupGrid* g = cb->Grid();
  // PgDn moves a page of eight rows.
  struct Step {
    Word key;
    const char* value;
  };
  // From 1001: Down gives 1002, Down gives 1003, and Up gives 1002. PgDn then adds eight, giving
  // 1010.
  for (const Step& s : {Step{VK_DOWN, "1002"}, Step{VK_DOWN, "1003"}, Step{VK_UP, "1002"}, Step{VK_NEXT, "1010"}}) {
    SCOPED_TRACE(s.value);
    key(s.key);
    pump();
    EXPECT_EQ(cb->LookupValue(), Utf8ToString(s.value));
    ASSERT_GE(g->HiliteRow(), 0);
    EXPECT_EQ(rowValue(g, g->HiliteRow()), Utf8ToString(s.value));
    EXPECT_TRUE(isOpen(cb));
  }
}

TEST_F(QxLookupList, ScrollingMovesTheHighlightUpAndPastTheTopClearsIt) {
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles}, 40);
  cb->SetValue(u"1003");
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  TqxPopupGrid* g = cb->Grid();
  pump();
  const Integer start = g->HiliteRow();
  ASSERT_GE(start, 0);
  // Each SB_LINEDOWN scrolls the rows up, so the highlighted row index drops by one. For a start
  // of 2, the steps give 1, 0, -1, -1, because once the row scrolls past the top the highlight is
  // cleared.
  for (Integer step = 1; step <= start + 2; ++step) {
    SCOPED_TRACE(step);
    SendMessageW(g->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    pump();
    EXPECT_EQ(g->HiliteRow(), start - step >= 0 ? start - step : -1);
  }
  EXPECT_TRUE(isOpen(cb));
}

TEST_F(QxLookupList, APressOnTheButtonDraggedIntoTheListSelectsThereWithoutASecondClick) {
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles});
  show(form);
  cb->SetFocus();
  pump();
  TqxLookupComboButton* b = cb->Button();
  mouseDown(b, TPoint{b->Width() / 2, b->Height() / 2});
  pump();
  ASSERT_TRUE(isOpen(cb)) << "the press opened it";
  TqxPopupGrid* g = cb->Grid();
  const TPoint over = g->ClientToScreen(rowCentre(g, 3));
  // The move is made in screen coordinates while the button still holds the press, so the list
  // must take the press over.
  screenMove(over);
  pump();
  EXPECT_EQ(g->GridState(), TGridState::gsSelecting) << "the list took the press over";
  EXPECT_FALSE(b->Dragging()) << "the button was released";
  EXPECT_EQ(b->State(), TButtonState::bsUp);
  const String chosen = rowValue(g, 3);
  screenUp(over);
  pump();
  EXPECT_FALSE(isOpen(cb));
  EXPECT_EQ(cb->LookupValue(), chosen);
  EXPECT_EQ(cb->Text(), nameOf(3));
}

TEST_F(QxLookupList, TheButtonFocusesAndOpensAndAPressWhileOpenAcceptsTheHighlightedRow) {
  auto* other = new TEdit(form);
  other->SetBounds(300, 300, 100, 22);
  other->SetParent(form);
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles});
  cb->SetValue(u"1002");
  show(form);
  other->SetFocus();
  pump();
  TqxLookupComboButton* b = cb->Button();
  click(b);
  pump();
  EXPECT_TRUE(cb->Focused()) << "the press focused the combo";
  ASSERT_TRUE(isOpen(cb));
  key(VK_DOWN);
  pump();
  EXPECT_EQ(cb->LookupValue(), u"1003");
  // A press while the drop-down is open accepts the highlighted row. After one Down from 1002 that
  // is 1003, which is data row 2.
  click(b);
  pump();
  EXPECT_FALSE(isOpen(cb));
  EXPECT_EQ(cb->LookupValue(), u"1003");
  EXPECT_EQ(cb->Text(), nameOf(2)) << "the highlighted row was accepted";
  EXPECT_EQ(b->State(), TButtonState::bsUp);
}

TEST_F(QxLookupList, HeldBelowTheListTheSelectionScrollsEvery60Milliseconds) {
  TqxDBCustomLookupCombo* cb = combo(10, 10, 220, {LO::loTitles}, 40);
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  TqxPopupGrid* g = cb->Grid();
  const Integer last = g->VisibleRowCount() - 1;
  // Presses on the last visible row and then holds the mouse 30 px below the client area, in
  // screen coordinates.
  mouseDown(g, rowCentre(g, last));
  pump();
  const TPoint below = g->ClientToScreen(TPoint{20, g->ClientHeight() + 30});
  screenMove(below);
  pump();
  const Integer before = table->RecNo();
  // No scroll happens at 59 ms. One happens at 60 ms, and another after each further 60 ms.
  advance(59);
  EXPECT_EQ(table->RecNo(), before) << "not before 60 ms";
  advance(1);
  const Integer once = table->RecNo();
  EXPECT_GT(once, before);
  advance(60);
  EXPECT_GT(table->RecNo(), once);
  screenUp(below);
  pump();
  EXPECT_FALSE(isOpen(cb));
}

}  // namespace
