// The grid's title menu: its settings TqxTitleMenuAttributes (the grid's
// TitleMenuAttributes) and the hidden form TqxFormGridFilterTypes that
// carries the title popup menu and the filter dialog holding the grid's
// column filters. Every data-aware grid makes one of each through its
// seam; the form is never shown.
//
// TqxTitleMenuAttributes: Options default sfoSortAscending, sfoFilter,
// sfoCreateIndexes, sfoAutoTitleButtonSort (29), MenuEnabled False. The
// grid draws drop-down images and opens the menu only while
// SortOrFilterEnabled holds (MenuEnabled and a sort or filter option).
// Setting either property invalidates the grid (an unchanged Options
// does nothing).
//
// TqxFormGridFilterTypes: made from its layout (caption
// "qxFormGridFilterTypes", client 224 x 390, ImageList1 and PopupFilterMenu),
// then at once its TqxFilterDialog, owned by the grid, fetching fields
// through fmUseTFields. The menu's items (TqxTitleMenuItems, a layout of
// their own) are made when the menu is first used: PopupFilterMenu (the
// grid pops the menu up through it) and MenuItems make them, so every grid
// made and never asked for its title menu is spared them. Made once, they
// stay until the form goes. It frees the dialog first, then
// itself. FindItem answers the dialog's first criterion for a field (names
// compared ignoring case), or nil. SortAscending and SortDescending sort the
// grid by a field (an empty name means the clicked column's).
//
// The menu (the grid stores the clicked column in Column, then pops it up):
// - Opening it points the filter dialog at the grid's data source and
//   shows, enables and checks the items for the column's field: the sort
//   items by the options, the data set's indexes and the grid's OnCanSort;
//   the number, date or text submenu by the field's type (none for other
//   types, or when OnCanFilter refuses); Clear Filter while the column has
//   a criterion; Group By with sfoGrouping and the grid's OnCanGroup. A
//   BLOB field offers no sort or group. OnPopupTitleDropDown runs last.
// - A filter item (its Tag tells which) prompts for a value or a range,
//   prefilled from the column's criterion when that has the item's shape,
//   and on OK replaces the column's criterion and applies every criterion
//   of the grid (the filter dialog's ApplyFilter). Cancel changes nothing.
//   The relative-date items (tags 111 to 125) need no prompt: they build a
//   range from the clock's today (weeks run Sunday to Saturday) in the
//   short date format; Today, Tomorrow and Yesterday give one date, which
//   on a date-time field is the range of that whole day.
// - Clear Filter removes the column's criterion and applies the rest;
//   Group By (unless OnBeforeGroup refuses) groups the grid by the field,
//   moves its column first and sorts by it.
#pragma once

#include "platform/graphics/ImgList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "source/windows/grid/QxGridFactory.h"

class TDataSet;
class TField;
class TqxFilterDialog;
class TqxFieldInfo;
class TqxTitleMenuItems;

class TqxTitleMenuAttributes : public TPersistent, public IqxTitleMenuAttributes {
  DECLARE_CLASS(TqxTitleMenuAttributes, TPersistent)
 public:
  explicit TqxTitleMenuAttributes(TCustomGrid* AGrid) : FGrid(AGrid) {}
  void Assign(TPersistent* Source) override;
  TPersistent* Persistent() override { return this; }
  TqxSortFilterOptions Options() const override { return FOptions; }
  void SetOptions(TqxSortFilterOptions Value);
  bool MenuEnabled() const override { return FMenuEnabled; }
  void SetMenuEnabled(bool Value);
  bool SortOrFilterEnabled() override;

 private:
  TqxSortFilterOptions FOptions{TqxSortFilterOption::sfoSortAscending, TqxSortFilterOption::sfoFilter,
                                TqxSortFilterOption::sfoCreateIndexes, TqxSortFilterOption::sfoAutoTitleButtonSort};
  bool FMenuEnabled = false;
  TCustomGrid* FGrid;
};

namespace qxdialogs {
void PublishFilterForm(TClassInfo& ci);
}

class TqxFormGridFilterTypes : public TForm, public IqxFormGridFilterTypes {
  DECLARE_CLASS(TqxFormGridFilterTypes, TForm)
 public:
  explicit TqxFormGridFilterTypes(TComponent* AOwner) : TForm(AOwner) {}
  ~TqxFormGridFilterTypes() override;
  // Reads the layout, then makes the filter dialog.
  void AfterConstruction() override;

  TComponent* Component() override { return this; }
  TCustomGrid* Grid() const override { return FGrid; }
  void SetGrid(TCustomGrid* Value) override { FGrid = Value; }
  TObject* Column() const override { return FColumn; }
  void SetColumn(TObject* Value) override { FColumn = Value; }
  // The menu with its items (made now when not yet made).
  TPopupMenu* PopupFilterMenu() const override;
  // The menu's items, made now when not yet made; nil while the form has no
  // menu.
  TqxTitleMenuItems* MenuItems() const;
  TObject* FindItem(const String& FieldName) override;

  // The filter dialog (a TqxFilterDialog owned by the grid).
  TqxFilterDialog* FilterDialog() const { return FFilterDialog; }
  void SortAscending(const String& FieldName);
  void SortDescending(const String& FieldName);
  // The data set is held on the client: sfoClientCursor, a client data set,
  // or an ADO table or data set whose CursorLocation is 1.
  bool IsClientCursor();

