// The left button on the string grid through the real input path: what a
// press hits (anchors, cell controls, nodes, ratings, buttons, a selection
// to drag), what the release finishes, and the sort by header clicks.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Shell.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// Midpoint of cell (c, r) in client pixels, so that presses land inside the cell.
TPoint Mid(TVynStringGrid* g, Integer c, Integer r) {
  const TRect cr = g->CellRect(c, r);
  return {(cr.Left + cr.Right) / 2, (cr.Top + cr.Bottom) / 2};
}

// Records the desktop opener's requests while alive.
struct OpenerRecorder {
  // Files holds the File field of each request, in order. Old is the handler installed before; the
  // destructor puts it back, so recorders must end in reverse order of creation.
  std::vector<String> Files;
  TShellExecuteHandler Old;
  OpenerRecorder() {
    // Returns a fixed nonzero handle and launches nothing.
    Old = SetShellExecuteHandler([this](const TShellExecuteRequest& r) -> HINSTANCE {
      Files.push_back(r.File);
      return static_cast<HINSTANCE>(42);
    });
  }
  ~OpenerRecorder() { SetShellExecuteHandler(Old); }
};

// Records the clipboard entries of the service table while alive.
struct ServiceRecorder {
  std::vector<std::string> Calls;
  // Only the two clipboard entries are filled in; every other entry keeps the value of a
  // default-constructed TGridServices.
  ServiceRecorder() {
    TGridServices s;
    s.CopySelectionToClipboard = [this](TVynStringGrid*) { Calls.push_back("copy"); };
    s.PasteSelectionFromClipboard = [this](TVynStringGrid*) { Calls.push_back("paste"); };
    SetGridServices(s);
  }
  // Installs an empty table on destruction, not the table that was in force before.
  ~ServiceRecorder() { SetGridServices(TGridServices{}); }
};

class MouseButtonsTest : public CoreFixture {
 protected:
  // A shown grid of three columns whose column 1 holds the texts given
  // (rows from 1), with the sort row shown.
  TProbeVynGrid* sortable(std::vector<String> texts) {
    // One extra row for the header row 0, so text i goes to row i + 1.
    TProbeVynGrid* g = shown(3, static_cast<Integer>(texts.size()) + 1, 300, 200);
    for (std::size_t i = 0; i < texts.size(); ++i) g->SetCells(1, static_cast<Integer>(i) + 1, texts[i]);
    g->SortSettings()->SetShow(true);
    return g;
  }
  // A vertical radio group in cell (1, 1) whose options are kRadioBand
  // pixels high (flat controls use the radio size given, above any text
  // height); Index -1 keeps the choice as the cell text.
  static constexpr Integer kRadioBand = 30;
  TProbeVynGrid* radioGroup(Integer Index, std::vector<String> Options) {
    TProbeVynGrid* g = shown(4, 4, 400, 300);
    // Row 1 is 120 px high, so three 30 px option bands fit inside the cell.
    g->SetRowHeights(1, 120);
    radioOptions_.Clear();
    for (const String& o : Options) radioOptions_.Add(o);
    g->AddRadio(1, 1, 0, Index, &radioOptions_);
    g->ControlLook()->SetControlStyle(TGridControlStyle::csFlat);
    g->ControlLook()->SetRadioSize(kRadioBand);
    return g;
  }
  // The radio group's options: the caller of AddRadio keeps them.
  TStringList radioOptions_;
  static std::vector<std::string> Column(TVynStringGrid* g, Integer c) {
    std::vector<std::string> out;
    // Starts at FixedRows, so header text is never part of the compared column.
    for (Integer r = g->FixedRows(); r < g->RowCount(); ++r) out.push_back(Text(g->Cells(c, r)));
    return out;
  }
};

// ---- Click-sort ----------------------------------------------------------------------------------

