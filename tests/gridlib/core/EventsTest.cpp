// The event-dispatch virtuals: the grid's default answer, then the event
// with its own argument order; saving and loading cells; hints.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace {

// The fixture adds nothing to CoreFixture. It only groups the event tests.
class EventsTest : public CoreFixture {};

// Records every event as "name a,b" with the arguments in the order the
// event gives them.
struct Recorder : TObject {
  // The entries are "name a,b", with the two integers in the order the event received them.
  // Comparing this list checks both the call order and the argument order.
  std::vector<std::string> log;
  void add(const char* n, Integer a, Integer b) { log.push_back(std::string(n) + " " + std::to_string(a) + "," + std::to_string(b)); }
  void Color(TObject*, Integer a, Integer b, TGridDrawState, TBrush*, TFont*) { add("color", a, b); }
  void Border(TObject*, Integer a, Integer b, TPen*, TCellBorders&) { add("border", a, b); }
  void Align(TObject*, Integer a, Integer b, TAlignment&, TVAlignment&) { add("align", a, b); }
  void Editor(TObject*, Integer a, Integer b, TEditorType&) { add("editor", a, b); }
  void CanEdit(TObject*, Integer a, Integer b, bool&) { add("canedit", a, b); }
  void Password(TObject*, Integer a, Integer b, bool&) { add("password", a, b); }
  void Wrap(TObject*, Integer a, Integer b, bool&) { add("wrap", a, b); }
  // This sets the flag so the test can see the event's answer reached the caller.
  void Fixed(TObject*, Integer a, Integer b, bool& f) {
    add("fixed", a, b);
    f = true;
  }
  // This overwrites the hint so the test can check that the grid kept the event's text.
  void Hint(TObject*, Integer a, Integer b, String& h) {
    add("hint", a, b);
    h = u"hint";
  }
  // The wide hint is set to a non-ASCII text, which the grid then has to carry through its narrow
  // hint.
  void WideHint(TObject*, Integer a, Integer b, WideString& h) {
    add("widehint", a, b);
    h = u"寬";
  }
  void Spin(TObject*, Integer a, Integer b, bool& r) {
    add("spin", a, b);
    r = true;
  }
  // This appends "+" after the grid has filled v, so the test sees both the grid's text and the
  // event's touch.
  void Save(TObject*, Integer a, Integer b, String& v) {
    add("save", a, b);
    v += u"+";
  }
  // This wraps the value in brackets, so the stored cell shows that loading passed through the
  // event.
  void Load(TObject*, Integer a, Integer b, String& v) {
    add("load", a, b);
    v = u"[" + v + u"]";
  }
  // This logs the column and how many entries the list already holds when the event runs.
  void Filter(TObject*, Integer column, TStrings* list) {
    add("filter", column, list->Count());
  }
};

// Every call below passes column 2 and row 3. Events whose entry reads "3,2" receive the row
// first, and those reading "2,3" receive the column first. GetCellEditorForSpin reaches the same
// editor event as GetCellEditor.
TEST_F(EventsTest, RelaysGiveTheirArgumentsInTheirOwnOrder) {
  TProbeVynGrid* g = makeGrid();
  Recorder r;
  g->OnGetCellPrintColor = TGridColorEvent(&r, &Recorder::Color);
  g->OnGetCellPrintBorder = TGridBorderEvent(&r, &Recorder::Border);
  g->OnGetAlignment = TGridAlignEvent(&r, &Recorder::Align);
  g->OnGetEditorType = TGetEditorTypeEvent(&r, &Recorder::Editor);
  g->OnCanEditCell = TCanEditCellEvent(&r, &Recorder::CanEdit);
  g->OnIsPasswordCell = TIsPasswordCellEvent(&r, &Recorder::Password);
  g->OnGetWordWrap = TWordWrapEvent(&r, &Recorder::Wrap);
  TBrush brush;
  TFont font;
  TPen pen;
  TCellBorders borders;
  TAlignment h = TAlignment::taLeftJustify;
  TVAlignment v = vtaTop;
  TEditorType e = TEditorType::edNormal;
  bool flag = true;
  // Every call is for column 2, row 3.
  g->GetCellPrintColor(2, 3, {}, &brush, &font);
  g->GetCellPrintBorder(2, 3, &pen, borders);
  g->GetCellAlignmentEvent(2, 3, h, v);
  g->GetCellEditor(2, 3, e);
  g->GetCellEditorForSpin(2, 3, e);
  g->CanEditCell(2, 3, flag);
  g->IsPasswordCell(2, 3, flag);
  g->GetCellWordWrap(2, 3, flag);
  EXPECT_EQ(r.log, (std::vector<std::string>{"color 3,2", "border 3,2", "align 3,2", "editor 2,3", "editor 2,3",
                                             "canedit 3,2", "password 3,2", "wrap 2,3"}));
}

