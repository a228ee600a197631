// Image list handles (ImageList_ calls) and TCustomImageList.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/ColorIdents.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/graphics/pictures/IconData.h"
#include "platform/graphics/pictures/ImageListData.h"
#include "platform/graphics/pictures/PictureUtil.h"

// The names follow the enum order, and Draw's kStyles table indexes by that same order: dsFocus,
// dsSelected, dsNormal, dsTransparent.
IMPLEMENT_ENUM_INFO(TDrawingStyle, u"dsFocus", u"dsSelected", u"dsNormal", u"dsTransparent")
IMPLEMENT_ENUM_INFO(TImageType, u"itImage", u"itMask")

namespace pictures {

namespace {

// Maps handle values to the list objects they name, and the mutex guards both the map and the
// counter. Handles start at 0x1000 and step by 4, and next only grows, so a destroyed handle's
// value is not handed out again by the following registrations.
struct ListTable {
  std::mutex mu;
  std::map<std::uintptr_t, std::shared_ptr<ImageListObj>> lists;
  std::uintptr_t next = 0x1000;
};

ListTable& Lists() {
  // Allocated once and never deleted, so the table stays usable even from code that runs during
  // static destruction.
  static ListTable* t = new ListTable;
  return *t;
}

// Exchanges byte 0 and byte 2, turning a COLORREF (red in the low byte) into the 0x00RRGGBB layout
// that ListImage uses. For example, 0x000000FF becomes 0x00FF0000.
std::uint32_t SwapRB(std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Mixes each channel linearly, taking pctB percent of b and rounding to nearest. For example, with
// x=200, y=100 and pctB=25: (200*75 + 100*25 + 50) / 100 = 175.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, unsigned pctB) {
  auto ch = [&](int s) {
    const unsigned x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
    return ((x * (100 - pctB) + y * pctB + 50) / 100) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

// Composites c over d with coverage a (0..255) per channel, rounding to nearest. For example, with
// a=128, x=255 and y=0: (32640 + 127) / 255 = 128.
std::uint32_t Over(std::uint32_t c, std::uint32_t d, unsigned a) {
  auto ch = [&](int s) {
    const unsigned x = (c >> s) & 0xFF, y = (d >> s) & 0xFF;
    return ((x * a + y * (255 - a) + 127) / 255) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace

// On the first registration, installs ImageList_Draw as the theme library's drawer; call_once
// keeps that to a single time even under concurrent calls. The handle is taken and the counter
// advanced under the lock, so two callers never get the same value.
HIMAGELIST RegisterImageList(std::shared_ptr<ImageListObj> list) {
  // The theme library draws image-list icons through us (DrawThemeIcon).
  static std::once_flag themes;
  std::call_once(themes, [] { SetThemeImageListDrawer(&ImageList_Draw); });
  auto& t = Lists();
  std::lock_guard<std::mutex> g(t.mu);
  std::uintptr_t h = t.next;
  t.next += 4;
  t.lists[h] = std::move(list);
  return h;
}

// Returns a shared_ptr copy, so the object stays alive for the caller even if ImageList_Destroy
// erases the table entry meanwhile. An unknown handle yields nullptr.
std::shared_ptr<ImageListObj> LookupImageList(HIMAGELIST list) {
  auto& t = Lists();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.lists.find(list);
  return it == t.lists.end() ? nullptr : it->second;
}

// Frees the cached strip bitmaps, which only this object owns.
ImageListObj::~ImageListObj() { DropStrips(); }

// Must follow every change to images, cell size or masking, because BuildStrips returns early
// while stripImage is set and would otherwise hand out stale strips.
void ImageListObj::DropStrips() {
  if (stripImage) DeleteObject(stripImage);
  if (stripMask) DeleteObject(stripMask);
  stripImage = stripMask = nullptr;
}

// Makes a cell-sized image that is all black and fully transparent, with no alpha; it is used for
// padding and emptied slots.
ListImage ImageListObj::Blank() const {
  ListImage im;
  const std::size_t n = static_cast<std::size_t>(cx) * cy;
  im.px.assign(n, 0);
  im.mask.assign(n, 1);
  return im;
}

// Cuts images of the list's size out of a bitmap (and its mask).
std::vector<ListImage> ImageListObj::Cut(HBITMAP image, HBITMAP maskBm, bool useKey, COLORREF key) const {
  // Returns nothing if the bitmap can't be read or is smaller than one cell. Otherwise it yields
  // Width / cx images from the top cy rows, and leftover columns are dropped: a 50-pixel-wide
  // bitmap with cx=16 gives 3 images. A pixel becomes transparent if its alpha is 0, it matches
  // the key, or the mask bitmap has a non-zero byte there.
  std::vector<ListImage> out;
  codecs::Image img = BitmapToImage(image);
  if (img.Empty() || img.Width < cx || img.Height < cy) return out;
  codecs::Image mask;
  if (maskBm) mask = BitmapToImage(maskBm);
  // A default key takes the colour of the first pixel in Row(0); pixels are stored as B, G, R, A
  // bytes.
  if (useKey && key == CLR_DEFAULT) {
    const std::uint8_t* p = img.Row(0);
    key = RGB(p[2], p[1], p[0]);
  }
  // Integer division decides how many cells the bitmap holds.
  const int count = img.Width / cx;
  for (int k = 0; k < count; ++k) {
    ListImage im;
    const std::size_t n = static_cast<std::size_t>(cx) * cy;
    im.px.resize(n);
    im.mask.assign(n, 0);
    if (img.HasAlpha) im.alpha.resize(n);
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const int sx = k * cx + x;
        const std::uint8_t* p = img.Row(y) + 4 * sx;
        const std::size_t i = static_cast<std::size_t>(y) * cx + x;
        im.px[i] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        if (img.HasAlpha) {
          im.alpha[i] = p[3];
          if (p[3] == 0) im.mask[i] = 1;
        }
        if (useKey && RGB(p[2], p[1], p[0]) == key) im.mask[i] = 1;
        // Mask bitmap positions outside its own width or height leave the pixel opaque.
        if (!mask.Empty() && sx < mask.Width && y < mask.Height && mask.Row(y)[4 * sx] != 0) im.mask[i] = 1;
      }
    out.push_back(std::move(im));
  }
  return out;
}

// Scales the icon to the cell size first, so the copy loop can index it at exactly cx by cy. An
// icon with alpha derives its mask from alpha 0; one without alpha keeps the icon's own mask.
ListImage ImageListObj::FromIcon(const IconImage& icon) const {
  IconImage scaled = ScaleIcon(icon, cx, cy);
  ListImage im;
  const std::size_t n = static_cast<std::size_t>(cx) * cy;
  im.px.resize(n);
  im.mask.resize(n);
  if (scaled.alpha) im.alpha.resize(n);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      const std::uint8_t* p = scaled.color.Row(y) + 4 * x;
      const std::size_t i = static_cast<std::size_t>(y) * cx + x;
      im.px[i] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      if (scaled.alpha) {
        im.alpha[i] = p[3];
        im.mask[i] = p[3] == 0 ? 1 : 0;
      } else {
        im.mask[i] = scaled.Masked(x, y) ? 1 : 0;
      }
    }
  return im;
}

// Lays every image side by side in one row, with image k at x = k*cx. An empty list still gets one
// cell (n is at least 1), and that cell is fully transparent because the mask starts white with
// index 1. Transparent pixels are black in the colour strip and white in the mask.
void ImageListObj::BuildStrips() {
  if (stripImage) return;
  const int n = std::max<int>(1, static_cast<int>(images.size()));
  codecs::Image strip;
  strip.Allocate(cx * n, cy, 0, 0, 0);
  strip.Depth = codecs::BitDepth::Bpp32;
  codecs::Image mask;
  mask.Allocate(cx * n, cy, 255, 255, 255);
  mask.Depth = codecs::BitDepth::Bpp1;
  mask.Palette = {codecs::RgbQuad{0, 0, 0, 0}, codecs::RgbQuad{255, 255, 255, 0}};
  // The 1-bit mask is filled both as RGB bytes and as palette indices, and the two must agree.
  // Index 1 selects the white palette entry.
  mask.Indices.assign(static_cast<std::size_t>(cx) * n * cy, 1);
  for (std::size_t k = 0; k < images.size(); ++k)
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * cx + x;
        const int sx = static_cast<int>(k) * cx + x;
        const bool m = images[k].mask[i] != 0;
        const std::uint32_t c = m ? 0 : images[k].px[i];
        std::uint8_t* p = strip.Row(y) + 4 * sx;
        p[0] = c & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = (c >> 16) & 0xFF;
        std::memset(mask.Row(y) + 4 * sx, m ? 255 : 0, 3);
        // The row stride is the strip's full width, cx*n, not cx.
        mask.Indices[static_cast<std::size_t>(y) * strip.Width + sx] = m ? 1 : 0;
      }
  stripImage = ImageToBitmap(strip, TPixelFormat::pf32bit, false);
  // An unmasked list gets no mask bitmap, and stripMask stays null.
  if (masked) stripMask = ImageToBitmap(mask, TPixelFormat::pf1bit, true);
}

// Draws one cell, clipped to dx by dy when those are positive. The callback's buffer is read as
// what lies under the image and is overwritten with the result. Returns false for an index out of
// range.
bool DrawListImage(const ImageListObj& list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                   COLORREF fg, UINT style) {
  if (index < 0 || index >= static_cast<int>(list.images.size())) return false;
  const ListImage& im = list.images[static_cast<std::size_t>(index)];
  const int w = dx > 0 ? std::min(dx, list.cx) : list.cx;
  const int h = dy > 0 ? std::min(dy, list.cy) : list.cy;
  // Mask drawing paints transparent pixels white and opaque ones black. An unmasked list gives an
  // all-black cell.
  if (style & ILD_MASK) {
    return ComposeOnDC(dc, x, y, w, h, [&](std::uint32_t* px, int pw, int ph) {
      for (int j = 0; j < ph; ++j)
        for (int i = 0; i < pw; ++i)
          px[static_cast<std::size_t>(j) * pw + i] =
              list.masked && im.mask[static_cast<std::size_t>(j) * list.cx + i] ? 0xFFFFFF : 0;
    });
  }
  // CLR_DEFAULT falls back to the list's own colour. ILD_TRANSPARENT, or a background of CLR_NONE,
  // keeps the destination pixels beneath the image.
  const COLORREF bkColor = bk == CLR_DEFAULT ? list.bk : bk;
  const bool transparent = (style & ILD_TRANSPARENT) || bkColor == CLR_NONE;
  // ILD_BLEND50 wins if both blend flags are set.
  const unsigned pct = (style & ILD_BLEND50) ? 50 : ((style & ILD_BLEND25) ? 25 : 0);
  // A default foreground is the system highlight colour. A foreground of CLR_NONE blends toward
  // the destination pixel instead.
  const COLORREF fgColor = fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg;
  const std::uint32_t bkPx = SwapRB(bkColor & 0xFFFFFF), fgPx = SwapRB(fgColor & 0xFFFFFF);
  return ComposeOnDC(dc, x, y, w, h, [&](std::uint32_t* px, int pw, int ph) {
    for (int j = 0; j < ph; ++j)
      for (int i = 0; i < pw; ++i) {
        const std::size_t s = static_cast<std::size_t>(j) * list.cx + i;
        std::uint32_t& d = px[static_cast<std::size_t>(j) * pw + i];
        const std::uint32_t under = transparent ? d : bkPx;
        if (list.masked && im.mask[s]) {
          d = under;
          continue;
        }
        std::uint32_t c = im.px[s];
        // Blending happens before alpha. For example, at 25% a pixel moves a quarter of the way
        // toward the foreground, and the result is then composited with the image's alpha.
        if (pct) c = Mix(c, fgColor == CLR_NONE ? d : fgPx, pct);
        const unsigned a = im.alpha.empty() ? 255u : im.alpha[s];
        // Images without alpha, and pixels with alpha 255, replace the destination outright.
        d = a == 255 ? c : Over(c, under, a);
      }
  });
}

// Draws a disabled look: every opaque, non-white pixel is painted once in the highlight colour
// offset by (1,1), then in the shadow colour at (0,0) on top. That is why the area is one pixel
// larger each way. Pixels outside the shape are left as they were.
bool DrawListImageEmbossed(const ImageListObj& list, int index, HDC dc, int x, int y) {
  if (index < 0 || index >= static_cast<int>(list.images.size())) return false;
  const ListImage& im = list.images[static_cast<std::size_t>(index)];
  const int cx = list.cx, cy = list.cy;
  std::vector<std::uint8_t> shape(static_cast<std::size_t>(cx) * cy, 0);
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // An alpha below 128 counts as see-through for the emboss shape.
    const bool opaque = !(list.masked && im.mask[i]) && (im.alpha.empty() || im.alpha[i] >= 128);
    shape[i] = opaque && (im.px[i] & 0xFFFFFF) != 0xFFFFFF;
  }
  const std::uint32_t light = SwapRB(GetSysColor(COLOR_BTNHIGHLIGHT)), dark = SwapRB(GetSysColor(COLOR_BTNSHADOW));
  return ComposeOnDC(dc, x, y, cx + 1, cy + 1, [&](std::uint32_t* px, int pw, int) {
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i)
        if (shape[static_cast<std::size_t>(j) * cx + i]) px[static_cast<std::size_t>(j + 1) * pw + i + 1] = light;
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i)
        if (shape[static_cast<std::size_t>(j) * cx + i]) px[static_cast<std::size_t>(j) * pw + i] = dark;
  });
}

}  // namespace pictures

