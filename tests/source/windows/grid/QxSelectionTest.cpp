// The bookmark list and the published grid's multi-selection.
#include <gtest/gtest.h>

#include <cstring>

#include "QxGridTestSupport.h"

namespace {

using QO = TqxDBGridOption;

class QxSelection : public QxGridFixture {
 protected:
  // A multi-select grid over a test set of Records records.
  TqxDBGrid* gridOver(TDataSet* DataSet) {
    // The set is bound before the grid is made, and multi-select and row select are then added to
    // whatever options makeGrid gave.
    source->SetDataSet(DataSet);
    auto* g = makeGrid(600, 300);
    g->SetOptions(g->Options() + QO::dgMultiSelect + QO::dgRowSelect);
    show(form);
    return g;
  }
  // The ids of the selected records, read back through GotoBookmark.
  std::vector<Integer> selectedIds(TqxDBGrid* g, TTestSet* s) {
    // This leaves the set's cursor on the last selected record; tests that need the cursor
    // elsewhere locate it again.
    std::vector<Integer> ids;
    for (Integer i = 0; i < g->SelectedList()->Count(); ++i) {
      s->GotoBookmark(g->SelectedList()->Items(i));
      ids.push_back(s->Id());
    }
    return ids;
  }
  // As a side effect this moves the cursor to Id, which later tests use to choose where the cursor
  // ends up.
  TBookmark bookmarkOf(TTestSet* s, Integer Id) {
    s->Locate(u"ID", Variant(Id), {});
    return s->GetBookmark();
  }
};

TEST_F(QxSelection, FindAnswersThePlaceAndCachesOnlyTheSameArray) {
  auto* s = new TTestSet(form, 10);
  TqxDBGrid* g = gridOver(s);
  TqxBookmarkList* list = g->SelectedList();
  Integer index = -1;
  EXPECT_FALSE(list->Find(bookmarkOf(s, 3), index));
  EXPECT_EQ(index, 0) << "an empty list answers false at 0";
  // The ids are chosen out of order; Find(5) answering index 1 shows the list holds them sorted as
  // 2, 5, 8.
  for (Integer id : {8, 2, 5}) {
    s->Locate(u"ID", Variant(id), {});
    list->SetCurrentRowSelected(true);
  }
  ASSERT_EQ(list->Count(), 3);
  const TBookmark five = bookmarkOf(s, 5);
  EXPECT_TRUE(list->Find(five, index));
  EXPECT_EQ(index, 1);
  // Comparisons on the test set is the measure here of whether Find searched again.
  const Integer asked = s->Comparisons;
  EXPECT_TRUE(list->Find(five, index));
  EXPECT_EQ(s->Comparisons, asked) << "the very same array answers from the cache";
  const TBookmark copy(five.Data(), five.Length());
  EXPECT_TRUE(list->Find(copy, index));
  EXPECT_GT(s->Comparisons, asked) << "an equal copy is searched again";
  // Id 6 falls between 5 and 8, so the answer is index 2.
  EXPECT_FALSE(list->Find(bookmarkOf(s, 6), index));
  EXPECT_EQ(index, 2) << "where it would be inserted";
  EXPECT_EQ(list->IndexOf(bookmarkOf(s, 2)), 0);
  EXPECT_EQ(list->IndexOf(bookmarkOf(s, 1)), -1);
}

TEST_F(QxSelection, OneByOneSelectionStaysSortedAndStoresEachRecordOnce) {
  auto* s = new TTestSet(form, 10);
  TqxDBGrid* g = gridOver(s);
  // Ids 7 and 9 come twice; each is stored once, and the order is by id, not by the order of
  // selection.
  for (Integer id : {9, 7, 7, 4, 1, 9}) {
    s->Locate(u"ID", Variant(id), {});
    g->SelectedList()->SetCurrentRowSelected(true);
  }
  EXPECT_EQ(selectedIds(g, s), (std::vector<Integer>{1, 4, 7, 9}));
  s->Locate(u"ID", Variant(7), {});
  EXPECT_TRUE(g->SelectedList()->CurrentRowSelected());
  g->SelectedList()->SetCurrentRowSelected(false);
  EXPECT_EQ(selectedIds(g, s), (std::vector<Integer>{1, 4, 9}));
}

TEST_F(QxSelection, ItemsAreCopiesAndBadIndexesRaise) {
  auto* s = new TTestSet(form, 5);
  TqxDBGrid* g = gridOver(s);
  g->SelectAll();
  TBookmark item = g->SelectedList()->Items(0);
  // Only byte 8 of the copy changes; the list's own entry still leads to id 1.
  item[8] ^= 0xFF;
  s->GotoBookmark(g->SelectedList()->Items(0));
  EXPECT_EQ(s->Id(), 1) << "changing a copy leaves the list alone";
  const struct {
    Integer Index;
    const char16_t* Message;
  } cases[] = {{-1, u"List index out of bounds (-1)"}, {5, u"List index out of bounds (5)"}};
  for (const auto& c : cases) {
    try {
      (void)g->SelectedList()->Items(c.Index);
      ADD_FAILURE() << c.Index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
    EXPECT_THROW(g->SelectedList()->DeleteSelection(c.Index), EListError);
  }
  // Inserting at 7 also raises, and all 5 entries remain.
  EXPECT_THROW(g->SelectedList()->InsertAt(7, item), EListError);
  EXPECT_EQ(g->SelectedList()->Count(), 5);
}

TEST_F(QxSelection, AClosedLinkRaisesTheClosedDataSetError) {
  auto* s = new TTestSet(form, 5);
  TqxDBGrid* g = gridOver(s);
  s->Close();
  try {
    // On a closed set the list raises EInvalidGridOperation, and SelectRecord raises an Exception
    // with the same message.
    g->SelectedList()->SetCurrentRowSelected(true);
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message, u"Cannot perform this operation on a closed dataset");
  }
  try {
    g->SelectRecord();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, u"Cannot perform this operation on a closed dataset");
  }
}

