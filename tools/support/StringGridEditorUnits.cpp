/*
 * Starts the grid editors' units when constructed and finishes them when destroyed, one call each.
 */
#include "tools/support/StringGridUnits.h"

#include "gridlib/editors/GridEditorUnits.h"

namespace toolsupport {

TGridEditorUnits::TGridEditorUnits() { InitGridEditorUnits(); }

TGridEditorUnits::~TGridEditorUnits() { FinalizeGridEditorUnits(); }

}  // namespace toolsupport
