// PNG through libpng. Errors inside the library end in png_longjmp back to
// the setjmp of a small phase function that holds no C++ object; the callers
// own everything and free the library structures on every path.
#include <csetjmp>

#include "platform/graphics/codecs/CodecsInternal.h"

#include <png.h>

namespace codecs {
namespace {

struct PngState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  Bytes* out = nullptr;
  char message[200] = {};
};

// Keeps at most 199 bytes of the library message plus a terminator (a 250-byte message is cut to
// 199), then jumps back to the setjmp of whichever phase function is running.
void OnError(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngState*>(png_get_error_ptr(png));
  if (s && msg) {
    std::size_t n = std::strlen(msg);
    if (n >= sizeof s->message) n = sizeof s->message - 1;
    std::memcpy(s->message, msg, n);
    s->message[n] = 0;
  }
  png_longjmp(png, 1);
}
// Warnings are dropped; only errors end a decode or encode.
void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep dst, png_size_t n) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  // png_error never returns: it goes through OnError and longjmps, so the copy below runs only
  // when n bytes remain.
  if (n > s->size - s->pos) png_error(png, "unexpected end of data");
  std::memcpy(dst, s->data + s->pos, n);
  s->pos += n;
}

// The result is kBadPng alone, or kBadPng followed by " (message)" when OnError stored a message.
[[noreturn]] void RaisePng(const PngState& s) {
  std::string m = detail::kBadPng;
  if (s.message[0]) m += std::string(" (") + s.message + ")";
  detail::Fail(m);
}

// Frees the read structures on every exit. The info struct is passed only once it exists.
struct ReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadGuard() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

struct Header {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  bool alpha = false;
  std::size_t rowBytes = 0;
};

