// TVynStringGrid: double clicks, the right button and the bookkeeping after
// a row or column move.
#include "gridlib/core/VynGrid.h"

void TVynStringGrid::EditFixedCell(Integer ACol, Integer ARow) { (void)ACol, (void)ARow; }
