/*
 * Wraps a 24-bit top-down DIB section as a graphic that can be loaded, drawn, edited pixel by
 * pixel and saved. Every loader ends in the same sequence: FillHeader, then CreateSection, then
 * InitImage. InitImage builds the row pointers, selects the section into a memory DC for the
 * canvas, and announces the change to the base class and to registered change links. Draw chooses
 * between a plain blit, a nearest or bilinear stretch, and a mask-based transparent blit, and can
 * run under a selected palette. Sleep and Wake swap the GDI section for a plain byte copy and
 * back. FreeImage resets the DC, row pointers and cached mask together.
 */
#include "source/windows/grid/qxbitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/codecs/Codecs.h"
#include "source/windows/foundation/qxchangelink.h"

namespace {

// A weight of kOne means 1.0, so a half weight is 16384.
constexpr Integer kOne = 32768;  // 1.0 in the bilinear stretch's fixed point

template <class T>
TFreePtr<T> Make() {
  return TFreePtr<T>(Create<T>());
}

// A screen DC for the duration of a call.
class TScreenDC {
 public:
  // Borrows the whole-screen DC; the destructor hands it back. Copying is deleted so the DC is
  // never released twice.
  TScreenDC() : dc_(GetDC(0)) {}
  ~TScreenDC() { ReleaseDC(0, dc_); }
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

// Saturates into a byte: 300 gives 255 and -5 gives 0.
Byte Clamp255(Integer v) { return static_cast<Byte>(v < 0 ? 0 : v > 255 ? 255 : v); }

bool SameColor(const TqxColor& a, const TqxColor& b) { return a.b == b.b && a.g == b.g && a.r == b.r; }

// Depths not listed here, such as 15, map to pfCustom.
TPixelFormat FormatForDepth(Integer Bits) {
  switch (Bits) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    case 16: return TPixelFormat::pf16bit;
    case 24: return TPixelFormat::pf24bit;
    case 32: return TPixelFormat::pf32bit;
    default: return TPixelFormat::pfCustom;
  }
}

}  // namespace

// COLORREF holds red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23. The blue byte is
// passed first, then green, then red.
TqxColor qxColor(TColor Color) {
  const COLORREF c = ColorToRGB(Color);
  return TqxColor{static_cast<Byte>(c >> 16), static_cast<Byte>(c >> 8), static_cast<Byte>(c)};
}

// Packs the channels back into the same layout: r=1, g=2, b=3 gives 0x030201.
TColor qxColorToColor(TqxColor Color) { return Color.r + Color.g * 256 + Color.b * 65536; }

IMPLEMENT_CLASS(TqxBitmap, TGraphic)

TqxBitmap::TqxBitmap() {
  FCanvas = Create<TCanvas>();
  FChangeLinks = Create<TList>();
  // Two boolean flags read through PatchFlag. Element 0 is set when the loaded bitmap had a colour
  // table. Element 1 is set when it was deeper than the screen. CreateImagePalette uses them to
  // pick a palette.
  Patch = VarArrayOf({Variant(false), Variant(false)});
}

// FreeImage clears the canvas handle, so it must run before FCanvas is freed.
TqxBitmap::~TqxBitmap() {
  FChangeLinks->Free();
  FreeMemoryImage();
  FreeImage();
  FCanvas->Free();
}

// ---- Image setup ---------------------------------------------------------------------------------

