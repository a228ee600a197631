#include "source/windows/dialogs/qxgridfilter.h"

#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxText.h"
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
  TClassBuilder<TqxFormGridFilterTypes> b(ci);
  b.Field(u"ImageList1", &TqxFormGridFilterTypes::ImageList1);
  b.Field(u"PopupFilterMenu", &TqxFormGridFilterTypes::FPopupFilterMenu);
}

}  // namespace

void RegisterGridFilterClasses() {
  RegisterUiClasses();
  RegisterClasses({TImageList::StaticClass(), TqxTitleMenuAttributes::StaticClass(),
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

String TqxFormGridFilterTypes::ColumnFieldName() const {
  auto* column = DynCast<TqxColumn>(FColumn);
  return column ? column->FieldName() : String();
}

void TqxFormGridFilterTypes::SortAscending(const String& FieldName) {
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid)) grid->Sort(FieldName.empty() ? ColumnFieldName() : FieldName, false);
}

void TqxFormGridFilterTypes::SortDescending(const String& FieldName) {
  if (auto* grid = DynCast<TqxCustomDBGrid>(FGrid)) grid->Sort(FieldName.empty() ? ColumnFieldName() : FieldName, true);
}
