// Image decoders and encoders shared by the picture classes: BMP/DIB, ICO/CUR,
// JPEG, PNG and GIF. Everything here works on plain memory and a neutral
// image type; nothing depends on a drawing back end.
//
// Untrusted input: every decoder checks each offset and length against the
// data it was given, refuses images beyond kMaxSide pixels a side or
// kMaxPixelBytes of decoded pixels, refuses compressed images (run-length
// bitmaps, PNG, GIF) that declare more pixels than their data could draw
// (a blank canvas of up to a million pixels always passes), so that a small
// file never costs more than a few megabytes, and reports any fault by raising
// EInvalidGraphic (EJPEG for faults the JPEG library reports). Nothing is
// written outside the output, nothing leaks when a decoder raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"

// Raised for picture data that cannot be decoded or encoded.
DECLARE_EXCEPTION(EInvalidGraphic, Exception)
// Raised for faults the JPEG library reports ("JPEG error #<code>").
DECLARE_EXCEPTION(EJPEG, EInvalidGraphic)

namespace codecs {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kMaxSide = 32768;                            // pixels, either side
inline constexpr std::uint64_t kMaxPixelBytes = 256ull << 20;     // Width * Height * 4

// Formats recognised by their leading bytes.
enum class ImageFormat { Unknown, Bmp, Ico, Cur, Jpeg, Png, Gif, Wmf, Emf };

// The format the data starts with; Unknown when too short or unrecognised.
ImageFormat DetectFormat(const void* data, std::size_t size);

// Bits per pixel of a source (or wanted for a BMP). Bpp15 is 16-bit 5-5-5,
// Bpp16 is 16-bit 5-6-5.
enum class BitDepth : std::uint8_t {
  Bpp1 = 1, Bpp4 = 4, Bpp8 = 8, Bpp15 = 15, Bpp16 = 16, Bpp24 = 24, Bpp32 = 32
};

// One colour-table entry in the memory order of a BMP colour table.
struct RgbQuad {
  std::uint8_t B = 0, G = 0, R = 0, Reserved = 0;
  friend constexpr bool operator==(const RgbQuad& a, const RgbQuad& b) {
    return a.B == b.B && a.G == b.G && a.R == b.R;  // Reserved carries no colour
  }
};

// The neutral image every decoder produces and every encoder takes.
//
// Pixels: Width * Height pixels, rows top to bottom, 4 bytes each in the
// order blue, green, red, alpha. Alpha is straight (not premultiplied);
// opaque sources have alpha 255 everywhere.
//
// For sources with a colour table (1, 4 and 8 bits, GIF) Palette holds the
// table and Indices one table index per pixel (same order as Pixels), so that
// saving at the source's depth keeps the table and the exact indices (a
// monochrome bitmap stays monochrome, duplicate table entries stay apart).
// Encoders trust an index only while Pixels still shows that entry's colour,
// so editing Pixels alone is safe.
struct Image {
  int Width = 0;
  int Height = 0;
  Bytes Pixels;
  BitDepth Depth = BitDepth::Bpp32;   // the source's depth
  bool HasAlpha = false;              // some pixel may be less than opaque
  std::vector<RgbQuad> Palette;
  Bytes Indices;
  int TransparentIndex = -1;          // table entry shown transparent (GIF, PNG), -1 none

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // Sets the size and fills every pixel with (b, g, r, a); drops the table.
  // Raises EInvalidGraphic for sizes beyond the limits.
  void Allocate(int width, int height, std::uint8_t b = 0, std::uint8_t g = 0, std::uint8_t r = 0,
                std::uint8_t a = 255);
  std::uint8_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * 4; }
  const std::uint8_t* Row(int y) const {
    return Pixels.data() + static_cast<std::size_t>(y) * Width * 4;
  }
  bool HasIndices() const {
    return !Palette.empty() && Indices.size() == static_cast<std::size_t>(Width) * Height;
  }
};

// Raises EInvalidGraphic unless width x height is within the limits.
void CheckImageSize(std::int64_t width, std::int64_t height);

// ---- BMP and DIB ----------------------------------------------------------
// Reads BITMAPCOREHEADER, BITMAPINFOHEADER (and its 52/56-byte and OS/2 64-byte
// variants), BITMAPV4HEADER and BITMAPV5HEADER; 1, 4, 8, 16, 24 and 32 bits;
// BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS (and BI_ALPHABITFIELDS); bottom-up and
// top-down rows. 32-bit BI_RGB data keeps its fourth byte as alpha unless that
// byte is 0 in every pixel (then the image is opaque). Pixels an RLE stream
// skips take table entry 0.

// A BMP file (BITMAPFILEHEADER first).
Image DecodeBmp(const void* data, std::size_t size);
// A packed DIB (header, masks, colour table, bits; no file header), the form of
// the clipboard and of DIB blobs.
Image DecodeDib(const void* data, std::size_t size);

// Writes an uncompressed bottom-up BMP with a BITMAPINFOHEADER at the given
// depth. 1, 4 and 8 bits keep the image's colour table when it fits (else a
// table is made: black and white, the 16 standard colours, or the image's own
// colours / a colour cube) and map other colours to the nearest entry;
// Bpp15 writes BI_RGB 5-5-5, Bpp16 BI_BITFIELDS 5-6-5, Bpp32 keeps alpha in
// the fourth byte.
Bytes EncodeBmp(const Image& image, BitDepth depth);
Bytes EncodeDib(const Image& image, BitDepth depth);

