// What a paint shows, probed pixel by pixel: indicator icons, highlight
// precedence, grouping, titles, themes, the pad column, the footer, right
// to left, the search row, the buffering modes and the draw events.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/graphics/Themes.h"

namespace {

using QO = TqxDBGridOption;

class QxPaint : public QxGridFixture {
 protected:
  // Pixels of a rectangle of the grid that are not Background.
  Integer ink(TqxCustomDBGrid* g, const TRect& r, COLORREF Background) {
    // Counts every pixel in the half-open rectangle from Left to Right and from Top to Bottom
    // whose colour differs from Background; 0 means the area is plain fill.
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (pixel(g, x, y) != Background) ++n;
    return n;
  }
  TRect inner(TqxCustomDBGrid* g, Integer c, Integer r) {
    // Shrinks the cell by one pixel on every side to leave out its grid lines, and first clips the
    // right edge to the client width so a partly visible last column is not read beyond the client
    // area. A cell of {0, 20, 11, 38} becomes {1, 21, 10, 37}.
    TRect x = g->CellRect(c, r);
    return TRect{x.Left + 1, x.Top + 1, std::min(x.Right, g->ClientWidth()) - 1, x.Bottom - 1};
  }
};

TEST_F(QxPaint, TheIndicatorShowsTheRecordsStateInTheIconColour) {
  // Row 0 holds the titles and column 0 is the indicator, so inner(g, 0, 1) is the indicator of
  // the first record, which is current.
  TqxDBGrid* g = shown(10, {QO::dgMultiSelect});
  const COLORREF title = ColorToRGB(g->TitleColor());
  EXPECT_GT(count(g, inner(g, 0, 1), RGB(0, 0, 0)), 0) << "the arrow on the current row";
  EXPECT_EQ(ink(g, inner(g, 0, 2), title), 0) << "nothing on the others";
  g->SetIndicatorIconColor(clRed);
  pump();
  EXPECT_GT(count(g, inner(g, 0, 1), RGB(255, 0, 0)), 0);
  EXPECT_EQ(count(g, inner(g, 0, 1), RGB(0, 0, 0)), 0);
  // Selecting the second record and moving back to the first leaves row 2 selected but not
  // current, so any ink there comes from the selection mark.
  cds->Next();
  g->SelectRecord();
  cds->Prior();
  pump();
  EXPECT_GT(ink(g, inner(g, 0, 2), title), 0) << "a selected row shows the mark";
  // Edit and insert states show their own images on the active row.
  auto glyphOf = [&](Integer Row) {
    std::vector<COLORREF> p;
    const TRect r = inner(g, 0, Row);
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) p.push_back(pixel(g, x, y));
    return p;
  };
  const auto browse = glyphOf(1);
  cds->Edit();
  g->Invalidate();
  pump();
  const auto edit = glyphOf(1);
  EXPECT_NE(edit, browse);
  EXPECT_EQ(ink(g, inner(g, 0, 2), title), 0) << "other rows show nothing while editing";
  cds->Cancel();
  cds->Insert();
  pump();
  // The insert image differs from both the edit and the browse images, and Cancel brings the
  // browse arrow back pixel for pixel.
  EXPECT_NE(glyphOf(1), edit);
  EXPECT_NE(glyphOf(1), browse);
  cds->Cancel();
  pump();
  EXPECT_EQ(glyphOf(1), browse);
}

TEST_F(QxPaint, HighlightPrecedence) {
  TqxDBGrid* g = shown(10);
  g->SetFocus();
  pump();
  // Probes 20 pixels to the right of a cell's centre on the same line.
  const auto at = [&](Integer c, Integer r) {
    const TPoint p = centre(g, c, r);
    return pixel(g, p.X + 20, p.Y);
  };
  // Column 0 is the indicator, so Col() of 1 is the first data column, and at(1, 1) is the current
  // cell.
  ASSERT_EQ(g->Col(), 1);
  EXPECT_EQ(at(1, 1), ColorToRGB(clHighlight)) << "the focused current cell";
  EXPECT_EQ(at(2, 1), ColorToRGB(clWindow)) << "without row select the row is not highlighted";
  g->PaintOptions()->SetActiveRecordColor(clMoneyGreen);
  pump();
  EXPECT_EQ(at(2, 1), ColorToRGB(clMoneyGreen)) << "the active record colour on the rest of the row";
  EXPECT_EQ(at(1, 1), ColorToRGB(clHighlight)) << "the current cell stays clHighlight";
  g->SetOptions(g->Options() + QO::dgRowSelect);
  pump();
  EXPECT_EQ(at(1, 1), ColorToRGB(clMoneyGreen)) << "with row select the whole row takes it";
  g->PaintOptions()->SetActiveRecordColor(clNone);
  g->SetOptions(g->Options() + QO::dgMultiSelect);
  // MoveBy(2) from the first record reaches the third, which shows as grid row 3 once First()
  // makes row 1 current again.
  cds->MoveBy(2);
  g->SelectRecord();
  cds->First();
  pump();
  EXPECT_EQ(at(2, 3), ColorToRGB(clHighlight)) << "a selected row away from the current one";
  EXPECT_EQ(at(2, 1), ColorToRGB(clWindow)) << "multi-select: only selected rows highlight";
}

