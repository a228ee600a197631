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
// "qxFormGridFilterTypes", client 224 x 390, ImageList1 and PopupFilterMenu,
// which has no items yet), then at once its TqxFilterDialog, owned by the
// grid, fetching fields through fmUseTFields. It frees the dialog first,
// then itself. FindItem answers the dialog's first criterion for a field
// (names compared ignoring case), or nil. SortAscending and SortDescending
// sort the grid by a field (an empty name means the clicked column's).
// The menu's items and handlers come with the dialogs' filter work.
#pragma once

#include "platform/graphics/ImgList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "source/windows/grid/QxGridFactory.h"

class TqxFilterDialog;
class TqxFieldInfo;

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
  TPopupMenu* PopupFilterMenu() const override { return FPopupFilterMenu; }
  TObject* FindItem(const String& FieldName) override;

  // The filter dialog (a TqxFilterDialog owned by the grid).
  TqxFilterDialog* FilterDialog() const { return FFilterDialog; }
  void SortAscending(const String& FieldName);
  void SortDescending(const String& FieldName);

  // ---- Published components (made by the layout) ----
  TImageList* ImageList1 = nullptr;
  TPopupMenu* FPopupFilterMenu = nullptr;

 private:
  String ColumnFieldName() const;
  TCustomGrid* FGrid = nullptr;
  TObject* FColumn = nullptr;
  TqxFilterDialog* FFilterDialog = nullptr;
};

namespace qxdialogs {
void RegisterGridFilterClasses();
}
