// TPngImage and TGIFImage.
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/pictures/PictureUtil.h"

// Implements the PNG and GIF picture classes over one decoded image in image_, which loading fills
// from the rest of the stream and which drawing, sizes and conversion to a TBitmap all read.
// TPngImage saves by re-encoding its pixels, while TGIFImage keeps the loaded bytes in data_ and
// writes those back unchanged. Both draw through DrawRaster, which blends only when some pixel is
// not fully opaque.
IMPLEMENT_CLASS(TPngImage, TGraphic)
IMPLEMENT_CLASS(TGIFImage, TGraphic)

namespace {

// True only for an image with alpha where some pixel's fourth byte is below 255; alpha that is 255
// everywhere counts as opaque, so such an image takes the unblended path.
bool AnyTransparent(const codecs::Image& img) {
  if (!img.HasAlpha) return false;
  for (std::size_t i = 3; i < img.Pixels.size(); i += 4)
    if (img.Pixels[i] != 255) return true;
  return false;
}

void DrawRaster(TCanvas* canvas, const TRect& rect, const codecs::Image& img) {
  HDC dc = canvas->Handle();
  if (AnyTransparent(img)) {
    pictures::DrawImageBlended(dc, rect, img);
    return;
  }
  // Opaque images go through a 24-bit packed DIB, and StretchDIBits uses the canvas's copy mode as
  // its raster operation.
  pictures::PackedDib dib = pictures::MakePackedDib(img, codecs::BitDepth::Bpp24);
  // COLORONCOLOR is set only when the size changes, e.g. a 100 x 50 image drawn into a 200 x 100
  // rect, and the DC's previous mode is restored afterwards.
  const bool stretched = rect.Width() != img.Width || rect.Height() != img.Height;
  int old = stretched ? SetStretchBltMode(dc, COLORONCOLOR) : 0;
  StretchDIBits(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, img.Width, img.Height, dib.Bits(),
                dib.Info(), DIB_RGB_COLORS, static_cast<DWORD>(canvas->CopyMode()));
  if (stretched) SetStretchBltMode(dc, old);
}

}  // namespace

// ---- TPngImage ----

TPngImage::TPngImage() : image_(std::make_unique<TRasterImage>()) {}

TPngImage::~TPngImage() = default;

bool TPngImage::Empty() const { return image_->img.Empty(); }
Integer TPngImage::Width() const { return image_->img.Width; }
Integer TPngImage::Height() const { return image_->img.Height; }
bool TPngImage::Transparent() const { return AnyTransparent(image_->img); }

void TPngImage::Assign(TPersistent* Source) {
  if (!Source) {
    image_->img = codecs::Image{};
    Changed(this);
    return;
  }
  if (auto* p = DynCast<TPngImage>(Source)) {
    // Assigning a picture to itself changes nothing and sends no change notification.
    if (p == this) return;
    image_->img = p->image_->img;
    Changed(this);
    return;
  }
  // Any other graphic is first drawn into a temporary TBitmap, whose pixels become the new image.
  if (auto* g = DynCast<TGraphic>(Source)) {
    TBitmap b;
    b.Assign(g);
    image_->img = TBitmapImage::Get(&b);
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
  if (auto* b = DynCast<TBitmap>(Dest)) {
    // 32-bit only when some pixel is transparent, so the alpha survives; otherwise 24-bit.
    TBitmapImage::Load(b, image_->img, Transparent() ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TPngImage::LoadFromStream(TStream* Stream) {
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  // An empty remainder of the stream gives an empty picture instead of decoding no bytes.
  image_->img = bytes.empty() ? codecs::Image{} : codecs::DecodePng(bytes.data(), bytes.size());
  Changed(this);
}

void TPngImage::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  pictures::WriteBytes(Stream, codecs::EncodePng(image_->img));
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) { DrawRaster(ACanvas, Rect, image_->img); }

// ---- TGIFImage ----

TGIFImage::TGIFImage() : image_(std::make_unique<TRasterImage>()) {}

TGIFImage::~TGIFImage() = default;

bool TGIFImage::Empty() const { return image_->img.Empty(); }
Integer TGIFImage::Width() const { return image_->img.Width; }
Integer TGIFImage::Height() const { return image_->img.Height; }
bool TGIFImage::Transparent() const { return AnyTransparent(image_->img); }

void TGIFImage::Assign(TPersistent* Source) {
  if (!Source) {
    data_.clear();
    image_->img = codecs::Image{};
    Changed(this);
    return;
  }
  if (auto* g = DynCast<TGIFImage>(Source)) {
    if (g == this) return;
    data_ = g->data_;
    image_->img = g->image_->img;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TGIFImage::AssignTo(TPersistent* Dest) {
  if (auto* b = DynCast<TBitmap>(Dest)) {
    const codecs::Image& img = image_->img;
    // Indexed pixels go into an 8-bit bitmap with their indices; a transparent index outside the
    // palette is ignored and the bitmap stays opaque.
    TBitmapImage::Load(b, img, img.HasIndices() ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
    if (img.TransparentIndex >= 0 && static_cast<std::size_t>(img.TransparentIndex) < img.Palette.size()) {
      const auto& c = img.Palette[static_cast<std::size_t>(img.TransparentIndex)];
      b->SetTransparentColor(static_cast<TColor>(RGB(c.R, c.G, c.B)));
      b->SetTransparent(true);
    }
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TGIFImage::LoadFromStream(TStream* Stream) {
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  // Decoding comes before data_ and image_ are replaced, so if it throws both keep their previous
  // contents.
  codecs::Image img = bytes.empty() ? codecs::Image{} : codecs::DecodeGif(bytes.data(), bytes.size());
  data_ = std::move(bytes);
  image_->img = std::move(img);
  Changed(this);
}

// Writes the bytes kept from loading or assignment, not a new encoding of the pixels.
void TGIFImage::SaveToStream(TStream* Stream) { pictures::WriteBytes(Stream, data_); }

void TGIFImage::Draw(TCanvas* ACanvas, const TRect& Rect) { DrawRaster(ACanvas, Rect, image_->img); }
