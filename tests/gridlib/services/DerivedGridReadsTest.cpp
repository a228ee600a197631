// The readers of many cells serve a grid of a class derived from the
// string grid as the grid itself while its class overrides none of the
// virtuals a reader skips, and call the class's own where it overrides one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilterSpy.h"
#include "ServicesFixture.h"
#include "gridlib/core/CellTextReader.h"
#include "platform/core/SysUtils.h"

namespace {

// Overrides a virtual no reader skips.
class TQuietGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  void SpareHookA(TObject*) override {}
};

// Shows every text of a body row with a mark after it.
class TMarkedGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;

 protected:
  void GetDisplText(Integer ACol, Integer ARow, String& Value) override {
    TVynStringGrid::GetDisplText(ACol, ARow, Value);
    if (ARow >= FixedRows()) Value += u"+";
  }
};

// Saves every text with a mark after it.
class TSavingGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  void SaveCell(Integer ACol, Integer ARow, String& Value) override {
    TVynStringGrid::SaveCell(ACol, ARow, Value);
    Value += u"#";
  }
};

// Counts its export notifications.
class TExportingGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  Integer Notified = 0;
  void ExportNotification(TGridExportState, Integer) override { ++Notified; }
};

// Paints the body rows' cells of row 2 red.
class TColouredGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TVynStringGrid::GetCellColor(ACol, ARow, AState, ABrush, AFont);
    if (ARow == 2) ABrush->SetColor(clRed);
  }
};

enum class TKind { Plain, Quiet, Marked, Saving, Exporting, Coloured };

const char* Name(TKind Kind) {
  static const char* const names[] = {"plain", "quiet", "marked", "saving", "exporting", "coloured"};
  return names[static_cast<int>(Kind)];
}

std::unique_ptr<TVynStringGrid> Make(TKind Kind) {
  switch (Kind) {
    case TKind::Plain: return std::make_unique<TVynStringGrid>(nullptr);
    case TKind::Quiet: return std::make_unique<TQuietGrid>(nullptr);
    case TKind::Marked: return std::make_unique<TMarkedGrid>(nullptr);
    case TKind::Saving: return std::make_unique<TSavingGrid>(nullptr);
    case TKind::Exporting: return std::make_unique<TExportingGrid>(nullptr);
    case TKind::Coloured: return std::make_unique<TColouredGrid>(nullptr);
  }
  return nullptr;
}

class DerivedGridReadsTest : public ServicesFixture {
 protected:
  // A header and four body rows in one column.
  std::unique_ptr<TVynStringGrid> Grid(TKind Kind) {
    auto g = Make(Kind);
    g->SetColCount(1);
    g->SetRowCount(5);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    Fill(g.get(), {{u"Name"}, {u"a1"}, {u"b2"}, {u"a3"}, {u"b4"}});
    return g;
  }
  // The texts under the header.
  static std::vector<String> Shown(TVynStringGrid* g) {
    std::vector<String> out;
    for (Integer r = 1; r < g->RowCount(); ++r) out.push_back(g->CellsRef(0, r));
    return out;
  }
};

TEST_F(DerivedGridReadsTest, TheCellReaderTakesTheStoredTextUnlessTheClassOverridesTheDisplayOrTheSave) {
  const struct {
    TKind kind;
    bool cellStored, savedStored;
    const char16_t *cell, *saved;
  } cases[] = {
      {TKind::Plain, true, true, u"a1", u"a1"},
      {TKind::Quiet, true, true, u"a1", u"a1"},
      {TKind::Exporting, true, true, u"a1", u"a1"},
      // Virtual cells are saved as displayed.
      {TKind::Marked, false, false, u"a1+", u"a1+"},
      {TKind::Saving, true, false, u"a1", u"a1#"},
  };
  for (const auto& c : cases) {
    auto g = Grid(c.kind);
    g->SetSaveVirtCells(true);
    TCellTextReader reader(*g);
    const String& cell = reader.Cell(0, 1);
    EXPECT_EQ(&cell == &g->CellsRef(0, 1), c.cellStored) << Name(c.kind);
    EXPECT_EQ(cell, c.cell) << Name(c.kind);
    EXPECT_EQ(reader.StoredSaved(0, 1) != nullptr, c.savedStored) << Name(c.kind);
    EXPECT_EQ(reader.Saved(0, 1), c.saved) << Name(c.kind);
  }
}

