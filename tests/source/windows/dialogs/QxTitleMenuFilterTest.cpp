// The title menu's filter items on a client data set: each item's prompt
// with its prefill and the criterion and records it leaves, the relative
// dates, and Clear Filter.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/MenuApi.h"
#include "tests/source/windows/dialogs/QxTitleMenuSupport.h"

namespace {

using MT = TqxFilterMatchType;

// Each row drives one filter item through choose. Before leaves a criterion for the prompt to
// prefill. Typed fills the prompt's one or two boxes. Prefill is compared with choose's result,
// the prompt's opening text with a range prompt's two boxes joined by '|'. Criterion and Shown are
// what the column's criterion and the visible records' QTY values must then be.
TEST_F(QxTitleMenuItems, EachFilterItemPromptsPrefillsAndFiltersTheColumn) {
  // set builds a Typed callback from one or two texts. A null text leaves that box as prefilled,
  // so set(nullptr, u"5") on a prompt opening as "4|" keeps 4 as the lower bound and gives "range
  // [4..5]".
  auto set = [](const char16_t* A, const char16_t* B = nullptr) {
    return [=](String& a, String& b) {
      if (A) a = A;
      if (B) b = B;
    };
  };
  // The rows take their item pointers through this pointer while the table is built, before any
  // case runs.
  TqxFormGridFilterTypes* f = menu;
  struct {
    const char16_t* Field;
    TMenuItem* Item;
    // Optional; it runs after the other columns are reset, so the criterion it leaves is still
    // there when the item's prompt opens.
    std::function<void()> Before;
    std::function<void(String&, String&)> Typed;
    // The empty string means an empty prompt. '|' separates a range prompt's lower and upper box,
    // and either side may be empty, as in "4|" or "|".
    const char* Prefill;
    // As criterionOf writes it: the match kind, then the value or "[min..max]" with an open end
    // left blank, and a trailing "!" for a non-matching criterion, as given(..., true) leaves in
    // the Doesnotequal1 row.
    const char* Criterion;
    // QTY of each record still shown, in order. Records pair by number across columns, e.g.
    // Equals2 on 客戶2 leaves {2} and Before1 2012/10/2 leaves {1, 2}.
    std::vector<Integer> Shown;
  } const cases[] = {
      {u"QTY", f->MenuItems()->Equals1, nullptr, set(u"3"), "", "exact 3", {3}},
      {u"QTY",
       f->MenuItems()->Doesnotequal1,
       [&] { given(u"QTY", MT::fdMatchExact, u"3", u"", u"", true); },
       nullptr,
       "3",
       "exact 3 !",
       {1, 2, 4, 5, 6}},
      {u"QTY", f->MenuItems()->Equals1, nullptr, set(u"4"), "", "exact 4", {4}},
      {u"QTY", f->MenuItems()->LessThan1, nullptr, set(u"3"), "", "range [..3]", {1, 2, 3}},
      {u"QTY", f->MenuItems()->LessThan1, nullptr, nullptr, "3", "range [..3]", {1, 2, 3}},
      {u"QTY", f->MenuItems()->GreaterThan1, nullptr, set(u"4"), "", "range [4..]", {4, 5, 6}},
      {u"QTY", f->MenuItems()->Between1, nullptr, set(nullptr, u"5"), "4|", "range [4..5]", {4, 5}},
      {u"QTY", f->MenuItems()->Between1, nullptr, set(u"2"), "4|5", "range [2..5]", {2, 3, 4, 5}},
      {u"NAME", f->MenuItems()->Equals2, nullptr, set(u"客戶2"), "", "exact 客戶2", {2}},
      {u"NAME", f->MenuItems()->Doesnotequal2, nullptr, set(u"客戶2"), "", "exact 客戶2 !", {1, 3, 4, 5, 6}},
      {u"NAME",
       f->MenuItems()->Startswith1,
       [&] { given(u"NAME", MT::fdMatchStart, u"客戶"); },
       nullptr,
       "客戶",
       "start 客戶",
       {1, 2, 3, 4, 5, 6}},
      {u"NAME", f->MenuItems()->Contains1, nullptr, set(u"戶3"), "", "any 戶3", {3}},
      {u"NAME", f->MenuItems()->Doesnotcontain1, nullptr, set(u"戶3"), "", "any 戶3 !", {1, 2, 4, 5, 6}},
      {u"NAME", f->MenuItems()->Endswith1, nullptr, set(u"5"), "", "end 5", {5}},
      {u"NAME", f->MenuItems()->Doesnotendwith1, nullptr, set(u"5"), "", "end 5 !", {1, 2, 3, 4, 6}},
      {u"NAME", f->MenuItems()->Doesnotstartwith1, nullptr, set(u"客戶1"), "", "start 客戶1 !", {2, 3, 4, 5, 6}},
      {u"NOTE", f->MenuItems()->Contains1, nullptr, set(u"註4"), "", "any 註4", {4}},
      {u"OPENED",
       f->MenuItems()->Between2,
       nullptr,
       set(u"2012/10/2", u"2012/10/4"),
       "|",
       "range [2012/10/2..2012/10/4]",
       {2, 3, 4}},
      {u"OPENED", f->MenuItems()->Before1, nullptr, set(u"2012/10/2"), "", "range [..2012/10/2]", {1, 2}},
      {u"OPENED", f->MenuItems()->Equals3, nullptr, set(u"2012/10/5"), "", "exact 2012/10/5", {5}},
  };
  // The column's own criterion carries over from the previous row. That is why LessThan1 with
  // nothing typed still opens on "3", and why Between1 opens on "4|5" and gives "range [2..5]"
  // once only 2 is typed. An Equals1 row after "exact 3 !" opens empty.
  for (const auto& c : cases) {
    // Every row runs in one test, so the trace names the field, the item and the expected
    // criterion of a failing row.
    SCOPED_TRACE(StringToUtf8(c.Field) + " " + StringToUtf8(c.Item->Name()) + " " + c.Criterion);
    // One filter a column: the other columns' criteria are taken away.
    for (const char16_t* other : {u"QTY", u"NAME", u"NOTE", u"OPENED"})
      if (String(other) != c.Field) given(other, MT::fdMatchStart, u"");
    // Before runs after the reset, or its criterion would be wiped before the prompt could prefill
    // it.
    if (c.Before) c.Before();
    // The three checks are made in order: what the prompt opened with, the criterion the item
    // left, and the records that criterion lets through.
    EXPECT_EQ(choose(c.Field, c.Item, c.Typed), c.Prefill);
    EXPECT_EQ(criterionOf(c.Field), c.Criterion);
    EXPECT_EQ(shownQty(), c.Shown);
  }
}

TEST_F(QxTitleMenuItems, PromptedValuesFollowTheLocale) {
  TLocaleGuard locale;
  // A decimal comma: the prompt takes "4,5" and the filter reads it so.
  FormatSettings().DecimalSeparator = u',';
  // The thousands separator is moved off the comma so that "4,5" reads as four and a half. The
  // criterion keeps the text as typed, and records 3 to 6 remain.
  FormatSettings().ThousandSeparator = u'.';
  choose(u"PRICE", menu->MenuItems()->GreaterThan1, [](String& a, String&) { a = u"4,5"; });
  EXPECT_EQ(criterionOf(u"PRICE"), "range [4,5..]");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{3, 4, 5, 6}));
  // Clear Filter acts on the column the menu was last opened on. Opening on PRICE first removes
  // the PRICE criterion, so it cannot narrow the date case that follows.
  openOn(grid, u"PRICE");
  menu->MenuItems()->ClearFilter1->Click();
  // Month, day, year: the pickers write the dates in that order.
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  // Between2 is the date range item; both boxes take dates in the month-first order just set.
  choose(u"OPENED", menu->MenuItems()->Between2, [](String& a, String& b) {
    a = u"10/2/2012";
    b = u"10/3/2012";
  });
  EXPECT_EQ(criterionOf(u"OPENED"), "range [10/2/2012..10/3/2012]");
  // Record i was opened on October i, and both ends of the range are kept, so 10/2..10/3 leaves
  // records 2 and 3.
  EXPECT_EQ(shownQty(), (std::vector<Integer>{2, 3}));
  openOn(grid, u"OPENED");
  menu->MenuItems()->ClearFilter1->Click();
  // After1 on a date-time field: the bound carries a time of day, so the same-day record at 4:00
  // is excluded.
  choose(u"STAMP", menu->MenuItems()->After1, [](String& a, String&) { a = u"10/4/2012 5:00:00"; });
  // The hour comes back as "05" although "5" was typed, unlike the PRICE value, which kept its
  // typed text.
  EXPECT_EQ(criterionOf(u"STAMP"), "range [10/4/2012 05:00:00..]");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{5, 6})) << "October 4 at 4:00 lies before the bound";
}

