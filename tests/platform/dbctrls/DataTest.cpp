// The data grid following its data set: buffered rows, the row drawn as the
// active record, the list's row colours by pixel, one refresh after
// EnableControls, the vertical bar, closed and freed sets and sources, and
// an exception while drawing.
#include <gtest/gtest.h>

#include <map>

#include "DBGridFixture.h"

namespace {

class DataTest : public DBGridFixture {
 protected:
  // Fills the set, shows a grid 400 wide and focuses it so that key() reaches the grid; the set's
  // cursor starts on record 1 because customers calls First.
  TDBGrid* shown(Integer records, Integer height = 200) {
    customers(records);
    TDBGrid* g = makeGrid(400, height);
    show(form);
    g->SetFocus();
    return g;
  }
  // cbSize has to be set before GetScrollInfo, and SIF_ALL fetches the range, page and position in
  // one call.
  static SCROLLINFO bar(TCustomGrid* g) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(g->Handle(), SB_VERT, &si);
    return si;
  }
  // Whether some pixel of the cell has the colour.
  bool cellHas(TCustomGrid* g, Integer col, Integer row, COLORREF color) {
    const TRect r = g->CellRect(col, row);
    // Pumps before reading, so that pending paints have reached the pixels.
    pump();
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (pixel(g, x, y) == color) return true;
    return false;
  }
};

TEST_F(DataTest, TheGridBuffersItsVisibleRowsAndFollowsTheActiveRecord) {
  TDBGrid* g = shown(100);
  const Integer visible = g->VisibleRowCount();
  ASSERT_GT(visible, 3);
  EXPECT_EQ(cds->BufferCount(), visible);
  // One title row plus one row per buffered record.
  EXPECT_EQ(g->RowCount(), visible + 1);
  for (Integer i = 0; i < 2 * visible; ++i) {
    key(VK_DOWN);
    ASSERT_EQ(cds->BufferCount(), visible) << "after " << i + 1 << " rows";
    // The selected row moves down until it reaches the last visible row, then stays there while
    // the set scrolls: with visible = 8, after 10 presses Row() is 1 + min(10, 7) = 8.
    EXPECT_EQ(g->Row(), 1 + std::min(i + 1, visible - 1));
  }
  // From record 1, 2 * visible presses of Down leave the cursor on record 1 + 2 * visible.
  EXPECT_EQ(cds->RecNo(), 1 + 2 * visible);
  g->SetHeight(g->Height() + 60);
  pump();
  EXPECT_GT(cds->BufferCount(), visible) << "a taller grid buffers more rows";
  EXPECT_EQ(cds->BufferCount(), g->VisibleRowCount());
  // A set with fewer records: one row each; an empty one: one blank row.
  cds->SetFilter(u"QTY < 30");
  cds->SetFiltered(true);
  EXPECT_EQ(g->RowCount(), 3);
  // No QTY is negative, so the set is empty and the grid keeps one blank data row under the title.
  cds->SetFilter(u"QTY < 0");
  EXPECT_EQ(g->RowCount(), 2);
}

TEST_F(DataTest, TheWheelMovesOneRecordPerNotch) {
  TDBGrid* g = shown(50);
  // A negative delta moves forward: one notch takes record 1 to 2, three more reach 5, and two
  // notches the other way come back to 3.
  wheel(g, -1);
  EXPECT_EQ(cds->RecNo(), 2);
  wheel(g, -3);
  EXPECT_EQ(cds->RecNo(), 5);
  wheel(g, 2);
  EXPECT_EQ(cds->RecNo(), 3);
  // Nothing has scrolled, so record 3 sits on grid row 3.
  EXPECT_EQ(g->Row(), 3);
}