TEST_F(MouseButtonsTest, HeaderClicksSortUpThenDownThenRestoreTheOrderWithUndo) {
  TProbeVynGrid* g = sortable({u"b", u"c", u"a"});
  g->SortSettings()->SetUndoSort(true);
  std::vector<Integer> sorted;
  auto h = Handle(g->OnClickSort, [&](TObject*, Integer c) { sorted.push_back(c); });
  // The first click sorts up (a, b, c) and the second sorts down (c, b, a). With UndoSort the
  // third click restores b, c, a and leaves no sort column (-1). OnClickSort therefore reports 1,
  // 1, -1.
  clickAt(g, Mid(g, 1, 0));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"a", "b", "c"}));
  clickAt(g, Mid(g, 1, 0));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"c", "b", "a"}));
  clickAt(g, Mid(g, 1, 0));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(g->SortSettings()->Column(), -1);
  EXPECT_EQ(sorted, (std::vector<Integer>{1, 1, -1}));
}

TEST_F(MouseButtonsTest, HeaderClicksThatDoNotSort) {
  struct Case {
    const char* name;
    std::function<void(TProbeVynGrid*)> setup;
    std::function<TPoint(TProbeVynGrid*)> at;
    bool asksCanSort;
  };
  // Each case changes one setting on a fresh grid and then clicks column 1's header. asksCanSort
  // says whether OnCanSort must be reached.
  const std::vector<Case> cases = {
      {"on a column border with column sizing", [](TProbeVynGrid* g) { g->SetOptions(g->Options() + goColSizing); },
       [](TProbeVynGrid* g) {
         // Two pixels left of the column's right edge, where column sizing takes the press.
         return TPoint{g->CellRect(1, 0).Right - 2, Mid(g, 1, 0).Y};
       },
       false},
      {"on the header's drop-down button", [](TProbeVynGrid* g) { g->ControlLook()->SetFixedDropDownButton(true); },
       [](TProbeVynGrid* g) {
         // Eight pixels left of the right edge, where the drop-down button sits.
         return TPoint{g->CellRect(1, 0).Right - 8, Mid(g, 1, 0).Y};
       },
       false},
      {"with two rows only", [](TProbeVynGrid* g) { g->SetRowCount(2); }, [](TProbeVynGrid* g) { return Mid(g, 1, 0); },
       false},
      {"on an ignored column", [](TProbeVynGrid* g) { g->IgnoreColumns()->Add(1); },
       [](TProbeVynGrid* g) { return Mid(g, 1, 0); }, true},
      {"without the sort row shown", [](TProbeVynGrid* g) { g->SortSettings()->SetShow(false); },
       [](TProbeVynGrid* g) { return Mid(g, 1, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case; DropAllWindows at the end of the loop removes it before the next
    // case.
    TProbeVynGrid* g = sortable({u"b", u"c", u"a"});
    c.setup(g);
    const auto before = Column(g, 1);
    bool asked = false;
    auto h = Handle(g->OnCanSort, [&](TObject*, Integer, bool& doSort) {
      asked = true;
      EXPECT_FALSE(doSort);  // only the ignored column reaches here
    });
    clickAt(g, c.at(g));
    EXPECT_EQ(Column(g, 1), before);
    EXPECT_EQ(asked, c.asksCanSort);
    DropAllWindows();
  }
}

TEST_F(MouseButtonsTest, ReleaseOnTheHeaderSortsOnlyWhenThePressWasOnTheSortRow) {
  TProbeVynGrid* g = sortable({u"b", u"c", u"a"});
  // A press on a data cell followed by a release on the header leaves the order. A press on column
  // 2's header followed by a release on column 1's sorts column 1, so the release decides the
  // column.
  mouseDown(g, Mid(g, 1, 2));
  mouseUp(g, Mid(g, 1, 0));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"b", "c", "a"}));
  mouseDown(g, Mid(g, 2, 0));
  mouseUp(g, Mid(g, 1, 0));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MouseButtonsTest, IndexedSortAddsAColumnWithShiftAndStartsAgainWithoutIt) {
  // Column 1 holds b, a, b with a tie; column 2 holds 2, 9, 1 as a second key.
  TProbeVynGrid* g = sortable({u"b", u"a", u"b"});
  g->SortSettings()->SetIndexShow(true);
  g->SetCells(2, 1, u"2");
  g->SetCells(2, 2, u"9");
  g->SetCells(2, 3, u"1");
  clickAt(g, Mid(g, 1, 0));
  ASSERT_EQ(g->SortIndexes()->Count(), 1);
  // Shift adds column 2 as the second index, and column 1 stays the sort column.
  clickAt(g, Mid(g, 2, 0), {ssShift});
  ASSERT_EQ(g->SortIndexes()->Count(), 2);
  EXPECT_EQ(g->SortIndexes()->GetSortColumn(1), 2);
  EXPECT_EQ(g->SortSettings()->Column(), 1);
  // A plain click replaces the index list with column 2 alone, which becomes the sort column.
  clickAt(g, Mid(g, 2, 0));
  ASSERT_EQ(g->SortIndexes()->Count(), 1);
  EXPECT_EQ(g->SortIndexes()->GetSortColumn(0), 2);
  EXPECT_EQ(g->SortSettings()->Column(), 2);
}