TEST_F(QxTitleMenuItems, CancellingAPromptChangesNothing) {
  // A QTY range 2..4 is laid down before any prompt, so the cancelled prompts below must leave
  // exactly this criterion.
  given(u"QTY", MT::fdMatchRange, u"", u"2", u"4");
  openOn(grid, u"QTY");  // the menu points the dialog at the grid's data
  // Applied here so that shownQty below checks records actually filtered by the 2..4 range.
  menu->FilterDialog()->ApplyFilter();
  // With false as its last argument, choose leaves the prompt without OK. The prompt opened on the
  // range's bounds "2|4", and the typed "1" is dropped.
  EXPECT_EQ(choose(
                u"QTY", menu->MenuItems()->Between1, [](String& a, String&) { a = u"1"; }, false),
            "2|4");
  EXPECT_EQ(criterionOf(u"QTY"), "range [2..4]");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{2, 3, 4}));
  // caption holds the prompt's captions joined by '|': the column's display label with "between",
  // then the two box labels.
  EXPECT_EQ(caption, u"數量 between|Smallest|Largest") << "the column's label and the item's caption";
  EXPECT_EQ(choose(u"QTY", menu->MenuItems()->Equals1, nullptr, false), "")
      << "a range does not prefill an exact value";
  EXPECT_EQ(criterionOf(u"QTY"), "range [2..4]");
  // A single-value prompt's caption is the item's own caption, with no column label.
  choose(u"QTY", menu->MenuItems()->Doesnotequal1, nullptr, false);
  EXPECT_EQ(caption, u"does not equal");
  choose(u"NAME", menu->MenuItems()->Doesnotendwith1, nullptr, false);
  EXPECT_EQ(caption, u"does not end with");
  choose(u"OPENED", menu->MenuItems()->Between2, nullptr, false);
  // The date range prompt labels its boxes Oldest and Newest where the number prompt had Smallest
  // and Largest.
  EXPECT_EQ(caption, u"開戶日 between|Oldest|Newest");
}

