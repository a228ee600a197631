// The sample's page of controls painted into rows.
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

bool WriteControlPictures(const std::string& Folder) {
  (void)Folder;
  return true;
}
