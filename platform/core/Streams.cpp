/*
 * Implements the framework's stream classes and a process-wide table of named resources. TStream's
 * helpers work only through the virtual Read, Write and Seek, so they serve files and memory
 * alike. THandleStream passes each call to a file handle. TCustomMemoryStream reads from a block
 * it does not own and refuses writes. TMemoryStream grows a malloc block through Realloc and
 * SetCapacity, TBytesStream overrides Realloc to grow a TBytes instead, and TStringStream encodes
 * and decodes text on top of it. Resources are registered under a type and a name, then read in
 * place through TResourceStream.
 */
#include "platform/core/Streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/AsciiCase.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"

IMPLEMENT_CLASS(TStream, TObject)
IMPLEMENT_CLASS(THandleStream, TStream)
IMPLEMENT_CLASS(TFileStream, THandleStream)
IMPLEMENT_CLASS(TCustomMemoryStream, TStream)
IMPLEMENT_CLASS(TMemoryStream, TCustomMemoryStream)
IMPLEMENT_CLASS(TBytesStream, TMemoryStream)
IMPLEMENT_CLASS(TStringStream, TBytesStream)
IMPLEMENT_CLASS(TResourceStream, TCustomMemoryStream)

namespace {
// Capacities are rounded up to a multiple of this; the mask in RoundCapacity needs it to be a
// power of two.
constexpr Int64 kMemoryDelta = 0x2000;
// CopyFrom moves data in pieces of at most this size, so its buffer stays bounded whatever Count
// is.
constexpr Integer kChunk = 0xF000;

// Example: a request for 10000 with capacity 8192 becomes max(10000, 12288) = 12288, then rounds
// up to 16384; from capacity 0 a request for 100 gives 8192.
Int64 RoundCapacity(Int64 NewCapacity, Int64 Capacity) {
  // Growth of at least half the current capacity keeps a run of small
  // writes linear.
  if (NewCapacity > Capacity && Capacity > 0) NewCapacity = std::max(NewCapacity, Capacity + Capacity / 2);
  return (NewCapacity + (kMemoryDelta - 1)) & ~(kMemoryDelta - 1);
}

[[noreturn]] void OutOfMemory() { throw EStreamError(u"Out of memory while expanding memory stream"); }
}  // namespace

// ---- TStream ----

Int64 TStream::Size() {
  // Size finds the length by seeking to the end, then restores the position, so calling it does
  // not move the stream.
  Int64 pos = Seek(0, TSeekOrigin::soCurrent);
  Int64 end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  // A zero Count never calls Read; a short read raises rather than returning what arrived.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(u"Stream write error");
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  // A Count of zero or less copies the whole source from its start, not from its current position.
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // Example: Count 100000 gives a buffer of 61440 bytes and two passes, 61440 then 38560; a source
  // that runs out first raises EReadError.
  std::vector<char> buf(static_cast<std::size_t>(std::min<Int64>(Count, kChunk)));
  Int64 left = Count;
  while (left > 0) {
    Integer n = static_cast<Integer>(std::min<Int64>(left, kChunk));
    Source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return Count;
}

// ---- THandleStream, TFileStream ----

Integer THandleStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  // A negative result from the file layer counts as nothing read, so ReadBuffer and WriteBuffer
  // then raise.
  Integer n = FileRead(handle_, Buffer, static_cast<Cardinal>(Count));
  return n < 0 ? 0 : n;
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  Integer n = FileWrite(handle_, Buffer, static_cast<Cardinal>(Count));
  return n < 0 ? 0 : n;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  // The origin's numeric value is handed to FileSeek as its origin argument.
  return FileSeek(handle_, Offset, static_cast<Integer>(Origin));
}

void THandleStream::SetSize(Int64 NewSize) {
  // The position moves to NewSize before the file is cut; a failed truncation raises with the
  // system's message.
  Seek(NewSize, TSeekOrigin::soBeginning);
  if (!fw::TruncateFile(handle_, NewSize)) throw EStreamError(SysErrorMessage(GetLastError()));
}

TFileStream::TFileStream(const String& AFileName, Word Mode) : TFileStream(AFileName, Mode, 0) {}

