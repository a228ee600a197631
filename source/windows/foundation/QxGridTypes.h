// Types the data-aware grid shares with the library's edits: the colouring
// event a grid fires for each data cell (OnCalcCellColors). An edit placed
// over a grid's cell calls the grid's handler through this one signature
// to colour its own highlighted copy, so both sides agree on it.
//
// Sender is the grid; Field the cell's field (nil for a column without
// one); State the cell's draw state; Highlight whether the grid draws the
// cell highlighted. The handler may change AFont and ABrush, which the
// cell is then drawn with.
#pragma once

#include "platform/grids/Grids.h"

class TField;
class TFont;
class TBrush;

using TCalcCellColorsEvent =
    TEvent<void(TObject* Sender, TField* Field, TGridDrawState State, bool Highlight, TFont* AFont, TBrush* ABrush)>;
