// ferrowick-rescomp OUTPUT.cpp FUNCTION FILES...
//
// Compiles resource sources into a C++ source that defines
// `void FUNCTION()`, which registers every resource with the named-resource
// registry (RegisterResource of platform/core/Streams.h) on its first call
// (later calls do nothing, from any thread). The format of the
// pixel-art sources (*.pix) is described in resources/README.md; any other
// file is registered unchanged as RT_RCDATA under its file name.
//
// Bitmaps become packed DIBs (RT_BITMAP), icons and cursors whole .ico /
// .cur files (RT_GROUP_ICON / RT_GROUP_CURSOR). A bitmap may be derived
// from another bitmap of the same invocation ("derive disabled NAME").
// Errors name the file and line and make the build fail.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Colour {
  enum Kind { Rgb, None, Invert } kind = Rgb;
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Colour& o) const {
    return kind == o.kind && r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

struct Image {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<Colour> px;  // rows top-down
  const Colour& At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

struct Resource {
  std::string kind;  // bitmap, icon, cursor
  std::string name;
  int depth = 24;
  bool depthGiven = false;
  std::vector<Colour> table;  // palette entries in declaration order
  std::vector<Image> images;
  std::string disabledFrom;  // "derive disabled NAME": the bitmap it is made from
  int deriveLine = 0;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& msg) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + msg);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColour(const std::string& s, Colour& c) {
  if (s == "none") {
    c.kind = Colour::None;
    return true;
  }
  if (s == "invert") {
    c.kind = Colour::Invert;
    return true;
  }
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  int v[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < s.size(); i += 2) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[(i - 1) / 2] = hi * 16 + lo;
  }
  c.r = static_cast<std::uint8_t>(v[0]);
  c.g = static_cast<std::uint8_t>(v[1]);
  c.b = static_cast<std::uint8_t>(v[2]);
  c.a = static_cast<std::uint8_t>(v[3]);
  return true;
}

std::string Stem(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string f = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = f.find('.');
  return dot == std::string::npos ? f : f.substr(0, dot);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

int ToInt(const std::string& file, int line, const std::string& s) {
  if (s.empty() || s.size() > 6) Fail(file, line, "bad number '" + s + "'");
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') Fail(file, line, "bad number '" + s + "'");
    v = v * 10 + (c - '0');
  }
  return v;
}

