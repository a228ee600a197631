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
// A context on a layer surface that covers the DC's whole surface in its
// coordinates (a printer's text layer), with the same user space and clip
// as CreateCairoContext gives over the canvas.
cairo_t* CreateLayerContext(const DeviceCanvas& canvas, cairo_surface_t* layer);

}  // namespace gdi
