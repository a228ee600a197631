// The sample's page of the memo dialog.
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

bool WriteMemoPictures(const std::string& Folder) {
  (void)Folder;
  return true;
}
