// The rows a filter level hides are kept as one record of the level and
// become hidden-row items only when something asks for items. Every
// sequence below runs twice, once as it comes and once with the items
// asked for after each step (the rows then live as items from the start),
// and everything a caller can see must be the same both ways: the shown
// and the hidden cells, objects and heights, the index mapping, the
// counters and the notifications. Whatever the path, taking every level
// back must give the grid back as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"

namespace {

using TStep = std::function<void(TVynStringGrid*)>;

struct TSequence {
  const char* name;
  bool sorted;        // sorted on column 1 before the first step
  bool hiddenColumn;  // real column 2 hidden before the first step
  bool hiddenRow;     // real row 9 hidden with HideRow before the first step
  std::vector<TStep> steps;
};

class FilterLevelRowsTest : public ServicesFixture {
 protected:
  static constexpr Integer kCols = 4, kRows = 80;

  // A header row, then rows whose texts mix digits so that each filter
  // keeps a scattered part of them; objects on some cells (a hidden column
  // among them) and heights of their own on some rows.
  TFileProbeGrid* filled() {
    TFileProbeGrid* g = makeGrid(kCols, kRows + 1);
    g->SetFixedRows(1);
    objects_.clear();
    for (Integer c = 0; c < kCols; ++c) g->SetCells(c, 0, u"head" + IntToStr(c));
    for (Integer r = 1; r <= kRows; ++r) {
      for (Integer c = 0; c < kCols; ++c) g->SetCells(c, r, IntToStr(r * 7 + c * 3) + u"台" + IntToStr(c));
      if (r % 4 == 0) {
        objects_.push_back(std::make_unique<TObject>());
        g->SetObjects(2, r, objects_.back().get());
      }
      if (r % 5 == 0) g->SetRowHeights(r, 20 + r % 9);
    }
    return g;
  }

  // Everything a caller sees of the rows, as text. The hidden rows' cells
  // only with hiddenCells: reading them asks for the items.
  static std::vector<std::string> Snapshot(TVynStringGrid* g, const std::vector<const TObject*>& objects,
                                           bool hiddenCells = true) {
    auto object = [&](const TObject* o) {
      for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == o) return "o" + std::to_string(i);
      return std::string(o ? "other" : "-");
    };
    std::vector<std::string> out;
    out.push_back("rows " + std::to_string(g->RowCount()) + " hidden " + std::to_string(g->NumHiddenRows()) +
                  " level " + std::to_string(g->FilterLevel()) + " fixed " + std::to_string(g->FixedRows()) + " cols " +
                  std::to_string(g->ColCount()) + " row " + std::to_string(g->Row()));
    for (Integer r = 0; r < g->RowCount(); ++r) {
      std::string line = "shown " + std::to_string(r) + " real " + std::to_string(g->RealRowIndex(r)) + " h " +
                         std::to_string(g->RowHeights(r));
      for (Integer c = 0; c < g->AllColCount(); ++c)
        line += " | " + StringToUtf8(g->Cells(c, r)) + " " + object(g->Objects(c, r));
      out.push_back(line);
    }
    for (Integer r = 0; r < g->TotalRowCount(); ++r) {
      std::string line = "real " + std::to_string(r) + (g->IsHiddenRow(r) ? " hidden" : " shown") + " display " +
                         std::to_string(g->DisplRowIndex(r));
      for (Integer c = 0; c < g->AllColCount() && (hiddenCells || !g->IsHiddenRow(r)); ++c)
        line += " | " + StringToUtf8(g->GetAllCell(c, r)) + " " + object(g->GetAllObject(c, r));
      out.push_back(line);
    }
    return out;
  }