using namespace pictures;

// Accepts cell sizes from 1 to 4096 and returns 0 otherwise. The last two arguments are not used,
// and the mask mode comes from ILC_MASK.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return 0;
  auto l = std::make_shared<ImageListObj>();
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  l->masked = flags & ILC_MASK;
  return RegisterImageList(std::move(l));
}

// Refuses system lists and unknown handles. Erasing drops only the table's reference; the object
// and its strips go once the last holder from LookupImageList releases it.
BOOL ImageList_Destroy(HIMAGELIST list) {
  auto& t = Lists();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.lists.find(list);
  if (it == t.lists.end() || it->second->system) return FALSE;
  t.lists.erase(it);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  auto l = LookupImageList(list);
  return l ? static_cast<int>(l->images.size()) : 0;
}

// Growing appends blank, fully transparent images; shrinking drops images from the end.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
  auto l = LookupImageList(list);
  if (!l || l->system) return FALSE;
  l->images.resize(count, l->Blank());
  l->DropStrips();
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  auto l = LookupImageList(list);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

// Clears all images, since they are stored at the old cell size and can't be indexed at the new
// one.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
  auto l = LookupImageList(list);
  if (!l || l->system || cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return FALSE;
  l->cx = cx;
  l->cy = cy;
  l->images.clear();
  l->DropStrips();
  return TRUE;
}

