// The string grid's units, started once for the whole benchmark program
// (the grid core's and the cell model's cases share them).
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"

inline void StartGridUnits() {
  static const bool started = [] {
    InitGridRenderUnits();
    InitializeVynGrid();
    return true;
  }();
  (void)started;
}
