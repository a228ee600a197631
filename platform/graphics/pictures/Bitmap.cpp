// TGraphic and TBitmap.
#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/pictures/PictureUtil.h"


IMPLEMENT_ENUM_INFO(TPixelFormat, u"pfDevice", u"pf1bit", u"pf4bit", u"pf8bit", u"pf15bit", u"pf16bit", u"pf24bit",
                    u"pf32bit", u"pfCustom")
IMPLEMENT_ENUM_INFO(TTransparentMode, u"tmAuto", u"tmFixed")

namespace {

void PublishGraphic(TClassInfo& ci) {
  TClassBuilder<TGraphic> b(ci);
  b.Event(u"OnChange", &TGraphic::OnChange);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TGraphic, TPersistent, PublishGraphic)
IMPLEMENT_CLASS(TBitmap, TGraphic)

// ---- TGraphic ----

void TGraphic::SetSize(Integer AWidth, Integer AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  if (Value) Changed(this);
  else modified_ = false;
}

void TGraphic::Changed(TObject*) {
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&fs);
}

void TGraphic::SaveToFile(const String& FileName) {
  TFileStream fs(FileName, fmCreate);
  SaveToStream(&fs);
}

void TGraphic::ReadData(TStream* Stream) { LoadFromStream(Stream); }

void TGraphic::WriteData(TStream* Stream) { SaveToStream(Stream); }

void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !Empty());
}

// ---- TBitmapCanvas ----

// The canvas of a bitmap: a memory DC with the bitmap selected, made when
// first needed and freed whenever the bitmap's handle changes.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }
  void FreeHandle() override { FreeContext(); }

  void FreeContext() {
    if (!HandleAllocated()) return;
    HDC dc = Handle();
    SetHandle(nullptr);
    if (old_) SelectObject(dc, old_);
    old_ = nullptr;
    DeleteDC(dc);
  }

 protected:
  void CreateHandle() override {
    bitmap_->HandleNeeded();
    HDC dc = CreateCompatibleDC(nullptr);
    if (bitmap_->handle_) old_ = SelectObject(dc, bitmap_->handle_);
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;
  HGDIOBJ old_ = nullptr;
};

// ---- TBitmapImage ----

void TBitmapImage::Load(TBitmap* bitmap, codecs::Image image, TPixelFormat format) {
  // The size check runs before any of the bitmap's state is torn down, so a rejected size leaves
  // the old pixels, handle and format in place.
  pictures::CheckBitmapSize(image.Width, image.Height);
  // The canvas DC is released first because it may still have the old handle selected into it.
  bitmap->FreeContext();
  if (bitmap->handle_) DeleteObject(bitmap->handle_);
  bitmap->handle_ = nullptr;
  delete bitmap->image_;
  bitmap->image_ = nullptr;
  // An empty image gives a 0×0 bitmap with no image_ at all, so Empty() reports true and Get()
  // returns an empty image.
  bitmap->width_ = image.Empty() ? 0 : image.Width;
  bitmap->height_ = image.Empty() ? 0 : image.Height;
  bitmap->format_ = format;
  if (!image.Empty()) bitmap->image_ = new TBitmapImage{std::move(image)};
  // Changed also drops any cached mask, which no longer matches the new pixels.
  bitmap->Changed(bitmap);
}

// Returns the pixels as a value: the stored image if the bitmap is held in memory, otherwise the
// image converted from the GDI handle.
codecs::Image TBitmapImage::Get(TBitmap* bitmap) {
  if (bitmap->Empty()) return {};
  if (bitmap->image_) return bitmap->image_->img;
  return pictures::BitmapToImage(bitmap->handle_);
}

// ---- TBitmap ----

TBitmap::TBitmap() = default;

// The bitmap owns its canvas, both GDI handles and the in-memory image.
TBitmap::~TBitmap() {
  delete canvas_;
  if (handle_) DeleteObject(handle_);
  if (maskHandle_) DeleteObject(maskHandle_);
  delete image_;
}