void TqxBitmap::FillHeader(Integer AWidth, Integer AHeight) {
  // Zeroing first leaves the remaining header fields, such as biSizeImage and biClrUsed, at 0.
  bmInfo = BITMAPINFO{};
  BITMAPINFOHEADER& h = bmInfo.bmiHeader;
  h.biSize = 40;
  h.biWidth = AWidth;
  // A negative height makes the DIB top-down, so row 0 in memory is the top row on screen.
  h.biHeight = -AHeight;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TqxBitmap::CreateSection() {
  // On failure the partly set state is reset before throwing, so the object is left empty.
  FHandle = CreateDIBSection(nullptr, &bmInfo, DIB_RGB_COLORS, &FBits, nullptr, 0);
  if (!FHandle) {
    FreeImage();
    throw EOutOfResources(u"Out of system resources");
  }
}

void TqxBitmap::LoadBlank(Integer AWidth, Integer AHeight) {
  FreeImage();
  // Non-positive sizes leave the image empty, and no change notification is sent.
  if (AWidth <= 0 || AHeight <= 0) return;
  FillHeader(AWidth, AHeight);
  CreateSection();
  InitImage();
  Fill(clWhite);
}

void TqxBitmap::InitImage() {
  if (!FHandle) {
    FreeImage();
    return;
  }
  // Rows are padded to a multiple of 4 bytes, and width % 4 is exactly that padding for 3-byte
  // pixels. For width 5, a row is 15 + 1 = 16 bytes.
  FGap = FWidth % 4;
  FRowInc = FWidth * 3 + FGap;
  FSize = FRowInc * FHeight;
  FRows.resize(static_cast<std::size_t>(FHeight));
  Byte* bits = static_cast<Byte*>(FBits);
  for (Integer y = 0; y < FHeight; ++y)
    FRows[static_cast<std::size_t>(y)] = reinterpret_cast<PqxLine>(bits + static_cast<std::ptrdiff_t>(y) * FRowInc);
  // Pixels points into FRows, so anything that clears or resizes FRows makes Pixels dangle until
  // it is reassigned here.
  Pixels = FRows.data();
  FDC = CreateCompatibleDC(nullptr);
  SelectObject(FDC, FHandle);
  FCanvas->SetHandle(FDC);
  Changed(this);
}

void TqxBitmap::FreeImage() {
  // The canvas lets go of the DC before the DC is deleted, and the DC goes before the bitmap that
  // was selected into it.
  FCanvas->SetHandle(nullptr);
  if (FDC) DeleteDC(FDC);
  if (FHandle) DeleteObject(FHandle);
  FDC = nullptr;
  FHandle = nullptr;
  FRows.clear();
  Pixels = nullptr;
  // The cached mask belongs to the old pixels, so it is dropped along with them.
  FreeAndNil(FMaskBitmap);
  FWidth = FHeight = FSize = 0;
  FGap = FRowInc = 0;
  FBits = nullptr;
}

void TqxBitmap::Clear() { FreeImage(); }

void TqxBitmap::SetSizeInternal(Integer AWidth, Integer AHeight) {
  // An unchanged size keeps the pixels. Any other size discards them and starts from white.
  if (AWidth != FWidth || AHeight != FHeight) LoadBlank(AWidth, AHeight);
}

// ---- Change notification -----------------------------------------------------------------------

void TqxBitmap::Changed(TObject* Sender) {
  // CopyFrom sets this flag so that the several internal changes produce only one notification.
  if (FIgnoreChange) return;
  inherited::Changed(Sender);
  NotifyChangeLinks(Sender);
}

void TqxBitmap::NotifyChangeLinks(TObject*) {
  for (Integer i = 0; i < FChangeLinks->Count(); ++i) {
    auto* link = static_cast<TqxChangeLink*>(FChangeLinks->Items(i));
    // Sender is always this bitmap, whatever Sender was passed in.
    link->Sender = this;
    link->Change();
  }
}

void TqxBitmap::RegisterChanges(TqxChangeLink* Value) { FChangeLinks->Add(Value); }
void TqxBitmap::UnRegisterChanges(TqxChangeLink* Value) { FChangeLinks->Remove(Value); }

void TqxBitmap::LoadFromClipboardFormat(Word, THandle, HPALETTE) {}
void TqxBitmap::SaveToClipboardFormat(Word&, THandle&, HPALETTE&) {}

// ---- Loading ------------------------------------------------------------------------------------

void TqxBitmap::LoadFromBitmap(TBitmap* Bitmap) {
  FreeImage();
  // An empty or zero-sized source still notifies listeners, because the previous image has just
  // been freed.
  if (Bitmap->Empty() || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) {
    Changed(this);
    return;
  }
  FillHeader(Bitmap->Width(), Bitmap->Height());
  CreateSection();
  TScreenDC screen;
  // Copies the pixels into the section before InitImage runs, so listeners see the finished image.
  GetDIBits(screen, Bitmap->Handle(), 0, static_cast<UINT>(FHeight), FBits, &bmInfo, DIB_RGB_COLORS);
  InitImage();
  BITMAP info{};
  GetObject(Bitmap->Handle(), sizeof info, &info);
  const Integer sourceBits = info.bmBitsPixel * info.bmPlanes;
  // Set when the source has more bits per pixel than the screen. CreateImagePalette then falls
  // back to a halftone palette.
  Patch.PutElement(1, Variant(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) < sourceBits));
  FPixelFormat = Bitmap->PixelFormat();
  // If the source reports pfCustom, the format is recovered from its bit depth.
  if (FPixelFormat == TPixelFormat::pfCustom) FPixelFormat = FormatForDepth(info.bmBitsPixel);
  std::fill(std::begin(Colors), std::end(Colors), RGBQUAD{});
  // A non-zero entry count marks the source as paletted and enables the image palette.
  const UINT entries = GetDIBColorTable(Bitmap->Canvas()->Handle(), 0, 256, Colors);
  Patch.PutElement(0, Variant(entries > 0));
}

