// TPngImage: PNG pictures (any colour type and depth, transparency chunks,
// alpha) through the codecs' libpng. Drawing blends partly transparent
// pixels; saving writes 8-bit RGB, RGBA or palette PNG.
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"

struct TRasterImage;

class TPngImage : public TGraphic {
  DECLARE_CLASS(TPngImage, TGraphic)
 public:
  TPngImage();
  ~TPngImage() override;
  // From another PNG image, or from any graphic a bitmap can take.
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  // The size follows the pixels; these do nothing.
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  // True when some pixel is not opaque.
  bool Transparent() const override;

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // To a bitmap: pf32bit with the alpha when transparent, else pf24bit.
  void AssignTo(TPersistent* Dest) override;

 private:
  std::unique_ptr<TRasterImage> image_;
};
