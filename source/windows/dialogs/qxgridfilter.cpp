#include "source/windows/dialogs/qxgridfilter.h"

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
  b.Property(u"Options", &TqxTitleMenuAttributes::Options, &TqxTitleMenuAttributes::SetOptions)
      .Default(TqxSortFilterOptions{TqxSortFilterOption::sfoSortAscending, TqxSortFilterOption::sfoFilter,
                                    TqxSortFilterOption::sfoCreateIndexes, TqxSortFilterOption::sfoAutoTitleButtonSort});
  b.Property(u"MenuEnabled", &TqxTitleMenuAttributes::MenuEnabled, &TqxTitleMenuAttributes::SetMenuEnabled)
      .Default(false);
}

void PublishFilterForm(TClassInfo& ci) {
  using F = TqxFormGridFilterTypes;
  TClassBuilder<F> b(ci);
  b.Field(u"ImageList1", &F::ImageList1);
  b.Field(u"PopupFilterMenu", &F::FPopupFilterMenu);
  static const struct {
    const char16_t* Name;
    TMenuItem* F::*Item;
  } kItems[] = {{u"SortSmallesttoLargest1", &F::SortSmallesttoLargest1},
                {u"SortLargesttoSmallest1", &F::SortLargesttoSmallest1},
                {u"ClearFilter1", &F::ClearFilter1},
                {u"NumberFilters1", &F::NumberFilters1},
                {u"Equals1", &F::Equals1},
                {u"Doesnotequal1", &F::Doesnotequal1},
                {u"LessThan1", &F::LessThan1},
                {u"GreaterThan1", &F::GreaterThan1},
                {u"Between1", &F::Between1},
                {u"DateFilters1", &F::DateFilters1},
                {u"Equals3", &F::Equals3},
                {u"Before1", &F::Before1},
                {u"After1", &F::After1},
                {u"Between2", &F::Between2},
                {u"Tomorrow1", &F::Tomorrow1},
                {u"Today1", &F::Today1},
                {u"Yesterday1", &F::Yesterday1},
                {u"NextWeek1", &F::NextWeek1},
                {u"ThisWeek1", &F::ThisWeek1},
                {u"LastWeek1", &F::LastWeek1},
                {u"NextMonth1", &F::NextMonth1},
                {u"ThisMonth1", &F::ThisMonth1},
                {u"LastMonth1", &F::LastMonth1},
                {u"NextQuarter1", &F::NextQuarter1},
                {u"ThisQuarter1", &F::ThisQuarter1},
                {u"LastQuarter1", &F::LastQuarter1},
                {u"NextYear1", &F::NextYear1},
                {u"ThisYear1", &F::ThisYear1},
                {u"LastYear1", &F::LastYear1},
                {u"TextFilters1", &F::TextFilters1},
                {u"Equals2", &F::Equals2},
                {u"Doesnotequal2", &F::Doesnotequal2},
                {u"Startswith1", &F::Startswith1},
                {u"Doesnotstartwith1", &F::Doesnotstartwith1},
                {u"Contains1", &F::Contains1},
                {u"Doesnotcontain1", &F::Doesnotcontain1},
                {u"Endswith1", &F::Endswith1},
                {u"Doesnotendwith1", &F::Doesnotendwith1},
                {u"GroupBy1", &F::GroupBy1}};
  for (const auto& item : kItems) b.Field(item.Name, item.Item);
  b.Method(u"PopupFilterMenuPopup", &F::PopupFilterMenuPopup);
  b.Method(u"FilterMenuItemClick", &F::FilterMenuItemClick);
  b.Method(u"ClearFilter1Click", &F::ClearFilter1Click);
  b.Method(u"GroupBy1Click", &F::GroupBy1Click);
  b.Method(u"SortSmallesttoLargest1Click", &F::SortSmallesttoLargest1Click);
  b.Method(u"SortLargesttoSmallest1Click", &F::SortLargesttoSmallest1Click);
}

}  // namespace

void RegisterGridFilterClasses() {
  RegisterUiClasses();
  RegisterClasses({TImageList::StaticClass(), TqxMenuItem::StaticClass(), TqxTitleMenuAttributes::StaticClass(),
                   TqxFormGridFilterTypes::StaticClass()});
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxTitleMenuAttributes, TPersistent, qxdialogs::PublishTitleMenu)
IMPLEMENT_CLASS_WITH(TqxFormGridFilterTypes, TForm, qxdialogs::PublishFilterForm)

// ---- Title menu settings --------------------------------------------------------------------------

void TqxTitleMenuAttributes::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxTitleMenuAttributes>(Source)) {
    SetOptions(s->FOptions);
    SetMenuEnabled(s->FMenuEnabled);
    return;
  }
  TPersistent::Assign(Source);
}

void TqxTitleMenuAttributes::SetOptions(TqxSortFilterOptions Value) {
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
  return FMenuEnabled &&
         (FOptions.Contains(SF::sfoSortAscending) || FOptions.Contains(SF::sfoSortDescending) || FOptions.Contains(SF::sfoFilter));
}

// ---- The title filter form ---------------------------------------------------------------------------

void TqxFormGridFilterTypes::AfterConstruction() {
  TForm::AfterConstruction();
  FFilterDialog = new TqxFilterDialog(Owner());
  FFilterDialog->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTFields;
}

TqxFormGridFilterTypes::~TqxFormGridFilterTypes() {
  if (FFilterDialog) {
    TqxFilterDialog* dialog = FFilterDialog;
    FFilterDialog = nullptr;
    dialog->Free();
  }
}

TObject* TqxFormGridFilterTypes::FindItem(const String& FieldName) {
  if (!FFilterDialog) return nullptr;
  TList* criteria = FFilterDialog->FieldInfo();
  for (Integer i = 0; i < criteria->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(criteria->Items(i));
    if (qxStrSameText(info->FieldName, FieldName)) return info;
  }
  return nullptr;
}

String TqxFormGridFilterTypes::GetColumnFieldName() const {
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
  auto* attributes = DynCast<TqxCustomDBGrid>(FGrid) ? DynCast<TqxCustomDBGrid>(FGrid)->TitleMenuAttributes() : nullptr;
  if (attributes && attributes->Options().Contains(TqxSortFilterOption::sfoClientCursor)) return true;
  TDataSet* ds = GetDataSet();
  if (qxIsKindOfNamed(ds, u"TClientDataSet")) return true;
  return qxGetCursorLocation(ds) == 1 && (qxIsKindOfNamed(ds, u"TADOTable") || qxIsKindOfNamed(ds, u"TADODataSet"));
}

void TqxFormGridFilterTypes::SortAscending(const String& FieldName) {
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid))
    grid->Sort(FieldName.empty() ? GetColumnFieldName() : FieldName, false);
}

void TqxFormGridFilterTypes::SortDescending(const String& FieldName) {
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid))
    grid->Sort(FieldName.empty() ? GetColumnFieldName() : FieldName, true);
}

void TqxFormGridFilterTypes::SortSmallesttoLargest1Click(TObject*) { SortAscending(String()); }

void TqxFormGridFilterTypes::SortLargesttoSmallest1Click(TObject*) { SortDescending(String()); }