// A cell in column 0 or row 0 is answered as fixed without asking the event. For (3,4) the event
// is asked, receives "4,3" (row first) and sets the flag.
TEST_F(EventsTest, FixedCellsAskNoEventAndOthersDo) {
  TProbeVynGrid* g = makeGrid();
  Recorder r;
  g->OnIsFixedCell = TIsFixedCellEvent(&r, &Recorder::Fixed);
  bool fixed = false;
  g->IsFixedCellEvent(0, 4, fixed);
  EXPECT_TRUE(fixed);
  fixed = false;
  g->IsFixedCellEvent(3, 0, fixed);
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(r.log.empty());
  fixed = false;
  g->IsFixedCellEvent(3, 4, fixed);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(r.log, (std::vector<std::string>{"fixed 4,3"}));
}

// The 2x2 merge at (2,2) covers (3,3), so a click there asks the event about its base cell (2,2).
// The event is asked on all three clicks, and read-only or editing turned off still makes the
// answer false.
TEST_F(EventsTest, CanClickCellAsksTheBaseCell) {
  TProbeVynGrid* g = makeGrid(6, 6);
  Recorder r;
  g->OnCanEditCell = TCanEditCellEvent(&r, &Recorder::CanEdit);
  g->MergeCells(2, 2, 2, 2);
  g->SetOptions(g->Options() + goEditing);
  bool allow = true;
  g->CanClickCell(3, 3, allow);
  EXPECT_TRUE(allow);
  g->GetCellProperties(2, 2)->SetReadOnly(true);
  g->CanClickCell(3, 3, allow);
  EXPECT_FALSE(allow);
  allow = true;
  g->GetCellProperties(2, 2)->SetReadOnly(false);
  g->SetOptions(g->Options() - goEditing);
  g->CanClickCell(3, 3, allow);
  EXPECT_FALSE(allow) << "not editable";
  EXPECT_EQ(r.log, (std::vector<std::string>{"canedit 2,2", "canedit 2,2", "canedit 2,2"}));
}

// A combo box is reported only once the look keeps drop-downs visible and the default editor is a
// combo list, and then even for the fixed cell (0,0). A spin edit is refused for fixed cells
// before the event is consulted.
TEST_F(EventsTest, ComboAndSpinButtonsFollowTheLookAndTheEditorKind) {
  TProbeVynGrid* g = makeGrid();
  EXPECT_FALSE(g->HasComboBox(2, 2));
  g->ControlLook()->SetDropDownAlwaysVisible(true);
  g->SetDefaultEditor(TEditorType::edComboList);
  EXPECT_TRUE(g->HasComboBox(2, 2));
  EXPECT_TRUE(g->HasComboBox(0, 0));
  Recorder r;
  g->OnHasSpinEdit = THasSpinEditEvent(&r, &Recorder::Spin);
  EXPECT_FALSE(g->HasSpinEdit(0, 3)) << "fixed: the event is not asked";
  EXPECT_TRUE(r.log.empty());
  EXPECT_TRUE(g->HasSpinEdit(2, 3));
}