  // Runs the sequence; with asItems the hidden rows are asked for as items
  // after every step, with peek the hidden rows' cells are read after the
  // last one (which asks for the items too). Returns the snapshots and the
  // notifications.
  std::vector<std::string> Run(const TSequence& s, bool asItems, bool peek) {
    TFileProbeGrid* g = filled();
    std::vector<const TObject*> objects;
    for (const auto& o : objects_) objects.push_back(o.get());
    struct TListener : TObject {
      std::vector<std::string> Log;
      void CellsChanged(TObject*, TGridRect R) {
        Log.push_back("cells changed " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                      std::to_string(R.Right) + "," + std::to_string(R.Bottom));
      }
      void Progress(TObject*, Integer Percent) {
        if (Percent == 100) Log.push_back("progress 100");
      }
    } listener;
    std::vector<std::string>& log = listener.Log;
    g->OnCellsChanged = TCellsChangedEvent(&listener, &TListener::CellsChanged);
    g->OnFilterProgress = TVynStringGrid::TFilterProgressEvent(&listener, &TListener::Progress);
    if (s.sorted) g->SortByColumn(1);
    if (s.hiddenColumn) g->HideColumn(2);
    if (s.hiddenRow) g->HideRow(9);
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      // A step that raises must raise both ways.
      try {
        s.steps[i](g);
      } catch (...) {
        log.push_back("raised");
      }
      if (asItems) g->GridItems();
      log.push_back("-- step " + std::to_string(i));
      for (const std::string& line : Snapshot(g, objects, false)) log.push_back(line);
    }
    if (peek)
      for (const std::string& line : Snapshot(g, objects)) log.push_back(line);
    g->RemoveAllFilters();
    log.push_back("-- all filters removed");
    for (const std::string& line : Snapshot(g, objects)) log.push_back(line);
    g->OnCellsChanged = nullptr;
    g->OnFilterProgress = nullptr;
    return log;
  }

  std::vector<std::unique_ptr<TObject>> objects_;
};

void Condition(TVynStringGrid* g, Integer column, const String& condition) {
  g->Filter()->Clear();
  TFilterData* f = g->Filter()->Add();
  f->SetColumn(static_cast<SmallInt>(column));
  f->SetCondition(condition);
}

TStep Apply(Integer column, const char16_t* condition) {
  return [=](TVynStringGrid* g) {
    Condition(g, column, condition);
    g->ApplyFilter();
  };
}
const TStep RemoveLast = [](TVynStringGrid* g) { g->RemoveLastFilter(); };