// ---- Refusal, anchors ---------------------------------------------------------------------------

TEST_F(MouseButtonsTest, ACellTheApplicationRefusesIgnoresThePress) {
  TProbeVynGrid* g = shown();
  g->SetCol(1);
  g->SetRow(1);
  // The handler gets the row first, then the column. It refuses row 3, column 2, which is the cell
  // Mid(g, 2, 3) hits below.
  auto refuse = Handle(g->OnCanClickCell, [](TObject*, Integer r, Integer c, bool& allow) {
    if (r == 3 && c == 2) allow = false;
  });
  bool clicked = false;
  auto cc = Handle(g->OnClickCell, [&](TObject*, Integer, Integer) { clicked = true; });
  clickAt(g, Mid(g, 2, 3));
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_FALSE(clicked);
  // Row 2 in the same column is allowed, so the current row moves and OnClickCell fires.
  clickAt(g, Mid(g, 2, 2));
  EXPECT_EQ(g->Row(), 2);
  EXPECT_TRUE(clicked);
}

TEST_F(MouseButtonsTest, AnchorsJumpToCellsOrGoToTheOpenerAsOneArgument) {
  struct Case {
    const char* text;
    TPoint cell;  // where the current cell ends ((1, 1) when it does not move)
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"CELL://R4C3", {3, 4}, {}},
      {"cell://r2c2", {2, 2}, {}},
      {"CELL://R99C1", {1, 1}, {}},  // outside the grid
      {"CELL://R-1C2", {1, 1}, {}},
      {"CELL://garbage", {1, 1}, {}},
      {"CELL://", {1, 1}, {}},
      {"http://example.org/a b;rm -rf", {1, 1}, {"http://example.org/a b;rm -rf"}},
      {"-x://evil", {1, 1}, {}},  // would read as an option: refused
      {"mailto:someone@example.org", {1, 1}, {"mailto:someone@example.org"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OpenerRecorder opener;
    std::vector<std::string> errors;
    // Any exception raised by the click is collected, so the cases that do not parse must fail
    // without raising one.
    auto onError =
        Handle(Application->OnException, [&](TObject*, Exception* e) { errors.push_back(Text(e->Message)); });
    TProbeVynGrid* g = shown(5, 6);
    g->SetURLShow(true);
    g->SetCells(1, 1, String(Utf8ToString(c.text)));
    g->SetCol(1);
    g->SetRow(1);
    clickAt(g, Mid(g, 1, 1));
    EXPECT_EQ(g->Col(), c.cell.X);
    EXPECT_EQ(g->Row(), c.cell.Y);
    std::vector<std::string> opened;
    for (const String& f : opener.Files) opened.push_back(Text(f));
    EXPECT_EQ(opened, c.opened);
    // gtest evaluates the streamed message only when the check fails, so errors.front() is read
    // only when errors is not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    Application->OnException = {};
    DropAllWindows();
  }
}

TEST_F(MouseButtonsTest, AnAnchorClickHandlerThatDeclinesKeepsTheGridFromOpeningIt) {
  OpenerRecorder opener;
  TProbeVynGrid* g = shown();
  g->SetURLShow(true);
  g->SetCells(2, 2, u"http://example.org");
  std::vector<std::string> seen;
  // Setting autoHandle to false leaves the anchor to the handler, and the opener must see no
  // request. The handler gets the row, then the column.
  auto h = Handle(g->OnAnchorClick, [&](TObject*, Integer r, Integer c, const String& a, bool& autoHandle) {
    seen.push_back(std::to_string(r) + "," + std::to_string(c) + " " + Text(a));
    autoHandle = false;
  });
  clickAt(g, Mid(g, 2, 2));
  EXPECT_EQ(seen, (std::vector<std::string>{"2,2 http://example.org"}));
  EXPECT_TRUE(opener.Files.empty());
}

TEST_F(MouseButtonsTest, AMarkupLinkIsFoundUnderThePointer) {
  TProbeVynGrid* g = shown(5, 8, 400, 220);
  g->SetColWidths(1, 150);
  g->SetCells(1, 1, u"<a href=\"CELL://R6C3\">jump</a>");
  g->SetCol(1);
  g->SetRow(1);
  const TRect cr = g->CellRect(1, 1);
  // Eight pixels in from the cell's top-left corner lies on the link text. Its target R6C3 moves
  // the current cell to column 3, row 6.
  clickAt(g, {cr.Left + 8, cr.Top + 8});
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 6);
}

