// The string grid's store: cells beyond the counts, negative indices, rows
// as lists, objects that are never freed, deleting and moving rows and
// columns inside and beyond the counts, and a grid without a window.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// An object that counts the living instances of its kind.
class TCounted : public TObject {
 public:
  // Counts live instances, so a test can compare before and after to see whether the grid freed
  // any object.
  static inline Integer Alive = 0;
  TCounted() { ++Alive; }
  ~TCounted() override { --Alive; }
};

class StoreTest : public GridFixture {
 protected:
  // A 5 x 5 grid with "cR" texts in every cell.
  TProbeGrid* filled() {
    TProbeGrid* g = makeGrid(300, 150, 5, 5);
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 5; ++r) g->SetCells(c, r, IntToStr(c) + IntToStr(r));
    return g;
  }
};

TEST_F(StoreTest, CellsAtAndBeyondTheCountsKeepTheirContents) {
  TProbeGrid* g = filled();
  // A stack object: the grid only holds its pointer.
  TCounted o;
  g->SetCells(9, 40, u"far");
  g->SetObjects(9, 40, &o);
  // Shrinking the counts keeps the cells past them. Growing the counts again shows the old
  // contents.
  g->SetRowCount(2);
  g->SetColCount(2);
  EXPECT_EQ(g->Cells(4, 4), u"44") << "count changes move and drop nothing";
  g->SetRowCount(100);
  g->SetColCount(10);
  EXPECT_EQ(g->Cells(9, 40), u"far");
  EXPECT_EQ(g->Objects(9, 40), &o);
  EXPECT_EQ(g->Cells(4, 4), u"44");
  // A cell never written reads as an empty string with a null object.
  EXPECT_EQ(g->Cells(7, 7), u"");
  EXPECT_EQ(g->Objects(7, 7), nullptr);
}

TEST_F(StoreTest, NegativeIndicesReadEmptyAndRaiseOnWrite) {
  TProbeGrid* g = filled();
  EXPECT_EQ(g->Cells(-1, 0), u"");
  EXPECT_EQ(g->Cells(0, -3), u"");
  EXPECT_EQ(g->Objects(-1, -1), nullptr);
  // Each write at a negative index, and asking for row -1, must raise EInvalidGridOperation with
  // this exact message.
  for (auto write : std::vector<std::function<void()>>{
           [&] { g->SetCells(-1, 0, u"x"); }, [&] { g->SetCells(0, -1, u"x"); },
           [&] { g->SetObjects(-2, 0, nullptr); }, [&] { g->Rows(-1); }}) {
    try {
      write();
      ADD_FAILURE() << "no exception";
    } catch (EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message, u"Grid index out of range");
    }
  }
}

TEST_F(StoreTest, RowsReadAndAssignTheColumnsOfTheCount) {
  TProbeGrid* g = filled();
  // The count is taken first, so only a and b are expected to live on at the end.
  const Integer alive = TCounted::Alive;
  TCounted a, b;
  EXPECT_EQ(g->Rows(2)->Count(), 5);
  EXPECT_EQ(g->Rows(2)->Strings(3), u"32");
  g->SetCells(6, 2, u"beyond");
  auto* three = new TStringList;
  three->AddObject(u"x", &a);
  three->Add(u"y");
  three->AddObject(u"z", &b);
  // The list fills columns from 0. Columns past its end inside the count are emptied, and columns
  // beyond the count stay as they were.
  g->SetRows(2, three);
  EXPECT_EQ(g->Cells(0, 2), u"x");
  EXPECT_EQ(g->Objects(0, 2), &a);
  EXPECT_EQ(g->Cells(2, 2), u"z");
  EXPECT_EQ(g->Cells(3, 2), u"") << "past the list's end: empty";
  EXPECT_EQ(g->Cells(4, 2), u"");
  EXPECT_EQ(g->Objects(4, 2), nullptr);
  EXPECT_EQ(g->Cells(6, 2), u"beyond") << "beyond the count: untouched";
  auto* seven = new TStringList;
  for (const char16_t* s : {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}) seven->Add(s);
  // Seven items meet five columns: items 0 to 4 land and the last two are dropped.
  g->Rows(3)->Assign(seven);
  EXPECT_EQ(g->Cells(4, 3), u"5");
  EXPECT_EQ(g->Cells(5, 3), u"") << "items past ColCount are dropped";
  g->Rows(1)->SetStrings(0, u"put");
  EXPECT_EQ(g->Cells(0, 1), u"put");
  three->Free();
  seven->Free();
  // Freeing both lists leaves a and b alive, so neither assigning nor freeing a list freed any
  // object.
  EXPECT_EQ(TCounted::Alive, alive + 2) << "assigning frees no object";
}

