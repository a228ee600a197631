// Drops on the grid: the drop target's life with the OleDropTarget setting
// and the window, the move hook (refusals, files anywhere, scrolling, the
// arrows), text drops with inserted rows and row selection, a move of rows
// within the grid, rows dragged out to another program (a stand-in), rich
// text, links, delimited and workbook files, columns, and the drop source of
// a drag started in the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ServicesFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/services/VynGridDragDrop.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Surface.h"
#include "tests/support_ui/OtherProgram.h"

namespace {

using K = ui::TExternalDragStep::Kind;

std::string Utf16(const String& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); }

ui::TExternalClipboard TextData(const String& s) { return {{{CF_UNICODETEXT, {}, Utf16(s)}}}; }
ui::TExternalClipboard NamedData(const char16_t* name, const std::string& bytes) { return {{{0, name, bytes}}}; }
ui::TExternalClipboard ColumnData(std::int32_t col) {
  return NamedData(u"Grid Column", std::string(reinterpret_cast<const char*>(&col), 4));
}
// Files as another program offers them: a list of file URIs.
ui::TExternalClipboard FileData(const std::vector<String>& paths) {
  std::string uris;
  for (const String& p : paths) uris += "file://" + StringToUtf8(p) + "\r\n";
  return ui::ExternalDropFormats({{"text/uri-list", uris}});
}

// Records the drop events, answering with its Allow switches.
struct TDropLog : TObject {
  std::vector<std::string> Got;
  bool AllowDrop = true, AllowFile = true, AllowURL = true, AllowOver = true;
  static std::string At(Integer ARow, Integer ACol) { return std::to_string(ACol) + "," + std::to_string(ARow); }
  void Drop(TObject*, Integer ARow, Integer ACol, const String& data, bool& Allow) {
    // A file's drop (at -1, -1) by the file's name.
    Got.push_back("drop " + At(ARow, ACol) + " " + Text(ARow < 0 ? ExtractFileName(data) : data));
    Allow = AllowDrop;
  }
  void Dropped(TObject*, TGridRect R) { Got.push_back("dropped " + At(R.Top, R.Left) + "-" + At(R.Bottom, R.Right)); }
  void URL(TObject*, Integer ARow, Integer ACol, const String& url, bool& Allow) {
    Got.push_back("url " + At(ARow, ACol) + " " + Text(url));
    Allow = AllowURL;
  }
  void File(TObject*, Integer, Integer, const String& name, bool& Allow) {
    Got.push_back("file " + Text(ExtractFileName(name)));
    Allow = AllowFile;
  }
  void Col(TObject*, Integer ARow, Integer ACol, Integer DropCol) {
    Got.push_back("col " + At(ARow, ACol) + " " + std::to_string(DropCol));
  }
  void Over(TObject*, Integer, Integer, bool& Allow) { Allow = Allow && AllowOver; }
  void Attach(TVynStringGrid* g) {
    g->OnOleDrop = decltype(g->OnOleDrop)(this, &TDropLog::Drop);
    g->OnOleDropped = decltype(g->OnOleDropped)(this, &TDropLog::Dropped);
    g->OnOleDropURL = decltype(g->OnOleDropURL)(this, &TDropLog::URL);
    g->OnOleDropFile = decltype(g->OnOleDropFile)(this, &TDropLog::File);
    g->OnOleDropCol = decltype(g->OnOleDropCol)(this, &TDropLog::Col);
    g->OnOleDragOver = decltype(g->OnOleDragOver)(this, &TDropLog::Over);
  }
};

