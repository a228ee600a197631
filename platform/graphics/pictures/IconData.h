// Internal to platform/graphics: icon and cursor handles, shared by the icon
// API, TIcon and the image lists.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Icons.h"
#include "platform/graphics/codecs/Codecs.h"

namespace pictures {

// One icon or cursor image.
struct IconImage {
  bool isIcon = true;
  int hotX = 0, hotY = 0;
  // Colours (BGRA). Icons with alpha blend by it; the others draw as GDI
  // icons: the destination ANDed with the mask, then XORed with the colours.
  codecs::Image color;
  std::vector<std::uint8_t> andMask;  // one byte a pixel, 1 = AND bit set
  bool alpha = false;
  bool monochrome = false;  // 1-bit colours in black and white
  // Where it was loaded from (GetIconInfoEx).
  Word resId = 0;
  String resName;
  bool standard = false;

  int Width() const { return color.Width; }
  int Height() const { return color.Height; }
  bool Masked(int x, int y) const { return andMask[static_cast<std::size_t>(y) * color.Width + x] != 0; }
};

IconImage IconFromEntry(const codecs::IconEntry& entry, bool cursor);
// The image with alpha: 0 under the mask for icons without alpha.
codecs::Image IconToImage(const IconImage& icon);
// A copy scaled to width x height (nearest pixel).
IconImage ScaleIcon(const IconImage& icon, int width, int height);

// The handle table. Shared handles survive DestroyIcon.
HICON RegisterIcon(std::shared_ptr<const IconImage> image, bool shared = false);
std::shared_ptr<const IconImage> LookupIcon(HICON icon);

// Draws an icon image as DrawIconEx does.
bool DrawIconImage(HDC dc, int x, int y, const IconImage& icon, int cx, int cy, UINT flags);

}  // namespace pictures

// The file behind a TIcon.
struct TIconData {
  std::vector<std::uint8_t> bytes;  // as loaded (empty for icons made from a handle)
  codecs::IconFile file;
};