// The hue / lightness picture: hue from red through yellow, green, cyan,
// blue and magenta back to red left to right; white at the top, the full
// colour in the middle row, black at the bottom.
Image Spectrum(int w, int h) {
  Image im;
  im.width = w;
  im.height = h;
  im.px.resize(static_cast<std::size_t>(w) * h);
  for (int x = 0; x < w; ++x) {
    double hue = 6.0 * x / w;
    int sector = static_cast<int>(hue);
    double f = hue - sector;
    double rgb[3];
    switch (sector % 6) {
      case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
      case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
      case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
      case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
      case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
      default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
    }
    const int mid = (h - 1) / 2;
    for (int y = 0; y < h; ++y) {
      double out[3];
      for (int i = 0; i < 3; ++i) {
        if (y <= mid) {
          double t = mid > 0 ? static_cast<double>(y) / mid : 1.0;  // 0 white .. 1 colour
          out[i] = 1.0 + (rgb[i] - 1.0) * t;
        } else {
          double t = static_cast<double>(y - mid) / (h - 1 - mid);  // 0 colour .. 1 black
          out[i] = rgb[i] * (1.0 - t);
        }
      }
      Colour& c = im.px[static_cast<std::size_t>(y) * w + x];
      c.r = static_cast<std::uint8_t>(std::lround(out[0] * 255));
      c.g = static_cast<std::uint8_t>(std::lround(out[1] * 255));
      c.b = static_cast<std::uint8_t>(std::lround(out[2] * 255));
    }
  }
  return im;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// The disabled look of a bitmap: its background colour (the bottom-left
// pixel, the glyph convention) stays; every darker pixel of the picture
// becomes mid grey and casts a white highlight one pixel right and down
// where the background would show; light pixels give way to the
// background. The table is the source's, with grey and white added when
// missing.
void DeriveDisabled(Resource& res, const Resource& from) {
  const Colour grey{Colour::Rgb, 128, 128, 128, 255}, white{Colour::Rgb, 255, 255, 255, 255};
  const Image& src = from.images[0];
  const Colour back = src.At(0, src.height - 1);
  Image im = src;
  std::vector<bool> dark(src.px.size(), false);
  for (std::size_t i = 0; i < src.px.size(); ++i) {
    const Colour& c = src.px[i];
    if (c == back) continue;
    dark[i] = 299 * c.r + 587 * c.g + 114 * c.b < 192 * 1000;
    im.px[i] = dark[i] ? grey : back;
  }
  for (int y = 0; y + 1 < src.height; ++y)
    for (int x = 0; x + 1 < src.width; ++x) {
      const std::size_t below = static_cast<std::size_t>(y + 1) * src.width + x + 1;
      if (dark[static_cast<std::size_t>(y) * src.width + x] && !dark[below]) im.px[below] = white;
    }
  res.images = {im};
  res.table = from.table;
  for (const Colour& c : {back, grey, white}) {
    bool listed = false;
    for (const Colour& t : res.table) listed = listed || t == c;
    if (!listed) res.table.push_back(c);
  }
  if (!res.depthGiven) res.depth = from.depth;
}

// Makes the image of every derived bitmap of a set from the bitmap it names
// (letter case ignored), which must be a drawn bitmap of the same set.
void ResolveDerived(std::vector<Resource>& set, const std::vector<std::string>& files) {
  std::map<std::string, std::size_t> bitmaps;
  for (std::size_t i = 0; i < set.size(); ++i)
    if (set[i].kind == "bitmap") bitmaps[Upper(set[i].name)] = i;
  for (std::size_t i = 0; i < set.size(); ++i) {
    Resource& res = set[i];
    if (res.disabledFrom.empty()) continue;
    auto it = bitmaps.find(Upper(res.disabledFrom));
    if (it == bitmaps.end())
      Fail(files[i], res.deriveLine, "no bitmap '" + res.disabledFrom + "' in this set to derive from");
    const Resource& from = set[it->second];
    if (!from.disabledFrom.empty())
      Fail(files[i], res.deriveLine, "'" + res.disabledFrom + "' is itself derived; derive from a drawn bitmap");
    DeriveDisabled(res, from);
  }
}

Resource Parse(const std::string& file) {
  std::ifstream in(file);
  if (!in) Fail(file, 0, "cannot open");
  Resource res;
  res.name = Stem(file);
  std::map<char, Colour> palette;
  std::string line;
  int lineNo = 0;
  bool inColours = false;
  Image* current = nullptr;
  int rowsLeft = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rowsLeft > 0) {
      if (static_cast<int>(line.size()) != current->width)
        Fail(file, lineNo, "row of " + std::to_string(line.size()) + " pixels, expected " +
                               std::to_string(current->width));
      for (char ch : line) {
        auto it = palette.find(ch);
        if (it == palette.end()) Fail(file, lineNo, std::string("colour '") + ch + "' is not declared");
        current->px.push_back(it->second);
      }
      --rowsLeft;
      continue;
    }
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (inColours && w[0].size() == 1 && w.size() == 2 && w[0] != "#") {
      Colour c;
      if (!ParseColour(w[1], c)) Fail(file, lineNo, "bad colour '" + w[1] + "'");
      if (palette.count(w[0][0])) Fail(file, lineNo, "colour '" + w[0] + "' declared twice");
      palette[w[0][0]] = c;
      res.table.push_back(c);
      continue;
    }
    inColours = false;
    if (w[0] == "bitmap" || w[0] == "icon" || w[0] == "cursor") {
      if (!res.kind.empty()) Fail(file, lineNo, "the kind is given twice");
      res.kind = w[0];
    } else if (w[0] == "name" && w.size() == 2) {
      res.name = w[1];
    } else if (w[0] == "depth" && w.size() == 2) {
      res.depth = ToInt(file, lineNo, w[1]);
      res.depthGiven = true;
      if (res.depth != 1 && res.depth != 4 && res.depth != 8 && res.depth != 24 && res.depth != 32)
        Fail(file, lineNo, "depth must be 1, 4, 8, 24 or 32");
    } else if (w[0] == "colors" && w.size() == 1) {
      inColours = true;
    } else if (w[0] == "image" && (w.size() == 3 || (w.size() == 6 && w[3] == "hotspot"))) {
      res.images.emplace_back();
      current = &res.images.back();
      current->width = ToInt(file, lineNo, w[1]);
      current->height = ToInt(file, lineNo, w[2]);
      if (current->width < 1 || current->height < 1 || current->width > 256 || current->height > 256)
        Fail(file, lineNo, "image sizes run from 1 to 256");
      if (w.size() == 6) {
        current->hotX = ToInt(file, lineNo, w[4]);
        current->hotY = ToInt(file, lineNo, w[5]);
        if (current->hotX >= current->width || current->hotY >= current->height)
          Fail(file, lineNo, "hot spot outside the image");
      }
      rowsLeft = current->height;
    } else if (w[0] == "generate" && w.size() == 4 && w[1] == "spectrum") {
      res.images.push_back(Spectrum(ToInt(file, lineNo, w[2]), ToInt(file, lineNo, w[3])));
    } else if (w[0] == "derive" && w.size() == 3 && w[1] == "disabled") {
      if (!res.disabledFrom.empty() || !res.images.empty()) Fail(file, lineNo, "a derived bitmap holds no other image");
      res.disabledFrom = w[2];
      res.deriveLine = lineNo;
    } else {
      Fail(file, lineNo, "cannot read '" + line + "'");
    }
  }
  if (rowsLeft > 0) Fail(file, lineNo, "the file ends inside an image");
  if (res.kind.empty()) Fail(file, 1, "no kind (bitmap, icon or cursor)");
  if (!res.disabledFrom.empty()) {
    if (res.kind != "bitmap") Fail(file, res.deriveLine, "only a bitmap can be derived");
    if (!res.images.empty()) Fail(file, res.deriveLine, "a derived bitmap holds no other image");
    return res;  // its image is made once the whole set is read
  }
  if (res.images.empty()) Fail(file, lineNo, "no image");
  if (res.kind == "bitmap" && res.images.size() != 1) Fail(file, lineNo, "a bitmap holds one image");
  for (const Image& im : res.images)
    for (const Colour& c : im.px) {
      if (res.kind == "bitmap" && c.kind != Colour::Rgb) Fail(file, lineNo, "bitmaps take plain colours only");
    }
  return res;
}

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::size_t RowBytes(int width, int bpp) { return static_cast<std::size_t>((width * bpp + 31) / 32) * 4; }

