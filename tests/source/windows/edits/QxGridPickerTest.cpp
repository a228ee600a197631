// The data-aware grid editing date, time and TIMESTAMP cells with the real
// date/time picker that the edits' start-up installs: made once, bound and
// placed on the cell, read-only with the field or the column, dropping its
// calendar inside the grid, handing navigation keys back, writing its value.
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

using QO = TqxDBGridOption;

class QxGridPicker : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    cds = qxtest::MakeDataSet(
        form,
        {{u"ID", TFieldType::ftInteger},
         {u"D", TFieldType::ftDate},
         {u"T", TFieldType::ftTime},
         {u"TS", TFieldType::ftTimeStamp}},
        {{Variant(1), Variant(TDateTime(day(2024, 3, 10))), Variant(TDateTime(EncodeTime(8, 15, 0, 0))),
          Variant(TDateTime(day(2024, 3, 11) + EncodeTime(13, 45, 0, 0)))},
         {Variant(2), Variant(TDateTime(day(2024, 4, 20))), Variant(TDateTime(EncodeTime(9, 0, 0, 0))),
          Variant(TDateTime(day(2024, 4, 21) + EncodeTime(7, 5, 0, 0)))},
         {Variant(3), Variant(TDateTime(day(2024, 5, 30))), Variant(TDateTime(EncodeTime(10, 30, 0, 0))),
          Variant(TDateTime(day(2024, 5, 31) + EncodeTime(22, 0, 0, 0)))}});
    cds->FieldByName(u"D")->SetDisplayLabel(u"日期");
    cds->FieldByName(u"T")->SetDisplayLabel(u"時間");
    source->SetDataSet(cds);
    grid = makeGrid(600, 200);
    show(form);
    grid->SetFocus();
    pump();
  }
  // The grid's editor mode set as asked, the picker of record Start's date
  // focused and given Key.
  TqxDBDateTimePicker* pressInPicker(bool EditorMode, Integer Start, Word Key, TShiftState Shift) {
    grid->SetOptions(EditorMode ? grid->Options() + QO::dgAlwaysShowEditor : grid->Options() - QO::dgAlwaysShowEditor);
    cds->Locate(u"ID", Variant(Start), {});
    TqxDBDateTimePicker* p = onField(u"D");
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->SetFocus();
    pump();
    key(Key, Shift);
    pump();
    return p;
  }
  TqxDBDateTimePicker* onField(const String& Name) {
    grid->SetActiveField(Name);
    pump();
    return DynCast<TqxDBDateTimePicker>(grid->DateTimePicker());
  }

  TClientDataSet* cds = nullptr;
  TqxDBGrid* grid = nullptr;
};

struct TMade : TObject {
  std::vector<TqxDBCustomDateTimePicker*> Pickers;
  void Created(TObject*, TqxDBCustomDateTimePicker* P) { Pickers.push_back(P); }
};

TEST_F(QxGridPicker, OnePickerIsMadeAndBoundToEachDateTimeAndTimestampCell) {
  TMade made;
  grid->OnCreateDateTimePicker = TqxCreateDTPEvent(&made, &TMade::Created);
  struct Case {
    const char16_t* field;
    bool timeKind;
  };
  const Case cases[] = {{u"D", false}, {u"T", true}, {u"TS", false}, {u"D", false}};
  TqxDBDateTimePicker* first = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.field));
    TqxDBDateTimePicker* p = onField(c.field);
    ASSERT_NE(p, nullptr);
    if (!first) first = p;
    EXPECT_EQ(p, first) << "the same picker";
    EXPECT_EQ(p->Owner(), grid);
    EXPECT_EQ(p->Parent(), grid);
    EXPECT_EQ(p->DataSource(), source);
    EXPECT_EQ(p->DataField(), String(c.field));
    EXPECT_EQ(p->IsTimeKind(), c.timeKind);
    EXPECT_EQ(p->BoundsRect(), grid->CellRect(grid->Col(), grid->Row()));
  }
  EXPECT_EQ(made.Pickers, std::vector<TqxDBCustomDateTimePicker*>{first}) << "made once";
  first->SetUnboundDataType(TqxDTEditDataType::qxDTEdtTime);
  cds->Close();
  EXPECT_EQ(first->DataField(), String()) << "cleared when the link closes";
  EXPECT_EQ(first->UnboundDataType(), TqxDTEditDataType::qxDTEdtDateTime) << "the clearing resets the unbound kind";
}