// ---- Cell controls and nodes --------------------------------------------------------------------

// With a hidden column in front, the rating's half stars are counted from
// the left edge of the cell as shown, not of the column its data lives in.
TEST_F(MouseButtonsTest, ARatingCountsHalfStarsFromTheShownCellWithHiddenColumnsInFront) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  g->SetOptions(g->Options() + goEditing);
  // Column 1 is narrowed to 40 px and then hidden, so the rating in data column 3 is shown as
  // column 2.
  g->SetColWidths(1, 40);
  g->AddRating(3, 2, 5, clYellow, clGray);
  g->HideColumn(1);
  const Integer shownCol = g->RealToDisplayCol(3);
  ASSERT_EQ(shownCol, 2);
  const TRect cr = g->CellRect(shownCol, 2);
  double proposed = -1;
  auto h = Handle(g->OnRatingChange, [&](TObject*, Integer, Integer, double& v, bool&) { proposed = v; });
  // The click is 20 px into the shown cell; counted from that cell's left edge it proposes 1.0.
  clickAt(g, {cr.Left + 20, (cr.Top + cr.Bottom) / 2});
  EXPECT_DOUBLE_EQ(proposed, 1.0);
}

TEST_F(MouseButtonsTest, ACellButtonClicksAtTheReleaseEvenAwayFromTheButton) {
  TProbeVynGrid* g = shown();
  g->SetOptions(g->Options() + goEditing);
  g->AddButton(2, 2, 30, 16, u"...", TCellHAlign::haRight, TCellVAlign::vaCenter);
  pump();  // the button's place is recorded as its cell is painted
  // The button's rectangle must be non-empty before its centre is used.
  const TRect b = g->GetCellControlRect(2, 2);
  ASSERT_LT(b.Left, b.Right);
  std::vector<std::string> clicks;
  auto h = Handle(g->OnButtonClick, [&](TObject*, Integer c, Integer r) {
    clicks.push_back(std::to_string(c) + "," + std::to_string(r));
  });
  // The press captures the mouse but reports no click. The release on cell (3, 4), away from the
  // button, still reports one click for (2, 2) and gives up capture.
  mouseDown(g, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  EXPECT_EQ(GetCapture(), g->Handle());
  EXPECT_TRUE(clicks.empty());
  mouseUp(g, Mid(g, 3, 4));
  EXPECT_EQ(clicks, (std::vector<std::string>{"2,2"}));
  EXPECT_NE(GetCapture(), g->Handle());
}

TEST_F(MouseButtonsTest, ACheckBoxPressTogglesAndReportsTheNewState) {
  TProbeVynGrid* g = shown();
  g->SetOptions(g->Options() + goEditing);
  g->AddCheckBox(2, 3, false, false);
  std::vector<bool> states;
  auto h = Handle(g->OnCheckBoxClick, [&](TObject*, Integer, Integer, bool s) { states.push_back(s); });
  const TRect cr = g->CellRect(2, 3);
  TPoint at{-1, -1};
  // Scans for the first pixel inside the check box, then moves 2 px further in so the click is not
  // on its edge.
  for (Integer x = cr.Left; x < cr.Right && at.X < 0; ++x)
    for (Integer y = cr.Top; y < cr.Bottom && at.X < 0; ++y)
      if (g->IsInCheckBox(2, 3, x, y)) at = {x + 2, y + 2};
  ASSERT_GE(at.X, 0);
  clickAt(g, at);
  advance(1000);  // not a double click
  clickAt(g, at);
  // Each click toggles the box and reports the state after it: true, then false.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  bool state = true;
  g->GetCheckBoxState(2, 3, state);
  EXPECT_FALSE(state);
}

TEST_F(MouseButtonsTest, ANodeGlyphOpensAndClosesWithoutMovingTheCurrentCell) {
  TProbeVynGrid* g = shown(4, 10, 400, 260);
  g->AddNode(2, 4);
  g->SetCol(2);
  g->SetRow(1);
  bool refuse = false;
  std::vector<std::string> log;
  auto before = Handle(g->OnBeforeContractNode, [&](TObject*, Integer r, Integer, bool& allow) {
    log.push_back("before contract " + std::to_string(r));
    allow = !refuse;
  });
  auto after =
      Handle(g->OnContractNode, [&](TObject*, Integer r, Integer) { log.push_back("contract " + std::to_string(r)); });
  const TRect cr = g->CellRect(0, 2);
  TPoint at{-1, -1};
  // Scans row 2's header cell for the first x inside the node button, then clicks 1 px to its
  // right at the row's middle.
  for (Integer x = cr.Left; x < cr.Right && at.X < 0; ++x)
    if (g->IsInNodeButton(2, x)) at = {x + 1, (cr.Top + cr.Bottom) / 2};
  ASSERT_GE(at.X, 0);
  // The first click is refused in OnBeforeContractNode, so the node state stays false and only a
  // "before contract" entry is logged.
  refuse = true;
  clickAt(g, at);
  EXPECT_FALSE(g->GetNodeState(2));
  EXPECT_EQ(g->Col(), 2);
  refuse = false;
  advance(1000);  // not a double click
  // The second click is allowed, so both events fire and the node state becomes true. Neither
  // click moves the current cell from (2, 1).
  clickAt(g, at);
  EXPECT_TRUE(g->GetNodeState(2));
  EXPECT_EQ(log, (std::vector<std::string>{"before contract 2", "before contract 2", "contract 2"}));
  EXPECT_EQ(g->Row(), 1);
}

TEST_F(MouseButtonsTest, ARadioOptionIsChosenOnlyStrictlyInsideItsBand) {
  TProbeVynGrid* g = radioGroup(0, {u"one", u"two", u"three"});
  const Integer s = kRadioBand;
  struct Case {
    Integer y;
    Integer expected;  // index after the click, starting from 0
  };
  // With 30 px bands, y = 15 picks 0 and y = 45 picks 1. The edges y = 30 and y = 60 keep the
  // previous 1, and y = 61 picks 2. y = 95, past the last band, and y = 0, on the top edge, both
  // keep 2.
  const std::vector<Case> cases = {
      {s / 2, 0}, {s + s / 2, 1}, {s, 1}, {2 * s, 1}, {2 * s + 1, 2}, {3 * s + 5, 2}, {0, 2},
  };
  Integer idx = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    // x = 5 lies inside the cell; only y varies between cases.
    g->ClickRadioCell(1, 1, 5, c.y);
    g->GetRadioIdx(1, 1, idx);
    EXPECT_EQ(idx, c.expected);
  }
}

