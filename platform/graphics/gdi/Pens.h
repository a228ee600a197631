// Internal to platform/graphics: a DC's pen as the drawing units draw it
// (colour, width in device pixels, dash pattern in pixel steps, mix mode)
// and the walk along a dash pattern, shared by the rasteriser and the
// vector page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

struct PenInfo {
  bool null = true;
  std::uint32_t color = 0, gap = 0;
  bool opaqueGaps = false;
  Integer width = 1;
  bool insideFrame = false;
  bool square = false;      // flat/square caps of geometric pens draw square footprints
  std::vector<int> dashes;  // on/off lengths; empty for solid
  int rop2 = R2_COPYPEN;
};

// The selected pen of dc (null when it draws nothing). Styled patterns
// apply to one-pixel pens only, as GDI's cosmetic styles do.
PenInfo MakePen(const DcObj& dc);

// Walks a dash pattern one pixel at a time.
struct Dasher {
  const std::vector<int>* d = nullptr;
  std::size_t idx = 0;
  int left = 0;
  explicit Dasher(const std::vector<int>& dashes) : d(&dashes) {
    if (!d->empty()) left = (*d)[0];
  }
  // True for a drawn pixel, false for a gap; then moves on.
  bool Next() {
    if (d->empty()) return true;
    bool on = (idx % 2) == 0;
    if (--left <= 0) {
      idx = (idx + 1) % d->size();
      left = (*d)[idx];
    }
    return on;
  }
  void Skip(std::int64_t k) {
    if (d->empty() || k <= 0) return;
    std::int64_t total = 0;
    for (int v : *d) total += v;
    k %= total;
    while (k > 0) {
      std::int64_t step = std::min<std::int64_t>(k, left);
      left -= static_cast<int>(step);
      k -= step;
      if (left <= 0) {
        idx = (idx + 1) % d->size();
        left = (*d)[idx];
      }
    }
  }
};

}  // namespace gdi