// The transforms must be registered before png_read_update_info, and rowBytes is taken after it,
// so it reflects the output layout. For example, 8-bit gray without tRNS becomes RGB with a 0xFF
// filler, which is 4 bytes per pixel.
bool PhaseReadInfo(png_structp png, png_infop info, Header& h) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Dimensions above kMaxSide make png_read_info fail, and the failure lands at the setjmp above.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  png_get_IHDR(png, info, &h.width, &h.height, &h.bitDepth, &h.colorType, &h.interlace, nullptr,
               nullptr);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (h.colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (h.colorType == PNG_COLOR_TYPE_GRAY && h.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  // Sixteen-bit samples are reduced to 8 bits, so every path ends at 8-bit BGR(A).
  if (h.bitDepth == 16) png_set_scale_16(png);
  if (h.colorType == PNG_COLOR_TYPE_GRAY || h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Alpha comes from a tRNS chunk or from the alpha bit of the colour type (GRAY_ALPHA,
  // RGB_ALPHA).
  h.alpha = trns || (h.colorType & PNG_COLOR_MASK_ALPHA) != 0;
  if (!h.alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image run the interlace passes itself, so each row pointer receives a complete
  // row.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  h.rowBytes = png_get_rowbytes(png, info);
  return true;
}

// The caller supplies one pointer per image row, each with room for rowBytes.
bool PhaseReadImage(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// ---- Writing --------------------------------------------------------------

void WriteData(png_structp png, png_bytep src, png_size_t n) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    s->out->insert(s->out->end(), src, src + n);
  } catch (...) {
    ok = false;   // never let the exception cross the library's frames
  }
  // The library error is raised only after the catch block has ended, so the longjmp starts from
  // plain code.
  if (!ok) png_error(png, "out of memory");
}
// The output is a byte vector in memory, so flushing has nothing to do.
void FlushData(png_structp) {}

struct WriteGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteGuard() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

struct WritePlan {
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<png_color> plte;
  std::vector<png_byte> trns;
};

// Rows hold one index byte per pixel for palette images and 4-byte pixels otherwise; the
// transforms set after png_write_info convert them.
bool PhaseWrite(png_structp png, png_infop info, const Image& img, const WritePlan& plan,
                png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.Width), static_cast<png_uint_32>(img.Height),
               plan.bitDepth, plan.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (plan.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, plan.plte.data(), static_cast<int>(plan.plte.size()));
    if (!plan.trns.empty())
      png_set_tRNS(png, info, plan.trns.data(), static_cast<int>(plan.trns.size()), nullptr);
  }
  png_write_info(png, info);
  if (plan.colorType == PNG_COLOR_TYPE_PALETTE) {
    // Packs the one-byte indices into samples of 1, 2 or 4 bits when the plan's depth is below 8.
    png_set_packing(png);
  } else {
    png_set_bgr(png);
    // On write, the filler call strips the fourth byte of each pixel, so plain RGB carries 3 bytes
    // per pixel.
    if (plan.colorType == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

Image DecodePng(const void* data, std::size_t size) {
  PngState st;
  st.data = static_cast<const std::uint8_t*>(data);
  // With null data the size is zero, so the first read fails.
  st.size = data ? size : 0;
  if (DetectFormat(data, size) != ImageFormat::Png) RaisePng(st);
  ReadGuard g;
  g.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, OnError, OnWarning);
  if (!g.png) RaisePng(st);
  g.info = png_create_info_struct(g.png);
  if (!g.info) RaisePng(st);
  png_set_read_fn(g.png, &st, ReadData);
  Header h;
  if (!PhaseReadInfo(g.png, g.info, h)) RaisePng(st);
  CheckImageSize(h.width, h.height);
  // Deflate cannot expand data more than about 1032 times: a header asking
  // for more pixels than the file could hold is refused before allocating.
  const int samples = h.colorType == PNG_COLOR_TYPE_RGB         ? 3
                    : h.colorType == PNG_COLOR_TYPE_RGB_ALPHA   ? 4
                    : h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA  ? 2
                                                                : 1;
  const std::uint64_t rawRow =
      (static_cast<std::uint64_t>(h.width) * samples * static_cast<unsigned>(h.bitDepth) + 7) / 8;
  // Example: an 8-bit RGB image 1000 by 1000 gives rawRow 3000, and 1000*3001/1040 = 2885, so a
  // file smaller than 2885 bytes is refused.
  if (static_cast<std::uint64_t>(h.height) * (rawRow + 1) / 1040 > size) RaisePng(st);
  // After the transforms every pixel must be 4 bytes; a width of 10 must give 40.
  if (h.rowBytes != static_cast<std::size_t>(h.width) * 4) RaisePng(st);
  Image img;
  img.Allocate(static_cast<int>(h.width), static_cast<int>(h.height), 0, 0, 0, 0);   // all rows get written
  std::vector<png_bytep> rows(h.height);
  for (png_uint_32 y = 0; y < h.height; ++y) rows[y] = img.Row(static_cast<int>(y));
  if (!PhaseReadImage(g.png, rows.data())) RaisePng(st);
  img.HasAlpha = h.alpha;
  img.Depth = h.alpha ? BitDepth::Bpp32 : BitDepth::Bpp24;
  return img;
}

Bytes EncodePng(const Image& image) {
  if (image.Empty()) detail::Fail("Cannot save an empty image");
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
    detail::Fail("Image pixel data does not match its size");
  const std::size_t n = static_cast<std::size_t>(image.Width) * image.Height;
  WritePlan plan;
  bool opaque = true;
  // Stops at the first pixel whose alpha is not 255.
  for (std::size_t i = 0; i < n && opaque; ++i) opaque = image.Pixels[i * 4 + 3] == 255;
  bool indexed = detail::IndicesMatch(image);
  if (indexed) {
    // The table and a single transparent entry must tell the whole alpha story.
    const int t = image.TransparentIndex;
    for (std::size_t i = 0; i < n && indexed; ++i)
      indexed = image.Pixels[i * 4 + 3] == (image.Indices[i] == t ? 0 : 255);
  }
  Bytes packedIndices;
  std::vector<png_bytep> rows(image.Height);
  if (indexed) {
    plan.colorType = PNG_COLOR_TYPE_PALETTE;
    const std::size_t entries = image.Palette.size();
    // The smallest depth that holds every index: 3 entries give 2 bits, 17 give 8.
    plan.bitDepth = entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
    for (const RgbQuad& q : image.Palette) plan.plte.push_back(png_color{q.R, q.G, q.B});
    if (image.TransparentIndex >= 0 && static_cast<std::size_t>(image.TransparentIndex) < entries) {
      // tRNS covers entries up to the transparent one; entries past its end are opaque under PNG
      // rules. For index 2 it holds {255, 255, 0}.
      plan.trns.assign(image.TransparentIndex + 1, 255);
      plan.trns[image.TransparentIndex] = 0;
    }
    for (int y = 0; y < image.Height; ++y)
      rows[y] = const_cast<png_bytep>(image.Indices.data() + static_cast<std::size_t>(y) * image.Width);
  } else {
    plan.colorType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < image.Height; ++y) rows[y] = const_cast<png_bytep>(image.Row(y));
  }
  Bytes out;
  PngState st;
  st.out = &out;
  WriteGuard g;
  g.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, OnError, OnWarning);
  // A failed create leaves the message empty, so only kBadPng is reported.
  if (!g.png) RaisePng(st);
  g.info = png_create_info_struct(g.png);
  if (!g.info) RaisePng(st);
  png_set_write_fn(g.png, &st, WriteData, FlushData);
  if (!PhaseWrite(g.png, g.info, image, plan, rows.data())) RaisePng(st);
  return out;
}

}  // namespace codecs