// A group that keeps its choice as the cell text keeps doing so on every
// click, not only on the first.
TEST_F(MouseButtonsTest, ARadioGroupKeptAsTextFollowsEveryClick) {
  TProbeVynGrid* g = radioGroup(-1, {u"one", u"two"});
  const Integer s = kRadioBand;
  std::vector<Integer> clicked;
  auto h = Handle(g->OnRadioClick, [&](TObject*, Integer, Integer, Integer i) { clicked.push_back(i); });
  // y = 45 falls in the second band, so the cell text becomes "two"; y = 15 then makes it "one".
  // OnRadioClick reports 1, then 0.
  g->ClickRadioCell(1, 1, 5, s + s / 2);
  EXPECT_EQ(Text(g->Cells(1, 1)), "two");
  g->ClickRadioCell(1, 1, 5, s / 2);
  EXPECT_EQ(Text(g->Cells(1, 1)), "one");
  EXPECT_EQ(clicked, (std::vector<Integer>{1, 0}));
}

// ---- Selection ----------------------------------------------------------------------------------

TEST_F(MouseButtonsTest, APressOnTheSelectionLeavesItForADragAndTheReleaseSelectsTheCell) {
  TProbeVynGrid* g = shown();
  // With the grid as a drop source, a press inside the selection keeps the selection for a drag. A
  // release without a drag then selects only the pressed cell.
  g->DragDropSettings()->SetOleDropSource(true);
  g->SetSelection(TGridRect{1, 1, 3, 3});
  mouseDown(g, Mid(g, 2, 2));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 3, 3}));
  mouseUp(g, Mid(g, 2, 2));
  EXPECT_EQ(g->Selection(), (TGridRect{2, 2, 2, 2}));
}

