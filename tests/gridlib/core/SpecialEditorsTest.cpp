// The special editors through their seam: what the grid calls on each
// family when it shows one (in order, with the editor-property moment),
// where it places it, and what it writes back into the cell.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorDoubles.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

namespace {

using E = TEditorType;
using Log = std::vector<std::string>;

// Each test builds its grids through grid(), which routes editor creation to the factory's
// doubles, and reads the log back through steps(). The factory is a fixture member, so it and its
// settings carry over from one loop iteration to the next within a test.
class SpecialEditorsTest : public CoreFixture {
 protected:
  // Holds the doubles and the shared Log that they and the OnGetEditorProp handler append to. The
  // doubles are reached as members (Spin, Combo, Date…) after F2 has opened an editor.
  TEditorDoubleFactory factory;
  // Reassigned on each grid() call, so the previous grid's handler is released and only the
  // current grid reports its moment.
  std::unique_ptr<THandler<TGetEditorPropEvent>> prop;
  // A shown, focused grid with the doubles, (1, 1) current holding Text;
  // OnGetEditorProp notes its moment in the doubles' log.
  TProbeVynGrid* grid(E kind, const String& text) {
    // The factory is set only around shown(), so the grid built there takes the doubles and the
    // global setting does not remain once the grid exists.
    SetGridEditorFactory(&factory);
    TProbeVynGrid* g = shown(5, 6, 400, 200);
    SetGridEditorFactory(nullptr);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(kind);
    g->SetCells(1, 1, text);
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    // Focus and pending messages settle before the handler is attached, so nothing from that
    // start-up reaches the log.
    pump();
    prop = Handle(g->OnGetEditorProp, [this](TObject*, Integer c, Integer r, TEditLink*) {
      factory.Log.push_back("grid.GetEditorProp " + std::to_string(c) + "," + std::to_string(r));
    });
    // Cleared last, so the log holds only what the next key or call triggers and not what building
    // and focusing the grid produced.
    factory.Log.clear();
    return g;
  }
  // The log without the family's name and with the grid's moment kept.
  Log steps(const std::string& name) {
    Log out;
    for (const std::string& s : factory.Log) {
      // rfind(prefix, 0) == 0 is a starts-with check, and the order of entries is kept. With name
      // "spin", "spin.SetValue 12" becomes "SetValue 12" and "grid.GetEditorProp 1,1" becomes
      // "GetEditorProp 1,1". Entries of any other family are dropped.
      if (s.rfind(name + ".", 0) == 0) out.push_back(s.substr(name.size() + 1));
      if (s.rfind("grid.", 0) == 0) out.push_back(s.substr(5));
    }
    return out;
  }
};

TEST_F(SpecialEditorsTest, EachFamilyIsFilledInOrderWithTheEditorPropertyMomentWhereItBelongs) {
  TLocaleGuard locale;
  // Separators are pinned so "1.5" and "1,234.50 EUR" are read the same whatever the machine's
  // locale.
  FormatSettings().DecimalSeparator = u'.';
  FormatSettings().ThousandSeparator = u',';
  // Each case gives the editor kind, the cell text, the family's log prefix and the expected
  // steps. The spin cases pin the integer reading. "12abc" loads 12 and "-7x" loads 7. Values
  // beyond the 32-bit range clamp to 2147483647 or -2147483648. The unit case splits "1,234.50
  // EUR" into text "1,234.50" and unit " EUR" with its leading space. An unparsable date loads
  // today. Combo and drop-down families log GetEditorProp before their loading steps, while spins
  // log it after "Excel off".
  struct {
    E kind;
    const char16_t* text;
    const char* name;
    Log expected;
  } cases[] = {
      {E::edSpinEdit, u"12abc", "spin", {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue 12", "SetSpinType 0"}},
      {E::edSpinEdit, u"-7", "spin", {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue -7", "SetSpinType 0"}},
      {E::edSpinEdit, u"-7x", "spin", {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue 7", "SetSpinType 0"}},
      {E::edSpinEdit,
       u"99999999999",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue 2147483647", "SetSpinType 0"}},
      {E::edSpinEdit,
       u"9999999999999999999999999x",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue 2147483647", "SetSpinType 0"}},
      {E::edSpinEdit,
       u"-99999999999",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetValue -2147483648", "SetSpinType 0"}},
      {E::edFloatSpinEdit,
       u"1.5",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetFloatValue 1.5", "SetSpinType 1"}},
      {E::edTimeSpinEdit,
       u"10:30",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetText 10:30", "SetSpinType 3"}},
      {E::edDateSpinEdit,
       u"not a date",
       "spin",
       {"ReCreate", "Excel off", "GetEditorProp 1,1", "SetDateValue " + LogText(DateToStr(Now())), "SetSpinType 2"}},
      {E::edEditBtn, u"abc", "editbtn", {"ReCreate", "SetText abc", "SetMaxLength 0"}},
      {E::edFloatEditBtn, u"1.5", "editbtn", {"ReCreate", "SetText 1.5", "SetMaxLength 0"}},
      {E::edUnitEditBtn, u"1,234.50 EUR", "unit", {"ReCreate", "SetMaxLength 0", "SetUnitID  EUR", "SetText 1,234.50"}},
      {E::edButton, u"Go", "button", {"ReCreate", "SetText Go"}},
      {E::edCheckBox, u"Yes", "check", {"ReCreate", "SetText Yes", "SetChecked off", "SetState 0"}},
      {E::edComboEdit, u"red", "combo", {"GetEditorProp 1,1", "Flat on", "Etched on"}},
      {E::edTrackbarDropDown,
       u"40",
       "trackbar",
       {"ApplyGridLook", "GetEditorProp 1,1", "SetNoBorder", "SetPosition 40"}},
      {E::edMemoDropDown, u"m", "memo", {"ApplyGridLook", "GetEditorProp 1,1", "SetNoBorder", "SetText m"}},
      {E::edDetailDropDown,
       u"d",
       "detail",
       {"ApplyGridLook", "GetEditorProp 1,1", "SetNoBorder", "SetText d", "EditorEnabled on", "SelectItemByText"}},
      {E::edGridDropDown,
       u"",
       "gridpicker",
       {"ApplyGridLook", "GetEditorProp 1,1", "BeginUpdate", "EndUpdate", "SetNoBorder", "SetItemIndex 0", "SetText ",
        "EditorEnabled on"}},
  };
  for (auto& c : cases) {
    // A label of family and text, so a failing case can be told apart from the others in the loop.
    const std::string what = c.name + std::string(" ") + LogText(c.text);
    TProbeVynGrid* g = grid(c.kind, c.text);
    key(VK_F2);
    EXPECT_EQ(steps(c.name), c.expected) << what;
    EXPECT_TRUE(GridStateOf(*g).EditMode) << what;
    EXPECT_TRUE(GridStateOf(*g).FEditActive) << what;
    // Opening must not rewrite the cell. "12abc" stays as typed even though the spin shows 12.
    EXPECT_EQ(g->Cells(1, 1), c.text) << what;
    // Freeing the form ends this grid before the next case builds its own.
    form->Free();
  }
}

TEST_F(SpecialEditorsTest, EditorsCoverTheCellBarItsGridLinesAndTheButtonReachesOnePixelBeyond) {
  struct {
    E kind;
    std::function<TWinControl*()> control;
    // How far the control reaches past the cell on every side: 0 for most families, 1 for the
    // button.
    Integer grow;
  } cases[] = {
      {E::edSpinEdit, [this] { return factory.Spin; }, 0},
      {E::edEditBtn, [this] { return factory.EditBtn; }, 0},
      {E::edCheckBox, [this] { return factory.Check; }, 0},
      {E::edButton, [this] { return factory.Button; }, 1},
  };
  for (auto& c : cases) {
    TProbeVynGrid* g = grid(c.kind, u"x");
    const TRect cell = g->CellRect(1, 1);
    key(VK_F2);
    // Read through a lambda so the pointer is the factory's value after this grid's F2, not its
    // value when the table was built.
    TWinControl* ctl = c.control();
    // The editor covers the cell minus its right and bottom grid line, widened by grow. For a cell
    // 64,24,128,48 a spin gets 64,24,127,47 and the button 63,23,128,48.
    const TRect expected{cell.Left - c.grow, cell.Top - c.grow, cell.Right - 1 + c.grow, cell.Bottom - 1 + c.grow};
    EXPECT_EQ(ctl->BoundsRect(), expected) << static_cast<int>(c.kind);
    EXPECT_TRUE(ctl->Visible());
    EXPECT_TRUE(ctl->Enabled());
    form->Free();
  }
}

TEST_F(SpecialEditorsTest, ReadingBackWritesTheEditorsValueAndHidesIt) {
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u'.';
  // Each case gives an edit made on the open double and the cell text expected after HideCellEdit.
  // Stepping the spin from 12 gives 13. The check box and button leave "12" untouched. The unit
  // case joins "12.5" and " kg" into "12.5 kg".
  struct {
    const char* what;
    E kind;
    std::function<void()> edit;
    const char16_t* stored;
    std::function<TWinControl*()> control;
  } cases[] = {
      {"spin", E::edSpinEdit, [this] { factory.Spin->IntValue = 7; }, u"7", [this] { return factory.Spin; }},
      {"spin stepping", E::edSpinEdit, [this] { factory.Spin->Increment(); }, u"13", [this] { return factory.Spin; }},
      {"time spin", E::edTimeSpinEdit, [this] { factory.Spin->TEdit::SetText(u"11:00"); }, u"11:00",
       [this] { return factory.Spin; }},
      {"edit with button", E::edEditBtn, [this] { factory.EditBtn->TEdit::SetText(u"new"); }, u"new",
       [this] { return factory.EditBtn; }},
      {"unit", E::edUnitEditBtn,
       [this] {
         // The number and the unit are set apart; the read-back writes the text followed by the
         // unit.
         factory.Unit->TEdit::SetText(u"12.5");
         factory.Unit->Unit = u" kg";
       },
       u"12.5 kg", [this] { return factory.Unit; }},
      {"check box stores nothing", E::edCheckBox, [this] { factory.Check->SetChecked(true); }, u"12",
       [this] { return factory.Check; }},
      {"button stores nothing", E::edButton, [] {}, u"12", [this] { return factory.Button; }},
      {"combo edit", E::edComboEdit, [this] { factory.Combo->SetText(u"typed"); }, u"typed",
       [this] { return factory.Combo; }},
      {"memo", E::edMemoDropDown, [this] { factory.Memo->TEdit::SetText(u"x"); }, u"memo:x",
       [this] { return factory.Memo; }},
      {"calculator", E::edCalculatorDropDown, [this] { factory.Calculator->TEdit::SetText(u"42"); }, u"42",
       [this] { return factory.Calculator; }},
  };
  for (auto& c : cases) {
    TProbeVynGrid* g = grid(c.kind, u"12");
    key(VK_F2);
    // Done after F2, so the double exists and is the open editor when it is changed.
    c.edit();
    // Reads the editor's value into the cell and hides the editor. The checks below show that it
    // also clears the edit flags.
    g->HideCellEdit();
    EXPECT_EQ(g->Cells(1, 1), c.stored) << c.what;
    EXPECT_FALSE(c.control()->Visible()) << c.what;
    EXPECT_FALSE(c.control()->Enabled()) << c.what;
    EXPECT_FALSE(GridStateOf(*g).EditMode) << c.what;
    EXPECT_FALSE(GridStateOf(*g).FSpecialEditor) << c.what;
    EXPECT_FALSE(GridStateOf(*g).FBlockKill) << c.what;
    // A second read-back of the kinds that test edit mode writes nothing.
    g->SetCells(1, 1, u"later");
    g->HideCellEdit();
    // Only these four kinds are checked here; for the others the second read-back's effect on the
    // cell is not asserted.
    if (c.kind == E::edComboEdit || c.kind == E::edEditBtn || c.kind == E::edMemoDropDown ||
        c.kind == E::edCalculatorDropDown) {
      EXPECT_EQ(g->Cells(1, 1), u"later") << c.what;
    }
    form->Free();
  }
}

TEST_F(SpecialEditorsTest, AMissingOrForeignControlIsAKindWithoutAnEditor) {
  for (bool plain : {false, true}) {
    // The factory outlives each pass, so both lists are emptied before the three names go into one
    // of them.
    factory.Missing.clear();
    factory.Plain.clear();
    (plain ? factory.Plain : factory.Missing) = {"spin", "editbtn", "combo"};
    for (E kind : {E::edSpinEdit, E::edEditBtn, E::edComboList}) {
      TProbeVynGrid* g = grid(kind, u"12");
      // Typing starts edit mode on a kind whose control is missing or foreign; the grid then has
      // no editor control and shows no inplace editor.
      type(u"7");
      pump();
      EXPECT_TRUE(GridStateOf(*g).EditMode);
      EXPECT_EQ(GridStateOf(*g).EditCtrl, nullptr);
      // The short-circuit keeps the check from touching a null inplace editor.
      EXPECT_FALSE(g->InplaceEditor() && g->InplaceEditor()->Visible());
      // Leaving the cell ends that edit mode: the next cell opens again.
      g->SetDefaultEditor(E::edNormal);
      key(VK_DOWN);
      EXPECT_EQ(g->Row(), 2);
      EXPECT_FALSE(GridStateOf(*g).EditMode);
      key(VK_F2);
      EXPECT_TRUE(g->InplaceEditor() && g->InplaceEditor()->Visible());
      form->Free();
    }
  }
}

TEST_F(SpecialEditorsTest, AComboListWithoutAMatchTakesTheFirstItemOrTheChosenOne) {
  struct {
    const char* what;
    std::vector<String> items;
    // Passed to SetComboSelection before F2; -1 means no choice. With items A, B, C and cell
    // "zzz", -1 selects index 0 and fires both events with "A", while 2 selects "C" silently. 9 is
    // outside two items, so nothing is selected and "" is stored.
    Integer comboIdx;
    Integer selected;
    Log events;
    const char16_t* stored;
  } cases[] = {
      {"the first item, with its events", {u"A", u"B", u"C"}, -1, 0, {"change 0 A", "object 0 A"}, u"A"},
      {"an empty list selects nothing", {}, -1, -1, {}, u""},
      {"the chosen item", {u"A", u"B", u"C"}, 2, 2, {}, u"C"},
      {"a chosen item outside selects nothing", {u"A", u"B"}, 9, -1, {}, u""},
  };
  for (auto& c : cases) {
    TProbeVynGrid* g = grid(E::edComboList, u"zzz");
    // Each item carries the grid as its object, which the object-change handler checks.
    for (const String& s : c.items) g->AddComboStringObject(s, g);
    g->SetComboSelection(c.comboIdx);
    // Fresh per case, so the expected events belong to this grid alone.
    Log events;
    auto h1 = Handle(g->OnComboChange, [&](TObject*, Integer col, Integer row, Integer i, const String& s) {
      events.push_back("change " + std::to_string(i) + " " + LogText(s));
      EXPECT_EQ(col, 1);
      EXPECT_EQ(row, 1);
    });
    auto h2 = Handle(g->OnComboObjectChange, [&](TObject*, Integer, Integer, Integer i, const String& s, TObject* o) {
      events.push_back("object " + std::to_string(i) + " " + LogText(s));
      EXPECT_EQ(o, g);
    });
    key(VK_F2);
    EXPECT_EQ(factory.Combo->ItemIndex(), c.selected) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(factory.Combo->Style(), TComboBoxStyle::csDropDownList) << c.what;
    g->HideCellEdit();
    EXPECT_EQ(g->Cells(1, 1), c.stored) << c.what;
    form->Free();
  }
  // A cell whose text is an item selects it and fires nothing.
  TProbeVynGrid* g = grid(E::edComboList, u"B");
  g->AddComboString(u"A");
  g->AddComboString(u"B");
  key(VK_F2);
  EXPECT_EQ(factory.Combo->ItemIndex(), 1);
  // The combo's log holds only its two look settings here, with no selection step.
  EXPECT_EQ(factory.Of("combo"), (Log{"Flat on", "Etched on"}));
}

TEST_F(SpecialEditorsTest, DateEditorsLoadTheCellOrNowAndReadBackByTheirOwnCheckedState) {
  // Skipped, not failed, where the build has no date pickers.
  if (!VynGridDatePickersAvailable()) GTEST_SKIP() << "no date pickers in this profile";
  TLocaleGuard locale;
  // The formats are pinned so "2024-02-29" parses and DateToStr(Now()) yields the same text the
  // grid writes.
  FormatSettings().ShortDateFormat = u"yyyy-mm-dd";
  FormatSettings().DateSeparator = u'-';
  FormatSettings().ShortTimeFormat = u"hh:nn";
  FormatSettings().LongTimeFormat = u"hh:nn:ss";
  FormatSettings().TimeSeparator = u':';
  const String today = DateToStr(Now());

  // Date: the text, Now for an empty one, a cleared check box stores ''.
  struct {
    // A null stored value means the cell must end up holding today.
    const char16_t* text;
    bool checked;
    std::string loaded;
    const char16_t* stored;
  } dates[] = {
      {u"2024-02-29", true, "SetDate 2024-02-29", u"2024-02-29"},
      {u"", true, "SetDate " + LogText(today), nullptr},
      {u"garbage", true, "SetDate " + LogText(today), nullptr},
      {u"2024-02-29", false, "SetDate 2024-02-29", u""},
  };
  for (auto& d : dates) {
    TProbeVynGrid* g = grid(E::edDateEditUpDown, d.text);
    key(VK_F2);
    const Log s = steps("date");
    // Searched for rather than compared in order, since only the loaded value and the up-down mode
    // are pinned.
    EXPECT_NE(std::find(s.begin(), s.end(), d.loaded), s.end()) << LogText(d.text);
    EXPECT_NE(std::find(s.begin(), s.end(), "SetDateMode updown"), s.end());
    // Set after opening and before read-back. A cleared box stores "" even for the valid
    // 2024-02-29.
    factory.Date->IsChecked = d.checked;
    g->HideCellEdit();
    EXPECT_EQ(g->Cells(1, 1), d.stored ? String(d.stored) : today) << LogText(d.text);
    form->Free();
  }

  // Time: read with the picker's format, the locale's put back after.
  TProbeVynGrid* g = grid(E::edTimeEdit, u"10:30:00");
  key(VK_F2);
  // The picker's own format decides the stored text, so 10:30:00 is written as "10.30".
  factory.Date->DisplayFormat = u"hh.nn";
  g->HideCellEdit();
  EXPECT_EQ(g->Cells(1, 1), u"10.30");
  // The locale's long time format must be restored after the picker's format was used.
  EXPECT_EQ(FormatSettings().LongTimeFormat, u"hh:nn:ss");
  form->Free();

  // Date-time: its own check box decides, whatever the date editor says;
  // the value it opened with is kept for its Escape.
  g = grid(E::edDateTimeEdit, u"2024-02-29 10:30");
  // Set before opening to show that the date editor's cleared check box does not govern the
  // date-time editor.
  factory.Date->IsChecked = false;
  key(VK_F2);
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", GridStateOf(*g).FOriginalDateTime), u"2024-02-29 10:30");
  EXPECT_EQ(GridStateOf(*g).EditCtrl, nullptr);
  // One TDateTime unit is a day, so the leap day 2024-02-29 10:30 becomes 2024-03-01 10:30.
  factory.DateTime->Value += 1;
  g->HideCellEdit();
  EXPECT_EQ(g->Cells(1, 1), u"2024-03-01 10:30");
  form->Free();
}

TEST_F(SpecialEditorsTest, PickersWriteTheChosenColourAndImageThroughTheirEvents) {
  // Colour: the cell's background loads; the event may change the choice.
  TProbeVynGrid* g = grid(E::edColorPickerDropDown, u"");
  // The cell's background is what the picker loads on opening.
  g->SetCellBrushColor(1, 1, clRed);
  key(VK_F2);
  EXPECT_EQ(factory.ColorPicker->Color, clRed);
  // Attached after opening, so it acts only on read-back; it rewrites both the colour and the cell
  // text.
  auto h = Handle(g->OnColorSelected, [](TObject*, Integer, Integer, TColor& c, String& text) {
    c = clBlue;
    text = u"blue";
  });
  g->HideCellEdit();
  EXPECT_EQ(g->Cells(1, 1), u"blue");
  EXPECT_EQ(g->GetCellBrushColor(1, 1), clBlue);
  form->Free();

  // Image: a data-image cell's value is the index; an index outside the
  // picker's items shows no caption.
  for (auto [value, caption] : {std::pair<const char16_t*, const char16_t*>{u"1", u"one"}, {u"7", u""}}) {
    g = grid(E::edImagePickerDropDown, value);
    g->SetGridImages(new TImageList(form));
    // Index 0 is given, yet the cell text is what the picker reads as the selected index.
    g->AddDataImage(1, 1, 0, TCellHAlign::haCenter, TCellVAlign::vaCenter);
    key(VK_F2);
    EXPECT_EQ(factory.ImagePicker->TEdit::Text(), caption) << LogText(value);
    // The handler overrides the choice, so "2" is stored whatever the cell held.
    auto hi = Handle(g->OnImageSelected, [](TObject*, Integer, Integer, Integer& i) { i = 2; });
    g->HideCellEdit();
    EXPECT_EQ(g->Cells(1, 1), u"2");
    form->Free();
  }
}

TEST_F(SpecialEditorsTest, SpinButtonClicksStepOnceAndTheStartCharacterFollowsTheFocus) {
  TProbeVynGrid* g = grid(E::edSpinEdit, u"5");
  // Set before F2, so the opening applies one Decrement and clears the flag; 5 becomes 4.
  GridStateOf(*g).FSpinDnClick = true;
  key(VK_F2);
  EXPECT_EQ(factory.Of("spin").back(), "Decrement");
  EXPECT_FALSE(GridStateOf(*g).FSpinDnClick) << "spent by the opening";
  g->HideCellEdit();
  EXPECT_EQ(g->Cells(1, 1), u"4");
  form->Free();

  // A letter typed on a colour-picker cell reaches the picker.
  g = grid(E::edColorPickerDropDown, u"");
  // The typed letter starts the picker's edit rather than going into the cell.
  type(u"q");
  pump();
  EXPECT_TRUE(factory.ColorPicker->Focused());
  EXPECT_EQ(factory.ColorPicker->TEdit::Text(), u"q");
}

}  // namespace

namespace {

TEST_F(SpecialEditorsTest, TheDateEditorsHandlersReportTheCurrentCell) {
  TProbeVynGrid* g = grid(E::edDateEdit, u"");
  // The current cell is moved off (1, 1) so the reported coordinates cannot come from the default.
  g->SetCol(2);
  g->SetRow(3);
  // The time change is the date-time editor's: its value is reported, not
  // the date editor's.
  factory.Date->Value = 1;
  // Different values on the two editors show whose value the time-change event reports.
  factory.DateTime->Value = 45000.5;
  Log events;
  auto h1 = Handle(g->OnDateTimeChange, [&](TObject*, Integer c, Integer r, TDateTime v) {
    events.push_back("change " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(v));
  });
  auto h2 = Handle(g->OnDatePickerCloseUp, [&](TObject*, Integer r, Integer c) {
    events.push_back("closeup " + std::to_string(r) + "," + std::to_string(c));
  });
  auto h3 = Handle(g->OnDatePickerDropDown, [&](TObject*, Integer r, Integer c) {
    // The last log entry at that moment shows the calendar was prepared before the drop-down event
    // fired.
    events.push_back("dropdown " + std::to_string(r) + "," + std::to_string(c) + " after " + factory.Log.back());
  });
  g->DatePickerTimeChange(factory.DateTime);
  g->DatePickerDropDown(factory.Date);
  g->DatePickerCloseUp(factory.Date);
  // Change reports column then row; drop-down and close-up report row then column, hence "2,3"
  // against "3,2". std::to_string prints 45000.5 with six decimals.
  EXPECT_EQ(events, (Log{"change 2,3 45000.500000", "dropdown 3,2 after date.PrepareCalendar", "closeup 3,2"}));
}

}  // namespace