bool TBitmap::Empty() const { return width_ <= 0 || height_ <= 0; }

// The canvas is created on first use, and its OnChange routes into TBitmap::Changed, so drawing on
// it also invalidates the mask.
TCanvas* TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = new TBitmapCanvas(this);
    canvas_->OnChange = TNotifyEvent(this, &TBitmap::Changed);
  }
  return canvas_;
}

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

void TBitmap::DropMask() {
  if (maskHandle_) {
    DeleteObject(maskHandle_);
    maskHandle_ = nullptr;
  }
}

void TBitmap::Changed(TObject* Sender) {
  DropMask();
  TGraphic::Changed(Sender);
}

// Turns the in-memory image into a GDI bitmap of format_ and then discards the image, so at most
// one of handle_ and image_ normally holds the pixels. On failure it throws before either field
// changes.
void TBitmap::HandleNeeded() {
  if (handle_ || !image_) return;
  HBITMAP h = pictures::ImageToBitmap(image_->img, format_, monoDdb_);
  if (!h) throw EOutOfResources(u"Out of system resources");
  handle_ = h;
  delete image_;
  image_ = nullptr;
}

HBITMAP TBitmap::Handle() {
  HandleNeeded();
  return handle_;
}

// Installs a new pixel handle. The old handle is deleted only if it differs from the new one, so
// passing the current handle does not destroy it. A null handle leaves the size at 0×0.
void TBitmap::ReplacePixels(HBITMAP NewHandle, Integer W, Integer H) {
  FreeContext();
  if (handle_ && handle_ != NewHandle) DeleteObject(handle_);
  delete image_;
  image_ = nullptr;
  handle_ = NewHandle;
  width_ = NewHandle ? W : 0;
  height_ = NewHandle ? H : 0;
  Changed(this);
}

void TBitmap::SetHandle(HBITMAP Value) {
  // Only the same non-null handle is skipped. Passing null, or a handle GetObject cannot read,
  // always clears the bitmap.
  if (Value == handle_ && Value) return;
  BITMAP bm{};
  if (Value && GetObject(Value, sizeof(bm), &bm)) {
    bool ddb = true;
    format_ = pictures::FormatOfBitmap(Value, ddb);
    // monoDdb_ is set only when FormatOfBitmap leaves ddb true and reports pf1bit.
    monoDdb_ = ddb && format_ == TPixelFormat::pf1bit;
    ReplacePixels(Value, bm.bmWidth, bm.bmHeight);
  } else {
    ReplacePixels(nullptr, 0, 0);
  }
}

// The caller takes the GDI handle. A copy of its pixels is kept as image_, so the bitmap keeps its
// content and HandleNeeded can rebuild a handle later.
HBITMAP TBitmap::ReleaseHandle() {
  HandleNeeded();
  if (!handle_) return nullptr;
  codecs::Image copy = pictures::BitmapToImage(handle_);
  FreeContext();
  HBITMAP h = handle_;
  handle_ = nullptr;
  image_ = new TBitmapImage{std::move(copy)};
  return h;
}

// Frees the GDI handle but keeps the pixels in memory. The next HandleNeeded, for example from the
// canvas, recreates the handle.
void TBitmap::Dormant() {
  if (!handle_) return;
  codecs::Image copy = pictures::BitmapToImage(handle_);
  FreeContext();
  DeleteObject(handle_);
  handle_ = nullptr;
  delete image_;
  image_ = new TBitmapImage{std::move(copy)};
}

void TBitmap::FreeImage() {
  // The image is dropped only when a handle still holds the pixels, so this never empties the
  // bitmap.
  if (handle_ && image_) {
    delete image_;
    image_ = nullptr;
  }
}

TBitmapHandleType TBitmap::HandleType() const {
  // A DDB is reported for pfDevice and for a monochrome DDB. Every other format counts as a DIB.
  return format_ == TPixelFormat::pfDevice || monoDdb_ ? TBitmapHandleType::bmDDB : TBitmapHandleType::bmDIB;
}

TPixelFormat TBitmap::PixelFormat() const { return format_; }

