// Which editor opens on a cell (plain, special, none), what reaches it, the
// gate every move of the current cell passes, and cancelling an edit.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorDoubles.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

// The double factory is installed only while the grid is being built and is cleared at once
// afterwards. Grids built later therefore get the default editors unless a test installs the
// factory again.
class EditorDispatchTest : public CoreFixture {
 protected:
  // The Missing and Plain sets must be filled before grid(), because the factory reads them while
  // the grid is constructed.
  TEditorDoubleFactory factory;
  // A shown, focused grid with the doubles, (1, 1) current and holding "12".
  TProbeVynGrid* grid(TEditorType kind = TEditorType::edNormal) {
    SetGridEditorFactory(&factory);
    TProbeVynGrid* g = shown(5, 6, 400, 200);
    SetGridEditorFactory(nullptr);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(kind);
    // Every cell is filled with its column digit followed by its row digit, so (3, 4) holds "34",
    // the text the F2 case appends to.
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 6; ++r) g->SetCells(c, r, IntToStr(c) + IntToStr(r));
    g->SetCells(1, 1, u"12");
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    pump();
    // The log is cleared so that the setup's own editor calls don't appear in a test's checks.
    factory.Log.clear();
    return g;
  }
  // A click in the middle of a cell: one move through the gate.
  void clickCell(TVynStringGrid* g, Integer c, Integer r) {
    const TRect rc = g->CellRect(c, r);
    clickAt(g, {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2});
  }
  // This counts only the platform's in-place editor; a visible special editor leaves it false.
  static bool plainOpen(TVynStringGrid* g) { return g->InplaceEditor() && g->InplaceEditor()->Visible(); }
};

TEST_F(EditorDispatchTest, AnEditAfterAMoveByCodeWritesTheCellMovedTo) {
  struct Case {
    const char* how;
    Word key;
    String typed;
    String expected;
  } cases[] = {
      {"a typed character", 0, u"x", u"x"},
      {"F2, then typing", VK_F2, u"y", u"34y"},
  };
  // Typing a character replaces the cell's text, giving "x". F2 first loads the stored "34", so
  // the typing appends and gives "34y".
  for (const Case& c : cases) {
    TProbeVynGrid* g = grid();
    g->FocusCell(3, 4);
    // A key of 0 means no key is pressed before the typing.
    if (c.key) key(c.key);
    type(c.typed);
    key(VK_RETURN);
    EXPECT_EQ(g->Cells(3, 4), c.expected) << c.how;
    EXPECT_EQ(g->Cells(1, 1), u"12") << c.how << ": the cell entered before keeps its text";
  }
}

TEST_F(EditorDispatchTest, EachKindOpensItsOwnEditorOnF2EnterOrACharacter) {
  enum Opens { Plain, Spin, Nothing };
  struct {
    const char* what;
    TEditorType kind;
    const char* missing;
    Opens opens;
    // This says whether the grid enters edit mode, even when no control is opened.
    bool editMode;
  } kinds[] = {
      {"plain", TEditorType::edNormal, "", Plain, true},
      {"plain with a character rule", TEditorType::edNumeric, "", Plain, true},
      {"special with its editor", TEditorType::edSpinEdit, "", Spin, true},
      {"special without a control", TEditorType::edSpinEdit, "spin", Nothing, true},
      {"a kind for which no editor opens", TEditorType::edUniMemo, "", Nothing, true},
      {"not editable", TEditorType::edNone, "", Nothing, false},
  };
  struct {
    const char* how;
    std::function<void()> act;
    const char16_t* plainText;
    const char16_t* spinText;
  } ways[] = {
      {"F2", [this] { key(VK_F2); }, u"12", u"12"},
      {"Enter", [this] { key(VK_RETURN); }, u"12", u"12"},
      {"typing 7", [this] { type(u"7"); }, u"7", u"7"},
  };
  for (auto& k : kinds)
    for (auto& w : ways) {
      const std::string what = std::string(k.what) + ", " + w.how;
      // The empty name matches no factory name, so nothing is missing. "spin" makes the spin slot
      // return nullptr while the kind still asks for it.
      factory.Missing = {k.missing};
      TProbeVynGrid* g = grid(k.kind);
      w.act();
      pump();
      EXPECT_EQ(plainOpen(g), k.opens == Plain) << what;
      EXPECT_EQ(GridStateOf(*g).EditMode, k.editMode) << what;
      // The special flag is expected whenever edit mode is on without the plain editor, including
      // kinds for which nothing opens.
      EXPECT_EQ(GridStateOf(*g).FSpecialEditor, k.editMode && k.opens != Plain) << what;
      if (k.opens == Plain) {
        EXPECT_EQ(g->InplaceEditor()->Text(), w.plainText) << what;
      }
      if (k.opens == Spin) {
        ASSERT_EQ(GridStateOf(*g).EditCtrl, factory.Spin) << what;
        EXPECT_TRUE(factory.Spin->Visible()) << what;
        EXPECT_TRUE(factory.Spin->Focused()) << what;
        // The typed character arrives after the focus, in the editor; the
        // cell follows the editor's text as it changes, not as it loads.
        EXPECT_EQ(factory.Spin->TEdit::Text(), w.spinText) << what;
        EXPECT_EQ(g->Cells(1, 1), w.spinText) << what;
      } else {
        EXPECT_EQ(GridStateOf(*g).EditCtrl, nullptr) << what;
      }
      // A second request never opens the platform's editor over a special
      // one, nor over a kind without an editor.
      key(VK_F2);
      EXPECT_EQ(plainOpen(g), k.opens == Plain) << what;
      form->Free();
    }
}

