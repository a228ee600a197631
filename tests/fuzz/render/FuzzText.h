// How the grid rendering library's fuzz targets read their input: the bytes
// as UTF-16 units (little-endian pairs, an odd last byte dropped), split into
// fields at U+001F. A target that finds an invariant broken aborts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/System.h"

namespace fuzz {

inline std::vector<String> Fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<String> fields(count);
  std::size_t f = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const Char c = Char(data[i] | (data[i + 1] << 8));
    if (c == 0x1F && f + 1 < count)
      ++f;
    else
      fields[f] += c;
  }
  return fields;
}

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