void TBitmap::Convert(TPixelFormat Format, bool MonoDdb) {
  if (Format == format_ && MonoDdb == monoDdb_) return;
  // An empty bitmap has no pixels to convert, so only the format fields are recorded. They take
  // effect when the bitmap is next given a size.
  if (Empty()) {
    format_ = Format;
    monoDdb_ = MonoDdb;
    return;
  }
  codecs::Image img = TBitmapImage::Get(this);
  // The new handle is built before format_ changes, so a failure throws with the bitmap unchanged.
  HBITMAP h = pictures::ImageToBitmap(img, Format, MonoDdb);
  if (!h) throw EOutOfResources(u"Out of system resources");
  format_ = Format;
  monoDdb_ = MonoDdb;
  ReplacePixels(h, width_, height_);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // pfCustom cannot be converted to, so setting it is ignored.
  if (Value == TPixelFormat::pfCustom) return;
  Convert(Value, false);
}

void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == HandleType()) return;
  // Going to DDB keeps a black-and-white 1-bit bitmap as a monochrome DDB; anything else becomes a
  // device bitmap. Going to DIB keeps 1-bit and turns every other format into pf32bit.
  if (Value == TBitmapHandleType::bmDDB) {
    if (format_ == TPixelFormat::pf1bit && Monochrome()) Convert(TPixelFormat::pf1bit, true);
    else Convert(TPixelFormat::pfDevice, false);
  } else {
    Convert(format_ == TPixelFormat::pf1bit ? TPixelFormat::pf1bit : TPixelFormat::pf32bit, false);
  }
}

bool TBitmap::Monochrome() const {
  if (format_ != TPixelFormat::pf1bit) return false;
  if (monoDdb_ || Empty()) return true;
  // An in-memory 1-bit image without indices counts as monochrome. With indices, its palette
  // decides.
  if (image_) return !image_->img.HasIndices() || pictures::IsBlackWhite(image_->img.Palette);
  // When only a handle exists, the whole bitmap is converted just to read its palette.
  codecs::Image img = pictures::BitmapToImage(handle_);
  return pictures::IsBlackWhite(img.Palette);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  if (Value) Convert(TPixelFormat::pf1bit, true);
  else Convert(TPixelFormat::pfDevice, false);
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // Negative sizes are clamped to 0 before comparing, so SetSize(-5, 3) on a 0×3 bitmap does
  // nothing.
  if (AWidth == width_ && AHeight == height_) return;
  pictures::CheckBitmapSize(AWidth, AHeight);
  if (AWidth == 0 || AHeight == 0) {
    FreeContext();
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
    delete image_;
    image_ = nullptr;
    width_ = AWidth;
    height_ = AHeight;
    Changed(this);
    return;
  }
  // Indexed DIB formats need their palette preserved, which a blank bitmap plus BitBlt would not
  // do.
  const bool indexed = !monoDdb_ && (format_ == TPixelFormat::pf1bit || format_ == TPixelFormat::pf4bit ||
                                     format_ == TPixelFormat::pf8bit);
  if (indexed && !Empty()) {
    // Through the image, so that the bitmap keeps its own colour table.
    codecs::Image old = TBitmapImage::Get(this);
    codecs::Image img;
    img.Allocate(AWidth, AHeight, 255, 255, 255);
    img.Depth = old.Depth;
    // Indices are copied only if the old image had them. New index cells start at 0.
    const bool keep = old.HasIndices();
    if (keep) {
      img.Palette = old.Palette;
      img.Indices.assign(static_cast<std::size_t>(AWidth) * AHeight, 0);
    }
    // Only the overlap is copied. Example: resizing 10×8 to 6×12 gives w=6 and h=8, so rows 0–7
    // each copy 24 bytes of 4-byte pixels and 6 indices; rows 8–11 keep what Allocate made.
    const Integer w = std::min(AWidth, width_), h = std::min(AHeight, height_);
    for (Integer y = 0; y < h; ++y) {
      std::memcpy(img.Row(y), old.Row(y), static_cast<std::size_t>(w) * 4);
      if (keep)
        std::memcpy(&img.Indices[static_cast<std::size_t>(y) * AWidth], &old.Indices[static_cast<std::size_t>(y) * width_],
                    static_cast<std::size_t>(w));
    }
    HBITMAP h2 = pictures::ImageToBitmap(img, format_, false);
    if (!h2) throw EOutOfResources(u"Out of system resources");
    ReplacePixels(h2, AWidth, AHeight);
    return;
  }
  HBITMAP h = pictures::NewBlankBitmap(AWidth, AHeight, format_, monoDdb_);
  if (!h) throw EOutOfResources(u"Out of system resources");
  if (!Empty()) {
    HandleNeeded();
    pictures::MemoryDC dst(h);
    // A GDI bitmap can be selected into only one DC at a time, so the canvas DC must let go of
    // handle_ before a second DC takes it.
    FreeContext();
    pictures::MemoryDC old(handle_);
    BitBlt(dst.Get(), 0, 0, std::min(AWidth, width_), std::min(AHeight, height_), old.Get(), 0, 0, SRCCOPY);
  }
  ReplacePixels(h, AWidth, AHeight);
}

