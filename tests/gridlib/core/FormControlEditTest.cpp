// Editing the form controls of markup cells, and the grid's companion
// controls: the form-control edit's keys, the fixed-cell edit and the
// filter drop-down list.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Makes a plain combo box where the library makes its flat control combo.
class TComboFactory : public TGridEditorFactory {
 public:
  // The combo box made here is hidden and parented to the grid. The tests reach it through the
  // grid state's FComboControl.
  TWinControl* CreateComboControl(TVynStringGrid* Grid, const TGridEditorSettings&) override {
    auto* c = new TComboBox(Grid);
    c->SetVisible(false);
    c->SetParent(Grid);
    return c;
  }
};

// The cell holds four controls with distinct ids. Only the edit and the combo carry MAXLEN (6 and
// 9), and only the mask carries PROP.
const String kCell =
    u"Name <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\" WIDTH=\"80\" MAXLEN=\"6\"> and "
    u"<CONTROL TYPE=\"PASSWORD\" ID=\"p1\" VALUE=\"pw\" WIDTH=\"60\"> "
    u"<CONTROL TYPE=\"MASK\" ID=\"m1\" VALUE=\"12\" WIDTH=\"60\" PROP=\"99;0;_\"> "
    u"<CONTROL TYPE=\"COMBO\" ID=\"c1\" VALUE=\"two\" WIDTH=\"60\" MAXLEN=\"9\"> end";

// The cell text with one control's tag rewritten for a new value, the way
// the markup renderer writes a control tag; the rest stays as it was.
std::string withValue(const char16_t* id, const char16_t* value) {
  // The cell text is rewritten with the library's own control-value writer. "?" comes back when it
  // refuses, so a refusal shows up as a mismatch.
  String s = kCell;
  if (!SetMarkupControlValue(s, id, value)) return "?";
  return Text(s);
}

}  // namespace

class FormControlEditTest : public CoreFixture {
 protected:
  TProbeVynGrid* grid = nullptr;
  TComboFactory factory;
  const TRect ctrl{20, 30, 120, 52};

  // The factory is installed only while the grid is made and then removed, so later grids get the
  // default controls.
  void SetUp() override {
    CoreFixture::SetUp();
    SetGridEditorFactory(&factory);
    grid = shown(5, 6, 400, 200);
    SetGridEditorFactory(nullptr);
    grid->SetCells(1, 2, kCell);
    grid->FocusCell(1, 2);
  }
  void start(const String& type, const String& id, const String& value) {
    // All starts share the control rectangle ctrl. The last two numbers become FCtrlXY as column
    // 1, row 2.
    grid->StartControlEdit(kCell, type, id, value, ctrl, 1, 1, 2);
  }
  // This is nullptr when the state holds no combo box.
  TComboBox* combo() { return DynCast<TComboBox>(GridStateOf(*grid).FComboControl); }
};

struct EditControlCase {
  const char* type;
  const char* id;
  const char* value;
  Char password;
  const char* mask;
  Integer maxLength;
};

TEST_F(FormControlEditTest, EditPasswordAndMaskControlsOpenTheEditOverTheControl) {
  // Only the password gets '*', only the mask gets its mask and only the edit gets its MAXLEN of
  // 6. Every other case expects the empty value or 0.
  const std::vector<EditControlCase> cases{
      {"EDIT", "e1", "abc", 0, "", 6},
      {"PASSWORD", "p1", "pw", u'*', "", 0},
      {"MASK", "m1", "12", 0, "99;0;_", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    start(Utf8ToString(c.type), Utf8ToString(c.id), Utf8ToString(c.value));
    TControlEdit* e = grid->ControlEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(GridStateOf(*grid).FCtrlEditing);
    EXPECT_EQ(GridStateOf(*grid).FCtrlXY, (TPoint{1, 2}));
    EXPECT_EQ(e->Parent(), grid);
    EXPECT_TRUE(e->Visible());
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsNone);
    // Four pixels narrower than the control, 14 high, 8 below its top.
    EXPECT_EQ(e->BoundsRect(), (TRect{21, 38, 21 + 96, 38 + 14}));
    EXPECT_EQ(e->PasswordChar(), c.password);
    EXPECT_EQ(Text(e->EditMask()), c.mask);
    EXPECT_EQ(e->MaxLength(), c.maxLength);
    // Each case closes its edit before the next one opens.
    grid->ControlEditExit(e);
  }
}

