// Icon and cursor handles, their drawing, and the resource loaders.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/pictures/IconData.h"
#include "platform/graphics/pictures/PictureUtil.h"

namespace pictures {

namespace {

struct IconEntrySlot {
  std::shared_ptr<const IconImage> image;
  bool shared = false;
};

struct IconTable {
  std::mutex mu;
  // The keys are the handle values themselves, and each slot holds the image and whether
  // DestroyIcon must leave it alive.
  std::map<NativeUInt, IconEntrySlot> icons;
  // Each handle takes the next value and the counter moves on by 4, so a destroyed handle's number
  // is never reused.
  NativeUInt next = 0x10000;
  // Shared loads by kind and name.
  std::map<std::pair<int, String>, HICON> sharedLoads;
};

IconTable& Table() {
  // The table is allocated and never freed, so it stays valid for code that destroys icons while
  // static objects are being torn down.
  static IconTable* t = new IconTable;
  return *t;
}

}  // namespace

IconImage IconFromEntry(const codecs::IconEntry& entry, bool cursor) {
  IconImage icon;
  icon.isIcon = !cursor;
  // Only cursors carry a hotspot in the file; icons get the centre, for example (16, 16) for a 32
  // by 32 image.
  icon.hotX = cursor ? entry.HotSpotX : entry.Color.Width / 2;
  icon.hotY = cursor ? entry.HotSpotY : entry.Color.Height / 2;
  icon.color = entry.Color;
  icon.alpha = entry.IsPng || entry.Color.Depth == codecs::BitDepth::Bpp32;
  icon.monochrome = entry.Color.Depth == codecs::BitDepth::Bpp1 && IsBlackWhite(entry.Color.Palette);
  const std::size_t n = static_cast<std::size_t>(icon.color.Width) * icon.color.Height;
  icon.andMask.assign(n, 0);
  // The file's AND mask is used only when it has indices and matches the colour image's size.
  // Otherwise fully transparent colour pixels are treated as masked.
  if (entry.Mask.HasIndices() && entry.Mask.Width == icon.color.Width && entry.Mask.Height == icon.color.Height) {
    for (std::size_t i = 0; i < n; ++i) icon.andMask[i] = entry.Mask.Indices[i] ? 1 : 0;
  } else {
    for (std::size_t i = 0; i < n; ++i) icon.andMask[i] = icon.color.Pixels[4 * i + 3] == 0 ? 1 : 0;
  }
  return icon;
}

codecs::Image IconToImage(const IconImage& icon) {
  codecs::Image img = icon.color;
  img.Palette.clear();
  img.Indices.clear();
  img.Depth = codecs::BitDepth::Bpp32;
  if (!icon.alpha) {
    const std::size_t n = icon.andMask.size();
    // Without alpha, masked pixels become fully transparent and all others fully opaque.
    for (std::size_t i = 0; i < n; ++i) img.Pixels[4 * i + 3] = icon.andMask[i] ? 0 : 255;
  }
  img.HasAlpha = true;
  return img;
}

IconImage ScaleIcon(const IconImage& icon, int width, int height) {
  if (width == icon.Width() && height == icon.Height()) return icon;
  IconImage out = icon;
  out.color.Allocate(width, height);
  // The palette indices are not scaled, so a 1-bit source becomes 32-bit, and the monochrome flag
  // is cleared.
  out.color.Depth = icon.color.Depth == codecs::BitDepth::Bpp1 ? codecs::BitDepth::Bpp32 : icon.color.Depth;
  out.color.HasAlpha = icon.color.HasAlpha;
  out.monochrome = false;
  out.andMask.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Nearest pixel: halving a 32-pixel side to 16 reads source rows 0, 2, 4 and so on.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * icon.Height() / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * icon.Width() / width);
      std::memcpy(out.color.Row(y) + 4 * x, icon.color.Row(sy) + 4 * sx, 4);
      out.andMask[static_cast<std::size_t>(y) * width + x] = icon.Masked(sx, sy) ? 1 : 0;
    }
  }
  // The hotspot scales with the image; for example, x 10 on a 32-wide cursor becomes 5 at width
  // 16. max(1, ...) keeps a zero-size source from dividing by zero.
  out.hotX = static_cast<int>(static_cast<std::int64_t>(icon.hotX) * width / std::max(1, icon.Width()));
  out.hotY = static_cast<int>(static_cast<std::int64_t>(icon.hotY) * height / std::max(1, icon.Height()));
  return out;
}

