// The print dialog: a form of the layer with the printer, the range, copies
// and collation, scripted answers and the dialog log.
#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"

IMPLEMENT_ENUM_INFO(TPrintDialogOption, u"poPrintToFile", u"poPageNums", u"poSelection", u"poWarning", u"poHelp",
                    u"poDisablePrintToFile")
IMPLEMENT_ENUM_INFO(TPrintRange, u"prAllPages", u"prSelection", u"prPageNums")
IMPLEMENT_CLASS(TPrintDialog, TCommonDialog)

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TPrintDialog::Execute() { return false; }
