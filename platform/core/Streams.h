// The framework's stream classes: an abstract TStream, streams over file
// descriptors and files, memory streams (own memory, caller's memory, a
// byte array, a string), and read-only streams over named resources.
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/SysRoutines.h"

class TEncoding;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// TFileStream modes: one access mode, optionally or-ed with a share mode.
// Share modes are accepted and not enforced.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
  DECLARE_CLASS(TStream, TObject)
 public:
  // Read and Write move up to Count bytes and return how many moved
  // (0 at the end or on failure).
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  // Returns the new position.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  Int64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  virtual Int64 Size();
  // The default does nothing (streams without a settable size).
  virtual void SetSize(Int64 NewSize) { (void)NewSize; }

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream
  // write error" when fewer bytes move.
  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Copies Count bytes from Source's position; Count 0 copies the whole of
  // Source from its beginning. Returns the bytes copied.
  Int64 CopyFrom(TStream* Source, Int64 Count);
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
  DECLARE_CLASS(THandleStream, TStream)
 public:
  explicit THandleStream(THandle AHandle) : handle_(AHandle) {}
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 NewSize) override;
  THandle Handle() const { return handle_; }

 protected:
  THandle handle_;
};

// A file opened or created by name ('\' in the name is read as '/').
// Failures raise EFOpenError "Cannot open file \"%s\". %s" or EFCreateError
// "Cannot create file \"%s\". %s" with the full name and the system's
// reason. A folder cannot be opened as a file.
class TFileStream : public THandleStream {
  DECLARE_CLASS(TFileStream, THandleStream)
 public:
  TFileStream(const String& AFileName, Word Mode);
  TFileStream(const String& AFileName, Word Mode, Cardinal Rights);
  ~TFileStream() override;
  const String& FileName() const { return fileName_; }

 private:
  String fileName_;
};

// A stream over a block of memory it does not manage: reads and seeks;
// writes return 0. Descendants supply the memory through SetPointer.
class TCustomMemoryStream : public TStream {
  DECLARE_CLASS(TCustomMemoryStream, TStream)
 public:
  TCustomMemoryStream() = default;
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() override { return size_; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);
  void* Memory() const { return memory_; }

 protected:
  // The stream now reads Size bytes at Ptr (neither copied nor freed).
  void SetPointer(void* Ptr, Int64 Size) {
    memory_ = Ptr;
    size_ = Size;
  }

  void* memory_ = nullptr;
  Int64 size_ = 0;
  Int64 position_ = 0;
};

// A growable memory stream. All allocation goes through the virtual
// Realloc, so a descendant may take its memory elsewhere; such a descendant
// is freed with Free (its memory is released through its own Realloc) or
// calls Clear in its destructor. Memory set with SetPointer belongs to the
// caller: growing copies it into memory of the stream's own; it is never
// freed by the stream.
class TMemoryStream : public TCustomMemoryStream {
  DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;
  void BeforeDestruction() override;

  Integer Write(const void* Buffer, Integer Count) override;
  void SetSize(Int64 NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);

 protected:
  // Returns memory for NewCapacity bytes holding the stream's current
  // contents (NewCapacity may be raised, e.g. rounded); 0 frees and returns
  // nullptr. Failure raises EStreamError "Out of memory while expanding
  // memory stream".
  virtual void* Realloc(Int64& NewCapacity);
  virtual void SetCapacity(Int64 NewCapacity);
  Int64 Capacity() const { return capacity_; }

  Int64 capacity_ = 0;

 private:
  bool ownMemory_ = false;  // memory_ came from TMemoryStream::Realloc
};

// A memory stream whose storage is a byte array: Bytes() is that array
// (its length is the capacity, at least Size()).
class TBytesStream : public TMemoryStream {
  DECLARE_CLASS(TBytesStream, TMemoryStream)
 public:
  TBytesStream() = default;
  explicit TBytesStream(const TBytes& ABytes);
  ~TBytesStream() override;
  const TBytes& Bytes() const { return bytes_; }

 protected:
  void* Realloc(Int64& NewCapacity) override;

 private:
  TBytes bytes_;
};

// A memory stream of text. With an encoding the text is stored and read in
// it. Without one, text is stored as UTF-8 and DataString reads bytes as
// string lists load files: a byte-order mark picks UTF-8 or UTF-16, else
// valid UTF-8 reads as UTF-8, else the ANSI code page.
class TStringStream : public TBytesStream {
  DECLARE_CLASS(TStringStream, TBytesStream)
 public:
  TStringStream() = default;
  explicit TStringStream(const String& AString, TEncoding* AEncoding = nullptr);
  explicit TStringStream(const TBytes& ABytes) : TBytesStream(ABytes) {}
  String DataString() const;
  // Reads Count bytes from the position and decodes them.
  String ReadString(Integer Count);
  void WriteString(const String& AString);
  TEncoding* Encoding() const { return encoding_; }

 private:
  String Decode(const Byte* p, std::size_t n) const;
  TEncoding* encoding_ = nullptr;
};

// Resource names and types: a text (compared ignoring case) or a number.
// A text of the form "#123" is the number 123.
struct TResourceName {
  String Name;
  Integer Id = -1;
  TResourceName(Integer AId) : Id(AId) {}
  TResourceName(const String& AName);
  TResourceName(const char16_t* AName) : TResourceName(String(AName)) {}
  bool IsId() const { return Id >= 0; }
  String ToString() const;
};

constexpr Integer RT_CURSOR = 1;
constexpr Integer RT_BITMAP = 2;
constexpr Integer RT_ICON = 3;
constexpr Integer RT_STRING = 6;
constexpr Integer RT_RCDATA = 10;
constexpr Integer RT_GROUP_CURSOR = 12;
constexpr Integer RT_GROUP_ICON = 14;
constexpr Integer RT_VERSION = 16;

// The process's named resources, filled at start-up by the units that
// embed data. Registering the same type and name again replaces it.
void RegisterResource(const TResourceName& Type, const TResourceName& Name, const TBytes& Data);
// For data in static storage: kept by address, not copied.
void RegisterResource(const TResourceName& Type, const TResourceName& Name, const void* Data, std::size_t Size);
void UnregisterResource(const TResourceName& Type, const TResourceName& Name);
// The registered bytes, or false when there is no such resource.
bool FindResourceData(const TResourceName& Type, const TResourceName& Name, const void*& Data, std::size_t& Size);

// A read-only stream over a registered resource; the instance handle is
// ignored. A missing resource raises EResNotFound "Resource %s not found".
class TResourceStream : public TCustomMemoryStream {
  DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(HINSTANCE Instance, const TResourceName& ResName, const TResourceName& ResType);
  static TResourceStream* CreateFromID(HINSTANCE Instance, Integer ResID, const TResourceName& ResType) {
    return Create<TResourceStream>(Instance, TResourceName(ResID), ResType);
  }

 private:
  TBytes keep_;  // holds a registered byte array alive while the stream reads it
};