TEST_F(QxTitleMenuItems, ClearFilterTakesTheColumnsCriterionAwayAndKeepsTheOthers) {
  choose(u"QTY", menu->MenuItems()->GreaterThan1, [](String& a, String&) { a = u"2"; });
  choose(u"NAME", menu->MenuItems()->Doesnotendwith1, [](String& a, String&) { a = u"4"; });
  // GreaterThan1 on 2 gives "range [2..]", which keeps QTY 2. Doesnotendwith1 on "4" drops record
  // 4, leaving {2, 3, 5, 6}.
  EXPECT_EQ(shownQty(), (std::vector<Integer>{2, 3, 5, 6}));
  openOn(grid, u"QTY");
  // Clear Filter is enabled only while the opened column has a criterion.
  EXPECT_TRUE(menu->MenuItems()->ClearFilter1->Enabled());
  menu->MenuItems()->ClearFilter1->Click();
  EXPECT_EQ(criterionOf(u"QTY"), "none");
  EXPECT_EQ(criterionOf(u"NAME"), "end 4 !");
  // Only the NAME criterion is left, so record 4 is the one still hidden.
  EXPECT_EQ(shownQty(), (std::vector<Integer>{1, 2, 3, 5, 6}));
  // Reopened because the menu sets the item's state as it opens on a column; QTY now has nothing
  // to clear.
  openOn(grid, u"QTY");
  EXPECT_FALSE(menu->MenuItems()->ClearFilter1->Enabled());
}