TEST_F(QxSelection, DeleteRemovesTheSelectedRecordsAndRefreshDropsTheGoneOnes) {
  auto* s = new TTestSet(form, 6);
  TqxDBGrid* g = gridOver(s);
  // Ids 2, 4 and 5 of 6 are selected; the list's Delete removes those records from the set and
  // empties the list.
  for (Integer id : {2, 4, 5}) {
    s->Locate(u"ID", Variant(id), {});
    g->SelectRecord();
  }
  g->SelectedList()->Delete();
  EXPECT_EQ(g->SelectedList()->Count(), 0);
  EXPECT_EQ(s->RecordCount(), 3);
  for (Integer id : {1, 3, 6}) {
    s->Locate(u"ID", Variant(id), {});
    g->SelectRecord();
  }
  s->Locate(u"ID", Variant(3), {});
  // The record is deleted on the set directly, so the list keeps its bookmark until Refresh, which
  // answers true when it drops one and false on a second call with nothing gone.
  s->Delete();
  EXPECT_TRUE(g->SelectedList()->Refresh());
  EXPECT_EQ(selectedIds(g, s), (std::vector<Integer>{1, 6}));
  EXPECT_FALSE(g->SelectedList()->Refresh());
}

TEST_F(QxSelection, HandlersMayRefuseEachStep) {
  auto* s = new TTestSet(form, 10);
  TqxDBGrid* g = gridOver(s);
  QxGridHooks hooks;
  std::vector<bool> asked;
  bool refuse = true;
  // The hook records the Selecting flag of each request and answers from refuse.
  hooks.select = [&](bool Selecting, bool& Accept) {
    asked.push_back(Selecting);
    Accept = !refuse;
  };
  // One handler serves both events, so asked holds single-record and all-records requests alike.
  g->OnMultiSelectRecord = TqxSelectRecordEvent(&hooks, &QxGridHooks::Select);
  g->OnMultiSelectAllRecords = TqxSelectAllRecordEvent(&hooks, &QxGridHooks::Select);
  g->SelectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 0) << "a refused SelectAll keeps the selection";
  EXPECT_EQ(asked, std::vector<bool>{true}) << "asked once, not per record";
  refuse = false;
  g->SelectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 10);
  refuse = true;
  // While refusing, UnselectAll and UnselectRecord both leave all 10 records selected.
  g->UnselectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 10);
  s->Locate(u"ID", Variant(3), {});
  g->UnselectRecord();
  EXPECT_EQ(g->SelectedList()->Count(), 10);
  asked.clear();
  // Ids 2 to 6 make five entries, each asked with false; while refusing, none is removed.
  g->UnselectRange(bookmarkOf(s, 2), bookmarkOf(s, 6));
  EXPECT_EQ(asked, std::vector<bool>(5, false)) << "every entry of the range asked once";
  EXPECT_EQ(g->SelectedList()->Count(), 10);
  refuse = false;
  g->UnselectRange(bookmarkOf(s, 2), bookmarkOf(s, 6));
  // Once accepted, the range 2 to 6 goes, and ids 1 and 7 to 10 remain.
  EXPECT_EQ(selectedIds(g, s), (std::vector<Integer>{1, 7, 8, 9, 10}));
  g->UnselectAll();
  pump();
  EXPECT_EQ(g->SelectedList()->Count(), 0);
  // After the accepted UnselectAll and a paint, no visible row reports itself selected.
  for (Integer i = 0; i < g->VisibleRowCount(); ++i) EXPECT_FALSE(g->IsRowSelected(i)) << i;
}

