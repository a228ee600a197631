// Image lists: the Win32-shaped ImageList_ calls over image list handles and
// the framework's TCustomImageList / TImageList component.
//
// An image list holds images of one size, each with a mask (1 =
// transparent) when the list is masked. Drawing with a background colour
// fills the masked pixels with it; CLR_NONE or ILD_TRANSPARENT leaves the
// destination there. ILD_BLEND25 / ILD_BLEND50 mix the image with the
// foreground colour (CLR_DEFAULT: the highlight colour; CLR_NONE: the
// destination) by 25% / 50%. A bad index draws nothing and fails.
#pragma once

#include <vector>

#include "platform/core/Components.h"
#include "platform/graphics/Graphics.h"

// An image list handle, an integer as the common controls give it (0: none).
using HIMAGELIST = NativeUInt;

constexpr UINT ILC_MASK = 0x0001, ILC_COLOR = 0x0000, ILC_COLORDDB = 0x00FE, ILC_COLOR4 = 0x0004,
               ILC_COLOR8 = 0x0008, ILC_COLOR16 = 0x0010, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_BLEND25 = 0x0002, ILD_FOCUS = 0x0002,
               ILD_BLEND50 = 0x0004, ILD_SELECTED = 0x0004, ILD_BLEND = 0x0004, ILD_MASK = 0x0010,
               ILD_IMAGE = 0x0020;
constexpr UINT ILCF_MOVE = 0x0000, ILCF_SWAP = 0x0001;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;

struct IMAGEINFO {
  HBITMAP hbmImage = nullptr;  // owned by the list
  HBITMAP hbmMask = nullptr;   // owned by the list; nullptr for unmasked lists
  int Unused1 = 0;
  int Unused2 = 0;
  RECT rcImage{};
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// The shared system lists are not destroyed (FALSE).
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
// Grows with blank images or drops the last ones.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Adds as many images as the bitmap is wide (a multiple of the image width;
// a narrower bitmap adds nothing). Returns the first new index, -1 on
// failure. The mask's white (1) pixels are transparent; without a mask the
// images are opaque.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask is the pixels of color (CLR_DEFAULT: the top-left pixel's).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 adds; the icon is scaled to the image size.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
// Moves (ILCF_MOVE: the source is left blank) or swaps images within a list.
BOOL ImageList_Copy(HIMAGELIST dest, int destIndex, HIMAGELIST src, int srcIndex, UINT flags);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// dx, dy: the part of the image drawn (0: all of it). bk: background colour,
// CLR_NONE (transparent) or CLR_DEFAULT (the list's); fg: the blend colour.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style);
// A new icon of the image (DestroyIcon it).
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);

// ---- The framework's image list ----

enum class TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
DECLARE_ENUM_INFO(TDrawingStyle)
enum class TImageType { itImage, itMask };
DECLARE_ENUM_INFO(TImageType)

class TCustomImageList;

// Lets an object hear of an image list's changes (RegisterChanges).
class TChangeLink : public TObject {
  DECLARE_CLASS(TChangeLink, TObject)
 public:
  TChangeLink() = default;
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return sender_; }
  void SetSender(TCustomImageList* Value) { sender_ = Value; }
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  TCustomImageList* sender_ = nullptr;
};

// Width and Height 16 by default (changing either removes the images),
// masked, BkColor and BlendColor clNone, DrawingStyle dsNormal, ImageType
// itImage. Index errors raise EInvalidOperation "Invalid ImageList Index";
// images narrower or lower than the list raise EInvalidOperation "Invalid
// image size". Drawing a bad index draws nothing.
class TCustomImageList : public TComponent {
  DECLARE_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  // The framework's CreateSize: no owner, images of this size.
  TCustomImageList(Integer AWidth, Integer AHeight);
  ~TCustomImageList() override;
  void Assign(TPersistent* Source) override;

  Integer Add(TBitmap* Image, TBitmap* Mask);
  Integer AddIcon(TIcon* Image);
  // MaskColor clDefault: the image's TransparentColor; clNone: no mask.
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  void Insert(Integer Index, TBitmap* Image, TBitmap* Mask);
  void InsertIcon(Integer Index, TIcon* Image);
  void InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor);
  void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceIcon(Integer Index, TIcon* Image);
  void ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor);
  void Delete(Integer Index);
  void Move(Integer CurIndex, Integer NewIndex);
  void Clear();
  // The image on Image's canvas (resized to the list's size), its masked
  // pixels in BkColor (white when that is clNone). False for a bad index.
  bool GetBitmap(Integer Index, TBitmap* Image);
  void GetIcon(Integer Index, TIcon* Image);
  // The strips of all images (owned by the list).
  HBITMAP GetImageBitmap();
  HBITMAP GetMaskBitmap();

  // Enabled: the image in DrawingStyle and ImageType; disabled: embossed
  // in the 3D highlight and shadow colours (the image's shape: its opaque
  // pixels that are not near white).
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);

  Integer Count();
  HIMAGELIST Handle();
  // Takes a list handle: destroyed with this object unless ShareImages.
  void SetHandle(HIMAGELIST Value);
  bool HandleAllocated() const { return handle_ != 0; }

  Integer Width() const { return width_; }
  void SetWidth(Integer Value);
  Integer Height() const { return height_; }
  void SetHeight(Integer Value);
  Integer AllocBy() const { return allocBy_; }
  void SetAllocBy(Integer Value) { allocBy_ = Value; }
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor Value);
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType Value);
  bool Masked() const { return masked_; }
  void SetMasked(bool Value);
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool Value) { shareImages_ = Value; }

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  void BeginUpdate();
  void EndUpdate();

  TNotifyEvent OnChange;

 protected:
  virtual void Change();
  virtual void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled);

 private:
  void HandleNeeded();
  void FreeHandle();
  void CheckIndex(Integer Index, bool AllowCount = false);
  HIMAGELIST handle_ = 0;
  Integer width_ = 16;
  Integer height_ = 16;
  Integer allocBy_ = 4;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = TDrawingStyle::dsNormal;
  TImageType imageType_ = TImageType::itImage;
  bool masked_ = true;
  bool shareImages_ = false;
  Integer updateCount_ = 0;
  bool changed_ = false;
  std::vector<TChangeLink*> links_;
};

class TImageList : public TCustomImageList {
  DECLARE_CLASS(TImageList, TCustomImageList)
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  TImageList(Integer AWidth, Integer AHeight) : TCustomImageList(AWidth, AHeight) {}
};
