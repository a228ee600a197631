/*
 * Implements an IStream whose bytes live in a global memory block, plus the two free functions
 * that create such a stream and hand its block back. All streams made from one
 * CreateStreamOnHGlobal call, whether the first or a clone, share one reference-counted Block: its
 * handle, its logical size, its mutex and its free-on-release flag. Each stream keeps only its own
 * position and COM reference count. Every method that touches the block takes the block's mutex,
 * so clones on different threads see one size and one handle. The Block, and with it the memory
 * when asked, goes away only when the last stream holding it is deleted.
 */
#include "platform/core/OleStream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

// Interface identities compared by QueryInterface below. These are the definitions behind the
// header's extern declarations.
const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ISequentialStream{0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
const IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// The block shared by a stream and its clones.
struct Block {
  // Taken by every stream on this block around any use of global and size, including Resize.
  std::mutex m;
  // Can change on every Resize, because GlobalReAlloc may move the block, so streams read it from
  // here under the lock and never cache it.
  HGLOBAL global = 0;
  UInt64 size = 0;  // the stream's size (the block may be larger)
  bool deleteOnRelease = false;
  ~Block() {
    // Runs when the last shared_ptr is dropped, which happens when the last stream, original or
    // clone, deletes itself in Release.
    if (deleteOnRelease && global) GlobalFree(global);
  }
};

// One COM object per stream or clone, created with one reference owned by the caller and deleted
// when Release brings the count to zero.
class HGlobalStream final : public IStream {
 public:
  // Clone passes the current position so that the new stream starts where its source stood;
  // CreateStreamOnHGlobal starts at 0.
  explicit HGlobalStream(std::shared_ptr<Block> block, UInt64 pos = 0) : block_(std::move(block)), pos_(pos) {}

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    // The three identities all map to the same pointer because IStream derives from
    // ISequentialStream, which derives from IUnknown.
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  Cardinal AddRef() override { return ++refs_; }
  // The count is read from the decrement's result rather than from refs_ afterwards, since the
  // object may already be deleted.
  Cardinal Release() override {
    Cardinal left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, Cardinal count, Cardinal* read) override {
    if (read) *read = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(block_->m);
    // A position past the end, which Seek allows, reads nothing. For example, with size 10, pos_ 8
    // and count 5, avail is 2, two bytes are copied and pos_ becomes 10.
    UInt64 avail = pos_ < block_->size ? block_->size - pos_ : 0;
    Cardinal n = static_cast<Cardinal>(std::min<UInt64>(avail, count));
    if (n) {
      auto* p = static_cast<const Byte*>(GlobalLock(block_->global));
      // Returns with the position unchanged and *read still 0.
      if (!p) return E_FAIL;
      std::memcpy(buffer, p + pos_, n);
      GlobalUnlock(block_->global);
    }
    // Reaching the end is not an error: S_OK with fewer bytes, or none, read.
    pos_ += n;
    if (read) *read = n;
    return S_OK;
  }

  HRESULT Write(const void* buffer, Cardinal count, Cardinal* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (!count) return S_OK;
    std::lock_guard lock(block_->m);
    // Writing at or past the end grows the block to end first. With size 4, pos_ 10 and count 3,
    // the block is resized to 13 and the bytes land at 10 to 12.
    UInt64 end = pos_ + count;
    if (end > block_->size && !Resize(end)) return STG_E_MEDIUMFULL;
    auto* p = static_cast<Byte*>(GlobalLock(block_->global));
    if (!p) return E_FAIL;
    std::memcpy(p + pos_, buffer, count);
    GlobalUnlock(block_->global);
    pos_ = end;
    if (written) *written = count;
    return S_OK;
  }

  // Moving past the end is allowed; only a negative result or an Int64 overflow is refused, and
  // then the position is left as it was.
  HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) override {
    std::lock_guard lock(block_->m);
    Int64 base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<Int64>(pos_); break;
      case STREAM_SEEK_END: base = static_cast<Int64>(block_->size); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    // With size 100 and pos_ 40, SEEK_CUR by -50 gives -10 and fails, while SEEK_END by -10 sets
    // pos_ to 90.
    if ((move < 0 && base + move < 0) || (move > 0 && base > std::numeric_limits<Int64>::max() - move))
      return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<UInt64>(base + move);
    if (newPosition) *newPosition = pos_;
    return S_OK;
  }

  HRESULT SetSize(UInt64 newSize) override {
    std::lock_guard lock(block_->m);
    // Leaves the position alone even when it now lies past the new end.
    if (newSize == block_->size) return S_OK;
    return Resize(newSize) ? S_OK : STG_E_MEDIUMFULL;
  }

  // Copies from this stream's position through Read, in chunks of at most 16384 bytes, so each
  // chunk locks the block on its own. It stops early when Read returns nothing. If the target's
  // Write fails, it reports the counts reached so far along with that error.
  HRESULT CopyTo(IStream* target, UInt64 count, UInt64* read, UInt64* written) override {
    if (read) *read = 0;
    if (written) *written = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    Byte chunk[16384];
    UInt64 total = 0, out = 0;
    while (total < count) {
      Cardinal want = static_cast<Cardinal>(std::min<UInt64>(sizeof chunk, count - total));
      Cardinal got = 0;
      HRESULT hr = Read(chunk, want, &got);
      if (FAILED(hr)) return hr;
      // Zero bytes means the end of this stream, so a count larger than what remains copies only
      // the rest.
      if (!got) break;
      total += got;
      Cardinal put = 0;
      hr = target->Write(chunk, got, &put);
      out += put;
      if (FAILED(hr)) {
        if (read) *read = total;
        if (written) *written = out;
        return hr;
      }
    }
    if (read) *read = total;
    if (written) *written = out;
    return S_OK;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(UInt64, UInt64, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(UInt64, UInt64, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(block_->m);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize = block_->size;
    return S_OK;
  }

  // The clone shares block_, so writes and resizes through either stream are seen by both, while
  // each keeps its own position from here on.
  HRESULT Clone(IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    UInt64 pos;
    {
      std::lock_guard lock(block_->m);
      pos = pos_;
    }
    *stream = new HGlobalStream(block_, pos);
    return S_OK;
  }

  HGLOBAL Global() {
    std::lock_guard lock(block_->m);
    return block_->global;
  }

 private:
  // With the block's lock held. The block keeps exactly the stream's size,
  // so that GlobalSize of the block under a stream is its length.
  bool Resize(UInt64 size) {
    // Refuses sizes beyond half of size_t so the cast below cannot truncate. Write reports the
    // refusal as STG_E_MEDIUMFULL.
    if (size > std::numeric_limits<std::size_t>::max() / 2) return false;
    if (size != GlobalSize(block_->global)) {
      HGLOBAL moved = GlobalReAlloc(block_->global, static_cast<std::size_t>(size), GMEM_MOVEABLE);
      if (!moved) return false;
      block_->global = moved;
    }
    block_->size = size;
    return true;
  }

  std::shared_ptr<Block> block_;
  UInt64 pos_ = 0;
  // Starts at 1 for the reference handed to the creator.
  std::atomic<Cardinal> refs_{1};
};

}  // namespace

// The caller receives one reference. A null global gets a new movable block of size 0; a given
// block keeps its contents, and its GlobalSize becomes the stream's size.
HRESULT CreateStreamOnHGlobal(HGLOBAL global, bool deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  auto block = std::make_shared<Block>();
  if (global) {
    // Used only to check that the handle is a lockable block. Nothing else is done while it is
    // locked.
    if (!GlobalLock(global)) return E_INVALIDARG;
    GlobalUnlock(global);
    block->global = global;
    block->size = GlobalSize(global);
  } else {
    block->global = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block->global) return E_OUTOFMEMORY;
  }
  block->deleteOnRelease = deleteOnRelease;
  *stream = new HGlobalStream(std::move(block));
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* global) {
  if (!global) return E_INVALIDARG;
  *global = 0;
  // Null and any stream not made by this file both fail the cast and give E_INVALIDARG. Clones are
  // HGlobalStreams too, so they are accepted.
  auto* s = dynamic_cast<HGlobalStream*>(stream);
  if (!s) return E_INVALIDARG;
  *global = s->Global();
  return S_OK;
}