TEST_F(StoreTest, ObjectsAreNeverFreed) {
  const Integer before = TCounted::Alive;
  std::vector<TCounted*> objects;
  {
    TProbeGrid* g = filled();
    // Five objects go into column 1 of every row. Each step below drops the grid's reference to
    // some of them in a different way.
    for (Integer r = 0; r < 5; ++r) {
      objects.push_back(new TCounted);
      g->SetObjects(1, r, objects.back());
    }
    g->SetObjects(1, 0, nullptr);  // replaced
    g->Rows(1)->Clear();           // cleared
    g->DeleteRow(2);               // deleted
    g->SetRowCount(1);             // cut off
    g->Free();                     // destroyed
  }
  // All five objects survive every step, then are deleted by hand.
  EXPECT_EQ(TCounted::Alive, before + 5);
  for (TCounted* o : objects) delete o;
}

TEST_F(StoreTest, DeleteRowMovesTheRowPastTheCount) {
  TProbeGrid* g = filled();
  // Rows 2 to 4 move up one and the deleted row moves to index 4, just past the new count of 4.
  g->DeleteRow(1);
  EXPECT_EQ(g->RowCount(), 4);
  EXPECT_EQ(g->Cells(0, 1), u"02");
  EXPECT_EQ(g->Cells(0, 3), u"04");
  EXPECT_EQ(g->Cells(0, 4), u"01") << "the deleted row lives on beyond the count";
  // Deleting column 0 likewise puts its cells at index 4, past the new count.
  g->DeleteColumn(0);
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->Cells(0, 0), u"10");
  EXPECT_EQ(g->Cells(4, 0), u"00");
}

TEST_F(StoreTest, MovesTakeTheCellsBeyondTheCountsAlong) {
  TProbeGrid* g = filled();
  g->SetCells(8, 1, u"row one, far right");
  g->SetCells(2, 30, u"column two, far down");
  // Row 1 moves to 3 with its far cell in column 8. Old row 2 becomes row 1 and reads "02".
  g->MoveRow(1, 3);
  EXPECT_EQ(g->Cells(8, 3), u"row one, far right");
  EXPECT_EQ(g->Cells(0, 1), u"02");
  // Column 2 moves to 0 with its far cell at row 30. Old column 0 becomes column 1.
  g->MoveColumn(2, 0);
  EXPECT_EQ(g->Cells(0, 30), u"column two, far down");
  EXPECT_EQ(g->Cells(1, 0), u"00");
  // The store moves for any non-negative indices, not only those in the
  // counts (hidden columns live there).
  g->SetCells(12, 0, u"hidden");
  g->MoveStoredColumn(12, 7);
  EXPECT_EQ(g->Cells(7, 0), u"hidden");
  EXPECT_EQ(g->Cells(12, 0), u"");
  g->MoveStoredRow(0, 50);
  EXPECT_EQ(g->Cells(7, 50), u"hidden");
  EXPECT_EQ(g->Cells(7, 0), u"");
}

TEST_F(StoreTest, AGridWithoutAWindowIsAWorkingStore) {
  // No owner, no parent and no handle: the grid works as a bare store. HandleAllocated must still
  // be false at the end.
  auto* g = new TStringGrid(nullptr);
  g->SetColCount(3);
  g->SetRowCount(1000);
  // Row r holds its own number in column r % 3.
  for (Integer r = 0; r < 1000; ++r) g->SetCells(r % 3, r, IntToStr(r));
  // Deleting row 0 shifts every row up by one. Old row 0, with "0" in column 0, goes to index 999.
  g->DeleteRow(0);
  // Column 1 moves to 2. So the "1" from old row 1, now row 0, reads at (2, 0), and old row 2's
  // "2" moves from column 2 to column 1.
  g->MoveColumn(1, 2);
  g->SetColWidths(2, 90);
  g->SetCol(2);
  EXPECT_EQ(g->Cells(2, 0), u"1");
  EXPECT_EQ(g->Cells(0, 999), u"0");
  EXPECT_EQ(g->Rows(1)->Strings(1), u"2");
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->ColWidths(2), 90);
  EXPECT_FALSE(g->HandleAllocated());
  g->Free();
}

}  // namespace