void TqxBitmap::LoadFromGraphic(TGraphic* Graphic) {
  auto bitmap = Make<TBitmap>();
  bitmap->Assign(Graphic);
  LoadFromBitmap(bitmap.get());
}

void TqxBitmap::LoadFromJPEG(TJPEGImage* JPEG) {
  auto bitmap = Make<TBitmap>();
  bitmap->SetSize(JPEG->Width(), JPEG->Height());
  bitmap->Canvas()->Draw(0, 0, JPEG);
  LoadFromBitmap(bitmap.get());
}

void TqxBitmap::LoadFromStream(TStream* Stream) {
  auto bitmap = Make<TBitmap>();
  bitmap->LoadFromStream(Stream);
  LoadFromBitmap(bitmap.get());
}

void TqxBitmap::LoadFromMemory(const void* ABits, Integer ASize, TSize Dimensions) {
  FreeImage();
  if (Dimensions.cx <= 0 || Dimensions.cy <= 0) return;
  // Uses the same stride formula as InitImage. For 5 x 2 pixels the stride is 16 bytes and 32
  // bytes are needed.
  const Int64 rowInc = static_cast<Int64>(Dimensions.cx) * 3 + Dimensions.cx % 4;
  const Int64 needed = rowInc * Dimensions.cy;
  // A null pointer or short data is rejected before any allocation. ASize is never read past
  // needed.
  if (!ABits || ASize < needed)
    throw EInvalidGraphic(Format(u"Bitmap data too short: %d bytes for %d x %d pixels need %d",
                                 {ASize, Dimensions.cx, Dimensions.cy, needed}));
  FillHeader(Dimensions.cx, Dimensions.cy);
  CreateSection();
  std::memcpy(FBits, ABits, static_cast<std::size_t>(needed));
  InitImage();
}

// ---- Saving and assigning ----------------------------------------------------------------------

void TqxBitmap::SaveToBitmap(TBitmap* Bitmap) {
  // The format is set before the size so the canvas is created at the target depth.
  Bitmap->SetPixelFormat(FPixelFormat);
  Bitmap->SetSize(FWidth, FHeight);
  if (Bitmap->Empty()) return;
  SetDIBColorTable(Bitmap->Canvas()->Handle(), 0, 256, Colors);
  const bool wasAssigning = Assigning;
  // While Assigning is true, Draw skips the transparency path, so the transparent colour itself is
  // copied as ordinary pixels. The flag is restored even if Draw throws.
  Assigning = true;
  try {
    Bitmap->Canvas()->Draw(0, 0, this);
  } catch (...) {
    Assigning = wasAssigning;
    throw;
  }
  Assigning = wasAssigning;
}

void TqxBitmap::SaveToStream(TStream* Stream) {
  auto bitmap = Make<TBitmap>();
  SaveToBitmap(bitmap.get());
  bitmap->SaveToStream(Stream);
}