TEST_F(QxTitleMenuItems, RelativeDatesRunFromTheClocksToday) {
  TLocaleGuard locale;
  // Month-first dates, so the expected ranges below read as M/d/yyyy.
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  TqxFormGridFilterTypes* f = menu;
  struct {
    TDateTime Today;
    TMenuItem* Item;
    // Weeks run Sunday to Saturday: from Monday 10/15 this week is 10/14..10/20 and last week
    // 10/7..10/13. On OPENED a single day gives an exact criterion.
    const char* Criterion;
  } const cases[] = {
      // A Monday in October.
      {EncodeDate(2012, 10, 15), f->MenuItems()->NextQuarter1, "range [1/1/2013..3/31/2013]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->ThisQuarter1, "range [10/1/2012..12/31/2012]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->LastQuarter1, "range [7/1/2012..9/30/2012]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->ThisWeek1, "range [10/14/2012..10/20/2012]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->LastWeek1, "range [10/7/2012..10/13/2012]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->NextWeek1, "range [10/21/2012..10/27/2012]"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->Tomorrow1, "exact 10/16/2012"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->Today1, "exact 10/15/2012"},
      {EncodeDate(2012, 10, 15), f->MenuItems()->Yesterday1, "exact 10/14/2012"},
      // A leap year's March.
      {EncodeDate(2012, 3, 15), f->MenuItems()->LastQuarter1, "range [10/1/2011..12/31/2011]"},
      {EncodeDate(2012, 3, 15), f->MenuItems()->LastMonth1, "range [2/1/2012..2/29/2012]"},
      {EncodeDate(2012, 3, 15), f->MenuItems()->ThisMonth1, "range [3/1/2012..3/31/2012]"},
      {EncodeDate(2012, 3, 15), f->MenuItems()->LastYear1, "range [1/1/2011..12/31/2011]"},
      // The week's first and last days.
      {EncodeDate(2012, 10, 14), f->MenuItems()->ThisWeek1, "range [10/14/2012..10/20/2012]"},
      {EncodeDate(2012, 10, 20), f->MenuItems()->ThisWeek1, "range [10/14/2012..10/20/2012]"},
      {EncodeDate(2012, 10, 20), f->MenuItems()->NextWeek1, "range [10/21/2012..10/27/2012]"},
      // The year's last day.
      {EncodeDate(2012, 12, 31), f->MenuItems()->Tomorrow1, "exact 1/1/2013"},
      {EncodeDate(2012, 12, 31), f->MenuItems()->ThisWeek1, "range [12/30/2012..1/5/2013]"},
      {EncodeDate(2012, 12, 31), f->MenuItems()->NextMonth1, "range [1/1/2013..1/31/2013]"},
      {EncodeDate(2012, 12, 31), f->MenuItems()->NextQuarter1, "range [1/1/2013..3/31/2013]"},
      {EncodeDate(2012, 12, 31), f->MenuItems()->ThisYear1, "range [1/1/2012..12/31/2012]"},
      {EncodeDate(2012, 12, 31), f->MenuItems()->NextYear1, "range [1/1/2013..12/31/2013]"},
  };
  for (const auto& c : cases) {
    // The trace names the day in ISO order, so failing rows read the same whatever the date
    // format.
    SCOPED_TRACE(StringToUtf8(FormatDateTime(u"yyyy-mm-dd", c.Today)) + " " + StringToUtf8(c.Item->Name()));
    // The clock is set to 10:30 on the given day, so the rows also show that the time of day does
    // not move the computed dates.
    headless().VirtualClock().SetDateTime(c.Today + EncodeTime(10, 30, 0, 0));
    // "no prompt" is choose's result when the item opens no prompt.
    EXPECT_EQ(choose(u"OPENED", c.Item), "no prompt");
    EXPECT_EQ(criterionOf(u"OPENED"), c.Criterion);
    // The field's criterion Tag records which relative item made it. The popup tests set Tag 118
    // by hand to get ThisMonth1 checked from a plain range.
    EXPECT_EQ(static_cast<TqxFieldInfo*>(f->FindItem(u"OPENED"))->Tag, c.Item->Tag());
    openOn(grid, u"OPENED");
    // Reopening the menu recomputes its check marks; only the chosen item in the date submenu is
    // expected checked.
    EXPECT_EQ(CheckedItems(f->MenuItems()->DateFilters1), StringToUtf8(c.Item->Name())) << "the item is checked";
  }
}

TEST_F(QxTitleMenuItems, OneDayOfADateTimeFieldCoversTheWholeDay) {
  // The records' STAMPs fall on 2012-10-i at i o'clock.
  headless().VirtualClock().SetDateTime(EncodeDate(2012, 10, 3) + EncodeTime(10, 30, 0, 0));
  // On a date-time field Today becomes a one-day range rather than an exact value, so record 3,
  // stamped 3:00 on 10/3, still matches.
  choose(u"STAMP", menu->MenuItems()->Today1);
  EXPECT_EQ(criterionOf(u"STAMP"), "range [2012/10/3..2012/10/3]");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{3}));
  openOn(grid, u"STAMP");
  EXPECT_EQ(CheckedItems(menu->MenuItems()->DateFilters1), "Today1");
  choose(u"STAMP", menu->MenuItems()->Yesterday1);
  // Yesterday from 10/3 covers 10/2, where record 2's stamp lies.
  EXPECT_EQ(shownQty(), (std::vector<Integer>{2}));
  // The menu was last opened on STAMP, so this removes the STAMP criterion and the OPENED case
  // starts on all records.
  menu->MenuItems()->ClearFilter1->Click();
  choose(u"OPENED", menu->MenuItems()->Tomorrow1);
  // Unlike STAMP, OPENED keeps an exact criterion for a single day: Tomorrow from 10/3 is 10/4.
  EXPECT_EQ(criterionOf(u"OPENED"), "exact 2012/10/4") << "a date field keeps its exact criterion";
  EXPECT_EQ(shownQty(), (std::vector<Integer>{4}));
}

