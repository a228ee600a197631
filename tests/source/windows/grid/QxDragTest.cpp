// Moving columns by their titles and sizing them by their borders, through
// the real input path: the press, then the drag loop's moves, timer ticks
// and release as steps of the loop; the widths written back in characters;
// the published grid's fixed-column sizing leaving no line behind.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxText.h"

namespace {

using QO = TqxDBGridOption;

// Records what the grid reports during a drag: the titles clicked, each column move as a from/to
// pair, and how many times OnMouseDown ran.
struct TDragLog : TObject {
  std::vector<String> Titles;
  std::vector<std::pair<Integer, Integer>> Moves;
  Integer Downs = 0;
  void Title(TObject*, String Name) { Titles.push_back(Name); }
  void Moved(TObject*, Integer From, Integer To) { Moves.emplace_back(From, To); }
  void Down(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++Downs; }
  // Called between cases that reuse the same log.
  void Clear() {
    Titles.clear();
    Moves.clear();
    Downs = 0;
  }
};

// Shared setup for title drags: a shown grid wired to the log, plus helpers that run a press and a
// scripted drag loop.
class QxDrag : public QxGridFixture {
 protected:
  // With UseTFields the columns are the data set's fields; without, the
  // Selected lines (field, width in characters, title).
  TqxDBGrid* shownGrid(Integer Width = 600, bool UseTFields = true) {
    customers(5);
    grid = makeGrid(Width, 300);
    if (!UseTFields) {
      for (const char16_t* line : {u"CORP_ID\t8\t客戶編號", u"CORP_NAME\t12\t客戶名稱", u"CITY\t8\t城市",
                                   u"AMOUNT\t10\t金額", u"OPENED\t10\t開戶日"})
        grid->Selected()->Add(line);
      grid->SetUseTFields(false);
    }
    // Title buttons are on, so a press that never becomes a drag is reported through
    // OnTitleButtonClick.
    grid->SetTitleButtons(true);
    grid->OnTitleButtonClick = TTitleButtonClickEvent(&log, &TDragLog::Title);
    grid->OnColumnMoved = TMovedEvent(&log, &TDragLog::Moved);
    grid->OnMouseDown = TMouseEvent(&log, &TDragLog::Down);
    show(form);
    return grid;
  }
  // The field names of the grid's columns, left to right.
  std::vector<String> order() {
    std::vector<String> names;
    // Grid column 0 is skipped, so the names are those of the data columns only.
    for (Integer c = 1; c < grid->ColCount(); ++c) names.push_back(grid->FieldName(c));
    return names;
  }
  // The centre of the title cell of grid column Col.
  TPoint title(Integer Col) { return centre(grid, Col, 0); }
  // A press at From, the moves as steps of the drag loop, the release at
  // the last point.
  void dragTitle(TPoint From, std::vector<TPoint> Moves) {
    // The press starts a modal drag loop inside mouseDown, so the moves and the release are queued
    // with whenIdle first and run one per idle step of that loop. With no moves, the release lands
    // on the pressed point.
    std::vector<std::function<void()>> steps;
    for (TPoint p : Moves) steps.push_back([this, p] { mouseMove(grid, p); });
    const TPoint end = Moves.empty() ? From : Moves.back();
    steps.push_back([this, end] { mouseUp(grid, end); });
    whenIdle(steps);
    mouseDown(grid, From);
  }

  TqxDBGrid* grid = nullptr;
  TDragLog log;
};

// The data set's field order, which a grid shows while no column has moved.
const std::vector<String> kFields{u"CORP_ID", u"CORP_NAME", u"CITY", u"AMOUNT", u"OPENED"};

}  // namespace

