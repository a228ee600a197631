// Printer device contexts: a page area, the printer's resolution, and the
// surface or vector page its printer attaches.
#include "platform/graphics/gdi/PrinterDc.h"

#include "platform/graphics/gdi/GdiPrivate.h"
#include "platform/graphics/gdi/VectorPage.h"

namespace gdi {

namespace {

// Nothing to draw on: an empty surface, as a recording DC that does not draw.
std::shared_ptr<TSurfaceData> NoPage() { return NewSurface(0, 0, 32); }

}  // namespace

HDC CreatePrinterDC(Integer width, Integer height, int dpiX, int dpiY) {
  auto d = std::make_shared<DcObj>();
  d->dcKind = DcKind::Printer;
  InitDefaultState(d->st);
  d->surface = NoPage();
  d->area = TRect{0, 0, width, height};
  d->dpiX = dpiX;
  d->dpiY = dpiY;
  return ToHandle<HDC>(Register(d));
}

void SetPrinterDCPage(HDC dc, Integer width, Integer height, int dpiX, int dpiY, Integer offsetX, Integer offsetY) {
  auto d = GetDc(dc);
  if (!d || d->dcKind != DcKind::Printer) return;
  d->area = TRect{offsetX, offsetY, width - offsetX, height - offsetY};
  SetDcDpi(*d, dpiX, dpiY);
  d->st.clip.reset();
  MarkClipDirty(*d);
}

void AttachPrinterDCSurface(HDC dc, const TSurface& page, bool record) {
  auto d = GetDc(dc);
  if (!d || d->dcKind != DcKind::Printer) return;
  d->surface = page.IsNull() ? NoPage() : page.Data();
  d->vectors.reset();
  d->recording = record;
  if (!record) d->records.clear();
  MarkClipDirty(*d);
}

void AttachPrinterDCVectors(HDC dc, const std::shared_ptr<VectorPage>& page) {
  auto d = GetDc(dc);
  if (!d || d->dcKind != DcKind::Printer) return;
  d->vectors = page;
  d->surface = page ? page->Pixels() : NoPage();
  d->recording = false;
  d->records.clear();
  MarkClipDirty(*d);
}

}  // namespace gdi
