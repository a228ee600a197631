// Structured storage in memory: the COM task allocator, byte arrays on
// global memory (ILockBytes) and storages (IStorage) as a tree of named
// streams and sub-storages, enough for containers that hand each embedded
// object a storage of its own.
//
// - CoTaskMemAlloc/CoTaskMemFree: the allocator texts returned through OLE
//   interfaces are made with; CoTaskMemFree(nullptr) does nothing,
//   CoTaskMemAlloc(0) gives a valid block of no bytes.
// - CreateILockBytesOnHGlobal(global, deleteOnRelease, &lockBytes): a byte
//   array over a global memory block (0 makes a new movable one); writing
//   past the end grows the block, SetSize resizes it, and with
//   deleteOnRelease the block is freed with the last reference.
// - StgCreateDocfileOnILockBytes(lockBytes, mode, 0, &storage): a new root
//   storage kept as a tree in memory. Nothing reads compound files here, so
//   no compound-file bytes are ever written to the byte array: it stays as
//   it was (an empty one stays empty), and StgOpenStorageOnILockBytes
//   answers STG_E_FILENOTFOUND. The storage holds a reference to the byte
//   array for its lifetime.
// - IStorage: CreateStream/OpenStream and CreateStorage/OpenStorage by name
//   (at most 31 characters, compared without case as compound files do;
//   longer or empty names give STG_E_INVALIDNAME); STGM_CREATE replaces an
//   existing element, else an existing name gives STG_E_FILEALREADYEXISTS;
//   a missing one STG_E_FILENOTFOUND. Streams opened twice share their
//   bytes. DestroyElement, RenameElement, EnumElements (names sorted, each
//   name a CoTaskMemAlloc copy), Stat, SetClass (Stat returns it),
//   CopyTo (a deep copy into another storage of this kind), Commit and
//   Revert (storages are always direct: Commit does nothing, Revert
//   nothing). MoveElementTo, SetElementTimes and SetStateBits answer
//   STG_E_INVALIDFUNCTION.
#pragma once

#include "platform/core/OleStream.h"

// ---- Task allocator ----
void* CoTaskMemAlloc(std::size_t bytes);
void* CoTaskMemRealloc(void* block, std::size_t bytes);
void CoTaskMemFree(void* block);
// A zero-ended copy of text made with CoTaskMemAlloc, as texts returned
// through OLE interfaces are; nil when out of memory.
WideChar* CoTaskMemString(StringView text);

// ---- Values ----
constexpr DWORD STGM_DIRECT = 0x00000000, STGM_TRANSACTED = 0x00010000, STGM_SIMPLE = 0x08000000,
                STGM_READ = 0x00000000, STGM_WRITE = 0x00000001, STGM_READWRITE = 0x00000002,
                STGM_SHARE_DENY_NONE = 0x00000040, STGM_SHARE_DENY_READ = 0x00000030,
                STGM_SHARE_DENY_WRITE = 0x00000020, STGM_SHARE_EXCLUSIVE = 0x00000010,
                STGM_PRIORITY = 0x00040000, STGM_DELETEONRELEASE = 0x04000000, STGM_CREATE = 0x00001000,
                STGM_CONVERT = 0x00020000, STGM_FAILIFTHERE = 0x00000000, STGM_NOSCRATCH = 0x00100000;
constexpr DWORD STGC_OVERWRITE = 1, STGC_ONLYIFCURRENT = 2, STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
constexpr DWORD LOCK_WRITE = 1, LOCK_EXCLUSIVE = 2, LOCK_ONLYONCE = 4;

constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FF);
constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102);

extern const IID IID_ILockBytes;    // {0000000A-0000-0000-C000-000000000046}
extern const IID IID_IStorage;      // {0000000B-0000-0000-C000-000000000046}
extern const IID IID_IEnumSTATSTG;  // {0000000D-0000-0000-C000-000000000046}

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

// Stat's names are not filled by this layer's streams (STATFLAG_NONAME);
// storages fill pwcsName with a CoTaskMemAlloc copy unless STATFLAG_NONAME.
using SNB = WideChar**;

// ---- Interfaces ----
class ILockBytes : public IUnknown {
 public:
  virtual HRESULT ReadAt(UInt64 offset, void* buffer, Cardinal count, Cardinal* read) = 0;
  virtual HRESULT WriteAt(UInt64 offset, const void* buffer, Cardinal count, Cardinal* written) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT SetSize(UInt64 size) = 0;
  virtual HRESULT LockRegion(UInt64 offset, UInt64 count, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(UInt64 offset, UInt64 count, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};

class IEnumSTATSTG : public IUnknown {
 public:
  virtual HRESULT Next(Cardinal count, STATSTG* elements, Cardinal* fetched) = 0;
  virtual HRESULT Skip(Cardinal count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATSTG** enumerator) = 0;
};

class IStorage : public IUnknown {
 public:
  virtual HRESULT CreateStream(const WideChar* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  virtual HRESULT OpenStream(const WideChar* name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(const WideChar* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const WideChar* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                              IStorage** storage) = 0;
  virtual HRESULT CopyTo(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* target) = 0;
  virtual HRESULT MoveElementTo(const WideChar* name, IStorage* target, const WideChar* newName, DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** enumerator) = 0;
  virtual HRESULT DestroyElement(const WideChar* name) = 0;
  virtual HRESULT RenameElement(const WideChar* oldName, const WideChar* newName) = 0;
  virtual HRESULT SetElementTimes(const WideChar* name, const FILETIME* created, const FILETIME* accessed,
                                  const FILETIME* modified) = 0;
  virtual HRESULT SetClass(const CLSID& clsid) = 0;
  virtual HRESULT SetStateBits(DWORD stateBits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};

// ---- Calls ----
HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, bool deleteOnRelease, ILockBytes** lockBytes);
// The block under a byte array made by CreateILockBytesOnHGlobal.
HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* global);
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD reserved, IStorage** storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage* priority, DWORD mode, SNB exclude,
                                   DWORD reserved, IStorage** storage);
