#include "source/windows/grid/QxGrid.h"

#include "source/windows/grid/qxbitmap.h"

void RegisterQxGridClasses() { RegisterClass(TqxBitmap::StaticClass()); }
