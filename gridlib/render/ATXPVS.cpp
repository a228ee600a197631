/*
 * Defines the theme library's entry-point loader and its start-up and shut-down calls.
 */
#include "gridlib/render/ATXPVS.h"

FERROWICK_DEFINE_THEME_LOADER(ATXPVS)

void InitThemeLibrary() { ATXPVS::Loader().Init(); }
void FreeThemeLibrary() { ATXPVS::Loader().Free(); }
