// The libraries the editors' benchmark cases drive, started once for the
// whole benchmark program.
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"

inline void StartEditorUnits() {
  static const bool started = [] {
    InitGridRenderUnits();
    InitializeVynGrid();
    InitGridEditorUnits();
    return true;
  }();
  (void)started;
}
