// The string grid's row order: single and block row moves against a plain
// model of the rows (texts, objects, heights, cells beyond the counts), the
// current cell through MoveRows and RearrangeRows, one notification per
// block, checked indices, block moves of stored columns, row exchanges and
// the read-only view of a stored text, whole permutations of the rows and
// texts moved out of and into the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class RowOrderTest : public GridFixture {
 protected:
  // What a row carries: its texts (in column 0 and in column 9, beyond the
  // count), its object and its height.
  struct TRowModel {
    String Text, Far;
    TObject* Object;
    Integer Height;
  };

  // Rows 0..rows-1 of a 3-column grid: "r<n>" in column 0, "far<n>" in
  // column 9, an object on every third row, a height of its own on every
  // fifth.
  TProbeGrid* filled(Integer rows, std::vector<TRowModel>& model) {
    TProbeGrid* g = makeGrid(300, 150, 3, rows);
    objects_.clear();
    model.clear();
    for (Integer r = 0; r < rows; ++r) {
      objects_.push_back(std::make_unique<TObject>());
      TRowModel m{u"r" + IntToStr(r), u"far" + IntToStr(r), r % 3 == 0 ? objects_.back().get() : nullptr,
                  r % 5 == 0 ? 30 + r % 7 : g->DefaultRowHeight()};
      g->SetCells(0, r, m.Text);
      g->SetCells(9, r, m.Far);
      g->SetObjects(1, r, m.Object);
      if (m.Height != g->DefaultRowHeight()) g->SetRowHeights(r, m.Height);
      model.push_back(m);
    }
    return g;
  }

  static void Move(std::vector<TRowModel>& model, Integer from, Integer count, Integer to) {
    std::vector<TRowModel> block(model.begin() + from, model.begin() + from + count);
    model.erase(model.begin() + from, model.begin() + from + count);
    model.insert(model.begin() + to, block.begin(), block.end());
  }

  static void Expect(TProbeGrid* g, const std::vector<TRowModel>& model, const std::string& step) {
    for (Integer r = 0; r < static_cast<Integer>(model.size()); ++r) {
      const TRowModel& m = model[static_cast<std::size_t>(r)];
      ASSERT_EQ(g->Cells(0, r), m.Text) << step << ", row " << r;
      ASSERT_EQ(g->Cells(9, r), m.Far) << step << ", row " << r;
      ASSERT_EQ(g->Objects(1, r), m.Object) << step << ", row " << r;
      ASSERT_EQ(g->RowHeights(r), m.Height) << step << ", row " << r;
    }
  }

  std::vector<std::unique_ptr<TObject>> objects_;
};

struct MoveCase {
  const char* name;
  Integer from, count, to;
};

TEST_F(RowOrderTest, BlockMovesAtTheStartTheMiddleAndTheEndKeepEveryRowWhole) {
  const MoveCase cases[] = {
      {"first_row_to_the_end", 0, 1, 39},   {"last_row_to_the_start", 39, 1, 0},
      {"middle_block_down", 10, 5, 20},     {"middle_block_up", 25, 8, 3},
      {"block_at_the_start_to_the_end", 0, 7, 33}, {"block_at_the_end_to_the_start", 30, 10, 0},
      {"adjacent_one_down", 12, 4, 13},     {"whole_grid_but_one", 1, 39, 0},
  };
  for (const MoveCase& c : cases) {
    std::vector<TRowModel> model;
    TProbeGrid* g = filled(40, model);
    g->MoveRows(c.from, c.count, c.to);
    Move(model, c.from, c.count, c.to);
    Expect(g, model, c.name);
    EXPECT_EQ(only(g->Log, "RowsWereMoved").size(), 1u) << c.name << ": one notification for the block";
  }
}