// Moving focus to the grid closes the edit. The done event gets row 2, then column 1, then the id,
// type and new value. Afterwards the state is cleared, and a second exit fires nothing.
TEST_F(FormControlEditTest, LeavingTheEditRewritesOnlyThatControlsValueAndReportsIt) {
  std::vector<std::string> done;
  auto h =
      Handle(grid->OnControlEditDone, [&](TObject*, Integer ARow, Integer ACol, String ID, String Type, String Value) {
        done.push_back(std::to_string(ARow) + "," + std::to_string(ACol) + " " + Text(ID) + " " + Text(Type) + " " +
                       Text(Value));
      });
  start(u"EDIT", u"e1", u"abc");
  grid->ControlEdit()->SetText(u"xyz");
  grid->SetFocus();  // the edit's exit handler closes it
  EXPECT_EQ(Text(grid->Cells(1, 2)), withValue(u"e1", u"xyz"));
  // Nothing outside that tag changed.
  EXPECT_EQ(Text(grid->Cells(1, 2)).find("Name <CONTROL "), 0u);
  EXPECT_NE(Text(grid->Cells(1, 2)).find(Text(u"<CONTROL TYPE=\"PASSWORD\" ID=\"p1\" VALUE=\"pw\" WIDTH=\"60\"> ")),
            std::string::npos);
  EXPECT_EQ(done, (std::vector<std::string>{"2,1 e1 EDIT xyz"}));
  EXPECT_TRUE(GridStateOf(*grid).FCtrlType.empty());
  EXPECT_FALSE(GridStateOf(*grid).FCtrlEditing);
  EXPECT_FALSE(grid->ControlEdit()->Visible());
  // A second exit does nothing.
  grid->ControlEditExit(nullptr);
  EXPECT_EQ(done.size(), 1u);
}

// Starting a new control first writes the open one's edited text into the cell, then reloads the
// edit with the new control's value.
TEST_F(FormControlEditTest, OpeningAnotherControlKeepsTheValueOfTheOpenOne) {
  start(u"EDIT", u"e1", u"abc");
  grid->ControlEdit()->SetText(u"new");
  grid->StartControlEdit(grid->Cells(1, 2), u"PASSWORD", u"p1", u"pw", ctrl, 1, 1, 2);
  EXPECT_EQ(Text(GridStateOf(*grid).FCtrlID), "p1");
  EXPECT_EQ(Text(grid->ControlEdit()->Text()), "pw");
  EXPECT_EQ(Text(grid->Cells(1, 2)), withValue(u"e1", u"new"));
}

// BUTTON and RADIO have no editor, an empty id matches nothing and "nope" and "gone" are absent
// from the cell. In each case nothing opens.
TEST_F(FormControlEditTest, UnknownTypesAndMissingIdsOpenNothing) {
  for (auto [type, id] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"BUTTON", u"e1"}, {u"RADIO", u"e1"}, {u"EDIT", u""}, {u"EDIT", u"nope"}, {u"COMBO", u"gone"}}) {
    SCOPED_TRACE(Text(type) + " " + Text(id));
    start(type, id, u"v");
    EXPECT_FALSE(GridStateOf(*grid).FCtrlEditing);
    EXPECT_FALSE(grid->ControlEdit()->Visible());
  }
}