TEST_F(QxPaint, EqualGroupValuesShowOnceWithTheGroupLineAtTheEnd) {
  // Records 1 to 3 get the same CITY, so with CITY as the group field they form one run. Grid
  // column 3 shows its value only on row 1 and again on row 4, where a new value starts.
  customers(8);
  for (Integer i = 1; i <= 3; ++i) {
    cds->SetRecNo(i);
    cds->Edit();
    cds->FieldByName(u"CITY")->SetAsString(u"臺南");
    cds->Post();
  }
  cds->First();
  auto* g = makeGrid();
  g->LineColors()->SetGroupingColor(clRed);
  g->SetGroupFieldName(u"CITY");
  show(form);
  pump();
  const COLORREF window = ColorToRGB(clWindow);
  EXPECT_GT(ink(g, inner(g, 3, 1), window), 0) << "the first of the run shows the value";
  EXPECT_EQ(ink(g, inner(g, 3, 2), window), 0);
  EXPECT_EQ(ink(g, inner(g, 3, 3), window), 0);
  EXPECT_GT(ink(g, inner(g, 3, 4), window), 0);
  const TRect third = g->CellRect(2, 3);
  // The red grouping line lies on the bottom edge of the run's last row, row 3, while the bottom
  // of row 1 inside the run does not take the data line colour.
  EXPECT_EQ(pixel(g, third.Left + 5, third.Bottom), RGB(255, 0, 0)) << "the group line under the run";
  const TRect first = g->CellRect(3, 1);
  EXPECT_NE(pixel(g, first.Left + 5, first.Bottom), ColorToRGB(g->LineColors()->DataColor()))
      << "no row line inside the run";
}

TEST_F(QxPaint, TitlesOnTwoLinesAndACentredImageSuppressingTheText) {
  customers(3);
  auto* g = makeGrid();
  g->SetUseTFields(false);
  // Each entry holds a field name, a width and a title separated by tabs. The first title has a ~
  // between its words, and with TitleLines at 2 there is ink in both the upper and the lower half
  // of its cell.
  auto l = qxtest::List({u"CORP_ID\t10\t客戶~編號", u"CITY\t10\t城市"});
  g->SetSelected(l.get());
  g->SetTitleLines(2);
  show(form);
  pump();
  const TRect t = g->CellRect(1, 0);
  const COLORREF title = ColorToRGB(g->TitleColor());
  const Integer half = (t.Top + t.Bottom) / 2;
  EXPECT_GT(ink(g, TRect{t.Left + 1, t.Top + 1, t.Right - 1, half}, title), 0) << "first line";
  EXPECT_GT(ink(g, TRect{t.Left + 1, half, t.Right - 1, t.Bottom - 1}, title), 0) << "second line";
  struct Hook : TObject {
    void Image(TObject*, TField*, TqxTitleImageAttributes& A) {
      A.ImageIndex = 0;
      A.Alignment = TAlignment::taCenter;
    }
  } hook;
  g->OnCalcTitleImage = TqxCalcTitleImageEvent(&hook, &Hook::Image);
  g->Invalidate();
  pump();
  EXPECT_EQ(ink(g, TRect{t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1}, title), 0)
      << "a centred image (here none in the list) suppresses the text";
}

TEST_F(QxPaint, ThemedTitlesAndPlainOnes) {
  TqxDBGrid* g = shown(3);
  const TRect t = inner(g, 1, 0);
  const COLORREF title = ColorToRGB(g->TitleColor());
  // The number of plain title-coloured pixels is the baseline. A themed header leaves fewer of
  // them, and disabling themes in the title brings back exactly the same count.
  const Integer plain = count(g, t, title);
  SetThemeScheme(TThemeScheme::NormalColor);
  g->Invalidate();
  pump();
  EXPECT_LT(count(g, t, title), plain) << "the themed header item replaces the flat fill";
  g->SetDisableThemesInTitle(true);
  pump();
  EXPECT_EQ(count(g, t, title), plain);
}

