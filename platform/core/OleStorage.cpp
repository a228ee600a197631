/*
 * Implements the task allocator, a byte array over a movable global memory block, and an in-memory
 * IStorage tree. Each storage level is a StorageNode shared by every MemoryStorage wrapper opened
 * on it, so all wrappers see the same elements and class ID under the node's mutex. A stream
 * element keeps one stream over global memory and hands out clones of it. Root storages from
 * StgCreateDocfileOnILockBytes hold a reference to the byte array without writing to it, and child
 * storages share that reference. EnumElements snapshots a node into an ElementEnum that owns its
 * name copies.
 */
#include "platform/core/OleStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/core/AsciiCase.h"
#include "platform/core/ComEnum.h"

const IID IID_ILockBytes{0x0000000A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage{0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumSTATSTG{0x0000000D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---- Task allocator ----
// malloc keeps its own sizes; a zero request still gives a block to free.
void* CoTaskMemAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }
// A zero size is raised to 1, so resizing to zero still leaves a live block to free instead of
// realloc's own handling of zero.
void* CoTaskMemRealloc(void* block, std::size_t bytes) { return std::realloc(block, bytes ? bytes : 1); }
void CoTaskMemFree(void* block) { std::free(block); }

// Allocates size + 1 WideChars so the copy can end in a zero; for example, "Ab" takes 3 units.
// Returns nil when the allocation fails, before anything is written.
WideChar* CoTaskMemString(StringView text) {
  auto* p = static_cast<WideChar*>(CoTaskMemAlloc((text.size() + 1) * sizeof(WideChar)));
  if (!p) return nullptr;
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  return p;
}

namespace {

// ---- Byte arrays on global memory ----

class HGlobalLockBytes final : public TInterfacedImpl<ILockBytes, &IID_ILockBytes> {
 public:
  // size_ is taken from GlobalSize once and afterwards changed only by Resize, so changes made to
  // the block outside this object are not seen.
  HGlobalLockBytes(HGLOBAL global, bool deleteOnRelease)
      : global_(global), size_(GlobalSize(global)), deleteOnRelease_(deleteOnRelease) {}
  // With deleteOnRelease, the block (possibly moved by Resize) is freed with the last reference;
  // otherwise it stays with the caller.
  ~HGlobalLockBytes() override {
    if (deleteOnRelease_ && global_) GlobalFree(global_);
  }

  // Reads stop at the end. With size_ 10, offset 8 and count 4, avail is 2 and only 2 bytes are
  // copied; an offset at or past the end reads 0 bytes and still succeeds. n fits a Cardinal
  // because it never exceeds count. The lock keeps Resize from moving the block during the copy.
  HRESULT ReadAt(UInt64 offset, void* buffer, Cardinal count, Cardinal* read) override {
    if (read) *read = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_);
    UInt64 avail = offset < size_ ? size_ - offset : 0;
    Cardinal n = static_cast<Cardinal>(std::min<UInt64>(avail, count));
    if (n) {
      auto* p = static_cast<const Byte*>(GlobalLock(global_));
      if (!p) return E_FAIL;
      std::memcpy(buffer, p + offset, n);
      GlobalUnlock(global_);
    }
    if (read) *read = n;
    return S_OK;
  }

  // Writes past the end grow the block first: with size_ 10, offset 8 and count 4, end is 12 and
  // Resize(12) runs before the copy. A zero count succeeds without touching the block.
  HRESULT WriteAt(UInt64 offset, const void* buffer, Cardinal count, Cardinal* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (!count) return S_OK;
    std::lock_guard lock(m_);
    // Refuses an offset whose end would wrap past UInt64's maximum, before end is computed.
    if (offset > std::numeric_limits<UInt64>::max() - count) return STG_E_MEDIUMFULL;
    UInt64 end = offset + count;
    if (end > size_ && !Resize(end)) return STG_E_MEDIUMFULL;
    auto* p = static_cast<Byte*>(GlobalLock(global_));
    if (!p) return E_FAIL;
    std::memcpy(p + offset, buffer, count);
    GlobalUnlock(global_);
    if (written) *written = count;
    return S_OK;
  }

  // The bytes live only in the block, so there is nothing to flush.
  HRESULT Flush() override { return S_OK; }
  // Asking for the current size does nothing; any other size, smaller or larger, goes through
  // Resize.
  HRESULT SetSize(UInt64 size) override {
    std::lock_guard lock(m_);
    return size == size_ || Resize(size) ? S_OK : STG_E_MEDIUMFULL;
  }
  HRESULT LockRegion(UInt64, UInt64, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(UInt64, UInt64, DWORD) override { return STG_E_INVALIDFUNCTION; }
  // Reports only the type and size; the name and times stay zero from the value-initialized
  // STATSTG.
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_);
    *stat = STATSTG{};
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize = size_;
    return S_OK;
  }

  // Read under the lock because Resize may replace global_ with a moved handle; a handle returned
  // here can be stale after later growth.
  HGLOBAL Global() {
    std::lock_guard lock(m_);
    return global_;
  }

 private:
  // The caller holds m_. A size above half of size_t's range fails before GlobalReAlloc is tried.
  // On failure global_ and size_ are unchanged, so the old block stays valid.
  bool Resize(UInt64 size) {
    if (size > std::numeric_limits<std::size_t>::max() / 2) return false;
    HGLOBAL moved = GlobalReAlloc(global_, static_cast<std::size_t>(size), GMEM_MOVEABLE);
    if (!moved) return false;
    global_ = moved;
    size_ = size;
    return true;
  }

  std::mutex m_;
  HGLOBAL global_;
  UInt64 size_;
  bool deleteOnRelease_;
};

// ---- Storages ----

// Element names compare without case, as compound files do: the key is
// the upper-cased name, the entry keeps the name as given.
String NameKey(const String& name) {
  String k = name;
  for (auto& c : k) c = fw::AsciiUpper(c);
  return k;
}

// out is filled before the checks, so it holds the text even when STG_E_INVALIDNAME is returned.
// Length counts WideChar units: 31 passes and 32 fails. Any slash, backslash, colon or exclamation
// mark also fails.
HRESULT CheckName(const WideChar* name, String& out) {
  if (!name) return STG_E_INVALIDPOINTER;
  out = String(name);
  if (out.empty() || out.size() > 31) return STG_E_INVALIDNAME;
  for (WideChar c : out)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'!') return STG_E_INVALIDNAME;
  return S_OK;
}

