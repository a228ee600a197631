// Internal to platform/ui: the glyph and caption of the speed button and
// the bitmap button (the state images cut from the glyph strip, the derived
// disabled image, and the layout of glyph and caption in the button face).
#pragma once

#include <vector>

#include "platform/ui/Buttons.h"

namespace ui {

class TButtonGlyph {
 public:
  TButtonGlyph();
  ~TButtonGlyph();
  TButtonGlyph(const TButtonGlyph&) = delete;
  TButtonGlyph& operator=(const TButtonGlyph&) = delete;

  TBitmap* Glyph() const { return glyph_; }
  TNumGlyphs NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(TNumGlyphs Value);
  // The glyph's pixels changed: they are read again at the next drawing.
  void Changed() { loaded_ = false; }
  // The size of one image (0 x 0 without a glyph).
  TSize ImageSize();

  // Draws the image of State and Caption into Client (moved by Offset) and
  // answers where the caption went.
  TRect Draw(HDC DC, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
             Integer Margin, Integer Spacing, TButtonState State, COLORREF TextColor);

 private:
  void Load();
  void DrawImage(HDC DC, Integer X, Integer Y, TButtonState State);

  TBitmap* glyph_ = nullptr;
  TNumGlyphs numGlyphs_ = 1;
  bool loaded_ = false;
  Integer width_ = 0, height_ = 0;  // of the whole strip
  std::vector<COLORREF> pixels_;    // row by row
  COLORREF transparent_ = 0;
};

}  // namespace ui
