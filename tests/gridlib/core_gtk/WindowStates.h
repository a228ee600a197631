// The window manager hints the toolkit set on a window, as the X server
// holds them (kept apart: the X headers' macros clash with the framework's
// names).
#pragma once

#include <gdk/gdk.h>
#include <string>
#include <vector>

namespace gtktest {
// The names of the _NET_WM_STATE atoms of the window (empty without any).
std::vector<std::string> WindowStates(GdkWindow* Window);
// True when the server stacks Upper's top-level window above Lower's.
bool StackedAbove(GdkWindow* Upper, GdkWindow* Lower);
}  // namespace gtktest