TEST_F(RowOrderTest, ManyMovesAcrossManyBlocksMatchThePlainModel) {
  // Enough rows for many blocks of the order, and moves that split, merge
  // and empty them.
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(3000, model);
  std::mt19937 random(28);
  for (int i = 0; i < 1500; ++i) {
    const Integer count = i % 10 == 0 ? 1 + static_cast<Integer>(random() % 700) : 1 + static_cast<Integer>(random() % 3);
    const Integer from = static_cast<Integer>(random() % static_cast<unsigned>(3000 - count + 1));
    const Integer to = static_cast<Integer>(random() % static_cast<unsigned>(3000 - count + 1));
    if (i % 2 == 0) {
      g->MoveRows(from, count, to);
      Move(model, from, count, to);
    } else {
      g->MoveRow(from, to);
      Move(model, from, 1, to);
    }
  }
  Expect(g, model, "after the moves");
  // Deleting still moves the row past the count, where its cells stay.
  g->DeleteRow(5);
  const TRowModel gone = model[5];
  Move(model, 5, 1, 2999);
  model.pop_back();
  Expect(g, model, "after DeleteRow");
  EXPECT_EQ(g->Cells(0, 2999), gone.Text);
  EXPECT_EQ(g->Cells(9, 2999), gone.Far);
}

TEST_F(RowOrderTest, MoveRowsTakesTheCurrentCellAlongAndRearrangeRowsKeepsItsIndex) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(20, model);
  g->SetRow(5);
  g->MoveRows(4, 3, 10);  // rows 4..6 become 10..12
  EXPECT_EQ(g->Row(), 11);
  EXPECT_EQ(g->Cells(0, g->Row()), u"r5") << "the current cell stays on its cell";
  g->MoveRows(0, 2, 15);  // rows before it leave: it moves up by two
  EXPECT_EQ(g->Row(), 9);
  g->RearrangeRows(0, 5, 15);
  EXPECT_EQ(g->Row(), 9) << "RearrangeRows leaves the index where it was";
  EXPECT_EQ(only(g->Log, "RowsWereMoved").size(), 3u);
}

TEST_F(RowOrderTest, IndicesOutsideTheRowsRaiseAndMoveNothing) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(10, model);
  const MoveCase bad[] = {{"from_negative", -1, 2, 3}, {"block_past_the_end", 8, 3, 0},
                          {"target_past_the_end", 0, 3, 8}, {"count_zero", 2, 0, 5}};
  for (const MoveCase& c : bad) {
    EXPECT_THROW(g->MoveRows(c.from, c.count, c.to), EInvalidGridOperation) << c.name;
    Expect(g, model, c.name);
  }
  EXPECT_TRUE(only(g->Log, "RowsWereMoved").empty());
}

TEST_F(RowOrderTest, HeightsFollowTheCountsAfterMoves) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(30, model);
  g->MoveRows(20, 10, 0);
  Move(model, 20, 10, 0);
  const std::vector<TRowModel> full = model;
  g->SetRowCount(12);
  g->SetRowCount(30);
  for (Integer r = 12; r < 30; ++r) {
    EXPECT_EQ(g->RowHeights(r), g->DefaultRowHeight()) << "a lower count drops the heights";
    EXPECT_EQ(g->Cells(0, r), full[static_cast<std::size_t>(r)].Text) << "the texts beyond the count stay";
  }
  model.resize(12);
  Expect(g, model, "after the counts changed");
}

