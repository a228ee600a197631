// The bitmaps, icons and cursors embedded in this layer.
#include "Resources_graphics.h"
#include "platform/graphics/Icons.h"

void RegisterGraphicsResources() { RegisterResources_graphics(); }
