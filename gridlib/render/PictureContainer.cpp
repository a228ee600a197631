/*
 * Holds a picture's raw bytes in an owned memory stream and turns them into an OLE IPicture. Every
 * loader (Assign, streams, files, resources) fills the stream through SetBytes or ReadData and
 * then calls LoadPicture. For a GIF with frames, LoadPicture hands the OLE loader the bytes built
 * for the current frame, and otherwise it hands over the whole stream. FFrameCount caches the
 * frame count and goes back to -1 whenever the bytes change. Step is called once per tick by the
 * cache's and collection's Animate and advances frames by accumulated delay; the cache and picture
 * items own and free their pictures.
 */
#include "gridlib/render/PictureContainer.h"

#include <cstring>
#include <memory>

#include "gridlib/render/GifFrames.h"
#include "gridlib/render/PicturePaths.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/OlePicture.h"

using namespace render;

namespace {

// Compares against an already upper-cased string, so callers pass the prefix in upper case; a
// string shorter than the prefix never matches.
bool StartsWithUpper(const String& Upper, StringView Prefix) {
  return Upper.size() >= Prefix.size() && StringView(Upper).substr(0, Prefix.size()) == Prefix;
}

const Byte* StreamBytes(TMemoryStream* S) { return static_cast<const Byte*>(S->Memory()); }
std::size_t StreamSize(TMemoryStream* S) { return static_cast<std::size_t>(S->Size()); }

}  // namespace

// ---- THTMLPicture ----


THTMLPicture::THTMLPicture() : FDatastream(new TMemoryStream) {}

THTMLPicture::~THTMLPicture() {
  DropPicture();
  delete FDatastream;
}

// Releases the reference taken by OleLoadPicture and clears the pointer, so calling it with
// nothing loaded, or twice, does nothing more.
void THTMLPicture::DropPicture() {
  if (gpPicture) gpPicture->Release();
  gpPicture = nullptr;
}

// The reset comes first, so a nil source ends with no bytes and no picture, and a non-THTMLPicture
// source reaches TGraphic::Assign already reset but with its bytes kept.
void THTMLPicture::Assign(TPersistent* Source) {
  FIsEmpty = true;
  DropPicture();
  FFrameCount = FNextCount = FTimerCount = -1;
  FFrame = 1;
  if (!Source) {
    FDatastream->Clear();
    return;
  }
  auto* s = DynCast<THTMLPicture>(Source);
  if (!s) {
    TGraphic::Assign(Source);
    return;
  }
  // Stretch, frame and ID are copied before the bytes so that LoadPicture below loads the source's
  // frame.
  FStretched = s->FStretched;
  FFrame = s->FFrame;
  FID = s->FID;
  SetBytes(StreamBytes(s->FDatastream), StreamSize(s->FDatastream));
  // An empty source leaves this picture empty.
  if (StreamSize(FDatastream) == 0) return;
  FIsEmpty = false;
  // If LoadPicture throws here, FIsEmpty is already false and Changed is not called.
  LoadPicture();
  Changed(this);
}

// Rewinds and sets FFrameCount to -1 so the next FrameCount rescans the new bytes; a Size of 0
// leaves the stream empty without reading Data.
void THTMLPicture::SetBytes(const Byte* Data, std::size_t Size) {
  FDatastream->Clear();
  if (Size) FDatastream->WriteBuffer(Data, static_cast<Integer>(Size));
  FDatastream->SetPosition(0);
  FFrameCount = -1;
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  ReadData(Stream);
  Changed(this);
}

// Copies the whole source (CopyFrom with count 0) and marks the picture non-empty before loading,
// so a load exception leaves FIsEmpty false with no IPicture.
void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  FDatastream->Clear();
  FDatastream->CopyFrom(Stream, 0);
  FDatastream->SetPosition(0);
  FFrameCount = -1;
  FIsEmpty = false;
  LoadPicture();
}

