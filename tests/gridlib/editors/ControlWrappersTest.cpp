// The grid's check box, push button, date editor and date-time editor, the
// form controls' combo and the cell checker, on a real grid made with the
// library's factory: opened by the grid's own show path, keys through the
// real input path, the grid's cells and events observed.
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

#include "GridWrappersFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/qyrcheck.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

// Adds two helpers to the grid fixture. The table-driven tests call closeForm at the end of each
// case, before the next case builds its grid again with grid().
class ControlWrappersTest : public GridWrappersFixture {
 protected:
  // F2 on the current cell, the editor of T expected open.
  template <class T>
  T* edit() {
    // F2 goes through the grid's own key path, so the grid places and shows the editor as it would
    // for a user. The check does not stop the test, and the pointer is returned even when null, so
    // callers ASSERT on it before use.
    key(VK_F2);
    T* e = editor<T>();
    EXPECT_TRUE(e && open(e));
    return e;
  }
  void closeForm() {
    // form is reset to null so that nothing later in the fixture reaches the freed form.
    form->Free();
    form = nullptr;
  }
};

// Each of the four grid editors checks its owner when constructed, and a plain form raises
// EInvalidCast. The combo takes any owner.
TEST_F(ControlWrappersTest, TheFactoryMakesEachEditorForItsGridAndNoOtherOwnerIsTaken) {
  TForm* f = newForm();
  EXPECT_THROW(new TGridCheckBox(f), EInvalidCast);
  EXPECT_THROW(new TGridButton(f), EInvalidCast);
  EXPECT_THROW(new TGridDatePicker(f), EInvalidCast);
  EXPECT_THROW(new TGridDateTimePicker(f), EInvalidCast);
  // The form controls' combo is also made for no grid, as their edit is.
  auto* loose = new TControlCombo(f);
  // A combo made for a form stays without a parent, while the grid's own combo, checked below,
  // gets the grid.
  EXPECT_EQ(loose->Parent(), nullptr);

  // With edNormal none of the four editors is open, yet all of them exist: hidden, disabled and
  // already parented to the grid.
  grid(TEditorType::edNormal);
  auto* check = editor<TGridCheckBox>();
  auto* button = editor<TGridButton>();
  auto* date = editor<TGridDatePicker>();
  auto* dateTime = editor<TGridDateTimePicker>();
  ASSERT_TRUE(check && button && date && dateTime);
  for (TWinControl* e : std::vector<TWinControl*>{check, button, date, dateTime}) {
    EXPECT_FALSE(e->Visible());
    EXPECT_FALSE(e->Enabled());
    EXPECT_EQ(e->Parent(), g);
  }
  EXPECT_EQ(check->Grid(), g);
  EXPECT_EQ(button->Grid(), g);
  EXPECT_EQ(date->Grid(), g);
  EXPECT_EQ(dateTime->Grid(), g);
  // Each editor must answer to the interface for its kind: check, text, date and date-time. The
  // button answers as a text editor.
  EXPECT_NE(dynamic_cast<IGridCheckEditor*>(check), nullptr);
  EXPECT_NE(dynamic_cast<IGridTextEditor*>(button), nullptr);
  EXPECT_NE(dynamic_cast<IGridDateEditor*>(date), nullptr);
  EXPECT_NE(dynamic_cast<IGridDateTimeEditor*>(dateTime), nullptr);
  // The combo is reached through the grid's state field FComboControl. DynCast gives null for any
  // other type, and the ASSERT catches that before the combo is used.
  auto* combo = DynCast<TControlCombo>(GridStateOf(*g).FComboControl);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Parent(), g);
  EXPECT_FALSE(combo->Visible());

  // The calendar flags start as the date editor's published defaults.
  EXPECT_FALSE(date->Weeknumbers());
  EXPECT_TRUE(date->ShowToday());
  EXPECT_TRUE(date->ShowTodayCircle());
  EXPECT_FALSE(date->OldDropped());
  // GetClass finds only classes registered by name, so a null result means the editor cannot be
  // found by its class name.
  for (const char16_t* name :
       {u"TGridCheckBox", u"TGridButton", u"TGridDatePicker", u"TGridDateTimePicker", u"TControlCombo"})
    EXPECT_NE(GetClass(name), nullptr) << Text(name);
  // The published properties are looked up through run-time type information. A property that is
  // not published gives null.
  for (const char16_t* prop : {u"Text", u"Weeknumbers", u"ShowToday", u"ShowTodayCircle"})
    EXPECT_NE(GetPropInfo(TGridDatePicker::StaticClass(), prop), nullptr) << Text(prop);
  EXPECT_NE(GetPropInfo(TGridButton::StaticClass(), u"Text"), nullptr);
}

