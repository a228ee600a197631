// The sample's page of the library bitmap's effects.
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

bool WriteEffectPictures(const std::string& Folder) {
  (void)Folder;
  return true;
}