// A read failure throws inside the try, so an unreadable file and a LoadPicture exception both end
// in the catch with no bytes, no picture and no Changed.
void THTMLPicture::LoadFromFile(const String& FileName) {
  std::vector<Byte> bytes;
  try {
    if (!ReadRegularFile(FileName, bytes)) throw Exception(u"Could not load image");
    SetBytes(bytes.data(), bytes.size());
    FIsEmpty = false;
    LoadPicture();
    Changed(this);
  } catch (const Exception&) {
    // A file that does not load leaves the picture empty and quiet.
    FIsEmpty = true;
    DropPicture();
    FDatastream->Clear();
  }
}

void THTMLPicture::SaveToStream(TStream* Stream) { WriteData(Stream); }

// Writes nothing for empty bytes or a nil stream, so an empty picture saves as zero bytes.
void THTMLPicture::WriteData(TStream* Stream) {
  if (Stream && StreamSize(FDatastream)) Stream->WriteBuffer(StreamBytes(FDatastream), static_cast<Integer>(StreamSize(FDatastream)));
}

void THTMLPicture::LoadFromResourceName(HINSTANCE, const String& ResName) {
  const void* data = nullptr;
  std::size_t size = 0;
  // Returns quietly when the resource is not found; the HINSTANCE argument is not used, the global
  // HInstance is.
  if (!FindResourceData(RT_RCDATA, ResName, data, size)) return;
  std::unique_ptr<TResourceStream> s(Create<TResourceStream>(HInstance, TResourceName(ResName), TResourceName(RT_RCDATA)));
  LoadFromStream(s.get());
}

void THTMLPicture::LoadFromResourceID(HINSTANCE, Integer ResID) {
  std::unique_ptr<TResourceStream> s(TResourceStream::CreateFromID(HInstance, ResID, TResourceName(RT_RCDATA)));
  LoadFromStream(s.get());
}

void THTMLPicture::LoadFromURL(const String& URL) {
  const String upper = UpperCase(URL);
  if (StartsWithUpper(upper, u"RES://")) {
    FID = URL;
    if (URL.size() > 6) LoadFromResourceName(HInstance, URL.substr(6));
  } else if (StartsWithUpper(upper, u"FILE://")) {
    FID = URL;
    if (URL.size() > 7) LoadFromFile(URL.substr(7));
  } else if (!FAsynch) {
    FURL = URL;
    FID = URL;
  } else if (!FThreadBusy) {
    FURL = URL;
    FThreadBusy = true;
    Create<TDownLoadThread>(this);
  }
}

void THTMLPicture::LoadFromClipboardFormat(Word, THandle, HPALETTE) {}
void THTMLPicture::SaveToClipboardFormat(Word&, THandle&, HPALETTE&) {}

