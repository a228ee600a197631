// The libraries the editors' fuzz targets drive, started once for the
// program (headless unless the environment names another back end).
#pragma once

#include <cstdlib>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/ui/Controls.h"

inline void StartEditorUnits() {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
    InitGridEditorUnits();
    return true;
  }();
  (void)ready;
}
