// The layout's row count and vertical bar, the reactions to the data set,
// the row and cell events, the editor bridge and leaving the grid.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using QO = TqxDBGridOption;

// Opens the protected steps the tests drive.
class TOpenGrid : public TqxDBGrid {
 public:
  using TqxDBGrid::TqxDBGrid;
  using TqxCustomDBGrid::CanModifyCell;
  using TqxCustomDBGrid::GetEditText;
  using TqxCustomDBGrid::SetEditText;
  using TqxCustomDBGrid::GetEditorLimit;
  using TqxCustomDBGrid::AcceptsEditorKey;
  // Exposes the grid's current stripe parity so the scrolling test can compare it before and after
  // a move.
  bool Alternating() const { return AlternatingEven; }
};

class QxReactions : public QxGridFixture {
 protected:
  TOpenGrid* openGrid(Integer Width = 600, Integer Height = 300) {
    // The grid is not shown here; callers call show() or editBelowShown() themselves.
    auto* g = new TOpenGrid(form);
    g->SetBounds(0, 0, Width, Height);
    g->SetParent(form);
    g->SetDataSource(source);
    return g;
  }
  SCROLLINFO bar(TqxCustomDBGrid* g) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // SIF_ALL reads the range, page and position in one call.
    si.fMask = SIF_ALL;
    GetScrollInfo(g->Handle(), SB_VERT, &si);
    return si;
  }
  // An edit below the grids to take the focus, and the form shown.
  TEdit* editBelowShown() {
    auto* edit = new TEdit(form);
    // At y = 320 the edit sits below grids that are 300 high, so it can take the focus without
    // covering them.
    edit->SetBounds(0, 320, 100, 24);
    edit->SetParent(form);
    show(form);
    return edit;
  }
};

TEST_F(QxReactions, RowCountIsTheBufferedRecordsPlusTheTitles) {
  const struct {
    Integer Records, Rows;
  } cases[] = {{0, 2}, {1, 2}, {3, 4}};
  for (const auto& c : cases) {
    customers(c.Records);
    auto* g = makeGrid(600, 300);
    show(form);
    EXPECT_EQ(g->RowCount(), c.Rows) << c.Records;
    g->Free();
  }
  customers(500);
  auto* g = makeGrid(600, 300);
  show(form);
  // With 500 records the link buffers exactly one screenful, and the rows are that screenful plus
  // the title row. Resizing the grid keeps that relation.
  EXPECT_EQ(g->DataLink()->BufferCount(), g->VisibleRowCount());
  EXPECT_EQ(g->RowCount(), g->VisibleRowCount() + 1);
  g->SetBounds(0, 0, 600, 150);
  pump();
  EXPECT_EQ(g->DataLink()->BufferCount(), g->VisibleRowCount());
  EXPECT_EQ(g->RowCount(), g->VisibleRowCount() + 1);
  source->SetDataSet(nullptr);
  EXPECT_EQ(g->RowCount(), 2) << "a closed link shows the titles and one blank row";
}

TEST_F(QxReactions, TheVerticalBarFollowsTheRecordNumberOrTheEnds) {
  auto* s = new TTestSet(form, 50);
  source->SetDataSet(s);
  auto* g = makeGrid(600, 300);
  show(form);
  SCROLLINFO si = bar(g);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(static_cast<Integer>(si.nPage), g->VisibleRowCount());
  // For a sequenced set with, for example, 10 visible rows, the range is 1 to 59 with a page of
  // 10, so the bar can reach record 50. MoveBy(9) from record 1 lands on record 10 and position
  // 10.
  EXPECT_EQ(si.nMax, 50 + g->VisibleRowCount() - 1);
  EXPECT_EQ(si.nPos, 1);
  s->MoveBy(9);
  EXPECT_EQ(bar(g).nPos, 10);
  // Once the set is no longer sequenced, the bar only marks the ends and the middle: 0 at the
  // first record, 2 between, 4 at the last.
  s->Sequenced = false;
  const struct {
    void (*Move)(TDataSet*);
    Integer Pos;
  } moves[] = {{[](TDataSet* d) { d->First(); }, 0}, {[](TDataSet* d) { d->MoveBy(5); }, 2},
               {[](TDataSet* d) { d->Last(); }, 4}};
  for (const auto& m : moves) {
    m.Move(s);
    si = bar(g);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 4);
    EXPECT_EQ(si.nPos, m.Pos);
  }
  auto* one = new TTestSet(form, 1);
  source->SetDataSet(one);
  // The height fits the title row, one data row and 4 pixels, so exactly one record is visible.
  // The test then expects a page of 1000 over 1 to 1001.
  g->SetBounds(0, 0, 600, g->RowHeights(0) + g->DefaultRowHeight() + 4);
  pump();
  ASSERT_EQ(g->VisibleRowCount(), 1);
  si = bar(g);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(si.nMax, 1001);
  EXPECT_EQ(si.nPage, 1000u);
}

