#include "source/windows/grid/QxGrid.h"

#include "source/windows/grid/qxbitmap.h"
#include "source/windows/grid/qxpaintoptions.h"

void RegisterQxGridClasses() { RegisterClasses({TqxBitmap::StaticClass(), TqxGridPaintOptions::StaticClass()}); }
