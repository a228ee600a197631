#include "gridlib/render/ThemeLoader.h"

#include "platform/core/Exceptions.h"

void TThemeLibraryLoader::Init() {
  if (loaded_) return;
  const HMODULE h = LoadLibrary(u"UXTHEME.DLL");
  if (h < 32) return;  // no visual styles on this system
  handle_ = h;
  for (const TThemeEntrySlot& slot : slots_) {
    void* address = GetProcAddress(h, slot.Name);
    if (!address) {
      // Users test the flag before they call: it must never stand over an
      // empty variable.
      FreeLibrary(h);
      Clear();
      throw EAssertionFailed(u"Assertion failure");
    }
    slot.Store(address);
  }
  loaded_ = true;
}

void TThemeLibraryLoader::Free() {
  if (!loaded_) return;
  FreeLibrary(handle_);
  Clear();
}

void TThemeLibraryLoader::Clear() {
  loaded_ = false;
  handle_ = 0;
  for (const TThemeEntrySlot& slot : slots_) slot.Store(nullptr);
}
