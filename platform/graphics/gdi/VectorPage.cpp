// The vector page: its recording, its clip, the pixels of the fallback
// calls, and the document's pictures.
#include "platform/graphics/gdi/VectorPage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gdi {

namespace {

// FNV-1a over the picture's size and pixels.
std::uint64_t PictureHash(const std::uint32_t* px, Integer w, Integer h) {
  // The mixing starts from the standard FNV-1a 64-bit offset basis, and each mix XORs in one value
  // and then multiplies by the FNV prime.
  std::uint64_t v = 1469598103934665603ull;
  auto mix = [&](std::uint64_t x) {
    v ^= x;
    v *= 1099511628211ull;
  };
  // Width and height go in first, so a 2 x 8 and a 4 x 4 picture made of the same sixteen words
  // feed different sequences into the hash.
  mix(static_cast<std::uint64_t>(w));
  mix(static_cast<std::uint64_t>(h));
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Only the low 24 bits of each word are hashed, which matches Picture's comparison: the top byte
  // of an RGB24 word is unused and may differ between equal pictures.
  for (std::size_t i = 0; i < n; ++i) mix(px[i] & 0xFFFFFFu);
  return v;
}

// An RGB24 image holding w x h pixels of rows that start stride words apart.
cairo_surface_t* ImageOf(const std::uint32_t* px, Integer w, Integer h, std::ptrdiff_t stride) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // A surface in an error state is handed back without any copying; VectorBlit checks the status
  // of what Picture returns.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int to = cairo_image_surface_get_stride(image);
  // The source stride counts 32-bit words while `to` counts bytes, so each row copies exactly w *
  // 4 bytes. The flush before and the mark_dirty after are what cairo requires around direct
  // writes to image data.
  for (Integer y = 0; y < h; ++y)
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * to, px + y * stride, static_cast<std::size_t>(w) * 4);
  cairo_surface_mark_dirty(image);
  return image;
}

}  // namespace

VectorPage::VectorPage(Integer width, Integer height) : width_(width), height_(height) {
  // Zeroed pages from the system: only the areas fallback calls touch are
  // ever written, so a page of pixels costs nothing until then.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  Byte* memory = static_cast<Byte*>(std::calloc(static_cast<std::size_t>(height) * stride + 16, 1));
  // A failed allocation throws rather than leaving pixels_ unset.
  if (!memory) throw std::bad_alloc();
  // The deleter frees the calloc'd block together with the descriptor, so the pixel memory lives
  // as long as any shared owner of pixels_.
  pixels_ = std::shared_ptr<TSurfaceData>(new TSurfaceData, [memory](TSurfaceData* s) {
    std::free(memory);
    delete s;
  });
  pixels_->width = width;
  pixels_->height = height;
  pixels_->bpp = 32;
  pixels_->stride = static_cast<std::ptrdiff_t>(stride);
  pixels_->top = memory;
  pixels_->dibBits = memory;
}

VectorPage::~VectorPage() {
  if (cr_) cairo_destroy(cr_);
  if (recording_) cairo_surface_destroy(recording_);
  for (auto& [hash, kept] : pictures_) cairo_surface_destroy(kept.image);
}

bool VectorPage::Fits(Integer width, Integer height) {
  // The product is taken in 64 bits so that width * height * 4 cannot overflow before it is
  // compared.
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<std::int64_t>(width) * height * 4 <= kMaxBytes;
}

// Begin drops any earlier recording and context without handing them out. Resetting clip_ makes
// the next Use apply the clip to the new context.
void VectorPage::Begin() {
  if (cr_) cairo_destroy(cr_);
  if (recording_) cairo_surface_destroy(recording_);
  const cairo_rectangle_t extents{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
  recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cr_ = cairo_create(recording_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  clip_.reset();
}

// The caller now owns the returned recording. Until the next Begin, Use returns null and Keep does
// nothing.
cairo_surface_t* VectorPage::Take() {
  if (cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  clip_.reset();
  cairo_surface_t* page = recording_;
  recording_ = nullptr;
  return page;
}

cairo_t* VectorPage::Use(const DcObj& dc) {
  if (!cr_) return nullptr;
  const Region& clip = dc.EffectiveClip();
  if (!clip_ || !(*clip_ == clip)) {
    // The clip is rebuilt only when the DC's effective clip differs from the cached one. Any
    // leftover path is cleared first so that it does not join the clip rectangles.
    cairo_reset_clip(cr_);
    cairo_new_path(cr_);
    for (const TRect& r : clip.Rects()) cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr_);
    clip_ = clip;
  }
  return cr_;
}

TRect VectorPage::Inside(const TRect& a) const {
  return TRect{std::max<Integer>(a.Left, 0), std::max<Integer>(a.Top, 0), std::min(a.Right, width_),
               std::min(a.Bottom, height_)};
}

// Render paints the area white and then replays the recording over it. With area (10,20)-(30,40),
// a 20 x 20 target starts at row 20, column 10, and the offset (-10,-20) puts page point (10,20)
// on its first pixel.
void VectorPage::Render(const TRect& area) {
  const TRect a = Inside(area);
  if (a.Left >= a.Right || a.Top >= a.Bottom) return;
  for (Integer y = a.Top; y < a.Bottom; ++y) FillPixels(pixels_->Row32(y) + a.Left, a.Width(), 0xFFFFFFu);
  if (recording_) {
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels_->Row32(a.Top) + a.Left), CAIRO_FORMAT_RGB24, a.Width(), a.Height(),
        static_cast<int>(pixels_->stride));
    cairo_t* c = cairo_create(target);
    cairo_set_source_surface(c, recording_, -a.Left, -a.Top);
    cairo_paint(c);
    cairo_destroy(c);
    // Finishing completes cairo's writes into memory the surface does not own before that memory
    // is read.
    cairo_surface_finish(target);
    cairo_surface_destroy(target);
  }
  // Pixel words keep their unused top byte at zero, as the layer writes them.
  for (Integer y = a.Top; y < a.Bottom; ++y) {
    std::uint32_t* row = pixels_->Row32(y);
    for (Integer x = a.Left; x < a.Right; ++x) row[x] &= 0xFFFFFFu;
  }
}