TEST_F(MouseButtonsTest, TheResizeHandleCopiesThePressedSelectionAndReportsTheResizedOne) {
  ServiceRecorder services;
  TProbeVynGrid* g = shown(6, 8, 450, 250);
  g->SetOptions(g->Options() + goRangeSelect);
  g->SetSelectionRectangle(true);
  g->SetSelectionResizer(true);
  g->SetSelection(TGridRect{1, 1, 2, 2});
  std::vector<std::string> events;
  auto fmt = [](const TGridRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
  };
  auto a = Handle(g->OnSelectionResize,
                  [&](TObject*, TGridRect o, TGridRect n) { events.push_back("resize " + fmt(o) + " " + fmt(n)); });
  auto b = Handle(g->OnSelectionResized,
                  [&](TObject*, TGridRect o, TGridRect n) { events.push_back("resized " + fmt(o) + " " + fmt(n)); });
  const TRect handle = g->CellRect(2, 2);
  // Three pixels in from the bottom-right corner of the selection's last cell. The press alone
  // calls the copy service once.
  mouseDown(g, {handle.Right - 3, handle.Bottom - 3});
  EXPECT_EQ(services.Calls, (std::vector<std::string>{"copy"}));
  mouseMove(g, Mid(g, 4, 4));
  mouseUp(g, Mid(g, 4, 4));
  ASSERT_EQ(events.size(), 2u);
  // Only the old rectangle is compared: "resize 1,1-2,2" is 14 characters and "resized 1,1-2,2" is
  // 15, so the new rectangle after it is not checked.
  EXPECT_EQ(events[0].substr(0, 14), "resize 1,1-2,2");
  EXPECT_EQ(events[1].substr(0, 15), "resized 1,1-2,2");
}

}  // namespace

namespace {

// A form control in markup: the press flips a CHECK's value in the cell
// text and reports the value it had.
TEST_F(MouseButtonsTest, ACheckControlInMarkupFlipsItsValueAndReportsTheOldOne) {
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  g->SetOptions(g->Options() + goEditing);
  g->SetColWidths(1, 150);
  g->SetCells(1, 1, u"<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\">");
  std::vector<std::string> clicks;
  // The handler gets the row, column, id, type, and the value the control had before the click.
  auto h = Handle(g->OnControlClick,
                  [&](TObject*, Integer r, Integer c, const String& id, const String& type, const String& value) {
                    clicks.push_back(std::to_string(r) + "," + std::to_string(c) + " " + Text(id) + " " + Text(type) +
                                     " " + Text(value));
                  });
  const TRect cr = g->CellRect(1, 1);
  // Ten pixels in from the cell's corner lies on the 16 px wide check control.
  clickAt(g, {cr.Left + 10, cr.Top + 10});
  EXPECT_EQ(clicks, (std::vector<std::string>{"1,1 c1 CHECK TRUE"}));
  // The cell text itself is rewritten with the flipped value.
  EXPECT_NE(Text(g->Cells(1, 1)).find("VALUE=\"FALSE\""), std::string::npos) << Text(g->Cells(1, 1));
}

}  // namespace

