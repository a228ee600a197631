// Grids made from a layout: sizes, options, colours and events as a form's
// layout gives them, and the class chain other libraries test by name.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"

namespace {

// Form class whose published fields and handlers carry the names the layout below uses, so its
// objects and event values have something to bind to.
class TGridForm : public TForm {
  DECLARE_CLASS(TGridForm, TForm)
 public:
  explicit TGridForm(TComponent* o) : TForm(o) {}
  TStringGrid* Grid1 = nullptr;
  TDrawGrid* Grid2 = nullptr;
  std::vector<std::string> Log;
  Integer Draws = 0;

  // Logs every request, then refuses only cell (2, 2); the first test relies on that refusal to
  // keep the row at 1 after the Down key.
  void Grid1SelectCell(TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
    Log.push_back("select " + std::to_string(ACol) + "," + std::to_string(ARow));
    CanSelect = !(ACol == 2 && ARow == 2);
  }
  // Counts calls so the test can tell that the layout's OnDrawCell reached this form.
  void Grid1DrawCell(TObject*, Integer, Integer, TRect&, TGridDrawState) { ++Draws; }
  void Grid1ColumnMoved(TObject*, Integer From, Integer To) {
    Log.push_back("moved " + std::to_string(From) + "," + std::to_string(To));
  }
};

// The strings given here are the names the layout writes for its two objects and its three
// handlers.
void PublishGridForm(TClassInfo& ci) {
  TClassBuilder<TGridForm> b(ci);
  b.Field(u"Grid1", &TGridForm::Grid1);
  b.Field(u"Grid2", &TGridForm::Grid2);
  b.Method(u"Grid1SelectCell", &TGridForm::Grid1SelectCell);
  b.Method(u"Grid1DrawCell", &TGridForm::Grid1DrawCell);
  b.Method(u"Grid1ColumnMoved", &TGridForm::Grid1ColumnMoved);
}

IMPLEMENT_CLASS_WITH(TGridForm, TForm, PublishGridForm)

// The widths come before the count, as a designer may write them.
const char kLayout[] = R"(object GridForm: TGridForm
  ClientWidth = 520
  ClientHeight = 320
  object Grid1: TStringGrid
    Left = 0
    Top = 0
    Width = 500
    Height = 150
    ColWidths = (120 140 197)
    ColCount = 3
    RowCount = 4
    FixedCols = 0
    DefaultRowHeight = 20
    FixedColor = clInfoBk
    ScrollBars = ssVertical
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goTabs, goColMoving]
    TabOrder = 0
    OnSelectCell = Grid1SelectCell
    OnDrawCell = Grid1DrawCell
    OnColumnMoved = Grid1ColumnMoved
  end
  object Grid2: TDrawGrid
    Left = 0
    Top = 160
    Width = 300
    Height = 100
    RowHeights = (30 18)
    RowCount = 2
    FixedRows = 0
    TabOrder = 1
  end
end
)";

class GridLayoutTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    RegisterClasses({TGridForm::StaticClass()});
    // The static flag outlives each test, so the layout data is registered once per run, while the
    // class is registered in every SetUp.
    static bool registered = false;
    if (!registered) {
      // sizeof counts the terminating NUL of the literal, so one is taken off to pass only the
      // text.
      RegisterLayoutData(kLayout, sizeof kLayout - 1, u"GridForm.layout");
      registered = true;
    }
  }
};

TEST_F(GridLayoutTest, AStringGridLoadsSizesOptionsColoursAndEvents) {
  TGridForm* f = loadForm<TGridForm>();
  TStringGrid* g = f->Grid1;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->RowCount(), 4);
  EXPECT_EQ(g->FixedCols(), 0);
  // ColWidths comes before ColCount in the layout, and all three widths still hold once the count
  // is read.
  EXPECT_EQ(g->ColWidths(0), 120);
  EXPECT_EQ(g->ColWidths(1), 140);
  EXPECT_EQ(g->ColWidths(2), 197);
  // Row 3 has no height of its own, so it takes DefaultRowHeight, 20.
  EXPECT_EQ(g->RowHeights(3), 20);
  EXPECT_EQ(g->FixedColor(), clInfoBk);
  EXPECT_EQ(g->ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_EQ(g->Options(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goTabs,
                                        goColMoving}));
  EXPECT_EQ(f->Grid2->RowHeights(0), 30);
  EXPECT_EQ(f->Grid2->RowHeights(1), 18);
  show(f);
  EXPECT_GT(f->Draws, 0);
  // With goTabs set, each Tab moves one column, and two presses end on column 2.
  g->SetFocus();
  key(VK_TAB);
  key(VK_TAB);
  EXPECT_EQ(g->Col(), 2);
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 1) << "the layout's OnSelectCell refused (2, 2)";
  EXPECT_EQ(f->Log.back(), "select 2,2");
  // goColMoving lets the drag from column 0's top cell to column 1's move the column, and the
  // layout's OnColumnMoved logs (0, 1).
  drag(g, centre(g, 0, 0), centre(g, 1, 0));
  EXPECT_EQ(f->Log.back(), "moved 0,1");
}

TEST_F(GridLayoutTest, EveryGridClassDescendsFromTCustomGridByName) {
  RegisterGridClasses();
  for (const char16_t* name : {u"TCustomGrid", u"TDrawGrid", u"TStringGrid"}) {
    TClass c = GetClass(name);
    ASSERT_NE(c, nullptr) << Narrow(name);
    EXPECT_TRUE(c->InheritsFrom(u"TCustomGrid")) << Narrow(name);
    EXPECT_TRUE(c->InheritsFrom(u"TCustomControl")) << Narrow(name);
  }
  // The in-place editor is an edit control and is no grid.
  EXPECT_TRUE(GetClass(u"TInplaceEdit")->InheritsFrom(u"TCustomMaskEdit"));
  EXPECT_FALSE(GetClass(u"TInplaceEdit")->InheritsFrom(u"TCustomGrid"));
}

TEST_F(GridLayoutTest, SizesAreWrittenOnlyWhenSetAndWhileSaveCellExtentsIsOn) {
  TProbeGrid* g = makeGrid(300, 150, 3, 3);
  auto written = [&] {
    TMemoryStream ms;
    WriteComponent(ms, g);
    ms.SetPosition(0);
    // The copy has no owner, so the test frees each one itself.
    auto* copy = new TStringGrid(nullptr);
    ReadComponent(ms, copy);
    return copy;
  };
  g->SetColWidths(1, 99);
  TStringGrid* copy = written();
  EXPECT_EQ(copy->ColWidths(1), 99);
  copy->Free();
  g->SetSaveCellExtents(false);
  copy = written();
  // With SaveCellExtents off, the 99 is not written, and the copy keeps the width a fresh grid
  // gives column 1.
  EXPECT_EQ(copy->ColWidths(1), 64);
  copy->Free();
}

}  // namespace