TEST_F(RowOrderTest, ExchangesMixedWithBlockMovesMatchThePlainModel) {
  // Exchanges before any move (no order yet), far apart across blocks of
  // the order, next to each other, and mixed with block moves that split
  // and merge those blocks.
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(2000, model);
  g->ExchangeRows(0, 1999);
  std::swap(model[0], model[1999]);
  Expect(g, model, "first exchange");
  std::mt19937 random(30);
  for (int i = 0; i < 3000; ++i) {
    const Integer a = static_cast<Integer>(random() % 2000);
    const Integer b = i % 3 == 0 ? std::min<Integer>(a + 1, 1999) : static_cast<Integer>(random() % 2000);
    g->ExchangeRows(a, b);
    std::swap(model[static_cast<std::size_t>(a)], model[static_cast<std::size_t>(b)]);
    if (i % 100 == 0) {
      const Integer count = 1 + static_cast<Integer>(random() % 600);
      const Integer from = static_cast<Integer>(random() % static_cast<unsigned>(2000 - count + 1));
      const Integer to = static_cast<Integer>(random() % static_cast<unsigned>(2000 - count + 1));
      g->MoveRows(from, count, to);
      Move(model, from, count, to);
    }
  }
  Expect(g, model, "after the exchanges");
  g->SetRow(7);
  g->ExchangeRows(7, 1500);
  std::swap(model[7], model[1500]);
  EXPECT_EQ(g->Row(), 7) << "the current cell keeps its index, as with RearrangeRows";
  EXPECT_EQ(only(g->Log, "RowsWereMoved").size(), 30u) << "an exchange is no block move";
  g->ExchangeRows(4, 4);
  Expect(g, model, "a row with itself");
  EXPECT_THROW(g->ExchangeRows(-1, 3), EInvalidGridOperation);
  EXPECT_THROW(g->ExchangeRows(3, 2000), EInvalidGridOperation);
  Expect(g, model, "after the refused exchanges");
}

TEST_F(RowOrderTest, AStoredTextsViewIsTheStoredTextAndStaysOnItWhenRowsMove) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(600, model);
  const String& r3 = g->CellsRef(0, 3);
  const String& r500 = g->CellsRef(0, 500);
  EXPECT_EQ(&r3, &g->CellsRef(0, 3)) << "no copy: the same text object each time";
  EXPECT_EQ(r3, u"r3");
  g->ExchangeRows(3, 500);
  g->MoveRows(0, 10, 300);
  EXPECT_EQ(r3, u"r3") << "the view follows its text, not the row index";
  EXPECT_EQ(r500, u"r500");
  EXPECT_EQ(&g->CellsRef(0, 303), &r500) << "row 500's text now lies at row 303 (row 3, then moved down by 300)";
  g->SetCells(0, 303, u"new");
  EXPECT_EQ(r500, u"new") << "a write shows through the view";
  const struct {
    const char* name;
    Integer col, row;
  } empty[] = {{"negative_row", 0, -1}, {"negative_column", -1, 2}, {"never_written", 2, 5},
               {"far_beyond_the_counts", 40, 100000}};
  for (const auto& c : empty) EXPECT_EQ(g->CellsRef(c.col, c.row), u"") << c.name;
  g->SetCells(2, 5, u"later");
  EXPECT_EQ(g->CellsRef(2, 5), u"later") << "a view taken after the write reads it";
}

// A run of stored texts is the texts of the rows from its first on, each
// the text CellsRef gives for its row: whole blocks while no row has moved,
// one text at a time among moved rows, empty texts where nothing was
// written.
TEST_F(RowOrderTest, ARunOfStoredTextsReadsAsTheCellsOfItsRows) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(600, model);
  const auto checkRuns = [&](const char* name, Integer col, Integer from, Integer to) {
    Integer longest = 0;
    for (Integer r = from; r < to;) {
      const std::span<const String> run = g->CellsRun(col, r);
      EXPECT_FALSE(run.empty()) << name << " row " << r;
      if (run.empty()) break;
      for (std::size_t k = 0; k < run.size() && r + Integer(k) < to; ++k)
        EXPECT_EQ(&run[k], &g->CellsRef(col, r + Integer(k))) << name << " row " << r + Integer(k);
      longest = std::max(longest, Integer(run.size()));
      r += Integer(run.size());
    }
    return longest;
  };
  EXPECT_EQ(checkRuns("in order", 0, 0, 600), 256) << "a whole block at once";
  EXPECT_EQ(g->CellsRun(0, 300).size(), 212u) << "up to the end of its block";
  const std::span<const String> never = g->CellsRun(2, 10);
  EXPECT_TRUE(std::all_of(never.begin(), never.end(), [](const String& t) { return t.empty(); }));
  g->MoveRows(0, 10, 300);
  EXPECT_GT(checkRuns("moved", 0, 0, 600), 1) << "rows past the moved ones still come in blocks";
  EXPECT_EQ(g->CellsRun(0, 5).size(), 1u) << "a moved row alone";
  EXPECT_EQ(checkRuns("beyond the count", 9, 0, 700), 256);
}