// Returns the previous colour, or CLR_NONE for an unknown handle, which looks the same as a list
// with no colour set.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  auto l = LookupImageList(list);
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  auto l = LookupImageList(list);
  return l ? l->bk : CLR_NONE;
}

namespace {

// Appends every cell cut from the bitmap, so a wide strip adds several images. Returns the index
// of the first one added, or -1 on failure.
int AddImages(HIMAGELIST list, HBITMAP image, HBITMAP mask, bool useKey, COLORREF key) {
  auto l = LookupImageList(list);
  if (!l || l->system) return -1;
  auto imgs = l->Cut(image, mask, useKey, key);
  if (imgs.empty()) return -1;
  const int first = static_cast<int>(l->images.size());
  for (auto& im : imgs) l->images.push_back(std::move(im));
  l->DropStrips();
  return first;
}

}  // namespace

// Uses no colour key, so only alpha and the mask bitmap decide transparency.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) { return AddImages(list, image, mask, false, 0); }

// A key of CLR_DEFAULT makes Cut use the bitmap's first pixel as the key.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
  return AddImages(list, image, nullptr, true, mask);
}

// Only the first cell of the bitmap is used; any further cells are discarded.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  auto l = LookupImageList(list);
  if (!l || l->system || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
  auto imgs = l->Cut(image, mask, false, 0);
  if (imgs.empty()) return FALSE;
  l->images[static_cast<std::size_t>(index)] = std::move(imgs[0]);
  l->DropStrips();
  return TRUE;
}

