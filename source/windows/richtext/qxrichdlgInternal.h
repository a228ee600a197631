// Internal to source/windows/richtext: what the paragraph and the tab-stop
// dialogs share.
#pragma once

#include "platform/ui/Forms.h"

class TqxCustomRichEdit;

namespace qxrichtext {

// The largest length a dialog takes, either way: 22 inches in twips.
constexpr Integer MaxDialogTwips = 31680;

// A length typed in a dialog, in the edit's unit: trailing unit characters
// ("' cmCM") are dropped and the rest read with the locale's decimal
// separator. An empty (or blank) text is 0. False, Twips untouched, for a
// text that is no number, for unit characters alone, and for a length
// beyond -31680..31680 twips.
bool ReadDialogLength(TqxCustomRichEdit* Edit, const String& Text, Integer& Twips);

// Registers the dialogs' classes and layouts, once.
void RegisterRichDialogs();
// A dialog made from its layout: the settings' help context, the library's
// dialog font style.
void PrepareRichDialog(TForm* Form, THelpContext HelpContext);

}  // namespace qxrichtext
