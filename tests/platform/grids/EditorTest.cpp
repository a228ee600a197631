// The in-place editor: the order of the hooks the grid calls, how it opens
// and closes, what it writes back, and the keys it hands to the grid.
#include <gtest/gtest.h>

#include <ostream>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class EditorFixture : public GridFixture {
 protected:
  // Builds a borderless 300 by 150 grid with 6 columns and 12 rows and no scroll bars, adds the
  // given options (goEditing unless told otherwise) and fills each cell with its own coordinates,
  // so cell (1,1) reads "c1r1". After showing the form it focuses the grid unless
  // goAlwaysShowEditor has already put the focus in the editor.
  TProbeGrid* grid(TGridOptions add = {goEditing}) {
    TProbeGrid* g = makeGrid(300, 150, 6, 12);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + add);
    for (Integer c = 0; c < 6; ++c)
      for (Integer r = 0; r < 12; ++r) g->SetCells(c, r, u"c" + IntToStr(c) + u"r" + IntToStr(r));
    show(form);
    // With goAlwaysShowEditor the focus has gone on to the editor.
    if (!(g->InplaceEditor() && g->InplaceEditor()->Focused())) g->SetFocus();
    return g;
  }
  // Counts the editor as open only when it exists, is visible and the grid is in editor mode; the
  // null check comes first so Visible is never called on a grid that has no editor yet.
  static bool open(TCustomGrid* g) { return g->InplaceEditor() && g->InplaceEditor()->Visible() && g->EditorMode(); }
  // Requires an editor to exist, because it is dereferenced without a check.
  static String text(TCustomGrid* g) { return g->InplaceEditor()->Text(); }
};

class HookOrderTest : public EditorFixture {};

TEST_F(HookOrderTest, TheEditorIsMadeOnceLoadedThenPlaced) {
  TProbeGrid* g = grid();
  // Clearing the log keeps the hooks run while building and showing the grid out of the counts
  // below.
  g->Log.clear();
  key(VK_F2);
  EXPECT_EQ(GridFixture::only(g->Log, "CreateEditor").size(), 1u);
  std::vector<std::string> steps;
  for (const std::string& s : g->Log)
    if (s == "CreateEditor" || s == "LoadCellContents" || s == "PlaceEditWindow") steps.push_back(s);
  EXPECT_EQ(steps, (std::vector<std::string>{"CreateEditor", "LoadCellContents", "PlaceEditWindow"}));
  key(VK_RETURN);
  EXPECT_FALSE(open(g));
  // The move to row 2 means the reopened editor must load "c1r2", which shows it was loaded again
  // and not just shown.
  key(VK_DOWN);
  g->Log.clear();
  key(VK_F2);
  EXPECT_TRUE(open(g));
  EXPECT_EQ(GridFixture::only(g->Log, "CreateEditor").size(), 0u) << "made once";
  EXPECT_EQ(text(g), u"c1r2");
  // Scrolling re-places the open editor without loading it again.
  g->Log.clear();
  // With column 1 scrolled out of view the editor hides; scrolling back must re-place it without a
  // second load.
  g->SetLeftCol(2);
  EXPECT_FALSE(g->InplaceEditor()->Visible()) << "hidden while its cell is off screen";
  g->SetLeftCol(1);
  EXPECT_TRUE(g->InplaceEditor()->Visible());
  EXPECT_EQ(GridFixture::only(g->Log, "LoadCellContents").size(), 0u);
  EXPECT_GE(GridFixture::only(g->Log, "PlaceEditWindow").size(), 1u);
}

TEST_F(HookOrderTest, SetEditTextRunsOnEveryChangeAndAtHide) {
  TProbeGrid* g = grid();
  g->Log.clear();
  // Each typed character writes the whole text back, so "ab" gives two entries, "a" and then "ab".
  type(u"ab");
  EXPECT_EQ(GridFixture::only(g->Log, "SetEditText"),
            (std::vector<std::string>{"SetEditText 1,1 a", "SetEditText 1,1 ab"}));
  g->Log.clear();
  key(VK_RETURN);
  // Closing with Enter writes the text back once more.
  EXPECT_EQ(GridFixture::only(g->Log, "SetEditText"), (std::vector<std::string>{"SetEditText 1,1 ab"}));
  EXPECT_EQ(g->Cells(1, 1), u"ab");
}

