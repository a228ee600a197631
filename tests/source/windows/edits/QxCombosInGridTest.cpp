// The lookup combo and the combo box as a data-aware grid places them over
// its current cell, named in a column's control-type line, driven through
// the real input path: the text loaded for the current row, the keys a
// closed combo hands back to the grid, the drop-down opened inside the
// grid and left with Tab or Enter, the value written when the grid flushes
// its changes, and the copies painted into the other rows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/Gdi.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

using QO = TqxDBGridOption;
using QK = TqxDBGridKeyOption;
using FCT = TqxFieldControlType;
using ss = TShiftStateItem;

// A lookup combo that notes the texts each paint of a copy of itself draws:
// the device context of such a paint message is first handed to the combo
// as a recording one.
class TCopyNotingCombo : public TLookupProbe {
 public:
  explicit TCopyNotingCombo(TComponent* AOwner) : TLookupProbe(AOwner) {}
  std::vector<String> CopyTexts;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PAINT && Message.WParam != 0 && ControlState().Contains(TControlStateItem::csPaintCopy)) {
      HDC dc = CreateRecordingDC(Width(), Height(), false);
      TMessage noted(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      TLookupProbe::WndProc(noted);
      for (const TGdiRecord& r : GetRecordedCalls(dc))
        if (!r.Text.empty()) CopyTexts.push_back(r.Text);
      DeleteDC(dc);
    }
    TLookupProbe::WndProc(Message);
  }
};

class QxCombosInGrid : public QxLookupBindingFixture {
 protected:
  // Customers, five orders, a grid over the orders and a lookup combo
  // lcCust on the form showing the customers' names, named for Field by
  // SetControlType (or by the control-type line Line when one is given);
  // the grid focused on that column of the first order.
  TLookupProbe* placed(const String& Field, TqxDBGridOptions Add = {}, TqxDBGridKeyOptions Keys = {},
                       const String& Line = String()) {
    t = customers();
    o = orders(t);
    o->AppendRecord({3, u"1004", u"01"});
    o->AppendRecord({4, u"1002", u"01"});
    o->AppendRecord({5, u"1005", u"03"});
    o->First();
    grid = makeGrid(600, 240);
    grid->SetOptions(grid->Options() + Add);
    grid->SetKeyOptions(Keys);
    auto* c = new TCopyNotingCombo(form);
    c->SetName(u"lcCust");
    c->SetParent(form);
    c->SetBounds(10, 300, 150, 22);
    c->Selected()->Add(u"NAME\t20\tNAME");
    c->SetLookupTable(t);
    c->SetLookupField(u"CUST_NO");
    if (Line.empty()) grid->SetControlType(Field, FCT::fctLookupCombo, u"lcCust");
    else grid->ControlType()->Add(Line);
    show(form);
    grid->RefreshDisplay();
    grid->SetFocus();
    grid->SetActiveField(Field);
    pump();
    return c;
  }
  // The combo on the current cell, with the focus.
  void enter(TLookupProbe* C) {
    C->SetFocus();
    pump();
    ASSERT_TRUE(C->Focused());
  }
  TRect cell() { return grid->CellRect(grid->Col(), grid->Row()); }
  String order(const char16_t* Field) { return o->FieldByName(Field)->AsString(); }
  // The order record RecNo's field, the current record kept.
  String orderAt(Integer RecNo, const char16_t* Field) {
    const Integer keep = o->RecNo();
    o->SetRecNo(RecNo);
    const String v = order(Field);
    o->SetRecNo(keep);
    return v;
  }

  TWatchedSet* t = nullptr;
  TClientDataSet* o = nullptr;
  TqxDBGrid* grid = nullptr;
};

}  // namespace

// ---- The lookup combo ------------------------------------------------------------------

