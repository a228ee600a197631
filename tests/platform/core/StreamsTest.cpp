/*
 * Exercises the stream classes: memory stream reads, writes, seeks and growth, CopyFrom, memory
 * streams whose storage comes from an overridden Realloc or from the caller, byte and string
 * streams with encoding detection, named resources, and file streams with their open modes and
 * error messages. Helper subclasses reach protected members such as Capacity, Realloc and
 * SetPointer to show how storage is got, kept and given back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "tests/support/TempFolder.h"

namespace {
// Views exactly Size bytes of the stream's memory, regardless of the position or any spare
// capacity.
std::string Contents(TCustomMemoryStream& m) {
  return std::string(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
}

// Reads from the current position to the end; ReadBuffer raises if fewer bytes arrive.
std::string ReadAll(TStream& s) {
  std::string out(static_cast<std::size_t>(s.Size() - s.Position()), '\0');
  s.ReadBuffer(out.data(), static_cast<Integer>(out.size()));
  return out;
}

// A stream whose memory comes from movable global memory in 128 KB steps,
// as the rich-text copies use.
class TGlobalMemoryStream : public TMemoryStream {
 public:
  Int64 CapacityNow() const { return Capacity(); }
  // reallocs counts every call; live counts blocks held across all instances so the test can see
  // the last one freed; limit makes any growth beyond it throw.
  int reallocs = 0;
  static inline int live = 0;
  Int64 limit = Int64(1) << 40;

 protected:
  void* Realloc(Int64& NewCapacity) override {
    ++reallocs;
    // Rounds up to a multiple of 0x20000: a request of 1 becomes 0x20000 and one of 0x20001
    // becomes 0x40000.
    if (NewCapacity > 0) NewCapacity = (NewCapacity + 0x1FFFF) & ~Int64(0x1FFFF);
    // An unchanged rounded capacity returns the same memory, so writes that fit cost no
    // reallocation.
    if (NewCapacity == Capacity()) return Memory();
    // Throwing before any allocation leaves the memory and the size as they were.
    if (NewCapacity > limit) throw EStreamError(u"Out of memory while expanding memory stream");
    if (NewCapacity == 0) {
      if (Memory()) {
        GlobalFreePtr(Memory());
        --live;
      }
      return nullptr;
    }
    if (!Memory()) {
      ++live;
      return GlobalAllocPtr(HeapAllocFlags, static_cast<std::size_t>(NewCapacity));
    }
    return GlobalReAllocPtr(Memory(), static_cast<std::size_t>(NewCapacity), HeapAllocFlags);
  }
};

// A stream over memory the caller keeps, as a pointer stream does.
class TCallerMemoryStream : public TMemoryStream {
 public:
  // SetPointer makes the stream use p as its memory without copying; a write beyond n moves it to
  // memory of its own.
  TCallerMemoryStream(void* p, Int64 n) { SetPointer(p, n); }
};

class TReadOnlyView : public TCustomMemoryStream {
 public:
  // TCustomMemoryStream's Write returns 0, so the const memory is never written through.
  TReadOnlyView(const void* p, Int64 n) { SetPointer(const_cast<void*>(p), n); }
};
}  // namespace

TEST(Streams, MemoryStreamReadWriteSeek) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  EXPECT_EQ(m.Position(), 5);
  EXPECT_EQ(m.Size(), 5);
  // Seek returns the new position: 5 - 2 = 3.
  EXPECT_EQ(m.Seek(-2, TSeekOrigin::soEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "lo");
  // At the end Read returns 0 without raising; only ReadBuffer treats a short read as an error.
  EXPECT_EQ(m.Read(buf, 8), 0);
  try {
    m.ReadBuffer(buf, 1);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, u"Stream read error");
  }

  // Writing past the end leaves a gap of unspecified bytes and grows Size.
  m.SetPosition(10);
  m.WriteBuffer("!", 1);
  EXPECT_EQ(m.Size(), 11);
  // Growing through many small writes keeps earlier bytes.
  std::string big;
  for (int i = 0; i < 40000; ++i) big.push_back(static_cast<char>('a' + i % 26));
  m.Clear();
  // Writes of 7 bytes each, the last one shorter, force many growths of the memory.
  for (std::size_t i = 0; i < big.size(); i += 7) m.WriteBuffer(big.data() + i, static_cast<Integer>(std::min<std::size_t>(7, big.size() - i)));
  EXPECT_EQ(Contents(m), big);

  m.SetPosition(30000);
  m.SetSize(100);  // shrinking below the position moves it to the end
  EXPECT_EQ(m.Position(), 100);
  EXPECT_EQ(Contents(m), big.substr(0, 100));
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

TEST(Streams, CopyFrom) {
  TMemoryStream src, dst;
  src.WriteBuffer("0123456789", 10);
  src.SetPosition(4);
  EXPECT_EQ(dst.CopyFrom(&src, 3), 3);
  EXPECT_EQ(Contents(dst), "456");
  EXPECT_EQ(dst.CopyFrom(&src, 0), 10);  // 0: all of it, from the start
  EXPECT_EQ(Contents(dst), "4560123456789");
  src.SetPosition(8);
  // From position 8 only 2 of the 5 bytes remain, so CopyFrom raises a read error.
  EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);
}

TEST(Streams, GrowthGoesThroughAnOverriddenRealloc) {
  {
    auto* m = Create<TGlobalMemoryStream>();
    m->WriteBuffer("x", 1);
    // One byte rounds the capacity up to the first 128 KB step.
    EXPECT_EQ(m->CapacityNow(), 0x20000);
    std::string block(0x20000, 'b');
    m->WriteBuffer(block.data(), static_cast<Integer>(block.size()));
    // 1 + 0x20000 bytes need 0x20001, which rounds to 0x40000.
    EXPECT_EQ(m->CapacityNow(), 0x40000);
    EXPECT_EQ(Contents(*m), "x" + block);
    EXPECT_EQ(TGlobalMemoryStream::live, 1);
    m->limit = 0x40000;
    try {
      // This write needs 0x40001 bytes, rounded to 0x60000, above the limit of 0x40000, so Realloc
      // throws.
      m->WriteBuffer(block.data(), static_cast<Integer>(block.size()));
      FAIL();
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message, u"Out of memory while expanding memory stream");
    }
    EXPECT_EQ(m->Size(), 0x20001);  // the failed write changed nothing
    m->Free();  // releases through the stream's own Realloc
  }
  EXPECT_EQ(TGlobalMemoryStream::live, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(Streams, MemoryThatCannotBeHadRaisesStreamError) {
  TMemoryStream m;
  try {
    // A request of 2^60 bytes cannot be met; the failure is reported as EStreamError and the size
    // stays 0.
    m.SetSize(Int64(1) << 60);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message, u"Out of memory while expanding memory stream");
  }
  EXPECT_EQ(m.Size(), 0);
}
#endif

TEST(Streams, CallerMemoryIsNeitherCopiedNorFreed) {
  char data[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  {
    auto* s = Create<TCallerMemoryStream>(data, 6);
    EXPECT_EQ(s->Memory(), data);
    EXPECT_EQ(ReadAll(*s), "abcdef");
    s->SetPosition(1);
    s->WriteBuffer("B", 1);  // within the block: the caller's memory
    EXPECT_EQ(data[1], 'B');
    s->SetPosition(6);
    s->WriteBuffer("gh", 2);  // beyond: copied into memory of its own
    EXPECT_NE(s->Memory(), data);
    EXPECT_EQ(Contents(*s), "aBcdefgh");
    s->Free();
  }
  EXPECT_EQ(std::string(data, 6), "aBcdef");
  {
    TCallerMemoryStream s(data, 6);  // destroyed without Free: memory still not freed
    s.Clear();
  }

  TReadOnlyView view(data, 3);
  EXPECT_EQ(ReadAll(view), "aBc");
  EXPECT_EQ(view.Write("z", 1), 0);
  try {
    view.WriteBuffer("z", 1);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message, u"Stream write error");
  }
}

TEST(Streams, BytesAndStringStreams) {
  TBytes shared{1, 2, 3};
  TBytesStream b(shared);
  b.SetPosition(0);
  Byte nine = 9;
  b.WriteBuffer(&nine, 1);
  EXPECT_EQ(shared[0], 9);  // same storage until it grows
  b.Seek(0, TSeekOrigin::soEnd);
  b.WriteBuffer(&nine, 1);
  EXPECT_EQ(b.Size(), 4);
  // Growing gives the stream a larger array of its own, possibly with spare room, while the
  // caller's array keeps its 3 bytes.
  EXPECT_GE(b.Bytes().Length(), 4u);
  EXPECT_EQ(b.Bytes()[3], 9);
  EXPECT_EQ(shared.Length(), 3u);

  TStringStream s(u"客戶 ok");
  EXPECT_EQ(s.Size(), 9);  // UTF-8 without a mark
  EXPECT_EQ(s.DataString(), u"客戶 ok");
  s.Seek(0, TSeekOrigin::soEnd);
  s.WriteString(u"!");
  EXPECT_EQ(s.DataString(), u"客戶 ok!");
  s.SetPosition(0);
  // ReadString counts bytes, not characters: each of the two CJK characters takes 3 UTF-8 bytes,
  // so 6 bytes read both.
  EXPECT_EQ(s.ReadString(6), u"客戶");

  TStringStream wide(u"ab", TEncoding::Unicode());
  // With a UTF-16 encoding each of the two characters takes 2 bytes.
  EXPECT_EQ(wide.Size(), 4);
  EXPECT_EQ(wide.DataString(), u"ab");

  TLocaleGuard locale;
  struct Detect {
    TBytes bytes;
    String text;
  };
  const Detect cases[] = {
      {TBytes{0xAB, 0xC8}, u"客"},                     // not UTF-8: ANSI (Big5)
      {TBytes{0xEF, 0xBB, 0xBF, 0x61}, u"a"},           // mark dropped
      {TBytes{0xFF, 0xFE, 0x61, 0x00}, u"a"},
      {TBytes{0xE5, 0xAE, 0xA2}, u"客"},
  };
  // A string stream built from bytes picks its decoding from them: a byte-order mark is honoured
  // and dropped, valid UTF-8 is read as UTF-8, and anything else falls back to the ANSI code page.
  for (const auto& c : cases) {
    TStringStream d(c.bytes);
    EXPECT_EQ(d.DataString(), c.text);
  }
}

TEST(Streams, NamedResources) {
  RegisterResource(RT_RCDATA, u"Sample_Data", TBytes{'a', 'b', 'c'});
  static const char kStatic[] = "static bytes";
  RegisterResource(RT_BITMAP, 120, kStatic, sizeof(kStatic) - 1);

  // Resource names ignore case.
  TResourceStream r(HInstance, u"SAMPLE_data", RT_RCDATA);
  EXPECT_EQ(ReadAll(r), "abc");
  auto* byId = TResourceStream::CreateFromID(0, 120, RT_BITMAP);
  // A resource registered from a static pointer is streamed in place, not copied.
  EXPECT_EQ(byId->Memory(), kStatic);
  byId->Free();
  // "#120" names resource 120 and "#2" the type RT_BITMAP, both by number.
  TResourceStream byText(0, u"#120", u"#2");
  EXPECT_EQ(ReadAll(byText), "static bytes");
  // Resource streams are read-only: Write returns 0.
  EXPECT_EQ(byText.Write("x", 1), 0);

  // Replaced or removed while a stream reads it: the stream keeps its bytes.
  TResourceStream open(0, u"sample_data", RT_RCDATA);
  RegisterResource(RT_RCDATA, u"sample_data", TBytes{'n', 'e', 'w'});
  UnregisterResource(RT_RCDATA, u"SAMPLE_DATA");
  EXPECT_EQ(ReadAll(open), "abc");

  try {
    TResourceStream missing(0, u"sample_data", RT_RCDATA);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, u"Resource sample_data not found");
  }
  // A missing id raises, and so does the right id asked for under another type.
  EXPECT_THROW(TResourceStream(0, 121, RT_BITMAP), EResNotFound);
  EXPECT_THROW(TResourceStream(0, 120, RT_RCDATA), EResNotFound);
  UnregisterResource(RT_BITMAP, 120);
}

class FileStreams : public ::testing::Test {
 protected:
  testsupport::TempFolder folder{"ferrowick-streams"};
  const String dir = folder.Folder();
};

TEST_F(FileStreams, ModesAndSizes) {
  String name = dir + u"客戶.bin";
  {
    TFileStream f(name, fmCreate | fmShareExclusive);
    f.WriteBuffer("abcdef", 6);
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(f.FileName(), name);
  }
  {
    TFileStream f(name, fmOpenWrite | fmShareDenyNone);  // no truncation
    f.Seek(2, TSeekOrigin::soBeginning);
    f.WriteBuffer("XY", 2);
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0);  // write-only
  }
  {
    TFileStream f(name, fmOpenReadWrite);
    EXPECT_EQ(ReadAll(f), "abXYef");
    // Shrinking below the position moves it to the new end.
    f.SetSize(3);
    EXPECT_EQ(f.Position(), 3);
    EXPECT_EQ(f.Size(), 3);
    // Write("", 1) writes the literal's terminating NUL, so the file grows to the 4 bytes checked
    // below.
    EXPECT_EQ(f.Write("", 1), 1);
  }
  TFileStream f(NormalizePath(dir) + u"\\客戶.bin", fmOpenRead);  // backslash read as '/'
  EXPECT_EQ(f.Size(), 4);
  EXPECT_EQ(f.Write("x", 1), 0);
  EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);

  TMemoryStream m;
  m.LoadFromFile(name);
  EXPECT_EQ(m.Size(), 4);
  m.SaveToFile(dir + u"copy.bin");
  EXPECT_EQ(TFileStream(dir + u"copy.bin", fmOpenRead).Size(), 4);
}

TEST_F(FileStreams, FailuresNameTheFileAndTheReason) {
  struct Case {
    String name;
    Word mode;
    bool create;
    String reason;
  };
  const Case cases[] = {
      {u"missing.txt", fmOpenRead, false, u"The system cannot find the file specified."},
      {u"no/such/missing.txt", fmOpenReadWrite, false, u"The system cannot find the path specified."},
      {u"no/such/new.txt", fmCreate, true, u"The system cannot find the path specified."},
      {u"", fmOpenRead, false, u"Access is denied."},  // the folder itself
  };
  for (const auto& c : cases) {
    String full = dir + c.name;
    // Message form: the kind of failure, the expanded full path in quotes, then the system's
    // reason.
    String expected = (c.create ? u"Cannot create file \"" : u"Cannot open file \"") + ExpandFileName(full) + u"\". " + c.reason;
    try {
      // A constructor that succeeds fails only this case; ADD_FAILURE lets the loop go on to the
      // rest.
      TFileStream f(full, c.mode);
      ADD_FAILURE() << StringToUtf8(c.name);
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create);
      EXPECT_EQ(e.Message, expected);
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create);
      EXPECT_EQ(e.Message, expected);
    }
  }
}