TEST_F(QxSelection, SelectRangeBothWaysKeepsTheRecordOnItsScreenRow) {
  auto* s = new TTestSet(form, 60);
  TqxDBGrid* g = gridOver(s);
  s->Locate(u"ID", Variant(20), {});
  pump();
  struct Case {
    Integer From, To;
    std::vector<Integer> Expected;
  };
  // Both directions give ascending ids: 20 to 16 yields 16, 17, 18, 19, 20.
  const Case cases[] = {{20, 25, {20, 21, 22, 23, 24, 25}}, {20, 16, {16, 17, 18, 19, 20}}};
  for (const Case& c : cases) {
    g->UnselectAll();
    // The bookmark for To is taken first so that bookmarkOf leaves the cursor on From, whose
    // screen row is then recorded.
    const TBookmark to = bookmarkOf(s, c.To);
    const TBookmark from = bookmarkOf(s, c.From);
    pump();
    const Integer before = g->GetActiveRow();
    g->SelectRange(from, to);
    s->Locate(u"ID", Variant(c.From), {});
    pump();
    EXPECT_EQ(selectedIds(g, s), c.Expected) << c.From << ".." << c.To;
    s->Locate(u"ID", Variant(c.From), {});
    // The cursor is located again because selectedIds moved it; From must sit on the row it held
    // before SelectRange.
    EXPECT_EQ(g->GetActiveRow(), before);
  }
}

TEST_F(QxSelection, SelectAllInAnIndexOrderGivesBookmarkOrder) {
  customers(50);
  auto* g = makeGrid();
  g->SetOptions(g->Options() + QO::dgMultiSelect);
  show(form);
  // The CITY index sets the walk order, yet the list still compares ascending pair by pair.
  cds->SetIndexFieldNames(u"CITY");
  cds->First();
  g->SelectAll();
  ASSERT_EQ(g->SelectedList()->Count(), 50);
  // The list is in bookmark order; one-by-one insertion gives the same.
  for (Integer i = 1; i < g->SelectedList()->Count(); ++i)
    EXPECT_LT(cds->CompareBookmarks(g->SelectedList()->Items(i - 1), g->SelectedList()->Items(i)), 0) << i;
  std::vector<TBookmark> oneByOne;
  auto* h = makeGrid();
  h->SetOptions(h->Options() + QO::dgMultiSelect);
  // A second grid on the same set selects each record one at a time in CITY order; its 50 entries
  // must match g's entry for entry.
  for (cds->First(); !cds->Eof(); cds->Next()) h->SelectedList()->SetCurrentRowSelected(true);
  ASSERT_EQ(h->SelectedList()->Count(), 50);
  for (Integer i = 0; i < 50; ++i)
    EXPECT_EQ(cds->CompareBookmarks(g->SelectedList()->Items(i), h->SelectedList()->Items(i)), 0) << i;
}

// A data set whose walked bookmarks carry three bytes more than the
// platform's (the first one asked, the grid's note of where the cursor was,
// stays plain so that the cursor can go back to it) and whose comparison
// runs against the record order: the list sorts them by that comparison.
class TOddBookmarkSet : public TTestSet {
 public:
  using TTestSet::TTestSet;
  // This counts how many GetBookmark calls still return the plain bookmark; it is decremented on
  // every call that gets past an empty bookmark.
  Integer PlainOnes = 0;
  TBookmark GetBookmark() override {
    const TBookmark plain = TTestSet::GetBookmark();
    // An empty bookmark is always returned plain; otherwise the result is the plain bytes followed
    // by three more, the first of which is 0xAB.
    if (plain.Empty() || PlainOnes-- > 0) return plain;
    TBookmark odd(plain.Length() + 3);
    std::memcpy(odd.Data(), plain.Data(), plain.Length());
    odd.Data()[plain.Length()] = 0xAB;
    return odd;
  }
  static TBookmark Plain(const TBookmark& B) {
    // Only a bookmark of kOddSize bytes is cut back by three; any other length is returned as
    // given.
    if (B.Length() != kOddSize) return B;
    TBookmark p(B.Length() - 3);
    std::memcpy(p.Data(), B.Data(), p.Length());
    return p;
  }
  Integer CompareBookmarks(const TBookmark& A, const TBookmark& B) override {
    // The comparison is negated, so the record with the higher id sorts first.
    return -TTestSet::CompareBookmarks(Plain(A), Plain(B));
  }
  static constexpr std::size_t kOddSize = 19;
};

