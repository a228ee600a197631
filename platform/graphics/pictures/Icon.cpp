// TIcon.
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/pictures/IconData.h"
#include "platform/graphics/pictures/PictureUtil.h"

IMPLEMENT_CLASS(TIcon, TGraphic)

TIcon::TIcon() = default;

// Clear frees both the handle and the file data.
TIcon::~TIcon() { Clear(); }

void TIcon::Clear() {
  // TIcon owns its handle; DestroyIcon removes the entry from the handle table unless it is a
  // shared one.
  if (handle_) DestroyIcon(handle_);
  handle_ = 0;
  delete data_;
  data_ = nullptr;
}

// The icon takes ownership of Data. Clear runs first, so a handle made from the old data is
// dropped rather than left showing the old image.
void TIcon::SetData(TIconData* Data) {
  Clear();
  data_ = Data;
  Changed(this);
}

// An icon is empty only when it has neither a handle nor a file with entries.
bool TIcon::Empty() const { return !handle_ && (!data_ || data_->file.Entries.empty()); }

bool TIcon::IsCursor() const {
  // When file data exists, the file's cursor flag decides. Otherwise the handle table is asked,
  // and an unknown handle reads as not a cursor.
  if (data_) return data_->file.Cursor;
  auto img = pictures::LookupIcon(handle_);
  return img && !img->isIcon;
}

Integer TIcon::Width() const {
  if (handle_) {
    Integer w = 0, h = 0;
    // A handle, when present, decides the size. This may differ from the requested size if the
    // handle came from outside.
    GetIconSize(handle_, w, h);
    return w;
  }
  if (!data_ || data_->file.Entries.empty()) return 0;
  // Without a handle, the size is that of the entry PickIconEntry chooses for the requested size,
  // which is the same entry Handle() would build.
  return data_->file.Entries[codecs::PickIconEntry(data_->file, requestedWidth_, requestedHeight_)].Color.Width;
}

Integer TIcon::Height() const {
  if (handle_) {
    Integer w = 0, h = 0;
    GetIconSize(handle_, w, h);
    return h;
  }
  if (!data_ || data_->file.Entries.empty()) return 0;
  return data_->file.Entries[codecs::PickIconEntry(data_->file, requestedWidth_, requestedHeight_)].Color.Height;
}

void TIcon::SetSize(Integer AWidth, Integer AHeight) {
  // Sizes that are zero or negative, or unchanged, are ignored.
  if (AWidth <= 0 || AHeight <= 0 || (AWidth == requestedWidth_ && AHeight == requestedHeight_)) return;
  requestedWidth_ = AWidth;
  requestedHeight_ = AHeight;
  // A handle made from the file is made again for the new size.
  if (data_ && handle_) {
    DestroyIcon(handle_);
    handle_ = 0;
  }
  Changed(this);
}

HICON TIcon::Handle() {
  // The handle is built lazily from the entry chosen for the requested size, and stays cached
  // until the size or the data changes.
  if (!handle_ && data_ && !data_->file.Entries.empty()) {
    const auto& e = data_->file.Entries[codecs::PickIconEntry(data_->file, requestedWidth_, requestedHeight_)];
    handle_ = pictures::RegisterIcon(
        std::make_shared<const pictures::IconImage>(pictures::IconFromEntry(e, data_->file.Cursor)));
  }
  return handle_;
}

void TIcon::SetHandle(HICON Value) {
  // When data_ is present, even the current handle is taken again. This discards the file so that
  // the handle becomes the only content.
  if (Value == handle_ && !data_) return;
  // The handle_ != Value check keeps the new handle from being destroyed when it is the one
  // already held.
  if (handle_ && handle_ != Value) DestroyIcon(handle_);
  handle_ = 0;
  delete data_;
  data_ = nullptr;
  handle_ = Value;
  Changed(this);
}

HICON TIcon::ReleaseHandle() {
  // Handle() runs first so that an icon with only file data still has a handle to give. The caller
  // then owns it and must destroy it.
  HICON h = Handle();
  handle_ = 0;
  // When the file data remains, the icon can still build a new handle, so nothing visible changed.
  if (!data_) Changed(this);  // nothing is left
  return h;
}

void TIcon::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* i = DynCast<TIcon>(Source)) {
    if (i == this) return;
    requestedWidth_ = i->requestedWidth_;
    requestedHeight_ = i->requestedHeight_;
    // File data is deep-copied, so the two icons never share a TIconData that either one would
    // delete.
    if (i->data_) {
      SetData(new TIconData(*i->data_));
    } else {
      Clear();
      // CopyIcon registers a new handle for the same image, so each icon can destroy its own
      // handle independently.
      handle_ = i->handle_ ? CopyIcon(i->handle_) : 0;
      Changed(this);
    }
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::AssignTo(TPersistent* Dest) {
  if (auto* b = DynCast<TBitmap>(Dest)) {
    HICON h = Handle();
    auto img = pictures::LookupIcon(h);
    // An icon with no image clears the destination bitmap.
    if (!img) {
      b->Assign(nullptr);
      return;
    }
    // The bitmap is always 32-bit. For icons without alpha, IconToImage turns the AND mask into
    // alpha.
    TBitmapImage::Load(b, pictures::IconToImage(*img), TPixelFormat::pf32bit);
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TIcon::LoadFromStream(TStream* Stream) {
  // An empty stream leaves an empty icon rather than raising.
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  if (bytes.empty()) {
    Clear();
    Changed(this);
    return;
  }
  auto* d = new TIconData;
  try {
    d->file = codecs::DecodeIcon(bytes.data(), bytes.size());
  } catch (...) {
    delete d;
    throw;
  }
  // The raw bytes are kept so that SaveToStream can write the file back exactly as it was loaded.
  d->bytes = std::move(bytes);
  SetData(d);
}

void TIcon::SaveToStream(TStream* Stream) {
  if (data_ && !data_->bytes.empty()) {
    pictures::WriteBytes(Stream, data_->bytes);
    return;
  }
  auto img = pictures::LookupIcon(handle_);
  // An icon with neither file bytes nor a known handle writes nothing.
  if (!img) return;
  pictures::WriteBytes(Stream, codecs::EncodeIcon({pictures::IconToImage(*img)}));
}

namespace {

void LoadIconResource(TIcon* icon, HINSTANCE instance, const TResourceName& name) {
  RegisterGraphicsResources();
  const void* data = nullptr;
  std::size_t size = 0;
  // Group types come before single images, so a name that exists as both loads the whole file with
  // all its sizes.
  for (Integer t : {RT_GROUP_ICON, RT_GROUP_CURSOR, RT_ICON, RT_CURSOR})
    if (FindResourceData(TResourceName(t), name, data, size)) {
      TBytesStream bs(TBytes(static_cast<const Byte*>(data), size));
      icon->LoadFromStream(&bs);
      return;
    }
  // The stream is constructed only for its error. None of the four types held the name, so the
  // constructor's not-found exception is what the caller sees.
  TResourceStream missing(instance, name, TResourceName(RT_GROUP_ICON));  // raises EResNotFound
}

}  // namespace

void TIcon::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  LoadIconResource(this, Instance, TResourceName(ResName));
}

void TIcon::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  LoadIconResource(this, Instance, TResourceName(ResID));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  HICON h = Handle();
  if (!h) return;
  // The icon is stretched to fill Rect; zero flags and a null brush are passed for the step and
  // the flicker-free background.
  DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, h, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}