TEST_F(QxReactions, ScrollingByAnOddDistanceFlipsTheStripes) {
  customers(100);
  auto* g = openGrid();
  show(form);
  const Integer visible = g->VisibleRowCount();
  // Moves to the bottom visible row without scrolling, so the next move scrolls by exactly one
  // row.
  cds->MoveBy(visible - 1);
  pump();
  const bool before = g->Alternating();
  cds->Next();
  pump();
  EXPECT_NE(g->Alternating(), before) << "one row down";
  cds->MoveBy(2);
  pump();
  EXPECT_NE(g->Alternating(), before) << "two more rows keep the parity";
  const bool now = g->Alternating();
  // Moving 3 x visible + 1 rows jumps past the whole screen, and the parity stays as it was.
  cds->MoveBy(3 * visible + 1);
  pump();
  EXPECT_EQ(g->Alternating(), now) << "a jump past the visible rows repaints everything and keeps it";
  // The grid row is one more than the link's active record, since row 0 holds the titles.
  EXPECT_EQ(g->Row() - 1, g->DataLink()->ActiveRecord());
}

TEST_F(QxReactions, RowAndCellEventsFollowTheRecordUnderBothComparisonRules) {
  for (bool alt : {false, true}) {
    customers(20);
    auto* g = makeGrid();
    g->SetCompareBookmarksAltMethod(alt);
    Integer rows = 0, cells = 0, tops = 0;
    QxGridHooks rowHook, cellHook, topHook;
    rowHook.notify = [&](TObject*) { ++rows; };
    cellHook.notify = [&](TObject*) { ++cells; };
    topHook.notify = [&](TObject*) { ++tops; };
    g->OnRowChanged = TNotifyEvent(&rowHook, &QxGridHooks::Notify);
    g->OnCellChanged = TNotifyEvent(&cellHook, &QxGridHooks::Notify);
    g->OnTopRowChanged = TNotifyEvent(&topHook, &QxGridHooks::Notify);
    show(form);
    const Integer rowsAtStart = rows;
    cds->Next();
    EXPECT_EQ(rows, rowsAtStart + 1);
    // Refresh keeps the same record, which must not count as a new row under either bookmark
    // comparison.
    cds->Refresh();
    EXPECT_EQ(rows, rowsAtStart + 1) << "the same record is no new row";
    // Moving a full screen forces a scroll, which is reported once as a top-row change.
    cds->MoveBy(g->VisibleRowCount());
    EXPECT_EQ(rows, rowsAtStart + 2);
    EXPECT_EQ(tops, 1) << "the view scrolled";
    EXPECT_EQ(cells, rows) << "each row change reports the cell too";
    g->Free();
  }
}

TEST_F(QxReactions, TheFooterIsAskedForWhenTheRecordsChange) {
  customers(5);
  auto* g = makeGrid();
  g->SetOptions(g->Options() + QO::dgShowFooter);
  Integer asked = 0;
  QxGridHooks hook;
  hook.notify = [&](TObject*) { ++asked; };
  g->OnUpdateFooter = TNotifyEvent(&hook, &QxGridHooks::Notify);
  show(form);
  EXPECT_GE(asked, 1) << "opening the link owes a footer";
  const Integer opened = asked;
  cds->Next();
  cds->Last();
  while (!cds->IsEmpty()) cds->Delete();
  EXPECT_GT(asked, opened) << "an emptied set asks again";
}