TEST_F(RowOrderTest, StoredColumnBlocksMoveAcrossTheCount) {
  TProbeGrid* g = makeGrid(300, 150, 3, 4);
  for (Integer c = 0; c < 8; ++c)
    for (Integer r = 0; r < 4; ++r) g->SetCells(c, r, IntToStr(c) + u":" + IntToStr(r));
  g->MoveStoredColumns(1, 2, 5);  // columns 1 and 2 go behind column 7
  const char16_t* want[] = {u"0:3", u"3:3", u"4:3", u"5:3", u"6:3", u"1:3", u"2:3", u"7:3"};
  for (Integer c = 0; c < 8; ++c) EXPECT_EQ(g->Cells(c, 3), want[c]) << c;
  EXPECT_TRUE(only(g->Log, "ColumnWidthsUpdated").empty()) << "sizes are the caller's";
  EXPECT_THROW(g->MoveStoredColumns(-1, 1, 0), EInvalidGridOperation);
}

TEST_F(RowOrderTest, ClearedStoredRowsAreEmptyInEveryColumnAfterMoves) {
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(20, model);
  g->MoveRows(15, 5, 0);
  Move(model, 15, 5, 0);
  g->ClearStoredRows(3, 4);
  for (Integer r = 3; r < 7; ++r) model[static_cast<std::size_t>(r)] = {u"", u"", nullptr, model[static_cast<std::size_t>(r)].Height};
  Expect(g, model, "after clearing");
  EXPECT_THROW(g->ClearStoredRows(-1, 2), EInvalidGridOperation);
}

TEST_F(RowOrderTest, APermutationOfTheFirstRowsMatchesThePlainModelAndKeepsTheCurrentIndex) {
  // Scattered rows gathered at the end (as a filter hides them), then put
  // back; a shuffle of a prefix over several blocks of the order.
  std::mt19937 random(7);
  for (const Integer rows : {12, 1500}) {
    std::vector<TRowModel> model;
    TProbeGrid* g = filled(rows, model);
    g->MoveRows(1, 3, 8);  // an order exists already
    Move(model, 1, 3, 8);
    g->SetRow(6);
    std::vector<Integer> source;
    for (Integer r = 0; r < rows; ++r)
      if (r % 3 != 1) source.push_back(r);
    for (Integer r = 1; r < rows; r += 3) source.push_back(r);
    std::vector<Integer> shuffled(static_cast<std::size_t>(rows - 2));
    for (Integer i = 0; i < rows - 2; ++i) shuffled[static_cast<std::size_t>(i)] = i;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const auto& step : {source, shuffled}) {
      g->Log.clear();
      g->PermuteRows(step);
      std::vector<TRowModel> next = model;
      for (std::size_t i = 0; i < step.size(); ++i) next[i] = model[static_cast<std::size_t>(step[i])];
      model = next;
      Expect(g, model, "after a permutation of " + std::to_string(step.size()) + " rows");
      EXPECT_EQ(g->Row(), 6) << "the current cell keeps its index";
      EXPECT_EQ(only(g->Log, "RowsWerePermuted").size(), 1u);
      EXPECT_TRUE(only(g->Log, "RowsWereMoved").empty());
    }
    g->Log.clear();
    g->PermuteRows({0, 1, 2});
    EXPECT_TRUE(only(g->Log, "RowsWerePermuted").empty()) << "the identity moves nothing";
    EXPECT_THROW(g->PermuteRows(std::vector<Integer>(static_cast<std::size_t>(rows + 1), 0)), EInvalidGridOperation);
  }
}

