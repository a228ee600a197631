// The mouse over the data-aware grid and its bars: the thumb dragged on
// the real vertical bar, the horizontal bar with a background picture, the
// MDI child focus rule, the URL hover cursor, hot titles under themes, and
// the cell hints with their timer on the virtual clock.
#include <gtest/gtest.h>

#include <functional>

#include "QxGridTestSupport.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ActnList.h"

namespace {

using QO = TqxDBGridOption;

// The grid with its hover state in reach.
class TProbeGrid : public TqxDBGrid {
 public:
  explicit TProbeGrid(TComponent* AOwner) : TqxDBGrid(AOwner) {}
  using TqxCustomDBGrid::HintTimerCount;
  using TqxCustomDBGrid::HintWindow;
  using TqxCustomDBGrid::MouseOverGroupChild;
  using TqxCustomDBGrid::titleLastMouseX;
  using TqxCustomDBGrid::titleLastMouseY;
  // A hint window that exists but has no window handle, or whose window is hidden, counts as not
  // shown, so the tests can ask this at any time, before any hint was made or after one was
  // hidden.
  bool HintShown() const {
    return HintWindow && HintWindow->HandleAllocated() && IsWindowVisible(HintWindow->Handle());
  }
};

class QxHover : public QxGridFixture {
 protected:
  // Customers with a narrow name column (its texts do not fit) beside
  // wide ones.
  template <class G = TProbeGrid>
  G* hintGrid(Integer Records = 10) {
    customers(Records);
    auto* made = new G(form);
    grid = made;
    grid->SetBounds(0, 0, 600, 300);
    grid->SetParent(form);
    // With UseTFields off, the Selected lines give the columns, not the fields' own display
    // properties.
    grid->SetUseTFields(false);
    // The list is kept in the fixture member, so it lives as long as the fixture and not only as
    // long as this call.
    lines = qxtest::List({u"CORP_ID\t10\t編號", u"CORP_NAME\t2\t名稱", u"CITY\t8\t城市"});
    grid->SetSelected(lines.get());
    grid->SetDataSource(source);
    // Hints are switched on last, on top of the default options, so every hint test starts with
    // them on. One test later takes the option away again.
    grid->SetOptions(grid->Options() + QO::dgShowCellHint);
    show(form);
    return made;
  }
  // Col and Row are grid cells, and row 0 is the title row. The mouse goes to the centre of the
  // cell, in the grid's client coordinates.
  void over(Integer Col, Integer Row) { mouseMove(grid, centre(grid, Col, Row)); }

  TProbeGrid* grid = nullptr;
  qxtest::Owned<TStringList> lines;
};

}  // namespace

// A 1000-record set makes the scroll range at least 999. The press lands just below the top arrow,
// where the thumb sits while record 1 is current. The two idle steps run during the drag: the
// first moves the thumb to the middle of the bar, and the second reads the record before releasing
// the button there. The middle of the bar should then land somewhere between records 300 and 700.
TEST_F(QxHover, DraggingTheRealThumbMovesToTheRecordWhereItWasDropped) {
  auto* set = new TTestSet(form, 1000);
  source->SetDataSet(set);
  auto* g = makeGrid();
  g->SetShowVertScrollBar(true);
  show(form);
  pump();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(g->Handle(), SB_VERT, &si));
  ASSERT_GE(si.nMax, 999);
  RECT wr;
  GetWindowRect(g->Handle(), &wr);
  // Ten pixels in from the window's right edge falls on the vertical bar, not on the client area.
  const Integer barX = wr.Right - 10, arrow = GetSystemMetrics(SM_CYVSCROLL);
  const Integer thumbY = wr.Top + arrow + 6;
  const TPoint middle{barX, (wr.Top + wr.Bottom) / 2};
  Integer whileTracking = 0;
  screenMove({barX, thumbY});
  whenIdle({[&] { screenMove(middle); }, [&] {
              whileTracking = set->Id();
              screenUp(middle);
            }});
  screenDown({barX, thumbY});
  pump();
  EXPECT_EQ(whileTracking, 1) << "tracking moves nothing";
  EXPECT_GT(set->Id(), 300) << "the record of the thumb's final place";
  EXPECT_LT(set->Id(), 700);
}

