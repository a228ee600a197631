// The library is started once for every test, as the program starts it, and
// stopped at the end.
#include <gtest/gtest.h>

#include "gridlib/render/GridRenderUnits.h"

namespace {

class GridRenderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitGridRenderUnits(); }
  void TearDown() override { FinalizeGridRenderUnits(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GridRenderEnvironment);

}  // namespace