// An index of -1 appends the image. Returns the index that was written: on a list of 3, an index
// of -1 appends at 3 and returns 3.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  auto l = LookupImageList(list);
  auto ic = LookupIcon(icon);
  if (!l || !ic || l->system) return -1;
  if (index < -1 || index >= static_cast<int>(l->images.size())) return -1;
  ListImage im = l->FromIcon(*ic);
  if (index == -1) {
    l->images.push_back(std::move(im));
    index = static_cast<int>(l->images.size()) - 1;
  } else {
    l->images[static_cast<std::size_t>(index)] = std::move(im);
  }
  l->DropStrips();
  return index;
}

// An index of -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index) {
  auto l = LookupImageList(list);
  if (!l || l->system) return FALSE;
  if (index == -1) {
    l->images.clear();
  } else {
    if (index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    l->images.erase(l->images.begin() + index);
  }
  l->DropStrips();
  return TRUE;
}

// Works only within one list, so dest must equal src. ILCF_SWAP exchanges the two images.
// Otherwise the source moves to dest and its slot becomes blank, while equal indices change
// nothing.
BOOL ImageList_Copy(HIMAGELIST dest, int destIndex, HIMAGELIST src, int srcIndex, UINT flags) {
  auto l = LookupImageList(dest);
  if (!l || l->system || dest != src) return FALSE;
  const int n = static_cast<int>(l->images.size());
  if (destIndex < 0 || destIndex >= n || srcIndex < 0 || srcIndex >= n) return FALSE;
  auto& a = l->images[static_cast<std::size_t>(destIndex)];
  auto& b = l->images[static_cast<std::size_t>(srcIndex)];
  if (flags & ILCF_SWAP) {
    std::swap(a, b);
  } else if (destIndex != srcIndex) {
    a = b;
    b = l->Blank();
  }
  l->DropStrips();
  return TRUE;
}