// The date editors are made without a parent; the grid gives them itself
// when its window is made.
TEST_F(ControlWrappersTest, TheDateEditorsTakeTheGridAsParentWhenItsWindowIsMade) {
  // Unlike grid(), the grid is made here without a parent, so the editors can be seen before the
  // grid's window exists.
  form = newForm(500, 300);
  g = new TVynStringGrid(form);
  auto* date = editor<TGridDatePicker>();
  auto* dateTime = editor<TGridDateTimePicker>();
  ASSERT_TRUE(date && dateTime);
  EXPECT_EQ(date->Parent(), nullptr);
  EXPECT_EQ(dateTime->Parent(), nullptr);
  // The others are the grid's children from the start.
  EXPECT_EQ(editor<TGridCheckBox>()->Parent(), g);
  // Giving the grid a parent and showing the form creates its window. The ASSERT makes sure the
  // parent checks below run only after that.
  g->SetParent(form);
  show(form);
  ASSERT_TRUE(g->HandleAllocated());
  EXPECT_EQ(date->Parent(), g);
  EXPECT_EQ(dateTime->Parent(), g);
}

TEST_F(ControlWrappersTest, TheCheckBoxTogglesWithSpaceAndItsEndingKeysEndTheEdit) {
  struct Case {
    const char* name;
    Word key;
    bool advanceOnEnter;
    bool stillOpen;
    Integer col, row;
  } cases[] = {
      {"Space toggles and stays", VK_SPACE, false, true, 2, 2},
      {"Escape", VK_ESCAPE, false, false, 2, 2},
      {"Down moves down", VK_DOWN, false, false, 2, 3},
      {"Up moves up", VK_UP, false, false, 2, 1},
      {"Left ends without moving", VK_LEFT, false, false, 2, 2},
      {"Enter without AdvanceOnEnter", VK_RETURN, false, false, 2, 2},
      {"Enter with AdvanceOnEnter", VK_RETURN, true, false, 3, 2},
      {"PgDn ends without moving", VK_NEXT, false, false, 2, 2},
  };
  // Every case builds a fresh grid with the current cell at (2,2), whose text the test expects to
  // be "22". The box shows that text as its caption and starts unchecked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid(TEditorType::edCheckBox);
    g->SetCol(2);
    g->SetRow(2);
    // AdvanceAutoEdit is off in every case, so the two Enter cases differ only by AdvanceOnEnter:
    // one stays at column 2 and the other moves to column 3.
    g->Navigation()->SetAdvanceOnEnter(c.advanceOnEnter);
    g->Navigation()->SetAdvanceAutoEdit(false);
    auto* box = edit<TGridCheckBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Caption(), u"22");
    EXPECT_FALSE(box->Checked());
    key(c.key);
    pump();
    EXPECT_EQ(open(box), c.stillOpen);
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->Row(), c.row);
    // Space is the only key that keeps the box open. A second Space must uncheck it again, which
    // shows that each press toggles exactly once.
    if (c.key == VK_SPACE) {
      EXPECT_TRUE(box->Checked()) << "one press, one toggle";
      key(VK_SPACE);
      EXPECT_FALSE(box->Checked());
    } else {
      // Every other key ends the edit, hands the focus back to the grid and hides the box.
      EXPECT_TRUE(g->Focused());
      EXPECT_FALSE(box->Visible());
    }
    // The box writes nothing back.
    EXPECT_EQ(g->Cells(2, 2), u"22");
    // closeForm runs in every case, so the next case starts from a new grid.
    closeForm();
  }
}

TEST_F(ControlWrappersTest, ALeftPressTogglesTheCheckBoxOnce) {
  grid(TEditorType::edCheckBox);
  auto* box = edit<TGridCheckBox>();
  ASSERT_TRUE(box);
  click(box);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(open(box));
  // advance(1000) spaces the two clicks apart on the clock, so the second one counts as a new
  // click and not as a double click.
  advance(1000);  // no double click
  click(box);
  EXPECT_FALSE(box->Checked());
}

// From (2,2) each arrow ends the button edit and moves one cell: Left to column 1, Right to 3, Up
// to row 1, Down to row 3. Cell (2,2) keeps "22".
TEST_F(ControlWrappersTest, TheButtonsArrowsMoveOutOfItsCell) {
  struct Case {
    Word key;
    Integer col, row;
  } cases[] = {{VK_LEFT, 1, 2}, {VK_RIGHT, 3, 2}, {VK_UP, 2, 1}, {VK_DOWN, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    grid(TEditorType::edButton);
    g->SetCol(2);
    g->SetRow(2);
    auto* b = edit<TGridButton>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Caption(), u"22");
    key(c.key);
    pump();
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_TRUE(g->Focused());
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->Row(), c.row);
    EXPECT_EQ(g->Cells(2, 2), u"22");
    closeForm();
  }
}

