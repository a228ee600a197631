// Writes the seed corpus of the codec fuzz targets: small files of every
// form each decoder reads. Usage: make_codec_corpus <corpus folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/codecs/Codecs.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

using namespace codecs;

namespace {

// Set once by main from its only argument; every Save builds its path under it, so no seed may be
// written before main has set it.
std::string root;

// Creates the format's folder under root (an existing one is no error) and writes the bytes as
// binary. If the open or the write fails, it reports the path and ends the whole run with status 1
// rather than going on to the next seed.
void Save(const std::string& format, const std::string& name, const Bytes& data) {
  std::filesystem::create_directories(root + "/" + format);
  std::ofstream f(root + "/" + format + "/" + name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!f) {
    std::fputs(("cannot write " + format + "/" + name + "\n").c_str(), stderr);
    std::exit(1);
  }
}

// Fills a w by h image four bytes a pixel, reached through Row(y) plus 4 * x. The values wrap
// through the byte casts: for x ^ y = 13 the third byte is 260 cast to 4, and for x = 4, w = 9 the
// first is 4 * 255 / 9 = 113. Without alpha the fourth byte is 255 everywhere.
Image Picture(int w, int h, bool alpha) {
  Image img;
  img.Allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.Row(y) + 4 * x;
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 20);
      p[3] = alpha ? static_cast<std::uint8_t>((x + y) * 30) : 255;
    }
  img.HasAlpha = alpha;
  return img;
}

// colours must be at least 1, since each index is taken modulo it. Index i gets (i * 7) % colours,
// so 2 colours alternate 0, 1, 0, and so on.
Image Indexed(int w, int h, int colours) {
  Image img = Picture(w, h, false);
  for (int i = 0; i < colours; ++i)
    img.Palette.push_back(RgbQuad{static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i * 20),
                                  static_cast<std::uint8_t>(i * 90), 0});
  img.Indices.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < img.Indices.size(); ++i) {
    img.Indices[i] = static_cast<std::uint8_t>((i * 7) % colours);
    const RgbQuad& q = img.Palette[img.Indices[i]];
    // The chosen palette entry is copied into the first three bytes in B, G, R order so the pixels
    // agree with the indices; the fourth byte keeps Picture's 255.
    img.Pixels[i * 4] = q.B;
    img.Pixels[i * 4 + 1] = q.G;
    img.Pixels[i * 4 + 2] = q.R;
  }
  return img;
}

// Little-endian byte writer whose calls chain. u8 keeps the low 8 bits; u16 writes the low byte
// first and u32 the low half first, so u32(0x11223344) appends 44 33 22 11.
struct W {
  Bytes b;
  W& u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); return *this; }
  W& u16(unsigned v) { u8(v & 0xFF); return u8(v >> 8); }
  W& u32(std::uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
  W& raw(std::initializer_list<unsigned> l) { for (unsigned v : l) u8(v); return *this; }
  W& add(const Bytes& o) { b.insert(b.end(), o.begin(), o.end()); return *this; }
};

// Puts the 14-byte file header before a DIB: the two magic letters, the total size 14 + dib size,
// a zero, and the pixel offset 14 + headerBytes. headerBytes must count the info header plus any
// palette; for rle8, 40 + 16 gives 70.
Bytes Bmp(const Bytes& dib, std::uint32_t headerBytes) {
  W w;
  w.raw({'B', 'M'}).u32(static_cast<std::uint32_t>(14 + dib.size())).u32(0).u32(14 + headerBytes).add(dib);
  return w.b;
}

// Writes 40 bytes in field order: size, width, height, one plane, bits, compression, three zero
// fields, colours used and a final zero. A negative height is stored as its two's complement. With
// size 124 only these 40 bytes are written, and the caller pads the rest.
void Info(W& w, std::int32_t width, std::int32_t height, unsigned bits, unsigned comp,
          std::uint32_t used, std::uint32_t size = 40) {
  w.u32(size).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(1)
      .u16(bits).u32(comp).u32(0).u32(0).u32(0).u32(used).u32(0);
}