// Draws the full cell with the list's background and the highlight foreground.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  auto l = LookupImageList(list);
  if (!l) return FALSE;
  return DrawListImage(*l, index, dc, x, y, dx, dy, bk, fg, style) ? TRUE : FALSE;
}

// Builds a new cell-sized icon and registers it under a fresh handle on each call. Masked pixels
// get zero colour unless the image has alpha, and alpha 0 in either case. The hotspot is the
// centre of the cell.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  auto l = LookupImageList(list);
  if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return 0;
  const ListImage& im = l->images[static_cast<std::size_t>(index)];
  IconImage icon;
  icon.color.Allocate(l->cx, l->cy);
  icon.color.Depth = codecs::BitDepth::Bpp32;
  icon.andMask.assign(static_cast<std::size_t>(l->cx) * l->cy, 0);
  icon.alpha = !im.alpha.empty();
  for (int y = 0; y < l->cy; ++y)
    for (int x = 0; x < l->cx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * l->cx + x;
      const bool m = l->masked && im.mask[i];
      const std::uint32_t c = m && !icon.alpha ? 0 : im.px[i];
      std::uint8_t* p = icon.color.Row(y) + 4 * x;
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
      p[3] = icon.alpha ? (m ? 0 : im.alpha[i]) : (m ? 0 : 255);
      icon.andMask[i] = m ? 1 : 0;
    }
  icon.hotX = l->cx / 2;
  icon.hotY = l->cy / 2;
  return RegisterIcon(std::make_shared<const IconImage>(std::move(icon)));
}

// Hands out the list's shared strip bitmaps, which the list keeps owning; they are deleted by the
// next change. For example, index 2 with cx=16 gives the rectangle 32..48 by 0..cy.
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  auto l = LookupImageList(list);
  if (!l || !info || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
  l->BuildStrips();
  info->hbmImage = l->stripImage;
  info->hbmMask = l->stripMask;
  info->rcImage = RECT{index * l->cx, 0, (index + 1) * l->cx, l->cy};
  return TRUE;
}

// ---- TChangeLink ----

IMPLEMENT_CLASS(TChangeLink, TObject)

TChangeLink::~TChangeLink() {
  // Unregistering detaches the link from its sender, so the list no longer calls a destroyed link.
  if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  // Fires only while the link is attached to a list.
  if (sender_ && OnChange) OnChange(sender_);
}

// ---- TCustomImageList ----

