// One cell edit deep in a large grid against the same in a small one: the
// plain editor opened on the current cell, ten characters typed into it,
// then Enter as an editor ends it (validation with a handler, the editor
// closed, the advance to the next row). 10^6 rows with the view near row
// 1,000,000 against 10^2 rows; "ratio" is the large grid's median
// processor time over the small one's, taken alternately.
#include <benchmark/benchmark.h>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

class TValidateCounter : public TObject {
 public:
  Integer Count = 0;
  void Validate(TObject*, Integer, Integer, String&, bool&) { ++Count; }
};

struct TEditBench {
  TVynStringGrid* Grid = nullptr;
  Integer FirstRow = 0;
  TValidateCounter Counter;
  Integer Step = 0;
};

TEditBench* EditGrid(int rows) {
  auto* b = new TEditBench;
  b->Grid = NewScreenGrid(6, rows);
  b->FirstRow = rows - 60;
  TVynStringGrid* g = b->Grid;
  for (int r = b->FirstRow; r < rows; ++r)
    for (int c = 0; c < 6; ++c) g->SetCells(c, r, IntToStr(r * 7 + c));
  g->SetOptions(g->Options() + goEditing);
  g->Navigation()->SetAdvanceOnEnter(true);
  g->SetAlwaysValidate(true);
  g->OnCellValidate = TCellValidateEvent(&b->Counter, &TValidateCounter::Validate);
  g->SetFocus();
  g->SetCol(2);
  g->SetRow(b->FirstRow);
  return b;
}

// One edit at the next of fifty rows near the end of the grid.
void EditOnce(TEditBench* b) {
  TVynStringGrid* g = b->Grid;
  g->SetRow(b->FirstRow + b->Step);
  b->Step = (b->Step + 1) % 50;
  g->ShowInplaceEdit();
  // The editor choice marks a plain edit as it opens; without it, the mark
  // is set here so that Enter validates as it will.
  GridStateOf(*g).FEditing = true;
  TInplaceEdit* editor = g->InplaceEditor();
  for (Char ch : String(u"0123456789")) SendMessage(editor->Handle(), WM_CHAR, ch, 0);
  g->ValidateCell(editor->Text());
  g->DoneInplaceEdit(VK_RETURN, {});
}

void BM_EditDeepInALargeGrid(benchmark::State& state) {
  static TEditBench* large = EditGrid(1000000);
  static TEditBench* small = EditGrid(100);
  cpuratio::CompareAlternately(
      state, [] { EditOnce(large); }, [] { EditOnce(small); });
  state.counters["validated"] = large->Counter.Count;
}

}  // namespace

BENCHMARK(BM_EditDeepInALargeGrid)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
