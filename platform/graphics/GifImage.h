// TGIFImage: the first image of a GIF file (giflib), on its logical screen,
// with its transparent colour. The file's bytes are kept and saved as they
// were loaded; GIF pictures are not written from other graphics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Graphics.h"

struct TRasterImage;

class TGIFImage : public TGraphic {
  DECLARE_CLASS(TGIFImage, TGraphic)
 public:
  TGIFImage();
  ~TGIFImage() override;
  // From another GIF image only.
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  // True when the image has transparent pixels.
  bool Transparent() const override;

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // To a bitmap: pf8bit with the colour table; with a transparent entry the
  // bitmap is Transparent with that entry's colour as TransparentColor.
  void AssignTo(TPersistent* Dest) override;

 private:
  std::vector<std::uint8_t> data_;
  std::unique_ptr<TRasterImage> image_;
};