TEST_F(DataTest, EachRowIsDrawnAsTheActiveRecord) {
  TDBGrid* g = shown(50);
  // Moves 20 records down so that the drawn rows no longer start at record 1.
  cds->MoveBy(20);
  pump();
  std::map<Integer, String> codeAtTop;
  // Keyed by the cell's top edge, so the several columns of a row collapse into one entry holding
  // the code seen while that row was drawn.
  hooks.draw = [&](const TRect& r, Integer, TColumn*, TGridDrawState) {
    codeAtTop[r.Top] = cds->FieldByName(u"CODE")->AsString();
  };
  g->InvalidateGrid();
  pump();
  // One entry per visible row shows that the grid made each drawn row the active record.
  ASSERT_EQ(static_cast<Integer>(codeAtTop.size()), g->VisibleRowCount());
  const String current = code();
  Integer row = 1;
  for (const auto& [top, text] : codeAtTop) {
    EXPECT_EQ(top, g->CellRect(1, row).Top);
    cds->MoveBy(row - g->Row());
    EXPECT_EQ(text, code()) << "row " << row;
    cds->MoveBy(g->Row() - row);
    ++row;
  }
  EXPECT_EQ(code(), current) << "the active record is put back";
}

TEST_F(DataTest, TheListsRowColoursShowByPixel) {
  TDBGrid* g = shown(6);
  // Records 2 and 3 get the marks; the grid is not scrolled, so they land on grid rows 2 and 3.
  const std::pair<Integer, const char16_t*> marks[] = {{2, u"*"}, {3, u"#"}};
  for (auto& [rec, mark] : marks) {
    cds->SetRecNo(rec);
    cds->Edit();
    cds->FieldByName(u"CHG_USER")->SetAsString(mark);
    cds->Post();
  }
  cds->First();
  // Index 1 makes NAME the current column, which is grid column 2 after the indicator column; the
  // checks below look there.
  g->SetSelectedIndex(1);
  // The list's drawing: the row's mark picks the text colour, the current
  // cell is white on the highlight colour.
  hooks.draw = [&](const TRect& r, Integer DataCol, TColumn* Column, TGridDrawState State) {
    const String user = cds->FieldByName(u"CHG_USER")->AsString();
    TCanvas* c = g->Canvas();
    c->Font()->SetColor(user == u"*" ? TColor(RGB(255, 0, 0)) : user == u"#" ? TColor(RGB(255, 0, 255)) : clBlack);
    if (State.Contains(gdSelected)) {
      c->Brush()->SetColor(clHighlight);
      c->Font()->SetColor(clWhite);
    }
    // The default drawing uses the canvas colours set above, so the marks reach the pixels.
    g->DefaultDrawColumnCell(r, DataCol, Column, State);
  };
  g->InvalidateGrid();
  const COLORREF red = RGB(255, 0, 0), fuchsia = RGB(255, 0, 255), black = RGB(0, 0, 0);
  struct {
    Integer row;
    COLORREF has, hasNot;
  } rows[] = {{2, red, fuchsia}, {3, fuchsia, red}, {4, black, red}};
  for (auto& r : rows) {
    EXPECT_TRUE(cellHas(g, 2, r.row, r.has)) << "row " << r.row;
    EXPECT_FALSE(cellHas(g, 2, r.row, r.hasNot)) << "row " << r.row;
  }
  const TRect cur = g->CellRect(2, 1);
  // A pixel near the cell's top-right corner is background, not text, so it shows the highlight
  // brush.
  EXPECT_EQ(pixel(g, cur.Right - 3, cur.Top + 3), ColorToRGB(clHighlight));
  EXPECT_TRUE(cellHas(g, 2, 1, RGB(255, 255, 255)));
  EXPECT_FALSE(cellHas(g, 3, 1, ColorToRGB(clHighlight))) << "only the current cell";
}

TEST_F(DataTest, EnableControlsRefreshesOnce) {
  TDBGrid* g = shown(100);
  pump();
  // The spy starts after the first paint has been pumped, so it counts only paints caused below.
  MessageSpy spy(g);
  cds->DisableControls();
  for (Integer i = 0; i < 30; ++i) cds->Next();
  cds->Edit();
  cds->FieldByName(u"QTY")->SetAsInteger(7);
  cds->Post();
  pump();
  EXPECT_TRUE(spy.Only({WM_PAINT}).empty()) << "nothing while the controls are disabled";
  cds->EnableControls();
  pump();
  // The thirty moves and the edit together produce a single repaint once the controls are enabled
  // again.
  EXPECT_EQ(spy.Only({WM_PAINT}).size(), 1u);
  // Thirty Next calls from record 1 reach record 31, whose code is "C031".
  EXPECT_EQ(code(), u"C031");
  EXPECT_EQ(cds->BufferCount(), g->VisibleRowCount());
}

