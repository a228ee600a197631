// Global-memory streams and the OLE picture loader.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/OlePicture.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/pictures/IconData.h"
#include "platform/graphics/pictures/PictureUtil.h"

namespace {

// Exposes a TGraphic through COM's IPicture interface. The wrapper owns the graphic and frees it
// when the last reference is released. Sizes are reported in HIMETRIC units, converted from
// pixels. Render maps a HIMETRIC source rectangle, whose y axis counts up from the bottom, onto
// picture pixels. It stretch-draws the whole graphic when the full, unflipped picture is asked
// for; otherwise it crops the graphic into an image and alpha-blends that onto the DC.
// OleLoadPicture reads the stream into memory, detects the format from its bytes, loads a matching
// graphic and returns it in a new wrapper.
class GraphicPicture final : public IPicture {
 public:
  explicit GraphicPicture(TGraphic* g) : graphic_(g) {}
  // The wrapper owns the graphic, so the last Release frees it.
  ~GraphicPicture() override { graphic_->Free(); }

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    // Both supported interfaces return the same pointer and take a new reference.
    if (iid == IID_IUnknown || iid == IID_IPicture) {
      *object = static_cast<IPicture*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  Cardinal AddRef() override { return ++refs_; }
  Cardinal Release() override {
    const Cardinal left = --refs_;
    // The object deletes itself when the count reaches zero, and the remaining count is returned.
    if (left == 0) delete this;
    return left;
  }

  HRESULT get_Type(std::int16_t* type) override {
    if (!type) return E_POINTER;
    *type = graphic_->Is<TIcon>() ? PICTYPE_ICON : PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
    if (!width) return E_POINTER;
    *width = codecs::PixelsToHimetric(graphic_->Width());
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
    if (!height) return E_POINTER;
    *height = codecs::PixelsToHimetric(graphic_->Height());
    return S_OK;
  }

  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                 OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT*) override {
    if (!dc) return E_INVALIDARG;
    const int pw = graphic_->Width(), ph = graphic_->Height();
    const int hw = codecs::PixelsToHimetric(pw), hh = codecs::PixelsToHimetric(ph);
    // An empty graphic or a zero-sized destination draws nothing and still reports success.
    if (pw <= 0 || ph <= 0 || hw <= 0 || hh <= 0 || cx == 0 || cy == 0) return S_OK;
    // Source pixels: HIMETRIC y counts up from the picture's bottom.
    const int sx0 = MulDiv(xSrc, pw, hw), sx1 = MulDiv(xSrc + cxSrc, pw, hw);
    // The usual call passes ySrc = hh and cySrc = -hh, which gives sy0 = ph - ph = 0 and sy1 = ph
    // - 0 = ph. That is the whole picture, top down, without a flip.
    const int sy0 = ph - MulDiv(ySrc, ph, hh), sy1 = ph - MulDiv(ySrc + cySrc, ph, hh);
    if (sx0 == sx1 || sy0 == sy1) return S_OK;
    // A flip happens when the destination's direction and the source's direction disagree. For
    // example, cy > 0 with sy1 < sy0 draws the picture upside down.
    const bool flipX = (cx < 0) != (sx1 < sx0), flipY = (cy < 0) != (sy1 < sy0);
    TRect dest{std::min<LONG>(x, x + cx), std::min<LONG>(y, y + cy), std::max<LONG>(x, x + cx),
               std::max<LONG>(y, y + cy)};
    // The source span is clamped to the picture's pixels, so a source rectangle reaching past an
    // edge only draws the part that exists.
    const int l = std::max(0, std::min(sx0, sx1)), r = std::min(pw, std::max(sx0, sx1));
    const int t = std::max(0, std::min(sy0, sy1)), b = std::min(ph, std::max(sy0, sy1));
    if (l == 0 && t == 0 && r == pw && b == ph && !flipX && !flipY) {
      // The canvas sets text and background colours; Render leaves the DC's own.
      const COLORREF text = GetTextColor(dc), bk = GetBkColor(dc);
      TCanvas canvas;
      canvas.SetHandle(dc);
      canvas.StretchDraw(dest, graphic_);
      // The caller's DC is detached before the temporary canvas is destroyed.
      canvas.SetHandle(nullptr);
      SetTextColor(dc, text);
      SetBkColor(dc, bk);
      return S_OK;
    }
    // The clamped area is empty when the source lies wholly outside the picture.
    if (l >= r || t >= b) return S_OK;
    TBitmap bm;
    bm.Assign(graphic_);
    // The graphic is rendered through a bitmap into 32-bit rows of 4 bytes per pixel, which makes
    // cropping a plain byte copy.
    codecs::Image all = TBitmapImage::Get(&bm);
    if (all.Empty()) return S_OK;
    codecs::Image part;
    part.Allocate(r - l, b - t);
    part.HasAlpha = all.HasAlpha;
    for (int yy = t; yy < b; ++yy)
      std::memcpy(part.Row(yy - t), all.Row(yy) + 4 * l, static_cast<std::size_t>(r - l) * 4);
    // Swapped edges tell DrawImageBlended to mirror the picture along that axis.
    if (flipX) std::swap(dest.Left, dest.Right);
    if (flipY) std::swap(dest.Top, dest.Bottom);
    pictures::DrawImageBlended(dc, dest, part);
    return S_OK;
  }

