// The string grid's libraries started around each test of the GTK back end.
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "tests/support_gtk/GtkFixture.h"

class GridGtkFixture : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    InitGridRenderUnits();
    InitializeVynGrid();
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }
};