TEST_F(QxCombosInGrid, TheLookupCombosTextIsItsFieldsTextForTheCurrentRowWhereverTheGridMoves) {
  const struct {
    const char* name;
    const char16_t* field;
    const char16_t* texts[3];  // orders 1, 2 and 3
  } cases[] = {
      // A plain key field shows its code, as the column does.
      {"the key field", u"CUST_NO", {u"1001", u"1003", u"1004"}},
      {"a lookup field over the key", u"CUST_NAME", {u"張三豐", u"李小龍", u"Jones"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = placed(c.field);
    const auto onCell = [&](Integer recNo) {
      EXPECT_EQ(o->RecNo(), recNo);
      EXPECT_TRUE(cb->Visible());
      EXPECT_EQ(cb->Parent(), grid);
      EXPECT_EQ(cb->BoundsRect(), cell());
      EXPECT_EQ(cb->Text(), c.texts[recNo - 1]);
      EXPECT_EQ(cb->Text(), o->FieldByName(c.field)->AsString());
    };
    onCell(1);
    key(VK_DOWN);  // in the grid
    pump();
    onCell(2);
    enter(cb);
    key(VK_DOWN);  // in the closed combo: handed to the grid
    pump();
    onCell(3);
    EXPECT_TRUE(grid->Focused());
    EXPECT_FALSE(cb->GetDroppedDown());
    cb->Free();
    grid->Free();
  }
}

// Each word naming a control in a control-type line places the combo, and
// the cell is edited through it: a name typed into the open drop-down is
// written into the order's keys.
TEST_F(QxCombosInGrid, AColumnWhoseControlTypeNamesTheComboEditsItsCellsThroughIt) {
  for (const char16_t* word : {u"LookupCombo", u"Combo", u"CustomEdit"}) {
    SCOPED_TRACE(StringToUtf8(word));
    TLookupProbe* cb = placed(u"CUST_NAME", {}, {QK::dgEnterToTab}, u"CUST_NAME;" + String(word) + u";lcCust");
    ASSERT_TRUE(cb->Visible());
    EXPECT_EQ(cb->BoundsRect(), cell());
    enter(cb);
    key(VK_F4);
    imeCommit(u"李");
    advance(200);
    key(VK_RETURN);
    pump();
    EXPECT_EQ(o->RecNo(), 2) << "moved on";
    EXPECT_EQ(orderAt(1, u"CUST_NO"), u"1003");
    EXPECT_EQ(orderAt(1, u"BRANCH"), u"02");
    cb->Free();
    grid->Free();
  }
}

// While the grid has the focus its current cell's combo shows the text in
// the selection look: highlight text on the highlight colour.
TEST_F(QxCombosInGrid, TheComboOnTheFocusedGridsCellShowsItsTextInTheSelectionLook) {
  TLookupProbe* cb = placed(u"CUST_NO");
  ASSERT_TRUE(grid->Focused());
  ASSERT_EQ(cb->Text(), u"1001");
  cb->Invalidate();
  pump();
  Integer back = 0, text = 0;
  for (Integer x = 1; x < cb->ClientWidth() - 20; ++x)
    for (Integer y = 1; y < cb->ClientHeight() - 1; ++y) {
      const COLORREF p = pixel(cb, x, y);
      if (p == ColorToRGB(clHighlight)) ++back;
      if (GetRValue(p) > 0xA0 && GetGValue(p) > 0xA0 && GetBValue(p) > 0xA0) ++text;  // the light text
    }
  EXPECT_GT(back, 100);
  EXPECT_GT(text, 10);
}

TEST_F(QxCombosInGrid, AClosedComboHandsTheGridItsRowsAndAtTheTextsEndsItsColumns) {
  const struct {
    const char* name;
    bool alwaysEditor;
    Word key;
    Integer selStart, selLength;  // the caret before the key (-1: all selected, as on entering)
    Integer rows, cols;           // how far the grid moved
  } cases[] = {
      {"Down", false, VK_DOWN, -1, 0, 1, 0},
      {"Up", false, VK_UP, -1, 0, -1, 0},
      {"PgDn", false, VK_NEXT, -1, 0, 2, 0},
      {"PgUp", false, VK_PRIOR, -1, 0, -2, 0},
      {"Home at the start, editor always shown", true, VK_HOME, 0, 0, 0, -1},
      {"Left with the whole text selected, editor always shown", true, VK_LEFT, -1, 0, 0, -1},
      {"Left at the start, editor not always shown", false, VK_LEFT, 0, 0, 0, 0},
      {"Left inside the text", true, VK_LEFT, 2, 0, 0, 0},
      {"End at the end, editor always shown: the last column", true, VK_END, 4, 0, 0, 2},
      {"Right at the end, editor always shown", true, VK_RIGHT, 4, 0, 0, 1},
      {"Right at the end, editor not always shown", false, VK_RIGHT, 4, 0, 0, 0},
      {"Right inside the text", true, VK_RIGHT, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb =
        placed(u"CUST_NO", c.alwaysEditor ? TqxDBGridOptions{QO::dgAlwaysShowEditor} : TqxDBGridOptions{});
    key(VK_DOWN);
    key(VK_DOWN);
    pump();
    ASSERT_EQ(o->RecNo(), 3);
    enter(cb);
    ASSERT_EQ(cb->Text(), u"1004");
    ASSERT_EQ(cb->SelLength(), 4) << "entering a grid's combo selects its text";
    if (c.selStart >= 0) {
      cb->SetSelStart(c.selStart);
      cb->SetSelLength(c.selLength);
    }
    const Integer row = grid->Row(), col = grid->Col(), recNo = o->RecNo();
    key(c.key);
    pump();
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_EQ(o->RecNo() - recNo, c.rows);
    EXPECT_EQ(grid->Col() - col, c.cols);
    if (c.rows == 0 && c.cols == 0) {
      EXPECT_TRUE(cb->Focused()) << "the key stayed in the text";
      EXPECT_EQ(grid->Row(), row);
    } else {
      EXPECT_FALSE(cb->Focused()) << "the grid (or the cell editor it shows) took the focus";
    }
    if (c.cols == 0) {
      EXPECT_EQ(cb->BoundsRect(), cell()) << "the combo stays on the current cell";
      EXPECT_EQ(cb->Text(), order(u"CUST_NO"));
    }
    cb->Free();
    grid->Free();
  }
}

TEST_F(QxCombosInGrid, F4AndAltDownOpenTheDropDownInsideTheGridWhoseArrowsThenMoveTheList) {
  for (bool alt : {false, true}) {
    SCOPED_TRACE(alt ? "Alt+Down" : "F4");
    TLookupProbe* cb = placed(u"CUST_NAME");
    enter(cb);
    if (alt) key(VK_DOWN, {ss::ssAlt});
    else key(VK_F4);
    pump();
    ASSERT_TRUE(cb->GetDroppedDown());
    TqxDBLookupList* list = cb->Grid();
    EXPECT_TRUE(IsWindowVisible(list->Handle()));
    const TPoint below = cb->ClientToScreen(TPoint{0, cb->Height()});
    EXPECT_GE(list->Top(), below.Y - 1) << "below the cell";
    EXPECT_EQ(o->RecNo(), 1);
    // The open drop-down keeps its arrows: the list moves, not the grid.
    key(VK_DOWN);
    key(VK_DOWN);
    pump();
    EXPECT_TRUE(cb->GetDroppedDown());
    EXPECT_EQ(o->RecNo(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(cb->Text(), u"李小龍");
    // Escape closes it and brings back the row's name.
    key(VK_ESCAPE);
    pump();
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_EQ(cb->Text(), u"張三豐");
    EXPECT_EQ(order(u"CUST_NO"), u"1001");
    cb->Free();
    grid->Free();
  }
}

// The grid's keyboard hook leaves Tab and Enter of an open drop-down to the
// combo, which searches a name typed within the search delay before it
// accepts, and then hands the key to the grid to move on.
TEST_F(QxCombosInGrid, TabAndEnterLeaveAnOpenComboWithTheNameTypedJustBefore) {
  const struct {
    const char* name;
    Word key;
    bool enterToTab;
    Integer cols;  // how far the grid moves on (-3: to the next row's first column)
  } cases[] = {
      {"Tab", VK_TAB, false, -3},
      {"Enter with dgEnterToTab", VK_RETURN, true, -3},
      {"Tab with dgEnterToTab", VK_TAB, true, -3},
      {"Enter without dgEnterToTab", VK_RETURN, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb =
        placed(u"CUST_NAME", {}, c.enterToTab ? TqxDBGridKeyOptions{QK::dgEnterToTab} : TqxDBGridKeyOptions{});
    enter(cb);
    const Integer col = grid->Col();
    key(VK_F4);
    ASSERT_TRUE(cb->GetDroppedDown());
    imeCommit(u"王");  // the search timer has not fired yet
    key(c.key);
    pump();
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_EQ(orderAt(1, u"CUST_NO"), u"1005");
    EXPECT_EQ(orderAt(1, u"BRANCH"), u"03");
    EXPECT_EQ(orderAt(1, u"CUST_NAME"), u"王大同");
    EXPECT_EQ(grid->Col() - col, c.cols);
    EXPECT_EQ(o->RecNo(), c.cols == 0 ? 1 : 2);
    cb->Free();
    grid->Free();
  }
}

TEST_F(QxCombosInGrid, TheChosenCustomerIsWrittenWhenTheGridFlushesItsChanges) {
  TLookupProbe* cb = placed(u"CUST_NAME");
  cb->SetShowMatchText(true);
  enter(cb);
  imeCommit(u"李");
  advance(200);
  ASSERT_EQ(cb->Text(), u"李小龍") << "completed";
  EXPECT_EQ(order(u"CUST_NO"), u"1001") << "not written yet";
  grid->FlushChanges();
  EXPECT_EQ(order(u"CUST_NO"), u"1003");
  EXPECT_EQ(order(u"BRANCH"), u"02");
  EXPECT_EQ(order(u"CUST_NAME"), u"李小龍");
}

// An edit-state change while the placed combo starts editing (a data set
// re-reading its record first) leaves the combo on its cell with the focus.
TEST_F(QxCombosInGrid, TypingIntoThePlacedComboKeepsItOnItsCellThroughTheEditStateChange) {
  struct TResyncBeforeEdit : TObject {
    void BeforeEdit(TDataSet* DataSet) { DataSet->Resync(TResyncMode{}); }
  } resync;
  TLookupProbe* cb = placed(u"CUST_NO");
  o->BeforeEdit = TDataSetNotifyEvent(&resync, &TResyncBeforeEdit::BeforeEdit);
  enter(cb);
  const TRect r = cell();
  key(VK_F4);
  imeCommit(u"王");
  EXPECT_EQ(o->State(), TDataSetState::dsEdit);
  EXPECT_TRUE(cb->Focused());
  EXPECT_TRUE(cb->Visible());
  EXPECT_EQ(cb->BoundsRect(), r);
  advance(200);
  key(VK_RETURN);
  EXPECT_EQ(order(u"CUST_NO"), u"1005");
  o->BeforeEdit = nullptr;
}

TEST_F(QxCombosInGrid, WithTTheOtherRowsShowPaintedCopiesOfTheCombo) {
  const struct {
    const char* name;
    bool copies;           // the line ends with "T"
    const char16_t* seat;  // the grid's current column
  } cases[] = {
      {"T, the combo hidden on another column", true, u"ORDER_NO"},
      {"T, the combo on its cell", true, u"CUST_NO"},
      {"no T", false, u"ORDER_NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb =
        placed(u"CUST_NO", {}, {}, c.copies ? u"CUST_NO;CustomEdit;lcCust;T" : u"CUST_NO;CustomEdit;lcCust");
    o->AppendRecord({6, u"9999", u"01"});  // a code the customers lack
    o->First();
    grid->SetActiveField(c.seat);
    pump();
    const bool onCell = String(c.seat) == u"CUST_NO";
    EXPECT_EQ(cb->Visible(), onCell);
    // A copy shows its row's customer by name (the grid's own text is the
    // code), nothing for a code the customers lack; each is painted through
    // a paint message carrying the grid's device context.
    auto* noting = static_cast<TCopyNotingCombo*>(cb);
    noting->CopyTexts.clear();
    grid->Invalidate();
    pump();
    std::vector<String> names{u"張三豐", u"李小龍", u"Jones", u"張無忌", u"王大同"};
    if (onCell) names.erase(names.begin());  // the live combo's row
    if (c.copies) {
      EXPECT_EQ(noting->CopyTexts, names);
    } else {
      EXPECT_TRUE(noting->CopyTexts.empty());
    }
    // The copies' buttons, by pixel.
    for (Integer row = onCell ? 2 : 1; row <= 6; ++row) {
      const TRect r = grid->CellRect(2, row);
      Integer face = 0;
      for (Integer x = r.Right - 12; x < r.Right - 1; ++x)
        for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
          if (pixel(grid, x, y) == ColorToRGB(clBtnFace)) ++face;
      EXPECT_EQ(face > 0, c.copies) << "row " << row;
    }
    cb->Free();
    grid->Free();
  }
}

// With FERROWICK_SHOT_DIR set: the grid with its lookup combo on the
// current cell and copies in the other rows, closed and open, for a person
// to look at.
TEST_F(QxCombosInGrid, PicturesOfTheComboInTheGrid) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TLookupProbe* cb = placed(u"CUST_NO", {}, {}, u"CUST_NO;CustomEdit;lcCust;T");
  cb->SetOptions(cb->Options() + TqxDBLookupListOptions{TqxDBLookupListOption::loTitles,
                                                        TqxDBLookupListOption::loColLines,
                                                        TqxDBLookupListOption::loRowLines});
  cb->Selected()->Add(u"CITY\t6\tCITY");
  key(VK_DOWN);
  pump();
  const std::string base = std::string(dir) + "/qx-lookup-in-grid-";
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "closed.png")));
  enter(cb);
  key(VK_F4);
  ASSERT_TRUE(cb->GetDroppedDown());
  key(VK_DOWN);
  pump();
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "open-form.png")));
  EXPECT_TRUE(SaveWindowToPng(cb->Grid()->Handle(), Utf8ToString(base + "open-dropdown.png")));
}