struct StorageNode;

// Only one of stream and storage is set by the create calls; code elsewhere tells the kinds apart
// by testing stream first.
struct Element {
  String name;
  // A stream element keeps its first stream; opening it again clones it, so
  // every opening shares the bytes and has its own position.
  IStream* stream = nullptr;
  // Shared so that wrappers already opened on a sub-storage keep its node alive after the element
  // is destroyed or replaced.
  std::shared_ptr<StorageNode> storage;
  Element() = default;
  // Copying is deleted because the destructor releases stream; two copies would release it twice.
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element() {
    if (stream) stream->Release();
  }
};

// One level of the tree: m guards both elements and clsid.
struct StorageNode {
  std::mutex m;
  std::map<String, std::unique_ptr<Element>> elements;  // by NameKey
  CLSID clsid;
};

// A new, empty stream over a fresh global block that the stream frees itself.
HRESULT NewStream(IStream** stream) { return CreateStreamOnHGlobal(0, true, stream); }

class MemoryStorage;
IStorage* WrapStorage(std::shared_ptr<StorageNode> node, ILockBytes* bytes);

class MemoryStorage final : public TInterfacedImpl<IStorage, &IID_IStorage> {
 public:
  // Holds its own reference on bytes_ for its lifetime. bytes may be nil, as for the temporary
  // wrappers CopyTo makes.
  MemoryStorage(std::shared_ptr<StorageNode> node, ILockBytes* bytes) : node_(std::move(node)), bytes_(bytes) {
    if (bytes_) bytes_->AddRef();
  }
  ~MemoryStorage() override {
    if (bytes_) bytes_->Release();
  }