// The value "two" selects index 1 among "one", "two" and "three". Edit=false gives a drop-down
// list. The box sits one left and four below the control rectangle at the same width, 100, and
// opens dropped down.
TEST_F(FormControlEditTest, ComboControlsOpenTheFactorysComboFilledByTheApplication) {
  ASSERT_NE(combo(), nullptr);
  std::vector<std::string> selected;
  auto list = Handle(grid->OnControlComboList, [&](TObject*, Integer, Integer, String, String, String, TStrings* Values,
                                                   bool& Edit, Integer& DropCount) {
    Values->Clear();
    for (const char16_t* s : {u"one", u"two", u"three"}) Values->Add(s);
    Edit = false;
    DropCount = 5;
  });
  auto sel = Handle(grid->OnControlComboSelect,
                    [&](TObject*, Integer ARow, Integer ACol, Integer Index, String ID, String Value) {
                      selected.push_back(std::to_string(ARow) + "," + std::to_string(ACol) + " " +
                                         std::to_string(Index) + " " + Text(ID) + " " + Text(Value));
                    });
  start(u"COMBO", u"c1", u"two");
  TComboBox* c = combo();
  EXPECT_TRUE(GridStateOf(*grid).FCtrlEditing);
  EXPECT_EQ(c->Style(), TComboBoxStyle::csDropDownList);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->DropDownCount(), 5);
  EXPECT_EQ(c->MaxLength(), 9);
  EXPECT_EQ(c->Left(), 19);
  EXPECT_EQ(c->Top(), 34);
  EXPECT_EQ(c->Width(), 100);
  EXPECT_TRUE(c->Visible());
  EXPECT_TRUE(c->DroppedDown());

  c->SetItemIndex(2);
  // OnSelect is called directly and reports row 2, column 1, index 2 and the item text.
  c->OnSelect(c);
  EXPECT_EQ(selected, (std::vector<std::string>{"2,1 2 c1 three"}));
  grid->ControlEditExit(c);
  EXPECT_EQ(Text(grid->Cells(1, 2)), withValue(u"c1", u"three"));
  EXPECT_FALSE(c->Visible());
}

// The edit answers 1 to want Tab and 0 for Enter.
TEST_F(FormControlEditTest, TheControlEditWantsTabButNotEnter) {
  TControlEdit* e = grid->ControlEdit();
  EXPECT_EQ(e->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);
  EXPECT_EQ(e->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
}

TEST_F(FormControlEditTest, EnterAndTabInTheControlEditCloseItWhateverAdvanceAutoSays) {
  struct Case {
    Word key;
    bool advanceAuto;
  };
  // Enter and Tab each close the edit, with AdvanceAuto both off and on.
  for (const Case& c : std::vector<Case>{{VK_RETURN, false}, {VK_RETURN, true}, {VK_TAB, false}, {VK_TAB, true}}) {
    SCOPED_TRACE(std::to_string(c.key) + (c.advanceAuto ? " auto" : ""));
    grid->Navigation()->SetAdvanceAuto(c.advanceAuto);
    // The cell is rewritten and refocused on each pass, so every pass starts from kCell.
    grid->SetCells(1, 2, kCell);
    grid->FocusCell(1, 2);
    Integer done = 0;
    auto h = Handle(grid->OnControlEditDone, [&](TObject*, Integer, Integer, String, String, String) { ++done; });
    start(u"EDIT", u"e1", u"abc");
    key(c.key);
    pump();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(grid->ControlEdit()->Visible());
    // The key itself typed nothing into the value.
    EXPECT_EQ(Text(grid->Cells(1, 2)), withValue(u"e1", u"abc"));
    EXPECT_FALSE(grid->ControlEdit()->Focused());
    if (c.key == VK_RETURN) {
      // Only Enter is checked for focus returning to the grid.
      EXPECT_TRUE(grid->Focused());
    }
  }
}

// ---- The fixed-cell edit ----

TEST_F(FormControlEditTest, TheFixedCellEditStoresAValidTextAndKeepsARefusedOne) {
  // The fixed-cell edit starts hidden and without a border. The test places it over column 2, row
  // 0.
  TGridTransEdit* t = grid->TransEdit();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Visible());
  EXPECT_EQ(t->BorderStyle(), TBorderStyle::bsNone);
  std::vector<std::string> log;
  bool accept = true;
  auto v = Handle(grid->OnCellValidate, [&](TObject*, Integer ACol, Integer ARow, String& Value, bool& Valid) {
    log.push_back("validate " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + Text(Value));
    Valid = accept;
  });
  auto d = Handle(grid->OnEditingDone, [&](TObject*) { log.push_back("done"); });
  t->SetParent(grid);
  t->SetCol(2);
  t->SetRow(0);
  t->SetBounds(0, 0, 60, 20);
  t->SetVisible(true);
  t->SetText(u"Header");

  // A refused value keeps the grid at (2,0) even after focusing (1,3). The edit keeps focus and
  // the header cell is not written.
  accept = false;
  grid->FocusCell(1, 3);
  EXPECT_FALSE(t->StopEdit());
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_TRUE(t->Focused());
  EXPECT_NE(Text(grid->Cells(2, 0)), "Header");

  accept = true;
  log.clear();
  // An accepted value is validated with column, row and text, then the done event fires. After
  // that the cell holds the text and the edit hides.
  EXPECT_TRUE(t->StopEdit());
  EXPECT_EQ(log, (std::vector<std::string>{"validate 2,0 Header", "done"}));
  EXPECT_EQ(Text(grid->Cells(2, 0)), "Header");
  EXPECT_FALSE(t->Visible());
}

