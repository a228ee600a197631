// Persistent objects that implement interfaces: they answer QueryInterface
// for what their class implements and count no references.
#include <gtest/gtest.h>

#include "platform/core/Interfaced.h"

namespace {

// The two IIDs only need to differ from each other and from IID_IUnknown.
const IID IID_ISample{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
const IID IID_IOther{0x55555555, 0x6666, 0x7777, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}};

class ISample : public IUnknown {
 public:
  virtual Integer Answer() = 0;
};

class TSample : public TInterfacedPersistentImpl<ISample, &IID_ISample> {
 public:
  // Counts live TSample objects, so the test can see whether Release ever destroys one.
  static inline Integer Alive = 0;
  TSample() { ++Alive; }
  ~TSample() override { --Alive; }
  Integer Answer() override { return 42; }
};

TEST(InterfacedPersistent, AnswersItsInterfacesAndFreesNothingOnRelease) {
  auto* s = new TSample;
  TInterfacedPersistent* base = s;
  void* p = nullptr;
  ASSERT_EQ(base->QueryInterface(IID_ISample, &p), S_OK);
  auto* sample = static_cast<ISample*>(p);
  EXPECT_EQ(sample->Answer(), 42);
  ASSERT_EQ(base->QueryInterface(IID_IUnknown, &p), S_OK);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(base->QueryInterface(IID_IOther, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // A null out-pointer gives E_POINTER instead of a write through it.
  EXPECT_EQ(base->QueryInterface(IID_ISample, nullptr), E_POINTER);
  // Released as often as one likes, the object stays its owner's.
  for (int i = 0; i < 3; ++i) sample->Release();
  sample->AddRef();
  EXPECT_EQ(TSample::Alive, 1);
  EXPECT_EQ(sample->Answer(), 42);
  // Free, not any Release, is what destroys the object.
  s->Free();
  EXPECT_EQ(TSample::Alive, 0);
}

TEST(InterfacedPersistent, APlainOneImplementsNothing) {
  TInterfacedPersistent plain;
  // p starts non-null, so the check below shows that a failed query clears it.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(plain.QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(plain.InheritsFrom(TPersistent::StaticClass()));
}

}  // namespace