// Each case runs on a fresh grid and must log exactly the listed notifications, filtered by
// "Updated". Each log line records values read inside the notification, so "now 8,12" shows the
// new count is already in place when it fires.
TEST_F(HookOrderTest, SizeNotificationsFollowTheirChanges) {
  struct {
    const char* change;
    std::function<void(TProbeGrid*)> act;
    std::vector<std::string> log;
  } cases[] = {
      {"ColCount", [](TProbeGrid* g) { g->SetColCount(8); }, {"GridSizeUpdated 6,12 now 8,12"}},
      {"RowCount", [](TProbeGrid* g) { g->SetRowCount(3); }, {"GridSizeUpdated 6,12 now 6,3"}},
      {"ColWidths", [](TProbeGrid* g) { g->SetColWidths(2, 80); }, {"ColumnWidthsUpdated 80"}},
      {"RowHeights", [](TProbeGrid* g) { g->SetRowHeights(1, 30); }, {"RowHeightsUpdated 30"}},
      {"DefaultColWidth", [](TProbeGrid* g) { g->SetDefaultColWidth(50); }, {"ColumnWidthsUpdated 50"}},
      {"DefaultRowHeight", [](TProbeGrid* g) { g->SetDefaultRowHeight(20); }, {"RowHeightsUpdated 20"}},
      {"same values", [](TProbeGrid* g) {
         // These values equal what the grid already holds (6 columns, the default width 64 and
         // height 24), so the expected log is empty.
         g->SetColCount(6);
         g->SetColWidths(2, 64);
         g->SetRowHeights(1, 24);
       }, {}},
  };
  for (auto& c : cases) {
    TProbeGrid* g = grid();
    g->Log.clear();
    c.act(g);
    std::vector<std::string> notes;
    for (const std::string& s : g->Log)
      if (s.find("Updated") != std::string::npos) notes.push_back(s);
    EXPECT_EQ(notes, c.log) << c.change;
    g->Free();
  }
}

class EditorTest : public EditorFixture {};

// Each way of opening must leave the editor focused over cell (1,1) with the listed text and
// selection. For example, F2 puts the caret after the four characters of "c1r1" (start 4, length
// 0), while Enter selects them all (start 0, length 4).
TEST_F(EditorTest, OpensByF2EnterATypedCharacterAndAClick) {
  struct {
    const char* way;
    std::function<void(TProbeGrid*)> act;
    const char16_t* text;
    Integer selStart, selLength;
  } ways[] = {
      {"F2 puts the caret at the end", [this](TProbeGrid*) { key(VK_F2); }, u"c1r1", 4, 0},
      {"Enter selects the text", [this](TProbeGrid*) { key(VK_RETURN); }, u"c1r1", 0, 4},
      {"a character replaces it", [this](TProbeGrid*) { type(u"x"); }, u"x", 1, 0},
      {"Backspace empties it", [this](TProbeGrid*) { key(VK_BACK); }, u"", 0, 0},
      {"a click on the current cell of a focused grid", [this](TProbeGrid* g) { clickAt(g, centre(g, 1, 1)); },
       u"c1r1", 0, 4},
  };
  for (auto& w : ways) {
    TProbeGrid* g = grid();
    w.act(g);
    ASSERT_TRUE(open(g)) << w.way;
    EXPECT_EQ(text(g), w.text) << w.way;
    EXPECT_EQ(g->InplaceEditor()->SelStart(), w.selStart) << w.way;
    EXPECT_EQ(g->InplaceEditor()->SelLength(), w.selLength) << w.way;
    EXPECT_TRUE(g->InplaceEditor()->Focused()) << w.way;
    // The editor covers exactly the rectangle of the current cell.
    EXPECT_EQ(g->InplaceEditor()->BoundsRect(), g->CellRect(1, 1)) << w.way;
    g->Free();
  }
}

TEST_F(EditorTest, NoEditorWithoutGoEditingOrWithRowSelect) {
  // Covers two setups: editing off, and editing on together with row select; neither may open an
  // editor or change the cell.
  for (TGridOptions o : {TGridOptions{}, TGridOptions{goEditing, goRowSelect}}) {
    TProbeGrid* g = grid(o);
    key(VK_F2);
    type(u"x");
    EXPECT_FALSE(g->InplaceEditor() && g->InplaceEditor()->Visible());
    EXPECT_EQ(g->Cells(1, 1), u"c1r1");
    g->Free();
  }
}

TEST_F(EditorTest, EscRestoresTheLoadedTextAndMovingWritesBack) {
  TProbeGrid* g = grid();
  key(VK_F2);
  type(u"zz");
  // F2 put the caret at the end, so "zz" is appended; each keystroke already reached the cell.
  EXPECT_EQ(g->Cells(1, 1), u"c1r1zz") << "written back while typing";
  // Esc puts back the text loaded at opening even though it was written back while typing, and
  // returns the focus to the grid.
  key(VK_ESCAPE);
  EXPECT_FALSE(open(g));
  EXPECT_EQ(g->Cells(1, 1), u"c1r1");
  EXPECT_TRUE(g->Focused());
  key(VK_F2);
  type(u"!");
  key(VK_DOWN);
  EXPECT_FALSE(open(g)) << "without goAlwaysShowEditor a move closes the editor";
  EXPECT_EQ(g->Cells(1, 1), u"c1r1!");
  EXPECT_EQ(g->Row(), 2);
}

