// Values and captions of a radio group, as the grid's text and the export
// read them. A group may publish a "Values" string list (read by name;
// absent means none) holding the stored value of each item; an empty or
// missing entry stores the item's own text.
#pragma once

#include "platform/core/System.h"

class TCustomRadioGroup;

// The Values entry at Index when it exists and is not empty, else the
// Items entry at Index, else empty (an index outside both lists).
String qxGetRadioGroupValue(TCustomRadioGroup* Group, Integer Index);
// The caption of the first button whose value equals Value exactly (case
// counts); empty when none does.
String qxGetRadioGroupDisplayText(TCustomRadioGroup* Group, const String& Value);
