// Internal to platform/ui (the layer and its back ends): registering a window
// class the layer or a control provides itself, from the function that
// makes sure the class exists before its first window.
//
// RegisterClassOnce registers `wc` unless a class of its name (letter case
// ignored) is registered already, so such a function may run any number of
// times: the first registration of a name stays as it was, whoever made it,
// and a class unregistered meanwhile is registered again. It answers whether
// this call registered the class (false for a class without a name). Main
// thread only, as the window layer is.
#pragma once

#include "platform/ui/Windows.h"

namespace ui {

bool RegisterClassOnce(const WNDCLASSW& wc);

}  // namespace ui
