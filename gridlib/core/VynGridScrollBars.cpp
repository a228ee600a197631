// TVynStringGrid: scroll bars, proportional thumbs, scroll hints, the cell
// scroll bar, drag auto-scroll and column stretching.
#include "gridlib/core/VynGrid.h"

void TVynStringGrid::StretchColumn(Integer ACol) { (void)ACol; }

void TVynStringGrid::StretchRightColumn() { StretchColumn(-1); }