void TqxBitmap::Assign(TPersistent* Source) {
  // A non-empty TBitmap is loaded directly. An empty TBitmap or a null source clears this image.
  // Other TqxBitmap instances and non-graphics go to the base class. Any other graphic is rendered
  // through a temporary TBitmap.
  if (auto* bitmap = DynCast<TBitmap>(Source); bitmap && !bitmap->Empty()) {
    FPixelFormat = bitmap->PixelFormat();
    LoadFromBitmap(bitmap);
    SetTransparent(bitmap->Transparent());
  } else if (!Source || bitmap) {
    FreeImage();
    Changed(this);
  } else if (Source->InheritsFrom(TqxBitmap::StaticClass()) || !Source->InheritsFrom(TGraphic::StaticClass())) {
    inherited::Assign(Source);
  } else {
    LoadFromGraphic(static_cast<TGraphic*>(Source));
  }
}

void TqxBitmap::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = DynCast<TBitmap>(Dest)) {
    bitmap->SetPixelFormat(FPixelFormat);
    SaveToBitmap(bitmap);
    bitmap->SetTransparent(Transparent());
    bitmap->SetTransparentColor(FTransparentColor);
  } else if (auto* other = DynCast<TqxBitmap>(Dest)) {
    // Another TqxBitmap receives an exact copy of the pixels, palette flags and colour table.
    other->CopyFrom(*this);
  } else {
    inherited::AssignTo(Dest);
  }
}

void TqxBitmap::CopyFrom(TqxBitmap& Source) {
  if (Source.Empty()) {
    FreeImage();
    Changed(this);
    return;
  }
  FIgnoreChange = true;
  try {
    FRespectPalette = Source.FRespectPalette;
    FUseHalftonePalette = Source.FUseHalftonePalette;
    // The sizes match after this call, so Source.FSize bytes, padding included, fit exactly into
    // FBits.
    LoadBlank(Source.FWidth, Source.FHeight);
    std::memcpy(FBits, Source.FBits, static_cast<std::size_t>(Source.FSize));
    SetTransparent(Source.Transparent());
    FSmoothStretching = Source.FSmoothStretching;
    FTransparentColor = Source.FTransparentColor;
    FPixelFormat = Source.FPixelFormat;
    std::copy(std::begin(Source.Colors), std::end(Source.Colors), std::begin(Colors));
    Patch = VarArrayOf({Variant(Source.PatchFlag(0)), Variant(Source.PatchFlag(1))});
  } catch (...) {
    FIgnoreChange = false;
    throw;
  }
  FIgnoreChange = false;
  Changed(this);
}

bool TqxBitmap::PatchFlag(Integer Index) const { return Patch.GetElement(Index).AsBoolean(); }

// ---- Drawing ------------------------------------------------------------------------------------

void TqxBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  HPALETTE old = nullptr;
  if (!SkipPalette) SelectDrawPalette(ACanvas, old);
  // Any size mismatch stretches. Transparency is applied only in the unstretched branch here; the
  // stretch routines check it themselves.
  if (Rect.Width() != FWidth || Rect.Height() != FHeight) {
    if (FSmoothStretching) SmoothStretchDraw(ACanvas, Rect);
    else StretchDraw(ACanvas, Rect);
  } else if (Transparent() && !Assigning) {
    TransparentDraw(ACanvas, Rect);
  } else {
    BitBlt(ACanvas->Handle(), Rect.Left, Rect.Top, FWidth, FHeight, FDC, 0, 0, SRCCOPY);
  }
  if (!SkipPalette) RestorePalette(ACanvas, old);
}

void TqxBitmap::StretchDraw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  const Integer w = Rect.Width(), h = Rect.Height();
  if (Transparent()) {
    auto stretched = Make<TqxBitmap>();
    // The transparent case stretches into a temporary image first, then mask-blits that result at
    // the target size.
    stretched->LoadBlank(w, h);
    if (stretched->Empty()) return;
    StretchBlt(stretched->FDC, 0, 0, w, h, FDC, 0, 0, FWidth, FHeight, SRCCOPY);
    stretched->TransparentDraw(ACanvas, Rect);
    return;
  }
  HDC dc = ACanvas->Handle();
  // COLORONCOLOR drops rows and columns rather than blending them.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, Rect.Left, Rect.Top, w, h, FDC, 0, 0, FWidth, FHeight, SRCCOPY);
}

