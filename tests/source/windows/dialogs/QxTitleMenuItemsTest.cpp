// The title menu's Group By and sort items on a client data set.
#include <gtest/gtest.h>

#include <map>

#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "tests/source/windows/dialogs/QxTitleMenuSupport.h"

namespace {

TEST_F(QxTitleMenuItems, GroupByMovesTheColumnFirstAndSortsByIt) {
  struct Hook : TObject {
    bool Allow = false;
    std::vector<String> Asked;
    // Each call is logged with the field and the DoDefault it was offered, then DoDefault is
    // replaced by Allow.
    void BeforeGroup(TObject*, String Field, bool& DoDefault) {
      Asked.push_back(Field + (DoDefault ? u" 1" : u" 0"));
      DoDefault = Allow;
    }
  } hook;
  grid->OnBeforeGroup = TqxBeforeGroupEvent(&hook, &Hook::BeforeGroup);
  openOn(grid, u"QTY");
  // The click handler is called directly, with the item as sender, instead of going through the
  // menu.
  menu->GroupBy1Click(menu->MenuItems()->GroupBy1);
  // With Allow false the hook vetoes the grouping and no group field is set.
  EXPECT_EQ(grid->GroupFieldName(), u"");
  hook.Allow = true;
  menu->GroupBy1Click(menu->MenuItems()->GroupBy1);
  // The vetoed call and the allowed one were both offered DoDefault true.
  EXPECT_EQ(hook.Asked, (std::vector<String>{u"QTY 1", u"QTY 1"}));
  EXPECT_EQ(grid->GroupFieldName(), u"QTY");
  EXPECT_EQ(grid->Columns(0)->FieldName(), u"QTY");
  // Grouping also sorts the data set: QTY becomes the first field of its index.
  EXPECT_EQ(qxGetFirstIndexField(cds), u"QTY");
  // With no hook, grouping on NAME goes ahead as the default allows.
  grid->OnBeforeGroup = nullptr;
  openOn(grid, u"NAME");
  menu->GroupBy1Click(menu->MenuItems()->GroupBy1);
  EXPECT_EQ(grid->GroupFieldName(), u"NAME");
  EXPECT_EQ(grid->Columns(0)->FieldName(), u"NAME");
  EXPECT_EQ(qxGetFirstIndexField(cds), u"NAME");
  // A grid with a selected-fields list moves the field's line first and
  // applies the list.
  qxBuildSelectedFields(cds, grid->Selected());
  grid->ApplySelected();
  openOn(grid, u"PRICE");
  menu->GroupBy1Click(menu->MenuItems()->GroupBy1);
  // A line of the list begins with the field name up to a tab; PRICE's line is now first.
  EXPECT_EQ(qxStrBeforeChar(grid->Selected()->Strings(0), u'\t'), u"PRICE");
  EXPECT_EQ(grid->Columns(0)->FieldName(), u"PRICE");
  // NAME, grouped before, moves to second place behind PRICE.
  EXPECT_EQ(grid->Columns(1)->FieldName(), u"NAME");
  EXPECT_EQ(grid->Selected()->Count(), 8);
}

TEST_F(QxTitleMenuItems, TheSortItemsSortThroughTheGridAndMakeADescendingIndex) {
  auto* attributes = DynCast<TqxTitleMenuAttributes>(grid->TitleMenuAttributesObject());
  // The descending item is shown only with this option.
  attributes->SetOptions(attributes->Options() + TqxSortFilterOption::sfoSortDescending);
  openOn(grid, u"QTY");
  ASSERT_TRUE(menu->MenuItems()->SortLargesttoSmallest1->Visible());
  menu->MenuItems()->SortLargesttoSmallest1->Click();
  EXPECT_EQ(shownQty(), (std::vector<Integer>{6, 5, 4, 3, 2, 1}));
  // The data set had no index for the descending sort, so one is made and named from "k7k" and the
  // field.
  EXPECT_EQ(cds->IndexName(), u"k7kQTY");
  TIndexDef* made = cds->IndexDefs()->FindDef(u"k7kQTY");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Fields(), u"QTY");
  EXPECT_TRUE(made->Options().Contains(TIndexOption::ixDescending));
  // The made index is both descending and case-insensitive.
  EXPECT_TRUE(made->Options().Contains(TIndexOption::ixCaseInsensitive));
  // Reopened so the check marks reflect the new index.
  openOn(grid, u"QTY");
  EXPECT_EQ(CheckedItems(menu->PopupFilterMenu()->Items()), "SortLargesttoSmallest1");
  // Ascending sort returns the records to QTY order, and the menu checks the ascending item.
  menu->MenuItems()->SortSmallesttoLargest1->Click();
  EXPECT_EQ(shownQty(), (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  openOn(grid, u"QTY");
  EXPECT_EQ(CheckedItems(menu->PopupFilterMenu()->Items()), "SortSmallesttoLargest1");
  openOn(grid, u"NAME");
  menu->MenuItems()->SortLargesttoSmallest1->Click();
  // Each field gets its own made index; NAME values pair with QTY, so the descending NAME order
  // shows QTY 6 down to 1.
  EXPECT_EQ(cds->IndexName(), u"k7kNAME");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{6, 5, 4, 3, 2, 1}));
}

TEST_F(QxTitleMenuItems, TheTitleImageShowsWhichColumnsAreFiltered) {
  struct Images : TObject {
    std::map<String, Integer> Index;
    // The grid calls this as each title is painted; it records the image index per field name.
    void Calc(TObject*, TField* Field, TqxTitleImageAttributes& A) { Index[Field->FieldName()] = A.ImageIndex; }
  } images;
  grid->OnCalcTitleImage = TqxCalcTitleImageEvent(&images, &Images::Calc);
  DynCast<TqxTitleMenuAttributes>(grid->TitleMenuAttributesObject())->SetMenuEnabled(true);
  // Clears, repaints and pumps, so the handler sees every title again. A field that was not
  // painted reads as 0, because operator[] inserts zero.
  auto painted = [&] {
    images.Index.clear();
    grid->Invalidate();
    pump();
    return std::vector<Integer>{images.Index[u"NAME"], images.Index[u"QTY"], images.Index[u"OPENED"]};
  };
  EXPECT_EQ(painted(), (std::vector<Integer>{0, 0, 0}));
  criterion(menu, u"qty", TqxFilterMatchType::fdMatchExact, u"3");
  EXPECT_EQ(painted(), (std::vector<Integer>{0, 3, 0})) << "found by name without letter case";
  // A QTY index on top of the filter changes QTY's image from 3 to 4.
  cds->SetIndexFieldNames(u"QTY");
  EXPECT_EQ(painted(), (std::vector<Integer>{0, 4, 0})) << "sorted and filtered";
  menu->FilterDialog()->ClearFilter();
  // With the filter cleared but the index kept, QTY shows 1.
  EXPECT_EQ(painted(), (std::vector<Integer>{0, 1, 0}));
  // The handler points at a local object, so it is detached before the test ends.
  grid->OnCalcTitleImage = nullptr;
}

}  // namespace