// The pass reads the conditions once: a condition changed on the way (here
// by the custom filter handler after the first row) is not seen until the
// next pass. A class with its own MatchFilter is asked row by row.
TEST_F(DerivedGridReadsTest, ApplyFilterReadsTheConditionsOncePerPassForEveryClassWithTheGridsOwnMatch) {
  const struct {
    TKind kind;
    const char16_t* condition;
    std::vector<String> shown;
  } cases[] = {
      {TKind::Plain, u"a*", {u"a1", u"a3"}},
      {TKind::Quiet, u"a*", {u"a1", u"a3"}},
      {TKind::Exporting, u"a*", {u"a1", u"a3"}},
      // The displayed text is the one tested.
      {TKind::Marked, u"*+", {u"a1", u"b2", u"a3", u"b4"}},
      {TKind::Plain, u"*+", {}},
  };
  for (const auto& c : cases) {
    auto g = Grid(c.kind);
    TFilterData* f = g->Filter()->Add();
    f->SetColumn(0);
    f->SetData(TFilterCells::fcVirtual);
    f->SetCondition(c.condition);
    TFilterSpy spy;
    spy.Attach(g.get());
    spy.CustomFilter = [&](Integer, bool&) { f->SetCondition(u"b*"); };
    g->ApplyFilter();
    EXPECT_EQ(Shown(g.get()), c.shown) << Name(c.kind) << " " << StringToUtf8(c.condition);
  }
}

TEST_F(DerivedGridReadsTest, AnHtmlTableLooksAsTheGridsOwnUnlessTheClassChangesACellsLook) {
  const auto html = [&](TKind Kind) {
    auto g = Grid(Kind);
    return g->SaveToHTMLString(dir.Folder());
  };
  const String plain = html(TKind::Plain);
  EXPECT_EQ(html(TKind::Quiet), plain);
  EXPECT_EQ(html(TKind::Exporting), plain);
  EXPECT_EQ(plain.find(u"FF0000"), String::npos);
  const String coloured = html(TKind::Coloured);
  // Row 2 alone, not its whole column.
  const std::size_t red = coloured.find(u"FF0000");
  ASSERT_NE(red, String::npos);
  EXPECT_EQ(coloured.find(u"FF0000", red + 1), String::npos) << StringToUtf8(coloured);
}

TEST_F(DerivedGridReadsTest, AssignCellsCopiesADerivedGridsTextsAndTellsItsExportStepsWhereItWatchesThem) {
  const struct {
    TKind kind;
    std::vector<String> copied;
  } cases[] = {
      {TKind::Plain, {u"a1", u"b2", u"a3", u"b4"}},      {TKind::Quiet, {u"a1", u"b2", u"a3", u"b4"}},
      {TKind::Exporting, {u"a1", u"b2", u"a3", u"b4"}},  {TKind::Marked, {u"a1+", u"b2+", u"a3+", u"b4+"}},
      {TKind::Saving, {u"a1#", u"b2#", u"a3#", u"b4#"}},
  };
  for (const auto& c : cases) {
    auto from = Grid(c.kind);
    from->SetSaveVirtCells(true);
    TQuietGrid to(nullptr);
    to.SetFixedRows(1);
    to.AssignCells(from.get());
    EXPECT_EQ(Shown(&to), c.copied) << Name(c.kind);
    if (auto* e = dynamic_cast<TExportingGrid*>(from.get())) {
      EXPECT_GT(e->Notified, 0);
    }
  }
}

}  // namespace
