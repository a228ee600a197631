// Internal to platform/graphics: printer pages kept as vectors, for the PDF
// output. A printer DC with a vector page hands each drawing call to it in
// the page's pixel units, in the order drawn: rectangles, paths and strokes
// with their paint, text through a Cairo context, and pictures, each under
// the DC's clip. Pixel edges stay where the raster rules put them (a
// rectangle covers exactly its pixels, a one-pixel line the row or column
// it would colour, the last point of a line left out), so the page rendered
// at the printer's resolution without antialiasing is the raster page.
//
// A picture that recurs with the same pixels is one image in the document,
// at its own resolution. A call that cannot be a vector (a mix mode or
// raster operation that combines with what is on the page, a read of the
// page's pixels) draws on the page's pixels instead: the page so far is
// rendered into that call's area, the call draws there, and the area goes
// back onto the page as a picture; the rest of the page stays vectors.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/graphics/gdi/GdiPrivate.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gdi {

class VectorPage {
 public:
  // Pages of width x height pixels. Holds no pixels until a call needs them.
  VectorPage(Integer width, Integer height);
  ~VectorPage();
  VectorPage(const VectorPage&) = delete;
  VectorPage& operator=(const VectorPage&) = delete;

  // Whether pages of this size can be held (their pixels, when a call
  // needs them, within the layer's limits for a surface).
  static bool Fits(Integer width, Integer height);

  // Starts an empty page; the previous one must have been taken.
  void Begin();
  // The page drawn since Begin as a Cairo recording surface in pixels (the
  // caller's reference); null when no page was begun.
  cairo_surface_t* Take();

  // The pixels the fallback calls draw on: the page's size; what lies
  // outside the areas Render brought up to date means nothing.
  const std::shared_ptr<TSurfaceData>& Pixels() const { return pixels_; }

  // The context that draws on the page for a call of dc: user space in
  // surface pixels, clipped to dc's clip, antialiasing off. Valid until the
  // next Use, Keep or Take; a call that changes the clip or the matrix
  // saves and restores around its drawing.
  cairo_t* Use(const DcObj& dc);

  // The page so far rendered into the pixels of area (surface pixels).
  void Render(const TRect& area);
  // The pixels of area put onto the page as a picture over what is there.
  void Keep(const TRect& area);

  // The image for a picture of w x h pixels (0x00RRGGBB rows, top-down):
  // the same pixels give the same image while the document's latest
  // pictures (up to 64 MiB of them) include it.
  cairo_surface_t* Picture(const std::uint32_t* pixels, Integer w, Integer h);

 private:
  struct Kept {
    cairo_surface_t* image = nullptr;
    std::size_t bytes = 0;
    std::uint64_t order = 0;  // when it was first met
  };
  static constexpr std::size_t kKeptBytes = 64u << 20;  // the pictures kept for the document
  TRect Inside(const TRect& area) const;

  Integer width_, height_;
  std::shared_ptr<TSurfaceData> pixels_;
  cairo_surface_t* recording_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::optional<Region> clip_;  // the clip cr_ holds (surface pixels)
  std::unordered_multimap<std::uint64_t, Kept> pictures_;
  std::uint64_t nextPicture_ = 0;
  std::size_t keptBytes_ = 0;
};

// A raster call's stay on the pixels of a DC with a vector page: from
// construction the area holds the page so far; at destruction (after the
// call's pixels are written) it goes back onto the page as a picture. Does
// nothing for other DCs.
class RasterPatch {
 public:
  RasterPatch(const DcObj& dc, const TRect& surfaceArea);
  ~RasterPatch();
  RasterPatch(const RasterPatch&) = delete;
  RasterPatch& operator=(const RasterPatch&) = delete;
  // Only this part of the area changed (a flood fill's extent).
  void KeepOnly(const TRect& surfaceArea) { area_ = surfaceArea; }

 private:
  VectorPage* page_ = nullptr;
  TRect area_{};
};

// The vector forms of the rasteriser's calls for a DC with a vector page,
// in device pixels as the raster forms take them. Each returns false, having
// drawn nothing, when its call cannot be a vector on that DC (no vector
// page, or a mix mode, raster operation or paint that combines with the
// page); the caller then draws pixels.
bool VectorFillRects(DcObj& dc, const std::vector<TRect>& rects, const BrushObj* brush, int rop2);
bool VectorPatBlt(DcObj& dc, const TRect& r, Byte rop, const BrushObj* brush);
bool VectorPolylines(DcObj& dc, const std::vector<std::vector<TPoint>>& lines, bool closed);
bool VectorPolygons(DcObj& dc, const std::vector<std::vector<TPoint>>& polys);
bool VectorRectangle(DcObj& dc, const TRect& r);
bool VectorRoundShape(DcObj& dc, const TRect& box, Integer ew, Integer eh, bool ellipse);
struct BlitSource;
bool VectorBlit(DcObj& dc, const TRect& dstRect, bool dstMirrorX, bool dstMirrorY, const BlitSource* src, Byte rop);

}  // namespace gdi