// Rows parked leave the order with their cells where they lie: every
// other row, inside and far beyond the counts, must read as before, the
// parked rows must come back whole wherever they are given back, and the
// places handed out meanwhile must never show a parked row's cells.
TEST_F(RowOrderTest, ParkedRowsComeBackWholeAndLeaveEveryOtherRowAsItWas) {
  struct TCase {
    const char* name;
    bool movedFirst;  // the order exists before the rows are parked
    Integer from, count, backAt;
  };
  const TCase cases[] = {
      {"the tail, no order yet", false, 590, 10, 590},
      {"the tail of moved rows", true, 590, 10, 590},
      {"rows in the middle, back elsewhere", true, 200, 30, 400},
      {"rows past the count", false, 640, 5, 100},
  };
  for (const TCase& c : cases) {
    std::vector<TRowModel> model;
    TProbeGrid* g = filled(600, model);
    if (c.movedFirst) {
      g->MoveRows(0, 10, 300);
      Move(model, 0, 10, 300);
    }
    // Cells beyond the count and beyond every block written so far.
    g->SetCells(0, 700, u"beyond");
    g->SetCells(2, 5000, u"far beyond");
    for (Integer k = 0; k < 5; ++k) g->SetCells(0, 640 + k, u"past" + IntToStr(k));
    std::vector<String> parkedTexts;
    for (Integer k = 0; k < c.count; ++k)
      parkedTexts.push_back(c.from + k < 600 ? model[static_cast<std::size_t>(c.from + k)].Text
                                             : u"past" + IntToStr(k));
    const std::vector<Integer> places = g->ParkStoredRows(c.from, c.count, 2);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(c.count)) << c.name;
    for (Integer k = 0; k < c.count; ++k) {
      EXPECT_EQ(g->Cells(0, c.from + k), u"") << c.name << ": a parked row reads empty";
      EXPECT_EQ(g->Objects(1, c.from + k), nullptr) << c.name;
    }
    for (Integer r = 0; r < 600; ++r) {
      if (r < c.from || r >= c.from + c.count) {
        EXPECT_EQ(g->Cells(0, r), model[static_cast<std::size_t>(r)].Text) << c.name;
      }
    }
    EXPECT_EQ(g->Cells(0, 700), u"beyond") << c.name;
    EXPECT_EQ(g->Cells(2, 5000), u"far beyond") << c.name;
    // Written into the rows that stand where the parked ones were: no
    // parked cell changes.
    for (Integer k = 0; k < c.count; ++k) g->SetCells(0, c.from + k, u"meanwhile");
    std::vector<Integer> back;
    for (Integer k = 0; k < c.count; ++k) back.push_back(c.backAt + k);
    for (Integer r : back) g->SetCells(0, r, u"stale");
    g->UnparkStoredRows(back, places);
    for (Integer k = 0; k < c.count; ++k) {
      const Integer r = back[static_cast<std::size_t>(k)];
      EXPECT_EQ(g->Cells(0, r), parkedTexts[static_cast<std::size_t>(k)]) << c.name << ", row " << r;
      EXPECT_EQ(g->Cells(9, r), u"") << c.name << ": columns from Cols on are emptied";
      if (c.from + k < 600) {
        EXPECT_EQ(g->Objects(1, r), model[static_cast<std::size_t>(c.from + k)].Object) << c.name << ", row " << r;
      }
    }
    EXPECT_EQ(g->Cells(2, 5000), u"far beyond") << c.name;
    // The places the rows gave up (holding "stale") are handed out again,
    // empty.
    const std::vector<Integer> again = g->ParkStoredRows(650, c.count, 10);
    for (Integer k = 0; k < c.count; ++k) EXPECT_EQ(g->Cells(0, 650 + k), u"") << c.name << ": a reused place";
    EXPECT_EQ(g->TakeParkedText(0, again.front()), u"") << c.name;
    g->ReleaseParked(again);
    EXPECT_EQ(g->Cells(0, 700), u"beyond") << c.name;
  }
  std::vector<TRowModel> model;
  TProbeGrid* g = filled(10, model);
  EXPECT_THROW(g->ParkStoredRows(-1, 1, 1), EInvalidGridOperation);
  EXPECT_THROW(g->UnparkStoredRows({-1}, {0}), EInvalidGridOperation);
}

}  // namespace
