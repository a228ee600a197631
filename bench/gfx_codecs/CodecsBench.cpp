// JPEG and PNG loading through the codecs against the same work done by
// calling libjpeg and libpng directly (same output: 32-bit BGRA rows in a
// fresh buffer per load).
#include <benchmark/benchmark.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/graphics/codecs/Codecs.h"

#include <jpeglib.h>
#include <png.h>

using namespace codecs;

namespace {

// Photograph-like content: smooth shading with some fine texture.
Image Scene(int w, int h) {
  Image img;
  img.Allocate(w, h);
  // The fixed seed makes every run build the same pixels, so each size always yields the same
  // encoded files for both the codecs and the library cases.
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // One linear congruential step per pixel; bits 16 to 19 of the state become noise in -8..7,
      // e.g. (seed >> 16) & 15 = 3 gives -5.
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>((seed >> 16) & 15) - 8;
      std::uint8_t* p = img.Row(y) + 4 * x;
      // Values are clamped to 0..255 before narrowing, so shading plus noise cannot wrap around a
      // byte.
      auto clamp = [](double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      // Byte 0 carries the smooth sine-cosine shading, bytes 1 and 2 linear ramps across x and
      // down y; the fourth byte of each pixel is not written here.
      p[0] = clamp(128 + 90 * std::sin(x * 0.013) * std::cos(y * 0.021) + noise);
      p[1] = clamp(255.0 * x / w + noise);
      p[2] = clamp(220 - 160.0 * y / h + noise);
    }
  return img;
}

struct Inputs {
  Bytes jpeg, png;
};

// Encodes each size once and caches both files, so encoding stays out of timing and every case of
// a size decodes the same bytes; std::map keeps returned references valid when later sizes are
// added.
const Inputs& InputsFor(int w, int h) {
  static std::map<std::pair<int, int>, Inputs> cache;
  auto it = cache.find({w, h});
  if (it == cache.end()) {
    const Image img = Scene(w, h);
    it = cache.emplace(std::pair{w, h}, Inputs{EncodeJpeg(img, {85, false, false}), EncodePng(img)}).first;
  }
  return it->second;
}

// Registers every case at four sizes, 64x64 up to 1920x1080, as (width, height) read back through
// range(0) and range(1).
void Sizes(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{64, 64}, std::pair{320, 240}, std::pair{640, 480}, std::pair{1920, 1080}})
    b->Args({w, h});
}

void BM_JpegLoad_Codecs(benchmark::State& state) {
  const Bytes& data = InputsFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).jpeg;
  for (auto _ : state) {
    // The decoded image is a fresh allocation each iteration, as the library cases allocate their
    // buffer inside the loop too.
    Image img = DecodeJpeg(data.data(), data.size());
    benchmark::DoNotOptimize(img.Pixels.data());
  }
}
BENCHMARK(BM_JpegLoad_Codecs)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_JpegLoad_Library(benchmark::State& state) {
  const Bytes& data = InputsFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).jpeg;
  for (auto _ : state) {
    // The decompressor is created and destroyed per iteration, so per-load setup counts on both
    // sides.
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, data.data(), data.size());
    jpeg_read_header(&c, TRUE);
    // JCS_EXT_BGRA makes libjpeg emit 4 bytes per pixel like the codecs output; it has to be set
    // after jpeg_read_header and before jpeg_start_decompress.
    c.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&c);
    Bytes pixels(static_cast<std::size_t>(c.output_width) * c.output_height * 4);
    while (c.output_scanline < c.output_height) {
      // Each scanline lands directly in its row: row y starts at y * width * 4, e.g. 2560-byte
      // steps at width 640.
      JSAMPROW row = pixels.data() + static_cast<std::size_t>(c.output_scanline) * c.output_width * 4;
      jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_JpegLoad_Library)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_PngLoad_Codecs(benchmark::State& state) {
  const Bytes& data = InputsFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).png;
  for (auto _ : state) {
    Image img = DecodePng(data.data(), data.size());
    benchmark::DoNotOptimize(img.Pixels.data());
  }
}
BENCHMARK(BM_PngLoad_Codecs)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// Read cursor over the cached PNG bytes, handed to libpng as its io pointer.
struct MemReader {
  const Bytes* data;
  std::size_t pos;
};
// libpng read callback: copies the next n bytes and advances pos, so successive calls consume the
// file in order.
void ReadMem(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<MemReader*>(png_get_io_ptr(png));
  std::memcpy(out, r->data->data() + r->pos, n);
  r->pos += n;
}

void BM_PngLoad_Library(benchmark::State& state) {
  const Bytes& data = InputsFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).png;
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // pos restarts at 0 each iteration because every read advances it.
    MemReader r{&data, 0};
    png_set_read_fn(png, &r, ReadMem);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // png_set_bgr and png_set_filler turn RGB into BGRA-ordered 4-byte pixels with 0xFF after the
    // colour bytes; png_read_update_info applies them before any row is read.
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    Bytes pixels(static_cast<std::size_t>(w) * h * 4);
    // png_read_image wants one pointer per row; each points into the single contiguous buffer at y
    // * w * 4.
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PngLoad_Library)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
