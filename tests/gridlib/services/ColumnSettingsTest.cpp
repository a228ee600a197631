// The column layout: the column-state string, widths and positions under
// ColumnSize in an INI file and in the registry stand-in, and the grid's
// own saving and loading of widths under ColumnSize.Save.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Registry.h"
#include "platform/core/SysUtils.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Everything a layout can change: the headers in displayed order, the
// widths shown, the hidden real columns and the recorded order.
struct TLayout {
  std::vector<String> Headers;
  std::vector<Integer> Widths;
  // Real column indexes, found by checking every column up to AllColCount, including hidden ones.
  std::vector<Integer> Hidden;
  // The recorded column order, empty when none is recorded.
  std::vector<Integer> Order;
  friend bool operator==(const TLayout&, const TLayout&) = default;
};

// Headers come from row 0 and widths from the ColCount shown columns, both in displayed order.
TLayout LayoutOf(TVynStringGrid* g) {
  TLayout l;
  for (Integer c = 0; c < g->ColCount(); ++c) {
    l.Headers.push_back(g->Cells(c, 0));
    l.Widths.push_back(g->ColWidths(c));
  }
  for (Integer c = 0; c < g->AllColCount(); ++c)
    if (g->IsHiddenColumn(c)) l.Hidden.push_back(c);
  for (Integer i = 0; i < g->ColumnOrder()->Count(); ++i) l.Order.push_back(g->ColumnOrder()->Items(i));
  return l;
}

class ColumnSettings : public ServicesFixture {
 protected:
  // Five columns headed "a".."e" with widths 30, 40 .. 70.
  TFileProbeGrid* Grid() {
    // The grid is five columns by three rows; row 0 holds the headers.
    auto* g = makeGrid(5, 3);
    for (Integer c = 0; c < 5; ++c) {
      g->SetCells(c, 0, String(1, static_cast<Char>(u'a' + c)));
      g->SetColWidths(c, 30 + 10 * c);
    }
    return g;
  }
  // The headers as one string, in displayed order.
  static std::string Headers(TVynStringGrid* g) {
    std::string s;
    for (Integer c = 0; c < g->ColCount(); ++c) s += Text(g->Cells(c, 0));
    return s;
  }
};

TEST_F(ColumnSettings, TheStateStringListsHiddenColumnsWithTheDefaultWidth) {
  auto* g = Grid();
  g->SetDefaultColWidth(64);
  for (Integer c = 0; c < 5; ++c) g->SetColWidths(c, 30 + 10 * c);
  g->HideColumn(1);
  g->HideColumn(3);
  // Count, widths, order and visibility are separated by "#". The shown columns give widths 30, 50
  // and 70; the two hidden columns are listed at the default width 64 and marked 0 under real
  // columns 1 and 3.
  EXPECT_EQ(Text(g->ColumnStatesToString()), "5#30,50,70,64,64#0,1,2,3,4#1,0,1,0,1");
  g->UnHideColumnsAll();
  g->MoveColumn(0, 2);
  // Moving column 0 to place 2 reorders the widths as 40, 50, 30 and records the order 1, 2, 0, 3,
  // 4.
  EXPECT_EQ(Text(g->ColumnStatesToString()), "5#40,50,30,60,70#1,2,0,3,4#1,1,1,1,1");

  // An order recorded before columns were added reads back as it was.
  auto* grown = Grid();
  grown->SetColCount(2);
  grown->MoveColumn(0, 1);
  grown->SetColCount(3);
  const String state = grown->ColumnStatesToString();
  // The order was recorded while there were two columns, so after growing to three the new
  // column's entry is -1 and its width is the default 64.
  EXPECT_EQ(Text(state), "3#40,30,64#1,0,-1#1,1,1");
  auto* again = Grid();
  // Restoring on a fresh five-column grid cuts it to three columns and shows them as b, a, c.
  again->StringToColumnStates(state);
  EXPECT_EQ(again->ColumnStatesToString(), state);
  EXPECT_EQ(Headers(again), "bac");
}

TEST_F(ColumnSettings, AStateStringRestoresCountOrderHiddenColumnsAndWidths) {
  auto* from = Grid();
  from->MoveColumn(0, 3);
  from->MoveColumn(4, 1);
  from->HideColumn(2);
  from->SetColWidths(0, 91);
  const String state = from->ColumnStatesToString();

  // A grid of the same cells with another column hidden first.
  auto* to = Grid();
  to->HideColumn(0);
  // The column hidden before the restore does not stay hidden; the layout becomes exactly the
  // source's, so the state string round-trips.
  to->StringToColumnStates(state);
  EXPECT_EQ(Headers(to), "becd");
  EXPECT_EQ(LayoutOf(to), LayoutOf(from));
  EXPECT_EQ(to->ColumnStatesToString(), state);
}