 private:
  TGraphic* graphic_;
  // The count starts at 1 for the reference OleLoadPicture hands to its caller.
  std::atomic<Cardinal> refs_{1};
};

}  // namespace

const IID IID_IPicture{0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, const IID& iid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  if (!stream) return E_POINTER;
  if (!(iid == IID_IPicture) && !(iid == IID_IUnknown)) return E_NOINTERFACE;
  std::vector<std::uint8_t> bytes;
  // A positive size reads exactly that many bytes. Otherwise the rest of the stream is measured
  // and the position is restored.
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
  } else {
    UInt64 pos = 0, end = 0;
    if (FAILED(stream->Seek(0, STREAM_SEEK_CUR, &pos)) || FAILED(stream->Seek(0, STREAM_SEEK_END, &end)) ||
        FAILED(stream->Seek(static_cast<Int64>(pos), STREAM_SEEK_SET, nullptr)))
      return CTL_E_INVALIDPICTURE;
    // An empty remainder, or one larger than 1 GiB, is rejected before anything is allocated.
    if (end <= pos || end - pos > (UInt64(1) << 30)) return CTL_E_INVALIDPICTURE;
    bytes.resize(static_cast<std::size_t>(end - pos));
  }
  Cardinal read = 0;
  stream->Read(bytes.data(), static_cast<Cardinal>(bytes.size()), &read);
  // A short read keeps only the bytes that arrived.
  bytes.resize(read);
  try {
    TGraphicClass cls = pictures::GraphicClassOfData(bytes.data(), bytes.size());
    // Bytes of no recognised format are rejected. GraphicClassOfData throws for metafile data,
    // which is handled at the outer catch.
    if (!cls) return CTL_E_INVALIDPICTURE;
    auto* g = static_cast<TGraphic*>(cls->Factory(nullptr));
    try {
      TBytesStream bs(TBytes(bytes.data(), bytes.size()));
      g->LoadFromStream(&bs);
    } catch (...) {
      // The graphic is freed on a load failure, and the exception is passed on to the outer
      // handler.
      g->Free();
      throw;
    }
    // Data that loads into an empty graphic is treated as invalid.
    if (g->Empty()) {
      g->Free();
      return CTL_E_INVALIDPICTURE;
    }
    *picture = static_cast<IPicture*>(new GraphicPicture(g));
    return S_OK;
  } catch (const Exception&) {
    // Any Exception raised while detecting or loading is reported as an invalid picture.
    return CTL_E_INVALIDPICTURE;
  }
}
