// The GTK 3 back end, as the rest of the window layer sees it: a maker and
// nothing of the toolkit (its types stay in GtkPrivate.h).
#pragma once

#include <memory>

#include "platform/ui/winsys/Backend.h"

namespace ui {

// Opens the display through GTK (X11 only, so that popups sit at screen
// coordinates). nullptr when no display can be opened: the caller then
// runs headless.
std::unique_ptr<IBackend> MakeGtkBackend();

}  // namespace ui
