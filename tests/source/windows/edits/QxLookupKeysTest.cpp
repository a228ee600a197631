// The lookup combo's keys, clipboard, focus and mouse through the real
// input path: the drop-down keys, the keys a grid's cell editor hands to
// its grid (a data-aware grid and a platform grid), clearing with
// AllowClearKey, the valid-character beep, paste, the wheel, leaving the
// combo, the cancel-mode sender rule and Chinese committed by the input
// method.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

using Style = TqxDBLookupComboStyle;
using ss = TShiftStateItem;

// Fixture for a focused lookup combo over the customers table. focusedCombo builds new customers
// and orders sets on every call and overwrites t, o and other, so order() and current() always
// read the sets from the latest call. That is why each loop case frees its combo before calling
// focusedCombo again.
class QxLookupKeys : public QxLookupBindingFixture {
 protected:
  // Customers, orders, and a combo over the customers bound to Field of
  // the orders (none: unbound), focused.
  TLookupProbe* focusedCombo(const String& Field = u"CUST_NO", const String& Spec = u"CUST_NO") {
    t = customers();
    o = orders(t);
    TLookupProbe* c = combo(t, Spec);
    // An empty Field leaves the combo unbound, so nothing is written to the orders set.
    if (!Field.empty()) bind(c, source, Field);
    // A second control on the form. Moving the focus to it is how the tests leave the combo, and
    // several tests check that leaving is what writes the chosen customer into the order.
    other = new TEdit(form);
    other->SetBounds(10, 200, 100, 25);
    other->SetParent(form);
    c->SetFocus();
    // The focus messages must be processed before the test sends keys. Otherwise the first key
    // could reach a combo that has not yet entered.
    pump();
    return c;
  }
  // Reads the orders set's current record. The tests start from an order whose CUST_NO is "1001".
  String order(const char16_t* Field) { return o->FieldByName(Field)->AsString(); }
  // The customers' current NAME. While the drop-down is open its arrows, wheel and searches move
  // this record itself.
  String current() { return t->FieldByName(u"NAME")->AsString(); }

  TWatchedSet* t = nullptr;
  TClientDataSet* o = nullptr;
  TEdit* other = nullptr;
};

// ---- The drop-down keys ----------------------------------------------------------------

