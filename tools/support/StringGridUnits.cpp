/*
 * Starts the drawing units, then the grid with its services declined; tear-down runs in reverse,
 * grid first and drawing units last.
 */
#include "tools/support/StringGridUnits.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"

namespace toolsupport {

TStringGridUnits::TStringGridUnits() {
  InitGridRenderUnits();
  InitializeVynGrid();
  GridServicesDeclined();  // the grid's core alone
}

TStringGridUnits::~TStringGridUnits() {
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
}

}  // namespace toolsupport
