// COM basics shared by the picture loaders, GDI+ and the theme calls: result
// codes, GUIDs, a reference-counted base interface and the structured-storage
// stream over a block of global memory (CreateStreamOnHGlobal).
#pragma once

#include <cstdint>

#include "platform/core/SysRoutines.h"

// ---- Result codes ----
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// ---- GUIDs ----
struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  friend bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
using TGUID = GUID;
using IID = GUID;
using CLSID = GUID;

// ---- Interfaces ----
// The base of every interface: the object lives while references are held.
class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual Cardinal AddRef() = 0;
  virtual Cardinal Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};
extern const IID IID_IUnknown;
extern const IID IID_ISequentialStream;
extern const IID IID_IStream;

class ISequentialStream : public IUnknown {
 public:
  virtual HRESULT Read(void* buffer, Cardinal count, Cardinal* read) = 0;
  virtual HRESULT Write(const void* buffer, Cardinal count, Cardinal* written) = 0;
};

constexpr DWORD STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2;
constexpr DWORD STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4;
constexpr DWORD STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1;
constexpr DWORD STGC_DEFAULT = 0;

struct STATSTG {
  WideChar* pwcsName = nullptr;  // never filled here (STATFLAG_NONAME)
  DWORD type = 0;
  UInt64 cbSize = 0;
  DWORD grfMode = 0;
  DWORD grfLocksSupported = 0;
  CLSID clsid;
  DWORD grfStateBits = 0;
};

class IStream : public ISequentialStream {
 public:
  virtual HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) = 0;
  virtual HRESULT SetSize(UInt64 newSize) = 0;
  virtual HRESULT CopyTo(IStream* target, UInt64 count, UInt64* read, UInt64* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(UInt64 offset, UInt64 count, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(UInt64 offset, UInt64 count, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** stream) = 0;
};

// A stream over a global memory block (GlobalAlloc); global 0 makes a new
// movable block. The stream starts at position 0 with the block's size and
// resizes the block to its own size when written past the end or SetSize
// is called, so GlobalSize gives the length. With deleteOnRelease the
// block is freed when the last stream on it is released. Clones share the
// block and have their own position.
HRESULT CreateStreamOnHGlobal(HGLOBAL global, bool deleteOnRelease, IStream** stream);
// The block under a stream made by CreateStreamOnHGlobal (E_INVALIDARG for
// another stream).
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* global);
