// An OLE stream over a copy of some bytes, for tests that hand bytes to an
// API that reads a stream (pictures, GDI+ images): the bytes live in a
// block of global memory the stream owns and frees on its last release.
// Empty bytes give an empty stream. The caller releases the stream; a
// stream that could not be made fails the test and comes back null.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/OleStream.h"

namespace testsupport {

inline IStream* StreamOf(const std::vector<std::uint8_t>& Bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
  void* p = GlobalLock(h);
  if (!Bytes.empty()) std::memcpy(p, Bytes.data(), Bytes.size());
  GlobalUnlock(h);
  IStream* s = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(h, true, &s), S_OK);
  return s;
}

}  // namespace testsupport