TEST_F(ControlWrappersTest, AButtonClickWritesTheEllipsisAnswerAndEscapePutsTheCellBack) {
  grid(TEditorType::edButton);
  std::vector<std::string> asked;
  // The handler gets the column, the row and the cell text by reference. What it writes back
  // becomes both the button's caption and the cell's text, so the first click records "1,1 11" and
  // leaves "11!".
  auto h = OnEvent(g->OnEllipsClick, [&](TObject*, Integer c, Integer r, String& S) {
    asked.push_back(std::to_string(c) + "," + std::to_string(r) + " " + Text(S));
    S = S + u"!";
  });
  auto* b = edit<TGridButton>();
  ASSERT_TRUE(b);
  click(b);
  EXPECT_EQ(asked, (std::vector<std::string>{"1,1 11"}));
  EXPECT_EQ(b->Caption(), u"11!");
  EXPECT_EQ(g->Cells(1, 1), u"11!");
  EXPECT_TRUE(open(b));
  // Space clicks as well.
  key(VK_SPACE);
  // Space on the focused button clicks again, so the handler appends a second "!" and the button
  // keeps the focus.
  EXPECT_EQ(g->Cells(1, 1), u"11!!");
  EXPECT_TRUE(b->Focused());

  // Escape puts back "11", the text the cell held when the edit began, and undoes both of the
  // handler's writes.
  key(VK_ESCAPE);
  pump();
  EXPECT_EQ(g->Cells(1, 1), u"11") << "the text the cell had when the edit began";
  EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(g->Row(), 1);
}

