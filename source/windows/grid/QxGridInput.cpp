// TqxCustomDBGrid: characters, the mouse and the wheel, as far as the grid
// handles them before its mouse input exists. The platform grid's own
// selection and sizing never run, so the current row always shows the data
// link's active record:
// - characters reach KeyPress only (no editor opens on typing);
// - a press takes the focus (the data link's rule), a double click runs the
//   framework's double-click handling (OnDblClick), then OnMouseDown fires;
// - the wheel counts as handled and moves nothing.
#include "source/windows/grid/Qxdbigrd.h"

// Characters go through the control's key handling only: the platform
// grid's WM_CHAR would open its editor.
void TqxCustomDBGrid::WMChar(TWMKey& Message) { DispatchFrom(TCustomControl::StaticMessageMap(), Message); }

void TqxCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!AcquireFocus()) return;
  if (Button == TMouseButton::mbLeft && Shift.Contains(ssDouble)) DblClick();
  TControl::MouseDown(Button, Shift, X, Y);
}

bool TqxCustomDBGrid::DoMouseWheelDown(TShiftState, TPoint) { return true; }
bool TqxCustomDBGrid::DoMouseWheelUp(TShiftState, TPoint) { return true; }
