// The time picker's embedded platform picker (time kind) under the clock.
#include "gridlib/editors/VynTimePickerDropDown.h"

TDateTime TVynTimePickerDropDown::PickerTime() const { return 0; }

void TVynTimePickerDropDown::SetPickerTime(TDateTime) {}

void TVynTimePickerDropDown::ShowEmbeddedPicker() {}