// ---- The filter list ----

class FilterListTest : public FormControlEditTest {
 protected:
  std::vector<std::string> chosen;
  // The filter-choice service is swapped for one that records whether the grid and its drop list
  // called it, and with which index. Item 2 is preselected and column 3 is set as the filter
  // column directly in the grid's state.
  void SetUp() override {
    FormControlEditTest::SetUp();
    TGridServices s;
    s.FilterDropDownSelect = [this](TVynStringGrid* g, TObject* Sender, Integer Index) {
      chosen.push_back((g == grid ? "grid " : "other ") + std::string(Sender == grid->DropList() ? "list " : "? ") +
                       std::to_string(Index));
    };
    SetGridServices(s);
    TDropList* l = grid->DropList();
    for (const char16_t* s2 : {u"(All)", u"A", u"B"}) l->Items()->Add(s2);
    l->SetBounds(50, 40, 100, 80);
    l->SetVisible(true);
    l->SetItemIndex(2);
    GridStateOf(*grid).FFilterCol = 3;
  }
  // The default services are put back before the base teardown, so later tests see no recorder.
  void TearDown() override {
    SetGridServices(TGridServices{});
    FormControlEditTest::TearDown();
  }
};

// A new grid's list is named "droplist", parented to the grid, hidden and of zero size.
TEST_F(FilterListTest, TheListIsAHiddenEmptyChildOfTheGrid) {
  auto* g = makeGrid();
  TDropList* l = g->DropList();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Text(l->Name()), "droplist");
  EXPECT_EQ(l->Parent(), g);
  EXPECT_FALSE(l->Visible());
  EXPECT_EQ(l->Width(), 0);
  EXPECT_EQ(l->Height(), 0);
}

// A mouse click on the list, or Enter with item 1 selected, hides it and reports the grid, the
// list and the item.
TEST_F(FilterListTest, AMouseReleaseOrEnterHidesTheListAndReportsTheChoice) {
  clickAt(grid->DropList(), TPoint{5, 5});
  EXPECT_FALSE(grid->DropList()->Visible());
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].rfind("grid list ", 0), 0u);

  chosen.clear();
  grid->DropList()->SetVisible(true);
  grid->DropList()->SetItemIndex(1);
  grid->DropList()->SetFocus();
  key(VK_RETURN);
  EXPECT_FALSE(grid->DropList()->Visible());
  EXPECT_EQ(chosen, (std::vector<std::string>{"grid list 1"}));
}

// Cancel mode with the mouse inside the list keeps it and the filter column. Outside, the list
// hides and FFilterCol drops to -1 without a choice.
TEST_F(FilterListTest, AClickOutsideClosesTheListWithoutAChoice) {
  TDropList* l = grid->DropList();
  // Inside: the list stays.
  screenMove(l->ClientToScreen(TPoint{10, 10}));
  l->Perform(CM_CANCELMODE, 0, 0);
  EXPECT_TRUE(l->Visible());
  EXPECT_EQ(GridStateOf(*grid).FFilterCol, 3);
  // Outside: it hides and the filter column is dropped, with no choice.
  screenMove(grid->ClientToScreen(TPoint{300, 150}));
  l->Perform(CM_CANCELMODE, 0, 0);
  EXPECT_FALSE(l->Visible());
  EXPECT_EQ(GridStateOf(*grid).FFilterCol, -1);
  EXPECT_TRUE(chosen.empty());
}