TEST_F(FilterLevelRowsTest, StackedLevelsShowTheSameGridWhetherTheirRowsAreItemsOrNot) {
  const TStep insertTwo = [](TVynStringGrid* g) { g->InsertRows(3, 2); };
  const TStep removeTwo = [](TVynStringGrid* g) { g->RemoveRows(2, 2); };
  Integer hiddenReal = -1;
  const TStep hideRow = [&hiddenReal](TVynStringGrid* g) {
    hiddenReal = g->RealRowIndex(4);
    g->HideRow(hiddenReal);
  };
  const TStep unhideRow = [&hiddenReal](TVynStringGrid* g) { g->UnHideRow(hiddenReal); };
  const TStep unhideRows = [](TVynStringGrid* g) { g->UnHideRowsAll(); };
  const TStep moveColumn = [](TVynStringGrid* g) { g->MoveColumn(1, 2); };
  const TStep insertColumn = [](TVynStringGrid* g) { g->InsertCols(1, 1); };
  const TStep removeColumn = [](TVynStringGrid* g) { g->RemoveCols(3, 1); };
  const TStep swapColumns = [](TVynStringGrid* g) { g->SwapColumns(0, 1); };
  const TStep showColumn = [](TVynStringGrid* g) { g->UnHideColumnsAll(); };
  const TStep activeOff = [](TVynStringGrid* g) { g->SetFilterActive(false); };
  const TStep activeOn = [](TVynStringGrid* g) {
    Condition(g, 3, u"*2*");
    g->SetFilterActive(true);
  };
  const TStep narrow = [](TVynStringGrid* g) {
    for (const char16_t* text : {u"1", u"1台", u"1", u"", u"5", u"52"}) g->NarrowDown(text, 0);
  };
  const TStep writeShown = [](TVynStringGrid* g) { g->SetCells(0, 2, u"written while filtered"); };
  const TStep all = [](TVynStringGrid* g) { g->RemoveAllFilters(); };
  const TStep sort = [](TVynStringGrid* g) { g->SortByColumn(3); };
  const TSequence sequences[] = {
      {"one_level_back", false, false, false, {Apply(0, u"*1*"), RemoveLast}},
      {"two_levels_back_newest_first",
       false,
       false,
       false,
       {Apply(0, u"*1*"), Apply(1, u"*3*"), RemoveLast, RemoveLast}},
      {"three_levels_all_at_once", false, false, false, {Apply(0, u"*1*"), Apply(1, u"*3*"), Apply(3, u"*5*"), all}},
      {"a_level_hiding_every_row", false, false, false, {Apply(0, u"none"), Apply(1, u"*"), RemoveLast}},
      {"with_a_hidden_column", false, true, false, {Apply(0, u"*2*"), Apply(1, u"*4*"), RemoveLast}},
      {"with_a_row_hidden_before", false, false, true, {Apply(0, u"*1*"), Apply(3, u"*6*"), RemoveLast, RemoveLast}},
      {"sorted", true, false, false, {Apply(0, u"*1*"), Apply(1, u"*3*"), RemoveLast}},
      {"sorted_with_hidden_column_and_row", true, true, true, {Apply(0, u"*2*"), Apply(3, u"*8*")}},
      {"sorted_while_filtered", false, false, false, {Apply(0, u"*1*"), sort, Apply(1, u"*3*"), RemoveLast, RemoveLast}},
      {"rows_inserted_while_filtered",
       false,
       false,
       false,
       {Apply(0, u"*1*"), insertTwo, Apply(1, u"*3*"), RemoveLast, RemoveLast}},
      {"rows_removed_while_filtered", false, false, false, {Apply(0, u"*1*"), removeTwo, RemoveLast}},
      {"a_row_hidden_between_levels",
       false,
       false,
       false,
       {Apply(0, u"*1*"), hideRow, Apply(1, u"*3*"), RemoveLast, unhideRow, RemoveLast}},
      {"every_hidden_row_shown", false, false, true, {Apply(0, u"*1*"), Apply(1, u"*3*"), unhideRows}},
      {"columns_moved_while_filtered", false, true, false, {Apply(0, u"*1*"), moveColumn, swapColumns, RemoveLast}},
      {"columns_inserted_and_removed_while_filtered",
       false,
       false,
       false,
       {Apply(0, u"*1*"), insertColumn, Apply(2, u"*3*"), removeColumn, RemoveLast, RemoveLast}},
      {"hidden_column_shown_while_filtered", false, true, false, {Apply(0, u"*1*"), showColumn, RemoveLast}},
      {"filter_active_off_and_on", false, false, false, {activeOn, activeOff, activeOn, Apply(0, u"*1*"), activeOff}},
      {"narrowing_down", false, false, false, {narrow}},
      {"a_cell_written_while_filtered", false, false, false, {Apply(0, u"*1*"), writeShown, RemoveLast}},
  };
  for (const TSequence& s : sequences)
    for (const bool peek : {false, true}) {
      SCOPED_TRACE(s.name);
      const std::vector<std::string> kept = Run(s, false, peek);
      const std::vector<std::string> items = Run(s, true, peek);
      ASSERT_EQ(kept.size(), items.size()) << s.name;
      for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], items[i]) << s.name << (peek ? " (hidden cells read)" : "") << ", line " << i;
    }
}

TEST_F(FilterLevelRowsTest, TakingEveryLevelBackGivesTheGridBackWholeAndInOrder) {
  for (const bool sorted : {false, true}) {
    TFileProbeGrid* g = filled();
    if (sorted) g->SortByColumn(2);
    std::vector<const TObject*> objects;
    for (const auto& o : objects_) objects.push_back(o.get());
    const std::vector<std::string> before = Snapshot(g, objects);
    std::vector<String> firstLevel;
    Condition(g, 0, u"*1*");
    g->ApplyFilter();
    for (Integer r = 1; r < g->RowCount(); ++r) {
      EXPECT_TRUE(g->Cells(0, r).find(u'1') != String::npos) << "row " << r;
      firstLevel.push_back(g->Cells(0, r));
    }
    Condition(g, 1, u"*3*");
    g->ApplyFilter();
    for (Integer r = 1; r < g->RowCount(); ++r) EXPECT_TRUE(g->Cells(1, r).find(u'3') != String::npos) << "row " << r;
    EXPECT_EQ(g->NumHiddenRows() + g->RowCount(), kRows + 1);
    EXPECT_TRUE(g->RemoveLastFilter() == false) << "one level left";
    std::vector<String> again;
    for (Integer r = 1; r < g->RowCount(); ++r) again.push_back(g->Cells(0, r));
    EXPECT_EQ(again, firstLevel) << "the first level's rows, in their order";
    g->RemoveAllFilters();
    EXPECT_EQ(g->NumHiddenRows(), 0);
    const std::vector<std::string> after = Snapshot(g, objects);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << "sorted " << sorted;
  }
}

}  // namespace