namespace {

// Publishes the properties with their stored defaults and the OnChange event for the class's type
// info.
void PublishImageList(TClassInfo& ci) {
  TClassBuilder<TCustomImageList> b(ci);
  b.Property(u"AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy).Default(4);
  b.Property(u"BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle)
      .Default(TDrawingStyle::dsNormal);
  b.Property(u"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16);
  b.Property(u"ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType)
      .Default(TImageType::itImage);
  b.Property(u"Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked).Default(true);
  b.Property(u"ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages).Default(false);
  b.Property(u"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16);
  b.Event(u"OnChange", &TCustomImageList::OnChange);
}

[[noreturn]] void IndexError() { throw EInvalidOperation(u"Invalid ImageList Index"); }

// Maps clNone and clDefault to the list sentinels CLR_NONE and CLR_DEFAULT; every other colour
// goes through ColorToRGB.
COLORREF ListColor(TColor c) {
  if (c == clNone) return CLR_NONE;
  if (c == clDefault) return CLR_DEFAULT;
  return ColorToRGB(c);
}

}  // namespace

IMPLEMENT_CLASS(TCustomImageList, TComponent)
IMPLEMENT_CLASS_WITH(TImageList, TCustomImageList, PublishImageList)

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// An owner-less list whose cell size is set before any handle exists.
TCustomImageList::TCustomImageList(Integer AWidth, Integer AHeight) : TComponent(nullptr) {
  width_ = AWidth;
  height_ = AHeight;
}

TCustomImageList::~TCustomImageList() {
  // Detaches the links first, so their destructors do not call back into this freed list.
  for (TChangeLink* l : links_) l->SetSender(nullptr);
  links_.clear();
  FreeHandle();
}

void TCustomImageList::FreeHandle() {
  // With ShareImages set, the handle is only released, not destroyed.
  if (handle_ && !shareImages_) ImageList_Destroy(handle_);
  handle_ = 0;
}

// Creates the handle lazily from the current properties and throws if the size is rejected.
// allocBy_ reaches ImageList_Create, which does not use it.
void TCustomImageList::HandleNeeded() {
  if (handle_) return;
  handle_ = ImageList_Create(width_, height_, (masked_ ? ILC_MASK : 0) | ILC_COLORDDB, allocBy_, allocBy_);
  if (!handle_) throw EInvalidOperation(u"Invalid image size");
  ImageList_SetBkColor(handle_, ListColor(bkColor_));
}

HIMAGELIST TCustomImageList::Handle() {
  HandleNeeded();
  return handle_;
}

// Adopts a handle, destroying the list's own previous one unless it is shared. When the handle is
// registered, the size, mask mode and background are copied from it; the new handle is destroyed
// later unless ShareImages is set.
void TCustomImageList::SetHandle(HIMAGELIST Value) {
  if (Value == handle_) return;
  FreeHandle();
  handle_ = Value;
  if (auto l = LookupImageList(Value)) {
    width_ = l->cx;
    height_ = l->cy;
    masked_ = l->masked;
    bkColor_ = l->bk == CLR_NONE ? clNone : static_cast<TColor>(l->bk);
  }
  Change();
}

// Returns 0 without creating a handle.
Integer TCustomImageList::Count() { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

// Valid indices run from 0 to Count-1. With AllowCount, Count itself is also accepted as an insert
// position: with 3 images, Index 3 passes only when AllowCount is true.
void TCustomImageList::CheckIndex(Integer Index, bool AllowCount) {
  const Integer n = Count();
  if (Index < 0 || Index > n || (Index == n && !AllowCount)) IndexError();
}

void TCustomImageList::Change() {
  // Inside BeginUpdate/EndUpdate, a change is only recorded.
  if (updateCount_ > 0) {
    changed_ = true;
    return;
  }
  changed_ = false;
  // Iterates over a copy, so handlers may unregister links during the loop.
  for (TChangeLink* l : std::vector<TChangeLink*>(links_)) l->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::BeginUpdate() { ++updateCount_; }

void TCustomImageList::EndUpdate() {
  // The outermost EndUpdate fires a single pending change. Extra EndUpdate calls at count 0 are
  // ignored.
  if (updateCount_ > 0 && --updateCount_ == 0 && changed_) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value) return;
  // The sender is set on every call, but a link already in the list is not added twice.
  Value->SetSender(this);
  if (std::find(links_.begin(), links_.end(), Value) == links_.end()) links_.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(links_.begin(), links_.end(), Value);
  if (it == links_.end()) return;
  (*it)->SetSender(nullptr);
  links_.erase(it);
}

// A null source clears the images. Another image list is copied property by property into a handle
// of this list's own, never shared. The Change inside the update bracket fires once at EndUpdate.
void TCustomImageList::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* s = DynCast<TCustomImageList>(Source)) {
    if (s == this) return;
    BeginUpdate();
    FreeHandle();
    width_ = s->width_;
    height_ = s->height_;
    allocBy_ = s->allocBy_;
    bkColor_ = s->bkColor_;
    blendColor_ = s->blendColor_;
    drawingStyle_ = s->drawingStyle_;
    imageType_ = s->imageType_;
    masked_ = s->masked_;
    shareImages_ = false;
    // Images are copied only when the source has a registered handle; otherwise this list stays
    // handle-less until one is needed.
    if (auto src = LookupImageList(s->handle_)) {
      HandleNeeded();
      auto l = LookupImageList(handle_);
      l->images = src->images;
      l->masked = src->masked;
      l->bk = src->bk;
    }
    Change();
    EndUpdate();
    return;
  }
  TComponent::Assign(Source);
}

namespace {

void CheckImage(TBitmap* Image, Integer w, Integer h) {
  if (Image->Width() < w || Image->Height() < h) throw EInvalidOperation(u"Invalid image size");
}

}  // namespace

// A null image returns -1 without firing a change. Handle() creates the list if needed, and a
// failure to add throws.
Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image) return -1;
  CheckImage(Image, width_, height_);
  const Integer r = ImageList_Add(Handle(), Image->Handle(), Mask ? Mask->Handle() : nullptr);
  if (r < 0) throw EInvalidOperation(u"Failed to add image");
  Change();
  return r;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image) return -1;
  // clNone means no key. clDefault takes the bitmap's TransparentColor as the key.
  if (MaskColor == clNone) return Add(Image, nullptr);
  CheckImage(Image, width_, height_);
  const TColor key = MaskColor == clDefault ? Image->TransparentColor() : MaskColor;
  const Integer r = ImageList_AddMasked(Handle(), Image->Handle(), ColorToRGB(key));
  if (r < 0) throw EInvalidOperation(u"Failed to add image");
  Change();
  return r;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image) return -1;
  const Integer r = ImageList_AddIcon(Handle(), Image->Handle());
  if (r < 0) throw EInvalidOperation(u"Failed to add image");
  Change();
  return r;
}

// Removes the image first and then inserts it into the shortened vector, so the image ends up at
// NewIndex: [A,B,C] with Move(0,2) gives [B,C,A].
void TCustomImageList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  auto l = LookupImageList(Handle());
  if (!l) IndexError();
  ListImage im = std::move(l->images[static_cast<std::size_t>(CurIndex)]);
  l->images.erase(l->images.begin() + CurIndex);
  l->images.insert(l->images.begin() + NewIndex, std::move(im));
  l->DropStrips();
  Change();
}

void TCustomImageList::Insert(Integer Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index, true);
  BeginUpdate();
  const Integer r = Add(Image, Mask);
  // Adds at the end and then moves into place, all inside one update so a single change fires.
  // When Index equals the old count, the move is a no-op.
  if (r >= 0) Move(Count() - 1, Index);
  EndUpdate();
}

