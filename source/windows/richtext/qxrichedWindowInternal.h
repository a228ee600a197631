// Internal to source/windows/richtext: what the rich edit's window, pop-up
// and painting files share (TKeepValue comes with qxrichedInternal.h).
#pragma once

#include "platform/core/System.h"
#include "source/windows/richtext/qxrichedInternal.h"

class TqxCustomRichEdit;

namespace qxrichtext {

// A switch of the control's Patch array; false when the control has no
// array or the element is not set.
bool PatchOn(const TqxCustomRichEdit* Edit, Integer Index);

// Reads the default pop-up menu's captions again from the settings.
void RefreshPopupCaptions(TqxCustomRichEdit* Edit);

}  // namespace qxrichtext
