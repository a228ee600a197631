// The published grid's current-cell editor: the date-time picker made on
// the first date cell through the picker entry, bound, placed and made
// read-only from the field and the column; the in-place editor shown by
// the paint step; the control list cleared; and the grid without a picker
// entry editing date cells in place.
#include <gtest/gtest.h>

#include "QxCellControlsSupport.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using QO = TqxDBGridOption;
using ECO = TqxEditControlOption;

// Every test starts with six customers on a 600 by 280 grid that is shown and focused, with
// messages pumped so the first paint has run.
class QxCurrentCellEditor : public QxCellControlsFixture {
 protected:
  void SetUp() override {
    QxCellControlsFixture::SetUp();
    customers(6);
    grid = makeGrid(600, 280);
    show(form);
    grid->SetFocus();
    pump();
  }
  // The stand-in picker the grid made (the grid answers it as no typed
  // picker, so it is found among the grid's components).
  TTestPicker* picker() {
    // Scans the grid's owned components because DateTimePicker() does not return this picker. Null
    // means no picker was made yet.
    for (Integer i = 0; i < grid->ComponentCount(); ++i)
      if (auto* p = DynCast<TTestPicker>(grid->Components(i))) return p;
    return nullptr;
  }
  // True only when an in-place editor exists and is visible.
  bool editorShown() { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }

  TqxDBGrid* grid = nullptr;
};

// Records the argument of each OnCreateDateTimePicker call, so the test can count the calls and
// see which picker each was given.
struct TPickerEvents : TObject {
  std::vector<TqxDBCustomDateTimePicker*> Made;
  void Created(TObject*, TqxDBCustomDateTimePicker* Picker) { Made.push_back(Picker); }
};

}  // namespace

// The picker is made only once the active field is a date field. A pass through another column and
// row reuses it and moves it onto the new current cell. Closing the data set clears its DataField.
TEST_F(QxCurrentCellEditor, ThePickerIsMadeOnceOnTheFirstDateCellBoundAndPlacedOnIt) {
  TPickerEvents events;
  grid->OnCreateDateTimePicker = TqxCreateDTPEvent(&events, &TPickerEvents::Created);
  EXPECT_EQ(TTestPicker::Made, 0) << "nothing before a date cell";
  grid->SetActiveField(u"OPENED");
  pump();
  ASSERT_EQ(TTestPicker::Made, 1);
  auto* p = picker();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(events.Made, std::vector<TqxDBCustomDateTimePicker*>{nullptr}) << "once, as no typed picker";
  EXPECT_EQ(grid->DateTimePicker(), nullptr);
  EXPECT_EQ(p->Owner(), grid);
  EXPECT_EQ(p->Parent(), grid);
  EXPECT_EQ(p->GetDataSource(), source);
  EXPECT_EQ(Narrow(p->GetDataField()), "OPENED");
  // The picker is made flat, with no 3D look and border style 0, and it has received at least one
  // size message.
  EXPECT_FALSE(p->Ctl3DValue);
  EXPECT_EQ(p->BorderStyleValue, 0);
  EXPECT_GE(p->SizeMessages, 1);
  EXPECT_EQ(p->BoundsRect(), grid->CellRect(grid->Col(), grid->Row()));
  EXPECT_TRUE(p->Visible()) << "shown after the paint";
  EXPECT_FALSE(editorShown());

  // The count of DataField writes is taken here, so the reuse below can be shown to write none.
  const Integer writes = p->DataFieldWrites;
  grid->SetActiveField(u"CITY");
  key(VK_DOWN);
  grid->SetActiveField(u"OPENED");
  pump();
  EXPECT_EQ(TTestPicker::Made, 1) << "the same picker again";
  EXPECT_EQ(p->DataFieldWrites, writes) << "the field is set only when it differs";
  EXPECT_EQ(p->BoundsRect(), grid->CellRect(grid->Col(), grid->Row())) << "on the new row's cell";

  cds->Close();
  EXPECT_EQ(Narrow(p->GetDataField()), "") << "cleared when the link closes";
}

// The cases run in order, so the last one checks that read-only clears again. Each case moves off
// OPENED first, so that returning to it applies the new flags.
TEST_F(QxCurrentCellEditor, ThePickerIsReadOnlyExactlyWhenTheFieldOrTheColumnIs) {
  struct Case {
    const char* what;
    bool fieldReadOnly, columnReadOnly, expected;
  } cases[] = {
      {"both writable", false, false, false},
      {"read-only column", false, true, true},
      {"read-only field", true, false, true},
      {"writable again", false, false, false},
  };
  // Selected lines with an F token make every column writable to start with.
  auto lines = qxtest::List({u"CORP_ID\t10\t客戶編號\tF", u"CITY\t8\t城市\tF", u"OPENED\t12\t開戶日\tF"});
  grid->SetSelected(lines.get());
  grid->LayoutModified();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->SetActiveField(u"CITY");
    cds->FieldByName(u"OPENED")->SetReadOnly(c.fieldReadOnly);
    grid->ColumnByName(u"OPENED")->SetReadOnly(c.columnReadOnly);
    grid->SetActiveField(u"OPENED");
    pump();
    EXPECT_EQ(picker()->ReadOnlyValue, c.expected);
  }
}

