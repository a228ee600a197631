// The read-only summary of a list of criteria (TqxFieldInfo), shown
// modally: the field's label, the search type and the value or range.
#pragma once

#include "platform/core/Lists.h"

class TqxFilterDialog;

void qxShowFilterDialogView(TqxFilterDialog* Dialog, TList* AFieldInfo);
