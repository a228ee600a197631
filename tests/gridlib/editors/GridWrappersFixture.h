// The grid's in-cell editors on a real grid with the library's factory:
// a shown, focused grid whose default editor is the kind under test.
#pragma once

#include "EditorsFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

class GridWrappersFixture : public EditorsFixture {
 protected:
  TVynStringGrid* g = nullptr;

  // A shown, focused grid of 5 x 6 with the given default editor, every
  // cell "cr" and (1, 1) current, on a new form (the last one made here
  // is freed first).
  TVynStringGrid* grid(TEditorType kind) {
    if (form) form->Free();
    form = newForm(500, 300);
    g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 480, 200);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(kind);
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 6; ++r) g->SetCells(c, r, IntToStr(c) + IntToStr(r));
    show(form);
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    pump();
    return g;
  }
  // The editor shows and the grid is editing.
  bool open(TWinControl* e) { return e->Visible() && GridStateOf(*g).EditMode; }
  // The grid's editor of class T (the grid owns every editor it made).
  template <class T>
  T* editor() {
    for (Integer i = 0; i < g->ComponentCount(); ++i)
      if (auto* e = DynCast<T>(g->Components(i))) return e;
    return nullptr;
  }
};
