// The sample's page of check boxes, pictures and image indexes.
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

bool WritePainterPictures(const std::string& Folder) {
  (void)Folder;
  return true;
}
