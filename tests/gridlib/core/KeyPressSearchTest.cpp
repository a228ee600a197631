// The grid's key press through the real key path: Escape cancels an edit,
// Enter on cells with controls advances, and typing without goEditing
// searches the rows through the service table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// Records the cancels the grid asks for.
class TCancelProbeGrid : public TProbeVynGrid {
 public:
  explicit TCancelProbeGrid(TComponent* AOwner) : TProbeVynGrid(AOwner) {}
  Integer Restores = 0;
  void RestoreCellText() override { ++Restores; }
};

class KeyPressSearchTest : public CoreFixture {
 protected:
  void TearDown() override {
    // Resetting the service table after each test keeps a Search lambda, which captures the test's
    // locals by reference, from being reached once those locals are gone.
    SetGridServices({});
    CoreFixture::TearDown();
  }
  // A shown, focused grid with the current cell at (c, r).
  template <class G = TProbeVynGrid>
  G* focused(Integer c, Integer r) {
    // Each call builds a new form and grid, so a test that loops over cases gets a fresh grid per
    // case; the earlier form stays until teardown.
    form = newForm(420, 270);
    auto* g = new G(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 250);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetScrollBars(TScrollStyle::ssNone);
    show(form);
    g->SetFocus();
    // A one-cell selection makes (c, r) the current cell before any key is sent.
    g->SetSelection({c, r, c, r});
    pump();
    // The press count and the OnKeyPress handler are reset only after the pump, so presses caused
    // by showing and focusing the grid are not counted; reassigning keyPress replaces the handler
    // of an earlier call.
    presses = 0;
    keyPress = Handle(g->OnKeyPress, [this](TObject*, Char&) { ++presses; });
    return g;
  }
  // Formats the current cell as "col,row", the form the expected strings such as "3,2" use.
  static std::string at(TProbeVynGrid* g) { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); }
  Integer presses = 0;
  std::unique_ptr<THandler<TKeyPressEvent>> keyPress;
};

TEST_F(KeyPressSearchTest, EscapeCancelsOnlyAnEditInProgress) {
  // FEditing is set straight in the grid state to mark an edit in progress without opening an
  // editor.
  for (const bool editing : {true, false}) {
    SCOPED_TRACE(editing ? "editing" : "not editing");
    auto* g = focused<TCancelProbeGrid>(2, 2);
    g->SetOptions(g->Options() + goEditing);
    GridStateOf(*g).FEditing = editing;
    key(VK_ESCAPE);
    // Restores is 1 only when an edit was in progress, while presses is 1 in both runs: Escape
    // reaches OnKeyPress whether or not it cancels anything.
    EXPECT_EQ(g->Restores, editing ? 1 : 0);
    EXPECT_EQ(presses, 1);
    // Cleared so the grid is not left marked as editing when the next iteration builds another
    // grid or the fixture tears down.
    GridStateOf(*g).FEditing = false;
  }
}

TEST_F(KeyPressSearchTest, EnterOnACellWithAControlAdvances) {
  struct Case {
    const char* name;
    bool autoEdit;
    TAdvanceDirection direction;
    const char* end;
  };
  // From (2,2), adLeftRight ends at column 3 ("3,2") and adTopBottom at row 3 ("2,3"); with
  // autoEdit on, the cell reached has the same check-box column, so no editor opens.
  const Case cases[] = {
      {"to the next cell, the key dropped", false, TAdvanceDirection::adLeftRight, "3,2"},
      {"onto another control cell, no editor", true, TAdvanceDirection::adTopBottom, "2,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = focused(2, 2);
    g->SetOptions(g->Options() + goEditing);
    // Column 2 gets a check box, so the starting cell (2,2) carries a control.
    g->AddCheckBoxColumn(2);
    g->Navigation()->SetAdvanceOnEnter(true);
    g->Navigation()->SetAdvanceAutoEdit(c.autoEdit);
    g->Navigation()->SetAdvanceDirection(c.direction);
    key(VK_RETURN);
    EXPECT_EQ(at(g), c.end);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(g->EditorMode());
  }
}

TEST_F(KeyPressSearchTest, TypingSearchesTheRowsThroughTheServiceTable) {
  std::vector<std::string> asked;
  TGridServices services;
  // The fake Search gets the text already upper-cased and returns the first non-fixed row whose
  // column 1 starts with it, or -1 on a miss; asked records every query, so the expected lists
  // show what text the grid built.
  services.Search = [&](TVynStringGrid* Grid, const String& UpperText) -> Integer {
    asked.push_back(Text(UpperText));
    for (Integer r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
      if (AnsiUpperCase(Grid->Cells(1, r)).starts_with(UpperText)) return r;
    return -1;
  };
  SetGridServices(services);
  struct Case {
    const char* name;
    bool incremental;
    std::vector<std::pair<Word, Integer>> keysAndRows;
    std::vector<std::string> asked;
  };
  // Incremental trace: B asks "B" and lands on Banana (row 2); R asks "BR" and reaches bread (row
  // 3); Backspace shortens to "B" (row 2); Z asks "BZ", misses and the row stays 2; C then asks
  // "C" alone, so the missed text was dropped, and lands on Cherry (row 4).
  const Case cases[] = {
      {"incremental, with Backspace and a miss",
       true,
       {{'B', 2}, {'R', 3}, {VK_BACK, 2}, {'Z', 2}, {'C', 4}},
       {"B", "BR", "B", "BZ", "C"}},
      {"one character at a time", false, {{'C', 4}, {'B', 2}}, {"C", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    TProbeVynGrid* g = focused(1, 1);
    // names is indexed by row; row 0 is the fixed row and is not filled.
    const char16_t* names[] = {u"", u"apple", u"Banana", u"bread", u"Cherry", u"date"};
    for (Integer r = 1; r < 6; ++r) g->SetCells(1, r, names[r]);
    g->Navigation()->SetAutoGotoWhenSorted(true);
    g->Navigation()->SetAutoGotoIncremental(c.incremental);
    for (const auto& [vk, row] : c.keysAndRows) {
      key(vk);
      EXPECT_EQ(g->Row(), row) << "after key " << vk;
    }
    EXPECT_EQ(asked, c.asked);
    // Every key, Backspace included, reaches OnKeyPress once.
    EXPECT_EQ(presses, static_cast<Integer>(c.keysAndRows.size()));
  }
}

// With the empty service table from SetGridServices({}) in TearDown of the previous test, no row
// matches: the row stays 3 and SearchInc is left empty.
TEST_F(KeyPressSearchTest, WithoutASearchServiceNoRowMatchesAndTheTextIsCleared) {
  TProbeVynGrid* g = focused(1, 3);
  g->SetCells(1, 1, u"bread");
  g->Navigation()->SetAutoGotoWhenSorted(true);
  g->Navigation()->SetAutoGotoIncremental(true);
  key('B');
  EXPECT_EQ(g->Row(), 3);
  EXPECT_TRUE(GridStateOf(*g).SearchInc.empty());
}

// Only goEditing differs from the search setup, and with it on the Search service is never called
// and the row stays 3.
TEST_F(KeyPressSearchTest, WhileEditingIsOnTypingDoesNotSearch) {
  bool asked = false;
  TGridServices services;
  services.Search = [&](TVynStringGrid*, const String&) -> Integer {
    asked = true;
    return 1;
  };
  SetGridServices(services);
  TProbeVynGrid* g = focused(1, 3);
  g->SetOptions(g->Options() + goEditing);
  g->Navigation()->SetAutoGotoWhenSorted(true);
  key('B');
  EXPECT_FALSE(asked);
  EXPECT_EQ(g->Row(), 3);
}

}  // namespace