void TqxBitmap::SmoothStretchDraw(TCanvas* ACanvas, const TRect& Rect) {
  const Integer w = Rect.Width(), h = Rect.Height();
  if (w < 1 || h < 1 || Empty()) return;
  auto target = Make<TqxBitmap>();
  target->LoadBlank(w, h);
  // Draw only calls this method when the size differs. This branch serves direct callers that pass
  // the source size.
  if (w == FWidth && h == FHeight) {
    std::memcpy(target->FBits, FBits, static_cast<std::size_t>(FSize));
  } else {
    // The step maps the last destination column to just before the last source column. So a[ch +
    // 3] and row0 + 1 always stay inside the image when the size is at least 2. Example: FWidth 3,
    // w 4 gives xStep 16384. Column 3 then has sx 49152, which is pixel 1 with fraction 0.5,
    // blending pixels 1 and 2 equally.
    const Integer xStep = ((FWidth - 1) * kOne) / w;
    const Integer yStep = ((FHeight - 1) * kOne) / h;
    // Per destination column: the source byte offset and the fraction.
    std::vector<Integer> offset(static_cast<std::size_t>(w)), fraction(static_cast<std::size_t>(w));
    for (Integer i = 0; i < w; ++i) {
      const Integer sx = i * xStep;
      offset[static_cast<std::size_t>(i)] = (sx / kOne) * 3;
      fraction[static_cast<std::size_t>(i)] = sx % kOne;
    }
    // A 1-pixel-wide source gets xStep 0. This branch avoids reading a right-hand neighbour that
    // does not exist.
    const bool oneColumn = FWidth == 1;
    for (Integer j = 0; j < h; ++j) {
      const Integer sy = j * yStep;
      const Integer row0 = sy / kOne;
      const Integer row1 = FHeight == 1 ? row0 : row0 + 1;
      const Integer fy = sy % kOne;
      const Byte* p0 = reinterpret_cast<const Byte*>(Pixels[row0]);
      const Byte* p1 = reinterpret_cast<const Byte*>(Pixels[row1]);
      Byte* out = reinterpret_cast<Byte*>(target->Pixels[j]);
      for (Integer i = 0; i < w; ++i, out += 3) {
        const Integer fx = fraction[static_cast<std::size_t>(i)];
        // The four weights always add up to kOne, so each channel result stays between 0 and 255.
        const Integer w01 = (fx * (kOne - fy)) / kOne;
        const Integer w00 = (kOne - fy) - w01;
        const Integer w11 = (fx * fy) / kOne;
        const Integer w10 = fy - w11;
        const Byte* a = p0 + offset[static_cast<std::size_t>(i)];
        const Byte* c = p1 + offset[static_cast<std::size_t>(i)];
        if (oneColumn) {
          for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<Byte>((a[ch] * w00 + c[ch] * w10) / kOne);
        } else {
          for (int ch = 0; ch < 3; ++ch)
            out[ch] = static_cast<Byte>((a[ch] * w00 + a[ch + 3] * w01 + c[ch] * w10 + c[ch + 3] * w11) / kOne);
        }
      }
    }
  }
  if (Transparent()) target->TransparentDraw(ACanvas, Rect);
  else BitBlt(ACanvas->Handle(), Rect.Left, Rect.Top, w, h, target->FDC, 0, 0, SRCCOPY);
}

void TqxBitmap::TileDraw(TCanvas* ACanvas, const TRect& ARect) {
  if (Empty()) return;
  // The palette is selected once for all tiles. SkipPalette stops Draw from selecting and deleting
  // it again for each tile.
  SkipPalette = true;
  HPALETTE old = nullptr;
  SelectDrawPalette(ACanvas, old);
  try {
    // Tiles start at the origin and run until they pass Right and Bottom, each shifted by -Left
    // and -Top. For FWidth 10, Left 3 and Right 25, the tile lefts are -3, 7 and 17.
    for (Integer y = 0; y < ARect.Bottom; y += FHeight)
      for (Integer x = 0; x < ARect.Right; x += FWidth) {
        const Integer left = x - ARect.Left, top = y - ARect.Top;
        Draw(ACanvas, TRect{left, top, left + FWidth, top + FHeight});
      }
  } catch (...) {
    SkipPalette = false;
    RestorePalette(ACanvas, old);
    throw;
  }
  SkipPalette = false;
  RestorePalette(ACanvas, old);
}