TEST_F(EditorDispatchTest, AnInputMethodCommitOnASpecialEditorCellLandsWholeAndInOrder) {
  TProbeVynGrid* g = grid(TEditorType::edEditBtn);
  Integer keyPresses = 0;
  auto h = Handle(g->OnKeyPress, [&](TObject*, Char&) { ++keyPresses; });
  // The three characters arrive in one input-method commit, and all three must reach the editor in
  // order.
  imeCommit(u"中文字");
  pump();
  ASSERT_EQ(GridStateOf(*g).EditCtrl, factory.EditBtn);
  EXPECT_EQ(factory.EditBtn->TEdit::Text(), u"中文字");
  EXPECT_EQ(g->Cells(1, 1), u"中文字");
  EXPECT_EQ(keyPresses, 1) << "the grid sees only the character that opened the editor, once";
}

TEST_F(EditorDispatchTest, ChangingEventsSeeEachOthersAllowAndARefusalMovesNothing) {
  struct {
    const char* refuses;
    std::vector<std::string> events;
    bool moves;
  } cases[] = {
      {"", {"row 1>2 allow", "col 1>2 allow", "cell 1,1>2,2 allow", "update -1>2"}, true},
      {"row", {"row 1>2 allow", "col 1>2 refused", "cell 1,1>2,2 refused"}, false},
      {"cell", {"row 1>2 allow", "col 1>2 allow", "cell 1,1>2,2 allow"}, false},
  };
  for (auto& c : cases) {
    TProbeVynGrid* g = grid();
    std::vector<std::string> log;
    // Each handler logs the allow flag as it received it, so a refusal shows up in the handlers
    // called after it.
    auto yes = [](bool a) { return std::string(a ? " allow" : " refused"); };
    auto h1 = Handle(g->OnRowChanging, [&](TObject*, Integer o, Integer n, bool& a) {
      log.push_back("row " + std::to_string(o) + ">" + std::to_string(n) + yes(a));
      if (std::string(c.refuses) == "row") a = false;
    });
    auto h2 = Handle(g->OnColChanging, [&](TObject*, Integer o, Integer n, bool& a) {
      log.push_back("col " + std::to_string(o) + ">" + std::to_string(n) + yes(a));
    });
    // This handler takes rows before columns; it logs column first so the entry reads "1,1>2,2"
    // like the others.
    auto h3 = Handle(g->OnCellChanging, [&](TObject*, Integer orow, Integer ocol, Integer nrow, Integer ncol, bool& a) {
      log.push_back("cell " + std::to_string(ocol) + "," + std::to_string(orow) + ">" + std::to_string(ncol) + "," +
                    std::to_string(nrow) + yes(a));
      if (std::string(c.refuses) == "cell") a = false;
    });
    auto h4 = Handle(g->OnRowUpdate, [&](TObject*, Integer o, Integer n) {
      log.push_back("update " + std::to_string(o) + ">" + std::to_string(n));
    });
    clickCell(g, 2, 2);
    // The press and the release each ask; the first asking is the one.
    log.resize(std::min(log.size(), c.events.size()));
    EXPECT_EQ(log, c.events) << c.refuses;
    EXPECT_EQ(g->Col() == 2 && g->Row() == 2, c.moves) << c.refuses;
    form->Free();
  }
}