// Returns a new 1-bit bitmap that the caller owns: 1 (white) where a pixel equals Color, 0
// elsewhere. Returns null for an empty bitmap or if creation fails.
HBITMAP TBitmap::MakeMask(TColor Color) {
  HandleNeeded();
  if (!handle_) return nullptr;
  HBITMAP mask = CreateBitmap(width_, height_, 1, 1, nullptr);
  if (!mask) return nullptr;
  FreeContext();
  pictures::MemoryDC src(handle_);
  pictures::MemoryDC dst(mask);
  COLORREF c = ColorToRGB(Color);
  DWORD rop = SRCCOPY;
  if (monoDdb_) {
    // Monochrome bits copy as they are: white (1) is the key unless the key
    // is black.
    if (c == 0) rop = NOTSRCCOPY;
  } else {
    // In a colour-to-monochrome blit, GDI turns source pixels equal to the background colour into
    // 1 and all others into 0. That is what makes the key colour white in the mask.
    SetBkColor(src.Get(), c);
  }
  BitBlt(dst.Get(), 0, 0, width_, height_, src.Get(), 0, 0, rop);
  return mask;
}

HBITMAP TBitmap::MaskHandle() {
  // The mask is cached until Changed drops it, so it is rebuilt only after the pixels or the
  // transparent colour change.
  if (!maskHandle_ && !Empty()) maskHandle_ = MakeMask(TransparentColor());
  return maskHandle_;
}

HBITMAP TBitmap::ReleaseMaskHandle() {
  HBITMAP h = MaskHandle();
  // The cache is cleared so that DropMask will not delete a handle now owned by the caller.
  maskHandle_ = nullptr;
  return h;
}

// Replaces the picture with its own mask, turning the bitmap into a 1-bit monochrome DDB.
void TBitmap::Mask(TColor TransparentColor) {
  if (Empty()) return;
  HBITMAP mask = MakeMask(TransparentColor);
  if (!mask) return;
  format_ = TPixelFormat::pf1bit;
  monoDdb_ = true;
  ReplacePixels(mask, width_, height_);
}

TColor TBitmap::TransparentColor() {
  if (transparentMode_ == TTransparentMode::tmFixed) return transparentColor_;
  if (Empty()) return clDefault;
  // For a monochrome bitmap the key is always white, whatever its corner pixel is.
  if (Monochrome()) return clWhite;
  if (image_) {
    // In auto mode the key is the bottom-left pixel. Image rows store bytes in blue, green, red
    // order, hence the reversed indices.
    const std::uint8_t* p = image_->img.Row(height_ - 1);
    return static_cast<TColor>(RGB(p[2], p[1], p[0]));
  }
  return Canvas()->Pixels(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  // clDefault means auto mode. Any other colour fixes the key, so the mode is implied by the
  // value.
  if (Value == transparentColor_ &&
      transparentMode_ == (Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed))
    return;
  transparentColor_ = Value;
  transparentMode_ = Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == transparentMode_) return;
  if (Value == TTransparentMode::tmAuto) {
    transparentColor_ = clDefault;
  } else {
    // This runs while the mode is still tmAuto, so TransparentColor returns the colour currently
    // picked automatically rather than the stale stored value.
    transparentColor_ = TransparentColor();
  }
  transparentMode_ = Value;
  Changed(this);
}

