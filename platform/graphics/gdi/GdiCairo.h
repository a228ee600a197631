// Internal to platform/graphics: Cairo over a device canvas, for the units
// that draw text and GDI+ shapes with Cairo inside the graphics library (it
// names Cairo's types; the public headers name none).
#pragma once

#include <cairo.h>

#include "platform/graphics/gdi/GdiDevice.h"

namespace gdi {

// A Cairo context over the canvas: user space is the DC's device space, the
// clip is the DC's. Destroy it (cairo_destroy) before the canvas goes.
cairo_t* CreateCairoContext(const DeviceCanvas& canvas);
// A context on the vector page of a printer DC (gdi/VectorPage.h) for one
// call: user space the DC's device space, clipped to the DC's clip and to
// deviceBounds; null for a DC without one. EndVectorContext gives it back
// (the page keeps the context).
cairo_t* BeginVectorContext(HDC dc, const TRect& deviceBounds);
void EndVectorContext(cairo_t* cr);

}  // namespace gdi
