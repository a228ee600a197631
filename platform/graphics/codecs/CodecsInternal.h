// Internal to platform/graphics: helpers shared by the decoders and
// encoders of this folder.
#pragma once

#include <cstring>
#include <string>

#include "platform/graphics/codecs/Codecs.h"

namespace codecs::detail {

inline constexpr const char* kBadBitmap = "Bitmap image is not valid";
inline constexpr const char* kBadIcon = "Icon image is not valid";
inline constexpr const char* kBadPng = "PNG image is not valid";
inline constexpr const char* kBadGif = "GIF image is not valid";

// Compressed pictures may declare far more pixels than their data draws (a
// run-length bitmap or a GIF whose codes skip rows or stop early, the rest
// left blank): a tiny file must not cost hundreds of megabytes and seconds.
// Up to kFreePixels pixels are always allowed (a blank screen-size canvas
// costs a few megabytes); beyond, at most PixelsPerByte pixels per byte of
// compressed data. Raises EInvalidGraphic otherwise.
inline constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 20;
void CheckExpansion(std::int64_t width, std::int64_t height, std::size_t dataBytes,
                    std::uint64_t pixelsPerByte);

[[noreturn]] void Fail(const char* message);
[[noreturn]] void Fail(const std::string& message);
std::string IntText(std::int64_t v);

// Bounds-checked little-endian reads over a byte range; any read outside it
// raises EInvalidGraphic with the reader's message.
class Reader {
 public:
  Reader(const void* data, std::size_t size, const char* failMessage)
      : d_(static_cast<const std::uint8_t*>(data)), n_(data ? size : 0), msg_(failMessage) {}
  std::size_t Size() const { return n_; }
  const std::uint8_t* Data() const { return d_; }
  bool Has(std::size_t off, std::size_t len) const { return off <= n_ && len <= n_ - off; }
  void Need(std::size_t off, std::size_t len) const {
    if (!Has(off, len)) detail::Fail(msg_);
  }
  std::uint8_t U8(std::size_t off) const {
    Need(off, 1);
    return d_[off];
  }
  std::uint16_t U16(std::size_t off) const {
    Need(off, 2);
    return static_cast<std::uint16_t>(d_[off] | (d_[off + 1] << 8));
  }
  std::uint32_t U32(std::size_t off) const {
    Need(off, 4);
    return static_cast<std::uint32_t>(d_[off]) | (static_cast<std::uint32_t>(d_[off + 1]) << 8) |
           (static_cast<std::uint32_t>(d_[off + 2]) << 16) |
           (static_cast<std::uint32_t>(d_[off + 3]) << 24);
  }
  std::int32_t I32(std::size_t off) const { return static_cast<std::int32_t>(U32(off)); }
  [[noreturn]] void Fail() const { detail::Fail(msg_); }
  const char* Message() const { return msg_; }

 private:
  const std::uint8_t* d_;
  std::size_t n_;
  const char* msg_;
};

inline void PutU16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A DIB found inside a larger buffer (BMP file, icon entry).
struct DibResult {
  Image image;
  std::size_t bitsEnd = 0;   // offset just past the colour bits
  bool topDown = false;
  bool alphaUsed = false;    // alpha came from the data (not all zero)
};
// Decodes the DIB whose header starts at `start`. bitsOffset: where the bits
// start (0 = right after the colour table). heightIsDoubled: icon entries
// store twice the height (colour plus AND mask).
DibResult DecodeDibAt(const Reader& r, std::size_t start, std::size_t bitsOffset,
                      bool heightIsDoubled);
// Header, masks, colour table and bits of an uncompressed bottom-up DIB.
void AppendDib(Bytes& out, const Image& image, BitDepth depth);

// Maps colours to the nearest entry of a colour table, exact matches first.
class PaletteMapper {
 public:
  explicit PaletteMapper(const std::vector<RgbQuad>& palette);
  std::uint8_t Map(std::uint8_t b, std::uint8_t g, std::uint8_t r);

 private:
  std::uint8_t Nearest(std::uint8_t b, std::uint8_t g, std::uint8_t r) const;
  const std::vector<RgbQuad>& pal_;
  std::vector<std::uint32_t> exactKeys_;     // sorted colour keys of the table
  std::vector<std::uint8_t> exactIndex_;
  std::vector<std::int16_t> approx_;         // 15-bit colour -> nearest index, -1 unknown
};

// Indices of the image in `palette`: a stored index stays when its entry
// still shows the pixel's colour, other pixels take the nearest entry.
Bytes IndicesFor(const Image& image, const std::vector<RgbQuad>& palette);
// Whether every stored index of the image is valid and matches its pixel.
bool IndicesMatch(const Image& image);

// Creates and destroys a JPEG decoder asking for the given interface version;
// empty when the library accepts it, else the library's complaint.
std::string ProbeJpegLibrary(int version);

}  // namespace codecs::detail
