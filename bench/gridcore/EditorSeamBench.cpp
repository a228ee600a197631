// A special editor's round trip through the seam: the grid shows the edit
// with button on a cell (placement, filling, colour, focus) and reads it
// back into the cell, against the same control shown, filled, focused,
// read and hidden directly. 100 round trips per iteration (the messages
// they post handled after them), the two sides in turns; "ratio" is the
// medians' (processor time).
#include <benchmark/benchmark.h>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "gridlib/core/VynGridState.h"
#include "tests/gridlib/core/EditorDoubles.h"

namespace {

constexpr int kTrips = 100;

void BM_SpecialEditorRoundTrip(benchmark::State& state) {
  (void)headlessform::kHeadless;
  static TEditorDoubleFactory factory;
  StartGridUnits();
  SetGridEditorFactory(&factory);
  TVynStringGrid* g = NewScreenGrid(10, 100);
  SetGridEditorFactory(nullptr);
  g->SetCells(1, 1, u"round trip");
  g->SetFocus();
  Application->ProcessMessages();
  TTextDouble* edit = factory.EditBtn;
  const TRect cell = g->CellRect(1, 1);
  auto ours = [&] {
    for (int i = 0; i < kTrips; ++i) {
      GridStateOf(*g).EditControl = TEditorType::edEditBtn;
      g->ShowEditControl(1, 1);
      g->HideEditControl(1, 1);
    }
    // The posted reports of the finished edits are part of the trip.
    Application->ProcessMessages();
    factory.Log.clear();
  };
  auto direct = [&] {
    for (int i = 0; i < kTrips; ++i) {
      edit->ReCreate();
      edit->SetBounds(cell.Left, cell.Top, cell.Width() - 1, cell.Height() - 1);
      edit->SetText(g->Cells(1, 1));
      edit->SetMaxLength(0);
      edit->Show();
      edit->SetEnabled(true);
      edit->SetColor(clWindow);
      if (edit->CanFocus()) edit->SetFocus();
      g->SetCells(1, 1, edit->Text());
      edit->SetEnabled(false);
      edit->Hide();
    }
    Application->ProcessMessages();
    factory.Log.clear();
  };
  cpuratio::CompareAlternately(state, ours, direct);
}

}  // namespace

BENCHMARK(BM_SpecialEditorRoundTrip)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
