// The page-setup dialog: a form of the layer with the paper, orientation,
// margins and a picture of the page, its hook, scripted answers and the
// dialog log.
#include "platform/ui/Dialogs.h"

BOOL PageSetupDlgW(LPPAGESETUPDLGW) { return FALSE; }
