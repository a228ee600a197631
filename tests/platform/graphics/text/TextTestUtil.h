// A memory DC on a white 32-bit bitmap for text tests, fonts by face name,
// readers for the ink drawn, and the expected lines of a wrap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"

inline String U(const char* utf8) { return Utf8ToString(utf8); }

inline LOGFONTW Lf(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  String f = U(face);
  for (std::size_t i = 0; i < f.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = f[i];
  return lf;
}

class TextCanvas {
 public:
  explicit TextCanvas(int w = 200, int h = 80) : w_(w), h_(h) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, 32, nullptr);
    oldBmp = SelectObject(dc, bmp);
    Clear();
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextCanvas() {
    SelectObject(dc, oldBmp);
    if (oldFont) SelectObject(dc, oldFont);
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  void Clear(COLORREF c = 0xFFFFFF) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  // Creates, selects and keeps a font until the canvas goes.
  HFONT Use(const LOGFONTW& lf) {
    HFONT f = CreateFontIndirectW(&lf);
    fonts_.push_back(f);
    HGDIOBJ old = SelectObject(dc, f);
    if (!oldFont) oldFont = old;
    return f;
  }
  HFONT Use(const char* face, LONG height, LONG weight = FW_NORMAL) { return Use(Lf(face, height, weight)); }

  SIZE Extent(const String& s) const {
    SIZE sz{};
    GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
    return sz;
  }
  TEXTMETRICW Metrics() const {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    return tm;
  }
  void Out(int x, int y, const String& s) { TextOutW(dc, x, y, s.c_str(), static_cast<int>(s.size())); }
  int Draw(const String& s, RECT r, UINT format) { return DrawTextW(dc, s.c_str(), -1, &r, format); }
  RECT Calc(const String& s, RECT r, UINT format) {
    DrawTextW(dc, s.c_str(), -1, &r, format | DT_CALCRECT);
    return r;
  }

  // Bounds of every pixel that is not white (empty when none).
  RECT Ink(COLORREF background = 0xFFFFFF) const {
    RECT r{w_, h_, 0, 0};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (GetPixel(dc, x, y) != background) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    if (r.Left >= r.Right) r = RECT{};
    return r;
  }
  std::set<COLORREF> Colours() const {
    std::set<COLORREF> s;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) s.insert(GetPixel(dc, x, y));
    return s;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> v;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) v.push_back(GetPixel(dc, x, y));
    return v;
  }
  int Width() const { return w_; }
  int Height() const { return h_; }

  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ oldBmp = nullptr;
  HGDIOBJ oldFont = nullptr;

 private:
  int w_, h_;
  std::vector<HFONT> fonts_;
};

// Text tests compare exact pixels: no antialiasing while one runs.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTextAntialiasing(false); }
  void TearDown() override { SetTextAntialiasing(true); }
};

// The lines of a greedy wrap of Text at Chars characters a line that breaks
// at the last place the line-break rule allows (for texts whose characters
// are all as wide as each other, as Chinese ones are).
inline std::vector<String> GreedyWrap(const String& Text, int Chars) {
  std::vector<String> lines;
  std::size_t from = 0;
  while (from < Text.size()) {
    std::size_t end = std::min(Text.size(), from + static_cast<std::size_t>(Chars));
    if (end < Text.size()) {
      std::size_t cut = end;
      while (cut > from + 1 && !TextBreakAllowedAt(Text, cut)) --cut;
      if (cut > from + 1 || TextBreakAllowedAt(Text, cut)) end = cut;
    }
    lines.push_back(Text.substr(from, end - from));
    from = end;
  }
  return lines;
}