class GridDrop : public ServicesFixture {
 protected:
  void TearDown() override {
    SetAcceptRTFDrop(false);
    ServicesFixture::TearDown();
  }
  // A shown grid with "c,r" in every cell and a registered drop target;
  // every row fits in the window unless it is given a smaller height.
  TFileProbeGrid* dropGrid(Integer cols = 4, Integer rows = 6, Integer height = 300) {
    if (form) form->Hide();
    form = newForm(460, height + 40);
    form->SetBounds(0, 0, 480, height + 80);
    TFileProbeGrid* g = makeGrid(cols, rows);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetBounds(0, 0, 440, height);
    for (Integer c = 0; c < cols; ++c) {
      g->SetColWidths(c, 60);
      for (Integer r = 0; r < rows; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    }
    show(form);
    g->DragDropSettings()->SetOleDropTarget(true);
    log.Attach(g);
    return g;
  }
  static TPoint At(TVynStringGrid* g, Integer c, Integer r) {
    const TRect x = g->CellRect(c, r);
    return g->ClientToScreen({(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2});
  }
  // Another program's drag entering and moving to p; the effect answered.
  DWORD over(TPoint p, const ui::TExternalClipboard& data) {
    externalDrag(K::Enter, p, data);
    return externalDrag(K::Move, p, data);
  }
  DWORD dropAt(TPoint p, const ui::TExternalClipboard& data) {
    over(p, data);
    return externalDrag(K::Drop, p, data);
  }
  // Whether the text paste pastes (until it does, drops land nothing).
  static bool PasteBuilt(TVynStringGrid* g) { return g->GetTextDimensions(u"a\tb") == TPoint{2, 0}; }
  static std::vector<std::string> Column(TVynStringGrid* g, Integer c) {
    std::vector<std::string> out;
    for (Integer r = 0; r < g->RowCount(); ++r) out.push_back(Text(g->Cells(c, r)));
    return out;
  }
  TDropLog log;
};

// ---- The target's life ----

TEST_F(GridDrop, TheTargetIsRegisteredWithTheSettingAndFollowsTheWindow) {
  TFileProbeGrid* g = makeGrid();
  // Asked for before there is a window: registered when the window comes.
  g->DragDropSettings()->SetOleDropTarget(true);
  ASSERT_NE(GridStateOf(*g).FGridDropTarget, nullptr);
  EXPECT_FALSE(GridStateOf(*g).FOleDropTargetAssigned);
  show(form);
  EXPECT_TRUE(GridStateOf(*g).FOleDropTargetAssigned);
  EXPECT_EQ(RegisterDragDrop(g->Handle(), GridStateOf(*g).FGridDropTarget), DRAGDROP_E_ALREADYREGISTERED);
  // Asking again keeps the registered target.
  TQYRDropTarget* first = GridStateOf(*g).FGridDropTarget;
  g->DragDropSettings()->SetOleDropTarget(true);
  EXPECT_EQ(GridStateOf(*g).FGridDropTarget, first);
  // A new window is registered again.
  g->RecreateWnd();
  pump();
  g->HandleNeeded();
  EXPECT_TRUE(GridStateOf(*g).FOleDropTargetAssigned);
  EXPECT_EQ(RevokeDragDrop(g->Handle()), S_OK);
  EXPECT_EQ(RegisterDragDrop(g->Handle(), GridStateOf(*g).FGridDropTarget), S_OK);
  // Cleared: revoked and let go.
  g->DragDropSettings()->SetOleDropTarget(false);
  EXPECT_FALSE(GridStateOf(*g).FOleDropTargetAssigned);
  EXPECT_EQ(GridStateOf(*g).FGridDropTarget, nullptr);
  EXPECT_EQ(RevokeDragDrop(g->Handle()), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(externalDrag(K::Enter, At(g, 1, 1), TextData(u"x")), DROPEFFECT_NONE);
}

TEST_F(GridDrop, DesignTimeAndCopiedSettingsRegisterNothing) {
  TFileProbeGrid* g = makeGrid();
  show(form);
  g->SetDesigning(true);
  g->DragDropSettings()->SetOleDropTarget(true);
  EXPECT_EQ(GridStateOf(*g).FGridDropTarget, nullptr);
  g->SetDesigning(false);
  TFileProbeGrid* other = makeGrid();
  other->DragDropSettings()->Assign(g->DragDropSettings());
  EXPECT_TRUE(other->DragDropSettings()->OleDropTarget());
  EXPECT_EQ(GridStateOf(*other).FGridDropTarget, nullptr);
}

TEST_F(GridDrop, TheAcceptSwitchesComeFromTheSettingsAndRichTextFromItsOwnSetting) {
  TFileProbeGrid* g = dropGrid();
  g->DragDropSettings()->SetOleAcceptText(false);
  g->DragDropSettings()->SetOleAcceptURLs(false);
  g->Loaded();
  EXPECT_FALSE(GridStateOf(*g).FGridDropTarget->AcceptText());
  EXPECT_TRUE(GridStateOf(*g).FGridDropTarget->AcceptFiles());
  EXPECT_FALSE(GridStateOf(*g).FGridDropTarget->AcceptURLs());
  EXPECT_EQ(over(At(g, 1, 1), TextData(u"x")), DROPEFFECT_NONE);
  const String file = dir.File(u"a.csv");
  WriteBytes(file, "x\r\n");
  EXPECT_NE(over(At(g, 1, 1), FileData({file})), DROPEFFECT_NONE);
  externalDrag(K::Leave, At(g, 1, 1));
  // A target made after the settings changed takes them at once.
  g->DragDropSettings()->SetOleDropTarget(false);
  g->DragDropSettings()->SetOleAcceptFiles(false);
  g->DragDropSettings()->SetOleDropTarget(true);
  EXPECT_FALSE(GridStateOf(*g).FGridDropTarget->AcceptFiles());
  EXPECT_FALSE(GridStateOf(*g).FGridDropTarget->AcceptText());

  for (bool on : {true, false}) {
    g->DragDropSettings()->SetOleDropRTF(on);
    EXPECT_EQ(AcceptRTFDrop(), on);
    EXPECT_EQ(g->DragDropSettings()->OleDropRTF(), on);
  }
}

// ---- Moving over the grid ----

TEST_F(GridDrop, TheMoveHookRefusesAcceptsAndMarksTheLandingPlace) {
  struct Case {
    const char* name;
    ui::TExternalClipboard data;
    Integer col, row;  // -1, -1: below the last row
    Integer fixedRows = 1, rows = 6;
    bool fixedRowAlways = false, entireRows = false, overRefuses = false;
    bool accepted;
    const char* arrows;  // "L" the row arrow, "DU" the column arrows
  };
  const String file = dir.File(u"a.csv");
  WriteBytes(file, "x\r\n");
  const std::vector<Case> cases = {
      {"text over a cell", TextData(u"x"), 2, 3, 1, 6, false, false, false, true, "L"},
      {"text over the header", TextData(u"x"), 2, 0, 1, 6, false, false, false, false, ""},
      {"text over the only row with FixedRowAlways", TextData(u"x"), 2, 0, 1, 1, true, false, false, true, "L"},
      {"text below the last row", TextData(u"x"), -1, -1, 1, 6, false, false, false, false, ""},
      {"text refused by OnOleDragOver", TextData(u"x"), 2, 3, 1, 6, false, false, true, false, ""},
      {"rich text while rich text is not taken", ui::ExternalDropFormats({{"text/rtf", "{\\rtf1 x}"}}), 2, 3, 1, 6,
       false, false, false, false, ""},
      {"a file over the header", FileData({file}), 2, 0, 1, 6, false, false, false, true, "L"},
      {"a file below the last row", FileData({file}), -1, -1, 1, 6, false, false, false, true, ""},
      {"a column over a header cell", ColumnData(3), 2, 0, 1, 6, false, false, false, true, "DU"},
      {"a column over the fixed column's header", ColumnData(3), 0, 0, 1, 6, false, false, false, false, ""},
      {"a column over a cell", ColumnData(3), 2, 3, 1, 6, false, false, false, false, ""},
      {"text with OleEntireRows", TextData(u"x"), 3, 2, 1, 6, false, true, false, true, "L"},
  };
  for (const Case& c : cases) {
    TFileProbeGrid* g = dropGrid(4, c.rows);
    g->SetFixedCols(1);
    // One row with FixedRowAlways: that row is the header row.
    if (c.rows > 1) g->SetFixedRows(c.fixedRows);
    g->SetFixedRowAlways(c.fixedRowAlways);
    g->DragDropSettings()->SetOleEntireRows(c.entireRows);
    GridStateOf(*g).FGridDropTarget->SetAcceptCols(true);
    log.AllowOver = !c.overRefuses;
    const TPoint p = c.col < 0 ? g->ClientToScreen({30, g->CellRect(0, c.rows - 1).Bottom + 20}) : At(g, c.col, c.row);
    const DWORD effect = over(p, c.data);
    EXPECT_EQ(effect != DROPEFFECT_NONE, c.accepted) << c.name;
    std::string shown;
    if (GridStateOf(*g).ArwL->Visible()) shown += "L";
    if (GridStateOf(*g).ArwD->Visible()) shown += "D";
    if (GridStateOf(*g).ArwU->Visible()) shown += "U";
    EXPECT_EQ(shown, c.arrows) << c.name;
    if (shown == "L" && c.rows > 1) {
      const TRect cell = g->CellRect(c.entireRows ? g->FixedCols() : c.col, c.row);
      const TPoint tl = g->ClientToScreen({cell.Left, cell.Top});
      EXPECT_EQ(GridStateOf(*g).ArwL->Left(), tl.X - 10) << c.name;
      EXPECT_EQ(GridStateOf(*g).ArwL->Top(), tl.Y) << c.name;
    }
    if (shown == "DU") {
      const TRect cell = g->CellRect(c.col, c.row);
      const TPoint tl = g->ClientToScreen({cell.Left, cell.Top}), br = g->ClientToScreen({cell.Right, cell.Bottom});
      EXPECT_EQ(GridStateOf(*g).ArwD->Left(), tl.X) << c.name;
      EXPECT_EQ(GridStateOf(*g).ArwD->Top(), tl.Y - 8) << c.name;
      EXPECT_EQ(GridStateOf(*g).ArwU->Top(), br.Y) << c.name;
    }
    // Leaving hides every arrow.
    externalDrag(K::Leave, p);
    EXPECT_FALSE(GridStateOf(*g).ArwL->Visible() || GridStateOf(*g).ArwD->Visible() || GridStateOf(*g).ArwU->Visible())
        << c.name;
  }
}

// The picture of a drag over the grid: the grid's pixels around the landing
// cell with the row arrow's own window over them where the screen shows it
// (saved in FERROWICK_SHOT_DIR when set, to be looked at).
TEST_F(GridDrop, TheRowArrowIsSeenLeftOfTheLandingCellDuringADrag) {
  TFileProbeGrid* g = dropGrid();
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  over(At(g, 2, 3), TextData(u"x"));
  ASSERT_TRUE(GridStateOf(*g).ArwL->Visible());
  const TPoint origin = g->ClientToScreen({0, 0});
  const TPoint arrowAt{GridStateOf(*g).ArwL->Left() - origin.X, GridStateOf(*g).ArwL->Top() - origin.Y};
  const Integer w = 260, h = 150;
  TSurface shot = TSurface::Create(w, h);
  auto put = [&](Integer x, Integer y, COLORREF c) {
    if (x >= 0 && y >= 0 && x < w && y < h)
      shot.SetPixelRGB(x, y, (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c));
  };
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) put(x, y, pixel(g, x, y));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(GridStateOf(*g).ArwL->Handle(), region), ERROR);
  Integer lime = 0, lastLimeX = -1;
  for (Integer y = 0; y < 11; ++y)
    for (Integer x = 0; x < 11; ++x) {
      if (!PtInRegion(region, x, y)) continue;
      const COLORREF c = pixel(GridStateOf(*g).ArwL, x, y);
      put(arrowAt.X + x, arrowAt.Y + y, c);
      if (c == RGB(0, 255, 0)) {
        ++lime;
        lastLimeX = std::max(lastLimeX, arrowAt.X + x);
      }
    }
  DeleteObject(region);
  EXPECT_GT(lime, 20);
  // The arrow points at the cell from the left, its tip by the cell's edge.
  const TRect cell = g->CellRect(2, 3);
  EXPECT_LT(lastLimeX, cell.Left);
  EXPECT_GE(lastLimeX, cell.Left - 3);
  EXPECT_GE(arrowAt.Y, cell.Top);
  EXPECT_LT(arrowAt.Y, cell.Bottom);
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  EXPECT_TRUE(shot.SaveToPng(shots ? Utf8ToString(shots) + u"/grid-drop-arrow-headless.png" : dir.File(u"arrow.png")));
  externalDrag(K::Leave, At(g, 2, 3));
}

TEST_F(GridDrop, ADragNearTheEdgesScrollsARowPerMoveAndAColumnPerTimerTick) {
  TFileProbeGrid* g = dropGrid(12, 30, 120);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  const ui::TExternalClipboard text = TextData(u"x");
  // The partly shown row below the last whole one, and the partly shown
  // column right of the last whole one (their rectangles are empty).
  auto belowLast = [&] {
    const TRect last = g->CellRect(2, g->TopRow() + g->VisibleRowCount() - 1);
    return g->ClientToScreen({(last.Left + last.Right) / 2, last.Bottom + 5});
  };
  auto rightOfLast = [&] {
    const TRect last = g->CellRect(g->LeftCol() + g->VisibleColCount() - 1, 3);
    return g->ClientToScreen({last.Right + 5, (last.Top + last.Bottom) / 2});
  };
  // Down a row per move over the partly shown row.
  over(belowLast(), text);
  EXPECT_EQ(g->TopRow(), 2);
  externalDrag(K::Move, belowLast(), text);
  EXPECT_EQ(g->TopRow(), 3);
  // Up a row per move over the header.
  externalDrag(K::Move, At(g, 2, 0), text);
  EXPECT_EQ(g->TopRow(), 2);
  // Sideways: at most one column until the grid's timer ticks.
  GridStateOf(*g).FTimerTicks = 0;
  externalDrag(K::Move, rightOfLast(), text);
  EXPECT_EQ(g->LeftCol(), 2);
  externalDrag(K::Move, rightOfLast(), text);
  EXPECT_EQ(g->LeftCol(), 2);
  advance(500);
  externalDrag(K::Move, rightOfLast(), text);
  EXPECT_EQ(g->LeftCol(), 3);
  // A column drag scrolls nothing.
  GridStateOf(*g).FGridDropTarget->SetAcceptCols(true);
  const Integer top = g->TopRow();
  over(At(g, 2, 0), ColumnData(1));
  EXPECT_EQ(g->TopRow(), top);
  externalDrag(K::Leave, At(g, 2, 0));
}

// ---- Text ----

TEST_F(GridDrop, ARefusedOrMisplacedTextDropChangesNothing) {
  TFileProbeGrid* g = dropGrid();
  g->SetFixedRows(1);
  g->DragDropSettings()->SetOleInsertRows(true);
  g->SetSelection(TGridRect{1, 2, 2, 2});
  log.AllowDrop = false;
  EXPECT_NE(dropAt(At(g, 2, 3), TextData(u"a\tb\r\nc\td")), DROPEFFECT_NONE);
  EXPECT_EQ(g->RowCount(), 6);
  EXPECT_EQ(Text(g->Cells(2, 3)), "2,3");
  // The event has the cell; the end event the selection as it stands.
  EXPECT_EQ(log.Got, (std::vector<std::string>{"drop 2,3 a\tb\r\nc\td", "dropped 1,2-2,2"}));
  EXPECT_FALSE(GridStateOf(*g).ArwL->Visible());
  // Text and a file offered together reach a point below the cells: the
  // text lands nowhere.
  log.Got.clear();
  log.AllowDrop = true;
  const String file = dir.File(u"notes.txt");
  WriteBytes(file, "x");
  ui::TExternalClipboard both = FileData({file});
  both.Items.push_back({CF_UNICODETEXT, {}, Utf16(u"x")});
  dropAt(g->ClientToScreen({30, g->CellRect(0, 5).Bottom + 20}), both);
  EXPECT_EQ(log.Got, std::vector<std::string>{"file notes.txt"});
  EXPECT_EQ(g->RowCount(), 6);
}

TEST_F(GridDrop, RowSelectDropsStartAtTheRowsFirstColumnAndTheHeaderRowAloneTakesItsNextRow) {
  struct Case {
    const char* name;
    bool rowSelect, entireRows;
    std::string dropAt;  // the cell OnOleDrop names
  };
  const Case cases[] = {
      {"cell", false, false, "drop 2,3"},
      {"row select", true, false, "drop 1,3"},
      {"row select with entire rows", true, true, "drop 0,3"},
  };
  for (const Case& c : cases) {
    TFileProbeGrid* g = dropGrid();
    // The paste behind the drop writes only into a grid open to pastes.
    g->Navigation()->SetAllowClipboardAlways(true);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    if (c.rowSelect) g->SetOptions(g->Options() + goRowSelect);
    g->DragDropSettings()->SetOleEntireRows(c.entireRows);
    log.Got.clear();
    dropAt(At(g, 2, 3), TextData(u"x"));
    ASSERT_FALSE(log.Got.empty()) << c.name;
    EXPECT_EQ(log.Got[0], c.dropAt + " x") << c.name;
  }
  // One row that is its own header with FixedRowAlways: the drop goes to
  // row 1.
  TFileProbeGrid* g = dropGrid(4, 1);
  g->SetFixedRows(0);
  g->SetFixedRowAlways(true);
  g->DragDropSettings()->SetOleInsertRows(true);
  log.Got.clear();
  dropAt(At(g, 1, 0), TextData(u"x"));
  EXPECT_EQ(g->RowCount(), 1 + g->GetTextDimensions(u"x").Y + 1);
  EXPECT_EQ(Text(g->Cells(1, 0)), "1,0");
  EXPECT_EQ(g->Selection().Top, 1);
}

TEST_F(GridDrop, DroppedTextLandsAtTheCellInInsertedRowsAndIsSelected) {
  TFileProbeGrid* probe = dropGrid();
  if (!PasteBuilt(probe)) GTEST_SKIP() << "the text paste is not built yet";
  struct Case {
    const char* name;
    bool insertRows, rowSelect, entireRows;
    Integer rows;                         // RowCount afterwards
    std::vector<std::string> col1, col2;  // columns 1 and 2 afterwards (rows 0..5)
    std::string dropped;
  };
  const std::vector<Case> cases = {
      {"over the cells",
       false,
       false,
       false,
       6,
       {"1,0", "1,1", "1,2", "1,3", "1,4", "1,5"},
       {"2,0", "2,1", "2,2", "a", "c", "e"},
       "dropped 2,3-3,5"},
      {"into inserted rows",
       true,
       false,
       false,
       9,
       {"1,0", "1,1", "1,2", "", "", "", "1,3", "1,4", "1,5"},
       {"2,0", "2,1", "2,2", "a", "c", "e", "2,3", "2,4", "2,5"},
       "dropped 2,3-3,5"},
      {"whole rows from the first column",
       true,
       true,
       true,
       9,
       {"1,0", "1,1", "1,2", "b", "d", "f", "1,3", "1,4", "1,5"},
       {"2,0", "2,1", "2,2", "", "", "", "2,3", "2,4", "2,5"},
       // A row-select grid selects whole rows whatever edge it is given.
       "dropped 1,3-3,5"},
  };
  for (const Case& c : cases) {
    TFileProbeGrid* g = dropGrid();
    // The paste behind the drop writes only into a grid open to pastes.
    g->Navigation()->SetAllowClipboardAlways(true);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->DragDropSettings()->SetOleInsertRows(c.insertRows);
    g->DragDropSettings()->SetOleEntireRows(c.entireRows);
    if (c.rowSelect) g->SetOptions(g->Options() + goRowSelect);
    log.Got.clear();
    dropAt(At(g, 2, 3), TextData(u"a\tb\r\nc\td\r\ne\tf"));
    EXPECT_EQ(g->RowCount(), c.rows) << c.name;
    EXPECT_EQ(Column(g, 1), c.col1) << c.name;
    EXPECT_EQ(Column(g, 2), c.col2) << c.name;
    EXPECT_EQ(log.Got.back(), c.dropped) << c.name;
  }
}

// ---- A move of rows within the grid ----

class GridRowMove : public GridDrop {
 protected:
  // Drags the selected rows from the cell (0, FromRow) onto the cell
  // (0, ToRow) of the same grid and releases there.
  void moveRows(TFileProbeGrid* g, Integer FromRow, Integer ToRow) {
    const TPoint to = At(g, 0, ToRow);
    dragRows(g, FromRow, {[&] { screenMove(to); }, [&] { screenMove(to); }, [&] { screenUp(to); }});
  }
  // Starts a drag of the selected rows at the cell (0, FromRow), as a press
  // there and a move of 5 pixels do, the button held beside the grid; the
  // steps run in the drag's loop.
  void dragRows(TFileProbeGrid* g, Integer FromRow, std::vector<std::function<void()>> Steps) {
    const TRect x = g->CellRect(0, FromRow);
    const TPoint at{(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2};
    const TPoint beside = form->ClientToScreen({450, 10});
    screenMove(beside);
    screenDown(beside);
    GridStateOf(*g).FSelectionClick = true;
    GridStateOf(*g).Clickposx = at.X;
    GridStateOf(*g).Clickposy = at.Y;
    whenIdle(std::move(Steps));
    EXPECT_TRUE(g->StartDragAtMove(at.X + 5, at.Y, 0, FromRow, false));
  }
  TFileProbeGrid* rowGrid(bool disjunct) {
    TFileProbeGrid* g = dropGrid(3, 8);
    g->SetOptions(g->Options() + goRowSelect);
    g->DragDropSettings()->SetOleDropSource(true);
    g->DragDropSettings()->SetOleInsertRows(true);
    g->DragDropSettings()->SetOleRemoveRows(true);
    g->MouseActions()->SetDisjunctRowSelect(disjunct);
    g->Navigation()->SetAllowClipboardAlways(true);
    return g;
  }
};

TEST_F(GridRowMove, RowsMovedAboveThemselvesLeaveExactlyTheDraggedRows) {
  for (bool disjunct : {false, true}) {
    TFileProbeGrid* g = rowGrid(disjunct);
    g->SetSelection(TGridRect{0, 4, 2, 5});
    if (disjunct) {
      g->SetRowSelect(4, true);
      g->SetRowSelect(5, true);
    }
    const Integer inserted = g->GetTextDimensions(g->SelectedText()).Y + 1;
    moveRows(g, 4, 1);
    const std::string name = disjunct ? "disjunct rows" : "a block of rows";
    ASSERT_EQ(g->RowCount(), 8 + inserted - 2) << name;
    std::vector<std::string> col = Column(g, 0);
    // Every row that was not dragged is kept, in its order, below the new
    // rows; the dragged rows are gone from their old places.
    EXPECT_EQ(col[0], "0,0") << name;
    EXPECT_EQ(std::vector<std::string>(col.begin() + 1 + inserted, col.end()),
              (std::vector<std::string>{"0,1", "0,2", "0,3", "0,6", "0,7"}))
        << name;
    if (PasteBuilt(g)) {
      EXPECT_EQ(std::vector<std::string>(col.begin() + 1, col.begin() + 1 + inserted),
                (std::vector<std::string>{"0,4", "0,5"}))
          << name;
    }
  }
}

TEST_F(GridRowMove, RowsMovedBelowThemselvesOrDroppedFromElsewhereKeepTheDraggedRange) {
  // Dropped below: nothing was inserted above the dragged rows.
  TFileProbeGrid* g = rowGrid(false);
  g->SetSelection(TGridRect{0, 1, 2, 2});
  const Integer inserted = g->GetTextDimensions(g->SelectedText()).Y + 1;
  moveRows(g, 1, 6);
  ASSERT_EQ(g->RowCount(), 8 + inserted - 2);
  std::vector<std::string> col = Column(g, 0);
  EXPECT_EQ(std::vector<std::string>(col.begin(), col.begin() + 4),
            (std::vector<std::string>{"0,0", "0,3", "0,4", "0,5"}));
  EXPECT_EQ(std::vector<std::string>(col.end() - 2, col.end()), (std::vector<std::string>{"0,6", "0,7"}));
  // Another program's drop leaves this grid's range alone.
  g = rowGrid(false);
  GridStateOf(*g).FDropSelection = TGridRect{0, 4, 2, 5};
  dropAt(At(g, 0, 1), TextData(u"x\r\ny"));
  EXPECT_EQ(GridStateOf(*g).FDropSelection.Top, 4);
  EXPECT_EQ(GridStateOf(*g).FDropSelection.Bottom, 5);
}

TEST_F(GridRowMove, RowsDroppedOntoThemselvesAreRefusedAndNothingIsLost) {
  // Onto the second dragged row with inserted rows, and onto either dragged
  // row without: the move would remove or clear what the drop wrote.
  struct Case {
    bool insert;
    Integer to;
  } cases[] = {{true, 5}, {false, 4}, {false, 5}};
  for (const Case& c : cases) {
    TFileProbeGrid* g = rowGrid(false);
    g->DragDropSettings()->SetOleInsertRows(c.insert);
    g->SetSelection(TGridRect{0, 4, 2, 5});
    const std::vector<std::string> before = Column(g, 0);
    moveRows(g, 4, c.to);
    EXPECT_EQ(Column(g, 0), before) << c.insert << " " << c.to;
    EXPECT_FALSE(GridStateOf(*g).ArwL->Visible()) << c.insert << " " << c.to;
  }
}

TEST_F(GridRowMove, RowsDraggedToAnotherProgramGoOnlyWhenItTookAMove) {
  struct Case {
    const char* name;
    DWORD answer, finish;
    bool escape, removed;
  };
  const Case cases[] = {
      {"a move it took", DROPEFFECT_MOVE, DROPEFFECT_MOVE, false, true},
      {"a copy", DROPEFFECT_COPY, DROPEFFECT_COPY, false, false},
      {"a move it refused at the drop", DROPEFFECT_MOVE, DROPEFFECT_NONE, false, false},
      {"refused during the drag", DROPEFFECT_NONE, DROPEFFECT_NONE, false, false},
      {"escape", DROPEFFECT_MOVE, DROPEFFECT_MOVE, true, false},
  };
  const TPoint out{1200, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFileProbeGrid* g = rowGrid(false);
    g->SetSelection(TGridRect{0, 4, 2, 5});
    auto seen = testsupport::StandInOtherProgram(headless(), c.answer, c.finish);
    TPoint picture{-1, -1};
    dragRows(g, 4,
             {[&] { screenMove(out); },
              [&] {
                // The picture of the dragged cells follows the pointer outside.
                if (GridStateOf(*g).MoveForm)
                  picture = {GridStateOf(*g).MoveForm->Left(), GridStateOf(*g).MoveForm->Top()};
                screenMove(out);
              },
              [&] { c.escape ? key(VK_ESCAPE) : screenUp(out); }});
    if (c.escape) screenUp(out);
    EXPECT_EQ(picture, (TPoint{out.X + 4, out.Y + 4}));
    EXPECT_EQ(GridStateOf(*g).MoveForm, nullptr);
    ASSERT_FALSE(seen->Offers.empty());
    EXPECT_EQ(seen->Offers[0].second, "0,4\t1,4\t2,4\n0,5\t1,5\t2,5");
    const std::vector<std::string> kept = {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7"};
    const std::vector<std::string> removed = {"0,0", "0,1", "0,2", "0,3", "0,6", "0,7"};
    EXPECT_EQ(Column(g, 0), c.removed ? removed : kept);
  }
}

// ---- Rich text, links, files, columns ----

TEST_F(GridDrop, RichTextAndLinksAreWrittenIntoTheCellAsTheyCome) {
  struct Case {
    const char* name;
    ui::TExternalClipboard data;
    bool allowDrop = true, allowURL = true;
    std::string cell;  // (2, 3) afterwards
    std::vector<std::string> events;
  };
  const std::string rtf = "{\\rtf1 bold \\b x}";
  const ui::TExternalClipboard link = ui::ExternalDropFormats({{"text/uri-list", "https://example.com/a\r\n"}});
  const std::vector<Case> cases = {
      {"rich text", ui::ExternalDropFormats({{"text/rtf", rtf}}), true, true, rtf, {"drop 2,3 " + rtf}},
      {"rich text refused", ui::ExternalDropFormats({{"text/rtf", rtf}}), false, true, "2,3", {"drop 2,3 " + rtf}},
      // Other programs offer a link with its text; the text's own drop is
      // refused here, so the address alone writes the cell.
      {"a link",
       link,
       false,
       true,
       "https://example.com/a",
       {"drop 2,3 https://example.com/a", "dropped 1,1-1,1", "url 2,3 https://example.com/a"}},
      {"a link refused",
       link,
       false,
       false,
       "2,3",
       {"drop 2,3 https://example.com/a", "dropped 1,1-1,1", "url 2,3 https://example.com/a"}},
  };
  for (const Case& c : cases) {
    TFileProbeGrid* g = dropGrid();
    g->DragDropSettings()->SetOleDropRTF(true);
    g->DragDropSettings()->SetOleInsertRows(true);
    g->SetSelection(TGridRect{1, 1, 1, 1});
    log.Got.clear();
    log.AllowDrop = c.allowDrop;
    log.AllowURL = c.allowURL;
    dropAt(At(g, 2, 3), c.data);
    EXPECT_EQ(Text(g->Cells(2, 3)), c.cell) << c.name;
    EXPECT_EQ(log.Got, c.events) << c.name;
    // No rows inserted, no undo, no paste.
    EXPECT_EQ(g->RowCount(), 6) << c.name;
    EXPECT_FALSE(GridStateOf(*g).ArwL->Visible()) << c.name;
  }
}

TEST_F(GridDrop, OneDelimitedOrWorkbookFileIsLoadedAndAnythingElseChangesNothing) {
  WriteBytes(dir.File(u"data.csv"), "p,q\r\nr,s\r\n");
  WriteBytes(dir.File(u"DATA2.CSV"), "P,Q\r\n");
  WriteBytes(dir.File(u"book.xlsx"), ReadBytes(Data(u"sheets.xlsx")));
  WriteBytes(dir.File(u"both.csv.xls"), ReadBytes(Data(u"sheets.xls")));
  WriteBytes(dir.File(u"notes.txt"), "t\r\n");
  struct Case {
    const char* name;
    std::vector<String> files;
    bool allowFile = true, allowDrop = true;
    std::string cell00;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"delimited", {u"data.csv"}, true, true, "p", {"file data.csv", "drop -1,-1 data.csv"}},
      {"delimited in capitals", {u"DATA2.CSV"}, true, true, "P", {"file DATA2.CSV", "drop -1,-1 DATA2.CSV"}},
      {"workbook", {u"book.xlsx"}, true, true, "code", {"file book.xlsx", "drop -1,-1 book.xlsx"}},
      {"both names: twice, delimited first",
       {u"both.csv.xls"},
       true,
       true,
       "code",
       {"file both.csv.xls", "drop -1,-1 both.csv.xls", "drop -1,-1 both.csv.xls"}},
      {"neither", {u"notes.txt"}, true, true, "0,0", {"file notes.txt"}},
      {"two files", {u"data.csv", u"book.xlsx"}, true, true, "0,0", {}},
      {"refused by OnOleDropFile", {u"data.csv"}, false, true, "0,0", {"file data.csv"}},
      {"refused by OnOleDrop", {u"data.csv"}, true, false, "0,0", {"file data.csv", "drop -1,-1 data.csv"}},
  };
  for (const Case& c : cases) {
    TFileProbeGrid* g = dropGrid();
    log.Got.clear();
    log.AllowFile = c.allowFile;
    log.AllowDrop = c.allowDrop;
    std::vector<String> paths;
    for (const String& f : c.files) paths.push_back(dir.File(f));
    EXPECT_NE(dropAt(At(g, 1, 1), FileData(paths)), DROPEFFECT_NONE) << c.name;
    EXPECT_EQ(Text(g->Cells(0, 0)), c.cell00) << c.name;
    EXPECT_EQ(log.Got, c.events) << c.name;
  }
}

TEST_F(GridDrop, AFileThatFailsToLoadReportsTheLoadersError) {
  TFileProbeGrid* g = dropGrid();
  const String missing = dir.File(u"gone.csv");
  EXPECT_EQ(dropAt(At(g, 1, 1), FileData({missing})), DROPEFFECT_NONE);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_NE(Text(dialogLog().back().Text).find("gone.csv"), std::string::npos) << Text(dialogLog().back().Text);
  EXPECT_EQ(Text(g->Cells(0, 0)), "0,0");
  EXPECT_FALSE(GridStateOf(*g).ArwL->Visible());
}

TEST_F(GridDrop, AColumnDropOnlyTellsTheApplication) {
  TFileProbeGrid* g = dropGrid();
  g->SetFixedRows(1);
  GridStateOf(*g).FGridDropTarget->SetAcceptCols(true);
  over(At(g, 2, 0), ColumnData(3));
  EXPECT_TRUE(GridStateOf(*g).ArwD->Visible());
  EXPECT_NE(externalDrag(K::Drop, At(g, 2, 0), ColumnData(3)), DROPEFFECT_NONE);
  EXPECT_EQ(log.Got, std::vector<std::string>{"col 2,0 3"});
  EXPECT_FALSE(GridStateOf(*g).ArwD->Visible() || GridStateOf(*g).ArwU->Visible() ||
               GridStateOf(*g).MoveButton->Visible());
  EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"2,0", "2,1", "2,2", "2,3", "2,4", "2,5"}));
  // A column the grid does not take goes alone: with a file beside it the
  // drag is accepted, the drop delivers nothing, and no arrow stays.
  GridStateOf(*g).FGridDropTarget->SetAcceptCols(false);
  const String file = dir.File(u"a.csv");
  WriteBytes(file, "x\r\n");
  ui::TExternalClipboard both = FileData({file});
  both.Items.push_back(ColumnData(3).Items[0]);
  log.Got.clear();
  over(At(g, 2, 0), both);
  EXPECT_TRUE(GridStateOf(*g).ArwD->Visible());
  EXPECT_EQ(externalDrag(K::Drop, At(g, 2, 0), both), DROPEFFECT_NONE);
  EXPECT_EQ(log.Got, std::vector<std::string>{});
  EXPECT_FALSE(GridStateOf(*g).ArwL->Visible() || GridStateOf(*g).ArwD->Visible() || GridStateOf(*g).ArwU->Visible());
}