// Column 1 holds "c", "a b", "c", "", and " c ". The list is "(All)" first, then the sorted
// distinct values: the empty one is kept, " c " joins "c", and the value with a space becomes
// name="value". The fixed column 0 only asks the event, which sees an empty list.
TEST_F(EventsTest, TheColumnFilterListIsClearFirstThenSortedAndDistinct) {
  TProbeVynGrid* g = makeGrid(3, 6);
  g->SetFilterDropDownAuto(true);
  g->SetCells(1, 1, u"c");
  g->SetCells(1, 2, u"a b");
  g->SetCells(1, 3, u"c");
  g->SetCells(1, 4, u"");
  g->SetCells(1, 5, u" c ");
  ASSERT_TRUE(g->GetColumnFilterList(1));
  const TStrings* l = g->FilterList();
  ASSERT_EQ(l->Count(), 4);
  EXPECT_EQ(l->Strings(0), u"(All)");
  EXPECT_EQ(l->Strings(1), u"");
  EXPECT_EQ(l->Strings(2), u"a b=\"a b\"");
  EXPECT_EQ(l->Strings(3), u"c");
  Recorder r;
  g->OnGetColumnFilter = TGetColumnFilterEvent(&r, &Recorder::Filter);
  g->GetColumnFilterList(0);
  EXPECT_EQ(r.log, (std::vector<std::string>{"filter 0,0"})) << "a fixed column fills nothing itself";
}

// MergeCells(0,0,2,1) covers (1,0). The load still lands in (1,0) itself, and a load at (3,3) past
// the 3x3 grid is stored too. v is reused: the second save yields "x+", not "<b>x</b>+x+", so
// SaveCell replaces v before the event appends.
TEST_F(EventsTest, SaveAndLoadGoThroughTheirEvents) {
  TProbeVynGrid* g = makeGrid(3, 3);
  Recorder r;
  g->OnLoadCell = TCellSaveLoadEvent(&r, &Recorder::Load);
  g->OnSaveCell = TCellSaveLoadEvent(&r, &Recorder::Save);
  g->MergeCells(0, 0, 2, 1);
  g->LoadCell(1, 0, u"raw");  // raw: no merge resolution
  g->LoadCell(3, 3, u"past the end");
  EXPECT_EQ(g->GetCellsDirect(1, 0), u"[raw]");
  EXPECT_EQ(g->GetCellsDirect(3, 3), u"[past the end]");
  g->SetCells(2, 2, u"<b>x</b>");
  String v;
  g->SaveCell(2, 2, v);
  EXPECT_EQ(v, u"<b>x</b>+");
  g->SetSaveWithHTML(false);
  g->SaveCell(2, 2, v);
  EXPECT_EQ(v, u"x+");
  EXPECT_EQ(r.log.front(), "load 1,0");
}

// Both hint events receive row 3, column 2. Once a wide hint is given, the text hint starts with
// the two characters "|\".
TEST_F(EventsTest, HintsFireTheTextThenTheWideEvent) {
  TProbeVynGrid* g = makeGrid();
  Recorder r;
  g->OnGridHint = TGridHintEvent(&r, &Recorder::Hint);
  g->OnGridWideHint = TGridWideHintEvent(&r, &Recorder::WideHint);
  String hint;
  WideString wide;
  g->GridHint(2, 3, hint, wide);
  EXPECT_EQ(r.log, (std::vector<std::string>{"hint 3,2", "widehint 3,2"}));
  EXPECT_EQ(hint.substr(0, 2), u"|\\") << "a wide hint replaces the text, encoded";
}

// Check texts default to "Y" and "N". GetCellColor leaves the brush alone for a cell without
// properties and applies a cell's brush and font colours. With the active cell at column 3, row 4
// and ActiveCellShow on, its row header (0,4) and column header (3,0) turn gray.
TEST_F(EventsTest, CheckTextsAndCellColoursStartFromTheGrid) {
  TProbeVynGrid* g = makeGrid();
  String v;
  g->GetCheckTrue(1, 1, v);
  EXPECT_EQ(v, u"Y");
  g->GetCheckFalse(1, 1, v);
  EXPECT_EQ(v, u"N");
  TBrush brush;
  TFont font;
  brush.SetColor(clWhite);
  g->GetCellColor(2, 2, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clWhite);
  g->GetCellProperties(2, 2)->SetBrushColor(clYellow);
  g->GetCellProperties(2, 2)->SetFontColor(clRed);
  g->GetCellColor(2, 2, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clYellow);
  EXPECT_EQ(font.Color(), clRed);
  // The active cell's headers.
  g->SetActiveCellShow(true);
  g->SetCol(3);
  g->SetRow(4);
  brush.SetColor(clWhite);
  g->GetCellColor(0, 4, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clGray);
  brush.SetColor(clWhite);
  g->GetCellColor(3, 0, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clGray);
}

}  // namespace