TEST_F(QxPaint, PadColumnStyles) {
  customers(3);
  // Two columns 6 wide in a 700-wide grid leave room on the right. x is midway between the last
  // column's right edge and the client width, and y is three pixels into the second data row.
  auto* g = makeGrid(700, 300);
  g->SetUseTFields(false);
  auto l = qxtest::List({u"CORP_ID\t6\ta", u"CITY\t6\tb"});
  g->SetSelected(l.get());
  show(form);
  pump();
  const TRect last = g->CellRect(2, 0);
  const Integer x = (last.Right + g->ClientWidth()) / 2;
  const Integer y = g->CellRect(2, 2).Top + 3;
  EXPECT_EQ(pixel(g, x, y), ColorToRGB(g->TitleColor())) << "pcsPadHeaderAndData: title-coloured to the bottom";
  EXPECT_EQ(pixel(g, last.Right + 1, y), ColorToRGB(g->LineColors()->HighlightColor())) << "its edge line";
  // With pcsPadHeader only the title row, probed at y = 3, keeps the title colour while the data
  // area takes the grid's Color; pcsPlain paints the title row in Color too.
  g->SetPadColumnStyle(TqxPadColumnStyle::pcsPadHeader);
  pump();
  EXPECT_EQ(pixel(g, x, 3), ColorToRGB(g->TitleColor()));
  EXPECT_EQ(pixel(g, x, y), ColorToRGB(g->Color()));
  g->SetPadColumnStyle(TqxPadColumnStyle::pcsPlain);
  pump();
  EXPECT_EQ(pixel(g, x, 3), ColorToRGB(g->Color()));
}

TEST_F(QxPaint, FooterCellsShowTheirValueInASunkenFrame) {
  TqxDBGrid* g = shown(3, {QO::dgShowFooter});
  g->Columns(1)->SetFooterValue(u"合計 3");
  pump();
  const TRect footer = g->GetFooterRect();
  // Columns(1) shows in grid column 2 because column 0 is the indicator, so c1 is the column with
  // a footer value and c2 the one without. The 4-pixel inset keeps the frame out of the ink count.
  const TRect c1 = g->CellRect(2, 0), c2 = g->CellRect(3, 0);
  const COLORREF face = ColorToRGB(g->FooterColor());
  EXPECT_GT(ink(g, TRect{c1.Left + 4, footer.Top + 4, c1.Right - 4, footer.Bottom - 4}, face), 0);
  EXPECT_EQ(ink(g, TRect{c2.Left + 1, footer.Top + 1, c2.Right - 1, footer.Bottom - 1}, face), 0)
      << "an empty footer value shows only the background";
  EXPECT_EQ(pixel(g, c1.Left, footer.Top + 4), ColorToRGB(g->LineColors()->ShadowColor())) << "the sunken edge";
  g->SetOptions(g->Options() + QO::dgFooter3DCells);
  g->Invalidate();
  pump();
  // The footer rectangle is fetched again after dgFooter3DCells is turned on and the grid
  // repainted, and the probe at Top + 6 is taken inside it.
  const TRect f3 = g->GetFooterRect();
  EXPECT_EQ(pixel(g, c1.Left + 1, f3.Top + 6), RGB(0, 0, 0)) << "the 3D cell's inner edge";
}

TEST_F(QxPaint, RightToLeftMirrorsThePicture) {
  TqxDBGrid* g = shown(5);
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->Invalidate();
  pump();
  const TRect ind = g->CellRect(0, 1);
  const Integer w = g->ClientWidth();
  // Mirroring maps x to w - x, so a cell from Left to Right moves to the span from w - Right to w
  // - Left. An indicator from 0 to 11 in a 400-wide client moves to 389 to 400.
  EXPECT_GT(count(g, TRect{w - ind.Right, ind.Top, w - ind.Left, ind.Bottom}, RGB(0, 0, 0)), 0)
      << "the indicator sits on the right";
  EXPECT_EQ(count(g, ind, RGB(0, 0, 0)), 0);
  const TRect name = g->CellRect(2, 2);
  EXPECT_GT(ink(g, TRect{w - name.Right + 1, name.Top + 1, w - name.Left - 1, name.Bottom - 1}, ColorToRGB(clWindow)), 0)
      << "the mirrored cell shows its text";
}

