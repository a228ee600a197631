#include "source/windows/grid/QxGridFactory.h"

#include "platform/core/TypInfo.h"

IMPLEMENT_CLASS(EqxGridSetupError, Exception)
IMPLEMENT_ENUM_INFO(TqxSortFilterOption, u"sfoSortAscending", u"sfoSortDescending", u"sfoFilter",
                    u"sfoCreateIndexes", u"sfoAutoTitleButtonSort", u"sfoClientCursor", u"sfoGrouping")

namespace {

TqxTitleMenuAttributesCreator titleMenuCreator = nullptr;
TqxFormGridFilterTypesCreator filterFormCreator = nullptr;
TqxExportOptionsCreator exportCreator = nullptr;
TqxMemoDialogExecutor memoExecutor = nullptr;

[[noreturn]] void Missing(const char16_t* What) {
  throw EqxGridSetupError(String(u"The data-aware grid cannot make its ") + What +
                          u": call InitializeQxDialogs() at program start, before the first grid is made");
}

}  // namespace

void SetQxTitleMenuAttributesCreator(TqxTitleMenuAttributesCreator Creator) { titleMenuCreator = Creator; }
void SetQxFormGridFilterTypesCreator(TqxFormGridFilterTypesCreator Creator) { filterFormCreator = Creator; }
void SetQxExportOptionsCreator(TqxExportOptionsCreator Creator) { exportCreator = Creator; }
void SetQxMemoDialogExecutor(TqxMemoDialogExecutor Executor) { memoExecutor = Executor; }

namespace qxgrid {

void CheckCustomGridCreators() {
  if (!titleMenuCreator) Missing(u"title menu settings");
  if (!filterFormCreator) Missing(u"title filter form");
}

void CheckExportOptionsCreator() {
  if (!exportCreator) Missing(u"export options");
}

IqxTitleMenuAttributes* CreateTitleMenuAttributes(TqxCustomDBGrid* Grid) {
  if (!titleMenuCreator) Missing(u"title menu settings");
  return titleMenuCreator(Grid);
}

IqxFormGridFilterTypes* CreateFormGridFilterTypes(TqxCustomDBGrid* Grid) {
  if (!filterFormCreator) Missing(u"title filter form");
  return filterFormCreator(Grid);
}

IqxExportOptions* CreateExportOptions(TqxDBGrid* Grid) {
  if (!exportCreator) Missing(u"export options");
  return exportCreator(Grid);
}

bool ExecuteMemoDialog(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable) {
  if (!memoExecutor) Missing(u"memo dialog");
  return memoExecutor(Form, Dialog, Editable);
}

}  // namespace qxgrid
