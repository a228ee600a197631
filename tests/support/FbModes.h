// Runs a typed test suite once through the server and once embedded.
#pragma once

#include <type_traits>

#include "tests/support/FbTestDatabase.h"

using RemoteMode = std::integral_constant<fbtest::Access, fbtest::Access::Remote>;
using EmbeddedMode = std::integral_constant<fbtest::Access, fbtest::Access::Embedded>;
using BothModes = ::testing::Types<RemoteMode, EmbeddedMode>;

struct ModeNames {
  template <class T>
  static std::string GetName(int) {
    return T::value == fbtest::Access::Remote ? "Remote" : "Embedded";
  }
};
