// Printed pages read back for tests, header only (the program links the
// graphics library): the images of a PDF as pdfimages lists them (page,
// size, object: an image the file holds once lists the same object on every
// use), the runs of text of a PDF with the point sizes they are set in, a
// PDF page rendered by pdftoppm and a PNG page as 0x00RRGGBB pixels; how
// many pixels of two pictures differ by more than a little in some channel
// (a renderer's antialiasing where two edges meet, not a line or a fill
// moved or missing), and how many have nothing like them nearby in the
// other (a renderer resampling a picture or a pattern by part of a pixel,
// or antialiasing a curve or a glyph, is like; a line, a fill or a glyph
// missing or in the wrong colour is not).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/codecs/Codecs.h"
#include "tests/support/ScopedEnv.h"

namespace testsupport {

struct TListedImage {
  int Page = 0, Width = 0, Height = 0;
  std::string Object;  // "number generation"
};

// A copy of File named Name in the folder FERROWICK_SHOT_DIR names, when it
// names one, to be looked at.
inline void KeepToLookAt(const std::string& File, const std::string& Name) {
  if (const char* shots = std::getenv("FERROWICK_SHOT_DIR"))
    CommandOutput("cp '" + File + "' '" + std::string(shots) + "/" + Name + "'");
}

inline std::vector<TListedImage> ListedImages(const std::string& Pdf) {
  std::istringstream lines(CommandOutput("pdfimages -list '" + Pdf + "'"));
  std::vector<TListedImage> images;
  std::string line;
  for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
  }
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    TListedImage im;
    std::string num, type, color, comp, bpc, enc, interp, object, generation;
    if (f >> im.Page >> num >> type >> im.Width >> im.Height >> color >> comp >> bpc >> enc >> interp >> object >>
        generation) {
      im.Object = object + " " + generation;
      images.push_back(im);
    }
  }
  return images;
}

struct TPrintedText {
  std::string Text;  // a run as pdftohtml writes it: UTF-8, its <b> and <i> kept
  int Size = 0;      // the font's size in whole points
};

// The runs of text of every page, in the order pdftohtml reads them (a run
// of each font).
inline std::vector<TPrintedText> PrintedTexts(const std::string& Pdf) {
  const std::string xml = CommandOutput("pdftohtml -xml -i -zoom 1 -stdout '" + Pdf + "'");
  auto attribute = [](const std::string& Tag, const std::string& Name) {
    const std::size_t at = Tag.find(" " + Name + "=\"");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + Name.size() + 3;
    return Tag.substr(from, Tag.find('"', from) - from);
  };
  std::vector<std::pair<std::string, int>> sizes;  // font id, size
  std::vector<TPrintedText> texts;
  std::istringstream lines(xml);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t open = line.find('<');
    if (open == std::string::npos) continue;
    const std::size_t end = line.find('>', open);
    const std::string tag = line.substr(open, end == std::string::npos ? std::string::npos : end - open);
    if (tag.rfind("<fontspec ", 0) == 0) {
      sizes.emplace_back(attribute(tag, "id"), std::atoi(attribute(tag, "size").c_str()));
    } else if (tag.rfind("<text ", 0) == 0 && end != std::string::npos) {
      TPrintedText t;
      const std::size_t close = line.find("</text>", end);
      t.Text = line.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
      const std::string font = attribute(tag, "font");
      for (const auto& [id, size] : sizes)
        if (id == font) t.Size = size;
      texts.push_back(t);
    }
  }
  return texts;
}

struct TPagePicture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, rows top to bottom
  std::uint32_t At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }

  static TPagePicture FromPng(const std::string& File) {
    std::ifstream in(File, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TPagePicture p;
    if (bytes.empty()) return p;
    const codecs::Image im = codecs::DecodePng(bytes.data(), bytes.size());
    p.Width = im.Width;
    p.Height = im.Height;
    p.Pixels.reserve(static_cast<std::size_t>(im.Width) * im.Height);
    for (int y = 0; y < im.Height; ++y)
      for (int x = 0; x < im.Width; ++x) {
        const std::uint8_t* px = im.Row(y) + 4 * x;
        p.Pixels.push_back(std::uint32_t{px[2]} << 16 | std::uint32_t{px[1]} << 8 | px[0]);
      }
    return p;
  }

  // Page Page (from 1) of Pdf rendered at Dpi as a viewer shows it
  // (antialiased); Stem names the PNG file written.
  static TPagePicture Rendered(const std::string& Pdf, int Page, int Dpi, const std::string& Stem) {
    const std::string page = std::to_string(Page);
    CommandOutput("pdftoppm -r " + std::to_string(Dpi) + " -singlefile -png -f " + page + " -l " + page + " '" + Pdf +
                  "' '" + Stem + "'");
    return FromPng(Stem + ".png");
  }
};

// Within the box [X0, X1) x [Y0, Y1) only, when one is given.
inline int DifferingPixels(const TPagePicture& A, const TPagePicture& B, int X0 = 0, int Y0 = 0, int X1 = 1 << 30,
                           int Y1 = 1 << 30) {
  int n = 0;
  if (A.Width != B.Width || A.Height != B.Height) return -1;
  for (int y = std::max(Y0, 0); y < std::min(Y1, A.Height); ++y)
    for (int x = std::max(X0, 0); x < std::min(X1, A.Width); ++x)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(A.At(x, y) >> shift & 0xFF) - static_cast<int>(B.At(x, y) >> shift & 0xFF)) >
            100) {
          ++n;
          break;
        }
  return n;
}

// Pixels of A whose colour lies outside the range (per channel, with a
// margin) of B's pixels within one pixel, and the same of B against A;
// outside the box [X0, X1) x [Y0, Y1) when one is given (a pattern of
// single pixels, which renderers smooth).
inline int UnmatchedPixels(const TPagePicture& A, const TPagePicture& B, int X0 = 0, int Y0 = 0, int X1 = 0,
                           int Y1 = 0) {
  if (A.Width != B.Width || A.Height != B.Height) return -1;
  auto against = [&](const TPagePicture& P, const TPagePicture& Q) {
    int n = 0;
    for (int y = 0; y < P.Height; ++y)
      for (int x = 0; x < P.Width; ++x) {
        if (x >= X0 && x < X1 && y >= Y0 && y < Y1) continue;
        bool inside = true;
        for (int shift : {0, 8, 16}) {
          int lo = 255, hi = 0;
          for (int v = std::max(y - 1, 0); v <= std::min(y + 1, Q.Height - 1); ++v)
            for (int u = std::max(x - 1, 0); u <= std::min(x + 1, Q.Width - 1); ++u) {
              const int c = static_cast<int>(Q.At(u, v) >> shift & 0xFF);
              lo = std::min(lo, c);
              hi = std::max(hi, c);
            }
          const int c = static_cast<int>(P.At(x, y) >> shift & 0xFF);
          inside = inside && c >= lo - 48 && c <= hi + 48;
        }
        n += !inside;
      }
    return n;
  };
  return against(A, B) + against(B, A);
}

// Pixels darker than mid-grey (a page's ink).
inline int DarkPixels(const TPagePicture& A) {
  int n = 0;
  for (std::uint32_t p : A.Pixels) n += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 128;
  return n;
}

}  // namespace testsupport