TEST_F(QxTitleMenuItems, OnAClosedDataSetTheCriterionStaysAndTheErrorIsShown) {
  openOn(grid, u"OPENED");
  cds->Close();
  // The count is taken first, so exactly one new dialog can be checked for whatever is already
  // logged.
  const std::size_t logged = dialogLog().size();
  menu->MenuItems()->Today1->Click();
  ASSERT_EQ(dialogLog().size(), logged + 1);
  EXPECT_EQ(dialogLog().back().Text, u"Dataset must be active to perform local filtering (FilterMethod=fdByFilter).");
  // Only the kind is compared, because the date set by Today depends on the clock, which this test
  // leaves as it is.
  EXPECT_EQ(criterionOf(u"OPENED").substr(0, 6), "exact ");
}

// The whole way a user goes: a press on the title's image opens the menu,
// clicks choose the submenu and the item, the prompt takes typed text and
// OK; then the same menu clears the filter, sorts and groups.
TEST_F(QxTitleMenuItems, AUserFiltersClearsSortsAndGroupsFromTheTitle) {
  auto* attributes = DynCast<TqxTitleMenuAttributes>(grid->TitleMenuAttributesObject());
  // The extra options make SortLargesttoSmallest1 and GroupBy1 appear, which the last steps click.
  attributes->SetMenuEnabled(true);
  attributes->SetOptions(attributes->Options() + TqxSortFilterOption::sfoSortDescending +
                         TqxSortFilterOption::sfoGrouping);
  // Lets the grid paint its titles, so the title image rectangles below are laid out.
  pump();
  // Clicks an item as a mouse would: it moves to the centre of the item's rectangle in its
  // parent's native menu, then presses and releases there.
  auto clickItem = [&](TMenuItem* Item) {
    RECT r{};
    // ShownPosition supplies the position GetMenuItemRect needs in the native menu for this item.
    ASSERT_TRUE(GetMenuItemRect(0, Item->Parent()->Handle(), ShownPosition(Item), &r)) << StringToUtf8(Item->Name());
    const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    screenMove(at);
    screenDown(at);
    screenUp(at);
  };
  // Presses the title image of the data column and runs the steps while
  // the menu and then the prompt are open.
  auto fromTitle = [&](Integer DataCol, std::vector<std::function<void()>> Steps) {
    // The steps are queued before the click because the menu, and then the prompt, keep the click
    // from returning until they close.
    whenIdle(std::move(Steps));
    // DataCol + 1 is the grid column of the data column, one to the right for the indicator
    // column.
    const TRect image = grid->GetTitleImageRect(DataCol + 1);
    clickAt(grid, {(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2});
    pump();
  };
  auto typeInPrompt = [&](const String& Text) {
    // The prompt is found among the menu form's components; if none is open, nothing is typed and
    // OK is never pressed.
    for (Integer i = 0; i < menu->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxInputStringForm>(menu->Components(i))) {
        type(Text);
        click(f->OKBtn);
      }
  };
  // Data column 0 is NAME, 2 is QTY and 4 is OPENED.
  fromTitle(0, {[&] { clickItem(menu->MenuItems()->TextFilters1); }, [&] { clickItem(menu->MenuItems()->Contains1); },
                [&] { typeInPrompt(u"戶3"); }});
  EXPECT_EQ(criterionOf(u"NAME"), "any 戶3");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{3}));
  fromTitle(0, {[&] { clickItem(menu->MenuItems()->ClearFilter1); }});
  EXPECT_EQ(criterionOf(u"NAME"), "none");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  headless().VirtualClock().SetDateTime(EncodeDate(2012, 10, 15) + EncodeTime(9, 0, 0, 0));
  // From Monday 10/15, last week is 10/7..10/13.
  fromTitle(4, {[&] { clickItem(menu->MenuItems()->DateFilters1); }, [&] { clickItem(menu->MenuItems()->LastWeek1); }});
  EXPECT_EQ(criterionOf(u"OPENED"), "range [2012/10/7..2012/10/13]");
  EXPECT_EQ(shownQty(), (std::vector<Integer>{})) << "the records lie in the first week of October";
  fromTitle(4,
            {[&] { clickItem(menu->MenuItems()->DateFilters1); }, [&] { clickItem(menu->MenuItems()->ThisMonth1); }});
  // This month replaces last week's criterion and covers every record.
  EXPECT_EQ(shownQty(), (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  fromTitle(2, {[&] { clickItem(menu->MenuItems()->SortLargesttoSmallest1); }});
  EXPECT_EQ(shownQty(), (std::vector<Integer>{6, 5, 4, 3, 2, 1}));
  fromTitle(2, {[&] { clickItem(menu->MenuItems()->GroupBy1); }});
  // Group By both sets the group field and moves QTY to the first column.
  EXPECT_EQ(grid->GroupFieldName(), u"QTY");
  EXPECT_EQ(grid->Columns(0)->FieldName(), u"QTY");
}

}  // namespace