TEST_F(DataTest, TheVerticalBarFollowsTheRecordsAndMovesTheSet) {
  TDBGrid* g = shown(30);
  const Integer visible = g->VisibleRowCount();
  // Range 1..30, one page per visible row, and the position equals the record number.
  SCROLLINFO si = bar(g);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(si.nMax, 30);
  EXPECT_EQ(static_cast<Integer>(si.nPage), visible);
  EXPECT_EQ(si.nPos, 1);
  struct {
    Integer code, pos;
    Integer recNo;
  } codes[] = {{SB_LINEDOWN, 0, 2}, {SB_PAGEDOWN, 0, 2 + visible}, {SB_LINEUP, 0, 1 + visible},
               {SB_BOTTOM, 0, 30},  {SB_TOP, 0, 1},                {SB_THUMBPOSITION, 17, 17}};
  for (auto& c : codes) {
    // The scroll code goes in the low word and the thumb position in the high word. A line step
    // moves one record and a page step moves visible records, so from 2 a page down reaches 2 +
    // visible. Only SB_THUMBPOSITION uses the position, and 17 lands on record 17.
    SendMessageW(g->Handle(), WM_VSCROLL, MAKEWPARAM(static_cast<Word>(c.code), static_cast<Word>(c.pos)), 0);
    EXPECT_EQ(cds->RecNo(), c.recNo) << "code " << c.code;
  }
  EXPECT_EQ(bar(g).nPos, 17);
  cds->Close();
  EXPECT_EQ(bar(g).nMax, 0) << "no bar for a closed set";
}

TEST_F(DataTest, ClosedOrFreedSetsAndSourcesLeaveAnEmptyGrid) {
  TDBGrid* g = shown(10);
  Integer draws = 0;
  hooks.draw = [&](const TRect&, Integer, TColumn*, TGridDrawState) { ++draws; };
  // With the set closed the link is inactive: no cell reaches the draw hook, and only the title
  // and one blank row remain.
  cds->Close();
  g->InvalidateGrid();
  pump();
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(g->RowCount(), 2);
  key(VK_DOWN);
  key(VK_F2);
  EXPECT_FALSE(g->InplaceEditor() && g->InplaceEditor()->Visible()) << "no keys while the link is inactive";
  cds->Open();
  EXPECT_EQ(g->RowCount(), 11);
  // The grid has to notice through its source that the set was freed and fall back to the empty
  // layout; cds is cleared because the fixture still holds that pointer.
  cds->Free();
  cds = nullptr;
  pump();
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->SelectedField(), nullptr);
  // A new set on the same source gives three data rows plus the title.
  customers(3);
  EXPECT_EQ(g->RowCount(), 4);
  // Freeing the source clears the grid's source and leaves the empty layout.
  source->Free();
  pump();
  EXPECT_EQ(g->DataSource(), nullptr);
  EXPECT_EQ(g->RowCount(), 2);
}

TEST_F(DataTest, AnExceptionWhileDrawingRestoresTheActiveRecordAndShowsOneBox) {
  TDBGrid* g = shown(20);
  cds->SetRecNo(3);
  pump();
  Integer calls = 0;
  hooks.draw = [&](const TRect&, Integer, TColumn*, TGridDrawState) {
    ++calls;
    // Throws on record 5, two records below the active record 3.
    if (cds->FieldByName(u"CODE")->AsString() == u"C005") throw Exception(u"Bad row");
  };
  // Queues the answer to the error box so that the pumped paint does not wait on it.
  answerNext(IDOK);
  g->InvalidateGrid();
  pump();
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(u"Bad row"), String::npos);
  EXPECT_EQ(code(), u"C003") << "the active record is the current one again";
  const Integer after = calls;
  // The call count must not change while time advances, which it would if the failed paint kept
  // invalidating the grid.
  advance(200);
  EXPECT_EQ(calls, after) << "no repaint loop";
  // With the hook removed, Down moves from record 3 to 4, so the grid still takes keys after the
  // error.
  hooks.draw = nullptr;
  key(VK_DOWN);
  EXPECT_EQ(code(), u"C004");
}

}  // namespace
