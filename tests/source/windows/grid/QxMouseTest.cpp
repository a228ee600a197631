// Clicks on the data-aware grid, through the real input path: where a
// click puts the record and the column, OnMouseDown once per press in
// every branch, double clicks, the title press and release, the picks of
// a multi-selection by Ctrl, Shift and Space, check boxes, and a refused
// post during a click that leaves the grid's event flags lowered.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/core/Shell.h"
#include "platform/ui/Forms.h"

namespace {

using QO = TqxDBGridOption;

// Event sink for the mouse tests. Its counters only grow, so tests reset a field before measuring
// it. RefusePost raises a DatabaseError from BeforePost, which makes any post fail.
struct TMouseCounter : TObject {
  Integer Downs = 0, DblClicks = 0, CellChanges = 0;
  std::vector<String> Titles;
  void Down(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++Downs; }
  void Dbl(TObject*) { ++DblClicks; }
  void Cell(TObject*) { ++CellChanges; }
  void Title(TObject*, String Name) { Titles.push_back(Name); }
  void RefusePost(TDataSet*) { DatabaseError(u"Post refused"); }
};

class QxMouse : public QxGridFixture {
 protected:
  // Loads Rows customers, adds the extra options to the defaults, wires the four grid events to
  // the counter and shows the form.
  TqxDBGrid* shownGrid(Integer Rows, TqxDBGridOptions Add = {}) {
    customers(Rows);
    grid = makeGrid();
    grid->SetOptions(grid->Options() + Add);
    grid->OnMouseDown = TMouseEvent(&counter, &TMouseCounter::Down);
    grid->OnDblClick = TNotifyEvent(&counter, &TMouseCounter::Dbl);
    grid->OnCellChanged = TNotifyEvent(&counter, &TMouseCounter::Cell);
    grid->OnTitleButtonClick = TTitleButtonClickEvent(&counter, &TMouseCounter::Title);
    show(form);
    return grid;
  }
  // Clicks the centre of the cell at (Col, Row); row 0 is the title row and column 0 the
  // indicator.
  void clickCell(Integer Col, Integer Row, TShiftState Shift = {}) { clickAt(grid, centre(grid, Col, Row), Shift); }

  TqxDBGrid* grid = nullptr;
  TMouseCounter counter;
};

}  // namespace

// Column 0 is the indicator, so clicking grid column 3 makes field index 2 the selected column.
// CellChanges is reset first so that only the clicks are counted.
TEST_F(QxMouse, AClickMovesToTheRecordAndTheColumnWithOneOnMouseDown) {
  shownGrid(20);
  counter.CellChanges = 0;
  clickCell(3, 4);
  EXPECT_EQ(cds->RecNo(), 4);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(counter.Downs, 1);
  EXPECT_EQ(counter.CellChanges, 1);
  clickCell(3, 2);
  EXPECT_EQ(cds->RecNo(), 2);
  EXPECT_EQ(counter.Downs, 2);
  EXPECT_EQ(counter.CellChanges, 2) << "once per click, not again for the record's move";
}