// CheckText throws on any text containing '!'. The throw comes before the string grid stores the
// value, so the cell keeps "c1r1" while the editor keeps "c1r1!".
TEST_F(EditorTest, ARefusedWriteBackLeavesTheCellAndTheEditorOpen) {
  TProbeGrid* g = grid();
  g->CheckText = [](const String& v) {
    if (v.find(u'!') != String::npos) throw Exception(u"No bangs");
  };
  key(VK_F2);
  // Queues the answer for the message dialog the refused write-back raises.
  answerNext(IDOK);
  type(u"!");
  ASSERT_EQ(dialogLog().size(), 1u) << "the refusal while typing shows once";
  EXPECT_EQ(text(g), u"c1r1!") << "the editor keeps the text";
  answerNext(IDOK);
  // The move first writes back the text; being refused again, it shows a second dialog and leaves
  // the current cell and the open editor in place.
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 1) << "a refused write-back does not move the cell";
  EXPECT_TRUE(open(g));
  EXPECT_EQ(g->GridState(), gsNormal);
  ASSERT_EQ(dialogLog().size(), 2u);
  EXPECT_NE(dialogLog().back().Text.find(u"No bangs"), String::npos);
  EXPECT_EQ(g->Cells(1, 1), u"c1r1");
  // Without the check, the next move stores the text and moves to row 2.
  g->CheckText = nullptr;
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Cells(1, 1), u"c1r1!");
}

TEST_F(EditorTest, WithAlwaysShowEditorAMoveLoadsTheNextCell) {
  TProbeGrid* g = grid({goEditing, goAlwaysShowEditor});
  ASSERT_TRUE(open(g)) << "focus shows the editor";
  EXPECT_TRUE(g->InplaceEditor()->Focused());
  // With the editor always shown, a typed character replaces the text, so the move writes "q" to
  // (1,1) and loads "c1r2".
  type(u"q");
  key(VK_DOWN);
  EXPECT_TRUE(open(g));
  EXPECT_EQ(text(g), u"c1r2");
  EXPECT_EQ(g->Cells(1, 1), u"q");
  key(VK_ESCAPE);
  EXPECT_TRUE(open(g)) << "Esc does not close it";
}

TEST_F(EditorTest, RefusedKeysBeepAndARefusedCellIsNotModified) {
  TProbeGrid* g = grid();
  // AcceptsEditorKey refuses 'q', so "aqb" after F2 yields "c1r1ab" and one beep, recorded with
  // the value 0.
  g->Accepts = [](Char k) { return k != u'q'; };
  key(VK_F2);
  type(u"aqb");
  EXPECT_EQ(text(g), u"c1r1ab");
  EXPECT_EQ(headless().Beeps(), (std::vector<UINT>{0}));
  key(VK_ESCAPE);
  // With CanModifyCell false, neither typing nor Backspace nor Delete may change the editor text
  // or the cell.
  g->Modifiable = false;
  key(VK_F2);
  type(u"xy");
  key(VK_BACK);
  key(VK_DELETE);
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_EQ(text(g), u"c1r1");
  EXPECT_EQ(g->Cells(1, 1), u"c1r1");
}

// One arrow-key case: the selection set in the editor, the key with its modifiers, and the column
// expected afterwards.
struct EdgeCase {
  const char* name;
  Integer selStart, selLength;
  Word key;
  TShiftState shift;
  Integer col;  // the current column afterwards
};
// Test listings name a case by its name.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeRoutingTest : public EditorFixture, public ::testing::WithParamInterface<EdgeCase> {};

// Cell (2, 1) holds "c2r1" (4 characters).
TEST_P(EdgeRoutingTest, ArrowsAtTheEdgesOfTheTextGoToTheGrid) {
  // Column 2 is made current, so the editor holds "c2r1", and the selection is set before the key
  // is sent.
  const EdgeCase& c = GetParam();
  TProbeGrid* g = grid({goEditing, goAlwaysShowEditor});
  g->SetCol(2);
  ASSERT_TRUE(open(g));
  g->InplaceEditor()->SetSelStart(c.selStart);
  g->InplaceEditor()->SetSelLength(c.selLength);
  key(c.key, c.shift);
  EXPECT_EQ(g->Col(), c.col);
  EXPECT_TRUE(open(g));
}

