// The rows of ink in a picture the X server shows (0x00RRGGBB pixels, row
// by row): the bands of pixel rows that hold dark ink, each as its first
// and last row. A list whose rows of text are whole and apart shows one band
// per row, the first below the top edge and the last above the bottom one;
// rows that touch merge into one band, a glyph cut by an edge starts or ends
// on it.
#pragma once

#include <utility>
#include <vector>

namespace gtktest {

inline std::vector<std::pair<int, int>> InkRows(const std::vector<unsigned>& Pixels, int Width, int Height) {
  std::vector<std::pair<int, int>> bands;
  const auto dark = [](unsigned p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300; };
  for (int y = 0; y < Height; ++y) {
    bool ink = false;
    for (int x = 0; x < Width && !ink; ++x) ink = dark(Pixels[static_cast<std::size_t>(y * Width + x)]);
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
    else bands.emplace_back(y, y);
  }
  return bands;
}

}  // namespace gtktest
