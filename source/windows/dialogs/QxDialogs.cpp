/*
 * Starts and stops the dialogs library, guarded by one module-level flag. InitializeQxDialogs
 * starts the export and navigator units and registers the classes, layouts and resources. It then
 * installs three creator functions and two hooks through which the grid reaches this library's
 * objects and routines. FinalizeQxDialogs stops the navigator unit and clears the same five hooks.
 * The flag makes a repeated start or stop do nothing and lets a stop be followed by a fresh start.
 */
#include "source/windows/dialogs/QxDialogs.h"

#include "platform/core/Layout.h"
#include "ferrowick_qx_dialogsLayouts.h"
#include "Resources_qxdialogs.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/dialogs/qxidlg.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace qxdialogs {
namespace {

bool started = false;

// Each maker only wraps Create for the given grid, so the grid side can build these objects
// through a plain function pointer.
IqxTitleMenuAttributes* MakeTitleMenuAttributes(TqxCustomDBGrid* Grid) { return Create<TqxTitleMenuAttributes>(Grid); }

IqxFormGridFilterTypes* MakeFormGridFilterTypes(TqxCustomDBGrid* Grid) { return Create<TqxFormGridFilterTypes>(Grid); }

IqxExportOptions* MakeExportOptions(TqxDBGrid* Grid) { return Create<TqxExportOptions>(Grid); }

}  // namespace
}  // namespace qxdialogs

void InitializeQxDialogs() {
  using namespace qxdialogs;
  if (started) return;
  started = true;
  StartExportUnit();
  RegisterFilterDialogClasses();
  RegisterFilterFormClasses();
  RegisterGridFilterClasses();
  RegisterInputStringClasses();
  RegisterInputTwoStringClasses();
  RegisterMemoDialogClasses();
  RegisterLocateClasses();
  RegisterKeyComboClasses();
  RegisterSearchDialogClasses();
  RegisterRecordViewControlClasses();
  RegisterRecordViewDialogClasses();
  RegisterLayouts_ferrowick_qx_dialogs();
  RegisterResources_qxdialogs();
  StartNavigatorUnit();
  SetQxTitleMenuAttributesCreator(&MakeTitleMenuAttributes);
  SetQxFormGridFilterTypesCreator(&MakeFormGridFilterTypes);
  SetQxExportOptionsCreator(&MakeExportOptions);
  qxSetLocateValueHook(&qxLocateValue);
  SetQxMemoDialogExecutor(&qxExecuteMemoDialog);
}

void FinalizeQxDialogs() {
  if (!qxdialogs::started) return;
  qxdialogs::started = false;
  // Registrations are left in place; only the navigator unit and the five hooks are undone.
  qxdialogs::StopNavigatorUnit();
  SetQxTitleMenuAttributesCreator(nullptr);
  SetQxFormGridFilterTypesCreator(nullptr);
  SetQxExportOptionsCreator(nullptr);
  qxSetLocateValueHook(nullptr);
  SetQxMemoDialogExecutor(nullptr);
}
