// A small memory DC with a 32-bit bitmap and a way to read its pixels back
// as text: one character per pixel, from a colour -> character table.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics/Gdi.h"

class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = 0xFFFFFF) : w_(w), h_(h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bmp);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Fill(COLORREF c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) SetPixelV(dc, x, y, c);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

  // Rows of characters; colours missing from the legend print as '?'.
  std::vector<std::string> Map(const std::map<COLORREF, char>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < h_; ++y) {
      std::string r;
      for (int x = 0; x < w_; ++x) {
        auto it = legend.find(GetPixel(dc, x, y));
        r += it == legend.end() ? '?' : it->second;
      }
      rows.push_back(r);
    }
    return rows;
  }
  // '.' white, '#' black, and any extra entries.
  std::vector<std::string> Map() const { return Map({{0xFFFFFF, '.'}, {0x000000, '#'}}); }

  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;

 private:
  int w_, h_;
};

using Rows = std::vector<std::string>;

// Selects a pen/brush for the lifetime of the object and deletes it after.
class Use {
 public:
  Use(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj) { old_ = SelectObject(dc, obj); }
  ~Use() {
    SelectObject(dc_, old_);
    DeleteObject(obj_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  HDC dc_;
  HGDIOBJ obj_, old_;
};
