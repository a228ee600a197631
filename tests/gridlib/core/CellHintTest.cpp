// The hint a cell gives when the application asks (CM_HINTSHOW): its
// text and place by kind, and stale hints dropped when the mouse moves on.
#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/SysUtils.h"

namespace {

class CellHintTest : public CoreFixture {
 protected:
  // Asks the grid as the application's hint machinery does, with the mouse
  // at At (client coordinates); HintPos comes back in client coordinates.
  THintInfo ask(TProbeVynGrid* g, TPoint At, const String& ownHint = String()) {
    THintInfo info;
    info.HintControl = g;
    info.CursorPos = At;
    info.HintStr = ownHint;
    info.HintWindowClass = THintWindow::StaticClass();
    // Seeded with red, so finding the grid's HintColor afterwards shows that the grid set it.
    info.HintColor = clRed;
    answer = g->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    // The grid answers in screen coordinates; converting back lets the cases compare against
    // CellRect.
    info.HintPos = g->ScreenToClient(info.HintPos);
    return info;
  }
  // Starts at -1 so that a reply of 0 has to come from the grid.
  LRESULT answer = -1;
};

TEST_F(CellHintTest, HintTextAndPlaceFollowTheCellsKind) {
  struct TCase {
    const char* name;
    std::function<void(TProbeVynGrid*)> setup;
    std::string text;
    // Expected place from the cell's rectangle R.
    std::function<TPoint(const TRect&)> place;
    bool markupWindow;
  };
  // Each case sets up cell (2,2) and asks with the mouse 3 pixels inside its corner and the grid's
  // own hint "own". It then checks the text, the place relative to the cell's rectangle and the
  // window class.
  const TCase cases[] = {
      {"plain cell without settings: the grid's own hint, below the cell", [](TProbeVynGrid*) {}, "own",
       [](const TRect& R) {
         // Without any cell setting, the hint stays the one passed in and stands 6 pixels under
         // the cell.
         return TPoint{R.Left, R.Bottom + 6};
       },
       false},
      {"comment at the top-right corner", [](TProbeVynGrid* g) { g->AddComment(2, 2, u"a note"); }, "a note",
       [](const TRect& R) {
         return TPoint{R.Right, R.Top};
       },
       false},
      {"cell text over the cell",
       [](TProbeVynGrid* g) {
         g->SetHintShowCells(true);
         // HintShowCells strips the markup, so the hint reads "bold words".
         g->SetCells(2, 2, u"<b>bold</b> words");
       },
       "bold words",
       [](const TRect& R) {
         return TPoint{R.Left, R.Top};
       },
       false},
      {"cell text as stored with HTMLHint, in the markup window",
       [](TProbeVynGrid* g) {
         g->SetHintShowCells(true);
         // HTMLHint keeps the markup and switches to the markup hint window.
         g->SetHTMLHint(true);
         g->SetCells(2, 2, u"<b>bold</b> words");
       },
       "<b>bold</b> words",
       [](const TRect& R) {
         return TPoint{R.Left, R.Top};
       },
       true},
      {"large text that does not fit",
       [](TProbeVynGrid* g) {
         g->SetHintShowLargeText(true);
         // The text is longer than the column, so the whole text becomes the hint; two letters fit
         // and leave the own hint in place.
         g->SetCells(2, 2, u"a text far too long for a column of sixty-four pixels");
       },
       "a text far too long for a column of sixty-four pixels",
       [](const TRect& R) {
         return TPoint{R.Left, R.Top};
       },
       false},
      {"large text that fits keeps the grid's own hint",
       [](TProbeVynGrid* g) {
         g->SetHintShowLargeText(true);
         g->SetCells(2, 2, u"ab");
       },
       "own",
       [](const TRect& R) {
         return TPoint{R.Left, R.Bottom + 6};
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(5, 6);
    c.setup(g);
    const TRect R = g->CellRect(2, 2);
    const THintInfo info = ask(g, {R.Left + 3, R.Top + 3}, u"own");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Text(info.HintStr), c.text);
    EXPECT_EQ(info.HintPos, c.place(R));
    EXPECT_EQ(info.HintColor, g->HintColor());
    EXPECT_EQ(info.HintWindowClass == THTMLHintWindow::StaticClass(), c.markupWindow);
    // The grid remembers the cell it hinted, which the mouse-move tests below rely on.
    EXPECT_EQ(GridStateOf(*g).FLastHintPos, (TPoint{2, 2}));
    DropAllWindows();
  }
}

TEST_F(CellHintTest, AnchorHintStandsBesideTheMouseWithItsTitleOrTheAnchor) {
  struct TCase {
    const char* name;
    String cell;
    std::string hint;
  };
  const TCase cases[] = {
      {"title", u"<a href=\"go:1\" title=\"Open the order\">order</a>", "Open the order"},
      {"no title: the anchor", u"<a href=\"go:1\">order</a>", "go:1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(5, 6);
    g->SetColWidths(2, 150);
    g->SetAnchorHint(true);
    g->SetCells(2, 2, c.cell);
    std::vector<std::string> asked;
    // The handler receives the row before the column; the record lists the column first.
    auto h = Handle(g->OnAnchorHint, [&](TObject*, Integer r, Integer col, String& a) {
      asked.push_back(std::to_string(col) + "," + std::to_string(r) + " " + Text(a));
    });
    const TRect R = g->CellRect(2, 2);
    const TPoint at{R.Left + 6, (R.Top + R.Bottom) / 2};
    const THintInfo info = ask(g, at);
    EXPECT_EQ(Text(info.HintStr), c.hint);
    // The anchor hint stands 8 pixels right of and 16 pixels above the mouse, not at the cell.
    EXPECT_EQ(info.HintPos, (TPoint{at.X + 8, at.Y - 16}));
    // The event is raised exactly once, with the text that is then shown.
    EXPECT_EQ(asked, (std::vector<std::string>{"2,2 " + c.hint}));
    DropAllWindows();
  }
}

TEST_F(CellHintTest, OffTheCellsOnlyTheColourIsSet) {
  TProbeVynGrid* g = makeGrid(3, 3, 400, 300);
  show(form);
  g->SetHintShowCells(true);
  // The grid's 3 by 3 cells end well before (390,290), so no cell is hit. The hint string stays as
  // given and no cell is recorded.
  const THintInfo info = ask(g, {390, 290}, u"own");
  EXPECT_EQ(Text(info.HintStr), "own");
  EXPECT_EQ(info.HintColor, g->HintColor());
  EXPECT_EQ(GridStateOf(*g).FLastHintPos, (TPoint{-1, -1}));
}

TEST_F(CellHintTest, HintRequestRecordsTheGridsFontNameForTheHintWindow) {
  TProbeVynGrid* g = shown(5, 6);
  g->Font()->SetName(u"DejaVu Serif");
  ask(g, {5, 5});
  // Asking records the grid's font name in a shared setting that the hint window reads.
  EXPECT_EQ(Text(VynGridHintFontName()), "DejaVu Serif");
}

TEST_F(CellHintTest, ColumnsBehindHiddenOnesHintTheirOwnText) {
  TProbeVynGrid* g = makeFilled(6, 5);
  g->SetHintShowCells(true);
  // With columns 1 and 2 hidden, display column 1 shows what column 3 holds, and the hint follows
  // it: "3,2".
  g->HideColumns(1, 2);
  g->SetScrollBars(TScrollStyle::ssNone);
  show(form);
  const TRect R = g->CellRect(1, 2);
  EXPECT_EQ(Text(ask(g, {R.Left + 3, R.Top + 3}).HintStr), "3,2");
}

TEST_F(CellHintTest, MovingToAnotherCellDropsTheShownHint) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetHintShowCells(true);
  const TRect R = g->CellRect(2, 2);
  mouseMove(g, {R.Left + 3, R.Top + 3});
  ask(g, {R.Left + 3, R.Top + 3});
  ASSERT_EQ(GridStateOf(*g).FLastHintPos, (TPoint{2, 2}));
  // A move within the same cell keeps the recorded hint cell; the move into column 3 clears it to
  // (-1,-1).
  mouseMove(g, {R.Left + 6, R.Top + 3});
  EXPECT_EQ(GridStateOf(*g).FLastHintPos, (TPoint{2, 2}));
  const TRect next = g->CellRect(3, 2);
  mouseMove(g, {next.Left + 3, next.Top + 3});
  EXPECT_EQ(GridStateOf(*g).FLastHintPos, (TPoint{-1, -1}));
}

TEST_F(CellHintTest, MovingToAnotherCellPopsTheBalloonOfTheLastOne) {
  TProbeVynGrid* g = shown(5, 6);
  g->Balloon()->SetEnable(true);
  // The balloon's window (a tool tip of the test's own while none exists).
  HWND made = 0;
  // Creates a tool tip window only if the grid has none yet; the end of the test sets it back to 0
  // and destroys it.
  if (!GridStateOf(*g).FHToolTip) {
    made = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 10, 10, g->Handle(), 0, HInstance, nullptr);
    GridStateOf(*g).FHToolTip = made;
  }
  MessageSpy spy(GridStateOf(*g).FHToolTip);
  const TRect R = g->CellRect(2, 2);
  mouseMove(g, {R.Left + 3, R.Top + 3});
  // Marks cell (2,2) as the one whose balloon is up, without showing one.
  GridStateOf(*g).FLastBalloonPos = TPoint{2, 2};
  spy.Clear();
  mouseMove(g, {R.Left + 6, R.Top + 3});
  // A move inside the same cell sends no TTM_POP; moving to (3,3) sends exactly one and clears the
  // position.
  EXPECT_TRUE(spy.Only({TTM_POP}).empty());
  EXPECT_EQ(GridStateOf(*g).FLastBalloonPos, (TPoint{2, 2}));
  mouseMove(g, {g->CellRect(3, 3).Left + 3, g->CellRect(3, 3).Top + 3});
  EXPECT_EQ(spy.Only({TTM_POP}).size(), 1u);
  EXPECT_EQ(GridStateOf(*g).FLastBalloonPos, (TPoint{-1, -1}));
  if (made) {
    GridStateOf(*g).FHToolTip = 0;
    DestroyWindow(made);
  }
}

TEST_F(CellHintTest, TheBalloonOpensOverTheCellThePointerRestsOnAndFollowsItToTheNext) {
  TProbeVynGrid* g = shown(5, 6);
  // With a 100 ms delay, the pointer rests through two moves and the balloon is still hidden.
  // After 150 ms it is shown over that cell.
  g->Balloon()->SetInitialDelay(100);
  g->Balloon()->SetEnable(true);
  ASSERT_NE(GridStateOf(*g).FHToolTip, HWND(0));
  g->AddBalloon(3, 3, u"Count", u"twenty-four boxes", TBalloonIcon::biInfo);
  g->AddBalloon(1, 1, u"Count", u"six crates", TBalloonIcon::biInfo);
  // Each move of the grid pops a balloon of another cell; a balloon still
  // waiting for its delay must survive that and open when the delay ends.
  // The second cell lies above the first one's balloon, which opens below
  // the pointer.
  for (const TPoint cell : {TPoint{3, 3}, TPoint{1, 1}}) {
    SCOPED_TRACE(cell.X);
    const TRect R = g->CellRect(cell.X, cell.Y);
    mouseMove(g, {R.Left + 3, R.Top + 3});
    mouseMove(g, {R.Left + 6, R.Top + 3});
    EXPECT_FALSE(IsWindowVisible(GridStateOf(*g).FHToolTip));
    advance(150);
    EXPECT_TRUE(IsWindowVisible(GridStateOf(*g).FHToolTip));
    EXPECT_EQ(GridStateOf(*g).FLastBalloonPos, cell);
  }
}

}  // namespace