// The first pass has no picker creator; the second registers one but sets
// ecoDisableDateTimePicker. Neither pass makes a picker, and F2 opens the in-place editor on the
// date cell. Escape closes it before the next pass.
TEST_F(QxCurrentCellEditor, DateCellsAreEditedInPlaceWithoutAPickerOrWithItDisabled) {
  for (bool entry : {false, true}) {
    SCOPED_TRACE(entry ? "picker disabled" : "no picker entry");
    if (!entry) withoutEntries();
    else SetQxGridDateTimePickerCreator(&MakePicker);
    grid->SetEditControlOptions(entry ? TqxEditControlOptions{ECO::ecoSearchOwnerForm, ECO::ecoDisableDateTimePicker}
                                      : TqxEditControlOptions{ECO::ecoSearchOwnerForm});
    grid->SetActiveField(u"CITY");
    grid->SetActiveField(u"OPENED");
    pump();
    EXPECT_EQ(TTestPicker::Made, 0);
    if (!entry) {
      EXPECT_EQ(grid->DateTimePicker(), nullptr);
    }
    key(VK_F2);
    EXPECT_TRUE(editorShown()) << "the in-place editor edits the date";
    key(VK_ESCAPE);
  }
}

// For each option state, the editor is hidden and the grid repainted. Only dgAlwaysShowEditor lets
// the paint show the editor. Over OPENED, which gets a picker, the editor stays hidden even with
// the option still on.
TEST_F(QxCurrentCellEditor, ThePaintStepShowsTheInPlaceEditorOnlyWithAlwaysShowEditor) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "dgAlwaysShowEditor" : "without it");
    grid->SetOptions(always ? grid->Options() + QO::dgAlwaysShowEditor : grid->Options() - QO::dgAlwaysShowEditor);
    grid->HideEditor();
    grid->SetActiveField(u"CITY");
    grid->Invalidate();
    pump();
    EXPECT_EQ(editorShown(), always);
  }
  grid->SetActiveField(u"OPENED");
  pump();
  EXPECT_FALSE(editorShown()) << "never over a cell with a control";
}

// With ecoDisableCustomControls, GetControlInfo reports an empty control type but keeps the data,
// edCity. The edit is never reparented into the grid, and F2 edits the cell in place.
TEST_F(QxCurrentCellEditor, DisabledCustomControlsLeaveTheFieldToTheInPlaceEditor) {
  auto* edit = named<TqxDBEdit>(u"edCity");
  grid->ControlType()->Add(u"CITY;CustomEdit;edCity");
  grid->SetEditControlOptions(grid->EditControlOptions() + ECO::ecoDisableCustomControls);
  grid->RefreshDisplay();
  String controlType, data;
  grid->GetControlInfo(u"CITY", controlType, data);
  EXPECT_EQ(Narrow(controlType), "");
  EXPECT_EQ(Narrow(data), "edCity");
  grid->SetActiveField(u"CITY");
  pump();
  EXPECT_NE(edit->Parent(), grid) << "never prepared";
  key(VK_F2);
  EXPECT_TRUE(editorShown());
  key(VK_ESCAPE);
}

// Activating CITY first binds edCity to the grid's source. ClearControls must then unbind it,
// empty the ControlType list and leave no control on grid cell (4, 1), AMOUNT on the first record.
TEST_F(QxCurrentCellEditor, ClearControlsUnbindsTheNamedControlsAndEmptiesTheList) {
  auto* edit = named<TqxDBEdit>(u"edCity");
  grid->ControlType()->Add(u"CITY;CustomEdit;edCity");
  grid->ControlType()->Add(u"AMOUNT;CheckBox;1;0");
  grid->RefreshDisplay();
  grid->SetActiveField(u"CITY");
  pump();
  ASSERT_EQ(edit->DataSource(), source);
  grid->ClearControls();
  EXPECT_EQ(grid->ControlType()->Count(), 0);
  EXPECT_EQ(edit->DataSource(), nullptr);
  EXPECT_EQ(Narrow(edit->DataField()), "");
  EXPECT_FALSE(grid->HasCellControl(4, 1));
}