void VectorPage::Keep(const TRect& area) {
  const TRect a = Inside(area);
  if (!cr_ || a.Left >= a.Right || a.Top >= a.Bottom) return;
  // Dividing the byte stride by 4 gives the stride in words that ImageOf expects.
  cairo_surface_t* image = ImageOf(pixels_->Row32(a.Top) + a.Left, a.Width(), a.Height(), pixels_->stride / 4);
  cairo_save(cr_);
  // The reset clip lets the whole patch land whatever the DC clip is. The restore then brings the
  // old clip back, so clip_ stays accurate.
  cairo_reset_clip(cr_);
  cairo_set_source_surface(cr_, image, a.Left, a.Top);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr_, a.Left, a.Top, a.Width(), a.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(image);
}

// The returned image belongs to the page and is reused for identical pixels, found by hash and
// then by a full comparison.
cairo_surface_t* VectorPage::Picture(const std::uint32_t* px, Integer w, Integer h) {
  const std::uint64_t hash = PictureHash(px, w, h);
  auto same = [&](cairo_surface_t* image) {
    if (cairo_image_surface_get_width(image) != w || cairo_image_surface_get_height(image) != h) return false;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (Integer y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (Integer x = 0; x < w; ++x)
        if ((row[x] & 0xFFFFFFu) != (px[y * w + x] & 0xFFFFFFu)) return false;
    }
    return true;
  };
  // A multimap keeps every picture whose hash collides; only the pixel comparison decides whether
  // two pictures are the same.
  auto [first, last] = pictures_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (same(it->second.image)) return it->second.image;
  Kept k;
  k.image = ImageOf(px, w, h, w);
  k.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  // Order serves both as the age used for eviction and as the number that makes the id unique.
  k.order = ++nextPicture_;
  // The PDF writer embeds an image once for every use that names it so.
  const std::string id = "ferrowick-picture-" + std::to_string(k.order);
  auto* copy = static_cast<unsigned char*>(std::malloc(id.size()));
  // If the copy cannot be allocated, the picture simply goes without an id. Otherwise cairo frees
  // the copy with std::free when it drops the data.
  if (copy) {
    std::memcpy(copy, id.data(), id.size());
    cairo_surface_set_mime_data(k.image, CAIRO_MIME_TYPE_UNIQUE_ID, copy, id.size(), std::free, copy);
  }
  cairo_surface_t* image = k.image;
  keptBytes_ += k.bytes;
  pictures_.emplace(hash, k);
  // A document of many pictures keeps the latest ones only: a picture met
  // again after it went is written again.
  while (keptBytes_ > kKeptBytes && pictures_.size() > 1) {
    auto oldest = pictures_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->second.order < oldest->second.order) oldest = it;
    if (oldest->second.image == image) break;
    keptBytes_ -= oldest->second.bytes;
    cairo_surface_destroy(oldest->second.image);
    pictures_.erase(oldest);
  }
  return image;
}

// Without a vector page, page_ stays null and the destructor does nothing. Otherwise the area is
// rendered first so that a raster call draws over what the page already shows. The patch does not
// own the page.
RasterPatch::RasterPatch(const DcObj& dc, const TRect& surfaceArea) : area_(surfaceArea) {
  if (!dc.vectors) return;
  page_ = dc.vectors.get();
  page_->Render(area_);
}

RasterPatch::~RasterPatch() {
  // The pixels the fallback left behind are stamped back into the recording as an image.
  if (page_) page_->Keep(area_);
}

}  // namespace gdi
