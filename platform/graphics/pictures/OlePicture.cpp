// Global-memory streams and the OLE picture loader.
#include <algorithm>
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

class HGlobalStream : public IStream {
 public:
  HGlobalStream(HGLOBAL global, bool deleteOnRelease) : global_(global), delete_(deleteOnRelease) {}
  ~HGlobalStream() override {
    if (delete_ && global_) GlobalFree(global_);
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && count) return E_POINTER;
    const UInt64 size = GlobalSize(global_);
    const UInt64 n = pos_ >= size ? 0 : std::min<UInt64>(count, size - pos_);
    if (n) {
      auto* p = static_cast<const Byte*>(GlobalLock(global_));
      if (!p) return E_FAIL;
      std::memcpy(buffer, p + pos_, static_cast<std::size_t>(n));
      GlobalUnlock(global_);
      pos_ += n;
    }
    if (read) *read = static_cast<ULONG>(n);
    return n == count ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return E_POINTER;
    if (!count) return S_OK;
    const UInt64 end = pos_ + count;
    if (end > GlobalSize(global_) && FAILED(SetSize(end))) return E_OUTOFMEMORY;
    auto* p = static_cast<Byte*>(GlobalLock(global_));
    if (!p) return E_FAIL;
    std::memcpy(p + pos_, buffer, count);
    GlobalUnlock(global_);
    pos_ = end;
    if (written) *written = count;
    return S_OK;
  }

  HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) override {
    Int64 base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<Int64>(pos_); break;
      case STREAM_SEEK_END: base = static_cast<Int64>(GlobalSize(global_)); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    const Int64 p = base + move;
    if (p < 0) return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<UInt64>(p);
    if (newPosition) *newPosition = pos_;
    return S_OK;
  }

  HRESULT SetSize(UInt64 size) override {
    if (size > (UInt64(1) << 31)) return E_OUTOFMEMORY;
    HGLOBAL g = GlobalReAlloc(global_, static_cast<std::size_t>(size), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!g) return E_OUTOFMEMORY;
    global_ = g;
    return S_OK;
  }

  HRESULT GetSize(UInt64* size) override {
    if (!size) return E_POINTER;
    *size = GlobalSize(global_);
    return S_OK;
  }

 private:
  HGLOBAL global_;
  bool delete_;
  UInt64 pos_ = 0;
};

class GraphicPicture : public IPicture {
 public:
  explicit GraphicPicture(TGraphic* g) : graphic_(g) {}
  ~GraphicPicture() override { graphic_->Free(); }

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
    if (pw <= 0 || ph <= 0 || hw <= 0 || hh <= 0 || cx == 0 || cy == 0) return S_OK;
    // Source pixels: HIMETRIC y counts up from the picture's bottom.
    const int sx0 = MulDiv(xSrc, pw, hw), sx1 = MulDiv(xSrc + cxSrc, pw, hw);
    const int sy0 = ph - MulDiv(ySrc, ph, hh), sy1 = ph - MulDiv(ySrc + cySrc, ph, hh);
    if (sx0 == sx1 || sy0 == sy1) return S_OK;
    const bool flipX = (cx < 0) != (sx1 < sx0), flipY = (cy < 0) != (sy1 < sy0);
    TRect dest{std::min<LONG>(x, x + cx), std::min<LONG>(y, y + cy), std::max<LONG>(x, x + cx),
               std::max<LONG>(y, y + cy)};
    const int l = std::max(0, std::min(sx0, sx1)), r = std::min(pw, std::max(sx0, sx1));
    const int t = std::max(0, std::min(sy0, sy1)), b = std::min(ph, std::max(sy0, sy1));
    if (l == 0 && t == 0 && r == pw && b == ph && !flipX && !flipY) {
      // The canvas sets text and background colours; Render leaves the DC's own.
      const COLORREF text = GetTextColor(dc), bk = GetBkColor(dc);
      TCanvas canvas;
      canvas.SetHandle(dc);
      canvas.StretchDraw(dest, graphic_);
      canvas.SetHandle(nullptr);
      SetTextColor(dc, text);
      SetBkColor(dc, bk);
      return S_OK;
    }
    if (l >= r || t >= b) return S_OK;
    TBitmap bm;
    bm.Assign(graphic_);
    codecs::Image all = TBitmapImage::Get(&bm);
    if (all.Empty()) return S_OK;
    codecs::Image part;
    part.Allocate(r - l, b - t);
    part.HasAlpha = all.HasAlpha;
    for (int yy = t; yy < b; ++yy)
      std::memcpy(part.Row(yy - t), all.Row(yy) + 4 * l, static_cast<std::size_t>(r - l) * 4);
    if (flipX) std::swap(dest.Left, dest.Right);
    if (flipY) std::swap(dest.Top, dest.Bottom);
    pictures::DrawImageBlended(dc, dest, part);
    return S_OK;
  }

 private:
  TGraphic* graphic_;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, IStreamPtr& stream) {
  stream.reset();
  if (!global) {
    global = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!global) return E_OUTOFMEMORY;
  } else if (!GlobalSize(global) && !GlobalLock(global)) {
    return E_INVALIDARG;
  } else {
    GlobalUnlock(global);
  }
  stream = std::make_shared<HGlobalStream>(global, deleteOnRelease != FALSE);
  return S_OK;
}

HRESULT OleLoadPicture(const IStreamPtr& stream, LONG size, BOOL, const IID& iid, IPicturePtr& picture) {
  picture.reset();
  if (!stream) return E_POINTER;
  if (!(iid == IID_IPicture)) return E_NOINTERFACE;
  std::vector<std::uint8_t> bytes;
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
  } else {
    UInt64 total = 0, pos = 0;
    stream->GetSize(&total);
    stream->Seek(0, STREAM_SEEK_CUR, &pos);
    if (total <= pos || total - pos > (UInt64(1) << 30)) return CTL_E_INVALIDPICTURE;
    bytes.resize(static_cast<std::size_t>(total - pos));
  }
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  try {
    TGraphicClass cls = pictures::GraphicClassOfData(bytes.data(), bytes.size());
    if (!cls) return CTL_E_INVALIDPICTURE;
    auto* g = static_cast<TGraphic*>(cls->Factory(nullptr));
    try {
      TBytesStream bs(TBytes(bytes.data(), bytes.size()));
      g->LoadFromStream(&bs);
    } catch (...) {
      g->Free();
      throw;
    }
    if (g->Empty()) {
      g->Free();
      return CTL_E_INVALIDPICTURE;
    }
    picture = std::make_shared<GraphicPicture>(g);
    return S_OK;
  } catch (const Exception&) {
    return CTL_E_INVALIDPICTURE;
  }
}