TEST_F(QxGridPicker, ThePickerIsReadOnlyWithTheFieldOrTheColumn) {
  struct Case {
    bool fieldReadOnly, columnReadOnly, want;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {false, false, false}};
  // Columns with a read-only flag of their own.
  auto lines = qxtest::List({u"ID\t6\t編號\tF", u"D\t12\t日期\tF", u"T\t10\t時間\tF"});
  grid->SetSelected(lines.get());
  grid->LayoutModified();
  for (const auto& c : cases) {
    cds->FieldByName(u"D")->SetReadOnly(c.fieldReadOnly);
    grid->ColumnByName(u"D")->SetReadOnly(c.columnReadOnly);
    grid->SetActiveField(u"ID");
    TqxDBDateTimePicker* p = onField(u"D");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ReadOnly(), c.want) << c.fieldReadOnly << c.columnReadOnly;
    EXPECT_EQ(static_cast<TCustomEdit*>(p)->ReadOnly(), c.want) << "the edit with the data link";
  }
}

TEST_F(QxGridPicker, F4DropsTheCalendarInsideTheGridAndTheChosenDayIsWritten) {
  TqxDBDateTimePicker* p = onField(u"D");
  ASSERT_NE(p, nullptr);
  click(p);
  ASSERT_TRUE(p->Focused());
  key(VK_F4);
  ASSERT_TRUE(p->Calendar() && p->Calendar()->Visible());
  clickAt(p->Calendar(), dayAt(p->Calendar(), 2024, 3, 14));
  pump();
  EXPECT_FALSE(p->Calendar()->Visible());
  grid->FlushChanges();
  EXPECT_EQ(text(cds->FieldByName(u"D")->AsDateTime()), "2024-03-14");
  EXPECT_EQ(cds->FieldByName(u"D")->DisplayText(), FormatDateTime(FormatSettings().ShortDateFormat, day(2024, 3, 14)));
}

TEST_F(QxGridPicker, CtrlUpDownAndPageKeysGoBackToTheGridWithAndWithoutAlwaysShowEditor) {
  struct Case {
    Word key;
    TShiftState shift;
    Integer start, want;
  };
  const Case cases[] = {
      {VK_DOWN, {TShiftStateItem::ssCtrl}, 1, 3},  // the grid's Ctrl+Down: the last record
      {VK_UP, {TShiftStateItem::ssCtrl}, 2, 1},    // and Ctrl+Up the first
      {VK_NEXT, {}, 1, 3},
  };
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "dgAlwaysShowEditor" : "without it");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      TqxDBDateTimePicker* p = pressInPicker(always, c.start, c.key, c.shift);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), c.want);
      EXPECT_TRUE(grid->Focused() || p->Focused());
    }
  }
  EXPECT_EQ(text(cds->FieldByName(u"D")->AsDateTime()), "2024-05-30") << "no value was stepped";
}

TEST_F(QxGridPicker, CtrlHomeAndCtrlEndGoBackToTheGridOnlyInItsEditorMode) {
  struct Case {
    Word key;
    Integer start;
    Integer withEditorMode, without;  // the record afterwards
  };
  const Case cases[] = {
      {VK_HOME, 3, 1, 3},  // the grid's Ctrl+Home: the first record
      {VK_END, 1, 3, 1},   // its Ctrl+End: the last
  };
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "dgAlwaysShowEditor" : "without it");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      TqxDBDateTimePicker* p = pressInPicker(always, c.start, c.key, {TShiftStateItem::ssCtrl});
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), always ? c.withEditorMode : c.without);
      if (!always) {
        EXPECT_TRUE(p->Focused()) << "the picker kept the key";
      }
    }
  }
  EXPECT_EQ(text(cds->FieldByName(u"D")->AsDateTime()), "2024-05-30") << "no value was stepped";
}

TEST_F(QxGridPicker, AMonthCalendarNamedAsACustomEditIsPaintedIntoTheOtherRowsAsACopy) {
  auto* cal = new TqxMonthCalendar(form);
  cal->SetName(u"calDay");
  cal->CalColors()->SetTitleBackColor(clMaroon);
  cal->SetBounds(10, 240, 200, 160);
  cal->SetParent(form);
  grid->ControlType()->Add(u"D;CustomEdit;calDay");
  cds->First();
  grid->SetActiveField(u"D");  // entering the cell takes the calendar in
  pump();
  ASSERT_EQ(cal->Parent(), grid);
  const Integer col = grid->Col(), row = grid->Row();
  grid->RefreshDisplay();
  pump();
  for (Integer other : {row + 1, row + 2}) {
    SCOPED_TRACE(other);
    const TRect r = grid->CellRect(col, other);
    ASSERT_GT(r.Height(), 0);
    EXPECT_GT(count(grid, r, static_cast<COLORREF>(ColorToRGB(clMaroon))), r.Width())
        << "the copy's title band fills the cell";
  }
}

}  // namespace