void TCustomImageList::InsertIcon(Integer Index, TIcon* Image) {
  CheckIndex(Index, true);
  BeginUpdate();
  const Integer r = AddIcon(Image);
  if (r >= 0) Move(Count() - 1, Index);
  EndUpdate();
}

void TCustomImageList::InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor) {
  CheckIndex(Index, true);
  BeginUpdate();
  const Integer r = AddMasked(Image, MaskColor);
  if (r >= 0) Move(Count() - 1, Index);
  EndUpdate();
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  if (!Image) return;
  CheckImage(Image, width_, height_);
  if (!ImageList_Replace(Handle(), Index, Image->Handle(), Mask ? Mask->Handle() : nullptr))
    throw EInvalidOperation(u"Unable to replace image");
  Change();
}

void TCustomImageList::ReplaceIcon(Integer Index, TIcon* Image) {
  CheckIndex(Index);
  if (!Image) return;
  if (ImageList_ReplaceIcon(Handle(), Index, Image->Handle()) < 0)
    throw EInvalidOperation(u"Unable to replace image");
  Change();
}

// Cuts the bitmap directly instead of calling ImageList_AddMasked, so the colour key can apply to
// a single replacement in place. clNone disables the key.
void TCustomImageList::ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  if (!NewImage) return;
  CheckImage(NewImage, width_, height_);
  auto l = LookupImageList(Handle());
  if (!l) IndexError();
  const TColor key = MaskColor == clDefault ? NewImage->TransparentColor() : MaskColor;
  auto imgs = l->Cut(NewImage->Handle(), nullptr, MaskColor != clNone, ColorToRGB(key));
  if (imgs.empty()) throw EInvalidOperation(u"Unable to replace image");
  l->images[static_cast<std::size_t>(Index)] = std::move(imgs[0]);
  l->DropStrips();
  Change();
}

