// Another program's drags onto the grid on a real X server: tools/dnd-source
// offers text, a delimited file, a link or rich text, the X server's test
// extension drags from its window to a cell, and each lands as it does
// headless: the text through the text drop's events, the file loaded, the
// link and the rich text written into the cell. The arrow marking the
// landing row shows during the drag (saved as a picture with
// FERROWICK_SHOT_DIR).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

struct TDropSeen : TObject {
  bool Over = false, Done = false, ArrowShown = false;
  std::vector<std::string> Got;
  TVynStringGrid* Grid = nullptr;
  void DragOver(TObject*, Integer, Integer, bool&) {
    Over = true;
    ArrowShown = ArrowShown || GridStateOf(*Grid).ArwL->Visible();
  }
  void Drop(TObject*, Integer ARow, Integer ACol, const String& data, bool&) {
    Got.push_back("drop " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + StringToUtf8(data));
  }
  void Dropped(TObject*, TGridRect) { Done = true; }
};

class GridDropGtk : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    InitGridRenderUnits();
    InitializeVynGrid();
    InstallGridServices();
  }
  void TearDown() override {
    SetGridServices(TGridServices{});
    SetAcceptRTFDrop(false);
    FinalizeVynGrid();
    GtkFixture::TearDown();
  }
  TVynStringGrid* showGrid() {
    TForm* f = showPlainForm(420, 260, u"drop on the grid");
    form = f;
    auto* g = new TVynStringGrid(f);
    g->SetParent(f);
    g->SetBounds(0, 0, 400, 240);
    g->SetColCount(4);
    g->SetRowCount(6);
    g->SetScrollBars(TScrollStyle::ssNone);
    for (Integer c = 0; c < 4; ++c)
      for (Integer r = 0; r < 6; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    g->DragDropSettings()->SetOleDropTarget(true);
    g->DragDropSettings()->SetOleDropRTF(true);
    seen.Grid = g;
    g->OnOleDragOver = decltype(g->OnOleDragOver)(&seen, &TDropSeen::DragOver);
    g->OnOleDrop = decltype(g->OnOleDrop)(&seen, &TDropSeen::Drop);
    g->OnOleDropped = decltype(g->OnOleDropped)(&seen, &TDropSeen::Dropped);
    pumpUntil([] { return false; }, 5);
    return g;
  }
  void pointerTo(TPoint p) {
    gtktest::FakePointerMove(p.X, p.Y);
    pumpUntil([] { return false; }, 3);
  }
  // Drags from the other program's window to the cell; Hovering runs while
  // the pointer rests over the cell, before the release.
  void dragTo(TVynStringGrid* g, Integer c, Integer r, const std::function<void()>& Hovering = {}) {
    const TRect x = g->CellRect(c, r);
    const TPoint to = g->ClientToScreen({(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2});
    const TPoint from{680, 150};
    pointerTo(from);
    gtktest::FakeLeftButton(true);
    const int steps = 24;
    for (int i = 1; i <= steps; ++i)
      pointerTo({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    pumpUntil([&] { return seen.Over; });
    pointerTo({to.X + 2, to.Y + 1});
    if (Hovering) Hovering();
    gtktest::FakeLeftButton(false);
  }
  bool ready(testsupport::ChildProgram& p) {
    return pumpWithin([&] { return p.Out().find("ready") != std::string::npos || !p.Running(); }, 20000) &&
           p.Out().find("ready") != std::string::npos;
  }
  TDropSeen seen;
  TForm* form = nullptr;
  testsupport::TempFolder folder{"ferrowick-grid-drop-gtk"};
};

TEST_F(GridDropGtk, TextFromAnotherProgramReachesTheTextDropAndTheArrowShowsDuringTheDrag) {
  TVynStringGrid* g = showGrid();
  testsupport::ChildProgram source({FERROWICK_DND_SOURCE, "600", "100", "text=客戶\t編號"}, {}, folder.Path(), 60);
  ASSERT_TRUE(ready(source)) << source.Err();
  dragTo(g, 2, 3, [&] {
    pumpUntil([&] { return GridStateOf(*g).ArwL->Visible(); }, 50);
    // Around the form: the arrows are windows of their own above it.
    pumpUntil([] { return false; }, 5);
    const TPoint tl = form->ClientToScreen({0, 0});
    saveScreenArea({tl.X - 20, tl.Y - 20, tl.X + form->ClientWidth() + 20, tl.Y + form->ClientHeight() + 20},
                   "grid-drop-arrow");
  });
  ASSERT_TRUE(pumpUntil([&] { return seen.Done; })) << source.Out() << source.Err();
  EXPECT_TRUE(seen.ArrowShown);
  EXPECT_EQ(seen.Got, std::vector<std::string>{"drop 2,3 客戶\t編號"});
  EXPECT_FALSE(GridStateOf(*g).ArwL->Visible());
}

TEST_F(GridDropGtk, AFileALinkAndRichTextFromAnotherProgramLandAsHeadless) {
  const std::string csv = folder.Write("客戶.csv", "p,q\r\nr,s\r\n");
  struct Case {
    const char* name;
    std::string offer;
    Integer col, row;      // where it is dropped
    Integer atCol, atRow;  // the cell that shows it
    std::string cell;
  };
  const std::vector<Case> cases = {
      {"a delimited file", "file=" + csv, 0, 0, 0, 0, "p"},
      {"a link", "link=http://example.com/list?id=1", 2, 3, 2, 3, "http://example.com/list?id=1"},
      {"rich text", "rtf={\\rtf1 x}", 1, 2, 1, 2, "{\\rtf1 x}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.Over = seen.Done = seen.ArrowShown = false;
    seen.Got.clear();
    TVynStringGrid* g = showGrid();
    testsupport::ChildProgram source({FERROWICK_DND_SOURCE, "600", "100", c.offer}, {}, folder.Path(), 60);
    ASSERT_TRUE(ready(source)) << source.Err();
    dragTo(g, c.col, c.row);
    EXPECT_TRUE(pumpUntil([&] { return StringToUtf8(g->Cells(c.atCol, c.atRow)) == c.cell; }))
        << StringToUtf8(g->Cells(c.atCol, c.atRow)) << "\n"
        << source.Out() << source.Err();
    form->Free();
    form = nullptr;
    pumpUntil([] { return false; }, 5);
  }
}

}  // namespace
