// Helpers of the picture tests: bitmaps filled from a character map and read
// back as one, and pixel access through a bitmap's canvas.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

// Colours of the character maps.
inline const std::map<char, TColor>& Legend() {
  static const std::map<char, TColor> legend = {
      {'.', clWhite}, {'k', clBlack}, {'r', clRed}, {'g', clLime}, {'b', clBlue},
      {'y', clYellow}, {'m', clFuchsia}, {'c', clAqua}, {'G', clGray}, {'s', clSilver},
      {'o', clOlive}, {'n', clNavy}, {'h', static_cast<TColor>(0xFFFFFF)}};
  return legend;
}

inline char CharOf(TColor c) {
  for (const auto& [ch, col] : Legend())
    if (ColorToRGB(col) == ColorToRGB(c) && ch != 'h') return ch;
  return '?';
}

// A bitmap of the rows' size painted from the map.
inline void Paint(TBitmap& b, const std::vector<std::string>& rows) {
  b.SetSize(static_cast<Integer>(rows[0].size()), static_cast<Integer>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      b.Canvas()->SetPixels(static_cast<Integer>(x), static_cast<Integer>(y), Legend().at(rows[y][x]));
}

inline std::vector<std::string> Read(TCanvas* c, Integer w, Integer h) {
  std::vector<std::string> rows;
  for (Integer y = 0; y < h; ++y) {
    std::string r;
    for (Integer x = 0; x < w; ++x) r += CharOf(c->Pixels(x, y));
    rows.push_back(r);
  }
  return rows;
}

inline std::vector<std::string> Read(TBitmap& b) { return Read(b.Canvas(), b.Width(), b.Height()); }

// A white pf32bit bitmap to draw on.
inline void Blank(TBitmap& b, Integer w, Integer h, TColor fill = clWhite) {
  b.SetPixelFormat(TPixelFormat::pf32bit);
  b.SetSize(w, h);
  b.Canvas()->Brush()->SetColor(fill);
  b.Canvas()->FillRect(Rect(0, 0, w, h));
}
