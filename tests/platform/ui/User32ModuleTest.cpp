// The window layer's built-in "USER32" module: programs that look the
// layered-window functions up by name find SetLayeredWindowAttributes,
// which works on the window as a direct call does, and no
// UpdateLayeredWindow, so they take their path for a missing function.
#include <gtest/gtest.h>

#include "platform/core/DynLib.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class User32Module : public UiFixture {};

TEST_F(User32Module, ExportsSetLayeredWindowAttributesAndNotUpdateLayeredWindow) {
  TForm* f = newForm();
  show(f);
  SetWindowLongW(f->Handle(), GWL_EXSTYLE, GetWindowLongW(f->Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  using SetAttributes = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
  struct Case {
    const char16_t* module;
    BYTE alpha;
  };
  // The module answers under any case, with or without its extension.
  for (const Case& c : {Case{u"USER32.DLL", 128}, Case{u"user32", 77}, Case{u"User32.dll", 200}}) {
    const HMODULE user32 = GetModuleHandle(c.module);
    ASSERT_NE(user32, HMODULE(0)) << StringToUtf8(c.module);
    EXPECT_EQ(GetProcAddress(user32, u"UpdateLayeredWindow"), nullptr) << StringToUtf8(c.module);
    auto set = reinterpret_cast<SetAttributes>(GetProcAddress(user32, u"SetLayeredWindowAttributes"));
    ASSERT_NE(set, nullptr) << StringToUtf8(c.module);
    EXPECT_TRUE(set(f->Handle(), 0, c.alpha, LWA_ALPHA));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(f->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.alpha);
    EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  }
}

}  // namespace