// Freeing the picture and the bitmap right after they are handed over shows that the grid keeps
// its own copy. With data cells filled by the picture, one SB_LINERIGHT must move LeftCol by
// exactly one. The update region must then start at 0,0 and reach the full client width, not just
// the strip that came into view.
TEST_F(QxHover, WithABackgroundPictureTheHorizontalBarRepaintsTheWholeGridAndHidesTheEditor) {
  customers(5);
  auto* g = makeGrid(300, 200);
  g->SetOptions(g->Options() + QO::dgAlwaysShowEditor);
  show(form);
  auto* bitmap = Create<TBitmap>();
  bitmap->SetSize(16, 16);
  auto* picture = Create<TPicture>();
  picture->SetGraphic(bitmap);
  g->PaintOptions()->SetBackgroundOptions({TqxBackgroundOption::coFillDataCells});
  g->PaintOptions()->SetBackgroundBitmap(picture);  // takes a copy
  picture->Free();
  bitmap->Free();
  g->SetFocus();
  pump();
  ASSERT_TRUE(g->PaintOptions()->HaveBackgroundForDataCells());
  ASSERT_NE(g->InplaceEditor(), nullptr);
  const Integer left = g->LeftCol();
  SendMessage(g->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  EXPECT_EQ(g->LeftCol(), left + 1);
  RECT update{};
  GetUpdateRect(g->Handle(), &update, FALSE);
  EXPECT_EQ(update.Left, 0);
  EXPECT_EQ(update.Top, 0);
  EXPECT_GE(update.Right, g->ClientWidth()) << "a picture cannot be scrolled by copying";
  // Width() + 10 puts the in-place editor beyond the grid's right edge while its cell is scrolled
  // out of view.
  EXPECT_EQ(g->InplaceEditor()->Left(), g->Width() + 10) << "the editor of a cell scrolled away is out of sight";
}

// The grid's form becomes an MDI child, and an edit on another form holds the focus. The single
// click on cell (2,3) must both focus the grid and select row 3, whose record is C0003.
TEST_F(QxHover, APressOnAnMDIChildGridTakesTheFocusFirst) {
  customers(10);
  auto* g = makeGrid();
  form->SetFormStyle(TFormStyle::fsMDIChild);
  show(form);
  TForm* other = newForm(200, 100);
  auto* edit = new TEdit(other);
  edit->SetParent(other);
  show(other);
  edit->SetFocus();
  pump();
  ASSERT_EQ(Screen->ActiveControl(), edit);
  clickAt(g, centre(g, 2, 3));
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(code(), u"C0003") << "the press goes on after the focus";
}

TEST_F(QxHover, TheHandCursorFollowsURLCellsAndTheOldCursorComesBack) {
  customers(5);
  grid = new TProbeGrid(form);
  grid->SetBounds(0, 0, 600, 300);
  grid->SetParent(form);
  grid->SetDataSource(source);
  // The "name;type" line marks CORP_NAME as a URL column, and LayoutModified then lays the grid
  // out again.
  grid->ControlType()->Add(u"CORP_NAME;URL-Link");
  grid->LayoutModified();
  grid->SetCursor(crCross);
  show(form);
  struct Step {
    Integer Col, Row;
    TCursor Cursor;
  };
  // The steps go in and out of the URL column in grid column 2: data rows give crHandPoint, while
  // column 1, column 3 and the title row give back the crCross set on the grid. Alternating them
  // checks that the old cursor is put back each time the mouse leaves a URL cell.
  const Step steps[] = {{2, 1, crHandPoint}, {2, 2, crHandPoint}, {1, 2, crCross}, {2, 0, crCross},
                        {2, 3, crHandPoint}, {3, 3, crCross}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.Col << "," << s.Row);
    over(s.Col, s.Row);
    EXPECT_EQ(grid->Cursor(), s.Cursor);
  }
}

// titleLastMouseX stays -1 until a theme scheme is set. After that, both title and data cells
// update it. MouseOverGroupChild is true over the title cell (2,0) and false over the data cell
// (3,2).
TEST_F(QxHover, HotTitlesAreTrackedOnlyUnderThemesWithTheButtonUp) {
  customers(5);
  grid = new TProbeGrid(form);
  grid->SetBounds(0, 0, 600, 300);
  grid->SetParent(form);
  grid->SetDataSource(source);
  show(form);
  over(2, 0);
  EXPECT_EQ(grid->titleLastMouseX, -1) << "no themes";
  SetThemeScheme(TThemeScheme::NormalColor);
  over(2, 0);
  EXPECT_EQ(grid->titleLastMouseX, 2);
  EXPECT_EQ(grid->titleLastMouseY, 0);
  EXPECT_TRUE(grid->MouseOverGroupChild);
  over(3, 2);
  EXPECT_EQ(grid->titleLastMouseX, 3);
  EXPECT_FALSE(grid->MouseOverGroupChild);
}

