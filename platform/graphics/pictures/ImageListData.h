// Internal to platform/graphics: image list handles, shared with the
// shell's system lists.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/graphics/pictures/IconData.h"

namespace pictures {

// One image: colours as 0x00RRGGBB words, its mask (1 = transparent) and,
// for images that came with one, its alpha.
struct ListImage {
  std::vector<std::uint32_t> px;
  std::vector<std::uint8_t> mask;
  std::vector<std::uint8_t> alpha;
};

struct ImageListObj {
  ~ImageListObj();
  int cx = 16, cy = 16;
  UINT flags = 0;
  bool masked = true;
  bool system = false;  // a shared system list: not changed or destroyed through the API
  COLORREF bk = CLR_NONE;
  std::vector<ListImage> images;
  // Strips of all images for ImageList_GetImageInfo, made on demand.
  HBITMAP stripImage = nullptr;
  HBITMAP stripMask = nullptr;

  ListImage Blank() const;
  std::vector<ListImage> Cut(HBITMAP image, HBITMAP mask, bool useKey, COLORREF key) const;
  ListImage FromIcon(const IconImage& icon) const;
  void BuildStrips();
  void DropStrips();
};

HIMAGELIST RegisterImageList(std::shared_ptr<ImageListObj> list);
std::shared_ptr<ImageListObj> LookupImageList(HIMAGELIST list);
bool DrawListImage(const ImageListObj& list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                   COLORREF fg, UINT style);
bool DrawListImageEmbossed(const ImageListObj& list, int index, HDC dc, int x, int y);

}  // namespace pictures