// ---- ICO and CUR ------------------------------------------------------------
struct IconEntry {
  // Colours with alpha: the entry's own alpha (32 bits, PNG) or, without one,
  // 0 where the AND mask is set. Colour values under a transparent pixel are
  // kept as stored (the XOR bitmap).
  Image Color;
  // The AND mask as a monochrome image (index 1 = transparent), the size of
  // Color; derived from alpha for PNG entries.
  Image Mask;
  bool IsPng = false;
  int HotSpotX = 0, HotSpotY = 0;     // cursors only
};

struct IconFile {
  bool Cursor = false;
  std::vector<IconEntry> Entries;     // in file order, never empty
};

IconFile DecodeIcon(const void* data, std::size_t size);
// The entry whose size is nearest the wanted size (ties go to the larger),
// the deepest of equal sizes.
std::size_t PickIconEntry(const IconFile& icon, int width, int height);
// Writes an icon with one 32-bit entry (colour plus AND mask from alpha 0) per
// image. Sizes from 1 to 256 a side.
Bytes EncodeIcon(const std::vector<Image>& images);

// ---- JPEG (libjpeg, release 6b interface, library version 62) ---------------
// Output scale of a decode: 1/1, 1/2, 1/4 or 1/8 of the stored size.
enum class JpegScale { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };

struct JpegLoadOptions {
  JpegScale Scale = JpegScale::Full;
  bool Grayscale = false;   // decode only the luminance
  bool FastDct = false;     // faster, less exact DCT and upsampling
  bool Smoothing = true;    // block smoothing of early progressive scans
};

struct JpegInfo {
  int Width = 0, Height = 0;          // stored size
  int Components = 0;
  bool Progressive = false;
  bool Grayscale = false;             // one component
  bool Cmyk = false;                  // CMYK or YCCK
};

struct JpegSaveOptions {
  int Quality = 90;                   // 1..100
  bool Grayscale = false;
  bool Progressive = false;
};

// The header only.
JpegInfo ReadJpegInfo(const void* data, std::size_t size);
// Baseline, progressive, greyscale and CMYK (Adobe's inverted form included).
// Truncated or corrupt entropy data raises; harmless oddities (stray bytes
// between markers, unknown JFIF revisions) do not. Output is opaque 24-bit
// (8-bit with a grey ramp for greyscale output). The stored size is held to
// the same limits as the output; those faults raise EInvalidGraphic.
Image DecodeJpeg(const void* data, std::size_t size, const JpegLoadOptions& options = {},
                 JpegInfo* info = nullptr);
// Alpha is ignored.
Bytes EncodeJpeg(const Image& image, const JpegSaveOptions& options = {});
// The library version this code is built for (62, checked when compiling).
int JpegLibraryVersion();
// Checks once that the library loaded at run time speaks version 62; every
// JPEG routine calls it first. Raises EJPEG on a mismatch.
void CheckJpegLibrary();

// ---- PNG (libpng) ----------------------------------------------------------------
// Any colour type and bit depth, transparency chunks and interlacing; 16-bit
// samples are scaled to 8 bits; no gamma correction.
Image DecodePng(const void* data, std::size_t size);
// 8-bit RGB, or RGBA when some pixel is not opaque; a palette image (image
// with a colour table of up to 256 entries whose indices all match) is
// written with its table, TransparentIndex becoming a transparency chunk.
Bytes EncodePng(const Image& image);

// ---- GIF (giflib) ------------------------------------------------------------------
struct GifInfo {
  int ScreenWidth = 0, ScreenHeight = 0;   // logical screen
  int FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;  // first image
  bool Interlaced = false;
  int Delay = 0;                           // hundredths of a second
  int Disposal = 0;
};

// The first image on its logical screen (the frame's extent when the screen
// size is 0); pixels outside the frame and of the transparent index are
// transparent. Depth 8 with the colour table and indices.
Image DecodeGif(const void* data, std::size_t size, GifInfo* info = nullptr);

// ---- Any format ---------------------------------------------------------------------
struct LoadedPicture {
  ImageFormat Format = ImageFormat::Unknown;
  Image Bitmap;
  int HimetricWidth = 0, HimetricHeight = 0;   // size in 0.01 mm at 96 pixels per inch
};

// Decodes by signature: BMP, ICO/CUR (the entry nearest 32 x 32), JPEG, PNG,
// GIF. Metafiles and unknown data raise EInvalidGraphic.
LoadedPicture LoadPicture(const void* data, std::size_t size);

// Pixels to HIMETRIC (0.01 mm) and back, rounded as an integer multiply-divide.
int PixelsToHimetric(int pixels, int pixelsPerInch = 96);
int HimetricToPixels(int himetric, int pixelsPerInch = 96);

// Length of the 8-byte graphic header some databases put before a picture in
// a blob (count 1, type 0x0100, length = size - 8): 8 when present, else 0.
std::size_t BlobGraphicHeaderSize(const void* data, std::size_t size);

}  // namespace codecs