// ---- The drop source ----

TEST_F(GridDrop, TheDropSourceKeepsTheLastCopyOrMoveAndMovesThePicture) {
  TFileProbeGrid* g = dropGrid();
  TComPtr<TGridDropSource> source(new TGridDropSource(g));
  EXPECT_TRUE(TGridDropSource::Dragging(g));
  const std::pair<DWORD, DWORD> effects[] = {{DROPEFFECT_COPY, 1},
                                             {DROPEFFECT_NONE, 1},
                                             {DROPEFFECT_MOVE, 2},
                                             {DROPEFFECT_LINK, 2},
                                             {DROPEFFECT_MOVE | DROPEFFECT_SCROLL, 2}};
  for (const auto& [given, kept] : effects) {
    source->GiveFeedback(given);
    EXPECT_EQ(source->LastEffect(), kept) << given;
  }
  // With ShowCells the cells' picture follows the cursor 4 pixels off and
  // goes at the release.
  GridStateOf(*g).MoveForm = newForm(50, 30);
  GridStateOf(*g).MoveForm->Show();
  screenMove({200, 150});
  EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  EXPECT_EQ(GridStateOf(*g).MoveForm->Left(), 204);
  EXPECT_EQ(GridStateOf(*g).MoveForm->Top(), 154);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(GridStateOf(*g).MoveForm, nullptr);
  // Without it the column's button sits above the cursor.
  g->DragDropSettings()->SetShowCells(false);
  GridStateOf(*g).MoveButton->SetBounds(0, 0, 60, 20);
  screenMove({120, 90});
  source->QueryContinueDrag(FALSE, MK_LBUTTON);
  EXPECT_EQ(GridStateOf(*g).MoveButton->Left(), 120);
  EXPECT_EQ(GridStateOf(*g).MoveButton->Top(), 70);
  source = TComPtr<TGridDropSource>();
  EXPECT_FALSE(TGridDropSource::Dragging(g));
  // The table's entry makes the grid's source.
  TComPtr<TQYRDropSource> made(GridServices().CreateDropSource(g));
  EXPECT_NE(dynamic_cast<TGridDropSource*>(made.get()), nullptr);
}

}  // namespace
