// The string grid's units, started once for the whole benchmark program
// (the grid core's and the cell model's cases share them), and the grid
// the paint cases draw: one filling a shown 1024 x 768 form.
#pragma once

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/ui/Forms.h"

inline void StartGridUnits() {
  static const bool started = [] {
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
    return true;
  }();
  (void)started;
}

// A borderless string grid of Cols x Rows filling a new shown 1024 x 768
// form (owned by the application, kept for the program's life), made as
// the tests' probe so that a case may set the grid's working state.
inline TVynStringGrid* NewScreenGrid(int Cols, int Rows) {
  StartGridUnits();
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(1024);
  f->SetClientHeight(768);
  f->Show();
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetBounds(0, 0, 1024, 768);
  g->SetColCount(Cols);
  g->SetRowCount(Rows);
  return g;
}
