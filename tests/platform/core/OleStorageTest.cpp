// Storage in memory: the task allocator, byte arrays on global memory and
// the tree of streams and storages an embedded object is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/OleStorage.h"

namespace {

// Releases an interface at the end of a scope.
template <class I>
struct Ref {
  I* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  // Overloading & lets a Ref be passed where a function fills an I**. A pointer the Ref already
  // holds is not released first.
  I** operator&() { return &p; }
  I* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Seeking to the start first returns the whole stream whatever the current position. The stream is
// then read in 64-byte chunks until a read fails or returns zero bytes.
std::string ReadAll(IStream* s) {
  s->Seek(0, STREAM_SEEK_SET, nullptr);
  std::string out;
  char buf[64];
  Cardinal got = 0;
  while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got) out.append(buf, got);
  return out;
}

// A failing ASSERT in this void helper returns only from the helper, not from the calling test.
void Write(IStream* s, const std::string& text) {
  Cardinal put = 0;
  ASSERT_EQ(s->Write(text.data(), static_cast<Cardinal>(text.size()), &put), S_OK);
  ASSERT_EQ(put, text.size());
}

// Root holds a byte array on a new global block that is freed with the array, plus a root storage
// created over it. The members are released in reverse order of declaration, so the storage goes
// before the bytes.
struct Root {
  Ref<ILockBytes> bytes;
  Ref<IStorage> storage;
  Root() {
    EXPECT_EQ(CreateILockBytesOnHGlobal(0, true, &bytes), S_OK);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.p, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
  }
};

// kCreate replaces an existing element of the same name. kNew fails with STG_E_FILEALREADYEXISTS
// when such an element exists.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kNew = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

TEST(OleStorageTest, TaskAllocatorGivesBlocksEvenOfNoBytes) {
  // A zero-byte request still yields a non-null block, and that block must be freed.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
  auto* p = static_cast<char*>(CoTaskMemAlloc(4));
  std::memcpy(p, "abc", 4);
  // Realloc keeps the first bytes, so the string survives growing the block to 4000 bytes.
  p = static_cast<char*>(CoTaskMemRealloc(p, 4000));
  EXPECT_STREQ(p, "abc");
  CoTaskMemFree(p);
  // Freeing a null pointer is accepted.
  CoTaskMemFree(nullptr);
}

TEST(OleStorageTest, ByteArrayGrowsItsGlobalBlockAndReadsBack) {
  Ref<ILockBytes> bytes;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, true, &bytes), S_OK);
  Cardinal n = 0;
  // Writing 5 bytes at offset 10 grows the block to 15 bytes, that is 10 + 5.
  ASSERT_EQ(bytes->WriteAt(10, "hello", 5, &n), S_OK);
  EXPECT_EQ(n, 5u);
  HGLOBAL block = 0;
  ASSERT_EQ(GetHGlobalFromILockBytes(bytes.p, &block), S_OK);
  EXPECT_EQ(GlobalSize(block), 15u);
  char out[8] = {};
  // Asking for 8 bytes at offset 12 of 15 returns the 3 bytes left, still with S_OK.
  ASSERT_EQ(bytes->ReadAt(12, out, 8, &n), S_OK);
  EXPECT_EQ(n, 3u) << "reads stop at the end";
  EXPECT_EQ(std::string(out, 3), "llo");
  // The array shrinks to 4 bytes. A read far past the end then returns S_OK with zero bytes.
  ASSERT_EQ(bytes->SetSize(4), S_OK);
  STATSTG st;
  ASSERT_EQ(bytes->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.cbSize, 4u);
  EXPECT_EQ(st.type, STGTY_LOCKBYTES);
  EXPECT_EQ(bytes->ReadAt(100, out, 8, &n), S_OK);
  EXPECT_EQ(n, 0u);
}