void TqxBitmap::TransparentDraw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  auto image = Make<TBitmap>();
  image->SetPixelFormat(TPixelFormat::pf24bit);
  image->SetSize(FWidth, FHeight);
  BitBlt(image->Canvas()->Handle(), 0, 0, FWidth, FHeight, FDC, 0, 0, SRCCOPY);
  TBitmap* mask = GetMaskBitmap();
  const Integer w = Rect.Width(), h = Rect.Height();

  HDC dest = ACanvas->Handle();
  const COLORREF oldBk = SetBkColor(dest, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
  auto work = Make<TBitmap>();
  work->SetPixelFormat(TPixelFormat::pf24bit);
  work->SetSize(w, h);
  HDC surface = work->Canvas()->Handle();
  // The work surface starts as a copy of what is already on the destination.
  BitBlt(surface, 0, 0, w, h, dest, Rect.Left, Rect.Top, SRCCOPY);
  // Monochrome sources take the destination's colours: 0 text, 1 background.
  SetBkColor(surface, RGB(255, 255, 255));
  SetTextColor(surface, RGB(0, 0, 0));
  HDC imageDC = image->Canvas()->Handle();
  // The three steps composite the image over the background. After the first XOR, each pixel holds
  // destination XOR image. DSna then clears the non-key pixels, where the mask is white. The
  // second XOR restores the destination at key pixels and leaves the image everywhere else.
  BitBlt(surface, 0, 0, w, h, imageDC, 0, 0, SRCINVERT);
  BitBlt(surface, 0, 0, w, h, mask->Canvas()->Handle(), 0, 0, 0x220326);  // DSna
  BitBlt(surface, 0, 0, w, h, imageDC, 0, 0, SRCINVERT);
  BitBlt(dest, Rect.Left, Rect.Top, w, h, surface, 0, 0, SRCCOPY);
  SetBkColor(dest, oldBk);
  SetTextColor(dest, oldText);
}

// ---- Mask and effects -------------------------------------------------------------------------

TBitmap* TqxBitmap::GetMaskBitmap() {
  // The mask is cached until FreeImage discards it.
  if (FMaskBitmap || Empty()) return FMaskBitmap;
  auto copy = Make<TqxBitmap>();
  // Masking works on a copy, so this image's own pixels are not overwritten.
  copy->Assign(this);
  // Without an explicit transparent colour, the top-left pixel is used as the key.
  const TqxColor key = FTransparentColor != clNone ? qxColor(FTransparentColor) : copy->Pixels[0][0];
  copy->Mask(key);
  TBitmap* mask = Create<TBitmap>();
  try {
    mask->Assign(copy.get());
    mask->SetMonochrome(true);
  } catch (...) {
    // If the monochrome conversion throws, the half-built mask is freed and the cache stays empty.
    mask->Free();
    throw;
  }
  FMaskBitmap = mask;
  return FMaskBitmap;
}

void TqxBitmap::Mask(TqxColor MaskColor) {
  if (!PrepareEffect()) return;
  static constexpr TqxColor kBlack{0, 0, 0}, kWhite{255, 255, 255};
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    // Only an exact match on all three channels becomes black, so near-matches stay opaque.
    for (Integer x = 0; x < FWidth; ++x) row[x] = SameColor(row[x], MaskColor) ? kBlack : kWhite;
  }
}

void TqxBitmap::Colorize(Integer ra, Integer ga, Integer ba) {
  if (!PrepareEffect()) return;
  // Half the argument is clamped to 0 to 255 and then centred on 128. For example, 256 leaves the
  // channel unchanged, 0 lowers it by 128 and 510 raises it by 127.
  auto delta = [](Integer component) { return static_cast<Integer>(Clamp255(static_cast<Integer>(component * 0.5))); };
  std::array<Byte, 256> tb{}, tg{}, tr{};
  const Integer db = delta(ba), dg = delta(ga), dr = delta(ra);
  for (Integer v = 0; v < 256; ++v) {
    tb[static_cast<std::size_t>(v)] = Clamp255(v + db - 128);
    tg[static_cast<std::size_t>(v)] = Clamp255(v + dg - 128);
    tr[static_cast<std::size_t>(v)] = Clamp255(v + dr - 128);
  }
  const bool keep = FTransparentColor != clNone;
  const TqxColor key = keep ? qxColor(FTransparentColor) : TqxColor{};
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      TqxColor& p = row[x];
      // Transparent-colour pixels are skipped, so a later mask still finds them.
      if (keep && SameColor(p, key)) continue;
      p.b = tb[p.b];
      p.g = tg[p.g];
      p.r = tr[p.r];
    }
  }
}

