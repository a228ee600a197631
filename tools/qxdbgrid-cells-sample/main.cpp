/*
 * Forces headless drawing, registers the UI and grid classes and initializes the dialog and intl
 * units. It then writes the painter, control, memo and effect pages into the folder from the first
 * argument, or "." by default. It finalizes both units and exits with 1 if any page failed.
 */
#include <cstdlib>
#include <string>

#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

int main(int argc, char** argv) {
  // Drawn offscreen whatever display there is.
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();
  bool ok = WritePainterPictures(folder);
  ok = WriteControlPictures(folder) && ok;
  ok = WriteMemoPictures(folder) && ok;
  ok = WriteEffectPictures(folder) && ok;
  FinalizeQxIntl();
  FinalizeQxDialogs();
  return ok ? 0 : 1;
}