// A move of 2 pixels each way stays a click on CORP_NAME. A drag right from grid column 2 to 4
// reports model indices 1 to 3, and one left from 4 to 1 reports 3 to 0. A drag back onto its own
// title moves nothing.
TEST_F(QxDrag, APressWithinTwoPixelsIsAClickAndADragMovesTheColumnWithoutOne) {
  struct Case {
    const char* Name;
    Integer From;
    std::vector<TPoint> Offsets;  // from the pressed title's centre
    Integer To;                   // the title released over (-1: the offset alone)
    std::vector<String> Order;
    std::vector<String> Clicks;
    std::vector<std::pair<Integer, Integer>> Moves;
  };
  const Case cases[] = {
      {"two pixels each way", 2, {{2, 2}}, -1, kFields, {u"CORP_NAME"}, {}},
      {"to the right", 2, {{10, 0}}, 4,
       {u"CORP_ID", u"CITY", u"AMOUNT", u"CORP_NAME", u"OPENED"}, {}, {{1, 3}}},
      {"to the left", 4, {{-10, 0}}, 1,
       {u"AMOUNT", u"CORP_ID", u"CORP_NAME", u"CITY", u"OPENED"}, {}, {{3, 0}}},
      {"away and back onto itself", 3, {{40, 0}}, 3, kFields, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Destroys the previous case's windows and makes a new form and source, so each case starts
    // from the data set order.
    DropAllWindows();
    log.Clear();
    form = newForm(640, 400);
    source = new TDataSource(form);
    shownGrid(600, false);
    const TPoint from = title(c.From);
    std::vector<TPoint> moves;
    for (TPoint o : c.Offsets) moves.push_back({from.X + o.X, from.Y + o.Y});
    if (c.To >= 0) moves.push_back(title(c.To));
    dragTitle(from, moves);
    EXPECT_EQ(order(), c.Order);
    EXPECT_EQ(log.Titles, c.Clicks);
    EXPECT_EQ(log.Moves, c.Moves);
    EXPECT_EQ(log.Downs, 1) << "OnMouseDown once, after the loop";
    EXPECT_EQ(GetCapture(), HWND(0));
  }
}

// CORP_NAME and CITY share a group under two title lines, so the top of their titles is the group
// title. Pressing there moves the group whole. Pressing lower moves one column, which stays inside
// its group, and a plain column dropped on the group lands beside it.
TEST_F(QxDrag, GroupsMoveWholeAndAGroupedColumnStaysInItsGroup) {
  enum Part { GroupTitle, Lower };
  struct Case {
    const char* Name;
    Integer From;
    Part Where;
    Integer To;
    std::vector<String> Order;
  };
  const Case cases[] = {
      {"a group to the right", 2, GroupTitle, 5, {u"CORP_ID", u"AMOUNT", u"OPENED", u"CORP_NAME", u"CITY"}},
      {"a group to the left", 3, GroupTitle, 1, {u"CORP_NAME", u"CITY", u"CORP_ID", u"AMOUNT", u"OPENED"}},
      {"a group inside itself", 2, GroupTitle, 3, kFields},
      {"a grouped column inside its group", 3, Lower, 2, {u"CORP_ID", u"CITY", u"CORP_NAME", u"AMOUNT", u"OPENED"}},
      {"a grouped column onto another column", 3, Lower, 5, kFields},
      {"a plain column leftwards onto the group", 4, Lower, 3,
       {u"CORP_ID", u"AMOUNT", u"CORP_NAME", u"CITY", u"OPENED"}},
      {"a plain column rightwards onto the group", 1, Lower, 2,
       {u"CORP_NAME", u"CITY", u"CORP_ID", u"AMOUNT", u"OPENED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DropAllWindows();
    form = newForm(640, 400);
    source = new TDataSource(form);
    shownGrid(600, false);
    grid->Columns(1)->SetGroupName(u"基本");
    grid->Columns(2)->SetGroupName(u"基本");
    grid->SetTitleLines(2);
    pump();
    // Points 3 pixels inside the top or the bottom of the title cell, to pick the group row or the
    // column's own title.
    auto at = [&](Integer Col) {
      const TRect r = grid->CellRect(Col, 0);
      return TPoint{(r.Left + r.Right) / 2, c.Where == GroupTitle ? r.Top + 3 : r.Bottom - 3};
    };
    const TPoint from = at(c.From);
    // The first 10-pixel move starts the drag before the pointer reaches the target.
    dragTitle(from, {{from.X + 10, from.Y}, at(c.To)});
    EXPECT_EQ(order(), c.Order);
    EXPECT_TRUE(log.Titles.empty());
  }
}

// Finds one inked pixel of each arrow image and its colour. Then, mid-drag with the pointer held
// over the target and before release, it samples the grid at that offset from where each arrow
// should be drawn.
TEST_F(QxDrag, TheArrowsStandAtTheEdgeWhereTheColumnWouldLand) {
  shownGrid();
  grid->SetDragVertOffset(60);  // the picture hangs below the titles, clear of the arrows
  TImageList* arrows = qxArrowImageList();
  ASSERT_NE(arrows, nullptr);
  // One inked pixel of each arrow (neither the background nor its white),
  // and its colour.
  struct Ink {
    TPoint At{-1, -1};
    COLORREF Colour = 0;
  };
  // Draws arrow Index on a fuchsia bitmap and returns the first pixel that is neither fuchsia nor
  // white. At stays at -1 if there is no such pixel.
  auto inkOf = [&](Integer Index) {
    TBitmap b;
    b.SetWidth(arrows->Width());
    b.SetHeight(arrows->Height());
    b.Canvas()->Brush()->SetColor(clFuchsia);
    b.Canvas()->FillRect(TRect{0, 0, b.Width(), b.Height()});
    arrows->Draw(b.Canvas(), 0, 0, Index);
    for (Integer y = 0; y < b.Height(); ++y)
      for (Integer x = 0; x < b.Width(); ++x)
        if (b.Canvas()->Pixels(x, y) != clFuchsia && b.Canvas()->Pixels(x, y) != clWhite)
          return Ink{{x, y}, ColorToRGB(b.Canvas()->Pixels(x, y))};
    return Ink{};
  };
  const Ink right = inkOf(0), left = inkOf(1);
  ASSERT_GE(right.At.X, 0);
  ASSERT_GE(left.At.X, 0);
  const Integer w = arrows->Width();
  struct Seen {
    COLORREF Right = 0, Left = 0;
  };
  Seen rightwards, leftwards;
  auto look = [&](Seen& S, Integer RightX, Integer LeftX) {
    S.Right = pixel(grid, RightX + right.At.X, right.At.Y);
    S.Left = pixel(grid, LeftX + left.At.X, left.At.Y);
  };
  // Rightwards over column 3: QXRIGHT ends at its right edge, QXLEFT starts there.
  const TRect three = grid->CellRect(3, 0);
  // Both arrows must fit inside the client area for the samples to land on the grid.
  ASSERT_LT(three.Right + w, grid->ClientWidth());
  // The release goes back onto the pressed title, so no column moves.
  whenIdle({[&] { mouseMove(grid, {title(2).X + 10, title(2).Y}); }, [&] { mouseMove(grid, title(3)); },
            [&] {
              look(rightwards, three.Right - w, three.Right);
              mouseUp(grid, title(2));
            }});
  mouseDown(grid, title(2));
  EXPECT_EQ(rightwards.Right, right.Colour);
  EXPECT_EQ(rightwards.Left, left.Colour);
  // Leftwards over column 2: QXRIGHT just left of its left edge, QXLEFT
  // one pixel inside it.
  const TRect two = grid->CellRect(2, 0);
  // The same check leftwards, dragging from grid column 4 over column 2.
  whenIdle({[&] { mouseMove(grid, {title(4).X - 10, title(4).Y}); }, [&] { mouseMove(grid, title(2)); },
            [&] {
              look(leftwards, two.Left - w, two.Left + 1);
              mouseUp(grid, title(4));
            }});
  mouseDown(grid, title(4));
  EXPECT_EQ(leftwards.Right, right.Colour);
  EXPECT_EQ(leftwards.Left, left.Colour);
  EXPECT_EQ(order(), kFields) << "both released on their own titles";
}

// In data set mode a drop moves the TField itself: CORP_ID dropped on grid column 3 takes index 2.
TEST_F(QxDrag, WithTheFieldsTheMovedFieldTakesTheTargetsIndex) {
  shownGrid(600, true);
  dragTitle(title(1), {{title(1).X + 10, title(1).Y}, title(3)});
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->Index(), 2);
  EXPECT_EQ(order(), (std::vector<String>{u"CORP_NAME", u"CITY", u"CORP_ID", u"AMOUNT", u"OPENED"}));
  EXPECT_EQ(log.Moves, (std::vector<std::pair<Integer, Integer>>{{0, 2}}));
}

// At 260 pixels only some columns fit. The pointer is held 3 pixels from the right edge while each
// step advances the clock 100 ms. The first tick scrolls one column, no tick scrolls more, and the
// last two readings match.
TEST_F(QxDrag, PushingAgainstTheRightEdgeScrollsAColumnATickUntilTheLastIsInView) {
  shownGrid(260);
  ASSERT_EQ(grid->LeftCol(), 1);
  const TPoint from = title(1);
  const Integer edge = grid->ClientWidth() - 3;
  std::vector<Integer> lefts;
  // Each tick is a step of its own: the loop takes the timer when the step
  // is over, and the next step reads where the view went.
  std::vector<std::function<void()>> steps{[&] { mouseMove(grid, {from.X + 10, from.Y}); },
                                           [&] { mouseMove(grid, {edge, from.Y}); }};
  for (int i = 0; i < 8; ++i)
    steps.push_back([&, i] {
      // Each reading is taken at the start of the step after a tick, so step 0 records nothing.
      // The final step adds the eighth reading.
      if (i > 0) lefts.push_back(grid->LeftCol());
      advance(100);
    });
  steps.push_back([&] {
    lefts.push_back(grid->LeftCol());
    mouseUp(grid, {edge, from.Y});
  });
  whenIdle(steps);
  mouseDown(grid, from);
  ASSERT_EQ(lefts.size(), 8u);
  EXPECT_EQ(lefts[0], 2) << "one column on the first tick";
  for (size_t i = 1; i < lefts.size(); ++i) EXPECT_LE(lefts[i] - lefts[i - 1], 1);
  EXPECT_EQ(lefts.back(), lefts[lefts.size() - 2]) << "the steps stop at the last column";
  EXPECT_EQ(grid->FieldName(grid->ColCount() - 1), u"CORP_ID") << "dropped at the far end";
}

// Dragging a grouped column scrolls the view only until the group's last column, grid column 3, is
// fully shown, and not to the grid's last column.
TEST_F(QxDrag, AGroupedColumnScrollsTheViewOnlyAsFarAsItsGroup) {
  shownGrid(200, false);
  grid->Columns(1)->SetGroupName(u"基本");
  grid->Columns(2)->SetGroupName(u"基本");
  grid->SetTitleLines(2);
  pump();
  TGridDrawInfo info;
  grid->CalcDrawInfo(info);
  ASSERT_LT(info.Horz.LastFullVisibleCell, 3) << "the group's last column starts out of full view";
  const TRect r = grid->CellRect(2, 0);
  const TPoint from{(r.Left + r.Right) / 2, r.Bottom - 3};  // the grouped column's own title
  const Integer edge = grid->ClientWidth() - 3;
  std::vector<std::function<void()>> steps{[&] { mouseMove(grid, {from.X + 10, from.Y}); },
                                           [&] { mouseMove(grid, {edge, from.Y}); }};
  // Six ticks of 100 ms each give the view time to scroll as far as the group allows.
  for (int i = 0; i < 6; ++i) steps.push_back([&] { advance(100); });
  Integer lastFull = -1, left = -1;
  steps.push_back([&] {
    TGridDrawInfo now;
    grid->CalcDrawInfo(now);
    lastFull = now.Horz.LastFullVisibleCell;
    left = grid->LeftCol();
    mouseUp(grid, {edge, from.Y});
  });
  whenIdle(steps);
  mouseDown(grid, from);
  EXPECT_GE(lastFull, 3) << "the group's last column came into view";
  EXPECT_LE(left, 3) << "and the view went no further than that";
  EXPECT_LT(lastFull, grid->ColCount() - 1) << "the last column was not reached";
}

// WM_CANCELMODE during the drag must end the loop, release capture, restore the pixels under the
// dragged picture and move no column.
TEST_F(QxDrag, ALostCaptureEndsTheLoopWithNoTimerPictureOrMove) {
  shownGrid();
  pump();
  const TPoint from = title(2);
  const TPoint where{from.X + 30, from.Y + 20};  // where the picture hangs
  // Read before the drag, so the pixel after the loop can be compared with it.
  const COLORREF before = pixel(grid, where.X, where.Y);
  whenIdle({[&] { mouseMove(grid, {from.X + 30, from.Y}); },
            [&] { SendMessageW(grid->Handle(), WM_CANCELMODE, 0, 0); }});
  mouseDown(grid, from);
  pump();
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_EQ(order(), kFields);
  EXPECT_TRUE(log.Titles.empty());
  EXPECT_EQ(pixel(grid, where.X, where.Y), before) << "the picture's place repainted";
  advance(1000);  // a timer left running would reach the grid here
  EXPECT_EQ(grid->LeftCol(), 1);
}

// PostQuitMessage(7) inside the drag loop must reach the application's own loop, which sets
// Terminated, and the drag ends without a move.
TEST_F(QxDrag, AQuitMessageDuringTheDragIsPostedAgain) {
  shownGrid();
  const TPoint from = title(2);
  whenIdle({[&] { mouseMove(grid, {from.X + 30, from.Y}); }, [&] { PostQuitMessage(7); }});
  mouseDown(grid, from);
  EXPECT_TRUE(Application->Terminated()) << "the application's loop met the quit";
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_EQ(order(), kFields);
}

// characters(w) is the expected conversion: take off the 4-pixel margin, add max(0, cw/2 - 3) and
// divide by the zero width. With cw 7 and w 66, (66 - 4 + 0) / 7 gives 8.
TEST_F(QxDrag, AWidthChangeIsWrittenBackInCharactersOfTheFontsZero) {
  shownGrid(600, false);
  TBitmap probe;
  probe.Canvas()->Font()->Assign(grid->Font());
  // At least 1, so the conversion never divides by zero.
  const Integer cw = std::max<Integer>(1, probe.Canvas()->TextWidth(u"0"));
  auto characters = [cw](Integer w) { return (w - 4 + std::max<Integer>(0, cw / 2 - 3)) / cw; };
  // Returns the second tab-separated token of a Selected line, the width.
  auto widthToken = [this](Integer Line) {
    Integer pos = 1;
    String token;
    for (int i = 0; i < 2; ++i) qxStrNextToken(grid->Selected()->Strings(Line), u"\t", pos, token);
    return token;
  };
  ASSERT_GE(grid->Selected()->Count(), 3);
  for (Integer w : {4, 66, 67, 120}) {
    SCOPED_TRACE(w);
    grid->SetColWidths(2, w);
    EXPECT_EQ(widthToken(1), IntToStr(characters(w)));
  }
  // The tokens after the width survive, four or five of them.
  grid->Selected()->SetStrings(2, u"CITY\t9\t城市\tF\t分組");
  grid->SetColWidths(3, 66);
  EXPECT_EQ(grid->Selected()->Strings(2), u"CITY\t" + IntToStr(characters(66)) + u"\t城市\tF\t分組");
}

// A 60-pixel border drag grows CORP_NAME's DisplayWidth. Then a width of 1 set in code on CITY is
// kept in the field, though the title holds the column wider than 1 * 16 + 4. With no data source,
// resizing grid column 1 writes nothing to CORP_ID.
TEST_F(QxDrag, ABorderDragWritesTheFieldsDisplayWidth) {
  shownGrid(600, true);
  TField* f = cds->FieldByName(u"CORP_NAME");
  const Integer oldChars = f->DisplayWidth();
  const TRect t = grid->CellRect(2, 0);
  drag(grid, {t.Right, t.Top + 5}, {t.Right + 60, t.Top + 5});
  EXPECT_GT(f->DisplayWidth(), oldChars);
  // A width the code sets stays as set, though the title widens the
  // column beyond it.
  grid->Columns(2)->SetDisplayWidth(1);
  EXPECT_EQ(cds->FieldByName(u"CITY")->DisplayWidth(), 1);
  // Columns(1) reads back the field's own width.
  EXPECT_EQ(f->DisplayWidth(), grid->Columns(1)->DisplayWidth());
  EXPECT_GT(grid->ColWidths(3), 1 * 16 + 4) << "the title's width";
  // Without an active link nothing is written.
  TField* first = cds->FieldByName(u"CORP_ID");
  const Integer firstChars = first->DisplayWidth();
  grid->SetDataSource(nullptr);
  ASSERT_GE(grid->ColCount(), 2);
  grid->SetColWidths(1, 300);
  EXPECT_EQ(first->DisplayWidth(), firstChars);
}

// With FixedCols 1 and dgFixedResizable, the grid counts 2 fixed columns, so grid column 1 is
// fixed and column 3 is normal. After a 40-pixel border drag, each column must end near 40 wider.
TEST_F(QxDrag, SizingAFixedOrANormalColumnLeavesNoDottedLine) {
  struct Case {
    const char* Name;
    Integer Col;
  };
  for (const Case& c : {Case{"a fixed column", 1}, Case{"a normal column", 3}}) {
    SCOPED_TRACE(c.Name);
    DropAllWindows();
    form = newForm(640, 400);
    source = new TDataSource(form);
    shownGrid();
    grid->SetFixedCols(1);
    grid->SetOptions(grid->Options() + QO::dgFixedResizable);
    pump();
    ASSERT_EQ(grid->TCustomGrid::FixedCols(), 2);
    const Integer oldWidth = grid->ColWidths(c.Col);
    const TRect t = grid->CellRect(c.Col, 0);
    const Integer y = t.Top + 5;
    drag(grid, {t.Right, y}, {t.Right + 40, y});
    pump();
    // The width goes back in characters, so it comes back rounded to them.
    EXPECT_NEAR(grid->ColWidths(c.Col), oldWidth + 40, 8);
    EXPECT_GT(grid->ColWidths(c.Col), oldWidth + 30);
    // Below the five records the grid is empty: every pixel of the line's
    // column there is the background, none inverted.
    const Integer x = grid->CellRect(c.Col, 0).Right;
    const COLORREF background = pixel(grid, x + 3, grid->ClientHeight() - 10);
    Integer stray = 0;
    // Scans from 2 pixels below the fifth record's bottom down to 4 pixels above the client
    // bottom, across the border pixel and its two neighbours.
    for (Integer yy = grid->CellRect(0, 5).Bottom + 2; yy < grid->ClientHeight() - 4; ++yy)
      for (Integer dx : {-1, 0, 1})
        if (pixel(grid, x + dx, yy) != background) ++stray;
    EXPECT_EQ(stray, 0);
  }
}

// Dragging a fixed column's border to one pixel past its left edge is refused: the width stays,
// and the grid returns to gsNormal.
TEST_F(QxDrag, AFixedColumnSizedToOnePixelOrLessKeepsItsWidth) {
  shownGrid();
  grid->SetFixedCols(1);
  grid->SetOptions(grid->Options() + QO::dgFixedResizable);
  pump();
  const Integer oldWidth = grid->ColWidths(1);
  const TRect t = grid->CellRect(1, 0);
  drag(grid, {t.Right, t.Top + 5}, {t.Left + 1, t.Top + 5});
  EXPECT_EQ(grid->ColWidths(1), oldWidth);
  EXPECT_EQ(grid->GridState(), gsNormal);
}