// Offsets and the logical screen size are zeroed first, so for non-GIF bytes MaxWidth and
// MaxHeight fall back to Width and Height.
void THTMLPicture::LoadPicture() {
  DropPicture();
  FFrameXPos = FFrameYPos = 0;
  FAnimMaxX = FAnimMaxY = 0;
  const Byte* data = StreamBytes(FDatastream);
  const std::size_t size = StreamSize(FDatastream);
  std::vector<Byte> bytes;
  // A GIF with no frame starts is loaded whole. An out-of-range FFrame, e.g. 5 of 3 frames, loads
  // frame 1 while FFrame itself stays 5.
  if (IsGIF() && FrameCount() >= 1) {
    GifScreenSize(data, size, FAnimMaxX, FAnimMaxY);
    const std::vector<std::size_t> starts = GifFrameStarts(data, size);
    const Integer frame = FFrame >= 1 && FFrame <= static_cast<Integer>(starts.size()) ? FFrame : 1;
    TGifFrame f;
    if (!ReadGifFrame(data, size, starts[static_cast<std::size_t>(frame) - 1], f))
      throw Exception(u"Could not load image. Invalid format");
    FFrameXPos = f.X;
    FFrameYPos = f.Y;
    FFrameXSize = f.Width;
    FFrameYSize = f.Height;
    bytes = GifFrameBytes(data, size, starts, frame);
  } else {
    bytes.assign(data, data + size);
  }
  // CreateStreamOnHGlobal needs a global block; with delete-on-release true the stream then owns
  // it, so the block is freed here only when no stream was made.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) throw Exception(u"Could not allocate memory for image");
  if (!bytes.empty()) {
    void* p = GlobalLock(block);
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, true, &stream))) {
    GlobalFree(block);
    throw Exception(u"Could not create image stream");
  }
  if (!stream) throw Exception(u"Empty image stream created");
  void* picture = nullptr;
  // The stream is released right after loading; any throw below leaves gpPicture null from the
  // DropPicture above.
  const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, &picture);
  stream->Release();
  if (FAILED(hr)) throw Exception(u"Could not load image. Invalid format");
  if (!picture) throw Exception(u"Could not load image");
  gpPicture = static_cast<IPicture*>(picture);
}

// HIMETRIC is hundredths of a millimetre, 2540 per inch: 5080 at 96 pixels per inch gives 192. No
// picture, or a failed query, gives 0.
Integer THTMLPicture::Width() const {
  OLE_XSIZE_HIMETRIC w = 0;
  if (!gpPicture || FAILED(gpPicture->get_Width(&w))) return 0;
  return MulDiv(w, FLogPixX, 2540);
}

Integer THTMLPicture::Height() const {
  OLE_YSIZE_HIMETRIC h = 0;
  if (!gpPicture || FAILED(gpPicture->get_Height(&h))) return 0;
  return MulDiv(h, FLogPixY, 2540);
}

Integer THTMLPicture::MaxWidth() { return FAnimMaxX ? FAnimMaxX : Width(); }
Integer THTMLPicture::MaxHeight() { return FAnimMaxY ? FAnimMaxY : Height(); }

bool THTMLPicture::IsGIF() const {
  const std::size_t n = StreamSize(FDatastream);
  return n >= 5 && std::memcmp(StreamBytes(FDatastream), "GIF8", 4) == 0;
}

Integer THTMLPicture::FrameCount() {
  if (FFrameCount != -1) return FFrameCount;
  if (!IsGIF()) return -1;
  FFrameCount = static_cast<Integer>(GifFrameStarts(StreamBytes(FDatastream), StreamSize(FDatastream)).size());
  return FFrameCount;
}

// Rescans the frame starts on every call and reads the packed byte at offset 3 and a little-endian
// delay at 4–5. It also records bit 0 as transparency and bits 2–4 as disposal: packed 0x09 gives
// transparent, disposal 2, and delay bytes 0A 00 give 10.
Integer THTMLPicture::GetFrameDelay(Integer N) {
  const std::vector<std::size_t> starts = GifFrameStarts(StreamBytes(FDatastream), StreamSize(FDatastream));
  if (N < 1 || static_cast<std::size_t>(N) > starts.size()) return -1;
  TGifFrame f;
  // A frame start has 9 bytes after it, so its packed byte and delay are there.
  const Byte* p = StreamBytes(FDatastream) + starts[static_cast<std::size_t>(N) - 1];
  f.Packed = p[3];
  f.Delay = static_cast<Word>(p[4] | (p[5] << 8));
  FFrameTransp = (f.Packed & 1) != 0;
  FFrameDisposal = static_cast<Word>((f.Packed >> 2) & 7);
  return f.Delay;
}

// The frame is stored even without bytes; otherwise the reload may throw before OnFrameChange
// fires.
void THTMLPicture::SetFrame(Integer Value) {
  FFrame = Value;
  if (StreamSize(FDatastream) == 0) return;
  LoadPicture();
  if (OnFrameChange) OnFrameChange(this);
}

