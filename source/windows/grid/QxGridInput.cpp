// TqxCustomDBGrid: characters reach KeyPress only (no editor opens on
// typing) until the data-aware cell editor exists.
#include "source/windows/grid/Qxdbigrd.h"

// Characters go through the control's key handling only: the platform
// grid's WM_CHAR would open its editor.
void TqxCustomDBGrid::WMChar(TWMKey& Message) { DispatchFrom(TCustomControl::StaticMessageMap(), Message); }