namespace {

// Without editing a form control stays as it is, and its hit is no link
// for the desktop opener.
TEST_F(MouseButtonsTest, AFormControlThatMayNotBeEditedIsLeftAloneAndNotOpened) {
  OpenerRecorder opener;
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  g->SetColWidths(1, 150);
  // Same markup as the test above, but without goEditing.
  const String text = u"<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\">";
  g->SetCells(1, 1, text);
  bool clicked = false;
  auto h = Handle(g->OnControlClick,
                  [&](TObject*, Integer, Integer, const String&, const String&, const String&) { clicked = true; });
  const TRect cr = g->CellRect(1, 1);
  clickAt(g, {cr.Left + 10, cr.Top + 10});
  EXPECT_FALSE(clicked);
  EXPECT_EQ(g->Cells(1, 1), text);
  EXPECT_TRUE(opener.Files.empty());
}

}  // namespace

namespace {

// Capture lets the release land beyond the grid; the button must still
// come up and give the mouse back.
TEST_F(MouseButtonsTest, ACellButtonReleasedBeyondTheGridGivesTheMouseBackWithoutAClick) {
  TProbeVynGrid* g = shown();
  g->SetOptions(g->Options() + goEditing);
  g->AddButton(2, 2, 30, 16, u"...", TCellHAlign::haRight, TCellVAlign::vaCenter);
  const TRect b = g->GetCellControlRect(2, 2);
  bool clicked = false;
  auto h = Handle(g->OnButtonClick, [&](TObject*, Integer, Integer) { clicked = true; });
  mouseDown(g, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  ASSERT_EQ(GetCapture(), g->Handle());
  // Forty pixels beyond the grid's bottom-right corner; with capture held, the release still
  // reaches the grid.
  mouseUp(g, {g->Width() + 40, g->Height() + 40});
  EXPECT_NE(GetCapture(), g->Handle());
  EXPECT_FALSE(clicked);
  // An X of -1 means no cell button is held pushed.
  EXPECT_EQ(GridStateOf(*g).FPushedCellButton.X, -1);
}

}  // namespace

namespace {

TEST_F(MouseButtonsTest, CtrlClicksAddAndRemoveRowsOfTheDisjunctRowSelection) {
  TProbeVynGrid* g = shown(4, 8, 400, 250);
  g->SetOptions(g->Options() + goRowSelect);
  g->MouseActions()->SetDisjunctRowSelect(true);
  // Collects the non-fixed rows whose row-select flag is set.
  auto selected = [&] {
    std::vector<Integer> rows;
    for (Integer r = g->FixedRows(); r < g->RowCount(); ++r)
      if (g->GetRowSelect(r)) rows.push_back(r);
    return rows;
  };
  clickAt(g, Mid(g, 2, 2));
  EXPECT_EQ(selected(), (std::vector<Integer>{2}));
  // A second apart, so two clicks never pair into a double click.
  advance(1000);
  // Ctrl adds row 4 to row 2, and Ctrl on row 2 then removes it, leaving 4. A plain click on row 6
  // replaces the whole set.
  clickAt(g, Mid(g, 2, 4), {ssCtrl});
  EXPECT_EQ(selected(), (std::vector<Integer>{2, 4}));
  advance(1000);
  clickAt(g, Mid(g, 2, 2), {ssCtrl});
  EXPECT_EQ(selected(), (std::vector<Integer>{4}));
  advance(1000);
  clickAt(g, Mid(g, 2, 6));
  EXPECT_EQ(selected(), (std::vector<Integer>{6}));
}

}  // namespace

namespace {

TEST_F(MouseButtonsTest, DirectEditOpensTheEditorOnTheFirstClickButNotOnACellBorder) {
  struct Case {
    const char* name;
    Integer dx;  // from the cell's left edge
    bool opens;
  };
  // Twenty pixels in opens the editor on the first click. Two pixels in is on the left border,
  // where the click still makes (3, 3) current but opens no editor.
  for (const Case& c : {Case{"inside", 20, true}, Case{"on the left border", 2, false}}) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown();
    g->SetOptions(g->Options() + goEditing);
    g->MouseActions()->SetDirectEdit(true);
    const TRect cr = g->CellRect(3, 3);
    clickAt(g, {cr.Left + c.dx, (cr.Top + cr.Bottom) / 2});
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->EditorMode(), c.opens);
    DropAllWindows();
  }
}

}  // namespace
