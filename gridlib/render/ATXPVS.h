// The drop-down pickers' access to the theme library: its 45 entry points,
// loaded at library start-up (InitThemeLibrary) and released at shut-down
// (FreeThemeLibrary), independent of the second loader of VynXPVS.h. Users
// call an entry point only while ThemeLibraryLoaded() holds. The variables
// live in this namespace so that they never hide the platform functions of
// the same names.
#pragma once

#include "gridlib/render/ThemeLoader.h"

namespace ATXPVS {
FERROWICK_THEME_ENTRY_POINTS(FERROWICK_DECLARE_THEME_ENTRY)
bool ThemeLibraryLoaded();
HMODULE ThemeLibraryHandle();
}  // namespace ATXPVS

// See TThemeLibraryLoader (ThemeLoader.h) for both.
void InitThemeLibrary();
void FreeThemeLibrary();
