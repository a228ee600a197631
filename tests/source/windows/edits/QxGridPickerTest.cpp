// The data-aware grid editing date, time and TIMESTAMP cells with the real
// date/time picker that the edits' start-up installs: made once, bound and
// placed on the cell, read-only with the field or the column, dropping its
// calendar inside the grid, handing navigation keys back, writing its value;
// and Tab in a picker on a plain grid, by that grid's tabbing option.
#include <algorithm>
#include <vector>

#include "platform/core/TypInfo.h"
#include "platform/grids/Grids.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

using QO = TqxDBGridOption;

// Three records with a date, a time and a timestamp field feed a 600 by 200 grid that is shown and
// focused before each test.
class QxGridPicker : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    // Record 3's date is 2024-05-30; the navigation tests end on that record and check that this
    // value was not stepped.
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
    // Only dgAlwaysShowEditor is toggled; the grid's other options stay as they are.
    grid->SetOptions(EditorMode ? grid->Options() + QO::dgAlwaysShowEditor : grid->Options() - QO::dgAlwaysShowEditor);
    // The current record is moved before the picker is fetched, so the key acts from record Start.
    cds->Locate(u"ID", Variant(Start), {});
    TqxDBDateTimePicker* p = onField(u"D");
    EXPECT_NE(p, nullptr);
    // A null return after the failed expectation lets the caller's ASSERT stop the case.
    if (!p) return nullptr;
    p->SetFocus();
    pump();
    key(Key, Shift);
    pump();
    return p;
  }
  TqxDBDateTimePicker* onField(const String& Name) {
    // Activating the field moves the grid's editor onto that column; DynCast yields null when the
    // editor is not a date/time picker.
    grid->SetActiveField(Name);
    pump();
    return DynCast<TqxDBDateTimePicker>(grid->DateTimePicker());
  }

  TClientDataSet* cds = nullptr;
  TqxDBGrid* grid = nullptr;
};

// Collects every picker that the grid reports through OnCreateDateTimePicker, showing how many
// were made.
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
  // D is visited twice; the last visit shows that returning to a column reuses the first picker.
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
    // The picker covers exactly the current cell.
    EXPECT_EQ(p->BoundsRect(), grid->CellRect(grid->Col(), grid->Row()));
  }
  EXPECT_EQ(made.Pickers, std::vector<TqxDBCustomDateTimePicker*>{first}) << "made once";
  // Set before closing, so the reset to date-and-time that comes with clearing the field shows.
  first->SetUnboundDataType(TqxDTEditDataType::qxDTEdtTime);
  cds->Close();
  EXPECT_EQ(first->DataField(), String()) << "cleared when the link closes";
  EXPECT_EQ(first->UnboundDataType(), TqxDTEditDataType::qxDTEdtDateTime) << "the clearing resets the unbound kind";
}

// Colours chosen per cell: red text for the highlighted cell, the field
// and the highlight recorded.
struct TCellColors : TObject {
  // One entry per call: the field asked about and whether it was the highlighted cell.
  std::vector<std::pair<TField*, bool>> Calls;
  void Calc(TObject*, TField* Field, TGridDrawState, bool Highlight, TFont* AFont, TBrush*) {
    Calls.emplace_back(Field, Highlight);
    // Only the highlighted cell gets red text, so red pixels in the picker show that the highlight
    // colours were applied.
    if (Highlight) AFont->SetColor(clRed);
  }
};

TEST_F(QxGridPicker, AsTheFocusedGridsEditorThePickerTakesTheHighlightColoursTheGridChooses) {
  TCellColors colors;
  struct Case {
    bool handler, gridFocused;
    bool redText, highlightAsked;
  };
  const Case cases[] = {
      {true, true, true, true},     // the grid's handler colours the highlighted editor
      {false, true, false, false},  // no handler: the plain highlight colours
      {true, false, false, false},  // the picker itself focused paints as an edit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handler << c.gridFocused);
    grid->OnCalcCellColors = c.handler ? TCalcCellColorsEvent(&colors, &TCellColors::Calc) : TCalcCellColorsEvent();
    TqxDBDateTimePicker* p = onField(u"D");
    ASSERT_NE(p, nullptr);
    if (c.gridFocused) grid->SetFocus();
    else p->SetFocus();
    pump();
    ASSERT_EQ(grid->Focused(), c.gridFocused);
    colors.Calls.clear();
    // Invalidate followed by Update repaints at once, so the handler calls and the pixels reflect
    // the focus just set.
    p->Invalidate();
    p->Update();
    Integer red = 0;
    // The one-pixel border is skipped, so the frame is not counted.
    for (Integer y = 1; y < p->ClientHeight() - 1; ++y)
      for (Integer x = 1; x < p->ClientWidth() - 1; ++x) red += pixel(p, x, y) == ColorToRGB(clRed) ? 1 : 0;
    EXPECT_EQ(red > 0, c.redText);
    const bool asked = std::find(colors.Calls.begin(), colors.Calls.end(),
                                 std::make_pair(cds->FieldByName(u"D"), true)) != colors.Calls.end();
    EXPECT_EQ(asked, c.highlightAsked) << "the handler asked for the highlighted picker's field";
  }
}

