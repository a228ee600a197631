// The framework's metafile picture and the canvas that records into one.
#include "platform/graphics/Metafile.h"

#include <cmath>

#include "platform/graphics/codecs/Codecs.h"

// Wraps an owned enhanced-metafile handle together with its frame size, stored in hundredths of a
// millimetre. Width and Height convert that size through the screen DPI, which is read again on
// every call. TMetafileCanvas records drawing into a new metafile DC sized from the target
// metafile. When the canvas is destroyed, it closes the recording and hands the finished handle to
// that metafile. Stream load and save always throw.
IMPLEMENT_CLASS(TMetafile, TGraphic)
IMPLEMENT_CLASS(TMetafileCanvas, TCanvas)

namespace {

int ScreenDpi(int index) {
  HDC dc = GetDC(0);
  int dpi = GetDeviceCaps(dc, index);
  ReleaseDC(0, dc);
  // Falls back to 96 when the device reports no resolution.
  return dpi > 0 ? dpi : 96;
}

// There are 2540 hundredths of a millimetre per inch, so 1000 units at 96 dpi gives 1000 * 96 /
// 2540 = 37.8, which rounds to 38 pixels.
Integer PixelsFromMM(Integer mm, int dpi) { return static_cast<Integer>(std::lround(mm * dpi / 2540.0)); }
// At 96 dpi, 100 pixels gives 100 * 2540 / 96 = 2645.8, which rounds to 2646. Converting back
// gives 100 pixels again.
Integer MMFromPixels(Integer px, int dpi) { return static_cast<Integer>(std::lround(px * 2540.0 / dpi)); }

}  // namespace

TMetafile::TMetafile() = default;

TMetafile::~TMetafile() {
  if (handle_) DeleteEnhMetaFile(handle_);
}

void TMetafile::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    if (m == this) return;
    // The source handle is duplicated before the current one is deleted, so this metafile owns its
    // own copy.
    HENHMETAFILE copy = m->handle_ ? CopyEnhMetaFileW(m->handle_, nullptr) : nullptr;
    if (handle_) DeleteEnhMetaFile(handle_);
    handle_ = copy;
    mmWidth_ = m->mmWidth_;
    mmHeight_ = m->mmHeight_;
    enhanced_ = m->enhanced_;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

Integer TMetafile::Width() const { return PixelsFromMM(mmWidth_, ScreenDpi(LOGPIXELSX)); }
Integer TMetafile::Height() const { return PixelsFromMM(mmHeight_, ScreenDpi(LOGPIXELSY)); }
void TMetafile::SetWidth(Integer Value) { SetMMWidth(MMFromPixels(Value, ScreenDpi(LOGPIXELSX))); }
void TMetafile::SetHeight(Integer Value) { SetMMHeight(MMFromPixels(Value, ScreenDpi(LOGPIXELSY))); }

void TMetafile::SetMMWidth(Integer Value) {
  if (Value == mmWidth_) return;
  mmWidth_ = Value;
  Changed(this);
}

void TMetafile::SetMMHeight(Integer Value) {
  if (Value == mmHeight_) return;
  mmHeight_ = Value;
  Changed(this);
}

void TMetafile::Clear() {
  if (handle_) DeleteEnhMetaFile(handle_);
  handle_ = nullptr;
  mmWidth_ = mmHeight_ = 0;
  Changed(this);
}

void TMetafile::SetHandle(HENHMETAFILE Value) {
  if (Value == handle_) return;
  ENHMETAHEADER header;
  // A handle whose header cannot be read is ignored, and the current metafile and size stay as
  // they are.
  if (Value && GetEnhMetaFileHeader(Value, sizeof header, &header) == 0) return;  // not a metafile
  if (handle_) DeleteEnhMetaFile(handle_);
  // This object takes ownership of Value, and Clear or the destructor deletes it later.
  handle_ = Value;
  if (Value) {
    // The header's frame rectangle is in hundredths of a millimetre, which is the unit the size
    // fields use.
    mmWidth_ = header.rclFrame.Right - header.rclFrame.Left;
    mmHeight_ = header.rclFrame.Bottom - header.rclFrame.Top;
  } else {
    mmWidth_ = mmHeight_ = 0;
  }
  Changed(this);
}

void TMetafile::LoadFromStream(TStream*) { throw EInvalidGraphic(u"Metafile data cannot be read"); }
void TMetafile::SaveToStream(TStream*) { throw EInvalidGraphic(u"Metafile data cannot be written"); }

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!handle_ || !ACanvas) return;
  // The recording is played back stretched to fit Rect.
  PlayEnhMetaFile(ACanvas->Handle(), handle_, &Rect);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* Metafile, HDC ReferenceDevice) : metafile_(Metafile) {
  RECT bounds{0, 0, Metafile ? Metafile->MMWidth() : 0, Metafile ? Metafile->MMHeight() : 0};
  // A null bounds rectangle is passed when either side is zero, which lets GDI compute the frame
  // from what is drawn.
  const bool sized = bounds.Right > 0 && bounds.Bottom > 0;
  SetHandle(CreateEnhMetaFileW(ReferenceDevice, nullptr, sized ? &bounds : nullptr, nullptr));
}

TMetafileCanvas::~TMetafileCanvas() {
  HDC dc = HandleAllocated() ? Handle() : nullptr;
  // The DC is detached from the canvas before it is closed, so the canvas never holds a closed
  // handle.
  SetHandle(nullptr);
  HENHMETAFILE picture = dc ? CloseEnhMetaFile(dc) : nullptr;
  // The target metafile takes the finished handle and reads its frame size from it. Without a
  // target, the recording is deleted.
  if (metafile_ && picture) metafile_->SetHandle(picture);
  else if (picture) DeleteEnhMetaFile(picture);
}