TEST_F(QxLookupKeys, AltArrowsAndF4OpenWhileTheArrowsAloneAreEatenAndAltF4PassesOn) {
  // Only Alt+Down, Alt+Up, Alt+PgDn and plain F4 open the drop-down. In every case the text and
  // the order's CUST_NO stay as they were, so neither opening nor an eaten arrow writes anything.
  const struct {
    const char* name;
    Word key;
    TShiftState shift;
    bool opens;
  } cases[] = {
      {"Alt+Down", VK_DOWN, {ss::ssAlt}, true},
      {"Alt+Up", VK_UP, {ss::ssAlt}, true},
      {"Alt+PgDn", VK_NEXT, {ss::ssAlt}, true},
      {"F4", VK_F4, {}, true},
      {"Down", VK_DOWN, {}, false},
      {"PgDn", VK_NEXT, {}, false},
      {"Alt+F4", VK_F4, {ss::ssAlt}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = focusedCombo();
    const String text = cb->Text();
    key(c.key, c.shift);
    EXPECT_EQ(cb->GetDroppedDown(), c.opens);
    EXPECT_EQ(cb->Text(), text);
    EXPECT_EQ(order(u"CUST_NO"), u"1001");
    cb->Free();
  }
}

TEST_F(QxLookupKeys, WithTheDropDownOpenArrowsMoveTheRowEnterAcceptsAndEscapeRestores) {
  struct Case {
    const char* name;
    Word closing;
    String text, custNo;
  };
  // Two Down presses from 張三豐 (1001) reach the third customer, 李小龍 (1003). Enter and Tab keep that
  // row; Escape goes back to the row the combo showed on opening.
  const Case cases[] = {
      {"Enter accepts", VK_RETURN, u"李小龍", u"1003"},
      {"Escape restores", VK_ESCAPE, u"張三豐", u"1001"},
      {"Tab accepts and moves on", VK_TAB, u"李小龍", u"1003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = focusedCombo();
    key(VK_F4);
    ASSERT_TRUE(cb->GetDroppedDown());
    key(VK_DOWN);
    key(VK_DOWN);
    // The arrows move the customers' record before any closing key is pressed. Escape must
    // therefore undo a move that has already happened.
    EXPECT_EQ(current(), u"李小龍");
    key(c.closing);
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_EQ(cb->Text(), c.text);
    EXPECT_EQ(cb->LookupValue(), c.custNo);
    // The order is checked only after the focus moves to other, because the value reaches the
    // field on leaving.
    other->SetFocus();
    pump();
    EXPECT_EQ(order(u"CUST_NO"), c.custNo);
    // Drops the pending edit of the orders set before the combo is freed.
    o->Cancel();
    cb->Free();
  }
}

// A read-only combo still opens with F4, but Down must leave the customers' record where it was.
TEST_F(QxLookupKeys, TheArrowsMoveTheOpenGridOnlyWhenTheValueMayChange) {
  TLookupProbe* cb = focusedCombo();
  cb->SetReadOnly(true);
  key(VK_F4);
  ASSERT_TRUE(cb->GetDroppedDown());
  const String before = current();
  key(VK_DOWN);
  EXPECT_EQ(current(), before);
}

TEST_F(QxLookupKeys, AMultiLineComboLeavesEnterAndAnUnchangedEscapeToTheFormsButtons) {
  struct Case {
    const char* name;
    Word key;
    bool typeFirst;
    Integer defaultClicks, cancelClicks;
  };
  const Case cases[] = {
      {"Enter", VK_RETURN, false, 1, 0},
      {"Escape, unchanged", VK_ESCAPE, false, 0, 1},
      {"Escape after typing: the combo restores its text", VK_ESCAPE, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = focusedCombo();
    // Without a border the edit is multi-line (its text rectangle is
    // honoured) and would keep Enter and Escape for itself.
    cb->SetBorderStyle(TBorderStyle::bsNone);
    // The precondition every case relies on: the edit style carries ES_MULTILINE.
    ASSERT_NE(GetWindowLong(cb->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
    // A local TObject subclass, so that its Click method can serve as a TNotifyEvent. One instance
    // counts the default button's clicks and the other counts the cancel button's.
    struct Counter : TObject {
      Integer Clicks = 0;
      void Click(TObject*) { ++Clicks; }
    } ok, cancel;
    auto* okButton = new TButton(form);
    okButton->SetBounds(300, 10, 75, 25);
    okButton->SetParent(form);
    // The form gives Enter to the default button and Escape to the cancel button, but only when
    // the combo passes those keys on.
    okButton->SetDefault(true);
    okButton->OnClick = TNotifyEvent(&ok, &Counter::Click);
    auto* cancelButton = new TButton(form);
    cancelButton->SetBounds(300, 40, 75, 25);
    cancelButton->SetParent(form);
    cancelButton->SetCancel(true);
    cancelButton->OnClick = TNotifyEvent(&cancel, &Counter::Click);
    cb->SetFocus();
    pump();
    // Typing marks the combo modified. Escape is then spent on restoring 張三豐 and reaches neither
    // button, which is why every case ends with that text.
    if (c.typeFirst) {
      cb->SelectAll();
      type(u"Zz");
    }
    key(c.key);
    EXPECT_EQ(ok.Clicks, c.defaultClicks);
    EXPECT_EQ(cancel.Clicks, c.cancelClicks);
    EXPECT_EQ(cb->Text(), u"張三豐");
    okButton->Free();
    cancelButton->Free();
    cb->Free();
  }
}

// ---- Inside grids ----------------------------------------------------------------------

// A combo placed by hand over a grid's cell, as the grid places its cell
// controls.
class QxLookupInGrid : public QxLookupKeys {
 protected:
  // Adds Add to the grid's current options but replaces its key options with Keys. The combo is
  // parented to the grid at fixed bounds and bound to the same CUST_NO field. The form is shown
  // before focusing, so the grid has real windows to take keys.
  TLookupProbe* inDBGrid(TqxDBGridOptions Add = {}, TqxDBGridKeyOptions Keys = {}) {
    t = customers();
    o = orders(t);
    grid = new TqxDBGrid(form);
    grid->SetBounds(10, 10, 500, 200);
    grid->SetParent(form);
    grid->SetDataSource(source);
    grid->SetOptions(grid->Options() + Add);
    grid->SetKeyOptions(Keys);
    TLookupProbe* c = combo(t);
    c->SetParent(grid);
    c->SetBounds(40, 20, 150, 20);
    bind(c, source, u"CUST_NO");
    show(form);
    c->SetFocus();
    pump();
    return c;
  }
  // The same setup over a platform string grid of 4 columns and 5 rows. Here the combo is left
  // unbound.
  TLookupProbe* inStringGrid(TGridOptions Add = {}) {
    t = customers();
    o = orders(t);
    sgrid = new TStringGrid(form);
    sgrid->SetBounds(10, 10, 400, 200);
    sgrid->SetColCount(4);
    sgrid->SetRowCount(5);
    sgrid->SetOptions(sgrid->Options() + Add);
    sgrid->SetParent(form);
    TLookupProbe* c = combo(t);
    c->SetParent(sgrid);
    c->SetBounds(70, 30, 150, 20);
    show(form);
    c->SetFocus();
    pump();
    return c;
  }
  TqxDBGrid* grid = nullptr;
  TStringGrid* sgrid = nullptr;
};

TEST_F(QxLookupInGrid, AClosedComboHandsTheGridItsRowsAndAtTheTextsEndsItsColumns) {
  struct Case {
    const char* name;
    bool alwaysEditor;
    Word key;
    Integer selStart, selLength;  // the caret before the key (-1: leave)
    bool toGrid;                  // the grid got the key
  };
  // Down and PgDn always go to the grid. Right and Left go to it only at the text's end or start,
  // and only with dgAlwaysShowEditor. A whole-text selection counts as being at the start for
  // Left.
  const Case cases[] = {
      {"Down", false, VK_DOWN, -1, 0, true},
      {"PgDn", false, VK_NEXT, -1, 0, true},
      {"Right at the end, editor always shown", true, VK_RIGHT, 3, 0, true},
      {"Right at the end, editor not always shown", false, VK_RIGHT, 3, 0, false},
      {"Right inside the text", true, VK_RIGHT, 1, 0, false},
      {"Left at the start, editor always shown", true, VK_LEFT, 0, 0, true},
      {"Left with the whole text selected", true, VK_LEFT, 0, 3, true},
      {"Left inside the text", true, VK_LEFT, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb =
        inDBGrid(c.alwaysEditor ? TqxDBGridOptions{TqxDBGridOption::dgAlwaysShowEditor} : TqxDBGridOptions{});
    ASSERT_EQ(cb->Text(), u"張三豐");
    // A selStart of -1 leaves the caret wherever focusing put it.
    if (c.selStart >= 0) {
      cb->SetSelStart(c.selStart);
      cb->SetSelLength(c.selLength);
    }
    grid->SetCol(2);
    // Snapshot of the grid's cell and the orders record. Any change in any of the three counts as
    // the grid having taken the key.
    const Integer row = grid->Row(), col = grid->Col();
    const Integer recNo = o->RecNo();
    key(c.key);
    EXPECT_FALSE(cb->GetDroppedDown());
    const bool moved = grid->Row() != row || grid->Col() != col || o->RecNo() != recNo;
    EXPECT_EQ(moved, c.toGrid);
    grid->Free();
  }
}

TEST_F(QxLookupInGrid, TheGridsOnKeyDownSeesTheKeysAClosedCellEditorKeeps) {
  TLookupProbe* cb = inDBGrid();
  std::vector<Word> seen;
  // Records every key that reaches the grid's OnKeyDown, in order.
  struct Recorder : TObject {
    std::vector<Word>* Seen;
    bool KeepF2 = true;
    void KeyDown(TObject*, Word& Key, TShiftState) {
      Seen->push_back(Key);
      if (Key == VK_F2 && !KeepF2) Key = 0;
    }
  } recorder;
  recorder.Seen = &seen;
  grid->OnKeyDown = TKeyEvent(&recorder, &Recorder::KeyDown);
  // F2 left alone by the handler drops the selection and ends there.
  cb->SelectAll();
  // With F2 left alone by the handler, the grid's handler sees F2 once. The combo then drops its
  // selection and keeps the focus.
  key(VK_F2);
  EXPECT_EQ(seen, std::vector<Word>{VK_F2});
  EXPECT_EQ(cb->SelLength(), 0);
  EXPECT_TRUE(cb->Focused());
  // A key the combo keeps reaches the handler too; the open drop-down's
  // keys do not.
  seen.clear();
  key(VK_F3);
  EXPECT_EQ(seen, std::vector<Word>{VK_F3});
  key(VK_F4);
  ASSERT_TRUE(cb->GetDroppedDown());
  seen.clear();
  // With the drop-down open, Down goes to the list and never reaches the grid's handler.
  key(VK_DOWN);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(cb->GetDroppedDown());
  // Unhooks the handler, because recorder is a local object that ends with the test.
  grid->OnKeyDown = TKeyEvent();
}

// A string grid takes Down, Up and PgDn from the combo. It never takes Right at the text's end,
// and takes Tab only when goTabs is set.
TEST_F(QxLookupInGrid, APlatformGridTakesItsRowKeysAndTabOnlyWithGoTabs) {
  const struct {
    const char* name;
    TGridOptions options;
    Word key;
    bool gridMoves;
  } cases[] = {
      {"Down", {}, VK_DOWN, true},
      {"Up", {}, VK_UP, true},
      {"PgDn", {}, VK_NEXT, true},
      {"Right at the end (only a data-aware grid takes it)", {}, VK_RIGHT, false},
      {"Tab with goTabs", {TGridOption::goTabs}, VK_TAB, true},
      {"Tab without goTabs", {}, VK_TAB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = inStringGrid(c.options);
    sgrid->SetRow(2);
    sgrid->SetCol(2);
    cb->SetFocus();
    cb->SelectAll();
    // Puts the caret at the end of the text, so the Right case tests the text's end.
    cb->SetSelStart(static_cast<Integer>(cb->Text().size()));
    const Integer row = sgrid->Row(), col = sgrid->Col();
    key(c.key);
    // Moving either the row or the column counts as the grid taking the key.
    EXPECT_EQ(sgrid->Row() != row || sgrid->Col() != col, c.gridMoves);
    // The grid that took a key took the focus too.
    if (c.gridMoves) {
      EXPECT_TRUE(sgrid->Focused());
    }
    EXPECT_FALSE(cb->GetDroppedDown());
    sgrid->Free();
  }
}

TEST_F(QxLookupKeys, KeysTypedWithinTheSearchDelayCostOneSearchStartedByTheFirst) {
  // For {0, 200}: J is typed, 100 ms pass, o is typed, and 99 more ms pass with no search. At 200
  // ms after J there is exactly one search for "Jo". For {500, 500}, the same happens at 250 + 249
  // + 1 ms. The second key therefore never restarts the wait, which counts from the first key.
  const struct { Integer searchDelay, interval; } cases[] = {{0, 200}, {500, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.searchDelay);
    TLookupProbe* cb = focusedCombo();
    cb->SetShowMatchText(true);
    cb->SetSearchDelay(c.searchDelay);
    key(VK_F4);
    cb->SelectAll();
    const Integer locates = t->Locates;
    type(u"J");
    advance(c.interval / 2);
    type(u"o");
    advance(c.interval / 2 - 1);
    EXPECT_EQ(t->Locates, locates);
    advance(1);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_EQ(t->LastValue, u"Jo");
    // ShowMatchText completes "Jo" to the first match, "Jones", and selects the added "nes", so
    // further typing replaces it.
    EXPECT_EQ(cb->Text(), u"Jones");
    EXPECT_EQ(cb->SelText(), u"nes");
    // Closes the drop-down before the combo is freed.
    key(VK_ESCAPE);
    cb->Free();
  }
}

// Escape on a closed, modified combo brings back the text and lookup value it had on entering.
// Leaving afterwards writes 1001 again.
TEST_F(QxLookupKeys, EscapeInAClosedModifiedComboBringsBackWhatItShowedOnEntering) {
  TLookupProbe* cb = focusedCombo();
  cb->SelectAll();
  type(u"Zz");
  ASSERT_EQ(cb->Text(), u"Zz");
  ASSERT_TRUE(cb->Modified());
  key(VK_ESCAPE);
  EXPECT_EQ(cb->Text(), u"張三豐");
  EXPECT_EQ(cb->LookupValue(), u"1001");
  other->SetFocus();
  pump();
  EXPECT_EQ(order(u"CUST_NO"), u"1001");
}

// ---- Clearing, refusing and pasting -----------------------------------------------------

TEST_F(QxLookupKeys, BackspaceAndDeleteInAListStyleComboClearOnlyWithAllowClearKey) {
  struct Case {
    const char* name;
    const char16_t* field;
    bool allowClear;
    Word key;
    bool cleared;
  };
  const Case cases[] = {
      {"plain field, Backspace, no AllowClearKey", u"CUST_NO", false, VK_BACK, false},
      {"plain field, Delete, no AllowClearKey", u"CUST_NO", false, VK_DELETE, false},
      {"plain field, Backspace, AllowClearKey", u"CUST_NO", true, VK_BACK, true},
      {"lookup field, Delete, AllowClearKey", u"CUST_NAME", true, VK_DELETE, true},
      {"lookup field, Backspace, no AllowClearKey", u"CUST_NAME", false, VK_BACK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lookup field CUST_NAME is paired with the key list "CUST_NO;BRANCH", so clearing must
    // empty both key fields of the order.
    const bool lookupField = String(c.field) == u"CUST_NAME";
    TLookupProbe* cb = focusedCombo(c.field, lookupField ? u"CUST_NO;BRANCH" : u"CUST_NO");
    // In list style the text cannot be edited. Backspace and Delete can only clear the whole
    // value, and they do so only with AllowClearKey set.
    cb->SetStyle(Style::csDropDownList);
    cb->SetAllowClearKey(c.allowClear);
    cb->SetFocus();
    pump();
    ASSERT_EQ(cb->Text(), u"張三豐");
    key(c.key);
    EXPECT_EQ(cb->Text().empty(), c.cleared);
    EXPECT_FALSE(cb->GetDroppedDown());
    other->SetFocus();
    pump();
    // The keys behind a lookup field are written empty; a plain field
    // takes the empty value on leaving.
    EXPECT_EQ(order(u"CUST_NO").empty(), c.cleared);
    if (lookupField) {
      EXPECT_EQ(order(u"BRANCH").empty(), c.cleared);
    }
    o->Cancel();
    cb->Free();
  }
}

TEST_F(QxLookupKeys, ACharacterTheFieldRejectsBeepsWhenTheComboIsClosedAndShowsNoMatches) {
  const struct {
    const char* name;
    bool showMatchText;
    String typed;
    Integer beeps;
  } cases[] = {
      {"a letter into a number", false, u"x", 1},
      {"a digit", false, u"5", 0},
      {"a letter with ShowMatchText", true, u"x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bound to ORDER_NO, whose rejection of a letter the first case expects.
    TLookupProbe* cb = focusedCombo(u"ORDER_NO");
    cb->SetShowMatchText(c.showMatchText);
    cb->SelectAll();
    // The beeps are counted as the growth of the headless beep log, so beeps from earlier cases do
    // not count.
    const auto beeps = headless().Beeps().size();
    const String before = cb->Text();
    type(c.typed);
    EXPECT_EQ(headless().Beeps().size() - beeps, static_cast<std::size_t>(c.beeps));
    // Because SelectAll ran first, an accepted character replaces the whole text. A rejected one
    // leaves the text unchanged.
    EXPECT_EQ(cb->Text(), c.beeps ? before : c.typed);
    o->Cancel();
    cb->Free();
  }
}

TEST_F(QxLookupKeys, PastingIntoTheOpenDropDownSearchesAtOnce) {
  TLookupProbe* cb = focusedCombo();
  cb->SetShowMatchText(true);
  key(VK_F4);
  ASSERT_TRUE(cb->GetDroppedDown());
  Clipboard()->SetAsText(u"李");
  cb->SelectAll();
  const Integer locates = t->Locates;
  // In an open drop-down, a paste runs one search at once, with no timer advance, and completes 李
  // to 李小龍 with 小龍 selected.
  key('V', {ss::ssCtrl});
  EXPECT_EQ(t->Locates, locates + 1);
  EXPECT_EQ(current(), u"李小龍");
  EXPECT_EQ(cb->Text(), u"李小龍");
  EXPECT_EQ(cb->SelText(), u"小龍");
}

TEST_F(QxLookupKeys, PastingIntoAClosedComboSearchesOnlyWithTheTimer) {
  TLookupProbe* cb = focusedCombo();
  Clipboard()->SetAsText(u"李");
  cb->SelectAll();
  const Integer locates = t->Locates;
  // In a closed combo, a paste only sets the text and marks it modified. With no timer advance,
  // the locate count must not change.
  key('V', {ss::ssCtrl});
  EXPECT_EQ(cb->Text(), u"李");
  EXPECT_EQ(t->Locates, locates);
  EXPECT_TRUE(cb->Modified());
}

// ---- The wheel -------------------------------------------------------------------------

TEST_F(QxLookupKeys, TheWheelMovesAnOpenDropDownOneRowPerNotchAndIsIgnoredWhileClosed) {
  TLookupProbe* cb = focusedCombo();
  const String text = cb->Text();
  // While the combo is closed, the wheel changes neither the record nor the text.
  wheel(cb, -1);
  EXPECT_EQ(current(), u"張三豐");
  EXPECT_EQ(cb->Text(), text);
  EXPECT_FALSE(cb->GetDroppedDown());
  key(VK_F4);
  ASSERT_TRUE(cb->GetDroppedDown());
  // Once the drop-down is open, a negative delta moves down one row per notch. From 張三豐, -1
  // reaches 張無忌, -2 more reaches Jones (the fourth row), and +1 goes back to 李小龍.
  wheel(cb, -1);
  EXPECT_EQ(current(), u"張無忌");
  wheel(cb, -2);
  EXPECT_EQ(current(), u"Jones");
  wheel(cb, 1);
  EXPECT_EQ(current(), u"李小龍");
  EXPECT_TRUE(cb->GetDroppedDown());
}

// ---- Focus and cancel mode -------------------------------------------------------------

TEST_F(QxLookupKeys, LeavingAnOpenComboAcceptsTheHighlightedRow) {
  TLookupProbe* cb = focusedCombo();
  key(VK_F4);
  // Down highlights 張無忌 (1002). Moving the focus away closes the drop-down and accepts that row
  // into the order.
  key(VK_DOWN);
  other->SetFocus();
  pump();
  EXPECT_FALSE(cb->GetDroppedDown());
  EXPECT_EQ(cb->Text(), u"張無忌");
  EXPECT_EQ(order(u"CUST_NO"), u"1002");
}

// One combo serves all cases. It is reopened only after a case closed it, and each case presses
// Down first so that a row is highlighted.
TEST_F(QxLookupKeys, CancelModeFromTheCombosOwnWindowsLeavesTheDropDownOpen) {
  TLookupProbe* cb = focusedCombo();
  struct Case {
    const char* name;
    TControl* sender;
    bool staysOpen;
  };
  const Case cases[] = {
      {"the combo", cb, true},        {"its button host", cb->BtnControl(), true}, {"its button", cb->Button(), true},
      {"its grid", cb->Grid(), true}, {"another control", other, false},           {"no sender", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!cb->GetDroppedDown()) key(VK_F4);
    ASSERT_TRUE(cb->GetDroppedDown());
    key(VK_DOWN);
    // Sends CM_CANCELMODE straight to the combo, with the sender passed in lParam. Only the combo,
    // its button host, its button and its grid keep the drop-down open.
    cb->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(c.sender));
    EXPECT_EQ(cb->GetDroppedDown(), c.staysOpen);
    // Closing by cancel mode accepts the highlighted row.
    if (!c.staysOpen) {
      // The accepted value equals the customers' current CUST_NO, that is, the row Down
      // highlighted.
      EXPECT_EQ(cb->LookupValue(), t->FieldByName(u"CUST_NO")->AsString());
    }
  }
}

// ---- The mouse -------------------------------------------------------------------------

TEST_F(QxLookupKeys, AClickOnAListStyleTextOpensTheDropDown) {
  const struct {
    const char* name;
    Style style;
    bool opens;
  } cases[] = {
      {"list style", Style::csDropDownList, true},
      {"edit style: the click places the caret", Style::csDropDown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = focusedCombo();
    cb->SetStyle(c.style);
    // Moving the focus away first makes click(cb) the click that enters the combo.
    other->SetFocus();
    pump();
    click(cb);
    EXPECT_TRUE(cb->Focused());
    EXPECT_EQ(cb->GetDroppedDown(), c.opens);
    if (c.opens) {
      // Open, the text is an edit's: a second click places the caret.
      click(cb);
      EXPECT_TRUE(cb->GetDroppedDown());
      EXPECT_EQ(cb->Text(), u"張三豐");
    }
    cb->Free();
  }
}

TEST_F(QxLookupKeys, APressOnAListStyleTextDraggedIntoTheDropDownSelectsThere) {
  TLookupProbe* cb = focusedCombo();
  cb->SetStyle(Style::csDropDownList);
  other->SetFocus();
  pump();
  // Presses in the middle of the list-style text, which opens the drop-down while the button is
  // still held.
  mouseDown(cb, TPoint{20, cb->ClientHeight() / 2});
  ASSERT_TRUE(cb->GetDroppedDown());
  TqxPopupGrid* list = cb->Grid();
  const Integer h = list->DefaultRowHeight();
  // The centre of the third data row, 2h + h/2, for row height h. Releasing there picks 李小龍
  // (1003).
  const TPoint third{20, 2 * h + h / 2};
  mouseMove(list, third);
  mouseUp(list, third);
  EXPECT_FALSE(cb->GetDroppedDown());
  EXPECT_EQ(cb->Text(), u"李小龍");
  EXPECT_EQ(cb->LookupValue(), u"1003");
}

// ---- Chinese through the input method (ShowMatchText completes) -------------------------

TEST_F(QxLookupKeys, ChineseCommittedByTheInputMethodFindsAndCompletesTheCustomer) {
  struct Case {
    const char* name;
    bool open, autoDropDown;
    bool needsTimer;  // the search waits for the timer
  };
  // With the drop-down open, the committed text is searched only when the timer fires after 200
  // ms, and 張三豐 stays current until then. A closed combo searches at once, and AutoDropDown also
  // opens it.
  const Case cases[] = {
      {"drop-down open", true, false, true},
      {"closed", false, false, false},
      {"closed, AutoDropDown", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = focusedCombo();
    cb->SetShowMatchText(true);
    cb->SetAutoDropDown(c.autoDropDown);
    if (c.open) key(VK_F4);
    ASSERT_EQ(cb->GetDroppedDown(), c.open);
    cb->SelectAll();
    // Delivers 張無 as one committed string, as an input method does. It replaces the text selected
    // above.
    imeCommit(u"張無");
    if (c.needsTimer) {
      EXPECT_EQ(current(), u"張三豐");
      advance(200);
    }
    EXPECT_EQ(current(), u"張無忌");
    EXPECT_EQ(cb->Text(), u"張無忌");
    EXPECT_EQ(cb->SelText(), u"忌");
    // The drop-down ends open only if it was already open or AutoDropDown opened it.
    EXPECT_EQ(cb->GetDroppedDown(), c.open || c.autoDropDown);
    // Enter accepts 張無忌, and leaving writes its number, 1002, into the order.
    key(VK_RETURN);
    other->SetFocus();
    pump();
    EXPECT_EQ(order(u"CUST_NO"), u"1002");
    o->Cancel();
    cb->Free();
  }
}

TEST_F(QxLookupKeys, ACharacterOutsideTheBasicPlaneIsSearchedWhole) {
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    TLookupProbe* cb = focusedCombo();
    // Adds customer 1006, whose name starts with a character that needs two UTF-16 code units.
    // First() returns the cursor to the first customer.
    t->AppendRecord({Variant(u"1006"), Variant(u"\U0002000B\u4E00"), Variant(u"01"), Variant(u"\u81FA\u5317")});
    t->First();
    cb->SetShowMatchText(true);
    if (open) key(VK_F4);
    cb->SelectAll();
    const Integer locates = t->Locates;
    // The search value must be the whole two-unit character. Completion then selects only the
    // character after it.
    imeCommit(u"\U0002000B");
    // An open drop-down searches only when the 200 ms timer fires.
    if (open) advance(200);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_EQ(t->LastValue, u"\U0002000B");
    EXPECT_EQ(cb->Text(), u"\U0002000B\u4E00");
    EXPECT_EQ(cb->SelText(), u"\u4E00");
    key(VK_ESCAPE);
    cb->Free();
  }
}

}  // namespace