// A button given another parent is a plain button: its click reaches its
// own OnClick, never a grid.
TEST_F(ControlWrappersTest, AButtonWhoseParentIsNoGridLeavesTheGridAlone) {
  grid(TEditorType::edNormal);
  Integer ellipsis = 0, clicks = 0;
  auto h = OnEvent(g->OnEllipsClick, [&](TObject*, Integer, Integer, String& S) {
    ++ellipsis;
    S = u"changed";
  });
  auto* b = editor<TGridButton>();
  ASSERT_TRUE(b);
  auto h2 = OnEvent(b->OnClick, [&](TObject*) { ++clicks; });
  // Once moved to the form, the button is enabled and shown by hand, because the grid left it
  // hidden and disabled.
  b->SetParent(form);
  b->SetBounds(10, 220, 80, 24);
  b->SetText(u"plain");
  b->SetEnabled(true);
  b->Show();
  pump();
  click(b);
  b->SetFocus();
  key(VK_SPACE);
  // The mouse click and the Space both reach the button's own OnClick, which makes two.
  // OnEllipsClick never runs, so neither the caption nor cell (1,1) changes.
  EXPECT_EQ(ellipsis, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(b->Caption(), u"plain");
  EXPECT_EQ(g->Cells(1, 1), u"11");
}

// openDate builds a date-edit grid, puts the given text into cell (1,1) and opens its editor with
// F2. TLocaleGuard fixes the locale so that the date texts are predictable.
class DatePickerTest : public ControlWrappersTest {
 protected:
  TLocaleGuard locale;  // "yyyy/M/d"
  // A fixed day, 2024-03-15, so the picker's value does not depend on the clock.
  const TDateTime day = EncodeDate(2024, 3, 15);
  String dayText() { return FormatDateTime(FormatSettings().ShortDateFormat, day); }
  TGridDatePicker* openDate(const String& Cell) {
    grid(TEditorType::edDateEdit);
    g->SetCells(1, 1, Cell);
    return edit<TGridDatePicker>();
  }
};

TEST_F(DatePickerTest, TheArrowsAndDigitsStayWithThePickerAndChangeReportsTheDate) {
  std::vector<TDateTime> changes;
  auto* d = openDate(u"");
  ASSERT_TRUE(d);
  auto h = OnEvent(g->OnDateTimeChange, [&](TObject*, Integer c, Integer r, TDateTime v) {
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    changes.push_back(v);
  });
  d->SetDate(day);
  const String before = d->PickerText();
  // Up, Down and Up change the value of the current field, while Left and Right only move between
  // fields. That is why five keys give three reported changes, and the picker stays open on row 1
  // throughout.
  for (Word k : {VK_UP, VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}) {
    key(k);
    EXPECT_TRUE(open(d)) << k;
    EXPECT_EQ(g->Row(), 1);
  }
  EXPECT_NE(d->PickerText(), before);
  ASSERT_EQ(changes.size(), 3u) << "each step of the value is reported";
  EXPECT_EQ(changes.back(), d->Date()) << "the date is reported";
  std::vector<TObject*> senders;
  // A digit typed into the picker still raises the grid's OnKeyPress, with the grid as sender. The
  // cell stays empty, because nothing is written until the edit ends.
  auto h2 = OnEvent(g->OnKeyPress, [&](TObject* Sender, Char&) { senders.push_back(Sender); });
  type(u"7");
  EXPECT_TRUE(open(d));
  EXPECT_EQ(senders, (std::vector<TObject*>{g})) << "the key press is the grid's";
  EXPECT_EQ(g->Cells(1, 1), u"") << "nothing is written while the picker edits";
}

TEST_F(DatePickerTest, EnterValidatesTheShownDateAndARefusalKeepsThePickerOpen) {
  std::vector<std::string> validated;
  bool accept = false;
  auto* d = openDate(u"2024/3/15");
  ASSERT_TRUE(d);
  // The handler records the text it is given, accepts or refuses it, and on a refusal rewrites the
  // value to "2020/1/2". The picker then shows that text, and FNoAutoAdvance keeps the refused
  // Enter from moving on.
  auto h2 = OnEvent(g->OnCellValidate, [&](TObject*, Integer, Integer, String& Value, bool& Valid) {
    validated.push_back(Text(Value));
    Valid = accept;
    if (!accept) Value = u"2020/1/2";
  });
  EXPECT_EQ(d->PickerText(), u"2024/3/15");
  key(VK_UP);  // the year
  const String shown = d->PickerText();
  key(VK_RETURN);
  EXPECT_EQ(validated, (std::vector<std::string>{Text(shown)}));
  EXPECT_TRUE(open(d)) << "refused";
  EXPECT_TRUE(GridStateOf(*g).FNoAutoAdvance);
  EXPECT_EQ(d->PickerText(), u"2020/1/2") << "the settled text is shown";

  // The second Enter is accepted. The cell gets the settled "2020/1/2", and AdvanceOnEnter moves
  // the current cell from column 1 to column 2.
  accept = true;
  g->Navigation()->SetAdvanceOnEnter(true);
  g->Navigation()->SetAdvanceAutoEdit(false);
  key(VK_RETURN);
  EXPECT_FALSE(d->Visible());
  EXPECT_EQ(g->Cells(1, 1), u"2020/1/2");
  EXPECT_EQ(g->Col(), 2) << "AdvanceOnEnter moves on";
}

// Escape is the user's cancel: the cell keeps its text, whatever it is.
TEST_F(DatePickerTest, EscapeLeavesTheCellExactlyAsItWas) {
  // Three starting texts: one that no date parses from, an empty one and a valid date. After Up
  // changes the picker, Escape must leave each of them unchanged and raise OnEditingDone exactly
  // once.
  for (const char16_t* cell : {u"n/a", u"", u"2024/3/15"}) {
    SCOPED_TRACE(Text(cell));
    Integer done = 0;
    auto* d = openDate(cell);
    ASSERT_TRUE(d);
    auto h = OnEvent(g->OnEditingDone, [&](TObject*) { ++done; });
    key(VK_UP);
    key(VK_ESCAPE);
    pump();
    EXPECT_EQ(g->Cells(1, 1), String(cell));
    EXPECT_FALSE(d->Visible());
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_TRUE(g->Focused());
    EXPECT_EQ(done, 1);
    closeForm();
  }
}

TEST_F(DatePickerTest, TheCalendarDropsWithDirectDateDropStyledAndSizedByTheFlags) {
  struct Case {
    const char* name;
    bool weekNumbers, today, circle;
    // on holds the month-calendar styles that must be set for the case's flags, and off those that
    // must be clear.
    LONG on, off;
  } cases[] = {
      {"defaults", false, true, true, 0, MCS_NOTODAY | MCS_NOTODAYCIRCLE | MCS_WEEKNUMBERS},
      {"week numbers, no today", true, false, true, MCS_WEEKNUMBERS | MCS_NOTODAY, MCS_NOTODAYCIRCLE},
      {"no circle", false, true, false, MCS_NOTODAYCIRCLE, MCS_NOTODAY | MCS_WEEKNUMBERS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid(TEditorType::edDateEdit);
    g->SetCells(1, 1, u"2024/3/15");
    // With DirectDateDrop, F2 opens the calendar straight away and raises OnDatePickerDropDown
    // once.
    g->MouseActions()->SetDirectDateDrop(true);
    std::vector<std::string> events;
    auto h1 = OnEvent(g->OnDatePickerDropDown, [&](TObject*, Integer, Integer) { events.push_back("drop"); });
    auto h2 = OnEvent(g->OnDatePickerCloseUp, [&](TObject*, Integer, Integer) { events.push_back("close"); });
    auto* d = editor<TGridDatePicker>();
    d->SetWeeknumbers(c.weekNumbers);
    d->SetShowToday(c.today);
    d->SetShowTodayCircle(c.circle);
    key(VK_F2);
    const HWND cal = d->CalendarHandle();
    ASSERT_NE(cal, HWND(0));
    EXPECT_TRUE(d->OldDropped());
    EXPECT_EQ(events, (std::vector<std::string>{"drop"}));
    const LONG style = GetWindowLongW(cal, GWL_STYLE);
    EXPECT_EQ(style & c.on, c.on);
    EXPECT_EQ(style & c.off, 0);
    RECT min{}, now{};
    SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    GetWindowRect(cal, &now);
    // The dropped calendar must be exactly two pixels wider and two pixels taller than the minimum
    // size the control reports through MCM_GETMINREQRECT.
    EXPECT_EQ(now.Right - now.Left, min.Right - min.Left + 2);
    EXPECT_EQ(now.Bottom - now.Top, min.Bottom - min.Top + 2);

    // Escape with the calendar open closes only the calendar.
    key(VK_ESCAPE);
    EXPECT_EQ(d->CalendarHandle(), HWND(0));
    EXPECT_FALSE(d->OldDropped());
    EXPECT_EQ(events, (std::vector<std::string>{"drop", "close"}));
    EXPECT_TRUE(open(d));
    // F4 opens it again.
    key(VK_F4);
    EXPECT_NE(d->CalendarHandle(), HWND(0));
    // The first Escape closes the calendar that F4 reopened, and the second ends the edit. The
    // cell keeps "2024/3/15".
    key(VK_ESCAPE);
    key(VK_ESCAPE);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Cells(1, 1), u"2024/3/15");
    closeForm();
  }
}

TEST_F(DatePickerTest, TabValidatesAndMovesWithGoTabsAndPgDnEndsWithoutMoving) {
  auto* d = openDate(u"2024/3/15");
  ASSERT_TRUE(d);
  // With goTabs, Tab validates the shown text, writes it to the cell and moves from column 1 to
  // column 2 on the same row.
  g->SetOptions(g->Options() + goTabs);
  key(VK_UP);
  const String shown = d->PickerText();
  key(VK_TAB);
  pump();
  EXPECT_EQ(g->Cells(1, 1), shown);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Row(), 1);

  // Back on column 1 with the text reset, PgDn ends the edit but, unlike Tab, leaves the current
  // cell where it was.
  g->SetCol(1);
  g->SetCells(1, 1, u"2024/3/15");
  d = edit<TGridDatePicker>();
  key(VK_NEXT);
  pump();
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 1);
}