TEST_F(QxSelection, BookmarksOfAnUnusualSizeAreSortedByTheSetsComparison) {
  auto* s = new TOddBookmarkSet(form, 40);
  TqxDBGrid* g = gridOver(s);
  // Setting this to 1 leaves exactly the first GetBookmark plain, so the list's 40 entries all
  // come from later calls.
  s->PlainOnes = 1;
  g->SelectAll();
  ASSERT_EQ(g->SelectedList()->Count(), 40);
  std::vector<Integer> ids;
  for (Integer i = 0; i < 40; ++i) {
    const TBookmark b = g->SelectedList()->Items(i);
    // Every entry keeps its 19 bytes and must be stripped before GotoBookmark.
    ASSERT_EQ(b.Length(), TOddBookmarkSet::kOddSize);
    s->GotoBookmark(TOddBookmarkSet::Plain(b));
    ids.push_back(s->Id());
  }
  std::vector<Integer> expected(40);
  // The negated comparison gives reverse order: entry 0 is id 40 and entry 39 is id 1.
  for (Integer i = 0; i < 40; ++i) expected[static_cast<std::size_t>(i)] = 40 - i;
  EXPECT_EQ(ids, expected);
}

TEST_F(QxSelection, SelectAllOnAnEmptySetLeavesTheCursor) {
  auto* s = new TTestSet(form, 0);
  TqxDBGrid* g = gridOver(s);
  g->SelectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 0);
  // With no records, the controls must still end up enabled.
  EXPECT_FALSE(s->ControlsDisabled());
}

// A fetch error in the middle of the walk: the cursor goes back to its
// record, the controls come back, and the error still reaches the caller.
TEST_F(QxSelection, AFailingSelectAllPutsEverythingBack) {
  auto* s = new TTestSet(form, 30);
  TqxDBGrid* g = gridOver(s);
  s->Locate(u"ID", Variant(7), {});
  s->RaiseAt = 20;
  s->Armed = true;
  EXPECT_THROW(g->SelectAll(), EDatabaseError);
  // The set is disarmed before the checks so that the following Next is not made to raise.
  s->Armed = false;
  EXPECT_FALSE(s->ControlsDisabled());
  EXPECT_EQ(s->Id(), 7);
  // The grid still follows the data set.
  const Integer row = g->GetActiveRow();
  s->Next();
  pump();
  EXPECT_EQ(s->Id(), 8);
  EXPECT_EQ(g->GetActiveRow(), row + 1);
}

TEST_F(QxSelection, SelectRangesFailureStillEnablesTheControls) {
  auto* s = new TTestSet(form, 30);
  TqxDBGrid* g = gridOver(s);
  s->Locate(u"ID", Variant(5), {});
  // Bookmark a is taken at id 5, bookmarkOf moves to 15 for b, and GotoBookmark puts the cursor
  // back on 5 before the range is selected.
  const TBookmark a = s->GetBookmark();
  const TBookmark b = bookmarkOf(s, 15);
  s->GotoBookmark(a);
  s->RaiseAt = 10;
  s->Armed = true;
  EXPECT_THROW(g->SelectRange(a, b), EDatabaseError);
  s->Armed = false;
  EXPECT_FALSE(s->ControlsDisabled());
}

TEST_F(QxSelection, EditStateHidesTheSelectionOfTheCurrentRecord) {
  customers(5);
  auto* g = makeGrid();
  g->SetOptions(g->Options() + QO::dgMultiSelect);
  show(form);
  g->SelectRecord();
  EXPECT_TRUE(g->IsSelectedRecord());
  cds->Edit();
  // While editing, the current record reads as not selected even though SelectRecord stored it;
  // Cancel returns the set to browse.
  EXPECT_FALSE(g->IsSelectedRecord());
  cds->Cancel();
}

TEST_F(QxSelection, WithoutADataSetTheSelectionDoesNothing) {
  auto* g = makeGrid();
  // With no data source each call returns without raising, unlike the closed-set case, and the
  // list stays empty.
  g->SetDataSource(nullptr);
  g->SelectAll();
  g->SelectRecord();
  g->UnselectRecord();
  g->UnselectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 0);
}

}  // namespace

namespace {

// The rows a range selects show selected once the grid has painted, the
// current one included, however the repaints were gathered.
TEST_F(QxSelection, ARangeShowsSelectedOnTheNextPaint) {
  auto* s = new TTestSet(form, 30);
  TqxDBGrid* g = gridOver(s);
  pump();
  // The bookmark for To is taken first so that the cursor rests on id 5, the start of the range.
  const TBookmark to = bookmarkOf(s, 8);
  const TBookmark from = bookmarkOf(s, 5);
  pump();
  g->SelectRange(from, to);
  pump();
  const COLORREF highlight = ColorToRGB(clHighlight);
  for (Integer id : {5, 6, 7, 8}) {
    // The test reads id n at data row n of column 2; row 9, just past the range, must not show the
    // highlight.
    const TPoint p = centre(g, 2, id);
    EXPECT_EQ(pixel(g, p.X, p.Y), highlight) << id;
  }
  const TPoint outside = centre(g, 2, 9);
  EXPECT_NE(pixel(g, outside.X, outside.Y), highlight);
}

}  // namespace
