// What the two theme-library loaders (ATXPVS.h, VynXPVS.h) share: the 45
// entry points they resolve, in the order they resolve them, and the
// loader itself. Each loader instance has its own loaded flag, library
// handle and variables; LoadLibrary counts references, so freeing one
// leaves the other usable.
#pragma once

#include <span>

#include "platform/core/DynLib.h"
#include "platform/graphics/Themes.h"

// X(name) for each entry point, in resolving order.
#define FERROWICK_THEME_ENTRY_POINTS(X)                                                                      \
  X(OpenThemeData) X(CloseThemeData) X(DrawThemeBackground) X(DrawThemeText) X(GetThemeBackgroundContentRect) \
  X(GetThemeBackgroundExtent) X(GetThemeTextExtent) X(GetThemeTextMetrics) X(GetThemeBackgroundRegion)       \
  X(HitTestThemeBackground) X(DrawThemeEdge) X(DrawThemeIcon) X(IsThemePartDefined)                          \
  X(IsThemeBackgroundPartiallyTransparent) X(GetThemeColor) X(GetThemeMetric) X(GetThemeString)              \
  X(GetThemeBool) X(GetThemeInt) X(GetThemeEnumValue) X(GetThemePosition) X(GetThemeFont) X(GetThemeRect)    \
  X(GetThemeMargins) X(GetThemeIntList) X(SetWindowTheme) X(GetThemeFilename) X(GetThemeSysColor)            \
  X(GetThemeSysColorBrush) X(GetThemeSysBool) X(GetThemeSysSize) X(GetThemeSysFont) X(GetThemeSysString)     \
  X(GetThemeSysInt) X(IsThemeActive) X(IsAppThemed) X(GetWindowTheme) X(EnableThemeDialogTexture)            \
  X(IsThemeDialogTextureEnabled) X(GetThemeAppProperties) X(SetThemeAppProperties) X(GetCurrentThemeName)    \
  X(GetThemeDocumentationProperty) X(DrawThemeParentBackground) X(EnableTheming)

// Declares the entry-point variables inside a loader's namespace, typed as
// the platform's functions of the same names.
#define FERROWICK_DECLARE_THEME_ENTRY(f) extern decltype(&::f) f;

// One entry point: its exported name and how to store its address.
struct TThemeEntrySlot {
  const char16_t* Name;
  void (*Store)(void* Address);
};

class TThemeLibraryLoader {
 public:
  explicit TThemeLibraryLoader(std::span<const TThemeEntrySlot> Slots) : slots_(Slots) {}
  // Nothing when loaded. Without the library the flag stays false and the
  // variables empty. An entry point the library lacks leaves everything
  // cleared and released, then raises EAssertionFailed "Assertion failure".
  void Init();
  // Nothing unless loaded; else releases the library and clears the flag,
  // the handle and the variables.
  void Free();
  bool Loaded() const { return loaded_; }
  HMODULE Handle() const { return handle_; }

 private:
  void Clear();
  std::span<const TThemeEntrySlot> slots_;
  bool loaded_ = false;
  HMODULE handle_ = 0;
};

// Defines a loader's namespace NS: its variables, its loader (NS::Loader())
// and the two state readers its header declares.
#define FERROWICK_DEFINE_THEME_ENTRY(f) decltype(&::f) f = nullptr;
#define FERROWICK_THEME_SLOT(f) {u## #f, [](void* p) { f = reinterpret_cast<decltype(f)>(p); }},
#define FERROWICK_DEFINE_THEME_LOADER(NS)                                                         \
  namespace NS {                                                                                  \
  FERROWICK_THEME_ENTRY_POINTS(FERROWICK_DEFINE_THEME_ENTRY)                                      \
  namespace {                                                                                     \
  constexpr TThemeEntrySlot kSlots[] = {FERROWICK_THEME_ENTRY_POINTS(FERROWICK_THEME_SLOT)};      \
  TThemeLibraryLoader& Loader() {                                                                 \
    static TThemeLibraryLoader loader(kSlots);                                                    \
    return loader;                                                                                \
  }                                                                                               \
  }                                                                                               \
  bool ThemeLibraryLoaded() { return Loader().Loaded(); }                                         \
  HMODULE ThemeLibraryHandle() { return Loader().Handle(); }                                      \
  }
