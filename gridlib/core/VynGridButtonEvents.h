// The event types of the string grid's mouse-button handling: presses on
// cells, cell controls, markup anchors and form controls, tree nodes, the
// selection's resize handle and the click-sort of the header. Like the
// grid's other events, several give the row before the column; each
// comment names the order.
#pragma once

#include "platform/grids/Grids.h"

// (Sender, ARow, ACol, var Allow): False ignores the press entirely.
using TCanClickCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)>;
// (Sender, ACol, ARow, AIdx): the option chosen in a radio-group cell.
using TRadioClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)>;
// (Sender, ACol, ARow): a radio button, or a cell button, was clicked.
using TRadioButtonClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TButtonClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow)>;
// (Sender, ACol, ARow, State): a check box was clicked, or released on.
using TCheckBoxClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool State)>;
// (Sender, ACol, ARow, AIdx): released on a radio-group cell.
using TRadioMouseUpEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)>;
// (Sender, ARow, ACol, CtrlID, CtrlType, CtrlVal): a markup form control
// was pressed; CtrlVal is its value before the press.
using TControlClickEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& CtrlID,
                                       const String& CtrlType, const String& CtrlVal)>;
// (Sender, ARow, ACol, Anchor, var AutoHandle): False keeps the grid from
// jumping to a "CELL://" reference or opening the anchor.
using TAnchorClickEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor, bool& AutoHandle)>;
// (Sender, ARow, ARowReal, var Allow) before a node opens or closes;
// (Sender, ARow, ARowReal) after.
using TNodeAllowEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ARowReal, bool& Allow)>;
using TNodeClickEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ARowReal)>;
// (Sender, OrigSelection, NewSelection) at the end of a selection resize.
using TSelectionResizeEvent = TEvent<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)>;
// (Sender, ACol, var DoSort) before a header click sorts column ACol (real).
using TCanSortEvent = TEvent<void(TObject* Sender, Integer ACol, bool& DoSort)>;
// (Sender, ACol) after a header click sorted (-1: the order was undone).
using TClickSortEvent = TEvent<void(TObject* Sender, Integer ACol)>;
// (Sender, ACol) after a column was sized by the mouse.
using TEndColumnSizeEvent = TEvent<void(TObject* Sender, Integer ACol)>;