// The copied pointers still point into this section and become invalid after FreeImage.
std::vector<PqxLine> TqxBitmap::CopyPixels() const { return FRows; }

void TqxBitmap::Fill(TColor Color) {
  if (!FDC) return;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  RECT r{0, 0, FWidth, FHeight};
  FillRect(FDC, &r, brush);
  DeleteObject(brush);
}

// ---- Resizing and sleeping ---------------------------------------------------------------------

void TqxBitmap::Resize(Integer AWidth, Integer AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  auto copy = Make<TqxBitmap>();
  // The snapshot keeps the old pixels, because LoadBlank discards them before the stretch.
  copy->Assign(this);
  LoadBlank(AWidth, AHeight);
  if (!Empty() && !copy->Empty()) FCanvas->StretchDraw(TRect{0, 0, AWidth, AHeight}, copy.get());
}

void TqxBitmap::Sleep() {
  FreeMemoryImage();
  if (Empty()) return;
  // The byte copy includes row padding, so Wake can rebuild the image with LoadFromMemory without
  // changing the stride.
  FMemorySize = FSize;
  FMemoryDim = TSize{FWidth, FHeight};
  const Byte* bits = static_cast<const Byte*>(FBits);
  FMemoryImage.assign(bits, bits + FSize);
  FreeImage();
}

void TqxBitmap::Wake() {
  if (!Sleeping()) return;
  LoadFromMemory(FMemoryImage.data(), FMemorySize, FMemoryDim);
  FreeMemoryImage();
}

void TqxBitmap::FreeMemoryImage() {
  FMemoryImage.clear();
  // Releases the capacity as well as the contents, which is the memory Sleep is meant to save.
  FMemoryImage.shrink_to_fit();
  FMemorySize = 0;
  FMemoryDim = TSize{};
}

// ---- Palettes ---------------------------------------------------------------------------------------

bool TqxBitmap::PaletteDisplay() const {
  TScreenDC screen;
  return GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) <= 8;
}

void TqxBitmap::SelectDrawPalette(TCanvas* ACanvas, HPALETTE& OldPalette) {
  // Palettes are used only when one of the two options is on and the screen has 8 bits per pixel
  // or fewer.
  if ((!FRespectPalette && !FUseHalftonePalette) || !PaletteDisplay()) return;
  if (FRespectPalette) {
    CreateImagePalette();
  } else if (!FPalette) {
    TScreenDC screen;
    FPalette = CreateHalftonePalette(screen);
  }
  if (!FPalette) return;
  HDC dc = ACanvas->Handle();
  // Selecting with TRUE makes it a background palette.
  OldPalette = SelectPalette(dc, FPalette, TRUE);
  RealizePalette(dc);
}

void TqxBitmap::RestorePalette(TCanvas* ACanvas, HPALETTE OldPalette) {
  if ((!FRespectPalette && !FUseHalftonePalette) || !PaletteDisplay() || !FPalette) return;
  SelectPalette(ACanvas->Handle(), OldPalette, TRUE);
  // The palette is deleted after every draw, so SelectDrawPalette creates a new one next time.
  DeleteObject(FPalette);
  FPalette = nullptr;
}

void TqxBitmap::CreateImagePalette() {
  if (FPalette) return;
  if (PatchFlag(0)) {
    // LOGPALETTE already holds one entry inline, so 255 more make room for 256.
    std::vector<Byte> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = 256;
    for (std::size_t i = 0; i < 256; ++i)
      palette->palPalEntry[i] = PALETTEENTRY{Colors[i].rgbRed, Colors[i].rgbGreen, Colors[i].rgbBlue, 0};
    // When neither flag is set, no palette is created and SelectDrawPalette draws without one.
    FPalette = CreatePalette(palette);
  } else if (PatchFlag(1)) {
    TScreenDC screen;
    FPalette = CreateHalftonePalette(screen);
  }
}
