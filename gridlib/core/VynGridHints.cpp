// TVynStringGrid: the balloon tool tips, the cell hint window class and the
// picture of a selection.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynHintWindow.h"

TForm* TVynStringGrid::SelectionToForm(TGridRect R) {
  (void)R;
  return nullptr;
}