// The encoder covers every depth; the hand-built headers add the run-length compressions, a
// negative height, the 12-byte core header and the 124-byte header with masks.
void BmpSeeds() {
  Save("bmp", "1bit.bmp", EncodeBmp(Indexed(9, 5, 2), BitDepth::Bpp1));
  Save("bmp", "4bit.bmp", EncodeBmp(Indexed(9, 5, 16), BitDepth::Bpp4));
  Save("bmp", "8bit.bmp", EncodeBmp(Indexed(9, 5, 100), BitDepth::Bpp8));
  Save("bmp", "15bit.bmp", EncodeBmp(Picture(9, 5, false), BitDepth::Bpp15));
  Save("bmp", "16bit.bmp", EncodeBmp(Picture(9, 5, false), BitDepth::Bpp16));
  Save("bmp", "24bit.bmp", EncodeBmp(Picture(9, 5, false), BitDepth::Bpp24));
  Save("bmp", "32bit.bmp", EncodeBmp(Picture(9, 5, true), BitDepth::Bpp32));
  Save("bmp", "8bit.dib", EncodeDib(Indexed(6, 3, 30), BitDepth::Bpp8));
  Save("bmp", "16bit.dib", EncodeDib(Picture(6, 3, false), BitDepth::Bpp16));
  {
    W w;
    Info(w, 6, 3, 8, 1, 4);
    w.raw({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0});
    w.raw({3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1});
    Save("bmp", "rle8.bmp", Bmp(w.b, 40 + 16));
  }
  {
    W w;
    Info(w, 5, -2, 4, 2, 4);
    w.raw({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0});
    w.raw({5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1});
    Save("bmp", "rle4.bmp", Bmp(w.b, 40 + 16));
  }
  {
    W w;
    // A 12-byte core header uses 16-bit width, height, planes and bits. The 18 passed to Bmp makes
    // pixel data start 18 bytes into the DIB.
    w.u32(12).u16(3).u16(2).u16(1).u16(1).raw({0, 0, 255, 0, 255, 0, 0xA0, 0, 0, 0, 0x40, 0, 0, 0});
    Save("bmp", "core.bmp", Bmp(w.b, 18));
  }
  {
    W w;
    // The four 32-bit masks follow Info's 40 bytes.
    Info(w, 2, -2, 32, 3, 0, 124);
    w.u32(0xFF).u32(0xFF00).u32(0xFF0000).u32(0xFF000000);
    while (w.b.size() < 124) w.u8(0);
    w.raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Save("bmp", "v5.bmp", Bmp(w.b, 124));
  }
}

void IcoSeeds() {
  Save("ico", "two.ico", EncodeIcon({Picture(16, 16, true), Picture(8, 8, false)}));
  W dib;
  Info(dib, 4, 4, 4, 0, 0);
  for (int i = 0; i < 16; ++i) dib.raw({unsigned(i * 16), unsigned(i * 8), 255, 0});
  dib.raw({0x12, 0x01, 0, 0, 0x22, 0x10, 0, 0, 0x20, 0, 0, 0, 0x80, 0, 0, 0});
  W ico;
  // The 6-byte directory header (type 1, one entry) and one 16-byte entry come to 22, the offset
  // given, so the image follows the entry directly.
  ico.u16(0).u16(1).u16(1).raw({4, 2, 16, 0}).u16(1).u16(4).u32(static_cast<std::uint32_t>(dib.b.size())).u32(22).add(dib.b);
  Save("ico", "4bit.ico", ico.b);
  const Bytes png = EncodePng(Picture(6, 6, true));
  W cur;
  // Type 2 makes this a cursor, whose entry holds a hotspot (3, 4) in place of planes and bit
  // count; its image is a whole PNG file.
  cur.u16(0).u16(2).u16(1).raw({6, 6, 0, 0}).u16(3).u16(4).u32(static_cast<std::uint32_t>(png.size())).u32(22).add(png);
  Save("ico", "png.cur", cur.b);
}

// Compresses a 16 by 16 four-component image into memory with libjpeg. jpeg_set_defaults must
// follow in_color_space, because the defaults are derived from it; the YCCK switch and the Adobe
// marker are set only when adobe is true.
Bytes CmykJpeg(bool adobe) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // libjpeg allocates buf and sets size as it compresses; the bytes are copied into out before buf
  // is freed.
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  if (adobe) jpeg_set_colorspace(&c, JCS_YCCK);
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::uint8_t row[16 * 4];
  while (c.next_scanline < c.image_height) {
    // Each value wraps through the byte cast: i * 4 + scanline * 9.
    for (int i = 0; i < 64; ++i) row[i] = static_cast<std::uint8_t>(i * 4 + c.next_scanline * 9);
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  Bytes out(buf, buf + size);
  std::free(buf);
  jpeg_destroy_compress(&c);
  return out;
}