void TBitmap::Assign(TPersistent* Source) {
  // Assigning null clears the bitmap back to an empty device bitmap.
  if (!Source) {
    format_ = TPixelFormat::pfDevice;
    monoDdb_ = false;
    ReplacePixels(nullptr, 0, 0);
    return;
  }
  if (auto* b = DynCast<TBitmap>(Source)) {
    if (b == this) return;
    // The source's pixels are copied as an image, so the two bitmaps never share a GDI handle.
    // This bitmap builds its own handle on demand.
    codecs::Image img = TBitmapImage::Get(b);
    FreeContext();
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
    delete image_;
    image_ = img.Empty() ? nullptr : new TBitmapImage{std::move(img)};
    width_ = b->width_;
    height_ = b->height_;
    format_ = b->format_;
    monoDdb_ = b->monoDdb_;
    transparentColor_ = b->transparentColor_;
    transparentMode_ = b->transparentMode_;
    palette_ = b->palette_;
    SetTransparent(b->Transparent());
    Changed(this);
    return;
  }
  // Any other source goes to the base class.
  TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  // The destination DC is fetched first, with its font, pen and brush selected.
  HDC dst = ACanvas->Handle();
  // The mask first: making it lets go of the canvas's DC.
  HBITMAP mask = Transparent() ? MaskHandle() : nullptr;
  HDC src = Canvas()->Handle();
  const bool stretched = Rect.Width() != width_ || Rect.Height() != height_;
  int oldStretch = 0;
  // BLACKONWHITE keeps black pixels of monochrome pictures when shrinking. COLORONCOLOR simply
  // drops rows and columns.
  if (stretched) oldStretch = SetStretchBltMode(dst, Monochrome() ? BLACKONWHITE : COLORONCOLOR);
  if (mask) {
    // dest ^ src, AND the mask (white where transparent), ^ src again: the
    // destination stays under the mask and the picture shows elsewhere.
    pictures::MemoryDC maskDc(mask);
    StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_, SRCINVERT);
    // For a monochrome-to-colour blit, 0 bits take the text colour and 1 bits take the background
    // colour. Black and white therefore keep the mask's values as they are.
    COLORREF oldText = SetTextColor(dst, 0), oldBk = SetBkColor(dst, 0xFFFFFF);
    StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), maskDc.Get(), 0, 0, width_, height_, SRCAND);
    SetTextColor(dst, oldText);
    SetBkColor(dst, oldBk);
    StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_, SRCINVERT);
  } else {
    // Without a mask, the destination canvas's copy mode is used as the raster operation.
    StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
               static_cast<DWORD>(ACanvas->CopyMode()));
  }
  if (stretched) SetStretchBltMode(dst, oldStretch);
}

void TBitmap::LoadDib(const void* Data, std::size_t Size, bool FileHeader) {
  // Zero bytes clear the bitmap rather than failing to decode.
  if (Size == 0) {
    format_ = TPixelFormat::pfDevice;
    monoDdb_ = false;
    ReplacePixels(nullptr, 0, 0);
    return;
  }
  // FileHeader selects between a full BMP file and a packed DIB without a file header.
  codecs::Image img = FileHeader ? codecs::DecodeBmp(Data, Size) : codecs::DecodeDib(Data, Size);
  monoDdb_ = false;
  TPixelFormat f = pictures::FormatOfDepth(img.Depth);
  TBitmapImage::Load(this, std::move(img), f);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->Position();
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  // A BMP file carries its length; what follows it stays in the stream.
  if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The BMP header's little-endian total length sits at bytes 2–5.
    std::uint32_t fileSize = bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (std::uint32_t{bytes[5]} << 24);
    // Example: if 100 bytes were read and the header says 70, the stream is moved to start+70.
    // Other lengths leave the position where reading left it.
    if (fileSize >= 26 && fileSize < bytes.size()) Stream->SetPosition(start + fileSize);
  }
  LoadDib(bytes.data(), bytes.size(), true);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  codecs::Image img = TBitmapImage::Get(this);
  pictures::WriteBytes(Stream, codecs::EncodeBmp(img, pictures::DepthOfFormat(format_)));
}