// ---- The combo box ---------------------------------------------------------------------

namespace {

class QxComboBoxInGrid : public QxEditsFixture {
 protected:
  // Orders with a status code shown through a map list by the combo box
  // cbStatus, named for STATUS; the grid focused on that column.
  TqxDBComboBox* placed(TqxDBGridKeyOptions Keys = {}, TComboBoxStyle Style = TComboBoxStyle::csDropDownList) {
    o = qxtest::MakeDataSet(
        form,
        {{u"ID", TFieldType::ftInteger}, {u"STATUS", TFieldType::ftString, 4}, {u"CITY", TFieldType::ftWideString, 10}},
        {{Variant(1), Variant(u"Y"), Variant(u"臺北")},
         {Variant(2), Variant(u"N"), Variant(u"高雄")},
         {Variant(3), Variant(u"X"), Variant(u"花蓮")}});
    source->SetDataSet(o);
    grid = makeGrid(600, 240);
    grid->SetKeyOptions(Keys);
    auto* c = new TqxDBComboBox(form);
    c->SetName(u"cbStatus");
    c->SetParent(form);
    c->SetBounds(10, 300, 150, 22);
    c->SetStyle(Style);
    c->SetMapList(true);
    for (const char16_t* line : {u"是\tY", u"否\tN", u"未定\tX"}) c->Items()->Add(line);
    grid->SetControlType(u"STATUS", TqxFieldControlType::fctComboBox, u"cbStatus");
    show(form);
    grid->RefreshDisplay();
    grid->SetFocus();
    grid->SetActiveField(u"STATUS");
    pump();
    return c;
  }
  TRect cell() { return grid->CellRect(grid->Col(), grid->Row()); }
  String status() { return o->FieldByName(u"STATUS")->AsString(); }