void JpegSeeds() {
  Save("jpeg", "baseline.jpg", EncodeJpeg(Picture(20, 12, false), {75, false, false}));
  Save("jpeg", "progressive.jpg", EncodeJpeg(Picture(20, 12, false), {75, false, true}));
  Save("jpeg", "grey.jpg", EncodeJpeg(Picture(20, 12, false), {75, true, false}));
  Save("jpeg", "ycck-adobe.jpg", CmykJpeg(true));
  Save("jpeg", "cmyk-plain.jpg", CmykJpeg(false));
}

// libpng write callback that appends to the Bytes that png_set_write_fn registered as the io
// pointer; the flush has nothing to do for memory.
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

// Feeds rows straight to libpng, so the depth, type and interlacing are set here rather than by
// EncodePng.
Bytes RawPng(int w, int h, int type, int depth, bool interlace, const Bytes& rows) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, w, h, depth, type, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> r;
  // rows must hold h equal rows: for rgba16, 3 pixels times 4 channels times 2 bytes is 24 a row
  // and 96 in all; for grey1, 10 one-bit pixels round up to 2 bytes a row.
  const std::size_t stride = rows.size() / h;
  for (int y = 0; y < h; ++y) r.push_back(const_cast<png_bytep>(rows.data() + y * stride));
  png_write_image(png, r.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void PngSeeds() {
  Save("png", "rgba.png", EncodePng(Picture(10, 7, true)));
  Save("png", "rgb.png", EncodePng(Picture(10, 7, false)));
  Image pal = Indexed(10, 7, 5);
  pal.TransparentIndex = 2;
  // Pixels with index 2 get alpha 0 and all others 255, so alpha agrees with TransparentIndex.
  for (std::size_t i = 0; i < pal.Indices.size(); ++i) pal.Pixels[i * 4 + 3] = pal.Indices[i] == 2 ? 0 : 255;
  Save("png", "palette.png", EncodePng(pal));
  Bytes rows16(4 * 3 * 8);
  for (std::size_t i = 0; i < rows16.size(); ++i) rows16[i] = static_cast<std::uint8_t>(i * 13);
  Save("png", "rgba16.png", RawPng(3, 4, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, rows16));
  Save("png", "grey1.png", RawPng(10, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0xA5, 0x40, 0x3C, 0x80}));
  Bytes rgb(9 * 9 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
  Save("png", "interlaced.png", RawPng(9, 9, PNG_COLOR_TYPE_RGB, 8, true, rgb));
}

// giflib output callback appending to the Bytes given as UserData to EGifOpen; returning n reports
// every byte written.
int GifWriteFn(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// Writes one image of w by h at (left, top) on an sw by sh screen with a four-colour global map.
// When transparent is 0 or more, a graphics control extension naming that index comes before the
// image. Pixel (x + 3y) % 4 uses all four colours, so row 1 starts 3, 0, 1, 2.
Bytes Gif(int sw, int sh, int left, int top, int w, int h, bool interlace, int transparent) {
  static const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, GifWriteFn, &err);
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, sw, sh, 2, 0, map);
  if (transparent >= 0) {
    GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 10, transparent};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  EGifPutImageDesc(gif, left, top, w, h, interlace, nullptr);
  std::vector<GifPixelType> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[x] = static_cast<GifPixelType>((x + 3 * y) % 4);
    EGifPutLine(gif, row.data(), w);
  }
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

void GifSeeds() {
  Save("gif", "plain.gif", Gif(8, 6, 0, 0, 8, 6, false, -1));
  Save("gif", "offset-transparent.gif", Gif(10, 8, 2, 1, 5, 4, false, 3));
  Save("gif", "interlaced.gif", Gif(4, 12, 0, 0, 4, 12, true, 0));
}

}  // namespace

// Exactly one argument is required, or it prints the usage and returns 2. Otherwise every family
// is written in turn, and any failed Save ends the run with status 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_codec_corpus <corpus folder>\n", stderr);
    return 2;
  }
  root = argv[1];
  BmpSeeds();
  IcoSeeds();
  JpegSeeds();
  PngSeeds();
  GifSeeds();
  return 0;
}