// A plain arrow leaves the text only when the caret is at that edge or everything is selected;
// Ctrl always goes to the grid. For example, Right with 1..4 selected stays in column 2, while End
// at the end moves to column 5, the last one.
const EdgeCase kEdges[] = {
    {"LeftWithAllSelected", 0, 4, VK_LEFT, {}, 1},
    {"LeftAtTheStart", 0, 0, VK_LEFT, {}, 1},
    {"LeftInTheMiddle", 2, 0, VK_LEFT, {}, 2},
    {"CtrlLeftAnywhere", 2, 0, VK_LEFT, {ssCtrl}, 1},
    {"HomeWithAllSelected", 0, 4, VK_HOME, {}, 1},
    {"RightWithAllSelected", 0, 4, VK_RIGHT, {}, 3},
    {"RightAtTheEnd", 4, 0, VK_RIGHT, {}, 3},
    {"RightInTheMiddle", 1, 0, VK_RIGHT, {}, 2},
    {"RightWithPartSelected", 1, 3, VK_RIGHT, {}, 2},
    {"CtrlRightAnywhere", 1, 0, VK_RIGHT, {ssCtrl}, 3},
    {"EndAtTheEnd", 4, 0, VK_END, {}, 5},
};

// Each instance takes the case name as its test name.
INSTANTIATE_TEST_SUITE_P(Table, EdgeRoutingTest, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

// Without goAlwaysShowEditor, Left and Right move the caret and never the current column.
TEST_F(EditorTest, WithoutAlwaysShowEditorArrowsStayInTheText) {
  TProbeGrid* g = grid();
  g->SetCol(2);
  key(VK_RETURN);
  key(VK_LEFT);
  key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_TRUE(open(g));
}

// Ctrl+Enter with the caret at 4 inserts a line break, so "c1r1", "\r\n" and "x" give 7
// characters. Plain Enter only toggles between selecting all 7 and selecting none.
TEST_F(EditorTest, CtrlEnterBreaksTheLineAndEnterNeverDoes) {
  TProbeGrid* g = grid({goEditing, goAlwaysShowEditor});
  g->InplaceEditor()->SetSelStart(4);
  key(VK_RETURN, {ssCtrl});
  type(u"x");
  EXPECT_EQ(text(g), u"c1r1\r\nx");
  key(VK_RETURN);
  EXPECT_EQ(text(g), u"c1r1\r\nx") << "Enter toggles select-all";
  EXPECT_EQ(g->InplaceEditor()->SelLength(), 7);
  key(VK_RETURN);
  EXPECT_EQ(g->InplaceEditor()->SelLength(), 0);
}

TEST_F(EditorTest, AnInputMethodCommitOfSeveralCharactersLandsWhole) {
  TProbeGrid* g = grid();
  // A committed string of several characters opens the editor and lands in one piece; the last
  // character of the second commit takes two UTF-16 units.
  imeCommit(u"中文輸入");
  ASSERT_TRUE(open(g));
  EXPECT_EQ(text(g), u"中文輸入");
  imeCommit(u"字𠀀");
  EXPECT_EQ(text(g), u"中文輸入字𠀀");
  key(VK_RETURN);
  EXPECT_EQ(g->Cells(1, 1), u"中文輸入字𠀀");
}

// Row 5 is being edited when the row count drops to 4. The edit is written back before the editor
// closes, the stored cell stays readable past the count, and the current row moves to 3, the last
// row.
TEST_F(EditorTest, ACountThatRemovesTheEditorsCellWritesBackAndClosesIt) {
  TProbeGrid* g = grid();
  g->SetRow(5);
  key(VK_F2);
  type(u"+");
  g->SetRowCount(4);
  EXPECT_FALSE(open(g));
  EXPECT_EQ(g->Cells(1, 5), u"c1r5+") << "the cell lives on beyond the count";
  EXPECT_EQ(g->Row(), 3);
}

TEST_F(EditorTest, ADoubleClickInTheEditorReachesTheGrid) {
  TProbeGrid* g = grid();
  Integer dbl = 0;
  // Derives from TObject so a member function can be bound to a TNotifyEvent; it lives on the
  // stack for the whole test.
  struct Hook : TObject {
    Integer* n;
    void Dbl(TObject*) { ++*n; }
  } hook;
  hook.n = &dbl;
  g->OnDblClick = TNotifyEvent(&hook, &Hook::Dbl);
  key(VK_F2);
  // A double click on the editor must reach the grid's OnDblClick exactly once.
  doubleClick(g->InplaceEditor(), {5, 5});
  EXPECT_EQ(dbl, 1);
}

}  // namespace