TEST_F(QxPaint, TheSearchRowSitsUnderEachTitle) {
  TqxDBGrid* g = shown(3);
  g->SetShowSearchRow(true);
  g->Columns(1)->SetSearchValue(u"客");
  pump();
  // SearchCellRect(2, 0) is the search cell under grid column 2, which shows Columns(1) and holds
  // its search value; the insets of 2 and 1 keep the cell's edges out of the ink count.
  const TRect search = g->SearchCellRect(2, 0);
  EXPECT_GT(ink(g, TRect{search.Left + 2, search.Top + 1, search.Right - 2, search.Bottom - 1},
                ColorToRGB(g->TitleColor())),
            0);
}

TEST_F(QxPaint, BothBufferingModesGiveTheSamePixels) {
  TqxDBGrid* g = shown(10, {QO::dgShowFooter});
  g->Columns(0)->SetFooterValue(u"10");
  g->PaintOptions()->SetAlternatingRowColor(clSkyBlue);
  // Samples every third pixel in both directions over the grid's height and client width. The
  // footer value and the alternating colour make both paint styles draw those parts too.
  auto grab = [&] {
    g->Invalidate();
    pump();
    std::vector<COLORREF> p;
    for (Integer y = 0; y < g->Height(); y += 3)
      for (Integer x = 0; x < g->ClientWidth(); x += 3) p.push_back(pixel(g, x, y));
    return p;
  };
  qxGlobalIntl->SetGridPaintStyle(TqxGridPaintStyle::gpsDynamicDeviceContext);
  const auto alternate = grab();
  qxGlobalIntl->SetGridPaintStyle(TqxGridPaintStyle::gpsBitmapCanvas);
  const auto bitmap = grab();
  EXPECT_EQ(alternate, bitmap);
}

TEST_F(QxPaint, UpdatePairsNestAndEndUpdateWithoutRepaintRedrawsNothing) {
  TqxDBGrid* g = shown(5);
  UiFixture::MessageSpy spy(g);
  // Two BeginUpdate calls are open. After one EndUpdate the pending Invalidate brings no WM_PAINT,
  // and after EndUpdate(false) and one more EndUpdate() exactly one WM_PAINT arrives.
  g->BeginUpdate();
  g->BeginUpdate();
  g->Invalidate();
  g->EndUpdate();
  pump();
  EXPECT_TRUE(spy.Only({WM_PAINT}).empty()) << "one pair still open";
  g->EndUpdate(false);
  g->EndUpdate();
  pump();
  EXPECT_EQ(spy.Only({WM_PAINT}).size(), 1u);
}

TEST_F(QxPaint, WithoutADataSetTheTitlesSitOnTheTitleColour) {
  // makeGrid is called here with no customers loaded first, so the titles sit on TitleColor and
  // the grid's Color shows 30 pixels below the centre of the first data row.
  auto* g = makeGrid();
  show(form);
  pump();
  const TRect t = inner(g, 1, 0);
  EXPECT_EQ(pixel(g, t.Left + 3, t.Top + 3), ColorToRGB(g->TitleColor()));
  const TPoint p = centre(g, 1, 1);
  EXPECT_EQ(pixel(g, p.X, p.Y + 30), ColorToRGB(g->Color()));
}

TEST_F(QxPaint, OnBeforeDrawCellMayLeaveAcellBlank) {
  TqxDBGrid* g = shown(4);
  struct Hook : TObject {
    void Before(TqxCustomDBGrid*, TqxCustomDrawGridCellInfo* I) {
      // DataRow 1 and DataCol 1 are drawn as grid cell (2, 2), one past each in both directions
      // because of the title row and the indicator column. Cell (2, 2) shows no ink while row 3
      // below it keeps its text.
      if (I->DataRow == 1 && I->DataCol == 1) I->DefaultDrawContents = false;
    }
  } hook;
  g->OnBeforeDrawCell = TqxCustomDrawCellEvent(&hook, &Hook::Before);
  g->Invalidate();
  pump();
  EXPECT_EQ(ink(g, inner(g, 2, 2), ColorToRGB(g->Color())), 0);
  EXPECT_GT(ink(g, inner(g, 2, 3), ColorToRGB(g->Color())), 0);
}