// Column 1 holds CORP_ID at width 10, so its text fits and no hint appears. Column 2 holds
// CORP_NAME at width 2, so row 2 gets a hint with its record's name. The title row and a grid
// without dgShowCellHint give no hint.
TEST_F(QxHover, ACellHintShowsOnlyForTextThatDoesNotFit) {
  hintGrid();
  over(1, 2);
  EXPECT_FALSE(grid->HintShown()) << "the code fits its column";
  over(2, 2);
  ASSERT_TRUE(grid->HintShown());
  EXPECT_EQ(grid->HintWindow->Caption(), u"客戶2");
  // Its text starts two pixels into the client area and must not be cut.
  EXPECT_GE(grid->HintWindow->ClientHeight(), 2 + grid->HintWindow->Canvas()->TextHeight(u"客戶2"));
  over(2, 0);
  EXPECT_FALSE(grid->HintShown()) << "no hint for a title";
  grid->SetOptions(grid->Options() - QO::dgShowCellHint);
  over(2, 3);
  EXPECT_FALSE(grid->HintShown());
}

namespace {

// A grid whose cells are narrower than their columns, as its own CellRect
// gives them.
class TNarrowCellGrid : public TProbeGrid {
 public:
  using TProbeGrid::TProbeGrid;
  // Only cells with a positive width are cut down to 6 pixels from their left edge. Empty
  // rectangles come back unchanged.
  TRect CellRect(Integer ACol, Integer ARow) override {
    TRect r = TProbeGrid::CellRect(ACol, ARow);
    if (r.Right > r.Left) r.Right = r.Left + 6;
    return r;
  }
};

}  // namespace

TEST_F(QxHover, TheFitTestTakesTheCellFromAnOverriddenCellRect) {
  // The code (column 1) fits its column; in the derived grid its cell is
  // 6 pixels wide, so the hint shows its whole text there.
  const struct {
    const char* name;
    std::function<TProbeGrid*()> make;
    bool shown;
  } cases[] = {
      {"the grid's own cells", [this] { return hintGrid(); }, false},
      {"cells narrowed by a derived class", [this] { return hintGrid<TNarrowCellGrid>(); }, true},
  };
  // Each case builds its own grid and frees it at the end, so the next hintGrid starts fresh.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    over(1, 2);
    EXPECT_EQ(grid->HintShown(), c.shown);
    // Checking HintShown again keeps HintWindow from being dereferenced when the expectation above
    // has already failed.
    if (c.shown && grid->HintShown()) {
      EXPECT_EQ(grid->HintWindow->Caption(), u"C0002");
    }
    grid->Free();
    grid = nullptr;
  }
}

// The handler puts the field name in front of the caption and can set DoDefault to false to
// cancel. Seven moves within one cell, dx from -3 to 3, must call it only once. RecNo staying 1
// shows that the grid read row 2's record only for the hint and then went back.
TEST_F(QxHover, TheHintIsWorkedOutOncePerCellAndTheHandlerMayChangeOrCancelIt) {
  hintGrid();
  struct Handler : TObject {
    Integer Calls = 0;
    bool Cancel = false;
    void Create(TObject*, TqxGridHintWindow* W, TField* F, TRect, bool&, Integer&, Integer&, bool& DoDefault) {
      ++Calls;
      W->SetCaption(F->FieldName() + u": " + W->Caption());
      if (Cancel) DoDefault = false;
    }
  } h;
  grid->OnCreateHintWindow = TqxCreateGridHintWindowEvent(&h, &Handler::Create);
  const TPoint c = centre(grid, 2, 2);
  for (Integer dx = -3; dx <= 3; ++dx) mouseMove(grid, {c.X + dx, c.Y});
  EXPECT_EQ(h.Calls, 1) << "moves inside the cell work nothing out again";
  ASSERT_TRUE(grid->HintShown());
  EXPECT_EQ(grid->HintWindow->Caption(), u"CORP_NAME: 客戶2");
  EXPECT_EQ(cds->RecNo(), 1) << "the record under the mouse was read and put back";
  h.Cancel = true;
  // Entering a new cell runs the handler a second time. With DoDefault cleared, no hint window
  // shows.
  over(2, 3);
  EXPECT_EQ(h.Calls, 2);
  EXPECT_FALSE(grid->HintShown()) << "a cancelled hint stays hidden";
}

