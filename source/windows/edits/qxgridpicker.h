// The data-aware grid's date/time picker entry (QxGridFactory.h): a
// TqxDBDateTimePicker owned by the grid, answered through a small companion
// component that the picker owns (so it goes with the picker). Its
// read-only switch is the picker's ReadOnly: the data link and the edit
// together. InitializeQxEdits installs it; FinalizeQxEdits removes it.
#pragma once

class TqxDBGrid;
class IqxGridDateTimePicker;

namespace qxedits {
IqxGridDateTimePicker* MakeGridDateTimePicker(TqxDBGrid* Grid);
}  // namespace qxedits
