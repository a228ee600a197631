// The families of sheets picker-sample writes, one function each (each in
// its own source file), drawn with the samples' sheet helpers
// (tools/support/SampleSheets.h). Every family writes its PNGs into Folder
// and answers whether all were written.
#pragma once

#include <string>

#include "tools/support/SampleSheets.h"

// The image picker: its list in two layouts, closed and open.
bool ImageSheets(const std::string& Folder);
// The colour picker: the list, the palette, the cube with hot and selected
// cells, the spectrum.
bool ColorSheets(const std::string& Folder);
// The multi-column picker in three styles; the detail picker with Chinese
// captions and notes.
bool MultiColumnDetailSheets(const std::string& Folder);
// The analogue clock in several looks, and the time picker open.
bool ClockSheets(const std::string& Folder);
// The platform's date-time picker closed, with its calendar open, in up-down
// mode and unchecked.
bool DateTimePickerSheets(const std::string& Folder);
// The memo picker's edit line and its memo open; the track-bar picker closed
// and open.
bool MemoTrackBarSheets(const std::string& Folder);
