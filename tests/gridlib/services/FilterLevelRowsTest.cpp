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
#include <map>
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
    g->OnFilterProgress = TFilterProgressEvent(&listener, &TListener::Progress);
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
      {"sorted_while_filtered",
       false,
       false,
       false,
       {Apply(0, u"*1*"), sort, Apply(1, u"*3*"), RemoveLast, RemoveLast}},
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
      {"columns_swapped_while_filtered",
       false,
       false,
       false,
       {Apply(0, u"*1*"), Apply(1, u"*3*"), swapColumns, RemoveLast, RemoveLast}},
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

// Rows hidden one by one (HideRow) before, between and after filter levels:
// at every step each shown row must be the row it was before any of it, in
// the same order, the mapping between shown and real rows must run both
// ways, and each hidden row must keep its own cells; once every level is
// taken back and every row shown, the grid must be as it was. Each case runs
// twice: once reading the hidden rows' cells at every step (which makes them
// items) and once leaving the levels as they were kept.
TEST_F(FilterLevelRowsTest, RowsHiddenAroundFilterLevelsComeBackWholeAndInOrder) {
  enum TOp { kHide, kShow, kLevel, kLast, kAll };
  struct TAround {
    TOp op;
    Integer row = 0;  // kHide, kShow: the row as it was numbered at the start
    Integer column = 0;
    const char16_t* condition = u"";
  };
  const TAround levelA{kLevel, 0, 0, u"*1*"}, levelB{kLevel, 0, 1, u"*3*"}, levelC{kLevel, 0, 3, u"*5*"};
  const TAround last{kLast}, all{kAll};
  auto hide = [](Integer row) { return TAround{kHide, row}; };
  auto show = [](Integer row) { return TAround{kShow, row}; };
  // Rows 19, 30 and 43 pass both A and B; 2 and 16 pass A only; 1 and 80
  // pass neither.
  const struct {
    const char* name;
    std::vector<TAround> steps;
  } cases[] = {
      {"before_one_level_back", {hide(5), levelA, last}},
      {"before_two_levels_back_one_by_one", {hide(5), levelA, levelB, last, last}},
      {"before_a_row_the_level_would_hide", {hide(1), levelA, levelB, last, show(1), last}},
      {"between_levels_back_one_by_one", {levelA, hide(16), levelB, last, last}},
      {"between_levels_shown_before_the_first_goes", {levelA, hide(16), levelB, last, show(16), last}},
      {"between_levels_shown_while_both_stand", {levelA, hide(19), levelB, show(19), last, last}},
      {"after_the_last_level_all_at_once", {levelA, levelB, hide(30), all}},
      {"after_the_last_level_one_by_one", {levelA, levelB, hide(30), last, last}},
      {"after_the_last_level_shown_between", {levelA, levelB, hide(30), last, show(30), last}},
      {"before_between_and_after_all_at_once", {hide(1), levelA, hide(2), levelB, hide(43), all}},
      {"before_between_and_after_one_by_one",
       {hide(80), levelA, hide(16), levelB, hide(19), hide(30), levelC, last, last, last}},
      {"before_between_and_after_shown_in_turn",
       {hide(1), levelA, hide(2), levelB, hide(43), show(2), last, show(43), show(1), last}},
      {"first_and_last_normal_rows", {hide(1), levelA, levelB, hide(19), hide(53), last, show(53), all}},
      {"levels_over_neighbours", {hide(18), levelA, hide(17), hide(19), levelB, hide(20), last, last}},
  };

  struct TRowWas {
    std::vector<std::string> cells;
    std::vector<const TObject*> objects;
    Integer height = 0;
  };
  for (const auto& c : cases)
    for (const bool peek : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (peek ? " (hidden cells read at every step)" : ""));
      TFileProbeGrid* g = filled();
      std::vector<const TObject*> objects;
      for (const auto& o : objects_) objects.push_back(o.get());
      const std::vector<std::string> before = Snapshot(g, objects);
      std::vector<TRowWas> was;
      for (Integer r = 0; r < g->RowCount(); ++r) {
        TRowWas row;
        for (Integer col = 0; col < g->AllColCount(); ++col) {
          row.cells.push_back(StringToUtf8(g->Cells(col, r)));
          row.objects.push_back(g->Objects(col, r));
        }
        row.height = g->RowHeights(r);
        was.push_back(row);
      }
      // Every shown row is a row of before, in the order they had; the
      // hidden rows are the rest, each with its own cells.
      auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(g->TotalRowCount(), static_cast<Integer>(was.size()));
        Integer previous = -1;
        for (Integer d = 0; d < g->RowCount(); ++d) {
          const Integer real = g->RealRowIndex(d);
          ASSERT_GT(real, previous) << "shown row " << d << " out of order";
          ASSERT_LT(real, static_cast<Integer>(was.size()));
          previous = real;
          EXPECT_FALSE(g->IsHiddenRow(real)) << "shown row " << d;
          EXPECT_EQ(g->DisplRowIndex(real), d);
          EXPECT_EQ(g->RowHeights(d), was[static_cast<std::size_t>(real)].height) << "shown row " << d;
          for (Integer col = 0; col < g->AllColCount(); ++col) {
            ASSERT_EQ(StringToUtf8(g->Cells(col, d)),
                      was[static_cast<std::size_t>(real)].cells[static_cast<std::size_t>(col)])
                << "shown row " << d << " (real " << real << "), column " << col;
            EXPECT_EQ(g->Objects(col, d), was[static_cast<std::size_t>(real)].objects[static_cast<std::size_t>(col)]);
          }
        }
        Integer hidden = 0;
        for (Integer r = 0; r < g->TotalRowCount(); ++r) {
          if (!g->IsHiddenRow(r)) continue;
          ++hidden;
          if (!peek) continue;
          for (Integer col = 0; col < g->AllColCount(); ++col) {
            EXPECT_EQ(StringToUtf8(g->GetAllCell(col, r)),
                      was[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(col)])
                << "hidden row " << r << ", column " << col;
            EXPECT_EQ(g->GetAllObject(col, r), was[static_cast<std::size_t>(r)].objects[static_cast<std::size_t>(col)]);
          }
        }
        EXPECT_EQ(hidden, g->NumHiddenRows());
      };
      // The rows hidden one by one, by the real index each had when hidden.
      std::map<Integer, Integer> hiddenAt;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const TAround& s = c.steps[i];
        switch (s.op) {
          case kHide: {
            Integer d = -1;
            for (Integer r = 0; r < g->RowCount() && d < 0; ++r)
              if (StringToUtf8(g->Cells(0, r)) == was[static_cast<std::size_t>(s.row)].cells[0]) d = r;
            ASSERT_GE(d, 0) << "row " << s.row << " is not shown at step " << i;
            hiddenAt[s.row] = g->RealRowIndex(d);
            g->HideRow(hiddenAt[s.row]);
            break;
          }
          case kShow:
            ASSERT_TRUE(g->IsHiddenRow(hiddenAt.at(s.row))) << "row " << s.row << " at step " << i;
            g->UnHideRow(hiddenAt.at(s.row));
            break;
          case kLevel:
            Condition(g, s.column, s.condition);
            g->ApplyFilter();
            break;
          case kLast: g->RemoveLastFilter(); break;
          case kAll: g->RemoveAllFilters(); break;
        }
        check("after step " + std::to_string(i));
        if (HasFatalFailure()) return;
      }
      EXPECT_EQ(g->FilterLevel(), 0);
      EXPECT_EQ(g->NumHiddenRows(), 0) << "the last level taken back shows every row";
      const std::vector<std::string> after = Snapshot(g, objects);
      ASSERT_EQ(before.size(), after.size());
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]);
    }
}

}  // namespace