TEST_F(QxReactions, CanModifyCellFollowsTheGridTheLinkTheFieldAndTheColumn) {
  customers(3);
  auto* g = openGrid();
  show(form);
  g->SetSelectedIndex(1);
  struct Case {
    const char* What;
    std::function<void()> Setup;
    bool Expected;
  };
  const Case cases[] = {
      {"editable", [] {}, true},
      {"read-only grid", [&] { g->SetReadOnly(true); }, false},
      {"read-only link", [&] { g->DataLink()->SetReadOnly(true); }, false},
      {"read-only field", [&] { cds->FieldByName(u"CORP_NAME")->SetReadOnly(true); }, false},
      {"read-only column", [&] {
         g->SetUseTFields(false);
         // The fourth part of the CORP_NAME line is what makes its column read-only here, as the
         // expected false shows.
         auto l = qxtest::List({u"CORP_ID\t10\ta", u"CORP_NAME\t10\tb\tT"});
         g->SetSelected(l.get());
         g->LayoutModified();
         g->SetSelectedIndex(1);
       }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from browse state and, after its check, clears every read-only setting it
    // may have made. The column case leaves its layout in place, but it is the last case.
    cds->Cancel();
    c.Setup();
    EXPECT_EQ(g->CanModifyCell(), c.Expected) << c.What;
    if (c.Expected) {
      // A true result also puts the data set into edit.
      EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
    }
    cds->Cancel();
    g->SetReadOnly(false);
    g->DataLink()->SetReadOnly(false);
    cds->FieldByName(u"CORP_NAME")->SetReadOnly(false);
  }
  g->SetSelectedIndex(0);
  EXPECT_EQ(g->GetEditorLimit(), 10);
  EXPECT_TRUE(g->AcceptsEditorKey(u'A'));
}

TEST_F(QxReactions, WrittenTextGoesThroughTheScannersAndFiresOnFieldChangedOnce) {
  TLocaleGuard locale;
  FormatSettings().ShortDateFormat = u"yyyy/M/d";
  FormatSettings().DateSeparator = u'/';
  customers(3);
  auto* g = openGrid();
  std::vector<String> changed;
  struct Hook : TObject {
    std::vector<String>* Into;
    void Changed(TObject*, TField* f) { Into->push_back(f->FieldName()); }
  } hook;
  hook.Into = &changed;
  g->OnFieldChanged = TqxFieldChangedEvent(&hook, &Hook::Changed);
  show(form);
  struct Case {
    Integer Column;
    String Text;
    std::function<void()> Check;
  };
  const Case cases[] = {
      {3, u"1,234.50", [&] { EXPECT_DOUBLE_EQ(cds->FieldByName(u"AMOUNT")->AsFloat(), 1234.5); }},
      {3, u"(12.00)", [&] { EXPECT_DOUBLE_EQ(cds->FieldByName(u"AMOUNT")->AsFloat(), -12.0); }},
      {4, u"2024/3/5", [&] { EXPECT_EQ(cds->FieldByName(u"OPENED")->AsDateTime(), EncodeDate(2024, 3, 5)); }},
      {1, u"新客戶", [&] { EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->AsString(), u"新客戶"); }},
  };
  for (const Case& c : cases) {
    changed.clear();
    g->SetSelectedIndex(c.Column);
    ASSERT_TRUE(g->CanModifyCell());
    // The grid column is one more than the selected index, because column 0 is not a data column.
    g->SetEditText(c.Column + 1, g->Row(), c.Text);
    // The write reaches the field only when changes are flushed, and it must fire OnFieldChanged
    // exactly once.
    g->FlushChanges();
    c.Check();
    EXPECT_EQ(changed.size(), 1u) << Narrow(c.Text);
    cds->Post();
  }
  g->SetSelectedIndex(3);
  ASSERT_TRUE(g->CanModifyCell());
  g->SetEditText(4, g->Row(), u"十二");
  // Text the field cannot convert raises EConvertError from FlushChanges; the caller then cancels
  // the edit.
  EXPECT_THROW(g->FlushChanges(), EConvertError) << "the field's own conversion error reaches the caller";
  cds->Cancel();
}

TEST_F(QxReactions, LeavingTheGridCancelsAnUntouchedInsert) {
  customers(3);
  auto* g = makeGrid();
  TEdit* edit = editBelowShown();
  g->SetFocus();
  // An appended record that nothing was written to is cancelled when the focus leaves, so the
  // count stays at 3.
  cds->Append();
  edit->SetFocus();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 3);
}