  // ---- Handlers: the menu's (published, wired by the layout), then the
  // items' (through TqxTitleMenuItems) ----
  void PopupFilterMenuPopup(TObject* Sender);
  void FilterMenuItemClick(TObject* Sender);
  void ClearFilter1Click(TObject* Sender);
  void GroupBy1Click(TObject* Sender);
  void SortSmallesttoLargest1Click(TObject* Sender);
  void SortLargesttoSmallest1Click(TObject* Sender);

  // ---- Published components (made by the layout) ----
  TImageList* ImageList1 = nullptr;

 private:
  // The layout names the menu "PopupFilterMenu"; the items are made in it.
  friend void qxdialogs::PublishFilterForm(TClassInfo& ci);
  friend class TqxTitleMenuItems;
  TPopupMenu* FPopupFilterMenu = nullptr;

  String GetColumnFieldName() const;
  // The data set of the grid's DataSource, or nil.
  TDataSet* GetDataSet() const;
  TField* GetColumnField() const;
  void RemoveCriterion(const String& FieldName);
  bool HasAscendingIndex();
  bool HasDescendingIndex();
  // The steps of opening the menu.
  void UpdateSortItems(TField* Field);
  void UpdateFilterSubmenus(TField* Field);
  void CheckFilterItems(TqxFieldInfo* Criterion);
  // A relative-date item: the new criterion for the column's field.
  void ApplyRelativeDate(TField* Field, Integer Tag);
  // Replaces the column's criterion by a new one for Field, which the
  // caller fills before the filter is applied.
  TqxFieldInfo* NewCriterion(const String& FieldName);

  TCustomGrid* FGrid = nullptr;
  TObject* FColumn = nullptr;
  TqxFilterDialog* FFilterDialog = nullptr;
  mutable TqxTitleMenuItems* FMenuItems = nullptr;
};

// The title menu's items, read from their layout (qxgridfilterItems.layout)
// by the form's MenuItems: owned by this holder, which the form owns, and
// placed in the form's PopupFilterMenu. Their clicks reach the form's
// handlers.
class TqxTitleMenuItems : public TComponent {
  DECLARE_CLASS(TqxTitleMenuItems, TComponent)
 public:
  // Reads the items' layout into Form's menu.
  explicit TqxTitleMenuItems(TqxFormGridFilterTypes* Form);
  // The items at the top go into the form's menu.
  TComponent* GetChildParent() override;

  // ---- Published handlers (wired by the layout): the form's ----
  void FilterMenuItemClick(TObject* Sender) { FForm->FilterMenuItemClick(Sender); }
  void ClearFilter1Click(TObject* Sender) { FForm->ClearFilter1Click(Sender); }
  void GroupBy1Click(TObject* Sender) { FForm->GroupBy1Click(Sender); }
  void SortSmallesttoLargest1Click(TObject* Sender) { FForm->SortSmallesttoLargest1Click(Sender); }
  void SortLargesttoSmallest1Click(TObject* Sender) { FForm->SortLargesttoSmallest1Click(Sender); }

  // ---- Published components (made by the layout) ----
  TMenuItem* SortSmallesttoLargest1 = nullptr;
  TMenuItem* SortLargesttoSmallest1 = nullptr;
  TMenuItem* ClearFilter1 = nullptr;
  TMenuItem* NumberFilters1 = nullptr;
  TMenuItem* Equals1 = nullptr;
  TMenuItem* Doesnotequal1 = nullptr;
  TMenuItem* LessThan1 = nullptr;
  TMenuItem* GreaterThan1 = nullptr;
  TMenuItem* Between1 = nullptr;
  TMenuItem* DateFilters1 = nullptr;
  TMenuItem* Equals3 = nullptr;
  TMenuItem* Before1 = nullptr;
  TMenuItem* After1 = nullptr;
  TMenuItem* Between2 = nullptr;
  TMenuItem* Tomorrow1 = nullptr;
  TMenuItem* Today1 = nullptr;
  TMenuItem* Yesterday1 = nullptr;
  TMenuItem* NextWeek1 = nullptr;
  TMenuItem* ThisWeek1 = nullptr;
  TMenuItem* LastWeek1 = nullptr;
  TMenuItem* NextMonth1 = nullptr;
  TMenuItem* ThisMonth1 = nullptr;
  TMenuItem* LastMonth1 = nullptr;
  TMenuItem* NextQuarter1 = nullptr;
  TMenuItem* ThisQuarter1 = nullptr;
  TMenuItem* LastQuarter1 = nullptr;
  TMenuItem* NextYear1 = nullptr;
  TMenuItem* ThisYear1 = nullptr;
  TMenuItem* LastYear1 = nullptr;
  TMenuItem* TextFilters1 = nullptr;
  TMenuItem* Equals2 = nullptr;
  TMenuItem* Doesnotequal2 = nullptr;
  TMenuItem* Startswith1 = nullptr;
  TMenuItem* Doesnotstartwith1 = nullptr;
  TMenuItem* Contains1 = nullptr;
  TMenuItem* Doesnotcontain1 = nullptr;
  TMenuItem* Endswith1 = nullptr;
  TMenuItem* Doesnotendwith1 = nullptr;
  TMenuItem* GroupBy1 = nullptr;

 private:
  TqxFormGridFilterTypes* FForm;
};

namespace qxdialogs {
void RegisterGridFilterClasses();
}