TEST_F(DatePickerTest, TheFlatBorderIsTwoWindowColouredFrames) {
  auto* d = openDate(u"2024/3/15");
  ASSERT_TRUE(d);
  // A yellow fill makes any frame pixel that is not clWindow stand out. The frame is invalidated
  // and painted at once before it is sampled.
  d->SetColor(clYellow);
  RedrawWindow(d->Handle(), nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  pump();
  RECT wr{};
  GetWindowRect(d->Handle(), &wr);
  // GetWindowRect gives screen coordinates, and they are turned into form client coordinates
  // because pixel reads from the form.
  const TPoint tl = form->ScreenToClient(TPoint(wr.Left, wr.Top));
  // Four samples: the top-left corner, one pixel inside it, the right edge at half height and the
  // second row from the bottom at half width. Both the outer and the inner frame must read as
  // clWindow.
  for (TPoint p :
       {TPoint(0, 0), TPoint(1, 1), TPoint(d->Width() - 1, d->Height() / 2), TPoint(d->Width() / 2, d->Height() - 2)})
    EXPECT_EQ(pixel(form, tl.X + p.X, tl.Y + p.Y), COLORREF(ColorToRGB(clWindow))) << p.X << "," << p.Y;
}

class DateTimeEditorTest : public ControlWrappersTest {
 protected:
  TLocaleGuard locale;
  TGridDateTimePicker* openDateTime(const String& Cell) {
    grid(TEditorType::edDateTimeEdit);
    g->SetCells(1, 1, Cell);
    return edit<TGridDateTimePicker>();
  }
  // Joins the locale's short date and short time with a space, the form in which the tests expect
  // the editor's value in the cell.
  String shown(TDateTime V) {
    const TFormatSettings& fs = FormatSettings();
    return FormatDateTime(fs.ShortDateFormat + u" " + fs.ShortTimeFormat, V);
  }
};

// A form owner raises, as it does for the date editors. For a grid cell the editor takes the
// date-and-time kind with no border, and "2024/3/15 14:45" is read into its value.
TEST_F(DateTimeEditorTest, AnOwnerThatIsNoGridRaisesAndTheKindIsSetForTheCell) {
  EXPECT_THROW(new TGridDateTimePicker(newForm()), EInvalidCast);
  auto* d = openDateTime(u"2024/3/15 14:45");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Kind(), TVynDateTimeKind::dkDateTime);
  EXPECT_EQ(d->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(d->DateTime(), EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 0, 0));
}

