// Opening the title menu: which items it shows, enables and checks for the
// clicked column.
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace {

using SF = TqxSortFilterOption;
using FT = TFieldType;
using MT = TqxFilterMatchType;

// Scans the listed types one by one; an empty list answers false.
bool OneOf(FT Type, std::initializer_list<FT> Types) {
  for (FT t : Types)
    if (t == Type) return true;
  return false;
}

// Answers true only for an exact-match criterion whose NonMatching equals the flag asked for; a
// null p, as for a column without a criterion, answers false, so the item stays unchecked.
bool IsExact(const TqxFieldInfo* p, bool NonMatching) {
  return p && p->MatchType == MT::fdMatchExact && p->NonMatching == NonMatching;
}
// A range with only a minimum, only a maximum, or both bounds.
bool IsRange(const TqxFieldInfo* p, bool Min, bool Max) {
  // Compares only whether each bound is present: a criterion with MinValue "10" and an empty
  // MaxValue answers true just for Min=true, Max=false, which is the shape the "greater than" item
  // writes.
  return p && p->MatchType == MT::fdMatchRange && !p->MinValue.empty() == Min && !p->MaxValue.empty() == Max;
}
// A criterion of that kind with a value, matching or not.
bool IsPartial(const TqxFieldInfo* p, MT Kind, bool NonMatching) {
  // An empty FilterValue leaves the item unchecked even when the kind and the flag agree.
  return p && p->MatchType == Kind && !p->FilterValue.empty() && p->NonMatching == NonMatching;
}

// The check marks of the number items, and of the date items that mean the
// same (equals, before, after, between).
void CheckValueItems(const TqxFieldInfo* p, TMenuItem* Equals, TMenuItem* NotEqual, TMenuItem* Below, TMenuItem* Above,
                     TMenuItem* Between) {
  // Below, Above and Between follow the shapes FilterMenuItemClick writes: tag 3 stores only a
  // maximum, tag 4 only a minimum, and tag 5 both bounds.
  Equals->SetChecked(IsExact(p, false));
  // The date submenu has no does-not-equal item, so its caller passes null and only that item is
  // skipped.
  if (NotEqual) NotEqual->SetChecked(IsExact(p, true));
  Below->SetChecked(IsRange(p, false, true));
  Above->SetChecked(IsRange(p, true, false));
  Between->SetChecked(IsRange(p, true, true));
}

}  // namespace

// The order matters. The filter dialog gets the grid's data source before the column's criterion
// is looked up. UpdateFilterSubmenus must run before CheckFilterItems, which picks the submenu to
// mark by which one is visible.
void TqxFormGridFilterTypes::PopupFilterMenuPopup(TObject*) {
  TqxTitleMenuItems* m = MenuItems();
  auto* grid = DynCast<TqxCustomDBGrid>(FGrid);
  // Without a grid of this kind nothing is updated and OnPopupTitleDropDown does not fire.
  if (!grid) return;
  FFilterDialog->SetDataSource(qxGetComponentDataSource(FGrid));
  TField* field = GetColumnField();
  UpdateSortItems(field);
  // A column without a data-set field has no criterion, so Clear Filter is disabled and no submenu
  // is checked.
  TqxFieldInfo* p = field ? static_cast<TqxFieldInfo*>(FindItem(field->FieldName())) : nullptr;
  m->ClearFilter1->SetEnabled(p != nullptr);
  // All three submenus get the same check. It only shows that the column has some criterion,
  // whichever submenu made it.
  for (TMenuItem* submenu : {m->NumberFilters1, m->DateFilters1, m->TextFilters1}) submenu->SetChecked(p != nullptr);
  UpdateFilterSubmenus(field);
  CheckFilterItems(p);
  // The handler runs last, so it sees the items as set above and can change them.
  if (grid->OnPopupTitleDropDown) grid->OnPopupTitleDropDown(grid, FPopupFilterMenu);
}

// Everything starts unchecked and unavailable; only a non-BLOB field turns on sorting and
// grouping. Each flag is gated first by the grid's title-menu options, then by the index state,
// then by OnCanGroup or OnCanSort, which may override it either way.
void TqxFormGridFilterTypes::UpdateSortItems(TField* Field) {
  TqxTitleMenuItems* m = MenuItems();
  auto* grid = static_cast<TqxCustomDBGrid*>(FGrid);
  const TqxSortFilterOptions options = grid->TitleMenuAttributes()->Options();
  bool ascending = false, descending = false, group = false;
  m->SortSmallesttoLargest1->SetChecked(false);
  m->SortLargesttoSmallest1->SetChecked(false);
  m->GroupBy1->SetChecked(false);
  // A BLOB offers neither sorting nor grouping; a column without a field
  // of the data set neither.
  if (Field && !DynCast<TBlobField>(Field)) {
    const String name = Field->FieldName();
    // Descending needs a descending index, or a client cursor that is allowed to create indexes;
    // ascending needs a client cursor or an ascending index.
    descending = options.Contains(SF::sfoSortDescending) &&
                 (HasDescendingIndex() || (IsClientCursor() && options.Contains(SF::sfoCreateIndexes)));
    m->GroupBy1->SetCaption(u"Group By " + Field->DisplayName());
    m->GroupBy1->SetChecked(qxStrSameText(grid->GroupFieldName(), name));
    ascending = options.Contains(SF::sfoSortAscending) && (IsClientCursor() || HasAscendingIndex());
    group = options.Contains(SF::sfoGrouping);
    if (grid->OnCanGroup) grid->OnCanGroup(grid, name, group);
    if (grid->OnCanSort) {
      grid->OnCanSort(grid, name, false, ascending);
      grid->OnCanSort(grid, name, true, descending);
    }
    TDataSet* ds = GetDataSet();
    TIndexDef* active = nullptr;
    // When the active index's first field is this column, its direction picks which sort item is
    // checked. Appending ";" lets qxStrBeforeChar cut the first field from single-field lists too:
    // "NAME" and "NAME;CITY" both give "NAME", and the comparison ignores case by upper-casing.
    if (qxFindActiveIndex(ds, active) && active &&
        AnsiUpperCase(qxStrBeforeChar(active->Fields() + u";", u';')) == AnsiUpperCase(name)) {
      const bool down = active->Options().Contains(TIndexOption::ixDescending);
      m->SortLargesttoSmallest1->SetChecked(down);
      m->SortSmallesttoLargest1->SetChecked(!down);
    } else {
      // Without such an index only ascending can be checked, and only when the data set's first
      // index field is this column.
      m->SortSmallesttoLargest1->SetChecked(qxStrSameText(qxGetFirstIndexField(ds), name));
    }
  }
  m->SortSmallesttoLargest1->SetEnabled(ascending);
  // Smallest-to-Largest always stays visible and is greyed when unavailable; Largest-to-Smallest
  // and Group By are hidden instead.
  m->SortSmallesttoLargest1->SetVisible(true);
  m->SortLargesttoSmallest1->SetEnabled(descending);
  m->SortLargesttoSmallest1->SetVisible(descending);
  m->GroupBy1->SetEnabled(group);
  m->GroupBy1->SetVisible(group);
}