// Wraps past the last frame to 1; FramePrev wraps below 1 to the count.
void THTMLPicture::FrameNext() {
  const Integer n = FrameCount();
  SetFrame(FFrame + 1 > n ? 1 : FFrame + 1);
}

void THTMLPicture::FramePrev() {
  const Integer n = FrameCount();
  SetFrame(FFrame - 1 < 1 ? n : FFrame - 1);
}

// Only GIFs of two or more frames that are not empty animate. FTimerCount starts at -1 and is
// compared as ticks times ten against FNextCount in hundredths. While FNextCount is -1, only the
// current frame's flags are read. With 10-hundredth delays, the first call compares -10 with -1
// and does not change frame. The second compares 0 with -1, moves on and sets FNextCount to 9. The
// third compares 10 with 9 and moves again.
bool THTMLPicture::Step() {
  if (FrameCount() < 2 || FIsEmpty) return false;
  if (FNextCount == -1) GetFrameDelay(FFrame);
  bool changed = false;
  if (static_cast<Int64>(FTimerCount) * 10 >= FNextCount) {
    FrameNext();
    FNextCount += GetFrameDelay(FFrame);
    changed = true;
  }
  ++FTimerCount;
  return changed;
}

// The negative height with the bottom edge as origin renders upright. When stretched, the whole
// source fills Rect. Otherwise the size comes from the canvas's own LOGPIXELS, not FLogPixX/Y, and
// Rect only clips.
void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || !gpPicture || !ACanvas) return;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  gpPicture->get_Width(&hmWidth);
  gpPicture->get_Height(&hmHeight);
  HDC dc = ACanvas->Handle();
  if (FStretched) {
    gpPicture->Render(dc, Rect.Left, Rect.Bottom, Rect.Width(), -Rect.Height(), 0, 0, hmWidth, hmHeight, &Rect);
    return;
  }
  const Integer w = MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), 2540);
  const Integer h = MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), 2540);
  gpPicture->Render(dc, Rect.Left, Rect.Top + h, w, -h, 0, 0, hmWidth, hmHeight, &Rect);
}

// ---- TDownLoadThread ----

IMPLEMENT_CLASS(TDownLoadThread, TThread)

TDownLoadThread::TDownLoadThread(THTMLPicture* Picture) : TThread(false), HTMLPicture(Picture) {
  // Constructed running (TThread(false)) and freed when Execute returns, so no caller keeps or
  // deletes it.
  SetFreeOnTerminate(true);
}

// ---- THTMLPictureCache ----

IMPLEMENT_CLASS(THTMLPictureCache, TList)

THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

// The cache owns what it creates: ClearPictures frees each picture, and the destructor calls it.
THTMLPicture* THTMLPictureCache::AddPicture() {
  auto* p = Create<THTMLPicture>();
  Add(p);
  return p;
}

// Linear search by exact, case-sensitive ID; among duplicate IDs the first added wins.
THTMLPicture* THTMLPictureCache::FindPicture(const String& ID) const {
  for (Integer i = 0; i < Count(); ++i)
    if (Pictures(i)->ID() == ID) return Pictures(i);
  return nullptr;
}

void THTMLPictureCache::ClearPictures() {
  for (Integer i = 0; i < Count(); ++i) Pictures(i)->Free();
  Clear();
}

bool THTMLPictureCache::Animate() {
  bool changed = false;
  // Step is evaluated before the ||, so every picture advances on each call, not only those up to
  // the first change.
  for (Integer i = 0; i < Count(); ++i) changed = Pictures(i)->Step() || changed;
  return changed;
}

// ---- TPictureItem, TPictureCollection, TPictureContainer ----

TPictureItem::TPictureItem(TCollection* Collection) : TCollectionItem(Collection), FPicture(Create<THTMLPicture>()) {}