void PutHeader(Bytes& b, int width, int height, int bpp, std::size_t imageSize, std::size_t colours) {
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bpp));
  Put32(b, 0);  // BI_RGB
  Put32(b, static_cast<std::uint32_t>(imageSize));
  Put32(b, 3780);  // 96 dpi
  Put32(b, 3780);
  Put32(b, static_cast<std::uint32_t>(colours));
  Put32(b, 0);
}

// A packed DIB: header, colour table, bottom-up rows.
Bytes BitmapDib(const Resource& res, const std::string& file) {
  const Image& im = res.images[0];
  const int bpp = res.depth;
  Bytes b;
  std::vector<Colour> table;
  if (bpp <= 8) {
    table = res.table;
    if (table.size() > (1u << bpp)) Fail(file, 0, "more colours than the depth holds");
  }
  const std::size_t stride = RowBytes(im.width, bpp);
  PutHeader(b, im.width, im.height, bpp, stride * im.height, table.size());
  for (const Colour& c : table) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  for (int y = im.height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < im.width; ++x) {
      const Colour& c = im.At(x, y);
      if (bpp <= 8) {
        std::size_t idx = 0;
        while (!(table[idx] == c)) ++idx;  // the first entry of that colour
        if (bpp == 8) row[x] = static_cast<std::uint8_t>(idx);
        else if (bpp == 4) row[x / 2] |= static_cast<std::uint8_t>(idx << ((x & 1) ? 0 : 4));
        else row[x / 8] |= static_cast<std::uint8_t>(idx << (7 - (x & 7)));
      } else {
        row[x * (bpp / 8)] = c.b;
        row[x * (bpp / 8) + 1] = c.g;
        row[x * (bpp / 8) + 2] = c.r;
        if (bpp == 32) row[x * 4 + 3] = c.a;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

bool IsMono(const Image& im) {
  for (const Colour& c : im.px) {
    if (c.kind != Colour::Rgb) continue;
    const bool black = c.r == 0 && c.g == 0 && c.b == 0, white = c.r == 255 && c.g == 255 && c.b == 255;
    if ((!black && !white) || c.a != 255) return false;
  }
  return true;
}

// One icon or cursor image: header of double height, XOR bits, AND mask.
Bytes IconImage(const Image& im, const std::string& file, bool& mono) {
  mono = IsMono(im);
  const int bpp = mono ? 1 : 32;
  const std::size_t xorStride = RowBytes(im.width, bpp), andStride = RowBytes(im.width, 1);
  Bytes b;
  PutHeader(b, im.width, im.height * 2, bpp, (xorStride + andStride) * im.height, mono ? 2 : 0);
  if (mono) {
    const std::uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    b.insert(b.end(), table, table + 8);
  }
  for (int y = im.height - 1; y >= 0; --y) {
    Bytes row(xorStride, 0);
    for (int x = 0; x < im.width; ++x) {
      const Colour& c = im.At(x, y);
      if (mono) {
        const bool bit = c.kind == Colour::Invert || (c.kind == Colour::Rgb && c.r == 255);
        if (bit) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      } else {
        if (c.kind == Colour::Invert) Fail(file, 0, "inverting pixels need a black-and-white image");
        if (c.kind == Colour::Rgb) {
          row[4 * x] = c.b;
          row[4 * x + 1] = c.g;
          row[4 * x + 2] = c.r;
          row[4 * x + 3] = c.a;
        }
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  for (int y = im.height - 1; y >= 0; --y) {
    Bytes row(andStride, 0);
    for (int x = 0; x < im.width; ++x) {
      const Colour& c = im.At(x, y);
      if (c.kind != Colour::Rgb) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

Bytes IconFile(const Resource& res, const std::string& file) {
  const bool cursor = res.kind == "cursor";
  std::vector<Bytes> images;
  std::vector<bool> monos;
  for (const Image& im : res.images) {
    bool mono = false;
    images.push_back(IconImage(im, file, mono));
    monos.push_back(mono);
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, cursor ? 2 : 1);
  Put16(b, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& im = res.images[i];
    b.push_back(static_cast<std::uint8_t>(im.width == 256 ? 0 : im.width));
    b.push_back(static_cast<std::uint8_t>(im.height == 256 ? 0 : im.height));
    b.push_back(monos[i] ? 2 : 0);
    b.push_back(0);
    if (cursor) {
      Put16(b, static_cast<unsigned>(im.hotX));
      Put16(b, static_cast<unsigned>(im.hotY));
    } else {
      Put16(b, 1);
      Put16(b, monos[i] ? 1 : 32);
    }
    Put32(b, static_cast<std::uint32_t>(images[i].size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& im : images) b.insert(b.end(), im.begin(), im.end());
  return b;
}

Bytes ReadBinary(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "cannot open");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NameExpression(const std::string& name) {
  bool number = !name.empty() && name.size() <= 5;
  for (char c : name) number = number && c >= '0' && c <= '9';
  if (number) return "TResourceName(" + name + ")";
  std::string s = "TResourceName(u\"";
  for (char c : name) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      throw std::runtime_error("resource name '" + name + "' must be plain ASCII");
    s += c;
  }
  return s + "\")";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ferrowick-rescomp OUTPUT.cpp FUNCTION FILES...\n");
    return 2;
  }
  try {
    const std::string output = argv[1], function = argv[2];
    std::ostringstream data, calls;
    std::map<std::string, std::string> seen;  // type/name -> file
    std::vector<std::string> pixFiles;
    std::vector<Resource> pix;
    for (int i = 3; i < argc; ++i) {
      const std::string file = argv[i];
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pix") == 0) {
        pixFiles.push_back(file);
        pix.push_back(Parse(file));
      }
    }
    ResolveDerived(pix, pixFiles);
    std::size_t nextPix = 0;
    for (int i = 3; i < argc; ++i) {
      const std::string file = argv[i];
      Bytes bytes;
      std::string type, name;
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pix") == 0) {
        const Resource& res = pix[nextPix++];
        name = res.name;
        if (res.kind == "bitmap") {
          bytes = BitmapDib(res, file);
          type = "RT_BITMAP";
        } else {
          bytes = IconFile(res, file);
          type = res.kind == "cursor" ? "RT_GROUP_CURSOR" : "RT_GROUP_ICON";
        }
      } else {
        bytes = ReadBinary(file);
        name = file.substr(file.find_last_of('/') + 1);
        type = "RT_RCDATA";
      }
      const std::string key = type + "/" + Upper(name);
      if (seen.count(key)) throw std::runtime_error(file + ": resource " + name + " is also in " + seen[key]);
      seen[key] = file;
      data << "// " << file.substr(file.find_last_of('/') + 1) << "\n";
      data << "alignas(8) const unsigned char kRes" << i << "[] = {";
      for (std::size_t k = 0; k < bytes.size(); ++k) data << (k == 0 ? "\n    " : (k % 20 ? "," : ",\n    ")) << int(bytes[k]);
      data << "};\n";
      calls << "    RegisterResource(TResourceName(" << type << "), " << NameExpression(name) << ", kRes" << i
            << ", sizeof kRes" << i << ");\n";
    }
    std::ofstream out(output);
    out << "// Generated by ferrowick-rescomp; do not edit.\n"
        << "#include <mutex>\n\n#include \"platform/core/Streams.h\"\n\nnamespace {\n\n"
        << data.str() << "\n}  // namespace\n\nvoid " << function << "();\nvoid " << function << "() {\n"
        << "  static std::once_flag once;\n  std::call_once(once, [] {\n"
        << calls.str() << "  });\n}\n";
    if (!out) throw std::runtime_error(output + ": cannot write");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrowick-rescomp: %s\n", e.what());
    return 1;
  }
  return 0;
}