TEST_F(EditorDispatchTest, OnRowUpdateFiresOncePerRowChangeWithThePreviousRow) {
  TProbeVynGrid* g = grid();
  std::vector<std::pair<Integer, Integer>> updates;
  auto h = Handle(g->OnRowUpdate, [&](TObject*, Integer o, Integer n) { updates.push_back({o, n}); });
  key(VK_DOWN);   // the gate
  g->SetRow(4);   // the Row writer
  key(VK_RIGHT);  // no change of row
  key(VK_UP);
  // The first update, through the gate, reports -1 as the old row. The Row writer and the later
  // key both report the real previous row, and the move right adds nothing.
  EXPECT_EQ(updates, (std::vector<std::pair<Integer, Integer>>{{-1, 2}, {2, 4}, {4, 3}}));
}

TEST_F(EditorDispatchTest, TheEditingOptionFollowsTheCurrentCell) {
  TProbeVynGrid* g = grid();
  // The handler refuses column 2, so the option is removed only while that column is current.
  auto h = Handle(g->OnCanEditCell, [](TObject*, Integer, Integer c, bool& can) { can = c != 2; });
  key(VK_RIGHT);  // onto the read-only column
  EXPECT_FALSE(g->Options().Contains(goEditing));
  EXPECT_TRUE(GridStateOf(*g).FEditDisable);
  EXPECT_FALSE(g->IsEditable(2, 1));
  EXPECT_TRUE(g->IsEditable(3, 1)) << "the option taken out for one cell still counts";
  key(VK_RIGHT);
  EXPECT_TRUE(g->Options().Contains(goEditing));
  EXPECT_FALSE(GridStateOf(*g).FEditDisable);
  // After the two moves left the current cell is column 1, which is editable, yet the option stays
  // off.
  g->MouseActions()->SetEditOnDblClickOnly(true);
  key(VK_LEFT);
  key(VK_LEFT);
  EXPECT_FALSE(g->Options().Contains(goEditing)) << "editable, but only a double click edits";
}

TEST_F(EditorDispatchTest, CancellingPutsBackTheStoredValueNotTheShownOne) {
  for (TEditorType kind : {TEditorType::edNormal, TEditorType::edEditBtn}) {
    TProbeVynGrid* g = grid(kind);
    // The cell shows a text of its own; the stored value is "12".
    auto h = Handle(g->OnGetDisplText, [](TObject*, Integer c, Integer r, String& v) {
      if (c == 1 && r == 1) v = u"twelve";
    });
    key(VK_F2);
    // The cache holds the displayed text, not the stored one.
    EXPECT_EQ(GridStateOf(*g).FCellCache, u"twelve");
    g->SetCellsDirect(1, 1, u"typed");
    // The stored "12" is written back directly, while Cells still goes through the display handler
    // and shows "twelve".
    g->RestoreCellText();
    EXPECT_EQ(g->GetCellsDirect(1, 1), u"12") << static_cast<int>(kind);
    EXPECT_EQ(g->Cells(1, 1), u"twelve");
    form->Free();
  }
}

TEST_F(EditorDispatchTest, ACoveredCellGivesWayToItsBaseCellWhichOpensWithDirectEdit) {
  for (bool direct : {false, true}) {
    TProbeVynGrid* g = grid(TEditorType::edSpinEdit);
    // (1, 2) becomes the base of a merged block that covers (2, 3). The click on (2, 3) therefore
    // lands on the base cell.
    g->MergeCells(1, 2, 2, 2);
    g->MouseActions()->SetDirectEdit(direct);
    // Range selection is turned off so the click is a plain move of the current cell.
    g->SetOptions(g->Options() - goRangeSelect);
    clickCell(g, 2, 3);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(factory.Spin->Visible(), direct);
    form->Free();
  }
}