// The item owns its picture; SetPicture copies into it with Assign instead of replacing the
// pointer.
TPictureItem::~TPictureItem() { FPicture->Free(); }

void TPictureItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TPictureItem>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FName = s->FName;
  FTag = s->FTag;
  FPicture->Assign(s->FPicture);
}

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCollection(TPictureItem::StaticClass()), FOwner(AOwner) {}

TPersistent* TPictureCollection::GetOwner() { return FOwner; }

bool TPictureCollection::Animate() {
  bool changed = false;
  for (Integer i = 0; i < Count(); ++i) changed = Items(i)->Picture()->Step() || changed;
  return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(Create<TPictureCollection>(this)) {}

TPictureContainer::~TPictureContainer() { FItems->Free(); }

// AnsiSameText ignores letter case, so "LOGO" finds an item named "Logo"; the first match in
// collection order wins.
THTMLPicture* TPictureContainer::FindPicture(const String& Name) {
  for (Integer i = 0; i < FItems->Count(); ++i)
    if (AnsiSameText(FItems->Items(i)->Name(), Name)) return FItems->Items(i)->Picture();
  return nullptr;
}

String TPictureContainer::Version() const {
  constexpr Cardinal version = 0x01000000;
  return Format(u"%d.%d.%d.%d", {static_cast<Integer>(version >> 24), static_cast<Integer>((version >> 16) & 0xFF),
                                 static_cast<Integer>((version >> 8) & 0xFF), static_cast<Integer>(version & 0xFF)});
}

// ---- Registration ----

namespace {

void PublishHTMLPicture(TClassInfo& ci) {
  TClassBuilder<THTMLPicture> b(ci);
  // Streaming Frame goes through SetFrame, so a loaded Frame value reloads the picture when bytes
  // are present.
  b.Property(u"Stretch", &THTMLPicture::Stretch, &THTMLPicture::SetStretch);
  b.Property(u"Frame", &THTMLPicture::Frame, &THTMLPicture::SetFrame);
  b.Event(u"OnFrameChange", &THTMLPicture::OnFrameChange);
  b.Event(u"OnDownLoadProgress", &THTMLPicture::OnDownLoadProgress);
  b.Event(u"OnDownLoadCancel", &THTMLPicture::OnDownLoadCancel);
  b.Event(u"OnDownLoadComplete", &THTMLPicture::OnDownLoadComplete);
  b.Event(u"OnDownLoadError", &THTMLPicture::OnDownLoadError);
}

void PublishPictureItem(TClassInfo& ci) {
  TClassBuilder<TPictureItem> b(ci);
  b.Property(u"Picture", &TPictureItem::Picture, &TPictureItem::SetPicture);
  b.Property(u"Tag", &TPictureItem::Tag, &TPictureItem::SetTag);
  b.Property(u"Name", &TPictureItem::Name, &TPictureItem::SetName);
}

void PublishPictureContainer(TClassInfo& ci) {
  TClassBuilder<TPictureContainer> b(ci);
  b.Property(u"Items", &TPictureContainer::Items, &TPictureContainer::SetItems);
  b.Property(u"Version", &TPictureContainer::Version, &TPictureContainer::SetVersion);
}

}  // namespace

IMPLEMENT_CLASS_WITH(THTMLPicture, TGraphic, PublishHTMLPicture)
IMPLEMENT_COLLECTION_ITEM(TPictureItem, TCollectionItem, PublishPictureItem)
IMPLEMENT_CLASS(TPictureCollection, TCollection)
IMPLEMENT_CLASS_WITH(TPictureContainer, TComponent, PublishPictureContainer)

void RegisterPictureClasses() {
  // Registered so that component streaming can find these classes by name.
  RegisterClass(THTMLPicture::StaticClass());
  RegisterClass(TPictureItem::StaticClass());
  RegisterClass(TPictureCollection::StaticClass());
  RegisterClass(TPictureContainer::StaticClass());
}
