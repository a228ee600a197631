#include "gridlib/core/VynGrid.h"
#include "gridlib/services/ServiceParts.h"

void InstallClipboardServices(TGridServices&) {}

Integer TVynStringGrid::PasteText(Integer, Integer, const String&, Integer& Cols, Integer& Rows) {
  Cols = 0;
  Rows = 0;
  return 0;
}

TPoint TVynStringGrid::GetTextDimensions(const String&) { return TPoint{0, 0}; }
