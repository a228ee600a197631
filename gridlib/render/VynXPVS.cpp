/*
 * Defines the second theme-library loader with its start and release calls, plus a Windows version
 * test.
 */
#include "gridlib/render/VynXPVS.h"

FERROWICK_DEFINE_THEME_LOADER(VynXPVS)

void InitThemeLibrary2() { VynXPVS::Loader().Init(); }
void FreeThemeLibrary2() { VynXPVS::Loader().Free(); }

bool IsVistaOrLater() {
  const HMODULE kernel = GetModuleHandle(u"kernel32");
  return kernel != 0 && GetProcAddress(kernel, u"GetLocaleInfoEx") != nullptr;
}
