// The second access to the theme library, for the markup renderer, the
// drawing routines, the grid button, the helper objects, the grid and the
// in-cell editors: the same 45 entry points as ATXPVS.h, with a flag,
// handle and variables of its own, loaded after GDI+ is started
// (InitThemeLibrary2) and released before it stops (FreeThemeLibrary2).
#pragma once

#include "gridlib/render/ThemeLoader.h"

namespace VynXPVS {
FERROWICK_THEME_ENTRY_POINTS(FERROWICK_DECLARE_THEME_ENTRY)
bool ThemeLibraryLoaded();
HMODULE ThemeLibraryHandle();
}  // namespace VynXPVS

// See TThemeLibraryLoader (ThemeLoader.h) for both.
void InitThemeLibrary2();
void FreeThemeLibrary2();

// Windows Vista or later: the loaded "kernel32" exports GetLocaleInfoEx.
bool IsVistaOrLater();
