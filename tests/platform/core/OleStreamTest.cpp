/*
 * Exercises the IStream wrapper over a global memory block: reading and growing an existing block
 * through Read, Seek and Write, clones that share bytes while keeping their own position, and
 * argument checks that must leave outputs untouched. Each test reaches the block behind a stream
 * through GetHGlobalFromStream to check its size, and the deleteOnRelease flag given to
 * CreateStreamOnHGlobal decides whether the last Release frees the block or leaves it to the
 * caller.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/OleStream.h"

namespace {

// Reads in 7-byte chunks until Read reports zero bytes, so a 5-byte stream takes one partial chunk
// and then an empty read; chunks smaller than the data also check that the position advances
// between calls.
std::string ReadAll(IStream* s) {
  std::string out;
  char buf[7];
  for (;;) {
    Cardinal got = 0;
    EXPECT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    if (!got) break;
    out.append(buf, got);
  }
  return out;
}

TEST(OleStream, OverAnExistingBlockReadsItsBytesAndGrowsOnWrite) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(g), "hello", 5);
  GlobalUnlock(g);
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(g, true, &s), S_OK);
  STATSTG st;
  ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.cbSize, 5u);
  EXPECT_EQ(st.type, STGTY_STREAM);
  EXPECT_EQ(ReadAll(s), "hello");

  UInt64 pos = 0;
  // Seeking 2 back from the end of the 5-byte stream lands on 3, so the write keeps "hel" and
  // replaces "lo" onwards: 3 + 29 gives the 32 bytes checked below.
  ASSERT_EQ(s->Seek(-2, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos, 3u);
  Cardinal written = 0;
  ASSERT_EQ(s->Write(" world, longer than the block", 29, &written), S_OK);
  EXPECT_EQ(written, 29u);
  ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(s), "hel world, longer than the block");

  // The block under the stream follows the growth.
  HGLOBAL now = 0;
  ASSERT_EQ(GetHGlobalFromStream(s, &now), S_OK);
  EXPECT_EQ(GlobalSize(now), 32u) << "the block is as long as the stream";
  EXPECT_EQ(std::memcmp(GlobalLock(now), "hel world", 9), 0);
  GlobalUnlock(now);

  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(GlobalSize(now), 0u) << "deleteOnRelease frees the block";
}

TEST(OleStream, ClonesShareBytesButNotPosition) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(0, false, &s), S_OK);
  ASSERT_EQ(s->Write("abcdef", 6, nullptr), S_OK);
  ASSERT_EQ(s->Seek(2, STREAM_SEEK_SET, nullptr), S_OK);
  IStream* c = nullptr;
  ASSERT_EQ(s->Clone(&c), S_OK);
  EXPECT_EQ(ReadAll(c), "cdef");
  EXPECT_EQ(ReadAll(s), "cdef");
  ASSERT_EQ(c->Write("XY", 2, nullptr), S_OK);  // at the end of the clone: appends
  ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(s), "abcdefXY");

  HGLOBAL g = 0;
  ASSERT_EQ(GetHGlobalFromStream(s, &g), S_OK);
  c->Release();
  s->Release();
  // With deleteOnRelease false the last Release leaves the block alive, so the test frees it
  // itself.
  EXPECT_EQ(GlobalSize(g), 8u) << "kept without deleteOnRelease";
  GlobalFree(g);
}

TEST(OleStream, BadArgumentsFailWithoutSideEffects) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(0, true, &s), S_OK);
  UInt64 pos = 77;
  // A seek before the start fails and must not write to pos, hence the sentinel 77 checked next.
  EXPECT_EQ(s->Seek(-1, STREAM_SEEK_SET, &pos), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(pos, 77u);
  EXPECT_EQ(s->Seek(0, 9, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(s->Read(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
  // Reading past the end gives nothing but succeeds.
  ASSERT_EQ(s->Seek(100, STREAM_SEEK_SET, nullptr), S_OK);
  char c;
  Cardinal got = 9;
  EXPECT_EQ(s->Read(&c, 1, &got), S_OK);
  EXPECT_EQ(got, 0u);
  void* other = nullptr;
  EXPECT_EQ(s->QueryInterface(IID{1, 2, 3, {}}, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(s->QueryInterface(IID_IStream, &other), S_OK);
  EXPECT_EQ(other, s);
  EXPECT_EQ(s->Release(), 1u);
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(CreateStreamOnHGlobal(0x12345, false, &s), E_INVALIDARG) << "unknown block";
  EXPECT_EQ(s, nullptr);
}

}  // namespace
