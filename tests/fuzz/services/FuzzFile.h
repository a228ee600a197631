// How the string grid services' fuzz targets read their input: a few
// leading bytes choose the options, the rest is the file, written to a
// temporary folder of the process and loaded from there as a user's file
// would be. A target that finds an invariant broken aborts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gridlib/core/VynGrid.h"
#include "platform/core/System.h"
#include "tests/support/TempFolder.h"

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The next option byte (0 when the input has run out).
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // The rest of the input as a file; its name.
  String File() {
    static testsupport::TempFolder folder("ferrowick-fuzz");
    folder.Write("input", std::string_view(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_));
    pos_ = size_;
    return folder.File(u"input");
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A grid of one cell without fixed rows or columns, as a fresh load
// meets it.
inline void MakeBare(TVynStringGrid& Grid) {
  Grid.SetFixedCols(0);
  Grid.SetFixedRows(0);
  Grid.SetColCount(1);
  Grid.SetRowCount(1);
}

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