HICON RegisterIcon(std::shared_ptr<const IconImage> image, bool shared) {
  // An empty image gets no handle, and 0 tells the caller that registration failed.
  if (!image || image->color.Empty()) return 0;
  auto& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  NativeUInt h = t.next;
  t.next += 4;
  t.icons[h] = IconEntrySlot{std::move(image), shared};
  return h;
}

std::shared_ptr<const IconImage> LookupIcon(HICON icon) {
  auto& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.icons.find(icon);
  // The returned pointer keeps the image alive even if the handle is destroyed while the caller
  // still uses it.
  return it == t.icons.end() ? nullptr : it->second.image;
}

bool DrawIconImage(HDC dc, int x, int y, const IconImage& icon, int cx, int cy, UINT flags) {
  // DI_NORMAL is both the mask and image bits. This test is true only when neither bit is set, so
  // such a call draws both.
  if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
  // A size of zero or less means the image's own size, or 32 when DI_DEFAULTSIZE is set.
  const int w = cx > 0 ? cx : (flags & DI_DEFAULTSIZE ? 32 : icon.Width());
  const int h = cy > 0 ? cy : (flags & DI_DEFAULTSIZE ? 32 : icon.Height());
  const int iw = icon.Width(), ih = icon.Height();
  const bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
  return ComposeOnDC(dc, x, y, w, h, [&](std::uint32_t* px, int pw, int ph) {
    for (int j = 0; j < ph; ++j) {
      const int sy = static_cast<int>(static_cast<std::int64_t>(j) * ih / ph);
      const std::uint8_t* src = icon.color.Row(sy);
      std::uint32_t* row = px + static_cast<std::size_t>(j) * pw;
      for (int i = 0; i < pw; ++i) {
        const int sx = static_cast<int>(static_cast<std::int64_t>(i) * iw / pw);
        const std::uint8_t* s = src + 4 * sx;
        // Source bytes are B, G, R, A; c packs them as 0x00RRGGBB to match the destination pixels.
        const std::uint32_t c = (std::uint32_t{s[2]} << 16) | (std::uint32_t{s[1]} << 8) | s[0];
        std::uint32_t& d = row[i];
        if (icon.alpha) {
          const unsigned a = s[3];
          if (useMask && !useImage) {
            // With the mask alone, transparent pixels are skipped and every other pixel is painted
            // black.
            if (a == 0) continue;
            d = 0;
          } else if (useImage && !useMask) {
            d = c;
          } else if (a == 255) {
            d = c;
          } else if (a != 0) {
            // Rounded blend: source 255 over destination 0 at a = 128 gives (32640 + 0 + 127) /
            // 255 = 128.
            auto mix = [a](std::uint32_t sc, std::uint32_t dc2) { return (sc * a + dc2 * (255 - a) + 127) / 255; };
            d = (mix((c >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) | (mix((c >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) |
                mix(c & 0xFF, d & 0xFF);
          }
          continue;
        }
        const bool masked = icon.Masked(sx, sy);
        // As a GDI AND mask: a masked pixel keeps the destination and an unmasked one clears it.
        // The XOR that follows then puts the colour into the cleared pixels, and black in masked
        // pixels leaves the destination as it was.
        if (useMask) d &= masked ? 0xFFFFFFu : 0u;
        if (useImage) d = useMask ? (d ^ c) : c;
      }
    }
  });
}

}  // namespace pictures

using namespace pictures;

namespace {

HBITMAP MonoBitmapOf(const std::vector<std::uint8_t>& topBits, const std::vector<std::uint8_t>* bottomBits, int w,
                     int h) {
  // With bottom bits, the bitmap is twice as tall: AND rows first, then the XOR rows, which is the
  // layout of a monochrome ICONINFO mask.
  const int rows = bottomBits ? 2 * h : h;
  HBITMAP mask = CreateBitmap(w, rows, 1, 1, nullptr);
  if (!mask) return nullptr;
  codecs::Image img;
  img.Allocate(w, rows, 0, 0, 0);
  img.Palette = {codecs::RgbQuad{0, 0, 0, 0}, codecs::RgbQuad{255, 255, 255, 0}};
  img.Indices.assign(static_cast<std::size_t>(w) * rows, 0);
  img.Depth = codecs::BitDepth::Bpp1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) {
      const bool bit = y < h ? topBits[static_cast<std::size_t>(y) * w + x] != 0
                             : (*bottomBits)[static_cast<std::size_t>(y - h) * w + x] != 0;
      img.Indices[static_cast<std::size_t>(y) * w + x] = bit ? 1 : 0;
      // The BGR bytes are filled to match the index as well, so either form of the image gives the
      // same bits.
      std::memset(img.Row(y) + 4 * x, bit ? 255 : 0, 3);
    }
  PackedDib dib = MakePackedDib(img, codecs::BitDepth::Bpp1);
  ScreenDC screen;
  SetDIBits(screen.Get(), mask, 0, static_cast<UINT>(rows), dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  return mask;
}

BOOL FillIconInfo(const IconImage& icon, ICONINFO* info) {
  const int w = icon.Width(), h = icon.Height();
  info->fIcon = icon.isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(icon.hotX);
  info->yHotspot = static_cast<DWORD>(icon.hotY);
  // Monochrome icons give only a double-height mask, with the XOR bits taken from the colour's
  // blue byte and no colour bitmap. Other icons give a mask of normal height and a 32-bit colour
  // bitmap.
  if (icon.monochrome) {
    std::vector<std::uint8_t> xorBits(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) xorBits[static_cast<std::size_t>(y) * w + x] = icon.color.Row(y)[4 * x] ? 1 : 0;
    info->hbmMask = MonoBitmapOf(icon.andMask, &xorBits, w, h);
    info->hbmColor = nullptr;
  } else {
    info->hbmMask = MonoBitmapOf(icon.andMask, nullptr, w, h);
    codecs::Image img = icon.color;
    img.Palette.clear();
    img.Indices.clear();
    if (!icon.alpha)
      for (std::size_t i = 3; i < img.Pixels.size(); i += 4) img.Pixels[i] = 0;
    info->hbmColor = ImageToBitmap(img, TPixelFormat::pf32bit, false);
  }
  // Success rests only on the mask bitmap being created.
  return info->hbmMask ? TRUE : FALSE;
}

TResourceName ResNameOf(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return TResourceName(static_cast<Integer>(reinterpret_cast<std::uintptr_t>(name)));
  return TResourceName(String(name));
}

String ResKey(LPCWSTR name) {
  // Numeric IDs become "#n", for example "#5", and names are upper-cased, so the sharing key
  // ignores the case of a name.
  if (IS_INTRESOURCE(name)) return u"#" + IntToStr(static_cast<Integer>(reinterpret_cast<std::uintptr_t>(name)));
  return UpperCase(String(name));
}

// The icon or cursor file of a resource (group type first).
bool FindIconResource(const TResourceName& name, bool cursor, const void*& data, std::size_t& size) {
  RegisterGraphicsResources();
  // The group type comes first because it holds every size of the icon; the single-image type is
  // the fallback.
  const Integer types[2] = {cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, cursor ? RT_CURSOR : RT_ICON};
  for (Integer t : types)
    if (FindResourceData(TResourceName(t), name, data, size)) return true;
  return false;
}

std::vector<std::uint8_t> ReadFileBytes(const String& fileName) {
  try {
    TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
    return ReadRest(&fs);
  } catch (const Exception&) {
    // Any stream error turns into an empty result, which every caller treats as failure.
    return {};
  }
}

// Loads an icon or cursor (0 on any fault).
HICON LoadIconOrCursor(HINSTANCE instance, LPCWSTR name, bool cursor, int cx, int cy, UINT flags) {
  if (!name) return 0;
  (void)instance;
  // The old names of two standard cursors.
  if (cursor && IS_INTRESOURCE(name)) {
    // Both old names are swapped for the newer cursors before the key is built, so each old name
    // shares a handle with its replacement.
    if (name == IDC_SIZE) name = IDC_SIZEALL;
    else if (name == IDC_ICON) name = IDC_ARROW;
  }
  const bool fromFile = flags & LR_LOADFROMFILE;
  // Loads from a file are never shared, even when LR_SHARED is given.
  const bool shared = (flags & LR_SHARED) && !fromFile;
  // For example, a 32 by 32 shared load of the cursor named "hand" gets the key {2, "HAND/32x32"};
  // with LR_DEFAULTSIZE it is "HAND/32x32d".
  const std::pair<int, String> key{cursor ? 2 : 1, ResKey(name) + u"/" + IntToStr(cx) + u"x" + IntToStr(cy) +
                                                       (flags & LR_DEFAULTSIZE ? u"d" : u"")};
  if (shared) {
    auto& t = Table();
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.sharedLoads.find(key);
    // A cached handle is returned only while it is still in the table.
    if (it != t.sharedLoads.end() && t.icons.count(it->second)) return it->second;
  }
  try {
    codecs::IconFile file;
    if (fromFile) {
      if (IS_INTRESOURCE(name)) return 0;
      std::vector<std::uint8_t> bytes = ReadFileBytes(String(name));
      if (bytes.empty()) return 0;
      file = codecs::DecodeIcon(bytes.data(), bytes.size());
    } else {
      const void* data = nullptr;
      std::size_t size = 0;
      if (!FindIconResource(ResNameOf(name), cursor, data, size)) return 0;
      file = codecs::DecodeIcon(data, size);
    }
    int w = cx, h = cy;
    // A size of zero or less takes 32 under LR_DEFAULTSIZE, or else the first entry's size. For
    // example, cx 0 and cy 48 without the flag gives the first entry's width by 48.
    if (w <= 0 || h <= 0) {
      if (flags & LR_DEFAULTSIZE) {
        w = w > 0 ? w : 32;
        h = h > 0 ? h : 32;
      } else {
        w = w > 0 ? w : file.Entries[0].Color.Width;
        h = h > 0 ? h : file.Entries[0].Color.Height;
      }
    }
    const std::size_t idx = codecs::PickIconEntry(file, w, h);
    // The best entry is scaled to exactly the requested size. A cursor file loaded as an icon
    // still keeps its hotspot.
    IconImage icon = ScaleIcon(IconFromEntry(file.Entries[idx], cursor || file.Cursor), w, h);
    if (IS_INTRESOURCE(name)) {
      icon.resId = static_cast<Word>(reinterpret_cast<std::uintptr_t>(name));
      // Only loads with no module and an ID at or above this bound are marked standard;
      // GetIconInfoExW then reports USER32 as the module.
      icon.standard = instance == 0 && icon.resId >= 32512;
    } else {
      icon.resName = String(name);
    }
    HICON hi = RegisterIcon(std::make_shared<const IconImage>(std::move(icon)), shared);
    if (shared && hi) {
      auto& t = Table();
      std::lock_guard<std::mutex> g(t.mu);
      // Only a successful shared load is recorded, so a failed load is tried again next time.
      t.sharedLoads[key] = hi;
    }
    return hi;
  } catch (const Exception&) {
    return 0;
  }
}

codecs::Image LoadBitmapImage(LPCWSTR name, bool fromFile) {
  if (fromFile) {
    if (IS_INTRESOURCE(name)) return {};
    std::vector<std::uint8_t> bytes = ReadFileBytes(String(name));
    if (bytes.empty()) return {};
    return codecs::DecodeBmp(bytes.data(), bytes.size());
  }
  RegisterGraphicsResources();
  const void* data = nullptr;
  std::size_t size = 0;
  if (!FindResourceData(TResourceName(RT_BITMAP), ResNameOf(name), data, size)) return {};
  return codecs::DecodeDib(data, size);
}

codecs::Image ScaleImage(const codecs::Image& img, int w, int h) {
  if (w == img.Width && h == img.Height) return img;
  codecs::Image out;
  out.Allocate(w, h);
  out.Depth = img.Depth == codecs::BitDepth::Bpp32 ? codecs::BitDepth::Bpp32 : codecs::BitDepth::Bpp24;
  for (int y = 0; y < h; ++y) {
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * img.Height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * img.Width / w);
      std::memcpy(out.Row(y) + 4 * x, img.Row(sy) + 4 * sx, 4);
    }
  }
  return out;
}

HBITMAP LoadBitmapHandle(LPCWSTR name, int cx, int cy, UINT flags) {
  if (!name) return nullptr;
  try {
    codecs::Image img = LoadBitmapImage(name, flags & LR_LOADFROMFILE);
    if (img.Empty()) return nullptr;
    // Without LR_DEFAULTSIZE, a size given on only one side keeps the other side as it is; both at
    // zero keeps the image size.
    if ((cx > 0 || cy > 0) && !(flags & LR_DEFAULTSIZE))
      img = ScaleImage(img, cx > 0 ? cx : img.Width, cy > 0 ? cy : img.Height);
    if (flags & LR_LOADTRANSPARENT) {
      // Pixels of the top-left pixel's colour take the window colour.
      const DWORD window = GetSysColor(COLOR_WINDOW);
      std::uint8_t key[3];
      // The key colour is the top-left pixel's B, G, R bytes, and every pixel with that colour
      // takes the window colour. Pixels are B, G, R, so the window's colour is written in that
      // order.
      std::memcpy(key, img.Row(0), 3);
      for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) {
          std::uint8_t* p = img.Row(y) + 4 * x;
          if (std::memcmp(p, key, 3) == 0) {
            p[0] = GetBValue(window);
            p[1] = GetGValue(window);
            p[2] = GetRValue(window);
          }
        }
    }
    // A black-and-white 1-bit image stays monochrome unless a DIB section is asked for;
    // LR_MONOCHROME always forces it.
    const bool mono = (flags & LR_MONOCHROME) ||
                      (img.Depth == codecs::BitDepth::Bpp1 && IsBlackWhite(img.Palette) && !(flags & LR_CREATEDIBSECTION));
    if (flags & LR_CREATEDIBSECTION) {
      TPixelFormat f = (flags & LR_MONOCHROME) ? TPixelFormat::pf1bit : FormatOfDepth(img.Depth);
      return ImageToBitmap(img, f, false);
    }
    return ImageToBitmap(img, mono ? TPixelFormat::pf1bit : TPixelFormat::pfDevice, mono);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return 0;
  codecs::Image mask = BitmapToImage(info->hbmMask);
  if (mask.Empty()) return 0;
  IconImage icon;
  icon.isIcon = info->fIcon != FALSE;
  int w = mask.Width, h = mask.Height;
  if (info->hbmColor) {
    codecs::Image color = BitmapToImage(info->hbmColor);
    if (color.Empty()) return 0;
    // The icon takes the smaller of the two bitmap sizes, and a colour bitmap larger than the mask
    // is scaled down to it.
    w = std::min(w, color.Width);
    h = std::min(h, color.Height);
    icon.color = color.Width == w && color.Height == h ? color : ScaleImage(color, w, h);
    icon.alpha = color.HasAlpha;
  } else {
    // A monochrome icon: the AND mask above the XOR bits.
    h /= 2;
    if (h <= 0) return 0;
    icon.color.Allocate(w, h);
    icon.color.Depth = codecs::BitDepth::Bpp1;
    icon.color.Palette = {codecs::RgbQuad{0, 0, 0, 0}, codecs::RgbQuad{255, 255, 255, 0}};
    icon.color.Indices.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool bit = mask.Row(y + h)[4 * x] != 0;
        std::memset(icon.color.Row(y) + 4 * x, bit ? 255 : 0, 3);
        icon.color.Indices[static_cast<std::size_t>(y) * w + x] = bit ? 1 : 0;
      }
    icon.monochrome = true;
  }
  icon.andMask.assign(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) icon.andMask[static_cast<std::size_t>(y) * w + x] = mask.Row(y)[4 * x] ? 1 : 0;
  // Icons ignore the given hotspot and take the centre; only cursors use xHotspot and yHotspot.
  if (icon.isIcon) {
    icon.hotX = w / 2;
    icon.hotY = h / 2;
  } else {
    icon.hotX = static_cast<int>(info->xHotspot);
    icon.hotY = static_cast<int>(info->yHotspot);
  }
  return RegisterIcon(std::make_shared<const IconImage>(std::move(icon)));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  auto img = LookupIcon(icon);
  if (!img || !info) return FALSE;
  return FillIconInfo(*img, info);
}

BOOL GetIconInfoExW(HICON icon, ICONINFOEXW* info) {
  auto img = LookupIcon(icon);
  // cbSize must equal the full struct size, or the call fails without filling anything.
  if (!img || !info || info->cbSize != sizeof(ICONINFOEXW)) return FALSE;
  ICONINFO base;
  if (!FillIconInfo(*img, &base)) return FALSE;
  info->fIcon = base.fIcon;
  info->xHotspot = base.xHotspot;
  info->yHotspot = base.yHotspot;
  info->hbmMask = base.hbmMask;
  info->hbmColor = base.hbmColor;
  info->wResID = img->resId;
  std::fill(std::begin(info->szModName), std::end(info->szModName), WCHAR(0));
  std::fill(std::begin(info->szResName), std::end(info->szResName), WCHAR(0));
  if (img->standard) std::copy_n(u"USER32", 6, info->szModName);
  // A resource name longer than the buffer is cut to MAX_PATH - 1 characters; the buffer was
  // zero-filled, so the result stays terminated.
  const std::size_t n = std::min<std::size_t>(img->resName.size(), MAX_PATH - 1);
  std::copy_n(img->resName.data(), n, info->szResName);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  auto& t = Table();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.icons.find(icon);
  if (it == t.icons.end()) return FALSE;
  // A shared handle still returns TRUE but stays in the table, so every holder of it can go on
  // using it.
  if (!it->second.shared) t.icons.erase(it);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON CopyIcon(HICON icon) {
  auto img = LookupIcon(icon);
  if (!img) return 0;
  // The copy is a new handle for the same image, not shared, so destroying one leaves the other
  // working.
  return RegisterIcon(img);
}

bool GetIconSize(HICON icon, Integer& width, Integer& height) {
  auto img = LookupIcon(icon);
  if (!img) return false;
  width = img->Width();
  height = img->Height();
  return true;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  auto img = LookupIcon(icon);
  if (!img) return FALSE;
  return DrawIconImage(dc, x, y, *img, cx, cy, flags) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  // Zero sizes with DI_DEFAULTSIZE make DrawIconImage draw at 32 by 32.
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  // Both loaders share their handles and ask for 32 by 32, so repeated calls return one handle
  // that DestroyIcon does not remove.
  return LoadIconOrCursor(instance, name, false, 32, 32, LR_SHARED);
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  return LoadIconOrCursor(instance, name, true, 32, 32, LR_SHARED);
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) { return LoadBitmapHandle(name, 0, 0, 0); }

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  switch (type) {
    case IMAGE_BITMAP: return reinterpret_cast<HANDLE>(LoadBitmapHandle(name, cx, cy, flags));
    case IMAGE_ICON: return LoadIconOrCursor(instance, name, false, cx, cy, flags);
    case IMAGE_CURSOR: return LoadIconOrCursor(instance, name, true, cx, cy, flags);
    // Image types other than bitmap, icon and cursor give a null handle.
    default: return 0;
  }
}
