// TqxCustomDBGrid: characters and the wheel, as far as the grid handles
// them before its editor and scrolling exist:
// - characters reach KeyPress only (no editor opens on typing);
// - the wheel counts as handled and moves nothing.
#include "source/windows/grid/Qxdbigrd.h"

// Characters go through the control's key handling only: the platform
// grid's WM_CHAR would open its editor.
void TqxCustomDBGrid::WMChar(TWMKey& Message) { DispatchFrom(TCustomControl::StaticMessageMap(), Message); }

bool TqxCustomDBGrid::DoMouseWheelDown(TShiftState, TPoint) { return true; }
bool TqxCustomDBGrid::DoMouseWheelUp(TShiftState, TPoint) { return true; }