// Plain cells: aqua background, blue text.
struct TPlainCellColors : TObject {
  void Calc(TObject*, TField*, TGridDrawState, bool Highlight, TFont* AFont, TBrush* ABrush) {
    // Highlighted cells are left alone, so only the other rows get aqua and blue.
    if (Highlight) return;
    ABrush->SetColor(clAqua);
    AFont->SetColor(clBlue);
  }
};

TEST_F(QxGridPicker, APickerShownInEveryRowPaintsItsCopiesInTheColoursTheGridChoseForEachCell) {
  TPlainCellColors colors;
  grid->OnCalcCellColors = TCalcCellColorsEvent(&colors, &TPlainCellColors::Calc);
  auto* p = new TqxDBDateTimePicker(form);
  p->SetName(u"dpDay");
  p->SetParent(form);
  p->SetBounds(10, 320, 120, 22);
  p->SetDataSource(source);
  p->SetDataField(u"D");
  // The entry names dpDay as column D's custom edit.
  grid->ControlType()->Add(u"D;CustomEdit;dpDay;T");
  grid->SetActiveField(u"D");
  // D's column and the current row are noted, then the cursor moves to ID, so D's other rows show
  // painted copies.
  const Integer col = grid->Col(), first = grid->Row();
  grid->SetActiveField(u"ID");
  grid->RefreshDisplay();
  grid->SetFocus();
  pump();
  // first + 1 and first + 2 are the two other records' rows.
  for (Integer row = first + 1; row <= first + 2; ++row) {
    SCOPED_TRACE(row);
    const TRect r = grid->CellRect(col, row);
    Integer aqua = 0, blue = 0;
    for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
      for (Integer x = r.Left + 1; x < r.Right - 1; ++x) {
        const COLORREF c = pixel(grid, x, y);
        aqua += c == ColorToRGB(clAqua) ? 1 : 0;
        blue += c == ColorToRGB(clBlue) ? 1 : 0;
      }
    EXPECT_GT(aqua, 0) << "the cell's background stays under the copy";
    EXPECT_GT(blue, 0) << "the copy's text takes the cell's font colour";
  }
}

TEST_F(QxGridPicker, ThePickerIsReadOnlyWithTheFieldOrTheColumn) {
  struct Case {
    bool fieldReadOnly, columnReadOnly, want;
  };
  // The last case repeats the first, showing that both read-only flags are cleared again.
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {false, false, false}};
  // Columns with a read-only flag of their own.
  auto lines = qxtest::List({u"ID\t6\t編號\tF", u"D\t12\t日期\tF", u"T\t10\t時間\tF"});
  grid->SetSelected(lines.get());
  grid->LayoutModified();
  for (const auto& c : cases) {
    cds->FieldByName(u"D")->SetReadOnly(c.fieldReadOnly);
    grid->ColumnByName(u"D")->SetReadOnly(c.columnReadOnly);
    // Leaving D and re-entering it makes the picker take the current flags.
    grid->SetActiveField(u"ID");
    TqxDBDateTimePicker* p = onField(u"D");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ReadOnly(), c.want) << c.fieldReadOnly << c.columnReadOnly;
    // Both the picker's own ReadOnly and the edit's ReadOnly it inherits must agree.
    EXPECT_EQ(static_cast<TCustomEdit*>(p)->ReadOnly(), c.want) << "the edit with the data link";
  }
}

TEST_F(QxGridPicker, F4DropsTheCalendarInsideTheGridAndTheChosenDayIsWritten) {
  TqxDBDateTimePicker* p = onField(u"D");
  ASSERT_NE(p, nullptr);
  // A click rather than SetFocus, so the picker itself is focused before F4.
  click(p);
  ASSERT_TRUE(p->Focused());
  key(VK_F4);
  ASSERT_TRUE(p->Calendar() && p->Calendar()->Visible());
  clickAt(p->Calendar(), dayAt(p->Calendar(), 2024, 3, 14));
  pump();
  EXPECT_FALSE(p->Calendar()->Visible());
  // The picker's value reaches the field only once the grid flushes its changes.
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
  // With only three records, a page down from record 1 reaches the last one.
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
      // Depending on the editor mode, the focus may end in the grid or in the picker.
      EXPECT_TRUE(grid->Focused() || p->Focused());
    }
  }
  // Every case ends on record 3, so its unchanged date shows that no key stepped the picker's
  // value.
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
      // In editor mode the grid takes Ctrl+Home and Ctrl+End; without it the picker keeps them and
      // the record stays.
      EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), always ? c.withEditorMode : c.without);
      if (!always) {
        EXPECT_TRUE(p->Focused()) << "the picker kept the key";
      }
    }
  }
  EXPECT_EQ(text(cds->FieldByName(u"D")->AsDateTime()), "2024-05-30") << "no value was stepped";
}