TEST(OleStorageTest, ByteArrayLeavesAGivenBlockToItsOwnerUnlessAskedToFreeIt) {
  // The test allocates the block and passes it with deleteOnRelease false, so the block outlives
  // the array and is freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  {
    Ref<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(block, false, &bytes), S_OK);
    STATSTG st;
    bytes->Stat(&st, STATFLAG_NONAME);
    EXPECT_EQ(st.cbSize, 3u) << "the block's size is the array's";
  }
  EXPECT_NE(GlobalLock(block), nullptr) << "kept without deleteOnRelease";
  GlobalUnlock(block);
  GlobalFree(block);
  // A null out-pointer is refused with E_INVALIDARG.
  EXPECT_EQ(CreateILockBytesOnHGlobal(0, true, nullptr), E_INVALIDARG);
}

TEST(OleStorageTest, RootStorageWritesNoCompoundFileBytesAndHoldsItsByteArray) {
  Ref<ILockBytes> bytes;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, true, &bytes), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.p, kCreate, 0, &storage), S_OK);
  // AddRef returns the new count: one for the test, one for the storage and one for this call,
  // hence 3. The Release right after undoes this call's reference.
  EXPECT_EQ(bytes->AddRef(), 3u) << "the storage holds a reference";
  bytes->Release();
  {
    Ref<IStream> s;
    ASSERT_EQ(storage->CreateStream(u"CONTENTS", kNew, 0, 0, &s), S_OK);
    Write(s.p, "picture bytes");
  }
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  STATSTG st;
  bytes->Stat(&st, STATFLAG_NONAME);
  EXPECT_EQ(st.cbSize, 0u) << "the tree lives in memory; nothing is written to the byte array";
  storage->Release();
  EXPECT_EQ(bytes->AddRef(), 2u) << "released with the storage";
  bytes->Release();
  IStorage* again = nullptr;
  // Nothing was written to the array, so opening a storage on it finds none.
  EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.p, nullptr, kNew, nullptr, 0, &again), STG_E_FILENOTFOUND);
  EXPECT_EQ(again, nullptr);
  // Creating a root needs write access, so a read-only mode is refused.
  EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.p, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &again), STG_E_INVALIDFLAG);
}

TEST(OleStorageTest, StreamsAreFoundByNameWithoutCaseAndShareTheirBytes) {
  Root r;
  Ref<IStream> first;
  ASSERT_EQ(r.storage->CreateStream(u"Ole10Native", kNew, 0, 0, &first), S_OK);
  Write(first.p, "abc");
  Ref<IStream> second;
  // Opening with the name in other case finds the same stream. The write that follows appends,
  // because ReadAll leaves the position at the end.
  ASSERT_EQ(r.storage->OpenStream(u"OLE10NATIVE", nullptr, kNew, 0, &second), S_OK);
  EXPECT_EQ(ReadAll(second.p), "abc");
  Write(second.p, "def");
  EXPECT_EQ(ReadAll(first.p), "abcdef") << "both openings see one set of bytes";
  Ref<IStream> missing;
  EXPECT_EQ(r.storage->OpenStream(u"Other", nullptr, kNew, 0, &missing), STG_E_FILENOTFOUND);
  EXPECT_FALSE(missing);
}

TEST(OleStorageTest, CreatingOverAnElementNeedsCreateMode) {
  Root r;
  {
    Ref<IStream> s;
    ASSERT_EQ(r.storage->CreateStream(u"A", kNew, 0, 0, &s), S_OK);
    Write(s.p, "old");
  }
  Ref<IStream> refused;
  // Name clashes ignore case, and an existing stream also blocks a storage of the same name.
  EXPECT_EQ(r.storage->CreateStream(u"a", kNew, 0, 0, &refused), STG_E_FILEALREADYEXISTS);
  Ref<IStorage> refusedStorage;
  EXPECT_EQ(r.storage->CreateStorage(u"A", kNew, 0, 0, &refusedStorage), STG_E_FILEALREADYEXISTS);
  Ref<IStream> replaced;
  ASSERT_EQ(r.storage->CreateStream(u"A", kCreate, 0, 0, &replaced), S_OK);
  EXPECT_EQ(ReadAll(replaced.p), "") << "STGM_CREATE starts the element afresh";
  Ref<IStorage> storageInstead;
  // With kCreate, a storage replaces the stream A.
  ASSERT_EQ(r.storage->CreateStorage(u"A", kCreate, 0, 0, &storageInstead), S_OK);
  Ref<IStream> gone;
  EXPECT_EQ(r.storage->OpenStream(u"A", nullptr, kNew, 0, &gone), STG_E_FILENOTFOUND) << "now a storage";
}

