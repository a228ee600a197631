/*
 * Implements the grid's title-menu settings and the hidden filter form, and registers their
 * classes. PublishTitleMenu, PublishTitleMenuItems and PublishFilterForm declare the properties,
 * component fields and handlers that layouts are read into and wired by. The form makes its filter
 * dialog after construction, but makes its menu items only when MenuItems or PopupFilterMenu first
 * asks. The remaining members find the clicked column's field, data set, criterion and indexes,
 * and sort through the grid.
 */
#include "source/windows/dialogs/qxgridfilter.h"

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/qxmenuitem.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace qxdialogs {
namespace {

void PublishTitleMenu(TClassInfo& ci) {
  TClassBuilder<TqxTitleMenuAttributes> b(ci);
  // These defaults are the same set the header's member initialisers give a new object.
  b.Property(u"Options", &TqxTitleMenuAttributes::Options, &TqxTitleMenuAttributes::SetOptions)
      .Default(TqxSortFilterOptions{TqxSortFilterOption::sfoSortAscending, TqxSortFilterOption::sfoFilter,
                                    TqxSortFilterOption::sfoCreateIndexes, TqxSortFilterOption::sfoAutoTitleButtonSort});
  b.Property(u"MenuEnabled", &TqxTitleMenuAttributes::MenuEnabled, &TqxTitleMenuAttributes::SetMenuEnabled)
      .Default(false);
}

void PublishTitleMenuItems(TClassInfo& ci) {
  using I = TqxTitleMenuItems;
  TClassBuilder<I> b(ci);
  // Each entry binds a published name to a menu-item member; the names are the ones the items'
  // layout refers to.
  static const struct {
    const char16_t* Name;
    TMenuItem* I::*Item;
  } kItems[] = {{u"SortSmallesttoLargest1", &I::SortSmallesttoLargest1},
                {u"SortLargesttoSmallest1", &I::SortLargesttoSmallest1},
                {u"ClearFilter1", &I::ClearFilter1},
                {u"NumberFilters1", &I::NumberFilters1},
                {u"Equals1", &I::Equals1},
                {u"Doesnotequal1", &I::Doesnotequal1},
                {u"LessThan1", &I::LessThan1},
                {u"GreaterThan1", &I::GreaterThan1},
                {u"Between1", &I::Between1},
                {u"DateFilters1", &I::DateFilters1},
                {u"Equals3", &I::Equals3},
                {u"Before1", &I::Before1},
                {u"After1", &I::After1},
                {u"Between2", &I::Between2},
                {u"Tomorrow1", &I::Tomorrow1},
                {u"Today1", &I::Today1},
                {u"Yesterday1", &I::Yesterday1},
                {u"NextWeek1", &I::NextWeek1},
                {u"ThisWeek1", &I::ThisWeek1},
                {u"LastWeek1", &I::LastWeek1},
                {u"NextMonth1", &I::NextMonth1},
                {u"ThisMonth1", &I::ThisMonth1},
                {u"LastMonth1", &I::LastMonth1},
                {u"NextQuarter1", &I::NextQuarter1},
                {u"ThisQuarter1", &I::ThisQuarter1},
                {u"LastQuarter1", &I::LastQuarter1},
                {u"NextYear1", &I::NextYear1},
                {u"ThisYear1", &I::ThisYear1},
                {u"LastYear1", &I::LastYear1},
                {u"TextFilters1", &I::TextFilters1},
                {u"Equals2", &I::Equals2},
                {u"Doesnotequal2", &I::Doesnotequal2},
                {u"Startswith1", &I::Startswith1},
                {u"Doesnotstartwith1", &I::Doesnotstartwith1},
                {u"Contains1", &I::Contains1},
                {u"Doesnotcontain1", &I::Doesnotcontain1},
                {u"Endswith1", &I::Endswith1},
                {u"Doesnotendwith1", &I::Doesnotendwith1},
                {u"GroupBy1", &I::GroupBy1}};
  for (const auto& item : kItems) b.Field(item.Name, item.Item);
  // Handlers are published by name so the layout can wire them; each forwards to the form.
  b.Method(u"FilterMenuItemClick", &I::FilterMenuItemClick);
  b.Method(u"ClearFilter1Click", &I::ClearFilter1Click);
  b.Method(u"GroupBy1Click", &I::GroupBy1Click);
  b.Method(u"SortSmallesttoLargest1Click", &I::SortSmallesttoLargest1Click);
  b.Method(u"SortLargesttoSmallest1Click", &I::SortLargesttoSmallest1Click);
}

}  // namespace

void PublishFilterForm(TClassInfo& ci) {
  using F = TqxFormGridFilterTypes;
  TClassBuilder<F> b(ci);
  b.Field(u"ImageList1", &F::ImageList1);
  // The menu is published under the layout's name but stored in the private FPopupFilterMenu,
  // which the friend declaration permits.
  b.Field(u"PopupFilterMenu", &F::FPopupFilterMenu);
  b.Method(u"PopupFilterMenuPopup", &F::PopupFilterMenuPopup);
}

void RegisterGridFilterClasses() {
  // Base UI classes are registered before this module's five.
  RegisterUiClasses();
  RegisterClasses({TImageList::StaticClass(), TqxMenuItem::StaticClass(), TqxTitleMenuAttributes::StaticClass(),
                   TqxFormGridFilterTypes::StaticClass(), TqxTitleMenuItems::StaticClass()});
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxTitleMenuAttributes, TPersistent, qxdialogs::PublishTitleMenu)
IMPLEMENT_CLASS_WITH(TqxFormGridFilterTypes, TForm, qxdialogs::PublishFilterForm)
IMPLEMENT_CLASS_WITH(TqxTitleMenuItems, TComponent, qxdialogs::PublishTitleMenuItems)

// ---- Title menu settings --------------------------------------------------------------------------

void TqxTitleMenuAttributes::Assign(TPersistent* Source) {
  // Copying through the setters lets them invalidate the grid; any other source goes to the base
  // Assign.
  if (auto* s = DynCast<TqxTitleMenuAttributes>(Source)) {
    SetOptions(s->FOptions);
    SetMenuEnabled(s->FMenuEnabled);
    return;
  }
  TPersistent::Assign(Source);
}

void TqxTitleMenuAttributes::SetOptions(TqxSortFilterOptions Value) {
  // An unchanged value returns before invalidating, while SetMenuEnabled invalidates on every call
  // once a grid is set.
  if (Value == FOptions) return;
  FOptions = Value;
  if (FGrid) FGrid->Invalidate();
}

void TqxTitleMenuAttributes::SetMenuEnabled(bool Value) {
  FMenuEnabled = Value;
  if (FGrid) FGrid->Invalidate();
}

bool TqxTitleMenuAttributes::SortOrFilterEnabled() {
  using SF = TqxSortFilterOption;
  // For example, MenuEnabled with only sfoCreateIndexes gives false.
  return FMenuEnabled &&
         (FOptions.Contains(SF::sfoSortAscending) || FOptions.Contains(SF::sfoSortDescending) || FOptions.Contains(SF::sfoFilter));
}

// ---- The title filter form ---------------------------------------------------------------------------

void TqxFormGridFilterTypes::AfterConstruction() {
  TForm::AfterConstruction();
  // The dialog is owned by the form's owner rather than the form, so the destructor frees it
  // explicitly.
  FFilterDialog = new TqxFilterDialog(Owner());
  FFilterDialog->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTFields;
}

TqxFormGridFilterTypes::~TqxFormGridFilterTypes() {
  if (FFilterDialog) {
    // The field is cleared before Free, so FindItem answers nil instead of reaching a dialog being
    // freed.
    TqxFilterDialog* dialog = FFilterDialog;
    FFilterDialog = nullptr;
    dialog->Free();
  }
}

TqxTitleMenuItems* TqxFormGridFilterTypes::MenuItems() const {
  // Made once; the layout is read without a menu to put the items in never.
  if (!FMenuItems && FPopupFilterMenu) FMenuItems = new TqxTitleMenuItems(const_cast<TqxFormGridFilterTypes*>(this));
  return FMenuItems;
}

TPopupMenu* TqxFormGridFilterTypes::PopupFilterMenu() const {
  // Called only to make the items before the menu is returned.
  MenuItems();
  return FPopupFilterMenu;
}

TqxTitleMenuItems::TqxTitleMenuItems(TqxFormGridFilterTypes* Form) : TComponent(Form), FForm(Form) {
  InitInheritedLayouts(this, TComponent::StaticClass());
}

// Top-level items are parented into the popup menu, which must exist; MenuItems makes the holder
// only when it does.
TComponent* TqxTitleMenuItems::GetChildParent() { return FForm->FPopupFilterMenu->GetChildParent(); }

TObject* TqxFormGridFilterTypes::FindItem(const String& FieldName) {
  if (!FFilterDialog) return nullptr;
  TList* criteria = FFilterDialog->FieldInfo();
  for (Integer i = 0; i < criteria->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(criteria->Items(i));
    // Only the first criterion with that name is answered.
    if (qxStrSameText(info->FieldName, FieldName)) return info;
  }
  return nullptr;
}

String TqxFormGridFilterTypes::GetColumnFieldName() const {
  // Column is stored as a plain object; anything that is not a TqxColumn gives an empty name.
  auto* column = DynCast<TqxColumn>(FColumn);
  return column ? column->FieldName() : String();
}

TDataSet* TqxFormGridFilterTypes::GetDataSet() const {
  TDataSource* source = qxGetComponentDataSource(FGrid);
  return source ? source->DataSet() : nullptr;
}

TField* TqxFormGridFilterTypes::GetColumnField() const {
  TDataSet* ds = GetDataSet();
  const String name = GetColumnFieldName();
  return ds && !name.empty() ? ds->FindField(name) : nullptr;
}

void TqxFormGridFilterTypes::RemoveCriterion(const String& FieldName) {
  TList* criteria = FFilterDialog->FieldInfo();
  for (Integer i = 0; i < criteria->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(criteria->Items(i));
    if (qxStrSameText(info->FieldName, FieldName)) {
      // Only the first matching criterion is removed, taken out of the list before it is freed.
      criteria->Delete(i);
      info->Free();
      return;
    }
  }
}

namespace {
// An index of the data set whose first field is FieldName, descending or not.
bool HasIndexOn(TDataSet* DataSet, const String& FieldName, bool Descending) {
  TIndexDefs* defs = nullptr;
  if (!qxGetIndexDefs(DataSet, defs) || !defs) return false;
  for (Integer i = 0; i < defs->Count(); ++i) {
    TIndexDef* def = defs->Items(i);
    // Appending ";" lets qxStrBeforeChar take the first field even when there is only one; for
    // example, "NAME;CITY" gives NAME.
    if (qxStrSameText(qxStrBeforeChar(def->Fields() + u";", u';'), FieldName) &&
        def->Options().Contains(TIndexOption::ixDescending) == Descending)
      return true;
  }
  return false;
}
}  // namespace

bool TqxFormGridFilterTypes::HasAscendingIndex() { return HasIndexOn(GetDataSet(), GetColumnFieldName(), false); }

bool TqxFormGridFilterTypes::HasDescendingIndex() { return HasIndexOn(GetDataSet(), GetColumnFieldName(), true); }

bool TqxFormGridFilterTypes::IsClientCursor() {
  // The grid's attributes are consulted only when FGrid is a TqxCustomDBGrid.
  auto* attributes = DynCast<TqxCustomDBGrid>(FGrid) ? DynCast<TqxCustomDBGrid>(FGrid)->TitleMenuAttributes() : nullptr;
  if (attributes && attributes->Options().Contains(TqxSortFilterOption::sfoClientCursor)) return true;
  TDataSet* ds = GetDataSet();
  if (qxIsKindOfNamed(ds, u"TClientDataSet")) return true;
  // The ADO case needs both cursor location 1 and one of the two named classes.
  return qxGetCursorLocation(ds) == 1 && (qxIsKindOfNamed(ds, u"TADOTable") || qxIsKindOfNamed(ds, u"TADODataSet"));
}

void TqxFormGridFilterTypes::SortAscending(const String& FieldName) {
  // A grid that is not a TqxCustomDBGrid is left unsorted; the second argument is false here and
  // true in SortDescending.
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid))
    grid->Sort(FieldName.empty() ? GetColumnFieldName() : FieldName, false);
}

void TqxFormGridFilterTypes::SortDescending(const String& FieldName) {
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid))
    grid->Sort(FieldName.empty() ? GetColumnFieldName() : FieldName, true);
}

// Menu clicks pass an empty name, so they sort by the clicked column.
void TqxFormGridFilterTypes::SortSmallesttoLargest1Click(TObject*) { SortAscending(String()); }

void TqxFormGridFilterTypes::SortLargesttoSmallest1Click(TObject*) { SortDescending(String()); }
