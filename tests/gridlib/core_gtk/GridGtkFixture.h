// The string grid's libraries started around each test of the GTK back end.
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"

class GridGtkFixture : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }

  // A form at (120, 100) of Width x Height holding a grid of class G at
  // (10, 10), 40 pixels narrower and 60 lower than the form; not shown.
  template <class G = TVynStringGrid>
  G* gridOnForm(Integer Width, Integer Height, TForm*& Form) {
    Form = TForm::CreateNew<TForm>(Application);
    Form->SetBounds(120, 100, Width, Height);
    G* grid = new G(Form);
    grid->SetParent(Form);
    grid->SetBounds(10, 10, Width - 40, Height - 60);
    return grid;
  }
};