namespace {
constexpr Word kClipboardDib = 8;  // CF_DIB
}  // namespace

// Only CF_DIB is accepted. The palette argument is ignored.
void TBitmap::LoadFromClipboardFormat(Word AFormat, NativeUInt AData, HPALETTE) {
  if (AFormat != kClipboardDib) throw EInvalidGraphic(u"Unsupported clipboard format");
  const std::size_t size = GlobalSize(AData);
  const void* block = size ? GlobalLock(AData) : nullptr;
  if (!block) throw EInvalidGraphic(u"Bitmap image is not valid");
  // The block is unlocked both when decoding throws and after it succeeds.
  try {
    LoadDib(block, size, false);
  } catch (...) {
    GlobalUnlock(AData);
    throw;
  }
  GlobalUnlock(AData);
}

void TBitmap::SaveToClipboardFormat(Word& AFormat, NativeUInt& AData, HPALETTE& APalette) {
  AFormat = kClipboardDib;
  // The outputs are reset first, so an empty bitmap yields CF_DIB with no data and no palette.
  AData = 0;
  APalette = nullptr;
  if (Empty()) return;
  const codecs::Bytes dib = codecs::EncodeDib(TBitmapImage::Get(this), pictures::DepthOfFormat(format_));
  // The moveable memory block is handed to the caller, which must free it or give it to the
  // clipboard.
  AData = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  if (!AData) throw EOutOfMemory(u"Out of memory");
  std::memcpy(GlobalLock(AData), dib.data(), dib.size());
  GlobalUnlock(AData);
}

void TBitmap::ReadData(TStream* Stream) {
  std::uint8_t n[4] = {};
  // Streamed data is a 4-byte little-endian length followed by that many bytes of BMP file. The
  // length is checked against what remains, so a bad length fails before any allocation.
  if (Stream->Read(n, 4) != 4) throw EInvalidGraphic(u"Bitmap image is not valid");
  const std::uint32_t size = n[0] | (n[1] << 8) | (n[2] << 16) | (std::uint32_t{n[3]} << 24);
  const Int64 left = Stream->Size() - Stream->Position();
  if (static_cast<Int64>(size) > left) throw EInvalidGraphic(u"Bitmap image is not valid");
  std::vector<std::uint8_t> bytes(size);
  if (size) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(size));
  LoadDib(bytes.data(), bytes.size(), true);
}

void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream ms;
  SaveToStream(&ms);
  // Example: 258 bytes are written as 02 01 00 00 followed by the data. An empty bitmap writes a
  // zero length only.
  const std::uint32_t size = static_cast<std::uint32_t>(ms.Size());
  const std::uint8_t n[4] = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                             static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
  Stream->WriteBuffer(n, 4);
  if (size) Stream->WriteBuffer(ms.Memory(), static_cast<Integer>(size));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  RegisterGraphicsResources();
  TResourceStream rs(Instance, TResourceName(ResName), TResourceName(RT_BITMAP));
  // Bitmap resources have no BMP file header, so they are decoded as packed DIBs.
  LoadDib(rs.Memory(), static_cast<std::size_t>(rs.Size()), false);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  RegisterGraphicsResources();
  TResourceStream rs(Instance, TResourceName(ResID), TResourceName(RT_BITMAP));
  LoadDib(rs.Memory(), static_cast<std::size_t>(rs.Size()), false);
}
