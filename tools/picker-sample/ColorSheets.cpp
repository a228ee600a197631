// colour-picker.png: the colour picker's list, palette, cube and spectrum.
#include "Sheets.h"

bool ColorSheets(const std::string&) { return true; }
