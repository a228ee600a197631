// The lookup combo's drop-down: its height from the row count and the
// options, the shrink to a short table, the last column filling the width,
// the placement against the work area, the narrow combo, the warning
// without a table, the application's hints, the unit's mouse hook and the
// construction before the dialogs' start-up.
#include <functional>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"

namespace {

using LO = TqxDBLookupListOption;

class QxLookupDropDown : public QxLookupFixture {};

// Each case builds its own table with rows records and checks the open grid's window height:
// (T*titleLines + shown) * (rowHeight + L) + 3*T + 2. For example, the case with titles and row
// lines and a row height of 18 gives (1+5)*19 + 3 + 2 = 119.
TEST_F(QxLookupDropDown, TheHeightFollowsTheRowCountTitlesAndRowLinesAndShrinksToAShortTable) {
  struct Case {
    const char* what;
    Integer rows;   // records in the lookup table
    Integer count;  // DropDownCount
    TqxDBLookupListOptions options;
    Integer shown;  // rows the open grid is sized for
    bool vertBar;
    Integer titleLines = 1;
  };
  const Case cases[] = {
      {"eight of twenty", 20, 8, {}, 8, true},
      {"count 0 shows one row", 20, 0, {}, 1, true},
      {"titles and row lines", 20, 5, {LO::loTitles, LO::loRowLines}, 5, true},
      {"two title lines", 20, 5, {LO::loTitles}, 5, true, 2},
      {"three records shrink, no bar", 3, 8, {LO::loTitles}, 3, false},
      {"fixed height keeps eight", 3, 8, {LO::loFixedDropDownHeight}, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the pointer makes combo() build a new table with the case's row count. The table is
    // freed at the end of each pass.
    table = nullptr;
    TLookupProbe* cb = combo(10, 10, 200, c.options, c.rows);
    cb->SetDropDownCount(c.count);
    cb->DropDownGridOptions()->SetTitleLines(c.titleLines);
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    TqxPopupGrid* g = cb->Grid();
    EXPECT_EQ(g->TitleLines(), c.titleLines);
    const Integer T = c.options.Contains(LO::loTitles) ? 1 : 0;
    const Integer L = c.options.Contains(LO::loRowLines) ? 1 : 0;
    const Integer expected = (T * g->TitleLines() + c.shown) * (g->DefaultRowHeight() + L) + 3 * T + 2;
    const RECT r = windowRect(g);
    EXPECT_EQ(r.Bottom - r.Top, expected);
    // FItemCount is the number of rows the grid is sized for. Three records shrink a count of 8 to
    // 3 unless loFixedDropDownHeight keeps 8, and a count of 0 still gives 1.
    EXPECT_EQ(cb->FItemCount, c.shown);
    EXPECT_EQ(g->ShowVertScrollBar(), c.vertBar);
    key(VK_ESCAPE);
    cb->CloseUp(false);
    cb->Free();
    table->Free();
  }
}

// A handler object for the combo's notify events.
struct TCounter : TObject {
  int Hits = 0;
  bool Raise = false;
  void Hit(TObject*) {
    ++Hits;
    if (Raise) throw Exception(u"處理常式失敗");
  }
};

TEST_F(QxLookupDropDown, TheGridTakesTheLooksOfTheOptionsAndRoomForAHorizontalBarWhenNarrow) {
  TLookupProbe* cb = combo(10, 10, 120, {LO::loTitles, LO::loRowLines});
  cb->DropDownGridOptions()->SetColor(clInfoBk);
  cb->DropDownGridOptions()->SetTitleAlignment(TAlignment::taCenter);
  cb->Selected()->Clear();
  cb->Selected()->Add(u"NAME\t40\t客戶名稱");
  cb->Selected()->Add(u"CITY\t6\t城市");
  // The grid is 150 wide even though the combo is only 120.
  cb->SetDropDownWidth(150);
  // ExtraHeight's 4 pixels are added directly to the height checked below.
  cb->ExtraHeight = 4;
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  TqxPopupGrid* g = cb->Grid();
  EXPECT_EQ(g->Color(), clInfoBk);
  EXPECT_EQ(g->TitleAlignment(), TAlignment::taCenter);
  const RECT r = windowRect(g);
  EXPECT_EQ(r.Right - r.Left, 150);
  // Eight rows and the title row, each with its line, less the 2 of the
  // lines, the bar's height and 5.
  EXPECT_EQ(r.Bottom - r.Top, GetSystemMetrics(SM_CYHSCROLL) + (g->DefaultRowHeight() + 1) * (1 + 8) - 2 + 4 + 5);
}

TEST_F(QxLookupDropDown, ColumnsWiderThanTheScreenOpenItToTheScreensRightEdge) {
  // A column width of 999999999 must place the grid's right edge 2 pixels inside the desktop's
  // width. This is checked both with UseTFields on and with it off.
  for (const bool useTFields : {true, false}) {
    SCOPED_TRACE(useTFields);
    TqxDBCustomLookupCombo* cb = combo(10, 10, 100);
    cb->SetUseTFields(useTFields);
    cb->Selected()->Clear();
    cb->Selected()->Add(u"NAME\t999999999\t客戶名稱");
    cb->Selected()->Add(u"CITY\t6\t城市");
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    const RECT g = windowRect(cb->Grid());
    EXPECT_EQ(g.Right, Screen->DesktopRect().Width() - 2) << "as wide as the screen allows, not wrapped round";
    cb->CloseUp(false);
    cb->Free();
  }
}

TEST_F(QxLookupDropDown, TheLastColumnFillsTheClientWidthUnlessTheOthersLeaveTooLittle) {
  struct Case {
    const char* what;
    std::vector<String> lines;
    Integer dropDownWidth;
    bool fills;
  };
  const Case cases[] = {
      {"one column", {u"NAME\t10\t客戶名稱"}, 0, true},
      {"two columns", {u"NAME\t10\t客戶名稱", u"CITY\t6\t城市"}, 0, true},
      {"three columns", {u"CUST_NO\t5\t編號", u"NAME\t10\t客戶名稱", u"CITY\t6\t城市"}, 0, true},
      {"the first columns fill a narrow drop-down", {u"NAME\t30\t客戶名稱", u"CITY\t6\t城市"}, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TqxDBCustomLookupCombo* cb = combo(10, 10, 120, {LO::loColLines, LO::loTitles});
    cb->Selected()->Clear();
    for (const String& line : c.lines) cb->Selected()->Add(line);
    cb->SetDropDownWidth(c.dropDownWidth);
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    TqxPopupGrid* g = cb->Grid();
    ASSERT_EQ(g->ColCount(), static_cast<Integer>(c.lines.size()));
    Integer others = 0;
    // Each column before the last adds one pixel for its column line. The last column fills the
    // grid when its width equals ClientWidth minus that sum.
    for (Integer i = 0; i + 1 < g->ColCount(); ++i) others += g->ColWidths(i) + 1;
    const Integer last = g->ColWidths(g->ColCount() - 1);
    // In the narrow case a 30-wide NAME column leaves too little, so the last column is not
    // stretched to the rest of the width.
    if (c.fills) EXPECT_EQ(last, g->ClientWidth() - others);
    else EXPECT_NE(last, g->ClientWidth() - others);
    cb->CloseUp(false);
    cb->Free();
  }
}

TEST_F(QxLookupDropDown, TheGridOpensBelowAboveOrBelowAgainAndAlignsLeftOrRight) {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    const char* what;
    Integer formTop;  // from the work area's top; -1: at its bottom
    Integer count;
    TLeftRight alignment;
    const char* where;  // "below", "above"
  };
  const Case cases[] = {
      {"room below", 0, 8, TAlignment::taLeftJustify, "below"},
      {"near the bottom", -1, 8, TAlignment::taLeftJustify, "above"},
      {"no room either way", 0, 75, TAlignment::taLeftJustify, "below"},
      {"right aligned", 0, 8, TAlignment::taRightJustify, "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Integer formHeight = 100;
    // -1 puts the form's bottom 10 pixels above the bottom of the work area. Otherwise formTop
    // counts down from the work area's top.
    const Integer top = c.formTop < 0 ? work.Bottom - formHeight - 10 : work.Top + c.formTop;
    form->SetBounds(work.Left, top, 400, formHeight);
    // 80 records let a count of 75 find room neither above nor below, and the grid still opens
    // below.
    TqxDBCustomLookupCombo* cb = combo(0, 10, 150, {}, 80);
    cb->SetDropDownCount(c.count);
    cb->SetDropDownAlignment(c.alignment);
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    const TPoint P = cb->ClientToScreen(TPoint{0, 0});
    const RECT g = windowRect(cb->Grid());
    // Below means the grid's top is one pixel above the combo's bottom, P.Y + Height - 1, so they
    // share a line.
    if (std::string(c.where) == "below") EXPECT_EQ(g.Top, P.Y + cb->Height() - 1);
    else EXPECT_EQ(g.Bottom - 1, P.Y) << "its last line overlaps the combo's first";
    // Right-aligned, the grid's right edge is one pixel past the combo's right edge.
    if (c.alignment == TAlignment::taRightJustify) EXPECT_EQ(g.Right, P.X + cb->Width() + 1);
    else EXPECT_EQ(g.Left, P.X) << "at the left edge of the combo and of the screen";
    EXPECT_GE(g.Right - g.Left, cb->Width() - 4);
    cb->CloseUp(false);
    cb->Free();
  }
}

TEST_F(QxLookupDropDown, ACombo20PixelsWideRunsTheBeforeEventAndStaysClosed) {
  // 20 is the edge. At width 20 the before event runs once, but no grid, no hook and no hint
  // change follow. At 21 all three follow.
  for (const Integer width : {20, 21}) {
    SCOPED_TRACE(width);
    TqxDBCustomLookupCombo* cb = combo(10, 10, width);
    TCounter before;
    cb->OnBeforeDropDown = TNotifyEvent(&before, &TCounter::Hit);
    Application->SetShowHint(true);
    open(cb);
    EXPECT_EQ(before.Hits, 1);
    EXPECT_EQ(isOpen(cb), width > 20);
    EXPECT_EQ(qxedits::LookupMouseHook != 0, width > 20);
    EXPECT_EQ(Application->ShowHint(), width <= 20);
    cb->CloseUp(false);
    cb->Free();
  }
}

TEST_F(QxLookupDropDown, WithoutALookupTableAWarningAndNothingElse) {
  // A bare probe with no lookup table shows one warning. The before event runs and OnDropDown does
  // not, and hints, hook and InDropDownEvent stay as they were.
  auto* cb = new TLookupProbe(form);
  cb->SetBounds(10, 10, 200, 25);
  cb->SetParent(form);
  TCounter before, dropped;
  cb->OnBeforeDropDown = TNotifyEvent(&before, &TCounter::Hit);
  cb->OnDropDown = TNotifyEvent(&dropped, &TCounter::Hit);
  Application->SetShowHint(true);
  open(cb);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Kind, u"MessageDlg");
  EXPECT_EQ(dialogLog()[0].Caption, u"Warning");
  EXPECT_EQ(dialogLog()[0].Text, u"No lookup table specified!");
  EXPECT_EQ(before.Hits, 1);
  EXPECT_EQ(dropped.Hits, 0);
  EXPECT_FALSE(isOpen(cb));
  EXPECT_TRUE(Application->ShowHint());
  EXPECT_EQ(qxedits::LookupMouseHook, static_cast<HHOOK>(0));
  EXPECT_FALSE(cb->InDropDownEvent);
}

TEST_F(QxLookupDropDown, HintsGoOffWhileOpenAndComeBackAsTheyWere) {
  // While the grid is open hints are off. After CloseUp they return to whatever they were before,
  // on or off.
  for (const bool hints : {true, false}) {
    SCOPED_TRACE(hints);
    TqxDBCustomLookupCombo* cb = combo();
    Application->SetShowHint(hints);
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    EXPECT_FALSE(Application->ShowHint());
    cb->CloseUp(true);
    EXPECT_FALSE(isOpen(cb));
    EXPECT_EQ(Application->ShowHint(), hints);
    cb->Free();
  }
}

TEST_F(QxLookupDropDown, AFailingOpeningLeavesItClosedWithHintsHookAndGuardAsBefore) {
  // Each case makes a different step of opening throw. Afterwards the error must reach the error
  // box exactly once, and the grid, hints, hook, InDropDownEvent and BeingAccurate must be as they
  // were before.
  struct Case {
    const char* what;
    std::function<void(TqxDBCustomLookupCombo*, TCounter&)> arrange;
  };
  const Case cases[] = {
      {"OnBeforeDropDown raises",
       [](TqxDBCustomLookupCombo* c, TCounter& h) { c->OnBeforeDropDown = TNotifyEvent(&h, &TCounter::Hit); }},
      {"OnDropDown raises",
       [](TqxDBCustomLookupCombo* c, TCounter& h) { c->OnDropDown = TNotifyEvent(&h, &TCounter::Hit); }},
      // Odd but kept: a width that is not a number raises the platform's
      // conversion error while the drop-down is placed.
      {"a column width that is not a number",
       [](TqxDBCustomLookupCombo* c, TCounter&) {
         c->SetUseTFields(false);
         c->Selected()->Clear();
         c->Selected()->Add(u"NAME\t寬\t客戶名稱");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLookupProbe* cb = combo();
    TCounter handler;
    handler.Raise = true;
    c.arrange(cb, handler);
    Application->SetShowHint(true);
    const Integer boxes = errorBoxes();
    open(cb);
    EXPECT_EQ(errorBoxes(), boxes + 1) << "the error reaches the error box once";
    EXPECT_FALSE(isOpen(cb));
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_EQ(qxedits::LookupMouseHook, static_cast<HHOOK>(0));
    EXPECT_FALSE(cb->InDropDownEvent);
    EXPECT_FALSE(cb->Grid()->BeingAccurate());
    cb->Free();
  }
}

// The hook posts CM_CANCELMODE without a sender; the platform's own
// cancel-mode messages name the control pressed.
Integer hookCancels(const UiFixture::MessageSpy& spy) {
  Integer n = 0;
  for (const auto& m : spy.Messages)
    if (m.Msg == CM_CANCELMODE && m.LParam == 0) ++n;
  // Counts only the spied messages that match. A cancel from the platform with a sender does not
  // count.
  return n;
}

TEST_F(QxLookupDropDown, TheHookClosesOnAPressOutsideAndNotOnOneInTheGridOrTheCombo) {
  auto* other = new TEdit(form);
  other->SetBounds(300, 300, 100, 22);
  other->SetParent(form);
  TqxDBCustomLookupCombo* cb = combo();
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  EXPECT_NE(qxedits::LookupMouseHook, static_cast<HHOOK>(0));
  {
    // This spy covers only the presses in the grid and in the combo, neither of which may post a
    // sender-less cancel.
    MessageSpy spy(cb);
    mouseDown(cb->Grid(), rowCentre(cb->Grid(), 1));
    pump();
    EXPECT_TRUE(isOpen(cb)) << "a press in the grid";
    mouseUp(cb->Grid(), rowCentre(cb->Grid(), 1));
    key(VK_F4);
    pump();
    ASSERT_TRUE(isOpen(cb));
    mouseDown(cb, TPoint{5, 5});
    pump();
    EXPECT_TRUE(isOpen(cb)) << "a press in the combo";
    mouseUp(cb, TPoint{5, 5});
    EXPECT_EQ(hookCancels(spy), 0);
  }
  // A fresh spy counts only the press in the other edit: exactly one hook cancel, then the grid
  // closes and the hook is cleared.
  MessageSpy spy(cb);
  mouseDown(other, TPoint{5, 5});
  pump();
  EXPECT_EQ(hookCancels(spy), 1);
  EXPECT_FALSE(isOpen(cb));
  EXPECT_EQ(qxedits::LookupMouseHook, static_cast<HHOOK>(0));
}

TEST_F(QxLookupDropDown, AnyCombosDestructorRemovesTheHookAndTheFocusChangeStillCloses) {
  auto* other = new TEdit(form);
  other->SetBounds(300, 300, 100, 22);
  other->SetParent(form);
  TqxDBCustomLookupCombo* a = combo();
  TqxDBCustomLookupCombo* b = combo(10, 60);
  open(a);
  ASSERT_TRUE(isOpen(a));
  // b was never opened, yet freeing it clears the shared hook while a is still open. a then closes
  // only through the focus change the click causes.
  b->Free();
  EXPECT_EQ(qxedits::LookupMouseHook, static_cast<HHOOK>(0)) << "odd but kept";
  EXPECT_TRUE(isOpen(a));
  click(other);
  pump();
  EXPECT_FALSE(isOpen(a));
}

TEST_F(QxLookupDropDown, MadeBeforeTheDialogsStartUpItRaisesTheGridsClearError) {
  // After finalizing, construction must throw EqxGridSetupError naming InitializeQxDialogs(). An
  // unchanged component count shows the half-built combo left nothing on the form. Initializing
  // again lets the rest of the test open a combo.
  FinalizeQxDialogs();
  const Integer components = form->ComponentCount();
  try {
    new TqxDBCustomLookupCombo(form);
    ADD_FAILURE() << "no error";
  } catch (const EqxGridSetupError& e) {
    EXPECT_NE(e.Message.find(u"InitializeQxDialogs()"), String::npos);
  }
  EXPECT_EQ(form->ComponentCount(), components) << "nothing half made stays behind";
  InitializeQxDialogs();
  TqxDBCustomLookupCombo* cb = combo();
  open(cb);
  EXPECT_TRUE(isOpen(cb));
}

TEST_F(QxLookupDropDown, TheListIsAGridWhoseParentIsALookupComboByName) {
  // The derived local class checks that qxIsKindOfNamed matches a subclass through its named
  // ancestor.
  class TDialogLike : public TqxDBCustomLookupCombo {
   public:
    using TqxDBCustomLookupCombo::TqxDBCustomLookupCombo;
  };
  TqxDBCustomLookupCombo* plain = combo();
  auto* derived = new TDialogLike(form);
  for (TqxDBCustomLookupCombo* c : {plain, static_cast<TqxDBCustomLookupCombo*>(derived)}) {
    EXPECT_EQ(c->Grid()->Parent(), c);
    EXPECT_TRUE(qxIsKindOfNamed(c->Grid()->Parent(), u"TqxDBCustomLookupCombo"));
    EXPECT_TRUE(qxIsKindOfNamed(c->Grid(), u"TqxCustomDBGrid"));
  }
}

}  // namespace

namespace {

// Pictures for a person to look at: the open drop-down over Chinese names
// with titles and lines, and the form behind it.
TEST_F(QxLookupDropDown, PicturesOfTheOpenDropDown) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  // Runs only when the variable names an output directory. It writes two PNG files there, named
  // with the shared prefix.
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TqxDBCustomLookupCombo* cb = combo(20, 20, 220, {LO::loTitles, LO::loColLines, LO::loRowLines}, 30);
  // CUST_NO starts at 1001, so "1004" is the fourth customer, row index 3.
  cb->SetValue(u"1004");
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  pump();
  const std::string base = std::string(dir) + "/qx-lookupcombo-";
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "form.png")));
  EXPECT_TRUE(SaveWindowToPng(cb->Grid()->Handle(), Utf8ToString(base + "dropdown.png")));
}

}  // namespace