// The editor validates nothing itself: the only validation is the grid's
// own as any edit ends (the one a focus loss also runs).
TEST_F(DateTimeEditorTest, EnterWritesWithoutAValidationOfItsOwnAndEscapeKeepsTheCell) {
  Integer validations = 0;
  auto* d = openDateTime(u"2024/3/15 14:45");
  ASSERT_TRUE(d);
  auto h = OnEvent(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool&) { ++validations; });
  const TDateTime next = EncodeDate(2025, 1, 2) + EncodeTime(8, 5, 0, 0);
  d->SetDateTime(next);
  // Enter runs exactly one validation, writes the new value in the shown form and leaves the row
  // at 1.
  key(VK_RETURN);
  EXPECT_EQ(validations, 1);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Cells(1, 1), shown(next));
  EXPECT_EQ(g->Row(), 1);

  // Each text is put back before the editor reopens. After Up changes the value, Escape must leave
  // the cell as it was and end the edit mode.
  for (const char16_t* cell : {u"n/a", u"", u"2024/3/15 14:45"}) {
    SCOPED_TRACE(Text(cell));
    g->SetCells(1, 1, cell);
    d = edit<TGridDateTimePicker>();
    ASSERT_TRUE(d);
    key(VK_UP);
    key(VK_ESCAPE);
    EXPECT_EQ(g->Cells(1, 1), String(cell));
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_TRUE(g->Focused());
  }
}

TEST_F(DateTimeEditorTest, TabWithGoTabsWritesTheDateAndTimeAndMoves) {
  auto* d = openDateTime(u"2024/3/15 14:45");
  ASSERT_TRUE(d);
  g->SetOptions(g->Options() + goTabs);
  const TDateTime next = EncodeDate(2024, 3, 16) + EncodeTime(9, 30, 0, 0);
  d->SetDateTime(next);
  key(VK_TAB);
  pump();
  EXPECT_EQ(g->Cells(1, 1), shown(next)) << "the time is kept";
  EXPECT_EQ(g->Col(), 2);

  // Shift+Tab goes back.
  g->SetCells(2, 1, u"2024/3/15 14:45");
  d = edit<TGridDateTimePicker>();
  // Shift+Tab from column 2 moves back to column 1.
  key(VK_TAB, {ssShift});
  pump();
  EXPECT_EQ(g->Col(), 1);
}

// The time change reports the date-time editor's value, not the date
// editor's.
TEST_F(DateTimeEditorTest, ATimeChangeReportsTheDateTimeEditorsValue) {
  auto* d = openDateTime(u"2024/3/15 14:45");
  ASSERT_TRUE(d);
  auto* date = editor<TGridDatePicker>();
  // The date editor gets a different value, 2001-01-01, so that a report carrying its value would
  // show up as wrong.
  date->SetDateTime(EncodeDate(2001, 1, 1));
  std::vector<TDateTime> reported;
  auto h = OnEvent(g->OnDateTimeChange, [&](TObject*, Integer, Integer, TDateTime v) { reported.push_back(v); });
  ASSERT_NE(d->TimePicker(), nullptr);
  d->TimePicker()->SetFocus();
  EXPECT_TRUE(open(d)) << "the embedded time picker is part of the editor";
  key(VK_UP);  // the first field: the marker, 14:45 becomes 02:45
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], d->DateTime());
  // Up on the first field gives 02:45 on the same day, and exactly this one value is reported.
  EXPECT_EQ(reported[0], EncodeDate(2024, 3, 15) + EncodeTime(2, 45, 0, 0));
  // Enter in the time part ends the edit as in the date part.
  key(VK_RETURN);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Cells(1, 1), shown(reported[0]));

  // So does Tab with goTabs: the time part claims it from the form.
  g->SetOptions(g->Options() + goTabs);
  // With the focus in the embedded time picker, Tab under goTabs still ends the edit and moves to
  // column 2. The written value stays the one reported above.
  d = edit<TGridDateTimePicker>();
  d->TimePicker()->SetFocus();
  key(VK_TAB);
  pump();
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Cells(1, 1), shown(reported[0]));
}