void TCustomImageList::Delete(Integer Index) {
  CheckIndex(Index);
  ImageList_Remove(Handle(), Index);
  Change();
}

void TCustomImageList::Clear() {
  // Does not create a handle, yet still fires a change.
  if (handle_) ImageList_RemoveAll(handle_);
  Change();
}

// Fills with the background colour, or white when it is clNone, then draws over it transparently
// with no blend colour. Returns false for a null bitmap or an index out of range.
bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->SetSize(width_, height_);
  TCanvas* c = Image->Canvas();
  c->Brush()->SetColor(bkColor_ == clNone ? clWhite : bkColor_);
  c->FillRect(Rect(0, 0, width_, height_));
  ImageList_DrawEx(handle_, Index, c->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  return true;
}

void TCustomImageList::GetIcon(Integer Index, TIcon* Image) {
  if (!Image || Index < 0 || Index >= Count()) return;
  // The icon takes a new handle that ImageList_GetIcon registers.
  Image->SetHandle(ImageList_GetIcon(handle_, Index, ILD_NORMAL));
}

// The strip stays owned by the list and is deleted on its next change.
HBITMAP TCustomImageList::GetImageBitmap() {
  auto l = LookupImageList(Handle());
  if (!l) return nullptr;
  l->BuildStrips();
  return l->stripImage;
}

HBITMAP TCustomImageList::GetMaskBitmap() {
  auto l = LookupImageList(Handle());
  if (!l) return nullptr;
  l->BuildStrips();
  return l->stripMask;
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // Draws nothing when no handle exists, and does not create one.
  if (!Canvas || !handle_) return;
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  // Indexes kStyles by the enum's declared order.
  UINT style = kStyles[static_cast<int>(ADrawingStyle)];
  if (AImageType == TImageType::itMask) style |= ILD_MASK;
  DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled) {
  auto l = LookupImageList(handle_);
  if (!l || Index < 0 || Index >= static_cast<Integer>(l->images.size())) return;
  HDC dc = Canvas->Handle();
  // Enabled drawing uses the list's background and blend colours. Disabled drawing ignores the
  // style and draws the embossed shape.
  if (Enabled) DrawListImage(*l, Index, dc, X, Y, 0, 0, ListColor(bkColor_), ListColor(blendColor_), Style);
  else DrawListImageEmbossed(*l, Index, dc, X, Y);
}

void TCustomImageList::SetWidth(Integer Value) {
  if (Value == width_ || Value <= 0) return;
  width_ = Value;
  // On an existing handle, a new size discards every image, because ImageList_SetIconSize clears
  // them. Non-positive values are ignored.
  if (handle_) ImageList_SetIconSize(handle_, width_, height_);
  Change();
}

void TCustomImageList::SetHeight(Integer Value) {
  if (Value == height_ || Value <= 0) return;
  height_ = Value;
  // Like SetWidth, this clears the images of an existing list.
  if (handle_) ImageList_SetIconSize(handle_, width_, height_);
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  if (Value == bkColor_) return;
  bkColor_ = Value;
  if (handle_) ImageList_SetBkColor(handle_, ListColor(Value));
  Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
  if (Value == blendColor_) return;
  // The blend colour is stored only here and read at each DoDraw.
  blendColor_ = Value;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == drawingStyle_) return;
  drawingStyle_ = Value;
  Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == imageType_) return;
  imageType_ = Value;
  Change();
}

void TCustomImageList::SetMasked(bool Value) {
  if (Value == masked_) return;
  masked_ = Value;
  if (auto l = LookupImageList(handle_)) {
    // Updates the live list and drops its strips, so the next strip build reflects the new mask
    // mode.
    l->masked = Value;
    l->DropStrips();
  }
  Change();
}
