#include "tools/support/StringGridUnits.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"

namespace toolsupport {

TStringGridUnits::TStringGridUnits(TEditors Editors) : editors_(Editors) {
  InitGridRenderUnits();
  InitializeVynGrid();
  GridServicesDeclined();  // the grid's core alone
  if (editors_ == TEditors::With) InitGridEditorUnits();
}

TStringGridUnits::~TStringGridUnits() {
  if (editors_ == TEditors::With) FinalizeGridEditorUnits();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
}

}  // namespace toolsupport