TEST(OleStorageTest, ElementNamesAreChecked) {
  Root r;
  // Names must be 1 to 31 characters long and may not contain /, \, : or !. Characters outside
  // ASCII are accepted.
  struct Case {
    const char16_t* name;
    HRESULT result;
  } cases[] = {
      {u"", STG_E_INVALIDNAME},
      {u"1234567890123456789012345678901", S_OK},  // 31 characters
      {u"12345678901234567890123456789012", STG_E_INVALIDNAME},
      {u"a/b", STG_E_INVALIDNAME},
      {u"a\\b", STG_E_INVALIDNAME},
      {u"a:b", STG_E_INVALIDNAME},
      {u"a!b", STG_E_INVALIDNAME},
      {u"\u7269\u4EF6", S_OK},
  };
  for (const Case& c : cases) {
    Ref<IStream> s;
    // Each name is tried as a stream and then as a storage, both with kCreate, so a valid name
    // used the second time still succeeds.
    EXPECT_EQ(r.storage->CreateStream(c.name, kCreate, 0, 0, &s), c.result) << StringToUtf8(c.name);
    Ref<IStorage> sub;
    EXPECT_EQ(r.storage->CreateStorage(c.name, kCreate, 0, 0, &sub), c.result) << StringToUtf8(c.name);
  }
  Ref<IStream> s;
  // A null name is reported as a pointer fault, separate from an invalid name.
  EXPECT_EQ(r.storage->CreateStream(nullptr, kCreate, 0, 0, &s), STG_E_INVALIDPOINTER);
}