  HRESULT CreateStream(const WideChar* name, DWORD mode, DWORD, DWORD, IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    String n;
    if (HRESULT hr = CheckName(name, n); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    // operator[] inserts an empty slot for a new name, so a NewStream failure erases it again;
    // left in place, a null Element would be dereferenced by later lookups. With STGM_CREATE, an
    // existing element is replaced only once the new stream exists.
    auto& slot = node_->elements[NameKey(n)];
    if (slot && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    auto e = std::make_unique<Element>();
    e->name = n;
    if (HRESULT hr = NewStream(&e->stream); FAILED(hr)) {
      if (!slot) node_->elements.erase(NameKey(n));
      return hr;
    }
    slot = std::move(e);
    // The caller gets a clone, and the element keeps the first stream so that later opens share
    // its bytes.
    return slot->stream->Clone(stream);
  }

  HRESULT OpenStream(const WideChar* name, void*, DWORD, DWORD, IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    String n;
    if (HRESULT hr = CheckName(name, n); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    auto it = node_->elements.find(NameKey(n));
    if (it == node_->elements.end() || !it->second->stream) return STG_E_FILENOTFOUND;
    HRESULT hr = it->second->stream->Clone(stream);
    // A clone starts at its source's position, so it is rewound; the seek result is not checked.
    if (SUCCEEDED(hr)) (*stream)->Seek(0, STREAM_SEEK_SET, nullptr);
    return hr;
  }

  HRESULT CreateStorage(const WideChar* name, DWORD mode, DWORD, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    String n;
    if (HRESULT hr = CheckName(name, n); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    // With STGM_CREATE any existing element is dropped. A wrapper already open on a replaced
    // storage keeps the old node alive, but that node can no longer be reached by name.
    auto& slot = node_->elements[NameKey(n)];
    if (slot && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    slot = std::make_unique<Element>();
    slot->name = n;
    slot->storage = std::make_shared<StorageNode>();
    *storage = WrapStorage(slot->storage, bytes_);
    return S_OK;
  }

  HRESULT OpenStorage(const WideChar* name, IStorage*, DWORD, SNB, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    String n;
    if (HRESULT hr = CheckName(name, n); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    auto it = node_->elements.find(NameKey(n));
    if (it == node_->elements.end() || !it->second->storage) return STG_E_FILENOTFOUND;
    *storage = WrapStorage(it->second->storage, bytes_);
    return S_OK;
  }

  // A deep copy of every element (names in excludeNames left out) into
  // another storage; an element of the same name there is replaced.
  HRESULT CopyTo(DWORD, const IID*, SNB excludeNames, IStorage* target) override {
    if (!target) return STG_E_INVALIDPOINTER;
    if (target == this) return STG_E_ACCESSDENIED;
    // Elements are gathered under the lock, with streams AddRef'd so they outlive a concurrent
    // DestroyElement. The lock is released before any call into target.
    std::vector<std::pair<String, std::variant<IStream*, std::shared_ptr<StorageNode>>>> items;
    {
      std::lock_guard lock(node_->m);
      for (auto& [key, e] : node_->elements) {
        if (Excluded(excludeNames, e->name)) continue;
        if (e->stream) {
          e->stream->AddRef();
          items.emplace_back(e->name, e->stream);
        } else {
          items.emplace_back(e->name, e->storage);
        }
      }
    }
    HRESULT result = S_OK;
    // Copying continues after a failed element, and result keeps the last failure. Each stream is
    // read through its own clone rewound to 0, so the kept stream's position is untouched.
    for (auto& [name, item] : items) {
      if (auto* s = std::get_if<IStream*>(&item)) {
        IStream* out = nullptr;
        HRESULT hr = target->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &out);
        if (SUCCEEDED(hr)) {
          IStream* reader = nullptr;
          hr = (*s)->Clone(&reader);
          if (SUCCEEDED(hr)) {
            reader->Seek(0, STREAM_SEEK_SET, nullptr);
            hr = reader->CopyTo(out, std::numeric_limits<UInt64>::max(), nullptr, nullptr);
            reader->Release();
          }
          out->Release();
        }
        (*s)->Release();
        if (FAILED(hr)) result = hr;
      } else {
        IStorage* out = nullptr;
        HRESULT hr = target->CreateStorage(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &out);
        if (SUCCEEDED(hr)) {
          // A sub-storage is copied by recursing through a temporary wrapper with no byte array;
          // that inner CopyTo also copies the sub-storage's class ID.
          IStorage* from = WrapStorage(std::get<std::shared_ptr<StorageNode>>(item), nullptr);
          hr = from->CopyTo(0, nullptr, nullptr, out);
          from->Release();
          out->Release();
        }
        if (FAILED(hr)) result = hr;
      }
    }
    // The class ID is copied only when every element succeeded; SetClass's own result is ignored.
    std::lock_guard lock(node_->m);
    CLSID clsid = node_->clsid;
    if (SUCCEEDED(result)) target->SetClass(clsid);
    return result;
  }

  HRESULT MoveElementTo(const WideChar*, IStorage*, const WideChar*, DWORD) override { return STG_E_INVALIDFUNCTION; }
  // Changes go straight into the nodes, so there is nothing to commit or revert.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }

  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** enumerator) override;

  HRESULT DestroyElement(const WideChar* name) override {
    String n;
    if (HRESULT hr = CheckName(name, n); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    // Erasing the entry releases the element's kept stream. Clones already handed out, and
    // wrappers on a destroyed sub-storage, go on with their own references.
    return node_->elements.erase(NameKey(n)) ? S_OK : STG_E_FILENOTFOUND;
  }

  HRESULT RenameElement(const WideChar* oldName, const WideChar* newName) override {
    String from, to;
    if (HRESULT hr = CheckName(oldName, from); FAILED(hr)) return hr;
    if (HRESULT hr = CheckName(newName, to); FAILED(hr)) return hr;
    std::lock_guard lock(node_->m);
    auto it = node_->elements.find(NameKey(from));
    if (it == node_->elements.end()) return STG_E_FILENOTFOUND;
    // A rename to a name with the same key, such as "data" to "DATA", skips the clash check and
    // only changes the stored spelling. Otherwise an existing target name gives
    // STG_E_FILEALREADYEXISTS.
    if (NameKey(from) != NameKey(to) && node_->elements.count(NameKey(to))) return STG_E_FILEALREADYEXISTS;
    auto e = std::move(it->second);
    node_->elements.erase(it);
    e->name = to;
    node_->elements[NameKey(to)] = std::move(e);
    return S_OK;
  }

  HRESULT SetElementTimes(const WideChar*, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT SetClass(const CLSID& clsid) override {
    std::lock_guard lock(node_->m);
    node_->clsid = clsid;
    return S_OK;
  }
  HRESULT SetStateBits(DWORD, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(node_->m);
    *stat = STATSTG{};
    stat->type = STGTY_STORAGE;
    // The mode reported is fixed, whatever mode the storage was opened with, and no name is
    // filled.
    stat->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    stat->clsid = node_->clsid;
    return S_OK;
  }

 private:
  // Compares by NameKey, so exclusion ignores case like every other lookup; the list ends at a
  // null pointer.
  static bool Excluded(SNB names, const String& name) {
    if (!names) return false;
    for (WideChar** p = names; *p; ++p)
      if (NameKey(*p) == NameKey(name)) return true;
    return false;
  }

  std::shared_ptr<StorageNode> node_;
  ILockBytes* bytes_;
};

IStorage* WrapStorage(std::shared_ptr<StorageNode> node, ILockBytes* bytes) {
  auto* s = new MemoryStorage(std::move(node), bytes);
  // This AddRef is the reference the caller receives and must release.
  s->AddRef();
  return s;
}

// A snapshot of a storage's elements, sorted by name. The list keeps its
// own copies of the names; each one handed out is the caller's.
class ElementEnum final : public TListEnumerator<IEnumSTATSTG, &IID_IEnumSTATSTG, STATSTG> {
  using Base = TListEnumerator<IEnumSTATSTG, &IID_IEnumSTATSTG, STATSTG>;

 public:
  using Base::Base;
  ~ElementEnum() override {
    // Frees the list's own name copies; names given out by HandOut are separate allocations that
    // the caller frees.
    for (const STATSTG& st : Items()) CoTaskMemFree(st.pwcsName);
  }

 protected:
  STATSTG HandOut(const STATSTG& item) const override {
    STATSTG out = item;
    out.pwcsName = CoTaskMemString(item.pwcsName ? item.pwcsName : u"");
    return out;
  }
  // The clone gets fresh name copies, so each enumerator frees only its own.
  Base* CloneAt(std::size_t position) const override {
    std::vector<STATSTG> items;
    for (const STATSTG& st : Items()) items.push_back(HandOut(st));
    return new ElementEnum(std::move(items), position);
  }
};

// Names come from the elements, not from Stat, which is asked for STATFLAG_NONAME. The map's key
// order sorts the list by upper-cased name. A child storage's clsid is read under that child's own
// lock, taken inside the parent's.
HRESULT MemoryStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** enumerator) {
  if (!enumerator) return STG_E_INVALIDPOINTER;
  std::vector<STATSTG> items;
  {
    std::lock_guard lock(node_->m);
    for (auto& [key, e] : node_->elements) {
      STATSTG st;
      if (e->stream) {
        e->stream->Stat(&st, STATFLAG_NONAME);
      } else {
        st.type = STGTY_STORAGE;
        std::lock_guard inner(e->storage->m);
        st.clsid = e->storage->clsid;
      }
      st.pwcsName = CoTaskMemString(e->name);
      items.push_back(st);
    }
  }
  *enumerator = MakeListEnumerator<ElementEnum>(std::move(items));
  return S_OK;
}

}  // namespace

// A given handle is checked by locking and unlocking it. A null one is replaced by a new zero-size
// movable block, which is freed with the last reference only if deleteOnRelease is set.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, bool deleteOnRelease, ILockBytes** lockBytes) {
  if (!lockBytes) return E_INVALIDARG;
  *lockBytes = nullptr;
  if (global) {
    if (!GlobalLock(global)) return E_INVALIDARG;
    GlobalUnlock(global);
  } else {
    global = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!global) return E_OUTOFMEMORY;
  }
  *lockBytes = new HGlobalLockBytes(global, deleteOnRelease);
  (*lockBytes)->AddRef();
  return S_OK;
}

// Works only on byte arrays from CreateILockBytesOnHGlobal, recognized by dynamic_cast. Any other
// ILockBytes, or nil, gives E_INVALIDARG with *global left 0.
HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* global) {
  if (!global) return E_INVALIDARG;
  *global = 0;
  auto* b = dynamic_cast<HGlobalLockBytes*>(lockBytes);
  if (!b) return E_INVALIDARG;
  *global = b->Global();
  return S_OK;
}

// The output is cleared before lockBytes is checked, so a nil lockBytes still leaves *storage nil.
// Only the low two mode bits are tested: STGM_READ (0) is refused, while STGM_READWRITE |
// STGM_CREATE passes.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!lockBytes) return STG_E_INVALIDPOINTER;
  // A root needs write access to be created; the tree lives in memory and
  // the byte array is left as it is (see the header).
  if ((mode & 3) == STGM_READ) return STG_E_INVALIDFLAG;
  *storage = WrapStorage(std::make_shared<StorageNode>(), lockBytes);
  return S_OK;
}

// After checking both pointers, it reports STG_E_FILENOTFOUND whatever the byte array holds.
HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage*, DWORD, SNB, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!lockBytes) return STG_E_INVALIDPOINTER;
  return STG_E_FILENOTFOUND;
}