TEST_F(EditorDispatchTest, TheFloatingFootersRowNeverBecomesCurrent) {
  TProbeVynGrid* g = grid();
  // Rows 0 to 29 exist, and the footer takes the last one, so 28 is the lowest row that can be
  // current.
  g->SetRowCount(30);
  g->FloatingFooter()->SetVisible(true);
  g->SetRow(27);
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 28);
  const TRect below = g->CellRect(1, 28);
  // The 2-pixel allowance lets the row's bottom edge touch the footer panel.
  EXPECT_LE(below.Bottom, g->ClientHeight() - g->FooterPanel()->Height() + 2) << "scrolled clear of the footer";
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 28) << "the last row is the footer's";
}

TEST_F(EditorDispatchTest, ASpecialEditorTakesTheColourTheCellIsPaintedWith) {
  TProbeVynGrid* g = grid(TEditorType::edSpinEdit);
  // The brush set on the grid must reach the spin's colour when it opens.
  g->Brush = clLime;
  key(VK_F2);
  EXPECT_EQ(factory.Spin->Color(), clLime);
}

TEST_F(EditorDispatchTest, EditorsHandTabToTheGridWithGoTabsOrAValidationHandler) {
  TProbeVynGrid* g = grid();
  EXPECT_FALSE(g->EditorHandlesTab());
  g->SetOptions(g->Options() + goTabs);
  EXPECT_TRUE(g->EditorHandlesTab());
  g->SetOptions(g->Options() - goTabs);
  // Each validation event is tried alone: setting its handler turns the tab handling on, and
  // clearing it turns it off again.
  for (TCellValidateEvent* e : {&g->OnCellValidate, &g->OnCellValidateWide}) {
    auto h = Handle(*e, [](TObject*, Integer, Integer, String&, bool&) {});
    EXPECT_TRUE(g->EditorHandlesTab());
    *e = TCellValidateEvent();
    EXPECT_FALSE(g->EditorHandlesTab());
  }
}

TEST_F(EditorDispatchTest, TheComboListActsOnTheComboEditorOrOnNothing) {
  TProbeVynGrid* g = grid();
  g->AddComboString(u"red");
  g->AddComboStringObject(u"green", g);
  g->AddComboString(u"blue");
  EXPECT_EQ(g->GetComboCount(), 3);
  // The grid's combo list is the double's own item list; the object given with "green" lands at
  // index 1.
  EXPECT_EQ(factory.Combo->Items()->Objects(1), g);
  EXPECT_TRUE(g->SetComboSelectionString(u"blue"));
  EXPECT_EQ(GridStateOf(*g).FComboIdx, 2);
  EXPECT_FALSE(g->SetComboSelectionString(u"pink"));
  EXPECT_EQ(GridStateOf(*g).FComboIdx, 2) << "a text not in the list changes nothing";
  EXPECT_TRUE(g->RemoveComboString(u"red"));
  EXPECT_FALSE(g->RemoveComboString(u"red"));
  g->ClearComboString();
  EXPECT_EQ(g->GetComboCount(), 0);
  form->Free();

  // With a panel in the combo slot, every combo-list call does nothing: adding stores nothing, and
  // the other calls return false.
  factory.Plain = {"combo"};
  g = grid();
  g->AddComboString(u"red");
  EXPECT_EQ(g->GetComboCount(), 0);
  EXPECT_FALSE(g->SetComboSelectionString(u"red"));
  EXPECT_FALSE(g->RemoveComboString(u"red"));
}

TEST_F(EditorDispatchTest, ShowCellEditOpensAsF2AndHideCellEditWritesBack) {
  TProbeVynGrid* g = grid(TEditorType::edEditBtn);
  g->ShowCellEdit();
  ASSERT_EQ(GridStateOf(*g).EditCtrl, factory.EditBtn);
  factory.EditBtn->TEdit::SetText(u"new");
  // Hiding reads the editor back, so the cell takes "new". It also clears edit mode, the kill
  // block and the active flag.
  g->HideCellEdit();
  EXPECT_EQ(g->Cells(1, 1), u"new");
  EXPECT_FALSE(factory.EditBtn->Visible());
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_FALSE(GridStateOf(*g).FBlockKill);
  EXPECT_FALSE(GridStateOf(*g).FEditActive);
}

}  // namespace
