// Internal to source/windows/richtext: what the rich edit's window, pop-up
// and painting files share (TKeepValue and PatchOn come with qxrichedInternal.h).
#pragma once

#include "platform/core/System.h"
#include "source/windows/richtext/qxrichedInternal.h"

class TqxCustomRichEdit;

namespace qxrichtext {

// Reads the default pop-up menu's captions again from the settings.
void RefreshPopupCaptions(TqxCustomRichEdit* Edit);

}  // namespace qxrichtext