// The three type lists do not overlap, so at most one submenu shows, and only when the grid's
// options include sfoFilter.
void TqxFormGridFilterTypes::UpdateFilterSubmenus(TField* Field) {
  TqxTitleMenuItems* m = MenuItems();
  auto* grid = static_cast<TqxCustomDBGrid*>(FGrid);
  bool text = false, number = false, date = false;
  if (Field && grid->TitleMenuAttributes()->Options().Contains(SF::sfoFilter)) {
    const FT t = Field->DataType();
    text = OneOf(t, {FT::ftString, FT::ftBlob, FT::ftMemo, FT::ftWideString, FT::ftWideMemo});
    number =
        OneOf(t, {FT::ftSmallint, FT::ftInteger, FT::ftWord, FT::ftFloat, FT::ftCurrency, FT::ftBCD, FT::ftFMTBcd});
    date = OneOf(t, {FT::ftDate, FT::ftTime, FT::ftDateTime, FT::ftTimeStamp});
    bool canFilter = text || number || date;
    // The handler may refuse filtering, which hides all three submenus. Setting it to true for an
    // unlisted type adds no submenu; it only shows Clear Filter.
    if (grid->OnCanFilter) grid->OnCanFilter(grid, Field->FieldName(), canFilter);
    if (!canFilter) text = number = date = false;
    m->ClearFilter1->SetVisible(canFilter);
  } else {
    m->ClearFilter1->SetVisible(false);
  }
  m->TextFilters1->SetVisible(text);
  m->NumberFilters1->SetVisible(number);
  m->DateFilters1->SetVisible(date);
  // A day, week or month is no value of a time of day: those items would
  // only make the filter fail on every record.
  const bool days = !Field || Field->DataType() != FT::ftTime;
  // Only items tagged 111 or more, the relative dates ApplyRelativeDate handles, are enabled or
  // greyed; the prompted items keep their state.
  for (Integer i = 0; i < m->DateFilters1->Count(); ++i)
    if (m->DateFilters1->Items(i)->Tag() >= 111) m->DateFilters1->Items(i)->SetEnabled(days);
}

// Marks the items of whichever submenu UpdateFilterSubmenus left visible, tested in the order
// number, date, text. When none is visible, the number items are cleared by passing no criterion.
void TqxFormGridFilterTypes::CheckFilterItems(TqxFieldInfo* p) {
  TqxTitleMenuItems* m = MenuItems();
  if (m->NumberFilters1->Visible()) {
    CheckValueItems(p, m->Equals1, m->Doesnotequal1, m->LessThan1, m->GreaterThan1, m->Between1);
  } else if (m->DateFilters1->Visible()) {
    // Every date item is unchecked first, so a check left from another column does not remain.
    for (Integer i = 0; i < m->DateFilters1->Count(); ++i) m->DateFilters1->Items(i)->SetChecked(false);
    // A relative-date criterion carries its menu item's tag, stored by ApplyRelativeDate, so the
    // item with that tag is checked. Any other date criterion is matched by its shape, as for
    // numbers.
    if (p && p->Tag >= 111 && p->Tag <= 125) {
      for (Integer i = 0; i < m->DateFilters1->Count(); ++i)
        if (m->DateFilters1->Items(i)->Tag() == p->Tag) m->DateFilters1->Items(i)->SetChecked(true);
    } else {
      CheckValueItems(p, m->Equals3, nullptr, m->Before1, m->After1, m->Between2);
    }
  } else if (m->TextFilters1->Visible()) {
    m->Equals2->SetChecked(IsExact(p, false));
    m->Doesnotequal2->SetChecked(IsExact(p, true));
    m->Startswith1->SetChecked(IsPartial(p, MT::fdMatchStart, false));
    m->Doesnotstartwith1->SetChecked(IsPartial(p, MT::fdMatchStart, true));
    m->Contains1->SetChecked(IsPartial(p, MT::fdMatchAny, false));
    m->Doesnotcontain1->SetChecked(IsPartial(p, MT::fdMatchAny, true));
    m->Endswith1->SetChecked(IsPartial(p, MT::fdMatchEnd, false));
    m->Doesnotendwith1->SetChecked(IsPartial(p, MT::fdMatchEnd, true));
  } else {
    CheckValueItems(nullptr, m->Equals1, m->Doesnotequal1, m->LessThan1, m->GreaterThan1, m->Between1);
  }
}
