// What the window layer installs in the layers below it: the delivery of
// WM_THEMECHANGED when the theme scheme changes, and the "USER32" and
// "COMCTL32" modules that programs look functions up in by name.
#include "platform/core/DynLib.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

namespace {

BOOL SendThemeChanged(HWND wnd, LPARAM) {
  if (IsWindow(wnd)) SendMessageW(wnd, WM_THEMECHANGED, 0, 0);
  return TRUE;
}

// Every window hears of it, as on Windows: top-level windows and all
// their descendants.
void ThemeChanged() {
  EnumWindows(
      [](HWND top, LPARAM) -> BOOL {
        SendThemeChanged(top, 0);
        if (IsWindow(top)) EnumChildWindows(top, &SendThemeChanged, 0);
        return TRUE;
      },
      0);
}

}  // namespace

void InstallSystemHooks() {
  SetThemeChangedHook(&ThemeChanged);
  static const bool user32 = [] {
    // UpdateLayeredWindow is not exported: no caller of the program needs
    // it, so those who look it up take their "missing" path.
    RegisterBuiltinModule(u"user32", {{"SetLayeredWindowAttributes", reinterpret_cast<void*>(&SetLayeredWindowAttributes)}});
    // The flat scroll bars, which programs look up in the common-controls
    // library before they use them.
#define FW_SYM(f) TBuiltinSymbol{#f, reinterpret_cast<void*>(&f)}
    RegisterBuiltinModule(u"comctl32",
                          {FW_SYM(InitializeFlatSB), FW_SYM(UninitializeFlatSB), FW_SYM(FlatSB_SetScrollProp),
                           FW_SYM(FlatSB_GetScrollProp), FW_SYM(FlatSB_ShowScrollBar), FW_SYM(FlatSB_SetScrollInfo),
                           FW_SYM(FlatSB_GetScrollInfo)});
#undef FW_SYM
    return true;
  }();
  (void)user32;
}

}  // namespace ui
