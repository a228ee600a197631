// The OLE drag started from the grid (the 3-pixel rule, the refusal, text
// and column drags into an in-process target, what a moved text gives up,
// the drop source of the service table) and the feedback of the grid's own
// row and column moves (the button, the arrows, the cursor, the vetoes,
// the edge scrolling, the release and a cancel).
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/OleDrag.h"

namespace {

class RecordingTarget : public TQYRDropTarget {
 public:
  std::vector<std::string> Got;

 protected:
  void DropText(TPoint, const String& T) override { Got.push_back("text:" + Text(T)); }
  void DropCol(TPoint, Integer C) override { Got.push_back("col:" + std::to_string(C)); }
  void DropRTF(TPoint, const String& R) override { Got.push_back("rtf:" + Text(R)); }
};

class DragMoveFeedbackTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    SetAcceptRTFDrop(false);
  }
  void TearDown() override {
    SetGridServices(TGridServices{});
    Screen->SetCursor(crDefault);
    CoreFixture::TearDown();
  }
  // A grid at the screen's top left on a form with room beside it, and a
  // second form on the right that takes drops.
  TProbeVynGrid* gridWithTarget(Integer cols = 6, Integer rows = 8) {
    // The forms of an earlier case leave the places to the new ones.
    if (form) form->Hide();
    if (to) to->Hide();
    TProbeVynGrid* g = makeGrid(cols, rows, 420, 200);
    for (Integer c = 0; c < cols; ++c)
      for (Integer r = 0; r < rows; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    for (Integer c = 0; c < cols; ++c) g->SetColWidths(c, 60);
    g->SetScrollBars(TScrollStyle::ssNone);
    form->SetBounds(0, 0, 460, 300);
    show(form);
    to = newForm(200, 150);
    to->SetBounds(600, 0, 220, 180);
    show(to);
    target = TComPtr<RecordingTarget>(new RecordingTarget);
    target->SetAcceptCols(true);
    RegisterDragDrop(to->Handle(), target.get());
    pump();
    return g;
  }
  static TPoint Centre(TProbeVynGrid* g, Integer c, Integer r) {
    const TRect x = g->CellRect(c, r);
    return {(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2};
  }
  // What the press on a selected cell leaves for the drag: the button is
  // down (on the form beside the grid, so that nothing selects), the
  // selection click and the press point are recorded.
  void pressForDrag(TProbeVynGrid* g, TPoint at) {
    const TPoint beside = form->ClientToScreen({440, 280});
    screenMove(beside);
    screenDown(beside);
    GridStateOf(*g).FSelectionClick = true;
    GridStateOf(*g).Clickposx = at.X;
    GridStateOf(*g).Clickposy = at.Y;
  }
  // Runs the drag from the cell (c, r): the pointer goes to the target
  // form and is released there, or Escape cancels.
  void dragFrom(TProbeVynGrid* g, Integer c, Integer r, bool escape = false, std::function<void()> during = {}) {
    const TPoint at = Centre(g, c, r);
    pressForDrag(g, at);
    const TPoint over = to->ClientToScreen({60, 60});
    whenIdle({[&] { screenMove(over); },
              [&] {
                if (during) during();
                screenMove(over);
              },
              [&] { escape ? key(VK_ESCAPE) : screenUp(over); }});
    EXPECT_TRUE(g->StartDragAtMove(at.X + 5, at.Y, c, r, false));
    if (escape) screenUp(over);
  }
  TForm* to = nullptr;
  TComPtr<RecordingTarget> target;
};

TEST_F(DragMoveFeedbackTest, ADragStartsOnlyMoreThanThreePixelsFromAPressOnASelectedCell) {
  struct Case {
    const char* name;
    Integer dx, dy;
    bool oleSource = true, selectionClick = true, overHandle = false, offCell = false;
    bool started;
  };
  const Case cases[] = {
      {"three right", 3, 0, true, true, false, false, false},
      {"three up", 0, -3, true, true, false, false, false},
      {"three both ways", 3, 3, true, true, false, false, false},
      {"four right", 4, 0, true, true, false, false, true},
      {"four down", 0, 4, true, true, false, false, true},
      {"no drop source", 9, 0, false, true, false, false, false},
      {"no press on a selected cell", 9, 0, true, false, false, false, false},
      {"on the resize handle", 9, 0, true, true, true, false, false},
      {"off the cells", 9, 0, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = makeFilled(6, 6);
    // A hidden column in front: the event names the real column and its text.
    g->HideColumn(1);
    g->DragDropSettings()->SetOleDropSource(c.oleSource);
    GridStateOf(*g).FSelectionClick = c.selectionClick;
    GridStateOf(*g).Clickposx = 100;
    GridStateOf(*g).Clickposy = 50;
    std::vector<std::string> asked;
    auto h = Handle(g->OnOleDrag, [&](TObject*, Integer ARow, Integer ACol, const String& data, bool& Allow) {
      asked.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + Text(data));
      Allow = false;
    });
    const bool done = g->StartDragAtMove(100 + c.dx, 50 + c.dy, c.offCell ? -1 : 2, 3, c.overHandle);
    EXPECT_EQ(done, c.started) << c.name;
    EXPECT_EQ(asked, c.started ? std::vector<std::string>{"3,3 3,3"} : std::vector<std::string>{}) << c.name;
    // A refused drag goes on as a selection drag; the press is used up.
    EXPECT_EQ(g->GridState() == gsSelecting, c.started) << c.name;
    EXPECT_EQ(GridStateOf(*g).FSelectionClick, c.selectionClick && !c.started) << c.name;
  }
}

TEST_F(DragMoveFeedbackTest, AMovedTextGivesUpItsCellsAsTheSettingsSay) {
  struct Case {
    const char* name;
    bool removeRows, rowSelect, copyAlways, ctrl, escape;
    std::string cell22;  // the text left at (2, 2)
    Integer rows;        // RowCount afterwards
    std::vector<Integer> stops;
  };
  const Case cases[] = {
      {"moved: cells emptied", false, false, false, false, false, "", 8, {DROPEFFECT_MOVE}},
      {"moved with OleRemoveRows and row select: rows removed",
       true,
       true,
       false,
       false,
       false,
       "2,4",
       6,
       {DROPEFFECT_MOVE}},
      {"moved with OleCopyAlways: kept", false, false, true, false, false, "2,2", 8, {DROPEFFECT_MOVE}},
      {"copied: kept", false, false, false, true, false, "2,2", 8, {DROPEFFECT_COPY}},
      {"cancelled: kept, no stop", false, false, false, false, true, "2,2", 8, {}},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = gridWithTarget();
    g->DragDropSettings()->SetOleDropSource(true);
    g->DragDropSettings()->SetOleRemoveRows(c.removeRows);
    g->DragDropSettings()->SetOleCopyAlways(c.copyAlways);
    if (c.rowSelect) g->SetOptions(g->Options() + goRowSelect);
    g->SetSelection(TGridRect{1, 2, 2, 3});
    std::vector<Integer> stops;
    auto stop = Handle(g->OnOleDragStop, [&](TObject*, Integer effect) { stops.push_back(effect); });
    std::vector<std::string> started;
    auto start = Handle(g->OnOleDragStart, [&](TObject*, Integer ARow, Integer ACol) {
      started.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
    });
    if (c.ctrl) keyDown(VK_CONTROL);
    dragFrom(g, 2, 2, c.escape);
    if (c.ctrl) keyUp(VK_CONTROL);
    EXPECT_EQ(started, std::vector<std::string>{"2,2"}) << c.name;
    EXPECT_EQ(Text(g->GetCellsDirect(2, 2)), c.cell22) << c.name;
    EXPECT_EQ(g->RowCount(), c.rows) << c.name;
    EXPECT_EQ(stops, c.stops) << c.name;
    if (!c.escape) {
      ASSERT_FALSE(target->Got.empty()) << c.name;
      EXPECT_EQ(target->Got[0].rfind("text:", 0), 0u) << c.name;
    }
    // Nothing of the drag stays on the screen.
    EXPECT_EQ(GridStateOf(*g).MoveForm, nullptr) << c.name;
    EXPECT_FALSE(GridStateOf(*g).MoveButton->Visible()) << c.name;
  }
}

TEST_F(DragMoveFeedbackTest, AColumnDragCarriesTheRealIndexUnderAButtonAsWideAsTheShownColumn) {
  TProbeVynGrid* g = gridWithTarget(7, 6);
  g->DragDropSettings()->SetOleDropSource(true);
  g->DragDropSettings()->SetOleColumnDragDrop(true);
  g->DragDropSettings()->SetShowCells(false);
  g->SetColWidths(1, 20);
  g->SetColWidths(3, 90);
  g->SetColWidths(4, 40);
  // Shown column 2 is real column 3, 90 wide; real column 3 as a shown
  // index is another column, 40 wide.
  g->HideColumn(1);
  ASSERT_EQ(g->ColWidths(2), 90);
  Integer width = 0;
  bool shown = false;
  std::string caption;
  std::vector<Integer> stops;
  auto stop = Handle(g->OnOleDragStop, [&](TObject*, Integer effect) { stops.push_back(effect); });
  dragFrom(g, 2, 0, false, [&] {
    shown = GridStateOf(*g).MoveButton->Visible();
    width = GridStateOf(*g).MoveButton->Width();
    caption = Text(GridStateOf(*g).MoveButton->Caption());
  });
  EXPECT_EQ(target->Got, std::vector<std::string>{"col:3"});
  EXPECT_TRUE(shown);
  EXPECT_EQ(width, 90);
  EXPECT_EQ(caption, "3,0");
  EXPECT_EQ(stops, std::vector<Integer>{DROPEFFECT_MOVE});
  EXPECT_FALSE(GridStateOf(*g).MoveButton->Visible());
}

TEST_F(DragMoveFeedbackTest, ADragTheDragLoopCannotRunChangesNothingAndReportsNoStop) {
  TProbeVynGrid* outer = gridWithTarget();
  outer->DragDropSettings()->SetOleDropSource(true);
  // A second grid whose drag starts while the first one's runs: the drag
  // loop refuses it.
  auto* inner = new TProbeVynGrid(form);
  inner->SetParent(form);
  inner->SetBounds(0, 210, 300, 60);
  inner->SetRowCount(3);
  inner->SetCells(2, 1, u"kept");
  inner->DragDropSettings()->SetOleDropSource(true);
  std::vector<Integer> stops;
  auto stop = Handle(inner->OnOleDragStop, [&](TObject*, Integer effect) { stops.push_back(effect); });
  bool ran = false;
  dragFrom(outer, 2, 2, false, [&] {
    inner->SetSelection(TGridRect{2, 1, 2, 1});
    GridStateOf(*inner).FSelectionClick = true;
    GridStateOf(*inner).Clickposx = 0;
    GridStateOf(*inner).Clickposy = 0;
    ran = inner->StartDragAtMove(20, 0, 2, 1, false);
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(stops.empty());
  EXPECT_EQ(Text(inner->GetCellsDirect(2, 1)), "kept");
}

class CountedSource : public TQYRDropSource {
 public:
  explicit CountedSource(Integer& Alive) : alive_(Alive) { ++alive_; }
  ~CountedSource() override { --alive_; }
  Integer Queries = 0;

 protected:
  void QueryDrag() override { ++Queries; }

 private:
  Integer& alive_;
};

TEST_F(DragMoveFeedbackTest, TheDropSourceComesFromTheServiceTableAndGoesWithTheDrag) {
  TProbeVynGrid* g = gridWithTarget();
  g->DragDropSettings()->SetOleDropSource(true);
  Integer alive = 0, made = 0, queries = 0;
  TVynStringGrid* askedFor = nullptr;
  CountedSource* last = nullptr;
  TGridServices s;
  s.CreateDropSource = [&](TVynStringGrid* Grid) -> TQYRDropSource* {
    askedFor = Grid;
    ++made;
    last = new CountedSource(alive);
    return last;
  };
  SetGridServices(s);
  dragFrom(g, 2, 2, false, [&] { queries = last ? last->Queries : 0; });
  EXPECT_EQ(made, 1);
  EXPECT_EQ(askedFor, g);
  EXPECT_GT(queries, 0);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(target->Got.empty());
}

// ---- The feedback of the grid's own moves ----

class MoveFeedbackTest : public DragMoveFeedbackTest {
 protected:
  // A move begun by a press on the cell (c, r) of the fixed row or
  // column; what the press records for it is set as it would be.
  void beginMove(TProbeVynGrid* g, Integer c, Integer r) {
    const bool columns = r == 0;
    g->SetOptions(g->Options() + (columns ? goColMoving : goRowMoving));
    g->DragDropSettings()->SetShowCells(false);
    const TPoint at = Centre(g, c, r);
    mouseDown(g, at);
    EXPECT_EQ(g->GridState(), columns ? gsColMoving : gsRowMoving);
    GridStateOf(*g).Movecell = columns ? c : r;
    GridStateOf(*g).FMoveColInd = -1;
    GridStateOf(*g).FMoveRowInd = -1;
    GridStateOf(*g).Clickposx = at.X;
    GridStateOf(*g).Clickposy = at.Y;
    GridStateOf(*g).MoveOfsX = at.X - g->CellRect(c, r).Left;
    GridStateOf(*g).MoveOfsY = at.Y - g->CellRect(c, r).Top;
  }
  // A column move begun on the header of column 2.
  TProbeVynGrid* movingColumn(Integer cols = 7) {
    TProbeVynGrid* g = gridWithTarget(cols, 6);
    beginMove(g, 2, 0);
    return g;
  }
  // The pointer over column c of the header, as a move reports it.
  void over(TProbeVynGrid* g, Integer c) {
    const TPoint p = Centre(g, c, 0);
    g->MoveFeedback(p.X, p.Y, c, 0);
  }
};

TEST_F(MoveFeedbackTest, TheButtonFollowsAndTheArrowsMarkThePreviousTargetOnItsFarSide) {
  TProbeVynGrid* g = movingColumn();
  over(g, 4);
  EXPECT_TRUE(GridStateOf(*g).MoveButton->Visible());
  EXPECT_TRUE(GridStateOf(*g).MoveButton->Enabled());
  EXPECT_EQ(Text(GridStateOf(*g).MoveButton->Caption()), "2,0");
  EXPECT_EQ(GridStateOf(*g).MoveButton->Width(), g->ColWidths(2));
  const TPoint p = Centre(g, 4, 0);
  const TPoint want = g->ClientToScreen({p.X - GridStateOf(*g).MoveOfsX, p.Y - GridStateOf(*g).MoveOfsY});
  EXPECT_EQ(GridStateOf(*g).MoveButton->Left(), want.X);
  EXPECT_EQ(GridStateOf(*g).MoveButton->Top(), want.Y);
  EXPECT_EQ(Screen->Cursor(), crDrag);
  // No target before the first move: no arrows yet.
  EXPECT_FALSE(GridStateOf(*g).ArwU->Visible());
  struct Case {
    Integer next;    // where the pointer goes
    Integer marked;  // the previous target the arrows mark
    bool rightEdge;  // on the target's right edge (beyond the moved column)
  };
  const Case cases[] = {{5, 4, true}, {1, 5, true}, {3, 1, false}};
  for (const Case& c : cases) {
    over(g, c.next);
    const TRect r = g->CellRect(c.marked, 0);
    const TPoint tl = g->ClientToScreen({r.Left, r.Top}), br = g->ClientToScreen({r.Right, r.Bottom});
    const Integer xa = c.rightEdge ? tl.X + g->ColWidths(c.marked) : tl.X;
    EXPECT_TRUE(GridStateOf(*g).ArwU->Visible()) << c.next;
    EXPECT_TRUE(GridStateOf(*g).ArwD->Visible()) << c.next;
    EXPECT_EQ(GridStateOf(*g).ArwU->Left(), xa - 5) << c.next;
    EXPECT_EQ(GridStateOf(*g).ArwU->Top(), br.Y) << c.next;
    EXPECT_EQ(GridStateOf(*g).ArwD->Left(), xa - 5) << c.next;
    EXPECT_EQ(GridStateOf(*g).ArwD->Top(), tl.Y - 8) << c.next;
  }
  g->SetArrowColor(clRed);
  EXPECT_EQ(g->ArrowColor(), clRed);
  EXPECT_EQ(GridStateOf(*g).ArwL->Color(), clRed);
  g->Perform(WM_CANCELMODE, 0, 0);
}

TEST_F(MoveFeedbackTest, TheReleaseMovesTheColumnUnlessTheTargetWasRefused) {
  for (bool refuse : {false, true}) {
    TProbeVynGrid* g = movingColumn();
    auto moving = Handle(g->OnColumnMoving, [&](TObject*, Integer ACol, bool& Allow) {
      if (refuse && ACol == 4) Allow = false;
    });
    over(g, 3);
    over(g, 4);
    EXPECT_EQ(Screen->Cursor(), refuse ? crNoDrop : crDrag) << refuse;
    EXPECT_TRUE(g->EndRowColMove(4, 0)) << refuse;
    EXPECT_EQ(Text(g->GetCellsDirect(4, 1)), refuse ? "4,1" : "2,1") << refuse;
    EXPECT_EQ(g->GridState(), gsNormal) << refuse;
    EXPECT_EQ(Screen->Cursor(), crDefault) << refuse;
    EXPECT_FALSE(GridStateOf(*g).MoveButton->Visible()) << refuse;
    EXPECT_FALSE(GridStateOf(*g).MoveButton->Enabled()) << refuse;
    // The platform's release that follows moves nothing more.
    mouseUp(g, Centre(g, 4, 0));
    EXPECT_EQ(Text(g->GetCellsDirect(4, 1)), refuse ? "4,1" : "2,1") << refuse;
    EXPECT_FALSE(g->EndRowColMove(4, 0)) << refuse;
  }
}

TEST_F(MoveFeedbackTest, AVetoOrACancelEndsTheMoveAndClearsItsFeedback) {
  for (const char* how : {"veto", "cancel", "cancel over a refused target", "raising handler"}) {
    TProbeVynGrid* g = movingColumn();
    auto moving = Handle(g->OnColumnMoving, [&](TObject*, Integer, bool& Allow) {
      Allow = std::string(how) != "cancel over a refused target";
    });
    over(g, 3);
    over(g, 4);
    ASSERT_TRUE(GridStateOf(*g).MoveButton->Visible()) << how;
    if (std::string(how) == "veto") {
      auto veto = Handle(g->OnColumnMove, [](TObject*, Integer, bool& Allow) { Allow = false; });
      over(g, 5);
      g->OnColumnMove = TColumnSizeEvent();
    } else if (std::string(how) == "raising handler") {
      auto raise = Handle(g->OnColumnMoving, [](TObject*, Integer, bool&) { throw Exception(u"no"); });
      EXPECT_THROW(over(g, 5), Exception);
      g->OnColumnMoving = TColumnSizeEvent();
    } else {
      g->Perform(WM_CANCELMODE, 0, 0);
    }
    EXPECT_EQ(g->GridState(), gsNormal) << how;
    EXPECT_EQ(Screen->Cursor(), crDefault) << how;
    EXPECT_FALSE(GridStateOf(*g).MoveButton->Visible()) << how;
    EXPECT_FALSE(GridStateOf(*g).MoveButton->Enabled()) << how;
    EXPECT_FALSE(GridStateOf(*g).ArwU->Visible()) << how;
    mouseUp(g, Centre(g, 5, 0));
    EXPECT_EQ(Text(g->GetCellsDirect(5, 1)), "5,1") << how;
  }
}

TEST_F(MoveFeedbackTest, ARightButtonReleasedDuringAMoveDoesNothing) {
  TProbeVynGrid* g = movingColumn();
  over(g, 4);
  Integer ups = 0;
  auto up = Handle(g->OnMouseUp, [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++ups; });
  g->Perform(WM_RBUTTONUP, 0, PointToLParam(Centre(g, 4, 0)));
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(g->GridState(), gsColMoving);
  EXPECT_TRUE(GridStateOf(*g).MoveButton->Visible());
  g->Perform(WM_CANCELMODE, 0, 0);
  g->Perform(WM_RBUTTONUP, 0, PointToLParam(Centre(g, 4, 0)));
  EXPECT_EQ(ups, 1);
}

TEST_F(MoveFeedbackTest, AMoveLeftOfTheFixedColumnsScrollsOneColumnPerMove) {
  TProbeVynGrid* g = movingColumn(12);
  g->SetLeftCol(4);
  const Integer y = Centre(g, 1, 0).Y;
  std::vector<Integer> lefts;
  for (Integer i = 0; i < 4; ++i) {
    g->MoveFeedback(5, y, 0, 0);
    lefts.push_back(g->LeftCol());
  }
  EXPECT_EQ(lefts, (std::vector<Integer>{3, 2, 1, 1}));
  g->Perform(WM_CANCELMODE, 0, 0);
}

TEST_F(MoveFeedbackTest, NoArrowsMarkAFloatingFooterRow) {
  TProbeVynGrid* g = gridWithTarget(4, 6);
  g->FloatingFooter()->SetVisible(true);
  beginMove(g, 0, 2);
  const Integer last = g->RowCount() - 1;
  auto overRow = [&](Integer r) {
    const TPoint p = Centre(g, 1, r);
    g->MoveFeedback(p.X, p.Y, 1, r);
  };
  overRow(3);
  overRow(4);
  EXPECT_TRUE(GridStateOf(*g).ArwL->Visible());
  overRow(last);
  overRow(4);
  EXPECT_FALSE(GridStateOf(*g).ArwL->Visible());
  EXPECT_FALSE(GridStateOf(*g).ArwR->Visible());
  g->Perform(WM_CANCELMODE, 0, 0);
}

}  // namespace

TEST_F(MoveFeedbackTest, AHeaderDraggedWithItsPictureKeepsTheMouseAndMovesTheColumnOnRelease) {
  // Through the real input path: the picture of the dragged cells appears
  // at the first move and must not take the mouse from the grid.
  for (const bool showCells : {true, false}) {
    TProbeVynGrid* g = gridWithTarget(7, 6);
    g->SetOptions(g->Options() + goColMoving);
    g->DragDropSettings()->SetShowCells(showCells);
    mouseDown(g, Centre(g, 2, 0));
    const HWND active = GetActiveWindow();
    for (Integer c : {3, 4}) mouseMove(g, Centre(g, c, 0));
    EXPECT_EQ(g->GridState(), gsColMoving) << showCells;
    EXPECT_EQ(GetCapture(), g->Handle()) << showCells;
    EXPECT_EQ(GetActiveWindow(), active) << showCells;
    EXPECT_EQ(GridStateOf(*g).MoveForm != nullptr, showCells);
    EXPECT_TRUE(GridStateOf(*g).ArwU->Visible()) << showCells;
    mouseUp(g, Centre(g, 4, 0));
    EXPECT_EQ(g->GridState(), gsNormal) << showCells;
    EXPECT_EQ(GridStateOf(*g).MoveForm, nullptr) << showCells;
    EXPECT_EQ(Screen->Cursor(), crDefault) << showCells;
    EXPECT_EQ(Text(g->GetCellsDirect(4, 1)), "2,1") << showCells;
  }
}