TEST_F(QxGridPicker, HomeAndEndGoBackToTheGridOnlyWithTheWholeTextSelected) {
  // Entering the cell selects the whole text: then Home and End are the
  // grid's (first and last column) in its editor mode; without it the
  // grid's keyboard hook still takes Home, never End. With one segment
  // selected (a click on it) both set that segment and the cell stays.
  struct Case {
    Word key;
    bool wholeSelected;
    const char16_t *withEditorMode, *without;  // the grid's field afterwards
  };
  const Case cases[] = {
      {VK_HOME, true, u"ID", u"ID"},
      {VK_END, true, u"TS", u"D"},
      {VK_HOME, false, u"D", u"D"},
      {VK_END, false, u"D", u"D"},
  };
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "dgAlwaysShowEditor" : "without it");
    grid->SetOptions(always ? grid->Options() + QO::dgAlwaysShowEditor : grid->Options() - QO::dgAlwaysShowEditor);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      SCOPED_TRACE(c.wholeSelected ? "whole text selected" : "one segment selected");
      TqxDBDateTimePicker* p = onField(u"D");
      ASSERT_NE(p, nullptr);
      p->SetFocus();
      pump();
      if (!c.wholeSelected) {
        // Moving the clock on keeps this click from pairing with the previous case's click as a
        // double click.
        advance(1000);  // not a double click with the case before
        // x = 4 lands on the first segment, so the selection starts at 0 and covers only that
        // segment.
        clickAt(p, TPoint(4, p->ClientHeight() / 2));
      }
      ASSERT_EQ(p->SelStart(), 0);
      ASSERT_EQ(p->SelLength() == static_cast<Integer>(p->Text().size()), c.wholeSelected);
      key(c.key, {});
      pump();
      ASSERT_NE(grid->GetActiveField(), nullptr);
      const String want = always ? c.withEditorMode : c.without;
      EXPECT_EQ(StringToUtf8(grid->GetActiveField()->FieldName()), StringToUtf8(want));
      if (want == u"D") {
        EXPECT_TRUE(p->Focused()) << "the picker kept the key";
      }
    }
  }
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
    // More maroon pixels than the cell is wide means a band fills the cell, not just a few stray
    // pixels.
    EXPECT_GT(count(grid, r, static_cast<COLORREF>(ColorToRGB(clMaroon))), r.Width())
        << "the copy's title band fills the cell";
  }
}

// A plain grid publishing Options of its own, one option's name the start
// of another's; it notes the keys its key-down is given.
enum class TNamedGridOption { goTabs, goTabsAcross };
// The enum info gives the set property its option names, which is how the picker reads them.
DECLARE_ENUM_INFO(TNamedGridOption)
IMPLEMENT_ENUM_INFO(TNamedGridOption, u"goTabs", u"goTabsAcross")

class TNamedOptionsGrid : public TCustomGrid {
  DECLARE_CLASS(TNamedOptionsGrid, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
  TSet<TNamedGridOption> NamedOptions() const { return named; }
  void SetNamedOptions(TSet<TNamedGridOption> Value) { named = Value; }
  std::vector<Word> keys;

 protected:
  // Every key is recorded before the base handling, so the test sees which keys reached the grid.
  void KeyDown(Word& Key, TShiftState Shift) override {
    keys.push_back(Key);
    TCustomGrid::KeyDown(Key, Shift);
  }

 private:
  TSet<TNamedGridOption> named;
};

void PublishNamedOptionsGrid(TClassInfo& ci) {
  TClassBuilder<TNamedOptionsGrid> b(ci);
  // Published under the name Options, so the picker finds the grid's options by that property
  // name.
  b.Property(u"Options", &TNamedOptionsGrid::NamedOptions, &TNamedOptionsGrid::SetNamedOptions);
}
IMPLEMENT_CLASS_WITH(TNamedOptionsGrid, TCustomGrid, PublishNamedOptionsGrid)

class QxPickerOnPlainGrid : public QxMonthCalendarFixture {};

TEST_F(QxPickerOnPlainGrid, TabGoesToTheGridOnlyWhenItsOptionsNameGoTabs) {
  struct Case {
    const char* options;
    TSet<TNamedGridOption> set;
    bool toGrid;
  };
  // goTabsAcross begins with goTabs but must not count as it.
  const Case cases[] = {
      {"goTabs", {TNamedGridOption::goTabs}, true},
      {"goTabsAcross", {TNamedGridOption::goTabsAcross}, false},  // a longer name is another option
      {"none", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Each case gets a new grid and picker, so the keys recorded belong to that case alone.
    auto* grid = new TNamedOptionsGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 300, 150);
    grid->SetNamedOptions(c.set);
    auto* p = new TqxDBDateTimePicker(form);
    p->SetParent(grid);
    p->SetBounds(5, 5, 120, 22);
    p->SetDateTime(day(2024, 3, 10));
    show(form);
    p->SetFocus();
    pump();
    key(VK_TAB);
    pump();
    // Tab reached the grid only if the grid's KeyDown recorded a VK_TAB.
    const bool gridGotTab = std::count(grid->keys.begin(), grid->keys.end(), VK_TAB) > 0;
    EXPECT_EQ(gridGotTab, c.toGrid);
    grid->Free();
  }
}

}  // namespace