// ---- The form controls' combo ---------------------------------------------------------------

const String kControlCell =
    u"Size <CONTROL TYPE=\"COMBO\" ID=\"c1\" VALUE=\"two\" WIDTH=\"60\"> and "
    u"<CONTROL TYPE=\"COMBO\" ID=\"c2\" VALUE=\"one\" WIDTH=\"60\">";

TEST_F(ControlWrappersTest, TheFormControlsComboEndsOnEnterAndTabThroughTheGridsKeyRoutine) {
  struct Case {
    const char* name;
    Word key;
    bool advanceAuto;
    Integer col;  // where the current cell is after the key
  } cases[] = {
      {"Enter", VK_RETURN, false, 1},
      {"Tab, next control", VK_TAB, false, 1},
      {"Tab with AdvanceAuto", VK_TAB, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid(TEditorType::edNormal);
    g->Navigation()->SetAdvanceAuto(c.advanceAuto);
    g->SetCells(1, 1, kControlCell);
    // The list handler offers one, two and three and allows typing. The done handler records each
    // ending as "ID=value".
    auto h = OnEvent(g->OnControlComboList,
                     [](TObject*, Integer, Integer, String, String, String, TStrings* Values, bool& Edit, Integer&) {
                       Values->Clear();
                       for (const char16_t* s : {u"one", u"two", u"three"}) Values->Add(s);
                       Edit = true;
                     });
    std::vector<std::string> done;
    auto h2 = OnEvent(g->OnControlEditDone, [&](TObject*, Integer, Integer, String ID, String, String Value) {
      done.push_back(Text(ID) + "=" + Text(Value));
    });
    auto* combo = DynCast<TControlCombo>(GridStateOf(*g).FComboControl);
    ASSERT_NE(combo, nullptr);
    // The combo answers 1 to CM_WANTSPECIALKEY for Tab, so Tab reaches the combo's own key
    // handling and does not move the focus on the form.
    EXPECT_EQ(combo->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);
    g->StartControlEdit(kControlCell, u"COMBO", u"c1", u"two", TRect{20, 30, 120, 52}, 1, 1, 1);
    ASSERT_TRUE(combo->Visible());
    ASSERT_TRUE(combo->Focused());
    // The list is closed before the text is set, so the key goes to the closed combo with "three"
    // as its text.
    combo->SetDroppedDown(false);
    combo->SetText(u"three");
    key(c.key);
    pump();
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0], "c1=three");
    EXPECT_NE(Text(g->Cells(1, 1)).find("VALUE=\"three\""), std::string::npos);
    // Enter and a plain Tab leave the current cell on column 1, while Tab with AdvanceAuto moves
    // it to column 2.
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->Row(), 1);
    if (c.key == VK_RETURN) {
      EXPECT_TRUE(g->Focused());
    }
    closeForm();
  }
}

// ---- The cell checker ---------------------------------------------------------------------------

// Trims the text when it corrects; marks a text that is no number.
class TTrimChecker : public TVynStringGridCheck {
 public:
  using TVynStringGridCheck::TVynStringGridCheck;
  // Records the cell being corrected together with the grid's current cell at that moment, as
  // "col,row@col,row", so a test can tell whether the checker moved there. Returns the value
  // trimmed.
  String Correct(Integer ACol, Integer ARow, const String& Value) override {
    visited.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "@" + std::to_string(grid->Col()) + "," +
                      std::to_string(grid->Row()));
    return Trim(Value);
  }
  // A text that trims to an integer is returned as it was, spaces included, and any other text
  // gets a "?" prefix.
  String MarkError(Integer, Integer, const String& Value) override {
    Integer n = 0;
    return TryStrToInt(Trim(Value), n) ? Value : u"?" + Value;
  }
  void StartCheck() override { log.push_back("start"); }
  void StopCheck() override { log.push_back("stop"); }
  // Set by the test. Correct reads it on every call, so it must be set before any check runs.
  TVynStringGrid* grid = nullptr;
  std::vector<std::string> visited, log;
};

