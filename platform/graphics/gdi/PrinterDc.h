// Internal to platform/graphics: printer device contexts for the printer
// object. A printer DC reports a raster printer's device caps for its page
// (GetDeviceCaps), maps the fixed mapping modes at its resolution, refuses
// bitmaps, and keeps its handle and state across pages and documents;
// its printer attaches the page it draws on: pixels, a vector page (PDF
// output), or none while it records.
#pragma once

#include "platform/graphics/Gdi.h"

#include <memory>

namespace gdi {

// An information context for a page of width x height pixels: it measures
// text, and draws nothing until a page is attached.
HDC CreatePrinterDC(Integer width, Integer height, int dpiX, int dpiY);
// A new page size, resolution or printable offset (between documents);
// the clip goes. The DC's device area is the page less the offset on every
// side, placed at the offset on the surfaces attached (which are the whole
// page).
void SetPrinterDCPage(HDC dc, Integer width, Integer height, int dpiX, int dpiY, Integer offsetX = 0,
                      Integer offsetY = 0);
// The pixels drawn on (the page's size), or a null surface to draw nothing;
// with record set every call is logged instead (GetRecordedCalls).
void AttachPrinterDCSurface(HDC dc, const TSurface& page, bool record = false);
class VectorPage;
// Every call drawn from now on goes to page as vectors (its pixels are the
// DC's surface); a null page lets go of it and draws nothing.
void AttachPrinterDCVectors(HDC dc, const std::shared_ptr<VectorPage>& page);

}  // namespace gdi
