// Rows dragged out of a grid to another program on a real X server: the X
// server's test extension presses on a selected row, drags it past the
// grid's edge onto tools/dnd-target (run as a child) and releases there.
// The other program gets the rows as text; the grid removes them only when
// that program took a move, and keeps them when it copied, refused, or the
// drag was cancelled. The picture of the dragged cells follows the pointer
// over the other program (saved as a picture with FERROWICK_SHOT_DIR).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/OleDrag.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/DndTarget.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_gtk/XPointer.h"

namespace {

constexpr unsigned long kEscape = 0xff1b;  // the X key symbol

struct TStops : TObject {
  std::vector<Integer> Effects;
  void Stop(TObject*, Integer Effect) { Effects.push_back(Effect); }
};

class GridDragOutGtk : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    InitGridRenderUnits();
    InitializeVynGrid();
    InstallGridServices();
  }
  void TearDown() override {
    SetGridServices(TGridServices{});
    FinalizeVynGrid();
    GtkFixture::TearDown();
  }
  TVynStringGrid* showGrid() {
    form = showPlainForm(420, 260, u"drag rows out");
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 240);
    g->SetColCount(4);
    g->SetRowCount(8);
    g->SetScrollBars(TScrollStyle::ssNone);
    for (Integer c = 0; c < 4; ++c)
      for (Integer r = 0; r < 8; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    g->SetOptions(g->Options() + goRowSelect);
    g->DragDropSettings()->SetOleDropSource(true);
    g->DragDropSettings()->SetOleRemoveRows(true);
    g->SetSelection(TGridRect{0, 2, 3, 3});
    g->OnOleDragStop = decltype(g->OnOleDragStop)(&stops, &TStops::Stop);
    pumpUntil([] { return false; }, 5);
    return g;
  }
  void startTarget(const std::string& Mode) {
    target.emplace(FERROWICK_DND_TARGET, 600, 100, std::vector<std::string>{Mode}, folder.Path());
    ASSERT_TRUE(pumpWithin([&] { return has("ready") || !target->Running(); }, 20000) && has("ready")) << target->Err();
    pumpUntil([] { return false; }, 5);
  }
  bool has(const std::string& Line) const { return target && target->Has(Line); }
  std::string out() const { return target ? target->Out() : std::string(); }
  // Presses on the cell of the selection's first row, then drags by the
  // steps onto the other program's window at Over.
  void pressAndDrag(gtktest::TTimedSteps& s, TVynStringGrid* g, TPoint Over) {
    const TRect x = g->CellRect(1, 2);
    const TPoint press = g->ClientToScreen({(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2});
    s.Then([=] { gtktest::FakePointerMove(press.X, press.Y); });
    s.Then([] { gtktest::FakeLeftButton(true); });
    s.Until([] { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; });
    for (int i = 1; i <= 16; ++i)
      s.Then([=] {
        gtktest::FakePointerMove(press.X + (Over.X - press.X) * i / 16, press.Y + (Over.Y - press.Y) * i / 16);
      });
  }
  static std::vector<std::string> Column(TVynStringGrid* g) {
    std::vector<std::string> col;
    for (Integer r = 0; r < g->RowCount(); ++r) col.push_back(StringToUtf8(g->Cells(0, r)));
    return col;
  }
  TForm* form = nullptr;
  TStops stops;
  gtktest::XPointer keys;
  testsupport::TempFolder folder{"ferrowick-grid-drag-out-gtk"};
  std::optional<gtktest::TDndTarget> target;
};

