// What the grid's title menu offers as it opens on a column: the sort,
// filter, clear and group items by the field's type, the menu's options,
// the data set's indexes and the grid's events, and the check marks that
// show the column's sort and filter.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/TypInfo.h"
#include "tests/source/windows/dialogs/QxTitleMenuSupport.h"

// An ADO data set, which this system does not have, stands in by name: it
// is held on the client when its CursorLocation is 1.
class TADODataSet : public TTestSet {
  DECLARE_CLASS(TADODataSet, TTestSet)
 public:
  explicit TADODataSet(TComponent* AOwner) : TTestSet(AOwner, 3) {}
  // Published by PublishAdoStandIn, so the property can be read by name. IsClientCursor turns true
  // once it is set to 1.
  Integer CursorLocation = 0;
};

namespace {
void PublishAdoStandIn(TClassInfo& ci) {
  TClassBuilder<TADODataSet> b(ci);
  b.Property(u"CursorLocation", &TADODataSet::CursorLocation);
}
}  // namespace

IMPLEMENT_CLASS_WITH(TADODataSet, TTestSet, PublishAdoStandIn)

namespace {

using SF = TqxSortFilterOption;
using MT = TqxFilterMatchType;

class QxTitleMenuPopup : public QxTitleMenuFixture {};

TEST_F(QxTitleMenuPopup, TheItemsFollowTheFieldTypeAndTheOptions) {
  kinds();
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  // The defaults are kept so that every row sets its options from the same base, not from the row
  // before.
  const TqxSortFilterOptions defaults = attributes->Options();
  const TqxSortFilterOptions all = defaults + SF::sfoSortDescending + SF::sfoGrouping;
  struct {
    const char16_t* Field;
    TqxSortFilterOptions Options;
    const char* Shown;
  } const cases[] = {
      {u"NAME", defaults, "SortSmallesttoLargest1 N1 ClearFilter1- TextFilters1 N2"},
      {u"NOTE", defaults, "SortSmallesttoLargest1- N1 ClearFilter1- TextFilters1 N2"},
      {u"QTY", defaults, "SortSmallesttoLargest1 N1 ClearFilter1- NumberFilters1 N2"},
      {u"OPENED", defaults, "SortSmallesttoLargest1 N1 ClearFilter1- DateFilters1 N2"},
      {u"STAMP", defaults, "SortSmallesttoLargest1 N1 ClearFilter1- DateFilters1 N2"},
      {u"ACTIVE", defaults, "SortSmallesttoLargest1 N1 N2"},
      {u"AT", defaults, "SortSmallesttoLargest1 N1 ClearFilter1- DateFilters1 N2"},
      // Descending sorts need an index to be made (a client data set) or
      // found; a memo sorts and groups in neither direction.
      {u"PRICE", all, "SortSmallesttoLargest1 SortLargesttoSmallest1 N1 ClearFilter1- NumberFilters1 N2 GroupBy1"},
      {u"PRICE", all - SF::sfoCreateIndexes, "SortSmallesttoLargest1 N1 ClearFilter1- NumberFilters1 N2 GroupBy1"},
      {u"NOTE", all, "SortSmallesttoLargest1- N1 ClearFilter1- TextFilters1 N2"},
      {u"NAME", defaults - SF::sfoFilter, "SortSmallesttoLargest1 N1 N2"},
      {u"NAME", defaults - SF::sfoSortAscending, "SortSmallesttoLargest1- N1 ClearFilter1- TextFilters1 N2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Field) + " " + c.Shown);
    attributes->SetOptions(c.Options);
    TqxFormGridFilterTypes* f = openOn(g, c.Field);
    EXPECT_EQ(MenuText(f->PopupFilterMenu()->Items()), c.Shown);
  }
  openOn(g, u"QTY");
  // The Group By caption carries the column's display label.
  EXPECT_EQ(menuForm(g)->MenuItems()->GroupBy1->Caption(), u"Group By 數量");
  // A time column is filtered by its values only, not by days.
  TqxFormGridFilterTypes* f = openOn(g, u"AT");
  // For AT only the value items are enabled; every relative day, week, month, quarter and year
  // item is disabled.
  EXPECT_EQ(MenuText(f->MenuItems()->DateFilters1),
            "Equals3 N3 Before1 After1 Between2 N4 Tomorrow1- Today1- Yesterday1- N5 NextWeek1- ThisWeek1- LastWeek1- "
            "N6 NextMonth1- ThisMonth1- LastMonth1- N7 NextQuarter1- ThisQuarter1- LastQuarter1- N8 NextYear1- "
            "ThisYear1- LastYear1-");
  // Opening on STAMP enables the relative items again, so the state set for AT does not stick.
  openOn(g, u"STAMP");
  EXPECT_TRUE(f->MenuItems()->Today1->Enabled() && f->MenuItems()->LastYear1->Enabled());
}

TEST_F(QxTitleMenuPopup, AnIndexOrAClientCursorMakesSortingAvailable) {
  kinds();
  // The same records in a data set that keeps no indexes: it is not held
  // on the client unless the options say so.
  auto* plain = new TTestSet(form, 3);
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  // With index making off, a descending sort can only use an index that already exists.
  attributes->SetOptions(attributes->Options() + SF::sfoSortDescending - SF::sfoCreateIndexes);
  // QTY_DOWN gives QTY a descending sort; NAME has none, so its menu lacks the descending item.
  cds->IndexDefs()->Add(u"QTY_DOWN", u"QTY", {TIndexOption::ixDescending});
  EXPECT_EQ(MenuText(openOn(g, u"QTY")->PopupFilterMenu()->Items()),
            "SortSmallesttoLargest1 SortLargesttoSmallest1 N1 ClearFilter1- NumberFilters1 N2");
  EXPECT_EQ(MenuText(openOn(g, u"NAME")->PopupFilterMenu()->Items()),
            "SortSmallesttoLargest1 N1 ClearFilter1- TextFilters1 N2");
  source->SetDataSet(plain);
  TqxFormGridFilterTypes* f = openOn(g, u"ID");
  // The plain set is not held on the client, so its ascending item is disabled.
  EXPECT_EQ(MenuText(f->PopupFilterMenu()->Items()), "SortSmallesttoLargest1- N1 ClearFilter1- NumberFilters1 N2");
  EXPECT_FALSE(f->IsClientCursor());
  // The option alone makes the set count as client-held and enables ascending sorting; descending
  // stays hidden without an index.
  attributes->SetOptions(attributes->Options() + SF::sfoClientCursor);
  EXPECT_TRUE(f->IsClientCursor());
  EXPECT_EQ(MenuText(openOn(g, u"ID")->PopupFilterMenu()->Items()),
            "SortSmallesttoLargest1 N1 ClearFilter1- NumberFilters1 N2");
  EXPECT_EQ(f->FilterDialog()->DataSource(), source) << "the dialog filters the grid's data set";
  attributes->SetOptions(attributes->Options() - SF::sfoClientCursor);
  auto* ado = new TADODataSet(form);
  source->SetDataSet(ado);
  EXPECT_FALSE(f->IsClientCursor());
  ado->CursorLocation = 1;
  EXPECT_TRUE(f->IsClientCursor());
  EXPECT_EQ(MenuText(openOn(g, u"ID")->PopupFilterMenu()->Items()),
            "SortSmallesttoLargest1 N1 ClearFilter1- NumberFilters1 N2");
}

struct MenuHooks : TObject {
  // The flags are what each handler hands back; all start true, so a handler allows until a test
  // turns its flag off.
  bool Ascending = true, Descending = true, Group = true, Filter = true;
  std::vector<std::string> Calls;
  std::string ShownAtEnd;
  // Restores the flags and empties the log; ShownAtEnd is left as it was.
  void Reset() {
    Ascending = Descending = Group = Filter = true;
    Calls.clear();
  }
  // Logs the field, the direction and the value offered, then replaces it with the flag for that
  // direction.
  void CanSort(TObject*, String Field, bool SortDescending, bool& CanSort) {
    Calls.push_back("sort " + StringToUtf8(Field) + (SortDescending ? " down " : " up ") + (CanSort ? "1" : "0"));
    CanSort = SortDescending ? Descending : Ascending;
  }
  void CanGroup(TObject*, String Field, bool& CanGroup) {
    Calls.push_back("group " + StringToUtf8(Field) + (CanGroup ? " 1" : " 0"));
    CanGroup = Group;
  }
  void CanFilter(TObject*, String Field, bool& CanFilter) {
    Calls.push_back("filter " + StringToUtf8(Field) + (CanFilter ? " 1" : " 0"));
    CanFilter = Filter;
  }
  // Logged last in the expected order, so the menu's text here is the menu as the user will see
  // it.
  void Popped(TObject*, TPopupMenu* Menu) {
    Calls.push_back("popup");
    ShownAtEnd = MenuText(Menu->Items());
  }
};

TEST_F(QxTitleMenuPopup, TheGridsEventsHaveTheLastWord) {
  kinds();
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  attributes->SetOptions(attributes->Options() + SF::sfoSortDescending + SF::sfoGrouping);
  MenuHooks hooks;
  g->OnCanSort = TqxCanSortEvent(&hooks, &MenuHooks::CanSort);
  g->OnCanGroup = TqxCanGroupEvent(&hooks, &MenuHooks::CanGroup);
  g->OnCanFilter = TqxCanFilterEvent(&hooks, &MenuHooks::CanFilter);
  g->OnPopupTitleDropDown = TqxPopupTitleDropDownEvent(&hooks, &MenuHooks::Popped);
  hooks.Ascending = false;
  hooks.Group = false;
  hooks.Filter = false;
  TqxFormGridFilterTypes* f = openOn(g, u"QTY");
  // The grid asks group, sort up, sort down, filter, then raises the popup event; each question is
  // offered 1, what the menu would do on its own.
  const std::vector<std::string> calls{"group QTY 1", "sort QTY up 1", "sort QTY down 1", "filter QTY 1", "popup"};
  EXPECT_EQ(hooks.Calls, calls) << "each event is offered what the menu would do";
  // A vetoed ascending sort stays visible but disabled. Vetoed grouping hides GroupBy1, and a
  // vetoed filter hides Clear Filter and the number filters.
  EXPECT_EQ(hooks.ShownAtEnd, "SortSmallesttoLargest1- SortLargesttoSmallest1 N1 N2");
  // Nothing changes the menu after the popup event.
  EXPECT_EQ(MenuText(f->PopupFilterMenu()->Items()), hooks.ShownAtEnd);
  hooks.Reset();
  hooks.Descending = false;
  // Now only the descending sort is vetoed: its item is hidden and grouping and filtering return.
  EXPECT_EQ(MenuText(openOn(g, u"QTY")->PopupFilterMenu()->Items()),
            "SortSmallesttoLargest1 N1 ClearFilter1- NumberFilters1 N2 GroupBy1");
  // A memo is offered neither sorting nor grouping, so nobody is asked.
  hooks.Reset();
  openOn(g, u"NOTE");
  const std::vector<std::string> memo{"filter NOTE 1", "popup"};
  // A memo is asked only about filtering.
  EXPECT_EQ(hooks.Calls, memo);
  // The handlers point at a local object, so they are detached before it goes away.
  g->OnCanSort = nullptr;
  g->OnCanGroup = nullptr;
  g->OnCanFilter = nullptr;
  g->OnPopupTitleDropDown = nullptr;
}

TEST_F(QxTitleMenuPopup, TheSortItemsAreCheckedByTheActiveIndex) {
  kinds();
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  attributes->SetOptions(attributes->Options() + SF::sfoSortDescending + SF::sfoGrouping);
  TMenuItem* top = menuForm(g)->PopupFilterMenu()->Items();
  cds->SetIndexFieldNames(u"QTY");
  openOn(g, u"QTY");
  // An ascending QTY index checks the ascending item on QTY and nothing on other columns.
  EXPECT_EQ(CheckedItems(top), "SortSmallesttoLargest1");
  openOn(g, u"NAME");
  EXPECT_EQ(CheckedItems(top), "");
  cds->IndexDefs()->Add(u"QTY_DOWN", u"QTY", {TIndexOption::ixDescending});
  cds->SetIndexName(u"QTY_DOWN");
  openOn(g, u"QTY");
  // The active index's descending option decides which sort item is checked.
  EXPECT_EQ(CheckedItems(top), "SortLargesttoSmallest1");
  cds->IndexDefs()->Add(u"BY_NAME", u"NAME;QTY", {});
  cds->SetIndexName(u"BY_NAME");
  openOn(g, u"NAME");
  // A compound index counts for its first field only: NAME;QTY marks NAME as sorted ascending.
  EXPECT_EQ(CheckedItems(top), "SortSmallesttoLargest1");
  g->SetGroupFieldName(u"name");
  openOn(g, u"NAME");
  EXPECT_EQ(CheckedItems(top), "SortSmallesttoLargest1 GroupBy1") << "group names compare without letter case";
  openOn(g, u"NOTE");
  EXPECT_EQ(CheckedItems(top), "") << "a memo is never shown sorted or grouped";
}

TEST_F(QxTitleMenuPopup, TheFilterItemsAreCheckedByTheColumnsCriterion) {
  kinds();
  TqxDBGrid* g = shownGrid();
  TqxFormGridFilterTypes* f = menuForm(g);
  struct {
    const char16_t* Field;
    MT Kind;
    // A range with an empty Min or Max is open at that end: LessThan1 has only Max and
    // GreaterThan1 only Min.
    const char16_t *Value, *Min, *Max;
    bool NonMatching;
    // Tag picks a relative date item over a plain range with the same bounds: 118 checks
    // ThisMonth1, 112 checks Today1, and 0 leaves Between2.
    Integer Tag;
    const char* Checked;
  } const cases[] = {
      {u"QTY", MT::fdMatchExact, u"3", u"", u"", false, 0, "Equals1"},
      {u"QTY", MT::fdMatchExact, u"3", u"", u"", true, 0, "Doesnotequal1"},
      {u"QTY", MT::fdMatchRange, u"", u"", u"3", false, 0, "LessThan1"},
      {u"QTY", MT::fdMatchRange, u"", u"3", u"", false, 0, "GreaterThan1"},
      {u"QTY", MT::fdMatchRange, u"", u"1", u"3", false, 0, "Between1"},
      {u"QTY", MT::fdMatchStart, u"3", u"", u"", false, 0, ""},
      {u"OPENED", MT::fdMatchExact, u"2012/10/1", u"", u"", false, 0, "Equals3"},
      {u"OPENED", MT::fdMatchRange, u"", u"", u"2012/10/1", false, 0, "Before1"},
      {u"OPENED", MT::fdMatchRange, u"", u"2012/10/1", u"", false, 0, "After1"},
      {u"OPENED", MT::fdMatchRange, u"", u"2012/10/1", u"2012/10/31", false, 118, "ThisMonth1"},
      {u"STAMP", MT::fdMatchRange, u"", u"2012/10/1", u"2012/10/1", false, 112, "Today1"},
      {u"STAMP", MT::fdMatchRange, u"", u"2012/10/1", u"2012/10/2", false, 0, "Between2"},
      {u"NAME", MT::fdMatchExact, u"客戶1", u"", u"", false, 0, "Equals2"},
      {u"NAME", MT::fdMatchExact, u"客戶1", u"", u"", true, 0, "Doesnotequal2"},
      {u"NAME", MT::fdMatchStart, u"客", u"", u"", false, 0, "Startswith1"},
      {u"NAME", MT::fdMatchStart, u"客", u"", u"", true, 0, "Doesnotstartwith1"},
      {u"NOTE", MT::fdMatchAny, u"註", u"", u"", false, 0, "Contains1"},
      {u"NOTE", MT::fdMatchAny, u"註", u"", u"", true, 0, "Doesnotcontain1"},
      {u"NAME", MT::fdMatchEnd, u"1", u"", u"", false, 0, "Endswith1"},
      {u"NAME", MT::fdMatchEnd, u"1", u"", u"", true, 0, "Doesnotendwith1"},
      {u"NAME", MT::fdMatchAny, u"", u"", u"", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Field) + " " + c.Checked);
    // Each row starts from no criteria, so only its own and the PRICE one are present.
    f->FilterDialog()->ClearFilter();
    // Another column's criterion checks nothing here.
    criterion(f, u"PRICE", MT::fdMatchExact, u"1.5");
    criterion(f, c.Field, c.Kind, c.Value, c.Min, c.Max, c.NonMatching)->Tag = c.Tag;
    openOn(g, c.Field);
    // The filter submenu shown for the field's type is the one whose items are checked.
    TMenuItem* submenu = f->MenuItems()->TextFilters1->Visible()     ? f->MenuItems()->TextFilters1
                         : f->MenuItems()->NumberFilters1->Visible() ? f->MenuItems()->NumberFilters1
                                                                     : f->MenuItems()->DateFilters1;
    EXPECT_EQ(CheckedItems(submenu), c.Checked);
    // The submenu itself is checked whenever the column has a criterion, even in the rows where no
    // item matches it.
    EXPECT_TRUE(submenu->Checked());
    EXPECT_TRUE(f->MenuItems()->ClearFilter1->Enabled());
  }
  f->FilterDialog()->ClearFilter();
  openOn(g, u"QTY");
  // With every criterion cleared, no item, the submenu or Clear Filter is marked.
  EXPECT_EQ(CheckedItems(f->MenuItems()->NumberFilters1), "");
  EXPECT_FALSE(f->MenuItems()->NumberFilters1->Checked());
  EXPECT_FALSE(f->MenuItems()->ClearFilter1->Enabled());
}

// A grid is made at every start of the program and its title menu is seldom
// opened: the menu's items are made when the menu is first used, through
// the title press, PopupFilterMenu or MenuItems, and then once only. Made
// either way, the menu is the same.
TEST_F(QxTitleMenuPopup, TheItemsAreMadeWhenTheMenuIsFirstUsed) {
  kinds();
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  attributes->SetMenuEnabled(true);
  TqxFormGridFilterTypes* f = menuForm(g);
  criterion(f, u"QTY", MT::fdMatchExact, u"3");
  pump();
  // The grid has been made, shown and painted with its filter marks, and still no items exist.
  EXPECT_EQ(f->FindComponent(u"qxTitleMenuItems"), nullptr) << "made, shown and painted with its filter marks";
  // The layout's menu, found by name: PopupFilterMenu would make the items.
  auto* menu = DynCast<TPopupMenu>(f->FindComponent(u"PopupFilterMenu"));
  ASSERT_NE(menu, nullptr);
  // The menu from the layout starts empty.
  EXPECT_EQ(menu->Items()->Count(), 0);
  // The title press pops the menu up with its items.
  const Integer col = 2 + (g->Options().Contains(TqxDBGridOption::dgIndicator) ? 1 : 0);
  const TRect image = g->GetTitleImageRect(col);
  ASSERT_GT(image.Width(), 0);
  std::string open;
  // Queued before the press, because the menu holds the press until it closes; the step reads the
  // items while it is open.
  whenIdle({[&] {
    open = MenuText(menu->Items());
    key(VK_ESCAPE);
  }});
  clickAt(g, {(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2});
  pump();
  // The QTY criterion enables Clear Filter and checks NumberFilters1.
  EXPECT_EQ(open, "SortSmallesttoLargest1 N1 ClearFilter1 NumberFilters1* N2");
  TComponent* items = f->FindComponent(u"qxTitleMenuItems");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(f->MenuItems(), items);
  // Nine items are counted, hidden ones included, more than the five shown.
  EXPECT_EQ(f->PopupFilterMenu()->Items()->Count(), 9);
  // A second call to MenuItems returns the same component rather than making another.
  EXPECT_EQ(f->MenuItems(), items) << "made once";
  // The other two ways in, on grids of their own.
  for (const bool throughMenu : {true, false}) {
    SCOPED_TRACE(throughMenu ? "PopupFilterMenu first" : "MenuItems first");
    TqxFormGridFilterTypes* other = menuForm(makeGrid());
    pump();
    criterion(other, u"QTY", MT::fdMatchExact, u"3");
    EXPECT_EQ(other->FindComponent(u"qxTitleMenuItems"), nullptr);
    // Either call alone makes the items, which the next line finds by name.
    if (throughMenu) EXPECT_EQ(other->PopupFilterMenu()->Items()->Count(), 9);
    else EXPECT_NE(other->MenuItems()->GroupBy1, nullptr);
    EXPECT_NE(other->FindComponent(u"qxTitleMenuItems"), nullptr);
    // Made through either call, the menu opened on QTY shows the same text as the one the title
    // press made.
    EXPECT_EQ(MenuText(openOn(DynCast<TqxDBGrid>(other->Grid()), u"QTY")->PopupFilterMenu()->Items()), open);
  }
}

}  // namespace
