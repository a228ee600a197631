// TJPEGImage.
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/pictures/PictureUtil.h"

// Holds a JPEG picture as its compressed bytes (data_), a decoded bitmap (bitmap_), or both, and
// converts between them only when needed. DIBNeeded decodes data_ into bitmap_ using the scale,
// grayscale and performance options, and Draw and AssignTo rely on it. JPEGNeeded and Compress
// encode bitmap_ back into data_ using quality, grayscale and progressive, and SaveToStream relies
// on them. While data_ is present, changing a decode option drops bitmap_ so the next draw decodes
// again. A picture built from another graphic keeps only a bitmap until it is saved.
IMPLEMENT_ENUM_INFO(TJPEGScale, u"jsFullSize", u"jsHalf", u"jsQuarter", u"jsEighth")
IMPLEMENT_ENUM_INFO(TJPEGPerformance, u"jpBestQuality", u"jpBestSpeed")
IMPLEMENT_CLASS(TJPEGImage, TGraphic)

namespace {

// The scale's enum value is the shift count, so a value of 3 gives a divisor of 8.
int Divisor(TJPEGScale s) { return 1 << static_cast<int>(s); }

codecs::JpegScale CodecScale(TJPEGScale s) {
  switch (s) {
    case TJPEGScale::jsHalf: return codecs::JpegScale::Half;
    case TJPEGScale::jsQuarter: return codecs::JpegScale::Quarter;
    case TJPEGScale::jsEighth: return codecs::JpegScale::Eighth;
    default: return codecs::JpegScale::Full;
  }
}

}  // namespace

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() { delete bitmap_; }

void TJPEGImage::FreeBitmap() {
  delete bitmap_;
  bitmap_ = nullptr;
}

bool TJPEGImage::Empty() const { return data_.empty() && (!bitmap_ || bitmap_->Empty()); }

Integer TJPEGImage::Width() const {
  if (bitmap_) return bitmap_->Width();
  const int d = Divisor(scale_);
  // Rounds up, so a stored width of 1001 at divisor 8 gives (1001 + 7) / 8 = 126, not 125.
  return (storedWidth_ + d - 1) / d;
}

Integer TJPEGImage::Height() const {
  if (bitmap_) return bitmap_->Height();
  const int d = Divisor(scale_);
  return (storedHeight_ + d - 1) / d;
}

// The new quality only affects the next Compress, and JPEGNeeded runs that only while data_ is
// empty.
void TJPEGImage::SetCompressionQuality(TJPEGQualityRange Value) { quality_ = std::clamp(Value, 1, 100); }

void TJPEGImage::SetScale(TJPEGScale Value) {
  if (Value == scale_) return;
  scale_ = Value;
  // When data_ is empty, bitmap_ is the only copy of the picture, so it is kept.
  if (!data_.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (Value == grayscale_) return;
  grayscale_ = Value;
  if (!data_.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::SetPerformance(TJPEGPerformance Value) {
  if (Value == performance_) return;
  performance_ = Value;
  if (!data_.empty()) FreeBitmap();
  Changed(this);
}

void TJPEGImage::SetProgressiveEncoding(bool Value) { progressive_ = Value; }

void TJPEGImage::DIBNeeded() {
  // Nothing to do if a decoded bitmap already exists or there are no bytes to decode.
  if (bitmap_ || data_.empty()) return;
  codecs::JpegLoadOptions opt;
  opt.Scale = CodecScale(scale_);
  opt.Grayscale = grayscale_;
  opt.FastDct = performance_ == TJPEGPerformance::jpBestSpeed;
  codecs::Image img = codecs::DecodeJpeg(data_.data(), data_.size(), opt);
  auto* b = new TBitmap;
  // The bitmap is stored in bitmap_ only after loading succeeds, so a failed load leaves bitmap_
  // null and frees the half-built object.
  try {
    TBitmapImage::Load(b, std::move(img),
                       grayscale_ ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
  } catch (...) {
    delete b;
    throw;
  }
  bitmap_ = b;
}

void TJPEGImage::Compress() {
  if (!bitmap_ || bitmap_->Empty()) return;
  codecs::JpegSaveOptions opt;
  opt.Quality = quality_;
  opt.Grayscale = grayscale_;
  opt.Progressive = progressive_;
  codecs::Image img = TBitmapImage::Get(bitmap_);
  data_ = codecs::EncodeJpeg(img, opt);
  storedWidth_ = img.Width;
  storedHeight_ = img.Height;
  // The new bytes hold the bitmap at its full size, so no reduced decode applies to them.
  scale_ = TJPEGScale::jsFullSize;
}

void TJPEGImage::JPEGNeeded() {
  // Existing bytes are reused as they are, even if quality or progressive changed since they were
  // made.
  if (data_.empty()) Compress();
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    data_.clear();
    storedWidth_ = storedHeight_ = 0;
    FreeBitmap();
    Changed(this);
    return;
  }
  // Copying from another JPEG image takes its bytes and every option, and returns at once on
  // self-assignment.
  if (auto* j = DynCast<TJPEGImage>(Source)) {
    if (j == this) return;
    data_ = j->data_;
    storedWidth_ = j->storedWidth_;
    storedHeight_ = j->storedHeight_;
    quality_ = j->quality_;
    scale_ = j->scale_;
    grayscale_ = j->grayscale_;
    performance_ = j->performance_;
    progressive_ = j->progressive_;
    FreeBitmap();
    // The source's bitmap is copied only when it is the source's sole copy; otherwise this image
    // decodes its own bitmap lazily.
    if (j->bitmap_ && j->data_.empty()) {
      bitmap_ = new TBitmap;
      bitmap_->Assign(j->bitmap_);
    }
    Changed(this);
    return;
  }
  if (auto* g = DynCast<TGraphic>(Source)) {
    // Any graphic a bitmap takes: kept as a bitmap, compressed on saving.
    auto* b = new TBitmap;
    // The conversion happens into a fresh bitmap before the current one is freed, so a throwing
    // conversion leaves this image unchanged.
    try {
      b->Assign(g);
    } catch (...) {
      delete b;
      throw;
    }
    FreeBitmap();
    bitmap_ = b;
    // The bytes are cleared so that SaveToStream compresses the new bitmap.
    data_.clear();
    storedWidth_ = b->Width();
    storedHeight_ = b->Height();
    scale_ = TJPEGScale::jsFullSize;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* b = DynCast<TBitmap>(Dest)) {
    // Decodes first so the target gets pixels rather than just the compressed bytes.
    DIBNeeded();
    b->Assign(bitmap_);
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  // An empty remainder clears the image, the same way assigning null does.
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  // The header is read before anything is stored, so if reading it throws, the current image is
  // kept. The body is not decoded until it is drawn.
  codecs::JpegInfo info = codecs::ReadJpegInfo(bytes.data(), bytes.size());
  data_ = std::move(bytes);
  storedWidth_ = info.Width;
  storedHeight_ = info.Height;
  FreeBitmap();
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  // If only a bitmap exists, it is compressed first. If the image is empty, nothing is written.
  JPEGNeeded();
  pictures::WriteBytes(Stream, data_);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  DIBNeeded();
  // bitmap_ can still be null here when the image holds neither bytes nor a bitmap.
  if (bitmap_) ACanvas->StretchDraw(Rect, bitmap_);
}
