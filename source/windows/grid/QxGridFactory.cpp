/*
 * Holds the process-wide creation entries through which the grid makes objects whose classes live
 * in higher libraries, and the functions the grids call to reach them. Each Set function stores a
 * function pointer in a file-local variable, and passing nil removes it. The title menu, filter
 * form, export options and memo entries are required: a missing one raises EqxGridSetupError. The
 * picker and rich-edit entries are optional and give nil when absent.
 */
#include "source/windows/grid/QxGridFactory.h"

#include "platform/core/TypInfo.h"

IMPLEMENT_CLASS(EqxGridSetupError, Exception)
IMPLEMENT_ENUM_INFO(TqxSortFilterOption, u"sfoSortAscending", u"sfoSortDescending", u"sfoFilter",
                    u"sfoCreateIndexes", u"sfoAutoTitleButtonSort", u"sfoClientCursor", u"sfoGrouping")

namespace {

// All entries start null, so each required one raises until its library installs it.
TqxTitleMenuAttributesCreator titleMenuCreator = nullptr;
TqxFormGridFilterTypesCreator filterFormCreator = nullptr;
TqxExportOptionsCreator exportCreator = nullptr;
TqxMemoDialogExecutor memoExecutor = nullptr;
TqxGridDateTimePickerCreator pickerCreator = nullptr;
TqxGridRichEditCreator richEditCreator = nullptr;

// Marked noreturn, so the creator call after each check runs only when the entry is set.
[[noreturn]] void Missing(const char16_t* What) {
  throw EqxGridSetupError(String(u"The data-aware grid cannot make its ") + What +
                          u": call InitializeQxDialogs() at program start, before the first grid is made");
}

}  // namespace

void SetQxTitleMenuAttributesCreator(TqxTitleMenuAttributesCreator Creator) { titleMenuCreator = Creator; }
void SetQxFormGridFilterTypesCreator(TqxFormGridFilterTypesCreator Creator) { filterFormCreator = Creator; }
void SetQxExportOptionsCreator(TqxExportOptionsCreator Creator) { exportCreator = Creator; }
void SetQxMemoDialogExecutor(TqxMemoDialogExecutor Executor) { memoExecutor = Executor; }
void SetQxGridDateTimePickerCreator(TqxGridDateTimePickerCreator Creator) { pickerCreator = Creator; }
void SetQxGridRichEditCreator(TqxGridRichEditCreator Creator) { richEditCreator = Creator; }

namespace qxgrid {

// Only checks and creates nothing, so a caller can fail before making any object.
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
// These never raise: without a creator the result is nil, and callers must cope with nil.
IqxGridDateTimePicker* CreateDateTimePicker(TqxDBGrid* Grid) { return pickerCreator ? pickerCreator(Grid) : nullptr; }
bool HasDateTimePickerCreator() { return pickerCreator != nullptr; }
IqxGridRichEdit* CreateRichEdit(TqxDBGrid* Grid) { return richEditCreator ? richEditCreator(Grid) : nullptr; }

}  // namespace qxgrid