TFileStream::TFileStream(const String& AFileName, Word Mode, Cardinal Rights)
    : THandleStream(INVALID_HANDLE_VALUE), fileName_(AFileName) {
  (void)Rights;
  // All of fmCreate's bits must be set; any other mode opens an existing file.
  if ((Mode & fmCreate) == fmCreate) {
    handle_ = FileCreate(AFileName);
    if (handle_ == INVALID_HANDLE_VALUE)
      throw EFCreateError(u"Cannot create file \"" + ExpandFileName(AFileName) + u"\". " +
                          SysErrorMessage(GetLastError()));
  } else {
    handle_ = FileOpen(AFileName, Mode);
    if (handle_ == INVALID_HANDLE_VALUE)
      throw EFOpenError(u"Cannot open file \"" + ExpandFileName(AFileName) + u"\". " +
                        SysErrorMessage(GetLastError()));
  }
}

TFileStream::~TFileStream() { FileClose(handle_); }

// ---- TCustomMemoryStream ----

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  // Seek does not clamp, so a negative position or one past the end reads nothing here.
  if (position_ < 0 || Count <= 0) return 0;
  Int64 n = std::min<Int64>(size_ - position_, Count);
  if (n <= 0) return 0;
  std::memcpy(Buffer, static_cast<const char*>(memory_) + position_, static_cast<std::size_t>(n));
  position_ += n;
  return static_cast<Integer>(n);
}

// The base memory stream cannot be written: it reports 0 bytes, so WriteBuffer raises.
Integer TCustomMemoryStream::Write(const void* Buffer, Integer Count) {
  (void)Buffer;
  (void)Count;
  return 0;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case TSeekOrigin::soBeginning: position_ = Offset; break;
    case TSeekOrigin::soCurrent: position_ += Offset; break;
    case TSeekOrigin::soEnd: position_ = size_ + Offset; break;
  }
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  const char* p = static_cast<const char*>(memory_);
  for (Int64 done = 0; done < size_;) {
    // Pieces of at most 0x40000000 bytes keep each count within Integer.
    Integer n = static_cast<Integer>(std::min<Int64>(size_ - done, 0x40000000));
    Stream->WriteBuffer(p + done, n);
    done += n;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  // The whole contents are saved, whatever the current position.
  TFileStream f(FileName, fmCreate);
  SaveToStream(&f);
}

// ---- TMemoryStream ----

TMemoryStream::~TMemoryStream() {
  // Only a block this object allocated is freed; memory set by a caller stays the caller's.
  if (ownMemory_) std::free(memory_);
}

void TMemoryStream::BeforeDestruction() {
  // The object is still whole here, so a descendant's Realloc releases
  // its own memory.
  Clear();
  TCustomMemoryStream::BeforeDestruction();
}

void* TMemoryStream::Realloc(Int64& NewCapacity) {
  // A request equal to the current size is kept exact; any other nonzero request grows through
  // RoundCapacity, so capacity can exceed what was asked.
  if (NewCapacity > 0 && NewCapacity != size_) NewCapacity = RoundCapacity(NewCapacity, capacity_);
  void* result = memory_;
  // An unchanged capacity leaves the block where it is.
  if (NewCapacity == capacity_) return result;
  if (NewCapacity == 0) {
    if (ownMemory_) std::free(memory_);
    ownMemory_ = false;
    return nullptr;
  }
  // On failure std::realloc leaves the old block valid, and the raise leaves the stream's fields
  // as they were.
  if (ownMemory_ && memory_) {
    result = std::realloc(memory_, static_cast<std::size_t>(NewCapacity));
    if (!result) OutOfMemory();
  } else {
    // First memory of our own; memory set by the caller is copied, not taken.
    result = std::malloc(static_cast<std::size_t>(NewCapacity));
    if (!result) OutOfMemory();
    // Only min(size, capacity) bytes are copied, so shrinking below the size drops the tail.
    if (memory_ && size_ > 0) std::memcpy(result, memory_, static_cast<std::size_t>(std::min(size_, NewCapacity)));
  }
  ownMemory_ = true;
  return result;
}

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  void* p = Realloc(NewCapacity);
  // capacity_ changes only after Realloc succeeded, so a raise leaves the old capacity in place.
  SetPointer(p, size_);
  capacity_ = NewCapacity;
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (position_ < 0 || Count <= 0) return 0;
  // A write past the end raises size to position plus Count; capacity grows only when that end
  // passes it.
  Int64 pos = position_ + Count;
  if (pos > size_) {
    if (pos > capacity_) SetCapacity(pos);
    size_ = pos;
  }
  std::memcpy(static_cast<char*>(memory_) + position_, Buffer, static_cast<std::size_t>(Count));
  position_ = pos;
  return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  // A position beyond the new size is moved to the new end: position 500 after SetSize(200)
  // becomes 200.
  Int64 oldPosition = position_;
  SetCapacity(NewSize);
  size_ = NewSize;
  if (oldPosition > NewSize) Seek(0, TSeekOrigin::soEnd);
}

