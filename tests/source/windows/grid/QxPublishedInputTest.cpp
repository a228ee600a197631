// The published grid's own character, double-click and fixed-column click
// handling, through the real input path: characters typed on a memo cell
// of an editable grid go nowhere (no control takes them yet), a double
// click or F2 on a memo field reaches the memo popup, and with
// dgFixedEditable a click on a data cell runs the click step.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"

namespace {

using QO = TqxDBGridOption;

// Counts the memo popups it is asked for.
class TMemoGrid : public TqxDBGrid {
 public:
  using TqxDBGrid::TqxDBGrid;
  Integer Popups = 0;

 protected:
  void ShowMemoPopup() override { ++Popups; }
};

struct TInputLog : TObject {
  Integer Presses = 0, Clicks = 0;
  void Press(TObject*, Char&) { ++Presses; }
  void Click(TObject*) { ++Clicks; }
};

class QxPublishedInput : public QxGridFixture {
 protected:
  // ID (string) and NOTE (memo), three records.
  TMemoGrid* shownGrid() {
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"ID", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
    cds->CreateDataSet();
    for (const char16_t* id : {u"甲", u"乙", u"丙"}) cds->AppendRecord({Variant(String(id)), Variant(u"備註")});
    cds->First();
    source->SetDataSet(cds);
    grid = new TMemoGrid(form);
    grid->SetBounds(0, 0, 500, 250);
    grid->SetParent(form);
    grid->SetDataSource(source);
    grid->OnKeyPress = TKeyPressEvent(&log, &TInputLog::Press);
    grid->OnClick = TNotifyEvent(&log, &TInputLog::Click);
    show(form);
    grid->SetFocus();
    return grid;
  }

  TMemoGrid* grid = nullptr;
  TInputLog log;
};

}  // namespace

TEST_F(QxPublishedInput, CharactersOnAMemoCellOfAnEditableGridGoNowhere) {
  shownGrid();
  struct Case {
    const char* Name;
    Integer DataCol;
    bool ReadOnly;
    Integer Presses;
  };
  const Case cases[] = {
      {"a memo cell", 1, false, 0},
      {"a memo cell of a read-only grid", 1, true, 1},
      {"a plain cell", 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetReadOnly(c.ReadOnly);
    grid->SetSelectedIndex(c.DataCol);
    log.Presses = 0;
    type(u"a");
    EXPECT_EQ(log.Presses, c.Presses);
    EXPECT_EQ(cds->FieldByName(u"NOTE")->AsString(), u"備註");
  }
}

TEST_F(QxPublishedInput, ADoubleClickOrF2OnAMemoFieldAsksForTheMemoPopup) {
  shownGrid();
  doubleClick(grid, centre(grid, 2, 2));
  EXPECT_EQ(grid->Popups, 1);
  key(VK_F2);
  EXPECT_EQ(grid->Popups, 2);
  doubleClick(grid, centre(grid, 1, 3));
  EXPECT_EQ(grid->Popups, 2) << "not on a plain field";
}

TEST_F(QxPublishedInput, WithFixedEditableAClickOnADataCellRunsTheClickStep) {
  shownGrid();
  for (bool fixedEditable : {false, true}) {
    SCOPED_TRACE(fixedEditable);
    grid->SetOptions(fixedEditable ? grid->Options() + QO::dgFixedEditable : grid->Options() - QO::dgFixedEditable);
    log.Clicks = 0;
    clickAt(grid, centre(grid, 1, 2));
    EXPECT_EQ(log.Clicks, fixedEditable ? 1 : 0);
  }
}