// Each case enters the cell and leaves it for the title row twice, so the fitting size is already
// known, before the change. After the change, entering the cell once must give a hint.
TEST_F(QxHover, AFittingCellIsMeasuredAgainAfterItsFontWidthOrTextChanged) {
  // Each change below makes the text of a cell that fits (row 2's city,
  // or its code for the width, as the city column cannot get narrower than
  // its texts) too wide, and the next time the cell is entered it shows a
  // hint. Each case starts from a fresh grid whose cell was entered twice
  // already (so its size is known).
  struct Big : TObject {
    bool On = false;
    // While On is set, every cell drawn gets a 40-point font, which makes the short texts too wide
    // for their columns.
    void Calc(TObject*, TField*, TGridDrawState, bool, TFont* AFont, TBrush*) {
      if (On) AFont->SetSize(40);
    }
  };
  const struct {
    const char* name;
    Integer col;
    std::function<void(TProbeGrid*, Big&)> change;
  } cases[] = {
      {"the font of the cell", 3, [](TProbeGrid*, Big& b) { b.On = true; }},
      {"the column width", 1, [](TProbeGrid* g, Big&) { g->SetColWidths(1, 12); }},
      {"the text", 3,
       [this](TProbeGrid*, Big&) {
         // Row 2 shows the second record.
         cds->First();
         cds->Next();
         cds->Edit();
         cds->FieldByName(u"CITY")->SetAsString(u"臺北市信義區松仁路一百號");
         cds->Post();
         // Going back to the first record leaves the current record as it was in the other cases,
         // so only the text has changed.
         cds->First();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Big big;
    hintGrid();
    grid->OnCalcCellColors = TCalcCellColorsEvent(&big, &Big::Calc);
    for (int round = 0; round < 2; ++round) {
      over(c.col, 2);
      EXPECT_FALSE(grid->HintShown()) << "the text fits, round " << round;
      over(2, 0);
    }
    c.change(grid, big);
    over(c.col, 2);
    EXPECT_TRUE(grid->HintShown());
    grid->Free();
    grid = nullptr;
  }
}

// The hint timer ticks every 250 ms on the virtual clock. With a 2500 ms pause, the hint survives
// 15 ticks (3750 ms) and goes on the 16th (4000 ms); with 5000 ms, it goes on the 20th. The last
// part shows that a single tick after the mouse leaves the form hides the hint, and that coming
// back shows it again.
TEST_F(QxHover, TheTimerHidesTheHintOnTheTickThatReachesTheLimitOrWhenTheMouseLeaves) {
  struct Case {
    Integer Pause, Limit;
  };
  for (const Case c : {Case{2500, 16}, Case{5000, 20}}) {
    SCOPED_TRACE(c.Pause);
    Application->SetHintHidePause(c.Pause);
    hintGrid();
    over(2, 2);
    ASSERT_TRUE(grid->HintShown());
    advance(250 * (c.Limit - 1));
    EXPECT_TRUE(grid->HintShown()) << "one tick before the limit";
    advance(250);
    EXPECT_FALSE(grid->HintShown()) << "the tick that reaches it";
    grid->Free();
    grid = nullptr;
  }
  hintGrid();
  over(2, 2);
  ASSERT_TRUE(grid->HintShown());
  RECT wr;
  GetWindowRect(form->Handle(), &wr);
  screenMove({wr.Right + 40, wr.Bottom + 40});
  advance(250);
  EXPECT_FALSE(grid->HintShown()) << "the mouse left the cell";
  over(2, 2);
  EXPECT_TRUE(grid->HintShown()) << "coming back shows it again";
}

namespace {

// Acts on the data source it is given, logging each call.
class TSourceAction : public TContainedAction {
 public:
  // HandlesTarget accepts only the one data source given here, so the grid can forward the action
  // only while that source is its DataSource.
  TSourceAction(TComponent* AOwner, TDataSource* Source) : TContainedAction(AOwner), source_(Source) {}
  Integer Executed = 0, Updated = 0;
  bool HandlesTarget(TObject* Target) override { return Target == source_; }
  void ExecuteTarget(TObject*) override { ++Executed; }
  void UpdateTarget(TObject*) override { ++Updated; }

 private:
  TDataSource* source_;
};

}  // namespace

// Executed reaches 2: once through the grid's ExecuteAction and once through the action's own
// Execute. Update runs once. With the data source gone, the grid is no target.
TEST_F(QxHover, AnActionOnTheDataSourceIsExecutedAndUpdatedThroughTheFocusedGrid) {
  customers(3);
  auto* g = makeGrid();
  show(form);
  g->SetFocus();
  pump();
  auto* list = new TActionList(form);
  auto* action = new TSourceAction(form, source);
  action->SetActionList(list);
  EXPECT_TRUE(g->ExecuteAction(action));
  EXPECT_TRUE(action->Execute());
  EXPECT_TRUE(action->Update());
  EXPECT_EQ(action->Executed, 2);
  EXPECT_EQ(action->Updated, 1);
  g->SetDataSource(nullptr);
  EXPECT_FALSE(g->ExecuteAction(action)) << "a grid without the source is no target";
}
