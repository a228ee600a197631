/*
 * Cuts one state image out of a horizontal strip of NumGlyphs equal images and draws it pixel by
 * pixel, skipping the strip's transparent colour. When the strip has no disabled image, one is
 * derived by embossing the up image. Load copies the bitmap's pixels into pixels_; ImageSize calls
 * it whenever loaded_ is false, so Changed makes the next drawing read the pixels again. Draw
 * places glyph and caption from Layout, Margin and Spacing, where -1 means computed. It then calls
 * DrawImage and DrawStateText and returns the caption rectangle.
 */
#include "platform/ui/buttons/Glyph.h"

#include "platform/ui/buttons/ButtonWindow.h"

namespace ui {

TButtonGlyph::TButtonGlyph() : glyph_(new TBitmap) {}

// The bitmap is owned here; the deleted copy operations keep two glyphs from deleting the same
// bitmap.
TButtonGlyph::~TButtonGlyph() { delete glyph_; }

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
  // Out-of-range counts fall back to one image, so the division in ImageSize always sees 1 to 4.
  if (Value < 1 || Value > 4) Value = 1;
  numGlyphs_ = Value;
}

void TButtonGlyph::Load() {
  // Set before the empty check, so an empty bitmap is not reread at every drawing; the cleared
  // pixels_ makes ImageSize answer 0 x 0.
  loaded_ = true;
  pixels_.clear();
  width_ = height_ = 0;
  if (glyph_->Empty()) return;
  width_ = glyph_->Width();
  height_ = glyph_->Height();
  // Masked to 24 bits like every stored pixel, so the comparisons in DrawImage match colours only.
  transparent_ = ColorToRGB(glyph_->TransparentColor()) & 0xFFFFFF;
  TCanvas* c = glyph_->Canvas();
  // The product is taken in size_t, so a large strip does not overflow Integer.
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  for (Integer y = 0; y < height_; ++y)
    for (Integer x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = ColorToRGB(c->Pixels(x, y)) & 0xFFFFFF;
}

TSize TButtonGlyph::ImageSize() {
  if (!loaded_) Load();
  if (pixels_.empty()) return {0, 0};
  // A 64 x 16 strip with 4 glyphs gives 16 x 16 images; with a width of 65, the last column is
  // never drawn.
  return {width_ / numGlyphs_, height_};
}

void TButtonGlyph::DrawImage(HDC DC, Integer X, Integer Y, TButtonState State) {
  TSize size = ImageSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  Integer index = 0;
  bool derive = false;
  // Image 0 is up, 1 disabled, 2 down, 3 exclusive; a state whose image the strip lacks uses the
  // up image, except disabled, which is derived.
  switch (State) {
    case TButtonState::bsUp: index = 0; break;
    case TButtonState::bsDisabled:
      if (numGlyphs_ >= 2) index = 1;
      else derive = true;
      break;
    case TButtonState::bsDown: index = numGlyphs_ >= 3 ? 2 : 0; break;
    case TButtonState::bsExclusive: index = numGlyphs_ >= 4 ? 3 : 0; break;
  }
  auto at = [&](Integer x, Integer y) {
    // Example: index 2, image width 16, strip width 64; pixel (3, 5) is at 5 * 64 + 32 + 3 = 355.
    return pixels_[static_cast<std::size_t>(y) * width_ + index * size.cx + x];
  };
  if (!derive) {
    for (Integer y = 0; y < size.cy; ++y)
      for (Integer x = 0; x < size.cx; ++x) {
        COLORREF c = at(x, y);
        if (c != transparent_) SetPixelV(DC, X + x, Y + y, c);
      }
    return;
  }
  // The derived disabled image: the shape of the up image embossed, its
  // highlight one pixel right and down, its shadow in place. White pixels
  // count as background, so a glyph's own highlights do not become shape.
  auto ink = [&](Integer x, Integer y) {
    COLORREF c = at(x, y);
    return c != transparent_ && c != 0xFFFFFF;
  };
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  for (Integer y = 0; y < size.cy; ++y)
    for (Integer x = 0; x < size.cx; ++x)
      if (ink(x, y)) SetPixelV(DC, X + x + 1, Y + y + 1, highlight);
  for (Integer y = 0; y < size.cy; ++y)
    for (Integer x = 0; x < size.cx; ++x)
      if (ink(x, y)) SetPixelV(DC, X + x, Y + y, shadow);
}

TRect TButtonGlyph::Draw(HDC DC, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
                         Integer Margin, Integer Spacing, TButtonState State, COLORREF TextColor) {
  TPoint clientSize{Client.Right - Client.Left, Client.Bottom - Client.Top};
  TSize gs = ImageSize();
  TPoint glyphSize{gs.cx, gs.cy};
  TRect textBounds{0, 0, 0, 0};
  TPoint textSize{0, 0};
  if (!Caption.empty()) {
    textBounds = TRect{0, 0, clientSize.X, 0};
    DrawTextW(DC, Caption.c_str(), static_cast<int>(Caption.size()), &textBounds, DT_CALCRECT);
    textSize = {textBounds.Right - textBounds.Left, textBounds.Bottom - textBounds.Top};
  }
  bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
  TPoint glyphPos{0, 0}, textPos{0, 0};
  // Centred across the layout direction.
  if (horizontal) {
    // Example: a client height of 23 and a glyph height of 16 give (23 - 16 + 1) / 2 = 4, so an
    // odd remainder puts the extra pixel above.
    glyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
    textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
  } else {
    glyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
    textPos.X = (clientSize.X - textSize.X + 1) / 2;
  }
  // With only a glyph or only a caption there is no gap between them, even with a fixed Spacing.
  if (textSize.X == 0 || glyphSize.X == 0) Spacing = 0;
  Integer room = horizontal ? clientSize.X : clientSize.Y;
  Integer g = horizontal ? glyphSize.X : glyphSize.Y;
  Integer t = horizontal ? textSize.X : textSize.Y;
  if (Margin == -1) {
    if (Spacing == -1) {
      // Example: room 100, glyph 16, text 44 give (100 - 60) / 3 = 13 for margin and spacing,
      // leaving three equal gaps.
      Margin = (room - (g + t)) / 3;
      Spacing = Margin;
    } else {
      // Centres the glyph, the gap and the caption together along the layout direction.
      Margin = (room - (g + Spacing + t) + 1) / 2;
    }
  } else if (Spacing == -1) {
    // Splits the room left after the margin and glyph into two halves, one on each side of the
    // caption.
    Spacing = (room - (Margin + g) - t) / 2;
  }
  switch (Layout) {
    case TButtonLayout::blGlyphLeft:
      glyphPos.X = Margin;
      textPos.X = glyphPos.X + glyphSize.X + Spacing;
      break;
    case TButtonLayout::blGlyphRight:
      // Right and bottom layouts measure Margin from the far edge, and the caption comes before
      // the glyph.
      glyphPos.X = clientSize.X - Margin - glyphSize.X;
      textPos.X = glyphPos.X - Spacing - textSize.X;
      break;
    case TButtonLayout::blGlyphTop:
      glyphPos.Y = Margin;
      textPos.Y = glyphPos.Y + glyphSize.Y + Spacing;
      break;
    case TButtonLayout::blGlyphBottom:
      glyphPos.Y = clientSize.Y - Margin - glyphSize.Y;
      textPos.Y = glyphPos.Y - Spacing - textSize.Y;
      break;
  }
  // Positions so far are relative to the client; this moves them into device coordinates.
  glyphPos.X += Client.Left + Offset.X;
  glyphPos.Y += Client.Top + Offset.Y;
  // DT_CALCRECT measured textBounds at the origin, so it is moved by its own position; without a
  // caption it stays zero-sized.
  OffsetRect(&textBounds, textPos.X + Client.Left + Offset.X, textPos.Y + Client.Top + Offset.Y);
  DrawImage(DC, glyphPos.X, glyphPos.Y, State);
  if (!Caption.empty())
    DrawStateText(DC, Caption, textBounds, DT_CENTER | DT_VCENTER, State != TButtonState::bsDisabled, TextColor);
  return textBounds;
}

}  // namespace ui
