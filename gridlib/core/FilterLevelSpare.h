// The emptied text slots of the last filter level shown again, kept for the
// next level a grid of the same thread hides (VynGridHidden.cpp). A grid
// going away drops them, so no slots outlive the grids that used them.
#pragma once

void DropSpareLevelTexts();