void TMemoryStream::Clear() {
  // Capacity 0 makes Realloc free the block and return null.
  SetCapacity(0);
  size_ = 0;
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // The source is read from its start for its full length; this stream's position stays as SetSize
  // leaves it.
  Stream->SetPosition(0);
  Int64 count = Stream->Size();
  SetSize(count);
  char* p = static_cast<char*>(memory_);
  for (Int64 done = 0; done < count;) {
    Integer n = static_cast<Integer>(std::min<Int64>(count - done, 0x40000000));
    Stream->ReadBuffer(p + done, n);
    done += n;
  }
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  // The file is opened for reading while other writers are denied.
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

// ---- TBytesStream ----

TBytesStream::TBytesStream(const TBytes& ABytes) : bytes_(ABytes) {
  // Size and capacity both start at the length of bytes_, and memory points into it.
  SetPointer(bytes_.Data(), static_cast<Int64>(bytes_.Length()));
  capacity_ = static_cast<Int64>(bytes_.Length());
}

TBytesStream::~TBytesStream() = default;

// Growth resizes bytes_ in place of malloc, so the block address can change on any resize;
// allocation failure becomes EStreamError.
void* TBytesStream::Realloc(Int64& NewCapacity) {
  if (NewCapacity > 0 && NewCapacity != size_) NewCapacity = RoundCapacity(NewCapacity, capacity_);
  if (NewCapacity != capacity_) {
    try {
      bytes_.SetLength(static_cast<std::size_t>(NewCapacity));
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
  }
  return NewCapacity == 0 ? nullptr : bytes_.Data();
}

// ---- TStringStream ----

TStringStream::TStringStream(const String& AString, TEncoding* AEncoding)
    : TBytesStream((AEncoding ? AEncoding : TEncoding::UTF8())->GetBytes(AString)), encoding_(AEncoding) {}

String TStringStream::Decode(const Byte* p, std::size_t n) const {
  // With no encoding chosen, the encoding is detected from the bytes, and the count of leading
  // bytes it returns (a preamble) is skipped.
  if (encoding_) return encoding_->Decode(std::string_view(reinterpret_cast<const char*>(p), n));
  TEncoding* e = nullptr;
  Integer skip = TEncoding::GetBufferEncoding(p, n, e);
  return e->Decode(std::string_view(reinterpret_cast<const char*>(p) + skip, n - skip));
}

String TStringStream::DataString() const {
  return Decode(static_cast<const Byte*>(memory_), static_cast<std::size_t>(size_));
}

String TStringStream::ReadString(Integer Count) {
  // Count is in bytes; detection runs on each slice read, so a slice that starts mid-text is
  // judged on its own.
  Int64 n = std::min<Int64>(Count, size_ - position_);
  if (n <= 0 || position_ < 0) return String();
  String s = Decode(static_cast<const Byte*>(memory_) + position_, static_cast<std::size_t>(n));
  position_ += n;
  return s;
}

void TStringStream::WriteString(const String& AString) {
  // Without an encoding the text is written as UTF-8 at the current position.
  std::string b = (encoding_ ? encoding_ : TEncoding::UTF8())->Encode(AString);
  WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

// ---- resources ----

TResourceName::TResourceName(const String& AName) : Name(AName) {
  // "#" followed only by digits, with a value up to 0xFFFF, becomes a numeric id: "#42" gives Id
  // 42 and an empty Name, while "#70000" or "#4a" stay names.
  if (AName.size() > 1 && AName[0] == u'#') {
    Int64 v = 0;
    bool digits = true;
    for (std::size_t i = 1; i < AName.size() && digits; ++i) {
      if (AName[i] < u'0' || AName[i] > u'9') digits = false;
      else v = v * 10 + (AName[i] - u'0');
      if (v > 0xFFFF) digits = false;
    }
    if (digits) {
      Id = static_cast<Integer>(v);
      Name.clear();
    }
  }
}

// An id prints as plain digits, without the "#".
String TResourceName::ToString() const { return IsId() ? Utf8ToString(std::to_string(Id)) : Name; }

namespace {
// An entry either holds its own bytes in bytes, with data pointing into them, or only points at
// caller memory with bytes left empty.
struct ResourceEntry {
  TBytes bytes;
  const void* data = nullptr;
  std::size_t size = 0;
};
// Names are upper-cased in ASCII so lookups ignore case; "#042" parses to id 42, so it and id 42
// share the key "#42".
String ResourceKey(const TResourceName& n) {
  if (n.IsId()) return u"#" + n.ToString();
  String k = n.Name;
  for (Char& c : k) c = fw::AsciiUpper(c);
  return k;
}
struct ResourceTable {
  std::mutex m;
  std::map<std::pair<String, String>, ResourceEntry> entries;
};
ResourceTable& Resources() {
  // A function-local static is built on first use, before any registration can reach it.
  static ResourceTable t;
  return t;
}
bool LookupResource(const TResourceName& Type, const TResourceName& Name, ResourceEntry& out) {
  auto& t = Resources();
  std::lock_guard lock(t.m);
  auto it = t.entries.find({ResourceKey(Type), ResourceKey(Name)});
  if (it == t.entries.end()) return false;
  // The entry is copied out under the lock, so callers use it after the lock is released.
  out = it->second;
  return true;
}
}  // namespace

void RegisterResource(const TResourceName& Type, const TResourceName& Name, const TBytes& Data) {
  auto& t = Resources();
  std::lock_guard lock(t.m);
  ResourceEntry e{Data, Data.Data(), Data.Length()};
  // Registering an existing type and name replaces the earlier entry.
  t.entries[{ResourceKey(Type), ResourceKey(Name)}] = e;
}

void RegisterResource(const TResourceName& Type, const TResourceName& Name, const void* Data, std::size_t Size) {
  auto& t = Resources();
  std::lock_guard lock(t.m);
  // Only the pointer is stored: the caller's memory is not copied and must remain valid while
  // anything reads it.
  t.entries[{ResourceKey(Type), ResourceKey(Name)}] = ResourceEntry{TBytes(), Data, Size};
}

void UnregisterResource(const TResourceName& Type, const TResourceName& Name) {
  auto& t = Resources();
  std::lock_guard lock(t.m);
  // Removing a missing entry does nothing.
  t.entries.erase({ResourceKey(Type), ResourceKey(Name)});
}

bool FindResourceData(const TResourceName& Type, const TResourceName& Name, const void*& Data, std::size_t& Size) {
  ResourceEntry e;
  // On a miss, Data and Size are left as they were.
  if (!LookupResource(Type, Name, e)) return false;
  Data = e.data;
  Size = e.size;
  return true;
}

TResourceStream::TResourceStream(HINSTANCE Instance, const TResourceName& ResName, const TResourceName& ResType) {
  (void)Instance;
  ResourceEntry e;
  // Instance plays no part; only the registered type and name are looked up.
  if (!LookupResource(ResType, ResName, e)) throw EResNotFound(u"Resource " + ResName.ToString() + u" not found");
  keep_ = e.bytes;
  // The stream reads the registered memory in place, and the inherited Write refuses changes.
  SetPointer(const_cast<void*>(e.data), static_cast<Int64>(e.size));
}
