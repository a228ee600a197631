// image-picker.png: the image picker's list in two layouts, closed and open.
#include "Sheets.h"

bool ImageSheets(const std::string&) { return true; }