TEST_F(QxPaint, AFailingDataCellHandlerLosesOnlyItsOwnDrawing) {
  TqxDBGrid* g = shown(4);
  struct Hook : TObject {
    Integer Calls = 0;
    void Draw(TObject*, const TRect&, TField*, TGridDrawState) {
      ++Calls;
      throw Exception(u"畫不出來");
    }
  } hook;
  g->OnDrawDataCell = TqxDrawDataCellEvent(&hook, &Hook::Draw);
  g->Invalidate();
  pump();
  // More than four calls shows that the handler keeps being called for later cells after its first
  // throw. The text and row lines still appear and no dialog is logged, so each failure costs only
  // that cell's own drawing.
  EXPECT_GT(hook.Calls, 4);
  EXPECT_GT(ink(g, inner(g, 2, 3), ColorToRGB(g->Color())), 0) << "text drawn";
  const TRect r = g->CellRect(2, 2);
  EXPECT_EQ(pixel(g, r.Left + 5, r.Bottom), ColorToRGB(g->LineColors()->DataColor())) << "row lines drawn";
  EXPECT_TRUE(dialogLog().empty());
}

TEST_F(QxPaint, AnotherFailingEventEndsThePaintOnceAndTheNextPaintIsRight) {
  TqxDBGrid* g = shown(4);
  // Only a cell away from the current row fails: the error box's focus
  // change repaints the current row, which must not fail again.
  struct Hook : TObject {
    bool Fail = true;
    TqxDBGrid* Grid = nullptr;
    void Colours(TObject*, TField* f, TGridDrawState, bool, TFont*, TBrush*) {
      if (Fail && Grid->CalcCellRow() == 2 && f->FieldName() == u"CITY") throw Exception(u"顏色錯誤");
    }
  } hook;
  hook.Grid = g;
  g->OnCalcCellColors = TCalcCellColorsEvent(&hook, &Hook::Colours);
  // The active record is noted before the paint because drawing rows moves it, and the failure
  // must not leave it moved.
  const Integer active = g->DataLink()->ActiveRecord();
  g->Invalidate();
  pump();
  Integer boxes = 0;
  for (const auto& r : dialogLog())
    if (r.Text.find(u"顏色錯誤") != String::npos) ++boxes;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(g->DataLink()->ActiveRecord(), active) << "the active record is put back";
  RECT pending{};
  // A validated region means the failing paint is not requested again at once.
  EXPECT_FALSE(GetUpdateRect(g->Handle(), &pending, FALSE)) << "the region was validated";
  pump();
  // Letting 100 time units pass and pumping again shows that the focus change around the error box
  // repaints without raising a second box.
  advance(100);
  boxes = 0;
  for (const auto& r : dialogLog())
    if (r.Text.find(u"顏色錯誤") != String::npos) ++boxes;
  EXPECT_EQ(boxes, 1) << "no repaint storm";
  hook.Fail = false;
  g->Invalidate();
  pump();
  EXPECT_GT(ink(g, inner(g, 2, 3), ColorToRGB(g->Color())), 0);
}

TEST_F(QxPaint, AHandlerThatKeepsFailingIsReportedOnceAndBringsNoRepaintStorm) {
  TqxDBGrid* g = shown(4);
  // Every cell fails. The error box's focus change repaints the grid, which
  // fails again; reported each time, the boxes would never end. The cap
  // only keeps a broken grid from looping for ever here.
  struct Hook : TObject {
    bool Fail = true;
    Integer Failures = 0;
    void Colours(TObject*, TField*, TGridDrawState, bool, TFont*, TBrush*) {
      // Failures are capped at 49 throws, so a grid that keeps repainting still ends.
      if (Fail && ++Failures < 50) throw Exception(u"顏色錯誤");
    }
  } hook;
  g->OnCalcCellColors = TCalcCellColorsEvent(&hook, &Hook::Colours);
  auto boxes = [&] {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Text.find(u"顏色錯誤") != String::npos) ++n;
    return n;
  };
  UiFixture::MessageSpy spy(g);
  g->Invalidate();
  pump();
  advance(100);
  pump();
  EXPECT_EQ(boxes(), 1);
  // The count allows the first paint plus up to two repaints caused by the error box taking and
  // returning focus.
  EXPECT_LE(spy.Only({WM_PAINT}).size(), 3u) << "the paint and the repaints of the box's focus change, no more";
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(g->Handle(), &pending, FALSE)) << "the region was validated";
  // Mended, the next paint is whole and right; a later failure is news again.
  hook.Fail = false;
  g->Invalidate();
  pump();
  EXPECT_GT(ink(g, inner(g, 2, 3), ColorToRGB(g->Color())), 0);
  hook.Fail = true;
  g->Invalidate();
  pump();
  // After a clean paint in between, a new failure raises a second box, so the count reaches 2.
  EXPECT_EQ(boxes(), 2);
}

}  // namespace
