// TVynStringGrid: the start of an OLE drag of cells or columns and the
// feedback of the grid's own row and column moves.
#include "gridlib/core/VynGrid.h"

bool TVynStringGrid::StartDragAtMove(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle) {
  (void)X, (void)Y, (void)ACol, (void)ARow, (void)OverHandle;
  return false;
}

void TVynStringGrid::MoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow) {
  (void)X, (void)Y, (void)ACol, (void)ARow;
}
