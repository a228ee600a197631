// The test limit on global memory: allocations past it fail as the system's
// refusal does, nested limits all count, and each scope's end lifts its own.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/core/SysRoutines.h"

namespace {

// Allocates Bytes with Flags and frees the block again; true when it came.
bool Allocates(UINT Flags, std::size_t Bytes) {
  HGLOBAL h = GlobalAlloc(Flags, Bytes);
  if (!h) return false;
  GlobalFree(h);
  return true;
}

}  // namespace

TEST(GlobalMemoryLimit, RequestsPastWhatIsLeftFailAndTakeNothing) {
  struct Case {
    std::size_t limit;
    std::size_t first, second;  // two requests in turn
    bool firstComes, secondComes;
    std::size_t used;  // what the scope counts after both
  } cases[] = {
      {0, 1, 0, false, true, 0},          // a limit of 0 refuses every byte; an empty block costs none
      {100, 100, 1, true, false, 100},    // exactly the limit, then nothing left
      {100, 101, 100, false, true, 100},  // a refused request leaves the budget whole
      {100, 40, 60, true, true, 100},
      {100, 40, 61, true, false, 40},
  };
  for (UINT flags : {GMEM_FIXED, GMEM_MOVEABLE, GHND, GMEM_MOVEABLE | GMEM_DDESHARE}) {
    for (const auto& c : cases) {
      TGlobalMemoryLimit limit(c.limit);
      EXPECT_EQ(Allocates(flags, c.first), c.firstComes) << c.limit << "/" << c.first << " flags " << flags;
      EXPECT_EQ(Allocates(flags, c.second), c.secondComes) << c.limit << "/" << c.second << " flags " << flags;
      EXPECT_EQ(limit.Used(), c.used) << c.limit;
      EXPECT_EQ(limit.Left(), c.limit - c.used) << c.limit;
    }
  }
  // The pointer helper fails the same way.
  TGlobalMemoryLimit limit(10);
  EXPECT_EQ(GlobalAllocPtr(GHND, 11), nullptr);
  void* p = GlobalAllocPtr(GHND, 10);
  ASSERT_NE(p, nullptr);
  GlobalFreePtr(p);
}

TEST(GlobalMemoryLimit, NestedScopesAllCountAndEachEndLiftsItsOwn) {
  ASSERT_TRUE(Allocates(GHND, 1 << 20));  // no scope: no limit
  {
    TGlobalMemoryLimit outer(100);
    ASSERT_TRUE(Allocates(GHND, 30));
    {
      TGlobalMemoryLimit inner(1000);  // a wider inner scope does not widen the outer one
      EXPECT_FALSE(Allocates(GHND, 71));
      EXPECT_TRUE(Allocates(GHND, 50));
      EXPECT_EQ(inner.Used(), 50u);
      {
        TGlobalMemoryLimit innermost(0);
        EXPECT_FALSE(Allocates(GHND, 1));
      }
      EXPECT_TRUE(Allocates(GHND, 20));  // the innermost's end lifts only its own limit
      EXPECT_EQ(inner.Used(), 70u);
    }
    EXPECT_EQ(outer.Used(), 100u);
    EXPECT_FALSE(Allocates(GHND, 1));
  }
  EXPECT_TRUE(Allocates(GHND, 1 << 20));
}

TEST(GlobalMemoryLimit, GrowingABlockCountsTheGrowthAndAFailedGrowthKeepsTheBlock) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  ASSERT_NE(h, 0);
  std::memcpy(GlobalLock(h), "abcdefgh", 8);
  GlobalUnlock(h);
  {
    TGlobalMemoryLimit limit(16);
    HGLOBAL shrunk = GlobalReAlloc(h, 4, GMEM_MOVEABLE);  // shrinking costs nothing
    ASSERT_NE(shrunk, 0);
    h = shrunk;
    EXPECT_EQ(limit.Used(), 0u);
    HGLOBAL grown = GlobalReAlloc(h, 20, GMEM_MOVEABLE);  // 16 more bytes: exactly the limit
    ASSERT_NE(grown, 0);
    h = grown;
    EXPECT_EQ(limit.Used(), 16u);
    EXPECT_EQ(GlobalReAlloc(h, 21, GMEM_MOVEABLE), 0);  // the old block stays
    EXPECT_EQ(GlobalSize(h), 20u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "abcd", 4), 0);
    GlobalUnlock(h);
    void* p = GlobalLock(h);
    EXPECT_EQ(GlobalReAllocPtr(p, 40, GMEM_MOVEABLE), nullptr);  // the pointer helper keeps its lock
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
  }
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemoryLimit, AllocationsOnOtherThreadsCountToo) {
  TGlobalMemoryLimit limit(64);
  int came = 0;
  std::thread([&] {
    for (int i = 0; i < 10; ++i) came += Allocates(GMEM_FIXED, 16) ? 1 : 0;
  }).join();
  EXPECT_EQ(came, 4);
  EXPECT_EQ(limit.Left(), 0u);
}