TEST_F(GridDragOutGtk, RowsLandInTheOtherProgramAndGoOnlyWhenItTookAMove) {
  struct Case {
    const char* name;
    const char* mode;
    bool escape;
    bool removed;
  };
  const Case cases[] = {
      {"a move", "answer=move", false, true},   {"a copy", "answer=copy", false, false},
      {"refused", "answer=none", false, false}, {"refused at the drop", "answer=fail", false, false},
      {"escape", "answer=move", true, false},
  };
  const std::string rows = "1,2\\t2,2\\t3,2\\n1,3\\t2,3\\t3,3";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stops.Effects.clear();
    TVynStringGrid* g = showGrid();
    startTarget(c.mode);
    const TPoint over{700, 150};
    TPoint picture{-1, -1};
    gtktest::TTimedSteps s;
    pressAndDrag(s, g, over);
    s.Until([&] { return has("targets"); });
    s.Then([&] { gtktest::FakePointerMove(over.X + 6, over.Y + 4); });
    // The other program's answer has reached the drag (a refusal shows the
    // same cursor as no answer).
    if (std::string(c.mode) != "answer=none") s.Until([] { return GetCursor() != Screen->Cursors(crNoDrop); });
    s.Then([&] {
      if (GridStateOf(*g).MoveForm) picture = {GridStateOf(*g).MoveForm->Left(), GridStateOf(*g).MoveForm->Top()};
      if (std::string(c.mode) == "answer=move" && !c.escape)
        saveScreenArea({90, 60, 830, 380}, "grid-drag-out");  // from the grid to the other program
    });
    if (c.escape) s.Then([&] { keys.Key(kEscape); });
    s.Finally([&] { gtktest::FakeLeftButton(false); });
    s.Start();
    ASSERT_TRUE(pumpUntil([&] { return s.Over(); }));
    // A drag that ends with a drop fires the stop event; one refused all
    // along or cancelled does not.
    const bool dropped = std::string(c.mode) != "answer=none" && !c.escape;
    pumpUntil([&] { return dropped ? !stops.Effects.empty() : (GetKeyState(VK_LBUTTON) & 0x8000) == 0; });
    pumpUntil([] { return false; }, 5);
    EXPECT_TRUE(s.Done()) << out();
    // The picture went with the pointer onto the other program.
    EXPECT_NEAR(picture.X, over.X + 10, 12) << out();
    EXPECT_NEAR(picture.Y, over.Y + 8, 12) << out();
    EXPECT_EQ(GridStateOf(*g).MoveForm, nullptr);
    EXPECT_EQ(stops.Effects.size(), dropped ? 1u : 0u);
    if (dropped) {
      EXPECT_TRUE(pumpWithin([&] { return has("finish"); }, 20000)) << out();
    }
    EXPECT_EQ(has("data text/plain;charset=utf-8 " + rows), dropped) << out();
    const std::vector<std::string> kept = {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7"};
    const std::vector<std::string> removed = {"0,0", "0,1", "0,4", "0,5", "0,6", "0,7"};
    EXPECT_EQ(Column(g), c.removed ? removed : kept) << out();
    target.reset();
    form->Free();
    form = nullptr;
    pumpUntil([] { return false; }, 5);
  }
}

TEST_F(GridDragOutGtk, RowsDroppedOnAnEditorLandAsItsText) {
  TVynStringGrid* g = showGrid();
  startTarget("editor");
  const TPoint over{700, 150};
  gtktest::TTimedSteps s;
  pressAndDrag(s, g, over);
  for (int i = 0; i < 5; ++i) s.Then([&, i] { gtktest::FakePointerMove(over.X + i, over.Y); });
  s.Finally([&] { gtktest::FakeLeftButton(false); });
  s.Start();
  ASSERT_TRUE(pumpUntil([&] { return s.Over() && !stops.Effects.empty(); })) << out();
  EXPECT_TRUE(pumpWithin([&] { return has("text 1,2\\t2,2\\t3,2\\n1,3\\t2,3\\t3,3"); }, 20000)) << out();
  // The editor's own answer decides: rows go after its move only.
  ASSERT_EQ(stops.Effects.size(), 1u);
  EXPECT_EQ(g->RowCount(), stops.Effects[0] == DROPEFFECT_MOVE ? 6 : 8);
}

}  // namespace