TEST_F(QxMouse, EveryBranchFiresOnMouseDownOnceAndADoublePressFiresOnlyOnDblClick) {
  shownGrid(3);
  const TRect title = grid->CellRect(2, 0);
  struct Case {
    const char* Name;
    TPoint At;
  };
  // The cases reach each branch of the press handling: a data cell, a title, the indicator, the
  // empty area below three records, and a title's right border, where column sizing starts.
  const Case cases[] = {
      {"a data cell", centre(grid, 2, 2)},
      {"a title", centre(grid, 2, 0)},
      {"the indicator", centre(grid, 0, 3)},
      {"below the records", {50, grid->ClientHeight() - 5}},
      {"a title border, where sizing starts", {title.Right, (title.Top + title.Bottom) / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    counter.Downs = 0;
    clickAt(grid, c.At);
    EXPECT_EQ(counter.Downs, 1);
  }
  counter.Downs = 0;
  // A double click is two presses, but OnMouseDown is expected only once, for the first press.
  doubleClick(grid, centre(grid, 3, 1));
  EXPECT_EQ(counter.DblClicks, 1);
  EXPECT_EQ(counter.Downs, 1) << "only the first press of the pair reports a press";
}

TEST_F(QxMouse, ATitleClickReportsItsFieldOnceAndAReleaseElsewhereNothing) {
  shownGrid(3);
  // With title buttons on, a click on the column 2 title reports its field name through
  // OnTitleButtonClick.
  grid->SetTitleButtons(true);
  clickCell(2, 0);
  ASSERT_EQ(counter.Titles.size(), 1u);
  EXPECT_EQ(counter.Titles[0], u"CORP_NAME");
  // The press runs the title drag loop, which takes the release.
  whenIdle({[&] { mouseUp(grid, centre(grid, 2, 2)); }});
  mouseDown(grid, centre(grid, 2, 0));
  EXPECT_EQ(counter.Titles.size(), 1u) << "released on a data cell";
  EXPECT_EQ(cds->RecNo(), 1) << "a title press moves no record";
}

TEST_F(QxMouse, CtrlShiftAndSpacePickRecordsAndShiftRangesOnlyWithShiftSelect) {
  // The grid is in row select with multi-select on and read-only set.
  shownGrid(20, {QO::dgRowSelect, QO::dgMultiSelect});
  grid->SetReadOnly(true);
  // Ctrl picks records 2 and 5, and a second Ctrl-click on 2 drops it, leaving {5}. Shift on 8
  // toggles only 8, giving {5, 8}. Space on the current record 8 removes it, giving one record,
  // and a second Space restores it.
  clickCell(1, 2, {ssCtrl});
  clickCell(1, 5, {ssCtrl});
  EXPECT_EQ(grid->SelectedList()->Count(), 2);
  clickCell(1, 2, {ssCtrl});
  EXPECT_EQ(grid->SelectedList()->Count(), 1) << "a second Ctrl+click drops the record";
  clickCell(1, 8, {ssShift});
  EXPECT_EQ(grid->SelectedList()->Count(), 2) << "without msoShiftSelect Shift toggles one record";
  EXPECT_EQ(cds->RecNo(), 8);
  key(VK_SPACE);
  EXPECT_EQ(grid->SelectedList()->Count(), 1);
  EXPECT_FALSE(grid->IsSelectedRecord());
  key(VK_SPACE);
  EXPECT_TRUE(grid->IsSelectedRecord());
  EXPECT_EQ(grid->SelectedList()->Count(), 2);

  grid->UnselectAll();
  // With msoShiftSelect, Ctrl on 3 followed by Shift on 7 selects the whole range 3 to 7.
  // UnselectAll clears the selection first so that the count covers only that range.
  grid->SetMultiSelectOptions({TqxMultiSelectOption::msoShiftSelect});
  clickCell(1, 3, {ssCtrl});
  clickCell(1, 7, {ssShift});
  EXPECT_EQ(grid->SelectedList()->Count(), 5) << "records 3 to 7";
}

TEST_F(QxMouse, AutoUnselectKeepsOnlyTheClickedRecord) {
  shownGrid(20, {QO::dgRowSelect, QO::dgMultiSelect});
  // With msoAutoUnselect, a plain click on record 6 drops records 2 and 4 and keeps only the
  // clicked record, selected.
  grid->SetMultiSelectOptions({TqxMultiSelectOption::msoAutoUnselect});
  clickCell(1, 2, {ssCtrl});
  clickCell(1, 4, {ssCtrl});
  ASSERT_EQ(grid->SelectedList()->Count(), 2);
  clickCell(1, 6);
  EXPECT_EQ(grid->SelectedList()->Count(), 1);
  EXPECT_TRUE(grid->IsSelectedRecord());
}

TEST_F(QxMouse, CheckBoxesToggleBySpaceAndBySingleClickComparingTextsIgnoringCase) {
  shownGrid(5);
  // The entry gives CORP_ID a check box whose two texts are c0001 and NO. The record holds C0001,
  // and the first Space still yields NO, so the comparison ignores case.
  grid->ControlType()->Add(u"CORP_ID;CheckBox;c0001;NO");
  grid->SetSelectedIndex(0);
  grid->SetFocus();
  key(VK_SPACE);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"NO");
  key(VK_SPACE);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"c0001");
  cds->Post();
  // Without ecoCheckboxSingleClick, a click only moves to record 2 and leaves its C0002 unchanged.
  clickCell(1, 2);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"C0002") << "a single click toggles only with its option";
  grid->SetEditControlOptions({TqxEditControlOption::ecoCheckboxSingleClick});
  clickCell(1, 3);
  EXPECT_EQ(cds->RecNo(), 3);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"c0001") << "the clicked record's box";
  cds->Cancel();
  EXPECT_EQ(grid->Patch.GetElement(10).AsBoolean(), false);
}