  TClientDataSet* o = nullptr;
  TqxDBGrid* grid = nullptr;
};

}  // namespace

TEST_F(QxComboBoxInGrid, TheComboBoxShowsTheMappedTextOfEachRowAndHandsTheClosedArrowsToTheGrid) {
  TqxDBComboBox* cb = placed();
  const auto onCell = [&](Integer recNo, const char16_t* text) {
    EXPECT_EQ(o->RecNo(), recNo);
    EXPECT_TRUE(cb->Visible());
    EXPECT_EQ(cb->BoundsRect(), cell());
    EXPECT_EQ(cb->Text(), text) << "the grid's text of the cell: the map list's display part";
  };
  onCell(1, u"是");
  key(VK_DOWN);  // in the grid
  pump();
  onCell(2, u"否");
  cb->SetFocus();
  pump();
  ASSERT_TRUE(cb->Focused());
  key(VK_DOWN);  // in the closed combo box: the grid's row, not the next item
  pump();
  onCell(3, u"未定");
  EXPECT_FALSE(cb->Focused());
  EXPECT_EQ(status(), u"X");
  EXPECT_EQ(o->State(), TDataSetState::dsBrowse);
}

TEST_F(QxComboBoxInGrid, TheOpenListKeepsItsArrowsAndTabOrEnterAcceptTheChosenItem) {
  const struct {
    const char* name;
    Word key;
    bool enterToTab;
    bool movesOn;
  } cases[] = {
      {"Tab", VK_TAB, false, true},
      {"Enter with dgEnterToTab", VK_RETURN, true, true},
      {"Enter", VK_RETURN, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TqxDBComboBox* cb = placed(c.enterToTab ? TqxDBGridKeyOptions{QK::dgEnterToTab} : TqxDBGridKeyOptions{});
    cb->SetFocus();
    pump();
    const Integer col = grid->Col();
    key(VK_F4);
    ASSERT_TRUE(cb->DroppedDown());
    key(VK_DOWN);  // 否
    pump();
    EXPECT_TRUE(cb->DroppedDown());
    EXPECT_EQ(o->RecNo(), 1) << "the list moved, not the grid";
    key(c.key);
    pump();
    EXPECT_FALSE(cb->DroppedDown());
    EXPECT_EQ(o->RecNo(), 1);
    EXPECT_EQ(grid->Col() - col, c.movesOn ? 1 : 0);
    EXPECT_EQ(cb->Focused(), !c.movesOn);
    if (!c.movesOn) {
      EXPECT_EQ(cb->Text(), u"否");
      EXPECT_EQ(status(), u"Y") << "written when the grid flushes its changes";
      grid->FlushChanges();
    }
    EXPECT_EQ(status(), u"N") << "the map list's value";
    cb->Free();
    grid->Free();
  }
}
