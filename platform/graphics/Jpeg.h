// TJPEGImage: JPEG pictures through the codecs' libjpeg (release 6b
// interface, library version 62). The compressed bytes are kept as loaded
// and decoded to a bitmap when first drawn or measured at its scale; a
// picture assigned from a bitmap is compressed when it is saved.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Graphics.h"

enum class TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
DECLARE_ENUM_INFO(TJPEGScale)
enum class TJPEGPerformance { jpBestQuality, jpBestSpeed };
DECLARE_ENUM_INFO(TJPEGPerformance)
using TJPEGQualityRange = Integer;  // 1 .. 100

class TJPEGImage : public TGraphic {
  DECLARE_CLASS(TJPEGImage, TGraphic)
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  // From another JPEG image (bytes and settings) or from any graphic a
  // bitmap can take (compressed on saving).
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  // The size at Scale (the stored size divided by 1, 2, 4 or 8, rounded up).
  Integer Width() const override;
  Integer Height() const override;
  // A JPEG picture's size follows its data; these do nothing.
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}

  // Quality of the next compression (1 .. 100, default 90; others are
  // clamped).
  TJPEGQualityRange CompressionQuality() const { return quality_; }
  void SetCompressionQuality(TJPEGQualityRange Value);
  TJPEGScale Scale() const { return scale_; }
  void SetScale(TJPEGScale Value);
  // Decoding (and compressing) only the luminance.
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool Value);
  // jpBestSpeed decodes with the fast DCT and upsampling.
  TJPEGPerformance Performance() const { return performance_; }
  void SetPerformance(TJPEGPerformance Value);
  bool ProgressiveEncoding() const { return progressive_; }
  void SetProgressiveEncoding(bool Value);

  // Decodes the bytes into the bitmap now (nothing when it is there).
  void DIBNeeded();
  // Compresses the bitmap when there are no bytes.
  void JPEGNeeded();
  // Compresses the bitmap with the current settings, replacing the bytes.
  void Compress();

  // Baseline, progressive, greyscale and CMYK files. Faults raise EJPEG or
  // EInvalidGraphic.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void AssignTo(TPersistent* Dest) override;

 private:
  void FreeBitmap();
  std::vector<std::uint8_t> data_;
  Integer storedWidth_ = 0, storedHeight_ = 0;
  TBitmap* bitmap_ = nullptr;
  TJPEGQualityRange quality_ = 90;
  TJPEGScale scale_ = TJPEGScale::jsFullSize;
  bool grayscale_ = false;
  TJPEGPerformance performance_ = TJPEGPerformance::jpBestQuality;
  bool progressive_ = false;
};