// Editing CITY and then clicking another record tries to post; BeforePost refuses, and exactly one
// error box appears. Once the handler is removed and the edit cancelled, a later click must still
// move the record and fire OnCellChanged once.
TEST_F(QxMouse, ARefusedPostDuringAClickLeavesTheCellEventsWorking) {
  shownGrid(10);
  clickCell(2, 2);
  cds->BeforePost = TDataSetNotifyEvent(&counter, &TMouseCounter::RefusePost);
  cds->Edit();
  cds->FieldByName(u"CITY")->SetAsString(u"臺東");
  clickCell(3, 5);
  EXPECT_EQ(errorBoxes(), 1);
  EXPECT_EQ(grid->Patch.GetElement(10).AsBoolean(), false);
  cds->BeforePost = TDataSetNotifyEvent();
  cds->Cancel();
  const Integer before = counter.CellChanges;
  clickCell(4, 6);
  EXPECT_EQ(cds->RecNo(), 6);
  EXPECT_EQ(counter.CellChanges, before + 1);
}

// Text with an @ followed by a dot is opened with a MailTo: prefix. Text lacking those parts, or
// already prefixed, is opened as it stands, and for text with a # only the part after the # is
// opened.
TEST_F(QxMouse, AURLCellOpensItsLinkWithMailToForAddressesAndTheCursorComesBack) {
  struct Case {
    const char16_t* Text;
    const char16_t* Opened;
  };
  const Case cases[] = {
      {u"ann@example.com", u"MailTo:ann@example.com"},
      {u"@example.com", u"@example.com"},
      {u"ann@examplecom", u"ann@examplecom"},
      {u"a.b@examplecom", u"a.b@examplecom"},
      {u"mailto:ann@example.org", u"mailto:ann@example.org"},
      {u"首頁#https://example.org/客戶", u"https://example.org/客戶"},
  };
  customers(8);
  // Records 1 to 6 receive the six case texts, so clicking row i + 1 opens case i.
  for (Integer i = 0; i < 6; ++i) {
    cds->SetRecNo(i + 1);
    cds->Edit();
    cds->FieldByName(u"CORP_NAME")->SetAsString(cases[i].Text);
    cds->Post();
  }
  cds->First();
  grid = makeGrid();
  grid->ControlType()->Add(u"CORP_NAME;URL-Link");
  grid->LayoutModified();
  show(form);
  std::vector<TShellExecuteRequest> opened;
  bool raise = false;
  // The handler stands in for the shell: it records every request and, unless raise is set,
  // returns a value above 32, which callers of ShellExecute treat as success.
  auto old = SetShellExecuteHandler([&](const TShellExecuteRequest& r) -> HINSTANCE {
    opened.push_back(r);
    if (raise) throw Exception(u"opener failed");
    return HINSTANCE(42);
  });
  for (Integer i = 0; i < 6; ++i) {
    SCOPED_TRACE(Narrow(cases[i].Text));
    advance(1000);
    clickCell(2, i + 1);
    ASSERT_EQ(opened.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(opened.back().File, cases[i].Opened);
    EXPECT_TRUE(SameText(opened.back().Operation, u"OPEN"));
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
  // Even when the opener raises, the request is still recorded as the seventh, the cursor returns
  // to the default, and one error box is shown.
  raise = true;
  advance(1000);
  clickCell(2, 2);
  EXPECT_EQ(opened.size(), 7u);
  EXPECT_EQ(Screen->Cursor(), crDefault) << "a raising opener leaves no hourglass";
  EXPECT_EQ(errorBoxes(), 1);
  advance(1000);
  // A click in column 3 of the same record opens nothing, because only CORP_NAME has the URL-Link
  // entry.
  clickCell(3, 2);
  EXPECT_EQ(opened.size(), 7u) << "other columns open nothing";
  SetShellExecuteHandler(old);
}