TEST(OleStorageTest, SubStoragesNestAndAreListedSortedWithTheirNames) {
  Root r;
  {
    Ref<IStorage> sub;
    ASSERT_EQ(r.storage->CreateStorage(u"ObjectPool", kNew, 0, 0, &sub), S_OK);
    Ref<IStream> inner;
    ASSERT_EQ(sub->CreateStream(u"Inner", kNew, 0, 0, &inner), S_OK);
    Write(inner.p, "deep");
    // This class id is set on the sub-storage and checked again through Stat after reopening.
    const CLSID cls{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(sub->SetClass(cls), S_OK);
  }
  {
    Ref<IStream> s;
    ASSERT_EQ(r.storage->CreateStream(u"Contents", kNew, 0, 0, &s), S_OK);
    Write(s.p, "12345");
  }
  Ref<IStorage> reopened;
  ASSERT_EQ(r.storage->OpenStorage(u"objectpool", nullptr, kNew, nullptr, 0, &reopened), S_OK);
  Ref<IStream> inner;
  ASSERT_EQ(reopened->OpenStream(u"Inner", nullptr, kNew, 0, &inner), S_OK);
  EXPECT_EQ(ReadAll(inner.p), "deep");
  STATSTG st;
  ASSERT_EQ(reopened->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.type, STGTY_STORAGE);
  EXPECT_EQ(st.clsid.Data1, 0x12345678u);

  Ref<IEnumSTATSTG> list;
  // The elements are listed sorted by name, so Contents comes before ObjectPool even though it was
  // created second.
  ASSERT_EQ(r.storage->EnumElements(0, nullptr, 0, &list), S_OK);
  STATSTG items[3];
  Cardinal got = 0;
  // Asking for three elements when two exist returns S_FALSE, with got set to 2.
  EXPECT_EQ(list->Next(3, items, &got), S_FALSE) << "only two elements";
  ASSERT_EQ(got, 2u);
  EXPECT_EQ(String(items[0].pwcsName), u"Contents");
  EXPECT_EQ(items[0].type, STGTY_STREAM);
  EXPECT_EQ(items[0].cbSize, 5u);
  EXPECT_EQ(String(items[1].pwcsName), u"ObjectPool");
  EXPECT_EQ(items[1].type, STGTY_STORAGE);
  // Each returned name is allocated with the task allocator, and the caller frees it.
  for (Cardinal i = 0; i < got; ++i) CoTaskMemFree(items[i].pwcsName);
  ASSERT_EQ(list->Reset(), S_OK);
  // Skipping past the end also returns S_FALSE.
  EXPECT_EQ(list->Skip(5), S_FALSE);
}

TEST(OleStorageTest, ElementsAreRenamedAndDestroyed) {
  Root r;
  {
    Ref<IStream> a, b;
    ASSERT_EQ(r.storage->CreateStream(u"A", kNew, 0, 0, &a), S_OK);
    Write(a.p, "x");
    ASSERT_EQ(r.storage->CreateStream(u"B", kNew, 0, 0, &b), S_OK);
  }
  // Renaming onto an existing name fails whatever its case, and renaming a missing element fails
  // with not found.
  EXPECT_EQ(r.storage->RenameElement(u"A", u"b"), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(r.storage->RenameElement(u"Z", u"Y"), STG_E_FILENOTFOUND);
  ASSERT_EQ(r.storage->RenameElement(u"A", u"C"), S_OK);
  Ref<IStream> c;
  ASSERT_EQ(r.storage->OpenStream(u"C", nullptr, kNew, 0, &c), S_OK);
  EXPECT_EQ(ReadAll(c.p), "x");
  ASSERT_EQ(r.storage->DestroyElement(u"B"), S_OK);
  EXPECT_EQ(r.storage->DestroyElement(u"B"), STG_E_FILENOTFOUND);
  // Moving an element is refused with STG_E_INVALIDFUNCTION.
  EXPECT_EQ(r.storage->MoveElementTo(u"C", nullptr, u"D", 0), STG_E_INVALIDFUNCTION);
}

TEST(OleStorageTest, CopyToMakesAnIndependentDeepCopy) {
  // The two roots each have their own byte array.
  Root from, to;
  {
    Ref<IStream> s;
    ASSERT_EQ(from.storage->CreateStream(u"Top", kNew, 0, 0, &s), S_OK);
    Write(s.p, "top");
    Ref<IStorage> sub;
    ASSERT_EQ(from.storage->CreateStorage(u"Sub", kNew, 0, 0, &sub), S_OK);
    Ref<IStream> inner;
    ASSERT_EQ(sub->CreateStream(u"Leaf", kNew, 0, 0, &inner), S_OK);
    Write(inner.p, "leaf");
  }
  // The whole tree, nested storages included, is copied into the other root.
  ASSERT_EQ(from.storage->CopyTo(0, nullptr, nullptr, to.storage.p), S_OK);
  // Changing the original leaves the copy as it was.
  {
    Ref<IStream> s;
    ASSERT_EQ(from.storage->OpenStream(u"Top", nullptr, kNew, 0, &s), S_OK);
    Write(s.p, "CHANGED");
  }
  Ref<IStream> top;
  ASSERT_EQ(to.storage->OpenStream(u"Top", nullptr, kNew, 0, &top), S_OK);
  EXPECT_EQ(ReadAll(top.p), "top");
  Ref<IStorage> sub;
  ASSERT_EQ(to.storage->OpenStorage(u"Sub", nullptr, kNew, nullptr, 0, &sub), S_OK);
  Ref<IStream> leaf;
  ASSERT_EQ(sub->OpenStream(u"Leaf", nullptr, kNew, 0, &leaf), S_OK);
  EXPECT_EQ(ReadAll(leaf.p), "leaf");
  // Copying a storage into itself is refused.
  EXPECT_EQ(from.storage->CopyTo(0, nullptr, nullptr, from.storage.p), STG_E_ACCESSDENIED);
}

TEST(OleStorageTest, StorageAnswersItsInterfacesOnly) {
  Root r;
  void* p = nullptr;
  // On success QueryInterface adds a reference, which is released right after. On failure it sets
  // the out-pointer to null.
  ASSERT_EQ(r.storage->QueryInterface(IID_IStorage, &p), S_OK);
  static_cast<IStorage*>(p)->Release();
  EXPECT_EQ(r.storage->QueryInterface(IID_IStream, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  ASSERT_EQ(r.bytes->QueryInterface(IID_ILockBytes, &p), S_OK);
  static_cast<ILockBytes*>(p)->Release();
}

}  // namespace