// " x " with both flags becomes "?x", so marking sees the already trimmed text. " 8" with marking
// alone stays as typed, because it trims to a number.
TEST_F(ControlWrappersTest, TheCheckerCorrectsAndMarksWhatAnEditorValidates) {
  struct Case {
    bool correct, mark;
    const char16_t* typed;
    const char16_t* cell;
  } cases[] = {
      {false, false, u" 7 ", u" 7 "}, {true, false, u" 7 ", u"7"}, {false, true, u"x", u"?x"},
      {true, true, u" x ", u"?x"},    {false, true, u" 8", u" 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.typed));
    grid(TEditorType::edEditBtn);
    auto* checker = new TTrimChecker(form);
    checker->grid = g;
    checker->SetAutoCorrect(c.correct);
    checker->SetAutoMarkError(c.mark);
    g->SetCellChecker(checker);
    auto* e = edit<TGridEditBtn>();
    ASSERT_TRUE(e);
    e->SetText(c.typed);
    key(VK_RETURN);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Cells(1, 1), String(c.cell));
    closeForm();
  }
}

TEST_F(ControlWrappersTest, CheckCellsVisitsEachCellWithGotoCellAndComesBack) {
  grid(TEditorType::edNormal);
  auto* checker = new TTrimChecker(form);
  checker->grid = g;
  // Correction on and marking off, so CheckCells calls only Correct.
  checker->SetUseCorrect(true);
  checker->SetUseMarkError(false);
  g->SetCellChecker(checker);
  g->SetCells(2, 2, u" a ");
  g->SetCells(3, 2, u"b");
  g->SetCells(2, 3, u"c");
  g->SetCells(3, 3, u"d ");

  checker->SetGotoCell(true);
  // The block from (2,2) to (3,3) is visited row by row. The result is false because " a " and "d
  // " were trimmed, and true on the second run once nothing changes. With GotoCell each visit
  // moves the current cell there, StartCheck and StopCheck each run once, and the current cell
  // ends back at (1,1).
  EXPECT_FALSE(g->CheckCells(2, 2, 3, 3)) << "two cells were corrected";
  EXPECT_EQ(checker->visited, (std::vector<std::string>{"2,2@2,2", "3,2@3,2", "2,3@2,3", "3,3@3,3"}));
  EXPECT_EQ(checker->log, (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Cells(2, 2), u"a");
  EXPECT_EQ(g->Cells(3, 3), u"d");
  EXPECT_TRUE(g->CheckCells(2, 2, 3, 3)) << "nothing left to correct";

  // Without GotoCell the current cell never moves.
  checker->visited.clear();
  checker->SetGotoCell(false);
  // Without GotoCell, Correct sees the current cell still at (1,1).
  EXPECT_TRUE(g->CheckCell(2, 3));
  EXPECT_EQ(checker->visited, (std::vector<std::string>{"2,3@1,1"}));
}

}  // namespace

namespace {

// Each editor open over its cell: it covers the cell (the button one pixel
// beyond it on every side). With FERROWICK_SHOT_DIR set the grid is saved
// with the editor open.
TEST_F(ControlWrappersTest, EachEditorOpensOverItsCell) {
  TLocaleGuard locale;
  struct Case {
    const char* name;
    TEditorType kind;
    const char16_t* cell;
    Integer beyond;
  } cases[] = {
      {"check", TEditorType::edCheckBox, u"Done", 0},
      {"button", TEditorType::edButton, u"Open…", 1},
      {"date", TEditorType::edDateEdit, u"2024/3/15", 0},
      {"date-updown", TEditorType::edDateEditUpDown, u"2024/3/15", 0},
      {"datetime", TEditorType::edDateTimeEdit, u"2024/3/15 14:45", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid(c.kind);
    // A 150-pixel column and a 24-pixel row give each editor a known cell to be measured against.
    g->SetColWidths(1, 150);
    g->SetRowHeights(1, 24);
    g->SetCells(1, 1, c.cell);
    key(VK_F2);
    pump();
    // The grid's EditCtrl is used when it is set. Otherwise the check box, or for every other kind
    // the date-time editor, is fetched directly.
    TWinControl* e = GridStateOf(*g).EditCtrl;
    if (!e)
      e = c.kind == TEditorType::edCheckBox ? static_cast<TWinControl*>(editor<TGridCheckBox>())
                                            : static_cast<TWinControl*>(editor<TGridDateTimePicker>());
    ASSERT_TRUE(e && open(e));
    const TRect cell = g->CellRect(1, 1);
    // The editor's top-left corner matches the cell's, except the button's, which sits one pixel
    // further up and left. Its right edge must reach at least the cell's last pixel column.
    EXPECT_EQ(e->Left(), cell.Left - c.beyond);
    EXPECT_EQ(e->Top(), cell.Top - c.beyond);
    EXPECT_GE(e->Left() + e->Width(), cell.Right - 1);
    // The folder comes from the environment. Each case saves "grid-editor-<name>.png" there, and a
    // failed save fails the test.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(dir) + "/grid-editor-" + c.name + ".png")));
    }
    closeForm();
  }
}

}  // namespace
