// GIF through giflib: the first image only, with its graphic control
// extension (transparency, delay, disposal).
#include <algorithm>

#include "platform/graphics/codecs/CodecsInternal.h"

#include <gif_lib.h>

namespace codecs {
namespace {

// Read position over the caller's whole buffer; ReadFn keeps pos between 0 and size.
struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

// Input callback for giflib. It copies at most n bytes from pos and returns how many it copied, so
// a short count (0 at the end) tells the library the data ran out. For example, with size 100, pos
// 95 and n 10, it copies 5 bytes.
int ReadFn(GifFileType* gif, GifByteType* buf, int n) {
  auto* s = static_cast<Source*>(gif->UserData);
  if (n <= 0) return 0;
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, k);
  s->pos += k;
  return static_cast<int>(k);
}

// Closes the giflib handle on every way out of DecodeGif, including the exceptions raised by Bad.
struct Closer {
  GifFileType* gif = nullptr;
  ~Closer() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

[[noreturn]] void Bad() { detail::Fail(detail::kBadGif); }

}  // namespace

Image DecodeGif(const void* data, std::size_t size, GifInfo* info) {
  if (DetectFormat(data, size) != ImageFormat::Gif) Bad();
  Source src{static_cast<const std::uint8_t*>(data), size, 0};
  int err = 0;
  Closer c;
  c.gif = DGifOpen(&src, ReadFn, &err);
  if (!c.gif) Bad();
  GifFileType* gif = c.gif;
  GifInfo gi;
  gi.ScreenWidth = gif->SWidth;
  gi.ScreenHeight = gif->SHeight;
  int transparent = -1;
  // Skips extension records until the first image descriptor. Each graphic control extension seen
  // on the way sets transparency, delay and disposal, and a later one overwrites an earlier one.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) Bad();
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) Bad();
      if (code == GRAPHICS_EXT_FUNC_CODE && ext) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) {
          transparent = gcb.TransparentColor;
          gi.Delay = gcb.DelayTime;
          gi.Disposal = gcb.DisposalMode;
        }
      }
      // An extension's sub-blocks must all be consumed before the next record type can be read.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) Bad();
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) Bad();   // the file ends without an image
    break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) Bad();
  const GifImageDesc& d = gif->Image;
  // The frame's local colour map takes precedence over the global one.
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || !map->Colors) Bad();
  if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) Bad();
  gi.FrameLeft = d.Left;
  gi.FrameTop = d.Top;
  gi.FrameWidth = d.Width;
  gi.FrameHeight = d.Height;
  gi.Interlaced = d.Interlace;
  // The canvas is the logical screen. If the screen declares no size, the canvas reaches just to
  // the frame's right and bottom edges.
  int cw = gif->SWidth, ch = gif->SHeight;
  if (cw <= 0 || ch <= 0) {
    cw = d.Left + d.Width;
    ch = d.Top + d.Height;
  }
  CheckImageSize(cw, ch);
  // With 12-bit codes LZW yields at most 4096 pixels per 1.5 bytes.
  detail::CheckExpansion(cw, ch, size, 4096);
  // A transparent index past the table is dropped; for example, index 20 with a 16-colour map
  // becomes -1.
  if (transparent >= map->ColorCount) transparent = -1;

  // Outside the frame: the transparent entry (else entry 0), shown transparent.
  const int fill = transparent >= 0 ? transparent : 0;
  const GifColorType& fc = map->Colors[fill];
  Image img;
  img.Allocate(cw, ch, fc.Blue, fc.Green, fc.Red, 0);
  img.Depth = BitDepth::Bpp8;
  img.TransparentIndex = transparent;
  img.Palette.resize(static_cast<std::size_t>(map->ColorCount));
  for (int i = 0; i < map->ColorCount; ++i)
    img.Palette[i] = RgbQuad{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
  img.Indices.assign(static_cast<std::size_t>(cw) * ch, static_cast<std::uint8_t>(fill));
  // The frame covers the canvas only when it starts at the origin and is at least canvas-sized.
  const bool covers = d.Left == 0 && d.Top == 0 && d.Width >= cw && d.Height >= ch;
  // Pixels outside a partial frame keep the fill's alpha of 0, so the image needs alpha even
  // without a transparent index.
  img.HasAlpha = transparent >= 0 || !covers;

  Bytes line(static_cast<std::size_t>(d.Width));
  // Interlaced rows arrive in four passes: 0, 8, 16…; then 4, 12…; then 2, 6, 10…; then the odd
  // rows. For a height of 5 the order is 0, 4, 2, 1, 3.
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  for (int p = 0; p < passes; ++p) {
    const int start = d.Interlace ? kStart[p] : 0, step = d.Interlace ? kStep[p] : 1;
    for (int row = start; row < d.Height; row += step) {
      // Rows below the canvas are still read so that the stream stays in step; they are dropped
      // afterwards.
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) Bad();
      const long y = static_cast<long>(d.Top) + row;
      if (y >= ch) continue;
      std::uint8_t* px = img.Row(static_cast<int>(y));
      std::uint8_t* ix = img.Indices.data() + static_cast<std::size_t>(y) * cw;
      for (int x = 0; x < d.Width; ++x) {
        const long cx = static_cast<long>(d.Left) + x;
        if (cx >= cw) break;
        const std::uint8_t v = line[x];
        ix[cx] = v;
        std::uint8_t* q = px + cx * 4;
        // An index past the map still goes into Indices but shows as black.
        if (v < map->ColorCount) {
          q[0] = map->Colors[v].Blue;
          q[1] = map->Colors[v].Green;
          q[2] = map->Colors[v].Red;
        } else {
          q[0] = q[1] = q[2] = 0;
        }
        q[3] = v == transparent ? 0 : 255;
      }
    }
  }
  if (info) *info = gi;
  return img;
}

}  // namespace codecs