TEST_F(ColumnSettings, AStateStringOnAStretchingGridKeepsItsWidthsAndStretchesTheLastColumn) {
  auto* g = Grid();
  g->SetWidth(400);
  g->ColumnSize()->SetStretch(true);
  // The widths 50, 60 and 70 stay as given, and the stretch setting survives the restore.
  g->StringToColumnStates(u"4#50,60,70,80#0,1,2,3#1,1,1,1");
  EXPECT_TRUE(g->ColumnSize()->Stretch());
  EXPECT_EQ(LayoutOf(g).Widths[0], 50);
  EXPECT_EQ(LayoutOf(g).Widths[1], 60);
  EXPECT_EQ(LayoutOf(g).Widths[2], 70);
  EXPECT_GT(LayoutOf(g).Widths[3], 80);  // the rest of the client width
}

TEST_F(ColumnSettings, AMalformedStateStringRaisesAndLeavesTheGridAsItWas) {
  struct TCase {
    const char16_t* State;
    const char* Error;
  };
  const TCase cases[] = {
      {u"x#30,40#0,1#1,1", "EConvertError"},
      {u"3#30,40#0,1,2#1,1,1", "EStringListError"},   // widths short
      {u"3#30,40,50#0,1#1,1,1", "EStringListError"},  // order short
      {u"3#30,40,50#0,1,2#1,1", "EStringListError"},  // visibility short
      {u"3#30,4x,50#0,1,2#1,1,1", "EConvertError"},
      {u"3#30,40,50#0,y,2#1,1,1", "EConvertError"},
      {u"3", "EStringListError"},  // no "#": see below
      {u"3#30,40,50", "EStringListError"},
      {u"-1#30#0#1", "EVynGridError"},
      {u"2000000000#30#0#1", "EVynGridError"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Text(c.State));
    auto* g = Grid();
    g->MoveColumn(0, 2);
    g->HideColumn(4);
    const TLayout before = LayoutOf(g);
    const TRaisedError e = RaisedBy([&] { g->StringToColumnStates(c.State); });
    // Every string that contains "#" raises the listed error and leaves the layout as it was.
    if (String(c.State).find(u'#') == String::npos) {
      // Without "#" the string is ignored but for the recorded order.
      EXPECT_EQ(e.ClassName, "");
      // A string without "#" raises nothing but leaves no recorded order.
      EXPECT_EQ(g->ColumnOrder()->Count(), 0);
      continue;
    }
    EXPECT_EQ(e.ClassName, c.Error);
    EXPECT_EQ(LayoutOf(g), before);
    g->Free();
  }
}

TEST_F(ColumnSettings, AnOrderThatIsNoPermutationMovesNothingAndIsNotRecorded) {
  struct TCase {
    const char16_t* Order;
    const char* Headers;
    std::vector<Integer> Recorded;
  };
  const TCase cases[] = {
      {u"2,0,1,3,4", "cabde", {2, 0, 1, 3, 4}},
      {u"-1,1,0,-1,-1", "bacde", {1, 0}},  // -1 entries are skipped
      {u"0,0,1,2,3", "abcde", {}},         // a duplicate
      {u"0,1,2,3,5", "abcde", {}},         // a gap
      {u"4,3,2,1,9", "abcde", {}},         // past the columns
      {u"-2,0,1,2,3", "abcde", {}},        // negative
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Text(c.Order));
    auto* g = Grid();
    // Only the order part varies between cases. A permutation moves the columns; an order with -1
    // entries moves and records the rest. Any other order is refused entirely, while the widths of
    // 10 still apply.
    g->StringToColumnStates(u"5#10,10,10,10,10#" + String(c.Order) + u"#1,1,1,1,1");
    EXPECT_EQ(Headers(g), c.Headers);
    EXPECT_EQ(LayoutOf(g).Order, c.Recorded);
    EXPECT_EQ(LayoutOf(g).Widths, std::vector<Integer>(5, 10));
    g->Free();
  }
}

// Both stores, each in a folder of the test's own.
class ColumnStore : public ColumnSettings, public ::testing::WithParamInterface<TColumnSizeLocation> {
 protected:
  void SetUp() override {
    ColumnSettings::SetUp();
    ReloadRegistryHives();
  }
  void TearDown() override {
    ReloadRegistryHives();
    ColumnSettings::TearDown();
  }
  TFileProbeGrid* StoredGrid() {
    auto* g = Grid();
    g->ColumnSize()->SetLocation(GetParam());
    // The INI store takes a file in the test folder as its key, and the registry store takes a key
    // path.
    g->ColumnSize()->SetKey(GetParam() == TColumnSizeLocation::clIniFile ? dir.File(u"cols.ini")
                                                                         : String(u"Software\\Vyn\\Test"));
    g->ColumnSize()->SetSection(u"Grid1");
    return g;
  }
  // While the fixture lives, the environment variable points the configuration folder at the test
  // folder; the registry store's file registry-hkcu.ini is read from there.
  testsupport::ScopedEnv config{"FERROWICK_CONFIG_DIR", dir.Path()};
};

