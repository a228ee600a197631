// The libraries the editors' benchmark cases drive, started once for the
// whole benchmark program.
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"

inline void StartEditorUnits() {
  static const bool started = [] {
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
    InitGridEditorUnits();
    return true;
  }();
  (void)started;
}