// A write-back that fails when the focus leaves keeps the grid focused and
// the record in edit, and the error is shown once.
TEST_F(QxReactions, AFailedWriteBackOnExitKeepsTheFocusAndShowsTheErrorOnce) {
  customers(3);
  auto* g = openGrid();
  TEdit* edit = editBelowShown();
  g->SetFocus();
  g->SetSelectedIndex(3);
  ASSERT_TRUE(g->CanModifyCell());
  // "1e2e3" cannot be converted for the amount column. The write-back on exit fails, the focus
  // stays on the grid and one error box is shown.
  g->SetEditText(4, g->Row(), u"1e2e3");
  click(edit);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(form->ActiveControl(), g);
  EXPECT_EQ(Screen->ActiveControl(), g);
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_EQ(errorBoxes(), 1);
  cds->Cancel();
}

TEST_F(QxReactions, WithTheReRaiseSlotTheExitErrorIsRaisedAndTheFocusStays) {
  customers(3);
  auto* g = openGrid();
  TEdit* edit = editBelowShown();
  g->SetFocus();
  // The test sets this slot of Patch to true; with it, the error is raised and still reaches the
  // error box only once.
  g->Patch.PutElement(5, Variant(true));
  g->SetSelectedIndex(3);
  ASSERT_TRUE(g->CanModifyCell());
  g->SetEditText(4, g->Row(), u"1e2e3");
  click(edit);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(form->ActiveControl(), g);
  EXPECT_EQ(errorBoxes(), 1) << "the raised error reaches the error box once";
  cds->Cancel();
}

TEST_F(QxReactions, TheKeyboardHookStaysWhileAGridHasTheFocus) {
  customers(3);
  auto* a = makeGrid(300, 150);
  auto* b = makeGrid(300, 150);
  b->SetTop(160);
  // No hook exists before any grid is focused. It must survive a focus move between grids and the
  // freeing of one grid, and it is removed when the last grid goes.
  EXPECT_EQ(qxGridKeyboardHook(), 0u);
  show(form);
  a->SetFocus();
  const HHOOK hook = qxGridKeyboardHook();
  EXPECT_NE(hook, 0u) << "installed on entry";
  b->SetFocus();
  EXPECT_NE(qxGridKeyboardHook(), 0u);
  a->Free();
  EXPECT_NE(qxGridKeyboardHook(), 0u) << "another grid has the focus: the hook stays";
  struct KeyHook : TObject {
    Integer Keys = 0;
    void Down(TObject*, Word&, TShiftState) { ++Keys; }
  } keys;
  b->OnKeyDown = TKeyEvent(&keys, &KeyHook::Down);
  // With the hook installed, F5 still reaches the focused grid's OnKeyDown.
  key(VK_F5);
  EXPECT_EQ(keys.Keys, 1) << "keys are passed on";
  b->Free();
  EXPECT_EQ(qxGridKeyboardHook(), 0u);
}

}  // namespace

namespace {

// A custom editor is named "Part.Control": a frame on the form hands out its
// own control, any other part sends the look-up to the data set's owner;
// a plain name is looked up on the form.
TEST_F(QxReactions, CustomEditorsAreFoundByDottedNamesThroughFrames) {
  customers(3);
  TqxDBGrid* g = makeGrid();
  auto* frame = new TFrame(form);
  frame->SetName(u"Frame1");
  frame->SetParent(form);
  auto* inFrame = new TEdit(frame);
  inFrame->SetName(u"Edit1");
  inFrame->SetParent(frame);
  auto* onForm = new TEdit(form);
  onForm->SetName(u"Edit2");
  onForm->SetParent(form);
  auto* panel = new TPanel(form);
  panel->SetName(u"Panel1");
  struct Case {
    const char16_t* name;
    TWinControl* found;
  } cases[] = {
      {u"Frame1.Edit1", inFrame}, {u"Frame1.Edit2", nullptr}, {u"Missing.Edit1", nullptr},
      {u"Edit2", onForm},         {u"Edit1", nullptr},         {u"Panel1.Edit2", onForm},
      {u"", nullptr},
  };
  // "Panel1.Edit2" finds the edit on the form because a panel is not a frame. "Frame1.Edit2" and
  // "Edit1" find nothing, because a frame hands out only its own controls and a plain name is
  // searched on the form only. The empty name finds nothing.
  for (const Case& c : cases) EXPECT_EQ(g->GetComponent(c.name), c.found) << Narrow(c.name);
}

}  // namespace