TEST_P(ColumnStore, WidthsAndPositionsComeBackInAnotherGrid) {
  auto* from = StoredGrid();
  from->SetColWidths(1, 99);
  from->MoveColumn(0, 3);
  from->SaveColSizes();
  from->SaveColPositions();

  auto* to = StoredGrid();
  to->HideColumn(4);
  // Loading positions keeps column 4 hidden and applies the stored order 1, 2, 3, 0, 4, so the
  // shown headers read b, c, d, a.
  to->LoadColPositions();
  EXPECT_EQ(Headers(to), "bcda");
  EXPECT_EQ(LayoutOf(to).Hidden, std::vector<Integer>{4});
  EXPECT_EQ(LayoutOf(to).Order, (std::vector<Integer>{1, 2, 3, 0, 4}));
  to->UnHideColumnsAll();
  // Widths are loaded only after unhiding, so all five are compared against the source's.
  to->LoadColSizes();
  EXPECT_EQ(LayoutOf(to).Widths, LayoutOf(from).Widths);
}

TEST_P(ColumnStore, NothingIsStoredWithoutKeyOrSectionAndNoPos0LoadsNothing) {
  auto* g = StoredGrid();
  g->ColumnSize()->SetSection(u"");
  // With the section empty, nothing is written to either store.
  g->SaveColSizes();
  EXPECT_EQ(dir.Read("cols.ini"), "");
  EXPECT_EQ(dir.Read("registry-hkcu.ini").find("Col0"), std::string::npos);

  g->ColumnSize()->SetSection(u"Grid1");
  g->MoveColumn(0, 1);
  const TLayout before = LayoutOf(g);
  g->LoadColPositions();  // nothing stored
  EXPECT_EQ(LayoutOf(g), before);
}

TEST_P(ColumnStore, AStoredOrderThatIsNoPermutationLeavesTheColumns) {
  auto* g = StoredGrid();
  g->MoveColumn(0, 2);
  // Pos0..Pos4 written as 1, 1, 0, 3, 4: a duplicate.
  g->ColumnOrder()->Clear();
  for (Integer v : {1, 1, 0, 3, 4}) g->ColumnOrder()->Add(v);
  g->SaveColPositions();
  // The current columns are left as they are before the stored order is loaded.
  g->SetColumnOrder();
  const TLayout before = LayoutOf(g);
  // The stored order 1, 1, 0, 3, 4 repeats an entry, so loading it changes nothing.
  g->LoadColPositions();
  EXPECT_EQ(LayoutOf(g), before);
}

INSTANTIATE_TEST_SUITE_P(Stores, ColumnStore,
                         ::testing::Values(TColumnSizeLocation::clIniFile, TColumnSizeLocation::clRegistry),
                         [](const auto& info) {
                           // These names identify the two instantiations in test output.
                           return info.param == TColumnSizeLocation::clIniFile ? "IniFile" : "Registry";
                         });

TEST_F(ColumnSettings, WithSaveTheWidthsAreSavedWhenTheGridGoesAndLoadedWithItsWindow) {
  const String key = dir.File(u"saved.ini");
  auto setUp = [&](TVynStringGrid* g) {
    g->ColumnSize()->SetSave(true);
    g->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
    g->ColumnSize()->SetKey(key);
    g->ColumnSize()->SetSection(u"S");
    g->SetColCount(3);
  };
  auto* first = new TFileProbeGrid(form);
  setUp(first);
  first->SetColWidths(2, 77);
  // With Save on, freeing the grid writes its widths under the section, so Col2=77 appears in the
  // file.
  first->Free();
  EXPECT_NE(dir.Read("saved.ini").find("Col2=77"), std::string::npos) << dir.Read("saved.ini");

  auto* second = new TFileProbeGrid(form);
  setUp(second);
  // Widths are not loaded yet; the saved 77 arrives only once the grid has a parent and a window
  // handle.
  EXPECT_NE(second->ColWidths(2), 77);
  second->SetParent(form);
  second->HandleNeeded();
  EXPECT_EQ(second->ColWidths(2), 77);

  // A grid read from a form file loads them at the end of its loading.
  auto* third = new TFileProbeGrid(form);
  setUp(third);
  // Calling Loaded directly loads the widths with no window at all.
  third->Loaded();
  EXPECT_EQ(third->ColWidths(2), 77);
}

TEST_F(ColumnSettings, AStoreThatCannotBeWrittenDoesNotStopTheGridFromGoing) {
  dir.Write("plain", "a file, not a folder");
  auto* g = new TFileProbeGrid(form);
  g->ColumnSize()->SetSave(true);
  g->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
  // The key's folder part is a plain file, so the INI store cannot be written there.
  g->ColumnSize()->SetKey(dir.File(u"plain/cols.ini"));
  g->ColumnSize()->SetSection(u"S");
  EXPECT_EQ(RaisedBy([&] { g->SaveColSizes(); }).ClassName, "EIniFileException");
  g->Free();  // the same failure inside the destructor is swallowed
}

}  // namespace
