/*
 * Keeps an image as its encoded bytes in a memory stream and decodes them on demand through
 * TGPImage. Every loader (Assign, file, stream, resource, URL) replaces FDatastream, and then
 * DetermineSize decodes once to read the width and height. Each draw decodes again through
 * OpenImage into a local TImage, which owns the decoded image and its COM stream for the length of
 * that call. Bitmap formats are drawn through a platform TBitmap with automatic transparency;
 * other formats are stretched into the target rectangle by a graphics object.
 */
#include "gridlib/render/GDIPicture.h"

#include <cstring>
#include <memory>
#include <vector>

#include "gridlib/render/PicturePaths.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"

using namespace render;

struct TGDIPPicture::TImage {
  IStream* Stream = nullptr;
  TGPImage* Image = nullptr;
  // The image is deleted before the stream it reads from is released.
  ~TImage() {
    delete Image;
    if (Stream) Stream->Release();
  }
};

TGDIPPicture::TGDIPPicture() : FDatastream(new TMemoryStream) {}

TGDIPPicture::~TGDIPPicture() { delete FDatastream; }

void TGDIPPicture::SetBytes(const Byte* Data, std::size_t Size) {
  FDatastream->Clear();
  // A size of zero leaves the stream empty; resetting the position makes later reads start at the
  // first byte.
  if (Size) FDatastream->WriteBuffer(Data, static_cast<Integer>(Size));
  FDatastream->SetPosition(0);
}

bool TGDIPPicture::OpenImage(TImage& Image) {
  const std::size_t size = static_cast<std::size_t>(FDatastream->Size());
  if (!size) return false;
  // CreateStreamOnHGlobal needs a movable global block. Passing true makes the stream free the
  // block on release, so the block is freed here only when the stream could not be made.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) throw Exception(u"Could not allocate memory for image");
  std::memcpy(GlobalLock(block), FDatastream->Memory(), size);
  GlobalUnlock(block);
  if (FAILED(CreateStreamOnHGlobal(block, true, &Image.Stream)) || !Image.Stream) {
    GlobalFree(block);
    return false;
  }
  Image.Image = new TGPImage(Image.Stream);
  // Image.Image can be set even when this returns false; the TImage destructor deletes it either
  // way.
  return Image.Image->LoadStatus() == Status::Ok;
}

void TGDIPPicture::DetermineSize() {
  // The sizes are zeroed first, so empty or undecodable data reads as 0x0.
  FWidth = FHeight = 0;
  TImage im;
  if (!OpenImage(im)) return;
  FWidth = static_cast<Integer>(im.Image->GetWidth());
  FHeight = static_cast<Integer>(im.Image->GetHeight());
}

void TGDIPPicture::Assign(TPersistent* Source) {
  // A nil source clears the picture and fires both Changed and OnClear.
  if (!Source) {
    FDatastream->Clear();
    FIsEmpty = true;
    FWidth = FHeight = 0;
    Changed(this);
    if (OnClear) OnClear(this);
    return;
  }
  if (auto* s = DynCast<TGDIPPicture>(Source)) {
    SetBytes(static_cast<const Byte*>(s->FDatastream->Memory()), static_cast<std::size_t>(s->FDatastream->Size()));
  } else {
    // A bitmap, or a picture's graphic, is stored as its saved bytes. A picture without a graphic
    // yields empty data. Any other source goes to the base Assign.
    TGraphic* g = DynCast<TBitmap>(Source);
    if (auto* p = DynCast<TPicture>(Source)) g = p->Graphic();
    if (!g && !DynCast<TPicture>(Source)) {
      TGraphic::Assign(Source);
      return;
    }
    FDatastream->Clear();
    if (g && !g->Empty()) g->SaveToStream(FDatastream);
    FDatastream->SetPosition(0);
  }
  FIsEmpty = FDatastream->Size() == 0;
  DetermineSize();
  Changed(this);
}

void TGDIPPicture::LoadFromFile(const String& FileName) {
  std::vector<Byte> bytes;
  try {
    // Any Exception raised in this block is caught below: the data is cleared and marked empty,
    // and neither Changed nor OnClear fires.
    if (!ReadRegularFile(FileName, bytes)) throw Exception(u"Could not load image");
    SetBytes(bytes.data(), bytes.size());
    FIsEmpty = false;
    // OnClear fires on a successful load as well.
    if (OnClear) OnClear(this);
    DetermineSize();
    Changed(this);
  } catch (const Exception&) {
    FDatastream->Clear();
    FIsEmpty = true;
    FWidth = FHeight = 0;
  }
}

void TGDIPPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  ReadData(Stream);
  Changed(this);
}

void TGDIPPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  FDatastream->Clear();
  FDatastream->CopyFrom(Stream, 0);
  FDatastream->SetPosition(0);
  FIsEmpty = false;
  DetermineSize();
}

void TGDIPPicture::SaveToStream(TStream* Stream) { WriteData(Stream); }

void TGDIPPicture::WriteData(TStream* Stream) {
  // An empty picture writes nothing.
  if (Stream && FDatastream->Size())
    Stream->WriteBuffer(FDatastream->Memory(), static_cast<Integer>(FDatastream->Size()));
}

void TGDIPPicture::LoadFromResourceName(HINSTANCE, const String& ResName) {
  const void* data = nullptr;
  std::size_t size = 0;
  // A missing resource returns silently before TResourceStream is ever built.
  if (!FindResourceData(RT_RCDATA, ResName, data, size)) return;
  std::unique_ptr<TResourceStream> s(Create<TResourceStream>(HInstance, TResourceName(ResName), TResourceName(RT_RCDATA)));
  LoadFromStream(s.get());
}

void TGDIPPicture::LoadFromResourceID(HINSTANCE, Integer ResID) {
  std::unique_ptr<TResourceStream> s(TResourceStream::CreateFromID(HInstance, ResID, TResourceName(RT_RCDATA)));
  LoadFromStream(s.get());
}

void TGDIPPicture::LoadFromURL(const String& URL) {
  const String upper = UpperCase(URL);
  if (upper.starts_with(u"RES://")) {
    LoadFromResourceName(HInstance, URL.substr(6));
  } else if (upper.starts_with(u"FILE://")) {
    LoadFromFile(URL.substr(7));
  }
}

void TGDIPPicture::LoadFromClipboardFormat(Word, THandle, HPALETTE) {}
void TGDIPPicture::SaveToClipboardFormat(Word&, THandle&, HPALETTE&) {}

void TGDIPPicture::DrawImage(TGPGraphics* Graphics, Integer X, Integer Y) {
  if (FIsEmpty || !Graphics) return;
  TImage im;
  if (OpenImage(im)) Graphics->DrawImage(im.Image, X, Y);
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || !ACanvas || FDatastream->Size() == 0) return;
  TImage im;
  if (!OpenImage(im)) return;
  const TGPImageFormat format = im.Image->GetFormat();
  // The stream position is reset after the bitmap reads it, so later readers start at the first
  // byte.
  if (format == TGPImageFormat::ifBMP || format == TGPImageFormat::ifMemoryBMP) {
    std::unique_ptr<TBitmap> bitmap(Create<TBitmap>());
    FDatastream->SetPosition(0);
    bitmap->LoadFromStream(FDatastream);
    FDatastream->SetPosition(0);
    bitmap->SetTransparentMode(TTransparentMode::tmAuto);
    bitmap->SetTransparent(true);
    ACanvas->Draw(Rect.Left, Rect.Top, bitmap.get());
    return;
  }
  // Drawing a non-bitmap format refreshes FWidth and FHeight from the decoded image.
  FWidth = static_cast<Integer>(im.Image->GetWidth());
  FHeight = static_cast<Integer>(im.Image->GetHeight());
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(ACanvas->Handle()));
  graphics->DrawImageRect(im.Image, Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

namespace {
// Publishes the picture's properties and its OnClear event for streaming and layouts.
void PublishGDIPPicture(TClassInfo& ci) {
  TClassBuilder<TGDIPPicture> b(ci);
  b.Property(u"DoubleBuffered", &TGDIPPicture::DoubleBuffered, &TGDIPPicture::SetDoubleBuffered);
  b.Property(u"BackgroundColor", &TGDIPPicture::BackgroundColor, &TGDIPPicture::SetBackgroundColor);
  b.Event(u"OnClear", &TGDIPPicture::OnClear);
}
}  // namespace

IMPLEMENT_CLASS_WITH(TGDIPPicture, TGraphic, PublishGDIPPicture)

void RegisterGDIPictureClasses() { RegisterClass(TGDIPPicture::StaticClass()); }
